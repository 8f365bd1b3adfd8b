// The sales cost statistics, the sales bill statistics, the sales quantity limits and the batch
// price editing on the 100,000 posted lines, each window opened as from its menu item: the sales
// bills of the year so far with their costs and with what is settled, the limit settings of the
// sales bills and the draft sales bills' goods.
#include "bench/ReportsFixture.h"
#include "queries/statistics/uFilterEditDraftBillPrice.h"
#include "queries/statistics/uQueryEditDraftBillPrice.h"
#include "queries/statistics/uFilterSelsConsignment.h"
#include "queries/statistics/uQueryInvoice.h"
#include "queries/statistics/uQuerySalsCostList.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "queries/statistics/uQuerySellBillStat.h"
#include "queries/statistics/uQueryWareSaleQtyLimit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {
const bool draftPriceAnswer = addDialogAnswer([](QDialog& d) {
    if (auto* f = dynamic_cast<TfrmFilterEditDraftBillPrice*>(&d)) {
        f->cmdEnsure->click();
        return true;
    }
    if (auto* f = dynamic_cast<TfrmFilterSelsConsignment*>(&d)) {
        f->cmdEnsure->click();
        return true;
    }
    if (auto* c = dynamic_cast<TfrmQuerySellBillCondition*>(&d)) {
        c->btnOk->click();
        return true;
    }
    return false;
});
} // namespace

// 销售成本统计: one row per posted sales bill of the year so far.
static void BM_SaleCostStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleCostStat(431, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SaleCostStat100k);

// 商品销售限量设置: the settings of the sales bills.
static void BM_WareSaleLimit100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareSaleLimit(532, QString()); });
}
YCB_REPORT_BENCHMARK(BM_WareSaleLimit100k);

// 批量草稿单价编辑: the draft sales bills' goods of yesterday and today.
static void BM_DraftPriceEdit100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowDraftPriceEdit(416, 1, QString()); });
}
YCB_REPORT_BENCHMARK(BM_DraftPriceEdit100k);

// 销售单据统计: the sales bills of the year so far with what is paid and open.
static void BM_SellBillStat100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowSellBillStat(483, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SellBillStat100k);

// 委托结算统计: the goods consigned to agents in the default period, by class.
static void BM_ConsignmentSettleStat100k(benchmark::State& state)
{
    runWindow(state, []() -> TfrmBaseQueryForm* {
        if (!ShowConsignmentSettleStat(449, 1, QString(), QString(), QString()))
            return nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* q = qobject_cast<TfrmQueryInvoice*>(w))
                return q;
        return nullptr;
    });
}
YCB_REPORT_BENCHMARK(BM_ConsignmentSettleStat100k);
