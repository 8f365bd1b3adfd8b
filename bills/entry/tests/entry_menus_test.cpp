// The draft list opened the user's way from the main window: the 草稿单据 item, its Ctrl+D key,
// the audit alarm and an extraction item, each with the list's mode and bill type; and the
// status bar's offline choice, which says that offline work is not available.
#include "bills/entry/EntryLinks.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

class EntryMenusTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0042"), QStringLiteral("菜单")));
        InstallMessageForms();
        RegisterBillEntryMenus([this](const QString& item, std::function<void()> open) {
            registered << item;
            TfrmMainWindow::RegisterMenuCommand(item, [open](TfrmMainWindow&, const QString&) { open(); });
        });
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop(); // logged in already: no login wizard
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        closeLists();
        window.reset();
        for (const QString& item : registered)
            TfrmMainWindow::RegisterMenuCommand(item, {});
        stopClient();
        if (savedHome.isEmpty())
            qunsetenv("YCB_HOME");
        else
            qputenv("YCB_HOME", savedHome);
    }

    static QList<TfrmQueryDraftBill*> lists()
    {
        QList<TfrmQueryDraftBill*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<TfrmQueryDraftBill*>(w))
                out << l;
        return out;
    }

    static void closeLists()
    {
        for (TfrmQueryDraftBill* l : lists())
            delete l;
    }

    QByteArray savedHome;
    QStringList registered;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(EntryMenusTest, DraftItemsOpenTheListInTheirModeAndType)
{
    const struct {
        const char* item;
        int mode;
        int billType;
    } cases[] = {{"menu_bz_24", 1, 0}, {"menu_bz_706", 2, 0}, {"menu_bz_537", 1, 223}};
    for (const auto& c : cases) {
        QAction* item = window->FindItem(QLatin1String(c.item));
        ASSERT_TRUE(item) << c.item;
        EXPECT_TRUE(item->isEnabled()) << c.item;
        item->trigger();
        const QList<TfrmQueryDraftBill*> open = lists();
        ASSERT_EQ(open.size(), 1) << c.item;
        EXPECT_EQ(open[0]->Mode, c.mode) << c.item;
        EXPECT_EQ(open[0]->ChosenBillType, c.billType) << c.item;
        closeLists();
    }
}

TEST_F(EntryMenusTest, CtrlDOpensTheDraftList)
{
    ASSERT_EQ(window->FindItem(QStringLiteral("menu_bz_24"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    const QList<TfrmQueryDraftBill*> open = lists();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->Mode, 1);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("查看草稿单据"));
}

TEST_F(EntryMenusTest, OfflineChoiceSaysItIsNotAvailableAndStaysOnline)
{
    ScopedMessageAnswers answers;
    QTest::mouseClick(window->rbOffline, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。")});
    EXPECT_TRUE(window->rbOnline->isChecked());
    EXPECT_FALSE(window->rbOffline->isChecked());
    EXPECT_TRUE(DataModule1->ComConnect.Connected());
}

} // namespace
