// More sales statistics: the sales of a period per department and per partner with its sales
// area, and the sales result of all goods per month of a fiscal year, per day of a month or per
// bill of a day. Both read the posted lines of the sales bill types (stored with the stock sign, so the
// sums are negated), decide the report right 431 here and keep costs and profits back without
// the cost right 529. Only schema names reach SQL text; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <QDate>

namespace server {
namespace salestatsmore {

constexpr int kSalesStatRight = 431;
constexpr int kSalesStatCostRight = 529;
const char* const kSalesStatTypes = "115, 116, 120, 121, 152, 166, 226, 227";

// The department of a line: its own, else the master call's (kept in projectid), else the bill's.
const char* const kSalesStatDepartment = "COALESCE(NULLIF(TRIM(L.BranchID), ''), NULLIF(TRIM(M.projectid), ''), TRIM(IFNULL(M.BranchID, '')))";

// "", "00000" and the dialogs' texts for all mean no restriction.
QString salesStatCond(const QString& id)
{
    const QString s = id.trimmed();
    if (s == md::kRoot || s.startsWith(QStringLiteral("全部")) || s.startsWith(QStringLiteral("所有")))
        return QString();
    return s;
}

QString salesStatDayAfter(const QString& d)
{
    return QDate::fromString(d.trimmed().left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate);
}

bool salesStatDate(const QString& d)
{
    return QDate::fromString(d.trimmed().left(10), Qt::ISODate).isValid();
}

namespace {

// " AND " the period (both days included) and the company with the companies below it, on bills `M`.
store::Sql salesStatPeriod(const QString& company, const QString& begin, const QString& end)
{
    store::Sql w(QStringLiteral(" AND M.Date >= ? AND M.Date < ?"), begin.trimmed().left(10), salesStatDayAfter(end));
    if (const QString co = salesStatCond(company); !co.isEmpty())
        w += store::Sql(QStringLiteral(" AND substr(IFNULL(M.CompanyID, ''), 1, length(?)) = ?"), co, co);
    return w;
}

} // namespace

// The posted, unreversed goods lines `L` of the sales types on bills `M` in the period (both days
// included, a stored time of day too) of the company and the companies whose IDs begin with it.
store::Sql salesStatLines(const QString& company, const QString& begin, const QString& end)
{
    return QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND M.BillType IN (%1) "
                          "AND IFNULL(L.WareID, '') <> '' AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120))")
               .arg(QLatin1String(kSalesStatTypes)) +
           salesStatPeriod(company, begin, end);
}

const char* const kSalesStatLineSide = "IFNULL(L.WareID, '') <> '' AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND "
                                       "+L.BillID IN (SELECT BillID FROM AAAAABG WHERE BillType = 120)))";

SalesStatSides salesStatSides(const QString& company, const QString& begin, const QString& end)
{
    SalesStatSides s;
    s.lines = store::Sql(QLatin1String(kSalesStatLineSide));
    s.bills = QStringLiteral("M.Draft = 2 AND +M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND M.BillType IN (%1)")
                  .arg(QLatin1String(kSalesStatTypes)) +
              salesStatPeriod(company, begin, end);
    return s;
}

store::Sql salesStatBillSums(const SalesStatSides& s, const QString& sums, const char* alias)
{
    return store::Sql::fill(QStringLiteral("(SELECT L.BillID AS bill, %1 FROM AAAAABB L WHERE %2 GROUP BY L.BillID) %3 CROSS JOIN AAAAABG M ON M.BillID = %3.bill"),
                            sums, s.lines, QLatin1String(alias));
}

store::Sql rangeCondition(const char* column, const QVariant& from, const QVariant& to)
{
    store::Sql w;
    if (!from.isNull())
        w += store::Sql(QStringLiteral(" AND %1 >= ?").arg(QLatin1String(column)), from);
    if (!to.isNull())
        w += store::Sql(QStringLiteral(" AND %1 < ?").arg(QLatin1String(column)), to);
    return w;
}

QVariant rangeBound(const md::IdSpan& span, int i, int parts)
{
    return i <= 0 || i >= parts ? QVariant() : QVariant(span.bound(i, parts));
}

store::Sql salesStatPrefix(const char* column, const QString& id)
{
    // The ID itself first: most rows hold it, and the equality spares them the substr.
    const QString v = salesStatCond(id);
    if (v.isEmpty())
        return store::Sql();
    return store::Sql(QStringLiteral(" AND (%1 = ? OR substr(IFNULL(%1, ''), 1, length(?)) = ?)").arg(QLatin1String(column)), v, v, v);
}

// The negated sums of a group of lines; the cost only for a holder of the cost right.
QString salesStatSums(bool seesCost, const char* costName)
{
    return QStringLiteral("0.0 - IFNULL(SUM(S.q), 0) AS Quantity, 0.0 - IFNULL(SUM(S.rq), 0) AS ReferQuantity, "
                          "0.0 - IFNULL(SUM(S.s), 0) AS SumTo, 0.0 - IFNULL(SUM(S.t), 0) AS TaxAtion, "
                          "0.0 - IFNULL(SUM(S.ts), 0) AS TaxSumTo, %1 AS %2")
        .arg(seesCost ? QStringLiteral("0.0 - IFNULL(SUM(S.c), 0)") : QStringLiteral("0.0"), QLatin1String(costName));
}

// user, company, first day, last day, var result: per department (every department the operator
// may see, with zeros when it sold nothing) and a row "其他" (code and ID "000") for the lines
// without a department; a line without its own department counts for its bill's (the master
// call's department, kept in projectid, as the ledger reads it). Rows on
// QueryProvider2: CodeName, SelfID, LongName, Quantity, ReferQuantity, SumTo, TaxAtion,
// TaxSumTo, costSumTo.
void departmentSaleStat(Call& c)
{
    md::requireArgs(c, 5, "SrvDepartmentSaleStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!salesStatDate(c.text(2)) || !salesStatDate(c.text(3))) {
        c.clearPrepared(md::kQueryProvider2);
        return c.setResult(-1);
    }
    md::requireRight(c, kSalesStatRight, 1);
    const bool seesCost = md::holdsRight(c, kSalesStatCostRight, 1);
    const store::Sql lines = salesStatLines(c.text(1), c.text(2), c.text(3));
    const QString sums = salesStatSums(seesCost, "costSumTo");
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAABS"));
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("WITH S AS (SELECT %4 AS dep, (L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)) AS q, "
                       "L.ReferQuantity AS rq, L.DiscountSumTo AS s, L.TaxAtion AS t, L.TaxSumTo AS ts, L.CostSumTo AS c "
                       "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %1) "
                       "SELECT * FROM (SELECT t.CodeName AS CodeName, t.SelfID AS SelfID, t.LongName AS LongName, %2 "
                       "FROM AAAAABS t LEFT JOIN S ON S.dep = t.SelfID WHERE IFNULL(t.deleted, 0) = 0 AND t.SelfID <> '00000' "
                       "AND %3 GROUP BY t.SelfID ORDER BY t.CodeName, t.SelfID) "
                       "UNION ALL SELECT '000', '000', '其他', %2 FROM S WHERE S.dep = ''"),
        lines, sums, visible, QLatin1String(kSalesStatDepartment));
    const int n = md::prepareRowsOrThrow(c, md::kQueryProvider2, db.handle(), sql.text(), sql.values());
    c.setResult(n);
}

