// Grid entry of the production and exchange bill: the goods picker of either grid, a row filled
// from a goods record, the number chain of a row and the material cost of a production bill's
// first grid, the batch of an outgoing row, the serial numbers and the totals of both grids.
#include "bills/production/uBill_Produce.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillDefaultUnit.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillRowMerge.h"
#include "bills/framework/BillRowOps.h"
#include "bills/framework/BillRowRecalc.h"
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
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>

using namespace ycb::bills;

namespace {

// Rows of this grid leave stock through a batch: grid one of 119 and 135, grid two of 120.
bool produceGridTakesBatch(int billType, int gridNo)
{
    // For grid numbers other than 1 the test is against 120 alone: type 135 with grid 2 gives
    // false, type 120 with grid 2 gives true.
    return gridNo == 1 ? billType == 119 || billType == 135 : billType == 120;
}

// The default price of an exchange row by the bill type and the partner's price mode.
double exchangeDefaultPrice(int billType, int priceMode, const ycb::TBaseRecord& w)
{
    // Sale prices are shifted by one against the mode: mode 3 takes PrepPrice2, mode 7 takes
    // PrepPrice6. Mode 2 and unknown modes end in the default, PrepPrice1.
    if (billType == 120) {
        switch (priceMode) {
        case 1: return w.PriceRetail;
        case 3: return w.PrepPrice2;
        case 4: return w.PrepPrice3;
        case 5: return w.PrepPrice4;
        case 6: return w.PrepPrice5;
        case 7: return w.PrepPrice6;
        default: return w.PrepPrice1;
        }
    }
    // From here on it is a purchase price, which needs right 529. Without the right the result is
    // 0, so the caller gets no cost figure to show.
    if (!CheckRight(529, 1, false))
        return 0;
    // The standard price stands in when the chosen purchase price is exactly 0, for mode 8 as
    // well: IntoPrice3 = 0 and StandardPrice = 12.5 give 12.5.
    double p = priceMode == 8 ? w.IntoPrice3 : w.IntoPrice;
    if (p == 0)
        p = w.StandardPrice;
    return p;
}

} // namespace

// Opens the goods picker with the text of searchColumn as the search text; a column below 1 opens
// it without one. A failed or empty choice leaves the grid as it was.
void TfrmBillProduce::PickWares(int gridNo, QChar multi, QChar searchField, int searchColumn)
{
    // Must come first: everything below works through MainGrid and BillRows, which stand for the
    // active grid.
    ActivateGrid(gridNo);
    int row = MainGrid->Row();
    if (row <= 0)
        row = 1;
    const QString search = searchColumn >= 1 ? Cell(searchColumn, row) : QString();
    // A row that already has goods and a warehouse of its own searches in that warehouse, any
    // other row in the one gridStock gives for the grid.
    const QString warehouse = RowHasWare(row) && !BillRows[size_t(row)].StockID.isEmpty() ? BillRows[size_t(row)].StockID
                                                                                         : gridStock(gridNo);
    // The two flag sets differ in one bit: 2087 is 39 + 2048, so multi 'A' adds that bit and other
    // values leave it out. PickerOptions is merged into both.
    const quint16 flags = quint16((multi == QLatin1Char('A') ? 2087 : 39) | PickerOptions);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchField, search, QString(), warehouse, BillType, flags, picks, 0, ClientID)
        || picks.isEmpty())
        return;
    FPicked = picks;
    const bool batch = produceGridTakesBatch(BillType, gridNo);
    // A single pick goes into the current row even if that row already has goods, and so replaces
    // them.
    if (picks.size() == 1) {
        FillRowFromWare(MainGrid, row, picks.first());
        if (batch)
            SelectRowBatch(gridNo);
    } else {
        // Several picks go into rows without goods, from the current row down. With three picks at
        // row 2 and row 3 in use, they land in rows 2, 4 and 5. Picks left over at the end of the
        // grid are dropped.
        int k = 0;
        for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            // SelectRowBatch reads the grid's current row, so the row has to be made current
            // before its batch is chosen.
            MainGrid->SetRow(r);
            FillRowFromWare(MainGrid, r, picks[k++]);
            SelectRowBatch(gridNo);
        }
    }
    // In the size or colour column modes the goods' colour (or size) is chosen at once.
    if ((GridMode == 2 || GridMode == 3) && RowHasWare(MainGrid->Row())) {
        MainGrid->SetColByColIndex(prdcol::ColourSize);
        // With firstOnly set, one colour or size is applied to this row and no rows below are
        // filled, however many were picked.
        PickColourSize(gridNo, prdcol::ColourSize, QLatin1Char('0'), QString(), true);
    }
    SumBillTotals(MainGrid, BillRows);
    moveToNextCell(gridNo);
}

