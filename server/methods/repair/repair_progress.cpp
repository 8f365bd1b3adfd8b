// The workshop's progress lists and the follow-up of its customers: completed cars, items and
// cars not yet settled (10121-10123), the maintenance reminders and those not yet carried out
// (10124, 10125), cars and items in repair (10126, 10127), the settled orders' additional items
// and the settled orders not yet cashed (10128, 10129), the visits per car (10131), the weekly
// turnover per car type (10132), the cars whose insurance falls due (10133), the due reminders
// (10162), the lost-client analysis (10163) and the orders by return-visit status (10190). Every
// result goes out on QueryProvider. Conditions are bound values; an empty text or a zero id
// leaves its condition out, and dates compare by as many characters as the condition has.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"
#include "server/store/Db.h"

#include <QStringList>

namespace server {

namespace repairprogress {

const QString kRpProvider = QStringLiteral("QueryProvider");

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RpWhere = repairstat::RepairWhere;

// A value the method does not know (a mode, a kind, a negative day count).
constexpr qint64 kRpBadValue = -103;
// The return-visit list's answer when no order fits.
constexpr qint64 kRpNoOrder = -2;

void rpBegin(Call& c, int args, const char* method, int right)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, right, 1);
}

// Prepares the rows and answers 0: the lists succeed with no rows too.
void rpPrepare(Call& c, const store::Sql& sql)
{
    md::prepareRowsOrThrow(c, kRpProvider, md::requireDb(c).handle(), sql);
    c.setResult(0);
}

void rpRefuse(Call& c, qint64 code)
{
    c.clearPrepared(kRpProvider);
    c.setResult(code);
}

// ---- orders and their items

// The live orders with their car, owner and reception clerk.
#define RP_ORDER_JOINS                                                                                                   \
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "                                                           \
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID " \
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
const char* const kRpOrderFrom = RP_ORDER_JOINS "WHERE ";
// The same with each order's return visit V.
const char* const kRpVisitFrom = RP_ORDER_JOINS "LEFT JOIN AAAABXF V ON V.BillID = Y.IndexID WHERE ";
#undef RP_ORDER_JOINS

// What every order row of these lists shows.
QString rpOrderColumns()
{
    return QStringLiteral(
               "B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(CAR.LongName, '') AS LicensePlate, "
               "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
               "IFNULL(CAR.FactoryName, '') AS FactoryName, IFNULL(AD.LongName, '') AS AuditingMan, "
               "IFNULL(Y.ServiceType, '') AS ServiceType, IFNULL(Y.RepairType, '') AS RepairType, "
               "IFNULL(Y.RepairStep, '') AS RepairStep, %1 AS InDate, IFNULL(Y.PlanOverDate, '') AS PlanOverDate, "
               "IFNULL(Y.CheckOverDate, '') AS CheckOverDate, IFNULL(Y.CheckOutDate, '') AS CheckOutDate, "
               "IFNULL(M.LongName, '') AS ClientName, IFNULL(NULLIF(CAR.LinkMan, ''), IFNULL(M.Linkman, '')) AS Linkman, "
               "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
               "IFNULL(NULLIF(Y.OwnNumber, ''), IFNULL(CAR.OwnNumber, '')) AS OwnNumber")
        .arg(QLatin1String(kRepairInDay));
}

// Orders at the steps `steps` (an SQL condition on Y.BillStep) under the conditions in `w`.
void rpOrderList(Call& c, const char* steps, const RpWhere& w, const QString& extraColumns = QString())
{
    rpPrepare(c,
              QStringLiteral("SELECT ") + rpOrderColumns() + extraColumns + QLatin1String(kRpOrderFrom) + QLatin1String(kRepairLive) +
                  QStringLiteral(" AND ") + QLatin1String(steps) + w.sql + QStringLiteral(" ORDER BY %1, B.BillID").arg(QLatin1String(kRepairInDay)));
}

// The same for a method of `args` values that may ask for the first rows alone (see
// repairstat::prepareRepairList), `w` holding conditions on the order and its header alone: the
// first rows' orders are chosen and the whole list counted from those two (see
// repairstat::ordersByHeader), and only the chosen ones are read with their car and people.
void rpPartedOrderList(Call& c, int args, const char* steps, const RpWhere& w)
{
    const QString order = QStringLiteral(" ORDER BY %1, B.BillID").arg(QLatin1String(kRepairInDay));
    store::Sql orders(QStringLiteral(" AND ") + QLatin1String(steps), QVariantList{});
    orders += w.sql;
    repairstat::prepareRepairList(
        c, args,
        [&](qint64 firstRows) {
            if (firstRows == 0)
                return QStringLiteral("SELECT ") + rpOrderColumns() + QLatin1String(kRpOrderFrom) + QLatin1String(kRepairLive) +
                       QStringLiteral(" AND ") + QLatin1String(steps) + w.sql + order;
            store::Sql sql = QStringLiteral("WITH K AS MATERIALIZED (SELECT B.BillID AS BillID") + repairstat::ordersByHeader(orders);
            sql += store::Sql(order + QStringLiteral(" LIMIT ?) SELECT "), firstRows);
            sql += rpOrderColumns() + QLatin1String(repairstat::kFirstOrdersFrom) + order;
            return sql;
        },
        QStringLiteral("SELECT COUNT(*)") + repairstat::ordersByHeader(orders));
}

// The steps: 1 and 2 in the workshop, 3 completed, 5 settled, 7 cashed, 9 released.
const char* const kRpInRepair = "IFNULL(Y.BillStep, 0) BETWEEN 1 AND 2";
const char* const kRpCompleted = "IFNULL(Y.BillStep, 0) >= 3 AND IFNULL(Y.CheckOverDate, '') <> ''";
const char* const kRpNotSettled = "IFNULL(Y.BillStep, 0) BETWEEN 3 AND 4";
const char* const kRpNotCashed = "IFNULL(Y.BillStep, 0) BETWEEN 5 AND 6";
const char* const kRpSettled = "IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> ''";
// An item added while the car was in the workshop; the flag is kept as the grid's check text.
const char* const kRpAddedItem = "UPPER(IFNULL(L.AddWork, '')) IN ('1', 'T', 'Y', '是')";

