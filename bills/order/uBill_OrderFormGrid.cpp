// Grid entry of the order bill: the goods picker, a row filled and priced from a goods record,
// the serial numbers of a row, the stock warning, the cursor after a pick.
#include "bills/order/uBill_OrderForm.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillDefaultUnit.h"
#include "bills/framework/BillRowChecks.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModes.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QLocale>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>

#include <cmath>

using namespace ycb::bills;

// Reads the search text from the cell being edited, asks SelectBasic for goods, and fills rows
// through FillRowFromWare and PickRowBatch. A single pick goes into the current row, several picks
// spread over the free rows from there down. A cancelled or empty pick returns before anything in
// the bill changes.
void TfrmBillOrderForm::PickWares(QChar multi, QChar searchField, int searchColumn)
{
    int row = MainGrid->Row();
    if (row <= 0)
        row = 1;
    // Column 0 means no search: a double click passes 0 and gets the open list, while Enter in the
    // code or name column passes that column, so its typed text becomes the search.
    const QString search = searchColumn >= 1 ? Cell(searchColumn, row) : QString();
    // 2087 is 39 plus 2048, so the two picker modes differ in that single flag; PickerOptions adds
    // the bits this window was opened with.
    const quint16 flags = quint16((multi == QLatin1Char('A') ? 2087 : 39) | PickerOptions);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchField, search, QString(), StockID, BillType, flags, picks, GetBillStockKind(BillType),
                     ClientID)
        || picks.isEmpty())
        return;
    SelectedRecords = picks;
    const bool pharmacyScope = (AppInfo().IndustryCode == QLatin1String("YY") || AppInfo().IndustryCode == QLatin1String("YX"))
                               && SysOption(202);
    // A goods outside the firm's or the partner's drug business scope is refused.
    auto outOfScope = [&](const ycb::TBaseRecord& w) {
        if (!pharmacyScope)
            return false;
        // A result of 0 or more lets the goods through. -1 names the firm's own scope in the
        // message, and any other negative number is put down to the partner.
        const int scope = ycb::CheckDrugBusinessScope(ClientID, w.SelfID, BillType);
        if (scope >= 0)
            return false;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        scope == -1 ? QStringLiteral("所选择商品超出了本公司经营范围，请重新选择！")
                                    : QStringLiteral("所选择商品超出了供应商或客户的经营范围，请重新选择！"),
                        QStringLiteral("myok"), answer);
        return true;
    };
    if (picks.size() == 1) {
        const ycb::TBaseRecord& w = picks.first();
        // The stock warning, the duplicate question and the scope check come before the first
        // write, so a refusal at any of them leaves the row as it was. The duplicate question
        // belongs to this single pick; the loop for several picks does not ask it.
        if (SysOption(34) && CheckOrderStockAlarm(w.SelfID, w.LongName))
            return;
        if (AskGoToExistingWareRow(w.SelfID, row, ordcol::Qty))
            return;
        if (outOfScope(w))
            return;
        MainGrid->SetRow(row);
        FillRowFromWare(MainGrid, row, w);
        PickRowBatch(row);
    } else {
        // Rows already holding goods are passed; a refused goods leaves its row for the next.
        int k = 0;
        // Example: picks A, B, C from row 3, with row 4 occupied and B refused. A fills row 3, row
        // 4 is passed, B is refused at row 5, and C then fills row 5. The loop ends when the picks
        // or the grid rows run out.
        for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r) {
            if (RowHasWare(r))
                continue;
            // The pick index moves on before the checks. The --r below repeats the same row, so
            // without this step a refused goods would be tried on it forever.
            const ycb::TBaseRecord& w = picks[k++];
            if ((SysOption(34) && CheckOrderStockAlarm(w.SelfID, w.LongName)) || outOfScope(w)) {
                --r;
                continue;
            }
            MainGrid->SetRow(r);
            CurRow = r;
            FillRowFromWare(MainGrid, r, w);
            PickRowBatch(r);
        }
    }
    // Sizes or colours across: the line's colour (size) comes next.
    PickWareColorOrSize(*this, MainGrid->Row());
    // The rows were written from code and not typed, so the totals are summed here once, after the
    // last row is filled and its lot chosen.
    SumBillTotals(MainGrid, BillRows);
    MoveToNextCell();
}

