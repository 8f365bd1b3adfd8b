// The repair queries and workshop statistics opening their first screen on the shared account set,
// to which the first run adds 10,000 repair orders of 10 repair-item lines each (100,000 lines)
// over 100 days, at every step, on 100 cars; the completed ones have their completion time. Each
// window opens as from its menu item; the period statistics show their first analysis.
#include "bench/ReportsFixture.h"
#include "repair/queries/uFnostrum_QX.h"
#include "repair/queries/uQueryBillStepCar_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"
#include "repair/queries/uQueryBill_QX.h"
#include "repair/queries/uQueryHisRepair.h"
#include "repair/queries/uQueryInFactoryCar_QX.h"
#include "repair/queries/uQueryInFactoryItem_QX.h"
#include "repair/queries/uQueryOutFactoryCar_QX.h"
#include "repair/queries/uQueryRepairStatSummary_QX.h"
#include "repair/queries/uQueryRepairStat_QX.h"
#include "repair/queries/uQueryAccount_QX.h"
#include "repair/queries/uQueryBalanceItem_QX.h"
#include "repair/queries/uQueryClientData_QX.h"
#include "repair/queries/uQueryRepairList_QX.h"
#include "repair/queries/uQueryWorkshopLists_QX.h"
#include "repair/queries/uSimpleSelectForm_QX.h"
#include "server/store/Db.h"

#include <QtCore/QDate>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace reportsbench;

