/*
 * Opens the message, bill save, text input and hint boxes with no person at the screen and checks
 * what their callers get back. ScopedModalHook hands an opened box to a callback, which clicks,
 * types or notes its state, and the call then returns with the answer. ScopedMessageAnswers works
 * one level higher: it supplies answers in turn and records what would have been shown. Much of
 * the checking is done by tables of cases, where the failure message names the row. A prompt or
 * beep handler set by hand is put back or cleared before the test ends.
 */
#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/server/Prompt.h"

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Runs the box through the modal hook and lets `act` close it.
QString answerOf(const QString& buttons, const std::function<void(TfrmMessageForm&)>& act,
                 const QString& defaults = {})
{
    // The cast is unchecked, so no other kind of dialog may open while this hook is alive.
    ScopedModalHook hook([&](QDialog& d) { act(static_cast<TfrmMessageForm&>(d)); });
    // Starts with a text no button gives, so a call that leaves the answer untouched fails the
    // comparison.
    QString answer = u("stale");
    ShowMessageForm(u("提示信息"), u("文本"), buttons, answer, QString(), defaults);
    return answer;
}

TEST(MessageForm, ButtonKeywordsCaptionsAndAnswers)
{
    // A null caption means that the button must be hidden. The row "MyYesNo" shows that case does
    // not matter, and "whatever" that an unknown keyword gives all three buttons, with OK and
    // Cancel captions that have no access key.
    const struct { const char* keyword; const char* ok; const char* cancel; bool ignore; } cases[] = {
        {"myok", "确定(&O)", nullptr, false}, {"myyes", "是(&Y)", nullptr, false},
        {"mycancel", nullptr, "取消(&C)", false}, {"myno", nullptr, "否(&N)", false},
        {"myignore", nullptr, nullptr, true}, {"myokcancel", "确定(&O)", "取消(&C)", false},
        {"MyYesNo", "是(&Y)", "否(&N)", false}, {"myokignore", "确定(&O)", nullptr, true},
        {"myyesignore", "是(&Y)", nullptr, true}, {"mycancelignore", nullptr, "取消(&C)", true},
        {"myokcancelignore", "确定(&O)", "取消(&C)", true}, {"myyesnoignore", "是(&Y)", "否(&N)", true},
        {"whatever", "确定", "取消", true},
    };
    for (const auto& c : cases) {
        TfrmMessageForm f(u("c"), u("t"), u(c.keyword), {}, {});
        // isHidden is asked rather than isVisible: the form is not shown here, and the children of
        // a window that is not shown are not visible either, whatever their own setting.
        EXPECT_EQ(!f.OkBtn->isHidden(), c.ok != nullptr) << c.keyword;
        EXPECT_EQ(!f.CancelBtn->isHidden(), c.cancel != nullptr) << c.keyword;
        EXPECT_EQ(!f.IgnoreBtn->isHidden(), c.ignore) << c.keyword;
        if (c.ok)
            EXPECT_EQ(f.OkBtn->text(), u(c.ok)) << c.keyword;
        if (c.cancel)
            EXPECT_EQ(f.CancelBtn->text(), u(c.cancel)) << c.keyword;
        // Compares the beginning alone, so the caption passes with or without an access key behind
        // it.
        if (c.ignore)
            EXPECT_TRUE(f.IgnoreBtn->text().startsWith(u("忽略"))) << c.keyword;
    }
    // Yes answers "myok" and No answers "mycancel". Callers of a yes/no box must compare with
    // these two, not with "myyes" or "myno".
    const struct { const char* keyword; const char* button; const char* answer; } clicks[] = {
        {"myyesno", "OkBtn", "myok"}, {"myyesno", "CancelBtn", "mycancel"},
        {"myokcancelignore", "IgnoreBtn", "myignore"}, {"myok", "OkBtn", "myok"},
    };
    for (const auto& c : clicks)
        EXPECT_EQ(answerOf(u(c.keyword), [&](TfrmMessageForm& f) {
                      // The button is looked up by object name, so the names in the table must
                      // stay equal to those set on the form.
                      f.findChild<QPushButton*>(QLatin1String(c.button))->click();
                  }),
                  u(c.answer))
            << c.keyword << " " << c.button;
    // Escape, the close box and a hook that returns without closing the box give "mycancel", even
    // when the box has no Cancel button.
    EXPECT_EQ(answerOf(u("myokcancel"), [](TfrmMessageForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }),
              u("mycancel"));
    EXPECT_EQ(answerOf(u("myok"), [](TfrmMessageForm& f) { f.close(); }), u("mycancel")) << "the close box";
    EXPECT_EQ(answerOf(u("myok"), [](TfrmMessageForm&) {}), u("mycancel")) << "left open by the hook";
    // The key goes to the focused widget, not to the form, so this also depends on OK having the
    // focus at the start.
    EXPECT_EQ(answerOf(u("myyesno"), [](TfrmMessageForm& f) { QTest::keyClick(f.focusWidget(), Qt::Key_Return); }),
              u("myok"))
        << "Enter presses the focused OK";
}

