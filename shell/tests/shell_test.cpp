// Start-up, the login wizard and the main window against a server hosted in this process.
#include "forms/BaseForm.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/OfflineLogin.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/login/Settings.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "shell/Entry.h"
#include "shell/MainWindow_QX.h"
#include "shell/uCheckLoginUser.h"
#include "shell/uCreateDataBase.h"
#include "shell/uCloudMember.h"
#include "shell/uDeleteDataBase.h"
#include "shell/MenuCustomize.h"
#include "shell/uDemoSets.h"
#include "shell/uLogin.h"
#include "bills/trade/SellBuyBills.h"
#include "bills/trade/uBill_SellBuy.h"
#include "app/offline/OfflineWork.h"
#include "tests/support/UrlSink.h"
#include "online/pay/tests/FakeGateway.h"
#include "admin/DataBaseUpdate.h"
#include "wire/Channel.h"
#include "core/server/tests/FakeServer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QListWidget>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Script = std::function<void(TfrmLogin&)>;

// Login details the scripts type.
struct Who {
    QString code;
    QString password;
};

// Fixture of the tests that need a running program: a server and a workstation in one process,
// joined by an in-process session instead of a socket. SetUp builds them from the server outwards
// and TearDown takes them apart the other way round. Most tests prepare account sets, call startUp
// with one script for each run of the wizard, then look at the window, the counters and the
// collected message texts.
class ShellFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder that could not be made has no usable path, so everything below, which
        // is derived from it, is skipped.
        ASSERT_TRUE(home.isValid());
        // The variable is set before the server and the program preparation run, so that the
        // settings, skins and layouts the tests write land in this test's own folder. It is set
        // anew for every test, because the environment belongs to the process and not to the
        // fixture.
        qputenv("YCB_HOME", home.path().toUtf8());
        dataDir = home.path() + QStringLiteral("/data");
        server = std::make_unique<server::Server>(dataDir);
        ASSERT_TRUE(server->ok()) << server->errorString().toStdString();
        // The lambda reads the server member when a connection is opened, not when it is
        // registered. It therefore follows a replaced server, but must be withdrawn before the
        // server goes, as TearDown does.
        SetEmbeddedServerFactory([this] { return server->openInProcessSession(); });
        ASSERT_TRUE(PrepareProgram({}));
        InstallMessageForms();
        // The operator and the system options are reached through free functions and outlive a
        // fixture. Without these two calls a test would begin with the login left by the one
        // before it.
        ClearLoginOperator();
        ClearSysOptions();
        // The data module holds the connection, so it comes after the factory that gives a
        // connection its server end. The tests reach the same object through DataModule1.
        dataModule = std::make_unique<TDataModule1>();
    }

    void TearDown() override
    {
        // The order matters. The window uses the data module, the data module holds a session of
        // the server, and the factory refers to the server member. Each is released before the
        // thing it depends on; resetting the server first would leave a live session pointing at a
        // destroyed server.
        window.reset();
        dataModule.reset();
        SetEmbeddedServerFactory({});
        server.reset();
    }

    // The account set and, when given, further operators with their rights.
    // The server's mobile login settings in its data folder.
    void writeMobileLogin(const QByteArray& text)
    {
        // Truncate drops the settings of an earlier case, so the file holds just the text given.
        // An ASSERT in a helper returns from the helper alone, which is why callers wrap this one
        // in ASSERT_NO_FATAL_FAILURE.
        QFile f(dataDir + QStringLiteral("/mobile-login.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Makes the set on the server directly, without the wizard. The name becomes the database file
    // <name>.db in the data folder, where execOnSet finds it; the caption is the title an operator
    // reads. Sets made before startUp also keep the wizard from asking for a first set.
    void createSet(const QString& name, const QString& caption)
    {
        QString error;
        ASSERT_TRUE(server->createAccountSet(name, caption, &error)) << error.toStdString();
    }
    // Changes a set behind the server's back by opening its database file a second time. The
    // statement is prepared, bound by position and stepped once, which is enough for an INSERT,
    // UPDATE, DROP or VACUUM; rows of a query would not be collected. The handle closes at the end
    // of the call, so the server meets a finished change at its next access.
    void execOnSet(const QString& name, const QString& sql, const QVariantList& binds = {})
    {
        QString error;
        auto db = store::Db::open(dataDir + QLatin1Char('/') + name + QStringLiteral(".db"), &error);
        ASSERT_TRUE(db) << error.toStdString();
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }
    // An operator is two rows under one id: the person in AAAAADG and the login in AAAAACV with
    // the hashed password and the rights text. Both are needed, since the wizard lists the name
    // and checks the password. The rights are numbers, turned into positions of the text below.
    void addOperator(const QString& set, const QString& id, const QString& name, const QString& password,
                     const QList<int>& rights)
    {
        // The rights text has seven characters for each right number, and the first of the seven
        // says whether it is granted. Right 112 sets index 784 and right 1001 sets index 7007.
        // With 10500 characters the highest number that fits is 1499, at index 10493; a larger one
        // would write past the end.
        QString text(10500, QLatin1Char('0'));
        for (int f : rights)
            text[f * 7 + 1 - 1] = QLatin1Char('1');
        execOnSet(set, QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, ?)"),
                  {id, id, name});
        execOnSet(set, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES(?, ?, ?, '')"),
                  {id, store::hashPassword(password), text});
    }

    // A wizard script that opens the account set in row `row` and logs in by code.
    static Script loginBy(int row, Who who)
    {
        // The row and the login details are captured by value, since the returned script runs long
        // after the arguments are gone. It expects to start on the server page and walks server,
        // account set, password. A failed ASSERT leaves just the script, with the wizard on the
        // page it reached, and the test then sees a login count that does not match.
        return [row, who](TfrmLogin& w) {
            w.btnNextClick();
            ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
            // Rows count from 0 in the order of the grid. Selecting the cell is what chooses the
            // set; the column does not matter to the choice made here.
            w.MainGrid->setCurrentCell(row, 1);
            w.btnNextClick();
            ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage);
            if (w.nameMode())
                w.sbModeChangeClick();
            // The code field belongs to code mode, so name mode was switched off before it is
            // filled. An empty password is typed as it is, which suits the administrator of a
            // freshly created set.
            w.edtPersonID->setText(who.code);
            w.edtPassword->setText(who.password);
            w.btnNextClick();
        };
    }

    // Runs the start-up sequence with the wizard driven by `scripts` in turn (one per run of the
    // wizard) and message boxes answered by `answer` (default: the OK button), recording them.
    void startUp(std::vector<Script> scripts, std::function<void(TfrmMessageForm&)> answer = {})
    {
        // A new window replaces one left by an earlier call, so a test may start the program
        // several times on the same server. The login counters and the collected texts are not
        // reset here; tests that loop clear them or count on, as the one that expects 1 and then 2
        // logins.
        window = std::make_unique<TfrmMainWindow_QX>();
        window->FormCreate();
        window->TagHiddenMenuItems(99);
        // The signals are connected before the sequence runs, because the login happens inside
        // Timer1Timer below and a later connection would miss it.
        QObject::connect(window.get(), &TfrmMainWindow::loggedIn, [this] { ++logins; });
        QObject::connect(window.get(), &TfrmMainWindow::loginFailed, [this] { ++failures; });
        size_t next = 0;
        // Every modal dialog of the sequence is answered here according to its type, since nobody
        // sits at the screen and an unanswered one would block the test. The hook ends with this
        // function: dialogs opened later, such as a question on closing, need a hook of the test's
        // own.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                // The text is recorded before the box is answered, so the list keeps the order in
                // which boxes appeared even when the answer brings up the next one.
                shown << box->Text();
                if (answer)
                    answer(*box);
                else
                    box->OkBtn->click();
            } else if (auto* wizard = qobject_cast<TfrmLogin*>(&d)) {
                // Each run of the wizard uses up one script. The index moves on before the script
                // is called, so a wizard that opens again gets the following script; when there
                // are none left the hook does nothing to it.
                if (next < scripts.size())
                    scripts[next++](*wizard);
            } else if (auto* create = qobject_cast<TfrmCreateDataBase*>(&d)) {
                // The creation dialog is filled in the same way for every test: caption 汽修一店,
                // database QXShop1, and the password held in createPassword. Tests that create no
                // set of their own therefore run on QXShop1. A script can change createPassword
                // between two openings to try different passwords.
                createNote = create->Label6->text();
                create->Pass_Edit->setText(createPassword);
                create->ztname_Edit->setText(QStringLiteral("汽修一店"));
                create->dbname_edit->setText(QStringLiteral("QXShop1"));
                create->bbYesClick();
            }
        });
        // The sequence is started by calling the timer's handler instead of waiting for the timer.
        // The dialogs run nested inside this call, so when it returns the first pass through the
        // wizard is over.
        window->Timer1Timer();
        // A rerun of the sequence (another edition's database) comes on the window's timer.
        QTest::qWaitFor([&] { return !window->Timer1->isActive(); }, 20000);
        // The wait gives up after 20 seconds without reporting it; this check turns a sequence
        // that is still pending into a failure before the tests look at half-finished state.
        ASSERT_FALSE(window->Timer1->isActive());
        QCoreApplication::processEvents(); // the messages posted during the sequence
    }

    // An item that cannot be found counts as not visible, so a negative check holds both for a
    // hidden item and for one the menu does not have.
    bool visible(const char* item) const
    {
        QAction* a = window->FindItem(QString::fromLatin1(item));
        return a && a->isVisible();
    }

    // The work-log lines the server holds, read as the administrator reads them.
    QStringList workLog()
    {
        // Reading the log takes two steps: the call prepares the query and answers with a result
        // code, then the data set pulls the rows from the provider. A refused call or a failed
        // pull gives an empty list, which a test sees as the expected line not being there.
        const QVariantList out = CallServer(1324, {QStringLiteral("00000"), QString(), QStringLiteral("Q"), QString(),
                                                   QString(), QString(), QString(), QString(), QString(), QString(),
                                                   QString(), 0});
        QStringList lines;
        if (ResultCode(out) != 0)
            return lines;
        TClientDataSet ds;
        ds.RemoteServer = &DataModule1->ComConnect;
        if (!ds.pullFrom(QStringLiteral("QueryProvider2")))
            return lines;
        // The rows come back in the provider's order and just the text column is kept, so tests
        // look for a line by its content rather than by position.
        for (ds.First(); !ds.Eof(); ds.Next())
            lines << ds.FieldByName(QStringLiteral("WorkContent")).AsString();
        return lines;
    }

    // Declared first and thus destroyed last: the folder is removed after the members that keep
    // files open in it are gone.
    QTemporaryDir home;
    QString dataDir;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<TDataModule1> dataModule;
    std::unique_ptr<TfrmMainWindow_QX> window;
    // The texts of the message boxes startUp answered, oldest first. They pile up over several
    // starts until a test clears the list, so a comparison with the whole list also proves that no
    // other box appeared.
    QStringList shown;
    QString createNote;
    QString createPassword; // typed as the administrator's password of the creation dialog
    int logins = 0;
    int failures = 0;
};

// Drives the command-line parser with a table of parameter lists and the three values each must
// give. No parameters at all give mode 'w', flag 'H' and an empty first value. "-x-y" gives "xy",
// so dashes inside the parameter go too, not just the leading one.
TEST(CommandLine, ModeLetterAndCloudFlag)
{
    struct Case {
        QStringList params;
        QChar mode, cloud;
        QString first;
    };
    // The columns are the parameters, the mode, the cloud flag and the first value. Note the
    // difference between a second parameter that is absent or empty, which leaves the default 'w',
    // and "p", which is there but has no second character and gives the null character.
    const Case cases[] = {
        {{}, 'w', 'H', {}},
        {{"-a", "-s"}, 's', 'H', "a"},
        {{"-a", "-Y", "-t"}, 'w', 'Y', "a"},
        {{"-a", "-W", "-c"}, 'w', 'C', "a"},
        {{"-x-y", "p"}, QChar(0), 'H', "xy"},
        {{"", "", "-c"}, 'w', 'C', {}},
    };
    for (const Case& c : cases) {
        const TCommandLine line = ParseCommandLine(c.params);
        EXPECT_EQ(line.mode, c.mode) << c.params.join(' ').toStdString();
        EXPECT_EQ(line.cloud, c.cloud) << c.params.join(' ').toStdString();
        EXPECT_EQ(line.firstParam, c.first) << c.params.join(' ').toStdString();
    }
}

// The server starts without a set, so the creation dialog comes up by itself and startUp's hook
// fills it in. The script that follows finds the new set in row 0. The rest checks what a finished
// login leaves behind: context, title, menus and the lines in the work log.
TEST_F(ShellFlow, NewUserCreatesAnAccountSetLogsInAndTheExitIsLogged)
{
    startUp({[](TfrmLogin& w) {
        EXPECT_EQ(w.cbxServerName->currentText(), QStringLiteral("本地计算机"));
        loginBy(0, {QStringLiteral("00000"), QString()})(w);
    }});
    // The hint was copied from the dialog while it was open. It tells a first user that the
    // password is empty, which is why createPassword can stay empty here.
    EXPECT_EQ(createNote, QStringLiteral("首次使用请先创建账套，默认密码为空!"));
    EXPECT_TRUE(shown.contains(QStringLiteral("创建账套成功!"))) << shown.join('|').toStdString();
    // A hard stop, because the checks below read the login context, the menus and the server's
    // log, and those mean something only after a login.
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    EXPECT_TRUE(DataModule1->ComConnect.IsEmbedded());
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXShop1"));
    EXPECT_EQ(GetAccountDBCaption(), QStringLiteral("汽修一店"));
    EXPECT_EQ(GetUserID(), QStringLiteral("00000"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("《拓瓦驿车宝》")))
        << window->windowTitle().toStdString();

    QStringList tops;
    for (QAction* a : window->menuBar()->actions())
        tops << a->text();
    // The comparison covers the order of the top menus as well as their texts, including the
    // letter after & that opens each one with Alt. Those letters matter to the shortcut tests
    // further down: S and X also belong to commands inside windows.
    EXPECT_EQ(tops, (QStringList{"基本信息(&B)", "汽修管理(&X)", "汽配管理(&P)", "美容快修(&R)", "财务管理(&A)",
                                  "会员卡(&V)", "客户关系(&C)", "统计分析(&S)", "系统(&O)", "帮助(&H)"}));
    // Items without their window are there, disabled; the built commands are enabled.
    ASSERT_TRUE(window->FindItem(QStringLiteral("menu_qx_200A")));
    EXPECT_FALSE(window->FindItem(QStringLiteral("menu_qx_200A"))->isEnabled());
    EXPECT_TRUE(window->FindItem(QStringLiteral("menu_bz_44"))->isEnabled());
    EXPECT_EQ(window->FindItem(QStringLiteral("menu_bz_4712"))->text(), QStringLiteral("配件分类"));
    EXPECT_EQ(window->FindItem(QStringLiteral("menu_qx_3404"))->text(), QStringLiteral("汽配货位调拨单"));
    EXPECT_FALSE(visible("menu_bz_471")) << "the repair menus carry their own goods item";
    EXPECT_TRUE(window->lblOperator->text().endsWith(QStringLiteral("系统管理员")));

    EXPECT_TRUE(workLog().contains(QStringLiteral("系统管理员登录系统")));
    // Closing writes the exit line while the data module keeps its session open, so the log can
    // still be read afterwards through the same connection.
    window->close();
    EXPECT_TRUE(workLog().contains(QStringLiteral("系统管理员退出系统"))) << workLog().join('|').toStdString();
}

// With a set already on the server, creating another needs the password of an existing
// administrator. The test gives a wrong one and then the right one in the same run of the wizard
// and checks after each click whether the set exists.
TEST_F(ShellFlow, AFurtherAccountSetIsCreatedWithTheAdministratorPasswordOfAnExistingOne)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    // A new set's administrator has an empty password; a real one is stored so that "wrong" and
    // "boss" can be told apart. Only the hash goes into the table, as the server compares hashes.
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"),
              {store::hashPassword(QStringLiteral("boss"))});
    startUp({[this](TfrmLogin& w) {
        w.btnNextClick();
        ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
        // The hook reads createPassword when the dialog opens, so setting it just before the click
        // decides what that opening types.
        createPassword = QStringLiteral("wrong");
        w.btnCreate->click();
        EXPECT_FALSE(server->accountSetExists(QStringLiteral("QXShop1")));
        createPassword = QStringLiteral("boss");
        w.btnCreate->click();
        EXPECT_TRUE(server->accountSetExists(QStringLiteral("QXShop1")));
        // Column 2 of the grid holds the database name. QXMain keeps row 0 and the new set is
        // expected in row 1, which shows that the grid was filled again after the creation. The
        // ASSERT guards the pointer used in the next line.
        ASSERT_TRUE(w.MainGrid->item(1, 2));
        EXPECT_EQ(w.MainGrid->item(1, 2)->text(), QStringLiteral("QXShop1"));
        EXPECT_EQ(w.MainGrid->currentRow(), 1) << "the set just made is the one chosen";
        w.btnCancel->click();
    }});
    // One refusal and one success, in that order and nothing else. The wizard was cancelled after
    // them, so no login is expected either.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("SQL管理员密码不正确,创建账套失败!"), QStringLiteral("创建账套成功!")}));
}

