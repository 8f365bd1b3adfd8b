// What a client may hold of the server, driven through the wire with test-sized limits:
// unfinished frames, idle connections and their number, statements that run too long, the log
// of client texts, and nubo-server stopping on a signal.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/tests/DataFolder.h"
#include "wire/Channel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kSet = QStringLiteral("demo");
// Three copies of this many rows joined give a statement that runs for hours.
constexpr int kSeedRows = 3000;
const QString kHeavySelect = QStringLiteral("SELECT COUNT(*) FROM Seed a, Seed b, Seed c");

// A data folder with the account set "demo" (administrator "00000", empty password), a
// scratch table and a table to join with itself.
void makeDataFolder(const QString& dataDir)
{
    server::Server s(dataDir);
    QString err;
    ASSERT_TRUE(s.createAccountSet(kSet, kSet, &err)) << err.toStdString();
    auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE TestRows(v INTEGER); CREATE TABLE Seed(n INTEGER);"
                                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                        "INSERT INTO Seed SELECT x FROM c")
                             .arg(kSeedRows)));
}

wire::Reply byName(wire::Channel& ch, const QString& name, const QVariantList& args)
{
    wire::Request q;
    q.kind = wire::Request::Kind::CallByName;
    q.name = name;
    q.args = args;
    return ch.call(q);
}

qint64 resultOf(const wire::Reply& r)
{
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
}

qint64 prepareSql(wire::Channel& ch, const QString& sql)
{
    wire::Request q;
    q.kind = wire::Request::Kind::Call;
    q.disp = 1223;
    q.args = {sql, 0};
    return resultOf(ch.call(q));
}

void login(wire::Channel& ch)
{
    EXPECT_EQ(resultOf(byName(ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
    EXPECT_EQ(resultOf(byName(ch, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byName(ch, QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0})), 0);
}

std::unique_ptr<wire::TcpChannel> channel(quint16 port, int timeoutMs = 10000)
{
    // A server that builds an account set before it listens takes a while to answer.
    auto ch = std::make_unique<wire::TcpChannel>();
    QElapsedTimer waited;
    waited.start();
    while (!ch->open(QStringLiteral("127.0.0.1"), port, 1000) && waited.elapsed() < std::max(timeoutMs, 10000))
        QThread::msleep(30);
    EXPECT_TRUE(ch->isOpen());
    ch->setTimeoutMs(timeoutMs);
    return ch;
}

// Whether the server closes the socket within `ms`, draining what it sends meanwhile.
bool closedWithin(QTcpSocket& s, int ms)
{
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) {
        s.waitForReadyRead(int(std::max<qint64>(1, ms - t.elapsed())));
        s.readAll();
    }
    return s.state() != QAbstractSocket::ConnectedState;
}

QByteArray lengthPrefix(quint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian(n, reinterpret_cast<uchar*>(b.data()));
    return b;
}

// The server in this process, listening with the given limits.
class LimitsFixture {
public:
    explicit LimitsFixture(const server::Limits& limits)
    {
        server::setLogEnabled(false);
        dataDir = tmp.filePath(QStringLiteral("data"));
        makeDataFolder(dataDir);
        server = std::make_unique<server::Server>(dataDir);
        EXPECT_TRUE(server->ok()) << server->errorString().toStdString();
        server->setLimits(limits);
        EXPECT_TRUE(server->listen(QHostAddress::LocalHost, 0)) << server->errorString().toStdString();
    }
    ~LimitsFixture()
    {
        server.reset();
        store::setStatementTimeLimit(server::Limits().statementMs);
    }

    quint16 port() const { return server->serverPort(); }

    std::unique_ptr<QTcpSocket> rawSocket() const
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port());
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }

    int count(const QString& sql) const
    {
        QString err;
        auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
        return store::scalar(db->handle(), sql).toInt();
    }

    QTemporaryDir tmp;
    QString dataDir;
    std::unique_ptr<server::Server> server;
};

