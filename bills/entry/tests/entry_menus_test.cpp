// The draft list opened the user's way from the main window: the 草稿单据 item, its Ctrl+D key,
// the audit alarm and an extraction item, each with the list's mode and bill type; the status
// bar's offline choice, which says that offline work is not available; and the memo book, whose
// list opens from 备忘录资料 and whose 增加 and 修改 open the memo dialog.
#include "app/MenuTargets.h"
#include "bills/entry/EntryLinks.h"
#include "bills/framework/BillRelatedReports.h"
#include "bills/entry/checks/uQueryUDICodeSetup.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "masterdata/BasicInfoList.h"
#include "forms/FormsSetup.h"
#include "core/server/DataModule.h"
#include "queries/stock/uQueryStockWare.h"
#include "server/schema/Schema.h"
#include "forms/MessageForm.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QTest>
#include <QTimer>

namespace {

// Drives the main window against an account set running inside the test process. SetUp logs in,
// registers the menu commands and builds the window; a test then finds an item by its name,
// triggers it and looks for the form that opened. The commands are registered through a static
// call and YCB_HOME belongs to the whole process, so TearDown undoes both, or they would carry
// over into the next test.
class EntryMenusTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Read before the next line replaces it; TearDown restores it from here.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A fatal assertion inside a helper ends just that helper, so this wrapper is what stops
        // SetUp when the login fails.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0042"), QStringLiteral("菜单")));
        InstallMessageForms();
        // The program's menu targets and entry links, as at start-up; the entry items again so
        // that they are put back afterwards.
        RegisterMenuTargets();
        InstallBillEntryLinks();
        // This callback does the same registration but also notes each item's name, which gives
        // TearDown its list. The command captures the opener by value because it runs long after
        // the callback has returned.
        RegisterBillEntryMenus([this](const QString& item, std::function<void()> open) {
            registered << item;
            TfrmMainWindow::RegisterMenuCommand(item, [open](TfrmMainWindow&, const QString&) { open(); });
        });
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop(); // logged in already: no login wizard
        // Shortcuts work in the active window, so the Ctrl+D test depends on waiting here until
        // the window is active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // Lists left open by a test that stopped at a failed assertion would be counted by the
        // next one, so they go first, while the window still exists.
        closeLists();
        window.reset();
        // An empty function takes the place of each opener registered in SetUp.
        for (const QString& item : registered)
            TfrmMainWindow::RegisterMenuCommand(item, {});
        stopClient();
        // qgetenv gives an empty array both for an unset and for an empty variable; in either case
        // YCB_HOME falls back to YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Searches the widgets of the whole application, so a draft list is found whatever its parent
    // is.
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
        // lists() returns its own collection of pointers, so deleting the forms does not disturb
        // the loop.
        for (TfrmQueryDraftBill* l : lists())
            delete l;
    }

    QByteArray savedHome;
    // Names of the items whose commands TearDown has to blank.
    QStringList registered;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(EntryMenusTest, DraftItemsOpenTheListInTheirModeAndType)
{
    // A billType of 0 expects no chosen type and skips the tree checks below; 223 expects the list
    // to open with that type already selected.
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
        // The list is looked for straight after the trigger, with no waiting, so the command has
        // to open it synchronously.
        const QList<TfrmQueryDraftBill*> open = lists();
        ASSERT_EQ(open.size(), 1) << c.item;
        EXPECT_EQ(open[0]->Mode, c.mode) << c.item;
        EXPECT_EQ(open[0]->ChosenBillType, c.billType) << c.item;
        if (c.billType != 0) {
            // The tree shows the type, and its timer keeps it.
            QTreeWidgetItem* node = open[0]->TreeView->currentItem();
            ASSERT_TRUE(node) << c.item;
            EXPECT_EQ(TfrmBaseQueryForm::TreeRecord(node).IndexID, c.billType) << c.item;
            // The timer's handler is called directly instead of waiting for it. If it read a
            // different node from the tree, ChosenBillType would change here.
            open[0]->DraftTreeTimer();
            EXPECT_EQ(open[0]->ChosenBillType, c.billType) << c.item;
        }
        // The next round expects exactly one open list, so this round's list has to go.
        closeLists();
    }
}

