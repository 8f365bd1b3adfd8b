// The grid helper: which editor a cell gets, what goes back into the cell, keys, dates, check boxes.
#include "controls/edit/ExComboBox.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "tests/support/MouseGestures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Date cells are written with slashes, unlike the dashes the typed edit shows.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

// Design column numbers. They start at 1 because column 0 is the grid's fixed one.
enum Col { cName = 1, cQty, cPrice, cDate, cStamp, cDue, cDone, cKind, cCode, cLast };
} // namespace

class GridHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win = std::make_unique<QWidget>();
        win->resize(900, 300);
        grid = new TStringExGrid(win.get());
        grid->setGeometry(5, 5, 880, 220);
        // cLast is 10, so this makes columns 0 to 10. At 76 each they take 836 of the grid's 880,
        // which keeps the cells the tests click in view.
        grid->SetColCount(cLast + 1);
        grid->SetRowCount(5);
        for (int i = 0; i <= cLast; ++i) {
            // Design column and position start out equal; the tests still go through
            // GetColByColIndex to find a column's position.
            grid->GridCol(i)->ColIndex = i;
            grid->GridCol(i)->ColName = QStringLiteral("c%1").arg(i);
            grid->SetColWidths(i, 76);
        }
        other = new QLineEdit(win.get());
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(5, 250, 100, 22);
        helper = std::make_unique<TGridHelper>(win.get());
        helper->SetGrid(grid);
        win->show();
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        // The focus starts outside the grid, so the first click of a test also enters the grid.
        other->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The helper goes before the window: on its way out it gives the grid its own handlers
        // back, so the grid still has to exist.
        helper.reset();
        win.reset();
    }

    // The user clicks a cell given by design column.
    void click(int design, int row)
    {
        // The helper's records use design columns while CellRect wants the position on screen,
        // hence the conversion.
        const int col = grid->GetColByColIndex(design);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(col, row).center());
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        // Sent to whichever widget holds the focus, as a real keyboard would, so a test also
        // proves that the right widget had it.
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    QString cell(int design, int row) const { return grid->GetGridCell(design, row); }
    // The pointer is checked first because it can be null while no cell has needed the combo.
    // isHidden asks about the widget itself, whatever its parents' state.
    bool comboShown() const { return helper->ExComboBox() && !helper->ExComboBox()->isHidden(); }
    bool panelShown() const { return helper->CheckPanel() && !helper->CheckPanel()->isHidden(); }

    std::unique_ptr<QWidget> win;
    TStringExGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<TGridHelper> helper;
};