namespace {

// The steps go round in a cycle of six, so 10,000 orders give 1,667 orders to each of the first
// four steps (1, 2, 3 and 5) and 1,666 to each of the last two (7 and 9).
constexpr int kRepairBenchOrders = 10000;
constexpr int kRepairBenchLinesPerOrder = 10;

// Order 0 and order 100 fall on today, order 99 on the day 99 days back. No order is older than
// that, so a range starting 100 days back takes in the whole set.
QDate repairBenchDay(int order) { return QDate::currentDate().addDays(-(order % 100)); }

// The last order written: car 100's newest visit of many.
qint64 repairBenchLastOrder = 0;
// The default fits the orders written below: the last one, number 9,999, goes to car 9999 % 100 +
// 1 = 100. On the full set the busiest car replaces it.
int repairBenchCar = 100; // the car of the car history

// The orders and their lines, written once straight into the set.
bool repairOrdersReady()
{
    // The result decides whether the benchmarks run: on false, runRepairWindow skips them instead
    // of measuring windows over a set without its orders.
    return oncePerSet([] {
        Fixture& f = fixture();
        if (!f.ready())
            return false;
        QString error;
        auto db = store::Db::open(f.dbPath(), &error);
        // On the full set, the car with the most settled orders, and its newest order.
        if (f.fullSet) {
            if (!db)
                return false;
            // Orders from step 5 on count as settled. A tie on the count goes to the lowest car
            // number, so repeated runs pick the same car. When no row comes back the setup fails,
            // as there would be no car for the history windows.
            store::Stmt q(db->handle(), QStringLiteral("SELECT CAST(Y.CarID AS INTEGER), MAX(Y.STBillID) FROM AAAABYW Y "
                                                       "JOIN AAAAABG B ON B.BillID = Y.STBillID WHERE B.BillType = 251 AND Y.BillStep >= 5 "
                                                       "GROUP BY 1 ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
            if (!q.step())
                return false;
            repairBenchCar = int(q.integer(0));
            repairBenchLastOrder = q.integer(1);
            return true;
        }
        // BEGIN opens one transaction for everything up to the COMMIT below; otherwise the more
        // than 100,000 inserts would each be committed on their own. B0001 is the employee that
        // the bills name as PersonID.
        if (!db || !db->exec(QStringLiteral("BEGIN; INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                            "VALUES ('B0001', '00000', 'E1', '接车员1', 0, 1);"),
                             &error))
            return false;
        // IndexID is set explicitly to 1 to 100 because the orders refer to their car by that
        // number. Car 7, for example, gets the plate 粤A00007, the make 厂牌0 (7 % 7) and the model
        // 车型7 (7 % 11).
        for (int c = 1; c <= 100; ++c) {
            store::Stmt car(db->handle(), QStringLiteral("INSERT INTO AAAABZI (IndexID, SelfID, LongName, FactoryName, CarTypeName) "
                                                         "VALUES (?, ?, ?, ?, ?)"));
            car.bindAll({c, QStringLiteral("car%1").arg(c), QStringLiteral("粤A%1").arg(c, 5, 10, QLatin1Char('0')),
                         QStringLiteral("厂牌%1").arg(c % 7), QStringLiteral("车型%1").arg(c % 11)});
            car.step();
        }
        // A car comes back every 100 orders, and 100 % 6 is 4, so its visits take just three of
        // the six steps. Car 100 goes through 5, 2 and 9 with orders 99, 199 and 299; the last
        // order, 9,999, is at step 5 and therefore settled.
        static const int steps[] = {1, 2, 3, 5, 7, 9};
        // The three statements are prepared once and reused for all the orders, which is why each
        // is reset before its next binding. The values have to follow the order of the question
        // marks; constants such as the type 251 stand in the SQL text.
        store::Stmt bill(db->handle(), QStringLiteral("INSERT INTO AAAAABG (BillType, Number, Date, PersonID, SumTo, Draft) "
                                                      "VALUES (251, ?, ?, 'B0001', ?, 2)"));
        store::Stmt ext(db->handle(),
                        QStringLiteral("INSERT INTO AAAABYW (STBillID, BillStep, CarID, InDate, CheckOverDate, CheckOutDate, OutDate, "
                                       "CRepairSumTo, CPartSumTo, CSumTo, ServiceType, RepairType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        store::Stmt line(db->handle(), QStringLiteral("INSERT INTO AAAABXQ (BillID, RepairName, Quantity, SumTo, DiscountSumTo, "
                                                      "WorkTypeName, GroupAName, Work1ANAME) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"));
        for (int o = 0; o < kRepairBenchOrders; ++o) {
            const int step = steps[o % 6];
            const QString day = repairBenchDay(o).toString(QStringLiteral("yyyy-MM-dd"));
            bill.reset();
            bill.bindAll({QStringLiteral("WX%1").arg(o, 6, 10, QLatin1Char('0')), day + QStringLiteral(" 08:00:00"), 150.0});
            bill.step();
            // The id has to be read right after the bill is inserted: the inserts of the extension
            // and the item lines on the same connection would replace it. It links both to their
            // bill.
            const qint64 id = db->lastInsertRowId();
            ext.reset();
            // The times follow the step: completion at 16:00 from step 3, settlement at 17:00 from
            // step 5, leaving at 18:00 at step 9 alone. An order at step 7 is thus settled but
            // still without a leaving time. The amounts agree with the rest: ten lines of 10 make
            // the 100 of repair, and with 50 of parts the 150 of the bill.
            ext.bindAll({id, step, QString::number(o % 100 + 1), day + QStringLiteral(" 08:00:00"),
                         step >= 3 ? day + QStringLiteral(" 16:00:00") : QString(), step >= 5 ? day + QStringLiteral(" 17:00:00") : QString(), step == 9 ? day + QStringLiteral(" 18:00:00") : QString(),
                         100.0, 50.0, 150.0, QStringLiteral("保养"), QStringLiteral("小修")});
            ext.step();
            for (int l = 0; l < kRepairBenchLinesPerOrder; ++l) {
                line.reset();
                line.bindAll({id, QStringLiteral("项目%1").arg(l), 10.0, 10.0, QStringLiteral("工种%1").arg(l % 3),
                              QStringLiteral("班组%1").arg(l % 4), QStringLiteral("师傅%1").arg(l % 5)});
                line.step();
            }
        }
        // The query runs on the connection that holds the open transaction, so it already sees the
        // new orders. The item history benchmark starts from this id.
        repairBenchLastOrder =
            store::scalar(db->handle(), QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 251")).toLongLong();
        const bool ok = db->exec(QStringLiteral("COMMIT;"), &error);
        if (!ok)
            fprintf(stderr, "repair orders failed: %s\n", qPrintable(error));
        return ok;
    });
}

// The condition dialog and the order filter confirmed as they come, the filter over 100 days.
const bool repairAnswers = addDialogAnswer([](QDialog& d) {
    // The dialog's class decides which answer applies. A dialog of either known class is confirmed
    // and reported as answered with true; any other is left untouched and gets false.
    if (auto* c = dynamic_cast<TfrmSimpleSelect_QX*>(&d)) {
        // The class statistics ask their account class, which the staff benchmarks add as KH.
        for (int r = 1; r < c->MainGrid->RowCount(); ++r)
            if (c->MainGrid->GetGridCell(0, r) == QStringLiteral("账类")) {
                // The cell is filled in the sequence of an entry by hand: go to the row, announce
                // the selection, write the value, announce the edit. Row 0 is left out of the
                // search.
                c->MainGrid->SetRow(r);
                c->MainGridSelectCell(r);
                c->MainGrid->SetGridCell(1, r, QStringLiteral("KH"));
                c->MainGridEdited();
            }
        // The click stands outside the search, so a condition dialog without an account class row
        // is confirmed too, with its conditions as they came.
        c->btnOk->click();
        return true;
    }
    if (auto* f = dynamic_cast<TFnostrum_QX*>(&d)) {
        // The start alone is changed; the end stays as the dialog proposes it. The oldest written
        // order is 99 days old and so lies inside the range.
        f->dtpFrom->setDate(QDate::currentDate().addDays(-100));
        f->btnOk->click();
        return true;
    }
    return false;
});

// Runs one window benchmark behind the setup. The orders must be ready before runWindow, since the
// openers read the car and the last order that the setup stores. SkipWithError does not leave the
// function by itself, hence the return after it.
template <typename Open>
void runRepairWindow(benchmark::State& state, Open open)
{
    if (!repairOrdersReady()) {
        state.SkipWithError("repair orders not ready");
        return;
    }
    runWindow(state, open);
}

// A period statistic with its first analysis from `from` (by default the last 100 days, or
// months, years).
template <class Form>
TfrmBaseQueryForm* analysed(Form* w, QDate from = QDate::currentDate().addDays(-100))
{
    // The start is written in the precision of the window's period: the year alone for kind 3,
    // year and month for kind 2, the full day otherwise. With the default start, a month statistic
    // therefore begins with the whole month in which the day 100 days back lies. The text must be
    // set before the analysis is started, which reads the period.
    w->dtFrom->setText(w->PeriodKind == 3 ? from.toString(QStringLiteral("yyyy"))
                       : w->PeriodKind == 2 ? from.toString(QStringLiteral("yyyy-MM"))
                                            : from.toString(QStringLiteral("yyyy-MM-dd")));
    w->tbAnalyseClick();
    return w;
}

} // namespace

// The orders for the other repair benchmark files.
namespace reportsbench {
// repairOrdersReady has internal linkage, so this function passes it on. The parts benchmarks
// declare it themselves and call it before they add parts to the orders; a change of its signature
// has to be made there too.
bool repairBenchOrdersReady() { return repairOrdersReady(); }
} // namespace reportsbench

static void BM_RepairStepList100k(benchmark::State& state)
{
    runRepairWindow(state, [] {
        // The window comes from a second call, LastRepairStepList, so no other step list may be
        // opened between the two.
        ShowRepairBillsByStep(1005, 251, 5, false);
        return static_cast<TfrmBaseQueryForm*>(LastRepairStepList());
    });
}
YCB_REPORT_BENCHMARK(BM_RepairStepList100k);

static void BM_RepairWorkshopItems100k(benchmark::State& state)
{
    runRepairWindow(state, [] { return ShowInFactoryItems(925, 0); });
}
YCB_REPORT_BENCHMARK(BM_RepairWorkshopItems100k);

static void BM_RepairOrderQuery100k(benchmark::State& state)
{
    // 251 is the bill type under which the setup writes its orders.
    runRepairWindow(state, [] { return ShowRepairBillQuery(901, 251); });
}
YCB_REPORT_BENCHMARK(BM_RepairOrderQuery100k);

// The item history of the last order's car: its five visits before.
static void BM_RepairItemHistory100k(benchmark::State& state)
{
    // The lambda captures nothing and reads the id when it runs, after the setup has stored it;
    // read any earlier it would still be 0.
    runRepairWindow(state, [] { return static_cast<TfrmBaseQueryForm*>(ShowRepairItemHistory(964, int(repairBenchLastOrder))); });
}
YCB_REPORT_BENCHMARK(BM_RepairItemHistory100k);

// A car's repair history: its 100 orders.
static void BM_RepairCarHistory100k(benchmark::State& state)
{
    // In the written set car 100 has orders 99, 199 and so on up to 9,999, all of the same day,
    // because car and day both follow from the order number modulo 100.
    runRepairWindow(state, [] { return static_cast<TfrmBaseQueryForm*>(ShowCarRepairHistory(904, repairBenchCar)); });
}
YCB_REPORT_BENCHMARK(BM_RepairCarHistory100k);

static void BM_RepairCarsOut100k(benchmark::State& state)
{
    // Of the written orders, the 1,666 at step 9 have a leaving time.
    runRepairWindow(state, [] { return ShowOutFactoryCar_QX(906); });
}
YCB_REPORT_BENCHMARK(BM_RepairCarsOut100k);

static void BM_RepairCarsOutByDay100k(benchmark::State& state)
{
    runRepairWindow(state, [] {
        TSelectRecord s;
        // The condition is handed over directly in the record, as text in the form in which the
        // setup writes the day of an order.
        s.T[3] = QDate::currentDate().addDays(-100).toString(QStringLiteral("yyyy-MM-dd"));
        return ShowOutFactoryCarStat_QX(0, s, 906);
    });
}
YCB_REPORT_BENCHMARK(BM_RepairCarsOutByDay100k);

static void BM_RepairVehiclesOverview100k(benchmark::State& state)
{
    runRepairWindow(state, [] { return ShowInFactoryCar_QX(905); });
}
YCB_REPORT_BENCHMARK(BM_RepairVehiclesOverview100k);

static void BM_RepairVehiclesByPlate100k(benchmark::State& state)
{
    // The record is passed as constructed, with no condition set, unlike the statistic by day
    // above.
    runRepairWindow(state, [] { return ShowInFactoryCarStat_QX(0, TSelectRecord(), 905); });
}
YCB_REPORT_BENCHMARK(BM_RepairVehiclesByPlate100k);

// The period statistics, each with its first analysis.
static void BM_RepairPeriodStat100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    // The opener passed in also starts the analysis, so opening and first analysis are measured
    // together. It is a plain function pointer, which works because the lambdas below capture
    // nothing.
    runRepairWindow(state, open);
}
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ManHour, [] { return analysed(ShowRepairStatManHour_QX(957)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, OutFactory, [] { return analysed(ShowRepairStatOutFactory_QX(956)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, InFactory, [] { return analysed(ShowRepairStatInFactory_QX(955)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, Performance, [] { return analysed(ShowRepairStatExploit_QX(954)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, Items, [] { return analysed(ShowStatRepairDetail_QX(969)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ProfitYear, [] { return analysed(ShowRepairStatProfitYear_QX(953)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ProfitMonth, [] { return analysed(ShowRepairStatProfitMonth_QX(950)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ProfitDay, [] { return analysed(ShowRepairStatProfitDay_QX(947)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ChargeYear, [] { return analysed(ShowRepairStatExesYear_QX(952)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ChargeMonth, [] { return analysed(ShowRepairStatExesMonth_QX(949)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, ChargeDay, [] { return analysed(ShowRepairStatExesDay_QX(945)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, PaymentDay, [] { return analysed(ShowRepairStatPaymentDay_QX(946)); });
// The settlement time is present from step 5 on, which makes 4,999 of the 10,000 written orders.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, SettlementMonth, [] { return analysed(ShowRepairStatCheckOutMonth_QX(951)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPeriodStat100k, SettlementDay, [] { return analysed(ShowRepairStatCheckOutDay_QX(948)); });
// The day statistics over the whole year of the set.
#define YCB_PERIOD_YEAR(Name, Call)                                                                                   \
    YCB_REPORT_BENCHMARK_YEAR(BM_RepairPeriodStat100k, Name, [] { return analysed(Call, QDate(QDate::currentDate().year(), 1, 1)); });
// These start on the first of January of the current year instead of 100 days back, so the range
// they cover grows as the year goes on.
YCB_PERIOD_YEAR(ManHour, ShowRepairStatManHour_QX(957))
YCB_PERIOD_YEAR(ProfitDay, ShowRepairStatProfitDay_QX(947))
YCB_PERIOD_YEAR(ChargeDay, ShowRepairStatExesDay_QX(945))
YCB_PERIOD_YEAR(PaymentDay, ShowRepairStatPaymentDay_QX(946))
YCB_PERIOD_YEAR(SettlementDay, ShowRepairStatCheckOutDay_QX(948))
#undef YCB_PERIOD_YEAR

// The settled orders by payer class, the client ranking and the settled items, each as its menu
// item opens it.
static void BM_RepairAccounts100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runRepairWindow(state, open);
}
// The casts are needed: a lambda converts to the function pointer only if it returns exactly that
// pointer type, and a derived window class would not match.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, Client, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountClient_QX(907)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, Claim, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountPayFor_QX(908)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, Insurance, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountInsurance_QX(909)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, OwnCars, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountInner_QX(910)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, Rework, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountReRepair_QX(911)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, AllClasses, [] { return static_cast<TfrmBaseQueryForm*>(ShowAccountAll_QX(912)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, ClientRanking, [] { return static_cast<TfrmBaseQueryForm*>(ShowClientData_QX(913)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairAccounts100k, SettledItems, [] { return static_cast<TfrmBaseQueryForm*>(ShowBalanceItem_QX(914)); });

// The workshop's progress lists by their menu items.
static void BM_RepairProgressList100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runRepairWindow(state, open);
}
// The call is pasted into the lambda's body, so the window is opened when the benchmark runs and
// not when it is registered.
#define YCB_PROGRESS_BENCH(Name, Call)                                                                                \
    YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairProgressList100k, Name, [] { return static_cast<TfrmBaseQueryForm*>(Call); });
// The letter selects the variant of a shared window function and belongs together with the menu
// number beside it. In the written set 6,666 orders have a completion time, and the 1,667 at step
// 3 are completed without being settled.
YCB_PROGRESS_BENCH(CompletedCars, ShowCheckOver_QX(QLatin1Char('C'), 916))
YCB_PROGRESS_BENCH(CompletedNotSettled, ShowCheckOver_QX(QLatin1Char('N'), 917))
YCB_PROGRESS_BENCH(CompletedItems, ShowCheckOver_QX(QLatin1Char('I'), 918))
YCB_PROGRESS_BENCH(InRepairCars, ShowRepairing_QX(QLatin1Char('C'), 921))
YCB_PROGRESS_BENCH(InRepairItems, ShowRepairing_QX(QLatin1Char('I'), 922))
YCB_PROGRESS_BENCH(PlusItems, ShowCheckOut_QX(QLatin1Char('P'), 923))
YCB_PROGRESS_BENCH(NotCashed, ShowCheckOut_QX(QLatin1Char('N'), 924))
YCB_PROGRESS_BENCH(Reminders, ShowMaintainItem_QX(QLatin1Char('A'), 919))
YCB_PROGRESS_BENCH(RemindersNotDone, ShowMaintainItem_QX(QLatin1Char('N'), 920))
YCB_PROGRESS_BENCH(VisitCounts, ShowInFactoryCount_QX(926))
YCB_PROGRESS_BENCH(WeekTurnover, ShowWeekTaking_QX(927))
YCB_PROGRESS_BENCH(InsuranceDue, ShowAddInsureCar_QX(928))
YCB_PROGRESS_BENCH(NotVisited, ShowNotTrackClient_QX(929))
#undef YCB_PROGRESS_BENCH

// The follow-up lists with their first analysis.
static void BM_RepairFollowUp100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    runRepairWindow(state, open);
}
// The pointer keeps the window's own class until the analysis has been started, and is cast to the
// base class for the return. Unlike in analysed, no start is set here: the window analyses with
// the conditions it opens with.
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairFollowUp100k, LostClients, [] {
    auto* w = ShowRepairListNotInFact_QX(959);
    w->tbAnalyseClick();
    return static_cast<TfrmBaseQueryForm*>(w);
});
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairFollowUp100k, DueReminders, [] {
    auto* w = ShowRepairListMaintain_QX(958, 5);
    w->tbAnalyseClick();
    return static_cast<TfrmBaseQueryForm*>(w);
});
