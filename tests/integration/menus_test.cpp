// The main-menu commands of both main windows, driven by their items against a server hosted in
// this process: what the administrator reaches, what an operator without the right is refused,
// and which items wait for their window.
#include "app/MenuTargets.h"
#include "bills/entry/EntryLinks.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/production/ProduceBills.h"
#include "bills/stock/uBill_StockChange.h"
#include "bills/trade/SellBuyBills.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/PopupSystemMessage.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/HtmlHelp.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/IniFile.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/StockCapacitySetup.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/sms/uSetHttpSmsCenter.h"
#include "queries/userreports/uFilterUserDesign.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "queries/userreports/uQueryUserSelfDesign.h"
#include "retail/till/RetailTill.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "repair/queries/uEditVIPCardFreeItem_QX.h"
#include "repair/queries/uQueryConditionMember.h"
#include "repair/queries/uSimpleSelectForm_QX.h"
#include "shell/Entry.h"
#include "shell/MainWindow_QX.h"
#include "shell/uLogin.h"
#include "shell/uWebNavigate.h"
#include "admin/CustomSettings.h"
#include "core/util/FileUtils.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include "tests/integration/UnbuiltMenuItems.h"
#include "tests/support/SheetFile.h"
#include "tests/support/UrlSink.h"

#include "wire/Channel.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTreeWidget>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

namespace {

// Commands that act on the main window itself, not on a window of their own.
bool actsOnTheMainWindow(const QByteArray& cmd)
{
    static const QList<QByteArray> own{"special:exit", "special:changeset", "special:switchuser", "special:tile",
                                       "special:cascade", "special:prior", "special:next", "special:closeall"};
    return own.contains(cmd);
}

struct FakeHelp : ycb::THelpEngine {
    int* calls;
    QStringList* pages;
    const int* answer;
    FakeHelp(int* c, QStringList* p, const int* a) : calls(c), pages(p), answer(a) {}
    bool Load(bool& entryFound) override
    {
        entryFound = true;
        return true;
    }
    int Call(QWidget*, const QString& address, int command, quintptr) override
    {
        if (command != ycb::HH_DISPLAY_TOPIC)
            return 1;
        ++*calls;
        *pages << address.section(QStringLiteral("::/"), 1);
        return *answer;
    }
};

// What one click did.
struct Effect {
    int windows = 0;        // MDI children opened
    QStringList dialogs;    // modal dialogs shown (class names), message boxes apart
    QStringList messages;   // message-box texts
    int outside = 0;        // help pages, calculators and web pages opened
    QStringList emptyFrames; // work-area frames without a form shown, or left behind by a closed one
    bool opened() const { return windows > 0 || !dialogs.isEmpty() || outside > 0; }
};

class MenusE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("YCB_HOME", home.path().toUtf8());
        dataDir = home.path() + QStringLiteral("/data");
        server = std::make_unique<server::Server>(dataDir);
        ASSERT_TRUE(server->ok()) << server->errorString().toStdString();
        SetEmbeddedServerFactory([this] { return server->openInProcessSession(); });
        ASSERT_TRUE(PrepareProgram({}));
        InstallMessageForms();
        ClearLoginOperator();
        ClearSysOptions();
        dataModule = std::make_unique<TDataModule1>();
        static bool installed = false;
        if (!installed) {
            installed = true;
            InstallGoodsEditor();
            InstallSelectBasic();
            RegisterMenuTargets();
            InstallSellBuyBills();
            InstallStockChangeBills();
            InstallBillEntryLinks();
            InstallProduceBills();
            InstallRetailTill();
        }
        ycb::SetHelpEngine(std::make_unique<FakeHelp>(&helpCalls, &helpPages, &helpAnswer));
        // A calculator that has ended by the next click, so that every click starts one.
        ycb::SetCalculatorLauncher([this] {
            ++calculators;
            return qint64(0x7ffffff0);
        });
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
        QString error;
        ASSERT_TRUE(server->createAccountSet(QStringLiteral("QXMain"), QStringLiteral("总店"), &error)) << error.toStdString();
        addOperator(QStringLiteral("00002"), QStringLiteral("新员工"), QStringLiteral("b"));
    }

    void TearDown() override
    {
        window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        ycb::SetCalculatorLauncher({});
        ycb::SetHelpEngine(nullptr);
        dataModule.reset();
        SetEmbeddedServerFactory({});
        server.reset();
    }

    // An operator with no rights at all.
    void addOperator(const QString& id, const QString& name, const QString& password)
    {
        QString error;
        auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
        ASSERT_TRUE(db) << error.toStdString();
        const QString rights(10500, QLatin1Char('0'));
        store::Stmt a(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, ?)"));
        a.bindAll({id, id, name});
        a.step();
        store::Stmt b(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES(?, ?, ?, '')"));
        b.bindAll({id, store::hashPassword(password), rights});
        b.step();
        ASSERT_TRUE(a.error().isEmpty() && b.error().isEmpty());
    }

    // The window of that layout, started and logged in by the operator.
    void startUp(bool repair, const QString& code, const QString& password)
    {
        window.reset();
        window.reset(repair ? new TfrmMainWindow_QX : new TfrmMainWindow);
        window->FormCreate();
        window->TagHiddenMenuItems(99);
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                box->OkBtn->click();
            } else if (auto* w = qobject_cast<TfrmLogin*>(&d)) {
                w->btnNextClick();
                w->MainGrid->setCurrentCell(0, 1);
                w->btnNextClick();
                if (w->nameMode())
                    w->sbModeChangeClick();
                w->edtPersonID->setText(code);
                w->edtPassword->setText(password);
                w->btnNextClick();
            }
        });
        bool in = false;
        // Disconnected before `in` goes: a later login of the same window must not write to it.
        const QMetaObject::Connection signal =
            QObject::connect(window.get(), &TfrmMainWindow::loggedIn, [&in] { in = true; });
        // Shown as the user starts it: the first showing runs the start-up and its login. A form
        // that hides itself inside its frame only tells the frame when it was visible.
        window->show();
        for (int i = 0; i < 50 && !in; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(signal);
        ASSERT_TRUE(in);
        ASSERT_EQ(GetUserID(), code);
    }

    // Clicks the item as the user does (its action), answers every dialog by closing it and
    // records what opened; then closes what it opened.
    Effect click(const QString& item)
    {
        Effect e;
        QAction* a = window->FindItem(item);
        if (!a)
            return e;
        const int before = int(window->MdiArea()->subWindowList().size());
        const int outsideBefore = helpCalls + calculators + int(urls.opened.size());
        {
            ScopedModalHook hook([&e](QDialog& d) {
                if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                    e.messages << box->Text();
                    box->OkBtn->click();
                } else {
                    e.dialogs << QString::fromLatin1(d.metaObject()->className());
                    d.reject();
                }
            });

            a->trigger();
            QCoreApplication::processEvents();
        }
        e.windows = int(window->MdiArea()->subWindowList().size()) - before;
        e.outside = helpCalls + calculators + int(urls.opened.size()) - outsideBefore;
        // A window opened shows its form in its frame, and closing the form takes the frame with it,
        // so that no empty frame is left in the work area.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPointer<QMdiSubWindow>> frames;
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList()) {
            frames << sub;
            if (sub->isHidden())
                continue;
            if (!sub->widget() || !sub->widget()->isVisibleTo(sub))
                e.emptyFrames << item;
        }
        for (const QPointer<QMdiSubWindow>& sub : frames)
            if (sub && sub->widget()) {
                ScopedModalHook hook([](QDialog& d) { d.reject(); });
                sub->widget()->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (const QPointer<QMdiSubWindow>& sub : frames)
            if (sub && !sub->isHidden() && !sub->widget())
                e.emptyFrames << item + QStringLiteral(" (closed)");
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
        return e;
    }

    // Whether the item's command is enabled, whether or not the rules show the item (a hidden
    // action reports itself disabled).
    bool commandEnabled(const QString& item) const
    {
        QAction* a = window->FindItem(item);
        const bool shown = a->isVisible();
        a->setVisible(true);
        const bool enabled = a->isEnabled();
        a->setVisible(shown);
        return enabled;
    }

    // The items of this window that run a command, with the command.
    QList<QPair<QString, QByteArray>> commandItems() const
    {
        QList<QPair<QString, QByteArray>> items;
        for (const QString& name : window->ItemNames()) {
            const QByteArray cmd = window->ItemCommand(name);
            if (!cmd.isEmpty() && !cmd.startsWith("sub"))
                items.append({name, cmd});
        }
        std::sort(items.begin(), items.end());
        return items;
    }

    QTemporaryDir home;
    QString dataDir;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<TDataModule1> dataModule;
    std::unique_ptr<TfrmMainWindow> window;
    int helpCalls = 0;
    QStringList helpPages; // the pages the help opened, "销售出库单.htm"
    int helpAnswer = 1;    // what the help engine answers: 0 when it has no such page
    int calculators = 0;
    UrlSink urls;
};

