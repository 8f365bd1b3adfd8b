// Grid entry of the stock adjustment bill: the goods picker, a row filled from a goods record,
// the batch and the cost price of a row, the serial numbers, the cursor after a pick.
#include "bills/stock/uBill_StockChange.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QMenu>

#include <cmath>

using namespace ycb::bills;

namespace {

// The chosen stock batch into the row record.
void takeBatch(BillRow& r, const TStockBlockRecord& b)
{
    // Price, supplier and quantity are left to SelectRowBatch, whose two batch branches use them
    // differently. WareNumber is what later ties the stock query and the server cost to this
    // batch.
    r.WareNumber = b.WareOrder;
    r.ProduceDate = b.ProduceDate;
    r.OverdueDate = b.OverdueDate;
    r.GermNumber = b.GermNumber;
    r.InspectNO = b.InspectNO;
    r.BlockNumber = b.BlockNumber;
}

} // namespace

// The warehouse a row's goods leave from or go into for the pickers.
QString TfrmBillStockChange::rowWarehouse(int row) const
{
    // For these two types StockID2 goes before any warehouse set in the row itself, because the
    // goods leave from there.
    if (BillType == 136 || BillType == 222)
        return StockID2;
    if (RowHasWare(row) && !BillRows[size_t(row)].StockID.isEmpty())
        return BillRows[size_t(row)].StockID;
    return StockID;
}

// The cost of `quantity` (negative for an issue) per row unit, as a post would take it now.
double TfrmBillStockChange::serverCost(int row, const QString& stockId, double quantity)
{
    // The row is not checked here, so a caller must have made sure that it holds goods.
    const BillRow& r = BillRows[size_t(row)];
    double cost = 0;
    SrvCalcOutCost(r.SelfID, stockId, r.PositionID, quantity, r.WareNumber, QString(), r.CostingMode, cost);
    // The server's figure is taken as the cost of one base unit: 2.5 at UnitRate 12 becomes 30 per
    // row unit. With UnitNo 0 the row counts in base units and 2.5 is returned as it is.
    return r.UnitNo > 0 ? cost * r.UnitRate : cost;
}

// Opens the goods picker for the current row and fills one row per chosen record. A searchColumn
// of 0 starts with an empty search text; 1 or more starts with what was typed in that column.
void TfrmBillStockChange::PickWares(QChar multi, QChar searchField, int searchColumn)
{
    int row = MainGrid->Row();
    // Row 0 is the heading, so entry begins at row 1.
    if (row <= 0)
        row = 1;
    const QString search = searchColumn >= 1 ? Cell(searchColumn, row) : QString();
    // 2087 is 39 plus the bit 2048, so the two modes differ in that one bit; PickerOptions adds
    // its own bits to either.
    const quint16 flags = quint16((multi == QLatin1Char('A') ? 2087 : 39) | PickerOptions);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchField, search, QString(), rowWarehouse(row), BillType, flags, picks,
                     GetBillStockKind(BillType), ClientID)
        || picks.isEmpty())
        return;
    FPicked = picks;
    if (picks.size() == 1) {
        const ycb::TBaseRecord& w = picks.first();
        // A true answer ends the pick before the fill, so the current row stays as it was. This
        // question is put for a single pick only.
        if (AskGoToExistingWareRow(w.SelfID, 0, stcol::Qty))
            return;
        FillRowFromWare(MainGrid, row, w);
        SelectRowBatch();
    } else {
        // Rows that already hold goods are stepped over, not overwritten. With goods in row 3 and
        // three picks started at row 2, the picks land in rows 2, 4 and 5. The loop ends when
        // either the rows or the picks run out.
        int k = 0;
        for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            // SelectRowBatch works on the grid's current row, so the cursor has to move along with
            // the fill.
            MainGrid->SetRow(r);
            FillRowFromWare(MainGrid, r, picks[k++]);
            SelectRowBatch();
        }
    }
    // The totals are summed once, after the last row is filled, and the cursor moves only then.
    SumBillTotals(MainGrid, BillRows);
    MoveToNextCell();
}

