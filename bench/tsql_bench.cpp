// Cost of the SQL translator: a cached lookup, a cold translation of each client text, and
// translated queries against the SQLite queries one would write by hand. The machine is shared:
// compare pairs with BM_Pair (both in turns) or --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=8.
// --explain prints each pair's SQLite text and query plan instead of timing; --memory prints what
// the process holds after running large distinct client texts.
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/tsql/Execute.h"
#include "server/tsql/Program.h"
#include "server/tsql/Translate.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Reads the corpus line by line, each line one JSON object, and returns the "sql" text of the
// objects whose kind is not "fragment". The two translation benchmarks step through this list by
// index, so the order of the file is the order in which texts are timed.
QStringList corpusTexts()
{
    QStringList out;
    QFile f(QStringLiteral(YCB_SOURCE_DIR "/server/tsql/tests/data/sql-corpus.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        if (o.value(QStringLiteral("kind")).toString() != QLatin1String("fragment"))
            out << o.value(QStringLiteral("sql")).toString();
    }
    return out;
}

// An account set with a few thousand goods, stock rows, partners and bills.
struct Fixture {
    QTemporaryDir dir;
    // Declared after dir so that it is destroyed first: the database is closed before the
    // temporary directory that holds its file is removed.
    std::unique_ptr<store::Db> db;

    // A failure to open, create or seed the database ends the process through qFatal, so a
    // benchmark that gets the fixture can count on the rows being there.
    Fixture()
    {
        QString err;
        db = store::Db::open(dir.filePath(QStringLiteral("bench.db")), &err);
        if (!db || !schema::initAccountSet(*db, &err))
            qFatal("bench fixture: %s", qPrintable(err));
        // The seeded keys are chosen to match the literals in kQueries. Goods 3 is '0000100003';
        // its stock rows come from i = 2, 2002 and 4002, which fall in stocks 3, 2 and 1, so each
        // goods has three rows in three different stocks. Bill dates run from 2026-11-01 to
        // 2026-12-30, so the December query takes half of the 3000 bills, and BillType 112 takes a
        // fifth. ANALYZE at the end gives SQLite's planner real row statistics; plans could differ
        // without it.
        const char* seed = R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, NodeSum, deleted)
  SELECT '00001' || printf('%05d', i), '00001', 'P' || i, 'Goods ' || i, '69' || printf('%08d', i), 0, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)
INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo)
  SELECT '00001' || printf('%05d', i % 2000 + 1), printf('%05d', i % 3 + 1), '00001', i % 7, (i % 7) * 12.5 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, deleted)
  SELECT '00002' || printf('%05d', i), '00002', 'C' || i, 'Client ' || i, 0, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO AAAAABG(BillType, Draft, Number, Date, DateTimes, CompanyID, ClientID, StockID, SumTo)
  SELECT 112 + i % 5, 2, 'JH' || i, date('2026-11-01', '+' || (i % 60) || ' days') || ' 00:00:00',
         date('2026-11-01', '+' || (i % 60) || ' days') || ' 10:15:00', '00001', '00002' || printf('%05d', i % 500 + 1), '00001', i * 1.5 FROM n;
COMMIT;
ANALYZE;
)";
        if (!db->exec(QString::fromUtf8(seed), &err))
            qFatal("bench seed: %s", qPrintable(err));
    }
};

// Built on the first call and kept until the process ends, so the seeding is paid once. The
// benchmarks share the same tables, and a query that changed rows would alter the figures of those
// that run after it.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One question asked twice. Both texts must return the same rows, or the ratio compares different
// work; a change to one side has to be carried over to the other.
struct QueryPair {
    const char* tsql;
    // Null means that the text cannot be written down as a constant; handWritten() then builds it.
    const char* sqlite;
};

