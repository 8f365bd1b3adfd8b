// Outside libraries: the calculator started once, the supervision and barcode-payment drivers
// with their reply rules, and the matching of goods against a published drug database attached
// on a real in-process server.
#include "LookupFixture.h"

#include "core/login/Settings.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/server/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace ycb;

namespace {

// Records the message boxes and answers them with `answer`.
struct Prompts {
    // The handler captures `this`, so the object has to stay where it was built while the handler
    // is installed. Tests open a block around a Prompts when the next step needs a fresh list or
    // another answer.
    explicit Prompts(QString answer = QStringLiteral("myok"))
        : scope([this, answer](const QString& caption, const QString& text, auto&&...) {
              // Caption and text are joined by a bar, so one comparison checks both, as in
              // "错误|没有找到桌面计算器".
              shown << caption + QLatin1Char('|') + text;
              return answer;
          })
    {
    }
    // Declared before `scope` on purpose: members are built in this order and destroyed in
    // reverse, so the list exists for as long as the handler that appends to it.
    QStringList shown;
    ScopedMessagePrompt scope;
};

// A payment driver whose answers the test sets beforehand: `reply` comes back from CodeBarPay,
// `cancel` from CancelPay and `loads` from Load. The object is moved into SetBarcodePayLibrary, so
// the amount it receives is written to a variable of the test instead of a member.
struct ScriptedPay : TBarcodePayLibrary {
    QString reply;
    int cancel = 0;
    bool loads = true;
    // Not owned. It points at the test's own variable, which has to outlive the installed library.
    qint64* centsSeen;
    explicit ScriptedPay(qint64* c) : centsSeen(c) {}
    bool Load() override { return loads; }
    QString CodeBarPay(const QString&, const QString&, qint64 cents, int) override
    {
        *centsSeen = cents;
        return reply;
    }
    int CancelPay(const QString&, qint64 cents) override
    {
        *centsSeen = cents;
        return cancel;
    }
    void Unload() override {}
};

TEST(Calculator, StartedOnlyWhenNotRunning)
{
    // Counts launches, while `sleeper` is a real process, so RunCalculator has a live process ID
    // to judge by. The launcher holds both by reference and must be replaced before they go out of
    // scope.
    int starts = 0;
    QProcess sleeper;
    SetCalculatorLauncher([&] {
        ++starts;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        // The process ID is only valid once the process has started, and zero would be read as a
        // failed launch.
        sleeper.waitForStarted();
        return sleeper.processId();
    });
    Prompts prompts;
    RunCalculator();
    RunCalculator(); // still running: not started again
    EXPECT_EQ(starts, 1);
    sleeper.kill();
    // Waiting after the kill reaps the child. Until then the dead process still owns its ID, and a
    // check by ID could take it for a running calculator.
    sleeper.waitForFinished();
    RunCalculator();
    EXPECT_EQ(starts, 2);
    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A process ID of zero stands for a launch that did not succeed, which is the one case here
    // that shows a message.
    SetCalculatorLauncher([] { return qint64(0); });
    RunCalculator();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].startsWith(QStringLiteral("错误|没有找到桌面计算器"))) << prompts.shown[0].toStdString();
    // An empty launcher hands the choice back to the search along the PATH, which the next test
    // relies on.
    SetCalculatorLauncher({});
}

