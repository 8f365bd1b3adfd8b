/*
 * Checks how an edit of one cell recalculates the rest of a bill line, and how line sums are
 * totalled. Cells are addressed by column number and hold text, so expectations are the exact
 * strings after rounding. Most tests build a line with cellsOf(), change one column through
 * edit(), and compare the cells with a table of wanted values. Rounding depends on decimals kept
 * as global state, which the fixture resets around every test.
 */
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowRecalc.h"
#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace ycb::bills;

namespace {

using Cells = std::initializer_list<std::pair<int, const char*>>;

// Columns that are not listed stay as a new BillRowCells has them, so a case names just the cells
// that matter to it.
BillRowCells cellsOf(Cells cells)
{
    BillRowCells c;
    for (const auto& [col, text] : cells)
        c.set(col, QString::fromUtf8(text));
    return c;
}

// Applies an edit of `col` to `text` the way the grid does: the cell changes, then the line is
// recalculated with the cell's earlier text.
RecalcResult edit(BillRowCells& c, BillRow& row, int col, const char* text,
                  const RecalcSettings& s = {})
{
    // The earlier text must be read before the cell is overwritten: recalculation uses it to tell
    // a real change from none, and to undo a refused edit.
    const QString previous = c.get(col);
    c.set(col, QString::fromUtf8(text));
    return RecalcBillRow(c, row, col, previous, s);
}

// Compares the listed columns and no others, so a case says nothing about the rest of the line.
void expectCells(const BillRowCells& c, Cells want)
{
    for (const auto& [col, text] : want)
        EXPECT_EQ(c.get(col), QString::fromUtf8(text)) << "column " << col;
}

// The number of decimals per kind outlives a test. Resetting before and after keeps a test that
// changes them from altering the rounding in the next one.
class BillRowRecalcTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKindDecimals(); } // quantities and prices 4, the rest 2
    void TearDown() override { ResetKindDecimals(); }
};

// The order of `want` is tied to the `cols` array in the test that reads it; a column added to one
// has to be added to the other at the same place.
struct QuantityCase {
    const char* what;
    const char* qty;
    const char* price;
    const char* discount;
    const char* taxRate;
    int rasureMode;
    // amount, discounted price, discounted amount, tax, tax-incl. price, tax-incl. amount,
    // invoice quantity, invoice price, invoice amount, invoice difference
    const char* want[10];
};

// In the first case 2 x 10 gives 20, the discount makes it 9 and 18, and 13% tax makes it 20.34,
// so the tax is 20.34 - 18 = 2.34. The tax-inclusive price comes from the rounded amount: in the
// odd case 13.98 x 1.06 = 14.82, and 14.82 / 7 = 2.1171, whereas 1.9975 x 1.06 would give 2.1174.
const QuantityCase kQuantityCases[] = {
    {"discount and tax", "2", "10", "0.9", "13", 0,
     {"20", "9", "18", "2.34", "10.17", "20.34", "2", "10.17", "20.34", "0"}},
    {"truncated amount", "3", "0.3333", "", "", 1,
     {"0.99", "0.3333", "1", "0", "0.3333", "1", "3", "0.3333", "1", "0"}},
    {"rounded amount", "3", "0.3333", "", "", 0,
     {"1", "0.3333", "1", "0", "0.3333", "1", "3", "0.3333", "1", "0"}},
    {"typed expression", "2*3", "1.5", "1", "0", 0,
     {"9", "1.5", "9", "0", "1.5", "9", "6", "1.5", "9", "0"}},
    {"odd discount and tax", "7", "2.35", "0.85", "6", 0,
     {"16.45", "1.9975", "13.98", "0.84", "2.1171", "14.82", "7", "2.1171", "14.82", "0"}},
    {"returned goods", "-2", "10", "1", "13", 0,
     {"-20", "10", "-20", "-2.6", "11.3", "-22.6", "-2", "11.3", "-22.6", "0"}},
    {"half rounds away from zero", "1", "0.125", "0", "", 0,
     {"0.13", "0.125", "0.13", "0", "0.13", "0.13", "1", "0.13", "0.13", "0"}},
    {"fractional tax percent", "1", "100", "", "5.5", 0,
     {"100", "100", "100", "5.5", "105.5", "105.5", "1", "105.5", "105.5", "0"}},
};

