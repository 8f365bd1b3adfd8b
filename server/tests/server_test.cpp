// The server end to end over both channels: the opening calls, login and rights, prepared rows,
// refused and faulty calls, broken frames, restarts.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/tests/WireCalls.h"
#include "wire/Channel.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The name is also the file name: the fixture opens demo.db in the data folder directly, so this
// value and those paths must change together.
const QString kSet = QStringLiteral("demo");
// A new account set accepts this operator with an empty password, which is why open() can use it
// with its defaults.
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kClerkPassword = QStringLiteral("s3cret");

// Test-only methods in a DispID block no client uses.
constexpr int kDispWhoIs = 99901;
constexpr int kDispWrite = 99902;
constexpr int kDispThrow = 99903;
constexpr int kDispAdminOnly = 99904;

// Handlers count call arguments from 0, and the last argument is the slot for the result code. The
// registry is one per process, so these methods stay registered across all servers the tests
// create.
void registerTestMethods()
{
    using namespace server;
    Registry& r = Registry::instance();
    // (user ID, var answer): the operator a user-ID argument resolves to.
    r.add({kDispWhoIs, QStringLiteral("TestWhoIs"), Access::Operator, Tx::None,
           [](Call& c) { c.set(1, c.requireOwnUser(0)); }});
    // (value, fail: 0 none / 1 negative result / 2 throw, R): inserts the value, then fails as told.
    r.add({kDispWrite, QStringLiteral("TestWrite"), Access::Operator, Tx::Write, [](Call& c) {
               // Statement parameters count from 1 while call arguments count from 0. The insert
               // runs before any failure is raised, so a row missing afterwards proves a rollback
               // and not a skipped write.
               store::Stmt ins(c.handle(), QStringLiteral("INSERT INTO TestRows(v) VALUES(?)"));
               ins.bind(1, c.arg(0));
               ins.step();
               if (c.integer(1) == 2)
                   throw MethodError("refused after writing");
               // A negative result is an ordinary reply without error text, unlike the throw
               // above; the row must vanish all the same.
               c.setResult(c.integer(1) == 1 ? -5 : 0);
           }});
    // This throws a plain std::runtime_error instead of MethodError, so the caller should see
    // "internal error".
    r.add({kDispThrow, QStringLiteral("TestThrow"), Access::Operator, Tx::None,
           [](Call&) { throw std::runtime_error("handler bug"); }});
    r.add({kDispAdminOnly, QStringLiteral("TestAdminOnly"), Access::Admin, Tx::None, [](Call& c) { c.setResult(0); }});
}

// A data folder with the account set "demo", a clerk with a password and a scratch table.
class ServerFixture {
public:
    // Order matters: the server must run before it can create the account set, and demo.db must
    // exist before rows and tables go into it. ASSERT_ macros return from the function and cannot
    // stand in a constructor, hence EXPECT_ here.
    ServerFixture()
    {
        server::setLogEnabled(false);
        dataDir = tmp.filePath(QStringLiteral("data"));
        start();
        QString err;
        EXPECT_TRUE(server->createAccountSet(kSet, QStringLiteral("演示账套"), &err)) << err.toStdString();
        auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
        EXPECT_TRUE(db);
        store::Stmt ins(db->handle(),
                        QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, 'R1')"));
        // The column takes the hash, not the plain password; the login compares against what
        // hashPassword produced.
        ins.bindAll({kClerk, store::hashPassword(kClerkPassword)});
        ins.step();
        EXPECT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        // There is no unique key, so an insert carried out twice would show up as a count of 2.
        EXPECT_TRUE(db->exec(QStringLiteral("CREATE TABLE TestRows(v INTEGER)")));
        EXPECT_TRUE(db->exec(QStringLiteral("CREATE TABLE TestDates(n INTEGER, d DATETIME, t VARCHAR(400))")));
    }

