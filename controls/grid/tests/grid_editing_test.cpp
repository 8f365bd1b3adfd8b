// Typing into cells, Enter with AutoNext, the character filter, the editing cycle and its events.
#include "GridFixture.h"

#include "controls/grid/MoneyStyle.h"
#include "tests/support/MouseGestures.h"

#include <QAction>
#include <QToolButton>

namespace {

// One row of the filter table: typed is sent as keystrokes, and cell is what the grid must hold
// afterwards, before the editor is closed.
struct FilterCase {
    TDataTypePro type;
    int decimals;
    const char* typed;
    const char* cell;
};

} // namespace

using GridEditing = GridFixture;

// The cell is read while the editor is still open, so each keystroke, Backspace included, must
// reach the grid at once and not only on leaving.
TEST_F(GridEditing, TypedCharacterOpensEditorAndReachesCellAtOnce)
{
    letters(3);
    grid->FocusCell(1, 1, true);
    type(QStringLiteral("螺丝x"));
    ASSERT_TRUE(editorShown());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("螺丝x"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("螺丝"));
}

TEST_F(GridEditing, CharacterFilterByDataType)
{
    // Refused characters are dropped and the rest kept: a second point turns 1.2.3 into 1.23, and
    // with 0 decimals the point goes too, so 1.5 becomes 15. A price takes the signs of a sum but
    // not letters. A code is raised to upper case and loses its spaces.
    const FilterCase cases[] = {
        {dpQuantity, 2, "1,5", "15"},
        {dpQuantity, 2, "1.5", "1.5"},
        {dpQuantity, 2, "1.2.3", "1.23"},
        {dpQuantity, 0, "1.5", "15"},
        {dpPrice, 2, "2*3+1/a", "2*3+1/"},
        {dpInteger, 0, "1x2-", "12-"},
        {dpCode, 0, "ab-1_z.", "AB-1_Z."},
        {dpCode, 0, "a b", "AB"},
        {dpDate, 0, "2024/5.1a", "2024/5.1"},
        {dpDateTime, 0, "2024-05-01 08:30x", "2024-05-01 08:30"},
        {dpString, 0, "a,b x", "a,b x"},
    };
    letters(3);
    for (const auto& c : cases) {
        // Going through dpString first means that a case repeating the type of the one before it
        // still makes a real change of type.
        gc(1)->SetDataTypePro(dpString);
        gc(1)->SetDataTypePro(c.type);
        gc(1)->SetDataDec(c.decimals);
        grid->SetCells(1, 1, QString());
        // Leaving the cell and coming back makes each case begin as a fresh arrival on an empty
        // cell.
        grid->FocusCell(2, 1, true);
        grid->FocusCell(1, 1, true);
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf8(c.cell)) << "typed " << c.typed;
        // The cell must be checked before this Escape, which puts back the text from before
        // editing. Hiding the editor then lets the next case set up the column with no edit open.
        key(Qt::Key_Escape);
        grid->HideEditor();
    }
}

TEST_F(GridEditing, EnterWithAutoNextSkipsReadOnlyAndStopsAtHiddenColumn)
{
    letters(5, 3);  // A fixed, then B editable, C read-only, D editable, E hidden
    grid->AutoNext = true;
    gc(2)->SetReadOnly(true);
    grid->HideCol(4);
    grid->FocusCell(1, 1, true);
    key(Qt::Key_Return);
    // C is read-only and is passed over, so Enter goes from B to D.
    EXPECT_EQ(grid->Col(), 3);
    key(Qt::Key_Return);
    // Only the hidden E lies to the right of D, so Enter wraps to the first editable column of the
    // next row.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    // Row 2 is the last of the three rows, header included, so Enter has nowhere to go and the
    // cell stays current.
    grid->FocusCell(3, 2, true);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditing, EnterTypesAndMovesThroughABillRow)
{
    letters(4, 3);
    grid->AutoNext = true;
    grid->FocusCell(1, 1, true);
    type(QStringLiteral("a1"));
    key(Qt::Key_Return);
    type(QStringLiteral("b2"));
    key(Qt::Key_Return);
    type(QStringLiteral("c3"));
    key(Qt::Key_Return);
    type(QStringLiteral("d4"));
    // The first entry is the fixed column, which stays empty. The Enter after c3 wrapped to row 2,
    // where d4 was typed without any further key to open the editor.
    EXPECT_EQ(grid->GetRows(1), (QStringList{QString(), "a1", "b2", "c3"}));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("d4"));
    // Without AutoNext, Enter closes the editor and opens it again.
    grid->AutoNext = false;
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(GridEditing, ArrowKeysMoveTheCurrentCellAndCloseTheEditor)
{
    letters(4, 6);
    grid->FocusCell(1, 1, true);
    type(QStringLiteral("x"));
    // Down works from inside the open editor: it moves to the next row and the typed text stays in
    // the cell left behind.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("x"));
    key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    // With four columns and six rows, of which column 0 and row 0 are fixed, the far corner is
    // column 3, row 5 and the near one column 1, row 1.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 5);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);  // never into the header row
    // Inside an open editor Left moves the caret without leaving the cell.
    grid->FocusCell(2, 1, true);
    type(QStringLiteral("ab"));
    // Two steps left over the two letters bring the caret to 0, and the current column must still
    // be 2. Compare the Right key above, which changed the cell because no editor was open.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(editor()->cursorPosition(), 0);
}