TEST_F(GridHelperTest, FirstRecordInOrderOfRegistrationWins)
{
    // The arguments are design column, row (-1 for all rows), kind of editor, the no-write-back
    // flag and the edit type.
    helper->AddCellEditor(cName, -1, 3, false, 0);
    helper->AddCellEditor(cName, 3, 5, false, 0);
    helper->AddCellEditor(cQty, 2, 1, true, 1);
    struct Case {
        int col, row, kind, editType;
        bool noWriteBack;
    } cases[] = {
        {cName, 3, 3, 0, false},  // the all-rows record listed first beats the row 3 one
        {cName, 1, 3, 0, false},
        {cQty, 2, 1, 1, true},
        {cQty, 3, 0, 0, true},    // no record: no editor, nothing written back
        {cPrice, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Kind 0 alone does not tell whether a record was found: it is also the kind of a plain
        // text editor, as the next test shows. NoWriteBack is true when there is none, so leaving
        // such a cell writes nothing.
        const auto e = helper->FindCellEditor(c.col, c.row);
        EXPECT_EQ(e.Kind, c.kind) << c.col << "," << c.row;
        EXPECT_EQ(e.EditType, c.editType) << c.col << "," << c.row;
        EXPECT_EQ(e.NoWriteBack, c.noWriteBack) << c.col << "," << c.row;
    }
}

TEST_F(GridHelperTest, EachKindShowsItsEditorOverTheCell)
{
    // Kind 1 has a detail button, 0 no button, 5, 6 and 7 are the date kinds, 2 the check box, 3 a
    // list and 4 a drop-down grid. Write-back is off throughout.
    helper->AddCellEditor(cName, -1, 1, true, 0);
    helper->AddCellEditor(cQty, -1, 0, true, 1);
    helper->AddCellEditor(cDate, -1, 5, true, 0);
    helper->AddCellEditor(cStamp, -1, 6, true, 0);
    helper->AddCellEditor(cDue, -1, 7, true, 0);
    helper->AddCellEditor(cDone, -1, 2, true, 0);
    helper->AddCellEditor(cKind, -1, 3, true, 0);
    helper->AddCellEditor(cCode, -1, 4, true, 0);
    struct Case {
        int col;
        const char* shown;  // "combo", "panel" or "grid" (no editor, the grid keeps the focus)
        TExComboBoxStyle style;
        bool button;
        TButtonGlyphMode glyph;
    } cases[] = {
        {cName, "combo", ecsNone, true, bmDETAIL},   {cQty, "combo", ecsNone, false, bmDOWN},
        {cDate, "combo", ecsDate, true, bmDOWN},     {cStamp, "combo", ecsDateTime, true, bmDOWN},
        {cDue, "combo", ecsTextDate, true, bmDOWN},  {cDone, "panel", ecsNone, false, bmDOWN},
        {cKind, "combo", ecsList, true, bmDOWN},     {cCode, "combo", ecsGrid, true, bmDOWN},
        {cPrice, "grid", ecsNone, false, bmDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        // The row stays the same and the clicks go from column to column, so one combo has to
        // change its style, button and glyph from one cell to the next.
        click(c.col, 2);
        EXPECT_EQ(grid->GetCurColIndex(), c.col);
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(comboShown(), shown == QLatin1String("combo"));
        EXPECT_EQ(panelShown(), shown == QLatin1String("panel"));
        if (shown == QLatin1String("combo"))
            EXPECT_EQ(QApplication::focusWidget(), helper->ExComboBox());
        else if (shown == QLatin1String("panel"))
            EXPECT_EQ(QApplication::focusWidget(), helper->CheckPanel());
        else  // the grid, or its own in-place editor once the helper's editor was left
            EXPECT_TRUE(grid->OwnsWidget(QApplication::focusWidget()));
        if (shown == QLatin1String("combo")) {
            TExComboBox* combo = helper->ExComboBox();
            EXPECT_EQ(combo->ExStyle(), c.style);
            EXPECT_EQ(combo->Button().Visible(), c.button);
            if (c.button)
                EXPECT_EQ(combo->Button().GlyphMode(), c.glyph);
            // CellRect is in the viewport's coordinates and the combo is a child of the window, so
            // the corner has to be mapped. The combo covers the cell exactly.
            const QRect r = grid->CellRect(grid->Col(), 2);
            EXPECT_EQ(combo->geometry(),
                      QRect(grid->viewport()->mapTo(win.get(), r.topLeft()), r.size()));
        }
        // Holds for cPrice as well: the helper notes the cell entered even when it shows no editor
        // there.
        EXPECT_EQ(helper->EditedCol(), c.col);
        EXPECT_EQ(helper->EditedRow(), 2);
    }
    // cQty gave the combo edit type 1. The last cell to use it, cCode, has type 0 and must set it
    // back to etString, or its keys would still be filtered as numbers.
    EXPECT_EQ(helper->ExComboBox()->EditType(), etString);
}

TEST_F(GridHelperTest, CellTextIsNormalisedForTheEditor)
{
    // Edit type 1 reads the cell as an integer and 2 as a float, so "12abc" and "x" both show as 0
    // and "3.50" as "3.5".
    helper->AddCellEditor(cQty, -1, 0, false, 1);
    helper->AddCellEditor(cPrice, -1, 0, false, 2);
    helper->AddCellEditor(cDate, -1, 5, false, 0);
    helper->AddCellEditor(cStamp, -1, 6, false, 0);
    helper->AddCellEditor(cDue, -1, 7, false, 0);
    struct Case {
        int col;
        QString before, editor, after;  // the cell, the editor's text, the cell once selected
    } cases[] = {
        {cQty, "42", "42", "42"},
        {cQty, "12abc", "0", "12abc"},
        {cPrice, "3.50", "3.5", "3.50"},
        {cPrice, "x", "0", "x"},
        {cDate, "2024-3-5", "2024/03/05", "2024/03/05"},
        {cDate, "", today(), today()},            // an empty date cell gets today at once
        {cDate, "not a date", today(), today()},
        {cStamp, "2024-03-05 08:09:10", "2024/03/05 08:09:10", "2024/03/05 08:09:10"},
        {cDue, "", "", ""},                       // a text date may stay empty
        {cDue, "2024-3-5", "2024-3-5", "2024-3-5"},
    };
    int row = 1;
    const Case* previous = nullptr;
    int previousRow = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before + QStringLiteral(" in ") + QString::number(c.col)).toStdString());
        // Rows 2 and 1 take turns, so two cases in the same column still mean a different cell and
        // the editor is set up afresh.
        row = row == 1 ? 2 : 1;
        // The text has to be in the cell before the click, because selecting the cell is what
        // makes the editor read it.
        grid->SetGridCell(c.col, row, c.before);
        click(c.col, row);
        // The cell left gets the editor's text back (write-back is on), and setting up the
        // editor for the new cell leaves it alone.
        if (previous && previous->col != cStamp && previous->col != c.col)
            EXPECT_EQ(cell(previous->col, previousRow), previous->editor);
        // Kept for the next turn, when this cell is left. For "12abc" that shows both steps:
        // selected, the cell still reads "12abc"; after the click into cPrice it reads "0", the
        // editor's text.
        previous = &c;
        previousRow = row;
        // Number cells differ here from date cells: the tidied number is in the editor alone at
        // this point, while a date or date-time cell already holds the tidied text.
        EXPECT_EQ(helper->LastText(), c.editor);
        if (c.col == cStamp)
            EXPECT_EQ(cell(c.col, row).left(10), c.after.left(10));
        else
            EXPECT_EQ(cell(c.col, row), c.after);
    }
}

