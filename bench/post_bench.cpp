// Posting throughput: a 20-line sales bill saved and posted through the wire on loopback TCP,
// against the same rows inserted with plain SQLite statements in one transaction.
#include "server/core/Log.h"
#include "server/posting/tests/BillClient.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace posttest;

namespace {

constexpr int kLines = 20;

struct Fixture {
    QTemporaryDir tmp;
    std::unique_ptr<server::Server> server;
    MasterData md;

    Fixture()
    {
        server::setLogEnabled(false);
        server = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        QString err;
        server->createAccountSet(kSet, kSet, &err);
        auto db = store::Db::open(tmp.filePath(QStringLiteral("data/demo.db")), &err);
        md = seedAccountSet(*db, kLines);
        // A purchase price gives issues at no stock their cost.
        db->exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 5"));
    }
};

QList<GoodsLine> saleLines(const MasterData& md)
{
    QList<GoodsLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.append({md.goods[i], 2, 7.5, 15, 1.95});
    return lines;
}

void BM_PostSalesBill20(benchmark::State& state)
{
    Fixture f;
    f.server->listen(QHostAddress::LocalHost, 0);
    auto ch = std::make_unique<wire::TcpChannel>();
    ch->open(QStringLiteral("127.0.0.1"), f.server->serverPort());
    BillClient c(std::move(ch));
    if (!c.login()) {
        state.SkipWithError("login failed");
        return;
    }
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

void BM_RawInsert20(benchmark::State& state)
{
    Fixture f;
    QString err;
    auto db = store::Db::open(f.tmp.filePath(QStringLiteral("data/demo.db")), &err);
    store::Stmt master(db->handle(), QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, CompanyID, ClientID, StockID, SumTo) "
                                                    "VALUES(115, 2, date('now'), ?, ?, ?, ?)"));
    store::Stmt line(db->handle(), QStringLiteral("INSERT INTO AAAAABB(BillID, BillType, CompanyID, WareID, StockID, Quantity, Price, "
                                                  "SumTo, DiscountSumTo, TaxAtion, TaxSumTo, Orientation) "
                                                  "VALUES(?, 115, ?, ?, ?, -2, 7.5, -15, -15, -1.95, -16.95, 1001)"));
    for (auto _ : state) {
        store::Transaction tx(*db);
        master.reset();
        master.bindAll({kCompany, f.md.customer, f.md.warehouse, 339.0});
        master.step();
        const qint64 id = db->lastInsertRowId();
        for (int i = 0; i < kLines; ++i) {
            line.reset();
            line.bindAll({id, kCompany, f.md.goods[i], f.md.warehouse});
            line.step();
        }
        tx.commit();
    }
    state.counters["bills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PostSalesBill20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawInsert20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