TEST(MessageForm, IconFromKeywordOrText)
{
    // With no icon keyword the ASCII marks in the text decide: "?" gives 3, "!" gives 4, both give
    // 2 and neither gives 1. A full-width mark does not count. A known keyword wins over the text
    // in either case of letters, while "other" falls back to it, so "x?" gives 3.
    const struct { const char* text; const char* icon; int image; } cases[] = {
        {"保存吗?", "", 3}, {"出错了!", "", 4}, {"真的?不行!", "", 2}, {"完成", "", 1},
        {"只有全角！", "", 1}, {"真的?不行!", "info", 1}, {"x", "STOP", 2}, {"x", "question", 3},
        {"x", "j", 4}, {"x?", "other", 3},
    };
    for (const auto& c : cases) {
        TfrmMessageForm f(u("c"), u(c.text), u("myok"), u(c.icon), {});
        EXPECT_EQ(f.IconIndex(), c.image) << c.text << " " << c.icon;
        // Image numbers start at 1 and the array at 0, hence i + 1 below: just the chosen image
        // may be showing.
        QLabel* images[4] = {f.Image1, f.Image2, f.Image3, f.Image4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!images[i]->isHidden(), i + 1 == c.image) << c.text << " image " << i + 1;
    }
}

TEST(MessageForm, DefaultKeywordMovesTheFocus)
{
    // Without a keyword the focus goes to the first button shown, in the order OK, Cancel, Ignore.
    // The mode keeps what was asked even if that button is not on the box: "myok" with
    // "initiatcancel" reports 2 but focuses OK. With two keywords the higher mode is taken,
    // whether it is written first or last.
    const struct { const char* buttons; const char* defaults; int mode; const char* focused; } cases[] = {
        {"myokcancel", "", 0, "OkBtn"}, {"myokcancel", "initiatcancel", 2, "CancelBtn"},
        {"myok", "initiatcancel", 2, "OkBtn"}, {"mycancelignore", "", 0, "CancelBtn"},
        {"myignore", "", 0, "IgnoreBtn"}, {"myokcancelignore", "initiatignore", 3, "IgnoreBtn"},
        {"myokcancel", "initiatignore", 3, "OkBtn"}, {"mycancel", "initiatignore", 3, "CancelBtn"},
        {"myokcancelignore", "initiatignore initiatok", 3, "IgnoreBtn"},
        {"myokcancel", "InitiatOK,initiatCancel", 2, "CancelBtn"},
    };
    for (const auto& c : cases) {
        QString focused;
        // No row expects -1, so a hook that did not run is noticed.
        int mode = -1;
        // Mode and focus are read while the box is open, because ShowMessageForm gives its caller
        // the answer and not the form.
        ScopedModalHook hook([&](QDialog& d) {
            auto& f = static_cast<TfrmMessageForm&>(d);
            mode = f.DefaultMode();
            if (QWidget* w = f.focusWidget())
                focused = w->objectName();
            f.reject();
        });
        QString answer;
        ShowMessageForm(u("c"), u("t"), u(c.buttons), answer, {}, u(c.defaults));
        EXPECT_EQ(mode, c.mode) << c.buttons << " " << c.defaults;
        EXPECT_EQ(focused, u(c.focused)) << c.buttons << " " << c.defaults;
    }
}