TEST_F(BillRowRecalcTest, QuantityEditRecomputesTheWholeChain)
{
    const int cols[10] = {21, 23, 24, 26, 27, 28, 31, 32, 33, 34};
    for (const QuantityCase& k : kQuantityCases) {
        SCOPED_TRACE(k.what);
        // Price, discount and tax rate are in place before the quantity is typed. An empty or zero
        // discount has to behave like 1.
        BillRowCells c = cellsOf({{20, k.price}, {22, k.discount}, {25, k.taxRate}});
        BillRow row;
        RecalcSettings s;
        // With 1 the amount is cut off, with 0 it is rounded: 3 x 0.3333 = 0.9999 becomes 0.99 or
        // 1. The discounted amount is 1 in both cases.
        s.rasureMode = k.rasureMode;
        EXPECT_EQ(edit(c, row, 17, k.qty, s), RecalcResult::Done);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(c.get(cols[i]), QString::fromUtf8(k.want[i])) << "column " << cols[i];
    }
}

// Cells is a view of an array it does not own. Aggregate initialization keeps that array alive as
// long as the case object; passing the lists through a constructor would leave them dangling.
struct EditCase {
    const char* what;
    Cells start;
    int col;
    const char* text;
    int billType;
    int costingMode;
    Cells want;
};

// A line of quantity 2 at 10 with tax 13%, as the quantity edit leaves it.
#define LINE13 {17, "2"}, {20, "10"}, {21, "20"}, {22, "1"}, {23, "10"}, {24, "20"}, {25, "13"}, \
               {26, "2.6"}, {27, "11.3"}, {28, "22.6"}, {31, "2"}, {32, "11.3"}, {33, "22.6"}
// The same line with a blank tax rate, so tax is 0 and the tax-inclusive columns equal the
// discounted ones.
#define LINE0 {17, "2"}, {20, "10"}, {21, "20"}, {22, "1"}, {23, "10"}, {24, "20"}, {25, ""}, \
              {26, "0"}, {27, "10"}, {28, "20"}

// Editing a result column works backwards to the price or the discount. Typing 10000 for 30000
// pieces gives a price of 0.3333, which multiplies back to just 9999: type 112 with costing mode 1
// takes 9999, the other cases keep 10000. A tax-inclusive price of 22.6 at 13% leads back to 20,
// and an invoice amount of 20 against 22.6 leaves a difference of -2.6.
const EditCase kEditCases[] = {
    {"amount gives the price", {{17, "3"}, {20, "2"}, {21, "6"}}, 21, "10", 115, 0,
     {{20, "3.3333"}, {21, "10"}, {22, "1"}, {24, "10"}, {27, "3.3333"}, {28, "10"}, {33, "10"}}},
    {"typed amount kept where the price cannot carry it", {{17, "30000"}, {21, "1"}}, 21, "10000",
     115, 0, {{20, "0.3333"}, {21, "10000"}, {24, "10000"}}},
    {"costed purchase amount follows its rounded price", {{17, "30000"}, {21, "1"}}, 21, "10000",
     112, 1, {{20, "0.3333"}, {21, "9999"}, {24, "9999"}}},
    {"costing mode 0 keeps the typed amount", {{17, "30000"}, {21, "1"}}, 21, "10000", 112, 0,
     {{21, "10000"}}},
    {"discount", {LINE13}, 22, "0.8", 115, 0,
     {{21, "20"}, {23, "8"}, {24, "16"}, {26, "2.08"}, {27, "9.04"}, {28, "18.08"}, {33, "18.08"}}},
    {"discount 0 means none", {LINE13}, 22, "0", 115, 0, {{22, "1"}, {24, "20"}, {28, "22.6"}}},
    {"discounted price", {LINE0}, 23, "9", 115, 0,
     {{20, "10"}, {21, "20"}, {22, "0.9"}, {24, "18"}, {27, "9"}, {28, "18"}}},
    {"discounted amount", {LINE0}, 24, "15", 115, 0,
     {{21, "20"}, {22, "0.75"}, {23, "7.5"}, {27, "7.5"}, {28, "15"}}},
    {"tax rate", {LINE0}, 25, "9", 115, 0, {{26, "1.8"}, {27, "10.9"}, {28, "21.8"}, {33, "21.8"}}},
    {"tax-inclusive price", {LINE13}, 27, "22.6", 115, 0,
     {{20, "20"}, {21, "40"}, {23, "20"}, {24, "40"}, {26, "5.2"}, {28, "45.2"}, {32, "22.6"}}},
    {"tax-inclusive amount", {LINE13}, 28, "11.3", 115, 0,
     {{20, "5"}, {21, "10"}, {24, "10"}, {26, "1.3"}, {27, "5.65"}, {33, "11.3"}}},
    {"invoice quantity", {LINE13}, 31, "3", 115, 0,
     {{21, "20"}, {28, "22.6"}, {31, "3"}, {33, "33.9"}, {34, "11.3"}}},
    {"invoice amount", {LINE13}, 33, "20", 115, 0, {{28, "22.6"}, {33, "20"}, {34, "-2.6"}}},
};

