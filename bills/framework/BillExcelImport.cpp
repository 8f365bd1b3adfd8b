// 从EXCEL导入 of every bill window: the rows of Sheet1 of a workbook become bill rows. Columns
// are known by the bill grid's captions; each ware is found by barcode, serial, code or name and
// placed as a scanned one is, then the sheet's other cells are copied and the row recalculated.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/SheetImport.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QApplication>

namespace billexcel {

// The bill type that needs a warehouse before the import starts and may have a batch order looked
// up for its rows.
constexpr int kStockTakingBill = 300;

// The sheet captions copied into a placed row, by logical column.
const std::pair<const char*, int> kCopiedCells[] = {
    {"生产日期", 12}, {"辅助数量", 16}, {"参考数量", 19}, {"单价", 20},     {"金额", 21},     {"折扣", 22},
    {"折后单价", 23}, {"折后金额", 24}, {"税率", 25},     {"含税单价", 27}, {"税额", 26},     {"含税金额", 28},
    {"票据金额", 30}, {"备注", 45},     {"到货日期", 14}, {"到货数量", 29}, {"合格证", 46},   {"长度", 39},
    {"宽度", 40},     {"高度", 41},     {"颜色　", 42},   {"自定义1", 43},  {"自定义2", 44}};

// True switches the import to its colour and size path: a ware is no longer searched by code or
// name, and size quantities are read from the columns after 颜色.
bool colourSizeProfile()
{
    const QString p = AppInfo().IndustryCode;
    return p == QLatin1String("FZ") || p == QLatin1String("MY");
}

} // namespace billexcel