// Turns a row over to new goods: the base class and the cell helpers fill the visible part, then
// the record is overwritten field by field. The row may have held other goods, so costs, source
// links, batch and extras are reset as well, or they would be sent with the new goods. It ends
// with a recalculation, which needs CurRow and Quantity already set.
void TfrmBillStockChange::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& w)
{
    TfrmBaseBillForm::FillRowFromWare(grid, row, w);
    if (row <= 0 || size_t(row) >= BillRows.size())
        return;
    BillRow& r = BillRows[size_t(row)];
    const bool sees529 = CheckRight(529, 1, false);
    FillRowWareCells(row, w, ycb::GetRetailPrice(w), sees529);
    FillRowStockAndPosition(grid, row, w, stcol::Stock, stcol::Pos, StockID, stock_edit->text(), true);
    r.SelfID = w.SelfID;
    r.ParentID = w.ParentID;
    r.IndexID = w.IndexID;
    r.CostingMode = w.CostingMode;
    r.CostSumTo = 0;
    r.CostPrice = 0;
    r.OrderBillType = r.OrderMasterID = r.OrderDetailID = 0;
    r.SourceBillType = r.SourceMasterID = r.SourceDetailID = 0;
    r.UnitNo = w.UnitRowNumber;
    r.UnitID = w.UnitID;
    SetCell(stcol::Unit, row, w.UnitName);
    // A missing or negative rate becomes 1.0, because serverCost multiplies by it and 0 would wipe
    // out the cost.
    r.UnitRate = w.UnitRate > 0 ? w.UnitRate : 1.0;
    r.BarCode = w.Barcode.left(30);
    r.StrictSerial = w.StrictSerial;
    r.SpecialPrice = w.SpecialPrice;
    r.IsServiceWare = w.IsServiceWare;
    // The batch of the former goods must not stay in the row. takeBatch replaces this value once a
    // batch is chosen.
    r.WareNumber = -9999;
    r.Extra = BillRowExtra();
    const int qtyPos = grid->GetColByColIndex(stcol::Qty);
    // The flag belongs to the whole column, not to this row, so MainGridSelectCell sets it again
    // for each row the cursor enters.
    if (qtyPos >= 0)
        grid->GridCol(qtyPos)->EditReadOnly = r.StrictSerial == 1 && ycb::GetSerialNoMode(BillType) != 4;
    // The order of the next three steps decides the quantity. Goods with strict serials under
    // option 51 first get 1, then an empty cell, because their quantity must come from the
    // serials; if the pick itself carried a serial number, the last step puts 1 back.
    if (SysOption(51) || r.IsServiceWare == 1)
        SetCell(stcol::Qty, row, QStringLiteral("1"));
    if (r.StrictSerial == 1)
        SetCell(stcol::Qty, row, QString());
    if (!w.SerialNo.isEmpty()) {
        r.SerialText = w.SerialNo + QStringLiteral("\r\r");
        SetCell(stcol::Serial, row, ycb::entry::FormatSerialNoText(r.SerialText));
        SetCell(stcol::Qty, row, QStringLiteral("1"));
    }
    r.StrictReferQty = w.StrictReferQty;
    SetCell(stcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));
    // In a batch change these three cells hold the old batch's production date, block number and
    // expiry date, which SelectRowBatch writes, so values from the goods record must not stand
    // there.
    if (BillType == 195) {
        SetCell(stcol::Brand, row, QString());
        SetCell(stcol::Area, row, QString());
        SetCell(stcol::Unit, row, QString());
    }
    // RecalcBillRow reads its row from CurRow, so the cursor fields are brought up to date before
    // it is called.
    CurRow = row;
    CurCol = MainGrid->GetCurColIndex();
    CellText = Cell(CurCol, row);
    BillChanged = true;
    r.Quantity = ParseFloat(Cell(stcol::Qty, row));
    // With Price as the changed column the costed types stop before the server call, so filling a
    // row asks for no issue cost yet.
    RecalcBillRow(grid, BillRows, stcol::Price, false);
}

