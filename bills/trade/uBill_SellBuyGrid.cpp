// The trading bill window: the detail grid (picks, cell changes, the next cell to fill), the
// fill of a row from a picked ware with its price, and the totals.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillDefaultUnit.h"
#include "bills/framework/BillGridModes.h"
#include "bills/framework/BillRowMerge.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/trade/SellBuyTypes.h"
#include "bills/trade/TradeCalls.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <cmath>

using namespace ycb::bills;

namespace {


// Picks the sale price by the login's level. Levels 2 to 6 map to the prepared price of the same
// number, 7 is retail, and every other value, level 1 and an unset 0 included, gives PrepPrice1.
double salePriceOf(const ycb::TBaseRecord& r)
{
    switch (LoginContext().SalePriceLevel) {
    case 2: return r.PrepPrice2;
    case 3: return r.PrepPrice3;
    case 4: return r.PrepPrice4;
    case 5: return r.PrepPrice5;
    case 6: return r.PrepPrice6;
    case 7: return r.PriceRetail;
    default: return r.PrepPrice1;
    }
}

// The fallback differs from salePriceOf: levels outside 1 to 6 give PriceRetail here but, apart
// from 7, PrepPrice1 there. A level of 0 therefore yields two different prices, so the two
// switches cannot be merged.
double retailPriceOf(const ycb::TBaseRecord& r)
{
    switch (LoginContext().RetailPriceLevel) {
    case 1: return r.PrepPrice1;
    case 2: return r.PrepPrice2;
    case 3: return r.PrepPrice3;
    case 4: return r.PrepPrice4;
    case 5: return r.PrepPrice5;
    case 6: return r.PrepPrice6;
    default: return r.PriceRetail;
    }
}

} // namespace

int TfrmBillSellBuy::GridRowCount() const { return MainGrid->RowCount(); }

// Takes an sbcol index, not a screen position; GetColByColIndex translates it and gives a negative
// value for a column the grid lacks. Widths of -1 and 0 both count as hidden. Tax and discount
// arithmetic asks this method, so hiding a column changes results and not just the display.
bool TfrmBillSellBuy::ColumnShown(int col) const
{
    const int pos = MainGrid->GetColByColIndex(col);
    return pos >= 0 && MainGrid->GetColWidths(pos) != -1 && MainGrid->GetColWidths(pos) > 0;
}

// Copies the cell texts of one row into its BillRow, so the stored numbers follow what the grid
// shows. Rows without a ware are left alone. RecalcBillRow calls it after each recalculation and
// CollectRows calls it for the whole bill.
void TfrmBillSellBuy::readCellsIntoRow(int row)
{
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    auto num = [&](int col) { return ParseFloat(Cell(col, row)); };
    r.Quantity = num(sbcol::Qty);
    r.ReferUnitRate = num(sbcol::Relation);
    r.ReferQuantity = num(sbcol::ReferQty);
    // With costs hidden, the price, discount and tax cells are not read back, so the row keeps the
    // figures it already holds. Quantities, dates and the batch are still taken from the grid.
    if (!CostHidden) {
        r.Price = num(sbcol::Price);
        r.SumTo = num(sbcol::Amount);
        ycb::bills::TakeRowDiscount(r, Cell(sbcol::Discount, row), Cell(sbcol::DiscPrice, row), Cell(sbcol::DiscAmount, row),
                                    !ColumnShown(sbcol::Discount));
        // The cell holds a percentage and the row a fraction: a cell of 13 is stored as 0.13.
        // CollectRows relies on this when it multiplies by r.Tax + 1.
        if (ColumnShown(sbcol::TaxRate)) {
            r.Tax = num(sbcol::TaxRate) / 100;
            r.TaxPrice = num(sbcol::TaxPrice);
            r.TaxAtion = num(sbcol::Tax);
            r.TaxSumTo = num(sbcol::TaxAmount);
        } else {
            // Without a tax column the tax-included figures equal the discounted ones, so a reader
            // of TaxSumTo still gets the row's full amount. This has to follow TakeRowDiscount,
            // because it copies the discounted fields.
            r.Tax = 0;
            r.TaxPrice = r.DiscountPrice;
            r.TaxAtion = 0;
            r.TaxSumTo = r.DiscountSumTo;
        }
    }
    r.ProduceDate = Cell(sbcol::ProduceDate, row).left(12);
    r.BlockNumber = Cell(sbcol::Block, row).left(40);
    r.OverdueDate = Cell(sbcol::ValidDate, row).left(12);
    // The cost amount comes from the stored CostPrice, not from the cost cell, which may show only
    // dots. It is renewed even when prices are hidden, since the quantity may have changed.
    r.CostSumTo = RoundByKind(dkAmount, r.Quantity * r.CostPrice);
}

// Brings all rows up to date from the grid, starting at row 1 below the header. For bill types
// that IsRepricedWhenHidden names, a second pass then replaces the prices by the reference
// purchase price. It must run second because it uses the quantity, discount and tax that the first
// pass stored.
void TfrmBillSellBuy::CollectRows(bool skipRepricing)
{
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        readCellsIntoRow(row);
    if (skipRepricing || !IsRepricedWhenHidden(BillType))
        return;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow& r = BillRows[size_t(row)];
        RowExtra& x = extra(row);
        // A reference price of 0 means not known yet, so it is queried only then and kept with the
        // row. A ware whose lookup also gives 0 is queried again at the next collection.
        if (x.ReferencePurchasePrice == 0)
            x.ReferencePurchasePrice = LookupReferencePrice(r.SelfID);
        r.Price = RoundByKind(dkPrice, x.ReferencePurchasePrice);
        r.SumTo = RoundByKind(dkAmount, r.Quantity * r.Price);
        if (ColumnShown(sbcol::Discount) || SysOption(169) || std::fabs(r.Discount - 1) > 0.00001) {
            r.DiscountPrice = RoundByKind(dkPrice, r.Price * r.Discount);
            r.DiscountSumTo = RoundByKind(dkAmount, r.SumTo * r.Discount);
        }
        // For example, price 10, quantity 5, discount 0.9 and tax 0.13 give a discounted price of
        // 9 and amount of 45, then a taxed price of 10.17, tax of 5.85 and total of 50.85.
        // TaxSumTo adds TaxAtion, so the tax line must come first.
        if (ColumnShown(sbcol::TaxRate)) {
            r.TaxPrice = RoundByKind(dkPrice, (r.Tax + 1) * r.DiscountPrice);
            r.TaxAtion = RoundByKind(dkAmount, r.DiscountPrice * r.Quantity * r.Tax);
            r.TaxSumTo = RoundByKind(dkAmount, r.DiscountSumTo + r.TaxAtion);
        }
    }
}

