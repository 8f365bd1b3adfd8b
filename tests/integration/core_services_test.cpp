// The core services against a real in-process server: system parameters written by one
// session and read by the next, options and session settings from a new account set, company
// and finance parameters with the server's rights on them, the work log, the clock and folders.
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/util/NumberUtils.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "wire/Channel.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each test logs a client data module in to a server built on a temporary folder, then checks the
// outcome through the client's free functions. The fixture starts that server, writes a clerk
// straight into its database and collects message texts instead of showing them. session()
// replaces the data module and logs in again, so one test can change user or see what outlasts a
// login. Parameter cache, options, login context and work-log state live outside the fixture, so
// they are cleared both before and after a test.
const QString kAccountSet = QStringLiteral("TovraQX0002");
const QString kClerk = QStringLiteral("00007");
const QString kClerkPassword = QStringLiteral("pw-7");

// The bytes are decoded as UTF-8, so the Chinese literals come out right only while the compiler
// keeps narrow strings in that encoding.
QString u(const char* s) { return QString::fromUtf8(s); }

quint16 freeLoopbackPort()
{
    // Port 0 lets the system pick an unused port. The probe closes when the function returns, so
    // nothing listens on the port then, but nothing reserves it either.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class CoreServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        srv = std::make_unique<server::Server>(dir.path());
        ASSERT_TRUE(srv->ok()) << srv->errorString().toStdString();
        QString error;
        ASSERT_TRUE(srv->createAccountSet(kAccountSet, u("核心服务"), &error)) << error.toStdString();
        // A clerk holding no rights at all.
        auto db = store::Db::open(dir.filePath(kAccountSet + u(".db")), &error);
        ASSERT_TRUE(db) << error.toStdString();
        // "Limit" is quoted because LIMIT is an SQL keyword. The password goes in hashed, whereas
        // session() hands the plain text to LoginOperator.
        store::Stmt ins(db->handle(), u("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, '')"));
        ins.bindAll({kClerk, store::hashPassword(kClerkPassword)});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        // The lambda looks up srv when a session is opened, not now, so it has to be withdrawn
        // before srv is destroyed.
        SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
        prompt = std::make_unique<ScopedMessagePrompt>(
            [this](const QString&, const QString& text, const QString&, const QString&, const QString&) {
                // Recording the text lets a test assert that nothing was reported, and the fixed
                // answer keeps a message from waiting for a user.
                prompts << text;
                return QStringLiteral("myok");
            });
        ClearSysParamCache();
        ClearSysOptions();
        ResetKindDecimals();
        LoginContext() = TLoginContext();
        WorkLogState() = TWorkLogState();
    }
    void TearDown() override
    {
        // The order matters: the data module goes while the server behind its connection still
        // exists, and the factory is emptied before srv, which its lambda dereferences.
        dm.reset();
        prompt.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
        ClearSysParamCache();
        ClearSysOptions();
        ResetKindDecimals();
        LoginContext() = TLoginContext();
        WorkLogState() = TWorkLogState();
        SessionSettings() = TSessionSettings();
    }

    // A new session: a new data module, connection and login.
    void session(const QString& user, const QString& password = {})
    {
        // Without this reset the assignment below would build the new module while the old one was
        // still alive.
        dm.reset();
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = u("本地计算机");
        dm->AccountDBName = kAccountSet;
        dm->ComConnect.Port = freeLoopbackPort();
        // A failed ASSERT here returns from session() only. A caller that must stop as well wraps
        // the call in ASSERT_NO_FATAL_FAILURE, as the last test does.
        ASSERT_TRUE(dm->Reconnect(false));
        ASSERT_EQ(LoginOperator(user, password), 0);
        LoginContext().UserID = user;
    }

    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<ScopedMessagePrompt> prompt;
    QStringList prompts;
};

TEST_F(CoreServices, ParameterWrittenByOneSessionIsReadByTheNext)
{
    session(u("00000"));
    ASSERT_TRUE(LoadSysParams());
    EXPECT_EQ(GetSysParam(u("BillRowCount"), u("none")), u("none"));
    EXPECT_EQ(SetSysParam(u("BillRowCount"), 25, u("单据行数")), 0);
    EXPECT_EQ(SetSysParam(u("Fix_Qty_Decimal"), u("True"), QString()), 0);
    EXPECT_EQ(GetSysParam(u("BillRowCount"), u("none")), u("none")) << "the cache waits for a reload";
    // This second write under another spelling must replace the 25, not add an entry: the next
    // session reads 30 for either spelling.
    EXPECT_EQ(SetSysParam(u("billrowcount"), 30, u("单据行数")), 0) << "names match without letter case";

    session(u("00000"));
    // Fetched before LoadSysParams has run in this session, so the value has to come from the
    // server and not from the cache.
    EXPECT_EQ(FetchSysParam(u("BILLROWCOUNT")).toString(), u("30"));
    ASSERT_TRUE(LoadSysParams());
    EXPECT_EQ(GetSysParam(u("BillRowCount"), QString()), u("30"));
    EXPECT_EQ(GetSysParam(u("fix_qty_decimal"), QString()), u("True"));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join('|').toStdString();
}