    // Also called a second time by the restart test, on the same data folder.
    void start()
    {
        // The assignment builds the new server before it destroys an old one. A caller that
        // restarts must reset the pointer first, or two servers would hold the same folder for a
        // moment.
        server = std::make_unique<server::Server>(dataDir);
        ASSERT_TRUE(server->ok()) << server->errorString().toStdString();
        // Each test has its own fixture but all share the registry, so only the first start in the
        // process registers the methods.
        static std::once_flag once;
        std::call_once(once, registerTestMethods);
    }

    // Reads through a connection of its own instead of a session's, so rows count only once they
    // are committed.
    int count(const QString& sql)
    {
        QString err;
        auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
        return store::scalar(db->handle(), sql).toInt();
    }

    // Members are destroyed in reverse order: the server goes first and the temporary folder last,
    // so the folder is not removed under a running server.
    QTemporaryDir tmp;
    QString dataDir;
    std::unique_ptr<server::Server> server;
};

// A failed connection is recorded but the channel is still returned. The time limits make a silent
// server fail the test instead of blocking it.
std::unique_ptr<wire::Channel> tcpChannel(quint16 port)
{
    auto ch = std::make_unique<wire::TcpChannel>();
    QString err;
    EXPECT_TRUE(ch->open(QStringLiteral("127.0.0.1"), port, 5000, &err)) << err.toStdString();
    ch->setTimeoutMs(10000);
    return ch;
}

using servertest::byDisp;
using servertest::byName;
using servertest::pull;

// Callers send a placeholder 0 as the last argument and the server answers with the result code
// there. An error reply has no arguments and gives -999, a code no test expects, so the caller's
// comparison fails too.
qint64 resultOf(const wire::Reply& r)
{
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.args.isEmpty());
    return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
}

// The opening calls as the client makes them; returns the login tag the server handed out.
QString open(wire::Channel& ch, const QString& user = kAdmin, const QString& password = QString())
{
    EXPECT_EQ(resultOf(byName(ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
    // An empty third argument means no earlier login is being continued. The server fills that
    // slot with a new tag, before anyone has logged in; the login that follows is then bound to
    // it.
    const wire::Reply cd = byName(ch, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0});
    EXPECT_EQ(resultOf(cd), 0);
    EXPECT_EQ(resultOf(byName(ch, QStringLiteral("LoginOperator"), {user, password, 0})), 0);
    // value(2) gives an empty string when the reply is too short, where indexing would run out of
    // range.
    return cd.args.value(2).toString();
}

// Returns 0 when rows are ready, -2 when the query is valid but finds none, and -1 when the SQL
// fails. The rows stay on the server until pull() asks QueryProvider2 for them.
qint64 prepareSql(wire::Channel& ch, const QString& sql)
{
    return resultOf(byDisp(ch, 1223, {sql, 0}));
}

enum class Transport { InProcess, Tcp };

// GoogleTest builds a new object for each test and transport, so no test sees another's rows. The
// ServerFixture base is constructed before SetUp runs, so the server already exists there.
class ServerCalls : public ::testing::TestWithParam<Transport>, public ServerFixture {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which connect() reads back through
        // serverPort(). The in-process variant needs no listener.
        if (GetParam() == Transport::Tcp)
            ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0)) << server->errorString().toStdString();
    }

    // Each call opens a separate session with its own login state, so one test can hold several
    // operators at once.
    std::unique_ptr<wire::Channel> connect()
    {
        if (GetParam() == Transport::Tcp)
            return tcpChannel(server->serverPort());
        return std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    }
};

INSTANTIATE_TEST_SUITE_P(Both, ServerCalls, ::testing::Values(Transport::InProcess, Transport::Tcp),
                         [](const auto& info) {
                             // The name becomes part of the test name, which allows only letters,
                             // digits and underscores.
                             return std::string(info.param == Transport::Tcp ? "Tcp" : "InProcess");
                         });