TEST_F(GridEditing, EscRestoresTheTextOfTheCellWhenTheEditorOpened)
{
    letters(3);
    grid->SetCells(1, 1, QStringLiteral("old"));
    grid->FocusCell(1, 1, true);
    // F2 opens the cell to edit in place with the caret at the end, so typing appends to old.
    // Typing without F2 would replace the value.
    key(Qt::Key_F2);
    type(QStringLiteral("new"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("oldnew"));
    // Each keystroke has already gone into the cell, so Escape has to write the earlier text back,
    // not merely close the editor.
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("old"));
}

TEST_F(GridEditing, LeavingADateCellNormalisesIt)
{
    // Text that is no date is emptied, single-digit months and days are padded, and a date-time
    // gains the parts it lacks: 2024-5-1 8:30 is stored as 2024-05-01 08:30:00.
    const struct {
        TDataTypePro type;
        const char* typed;
        const char* stored;
    } cases[] = {
        {dpDate, "abc", ""},
        {dpDate, "2024-5-1", "2024-05-01"},
        {dpDateMonth, "2024-05", "2024-05"},
        {dpDateTime, "2024-05-01", "2024-05-01 00:00:00"},
        {dpDateTime, "2024-5-1 8:30", "2024-05-01 08:30:00"},
    };
    letters(3);
    for (const auto& c : cases) {
        gc(1)->SetDataTypePro(c.type);
        grid->SetCells(1, 1, QString::fromUtf8(c.typed));  // typed texts pass the filter only in part
        grid->FocusCell(1, 1, true);
        // No editor was opened here; moving off the cell is enough to have its text put in order.
        key(Qt::Key_Right);
        EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf8(c.stored)) << c.typed;
    }
    // A refused selection still normalises the cell being left.
    gc(1)->SetDataTypePro(dpDate);
    grid->SetCells(1, 1, QStringLiteral("2024-5-2"));
    grid->FocusCell(1, 1, true);
    // The handler refuses column 2, which is where Right would go. The current cell stays put, yet
    // its text must be put in order all the same.
    grid->OnSelectCell = [](QObject*, int col, int, bool& can) { can = col != 2; };
    key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("2024-05-02"));
}

TEST_F(GridEditing, EditingEventsFireInOrder)
{
    letters(3);
    QStringList log;
    grid->OnEditing = [&](QObject*) { log << "editing"; };
    grid->OnEdited = [&](QObject*) { log << "edited"; };
    grid->OnSetEditText = [&](QObject*, int c, int r, const QString& v) {
        log << QStringLiteral("set %1,%2=%3").arg(c).arg(r).arg(v);
    };
    grid->FocusCell(1, 1, true);
    type(QStringLiteral("7"));
    key(Qt::Key_Down);
    // The first set comes from typing the 7 and the second from leaving the cell, which stores the
    // text once more before edited is reported. A handler must therefore expect the same value
    // twice.
    EXPECT_EQ(log, (QStringList{"editing", "set 1,1=7", "set 1,1=7", "edited"}));
}