// Fills a row in layers: the base class first, then the cells and row fields of this bill, then
// the default unit, then prices, discount and tax for types 119 and 120. Later layers overwrite
// earlier ones, so their order decides which value wins.
void TfrmBillProduce::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& picked)
{
    // A working copy: ReadDefaultTradeUnit is handed it further down, and its prices are read
    // again after that call.
    ycb::TBaseRecord w = picked;
    const int gridNo = GridNoOf(grid);
    ActivateGrid(gridNo);
    TfrmBaseBillForm::FillRowFromWare(grid, row, picked);
    // Checked before BillRows is indexed: row 0 is the heading, and a row past the end of BillRows
    // has no record to fill.
    if (row <= 0 || size_t(row) >= BillRows.size())
        return;
    BillRow& r = BillRows[size_t(row)];
    const bool sees529 = CheckRight(529, 1, false);
    FillRowWareCells(row, w, ycb::GetRetailPrice(w), sees529);
    // A factor of 1 means no reduction. For types 119 and 120 the partner's discount or the one in
    // the bill's header may replace it below.
    SetCell(prdcol::Discount, row, QStringLiteral("1"));
    FillRowStockAndPosition(grid, row, w, prdcol::Stock, prdcol::Pos, gridStock(gridNo),
                            gridNo == 2 ? end_stock_edit->text() : stock_edit->text(), true);
    if (TStringExGrid* link = grid->LinkGrid())
        link->SetCells(1, row, w.SelfID);
    r.SelfID = w.SelfID;
    r.ParentID = w.ParentID;
    r.IndexID = w.IndexID;
    r.BarCode = w.Barcode.left(30);
    // The cost left by goods that were in this row before is wiped; SelectRowBatch sets CostPrice
    // again when a batch is chosen.
    r.CostSumTo = r.CostPrice = 0;
    r.CostingMode = w.CostingMode;
    r.UnitNo = w.UnitRowNumber;
    r.UnitID = w.UnitID;
    SetCell(prdcol::Unit, row, w.UnitName);
    // The rate is kept above 0 because it is used as a factor for cost and quantity, and
    // PickRowUnit divides a price by it.
    r.UnitRate = w.UnitRate > 0 ? w.UnitRate : 1.0;
    r.IntoPrice = w.IntoPrice;
    r.StrictSerial = w.StrictSerial;
    r.SpecialPrice = w.SpecialPrice;
    r.IsServiceWare = w.IsServiceWare;
    // Holds this value until SelectRowBatch stores the WareOrder of a batch, so a batch number of
    // the former goods does not stay behind.
    r.WareNumber = -9999;
    r.Extra = BillRowExtra();
    const int qtyPos = grid->GetColByColIndex(prdcol::Qty);
    // The flag belongs to the column and so covers all its rows, not just this one;
    // MainGridSelectCell sets it anew for the row being entered.
    if (qtyPos >= 0)
        grid->GridCol(qtyPos)->EditReadOnly = r.StrictSerial == 1 && ycb::GetSerialNoMode(BillType) != 4;
    if (SysOption(51) || r.IsServiceWare == 1) {
        SetCell(prdcol::Qty, row, QStringLiteral("1"));
        r.Quantity = 1;
    }
    // Runs after the preset of 1 on purpose: goods with strict serial numbers start with an empty
    // quantity cell, as their count comes from the serial numbers.
    if (r.StrictSerial == 1)
        SetCell(prdcol::Qty, row, QString());
    // The picked record carries one serial number, so it becomes the row's serial text and the
    // quantity is 1. This has to follow the clearing above, which would empty the cell again.
    if (!w.SerialNo.isEmpty()) {
        r.SerialText = w.SerialNo + QStringLiteral("\r\r");
        SetCell(prdcol::Serial, row, ycb::entry::FormatSerialNoText(r.SerialText));
        SetCell(prdcol::Qty, row, QStringLiteral("1"));
        r.Quantity = 1;
    }
    r.StrictReferQty = w.StrictReferQty;
    SetCell(prdcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));
    QString unitName, unitBarcode;
    // The default unit replaces name and barcode whenever the call succeeds, but the purchase and
    // retail prices are taken again from w just for a unit number above 0.
    if (SysOption(52) && ReadDefaultTradeUnit(BillType, PersonID, StockID, ClientID, r, w, unitName, unitBarcode)) {
        SetCell(prdcol::Unit, row, unitName);
        SetCell(prdcol::Barcode, row, unitBarcode);
        if (r.UnitNo > 0) {
            r.IntoPrice = w.IntoPrice;
            SetCell(prdcol::Retail, row, RoundByKindText(dkPrice, w.PriceRetail));
        }
    }
    if (BillType == 119 || BillType == 120) {
        const bool sales = BillType == 120;
        // The default price goes in when the cell still reads 0 and the option is on: option 2 for
        // type 120, option 1 for type 119. A price set by the earlier steps stays.
        if (ParseFloat(Cell(prdcol::Price, row)) == 0 && SysOption(sales ? 2 : 1))
            SetCell(prdcol::Price, row, RoundByKindText(dkPrice, exchangeDefaultPrice(BillType, ClientPriceMode, w)));
        // One server call serves both options and is skipped without a partner, as the tracked
        // values are kept by goods, partner and unit.
        if ((SysOption(8) || SysOption(47)) && !ClientID.isEmpty()) {
            double buyPrice = 0, salePrice = 0, buyDiscount = 0, saleDiscount = 0;
            SrvTrackedPrice(r.SelfID, ClientID, r.UnitID, buyPrice, salePrice, buyDiscount, saleDiscount);
            if (SysOption(8)) {
                // Without right 529 the tracked purchase price counts as 0, fails the test below
                // and leaves the price already in the cell.
                const double p = sales ? salePrice : (CheckRight(529, 1, false) ? buyPrice : 0);
                if (std::fabs(p) > 0.00001)
                    SetCell(prdcol::Price, row, RoundByKindText(dkPrice, p));
            }
            if (SysOption(47)) {
                const double d = sales ? saleDiscount : buyDiscount;
                // Values under 0.00001 count as no tracked discount, so the 1 set earlier stays.
                if (std::fabs(d) >= 0.00001)
                    SetCell(prdcol::Discount, row, RoundByKindText(dkDiscount, d));
            }
        }
        SetCell(prdcol::Tax, row, RoundByKindText(dkTaxRate, sales ? w.OutTaxRate : w.ComeTaxRate));
        // The discount in the header beats the tracked one: 0.8 in the header replaces a tracked
        // 0.9. A header value of 0 or 1 leaves the row's discount alone.
        const double whole = ParseFloat(edt_DefDiscount->text());
        if (whole != 0 && whole != 1)
            SetCell(prdcol::Discount, row, RoundByKindText(dkDiscount, whole));
        // A factor of 0 would reduce the row to nothing, so an empty or zero discount is turned
        // into 1.
        if (ParseFloat(Cell(prdcol::Discount, row)) == 0)
            SetCell(prdcol::Discount, row, QStringLiteral("1"));
        // For tax the goods come first, unlike the discount: a header rate of 13 fills a row whose
        // own rate is 0, but a row with 9 keeps 9.
        const double tax = ParseFloat(edt_DefTaxRate->text());
        if (tax != 0 && ParseFloat(Cell(prdcol::Tax, row)) == 0)
            SetCell(prdcol::Tax, row, RoundByKindText(dkTaxRate, tax));
    }
    // RecalcBillRow takes the row from CurRow and not from a parameter, so CurRow must name this
    // row before the call at the end.
    CurRow = row;
    CurCol = MainGrid->GetCurColIndex();
    CellText = Cell(CurCol, row);
    BillChanged = true;
    RecalcBillRow(grid, BillRows, prdcol::Price, false);
}

