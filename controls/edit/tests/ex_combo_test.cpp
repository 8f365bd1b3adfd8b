// The drop-down combo: typing narrows its grid, Enter takes a row, list and date styles.
#include "controls/edit/ExComboBox.h"
#include "controls/grid/GridCol.h"
#include "tests/support/MouseGestures.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QKeyEvent>
#include <gtest/gtest.h>

// Key presses with their characters, any script (QTest knows only ASCII keys).
inline void typeComboText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(w, QString(ch));
            continue;
        }
        // Key code 0 with the character as text: a line edit inserts the text. sendEvent delivers
        // before it returns, so events on the stack will do.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

namespace {
// A data set in memory: each row lists its values in the order of fields, and at is the cursor.
// FieldValue reads the cursor's row, so it must not be called once Eof() is true.
class Table : public TDropDataSet {
public:
    QStringList fields{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Code")};
    QList<QStringList> rows;
    int at = 0;
    bool Active() const override { return true; }
    // An unknown name gives -1.
    int FieldIndex(const QString& f) const override { return int(fields.indexOf(f)); }
    void First() override { at = 0; }
    bool Eof() const override { return at >= rows.size(); }
    void Next() override { ++at; }
    QVariant FieldValue(int f) const override { return rows[at][f]; }
    int FieldCount() const override { return int(fields.size()); }
    QString FieldName(int f) const override { return fields[f]; }
    QString DisplayLabel(int f) const override { return fields[f] == QLatin1String("Name") ? QStringLiteral("名称") : fields[f]; }
    bool FieldVisible(int f) const override { return f != 0; }  // the ID stays out of sight
};
} // namespace

class ExCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        win = std::make_unique<QWidget>();
        win->resize(400, 300);
        combo = new TExComboBox(win.get());
        combo->setGeometry(10, 10, 150, 21);
        other = new QLineEdit(win.get());
        other->setGeometry(10, 200, 100, 21);
        table.rows = {{"11", "张三", "A01"}, {"12", "李四", "B02"}, {"13", "Alan", "C03"}, {"14", "王五", "D04"}};
        win->show();
        QApplication::setActiveWindow(win.get());
        // Key and focus events depend on an active window; without one the tests that move the
        // focus would prove nothing, so the set-up stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        combo->setFocus();
    }
    QString shownNames() const
    {
        QStringList s;
        TStringExGrid* g = combo->GetDropGrid();
        // Row 0 holds the captions. Empty cells are skipped because the grid may keep a blank row
        // when nothing matches. Column 0 is the name, as the hidden ID takes no column.
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->Cells(0, r).isEmpty())
                s << g->Cells(0, r);
        return s.join(QLatin1Char(','));
    }
    void gridStyle()
    {
        combo->SetExStyle(ecsGrid);
        combo->SetDataSet(&table);
        combo->SetCreateLinkGrid(true);
        // ColText names the field that goes into the edit, ColValue the one GetSelectedValue
        // returns.
        combo->ColText = QStringLiteral("Name");
        combo->ColValue = QStringLiteral("ID");
    }
    std::unique_ptr<QWidget> win;
    TExComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
    Table table;
};

TEST_F(ExCombo, TypingOpensTheGridAndNarrowsItWithPinyin)
{
    gridStyle();
    int loads = 0;
    combo->OnBeforLoadData = [&](QObject* s) {
        EXPECT_EQ(s, combo);
        ++loads;
    };
    QTest::keyClicks(combo, QStringLiteral("a"));
    EXPECT_TRUE(combo->Dropped());
    EXPECT_EQ(combo->GetDropGrid()->GridCol(0)->Caption(), QStringLiteral("名称"));
    EXPECT_EQ(shownNames(), QStringLiteral("Alan,张三"));  // by column: the names, then 张三 through its code A01
    // Clearing the text brings back all four rows in the order of the table, not in the order of
    // the last match.
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(shownNames(), QStringLiteral("张三,李四,Alan,王五"));
    // The pinyin initials of 李四 (li si); no name or code contains these letters.
    QTest::keyClicks(combo, QStringLiteral("ls"));
    EXPECT_EQ(shownNames(), QStringLiteral("李四"));
    // Four edits were made (a, Backspace, l, s), but the data is loaded once and then narrowed
    // from what is already there.
    EXPECT_EQ(loads, 1);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->text(), QStringLiteral("李四"));
    EXPECT_EQ(combo->GetSelectedValue(), QStringLiteral("12"));  // from the link grid: ID is not a shown field
}

