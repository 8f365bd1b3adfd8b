// Cost of the wire against its floor: a numbered call against a bare TCP echo of the same bytes,
// and a pull of prepared rows against reading the same rows from SQLite in process.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <future>
#include <thread>

namespace {

// The number under which World registers the empty method and noopRequest() calls it. It must not
// be the number of a method that the server itself has.
constexpr int kDispNoop = 99990;
// Besides setting the size of the table, this is the row count that both reading benchmarks check
// their result against.
constexpr int kRows = 100000;
// Also the base name of the database file: World opens "bench.db" by a literal, so the two have to
// be changed together.
const QString kSet = QStringLiteral("bench");
// Used by the pull and by the in-process read, so that both fetch the same columns and rows.
const QString kSelect = QStringLiteral("SELECT * FROM BenchRows");

// The final 0 stands in the position where the other calls of this file read the return code from
// the reply. BM_TcpEcho sends this same request, so a change to its arguments alters the call and
// its floor alike.
wire::Request noopRequest()
{
    wire::Request q;
    q.kind = wire::Request::Kind::Call;
    q.disp = kDispNoop;
    q.args = {QStringLiteral("00000"), QStringLiteral("00001"), 0};
    return q;
}

// One server with an account set holding kRows rows of ten columns, shared by the benchmarks.
struct World {
    QTemporaryDir dir;
    // Declared after dir, so the server is gone before its data directory is deleted.
    std::unique_ptr<server::Server> server;
    QString dbPath;

    World()
    {
        server::setLogEnabled(false);
        server = std::make_unique<server::Server>(dir.filePath(QStringLiteral("data")));
        // The handler does nothing but set a result, so the time of a call is that of the wire and
        // the dispatch. It is registered before listen(), ahead of any client.
        server::Registry::instance().add({kDispNoop, QStringLiteral("BenchNoop"), server::Access::Operator,
                                          server::Tx::None, [](server::Call& c) { c.setResult(0); }});
        QString err;
        if (!server->ok() || !server->createAccountSet(kSet, kSet, &err))
            qFatal("bench set-up: %s", qPrintable(server->errorString() + err));
        dbPath = server->dataDir() + QStringLiteral("/bench.db");
        auto db = store::Db::open(dbPath, &err);
        db->exec(QStringLiteral("CREATE TABLE BenchRows(ID INTEGER PRIMARY KEY, SelfID VARCHAR(25), "
                                "CodeName VARCHAR(26), LongName VARCHAR(66), Standard VARCHAR(60), Quantity REAL, "
                                "Price NUMERIC(18,4), SumTo NUMERIC(18,2), BillDate DATETIME, Memo VARCHAR(100))"));
        // One transaction around all the inserts; otherwise SQLite would commit each of the
        // 100,000 rows on its own, and the set-up would take far longer.
        store::Transaction tx(*db);
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO BenchRows VALUES(?,?,?,?,?,?,?,?,?,?)"));
        const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i) {
            // SQLite does not accept new values on a statement that has been stepped and not
            // reset.
            ins.reset();
            // The values vary with i but are the same in each run. For i = 14 the row has ID 15,
            // SelfID 0000000014, quantity 1.5, price 24.25, sum 36.375 and the time 08:14. Four
            // rows in five have a null memo, so nulls are carried as well.
            ins.bindAll({i + 1, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                         QStringLiteral("C%1").arg(i), QStringLiteral("商品名称 %1").arg(i),
                         QStringLiteral("规格 %1mm").arg(i % 97), (i % 13) * 1.5, 10.25 + i % 100,
                         (i % 13) * 1.5 * (10.25 + i % 100), base.addSecs(i * 60),
                         i % 5 ? QVariant() : QVariant(QStringLiteral("备注"))});
            ins.step();
        }
        tx.commit();
        // Port 0 lets the system pick a free port; loggedIn() asks the server which one it got.
        if (!server->listen(QHostAddress::LocalHost, 0))
            qFatal("bench set-up: %s", qPrintable(server->errorString()));
    }

    // Opens a new connection and takes it through the calls a client makes before it may work.
    // Each benchmark owns its channel, so session state is not shared between them. Any failure
    // ends the process.
    std::unique_ptr<wire::TcpChannel> loggedIn()
    {
        auto ch = std::make_unique<wire::TcpChannel>();
        if (!ch->open(QStringLiteral("127.0.0.1"), server->serverPort()))
            qFatal("bench: cannot connect");
        const auto call = [&](const QString& name, const QVariantList& args) {
            wire::Request q;
            q.kind = wire::Request::Kind::CallByName;
            q.name = name;
            q.args = args;
            const wire::Reply r = ch->call(q);
            // The error is tested first, so the argument list is only looked at for a reply
            // without one. The last argument is the return code, 0 for success.
            if (!r.error.isEmpty() || r.args.last().toInt() != 0)
                qFatal("bench: %s failed", qPrintable(name));
        };
        // The order matters: the session is connected, then given its account set, and only then
        // is the operator logged in to that set.
        call(QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0});
        call(QStringLiteral("ChangeDataBase"), {kSet, QString(), QString(), 0});
        call(QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0});
        return ch;
    }
};