TEST_F(GridHelperTest, TypedTextGoesIntoTheCellAndReturnsUnlessNoWriteBack)
{
    for (bool noWriteBack : {false, true}) {
        SCOPED_TRACE(noWriteBack);
        helper = std::make_unique<TGridHelper>(win.get());
        // By now the assignment has destroyed the helper of the round before, which handed the
        // grid its own handlers back. Taking the grid earlier would hook into handlers about to be
        // removed.
        helper->SetGrid(grid);
        helper->AddCellEditor(cName, -1, 1, noWriteBack, 0);
        grid->SetGridCell(cName, 1, QStringLiteral("old"));
        click(cName, 1);
        ASSERT_EQ(QApplication::focusWidget(), helper->ExComboBox());
        QTest::keyClicks(helper->ExComboBox(), QStringLiteral("ab"));
        EXPECT_EQ(cell(cName, 1), QStringLiteral("ab")); // the text is selected: typing replaces it
        // A handler rewrites the cell behind the editor's back.
        grid->SetGridCell(cName, 1, QStringLiteral("changed"));
        // cQty has no record, so no editor opens there; the click just makes the helper leave the
        // cName cell.
        click(cQty, 2);
        // The flag concerns leaving alone: the typed "ab" reached the cell in both rounds. With
        // write-back on, the editor's text goes in once more and covers "changed".
        EXPECT_EQ(cell(cName, 1), noWriteBack ? QStringLiteral("changed") : QStringLiteral("ab"));
    }
}