// Every enabled item of both windows opens its window, dialog or bill for the administrator,
// without a refusal; the same click by an operator without rights is refused with the message
// of its right test and opens nothing.
TEST_F(MenusE2E, TheAdministratorReachesEveryEnabledTargetAndTheOperatorWithoutRightsIsRefused)
{
    const QString noRight = QStringLiteral("您没有使用此项功能的权限！");
    const QString adminOnly = QStringLiteral("此项功能只有超级用户才能使用！");
    const QString noBillRight = QStringLiteral("你没有录入单据的权限，请与管理员联系！");
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "auto-repair window" : "standard window");
        ASSERT_NO_FATAL_FAILURE(startUp(repair, QStringLiteral("00000"), QString()));
        QList<QPair<QString, QByteArray>> enabled;
        for (const auto& [name, cmd] : commandItems())
            if (window->FindItem(name)->isEnabled() && !actsOnTheMainWindow(cmd))
                enabled.append({name, cmd});
        ASSERT_GT(enabled.size(), 30);
        // The account statements, the card money and the period closes refuse while the opening of
        // this new account set is pending.
        const auto openingPending = [](const QStringList& messages) {
            return !messages.isEmpty() && messages.front().startsWith(QStringLiteral("尚在期初，"));
        };
        // The alarm book of a new set has no alarms to show; its off-book stock no collection type.
        const QString noAlarms = QStringLiteral("没有符合条件的报警数据！");
        const QString noOffBookTypes = QStringLiteral("代收代付类型未建立，请先建立类型再查询！");
        // A shop's link to the head office needs an operator of a shop, and its send the opening done.
        const QStringList shopLink{QStringLiteral("请使用门店职员登录，再操作！"), QStringLiteral("请先开账，然后再装入总公司数据!")};
        for (const auto& [name, cmd] : enabled) {
            const Effect e = click(name);
            EXPECT_TRUE(e.opened() || openingPending(e.messages) || e.messages.contains(noAlarms) || e.messages.contains(noOffBookTypes)
                        || (e.messages.size() == 1 && shopLink.contains(e.messages.front())))
                << name.toStdString() << " " << cmd.constData() << ": " << e.messages.join('|').toStdString();
            EXPECT_FALSE(e.messages.contains(noRight) || e.messages.contains(adminOnly) || e.messages.contains(noBillRight))
                << name.toStdString() << ": " << e.messages.join('|').toStdString();
            EXPECT_TRUE(e.emptyFrames.isEmpty()) << e.emptyFrames.join('|').toStdString();
        }

        ASSERT_NO_FATAL_FAILURE(startUp(repair, QStringLiteral("00002"), QStringLiteral("b")));
        int refused = 0;
        for (const auto& [name, cmd] : enabled) {
            const QList<int> rights = window->ItemRights(name);
            const Effect e = click(name);
            // Outside a shop the delivery plan is a new bill of its own type.
            const bool bill = cmd.startsWith("bill:") || cmd == "special:deliveryplan";
            if (rights.isEmpty() && !bill) {
                // Commands that test no right of their own open for everyone.
                EXPECT_TRUE(e.opened()) << name.toStdString() << " " << cmd.constData();
                continue;
            }
            ++refused;
            // The first right tested decides the message; bills whose item tests none are refused
            // by the new-bill routine.
            const QString expected = bill && rights.isEmpty() ? noBillRight : rights.value(0) == 0 ? adminOnly : noRight;
            EXPECT_EQ(e.messages, QStringList{expected}) << name.toStdString() << " " << cmd.constData();
            EXPECT_EQ(e.windows, 0) << name.toStdString();
            EXPECT_TRUE(e.dialogs.isEmpty()) << name.toStdString() << ": " << e.dialogs.join('|').toStdString();
        }
        EXPECT_GT(refused, 20);
    }
}

// An item is disabled exactly when the window its command reaches is not built: its show
// function is not registered or its bill type's family has no window. Registering the missing
// functions is all it takes to enable their items, which then run them with the arguments of
// the menu tables.
TEST_F(MenusE2E, TheDisabledItemsAreExactlyThoseWhoseWindowIsNotBuiltAndARegistrationEnablesThem)
{
    using namespace ycb::bills;
    QSet<QString> missing;
    QSet<QString> unbuilt;
    for (const char* item : kUnbuiltMenuItems)
        unbuilt << QString::fromLatin1(item);
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "auto-repair window" : "standard window");
        ASSERT_NO_FATAL_FAILURE(startUp(repair, QStringLiteral("00000"), QString()));
        for (const auto& [name, cmd] : commandItems()) {
            // The auto-repair edition switches the navigation diagram's settings off for good.
            if (repair && name == QLatin1String("menu_bz_CustomWeb")) {
                EXPECT_FALSE(commandEnabled(name));
                continue;
            }
            const bool enabled = commandEnabled(name);
            // Only the items of windows not built yet are off; a built window's item is on.
            if (!enabled)
                EXPECT_TRUE(unbuilt.contains(name)) << name.toStdString() << " " << cmd.constData()
                                                    << " " << window->FindItem(name)->text().toStdString()
                                                    << ": disabled, and not in kUnbuiltMenuItems";
            else
                EXPECT_FALSE(unbuilt.contains(name)) << name.toStdString() << " " << cmd.constData()
                                                     << ": enabled now, take it out of kUnbuiltMenuItems";
            if (cmd.startsWith("bill:")) {
                // An item bound to its window by name (the auto-repair bills) counts as built too.
                EXPECT_EQ(enabled, TfrmMainWindow::HasMenuCommand(name)
                                       || HasFamilyOpener(GetBillFamily(cmd.split(':').value(1).toInt())))
                    << name.toStdString();
            } else if (cmd.startsWith("call:")) {
                const QString target = TfrmMainWindow::CommandTarget(cmd);
                // Items bound one by one by their area count as built.
                if (!enabled) {
                    EXPECT_FALSE(TfrmMainWindow::HasMenuTarget(target)) << name.toStdString();
                    missing << target;
                }
            } else if (!enabled) {
                // Of the commands the shell runs itself only those that call a window stay off.
                EXPECT_TRUE(cmd == "special:rightsapply" || cmd == "special:deliveryplan" || cmd == "special:shoprequest")
                    << name.toStdString() << " " << cmd.constData();
            }
        }
        // The production family's window is built: 生产组装单 and the exchanges are on in both editions.
        const QSet<QString> production = repair ? QSet<QString>{"menu_qx_3412", "menu_qx_3203", "menu_qx_3309"}
                                                : QSet<QString>{"menu_bz_338", "menu_bz_369", "menu_bz_370"};
        int productionItems = 0;
        for (const auto& [name, cmd] : commandItems()) {
            if (!production.contains(name))
                continue;
            ++productionItems;
            EXPECT_TRUE(commandEnabled(name)) << name.toStdString();
        }
        EXPECT_EQ(productionItems, 3);
    }
    // A stand-in for a built function too, to see the account root it is given.
    missing << QStringLiteral("ShowOrderInquiry") << QStringLiteral("EditRightApplication") << QStringLiteral("ShowBasicInfoList")
            << QStringLiteral("ShowStockCheckPrepare") << QStringLiteral("ShowFareCourse") << QStringLiteral("ShowDeptManageList")
            << QStringLiteral("ShowWareSaleStatList") << QStringLiteral("ShowRepairing_QX") << QStringLiteral("ShowAccountWasteBook");

    QList<QPair<QString, QStringList>> ran;
    for (const QString& target : std::as_const(missing))
        TfrmMainWindow::RegisterMenuTarget(target, [&ran, target](TfrmMainWindow&, const QStringList& args) {
            ran.append({target, args});
        });
    // The stand-ins record into this frame: they go however the test ends.
    const auto restoreTargets = qScopeGuard([&missing] {
        for (const QString& target : std::as_const(missing))
            TfrmMainWindow::RegisterMenuTarget(target, {});
        RegisterMenuTargets();
    });
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "auto-repair window" : "standard window");
        ASSERT_NO_FATAL_FAILURE(startUp(repair, QStringLiteral("00000"), QString()));
        for (const auto& [name, cmd] : commandItems())
            // The auto-repair edition switches the navigation diagram off for good.
            if (cmd.startsWith("call:") && !(repair && name == QLatin1String("menu_bz_CustomWeb")))
                EXPECT_TRUE(commandEnabled(name)) << name.toStdString();
    }
    // The arguments as the tables give them, the login context's values filled in.
    const struct {
        const char* item;
        const char* target;
        QStringList args;
    } calls[] = {
        {"menu_bz_714", "ShowAccountWasteBook", {"428", "F", ""}},
        {"menu_bz_4711", "ShowDeptManageList", {"00003", "00004", "部门利润分布表", GetCompanyID()}},
        {"menu_bz_14", "ShowBasicInfoList", {"310", "A", "0000100004", "0"}},
        {"menu_qx_0100", "ShowBasicInfoList", {"308", "P", "00000", "1"}},
        {"menu_bz_328", "ShowWareSaleStatList", {"421", "A", ""}},
        {"menu_qx_3C01", "ShowOrderInquiry", {"405", "Q", "221", "0", "0", "0", "0"}},
        {"menu_qx_5101", "ShowRepairing_QX", {"C", "921"}},
        {"menu_bz_360", "EditRightApplication", {"0", "1", "00000", "", GetUserName(), LoginContext().RightsText}},
        {"menu_bz_701", "ShowStockCheckPrepare", {}},
    };
    for (const auto& c : calls) {
        ran.clear();
        const Effect e = click(QString::fromLatin1(c.item));
        ASSERT_EQ(ran.size(), 1) << c.item << " " << e.messages.join('|').toStdString();
        EXPECT_EQ(ran[0].first, QString::fromLatin1(c.target)) << c.item;
        EXPECT_EQ(ran[0].second, c.args) << c.item;
    }
    // Option 43 takes the stock-check preparation's place with its message.
    ran.clear();
    SetSysOption(43, true);
    const Effect e = click(QStringLiteral("menu_bz_701"));
    SetSysOption(43, false);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(e.messages, QStringList{QStringLiteral("系统配置[盘点时总是以当前库存为参照]时,不需要做盘点准备！")});
    // A shop takes its delivery plans from the journal, under right 405; the head office
    // enters a new plan (a bill without its window yet).
    const QChar mode = AppInfo().DeployMode;
    AppInfo().DeployMode = QLatin1Char('m');
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    ran.clear();
    click(QStringLiteral("menu_bz_546"));
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0].first, QStringLiteral("ShowFareCourse"));
    EXPECT_EQ(ran[0].second, (QStringList{"405", "O", "220", "0", ""}));
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00002"), QStringLiteral("b")));
    ran.clear();
    EXPECT_EQ(click(QStringLiteral("menu_bz_546")).messages, QStringList{QStringLiteral("您没有使用此项功能的权限！")});
    EXPECT_TRUE(ran.isEmpty());
    AppInfo().DeployMode = mode;
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    EXPECT_EQ(commandEnabled(QStringLiteral("menu_bz_546")), HasFamilyOpener(GetBillFamily(220)));

}