// The arguments of SrvWareTradeStat with the statistics code "Z": 1 user, 2 company, 3 grid
// mode, 4 "Z", 5-13 bill types (unused), 14 stock account, 15-19 goods, partner, employee,
// department and warehouse, 20-22 unused, 23 first day, 24 last day, 25 business mode, 26 flat
// flag, 27 var result. Rows on QueryProvider, one per partner that has sales lines in the period:
// AreaID (empty for a partner without an area), CodeName, LongName, Quantity, ReferQuantity,
// SumTo, TaxSumTo, TaxAtion, COSTSumTo, PROFITSumTo.
void areaSaleStat(Call& c)
{
    md::requireArgs(c, 27, "SrvAreaSaleStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (c.text(3).trimmed().toUpper() != QLatin1String("Z") || !salesStatDate(c.text(22)) || !salesStatDate(c.text(23))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, kSalesStatRight, 1);
    const bool seesCost = md::holdsRight(c, kSalesStatCostRight, 1);
    store::Sql lines = salesStatLines(c.text(1), c.text(22), c.text(23));
    lines += salesStatPrefix("L.WareID", c.text(14));
    lines += salesStatPrefix("M.ClientID", c.text(15));
    lines += salesStatPrefix("M.PersonID", c.text(16));
    lines += salesStatPrefix("M.BranchID", c.text(17));
    lines += salesStatPrefix("L.StockID", c.text(18));
    const QString cost = seesCost ? QStringLiteral("0.0 - IFNULL(SUM(S.c), 0)") : QStringLiteral("0.0");
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("WITH S AS (SELECT M.ClientID AS partner, (L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)) AS q, L.ReferQuantity AS rq, L.DiscountSumTo AS s, "
                       "L.TaxAtion AS t, L.TaxSumTo AS ts, L.CostSumTo AS c FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                       "WHERE %1) "
                       "SELECT IFNULL(P.AreaID, '') AS AreaID, IFNULL(P.CodeName, '') AS CodeName, IFNULL(P.LongName, '') AS LongName, "
                       "0.0 - SUM(S.q) AS Quantity, 0.0 - SUM(S.rq) AS ReferQuantity, 0.0 - SUM(S.s) AS SumTo, "
                       "0.0 - SUM(S.ts) AS TaxSumTo, 0.0 - SUM(S.t) AS TaxAtion, %2 AS COSTSumTo, "
                       "%3 AS PROFITSumTo FROM S LEFT JOIN AAAAABY P ON P.SelfID = S.partner "
                       "GROUP BY S.partner ORDER BY P.CodeName, S.partner"),
        lines, cost, seesCost ? QStringLiteral("SUM(S.c) - SUM(S.s)") : QStringLiteral("0.0"));
    const int n = md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
    c.setResult(n);
}