// (10121) in-dates, completion dates, [first rows, var whole list's rows]: the completed orders.
// First rows above 0 prepare those alone and answer the whole list's count.
void checkOverCarList(Call& c)
{
    rpBegin(c, 7, "SrvCheckOverCarList", 916);
    RpWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    w.range("Y.CheckOverDate", c.text(4), c.text(5));
    rpPartedOrderList(c, 7, kRpCompleted, w);
}

// (10122) in-dates: the completed orders not yet settled.
void checkOverNotSettledList(Call& c)
{
    rpBegin(c, 5, "SrvCheckOverNotSettledList", 917);
    RpWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    rpOrderList(c, kRpNotSettled, w);
}

// The repair-item lines of the live orders with the item, the account class and their order's
// number, car and people; the step and the planned end are the line's own. Field names are read
// without regard to case, so Linkman serves as LinkMan too. The orders are read once in their
// order, with their car and people, and each order's lines after it from the lines' bill index:
// the joins are sought once per order and only the orders are sorted. For the first rows alone
// their orders are chosen from the orders and their car (see repairstat::firstOrdersWithLines),
// where every order was read with its names and sorted before the first row. `orders` holds the
// conditions on the order and its car, `lines` those on the line.
void rpItemList(Call& c, int args, const char* steps, const RpWhere& orders, const RpWhere& lines)
{
    const QString columns =
        QStringLiteral("SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, "
                  "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.VINNumber, '') AS VINNumber, "
                  "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(CAR.FactoryName, '') AS FactoryName, "
                  "IFNULL(AD.LongName, '') AS AuditingMan, %1 AS InDate, "
                  "IFNULL(NULLIF(CAR.LinkMan, ''), IFNULL(M.Linkman, '')) AS Linkman, "
                  "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
                  "IFNULL(NULLIF(Y.OwnNumber, ''), IFNULL(CAR.OwnNumber, '')) AS OwnNumber, IFNULL(Y.PlanOverDate, '') AS OrderPlanOverDate")
                  .arg(QLatin1String(kRepairInDay));
    const QString order = QStringLiteral(" ORDER BY %1, B.BillID").arg(QLatin1String(kRepairInDay));
    store::Sql atSteps(QStringLiteral(" AND ") + QLatin1String(steps), QVariantList{});
    atSteps += orders.sql;
    // An order's id is positive: saying so lets the lines be read from the workshop index, which
    // holds only such lines.
    store::Sql liveLines(QStringLiteral("L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T'"), QVariantList{});
    liveLines += lines.sql;
    const qint64 firstRows = c.count() >= args + 2 ? c.integer(args - 1) : 0;
    const store::Sql heads = firstRows > 0 ? repairstat::firstOrdersWithLines(atSteps, liveLines, order, firstRows) + columns +
                                                 QLatin1String(repairstat::kFirstOrdersFrom) + order
                                           : columns + QLatin1String(kRpOrderFrom) + QLatin1String(kRepairLive) + atSteps + order;
    store::NestedQuery q;
    q.heads = heads.text();
    q.headBinds = heads.values();
    // ?1 the order, ?2 its planned end.
    const store::Sql lineSql = QStringLiteral(
                  "SELECT L.RepairID AS ItemCode, L.RepairName AS ItemName, L.RepairName AS RepairName, "
                  "L.AccountTypeID AS AccountCode, L.AccountTypeID AS CWICodeName, L.Quantity AS Quantity, "
                  "L.Price AS Price, L.Discount AS Discount, L.SumTo AS SumTo, L.UseQuantity AS UseQuantity, L.RepairStep AS RepairStep, "
                  "L.TroubleReason AS Trouble, L.GroupAName AS GroupName, L.Work1ANAME AS WorkMan1, L.WorkTypeName AS WorkTypeName, "
                  "L.StartDate AS StartDate, COALESCE(NULLIF(L.PlanOverDate, ''), ?2) AS PlanOverDate, L.OverDate AS OverDate, "
                  "CASE WHEN %1 THEN 1 ELSE 0 END AS AddWork, L.Work2ANAME AS WorkMan2, L.Work3ANAME AS WorkMan3, L.Work4ANAME AS WorkMan4 "
                  "FROM AAAABXQ L WHERE L.BillID = ?1 AND ")
                  .arg(QString::fromUtf8(kRpAddedItem)) +
              liveLines + QStringLiteral(" ORDER BY L.BillDetailID");
    q.lines = lineSql.text();
    q.lineBinds = lineSql.values();
    // The line's own columns are read as they are, a null written as its IFNULL gives it.
    q.lineNullAs = {0, 'e', 'e', 0, 0, '0', '0', '0', '0', '0', 'e', 'e', 'e', 'e', 'e', 'e', 0, 'e', 0, 'e', 'e', 'e'};
    q.linesFromHead = {1, 12};
    // Past the first rows the items are counted in one statement, not order by order.
    const store::Sql count = repairstat::linesOfOrders(atSteps, liveLines);
    q.count = count.text();
    q.countBinds = count.values();
    // The item's code and the account class's by the line's ids.
    sqlite3* h = md::requireDb(c).handle();
    const auto classes = store::catalogueNames(h, "AAAABXD", "IndexID", "CodeName");
    q.lineNames = {{0, store::catalogueNames(h, "AAAACAI", "IndexID", "CodeName")}, {3, classes}, {4, classes}};
    for (int i = 0; i < 12; ++i)
        q.layout.push_back(i);
    for (int i = 0; i < 22; ++i)
        q.layout.push_back(-1 - i);
    md::prepareNestedPartedOrThrow(c, kRpProvider, h, std::move(q), args);
    c.setResult(0);
}