TEST(MessageForm, LinesAndLayout)
{
    // The box keeps its height and button row while the lines leave room, and grows below lines
    // the font draws taller: no line reaches into the buttons.
    const struct { const char* text; int lines; int height; int buttonTop; } cases[] = {
        {"一行", 1, 121, 51}, {"一\r二", 2, 121, 51}, {"一\r二\r三", 3, 122, 64},
        {"一\r二\r三\r四", 4, 164, 104}, {"一\r二\r三\r四\r五", 4, 164, 104}, {"一\n二", 2, 121, 51},
    };
    for (const auto& c : cases) {
        TfrmMessageForm f(u("c"), u(c.text), u("myokcancel"), {}, {});
        EXPECT_EQ(f.Lines().size(), c.lines) << c.text;
        QLabel* const labels[] = {f.Label1, f.Label2, f.Label3, f.Label4};
        // c.lines is at most 4, also for the text of five lines, so the index stays within the
        // four labels.
        const QLabel* last = labels[c.lines - 1];
        EXPECT_GT(f.OkBtn->y(), last->geometry().bottom()) << c.text;
        // The box needs 38 pixels from the top of the buttons down. With four lines the height
        // stays 164 until the button top passes 126, since 126 + 38 = 164; from there on it grows.
        EXPECT_EQ(f.height(), std::max(c.height, f.OkBtn->y() + 22 + 16)) << c.text;
        // QRect::bottom() is the last row inside the label, so + 1 gives the first free row and +
        // 8 the gap. A last label ending at 100 puts the buttons at 109 instead of 104.
        EXPECT_EQ(f.OkBtn->y(), std::max(c.buttonTop, last->geometry().bottom() + 1 + 8)) << c.text;
        EXPECT_LE(f.OkBtn->geometry().bottom(), f.height()) << c.text;
        EXPECT_EQ(f.OkBtn->y(), f.CancelBtn->y());
        // Each button is 80 wide and stands 12 from the middle, which leaves 24 between them.
        EXPECT_EQ(f.OkBtn->x() + 80 + 2 * 12, f.CancelBtn->x()) << "two buttons around the middle";
    }
    TfrmMessageForm five(u("c"), u("一\r二\r三\r四\r五"), u("myok"), {}, {});
    EXPECT_EQ(five.Label4->text(), u("四 五")) << "the fifth line stays inside the fourth label";
    EXPECT_TRUE(five.Label4->isEnabled());
    TfrmMessageForm one(u("c"), u("短"), u("myok"), {}, {});
    // A label without a line is disabled, so the enabled state tells which labels are in use.
    EXPECT_FALSE(one.Label2->isEnabled());
    EXPECT_EQ(one.width(), 80 + 60) << "one button strip is wider than a short text";
    EXPECT_EQ(one.OkBtn->x(), (140 - 80) / 2);
    TfrmMessageForm three(u("c"), u("短"), u("myokcancelignore"), {}, {});
    // Three buttons give 3 * 94 + 46 = 328. Cancel then stands at (328 - 80) / 2 = 124, OK at 30
    // and Ignore at 218, which leaves 30 free on both sides.
    EXPECT_EQ(three.width(), 3 * (80 + 14) + 46);
    EXPECT_EQ(three.CancelBtn->x(), (three.width() - 80) / 2);
    EXPECT_EQ(three.OkBtn->x(), three.CancelBtn->x() - 14 - 80);
    EXPECT_EQ(three.IgnoreBtn->x(), three.CancelBtn->x() + 80 + 14);
    const QString longText(60, QChar(0x6587));
    TfrmMessageForm wide(u("c"), longText, u("myok"), {}, {});
    EXPECT_GT(wide.width(), 300) << "a long line widens the box";
    // The width cancels out: 85 / 2 is 42 in whole numbers, and 42 + 14 = 56, so the label starts
    // at 56 however wide the box gets.
    EXPECT_EQ(wide.Label1->x(), (wide.width() - (wide.width() - 85)) / 2 + 14);
}