// Representative client queries and what one would write for SQLite by hand.
const QueryPair kQueries[] = {
    {"SELECT TOP 1 CodeName FROM AAAAAFT WHERE ParentID = '00001' ORDER BY LEN(CodeName) DESC, CodeName DESC",
     "SELECT CodeName FROM AAAAAFT WHERE ParentID = '00001' ORDER BY length(rtrim(CodeName, ' ')) DESC, CodeName DESC LIMIT 1"},
    {"SELECT COUNT(*) FROM AAAAAFT WHERE NodeSum = 0", "SELECT COUNT(*) FROM AAAAAFT WHERE NodeSum = 0"},
    {"SELECT [SelfID], LongName FROM dbo.AAAAAFT WHERE [SelfID] = '0000100002'",
     "SELECT SelfID, LongName FROM AAAAAFT WHERE SelfID = '0000100002'"},
    {"SELECT A.SelfID, A.CodeName, ISNULL((SELECT SUM(S.Quantity) FROM AAAAAEY S WHERE S.WareID = A.SelfID), 0) AS StockQuantity "
     "FROM AAAAAFT A WHERE A.SelfID LIKE '0000100%'",
     "SELECT A.SelfID, A.CodeName, IFNULL((SELECT SUM(S.Quantity) FROM AAAAAEY S WHERE S.WareID = A.SelfID), 0) AS StockQuantity "
     "FROM AAAAAFT A WHERE A.SelfID LIKE '0000100%'"},
    {"SELECT W.BarCode + W.CodeName AS sku FROM AAAAAFT W WHERE W.NodeSum = 0",
     "SELECT W.BarCode || W.CodeName AS sku FROM AAAAAFT W WHERE W.NodeSum = 0"},
    {"SELECT WareID, SUM(Quantity) AS Quantity, CASE WHEN SUM(Quantity) <> 0 THEN SUM(SumTo)/SUM(Quantity) ELSE 0 END AS CostPrice "
     "FROM AAAAAEY GROUP BY WareID",
     "SELECT WareID, SUM(Quantity) AS Quantity, CASE WHEN SUM(Quantity) <> 0 THEN SUM(SumTo) / SUM(Quantity) ELSE 0 END AS CostPrice "
     "FROM AAAAAEY GROUP BY WareID"},
    {"SELECT A.Number, B.LongName FROM AAAAABG A LEFT JOIN AAAAABY B ON A.ClientID = B.SelfID "
     "WHERE A.Date BETWEEN '2026-12-01' AND '2026-12-31'",
     "SELECT A.Number, B.LongName FROM AAAAABG A LEFT JOIN AAAAABY B ON A.ClientID = B.SelfID "
     "WHERE A.Date BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 00:00:00'"},
    {"SELECT CAST(DATEDIFF(second,'1970-01-01',DateTimes)-28800 AS bigint)*1000 AS t FROM AAAAABG WHERE BillType = 112",
     "SELECT (CAST(strftime('%s', DateTimes) AS INTEGER) - 28800) * 1000 AS t FROM AAAAABG WHERE BillType = 112"},
    {"SELECT * FROM AAAAANV('00001') WHERE SelfID = '0000100003'", nullptr /* the table function's own query */},
    {"SELECT SelfID FROM AAAAAFT WHERE LEFT(SelfID, LEN('000010001')) = '000010001' AND NodeSum = 0 ORDER BY SelfID",
     "SELECT SelfID FROM AAAAAFT WHERE substr(SelfID, 1, 9) = '000010001' AND NodeSum = 0 ORDER BY SelfID"},
    {"SELECT DISTINCT A.LongName FROM AAAAAFT A INNER JOIN AAAAAEY B ON A.SelfID = B.WareID WHERE B.StockID = '00001'",
     "SELECT DISTINCT A.LongName FROM AAAAAFT A INNER JOIN AAAAAEY B ON A.SelfID = B.WareID WHERE B.StockID = '00001'"},
    {"SElect li_count=count(*) from AAAAAEY where WareID='0000100003'",
     "SELECT count(*) AS li_count FROM AAAAAEY WHERE WareID = '0000100003'"},
};

// n is an index into kQueries. The one entry without a constant text is number 8, the table
// function: its SQL is taken from the schema with the argument '00001' filled in and is queried
// under the function's own name as alias.
QString handWritten(int n)
{
    if (kQueries[n].sqlite)
        return QString::fromUtf8(kQueries[n].sqlite);
    return QStringLiteral("SELECT * FROM %1 AS AAAAANV WHERE SelfID = '0000100003'")
        .arg(schema::tableFunctionSql(QStringLiteral("AAAAANV"), QStringLiteral("00001")));
}

// Measures cachedProgram on texts that it has already been given once.
void BM_TranslateCached(benchmark::State& state)
{
    const QStringList texts = corpusTexts();
    sqlite3* h = fixture().db->handle();
    // Untimed first pass over the corpus, so that the loop below does not include the first
    // translation of each text.
    for (const QString& t : texts)
        tsql::cachedProgram(t, h, nullptr);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsql::cachedProgram(texts[i], h, nullptr));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateCached);

// Calls tsql::compile directly instead of cachedProgram, so a text that comes round again is
// compiled anew. One iteration is one text, and the reported time is a mean over texts of very
// different length; the label tells how many there are.
void BM_TranslateCold(benchmark::State& state)
{
    const QStringList texts = corpusTexts();
    sqlite3* h = fixture().db->handle();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tsql::compile(texts[i], h, nullptr));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(QStringLiteral("%1 statements").arg(texts.size()).toStdString());
}
BENCHMARK(BM_TranslateCold);