TEST_F(ExCombo, ArrowKeysMoveAndEmptyRowTakesNothing)
{
    gridStyle();
    int selected = 0;
    combo->OnSelectedData = [&](QObject* s) {
        // This event passes the drop window as its sender, while OnBeforLoadData passes the combo.
        EXPECT_EQ(s, combo->DropWindow());
        ++selected;
    };
    // The first Down only opens the box, on row 1 (张三); the second moves to row 2 (李四), which
    // Enter takes.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->Dropped());
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("李四"));
    combo->SetSelectedValue(QStringLiteral("keep"));
    combo->DropDownMessage(false);
    // Eight rows with data in 1 to 4 leave row 7 blank. Enter there must keep both the text and
    // the value.
    combo->GetDropGrid()->SetRowCount(8);
    combo->GetDropGrid()->SetRow(7);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("李四"));
    EXPECT_EQ(combo->GetSelectedValue(), QStringLiteral("keep"));
    // The event fires for the blank row as well: once for 李四 and once here, and the box closes
    // both times.
    EXPECT_EQ(selected, 2);
    EXPECT_FALSE(combo->Dropped());
}

TEST_F(ExCombo, CodeSettingTheTextDoesNotOpenAndReadOnlyNeverOpens)
{
    gridStyle();
    // Only typing opens the box; a text set by code must not, or filling a form would pop up its
    // combos.
    combo->setText(QStringLiteral("张"));
    EXPECT_FALSE(combo->Dropped());
    combo->setReadOnly(true);
    // Read-only blocks the key that opens the box a few lines further down, so the difference
    // comes from the flag alone.
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_FALSE(combo->Dropped());
    combo->setReadOnly(false);
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_TRUE(combo->Dropped());
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->Dropped());
}

TEST_F(ExCombo, ListStyleLocatesAndTakesTheItem)
{
    combo->SetExStyle(ecsList);
    combo->SetItems({QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("支付宝")});
    // 卡 is the last character of 银行卡, so the search has to look inside the items and not just at
    // their start. The match is item 1, counted from 0.
    typeComboText(combo, QStringLiteral("卡"));
    ASSERT_TRUE(combo->Dropped());
    EXPECT_EQ(combo->GetDropListBox()->currentRow(), 1);
    EXPECT_EQ(combo->DropWindow()->width(), combo->width());
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("银行卡"));
}

TEST_F(ExCombo, DateStylesNormaliseWhenTheFocusLeaves)
{
    struct Case {
        TExComboBoxStyle style;
        const char* text;
        QString expected;
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // In turn: a short date is padded to two digits, an empty text stays empty, and a day that
    // does not exist (30 February) becomes today.
    const Case cases[] = {
        {ecsTextDate, "2024-3-5", "2024-03-05"},
        {ecsTextDate, "", ""},
        {ecsTextDate, "2023-02-30", today},
    };
    for (const Case& c : cases) {
        combo->SetExStyle(c.style);
        combo->setFocus();
        combo->setText(QString::fromUtf8(c.text));
        // Moving the focus to the other edit triggers the clean-up; until then the text stays as
        // it was set.
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(combo->text(), c.expected) << c.text;
        // Takes the date style off, so each round sets its style afresh.
        combo->SetExStyle(ecsNone);
    }
    combo->SetExStyle(ecsDate);
    EXPECT_EQ(combo->text(), today);
    combo->setFocus();
    combo->DropDownMessage();
    // A leap day, which is a valid date in 2024. Enter must take the day selected in the calendar,
    // not today's.
    combo->GetDropCalendar()->setSelectedDate(QDate(2024, 2, 29));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("2024-02-29"));
}

TEST_F(ExCombo, ButtonOpensThenRunsTheFormsHandler)
{
    combo->SetExStyle(ecsList);
    combo->Button().SetVisible(true);
    bool droppedInHandler = false;
    // Records the state at the moment of the call, which proves the box is open before the form's
    // handler runs.
    combo->OnButtonClick = [&](QObject*) { droppedInHandler = combo->Dropped(); };
    QTest::mouseClick(combo->Button().Button(), Qt::LeftButton);
    EXPECT_TRUE(droppedInHandler);
}

// The mouse over the open grid: a press moves its row, the wheel scrolls it, and a double click
// takes the row and closes the box, once.
TEST_F(ExCombo, DoubleClickOnARowOfTheGridTakesIt)
{
    gridStyle();
    int selected = 0;
    combo->OnSelectedData = [&](QObject*) { ++selected; };
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->Dropped());
    TStringExGrid* g = combo->GetDropGrid();
    QWidget* view = g->viewport();
    testsupport::Wheel(view, g->CellRect(0, 1).center(), -1);
    // CellRect is asked again after the wheel, so the click hits row 4 even if the grid has
    // scrolled.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, g->CellRect(0, 4).center());
    EXPECT_TRUE(combo->Dropped());
    EXPECT_EQ(g->Row(), 4);
    // A single click moves the row but takes nothing, and the box stays open.
    EXPECT_EQ(selected, 0);
    // Row 3 differs from the current row 4, so the double click has to move the row itself before
    // taking it: Alan, with ID 13.
    testsupport::DoubleClick(view, g->CellRect(0, 3).center());
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->text(), QStringLiteral("Alan"));
    EXPECT_EQ(combo->GetSelectedValue(), QStringLiteral("13"));
    // The two presses of a double click must lead to one selection, not two.
    EXPECT_EQ(selected, 1);
}