TEST_F(CoreServices, ServerRefusesConfigurationWritesWithoutTheRight)
{
    session(kClerk, kClerkPassword);
    EXPECT_THROW(SetCompanyParam(u("CO_SaleScope"), u("x"), QString()), ServerCallError);
    session(kClerk, kClerkPassword);
    // Unlike SetCompanyParam and SetSysParam, this call reports the refusal as false instead of
    // letting the exception out.
    EXPECT_FALSE(SetAccSysParam(u("TabVersion"), u("CW1"), QString())) << "refused: the call raises";
    EXPECT_FALSE(dm->ComConnect.Connected()) << "a raised finance call closes the connection";
    session(kClerk, kClerkPassword);
    EXPECT_THROW(SetSysParam(u("INIOVER"), u("1"), QString()), ServerCallError) << "the books' parameters are guarded";
    session(kClerk, kClerkPassword);
    EXPECT_THROW(SetSysParam(u("BillRowCount"), 12, QString()), ServerCallError) << "the options dialog's parameters need its right";
    // Runs on the same session as the refused write above, which shows that such a refusal leaves
    // the session usable.
    EXPECT_EQ(SetSysParam(u("difproduce"), 1, QString()), 0) << "a window's own setting stays open";
    EXPECT_EQ(SetCompanyParam(u("VIP_PAY_RECORD_LIST"), u("100,10"), QString()), 0) << "card settings are free";
    // The clerk may read what he may not write, and the empty result shows that his refused "x"
    // was not stored.
    EXPECT_EQ(GetCompanyParam(u("CO_SaleScope")).toString(), QString());
    session(u("00000"));
    EXPECT_EQ(SetCompanyParam(u("CO_SaleScope"), u("维修"), QString()), 0);
    EXPECT_EQ(GetCompanyParam(u("VIP_PAY_RECORD_LIST")).toString(), u("100,10"));
    // Still empty before the administrator's own write, so the clerk's refused "CW1" did not get
    // through.
    EXPECT_EQ(GetAccSysParam(u("TabVersion")), QString());
    EXPECT_TRUE(SetAccSysParam(u("TabVersion"), u("CW1"), QString()));
    EXPECT_EQ(GetAccSysParam(u("TabVersion")), u("CW1"));
    EXPECT_EQ(FetchSysParam(u("INIOVER")).toString(), u("0")) << "the clerk's refused write left nothing";
}

TEST_F(CoreServices, LoginStepsOnANewAccountSet)
{
    session(u("00000"));
    ASSERT_TRUE(LoadSysOptions());
    ASSERT_TRUE(LoadSysParams());
    // Comes after both loads, since it applies the values they brought in.
    ApplySysParams();
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join('|').toStdString();
    EXPECT_FALSE(SessionSettings().DatabaseGuid.isEmpty());
    EXPECT_FALSE(GetHQCompanyID().isEmpty()) << "the new set has its head office";
    EXPECT_FALSE(GetCompanyID().isEmpty());
    EXPECT_EQ(WorkLogState().Enabled, SysOption(95));

    // The identity written at the first login stays at the next.
    const QString guid = SessionSettings().DatabaseGuid;
    session(u("00000"));
    ASSERT_TRUE(LoadSysParams());
    ApplySysParams();
    EXPECT_EQ(SessionSettings().DatabaseGuid, guid);

    // Decimals from the parameters reach the rounding of every kind.
    EXPECT_EQ(SetSysParam(u("Sum_CustomDecimal"), u("1"), QString()), 0);
    ASSERT_TRUE(LoadSysParams());
    ApplySysParams();
    // With one decimal 2.45 lies midway between 2.4 and 2.5 and is expected to go up; with two
    // decimals it would stay 2.45.
    EXPECT_EQ(RoundByKind(3, 2.45), 2.5);
}

