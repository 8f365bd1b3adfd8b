// Moving, hiding and freezing columns, the mouse gestures, row operations, sorting and the
// design-index cell access that form code relies on.
#include "GridFixture.h"

#include <QMenu>
#include <QSignalSpy>

using GridLayout = GridFixture;

// With column 4 hidden the captions read X A B C d, so moving 1 to 4 lands A at position 3 and
// gives X B C A d. Equal positions change nothing.
TEST_F(GridLayout, MoveColumnKeepsVisibleColumnsBeforeHidden)
{
    const struct {
        int from, to;
        const char* result;
    } cases[] = {
        {1, 4, "XBCAd"},  // onto the hidden column's place: stops after the last visible one
        {3, 1, "XCABd"},
        {2, 2, "XABCd"},
    };
    for (const auto& c : cases) {
        letters(5);
        gc(0)->SetCaption("X");
        gc(1)->SetCaption("A");
        gc(2)->SetCaption("B");
        gc(3)->SetCaption("C");
        gc(4)->SetCaption("D");
        grid->HideCol(4);
        grid->MoveColumn(c.from, c.to);
        EXPECT_EQ(order(), QString::fromUtf8(c.result)) << c.from << "->" << c.to;
    }
}

TEST_F(GridLayout, HideAndShowByDesignIndexKeepCellAccess)
{
    letters(5);
    for (int ci = 1; ci < 5; ++ci)
        grid->SetGridCell(ci, 2, QStringLiteral("v%1").arg(ci));
    // Hiding moves C behind the visible columns, so design index 2 now sits at position 4, with
    // its width of 60 kept in SavedWidth. GetGridCell and SetGridCell go by design index and still
    // reach the same cell.
    grid->HideCol(2);
    EXPECT_EQ(order(), QStringLiteral("ABDEc"));
    EXPECT_EQ(gc(4)->SavedWidth, 60);
    EXPECT_EQ(grid->GetGridCell(2, 2), QStringLiteral("v2"));
    grid->SetGridCell(2, 2, QStringLiteral("w2"));
    // ShowCol takes a position, so the design index is turned into one first. Cells goes by
    // position too, and reads w2 at 2 because C is back in its old place.
    grid->ShowCol(grid->GetColByColIndex(2));
    EXPECT_EQ(order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("w2"));
    EXPECT_GT(grid->GetColWidths(2), 0);
    grid->HideCol(0);  // fixed: nothing
    EXPECT_EQ(order(), QStringLiteral("ABCDE"));
    grid->HideColByName(QStringLiteral("d"));
    EXPECT_EQ(order(), QStringLiteral("ABCEd"));
    EXPECT_EQ(grid->GetColByColName(QString()), -1);
    EXPECT_EQ(grid->GetColByColName(QStringLiteral("e")), 3);
    // The caption is B, yet b finds it: the lookup ignores case.
    EXPECT_EQ(grid->GetColByCaption(QStringLiteral("b")), 1);
    EXPECT_EQ(grid->GetColByColIndex(99), -1);
    EXPECT_THROW(grid->SetGridCell(99, 1, "x"), EListError);
    EXPECT_EQ(grid->GetGridCell(99, 3), QString());  // a row never written reads empty
    // Row 2 was filled above, so here the unknown design index is noticed and throws.
    EXPECT_THROW(grid->GetGridCell(99, 2), EListError);
    EXPECT_THROW(grid->SetColByColIndex(99), EInvalidGridOperation);
}