// A server that fixes the account set sends the wizard from the server page straight to the
// password page of that set; a setting naming no set of the server is told and keeps the page.
TEST_F(ShellFlow, TheServersFixedAccountSetOpensWithoutTheSetPage)
{
    // Two sets exist and the second is the fixed one; a wizard that just took the first row would
    // open QXMain and fail the last check.
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    createSet(QStringLiteral("QXShop2"), QStringLiteral("二店"));
    ASSERT_NO_FATAL_FAILURE(writeMobileLogin("[FixedAccountSet]\nEnabled=1\nName=QXShop2\n"));
    // Starts at a value that is no page, so a script that did not run cannot pass for the password
    // page.
    int page = -1;
    startUp({[&page](TfrmLogin& w) {
        ASSERT_EQ(w.currentPage(), TfrmLogin::ServerPage);
        // One step is taken where an ordinary login takes two: the set page is left out, so the
        // script cannot use loginBy, which insists on that page.
        w.btnNextClick();
        page = w.currentPage();
        if (w.nameMode())
            w.sbModeChangeClick();
        w.edtPersonID->setText(QStringLiteral("00000"));
        w.edtPassword->setText(QString());
        w.btnNextClick();
    }});
    EXPECT_EQ(page, TfrmLogin::PasswordPage) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(logins, 1) << shown.join(QLatin1Char('|')).toStdString();
    // The name shows that the login went to the fixed set and not merely past the set page.
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXShop2"));
}

// A fixed set the server does not have is told; a server that admits logins by phone number
// alone sends the workstation version to the cloud version. Both keep the server page.
TEST_F(ShellFlow, TheServersLoginSettingsThatStopTheWizardAreTold)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    // Each case pairs the server's settings file with the single message it must bring. Both runs
    // use the same server object, so the second message can appear only if the rewritten file is
    // taken into account without a restart.
    const struct {
        const char* settings;
        const char* told;
    } cases[] = {{"[FixedAccountSet]\nEnabled=1\nName=nosuch\n", "请先在服务端选择手机版使用帐套！"},
                 {"[PhoneLogin]\nOnly=1\n[Phones]\n13800000001=QXMain,00000\n", "服务器设置为只允许用手机号登录，请使用云版登录！"}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(writeMobileLogin(c.settings));
        shown.clear();
        int page = -1;
        startUp({[&page](TfrmLogin& w) {
            // A wizard that opens further on is brought back first, so both cases press next from
            // the server page.
            if (w.currentPage() != TfrmLogin::ServerPage)
                w.btnPriorClick();
            w.btnNextClick();
            page = w.currentPage();
            // Without the cancel the wizard would stay unanswered on its server page. Its page was
            // recorded before, as the wizard is gone once startUp returns.
            w.btnCancel->click();
        }});
        EXPECT_EQ(page, TfrmLogin::ServerPage) << c.told;
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.told)});
    }
}

// 演示账套 before anyone logs in: the server's demo folder is listed, and a demo set is restored
// as a new account set only by the proven administrator, from that folder alone.
TEST_F(ShellFlow, TheDemoButtonRestoresADemoSetOfTheServerForTheProvenAdministrator)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"),
              {store::hashPassword(QStringLiteral("boss"))});
    // The demo file is made from a real set, marked with one employee the other sets do not have.
    // Finding that row in the restored set later proves where the data came from.
    createSet(QStringLiteral("QXDemoSource"), QStringLiteral("演示"));
    execOnSet(QStringLiteral("QXDemoSource"),
              QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('0000100077', '00000', 'D77', '演示职员')"));
    // The folder has to exist before the copy, as SQLite creates the target file of VACUUM INTO
    // but not its directory. The copy lies in Demo, not in the data folder itself, so no set named
    // QXDemo exists until it is restored.
    ASSERT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/Demo")));
    execOnSet(QStringLiteral("QXDemoSource"), QStringLiteral("VACUUM INTO ?"), {dataDir + QStringLiteral("/Demo/QXDemo.db")});

    // Straight to the server before a login: no proof, no restore; nothing outside the folder.
    {
        // A session of its own, separate from the program's connection. It bypasses the dialogs,
        // so what is refused here is refused by the server and not by a disabled button.
        wire::InProcessChannel ch(server->openInProcessSession());
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QStringLiteral("SrvRestoreDemoSet");
        // The arguments are the trade, the demo file, the name of the new set, a text and a slot
        // for the result code, which comes back at index 4. Before the administrator is proven the
        // call ends in an error instead of a code.
        q.args = {QStringLiteral("QX"), QStringLiteral("QXDemo.db"), QStringLiteral("QXStolen"), QString(), 0};
        EXPECT_FALSE(ch.call(q).error.isEmpty());
        EXPECT_FALSE(server->accountSetExists(QStringLiteral("QXStolen")));
        // The proof is a login name and a password checked by the server, with 0 at index 3 for
        // success. It belongs to the session, so the calls that follow on the same channel are
        // past this check.
        wire::Request proof;
        proof.kind = wire::Request::Kind::Call;
        proof.disp = 3396;
        proof.args = {0, QStringLiteral("sa"), QStringLiteral("boss"), 0};
        ASSERT_EQ(ch.call(proof).args.value(3).toInt(), 0);
        // With the proof given, what is left to refuse these calls is the file name. The list has
        // both kinds of slash leading upwards, a file that exists in the data folder but not in
        // Demo, and an empty name; each answers -1.
        for (const char* file : {"../QXMain.db", "..\\QXMain.db", "QXMain.db", ""}) {
            q.args = {QStringLiteral("QX"), QString::fromLatin1(file), QStringLiteral("QXStolen"), QString(), 0};
            EXPECT_EQ(ch.call(q).args.value(4).toInt(), -1) << file;
        }
        EXPECT_FALSE(server->accountSetExists(QStringLiteral("QXStolen")));
    }

    QStringList listed;
    QString password;
    startUp({[&](TfrmLogin& w) {
        w.btnNextClick();
        ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
        ASSERT_TRUE(w.sbCreateDemo->isEnabled());
        // The hook of startUp has no branch for the demo dialog, so the script installs one that
        // fills it in and goes on recording the message boxes in the same list.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* demo = qobject_cast<TfrmDemoSets*>(&d)) {
                for (int r = 0; r < demo->MainGrid->rowCount(); ++r)
                    listed << demo->MainGrid->item(r, 0)->text();
                // The password is read when the dialog opens; the script changes it between the
                // two clicks.
                demo->Pass_Edit->setText(password);
                demo->bbYes->click();
            } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                shown << box->Text();
                box->OkBtn->click();
            }
        });
        password = QStringLiteral("wrong");
        w.sbCreateDemo->click();
        EXPECT_FALSE(server->accountSetExists(QStringLiteral("QXDemo")));
        password = QStringLiteral("boss");
        w.sbCreateDemo->click();
        EXPECT_TRUE(server->accountSetExists(QStringLiteral("QXDemo")));
        // The restored set is looked for in the whole grid by its database name in column 2, since
        // its row depends on the order in which the grid lists the sets.
        bool inList = false;
        for (int r = 0; r < w.MainGrid->rowCount(); ++r)
            inList = inList || (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("QXDemo"));
        EXPECT_TRUE(inList) << "the wizard's list is read again";
        w.btnCancel->click();
    }});
    // The one demo file appears twice because the dialog was opened twice, once with each
    // password. A file from outside the folder would have shown up here as well.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("QXDemo.db"), QStringLiteral("QXDemo.db")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("SQL管理员密码不对,恢复账套失败!"), QStringLiteral("数据恢复成功，请确定退出！")}));
    QString error;
    // The restored database is opened directly and asked for the marked employee, which
    // distinguishes a real restore from an empty set created under the same name.
    auto restored = store::Db::open(dataDir + QStringLiteral("/QXDemo.db"), &error);
    ASSERT_TRUE(restored);
    EXPECT_EQ(store::scalar(restored->handle(), QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = '0000100077'")).toString(),
              QStringLiteral("演示职员"));
}

// 删除 of the wizard: the set is backed up as DEL_<name>_<date> and then deleted, only with the
// administrator's password; the same day's second deletion asks before it goes on unbacked.
TEST_F(ShellFlow, TheWizardDeletesASetAfterItsBackupForItsAdministrator)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"),
              {store::hashPassword(QStringLiteral("boss"))});
    // Used again whenever a case has deleted the set. Its administrator gets the password "two",
    // different from "boss" in QXMain, so that the two administrators can be told apart.
    const auto makeDemo2 = [&] {
        createSet(QStringLiteral("Demo2"), QStringLiteral("二店"));
        execOnSet(QStringLiteral("Demo2"), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"),
                  {store::hashPassword(QStringLiteral("two"))});
    };
    makeDemo2();
    // The backup's name carries the current day, so a second deletion on that day meets the file
    // of the first. For Demo2 on 14 December 2026 it is DEL_Demo2_20261214.
    const QString backup = dataDir + QStringLiteral("/Backup/") + TfrmDeleteDataBase::BackupName(QStringLiteral("Demo2"), QDate::currentDate());
    EXPECT_EQ(TfrmDeleteDataBase::BackupName(QStringLiteral("Demo2"), QDate(2026, 12, 14)), QStringLiteral("DEL_Demo2_20261214"));

    struct Try {
        const char* what;
        QString login, password;
        // Empty when the question is not expected; then boxes are confirmed with OK. The two other
        // values name the button to press.
        QString answer; // to the question about the existing backup
        bool deleted;
        QStringList shown;
    };
    // The cases build on each other and must keep their order. The first three leave no backup,
    // the fourth deletes the set and leaves one, and only because of that file do the last two get
    // the question.
    const Try tries[] = {
        {"blank login", QStringLiteral(" "), QStringLiteral("two"), {}, false, {QStringLiteral("管理员账号不能为空！")}},
        {"wrong password", QStringLiteral("sa"), QStringLiteral("guess"), {}, false, {QStringLiteral("SQL管理员密码不对,删除账套失败!")}},
        // The password of another set's administrator proves nothing about this one.
        {"another set's administrator", QStringLiteral("sa"), QStringLiteral("boss"), {}, false, {QStringLiteral("删除账套失败!")}},
        {"its administrator", QStringLiteral("sa"), QStringLiteral("two"), {}, true, {QStringLiteral("删除账套成功!")}},
        {"again, declined", QStringLiteral("sa"), QStringLiteral("two"), QStringLiteral("mycancel"), false,
         {QStringLiteral("服务器上存在同名的备份文件，是否忽略备份强制删除！")}},
        {"again, forced", QStringLiteral("sa"), QStringLiteral("two"), QStringLiteral("myok"), true,
         {QStringLiteral("服务器上存在同名的备份文件，是否忽略备份强制删除！"), QStringLiteral("删除账套成功!")}},
    };
    startUp({[&](TfrmLogin& w) {
        w.btnNextClick();
        ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
        for (const Try& t : tries) {
            SCOPED_TRACE(t.what);
            // After a case that deleted the set it is made again on the server directly. The
            // wizard does not know of that, so its list is read again by key before the row is
            // looked up.
            if (!server->accountSetExists(QStringLiteral("Demo2"))) {
                makeDemo2();
                QTest::keyClick(&w, Qt::Key_F2, Qt::AltModifier); // the list read again
            }
            // The row is searched by name for each case, as deleting and creating may move it.
            // With -1 the ASSERT stops before a wrong set could be selected and deleted.
            int row = -1;
            for (int r = 0; r < w.MainGrid->rowCount(); ++r)
                if (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("Demo2"))
                    row = r;
            ASSERT_GE(row, 0);
            w.MainGrid->setCurrentCell(row, 1);
            QStringList said;
            bool opened = false;
            // Installed anew in each round so that it answers with that case's login, password and
            // reply, and writes to that round's list.
            ScopedModalHook hook([&](QDialog& d) {
                if (auto* dialog = qobject_cast<TfrmDeleteDataBase*>(&d)) {
                    opened = true;
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("删除账套"));
                    dialog->UserName_Edit->setText(t.login);
                    dialog->Pass_Edit->setText(t.password);
                    dialog->BitBtn1->click();
                    // A refused deletion leaves the dialog without an accepted result, so it is
                    // closed by its second button; an accepted one needs no more clicks.
                    if (dialog->result() != QDialog::Accepted)
                        dialog->BitBtn2->click();
                } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                    // A plain message has its cancel button hidden and is confirmed even in the
                    // declining case. Just the question, which shows both buttons, is declined.
                    said << box->Text();
                    (t.answer == QLatin1String("mycancel") && !box->CancelBtn->isHidden() ? box->CancelBtn : box->OkBtn)->click();
                }
            });
            w.btnDelete->click();
            EXPECT_TRUE(opened);
            EXPECT_EQ(said, t.shown);
            EXPECT_EQ(server->accountSetExists(QStringLiteral("Demo2")), !t.deleted);
            // Traced through the table: the first three cases have neither a deletion nor an
            // answer, so no file may exist. The fourth deletes and makes it. The fifth deletes
            // nothing but has an answer, and the file of the fourth is still there. The sixth has
            // both.
            EXPECT_EQ(QFileInfo::exists(backup), t.deleted || !t.answer.isEmpty()) << "a backup only for the set's administrator";
            bool listed = false;
            for (int r = 0; r < w.MainGrid->rowCount(); ++r)
                listed = listed || (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("Demo2"));
            EXPECT_EQ(listed, !t.deleted) << "the list is read again";
        }
        // The other set went through all six cases untouched, although its administrator's
        // password was used in one of them.
        EXPECT_TRUE(server->accountSetExists(QStringLiteral("QXMain")));
        w.btnCancel->click();
    }});
}

