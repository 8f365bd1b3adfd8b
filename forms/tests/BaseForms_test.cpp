// Date-range presets and validation, the period dialog's answers and saved period, colour
// texts of the look settings, the grid look and the bottom button bar.
#include "controls/grid/StringExGrid.h"
#include "forms/BaseForm.h"
#include "forms/DateRangeDialog.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QPointer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

namespace {
// Literals here are UTF-8, and the Chinese preset names and captions need this decoding to compare
// equal to the program's texts.
QString u(const char* s) { return QString::fromUtf8(s); }
// The pattern wants four, two and two digits; a text that does not match gives an invalid QDate
// rather than an error, so table dates must be zero-padded.
QDate d(const char* s) { return QDate::fromString(QLatin1String(s), QStringLiteral("yyyy-MM-dd")); }
} // namespace

TEST(DatePresets, MonthQuarterAndYearEdgesAndLeapYears)
{
    // One row: the preset as it would be chosen on `today`, and the first and last day of the
    // period it must give, both days included.
    struct Case {
        const char* today;
        const char* preset;
        const char* start;
        const char* end;
    };
    // The first rows use calendar periods, the later ones count days back from today. From
    // 2024-03-01 一周 goes back 7 days to 02-23, 一月 30 days to 01-31, 三月 90 days to 2023-12-02 and
    // 半年 180 days to 2023-09-03, so they are not calendar months.
    const Case cases[] = {
        {"2024-02-10", "本月", "2024-02-01", "2024-02-29"}, // leap February
        {"2023-02-10", "本月", "2023-02-01", "2023-02-28"},
        {"1900-02-15", "本月", "1900-02-01", "1900-02-28"}, // century, no leap day
        {"2000-02-15", "本月", "2000-02-01", "2000-02-29"}, // every 400 years it is
        {"2024-12-31", "本月", "2024-12-01", "2024-12-31"},
        {"2024-01-01", "本季", "2024-01-01", "2024-03-31"},
        {"2024-03-31", "本季", "2024-01-01", "2024-03-31"},
        {"2024-04-01", "本季", "2024-04-01", "2024-06-30"},
        {"2024-09-30", "本季", "2024-07-01", "2024-09-30"},
        {"2024-11-15", "本季", "2024-10-01", "2024-12-31"},
        {"2024-06-15", "本年", "2024-01-01", "2024-12-31"},
        {"2024-01-15", "上月", "2023-12-01", "2023-12-31"}, // across the year
        {"2024-03-31", "上月", "2024-02-01", "2024-02-29"},
        {"2023-03-01", "上月", "2023-02-01", "2023-02-28"},
        {"2024-03-01", "今天", "2024-03-01", "2024-03-01"},
        {"2024-03-01", "昨天", "2024-02-29", "2024-02-29"},
        {"2024-03-01", "一周", "2024-02-23", "2024-03-01"},
        {"2024-03-01", "一月", "2024-01-31", "2024-03-01"},
        {"2024-03-01", "三月", "2023-12-02", "2024-03-01"},
        {"2024-03-01", "半年", "2023-09-03", "2024-03-01"},
        {"2024-03-01", "一年", "2023-03-02", "2024-03-01"}, // 365 days back over a leap day
        {"2023-03-01", "一年", "2022-03-01", "2023-03-01"},
    };
    for (const Case& c : cases) {
        // An afternoon time shows that the date edges do not shift with the time of day. Just the
        // date parts are compared below.
        const QDateTime now(d(c.today), QTime(15, 20, 5));
        QDateTime start, end;
        // A refused preset leaves nothing worth comparing, so the assert ends the test at the
        // first name that is not known.
        ASSERT_TRUE(PresetDateRange(u(c.preset), now, start, end)) << c.preset;
        EXPECT_EQ(start.date(), d(c.start)) << c.today << " " << c.preset;
        EXPECT_EQ(end.date(), d(c.end)) << c.today << " " << c.preset;
    }
    QDateTime start, end;
    // A text that is no known preset returns false instead of falling back to some period.
    EXPECT_FALSE(PresetDateRange(u("-----"), QDateTime::currentDateTime(), start, end));
    EXPECT_FALSE(PresetDateRange(u("下月"), QDateTime::currentDateTime(), start, end));
    // The table above exercises eleven different names, so the count also covers one it does not.
    // ApplyPreset takes a position in this list, which makes its content and order matter to
    // callers.
    EXPECT_EQ(DatePresetNames().size(), 12);
}