TEST_F(EntryMenusTest, CtrlDOpensTheDraftList)
{
    // Checked first so that a changed shortcut is reported as such, and not as a list that failed
    // to open.
    ASSERT_EQ(window->FindItem(QStringLiteral("menu_bz_24"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    const QList<TfrmQueryDraftBill*> open = lists();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->Mode, 1);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("查看草稿单据"));
}

TEST_F(EntryMenusTest, OfflineChoiceSaysItIsNotAvailableAndStaysOnline)
{
    // Collects the text of each message shown while it is in scope, so it must exist before the
    // click.
    ScopedMessageAnswers answers;
    QTest::mouseClick(window->rbOffline, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。")});
    // The click selected the offline button; the refusal has to move the choice back and leave the
    // server connection standing.
    EXPECT_TRUE(window->rbOnline->isChecked());
    EXPECT_FALSE(window->rbOffline->isChecked());
    EXPECT_TRUE(DataModule1->ComConnect.Connected());
}

TEST_F(EntryMenusTest, MemoBookItemListsTheMemosAndItsAddAndChangeOpenTheMemoDialog)
{
    QAction* item = window->FindItem(QStringLiteral("menu_bz_234"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // Unlike the draft lists, this one is looked up as a child of the main window.
    const QList<TfrmBasicInfo*> lists = window->findChildren<TfrmBasicInfo*>();
    ASSERT_EQ(lists.size(), 1);
    TfrmBasicInfo* list = lists[0];
    // Finds a memo by its exact text in whichever column shows it. Row 0 is skipped, so a hit is
    // at least 1 and -1 means not listed.
    auto memoRow = [list](const QString& content) {
        for (int r = 1; r < list->MainGrid->RowCount(); ++r)
            for (int c = 0; c < list->MainGrid->ColCount(); ++c)
                if (list->MainGrid->Cells(c, r) == content)
                    return r;
        return -1;
    };
    {
        // The hook is installed before the trigger because the dialog is modal and the trigger
        // does not return until it closes. The block ends the hook's life before the second dialog
        // needs a different one.
        ScopedModalHook hook([](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            f->Edit_Content->setPlainText(QStringLiteral("月底盘点"));
            f->cbx_Private->setChecked(false);
            f->bbYes->click();
        });
        list->tbAdd->trigger();
    }
    // The id is fetched by content once and used from here on, as the edit below changes the
    // content.
    const QString id = scalar(QStringLiteral("SELECT SelfID FROM AAAAADA WHERE Content = '月底盘点'")).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Private FROM AAAAADA WHERE SelfID = '%1'").arg(id)).toInt(), 0);
    const int row = memoRow(QStringLiteral("月底盘点"));
    ASSERT_GT(row, 0);

    // The change command works on the grid's current row, so the new memo is selected first.
    list->MainGrid->SetRow(row);
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            EXPECT_EQ(f->Edit_Content->toPlainText(), QStringLiteral("月底盘点"));
            f->Edit_Content->setPlainText(QStringLiteral("月底盘点已排班"));
            f->cbx_Execute->setChecked(true);
            f->bbYes->click();
        });
        list->tbEdit->trigger();
    }
    // Joining both columns checks them with one query: the new text and the executed flag must
    // stand in the same record.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Content || '|' || Execute FROM AAAAADA WHERE SelfID = '%1'").arg(id)).toString(),
              QStringLiteral("月底盘点已排班|1"));
    // Row 00000 is left out of the count. A result of 1 shows that the change rewrote the memo and
    // did not add a second one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADA WHERE SelfID <> '00000'")).toInt(), 1);
    EXPECT_GT(memoRow(QStringLiteral("月底盘点已排班")), 0);
    delete list;
}

TEST_F(EntryMenusTest, BarcodeRulesItemOpensTheUdiRuleList)
{
    QAction* item = window->FindItem(QStringLiteral("menu_bz_610"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("条码规则设置"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QList<TfrmQueryUDICodeSetup*> open;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<TfrmQueryUDICodeSetup*>(w))
            open << l;
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("UDI条码规则设置"));
    // closeLists() handles draft lists alone, so this form is deleted here.
    delete open[0];
}

} // namespace

