// The till's arithmetic: weighed barcodes, the rounding discount, one row's amounts, the price a
// buyer's price mode gives, the totals and the change.
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"
#include "retail/till/TillCalc.h"

#include <gtest/gtest.h>

using namespace ycb::retail;

namespace {

// Builds a layout with prefix 2, so a text is cut into prefix, code, weight, amount and check
// characters by the widths given. With widths 5, 0, 5 and 1 the text 201234003507 falls into 2,
// 01234, 00350 and 7.
ScaleBarcodeLayout tillLayout(int type, int code, int weight, int amount, int check, int decimals)
{
    ScaleBarcodeLayout l;
    l.prefix = QStringLiteral("2");
    l.barType = type;
    l.codeWidth = code;
    l.weightWidth = weight;
    l.amountWidth = amount;
    l.checkChars = check;
    l.totalDecimals = decimals;
    return l;
}

} // namespace

// In the amount type the field 00350 with two decimals is 3.50: at a price of 7 that makes a
// quantity of 0.5, and without a price it becomes the price of one piece. The weight type reads
// 01250 as 1.25 with three decimals and as 12.5 with two, and ignores the amount field.
TEST(TillWeighedBarcode, CaseTable)
{
    struct Case {
        const char* what;
        ScaleBarcodeLayout layout;
        const char* text;
        double retailPrice;
        bool ok;
        const char* code;
        double quantity, price;
        bool priceFromAmount;
    };
    const Case cases[] = {
        {"amount type, priced goods: quantity is amount over price", tillLayout(0, 5, 0, 5, 1, 2), "201234003507", 7, true, "01234", 0.5, 7, false},
        {"amount type, goods without price: the amount is the price", tillLayout(0, 5, 0, 5, 1, 2), "201234003507", 0, true, "01234", 1, 3.5, true},
        {"weight type reads the weight field", tillLayout(1, 5, 5, 5, 1, 3), "20123401250000009", 8, true, "01234", 1.25, 8, false},
        {"weight type, two decimals", tillLayout(1, 5, 5, 5, 1, 2), "20123401250000009", 8, true, "01234", 12.5, 8, false},
        {"divisor 1 for decimals 0", tillLayout(0, 5, 0, 5, 0, 0), "20123400035", 5, true, "01234", 7, 5, false},
        {"divisor 10000 for decimals 4", tillLayout(0, 5, 0, 5, 0, 4), "20123450000", 5, true, "01234", 1, 5, false},
        {"an unknown decimals value divides by 100", tillLayout(0, 5, 0, 5, 0, 7), "20123400500", 5, true, "01234", 1, 5, false},
        {"one character short", tillLayout(0, 5, 0, 5, 1, 2), "20123400350", 7, false, "01234", 0, 0, false},
        {"one character too many", tillLayout(0, 5, 0, 5, 1, 2), "2012340035071", 7, false, "01234", 0, 0, false},
        {"another prefix", tillLayout(0, 5, 0, 5, 1, 2), "301234003507", 7, false, "01234", 0, 0, false},
        {"a type that reads neither field", tillLayout(5, 5, 0, 5, 1, 2), "201234003507", 7, false, "01234", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WeighedLine w = WeighedBarcodeLine(c.layout, QString::fromLatin1(c.text), c.retailPrice);
        EXPECT_EQ(w.ok, c.ok);
        // The code is compared for refused texts too, and there it is 01234 as well, even with a
        // wrong length or prefix. A filled code is therefore no sign that the barcode was
        // accepted; that is what ok tells.
        QString code, number;
        ParseScaleBarcode(c.layout, QString::fromLatin1(c.text), code, number);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        if (!c.ok)
            continue;
        EXPECT_NEAR(w.quantity, c.quantity, 1e-9);
        EXPECT_NEAR(w.price, c.price, 1e-9);
        EXPECT_EQ(w.priceFromAmount, c.priceFromAmount);
    }
}

TEST(TillWeighedBarcode, NoPrefixMeansNoWeighedBarcodes)
{
    // The layout stays as constructed, without a prefix. The same text that the table above
    // accepts must then be refused, or ordinary codes beginning with 2 would be cut up as weighed
    // goods.
    ScaleBarcodeLayout l;
    QString code, number;
    EXPECT_FALSE(ParseScaleBarcode(l, QStringLiteral("201234003507"), code, number));
    EXPECT_FALSE(WeighedBarcodeLine(l, QStringLiteral("201234003507"), 7).ok);
}

// Mode 0 cuts and mode 1 rounds; keep 0 works to tens, 1 to whole units and 2 to one decimal. The
// result is what is taken off the total, so rounding up gives a negative one: 12.56 becomes 13 and
// yields -0.44.
TEST(TillRasure, CutOffAndRoundByKeptDigits)
{
    struct Case {
        int mode, keep;
        double total, rasure;
        bool ok;
    };
    const Case cases[] = {
        {1, 1, 12.36, 0.36, true},   {1, 1, 12.56, -0.44, true}, {0, 0, 128.50, 8.50, true},
        {0, 2, 12.36, 0.06, true},   {0, 1, 12.36, 0.36, true},  {1, 2, 12.36, -0.04, true},
        {1, 0, 128.50, -1.50, true}, {1, 0, 124.99, 4.99, true}, {0, 2, 12.30, 0, true},
        {0, 1, -12.36, -0.36, true}, {0, 0, -128.5, -8.5, true}, // a return: towards zero
        {2, 1, 12.36, 0, false},     {0, 3, 12.36, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " keep " << c.keep << " total " << c.total);
        // Starting at 99 proves that a refused mode or digit count sets the result to 0 instead of
        // leaving it untouched.
        double r = 99;
        EXPECT_EQ(RasureDiscount(c.mode, c.keep, c.total, r), c.ok);
        EXPECT_NEAR(r, c.rasure, 1e-9);
    }
}

// The tax is worked out on the discounted amount: 2 × 10 at 0.5 is 10, 13 % of that is 1.3, and
// the taxed amount is 11.3. When the row goes by its discounted price, 4 × 7.5 gives 30 and the
// discount itself stays 1.
TEST(TillRow, AmountsDiscountsAndTax)
{
    struct Case {
        const char* what;
        TillRowInput in;
        bool cleared;
        double amount, discountedPrice, discountedAmount, tax, taxAmount, discount;
    };
    const Case cases[] = {
        {"plain", {2, 10, 1, 0, 0, false, true, true}, false, 20, 10, 20, 0, 20, 1},
        {"discount", {3, 10, 0.9, 0, 0, false, true, true}, false, 30, 9, 27, 0, 27, 0.9},
        {"tax on the discounted amount", {2, 10, 0.5, 13, 0, false, true, true}, false, 20, 5, 10, 1.3, 11.3, 0.5},
        {"by discounted price", {4, 10, 1, 0, 7.5, true, true, true}, false, 40, 7.5, 30, 0, 30, 1},
        {"a discount of 0 is no discount, not 99 % off", {1, 100, 0, 0, 0, false, true, true}, false, 100, 100, 100, 0, 100, 1},
        {"nor is one below 0", {2, 10, -0.5, 0, 0, false, true, true}, false, 20, 10, 20, 0, 20, 1},
        {"no discount column", {2, 10, 0.5, 0, 0, false, false, true}, false, 20, 10, 20, 0, 20, 1},
        {"negative price is taken as its size", {1, -10, 1, 0, 0, false, true, true}, false, 10, 10, 10, 0, 10, 1},
        {"quantity 0 clears the row", {0, 10, 1, 0, 0, false, true, true}, true, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TillRowValues v = RecalcTillRow(c.in);
        EXPECT_EQ(v.cleared, c.cleared);
        // A cleared row has no amounts to compare, so the values beside it in the table are
        // placeholders.
        if (c.cleared)
            continue;
        EXPECT_NEAR(v.amount, c.amount, 1e-9);
        EXPECT_NEAR(v.discountedPrice, c.discountedPrice, 1e-9);
        EXPECT_NEAR(v.discountedAmount, c.discountedAmount, 1e-9);
        EXPECT_NEAR(v.tax, c.tax, 1e-9);
        EXPECT_NEAR(v.taxAmount, c.taxAmount, 1e-9);
        EXPECT_NEAR(v.discount, c.discount, 1e-9);
    }
}

TEST(TillPrice, BuyerPriceModes)
{
    ycb::TBaseRecord w;
    w.PriceRetail = 10;
    w.PrepPrice1 = 9;
    w.PrepPrice6 = 4;
    struct Case {
        int mode;
        bool option2;
        double cell, expected;
    };
    const Case cases[] = {
        {2, false, 10, 9},  // mode 2 is PrepPrice1
        {7, false, 10, 4},  // mode 7 is PrepPrice6
        {3, false, 10, 0},  // a mode price of 0 still replaces the cell
        {0, false, 10, 10}, // mode 0 keeps a price it has
        {0, true, 0, 10},   // mode 0 fills an empty price from the retail price under option 2
        {1, true, 8, 10},   // mode 1 always takes the mode price
        {1, false, 8, 0},
        {-1, true, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " option2 " << c.option2);
        const double mode = BuyerModePrice(c.mode, w, c.option2, w.PriceRetail);
        // The two steps are tested together: BuyerModePrice picks the price of the mode, then
        // ApplyBuyerPriceMode decides whether it replaces the cell. Mode 1 without option 2 yields
        // 0 and still overwrites a cell of 8.
        EXPECT_DOUBLE_EQ(ApplyBuyerPriceMode(c.mode, c.cell, mode), c.expected);
    }
}

// Adding 0.1 a thousand times in plain doubles drifts away from 100 by more than EXPECT_DOUBLE_EQ
// allows, so the sums must be kept exact on the way.
TEST(TillTotals, SumsAndChangeAreExactOverManyRows)
{
    QList<TillTotalsRow> rows;
    for (int i = 0; i < 1000; ++i)
        rows << TillTotalsRow{1, 0.1, 0.09};
    const TillTotals t = SumTillRows(rows);
    EXPECT_DOUBLE_EQ(t.quantity, 1000);
    EXPECT_DOUBLE_EQ(t.amount, 100);
    EXPECT_DOUBLE_EQ(t.realAmount, 90);
    EXPECT_DOUBLE_EQ(RoundByKind(3, t.preferential()), 10);
    // 12.36 less a rounding of 0.36 leaves 12 due; of the 20 handed over 8 go back and 12 stay in
    // the till.
    const TillChange c = ComputeChange(12.36, 0.36, 20);
    EXPECT_DOUBLE_EQ(c.due, 12);
    EXPECT_DOUBLE_EQ(c.change, 8);
    EXPECT_DOUBLE_EQ(c.kept, 12);
}