TEST(DateText, ValidityWithAndWithoutTheDayCheck)
{
    struct Case {
        const char* text;
        bool invalidChecked;   // option 167 off
        bool invalidUnchecked; // option 167 on
    };
    // With the day check off, the day may be outside its month (02-29 in 2023, 04-31, even 04-00),
    // but the rest still holds: year 1900 to 2999, month 1 to 12, digits in the yyyy-MM-dd shape.
    // That is why 2023-1-1 fails both ways, while 2999-12-31 passes and 3000-01-01 does not.
    const Case cases[] = {
        {"2023-02-29", true, false},  {"2024-02-29", false, false}, {"2023-04-31", true, false},
        {"2023-04-00", true, false},  {"1899-12-31", true, true},   {"3000-01-01", true, true},
        {"2999-12-31", false, false}, {"2023-13-01", true, true},   {"2023-00-10", true, true},
        {"1900-01-01", false, false}, {"abcd-01-01", true, true},   {"2023-1-1", true, true},
    };
    for (const Case& c : cases) {
        // Switching the option between two calls on the same text also shows that the check
        // follows its current value.
        SetSysOption(167, false);
        EXPECT_EQ(IsInvalidDateText(u(c.text)), c.invalidChecked) << c.text;
        SetSysOption(167, true);
        EXPECT_EQ(IsInvalidDateText(u(c.text)), c.invalidUnchecked) << c.text << " day unchecked";
    }
    // The option outlives this test, so it is put back to off for the tests that run after it.
    SetSysOption(167, false);
}

