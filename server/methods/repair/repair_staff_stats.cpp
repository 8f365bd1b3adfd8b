// The workshop's people and profit: the car-wash staff's washes (10188), the repair commission
// per employee and per order of one employee (10194) and the profit of each order (10195). Every
// result goes out on QueryProvider; conditions are bound values, and an empty text or a zero id
// leaves its condition out.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"

#include <QStringList>

namespace server {

namespace repairstaff {

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RsWhere = repairstat::RepairWhere;

// The repair and quick orders: the claim and reimbursement bills made from them repeat their
// lines and charges.
const char* const kRsOrders = "B.BillType IN (251, 255)";

// The repair-item lines of the live orders passing `w` with each of their four workers of the
// main shift, one row a worker: the line, its order, the worker and his share of the line. The
// share is the worker's allotted quantity of the line's total; a line allotted no quantity is
// shared equally. `orderSteps` narrows the orders (an SQL condition on Y), `lines` the lines.
// The lines are read once, those without a worker left out at once; each line's total and its
// workers are counted on the line itself, so that no worker's row waits for the others of its
// line (a sort of every worker's row by line).
store::Sql rsWorkerShares(const char* orderSteps, const RsWhere& w, const char* lines = "1 = 1")
{
    QStringList anyWorker, allotted, named, workers;
    for (int n = 1; n <= 4; ++n) {
        const QString worker = QStringLiteral("IFNULL(L.Work%1AID, '') <> ''").arg(n);
        anyWorker << worker;
        named << QLatin1Char('(') + worker + QLatin1Char(')');
        allotted << QStringLiteral("CASE WHEN %1 THEN IFNULL(L.Work%2AQuantity, 0) ELSE 0 END").arg(worker).arg(n);
        workers << QStringLiteral("SELECT DetailID, BillID, BillType, Number, BillDate, Work%1AID AS PersonID, Qty%1 AS Qty, Amount, "
                                  "RepairName, WorkTypeName, CASE WHEN Allotted > 0 THEN Qty%1 / Allotted ELSE 1.0 / Workers END AS Share "
                                  "FROM L0 WHERE IFNULL(Work%1AID, '') <> ''")
                       .arg(n);
    }
    return QStringLiteral(
               "L0 AS MATERIALIZED (SELECT L.BillDetailID AS DetailID, B.BillID AS BillID, B.BillType AS BillType, "
               "IFNULL(B.Number, '') AS Number, substr(IFNULL(B.Date, ''), 1, 10) AS BillDate, L.Work1AID, L.Work2AID, L.Work3AID, "
               "L.Work4AID, IFNULL(L.Work1AQuantity, 0) AS Qty1, IFNULL(L.Work2AQuantity, 0) AS Qty2, IFNULL(L.Work3AQuantity, 0) AS Qty3, "
               "IFNULL(L.Work4AQuantity, 0) AS Qty4, IFNULL(L.DiscountSumTo, 0) AS Amount, IFNULL(L.RepairName, '') AS RepairName, "
               "IFNULL(L.WorkTypeName, '') AS WorkTypeName, ") +
           allotted.join(QStringLiteral(" + ")) + QStringLiteral(" AS Allotted, ") + named.join(QStringLiteral(" + ")) +
           QStringLiteral(
               " AS Workers FROM AAAABXQ L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
               "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND (") +
           anyWorker.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ") + QString::fromUtf8(lines) + QStringLiteral(" AND ") +
           QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRsOrders) + QStringLiteral(" AND ") +
           QLatin1String(orderSteps) + w.sql + QStringLiteral("), S AS (") + workers.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(")");
}

// A wash item: one of the work type or name 洗车.
const char* const kRsWash = "(IFNULL(L.WorkTypeName, '') LIKE '%洗车%' OR IFNULL(L.RepairName, '') LIKE '%洗车%')";

// The car's broker: the partner it names, else the name typed on the car.
const char* const kRsBroker = "COALESCE(NULLIF(EM.LongName, ''), IFNULL(CAR.EconomyMan, ''))";

const char* const kRsSettled = "IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> ''";

// (10188) from, to (the in-dates), washer: per washer, the wash items he took part in and his
// shares of them; a wash item is one of the work type or name 洗车. The company is the one the
// window chose, empty for all.
void repairOperationStat(Call& c)
{
    repairstat::beginRepairStat(c, 6, "SrvRepairOperationStat", 966);
    RsWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    const QString washer = c.text(4).trimmed();
    RsWhere person;
    if (!washer.isEmpty())
        person.add(QStringLiteral("S.PersonID = ?"), {washer});
    repairstat::prepareRepairStat(c,
              QStringLiteral("WITH ") + rsWorkerShares("1 = 1", w, kRsWash) +
                  QStringLiteral(
                      " SELECT IFNULL(E.CodeName, '') AS CodeName, IFNULL(E.LongName, '') AS PersonName, S.PersonID AS PersonID, "
                      "COUNT(DISTINCT S.DetailID) AS RepairCount, ROUND(SUM(S.Share), 2) AS Quotient FROM S "
                      "LEFT JOIN AAAAADG E ON E.SelfID = S.PersonID WHERE 1 = 1") +
                  person.sql + QStringLiteral(" GROUP BY S.PersonID ORDER BY E.CodeName, S.PersonID"));
}

// (10194) mode ('S' per employee, 'D' per order of one employee), repair item, work group,
// settlement dates, employee: the commission of the settled orders' items and parts. An
// employee's item amount is his share of the items he worked on; his allotted quantity is the
// item commission the allotment gave him (hours where the workshop allots by hours); the parts
// profit of an item (charged less cost) is shared like the item. The commission rate is the
// employee's own, on the item amount and on the parts profit; SumTo and SumTo2 add the item
// commission by quantity or by rate to the parts commission, and their shares are of the totals
// of all rows.
void allotQuantityStat(Call& c)
{
    repairstat::beginRepairStat(c, 9, "SrvAllotQuantityStat", 967);
    const QString mode = c.text(2).trimmed().toUpper();
    const QString person = c.text(7).trimmed();
    if ((mode != QLatin1String("S") && mode != QLatin1String("D")) || (mode == QLatin1String("D") && person.isEmpty())) {
        repairstat::refuseRepairStat(c);
        return;
    }
    const bool detail = mode == QLatin1String("D");
    RsWhere w;
    w.company(c.text(1));
    w.id("L.RepairID", c.integer(3));
    w.text("L.GroupAName", c.text(4));
    w.range("Y.CheckOutDate", c.text(5), c.text(6));
    RsWhere who;
    if (detail)
        who.add(QStringLiteral("S.PersonID = ?"), {person});
    const QString keys = detail ? QStringLiteral("S.PersonID, S.BillID") : QStringLiteral("S.PersonID");
    const store::Sql sql =
        QStringLiteral("WITH ") + rsWorkerShares(kRsSettled, w) +
        QStringLiteral(
            ", P AS (SELECT RepairDetailID AS DetailID, SUM(IFNULL(DiscountSumTo, 0) - IFNULL(CostSumTo, 0)) AS Profit "
            "FROM AAAABYC WHERE IFNULL(OldAbolish, 'F') <> 'T' AND IFNULL(RepairDetailID, 0) > 0 GROUP BY RepairDetailID), "
            "G AS (SELECT S.PersonID AS PersonID, MAX(S.BillID) AS BillID, MAX(S.BillType) AS BillType, MAX(S.Number) AS Number, "
            "MAX(S.BillDate) AS Date, SUM(S.Qty) AS RepairAllotSumTo, SUM(S.Amount * S.Share) AS RepairSumTo, "
            "SUM(IFNULL(P.Profit, 0) * S.Share) AS PartSumTo FROM S LEFT JOIN P ON P.DetailID = S.DetailID WHERE 1 = 1") +
        who.sql + QStringLiteral(" GROUP BY ") + keys +
        QStringLiteral(
            "), R AS (SELECT G.*, IFNULL(E.CodeName, '') AS PersonCode, IFNULL(E.LongName, '') AS PersonName, "
            "IFNULL(E.SaleBounty, 0) AS SaleBounty, G.RepairSumTo * IFNULL(E.SaleBounty, 0) / 100.0 AS SaleBountySumTo, "
            "IFNULL(E.SaleBounty, 0) AS PartAllotPer, G.PartSumTo * IFNULL(E.SaleBounty, 0) / 100.0 AS PartAllotSumTo, "
            "CASE WHEN G.RepairSumTo <> 0 THEN G.RepairAllotSumTo * 100.0 / G.RepairSumTo ELSE 0 END AS RepairAllotPer "
            "FROM G LEFT JOIN AAAAADG E ON E.SelfID = G.PersonID), "
            "T AS (SELECT R.*, R.RepairAllotSumTo + R.PartAllotSumTo AS SumTo, R.SaleBountySumTo + R.PartAllotSumTo AS SumTo2 FROM R) "
            "SELECT T.PersonID, T.PersonCode, T.PersonName, T.BillID, T.BillType, T.Number, T.Date, "
            "ROUND(T.SaleBounty, 2) AS SaleBounty, ROUND(T.RepairAllotPer, 2) AS RepairAllotPer, "
            "ROUND(T.RepairAllotSumTo, 2) AS RepairAllotSumTo, ROUND(T.SaleBountySumTo, 2) AS SaleBountySumTo, "
            "ROUND(T.RepairSumTo, 2) AS RepairSumTo, ROUND(T.PartAllotPer, 2) AS PartAllotPer, "
            "ROUND(T.PartAllotSumTo, 2) AS PartAllotSumTo, ROUND(T.PartSumTo, 2) AS PartSumTo, ROUND(T.SumTo, 2) AS SumTo, "
            "ROUND(T.SumTo2, 2) AS SumTo2, "
            "ROUND(CASE WHEN SUM(T.SumTo) OVER () <> 0 THEN T.SumTo * 100.0 / SUM(T.SumTo) OVER () ELSE 0 END, 2) AS SumToPer, "
            "ROUND(CASE WHEN SUM(T.SumTo2) OVER () <> 0 THEN T.SumTo2 * 100.0 / SUM(T.SumTo2) OVER () ELSE 0 END, 2) AS SumToPer2 "
            "FROM T ORDER BY ") +
        (detail ? QStringLiteral("T.Date, T.BillID") : QStringLiteral("T.PersonCode, T.PersonID"));
    repairstat::prepareRepairStat(c, sql);
}

// (10195) in-dates, cashing dates, car, car type, reception clerk, broker: each live order with
// its charges over every payer and its profit: the charges less the costs of its issued parts
// and its additional items. Costs and profits go out only to an operator who may see them
// (right 529). A caller may ask for the first rows alone (see repairstat::prepareRepairList).
void eachBillGainStat(Call& c)
{
    repairstat::beginRepairStat(c, 11, "SrvEachBillGainStat", 968);
    RsWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    w.range("Y.AccountDate", c.text(4), c.text(5));
    w.id("Y.CarID", c.integer(6));
    w.text("CAR.CarTypeName", c.text(7));
    w.text("B.PersonID", c.text(8));
    w.like(kRsBroker, c.text(9));
    const bool costs = md::holdsRight(c, 529, 1);
    const auto payers = [](const char* kind) {
        QStringList parts;
        for (const char* p : {"C", "I", "W", "P"})
            parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(p), QLatin1String(kind));
        return QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
    };
    const auto cost = [costs](const QString& expr) { return costs ? expr : QStringLiteral("NULL"); };
    // The orders passing the conditions, their keys alone: those of the first rows are all the
    // list reads of the orders, their lines and their costs.
    store::Sql orders = QStringLiteral(
                            " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                            "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY EM ON EM.SelfID = CAR.EconomyManID "
                            "WHERE ") +
                        store::Sql(QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRsOrders), QVariantList{});
    orders += w.sql;
    const QString rows =
        QStringLiteral(
            "PC AS (SELECT BillID, SUM(IFNULL(CostSumTo, 0)) AS Cost FROM AAAABYC WHERE BillID IN (SELECT BillID FROM K) "
            "AND IFNULL(OldAbolish, 'F') <> 'T' GROUP BY BillID), XC AS (SELECT BillID, SUM(IFNULL(CostSumTo, 0)) AS Cost FROM AAAABYG "
            "WHERE BillID IN (SELECT BillID FROM K) AND IFNULL(OldAbolish, 'F') <> 'T' GROUP BY BillID), "
            "O AS (SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, "
            "IFNULL(CAR.LongName, '') AS CarLongName, IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(M.LongName, '') AS ClientName, "
            "IFNULL(AD.LongName, '') AS PersonName, %6 AS EconomyMan, IFNULL(Y.RepairStep, '') AS RepairStep, "
            "%1 AS InDate, IFNULL(Y.AccountDate, '') AS AccountDate, %2 AS RepairSumTo, %3 AS PartSumTo, %4 AS AppendSumTo, "
            "IFNULL(Y.CPayPSumTo, 0) AS CPayPSumTo, IFNULL(Y.IncSumTo, 0) AS IncSumTo, IFNULL(Y.ManageSumTo, 0) AS ManageSumTo, "
            "IFNULL(Y.DeductionSumTo, 0) AS DeductionSumTo, %5 AS SumTo, IFNULL(PC.Cost, 0) AS PartsCost, IFNULL(XC.Cost, 0) AS PlusCost "
            "FROM K CROSS JOIN AAAAABG B ON B.BillID = K.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
            "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
            "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID LEFT JOIN AAAAABY EM ON EM.SelfID = CAR.EconomyManID "
            "LEFT JOIN PC ON PC.BillID = B.BillID LEFT JOIN XC ON XC.BillID = B.BillID) "
            "SELECT BillType, BillID, Number, CarLongName, CarTypeName, ClientName, PersonName, EconomyMan, RepairStep, InDate, "
            "AccountDate, RepairSumTo, PartSumTo, AppendSumTo, CPayPSumTo, IncSumTo, ManageSumTo, DeductionSumTo, SumTo, "
            "%7 AS PartsCost, %8 AS PartsGain, %9 AS PlusCost, %10 AS PlusGain, %11 AS TotalGain FROM O ORDER BY InDate, BillID")
            .arg(QLatin1String(kRepairInDay), payers("Repair"), payers("Part"), payers("Other"), payers(""), QLatin1String(kRsBroker),
                 cost(QStringLiteral("ROUND(PartsCost, 2)")), cost(QStringLiteral("ROUND(PartSumTo - PartsCost, 2)")),
                 cost(QStringLiteral("ROUND(PlusCost, 2)")))
            .arg(cost(QStringLiteral("ROUND(AppendSumTo - PlusCost, 2)")), cost(QStringLiteral("ROUND(SumTo - PartsCost - PlusCost, 2)")));
    repairstat::prepareRepairList(
        c, 11,
        [&](qint64 firstRows) {
            store::Sql sql = QStringLiteral("WITH K AS MATERIALIZED (SELECT B.BillID AS BillID, %1 AS InDay").arg(QLatin1String(kRepairInDay)) +
                             orders;
            sql += QStringLiteral(" ORDER BY InDay, B.BillID");
            if (firstRows > 0)
                sql += store::Sql(QStringLiteral(" LIMIT ?"), firstRows);
            sql += QStringLiteral("), ") + rows;
            return sql;
        },
        QStringLiteral("SELECT COUNT(*)") + orders);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10188, QStringLiteral("SrvRepairOperationStat"), Access::Operator, Tx::None, repairOperationStat});
    r.add({10194, QStringLiteral("SrvAllotQuantityStat"), Access::Operator, Tx::None, allotQuantityStat});
    r.add({10195, QStringLiteral("SrvEachBillGainStat"), Access::Operator, Tx::None, eachBillGainStat});
}

} // namespace repairstaff

void registerRepairStaffMethods() { repairstaff::registerMethods(); }

} // namespace server