// A socket from `source`, a loopback address of its own, to the fixture's server.
std::unique_ptr<QTcpSocket> socketFrom(const LimitsFixture& f, const QString& source)
{
    auto s = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(s->bind(QHostAddress(source), 0)) << source.toStdString();
    s->connectToHost(QHostAddress::LocalHost, f.port());
    EXPECT_TRUE(s->waitForConnected(5000));
    return s;
}

// A call over a raw socket: the reply, or an error text when the connection ends first.
wire::Reply rawCall(QTcpSocket& s, const QString& name, const QVariantList& args, int ms = 10000)
{
    wire::Request q;
    q.kind = wire::Request::Kind::CallByName;
    q.name = name;
    q.args = args;
    s.write(wire::frame(q.encode()));
    wire::FrameReader reader;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) {
        if (s.bytesAvailable() == 0)
            s.waitForReadyRead(int(std::max<qint64>(1, ms - t.elapsed())));
        reader.append(s.readAll());
        QByteArray payload;
        if (reader.next(&payload) == wire::FrameReader::Status::Frame)
            return wire::Reply::decode(payload);
    }
    wire::Reply gone;
    gone.error = QStringLiteral("no reply");
    return gone;
}

void rawLogin(QTcpSocket& s)
{
    EXPECT_EQ(resultOf(rawCall(s, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
    EXPECT_EQ(resultOf(rawCall(s, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0})), 0);
    EXPECT_EQ(resultOf(rawCall(s, QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0})), 0);
}

TEST(ServerLimits, UnfinishedFramesAreCappedBeforeLoginAndClosedWhenTheyStall)
{
    server::Limits limits;
    limits.maxPendingBeforeLogin = 1 << 20;
    limits.frameStallMs = 300;
    LimitsFixture f(limits);

    // An anonymous client announcing a frame near the wire's limit is cut off once it has sent
    // more than the cap, not when the frame is whole.
    {
        auto s = f.rawSocket();
        s->write(lengthPrefix(60u << 20));
        s->write(QByteArray(3 << 20, '\0'));
        EXPECT_TRUE(closedWithin(*s, 5000));
    }
    // A frame that stops coming closes its connection; a quiet connection between frames stays.
    {
        auto stalled = f.rawSocket();
        auto quiet = f.rawSocket();
        stalled->write(lengthPrefix(1000) + QByteArray(100, '\xa1'));
        ASSERT_TRUE(stalled->waitForBytesWritten(5000));
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(closedWithin(*stalled, 5000));
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_FALSE(closedWithin(*quiet, 300));
    }
    // The same large call is served after login, and refused before it.
    const QString big(3 << 19, QLatin1Char('x')); // 1.5 M characters
    auto in = channel(f.port());
    login(*in);
    EXPECT_TRUE(byName(*in, QStringLiteral("TestConnState"), {big}).error.isEmpty());
    auto anon = channel(f.port());
    EXPECT_THROW(byName(*anon, QStringLiteral("TestConnState"), {big}), wire::Error);
    EXPECT_EQ(prepareSql(*in, QStringLiteral("SELECT COUNT(*) FROM Seed")), 0);
}

TEST(ServerLimits, IdleConnectionsAreClosedBeforeAndAfterLogin)
{
    server::Limits limits;
    limits.loginIdleMs = 300;
    limits.idleMs = 1200;
    LimitsFixture f(limits);

    auto anon = f.rawSocket();
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(closedWithin(*anon, 5000));
    EXPECT_GE(t.elapsed(), 250);

    // A logged-in connection outlives the login limit and is served while it keeps calling.
    auto ch = channel(f.port());
    login(*ch);
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(500);
        EXPECT_TRUE(byName(*ch, QStringLiteral("TestConnState"), {}).error.isEmpty()) << i;
    }
    QThread::msleep(1800);
    EXPECT_THROW(byName(*ch, QStringLiteral("TestConnState"), {}), wire::Error);
}