// Runs one client text through tsql::execute. A code of -1 is a failure: the error is handed to
// the benchmark and false is returned. The caller must then leave its loop itself, because
// SkipWithError does not end a range-based benchmark loop.
bool runTranslated(store::Db& db, const QString& text, const tsql::Context& ctx, benchmark::State& state)
{
    tsql::ExecResult r = tsql::execute(db, text, ctx);
    if (r.code == -1) {
        state.SkipWithError(r.error.toUtf8().constData());
        return false;
    }
    benchmark::DoNotOptimize(r);
    return true;
}

// The counterpart of runTranslated, with the same contract on false. The statement is prepared
// anew on each call, and the rows are put into a packet, so the time covers preparing and
// collecting the result as well as running the query.
bool runHandWritten(store::Db& db, const QString& sql, benchmark::State& state)
{
    store::Stmt st(db.handle(), sql);
    wire::Packet p;
    QString err;
    if (!store::stmtToPacket(st, &p, &err)) {
        state.SkipWithError(err.toUtf8().constData());
        return false;
    }
    benchmark::DoNotOptimize(p);
    return true;
}

// The one context used by the timed queries and by the memory probe, so that they run as the same
// user.
tsql::Context benchContext()
{
    tsql::Context ctx;
    ctx.userId = QStringLiteral("00001");
    return ctx;
}

// The argument of the benchmark is the index of the pair. Text and context are made before the
// loop, which keeps the conversion to QString out of the timing.
void BM_TranslatedQuery(benchmark::State& state)
{
    store::Db& db = *fixture().db;
    const QString text = QString::fromUtf8(kQueries[state.range(0)].tsql);
    const tsql::Context ctx = benchContext();
    for (auto _ : state)
        if (!runTranslated(db, text, ctx, state))
            break;
}
// DenseRange includes both ends, hence the - 1: twelve pairs give the arguments 0 to 11. A pair
// added to kQueries is picked up here without further change.
BENCHMARK(BM_TranslatedQuery)->DenseRange(0, int(std::size(kQueries)) - 1);

void BM_HandWrittenQuery(benchmark::State& state)
{
    store::Db& db = *fixture().db;
    const QString sql = handWritten(int(state.range(0)));
    for (auto _ : state)
        if (!runHandWritten(db, sql, state))
            break;
}
BENCHMARK(BM_HandWrittenQuery)->DenseRange(0, int(std::size(kQueries)) - 1);

// Both queries of a pair in turns within one loop, so that the load of a shared machine falls on
// both alike: the ratio counter is the translated time over the hand-written one. Separate runs
// of the two can differ by half on a busy machine.
void BM_Pair(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    store::Db& db = *fixture().db;
    const int n = int(state.range(0));
    const QString text = QString::fromUtf8(kQueries[n].tsql);
    const QString sql = handWritten(n);
    const tsql::Context ctx = benchContext();
    // Sums over the whole loop. The order of the two queries is swapped after each iteration, so
    // that neither one always runs second, on pages and processor caches that the other has just
    // warmed.
    Clock::duration translated{}, hand{};
    bool translatedFirst = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!(translatedFirst ? runTranslated(db, text, ctx, state) : runHandWritten(db, sql, state)))
            break;
        const auto t1 = Clock::now();
        if (!(translatedFirst ? runHandWritten(db, sql, state) : runTranslated(db, text, ctx, state)))
            break;
        const auto t2 = Clock::now();
        // t0 to t1 is whichever query ran first, t1 to t2 the other. With translatedFirst false
        // the translated time is therefore t2 - t1. Both sums grow only after both queries have
        // succeeded, so a break leaves them covering the same number of runs.
        translated += translatedFirst ? t1 - t0 : t2 - t1;
        hand += translatedFirst ? t2 - t1 : t1 - t0;
        translatedFirst = !translatedFirst;
    }
    const double tUs = std::chrono::duration<double, std::micro>(translated).count();
    const double hUs = std::chrono::duration<double, std::micro>(hand).count();
    // kAvgIterations divides a total by the iteration count, while the ratio is taken from the
    // totals as they are. Totals of 300 and 200 microseconds over 10 iterations are shown as 30,
    // 20 and 1.5. The ratio is 0 if no iteration was completed. The benchmark's own time column
    // holds both queries together.
    state.counters["translated_us"] = benchmark::Counter(tUs, benchmark::Counter::kAvgIterations);
    state.counters["hand_us"] = benchmark::Counter(hUs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = hUs > 0 ? tUs / hUs : 0;
}
BENCHMARK(BM_Pair)->DenseRange(0, int(std::size(kQueries)) - 1);

