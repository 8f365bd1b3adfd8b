// More repair statistics: the client repair ranking with its statistics (10076, 10102) and the
// settled repair items with theirs (10077, 10107). Every result goes out on QueryProvider.
// Conditions are bound values; an empty text or a zero id leaves its condition out. Dates compare
// by as many characters as the condition has, so a year, a month or a day selects alike.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/RepairStatWhere.h"
#include "server/store/Db.h"

#include <QStringList>

namespace server {

namespace repairstatsmore {

const QString kRsmProvider = QStringLiteral("QueryProvider");

constexpr int kRsmRightClientRanking = 913;
constexpr int kRsmRightBalanceItems = 914;

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RsmWhere = repairstat::RepairWhere;

void rsmBegin(Call& c, int args, const char* method, int right)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, right, 1);
}

// Prepares the rows and answers 0: these lists succeed with no rows too.
void rsmPrepare(Call& c, const QString& sql, const QVariantList& binds)
{
    store::Db& db = md::requireDb(c);
    md::prepareRowsOrThrow(c, kRsmProvider, db.handle(), sql, binds);
    c.setResult(0);
}

// A mode the statistics do not know: the input code, and no rows of an earlier call left to pull.
void rsmRefuseMode(Call& c)
{
    c.clearPrepared(kRsmProvider);
    c.setResult(-103);
}

// ---- client repair ranking

// The vehicles with their owner and the history of their live orders in the login company: the
// count, the money, the first and last visit and the last visit's mileage and number. A car
// without orders keeps what its record says of its visits. The tree's root is no vehicle.
QString rsmClientVehicles()
{
    return QStringLiteral(
               "WITH O AS (SELECT CAST(Y.CarID AS INTEGER) AS CarID, IFNULL(B.SumTo, 0) AS SumTo, %1 AS InDay, "
               "IFNULL(Y.InMileage, 0) AS InMileage, IFNULL(B.Number, '') AS Number, ROW_NUMBER() OVER "
               "(PARTITION BY CAST(Y.CarID AS INTEGER) ORDER BY %1 DESC, B.BillID DESC) AS Rn "
               "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE %2 %3), "
               "H AS (SELECT CarID, COUNT(*) AS Qty, SUM(SumTo) AS Amount, MIN(InDay) AS FirstIn, MAX(InDay) AS LastIn, "
               "MAX(CASE WHEN Rn = 1 THEN InMileage END) AS LastMileage, MAX(CASE WHEN Rn = 1 THEN Number END) AS LastNumber "
               "FROM O GROUP BY CarID), "
               "V AS (SELECT CAR.IndexID AS CarID, IFNULL(M.CodeName, '') AS CodeName, IFNULL(M.LongName, '') AS ClientName, "
               "IFNULL(M.SelfID, '') AS ClientID, IFNULL(NULLIF(M.Linkman, ''), IFNULL(CAR.LinkMan, '')) AS Linkman, "
               "IFNULL(M.AreaName, '') AS AreaName, IFNULL(NULLIF(M.Address, ''), IFNULL(CAR.Address, '')) AS Address, "
               "IFNULL(NULLIF(M.MovePhone, ''), IFNULL(CAR.Movephone, '')) AS MovePhone, "
               "IFNULL(NULLIF(M.Telephone, ''), IFNULL(CAR.Telephone, '')) AS Telephone, IFNULL(M.EMail, '') AS EMail, "
               "IFNULL(CAR.GradeType, '') AS CreditGrade, CAST(IFNULL(M.ReceiveLimit, 0) AS INTEGER) AS Credit, "
               "IFNULL(H.Qty, 0) AS HisRepairQty, ROUND(IFNULL(H.Amount, 0), 2) AS HisRepairSumTo, "
               "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.VINNumber, '') AS VINNumber, "
               "IFNULL(CAR.CarColorName, '') AS CarColorName, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
               "IFNULL(CAR.CarYearName, '') AS CarYearName, IFNULL(CAR.CarClassName, '') AS CarClassName, "
               "IFNULL(CAR.FactoryName, '') AS FactoryName, IFNULL(CAR.IsSelfSale, 0) AS IsSelfSale, "
               "substr(IFNULL(H.FirstIn, IFNULL(CAR.FirstInDate, '')), 1, 10) AS FirstInDate, "
               "substr(IFNULL(H.LastIn, IFNULL(CAR.LastInDate, '')), 1, 10) AS LastInDate, "
               "IFNULL(H.LastMileage, IFNULL(CAR.LastInMileage, 0)) AS LastInMileage, "
               "IFNULL(H.LastNumber, IFNULL(CAR.LastBillNumber, '')) AS LastBillNumber, IFNULL(CAR.MemberNo, '') AS MemberNo, "
               "IFNULL(CAR.MemberInDate, '') AS MemberInDate, IFNULL(CAR.ProduceDate, '') AS ProduceDate, "
               "substr(IFNULL(CAR.SaleDate, ''), 1, 10) AS SaleDate, IFNULL(CAR.AuditingDate, '') AS AuditingDate, "
               "IFNULL(CAR.ReceiveManID, '') AS CreatorID, IFNULL(CAR.SaleCompany, '') AS SaleCompany, "
               "IFNULL(CAR.Levels, '') AS Levels "
               "FROM AAAABZI CAR LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN H ON H.CarID = CAR.IndexID "
               "WHERE IFNULL(CAR.deleted, 0) = 0 AND IFNULL(CAR.NodeSum, 0) = 0 AND IFNULL(CAR.SelfID, '') <> '00000') ")
        .arg(QLatin1String(kRepairInDay), QLatin1String(kRepairLive));
}