TEST(DateRangeDialog, ConfirmCancelAndTheSavedPeriod)
{
    // The saved period is shared state reached through a reference. Resetting it keeps a period
    // saved earlier in the process from replacing the parameters as the dialog's starting dates.
    SavedDateRange() = TSavedDateRange();
    // Cleared before the two entries are put in, so the dialog finds these values and nothing left
    // in the cache by another test.
    ClearSysParamCache();
    SetSysParamEntry(0, u("StartDate"), u("2024-01-01"));
    SetSysParamEntry(1, u("EndDate"), u("2099-12-31"));
    SetSysOption(98, false);

    // The dialog opens on the parameters (a future end date kept), confirms a period and saves it.
    QDate shownStart, shownEnd;
    {
        // The hook plays the user: it runs while SelectDateRange has its dialog open, so it must
        // exist before that call. The cast is to a reference, so a dialog of another type throws
        // std::bad_cast instead of being answered by mistake.
        ScopedModalHook hook([&](QDialog& dlg) {
            auto& w = dynamic_cast<TfrmSelectDateWindow&>(dlg);
            // Copied out while the dialog exists, before the edits below change the dates; the
            // checks after the block need the values it opened with.
            shownStart = w.dtpStartDate->date();
            shownEnd = w.dtpEndDate->date();
            EXPECT_TRUE(w.dtpStartTime->isHidden()) << "no times without option 98";
            w.dtpStartDate->setDate(QDate(2024, 5, 1));
            w.dtpEndDate->setDate(QDate(2024, 5, 20));
            w.cbxSaveDate->setChecked(true);
            w.btnOK->click();
        });
        QString s, e;
        // The last argument asks for times of day, yet the results are plain dates because option
        // 98 is off. Both are needed to get times.
        EXPECT_TRUE(SelectDateRange(u("往来对账"), s, e, true));
        EXPECT_EQ(s, u("2024-05-01"));
        EXPECT_EQ(e, u("2024-05-20"));
    }
    EXPECT_EQ(shownStart, QDate(2024, 1, 1));
    EXPECT_EQ(shownEnd, QDate(2099, 12, 31));

    // The next call starts from the saved period; cancelling returns the parameter's start and
    // today, and unticking the box stops the saved period from the next call on.
    {
        ScopedModalHook hook([&](QDialog& dlg) {
            auto& w = dynamic_cast<TfrmSelectDateWindow&>(dlg);
            shownStart = w.dtpStartDate->date();
            // The box is unticked and the dialog then cancelled; the check on Flag below shows
            // that the untick counts even without an OK.
            w.cbxSaveDate->setChecked(false);
            w.bthCancel->click();
        });
        QString s, e;
        // Cancelling returns false but still fills both texts, so a caller has to go by the return
        // value and not by empty strings. The start is the parameter's 2024-01-01, not the saved
        // 2024-05-01 the dialog showed, and the end is today although the parameter says
        // 2099-12-31.
        EXPECT_FALSE(SelectDateRange(u("往来对账"), s, e, false));
        EXPECT_EQ(s, u("2024-01-01"));
        EXPECT_EQ(e, QDate::currentDate().toString(u("yyyy-MM-dd")));
    }
    EXPECT_EQ(shownStart, QDate(2024, 5, 1));
    // Flag alone decides whether the saved texts are used; the dates stay behind it unchanged.
    EXPECT_FALSE(SavedDateRange().Flag);
    EXPECT_EQ(SavedDateRange().StartDate, u("2024-05-01")) << "the texts are kept";

    // Times of day when option 98 is on and the caller asks; a past end date gives today.
    SetSysParamEntry(1, u("EndDate"), u("2020-12-31"));
    // Switched on before the dialog is built, together with the past end date set above.
    SetSysOption(98, true);
    {
        ScopedModalHook hook([&](QDialog& dlg) {
            auto& w = dynamic_cast<TfrmSelectDateWindow&>(dlg);
            shownEnd = w.dtpEndDate->date();
            EXPECT_FALSE(w.dtpStartTime->isHidden());
            w.btnOK->click();
        });
        QString s, e;
        // The saved period is off since the last round, so the start comes from the parameter
        // again. The times 00:00:00 and 23:59:59 make the period cover its first and last day in
        // full.
        EXPECT_TRUE(SelectDateRange(u("x"), s, e, true));
        EXPECT_EQ(s, u("2024-01-01 00:00:00"));
        EXPECT_EQ(e, QDate::currentDate().toString(u("yyyy-MM-dd")) + u(" 23:59:59"));
    }
    EXPECT_EQ(shownEnd, QDate::currentDate());
    // Option and parameter entries are shared with other tests, so both are undone here.
    SetSysOption(98, false);
    ClearSysParamCache();
}

TEST(DateRangeDialog, StartAndEndKeepTheirOrderWhileEdited)
{
    // The dialog is never shown or run here: changing the date edits is enough to make the two
    // dates correct each other.
    TfrmSelectDateWindow w;
    w.dtpStartDate->setDate(QDate(2024, 1, 1));
    w.dtpEndDate->setDate(QDate(2024, 1, 31));
    // 10 February lies after the end of 31 January, so the end is pulled along and the period
    // shrinks to a single day instead of turning round.
    w.dtpStartDate->setDate(QDate(2024, 2, 10));
    EXPECT_EQ(w.dtpEndDate->date(), QDate(2024, 2, 10)) << "the end follows a later start";
    // The same rule the other way: 1 December 2023 is before the start, which by now is 10
    // February 2024.
    w.dtpEndDate->setDate(QDate(2023, 12, 1));
    EXPECT_EQ(w.dtpStartDate->date(), QDate(2023, 12, 1)) << "the start follows an earlier end";
    // The preset is passed as its position in DatePresetNames(), not as text. 8 August falls in
    // the third quarter, and both edges must arrive although the dates stood at 1 December 2023
    // before.
    w.ApplyPreset(DatePresetNames().indexOf(u("本季")), QDateTime(QDate(2024, 8, 8), QTime(9, 0)));
    EXPECT_EQ(w.dtpStartDate->date(), QDate(2024, 7, 1));
    EXPECT_EQ(w.dtpEndDate->date(), QDate(2024, 9, 30));
}

