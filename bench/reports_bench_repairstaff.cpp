// The commission, car-wash and profit reports, the assays, the claim queries and the insurance
// statistics opening their first screen on the shared account set with the 10,000 repair orders
// of 100,000 item lines the repair benchmarks add. The reports confirm their conditions as they come; the assays show
// their first analysis over the ten days they propose.
#include "bench/ReportsFixture.h"
#include "controls/edit/ExComboBox.h"
#include "repair/queries/uBaseSimpleQueryRepairAssay_QX.h"
#include "repair/queries/uQueryAllotQuantityStat_QX.h"
#include "repair/queries/uQueryInsureOrClaimCompensation_QX.h"
#include "repair/queries/uQueryInsureStat_QX.h"
#include "repair/queries/uQueryRepairReports_QX.h"
#include "server/store/Db.h"

#include <QtCore/QDate>
#include <QtGui/QAction>

using namespace reportsbench;

namespace reportsbench {
// Declared by hand here, so the name, the namespace and the empty parameter list must match the
// definition exactly, or the link fails.
bool repairBenchOrdersReady();
} // namespace reportsbench

namespace {

// The gate in front of runWindow for the windows that need only the repair orders. Without the
// orders no window is opened and the run is reported as an error instead of a time over too little
// data.
template <typename Open>
void runStaffWindow(benchmark::State& state, Open open)
{
    if (!repairBenchOrdersReady()) {
        state.SkipWithError("repair orders not ready");
        // SkipWithError only marks the run and does not leave the function, so without this return
        // runWindow would still be entered.
        return;
    }
    runWindow(state, open);
}

// The account class KH of the customer on every tenth repair-item line, written once.
bool ciwClassReady()
{
    return oncePerSet([] {
        // The orders must be there first: the UPDATE below touches existing lines only, and on an
        // empty table it would succeed while marking nothing.
        if (!repairBenchOrdersReady())
            return false;
        // The full set is left as it is and counts as ready: neither the class KH is added nor a
        // line changed.
        if (fixture().fullSet)
            return true;
        QString error;
        auto db = store::Db::open(fixture().dbPath(), &error);
        // The INSERT has to precede the UPDATE, whose subquery takes the highest IndexID to be the
        // row just added. The modulo picks the lines by their number: 10, 20 and 30 get the class,
        // 11 to 19 keep theirs. Both changes share one transaction, so lines and class are
        // committed together.
        const bool ok = db && db->exec(QStringLiteral("BEGIN; INSERT INTO AAAABXD (CodeName, LongName, AccountCode) VALUES ('KH', '客户账', 'C');"
                                                      "UPDATE AAAABXQ SET AccountTypeID = (SELECT MAX(IndexID) FROM AAAABXD) "
                                                      "WHERE BillDetailID % 10 = 0; COMMIT;"),
                                       &error);
        // Opening and executing report into the same string, so the message covers a database that
        // did not open as well as a failed statement.
        if (!ok)
            fprintf(stderr, "account class failed: %s\n", qPrintable(error));
        return ok;
    });
}

// A template because tbAssay is reached through the concrete form, while the result is the base
// pointer that the benchmarks take. The form must not be null, as it is used at once.
template <class Form>
TfrmBaseQueryForm* assayed(Form* w)
{
    w->tbAssay->trigger();
    return w;
}

// The assay over the whole year of the set instead of the days it proposes.
template <class Form>
TfrmBaseQueryForm* assayedOverTheYear(Form* w)
{
    // The dates go in as ISO text. Run on 15 March, the range is 1 January to 15 March, 74 days or
    // 75 in a leap year; it ends today, not at the end of December.
    w->dtFrom->setText(QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate));
    w->dtTo->setText(QDate::currentDate().toString(Qt::ISODate));
    // The trigger comes last: with the fields filled after it, the analysis would already have run
    // over the proposed days.
    return assayed(w);
}

} // namespace

static void BM_RepairStaffReport100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
// The cast fixes the lambda's return type. A lambda converts to the plain function pointer
// parameter only if it captures nothing and returns exactly TfrmBaseQueryForm*, so a derived
// pointer would not compile.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairStaffReport100k, Commission, [] { return static_cast<TfrmBaseQueryForm*>(ShowAllotQuantityStat_QX(967)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairStaffReport100k, CarWash, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairOperation_QX(966)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairStaffReport100k, ProfitPerOrder, [] { return static_cast<TfrmBaseQueryForm*>(ShowEachBillGainStat_QX(968)); });