void TfrmBaseBillForm::nExcelToInputClick()
{
    if (!CheckRight(570, 1, true))
        return;
    // The id 00000 counts as no warehouse, just like an empty one. A stocktaking needs a real one
    // because the batch order lookup further down is made for StockID.
    if (BillType == billexcel::kStockTakingBill && (StockID.isEmpty() || StockID == QLatin1String("00000"))) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("盘点单请先选择仓库再导入！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    ImportBillRowsFromExcel(MainGrid, BillRows);
}

// Handles the sheet rows one by one. A ware that is not found is noted and skipped, the loop goes
// on, and rows placed earlier stay in the bill.
void TfrmBaseBillForm::ImportBillRowsFromExcel(TStringExGrid* grid, ycb::bills::BillRows& rows)
{
    using ycb::bills::BillColumn;
    TImportSheet sheet;
    if (!AskAndOpenImportSheet(this, QString(), sheet))
        return;
    // Gives an empty string when the grid does not have the logical column, which the code below
    // takes as nothing to import for it.
    auto caption = [grid](int logical) {
        const int at = BillColumn(logical);
        return at >= 0 && at < grid->ColCount() ? grid->GridCol(at)->Caption() : QString();
    };
    const QString serialCaption = caption(59), expiryCaption = caption(51), germCaption = caption(52),
                  inspectCaption = caption(53);
    const bool colourSize = billexcel::colourSizeProfile();
    const int sizes = ycb::bills::ColorSizeColumnCount();
    // A negative index means the sheet has no 颜色 column, and the size quantities are then left
    // out.
    const int colourColumn = sheet.Column(QStringLiteral("颜色"));
    QString failures, serialFailures;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < sheet.RowCount(); ++i) {
        // Guards against the empty captions that caption() can return; u below serves the fixed
        // headings and needs no such test.
        auto t = [&](const QString& c) { return c.isEmpty() ? QString() : sheet.Cell(i, c); };
        auto u = [&](const char* c) { return sheet.Cell(i, QString::fromUtf8(c)); };
        const QString code = u("商品编号"), name = u("商品名称"), barcode = u("条码"), batch = u("批号"),
                      serial = t(serialCaption), colour = u("颜色");
        const double quantity = ParseFloat(u("数量"));

        QList<ycb::TBaseRecord> wares;
        bool found = false;
        // Order of search: a serial wins over a barcode, and code or name count only when both are
        // blank. Code goes before name, so a row with both is never searched by name.
        if (barcode.isEmpty() && serial.isEmpty() && !colourSize) {
            if (!code.isEmpty()) {
                found = ycb::bills::LoadWareIntoRow(BillType, QString(), code, StockID, 1, wares) && !wares.isEmpty();
            } else if (!name.isEmpty()) {
                ycb::TBaseArray picks;
                found = SelectBasic(QLatin1Char('P'), QLatin1Char('2'), name, QStringLiteral("00000"), StockID, BillType, 0, picks)
                        && !picks.isEmpty();
                // Only the first pick is used, so one sheet row places one ware.
                if (found)
                    wares = {picks.first()};
            }
        } else if (!serial.isEmpty()) {
            found = ycb::bills::LoadWareIntoRow(BillType, QString(), serial, StockID, 1, wares) && !wares.isEmpty();
            // The serial is listed here and the row also goes into failures below, so a missing
            // serial shows up in both closing messages.
            if (!found)
                serialFailures += QStringLiteral("\r\n") + serial;
        } else {
            found = ycb::bills::LoadWareIntoRow(BillType, QString(), barcode, StockID, 1, wares) && !wares.isEmpty();
        }
        if (!found) {
            failures += QStringLiteral(" [") + code + QLatin1Char(',') + name + QLatin1Char(',') + barcode + QLatin1Char(']');
            continue;
        }
        ycb::TBaseRecord& w = wares.first();
        // Colour and batch have to be in the record before AddWareToBill is given it; set later
        // they would miss the placing.
        if (!colour.isEmpty())
            w.ColorID = ycb::GetIDByLongName(QStringLiteral("AAAAACC"), colour);
        if (!batch.isEmpty())
            w.BlockNumber = batch.left(50);
        if (!AddWareToBill(grid, rows, wares, quantity, false, false, false, 0, serial, true))
            continue;

        // The grid's current row is taken as the one the ware was placed in, so read it before
        // anything can move the selection. Row 0 and rows beyond the bill's list are refused, as
        // the index is used on rows next.
        const int row = grid->Row();
        if (row < 1 || size_t(row) >= rows.size())
            continue;
        ycb::bills::BillRow& r = rows[size_t(row)];
        // The test is for the column, not its content: a blank cell under an existing heading
        // overwrites what placing filled in, while a missing heading leaves it alone.
        for (const auto& [c, col] : billexcel::kCopiedCells)
            if (sheet.Has(QString::fromUtf8(c)))
                SetCell(col, row, u(c));
        for (const auto& [c, col] : {std::pair{expiryCaption, 51}, {germCaption, 52}, {inspectCaption, 53}})
            if (!c.isEmpty() && sheet.Has(c))
                SetCell(col, row, t(c));
        // The cell shows the whole batch text while the row keeps its first 40 characters: of a 45
        // character batch the grid shows 45 and the row holds 40.
        if (sheet.Has(QStringLiteral("批号"))) {
            SetCell(13, row, batch);
            r.BlockNumber = batch.left(40);
        }
        // The dates are kept in the row as well as in the grid cells, so both must be set
        // together.
        if (sheet.Has(QStringLiteral("生产日期")))
            r.ProduceDate = u("生产日期");
        if (!expiryCaption.isEmpty() && sheet.Has(expiryCaption))
            r.OverdueDate = t(expiryCaption);
        if (colourSize && (!name.isEmpty() || !code.isEmpty()) && colourColumn >= 0) {
            SetCell(15, row, colour);
            double sum = 0;
            for (int k = 1; k <= sizes; ++k) {
                // Size k is looked for k columns to the right of 颜色 and accepted when either
                // caption contains the other, so a heading "XL码" matches a size "XL". Empty
                // captions are ruled out first because every string contains the empty one.
                const QString head = sheet.Header().value(colourColumn + k), sizeCaption = caption(15 + k);
                if (!head.isEmpty() && !sizeCaption.isEmpty() && (head.contains(sizeCaption) || sizeCaption.contains(head))) {
                    // Adds to what the cell already holds instead of replacing it.
                    const double v = ParseFloat(Cell(15 + k, row)) + ParseFloat(sheet.CellAt(i, colourColumn + k));
                    SetCell(15 + k, row, RoundByKindText(dkQuantity, v));
                }
                sum += ParseFloat(Cell(15 + k, row));
            }
            SetCell(17, row, RoundByKindText(dkQuantity, sum));
        }
        const QString unitName = u("单位");
        if (!unitName.isEmpty()) {
            try {
                const QVariantList a = CallServerByName(QStringLiteral("SrvFindWareUnit"),
                                                        {GetUserID(), r.SelfID, unitName, QString(), 0.0, 0, QString(), 0});
                // Any other result code keeps the unit the row was placed with. In the reply,
                // items 3 to 6 are read as unit id, rate, number and name, and a rate of 0 becomes
                // 1.
                if (ResultCode(a) == 0) {
                    SetCell(11, row, a.value(6).toString());
                    r.UnitID = a.value(3).toString();
                    r.UnitRate = a.value(4).toDouble() == 0 ? 1.0 : a.value(4).toDouble();
                    r.UnitNo = a.value(5).toInt();
                }
            } catch (const ServerCallError&) {
                // When the call itself fails, the row goes back to the ware record's unit with
                // number 0 and rate 1, so name, id and rate agree.
                SetCell(11, row, w.UnitName);
                r.UnitID = w.UnitID;
                r.UnitNo = 0;
                r.UnitRate = 1;
            }
        }
        // Must follow the copying above, because the lookup reads cells 12, 51 and 13, the
        // production date, expiry and batch just taken from the sheet.
        if (BillType == billexcel::kStockTakingBill && r.CostingMode == 3)
            r.WareNumber = ycb::GetStockBatchOrder(r.SelfID, StockID, r.PositionID, GetCompanyID(), Cell(12, row), Cell(51, row),
                                                   Cell(13, row));
        CurRow = row;
        CellText.clear();
        RecalcBillRow(grid, rows, BillColumn(17), false);
        // After the quantity, at most one price column drives a further recalculation: 单价, else
        // 折后单价, else 含税单价. A sheet with both 单价 and 含税单价 is therefore recalculated from column 20
        // only.
        if (sheet.Has(QStringLiteral("单价")))
            RecalcBillRow(grid, rows, BillColumn(20), false);
        else if (sheet.Has(QStringLiteral("折后单价")))
            RecalcBillRow(grid, rows, BillColumn(23), false);
        else if (sheet.Has(QStringLiteral("含税单价")))
            RecalcBillRow(grid, rows, BillColumn(27), false);
    }
    // Comes before the message forms, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    // Totals are summed once after the loop, not per row. The bill is marked changed even when no
    // sheet row could be placed.
    SumBillTotals(grid, rows);
    BillChanged = true;
    TakeGridCell();
    grid->InvalidateTotals();
    grid->update();
    QString answer;
    if (!serialFailures.isEmpty())
        ShowMessageForm(QStringLiteral("提示"),
                        serialFailures + QStringLiteral("\r以上") + serialCaption + QStringLiteral("库存中不存在,导入失败！"),
                        QStringLiteral("myok"), answer, QStringLiteral("j"));
    if (!failures.isEmpty())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("[商品编号, 商品名称, 条码] ") + failures + QStringLiteral("\r以上商品导入失败！"),
                        QStringLiteral("myok"), answer, QStringLiteral("j"));
}