TEST_P(ServerCalls, OpeningCallsThenPreparedRowsArePulledWithTheirTypes)
{
    auto ch = connect();
    // The probe is answered before any login, with neither an error nor arguments, so resultOf()
    // cannot be used on it.
    const wire::Reply probe = byName(*ch, QStringLiteral("TestConnState"), {});
    EXPECT_TRUE(probe.error.isEmpty());
    EXPECT_TRUE(probe.args.isEmpty());
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("GetDataBase"), {kSet, 0})), 1);
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("GetDataBase"), {QStringLiteral("nosuch"), 0})), 0);
    open(*ch, kClerk, kClerkPassword);

    // N and F are expressions with no table column behind them, yet the packet must still type
    // them as Integer and Float.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT PersonID, 7 AS N, 2.5 AS F FROM AAAAACV "
                                             "WHERE PersonID IN ('00000', '00001') ORDER BY PersonID")),
              0);
    const wire::Reply r = pull(*ch, QStringLiteral("QueryProvider2"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_TRUE(r.packet.has_value());
    const wire::Packet& p = *r.packet;
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].type, wire::FieldType::Text);
    EXPECT_EQ(p.fields[1].type, wire::FieldType::Integer);
    EXPECT_EQ(p.fields[2].type, wire::FieldType::Float);
    // The fixture added only 00001; the 00000 row comes with a new account set. The ORDER BY puts
    // the clerk in row 1.
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(p.rows[1][0], QVariant(kClerk));
    EXPECT_EQ(p.rows[1][1].toLongLong(), 7);
    EXPECT_DOUBLE_EQ(p.rows[1][2].toDouble(), 2.5);

    // Kept until the next preparation on the same provider; other providers hold nothing.
    EXPECT_EQ(pull(*ch, QStringLiteral("QueryProvider2")).packet->rows.size(), 2);
    // A provider with nothing prepared still answers with a packet slot, only an empty one. That
    // is different from a reply that carries no packet at all.
    const wire::Reply other = pull(*ch, QStringLiteral("BasicProvider"));
    EXPECT_TRUE(other.hasPacket);
    EXPECT_FALSE(other.packet.has_value());
}

TEST_P(ServerCalls, DatesAndLongTextsComeBackAsStored)
{
    // This makes 303 characters, or 903 bytes in UTF-8 because the repeated character takes three.
    // A length counted in the wrong unit would cut the text.
    const QString longText = QString(300, QChar(0x6C7D)) + QStringLiteral("end"); // over any small buffer
    {
        QString err;
        auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO TestDates VALUES(?, ?, ?)"));
        const QVariantList rows[] = {
            {1, QStringLiteral("2026-12-15 09:30:05"), QStringLiteral("汽配")},
            {2, QStringLiteral("2026-06-01 00:00:00.250"), longText},
            {3, QVariant(), QString()},
        };
        for (const QVariantList& r : rows) {
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            ins.reset();
            ins.bindAll(r);
            ins.step();
        }
    }
    auto ch = connect();
    open(*ch);
    ASSERT_EQ(prepareSql(*ch, QStringLiteral("SELECT d, t FROM TestDates ORDER BY n")), 0);
    const wire::Reply r = pull(*ch, QStringLiteral("QueryProvider2"));
    ASSERT_TRUE(r.packet.has_value()) << r.error.toStdString();
    ASSERT_EQ(r.packet->rows.size(), 3);
    EXPECT_EQ(r.packet->fields[0].type, wire::FieldType::DateTime);
    const QDateTime first = r.packet->rows[0][0].toDateTime();
    EXPECT_EQ(first.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("2026-12-15 09:30:05"));
    // The milliseconds are compared too: .250 must survive both storage and the wire.
    EXPECT_EQ(r.packet->rows[1][0].toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
              QStringLiteral("2026-06-01 00:00:00.250"));
    EXPECT_EQ(r.packet->rows[0][1], QVariant(QStringLiteral("汽配")));
    EXPECT_EQ(r.packet->rows[1][1], QVariant(longText));
    // A NULL date arrives as an invalid variant, not as some default date.
    EXPECT_FALSE(r.packet->rows[2][0].isValid());
    // A date sent back as an argument is stored in the same layout it was read in.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT n FROM TestDates WHERE d = '2026-12-15 09:30:05'")), 0);
}

