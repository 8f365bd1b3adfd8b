// The smaller sales reports: the preferential amounts per partner, employee, warehouse or
// department, the week, month and year sales beside the transfers out of a warehouse, the watched
// goods of the business day report, the unsalable and best-selling goods and the day's purchases,
// sales and stock per goods. Each reads what posting writes (the posted lines with the stock sign,
// the account journal and the stock journal), decides its report right here and keeps costs back
// without the cost right 529. Only schema names reach SQL text; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/IdSums.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"

#include <sqlite3.h>

#include <QDate>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {
namespace salesperiphery {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;
using salestatsmore::salesStatDayAfter;
using salestatsmore::salesStatPrefix;

constexpr int kCostRight = 529;
const char* const kPurchaseTypes = "112, 113, 119, 122, 150, 156, 163, 224, 225";
const char* const kSalesTypes = "115, 116, 120, 121, 152, 166, 226, 227";

QString day(const QString& d) { return d.trimmed().left(10); }

// Posted, unreversed bills `M` of `types` from `begin` to `end` (both days included) of the
// company and the companies below it. The bills come along the type and date index: nearly
// every bill is out of a stage, which the stage's index would seek.
store::Sql postedBills(const char* types, const QString& company, const QString& begin, const QString& end)
{
    store::Sql w(QStringLiteral("M.Draft = 2 AND +M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND M.BillType IN (%1) "
                                "AND M.Date >= ? AND M.Date < ?")
                     .arg(QLatin1String(types)),
                 day(begin), salesStatDayAfter(end));
    w += salesStatPrefix("M.CompanyID", company);
    return w;
}

// Posted, unreversed goods lines `L` of bills `M` of `types` from `begin` to `end` (both days
// included) of the company and the companies below it.
store::Sql postedLines(const char* types, const QString& company, const QString& begin, const QString& end)
{
    return postedBills(types, company, begin, end) + QStringLiteral(" AND IFNULL(L.WareID, '') <> ''");
}

// The own-warehouse stock journal `J` of the company (and below) in `stock` ("00000": all).
store::Sql stockMoves(const QString& company, const QString& stock)
{
    store::Sql w(QStringLiteral("J.StockKind = 0"));
    w += salesStatPrefix("J.CompanyID", company);
    if (const QString s = salesStatCond(stock); !s.isEmpty())
        w += store::Sql(QStringLiteral(" AND J.StockID = ?"), s);
    return w;
}

// 1197: user, company, kind 'B' / 'E' / 'K' / 'D', partner, employee, warehouse, first day, last
// day, var result. The sales bills of the period (the kinds the preferential ledgers list) per
// partner, employee, warehouse or department (the line's, else its bill's): TaxAtion the amount with tax, PreferentialSumTo
// the discount the bill granted (its rows on the preferential account; a bill of several
// departments shares it by their amounts), ReceiveSumTo what was left to receive. A bill without
// the object counts for a row "其他" with an empty SelfID. 0 with the rows on QueryProvider.
void salePreferentialStat(Call& c)
{
    md::requireArgs(c, 9, "SrvSalePreferentialStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    const char* object = kind == QLatin1String("B")   ? "M.ClientID"
                         : kind == QLatin1String("E") ? "M.PersonID"
                         : kind == QLatin1String("K") ? "M.StockID"
                         : kind == QLatin1String("D") ? salestatsmore::kSalesStatDepartment
                                                      : nullptr;
    const char* table = kind == QLatin1String("B")   ? "AAAAABY"
                        : kind == QLatin1String("E") ? "AAAAADG"
                        : kind == QLatin1String("K") ? "AAAAAEO"
                                                     : "AAAAABS";
    if (!object || !salesStatDate(c.text(6)) || !salesStatDate(c.text(7))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 462, 1);
    const bool perLine = kind == QLatin1String("D");
    store::Sql where = perLine ? postedLines("115, 116, 121, 226, 227", c.text(1), c.text(6), c.text(7))
                               : postedBills("115, 116, 121, 226, 227", c.text(1), c.text(6), c.text(7));
    where += salesStatPrefix("M.ClientID", c.text(3));
    where += salesStatPrefix("M.PersonID", c.text(4));
    where += salesStatPrefix("M.StockID", c.text(5));
    const store::Sql account(QStringLiteral("?"), bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_PREFERENTIAL_ID")));
    // A department is a line's: a bill of several shares its discount by their amounts. The
    // other objects are the bill's, which then takes its discount whole, and its lines are
    // summed in the bill index's order before the bills are read.
    const QString perObject =
        perLine ? QStringLiteral("G AS (SELECT M.BillID AS bill, TRIM(IFNULL(%1, '')) AS obj, 0.0 - SUM(L.TaxSumTo) AS tax "
                                 "FROM AAAAABG M CROSS JOIN AAAAABB L ON L.BillID = M.BillID WHERE %2 GROUP BY M.BillID, 2), "
                                 "T AS (SELECT bill, SUM(tax) AS tax, COUNT(*) AS n FROM G GROUP BY bill), "
                                 "P AS (SELECT j.BillID AS bill, SUM(j.SumTo) AS pref FROM AAAAAAN j WHERE j.AccountID = %3 "
                                 "AND j.BillID IN (SELECT bill FROM T) GROUP BY j.BillID), "
                                 "R AS (SELECT G.obj AS obj, G.tax AS tax, IFNULL(P.pref, 0) * CASE WHEN ABS(T.tax) > 0.000001 "
                                 "THEN G.tax / T.tax ELSE 1.0 / T.n END AS pref FROM G JOIN T ON T.bill = G.bill LEFT JOIN P ON P.bill = G.bill) ")
                : QStringLiteral("G AS (SELECT M.BillID AS bill, TRIM(IFNULL(%1, '')) AS obj, S.tax AS tax FROM (SELECT L.BillID AS bill, "
                                 "0.0 - SUM(L.TaxSumTo) AS tax FROM AAAAABB L WHERE IFNULL(L.WareID, '') <> '' GROUP BY L.BillID) S "
                                 "CROSS JOIN AAAAABG M ON M.BillID = S.bill WHERE %2), "
                                 "P AS (SELECT j.BillID AS bill, SUM(j.SumTo) AS pref FROM AAAAAAN j WHERE j.AccountID = %3 GROUP BY j.BillID), "
                                 "R AS (SELECT G.obj AS obj, G.tax AS tax, IFNULL(P.pref, 0) AS pref FROM G LEFT JOIN P ON P.bill = G.bill) ");
    const store::Sql sql =
        QStringLiteral("WITH ") + store::Sql::fill(perObject, QLatin1String(object), where, account) +
        QStringLiteral("SELECT R.obj AS SelfID, CASE WHEN R.obj = '' THEN '' ELSE IFNULL(o.CodeName, '') END AS CodeName, "
                       "CASE WHEN R.obj = '' THEN '其他' ELSE IFNULL(o.LongName, '') END AS LongName, "
                       "0.0 + SUM(R.tax) AS TaxAtion, 0.0 + SUM(R.pref) AS PreferentialSumTo, 0.0 + SUM(R.tax) - SUM(R.pref) AS ReceiveSumTo "
                       "FROM R LEFT JOIN %1 o ON o.SelfID = R.obj GROUP BY R.obj ORDER BY R.obj = '', o.CodeName, R.obj")
            .arg(QLatin1String(table));
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
    c.setResult(0);
}

// 1148: user, company, grid mode, '', transfer type 136 / 137, three unused, warehouse, week's
// first and last day, month's first and 'last' day ("-31", compared as text), var result. The
// whole goods tree on QueryProvider: per goods the sales of the week, the month and the month's
// year, the stock now and the transfers of the type out of the warehouse in the week and the
// month; a class sums its goods. IntoPrice (kept back without the cost right) and PrepPrice1
// are the goods' latest purchase and sales prices.
void saleTransferAnalyse(Call& c)
{
    md::requireArgs(c, 14, "SrvSaleTransferAnalyse");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const qint64 type = c.integer(4);
    const QString weekFirst = day(c.text(9)), weekLast = day(c.text(10)), monthFirst = day(c.text(11)), monthLast = day(c.text(12));
    if ((type != 136 && type != 137) || !salesStatDate(weekFirst) || !salesStatDate(weekLast) || !salesStatDate(monthFirst) ||
        monthLast.size() != 10 || monthLast.left(8) != monthFirst.left(8)) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 431, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const QString company = c.text(1), stock = salesStatCond(c.text(8));
    const QString yearFirst = monthFirst.left(4) + QStringLiteral("-01-01"), yearLast = monthFirst.left(4) + QStringLiteral("-12-31");
    // The month's last day as text: the first of the next month bounds it.
    const QString monthEnd = QDate::fromString(monthFirst, Qt::ISODate).addMonths(1).addDays(-1).toString(Qt::ISODate);
    const QString weekEnd = salesStatDayAfter(weekLast), monthEndNext = salesStatDayAfter(std::min(monthEnd, monthLast));
    store::Sql sales = postedLines(kSalesTypes, company, yearFirst, yearLast);
    sales += QStringLiteral(" AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120))");
    sales += salesStatPrefix("L.StockID", stock);
    const store::Sql moves = stockMoves(company, stock);
    // Positional values first in the text, numbered ones after them.
    const int weekAt = int(moves.values().size()) + 1;
    const QVariantList numbered{weekFirst, weekEnd, monthFirst, monthEndNext, type};
    const QString w1 = QStringLiteral("?%1").arg(weekAt), w2 = QStringLiteral("?%1").arg(weekAt + 1),
                  m1 = QStringLiteral("?%1").arg(weekAt + 2), m2 = QStringLiteral("?%1").arg(weekAt + 3);
    // Where the bills are many, the year's sales are read in ranges of the bills. The stock and
    // the transfers have terms of their own, so that their sums added up per goods are the very
    // sums one read after the other gives.
    const md::IdSpan billSpan = md::idSpan(db.handle(), QStringLiteral("AAAAABG"));
    const int salesParts = md::coresToRunOn() > 1 && billSpan.size() >= md::billRangesFrom() ? 3 : 1;
    const auto read = [&](int part, IdSums& into) {
        if (part < salesParts) {
            const store::Sql range = salestatsmore::rangeCondition("M.BillID", salestatsmore::rangeBound(billSpan, part, salesParts),
                                                                   salestatsmore::rangeBound(billSpan, part + 1, salesParts));
            const store::Sql lines =
                QStringLiteral("SELECT L.WareID, M.Date, L.Quantity * ") + md::lineRate("L") + QStringLiteral(", L.DiscountSumTo FROM AAAAABG M CROSS JOIN AAAAABB L ON L.BillID = M.BillID WHERE ") +
                sales + range;
            into.addDated(lines.text(), lines.values(), {{weekFirst.toUtf8(), weekEnd.toUtf8(), 0}, {monthFirst.toUtf8(), monthEndNext.toUtf8(), 2}}, 4);
        } else if (part == salesParts) {
            into.add(QStringLiteral("SELECT J.WareID, 0, 0, 0, 0, 0, 0, SUM(J.Quantity), 0, 0, 0, 0 FROM SRV_StockMove J WHERE %1 GROUP BY J.WareID").arg(moves.text()),
                     moves.values(), false);
        } else {
            into.add(QStringLiteral("WITH JT AS (SELECT J.WareID AS ware, J.Date AS d, J.Quantity AS q, J.SumTo AS s FROM AAAAABG T "
                                    "CROSS JOIN SRV_StockMove J ON J.BillID = T.BillID WHERE %1 AND J.Quantity < 0 AND T.BillType = ?%6 "
                                    "AND T.Date >= min(%2, %4) AND T.Date < max(%3, %5)) "
                                    "SELECT ware, 0, 0, 0, 0, 0, 0, 0, SUM(CASE WHEN d >= %2 AND d < %3 THEN -q ELSE 0 END), "
                                    "SUM(CASE WHEN d >= %2 AND d < %3 THEN -s ELSE 0 END), SUM(CASE WHEN d >= %4 AND d < %5 THEN -q ELSE 0 END), "
                                    "SUM(CASE WHEN d >= %4 AND d < %5 THEN -s ELSE 0 END) FROM JT GROUP BY ware")
                         .arg(moves.text(), w1, w2, m1, m2, QString::number(weekAt + 4)),
                     moves.values() + numbered, false);
        }
    };
    // Every goods' sums go to itself and to each class above it: the year's sales lines, the stock
    // and the transfers of the type out (the journal rows of its bills in the week or the month),
    // read at once on spare connections from one moment of the books where they are to be had.
    IdSums sum(db.handle(), 11);
    sum.addInParts(c, salesParts + 2, read);
    sum.rollUpToClasses();
    const QString sql =
        QStringLiteral(
            "SELECT g.SelfID AS SelfID, IFNULL(g.ParentID, '') AS ParentID, IFNULL(g.CodeName, '') AS CodeName, "
            "IFNULL(g.LongName, '') AS LongName, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
            "IFNULL(g.NodeSum, 0) AS NodeSum, ycb_id_sum(g.SelfID, 0) AS WEEKQUANTITY, ycb_id_sum(g.SelfID, 1) AS WEEKSumTo, "
            "ycb_id_sum(g.SelfID, 2) AS MONTHQUANTITY, ycb_id_sum(g.SelfID, 3) AS MONTHSumTo, ycb_id_sum(g.SelfID, 4) AS YearQuantity, "
            "ycb_id_sum(g.SelfID, 5) AS YearSumTo, CASE WHEN IFNULL(g.NodeSum, 0) > 0 THEN 0.0 ELSE %1 END AS IntoPrice, "
            "CASE WHEN IFNULL(g.NodeSum, 0) > 0 THEN 0.0 ELSE 0.0 + IFNULL(g.prepPrice1, 0) END AS PrepPrice1, "
            "ycb_id_sum(g.SelfID, 6) AS Quantity, ycb_id_sum(g.SelfID, 7) AS WEEKOUTQUANTITY, ycb_id_sum(g.SelfID, 8) AS WEEKOUTSumTo, "
            "ycb_id_sum(g.SelfID, 9) AS MONTHOUTQUANTITY, ycb_id_sum(g.SelfID, 10) AS MONTHOUTSumTo "
            "FROM AAAAAFT g WHERE IFNULL(g.deleted, 0) = 0 AND g.SelfID <> '00000' ORDER BY g.ParentID, g.CodeName, g.SelfID")
            .arg(seesCost ? QStringLiteral("0.0 + IFNULL(g.IntoPrice, 0)") : QStringLiteral("0.0"));
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, {});
    c.setResult(0);
}

// The purchases and the sales of `ware` (all goods for an empty one) in the period, per goods:
// quantity and amount net of tax, sales negated to positive; each side's rows carry nil for the
// other side's figures.
store::Sql buySellSums(const QString& company, const QString& begin, const QString& end)
{
    const store::Sql buy = postedLines(kPurchaseTypes, company, begin, end);
    const store::Sql sell = postedLines(kSalesTypes, company, begin, end) +
                            QStringLiteral(" AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120))");
    return store::Sql::fill(QStringLiteral("SELECT L.WareID AS ware, SUM(L.Quantity * ") + md::lineRate("L") + QStringLiteral(") AS bq, SUM(L.DiscountSumTo) AS bs, 0.0 AS sq, 0.0 AS ss, 0.0 AS sc "
                          "FROM AAAAABG M CROSS JOIN AAAAAAP L ON L.BillID = M.BillID WHERE %1 GROUP BY L.WareID "
                          "UNION ALL SELECT L.WareID, 0.0, 0.0, -SUM(L.Quantity * ") + md::lineRate("L") + QStringLiteral("), -SUM(L.DiscountSumTo), -SUM(L.CostSumTo) "
                          "FROM AAAAABG M CROSS JOIN AAAAABB L ON L.BillID = M.BillID WHERE %2 GROUP BY L.WareID"),
                            buy, sell);
}

// 1181: user, company, operation, goods, sales flag, first day, last day, var result. 'A' puts
// the goods on the operator's purchase (0) or sales (1) list of the company, 'D' takes it off
// (-2 when it was not there); 'G' one row of the period's totals of all goods (BUYQUANTITY,
// BUYSumTo, SellQUANTITY, SellSumTo); 'R' one row per listed entry with those figures of its
// goods, -108 while nothing is listed.
void workingDayReport(Call& c)
{
    md::requireArgs(c, 8, "SrvWorkingDayReport");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    const QString op = c.text(2).trimmed().toUpper(), company = c.text(1).trimmed(), ware = c.text(3).trimmed();
    const qint64 flag = c.integer(4);
    md::requireRight(c, 443, 1);
    sqlite3* h = db.handle();
    if (op == QLatin1String("A") || op == QLatin1String("D")) {
        if (flag != 0 && flag != 1)
            return c.setResult(-1);
        if (op == QLatin1String("D")) {
            store::Stmt del(h, QStringLiteral("DELETE FROM SRV_WatchedWare WHERE UserID = ? AND CompanyID = ? AND WareID = ? AND IsSell = ?"));
            del.bindAll({user, company, ware, flag});
            del.step();
            return c.setResult(del.error().isEmpty() && db.changes() > 0 ? 0 : -2);
        }
        // Only an existing goods item that is not a class goes on a list.
        if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ? AND IFNULL(deleted, 0) = 0 AND IFNULL(NodeSum, 0) = 0 "
                                            "AND SelfID <> '00000'"),
                          {ware})
                .toLongLong() != 1)
            return c.setResult(-132);
        store::Stmt ins(h, QStringLiteral("INSERT OR IGNORE INTO SRV_WatchedWare(UserID, CompanyID, WareID, IsSell) VALUES(?, ?, ?, ?)"));
        ins.bindAll({user, company, ware, flag});
        ins.step();
        return c.setResult(ins.error().isEmpty() ? 0 : -1);
    }
    if ((op != QLatin1String("G") && op != QLatin1String("R")) || !salesStatDate(c.text(5)) || !salesStatDate(c.text(6))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const store::Sql sums = buySellSums(company, c.text(5), c.text(6));
    if (op == QLatin1String("G")) {
        md::prepareRowsOrThrow(c, md::kQueryProvider, h,
                               QStringLiteral("SELECT 0.0 + IFNULL(SUM(bq), 0) AS BUYQUANTITY, 0.0 + IFNULL(SUM(bs), 0) AS BUYSumTo, "
                                              "0.0 + IFNULL(SUM(sq), 0) AS SellQUANTITY, 0.0 + IFNULL(SUM(ss), 0) AS SellSumTo FROM (%1)")
                                   .arg(sums.text()),
                               sums.values());
        return c.setResult(0);
    }
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM SRV_WatchedWare WHERE UserID = ? AND CompanyID = ?"), {user, company}).toLongLong() == 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-108);
    }
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("WITH S AS (SELECT ware, SUM(bq) AS bq, SUM(bs) AS bs, SUM(sq) AS sq, SUM(ss) AS ss FROM (%1) GROUP BY ware) "
                       "SELECT IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, IFNULL(g.Standard, '') AS Standard, "
                       "IFNULL(g.WareType, '') AS WareType, 0.0 + IFNULL(S.bq, 0) AS BUYQUANTITY, 0.0 + IFNULL(S.bs, 0) AS BUYSumTo, "
                       "0.0 + IFNULL(S.sq, 0) AS SellQUANTITY, 0.0 + IFNULL(S.ss, 0) AS SellSumTo, w.IsSell AS IsSell, w.WareID AS SelfID "
                       "FROM SRV_WatchedWare w LEFT JOIN AAAAAFT g ON g.SelfID = w.WareID LEFT JOIN S ON S.ware = w.WareID "
                       "WHERE w.UserID = %2 AND w.CompanyID = %3 ORDER BY w.IsSell, g.CodeName, w.WareID"),
        sums, store::Sql(QStringLiteral("?"), user), store::Sql(QStringLiteral("?"), company));
    md::prepareRowsOrThrow(c, md::kQueryProvider, h, sql.text(), sql.values());
    c.setResult(0);
}