// Lets the user choose a batch for the current row and copies its number, dates, texts and cost
// into the row and its cells. Rows without goods and bill types outside the grid's group are
// passed over.
void TfrmBillProduce::SelectRowBatch(int gridNo)
{
    ActivateGrid(gridNo);
    const int row = MainGrid->Row();
    if (!RowHasWare(row) || !IsBillTypeInGroup(BillType, gridNo))
        return;
    BillRow& r = BillRows[size_t(row)];
    // Batches are chosen for costing mode 3 alone; RecalcBillRow asks the server for the cost of
    // goods in the other modes.
    if (r.CostingMode != 3)
        return;
    const QString warehouse = r.StockID.isEmpty() ? gridStock(gridNo) : r.StockID;
    TStockBlockRecord b;
    // The assignments below run after a cancelled choice too, with a fresh record, so a batch
    // chosen earlier does not remain in the row.
    if (!SelectWareStockBlock(r.SelfID, warehouse, r.PositionID, QString(), 3, QLatin1Char('S'), QLatin1Char('G'), GetCompanyID(), b))
        b = TStockBlockRecord(); // no choice: no batch
    r.WareNumber = b.WareOrder;
    r.ProduceDate = b.ProduceDate;
    r.OverdueDate = b.OverdueDate;
    r.GermNumber = b.GermNumber;
    r.InspectNO = b.InspectNO;
    r.BlockNumber = b.BlockNumber;
    // RecalcBillRow uses this cost directly for the materials of type 135 in costing mode 3,
    // without asking the server.
    r.CostPrice = b.Price;
    SetCell(prdcol::Price, row, RoundByKindText(dkPrice, b.Price));
    SetCell(prdcol::ProduceDate, row, b.ProduceDate);
    SetCell(prdcol::Block, row, b.BlockNumber);
    SetCell(prdcol::ValidDate, row, b.OverdueDate);
    SetCell(prdcol::Germ, row, b.GermNumber);
    SetCell(prdcol::Inspect, row, b.InspectNO);
    // With option 164 the row takes the whole quantity of the batch, and its amounts have to be
    // worked out again.
    if (SysOption(164)) {
        SetCell(prdcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
        RecalcBillRow(MainGrid, BillRows, prdcol::Price, false);
    }
    // The stock figures are asked for after WareNumber is stored, because the query is made for
    // that batch. If it fails, both cells keep their text.
    double stock = 0, available = 0;
    if (GetWareStockQuantities(r.SelfID, warehouse, r.PositionID, r.WareNumber, 0, BillID, r.UnitRate, stock, available)) {
        SetCell(prdcol::StockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(prdcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    }
    BillChanged = true;
}

// Recalculates the row named by CurRow after a change in column col. Ordinary rows go through the
// shared number chain; the first grid of type 135 skips it and takes its price from the
// warehouse's cost.
void TfrmBillProduce::RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice)
{
    // SuspendRecalc lets a caller change many cells without a recalculation for each, and in mode
    // 'I' the stored figures stay untouched.
    if (OpenMode == QLatin1Char('I') || SuspendRecalc || !grid)
        return;
    TfrmBaseBillForm::RecalcBillRow(grid, rows, col, keepInvoice);
    const int gridNo = GridNoOf(grid);
    const int row = CurRow;
    if (row <= 0 || row >= grid->RowCount() || size_t(row) >= rows.size() || rows[size_t(row)].SelfID.isEmpty())
        return;
    BillRow& r = rows[size_t(row)];
    const bool material = BillType == 135 && gridNo == 1;
    // A range test on column ids: it relies on the order of the prdcol constants, so a constant
    // added or moved between ColourSize and TaxSum changes what counts as numeric.
    const bool numeric = col == prdcol::Unit || (col >= prdcol::ColourSize && col <= prdcol::TaxSum);
    if (numeric && !material) {
        BillRowCells cells = RowCells(grid, row);
        RecalcSettings s;
        s.billType = BillType;
        s.rasureMode = SessionSettings().BillRasureMode;
        s.figureMode = SessionSettings().BillFigureMode;
        s.referQtyMode = SessionSettings().BillReferQtyMode;
        s.hidePrices = CostHidden;
        s.keepInvoice = keepInvoice;
        s.option24 = SysOption(24);
        s.option27 = SysOption(27);
        s.option152 = SysOption(152);
        // The chain works on a copy of the row's cells, which is written back to the grid only if
        // something changed. CellText is handed in along with the column.
        if (ycb::bills::RecalcBillRow(cells, r, col, CellText, s) != RecalcResult::Unchanged)
            StoreRowCells(grid, row, cells);
    }
    if (!material)
        return;
    // Materials leave at the cost the warehouse gives them now.
    if (col >= prdcol::ColourSize && col <= prdcol::Qty) {
        const double qty = ParseFloat(grid->GetGridCell(prdcol::Qty, row));
        // A quantity that is practically 0 gets no cost query. The amount is emptied and the price
        // keeps its text.
        if (std::fabs(qty) < 0.00001) {
            grid->SetGridCell(prdcol::Amount, row, QString());
        } else {
            double cost = r.CostPrice;
            // Goods of costing mode 3 keep the cost of their batch. For the others the cost starts
            // at 0 and the server is asked with a negative quantity, since the material leaves
            // stock.
            if (r.CostingMode != 3) {
                cost = 0;
                SrvCalcOutCost(r.SelfID, r.StockID.isEmpty() ? StockID : r.StockID, r.PositionID, -qty, r.WareNumber, QString(),
                               r.CostingMode, cost);
            }
            // The cost is for one base unit and is multiplied by the rate from unit number 1 up: a
            // cost of 2.5 at rate 12 gives price 30, and quantity 3 gives amount 90. The amount
            // uses the rounded price, so it agrees with the price shown.
            const QString price = RoundByKindText(dkPrice, r.UnitNo < 1 ? cost : cost * r.UnitRate);
            grid->SetGridCell(prdcol::Price, row, price);
            grid->SetGridCell(prdcol::Amount, row, RoundByKindText(dkAmount, qty * ParseFloat(price)));
        }
    }
    // Price and amount were written above whatever the user's rights are, so they have to be taken
    // out again here for a user without right 529.
    if (!CheckRight(529, 1, false)) {
        ycb::ClearGridColumn(*grid, prdcol::Price, 1);
        ycb::ClearGridColumn(*grid, prdcol::Amount, 1);
    }
}

// Sums one grid and stores its total apart from the other's, then works out the difference between
// the two. It has to run for a grid after its rows change, or the payment is computed from an old
// total.
void TfrmBillProduce::SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows)
{
    // Both grids share these three members, so they are cleared first; a total left by the other
    // grid could otherwise be picked as the amount due.
    AmountTotal = DiscountedTotal = TotalWithTax = 0;
    TfrmBaseBillForm::SumBillTotals(grid, rows);
    // Takes the first total that is not 0, in the order with tax, discounted, plain: 0, 90 and 100
    // give 90.
    const double due = TotalWithTax != 0 ? TotalWithTax : DiscountedTotal != 0 ? DiscountedTotal : AmountTotal;
    if (grid == MainGrid1)
        FTotal1 = due;
    else if (grid == MainGrid2)
        FTotal2 = due;
    // The payment is the second grid less the first and less the preferential amount: 1000 - 300 -
    // 50 = 650. It is filled in when an account is chosen, and not with several payments, which
    // this would overwrite.
    if (SysOption(71) && account_edit->isVisible() && !PayAccountID.isEmpty() && OpenMode != QLatin1Char('I') && !MultiPay)
        money_edit->setText(RoundByKindText(dkAmount, FTotal2 - FTotal1 - ParseFloat(Preferential_Edit->text())));
    // The margin leaves the preferential amount out, 700 in the same example, and is negative when
    // the first grid is worth more.
    edtMarginTotal->setText(RoundByKindText(dkAmount, FTotal2 - FTotal1));
}

void TfrmBillProduce::moveToNextCell(int gridNo)
{
    TStringExGrid* g = GridOf(gridNo);
    // A column counts as shown if it exists and is wider than 0. Column ids and positions differ:
    // GetColByColIndex turns an id into a position, and a negative result means there is none.
    auto shown = [g](int col) {
        const int pos = g->GetColByColIndex(col);
        return pos >= 0 && g->GetColWidths(pos) > 0;
    };
    const int row = g->Row();
    const int here = g->Col();
    // The cursor moves forward only; a target at or left of the current column is ignored, and the
    // cursor stays where it is.
    auto rightOf = [&](int col) { return g->GetColByColIndex(col) > here; };
    // An empty position comes before the quantity. The order of the tests matters: shown() ensures
    // a valid position for GridCol, and GridRowUsed comes before the row is indexed.
    if (shown(prdcol::Pos) && GridRowUsed(gridNo, row) && RowsOf(gridNo)[size_t(row)].PositionID.isEmpty()
        && !g->GridCol(g->GetColByColIndex(prdcol::Pos))->ReadOnly() && rightOf(prdcol::Pos)) {
        g->SetColByColIndex(prdcol::Pos);
        return;
    }
    if (shown(prdcol::Qty) && rightOf(prdcol::Qty))
        g->SetColByColIndex(prdcol::Qty);
}

void TfrmBillProduce::PickRowUnit(int gridNo)
{
    ActivateGrid(gridNo);
    if (!SysOption(29)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统配置中没有启动双单位功能！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    // The picker works on local copies, so cancelling it leaves unit, rate and prices of the row
    // as they were.
    int unitNo = r.UnitNo;
    QString unitId = r.UnitID, unitName = Cell(prdcol::Unit, row), barcode;
    double rate = r.UnitRate;
    // The picker computes a unit's price from the price of one base unit.
    double price = ParseFloat(Cell(prdcol::Price, row)) / (r.UnitRate != 0 ? r.UnitRate : 1.0);
    double retail = ParseFloat(Cell(prdcol::Retail, row)), cost = r.IntoPrice;
    if (!SelectWareUnit(BillType, r.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    r.UnitNo = unitNo;
    r.UnitRate = rate != 0 ? rate : 1.0;
    r.UnitID = unitId;
    r.IntoPrice = cost;
    r.BarCode = barcode.left(30);
    SetCell(prdcol::Unit, row, unitName);
    SetCell(prdcol::Barcode, row, barcode);
    SetCell(prdcol::Price, row, RoundByKindText(dkPrice, price));
    SetCell(prdcol::Retail, row, RoundByKindText(dkPrice, retail));
    // The cost cell is filled only for users with right 529; the row record holds the new cost in
    // any case.
    if (CheckRight(529, 1, false))
        SetCell(prdcol::CostPrice, row, RoundByKindText(dkPrice, cost));
    BillChanged = true;
    // The recalculation reads both members: CurRow for the row and CellText as the text passed
    // along with the column.
    CurRow = row;
    CellText.clear();
    // Materials take the warehouse's cost of the new unit, the other rows the unit's price.
    RecalcBillRow(MainGrid, BillRows, BillType == 135 && gridNo == 1 ? prdcol::Qty : prdcol::Price, false);
    const double qty = ParseFloat(Cell(prdcol::Qty, row));
    // The quantity in base units, taken after the recalculation: 3 units of rate 12 give 36.
    SetCell(prdcol::MinQty, row, RoundByKindText(dkQuantity, qty * r.UnitRate));
    SumBillTotals(MainGrid, BillRows);
    CellText = unitName;
}

void TfrmBillProduce::mnOrderNoClick()
{
    // The grid comes from FLastControl, so code that calls this directly has to set it first, as
    // the double click and the Enter key do. Anything but MainGrid2 means the first grid.
    const int gridNo = FLastControl == MainGrid2 ? 2 : 1;
    ActivateGrid(gridNo);
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const bool out = gridNo == 1 ? BillType == 119 || BillType == 135 : BillType == 120;
    // Serial numbers can be changed in mode 'E' alone. In the other modes the dialog still opens,
    // with mode 3, but its result is dropped below.
    const int mode = OpenMode == QLatin1Char('E') ? 0 : 3;
    // A copy, so the row keeps its serial text unless ApplyRowSerials stores the new one.
    QString text = r.SerialText;
    double count = 0;
    if (!InputBillSerialNo(QStringLiteral("StockWare"), BillType, BillID, text, count, r.SelfID, r.StockID, ClientID,
                           r.WareNumber, 0, out, mode)
        || mode != 0)
        return;
    ApplyRowSerials(row, text, count, true);
}

void TfrmBillProduce::MainGridDblClick(int gridNo)
{
    ActivateGrid(gridNo);
    if (MainGrid->Options().has(goRowSelect))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    // A cancelled colour and size dialog ends the click too; just NotHere lets the other meanings
    // of the quantity cell be tried. It stands before the read-only test, because in mode 'I' the
    // quantities can still be opened.
    if (col == prdcol::Qty && inputRowColourSizes(gridNo) != ColourSizeQty::NotHere)
        return;
    // Also placed before the read-only test, so that the serial numbers of a bill that cannot be
    // edited can be looked at.
    if ((col == prdcol::Qty && RowHasWare(row) && BillRows[size_t(row)].StrictSerial == 1
         && ycb::GetSerialNoMode(BillType) != 4)
        || col == prdcol::Serial) {
        FLastControl = MainGrid;
        mnOrderNoClick();
        CellText = Cell(col, row);
        return;
    }
    const int pos = MainGrid->GetColByColIndex(col);
    // The batch column is let through although it may be read-only for typing, because its value
    // comes from the batch picker.
    if (MainGrid->ReadOnly() || OpenMode == QLatin1Char('I') || (pos >= 0 && MainGrid->GridCol(pos)->ReadOnly() && col != prdcol::Block))
        return;
    switch (col) {
    case prdcol::Price:
        PickPresetPrice(gridNo);
        break;
    case prdcol::Unit:
        PickRowUnit(gridNo);
        break;
    case prdcol::Code:
    case prdcol::Name:
        PickWares(gridNo, QLatin1Char('S'), QLatin1Char('0'), 0);
        break;
    case prdcol::Stock:
        if (RowHasWare(row))
            pickRowStock(gridNo, QLatin1Char('0'), QString(), StockID, 0x0007);
        break;
    case prdcol::Pos: {
        if (!RowHasWare(row))
            return;
        ycb::TBaseArray picks;
        // Positions belong to a warehouse, so the search is limited to the one of this row.
        if (SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QString(), BillRows[size_t(row)].StockID, BillType,
                        quint16(PickerOptions | 0x0005), picks, gridNo == 1 ? 1 : 0)
            && !picks.isEmpty()) {
            SetCell(prdcol::Pos, row, picks.first().LongName);
            // The cell shows the name while the row record holds the id; both must change
            // together, or the bill would show one position and keep another.
            BillRows[size_t(row)].PositionID = picks.first().SelfID;
            CellText = picks.first().LongName;
            moveToNextCell(gridNo);
        }
        break;
    }
    case prdcol::Block:
        SelectRowBatch(gridNo);
        CellText = Cell(col, row);
        break;
    case prdcol::ProduceDate:
        if (produceGridTakesBatch(BillType, gridNo) && RowHasWare(row))
            SelectRowBatch(gridNo);
        break;
    case prdcol::Colour:
    case prdcol::ColourSize:
        PickColourSize(gridNo, col, QLatin1Char('0'), QString());
        break;
    default:
        break;
    }
}

void TfrmBillProduce::PickColourSize(int gridNo, int col, QChar searchField, const QString& text, bool firstOnly)
{
    ActivateGrid(gridNo);
    const int row = MainGrid->Row();
    // A separate colour cell is used in mode 4 alone. In the other modes the ColourSize cell does
    // the work.
    if (!RowHasWare(row) || (col == prdcol::Colour && GridMode != 4))
        return;
    const BillRow& r = BillRows[size_t(row)];
    // The ColourSize cell picks sizes in modes 3 and 4 and colours in the rest, so in mode 4 a row
    // gets its colour from one cell and its size from the other.
    const bool sizes = col == prdcol::ColourSize && (GridMode == 3 || GridMode == 4);
    const bool typed = searchField != QLatin1Char('0');
    // A goods of one colour (or, for the size cell, of one size) needs no picker.
    if (!typed && (col == prdcol::Colour || GridMode >= 2)) {
        ycb::TBaseRecord only;
        const bool single = sizes ? ycb::GetSingleWareSize(r.SelfID, only.SelfID, only.LongName)
                                  : ycb::GetSingleWareColor(r.SelfID, only.SelfID, only.LongName);
        if (single) {
            applyColourSizePick(row, col, only);
            return;
        }
    }
    const int stockPos = MainGrid->GetColByColIndex(prdcol::Stock);
    const bool stockShown = stockPos >= 0 && !MainGrid->GridCol(stockPos)->IsSystemID && MainGrid->GetColWidths(stockPos) != -1;
    const QString header = gridNo == 1 ? StockID : StockID2;
    // With the warehouse column hidden the user cannot see or change the row's warehouse, so the
    // ColourSize cell searches in the one of the bill's header.
    const QString warehouse = col == prdcol::ColourSize && !stockShown ? header : r.StockID;
    ycb::TBaseArray picks;
    if (!SelectBasic(sizes ? QLatin1Char('S') : QLatin1Char('L'), searchField, text, QString(), warehouse, BillType,
                     quint16(PickerOptions | (typed ? 0x25 : 0x27)), picks, GetBillStockKind(BillType), ClientID, r.SelfID)
        || picks.isEmpty())
        return;
    // The first pick goes into the current row, each further one into a copy of it one row down.
    // With three picks at row 4 and row 6 in use, rows 4 and 5 are filled and the third pick is
    // dropped.
    int at = row;
    for (int i = 0; i < (firstOnly ? 1 : int(picks.size())); ++i) {
        if (i > 0) {
            if (at + 1 >= MainGrid->RowCount())
                break;
            // A used row below stops the picks: it is never overwritten.
            if (!BillRows[size_t(at + 1)].SelfID.isEmpty())
                break;
            CopyBillRow(RowGrid(), BillRows, at, at + 1);
            // Checks that the copy really arrived; without the goods in the new row, a colour or
            // size would be put on an empty one.
            if (BillRows[size_t(at + 1)].SelfID != BillRows[size_t(at)].SelfID)
                break;
            ++at;
            MainGrid->SetRow(at);
        }
        applyColourSizePick(at, col, picks[i]);
    }
}

void TfrmBillProduce::applyColourSizePick(int row, int col, const ycb::TBaseRecord& pick)
{
    BillRow& r = BillRows[size_t(row)];
    SetCell(col, row, pick.LongName);
    // Has to agree with the choice between sizes and colours in PickColourSize, otherwise a size
    // id would be stored as a colour.
    if (col == prdcol::Colour || GridMode <= 2) {
        r.ColorID = pick.SelfID;
        r.ColorColumn = ycb::GetColorColumn(r.SelfID, pick.SelfID);
    } else {
        r.SizeID = pick.SelfID;
        r.SizeColumn = ycb::GetSizeColumn(r.SelfID, pick.SelfID);
        // In mode 4 a row stands for one pair of colour and size, so the cells that depend on the
        // pair are filled again after either part changes.
        if (GridMode == 4)
            FillColorSizeCells(r.SelfID, r.ColorID, r.SizeID, MainGrid, row);
    }
    if (GridMode == 2 || GridMode == 3)
        RefreshColorSizeColumns(MainGrid, BillRows, GridMode, row, 2);
    BillChanged = true;
    CellText = pick.LongName;
}

// NotHere means the quantity cell is an ordinary one and the caller goes on with it. Cancelled and
// Confirmed both mean the dialog was shown and the event is used up.
TfrmBillProduce::ColourSizeQty TfrmBillProduce::inputRowColourSizes(int gridNo)
{
    ActivateGrid(gridNo);
    const int row = MainGrid->Row();
    if (!IsColorSizeProfile() || GridMode != 1 || !RowHasWare(row))
        return ColourSizeQty::NotHere;
    BillRow& r = BillRows[size_t(row)];
    const int mode = OpenMode == QLatin1Char('I') ? 2 : 1;
    const QString stock = r.StockID.isEmpty() ? gridStock(gridNo) : r.StockID;
    double total = 0;
    if (!InputColorSizeQuantity(QLatin1Char('W'), mode, r.SelfID, stock, QString(), r.UnitRate, r.SizeColorCells, total))
        return ColourSizeQty::Cancelled;
    const QString text = RoundByKindText(dkQuantity, total);
    if (Cell(prdcol::Qty, row) != text)
        BillChanged = true;
    SetCell(prdcol::Qty, row, text);
    // The quantity is read back from the rounded text, so that the record and the cell hold the
    // same number.
    r.Quantity = ParseFloat(text);
    CurRow = row;
    RecalcBillRow(MainGrid, BillRows, prdcol::Qty, false);
    SumBillTotals(MainGrid, BillRows);
    CellText = text;
    return ColourSizeQty::Confirmed;
}

void TfrmBillProduce::fillRowBarcodes()
{
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < BillRows.size(); ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        // In mode 4 the barcode depends on colour and size and is looked up for the pair; in the
        // other modes the goods' own barcode from the record is shown.
        if (GridMode == 4)
            FillColorSizeCells(r.SelfID, r.ColorID, r.SizeID, MainGrid, row);
        else
            SetCell(prdcol::Barcode, row, r.BarCode);
    }
}

// Loads the colour and size quantities of a stored bill into both grids, whose goods rows must be
// filled already: rows without goods are skipped. A bill without an id has nothing to load.
void TfrmBillProduce::loadColourSizeRows(int billId, int storedMode)
{
    if (!IsColorSizeProfile() || billId <= 0)
        return;
    // A stored mode of 0 or less is treated as mode 1.
    const int stored = std::max(1, storedMode);
    const QString tag = ycb::GetBillTableTag(QString(BillState), BillType);
    for (int g = 1; g <= 2; ++g) {
        ActivateGrid(g);
        for (int row = 1; row < MainGrid->RowCount() && size_t(row) < BillRows.size(); ++row) {
            BillRow& r = BillRows[size_t(row)];
            if (r.SelfID.isEmpty())
                continue;
            r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
            r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
            // The ids behind the size or colour columns are put in place before the quantities are
            // loaded below, and just when the bill was stored in the mode now shown.
            if (stored == GridMode && (GridMode == 2 || GridMode == 3))
                LoadWareColorSizeIds(GridMode, MainGrid, r.SelfID, row);
        }
        // This value tells the stored lines of the two grids apart; both share the same bill id
        // and table tag.
        const int orientation = g == 1 ? 1001 : 1002;
        if (stored == GridMode) {
            LoadBillColorSizes(GridMode, billId, tag, 0, orientation, 1, BillRows, MainGrid);
        } else {
            // A line of one mode need not fit a row of another: through the merged rows.
            LoadBillColorSizes(1, billId, tag, 0, orientation, 1, BillRows, MainGrid);
            if (GridMode != 1) {
                // The flag is put back after the conversion, so a caller that had suspended
                // recalculation finds it still suspended.
                const bool suspended = SuspendRecalc;
                ConvertBillGridMode(*this, BillType, GridMode, 1);
                SuspendRecalc = suspended;
                applyGridCaptions(g);
            }
        }
        if (GridMode == 2 || GridMode == 3)
            RefreshColorSizeColumns(MainGrid, BillRows, GridMode, 0, 1);
        if (GridMode == 4)
            fillRowBarcodes();
    }
}

// Both grids change to the mode of the button; between the size and the colour columns the
// rows pass through the merged mode, which alone keeps every quantity.
void TfrmBillProduce::sbStandardGridClick(int tag)
{
    if (tag < 1 || tag > 4 || tag == GridMode)
        return;
    // Read once before the loop: the second grid must be converted from the old mode too, although
    // GridMode may have changed with the first.
    const int before = GridMode;
    const int active = ActiveGrid();
    for (int g = 1; g <= 2; ++g) {
        // What stands in the cells is read into the row records before the conversion, which would
        // otherwise work from older values.
        readRows(g);
        ActivateGrid(g);
        ycb::bills::ReadGridIntoRows(BillType, RowGrid(), BillRows, CostHidden);
        int from = before;
        // From mode 2 to 3 this makes two steps, 2 to 1 and then 1 to 3. If either end is mode 1,
        // the single conversion below is enough.
        if (before != 1 && tag != 1) {
            ConvertBillGridMode(*this, BillType, 1, before);
            from = 1;
        }
        ConvertBillGridMode(*this, BillType, tag, from);
        if (IsColorSizeProfile())
            fillRowBarcodes();
        applyGridCaptions(g);
        SumBillTotals(MainGrid, BillRows);
    }
    ActivateGrid(active);
}

// Works on the current row of the active grid and indexes its record directly, so callers activate
// the grid and check that the row has goods first.
void TfrmBillProduce::pickRowStock(int gridNo, QChar searchField, const QString& search, const QString& stockId, quint16 flags)
{
    const int row = MainGrid->Row();
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), searchField, search, QString(), stockId, BillType, quint16(PickerOptions | flags), picks)
        || picks.isEmpty())
        return;
    SetCell(prdcol::Stock, row, picks.first().LongName);
    BillRows[size_t(row)].StockID = picks.first().SelfID;
    CellText = picks.first().LongName;
    moveToNextCell(gridNo);
}