TEST_P(ServerCalls, ResultCodesOfClientSql)
{
    auto ch = connect();
    open(*ch);
    // Finding no rows is told apart from failing: -2 here, -1 for the broken statements below.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT PersonID FROM AAAAACV WHERE PersonID = 'nobody'")), -2);
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT * FROM NoSuchTable")), -1);
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELEC broken")), -1);
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ExecuteSQL"), {QStringLiteral("SELECT * FROM NoSuchTable"), 0})), -1);
    // The session goes on after failures.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT PersonID FROM AAAAACV")), 0);
}

TEST_P(ServerCalls, EverythingButTheOpeningCallsNeedsALogin)
{
    auto ch = connect();
    // The refusal comes as error text instead of a result code, so the tests read the error field
    // directly.
    EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
    EXPECT_EQ(pull(*ch, QStringLiteral("QueryProvider2")).error, QStringLiteral("not logged in"));
    EXPECT_EQ(byName(*ch, QStringLiteral("ExecuteSQL"), {QStringLiteral("SELECT 1"), 0}).error,
              QStringLiteral("not logged in"));
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0})), 0);
    // An open account set is not a login.
    EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
    // Sign-off is served in any state.
    EXPECT_TRUE(byDisp(*ch, 1244, {QStringLiteral("m"), kSet, QString(), QString(), QString(), QString(), QString()})
                    .error.isEmpty());
}

TEST_P(ServerCalls, WrongPasswordAndUnknownOperatorGetTheSameAnswerAndLeaveTheSessionAsItWas)
{
    auto ch = connect();
    ASSERT_EQ(resultOf(byName(*ch, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0})), 0);
    // The cases cover a wrong, an empty and a differently cased password, an unknown ID with a
    // valid password, and an empty ID. The last ID contains quotes and must be matched as plain
    // text, not become part of the SQL.
    const struct {
        QString user;
        QString password;
    } refused[] = {
        {kClerk, QStringLiteral("wrong")},
        {kClerk, QString()},
        {kClerk, kClerkPassword.toUpper()},
        {QStringLiteral("99999"), kClerkPassword},
        {QString(), QString()},
        {QStringLiteral("00001' OR '1'='1"), QString()},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {r.user, r.password, 0})), -1)
            << r.user.toStdString();
        // Checked after every attempt, so a refused login that left partial state behind would
        // show up at once.
        EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
    }
    // A failed operator switch keeps the operator logged in: his calls go on as his.
    ASSERT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {kClerk, kClerkPassword, 0})), 0);
    for (const auto& r : refused) {
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {r.user, r.password, 0})), -1) << r.user.toStdString();
        EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QString()) << r.user.toStdString();
    }
    // The administrator's empty password is compared like any other: a non-empty one is refused
    // instead of ignored.
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {kAdmin, QStringLiteral("x"), 0})), -1);
    EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QString());
}