// (10123) number, VIN, car, maker, work type, account class, group, main repairman, two unused
// texts: the items of the completed orders. A caller may ask for the first rows alone (see
// md::prepareNestedPartedOrThrow).
void checkOverItemList(Call& c)
{
    rpBegin(c, 13, "SrvCheckOverItemList", 918);
    RpWhere orders, lines;
    orders.company(c.text(1));
    orders.like("B.Number", c.text(2));
    orders.like("CAR.VINNumber", c.text(3));
    orders.id("Y.CarID", c.integer(4));
    orders.text("CAR.FactoryName", c.text(5));
    lines.text("L.WorkTypeName", c.text(6));
    lines.id("L.AccountTypeID", c.integer(7));
    lines.text("L.GroupAName", c.text(8));
    lines.text("L.Work1AID", c.text(9));
    rpItemList(c, 13, kRpCompleted, orders, lines);
}

// (10126) in-dates, clerk, number, car, VIN, owner, car type, repair type, maker, own number,
// service type: the orders in the workshop.
void repairingCarList(Call& c)
{
    rpBegin(c, 15, "SrvRepairingCarList", 921);
    RpWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    w.text("B.PersonID", c.text(4));
    w.like("B.Number", c.text(5));
    w.id("Y.CarID", c.integer(6));
    w.like("CAR.VINNumber", c.text(7));
    w.text("CAR.ClientID", c.text(8));
    w.text("CAR.CarTypeName", c.text(9));
    w.text("Y.RepairType", c.text(10));
    w.text("CAR.FactoryName", c.text(11));
    w.like("IFNULL(NULLIF(Y.OwnNumber, ''), CAR.OwnNumber)", c.text(12));
    w.text("Y.ServiceType", c.text(13));
    rpOrderList(c, kRpInRepair, w);
}

// (10127) group, work type, item step, two unused texts, in-dates, main repairman, number, own
// number, car, added items only (1): the items of the orders in the workshop; the first rows alone
// as 10123 gives them.
void repairingItemList(Call& c)
{
    rpBegin(c, 15, "SrvRepairingItemList", 922);
    RpWhere orders, lines;
    orders.company(c.text(1));
    lines.text("L.GroupAName", c.text(2));
    lines.text("L.WorkTypeName", c.text(3));
    lines.text("L.RepairStep", c.text(4));
    orders.range(kRepairInDay, c.text(7), c.text(8));
    lines.text("L.Work1AID", c.text(9));
    orders.like("B.Number", c.text(10));
    orders.like("IFNULL(NULLIF(Y.OwnNumber, ''), CAR.OwnNumber)", c.text(11));
    orders.id("Y.CarID", c.integer(12));
    if (c.integer(13) == 1)
        lines.add(QString::fromUtf8(kRpAddedItem));
    rpItemList(c, 15, kRpInRepair, orders, lines);
}

// (10128) item code, item class code, in-dates, settlement dates, item: the additional items of
// the settled orders. Costs go out only to an operator who may see them (right 529).
void checkOutPlusItemList(Call& c)
{
    rpBegin(c, 10, "SrvCheckOutPlusItemList", 923);
    RpWhere w;
    w.company(c.text(1));
    w.like("X.CodeName", c.text(2));
    w.like("COALESCE(NULLIF(L.PlusCode, ''), X.PlusCode)", c.text(3));
    w.range(kRepairInDay, c.text(4), c.text(5));
    w.range("Y.CheckOutDate", c.text(6), c.text(7));
    w.id("L.PlusID", c.integer(8));
    const bool costs = md::holdsRight(c, 529, 1);
    rpPrepare(c,
              QStringLiteral(
                  "SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(X.CodeName, '') AS ItemCode, "
                  "IFNULL(X.LongName, '') AS ItemName, COALESCE(NULLIF(L.PlusCode, ''), IFNULL(X.PlusCode, '')) AS PlusCode, "
                  "IFNULL(AC.CodeName, '') AS AccountCode, IFNULL(L.Quantity, 0) AS Quantity, %2 AS CostPrice, %3 AS CostSumTo, "
                  "IFNULL(L.Discount, 0) AS Discount, IFNULL(L.DiscountPrice, 0) AS DiscountPrice, "
                  "IFNULL(L.DiscountSumTo, 0) AS DiscountSumTo, IFNULL(L.GroupName, '') AS GroupName, IFNULL(U.LongName, '') AS BringMan, "
                  "%1 AS InDate, IFNULL(Y.CheckOutDate, '') AS CheckOutDate, IFNULL(X.WareType, '') AS WareType, "
                  "IFNULL(NULLIF(Y.OwnNumber, ''), IFNULL(CAR.OwnNumber, '')) AS OwnNumber "
                  "FROM AAAABYG L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                  "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAACAE X ON X.IndexID = L.PlusID "
                  "LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID LEFT JOIN AAAAADG U ON U.SelfID = L.UserID "
                  "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND ")
                      .arg(QLatin1String(kRepairInDay), costs ? QStringLiteral("IFNULL(L.CostPrice, 0)") : QStringLiteral("NULL"),
                           costs ? QStringLiteral("IFNULL(L.CostSumTo, 0)") : QStringLiteral("NULL")) +
                  QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kRpSettled) + w.sql +
                  QStringLiteral(" ORDER BY Y.CheckOutDate, B.BillID, L.BillDetailID"));
}

// The four payers' charges of one kind added up.
QString rpAllPayers(const char* kind)
{
    QStringList parts;
    for (const char* p : {"C", "I", "W", "P"})
        parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(p), QLatin1String(kind));
    return QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// (10129) settlement dates, in-dates: the settled orders not yet cashed, with their charges over