double TfrmBillSellBuy::LookupReferencePrice(const QString& wareId)
{
    // The goods' purchase price, else the average cost of its stock; 0 when the query fails.
    TClientDataSet ds;
    // The CASE turns a stock quantity of 0 into a divisor of 1, which avoids a division by zero.
    // The LEFT JOIN keeps a ware that has no stock rows, so its purchase price is still found. A
    // deleted ware yields no row, and so 0.
    const QString sql =
        QStringLiteral("SELECT P.IntoPrice, SUM(ISNULL(K.SumTo, 0)) / (CASE SUM(ISNULL(K.Quantity, 0)) WHEN 0 THEN 1 "
                       "ELSE SUM(ISNULL(K.Quantity, 0)) END) CostPrice FROM AAAAAFT P LEFT JOIN AAAAAEY K ON "
                       "P.SelfID = K.WareID WHERE (P.Deleted = 0) AND (P.SelfID <> '00000') And (P.SelfID = %1) "
                       "GROUP BY P.IntoPrice ")
            .arg(QuotedSql(wareId));
    if (PrepareTradeSQL(ds, sql) < 0 || ds.IsEmpty())
        return 0;
    ds.First();
    const double into = ds.Fields(0).AsFloat();
    // With a purchase price of 0 and stock worth 120 for 40 pieces, the result is 3. Any purchase
    // price other than 0 wins over the average.
    return into != 0 ? into : ds.Fields(1).AsFloat();
}

// ---------------------------------------------------------------------------------------------
// Row recalculation and totals

void TfrmBillSellBuy::RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice)
{
    // Recalculates the row in CurRow, which is not a parameter: code that fills cells must set
    // CurRow before calling. While SuspendRecalc is set nothing happens, neither to the grid nor
    // to the rows.
    if (SuspendRecalc)
        return;
    // The color and size handling may answer with another column than the edited one, so it is
    // asked before the test for numeric columns.
    col = ColorSizeEditedColumn(*this, col, CurRow);
    // Only the number columns and the unit take part in the row's arithmetic.
    const bool numeric = col == sbcol::Unit || (col >= sbcol::Qty && col <= sbcol::TaxAmount)
                         || (col >= sbcol::InvoiceSum && col <= sbcol::Retail) || (col >= 39 && col <= 42);
    // Columns 39 to 42 are the ones PickRowBatch fills with the lot's figure length, width, height
    // and color. An edit outside the listed columns ends here, without the row being read back.
    if (!numeric)
        return;
    const int row = CurRow;
    // Both bounds are needed because the grid's row count and the size of the row list are
    // separate. Row 0 is the header and is refused too.
    if (!grid || row <= 0 || row >= grid->RowCount() || size_t(row) >= rows.size())
        return;
    BillRowCells cells;
    // The arithmetic works on a copy of the row's texts, not on the grid. A column the grid lacks
    // goes into the absent set instead of being passed as an empty text, so the two cases stay
    // distinct.
    for (int c = 1; c <= sbcol::Last; ++c) {
        if (grid->GetColByColIndex(c) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(c, row));
    }
    if (!ColumnShown(sbcol::TaxRate))
        cells.priceWithoutTax();
    RecalcSettings s;
    s.billType = BillType;
    s.rasureMode = SessionSettings().BillRasureMode;
    s.figureMode = SessionSettings().BillFigureMode;
    s.tareRasureMode = SessionSettings().TareRasureMode;
    s.referQtyMode = SessionSettings().BillReferQtyMode;
    s.hidePrices = CostHidden;
    s.keepInvoice = keepInvoice;
    s.option24 = SysOption(24);
    s.option27 = SysOption(27);
    s.option152 = SysOption(152);
    // CellText goes in as the earlier text of the edited cell. Callers that have just filled cells
    // by code clear it first, so that the old text does not stand for the new value.
    const RecalcResult result = ycb::bills::RecalcBillRow(cells, rows[size_t(row)], col, CellText, s);
    if (result == RecalcResult::Unchanged)
        return;
    // The message only informs. Processing goes on below, and whatever the calculation left in the
    // cells is still written to the grid.
    if (result == RecalcResult::NeedTaxRate) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf16(kNeedTaxRateText), QStringLiteral("myok"),
                        answer);
    }
    // Only texts that differ are written, so unchanged cells are not set again.
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(it.key(), row) != it.value())
            grid->SetGridCell(it.key(), row, it.value());
    // The order matters: the grid already holds the new texts, CellText takes the edited cell's
    // new text, and the row is then read back from the cells. Promotion gifts come last so that
    // they see an up-to-date row.
    CellText = grid->GetGridCell(col, row);
    readCellsIntoRow(row);
    PromotionGiftsAfterQuantity(col);
}

void TfrmBillSellBuy::SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows)
{
    TfrmBaseBillForm::SumBillTotals(grid, rows);
    // Proposes the payment amount when option 71 is on, an account is chosen, the bill is not in
    // mode 'I' and payment is not split. The base class has run first, as its totals feed the sum.
    if (SysOption(71) && !Account_edit->isHidden() && !AccountID.isEmpty() && OpenMode != QLatin1Char('I')
        && !MultiPay) {
        // For example, a total of 1000, income of 50 and a preferential amount of 20 give 1030. A
        // carriage of 30 makes it 1060, but only when the carriage field's tag is 2.
        double v = TotalWithTax + IncomeTotal - ParseFloat(Preferential_Edit->text());
        if (edtCarriage->property(kTagProperty).toInt() == 2)
            v += ParseFloat(edtCarriage->text());
        Money_edit->setText(RoundByKindText(dkAmount, v));
    }
}

// ---------------------------------------------------------------------------------------------
// Filling a row from a ware

