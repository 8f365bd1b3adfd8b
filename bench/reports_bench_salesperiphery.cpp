// The preferential statistics, the sales and transfer analysis, the goods business day report,
// the unsalable and best-selling goods and the day's purchases, sales and stock on the 100,000
// posted lines, each window opened as from its menu item.
#include "bench/ReportsFixture.h"
#include "forms/MessageForm.h"
#include "queries/statistics/uEditUnSaleConfig.h"
#include "queries/statistics/uFilterSalePreferentialCon.h"
#include "queries/statistics/uFilterWeekSaleSelect.h"
#include "queries/statistics/uQueryBuyAndSaleDayStat.h"
#include "queries/statistics/uQuerySaleInquiryAnalyse.h"
#include "queries/statistics/uQuerySalePreferentialStat.h"
#include "queries/statistics/uQueryUnsaleList.h"
#include "queries/statistics/uQueryWareWorkingDayReport.h"
#include "forms/uSelectOneDate.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {
const bool peripheryAnswer = addDialogAnswer([](QDialog& d) {
    if (auto* f = dynamic_cast<TfrmFilterSalePreferentialCon*>(&d)) {
        f->btnOK->click();
        return true;
    }
    if (auto* f = dynamic_cast<TfrmFilterWeekSaleSelect*>(&d)) {
        f->btnOK->click();
        return true;
    }
    // The day of the fixture's sales.
    if (auto* f = dynamic_cast<TfrmSelectOneDate*>(&d)) {
        f->dtpDate->setDate(QDate(QDate::currentDate().year(), 2, 2));
        f->btnOK->click();
        return true;
    }
    if (auto* m = dynamic_cast<TfrmMessageForm*>(&d)) {
        m->OkBtn->click();
        return true;
    }
    return false;
});

template <class W>
TfrmBaseQueryForm* lastOpened()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* q = qobject_cast<W*>(w); q && q->isVisible())
            return q;
    return nullptr;
}
} // namespace

// 单位销售优惠统计: the sales bills of the year so far per partner.
static void BM_SalePreferentialStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSalePreferentialStat(462, QStringLiteral("B"), QString()); });
}
YCB_REPORT_BENCHMARK(BM_SalePreferentialStat100k);

// 销售调拨分析: the whole goods tree with the week's, month's and year's sales and transfers.
static void BM_SaleInquiryAnalyse100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleInquiryAnalyse(431, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SaleInquiryAnalyse100k);

// 商品经营日统计: the business day's totals and the (empty) watched lists.
static void BM_WareWorkingDayReport100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareWorkingDayReport(443, QString()); });
}
YCB_REPORT_BENCHMARK(BM_WareWorkingDayReport100k);

// 滞销商品统计: the goods of the first warehouse in the year so far.
static void BM_UnsaleList100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowUnsaleList(431, QLatin1Char('U'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_UnsaleList100k);

// 进销存日统计表: every goods on the day of the sales.
static void BM_BuyAndSaleDayStat100k(benchmark::State& state)
{
    runWindow(state, []() -> TfrmBaseQueryForm* {
        ShowBuyAndSaleDayStat(457, QString());
        return lastOpened<TfrmQueryBuyAndSaleDayStat>();
    });
}
YCB_REPORT_BENCHMARK(BM_BuyAndSaleDayStat100k);