TEST_F(GridEditing, ReadOnlyWhileEditingStoresTheTextAndStopsEditing)
{
    letters(3);
    grid->FocusCell(1, 1, true);
    type(QStringLiteral("kept"));
    // Read-only set in the middle of an edit ends it by keeping the text, not by dropping it. It
    // also takes goEditing out of the options, so the z typed next has no effect.
    grid->SetReadOnly(true);
    EXPECT_FALSE(grid->Options().has(goEditing));
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("kept"));
    type(QStringLiteral("z"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("kept"));
}

TEST_F(GridEditing, AlwaysShowEditorOpensOnFocusAndSavesOnLeaving)
{
    letters(3);
    // Focus is parked on another widget before the option is set, so that the grid then really
    // gains focus; that is the event which must open the editor with no key pressed.
    other->setFocus();
    grid->SetOptions(grid->Options() + goAlwaysShowEditor);
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editorShown());
    type(QStringLiteral("q"));
    // Losing focus has to store the q and close the editor, even though the option asks for an
    // editor that is shown at all times.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("q"));
    EXPECT_FALSE(editorShown());
}

TEST_F(GridEditing, ComboListPicksAnItem)
{
    letters(3);
    gc(1)->SetControlType(ctCombo);
    gc(1)->ComboItems = QStringList{QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("件")};
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);  // opens the editor
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(editor()->ButtonGlyph(), QStringLiteral("GRID_DOWN"));
    key(Qt::Key_F2);  // the button's action: the list drops down
    TPopupListbox* list = editor()->ListPopup();
    ASSERT_TRUE(list && list->isVisible());
    // The list is as tall as its three items plus 4 pixels.
    EXPECT_EQ(list->height(), 3 * list->ItemHeight() + 4);
    // The cell is empty, so the first Down lands on item 0 and the second on item 1, which is 箱.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("箱"));

    // Down on a closed list whose text is the last item wraps to the first.
    grid->SetCells(1, 2, QStringLiteral("件"));
    grid->FocusCell(1, 2, true);
    key(Qt::Key_F2);
    // One F2 has opened the editor but not the list, so Down steps through the items directly: 件
    // is the last, and the next is 个 again.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("个"));

    // A click in the dropped list takes the clicked item.
    key(Qt::Key_F2);
    ASSERT_TRUE(list->isVisible());
    // visualItemRect gives viewport coordinates, so the click must be sent to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("件"));

    gc(1)->ComboItems.clear();
    for (int i = 0; i < 10; ++i)
        gc(1)->ComboItems << QStringLiteral("项%1").arg(i);
    // A fresh cell is used after the items are replaced, and the list must fill itself from the
    // new ones when it drops.
    grid->FocusCell(1, 3, true);
    key(Qt::Key_F2);
    key(Qt::Key_F2);
    // Ten items do not make a list ten rows tall: the height stops at six rows plus the 4 pixels.
    EXPECT_EQ(list->height(), 6 * list->ItemHeight() + 4);
}

TEST_F(GridEditing, ListTypeAheadSearchesWithinTwoSeconds)
{
    letters(3);
    gc(1)->SetControlType(ctCombo);
    gc(1)->ComboItems = QStringList{"apple", "banana", "bean", "berry"};
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    key(Qt::Key_F2);
    TPopupListbox* list = editor()->ListPopup();
    qint64 now = 10000;
    // The list takes its time from this function, so the test moves the clock by changing now and
    // needs no real waiting.
    list->Clock = [&] { return now; };
    QTest::keyClick(list, 'b');
    // Half a second later the e joins the b, and the search for be finds bean, passing over
    // banana.
    now += 500;
    QTest::keyClick(list, 'e');
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("bean"));
    // After 2.5 seconds the typed letters are forgotten, and a alone finds apple. Had they been
    // kept, bea would still match bean.
    now += 2500;
    QTest::keyClick(list, 'a');
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("apple"));
}