// Works in two ways. A row that needs no lot gets at most a unit cost shown; a row that does opens
// the lot window and copies the chosen lot into both the BillRow and the visible cells. The two
// copies must stay in step, because later calls read the lot number from the BillRow. Cancelling
// the lot window leaves the row as it was filled.
void TfrmBillOrderForm::PickRowBatch(int row)
{
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const QString stock = r.StockID.isEmpty() ? StockID : r.StockID;
    const bool sees529 = CheckRight(529, 1, false);
    // Bill types of group 1 need a lot with costing mode 3, while type 300 needs one with modes 1
    // to 3. So a mode 1 row in a type 300 bill opens the lot window, but the same goods in a group
    // 1 bill just gets a cost.
    const bool lots = (IsBillTypeInGroup(BillType, 1) && r.CostingMode == 3)
                      || (BillType == 300 && r.CostingMode >= 1 && r.CostingMode <= 3);
    if (!lots) {
        double cost = 0;
        // The server is asked for a cost when the column exists and has a width; otherwise the
        // call would bring a number nobody sees. A negative result leaves the cell alone.
        const int pos = MainGrid->GetColByColIndex(ordcol::CostPrice);
        if (pos >= 0 && MainGrid->GetColWidths(pos) > 0
            && SrvCalcOutCost(r.SelfID, stock, r.PositionID, 1, r.WareNumber, QString(), r.CostingMode, cost) >= 0)
            SetCell(ordcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, cost) : QStringLiteral("..."));
        return;
    }
    TStockBlockRecord b;
    if (!SelectWareStockBlock(r.SelfID, stock, r.PositionID, QString(), r.CostingMode, QLatin1Char('S'), QLatin1Char('G'),
                              GetCompanyID(), b))
        return;
    r.WareNumber = b.WareOrder;
    r.ProduceDate = b.ProduceDate;
    r.OverdueDate = b.OverdueDate;
    r.GermNumber = b.GermNumber;
    r.InspectNO = b.InspectNO;
    r.BlockNumber = b.BlockNumber;
    // The record takes the real cost whatever the user's rights are. Right 529 decides just what
    // the cell shows, a price or "...", so code that needs the cost should read r.CostPrice and
    // not the cell.
    r.CostPrice = b.Price;
    SetCell(ordcol::ProduceDate, row, b.ProduceDate);
    SetCell(ordcol::Block, row, b.BlockNumber);
    SetCell(ordcol::CostPrice, row, sees529 ? RoundByKindText(dkPrice, b.Price) : QStringLiteral("..."));
    // With option 10 a row without a warehouse of its own takes over the lot's. A warehouse
    // already set on the row stays.
    if (SysOption(10) && r.StockID.isEmpty() && !b.StockID.isEmpty()) {
        r.StockID = b.StockID;
        SetCell(ordcol::Stock, row, ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), b.StockID));
    }
    SetCell(ordcol::ValidDate, row, b.OverdueDate);
    SetCell(ordcol::Germ, row, b.GermNumber);
    SetCell(ordcol::Inspect, row, b.InspectNO);
    const double figures[3] = {b.FigureLength, b.FigureWidth, b.FigureHeight};
    for (int k = 0; k < 3; ++k)
        SetCell(ordcol::FigureLength + k, row, RoundByKindText(dkQuantity, figures[k]));
    SetCell(ordcol::FigureColor, row, b.FigureColor);
    // Option 164 takes the lot's whole quantity into the row. RecalcBillRow works on CurRow and
    // CellText and not on a row argument, so both are set first; with another CurRow it would
    // calculate a different line.
    if (SysOption(164)) {
        SetCell(ordcol::Qty, row, RoundByKindText(dkQuantity, b.Quantity));
        CurRow = row;
        CellText = QString();
        RecalcBillRow(MainGrid, BillRows, ordcol::Price, false);
    }
    double inStock = 0, available = 0;
    // The warehouse is worked out again, since option 10 may just have given the row one; the
    // earlier value in stock would then point at the bill's warehouse. The row's unit rate goes
    // along with the request.
    ycb::bills::GetWareStockQuantities(r.SelfID, r.StockID.isEmpty() ? stock : r.StockID, r.PositionID, r.WareNumber, BillID, 0,
                                       r.UnitRate, inStock, available);
    SetCell(ordcol::StockQty, row, RoundByKindText(dkQuantity, inStock));
    SetCell(ordcol::VirtualQty, row, RoundByKindText(dkQuantity, available));
    BillChanged = true;
}