TEST(ServerLimits, ConnectionsOverTheLimitAreRefusedWithAReason)
{
    server::Limits limits;
    limits.maxConnections = 3;
    LimitsFixture f(limits);

    std::vector<std::unique_ptr<wire::TcpChannel>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(channel(f.port()));
        EXPECT_TRUE(byName(*open.back(), QStringLiteral("TestConnState"), {}).error.isEmpty()) << i;
    }
    for (int i = 0; i < 2; ++i) {
        auto over = channel(f.port());
        const wire::Reply r = byName(*over, QStringLiteral("TestConnState"), {});
        EXPECT_TRUE(r.error.contains(QStringLiteral("at most 3 connections"))) << r.error.toStdString();
    }
    // A client that never sends is closed too, without holding a place.
    auto mute = f.rawSocket();
    EXPECT_TRUE(closedWithin(*mute, 5000));

    // The client hosting the server is not counted.
    wire::InProcessChannel local(f.server->openInProcessSession());
    EXPECT_TRUE(byName(local, QStringLiteral("TestConnState"), {}).error.isEmpty());

    // A place set free is taken by the next connection.
    open.pop_back();
    bool served = false;
    for (int i = 0; i < 50 && !served; ++i) {
        auto next = channel(f.port());
        served = byName(*next, QStringLiteral("TestConnState"), {}).error.isEmpty();
        if (!served)
            QThread::msleep(50);
    }
    EXPECT_TRUE(served);
}

TEST(ServerLimits, ConnectionsBeforeLoginHaveTheirOwnCapsInAllAndPerAddress)
{
    const struct {
        int all, perAddress;
        const char* what;
    } caps[] = {
        {3, 10, "the places of all addresses"},
        {10, 3, "the places of one address"},
    };
    for (const auto& cap : caps) {
        SCOPED_TRACE(cap.what);
        server::Limits limits;
        limits.maxConnections = 20;
        limits.maxBeforeLogin = cap.all;
        limits.maxBeforeLoginPerAddress = cap.perAddress;
        LimitsFixture f(limits);

        // Three idle anonymous connections fill the share, far below the limit of all
        // connections; the next takes the place of the one waiting longest, which is closed.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 3; ++i) {
            idle.push_back(f.rawSocket());
            EXPECT_TRUE(rawCall(*idle.back(), QStringLiteral("TestConnState"), {}).error.isEmpty()) << i;
        }
        auto next = f.rawSocket();
        EXPECT_TRUE(rawCall(*next, QStringLiteral("TestConnState"), {}).error.isEmpty());
        EXPECT_TRUE(closedWithin(*idle.front(), 10000));
        for (size_t i = 1; i < idle.size(); ++i)
            EXPECT_EQ(idle[i]->state(), QAbstractSocket::ConnectedState) << i;

        // A connection that logs in leaves the share: a workstation gets in and logs in too, and
        // the logged-in sessions go on while the share is full again.
        rawLogin(*idle[1]);
        auto workstation = channel(f.port());
        login(*workstation);
        auto another = channel(f.port());
        EXPECT_TRUE(byName(*another, QStringLiteral("TestConnState"), {}).error.isEmpty());
        auto more = channel(f.port());
        EXPECT_TRUE(byName(*more, QStringLiteral("TestConnState"), {}).error.isEmpty());
        EXPECT_TRUE(rawCall(*idle[1], QStringLiteral("TestConnState"), {}).error.isEmpty());
        EXPECT_EQ(byName(*workstation, QStringLiteral("TestConnState"), {}).error, QString());
    }
}

TEST(ServerLimits, StatementsOverTheTimeLimitStopAndLeaveNothing)
{
    server::Limits limits;
    limits.statementMs = 300;
    LimitsFixture f(limits);
    auto ch = channel(f.port());
    login(*ch);

    const struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"a query", kHeavySelect},
        {"a change", QStringLiteral("INSERT INTO TestRows(v) SELECT 1 FROM Seed a, Seed b, Seed c")},
        {"a batch after its change", QStringLiteral("INSERT INTO TestRows(v) VALUES(5); ") + kHeavySelect},
    };
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(prepareSql(*ch, c.sql), -1) << c.what;
        EXPECT_LT(t.elapsed(), 5000) << c.what;
        EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM TestRows")), 0) << c.what;
    }
    // The time is the statement's own: ordinary work goes on on the same connection.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("INSERT INTO TestRows(v) SELECT n FROM Seed")), 0);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM TestRows")), kSeedRows);
}

