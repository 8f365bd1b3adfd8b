// More repair statistics: the client repair ranking with its statistics (10076, 10102), the
// settled repair items with theirs (10077, 10107) and the settled orders by payer class with
// theirs (10070-10075, 10088, 10091, 10094, 10097, 10099-10101, 10111). Every result goes out on QueryProvider.
// Conditions are bound values; an empty text or a zero id leaves its condition out. Dates compare
// by as many characters as the condition has, so a year, a month or a day selects alike.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"
#include "server/store/Db.h"

#include <QMap>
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
void rsmPrepare(Call& c, const store::Sql& sql)
{
    store::Db& db = md::requireDb(c);
    md::prepareRowsOrThrow(c, kRsmProvider, db.handle(), sql);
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
store::Sql rsmClientVehicles(const store::Sql& companySql)
{
    return QStringLiteral("WITH ") + repairstat::carHistoryCtes(companySql) + QStringLiteral(", "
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
               "WHERE IFNULL(CAR.deleted, 0) = 0 AND IFNULL(CAR.NodeSum, 0) = 0 AND IFNULL(CAR.SelfID, '') <> '00000') ");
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
store::Sql rsmClientSql(const Call& c, const QString& select, const RsmWhere& w)
{
    RsmWhere company;
    company.company(c.text(1));
    return rsmClientVehicles(company.sql) + select + QStringLiteral(" FROM V WHERE 1 = 1") + w.sql;
}

// (10076) one row per vehicle, the best clients first.
void clientDataList(Call& c)
{
    rsmBegin(c, 20, "SrvClientDataList", kRsmRightClientRanking);
    RsmWhere w;
    rsmClientWhere(c, 2, &w);
    const store::Sql sql = rsmClientSql(c, QStringLiteral("SELECT V.*"), w) +
                           QStringLiteral(" ORDER BY V.HisRepairSumTo DESC, V.HisRepairQty DESC, V.ClientName, V.LicensePlate");
    rsmPrepare(c, sql);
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
    const store::Sql sql =
        rsmClientSql(c,
                     QStringLiteral("SELECT %1 AS StatType, COUNT(*) AS StatCount, SUM(V.HisRepairQty) AS HisRepairQty, "
                                    "ROUND(SUM(V.HisRepairSumTo), 2) AS HisRepairSumTo%2")
                         .arg(QLatin1String(groups[mode]), extra),
                     w) +
        QStringLiteral(" GROUP BY 1 ORDER BY 4 DESC, 1");
    rsmPrepare(c, sql);
}

// ---- settled repair items

// The repair-item lines of the settled live orders with their order, car and owner.
const char* const kRsmItemFrom =
    " FROM AAAABXQ L JOIN AAAAABG B ON B.BillID = L.BillID JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID "
    "WHERE IFNULL(L.OldAbolish, 'F') <> 'T' AND IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> '' AND ";
// The settled orders alone with their car and people, for the list that reads their lines after.
const char* const kRsmSettledOrderFrom =
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID WHERE IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> '' AND ";

// The item conditions from `at`: number, [client], car, item, work type, repair and service type,
// in-dates, settlement dates, group, [main repairman], own number, account class; those on the
// order and its car into `orders`, those on the line into `lines`. The statistics send neither
// the client nor the main repairman.
void rsmItemWhere(const Call& c, int at, bool list, RsmWhere* orders, RsmWhere* lines)
{
    orders->company(c.text(1));
    orders->like("B.Number", c.text(at++));
    if (list)
        orders->text("CAR.ClientID", c.text(at++));
    orders->id("Y.CarID", c.integer(at++));
    lines->id("L.RepairID", c.integer(at++));
    lines->like("L.WorkTypeName", c.text(at++));
    orders->text("Y.RepairType", c.text(at++));
    orders->text("Y.ServiceType", c.text(at++));
    orders->range(kRepairInDay, c.text(at), c.text(at + 1));
    orders->range("Y.CheckOutDate", c.text(at + 2), c.text(at + 3));
    at += 4;
    lines->like("L.GroupAName", c.text(at++));
    if (list)
        lines->like("L.Work1ANAME", c.text(at++));
    orders->like("Y.OwnNumber", c.text(at++));
    lines->id("L.AccountTypeID", c.integer(at));
}

// (10077) one row per settled repair item, in settlement order: the settled orders read once in
// that order with their car and people, each order's lines after it from the lines' bill index.
// A caller may ask for the first rows alone (see md::prepareNestedPartedOrThrow): the first rows'
// orders are then chosen from the orders alone (see repairstat::firstOrdersWithLines) and only
// those read with their car and people, and the whole list's lines are counted in one statement,
// where every settled order was read with its names and sorted, and each one's lines sought,
// before the first row.
void balanceItemList(Call& c)
{
    rsmBegin(c, 18, "SrvBalanceItemList", kRsmRightBalanceItems);
    RsmWhere orders, lines;
    rsmItemWhere(c, 2, true, &orders, &lines);
    const QString columns = QStringLiteral(
                  "SELECT B.BillType AS BillType, B.BillID AS BillID, IFNULL(B.Number, '') AS Number, "
                  "IFNULL(M.LongName, '') AS ClientName, IFNULL(CAR.LongName, '') AS LicensePlate, "
                  "IFNULL(CAR.VINNumber, '') AS VINNumber, %1 AS InDate, IFNULL(Y.CheckOutDate, '') AS OverDate, "
                  "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(AD.LongName, '') AS AuditingMan, "
                  "IFNULL(Y.OwnNumber, '') AS OwnNumber, IFNULL(Y.ServiceType, '') AS ServiceType, "
                  "IFNULL(Y.RepairType, '') AS RepairType")
                  .arg(QLatin1String(kRepairInDay));
    const QString order = QStringLiteral(" ORDER BY Y.CheckOutDate, B.BillID");
    // An order's id is positive: saying so lets the lines be read from the workshop index.
    store::Sql liveLines(QStringLiteral("L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T'"), QVariantList{});
    liveLines += lines.sql;
    store::Sql settled(QStringLiteral(" AND IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> ''"), QVariantList{});
    settled += orders.sql;
    const qint64 firstRows = c.count() >= 20 ? c.integer(17) : 0;
    const store::Sql heads = firstRows > 0 ? repairstat::firstOrdersWithLines(settled, liveLines, order, firstRows) + columns +
                                                 QLatin1String(repairstat::kFirstOrdersFrom) + order
                                           : columns + QLatin1String(kRsmSettledOrderFrom) + QLatin1String(kRepairLive) + orders.sql + order;
    const store::Sql lineSql = QStringLiteral(
                  "SELECT L.RepairName AS RepairName, L.AccountTypeID AS CodeName, L.Quantity AS Quantity, L.SumTo AS SumTo, "
                  "L.DiscountPrice AS DiscountPrice, L.DiscountSumTo AS DiscountSumTo, L.UseQuantity AS UseQuantity, "
                  "L.PlanQuantity AS PlanQuantity, L.TroubleReason AS TroubleReason, L.GroupAName AS GroupAName, L.Work1ANAME AS WorkMan1, "
                  "L.WorkTypeName AS WorkTypeName, L.Work2ANAME AS WorkMan2, L.Work3ANAME AS WorkMan3, L.Work4ANAME AS WorkMan4 "
                  "FROM AAAABXQ L WHERE L.BillID = ?1 AND ") +
              liveLines + QStringLiteral(" ORDER BY L.BillDetailID");
    const store::Sql count = repairstat::linesOfOrders(settled, liveLines);
    store::NestedQuery q;
    q.heads = heads.text();
    q.headBinds = heads.values();
    q.lines = lineSql.text();
    q.lineBinds = lineSql.values();
    q.count = count.text();
    q.countBinds = count.values();
    sqlite3* h = md::requireDb(c).handle();
    // The account class's code by the line's class id.
    q.lineNames = {{1, store::catalogueNames(h, "AAAABXD", "IndexID", "CodeName")}};
    // The line's own columns are read as they are, a null written as its IFNULL gives it.
    q.lineNullAs = {'e', 0, '0', '0', '0', '0', '0', '0', 'e', 'e', 'e', 'e', 'e', 'e', 'e'};
    q.linesFromHead = {1};
    // The packet's columns in the list's order: the order's, the line's, the order's again.
    q.layout = {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5, -6, -7, -8, 6, 7, -9, 8, 9, -10, -11, -12, 10, 11, 12, -13, -14, -15};
    md::prepareNestedPartedOrThrow(c, kRsmProvider, h, std::move(q), 18);
    c.setResult(0);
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
    RsmWhere w, lines;
    rsmItemWhere(c, 3, false, &w, &lines);
    w.sql += lines.sql;
    rsmPrepare(c,
               QStringLiteral("SELECT IFNULL(%1, '') AS StatType, ROUND(SUM(IFNULL(L.SumTo, 0)), 2) AS SumTo, "
                              "SUM(IFNULL(L.Quantity, 0)) AS Quantity, SUM(IFNULL(L.PlanQuantity, 0)) AS PlanQuantity, "
                              "COUNT(*) AS StatCount")
                       .arg(QLatin1String(groups[mode])) +
                   QLatin1String(kRsmItemFrom) + QLatin1String(kRepairLive) + w.sql + QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// ---- settled orders by payer class

// Which settled orders a family reports: all, those with a client, claim or insurance account,
// the own cars (an internal account without reworked items) and the rework cars (an internal
// account with a reworked item).
enum RsmFamily { rsmAll, rsmClient, rsmClaim, rsmInsurance, rsmInner, rsmRework };

// The conditions a method sends, in its order.
enum RsmCond { cInFrom, cInTo, cSetFrom, cSetTo, cMaker, cClerk, cRepairType, cNumber, cOwn, cService, cCar, cSettler };

const char* const kRsmSettledFrom =
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
    "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID LEFT JOIN AAAAABY PC ON PC.SelfID = Y.PClientID "
    "LEFT JOIN AAAAADG CO ON CO.SelfID = Y.CheckOuterID "
    "WHERE IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> '' AND ";

const char* const kRsmPayers = "CIWP";

// The payer of a line L: the first letter of its account class's code, the client when none.
// The classes are read once, and each line's payer is told by its class id from the lists of the
// classes of each other payer: seeking the class of every line cost more than the line.
QString rsmLinePayer(sqlite3* h)
{
    QMap<QChar, QStringList> ids;
    store::Stmt q(h, QStringLiteral("SELECT IndexID, CASE WHEN UPPER(SUBSTR(IFNULL(AccountCode, ''), 1, 1)) IN ('C', 'I', 'W', 'P') THEN "
                                    "UPPER(SUBSTR(AccountCode, 1, 1)) ELSE 'C' END FROM AAAABXD"));
    while (q.step())
        if (const QString payer = q.text(1); payer != QLatin1String("C"))
            ids[payer.at(0)] << QString::number(q.integer(0));
    if (!q.error().isEmpty())
        throw MethodError(q.error().toStdString());
    QString out;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        out += QStringLiteral(" WHEN L.AccountTypeID IN (%1) THEN '%2'").arg(it.value().join(QLatin1Char(',')), it.key());
    return out.isEmpty() ? QStringLiteral("'C'") : QStringLiteral("CASE") + out + QStringLiteral(" ELSE 'C' END");
}

// The sums of the column of the order ?1's live lines in `table` for each payer C, I, W and P
// (null without such a line), one row, read from the lines' indexes (an order's id is positive:
// saying so lets the repair-item lines be read from the workshop index). Each line is read once,
// its payer (`payer`) worked out once: the LIMIT keeps the lines from being folded into the sums,
// which would repeat the payer per sum.
QString rsmPayerSums(const QString& payer, const char* table, const char* column)
{
    QStringList sums;
    for (const char* p = kRsmPayers; *p; ++p)
        sums << QStringLiteral("SUM(CASE WHEN p = '%1' THEN v END) AS %1").arg(QChar::fromLatin1(*p));
    return QStringLiteral("(SELECT %1 FROM (SELECT %2 AS p, IFNULL(L.%3, 0) AS v FROM %4 L "
                          "WHERE L.BillID = ?1 AND L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T' LIMIT -1))")
        .arg(sums.join(QStringLiteral(", ")), payer, QLatin1String(column), QLatin1String(table));
}

// The order's sum for the payer, 0 without lines.
QString rsmLineSum(const char* sums, char payer)
{
    return QStringLiteral("IFNULL(%1.%2, 0)").arg(QLatin1String(sums), QChar::fromLatin1(payer));
}

// Read by the order's extension, so that only the orders the other conditions leave are looked into.
const char* const kRsmRework = "EXISTS (SELECT 1 FROM AAAABXQ RL WHERE RL.BillID = Y.STBillID AND IFNULL(RL.OldAbolish, 'F') <> 'T' "
                               "AND UPPER(IFNULL(RL.IsReRepair, '')) IN ('1', 'T', 'Y', '是'))";

void rsmFamilyWhere(RsmFamily family, RsmWhere* w)
{
    switch (family) {
    case rsmAll: break;
    case rsmClient: w->add(QStringLiteral("IFNULL(Y.CSumTo, 0) <> 0")); break;
    case rsmClaim: w->add(QStringLiteral("IFNULL(Y.WSumTo, 0) <> 0")); break;
    case rsmInsurance: w->add(QStringLiteral("IFNULL(Y.PSumTo, 0) <> 0")); break;
    case rsmInner: w->add(QStringLiteral("IFNULL(Y.ISumTo, 0) <> 0 AND NOT ") + QString::fromUtf8(kRsmRework)); break;
    case rsmRework: w->add(QStringLiteral("IFNULL(Y.ISumTo, 0) <> 0 AND ") + QString::fromUtf8(kRsmRework)); break;
    }
}

void rsmSettledWhere(const Call& c, int at, std::initializer_list<RsmCond> conds, RsmWhere* w)
{
    w->company(c.text(1));
    QString from[2];
    for (RsmCond k : conds) {
        const int i = at++;
        switch (k) {
        case cInFrom: from[0] = c.text(i); break;
        case cInTo: w->range(kRepairInDay, from[0], c.text(i)); break;
        case cSetFrom: from[1] = c.text(i); break;
        case cSetTo: w->range("Y.CheckOutDate", from[1], c.text(i)); break;
        case cMaker: w->text("CAR.FactoryName", c.text(i)); break;
        case cClerk: w->text("B.PersonID", c.text(i)); break;
        case cRepairType: w->text("Y.RepairType", c.text(i)); break;
        case cNumber: w->like("B.Number", c.text(i)); break;
        case cOwn: w->like("Y.OwnNumber", c.text(i)); break;
        case cService: w->text("Y.ServiceType", c.text(i)); break;
        case cCar: w->id("Y.CarID", c.integer(i)); break;
        case cSettler: w->text("Y.CheckOuterID", c.text(i)); break;
        }
    }
}

// The payer letter whose hours a family's list shows as its labour hours; 0 for all of them.
char rsmFamilyPayer(RsmFamily family)
{
    static const char payers[] = {0, 'C', 'W', 'P', 'I', 'I'};
    return payers[family];
}

// An order row of the lists: the order, car and people, every class's charges, labour hours and
// parts cost, and the totals over the classes. The order's columns go into `q`'s heads after the
// order's id, the hours and costs into its lines (the sums of the order's lines, HQ hours and HC
// parts cost per payer), in the list's order.
void rsmSettledColumns(RsmFamily family, store::NestedQuery* q, QStringList* heads, QStringList* sums)
{
    *heads << QStringLiteral("B.BillID AS bill");
    const auto head = [&](const QString& e) {
        q->layout.push_back(int(heads->size()));
        *heads << e;
    };
    const auto sum = [&](const QString& e) {
        q->layout.push_back(-1 - int(sums->size()));
        *sums << e;
    };
    static const char* const orderCols[] = {
        "B.BillType AS BillType", "B.BillID AS BillID", "IFNULL(B.Number, '') AS Number", "IFNULL(CAR.LongName, '') AS LicensePlate",
        "IFNULL(CAR.VINNumber, '') AS VINNumber", "IFNULL(CAR.CarTypeName, '') AS CarTypeName",
        "IFNULL(CAR.FactoryName, '') AS FactoryName", "IFNULL(Y.CheckOutDate, '') AS CheckOutDate",
        "IFNULL(Y.AccountDate, '') AS AccountDate", nullptr, "IFNULL(AD.LongName, '') AS AuditingMan",
        "IFNULL(Y.ServiceType, '') AS ServiceType", "IFNULL(Y.RepairType, '') AS RepairType", "IFNULL(Y.OwnNumber, '') AS OwnNumber",
        "IFNULL(M.LongName, '') AS ClientName", "IFNULL(CAR.LinkMan, '') AS Linkman", "IFNULL(CO.LongName, '') AS CheckOuterName",
        "IFNULL(CO.LongName, '') AS CheckOutMan", "IFNULL(CO.LongName, '') AS CheckOuterMan", "IFNULL(Y.InsureNo, '') AS InsureNo",
        "IFNULL(PC.LongName, '') AS Insurer", "IFNULL(Y.PInvoiceNo, '') AS PInvoiceNo",
        "COALESCE(NULLIF(Y.CInvoiceNo, ''), NULLIF(Y.IInvoiceNo, ''), NULLIF(Y.WInvoiceNo, ''), IFNULL(Y.PInvoiceNo, '')) AS InvoiceNo",
        "IFNULL(Y.IncSumTo, 0) AS IncSumTo", "IFNULL(Y.ManageSumTo, 0) AS ManageSumTo", "IFNULL(Y.DeductionSumTo, 0) AS DeductionSumTo",
        "IFNULL(Y.CPayPSumTo, 0) AS CPayPSumTo"};
    for (const char* e : orderCols)
        head(e ? QLatin1String(e) : QStringLiteral("%1 AS InDate").arg(QLatin1String(kRepairInDay)));
    static const char* const kinds[] = {"Repair", "Part", "Material", "OutBuy", "Entrust", "Other"};
    QStringList hours;
    for (const char* p = kRsmPayers; *p; ++p) {
        const QString x(QChar::fromLatin1(*p));
        for (const char* k : kinds)
            head(QStringLiteral("IFNULL(Y.%1%2SumTo, 0) AS %1%2SumTo").arg(x, QLatin1String(k)));
        head(QStringLiteral("IFNULL(Y.%1SumTo, 0) AS %1SumTo").arg(x));
        sum(rsmLineSum("HQ", *p) + QStringLiteral(" AS %1Quantity").arg(x));
        sum(rsmLineSum("HC", *p) + QStringLiteral(" AS %1CostPrice").arg(x));
        hours << rsmLineSum("HQ", *p);
    }
    for (const char* k : kinds) {
        QStringList parts;
        for (const char* p = kRsmPayers; *p; ++p)
            parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QChar::fromLatin1(*p)).arg(QLatin1String(k));
        head(QStringLiteral("(%1) AS Aggregate%2SumTo").arg(parts.join(QStringLiteral(" + ")), QLatin1String(k)));
    }
    const char payer = rsmFamilyPayer(family);
    sum((payer ? rsmLineSum("HQ", payer) : QStringLiteral("(") + hours.join(QStringLiteral(" + ")) + QLatin1Char(')')) +
        QStringLiteral(" AS Quantity"));
}

// The sums of a statistics row: every class's charges and the client's extras.
QString rsmSettledSums()
{
    QStringList cols;
    static const char* const kinds[] = {"Repair", "Part", "Material", "OutBuy", "Entrust", "Other", ""};
    for (const char* p = kRsmPayers; *p; ++p)
        for (const char* k : kinds)
            cols << QStringLiteral("ROUND(SUM(IFNULL(Y.%1%2SumTo, 0)), 2) AS %1%2SumTo").arg(QChar::fromLatin1(*p)).arg(QLatin1String(k));
    for (const char* e : {"IncSumTo", "ManageSumTo", "DeductionSumTo", "CPayPSumTo"})
        cols << QStringLiteral("ROUND(SUM(IFNULL(Y.%1, 0)), 2) AS %1").arg(QLatin1String(e));
    return cols.join(QStringLiteral(", "));
}

// A list of settled orders: the family's orders under the method's conditions, by settlement,
// read once with their car and people; each order's line sums after it, its lines read once. A
// caller may ask for the first rows alone (see md::prepareNestedPartedOrThrow): the orders after
// them are counted, their lines not read.
void rsmSettledList(Call& c, RsmFamily family, std::initializer_list<RsmCond> conds)
{
    RsmWhere w;
    rsmFamilyWhere(family, &w);
    rsmSettledWhere(c, 2, conds, &w);
    store::NestedQuery q;
    QStringList heads, sums;
    rsmSettledColumns(family, &q, &heads, &sums);
    const store::Sql headSql = QStringLiteral("SELECT ") + heads.join(QStringLiteral(", ")) + QLatin1String(kRsmSettledFrom) +
                               QLatin1String(kRepairLive) + w.sql + QStringLiteral(" ORDER BY Y.CheckOutDate, B.BillID");
    q.heads = headSql.text();
    q.headBinds = headSql.values();
    sqlite3* h = md::requireDb(c).handle();
    const QString payer = rsmLinePayer(h);
    q.lines = QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
              rsmPayerSums(payer, "AAAABXQ", "Quantity") + QStringLiteral(" HQ CROSS JOIN ") + rsmPayerSums(payer, "AAAABYC", "CostSumTo") +
              QStringLiteral(" HC");
    q.linesFromHead = {0};
    q.oneLinePerHead = true;
    md::prepareNestedPartedOrThrow(c, kRsmProvider, h, std::move(q), 3 + int(conds.size()));
    c.setResult(0);
}

// The statistics of settled orders grouped by way (0 day, 1 month, 2 clerk, 3 car type, 4 maker,
// 5 service type, 6 repair type), the conditions from `at`.
void rsmSettledStat(Call& c, RsmFamily family, int way, int at, std::initializer_list<RsmCond> conds)
{
    static const char* const groups[] = {"substr(IFNULL(Y.CheckOutDate, ''), 1, 10)", "substr(IFNULL(Y.CheckOutDate, ''), 1, 7)",
                                         "IFNULL(AD.LongName, '')", "IFNULL(CAR.CarTypeName, '')", "IFNULL(CAR.FactoryName, '')",
                                         "IFNULL(Y.ServiceType, '')", "IFNULL(Y.RepairType, '')"};
    RsmWhere w;
    rsmFamilyWhere(family, &w);
    rsmSettledWhere(c, at, conds, &w);
    const QLatin1String group(groups[way]);
    rsmPrepare(c,
               QStringLiteral("SELECT %1 AS StatType, %1 AS CheckOutDate, %1 AS RepairType, COUNT(*) AS StatCount, "
                              "COUNT(*) AS FinanceCount, ")
                       .arg(group) +
                   rsmSettledSums() + QLatin1String(kRsmSettledFrom) + QLatin1String(kRepairLive) + w.sql +
                   QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// Rights of the windows that call each family's methods.
constexpr int kRsmRightAccount[] = {912, 907, 908, 909, 910, 911};

struct RsmAccountMethod {
    int disp;
    const char* name;
    RsmFamily family;
    // -1 a list; a statistic with its mode first: the highest mode; -2 - way: a statistic of one way.
    int modes;
};

void registerAccountMethods(Registry& r)
{
    static const RsmAccountMethod methods[] = {
        {10070, "SrvAccountClientList", rsmClient, -1},       {10111, "SrvAccountClientStat", rsmClient, 6},
        {10071, "SrvAccountPayForList", rsmClaim, -1},        {10091, "SrvAccountPayForStat", rsmClaim, 2},
        {10072, "SrvAccountInsuranceList", rsmInsurance, -1}, {10094, "SrvAccountInsuranceStat", rsmInsurance, 2},
        {10073, "SrvAccountInnerList", rsmInner, -1},         {10097, "SrvAccountInnerStat", rsmInner, 1},
        {10074, "SrvAccountReRepairList", rsmRework, -1},     {10099, "SrvAccountReRepairStatByDate", rsmRework, -2 - 0},
        {10101, "SrvAccountReRepairStatByMonth", rsmRework, -2 - 1}, {10100, "SrvAccountReRepairStatByRepairType", rsmRework, -2 - 6},
        {10075, "SrvAccountAllList", rsmAll, -1},             {10088, "SrvAccountAllStat", rsmAll, 2},
    };
    for (const RsmAccountMethod& m : methods) {
        const RsmAccountMethod def = m;
        r.add({def.disp, QString::fromLatin1(def.name), Access::Operator, Tx::None, [def](Call& c) {
                   const std::initializer_list<RsmCond> client{cInFrom, cInTo, cSetFrom, cSetTo, cMaker, cClerk, cRepairType, cNumber, cOwn, cService};
                   const std::initializer_list<RsmCond> single{cInFrom, cInTo, cSetFrom, cSetTo, cMaker, cClerk, cNumber, cOwn, cCar};
                   const std::initializer_list<RsmCond> allList{cInFrom, cInTo, cSetFrom, cSetTo, cMaker, cClerk,
                                                                cNumber, cOwn, cService, cRepairType, cSettler};
                   const std::initializer_list<RsmCond> allStat{cInFrom, cInTo, cSetFrom, cSetTo, cMaker, cClerk,
                                                                cNumber, cOwn, cService, cRepairType};
                   const std::initializer_list<RsmCond> conds = def.family == rsmClient ? client
                                                               : def.family != rsmAll ? single
                                                               : def.modes == -1     ? allList
                                                                                     : allStat;
                   const int withMode = def.modes >= 0 ? 1 : 0;
                   rsmBegin(c, 3 + withMode + int(conds.size()), def.name, kRsmRightAccount[def.family]);
                   if (def.modes == -1)
                       return rsmSettledList(c, def.family, conds);
                   if (def.modes < -1)
                       return rsmSettledStat(c, def.family, -2 - def.modes, 2, conds);
                   const int mode = int(c.integer(2));
                   if (mode < 0 || mode > def.modes)
                       return rsmRefuseMode(c);
                   rsmSettledStat(c, def.family, mode, 3, conds);
               }});
    }
}

void registerMethods()
{
    Registry& r = Registry::instance();
    registerAccountMethods(r);
    r.add({10076, QStringLiteral("SrvClientDataList"), Access::Operator, Tx::None, clientDataList});
    r.add({10102, QStringLiteral("SrvClientDataStat"), Access::Operator, Tx::None, clientDataStat});
    r.add({10077, QStringLiteral("SrvBalanceItemList"), Access::Operator, Tx::None, balanceItemList});
    r.add({10107, QStringLiteral("SrvBalanceItemStat"), Access::Operator, Tx::None, balanceItemStat});
}

} // namespace repairstatsmore

void registerRepairStatsMoreMethods() { repairstatsmore::registerMethods(); }

} // namespace server