TEST_F(GridLayout, DraggingAHeaderMovesTheColumnAndItsCells)
{
    letters(5);
    for (int ci = 1; ci < 5; ++ci)
        grid->SetGridCell(ci, 1, QStringLiteral("r1c%1").arg(ci));
    QList<QPair<int, int>> moved;
    grid->OnColumnMoved = [&](QObject*, int f, int t) { moved << qMakePair(f, t); };
    // D goes from 3 to 1 and takes its cells along: position 1 now reads r1c3, while design index
    // 3 still finds that same text. OnColumnMoved reports the old and new positions once.
    drag(centre(3, 0), centre(1, 0));
    EXPECT_EQ(order(), QStringLiteral("ADBCE"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("r1c3"));
    EXPECT_EQ(grid->GetGridCell(3, 1), QStringLiteral("r1c3"));
    EXPECT_EQ(grid->GetGridCell(1, 1), QStringLiteral("r1c1"));
    EXPECT_EQ(moved, (QList<QPair<int, int>>{{3, 1}}));
    EXPECT_TRUE(grid->LayoutChanged);
}

TEST_F(GridLayout, DraggingKeepsCaptionGroupsTogether)
{
    letters(6);
    gc(1)->SetCaption("名称");
    gc(2)->SetCaption("金额|数量");
    gc(3)->SetCaption("金额|单价");
    gc(4)->SetCaption("金额|合计");
    gc(5)->SetCaption("备注");
    auto captions = [&] {
        QStringList l;
        for (int i = 1; i < 6; ++i)
            l << gc(i)->Caption2();
        return l.join(',');
    };
    // The dragged column leads and the rest of its group is pulled in behind it, so 名称 ends up to
    // the right of the whole group.
    drag(centre(3, 0), centre(1, 0));  // 单价 to the left, away from its group
    EXPECT_EQ(captions(), QStringLiteral("单价,数量,合计,名称,备注"));
    // Going right, the dragged column ends last and the others of its group line up in front of
    // it.
    drag(centre(1, 0), centre(5, 0));  // 单价 to the right past the others
    EXPECT_EQ(captions(), QStringLiteral("名称,备注,数量,合计,单价"));
}

TEST_F(GridLayout, CtrlClickMarksRowsAndFreezesColumns)
{
    letters(6, 6);
    grid->SetOptions(grid->Options() + goMoreRowSelect);
    grid->FocusCell(1, 1, true);
    // Ctrl+click marks row 3 without making it current, so Row stays 1; the same click again takes
    // the mark off.
    click(2, 3, Qt::ControlModifier);
    EXPECT_TRUE(grid->GetRowSelected(3));
    EXPECT_EQ(grid->Row(), 1);
    click(2, 3, Qt::ControlModifier);
    EXPECT_FALSE(grid->GetRowSelected(3));

    grid->CtrlFixCol = true;
    // Ctrl+click on the header of E moves it next to the fixed column A and raises FixedCols from
    // 1 to 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(4, 0));
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(order(), QStringLiteral("AEBCDF"));
    // The same click on a fixed column releases it, but E keeps position 1 and does not go back
    // behind D. LeftCol has to come down to 1 as well, or E would be scrolled out of sight.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(1, 0));
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(order(), QStringLiteral("AEBCDF"));
    EXPECT_EQ(grid->LeftCol(), 1);
}

TEST_F(GridLayout, FixColumnLeavesOneScrollingColumn)
{
    letters(2);
    // With two columns, fixing B would leave nothing to scroll, so FixedCols stays 1. With three,
    // C moves next to A and B remains to scroll.
    grid->FixColumn(1);
    EXPECT_EQ(grid->FixedCols(), 1);
    letters(3);
    grid->FixColumn(2);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(order(), QStringLiteral("ACB"));
}

TEST_F(GridLayout, LockedColumnsStayAtTheLeftWhileScrolling)
{
    letters(12);
    grid->SetLockedCols(2);
    grid->ShowLock = true;
    // The locked block stays in view by being moved: positions 1 to 3 go from B C D to D B C, and
    // LeftCol 2 points at the block's first column. The position of a locked column therefore
    // changes with scrolling.
    grid->MoveTopLeft(grid->LeftCol() + 1, grid->TopRow());
    EXPECT_EQ(grid->LeftCol(), 2);
    EXPECT_EQ(gc(2)->Caption(), QStringLiteral("B"));
    EXPECT_EQ(gc(3)->Caption(), QStringLiteral("C"));
    EXPECT_EQ(gc(1)->Caption(), QStringLiteral("D"));
    grid->MoveColumn(2, 6);  // a column of the block does not move
    EXPECT_EQ(gc(2)->Caption(), QStringLiteral("B"));
}

TEST_F(GridLayout, RightPressOnHeaderShowsMenuAndFooterPressDoesNothing)
{
    letters(4, 4);
    QMenu menu;
    menu.addAction(QStringLiteral("查找"));
    grid->HeaderMenu = &menu;
    grid->FocusCell(2, 2, true);
    // The menu opens on the press, before any release. It is hidden again before the release is
    // sent.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, centre(1, 0));
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, centre(1, 0));
    // A right click on a cell leaves the current cell at 2, 2.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, centre(1, 1));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    grid->SetDrawFooter(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, grid->viewport()->height() - 5));
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridLayout, SizingLineDragAndDoubleClickFitContents)
{
    letters(3, 3);
    grid->SetCells(1, 1, QStringLiteral("a much longer text than the column"));
    const QRect r = grid->CellRect(1, 0);
    // The sizing line is caught one pixel to the right of the header cell. The column starts 60
    // wide, so a drag of 30 gives 90.
    const QPoint line(r.right() + 1, r.center().y());
    drag(line, line + QPoint(30, 0));
    EXPECT_EQ(grid->GetColWidths(1), 90);
    // The line has moved with the new width, so its place is read again.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->CellRect(1, 0).right() + 1, line.y()));
    EXPECT_GT(grid->GetColWidths(1), 150);
}