// 地区资料 opens the simple list of regions of an empty set: Insert makes the first entry and then
// copies it, 分类 makes a class, Enter walks down and Esc up, Delete removes; opened again, the
// list shows what the server kept.
TEST_F(MenusE2E, TheRegionItemOpensTheSimpleListWhereRegionsAreEnteredWalkedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList titles, messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        titles << d.windowTitle();
        if (scripts.empty()) {
            d.reject();
            return;
        }
        auto script = scripts.front();
        scripts.pop_front();
        script(d);
    });
    const auto enter = [&scripts](const QString& name, const QString& code) {
        scripts.push_back([name, code](QDialog& d) {
            auto* full = d.findChild<QLineEdit*>(QStringLiteral("EditName"));
            auto* codeEdit = d.findChild<QLineEdit*>(QStringLiteral("EditCode"));
            ASSERT_TRUE(full && codeEdit);
            full->setText(name);
            if (!code.isNull())
                codeEdit->setText(code);
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
    };
    const auto list = [this]() -> TfrmBasicInfoSimpleList* {
        const auto subs = window->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<TfrmBasicInfoSimpleList*>(subs.last()->widget());
    };
    const auto names = [](TfrmBasicInfoSimpleList& w) {
        QStringList n;
        for (int r = 1; r <= w.FilledRows(); ++r)
            n << w.Cell(0, r) + QLatin1Char(' ') + w.Cell(1, r) + QLatin1Char(' ') + w.Cell(2, r);
        return n;
    };
    const auto key = [](TfrmBasicInfoSimpleList& w, int row, Qt::Key k) {
        w.SelectRow(row);
        QTest::keyClick(w.MainGrid, k);
        QCoreApplication::processEvents();
    };

    // The set has no region: the item opens an empty list, where Insert is the first entry.
    window->FindItem(QStringLiteral("menu_bz_194"))->trigger();
    QCoreApplication::processEvents();
    TfrmBasicInfoSimpleList* w = list();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("基本信息-地区"));
    EXPECT_EQ(w->MainGrid->GridCol(1)->Caption(), QStringLiteral("地区编号"));
    EXPECT_EQ(w->MainGrid->GridCol(2)->Caption(), QStringLiteral("地区全名"));
    EXPECT_EQ(w->FilledRows(), 0);
    EXPECT_FALSE(w->tbEdit->isEnabled());
    enter(QStringLiteral("华东"), QStringLiteral("01"));
    key(*w, 1, Qt::Key_Insert);
    EXPECT_EQ(titles, QStringList{QStringLiteral("基本信息-地区录入框")});
    EXPECT_EQ(names(*w), QStringList{QStringLiteral("1 01 华东")});
    EXPECT_FALSE(w->pnlStatus->isVisibleTo(w)); // no class path in this list

    // Insert copies the current region with the next code and adds until the dialog is cancelled.
    QString proposed;
    scripts.push_back([&proposed](QDialog& d) {
        proposed = d.findChild<QLineEdit*>(QStringLiteral("EditCode"))->text();
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("华北"));
        d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
    });
    key(*w, 1, Qt::Key_Insert);
    EXPECT_EQ(proposed, QStringLiteral("02"));
    EXPECT_EQ(titles.size(), 3); // the next add after the save was cancelled
    EXPECT_EQ(names(*w), (QStringList{QStringLiteral("1 01 华东"), QStringLiteral("2 02 华北")}));

    // 分类 on 华东 adds 上海 under it and shows the new class.
    enter(QStringLiteral("上海"), QStringLiteral("0101"));
    w->SelectRow(1);
    w->tbClass->trigger();
    EXPECT_EQ(names(*w), QStringList{QStringLiteral("1 0101 上海")});
    // Esc goes up to the regions, 华东 now a class; Enter walks into it again.
    key(*w, 1, Qt::Key_Escape);
    EXPECT_EQ(names(*w), (QStringList{QStringLiteral("1 ↓ 01 华东"), QStringLiteral("2 02 华北")}));
    EXPECT_EQ(w->CurrentClass(), QStringLiteral("00000"));
    key(*w, 1, Qt::Key_Escape); // the top level stays
    EXPECT_EQ(w->FilledRows(), 2);
    key(*w, 1, Qt::Key_Return);
    EXPECT_EQ(names(*w), QStringList{QStringLiteral("1 0101 上海")});

    // Delete asks, removes 上海 and shows the level above.
    key(*w, 1, Qt::Key_Delete);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！")});
    EXPECT_EQ(w->CurrentClass(), QStringLiteral("00000"));
    EXPECT_EQ(names(*w), (QStringList{QStringLiteral("1 01 华东"), QStringLiteral("2 02 华北")}));
    EXPECT_TRUE(scripts.empty());

    // The query base form logged each command under the operator's name first.
    {
        QString error;
        auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
        ASSERT_TRUE(db) << error.toStdString();
        QStringList log;
        store::Stmt q(db->handle(), QStringLiteral("SELECT WorkContent FROM SRV_WorkLog"));
        while (q.step())
            log << q.value(0).toString();
        EXPECT_EQ(log.count(GetUserName() + QStringLiteral("增加")), 2) << log.join('|').toStdString();
        EXPECT_EQ(log.count(GetUserName() + QStringLiteral("分类")), 1);
        EXPECT_EQ(log.count(GetUserName() + QStringLiteral("删除")), 1);
    }

    // Opened again from the menu, the list shows the same regions without a first entry.
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
    titles.clear();
    window->FindItem(QStringLiteral("menu_bz_194"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(list());
    EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
    EXPECT_EQ(names(*list()), (QStringList{QStringLiteral("1 01 华东"), QStringLiteral("2 02 华北")}));
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
}

// From the menus of an empty set: a warehouse is entered, 批量生成 makes the positions of its
// 2 × 3 × 4 ranges, and an accounting subject whose code breaks the two-digit rule is refused
// until the code extends its parent's.
TEST_F(MenusE2E, PositionsAreGeneratedForANewWarehouseAndASubjectCodeFollowsItsParent)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        if (scripts.empty()) {
            d.reject();
            return;
        }
        auto script = scripts.front();
        scripts.pop_front();
        script(d);
    });
    const auto field = [](QDialog& d, const char* name) {
        auto* e = d.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_TRUE(e) << name;
        return e;
    };
    const auto ok = [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click(); };
    const auto open = [this](const char* item) -> TfrmBasicInfo* {
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
        window->FindItem(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
        const auto subs = window->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<TfrmBasicInfo*>(subs.last()->widget());
    };
    const auto press = [](TfrmBasicInfo& w, int row, Qt::Key key) {
        w.SelectRow(row);
        QTest::keyClick(w.MainGrid, key);
        QCoreApplication::processEvents();
    };
    const auto rowNamed = [](TfrmBasicInfo& w, const QString& name) {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.Cell(2, r) == name)
                return r;
        return -1;
    };

    // 仓库资料: the first warehouse.
    TfrmBasicInfo* stocks = open("menu_bz_19");
    ASSERT_TRUE(stocks);
    scripts.push_back([&](QDialog& d) {
        field(d, "EditFull")->setText(QStringLiteral("一号库"));
        field(d, "EditCode")->setText(QStringLiteral("K1"));
        ok(d);
    });
    stocks->tbAdd->trigger();
    ASSERT_GT(rowNamed(*stocks, QStringLiteral("一号库")), 0) << messages.join('|').toStdString();

    // 货位资料 → 批量生成: the warehouse's code typed and taken with Enter, areas A-B, shelves A-C,
    // layers 1-4.
    TfrmBasicInfo* positions = open("menu_bz_438");
    ASSERT_TRUE(positions);
    bool completed = false;
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("生成货位"));
        QLineEdit* stock = field(d, "edtWareStock");
        stock->setText(QStringLiteral("K1")); // the code names the one warehouse
        QTest::keyClick(stock, Qt::Key_Return);
        EXPECT_EQ(stock->text(), QStringLiteral("一号库"));
        d.findChild<QComboBox*>(QStringLiteral("cboAreaEndNo"))->setCurrentText(QStringLiteral("B"));
        d.findChild<QComboBox*>(QStringLiteral("cboShelfEndNo"))->setCurrentText(QStringLiteral("C"));
        d.findChild<QComboBox*>(QStringLiteral("cboFloorEndNo"))->setCurrentText(QStringLiteral("4"));
        d.findChild<QPushButton*>(QStringLiteral("btnCreate"))->click();
        completed = d.result() == QDialog::Accepted;
    });
    positions->btnBatchCreate->trigger();
    EXPECT_TRUE(completed) << messages.join('|').toStdString();
    QStringList codes;
    for (int r = 1; r <= positions->FilledRows(); ++r)
        codes << positions->Cell(1, r);
    ASSERT_EQ(codes.size(), 24);
    EXPECT_EQ(codes.first(), QStringLiteral("A-A-1-1"));
    EXPECT_EQ(codes[4], QStringLiteral("A-B-1-1"));
    EXPECT_EQ(codes[12], QStringLiteral("B-A-1-1"));
    EXPECT_EQ(codes.last(), QStringLiteral("B-C-4-1"));

    // 会计科目: into 资产 and 银行存款, then a new subject beside 支付宝.
    TfrmBasicInfo* subjects = open("menu_bz_145");
    ASSERT_TRUE(subjects);
    press(*subjects, rowNamed(*subjects, QStringLiteral("资产")), Qt::Key_Return);
    press(*subjects, rowNamed(*subjects, QStringLiteral("银行存款")), Qt::Key_Return);
    const int alipay = rowNamed(*subjects, QStringLiteral("支付宝"));
    ASSERT_GT(alipay, 0);
    messages.clear();
    QString offered;
    scripts.push_back([&](QDialog& d) {
        offered = field(d, "EditCode")->text();
        field(d, "EditFull")->setText(QStringLiteral("工商银行"));
        field(d, "EditCode")->setText(QStringLiteral("0000100004011"));
        ok(d);
        field(d, "EditCode")->setText(QStringLiteral("000010000401"));
        ok(d);
    });
    subjects->SelectRow(alipay);
    subjects->tbAdd->trigger();
    EXPECT_TRUE(offered.isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first(), QStringLiteral("请输入正确的会计科目编号！\r编号必须继承父类，并且比父类编号长两位！"));
    const int icbc = rowNamed(*subjects, QStringLiteral("工商银行"));
    ASSERT_GT(icbc, 0);
    EXPECT_EQ(subjects->Cell(1, icbc), QStringLiteral("000010000401"));
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
}

