// The material lines of the on-site service bill: goods picked into the base form's goods grid
// laid out as a material requisition, their line arithmetic, the stock quantities, and the
// material lines of a stored bill.
#include "bills/framework/BillRowRecalc.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillRowOps.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/trade/TradeCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/MessageForm.h"
#include "core/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <cmath>

using namespace ycb::bills;

namespace servicegrid {

void wireMaterialGrid(TfrmBillServiceCall& f)
{
    TStringExGrid* g = f.MainGrid2;
    g->OnKeyDown = [&f](QObject*, int& key, Qt::KeyboardModifiers shift) { f.MainGrid2KeyDown(key, shift); };
    g->OnSelectCell = [&f, g](QObject*, int col, int row, bool&) {
        const TGridCol* c = col >= 0 && col < g->ColCount() ? g->GridCol(col) : nullptr;
        f.MainGrid2LeaveCell(c ? c->ColIndex : col, row);
    };
    g->OnSetEditText = [&f](QObject*, int, int, const QString&) { f.BillChanged = true; };
    const auto button = [&f, g](QObject*) {
        if (f.OpenMode == QLatin1Char('I') || f.Mode == 3)
            return;
        const int col = g->GetCurColIndex();
        if (col == svcol::Code || col == svcol::Name)
            f.PickMaterialWares(0, QLatin1Char('0'));
        else if (col == svcol::Block)
            f.PickMaterialBatch(g->Row());
    };
    g->OnDblClick = button;
    g->OnButtonClick = button;
}

} // namespace servicegrid

void TfrmBillServiceCall::MainGrid2KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OpenMode == QLatin1Char('I') || Mode == 3)
        return;
    if (key == Qt::Key_Insert && (shift & Qt::ControlModifier)) {
        PickMaterialWares(0, QLatin1Char('0'));
        key = 0;
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int col = MainGrid2->GetCurColIndex();
    const int row = MainGrid2->Row();
    if (MainGrid2->EditorMode())
        MainGrid2->UpdateText();
    if (col != svcol::Code && col != svcol::Name)
        return;
    const bool empty = Cell(col, row).trimmed().isEmpty();
    PickMaterialWares(empty ? 0 : col, empty ? QLatin1Char('0') : col == svcol::Code ? QLatin1Char('1') : QLatin1Char('2'));
    key = 0;
}

void TfrmBillServiceCall::MainGrid2LeaveCell(int col, int row)
{
    if (MainGrid2->ReadOnly())
        return;
    if (CurRow > 0 && CurRow < MainGrid2->RowCount() && CurCol > 0) {
        if (Cell(CurCol, CurRow) != CellText)
            BillChanged = true;
        RecalcBillRow(MainGrid2, BillRows, CurCol, false);
    }
    CurRow = row;
    CurCol = col;
    CellText = row > 0 && row < MainGrid2->RowCount() ? Cell(col, row) : QString();
}

void TfrmBillServiceCall::PickMaterialWares(int searchColumn, QChar searchMode)
{
    int row = MainGrid2->Row();
    if (row <= 0)
        row = 1;
    const QString search = searchColumn >= 1 ? Cell(searchColumn, row) : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchMode, search, QString(), StockID, BillType, quint16(39 | PickerOptions), picks,
                     GetBillStockKind(BillType), ClientID)
        || picks.isEmpty())
        return;
    FPicked = picks;
    if (picks.size() == 1) {
        FillRowFromWare(MainGrid2, row, picks.first());
        PickMaterialBatch(row);
    } else {
        // Empty rows from the cursor down take the records; what does not fit is dropped.
        int k = 0;
        for (int r = row; r < MainGrid2->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            MainGrid2->SetRow(r);
            FillRowFromWare(MainGrid2, r, picks[k++]);
            PickMaterialBatch(r);
        }
    }
    MainGrid2->SetColByColIndex(svcol::Qty);
    CurRow = MainGrid2->Row();
    CurCol = svcol::Qty;
    CellText = Cell(svcol::Qty, CurRow);
}