TEST_F(GridLayout, ClickingHeadersSortsAndReverses)
{
    letters(3, 6);
    // The price type makes the header click sort by number: 9 comes before 10 and 100, where text
    // order would put 10 first. The x is no number and goes last.
    gc(2)->SetDataTypePro(dpPrice);
    const char* names[] = {"b", "a", "c", "a", "d"};
    const char* prices[] = {"10", "9", "2.5", "100", "x"};
    for (int r = 1; r <= 5; ++r) {
        grid->SetCells(1, r, names[r - 1]);
        grid->SetCells(2, r, prices[r - 1]);
    }
    grid->SetRowColor(1, Qt::red);  // the row of "b 10"
    auto column = [&](int c) {
        QStringList l;
        for (int r = 1; r <= 5; ++r)
            l << grid->Cells(c, r);
        return l.join(',');
    };
    click(2, 0);
    EXPECT_EQ(column(2), QStringLiteral("2.5,9,10,100,x"));
    EXPECT_EQ(grid->SortOptions.SortStyle, ssNumeric);
    // The colour travels with its row: "b 10" goes from row 1 to row 3 and takes the red along.
    EXPECT_EQ(grid->GetRowColor(3), QColor(Qt::red));
    EXPECT_NE(grid->GetRowColor(1), QColor(Qt::red));
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("b"));
    click(2, 0);
    EXPECT_EQ(column(2), QStringLiteral("x,100,10,9,2.5"));
    EXPECT_FALSE(grid->SortAscending);
    // Another column starts ascending again. The rows stand as d x, a 100, b 10, a 9, c 2.5 before
    // this click, so the two a rows must come out as 100, then 9.
    click(1, 0);
    // Equal names keep their order in both directions.
    EXPECT_EQ(column(1) + ";" + column(2), QStringLiteral("a,a,b,c,d;100,9,10,2.5,x"));
    // With CanSort off the click leaves the rows alone, yet SortDirection reads sdDescending
    // afterwards.
    grid->SortOptions.CanSort = false;
    click(1, 0);
    EXPECT_EQ(column(1), QStringLiteral("a,a,b,c,d"));
    EXPECT_EQ(grid->SortOptions.SortDirection, sdDescending);
}

TEST_F(GridLayout, AutomaticSortStyleFallsBackToTextForGood)
{
    letters(2, 4);
    grid->SortOptions.SortStyle = ssAutomatic;
    grid->SetCells(1, 1, "9");
    grid->SetCells(1, 2, "10");
    grid->SetCells(1, 3, "x");
    // One x among the values turns the whole sort to text, where 10 comes before 9. The style is
    // written back to SortOptions, so later sorts use it too.
    grid->SortByCol(1);
    EXPECT_EQ(grid->SortOptions.SortStyle, ssNormal);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("10"));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("9"));
}