// Takes one of three ways for the current row. Types 140 and 231 choose from the batches kept
// under the header's StockID. Goods of CostingMode 3, in a bill type of group 1 or a counter bill,
// choose a real stock batch. All other rows only get a cost price shown. A cancelled choice
// returns before anything in the row changes.
void TfrmBillStockChange::SelectRowBatch()
{
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const bool sees529 = CheckRight(529, 1, false);
    if (BillType == 140 || BillType == 231) {
        TStockBlockRecord b;
        if (!SelectWareStockBlock(r.SelfID, StockID, r.PositionID, ClientID, 3, QLatin1Char('S'), QLatin1Char('D'),
                                  GetCompanyID(), b))
            return;
        takeBatch(r, b);
        SetCell(stcol::ProduceDate, row, b.ProduceDate);
        SetCell(stcol::Block, row, b.BlockNumber);
        // Without right 529 the cell shows dots in place of the cost, here and in the last branch.
        SetCell(stcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, b.Price) : QStringLiteral("..."));
        SetCell(stcol::ValidDate, row, b.OverdueDate);
        // Under option 164 the whole quantity of the batch is proposed, and the row is then
        // recalculated to match it.
        if (SysOption(164)) {
            SetCell(stcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
            RecalcBillRow(MainGrid, BillRows, stcol::Price, false);
        }
        BillChanged = true;
        return;
    }
    // Types 163 and 166 pass no warehouse, so the choice is not tied to the one in the row or the
    // header.
    const QString warehouse = (BillType == 163 || BillType == 166) ? QString() : rowWarehouse(row);
    const bool counter = IsStockInCounterBill(BillType);
    if ((IsBillTypeInGroup(BillType, 1) || counter) && r.CostingMode == 3) {
        const QChar letter = counter || BillType == 195 ? QLatin1Char('A') : QLatin1Char('S');
        TStockBlockRecord b;
        if (!SelectWareStockBlock(r.SelfID, warehouse, r.PositionID, QString(), r.CostingMode, letter, QLatin1Char('G'),
                                  GetCompanyID(), b))
            return;
        takeBatch(r, b);
        // readRows keeps this cost because the row has CostingMode 3; for other modes it sets the
        // cost to 0 before the lines are built.
        r.CostPrice = b.Price;
        r.ClientID = b.SupplierID; // the batch's supplier
        // A batch change needs old and new values side by side. The old ones go into Brand, Area
        // and Unit, which leaves the date and block cells free for the new ones; BuildLines later
        // moves the old ones into the figure texts.
        if (BillType == 195) {
            r.Extra.PromotionIndex = b.WareOrder;
            SetCell(stcol::Brand, row, b.ProduceDate);
            SetCell(stcol::Area, row, b.BlockNumber);
            SetCell(stcol::Unit, row, b.OverdueDate);
            SetCell(stcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
        } else {
            SetCell(stcol::ProduceDate, row, b.ProduceDate);
            SetCell(stcol::ValidDate, row, b.OverdueDate);
            SetCell(stcol::Block, row, b.BlockNumber);
            if (SysOption(164)) {
                SetCell(stcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
                RecalcBillRow(MainGrid, BillRows, stcol::Price, false);
            }
        }
        SetCell(stcol::Germ, row, b.GermNumber);
        SetCell(stcol::Inspect, row, b.InspectNO);
        double stock = 0, available = 0;
        // takeBatch has already set WareNumber, so the figures asked for are those of the chosen
        // batch and not of the goods as a whole.
        if (GetWareStockQuantities(r.SelfID, warehouse, r.PositionID, r.WareNumber, 0, BillID, r.UnitRate, stock, available)) {
            SetCell(stcol::StockQty, row, RoundByKindText(dkQuantity, stock));
            SetCell(stcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
        }
        // With this letter Price and Amount carry the batch's cost: 10 pieces at 2.5 show 25. They
        // are therefore cleared again for a user without right 529.
        if (letter == QLatin1Char('A')) {
            SetCell(stcol::Price, row, RoundByKindText(dkPrice, b.Price));
            SetCell(stcol::Amount, row, RoundByKindText(dkAmount, b.Quantity * b.Price));
            if (!sees529) {
                ycb::ClearGridColumn(*MainGrid, stcol::Price, 1);
                ycb::ClearGridColumn(*MainGrid, stcol::Amount, 1);
            }
        }
        BillChanged = true;
        return;
    }
    // A cost column that is missing or hidden, with width -1, saves the trip to the server.
    const int costPos = MainGrid->GetColByColIndex(stcol::CostPrice);
    if (costPos >= 0 && MainGrid->GetColWidths(costPos) != -1) {
        const double cost = serverCost(row, StockID, 1);
        SetCell(stcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, cost) : QStringLiteral("..."));
    }
}

// Runs the base calculation and then adds what this window's types need. It works on CurRow and
// takes only the changed column as a parameter, so callers must set CurRow first. Costed types get
// price and amount from the server's issue cost; type 195 keeps its two dates in step.
void TfrmBillStockChange::RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice)
{
    TfrmBaseBillForm::RecalcBillRow(grid, rows, col, keepInvoice);
    const int row = CurRow;
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    if (IsCostedStockRowType(BillType)) {
        const double qty = ParseFloat(Cell(stcol::Qty, row));
        // Without a quantity there is no issue to cost, so the amount is emptied and the server is
        // not asked.
        if (std::fabs(qty) < 0.00001) {
            SetCell(stcol::Amount, row, QString());
            return;
        }
        // Only a changed quantity fetches the cost again, so a price typed by hand is not
        // overwritten by this step.
        if (col != stcol::Qty)
            return;
        // Price and Amount would show the cost, so without right 529 both columns are cleared and
        // the server call is left out.
        if (!CheckRight(529, 1, false)) {
            ycb::ClearGridColumn(*MainGrid, stcol::Price, 1);
            ycb::ClearGridColumn(*MainGrid, stcol::Amount, 1);
            return;
        }
        // The transfers give out of the sending warehouse.
        const double cost = serverCost(row, BillType == 136 || BillType == 222 ? StockID2 : StockID, -qty);
        // The request uses the negative quantity, the amount the positive one: for 5 pieces the
        // server is asked about -5, and a cost of 4 gives an amount of 20.
        SetCell(stcol::Price, row, RoundByKindText(dkPrice, cost));
        SetCell(stcol::Amount, row, RoundByKindText(dkAmount, qty * cost));
        if (r.CostingMode == 3) {
            r.CostPrice = cost;
            r.CostSumTo = qty * cost;
        }
    } else if (BillType == 195) {
        const int days = Cell(stcol::LifeDays, row).toInt();
        // One date is worked out from the other and LifeDays: with 30 days, the expiry date is the
        // production date plus 30, and an expiry date typed first gives the production date by
        // taking 30 off. LifeDays of 0 or an unreadable date leaves the other cell alone, and
        // option 167 turns off the way back from the expiry date.
        if (col == stcol::ProduceDate && days != 0) {
            const QDate produced = QDate::fromString(Cell(stcol::ProduceDate, row), QStringLiteral("yyyy-MM-dd"));
            if (produced.isValid())
                SetCell(stcol::ValidDate, row, produced.addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
        } else if (col == stcol::ValidDate && days != 0 && !SysOption(167)) {
            const QDate valid = QDate::fromString(Cell(stcol::ValidDate, row), QStringLiteral("yyyy-MM-dd"));
            if (valid.isValid())
                SetCell(stcol::ProduceDate, row, valid.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
}

// Sends the cursor to the next cell that needs entry, and only ever to the right. The tests run in
// a fixed order: an empty position, the colour, the auxiliary quantity, the quantity. If none lies
// to the right, the cursor stays.
void TfrmBillStockChange::MoveToNextCell()
{
    auto shown = [this](int col) {
        const int pos = MainGrid->GetColByColIndex(col);
        return pos >= 0 && MainGrid->GetColWidths(pos) != -1 && MainGrid->GetColWidths(pos) > 0;
    };
    const int row = MainGrid->Row();
    const int here = MainGrid->Col();
    auto rightOf = [&](int col) { return MainGrid->GetColByColIndex(col) > here; };
    if (shown(stcol::Pos) && RowHasWare(row) && BillRows[size_t(row)].PositionID.isEmpty()
        && !MainGrid->GridCol(MainGrid->GetColByColIndex(stcol::Pos))->ReadOnly() && rightOf(stcol::Pos)) {
        MainGrid->SetColByColIndex(stcol::Pos);
        return;
    }
    // In mode 4 the first call stops at Colour. Called again from there, Colour is no longer to
    // the right, so the next test leads on to AuxQty.
    if (GridMode == 4 && rightOf(stcol::Colour)) {
        MainGrid->SetColByColIndex(stcol::Colour);
        return;
    }
    if (GridMode >= 2 && GridMode <= 4 && rightOf(stcol::AuxQty)) {
        MainGrid->SetColByColIndex(stcol::AuxQty);
        return;
    }
    if (shown(stcol::Qty) && rightOf(stcol::Qty))
        MainGrid->SetColByColIndex(stcol::Qty);
}

void TfrmBillStockChange::mnOrderNoClick()
{
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    // Only OpenMode E opens the serials for entry. In mode 3 the dialog's answer is dropped below,
    // so a bill opened for viewing keeps its serials.
    const int mode = OpenMode == QLatin1Char('E') ? 0 : 3;
    QString table = QStringLiteral("StockWare");
    QString warehouse = r.StockID.isEmpty() ? StockID : r.StockID;
    // Table and warehouse say where the serials are looked up. The row's own warehouse, or else
    // the header's, holds unless the type names a fixed one or, for 136 and 222, the sending one.
    switch (BillType) {
    case 161: warehouse = QStringLiteral("9999999998"); break;
    case 162: case 163: table = QStringLiteral("StockBorrow"); warehouse = QStringLiteral("9999999998"); break;
    case 165: case 166: table = QStringLiteral("StockBorrow"); warehouse = QStringLiteral("9999999999"); break;
    case 167: warehouse = QStringLiteral("9999999996"); break;
    case 168: table = QStringLiteral("StockBorrow"); warehouse = QStringLiteral("9999999996"); break;
    case 170: table = QStringLiteral("StockBorrow"); warehouse = QStringLiteral("9999999997"); break;
    case 136: case 222: warehouse = StockID2; break;
    default: break;
    }
    const int serialMode = ycb::GetSerialNoMode(BillType);
    const bool fromStock = serialMode == 2 || serialMode == 3 || BillType == 162 || BillType == 165;
    QString text = r.SerialText;
    double count = 0;
    if (!InputBillSerialNo(table, BillType, BillID, text, count, r.SelfID, warehouse, ClientID, r.WareNumber, 0,
                                       fromStock, mode))
        return;
    if (mode != 0)
        return;
    ApplyRowSerials(row, text, count, false);
}

void TfrmBillStockChange::GridPopupMenuPopup()
{
    ShowRowSerialItem(mnOrderNo);
}

void TfrmBillStockChange::MainGridDblClick()
{
    if (MainGrid->Options().has(goRowSelect))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    // Serials are handled ahead of the read-only test, so they can still be looked at in a bill
    // that may not be changed.
    if (col == stcol::Qty && RowCountsBySerial(row)) {
        mnOrderNoClick();
        return;
    }
    if (col == stcol::Serial) {
        mnOrderNoClick();
        CellText = Cell(col, row);
        return;
    }
    // Block is let through even when its column is read-only, because its value is chosen from the
    // batches and not typed.
    const int pos = MainGrid->GetColByColIndex(col);
    if (MainGrid->ReadOnly() || OpenMode == QLatin1Char('I')
        || (pos >= 0 && MainGrid->GridCol(pos)->ReadOnly() && col != stcol::Block))
        return;
    switch (col) {
    case stcol::Unit:
        PickRowUnit();
        break;
    case stcol::Code:
    case stcol::Name:
        PickWares(QLatin1Char('S'), QLatin1Char('0'), 0);
        break;
    case stcol::Stock: {
        if (!RowHasWare(row))
            return;
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), StockID, BillType,
                        quint16(PickerOptions | 0x0007), picks)
            && !picks.isEmpty()) {
            SetCell(stcol::Stock, row, picks.first().LongName);
            BillRows[size_t(row)].StockID = picks.first().SelfID;
            CellText = picks.first().LongName;
            MoveToNextCell();
        }
        break;
    }
    case stcol::Pos:
    case stcol::Pos2: {
        if (!RowHasWare(row))
            return;
        // The filter is set for Pos in types 136 and 222 and in those with serial mode 2, and
        // never for Pos2.
        const int filter = col == stcol::Pos && (BillType == 136 || BillType == 222 || ycb::GetSerialNoMode(BillType) == 2) ? 1 : 0;
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QString(),
                        col == stcol::Pos ? rowWarehouse(row) : BillRows[size_t(row)].StockID, BillType,
                        quint16(PickerOptions | 0x0005), picks, filter)
            && !picks.isEmpty()) {
            SetCell(col, row, picks.first().LongName);
            (col == stcol::Pos ? BillRows[size_t(row)].PositionID : BillRows[size_t(row)].PositionID2) = picks.first().SelfID;
            CellText = picks.first().LongName;
            // After Pos the usual search for the next cell goes on; after Pos2 the cursor is put
            // on the quantity directly, wherever that column stands.
            if (col == stcol::Pos)
                MoveToNextCell();
            else
                MainGrid->SetColByColIndex(stcol::Qty);
        }
        break;
    }
    case stcol::Block:
    case stcol::ProduceDate:
        if (RowHasWare(row)) {
            SelectRowBatch();
            CellText = Cell(col, row);
        }
        break;
    default:
        break;
    }
}