TEST_F(GridEditing, CalendarPicksADateByColumnType)
{
    letters(4);
    gc(1)->SetControlType(ctDate);
    gc(1)->SetDataTypePro(dpDate);
    gc(2)->SetControlType(ctDate);
    gc(2)->SetDataTypePro(dpDateMonth);
    gc(3)->SetControlType(ctDate);
    gc(3)->SetDataTypePro(dpDateTime);
    const QDate d(2024, 5, 17);
    const struct {
        int col;
        // The trailing space in the third expectation shows that a time follows the date. The time
        // itself is not fixed, so only the start of the text is compared.
        QString expect;
    } cases[] = {{1, "2024-05-17"}, {2, "2024-05"}, {3, "2024-05-17 "}};
    for (const auto& c : cases) {
        grid->FocusCell(c.col, 1, true);
        key(Qt::Key_F2);
        key(Qt::Key_F2);
        TPopupMonthCalendar* cal = editor()->CalendarPopup();
        ASSERT_TRUE(cal && cal->isVisible());
        cal->setSelectedDate(d);
        key(Qt::Key_Return);  // Enter in the editor accepts the open calendar
        EXPECT_FALSE(cal->isVisible());
        EXPECT_TRUE(grid->Cells(c.col, 1).startsWith(c.expect)) << grid->Cells(c.col, 1).toStdString();
    }
    // A full date and time is 19 characters: 10 for the date, a space and 8 for the time.
    EXPECT_EQ(grid->Cells(3, 1).size(), 19);

    // A mouse click on a day of the calendar takes that day.
    grid->FocusCell(1, 2, true);
    key(Qt::Key_F2);
    key(Qt::Key_F2);
    TPopupMonthCalendar* cal = editor()->CalendarPopup();
    cal->setSelectedDate(d);
    QAbstractItemView* view = cal->findChild<QAbstractItemView*>();
    ASSERT_TRUE(view);
    // Row 3, column 3 lies well inside the month's block of days. Which day that is does not
    // matter, because the cell is compared with the date the calendar itself reports.
    const QModelIndex idx = view->model()->index(3, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
    QApplication::processEvents();
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(grid->Cells(1, 2), cal->selectedDate().toString("yyyy-MM-dd"));
    // An invalid date turns into an empty string, so without this check an empty cell and no
    // selected date would pass as equal.
    EXPECT_NE(grid->Cells(1, 2), QString());

    // Esc closes it and keeps the cell.
    key(Qt::Key_F2);
    ASSERT_TRUE(cal->isVisible());
    // A date far from the others is selected before Escape, so its arrival in the cell would show
    // that the selection was taken.
    cal->setSelectedDate(QDate(2001, 1, 1));
    QTest::keyClick(cal, Qt::Key_Escape);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_NE(grid->Cells(1, 2), QStringLiteral("2001-01-01"));
}

// The mouse through the open calendar: the wheel leaves it open, a double click on a day takes
// that day once and closes it.
TEST_F(GridEditing, DoubleClickOnACalendarDayTakesIt)
{
    letters(2);
    gc(1)->SetControlType(ctDate);
    gc(1)->SetDataTypePro(dpDate);
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    key(Qt::Key_F2);
    TPopupMonthCalendar* cal = editor()->CalendarPopup();
    ASSERT_TRUE(cal && cal->isVisible());
    cal->setSelectedDate(QDate(2024, 5, 17));
    QAbstractItemView* view = cal->findChild<QAbstractItemView*>();
    ASSERT_TRUE(view);
    // The point is worked out before the wheel turns, and the double click uses the same point
    // whatever the calendar shows there by then.
    const QPoint day = view->visualRect(view->model()->index(3, 3)).center();
    testsupport::Wheel(view->viewport(), day, -1);
    EXPECT_TRUE(cal->isVisible());
    testsupport::DoubleClick(view->viewport(), day);
    QApplication::processEvents();
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), cal->selectedDate().toString("yyyy-MM-dd"));
}