// 自定义 of the toolbars' menu: the first time asks whether to remember layouts; the layout is
// saved when the dialog closes and comes back at the next start while remembering is on.
TEST_F(ShellFlow, AToolbarLayoutIsRememberedInWinMenuDat)
{
    // The window is built without startUp, because toolbars and their layout do not need a login.
    // Message boxes and the customizing dialog are answered by the hook in customize.
    window = std::make_unique<TfrmMainWindow_QX>();
    window->FormCreate();
    QToolBar* bar = window->QuickToolBar();
    ASSERT_TRUE(bar);
    // A toolbar is described by the object names of its commands in order. Separators are left
    // out, so that the counts below speak of commands alone.
    const auto names = [](QToolBar* b) {
        QStringList out;
        for (QAction* a : b->actions())
            if (!a->isSeparator())
                out << a->objectName();
        return out;
    };
    const QStringList before = names(bar);
    // The change swaps the first two commands and takes away the last. With at least three
    // commands these do not touch the same one, so each effect can be checked on its own.
    ASSERT_GE(before.size(), 3);
    QStringList asked;
    // Opens the customizing dialog through the toolbars' own menu, answers the question about
    // remembering and, if asked to, changes the first bar. An empty answer is used where no
    // question should come; if one came, it would be cancelled and counted in asked.
    const auto customize = [&](const QString& answer, bool change) {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                asked << box->Text();
                (answer == QLatin1String("myok") ? box->OkBtn : box->CancelBtn)->click();
            } else if (auto* dialog = qobject_cast<TfrmMenuCustomize*>(&d)) {
                if (change) {
                    dialog->lstBars->setCurrentRow(0);
                    ASSERT_GT(dialog->lstCommands->count(), 2);
                    dialog->lstCommands->setCurrentRow(0);
                    dialog->btnDown->click();                               // the first command second
                    QListWidgetItem* last = nullptr; // the bar's last command
                    // The list holds the commands on the bar, which are checked, and the ones that
                    // could be added, which are not. The last checked entry is therefore the last
                    // command now on the bar, not the last line of the list.
                    for (int i = 0; i < dialog->lstCommands->count(); ++i)
                        if (dialog->lstCommands->item(i)->checkState() == Qt::Checked)
                            last = dialog->lstCommands->item(i);
                    ASSERT_TRUE(last);
                    // Separators are lines of the list too, marked "-". Taking one off would leave
                    // the number of commands unchanged and spoil the count checked later.
                    ASSERT_NE(last->data(Qt::UserRole).toString(), QStringLiteral("-"));
                    last->setCheckState(Qt::Unchecked); // a command off the bar
                }
                dialog->btnClose->click();
            }
        });
        // createPopupMenu makes a new menu for each call and leaves it to the caller, hence the
        // smart pointer. The action's trigger runs the dialog before it returns, so the menu and
        // the hook live long enough.
        std::unique_ptr<QMenu> menu(window->createPopupMenu());
        QAction* item = menu->findChild<QAction*>(QStringLiteral("actCustomize"));
        ASSERT_TRUE(item);
        item->trigger();
    };
    // The first round declines and changes nothing: the setting must not become True, yet the
    // layout file is written. The second round accepts and changes the bar.
    customize(QStringLiteral("mycancel"), false);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_NE(ReadClientIni(QStringLiteral("CustomMenu"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("True"));
    EXPECT_TRUE(QFileInfo::exists(MenuLayoutFile())) << "saved whatever the answer";
    customize(QStringLiteral("myok"), true);
    EXPECT_EQ(ReadClientIni(QStringLiteral("CustomMenu"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("True"));
    const QStringList changed = names(bar);
    EXPECT_NE(changed, before);
    // One command fewer is the unchecked one; the former first command at index 1 is the move
    // down. For commands A, B, C, D the bar now reads B, A, C.
    EXPECT_EQ(changed.size(), before.size() - 1);
    EXPECT_EQ(changed.value(1), before.value(0));
    customize(QString(), false);
    EXPECT_EQ(asked.size(), 2) << "asked only while layouts are not remembered";

    // A second window stands for the next start of the program: it knows the changed bar only from
    // the file.
    window = std::make_unique<TfrmMainWindow_QX>();
    window->FormCreate();
    EXPECT_EQ(names(window->QuickToolBar()), changed);
    // The file stays where it is and still holds the changed layout. A window that shows the
    // original commands now proves that the setting decides about loading, not the presence of the
    // file.
    WriteClientIni(QStringLiteral("CustomMenu"), QStringLiteral("False"), QStringLiteral("ClientConfig"));
    window = std::make_unique<TfrmMainWindow_QX>();
    window->FormCreate();
    EXPECT_EQ(names(window->QuickToolBar()), before) << "not loaded while remembering is off";
}

// The window the program opens leaves the chain menus out; a shop puts its head-office commands
// (receive, send, the exchange files) on the quick toolbar in 自定义, where the head office does
// not see them.
TEST_F(ShellFlow, AShopPutsItsHeadOfficeCommandsOnTheQuickToolbar)
{
    // The deploy mode belongs to the process and is changed for each case, so the value is kept
    // here and put back at the end.
    const QChar saved = AppInfo().DeployMode;
    QStringList ran;
    // The target is replaced by a recorder that notes the arguments its menu item passes, joined
    // by commas. Nothing is sent anywhere when the command runs.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowShopConvey"),
                                       [&](TfrmMainWindow&, const QStringList& args) { ran << args.join(u','); });
    const struct {
        QChar mode;
        bool offered;
    } cases[] = {{QLatin1Char('m'), true}, {QLatin1Char('w'), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.mode).toStdString());
        AppInfo().DeployMode = c.mode;
        // The window is built after the mode is set, as the commands on offer depend on it.
        window = std::make_unique<TfrmMainWindow_QX>();
        window->FormCreate();
        QToolBar* bar = window->QuickToolBar();
        ASSERT_TRUE(bar);
        QStringList offered;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                // The question about remembering layouts is declined, so the layout of the first
                // case is not loaded into the window of the second. The bar itself changes all the
                // same.
                box->CancelBtn->click();
            } else if (auto* dialog = qobject_cast<TfrmMenuCustomize*>(&d)) {
                dialog->lstBars->setCurrentRow(0);
                // The command is looked for among all entries of the first bar, checked or not.
                // When it is found its text is noted and it is put on the bar; the change reaches
                // the toolbar when the dialog closes.
                for (int i = 0; i < dialog->lstCommands->count(); ++i) {
                    QListWidgetItem* item = dialog->lstCommands->item(i);
                    if (item->data(Qt::UserRole).toString() == QLatin1String("menu_bz_209")) {
                        offered << item->text();
                        item->setCheckState(Qt::Checked);
                    }
                }
                dialog->btnClose->click();
            }
        });
        std::unique_ptr<QMenu> menu(window->createPopupMenu());
        QAction* item = menu->findChild<QAction*>(QStringLiteral("actCustomize"));
        ASSERT_TRUE(item);
        item->trigger();
        QAction* send = nullptr;
        for (QAction* a : bar->actions())
            if (a->objectName() == QLatin1String("menu_bz_209"))
                send = a;
        // For the mode without the command, both the dialog's list and the toolbar must lack it.
        // There is nothing to trigger then, so the case ends here and ran keeps the single entry
        // of the other mode.
        if (!c.offered) {
            EXPECT_TRUE(offered.isEmpty());
            EXPECT_FALSE(send);
            continue;
        }
        EXPECT_EQ(offered, QStringList{QStringLiteral("发送门店数据到总公司")});
        ASSERT_TRUE(send);
        EXPECT_TRUE(send->isVisible());
        EXPECT_TRUE(send->isEnabled());
        // Nobody has logged in during this test, so the administrator's id is lent to the context
        // while the command runs and taken back right after it.
        const QString user = LoginContext().UserID;
        LoginContext().UserID = QStringLiteral("00000");
        send->trigger();
        LoginContext().UserID = user;
        EXPECT_EQ(ran, QStringList{QStringLiteral("3")}) << "发送门店数据到总公司 runs its command";
    }
    AppInfo().DeployMode = saved;
    // The recorder refers to a local list and the registry outlives the test, so it is replaced by
    // an empty function before that list goes.
    TfrmMainWindow::RegisterMenuTarget(QStringLiteral("ShowShopConvey"), {});
}

// A member service on loopback: it answers each request with the next canned body and keeps
// what it was asked.
class FakeMemberService : public QObject {
public:
    // One request as it arrived: method and path from its first line, the body as raw bytes, and
    // the whole head for checks of cookies and content type.
    struct Request {
        QByteArray method, path, body, head;
    };
    // The service lives in the thread of the test and works through its event loop. It can answer
    // only while the code under test lets events run as it waits for the reply.
    FakeMemberService()
    {
        // Port 0 lets the system choose a free one, which address() then reads. A constructor
        // cannot use ASSERT, so the outcome is kept in listening and each test checks it before
        // going on.
        listening = server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // One buffer for each connection, shared with its lambda. TCP may deliver a
                // request in several pieces, and each piece calls the lambda again, so the bytes
                // are gathered until the request is complete.
                auto buffer = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // Until the blank line after the headers has arrived the length of the body is
                    // unknown, so the lambda just waits for more.
                    const int end = int(buffer->indexOf("\r\n\r\n"));
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    // Stays 0 for a GET, which has no such header, and the request is then
                    // complete with its head. The name is compared in lower case, as header names
                    // ignore case; it has 15 characters with its colon, and trimmed takes off the
                    // blank and the carriage return left by splitting at the line feed.
                    int length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toInt();
                    // The request is complete at the end of the head, plus the four bytes of the
                    // blank line, plus the body. A head of 200 bytes and a length of 30 need 234
                    // bytes; with fewer the lambda waits for the next piece.
                    if (buffer->size() < end + 4 + length)
                        return;
                    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
                    // Noted before the answer goes out, so that a caller who has the reply can
                    // rely on finding its request here. value() gives an empty text where the
                    // first line is malformed.
                    requests.append({first.value(0), first.value(1), buffer->mid(end + 4, length), head});
                    // Answers are used up in order. When there are none left an empty JSON object
                    // is sent, so a request the test did not plan for still gets a reply and shows
                    // up in the count of requests.
                    const QByteArray body = replies.isEmpty() ? QByteArray("{}") : replies.takeFirst();
                    // Closing after each answer means one request to a connection. The length is
                    // that of the body in bytes, not characters, which matters for the Chinese
                    // messages. The cookie is set on each reply; the sign-up test looks for it in
                    // a later request.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json;charset=UTF-8\r\nConnection: close\r\n"
                             "Set-Cookie: JSESSIONID=abc; Path=/\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // The socket closes only after the bytes written above have gone out. The
                    // buffer is emptied so that the same request cannot be read twice, and the
                    // socket deletes itself once disconnected.
                    s->disconnectFromHost();
                    buffer->clear();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    QTcpServer server;
    bool listening = false;
    QList<QByteArray> replies;
    QList<Request> requests;
};

// Turns a form body into its fields. The body is split first and decoded afterwards, so an encoded
// & or = inside a value survives: password=p%20w%26 gives "p w&". A plus sign stays a plus sign.
// The map sorts by name, so the order of the fields has to be read from the raw body.
QMap<QString, QString> formOf(const QByteArray& body)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&'))
        fields.insert(QUrl::fromPercentEncoding(pair.left(pair.indexOf('='))), QUrl::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1)));
    return fields;
}

// Runs the two member logins against the canned service: the operator's login, a POST with a form,
// and the cashier's, a GET with a query. The table pairs each reply with the result and the
// message shown to the user.
TEST_F(ShellFlow, ThePhoneLoginAsksTheMemberServiceAndShowsItsRefusal)
{
    FakeMemberService service;
    ASSERT_TRUE(service.listening);
    // The address is stored with a slash at its end here and without one in other tests; the path
    // requested must have a single slash in both.
    WriteClientIni(QStringLiteral("MemberServer"), service.address() + QStringLiteral("/"), QStringLiteral("ClientConfig"));
    const struct {
        const char* what;
        QString phone, password;
        QByteArray reply;
        bool ok;
        QStringList shown;
        bool sent;
    } cases[] = {
        {"accepted", QStringLiteral("13800000001@shop"), QStringLiteral("p w&"), R"({"result":"ok"})", true, {}, true},
        {"refused", QStringLiteral("13800000001"), QStringLiteral("x"), R"({"result":"error","message":"密码错误"})", false,
         {QStringLiteral("会员服务器：密码错误")}, true},
        {"no result", QStringLiteral("13800000001"), QStringLiteral("x"), R"({"state":1})", false,
         {QStringLiteral("会员服务器：访问网页失败")}, true},
        {"other result", QStringLiteral("13800000001"), QStringLiteral("x"), R"({"result":"wait"})", false,
         {QStringLiteral("会员服务器：访问网页失败")}, true},
        {"no phone", QString(), QStringLiteral("x"), {}, false, {QStringLiteral("会员服务器：登录手机号不能为空")}, false},
        {"no password", QStringLiteral("1"), QString(), {}, false, {QStringLiteral("会员服务器：登录密码不能为空")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.requests.clear();
        // For the two cases that must not send anything the reply is empty and stays unused; what
        // counts there is that no request arrives.
        service.replies = {c.reply};
        QStringList said;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                said << box->Text();
                box->OkBtn->click();
            }
        });
        // The login returns after the reply has been handled, so its result, the message and the
        // recorded request can be checked right away.
        EXPECT_EQ(cloudmember::CloudPhoneLogin(c.phone, c.password), c.ok);
        EXPECT_EQ(said, c.shown);
        // The count is checked before requests[0] is read. Missing input must be refused on the
        // workstation, with 0 requests; the other cases send exactly one, so a refusal is not
        // tried again.
        ASSERT_EQ(service.requests.size(), c.sent ? 1 : 0);
        if (!c.sent)
            continue;
        EXPECT_EQ(service.requests[0].method, "POST");
        EXPECT_EQ(service.requests[0].path, "/mfc_login/getInfo.htm");
        const auto form = formOf(service.requests[0].body);
        // The part from the @ on is not sent: 13800000001@shop goes out as 13800000001. The
        // password of that case has a blank and an & in it, which arrive whole only if the body is
        // encoded properly.
        EXPECT_EQ(form.value(QStringLiteral("phone")), cloudmember::PhoneOf(c.phone));
        EXPECT_EQ(form.value(QStringLiteral("password")), c.password);
    }
    EXPECT_EQ(cloudmember::PhoneOf(QStringLiteral("13800000001@shop")), QStringLiteral("13800000001"));

    // The cashier's login is a GET with the trimmed values, the interface and this computer.
    service.requests.clear();
    service.replies = {R"({"result":"ok"})", R"({"result":"ok"})"};
    // The same login twice, first with blanks around both values and a suffix after the phone,
    // then without them. Both must come to the same request, which the comparison of the two paths
    // below confirms.
    EXPECT_TRUE(cloudmember::CloudCashierLogin(QStringLiteral(" 13800000002 @x"), QStringLiteral(" pw "), 7));
    EXPECT_TRUE(cloudmember::CloudCashierLogin(QStringLiteral("13800000002"), QStringLiteral("pw"), 7));
    ASSERT_EQ(service.requests.size(), 2);
    // The recorded path is parsed as a relative address, which gives access to the query's values
    // by name whatever their order.
    const QUrlQuery query(QUrl(QString::fromLatin1(service.requests[0].path)));
    EXPECT_TRUE(service.requests[0].path.startsWith("/mfc_login/getInfoForTool2.htm?phone="));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("13800000002"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password")), QStringLiteral("pw"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("interfaceId")), QStringLiteral("7"));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("machineId")).isEmpty());
    EXPECT_EQ(service.requests[0].path, service.requests[1].path) << "the same computer code on every call";

    // A service that cannot be reached shows the transport's own words.
    WriteClientIni(QStringLiteral("MemberServer"), QStringLiteral("http://127.0.0.1:1"), QStringLiteral("ClientConfig"));
    QStringList said;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            said << box->Text();
            box->OkBtn->click();
        }
    });
    EXPECT_FALSE(cloudmember::CloudPhoneLogin(QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_EQ(said.size(), 1);
    // The prefix 会员服务器： is six characters long, so a longer text means that a reason follows it.
    // The reason itself comes from the network layer and is not compared.
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("会员服务器：")) && said[0].size() > 6) << said[0].toStdString();
}