TEST(LookSettings, ColourTexts)
{
    // `value` is the number the text must parse to, `written` the text that number is turned back
    // into; the two texts may differ.
    struct Case {
        const char* text;
        TColorValue value;
        const char* written;
    };
    // Names match in any case and are written in their standard spelling. Numbers may be
    // hexadecimal after a $ or decimal: 16448496 is 0xFAFBF0. A value that has a name is written
    // as the name, so $000000FF comes back as clRed, and others as $ with eight digits.
    const Case cases[] = {
        {"clWindow", clWindow, "clWindow"},   {"clbtnface", clBtnFace, "clBtnFace"},
        {"$00F5EFF0", 0xF5EFF0, "$00F5EFF0"}, {"16448496", 0xFAFBF0, "$00FAFBF0"},
        {"$000000FF", 0x0000FF, "clRed"},     {"$00ECFFE8", 0xECFFE8, "$00ECFFE8"},
    };
    for (const Case& c : cases) {
        // Starts on the opposite of the expected result, so the check fails if the call does not
        // set it. The bad text below starts from true for the same reason.
        bool ok = false;
        EXPECT_EQ(TextToColor(u(c.text), &ok), c.value) << c.text;
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(ColorToText(c.value), u(c.written)) << c.text;
    }
    bool ok = true;
    TextToColor(u("blue-ish"), &ok);
    EXPECT_FALSE(ok);
    // The lowest byte is red: 0xF5EFF0 splits into blue F5, green EF and red F0, the reverse of
    // the order QColor takes.
    EXPECT_EQ(ToQColor(0xF5EFF0), QColor(0xF0, 0xEF, 0xF5)) << "00BBGGRR";
}

TEST(LookSettings, GridLookRowFooterAndHeaderMinimaAndTag99)
{
    // Heights as designed and as expected once the look is applied; the row height itself comes
    // from the settings.
    struct Case {
        int rowHeight;
        int header, footer;          // design
        int wantHeader, wantFooter;  // after the look
    };
    // The header becomes at least one row high: 18 grows to 25 or 30, but stays 18 over rows of
    // 17. The wanted footers match a minimum of 1.2 rows rounded down: 30 for 25, 36 for 30 and 20
    // for 17. A design already at or above the minimum is kept.
    const Case cases[] = {{25, 18, 30, 25, 30}, {30, 18, 30, 30, 36}, {17, 18, 10, 18, 20}};
    // A copy, because LookSettings() hands out the shared settings themselves, which the loop
    // changes and the last line restores.
    const TLookSettings saved = LookSettings();
    for (const Case& c : cases) {
        LookSettings().GridRowHeight = c.rowHeight;
        // The settings say no zebra while both grids are designed with it, so the flag shows which
        // grid took the look.
        LookSettings().GridUseZebra = false;
        QWidget form;
        // The form on the stack owns both grids, so they go with it at the end of each round.
        auto* grid = new TStringExGrid(&form);
        auto* keep = new TStringExGrid(&form);
        keep->Tag = 99;
        for (TStringExGrid* g : {grid, keep}) {
            g->SetHeaderHeight(c.header);
            g->SetFooterHeight(c.footer);
            g->DrawZebra = true;
        }
        // Just the form is passed; the grids are found among its children, so they have to be
        // created and given their design before this call.
        ApplyGridLook(&form);
        EXPECT_EQ(grid->DefaultRowHeight(), c.rowHeight);
        EXPECT_EQ(grid->HeaderHeight(), c.wantHeader) << c.rowHeight;
        EXPECT_EQ(grid->FooterHeight(), c.wantFooter) << c.rowHeight;
        EXPECT_FALSE(grid->DrawZebra);
        EXPECT_EQ(keep->HeaderHeight(), c.header) << "Tag 99 keeps its design";
        EXPECT_EQ(keep->FooterHeight(), c.footer);
        EXPECT_TRUE(keep->DrawZebra);
    }
    LookSettings() = saved;
}