// every payer.
void checkOutNotCashedList(Call& c)
{
    rpBegin(c, 7, "SrvCheckOutNotCashedList", 924);
    RpWhere w;
    w.company(c.text(1));
    w.range("Y.CheckOutDate", c.text(2), c.text(3));
    w.range(kRepairInDay, c.text(4), c.text(5));
    QStringList sums;
    for (const char* k : {"Material", "Entrust", "OutBuy", "Part", "Repair", "Other"})
        sums << rpAllPayers(k) + QStringLiteral(" AS %1SumTo").arg(QLatin1String(k));
    sums << rpAllPayers("") + QStringLiteral(" AS SumTo");
    rpOrderList(c, kRpNotCashed, w, QStringLiteral(", ") + sums.join(QStringLiteral(", ")));
}

// ---- cars and their visits

// The cars of the vehicle list: neither classes, nor deleted, nor its root.
const char* const kRpCars = "IFNULL(CAR.deleted, 0) = 0 AND IFNULL(CAR.NodeSum, 0) = 0 AND IFNULL(CAR.SelfID, '') <> '00000'";

// (10131) from, to: the visits of each car with its owner in the period, the most frequent first.
void inFactoryCountList(Call& c)
{
    rpBegin(c, 5, "SrvInFactoryCountList", 926);
    RpWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(2), c.text(3));
    rpPrepare(c,
              store::Sql(QStringLiteral("SELECT ? AS BeginDate, ? AS EndDate, IFNULL(MAX(M.LongName), '') AS ClientName, "
                                        "IFNULL(MAX(CAR.VINNumber), '') AS VINNumber, IFNULL(MAX(CAR.LongName), '') AS LicensePlate, "
                                        "IFNULL(MAX(CAR.CarTypeName), '') AS CarTypeName, COUNT(*) AS InCount"),
                         c.text(2), c.text(3)) +
                  QLatin1String(kRpOrderFrom) + QLatin1String(kRepairLive) + QStringLiteral(" AND CAST(Y.CarID AS INTEGER) > 0") + w.sql +
                  QStringLiteral(" GROUP BY CAST(Y.CarID AS INTEGER) ORDER BY InCount DESC, LicensePlate"));
}

// (10132) from, to: per car type the orders taken in, the orders cashed and the customer's
// charges of those cashed in the period; the total is what the customer owes for them.
void weekTakingStat(Call& c)
{
    rpBegin(c, 5, "SrvWeekTakingStat", 927);
    RpWhere in, cashed, company;
    in.range(kRepairInDay, c.text(2), c.text(3));
    cashed.range("Y.AccountDate", c.text(2), c.text(3));
    company.company(c.text(1));
    // Each order once with whether it came in and whether it was cashed in the period.
    const store::Sql orders =
        QStringLiteral("SELECT IFNULL(CAR.CarTypeName, '') AS LongName, CASE WHEN 1 = 1") + in.sql +
        QStringLiteral(" THEN 1 ELSE 0 END AS IsIn, CASE WHEN IFNULL(Y.BillStep, 0) >= 7 AND IFNULL(Y.AccountDate, '') <> ''") +
        cashed.sql +
        QStringLiteral(" THEN 1 ELSE 0 END AS IsCashed, "
                       "IFNULL(Y.CRepairSumTo, 0) AS CRepair, IFNULL(Y.CPartSumTo, 0) AS CPart, (IFNULL(Y.CMaterialSumTo, 0) + "
                       "IFNULL(Y.COutBuySumTo, 0) + IFNULL(Y.CEntrustSumTo, 0) + IFNULL(Y.COtherSumTo, 0)) AS CAdd, "
                       "IFNULL(Y.IncSumTo, 0) AS Inc, IFNULL(Y.CPayPSumTo, 0) AS CPayP, IFNULL(Y.ManageSumTo, 0) AS Manage, "
                       "IFNULL(Y.DeductionSumTo, 0) AS Deduction") +
        QLatin1String(kRpOrderFrom) + QLatin1String(kRepairLive) + company.sql;
    rpPrepare(c,
              QStringLiteral("SELECT LongName, SUM(IsIn) AS InCount, SUM(IsCashed) AS AccCount, "
                             "ROUND(SUM(IsCashed * CRepair), 2) AS CRepairSumTo, ROUND(SUM(IsCashed * CPart), 2) AS CPartSumTo, "
                             "ROUND(SUM(IsCashed * CAdd), 2) AS AddSumTo, ROUND(SUM(IsCashed * Inc), 2) AS IncSumTo, "
                             "ROUND(SUM(IsCashed * CPayP), 2) AS CPayPSumTo, ROUND(SUM(IsCashed * Deduction), 2) AS DeductionSumTo, "
                             "ROUND(SUM(IsCashed * (CRepair + CPart + CAdd + Inc + CPayP + Manage - Deduction)), 2) AS Total "
                             "FROM (") +
                  orders + QStringLiteral(") GROUP BY LongName HAVING SUM(IsIn) > 0 OR SUM(IsCashed) > 0 ORDER BY LongName"));
}