TEST_P(ServerCalls, UnknownOrFaultyCallsGetAnErrorReplyAndTheSessionGoesOn)
{
    auto ch = connect();
    open(*ch);
    // The calls run while this array is being filled, in the order written, so all five faults hit
    // the same session before the first check.
    const struct {
        wire::Reply reply;
        const char* expect; // a part of the error text
    } cases[] = {
        {byDisp(*ch, 424242, {0}), "unknown method"},
        {byName(*ch, QStringLiteral("NoSuchMethod"), {0}), "unknown method"},
        {pull(*ch, QStringLiteral("NoSuchProvider")), "unknown provider"},
        {byDisp(*ch, kDispThrow, {0}), "internal error"},
        {byDisp(*ch, 1223, {}), "malformed arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.reply.error.indexOf(QLatin1String(c.expect)), -1) << c.reply.error.toStdString();
        EXPECT_TRUE(c.reply.args.isEmpty());
    }
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT PersonID FROM AAAAACV")), 0);
}

TEST_P(ServerCalls, AccountSetNamesWithPathCharactersAreNotOpened)
{
    auto ch = connect();
    ASSERT_EQ(resultOf(byName(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("ZZ"), 0})), -1);
    // Several of these would lead to the real demo.db if simply joined to the data folder, for
    // example ../data/demo. The refusal must therefore come from the name itself and not from a
    // missing file. The explicit length 6 keeps the embedded NUL, at which a C string would end as
    // demo.
    const QString names[] = {QStringLiteral("../data/demo"), QStringLiteral("./demo"), QStringLiteral("/tmp/demo"),
                             QStringLiteral("demo/../demo"), QStringLiteral("..\\demo"), QStringLiteral("master"),
                             QString::fromUtf8("demo\0x", 6), QString()};
    for (const QString& n : names) {
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ChangeDataBase"), {n, QString(), QString(), 0})), -1)
            << n.toStdString();
        // The lookup answers 0, the same as for a name that does not exist, and raises no error.
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("GetDataBase"), {n, 0})), 0) << n.toStdString();
    }
}

TEST_P(ServerCalls, AnotherOperatorsUserIdIsRefusedUnlessAdministrator)
{
    auto clerk = connect();
    open(*clerk, kClerk, kClerkPassword);
    EXPECT_EQ(byDisp(*clerk, kDispWhoIs, {kClerk, QVariant()}).args.value(1), QVariant(kClerk));
    // An empty user ID stands for the operator of the session.
    EXPECT_EQ(byDisp(*clerk, kDispWhoIs, {QString(), QVariant()}).args.value(1), QVariant(kClerk));
    EXPECT_NE(byDisp(*clerk, kDispWhoIs, {kAdmin, QVariant()}).error.indexOf(QLatin1String("refused")), -1);
    EXPECT_NE(byDisp(*clerk, kDispAdminOnly, {0}).error.indexOf(QLatin1String("refused")), -1);

    auto admin = connect();
    open(*admin);
    // The administrator's call resolves to the clerk's ID he passed, not to his own.
    EXPECT_EQ(byDisp(*admin, kDispWhoIs, {kClerk, QVariant()}).args.value(1), QVariant(kClerk));
    EXPECT_EQ(resultOf(byDisp(*admin, kDispAdminOnly, {0})), 0);
}

TEST_P(ServerCalls, WriteMethodsCommitOnlyWhenTheySucceed)
{
    auto ch = connect();
    open(*ch);
    // Each case has its own value, so the counts cannot mix. For {2, 1} the handler inserts 2 and
    // returns -5: no error text, and 0 rows left. The last case shows that the session can still
    // write after two rollbacks.
    const struct {
        int value;
        int fail;
        bool kept;
        bool error;
    } cases[] = {
        {1, 0, true, false},
        {2, 1, false, false}, // a negative result code rolls back
        {3, 2, false, true},  // so does a refusal after writing
        {4, 0, true, false},
    };
    for (const auto& c : cases) {
        const wire::Reply r = byDisp(*ch, kDispWrite, {c.value, c.fail, 0});
        EXPECT_EQ(!r.error.isEmpty(), c.error) << c.value;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TestRows WHERE v = %1").arg(c.value)), c.kept ? 1 : 0)
            << c.value;
    }
}

