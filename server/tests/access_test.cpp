// What a client that merely connects, or a plain operator, can reach over TCP: the calls served
// before login, the administrators of account sets, the drug database attach, and how fast
// passwords can be tried.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/tests/WireCalls.h"
#include "wire/Channel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kSet = QStringLiteral("demo");
const QString kOther = QStringLiteral("other");
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kClerkPassword = QStringLiteral("s3cret");
const QString kOtherAdminPassword = QStringLiteral("other-admin");
const QString kDrugs = QStringLiteral("医保药品公布数据");

using servertest::byDisp;
using servertest::byName;
using servertest::pull;

qint64 resultOf(const wire::Reply& r)
{
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
}

qint64 changeDataBase(wire::Channel& ch, const QString& set)
{
    return resultOf(byName(ch, QStringLiteral("ChangeDataBase"), {set, QString(), QString(), 0}));
}

qint64 login(wire::Channel& ch, const QString& user, const QString& password)
{
    return resultOf(byName(ch, QStringLiteral("LoginOperator"), {user, password, 0}));
}

// A server on loopback over a data folder with the account sets "demo" (administrator with the
// empty password, a clerk with a password) and "other" (administrator with a password).
class Access : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::setLogEnabled(false);
        server::resetLoginThrottle();
        dataDir = tmp.filePath(QStringLiteral("data"));
        server = std::make_unique<server::Server>(dataDir);
        ASSERT_TRUE(server->ok()) << server->errorString().toStdString();
        QString err;
        ASSERT_TRUE(server->createAccountSet(kSet, QStringLiteral("演示账套"), &err)) << err.toStdString();
        ASSERT_TRUE(server->createAccountSet(kOther, QStringLiteral("别家账套"), &err)) << err.toStdString();
        exec(kSet, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, 'R1')"),
             {kClerk, store::hashPassword(kClerkPassword)});
        setAdminPassword(kOther, kOtherAdminPassword);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0)) << server->errorString().toStdString();
    }

    void TearDown() override
    {
        server::setLoginLimits({});
        server::resetLoginThrottle();
    }

    std::unique_ptr<wire::Channel> connect()
    {
        auto ch = std::make_unique<wire::TcpChannel>();
        QString err;
        EXPECT_TRUE(ch->open(QStringLiteral("127.0.0.1"), server->serverPort(), 5000, &err)) << err.toStdString();
        ch->setTimeoutMs(20000);
        return ch;
    }

    std::unique_ptr<wire::Channel> loggedIn(const QString& set, const QString& user, const QString& password)
    {
        auto ch = connect();
        EXPECT_EQ(changeDataBase(*ch, set), 0);
        EXPECT_EQ(login(*ch, user, password), 0);
        return ch;
    }

    void exec(const QString& file, const QString& sql, const QVariantList& binds)
    {
        QString err;
        auto db = store::Db::open(QDir(dataDir).filePath(file + QStringLiteral(".db")), &err);
        ASSERT_TRUE(db) << err.toStdString();
        store::Stmt st(db->handle(), sql);
        st.bindAll(binds);
        st.step();
        ASSERT_TRUE(st.error().isEmpty()) << st.error().toStdString();
    }

    void setAdminPassword(const QString& set, const QString& password)
    {
        exec(set, QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = ?"), {store::hashPassword(password), kAdmin});
    }

    QVariant catalogue(const QString& sql, const QVariantList& binds = {})
    {
        QString err;
        auto master = store::Db::open(QDir(dataDir).filePath(QStringLiteral("master.db")), &err);
        return master ? store::scalar(master->handle(), sql, binds) : QVariant();
    }

    qint64 idOf(const QString& set)
    {
        return catalogue(QStringLiteral("SELECT ID FROM TovraDataBaseQX WHERE DBName = ?"), {set}).toLongLong();
    }

    QTemporaryDir tmp;
    QString dataDir;
    std::unique_ptr<server::Server> server;
};

// ---- Before login ------------------------------------------------------------------------------