// Qt's own button boxes and message boxes speak the program's language once the program starts.
TEST(StandardButtons, CaptionsAreChinese)
{
    InstallStandardButtonTexts();
    InstallStandardButtonTexts(); // a second start adds nothing
    // Yes and No carry access keys here and OK does not, unlike the OK of the message form, which
    // reads "确定(&O)".
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* caption;
    } cases[] = {
        {QDialogButtonBox::Ok, "确定"}, {QDialogButtonBox::Cancel, "取消"}, {QDialogButtonBox::Yes, "是(&Y)"},
        {QDialogButtonBox::No, "否(&N)"}, {QDialogButtonBox::Close, "关闭"}, {QDialogButtonBox::Save, "保存"},
    };
    QDialogButtonBox box;
    for (const auto& c : cases)
        EXPECT_EQ(box.addButton(c.button)->text(), QString::fromUtf8(c.caption)) << c.caption;
    // The captions can be read from the buttons without showing the box, so no modal hook is
    // needed.
    QMessageBox message(QMessageBox::Question, u("c"), u("t"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(message.button(QMessageBox::Yes)->text(), u("是(&Y)"));
}

TEST(MessageAnswers, RecordsAndAnswersInTurn)
{
    // One answer is used up per box, also when the box has no such button: the third box takes
    // "myok", cannot press it and gives "mycancel". The fourth and fifth find the list empty and
    // give their focused buttons, Cancel by keyword and OK by default.
    ScopedMessageAnswers answers({u("mycancel"), u("myignore"), u("myok")});
    QString a;
    ShowMessageForm(u("标题"), u("第一"), u("myokcancel"), a, u("question"), u("initiatcancel"));
    EXPECT_EQ(a, u("mycancel"));
    ShowMessageForm(u("标题"), u("第二"), u("myokignore"), a);
    EXPECT_EQ(a, u("myignore"));
    ShowMessageForm(u("标题"), u("第三"), u("mycancel"), a);
    EXPECT_EQ(a, u("mycancel")) << "OK is not on this box: as Escape";
    ShowMessageForm(u("标题"), u("第四"), u("myokcancel"), a, {}, u("initiatcancel"));
    EXPECT_EQ(a, u("mycancel")) << "out of answers: the focused button";
    ShowMessageForm(u("标题"), u("第五"), u("myyesno"), a);
    EXPECT_EQ(a, u("myok"));
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(answers.shown().size(), 5);
    EXPECT_EQ(answers.texts(), (QStringList{u("第一"), u("第二"), u("第三"), u("第四"), u("第五")}));
    EXPECT_EQ(answers.shown()[0].icon, u("question"));
    EXPECT_EQ(answers.shown()[0].defaults, u("initiatcancel"));
    EXPECT_EQ(answers.shown()[0].caption, u("标题"));
}

TEST(MessageAnswers, WidgetFreeCodeReachesTheMessageBox)
{
    // Clears the prompt first, so that the boxes seen below can come from InstallMessageForms and
    // not from an earlier installation. The old prompt is kept for the end.
    const TMessagePrompt before = SetMessagePrompt({});
    InstallMessageForms();
    int beeps = 0;
    SetBeepHandler([&] { ++beeps; });
    {
        // With no answers given, each box takes its focused button, which is why the prompt below
        // returns "myok". The block ends this object before the earlier prompt is put back.
        ScopedMessageAnswers answers;
        EXPECT_FALSE(ShowResultCodeMessage(-103));
        EXPECT_EQ(PromptMessage(u("提示"), u("重新连接?"), u("myokcancel")), u("myok"));
        // LoginContext() gives access to the shared object itself, so a copy is kept and written
        // back after the check of rights.
        const TLoginContext saved = LoginContext();
        LoginContext().UserID = u("00009");
        LoginContext().RightsText.clear();
        EXPECT_FALSE(CheckRight(308, 1, true));
        LoginContext() = saved;
        ASSERT_EQ(answers.shown().size(), 3);
        EXPECT_EQ(answers.shown()[0].text, u("数据库写入数据失败，请再试一次！"));
        EXPECT_EQ(answers.shown()[0].caption, u("提示信息"));
        EXPECT_EQ(answers.shown()[2].text, u("您没有使用此项功能的权限！"));
        EXPECT_EQ(answers.shown()[2].icon, u("info"));
        // One beep over all three calls, not one per box.
        EXPECT_EQ(beeps, 1);
    }
    SetBeepHandler({});
    SetMessagePrompt(before);
}

TEST(BillSaveBox, ModesAndChoices)
{
    // The mode letter picks the captions and whether the draft button is offered. The result
    // depends on the button and not on the mode: 0 for Cancel, 1 for Save, 2 for draft, 3 for
    // Exit.
    const struct { char mode; const char* caption; const char* save; bool draft; const char* button; int choice; } cases[] = {
        {'B', "过账提示", "保存单据(&S)", true, "bbSaveDraft", 2},
        {'B', "过账提示", "保存单据(&S)", true, "bbSaveBill", 1},
        {'O', "订单处理", "保存数据(&S)", false, "bbExit", 3},
        {'Z', "凭证处理", "保存凭证(&S)", false, "bbExit", 3},
        {'E', "订单执行处理", "直接过账(&S)", true, "bbCancel", 0},
    };
    for (const auto& c : cases) {
        QString caption, save, focused;
        bool draft = false;
        int saveX = 0, exitX = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto& box = static_cast<TfrmBillMessageBox&>(d);
            caption = box.windowTitle();
            save = box.bbSaveBill->text();
            draft = !box.bbSaveDraft->isHidden();
            saveX = box.bbSaveBill->x();
            exitX = box.bbExit->x();
            focused = box.focusWidget() ? box.focusWidget()->objectName() : QString();
            box.findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        EXPECT_EQ(AskBillSaveAction(QChar(c.mode)), c.choice) << c.mode << " " << c.button;
        EXPECT_EQ(caption, u(c.caption));
        EXPECT_EQ(save, u(c.save));
        EXPECT_EQ(draft, c.draft);
        EXPECT_EQ(focused, u("bbSaveBill"));
        // Measures the distance between the two buttons, so the check holds wherever the pair
        // starts.
        EXPECT_EQ(exitX - saveX, c.draft ? 200 : 160) << "without the draft button the two close up";
    }
    // Escape must give the same 0 as the Cancel button, so a caller has one value to test for
    // giving up.
    ScopedModalHook escape([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(AskBillSaveAction('B'), 0);
}

TEST(InputBox, ModesTextsAndAnswers)
{
    const struct { int mode; const char* initial; const char* typed; bool confirm; const char* out; int result; } cases[] = {
        {2, "旧", "新文本", true, "新文本", 1}, {2, "旧", "改了", false, "改了", 0},
        {4, "", ";6222000011112222?", true, "6222000011112222", 1}, {4, "", "6222;0001", true, "6222;0001", 1},
        {4, "", ";;12??", true, ";12?", 1}, {3, "", "secret", true, "secret", 1},
    };
    for (const auto& c : cases) {
        bool cancelShown = false, masked = false, selected = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto& box = static_cast<TfrmEditInputBox&>(d);
            cancelShown = !box.cancel_button->isHidden();
            masked = box.Edit1->echoMode() == QLineEdit::Password;
            // The initial text comes up selected, so typing replaces it. With an empty initial
            // text both sides are empty and the comparison holds as well.
            selected = box.Edit1->selectedText() == box.Edit1->text();
            box.Edit1->setText(u(c.typed));
            if (c.confirm)
                QTest::keyClick(box.Edit1, Qt::Key_Return);
            else
                QTest::keyClick(box.Edit1, Qt::Key_Escape);
        });
        QString text = u(c.initial);
        EXPECT_EQ(InputTextBox(c.mode, u("输入"), u("请输入"), text), c.result) << c.typed;
        EXPECT_EQ(text, u(c.out)) << c.typed;
        EXPECT_TRUE(cancelShown);
        EXPECT_EQ(masked, c.mode == 3);
        EXPECT_TRUE(selected);
    }
    ScopedModalHook hook([](QDialog& d) {
        auto& box = static_cast<TfrmEditInputBox&>(d);
        EXPECT_TRUE(box.cancel_button->isHidden()) << "mode 1 has OK only";
        // Sends real key presses, because setText would go past the filtering of typed characters
        // that this checks.
        QTest::keyClicks(box.Edit1, u("12a.5"));
        box.ok_button->click();
    });
    QString number;
    EXPECT_EQ(InputNumberBox(1, u("数量"), u("请输入数量"), number), 1);
    EXPECT_EQ(number, u("12.5")) << "the number edit takes no letters";
}

TEST(TimedHint, ShowsForItsTimeAndSkipsBlankTexts)
{
    ShowTimedHint(u("   "), 5000); // returns at once
    // Started after the blank call, so the time measured belongs to the second hint alone.
    QElapsedTimer t;
    t.start();
    ShowTimedHint(u("提示文字"), 30);
    // Allows 5 ms less than the 30 asked for, since timers may fire a little early. There is no
    // upper limit, as a busy machine may take longer.
    EXPECT_GE(t.elapsed(), 25);
    // topLevelWidgets lists hidden windows too, so the hint must be gone and not just hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), u("TimedHint"));
}

} // namespace