// The cloud wizard: a number the server does not admit is told in the cloud's words; an admitted
// one opens its set with its operator, by name only, and is kept in the phone history and the
// login context; the history is cleared on yes.
TEST_F(ShellFlow, TheCloudWizardLogsInTheServersOperatorOfTheNumberAndKeepsTheNumber)
{
    FakeMemberService service;
    ASSERT_TRUE(service.listening);
    WriteClientIni(QStringLiteral("MemberServer"), service.address() + QStringLiteral("/"), QStringLiteral("ClientConfig"));
    // Both numbers get an ok from the member service. The refusal of the first is therefore the
    // account server's, which finds just the second number among its phones.
    service.replies = {R"({"result":"ok"})", R"({"result":"ok"})"};
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("pw"), {});
    // The number is tied to a set and an operator, here by name; another test names the operator
    // by code. Only=1 admits logins by number alone.
    ASSERT_NO_FATAL_FAILURE(writeMobileLogin("[PhoneLogin]\nOnly=1\n[Phones]\n13800000001=QXMain,张三\n"));
    // Asks for code mode, so that the wizard showing names later must have overridden the setting.
    WriteClientIni(QStringLiteral("LoginUserMode"), QStringLiteral("False"), QStringLiteral("ClientConfig"));
    // The cloud server picked last time (the server of this process).
    WriteClientIni(QStringLiteral("YSERVERNAME"), QStringLiteral("本地计算机"), QStringLiteral("ClientConfig"));
    const QChar cloud = AppInfo().CloudFlag;
    AppInfo().CloudFlag = QLatin1Char('Y');
    // The flag belongs to the process. The guard puts it back also when an ASSERT leaves the test
    // early, which a plain assignment at the end would not do.
    const auto restore = qScopeGuard([cloud] { AppInfo().CloudFlag = cloud; });

    QStringList refusedHistory;
    startUp({[&](TfrmLogin& w) {
        EXPECT_FALSE(w.sbClearLoginLog->isVisibleTo(&w));
        EXPECT_TRUE(w.sbClearLoginPhone->isVisibleTo(&w));
        w.edtTelePhone->setText(QStringLiteral("13800000002"));
        w.edtTelePassword->setText(QStringLiteral("x"));
        w.btnNextClick();
        EXPECT_EQ(w.currentPage(), TfrmLogin::ServerPage);
        // Read right after the refusal and before the admitted number is typed, while an entry
        // could come only from the refused one.
        for (int i = 0; i < w.cbxTelePhone->count(); ++i)
            refusedHistory << w.cbxTelePhone->itemText(i);
        // The password typed before stays in its field; just the number changes. Next then leads
        // directly to the operator page, because the number already determines the set.
        w.edtTelePhone->setText(QStringLiteral("13800000001"));
        w.btnNextClick();
        ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage);
        EXPECT_FALSE(w.sbModeChange->isVisibleTo(&w));
        EXPECT_TRUE(w.nameMode()) << "name mode although the ini says code mode";
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_TRUE(w.nameMode()) << "F1 keeps the name list";
        EXPECT_EQ(w.cbxUserList->currentText(), QStringLiteral("张三"));
        EXPECT_FALSE(w.cbxUserList->isEnabled());
        w.edtPassword->setText(QStringLiteral("pw"));
        w.btnNextClick();
    }});
    // A single message in the whole run: the refusal of the first number. The second login adds
    // none.
    EXPECT_EQ(shown, QStringList{QStringLiteral("请录入正确的手机号或该手机号不允许登录！")});
    EXPECT_TRUE(refusedHistory.isEmpty()) << "a refused number is not kept";
    ASSERT_EQ(logins, 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LoginContext().LoginPhone, QStringLiteral("13800000001"));
    const QString log = QStringLiteral("LoginTelePhoneLog");
    EXPECT_EQ(ReadClientIni(QStringLiteral("LoginTelePhoneCount"), QString(), log), QStringLiteral("1"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("LoginTelePhoneName0"), QString(), log), QStringLiteral("13800000001"));
    // The program's window goes before wizards are opened on their own below; they use the data
    // module and the settings file, not the window.
    window.reset();

    // The next wizard offers the number; 清除 asks, and no keeps it.
    for (const bool yes : {false, true}) {
        // No comes first, while there is still a number to keep. Each round opens a new wizard, so
        // it shows what the settings file held after the round before.
        QStringList said;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                said << box->Text();
                (yes ? box->OkBtn : box->CancelBtn)->click();
            }
        });
        TfrmLogin w;
        ASSERT_EQ(w.cbxTelePhone->count(), 1);
        EXPECT_EQ(w.cbxTelePhone->itemText(0), QStringLiteral("13800000001"));
        w.sbClearLoginPhone->click();
        EXPECT_EQ(said, QStringList{QStringLiteral("你确定要清除所有登陆用户记录吗？")});
        EXPECT_EQ(w.cbxTelePhone->count(), yes ? 0 : 1);
        EXPECT_EQ(ReadClientIni(QStringLiteral("LoginTelePhoneCount"), QString(), log), yes ? QStringLiteral("0") : QStringLiteral("1"));
        if (yes)
            break;
    }
    // One more wizard, to show that the cleared history is also gone from the file and not just
    // from the box.
    TfrmLogin after;
    EXPECT_EQ(after.cbxTelePhone->count(), 0);
}

// The cloud server page: the servers are picked from the cloud's list (the cashier's own in
// mode 's'), the guide names the support contact and opens its chat page, and 演示登陆 fills in
// the demo of the settings without sending anything; next then signs in with it and the server
// picked is remembered as the cloud's.
TEST_F(ShellFlow, TheCloudServerPageOffersTheCloudsServersTheGuideAndTheDemoLogin)
{
    FakeMemberService service;
    ASSERT_TRUE(service.listening);
    const QString config = QStringLiteral("ClientConfig");
    WriteClientIni(QStringLiteral("MemberServer"), service.address(), config);
    // Two settings hold a server: SERVERNAME for the network version and YSERVERNAME for the
    // cloud. The test later changes the second through a login and checks that the first is still
    // lan-server.
    WriteClientIni(QStringLiteral("SERVERNAME"), QStringLiteral("lan-server"), config);
    WriteClientIni(QStringLiteral("CloudDemoServer"), QStringLiteral("本地计算机"), config);
    // The demo number has the trade code at the end of its key, so another trade has none. The
    // cashier has a key of its own, and the password is shared.
    WriteClientIni(QStringLiteral("CloudDemoPhoneQX"), QStringLiteral("13900000555"), config);
    WriteClientIni(QStringLiteral("CloudCashierDemoPhone"), QStringLiteral("13900000666"), config);
    WriteClientIni(QStringLiteral("CloudDemoPassword"), QStringLiteral("246810"), config);
    WriteClientIni(QStringLiteral("CloudSupportQQ"), QStringLiteral("12345678"), config);
    WriteClientIni(QStringLiteral("CloudSupportPage"), QStringLiteral("http://support.test/chat"), config);
    // A list is stored as a count and numbered names starting at 0: two servers give
    // CloudServerCount 2, CloudServerName0 and CloudServerName1. Names above the count may remain
    // in the section from an earlier, longer list; the count says how many are valid.
    const auto list = [](const QString& section, const QStringList& servers) {
        WriteClientIni(QStringLiteral("CloudServerCount"), QString::number(servers.size()), section);
        for (int i = 0; i < servers.size(); ++i)
            WriteClientIni(QStringLiteral("CloudServerName%1").arg(i), servers[i], section);
    };
    list(QStringLiteral("CloudServerList"), {QStringLiteral("yun1.test"), QStringLiteral("yun2.test")});
    list(QStringLiteral("CloudCashierServerList"), {QStringLiteral("cash1.test")});
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    const QChar cloud = AppInfo().CloudFlag, mode = AppInfo().DeployMode;
    const QString trade = AppInfo().IndustryCode;
    const auto restore = qScopeGuard([=] {
        AppInfo().CloudFlag = cloud;
        AppInfo().DeployMode = mode;
        AppInfo().IndustryCode = trade;
    });
    // Receives the addresses the program would open in a browser. The guard that unregisters it is
    // declared later and therefore runs first, so the desktop services hold no pointer to a
    // destroyed object.
    UrlSink urls;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
    QStringList said;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            said << box->Text();
            box->OkBtn->click();
        }
    });
    const auto items = [](const QComboBox& box) {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out << box.itemText(i);
        return out;
    };

    // Outside the cloud: the network version's history box, typed into; no guide, no demo.
    AppInfo().CloudFlag = QLatin1Char('N');
    {
        TfrmLogin w;
        EXPECT_EQ(w.cbxServerName->currentText(), QStringLiteral("lan-server"));
        EXPECT_FALSE(w.pnlYunServer->isVisibleTo(&w));
        EXPECT_FALSE(w.sbDemoUser->isVisibleTo(&w));
        QTest::keyClicks(w.cbxServerName, QStringLiteral("x"));
        EXPECT_EQ(w.cbxServerName->currentText(), QStringLiteral("lan-serverx"));
    }

    // What the demo button must leave behind. The workstation gets the demo server, although that
    // is not in its list. The cashier keeps the server of his own list and gets his own number. SC
    // has no number in the settings, so the one typed before the click stays.
    const struct {
        const char* what;
        QChar mode;
        const char* trade;
        QStringList servers;
        QString server, phone; // after 演示登陆
    } cases[] = {
        {"workstation", QLatin1Char('w'), "QX", {QStringLiteral("yun1.test"), QStringLiteral("yun2.test")},
         QStringLiteral("本地计算机"), QStringLiteral("13900000555")},
        {"cashier", QLatin1Char('s'), "QX", {QStringLiteral("cash1.test")}, QStringLiteral("cash1.test"),
         QStringLiteral("13900000666")},
        {"trade without a demo number", QLatin1Char('w'), "SC", {QStringLiteral("yun1.test"), QStringLiteral("yun2.test")},
         QStringLiteral("本地计算机"), QStringLiteral("13800000009")},
    };
    AppInfo().CloudFlag = QLatin1Char('Y');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppInfo().DeployMode = c.mode;
        AppInfo().IndustryCode = QString::fromLatin1(c.trade);
        // Mode, flag and trade are set before the wizard is built, since its pages are laid out
        // for them.
        TfrmLogin w;
        EXPECT_EQ(items(*w.cbxServerName), c.servers);
        EXPECT_EQ(w.cbxServerName->currentText(), c.servers.first()) << "the first of the list";
        QTest::keyClicks(w.cbxServerName, QStringLiteral("typed"));
        EXPECT_EQ(w.cbxServerName->currentText(), c.servers.first()) << "typing is ignored";
        // The cashier's list has one entry, so picking another can be tried only with the longer
        // lists.
        if (c.servers.size() > 1) {
            w.cbxServerName->setCurrentIndex(1);
            EXPECT_EQ(w.cbxServerName->currentText(), c.servers[1]) << "picking is not";
        }
        ASSERT_TRUE(w.pnlYunServer->isVisibleTo(&w));
        QStringList guide;
        for (QLabel* l : w.pnlYunServer->findChildren<QLabel*>())
            guide << l->text();
        EXPECT_EQ(guide.size(), 3);
        EXPECT_EQ(guide.value(0), QStringLiteral("新手导航："));
        EXPECT_TRUE(guide.value(1).contains(QStringLiteral("步骤1，注册账户：点击下方'新用户注册';"))) << guide.value(1).toStdString();
        EXPECT_TRUE(guide.value(2).contains(QStringLiteral("步骤2，开通账户和使用详情联系QQ:12345678"))) << guide.value(2).toStdString();
        urls.opened.clear();
        // The first label is the heading and has no link. The signal stands in for a click on each
        // of the other two, and both must lead to the support page from the settings.
        for (QLabel* l : w.pnlYunServer->findChildren<QLabel*>().mid(1))
            emit l->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(urls.opened, (QList<QUrl>{QUrl(QStringLiteral("http://support.test/chat")),
                                            QUrl(QStringLiteral("http://support.test/chat"))}));

        service.requests.clear();
        // Goes back to the first server and types a number, so that the fields the demo button
        // fills, and the one it leaves alone, can be told apart.
        w.cbxServerName->setCurrentIndex(0);
        w.edtTelePhone->setText(QStringLiteral("13800000009"));
        ASSERT_TRUE(w.sbDemoUser->isVisibleTo(&w));
        w.sbDemoUser->click();
        EXPECT_EQ(w.cbxServerName->currentText(), c.server);
        EXPECT_EQ(w.edtTelePhone->text(), c.phone);
        EXPECT_EQ(w.edtTelePassword->text(), QStringLiteral("246810"));
        EXPECT_TRUE(service.requests.isEmpty()) << "nothing is sent before next";
    }

    // Next with the demo signs in with the member service and connects to the demo server, which
    // the next wizard offers again; the network version's server stays as it was.
    AppInfo().DeployMode = QLatin1Char('w');
    AppInfo().IndustryCode = QStringLiteral("QX");
    service.replies = {R"({"result":"ok"})"};
    service.requests.clear();
    {
        TfrmLogin w;
        w.sbDemoUser->click();
        w.btnNextClick();
        // Next does two things here: it asks the member service, which is the one request counted
        // below, and connects to the demo server. 本地计算机 is the in-process server, so the account
        // page can open.
        EXPECT_EQ(w.currentPage(), TfrmLogin::AccountPage) << w.lblErrMsg->text().toStdString();
        ASSERT_EQ(service.requests.size(), 1);
        const auto form = formOf(service.requests[0].body);
        EXPECT_EQ(form.value(QStringLiteral("phone")), QStringLiteral("13900000555"));
        EXPECT_EQ(form.value(QStringLiteral("password")), QStringLiteral("246810"));
    }
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    // After the login the demo server is stored under the cloud's key, while the network version's
    // key and its history are as they were. The next wizard then starts with the stored server
    // instead of the first of the list.
    EXPECT_EQ(ReadClientIni(QStringLiteral("YSERVERNAME"), QString(), config), QStringLiteral("本地计算机"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("SERVERNAME"), QString(), config), QStringLiteral("lan-server"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("LoginServerCount"), QStringLiteral("0"), QStringLiteral("LoginServerLog")),
              QStringLiteral("0"))
        << "the cloud's servers stay out of the network version's history";
    {
        TfrmLogin w;
        EXPECT_EQ(w.cbxServerName->currentText(), QStringLiteral("本地计算机"));
    }

    // An empty list leaves the box empty.
    WriteClientIni(QStringLiteral("YSERVERNAME"), QString(), config);
    // A count of 0 is enough to empty the list. The remembered server was blanked as well, as it
    // would otherwise be offered in the box.
    list(QStringLiteral("CloudServerList"), {});
    TfrmLogin w;
    EXPECT_EQ(w.cbxServerName->count(), 0);
    EXPECT_EQ(w.cbxServerName->currentText(), QString());
}

// The pharmacy edition's operator page shows the set's certification and, for the operator
// picked, whether he is a pharmacist, a physician or a clerk; the other trades have no panel.
TEST_F(ShellFlow, ThePharmacyPanelShowsThePickedOperatorAsPharmacist)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00001"), QStringLiteral("张药师"), QStringLiteral("a"), {});
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00002"), QStringLiteral("李医师"), QStringLiteral("b"), {});
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00003"), QStringLiteral("王店员"), QStringLiteral("c"), {});
    // Three combinations decide the label. With a number, the flag separates pharmacist (1) from
    // physician (0). Without a number the flag is ignored, so the third operator is a clerk
    // although his is 1.
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAADG SET DoctorNumber = 'Y01', IsImpleDoctor = 1 WHERE SelfID = '00001'"));
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAADG SET DoctorNumber = 'D02', IsImpleDoctor = 0 WHERE SelfID = '00002'"));
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAADG SET IsImpleDoctor = 1 WHERE SelfID = '00003'"));
    execOnSet(QStringLiteral("QXMain"),
              QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MedISOCode', 'GSP-2026-01'), ('MedISOName', '仁心大药房')"));
    const QString trade = AppInfo().IndustryCode;
    const auto restore = qScopeGuard([trade] { AppInfo().IndustryCode = trade; });
    {
        TfrmLogin w;
        EXPECT_TRUE(w.pnlMedISO->isHidden()) << "auto-repair edition";
    }
    // The trade is set before the wizard is built, because the panel is shown or hidden as the
    // wizard comes up.
    AppInfo().IndustryCode = QStringLiteral("YY");
    TfrmLogin w;
    ASSERT_FALSE(w.pnlMedISO->isHidden());
    // Puts the five labels on one line, so that a case is one comparison and a failure shows the
    // whole panel. An empty field appears as two bars next to each other.
    const auto panel = [&w] {
        return QStringList{w.lblMedISOCode->text(), w.lblMedISOName->text(), w.lblDoctorNumber->text(),
                           w.lblDoctorName->text(), w.lblIsDoctor->text()}
            .join(QLatin1Char('|'));
    };
    EXPECT_EQ(panel(), QStringLiteral("___|___|___|___|___"));
    // This server serves the auto-repair edition: the pharmacy trade is taken once connected.
    AppInfo().IndustryCode = trade;
    w.btnNextClick();
    ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
    // Back to the pharmacy trade before the set is opened, so that the operator page is filled for
    // it. The wizard is still the one built with the panel.
    AppInfo().IndustryCode = QStringLiteral("YY");
    w.MainGrid->setCurrentCell(0, 1);
    w.btnNextClick();
    ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage);
    const struct {
        const char* name;
        const char* panel;
    } cases[] = {
        {"张药师", "GSP-2026-01|仁心大药房|Y01|张药师|是药师"},
        {"李医师", "GSP-2026-01|仁心大药房|D02|李医师|是医师"},
        {"王店员", "GSP-2026-01|仁心大药房||王店员|营业员"},
    };
    for (const auto& c : cases) {
        const int i = w.cbxUserList->findText(QString::fromUtf8(c.name));
        ASSERT_GE(i, 0) << c.name;
        // Picking the operator by index is what refreshes the panel; the two certification texts
        // belong to the set and stay the same in all three rows.
        w.cbxUserList->setCurrentIndex(i);
        EXPECT_EQ(panel(), QString::fromUtf8(c.panel)) << c.name;
    }
}

