// The sales cost statistics and the sales quantity limits on the 100,000 posted lines, each
// window opened as from its menu item: the sales bills of the year so far with their costs, and
// the limit settings of the sales bills.
#include "bench/ReportsFixture.h"
#include "queries/statistics/uQuerySalsCostList.h"
#include "queries/statistics/uQueryWareSaleQtyLimit.h"

using namespace reportsbench;

// 销售成本统计: one row per posted sales bill of the year so far.
static void BM_SaleCostStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleCostStat(431, QString()); });
}
BENCHMARK(BM_SaleCostStat100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 商品销售限量设置: the settings of the sales bills.
static void BM_WareSaleLimit100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareSaleLimit(532, QString()); });
}
BENCHMARK(BM_WareSaleLimit100k)->Unit(benchmark::kMillisecond)->Iterations(3);