TEST_F(GridLayout, BillGridSortReportsEveryExchange)
{
    letters(4, 4);
    grid->BusinessMode = bmBillGrid;
    gc(3)->SetDataTypePro(dpQuantity);
    const char* q[] = {"5", "x", "1"};
    for (int r = 1; r <= 3; ++r) {
        grid->SetCells(1, r, QString::number(r));
        grid->SetCells(3, r, q[r - 1]);
    }
    QList<QPair<int, int>> swaps;
    grid->OnCustomSort = [&](QObject*, int, int a, int b) { swaps << qMakePair(a, b); };
    // From 5 x 1, exchanging rows 1 and 2 gives x 5 1, then 2 and 3 gives x 1 5. Here x comes
    // before the numbers, unlike in the ascending header sort above.
    grid->SortBillGridByCol(3);
    EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("1"));
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("5"));
    EXPECT_EQ(swaps, (QList<QPair<int, int>>{{1, 2}, {2, 3}}));
}

TEST_F(GridLayout, RowOperationsKeepTheTwinInStep)
{
    letters(3, 5);
    grid->SetCreateLinkGrid(true);
    TStringExGrid* twin = grid->LinkGrid();
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->objectName(), QStringLiteral("LinkGrid"));
    EXPECT_EQ(twin->ColCount(), 10);
    EXPECT_EQ(twin->Tag, 99);
    for (int r = 1; r < 5; ++r) {
        grid->SetCells(1, r, QStringLiteral("row%1").arg(r));
        twin->SetCells(0, r, QStringLiteral("id%1").arg(r));
    }
    grid->SetRowColor(4, Qt::blue);
    // The row goes in at 2 in both grids, pushing row2 and id2 down to 3, and becomes the current
    // one.
    EXPECT_TRUE(grid->InsertRow(2));
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(twin->RowCount(), 6);
    EXPECT_EQ(grid->Cells(1, 2), QString());
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("row2"));
    EXPECT_EQ(twin->Cells(0, 3), QStringLiteral("id2"));
    EXPECT_EQ(grid->Row(), 2);
    // Row 0 means append: the count goes from 6 to 7, so the new row is number 6.
    EXPECT_TRUE(grid->InsertRow(0));
    EXPECT_EQ(grid->Row(), 6);

    grid->FocusCell(1, 3, true);
    // The rows now hold row1, nothing, row2, row3, row4, nothing. Blue stayed at position 4
    // through both inserts, but a delete does shift the colours.
    EXPECT_TRUE(grid->DeleteRow(3));  // row2 goes; row3 becomes current at its place
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("row3"));
    EXPECT_EQ(twin->Cells(0, 3), QStringLiteral("id3"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->GetRowColor(3), QColor(Qt::blue));  // the colour of position 4 moved up
    EXPECT_EQ(twin->RowCount(), grid->RowCount());

    grid->ClearAllRows();
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_TRUE(twin->Cells(0, 3).isEmpty());
    grid->SetRowCount(2);
    grid->SetCells(1, 1, "last");
    // The last data row is emptied instead of removed, and false tells the caller that the row
    // count did not change.
    EXPECT_FALSE(grid->DeleteRow(1));
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(grid->Cells(1, 1).isEmpty());

    grid->OnRowAdding = [](int, bool& can) { can = false; };
    EXPECT_FALSE(grid->InsertRow(1));

    TStringExGrid outside;
    // An outside grid takes the place of the grid's own twin, and CreateLinkGrid reads false from
    // then on.
    grid->SetLinkGrid(&outside);
    EXPECT_FALSE(grid->CreateLinkGrid());
    grid->OnRowAdding = nullptr;
    grid->InsertRow(0);
    EXPECT_EQ(outside.RowCount(), 5);
}