TEST_P(ServerCalls, ALoginTagContinuesTheLoginOnANewConnectionUntilSignOff)
{
    QString tag;
    {
        // The channel is destroyed at the end of this block, so the tag has to outlive the
        // connection that received it.
        auto first = connect();
        tag = open(*first, kClerk, kClerkPassword);
        ASSERT_FALSE(tag.isEmpty());
    }
    auto again = connect();
    // No LoginOperator call follows: the tag alone must restore the clerk, and the server returns
    // the same tag instead of a new one.
    const wire::Reply cd = byName(*again, QStringLiteral("ChangeDataBase"), {kSet, QString(), tag, 0});
    ASSERT_EQ(resultOf(cd), 0);
    EXPECT_EQ(cd.args.value(2).toString(), tag);
    EXPECT_EQ(byDisp(*again, kDispWhoIs, {QString(), QVariant()}).args.value(1), QVariant(kClerk));
    // Sign-off takes the tag as its last argument. It ends the login on this open connection as
    // well as for later ones.
    byDisp(*again, 1244, {QString(), kSet, kClerk, QString(), QString(), QString(), tag});
    EXPECT_EQ(byDisp(*again, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));

    auto third = connect();
    // An expired tag does not make the call fail. The account set opens with 0, but the session
    // gets a fresh tag and stays logged out.
    const wire::Reply late = byName(*third, QStringLiteral("ChangeDataBase"), {kSet, QString(), tag, 0});
    ASSERT_EQ(resultOf(late), 0);
    EXPECT_NE(late.args.value(2).toString(), tag);
    EXPECT_EQ(byDisp(*third, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
    // A made-up tag gives nothing either.
    EXPECT_EQ(resultOf(byName(*third, QStringLiteral("ChangeDataBase"), {kSet, QString(), QStringLiteral("abc"), 0})), 0);
    EXPECT_EQ(byDisp(*third, 1223, {QStringLiteral("SELECT 1"), 0}).error, QStringLiteral("not logged in"));
}

TEST(ServerRestart, KeepsAccountSetsOperatorsAndRows)
{
    ServerFixture f;
    {
        // The inner block ends the session before the server it belongs to is destroyed.
        auto ch = std::make_unique<wire::InProcessChannel>(f.server->openInProcessSession());
        open(*ch);
        ASSERT_EQ(resultOf(byDisp(*ch, kDispWrite, {77, 0, 0})), 0);
    }
    // Must come before start(), so that the old server has released the folder when the new one
    // opens it.
    f.server.reset();
    f.start();
    EXPECT_EQ(f.server->accountSets(), QStringList{kSet});
    ASSERT_TRUE(f.server->listen(QHostAddress::LocalHost, 0));
    auto ch = tcpChannel(f.server->serverPort());
    open(*ch, kClerk, kClerkPassword);
    // The result 0 already shows that the row survived; a lost row would give -2.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT v FROM TestRows WHERE v = 77")), 0);
    EXPECT_EQ(pull(*ch, QStringLiteral("QueryProvider2")).packet->rows.size(), 1);
}

// Raw bytes on a socket, to send what a well-behaved channel never would.
bool closedByServer(QTcpSocket& s)
{
    while (s.state() == QAbstractSocket::ConnectedState) {
        // waitForReadyRead returns false both on a timeout and on a disconnect, so the socket
        // state decides. A connection still open after 5 seconds of silence counts as not closed.
        if (!s.waitForReadyRead(5000))
            return s.state() != QAbstractSocket::ConnectedState;
        s.readAll(); // nothing is expected, but drain whatever comes
    }
    return true;
}

// Builds the four-byte big-endian length that precedes a frame: 100 becomes 00 00 00 64.
QByteArray lengthPrefix(quint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian(n, reinterpret_cast<uchar*>(b.data()));
    return b;
}

TEST(ServerBadInput, BrokenFramesCloseOnlyTheirOwnConnection)
{
    ServerFixture f;
    ASSERT_TRUE(f.server->listen(QHostAddress::LocalHost, 0));
    // This session is logged in before the broken frames arrive and is used after each one, to
    // show that they do not affect it.
    auto good = tcpChannel(f.server->serverPort());
    open(*good);

    // The oversized case sends just 16 bytes after its prefix, so the server has to refuse on the
    // announced length without waiting for the rest. The truncated case announces 100 bytes and
    // sends 10, which leaves the server waiting until the client disconnects.
    const struct {
        const char* what;
        QByteArray bytes;
        bool hangUp; // the client goes away mid-frame
    } cases[] = {
        {"not CBOR", wire::frame(QByteArray("\xff\xff\xff\xff", 4)), false},
        {"CBOR but not a map", wire::frame(QByteArray("\x83\x01\x02\x03", 4)), false},
        {"map without id", wire::frame(QByteArray("\xa1\x64name\x61x", 9)), false},
        {"zero length", lengthPrefix(0), false},
        {"over the limit", lengthPrefix(wire::kMaxFrameLength + 1) + QByteArray(16, 'x'), false},
        {"truncated", lengthPrefix(100) + QByteArray(10, '\xa1'), true},
    };
    for (const auto& c : cases) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, f.server->serverPort());
        ASSERT_TRUE(s.waitForConnected(5000)) << c.what;
        s.write(c.bytes);
        ASSERT_TRUE(s.waitForBytesWritten(5000)) << c.what;
        // After abort() the client has no connection left to watch, so this case relies on the
        // check of the good session below.
        if (c.hangUp)
            s.abort();
        else
            EXPECT_TRUE(closedByServer(s)) << c.what;
        EXPECT_EQ(prepareSql(*good, QStringLiteral("SELECT PersonID FROM AAAAACV")), 0) << c.what;
    }
}

