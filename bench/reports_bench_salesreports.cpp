// The sales reports on the 100,000 posted lines, each window opened as from its menu item: the
// sales journal of the year so far, the goods sales of the fiscal year by month, the business
// analysis of the year, the sales distribution, the partner profit and one goods' prices.
#include "bench/ReportsFixture.h"
#include "core/login/SysParams.h"
#include "queries/statistics/uFilterWorkReportClause.h"
#include "queries/statistics/uQueryGoodsSaleStat.h"
#include "queries/statistics/uQuerySalsDistrbutStat.h"
#include "queries/statistics/uQuerySalsYearMonthDayAnalyse.h"
#include "queries/statistics/uQuerySellWasteBook.h"
#include "queries/statistics/uQuerySingleWareClient.h"
#include "queries/statistics/uQueryUnitFareInstanceNubo.h"
#include "queries/statistics/uSelectGoodsSaleStat.h"

#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {

// The condition dialogs of these windows confirmed as they come.
const bool salesReportAnswers = addDialogAnswer([](QDialog& d) {
    if (auto* c = dynamic_cast<TfrmFilterWorkReportClause*>(&d)) {
        c->btnOK->click();
        return true;
    }
    if (auto* g = dynamic_cast<TfrmSelectGoodsSaleStat*>(&d)) {
        g->bbYes->click();
        return true;
    }
    // The goods search box of the master data, as it comes.
    if (d.windowTitle() == QStringLiteral("基础信息搜索框"))
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("确定")) {
                b->click();
                return true;
            }
    return false;
});

// The system parameters as the login reads them: the fiscal year of the year windows.
bool paramsLoaded()
{
    return oncePerSet([] { return fixture().ready() && LoadSysParams(); });
}

} // namespace

// 销售流水报表: the 10,000 sales lines one per row.
static void BM_SellWasteBook100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellWasteBook(431, 1, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SellWasteBook100k);

// 商品年销售统计: the twelve months of the fiscal year.
static void BM_GoodsSaleStat100k(benchmark::State& state)
{
    paramsLoaded();
    runWindow(state, [] { return ShowGoodsSaleStat(445, QLatin1Char('Y'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_GoodsSaleStat100k);

// 业务年分析统计: sales, purchases and money of the fiscal year by month.
static void BM_SalePeriodAnalyse100k(benchmark::State& state)
{
    paramsLoaded();
    runWindow(state, [] { return ShowSalePeriodAnalyse(469, QLatin1Char('Y'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_SalePeriodAnalyse100k);

// 销售分布统计: the goods tree summed from the sold quantities per warehouse.
static void BM_SaleDistribute100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleDistributeStat(495, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SaleDistribute100k);

// 单位利润统计 at the root class.
static void BM_ClientProfitStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowClientProfitStat(433, QLatin1Char('B'), QString(), QStringLiteral("00000"), false); });
}
YCB_REPORT_BENCHMARK(BM_ClientProfitStat100k);

// 单个商品查找: the window and the first goods' stock and price history.
static void BM_SingleWareClient100k(benchmark::State& state)
{
    runWindow(state, [] {
        TfrmQuerySingleWareClient* w = ShowSingleWareClient(453, QLatin1Char('P'), QString());
        w->RecordID = QStringLiteral("0000100001");
        if (w->LoadData())
            w->ShowQueryData();
        return w;
    });
}
YCB_REPORT_BENCHMARK(BM_SingleWareClient100k);