// 1192: user, company, grid mode, date text ("YYYY", or "YYYY-MM-DD" for 'D'), kind 'Y' / 'M' /
// 'D', fiscal year, month, partner, employee, department, warehouse, var result. An accounting
// period is a month of the fiscal year (posting keeps bills in the fiscal year's months). Rows
// on QueryProvider: 'Y' Month1 (integer) per month with sales, 'M' Date1 per day of the month,
// 'D' Number, CodeName and LongName of the partner per sales bill of the day; each with the
// money received on those bills (HKSumTo), the sales income net of tax (XSSumTo) and the cost
// of the goods (CBSumTo, sent also without the cost right: the window shows the gross-profit
// rate to everyone); 'D' adds the cash and the other receipts (XJHKSumTo, YHHKSumTo) and the
// bill's invoiced amount (InvoiceSumTo).
void goodsSaleStat(Call& c)
{
    md::requireArgs(c, 12, "SrvGoodsSaleStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString kind = c.text(4).trimmed().toUpper();
    const int year = int(c.integer(5)), month = int(c.integer(6));
    QString begin, end;
    if (kind == QLatin1String("Y") && year >= 1900 && year <= 9999) {
        begin = QDate(year, 1, 1).toString(Qt::ISODate);
        end = QDate(year, 12, 31).toString(Qt::ISODate);
    } else if (kind == QLatin1String("M") && year >= 1900 && year <= 9999 && month >= 1 && month <= 12) {
        const QDate first(year, month, 1);
        begin = first.toString(Qt::ISODate);
        end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    } else if (kind == QLatin1String("D") && salesStatDate(c.text(3))) {
        begin = end = c.text(3).trimmed().left(10);
    } else {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 445, 1);
    store::Sql perBill;
    if (salesStatCond(c.text(9)).isEmpty()) {
        // Each bill's lines summed in the bill index's order, then the bills.
        SalesStatSides w = salesStatSides(c.text(1), begin, end);
        w.bills += salesStatPrefix("M.ClientID", c.text(7));
        w.bills += salesStatPrefix("M.PersonID", c.text(8));
        w.lines += salesStatPrefix("L.StockID", c.text(10));
        perBill = store::Sql::fill(QStringLiteral("SELECT M.BillID AS bill, substr(M.Date, 1, 10) AS day, 0.0 - S.xs AS xs, 0.0 - S.cb AS cb FROM %1 WHERE %2"),
                                   salesStatBillSums(w, QStringLiteral("SUM(L.DiscountSumTo) AS xs, SUM(L.CostSumTo) AS cb"), "S"), w.bills);
    } else {
        // A line's department may be its bill's: the bill joined to each line.
        store::Sql lines = salesStatLines(c.text(1), begin, end);
        lines += salesStatPrefix("M.ClientID", c.text(7));
        lines += salesStatPrefix("M.PersonID", c.text(8));
        lines += salesStatPrefix(kSalesStatDepartment, c.text(9));
        lines += salesStatPrefix("L.StockID", c.text(10));
        perBill = store::Sql::fill(QStringLiteral("SELECT M.BillID AS bill, substr(M.Date, 1, 10) AS day, 0.0 - SUM(L.DiscountSumTo) AS xs, "
                                                  "0.0 - SUM(L.CostSumTo) AS cb FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %1 GROUP BY M.BillID"),
                                   lines);
    }
    QString cash = bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_CASH_MONEY_ID")).trimmed();
    if (cash.isEmpty())
        cash = QStringLiteral("0000100003");
    const store::Sql with =
        // Each bill's money received (null without any) from the index of the bills' money lines
        // alone, which its second term admits: the bill index holds every journal line of the bill.
        store::Sql(QStringLiteral("WITH G AS (SELECT B.*, (SELECT SUM(N.SumTo) FROM AAAAAAN N WHERE N.BillID = B.bill AND N.Orientation = 1010 "
                                  "AND N.Orientation IN (1010, 1011, 1014)) AS hk, "
                                  "(SELECT SUM(CASE WHEN substr(IFNULL(N.AccountID, ''), 1, length(?)) = ? THEN N.SumTo ELSE 0 END) FROM AAAAAAN N "
                                  "WHERE N.BillID = B.bill AND N.Orientation = 1010 AND N.Orientation IN (1010, 1011, 1014)) AS xj FROM ("),
                   cash, cash) +
        perBill + QStringLiteral(") B) ");
    const QString sums = QStringLiteral("0.0 + IFNULL(SUM(G.hk), 0) AS HKSumTo, 0.0 + SUM(G.xs) AS XSSumTo, 0.0 + SUM(G.cb) AS CBSumTo");
    store::Sql sql;
    if (kind == QLatin1String("Y"))
        sql = with + QStringLiteral("SELECT CAST(substr(G.day, 6, 2) AS INTEGER) AS Month1, %1 FROM G GROUP BY 1 ORDER BY 1").arg(sums);
    else if (kind == QLatin1String("M"))
        sql = with + QStringLiteral("SELECT G.day AS Date1, %1 FROM G GROUP BY 1 ORDER BY 1").arg(sums);
    else
        sql = with + QStringLiteral("SELECT IFNULL(M.Number, '') AS Number, IFNULL(C.CodeName, '') AS CodeName, IFNULL(C.LongName, '') AS LongName, "
                                    "0.0 + IFNULL(G.hk, 0) AS HKSumTo, G.xs AS XSSumTo, G.cb AS CBSumTo, 0.0 + IFNULL(G.xj, 0) AS XJHKSumTo, "
                                    "0.0 + IFNULL(G.hk, 0) - IFNULL(G.xj, 0) AS YHHKSumTo, 0.0 + IFNULL(M.InvoiceSumTo, 0) AS InvoiceSumTo "
                                    "FROM G CROSS JOIN AAAAABG M ON M.BillID = G.bill LEFT JOIN AAAAABY C ON C.SelfID = M.ClientID "
                                    "ORDER BY M.Number, M.BillID");
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

} // namespace salestatsmore

void registerSalesStatsMoreMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvDepartmentSaleStat"), Access::Operator, Tx::None, salestatsmore::departmentSaleStat});
    r.add({0, QStringLiteral("SrvAreaSaleStat"), Access::Operator, Tx::None, salestatsmore::areaSaleStat});
    r.add({1192, QStringLiteral("SrvGoodsSaleStat"), Access::Operator, Tx::None, salestatsmore::goodsSaleStat});
}

} // namespace server