static void BM_RepairAssay100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
// No cast is needed here, since assayed already returns the base pointer.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAssay100k, ItemsOnSchedule, [] { return assayed(ShowRepairAssayItemSchedule_QX(944)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAssay100k, SameDay, [] { return assayed(ShowRepairAssayInOneDay_QX(943)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAssay100k, InSchedule, [] { return assayed(ShowRepairAssayInSchedule_QX(942)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAssay100k, ReworkBeforeOut, [] { return assayed(ShowRepairAssayOutFront_QX(940)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAssay100k, ReworkAfterOut, [] { return assayed(ShowRepairAssayOutAfter_QX(941)); });
YCB_REPORT_BENCHMARK_YEAR(BM_RepairAssay100k, ItemsOnSchedule, [] { return assayedOverTheYear(ShowRepairAssayItemSchedule_QX(944)); });
YCB_REPORT_BENCHMARK_YEAR(BM_RepairAssay100k, SameDay, [] { return assayedOverTheYear(ShowRepairAssayInOneDay_QX(943)); });
YCB_REPORT_BENCHMARK_YEAR(BM_RepairAssay100k, InSchedule, [] { return assayedOverTheYear(ShowRepairAssayInSchedule_QX(942)); });
YCB_REPORT_BENCHMARK_YEAR(BM_RepairAssay100k, ReworkBeforeOut, [] { return assayedOverTheYear(ShowRepairAssayOutFront_QX(940)); });
YCB_REPORT_BENCHMARK_YEAR(BM_RepairAssay100k, ReworkAfterOut, [] { return assayedOverTheYear(ShowRepairAssayOutAfter_QX(941)); });

static void BM_RepairClaimQuery100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, InsuranceClaims, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureOrClaimQuery_QX(964, QLatin1Char('B'))); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, WarrantyClaims, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureOrClaimQuery_QX(965, QLatin1Char('S'))); });
// The same letters and numbers as the two claim queries above, B with 964 and S with 965, passed
// to the function for the orders lacking such a claim.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, OrdersWithoutInsuranceClaim, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairIsDoInsureOrClaim_QX(964, QLatin1Char('B'))); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairClaimQuery100k, OrdersWithoutWarrantyClaim, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairIsDoInsureOrClaim_QX(965, QLatin1Char('S'))); });

static void BM_RepairInsureStat100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runStaffWindow(state, open);
}
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairInsureStat100k, AgencyInsurance, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureStat_QX(970)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairInsureStat100k, Accidents, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureCount_QX(972)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairInsureStat100k, ClaimClosing, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureInfo_QX(973)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairInsureStat100k, LossAssessments, [] { return static_cast<TfrmBaseQueryForm*>(ShowInsureConfirmStat_QX(974)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairInsureStat100k, ItemCounts, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairStatRepairCount_QX(969)); });

// The expense, receivable and car maker's reports, each as its menu item opens it; the daily
// reports of today, the class statistics of the customer's class.
static void BM_RepairExpenseReport100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    // This check includes the one for the repair orders, so runStaffWindow is not needed, and the
    // message below also appears when the orders are what failed.
    if (!ciwClassReady()) {
        state.SkipWithError("account class not ready");
        return;
    }
    runWindow(state, open);
}
// Call is pasted into the lambda body, so the window opens when the benchmark calls it, not at
// registration. The expansion brings its own semicolon, which is why the uses below have none.
#define YCB_EXPENSE_BENCH(Name, Call)                                                                                 \
    YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairExpenseReport100k, Name, [] { return static_cast<TfrmBaseQueryForm*>(Call); });
YCB_EXPENSE_BENCH(ExpenseBills, ShowExpenseAccount_QX(930))
YCB_EXPENSE_BENCH(Receivables, ShowMaintainStat_QX(QLatin1Char('R'), 931))
YCB_EXPENSE_BENCH(RepairStat, ShowMaintainStat_QX(QLatin1Char('S'), 932))
YCB_EXPENSE_BENCH(CarTypes, ShowGBTotal_QX(QLatin1Char('T'), 933))
YCB_EXPENSE_BENCH(MonthSummary, ShowGBTotal_QX(QLatin1Char('A'), 934))
YCB_EXPENSE_BENCH(Delivered, ShowGBReport_QX(QLatin1Char('H'), 935))
YCB_EXPENSE_BENCH(Arrived, ShowGBReport_QX(QLatin1Char('I'), 936))
YCB_EXPENSE_BENCH(NotDelivered, ShowGBReport_QX(QLatin1Char('N'), 937))
YCB_EXPENSE_BENCH(ClassCIW, ShowStatCIW_QX(939))
#undef YCB_EXPENSE_BENCH
