/*
 * Compares the quantities of a bill with the stock on hand and shows the result in a list with
 * short lines in red. CheckBillLinesStock picks the warehouse by bill type, CheckGridLinesStock
 * copies the ids of the rows into the bill's link grid, and FillLines reads them from there, so
 * that copy must come first. FillLines queries the stock line by line, and markShortLines then
 * judges lines of the same goods and place together.
 */
#include "bills/entry/checks/uBillCheckScarcityWare.h"

#include "bills/entry/EntryCalls.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace scarcity {

// Link cells of the bill grid and of the list.
constexpr int kBillWare = 1, kBillStock = 3, kBillPosition = 4, kBillWareOrder = 5, kBillCosting = 6;
// The list keeps its ids in its own link grid, with numbers that differ from the bill's: the
// warehouse is in cell 2 here but in cell 3 there.
constexpr int kLineWare = 1, kLineStock = 2, kLinePosition = 4, kLineWareOrder = 5, kLineCosting = 6;
constexpr int kHandPickedCosting = 3;
constexpr int kMinRows = 10;
const QColor kShort = Qt::red;

// A bill cell by its design column; a column the bill type does not have reads empty.
QString billCell(const TStringExGrid& bill, int column, int row)
{
    return bill.GetColByColIndex(column) < 0 ? QString() : bill.GetGridCell(column, row);
}