// (10133) VIN, owner, car, latest and earliest end of cover, start of cover from and to: the cars
// with an insurance cover by its end.
void addInsureCarList(Call& c)
{
    rpBegin(c, 10, "SrvAddInsureCarList", 928);
    RpWhere w;
    w.like("CAR.VINNumber", c.text(2));
    w.text("CAR.ClientID", c.text(3));
    w.id("CAR.IndexID", c.integer(4));
    w.range("CAR.InsureEDate", c.text(5), c.text(6));
    w.range("CAR.InsureBDate", c.text(7), c.text(8));
    rpPrepare(c,
              QStringLiteral(
                  "SELECT IFNULL(CAR.InsureNo, '') AS InsureNo, IFNULL(INS.CodeName, '') AS InsureCode, IFNULL(CAR.InsureType, '') AS InsureType, "
                  "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
                  "IFNULL(CAR.FactoryName, '') AS FactoryName, IFNULL(CAR.BrandName, '') AS BrandName, "
                  "IFNULL(CAR.CarClassName, '') AS CarClassName, IFNULL(CAR.EngineNo, '') AS EngineNo, "
                  "substr(IFNULL(CAR.HandDate, ''), 1, 10) AS HandDate, IFNULL(CAR.InsureBMileage, 0) AS InsureBMileage, "
                  "substr(IFNULL(CAR.InsureBDate, ''), 1, 10) AS InsureBDate, substr(CAR.InsureEDate, 1, 10) AS InsureEDate, "
                  "IFNULL(CAR.InsureEMileage, 0) AS InsureEMileage, IFNULL(M.LongName, '') AS ClientName, "
                  "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
                  "IFNULL(NULLIF(M.MovePhone, ''), IFNULL(CAR.Movephone, '')) AS MovePhone, IFNULL(CAR.WarrantyNo, '') AS WarrantyNo, "
                  "IFNULL(NULLIF(CAR.LinkMan, ''), IFNULL(M.Linkman, '')) AS Linkman, "
                  "IFNULL(NULLIF(M.Address, ''), IFNULL(CAR.Address, '')) AS Address "
                  "FROM AAAABZI CAR LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAAABY INS ON INS.SelfID = CAR.InsureID "
                  "WHERE ") +
                  QLatin1String(kRpCars) + QStringLiteral(" AND IFNULL(CAR.InsureEDate, '') <> ''") + w.sql +
                  QStringLiteral(" ORDER BY CAR.InsureEDate, CAR.LongName"));
}

// ---- maintenance plans

// The plans of the cars with their owner and item; P the plan. H: the cars' visits in the live
// orders of the login company.
// `joins` go beside the car history H.
QString rpPlanFrom(const QString& joins = QString())
{
    return QStringLiteral(" FROM AAAABZQ P JOIN AAAABZI CAR ON CAR.IndexID = CAST(P.CarID AS INTEGER) "
                          "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAACAI R ON R.IndexID = P.RepairID "
                          "LEFT JOIN H ON H.CarID = CAR.IndexID ") +
           joins + QStringLiteral("WHERE IFNULL(P.deleted, 0) = 0 AND ") + QLatin1String(kRpCars);
}

store::Sql rpPlanWith(const RpWhere& company)
{
    return QStringLiteral("WITH ") + repairstat::carHistoryCtes(company.sql) + QStringLiteral(" ");
}

// Not yet carried out: no order took the plan and no day is recorded.
const char* const kRpPlanOpen = "IFNULL(P.ApplyBillID, 0) = 0 AND IFNULL(P.ApplyDate, '') = ''";

// (10124, 10125) VIN, owner, car, item, plan dates, item code, [first rows, var whole list's
// rows]: the plans (10125: those not yet carried out), by their day. First rows above 0 prepare
// those alone and answer the whole list's count.
void maintainItemList(Call& c, bool openOnly)
{
    rpBegin(c, 10, openOnly ? "SrvMaintainItemNotDoneList" : "SrvMaintainItemList", openOnly ? 920 : 919);
    RpWhere company, w;
    company.company(c.text(1));
    w.like("CAR.VINNumber", c.text(2));
    w.text("CAR.ClientID", c.text(3));
    w.id("CAR.IndexID", c.integer(4));
    w.id("P.RepairID", c.integer(5));
    w.range("P.PlanDate", c.text(6), c.text(7));
    w.like("COALESCE(NULLIF(R.CodeName, ''), P.rCodeName)", c.text(8));
    if (openOnly)
        w.add(QLatin1String(kRpPlanOpen));
    const QString columns = QStringLiteral(
        "SELECT IFNULL((SELECT AB.Number FROM AAAAABG AB WHERE AB.BillID = P.ApplyBillID), '') AS Number, "
        "COALESCE(NULLIF(R.CodeName, ''), IFNULL(P.rCodeName, '')) AS RepairCode, IFNULL(CAR.LongName, '') AS LicensePlate, "
        "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
        "IFNULL(M.LongName, '') AS ClientName, IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
        "substr(IFNULL(H.LastIn, IFNULL(CAR.LastInDate, '')), 1, 10) AS LastInDate, "
        "IFNULL(H.LastMileage, IFNULL(CAR.LastInMileage, 0)) AS LastInMileage, "
        "COALESCE(NULLIF(R.LongName, ''), IFNULL(P.rLongName, '')) AS RepairName, substr(IFNULL(P.PlanDate, ''), 1, 10) AS PlanDate, "
        "IFNULL(P.StandMileage, 0) AS StandMileage, CASE WHEN IFNULL(P.IsAppoint, 0) <> 0 THEN '是' ELSE '否' END AS IsAppoint, "
        "IFNULL(P.PlanMileage, 0) AS PlanMileage, IFNULL(P.Quantity, 0) AS Quantity, IFNULL(P.SumTo, 0) AS SumTo, "
        "substr(IFNULL(P.ApplyDate, ''), 1, 10) AS ApplyDate, IFNULL(R.WorkTypeName, '') AS WorkTypeName, "
        "IFNULL(P.ApplyMileage, 0) AS ApplyMileage");
    const QString order = QStringLiteral(" ORDER BY P.PlanDate, CAR.LongName, P.IndexID");
    // The plans of the list with their car: what the first rows are chosen from and counted in.
    // The item only where its code is asked for: the open plans' index does not hold the item.
    const QString item = c.text(8).trimmed().isEmpty() ? QString() : QStringLiteral("LEFT JOIN AAAACAI R ON R.IndexID = P.RepairID ");
    const store::Sql plans = QStringLiteral(" FROM AAAABZQ P JOIN AAAABZI CAR ON CAR.IndexID = CAST(P.CarID AS INTEGER) ") + item +
                             QStringLiteral("WHERE IFNULL(P.deleted, 0) = 0 AND ") + QLatin1String(kRpCars) + w.sql;
    const store::Sql count = QStringLiteral("SELECT COUNT(*)") + plans;
    repairstat::prepareRepairList(
        c, 10,
        [&](qint64 firstRows) {
            if (firstRows == 0)
                return rpPlanWith(company) + columns + rpPlanFrom() + w.sql + order;
            // The first rows' plans chosen first (the open ones in order from the plan day's
            // index), and only their cars' orders read for the last visit.
            store::Sql sql = QStringLiteral("WITH K AS MATERIALIZED (SELECT P.IndexID AS PlanRow, CAR.IndexID AS CarRow") + plans;
            sql += store::Sql(order + QStringLiteral(" LIMIT ?), "), firstRows);
            store::Sql orders = company.sql;
            orders += QStringLiteral(" AND CAST(Y.CarID AS INTEGER) IN (SELECT CarRow FROM K)");
            sql += repairstat::carHistoryCtes(orders);
            sql += QStringLiteral(" ") + columns;
            sql += QStringLiteral(" FROM K CROSS JOIN AAAABZQ P ON P.IndexID = K.PlanRow CROSS JOIN AAAABZI CAR ON CAR.IndexID = K.CarRow "
                                  "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAACAI R ON R.IndexID = P.RepairID "
                                  "LEFT JOIN H ON H.CarID = CAR.IndexID") +
                   order;
            return sql;
        },
        count);
}

