// The filter engine (every operator, and/or groups, pinyin initials, snapshots) and its dialog.
#include "GridToolsFixture.h"
#include "controls/grid/GridFilter.h"
#include "controls/grid/InplaceEdit.h"

#include <QAction>
#include <QMenu>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

// Checks filtering at two levels. Single cells go through the free functions GridFilterMatch and
// FilterCompareValue, the first fed from a table that pairs a column type, an operator, a cell
// text and a filter value with the expected answer. Whole grids go through FilterRows, either
// directly by a text or through the dialog, which a hook fills in and confirms as a user would.
// The helper tenRows numbers its rows in column 0, so the joined texts of that column show which
// rows are left and in which order.
struct MatchCase {
    TDataTypePro type;
    const char* op;
    const char* cell;
    const char* value;
    bool expected;
};

TEST(GridFilterMatch, EveryOperator)
{
    // Cell and value cannot be swapped: "abc" contains "B", not the reverse, and ">" asks whether
    // the cell is above the value. A blank value accepts the cell "abc", while a blank cell fails
    // both 包含 and 不包含 for the value "a".
    const MatchCase cases[] = {
        // blanks
        {dpString, "包含", "abc", "", true},
        {dpString, "包含", "abc", "   ", true},
        {dpString, "包含", "", "a", false},
        {dpString, "不包含", "  ", "a", false},
        // contains: case and spaces ignored, pinyin initials
        {dpString, "包含", "Oil Filter", "lfi", true},
        {dpString, "包含", "机油滤清器", "油滤", true},
        {dpString, "包含", "张 三", "zs", true},
        {dpString, "包含", "张三", "ZS", true},
        {dpString, "包含", "机油滤清器", "jylqq", true},
        {dpString, "包含", "机油滤清器", "zs", false},
        {dpString, "不包含", "张 三", "zs", true},  // no pinyin test
        {dpString, "不包含", "张三", "张", false},
        {dpString, "不包含", "abc", "B", false},
        // equality: numbers by value, other texts upper-cased without spaces
        {dpPrice, "=", "12.50", "12.5", true},
        {dpPrice, "=", "12.5000", "12.5", true},
        {dpString, "=", "12.5", "12.50", true},
        {dpString, "=", "a b c", "ABC", true},
        {dpString, "=", "abcd", "abc", false},
        {dpPrice, "<>", "12.5", "12.50", false},
        {dpPrice, "<>", "12.6", "12.5", true},
        // ordering, a cell that is no number counts as 0
        {dpCurrency, ">", "101", "100", true},
        {dpCurrency, ">", "100", "100", false},
        {dpCurrency, ">", "abc", "100", false},
        {dpCurrency, "<", "abc", "100", true},
        {dpCurrency, ">=", "100.00", "100", true},
        {dpCurrency, "<=", "99.99991", "100", true},
        {dpCurrency, "<=", "100.0001", "100", false},
        {dpQuantity, "<", "-3", "-2", true},
        {dpQuantity, ">", "1 000", "999", true},  // spaces are removed first
        // dates: "=" on trimmed texts in date-time columns, comparisons by day
        {dpDateTime, "=", " 2024-03-05 10:00:00 ", "2024-03-05 10:00:00", true},
        {dpDateTime, "=", "2024-3-5 10:00:00", "2024-03-05 10:00:00", false},
        {dpDateTime, ">=", "2024-3-5 10:00:00", "2024-03-05", true},
        {dpDateTime, "<", "2024-03-05 09:00", "2024-03-05 10:00", true},
        {dpDate, ">=", "2024-03-05", "2024-3-5", true},
        {dpDate, ">", "2024-03-05 23:00", "2024-03-05", false},  // a date column ignores the time
        {dpDate, "<", "2023-12-31", "2024-01-01", true},
        // unknown operator
        {dpString, "like", "abc", "a", false},
    };
    // EXPECT lets the remaining cases run after a failure. They share one source line, so the
    // streamed operator, cell and value tell which one failed.
    for (const MatchCase& c : cases)
        EXPECT_EQ(GridFilterMatch(c.type, QString::fromUtf8(c.op), QString::fromUtf8(c.cell), QString::fromUtf8(c.value)),
                  c.expected)
            << c.op << " cell '" << c.cell << "' value '" << c.value << "'";
}

TEST(GridFilterMatch, CompareValues)
{
    // The result is a whole number of 1/10000 units, rounded: 12.34567 gives 123456.7 and so
    // 123457, where cutting off would give 123456.
    EXPECT_EQ(FilterCompareValue(dpPrice, QStringLiteral("12.34567")), 123457);
    EXPECT_EQ(FilterCompareValue(dpPrice, QStringLiteral("x")), 0);
    EXPECT_EQ(FilterCompareValue(dpDate, QStringLiteral("1899-12-31")), 10000);  // day 1
    // Noon adds half a day to day 1, so 1.5 × 10000 = 15000; one unit is 8.64 seconds.
    EXPECT_EQ(FilterCompareValue(dpDateTime, QStringLiteral("1899-12-31 12:00:00")), 15000);
}