// A new set from the items: a CRM customer and a carrier through their dialogs (refused values
// first), a partner's business licence and contract, a warehouse's shelf grid saved and listed,
// and the pinyin codes of the new records rebuilt.
TEST_F(MenusE2E, CustomersCarriersPartnerDocumentsShelvesAndPinyinFromTheirItems)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        if (scripts.empty()) {
            d.reject();
            return;
        }
        auto script = scripts.front();
        scripts.pop_front();
        script(d);
    });
    const auto field = [](QWidget& d, const char* name) {
        auto* e = d.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_TRUE(e) << name;
        return e;
    };
    const auto button = [](QWidget& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); };
    const auto open = [this](const char* item) -> QWidget* {
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
        window->FindItem(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
        const auto subs = window->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : subs.last()->widget();
    };
    const auto rowNamed = [](TfrmBasicInfo& w, const QString& name) {
        for (int r = 1; r <= w.FilledRows(); ++r)
            if (w.Cell(2, r) == name)
                return r;
        return -1;
    };
    QString error;
    auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const auto stored = [&db](const QString& sql) { return store::scalar(db->handle(), sql, {}).toString(); };

    // 分类客户管理: both off-book amounts are refused, one is kept.
    auto* crm = qobject_cast<TfrmBasicInfo*>(open("menu_bz_482"));
    ASSERT_TRUE(crm);
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("分类客户编辑"));
        field(d, "LongNameEdit")->setText(QStringLiteral("上海客户"));
        field(d, "ArSumToEdit")->setText(QStringLiteral("50"));
        field(d, "ApSumToEdit")->setText(QStringLiteral("20"));
        button(d, "Ok_Button");
        field(d, "ApSumToEdit")->setText(QStringLiteral("0"));
        button(d, "Ok_Button");
    });
    crm->tbAdd->trigger();
    EXPECT_EQ(messages.value(0), QStringLiteral("[应收款]和[应付款]不能同时为非零值！"));
    const int customer = rowNamed(*crm, QStringLiteral("上海客户"));
    ASSERT_GT(customer, 0) << messages.join('|').toStdString();
    EXPECT_EQ(crm->Cell(4, customer), QStringLiteral("上海客户")); // the short name from the full name
    EXPECT_EQ(stored(QStringLiteral("SELECT ReceiveSumTo || '|' || UserID FROM AAAAACG WHERE LongName = '上海客户'")),
              QStringLiteral("50.0|00000"));

    // 运输单位: the root's name is refused, then the carrier is entered; copy-add proposes the next code.
    messages.clear();
    auto* carriers = qobject_cast<TfrmBasicInfo*>(open("menu_bz_254"));
    ASSERT_TRUE(carriers);
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基本信息--运输单位录入框"));
        field(d, "LongNameEdit")->setText(QStringLiteral(" 运输单位 "));
        button(d, "Ok_Button");
        field(d, "LongNameEdit")->setText(QStringLiteral("顺风物流"));
        field(d, "CodeNameEdit")->setText(QStringLiteral("F01"));
        field(d, "edtBaseType")->setText(QStringLiteral("快递"));
        button(d, "Ok_Button");
    });
    carriers->tbAdd->trigger();
    EXPECT_EQ(messages.value(0), QStringLiteral("全名不能为运输单位!"));
    const int carrier = rowNamed(*carriers, QStringLiteral("顺风物流"));
    ASSERT_GT(carrier, 0) << messages.join('|').toStdString();
    QString proposed;
    scripts.push_back([&](QDialog& d) {
        proposed = field(d, "CodeNameEdit")->text();
        EXPECT_EQ(field(d, "edtBaseType")->text(), QStringLiteral("快递"));
        d.reject();
    });
    carriers->SelectRow(carrier);
    carriers->tbCopyAdd->trigger();
    EXPECT_EQ(proposed, QStringLiteral("F02"));

    // 往来单位: a partner, then its business licence from the list and its contract from its dialog.
    auto* partners = qobject_cast<TfrmBasicInfo*>(open("menu_bz_470"));
    ASSERT_TRUE(partners);
    scripts.push_back([&](QDialog& d) {
        field(d, "LongNameEdit")->setText(QStringLiteral("甲供应商"));
        field(d, "CodeNameEdit")->setText(QStringLiteral("B01"));
        button(d, "Ok_Button");
    });
    partners->tbAdd->trigger();
    const int partner = rowNamed(*partners, QStringLiteral("甲供应商"));
    ASSERT_GT(partner, 0) << messages.join('|').toStdString();
    partners->SelectRow(partner);
    QAction* business = partners->findChild<QAction*>(QStringLiteral("tbBusiness"));
    ASSERT_TRUE(business && business->isVisible());
    EXPECT_FALSE(partners->findChild<QAction*>(QStringLiteral("tbAuthorize"))->isVisible());
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("营业执照信息"));
        EXPECT_EQ(field(d, "edtLongName")->text(), QStringLiteral("甲供应商"));
        field(d, "edtBusinessNo")->setText(QStringLiteral("YY-2024"));
        field(d, "edtRegisterCapital")->setText(QStringLiteral("30"));
        d.findChild<QDateEdit*>(QStringLiteral("dtpValidDate"))->setDate(QDate(2030, 12, 31));
        button(d, "bbSave");
    });
    business->trigger();
    QString shownNumber;
    scripts.push_back([&](QDialog& d) {
        shownNumber = field(d, "edtBusinessNo")->text() + QLatin1Char('|')
            + d.findChild<QDateEdit*>(QStringLiteral("dtpValidDate"))->date().toString(Qt::ISODate);
        button(d, "bbCancel");
    });
    business->trigger();
    EXPECT_EQ(shownNumber, QStringLiteral("YY-2024|2030-12-31"));
    messages.clear();
    scripts.push_back([&](QDialog& d) {
        button(d, "bbContract");
        button(d, "Cancel_Button");
    });
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("合同信息"));
        field(d, "edtLongName")->clear();
        button(d, "bbSave");
        field(d, "edtLongName")->setText(QStringLiteral("甲供应商"));
        field(d, "edtContractNo")->setText(QStringLiteral("HT-7"));
        field(d, "edtContractSumTo")->setText(QStringLiteral("12000"));
        button(d, "bbSave");
    });
    partners->tbEdit->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("单位全名不能为空!")});
    EXPECT_EQ(stored(QStringLiteral("SELECT ContractNo || '|' || ContractSumTo FROM SRV_PartnerDocument WHERE Kind = 'H'")),
              QStringLiteral("HT-7|12000.0"));

    // 仓库资料 and 货位容量: the warehouse's grid follows the typing and is saved.
    auto* stocks = qobject_cast<TfrmBasicInfo*>(open("menu_bz_19"));
    ASSERT_TRUE(stocks);
    scripts.push_back([&](QDialog& d) {
        field(d, "EditFull")->setText(QStringLiteral("一号库"));
        field(d, "EditCode")->setText(QStringLiteral("K1"));
        button(d, "Ok_Button");
    });
    stocks->tbAdd->trigger();
    auto* shelves = dynamic_cast<TfrmQueryStockCapacitySetup*>(open("menu_bz_440"));
    ASSERT_TRUE(shelves);
    EXPECT_EQ(shelves->lbStock->text(), QStringLiteral("全部仓库"));
    EXPECT_FALSE(shelves->edtHeight->isEnabled());
    EXPECT_TRUE(shelves->TreeView->isVisibleTo(shelves)) << "the warehouses are chosen in the tree";
    const auto found = shelves->TreeView->findItems(QStringLiteral("一号库"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    shelves->TreeView->setCurrentItem(found.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelves->edtHeight->isEnabled(); }, 5000));
    EXPECT_TRUE(shelves->Cells.isEmpty());
    messages.clear();
    QTest::keyClicks(shelves->edtHeight, QStringLiteral("8"));
    shelves->edtHeight->selectAll();
    QTest::keyClicks(shelves->edtHeight, QStringLiteral("9"));
    shelves->edtWidth->selectAll();
    QTest::keyClicks(shelves->edtWidth, QStringLiteral("a"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("此处只能输入数字")});
    QTest::keyClicks(shelves->edtWidth, QStringLiteral("1"));
    ASSERT_EQ(shelves->Cells.size(), 9);
    EXPECT_EQ(shelves->CellSize, 40);
    EXPECT_EQ(shelves->Cells.last()->objectName(), QStringLiteral("pl8"));
    EXPECT_EQ(shelves->Cells.last()->findChild<QLabel*>()->text(), QStringLiteral("X1,Y9"));
    messages.clear();
    shelves->tbSave->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("仓库容量保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("SELECT PositionHeight || 'x' || PositionWidth FROM AAAAAEO WHERE LongName = '一号库'")),
              QStringLiteral("9x1"));
    shelves->tbDetail->trigger();
    EXPECT_EQ(shelves->windowTitle(), QStringLiteral("仓库容量明细"));
    EXPECT_EQ(shelves->MainGrid->Cells(2, 1), QStringLiteral("一号库"));
    EXPECT_EQ(shelves->MainGrid->Cells(5, 1), QStringLiteral("9"));

    // 拼音重建设置: the customers' and carriers' codes, those still empty only.
    EXPECT_TRUE(stored(QStringLiteral("SELECT Bopomofo FROM AAAAACG WHERE LongName = '上海客户'")).isEmpty());
    messages.clear();
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("重新生成基本信息的拼音码"));
        auto* kinds = d.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
        ASSERT_EQ(kinds->count(), 11);
        kinds->item(9)->setCheckState(Qt::Checked);
        kinds->item(10)->setCheckState(Qt::Checked);
        d.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
        button(d, "bbYes");
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblContents"))->text(), QStringLiteral("设置完毕！"));
    });
    window->FindItem(QStringLiteral("menu_bz_446"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList{QStringLiteral("设置成功！")});
    EXPECT_EQ(stored(QStringLiteral("SELECT Bopomofo FROM AAAAACG WHERE LongName = '上海客户'")), QStringLiteral("SHKH"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Bopomofo FROM AAAAACL WHERE LongName = '顺风物流'")), QStringLiteral("SFWL"));
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
}

// 颜色资料 and 颜色组资料 from an empty set: three colours entered one after the other, then a
// colour group of two of them in the order the user arranged; opened again it shows that order.
TEST_F(MenusE2E, AColourGroupKeepsTheColoursInTheArrangedOrder)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        if (scripts.empty()) {
            d.reject();
            return;
        }
        auto script = scripts.front();
        scripts.pop_front();
        script(d);
    });
    const auto open = [this](const char* item) -> TfrmBasicInfoSimpleList* {
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
        window->FindItem(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
        const auto subs = window->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<TfrmBasicInfoSimpleList*>(subs.last()->widget());
    };
    const auto insert = [](TfrmBasicInfoSimpleList& w) {
        w.SelectRow(1);
        QTest::keyClick(w.MainGrid, Qt::Key_Insert);
        QCoreApplication::processEvents();
    };
    const auto grid = [](QDialog& d, const char* name) { return d.findChild<TStringExGrid*>(QLatin1String(name)); };
    const auto names = [](TStringExGrid* g) {
        QStringList n;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->LinkGrid()->GetGridCell(0, r).isEmpty())
                n << g->GetGridCell(2, r);
        return n;
    };

    // The colours: the first entry, then each save opens the next add until it is cancelled.
    TfrmBasicInfoSimpleList* colours = open("menu_bz_FZ002");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->windowTitle(), QStringLiteral("基本信息-颜色"));
    for (const char* name : {"红", "绿", "蓝"})
        scripts.push_back([name](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QString::fromUtf8(name));
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
    insert(*colours);
    insert(*colours); // after the first entry, the adds go on from it
    ASSERT_EQ(colours->FilledRows(), 3) << messages.join('|').toStdString();

    // The group: 蓝 and 红 chosen with double-clicks, 红 dragged above 蓝.
    TfrmBasicInfoSimpleList* groups = open("menu_bz_FZ003");
    ASSERT_TRUE(groups);
    EXPECT_FALSE(groups->tbBalance->isVisible());
    QStringList offered;
    scripts.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基本信息-颜色组录入框"));
        TStringExGrid* all = grid(d, "AllGrid");
        offered = names(all);
        for (const char* name : {"蓝", "红"})
            for (int r = 1; r < all->RowCount(); ++r)
                if (all->GetGridCell(2, r) == QString::fromUtf8(name)) {
                    all->SetRow(r);
                    all->OnDblClick(all);
                    break;
                }
        TStringExGrid* chosen = grid(d, "SelectGrid");
        EXPECT_EQ(names(chosen), (QStringList{"蓝", "红"}));
        chosen->MoveRow(2, 1);
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("国旗色"));
        d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
    });
    insert(*groups);
    EXPECT_EQ(offered, (QStringList{"红", "绿", "蓝"}));
    ASSERT_EQ(groups->FilledRows(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(groups->Cell(2, 1), QStringLiteral("国旗色"));

    // Opened again (the first group is shown fixed), it lists 红 then 蓝, and 绿 as available.
    QStringList chosenAgain, availableAgain;
    scripts.push_back([&](QDialog& d) {
        chosenAgain = names(grid(d, "SelectGrid"));
        availableAgain = names(grid(d, "AllGrid"));
    });
    groups = open("menu_bz_FZ003");
    ASSERT_TRUE(groups);
    groups->SelectRow(1);
    QTest::keyClick(groups->MainGrid, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(chosenAgain, (QStringList{"红", "蓝"}));
    EXPECT_EQ(availableAgain, QStringList{QStringLiteral("绿")});
    EXPECT_TRUE(scripts.empty());
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
}

// What an area holds for the window's life (the till's devices) is opened by the first login,
// kept over a second one, and let go when the window closes.
TEST_F(MenusE2E, WindowLifeHandlersRunAtTheFirstLoginAndAtTheClose)
{
    int opened = 0, closing = 0;
    TfrmMainWindow::SetWindowLifeHandlers(QStringLiteral("test"), [&opened] { ++opened; }, [&closing] { ++closing; });
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closing, 0);
    {
        ScopedModalHook hook([](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d))
                box->OkBtn->click();
        });
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(closing, 1);
    window.reset();
    EXPECT_EQ(closing, 1) << "a closed window lets go once";
    TfrmMainWindow::SetWindowLifeHandlers(QStringLiteral("test"), {}, {});
    EXPECT_EQ(opened, 1);
}