void TfrmBillOrderForm::PickRowPosition(int row, bool byEnter)
{
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    // Serial mode 2 keeps serials per position: only positions holding the goods are offered.
    const int stockFlag = ycb::GetSerialNoMode(BillType) == 2 && (byEnter || BillType != 300) ? 1 : 0;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('O'), byEnter ? QLatin1Char('2') : QLatin1Char('0'), byEnter ? Cell(ordcol::Pos, row) : QString(),
                     QString(), r.StockID.isEmpty() ? StockID : r.StockID, BillType, quint16(PickerOptions | 0x0005), picks,
                     stockFlag, r.SelfID, QString::number(r.WareNumber))
        || picks.isEmpty())
        return;
    SelectedRecords = picks;
    SetCell(ordcol::Pos, row, picks.first().LongName);
    r.PositionID = picks.first().SelfID;
    CellText = picks.first().LongName;
    BillChanged = true;
    MoveToNextCell();
}

// Copies a goods record into the row's cells and its BillRow, then settles quantity, unit, price,
// discount and tax in that order, and recalculates once at the end. The order matters: later steps
// overwrite earlier ones, and the unit step can change the prices the price step reads.
void TfrmBillOrderForm::FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware)
{
    TfrmBaseBillForm::FillRowFromWare(grid, row, ware);
    if (row <= 0 || size_t(row) >= BillRows.size())
        return;
    const int t = BillType;
    const QString serialWord = BillGridSettings::FromSession().serialWord;
    if (t == 300 && ware.StrictSerial == 1) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("新盘点单不能录入.带") + serialWord + QStringLiteral("的商品!"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    ycb::TBaseRecord w = ware; // the partner's unit may bring its own prices
    BillRow& r = BillRows[size_t(row)];
    const bool sale = IsOrderSaleSide(t);
    const bool buy = IsOrderBuySide(t);
    const bool sees529 = CheckRight(529, 1, false);
    BillChanged = true;
    FillRowWareCells(row, w, ycb::GetRetailPrice(w), sees529);
    FillRowStockAndPosition(grid, row, w, ordcol::Stock, ordcol::Pos, StockID, stock_edit->text(), true);
    if (sale) {
        if (w.SaleDiscount > 0.00001) {
            SetCell(ordcol::Discount, row, RoundByKindText(dkDiscount, w.SaleDiscount));
            r.Extra.DefaultDiscount = w.SaleDiscount;
        }
    } else if (w.BuyDiscount > 0.00001) {
        SetCell(ordcol::Discount, row, RoundByKindText(dkDiscount, w.BuyDiscount));
    }
    r.SelfID = w.SelfID;
    r.ParentID = w.ParentID;
    r.IndexID = w.IndexID;
    // The row keeps at most 30 characters of the barcode; pickRowUnit cuts to the same length, so
    // both ways of setting it agree.
    r.BarCode = w.Barcode.left(30);
    r.CostSumTo = 0;
    r.CostPrice = w.IntoPrice;
    if (t == 300)
        r.WareNumber = 0;
    // A filled row is no longer linked to the source or order line it came from.
    r.OrderBillType = r.OrderMasterID = r.OrderDetailID = 0;
    r.SourceBillType = r.SourceMasterID = r.SourceDetailID = 0;
    r.CostingMode = w.CostingMode;
    r.UnitNo = w.UnitRowNumber;
    r.UnitID = w.UnitID;
    SetCell(ordcol::Unit, row, w.UnitName);
    // A missing rate counts as 1, so the row's quantity stands one to one and does not fall to
    // nothing. pickRowUnit applies the same rule.
    r.UnitRate = w.UnitRate != 0 ? w.UnitRate : 1.0;
    r.StrictSerial = w.StrictSerial;
    r.SpecialPrice = w.SpecialPrice;
    r.IsServiceWare = w.IsServiceWare;
    const QString industry = AppInfo().IndustryCode;
    const int qtyPos = grid->GetColByColIndex(ordcol::Qty);
    // The lock sits on the grid column and not on this row, so it holds for other rows too until
    // MainGridSelectCell sets it anew on the next cell change.
    if (qtyPos >= 0 && industry != QLatin1String("FZ") && industry != QLatin1String("MY"))
        grid->GridCol(qtyPos)->EditReadOnly = r.StrictSerial == 1 && ycb::GetSerialNoMode(t) != 4;
    // Three rules write the quantity and the last that applies wins: option 51 or a service goods
    // gives 1, strict serials blank the cell because the serials are to give the count, and a
    // goods found with its serial number gives 1 again.
    if (SysOption(51) || r.IsServiceWare == 1) {
        SetCell(ordcol::Qty, row, QStringLiteral("1"));
        r.Quantity = 1;
    }
    if (r.StrictSerial == 1)
        SetCell(ordcol::Qty, row, QString());
    if (!w.SerialNo.isEmpty()) {
        r.SerialText = w.SerialNo + QStringLiteral("\r\r");
        SetCell(ordcol::Serial, row, ycb::entry::FormatSerialNoText(r.SerialText));
        SetCell(ordcol::Qty, row, QStringLiteral("1"));
        r.Quantity = 1;
    }
    r.StrictReferQty = w.StrictReferQty;
    SetCell(ordcol::Relation, row, RoundByKindText(dkConversionRate, w.ReferQtyRate));
    SetCell(ordcol::UnitRelations, row, GetWareUnitRelationText(r.SelfID));
    // Just the first line of a custom field that holds several goes into the cell; an empty field
    // gives an empty cell.
    SetCell(ordcol::Custom1, row, w.CustomField1.split(QLatin1Char('\n')).value(0));
    SetCell(ordcol::Custom2, row, w.CustomField2.split(QLatin1Char('\n')).value(0));

    QString unitName, unitBarcode;
    // This has to run before the automatic price, which reads w: the prices of the partner's unit
    // would otherwise come too late. The retail cell was filled earlier from the goods record and
    // is therefore written again.
    if (SysOption(52) && ReadDefaultTradeUnit(t, PersonID, StockID, ClientID, r, w, unitName, unitBarcode)) {
        SetCell(ordcol::Unit, row, unitName);
        SetCell(ordcol::Barcode, row, unitBarcode);
        if (r.UnitNo > 0) {
            SetCell(ordcol::Retail, row, RoundByKindText(dkPrice, w.PriceRetail));
            r.Extra.ReferencePurchasePrice = w.IntoPrice;
        }
    }

    // The automatic price, only while the price is still 0.
    if (ParseFloat(Cell(ordcol::Price, row)) == 0 && ((SysOption(2) && sale) || (SysOption(1) && buy))) {
        double price = 0;
        if (sale) {
            switch (ClientPriceMode) {
            case 1: price = w.PriceRetail; break;
            case 3: price = w.PrepPrice2; break;
            case 4: price = w.PrepPrice3; break;
            case 5: price = w.PrepPrice4; break;
            case 6: price = w.PrepPrice5; break;
            case 7: price = w.PrepPrice6; break;
            default: price = ycb::GetSalePrice(w); break;
            }
        } else if (sees529) {
            price = ClientPriceMode == 8 ? w.IntoPrice3 : w.IntoPrice;
            if (price == 0 && w.StandardPrice != 0)
                price = w.StandardPrice;
        }
        // Type 107 in these two profiles takes the retail price over whatever was chosen above.
        // pickRowUnit makes the same exception, so a change here belongs there too.
        if ((industry == QLatin1String("YY") || industry == QLatin1String("YX")) && t == 107)
            price = w.PriceRetail;
        if (std::fabs(price) > 0.00001)
            SetCell(ordcol::Price, row, RoundByKindText(dkPrice, price));
    }
    // Runs after the automatic price and does not look at it, so a tracked price replaces it.
    trackPrice(row, r);

    // The bill's default discount beats the goods' own and the tracked one; 0 and 1 count as not
    // set. With 0.9 from the goods and 0.85 in the header the row gets 0.85; with the header empty
    // it keeps 0.9; with neither it gets 1, because a factor of 0 would wipe out the amount.
    const double defDiscount = ParseFloat(edt_DefDiscount->text());
    if (defDiscount != 0 && defDiscount != 1)
        SetCell(ordcol::Discount, row, edt_DefDiscount->text());
    if (ParseFloat(Cell(ordcol::Discount, row)) == 0)
        SetCell(ordcol::Discount, row, QStringLiteral("1"));
    // None where the set hides tax: the lines it reads carry none.
    if (!TaxHidden()) {
        SetCell(ordcol::TaxRate, row, RoundByKindText(dkTaxRate, sale ? w.OutTaxRate : w.ComeTaxRate));
        // The header's rate fills a gap and does not override: with 13 in the header, goods at 0
        // get 13 and goods at 9 keep 9.
        if (ParseFloat(edt_DefTaxRate->text()) != 0 && ParseFloat(Cell(ordcol::TaxRate, row)) == 0)
            SetCell(ordcol::TaxRate, row, edt_DefTaxRate->text());
    }
    r.Discount = ParseFloat(Cell(ordcol::Discount, row));
    FillRowColorSize(*this, row);
    CurRow = row;
    CellText = QString();
    RecalcBillRow(grid, BillRows, ordcol::Price, false);
    // The recalculation leaves CellText empty or holding the price. It is set back to the cell
    // under the cursor, because CellText stands for the entered cell's text.
    CurCol = grid->GetCurColIndex();
    CellText = Cell(CurCol, row);
}

// FillRowFromWare and RecalcBillRow both ask this, so a row that was given no tax rate is also
// calculated without one.
bool TfrmBillOrderForm::TaxHidden() { return RowGrid().columnHidden(BillColumn(ordcol::TaxRate)); }

// Copies the row's cells into a BillRowCells, lets the framework function of the same name do the
// arithmetic on that copy, and writes the differences back. It works on CurRow, so callers must
// set CurRow, and CellText as well, beforehand. Rows without goods, and columns outside the
// arithmetic, change nothing.
void TfrmBillOrderForm::RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice)
{
    if (SuspendRecalc)
        return;
    col = ColorSizeEditedColumn(*this, col, CurRow);
    // Only the number columns and the unit take part in the row's arithmetic.
    const bool numeric = col == ordcol::Unit || (col >= ordcol::Qty && col <= ordcol::TaxAmount)
                         || (col >= ordcol::TicketQty && col <= ordcol::Retail) || (col >= 39 && col <= 42);
    const int row = CurRow;
    if (!numeric || !grid || row <= 0 || row >= grid->RowCount() || size_t(row) >= rows.size() || !RowHasWare(row))
        return;
    BillRowCells cells;
    for (int c = 1; c < kBillLogicalColumns; ++c) {
        // A column missing from this grid is marked absent, which keeps it apart from one that is
        // there but empty.
        if (grid->GetColByColIndex(c) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(c, row));
    }
    if (TaxHidden())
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
    const RecalcResult result = ycb::bills::RecalcBillRow(cells, rows[size_t(row)], col, CellText, s);
    if (result == RecalcResult::Unchanged)
        return;
    if (result == RecalcResult::NeedTaxRate) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf16(kNeedTaxRateText), QStringLiteral("myok"), answer);
    }
    // Cells whose text did not change are not written again.
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(it.key(), row) != it.value())
            grid->SetGridCell(it.key(), row, it.value());
    CellText = grid->GetGridCell(col, row);
}