class GridFilterEngine : public GridToolsFixture {
protected:
    // Ten rows: name, number; rows 2 and 5 hold "甲", rows 1 and 5 a number above 50.
    void tenRows()
    {
        QList<QStringList> rows;
        // Rows 1 and 5 get the numbers 61 and 65, the others their own row number, so "above 50"
        // and "contains 甲" overlap in row 5 alone.
        for (int r = 1; r <= 10; ++r)
            rows << QStringList{QString::number(r), r == 2 || r == 5 ? QStringLiteral("甲%1").arg(r) : QStringLiteral("乙%1").arg(r),
                                QString::number(r == 1 || r == 5 ? 60 + r : r)};
        define({QStringLiteral("行"), QStringLiteral("名称"), QStringLiteral("数量")}, rows);
        grid->GridCol(2)->SetDataTypePro(dpQuantity);
    }
    // The user clears the dialog, enters the conditions and confirms.
    void filter(const QList<QStringList>& conds)
    {
        // The hook holds conds by reference, which is enough because FilterRows below runs it
        // before this method returns.
        SetGridDialogHook([&conds](QDialog& d) {
            auto& f = static_cast<TfrmGridFilter&>(d);
            // The dialog can come up already filled, so it is cleared first; otherwise old
            // conditions would stay in the rows below the new ones.
            QTest::mouseClick(f.bbClear, Qt::LeftButton);
            // Row 0 of the dialog's grid is the header, hence i + 1. Each condition needs four
            // texts: joiner, column caption, operator and value, the joiner being empty in the
            // first.
            for (int i = 0; i < conds.size(); ++i)
                for (int c = 0; c < 4; ++c)
                    f.ExGrid->SetCells(c, i + 1, conds[i][c]);
            QTest::mouseClick(f.bbFilter, Qt::LeftButton);
            return d.result();
        });
        grid->FilterRows(false, QString());
    }
};