void TfrmBillSellBuy::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware)
{
    // The steps below overwrite each other on purpose, so their order is the priority. For the
    // discount, the ware's own value gives way to the tracked one, that to the bill's default, and
    // the member card is applied after these. Recalculation closes the fill.
    TfrmBaseBillForm::FillRowFromWare(grid, row, ware);
    ycb::TBaseRecord w = ware; // the partner's unit may bring its own prices
    ensureRows();
    if (row <= 0 || size_t(row) >= BillRows.size())
        return;
    BillChanged = true;
    BillRow& r = BillRows[size_t(row)];
    RowExtra& x = extra(row);
    // Resetting the extra data keeps the default discount and reference price of a ware that stood
    // in this row before from carrying over to the new one.
    x = RowExtra();
    const int t = BillType;
    const bool sees529 = CheckRight(529, 1, false);
    FillRowWareCells(row, w, retailPriceOf(w), sees529);
    // Type 223 starts from the shop price. The automatic price further down applies only to a
    // price of 0, so a ShopPrice other than 0 is not replaced there.
    if (t == 223)
        SetCell(sbcol::Price, row, RoundByKindText(dkPrice, w.ShopPrice));
    SetCell(sbcol::Eligible, row, QStringLiteral("1"));
    r.EligibleProve = 1;

    FillRowStockAndPosition(grid, row, w, sbcol::Stock, sbcol::PosOut, StockID, stock_edit->text(), true);
    // A ware discount of about 0 means none is set and the cell is left alone; it becomes 1
    // further down. Only the sales side also remembers the value as DefaultDiscount.
    if (IsSalesSideDefault(t)) {
        if (w.SaleDiscount > 0.00001) {
            SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, w.SaleDiscount));
            x.DefaultDiscount = w.SaleDiscount;
        }
    } else if (w.BuyDiscount > 0.00001) {
        SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, w.BuyDiscount));
    }

    r.SelfID = w.SelfID;
    r.ParentID = w.ParentID;
    r.IndexID = w.IndexID;
    r.BarCode = w.Barcode.left(30);
    // Types 163 and 166 cost the row at the ware's purchase price. The others start at 0, and
    // PickRowBatch fills in the cost when the user chooses a lot.
    r.CostPrice = (t == 163 || t == 166) ? w.IntoPrice : 0;
    r.CostSumTo = 0;
    // The links to an order or source document are cleared because the row now holds a newly
    // picked ware. Otherwise a refilled row would still point at the document line of its former
    // ware.
    r.OrderBillType = r.OrderMasterID = r.OrderDetailID = 0;
    r.SourceBillType = r.SourceMasterID = r.SourceDetailID = 0;
    r.CostingMode = w.CostingMode;
    r.UnitNo = w.UnitRowNumber;
    r.UnitID = w.UnitID;
    SetCell(sbcol::Unit, row, w.UnitName);
    // A unit rate of 0 is stored as 1, the ware counting in its base unit, because stock
    // quantities and prices are divided by the rate.
    r.UnitRate = w.UnitRate != 0 ? w.UnitRate : 1.0;
    x.ReferencePurchasePrice = w.IntoPrice;
    r.StrictSerial = w.StrictSerial;
    r.SpecialPrice = w.SpecialPrice;
    r.IsServiceWare = w.IsServiceWare;
    r.StrictReferQty = w.StrictReferQty;
    if (SysOption(51) || w.IsServiceWare == 1) {
        SetCell(sbcol::Qty, row, QStringLiteral("1"));
        r.Quantity = 1;
    }
    // This must follow the step that may set the quantity to 1. A ware with strict serial numbers
    // starts with an empty quantity, which mnOrderNoClick later sets from the number of serials
    // entered.
    if (w.StrictSerial == 1)
        SetCell(sbcol::Qty, row, QString());
    SetCell(sbcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));

    QString unitName, unitBarcode;
    // The default unit may bring its own prices in w, so this must come before the automatic price
    // below. The retail cell and reference price were filled from the old values and are renewed
    // for any unit numbered above 0.
    if (SysOption(52) && ReadDefaultTradeUnit(t, PersonID, StockID, ClientID, r, w, unitName, unitBarcode)) {
        SetCell(sbcol::Unit, row, unitName);
        SetCell(sbcol::Barcode, row, unitBarcode);
        if (r.UnitNo > 0) {
            SetCell(sbcol::Retail, row, RoundByKindText(dkPrice, w.PriceRetail));
            x.ReferencePurchasePrice = w.IntoPrice;
        }
    }

    // Tax rate: the ware's, else the bill's default; none where the set hides tax.
    if (ColumnShown(sbcol::TaxRate)) {
        SetCell(sbcol::TaxRate, row, RoundByKindText(dkTaxRate, IsSalesSideDefault(t) ? w.OutTaxRate : w.ComeTaxRate));
        if (ParseFloat(edt_DefTaxRate->text()) != 0 && ParseFloat(Cell(sbcol::TaxRate, row)) == 0)
            SetCell(sbcol::TaxRate, row, edt_DefTaxRate->text());
    }

    // The automatic price, only while the price is still 0.
    const int mode = ClientPriceMode;
    if (ParseFloat(Cell(sbcol::Price, row)) == 0
        && ((SysOption(2) && IsAutoSalePriceType(t)) || (SysOption(1) && IsAutoBuyPriceType(t)))) {
        double price = 0;
        const bool sale = IsAutoSalePriceType(t);
        if (sale) {
            // From mode 3 on, the mode is one ahead of the price number: mode 3 takes PrepPrice2
            // and mode 7 takes PrepPrice6. Modes without a case use AllotPrice for types 226 and
            // 227, and otherwise the price of the login's level.
            switch (mode) {
            case 1: price = w.PriceRetail; break;
            case 3: price = w.PrepPrice2; break;
            case 4: price = w.PrepPrice3; break;
            case 5: price = w.PrepPrice4; break;
            case 6: price = w.PrepPrice5; break;
            case 7: price = w.PrepPrice6; break;
            default: price = (t == 226 || t == 227) ? w.AllotPrice : salePriceOf(w); break;
            }
        } else if (sees529) {
            // This branch needs right 529; without it the price stays 0 and the purchase price is
            // not shown. Mode 8 reads IntoPrice3, and a result of 0 falls back to the standard
            // price.
            price = mode == 8 ? w.IntoPrice3 : w.IntoPrice;
            if (price == 0 && w.StandardPrice != 0)
                price = w.StandardPrice;
        }
        // In mode 8, and in mode 7 on the sale side, the price is taken as tax-included and goes
        // into the TaxPrice cell. The recalculation at the end then works back from that cell.
        if (mode == 8 || (mode == 7 && sale))
            SetCell(sbcol::TaxPrice, row, RoundByKindText(dkPrice, price));
        else
            SetCell(sbcol::Price, row, RoundByKindText(dkPrice, price));
    }

    // The partner's price history, whenever 价格跟踪 is ticked: option 8 only ticks it as the bill
    // opens, and option 47 brings the last discount with the price.
    if (cbxPricePursue->isChecked() && IsPriceTrackingType(t) && !ClientID.isEmpty()) {
        double buy = 0, sell = 0, buyDisc = 0, sellDisc = 0;
        // The history is asked for the row's unit, so UnitID must be final by now. A tracked price
        // replaces the automatic one, while a price of about 0 leaves the cell as it is.
        SrvTrackedPrice(r.SelfID, ClientID, r.UnitID, buy, sell, buyDisc, sellDisc);
        double p = IsTrackedSaleValueType(t) ? sell : buy;
        if (IsTrackedBuyPriceNeeding529(t) && !sees529)
            p = 0;
        if (std::abs(p) > 0.00001)
            SetCell(sbcol::Price, row, RoundByKindText(dkPrice, p));
        if (SysOption(47)) {
            const double d = IsTrackedSaleValueType(t) ? sellDisc : buyDisc;
            if (std::abs(d) >= 0.00001)
                SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, d));
        }
    }

    ApplyTimePromotionPrice(row);

    // A bill discount of 0 or 1 means no default. Any other value, such as 0.95, replaces the
    // discount taken from the ware or the price history.
    const double defDiscount = ParseFloat(edt_DefDiscount->text());
    if (defDiscount != 0 && defDiscount != 1)
        SetCell(sbcol::Discount, row, edt_DefDiscount->text());
    // An empty or zero discount becomes 1, that is, no reduction. Amounts are multiplied by the
    // discount, so a 0 would wipe them out.
    if (ParseFloat(Cell(sbcol::Discount, row)) == 0)
        SetCell(sbcol::Discount, row, QStringLiteral("1"));
    ApplyMemberCardToRow(row);
    // The row's discount is read back from the cell only now, after the member card has had its
    // chance to change it.
    r.Discount = ParseFloat(Cell(sbcol::Discount, row));
    FillRowColorSize(*this, row);

    // RecalcBillRow works on CurRow, so it must point at the filled row even if the user's cell is
    // elsewhere.
    CurRow = row;
    // Where the price stands in TaxPrice, the calculation starts from that column with a quantity
    // of 1. In all other cases it starts from Price.
    if ((mode == 7 || mode == 8) && !Cell(sbcol::TaxPrice, row).isEmpty()) {
        SetCell(sbcol::Qty, row, QStringLiteral("1"));
        CellText = QString();
        RecalcBillRow(grid, BillRows, sbcol::TaxPrice, false);
    } else {
        CellText = QString();
        RecalcBillRow(grid, BillRows, sbcol::Price, false);
    }
    // Filling and recalculating changed CellText. It is set again for the current column, so that
    // the fill is not mistaken for something the user typed.
    CurCol = grid->GetCurColIndex();
    CellText = grid->GetGridCell(CurCol, row);
}