TEST(ServerLimits, AStatementStopsWhenItsClientGoesAway)
{
    LimitsFixture f(server::Limits{}); // 30 s for a statement
    // A change that holds the account set's write lock while it runs.
    std::thread gone([&] {
        auto ch = channel(f.port(), 500);
        login(*ch);
        EXPECT_THROW(prepareSql(*ch, QStringLiteral("INSERT INTO TestRows(v) SELECT 1 FROM Seed a, Seed b, Seed c")),
                     wire::Error); // the client gives up waiting and closes
    });
    gone.join();
    auto other = channel(f.port());
    login(*other);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(prepareSql(*other, QStringLiteral("INSERT INTO TestRows(v) VALUES(7)")), 0);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM TestRows")), 1);
}

TEST(ServerLimits, StoppingEndsAWaitOfThePasswordThrottle)
{
    server::LoginLimits slow;
    slow.freeFailures = 0;
    slow.firstDelayMs = slow.maxDelayMs = 60000;
    server::resetLoginThrottle();
    server::setLoginLimits(slow);
    auto f = std::make_unique<LimitsFixture>(server::Limits{});
    std::atomic<bool> failedOnce{false};
    std::thread guesser([&] {
        auto ch = channel(f->port(), 90000);
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0})), 0);
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QStringLiteral("guess"), 0})), -1);
        failedOnce = true;
        try {
            // Held for a minute by the failure before it, unless the server stops.
            byName(*ch, QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0});
        } catch (const wire::Error&) {
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return failedOnce.load(); }, 20000));
    QThread::msleep(300); // the second password reaches the throttle
    QElapsedTimer t;
    t.start();
    f.reset();
    EXPECT_LT(t.elapsed(), 5000);
    guesser.join();
    EXPECT_LT(t.elapsed(), 5000);
    server::setLoginLimits({});
    server::resetLoginThrottle();
}

// ---- Places before login, frames after it ------------------------------------------------------

TEST(ServerLimits, AFewAddressesFillingThePlacesBeforeLoginLockNoWorkstationOut)
{
    server::Limits limits;
    limits.maxConnections = 40;
    limits.maxBeforeLogin = 6;
    limits.maxBeforeLoginPerAddress = 3;
    LimitsFixture f(limits);
    // A workstation that logs in, and logs out again.
    {
        auto ws = socketFrom(f, QStringLiteral("127.0.0.1"));
        rawLogin(*ws);
    }
    // Two addresses fill every place with idle connections, each served once.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (const char* a : {"127.0.0.2", "127.0.0.3"})
        for (int i = 0; i < 3; ++i) {
            idle.push_back(socketFrom(f, QLatin1String(a)));
            EXPECT_TRUE(rawCall(*idle.back(), QStringLiteral("TestConnState"), {}).error.isEmpty()) << a << i;
        }
    const auto closedOnes = [&] {
        int n = 0;
        for (auto& s : idle) {
            s->readAll();
            n += s->state() != QAbstractSocket::ConnectedState ? 1 : 0;
        }
        return n;
    };
    // The workstation that logged in before, a new address, and the filling addresses coming
    // again each get in; each time one idle connection gives its place.
    const struct {
        const char* what;
        const char* source;
    } comers[] = {
        {"a workstation that logged in before", "127.0.0.1"},
        {"a new address", "127.0.0.4"},
        {"a filling address again", "127.0.0.2"},
        {"the other filling address again", "127.0.0.3"},
    };
    std::vector<std::unique_ptr<QTcpSocket>> in;
    for (const auto& c : comers) {
        SCOPED_TRACE(c.what);
        in.push_back(socketFrom(f, QLatin1String(c.source)));
        const wire::Reply r = rawCall(*in.back(), QStringLiteral("TestConnState"), {});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const int gave = int(in.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return closedOnes() == gave; }, 10000)) << closedOnes();
    }
    // The workstation and the new address log in and go on; no comer lost its place.
    for (int i : {0, 1}) {
        rawLogin(*in[size_t(i)]);
        EXPECT_TRUE(rawCall(*in[size_t(i)], QStringLiteral("TestConnState"), {}).error.isEmpty()) << i;
    }
    for (auto& s : in)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
}