// The calculators of the PATH: the first found is started; F2 again brings it to the front
// through the window tool, or starts again one that shows its running window itself, and
// starts no second one of the others. With none installed the message names what to install.
TEST(Calculator, FoundOnThePathAndBroughtToTheFront)
{
    struct Case {
        const char* calculator;
        bool windowTool;
        int startsAfterTwoPresses;
        bool raised;
    };
    // Three outcomes of a second press: kcalc with the window tool is started once and raised,
    // gnome-calculator is started twice and raises itself, xcalc without the tool is started once
    // and nothing is raised.
    const Case cases[] = {{"kcalc", true, 1, true}, {"gnome-calculator", false, 2, false}, {"xcalc", false, 1, false}};
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calculator);
        QTemporaryDir bin;
        // An ASSERT inside a lambda leaves only the lambda, so the calls are wrapped in
        // ASSERT_NO_FATAL_FAILURE to stop the test itself when a script cannot be written.
        const auto script = [&bin](const QString& name, const QString& body) {
            QFile f(bin.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        const QString started = bin.filePath(QStringLiteral("started")), raised = bin.filePath(QStringLiteral("raised"));
        // `$$` is the shell's process ID and `exec` keeps it for the sleep that replaces the
        // shell, so the recorded number is that of the process still running. The path to sleep is
        // absolute because the PATH will soon hold nothing but this directory.
        ASSERT_NO_FATAL_FAILURE(script(QLatin1String(c.calculator), QStringLiteral("echo $$ >> '%1'\nexec /bin/sleep 30").arg(started)));
        if (c.windowTool)
            ASSERT_NO_FATAL_FAILURE(script(QStringLiteral("xdotool"), QStringLiteral("echo \"$@\" >> '%1'").arg(raised)));
        // The PATH is replaced, not extended, so a calculator or window tool installed on the
        // machine running the test cannot change the outcome.
        qputenv("PATH", QFile::encodeName(bin.path()));
        // A file that does not exist yet gives an empty list. That lets the wait below poll before
        // the script has written anything, and makes a window tool that was never called compare
        // equal to no lines.
        const auto lines = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
        };
        Prompts prompts;
        RunCalculator();
        // The script writes its line some time after the launch, so the second press waits for it.
        // Otherwise the count could be read too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines(started).size() == 1; }, 10000));
        RunCalculator();
        if (c.startsAfterTwoPresses > 1)
            EXPECT_TRUE(QTest::qWaitFor([&] { return lines(started).size() == c.startsAfterTwoPresses; }, 10000));
        const QStringList pids = lines(started);
        EXPECT_EQ(pids.size(), c.startsAfterTwoPresses);
        // The window tool must be given the ID of the first process. `value(0)` yields an empty
        // string for an empty list, so a failed start shows as a mismatch and not as an index out
        // of range.
        EXPECT_EQ(lines(raised), c.raised ? QStringList{QStringLiteral("search --onlyvisible --pid %1 windowactivate").arg(pids.value(0))}
                                          : QStringList());
        EXPECT_TRUE(prompts.shown.isEmpty());
        for (const QString& pid : pids)
            ::kill(pid_t(pid.toLongLong()), SIGKILL);
        SetCalculatorLauncher({}); // forgets the one started
    }
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    Prompts prompts;
    RunCalculator();
    // Restored ahead of the assertion, because a failing ASSERT_EQ leaves the function at once and
    // later tests would run with an empty PATH.
    qputenv("PATH", path);
    ASSERT_EQ(prompts.shown.size(), 1);
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"})
        EXPECT_TRUE(prompts.shown[0].contains(QLatin1String(name))) << prompts.shown[0].toStdString();
}

// The simulated library answers a function name with "OK:" and that name, and refuses FAIL. A
// refused call still fills `reply` with the reason, whereas a call without a library leaves it
// alone.
TEST(SuperviseBureau, RepliesAndFailures)
{
    SetSuperviseLibrary(CreateSimulatedSuperviseLibrary());
    ASSERT_TRUE(LoadSuperviseLibrary());
    QString reply;
    EXPECT_TRUE(CallSuperviseBureau(QStringLiteral("QUERY"), QStringLiteral("x"), 100, reply));
    EXPECT_EQ(reply, QStringLiteral("OK:QUERY"));
    EXPECT_FALSE(CallSuperviseBureau(QStringLiteral("FAIL"), QString(), 100, reply));
    EXPECT_TRUE(reply.startsWith(QStringLiteral("失败:"))) << reply.toStdString();

    // A library that is not installed: the call fails without a reply.
    ClearSysParamCache();
    SetSuperviseLibrary(nullptr);
    // A known text is put in first, so that an untouched output can be told from one that was
    // emptied.
    reply = QStringLiteral("kept");
    EXPECT_FALSE(CallSuperviseBureau(QStringLiteral("QUERY"), QString(), 100, reply));
    EXPECT_EQ(reply, QStringLiteral("kept"));
    SetSuperviseLibrary(nullptr);
}