TEST_F(GridFilterEngine, AndOrGroupsAndTheOrderOfTheShownRows)
{
    struct Case {
        QList<QStringList> conds;
        const char* rows;
    };
    // "或者" starts a new group, and rows are listed group by group without repeats. In the first
    // case 甲 gives 2 and 5, then the number test finds 1 and 5, so "2,5,1". A condition on a
    // column that does not exist fails its group: 甲 would give 2 and 5, but just the 5 from the
    // second group is left. An empty value matches every row, so the remaining rows follow 2 and
    // 5.
    const Case cases[] = {
        {{{"", "名称", "包含", "甲"}, {"或者", "数量", ">", "50"}}, "2,5,1"},
        {{{"", "名称", "包含", "甲"}, {"并且", "数量", ">", "50"}}, "5"},
        {{{"", "数量", ">", "50"}, {"并且", "名称", "包含", "乙"}, {"或者", "行", "=", "10"}}, "1"},
        {{{"", "行", "<", "4"}, {"并且", "名称", "包含", "甲"}, {"或者", "数量", "=", "3"}}, "2,3"},
        {{{"", "名称", "包含", "甲"}, {"并且", "没有的列", "包含", "x"}, {"或者", "行", "=", "5"}}, "5"},
        {{{"", "名称", "包含", "甲"}, {"或者", "名称", "包含", ""}}, "2,5,1,3,4,6,7,8,9,10"},
        {{{"", "名称", "不包含", "乙"}}, "2,5"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps conditions and row order of the previous case out of this
        // one.
        makeForm(QStringLiteral("销售单"));
        tenRows();
        filter(c.conds);
        EXPECT_EQ(column(0), QString::fromUtf8(c.rows)) << c.conds.size() << " " << c.rows;
        EXPECT_FALSE(grid->NeedRowSnapshot);
    }
}

TEST_F(GridFilterEngine, EveryFilterStartsFromAllRowsAndAnEmptyOneRestoresThem)
{
    tenRows();
    grid->SetRowColor(5, Qt::red);
    filter({{"", "名称", "包含", "甲"}});
    EXPECT_EQ(column(0), QStringLiteral("2,5"));
    EXPECT_EQ(grid->GetRowColor(2), QColor(Qt::red));  // row 5 moved to row 2 with its colour
    // Neither 乙1 nor 乙10 is on show at this point, so "1,10" can come only from a search over the
    // full set of rows.
    filter({{"", "名称", "包含", "乙1"}});
    EXPECT_EQ(column(0), QStringLiteral("1,10"));
    filter({{"", "名称", "包含", ""}});
    EXPECT_EQ(column(0), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    // The flag is false while a filter holds and true again once every row is back.
    EXPECT_TRUE(grid->NeedRowSnapshot);
    EXPECT_EQ(grid->GetRowColor(5), QColor(Qt::red));
}

TEST_F(GridFilterEngine, DirectFilterMatchesAnyColumnAndEmptyTextRemovesIt)
{
    tenRows();
    // The space in the cell must not break the match on the initials "zs".
    grid->SetCells(1, 3, QStringLiteral("张 三"));
    grid->FilterRows(true, QStringLiteral("zs"));
    EXPECT_EQ(column(0), QStringLiteral("3"));
    // Each column is a group of its own, taken in column order. Row 6 also has the number 6 but is
    // listed once, where its name matched.
    grid->FilterRows(true, QStringLiteral("6"));
    EXPECT_EQ(column(0), QStringLiteral("6,1,5"));  // 名称 "乙6" first, then 数量 61 and 65
    grid->FilterRows(true, QString());
    EXPECT_EQ(column(0), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    EXPECT_TRUE(grid->NeedRowSnapshot);
}

TEST_F(GridFilterEngine, DirectConditionsCoverPositionsUpToTwenty)
{
    QStringList caps;
    for (int i = 0; i < 30; ++i)
        caps << QStringLiteral("列%1").arg(i);
    define(caps, {{"a"}});
    grid->FilterRows(true, QStringLiteral("a"));
    int used = 0;
    // An entry without a condition is an empty list, so this counts the columns that take part in
    // the search.
    for (const QStringList& l : grid->FilterConditions)
        used += l.isEmpty() ? 0 : 1;
    EXPECT_EQ(used, 20);
    // The index is the column position, so entry 1 belongs to 列1. The first condition has no
    // joiner and the next is joined by "或者", so a match in one column is enough.
    EXPECT_EQ(grid->FilterConditions[1], (QStringList{"", "列1", "包含", "a"}));
    EXPECT_EQ(grid->FilterConditions[2][0], QStringLiteral("或者"));
    EXPECT_EQ(grid->FilterConditions[20][1], QStringLiteral("列20"));
}

TEST_F(GridFilterEngine, LinkGridRowsFollowTheirRows)
{
    tenRows();
    grid->SetCreateLinkGrid(true);
    // Each id names the row it starts in, so after filtering the link grid shows where its rows
    // came from.
    for (int r = 1; r <= 10; ++r)
        grid->LinkGrid()->SetCells(0, r, QStringLiteral("id%1").arg(r));
    grid->FilterRows(true, QStringLiteral("甲"));
    EXPECT_EQ(grid->LinkGrid()->Cells(0, 1), QStringLiteral("id2"));
    EXPECT_EQ(grid->LinkGrid()->Cells(0, 2), QStringLiteral("id5"));
    // Two rows match, and the link row after them must read empty instead of keeping its old
    // "id3".
    EXPECT_EQ(grid->LinkGrid()->Cells(0, 3), QString());
}

TEST_F(GridFilterEngine, DialogIsFilledFromTheMenuAndCancelKeepsEverything)
{
    tenRows();
    form->show();
    // The first filter from the menu lists every column joined by "并且" with empty values.
    QStringList firstRows;
    SetGridDialogHook([&](QDialog& d) -> int {
        auto& f = static_cast<TfrmGridFilter&>(d);
        // The hook shows the dialog itself, since the cell editor checked below has to be visible.
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("表格过滤"));
        for (int r = 1; r <= 3; ++r)
            firstRows << f.ExGrid->GetRows(r).mid(0, 4).join(QLatin1Char('|'));
        // The user types a value into "内容" of the second condition and confirms.
        // The user types into the open editor of the first condition's "内容" and confirms.
        EXPECT_TRUE(f.ExGrid->InplaceEditor() && f.ExGrid->InplaceEditor()->isVisible());
        EXPECT_EQ(f.ExGrid->Col(), 3);
        // The event carries its character as text with key code 0. It is sent straight to the
        // editor, so it does not depend on which window has the keyboard focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("甲"));
        QApplication::sendEvent(f.ExGrid->InplaceEditor(), &press);
        QTest::mouseClick(f.bbFilter, Qt::LeftButton);
        return d.result();
    });
    QAction* item = grid->HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem2"));
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_EQ(firstRows, (QStringList{"|名称|包含|", "并且|数量|包含|", "|||"}));
    // The second condition, 数量 with an empty value, is joined by "并且" and still rules out no row,
    // so 甲 alone decides.
    EXPECT_EQ(column(0), QStringLiteral("2,5"));
    const TFilterConditions kept = grid->FilterConditions;
    EXPECT_EQ(kept[1][3], QStringLiteral("甲"));

    // The conditions are cleared before cancelling, so edits that reached the grid without a
    // confirmation would show up in the comparison with kept.
    SetGridDialogHook([](QDialog& d) {
        auto& f = static_cast<TfrmGridFilter&>(d);
        f.ClearClick();
        QTest::mouseClick(f.bbCancel, Qt::LeftButton);
        return d.result();
    });
    item->trigger();
    EXPECT_EQ(column(0), QStringLiteral("2,5"));
    EXPECT_EQ(grid->FilterConditions, kept);
    EXPECT_FALSE(grid->NeedRowSnapshot);
}