TEST_F(GridLayout, HeaderRowCellsAreTheCaptions)
{
    letters(3);
    // Text written to row 0 becomes the caption and is split at the bar: Cells reads back the
    // lower part, Caption1 the group.
    grid->SetCells(1, 0, QStringLiteral("客账|客账工时金额"));
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("客账工时金额"));
    EXPECT_EQ(gc(1)->Caption1(), QStringLiteral("客账"));
    // Column 5 does not exist yet, so writing its header grows the grid from 3 to 6 columns.
    grid->SetCells(5, 0, QStringLiteral("新列"));
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(gc(5)->Caption(), QStringLiteral("新列"));
    grid->ClearRow(0);
    EXPECT_TRUE(gc(1)->Caption().isEmpty());
    EXPECT_TRUE(gc(1)->ColName.isEmpty());
}

TEST_F(GridLayout, SetupGridColsHidesByDesignIndex)
{
    // The flag arrays may be shorter than the column count: {1, 1, 0} hides design index 2 and
    // says nothing about 3, which stays visible. The checks look positions up because hiding can
    // move columns.
    grid->SetupGridCols(5, {"", "code", "name", "qty", "id"}, {"", "编码", "名称", "数量", "ID"},
                        {0, 80, 120, 60, 40}, {1, 1, 0}, {0, 0, 0, 0, 1}, {0, 1}, {});
    EXPECT_EQ(grid->GetColWidths(grid->GetColByColIndex(2)), -1);
    EXPECT_GT(grid->GetColWidths(grid->GetColByColIndex(3)), 0);  // beyond the Visible array
    EXPECT_TRUE(gc(grid->GetColByColName("id"))->IsSystemID);
    EXPECT_TRUE(gc(grid->GetColByColName("code"))->ReadOnly());
}

namespace {
// A data set held in memory, with "at" as its cursor. FieldValue reads rows[at] unchecked, so it
// needs Eof to be false and an index that FieldIndex found; an unknown name gives -1.
class Table : public TGridDataSet {
public:
    QStringList fields;
    QList<QVariantList> rows;
    int at = 0;
    bool active = true;
    bool Active() const override { return active; }
    int FieldIndex(const QString& f) const override { return int(fields.indexOf(f)); }
    void First() override { at = 0; }
    bool Eof() const override { return at >= rows.size(); }
    void Next() override { ++at; }
    QVariant FieldValue(int f) const override { return rows[at][f]; }
};
} // namespace

TEST_F(GridLayout, LoadFromDataSetFillsColumnsByFieldName)
{
    letters(4, 9);
    gc(1)->SetFieldName("code");
    gc(3)->SetFieldName("qty");
    Table t;
    // The fields stand in another order than the columns, so a match by position would swap code
    // and quantity.
    t.fields = {"qty", "code"};
    t.rows = {{QVariant(3), QVariant("A01")}, {QVariant(), QVariant("A02")}};
    t.rows << QVariantList{QVariant(0.1 + 0.2), QVariant(true)} << QVariantList{QVariant(-12.5), QVariant(1e-7)}
           << QVariantList{QVariant(QDateTime(QDate(2024, 5, 1), QTime(8, 30))), QVariant(QDate(2024, 5, 2))};
    grid->DataSet = &t;
    // Column 2 has no field to overwrite this text, so row 5 reads empty there only if loading
    // clears old cells.
    grid->SetCells(2, 5, "stale");
    EXPECT_TRUE(grid->LoadFromDataSet());
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->GetRows(1), (QStringList{"", "A01", "", "3"}));
    EXPECT_EQ(grid->GetRows(2), (QStringList{"", "A02", "", ""}));
    // Values read as their texts: floats with 15 digits, booleans and dates in the program's form.
    EXPECT_EQ(grid->GetRows(3), (QStringList{"", "True", "", "0.3"}));
    EXPECT_EQ(grid->GetRows(4), (QStringList{"", "1E-7", "", "-12.5"}));
    EXPECT_EQ(grid->GetRows(5), (QStringList{"", "2024-05-02", "", "2024-05-01 08:30:00"}));
    // An empty data set still loads and leaves just the header row; false is kept for one that is
    // not active.
    t.rows.clear();
    EXPECT_TRUE(grid->LoadFromDataSet());
    EXPECT_EQ(grid->RowCount(), 1);
    t.active = false;
    EXPECT_FALSE(grid->LoadFromDataSet());
}