// Setting key to 0 marks the key as used up; where it is left alone, the caller still sees it.
void TfrmBillStockChange::MainGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (GridRefusesEntry())
        return;
    // Ctrl+Insert must be tested first, since the plain Insert test below would match it too.
    if (key == Qt::Key_Insert && (shift & Qt::ControlModifier)) {
        PickWares(QLatin1Char('A'), QLatin1Char('0'), 0);
        key = 0;
        return;
    }
    if (key == Qt::Key_Insert) {
        if (nMenuInsertRow)
            nMenuInsertRow->trigger();
        key = 0;
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    // Text still in the cell editor has to reach the cell first, or the tests and searches below
    // would work with the old content.
    if (MainGrid->EditorMode())
        MainGrid->UpdateText();
    const bool empty = Cell(col, row).trimmed().isEmpty();
    // An empty cell gives nothing to search for, so Enter opens the same full picker as a double
    // click.
    if (empty && (col == stcol::Code || col == stcol::Name || col == stcol::Stock || col == stcol::Pos || col == stcol::Pos2)) {
        MainGridDblClick();
        key = 0;
        return;
    }
    switch (col) {
    case stcol::Code:
        PickWares(QLatin1Char('S'), QLatin1Char('1'), stcol::Code);
        key = 0;
        break;
    case stcol::Name:
        PickWares(QLatin1Char('S'), QLatin1Char('2'), stcol::Name);
        key = 0;
        break;
    case stcol::Stock: {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('K'), QLatin1Char('2'), Cell(col, row), QString(), QString(), BillType,
                        quint16(PickerOptions | 0x0005), picks)
            && !picks.isEmpty() && RowHasWare(row)) {
            SetCell(stcol::Stock, row, picks.first().LongName);
            BillRows[size_t(row)].StockID = picks.first().SelfID;
            CellText = picks.first().LongName;
            MoveToNextCell();
        }
        key = 0;
        break;
    }
    // With serials Enter leads to their dialog; otherwise the key is left for the ordinary
    // handling of a typed quantity.
    case stcol::Qty:
        if (RowCountsBySerial(row)) {
            mnOrderNoClick();
            MoveToNextCell();
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TfrmBillStockChange::MainGridSelectCell(int col, int row)
{
    if (MainGrid->ReadOnly() || MainGrid->Options().has(goRowSelect))
        return;
    // Leaving either date checks the production date.
    if (LeaveEnteredCell(false, false) && (CurCol == stcol::ProduceDate || CurCol == stcol::ValidDate))
        ClearBadDateCell(stcol::ProduceDate, CurRow);
    // The quantity column is locked or opened for the row being entered, as its goods may count by
    // serial while those of the row just left do not.
    const int qtyPos = MainGrid->GetColByColIndex(stcol::Qty);
    if (qtyPos >= 0)
        MainGrid->GridCol(qtyPos)->EditReadOnly = RowCountsBySerial(row);
    // This comes last because the steps above still need CurRow and CurCol to name the cell being
    // left.
    EnterCell(col, row);
}

void TfrmBillStockChange::MainGridExit()
{
    if (MainGrid->ReadOnly())
        return;
    LeaveEnteredCell(false, false);
}