TEST(BarcodePay, ReplyRules)
{
    qint64 cents = -1;
    // A reply counts as paid when it begins with W or A and is long enough: W with 18 digits (19
    // characters) and A with 19 digits (20) pass, while W with 17 digits fails on length and X
    // with 18 digits on its letter. Failed replies are quoted in the message, but blank ones
    // produce no message at all.
    const struct {
        const char* reply;
        bool paid;
        const char16_t* message;
    } cases[] = {
        {"W123456789012345678", true, u"提示|订单支付成功:W123456789012345678"},
        {"A1234567890123456789", true, u"提示|订单支付成功:A1234567890123456789"},
        {"W12345678901234567", false, u"提示|订单支付失败,错误信息:W12345678901234567"}, // 18 characters
        {"X123456789012345678", false, u"提示|订单支付失败,错误信息:X123456789012345678"},
        {"", false, nullptr},
        {"   ", false, nullptr},
    };
    for (const auto& c : cases) {
        auto lib = std::make_unique<ScriptedPay>(&cents);
        lib->reply = QLatin1String(c.reply);
        SetBarcodePayLibrary(std::move(lib));
        Prompts prompts;
        QString number = QStringLiteral("none");
        // The amount reaches the driver in hundredths with the rest cut off: 12.349 becomes 1234,
        // where rounding 1234.9 would have given 1235.
        EXPECT_EQ(PayByBarCode(QStringLiteral("2834"), number, 12.349), c.paid) << c.reply;
        EXPECT_EQ(cents, 1234);
        // The payment number is written only on success; after a refusal the caller's "none" is
        // still there.
        EXPECT_EQ(number, c.paid ? QLatin1String(c.reply) : QStringLiteral("none"));
        EXPECT_EQ(prompts.shown, c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList()) << c.reply;
    }

    auto lib = std::make_unique<ScriptedPay>(&cents);
    // A result of 1 from CancelPay counts as a refund made, and the amount is converted as for a
    // payment: 5 becomes 500.
    lib->cancel = 1;
    SetBarcodePayLibrary(std::move(lib));
    {
        Prompts prompts;
        EXPECT_TRUE(RefundBarCodePay(QStringLiteral("W1"), 5));
        EXPECT_EQ(cents, 500);
        EXPECT_EQ(prompts.shown, QStringList({QStringLiteral("提示|支付单号:W1 退款成功！")}));
    }
    lib = std::make_unique<ScriptedPay>(&cents);
    // A driver that does not load ends the payment with false and no message from PayByBarCode.
    lib->loads = false;
    SetBarcodePayLibrary(std::move(lib));
    {
        Prompts prompts;
        QString number;
        EXPECT_FALSE(PayByBarCode(QStringLiteral("2834"), number, 1));
        EXPECT_TRUE(prompts.shown.isEmpty());
    }

    // The simulated device pays and refunds what it paid, once.
    SetBarcodePayLibrary(CreateSimulatedBarcodePayLibrary());
    Prompts prompts;
    QString number;
    ASSERT_TRUE(PayByBarCode(QStringLiteral("2834"), number, 9.9));
    // Nineteen characters is the length of the shortest reply accepted in the cases above, so the
    // simulated number passes the same rule.
    EXPECT_EQ(number.size(), 19);
    EXPECT_TRUE(RefundBarCodePay(number, 9.9));
    // The number and amount are the same as in the line before, so only the refund already made
    // can be the reason for the refusal.
    EXPECT_FALSE(RefundBarCodePay(number, 9.9));
    EXPECT_FALSE(PayByBarCode(QStringLiteral("0000"), number, 9.9));
    SetBarcodePayLibrary(nullptr);
}