TEST_F(Access, BeforeLoginTheAccountSetListRunsNoClientSql)
{
    auto ch = connect();
    const QString list = QStringLiteral("TovraDataBaseQX Where 1=1  AND isNull(SetHide,0) <> 1  Order By [ID]");
    const QString batches[] = {
        list + QStringLiteral("; UPDATE TovraDataBaseQX SET DBCaption = 'renamed'"),
        QStringLiteral("TovraDataBaseQX; UPDATE TovraDataBaseQX SET DBCaption = 'renamed'"),
        QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1 OR 1=1 Order By [ID]"),
        QStringLiteral("AAAAACV Where 1=1 AND SetHide = 1 Order By [ID]"),
        QStringLiteral("TovraDataBaseQX Where 1=1 AND Upper(ShortcutKey)='X' Order By [ID]"),
    };
    for (const QString& text : batches) {
        const wire::Reply r = byDisp(*ch, 1108, {text, 0});
        EXPECT_TRUE(!r.error.isEmpty() || r.args.value(1).toLongLong() < 0) << text.toStdString();
    }
    EXPECT_EQ(catalogue(QStringLiteral("SELECT count(*) FROM TovraDataBaseQX WHERE DBCaption = 'renamed'")).toInt(), 0);

    // The wizard's own forms still list the account sets.
    exec(QStringLiteral("master"), QStringLiteral("UPDATE TovraDataBaseQX SET SetHide = 1, ShortcutKey = 'ALT+''' WHERE DBName = ?"),
         {kOther});
    const struct {
        QString text;
        QStringList names;
    } lists[] = {
        {list, {kSet}},
        {QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1  Order By [ID]"), {kOther}},
        {QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1  AND  Upper(ShortcutKey)='ALT+''' Order By [ID]"), {kOther}},
        {QStringLiteral("TovraDataBaseQX Where 1=1  AND isNull(SetHide,0) <> 1  AND  Upper(ShortcutKey)='CTRL+K' Order By [ID]"), {}},
    };
    for (const auto& l : lists) {
        const qint64 code = resultOf(byDisp(*ch, 1108, {l.text, 0}));
        const wire::Reply pulled = pull(*ch, QStringLiteral("QueryProvider"));
        QStringList names;
        if (pulled.packet) {
            int col = -1;
            for (int i = 0; i < pulled.packet->fields.size(); ++i)
                if (pulled.packet->fields[i].name == QLatin1String("DBName"))
                    col = i;
            ASSERT_GE(col, 0);
            for (const auto& row : pulled.packet->rows)
                names << row[col].toString();
        }
        EXPECT_EQ(names, l.names) << l.text.toStdString();
        EXPECT_EQ(code, l.names.isEmpty() ? -2 : 0) << l.text.toStdString();
    }
}

TEST_F(Access, BeforeLoginOnlyTheOpeningCallsAndTheLoginWizardsAreServed)
{
    // What a session may call anonymously; every other registered method, called with no
    // arguments, must be refused before it runs.
    const QSet<QString> named{QStringLiteral("testconnstate"), QStringLiteral("connectdb"),
                              QStringLiteral("changedatabase"), QStringLiteral("getdatabase"),
                              QStringLiteral("loginoperator"), QStringLiteral("srvlistdemosets"),
                              QStringLiteral("srvrestoredemoset")};
    const QSet<int> numbered{1105, 1108, 1207, 1208, 1224, 1244, 3063, 3068, 3396};
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0); // an open account set is not a login
    int refused = 0;
    for (const server::MethodInfo* m : server::Registry::instance().all()) {
        const bool open = m->disp ? numbered.contains(m->disp) : named.contains(m->name.toLower());
        if (open || m->name == QLatin1String("SrvSignOff"))
            continue;
        const wire::Reply r = m->disp ? byDisp(*ch, m->disp, {}) : byName(*ch, m->name, {});
        EXPECT_EQ(r.error, QStringLiteral("not logged in")) << m->disp << " " << m->name.toStdString();
        ++refused;
    }
    EXPECT_GT(refused, 100);
}

// ---- Administrators of account sets ------------------------------------------------------------

TEST_F(Access, AFurtherAccountSetNeedsTheAdministratorOfAnExistingOne)
{
    auto anon = connect();
    EXPECT_FALSE(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})
                     .error.isEmpty());
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), QStringLiteral("guess"), 0})), -101);
    EXPECT_FALSE(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})
                     .error.isEmpty());
    EXPECT_FALSE(server->accountSetExists(QStringLiteral("mine")));

    // The administrator of "other" proves itself as the wizard does, then creates.
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})), 0);
    EXPECT_TRUE(server->accountSetExists(QStringLiteral("mine")));

    // So does an administrator logged into its set.
    auto admin = loggedIn(kSet, kAdmin, QString());
    EXPECT_EQ(resultOf(byDisp(*admin, 1208, {QStringLiteral("QX"), QStringLiteral("mine2"), QString(), QString(), 0})), 0);
    // A clerk does not.
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_FALSE(byDisp(*clerk, 1208, {QStringLiteral("QX"), QStringLiteral("mine3"), QString(), QString(), 0}).error.isEmpty());
}