// The ranking's conditions in the order both 10076 and 10102 send them from `at`, over V.
void rsmClientWhere(const Call& c, int at, RsmWhere* w)
{
    w->like("V.VINNumber", c.text(at));
    w->id("V.CarID", c.integer(at + 1));
    w->text("V.ClientID", c.text(at + 2));
    w->text("V.FactoryName", c.text(at + 3));
    w->text("V.CarTypeName", c.text(at + 4));
    w->range("V.LastInDate", c.text(at + 5), c.text(at + 6));
    if (c.integer(at + 7) > 0)
        w->add(QStringLiteral("V.LastInMileage >= ?"), {c.integer(at + 7)});
    if (c.integer(at + 8) > 0)
        w->add(QStringLiteral("V.LastInMileage <= ?"), {c.integer(at + 8)});
    w->range("V.FirstInDate", c.text(at + 9), c.text(at + 10));
    w->like("V.Linkman", c.text(at + 11));
    w->like("V.AreaName", c.text(at + 12));
    w->text("V.CreatorID", c.text(at + 13));
    w->like("V.SaleCompany", c.text(at + 14));
    w->text("V.CreditGrade", c.text(at + 15));
    w->text("V.Levels", c.text(at + 16));
}

// The order history's company condition goes inside O, ahead of the ranking's own.
QString rsmClientSql(const Call& c, const QString& select, const RsmWhere& w, QVariantList* binds)
{
    RsmWhere company;
    company.company(c.text(1));
    *binds = company.binds + w.binds;
    return rsmClientVehicles().arg(company.sql) + select + QStringLiteral(" FROM V WHERE 1 = 1") + w.sql;
}

// (10076) one row per vehicle, the best clients first.
void clientDataList(Call& c)
{
    rsmBegin(c, 20, "SrvClientDataList", kRsmRightClientRanking);
    RsmWhere w;
    rsmClientWhere(c, 2, &w);
    QVariantList binds;
    const QString sql = rsmClientSql(c, QStringLiteral("SELECT V.*"), w, &binds) +
                        QStringLiteral(" ORDER BY V.HisRepairSumTo DESC, V.HisRepairQty DESC, V.ClientName, V.LicensePlate");
    rsmPrepare(c, sql, binds);
}

// (10102) mode (0 client, 1 area, 2 car type, 3 maker, 4 vehicle), then the ranking's conditions.
void clientDataStat(Call& c)
{
    rsmBegin(c, 21, "SrvClientDataStat", kRsmRightClientRanking);
    static const char* const groups[] = {"V.ClientName", "V.AreaName", "V.CarTypeName", "V.FactoryName", "V.LicensePlate"};
    const int mode = int(c.integer(2));
    if (mode < 0 || mode > 4) {
        rsmRefuseMode(c);
        return;
    }
    RsmWhere w;
    rsmClientWhere(c, 3, &w);
    // The vehicle statistics name the owner and the car type of their plate.
    const QString extra = mode == 4 ? QStringLiteral(", MAX(V.ClientName) AS ClientName, MAX(V.CarTypeName) AS CarTypeName") : QString();
    QVariantList binds;
    const QString sql =
        rsmClientSql(c,
                     QStringLiteral("SELECT %1 AS StatType, COUNT(*) AS StatCount, SUM(V.HisRepairQty) AS HisRepairQty, "
                                    "ROUND(SUM(V.HisRepairSumTo), 2) AS HisRepairSumTo%2")
                         .arg(QLatin1String(groups[mode]), extra),
                     w, &binds) +
        QStringLiteral(" GROUP BY 1 ORDER BY 4 DESC, 1");
    rsmPrepare(c, sql, binds);
}

// ---- settled repair items

// The repair-item lines of the settled live orders with their order, car and owner.
const char* const kRsmItemFrom =
    " FROM AAAABXQ L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID "
    "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> '' AND ";