TEST_F(GridHelperTest, LeavingDateEditorsWritesTheDateOrLeavesTextDatesEmpty)
{
    // Both records have write-back off, yet the cells still end up with a tidied date: the date
    // kinds see to that themselves when left.
    helper->AddCellEditor(cDate, -1, 5, true, 0);
    helper->AddCellEditor(cDue, -1, 7, true, 0);
    struct Case {
        int col;
        QString typed, cell;
    } cases[] = {
        {cDue, "", ""},                 // emptied by the user: stays empty
        {cDue, "2024-1-6", "2024/01/06"},
        {cDue, "soon", today()},        // not a date: today
        {cDate, "", today()},           // a date cell emptied gets today when left
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ++row;
        // A valid old date in a new row for each case, so neither an expected "" nor today's date
        // can be a leftover.
        grid->SetGridCell(c.col, row, QStringLiteral("2020-02-02"));
        click(c.col, row);
        TExComboBox* combo = helper->ExComboBox();
        ASSERT_EQ(QApplication::focusWidget(), combo);
        combo->setText(c.typed);
        // The focus leaves the grid altogether here, instead of moving to another cell.
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(cell(c.col, row), c.cell);
    }
}

TEST_F(GridHelperTest, ReadOnlyGridShowsNoEditorAndLeavingWritesNothing)
{
    // Chosen as the strictest case: a date cell with write-back on would get today's date as soon
    // as it is selected, if the grid were not read-only.
    helper->AddCellEditor(cDate, -1, 5, false, 0);
    grid->SetReadOnly(true);
    grid->SetGridCell(cDate, 1, QString());
    click(cDate, 1);
    EXPECT_FALSE(comboShown());
    // 0 means no cell is being edited, so leaving has nothing to write back.
    EXPECT_EQ(helper->EditedCol(), 0);
    EXPECT_EQ(cell(cDate, 1), QString());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(cell(cDate, 1), QString());
}