TEST_F(CoreServices, CompanyParametersAndBasicTables)
{
    session(u("00000"));
    EXPECT_EQ(SetCompanyParam(u("CO_SaleScope"), u("汽车配件"), u("经营范围")), 0);
    EXPECT_EQ(SetCompanyParam(u("CO_SaleScope"), u("汽车维修"), u("经营范围")), 0);
    EXPECT_EQ(GetCompanyParam(u("co_salescope")).toString(), u("汽车维修"));
    EXPECT_EQ(GetCompanyParam(u("CO_Missing")).toString(), QString());

    TClientDataSet& ds = dm->BasicDataSet;
    // The table argument may carry its own ORDER BY or WHERE clause, or a bracketed name. Zero or
    // more means success, and -2 is the answer when the filter matches no row.
    EXPECT_GE(SrvQueryBasicTable(GetUserID(), GetCompanyID(), u("AAAAAFQ Order By [Order]"), ds), 0);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(SrvQueryBasicTable(GetUserID(), GetCompanyID(), u("AAAAAFH WHERE SubName = 'nothing here'"), ds), -2);
    session(kClerk, kClerkPassword);
    LoginContext().UserID = kClerk;
    // The user passed is the administrator while the connection is logged in as the clerk, and
    // that mismatch is what gets refused.
    EXPECT_THROW(SrvQueryBasicTable(u("00000"), QString(), u("[AAAAAFH]"), dm->BasicDataSet), ServerCallError)
        << "a clerk reads as himself only";
}

TEST_F(CoreServices, ServerClockAndFolders)
{
    session(u("00000"));
    // The two seconds on either side allow for the duration of the call and for a time cut to
    // whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime t = GetServerTime();
    EXPECT_GE(t, before);
    EXPECT_LE(t, QDateTime::currentDateTime().addSecs(2));
    WorkLogState().ServerDating = true;
    EXPECT_EQ(GetBusinessDateText(), QDate::currentDate().toString(u("yyyy-MM-dd")));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(GetServerAppFolder()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(GetServerBackupFolder().endsWith(u("Backup")));
}

TEST_F(CoreServices, WorkLogLineIsStoredAndReadBack)
{
    session(u("00000"));
    // Switched on by hand, so the test does not depend on the option that normally decides it.
    WorkLogState().Enabled = true;
    SetLoginDate(QDate::currentDate());
    ASSERT_TRUE(WriteWorkLog(u("单据"), u("红冲单据"), u("管理员红冲单据 XS-0001")));
    const QString today = QDate::currentDate().toString(u("yyyy-MM-dd"));
    QVariantList args{u("00000"), GetCompanyID(), u("Q"), u(""), u(""), u(""), u(""), u(""), u(""), today, today, 0};
    ASSERT_EQ(ResultCode(CallServer(1324, args)), 0);
    TClientDataSet& ds = dm->QueryDataSet2;
    // The call only reports a result code; the rows are fetched afterwards from the named
    // provider, so the code is checked first.
    ASSERT_TRUE(ds.pullFrom(u("QueryProvider2")));
    ASSERT_EQ(ds.RecordCount(), 1);
    ds.First();
    EXPECT_EQ(ds.FieldByName(u("Operator")).AsString(), u("00000"));
    EXPECT_EQ(ds.FieldByName(u("ModuleName")).AsString(), u("单据"));
    EXPECT_EQ(ds.FieldByName(u("ModuleEvent")).AsString(), u("红冲单据"));
    EXPECT_EQ(ds.FieldByName(u("WorkContent")).AsString(), u("管理员红冲单据 XS-0001"));
    EXPECT_EQ(ds.FieldByName(u("LoginDate")).AsString(), today);
}

} // namespace

namespace {

// A value the server refuses comes back with its reason, which the failure message then carries
// on a line of its own, once: the next failure has no stale reason.
TEST_F(CoreServices, TheServersReasonForARefusedValueIsShownWithTheFailure)
{
    ASSERT_NO_FATAL_FAILURE(session(u("00000")));
    // The arguments are positional. One is NaN, for which every ordered comparison is false, so a
    // plain "less than zero" test would not catch it.
    const QVariantList points{u("00000"), u("00001"), QString(), 10, 0, 0, QString(), 7, QString(), u("0000100003"),
                              u("00000"), u("00000"), 0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0,
                              QDate::currentDate().toString(Qt::ISODate), 1, u("张三"), QString(), QString(), 0};
    ASSERT_LT(ResultCode(CallServer(1346, points)), 0);
    prompts.clear();
    // The code is fixed at -1 whatever the call returned, so the first line is known exactly and
    // the second can only be the server's reason.
    ShowResultCodeMessage(-1);
    ASSERT_EQ(prompts.size(), 1);
    const QStringList lines = prompts[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << prompts[0].toStdString();
    EXPECT_EQ(lines[0], ResultCodeText(-1));
    EXPECT_FALSE(lines[1].isEmpty());
    prompts.clear();
    // The first display used the reason up, so the same code now gives its own text alone.
    ShowResultCodeMessage(-1);
    EXPECT_EQ(prompts, QStringList{ResultCodeText(-1)});
}

} // namespace