// 更换账套 signs off, logs the exit and runs the login again from the wizard, into another set;
// with two windows open it asks to close them first and changes nothing.
TEST_F(MenusE2E, TheAccountSetChangeLogsInAgainOnlyWithTheWindowsClosed)
{
    QString error;
    ASSERT_TRUE(server->createAccountSet(QStringLiteral("QXShop"), QStringLiteral("分店"), &error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(startUp(true, QStringLiteral("00000"), QString()));
    ASSERT_EQ(GetAccountDBName(), QStringLiteral("QXMain"));
    // Two windows open: the change is refused.
    window->MdiArea()->addSubWindow(new QWidget)->show();
    window->MdiArea()->addSubWindow(new QWidget)->show();
    int wizards = 0, left = 0;
    TfrmMainWindow::SetAccountSetLeaveHandler(QStringLiteral("test"), [&left] { ++left; });
    QStringList messages;
    const auto answer = [&](int row) {
        return [&, row](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                messages << box->Text();
                box->OkBtn->click();
            } else if (auto* w = qobject_cast<TfrmLogin*>(&d)) {
                ++wizards;
                w->btnNextClick();
                w->MainGrid->setCurrentCell(row, 1);
                w->btnNextClick();
                if (w->nameMode())
                    w->sbModeChangeClick();
                w->edtPersonID->setText(QStringLiteral("00000"));
                w->btnNextClick();
            }
        };
    };
    {
        ScopedModalHook hook(answer(1));
        window->FindItem(QStringLiteral("menu_bz_177"))->trigger();
        QTest::qWait(20);
    }
    EXPECT_EQ(messages, QStringList{QStringLiteral("你有窗口还未关闭，请先关闭所有打开的窗口使用该功能！")});
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXMain"));
    EXPECT_TRUE(window->MdiArea()->subWindowList().size() == 2);
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;

    messages.clear();
    bool in = false;
    QObject::connect(window.get(), &TfrmMainWindow::loggedIn, [&in] { in = true; });
    {
        ScopedModalHook hook(answer(1));
        window->FindItem(QStringLiteral("menu_bz_177"))->trigger();
        QTest::qWaitFor([&in] { return in; }, 20000);
    }
    EXPECT_TRUE(in);
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(left, 1);
    TfrmMainWindow::SetAccountSetLeaveHandler(QStringLiteral("test"), {});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXShop"));
    EXPECT_EQ(GetAccountDBCaption(), QStringLiteral("分店"));
    // The first set's work log holds the exit line written before the sign-off.
    QStringList log;
    {
        auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
        ASSERT_TRUE(db) << error.toStdString();
        store::Stmt q(db->handle(), QStringLiteral("SELECT WorkContent FROM SRV_WorkLog"));
        while (q.step())
            log << q.value(0).toString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("系统管理员退出系统"))) << log.join('|').toStdString();
}

