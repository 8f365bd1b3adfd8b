// The login context's server-backed parts against a scripted server: parameter and option
// loads, the session settings they give, the company of the operator, the work log and the
// server's clock.
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/server/tests/FakeServer.h"
#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

namespace {

QString srvText(const char* s) { return QString::fromUtf8(s); }

// Every column is declared as text of width 100 whatever the rows hold, and values match names by
// position alone, so a row has to list its values in the order of `names`.
wire::Packet packet(const QStringList& names, const QList<QVariantList>& rows)
{
    wire::Packet p;
    for (const QString& n : names)
        p.fields.append({n, wire::FieldType::Text, 100});
    p.rows = rows;
    return p;
}

// The handler reads these members at the moment of each call, so a test changes what the server
// answers by assigning to them between two calls. Lists such as `setParams` and `workLog` grow in
// call order and are not emptied between the steps of one test.
class LoginServer : public ::testing::Test {
protected:
    QMap<QString, QString> params;             // AAAAAFH
    QList<QVariantList> optionRows;            // ORDER, STATS
    int basicResult = 0;
    bool hasEmployeeCompany = true;
    bool logOk = true;
    bool serverTimeFails = false;
    QList<QVariantList> setParams;             // 1214 calls
    QList<QVariantList> workLog;               // 1324 calls
    QList<QString> basicTables;                // 1091 table texts
    QDateTime serverNow = QDateTime(QDate(2024, 3, 9), QTime(14, 30, 5));
    // Rows found by the latest 1091 call, waiting for the pull on BasicProvider that follows it.
    std::optional<wire::Packet> prepared;
    QList<QString> prompts;

    std::shared_ptr<FakeServerState> state = std::make_shared<FakeServerState>();
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<ScopedMessagePrompt> prompt;

    wire::Reply handle(const wire::Request& r)
    {
        // The reply starts with the answers needed to open a connection; the cases below then
        // overwrite the arguments of the calls these tests care about.
        wire::Reply reply = openingCallsSucceed(r);
        if (r.kind == wire::Request::Kind::Pull) {
            reply.hasPacket = true;
            // A pull does not use up the packet: it stays until the next 1091 call replaces it.
            // For other providers the reply carries no rows.
            if (r.provider == QLatin1String("BasicProvider"))
                reply.packet = prepared;
            return reply;
        }
        if (r.kind != wire::Request::Kind::Call)
            return reply;
        switch (r.disp) {
        case 1091: {
            const QString table = r.args.value(2).toString();
            basicTables << table;
            // Dropped before the table is looked at, so a failed or unknown query cannot hand out
            // the rows of the query before it.
            prepared.reset();
            int code = basicResult;
            if (code >= 0) {
                // The branches are tried from top to bottom and the first match wins. A text that
                // matches none still returns `basicResult`, with no packet prepared.
                if (table == QLatin1String("[AAAAAFH]")) {
                    QList<QVariantList> rows;
                    for (auto it = params.begin(); it != params.end(); ++it)
                        rows.append({it.key(), it.value()});
                    prepared = packet({"SubName", "SubValue"}, rows);
                } else if (table.startsWith(QLatin1String("AAAAAFQ"))) {
                    prepared = packet({"ORDER", "STATS"}, optionRows);
                } else if (table.contains(QLatin1String("IsHeadQuarter"))) {
                    prepared = packet({"SelfID", "LongName"}, {{srvText("00001"), srvText("总公司")}});
                } else if (table.contains(QLatin1String("AAAAADG"))) {
                    // Fails this one query with -2, while a negative `basicResult` fails every
                    // table alike.
                    if (hasEmployeeCompany)
                        prepared = packet({"SelfID", "LongName"}, {{srvText("00002"), srvText("分公司")}});
                    else
                        code = -2;
                } else if (table.contains(QLatin1String("AAAAAMR"))) {
                    prepared = packet({"SelfID", "LongName"}, {{srvText("S1"), srvText("一号店")}});
                }
            }
            // The result code travels back in the last argument, as it does for calls 1214 and
            // 1324.
            reply.args.last() = code;
            break;
        }
        case 1214:
            setParams << r.args;
            // Stored as well as recorded, so that a later load or a 1063 call sees the new value.
            params[r.args.value(0).toString()] = r.args.value(1).toString();
            reply.args.last() = 0;
            break;
        case 1063:
            reply.args[1] = params.value(r.args.value(0).toString());
            break;
        case 1324:
            workLog << r.args;
            reply.args.last() = logOk ? 0 : -1;
            break;
        case 1078:
            // Sets an error on the reply itself instead of a negative code in an argument, so this
            // call fails as a whole.
            if (serverTimeFails)
                reply.error = QStringLiteral("server clock unavailable");
            else
                reply.args[0] = serverNow;
            break;
        default:
            break;
        }
        return reply;
    }