// ---------------------------------------------------------------------------------------------
// Grid entry

void TfrmBillSellBuy::PickWaresIntoRows(QChar mode, QChar searchKind, int filterColumn)
{
    // Opens the ware picker and puts the choice into the grid. A filterColumn of 1 searches by the
    // text in the code cell, 2 by the name cell, and any other value opens the list without a
    // filter.
    int row = MainGrid->Row();
    if (row <= 0)
        row = 1;
    const QString filter = filterColumn == 1 ? Cell(sbcol::Code, row)
                           : filterColumn == 2 ? Cell(sbcol::Name, row)
                                               : QString();
    // The row's own stock comes before the bill's. The two tests below may then replace either
    // with StockID2, so the last one that applies wins.
    QString stock = RowHasWare(row) && !BillRows[size_t(row)].StockID.isEmpty() ? BillRows[size_t(row)].StockID
                                                                                 : StockID;
    if (BillType == 136 || BillType == 137 || BillType == 223)
        stock = StockID2;
    if (!begin_stock_edit->isHidden() && BillType != 137)
        stock = StockID2;
    // 2087 is 39 plus 2048, so mode 'A', used by Ctrl+Insert, differs from the normal pick in that
    // single bit. PickerOptions can only add further bits.
    const quint16 flags = quint16((mode == QLatin1Char('A') ? 2087 : 39) | PickerOptions);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchKind, filter, QString(), stock, BillType, flags, picks, GetBillStockKind(BillType),
                     ClientID)
        || picks.isEmpty())
        return;
    // A single ware goes into the current row, even if that row is filled. It is dropped if the
    // user declines the stock alarm or goes to a row that already has the ware.
    if (picks.size() == 1) {
        const ycb::TBaseRecord& w = picks.first();
        if (SysOption(34) && CheckStockAlarm(w.SelfID, w.LongName))
            return;
        if (AskGoToExistingWareRow(w.SelfID, row, sbcol::Qty))
            return;
        FillRowFromWare(MainGrid, row, w);
        PickRowBatch(row);
    } else {
        int k = 0;
        // Several wares fill only free rows from the current one down. With row 3 taken, two wares
        // picked on row 2 land in rows 2 and 4. The loop ends when either the rows or the wares
        // run out.
        for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            const ycb::TBaseRecord& w = picks[k++];
            if (SysOption(34) && CheckStockAlarm(w.SelfID, w.LongName)) {
                --r; // the row stays free for the next ware
                continue;
            }
            CurRow = r;
            FillRowFromWare(MainGrid, r, w);
            PickRowBatch(r);
        }
    }
    // The totals are formed once, after all rows are filled, and only then does the cursor move
    // on.
    SumBillTotals(MainGrid, BillRows);
    NextEntryCell();
}