void TfrmBillServiceCall::PickMaterialBatch(int row)
{
    // Batch-costed goods leave from a chosen stock batch at its price.
    if (!RowHasWare(row) || BillRows[size_t(row)].CostingMode != 3)
        return;
    BillRow& r = BillRows[size_t(row)];
    const QString warehouse = r.StockID.isEmpty() ? StockID : r.StockID;
    TStockBlockRecord b;
    if (!SelectWareStockBlock(r.SelfID, warehouse, r.PositionID, QString(), 3, QLatin1Char('S'), QLatin1Char('G'), GetCompanyID(), b))
        return;
    r.WareNumber = b.WareOrder;
    r.ProduceDate = b.ProduceDate;
    r.OverdueDate = b.OverdueDate;
    r.GermNumber = b.GermNumber;
    r.InspectNO = b.InspectNO;
    r.BlockNumber = b.BlockNumber;
    r.CostPrice = b.Price;
    SetCell(svcol::ProduceDate, row, b.ProduceDate);
    SetCell(svcol::Block, row, b.BlockNumber);
    double stock = 0, available = 0;
    if (GetWareStockQuantities(r.SelfID, warehouse, r.PositionID, r.WareNumber, 0, BillID, r.UnitRate, stock, available)) {
        SetCell(svcol::StockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(svcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    }
    BillChanged = true;
}

void TfrmBillServiceCall::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& w)
{
    TfrmBaseBillForm::FillRowFromWare(grid, row, w);
    if (grid != MainGrid2 || row <= 0 || size_t(row) >= BillRows.size())
        return;
    BillRow& r = BillRows[size_t(row)];
    SetCell(svcol::Price, row, QString());
    SetCell(svcol::Code, row, w.CodeName);
    SetCell(svcol::Name, row, w.LongName);
    SetCell(svcol::Barcode, row, w.Barcode);
    SetCell(svcol::Standard, row, w.Standard);
    SetCell(svcol::Type, row, w.WareType);
    SetCell(svcol::Brand, row, w.BrandName);
    SetCell(svcol::Area, row, w.ProducingArea);
    SetCell(svcol::LifeDays, row, w.UsefulLifeDay ? QString::number(w.UsefulLifeDay) : QString());
    SetCell(svcol::StockQty, row, RoundByKindText(dkQuantity, w.StockQuantity));
    SetCell(svcol::VirtualQty, row, RoundByKindText(dkQuantity, w.AvailableQuantity));
    SetCell(svcol::Retail, row, RoundByKindText(dkPrice, ycb::GetRetailPrice(w)));
    SetCell(svcol::Discount, row, RoundByKindText(4, 1));
    if (r.StockID.isEmpty()) {
        r.StockID = StockID;
        SetCell(svcol::Stock, row, stock_edit->text());
    }
    QString positionId, positionName;
    if (ycb::GetWarePosition(r.StockID, w.SelfID, positionId, positionName) && !positionId.isEmpty()) {
        const int simple = SessionSettings().PosSimpleMode;
        if (simple == 1 || simple == 2)
            r.PositionID = positionId;
        SetCell(svcol::Pos, row, positionName);
    }
    // The entry price only for those who may see it.
    if (CheckRight(529, 1, false))
        SetCell(svcol::Price, row, RoundByKindText(dkPrice, w.IntoPrice));
    else
        ycb::ClearGridColumn(*MainGrid2, svcol::Price, 1);
    r.SelfID = w.SelfID;
    r.ParentID = w.ParentID;
    r.IndexID = w.IndexID;
    r.BarCode = w.Barcode.left(30);
    r.CostingMode = w.CostingMode;
    r.UnitNo = w.UnitRowNumber;
    r.UnitID = w.UnitID;
    r.UnitRate = w.UnitRate > 0 ? w.UnitRate : 1.0;
    r.IntoPrice = w.IntoPrice;
    r.StrictSerial = w.StrictSerial;
    r.StrictReferQty = w.StrictReferQty;
    r.WareNumber = -9999;
    r.Price = r.SumTo = r.DiscountSumTo = r.TaxSumTo = 0;
    r.Extra = BillRowExtra();
    SetCell(svcol::Unit, row, w.UnitName);
    SetCell(svcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));
    CurRow = row;
    CurCol = MainGrid2->GetCurColIndex();
    CellText = Cell(CurCol, row);
    BillChanged = true;
}

void TfrmBillServiceCall::RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice)
{
    if (grid != MainGrid2 || OpenMode == QLatin1Char('I'))
        return;
    TfrmBaseBillForm::RecalcBillRow(grid, rows, col, keepInvoice);
    const int row = CurRow;
    if (!RowHasWare(row) || size_t(row) >= rows.size())
        return;
    BillRowCells cells;
    for (int c = 1; c <= svcol::Last; ++c) {
        if (grid->GetColByColIndex(c) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(c, row));
    }
    RecalcSettings s;
    s.billType = 141;
    s.hidePrices = CostHidden;
    s.keepInvoice = keepInvoice;
    s.option24 = SysOption(24);
    s.option27 = SysOption(27);
    s.option152 = SysOption(152);
    if (ycb::bills::RecalcBillRow(cells, rows[size_t(row)], col, CellText, s) == RecalcResult::Unchanged)
        return;
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(it.key(), row) != it.value())
            grid->SetGridCell(it.key(), row, it.value());
    CellText = grid->GetGridCell(col, row);
}