TEST(AccessNewInstallation, TheFirstAccountSetIsCreatedWithoutAnAdministrator)
{
    server::setLogEnabled(false);
    QTemporaryDir tmp;
    server::Server server(tmp.filePath(QStringLiteral("data")));
    ASSERT_TRUE(server.ok());
    auto ch = std::make_unique<wire::InProcessChannel>(server.openInProcessSession());
    EXPECT_EQ(resultOf(byDisp(*ch, 3396, {0, QStringLiteral("sa"), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*ch, 1208, {QStringLiteral("QX"), QStringLiteral("first"), QStringLiteral("一店"), QString(), 0})), 0);
    // The next one is no longer open to anybody.
    auto late = std::make_unique<wire::InProcessChannel>(server.openInProcessSession());
    EXPECT_FALSE(byDisp(*late, 1208, {QStringLiteral("QX"), QStringLiteral("second"), QString(), QString(), 0}).error.isEmpty());
    EXPECT_EQ(server.accountSets(), QStringList{QStringLiteral("first")});
}

TEST_F(Access, TheAdministratorOfOneAccountSetHasNoPowerOverAnother)
{
    const qint64 other = idOf(kOther);
    ASSERT_GT(other, 0);
    auto admin = loggedIn(kSet, kAdmin, QString());
    EXPECT_FALSE(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0}).error.isEmpty());
    EXPECT_FALSE(byDisp(*admin, 1216, {QStringLiteral("QX"), kOther, QStringLiteral("copy"), QStringLiteral("Backup"), QString(), 0})
                     .error.isEmpty());
    // Restoring reads backups, never the live file of another set.
    EXPECT_NE(resultOf(byDisp(*admin, 1217, {QStringLiteral("QX"), QStringLiteral("stolen"),
                                             QDir(dataDir).filePath(kOther + QStringLiteral(".db")), QString(),
                                             QStringLiteral("Backup"), QString(), 0})),
              0);
    EXPECT_FALSE(server->accountSetExists(QStringLiteral("stolen")));
    EXPECT_TRUE(server->accountSetExists(kOther));

    // Its own set's backup is its to restore.
    ASSERT_EQ(resultOf(byDisp(*admin, 1216, {QStringLiteral("QX"), kSet, QStringLiteral("mine"), QStringLiteral("Backup"), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*admin, 1217, {QStringLiteral("QX"), QStringLiteral("restored"),
                                             QDir(dataDir).filePath(QStringLiteral("Backup/mine")), QString(),
                                             QStringLiteral("Backup"), QString(), 0})),
              0);

    // With the other set's administrator password the same session deletes it.
    EXPECT_EQ(resultOf(byDisp(*admin, 3396, {0, QStringLiteral("sa"), QStringLiteral("wrong"), 0})), -101);
    EXPECT_FALSE(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0}).error.isEmpty());
    EXPECT_EQ(resultOf(byDisp(*admin, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0})), 0);
    EXPECT_FALSE(server->accountSetExists(kOther));

    // The administrator of a set made by anybody is nothing elsewhere: a clerk cannot delete either.
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_FALSE(byDisp(*clerk, 1055, {QStringLiteral("QX"), idOf(QStringLiteral("restored")), QString(), 0}).error.isEmpty());
}

// ---- The drug database -------------------------------------------------------------------------