// The keys of the items run their commands from the main window; a key two items share runs the
// first of them the user can use, the workshop's item before the inherited one.
TEST_F(MenusE2E, KeysRunTheirItemsAndASharedKeyRunsTheFirstUsableHolder)
{
    QStringList ran;
    const char* const shared[] = {"menu_qx_200I", "menu_bz_317", "menu_qx_2008", "menu_bz_307"};
    for (const char* item : shared)
        TfrmMainWindow::RegisterMenuCommand(QString::fromLatin1(item), [&ran](TfrmMainWindow&, const QString& name) { ran << name; });
    ASSERT_NO_FATAL_FAILURE(startUp(true, QStringLiteral("00000"), QString()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QStringList dialogs;
    ScopedModalHook hook([&dialogs](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    const auto press = [this](const QKeySequence& key) {
        QTest::keySequence(window.get(), key);
        QCoreApplication::processEvents();
    };
    press(QKeySequence(QStringLiteral("Ctrl+6")));
    press(QKeySequence(QStringLiteral("Ctrl+7")));
    EXPECT_EQ(ran, (QStringList{"menu_qx_200I", "menu_qx_2008"}));
    ran.clear();
    window->FindItem(QStringLiteral("menu_qx_200I"))->setVisible(false);
    press(QKeySequence(QStringLiteral("Ctrl+6")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("menu_bz_317")});
    // A key of one item: Ctrl+D opens the draft list, F2 the calculator.
    const int before = calculators;
    press(QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(window->MdiArea()->subWindowList().size(), 1);
    press(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(calculators, before + 1);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('|').toStdString();
    for (const char* item : shared)
        TfrmMainWindow::RegisterMenuCommand(QString::fromLatin1(item), {});
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
    window->hide();
}

// The windows of the work area as the user meets them: two master-data lists from their items
// in tabs; a dialog run from the one in front (a picker) hands the front back to it when it
// closes; 退出 on a list takes its frame with it, and the list left alone fills the area again.
TEST_F(MenusE2E, TheWindowInFrontStaysThereAndAClosedListTakesItsFrame)
{
    ASSERT_NO_FATAL_FAILURE(startUp(true, QStringLiteral("00000"), QString()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMdiArea* area = window->MdiArea();
    ASSERT_EQ(area->viewMode(), QMdiArea::TabbedView);
    QList<TfrmBasicInfo*> lists;
    for (const char* item : {"menu_bz_19", "menu_bz_470"}) {
        QAction* a = window->FindItem(QLatin1String(item));
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
        QCoreApplication::processEvents();
        auto* list = qobject_cast<TfrmBasicInfo*>(area->subWindowList().last()->widget());
        ASSERT_TRUE(list) << item;
        lists << list;
    }
    QMdiSubWindow* first = area->subWindowList().first();
    QMdiSubWindow* second = area->subWindowList().last();
    // The second brought to the front by its tab, as the user clicks it.
    area->setActiveSubWindow(first);
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(area->activeSubWindow(), second);

    // A modal dialog over the window, as a picker runs, closed by the user.
    {
        QDialog picker;
        QTimer::singleShot(0, &picker, [&picker] {
            QTest::qWaitForWindowActive(&picker);
            picker.reject();
        });
        picker.exec();
    }
    // As a desktop gives the keyboard back: the program is left and entered again before its
    // window is active again.
    QApplication::setActiveWindow(nullptr);
    QEvent leave(QEvent::ApplicationDeactivate), enter(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &leave);
    QCoreApplication::sendEvent(qApp, &enter);
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), second) << "the window that opened the dialog is in front again";

    // 退出 on the list in front: its frame goes, the other fills the area.
    QPointer<QMdiSubWindow> closed = second;
    QTest::mouseClick(lists[1]->ToolBar->widgetForAction(lists[1]->tbExit), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed.isNull()) << "no empty frame is left behind";
    ASSERT_EQ(area->subWindowList().size(), 1);
    QTest::qWaitFor([&] { return first->isMaximized(); }, 20000);
    EXPECT_TRUE(first->isMaximized()) << "the window left fills the area";
    for (QMdiSubWindow* sub : area->subWindowList())
        delete sub;
    window->hide();
}

// A child window whose close can be refused.
class Child : public QWidget {
public:
    Child(const QString& name, bool refuse) : m_refuse(refuse) { setObjectName(name); }
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++asked;
        if (m_refuse)
            e->ignore();
    }

private:
    bool m_refuse;
};

// The window commands act on the MDI children; the web item opens the brand's address; a
// toolbar button is its menu item.
TEST_F(MenusE2E, TheWindowCommandsAndTheWebPage)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMdiArea* mdi = window->MdiArea();
    auto* page = new Child(QStringLiteral("frmWebNavigate"), false);
    mdi->addSubWindow(page)->show();
    const auto trigger = [this](const char* item) {
        window->FindItem(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
    };
    // 上一窗口 and 下一窗口 do nothing with one child.
    mdi->setActiveSubWindow(mdi->subWindowList().value(0));
    for (const char* item : {"menu_bz_169", "menu_bz_171"}) {
        trigger(item);
        EXPECT_EQ(mdi->activeSubWindow(), mdi->subWindowList().value(0)) << item;
    }
    auto* plain = new Child(QStringLiteral("frmPlain"), false);
    auto* stubborn = new Child(QStringLiteral("frmStubborn"), true);
    mdi->addSubWindow(plain)->show();
    mdi->addSubWindow(stubborn)->show();
    mdi->setActiveSubWindow(mdi->subWindowList().value(2));
    trigger("menu_bz_171");
    EXPECT_EQ(mdi->activeSubWindow(), mdi->subWindowList().value(0));
    trigger("menu_bz_169");
    EXPECT_EQ(mdi->activeSubWindow(), mdi->subWindowList().value(2));

    // 全部关闭 asks every child from the last, whatever one of them answers, and never the page.
    trigger("menu_bz_163");
    EXPECT_EQ(stubborn->asked, 1);
    EXPECT_EQ(plain->asked, 1);
    EXPECT_EQ(page->asked, 0);
    QStringList left;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        left << sub->widget()->objectName();
    EXPECT_EQ(left, (QStringList{"frmWebNavigate", "frmStubborn"}));
    for (QMdiSubWindow* sub : mdi->subWindowList())
        delete sub;

    const QString web = Brand().WebAddress;
    for (const QString& address : {QString(), QStringLiteral("www.tovra.cn")}) {
        Brand().WebAddress = address;
        urls.opened.clear();
        click(QStringLiteral("menu_bz_109"));
        EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://") + address)});
    }
    Brand().WebAddress = web;

    EXPECT_TRUE(window->QuickToolBar()->actions().contains(window->FindItem(QStringLiteral("menu_bz_303"))));
    EXPECT_TRUE(window->QuickToolBar()->actions().contains(window->FindItem(QStringLiteral("menu_bz_44"))));
}

// 定制标题 puts the program name into the caption at once; 定制导航图 keeps the modules shown on
// the diagram and the text for a function the operator lacks, and is refused without right 561.
TEST_F(MenusE2E, TheCustomisingItemsKeepTheTitleAndTheNavigationSettings)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    QStringList dialogs, messages;
    {
        ScopedModalHook hook([&](QDialog& d) {
            dialogs << QString::fromLatin1(d.metaObject()->className());
            if (auto* title = qobject_cast<TfrmEditCustomSoftTitle*>(&d)) {
                EXPECT_EQ(title->windowTitle(), QStringLiteral("用户个性化设置"));
                EXPECT_TRUE(title->Image1->pixmap().isNull()) << "no opening picture yet";
                title->edtShortName->setText(QStringLiteral("我的修理厂"));
                title->bbYes->click();
            } else if (auto* nav = qobject_cast<TfrmEditCustomNavigate*>(&d)) {
                ASSERT_TRUE(nav->Top(2) && nav->Item(2, 3) && nav->Item(1, 9));
                EXPECT_TRUE(nav->Item(2, 1)->isChecked());
                nav->Top(2)->click();
                for (int i = 1; i <= 3; ++i) {
                    EXPECT_FALSE(nav->Item(2, i)->isChecked()) << i;
                    EXPECT_FALSE(nav->Item(2, i)->isEnabled()) << i;
                }
                nav->Item(1, 9)->click();
                nav->Memo1->setPlainText(QStringLiteral("请联系总部开通此功能"));
                nav->bbYes->click();
            } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                messages << box->Text();
                box->OkBtn->click();
            } else {
                d.reject();
            }
        });
        window->FindItem(QStringLiteral("menu_bz_CustomTitle"))->trigger();
        // The diagram's item is hidden in this edition; its command still checks its right.
        window->RunItemCommand(QStringLiteral("menu_bz_CustomWeb"));
    }
    EXPECT_EQ(dialogs, (QStringList{"TfrmEditCustomSoftTitle", "TfrmEditCustomNavigate"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("我的修理厂"))) << window->windowTitle().toStdString();
    EXPECT_FALSE(QFile::exists(OpeningPictureFile())) << "no picture shown, none written";
    const QString nav = QStringLiteral("NavigateConfig");
    EXPECT_EQ(ReadClientIni(QStringLiteral("Top"), QString(), nav), QStringLiteral("10111"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("Top1"), QString(), nav), QStringLiteral("111111110"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("Top2"), QString(), nav), QStringLiteral("000"));
    EXPECT_EQ(NoCanMessage(), QStringLiteral("请联系总部开通此功能"));

    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00002"), QStringLiteral("b")));
    dialogs.clear();
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
        } else {
            dialogs << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        }
    });
    window->RunItemCommand(QStringLiteral("menu_bz_CustomWeb"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("您没有使用此项功能的权限！")});
    EXPECT_TRUE(dialogs.isEmpty());
    WriteClientIni(QStringLiteral("NoCanMessage"), DefaultNoCanMessage(), nav);
}

// The navigation page unpacks its archive and shows its start page behind the windows; a link
// to a caption runs that item as the menu would, whatever the scheme's letter case, and says
// why when the item is hidden or not available; Ctrl with a letter in the page is the menu's key.
TEST_F(MenusE2E, TheNavigationPageRunsTheItemOfALinksCaption)
{
    const QString pages = home.path() + QStringLiteral("/pages/");
    ASSERT_TRUE(QDir().mkpath(pages + QStringLiteral("TovraGraphicsQX")));
    {
        QFile index(pages + QStringLiteral("TovraGraphicsQX/Index.htm"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(QStringLiteral("<html><body><p>业务流程</p><a href=\"Open://《销售出库单》\">销售出库单</a>"
                                   "<a href=\"Next.htm\">下一页</a></body></html>").toUtf8());
        QFile next(pages + QStringLiteral("TovraGraphicsQX/Next.htm"));
        ASSERT_TRUE(next.open(QIODevice::WriteOnly));
        next.write(QStringLiteral("<html><body><p>第二页</p></body></html>").toUtf8());
    }
    ASSERT_TRUE(ZipFiles(pages, TfrmWebNavigate::ArchiveFile(), true, {}, TfrmWebNavigate::ArchivePassword()));
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TfrmWebNavigate* page = WebNavigate();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->WebBrowser->isVisibleTo(window.get()));
    EXPECT_TRUE(page->WebBrowser->toPlainText().contains(QStringLiteral("业务流程")));
    EXPECT_TRUE(page->WebBrowser->source().query().isEmpty()) << "this edition opens the page without modules";
    EXPECT_TRUE(window->MdiArea()->subWindowList().isEmpty()) << "the page is no window of the work area";
    ASSERT_EQ(window->FindItem(QStringLiteral("menu_bz_303"))->text(), QStringLiteral("销售出库单"));

    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
        } else {
            d.reject();
        }
    });
    const auto windows = [this] { return window->MdiArea()->subWindowList().size(); };
    EXPECT_TRUE(page->WebBrowserBeforeNavigate2(QStringLiteral("Open://《销售出库单》")));
    EXPECT_TRUE(page->WebBrowserBeforeNavigate2(QStringLiteral("open://《销售出库单》/")));
    EXPECT_EQ(windows(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;

    // Hidden by the brand rules, and an item whose window is not built here (while one is left).
    QString unbuilt;
    for (const char* name : kUnbuiltMenuItems)
        if (QAction* a = window->FindItem(QString::fromLatin1(name)); a && a->isVisible() && unbuilt.isEmpty())
            unbuilt = a->text();
    EXPECT_TRUE(page->WebBrowserBeforeNavigate2(QStringLiteral("Open://《") + window->FindItem(QStringLiteral("menu_bz_306"))->text()
                                                + QStringLiteral("》")));
    QStringList refused{QStringLiteral("该版本没有此功能，或你没有权限使用此功能，详情请咨询当地服务机构！")};
    if (!unbuilt.isEmpty()) {
        EXPECT_TRUE(page->WebBrowserBeforeNavigate2(QStringLiteral("Open://《") + unbuilt + QStringLiteral("》")));
        refused << NoCanMessage();
    }
    EXPECT_EQ(messages, refused);
    EXPECT_EQ(windows(), 0);

    // An ordinary link is followed; a caption no item has is an ordinary address too.
    EXPECT_FALSE(page->WebBrowserBeforeNavigate2(QStringLiteral("Next.htm")));
    EXPECT_TRUE(page->WebBrowser->toPlainText().contains(QStringLiteral("第二页")));

    // Ctrl+3 in the page is the menu's 销售出库单; Ctrl+F5 goes nowhere.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page->WebBrowser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->WebBrowser->hasFocus(); }));
    QTest::keyClick(page->WebBrowser, Qt::Key_F5, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows(), 0);
    QTest::keyClick(page->WebBrowser, Qt::Key_3, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows(), 1);
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;

    // The look settings' choice of no diagram leaves the background picture.
    WriteClientIni(QStringLiteral("UseWebNavigate"), QStringLiteral("False"), QStringLiteral("ClientConfig"));
    page->LoadBackground();
    EXPECT_FALSE(page->pnlWebBrowser->isVisibleTo(page));
    EXPECT_TRUE(page->imgBack->isVisibleTo(page));
    WriteClientIni(QStringLiteral("UseWebNavigate"), QStringLiteral("True"), QStringLiteral("ClientConfig"));
    const QString work = TfrmWebNavigate::WorkFolder();
    EXPECT_TRUE(QFileInfo::exists(TfrmWebNavigate::StartPage()));
    window.reset();
    EXPECT_FALSE(WebNavigate());
    EXPECT_FALSE(QFileInfo::exists(work)) << "the unpacked pages go with the page";
}

} // namespace


