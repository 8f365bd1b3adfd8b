// Once the program has installed its message box, the grid tools' and the print menu's messages
// are shown by it, with the icon and buttons their kind asks for, and its answer comes back.
#include "controls/grid/GridTools.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/PrintMenu.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct Installed {
    Installed()
    {
        // Whatever was there before is replaced; a message that still reached it would be lost.
        SetGridMessageHook([](const QString&, const QString&, TGridMsgKind, bool) { return false; });
        SetPrintMessageHook([](const QString&, const QString&, const QString&) { return QStringLiteral("lost"); });
        InstallMessageForms();
    }
    ~Installed()
    {
        // The hooks are global, so they are cleared for the tests that run after this one.
        SetGridMessageHook(nullptr);
        SetPrintMessageHook(nullptr);
    }
};
} // namespace

TEST(ProgramMessageBox, GridMessagesByKind)
{
    Installed installed;
    // The kind picks the icon and okCancel picks the buttons. The last two cases differ only in
    // the answer, which shows that the result comes from the button and not from the kind.
    struct Case {
        TGridMsgKind kind;
        bool okCancel;
        const char* answer;
        const char* icon;
        const char* buttons;
        bool result;
    } cases[] = {
        {TGridMsgKind::Information, false, "myok", "info", "myok", true},
        {TGridMsgKind::Question, false, "myok", "question", "myok", true},
        {TGridMsgKind::Error, false, "myok", "stop", "myok", true},
        {TGridMsgKind::Question, true, "myok", "question", "myokcancel", true},
        {TGridMsgKind::Question, true, "mycancel", "question", "myokcancel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // The answer is queued before the call, since GridMessage returns only once it has one. A
        // new object for each case keeps the count of shown messages at one.
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        EXPECT_EQ(GridMessage(QStringLiteral("提示"), QStringLiteral("没有找到符合条件的数据！"), c.kind, c.okCancel),
                  c.result);
        // This has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(answers.shown().size(), 1);
        const TShownMessage& m = answers.shown().front();
        EXPECT_EQ(m.caption, QStringLiteral("提示"));
        EXPECT_EQ(m.text, QStringLiteral("没有找到符合条件的数据！"));
        EXPECT_EQ(m.icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(m.buttons, QString::fromLatin1(c.buttons));
    }
}

TEST(ProgramMessageBox, PrintMenuRefusalsAndQuestions)
{
    Installed installed;
    QTemporaryDir home;
    // The print files are looked for under a temporary home, so the restore below cannot touch
    // real ones.
    qputenv("YCB_HOME", home.path().toUtf8());
    QWidget form;
    form.setWindowTitle(QStringLiteral("销售出库单"));
    auto* menu = new TPrintPopupMenu(&form);
    menu->OnBeforePrint = [](QObject*, bool& can) { can = true; };
    TPrintIDInfo info;
    info.CanDesign = false;
    menu->SetPrintIDInfo(info);
    {
        ScopedMessageAnswers answers;
        // Without CanDesign the click ends in a refusal with a single button, so no answer needs
        // to be queued.
        menu->PrintMenuClick(menu->Item(QStringLiteral("MenuDesign")));
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().front().text, QStringLiteral("对不起，您没有此操作的权限！"));
        EXPECT_EQ(answers.shown().front().buttons, QStringLiteral("myok"));
    }
    info.CanDesign = info.CanRestore = true;
    // The changed rights are handed to the menu again before the next click.
    menu->SetPrintIDInfo(info);
    {
        // Cancel on the restore question restores nothing, so no second message follows.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        menu->PrintMenuClick(menu->Item(QStringLiteral("MenuResume")));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("此操作会造成当前的打印样式丢失！请确认是否继续？")});
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().front().buttons, QStringLiteral("myokcancel"));
        EXPECT_EQ(answers.shown().front().caption, QStringLiteral("提示"));
        EXPECT_EQ(answers.shown().front().answer, QStringLiteral("mycancel"));
    }
    // The home goes back to the test run's own directory before the temporary one is deleted.
    qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
}
