// The sales and purchase statistics on the 100,000 posted lines, each window opened as from its
// menu item: the purchase-bill statistics at the root class, the monthly comparison of all goods'
// sales, the goods purchase statistics, the sales of one supplier's goods and the goods sales
// ranking.
#include "bench/ReportsFixture.h"
#include "queries/statistics/uQueryBillStatisticsList.h"
#include "queries/statistics/uQueryDrawBarCompare.h"
#include "queries/statistics/uQueryProvideClientSell.h"
#include "queries/statistics/uQuerySalsOrderList.h"
#include "queries/statistics/uQueryWareSaleStatList.h"
#include "queries/statistics/uSelectBuySaleVch.h"
#include "server/store/Db.h"

#include <QtWidgets/QPushButton>

#include <cstdio>

using namespace reportsbench;

namespace {

const QString kStatBenchSupplier = QStringLiteral("00077");
QString statSupplier = kStatBenchSupplier; // on the full set, the supplier of the most receipts

// The bill-type picker confirmed as it comes.
const bool statisticsAnswers = addDialogAnswer([](QDialog& d) {
    if (auto* v = dynamic_cast<TfrmSelectBuySaleVch*>(&d)) {
        v->Ok_Button->click();
        return true;
    }
    return false;
});

// The fixture's purchases name no supplier: one supplier for all of them (written once; the
// fixture's file outlives a run).
bool statSupplierReady()
{
    return oncePerSet([] {
        Fixture& f = fixture();
        if (!f.ready())
            return false;
        QString error;
        auto db = store::Db::open(f.dbPath(), &error);
        if (f.fullSet) {
            statSupplier = db ? store::scalar(db->handle(), QStringLiteral("SELECT ClientID FROM AAAAABG WHERE BillType = 112 AND Draft = 2 "
                                                                           "AND IFNULL(ClientID, '') <> '' GROUP BY ClientID "
                                                                           "ORDER BY COUNT(*) DESC, ClientID LIMIT 1"))
                                    .toString()
                              : QString();
            return !statSupplier.isEmpty();
        }
        const bool ok = db && db->exec(QStringLiteral("BEGIN; INSERT OR IGNORE INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                                      "VALUES ('%1', '00000', 'S77', '供应商77', 0, 1); "
                                                      "UPDATE AAAAABG SET ClientID = '%1' WHERE BillType = 112; COMMIT;")
                                           .arg(kStatBenchSupplier),
                                       &error);
        if (!ok)
            fprintf(stderr, "supplier set-up failed: %s\n", qPrintable(error));
        return ok;
    });
}

} // namespace

// 进货入库单统计: the 90,000 purchase lines summed per goods class at the root.
static void BM_BillStatistics100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowBillStatistics(434, 112, QString()); });
}
YCB_REPORT_BENCHMARK(BM_BillStatistics100k);

// 图形界面比较框 of all goods' sales over the fiscal year.
static void BM_GraphCompare100k(benchmark::State& state)
{
    runWindow(state, [] {
        return ShowGraphCompare(QLatin1Char('S'), QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"),
                                QStringLiteral("00000"), QStringLiteral("00000"), QString());
    });
}
YCB_REPORT_BENCHMARK(BM_GraphCompare100k);

// 商品进货统计 at the root class, every purchase type counted.
static void BM_WareSaleStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareSaleStatList(432, QLatin1Char('B'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_WareSaleStat100k);

// 供应商商品销售统计表 of the supplier of every goods.
static void BM_SupplierWareSale100k(benchmark::State& state)
{
    if (!statSupplierReady()) {
        state.SkipWithError("supplier not ready");
        return;
    }
    runWindow(state, [] { return ShowSupplierWareSaleStat(431, statSupplier, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SupplierWareSale100k);

// 商品销售排行榜 at the root class.
static void BM_SaleRanking100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleRanking(494, QLatin1Char('P'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_SaleRanking100k);