// Built on first use. Its callers ask for it before their timed loop, so filling the table is not
// measured.
World& world()
{
    static World w;
    return w;
}

void BM_CallRoundTrip(benchmark::State& state)
{
    auto ch = world().loggedIn();
    for (auto _ : state) {
        const wire::Reply r = ch->call(noopRequest());
        benchmark::DoNotOptimize(r.args.size());
    }
}
// The client mostly waits on its socket, and processor time would leave that waiting out; hence
// real time here and in the other benchmarks of this file.
BENCHMARK(BM_CallRoundTrip)->UseRealTime();

// The floor under a call: the same request bytes to a peer that only sends them back, with the
// same blocking socket calls on both sides.
void BM_TcpEcho(benchmark::State& state)
{
    // Carries the port from the echo thread. get() blocks until the listener has been set up, so
    // the client cannot connect too early.
    std::promise<quint16> port;
    std::thread echo([&port] {
        // Listener and peer are created inside the thread because Qt sockets must be used in the
        // thread they belong to.
        QTcpServer listener;
        listener.listen(QHostAddress::LocalHost, 0);
        port.set_value(listener.serverPort());
        if (!listener.waitForNewConnection(10000))
            return;
        std::unique_ptr<QTcpSocket> peer(listener.nextPendingConnection());
        // Turns off the batching of small writes on this side, as is done for the client below;
        // otherwise a short message could be held back and the floor would come out too high.
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        while (peer->state() == QAbstractSocket::ConnectedState) {
            // The timeout is no error: after a second without data the loop looks at the
            // connection state again.
            if (!peer->waitForReadyRead(1000))
                continue;
            peer->write(peer->readAll());
            while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(1000)) {
            }
        }
    });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port.get_future().get());
    socket.waitForConnected(5000);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    wire::Request q = noopRequest();
    q.id = 1;
    const QByteArray bytes = wire::frame(q.encode());
    for (auto _ : state) {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(1000);
        qint64 got = 0;
        // TCP keeps no message boundaries, so the echo may arrive in pieces. The round trip is
        // over when as many bytes have come back as were sent.
        while (got < bytes.size()) {
            if (socket.bytesAvailable() == 0)
                socket.waitForReadyRead(1000);
            got += socket.readAll().size();
        }
    }
    // Counts the bytes of one direction only, although each message crosses the connection twice.
    state.SetBytesProcessed(state.iterations() * bytes.size());
    // Closing the connection ends the echo loop, which lets join() return. The join is needed
    // because destroying a std::thread that is still joinable terminates the program.
    socket.disconnectFromHost();
    socket.abort();
    echo.join();
}
BENCHMARK(BM_TcpEcho)->UseRealTime();

void BM_Pull100k(benchmark::State& state)
{
    auto ch = world().loggedIn();
    for (auto _ : state) {
        // Each iteration is two round trips: the first gives the session its query, the second
        // fetches the rows through the provider. Both are timed.
        wire::Request prep;
        prep.kind = wire::Request::Kind::Call;
        prep.disp = 1223;
        prep.args = {kSelect, 0};
        const wire::Reply r = ch->call(prep);
        if (r.args.value(1).toInt() != 0)
            state.SkipWithError("SrvPrepareSQL failed");
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider2");
        const wire::Reply rows = ch->call(pull);
        if (!rows.packet || rows.packet->rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.packet->rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Pull100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under a pull: the same rows read from SQLite into variants, in process.
void BM_SqliteRead100k(benchmark::State& state)
{
    QString err;
    // A separate handle on the file that World filled and committed. The statement is prepared
    // inside the loop, as the pull also sends its query anew each time.
    auto db = store::Db::open(world().dbPath, &err);
    for (auto _ : state) {
        store::Stmt s(db->handle(), kSelect);
        QList<QVariantList> rows;
        const int n = s.columnCount();
        while (s.step()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(s.value(i));
            rows.append(std::move(row));
        }
        if (rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteRead100k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // As nubo-server's main does: without TZ, every local-time conversion re-checks the zone file.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    // Created after TZ has been set, so Qt starts with the final value. No event loop is run; the
    // socket code in this file uses the blocking wait functions instead.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