// Asks SQLite for the plan without running the query. Column 3 of EXPLAIN QUERY PLAN is the
// readable detail text; the columns before it hold the ids that nest the steps, so the nesting is
// not shown.
void printPlan(sqlite3* h, const QString& sql)
{
    store::Stmt st(h, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    if (!st.ok())
        std::printf("    (no plan: %s)\n", qPrintable(st.error()));
    while (st.step())
        std::printf("    %s\n", qPrintable(st.value(3).toString()));
}

// What the timed pairs run: a translation that loses an index shows here as a SCAN where the
// hand-written query SEARCHes.
void explainPairs()
{
    sqlite3* h = fixture().db->handle();
    // printPlan hands the translated text straight to SQLite on this handle, not through
    // tsql::execute, so the connection is prepared for such text here.
    tsql::prepareConnection(h);
    for (int n = 0; n < int(std::size(kQueries)); ++n) {
        QStringList stmts;
        QString err;
        // One client text may translate into several statements; each gets its own plan below. A
        // text that fails is reported and the next pair is still printed.
        if (!tsql::translate(QString::fromUtf8(kQueries[n].tsql), &stmts, &err, h)) {
            std::printf("%d: cannot translate: %s\n", n, qPrintable(err));
            continue;
        }
        const QString hand = handWritten(n);
        std::printf("%d translated: %s\n", n, qPrintable(stmts.join(QStringLiteral("; "))));
        for (const QString& s : stmts)
            printPlan(h, s);
        std::printf("%d by hand:    %s\n", n, qPrintable(hand));
        printPlan(h, hand);
    }
}

// Resident memory of this process in kB, or -1 where /proc is not available. A line such as
// "VmRSS:   51200 kB" loses its six-character label, is trimmed and cut at the space, which leaves
// 51200. The file is read whole because files in /proc report a size of 0, which makes atEnd()
// unreliable for them.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Thirty distinct 8 MB texts run as client SQL, as a careless or hostile client would send them;
// what stays after they ran is what the server's caches keep of client texts.
void memoryProbe()
{
    store::Db& db = *fixture().db;
    const tsql::Context ctx = benchContext();
    // Taken after the fixture has been built, so its memory is not counted as growth.
    const long before = rssKb();
    // The 64 characters left out make room for the SELECT around the literal, which keeps the
    // whole text just under 8 Mi characters. As UTF-16 in a QString that is about 16 MB.
    const QString pad(8 * 1024 * 1024 - 64, u'x');
    for (int i = 0; i < 30; ++i) {
        // The number makes each text different, so no run can reuse what was kept for an earlier
        // one. It is filled in before the pad is appended, so arg() does not have to search the
        // long string.
        const QString text = QStringLiteral("SELECT %1 AS n, '").arg(i) + pad + QStringLiteral("' AS pad");
        const tsql::ExecResult r = tsql::execute(db, text, ctx);
        if (r.code == -1)
            std::printf("call %d refused: %s\n", i, qPrintable(r.error.left(200)));
    }
    const long after = rssKb();
#ifdef __GLIBC__
    // Gives freed heap pages back to the system. What RSS loses here was only held by the
    // allocator; what stays is closer to memory still in use.
    malloc_trim(0);
#endif
    const long trimmed = rssKb();
    std::printf("RSS before %ld MB, after 30 texts of 8 MB %ld MB (%+ld MB), after malloc_trim %ld MB (%+ld MB)\n",
                before / 1024, after / 1024, (after - before) / 1024, trimmed / 1024, (trimmed - before) / 1024);
    // texts just short enough to be cached, many of them
    const QString mid(30 * 1024, u'y');
    // 2000 texts of 30 Ki characters come to about 117 MB as UTF-16, which is the size of growth
    // to expect if each text were kept whole. The figures printed below are still differences from
    // the first reading, so they include what the large texts left behind.
    for (int i = 0; i < 2000; ++i)
        tsql::execute(db, QStringLiteral("SELECT %1 AS n, '").arg(i) + mid + QStringLiteral("' AS pad"), ctx);
    const long many = rssKb();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const long manyTrimmed = rssKb();
    std::printf("after 2000 texts of 30 KB %ld MB (%+ld MB), after malloc_trim %ld MB (%+ld MB)\n", many / 1024,
                (many - before) / 1024, manyTrimmed / 1024, (manyTrimmed - before) / 1024);
}

} // namespace

// The two special modes are looked for before the benchmark library sees the arguments, and each
// returns without timing anything. If both are given, --memory wins.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--memory"))) {
        memoryProbe();
        return 0;
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--explain"))) {
        explainPairs();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