TEST(ServerLimits, ALoggedInConnectionDrippingAFrameIsClosedByTheFrameTimeout)
{
    server::Limits limits;
    limits.frameStallMs = 300;
    limits.idleMs = 600 * 1000;
    LimitsFixture f(limits);
    auto s = f.rawSocket();
    rawLogin(*s);
    s->write(lengthPrefix(1000));
    // A byte at a time, each well within the frame timeout, until the server closes.
    QElapsedTimer t;
    t.start();
    while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < 20000) {
        s->write("x", 1);
        s->waitForBytesWritten(1000);
        closedWithin(*s, 100);
    }
    EXPECT_NE(s->state(), QAbstractSocket::ConnectedState) << "still open after " << t.elapsed() << " ms";
    // A connection that goes on sending its frame is not closed.
    auto ch = channel(f.port());
    login(*ch);
    EXPECT_TRUE(byName(*ch, QStringLiteral("TestConnState"), {QByteArray(4 << 20, 'y')}).error.isEmpty());
}

TEST(ServerLimits, FramesAfterLoginHaveALimitAndTheirMemoryInAllIsBounded)
{
    server::Limits limits;
    limits.maxFrameAfterLogin = 3 << 20;
    limits.maxFramesInFlight = 5 << 20;
    LimitsFixture f(limits);
    // A frame announcing more than the limit closes the connection before its bytes come.
    {
        auto s = f.rawSocket();
        rawLogin(*s);
        s->write(lengthPrefix((3 << 20) + 1));
        EXPECT_TRUE(closedWithin(*s, 10000));
    }
    // Six frames of 2 MiB at once: at most two are held at a time, and each is served.
    constexpr int kFrames = 6;
    const QByteArray big(2 << 20, 'z');
    std::vector<std::unique_ptr<QTcpSocket>> senders;
    std::vector<wire::FrameReader> readers(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        senders.push_back(f.rawSocket());
        rawLogin(*senders.back());
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QStringLiteral("TestConnState");
        q.args = {big};
        senders.back()->write(wire::frame(q.encode()));
    }
    int served = 0;
    std::vector<bool> done(kFrames, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < kFrames; ++i) {
                QTcpSocket& s = *senders[size_t(i)];
                s.waitForBytesWritten(0);
                readers[size_t(i)].append(s.readAll());
                QByteArray payload;
                if (!done[size_t(i)] && readers[size_t(i)].next(&payload) == wire::FrameReader::Status::Frame) {
                    done[size_t(i)] = true;
                    served += wire::Reply::decode(payload).error.isEmpty() ? 1 : 0;
                }
            }
            return std::count(done.begin(), done.end(), true) == kFrames;
        },
        60000));
    EXPECT_EQ(served, kFrames);
    qint64 peak = 0;
    EXPECT_EQ(f.server->framesInFlight(&peak), 0);
    EXPECT_GE(peak, 2 << 20);
    EXPECT_LE(peak, limits.maxFramesInFlight);
}