TEST_F(GridHelperTest, CheckCellsToggleOnTheirPanelAndDrawATick)
{
    helper->AddCellEditor(cDone, -1, 2, true, 0);
    grid->ZebraColor = QColor(240, 240, 200);
    grid->Color = QColor(Qt::white);
    grid->DrawZebra = true;
    // The cell's text is the state: "1" is ticked, "0" is not.
    grid->SetGridCell(cDone, 1, QStringLiteral("1"));
    grid->SetGridCell(cDone, 2, QStringLiteral("0"));
    click(cDone, 1);
    ASSERT_TRUE(panelShown());
    QCheckBox* box = helper->CheckBox();
    EXPECT_TRUE(box->isChecked());
    // The panel covers the cell and has to take its background: white in row 1, the zebra colour
    // in row 2 further down.
    EXPECT_EQ(helper->CheckPanel()->palette().color(QPalette::Window), QColor(Qt::white));
    // A click on the panel beside the box toggles it and writes the cell.
    QTest::mouseClick(helper->CheckPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(cell(cDone, 1), QStringLiteral("0"));
    click(cDone, 2);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(helper->CheckPanel()->palette().color(QPalette::Window), QColor(240, 240, 200));
    // This click lands on the box itself. It has to count once: if the panel toggled as well, the
    // cell would be back at "0".
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_EQ(cell(cDone, 2), QStringLiteral("1"));

    // Painted: a "0" cell is blank (its text is covered), a "1" cell carries a mark.
    other->setFocus();
    helper->CheckPanel()->hide();
    // Rows 3 and 4 have not been edited in this test, so what is painted there comes from the
    // grid's own drawing and not from an editor.
    grid->SetGridCell(cDone, 3, QStringLiteral("0"));
    grid->SetGridCell(cDone, 4, QStringLiteral("1"));
    QImage img(grid->viewport()->size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        grid->PaintGrid(p, img.rect());
    }
    auto inkIn = [&](int row) {
        // The edges are trimmed so that grid lines do not count as ink.
        const QRect r = grid->CellRect(grid->GetColByColIndex(cDone), row).adjusted(1, 1, -2, -2);
        // The background is taken from the cell's own corner, so the count works for white and
        // zebra rows alike.
        const QRgb bg = img.pixel(r.topLeft());
        int ink = 0;
        // Each pixel that differs from the background adds 1.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += img.pixel(x, y) != bg;
        return ink;
    };
    EXPECT_EQ(inkIn(3), 0);
    EXPECT_GT(inkIn(4), 0);
}

TEST_F(GridHelperTest, EnterAndArrowsMoveTheGridAndTheEditorFollows)
{
    // Every column from cName to cLast gets a plain editor, so wherever a key leads, the focus
    // must end up in the combo again.
    for (int c = cName; c <= cLast; ++c)
        helper->AddCellEditor(c, -1, 0, true, 1);
    // Five rows with a fixed row 0 make 4 the last one. With AutoNext off, Enter stays in its
    // cell, while the arrows move either way.
    struct Case {
        bool autoNext;
        int fromCol, fromRow;
        Qt::Key key;
        int toCol, toRow;
    } cases[] = {
        {true, cName, 1, Qt::Key_Return, cQty, 1},
        {true, cLast, 1, Qt::Key_Return, 1, 2},      // last design column: next row, first non-fixed
        {true, cLast, 4, Qt::Key_Return, cLast, 4},  // not past the last row
        {false, cName, 1, Qt::Key_Return, cName, 1},
        {false, cName, 1, Qt::Key_Down, cName, 2},
        {false, cQty, 2, Qt::Key_Up, cQty, 1},
        {false, cQty, 2, Qt::Key_Right, cPrice, 2},
        {false, cQty, 2, Qt::Key_Left, cName, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 key %3").arg(c.fromCol).arg(c.fromRow).arg(int(c.key)).toStdString());
        grid->AutoNext = c.autoNext;
        click(c.fromCol, c.fromRow);
        // The key goes to the combo and not to the grid, so the moves below prove that the helper
        // passes it on.
        ASSERT_EQ(QApplication::focusWidget(), helper->ExComboBox());
        key(c.key);
        EXPECT_EQ(grid->GetCurColIndex(), c.toCol);
        EXPECT_EQ(grid->Row(), c.toRow);
        // The grid's position and the helper's record of the edited cell have to move together, or
        // the next text would go into the old cell.
        EXPECT_EQ(helper->EditedCol(), c.toCol);
        EXPECT_EQ(helper->EditedRow(), c.toRow);
        EXPECT_EQ(QApplication::focusWidget(), helper->ExComboBox());
    }
}

TEST_F(GridHelperTest, ButtonsAndListsReachTheFormsHandlers)
{
    helper->AddCellEditor(cName, -1, 1, true, 0);
    helper->AddCellEditor(cKind, -1, 3, true, 0);
    QStringList log;
    grid->OnButtonClick = [&](QObject* sender) {
        log << (sender == grid ? QStringLiteral("button:grid") : QStringLiteral("button:?"));
        // The handler writes to the grid alone. The combo still has the focus and its own text, so
        // the helper has to bring "picked" into it, or leaving could put the old text back.
        grid->SetGridCell(cName, 1, QStringLiteral("picked"));
    };
    helper->OnLoadData = [&](QObject* sender, TStringExGrid* g, TExComboBox* combo) {
        log << QStringLiteral("load");
        EXPECT_EQ(sender, helper.get());
        EXPECT_EQ(g, grid);
        combo->SetItems({QStringLiteral("甲"), QStringLiteral("乙")});
    };
    // The combo's text is logged to show that the choice is already in it when the handler runs.
    helper->OnSelectedData = [&](QObject*, TStringExGrid*, TExComboBox* combo) { log << QStringLiteral("selected:") + combo->text(); };

    click(cName, 1);
    helper->ExComboBox()->Button().Button()->click();
    EXPECT_EQ(helper->ExComboBox()->text(), QStringLiteral("picked"));
    EXPECT_EQ(cell(cName, 1), QStringLiteral("picked"));

    click(cKind, 1);
    TExComboBox* combo = helper->ExComboBox();
    // Opens the list from code; the two items come from the OnLoadData handler.
    combo->DropDownMessage(false);
    ASSERT_TRUE(combo->Dropped());
    // While the list is open the arrows and Enter pick from it instead of moving the grid.
    QTest::keyClick(combo, Qt::Key_Down);
    // The first Down lands on the first item, so the second is needed to reach 乙.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(cell(cKind, 1), QStringLiteral("乙"));
    // Comparing the whole log fixes the order and shows that each handler ran once.
    EXPECT_EQ(log, (QStringList{"button:grid", "load", "selected:乙"}));
}

TEST_F(GridHelperTest, GainingFocusShowsTheEditorAndHandlersChain)
{
    helper->AddCellEditor(cName, -1, 1, true, 0);
    QStringList log;
    // A handler the form set before the helper took the grid.
    helper->SetGrid(nullptr);
    // These are set while the helper is detached. Taking the grid again, it has to keep them and
    // call them besides its own work.
    grid->OnSelectCell = [&](QObject*, int col, int row, bool&) { log << QStringLiteral("select %1,%2").arg(col).arg(row); };
    grid->OnEnter = [&](QObject*) { log << QStringLiteral("enter"); };
    helper->SetGrid(grid);
    grid->SetCol(grid->GetColByColIndex(cName));
    grid->SetRow(2);
    // Moving to the start cell may already have logged selections; the check is about the focus
    // alone.
    log.clear();
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(comboShown());
    EXPECT_EQ(QApplication::focusWidget(), helper->ExComboBox());
    // Gaining the focus reports the current cell as selected though it has not changed, and does
    // so before the form's enter handler.
    EXPECT_EQ(log, (QStringList{"select 1,2", "enter"}));

    // Without the helper the grid has its own handlers back.
    helper.reset();
    log.clear();
    // The form's handler answers once, now without a helper in between. TearDown resets the helper
    // again, which does nothing on an empty pointer.
    grid->FocusCell(2, 1, true);
    EXPECT_EQ(log, QStringList{"select 2,1"});
}

TEST_F(GridHelperTest, SeveralHelpersOnOneFormNameTheirEditorsApart)
{
    auto* second = new TStringExGrid(win.get());
    second->setGeometry(5, 230, 300, 60);
    second->SetColCount(3);
    second->SetRowCount(3);
    for (int i = 0; i < 3; ++i)
        second->GridCol(i)->ColIndex = i;
    // A local object, so it is gone before TearDown destroys the window it was built on.
    TGridHelper two(win.get());
    two.SetGrid(second);
    helper->AddCellEditor(cName, -1, 1, true, 0);
    helper->AddCellEditor(cDone, -1, 2, true, 0);
    two.AddCellEditor(1, -1, 1, true, 0);
    two.AddCellEditor(2, -1, 2, true, 0);
    // The editors are made as cells are entered. The first grid's cells come first, and its
    // editors are expected to carry 0.
    click(cName, 1);
    click(cDone, 1);
    // A child added to a window already on screen stays hidden until it is shown.
    second->show();
    second->FocusCell(1, 1, true);
    second->FocusCell(2, 1, true);
    // Both pointers are used below, so the test has to stop here if either editor was not made.
    ASSERT_TRUE(two.ExComboBox() && two.CheckPanel());
    EXPECT_EQ(helper->ExComboBox()->objectName(), QStringLiteral("HelperExComboBox0"));
    EXPECT_EQ(helper->CheckPanel()->objectName(), QStringLiteral("PanelHelperCheckBox0"));
    EXPECT_EQ(helper->CheckBox()->objectName(), QStringLiteral("HelperCheckBox0"));
    EXPECT_EQ(two.ExComboBox()->objectName(), QStringLiteral("HelperExComboBox1"));
    // The number does not count helpers: the second one's combo has 1, its panel 2. Within a
    // helper, panel and check box share a number.
    EXPECT_EQ(two.CheckPanel()->objectName(), QStringLiteral("PanelHelperCheckBox2"));
    EXPECT_EQ(two.CheckBox()->objectName(), QStringLiteral("HelperCheckBox2"));
    EXPECT_EQ(two.ExComboBox()->parentWidget(), win.get());
}

// Every key typed into a cell with a combo reaches the cell, whether it reaches the combo (the
// focus) or the grid under it, the first key included.
TEST_F(GridHelperTest, EveryTypedKeyReachesTheCell)
{
    helper->AddCellEditor(cQty, -1, 0, false, 2);
    helper->AddCellEditor(cName, -1, 1, false, 0);
    struct Case {
        int col;
        // True sends the keys to the grid although the combo has the focus, so the helper has to
        // hand them over.
        bool toGrid;
        const char* typed;
        const char* cell;
    } cases[] = {
        {cQty, false, "25", "25"}, // the float cell shows 0 until typed over
        {cQty, true, "37", "37"},
        {cName, false, "ab", "ab"},
        {cName, true, "xy", "xy"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.toGrid ? " to the grid" : " to the focus"));
        ++row;
        click(c.col, row);
        ASSERT_TRUE(comboShown());
        for (QChar ch : QString::fromUtf8(c.typed))
            QTest::keyClicks(c.toGrid ? static_cast<QWidget*>(grid) : QApplication::focusWidget(), QString(ch));
        // Both characters have to arrive in order. "37" would come out as "7" if the second key
        // replaced the first, and as "037" if the first did not replace the 0 shown.
        EXPECT_EQ(cell(c.col, row), QString::fromUtf8(c.cell));
        EXPECT_EQ(QApplication::focusWidget(), helper->ExComboBox());
    }
}

namespace {
// The drop-down grid of a cell: one shown column of names.
class NameTable : public TDropDataSet {
public:
    QStringList names{QStringLiteral("捷达"), QStringLiteral("宝来"), QStringLiteral("速腾")};
    // The one reading position: First sets it to the start, Next moves it on, and FieldValue reads
    // the name there.
    int at = 0;
    bool Active() const override { return true; }
    // "Name" is the one field known; any other name gives -1, so ColText has to match it exactly.
    int FieldIndex(const QString& f) const override { return f == QLatin1String("Name") ? 0 : -1; }
    void First() override { at = 0; }
    // True at 3, one past the last of the three names. FieldValue must not be called then, as it
    // would read outside the list.
    bool Eof() const override { return at >= names.size(); }
    void Next() override { ++at; }
    QVariant FieldValue(int) const override { return names[at]; }
    int FieldCount() const override { return 1; }
    QString FieldName(int) const override { return QStringLiteral("Name"); }
};
} // namespace

// The mouse the user's way through a cell with a drop-down grid: the wheel and a press over the
// grid, a double click on the cell opens its drop-down, a double click on a row takes that row
// into the cell.
TEST_F(GridHelperTest, DoubleClickOnADropDownRowWritesItIntoTheCell)
{
    NameTable table;
    helper->AddCellEditor(cName, -1, 4, false, 0);
    helper->OnLoadData = [&](QObject*, TStringExGrid*, TExComboBox* combo) {
        combo->SetDataSet(&table);
        // Names the field to show, which the table finds as field 0.
        combo->ColText = QStringLiteral("Name");
    };
    testsupport::Wheel(grid->viewport(), grid->CellRect(cName, 1).center(), -1);
    click(cName, 1);
    ASSERT_TRUE(comboShown());
    TExComboBox* combo = helper->ExComboBox();
    // After the click the combo lies over the cell, so a double click on the cell reaches the
    // combo.
    testsupport::DoubleClick(combo, combo->rect().center());
    ASSERT_TRUE(combo->Dropped());
    TStringExGrid* drop = combo->GetDropGrid();
    testsupport::Wheel(drop->viewport(), drop->CellRect(0, 1).center(), 1);
    // Row 0 of the drop-down grid is its heading, so row 1 is 捷达 and row 2 is 宝来.
    testsupport::DoubleClick(drop->viewport(), drop->CellRect(0, 2).center());
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(cell(cName, 1), QStringLiteral("宝来"));
    // Closing the drop-down leaves the focus in the combo, so the user can go on typing in the
    // same cell.
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // Going to another cell writes the combo's text back once more, as write-back is on; the
    // picked name has to survive that.
    testsupport::DoubleClick(grid->viewport(), grid->CellRect(cQty, 2).center());
    EXPECT_EQ(cell(cName, 1), QStringLiteral("宝来"));
}