TEST_F(BillRowRecalcTest, EditedColumnDrivesTheRestOfTheLine)
{
    for (const EditCase& k : kEditCases) {
        SCOPED_TRACE(k.what);
        BillRowCells c = cellsOf(k.start);
        BillRow row;
        row.SelfID = QStringLiteral("W1");
        // Costing mode and bill type work together: at the same type 112, mode 0 keeps the typed
        // amount and mode 1 replaces it.
        row.CostingMode = k.costingMode;
        RecalcSettings s;
        s.billType = k.billType;
        EXPECT_EQ(edit(c, row, k.col, k.text, s), RecalcResult::Done);
        expectCells(c, k.want);
    }
}

TEST_F(BillRowRecalcTest, TaxInclusiveEditWithoutTaxRateIsRefused)
{
    for (int col : {27, 28}) {
        BillRowCells c = cellsOf({LINE0});
        // The copy is taken before edit() writes "50". Equal texts afterwards mean the refused
        // edit also put the edited cell itself back.
        const BillRowCells before = c;
        BillRow row;
        EXPECT_EQ(edit(c, row, col, "50", {}), RecalcResult::NeedTaxRate) << col;
        EXPECT_EQ(c.text, before.text) << col;
    }
}

TEST_F(BillRowRecalcTest, ZeroPriceMarksAGift)
{
    // A price of 0 marks the line in two places, the text in column 47 and the flag in the record,
    // and a later price must undo both. The amounts read "0" here, not blank, and 5 x 4 = 20
    // returns with the new price.
    BillRowCells c = cellsOf({{17, "5"}, {20, "3"}});
    BillRow row;
    ASSERT_EQ(edit(c, row, 20, "0"), RecalcResult::Done);
    EXPECT_EQ(c.get(47), QString::fromUtf16(kGiftText));
    EXPECT_EQ(row.GiftFlag, 1);
    expectCells(c, {{20, "0"}, {21, "0"}, {28, "0"}});
    ASSERT_EQ(edit(c, row, 20, "4"), RecalcResult::Done);
    EXPECT_EQ(c.get(47), QString());
    EXPECT_EQ(row.GiftFlag, 0);
    expectCells(c, {{21, "20"}});
}

TEST_F(BillRowRecalcTest, UnchangedCellRecomputesNothing)
{
    // 999 deliberately disagrees with 2 x 10, so any recalculation would overwrite it.
    BillRowCells c = cellsOf({{17, "2"}, {20, "10"}, {21, "999"}});
    BillRow row;
    EXPECT_EQ(RecalcBillRow(c, row, 17, QStringLiteral("2"), {}), RecalcResult::Unchanged);
    EXPECT_EQ(c.get(21), QStringLiteral("999"));
}

TEST_F(BillRowRecalcTest, NoAmountSurvivesAZeroQuantity)
{
    // Columns 35 and 37 are two more unit prices with their amounts in 36 and 38: 12 x 2 = 24 and
    // 7 x 2 = 14.
    BillRowCells c = cellsOf({{20, "10"}, {22, "0.9"}, {25, "13"}, {35, "12"}, {37, "7"}});
    BillRow row;
    ASSERT_EQ(edit(c, row, 17, "2"), RecalcResult::Done);
    expectCells(c, {{36, "24"}, {38, "14"}, {33, "20.34"}});
    ASSERT_EQ(edit(c, row, 17, "0"), RecalcResult::Done);
    // A typed quantity of 0 leaves the amounts blank and not "0", including the invoice
    // difference.
    for (int col : {21, 24, 26, 28, 33, 34, 36, 38})
        EXPECT_EQ(c.get(col), QString()) << "column " << col;
    EXPECT_EQ(c.get(20), QStringLiteral("10")); // the price stays for the next quantity
}

