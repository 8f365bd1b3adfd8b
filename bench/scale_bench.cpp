// The chain's year on one server (bench/BenchSet.h): a 5-line sale posted into the full set and
// into a set of the same master data without bills; fifty workstations posting sales and opening
// the stock status at once against nubo-server over loopback TCP, with the server's resident
// memory afterwards; a busy day's peak of fifty workstations posting at their own pace beside
// report windows and tills; and the backup of the full set. Every set is checked against the ledger
// invariants before its first figure.
#include "bench/BenchSet.h"

#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace posttest;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// What the sales of the benchmarks name: customers, warehouses and goods of the set.
struct SetIds {
    QStringList customers, warehouses, goods;
    bool ok() const { return !customers.isEmpty() && !warehouses.isEmpty() && goods.size() >= 5; }
};

QStringList column(sqlite3* db, const char* sql)
{
    QStringList out;
    store::Stmt q(db, QString::fromUtf8(sql));
    while (q.step())
        out << q.text(0);
    return out;
}

SetIds readIds(const QString& dbFile)
{
    QString error;
    auto db = store::Db::open(dbFile, &error);
    if (!db)
        return {};
    return {column(db->handle(), "SELECT SelfID FROM AAAAABY WHERE NodeSum = 0 AND LongName LIKE '客户%' LIMIT 2000"),
            column(db->handle(), "SELECT SelfID FROM AAAAAEO WHERE NodeSum = 0"),
            column(db->handle(), "SELECT SelfID FROM AAAAAFT WHERE NodeSum = 0")};
}

// A server of its own on a copy of a set, named as BillClient logs in.
struct SetServer {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    SetIds ids;
    QString error;

    explicit SetServer(const QString& setFile)
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.filePath(QStringLiteral("data")));
        if (!benchset::installCopy(*srv, kSet, setFile, &error))
            return;
        ids = readIds(dbFile());
        if (!ids.ok())
            error = QStringLiteral("the set has no customers, warehouses or goods");
    }
    QString dbFile() const { return QDir(srv->dataDir()).filePath(kSet + QStringLiteral(".db")); }
    bool ready() const { return error.isEmpty(); }
};

// The master data of the full set without a bill, made once per process.
QString emptySetFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("empty.db"));
        benchset::Options o;
        o.lines = 0;
        o.progress = false;
        QString error;
        if (!benchset::generate(path, o, &error)) {
            fprintf(stderr, "empty set: %s\n", qPrintable(error));
            return QString();
        }
        return path;
    }();
    return file;
}

// Five lines of goods spread over the catalogue, a new mix each call.
QList<GoodsLine> fiveLines(const SetIds& ids, int n)
{
    QList<GoodsLine> lines;
    for (int i = 0; i < 5; ++i) {
        const QString& g = ids.goods[(quint64(n) * 7919 + quint64(i) * 104729) % quint64(ids.goods.size())];
        lines.append({g, 2, 12.5, 25, 0});
    }
    return lines;
}

std::unique_ptr<BillClient> tcpClient(quint16 port)
{
    auto ch = std::make_unique<wire::TcpChannel>();
    if (!ch->open(QStringLiteral("127.0.0.1"), port))
        return nullptr;
    auto c = std::make_unique<BillClient>(std::move(ch));
    try {
        return c->login() ? std::move(c) : nullptr;
    } catch (const std::exception&) {
        return nullptr; // the connection broke
    }
}

