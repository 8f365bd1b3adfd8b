// The typed edit: reading dates and times, values by kind, key filters, the button.
#include "controls/edit/ExEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QDate>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QKeyEvent>
#include <gtest/gtest.h>

// Key presses with their characters, any script (QTest knows only ASCII keys).
inline void typeText(QWidget* w, const QString& text)
{
    // One character at a time, since a text such as "7:05 pm上午" mixes both sorts and has to reach
    // the widget in its order.
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(w, QString(ch));
            continue;
        }
        // Key code 0 leaves the text as the event's content, so a widget has to judge the
        // character by text() and not by key(). sendEvent delivers before it returns, so the
        // events can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

namespace {
QString dateOf(double v)
{
    // Day 0 is 1899-12-30, so 45356 gives 2024-03-05; the cast drops the time of day. A value of 0
    // is kept apart as "0", or the parser's answer for no date would read as a real day in 1899.
    return v == 0 ? QStringLiteral("0") : QDate(1899, 12, 30).addDays(qint64(v)).toString(QStringLiteral("yyyy-MM-dd"));
}
QString timeOf(double v)
{
    // The fraction of a day becomes milliseconds: 0.75 * 86400000 is 64800000, or 18:00:00.000.
    // Rounding matters because a time like 19:05 has no exact double, and cutting off could show
    // 19:04:59.999.
    return QTime(0, 0).addMSecs(int(qRound64(v * 86400000.0))).toString(QStringLiteral("hh:mm:ss.zzz"));
}

struct LocaleGuard {
    // Current() hands out shared settings that the parse tests overwrite. The copy is taken when
    // the guard is built, so a guard has to stand before the first change; its destructor puts the
    // copy back.
    TExEditLocale saved = TExEditLocale::Current();
    ~LocaleGuard() { TExEditLocale::Current() = saved; }
};
} // namespace

TEST(ExEditParse, DateTexts)
{
    LocaleGuard guard;
    const QDate today = QDate::currentDate();
    const QString thisYear = QString::number(today.year());
    // Padded to two digits to match dateOf: day 5 becomes "05".
    const QString dd = QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    struct Case {
        const char* format;
        const char* text;
        QString expected;
    };
    // With d/M/yyyy the text "2024/3/5" gives 2024 to the year, then 3 to the day and 5 to the
    // month, in the order of the letters left: 2024-05-03.
    const Case cases[] = {
        {"yyyy'年'M'月'd'日'", "2024-5-6", "2024-05-06"},
        {"yyyy'年'M'月'd'日'", "2024 13 5", "2024-05-13"},       // above 12 goes to the day
        {"yyyy'年'M'月'd'日'", "2024年5月6日", "2024-05-06"},
        {"yyyy'年'M'月'd'日'", "24-3-5", "2024-03-05"},          // century window
        {"yyyy'年'M'月'd'日'", "99-3-5", "1999-03-05"},
        {"yyyy'年'M'月'd'日'", "5-6", "2005-06-" + dd},          // first small number is the year
        {"yyyy'年'M'月'd'日'", "  ", "0"},
        {"yyyy'年'M'月'd'日'", "2023-02-30", "0"},
        {"yyyy'年'M'月'd'日'", "abc", thisYear + "-" + mm + "-" + dd},
        {"dddd, MMMM d, yyyy", "March 5 2024", "2024-03-05"},    // a month name takes the month
        {"dddd, MMMM d, yyyy", "5 mar 2024", "2024-03-05"},
        {"d/M/yyyy", "5/3/2024", "2024-03-05"},
        {"d/M/yyyy", "2024/3/5", "2024-05-03"},                  // 2024 is the year wherever it stands
    };
    for (const Case& c : cases) {
        // ParseDateText takes the text alone. The order of day, month and year comes from this
        // setting, so it has to be set before the call.
        TExEditLocale::Current().LongDateFormat = QString::fromUtf8(c.format);
        EXPECT_EQ(dateOf(TCustomExEdit::ParseDateText(QString::fromUtf8(c.text))), c.expected)
            << c.format << " / " << c.text;
    }
}

