// The expense, receivable and car maker's reports of the workshop: the customer's charges of the
// settled orders (10135), the settled orders with what the cashier took on them per payment
// account (10136), the completed orders with their work and parts (10137), the maker's car-type
// table and monthly summary (10138, 10139), its daily reports of the cars delivered, arrived and
// not yet delivered (10140-10142), and one account class's hours, parts and profit per settled
// order beside its and every class's totals (10144). Every result goes out on QueryProvider;
// conditions are bound values, an empty one leaves its condition out.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"
#include "server/store/Db.h"

#include <QtCore/QDate>
#include <QStringList>

namespace server {

namespace repairexpense {

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using ReWhere = repairstat::RepairWhere;

// The account class of the CIW statistics has no payer code (or there is no such class).
constexpr qint64 kReNoCiwClass = -9001;

// The live orders with their car, owner, reception clerk and operator.
const char* const kReOrderFrom =
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID LEFT JOIN AAAAADG OP ON OP.SelfID = Y.ActionerID WHERE ";

// The steps: 2 received, 3 completed, 5 settled, 9 released.
const char* const kReArrived = "IFNULL(Y.BillStep, 0) >= 2";
const char* const kReCompleted = "IFNULL(Y.BillStep, 0) >= 3 AND IFNULL(Y.CheckOverDate, '') <> ''";
const char* const kReSettled = "IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> ''";
const char* const kReReleased = "IFNULL(Y.BillStep, 0) = 9";
const char* const kReInWorkshop = "IFNULL(Y.BillStep, 0) BETWEEN 2 AND 8";

// The live orders at `steps` under `w`, the columns `columns`, in the order `order`.
void reOrders(Call& c, const QString& columns, const char* steps, const ReWhere& w, const char* order,
              const QVariantList& columnBinds = {})
{
    repairstat::prepareRepairStat(c,
                                  QStringLiteral("SELECT ") + columns + QLatin1String(kReOrderFrom) + QLatin1String(kRepairLive) +
                                      QStringLiteral(" AND ") + QLatin1String(steps) + w.sql + QStringLiteral(" ORDER BY ") +
                                      QLatin1String(order) + QStringLiteral(", B.BillID"),
                                  columnBinds + w.binds);
}

// One charge kind over the four payers.
QString reAllPayers(const char* kind)
{
    QStringList parts;
    for (const char* p : {"C", "I", "W", "P"})
        parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(p), QLatin1String(kind));
    return QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// (10135) car, settlement dates, number: the settled orders with charges on the customer's
// account and those charges.
void expenseAccountStat(Call& c)
{
    repairstat::beginRepairStat(c, 7, "SrvExpenseAccountStat", 930);
    ReWhere w;
    w.company(c.text(1));
    w.id("Y.CarID", c.integer(2));
    w.range("Y.CheckOutDate", c.text(3), c.text(4));
    w.like("B.Number", c.text(5));
    w.add(QStringLiteral("IFNULL(Y.CSumTo, 0) <> 0"));
    QString columns = QStringLiteral(
                          "B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(M.LongName, '') AS ClientName, "
                          "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
                          "IFNULL(CAR.FactoryName, '') AS FactoryName, %1 AS InDate, IFNULL(Y.CheckOutDate, '') AS CheckOutDate, "
                          "IFNULL(Y.AccountDate, '') AS AccountDate")
                          .arg(QLatin1String(kRepairInDay));
    for (const char* k : {"CRepairSumTo", "CPartSumTo", "CMaterialSumTo", "COutBuySumTo", "CEntrustSumTo", "COtherSumTo", "ManageSumTo",
                          "DeductionSumTo", "CSumTo"})
        columns += QStringLiteral(", IFNULL(Y.%1, 0) AS %1").arg(QLatin1String(k));
    columns += QStringLiteral(", IFNULL(OP.LongName, '') AS ActionerMan");
    reOrders(c, columns, kReSettled, w, "Y.CheckOutDate");
}

// (10136) cashier dates, in-dates: the settled orders with what the customer paid and owes, what
// receipt bills paid, and per payment account what the cashier took.
void maintainReceivableList(Call& c)
{
    repairstat::beginRepairStat(c, 7, "SrvMaintainReceivableList", 931);
    ReWhere w;
    w.company(c.text(1));
    w.range("Y.AccountDate", c.text(2), c.text(3));
    w.range(kRepairInDay, c.text(4), c.text(5));
    QVariantList accountBinds;
    const QString accounts = repairstat::paymentAccountSums(md::requireDb(c).handle(), &accountBinds);
    reOrders(c,
             QStringLiteral("B.BillType AS BillType, B.BillID AS BillID, %1 AS InDate, IFNULL(Y.AccountDate, '') AS AccountDate, "
                            "IFNULL(B.Number, '') AS Number, IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS LicensePlate, "
                            "IFNULL(M.LongName, '') AS ClientName, IFNULL(AD.LongName, '') AS PersonName, IFNULL(B.SumTo, 0) AS SumTo, "
                            "IFNULL(Y.CPaySumTo, 0) AS CReceving, IFNULL(Y.CSumTo, 0) - IFNULL(Y.CPaySumTo, 0) AS CNotPayAmount, "
                            "IFNULL(Y.CBillPaySumTo, 0) AS CBillPaySumTo")
                     .arg(QLatin1String(kRepairInDay)) +
                 accounts,
             kReSettled, w, "InDate", accountBinds);
}

// (10137) completion dates: the completed orders with the car, the work done (each item after its
// fault) and the parts fitted.
void maintainStat(Call& c)
{
    repairstat::beginRepairStat(c, 5, "SrvMaintainStat", 932);
    ReWhere w;
    w.company(c.text(1));
    w.range("Y.CheckOverDate", c.text(2), c.text(3));
    reOrders(c,
             QStringLiteral(
                 "B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(CAR.LongName, '') AS LicensePlate, "
                 "IFNULL(CAR.VINNumber, '') AS VINNumber, "
                 "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(CAR.EngineNo, '') AS EngineNo, "
                 "IFNULL(Y.CheckOverDate, '') AS CheckOverDate, IFNULL((SELECT group_concat(CASE WHEN IFNULL(L.TroubleReason, '') <> '' "
                 "THEN L.TroubleReason || '：' || IFNULL(L.RepairName, '') ELSE IFNULL(L.RepairName, '') END, '；') FROM AAAABXQ L "
                 "WHERE L.BillID = B.BillID AND L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T'), '') AS ProcessJob, "
                 "IFNULL(Y.InMileage, 0) AS InMileage, %1 AS CTimeAmount, %2 AS PartsAmount, "
                 "IFNULL((SELECT group_concat(IFNULL(G.LongName, ''), '、') FROM AAAABYC P LEFT JOIN AAAAAFT G ON G.SelfID = P.WareID "
                 "WHERE P.BillID = B.BillID AND IFNULL(P.OldAbolish, 'F') <> 'T'), '') AS ProcessParts, "
                 "IFNULL(M.LongName, '') AS ClientName, IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
                 "substr(IFNULL(CAR.SaleDate, ''), 1, 10) AS SaleDate")
                 .arg(reAllPayers("Repair"), QStringLiteral("(%1 + %2)").arg(reAllPayers("Part"), reAllPayers("Material"))),
             kReCompleted, w, "Y.CheckOverDate");
}

// The cars of the vehicle list: neither classes, nor deleted, nor its root.
const char* const kReCars = "IFNULL(CAR.deleted, 0) = 0 AND IFNULL(CAR.NodeSum, 0) = 0 AND IFNULL(CAR.SelfID, '') <> '00000'";

// (10138) the cars of the vehicle list per car type by the market code in their type's code or
// name (KW, KA, KC, KY; a KW car of the Guangzhou maker counts apart from the imported ones).
void gbCarTypeStat(Call& c)
{
    repairstat::beginRepairStat(c, 3, "SrvGBCarTypeStat", 933);
    const QString code = QStringLiteral("UPPER(IFNULL(CAR.CarTypeCode, '') || ' ' || IFNULL(CAR.CarTypeName, ''))");
    const QString local = QStringLiteral("(IFNULL(CAR.FactoryName, '') LIKE '%广州本田%' OR IFNULL(CAR.FactoryName, '') LIKE '%广本%')");
    const QString market =
        QStringLiteral("CASE WHEN %1 LIKE '%KW%' THEN CASE WHEN %2 THEN 'kw1' ELSE 'kw2' END WHEN %1 LIKE '%KA%' THEN 'ka' "
                       "WHEN %1 LIKE '%KC%' THEN 'kc' WHEN %1 LIKE '%KY%' THEN 'ky' ELSE 'Others' END")
            .arg(code, local);
    QStringList counts;
    for (const char* m : {"kw1", "kw2", "ka", "kc", "ky", "Others"})
        counts << QStringLiteral("SUM(Market = '%1') AS %1").arg(QLatin1String(m));
    repairstat::prepareRepairStat(c,
                                  QStringLiteral("SELECT CarTypeName, ") + counts.join(QStringLiteral(", ")) +
                                      QStringLiteral(", COUNT(*) AS Total FROM (SELECT IFNULL(CAR.CarTypeName, '') AS CarTypeName, ") +
                                      market + QStringLiteral(" AS Market FROM AAAABZI CAR WHERE ") + QLatin1String(kReCars) +
                                      QStringLiteral(") GROUP BY CarTypeName ORDER BY CarTypeName"),
                                  {});
}

// (10139) this month's figures of the cars received: those left from before the month, those that
// came, were delivered and are not yet delivered, the visits, and cars and visits by repair type
// (first maintenance, general repair, maintenance, other), one row.
void gbTotalStat(Call& c)
{
    repairstat::beginRepairStat(c, 3, "SrvGBTotalStat", 934);
    ReWhere w;
    w.company(c.text(1));
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    // The repair type's kind: 1 first maintenance, 3 maintenance, 2 general repair, 4 other.
    const QString kind = QStringLiteral("CASE WHEN Y.RepairType LIKE '%首保%' THEN 1 WHEN Y.RepairType LIKE '%保养%' THEN 3 "
                                        "WHEN Y.RepairType LIKE '%一般%' THEN 2 ELSE 4 END");
    const QString orders =
        QStringLiteral("SELECT CAST(Y.CarID AS INTEGER) AS CarID, substr(%1, 1, 7) AS InMonth, substr(IFNULL(Y.OutDate, ''), 1, 7) AS "
                       "OutMonth, %2 AS Delivered, %3 AS Kind FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE ")
            .arg(QLatin1String(kRepairInDay), QLatin1String(kReReleased), kind) +
        QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kReArrived) + w.sql;
    const auto cars = [](const QString& cond) { return QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN CarID END)").arg(cond); };
    const auto visits = [](const QString& cond) { return QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(cond); };
    const QString now = QStringLiteral("InMonth = ?1");
    QStringList cols{
        cars(QStringLiteral("InMonth < ?1 AND (Delivered = 0 OR OutMonth >= ?1)")) + QStringLiteral(" AS FMoNotDealCar"),
        cars(now) + QStringLiteral(" AS CMoInFactoryCar"),
        cars(QStringLiteral("Delivered = 1 AND OutMonth = ?1")) + QStringLiteral(" AS CMoDealCar"),
        cars(now + QStringLiteral(" AND Delivered = 0")) + QStringLiteral(" AS CMoNotDealCar"),
        visits(now) + QStringLiteral(" AS CMoInFactoryCount"),
    };
    const char* const kinds[][2] = {{"First", "1"}, {"Generic", "2"}, {"Life", "3"}, {"Else", "4"}};
    for (const auto& k : kinds) {
        const QString cond = now + QStringLiteral(" AND Kind = ") + QLatin1String(k[1]);
        cols << cars(cond) + QStringLiteral(" AS CMo%1Car").arg(QLatin1String(k[0]))
             << visits(cond) + QStringLiteral(" AS CMo%1Count").arg(QLatin1String(k[0]));
    }
    QVariantList binds{month};
    binds += w.binds;
    repairstat::prepareRepairStat(c, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + orders +
                                         QLatin1Char(')'),
                                  binds);
}

// The order columns of the maker's daily reports.
QString reDailyColumns()
{
    return QStringLiteral(
               "B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(CAR.LongName, '') AS LicensePlate, "
               "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.FactoryName, '') AS FactoryName, "
               "IFNULL(CAR.CarClassName, '') AS CarClassName, IFNULL(Y.RepairType, '') AS RepairType, IFNULL(M.LongName, '') AS ClientName, "
               "IFNULL(Y.RepairStep, '') AS RepairStep, %1 AS InDate, IFNULL(Y.PlanOverDate, '') AS PlanOverDate, "
               "IFNULL(Y.OutDate, '') AS OutDate, IFNULL(B.SumTo, 0) AS SumTo")
        .arg(QLatin1String(kRepairInDay));
}

// A daily report's day: the one asked, today when none is.
QString reDay(const QString& asked)
{
    const QString d = ReWhere::normalDate(asked);
    return d.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : d;
}

// (10140) day: the cars delivered on that day.
void gbDeliveredReport(Call& c)
{
    repairstat::beginRepairStat(c, 4, "SrvGBDeliveredReport", 935);
    ReWhere w;
    w.company(c.text(1));
    const QString day = reDay(c.text(2));
    w.range("Y.OutDate", day, day);
    reOrders(c, reDailyColumns(), kReReleased, w, "Y.OutDate");
}

// (10141) day: the cars received on that day.
void gbArrivedReport(Call& c)
{
    repairstat::beginRepairStat(c, 4, "SrvGBArrivedReport", 936);
    ReWhere w;
    w.company(c.text(1));
    const QString day = reDay(c.text(2));
    w.range(kRepairInDay, day, day);
    reOrders(c, reDailyColumns(), kReArrived, w, "InDate");
}

// (10142) the cars in the workshop, not yet delivered.
void gbNotDeliveredReport(Call& c)
{
    repairstat::beginRepairStat(c, 3, "SrvGBNotDeliveredReport", 937);
    ReWhere w;
    w.company(c.text(1));
    reOrders(c, reDailyColumns(), kReInWorkshop, w, "InDate");
}

// The ids of the account classes whose code or name is `text` and whose code begins with a payer
// letter, as an SQL list; empty when there is none.
QString reCiwClasses(sqlite3* h, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    store::Stmt q(h, QStringLiteral("SELECT IndexID FROM AAAABXD WHERE (IFNULL(CodeName, '') = ?1 OR IFNULL(LongName, '') = ?1) "
                                    "AND UPPER(SUBSTR(IFNULL(AccountCode, ''), 1, 1)) IN ('C', 'I', 'W', 'P')"));
    q.bindAll({t});
    QStringList ids;
    while (q.step())
        ids << QString::number(q.integer(0));
    if (!q.error().isEmpty())
        throw MethodError(q.error().toStdString());
    return ids.join(QLatin1Char(','));
}

// A line table's sums per order of the orders O: for each (name, expression) the class's sum
// c<name> and every class's a<name>, and whether the order has a line of the class. An order's id
// is positive: saying so lets the repair-item lines be read from the workshop index alone.
QString reLineSums(const char* table, const QString& classes, std::initializer_list<std::pair<const char*, const char*>> sums)
{
    const QString inClass = QStringLiteral("L.AccountTypeID IN (%1)").arg(classes);
    QStringList cols{QStringLiteral("L.BillID AS BillID"), QStringLiteral("MAX(%1) AS Has").arg(inClass)};
    for (const auto& [name, expr] : sums)
        cols << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS c%3").arg(inClass, QLatin1String(expr), QLatin1String(name))
             << QStringLiteral("SUM(%1) AS a%2").arg(QLatin1String(expr), QLatin1String(name));
    return QStringLiteral("SELECT %1 FROM %2 L WHERE L.BillID IN (SELECT BillID FROM O) AND L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T' "
                          "GROUP BY L.BillID")
        .arg(cols.join(QStringLiteral(", ")), QLatin1String(table));
}

// (10144) settlement dates, account class (code or name): the settled orders with lines of the
// class, each with the class's hours, parts and additional items and its profit, then the class's
// totals and those of every class over the period's orders. -9001 when the class has no payer
// code. Costs and profits go out only to an operator who may see them (right 529).
void statCiw(Call& c)
{
    repairstat::beginRepairStat(c, 6, "SrvStatCIW", 939);
    sqlite3* h = md::requireDb(c).handle();
    const QString classes = reCiwClasses(h, c.text(4));
    if (classes.isEmpty()) {
        repairstat::refuseRepairStat(c, kReNoCiwClass);
        return;
    }
    ReWhere w;
    w.company(c.text(1));
    w.range("Y.CheckOutDate", c.text(2), c.text(3));
    const bool costs = md::holdsRight(c, 529, 1);
    const auto cost = [costs](const QString& e) { return costs ? e : QStringLiteral("NULL"); };
    // Per order and for the class (c) and every class (a): hours, work hours, item, part and
    // additional amounts and the costs.
    const QString sql =
        QStringLiteral("WITH O AS (SELECT B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(CAR.LongName, '') AS LongName, "
                       "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(Y.CheckOutDate, '') AS CheckOutDate FROM AAAAABG B "
                       "JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) WHERE ") +
        QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kReSettled) + w.sql + QStringLiteral("), IL AS (") +
        reLineSums("AAAABXQ", classes,
                   {{"Job", "IFNULL(L.Quantity, 0)"}, {"Work", "IFNULL(L.UseQuantity, 0)"}, {"Item", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}}) +
        QStringLiteral("), PL AS (") +
        reLineSums("AAAABYC", classes, {{"Sale", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}, {"Cost", "IFNULL(L.CostSumTo, 0)"}}) +
        QStringLiteral("), XL AS (") +
        reLineSums("AAAABYG", classes, {{"Sale", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}, {"Cost", "IFNULL(L.CostSumTo, 0)"}}) +
        QStringLiteral(
            "), R AS (SELECT O.*, IFNULL(IL.Has, 0) + IFNULL(PL.Has, 0) + IFNULL(XL.Has, 0) AS Has, "
            "IFNULL(IL.cJob, 0) AS JobTime, IFNULL(IL.cWork, 0) AS WorkerTime, IFNULL(PL.cSale, 0) AS PartAmount, "
            "IFNULL(PL.cCost, 0) AS PartCost, IFNULL(XL.cSale, 0) AS Plus, IFNULL(XL.cCost, 0) AS PlusCost, "
            "IFNULL(IL.cItem, 0) + IFNULL(PL.cSale, 0) - IFNULL(PL.cCost, 0) + IFNULL(XL.cSale, 0) - IFNULL(XL.cCost, 0) AS SumProfit, "
            "IFNULL(IL.aJob, 0) AS aJob, IFNULL(IL.aWork, 0) AS aWork, IFNULL(PL.aSale, 0) AS aPart, IFNULL(PL.aCost, 0) AS aPartCost, "
            "IFNULL(XL.aSale, 0) AS aPlus, IFNULL(XL.aCost, 0) AS aPlusCost, "
            "IFNULL(IL.aItem, 0) + IFNULL(PL.aSale, 0) - IFNULL(PL.aCost, 0) + IFNULL(XL.aSale, 0) - IFNULL(XL.aCost, 0) AS aProfit "
            "FROM O LEFT JOIN IL ON IL.BillID = O.BillID LEFT JOIN PL ON PL.BillID = O.BillID LEFT JOIN XL ON XL.BillID = O.BillID), "
            "S AS (SELECT R.*, SUM(JobTime) OVER () AS TJob, SUM(WorkerTime) OVER () AS TWork, SUM(PartAmount) OVER () AS TPart, "
            "SUM(PartCost) OVER () AS TPartCost, SUM(Plus) OVER () AS TPlus, SUM(PlusCost) OVER () AS TPlusCost, "
            "SUM(SumProfit) OVER () AS TProfit, SUM(aJob) OVER () AS AJob, SUM(aWork) OVER () AS AWork, SUM(aPart) OVER () AS APart, "
            "SUM(aPartCost) OVER () AS APartCost, SUM(aPlus) OVER () AS APlus, SUM(aPlusCost) OVER () AS APlusCost, "
            "SUM(aProfit) OVER () AS AProfit FROM R) "
            "SELECT Number, LongName, VINNumber, CheckOutDate, JobTime, WorkerTime, ROUND(PartAmount, 2) AS PartAmount, "
            "%1 AS PartCost, ROUND(Plus, 2) AS Plus, %2 AS PlusCost, %3 AS SumProfit, TJob AS TotalJobTime, TWork AS TotalWorkerTime, "
            "ROUND(TPart, 2) AS TotalPartAmount, %4 AS TotalPartCost, ROUND(TPlus, 2) AS TotalPlus, %5 AS TotalPlusCost, "
            "%6 AS TotalSumProfit, AJob AS AllTotalJobTime, AWork AS AllTotalWorkerTime, ROUND(APart, 2) AS AllTotalPartAmount, "
            "%7 AS AllTotalPartCost, ROUND(APlus, 2) AS AllTotalPlus, %8 AS AllTotalPlusCost, %9 AS AllTotalSumProfit "
            "FROM S WHERE Has > 0 ORDER BY CheckOutDate, BillID")
            .arg(cost(QStringLiteral("ROUND(PartCost, 2)")), cost(QStringLiteral("ROUND(PlusCost, 2)")),
                 cost(QStringLiteral("ROUND(SumProfit, 2)")), cost(QStringLiteral("ROUND(TPartCost, 2)")),
                 cost(QStringLiteral("ROUND(TPlusCost, 2)")), cost(QStringLiteral("ROUND(TProfit, 2)")),
                 cost(QStringLiteral("ROUND(APartCost, 2)")), cost(QStringLiteral("ROUND(APlusCost, 2)")),
                 cost(QStringLiteral("ROUND(AProfit, 2)")));
    repairstat::prepareRepairStat(c, sql, w.binds);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10135, QStringLiteral("SrvExpenseAccountStat"), Access::Operator, Tx::None, expenseAccountStat});
    r.add({10136, QStringLiteral("SrvMaintainReceivableList"), Access::Operator, Tx::None, maintainReceivableList});
    r.add({10137, QStringLiteral("SrvMaintainStat"), Access::Operator, Tx::None, maintainStat});
    r.add({10138, QStringLiteral("SrvGBCarTypeStat"), Access::Operator, Tx::None, gbCarTypeStat});
    r.add({10139, QStringLiteral("SrvGBTotalStat"), Access::Operator, Tx::None, gbTotalStat});
    r.add({10140, QStringLiteral("SrvGBDeliveredReport"), Access::Operator, Tx::None, gbDeliveredReport});
    r.add({10141, QStringLiteral("SrvGBArrivedReport"), Access::Operator, Tx::None, gbArrivedReport});
    r.add({10142, QStringLiteral("SrvGBNotDeliveredReport"), Access::Operator, Tx::None, gbNotDeliveredReport});
    r.add({10144, QStringLiteral("SrvStatCIW"), Access::Operator, Tx::None, statCiw});
}

} // namespace repairexpense

void registerRepairExpenseMethods() { repairexpense::registerMethods(); }

} // namespace server