// The partner's last price of the ware whenever price tracking is ticked (option 8 only ticks it
// as the bill opens), and with option 47 its last discount.
void TfrmBillOrderForm::trackPrice(int row, BillRow& r)
{
    // Without a partner there is no last price to look up. The method writes cells and does no
    // arithmetic; FillRowFromWare recalculates the row afterwards.
    if (!cbxPricePursue->isChecked() || ClientID.isEmpty())
        return;
    const bool sale = IsOrderSaleSide(BillType);
    double buy = 0, sell = 0, buyDisc = 0, sellDisc = 0;
    SrvTrackedPrice(r.SelfID, ClientID, r.UnitID, buy, sell, buyDisc, sellDisc);
    double p = sale ? sell : buy;
    // Without right 529 the last purchase price is dropped, so the price already in the row
    // stands. The discount below does not depend on this right.
    if (!sale && !CheckRight(529, 1, false))
        p = 0;
    if (std::fabs(p) > 0.00001)
        SetCell(ordcol::Price, row, RoundByKindText(dkPrice, p));
    if (SysOption(47)) {
        const double d = sale ? sellDisc : buyDisc;
        if (std::fabs(d) >= 0.00001 && MainGrid->GetColByColIndex(ordcol::Discount) >= 0)
            SetCell(ordcol::Discount, row, RoundByKindText(dkDiscount, d));
    }
}