TEST(ExEditParse, TimeTexts)
{
    LocaleGuard guard;
    struct Case {
        const char* format;
        const char* text;
        const char* expected;
    };
    // An afternoon mark adds 12 hours, in English or Chinese, before or after the time: 7:05
    // becomes 19:05. 49 hours leave 1 after two full days.
    const Case cases[] = {
        {"hh:nn:ss", "7:5 PM", "19:05:00.000"},
        {"hh:nn:ss", "下午 7:05", "19:05:00.000"},
        {"hh:nn:ss", "7:05 a", "07:05:00.000"},
        {"hh:nn:ss", "13:70:99", "13:00:00.000"},   // minute and second of 60 or more become 0
        {"hh:nn:ss", "49:10", "01:10:00.000"},      // hours reduced below 24
        {"hh:nn:ss", "1:2:3:4", "01:02:03.000"},    // numbers beyond the order letters are ignored
        {"hh:nn:ss.zzz", "1:2:3.123456", "01:02:03.123"},
        {"hh:nn", "12 30 45", "12:30:00.000"},
        {"hh:nn:ss", "", "00:00:00.000"},
    };
    for (const Case& c : cases) {
        TExEditLocale::Current().LongTimeFormat = QString::fromUtf8(c.format);
        EXPECT_EQ(timeOf(TCustomExEdit::ParseTimeText(QString::fromUtf8(c.text))), QString::fromUtf8(c.expected))
            << c.format << " / " << c.text;
    }
}

class ExEditWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        win = std::make_unique<QWidget>();
        win->resize(300, 100);
        edit = new TExEdit(win.get());
        edit->setGeometry(10, 10, 100, 21);
        // Reading typed text happens when the focus leaves, so a second widget is needed to take
        // it.
        other = new TExEdit(win.get());
        other->setGeometry(10, 40, 100, 21);
        win->show();
        QApplication::setActiveWindow(win.get());
        // Focus events need an active window, so this comes before setFocus. A failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        edit->setFocus();
        QApplication::processEvents();
    }
    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }
    void typeInto(const QString& keys)
    {
        edit->setFocus();
        edit->clear();
        typeText(edit, keys);
    }
    // The window owns both edits as their parent; the raw pointers below are valid as long as it
    // lives.
    std::unique_ptr<QWidget> win;
    TExEdit* edit = nullptr;
    TExEdit* other = nullptr;
};

TEST_F(ExEditWidget, KeysAreFilteredByKind)
{
    struct Case {
        TEditType type;
        const char* keys;
        const char* shown;
    };
    // The filter looks at single characters, not at the number they form: "12-3" keeps a minus in
    // the middle and "15.2e-3+" a trailing sign.
    const Case cases[] = {
        {etInteger, "1a2-3.,", "12-3"},
        {etFloat, "1,5.2e-3x+", "15.2e-3+"},
        {etTime, "7:05 pmX上午", "7:05 pm"},
        {etString, "a,b", "a,b"},
    };
    for (const Case& c : cases) {
        edit->SetEditType(c.type);
        typeInto(QString::fromUtf8(c.keys));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << c.keys;
    }
}

// A field of numbers keeps the digits typed or pasted into it and drops the rest: letters would
// be read as 0 without a word. The edit of a kind and a plain field made a number field (the master
// data dialogs' 收款期限(天)) behave alike; Ctrl+A still selects the text to type over.
TEST_F(ExEditWidget, NumberFieldsTakeDigitsOnlyTypedOrPastedAndCtrlASelects)
{
    auto* plain = new QLineEdit(win.get());
    plain->setGeometry(10, 70, 100, 21);
    plain->show();
    struct Case {
        const char* field;
        const char* typed;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {"integer kind", "3a0天", "x7", "307"},
        {"decimal kind", "1.5元", "2b", "1.52"},
        {"plain integer field", "3a0天", "x7", "307"},
        {"plain decimal field", "1.5元.", "2b", "1.52"},
    };
    SetNumberEntry(plain, false);
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        QLineEdit* e = edit;
        if (field.startsWith(QStringLiteral("plain"))) {
            e = plain;
            // The same field is set up again for each plain row, so the decimal rule has to
            // replace the integer one, or the point in "1.5" would be lost.
            SetNumberEntry(plain, field.contains(QStringLiteral("decimal")));
        } else {
            edit->SetEditType(field.contains(QStringLiteral("decimal")) ? etFloat : etInteger);
        }
        e->setFocus();
        e->clear();
        typeText(e, QString::fromUtf8(c.typed));
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        // A paste brings its text in one go, not key by key. "x7" after "30" has to lose its x and
        // still add the 7, giving "307", instead of being refused whole.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << c.field;
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), e->text()) << c.field << ": Ctrl+A selects the text";
        typeText(e, QStringLiteral("9"));
        EXPECT_EQ(e->text(), QStringLiteral("9")) << c.field << ": what is typed replaces the selection";
    }
}

