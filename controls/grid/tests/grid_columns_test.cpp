// Column descriptions, number texts and footer totals of the grid.
#include "controls/grid/GridCol.h"
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/StringExGrid.h"

#include <gtest/gtest.h>

namespace {

TGridCol* col(TStringExGrid& g, int i) { return g.GridCol(i); }

} // namespace

// Without a bar the whole caption is the lower one and the upper is empty. Later bars stay in the
// lower part, so a|b|c gives a and b|c.
TEST(GridColumns, CaptionSplitsIntoDoubleHeaderAtFirstBar)
{
    TStringExGrid g;
    const struct {
        const char* caption;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"数量", "", "数量"},
        {"客账|客账工时金额", "客账", "客账工时金额"},
        {"a|b|c", "a", "b|c"},
    };
    for (const auto& c : cases) {
        col(g, 1)->SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(col(g, 1)->Caption1(), QString::fromUtf8(c.upper)) << c.caption;
        EXPECT_EQ(col(g, 1)->Caption2(), QString::fromUtf8(c.lower)) << c.caption;
    }
    TGridCol* c = col(g, 1);
    c->SetCaption(QStringLiteral("金额|数量"));
    // A blank upper caption is ignored and does not remove the existing one.
    c->SetCaption1(QStringLiteral("  "));
    EXPECT_EQ(c->Caption(), QStringLiteral("金额|数量"));
    c->SetCaption(QStringLiteral("单价"));
    // With no bar in the caption, setting the lower part replaces the whole text.
    c->SetCaption2(QStringLiteral("零售价"));
    EXPECT_EQ(c->Caption(), QStringLiteral("零售价"));
    // A caption is cut to 255 characters.
    c->SetCaption(QString(300, QLatin1Char('x')));
    EXPECT_EQ(c->Caption().size(), 255);
    c->SetCaption(QStringLiteral("a;b|c;d-e"));
    // The argument replaces each semicolon, and a hyphen becomes an underscore. Here c;d-e gives c
    // d_e, and below an empty argument joins a;b to ab.
    EXPECT_EQ(c->GetCaption2Text(QStringLiteral(" ")), QStringLiteral("c d_e"));
    EXPECT_EQ(c->GetCaption1Text(QString()), QStringLiteral("ab"));
}

// Choosing a type fills in the column's alignment, decimals and width, and some types also
// overrule later setters. The order of the calls therefore matters throughout this test.
TEST(GridColumns, DataTypeSetsAlignmentDecimalsWidthAndReadOnly)
{
    TStringExGrid g;
    g.SetColCount(3);
    TGridCol* c = col(g, 1);
    c->SetDataTypePro(dpPrice);
    EXPECT_EQ(c->Alignment, taRightJustify);
    EXPECT_EQ(c->DataDec(), 4);
    EXPECT_EQ(c->DataWidth(), 15);
    c->SetDataDec(3);
    c->SetDataTypePro(dpPrice);  // the same type again changes nothing
    EXPECT_EQ(c->DataDec(), 3);

    // Decimals are stored only where the type has them and the width has room: 5 decimals fit a
    // price of width 15 but not one of width 4. A string column and a negative count store 0.
    const struct {
        TDataTypePro type;
        int width;
        int set;
        int stored;
    } decs[] = {{dpString, 15, 5, 0}, {dpPrice, 4, 5, 0}, {dpPrice, 15, 5, 5}, {dpPrice, 15, -1, 0}};
    for (const auto& d : decs) {
        TGridCol* x = col(g, 2);
        // Setting the type a column already has does nothing, and three price cases follow one
        // another. The detour through another type makes each of them start from the type's own
        // settings.
        x->SetDataTypePro(dpTaxRate);
        x->SetDataTypePro(d.type);
        // Starting from 0 makes a refused count show as 0 and not as the type's default. The width
        // must be set before the tested count, which is checked against it.
        x->SetDataDec(0);
        x->SetDataWidth(d.width);
        x->SetDataDec(d.set);
        EXPECT_EQ(x->StoredDataDec(), d.stored) << int(d.type) << " width " << d.width << " set " << d.set;
    }
    TGridCol* w = col(g, 2);
    w->SetDataTypePro(dpQuantity);
    // The column does not take 3 but reads 6, enough for one digit, the point and four decimals.
    w->SetDataWidth(3);  // below DataDec + 1
    EXPECT_EQ(w->DataWidth(), 6);

    TGridCol* o = col(g, 0);
    // An order number column stays read-only and without a mask, although both setters are called
    // after the type is chosen.
    o->SetDataTypePro(dpOrderNo);
    o->SetReadOnly(false);
    o->SetEditMask(QStringLiteral("999"));
    EXPECT_TRUE(o->ReadOnly());
    EXPECT_TRUE(o->EditMask().isEmpty());

    // The control type also changes the data type: this column was a price until now.
    c->SetControlType(ctCurrency);
    EXPECT_EQ(c->DataTypePro(), dpCurrency);
}