    void SetUp() override
    {
        // Handler and factory are in place before Reconnect, whose opening calls are answered by
        // them. The handler captures `this`, and the factory shares `state` with the endpoints it
        // makes.
        state->handler = [this](const wire::Request& r) { return handle(r); };
        SetEmbeddedServerFactory([s = state] { return std::make_unique<FakeEndpoint>(s); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->ComConnect.Port = freeLoopbackPort();
        ASSERT_TRUE(dm->Reconnect(false));
        // Answers each message with "myok" and keeps its text, so a failing load neither waits for
        // a user nor goes unnoticed.
        prompt = std::make_unique<ScopedMessagePrompt>(
            [this](const QString&, const QString& text, const QString&, const QString&, const QString&) {
                prompts << text;
                return QStringLiteral("myok");
            });
        // Caches, options, decimals and login context live outside the fixture and would carry
        // values from one test to the next, so they are reset here and again in TearDown.
        ClearSysParamCache();
        ClearSysOptions();
        ResetKindDecimals();
        LoginContext() = TLoginContext();
        LoginContext().UserID = srvText("00003");
        WorkLogState() = TWorkLogState();
    }
    void TearDown() override
    {
        // The prompt goes first because its callback writes to `prompts`; the data module goes
        // before the factory is taken away.
        prompt.reset();
        dm.reset();
        SetEmbeddedServerFactory({});
        ClearSysParamCache();
        ClearSysOptions();
        ResetKindDecimals();
        LoginContext() = TLoginContext();
        WorkLogState() = TWorkLogState();
        SessionSettings() = TSessionSettings();
    }
};

TEST_F(LoginServer, ParameterCacheIsCaseBlindCutAndStale)
{
    EXPECT_EQ(GetSysParam(srvText("ShopID"), srvText("def")), srvText("def")) << "before the first load";
    params[srvText("BillRowCount")] = srvText("12");
    params[srvText("EmptyOne")] = QString();
    // The name has 34 characters and is cached under its first 30. The name asked for is not cut,
    // so the 30-character form finds the value and the full one falls back to the default.
    params[srvText("A234567890123456789012345678901234")] = srvText("long name");
    params[srvText("LongValue")] = QString(150, 'v');
    ASSERT_TRUE(LoadSysParams());
    EXPECT_EQ(GetSysParam(srvText("billrowcount"), srvText("0")), srvText("12"));
    EXPECT_EQ(GetSysParam(srvText("EmptyOne"), srvText("def")), QString()) << "an empty value is not the default";
    EXPECT_EQ(GetSysParam(srvText("A23456789012345678901234567890"), srvText("x")), srvText("long name"));
    EXPECT_EQ(GetSysParam(srvText("A234567890123456789012345678901234"), srvText("x")), srvText("x"));
    EXPECT_EQ(GetSysParam(srvText("LongValue"), QString()).size(), 100);

    // The write reaches the server alone. GetSysParam keeps answering 12 from the cache,
    // FetchSysParam gets 20, and the cache follows at the next LoadSysParams.
    EXPECT_EQ(SetSysParam(srvText("BillRowCount"), srvText("20"), srvText("行数")), 0);
    EXPECT_EQ(GetSysParam(srvText("BillRowCount"), QString()), srvText("12")) << "the cache is not updated";
    EXPECT_EQ(FetchSysParam(srvText("BillRowCount")).toString(), srvText("20"));
    ASSERT_EQ(setParams.size(), 1);
    // The trailing 0 is the slot in which the server returns its result code.
    EXPECT_EQ(setParams[0], (QVariantList{srvText("BillRowCount"), srvText("20"), srvText("行数"), 0}));
    ASSERT_TRUE(LoadSysParams());
    EXPECT_EQ(GetSysParam(srvText("BillRowCount"), QString()), srvText("20"));
}

TEST_F(LoginServer, CacheHoldsAtMostTwoHundredRows)
{
    // Padding to three digits makes the map's text order equal the numeric order, so the first 200
    // rows are P000 to P199 and P200 is the first one dropped. Unpadded, P10 would sort before P2.
    for (int i = 0; i < 250; ++i)
        params[QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))] = QString::number(i);
    ASSERT_TRUE(LoadSysParams());
    EXPECT_EQ(GetSysParam(srvText("P199"), srvText("-")), srvText("199"));
    EXPECT_EQ(GetSysParam(srvText("P200"), srvText("-")), srvText("-"));
}

TEST_F(LoginServer, FailedLoadsShowTheMessageAndKeepTheOldContents)
{
    params[srvText("ShopID")] = srvText("S1");
    optionRows = {{95, 1}};
    ASSERT_TRUE(LoadSysParams());
    ASSERT_TRUE(LoadSysOptions());
    // Both loads succeeded once, so there are old contents to lose. A load that emptied its cache
    // before knowing the result would fail the last two checks.
    basicResult = -2;
    EXPECT_FALSE(LoadSysParams());
    EXPECT_FALSE(LoadSysOptions());
    EXPECT_EQ(prompts, (QList<QString>{srvText("数据库查询数据失败，请再试一次！"), srvText("数据库查询数据失败，请再试一次！")}));
    EXPECT_EQ(GetSysParam(srvText("ShopID"), QString()), srvText("S1"));
    EXPECT_TRUE(SysOption(95));
}

TEST_F(LoginServer, OptionsFollowTheirStatsAndKeepUnlistedFlags)
{
    optionRows = {{95, 1}, {98, 1}, {151, 2}, {180, 1}};
    ASSERT_TRUE(LoadSysOptions());
    EXPECT_EQ(basicTables.last(), srvText("AAAAAFQ Order By [Order]"));
    EXPECT_TRUE(SysOption(95));
    EXPECT_FALSE(SysOption(151)) << "STATS 2 is off";
    // The second load lists 95 and 151 but not 98, which separates a row that switches an option
    // off from a row that is absent.
    optionRows = {{95, 0}, {151, 1}};
    ASSERT_TRUE(LoadSysOptions());
    EXPECT_FALSE(SysOption(95));
    EXPECT_TRUE(SysOption(151));
    EXPECT_TRUE(SysOption(98)) << "no row: keeps the previous flag";
    // Numbers without a row, at either end, read as off instead of failing.
    EXPECT_FALSE(SysOption(0));
    EXPECT_FALSE(SysOption(301));
}

TEST_F(LoginServer, ApplySysParamsSetsDecimalsToleranceAndFirstUse)
{
    // The four counts cover a plain value, a larger one, one out of range and one that is no
    // number. The fifth kind gets no parameter at all.
    params[srvText("Qty_CustomDecimal")] = srvText("3");
    params[srvText("Pri_CustomDecimal")] = srvText("5");
    params[srvText("Sum_CustomDecimal")] = srvText("9");
    params[srvText("Dis_CustomDecimal")] = srvText("x");
    params[srvText("Fix_Qty_Decimal")] = srvText("True");
    params[srvText("Fix_Pri_Decimal")] = srvText("true");
    params[srvText("PosName")] = QString();
    params[srvText("PosMode")] = srvText("1");
    optionRows = {{95, 1}};
    ASSERT_TRUE(LoadSysOptions());
    ASSERT_TRUE(LoadSysParams());
    ApplySysParams();
    EXPECT_EQ(GetKindPattern(1), srvText("0.000"));
    EXPECT_EQ(GetKindPattern(2), srvText("0.00000"));
    EXPECT_EQ(GetKindDecimals(3), 2) << "9 is out of range: the previous count stays";
    EXPECT_EQ(GetKindPattern(4), srvText("0.")) << "not a number counts as 0";
    EXPECT_EQ(GetKindPattern(5), srvText("0.")) << "missing counts as 0";
    EXPECT_EQ(GetKindDecimals(6), 3);
    // One place beyond the largest count in use: five decimals give 0.000001, and the next test's
    // zero decimals give 0.1.
    EXPECT_EQ(SessionSettings().ZeroTolerance, 0.000001);
    // The comparison is exact in case: "True" switches the flag on, "true" does not.
    EXPECT_TRUE(SessionSettings().FixQtyDecimal);
    EXPECT_FALSE(SessionSettings().FixPriDecimal);
    // The cache returns the empty value as it is, so the default name has to come from
    // ApplySysParams.
    EXPECT_EQ(SessionSettings().PosName, srvText("货位"));
    EXPECT_EQ(SessionSettings().PosMode, 1);
    // The log is off after SetUp; with option 95 loaded, ApplySysParams switches it on. That is
    // why the options are loaded first.
    EXPECT_TRUE(WorkLogState().Enabled);
    // First use and the account set's identity were written to the server.
    EXPECT_EQ(params.value(srvText("FirstTimeUse")), srvText("1"));
    EXPECT_FALSE(SessionSettings().DatabaseGuid.isEmpty());
    EXPECT_EQ(params.value(srvText("DATABASE_GUID")), SessionSettings().DatabaseGuid);
    EXPECT_TRUE(SessionSettings().DatabaseGuid.startsWith('{'));
    // The company part of the login context came along.
    EXPECT_EQ(GetCompanyID(), srvText("00002"));
    EXPECT_EQ(GetHQCompanyID(), srvText("00001"));
}

TEST_F(LoginServer, ZeroToleranceWithoutDecimals)
{
    params[srvText("Qty_CustomDecimal")] = srvText("0");
    params[srvText("FirstTimeUse")] = srvText("1");
    params[srvText("DATABASE_GUID")] = srvText("{KEEP}");
    ASSERT_TRUE(LoadSysParams());
    ApplySysParams();
    EXPECT_EQ(SessionSettings().ZeroTolerance, 0.1);
    EXPECT_EQ(SessionSettings().DatabaseGuid, srvText("{KEEP}"));
    // FirstTimeUse and DATABASE_GUID both have values already, so no 1214 call may follow; a new
    // identity would replace the one the account set has.
    EXPECT_TRUE(setParams.isEmpty()) << "nothing to write on a set that is in use";
}

TEST_F(LoginServer, CompanyFallsBackToTheHeadOffice)
{
    // The employee's company query now returns -2, which leaves the head office row, 00001, as the
    // company.
    hasEmployeeCompany = false;
    AppInfo().DeployMode = 'm';
    LoadUserCompany();
    EXPECT_EQ(GetShopID(), QString());
    EXPECT_EQ(LoginContext().ShopName, QString());
    for (const QString& t : basicTables)
        EXPECT_FALSE(t.contains(srvText("AAAAAMR"))) << "no shop query without a shop";
    EXPECT_EQ(GetCompanyID(), srvText("00001"));
    EXPECT_EQ(GetCompanyName(), srvText("总公司"));

    // The shop ID is read from the parameter cache, so the load has to come before
    // LoadUserCompany.
    params[srvText("ShopID")] = srvText("S1");
    ASSERT_TRUE(LoadSysParams());
    LoginContext().UserID = srvText("O'Brien");
    // Emptied so that `first()` is the opening query of the second run. It shows the quote in the
    // user ID doubled, O'Brien becoming 'O''Brien'.
    basicTables.clear();
    LoadUserCompany();
    EXPECT_EQ(LoginContext().ShopName, srvText("一号店"));
    EXPECT_EQ(basicTables.first(), srvText(" AAAAAMR('O''Brien') Where SelfID = 'S1'"));
    // TearDown does not reset AppInfo, so the mode is put back here for the tests that follow.
    AppInfo().DeployMode = 'd';
}

TEST_F(LoginServer, WorkLogLinesOnlyWhenSwitchedOn)
{
    LoginContext().CompanyID = srvText("00001");
    SetLoginDate(QDate(2024, 2, 3));
    // A log that is switched off reports success, so callers need not tell it from a written line.
    EXPECT_TRUE(WriteWorkLog(srvText("单据"), srvText("红冲单据"), srvText("XS-0001")));
    EXPECT_TRUE(workLog.isEmpty()) << "switch off: nothing is sent";

    WorkLogState().Enabled = true;
    EXPECT_TRUE(WriteWorkLog(srvText("单据"), srvText("红冲单据"), srvText("XS-0001")));
    ASSERT_EQ(workLog.size(), 1);
    const QVariantList& a = workLog[0];
    ASSERT_EQ(a.size(), 12);
    EXPECT_EQ(a[0], srvText("00003"));
    EXPECT_EQ(a[1], srvText("00001"));
    EXPECT_EQ(a[2], srvText("I"));
    // The line carries the login date set above, not the server's 9 March, because ServerDating is
    // off.
    EXPECT_EQ(a[5], srvText("2024-02-03"));
    EXPECT_EQ(a[6], srvText("单据"));
    EXPECT_EQ(a[7], srvText("红冲单据"));
    EXPECT_EQ(a[8], srvText("XS-0001"));
    EXPECT_EQ(a[9], QString());
    EXPECT_EQ(a[10], QString());
    // A negative result code, here -1, turns into false for the caller.
    logOk = false;
    EXPECT_FALSE(WriteWorkLog(srvText("m"), srvText("a"), srvText("d")));
}

TEST_F(LoginServer, BusinessDateFromLoginOrServer)
{
    SetLoginDate(QDate(2024, 2, 3));
    EXPECT_EQ(GetBusinessDateText(), srvText("2024-02-03"));
    EXPECT_EQ(GetBusinessDateDigits(), srvText("20240203"));
    // From here the date comes from the server's clock and the login date of 3 February no longer
    // counts.
    WorkLogState().ServerDating = true;
    EXPECT_EQ(GetBusinessDate(), QDate(2024, 3, 9));
    EXPECT_EQ(GetBusinessDateText(), srvText("2024-03-09"));
    EXPECT_EQ(GetServerTime(), serverNow);

    // A failed call: the local time, and the connection left closed for the next reconnect.
    serverTimeFails = true;
    // The clock moves on between the readings, so the local time is checked against a window with
    // one second to spare on each side.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime t = GetServerTime();
    EXPECT_GE(t, before.addSecs(-1));
    EXPECT_LE(t, QDateTime::currentDateTime().addSecs(1));
    EXPECT_FALSE(dm->ComConnect.Connected());
    EXPECT_EQ(GetBusinessDate(), QDate::currentDate());
    EXPECT_EQ(GetBusinessDateText(), QDate::currentDate().toString(srvText("yyyy-MM-dd")));
}

} // namespace