TEST_F(GridEditing, CheckCellsToggleByCheckValue)
{
    letters(3);
    gc(1)->SetControlType(ctCheck);
    // The unchecked text follows from CheckValue: T pairs with F, True with False and 1 with 0. An
    // empty cell counts as unchecked, so Space makes it T.
    const struct {
        const char* checkValue;
        const char* before;
        const char* after;
    } cases[] = {{"T", "T", "F"}, {"T", "", "T"}, {"True", "True", "False"}, {"1", "0", "1"}, {"1", "1", "0"}};
    for (const auto& c : cases) {
        gc(1)->CheckValue = QString::fromUtf8(c.checkValue);
        grid->SetCells(1, 1, QString::fromUtf8(c.before));
        grid->FocusCell(2, 1, true);
        grid->FocusCell(1, 1, true);
        key(Qt::Key_F2);
        ASSERT_TRUE(editorShown());
        EXPECT_TRUE(editor()->CheckMode());
        key(Qt::Key_Space);
        EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf8(c.after)) << c.checkValue << " " << c.before;
    }
    // A click on the open check editor flips it back.
    QTest::mouseClick(editor(), Qt::LeftButton, {}, editor()->rect().center());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
    // Read-only set on the column must stop both Space and typed letters while the check cell is
    // still the current one.
    gc(1)->SetReadOnly(true);
    key(Qt::Key_Space);
    type(QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
}