// Memory the frames of many connections took goes back to the system once they end.
TEST(ServerLimits, TheMemoryOfLargeFramesReturnsAfterTheirConnectionsClose)
{
    const auto residentKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return qint64(-1);
    };
    LimitsFixture f(server::Limits{});
    // Each connection on a thread of its own, all at once.
    const auto sendAll = [&](int connections, qsizetype bytes) {
        std::vector<std::thread> threads;
        std::atomic<int> ok{0};
        for (int i = 0; i < connections; ++i)
            threads.emplace_back([&ok, &f, bytes] {
                auto ch = channel(f.port(), 60000);
                login(*ch);
                try {
                    ok += byName(*ch, QStringLiteral("TestConnState"), {QByteArray(bytes, 'm')}).error.isEmpty() ? 1 : 0;
                } catch (const wire::Error&) {
                }
            });
        for (auto& t : threads)
            t.join();
        return ok.load();
    };
    ASSERT_EQ(sendAll(2, 1 << 20), 2); // the threads and caches of a first round
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.server->framesInFlight() == 0; }, 10000));
    const qint64 before = residentKiB();
    ASSERT_GT(before, 0);
    ASSERT_EQ(sendAll(8, 12 << 20), 8);
    // The connections' threads end after their clients go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return residentKiB() - before < 40 * 1024; }, 20000))
        << "resident " << residentKiB() - before << " KiB above the start after 8 frames of 12 MiB";
}

// ---- nubo-server as a process -----------------------------------------------------------------

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class ServerProcess {
public:
    // `prepare` changes the data folder before the server starts.
    explicit ServerProcess(const QStringList& extra = {}, const std::function<void(const QString&)>& prepare = {},
                           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        dataDir = tmp.filePath(QStringLiteral("data"));
        logPath = tmp.filePath(QStringLiteral("server.log"));
        makeDataFolder(dataDir);
        if (prepare)
            prepare(dataDir);
        port = freePort();
        proc.setProcessEnvironment(env);
        proc.setStandardErrorFile(logPath);
        proc.start(servertest::NuboServer(),
                   QStringList{QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)} + extra);
        EXPECT_TRUE(proc.waitForStarted(5000));
    }
    ~ServerProcess()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }

    qint64 logSize() const { return QFileInfo(logPath).size(); }
    QString log() const
    {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList walFiles() const
    {
        return QDir(dataDir).entryList({QStringLiteral("*-wal")}, QDir::Files);
    }

    QTemporaryDir tmp;
    QString dataDir;
    QString logPath;
    quint16 port = 0;
    QProcess proc;
};

TEST(ServerProcessLimits, ClientTextsAreCutInTheLog)
{
    ServerProcess p;
    auto ch = channel(p.port);
    login(*ch);
    const qint64 before = p.logSize();
    const QString longName = QStringLiteral("NoSuchMethod") + QString(1 << 20, QLatin1Char('x'));
    const QString longSql = QStringLiteral("SELECT ") + QString(1 << 20, QLatin1Char('y')) + QStringLiteral(" FROM Seed");
    for (int i = 0; i < 5; ++i) {
        const QString error = byName(*ch, longName, {}).error;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_LT(error.size(), 1000) << "the refusal quotes only the start of the name";
        EXPECT_EQ(prepareSql(*ch, longSql), -1);
    }
    EXPECT_TRUE(byName(*ch, QStringLiteral("TestConnState"), {}).error.isEmpty());
    // Ten events that each quote a megabyte of the client's text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.log().contains(QStringLiteral("NoSuchMethodxxx")); }, 20000));
    EXPECT_LT(p.logSize() - before, 20000);
}

TEST(ServerProcessLimits, ClientTextsCannotBeginALineOfTheLog)
{
    ServerProcess p;
    const QString forged = QStringLiteral("\n2026-01-01 00:00:00.000 127.0.0.1: 00000 logged in on victim\r\u2028\x1b[2J");
    auto stranger = channel(p.port);
    EXPECT_FALSE(byName(*stranger, QStringLiteral("NoSuchMethod") + forged, {}).error.isEmpty());
    EXPECT_EQ(byName(*stranger, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}).error, QString());
    byName(*stranger, QStringLiteral("ChangeDataBase"), {QStringLiteral("nope") + forged, QString(), QString(), 0});
    byName(*stranger, QStringLiteral("SrvSignOff"), {forged, forged, forged});
    auto ch = channel(p.port);
    login(*ch);
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT x FROM NoSuchTable") + forged), -1);
    byName(*ch, QStringLiteral("SrvSignOff"), {forged});
    // Every event above is in the log, each on a line of its own that starts with the server's time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.log().count(QStringLiteral("signed off")) == 2; }, 20000)) << p.log().toStdString();
    const QString log = p.log();
    EXPECT_TRUE(log.contains(QStringLiteral("NoSuchMethod\\n2026"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("nope\\n2026"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QChar(0x2028)));
    EXPECT_FALSE(log.contains(QChar(0x1b)));
    EXPECT_TRUE(log.contains(QStringLiteral("\\u2028\\u001b[2J"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1Char('\r')));
    const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("victim")) && !line.contains(QLatin1String("\\n2026"))) << line.toStdString();
    }
}

