// Posting throughput: a 20-line sales bill and a 20-line loss bill saved and posted through the
// wire on loopback TCP, each against the same rows (every row the post stores for such a bill)
// inserted with plain SQLite statements in one transaction; and against the master and lines alone.
// Also a 10-line retail sale kept by the till.
#include "bench/SeededServer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace posttest;

namespace {

constexpr int kLines = 20;

using Fixture = benchserver::SeededServer;

// A client logged in over loopback TCP; null (the benchmark skipped) when the login fails.
std::unique_ptr<BillClient> wireClient(Fixture& f, benchmark::State& state)
{
    std::unique_ptr<BillClient> c = f.wireClient();
    if (!c)
        state.SkipWithError("login failed");
    return c;
}

QList<GoodsLine> saleLines(const MasterData& md)
{
    QList<GoodsLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.append({md.goods[i], 2, 7.5, 15, 1.95});
    return lines;
}

void BM_PostSalesBill20(benchmark::State& state)
{
    Fixture f(kLines);
    std::unique_ptr<BillClient> client = wireClient(f, state);
    if (!client)
        return;
    BillClient& c = *client;
    // Negative stock is allowed by default, so the sales need no receipts first.
    const QList<GoodsLine> lines = saleLines(f.md);
    for (auto _ : state) {
        const PostResult r = c.sendBill(115, f.md.customer, f.md.warehouse, lines, 100);
        if (r.code != 0) {
            state.SkipWithError(QStringLiteral("post refused: %1").arg(r.code).toStdString().c_str());
            break;
        }
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

QList<GoodsLine> lossLines(const MasterData& md)
{
    QList<GoodsLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.append({md.goods[i], 2});
    return lines;
}

// A 20-line loss bill (133), saved and posted as the stock adjustment window sends it.
void BM_PostStockBill20(benchmark::State& state)
{
    Fixture f(kLines);
    std::unique_ptr<BillClient> client = wireClient(f, state);
    if (!client)
        return;
    BillClient& c = *client;
    // Negative stock is allowed by default: the losses are costed at the purchase price.
    const QList<GoodsLine> lines = lossLines(f.md);
    for (auto _ : state) {
        const PostResult r = c.sendBill(133, QString(), f.md.warehouse, lines);
        if (r.code != 0) {
            state.SkipWithError(QStringLiteral("post refused: %1").arg(r.code).toStdString().c_str());
            break;
        }
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The rows one posted bill of `lines` stores in `table` (by BillID), without the table's own key
// column, which a fresh insert assigns: an insert statement and the rows' values.
struct StoredRows {
    QString insert;
    int billIdColumn = -1;
    std::vector<QVariantList> rows;
};

StoredRows storedRows(store::Db& db, const QString& table, qint64 billId)
{
    StoredRows out;
    QStringList columns;
    store::Stmt info(db.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (info.step())
        if (info.value(5).toInt() == 0) // not the key
            columns << info.value(1).toString();
    out.billIdColumn = int(columns.indexOf(QStringLiteral("BillID")));
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << u'"' + c + u'"';
        marks << QStringLiteral("?");
    }
    out.insert = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, quoted.join(u','), marks.join(u','));
    store::Stmt q(db.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE BillID = ?").arg(quoted.join(u','), table));
    q.bind(1, billId);
    while (q.step()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        out.rows.push_back(row);
    }
    return out;
}

// Inserts `rows` in one transaction per iteration, a new bill ID for each copy.
void insertCopies(benchmark::State& state, store::Db& db, const std::vector<StoredRows>& tables)
{
    std::vector<std::unique_ptr<store::Stmt>> stmts;
    for (const StoredRows& t : tables)
        stmts.push_back(std::make_unique<store::Stmt>(db.handle(), t.insert));
    for (auto _ : state) {
        store::Transaction tx(db);
        qint64 billId = 0;
        for (size_t t = 0; t < tables.size(); ++t) {
            for (QVariantList row : tables[t].rows) {
                if (t > 0 && tables[t].billIdColumn >= 0)
                    row[tables[t].billIdColumn] = billId;
                stmts[t]->reset();
                stmts[t]->bindAll(row);
                stmts[t]->step();
            }
            if (t == 0)
                billId = db.lastInsertRowId();
        }
        tx.commit();
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The rows of one 20-line bill as a post stores them: the master first, then its lines (in
// `lineTable`), stock movements and journal rows (`withPostedRows`), or only the master and lines.
std::vector<StoredRows> postedRows(Fixture& f, int billType, const QString& partner, const QList<GoodsLine>& lines,
                                   double paid, const QString& lineTable, bool withPostedRows)
{
    std::unique_ptr<BillClient> c = f.wireClient();
    qint64 billId = 0;
    if (!c || c->sendBill(billType, partner, f.md.warehouse, lines, paid, &billId).code != 0)
        return {};
    QString err;
    auto db = store::Db::open(f.dbPath(), &err);
    std::vector<StoredRows> tables{storedRows(*db, QStringLiteral("AAAAABG"), billId), storedRows(*db, lineTable, billId)};
    if (withPostedRows) {
        tables.push_back(storedRows(*db, QStringLiteral("SRV_StockMove"), billId));
        tables.push_back(storedRows(*db, QStringLiteral("AAAAAAN"), billId));
    }
    return tables;
}

std::vector<StoredRows> postedSaleRows(Fixture& f, bool withPostedRows)
{
    return postedRows(f, 115, f.md.customer, saleLines(f.md), 100, QStringLiteral("AAAAABB"), withPostedRows);
}

// Inserts the stored rows of a reference bill, as many copies as the benchmark runs.
void insertPostedCopies(benchmark::State& state, Fixture& f, const std::vector<StoredRows>& tables)
{
    if (tables.size() != 4 || tables[1].rows.size() < size_t(kLines)) {
        state.SkipWithError("the reference bill was not posted");
        return;
    }
    QString err;
    auto db = store::Db::open(f.dbPath(), &err);
    insertCopies(state, *db, tables);
    size_t n = 0;
    for (const StoredRows& t : tables)
        n += t.rows.size();
    state.counters["rows"] = double(n);
}

// Every row the post stores for the bill, inserted with plain statements.
void BM_RawInsert20(benchmark::State& state)
{
    Fixture f(kLines);
    insertPostedCopies(state, f, postedSaleRows(f, true));
}

// Every row the post stores for a 20-line loss bill, inserted with plain statements.
void BM_RawInsertStock20(benchmark::State& state)
{
    Fixture f(kLines);
    insertPostedCopies(state, f, postedRows(f, 133, QString(), lossLines(f.md), 0, QStringLiteral("AAAAAAT"), true));
}

// Only the master and its 20 lines: the bill as entered, without what posting adds.
void BM_RawInsertMasterAndLines20(benchmark::State& state)
{
    Fixture f(kLines);
    const std::vector<StoredRows> tables = postedSaleRows(f, false);
    if (tables.size() != 2) {
        state.SkipWithError("the reference bill was not posted");
        return;
    }
    QString err;
    auto db = store::Db::open(f.dbPath(), &err);
    insertCopies(state, *db, tables);
}

// A 10-line retail sale as the till keeps it: master, lines and cash in one round trip, then
// the completion that books the money and the card step. Stock moves at the later settlement.
void BM_PostRetail10(benchmark::State& state)
{
    Fixture f(kLines);
    std::unique_ptr<BillClient> client = wireClient(f, state);
    if (!client)
        return;
    BillClient& c = *client;
    constexpr int kRetailLines = 10;
    QList<GoodsLine> lines;
    double total = 0;
    for (int i = 0; i < kRetailLines; ++i) {
        lines.append({f.md.goods[i], 2, 7.5, 15, 1.95});
        total += 15 + 1.95;
    }
    for (auto _ : state) {
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = kAdmin;
        m[1] = kCompany;
        m[2] = -100;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[5] = 0;
        m[6] = 117;
        m[9] = f.md.customer;
        m[10] = f.md.customer;
        m[12] = f.md.warehouse;
        m[18] = kAdmin;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[26] = 0;
        m[27] = false;
        m[28] = false;
        m[35] = total;
        m[59] = 0;
        const qint64 id = c.call(1006, m).last().toLongLong();
        if (id <= 0) {
            state.SkipWithError("the till master was refused");
            break;
        }
        QList<std::pair<int, QVariantList>> batch;
        for (const GoodsLine& g : lines)
            batch.append({1007, c.goodsLineArgs(id, 117, f.md.customer, f.md.warehouse, g)});
        batch.append({1007, c.moneyLineArgs(id, 117, 1010, kCash, f.md.customer, total)});
        batch.append({3052, {kAdmin, kCompany, 117, id, 0}});
        batch.append({1046, {kAdmin, kCompany, id, 117, 0}});
        const QList<QVariantList> replies = c.callBatch(batch);
        if (replies[replies.size() - 2].last().toLongLong() != 0) {
            state.SkipWithError("the till bill was not completed");
            break;
        }
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PostSalesBill20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawInsert20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PostStockBill20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawInsertStock20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawInsertMasterAndLines20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PostRetail10)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