TEST(BottomButtons, CaptionsFollowShortcutsAndItemsStayInStep)
{
    TfrmBaseForm form;
    form.resize(500, 300);
    auto* toolbar = new QToolBar(&form);
    auto* panel = new QWidget(&form);
    panel->setObjectName(u("pnlBottom"));
    panel->resize(500, 32);
    // `name` is the toolbar item's object name and `key` its shortcut; `button` and `text` are the
    // object name and caption expected on the button made from it.
    struct Item {
        const char* name;
        const char* caption;
        const char* key;
        const char* button;
        const char* text;
    };
    // The caption depends on the shortcut: Alt with a letter becomes a mnemonic, (&S), a function
    // key is added as it is, (F2), while Ctrl+P or no shortcut adds nothing. Save and exit get the
    // names bbSave and bbExit, the other two bb_ followed by the item's name.
    const Item items[] = {
        {"tbSave", "保存", "Alt+S", "bbSave", "保存(&S)"},
        {"tbSetup", "配置", "Ctrl+P", "bb_tbSetup", "配置"},
        {"tbNew", "新建", "F2", "bb_tbNew", "新建(F2)"},
        {"tbExit", "退出", "", "bbExit", "退出"},
    };
    for (const Item& i : items) {
        auto* a = toolbar->addAction(u(i.caption));
        a->setObjectName(QLatin1String(i.name));
        if (*i.key)
            a->setShortcut(QKeySequence(QLatin1String(i.key)));
        // A separator is an action of the toolbar too, so the builder also meets entries without a
        // name or caption.
        toolbar->addSeparator();
    }
    form.BuildBottomButtons(panel, toolbar);
    // isHidden() and not isVisible(), here and for the buttons: the form is not shown yet, so
    // isVisible() would be false for its children whether or not they were hidden on purpose.
    EXPECT_TRUE(toolbar->isHidden());
    for (const Item& i : items) {
        auto* b = form.findChild<QAbstractButton*>(QLatin1String(i.button));
        // An assert, because the next line uses the pointer.
        ASSERT_NE(b, nullptr) << i.button;
        EXPECT_EQ(b->text(), u(i.text)) << i.button;
    }
    EXPECT_TRUE(form.findChild<QAbstractButton*>(u("bb_tbSetup"))->isHidden()) << "find/filter/setup buttons hidden";
    auto* save = form.findChild<QAbstractButton*>(u("bbSave"));
    auto* exit = form.findChild<QAbstractButton*>(u("bbExit"));
    EXPECT_LT(save->x(), exit->x()) << "toolbar order reads left to right";
    // The way back from a button to the toolbar item it was made from.
    EXPECT_EQ(form.FindToolItem(form.findChild<QAbstractButton*>(u("bb_tbNew")))->objectName(), u("tbNew"));

    // Hiding an item hides its button; a click on the button triggers the item.
    QAction* neu = form.findChild<QAction*>(u("tbNew"));
    int clicks = 0;
    QObject::connect(neu, &QAction::triggered, [&] { ++clicks; });
    // The hidden toolbar still holds the items: the click has to reach the QAction, where the
    // program's handlers are connected.
    form.findChild<QAbstractButton*>(u("bb_tbNew"))->click();
    EXPECT_EQ(clicks, 1);
    // An item added to the bar later gets its button, before the item it was inserted ahead of.
    auto* later = new QAction(u("提醒"), toolbar);
    later->setObjectName(u("tbRemind"));
    // Added after the buttons were built and with no second call to BuildBottomButtons, so the
    // button must come from the toolbar's change itself.
    toolbar->insertAction(form.findChild<QAction*>(u("tbExit")), later);
    ASSERT_TRUE(form.findChild<QAbstractButton*>(u("bb_tbRemind")));
    EXPECT_EQ(form.findChild<QAbstractButton*>(u("bb_tbRemind"))->text(), u("提醒"));
    // A window renaming its item later renames the button too.
    neu->setText(u("登记"));
    // The new text was set without a shortcut, so the (F2) shows that the caption is worked out
    // again from text and key rather than copied.
    EXPECT_EQ(form.findChild<QAbstractButton*>(u("bb_tbNew"))->text(), u("登记(F2)"));
    neu->setVisible(false);
    EXPECT_TRUE(form.findChild<QAbstractButton*>(u("bb_tbNew"))->isHidden());

    // A bar laid out while narrow goes back to one row once its form is wide again.
    form.show();
    // At 60 pixels the buttons no longer fit side by side. The present height is passed on, so the
    // change to 39 is the bar's own doing.
    panel->resize(60, panel->height());
    EXPECT_EQ(panel->height(), 39) << "two rows when narrow";
    // Widened from the height of 39 it gave itself, so it has to shrink back by itself as well.
    panel->resize(500, panel->height());
    EXPECT_EQ(panel->height(), 32) << "one row again when wide";
    // Equal tops mean that the first and last buttons share a row again.
    EXPECT_EQ(save->y(), exit->y());
}