// 1099: user, company, grid mode, warehouse, basis 'B' / 'N' / 'E' / 'O', discount threshold
// (a fraction), first day, last day, mode 'U' / 'F', var result. Per goods that ever moved in
// the warehouse up to the last day: the period's purchases (INSTOCK), sales (OUTSTOCK, negative,
// only the lines sold at a discount rate above the threshold: amount after over before the line
// discount), other receipts (OTHERSTOCK: the stock bills' goods coming in), the stock (NOWSTOCK:
// before the period for basis 'E', at its end otherwise) and the base of the sales share
// (BASESELL: purchases, stock, stock before plus purchases, or other receipts by the basis).
// The client computes the share and filters by the mode.
void unsaleStat(Call& c)
{
    md::requireArgs(c, 10, "SrvUnsaleStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString basis = c.text(4).trimmed().toUpper(), mode = c.text(8).trimmed().toUpper();
    const double discount = c.real(5);
    if (basis.size() != 1 || !QStringLiteral("BNEO").contains(basis) || (mode != QLatin1String("U") && mode != QLatin1String("F")) ||
        !std::isfinite(discount) || discount < 0 || discount > 1 || !salesStatDate(c.text(6)) || !salesStatDate(c.text(7))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 431, 1);
    const QString company = c.text(1), stock = salesStatCond(c.text(3));
    // The binds in the order of the text: the stock journal, the sales, then the numbered days.
    // Purchases, receipts and stock come from the journal alone (its summing index holds them).
    const store::Sql moves = stockMoves(company, stock);
    store::Sql sell = postedLines(kSalesTypes, company, c.text(6), c.text(7));
    sell += store::Sql(QStringLiteral(" AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120)) AND "
                                      "(CASE WHEN ABS(L.SumTo) > 0.000001 THEN L.DiscountSumTo / L.SumTo ELSE 1.0 END) > ?"),
                       discount);
    sell += salesStatPrefix("L.StockID", stock);
    const int at = int(moves.values().size() + sell.values().size()) + 1;
    const QString from = QStringLiteral("?%1").arg(at), to = QStringLiteral("?%1").arg(at + 1);
    // Stock: before the period for 'E', at its end for the others.
    const QString stockBound = basis == QLatin1String("E") ? from : to;
    // The sums per goods: purchases, purchases' reference quantity, sales, theirs, stock, its, other
    // receipts, theirs, and whether the goods moved.
    IdSums sum(db.handle(), 9);
    // For one warehouse the sales lines are read first, in their bills' order, and only those of
    // the warehouse look up their bill: a year's sales bills are several times the lines of one.
    const QString salesLines = stock.isEmpty() ? QStringLiteral("AAAAABG M CROSS JOIN AAAAABB L ON L.BillID = M.BillID")
                                               : QStringLiteral("AAAAABB L INDEXED BY ix_AAAAABB_BillSums CROSS JOIN AAAAABG M ON M.BillID = L.BillID");
    const store::Sql sums = store::Sql::fill(
        QStringLiteral(
            "WITH JM AS (SELECT J.WareID AS ware, IFNULL(J.Date, '') AS d, J.BillType AS t, J.Quantity AS q, J.ReferQuantity AS r "
                "FROM SRV_StockMove J WHERE %2) "
                "SELECT L.WareID AS ware, 0.0 AS iq, 0.0 AS ir, SUM(L.Quantity * ") + md::lineRate("L") + QStringLiteral(") AS sq, SUM(L.ReferQuantity) AS sr, 0.0 AS nq, "
                "0.0 AS nr, 0.0 AS oq, 0.0 AS orr, 0 AS moved FROM %8 WHERE %1 GROUP BY L.WareID "
                "UNION ALL SELECT ware, SUM(CASE WHEN d >= %3 AND d < %5 AND t IN (%6) THEN q ELSE 0 END), "
                "SUM(CASE WHEN d >= %3 AND d < %5 AND t IN (%6) THEN r ELSE 0 END), 0, 0, "
                "SUM(CASE WHEN d < %4 THEN q ELSE 0 END), SUM(CASE WHEN d < %4 THEN r ELSE 0 END), "
                "SUM(CASE WHEN q > 0 AND d >= %3 AND d < %5 AND t NOT IN (0, %6, %7) THEN q ELSE 0 END), "
                "SUM(CASE WHEN q > 0 AND d >= %3 AND d < %5 AND t NOT IN (0, %6, %7) THEN r ELSE 0 END), "
            "1 FROM JM WHERE d < %5 GROUP BY ware"),
        sell, moves, from, stockBound, to, QLatin1String(kPurchaseTypes), QLatin1String(kSalesTypes), salesLines);
    sum.add(sums.text(), sums.values() + QVariantList{day(c.text(6)), salesStatDayAfter(c.text(7))}, false);
    const auto x = [](int term) { return QStringLiteral("ycb_id_sum(g.SelfID, %1)").arg(term); };
    const char b0 = basis.at(0).toLatin1();
    const QString base = b0 == 'B' ? x(0) : b0 == 'N' ? x(4) : b0 == 'E' ? x(4) + QStringLiteral(" + ") + x(0) : x(6);
    const QString baseRefer = b0 == 'B' ? x(1) : b0 == 'N' ? x(5) : b0 == 'E' ? x(5) + QStringLiteral(" + ") + x(1) : x(7);
    QString sql = QStringLiteral("SELECT g.SelfID AS SelfID, IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, "
                                 "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea");
    const char* const names[] = {"INSTOCKQUANTITY",    "INSTOCKREFERQUANTITY",  "OUTSTOCKQUANTITY",   "OUTSTOCKREFERQUANTITY",
                                 "NOWSTOCKQUANTITY",   "NOWSTOCKREFERQUANTITY", "OTHERSTOCKQUANTITY", "OTHERSTOCKREFERQUANTITY"};
    for (int i = 0; i < 8; ++i)
        sql += QStringLiteral(", %1 AS %2").arg(x(i), QLatin1String(names[i]));
    sql += QStringLiteral(", 0.0 + %1 AS BASESELLQUANTITY, 0.0 + %2 AS BASESELLREFERQUANTITY FROM AAAAAFT g "
                          "WHERE ycb_id_has(g.SelfID) AND %3 > 0 AND IFNULL(g.deleted, 0) = 0 ORDER BY g.CodeName, g.SelfID")
               .arg(base, baseRefer, x(8));
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, {});
    c.setResult(0);
}

