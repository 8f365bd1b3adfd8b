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
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <QtCore/QDate>
#include <QSet>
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

// The live orders at `steps` under `w` (conditions on the order B and its header Y), the columns
// `columns`, in the order `order`; a method of `args` values may ask for the first rows alone (see
// repairstat::prepareRepairList). The whole list is counted over the orders alone: the car, the
// owner and the people are joined by unique keys, one row or none each.
void reOrders(Call& c, int args, const store::Sql& columns, const char* steps, const ReWhere& w, const char* order)
{
    store::Sql where(QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(steps), QVariantList{});
    where += w.sql;
    store::Sql list = QStringLiteral("SELECT ") + columns;
    list += QLatin1String(kReOrderFrom);
    list += where;
    list += QStringLiteral(" ORDER BY ") + QLatin1String(order) + QStringLiteral(", B.BillID");
    repairstat::prepareRepairList(c, args, list,
                                  QStringLiteral("SELECT COUNT(*) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE ") + where);
}
void reOrders(Call& c, int args, const QString& columns, const char* steps, const ReWhere& w, const char* order)
{
    reOrders(c, args, store::Sql(columns, QVariantList{}), steps, w, order);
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
    reOrders(c, 7, columns, kReSettled, w, "Y.CheckOutDate");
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
    const store::Sql accounts = repairstat::paymentAccountSums(md::requireDb(c).handle());
    reOrders(c, 7,
             QStringLiteral("B.BillType AS BillType, B.BillID AS BillID, %1 AS InDate, IFNULL(Y.AccountDate, '') AS AccountDate, "
                            "IFNULL(B.Number, '') AS Number, IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS LicensePlate, "
                            "IFNULL(M.LongName, '') AS ClientName, IFNULL(AD.LongName, '') AS PersonName, IFNULL(B.SumTo, 0) AS SumTo, "
                            "IFNULL(Y.CPaySumTo, 0) AS CReceving, IFNULL(Y.CSumTo, 0) - IFNULL(Y.CPaySumTo, 0) AS CNotPayAmount, "
                            "IFNULL(Y.CBillPaySumTo, 0) AS CBillPaySumTo")
                     .arg(QLatin1String(kRepairInDay)) +
                 accounts,
             kReSettled, w, "InDate");
}