TEST_F(GridEditing, ButtonCellCallsTheGridHandler)
{
    letters(3);
    gc(1)->SetControlType(ctButton);
    int clicks = 0;
    grid->OnButtonClick = [&](QObject*) { ++clicks; };
    grid->ButtonGlyphMode = bmSEARCH;
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(editor()->ButtonGlyph(), QStringLiteral("GRID_SEARCH"));
    // The first F2 only opened the editor; the second does the work of the button, so exactly one
    // call has been made before the mouse adds another.
    key(Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(editor()->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

// The window may give F2 to a command (the main window's calculator): in the grid and its editor
// F2 stays theirs, before editing and with text typed.
TEST_F(GridEditing, F2BelongsToTheGridAndItsEditorOverAWindowShortcut)
{
    letters(3);
    gc(1)->SetControlType(ctButton);
    int clicks = 0, shortcut = 0;
    grid->OnButtonClick = [&](QObject*) { ++clicks; };
    // The action belongs to the window and competes for F2 wherever the focus is inside it.
    auto* calculator = new QAction(win.get());
    calculator->setShortcut(QKeySequence(Qt::Key_F2));
    win->addAction(calculator);
    QObject::connect(calculator, &QAction::triggered, [&] { ++shortcut; });
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    ASSERT_TRUE(editorShown());
    // With text in the editor the second F2 must still press the cell's button. The click count is
    // 1 because the first F2 only opened the editor.
    type(QStringLiteral("P0"));
    key(Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shortcut, 0);
    // Elsewhere in the window the shortcut still works.
    other->setFocus();
    key(Qt::Key_F2);
    EXPECT_EQ(shortcut, 1);
}

TEST_F(GridEditing, MoneyColumnTakesDigitsLikeACalculator)
{
    letters(3);
    gc(1)->SetControlType(ctCurrency);
    grid->CurrencyStyle()->SetDrawCurrency(true);
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    ASSERT_TRUE(editorShown());
    EXPECT_TRUE(editor()->CurrencyMode());
    type(QStringLiteral("123.45"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("123.45"));
    // Digits move as on a calculator: dropping the 4 from 123.45 brings the 5 forward, which reads
    // 123.50 with both decimals kept.
    key(Qt::Key_Backspace);  // on the last decimal: the 4 goes
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("123.50"));
    // The sign is typed last, yet it belongs in front of the amount.
    type(QStringLiteral("-"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("-123.50"));
}

TEST_F(GridEditing, MouseWheelMovesTheCurrentRowWithinTheRows)
{
    letters(3, 4);
    // Row 3 is the last of four rows, so turning the wheel down by one notch must leave it there.
    grid->FocusCell(1, 3, true);
    QWheelEvent down(QPointF(50, 50), grid->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &down);
    EXPECT_EQ(grid->Row(), 3);
    QWheelEvent up(QPointF(50, 50), grid->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // Four notches up from row 3 would pass row 1 after the second; the rest must not carry the
    // current cell into the header row.
    for (int i = 0; i < 4; ++i)
        QApplication::sendEvent(grid->viewport(), &up);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridEditing, GridGoesBeforeItsWindowWithAPopupOpen)
{
    letters(3);
    gc(1)->SetControlType(ctCombo);
    gc(1)->ComboItems = QStringList{"a", "b"};
    grid->FocusCell(1, 1, true);
    key(Qt::Key_F2);
    key(Qt::Key_F2);
    // A QPointer turns null when its object is destroyed, which lets the last check ask about a
    // popup that may be gone.
    QPointer<TPopupListbox> list = editor()->ListPopup();
    ASSERT_TRUE(list && list->isVisible());
    delete grid;
    // The fixture's pointer is cleared straight after the delete, so nothing later reaches a
    // destroyed grid through it.
    grid = nullptr;
    QApplication::processEvents();
    EXPECT_TRUE(list.isNull());
}

// The key that opens the editor is typed into it, whether the grid has a key-down handler,
// the keys reach the grid or the focused editor, and the cell held a value or nothing.
TEST_F(GridEditing, EveryKeyTypedIntoACellStaysInIt)
{
    struct Case {
        TDataTypePro type;
        TControlType control;
        bool keyHandler;
        bool toGrid;  // every key sent to the grid, as a test driving the grid itself does
        const char* before;
        const char* typed;
        const char* cell;
    } cases[] = {
        {dpPrice, ctDefault, true, false, "0", "25", "25"},
        {dpPrice, ctDefault, true, true, "0", "25", "25"},
        {dpPrice, ctDefault, false, false, "", "15", "15"},
        {dpPrice, ctDefault, false, true, "7", "15", "15"},
        {dpQuantity, ctDefault, true, false, "", "3", "3"},
        {dpString, ctButton, true, false, "", "P001", "P001"},
        {dpString, ctButton, true, true, "x", "P002", "P002"},
        {dpString, ctDefault, false, false, "", "螺丝", "螺丝"},
    };
    letters(3);
    int handled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.toGrid ? " to the grid" : " to the focus") +
                     (c.keyHandler ? " with a key handler" : ""));
        grid->OnKeyDown = nullptr;
        if (c.keyHandler)
            grid->OnKeyDown = [&](QObject*, int&, Qt::KeyboardModifiers) { ++handled; };
        gc(1)->SetDataTypePro(c.type);
        gc(1)->SetControlType(c.control);
        grid->SetCells(1, 1, QString::fromUtf8(c.before));
        grid->FocusCell(2, 1, true);
        grid->FocusCell(1, 1, true);
        // The counter is cleared only after the focus moves, so it counts the typed keys alone.
        handled = 0;
        const QString typed = QString::fromUtf8(c.typed);
        for (QChar ch : typed) {
            // Sent to the grid, later keys still go there after the first has opened the editor,
            // so the grid has to pass them on. type() sends them to the focused widget instead.
            if (c.toGrid)
                QTest::keyClicks(grid, QString(ch));
            else
                type(QString(ch));
        }
        EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf8(c.cell));
        if (c.keyHandler)
            EXPECT_EQ(handled, typed.size()) << "the key-down handler sees each key once";
        key(Qt::Key_Escape);
        grid->HideEditor();
    }
    // The handler refers to the local counter, so it is taken off before that counter goes out of
    // scope.
    grid->OnKeyDown = nullptr;
}

// Tab moves on to the next cell of a grid being filled in (a bill's 数量 to its 单价), Shift+Tab
// back, and the row ends into the next row; a list that is only read lets Tab leave for the
// next field of its window.
TEST_F(GridEditing, TabMovesThroughTheCellsOfAnEditedGridAndLeavesAReadOnlyOne)
{
    struct Case {
        const char* what;
        bool readOnly;
        std::vector<std::pair<Qt::KeyboardModifiers, QPoint>> steps; // after each Tab: col, row
    } cases[] = {
        {"edited", false, {{Qt::NoModifier, {2, 1}}, {Qt::NoModifier, {3, 1}}, {Qt::NoModifier, {1, 2}},
                           {Qt::ShiftModifier, {3, 1}}}},
        {"read-only", true, {}},
    };
    for (const Case& c : cases) {
        letters(4, 3);
        grid->SetReadOnly(c.readOnly);
        grid->setFocus();
        grid->FocusCell(1, 1, !c.readOnly);
        if (!c.readOnly)
            type(QStringLiteral("5"));
        for (const auto& [mods, cell] : c.steps) {
            key(Qt::Key_Tab, mods);
            EXPECT_EQ(QPoint(grid->Col(), grid->Row()), cell) << c.what;
            // Either the grid or its editor may hold the focus; what matters is that Tab did not
            // leave for the next field.
            EXPECT_TRUE(grid->hasFocus() || (editor() && editor()->hasFocus())) << c.what;
        }
        if (!c.readOnly) {
            EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("5")) << "the typed text stays in its cell";
            continue;
        }
        // On the read-only grid Tab leaves for the other widget, and the current cell stays where
        // it was.
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), other) << c.what;
        EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(1, 1)) << c.what;
    }
}