// SetDecimalPRI reaches price columns only, so the quantity column keeps its 4. While set, it
// hides the column's own count without overwriting it, and -1 brings the 4 back.
TEST(GridColumns, GridDecimalsOverrideColumnDecimalsByType)
{
    TStringExGrid g;
    g.SetColCount(3);
    col(g, 1)->SetDataTypePro(dpPrice);
    col(g, 2)->SetDataTypePro(dpQuantity);
    g.SetDecimalPRI(3);
    EXPECT_EQ(col(g, 1)->DataDec(), 3);
    EXPECT_EQ(col(g, 2)->DataDec(), 4);
    g.SetDecimalPRI(-1);
    EXPECT_EQ(col(g, 1)->DataDec(), 4);
}

TEST(GridColumns, NewGridHasTwoNamedColumnsAndFiveRows)
{
    TStringExGrid g;
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(g.RowCount(), 5);
    ASSERT_EQ(g.GridCols().Count(), 2);
    EXPECT_EQ(col(g, 0)->ColName, QStringLiteral("GridCol0"));
    EXPECT_EQ(col(g, 1)->ColName, QStringLiteral("GridCol1"));
    // The list of column descriptions must follow the column count both when it grows and when it
    // shrinks.
    g.SetColCount(5);
    g.SetColCount(3);
    EXPECT_EQ(g.GridCols().Count(), 3);
    EXPECT_EQ(g.ColCount(), 3);
}

// The texts also fix the order of the checks. For rows, 5 breaks both the row count limit and the
// 0 or 1 rule, and the row count error is the one reported. A new grid has 5 rows and 2 columns,
// so 5 and 2 are the first values not below those counts.
TEST(GridColumns, FixedCountSettersRefuseWithFixedTexts)
{
    TStringExGrid g;
    const struct {
        bool rows;
        int value;
        const char* error;
    } cases[] = {
        {true, 2, "固定行数暂时只支持 0 或 1 ！"},
        {true, -1, "Grid index out of range"},
        {true, 5, "Fixed row count must be less than row count"},
        {false, 2, "Fixed column count must be less than column count"},
        {false, -1, "Grid index out of range"},
    };
    for (const auto& c : cases) {
        try {
            if (c.rows)
                g.SetFixedRows(c.value);
            else
                g.SetFixedCols(c.value);
            // Reached only when the setter did not throw.
            ADD_FAILURE() << "no error for " << c.value;
        } catch (const EInvalidGridOperation& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.error));
        }
    }
    // A refused value leaves the old count in place.
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    // Columns 0 and 1 exist, so 2 is the first index out of range.
    EXPECT_THROW(g.SetColWidths(2, 10), EInvalidGridOperation);
    EXPECT_THROW(g.MoveCurrent(5, 1, true, true), EInvalidGridOperation);
}

// goDrawFocusSelected mirrors goRowSelect whatever the caller passes: it is added in the first
// set, which lacks it, and removed from the second, which names it. Row selection also takes out
// goAlwaysShowEditor.
TEST(GridOptions, RowSelectDropsAlwaysShowEditorAndFocusSelectedFollows)
{
    TStringExGrid g;
    g.SetOptions(TGridOptions{goRowSelect, goAlwaysShowEditor, goEditing});
    EXPECT_TRUE(g.Options().has(goRowSelect));
    EXPECT_FALSE(g.Options().has(goAlwaysShowEditor));
    EXPECT_TRUE(g.Options().has(goDrawFocusSelected));
    g.SetOptions(TGridOptions{goAlwaysShowEditor, goDrawFocusSelected, goEditing});
    EXPECT_FALSE(g.Options().has(goDrawFocusSelected));
}

// --- number texts -------------------------------------------------------------------------

struct FormatCase {
    TDataTypePro type;
    TControlType control;
    int gridDecimals;  // written into the matching grid property
    bool fixQuantity, fixTotal2, fixedRadix, drawCurrency;
    const char* in;
    const char* out;
};