// Compares the stock in the bill's warehouse with the upper limit when buying and the lower limit
// when selling. With an upper limit of 100, a stock of 120 warns on a purchase; with a lower limit
// of 10, a stock of 4 warns on a sale. Callers test option 34 themselves. If the limit or the
// stock cannot be read, there is no warning and entry goes on.
bool TfrmBillOrderForm::CheckOrderStockAlarm(const QString& wareId, const QString& wareName)
{
    if (StockID.isEmpty() || wareId.isEmpty())
        return false;
    const bool buy = BillType == 105 || BillType == 106 || BillType == 111 || BillType == 221;
    const bool sale = IsOrderSaleSide(BillType);
    if (!buy && !sale)
        return false;
    double limit = 0, stock = 0;
    try {
        TClientDataSet ds;
        const QString key = QStringLiteral(" where StockID = %1 and WareID = %2").arg(QuotedSql(StockID), QuotedSql(wareId));
        if (PrepareTradeSQL(ds, QStringLiteral("select WarningUp, WarningDown from AAAAAFE") + key) < 0 || !ds.Active() || ds.IsEmpty())
            return false;
        ds.First();
        limit = ds.FieldByName(buy ? QStringLiteral("WarningUp") : QStringLiteral("WarningDown")).AsFloat();
        TClientDataSet q;
        // The sum comes back as one row with 0 even when the warehouse holds none of the goods, so
        // a sale still warns in that case if a lower limit is set.
        if (PrepareTradeSQL(q, QStringLiteral("select ISNULL(SUM(Quantity), 0) as Quantity from AAAAAEY") + key) < 0 || !q.Active()
            || q.IsEmpty())
            return false;
        q.First();
        stock = q.FieldByName(QStringLiteral("Quantity")).AsFloat();
    } catch (const std::exception&) {
        return false;
    }
    // A limit of 0 means none was set. A stock exactly at the limit does not warn.
    if (limit == 0 || (buy && stock <= limit) || (sale && stock >= limit))
        return false;
    const QLocale c(QLocale::English);
    QString answer;
    ShowMessageForm(QStringLiteral("库存报警"),
                    QStringLiteral("商品：%1\r\n的库存余量超过报警限量。其中：\r\n库存限量：%2\r\n库存余量：%3\r\n\r\n是否忽略？")
                        .arg(wareName, c.toString(limit, 'f', 2), c.toString(stock, 'f', 2)),
                    QStringLiteral("myyesno"), answer, QStringLiteral("warning"));
    // "myok" is the answer that ignores the warning; any other answer, an empty one included,
    // declines.
    return answer != QLatin1String("myok");
}