// (10137) completion dates: the completed orders with the car, the work done (each item after its
// fault) and the parts fitted.
void maintainStat(Call& c)
{
    repairstat::beginRepairStat(c, 5, "SrvMaintainStat", 932);
    ReWhere w;
    w.company(c.text(1));
    w.range("Y.CheckOverDate", c.text(2), c.text(3));
    reOrders(c, 5,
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
    repairstat::prepareRepairStat(c, store::Sql(QStringLiteral("SELECT CarTypeName, ") + counts.join(QStringLiteral(", ")) +
                                                    QStringLiteral(", COUNT(*) AS Total FROM (SELECT IFNULL(CAR.CarTypeName, '') AS "
                                                                   "CarTypeName, ") +
                                                    market + QStringLiteral(" AS Market FROM AAAABZI CAR WHERE ") +
                                                    QLatin1String(kReCars) +
                                                    QStringLiteral(") GROUP BY CarTypeName ORDER BY CarTypeName"),
                                                QVariantList{}));
}

// (10139) this month's figures of the cars received: those left from before the month, those that
// came, were delivered and are not yet delivered, the visits, and cars and visits by repair type
// (first maintenance, general repair, maintenance, other), one row. The orders are read once in
// their headers' order, each header's bill by its key, and the cars counted here as they come:
// thirteen distinct counts in SQL each kept a tree of the cars, and the bills sought from their
// type's index were scattered over the whole bill table.
void gbTotalStat(Call& c)
{
    repairstat::beginRepairStat(c, 3, "SrvGBTotalStat", 934);
    ReWhere w;
    w.company(c.text(1));
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    // The repair type's kind: 1 first maintenance, 2 general repair, 3 maintenance, 4 other.
    const QString kind = QStringLiteral("CASE WHEN Y.RepairType LIKE '%首保%' THEN 1 WHEN Y.RepairType LIKE '%保养%' THEN 3 "
                                        "WHEN Y.RepairType LIKE '%一般%' THEN 2 ELSE 4 END");
    // Per order its car, whether it came before the month and was still there at its start, came
    // in the month, was delivered in the month, is delivered, and its kind; the month is ?1.
    const store::Sql orders =
        store::Sql(QStringLiteral("SELECT CAST(CarID AS INTEGER), InMonth < ?1 AND (Delivered = 0 OR OutMonth >= ?1), InMonth = ?1, "
                                  "Delivered = 1 AND OutMonth = ?1, Delivered, Kind FROM (SELECT Y.CarID AS CarID, substr(%1, 1, 7) AS InMonth, "
                                  "substr(IFNULL(Y.OutDate, ''), 1, 7) AS OutMonth, %2 AS Delivered, %3 AS Kind "
                                  "FROM AAAABYW Y CROSS JOIN AAAAABG B ON B.BillID = Y.STBillID WHERE ")
                       .arg(QLatin1String(kRepairInDay), QLatin1String(kReReleased), kind),
                   month) +
        QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kReArrived) + w.sql + QStringLiteral(") O");
    sqlite3* h = md::requireDb(c).handle();
    store::Stmt q(h, orders.text());
    q.bindAll(orders.values());
    // The cars and visits: left from before, came, delivered, came and not delivered, then per kind.
    enum { kBefore, kCame, kDealt, kNotDealt, kKinds, kSets = kKinds + 4 };
    QSet<qint64> cars[kSets];
    qint64 visits[1 + 4] = {};
    qint64 orderCount = 0;
    while (q.step()) {
        sqlite3_stmt* st = q.handle();
        ++orderCount;
        const bool hasCar = sqlite3_column_type(st, 0) != SQLITE_NULL;
        const qint64 car = sqlite3_column_int64(st, 0);
        const auto flag = [st](int col) { return sqlite3_column_type(st, col) != SQLITE_NULL && sqlite3_column_int64(st, col) != 0; };
        const bool came = flag(2);
        const int k = sqlite3_column_int(st, 5);
        if (came) {
            ++visits[0];
            if (k >= 1 && k <= 4)
                ++visits[k];
        }
        if (!hasCar)
            continue;
        if (flag(1))
            cars[kBefore].insert(car);
        if (flag(3))
            cars[kDealt].insert(car);
        if (came) {
            cars[kCame].insert(car);
            if (!flag(4))
                cars[kNotDealt].insert(car);
            if (k >= 1 && k <= 4)
                cars[kKinds + k - 1].insert(car);
        }
    }
    if (!q.done())
        throw MethodError(q.error().toStdString());
    // A sum over no orders at all is null, as SQL's is.
    const auto visitCount = [&](int i) { return orderCount == 0 ? QVariant() : QVariant(visits[i]); };
    QVariantList row{qint64(cars[kBefore].size()), qint64(cars[kCame].size()), qint64(cars[kDealt].size()),
                     qint64(cars[kNotDealt].size()), visitCount(0)};
    QStringList cols{QStringLiteral("? AS FMoNotDealCar"), QStringLiteral("? AS CMoInFactoryCar"), QStringLiteral("? AS CMoDealCar"),
                     QStringLiteral("? AS CMoNotDealCar"), QStringLiteral("? AS CMoInFactoryCount")};
    const char* const kinds[] = {"First", "Generic", "Life", "Else"};
    for (int k = 0; k < 4; ++k) {
        cols << QStringLiteral("? AS CMo%1Car").arg(QLatin1String(kinds[k])) << QStringLiteral("? AS CMo%1Count").arg(QLatin1String(kinds[k]));
        row << qint64(cars[kKinds + k].size()) << visitCount(1 + k);
    }
    repairstat::prepareRepairStat(c, store::Sql(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")), row));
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
    reOrders(c, 4, reDailyColumns(), kReReleased, w, "Y.OutDate");
}

// (10141) day: the cars received on that day.
void gbArrivedReport(Call& c)
{
    repairstat::beginRepairStat(c, 4, "SrvGBArrivedReport", 936);
    ReWhere w;
    w.company(c.text(1));
    const QString day = reDay(c.text(2));
    w.range(kRepairInDay, day, day);
    reOrders(c, 4, reDailyColumns(), kReArrived, w, "InDate");
}

// (10142) the cars in the workshop, not yet delivered.
void gbNotDeliveredReport(Call& c)
{
    repairstat::beginRepairStat(c, 3, "SrvGBNotDeliveredReport", 937);
    ReWhere w;
    w.company(c.text(1));
    reOrders(c, 3, reDailyColumns(), kReInWorkshop, w, "InDate");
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

// A number as SQLite holds it, null, integer or real, with SQLite's arithmetic, sums and rounding:
// the CIW statistics are added up here and give the cells the one statement gave.
struct CiwNum {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;

    static CiwNum read(sqlite3_stmt* s, int col)
    {
        CiwNum n;
        n.type = sqlite3_column_type(s, col);
        if (n.type == SQLITE_INTEGER)
            n.i = sqlite3_column_int64(s, col);
        else if (n.type == SQLITE_FLOAT)
            n.d = sqlite3_column_double(s, col);
        else
            n.type = SQLITE_NULL;
        return n;
    }
    double real() const { return type == SQLITE_INTEGER ? double(i) : d; }
    // IFNULL(n, 0)
    CiwNum orZero() const
    {
        CiwNum z = *this;
        if (z.type == SQLITE_NULL) {
            z.type = SQLITE_INTEGER;
            z.i = 0;
        }
        return z;
    }
    // a + b or a - b of two numbers that are not null: integers stay integers unless they overflow.
    friend CiwNum ciwAdd(const CiwNum& a, const CiwNum& b, bool minus = false)
    {
        CiwNum r;
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER
            && !(minus ? __builtin_sub_overflow(a.i, b.i, &r.i) : __builtin_add_overflow(a.i, b.i, &r.i))) {
            r.type = SQLITE_INTEGER;
            return r;
        }
        r.type = SQLITE_FLOAT;
        r.d = minus ? a.real() - b.real() : a.real() + b.real();
        return r;
    }
};

// SUM(): an integer while every value is one, else the real sum of all in their order.
struct CiwSum {
    double r = 0;
    qint64 i = 0;
    bool approx = false;
    qint64 count = 0;
    void add(const CiwNum& v)
    {
        if (v.type == SQLITE_NULL)
            return;
        ++count;
        r += v.real();
        if (v.type == SQLITE_INTEGER && !approx)
            approx = __builtin_add_overflow(i, v.i, &i);
        else
            approx = true;
    }
    CiwNum value() const
    {
        CiwNum n;
        if (count == 0)
            return n;
        n.type = approx ? SQLITE_FLOAT : SQLITE_INTEGER;
        n.i = i;
        n.d = r;
        return n;
    }
};

// ROUND(n, 2), as SQLite rounds: through its own printing of two decimals.
CiwNum ciwRound2(const CiwNum& n)
{
    if (n.type == SQLITE_NULL)
        return n;
    CiwNum out;
    out.type = SQLITE_FLOAT;
    out.d = n.real();
    if (out.d >= -4503599627370496.0 && out.d <= 4503599627370496.0) {
        char* z = sqlite3_mprintf("%.*f", 2, out.d);
        if (z)
            out.d = QByteArray(z).toDouble();
        sqlite3_free(z);
    }
    return out;
}

// (10144) settlement dates, account class (code or name): the settled orders with lines of the
// class, each with the class's hours, parts and additional items and its profit, then the class's
// totals and those of every class over the period's orders. -9001 when the class has no payer
// code. Costs and profits go out only to an operator who may see them (right 529). One statement
// reads the orders and sums each line table per order; the rows, the totals (added in the orders'
// id order, as SQLite's SUM adds them) and the settlement order are made here, in half the time
// that joining the sums, a window and a sort of the wide rows took in SQL.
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
    // Part 0 the item lines' sums per order (has, job, all jobs, work, all work, item, all items),
    // 1 the parts' and 2 the additional items' (has, sale, all sales, cost, all costs), 3 the orders.
    const store::Sql sql = QStringLiteral("WITH O AS (SELECT B.BillID AS BillID, IFNULL(B.Number, '') AS Number, IFNULL(CAR.LongName, '') AS LongName, "
                                    "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(Y.CheckOutDate, '') AS CheckOutDate FROM AAAAABG B "
                                    "JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) WHERE ") +
                         QLatin1String(kRepairLive) + QStringLiteral(" AND ") + QLatin1String(kReSettled) + w.sql + QStringLiteral("), IL AS (") +
                         reLineSums("AAAABXQ", classes,
                                    {{"Job", "IFNULL(L.Quantity, 0)"}, {"Work", "IFNULL(L.UseQuantity, 0)"}, {"Item", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}}) +
                         QStringLiteral("), PL AS (") +
                         reLineSums("AAAABYC", classes, {{"Sale", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}, {"Cost", "IFNULL(L.CostSumTo, 0)"}}) +
                         QStringLiteral("), XL AS (") +
                         reLineSums("AAAABYG", classes, {{"Sale", "IFNULL(L.DiscountSumTo, IFNULL(L.SumTo, 0))"}, {"Cost", "IFNULL(L.CostSumTo, 0)"}}) +
                         QStringLiteral(") SELECT 0, *, NULL, NULL, NULL, NULL FROM IL UNION ALL SELECT 1, *, NULL, NULL, NULL, NULL, NULL, NULL FROM PL "
                                        "UNION ALL SELECT 2, *, NULL, NULL, NULL, NULL, NULL, NULL FROM XL UNION ALL "
                                        "SELECT 3, BillID, NULL, NULL, NULL, NULL, NULL, NULL, NULL, Number, LongName, VINNumber, CheckOutDate FROM O");
    store::Stmt q(h, sql.text());
    q.bindAll(sql.values());
    struct Order {
        qint64 id = 0;
        QByteArray texts[4]; // number, plate, VIN, settlement
        CiwNum sums[3][7];
    };
    std::vector<Order> orders;
    QHash<qint64, int> byId;
    std::vector<int> inOrder; // the orders as O gave them
    const auto orderOf = [&](qint64 id) -> Order& {
        auto it = byId.constFind(id);
        if (it == byId.constEnd()) {
            it = byId.insert(id, int(orders.size()));
            orders.emplace_back().id = id;
        }
        return orders[size_t(*it)];
    };
    while (q.step()) {
        sqlite3_stmt* st = q.handle();
        const int part = sqlite3_column_int(st, 0);
        Order& o = orderOf(sqlite3_column_int64(st, 1));
        if (part == 3) {
            inOrder.push_back(int(&o - orders.data()));
            for (int t = 0; t < 4; ++t)
                o.texts[t] = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 9 + t)), sqlite3_column_bytes(st, 9 + t));
            continue;
        }
        for (int k = 0; k < 7; ++k)
            o.sums[part][k] = CiwNum::read(st, 2 + k);
    }
    if (!q.done())
        throw MethodError(q.error().toStdString());

    // Each order's row as the statement's R made it, and the totals over all orders in O's order.
    enum { rJob, rWork, rPart, rPartCost, rPlus, rPlusCost, rProfit, aJob, aWork, aPart, aPartCost, aPlus, aPlusCost, aProfit, rColumns };
    struct Row {
        const Order* order;
        CiwNum v[rColumns];
    };
    std::vector<Row> rows;
    rows.reserve(inOrder.size());
    CiwSum totals[rColumns];
    for (int at : inOrder) {
        const Order& o = orders[size_t(at)];
        const auto z = [&o](int part, int k) { return o.sums[part][k].orZero(); };
        const CiwNum has = ciwAdd(ciwAdd(z(0, 0), z(1, 0)), z(2, 0));
        Row r{&o, {}};
        // The class's (shift 0) or every class's (shift 1) hours, work, parts and their cost,
        // additional items and their cost, and the profit.
        const auto sums = [&z](CiwNum* v, int shift) {
            v[0] = z(0, 1 + shift);
            v[1] = z(0, 3 + shift);
            v[2] = z(1, 1 + shift);
            v[3] = z(1, 3 + shift);
            v[4] = z(2, 1 + shift);
            v[5] = z(2, 3 + shift);
            v[6] = ciwAdd(ciwAdd(ciwAdd(ciwAdd(z(0, 5 + shift), v[2]), v[3], true), v[4]), v[5], true);
        };
        sums(r.v, 0);
        sums(r.v + aJob, 1);
        for (int k = 0; k < rColumns; ++k)
            totals[k].add(r.v[k]);
        if (has.type == SQLITE_INTEGER ? has.i > 0 : has.d > 0)
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int d = a.order->texts[3].compare(b.order->texts[3]);
        return d != 0 ? d < 0 : a.order->id < b.order->id;
    });

    // The cells by column: the texts, then the numbers as the statement's columns gave them.
    static const char* const names[] = {"Number", "LongName", "VINNumber", "CheckOutDate", "JobTime", "WorkerTime", "PartAmount", "PartCost",
                                        "Plus", "PlusCost", "SumProfit", "TotalJobTime", "TotalWorkerTime", "TotalPartAmount",
                                        "TotalPartCost", "TotalPlus", "TotalPlusCost", "TotalSumProfit", "AllTotalJobTime",
                                        "AllTotalWorkerTime", "AllTotalPartAmount", "AllTotalPartCost", "AllTotalPlus", "AllTotalPlusCost",
                                        "AllTotalSumProfit"};
    constexpr int kTexts = 4, kNumbers = int(std::size(names)) - kTexts;
    // Per number column: the row value or total it shows, whether rounded, whether a cost.
    struct NumberColumn {
        int value;
        bool total, rounded, cost;
    };
    static const NumberColumn numbers[kNumbers] = {
        {rJob, false, false, false},     {rWork, false, false, false},   {rPart, false, true, false},    {rPartCost, false, true, true},
        {rPlus, false, true, false},     {rPlusCost, false, true, true}, {rProfit, false, true, true},   {rJob, true, false, false},
        {rWork, true, false, false},     {rPart, true, true, false},     {rPartCost, true, true, true},  {rPlus, true, true, false},
        {rPlusCost, true, true, true},   {rProfit, true, true, true},    {aJob, true, false, false},     {aWork, true, false, false},
        {aPart, true, true, false},      {aPartCost, true, true, true},  {aPlus, true, true, false},     {aPlusCost, true, true, true},
        {aProfit, true, true, true}};
    CiwNum totalCells[kNumbers];
    for (int k = 0; k < kNumbers; ++k)
        if (numbers[k].total) {
            const CiwNum t = totals[numbers[k].value].value();
            totalCells[k] = !costs && numbers[k].cost ? CiwNum{} : numbers[k].rounded ? ciwRound2(t) : t;
        }
    const auto cellOf = [&](const Row& r, int k) {
        const NumberColumn& n = numbers[k];
        if (n.total)
            return totalCells[k];
        if (!costs && n.cost)
            return CiwNum{};
        return n.rounded ? ciwRound2(r.v[n.value]) : r.v[n.value];
    };
    // A column's kind is its first value's that is not null; a text's width its widest.
    QList<wire::Field> fields;
    for (const char* n : names)
        fields.append({QLatin1String(n), wire::FieldType::Text, 0});
    std::vector<std::vector<CiwNum>> cells(rows.size(), std::vector<CiwNum>(size_t(kNumbers)));
    for (size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < kNumbers; ++k)
            cells[i][size_t(k)] = cellOf(rows[i], k);
    int kinds[kNumbers];
    for (int k = 0; k < kNumbers; ++k) {
        kinds[k] = SQLITE_NULL;
        for (size_t i = 0; i < rows.size() && kinds[k] == SQLITE_NULL; ++i)
            kinds[k] = cells[i][size_t(k)].type;
        if (kinds[k] != SQLITE_NULL)
            fields[kTexts + k].type = kinds[k] == SQLITE_INTEGER ? wire::FieldType::Integer : wire::FieldType::Float;
    }
    for (const Row& r : rows)
        for (int t = 0; t < kTexts; ++t)
            fields[t].size = qMax(fields[t].size, int(r.order->texts[t].size()));
    store::PacketRows out(fields);
    wire::CborOut& cbor = out.cbor();
    for (size_t i = 0; i < rows.size(); ++i) {
        out.row();
        for (int t = 0; t < kTexts; ++t) {
            const QByteArray& text = rows[i].order->texts[t];
            if (store::plainUtf8(reinterpret_cast<const uchar*>(text.constData()), text.size())) {
                cbor.head(3, quint64(text.size()));
                cbor.raw(text.constData(), text.size());
            } else {
                out.text(QString::fromUtf8(text));
            }
        }
        for (int k = 0; k < kNumbers; ++k) {
            const CiwNum& n = cells[i][size_t(k)];
            if (n.type == SQLITE_NULL)
                out.null();
            else if (n.type == SQLITE_INTEGER && kinds[k] != SQLITE_FLOAT)
                out.integer(n.i);
            else
                out.real(n.real());
        }
    }
    wire::Packet packet;
    packet.fields = fields;
    out.finish(&packet);
    c.prepare(QStringLiteral("QueryProvider"), std::move(packet));
    c.setResult(0);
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