// 短信平台设置: the administrator enters the gateway's account and password and saves; the
// parameters are the server's, the password among its secrets and never shown again.
TEST_F(MenusE2E, TheSmsGatewayItemSavesTheSettingsWithThePasswordKeptOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    QStringList messages, shownPasswords;
    const auto openSetup = [&](const std::function<void(ycb::sms::TfrmSetHttpSmsCenter&)>& act) {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                messages << box->Text();
                box->OkBtn->click();
            } else if (auto* w = qobject_cast<ycb::sms::TfrmSetHttpSmsCenter*>(&d)) {
                shownPasswords << w->edtUserPwd->text();
                act(*w);
                w->btnCancel->click();
            } else {
                d.reject();
            }
        });
        window->FindItem(QStringLiteral("menu_bz_567"))->trigger();
    };
    openSetup([](ycb::sms::TfrmSetHttpSmsCenter& w) {
        QTest::keyClicks(w.edtUserID, QStringLiteral("E100"));
        QTest::keyClicks(w.edtUserAccount, QStringLiteral("chebao"));
        QTest::keyClicks(w.edtUserPwd, QStringLiteral("pw-1"));
        // Chinese text arrives through the input method, not as key presses.
        w.edtUserSign->setText(QStringLiteral("【车宝】"));
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("保存成功，若不测试请点取消退出！")});
    EXPECT_EQ(FetchSysParam(QStringLiteral("HTTP_SMS_UID")).toString(), QStringLiteral("E100"));
    EXPECT_EQ(FetchSysParam(QStringLiteral("HTTP_SMS_SIGN")).toString(), QStringLiteral("【车宝】"));
    EXPECT_TRUE(FetchSysParam(QStringLiteral("HTTP_SMS_PWD")).toString().isEmpty());
    QString error;
    auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
    ASSERT_TRUE(db);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'HTTP_SMS_PWD'")).toString(),
              QStringLiteral("pw-1"));
    // Opened again: the saved values are there, the password field is empty.
    QString uid;
    openSetup([&](ycb::sms::TfrmSetHttpSmsCenter& w) { uid = w.edtUserID->text(); });
    EXPECT_EQ(uid, QStringLiteral("E100"));
    EXPECT_EQ(shownPasswords, (QStringList{QString(), QString()}));
}

// 帮助 and F1 of a query window (草稿单据) and of a bill (销售出库单) open the help at the page of the
// window's caption, F1 with no window the help's home page; a page the help lacks is told.
// The brand of this program hides the query windows' 帮助 button; their F1 still opens the page.
TEST_F(MenusE2E, HelpAndF1OfTheQueryAndBillWindowsOpenTheirPage)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QStringList messages;
    ScopedModalHook hook([&messages](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
        } else {
            d.reject();
        }
    });
    for (const char* item : {"menu_bz_24", "menu_bz_303"}) {
        SCOPED_TRACE(item);
        window->FindItem(QLatin1String(item))->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->MdiArea()->subWindowList().size(), 1);
        QWidget* form = window->MdiArea()->subWindowList().first()->widget();
        const QString page = form->windowTitle().section(QStringLiteral("【"), 0, 0) + QStringLiteral(".htm");
        auto* help = form->findChild<QAction*>(QStringLiteral("tbHelp"));
        ASSERT_TRUE(help);
        helpPages.clear();
        QStringList expected;
        // 帮助 where the user sees it: an item of the bill's menu (the brand hides the query's).
        if (help->isVisible()) {
            help->trigger();
            expected << page;
        }
        auto* grid = form->findChild<TStringExGrid*>(QStringLiteral("MainGrid"));
        ASSERT_TRUE(grid);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->MdiArea()->setActiveSubWindow(window->MdiArea()->subWindowList().first());
        grid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        expected << page;
        EXPECT_EQ(helpPages, expected);
        helpAnswer = 0;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        helpAnswer = 1;
        EXPECT_EQ(messages, QStringList{QStringLiteral("没有找到帮助页面：") + page.chopped(4)});
        messages.clear();
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
    }
    helpPages.clear();
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(helpPages, QStringList{QString()});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The message pop-up of the main window: 查看单据 views the message's bill through the bill opener
// this window runs, and the pop-up stays.
TEST_F(MenusE2E, TheMessagePopupsShowBillButtonViewsItsBill)
{
    {
        QString error;
        auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACGE (ToPersonID, IsRead, BillID, BillType, SoPersonName, "
                                            "Label_1, TEXT_1) VALUES ('00000', 0, 57, 115, '王五', '单号', 'XS-001')")));
    }
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    QList<QList<int>> opened;
    const ycb::bills::OpenBillProcType program = ycb::bills::OpenBillProc;
    const auto restore = qScopeGuard([program] { ycb::bills::OpenBillProc = program; });
    ycb::bills::OpenBillProc = [&opened](QObject*, int type, int id, QChar state, QChar mode, int variant,
                                         const ycb::bills::BillChangeCallback&) {
        opened << QList<int>{type, id, state.unicode(), mode.unicode(), variant};
        return true;
    };
    // The minute's check, sooner.
    window->TimerPopSysMessage->start(1);
    QPointer<TfrmPopupSystemMessage> popup;
    EXPECT_TRUE(QTest::qWaitFor(
        [&popup] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TfrmPopupSystemMessage*>(w); p && p->isVisible())
                    popup = p;
            return !popup.isNull();
        },
        20000));
    window->TimerPopSysMessage->stop();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->bbShowBill->isVisible());
    QTest::mouseClick(popup->bbShowBill, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QList<int>>{{115, 57, ' ', 'I', 0}}));
    EXPECT_TRUE(popup && popup->isVisible()) << "viewing the bill keeps the pop-up";
    popup->bbExit->click();
}

// 配件资料 of the auto-repair window adds goods in the auto-repair goods dialog; 商品资料 in the
// standard one.
TEST_F(MenusE2E, ThePartsListOfTheRepairWindowAddsInTheRepairGoodsDialog)
{
    ASSERT_NO_FATAL_FAILURE(startUp(true, QStringLiteral("00000"), QString()));
    const struct {
        const char* item;
        const char* dialog;
    } cases[] = {{"menu_qx_0100", "基本信息--汽修汽配商品资料"}, {"menu_bz_471", "基本信息--商品录入框"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window->FindItem(QLatin1String(c.item))->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->MdiArea()->subWindowList().size(), 1);
        auto* list = qobject_cast<TfrmBasicInfo*>(window->MdiArea()->subWindowList().first()->widget());
        ASSERT_TRUE(list);
        QStringList dialogs;
        {
            ScopedModalHook hook([&dialogs](QDialog& d) {
                if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                    box->OkBtn->click();
                } else {
                    dialogs << d.windowTitle();
                    d.reject();
                }
            });
            QTest::mouseClick(list->ToolBar->widgetForAction(list->tbAdd), Qt::LeftButton);
        }
        EXPECT_EQ(dialogs, QStringList{QString::fromUtf8(c.dialog)});
        for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
            delete sub;
    }
}