void TfrmBillOrderForm::MoveToNextCell()
{
    if (ColorSizeNextCell(*this, MainGrid->Col()))
        return;
    const int pos = MainGrid->GetColByColIndex(ordcol::Qty);
    // The cursor moves forward only: it stays put if the quantity column is missing, has no width
    // or lies to the left.
    if (pos >= 0 && MainGrid->GetColWidths(pos) > 0 && pos > MainGrid->Col())
        MainGrid->SetColByColIndex(ordcol::Qty);
}

void TfrmBillOrderForm::mnOrderNoClick()
{
    const int row = MainGrid->Row();
    if (!RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    const bool edit = OpenMode == QLatin1Char('E');
    const int serialMode = ycb::GetSerialNoMode(BillType);
    // The window works on a copy of the serials. Outside mode 'E' it still opens, but the method
    // returns before ApplyRowSerials, so the row keeps its old text.
    QString text = r.SerialText;
    double count = 0;
    if (!InputBillSerialNo(QStringLiteral("StockWare"), BillType, BillID, text, count, r.SelfID,
                           r.StockID.isEmpty() ? StockID : r.StockID, ClientID, r.WareNumber, 0,
                           serialMode == 2 || serialMode == 3, edit ? 0 : 3))
        return;
    if (!edit)
        return;
    ApplyRowSerials(row, text, count, false);
}

void TfrmBillOrderForm::GridPopupMenuPopup()
{
    ShowRowSerialItem(mnOrderNo);
}

void TfrmBillOrderForm::MainGridDblClick()
{
    if (MainGrid->Options().has(goRowSelect))
        return;
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    if (col == ordcol::AuxQty) {
        nMoreUnitQtyInputClick();
        return;
    }
    if (col == ordcol::Qty && EnterColorSizeQuantity(*this, row) != ColorSizeQtyDialog::NotHere)
        return;
    // Serials come before the read-only test below, so they can still be looked at in a bill that
    // is closed for entry; mnOrderNoClick itself keeps changes out.
    if (col == ordcol::Serial || (col == ordcol::Qty && RowCountsBySerial(row))) {
        mnOrderNoClick();
        CellText = Cell(col, row);
        return;
    }
    if (MainGrid->ReadOnly() || OpenMode == QLatin1Char('I'))
        return;
    // A pick in the colour column moves on; one in the colour/size column stays.
    if (ColorSizeCellPick(*this, col, row, [this](int picked) {
            if (picked == 14)
                MoveToNextCell();
        }))
        return;
    const int pos = MainGrid->GetColByColIndex(col);
    // A read-only batch column still takes its pick.
    if (pos >= 0 && MainGrid->GridCol(pos)->ReadOnly() && col != ordcol::Block)
        return;
    switch (col) {
    case ordcol::Block:
        PickRowBatch(row);
        CellText = Cell(col, row);
        break;
    case ordcol::ProduceDate:
        PickRowBatch(row);
        break;
    case ordcol::Pos:
        PickRowPosition(row, false);
        break;
    case ordcol::Code:
    case ordcol::Name:
        PickWares(QLatin1Char('S'), QLatin1Char('0'), 0);
        break;
    case ordcol::Price: {
        if (!RowHasWare(row))
            return;
        const BillRow& r = BillRows[size_t(row)];
        double price = 0;
        if (SelectWarePrePrice(r.SelfID, StockID, r.UnitID, r.UnitNo, price)) {
            BillChanged = true;
            SetCell(ordcol::Price, row, RoundByKindText(dkPrice, price));
        }
        break;
    }
    case ordcol::Unit:
        pickRowUnit(row);
        break;
    case ordcol::Stock: {
        if (!RowHasWare(row))
            return;
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), StockID, BillType, quint16(PickerOptions | 0x0007),
                        picks)
            && !picks.isEmpty()) {
            SetCell(ordcol::Stock, row, picks.first().LongName);
            BillRows[size_t(row)].StockID = picks.first().SelfID;
            CellText = picks.first().LongName;
            MoveToNextCell();
        }
        break;
    }
    default:
        break;
    }
}