TEST_F(Access, OnlyTheDrugDatabaseAttachesByItsOwnName)
{
    QDir(dataDir).mkpath(QStringLiteral("DATA"));
    ASSERT_TRUE(QFile::copy(QDir(dataDir).filePath(kOther + QStringLiteral(".db")),
                            QDir(dataDir).filePath(QStringLiteral("DATA/") + kOther + QStringLiteral(".db"))));
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    const struct {
        QString folder;
        QString name;
    } refused[] = {
        {QStringLiteral("."), kOther},
        {QStringLiteral("."), QStringLiteral("master")},
        {QStringLiteral("DATA"), kOther},
        {QStringLiteral("DATA/.."), kOther},
        {QStringLiteral("."), kDrugs},
        {QStringLiteral("DATA"), kDrugs + QStringLiteral("/../../other")},
    };
    for (const auto& r : refused) {
        EXPECT_LT(resultOf(byDisp(*clerk, 3394, {r.folder, r.name, 0})), 0) << r.folder.toStdString() << " " << r.name.toStdString();
        EXPECT_LT(resultOf(byDisp(*clerk, 1223, {QStringLiteral("SELECT PersonID FROM [%1].[dbo].[AAAAACV]").arg(r.name), 0})), 0);
    }

    QString err;
    {
        auto drugs = store::Db::open(QDir(dataDir).filePath(QStringLiteral("DATA/") + kDrugs + QStringLiteral(".db")), &err);
        ASSERT_TRUE(drugs) << err.toStdString();
        ASSERT_TRUE(drugs->exec(QStringLiteral("CREATE TABLE DBVersion(Version TEXT); INSERT INTO DBVersion VALUES('2026.1');"), &err));
    }
    EXPECT_EQ(resultOf(byDisp(*clerk, 3394, {QStringLiteral("DATA"), kDrugs, 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*clerk, 1223, {QStringLiteral("SELECT Version FROM [%1].[dbo].[DBVersion]").arg(kDrugs), 0})), 0);
}

// ---- Guessing passwords ------------------------------------------------------------------------

server::LoginLimits testLimits()
{
    server::LoginLimits l;
    l.freeFailures = 2;
    l.firstDelayMs = 150;
    l.maxDelayMs = 300;
    l.operatorLockAfter = 5;
    l.addressFreeFailures = 6;
    l.addressLockAfter = 8;
    l.lockSeconds = 1;
    return l;
}

// The server's log lines written while it lives, read from a file standing in for stderr.
class LogCapture {
public:
    LogCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const QByteArray path = m_file.filePath(QStringLiteral("log")).toLocal8Bit();
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
        server::setLogEnabled(true);
    }
    ~LogCapture() { release(); }

    QString text()
    {
        release();
        QFile f(m_file.filePath(QStringLiteral("log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void release()
    {
        if (m_saved < 0)
            return;
        server::setLogEnabled(false);
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryDir m_file;
    int m_saved = -1;
};

qint64 timedLogin(wire::Channel& ch, const QString& user, const QString& password, qint64* ms)
{
    QElapsedTimer t;
    t.start();
    const qint64 code = login(ch, user, password);
    *ms = t.elapsed();
    return code;
}

TEST_F(Access, RepeatedWrongPasswordsAreSlowedThenLockedARightOneIsNot)
{
    server::setLoginLimits(testLimits());
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    qint64 right = 0, ms = 0;
    ASSERT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &right), 0);
    // Two free failures, then each try waits longer, and the fifth failure locks the clerk.
    const QString guess = QStringLiteral("guess-7Qz");
    const qint64 minimumWait[] = {0, 0, 0, 150, 300};
    LogCapture log;
    // A wait runs from the failure before it, which the previous try recorded after it began.
    QElapsedTimer clock;
    clock.start();
    qint64 previousStart = 0;
    for (qint64 wait : minimumWait) {
        const qint64 start = clock.elapsed();
        EXPECT_EQ(login(*ch, kClerk, guess), -1);
        EXPECT_GE(clock.elapsed() - previousStart, wait);
        previousStart = start;
    }
    // Locked: even the right password is refused, at once.
    EXPECT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &ms), -1);
    EXPECT_LT(ms, 150);
    const QString lines = log.text();
    EXPECT_TRUE(lines.contains(QStringLiteral("operator demo/00001 locked"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(guess) || lines.contains(kClerkPassword)) << lines.toStdString();
    EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
    // Another operator from the same address logs in without waiting for the clerk's lock.
    EXPECT_EQ(timedLogin(*ch, kAdmin, QString(), &ms), 0);
    EXPECT_LT(ms, right + 500);

    // The lock ends after its time; a right login then clears the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), 0);
    EXPECT_EQ(timedLogin(*ch, kClerk, QStringLiteral("guess"), &ms), -1);
    EXPECT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &ms), 0);
    EXPECT_LT(ms, right + 500);
}

TEST_F(Access, ThePasswordCheckOfASignatureSharesTheThrottle)
{
    server::setLoginLimits(testLimits());
    auto admin = loggedIn(kSet, kAdmin, QString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kClerk, QStringLiteral("guess"), 0})), -1);
    EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kClerk, kClerkPassword, 0})), -1);
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), -1);
    // The lock is the clerk's on this account set, not the administrator's session.
    EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kAdmin, QString(), 0})), 0);
}

TEST_F(Access, ManyOperatorsTriedFromOneAddressLockTheAddress)
{
    server::setLoginLimits(testLimits());
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(login(*ch, QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("guess")), -1);
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), -1);
    // The in-process client of this machine is another address.
    auto local = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    ASSERT_EQ(changeDataBase(*local, kSet), 0);
    EXPECT_EQ(login(*local, kClerk, kClerkPassword), 0);
}

TEST_F(Access, AWaitingLoginHoldsUpNoOtherSession)
{
    server::LoginLimits l = testLimits();
    l.freeFailures = 0;
    l.firstDelayMs = l.maxDelayMs = 1000;
    server::setLoginLimits(l);
    std::atomic<qint64> waited{0};
    std::thread guesser([&] {
        auto ch = connect();
        changeDataBase(*ch, kSet);
        login(*ch, kClerk, QStringLiteral("guess"));
        qint64 ms = 0;
        timedLogin(*ch, kClerk, QStringLiteral("guess"), &ms);
        waited = ms;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer t;
    t.start();
    auto other = loggedIn(kSet, kAdmin, QString());
    EXPECT_EQ(resultOf(byDisp(*other, 1223, {QStringLiteral("SELECT 1"), 0})), 0);
    EXPECT_LT(t.elapsed(), 600);
    guesser.join();
    EXPECT_GE(waited.load(), 900);
}

} // namespace