TEST(SqlServerConnection, ConnectorDecidesAndErrorsAreKept)
{
    QString error;
    EXPECT_FALSE(TestSqlServerConnection(1, QStringLiteral("host"), QStringLiteral("shop"), QString(), QString(), error));
    EXPECT_FALSE(error.isEmpty()); // no client installed

    TSqlServerLogin seen;
    // The connector reports failure by throwing. TestSqlServerConnection has to catch that, answer
    // false and hand the exception's text to the caller unchanged.
    SetSqlServerConnector([&](const TSqlServerLogin& login, QString& err) {
        seen = login;
        if (login.Password != QLatin1String("right"))
            throw std::runtime_error("Login failed for user 'sa'.");
        err.clear();
        return true;
    });
    EXPECT_TRUE(TestSqlServerConnection(2, QStringLiteral("10.0.0.5"), QStringLiteral("shop"), QStringLiteral("sa"),
                                        QStringLiteral("right"), error));
    EXPECT_EQ(seen.Server, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(seen.Mode, 2);
    EXPECT_FALSE(TestSqlServerConnection(2, QStringLiteral("10.0.0.5"), QStringLiteral("shop"), QStringLiteral("sa"),
                                         QStringLiteral("wrong"), error));
    EXPECT_EQ(error, QStringLiteral("Login failed for user 'sa'."));
    // The connector refers to the local `seen`, so it is removed before the function returns.
    SetSqlServerConnector({});
}

class DrugCodes : public lookuptest::LookupTest {
protected:
    // Writes a small published database below the fixture's directory: two drugs with permit codes
    // and one herbal piece. It uses ASSERT and therefore returns void, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void installDrugDatabase(const QString& version)
    {
        QDir(dir.path()).mkpath(QStringLiteral("DATA"));
        QString err;
        auto drugs = store::Db::open(dir.filePath(QStringLiteral("DATA/医保药品公布数据.db")), &err);
        ASSERT_TRUE(drugs) << err.toStdString();
        // These become the remaining columns of the herbal table. The inserted row fills only 炮制方法
        // and leaves the others NULL.
        QStringList herbal;
        for (const char* f : {"炮制方法", "功效分类", "药材科（族）来源", "药材种来源", "药用部位", "性味与归经", "功能与主治",
                              "用法与用量", "医保支付政策", "标准名称"})
            herbal << QStringLiteral("\"%1\" TEXT").arg(QString::fromUtf8(f));
        ASSERT_TRUE(drugs->exec(
            QStringLiteral("CREATE TABLE DBVersion(Version TEXT); INSERT INTO DBVersion VALUES('%1');"
                           "CREATE TABLE 药品总表(批准文号 TEXT, 药品代码 TEXT, 注册名称 TEXT, 药品企业 TEXT, 药品本位码 TEXT, 实际规格 TEXT, "
                           "包装材质 TEXT, 最小制剂单位 TEXT, 医保药品名称 TEXT, 注册剂型 TEXT, 最小包装数量 REAL);"
                           "INSERT INTO 药品总表 VALUES('国药准字H20000001', 'XA01', '阿莫西林胶囊', '华北制药', '8690', '0.25g', '铝塑', '粒', NULL, '胶囊剂', 24);"
                           "INSERT INTO 药品总表 VALUES('Z44020001', 'ZB02', '板蓝根颗粒', '白云山', '8691', '10g', '袋', '袋', '板蓝根', '颗粒剂', 20);"
                           "CREATE TABLE 中药饮片(中药饮片名称 TEXT, 中药饮片代码 TEXT, 药材名称 TEXT, %2);"
                           "INSERT INTO 中药饮片(中药饮片名称, 中药饮片代码, 药材名称, 炮制方法) VALUES('黄芪片', 'T0101', '黄芪', '切片');")
                .arg(version, herbal.join(u',')),
            &err))
            << err.toStdString();
    }
};

TEST_F(DrugCodes, MatchingUpdatesGoodsFromThePublishedDatabase)
{
    // The goods carry the permit code without the 国药准字 prefix of the published row, and no package
    // quantity, yet they must match.
    const QString amox = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                 {{QStringLiteral("LongName"), QStringLiteral("阿莫西林")}, {QStringLiteral("PermitCode"), QStringLiteral("H20000001")}});
    // Matches on permit code and on package size, 20 in both places. The next goods share the
    // permit code but hold 50 per package, so they must stay without a code.
    const QString granules = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                     {{QStringLiteral("LongName"), QStringLiteral("板蓝根")}, {QStringLiteral("PermitCode"), QStringLiteral("Z44020001")},
                                      {QStringLiteral("MinPackageQty"), 20}});
    const QString wrongPack = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                      {{QStringLiteral("LongName"), QStringLiteral("板蓝根大包")}, {QStringLiteral("PermitCode"), QStringLiteral("Z44020001")},
                                       {QStringLiteral("MinPackageQty"), 50}});
    // Has no permit code, so the herbal table can match it only by its name.
    const QString herb = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("黄芪片")}});
    {
        Prompts prompts;
        EXPECT_FALSE(MatchInsuranceDrugCodes()); // not installed on the server
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(prompts.shown[0].startsWith(QStringLiteral("错误|初始化医保药品公布数据失败！\r\n错误信息： ")));
    }
    ASSERT_NO_FATAL_FAILURE(installDrugDatabase(QStringLiteral("2021-09-01")));
    {
        // Any answer but consent must leave the goods alone, so the code column is read back after
        // the refusal.
        Prompts cancel(QStringLiteral("mycancel"));
        EXPECT_FALSE(MatchInsuranceDrugCodes());
        EXPECT_EQ(scalar(QStringLiteral("SELECT TrueCode FROM AAAAAFT WHERE SelfID = '%1'").arg(amox)).toString(), QString());
    }
    Prompts prompts;
    ASSERT_TRUE(MatchInsuranceDrugCodes());
    // The list may hold boxes shown earlier in the run, so the closing message is looked for at
    // its end.
    EXPECT_TRUE(prompts.shown.last().startsWith(QStringLiteral("提示|医保药品批量对码完成，请到药品资料中检查医保代码！")));
    const auto col = [&](const QString& id, const char* c) {
        return scalar(QStringLiteral("SELECT %1 FROM AAAAAFT WHERE SelfID = '%2'").arg(QLatin1String(c), id)).toString();
    };
    EXPECT_EQ(col(amox, "TrueCode"), QStringLiteral("XA01"));
    EXPECT_EQ(col(amox, "LongName"), QStringLiteral("阿莫西林胶囊"));
    // The alias comes from the published 医保药品名称, which is NULL for this drug. The granules have
    // 板蓝根 there and receive it as alias.
    EXPECT_EQ(col(amox, "AliasName"), QString());
    EXPECT_EQ(col(granules, "TrueCode"), QStringLiteral("ZB02"));
    EXPECT_EQ(col(granules, "AliasName"), QStringLiteral("板蓝根"));
    EXPECT_EQ(col(wrongPack, "TrueCode"), QString()); // another package size
    EXPECT_EQ(col(herb, "TrueCode"), QStringLiteral("T0101"));
    EXPECT_EQ(col(herb, "CustomField1"), QStringLiteral("切片"));
    // Dosage forms are stored as classes under index 99, and the goods refer to them by SelfID.
    // The two published drugs bring two forms, 胶囊剂 and 颗粒剂, hence the count of 2.
    const QString capsule = scalar(QStringLiteral("SELECT SelfID FROM AAAACCD WHERE ParentIndexID = 99 AND LongName = '胶囊剂'")).toString();
    EXPECT_FALSE(capsule.isEmpty());
    EXPECT_EQ(col(amox, "DrugTypeID"), capsule);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACCD WHERE ParentIndexID = 99")).toInt(), 2);
    ASSERT_TRUE(MatchInsuranceDrugCodes()); // again: the form classes are replaced, not added
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACCD WHERE ParentIndexID = 99")).toInt(), 2);
}

} // namespace
