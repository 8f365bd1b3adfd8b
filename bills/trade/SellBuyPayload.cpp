/*
 * Turns a trading bill into flat value lists: one for the bill head and one per line, where the
 * meaning of a value depends only on its position. Positions are counted from 1, as in the put and
 * set helpers. Line builders start from emptyLine, which gives each position an empty value of the
 * right type, then call putCommon for the shared values and overwrite what their kind of line
 * needs. Nothing is sent from here; the lists are returned to the caller.
 */
#include "bills/trade/SellBuyPayload.h"

#include "bills/framework/BillRow.h"
#include "core/util/NumberUtils.h"

#include <initializer_list>

namespace ycb::bills {

namespace {

// Text positions of the line record (1-based); the other positions carry numbers.
constexpr int kLineTexts[] = {4, 5, 6, 7, 8, 9, 10, 11, 19, 23, 24, 25, 26, 29, 30, 36, 41,
                              56, 57, 58, 59, 67, 69, 70};
// Number positions that travel as floats; the remaining ones are integers.
constexpr int kLineFloats[] = {12, 13, 14, 15, 16, 17, 18, 21, 22, 27, 28, 33, 34, 35, 42,
                               49, 50, 51, 52, 53, 54, 55, 60, 68};

// Plain search through a fixed position list; N is taken from the array, so a list can grow
// without other changes.
template <size_t N>
bool in(const int (&set)[N], int pos)
{
    for (int p : set)
        if (p == pos)
            return true;
    return false;
}

// A line record with every position at its empty value of the right type.
QVariantList emptyLine()
{
    // The type matters as well as the value: position 4 starts as an empty text, 12 as the float
    // 0.0 and 20 as the integer 0. A position in neither list becomes an integer, so a new text or
    // float position has to be entered in its list.
    QVariantList a(kLineValueCount);
    for (int pos = 1; pos <= kLineValueCount; ++pos) {
        if (in(kLineTexts, pos))
            a[pos - 1] = QString();
        else if (in(kLineFloats, pos))
            a[pos - 1] = 0.0;
        else
            a[pos - 1] = 0;
    }
    return a;
}

// Takes the 1-based position, which must lie between 1 and the length of the list.
void put(QVariantList& a, int pos, const QVariant& v) { a[pos - 1] = v; }

// When posting, every line gets state 3. In a draft, goods and payment lines get 1 while the other
// kinds still get 3.
int lineState(const LineContext& c, LineKind kind)
{
    if (c.post)
        return 3;
    return kind == lkGoods || kind == lkPayment ? 1 : 3;
}

// Values shared by all line kinds. The kind goes in at position 31 and also decides the state at
// 37, so both must come from the same argument.
void putCommon(QVariantList& a, const LineContext& c, LineKind kind)
{
    put(a, 1, c.userId);
    put(a, 2, c.companyId);
    put(a, 3, c.billId);
    put(a, 30, c.date);
    put(a, 31, int(kind));
    put(a, 32, 0);
    put(a, 37, lineState(c, kind));
    put(a, 38, c.billType);
    put(a, 59, c.projectId);
}

// Short form for rounding by the kind of number, such as quantity, price or amount.
double r(int kind, double v) { return RoundByKind(kind, v); }

} // namespace

// Posting changes only position 20 here: 3 for a post, 1 otherwise. The bill id at position 3
// depends on billState instead and is 0 unless that is 'B'. Position 36 is the taxed total plus
// the income total, so 113 and 10 give 123.
QVariantList BuildMasterValues(const SellBuyHeader& h, bool post)
{
    // The positions from 1 to 60 are all written below, so none keeps the invalid QVariant it
    // starts with; kMasterValueCount must be at least 60.
    QVariantList a(kMasterValueCount);
    auto set = [&](int pos, const QVariant& v) { a[pos - 1] = v; };
    set(1, h.userId);
    set(2, h.companyId);
    // A post names the draft it comes from: the draft's transfer marks go with it.
    set(3, h.billState == QLatin1Char('B') ? h.billId : 0);
    set(4, h.date);
    set(5, h.number);
    set(6, 0);
    set(7, h.billType);
    set(8, h.summary);
    set(9, h.memo);
    set(10, h.clientId);
    set(11, h.payeeId);
    set(12, h.personId);
    set(13, h.stockId);
    set(14, h.stockId2);
    set(15, h.ifcheck);
    set(16, QString());
    set(17, 0);
    set(18, QString());
    set(19, h.userId);
    set(20, post ? 3 : 1);
    set(21, QStringLiteral("F"));
    set(22, 0);
    set(23, 0);
    set(24, h.gatheringDate);
    set(25, 0);
    set(26, h.projectId);
    set(27, h.vipCardId);
    set(28, h.vipDiscFlag);
    set(29, h.vipSaveFlag);
    set(30, h.vipDisCount);
    set(31, h.vipCardOdd);
    set(32, h.invoiceType);
    set(33, h.invoiceNo);
    set(34, h.invoiceDate);
    set(35, h.invoiceSumTo);
    set(36, h.totalWithTax + h.incomeTotal);
    set(37, h.freightId);
    set(38, h.serveRate);
    set(39, h.serveTerm);
    set(40, h.serveCount);
    set(41, h.serveDone);
    set(42, 0);
    set(43, 0);
    set(44, h.isMobileBill);
    set(45, 0);
    set(46, 0);
    set(47, h.defDiscount);
    set(48, h.defTaxRate);
    set(49, h.memoOne);
    set(50, h.memoTwo);
    set(51, h.isConveyBill);
    set(52, h.shopId);
    set(53, h.billNumberPrefix);
    set(54, h.methodPay);
    set(55, h.netPayNumber);
    set(56, h.wxCouponNumber);
    set(57, h.wxCouponTotal);
    set(58, h.invoiceTypeIndex);
    set(59, h.gridMode);
    set(60, 0);
    return a;
}

QVariantList BuildGoodsLine(const LineContext& c, const BillRow& row, const GoodsLineCells& cells,
                            const QString& position)
{
    QVariantList a = emptyLine();
    putCommon(a, c, lkGoods);
    put(a, 4, c.stockGoodsAccount);
    put(a, 5, c.clientId);
    put(a, 6, c.personId);
    put(a, 7, row.StockID);
    put(a, 8, c.stockId2);
    put(a, 9, row.SelfID);
    // This storage position is handed in by the caller, while the second one comes from the row
    // itself.
    put(a, 10, position);
    put(a, 11, row.PositionID2);
    // Figures from the row are rounded by their kind here, with the exception of UnitRate; figures
    // from cells are passed on as they arrive.
    put(a, 12, r(dkQuantity, row.Quantity));
    put(a, 13, r(dkConversionRate, row.ReferUnitRate));
    put(a, 14, r(dkQuantity, row.ReferQuantity));
    put(a, 15, r(dkDiscount, row.Discount));
    put(a, 16, r(dkPrice, row.DiscountPrice));
    put(a, 17, r(dkAmount, row.CostSumTo));
    put(a, 18, r(dkPrice, row.CostPrice));
    put(a, 19, row.BlockNumber);
    put(a, 20, row.WareNumber);
    put(a, 21, r(dkPrice, row.Price));
    put(a, 22, r(dkAmount, row.SumTo));
    put(a, 23, row.ProduceDate);
    put(a, 24, row.OverdueDate);
    put(a, 25, row.GermNumber);
    put(a, 26, row.InspectNO);
    put(a, 27, r(dkPrice, row.TaxPrice));
    put(a, 28, r(dkAmount, row.TaxAtion));
    put(a, 29, cells.memo);
    put(a, 33, r(dkAmount, row.TaxSumTo));
    put(a, 34, r(dkTaxRate, row.Tax));
    put(a, 35, r(dkAmount, row.DiscountSumTo));
    // Serial number text beyond 10000 characters is cut off.
    put(a, 36, row.SerialText.left(10000));
    put(a, 39, row.CostingMode);
    put(a, 40, row.UnitNo);
    put(a, 41, row.UnitID);
    put(a, 42, row.UnitRate);
    put(a, 43, row.OrderBillType);
    put(a, 44, row.OrderMasterID);
    put(a, 45, row.OrderDetailID);
    put(a, 46, row.SourceBillType);
    put(a, 47, row.SourceMasterID);
    put(a, 48, row.SourceDetailID);
    put(a, 49, cells.invoiceSumTo);
    put(a, 50, cells.ticketQuantity);
    put(a, 51, cells.ticketPrice);
    put(a, 52, cells.ticketSumTo);
    put(a, 53, cells.figureLength);
    put(a, 54, cells.figureWidth);
    put(a, 55, cells.figureHeight);
    put(a, 56, cells.figureColor);
    put(a, 57, cells.figureCustom1);
    put(a, 58, cells.figureCustom2);
    put(a, 60, cells.retailPrice);
    put(a, 61, row.GiftFlag);
    put(a, 62, c.vipCardId);
    put(a, 63, cells.isCardFreeWare);
    put(a, 64, cells.promotionIndex);
    put(a, 65, cells.zeroCostConfirmed);
    put(a, 66, row.EligibleProve);
    put(a, 67, cells.wxCouponNumber);
    put(a, 68, cells.wxCouponTotal);
    put(a, 69, cells.samplingDate);
    put(a, 70, cells.issuingDate);
    return a;
}

QVariantList BuildMoneyLine(const LineContext& c, LineKind kind, const QString& account,
                            double amount, const QString& memo)
{
    QVariantList a = emptyLine();
    putCommon(a, c, kind);
    put(a, 4, account);
    // Money lines name the payee at position 5, where goods and settlement lines name the client.
    put(a, 5, c.payeeId);
    put(a, 6, c.personId);
    // A money line has no unit, so the unit rate position gets a neutral 1 instead of the 0.0 from
    // emptyLine.
    put(a, 42, 1.0);
    switch (kind) {
    case lkPayment:
        put(a, 7, c.stockId);
        put(a, 8, c.stockId2);
        put(a, 22, amount);
        // A payment of 200 in a draft puts 200 at position 22 but 0.0 at 35; once posted, both
        // hold 200.
        put(a, 35, c.post ? amount : 0.0);
        break;
    case lkPreferential:
        put(a, 7, c.stockId);
        // The second warehouse is given only in a draft; a post leaves it empty.
        put(a, 8, c.post ? QString() : c.stockId2);
        put(a, 22, amount);
        put(a, 35, amount);
        break;
    case lkCarriage:
        put(a, 7, c.stockId);
        // Position 8 keeps its empty text, so a carriage line has no second warehouse.
        put(a, 22, amount);
        put(a, 35, amount);
        break;
    case lkIncome:
        // The only money line that rounds its amount here and the only one that uses memo; callers
        // of the other kinds must pass an amount already rounded if that matters.
        put(a, 22, r(dkAmount, amount));
        put(a, 35, r(dkAmount, amount));
        put(a, 29, memo);
        break;
    default:
        put(a, 22, amount);
        put(a, 35, amount);
        break;
    }
    return a;
}

QVariantList BuildSettlementLine(const LineContext& c, double settledWithTax, double cost,
                                 int taxPercent)
{
    QVariantList a = emptyLine();
    putCommon(a, c, lkSettlement);
    put(a, 4, c.stockGoodsAccount);
    put(a, 5, c.clientId);
    put(a, 6, c.personId);
    put(a, 7, c.stockId);
    put(a, 8, c.stockId2);
    put(a, 42, 1.0);
    // A whole percentage becomes a fraction: 13 gives 0.13, and this fraction is what position 34
    // receives.
    const double rate = taxPercent / 100.0;
    // Takes the tax out of a total that includes it: 113 at 13 percent gives a net amount of 100.
    const double net = r(dkAmount, settledWithTax / (1 + rate));
    put(a, 17, cost);
    put(a, 33, settledWithTax);
    put(a, 34, rate);
    put(a, 35, net);
    // The tax is the difference and not a product of its own, so net and tax add up to the settled
    // total even when the net amount was rounded. In the example it is 113 - 100 = 13.
    put(a, 28, settledWithTax - net);
    return a;
}

} // namespace ycb::bills
