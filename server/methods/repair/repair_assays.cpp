// The workshop's timeliness and rework assays, grouped by day, month, repair item, car type,
// work group or main repairman: items reworked before the car left (10145), cars back for
// rework after release (10146), cars delivered on the day or within the promised time (10147)
// and items finished within their planned time (10148). Every result goes out on QueryProvider;
// the periods are days or months as typed, compared by as many characters as they have.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"

#include <QStringList>

namespace server {

namespace repairassay {

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RaWhere = repairstat::RepairWhere;

// The ways: 0 day, 1 month, 2 repair item, 3 car type, 4 work group, 5 main repairman.
enum RaWay { kByDay, kByMonth, kByItem, kByCarType, kByGroup, kByMaster };

// The repair and quick orders: the claim and reimbursement bills made from them repeat their
// lines.
const char* const kRaOrders = " AND B.BillType IN (251, 255)";

const char* const kRaReworkItem = "UPPER(IFNULL(L.IsReRepair, '')) IN ('1', 'T', 'Y', '是')";
const char* const kRaOutDay = "IFNULL(Y.OutDate, '')";

// The start of an assay; false, with nothing prepared, for a way it does not know or when `valid`
// (its other values) fails.
bool raBegin(Call& c, int args, const char* method, int right, qint64 way, bool itemWay, bool valid = true)
{
    repairstat::beginRepairStat(c, args, method, right);
    if (!valid || way < kByDay || way > kByMaster || (way == kByItem && !itemWay)) {
        repairstat::refuseRepairStat(c);
        return false;
    }
    return true;
}

// The group of a row by the way, from the order's day `day`; the item, group and repairman are
// the item line L's.
QString raGroup(qint64 way, const QString& day)
{
    switch (way) {
    case kByDay: return QStringLiteral("substr(%1, 1, 10)").arg(day);
    case kByMonth: return QStringLiteral("substr(%1, 1, 7)").arg(day);
    case kByItem: return QStringLiteral("IFNULL(L.RepairName, '')");
    case kByCarType: return QStringLiteral("IFNULL(CAR.CarTypeName, '')");
    case kByGroup: return QStringLiteral("IFNULL(L.GroupAName, '')");
    default: return QStringLiteral("IFNULL(L.Work1ANAME, '')");
    }
}

// The rate of `part` in `all` as a percent text.
QString raPercent(const char* part, const char* all)
{
    return QStringLiteral("CASE WHEN %2 > 0 THEN printf('%.2f%%', %1 * 100.0 / %2) ELSE '0.00%' END")
        .arg(QLatin1String(part), QLatin1String(all));
}

// The item lines of the live orders with their order, extension and car.
const char* const kRaItemFrom =
    " FROM AAAABXQ L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID "
    "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND ";

// (10148) way, compare field (0 the car's entry, 1 its release), from, to: the finished items
// of the orders and those finished by their planned time.
void itemOnScheduleAssay(Call& c)
{
    const qint64 way = c.integer(2), field = c.integer(3);
    if (!raBegin(c, 7, "SrvItemOnScheduleAssay", 944, way, true, field == 0 || field == 1))
        return;
    const QString day = field == 1 ? QLatin1String(kRaOutDay) : QLatin1String(kRepairInDay);
    RaWhere w;
    w.company(c.text(1));
    w.range(day, c.text(4), c.text(5));
    const QString group = raGroup(way, day);
    const store::Sql sql =
        QStringLiteral(
            "WITH I AS (SELECT %1 AS ItemName, IFNULL(R.CodeName, '') AS ItemCode, "
            "CASE WHEN IFNULL(L.PlanOverDate, '') <> '' AND L.OverDate <= L.PlanOverDate THEN 1 ELSE 0 END AS OnTime")
            .arg(group) +
        QLatin1String(kRaItemFrom) + QLatin1String(kRepairLive) + QLatin1String(kRaOrders) + QStringLiteral(" AND IFNULL(L.OverDate, '') <> ''") + w.sql +
        QStringLiteral(
            "), G AS (SELECT ItemName, MAX(ItemCode) AS ItemCode, COUNT(*) AS Total, SUM(OnTime) AS OnTime FROM I GROUP BY ItemName) "
            "SELECT ItemCode, ItemName, Total AS CarCounter, Total AS ItemCounter, OnTime AS CarCounterOnSchedule, ") +
        raPercent("OnTime", "Total") + QStringLiteral(" AS PercentOnSchedule FROM G ORDER BY ItemName");
    repairstat::prepareRepairStat(c, sql);
}

// (10147) kind (1 on the day it came in, 0 by the promised time), way, compare field, from,
// to: the released orders and those delivered in time. By group or repairman an order counts
// once under each group or repairman of its items.
void deliveryAssay(Call& c)
{
    const qint64 kind = c.integer(2), way = c.integer(3), field = c.integer(4);
    if (!raBegin(c, 8, "SrvDeliveryAssay", kind == 1 ? 943 : 942, way, false, (kind == 0 || kind == 1) && (field == 0 || field == 1)))
        return;
    const QString day = field == 1 ? QLatin1String(kRaOutDay) : QLatin1String(kRepairInDay);
    RaWhere w;
    w.company(c.text(1));
    w.range(day, c.text(5), c.text(6));
    const bool byItems = way == kByGroup || way == kByMaster;
    const QString inTime = kind == 1 ? QStringLiteral("substr(Y.OutDate, 1, 10) = substr(%1, 1, 10)").arg(QLatin1String(kRepairInDay))
                                     : QStringLiteral("IFNULL(Y.PlanOverDate, '') <> '' AND Y.OutDate <= Y.PlanOverDate");
    const QString from = byItems ? QLatin1String(kRaItemFrom)
                                 : QStringLiteral(" FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                                  "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) WHERE ");
    const store::Sql sql =
        QStringLiteral("WITH O AS (SELECT DISTINCT %1 AS ItemName, B.BillID AS BillID, CASE WHEN %2 THEN 1 ELSE 0 END AS OnTime")
            .arg(raGroup(way, day), inTime) +
        from + QLatin1String(kRepairLive) + QLatin1String(kRaOrders) + QStringLiteral(" AND IFNULL(Y.OutDate, '') <> ''") + w.sql +
        QStringLiteral("), G AS (SELECT ItemName, COUNT(*) AS Total, SUM(OnTime) AS OnTime FROM O GROUP BY ItemName) "
                       "SELECT ItemName, Total AS CarCounter, OnTime AS CarCounterOnSchedule, ") +
        raPercent("OnTime", "Total") + QStringLiteral(" AS PercentOnSchedule FROM G ORDER BY ItemName");
    repairstat::prepareRepairStat(c, sql);
}

// (10145) way, from, to (the in-days): the items of the orders and those marked as reworked.
void reworkBeforeOutAssay(Call& c)
{
    const qint64 way = c.integer(2);
    if (!raBegin(c, 6, "SrvReworkBeforeOutAssay", 940, way, true))
        return;
    RaWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(3), c.text(4));
    static const char* const names[] = {"ItemDate", "ItemDate", "RepairName", "CarTypeName", "GroupAName", "Work1AName"};
    const store::Sql sql =
        QStringLiteral("WITH I AS (SELECT %1 AS GroupName, IFNULL(R.CodeName, '') AS RepairCode, CASE WHEN %2 THEN 1 ELSE 0 END AS Rework")
            .arg(raGroup(way, QLatin1String(kRepairInDay)), QString::fromUtf8(kRaReworkItem)) +
        QLatin1String(kRaItemFrom) + QLatin1String(kRepairLive) + QLatin1String(kRaOrders) + w.sql +
        QStringLiteral("), G AS (SELECT GroupName, MAX(RepairCode) AS RepairCode, COUNT(*) AS Total, SUM(Rework) AS Rework "
                       "FROM I GROUP BY GroupName) SELECT GroupName AS %1, RepairCode, Total AS ItemCounter, "
                       "Rework AS ReRepairItemCounter, ")
            .arg(QLatin1String(names[way])) +
        raPercent("Rework", "Total") + QStringLiteral(" AS ReRepairPercent FROM G ORDER BY GroupName");
    repairstat::prepareRepairStat(c, sql);
}

// (10146) from, to (the in-days), car type, way, merge (1: a car's orders of one day count
// once): the orders that came in and those that came back for rework, an order with a reworked
// item of a car released before. The earlier release is looked up by the car's number and
// release day (ix_AAAABYW_CarNoOut), the car's orders alone rather than every bill.
void reworkAfterOutAssay(Call& c)
{
    const qint64 way = c.integer(5), merge = c.integer(6);
    if (!raBegin(c, 8, "SrvReworkAfterOutAssay", 941, way, false, merge == 0 || merge == 1))
        return;
    RaWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    w.text("CAR.CarTypeName", c.text(4));
    const bool byItems = way == kByGroup || way == kByMaster;
    // The order's own key, or the car and day when merged.
    const QString key = merge == 1 ? QStringLiteral("CAST(Y.CarID AS INTEGER) || '/' || substr(%1, 1, 10)").arg(QLatin1String(kRepairInDay))
                                   : QStringLiteral("CAST(B.BillID AS TEXT)");
    const QString rework =
        QStringLiteral("EXISTS (SELECT 1 FROM AAAABXQ RL WHERE RL.BillID = B.BillID AND IFNULL(RL.OldAbolish, 'F') <> 'T' "
                       "AND UPPER(IFNULL(RL.IsReRepair, '')) IN ('1', 'T', 'Y', '是')) AND EXISTS (SELECT 1 FROM AAAABYW PY "
                       "CROSS JOIN AAAAABG PB ON PB.BillID = PY.STBillID WHERE CAST(PY.CarID AS INTEGER) = CAST(Y.CarID AS INTEGER) "
                       "AND PY.OutDate > '' AND PY.OutDate <= %1 AND PB.BillType IN (251, 255) AND PB.StageID IS NULL "
                       "AND IFNULL(PB.Abolish, 'F') <> 'T' AND IFNULL(PB.OldAbolish, 'F') <> 'T' AND PB.BillID <> B.BillID)")
            .arg(QLatin1String(kRepairInDay));
    const QString from = byItems ? QLatin1String(kRaItemFrom)
                                 : QStringLiteral(" FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                                  "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) WHERE ");
    const store::Sql sql =
        QStringLiteral("WITH O AS (SELECT %1 AS Statistic, %2 AS OrderKey, MAX(CASE WHEN %3 THEN 1 ELSE 0 END) AS Rework")
            .arg(raGroup(way, QLatin1String(kRepairInDay)), key, rework) +
        from + QLatin1String(kRepairLive) + QLatin1String(kRaOrders) + w.sql +
        QStringLiteral(" GROUP BY 1, 2), G AS (SELECT Statistic, COUNT(*) AS Total, SUM(Rework) AS Rework FROM O GROUP BY Statistic) "
                       "SELECT Statistic, Total AS InCount, Rework AS ITypeCount, ") +
        raPercent("Rework", "Total") + QStringLiteral(" AS SecRepairRate FROM G ORDER BY Statistic");
    repairstat::prepareRepairStat(c, sql);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10145, QStringLiteral("SrvReworkBeforeOutAssay"), Access::Operator, Tx::None, reworkBeforeOutAssay});
    r.add({10146, QStringLiteral("SrvReworkAfterOutAssay"), Access::Operator, Tx::None, reworkAfterOutAssay});
    r.add({10147, QStringLiteral("SrvDeliveryAssay"), Access::Operator, Tx::None, deliveryAssay});
    r.add({10148, QStringLiteral("SrvItemOnScheduleAssay"), Access::Operator, Tx::None, itemOnScheduleAssay});
}

} // namespace repairassay

void registerRepairAssayMethods() { repairassay::registerMethods(); }

} // namespace server