// The finance edition's account-set page links a set of another trade to the accounting package:
// a trade whose product is not installed here is refused; a set opened under an entry is joined
// after the question, once; a set without the voucher tables goes through the update first.
TEST_F(ShellFlow, TheFinanceEditionLinksAnotherTradesSetToTheAccountingPackage)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    createSet(QStringLiteral("QXShop2"), QStringLiteral("二店"));
    // Without this table the set counts as one that has no voucher tables, so linking it has to go
    // through the update. QXMain keeps its table and can be linked directly.
    execOnSet(QStringLiteral("QXShop2"), QStringLiteral("DROP TABLE AAAAAHR"));
    // Stands in for the accounting package. A GET asks whether the set named at the end of the
    // path is linked and gets 200 or 404; another request links the set named in its JSON body.
    // Since both use listed, a set linked once is found by the next query.
    paytest::FakeGateway package;
    QStringList listed; // the package's list of linked sets
    package.handler = [&](const paytest::FakeRequest& r) -> std::optional<paytest::FakeAnswer> {
        if (r.method == "GET")
            return paytest::FakeAnswer{listed.contains(QString::fromUtf8(r.path.mid(r.path.lastIndexOf('/') + 1))) ? 200 : 404, "{}"};
        listed << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("dbName")).toString();
        return paytest::FakeAnswer{201, "{}"};
    };
    {
        // The inner block ends the settings object, which writes the file, before the server needs
        // the package's address.
        QSettings ini(dataDir + QStringLiteral("/accounting-package.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Endpoint"), package.url(QStringLiteral("/cj")));
    }
    const QString trade = AppInfo().IndustryCode;
    const auto restore = qScopeGuard([trade] { AppInfo().IndustryCode = trade; });
    {
        TfrmLogin w;
        EXPECT_TRUE(w.cbxAccountLink->isHidden()) << "auto-repair edition";
    }
    AppInfo().IndustryCode = QStringLiteral("CW");
    TfrmLogin w;
    ASSERT_FALSE(w.cbxAccountLink->isHidden());
    QStringList entries;
    for (int i = 0; i < w.cbxAccountLink->count(); ++i)
        entries << w.cbxAccountLink->itemData(i).toString();
    // The first entry is blank and means no link. Counting from 0, FZ is entry 2 and QX entry 7,
    // the two positions used below.
    EXPECT_EQ(entries.join(QLatin1Char(',')), QStringLiteral(",BZ,FZ,YY,CY,SP,QP,QX,CL,IT,YX"));
    EXPECT_EQ(w.cbxAccountLink->itemText(0), QString());
    EXPECT_TRUE(w.cbxAccountLink->itemText(7).endsWith(QStringLiteral("接口")));

    // The hook reads these when a dialog opens, so each case sets them and the one hook serves the
    // whole test.
    bool yes = true, updated = false;
    QString password; // the set's administrator's, asked before the link
    QStringList said;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            said << box->Text();
            (yes || !box->CancelBtn->isVisible() ? box->OkBtn : box->CancelBtn)->click();
        } else if (auto* input = qobject_cast<QInputDialog*>(&d)) {
            input->setTextValue(password);
            input->accept();
        } else if (auto* update = qobject_cast<TfrmDataBaseUpdate*>(&d)) {
            said << QStringLiteral("update %1").arg(update->UpgradeMode);
            // The answer is passed in UpgradeOK, not in the dialog's result: the dialog is
            // rejected in both cases, and the link still goes on when the flag is true.
            update->UpgradeOK = updated;
            d.reject();
        }
    });
    // Setting the index from code does not send activated, which Qt reserves for a choice by the
    // user. It is sent by hand, as the check of the trade hangs on it.
    const auto choose = [&w](const char* code) {
        const int i = w.cbxAccountLink->findData(QString::fromLatin1(code));
        w.cbxAccountLink->setCurrentIndex(i);
        emit w.cbxAccountLink->activated(i);
    };
    const auto rows = [&w] {
        QStringList names;
        for (int r = 0; r < w.MainGrid->rowCount(); ++r)
            if (w.MainGrid->item(r, 2))
                names << w.MainGrid->item(r, 2)->text();
        return names;
    };
    // This server serves the auto-repair edition: the finance trade is taken once connected.
    AppInfo().IndustryCode = trade;
    w.btnNextClick();
    ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
    AppInfo().IndustryCode = QStringLiteral("CW");
    const QStringList sets{QStringLiteral("QXMain"), QStringLiteral("QXShop2")};
    ASSERT_EQ(rows(), sets);

    choose("FZ");
    // The message names the entry by its text, and the box falls back to the blank entry, so a
    // refused trade does not stay selected. The sets listed are the same before and after.
    EXPECT_EQ(said, QStringList{QStringLiteral("你没有安装") + w.cbxAccountLink->itemText(2)
                                + QStringLiteral("产品，不能选择该财务接口！")});
    EXPECT_EQ(w.cbxAccountLink->currentIndex(), 0);
    EXPECT_EQ(rows(), sets) << "the grid keeps its rows";
    // QX is the trade this installation serves, so it is accepted without a message and stays
    // selected for the cases below.
    choose("QX");
    EXPECT_EQ(rows(), sets);

    const QString question = QStringLiteral("你选择的非澄鉴账的账套，必须升级才能使用本澄鉴账，\r请确定你是否想使用财务内部接口来登陆该账套吗？");
    // The cases run on one wizard and share the package's list, so their order matters. QXMain is
    // declined, refused, joined and then refused as joined already; QXShop2 is first left without
    // its update and then updated and joined.
    const struct {
        const char* what;
        int row;
        bool yes;
        int page;
        QStringList said;
        QStringList listed;
        bool updated = false; // what the update dialog ends with
        QString password = {};
    } cases[] = {
        {"cancel opens the set as usual", 0, false, TfrmLogin::PasswordPage, {question}, {}},
        {"a wrong administrator password links nothing", 0, true, TfrmLogin::AccountPage,
         {question, QStringLiteral("管理员密码不对，不能使用财务接口！")}, {}, false, QStringLiteral("guess")},
        {"joined", 0, true, TfrmLogin::PasswordPage, {question}, {QStringLiteral("QXMain")}},
        {"joined already", 0, true, TfrmLogin::AccountPage,
         {question, QStringLiteral("该账套已经使用财务接口升级过，请在财务账套中选择相同名称的账套！")}, {QStringLiteral("QXMain")}},
        {"update refused", 1, true, TfrmLogin::AccountPage, {question, QStringLiteral("update 5")}, {QStringLiteral("QXMain")}, false},
        {"updated", 1, true, TfrmLogin::PasswordPage, {question, QStringLiteral("update 5")},
         {QStringLiteral("QXMain"), QStringLiteral("QXShop2")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        yes = c.yes;
        updated = c.updated;
        password = c.password;
        // A case that opened the set ended on the operator page; one step back returns to the set
        // page, with the trade still chosen. Refused cases are there already.
        if (w.currentPage() == TfrmLogin::PasswordPage)
            w.btnPriorClick();
        w.MainGrid->setCurrentCell(c.row, 1);
        w.btnNextClick();
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(listed, c.listed);
        // The error line on the page is expected just for the update that was not carried out. The
        // other refusals speak through message boxes, which the comparison above covers.
        if (c.said.contains(QStringLiteral("update 5")) && !c.updated)
            EXPECT_EQ(w.lblErrMsg->text(), QStringLiteral("打开账套出错，请同管理员联系。"));
    }
}

// 新用户注册 of the cloud wizard: the dialog checks what it must before any request, asks for the
// code and signs up with the service's cookie; the phone and password go back to the wizard.
TEST_F(ShellFlow, TheSignUpChecksItsFieldsAndHandsThePhoneBackToTheWizard)
{
    FakeMemberService service;
    ASSERT_TRUE(service.listening);
    WriteClientIni(QStringLiteral("MemberServer"), service.address(), QStringLiteral("ClientConfig"));
    const QChar cloud = AppInfo().CloudFlag;
    AppInfo().CloudFlag = QLatin1Char('Y');
    const auto restore = qScopeGuard([cloud] { AppInfo().CloudFlag = cloud; });
    {
        // Built alone to see what it offers for this trade: three kinds of business and a preset
        // adviser number. It is gone again before the sign-up itself starts.
        TfrmLoginVerifyRegister dialog;
        QStringList trades;
        for (int i = 0; i < dialog.cbxSubDivisionName->count(); ++i)
            trades << dialog.cbxSubDivisionName->itemText(i);
        EXPECT_EQ(trades, (QStringList{"汽修厂", "汽修美容", "会员洗车"}));
        EXPECT_EQ(dialog.edtAdminId->text(), QStringLiteral("64"));
    }
    // A trade code without entries gives an empty list rather than those of another trade.
    EXPECT_EQ(cloudmember::TradeEntries(QStringLiteral("ZZ")).size(), 0);

    struct Step {
        const char* what;
        QString company, code, password;
        QStringList shown;
        int requests;
    };
    // In each row one thing is wrong, and the message tells which check caught it. A single
    // Chinese character is refused with the text about the first character, so that check also
    // covers the length.
    const Step refused[] = {
        {"no company", QStringLiteral("  "), QStringLiteral("1234"), QStringLiteral("pw"), {QStringLiteral("请输入公司名称！")}, 0},
        {"no code", QStringLiteral("汽修店"), QString(), QStringLiteral("pw"), {QStringLiteral("请输入验证码！")}, 0},
        {"no password", QStringLiteral("汽修店"), QStringLiteral("1234"), QString(), {QStringLiteral("请输入密码！")}, 0},
        {"one character", QStringLiteral("店"), QStringLiteral("1234"), QStringLiteral("pw"), {QStringLiteral("公司名称只能以中文或字母开头！")}, 0},
        {"digit first", QStringLiteral("1号店"), QStringLiteral("1234"), QStringLiteral("pw"), {QStringLiteral("公司名称只能以中文或字母开头！")}, 0},
    };
    QStringList said;
    // What to do in the sign-up dialog is kept in a variable, so that one hook serves both
    // openings: the long script now and the cancelling one at the end.
    std::function<void(TfrmLoginVerifyRegister&)> script;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            said << box->Text();
            box->OkBtn->click();
        } else if (auto* signUp = qobject_cast<TfrmLoginVerifyRegister*>(&d)) {
            script(*signUp);
        } else if (auto* wizard = qobject_cast<TfrmLogin*>(&d)) {
            ASSERT_TRUE(wizard->lblSignUp->isVisibleTo(wizard));
            EXPECT_FALSE(wizard->btnDelete->isVisibleTo(wizard)) << "no deletion in cloud mode";
            // The link opens the dialog and returns when it is closed. The whole script has run by
            // the next line, and the wizard's fields already hold what came back.
            emit wizard->lblSignUp->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(wizard->edtTelePhone->text(), QStringLiteral("13900000009"));
            EXPECT_EQ(wizard->edtTelePassword->text(), QStringLiteral("secret"));
            wizard->btnCancel->click();
        }
    });
    script = [&](TfrmLoginVerifyRegister& d) {
        d.edtPhone->setText(QStringLiteral("13900000009"));
        // Every row is tried in the same open dialog. No request may arrive in between, so the
        // checks must come before the code is used up at the service.
        for (const Step& s : refused) {
            SCOPED_TRACE(s.what);
            said.clear();
            d.edtCompany->setText(s.company);
            d.edtCode->setText(s.code);
            d.edtPassword->setText(s.password);
            d.bbYes->click();
            EXPECT_EQ(said, s.shown);
            EXPECT_EQ(service.requests.size(), 0);
        }
        said.clear();
        // Three answers for three requests: the code is sent, the first sign-up is refused, the
        // second accepted. The dialog's two clicks on 确定 use the last two.
        service.replies = {R"({"result":"ok"})", R"({"result":"error","message":"验证码错误"})", R"({"result":"ok"})"};
        d.sbGetCode->click();
        d.edtCompany->setText(QStringLiteral("汽修店"));
        d.edtCode->setText(QStringLiteral("1234"));
        d.edtPassword->setText(QStringLiteral("secret"));
        d.edtPassword1->setText(QStringLiteral("secret"));
        // The second kind of business, 汽修美容. The request must carry its code h027, so the index in
        // the box is translated and not sent itself.
        d.cbxSubDivisionName->setCurrentIndex(1);
        d.bbYes->click();
        // The service said no, so the dialog is still open, its button can be pressed again and
        // the status line is cleared. The second click sends the same texts without typing them
        // anew.
        EXPECT_EQ(d.result(), QDialog::Rejected) << "a refusal keeps the dialog open";
        EXPECT_TRUE(d.bbYes->isEnabled());
        EXPECT_TRUE(d.StatusBar1->currentMessage().isEmpty());
        d.bbYes->click();
        EXPECT_EQ(said, (QStringList{QStringLiteral("正在获取验证码成功，请查看手机！"), QStringLiteral("验证码错误"),
                                     QStringLiteral("注册成功。请使用该手机号登陆！")}));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    ShowLoginWizard();
    ASSERT_EQ(service.requests.size(), 3);
    EXPECT_EQ(service.requests[0].method, "GET");
    EXPECT_EQ(service.requests[0].path, "/mfc_login/sendMsgForRegister.htm?phone=13900000009");
    // The third request is the accepted sign-up; the second was the refused one and the first
    // asked for the code.
    const auto& signUp = service.requests[2];
    EXPECT_EQ(signUp.path, "/mfc_login/doRegisterAjax.htm");
    EXPECT_TRUE(signUp.head.contains("JSESSIONID=abc")) << "the code's cookie comes back";
    EXPECT_TRUE(signUp.head.toLower().contains("content-type: application/x-www-form-urlencoded; charset=utf-8"));
    const auto form = formOf(signUp.body);
    QStringList order;
    // The names are taken from the raw body, because the map of formOf has lost their order.
    for (const QByteArray& pair : signUp.body.split('&'))
        order << QString::fromLatin1(pair.left(pair.indexOf('=')));
    EXPECT_EQ(order, (QStringList{"phone", "code", "password", "password1", "adminId", "company", "softVersion", "source",
                                  "erpVersion", "tableName", "subdivision", "interfaceId"}));
    EXPECT_EQ(form.value(QStringLiteral("company")), QStringLiteral("汽修店"));
    EXPECT_EQ(form.value(QStringLiteral("subdivision")), QStringLiteral("h027"));
    EXPECT_EQ(form.value(QStringLiteral("tableName")), QStringLiteral("TovraDataBaseQX"));
    EXPECT_EQ(form.value(QStringLiteral("source")), QStringLiteral("2"));
    EXPECT_EQ(form.value(QStringLiteral("interfaceId")), QStringLiteral("0"));

    // Cancelled: the texts typed still go back.
    service.requests.clear();
    // Replaces the script for a second opening outside the wizard. Cancelling returns true all the
    // same: the phone and the password typed are handed over, and the service is not asked.
    script = [](TfrmLoginVerifyRegister& d) {
        d.edtPhone->setText(QStringLiteral("13900000010"));
        d.edtPassword->setText(QStringLiteral("later"));
        d.bbCancel->click();
    };
    QString phone, password;
    EXPECT_TRUE(ShowCloudSignUp(phone, password));
    EXPECT_EQ(phone, QStringLiteral("13900000010"));
    EXPECT_EQ(password, QStringLiteral("later"));
    EXPECT_TRUE(service.requests.isEmpty());
}

// Each round is one working day in short: set the date of the last backup, log in, close the
// window and look at the question and the backup folder.
TEST_F(ShellFlow, ClosingBacksUpOnceADayUnlessTheUserDeclinesAgain)
{
    createSet(QStringLiteral("QXShop1"), QStringLiteral("汽修一店"));
    const QString backups = dataDir + QStringLiteral("/Backup");
    // The two options are written straight into the set before the login, so that the program
    // meets them as stored values. OR REPLACE covers both a set that has the row and one that has
    // not.
    const auto closeWith = [&](const QString& last, const QString& answer) {
        execOnSet(QStringLiteral("QXShop1"), QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue) VALUES(?, ?)"),
                  {QStringLiteral("AutoBackupDay"), QStringLiteral("0")});
        execOnSet(QStringLiteral("QXShop1"), QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue) VALUES(?, ?)"),
                  {QStringLiteral("LastBakupDate"), last});
        startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
        ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
        // Texts of the login are dropped, so that what the test compares afterwards was shown
        // while closing.
        shown.clear();
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                shown << box->Text();
                (answer == QLatin1String("myok") ? box->OkBtn : box->CancelBtn)->click();
            }
        });
        // Closing asks its question inside this call, while the hook above is in place. The window
        // is then released and the counter zeroed, so the next round can expect one login again.
        window->close();
        window.reset();
        logins = 0;
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A backup of today brings the question, and declining it leaves the folder without files. If
    // the folder does not exist the listing is empty too.
    closeWith(today, QStringLiteral("mycancel"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("今天已经做了备份，确定再次备份吗？")});
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files).isEmpty());

    // With yesterday's date there is no question, although the answer is prepared, and exactly one
    // file is made.
    closeWith(QDate::currentDate().addDays(-1).toString(Qt::ISODate), QStringLiteral("myok"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 1);
}