TEST(ServerBadInput, InProcessBadFrameClosesTheSession)
{
    ServerFixture f;
    auto endpoint = f.server->openInProcessSession();
    bool closed = false;
    EXPECT_TRUE(endpoint->receive(lengthPrefix(0), &closed).isEmpty());
    EXPECT_TRUE(closed);
    // The flag is cleared so that the second check cannot pass on the old value. The endpoint is
    // the same one, so a session once closed must report closed again.
    closed = false;
    endpoint->receive(wire::frame(QByteArray("\xa0", 1)), &closed);
    EXPECT_TRUE(closed);
}

TEST(ServerTcp, ManyConnectionsAreServedAtOnceAndStopEndsThem)
{
    ServerFixture f;
    ASSERT_TRUE(f.server->listen(QHostAddress::LocalHost, 0));
    const quint16 port = f.server->serverPort();
    // Each client writes t * 1000 + i, so client 2 writes 2000 to 2024. The ranges stay apart as
    // long as kCalls does not exceed 1000.
    constexpr int kClients = 4, kCalls = 25;
    // Atomic because all client threads count into it.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t)
        threads.emplace_back([&, t] {
            wire::TcpChannel ch;
            if (!ch.open(QStringLiteral("127.0.0.1"), port)) {
                ++failures;
                return;
            }
            // An exception that leaves a thread function ends the whole process, so channel errors
            // are turned into counted failures here.
            try {
                open(ch, t % 2 ? kClerk : kAdmin, t % 2 ? kClerkPassword : QString());
                for (int i = 0; i < kCalls; ++i) {
                    if (resultOf(byDisp(ch, kDispWrite, {t * 1000 + i, 0, 0})) != 0)
                        ++failures;
                    // Each client reads its own row back right after writing it; -2 would mean the
                    // write was not yet visible.
                    if (prepareSql(ch, QStringLiteral("SELECT v FROM TestRows WHERE v = %1").arg(t * 1000 + i)) != 0)
                        ++failures;
                }
            } catch (const std::exception&) {
                ++failures;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // 4 clients times 25 calls must give exactly 100 rows, so a lost or repeated write is noticed
    // even if every reply reported success.
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM TestRows")), kClients * kCalls);

    auto idle = tcpChannel(port);
    // One answered call proves that the connection is being served before the server stops.
    EXPECT_TRUE(byName(*idle, QStringLiteral("TestConnState"), {}).error.isEmpty());
    f.server->stop();
    EXPECT_FALSE(f.server->isListening());
    // A dead connection shows up as a wire::Error exception, whereas a refusal by a running server
    // comes as a reply with error text.
    EXPECT_THROW(byName(*idle, QStringLiteral("TestConnState"), {}), wire::Error);
    wire::TcpChannel late;
    EXPECT_FALSE(late.open(QStringLiteral("127.0.0.1"), port, 1000));
}

} // namespace