// Returns true when the ware is to be refused. Missing limits, a failed query or a bill type not
// listed all give false, so entry goes on whenever the check cannot be made.
bool TfrmBillSellBuy::CheckStockAlarm(const QString& wareId, const QString& wareName)
{
    static const QList<int> types{112, 113, 115, 116, 121, 122, 224, 225, 226, 227};
    if (StockID.isEmpty() || wareId.isEmpty() || !types.contains(BillType))
        return false;
    TClientDataSet limits;
    if (PrepareTradeSQL(limits, QStringLiteral("Select WarningUp,WarningDown from AAAAAFE where StockID=%1 and WareId=%2")
                                    .arg(QuotedSql(StockID), QuotedSql(wareId)))
        < 0)
        return false;
    if (!limits.Active() || limits.IsEmpty())
        return false;
    limits.First();
    TClientDataSet stock;
    if (PrepareTradeSQL(stock, QStringLiteral("Select isnull(sum(isnull(Quantity,0)),0) as Quantity from AAAAAEY where "
                                              "StockID=%1 and WareId=%2")
                                   .arg(QuotedSql(StockID), QuotedSql(wareId)))
        < 0)
        return false;
    double qty = 0;
    if (stock.Active() && !stock.IsEmpty()) {
        stock.First();
        qty = stock.Fields(0).AsFloat();
    }
    // Receipts warn above the upper limit, issues below the lower one; a limit of 0 never warns.
    const bool in = BillType == 112 || BillType == 116 || BillType == 122 || BillType == 224 || BillType == 227;
    const double limit = limits.Fields(in ? 0 : 1).AsFloat();
    // With a lower limit of 10, an issue stays silent at a stock of 10 and asks at 9. The stock is
    // compared as it stands now; the quantity about to be entered is not counted.
    if (limit == 0 || (in ? qty <= limit : qty >= limit))
        return false;
    const QString text = QStringLiteral("商品：%1\r\n的库存余量超过报警限量。其中：\r\n库存限量：%2\r\n库存余量：%3\r\n\r\n是否忽略？")
                             .arg(wareName, FormatFloat(QStringLiteral("#,##0.00"), limit),
                                  FormatFloat(QStringLiteral("#,##0.00"), qty));
    QString answer;
    ShowMessageForm(QStringLiteral("库存报警"), text, QStringLiteral("myyesno"), answer, QStringLiteral("j"));
    // The question is whether to ignore the alarm. Any answer but the confirming one, an empty one
    // included, refuses the ware.
    return answer != QLatin1String("myok");
}

void TfrmBillSellBuy::PickRowBatch(int row)
{
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    // Types 137 and 223 use StockID2, and types 163 and 166 search without a stock. Otherwise the
    // row's own stock is taken, or the bill's if the row has none.
    QString stock = (BillType == 137 || BillType == 223) ? StockID2
                    : (BillType == 163 || BillType == 166) ? QString()
                    : !r.StockID.isEmpty()                 ? r.StockID
                                                           : StockID;
    const bool sees529 = CheckRight(529, 1, false);
    // A batch-costed ware leaving stock takes its batch, dates and cost from the chosen lot.
    if (IsBillTypeInGroup(BillType, 1) && r.CostingMode == 3) {
        TStockBlockRecord b;
        // If no lot is chosen, the row stays as it was, with no lot, dates or cost taken over.
        if (!SelectWareStockBlock(r.SelfID, stock, r.PositionID, QString(), r.CostingMode, QLatin1Char('S'),
                                  QLatin1Char('G'), GetCompanyID(), b))
            return;
        r.WareNumber = b.WareOrder;
        r.ProduceDate = b.ProduceDate;
        r.OverdueDate = b.OverdueDate;
        r.GermNumber = b.GermNumber;
        r.InspectNO = b.InspectNO;
        r.BlockNumber = b.BlockNumber;
        r.CostPrice = b.Price;
        // The dates and batch go into the cells as well as the row, because readCellsIntoRow
        // copies these cells back. A stale cell would overwrite the lot's value at the next
        // recalculation.
        SetCell(sbcol::ProduceDate, row, b.ProduceDate);
        SetCell(sbcol::Block, row, b.BlockNumber);
        // Without right 529 the cell shows dots while r.CostPrice keeps the real cost. The cost
        // must therefore be read from the row and not from the cell.
        SetCell(sbcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, b.Price) : QStringLiteral("..."));
        if (SysOption(10) && r.StockID.isEmpty() && !b.StockID.isEmpty()) {
            r.StockID = b.StockID;
            SetCell(sbcol::Stock, row, ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), b.StockID));
        }
        const int lifeDays = ParseInt(Cell(sbcol::LifeDays, row));
        // With option 151 and a shelf life, the expiry date is worked out from the production date
        // and replaces the lot's own. The ValidDate cell is filled after this, so it shows the
        // final date.
        if (SysOption(151) && lifeDays > 0 && !r.ProduceDate.isEmpty())
            r.OverdueDate = ycb::CalcValidDate(r.ProduceDate, lifeDays).left(12);
        if (BillType == 138) {
            r.Quantity = b.Quantity;
            SetCell(sbcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
        }
        SetCell(sbcol::ValidDate, row, r.OverdueDate);
        SetCell(52, row, b.GermNumber);
        SetCell(53, row, b.InspectNO);
        SetCell(39, row, RoundByKindText(dkQuantity, b.FigureLength));
        SetCell(40, row, RoundByKindText(dkQuantity, b.FigureWidth));
        SetCell(41, row, RoundByKindText(dkQuantity, b.FigureHeight));
        SetCell(42, row, b.FigureColor);
        // Option 164 proposes the lot's whole quantity. The recalculation works on CurRow, so
        // callers must have set CurRow to this row before.
        if (SysOption(164)) {
            SetCell(sbcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
            CellText = QString();
            RecalcBillRow(MainGrid, BillRows, sbcol::Price, false);
        }
        // WareNumber was set above, so this counts only the chosen lot and not the ware's whole
        // stock.
        const double qty = RowStockQuantity(row, r.StockID.isEmpty() ? stock : r.StockID, r.PositionID, r.WareNumber);
        SetCell(sbcol::StockQty, row, RoundByKindText(dkQuantity, qty));
        SetCell(sbcol::VirtualQty, row, RoundByKindText(dkQuantity, qty));
        BillChanged = true;
        return;
    }
    // Other wares only get a cost to look at, asked from the server for a quantity of 1.
    // r.CostPrice is not changed here.
    if (ColumnShown(sbcol::CostPrice)) {
        double cost = 0;
        if (SrvCalcOutCost(r.SelfID, stock, r.PositionID, 1, r.WareNumber, QString(), r.CostingMode, cost) >= 0)
            SetCell(sbcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, cost) : QStringLiteral("..."));
    }
}

