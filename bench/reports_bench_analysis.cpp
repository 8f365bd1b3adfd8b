// The sales and purchase analysis on the 100,000 posted lines: the detail list of every purchase
// line by goods with its subtotals, the goods statistics at the root class and the distribution
// of the goods over the nine warehouses, each opened as from its menu item.
#include "bench/ReportsFixture.h"
#include "queries/analysis/uQueryAnalyseSellAndBuy.h"
#include "queries/analysis/uQueryAnalyseSellAndBuySelect.h"

#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {

// The condition dialog confirmed as it comes.
const bool analysisAnswers = addDialogAnswer([](QDialog& d) {
    if (auto* c = dynamic_cast<TfrmQueryAnalyseSellAndBuySelect*>(&d)) {
        c->Bit_OK->click();
        return true;
    }
    return false;
});

} // namespace

// 商品进货明细汇总表 for the year so far: the purchase lines grouped by goods.
static void BM_Analysis100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellAndBuyAnalyse(477, QLatin1Char('0'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_Analysis100k);

// 商品进货退货统计 at the root class: every goods class summed from the lines under it.
static void BM_AnalysisStatistics100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellAndBuyAnalyse(475, QLatin1Char('B'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_AnalysisStatistics100k);

// 仓库进货分布: three columns per warehouse for the classes of the root.
static void BM_AnalysisDistribution100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellAndBuyAnalyse(432, QLatin1Char('H'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_AnalysisDistribution100k);

// 商品销售退货统计 for the year so far: the sales and their returns summed per goods class.
static void BM_SalesAnalysis100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellAndBuyAnalyse(474, QLatin1Char('W'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_SalesAnalysis100k);