void TfrmBillServiceCall::tbQuantityColClick()
{
    const int pos = MainGrid2->GetColByColIndex(svcol::StockQty);
    if (pos < 0 || MainGrid2->GetColWidths(pos) < 1) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("表格二中没有配置显示库存数量列，请先点配置按扭显示此列!"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    for (int row = 1; row < MainGrid2->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        double stock = 0, available = 0;
        GetWareStockQuantities(r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID, r.PositionID, r.WareNumber, 0, BillID,
                               r.UnitRate, stock, available);
        SetCell(svcol::StockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(svcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    }
}

void TfrmBillServiceCall::mnOrderNoClick()
{
    const int row = MainGrid2->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const int mode = OpenMode == QLatin1Char('E') && Mode != 3 ? 0 : 3;
    QString text = r.SerialText;
    double count = 0;
    if (!InputBillSerialNo(QStringLiteral("StockWare"), kServiceCallBillType, BillID, text, count, r.SelfID,
                           r.StockID.isEmpty() ? StockID : r.StockID, ClientID, r.WareNumber, 0, true, mode) ||
        mode != 0)
        return;
    r.SerialText = text;
    SetCell(svcol::Serial, row, ycb::entry::FormatSerialNoText(text));
    // A strict-serial line counts its serials.
    if (r.StrictSerial == 1) {
        SetCell(svcol::Qty, row, RoundByKindText(dkQuantity, count));
        CurRow = row;
        RecalcBillRow(MainGrid2, BillRows, svcol::Qty, false);
        CellText = Cell(svcol::Qty, row);
    }
}

void TfrmBillServiceCall::DeleteCurrentRow()
{
    if (Mode == 3)
        return;
    if (m_lastGrid == MoneyGrid) {
        const int row = MoneyGrid->Row();
        if (row >= 1 && MoneyGrid->DeleteRow(row) && MoneyGrid->RowCount() < 28)
            MoneyGrid->SetRowCount(28);
        m_moneyRow = MoneyGrid->Row();
        m_moneyCol = MoneyGrid->GetCurColIndex();
        m_moneyCellText = MoneyGrid->GetGridCell(m_moneyCol, m_moneyRow);
        return;
    }
    const int row = MainGrid2->Row();
    if (row < 1)
        return;
    ycb::bills::ClearBillRow(BillRows, RowGrid(), row);
    CurRow = row;
    CurCol = MainGrid2->GetCurColIndex();
    CellText = Cell(CurCol, row);
    SumBillTotals(MainGrid2, BillRows);
}

void TfrmBillServiceCall::loadMaterialLines(int billId)
{
    ClearAllBillRows();
    TClientDataSet lines;
    if (SrvLoadBillLines(ycb::GetBillTableTag(QString(BillState), BillType), billId, lines) != 0 || !lines.Active())
        return;
    auto text = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    auto num = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    int row = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (int(num("Orientation")) != 1002)
            continue;
        ++row;
        if (row >= MainGrid2->RowCount())
            MainGrid2->SetRowCount(row + 1);
        if (size_t(row) >= BillRows.size())
            BillRows.resize(size_t(row) + 1);
        BillRow& r = BillRows[size_t(row)];
        ReadStoredLineRecord(r, lines);
        r.StockID = text("StockID");
        r.PositionID = text("PositionID");
        const double price = num("PRICE");
        SetCell(0, row, QString::number(row));
        SetCell(svcol::Code, row, text("PCodeName"));
        SetCell(svcol::Name, row, text("PLongName"));
        SetCell(svcol::Stock, row, text("KLongName"));
        SetCell(svcol::Pos, row, text("PositName"));
        SetCell(svcol::Qty, row, RoundByKindText(dkQuantity, std::fabs(num("Quantity"))));
        SetCell(svcol::Price, row, RoundByKindText(dkPrice, price));
        SetCell(svcol::Amount, row, RoundByKindText(dkAmount, std::fabs(num("SumTo"))));
        const double discount = num("DISCOUNT");
        SetCell(svcol::Discount, row, RoundByKindText(4, discount < 0.00001 ? 1 : discount));
        SetCell(svcol::DiscPrice, row, RoundByKindText(dkPrice, num("DISCOUNTPRICE")));
        SetCell(svcol::DiscAmount, row, RoundByKindText(dkAmount, std::fabs(num("DiscountSumTo"))));
        SetCell(svcol::Memo, row, text("Memo"));
        SetCell(svcol::Block, row, text("BlockNumber"));
        SetCell(svcol::ProduceDate, row, text("ProduceDate"));
        SetCell(svcol::Type, row, text("WareType"));
        SetCell(svcol::Barcode, row, text("PBarCode"));
        SetCell(svcol::Standard, row, text("STANDARD"));
        SetCell(svcol::Unit, row, text("uLongName"));
        // A stored line without a price is a gift.
        SetCell(svcol::Gift, row, price == 0 ? QStringLiteral("赠品") : QString());
        r.GiftFlag = price == 0 ? 1 : 0;
        r.Quantity = std::fabs(num("Quantity"));
        r.Price = price;
    }
}