// Sums the stock of the row's ware and gives it in the row's unit: 120 pieces at a rate of 12 show
// as 10. Position '00000' counts as no position, a wareNumber above 0 limits the sum to one lot,
// and a failed query gives 0.
double TfrmBillSellBuy::RowStockQuantity(int row, const QString& stockId, const QString& positionId, int wareNumber) const
{
    if (!RowHasWare(row))
        return 0;
    const BillRow& r = BillRows[size_t(row)];
    QString sql = QStringLiteral("Select isnull(sum(isnull(Quantity,0)),0) as Quantity from AAAAAEY where StockID=%1 and WareId=%2")
                      .arg(QuotedSql(stockId), QuotedSql(r.SelfID));
    if (!positionId.isEmpty() && positionId != QLatin1String("00000"))
        sql += QStringLiteral(" and PositionID=%1").arg(QuotedSql(positionId));
    if (wareNumber > 0)
        sql += QStringLiteral(" and WareOrder=%1").arg(wareNumber);
    TClientDataSet ds;
    double qty = 0;
    if (PrepareTradeSQL(ds, sql) >= 0 && !ds.IsEmpty()) {
        ds.First();
        qty = ds.Fields(0).AsFloat();
    }
    return qty / (r.UnitRate != 0 ? r.UnitRate : 1.0);
}