// 单位 (option 29): another unit of the row's goods, with its price.
void TfrmBillOrderForm::pickRowUnit(int row)
{
    if (!RowHasWare(row) || !SysOption(29))
        return;
    BillRow& r = BillRows[size_t(row)];
    // The unit window fills these locals, so cancelling it leaves the row's unit, rate and prices
    // untouched.
    int unitNo = r.UnitNo;
    QString unitId = r.UnitID, unitName = Cell(ordcol::Unit, row), barcode;
    double rate = r.UnitRate;
    double price = ParseFloat(Cell(ordcol::Price, row)), retail = ParseFloat(Cell(ordcol::Retail, row)), cost = 0;
    if (!SelectWareUnit(BillType, r.SelfID, ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    r.UnitNo = unitNo;
    r.UnitID = unitId;
    r.UnitRate = rate != 0 ? rate : 1.0;
    SetCell(ordcol::Unit, row, unitName);
    SetCell(ordcol::Barcode, row, barcode);
    r.BarCode = barcode.left(30);
    const QString industry = AppInfo().IndustryCode;
    const bool prescription = (industry == QLatin1String("YY") || industry == QLatin1String("YX")) && BillType == 107;
    SetCell(ordcol::Price, row, RoundByKindText(dkPrice, prescription ? retail : price));
    SetCell(ordcol::Retail, row, RoundByKindText(dkPrice, retail));
    CurRow = row;
    CellText = QString();
    RecalcBillRow(MainGrid, BillRows, ordcol::Price, false);
    // The recalculation ran for the price column and left that column's text in CellText, but the
    // cursor is in the unit column.
    CellText = Cell(ordcol::Unit, row);
    BillChanged = true;
}

// Setting key to 0 marks it as handled; a key left alone keeps its usual effect in the grid.
// tbMemoClick also sends a Return through here, so a goods row from a memo takes the same path as
// typed entry.
void TfrmBillOrderForm::MainGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (GridRefusesEntry())
        return;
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
    // The open editor's text is put into the grid first, since the tests and searches below read
    // the cell.
    if (MainGrid->EditorMode())
        MainGrid->UpdateText();
    if ((col == 14 || col == 15)
        && ColorSizeCellEnter(*this, col, row, Cell(col, row).trimmed().isEmpty(), [this](int picked) {
               if (picked == 14)
                   MoveToNextCell();
           }, {})) {
        key = 0;
        return;
    }
    // Enter on an empty cell acts as a double click and opens the full list. This must stand
    // before the position and goods searches, which would otherwise run with an empty text.
    if (Cell(col, row).trimmed().isEmpty()
        && (col == ordcol::Code || col == ordcol::Name || col == ordcol::Stock || col == ordcol::Pos)) {
        MainGridDblClick();
        key = 0;
        return;
    }
    if (col == ordcol::Pos) {
        PickRowPosition(row, true);
        key = 0;
        return;
    }
    if (col == ordcol::Code) {
        PickWares(QLatin1Char('S'), QLatin1Char('1'), ordcol::Code);
        key = 0;
    } else if (col == ordcol::Name) {
        PickWares(QLatin1Char('S'), QLatin1Char('2'), ordcol::Name);
        key = 0;
    } else if (col == ordcol::Qty && ColorSizeCellEnter(*this, col, row, false, [this](int) { MoveToNextCell(); }, {})) {
        key = 0;
    } else if (col == ordcol::Qty && RowCountsBySerial(row)) {
        mnOrderNoClick();
        MoveToNextCell();
        key = 0;
    }
}

// On entry CurCol and CurRow still name the cell being left, while col and row name the new one.
// The old cell is therefore finished first, and EnterCell comes last.
void TfrmBillOrderForm::MainGridSelectCell(int col, int row)
{
    if (MainGrid->ReadOnly() || MainGrid->Options().has(goRowSelect))
        return;
    // A bad production date is refused and cleared.
    if (LeaveEnteredCell(false, true) && CurCol == ordcol::ProduceDate)
        CheckGridDateCell(RowGrid(), CurRow, BillColumn(ordcol::ProduceDate));
    // Typing a quantity is allowed again once the cell is entered; merged colour/size rows take
    // theirs from the matrix only.
    const int qtyPos = MainGrid->GetColByColIndex(ordcol::Qty);
    if (qtyPos >= 0)
        MainGrid->GridCol(qtyPos)->EditReadOnly = ycb::bills::IsColorSizeProfile() && GridMode == 1;
    ColorSizeEnterCell(*this, row);
    EnterCell(col, row);
}

void TfrmBillOrderForm::MainGridExit()
{
    if (MainGrid->ReadOnly())
        return;
    // Leaving the grid selects no new cell, so MainGridSelectCell does not run; the text of the
    // last edited cell is taken over here.
    LeaveEnteredCell(false, true);
}
