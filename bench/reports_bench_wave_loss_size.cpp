// The price fluctuation tables, the sales loss report, the colour/size ranking and distribution
// and the collected payments on the 100,000 posted lines, each window opened as from its menu
// item with its conditions confirmed as they come (all goods and partners, the year so far).
#include "bench/ReportsFixture.h"
#include "queries/money/uFilterReplaceReceive.h"
#include "queries/money/uQueryReplaceReceive.h"
#include "queries/statistics/uFilterInPriceSelect.h"
#include "queries/statistics/uQueryColorSizeSaleOrderBy.h"
#include "queries/statistics/uQueryDeficientCost.h"
#include "queries/statistics/uQuerySalsColorSizeDistrbutStat.h"
#include "queries/statistics/uQueryWarePricepopple.h"

#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {
const bool waveLossSizeAnswer = addDialogAnswer([](QDialog& d) {
    if (auto* f = dynamic_cast<TfrmFilterInPriceSelect*>(&d)) {
        f->btnOK->click();
        return true;
    }
    if (auto* f = dynamic_cast<TfrmFilterReplaceReceive*>(&d)) {
        f->btnOK->click();
        return true;
    }
    return false;
});
} // namespace

// 商品进价波动表 and 商品售价波动表: every goods and partner.
static void BM_PurchasePriceWave100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWarePriceWave(461, QLatin1Char('B'), QString()); });
}
BENCHMARK(BM_PurchasePriceWave100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_SalePriceWave100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWarePriceWave(461, QLatin1Char('S'), QString()); });
}
BENCHMARK(BM_SalePriceWave100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 销售亏损报表: the goods classes of the root with their sales below cost.
static void BM_SaleLossReport100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleLossReport(484, QString()); });
}
BENCHMARK(BM_SaleLossReport100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 商品销售排行榜II and 颜色尺码销售排行榜: the goods classes by quantity, the colour/size cells.
static void BM_ColorSizeRankingGoods100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowColorSizeSaleRanking(494, QString(), QStringLiteral("P")); });
}
BENCHMARK(BM_ColorSizeRankingGoods100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ColorSizeRankingCells100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowColorSizeSaleRanking(494, QString(), QStringLiteral("PCS")); });
}
BENCHMARK(BM_ColorSizeRankingCells100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 销售分布统计II: the colour/size sales per warehouse.
static void BM_SaleColorSizeDistribution100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleColorSizeDistribute(495, QString()); });
}
BENCHMARK(BM_SaleColorSizeDistribution100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 代收货款查询: the marked sales bills of the last seven days.
static void BM_CollectionOnDelivery100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowCollectionOnDelivery(563, QString()); });
}
BENCHMARK(BM_CollectionOnDelivery100k)->Unit(benchmark::kMillisecond)->Iterations(3);