// A filled cell the user arrives at takes what is typed in place of its value, as a spreadsheet's
// does; F2 or a double click opens it to edit in place, the caret at the end.
TEST_F(GridEditing, TypingIntoAFilledCellReplacesItUnlessOpenedToEdit)
{
    // How the user comes to the cell that holds 30 before typing 28.
    enum Arrive {
        ByClick, ByClickFromOutside, ByClickBackFromOutside, ByClickOnCurrent, ByClickWhileEditing,
        ByClickOnItsEditor, ByArrow, ByTab, ByEnter, ByF2, ByDoubleClick
    };
    // Only F2 and the double click keep the 30 and add to it, giving 3028. The other ways of
    // arriving, a click on the open editor included, must end in a plain 28.
    const struct {
        Arrive how;
        TDataTypePro type;
        const char* cell;
    } cases[] = {
        {ByClick, dpPrice, "28"},
        {ByClick, dpString, "28"},
        {ByClickFromOutside, dpPrice, "28"},
        {ByClickBackFromOutside, dpPrice, "28"},
        {ByClickOnCurrent, dpPrice, "28"},
        {ByClickWhileEditing, dpPrice, "28"},
        {ByClickOnItsEditor, dpPrice, "28"},
        {ByArrow, dpPrice, "28"},
        {ByTab, dpPrice, "28"},
        {ByEnter, dpPrice, "28"},
        {ByF2, dpPrice, "3028"},
        {ByDoubleClick, dpString, "3028"},
    };
    letters(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.how));
        gc(2)->SetDataTypePro(c.type);
        grid->HideEditor();
        // Enter moves on to the next cell only with AutoNext, so the option is on for that case
        // alone.
        grid->AutoNext = c.how == ByEnter;
        for (int r = 1; r < 4; ++r)
            grid->SetCells(2, r, QStringLiteral("30"));
        // Each case starts one cell to the left of the target, so an arrow, Tab or Enter moves
        // straight into it.
        grid->FocusCell(1, 2, true);
        switch (c.how) {
        case ByClick: userClick(2, 2); break;
        case ByClickFromOutside: other->setFocus(); userClick(2, 2); break;
        // An edit is begun and cancelled before the focus goes away, so the return click finds the
        // same cell current and must still count as a new arrival.
        case ByClickBackFromOutside: userClick(2, 2); type(QStringLiteral("x")); key(Qt::Key_Escape); other->setFocus(); userClick(2, 2); break;
        case ByClickOnCurrent: userClick(1, 2); userClick(2, 2); userClick(2, 2); break;
        case ByClickWhileEditing: type(QStringLiteral("x")); userClick(2, 2); break;
        case ByClickOnItsEditor:
            userClick(2, 2);
            // The second click on the same cell opens its editor, which the assertion confirms, so
            // the third click lands on the editor and not on the grid.
            userClick(2, 2);
            ASSERT_TRUE(editorShown());
            userClick(2, 2);
            break;
        case ByArrow: key(Qt::Key_Right); break;
        case ByTab: key(Qt::Key_Tab); break;
        case ByEnter: type(QStringLiteral("y")); key(Qt::Key_Return); break;
        case ByF2: userClick(2, 2); key(Qt::Key_F2); break;
        case ByDoubleClick: testsupport::DoubleClick(grid->viewport(), centre(2, 2)); QApplication::processEvents(); break;
        }
        // Typing goes to the current cell, so a failed arrival must stop here instead of showing
        // up as a wrong value.
        ASSERT_EQ(grid->Col(), 2);
        type(QStringLiteral("28"));
        EXPECT_EQ(grid->Cells(2, 2), QString::fromUtf8(c.cell));
        key(Qt::Key_Escape);
    }
}