void TfrmBillSellBuy::PickPresetPrice()
{
    static const QList<int> types{112, 113, 115, 116, 121, 122, 137, 138, 150, 151,
                                  152, 155, 156, 223, 224, 225, 226, 227};
    const int row = MainGrid->Row();
    // The preset price can be chosen only in mode 'E', on the price cell of a row with a ware, for
    // the listed types and with right 413. Otherwise the call ends silently.
    if (OpenMode != QLatin1Char('E') || MainGrid->GetCurColIndex() != sbcol::Price || !RowHasWare(row)
        || !types.contains(BillType) || !CheckRight(413, 1, false))
        return;
    const BillRow& r = BillRows[size_t(row)];
    double price = ParseFloat(Cell(sbcol::Price, row));
    if (!SelectWarePrePrice(r.SelfID, StockID, r.UnitID, r.UnitNo, price))
        return;
    BillChanged = true;
    SetCell(sbcol::Price, row, RoundByKindText(dkPrice, price));
    CurRow = row;
    RecalcBillRow(MainGrid, BillRows, sbcol::Price, false);
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillSellBuy::PickRowUnit()
{
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    if (!SysOption(29)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统配置中没有启动双单位功能！"), QStringLiteral("myok"),
                        answer, QStringLiteral("stop"));
        return;
    }
    BillRow& r = BillRows[size_t(row)];
    int unitNo = r.UnitNo;
    QString unitId = r.UnitID, unitName = Cell(sbcol::Unit, row), barcode;
    // A price of 24 for a unit of 12 pieces is handed to the picker as 2. The old rate must be
    // used here, before the row takes the new unit.
    double rate = r.UnitRate;
    // The picker computes a unit's price from the price of one base unit.
    double price = ParseFloat(Cell(sbcol::Price, row)) / (r.UnitRate != 0 ? r.UnitRate : 1.0);
    double retail = ParseFloat(Cell(sbcol::Retail, row)), cost = extra(row).ReferencePurchasePrice;
    // The picker works on local copies, so cancelling leaves the row and its cells untouched.
    if (!SelectWareUnit(BillType, r.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    r.UnitNo = unitNo;
    r.UnitRate = rate != 0 ? rate : 1.0;
    r.UnitID = unitId;
    SetCell(sbcol::Unit, row, unitName);
    SetCell(sbcol::Barcode, row, barcode);
    r.BarCode = barcode.left(30);
    SetCell(sbcol::Price, row, RoundByKindText(dkPrice, price));
    SetCell(sbcol::Retail, row, RoundByKindText(dkPrice, retail));
    if (CheckRight(529, 1, false))
        SetCell(sbcol::CostPrice, row, RoundByKindText(dkPrice, cost));
    // The reference price is kept even when the user may not see the cost, because CollectRows
    // uses it to price the row.
    extra(row).ReferencePurchasePrice = cost;
    BillChanged = true;
    CurRow = row;
    CellText = QString();
    RecalcBillRow(MainGrid, BillRows, sbcol::Price, false);
    // Column 57 gets the quantity in base units: 3 of a unit with rate 12 give 36. The quantity is
    // read after the recalculation, which may have changed it.
    const double qty = ParseFloat(Cell(sbcol::Qty, row));
    SetCell(57, row, RoundByKindText(dkQuantity, r.UnitRate != 0 ? qty * r.UnitRate : qty));
    // RowStockQuantity divides by the row's rate, so the stock columns have to be renewed once the
    // unit has changed.
    const double stock = RowStockQuantity(row, r.StockID.isEmpty() ? StockID : r.StockID, r.PositionID, r.WareNumber);
    SetCell(sbcol::StockQty, row, RoundByKindText(dkQuantity, stock));
    SetCell(sbcol::VirtualQty, row, RoundByKindText(dkQuantity, stock));
    SumBillTotals(MainGrid, BillRows);
    CellText = unitName;
}

void TfrmBillSellBuy::buildEntryControls()
{
    mnOrderNo = new QAction(QStringLiteral("商品序列号"), this);
    mnOrderNo->setObjectName(QStringLiteral("mnOrderNo"));
    mnOrderNo->setShortcut(QKeySequence(Qt::Key_F5));
    // With this context the shortcut works only while a widget that owns the action has the focus.
    // This is why both actions are also added to MainGrid below; the popup menu alone would not be
    // enough.
    mnOrderNo->setShortcutContext(Qt::WidgetShortcut);
    connect(mnOrderNo, &QAction::triggered, this, [this] { mnOrderNoClick(); });
    nMenuWarePicture = new QAction(QStringLiteral("显示商品图片"), this);
    nMenuWarePicture->setObjectName(QStringLiteral("nMenuWarePicture"));
    nMenuWarePicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    nMenuWarePicture->setShortcutContext(Qt::WidgetShortcut);
    connect(nMenuWarePicture, &QAction::triggered, this, [this] { nMenuWarePictureClick(); });
    if (GridPopupMenu) {
        GridPopupMenu->addAction(mnOrderNo);
        GridPopupMenu->addAction(nMenuWarePicture);
        connect(GridPopupMenu, &QMenu::aboutToShow, this, [this] { GridPopupMenuPopup(); });
    }
    if (MainGrid) {
        MainGrid->addAction(mnOrderNo);
        MainGrid->addAction(nMenuWarePicture);
    }
}

void TfrmBillSellBuy::nMenuWarePictureClick()
{
    const int row = MainGrid->Row();
    if (RowHasWare(row))
        ShowBasicInfoPicture(this, QLatin1Char('P'), BillRows[size_t(row)].SelfID);
}

void TfrmBillSellBuy::GridPopupMenuPopup()
{
    // Serial mode 4 hides the entry. The state is renewed each time the menu opens, as it depends
    // on the current row.
    mnOrderNo->setVisible(ycb::GetSerialNoMode(BillType) != 4);
    mnOrderNo->setEnabled(RowHasWare(MainGrid->Row()));
}

void TfrmBillSellBuy::mnOrderNoClick()
{
    const int row = MainGrid->Row();
    // The menu sets the action's enabled state only when it opens, and this method is also called
    // by double click and Enter, so the row is checked again here.
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const int t = BillType;
    const bool editable = OpenMode == QLatin1Char('E');
    const QString stock = (t == 137 || t == 223) ? StockID2 : r.StockID;
    // Types 151 and 155 share their kind with the types that follow them, yet read StockWare. Only
    // 152 to 154 and 156 to 158 read StockEntrust.
    const int kind = (t >= 151 && t <= 154) ? 1 : (t >= 155 && t <= 158) ? 5 : 0;
    const QString table = ((t >= 152 && t <= 154) || (t >= 156 && t <= 158)) ? QStringLiteral("StockEntrust")
                                                                               : QStringLiteral("StockWare");
    const int serialMode = ycb::GetSerialNoMode(t);
    QString text = r.SerialText;
    double count = 0;
    if (!InputBillSerialNo(table, t, BillID, text, count, r.SelfID, stock, ClientID, r.WareNumber, kind,
                           serialMode == 2 || serialMode == 3, editable ? 0 : 3))
        return;
    // Outside mode 'E' the dialog was opened just to show the numbers, and nothing is taken back
    // from it.
    if (!editable)
        return;
    // The row keeps the full serial text while the cell gets a formatted version, so the numbers
    // must be read from r.SerialText.
    r.SerialText = text;
    SetCell(sbcol::Serial, row, ycb::entry::FormatSerialNoText(text));
    BillChanged = true;
    // For strict serial wares the quantity is the number of serials, so it is replaced and the row
    // recalculated. For other wares the quantity typed by the user stays.
    if (r.StrictSerial == 1 && serialMode != 4) {
        SetCell(sbcol::Qty, row, RoundByKindText(dkQuantity, count));
        CurRow = row;
        CellText = QString();
        RecalcBillRow(MainGrid, BillRows, sbcol::Qty, false);
        SumBillTotals(MainGrid, BillRows);
    }
    CellText = Cell(MainGrid->GetCurColIndex(), row);
}

void TfrmBillSellBuy::ReadStockColumns()
{
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        // Each row costs one query. The sum covers the ware's whole stock whatever its position or
        // lot, unlike RowStockQuantity, and is shown in the row's unit. A failed query shows 0.
        const BillRow& r = BillRows[size_t(row)];
        TClientDataSet ds;
        const QString sql = QStringLiteral("Select isnull(sum(isnull(Quantity,0)),0) as Quantity from AAAAAEY where "
                                           "StockID=%1 and WareId=%2")
                                .arg(QuotedSql(r.StockID.isEmpty() ? StockID : r.StockID), QuotedSql(r.SelfID));
        double qty = 0;
        if (PrepareTradeSQL(ds, sql) >= 0 && !ds.IsEmpty()) {
            ds.First();
            qty = ds.Fields(0).AsFloat();
        }
        const double rate = r.UnitRate != 0 ? r.UnitRate : 1.0;
        SetCell(sbcol::StockQty, row, RoundByKindText(dkQuantity, qty / rate));
        SetCell(sbcol::VirtualQty, row, RoundByKindText(dkQuantity, qty / rate));
    }
}

void TfrmBillSellBuy::NextEntryCell()
{
    const int cur = MainGrid->Col();
    const int out = MainGrid->GetColByColIndex(sbcol::PosOut);
    const int row = MainGrid->Row();
    // A row that still lacks its position sends the cursor to the position columns first, provided
    // the outgoing one is shown and can be edited.
    if (out >= 0 && ColumnShown(sbcol::PosOut) && RowHasWare(row) && BillRows[size_t(row)].PositionID.isEmpty()
        && !MainGrid->GridCol(out)->ReadOnly()) {
        const int in = MainGrid->GetColByColIndex(sbcol::PosIn);
        // The two columns are ordered by their place on screen, not by index. With PosIn at 3 and
        // PosOut at 5, the cursor goes from 1 to 3, then to 5, stays put at 4, and from 5 on
        // continues towards the quantity. Without PosIn both ends are PosOut.
        const int left = std::min(out, in >= 0 ? in : out), right = std::max(out, in >= 0 ? in : out);
        if (cur < left) {
            MainGrid->SetCol(left);
            return;
        }
        if (cur == left && right != left) {
            MainGrid->SetCol(right);
            return;
        }
        if (cur < right)
            return;
    }
    if (ColorSizeNextCell(*this, cur)) return;
    const int qty = MainGrid->GetColByColIndex(sbcol::Qty);
    // The cursor moves only forward: from a cell at or beyond the quantity column it stays where
    // it is.
    if (qty >= 0 && ColumnShown(sbcol::Qty) && qty > cur)
        MainGrid->SetCol(qty);
}

void TfrmBillSellBuy::MainGridDblClick()
{
    if (MainGrid->Options().has(goRowSelect))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    const ColorSizeNextStep next = [this](int c) { colorSizePicked(c); };
    // Quantity and serial cells are handled before the read-only test below, so the serial dialog
    // can also be opened on a bill that is only viewed.
    if (col == sbcol::Qty) {
        if (ColorSizeCellPick(*this, col, row, next)) return;
        if (RowCountsBySerial(row)) {
            mnOrderNoClick(); // serial numbers are entered in their own dialog
            return;
        }
    }
    if (col == sbcol::Serial) {
        mnOrderNoClick();
        CellText = Cell(col, row);
        return;
    }
    if (MainGrid->ReadOnly() || OpenMode == QLatin1Char('I'))
        return;
    if (ColorSizeCellPick(*this, col, row, next))
        return;
    const int pos = MainGrid->GetColByColIndex(col);
    // Block, AuxQty and Price pass even when their column is read-only, because that bars typing
    // but not the double click.
    if (pos >= 0 && MainGrid->GridCol(pos)->ReadOnly() && col != sbcol::Block && col != sbcol::AuxQty && col != sbcol::Price)
        return;
    if (col == sbcol::Price) {
        PickPresetPrice();
    } else if (col == sbcol::Unit && SysOption(29)) {
        PickRowUnit();
    } else if (col == sbcol::Block || (col == sbcol::ProduceDate && RowHasWare(row))) {
        // CurRow is set before the pick because PickRowBatch may recalculate, and that works on
        // CurRow.
        CurRow = row;
        PickRowBatch(row);
        CellText = Cell(col, row);
    } else if (col == sbcol::Code || col == sbcol::Name) {
        PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('0'), 0);
    } else if (col == sbcol::Stock && row > 0) {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('K'), QChar(48), QString(), QString(), StockID, BillType,
                        quint16(PickerOptions | 0x0007), picks)
            && !picks.isEmpty()) {
            SetCell(sbcol::Stock, row, picks.first().LongName);
            BillRows[size_t(row)].StockID = picks.first().SelfID;
            CellText = picks.first().LongName;
            NextEntryCell();
        }
    } else if (col == sbcol::Unit && !SysOption(29)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统配置中没有启动双单位功能！"), QStringLiteral("myok"),
                        answer, QStringLiteral("stop"));
    }
}

