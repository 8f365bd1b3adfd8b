// Price formula rows, bill-default codes and the prices of an auxiliary unit.
#include "masterdata/goods/PriceSettings.h"

#include <gtest/gtest.h>

using namespace masterdata::goods;

namespace {

// Rows 1 to 12 have a caption and a field prefix; 0 and 13 test both ends of the range and must
// give empty strings for both. Captions are compared exactly, with their padding blanks. A prefix
// can't be told from its caption: 市场价 in row 12 belongs to MemberPrice5.
TEST(PriceFormulaRows, EveryRowHasItsCaptionAndFields)
{
    struct Case { int row; const char* label; const char* prefix; };
    const Case cases[] = {
        {1, "预设售价 1 =", "prepPrice1"},   {2, "预设售价 2 =", "prepPrice2"},
        {3, "预设售价 3 =", "prepPrice3"},   {4, "零  售  价 =", "PriceRetail"},
        {5, "最低售价   =", "minPrice"},     {6, "自营配送价 =", "ShopPrice"},
        {7, "加盟配送价 =", "AllotPrice"},   {8, "会 员 价 1 =", "MemberPrice1"},
        {9, "会 员 价 2 =", "MemberPrice2"}, {10, "会 员 价 3 =", "MemberPrice3"},
        {11, "会 员 价 4 =", "MemberPrice4"}, {12, "市 场 价  =", "MemberPrice5"},
        {0, "", ""},                          {13, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(formulaLabel(c.row), QString::fromUtf8(c.label));
        EXPECT_EQ(formulaFieldPrefix(c.row), QString::fromLatin1(c.prefix));
    }
}

TEST(PriceFormulaRows, ComboItemsInIndexOrder)
{
    const QStringList bases = formulaBaseItems();
    // ASSERT rather than EXPECT, because at(8) below would index past the end of a shorter list.
    ASSERT_EQ(bases.size(), 9);
    EXPECT_EQ(bases.first(), QStringLiteral("(无公式)"));
    EXPECT_EQ(bases.at(1), QStringLiteral("最近进价"));
    EXPECT_EQ(bases.at(2), QStringLiteral("零售价"));
    EXPECT_EQ(bases.at(8), QStringLiteral("预设售价6"));
    EXPECT_EQ(formulaOperatorItems(), (QStringList{QStringLiteral("加"), QStringLiteral("减"),
                                                   QStringLiteral("乘"), QStringLiteral("除")}));
}

// The base is an index into the nine base items, so 1 to 8 open the row for editing, while 0 and
// any index outside the list close it and reset all three parts. Editability depends on the new
// base alone, not on the formula before it.
TEST(PriceFormulaRows, BaseSwitchesOperatorAndValue)
{
    struct Case { PriceFormula before; int base; PriceFormula after; bool editable; };
    const Case cases[] = {
        {{3, 2, 1.5}, 0, {0, 0, 0.0}, false},  // no formula: operator 加, value 0
        {{0, 0, 0.0}, 1, {1, 0, 0.0}, true},   // a base opens the row, nothing else changes
        {{2, 3, 4.0}, 8, {8, 3, 4.0}, true},   // another base keeps operator and value
        {{2, 3, 4.0}, 9, {0, 0, 0.0}, false},  // an index past the list counts as no base
        {{2, 1, 4.0}, -1, {0, 0, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(withBase(c.before, c.base), c.after);
        EXPECT_EQ(formulaEditable(c.base), c.editable);
    }
}

// The base is judged first: without a valid one the operator and value go too. With a valid base,
// an operator outside 0 to 3 falls back to 0 but the value survives, so {4, 4, 7.0} becomes {4, 0,
// 7.0}.
TEST(PriceFormulaRows, StoredRowsCarryNoStaleFormula)
{
    struct Case { PriceFormula in; PriceFormula out; };
    const Case cases[] = {
        {{0, 2, 7.0}, {0, 0, 0.0}},   // value left behind by an earlier base
        {{1, 2, 7.0}, {1, 2, 7.0}},
        {{4, 4, 7.0}, {4, 0, 7.0}},   // operator past "除"
        {{4, -1, 7.0}, {4, 0, 7.0}},
        {{12, 1, 7.0}, {0, 0, 0.0}},  // base past "预设售价6"
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalized(c.in), c.out);
}

TEST(BillDefaults, CodesAndTexts)
{
    struct Case { const char* text; int code; };
    // Blanks around a text are ignored, and a lone full-width space means no default, the same as
    // an empty text. An unknown text also gives 0 instead of an error.
    const Case toCode[] = {{"全部", 1}, {" 销售 ", 2}, {"采购", 3}, {"盘点", 4},
                           {"", 0},     {"　", 0},     {"其他", 0}};
    for (const Case& c : toCode)
        EXPECT_EQ(billDefaultCode(QString::fromUtf8(c.text)), c.code) << c.text;
    EXPECT_EQ(billDefaultText(3), QStringLiteral("采购"));
    // Codes without a text, such as 9 and 0, show as one full-width space, which billDefaultCode
    // reads back as 0.
    EXPECT_EQ(billDefaultText(9), QStringLiteral("　"));
    EXPECT_EQ(billDefaultText(0), QStringLiteral("　"));
}

// The lists hold one code per unit, with the base unit at index 0. Afterwards no code other than 0
// occurs twice, and code 1 stands alone. In the fourth case row 2 trades its 3 for 4, so row 3
// loses its 4, while the 2 in row 1 is untouched.
TEST(BillDefaults, OneUnitPerBillSide)
{
    struct Case { QList<int> before; int row; int code; QList<int> after; };
    const Case cases[] = {
        {{0, 2, 0, 0}, 2, 1, {0, 0, 1, 0}},  // 全部 in row 2 clears 销售 elsewhere
        {{0, 0, 0, 2}, 1, 2, {0, 2, 0, 0}},  // the same side moves to the new row
        {{0, 1, 0, 0}, 3, 3, {0, 0, 0, 3}},  // any choice clears 全部
        {{0, 2, 3, 4}, 2, 4, {0, 2, 4, 0}},  // other sides stay
        {{0, 2, 3, 0}, 2, 0, {0, 2, 0, 0}},  // clearing a row clears nothing else
        {{0, 2, 3, 0}, 0, 1, {0, 2, 3, 0}},  // the base unit takes no default
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveBillDefaults(c.before, c.row, c.code), c.after);
}

TEST(UnitPrices, FollowTheRateUnrounded)
{
    EXPECT_DOUBLE_EQ(unitPrice(12, 2.5), 30.0);
    EXPECT_DOUBLE_EQ(unitPrice(12, 2.0), 24.0);
    // Three decimals must survive: rounding to two would turn 0.999 into 1.00.
    EXPECT_DOUBLE_EQ(unitPrice(3, 0.333), 0.999);
    EXPECT_DOUBLE_EQ(unitPrice(0, 5.0), 0.0);
}

TEST(UnitRepricing, ARateRepricesEveryPriceColumnButTheKeyColumns)
{
    QList<int> following;
    for (int c = 0; c < ucCount; ++c)
        if (followsRate(c))
            following << c;
    // Columns 0 to 3 and 16 are left out. The list is written out in full, so a column that starts
    // or stops following the rate fails here.
    const QList<int> expected{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    EXPECT_EQ(following, expected);
}

// The text must show neither binary noise nor an exponent: 3 * 0.1 is 0.30000000000000004 as a
// double but has to read "0.3", and 1e-5 * 2 has to read "0.00002".
TEST(UnitRepricing, PricesAreWrittenAsPlainDecimals)
{
    struct Case { double rate, base; const char* text; };
    const Case cases[] = {
        {12, 2.5, "30"},  {12, 2, "24"},      {3, 0.1, "0.3"},         {0.5, 3.33, "1.665"},
        {6, 0, "0"},      {1e-5, 2, "0.00002"}, {1000000, 12.5, "12500000"}, {2, -1.25, "-2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plainDecimalText(unitPrice(c.rate, c.base)), QString::fromLatin1(c.text));
    }
}

// sellable is stock less sale, dynamic adds buy to that, and shortage is the part of dynamic below
// zero, turned positive. For 10, 15 and 2 this gives -5, -3 and 3; a dynamic figure of exactly 0,
// as in the last case, is no shortage.
TEST(StockPage, DerivedFiguresFromStockAndOrders)
{
    struct Case { double stock, sale, buy, sellable, dynamic, shortage; };
    const Case cases[] = {
        {10, 15, 2, -5, -3, 3},
        {20, 15, 2, 5, 7, 0},
        {0, 0, 0, 0, 0, 0},
        {-4, 0, 1, -4, -3, 3},
        {3, 10, 7, -7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        const StockFigures f = stockFigures(c.stock, c.sale, c.buy);
        EXPECT_DOUBLE_EQ(f.sellable, c.sellable);
        EXPECT_DOUBLE_EQ(f.dynamic, c.dynamic);
        EXPECT_DOUBLE_EQ(f.shortage, c.shortage);
    }
}

} // namespace