// Sums the stock of a goods at one warehouse and position. With costing mode 3 the sum is narrowed
// to the batch given by wareOrder; in other modes wareOrder has no effect.
double stockAt(const QString& ware, const QString& stock, const QString& position, int costing, const QString& wareOrder)
{
    // The three values are filled in by a single arg call, so a percent sign with a digit inside
    // one of them is not taken for a placeholder.
    QString sql = QStringLiteral("SELECT SUM(Quantity) AS Quantity FROM AAAAAEY  WHERE (WareID = %1) AND (StockID = %2) "
                                 "AND (PositionID = %3)")
                      .arg(QuotedSql(ware), QuotedSql(stock), QuotedSql(position));
    if (costing == kHandPickedCosting) {
        // Passing through ParseInt means that only a number can reach the SQL text.
        const QString n = QString::number(ParseInt(wareOrder));
        // Both %1 get the same number. For 12 the second half is false and only batch 12 counts;
        // for -9999 it is true and all batches count.
        sql += QStringLiteral(" AND (WareOrder = %1 Or %1= -9999)").arg(n);
    }
    TClientDataSet ds;
    // A failed query counts as no stock: the line shows as short.
    if (ycb::entry::PrepareEntrySQL(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return 0;
    ds.First();
    return ds.Fields(0).AsFloat();
}

} // namespace scarcity

TfrmBillCheckScarcityWare::TfrmBillCheckScarcityWare(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillCheckScarcityWare"));
    setWindowTitle(QStringLiteral("商品库存状况"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid holds the ids behind each line; without one FillLines gives up and returns 0.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(colCount);
    // One row more than the minimum, for the header.
    MainGrid->SetRowCount(scarcity::kMinRows + 1);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    MainGrid->SetReadOnly(true);
    const char16_t* captions[] = {u"行号", u"商品编号", u"商品名称", u"仓库", u"单据数量", u"库存数量"};
    const int widths[] = {40, 100, 180, 100, 80, 80};
    // Captions and widths are read by column number up to colCount, so a new column needs an entry
    // in both arrays at the same place.
    for (int c = 0; c < colCount; ++c) {
        MainGrid->GridCol(c)->SetCaption(QString::fromUtf16(captions[c]));
        MainGrid->GridCol(c)->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
    }
    MainGrid->GridCol(colBillQty)->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(colStockQty)->SetDataTypePro(dpQuantity);
    v->addWidget(MainGrid, 1);
    auto* foot = new QHBoxLayout;
    auto* bar = new QLabel(this);
    bar->setFixedSize(24, 12);
    bar->setStyleSheet(QStringLiteral("background: red"));
    foot->addWidget(bar);
    foot->addWidget(new QLabel(QStringLiteral("红色为库存不足"), this));
    foot->addStretch(1);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    foot->addWidget(btnExit);
    v->addLayout(foot);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 380);
}

int TfrmBillCheckScarcityWare::FillLines(const QString& defaultStockId, const QString& defaultPositionId,
                                         const TStringExGrid& bill)
{
    using namespace scarcity;
    using ycb::bills::BillColumn;
    const TStringExGrid* billLink = bill.LinkGrid();
    TStringExGrid* link = MainGrid->LinkGrid();
    lines_ = 0;
    if (!billLink || !link)
        return 0;
    const int codeCol = BillColumn(1), nameCol = BillColumn(2), stockCol = BillColumn(3), qtyCol = BillColumn(17);
    for (int r = 1; r < bill.RowCount(); ++r) {
        const QString ware = billLink->Cells(kBillWare, r).trimmed();
        // A row counts only with both a goods id and a visible name.
        if (ware.isEmpty() || billCell(bill, nameCol, r).trimmed().isEmpty())
            continue;
        const int line = ++lines_;
        if (MainGrid->RowCount() <= line)
            MainGrid->SetRowCount(line + 1);
        MainGrid->SetCells(colNo, line, QString::number(line));
        MainGrid->SetCells(colCode, line, billCell(bill, codeCol, r));
        MainGrid->SetCells(colName, line, billCell(bill, nameCol, r));
        MainGrid->SetCells(colStock, line, billCell(bill, stockCol, r));
        MainGrid->SetCells(colBillQty, line, billCell(bill, qtyCol, r));
        // The row's own warehouse and position win; the defaults step in only where the row has
        // none.
        QString stock = billLink->Cells(kBillStock, r).trimmed();
        if (stock.isEmpty())
            stock = defaultStockId;
        QString position = billLink->Cells(kBillPosition, r).trimmed();
        if (position.isEmpty())
            position = defaultPositionId;
        const QString wareOrder = billLink->Cells(kBillWareOrder, r);
        const int costing = ParseInt(billLink->Cells(kBillCosting, r));
        link->SetCells(kLineWare, line, ware);
        link->SetCells(kLineStock, line, stock);
        link->SetCells(kLinePosition, line, position);
        link->SetCells(kLineWareOrder, line, wareOrder);
        link->SetCells(kLineCosting, line, billLink->Cells(kBillCosting, r));
        // Runs one query per line. The figure is stored as rounded text, and markShortLines later
        // parses that same text, so it judges what the user sees.
        MainGrid->SetCells(colStockQty, line,
                           RoundByKindText(dkQuantity, stockAt(ware, stock, position, costing, wareOrder)));
    }
    // Must wait until all lines are filled, because the need of a group is summed over the whole
    // list.
    markShortLines();
    return lines_;
}

// Adds up the bill quantities of each group and reddens its lines whose stock is below the sum.
// Two lines of 6 and 5 against a stock of 8 need 11, so both turn red although each alone would be
// covered.
void TfrmBillCheckScarcityWare::markShortLines()
{
    using namespace scarcity;
    const TStringExGrid* link = MainGrid->LinkGrid();
    auto place = [link](int line) {
        // The zero character between the ids keeps them apart: goods 1 in warehouse 23 and goods
        // 12 in warehouse 3 would otherwise give the same key.
        return link->Cells(kLineWare, line) + QChar(0) + link->Cells(kLineStock, line) + QChar(0)
               + link->Cells(kLinePosition, line);
    };
    // The lines of one goods at one place are judged together; a line once red is not looked at again.
    for (int line = 1; line <= lines_; ++line) {
        if (IsShort(line))
            continue;
        const QString key = place(line);
        double need = 0;
        // The sum is complete before any line is coloured; colouring in the same pass would drop
        // lines from the need, since red ones are skipped.
        for (int other = 1; other <= lines_; ++other)
            if (!IsShort(other) && place(other) == key)
                need += ParseFloat(MainGrid->Cells(colBillQty, other));
        for (int other = 1; other <= lines_; ++other)
            if (!IsShort(other) && place(other) == key && ParseFloat(MainGrid->Cells(colStockQty, other)) < need)
                MainGrid->SetRowColor(other, kShort);
    }
}

// The row colour is the only record of a shortage, so using this red for another purpose would
// change the result of markShortLines.
bool TfrmBillCheckScarcityWare::IsShort(int line) const
{
    return MainGrid->HasRowColor(line) && MainGrid->GetRowColor(line) == scarcity::kShort;
}

void ShowBillScarcityWare(const QString& defaultStockId, const QString& defaultPositionId, const TStringExGrid& bill)
{
    TfrmBillCheckScarcityWare dlg;
    dlg.FillLines(defaultStockId, defaultPositionId, bill);
    ExecModal(dlg);
}

// Prepares the bill grid for FillLines and opens the list. A non-empty lineStockId replaces the
// warehouse of every used row for the check, while an empty one leaves each row its own.
void CheckGridLinesStock(TStringExGrid& grid, const ycb::bills::BillRows& rows, const QString& stockId,
                         const QString& lineStockId, const QString& lineStockName)
{
    using ycb::bills::BillColumn;
    TStringExGrid* link = grid.LinkGrid();
    if (!link)
        return;
    // The highest cell written below is 6, so the link grid needs seven columns.
    if (link->ColCount() < 7)
        link->SetColCount(7);
    // Row r of the bill data belongs to grid row r, and row 0 is the header. The loop ends with
    // the shorter of the two.
    for (int r = 1; r < int(rows.size()) && r < grid.RowCount(); ++r) {
        const ycb::bills::BillRow& row = rows[size_t(r)];
        if (!row.isUsed())
            continue;
        if (link->RowCount() <= r)
            link->SetRowCount(r + 1);
        link->SetCells(1, r, row.SelfID);
        link->SetCells(3, r, lineStockId.isEmpty() ? row.StockID : lineStockId);
        link->SetCells(4, r, row.PositionID);
        link->SetCells(5, r, QString::number(row.WareNumber));
        link->SetCells(6, r, QString::number(row.CostingMode));
        // Writes the name into the bill's own grid, where it remains after the list closes. Bill
        // types without a warehouse column are left alone.
        if (!lineStockId.isEmpty() && grid.GetColByColIndex(BillColumn(3)) >= 0)
            grid.SetGridCell(BillColumn(3), r, lineStockName);
    }
    ShowBillScarcityWare(stockId, QString(), grid);
}

void CheckBillLinesStock(TfrmBaseBillForm& form)
{
    if (!form.MainGrid)
        return;
    const int type = form.BillType;
    // For these four types StockID2 is both the default and the warehouse forced on each line; the
    // other types check the row's own warehouse and fall back to StockID.
    if (type == 136 || type == 137 || type == 222 || type == 223)
        CheckGridLinesStock(*form.MainGrid, form.BillRows, form.StockID2, form.StockID2,
                            ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), form.StockID2));
    else
        CheckGridLinesStock(*form.MainGrid, form.BillRows, form.StockID);
}