// A report file in the workstation's Design folder is an entry of 自定义报表 that opens its
// report: the filters it names are asked, a typed value goes into the SQL as a quoted text, and
// the columns are what the SQL returns; a file without SQL opens nothing.
TEST_F(MenusE2E, TheReportCentresUserReportsOpenWhatTheirFilesDefine)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/Design/报表")));
    const auto write = [this](const QString& name, const QByteArray& text) {
        QFile f(home.path() + QStringLiteral("/Design/报表/") + name + QStringLiteral(".ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("职员清单"), "[算法]\nSQL0=SELECT CodeName AS 编号, LongName AS 姓名 FROM AAAAADG\n"
                                      "SQL1=WHERE LongName <> @BillNumber ORDER BY CodeName\n"
                                      "[条件]\n单据编号过滤=1\n");
    write(QStringLiteral("空报表"), "[条件]\n日期过滤=1\n");
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    QMenu* reports = window->FindSubMenu(QStringLiteral("menu_bz_UserDesign"));
    ASSERT_TRUE(reports);
    QHash<QString, QAction*> entries;
    for (QAction* a : reports->findChildren<QAction*>())
        if (!a->menu())
            entries.insert(a->text(), a);
    for (QAction* a : window->findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("DesignMenu_")))
            entries.insert(a->text(), a);
    ASSERT_TRUE(entries.contains(QStringLiteral("职员清单")) && entries.contains(QStringLiteral("空报表")));
    ASSERT_TRUE(entries.value(QStringLiteral("职员清单"))->isEnabled());

    QStringList dialogs;
    ScopedModalHook hook([&dialogs](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        if (auto* filter = qobject_cast<TfrmFilterUserDesign*>(&d)) {
            EXPECT_TRUE(filter->EditN->isVisibleTo(filter));
            EXPECT_FALSE(filter->EditB->isVisibleTo(filter));
            filter->EditN->setText(QStringLiteral("O'Neil"));
            filter->btnOK->click();
        } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            dialogs << box->Text();
            box->OkBtn->click();
        } else {
            d.reject();
        }
    });
    entries.value(QStringLiteral("职员清单"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("TfrmFilterUserDesign")});
    ASSERT_EQ(window->MdiArea()->subWindowList().size(), 1);
    auto* report = qobject_cast<TfrmQueryUserSelfDesign*>(window->MdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("职员清单"));
    EXPECT_TRUE(report->SqlText.contains(QStringLiteral("<> 'O''Neil'"))) << report->SqlText.toStdString();
    EXPECT_EQ(report->MainGrid->GridCol(1)->Caption(), QStringLiteral("编号"));
    EXPECT_EQ(report->MainGrid->GridCol(2)->Caption(), QStringLiteral("姓名"));
    QStringList names;
    for (int r = 1; r < report->MainGrid->RowCount() && !report->MainGrid->GetGridCell(2, r).isEmpty(); ++r)
        names << report->MainGrid->GetGridCell(2, r);
    EXPECT_TRUE(names.contains(QStringLiteral("新员工"))) << names.join('|').toStdString();
    EXPECT_EQ(report->MainGrid->RowCount(), 28);
    // The print gets the report's rows as "图片数据" beside the date conditions.
    bool canPrint = false;
    report->PrintPopupMenu->OnBeforePrint(report->PrintPopupMenu, canPrint);
    ASSERT_TRUE(canPrint);
    QStringList sets;
    const TPrintTable* rows = nullptr;
    for (const TPrintDataSet& set : report->PrintPopupMenu->PrintDataSets) {
        sets << set.Name;
        if (set.Name == QStringLiteral("图片数据"))
            rows = set.DataSet;
    }
    EXPECT_EQ(sets, (QStringList{QStringLiteral("日期条件"), QStringLiteral("图片数据")}));
    ASSERT_TRUE(rows);
    QStringList printed;
    for (int r = 0; r < rows->RecordCount(); ++r)
        printed << rows->Value(r, QStringLiteral("姓名")).toString();
    EXPECT_EQ(printed, names);
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;

    // No SQL: the period is not even asked and nothing opens.
    dialogs.clear();
    entries.value(QStringLiteral("空报表"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('|').toStdString();
    EXPECT_TRUE(window->MdiArea()->subWindowList().isEmpty());
}

// The follow-up items of the auto-repair window in a new set, from the menu: the free-item count
// editor asks for a card before it stores anything, the return-visit list finds no released order,
// and the free-item detail refuses a period that ends before it begins.
TEST_F(MenusE2E, TheFollowUpItemsSayWhatIsMissingAndStoreNothing)
{
    ASSERT_NO_FATAL_FAILURE(startUp(true, QStringLiteral("00000"), QString()));
    QStringList messages;
    std::function<void(QDialog&)> act;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
        } else if (act) {
            act(d);
            if (d.isVisible())
                d.reject();
        } else {
            d.reject();
        }
    });
    act = [](QDialog& d) {
        auto* editor = qobject_cast<TfrmEditVIPCardFreeItem_QX*>(&d);
        ASSERT_TRUE(editor) << d.metaObject()->className();
        QTest::keyClicks(editor->edtCardNo, QStringLiteral("NOPE"));
        QTest::keyClick(editor->edtCardNo, Qt::Key_Return);
        QTest::mouseClick(editor->Ok_Button, Qt::LeftButton);
    };
    window->FindItem(QStringLiteral("menu_qx_6103"))->trigger();
    // The search says no card has the number; OK then asks for a card.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("无此会员卡,请核实！"), QStringLiteral("请录入正确的会员卡后点搜索！")}));

    messages.clear();
    act = [](QDialog& d) {
        auto* conditions = qobject_cast<TfrmSimpleSelect_QX*>(&d);
        ASSERT_TRUE(conditions) << d.metaObject()->className();
        QTest::mouseClick(conditions->btnOk, Qt::LeftButton);
    };
    window->FindItem(QStringLiteral("menu_qx_6003"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList{QStringLiteral("对不起，找不到符合条件的维修工单！")});
    ASSERT_FALSE(window->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(window->MdiArea()->subWindowList().last()->widget()->windowTitle(), QStringLiteral("维修回访"));

    messages.clear();
    bool stayed = false;
    act = [&](QDialog& d) {
        auto* conditions = qobject_cast<TfrmQueryConditionMember*>(&d);
        ASSERT_TRUE(conditions) << d.metaObject()->className();
        conditions->dtpBegin->setDate(QDate::currentDate().addDays(1));
        QTest::mouseClick(conditions->OKBt, Qt::LeftButton);
        stayed = d.isVisible();
        QTest::mouseClick(conditions->CloseBt, Qt::LeftButton);
    };
    window->FindItem(QStringLiteral("menu_qx_6102"))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("开始时间不能大于结束时间!")});
    EXPECT_TRUE(stayed);
    QString error;
    auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
    ASSERT_TRUE(db);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAACDG")).toInt(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAABXF")).toInt(), 0);
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
        delete sub;
}

// 导入 from the menus, as a new account set's user works it: the partner list's and the region
// list's buttons clicked, the question answered, the workbook chosen; the rows appear in the
// lists and in the account set.
TEST_F(MenusE2E, ThePartnerAndRegionListsImportAWorkbookFromTheirButtons)
{
    ASSERT_NO_FATAL_FAILURE(startUp(false, QStringLiteral("00000"), QString()));
    const QString book = home.filePath(QStringLiteral("import.xlsx"));
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            box->OkBtn->click();
            return;
        }
        if (!testsupport::ChooseFileIn(d, book))
            d.reject();
    });
    const auto click = [](QWidget* bar, QAction* a) {
        QWidget* button = nullptr;
        for (QObject* o : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o); w && w != bar && bar->isAncestorOf(w))
                button = w;
        ASSERT_TRUE(button) << a->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    const auto count = [this](const char* sql) {
        QString error;
        auto db = store::Db::open(dataDir + QStringLiteral("/QXMain.db"), &error);
        return store::scalar(db->handle(), QString::fromUtf8(sql)).toInt();
    };

    window->FindItem(QStringLiteral("menu_bz_470"))->trigger();
    QCoreApplication::processEvents();
    auto* partners = qobject_cast<TfrmBasicInfo*>(window->MdiArea()->subWindowList().last()->widget());
    ASSERT_TRUE(partners);
    ASSERT_TRUE(testsupport::WriteSheetFile(book, {{QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("单位类型")},
                                                   {QStringLiteral("C1"), QStringLiteral("客户甲"), QStringLiteral("客户")},
                                                   {QStringLiteral("S1"), QStringLiteral("供应商乙"), QStringLiteral("供应商")}}));
    ASSERT_NO_FATAL_FAILURE(click(partners->ToolBar, partners->tbConversion));
    EXPECT_EQ(messages.value(1), QStringLiteral("导入数据完成，成功[2]条,失败[0]条!\r失败信息:\r"));
    EXPECT_EQ(partners->FilledRows(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAABY WHERE isClient = 2 AND CodeName = 'S1'"), 1);

    messages.clear();
    window->FindItem(QStringLiteral("menu_bz_194"))->trigger();
    QCoreApplication::processEvents();
    auto* regions = qobject_cast<TfrmBasicInfoSimpleList*>(window->MdiArea()->subWindowList().last()->widget());
    ASSERT_TRUE(regions);
    ASSERT_TRUE(testsupport::WriteSheetFile(book, {{QStringLiteral("地区编号"), QStringLiteral("地区全名")},
                                                   {QStringLiteral("Z1"), QStringLiteral("华东")},
                                                   {QStringLiteral("Z2"), QStringLiteral("华北")}}));
    ASSERT_NO_FATAL_FAILURE(click(regions, regions->tbConversion));
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(regions->FilledRows(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAAAJ WHERE CodeName IN ('Z1', 'Z2')"), 2);
}
