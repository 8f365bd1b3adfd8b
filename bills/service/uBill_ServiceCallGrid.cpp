// The material lines of the on-site service bill: goods picked into the base form's goods grid
// laid out as a material requisition, their line arithmetic, the stock quantities, and the
// material lines of a stored bill.
#include "bills/framework/StoredFields.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillRowOps.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillRowChecks.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/service/ServiceRefusal.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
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

// Routes the grid's events to the form. The handlers keep a reference to the form and the grid
// pointer, so both must live as long as the handlers can fire. Typing only marks the bill changed
// here; the line arithmetic waits until the cell is left.
void wireMaterialGrid(TfrmBillServiceCall& f)
{
    TStringExGrid* g = f.MainGrid2;
    g->OnKeyDown = [&f](QObject*, int& key, Qt::KeyboardModifiers shift) { f.MainGrid2KeyDown(key, shift); };
    g->OnSelectCell = [&f, g](QObject*, int col, int row, bool&) {
        // The event gives the display position, while the form works with logical column numbers
        // that stay the same when columns are moved. A position without a column passes through as
        // it is.
        const TGridCol* c = col >= 0 && col < g->ColCount() ? g->GridCol(col) : nullptr;
        f.MainGrid2LeaveCell(c ? c->ColIndex : col, row);
    };
    g->OnSetEditText = [&f](QObject*, int, int, const QString&) { f.BillChanged = true; };
    g->OnDblClick = [&f](QObject*) { f.MainGrid2ButtonClick(); };
    g->OnButtonClick = [&f](QObject*) { f.MainGrid2ButtonClick(); };
}

// A column counts as shown only when the layout contains it and its width is above zero, so a
// configured but collapsed column is treated like an absent one.
bool columnShown(const TStringExGrid& g, int col)
{
    const int pos = g.GetColByColIndex(col);
    return pos >= 0 && g.GetColWidths(pos) > 0;
}

// An absent column also counts as read-only, so callers can refuse an entry without first testing
// that the column exists.
bool columnReadOnly(const TStringExGrid& g, int col)
{
    const int pos = g.GetColByColIndex(col);
    return pos < 0 || g.GridCol(pos)->ReadOnly();
}

// A strict-serial line takes its quantity from its serial numbers.
bool takesSerials(const TfrmBillServiceCall& f, int row)
{
    // RowHasWare comes first so that the record is indexed only for a row holding goods. The
    // serial mode is asked for type 141, not the form's own 179, and mode 4 turns the rule off.
    return f.RowHasWare(row) && f.BillRows[size_t(row)].StrictSerial == 1 && ycb::GetSerialNoMode(141) != 4;
}

} // namespace servicegrid

// Works in two stages. Quantity and serial numbers can be opened on a viewed bill too, so they are
// handled before the viewing test; the pickers after it change the row and are reached only while
// editing.
void TfrmBillServiceCall::MainGrid2ButtonClick()
{
    const int col = MainGrid2->GetCurColIndex();
    const int row = MainGrid2->Row();
    // The batch column passes even when read-only, because its value comes from the batch picker
    // and not from typing.
    if (row < 1 || (servicegrid::columnReadOnly(*MainGrid2, col) && col != svcol::Block))
        return;
    const bool viewing = OpenMode == QLatin1Char('I') || Mode == 3;
    if (col == svcol::Qty) {
        if (!ycb::bills::IsColorSizeProfile()) {
            if (servicegrid::takesSerials(*this, row))
                mnOrderNoClick();
        } else {
            // Mode 2 opens the colour and size quantities for a viewed bill, mode 1 for entry.
            EnterMaterialColorSizes(row, viewing ? 2 : 1);
        }
    }
    if (col == svcol::Serial) {
        mnOrderNoClick();
        // CellText is the text MainGrid2LeaveCell compares with. Taking over the new text here
        // keeps the dialog's result from being counted as a typed edit when the cursor leaves.
        CellText = Cell(col, row);
    }
    if (viewing)
        return;
    switch (col) {
    case svcol::Unit: PickMaterialUnit(row); break;
    case svcol::Code:
    case svcol::Name: PickMaterialWares(0, QLatin1Char('0')); break;
    case svcol::Block:
        PickMaterialBatch(row);
        CellText = Cell(col, row);
        break;
    case svcol::Stock: PickMaterialPlace(QLatin1Char('K'), row); break;
    case svcol::Pos: PickMaterialPlace(QLatin1Char('O'), row); break;
    case svcol::Colour: PickMaterialPlace(QLatin1Char('L'), row); break;
    default: break;
    }
}