TEST_F(ShellFlow, DesignFolderItemsAndTheSkinComeFromTheWorkstationFolder)
{
    // Writes a file below the workstation folder and makes its directories first, as opening a
    // file for writing does not create them.
    const auto write = [&](const QString& rel, const QByteArray& text) {
        const QString path = home.path() + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Where an item goes depends on its DLL line: empty or absent puts it into the design menu,
    // under its sub-folder, and a name puts it into the library menu. The library named here does
    // not exist; the item is listed all the same.
    write(QStringLiteral("Design/Sales/Top.ini"), "[模块]\nDLL名称=\n");
    write(QStringLiteral("Design/Sales/Low.ini"), "[模块]\n");
    write(QStringLiteral("Design/Tool.ini"), "[模块]\nDLL名称=missing.so\n");
    write(QStringLiteral("Skin/blue.qss"), "QMainWindow { background: #0000ff; }");
    // A real file next to the skin folder. Its name with ../ would resolve, so an empty style
    // sheet later means that the path was refused and not that the file was absent.
    write(QStringLiteral("SkinOutside.qss"), "QMainWindow { background: #ff0000; }");

    // The skin is read while the window is built, so each change of the setting is followed by a
    // new window.
    const auto startWithSkin = [&](const QString& skin) {
        WriteClientIni(QStringLiteral("SkinFile"), skin, QStringLiteral("ClientConfig"));
        window = std::make_unique<TfrmMainWindow_QX>();
        window->FormCreate();
    };
    startWithSkin(QStringLiteral("blue.qss"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#0000ff")));

    QMenu* reports = window->FindSubMenu(QStringLiteral("menu_bz_UserDesign"));
    ASSERT_TRUE(reports);
    QMenu* sales = nullptr;
    for (QAction* a : reports->actions())
        if (a->menu() && a->text() == QLatin1String("Sales"))
            sales = a->menu();
    ASSERT_TRUE(sales) << "one sub-menu for the sub-folder";
    QStringList names;
    for (QAction* a : sales->actions())
        names << a->text();
    // Sorted before comparing, so the check does not depend on the order in which the folder is
    // read.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Low", "Top"}));
    QMenu* libraries = window->FindSubMenu(QStringLiteral("menu_bz_TwoDesign"));
    ASSERT_TRUE(libraries);
    ASSERT_EQ(libraries->actions().size(), 1);
    EXPECT_EQ(libraries->actions()[0]->text(), QStringLiteral("Tool"));

    // The blue skin was in force until now. The empty sheet shows that a refused name also takes
    // the old skin away; the sheet belongs to the application and outlives the window.
    startWithSkin(QStringLiteral("../SkinOutside.qss"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty()) << "a skin name cannot leave the skin folder";
    startWithSkin(QStringLiteral("（Windows默认界面）"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    WriteClientIni(QStringLiteral("SkinFile"), QString(), QStringLiteral("ClientConfig"));
}

TEST_F(ShellFlow, ARegisteredCommandEnablesItsItemAndRunsUnderTheItemsRight)
{
    QStringList ran;
    // Registered before the window exists, because the item is enabled when the menu is set up.
    // The command notes the name of the item it was called for.
    TfrmMainWindow::RegisterMenuCommand(QStringLiteral("menu_bz_470"),
                                        [&ran](TfrmMainWindow&, const QString& item) { ran << item; });
    // No set was created in this test, so the creation dialog comes first and row 0 is the set it
    // made. The administrator holds the rights the item asks for.
    startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    QAction* item = window->FindItem(QStringLiteral("menu_bz_470"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    window->RunItemCommand(QStringLiteral("menu_bz_470"));
    EXPECT_EQ(ran, QStringList{QStringLiteral("menu_bz_470")});
    // The registry belongs to the class and the lambda refers to a local list, so the command is
    // withdrawn before the test ends.
    TfrmMainWindow::RegisterMenuCommand(QStringLiteral("menu_bz_470"), {});
    window->close();
}

TEST_F(ShellFlow, OptionFortyTwoOpensTheDraftAuditAlarmAfterTheLogin)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    QStringList ran;
    TfrmMainWindow::RegisterMenuCommand(QStringLiteral("menu_bz_706"),
                                        [&ran](TfrmMainWindow&, const QString& item) { ran << item; });
    // Off first and then on, with the same set and server, so that the option is the one
    // difference between the two logins.
    for (const bool on : {false, true}) {
        ran.clear();
        // The option is changed in the database between two runs of the program; the login that
        // follows has to read it anew.
        execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAAFQ SET STATS = ? WHERE \"Order\" = 42"), {on ? 1 : 0});
        startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
        // The counter is not reset in this test, so the second round expects the sum of both
        // logins.
        ASSERT_EQ(logins, on ? 2 : 1) << shown.join('|').toStdString();
        EXPECT_EQ(ran, on ? QStringList{QStringLiteral("menu_bz_706")} : QStringList()) << on;
        window->close();
        window.reset();
    }
    TfrmMainWindow::RegisterMenuCommand(QStringLiteral("menu_bz_706"), {});
}

TEST_F(ShellFlow, TheLoginsOfflineButtonSaysWhyOfflineWorkCannotStart)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    for (const bool loggedInBefore : {false, true}) {
        shown.clear();
        // The setting names the offline copy of the last login. Empty means there was none on this
        // workstation; a name without data leads to the other message, that the copy must be
        // filled first.
        WriteClientIni(QStringLiteral("LoginOfflineDB"), loggedInBefore ? QStringLiteral("QXMain_Offline") : QString(),
                       QStringLiteral("ClientConfig"));
        startUp({[](TfrmLogin& w) {
            w.sbLoginOffline->click();
            w.btnCancel->click();
        }});
        // Without a local offline server there is no copy to log in to.
        EXPECT_EQ(shown.value(0), loggedInBefore ? QStringLiteral("第一次使用请先初始化离线数据！")
                                                 : QStringLiteral("请先正常登录一次服务器再使用离线模式！"))
            << shown.join('|').toStdString();
        window.reset();
    }
    WriteClientIni(QStringLiteral("LoginOfflineDB"), QString(), QStringLiteral("ClientConfig"));
}

TEST_F(ShellFlow, RefusedLoginsLeaveTheWizardUsable)
{
    // Each case first fails in the way described and then logs in as the administrator in the same
    // run of the wizard, so a refusal must neither close the wizard nor spoil its fields.
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    struct Case {
        const char* what;
        Who first;
        QString message;
    };
    const Case cases[] = {
        {"wrong password", {QStringLiteral("00000"), QStringLiteral("secret")}, QStringLiteral("密码输入错误,请重新输入！")},
        {"password differing in case", {QStringLiteral("00001"), QStringLiteral("PW")}, QStringLiteral("密码输入错误,请重新输入！")},
        {"unknown code", {QStringLiteral("99999"), QString()}, QStringLiteral("没用此编号,请重新输入！")},
    };
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("pw"), {});
    for (const Case& c : cases) {
        shown.clear();
        logins = 0;
        startUp({[&](TfrmLogin& w) {
            // The helper types the wrong details and presses next. The wizard is still open
            // afterwards, without an accepted result and on the operator page, where the script
            // goes on with the right ones.
            loginBy(0, c.first)(w);
            EXPECT_EQ(w.result(), QDialog::Rejected);
            EXPECT_EQ(w.currentPage(), TfrmLogin::PasswordPage) << c.what;
            // Just the two fields are replaced. The connection and the opened set of the first
            // attempt are used again.
            w.edtPersonID->setText(QStringLiteral("00000"));
            w.edtPassword->clear();
            w.btnNextClick();
        }});
        EXPECT_EQ(shown.value(0), c.message) << c.what;
        EXPECT_EQ(logins, 1) << c.what;
        window.reset();
    }
}

TEST_F(ShellFlow, OperatorSwitchSignatureAndScreenLockCheckPasswordsOnTheServer)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00007"), QStringLiteral("小王"), QStringLiteral("pw"), {});
    startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    // Set after the login, which typed a code, so that the password dialogs below open with the
    // list of names.
    WriteClientIni(QStringLiteral("LoginUserMode"), QStringLiteral("True"), QStringLiteral("ClientConfig"));

    // Answers the password dialog with `password` for 小王 (by name), or cancels; boxes are OK'd.
    QStringList boxes;
    QStringList passwords;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            boxes << box->Text();
            box->OkBtn->click();
        } else if (auto* dlg = qobject_cast<TfrmEditCheckLoginUser*>(&d)) {
            EXPECT_TRUE(dlg->nameMode());
            dlg->cbxUser->setCurrentIndex(dlg->cbxUser->findText(QStringLiteral("小王")));
            // The passwords are tried in order in one open dialog, until one is accepted. That way
            // a refusal and the correction after it happen in the same dialog.
            for (const QString& p : passwords) {
                if (p == QLatin1String("<cancel>")) {
                    dlg->bbCancel->click();
                    return;
                }
                dlg->edtPassword->setText(p);
                dlg->bbYesClick();
                if (dlg->result() == QDialog::Accepted)
                    return;
            }
        }
    });

    passwords = {QStringLiteral("PW"), QStringLiteral("pw")};
    // The command of this item switches the operator. PW is refused and pw accepted, so one
    // message box is expected and the session ends up with 小王.
    window->RunItemCommand(QStringLiteral("menu_bz_30"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("密码输入错误,请重输一次!")}) << "a password differing in case is refused";
    EXPECT_EQ(GetUserID(), QStringLiteral("00007"));
    EXPECT_TRUE(window->lblOperator->text().endsWith(QStringLiteral("小王")));
    // The password the server accepted is the one the offline copy will ask for.
    EXPECT_TRUE(CheckOfflinePassword(QStringLiteral("QXMainOffline"), QStringLiteral("00007"), QStringLiteral("pw")));
    // The copy's password check has to tell upper from lower case as well, just as the server did.
    EXPECT_FALSE(CheckOfflinePassword(QStringLiteral("QXMainOffline"), QStringLiteral("00007"), QStringLiteral("PW")));
    // The server's session is 小王's now: the administrator's calls are refused.
    EXPECT_THROW(CallServer(1216, {QStringLiteral("QX"), QStringLiteral("[#Delete#]"), QStringLiteral("x"),
                                   QStringLiteral("Backup"), QString(), 0}),
                 ServerCallError);

    // A signature names the signer and leaves the session's operator as it was.
    boxes.clear();
    passwords = {QStringLiteral("pw")};
    // Starts with another operator's code, so that 00007 afterwards must come from the dialog and
    // cannot be the value passed in.
    QString signer = QStringLiteral("00000");
    EXPECT_TRUE(AskOperatorSignature(signer));
    EXPECT_EQ(signer, QStringLiteral("00007"));
    EXPECT_EQ(GetUserID(), QStringLiteral("00007"));

    // The screen lock offers the current operator alone.
    ScopedModalHook lock([&](QDialog& d) {
        if (auto* dlg = qobject_cast<TfrmEditCheckLoginUser*>(&d)) {
            EXPECT_EQ(dlg->cbxUser->count(), 1);
            EXPECT_EQ(dlg->cbxUser->itemText(0), QStringLiteral("小王"));
            dlg->edtPassword->setText(QStringLiteral("pw"));
            dlg->bbYesClick();
        }
    });
    EXPECT_TRUE(ConfirmUserPassword());
}

// A switch given up, after a wrong password or straight away, leaves the administrator logged in
// on the workstation and on the server.
TEST_F(ShellFlow, ARefusedOrCancelledOperatorSwitchKeepsTheOperator)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00007"), QStringLiteral("小王"), QStringLiteral("pw"), {});
    startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    // The status text and a copy of the whole login context are taken before the attempts, as the
    // expected state after each of them.
    const QString status = window->lblOperator->text();
    const TLoginContext before = LoginContext();
    // An empty password stands for cancelling straight away, the other for a wrong try followed by
    // cancelling. Both end in the same cancel.
    for (const QString& password : {QStringLiteral("wrong"), QString()}) {
        SCOPED_TRACE(password.toStdString());
        QStringList boxes;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                boxes << box->Text();
                box->OkBtn->click();
            } else if (auto* dlg = qobject_cast<TfrmEditCheckLoginUser*>(&d)) {
                if (!password.isEmpty()) {
                    if (!dlg->nameMode())
                        dlg->sbModeChangeClick();
                    dlg->cbxUser->setCurrentIndex(dlg->cbxUser->findText(QStringLiteral("小王")));
                    dlg->edtPassword->setText(password);
                    dlg->bbYesClick();
                }
                dlg->bbCancel->click();
            }
        });
        window->RunItemCommand(QStringLiteral("menu_bz_30"));
        // The wrong password is told once; the direct cancel brings no box at all.
        EXPECT_EQ(boxes, password.isEmpty() ? QStringList() : QStringList{QStringLiteral("密码输入错误,请重输一次!")});
        EXPECT_EQ(GetUserID(), before.UserID);
        EXPECT_EQ(GetUserName(), before.UserName);
        // The rights are compared too, because a half-finished switch could keep the name and
        // still leave the menus with another operator's rights.
        EXPECT_EQ(LoginContext().RightsText, before.RightsText);
        EXPECT_EQ(window->lblOperator->text(), status);
        // The server still serves the administrator's calls.
        EXPECT_GE(SrvPrepareSQL(QStringLiteral("SELECT PersonID FROM AAAAACV")), 0);
    }
}

TEST_F(ShellFlow, AServerThatGoesDownIsOfferedForReconnection)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    // The server also listens on a real socket here, because an in-process session cannot be cut.
    // The port is chosen by the system and kept, as the server has to come back on the same one.
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    const quint16 port = server->serverPort();
    startUp({[&](TfrmLogin& w) {
                // Nothing listens there: the connection message, and the wizard stays on its page.
                w.cbxServerName->setEditText(QStringLiteral("127.0.0.1:1"));
                w.btnNextClick();
                EXPECT_EQ(w.currentPage(), TfrmLogin::ServerPage);
                EXPECT_EQ(w.lblErrMsg->text(), QStringLiteral("连接失败，请输入正确的服务器名！"));
                // The second address leads to the listening server from the same page, so the
                // failed attempt before it did not block the wizard.
                w.cbxServerName->setEditText(QStringLiteral("127.0.0.1:%1").arg(port));
                w.btnNextClick();
                ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage);
                w.MainGrid->setCurrentCell(0, 1);
                w.btnNextClick();
                ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage);
                // The server goes away between opening the set and logging in. The next button
                // then works on a connection that was alive a moment ago, which is the case that
                // gets the offer to reconnect.
                server->stop();
                if (w.nameMode())
                    w.sbModeChangeClick();
                w.edtPersonID->setText(QStringLiteral("00000"));
                w.btnNextClick();
            }},
            [&](TfrmMessageForm& box) {
                if (box.Text().startsWith(QStringLiteral("客户端和服务连接中断")))
                    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, port));
                // The server was started again before the box is confirmed, so the reconnection
                // that follows finds it. In the other order it would fail and ask once more.
                box.OkBtn->click();
            });
    EXPECT_EQ(shown.value(0), QStringLiteral("服务器连接失败，请确认输入正确的服务器名！"));
    // One offer is enough: after it the interrupted login goes through without being typed again.
    EXPECT_TRUE(shown.filter(QStringLiteral("客户端和服务连接中断")).size() == 1) << shown.join('|').toStdString();
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(DataModule1->ComConnect.IsEmbedded());
}