TEST(GridNumbers, FormatNumberTextFollowsColumnPattern)
{
    const FormatCase cases[] = {
        {dpQuantity, ctDefault, 2, false, false, false, false, "12.5", "12.5"},
        {dpQuantity, ctDefault, 2, true, false, false, false, "12.5", "12.50"},
        {dpQuantity, ctDefault, 2, false, false, true, false, "12", "12.00"},
        {dpQuantity, ctDefault, 2, false, false, false, false, "12.00", "12"},
        {dpCurrency, ctCurrency, 4, false, true, false, false, "3.14159", "3.14"},
        {dpCurrency, ctCurrency, 4, false, true, false, true, "3.14159", "3.1416"},
        {dpCurrency, ctDefault, 2, false, false, false, false, "1 234.5-", "1 234.5-"},
        {dpDecimal, ctDefault, 2, false, false, false, false, "-3", "-3"},
        {dpDecimal, ctDefault, 2, false, false, false, false, "12abc", "0"},
        {dpDecimal, ctDefault, 2, false, false, false, false, "- 1 2.345", "-12.35"},
        {dpDecimal, ctDefault, 2, false, false, false, false, "   ", "   "},
        {dpCurrency, ctDefault, 2, false, false, false, false, "1.5E-9", "0"},
        {dpCurrency, ctDefault, 2, false, false, false, false, "-2.5E3", "0"},
        {dpCurrency, ctDefault, 2, false, false, false, false, "2.5E3", "2500"},
        {dpPrice, ctDefault, 2, false, false, false, false, "2.675", "2.68"},
        {dpString, ctDefault, 2, false, false, false, false, "12.345", "12.345"},
        {dpDiscount, ctDefault, 0, false, false, false, false, "7.5", "8"},
    };
    for (const auto& c : cases) {
        // A new grid for each case keeps the flags of one from reaching the next.
        TStringExGrid g;
        TGridCol* gc = g.GridCol(1);
        gc->SetDataTypePro(c.type);
        gc->SetControlType(c.control);
        // Each number type takes its decimals from its own grid property, with quantity and
        // decimal sharing one. Written to the wrong property, the case's count would have no
        // effect on the column.
        switch (c.type) {
        case dpQuantity: case dpDecimal: g.SetDecimalQTY(c.gridDecimals); break;
        case dpPrice: g.SetDecimalPRI(c.gridDecimals); break;
        case dpCurrency: g.SetDecimalSUM(c.gridDecimals); break;
        case dpDiscount: g.SetDecimalDIS(c.gridDecimals); break;
        default: g.SetDefaultDecimal(c.gridDecimals); break;
        }
        g.FixQuantityDecimal = c.fixQuantity;
        g.FixTotal2Decimal = c.fixTotal2;
        g.FixedRadixPoint = c.fixedRadix;
        g.CurrencyStyle()->SetDrawCurrency(c.drawCurrency);
        QString t = QString::fromUtf8(c.in);
        g.FormatNumberText(1, t);
        EXPECT_EQ(t, QString::fromUtf8(c.out)) << "input " << c.in << " type " << int(c.type);
    }
}

// Currency, integer and quantity columns have totals; price, discount and string columns give an
// empty text. A column of empty cells also totals to an empty text, while a single 0 gives 0. Text
// that is no number, such as x, adds nothing. The sum of 0.1 and 0.2 must read 0.3, without the
// binary remainder.
TEST(GridNumbers, ColumnTotalsByType)
{
    struct Case {
        TDataTypePro type;
        std::vector<const char*> cells;
        const char* total;
    };
    const Case cases[] = {
        {dpCurrency, {"", "", ""}, ""},
        {dpCurrency, {"0", "", ""}, "0"},
        {dpCurrency, {"1.10", "2.20", "x"}, "3.3"},
        {dpInteger, {"1", "2", "3"}, "6"},
        {dpQuantity, {"0.1", "0.2", ""}, "0.3"},
        {dpPrice, {"1", "2", "3"}, ""},
        {dpDiscount, {"1", "2", "3"}, ""},
        {dpString, {"1", "2", "3"}, ""},
    };
    for (const auto& c : cases) {
        TStringExGrid g;
        g.GridCol(1)->SetDataTypePro(c.type);
        // Row 0 is the header, so the cells start at row 1. The new grid's 5 rows leave room for
        // the three of them.
        for (size_t i = 0; i < c.cells.size(); ++i)
            g.SetCells(1, int(i) + 1, QString::fromUtf8(c.cells[i]));
        EXPECT_EQ(g.GetColSumText(1), QString::fromUtf8(c.total)) << int(c.type);
    }
    TStringExGrid g;
    g.GridCol(1)->SetDataTypePro(dpCurrency);
    // A fixed total wins over the cells: the 5 written below does not show.
    g.GridCol(1)->FixColSumValue = true;
    g.GridCol(1)->ColSumValue = QStringLiteral("99.9");
    g.SetCells(1, 1, QStringLiteral("5"));
    EXPECT_EQ(g.GetColSumText(1), QStringLiteral("99.9"));
}

