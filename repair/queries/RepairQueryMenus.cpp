/*
 * Connects the names used in the auto-repair menus with the functions that open the query windows,
 * and gives the order windows their lookups. Menu arguments arrive as strings; arg turns them into
 * numbers, and byRight wraps the windows that need just one. InstallRepairQueries instead fills
 * the shared hooks of RepairOrderQueries, through which an order window reaches the same queries
 * with its own car or order.
 */
#include "repair/queries/RepairQueryMenus.h"

#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"
#include "repair/queries/uQueryBillStepCar_QX.h"
#include "repair/queries/uQueryBill_QX.h"
#include "repair/queries/uQueryHisRepair.h"
#include "repair/queries/uQueryInFactoryCar_QX.h"
#include "repair/queries/uQueryInFactoryItem_QX.h"
#include "repair/queries/uQueryOutFactoryCar_QX.h"
#include "repair/queries/uQueryRepairStatSummary_QX.h"
#include "repair/queries/uQueryRepairStat_QX.h"

namespace repairquerymenus {

// A missing argument reads as an empty string and, like text that is no number, gives 0; " 251 "
// gives 251.
int arg(const QStringList& a, int i) { return a.value(i).trimmed().toInt(); }

template <class Show>
TRepairQueryTarget byRight(Show show)
{
    // `show` is copied into the lambda, since the returned function lives on in the table after
    // byRight has ended.
    return [show](const QStringList& a) { show(arg(a, 0)); };
}

} // namespace repairquerymenus

const std::vector<std::pair<const char*, TRepairQueryTarget>>& RepairQueryMenuTargets()
{
    using namespace repairquerymenus;
    // Built once, on the first call, so the returned reference stays valid. Windows with several
    // arguments have their own lambda: the arguments "901" and "251" of ShowRepairBillQuery become
    // the numbers 901 and 251. The last argument of ShowRepairBillsByStep is a flag, true for a
    // number other than 0 and false when missing.
    static const std::vector<std::pair<const char*, TRepairQueryTarget>> targets{
        {"ShowRepairBillsByStep",
         [](const QStringList& a) { ShowRepairBillsByStep(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3) != 0); }},
        {"ShowRepairBillQuery", [](const QStringList& a) { ShowRepairBillQuery(arg(a, 0), arg(a, 1)); }},
        {"ShowInFactoryItem_QX", [](const QStringList& a) { ShowInFactoryItems(arg(a, 0), arg(a, 1)); }},
        {"ShowOutFactoryCar_QX", byRight(ShowOutFactoryCar_QX)},
        {"ShowInFactoryCar_QX", byRight(ShowInFactoryCar_QX)},
        {"ShowRepairStatManHour_QX", byRight(ShowRepairStatManHour_QX)},
        {"ShowRepairStatOutFactory_QX", byRight(ShowRepairStatOutFactory_QX)},
        {"ShowRepairStatInFactory_QX", byRight(ShowRepairStatInFactory_QX)},
        {"ShowRepairStatExploit_QX", byRight(ShowRepairStatExploit_QX)},
        {"ShowStatRepairDetail_QX", byRight(ShowStatRepairDetail_QX)},
        {"ShowRepairStatProfitYear_QX", byRight(ShowRepairStatProfitYear_QX)},
        {"ShowRepairStatProfitMonth_QX", byRight(ShowRepairStatProfitMonth_QX)},
        {"ShowRepairStatProfitDay_QX", byRight(ShowRepairStatProfitDay_QX)},
        {"ShowRepairStatExesYear_QX", byRight(ShowRepairStatExesYear_QX)},
        {"ShowRepairStatExesMonth_QX", byRight(ShowRepairStatExesMonth_QX)},
        {"ShowRepairStatExesDay_QX", byRight(ShowRepairStatExesDay_QX)},
        {"ShowRepairStatPaymentDay_QX", byRight(ShowRepairStatPaymentDay_QX)},
        {"ShowRepairStatCheckOutMonth_QX", byRight(ShowRepairStatCheckOutMonth_QX)},
        {"ShowRepairStatCheckOutDay_QX", byRight(ShowRepairStatCheckOutDay_QX)},
    };
    return targets;
}

void InstallRepairQueries()
{
    // The order window's bill type is also the list's right number.
    RepairOrderQueries().pickStored = [](int billType, int step) { return ShowRepairBillsByStep(billType, billType, step, true); };
    // The menu target passes both numbers of this window; here the first is fixed and the second
    // is the car of the order.
    RepairOrderQueries().showWorkshopItems = [](int carId) { ShowInFactoryItems(925, carId); };
    RepairOrderQueries().carHistory = [](int carId) { ShowCarRepairHistory(904, carId); };
    // Unlike the two hooks above, this one is given the order's id, not the car's.
    RepairOrderQueries().itemHistory = [](int billId) { ShowRepairItemHistory(964, billId); };
}