// "LOCALHOST" and "127.0.0.1" start the server program when nothing listens there; a program
// that cannot be started is reported, and other hosts start nothing.
TEST_F(ShellFlow, TheLocalHostWithNoServerStartsTheServerProgram)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The script writes its arguments into this file, which tells both whether it ran and how it
    // was called.
    const QString marker = bin.filePath(QStringLiteral("started"));
    const QString runnable = bin.filePath(QStringLiteral("server-program"));
    const QString broken = bin.filePath(QStringLiteral("not-runnable"));
    // The two files have the same content and differ just in the permission to execute, set below;
    // so the failure to start comes from the permission and nothing else.
    for (const QString& path : {runnable, broken}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8());
    }
    QFile::setPermissions(runnable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(broken, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString saved = TfrmLogin::LocalServerProgram();
    // The path is a process-wide setting reached by reference. The guard puts it back however the
    // test ends.
    auto restore = qScopeGuard([&] { TfrmLogin::LocalServerProgram() = saved; });
    // A port nobody listens on, used for the connection and expected again in the program's
    // arguments.
    const quint16 port = freeLoopbackPort();
    const QString failure = QStringLiteral("服务器连接失败，请确认输入正确的服务器名！");
    const struct {
        QString program, text;
        QString started; // the program's arguments, empty when it must not run
        QStringList messages;
    } cases[] = {
        {runnable, QStringLiteral("LOCALHOST"), QStringLiteral("--data %1/data --port %2").arg(home.path()).arg(port), {failure}},
        {runnable, QStringLiteral(" 127.0.0.1 "), QStringLiteral("--data %1/data --port %2").arg(home.path()).arg(port), {failure}},
        {broken, QStringLiteral("localhost"), QString(), {QStringLiteral("启动服务端出错，请手动启动服务端。"), failure}},
        {runnable, QStringLiteral("127.0.0.2"), QString(), {failure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The marker of the case before would look like a start in this one.
        QFile::remove(marker);
        TfrmLogin::LocalServerProgram() = c.program;
        shown.clear();
        ClearLoginOperator();
        window.reset();
        // A new data module for each case, so the connection begins closed; its port is set before
        // the wizard uses it.
        dataModule = std::make_unique<TDataModule1>();
        dataModule->ComConnect.Port = port;
        startUp({[&](TfrmLogin& w) {
            w.cbxServerName->setEditText(c.text);
            w.btnNextClick();
            EXPECT_EQ(w.currentPage(), TfrmLogin::ServerPage);
            w.btnCancel->click();
        }});
        // The failure is expected even where the program starts, as the script ends without
        // listening and the connection cannot come about.
        EXPECT_EQ(shown, c.messages);
        if (c.started.isEmpty()) {
            EXPECT_FALSE(QFile::exists(marker));
            continue;
        }
        // The program runs on its own beside the test, so its file may appear later than the
        // wizard's answer; the wait allows ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
        QFile f(marker);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.open(QIODevice::ReadOnly) && f.size() > 0; }, 10000));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), c.started);
    }
}

// A server that offers an upgrade hands the login over to the upgrader: no message, the wizard
// stays on its first page with the connection open.
TEST_F(ShellFlow, AnUpgradeOfferGoesToTheUpgraderWithItsSettings)
{
    // A fake server with a handler in place of the real one, since the offer of an upgrade has to
    // be made up. The state is shared, because both the factory and the endpoints it makes hold on
    // to it.
    auto fake = std::make_shared<FakeServerState>();
    // The opening calls are answered as successful, so the wizard gets as far as the question
    // about an upgrade; just that call, 1224, is changed to carry the offer.
    fake->handler = [](const wire::Request& r) {
        wire::Reply reply = openingCallsSucceed(r);
        if (r.kind == wire::Request::Kind::Call && r.disp == 1224) {
            reply.args[3] = 1;
            reply.args[4] = 1;
        }
        return reply;
    };
    // Takes the place of the fixture's factory for this test. TearDown clears whichever is set.
    SetEmbeddedServerFactory([fake] { return std::make_unique<FakeEndpoint>(fake); });
    QList<TfrmLogin::TUpgradeRequest> handed;
    // Receives the request instead of an upgrader. It writes to a local list and is therefore
    // removed by the guard.
    TfrmLogin::AutoUpgrader() = [&](const TfrmLogin::TUpgradeRequest& r) { handed << r; };
    auto restore = qScopeGuard([] { TfrmLogin::AutoUpgrader() = {}; });
    // The three facts are noted inside the script, while the wizard is open, and checked after it
    // has gone.
    bool stayed = false, quiet = false, open = false;
    startUp({[&](TfrmLogin& w) {
        w.cbxServerName->setEditText(QStringLiteral("本地计算机"));
        w.btnNextClick();
        stayed = w.currentPage() == TfrmLogin::ServerPage;
        quiet = w.lblErrMsg->isHidden();
        open = DataModule1->ComConnect.Connected();
        w.btnCancel->click();
    }});
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(quiet);
    EXPECT_TRUE(open);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].InfoUrl, QStringLiteral("http://Localhost/AutoUpdateTovra/UpdateQX.inf"));
    // The restart line has the first parameter, the mode letter and the cloud flag, each with a
    // dash, which is the layout ParseCommandLine reads. The program comes back in the same mode.
    EXPECT_EQ(handed[0].RestartParams,
              QStringLiteral("-%1 -%2 -%3").arg(GetFirstParamValue()).arg(AppInfo().DeployMode).arg(AppInfo().CloudFlag));
    // The version is told by the day the running program file was last changed, so the expected
    // value is read from that file as well.
    EXPECT_EQ(handed[0].VersionDate, QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().toString(Qt::ISODate));
}

TEST_F(ShellFlow, ADatabaseOfAnotherEditionSendsTheOperatorBackToTheWizard)
{
    createSet(QStringLiteral("BZSet"), QStringLiteral("商贸账套"));
    createSet(QStringLiteral("QXSet"), QStringLiteral("汽修账套"));
    // The edition of a set is the start of its table version: with BZ at the front this one no
    // longer fits the program, while QXSet keeps the version it was created with.
    execOnSet(QStringLiteral("BZSet"), QStringLiteral("UPDATE AAAAAFH SET SubValue = 'BZ9.55' WHERE SubName = 'TabVersion'"));
    // Two scripts for two runs of the wizard. The first opens row 0, the set of the other edition;
    // the sequence refuses it and starts again, and the second takes row 1.
    startUp({loginBy(0, {QStringLiteral("00000"), QString()}), loginBy(1, {QStringLiteral("00000"), QString()})});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.value(0), QStringLiteral("您连接的不是") + GetAppTitle() + QStringLiteral("的数据库！"));
    // The first password was right, but the login counts only after the edition has been checked,
    // so there is one and not two.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXSet"));
    EXPECT_EQ(GetAccountDBCaption(), QStringLiteral("汽修账套"));
}

// Giving up in the wizard has to end the program quietly: one failure signal, no message, and the
// window marked to close without its usual questions, since there is no login to end.
TEST_F(ShellFlow, ACancelledLoginClosesWithoutQuestionsOrExitLine)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    startUp({[](TfrmLogin& w) { w.btnCancel->click(); }});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(window->SkipCloseQuery);
    EXPECT_TRUE(shown.isEmpty());
}

// Alt and a letter in a window of the frame runs the window's command of that key (保存 Alt+S),
// though the menu bar names 统计分析(&S) by the same letter; without that command the letter is
// the menu bar's again.
TEST_F(ShellFlow, TheActiveWindowsAltShortcutComesBeforeTheMenuBarsLetter)
{
    startUp({[](TfrmLogin& w) { loginBy(0, {QStringLiteral("00000"), QString()})(w); }});
    ASSERT_EQ(logins, 1);
    window->show();
    // The window is put together by hand with the least it needs: a field for the focus and a
    // command with the key. It belongs to the frame's sub-window from addSubWindow on and goes
    // with it at the end.
    auto* form = new QWidget;
    auto* edit = new QLineEdit(form);
    auto* save = new QAction(QStringLiteral("保存"), form);
    save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    // The key works while the focus is somewhere inside this window, so it does not reach out to
    // other windows of the frame. The action has to be added to the window for that.
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(save);
    int saved = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    QMdiSubWindow* sub = window->MdiArea()->addSubWindow(form);
    sub->show();
    window->MdiArea()->setActiveSubWindow(sub);
    // Shortcuts need an active window, and a test cannot rely on the desktop to make one; the same
    // goes for the focus set below.
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(saved, 1);
    // The key was taken as a command and not typed into the field as well.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stays shut";
    // With the command disabled the same key must not count. The menu bar may open its menu
    // instead, and one left open would take the following keys, so it is closed.
    save->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(saved, 1);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    delete sub;
}

// When the keyboard comes back to the program (a question or a condition dialog closed), the
// window that was in front is in front again, unless a window was opened meanwhile: that one is.
TEST_F(ShellFlow, AWindowOpenedWhileTheKeyboardWasAwayComesToTheFront)
{
    startUp({[](TfrmLogin& w) { loginBy(0, {QStringLiteral("00000"), QString()})(w); }});
    ASSERT_EQ(logins, 1);
    window->show();
    QMdiArea* area = window->MdiArea();
    // Opens an empty window in the area. It becomes one that was opened meanwhile or not according
    // to whether away was called before it.
    auto open = [area] {
        QMdiSubWindow* sub = area->addSubWindow(new QWidget);
        sub->show();
        return sub;
    };
    // The keyboard leaving and returning is played by sending the area the two window events
    // directly, without another program or dialog.
    auto away = [area] {
        QEvent e(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(area, &e);
    };
    auto back = [area] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(area, &e);
    };
    QMdiSubWindow* first = open();
    QMdiSubWindow* second = open();
    // The first window is in front when the keyboard leaves. The change to the second in between
    // must be undone on the way back, as no window was opened.
    area->setActiveSubWindow(first);
    away();
    area->setActiveSubWindow(second); // the area's own choice while away
    back();
    EXPECT_EQ(area->activeSubWindow(), first);

    away();
    // Opened while away, and then the front is given to another one. On return the new window wins
    // over both the one that was in front before and the one chosen since.
    QMdiSubWindow* opened = open();
    area->setActiveSubWindow(first);
    back();
    EXPECT_EQ(area->activeSubWindow(), opened);

    away();
    back();
    EXPECT_EQ(area->activeSubWindow(), opened) << "the window opened before the keyboard left is not new any more";
    delete opened;
    delete second;
    delete first;
}

// Alt+X in a window of the frame leaves it by its 退出, as in the bills, where the window's own
// commands do not take the key (the lists name 退出 by Ctrl+X or by no key, a dialog-like window
// has its button 退出(&X)); an enabled command of the window that holds Alt+X (剪切) keeps it; the
// menu bar's 汽修管理(X) never opens over it, wherever in the window the focus is.
TEST_F(ShellFlow, AltXLeavesAListByItsExitUnlessOneOfItsCommandsTakesTheKey)
{
    startUp({[](TfrmLogin& w) { loginBy(0, {QStringLiteral("00000"), QString()})(w); }});
    ASSERT_EQ(logins, 1);
    window->show();
    struct Case {
        const char* what;
        const char* exitKey;  // 退出's own key; nullptr: 退出 is a button 退出(&X)
        bool cutHoldsAltX;    // an enabled 剪切 of Alt+X
        bool focusOnWindow;   // the focus on the window itself, not on a field
        bool leaves;
    } cases[] = {
        {"a list whose 退出 has no key", "", false, false, true},
        {"a list whose 退出 is Ctrl+X", "Ctrl+X", false, false, true},
        {"a list whose 剪切 holds Alt+X", "", true, false, false},
        {"a window whose 退出 is the button 退出(&X)", nullptr, false, false, true},
        {"the button 退出(&X), the focus on the window", nullptr, false, true, true},
        {"a list with the focus on the window", "", false, true, true},
    };
    for (const Case& c : cases) {
        // Each case builds its window from scratch: a field, a toolbar with 剪切 and, depending on
        // the row, 退出 as a toolbar command or as a button.
        auto* form = new QWidget;
        // A plain widget does not take the focus by itself; the cases that put the focus on the
        // window need this.
        form->setFocusPolicy(Qt::StrongFocus);
        auto* edit = new QLineEdit(form);
        auto* bar = new QToolBar(form);
        // The command holds Alt+X in each row but is enabled in just one. In the others it has to
        // be passed over, though its key would match.
        QAction* cut = bar->addAction(QStringLiteral("剪切"));
        cut->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
        cut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        cut->setEnabled(c.cutHoldsAltX);
        // Null asks for a button, whose key comes from the letter in its text. An empty text still
        // makes a toolbar command, one without any key.
        if (c.exitKey) {
            QAction* exit = bar->addAction(QStringLiteral("退出"));
            exit->setShortcut(QKeySequence(QString::fromLatin1(c.exitKey)));
            QObject::connect(exit, &QAction::triggered, form, &QWidget::close);
        } else {
            auto* exit = new QPushButton(QStringLiteral("退出(&X)"), form);
            // Moved down so that the button does not lie over the field and the toolbar.
            exit->move(0, 60);
            QObject::connect(exit, &QPushButton::clicked, form, &QWidget::close);
        }
        int cuts = 0;
        QObject::connect(cut, &QAction::triggered, [&cuts] { ++cuts; });
        // The form deletes itself on closing, and the guarded pointer then turns null. This is how
        // the test notices that the window was left.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> alive(form);
        QMdiSubWindow* sub = window->MdiArea()->addSubWindow(form);
        sub->show();
        window->MdiArea()->setActiveSubWindow(sub);
        QApplication::setActiveWindow(window.get());
        QWidget* focus = c.focusOnWindow ? static_cast<QWidget*>(form) : edit;
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
        // Deletion may come later than the close, so a window that is still there but no longer
        // visible counts as left too.
        EXPECT_EQ(alive.isNull() || !alive->isVisible(), c.leaves) << c.what;
        EXPECT_EQ(cuts, c.cutHoldsAltX ? 1 : 0) << c.what;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what << ": the menu stays shut";
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete sub;
    }
}

// A window closed, by its tab's close button or by its own 退出 (a close, an accept, a reject),
// goes with its tab, and the window that was in front before it comes back, filling the area;
// not the first tab, nor an empty page where the closed one was.
TEST_F(ShellFlow, AClosedWindowTakesItsTabAndGivesTheFrontBackToTheOneBeforeIt)
{
    startUp({[](TfrmLogin& w) { loginBy(0, {QStringLiteral("00000"), QString()})(w); }});
    ASSERT_EQ(logins, 1);
    window->show();
    window->Timer1->stop(); // the start-up sequence ran already
    QMdiArea* area = window->MdiArea();
    // The test looks at tabs by index, which makes sense only when the area shows its windows as
    // tabs.
    ASSERT_EQ(area->viewMode(), QMdiArea::TabbedView);
    QTabBar* tabs = area->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    enum How { TabButton, Close, Accept, Reject };
    const struct {
        const char* what;
        How how;
    } cases[] = {
        {"the tab's close button", TabButton},
        {"退出 closing the window", Close},
        {"a window accepted", Accept},
        {"a window rejected", Reject},
    };
    // Three fresh windows for each way of closing, so the tab indexes are 0 to 2 in every round.
    for (const auto& c : cases) {
        QList<QMdiSubWindow*> frames;
        for (const char* title : {"第一", "第二", "第三"}) {
            auto* form = new QDialog;
            form->setWindowTitle(QString::fromUtf8(title));
            new QLineEdit(form);
            frames << AddFormToMdiArea(form, area);
            frames.last()->show();
        }
        QApplication::setActiveWindow(window.get());
        // The second window is activated and then the third. The one in front before the closed
        // one is thus the second, which differs from the first tab that a careless choice would
        // take.
        area->setActiveSubWindow(frames[1]);
        area->setActiveSubWindow(frames[2]);
        // The focus goes inside the window to be closed, as in use; it has to find a new place
        // when that window disappears.
        frames[2]->widget()->findChild<QLineEdit*>()->setFocus();
        QPointer<QMdiSubWindow> closed(frames[2]);
        auto* form = static_cast<QDialog*>(frames[2]->widget());
        switch (c.how) {
        case TabButton: {
            // The close button belongs to the tab and sits on its right side. It is clicked as a
            // user would, while the other ways end the dialog itself.
            QWidget* button = tabs->tabButton(2, QTabBar::RightSide);
            ASSERT_TRUE(button) << c.what;
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Close: form->close(); break;
        case Accept: form->accept(); break;
        case Reject: form->reject(); break;
        }
        // The frame is removed through the event loop, so the check waits for it. Only then do the
        // numbers of windows and tabs mean something.
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000)) << c.what << ": the frame stays";
        EXPECT_EQ(area->subWindowList().size(), 2) << c.what;
        EXPECT_EQ(tabs->count(), 2) << c.what << ": its tab stays";
        EXPECT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == frames[1]; }, 5000)) << c.what;
        EXPECT_EQ(tabs->currentIndex(), 1) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return frames[1]->isMaximized(); }, 5000)) << c.what;
        // The list runs from the bottom to the top, and two windows remain, so index 1 is the
        // topmost. The active window and the one lying on top must be the same.
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).value(1), frames[1]) << c.what << ": another window over it";
        // Clears the area for the next round. The loop runs over a copy of the list, so deleting
        // while walking through it does no harm.
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
    }
}