void maintainItems(Call& c) { maintainItemList(c, false); }
void maintainItemsNotDone(Call& c) { maintainItemList(c, true); }

// The due reminders' columns; `lastMileage` is the car's mileage at its last visit.
QString rpReminderColumns(const QString& lastMileage)
{
    return QStringLiteral(
               "SELECT IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS LicensePlate, "
               "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(M.LongName, '') AS ClientName, "
               "IFNULL(NULLIF(CAR.LinkMan, ''), IFNULL(M.Linkman, '')) AS Linkman, "
               "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, "
               "IFNULL(NULLIF(M.MovePhone, ''), IFNULL(CAR.Movephone, '')) AS MovePhone, "
               "IFNULL(NULLIF(M.Address, ''), IFNULL(CAR.Address, '')) AS Address, IFNULL(CAR.MileagePerMonth, 0) AS MileagePerMonth, "
               "COALESCE(NULLIF(R.CodeName, ''), IFNULL(P.rCodeName, '')) AS RepairCode, "
               "COALESCE(NULLIF(R.LongName, ''), IFNULL(P.rLongName, '')) AS RepairName, "
               "CASE IFNULL(P.PlanType, 0) WHEN 0 THEN '保养' WHEN 1 THEN '保修' WHEN 2 THEN '首保' WHEN 3 THEN '年审' "
               "ELSE '其它' END AS PlanTypeName, substr(IFNULL(P.PlanDate, ''), 1, 10) AS PlanDate, "
               "IFNULL(P.PlanMileage, 0) AS PlanMileage, substr(IFNULL(LD.LastDay, ''), 1, 10) AS LastDate, "
               "%1 AS LastMileage")
        .arg(lastMileage);
}

// The live orders (RO: bill, car, in-day, mileage, whether of the login company) of the cars
// `cars` admits, each car's last visit in the login company (H, with `history`) and the day each
// car last had each repair item in any order (LD).
store::Sql rpReminderOrders(const store::Sql& company, const QString& cars, bool history)
{
    return store::Sql::fill(
        QStringLiteral("RO AS MATERIALIZED (SELECT B.BillID, CAST(Y.CarID AS INTEGER) AS CarID, %1 AS InDay, "
                       "IFNULL(Y.InMileage, 0) AS InMileage, (1%3) AS InCompany FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                       "WHERE %2%4), %5"
                       "LD AS (SELECT RO.CarID, IL.RepairID, MAX(RO.InDay) AS LastDay FROM RO JOIN AAAABXQ IL ON IL.BillID = RO.BillID "
                       "WHERE IL.BillID > 0 AND IL.RepairID > 0 AND IFNULL(IL.OldAbolish, 'F') <> 'T' GROUP BY 1, 2) "),
        kRepairInDay, kRepairLive, company, cars,
        history ? QStringLiteral("H AS (SELECT CarID, InMileage AS LastMileage FROM (SELECT CarID, InMileage, ROW_NUMBER() OVER "
                                 "(PARTITION BY CarID ORDER BY InDay DESC, BillID DESC) AS Rn FROM RO WHERE InCompany) WHERE Rn = 1), ")
                : QString());
}