// The item conditions from `at`: number, [client], car, item, work type, repair and service type,
// in-dates, settlement dates, group, [main repairman], own number, account class. The statistics
// send neither the client nor the main repairman.
void rsmItemWhere(const Call& c, int at, bool list, RsmWhere* w)
{
    w->company(c.text(1));
    w->like("B.Number", c.text(at++));
    if (list)
        w->text("CAR.ClientID", c.text(at++));
    w->id("Y.CarID", c.integer(at++));
    w->id("L.RepairID", c.integer(at++));
    w->like("L.WorkTypeName", c.text(at++));
    w->text("Y.RepairType", c.text(at++));
    w->text("Y.ServiceType", c.text(at++));
    w->range(kRepairInDay, c.text(at), c.text(at + 1));
    w->range("Y.CheckOutDate", c.text(at + 2), c.text(at + 3));
    at += 4;
    w->like("L.GroupAName", c.text(at++));
    if (list)
        w->like("L.Work1ANAME", c.text(at++));
    w->like("Y.OwnNumber", c.text(at++));
    w->id("L.AccountTypeID", c.integer(at));
}

// (10077) one row per settled repair item, in settlement order.
void balanceItemList(Call& c)
{
    rsmBegin(c, 18, "SrvBalanceItemList", kRsmRightBalanceItems);
    RsmWhere w;
    rsmItemWhere(c, 2, true, &w);
    rsmPrepare(c,
               QStringLiteral(
                   "SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, "
                   "IFNULL(M.LongName, '') AS ClientName, IFNULL(CAR.LongName, '') AS LicensePlate, "
                   "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(L.RepairName, '') AS RepairName, "
                   "IFNULL(AC.CodeName, '') AS CodeName, IFNULL(L.Quantity, 0) AS Quantity, IFNULL(L.SumTo, 0) AS SumTo, "
                   "IFNULL(L.DiscountPrice, 0) AS DiscountPrice, IFNULL(L.DiscountSumTo, 0) AS DiscountSumTo, "
                   "IFNULL(L.UseQuantity, 0) AS UseQuantity, IFNULL(L.PlanQuantity, 0) AS PlanQuantity, %1 AS InDate, "
                   "IFNULL(Y.CheckOutDate, '') AS OverDate, IFNULL(L.TroubleReason, '') AS TroubleReason, "
                   "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(AD.LongName, '') AS AuditingMan, "
                   "IFNULL(L.GroupAName, '') AS GroupAName, IFNULL(L.Work1ANAME, '') AS WorkMan1, "
                   "IFNULL(L.WorkTypeName, '') AS WorkTypeName, IFNULL(Y.OwnNumber, '') AS OwnNumber, "
                   "IFNULL(Y.ServiceType, '') AS ServiceType, IFNULL(Y.RepairType, '') AS RepairType, "
                   "IFNULL(L.Work2ANAME, '') AS WorkMan2, IFNULL(L.Work3ANAME, '') AS WorkMan3, "
                   "IFNULL(L.Work4ANAME, '') AS WorkMan4")
                       .arg(QLatin1String(kRepairInDay)) +
                   QLatin1String(kRsmItemFrom) + QLatin1String(kRepairLive) + w.sql +
                   QStringLiteral(" ORDER BY Y.CheckOutDate, B.BillID, L.BillDetailID"),
               w.binds);
}

// (10107) mode (0 work type, 1 group, 2 item, 3 main repairman), then the list's conditions
// without client and main repairman.
void balanceItemStat(Call& c)
{
    rsmBegin(c, 17, "SrvBalanceItemStat", kRsmRightBalanceItems);
    static const char* const groups[] = {"L.WorkTypeName", "L.GroupAName", "L.RepairName", "L.Work1ANAME"};
    const int mode = int(c.integer(2));
    if (mode < 0 || mode > 3) {
        rsmRefuseMode(c);
        return;
    }
    RsmWhere w;
    rsmItemWhere(c, 3, false, &w);
    rsmPrepare(c,
               QStringLiteral("SELECT IFNULL(%1, '') AS StatType, ROUND(SUM(IFNULL(L.SumTo, 0)), 2) AS SumTo, "
                              "SUM(IFNULL(L.Quantity, 0)) AS Quantity, SUM(IFNULL(L.PlanQuantity, 0)) AS PlanQuantity, "
                              "COUNT(*) AS StatCount")
                       .arg(QLatin1String(groups[mode])) +
                   QLatin1String(kRsmItemFrom) + QLatin1String(kRepairLive) + w.sql + QStringLiteral(" GROUP BY 1 ORDER BY 1"),
               w.binds);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10076, QStringLiteral("SrvClientDataList"), Access::Operator, Tx::None, clientDataList});
    r.add({10102, QStringLiteral("SrvClientDataStat"), Access::Operator, Tx::None, clientDataStat});
    r.add({10077, QStringLiteral("SrvBalanceItemList"), Access::Operator, Tx::None, balanceItemList});
    r.add({10107, QStringLiteral("SrvBalanceItemStat"), Access::Operator, Tx::None, balanceItemStat});
}

} // namespace repairstatsmore

void registerRepairStatsMoreMethods() { repairstatsmore::registerMethods(); }

} // namespace server