TEST_F(ShellFlow, MenusFollowTheOperatorsRights)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    // The rights 1001, 112 and 901 become marks in the rights text at the indexes 7007, 784 and
    // 6307. The second operator has none at all, which shows what an operator sees without any
    // right.
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00001"), QStringLiteral("接车员"), QStringLiteral("a"),
                {1001, 112, 901});
    addOperator(QStringLiteral("QXMain"), QStringLiteral("00002"), QStringLiteral("新员工"), QStringLiteral("b"), {});
    struct Case {
        Who who;
        QStringList shownItems;
        QStringList hiddenItems;
    };
    // For each operator there are items that must show and items that must not. Some are hidden
    // from the administrator too, so that hiding does not depend on rights alone; others, such as
    // menu_bz_009, stay visible to the operator without rights.
    const Case cases[] = {
        {{QStringLiteral("00000"), QString()},
         {"menu_bz_93", "menu_bz_75", "menu_qx_200A", "menu_qx_2001", "menu_qx_3201", "menu_bz_243", "menu_qx_4001",
          "menu_bz_164", "menu_bz_440", "menu_bz_439"},
         {"menu_bz_471", "menu_bz_306", "menu_bz_FZ001"}},
        {{QStringLiteral("00001"), QStringLiteral("a")},
         {"menu_qx_200A", "menu_qx_2004", "menu_qx_2001", "menu_qx_3201", "menu_bz_243", "menu_qx_4001", "menu_bz_009",
          "menu_bz_44"},
         {"menu_bz_93", "menu_bz_75", "menu_qx_2002", "menu_qx_3202", "menu_bz_286", "menu_bz_164"}},
        {{QStringLiteral("00002"), QStringLiteral("b")},
         {"menu_bz_009", "menu_bz_44", "menu_bz_177"},
         {"menu_bz_93", "menu_qx_200A", "menu_qx_2001", "menu_qx_4001", "menu_bz_243", "menu_bz_286"}},
    };
    for (const Case& c : cases) {
        // The operator of the round before is forgotten, so the menus are built for the one
        // logging in now.
        ClearLoginOperator();
        logins = 0;
        startUp({loginBy(0, c.who)});
        ASSERT_EQ(logins, 1) << c.who.code.toStdString() << shown.join('|').toStdString();
        for (const QString& item : c.shownItems)
            EXPECT_TRUE(visible(item.toLatin1())) << c.who.code.toStdString() << " should see " << item.toStdString();
        for (const QString& item : c.hiddenItems)
            EXPECT_FALSE(visible(item.toLatin1())) << c.who.code.toStdString() << " should not see " << item.toStdString();
        window->close();
        window.reset();
    }
}

// The opening-the-books item is enabled for the administrator and opens its dialog.
TEST_F(ShellFlow, TheOpeningItemOpensTheOpeningDialog)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
    ASSERT_EQ(logins, 1);
    QAction* item = window->FindItem(QStringLiteral("menu_bz_164"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    QString title;
    // Notes the title and gives the dialog up at once, so the books are not opened and nothing in
    // the set changes.
    ScopedModalHook hook([&title](QDialog& d) {
        title = d.windowTitle();
        d.reject();
    });
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("期初建账..开账"));
}

// Typed keys, CJK text included.
void typeKeys(QWidget* w, const QString& text)
{
    // The character is carried as the text of the key event with an unnamed key, as there is no
    // key code for a Chinese character. An input field takes the text and ignores the code.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The two fields are linked until the user breaks the link. Each row types in a different order
// and gives the database name expected at the end.
TEST(CreateDataBase, TheDatabaseNameFollowsTheCaptionUntilTheUserTypesOneOfHisOwn)
{
    const struct {
        const char* what;
        std::function<void(TfrmCreateDataBase&)> steps;
        QString database;
    } cases[] = {
        {"caption typed", [](TfrmCreateDataBase& c) { typeKeys(c.ztname_Edit, QStringLiteral("汽修店")); }, QStringLiteral("汽修店")},
        {"own name typed after a click into the followed one",
         [](TfrmCreateDataBase& c) {
             typeKeys(c.ztname_Edit, QStringLiteral("汽修店"));
             // The followed name is already in the field when it is clicked. The result is qxdb
             // and not 汽修店qxdb, so what is typed after the click replaces the name instead of
             // being added to it.
             QTest::mouseClick(c.dbname_edit, Qt::LeftButton);
             typeKeys(c.dbname_edit, QStringLiteral("qxdb"));
         },
         QStringLiteral("qxdb")},
        {"caption typed on after an own name",
         [](TfrmCreateDataBase& c) {
             typeKeys(c.ztname_Edit, QStringLiteral("汽修"));
             QTest::mouseClick(c.dbname_edit, Qt::LeftButton);
             typeKeys(c.dbname_edit, QStringLiteral("qxdb"));
             // The caption is now 汽修店, but the database name typed by the user stays.
             typeKeys(c.ztname_Edit, QStringLiteral("店"));
         },
         QStringLiteral("qxdb")},
        {"own name emptied: the caption leads again",
         [](TfrmCreateDataBase& c) {
             typeKeys(c.ztname_Edit, QStringLiteral("汽修"));
             QTest::mouseClick(c.dbname_edit, Qt::LeftButton);
             typeKeys(c.dbname_edit, QStringLiteral("q"));
             // Deleting the one character leaves the field empty, which joins it to the caption
             // again; the next character typed there brings the whole caption over, not just that
             // character.
             QTest::keyClick(c.dbname_edit, Qt::Key_Backspace);
             typeKeys(c.ztname_Edit, QStringLiteral("店"));
         },
         QStringLiteral("汽修店")},
    };
    for (const auto& c : cases) {
        TfrmCreateDataBase dialog;
        // Mouse clicks and visibility need a shown dialog. It is shown without being run, so the
        // steps can be done one after the other.
        dialog.show();
        c.steps(dialog);
        EXPECT_EQ(dialog.dbname_edit->text().toStdString(), c.database.toStdString()) << c.what;
    }
}

// The page says what 管理员密码 is: the password of an existing set's system administrator that
// allows the creation, empty before there is a set; not a password the new set is given.
TEST(CreateDataBase, ThePageSaysWhatTheAdministratorPasswordIs)
{
    // Both kinds of opening, first use and later, must show the same explanation.
    for (const bool firstUse : {true, false}) {
        TfrmCreateDataBase dialog;
        dialog.SetFirstUse(firstUse);
        dialog.show();
        QLabel* hint = dialog.findChild<QLabel*>(QStringLiteral("lblPassHint"));
        ASSERT_TRUE(hint) << firstUse;
        EXPECT_TRUE(hint->isVisible()) << firstUse;
        EXPECT_TRUE(hint->text().contains(QStringLiteral("已有账套系统管理员(00000)的登录密码"))) << hint->text().toStdString();
        EXPECT_TRUE(hint->text().contains(QStringLiteral("新账套的系统管理员密码为空"))) << hint->text().toStdString();
    }
}

// The wizard offers the account set and the operator of the last login again.
TEST_F(ShellFlow, TheWizardOffersTheLastSetAndOperatorAgain)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    createSet(QStringLiteral("QXShop"), QStringLiteral("分店"));
    addOperator(QStringLiteral("QXShop"), QStringLiteral("00001"), QStringLiteral("接车员"), QStringLiteral("a"), {});
    // The second set and an operator other than the administrator are used, so that neither can be
    // mistaken for the preset first row or first name.
    startUp({loginBy(1, {QStringLiteral("00001"), QStringLiteral("a")})});
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    window->close();
    window.reset();

    // A wizard of its own stands for the next start. It knows the last login just from what was
    // stored on the workstation.
    TfrmLogin again;
    again.btnNextClick();
    ASSERT_EQ(again.currentPage(), TfrmLogin::AccountPage);
    ASSERT_GE(again.MainGrid->currentRow(), 0);
    EXPECT_EQ(again.MainGrid->item(again.MainGrid->currentRow(), 2)->text(), QStringLiteral("QXShop"));
    // Next is pressed without choosing a row, so the set opened is the one the wizard offered.
    again.btnNextClick();
    ASSERT_EQ(again.currentPage(), TfrmLogin::PasswordPage);
    EXPECT_EQ(again.cbxUserList->currentText(), QStringLiteral("接车员"));
}

} // namespace

// 离线 in the wizard: the copy filled online, the program ended and the server down, the
// operator logs in on the copy with the password the server last accepted, and works there.
TEST_F(ShellFlow, TheWizardLogsInOnTheOfflineCopyWhenTheServerIsDown)
{
    // Installs the offline work for this test and takes it out again when the scope ends, also
    // when an ASSERT leaves early.
    struct OfflineInstalled {
        OfflineInstalled() { ycb::offline::InstallOfflineWork(); }
        ~OfflineInstalled() { ycb::offline::UninstallOfflineWork(); }
    } offlineWork;
    InstallSellBuyBills();
    const QString password = QStringLiteral("管理员密码");
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    execOnSet(QStringLiteral("QXMain"), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"),
              {store::hashPassword(password)});
    startUp({loginBy(0, {QStringLiteral("00000"), password})});
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    {
        // Downloading the data is expected to run without a message. The answers object ends with
        // the block, before the following start installs its own hook.
        ScopedMessageAnswers answers;
        window->sbDownOffline->click();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
    }
    // Says that the copy was filled on this workstation, which the offline login asks for.
    ASSERT_EQ(ReadClientIni(QStringLiteral("InitialOfflineData"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("True"));

    // The program ends and the server goes down; the next start finds no server.
    window->SkipCloseQuery = true;
    // The same order as in TearDown, done by hand because the test goes on. The new data module
    // then has neither a factory nor a server to connect to.
    window.reset();
    dataModule.reset();
    SetEmbeddedServerFactory({});
    server.reset();
    ClearLoginOperator();
    dataModule = std::make_unique<TDataModule1>();
    logins = 0;
    shown.clear();

    // The copy is named after the set with Offline at the end; the login stored that name.
    const QString copy = ReadClientIni(QStringLiteral("LoginOfflineDB"), QString(), QStringLiteral("ClientConfig"));
    EXPECT_EQ(copy, QStringLiteral("QXMainOffline"));
    bool refusedUnfilled = false, onPasswordPage = false, backDisabled = false, wrongRefused = false;
    startUp({[&](TfrmLogin& w) {
        // A copy never filled on this workstation cannot be logged in to.
        WriteClientIni(QStringLiteral("LoginOfflineDB"), QStringLiteral("QXShopOffline"), QStringLiteral("ClientConfig"));
        w.sbLoginOffline->click();
        // The refusal is read from the first message and the page together: the wizard says that
        // the data must be filled first and does not move on.
        refusedUnfilled = w.currentPage() == TfrmLogin::ServerPage
                          && shown.value(0) == QStringLiteral("第一次使用请先初始化离线数据！");
        // The true name goes back into the settings while the wizard is open; the button reads it
        // at each click.
        WriteClientIni(QStringLiteral("LoginOfflineDB"), copy, QStringLiteral("ClientConfig"));
        w.sbLoginOffline->click();
        onPasswordPage = w.currentPage() == TfrmLogin::PasswordPage;
        // There is no server and no list of sets behind this page, so going back is switched off.
        backDisabled = !w.btnPrior->isEnabled();
        if (w.nameMode())
            w.sbModeChangeClick();
        w.edtPersonID->setText(QStringLiteral("00000"));
        w.edtPassword->setText(QStringLiteral("不对"));
        w.btnNextClick();
        // A wrong password must leave the program outside offline work, not just keep the page.
        wrongRefused = w.currentPage() == TfrmLogin::PasswordPage && !DataModule1->WorkingOffline;
        w.edtPassword->setText(password);
        w.btnNextClick();
    }});
    EXPECT_TRUE(refusedUnfilled) << shown.join('|').toStdString();
    EXPECT_TRUE(onPasswordPage);
    EXPECT_TRUE(backDisabled);
    EXPECT_TRUE(wrongRefused);
    EXPECT_EQ(shown.count(QStringLiteral("密码输入错误,请重新输入！")), 1) << shown.join('|').toStdString();
    ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
    EXPECT_TRUE(DataModule1->WorkingOffline);
    EXPECT_FALSE(DataModule1->IsOnline);
    EXPECT_EQ(GetUserID(), QStringLiteral("00000"));
    EXPECT_EQ(GetAccountDBName(), QStringLiteral("QXMain"));
    // The host is given as the local computer, since the copy is worked on there.
    EXPECT_EQ(DataModule1->ServerHost, QStringLiteral("本地计算机"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->rbOffline->isChecked());

    // A bill window opens on the copy.
    ScopedMessageAnswers answers;
    // Opens a bill to prove that the copy can be worked with and not just logged in to. Any
    // message would point to something the bill could not read.
    QPointer<TfrmBillSellBuy> bill = OpenSellBuyBill(112, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(bill);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
    EXPECT_EQ(bill->BillType, 112);
    // The guarded pointer does not own the window, so it is deleted here before the server comes
    // back.
    delete bill.data();

    // The server is back: 在线 asks the operator's login there first; a cancelled one stays offline.
    server = std::make_unique<server::Server>(dataDir);
    ASSERT_TRUE(server->ok());
    SetEmbeddedServerFactory([this] { return server->openInProcessSession(); });
    // Cancelling first leaves the program offline, and the second click can then try again from
    // the same state. The two expectations on the mode and the radio button follow the variable
    // directly.
    for (const bool cancel : {true, false}) {
        int asked = 0;
        QStringList boxes;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                boxes << box->Text();
                box->OkBtn->click();
            } else if (auto* dlg = qobject_cast<TfrmEditCheckLoginUser*>(&d)) {
                ++asked;
                if (cancel) {
                    dlg->bbCancel->click();
                    return;
                }
                if (!dlg->nameMode())
                    dlg->sbModeChangeClick();
                // The first name of the list is the administrator, whose password is the one
                // typed.
                dlg->cbxUser->setCurrentIndex(0);
                dlg->edtPassword->setText(password);
                dlg->bbYesClick();
            }
        });
        window->rbOnline->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, 1) << cancel;
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_EQ(DataModule1->WorkingOffline, cancel);
        EXPECT_EQ(window->rbOffline->isChecked(), cancel);
        EXPECT_EQ(GetUserID(), QStringLiteral("00000"));
    }
    // The server's session is the operator's: the administrator reads the work log there.
    EXPECT_FALSE(workLog().isEmpty());
    // The connection to the local server goes before that server does.
    window.reset();
    dataModule.reset();
}

// The login starts the print server, without its settings, on a workstation set to print.
TEST_F(ShellFlow, TheLoginStartsThePrintServerWhenTheWorkstationIsSetToPrint)
{
    createSet(QStringLiteral("QXMain"), QStringLiteral("总店"));
    QList<int> flags;
    // The call that would start the print server is replaced by a recorder, which notes the flag
    // it was given and returns -1 without starting anything.
    TfrmMainWindow::PrintServerSetup() = [&flags](int flag) {
        flags << flag;
        return -1;
    };
    for (const char* start : {"False", "True"}) {
        flags.clear();
        // Written before the start, as the login decides by this setting. The text must be True
        // for a start; with False the list of flags stays empty.
        WriteClientIni(QStringLiteral("StartPrintServer"), QLatin1String(start), QStringLiteral("PrintServerSetup"));
        startUp({loginBy(0, {QStringLiteral("00000"), QString()})});
        ASSERT_EQ(logins, 1) << shown.join('|').toStdString();
        // Exactly one call with flag 0. The button stays enabled in both cases, so the user can
        // start the print server himself.
        EXPECT_EQ(flags, QString::fromLatin1(start) == QLatin1String("True") ? QList<int>{0} : QList<int>{}) << start;
        EXPECT_TRUE(window->sbPrintServer->isEnabled());
        // Skips the questions asked on closing, as no hook is there to answer them between two
        // rounds.
        window->SkipCloseQuery = true;
        window.reset();
        logins = 0;
    }
    // The replacement is held by the class and refers to a local list, so it is emptied before the
    // test ends.
    TfrmMainWindow::PrintServerSetup() = {};
}