TEST(ServerProcessLimits, TheStatementTimeLimitIsSetOnTheCommandLine)
{
    ServerProcess p({QStringLiteral("--statement-timeout"), QStringLiteral("1")});
    auto ch = channel(p.port);
    login(*ch);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(prepareSql(*ch, kHeavySelect), -1);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_TRUE(p.log().contains(QStringLiteral("ran longer than the limit of 1 s"))) << p.log().toStdString();
}

TEST(ServerProcessLimits, TheServersOwnUpgradesRunBeyondTheStatementTimeLimit)
{
    // An older set whose last upgrade fills in the key of 300,000 partners (seconds), and a new set
    // built from the migrations, not from a kept copy.
    constexpr int kPartners = 300000;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("YCB_SET_TEMPLATE_DIR"));
    ServerProcess p(
        {QStringLiteral("--statement-timeout"), QStringLiteral("1"), QStringLiteral("--init"), QStringLiteral("fresh")},
        [](const QString& dataDir) {
            QString err;
            auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
            ASSERT_TRUE(db) << err.toStdString();
            ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER uuid_AAAAABY;"
                                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                                "INSERT INTO AAAAABY(SelfID, CodeName, App_UUID) SELECT 'P' || x, 'P' || x, '' FROM c;"
                                                "PRAGMA user_version = 116")
                                     .arg(kPartners),
                                 &err))
                << err.toStdString();
        },
        env);
    for (const QString& set : {kSet, QStringLiteral("fresh")}) {
        auto ch = channel(p.port, 120000);
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0})), 0);
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("ChangeDataBase"), {set, QString(), QString(), 0})), 0) << p.log().toStdString();
        EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0})), 0);
    }
    QString err;
    auto db = store::Db::open(p.dataDir + QStringLiteral("/demo.db"), &err);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE App_UUID = ''")).toInt(), 0);
    EXPECT_GT(store::scalar(db->handle(), QStringLiteral("PRAGMA user_version")).toInt(), 116);
    // The clients' statements keep their limit.
    auto ch = channel(p.port);
    login(*ch);
    EXPECT_EQ(prepareSql(*ch, kHeavySelect), -1);
}

// The server's memory of its own (RssAnon of /proc/PID/status, without the files it maps), in
// bytes.
qint64 ownMemory(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The most of that memory while `work` runs, sampled as often as the machine lets a thread.
qint64 peakDuring(qint64 pid, const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::atomic<qint64> peak{ownMemory(pid)};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), ownMemory(pid));
            std::this_thread::yield();
        }
    });
    work();
    done = true;
    sampler.join();
    return std::max(peak.load(), ownMemory(pid));
}