void TfrmBillProduce::MainGridKeyDown(int gridNo, int& key, Qt::KeyboardModifiers shift)
{
    ActivateGrid(gridNo);
    if (GridRefusesEntry())
        return;
    // Tested before the plain Insert key, which would otherwise catch this combination and insert
    // a row. Setting key to 0 marks the key as handled.
    if (key == Qt::Key_Insert && (shift & Qt::ControlModifier)) {
        PickWares(gridNo, QLatin1Char('A'), QLatin1Char('0'), 0);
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
    // Text still in the cell editor is written to the cell first; without this, the tests and
    // searches below would see the old text.
    if (MainGrid->EditorMode())
        MainGrid->UpdateText();
    const bool empty = Cell(col, row).trimmed().isEmpty();
    // Enter on an empty cell opens the same picker as a double click, while a filled cell is used
    // as search text below. The warehouse column does this in the first grid alone.
    if (empty && (col == prdcol::Code || col == prdcol::Name || (col == prdcol::Stock && gridNo == 1) || col == prdcol::Pos)) {
        MainGridDblClick(gridNo);
        key = 0;
        return;
    }
    switch (col) {
    case prdcol::Code:
        PickWares(gridNo, QLatin1Char('S'), QLatin1Char('1'), prdcol::Code);
        key = 0;
        break;
    case prdcol::Name:
        PickWares(gridNo, QLatin1Char('S'), QLatin1Char('2'), prdcol::Name);
        key = 0;
        break;
    case prdcol::Stock:
        if (gridNo != 1)
            break;
        if (RowHasWare(row))
            pickRowStock(gridNo, QLatin1Char('2'), Cell(col, row), QString(), 0x0005);
        key = 0;
        break;
    case prdcol::Colour:
    case prdcol::ColourSize:
        PickColourSize(gridNo, col, QLatin1Char('2'), Cell(col, row));
        key = 0;
        break;
    case prdcol::Qty:
        // The cursor moves on after a cancelled dialog as well; only NotHere leaves the key to the
        // serial number test or to the grid's normal handling.
        if (inputRowColourSizes(gridNo) != ColourSizeQty::NotHere) {
            moveToNextCell(gridNo);
            key = 0;
        } else if (RowCountsBySerial(row)) {
            FLastControl = MainGrid;
            mnOrderNoClick();
            moveToNextCell(gridNo);
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TfrmBillProduce::MainGridSelectCell(int gridNo, int col, int row)
{
    ActivateGrid(gridNo);
    FLastControl = MainGrid;
    if (MainGrid->ReadOnly() || MainGrid->Options().has(goRowSelect))
        return;
    // Finishes the cell being left. CurCol and CurRow still name that cell here, while col and row
    // name the new one, so this has to come before EnterCell.
    if (LeaveEnteredCell(false, true) && CurCol == prdcol::ProduceDate)
        ClearBadDateCell(prdcol::ProduceDate, CurRow);
    // The size or colour captions follow the row the user enters.
    const bool columnsMode = GridMode == 2 || GridMode == 3;
    if (row != CurRow && SizeHeaderMode == 2 && columnsMode && RowHasWare(row))
        RefreshColorSizeColumns(MainGrid, BillRows, GridMode, row, 2);
    const int qtyPos = MainGrid->GetColByColIndex(prdcol::Qty);
    if (qtyPos >= 0)
        MainGrid->GridCol(qtyPos)->EditReadOnly =
            (IsColorSizeProfile() && GridMode == 1)
            || RowCountsBySerial(row);
    if (columnsMode && row > 0 && row < MainGrid->RowCount())
        LockColorSizeColumns(MainGrid, BillRows, GridMode, row);
    // Comes last, because the comparison of row with CurRow above needs the old position.
    EnterCell(col, row);
}

void TfrmBillProduce::MainGridExit(int gridNo)
{
    ActivateGrid(gridNo);
    if (MainGrid->ReadOnly())
        return;
    // Finishes the open cell as in MainGridSelectCell, so a value just typed is not left
    // unprocessed when the focus leaves the grid. No new cell is entered.
    LeaveEnteredCell(false, true);
}