// A form in the MDI area that closes itself takes its frame along; minimising the frame or
// switching away keeps both.
TEST(MdiForms, AFormClosingItselfLeavesNoEmptyFrame)
{
    QMdiArea area;
    area.resize(800, 600);
    // Shown first, because a child of a hidden window does not count as visible and the frame
    // counts below would be 0.
    area.show();
    // ShowForm is given no area, so the one to use is registered here.
    SetMainMdiArea(&area);
    // Counts visible frames, since subWindowList() also holds hidden ones; the difference
    // separates a form that was deleted from one that is kept.
    const auto visibleFrames = [&area] {
        int n = 0;
        for (QMdiSubWindow* sub : area.subWindowList())
            n += sub->isVisible() ? 1 : 0;
        return n;
    };

    // QPointer turns null when the form is deleted, which makes the deletion testable without
    // touching freed memory.
    QPointer<TfrmBaseForm> deleting = new TfrmBaseForm;
    deleting->setAttribute(Qt::WA_DeleteOnClose);
    // Set before ShowForm, which then puts the form into a frame of the area instead of opening a
    // window of its own.
    deleting->FormStyle = TfrmBaseForm::fsMDIChild;
    deleting->ShowForm();
    // Without WA_DeleteOnClose, closing this form just hides it and it can be shown again.
    auto* kept = new TfrmBaseForm;
    kept->FormStyle = TfrmBaseForm::fsMDIChild;
    kept->ShowForm();
    ASSERT_TRUE(deleting->IsMdiChild());
    EXPECT_EQ(visibleFrames(), 2);

    // Minimising changes what is seen of the form, so it must not be mistaken for the form closing
    // itself.
    kept->SubWindow()->showMinimized();
    EXPECT_TRUE(kept->SubWindow()->isVisible()) << "a minimised frame stays";
    kept->SubWindow()->showNormal();
    deleting->close();
    // close() with WA_DeleteOnClose deletes through a posted event, and no event loop runs here,
    // so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(deleting.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the frame's own
    // Counts the list and not the visible frames, to show that the frame is deleted and not merely
    // hidden.
    EXPECT_EQ(area.subWindowList().size(), 1) << "the deleted form's frame is gone";

    kept->close();
    EXPECT_EQ(visibleFrames(), 0) << "a form kept for later hides with its frame";
    // The same form object is shown a second time and must come back together with its frame.
    kept->ShowForm();
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(visibleFrames(), 1);
    // The area is a local variable, so it is unregistered before it goes out of scope.
    SetMainMdiArea(nullptr);
}