TEST(ServerProcessLimits, AReadPastTheResultLimitIsRefusedAndNoCallLeavesItsMemoryBehind)
{
    // 20,000 rows of 3,000 characters: 60 MB of text, twice that as the server would keep it.
    constexpr qint64 kMiB = 1 << 20, kLimitMiB = 16;
    ServerProcess p({QStringLiteral("--max-result-mb"), QString::number(kLimitMiB)}, [](const QString& dataDir) {
        QString err;
        auto db = store::Db::open(dataDir + QStringLiteral("/demo.db"), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Wide(t TEXT);"
                                            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                                            "INSERT INTO Wide SELECT hex(randomblob(1500)) FROM c"),
                             &err))
            << err.toStdString();
    });
    auto ch = channel(p.port, 60000);
    login(*ch);
    const qint64 pid = p.proc.processId();
    const auto checkUsed = [&](const QString& goods) {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = 1065;
        q.args = {QString(), QString(), goods, 0};
        return ch->call(q);
    };
    // Whatever the first calls of a session make once.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT t FROM Wide WHERE rowid < 100")), 0);
    EXPECT_EQ(resultOf(checkUsed(QStringLiteral("0000100001"))), 0);
    EXPECT_EQ(resultOf(byName(*ch, QStringLiteral("SrvUserReportQuery"), {QString(), QStringLiteral("SELECT 1 AS n"), QStringList(), QStringList(), 0})), 0);
    const qint64 before = ownMemory(pid);
    ASSERT_GT(before, 0);

    const struct {
        const char* door;
        std::function<wire::Reply()> call;
    } reads[] = {
        {"1223", [&] {
             wire::Request q;
             q.kind = wire::Request::Kind::Call;
             q.disp = 1223;
             q.args = {QStringLiteral("SELECT t, t AS again FROM Wide"), 0};
             return ch->call(q);
         }},
        {"a user report", [&] {
             return byName(*ch, QStringLiteral("SrvUserReportQuery"),
                           {QString(), QStringLiteral("SELECT t FROM Wide UNION ALL SELECT t FROM Wide"), QStringList(), QStringList(), 0});
         }},
    };
    for (const auto& r : reads) {
        wire::Reply reply;
        const qint64 peak = peakDuring(pid, [&] { reply = r.call(); });
        EXPECT_TRUE(reply.error.contains(QStringLiteral("查询结果太大"))) << r.door << ": " << reply.error.toStdString();
        EXPECT_TRUE(reply.error.contains(QStringLiteral("%1 MB").arg(kLimitMiB))) << r.door << ": " << reply.error.toStdString();
        EXPECT_LT(peak - before, 4 * kLimitMiB * kMiB) << r.door;
        EXPECT_LT(ownMemory(pid) - before, 16 * kMiB) << r.door;
    }
    // A goods ID of four million characters: the statements that looked for it keep nothing of it.
    const qint64 peak = peakDuring(pid, [&] { EXPECT_EQ(resultOf(checkUsed(QString(4000000, QLatin1Char('9')))), 0); });
    EXPECT_LT(ownMemory(pid) - before, 16 * kMiB) << "peak " << (peak - before) / kMiB << " MiB";
    // Reads within the limit go on.
    EXPECT_EQ(prepareSql(*ch, QStringLiteral("SELECT t FROM Wide WHERE rowid <= 1000")), 0);
}

TEST(ServerProcessLimits, ASignalStopsTheServerDuringAStatementAndCheckpoints)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ServerProcess p;
        std::atomic<bool> inserted{false};
        std::thread client([&] {
            auto ch = channel(p.port, 20000);
            login(*ch);
            prepareSql(*ch, QStringLiteral("INSERT INTO TestRows(v) VALUES(1)"));
            inserted = true;
            try {
                // Stopped: either its reply or the connection's end comes first.
                byName(*ch, QStringLiteral("SrvPrepareSQL"), {kHeavySelect, 0});
            } catch (const wire::Error&) {
            }
        });
        // The row is in before the signal; the heavy statement then has a moment to begin.
        QElapsedTimer wait;
        wait.start();
        while (!inserted && wait.elapsed() < 20000)
            QThread::msleep(10);
        EXPECT_TRUE(inserted);
        QThread::msleep(300);
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(p.proc.processId()), sig);
        EXPECT_TRUE(p.proc.waitForFinished(5000));
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_EQ(p.proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.proc.exitCode(), 0);
        client.join();
        EXPECT_EQ(p.walFiles(), QStringList());
        QString err;
        auto db = store::Db::open(p.dataDir + QStringLiteral("/demo.db"), &err);
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM TestRows")).toInt(), 1);
    }
}

} // namespace
