// The commission, car-wash and profit reports, the assays, the claim queries and the insurance
// statistics opening their first screen on the shared account set with the 10,000 repair orders
// of 100,000 item lines the repair benchmarks add. The reports confirm their conditions as they come; the assays show
// their first analysis over the ten days they propose.
#include "bench/ReportsFixture.h"
#include "repair/queries/uBaseSimpleQueryRepairAssay_QX.h"
#include "repair/queries/uQueryAllotQuantityStat_QX.h"
#include "repair/queries/uQueryInsureOrClaimCompensation_QX.h"
#include "repair/queries/uQueryInsureStat_QX.h"

#include <QtGui/QAction>

using namespace reportsbench;

namespace reportsbench {
bool repairBenchOrdersReady();
} // namespace reportsbench

namespace {

template <typename Open>
void runStaffWindow(benchmark::State& state, Open open)
{
    if (!repairBenchOrdersReady()) {
        state.SkipWithError("repair orders not ready");
        return;
    }
    runWindow(state, open);
}

template <class Form>
TfrmBaseQueryForm* assayed(Form* w)
{
    w->tbAssay->trigger();
    return w;
}

} // namespace

static void BM_RepairStaffReport100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
BENCHMARK_CAPTURE(BM_RepairStaffReport100k, Commission, [] { return static_cast<TfrmBaseQueryForm*>(ShowAllotQuantityStat_QX(967)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairStaffReport100k, CarWash, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairOperation_QX(966)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairStaffReport100k, ProfitPerOrder, [] { return static_cast<TfrmBaseQueryForm*>(ShowEachBillGainStat_QX(968)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_RepairAssay100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
BENCHMARK_CAPTURE(BM_RepairAssay100k, ItemsOnSchedule, [] { return assayed(ShowRepairAssayItemSchedule_QX(944)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairAssay100k, SameDay, [] { return assayed(ShowRepairAssayInOneDay_QX(943)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairAssay100k, InSchedule, [] { return assayed(ShowRepairAssayInSchedule_QX(942)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairAssay100k, ReworkBeforeOut, [] { return assayed(ShowRepairAssayOutFront_QX(940)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairAssay100k, ReworkAfterOut, [] { return assayed(ShowRepairAssayOutAfter_QX(941)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_RepairClaimQuery100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, InsuranceClaims,
                  [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureOrClaimQuery_QX(964, QLatin1Char('B'))); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, WarrantyClaims,
                  [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureOrClaimQuery_QX(965, QLatin1Char('S'))); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, OrdersWithoutInsuranceClaim,
                  [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairIsDoInsureOrClaim_QX(964, QLatin1Char('B'))); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, OrdersWithoutWarrantyClaim,
                  [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairIsDoInsureOrClaim_QX(965, QLatin1Char('S'))); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_RepairInsureStat100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
BENCHMARK_CAPTURE(BM_RepairInsureStat100k, AgencyInsurance, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureStat_QX(970)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairInsureStat100k, Accidents, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureCount_QX(972)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairInsureStat100k, ClaimClosing, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureInfo_QX(973)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairInsureStat100k, LossAssessments, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureConfirmStat_QX(974)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RepairInsureStat100k, ItemCounts, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairStatRepairCount_QX(969)); })
    ->Unit(benchmark::kMillisecond)->Iterations(3);