// One picker serves three columns: the kind chooses the warehouse to search in, the cell to fill
// and the record field that gets the picked ID. A cancelled or empty pick leaves the row as it
// was.
void TfrmBillServiceCall::PickMaterialPlace(QChar kind, int row, QChar searchMode, const QString& text)
{
    if (row < 1 || size_t(row) >= BillRows.size())
        return;
    BillRow& r = BillRows[size_t(row)];
    // A warehouse pick starts from the header's warehouse. Positions and colours belong to the
    // line, so they use the row's own warehouse and fall back to the header's when the row has
    // none.
    const QString warehouse = kind == QLatin1Char('K') ? StockID : r.StockID.isEmpty() ? StockID : r.StockID;
    const quint16 flags = quint16(PickerOptions | (kind == QLatin1Char('O') ? 5 : 7));
    const int filter = kind == QLatin1Char('L') ? GetBillStockKind(kServiceCallBillType) : 0;
    ycb::TBaseArray picks;
    // The argument after the filter depends on the kind: a colour pick passes the client, the
    // other two pass the row's batch number.
    if (!SelectBasic(kind, searchMode, text, QString(), warehouse, kServiceCallBillType, flags, picks, filter,
                     kind == QLatin1Char('L') ? ClientID : QString::number(r.WareNumber), r.SelfID)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& p = picks.first();
    const int col = kind == QLatin1Char('K') ? svcol::Stock : kind == QLatin1Char('O') ? svcol::Pos : svcol::Colour;
    SetCell(col, row, p.LongName);
    if (kind == QLatin1Char('K'))
        r.StockID = p.SelfID;
    else if (kind == QLatin1Char('O'))
        r.PositionID = p.SelfID;
    else {
        r.ColorID = p.SelfID;
        // The colour's column depends on both the goods and the colour, so it has to be set again
        // whenever ColorID changes.
        r.ColorColumn = ycb::GetColorColumn(r.SelfID, p.SelfID);
    }
    BillChanged = true;
    // Set before the cursor moves, so that leaving this cell finds its text unchanged.
    CellText = p.LongName;
    NextMaterialCell();
}

// Changes the line's unit and everything that hangs on it: barcode, prices, auxiliary and base
// quantity, and the stock figures. The entered quantity stays as it is and is now read in the new
// unit.
void TfrmBillServiceCall::PickMaterialUnit(int row)
{
    if (!RowHasWare(row))
        return;
    if (!SysOption(29)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统配置中没有启动双单位功能！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    BillRow& r = BillRows[size_t(row)];
    // The picker changes these variables in place. Working on copies means a cancelled choice
    // leaves both the record and the cells untouched.
    int unitNo = r.UnitNo;
    QString unitId = r.UnitID, unitName = Cell(svcol::Unit, row), barcode;
    double rate = r.UnitRate, price = ParseFloat(Cell(svcol::Price, row)), retail = ParseFloat(Cell(svcol::Retail, row));
    double cost = r.IntoPrice;
    if (!SelectWareUnit(kServiceCallBillType, r.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    r.UnitID = unitId;
    r.UnitNo = unitNo;
    // A missing rate is stored as 1, so that later conversions with the row's rate keep the
    // quantity instead of turning it into zero.
    r.UnitRate = rate != 0 ? rate : 1.0;
    r.IntoPrice = cost;
    SetCell(svcol::Unit, row, unitName);
    SetCell(svcol::Barcode, row, barcode);
    SetCell(svcol::Price, row, RoundByKindText(dkPrice, price));
    SetCell(svcol::Retail, row, RoundByKindText(dkPrice, retail));
    // RecalcBillRow has no row parameter and works on CurRow, so the row must be set before the
    // call.
    CurRow = row;
    CellText = QString();
    RecalcBillRow(MainGrid2, BillRows, svcol::Price, false);
    const double qty = ParseFloat(Cell(svcol::Qty, row));
    SetCell(svcol::AuxQty, row, GetAuxQuantityText(r.SelfID, r.UnitNo, qty));
    // The base quantity is the line quantity times the unit rate: 3 in a unit of 12 gives 36. With
    // a rate of zero the quantity is taken unchanged.
    SetCell(svcol::BaseQty, row, RoundByKindText(dkQuantity, rate != 0 ? qty * rate : qty));
    double stock = 0, available = 0;
    // Asked only after the record holds the new rate, because UnitRate is part of the query. When
    // the call fails, the two stock cells keep their earlier text.
    if (GetWareStockQuantities(r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID, r.PositionID, r.WareNumber, 0, BillID,
                               r.UnitRate, stock, available)) {
        SetCell(svcol::StockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(svcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    }
    BillChanged = true;
    CellText = unitName;
}

// Opens the colour and size quantities of the row and puts their total into the quantity cell,
// then recalculates the line from it. Returns false when the row has no goods or the entry is not
// completed, and the caller then leaves the cursor where it is.
bool TfrmBillServiceCall::EnterMaterialColorSizes(int row, int mode)
{
    if (!RowHasWare(row))
        return false;
    BillRow& r = BillRows[size_t(row)];
    double total = 0;
    if (!InputColorSizeQuantity(QLatin1Char('W'), mode, r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID, QString(), r.UnitRate,
                                r.SizeColorCells, total))
        return false;
    const QString text = RoundByKindText(dkQuantity, total);
    if (Cell(svcol::Qty, row) != text)
        BillChanged = true;
    SetCell(svcol::Qty, row, text);
    CurRow = row;
    RecalcBillRow(MainGrid2, BillRows, svcol::Qty, false);
    // Set after the recalculation, which still needs the earlier CellText as its input.
    CellText = text;
    return true;
}

// Tries the targets in order: the position while the row lacks one, then the quantity, then
// production date or batch, and last the next column. Hidden columns are passed over. It relies on
// the grid cursor standing on the row just filled.
void TfrmBillServiceCall::NextMaterialCell()
{
    using servicegrid::columnShown;
    const int row = MainGrid2->Row();
    const int here = MainGrid2->Col();
    const int next = std::min(here + 1, MainGrid2->ColCount() - 1);
    const int pos4 = MainGrid2->GetColByColIndex(svcol::Pos), pos5 = MainGrid2->GetColByColIndex(svcol::Pos + 1);
    const bool noPosition = size_t(row) < BillRows.size() && BillRows[size_t(row)].PositionID.isEmpty();
    // The position is offered only while the cursor has not passed both column 4 and column 5;
    // otherwise a pick further right would pull the cursor back. Without column 5, column 4 alone
    // decides.
    if (columnShown(*MainGrid2, svcol::Pos) && !servicegrid::columnReadOnly(*MainGrid2, svcol::Pos) && noPosition
        && !(pos5 >= 0 ? here > std::max(pos4, pos5) : here > pos4)) {
        const int early = pos5 >= 0 ? std::min(pos4, pos5) : pos4, late = pos5 >= 0 ? std::max(pos4, pos5) : pos4;
        // With the two columns at places 4 and 5, a cursor at 2 goes to 4, from 4 to 5, and from 5
        // to 6. Taking the smaller and larger place keeps this right when the user has swapped
        // them.
        MainGrid2->SetCol(here < early ? early : here == early ? late : next);
        return;
    }
    if (columnShown(*MainGrid2, svcol::Qty)) {
        MainGrid2->SetColByColIndex(svcol::Qty);
        return;
    }
    for (int col : {svcol::ProduceDate, svcol::Block}) {
        const int pos = MainGrid2->GetColByColIndex(col);
        if (columnShown(*MainGrid2, col) && pos != here) {
            // Used when the quantity is hidden. The cursor never jumps ahead by more than one
            // column: from place 6 with the date at 12 it goes to 7, while from 14 it goes back to
            // 12.
            MainGrid2->SetCol(std::min(pos, next));
            return;
        }
    }
    MainGrid2->SetCol(next);
}

// Handles Ctrl+Insert and Enter while the bill can be edited. Setting key to 0 marks the key as
// used; where it is left alone, as for Enter in an ordinary quantity cell, the grid goes on with
// its own handling.
void TfrmBillServiceCall::MainGrid2KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OpenMode == QLatin1Char('I') || Mode == 3)
        return;
    if (key == Qt::Key_Insert && (shift & Qt::ControlModifier)) {
        PickMaterialWares(0, QLatin1Char('0'), true);
        key = 0;
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int col = MainGrid2->GetCurColIndex();
    const int row = MainGrid2->Row();
    // The text still in the cell editor must reach the cell first, since the search below reads
    // the cell.
    if (MainGrid2->EditorMode())
        MainGrid2->UpdateText();
    const bool empty = Cell(col, row).trimmed().isEmpty();
    switch (col) {
    case svcol::Code:
    case svcol::Name:
        // An empty cell opens the picker without a search text. Otherwise the cell's content is
        // searched, with mode 1 for the code and mode 2 for the name.
        PickMaterialWares(empty ? 0 : col, empty ? QLatin1Char('0') : col == svcol::Code ? QLatin1Char('1') : QLatin1Char('2'));
        key = 0;
        break;
    case svcol::Pos:
        if (empty)
            MainGrid2ButtonClick();
        else
            PickMaterialPlace(QLatin1Char('O'), row, QLatin1Char('2'), Cell(col, row));
        key = 0;
        break;
    case svcol::Qty:
        if (ycb::bills::IsColorSizeProfile() && GridMode == 1) {
            if (EnterMaterialColorSizes(row, 1))
                NextMaterialCell();
            key = 0;
        } else if (servicegrid::takesSerials(*this, row)) {
            // The cursor moves on whether or not serial numbers were entered, unlike the colour
            // and size branch above, which moves only after a completed entry.
            mnOrderNoClick();
            NextMaterialCell();
            key = 0;
        }
        break;
    default: break;
    }
}

// The arguments name the cell being entered, while CurRow, CurCol and CellText still describe the
// one being left. The old cell must therefore be compared and recalculated before these three
// fields are overwritten at the end.
void TfrmBillServiceCall::MainGrid2LeaveCell(int col, int row)
{
    if (MainGrid2->ReadOnly())
        return;
    if (CurRow > 0 && CurRow < MainGrid2->RowCount() && CurCol > 0) {
        if (Cell(CurCol, CurRow) != CellText)
            BillChanged = true;
        RecalcBillRow(MainGrid2, BillRows, CurCol, false);
        // A production date the check refuses is emptied by it.
        if (CurCol == svcol::ProduceDate)
            ycb::bills::CheckGridDateCell(RowGrid(), CurRow, svcol::ProduceDate);
    }
    const int qtyPos = MainGrid2->GetColByColIndex(svcol::Qty);
    // The lock applies to the whole column although the reason for it lies in the row, so it is
    // worked out again for each row entered. A quantity that comes from serials or from colours
    // and sizes cannot be typed.
    if (qtyPos >= 0)
        MainGrid2->GridCol(qtyPos)->EditReadOnly = (ycb::bills::IsColorSizeProfile() && GridMode == 1)
                                                   || servicegrid::takesSerials(*this, row);
    CurRow = row;
    CurCol = col;
    CellText = row > 0 && row < MainGrid2->RowCount() ? Cell(col, row) : QString();
}

// Lets the user choose goods and fills the material rows from them. A single record goes into the
// cursor's row, even over existing goods; several records go only into rows without goods.
// Batch-costed goods then ask for their batch row by row.
void TfrmBillServiceCall::PickMaterialWares(int searchColumn, QChar searchMode, bool fromCtrlInsert)
{
    int row = MainGrid2->Row();
    if (row <= 0)
        row = 1;
    const QString search = searchColumn >= 1 ? Cell(searchColumn, row) : QString();
    ycb::TBaseArray picks;
    // 2087 is 39 plus 2048, so Ctrl+Insert differs from the normal call by one extra flag; the
    // form's own PickerOptions are added in both cases.
    const quint16 flags = quint16((fromCtrlInsert ? 2087 : 39) | PickerOptions);
    if (!SelectBasic(QLatin1Char('P'), searchMode, search, QString(), StockID, BillType, flags, picks, GetBillStockKind(BillType),
                     ClientID)
        || picks.isEmpty())
        return;
    FPicked = picks;
    if (picks.size() == 1) {
        FillRowFromWare(MainGrid2, row, picks.first());
        PickMaterialBatch(row);
    } else {
        // Empty rows from the cursor down take the records; what does not fit is dropped.
        int k = 0;
        // With the cursor on an empty row 3 and goods already in row 4, three records land in rows
        // 3, 5 and 6.
        for (int r = row; r < MainGrid2->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            // The cursor follows the row being filled, so NextMaterialCell afterwards starts from
            // the last one.
            MainGrid2->SetRow(r);
            FillRowFromWare(MainGrid2, r, picks[k++]);
            PickMaterialBatch(r);
        }
    }
    NextMaterialCell();
    // The cursor has moved, so the remembered cell is read again; otherwise the next leave would
    // compare the wrong cell.
    CurRow = MainGrid2->Row();
    CurCol = MainGrid2->GetCurColIndex();
    CellText = Cell(CurCol, CurRow);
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
    // The batch number has to be in the record before the stock query below, which then returns
    // the quantities of this batch. If the choice is cancelled, the row keeps the number it had.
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

// The base form fills the row first, then this adds what the material lines need. Everything tied
// to the goods is replaced or reset, so a row that held other goods keeps none of their batch
// number, amounts or colour quantities.
void TfrmBillServiceCall::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& w)
{
    TfrmBaseBillForm::FillRowFromWare(grid, row, w);
    if (grid != MainGrid2 || row <= 0 || size_t(row) >= BillRows.size())
        return;
    BillRow& r = BillRows[size_t(row)];
    FillRowWareCells(row, w, ycb::GetRetailPrice(w), false);
    SetCell(svcol::Discount, row, RoundByKindText(4, 1));
    FillRowStockAndPosition(grid, row, w, svcol::Stock, svcol::Pos, StockID, stock_edit->text(), false);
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
    // The row carries this number until PickMaterialBatch puts a chosen batch in its place.
    r.WareNumber = -9999;
    r.Price = r.SumTo = r.DiscountSumTo = r.TaxSumTo = 0;
    r.Extra = BillRowExtra();
    // The old matrix belongs to the previous goods, whose colours and sizes need not match the new
    // ones.
    r.SizeColorCells.reset();
    if (ycb::bills::IsColorSizeProfile()) {
        r.MaxColorCount = ycb::GetWareColorCount(w.SelfID, true);
        r.MaxSizeCount = ycb::GetWareSizeCount(w.SelfID);
    }
    SetCell(svcol::Unit, row, w.UnitName);
    SetCell(svcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));
    CurRow = row;
    CurCol = MainGrid2->GetCurColIndex();
    CellText = Cell(CurCol, row);
    BillChanged = true;
}

// Runs the base form's recalculation, then the shared line arithmetic on a copy of the row's
// cells, and writes back the results. It works on CurRow, so callers set that first, and does
// nothing for other grids or a bill opened for viewing.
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
        // Absent columns are listed separately, so the arithmetic can tell a column missing from
        // the layout from a cell that is merely empty.
        if (grid->GetColByColIndex(c) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(c, row));
    }
    RecalcSettings s;
    // The lines are calculated by the rules of type 141, the same type used for the serial number
    // mode, and not by those of this bill's type 179.
    s.billType = 141;
    s.hidePrices = CostHidden;
    s.keepInvoice = keepInvoice;
    s.option24 = SysOption(24);
    s.option27 = SysOption(27);
    s.option152 = SysOption(152);
    // The full namespace is needed: the bare name would find this class's own method instead of
    // the shared function. CellText goes in as the cell's earlier text, and an unchanged result
    // ends here without touching the grid.
    if (ycb::bills::RecalcBillRow(cells, rows[size_t(row)], col, CellText, s) == RecalcResult::Unchanged)
        return;
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(it.key(), row) != it.value())
            grid->SetGridCell(it.key(), row, it.value());
    // The calculated and rounded text becomes the new reference, so leaving the cell again does
    // not count as another edit.
    CellText = grid->GetGridCell(col, row);
}

// Reads the stock again for each row holding goods, using the row's own warehouse, position, batch
// and unit rate. The stock column must be visible, otherwise a message is shown and nothing is
// read.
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
    // A bill being viewed shows its serial numbers read-only.
    const int mode = OpenMode == QLatin1Char('E') && Mode != 3 ? 0 : 3;
    QString text = r.SerialText;
    double count = 0;
    // The dialog call stands first in the condition, so it opens for viewed bills as well; any
    // mode other than 0 then returns before something is written to the row.
    if (!InputBillSerialNo(QStringLiteral("StockWare"), kServiceCallBillType, BillID, text, count, r.SelfID,
                           r.StockID.isEmpty() ? StockID : r.StockID, ClientID, r.WareNumber, 0, true, mode) ||
        mode != 0)
        return;
    r.SerialText = text;
    // The record keeps the serial text as entered, while the cell shows only a formatted form of
    // it. Code that needs the serials must read the record.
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
    // The grid used last decides what is deleted, not the one holding the focus at the moment of
    // the call.
    if (m_lastGrid == MoneyGrid) {
        const int row = MoneyGrid->Row();
        // The money grid keeps at least 28 rows: deleting one of 28 leaves 27, and the count is
        // set back to 28.
        if (row >= 1 && MoneyGrid->DeleteRow(row) && MoneyGrid->RowCount() < 28)
            MoneyGrid->SetRowCount(28);
        // Another line may now stand under the cursor, so the remembered money cell is taken
        // afresh and the deletion is not mistaken for an edit of it.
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

// Empties the grid, then fills one row for each stored material line. Only a refusal by the server
// returns false; another error code or a closed data set returns true with the rows left empty.
bool TfrmBillServiceCall::loadMaterialLines(int billId)
{
    ClearAllBillRows();
    TClientDataSet lines;
    const QString tag = ycb::GetBillTableTag(QString(BillState), BillType);
    // The server decides who may see a bill's lines (another operator's draft needs right 558).
    const int code = ycb::service::OrRefused([&] { return SrvLoadBillLines(tag, billId, lines); }, -99999);
    if (code == -99999)
        return false;
    if (code != 0 || !lines.Active())
        return true;
    auto text = [&](const char* name) { return FieldText(lines, name); };
    auto num = [&](const char* name) { return FieldFloat(lines, name); };
    const bool simplePositions = SessionSettings().PosSimpleMode != 0;
    int row = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // The stored bill holds other kinds of lines too. 1002 selects the materials, and the same
        // number is passed on when their colour quantities are loaded.
        if (int(num("Orientation")) != 1002)
            continue;
        ++row;
        if (row >= MainGrid2->RowCount())
            MainGrid2->SetRowCount(row + 1);
        if (size_t(row) >= BillRows.size())
            BillRows.resize(size_t(row) + 1);
        // The reference is taken only after the possible resize, which may move the records in
        // memory.
        BillRow& r = BillRows[size_t(row)];
        ReadStoredLineRecord(r, lines);
        r.StockID = text("StockID");
        const double price = num("PRICE");
        SetCell(0, row, QString::number(row));
        SetCell(svcol::Code, row, text("PCodeName"));
        SetCell(svcol::Name, row, text("PLongName"));
        SetCell(svcol::Stock, row, text("KLongName"));
        // In simple position mode the line brings its own stored position; otherwise the name
        // shown is looked up from the warehouse and the goods.
        if (simplePositions) {
            r.PositionID = text("PositionID");
            SetCell(svcol::Pos, row, text("PositName"));
        } else {
            QString positionId, positionName;
            ycb::GetWarePosition(r.StockID, r.SelfID, positionId, positionName);
            SetCell(svcol::Pos, row, positionName);
        }
        const struct {
            int col, kind;
            const char* field;
        } numbers[] = {{svcol::Qty, dkQuantity, "Quantity"},        {svcol::Relation, dkConversionRate, "ReferUnitRate"},
                       {19, dkQuantity, "ReferQuantity"},           {svcol::Amount, dkAmount, "SumTo"},
                       {svcol::Tax, dkAmount, "TaxAtion"},          {svcol::TaxAmount, dkAmount, "TaxSumTo"},
                       {svcol::DiscAmount, dkAmount, "DiscountSumTo"}, {svcol::BaseQty, dkQuantity, "MinQuantity"}};
        // Quantities and amounts are shown without their sign, so a stored -5 appears as 5.
        for (const auto& n : numbers)
            SetCell(n.col, row, RoundByKindText(n.kind, std::fabs(num(n.field))));
        SetCell(svcol::AuxQty, row, text("UnitQuantity"));
        SetCell(svcol::Price, row, RoundByKindText(dkPrice, price));
        // The rate is stored as a fraction and shown as a percentage: 0.13 becomes 13.
        SetCell(svcol::TaxRate, row, RoundByKindText(5, num("TAX") * 100));
        SetCell(svcol::TaxPrice, row, RoundByKindText(dkPrice, num("TAXPRICE")));
        const double discount = num("DISCOUNT");
        // The discount is a factor, so a missing or zero one is shown as 1, the full price.
        SetCell(svcol::Discount, row, RoundByKindText(4, discount < 0.00001 ? 1 : discount));
        SetCell(svcol::DiscPrice, row, RoundByKindText(dkPrice, num("DISCOUNTPRICE")));
        const struct {
            int col;
            const char* field;
        } texts[] = {{39, "FigureLength"},     {40, "FigureWidth"},        {41, "FigureHeight"},    {42, "FigureColor"},
                     {43, "FigureCustom1"},    {44, "FigureCustom2"},      {svcol::Memo, "Memo"},   {svcol::ProduceDate, "ProduceDate"},
                     {svcol::Block, "BlockNumber"}, {svcol::Type, "WareType"}, {svcol::Brand, "BrandName"},
                     {svcol::Barcode, "PBarCode"}, {svcol::Standard, "STANDARD"}, {svcol::Unit, "uLongName"},
                     {svcol::Area, "ProducingArea"}, {svcol::LifeDays, "UsefulLifeDay"}, {svcol::ValidDate, "OverdueDate"},
                     {svcol::Germ, "GermNumber"}, {svcol::Inspect, "InspectNO"}, {54, "SamplingDate"}, {55, "IssuingDate"},
                     {60, "WXCouponNumber"},   {61, "WXCouponTotal"}};
        for (const auto& t : texts)
            SetCell(t.col, row, text(t.field));
        // The relation text needs a lookup for each line, which is spared while its column is
        // hidden.
        if (servicegrid::columnShown(*MainGrid2, svcol::UnitRelation))
            SetCell(svcol::UnitRelation, row, GetWareUnitRelationText(r.SelfID));
        if (!r.SerialText.isEmpty())
            SetCell(svcol::Serial, row, ycb::entry::FormatSerialNoText(r.SerialText));
        if (r.MaxColorCount == 0)
            r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
        // The matrix of a line stored without its size count still has the goods' sizes.
        if (r.MaxSizeCount <= 0 && ycb::bills::IsColorSizeProfile())
            r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
        // A stored line without a price is a gift.
        SetCell(svcol::Gift, row, price == 0 ? QStringLiteral("赠品") : QString());
        r.GiftFlag = price == 0 ? 1 : 0;
        r.Quantity = std::fabs(num("Quantity"));
        r.Price = price;
        LoadRowMemoFields(MainGrid2, BillRows, row, lines);
    }
    // Runs after the loop because the matrices are attached to rows that must already exist with
    // their goods and their colour and size counts.
    if (row > 0)
        ycb::bills::LoadBillColorSizes(GridMode, billId, tag, 0, 1002, 1, BillRows, MainGrid2);
    return true;
}

// The colour/size quantities and the attachments of the stored material lines; false after
// the first refusal.
bool TfrmBillServiceCall::saveMaterialExtras(int billId, const QList<QVariantList>& lines, qsizetype firstMaterial)
{
    qsizetype k = firstMaterial;
    for (int row = 1; row < MainGrid2->RowCount() && k < lines.size(); ++row) {
        if (!RowHasWare(row))
            continue;
        // The line IDs must already be in the list when this runs, since colour quantities and
        // attachments are both stored under them.
        const int lineId = lines[k++].value(kLineIdIndex).toInt();
        BillRows[size_t(row)].BillDetailID = lineId;
        const int code = SaveBillRowColorSize(QLatin1Char('D'), GridMode, billId, lineId, row, MainGrid2, BillRows, 0);
        // The attachments are moved to the line's ID before the result is tested, so this happens
        // even for the row whose colour quantities were refused.
        RekeyRowAttachments(billId, lineId, row, 2, BillRows);
        if (code < 0)
            return false;
    }
    return true;
}