TEST_F(ExEditWidget, IntegerAndFloatAreReadWhenTheFocusLeaves)
{
    struct Case {
        TEditType type;
        const char* text;
        double value;
        const char* shown;
    };
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. A float keeps its full
    // 3.14159 while the screen shows 3.14, and text that is no number reads as 0.
    const Case cases[] = {
        {etInteger, "12.6", 13, "13"}, {etInteger, "12.5", 12, "12"}, {etInteger, "13.5", 14, "14"},
        {etInteger, "abc", 0, "0"},    {etFloat, "3.14159", 3.14159, "3.14"}, {etFloat, "1,5", 0, "0"},
    };
    for (const Case& c : cases) {
        edit->SetEditType(c.type);
        edit->setFocus();
        edit->clear();
        edit->setText(QString::fromUtf8(c.text));
        // setText clears this flag, so it has to be set after the text.
        edit->setModified(true);  // as after typing
        leave();
        EXPECT_DOUBLE_EQ(c.type == etInteger ? double(edit->AsInteger()) : edit->AsFloat(), c.value) << c.text;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(ExEditWidget, ValueReadsTheLastReadingNotTheScreen)
{
    edit->SetAsFloat(2.5);
    leave();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("9.5"));
    // The old text is gone without a clear(): the first key typed after gaining the focus replaces
    // it.
    EXPECT_EQ(edit->text(), QStringLiteral("9.5"));
    // Until the focus leaves, the value is still the 2.5 assigned above, whatever the screen
    // shows.
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 2.5);
    leave();
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 9.5);
}

TEST_F(ExEditWidget, AssigningATypedValueSwitchesTheKind)
{
    edit->SetAsString(QStringLiteral("abc"));
    edit->SetAsInteger(42);
    EXPECT_EQ(edit->EditType(), etInteger);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    leave();
    // A new format redraws the stored 42 at once, with no focus change or new value needed.
    edit->SetFormat(QStringLiteral("0.00"));
    EXPECT_EQ(edit->text(), QStringLiteral("42.00"));
}

TEST_F(ExEditWidget, ZeroDateShowsTodayButReadsZero)
{
    edit->SetAsDate(0);
    EXPECT_EQ(edit->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The day shown for 0 is a display matter; a caller that reads the date back still learns that
    // none was set.
    EXPECT_EQ(edit->AsDate(), 0);
    // The whole part is the day, 45356 or 2024-03-05, and the fraction .75 is 18:00. AsDate and
    // AsTime give the two parts separately.
    edit->SetAsDate(45356.75);
    EXPECT_EQ(edit->text(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(edit->AsDate(), 45356);
    EXPECT_DOUBLE_EQ(edit->AsTime(), 0.75);
}

TEST_F(ExEditWidget, ButtonPlacementAndShortcut)
{
    struct Case {
        bool downLine;
        bool ctl3D;
        TButtonGlyphMode glyph;
        QRect rect;
    };
    // The edit is 100 by 21. The boxed styles take 4 off the height for the button (17), the
    // underlined ones 2 (19); x and width change with the glyph too.
    const Case cases[] = {
        {false, true, bmDETAIL, QRect(81, 0, 15, 17)},
        {false, false, bmDOWN, QRect(84, 2, 14, 17)},
        {true, false, bmSEARCH, QRect(84, 1, 16, 19)},
        {true, false, bmDOWN, QRect(86, 1, 13, 19)},
    };
    edit->Button().SetVisible(true);
    for (const Case& c : cases) {
        edit->SetShowDownLine(c.downLine);
        edit->SetBorderCtl3D(c.ctl3D);
        edit->Button().SetGlyphMode(c.glyph);
        edit->setFocus();
        // Called after all three settings and the focus, since the expected place depends on them
        // and the underline style needs the focus.
        edit->PlaceButton(true);
        EXPECT_EQ(edit->Button().Button()->geometry(), c.rect);
    }
    edit->SetShowDownLine(true);
    leave();
    EXPECT_FALSE(edit->Button().Button()->isVisible());  // underline style: only while focused
    int clicks = 0;
    edit->OnButtonClick = [&](QObject* s) {
        // The handler is given the edit as sender, not the tool button inside it.
        EXPECT_EQ(s, edit);
        ++clicks;
    };
    edit->Button().ShortCutKey = QKeyCombination(Qt::ControlModifier, Qt::Key_F2).toCombined();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2, Qt::ControlModifier);
    // The same key without Ctrl must not count, so the total stays at 1.
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    edit->SetShowDownLine(false);
    edit->SetBorderCtl3D(true);
    // Back in the boxed style, the button has to be laid out again before the mouse can hit it.
    edit->PlaceButton(true);
    QTest::mouseClick(edit->Button().Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // The text area gives up room at the right for the button, so long text does not run beneath
    // it.
    EXPECT_LE(edit->TextRect().right(), 81);
}

TEST_F(ExEditWidget, FocusColourComesAndGoes)
{
    // SetUp left the focus in this edit, so it has to go before the normal colour can be read.
    leave();
    const QColor normal = edit->palette().color(QPalette::Base);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->palette().color(QPalette::Base), edit->FocusColor);
    leave();
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
}