// (10162) within-days flag, days, car name, kind (5 maintenance, 3 annual inspection), [first
// rows, var whole list's rows]: the plans not yet carried out that fall due, overdue ones
// included; all of them on any day. First rows above 0 prepare those alone and answer the whole
// list's count.
void reminderCarList(Call& c)
{
    rpBegin(c, 7, "SrvReminderCarList", 958);
    const qint64 within = c.integer(2), days = c.integer(3), kind = c.integer(5);
    const bool parted = c.count() >= 9;
    const qint64 firstRows = parted ? c.integer(6) : 0;
    if (firstRows < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    if ((kind != 3 && kind != 5) || (within != 0 && within != 1) || days < 0 || days > 36600) {
        rpRefuse(c, kRpBadValue);
        return;
    }
    RpWhere company, w;
    company.company(c.text(1));
    w.add(QLatin1String(kRpPlanOpen));
    // The plan types: 0 maintenance, 1 warranty, 2 first maintenance, 3 annual inspection, 4 other.
    w.add(kind == 3 ? QStringLiteral("IFNULL(P.PlanType, 0) = 3") : QStringLiteral("IFNULL(P.PlanType, 0) <> 3"));
    if (within == 1)
        w.add(QStringLiteral("substr(IFNULL(P.PlanDate, ''), 1, 10) <= date('now', 'localtime', ?)"),
              {QStringLiteral("+%1 days").arg(days)});
    w.text("CAR.LongName", c.text(4));
    const QString order = QStringLiteral(" ORDER BY P.PlanDate, CAR.LongName, P.IndexID");
    // The plans of the list, with their cars: what the first rows are chosen from and counted in.
    const store::Sql plans = QStringLiteral(" FROM AAAABZQ P JOIN AAAABZI CAR ON CAR.IndexID = CAST(P.CarID AS INTEGER) "
                                            "WHERE IFNULL(P.deleted, 0) = 0 AND ") +
                             QLatin1String(kRpCars) + w.sql;
    if (parted) {
        const store::Sql count = QStringLiteral("SELECT COUNT(*)") + plans;
        c.set(7, md::value(md::requireDb(c), count.text(), count.values()).toLongLong());
    }
    if (firstRows == 0) {
        // The live orders read once for both: each car's last visit in the login company (its
        // mileage) and the day each car last had each repair item in any order. Looked up per plan,
        // every plan read all the lines of its item; walked twice, the orders' wide rows were read twice.
        rpPrepare(c, QStringLiteral("WITH ") + rpReminderOrders(company.sql, QString(), true) +
                         rpReminderColumns(QStringLiteral("IFNULL(H.LastMileage, 0)")) +
                         rpPlanFrom(QStringLiteral("LEFT JOIN LD ON LD.CarID = CAR.IndexID AND LD.RepairID = P.RepairID ")) + w.sql +
                         order);
        return;
    }
    // The first rows' plans chosen by the plan day's index, which holds the open plans in the
    // list's first order, and only their cars' orders read; a car's last visit looked up per row.
    store::Sql sql = QStringLiteral("WITH K AS MATERIALIZED (SELECT P.IndexID AS PlanRow, CAR.IndexID AS CarRow") + plans;
    sql += store::Sql(order + QStringLiteral(" LIMIT ?), "), firstRows);
    sql += rpReminderOrders(company.sql, QStringLiteral(" AND CAST(Y.CarID AS INTEGER) IN (SELECT CarRow FROM K)"), false);
    sql += rpReminderColumns(QStringLiteral("IFNULL((SELECT RO.InMileage FROM RO WHERE RO.CarID = CAR.IndexID AND RO.InCompany "
                                            "ORDER BY RO.InDay DESC, RO.BillID DESC LIMIT 1), 0)"));
    sql += QStringLiteral(" FROM K CROSS JOIN AAAABZQ P ON P.IndexID = K.PlanRow CROSS JOIN AAAABZI CAR ON CAR.IndexID = K.CarRow "
                          "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAACAI R ON R.IndexID = P.RepairID "
                          "LEFT JOIN LD ON LD.CarID = CAR.IndexID AND LD.RepairID = P.RepairID") +
           order;
    rpPrepare(c, sql);
}

// ---- lost clients

// (10163) analysis type (0 days away, 1 visits, 2 first visit, 3 end of warranty, 4 last
// mileage, 5 mobility level), address, integer from and to, date from and to, level text: the
// cars with their owner by how long they stayed away, the longest first. A zero bound is none.
void lostClientList(Call& c)
{
    rpBegin(c, 10, "SrvLostClientList", 959);
    const qint64 type = c.integer(2);
    if (type < 0 || type > 5) {
        rpRefuse(c, kRpBadValue);
        return;
    }
    RpWhere company, w;
    company.company(c.text(1));
    w.like("V.Address", c.text(3));
    const qint64 from = c.integer(4), to = c.integer(5);
    static const char* const numbers[] = {"V.NotInFactDays", "V.InFactCount", nullptr, nullptr, "V.LastInMileage"};
    if (type <= 4 && numbers[type]) {
        if (from > 0)
            w.add(QStringLiteral("%1 >= ?").arg(QLatin1String(numbers[type])), {from});
        if (to > 0)
            w.add(QStringLiteral("%1 <= ?").arg(QLatin1String(numbers[type])), {to});
    } else if (type == 2 || type == 3) {
        w.range(type == 2 ? "V.FirstInDate" : "V.RepairEndDay", c.text(6), c.text(7));
    } else if (type == 5) {
        w.like("V.frttype", c.text(8));
    }
    // The mobility level by the days away: within a quarter, half a year, a year, or longer.
    const store::Sql sql =
        QStringLiteral("WITH ") + repairstat::carHistoryCtes(company.sql) +
        QStringLiteral(
            ", V AS (SELECT IFNULL(M.LongName, '') AS ClientName, IFNULL(NULLIF(CAR.LinkMan, ''), IFNULL(M.Linkman, '')) AS Linkman, "
            "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, IFNULL(CAR.LongName, '') AS LicensePlate, "
            "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(NULLIF(M.Address, ''), IFNULL(CAR.Address, '')) AS Address, "
            "CAST(julianday(date('now', 'localtime')) - julianday(substr(COALESCE(H.LastIn, NULLIF(CAR.LastInDate, '')), 1, 10)) "
            "AS INTEGER) AS NotInFactDays, IFNULL(H.LastMileage, IFNULL(CAR.LastInMileage, 0)) AS LastInMileage, "
            "substr(IFNULL(H.LastIn, IFNULL(CAR.LastInDate, '')), 1, 10) AS LastInDate, "
            "substr(IFNULL(CAR.RepairEndDay, ''), 1, 10) AS RepairEndDay, IFNULL(H.Qty, 0) AS InFactCount, "
            "substr(IFNULL(H.FirstIn, IFNULL(CAR.FirstInDate, '')), 1, 10) AS FirstInDate "
            "FROM AAAABZI CAR LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN H ON H.CarID = CAR.IndexID WHERE ") +
        QLatin1String(kRpCars) +
        QStringLiteral(
            ") SELECT * FROM (SELECT V.*, CASE WHEN V.NotInFactDays IS NULL THEN '未来厂' WHEN V.NotInFactDays <= 90 THEN '活跃' "
            "WHEN V.NotInFactDays <= 180 THEN '一般' WHEN V.NotInFactDays <= 365 THEN '预警' ELSE '流失' END AS frttype FROM V) V "
            "WHERE 1 = 1") +
        w.sql + QStringLiteral(" ORDER BY V.NotInFactDays IS NULL, V.NotInFactDays DESC, V.ClientName, V.LicensePlate");
    rpPrepare(c, sql);
}

// ---- return visits

// (10190) order, visit status (0 awaiting, 1 visited, 2 all), owner, car, car type, maker, brand,
// car series, out-dates, visit dates, question text, answer text, visitor, planned visit dates:
// the released orders by their return visit. -2 when none fits. A visit is planned for the day
// the car left; the return-visit window (971) and the list of orders not visited (929) call it.
void backVisitList(Call& c)
{
    md::requireArgs(c, 20, "SrvBackVisitList");
    c.requireOwnUser(0);
    if (!md::holdsRight(c, 971, 1))
        md::requireClientRight(c, 929, 1);
    const qint64 status = c.integer(3);
    if (status < 0 || status > 2) {
        rpRefuse(c, kRpBadValue);
        return;
    }
    RpWhere w;
    w.company(c.text(1));
    w.id("B.BillID", c.integer(2));
    if (status != 2)
        w.add(status == 0 ? QStringLiteral("V.IndexID IS NULL") : QStringLiteral("V.IndexID IS NOT NULL"));
    w.text("CAR.ClientID", c.text(4));
    w.id("Y.CarID", c.integer(5));
    w.text("CAR.CarTypeName", c.text(6));
    w.text("CAR.FactoryName", c.text(7));
    w.text("CAR.BrandName", c.text(8));
    w.text("CAR.CarClassName", c.text(9));
    w.range("Y.OutDate", c.text(10), c.text(11));
    w.range("V.Date", c.text(12), c.text(13));
    QStringList questions, answers;
    for (int i = 1; i <= 15; ++i) {
        questions << QStringLiteral("IFNULL(V.VisitContent%1, '')").arg(i, 2, 10, QLatin1Char('0'));
        answers << QStringLiteral("IFNULL(V.VisitFeedBack%1, '')").arg(i, 2, 10, QLatin1Char('0'));
    }
    w.like(qPrintable(questions.join(QStringLiteral(" || '|' || "))), c.text(14));
    w.like(qPrintable(answers.join(QStringLiteral(" || '|' || "))), c.text(15));
    w.text("V.PersonID", c.text(16));
    w.range("Y.OutDate", c.text(17), c.text(18));
    store::Db& db = md::requireDb(c);
    const store::Sql sql =
        QStringLiteral("SELECT ") + rpOrderColumns() +
        QStringLiteral(", Y.IndexID AS IndexID, IFNULL(Y.OutDate, '') AS OutDate, substr(IFNULL(Y.OutDate, ''), 1, 10) AS "
                       "PlanBackVisitDate, IFNULL(Y.InMileage, 0) AS InMileage") +
        QLatin1String(kRpVisitFrom) + QLatin1String(kRepairLive) + QStringLiteral(" AND IFNULL(Y.BillStep, 0) = 9") + w.sql +
        QStringLiteral(" ORDER BY Y.OutDate, B.BillID");
    const int rows = md::prepareRowsOrThrow(c, kRpProvider, db.handle(), sql);
    c.setResult(rows > 0 ? 0 : kRpNoOrder);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10121, QStringLiteral("SrvCheckOverCarList"), Access::Operator, Tx::None, checkOverCarList});
    r.add({10122, QStringLiteral("SrvCheckOverNotSettledList"), Access::Operator, Tx::None, checkOverNotSettledList});
    r.add({10123, QStringLiteral("SrvCheckOverItemList"), Access::Operator, Tx::None, checkOverItemList});
    r.add({10124, QStringLiteral("SrvMaintainItemList"), Access::Operator, Tx::None, maintainItems});
    r.add({10125, QStringLiteral("SrvMaintainItemNotDoneList"), Access::Operator, Tx::None, maintainItemsNotDone});
    r.add({10126, QStringLiteral("SrvRepairingCarList"), Access::Operator, Tx::None, repairingCarList});
    r.add({10127, QStringLiteral("SrvRepairingItemList"), Access::Operator, Tx::None, repairingItemList});
    r.add({10128, QStringLiteral("SrvCheckOutPlusItemList"), Access::Operator, Tx::None, checkOutPlusItemList});
    r.add({10129, QStringLiteral("SrvCheckOutNotCashedList"), Access::Operator, Tx::None, checkOutNotCashedList});
    r.add({10131, QStringLiteral("SrvInFactoryCountList"), Access::Operator, Tx::None, inFactoryCountList});
    r.add({10132, QStringLiteral("SrvWeekTakingStat"), Access::Operator, Tx::None, weekTakingStat});
    r.add({10133, QStringLiteral("SrvAddInsureCarList"), Access::Operator, Tx::None, addInsureCarList});
    r.add({10162, QStringLiteral("SrvReminderCarList"), Access::Operator, Tx::None, reminderCarList});
    r.add({10163, QStringLiteral("SrvLostClientList"), Access::Operator, Tx::None, lostClientList});
    r.add({10190, QStringLiteral("SrvBackVisitList"), Access::Operator, Tx::None, backVisitList});
}

} // namespace repairprogress

void registerRepairProgressMethods() { repairprogress::registerMethods(); }

} // namespace server