// 1358: user, login company, day, filter (0 every goods, 1 not all empty, 2 purchases, 3 sales, 4
// stock not 0), var result. Per goods: the day's purchases (i*: quantity, amount, average price),
// sales (o*: quantity, amount, cost, gross profit, average price) and the stock at the day's end
// (s*: quantity, value, average price). Purchase amounts and prices, costs, profits and stock
// values are 0 without the cost right.
void buySaleDayStat(Call& c)
{
    md::requireArgs(c, 5, "SrvBuySaleDayStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const qint64 filter = c.integer(3);
    if (!salesStatDate(c.text(2)) || filter < 0 || filter > 4) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 457, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const store::Sql sums = buySellSums(c.text(1), c.text(2), c.text(2));
    const store::Sql moves = stockMoves(c.text(1), QString());
    const int dayAt = int(sums.values().size() + moves.values().size()) + 1;
    const char* const filters[] = {"1", "ABS(X.bq) + ABS(X.bs) + ABS(X.sq) + ABS(X.ss) + ABS(X.kq) + ABS(X.ks) > 0.000001",
                                   "ABS(X.bq) + ABS(X.bs) > 0.000001", "ABS(X.sq) + ABS(X.ss) > 0.000001", "ABS(X.kq) > 0.000001"};
    const QString cost = seesCost ? QString() : QStringLiteral("0.0 * ");
    // The sums per goods: purchases (quantity, amount), sales (quantity, amount, cost) and the
    // stock at the day's end (quantity, value).
    IdSums sum(db.handle(), 7);
    const store::Sql stock = store::Sql::fill(QStringLiteral("SELECT ware, bq, bs, sq, ss, sc, 0.0 AS kq, 0.0 AS ks FROM (%1) "
                                                             "UNION ALL SELECT J.WareID, 0, 0, 0, 0, 0, SUM(J.Quantity), SUM(J.SumTo) FROM SRV_StockMove J "
                                                             "WHERE %2 AND IFNULL(J.Date, '') < ?%3 GROUP BY J.WareID"),
                                              sums, moves, QString::number(dayAt));
    sum.add(stock.text(), stock.values() + QVariantList{salesStatDayAfter(c.text(2))}, false);
    // Every goods with its sums or zeros.
    const QString sql =
        QStringLiteral(
            "SELECT X.SelfID AS SelfID, IFNULL(X.CodeName, '') AS CodeName, IFNULL(X.LongName, '') AS LongName, "
            "IFNULL(X.Standard, '') AS Standard, IFNULL(X.WareType, '') AS WareType, IFNULL(X.ProducingArea, '') AS ProducingArea, "
            "0.0 + X.bq AS iQuantity, %2X.bs AS iSumTo, %2CASE WHEN ABS(X.bq) > 0.000001 THEN X.bs / X.bq ELSE 0 END AS iPrice, "
            "0.0 + X.sq AS oQuantity, 0.0 + X.ss AS oSumTo, %2X.sc AS oCost, %2(X.ss - X.sc) AS oGrossProfit, "
            "CASE WHEN ABS(X.sq) > 0.000001 THEN X.ss / X.sq ELSE 0 END AS oPrice, 0.0 + X.kq AS sQuantity, %2X.ks AS sSumTo, "
            "%2CASE WHEN ABS(X.kq) > 0.000001 THEN X.ks / X.kq ELSE 0 END AS sPrice, IFNULL(X.OCodeName, '') AS oCodeName, "
            "IFNULL(X.TrueCode, '') AS TrueCode, IFNULL(X.WareSourceCode, '') AS WareSourceCode "
            "FROM (SELECT g.SelfID, g.CodeName, g.LongName, g.Standard, g.WareType, g.ProducingArea, g.OCodeName, g.TrueCode, "
            "g.WareSourceCode, ycb_id_sum(g.SelfID, 0) AS bq, ycb_id_sum(g.SelfID, 1) AS bs, ycb_id_sum(g.SelfID, 2) AS sq, "
            "ycb_id_sum(g.SelfID, 3) AS ss, ycb_id_sum(g.SelfID, 4) AS sc, ycb_id_sum(g.SelfID, 5) AS kq, "
            "ycb_id_sum(g.SelfID, 6) AS ks FROM AAAAAFT g WHERE IFNULL(g.deleted, 0) = 0 AND IFNULL(g.NodeSum, 0) = 0 "
            "AND g.SelfID <> '00000') X WHERE %1 ORDER BY X.CodeName, X.SelfID")
            .arg(QLatin1String(filters[filter]), cost);
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, {});
    c.setResult(0);
}

} // namespace salesperiphery

void registerSalesPeripheryMethods()
{
    Registry& r = Registry::instance();
    r.add({1197, QStringLiteral("SrvSalePreferentialStat"), Access::Operator, Tx::None, salesperiphery::salePreferentialStat});
    r.add({1148, QStringLiteral("SrvSaleTransferAnalyse"), Access::Operator, Tx::None, salesperiphery::saleTransferAnalyse});
    r.add({1181, QStringLiteral("SrvWorkingDayReport"), Access::Operator, Tx::Write, salesperiphery::workingDayReport});
    r.add({1099, QStringLiteral("SrvUnsaleStat"), Access::Operator, Tx::None, salesperiphery::unsaleStat});
    r.add({1358, QStringLiteral("SrvBuySaleDayStat"), Access::Operator, Tx::None, salesperiphery::buySaleDayStat});
}

} // namespace server