void postSale5(benchmark::State& state, SetServer& s)
{
    if (!s.ready()) {
        state.SkipWithError(s.error.toStdString().c_str());
        return;
    }
    s.srv->listen(QHostAddress::LocalHost, 0);
    std::unique_ptr<BillClient> c = tcpClient(s.srv->serverPort());
    if (!c) {
        state.SkipWithError("login failed");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString& customer = s.ids.customers[n % s.ids.customers.size()];
        const QString& stock = s.ids.warehouses[n % s.ids.warehouses.size()];
        PostResult r;
        try {
            r = c->sendBill(115, customer, stock, fiveLines(s.ids, n), 50);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what()); // the set's copy must still be removed
            break;
        }
        ++n;
        if (r.code != 0) {
            state.SkipWithError(QStringLiteral("post refused: %1").arg(r.code).toStdString().c_str());
            break;
        }
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PostSale5_Empty(benchmark::State& state)
{
    const QString file = emptySetFile();
    if (file.isEmpty()) {
        state.SkipWithError("the empty set could not be made");
        return;
    }
    SetServer s(file);
    postSale5(state, s);
}

void BM_PostSale5_1M(benchmark::State& state)
{
    SetServer s(benchset::setPath());
    postSale5(state, s);
}

// The backup the program makes at exit and from the account-set window, of the full set.
void BM_Backup1M(benchmark::State& state)
{
    SetServer s(benchset::setPath());
    if (!s.ready()) {
        state.SkipWithError(s.error.toStdString().c_str());
        return;
    }
    BillClient c(std::make_unique<wire::InProcessChannel>(s.srv->openInProcessSession()));
    if (!c.login()) {
        state.SkipWithError("login failed");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const qint64 code =
            c.call(1216, {QStringLiteral("QX"), kSet, QStringLiteral("bench%1.bak").arg(++n), QStringLiteral("Backup"), QString(), 0})
                .last()
                .toLongLong();
        if (code != 0) {
            state.SkipWithError(QStringLiteral("backup refused: %1").arg(code).toStdString().c_str());
            break;
        }
    }
    state.counters["setMB"] = double(QFileInfo(s.dbFile()).size()) / (1 << 20);
}

// nubo-server beside the benchmarks in the build tree, unless YCB_NUBO_SERVER names one.
QString serverProgram()
{
    const QString env = qEnvironmentVariable("YCB_NUBO_SERVER");
    return env.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/nubo-server")) : env;
}

// A figure of /proc/PID/status in MB: VmRSS, or RssAnon without the file's pages the process
// maps (the system's file cache, shared and given back under pressure).
double residentMB(qint64 pid, const QByteArray& key = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The rows a report prepared, pulled as its window pulls them.
bool pullRows(BillClient& c)
{
    wire::Request q;
    q.kind = wire::Request::Kind::Pull;
    q.provider = QStringLiteral("QueryProvider");
    const wire::Reply p = c.channel().call(q);
    return p.error.isEmpty() && p.packet;
}

// The stock status of one goods class as its window asks for it, and its rows pulled.
bool openStockStatus(BillClient& c, const QString& goodsClass)
{
    const QVariantList r = c.call(1201, {kAdmin, kCompany, 0, goodsClass, QStringLiteral("%"), QString(), QString(), 1, 0, QString(),
                                         QString(), QString(), QString(), QString(), QString(), QString(), 0});
    return r.last().toLongLong() > 0 && pullRows(c);
}

// nubo-server on a copy of the full set, over loopback TCP, taking `sessions` logins at once
// from one address; `error` says why it is not up.
struct NuboServer {
    QTemporaryDir dir;
    QProcess process;
    SetIds ids;
    quint16 port = 0;
    QString error;

    explicit NuboServer(int sessions)
    {
        const QString data = dir.filePath(QStringLiteral("data"));
        {
            server::Server prepare(data);
            if (!benchset::installCopy(prepare, kSet, benchset::setPath(), &error))
                return;
        }
        ids = readIds(QDir(data).filePath(kSet + QStringLiteral(".db")));
        if (!ids.ok()) {
            error = QStringLiteral("the set has no customers, warehouses or goods");
            return;
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The workstations share one address here: all of them may wait for their login at once.
        process.start(serverProgram(), {QStringLiteral("--data"), data, QStringLiteral("--port"), QString::number(port), QStringLiteral("--listen"),
                                        QStringLiteral("127.0.0.1"), QStringLiteral("--max-before-login"), QString::number(sessions + 8),
                                        QStringLiteral("--max-before-login-per-address"), QString::number(sessions + 8)});
        if (!process.waitForStarted()) {
            error = QStringLiteral("cannot start ") + serverProgram();
            return;
        }
        // Up when a session logs in.
        std::unique_ptr<BillClient> first;
        for (int i = 0; i < 300 && !first; ++i) {
            first = tcpClient(port);
            if (!first)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!first)
            error = QStringLiteral("the server did not take a login");
    }
    ~NuboServer()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
    }
    bool ready() const { return error.isEmpty(); }
    // The goods classes of the set, for the stock status windows.
    QStringList classes() const
    {
        QStringList out;
        for (const QString& g : ids.goods)
            if (!out.contains(g.left(5)))
                out << g.left(5);
        return out;
    }
    // The server's resident memory and its own part (without the file's mapped pages).
    void countMemory(benchmark::State& state)
    {
        state.counters["serverRssMB"] = residentMB(process.processId());
        state.counters["serverAnonMB"] = residentMB(process.processId(), "RssAnon:");
    }
};

double percentile(const std::vector<double>& sorted, double p)
{
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

// The first error a session met, once, on stderr.
void reportFirstError(const char* bench, const std::vector<std::string>& firstErrors)
{
    for (const std::string& e : firstErrors)
        if (!e.empty()) {
            fprintf(stderr, "%s: %s\n", bench, e.c_str());
            break;
        }
}

// The virtual stock of every goods as its window asks for it, and its rows pulled.
bool openVirtualStock(BillClient& c)
{
    const QVariantList r = c.call(1155, {kAdmin, kCompany, 1, QString(), QString(), QStringLiteral("VirtualInventory"), QString(), QString(),
                                         QString(), QString(), 1, 0});
    if (r.last().toLongLong() < 0)
        return false;
    return pullRows(c);
}

// Fifty workstations for 30 s (YCB_CONCURRENT_SECONDS), each posting a 5-line sale and opening
// the stock status of a goods class after every fourth: the post latencies' percentiles, the
// throughput, errors (a refused post, a busy account set, a broken connection) and the
// server's resident memory at the end.
void BM_Concurrent50(benchmark::State& state)
{
    constexpr int kSessions = 50;
    const int seconds = qEnvironmentVariableIsSet("YCB_CONCURRENT_SECONDS") ? qEnvironmentVariableIntValue("YCB_CONCURRENT_SECONDS") : 30;
    NuboServer server(kSessions);
    if (!server.ready()) {
        state.SkipWithError(server.error.toStdString().c_str());
        return;
    }
    const SetIds& ids = server.ids;
    const quint16 port = server.port;
    const QStringList classes = server.classes();

    std::atomic<int> errors{0}, reports{0};
    std::vector<std::vector<double>> latencies(kSessions);
    std::vector<std::string> firstErrors(kSessions);
    for (auto _ : state) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int t = 0; t < kSessions; ++t) {
            threads.emplace_back([&, t] {
                std::unique_ptr<BillClient> c = tcpClient(port);
                if (!c) {
                    ++errors;
                    firstErrors[t] = "login failed";
                    return;
                }
                for (int n = 0; Clock::now() < end; ++n) {
                    try {
                        const auto start = Clock::now();
                        const PostResult r = c->sendBill(115, ids.customers[(t * 37 + n) % ids.customers.size()],
                                                         ids.warehouses[t % ids.warehouses.size()], fiveLines(ids, t * 100000 + n), 50);
                        latencies[t].push_back(msSince(start));
                        if (r.code != 0) {
                            ++errors;
                            if (firstErrors[t].empty())
                                firstErrors[t] = "post refused: " + std::to_string(r.code);
                        }
                        if (n % 4 == 3) {
                            if (openStockStatus(*c, classes[(t + n) % classes.size()]))
                                ++reports;
                            else if (++errors, firstErrors[t].empty())
                                firstErrors[t] = "stock status refused";
                        }
                    } catch (const std::exception& e) {
                        ++errors;
                        if (firstErrors[t].empty())
                            firstErrors[t] = e.what();
                        return;
                    }
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
    }
    server.countMemory(state);
    std::vector<double> all;
    for (const auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    state.counters["posts"] = double(all.size());
    state.counters["posts/s"] = double(all.size()) / seconds;
    state.counters["reports/s"] = double(reports.load()) / seconds;
    state.counters["p50ms"] = percentile(all, 0.50);
    state.counters["p99ms"] = percentile(all, 0.99);
    state.counters["maxms"] = all.empty() ? 0.0 : all.back();
    state.counters["errors"] = errors.load();
    reportFirstError("BM_Concurrent50", firstErrors);
}

// A busy chain's peak for 60 s (YCB_WORKDAY_SECONDS): fifty workstations each posting a 5-line
// sale every 2 s on average, the arrivals of each a Poisson stream (open loop: a post is timed
// from when it was due, so one that waits behind a slow one counts its wait); five more open
// report windows back to back (the stock status of a class, the virtual stock of every goods)
// and two tills scan a barcode every half second on average. The posts' and the scans'
// percentiles, errors and the server's memory at the end.
void BM_Workday50(benchmark::State& state)
{
    constexpr int kPosters = 50, kReporters = 5, kTills = 2;
    constexpr double kPostGapMs = 2000, kScanGapMs = 500;
    const int seconds = qEnvironmentVariableIsSet("YCB_WORKDAY_SECONDS") ? qEnvironmentVariableIntValue("YCB_WORKDAY_SECONDS") : 60;
    NuboServer server(kPosters + kReporters + kTills);
    if (!server.ready()) {
        state.SkipWithError(server.error.toStdString().c_str());
        return;
    }
    const SetIds& ids = server.ids;
    const QStringList classes = server.classes();
    QStringList barcodes;
    {
        QString error;
        auto db = store::Db::open(QDir(server.dir.filePath(QStringLiteral("data"))).filePath(kSet + QStringLiteral(".db")), &error);
        if (db)
            barcodes = column(db->handle(), "SELECT BarCode FROM AAAAAFT WHERE NodeSum = 0 AND IFNULL(BarCode, '') <> '' LIMIT 100000");
    }
    if (barcodes.isEmpty()) {
        state.SkipWithError("the set has no barcodes");
        return;
    }
    constexpr int kSessions = kPosters + kReporters + kTills;
    std::atomic<int> errors{0}, reports{0};
    std::vector<std::vector<double>> posts(kPosters), scans(kTills);
    std::vector<std::string> firstErrors(kSessions);
    const auto fail = [&](int t, const std::string& what) {
        ++errors;
        if (firstErrors[t].empty())
            firstErrors[t] = what;
    };
    // Waits out a gap drawn from the exponential law of the mean, from the time the last was due.
    const auto nextDue = [](Clock::time_point due, std::mt19937& rng, double meanMs) {
        return due + std::chrono::microseconds(qint64(std::exponential_distribution<double>(1.0 / meanMs)(rng) * 1000.0));
    };
    for (auto _ : state) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int t = 0; t < kSessions; ++t) {
            threads.emplace_back([&, t] {
                std::unique_ptr<BillClient> c = tcpClient(server.port);
                if (!c)
                    return fail(t, "login failed");
                std::mt19937 rng(quint32(20261 + t));
                try {
                    if (t < kPosters) {
                        auto due = nextDue(Clock::now(), rng, kPostGapMs);
                        for (int n = 0; due < end; ++n, due = nextDue(due, rng, kPostGapMs)) {
                            std::this_thread::sleep_until(due);
                            const PostResult r = c->sendBill(115, ids.customers[(t * 37 + n) % ids.customers.size()],
                                                             ids.warehouses[t % ids.warehouses.size()], fiveLines(ids, t * 100000 + n), 50);
                            posts[t].push_back(msSince(due));
                            if (r.code != 0)
                                fail(t, "post refused: " + std::to_string(r.code));
                        }
                    } else if (t < kPosters + kReporters) {
                        for (int n = 0; Clock::now() < end; ++n) {
                            const bool ok = n % 2 == 0 ? openStockStatus(*c, classes[(t + n) % classes.size()]) : openVirtualStock(*c);
                            if (ok)
                                ++reports;
                            else
                                fail(t, "report refused");
                        }
                    } else {
                        std::vector<double>& mine = scans[t - kPosters - kReporters];
                        auto due = nextDue(Clock::now(), rng, kScanGapMs);
                        for (int n = 0; due < end; ++n, due = nextDue(due, rng, kScanGapMs)) {
                            std::this_thread::sleep_until(due);
                            const QString& code = barcodes[std::uniform_int_distribution<int>(0, int(barcodes.size()) - 1)(rng)];
                            const qint64 found = c->call(1327, {kAdmin, kCompany, QStringLiteral("QX"), 1, QString(), code, 0}).last().toLongLong();
                            mine.push_back(msSince(due));
                            if (found != 1)
                                fail(t, "scan found no goods: " + code.toStdString());
                        }
                    }
                } catch (const std::exception& e) {
                    fail(t, e.what());
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
    }
    server.countMemory(state);
    const auto merged = [](const std::vector<std::vector<double>>& parts) {
        std::vector<double> all;
        for (const auto& l : parts)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<double> p = merged(posts), s = merged(scans);
    state.counters["posts"] = double(p.size());
    state.counters["posts/s"] = double(p.size()) / seconds;
    state.counters["postP50ms"] = percentile(p, 0.50);
    state.counters["postP99ms"] = percentile(p, 0.99);
    state.counters["scans"] = double(s.size());
    state.counters["scanP50ms"] = percentile(s, 0.50);
    state.counters["scanP99ms"] = percentile(s, 0.99);
    state.counters["reports/s"] = double(reports.load()) / seconds;
    state.counters["errors"] = errors.load();
    reportFirstError("BM_Workday50", firstErrors);
}

BENCHMARK(BM_PostSale5_Empty)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_PostSale5_1M)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_Concurrent50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Workday50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Backup1M)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