TEST_F(BillRowRecalcTest, AmountAgreesWithQuantityAndPrice)
{
    // None of these numbers has more than four decimals, so rounding them as quantity or price
    // changes nothing and q * p can serve as the exact expectation.
    const double qtys[] = {1, 3, 7, 12.5, 0.3333, 1000, -4};
    const double prices[] = {0.01, 0.3333, 2.35, 9.99, 1234.5678};
    const char* discounts[] = {"", "0.9", "0.33"};
    for (double q : qtys)
        for (double p : prices)
            for (const char* k : discounts) {
                // Runs each combination twice, once with the quantity typed last and once with the
                // price typed last; both orders must end in the same amounts.
                for (int col : {17, 20}) {
                    BillRowCells c = cellsOf({{22, k}, {25, "13"}, {35, "1.11"}, {37, "0.07"}});
                    c.set(col == 17 ? 20 : 17, RoundByKindText(col == 17 ? dkPrice : dkQuantity,
                                                               col == 17 ? p : q));
                    BillRow row;
                    const QString text = RoundByKindText(col == 17 ? dkQuantity : dkPrice,
                                                         col == 17 ? q : p);
                    edit(c, row, col, text.toUtf8().constData());
                    SCOPED_TRACE(testing::Message() << q << " x " << p << " discount " << k);
                    EXPECT_EQ(c.get(21), RoundByKindText(dkAmount, q * p));
                    // Uses the discounted price as it stands in its cell, not p times the
                    // discount, so the line agrees with the figures a reader can see.
                    EXPECT_EQ(c.get(24), RoundByKindText(dkAmount, c.num(23) * q));
                    // Tax is the difference of the two rounded amounts. Computing and rounding it
                    // separately could leave the three columns a cent apart.
                    EXPECT_EQ(c.get(26), RoundByKindText(dkAmount, c.num(28) - c.num(24)));
                    EXPECT_EQ(c.get(36), RoundByKindText(dkAmount, 1.11 * q));
                    EXPECT_EQ(c.get(38), RoundByKindText(dkAmount, 0.07 * q));
                }
            }
}

TEST_F(BillRowRecalcTest, GrossTareAndDeductionRateGiveTheQuantity)
{
    // 105 - 5 = 100, and 2% of that is a deduction of 2, leaving 98 at a price of 2. Typing the
    // deduction instead works the rate out: 4 of 100 is 4%.
    BillRowCells c = cellsOf({{39, "105"}, {40, "5"}, {20, "2"}});
    BillRow row;
    RecalcSettings s;
    s.option152 = true;
    s.figureMode = 2;
    ASSERT_EQ(edit(c, row, 41, "2", s), RecalcResult::Done);
    expectCells(c, {{42, "2"}, {17, "98"}, {21, "196"}});
    ASSERT_EQ(edit(c, row, 42, "4", s), RecalcResult::Done);
    expectCells(c, {{41, "4"}, {17, "96"}, {21, "192"}});
}

TEST_F(BillRowRecalcTest, ReferenceQuantityFollowsTheMode)
{
    struct { int mode; int col; const char* text; Cells want; } cases[] = {
        {1, 18, "3", {{17, "12"}}},          // quantity = reference quantity x relation
        {4, 18, "4", {{17, "1"}}},           // quantity = reference quantity / relation
        {0, 18, "3", {{19, "6"}}},           // reference quantity = quantity x relation
        {2, 19, "8", {{18, "4"}}},           // relation = reference quantity / quantity
        {1, 19, "5", {{17, "10"}}},
    };
    for (const auto& k : cases) {
        // Each case starts from quantity 2, relation 2 and reference quantity 4. In mode 1 a
        // relation of 3 gives 4 x 3 = 12, while in mode 4 a relation of 4 gives 4 / 4 = 1.
        BillRowCells c = cellsOf({{17, "2"}, {18, "2"}, {19, "4"}, {20, "1"}});
        BillRow row;
        RecalcSettings s;
        s.referQtyMode = k.mode;
        edit(c, row, k.col, k.text, s);
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " column " << k.col);
        expectCells(c, k.want);
    }
}