namespace {

// 尺码 of the stock status in a colour/size profile opens the colour x size stock of the row's
// goods, to look at.
TEST_F(EntryMenusTest, TheStockStatusSizeButtonOpensTheGoodsColourSizeStock)
{
    QString goods, error;
    // A result above 0 means the row was inserted; goods then holds the new record's id, which the
    // stock row and the search below use.
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                    {{QStringLiteral("CodeName"), QStringLiteral("T01")}, {QStringLiteral("LongName"), QStringLiteral("T恤")}},
                                    &goods, &error),
              0)
        << error.toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                                        "VALUES ('00001', '%1', '00001', '', 3, 30, 10, 1)")
                             .arg(goods),
                         &error))
        << error.toStdString();
    // The trade profile of the account set: clothing.
    ASSERT_TRUE(DataModule1);
    const QString profile = DataModule1->TradeCode;
    DataModule1->TradeCode = QStringLiteral("FZ");
    // Restores the profile on each way out, including an assertion that returns early.
    const auto restore = qScopeGuard([profile] { DataModule1->TradeCode = profile; });
    QStringList dialogs;
    ScopedModalHook hook([&dialogs](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), goods, QString(), QString());
    ASSERT_TRUE(w);
    // Dialogs shown while the stock status was opening are dropped, so the final check sees those
    // of the button alone.
    dialogs.clear();
    QAction* size = w->ToolItem(QStringLiteral("tbColorSize"));
    ASSERT_TRUE(size && size->isVisible());
    int row = -1;
    // The goods are matched by id in the linked grid, not by a displayed name; the loop stops at
    // the first match.
    for (int r = 1; r < w->MainGrid->RowCount() && row < 0; ++r)
        if (w->MainGrid->LinkGrid()->Cells(slSelfID, r) == goods)
            row = r;
    ASSERT_GT(row, 0);
    w->MainGrid->SetRow(row);
    // Clicks the button on the toolbar itself instead of triggering the action, so the button has
    // to be visible and wired.
    QTest::mouseClick(w->TBToolbar1->widgetForAction(size), Qt::LeftButton);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("TfrmBillColorSizeInput")});
    delete w.data();
}

// Every item of the bills' related-report menus names an opener the program installs, for each
// kind of bill; 通用单据统计 of the two consignment settlements opens their statistics.
TEST_F(EntryMenusTest, EveryRelatedReportItemHasItsOpener)
{
    using ycb::bills::RelatedMenu;
    // Counts the items that were checked, so that a lookup returning nothing but empty names
    // cannot pass unnoticed.
    int named = 0;
    for (RelatedMenu menu : {RelatedMenu::Ware, RelatedMenu::Client, RelatedMenu::Employee, RelatedMenu::Stock, RelatedMenu::Department})
        for (int billType : {0, 105, 107, 111, 114, 115, 152, 156, 481})
            for (int tag = 0; tag < 200; ++tag) {
                const QString opener = ycb::bills::RelatedReportOpenerName(menu, tag, billType);
                // An empty name means that this menu has no related report under that tag for the
                // bill type.
                if (opener.isEmpty())
                    continue;
                ++named;
                EXPECT_TRUE(ycb::bills::HasRelatedReportOpener(opener))
                    << opener.toStdString() << " (menu " << int(menu) << ", tag " << tag << ", bill type " << billType << ")";
            }
    // The nine bill types must yield more than 37 × 9 = 333 named items across the five menus.
    EXPECT_GT(named, 37 * 9);
    for (const auto& [billType, title] : {std::pair{152, "委托代销查询选择"}, std::pair{156, "受托收货查询选择"}}) {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            shown << d.windowTitle();
            d.reject();
        });
        ycb::bills::RelatedReportTarget target;
        target.billType = billType;
        // The hook rejects the selection dialog, yet the result is still true: it tells that an
        // opener ran, not that the user chose something.
        EXPECT_TRUE(ycb::bills::RunRelatedReport(RelatedMenu::Ware, 30, target)) << billType;
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(title)}) << billType;
    }
}

} // namespace