TEST(GridNumbers, LongAmountColumnSumsToTheCent)
{
    TStringExGrid g;
    // One header row and 10000 amounts.
    g.SetRowCount(10001);
    g.GridCol(1)->SetDataTypePro(dpCurrency);
    g.SetDecimalSUM(2);
    // Keeps the trailing zeros, so the total reads 1000.00 and not 1000.
    g.FixTotalDecimal = true;
    for (int r = 1; r <= 10000; ++r)
        g.SetCells(1, r, QStringLiteral("0.10"));
    EXPECT_EQ(g.GetColSumText(1), QStringLiteral("1000.00"));
}

// Each total is read before the next write, so a kept sum that missed a change would show up at
// the following read.
TEST(GridNumbers, KeptTotalsFollowCellWrites)
{
    TStringExGrid g;
    g.SetRowCount(6);
    g.GridCol(1)->SetDataTypePro(dpCurrency);
    g.SetCells(1, 1, QStringLiteral("1.25"));
    g.SetCells(1, 2, QStringLiteral("2"));
    EXPECT_EQ(g.GetColSumText(1), QStringLiteral("3.25"));
    // The sum goes 3.25, 4, 2.75, 100.75, 0, -0.75 and then empty. At 0 two cells still hold 0.75
    // and -0.75, which cancel out; the last step leaves no number in the column, so the total is
    // empty and not 0.
    const struct {
        int row;
        const char* text;
        const char* total;
    } steps[] = {
        {3, "0.75", "4"}, {1, "", "2.75"}, {2, "1e2", "100.75"}, {2, "-0.75", "0"}, {3, "", "-0.75"}, {2, "", ""},
    };
    for (const auto& s : steps) {
        g.SetCells(1, s.row, QString::fromUtf8(s.text));
        EXPECT_EQ(g.GetColSumText(1), QString::fromUtf8(s.total)) << s.row << " " << s.text;
    }
    g.SetCells(1, 4, QStringLiteral("5"));
    // Reading here makes the grid total the 5 before its row is deleted; the result itself is not
    // needed.
    g.GetColSumText(1);
    g.DeleteRow(4);
    EXPECT_EQ(g.GetColSumText(1), QString());
    g.SetCells(1, 1, QStringLiteral("8"));
    // The column's type moves along with its cells, so the total is now found at index 0.
    g.MoveColumn(1, 0);
    EXPECT_EQ(g.GetColSumText(0), QStringLiteral("8"));
}

// --- money digits ---------------------------------------------------------------------------

TEST(MoneyStyle, DigitsAndLineColours)
{
    // The digits come without sign or point, padded to the given decimals and with at least one
    // integer digit: 7 with four decimals gives 70000. 0.125 rounds up to 0.13 and reads 013. Text
    // that is no number reads as zero.
    const struct {
        const char* text;
        int digits;
        const char* s;
        bool negative;
    } cases[] = {
        {"1234.5", 2, "123450", false},
        {"-3", 2, "300", true},
        {"abc", 2, "000", false},
        {"0.125", 2, "013", false},
        {"7", 4, "70000", false},
    };
    for (const auto& c : cases) {
        bool neg = false, zero = false;
        EXPECT_EQ(TMoneyStyle::MoneyDigits(QString::fromUtf8(c.text), c.digits, neg, zero), QString::fromUtf8(c.s))
            << c.text;
        EXPECT_EQ(neg, c.negative) << c.text;
    }
    // Three different colours, so that each result shows which rule chose it.
    const QColor r = Qt::red, k = Qt::green, s = Qt::gray;
    EXPECT_EQ(TMoneyStyle::LineColor(2, 2, r, k, s), r);  // between the units and the tenths
    EXPECT_EQ(TMoneyStyle::LineColor(5, 2, r, k, s), k);  // every three integer digits
    EXPECT_EQ(TMoneyStyle::LineColor(1, 2, r, k, s), s);
    EXPECT_EQ(TMoneyStyle::LineColor(8, 2, r, k, s), k);

    TMoneyStyle m;
    m.SetDigits(5);
    // Both 5 and 0 are refused, so the default of 2 remains.
    m.SetDigits(0);
    EXPECT_EQ(m.Digits(), 2);
    m.SetDigits(3);
    EXPECT_EQ(m.Digits(), 3);
    // The labels run on past 元 by one place for each decimal, so their end depends on the count.
    EXPECT_TRUE(moneyHeaderLabels(2).endsWith(QStringLiteral("元角分")));
    EXPECT_TRUE(moneyHeaderLabels(4).endsWith(QStringLiteral("分毫厘")));
    EXPECT_TRUE(moneyHeaderLabels(1).endsWith(QStringLiteral("元角")));
}