TEST_F(BillRowRecalcTest, HiddenPricesLiveInTheRecord)
{
    // The price cell is blank while the record holds 10. The sums have to come from the record, 3
    // x 10 = 30, and the blank cell must not be taken for a zero price that marks a gift.
    BillRowCells c = cellsOf({{20, ""}});
    BillRow row;
    row.Price = 10;
    RecalcSettings s;
    s.hidePrices = true;
    ASSERT_EQ(edit(c, row, 17, "3", s), RecalcResult::Done);
    EXPECT_DOUBLE_EQ(row.SumTo, 30);
    EXPECT_DOUBLE_EQ(row.TaxSumTo, 30);
    EXPECT_EQ(row.GiftFlag, 0);
}

struct AmountsCase {
    const char* what;
    Cells start;
    int col;
    Cells want;
};

// A discounted amount of 0 sets the discount back to 1, not to 0. Without a quantity the amounts
// are "0" and both derived prices fall back to the plain 10, leaving out discount and tax. A
// discounted amount of 15 against 2 x 10 gives 0.75, then 7.5 a piece, and 16.5 with 10% tax.
const AmountsCase kAmountsCases[] = {
    {"discount and tax", {{17, "2"}, {20, "10"}, {22, "0.9"}, {25, "13"}}, 17,
     {{21, "20"}, {23, "9"}, {24, "18"}, {27, "10.17"}, {28, "20.34"}, {26, "2.34"}}},
    {"discounted amount to 0", {{17, "2"}, {20, "10"}, {21, "20"}, {22, "0.9"}, {24, "0"}}, 24,
     {{22, "1"}, {23, "0"}, {24, "0"}, {28, "0"}}},
    {"discounted amount", {{17, "2"}, {20, "10"}, {24, "15"}, {25, "10"}}, 24,
     {{22, "0.75"}, {23, "7.5"}, {27, "8.25"}, {28, "16.5"}, {26, "1.5"}}},
    {"no quantity", {{17, "0"}, {20, "10"}, {22, "0.9"}, {25, "13"}}, 17,
     {{21, "0"}, {23, "10"}, {24, "0"}, {27, "10"}, {28, "0"}, {26, "0"}}},
    {"no discount entered", {{17, "2"}, {20, "10"}, {35, "3"}, {37, "1.25"}}, 17,
     {{22, "1"}, {24, "20"}, {28, "20"}, {36, "6"}, {38, "2.5"}}},
};

TEST_F(BillRowRecalcTest, RowAmountChainFromTheCells)
{
    for (const AmountsCase& k : kAmountsCases) {
        SCOPED_TRACE(k.what);
        BillRowCells c = cellsOf(k.start);
        // This entry point gets neither a record nor an earlier text; the column tells it which
        // figure leads.
        RecalcRowAmounts(c, k.col);
        expectCells(c, k.want);
    }
}

TEST_F(BillRowRecalcTest, TotalsFallBackToTheLessDerivedSum)
{
    // Column 28 is blank on one line and unreadable on the other, so the tax-inclusive total falls
    // back to the discounted 9.1 + 0.2. With column 24 missing too, the plain amount of 5 stands
    // in for both.
    const QList<BillRowCells> rows = {cellsOf({{21, "10.1"}, {24, "9.1"}, {28, ""}}),
                                      cellsOf({{21, "0.2"}, {24, "0.2"}, {28, "x"}})};
    const BillTotals t = SumBillTotals(rows);
    EXPECT_DOUBLE_EQ(t.amount, 10.3);
    EXPECT_DOUBLE_EQ(t.discounted, 9.3);
    EXPECT_DOUBLE_EQ(t.taxInclusive, 9.3);
    const BillTotals plain = SumBillTotals({cellsOf({{21, "5"}})});
    EXPECT_DOUBLE_EQ(plain.discounted, 5);
    EXPECT_DOUBLE_EQ(plain.taxInclusive, 5);
}

TEST_F(BillRowRecalcTest, SmallestSignificantFollowsTheDecimals)
{
    // The limit lies one place beyond the finest decimals in use: four decimals give 0.00001, none
    // give 0.1.
    EXPECT_DOUBLE_EQ(SmallestSignificant(), 0.00001);
    for (int kind : {dkQuantity, dkPrice, dkAmount})
        SetKindDecimals(kind, 0);
    EXPECT_DOUBLE_EQ(SmallestSignificant(), 0.1);
}

} // namespace