void TfrmBillSellBuy::MainGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The key is set to 0 on the paths that deal with it here. Keys not handled, such as Enter on
    // a plain quantity, pass on unchanged.
    if (GridRefusesEntry())
        return;
    if (key == Qt::Key_Insert && (shift & Qt::ControlModifier)) {
        PickWaresIntoRows(QLatin1Char('A'), QLatin1Char('0'), 0);
        key = 0;
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    // The typed text is in the editor until the cell is left.
    if (MainGrid->EditorMode())
        MainGrid->UpdateText();
    const bool empty = Cell(col, row).trimmed().isEmpty();
    const ColorSizeNextStep next = [this](int c) { colorSizePicked(c); };
    if (ColorSizeCellEnter(*this, col, row, empty, next, next)) { key = 0; return; }
    // An empty cell opens the full list, while typed text is searched for: kind '1' goes with the
    // code column and kind '2' with the name column.
    if (col == sbcol::Code) {
        if (empty)
            PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('0'), 0);
        else
            PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('1'), 1);
        key = 0;
    } else if (col == sbcol::Name) {
        if (empty)
            PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('0'), 0);
        else
            PickWaresIntoRows(QLatin1Char('S'), QLatin1Char('2'), 2);
        key = 0;
    } else if (col == sbcol::Qty) {
        if (RowCountsBySerial(row)) {
            mnOrderNoClick();
            NextEntryCell();
            key = 0;
        }
    } else if (col == sbcol::Stock) {
        ycb::TBaseArray picks;
        // QChar(50) is the digit '2', the same search kind as for the name column. A choice is
        // kept only on a row with a ware, since the stock is stored in that row's BillRow.
        if (SelectBasic(QLatin1Char('K'), QChar(50), Cell(col, row), QString(), QString(), BillType,
                        quint16(PickerOptions | 0x0005), picks)
            && !picks.isEmpty() && RowHasWare(row)) {
            SetCell(sbcol::Stock, row, picks.first().LongName);
            BillRows[size_t(row)].StockID = picks.first().SelfID;
            CellText = picks.first().LongName;
            NextEntryCell();
        }
        key = 0;
    }
}

void TfrmBillSellBuy::MainGridSelectCell(int col, int row, bool& canSelect)
{
    Q_UNUSED(canSelect);
    if (MainGrid->ReadOnly() || MainGrid->Options().has(goRowSelect))
        return;
    // The old cell is finished first, while CurCol and CurRow still point at it; EnterCell at the
    // end moves on to the new one.
    if (LeaveEnteredCell(true, true) && CurCol == sbcol::ProduceDate)
        ClearBadDateCell(CurCol, CurRow);
    const int qtyPos = MainGrid->GetColByColIndex(sbcol::Qty);
    // The lock applies to the whole quantity column, so it is decided anew for the row being
    // entered. Rows counted by serial number get their quantity from the dialog and not from
    // typing.
    if (qtyPos >= 0)
        MainGrid->GridCol(qtyPos)->EditReadOnly = RowCountsBySerial(row);
    ColorSizeEnterCell(*this, row);
    EnterCell(col, row);
}

void TfrmBillSellBuy::MainGridExit()
{
    if (MainGrid->ReadOnly())
        return;
    // When the focus leaves the grid, no other cell need be selected, so the last entered cell is
    // finished here.
    LeaveEnteredCell(true, true);
    UpdateServiceCount();
}
