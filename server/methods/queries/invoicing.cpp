// Invoicing of sales bills: the posted sales bills of a period with their amounts, discounts and
// what is settled and open (1301), the bills an operator ticks under a selection key (1302) and
// their goods lines summed per goods for the invoice (1303). Right 483; the key belongs to the
// operator, so two operators drawing the same key never mix their bills.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/store/Db.h"

#include <QDate>

#include <cmath>

namespace server {
namespace invoicing {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;

constexpr int kInvoiceRight = 483;
// The sales bills that go out to the customer and are invoiced; returns are not.
const char* const kInvoicedTypes = "115, 120, 121, 152, 166, 226";

// A bill's money lines (paid, discount, carriage) joined as J from their own index: the range
// finds them with one seek per bill, the IN admits the partial index (alone it seeks each
// orientation in turn: three seeks for a bill).
const char* const kMoneyLinesJoin =
    "LEFT JOIN AAAAAAN J ON J.BillID = M.BillID AND J.Orientation BETWEEN 1010 AND 1014 AND J.Orientation IN (1010, 1011, 1014)";

// A sum of the bill's journal money lines of one orientation, as a positive amount, over the
// bill's journal lines joined once (J): one look-up per bill for all the orientations.
QString journal(int orientation)
{
    return QStringLiteral("IFNULL(SUM(CASE WHEN J.Orientation = %1 THEN ABS(J.SumTo) END), 0.0)").arg(orientation);
}

// 1 user, 2 company, 3 partner ('' all), 4 first day, 5 last day, [6 first rows,] var result: one
// row per posted, unreversed sales bill of the period on QueryProvider, in date order: Number,
// Date, Summary, Memo, VchSumTo (the goods with tax as sold), InComeSumTo (carriage charged),
// ExpenseSumTo (the expense bills booked against it), IgnoreSumTo (the discount),
// GatheringSumTo (paid on the bill plus the discount), BalanceSumTo (what is still open),
// BillType, BillID. -1 for a malformed period. First rows above 0 prepare those alone, with the
// whole list's rows and sums beside them.
void saleBillSettleList(Call& c)
{
    md::requireArgs(c, 6, "SrvSaleBillSettleList");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kInvoiceRight, 1);
    const qint64 firstRows = c.count() >= 7 ? c.integer(5) : 0;
    if (!salesStatDate(c.text(3)) || !salesStatDate(c.text(4)) || firstRows < 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    // The type and stage are kept off the indexes: the bills come along the date index, and a
    // first part reads the days of its rows alone.
    store::Sql w(QStringLiteral("M.Draft = 2 AND +M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND +M.BillType IN (%1) "
                                "AND M.Date >= ? AND M.Date < ?")
                     .arg(QLatin1String(kInvoicedTypes)),
                 c.text(3).trimmed().left(10), salestatsmore::salesStatDayAfter(c.text(4)));
    w += salestatsmore::salesStatPrefix("M.CompanyID", c.text(1));
    if (const QString p = salesStatCond(c.text(2)); !p.isEmpty())
        w += store::Sql(QStringLiteral(" AND M.ClientID = ?"), p);
    // The goods lines' amount of each bill from one pass over the lines in their bills' order,
    // where the subquery seeks every bill's lines.
    const md::BillSums goodsSums(db.handle(), QStringLiteral("SELECT L.BillID, IFNULL(L.TaxSumTo, 0) FROM AAAAABB L "
                                                             "WHERE IFNULL(L.WareID, '') <> '' ORDER BY L.BillID, L.BillDetailID"),
                                 {});
    const QString vch = goodsSums.ok() ? QStringLiteral("IFNULL(0.0 - ycb_bill_sum(M.BillID), 0.0)")
                                       : QStringLiteral("IFNULL((SELECT 0.0 - SUM(IFNULL(L.TaxSumTo, 0)) FROM AAAAABB L WHERE L.BillID = M.BillID "
                                                        "AND IFNULL(L.WareID, '') <> ''), 0.0)");
    // The posted expense bills booked against a sales bill, summed per sales bill once: their
    // expense lines, whatever part of them was paid.
    const QString expenses = QStringLiteral(
        "WITH X AS MATERIALIZED (SELECT E.BackBillID AS b, SUM(ABS(N.SumTo)) AS e FROM AAAAABG E JOIN AAAAAAN N ON N.BillID = E.BillID "
        "AND N.Orientation = 1001 WHERE E.BillType IN (173, 174) AND E.Draft = 2 AND E.StageID IS NULL AND IFNULL(E.BackBillID, 0) > 0 "
        "AND IFNULL(E.OldAbolish, 'F') NOT IN ('T', '1') GROUP BY E.BackBillID) ");
    const store::Sql sql = expenses + store::Sql::fill(
        QStringLiteral("SELECT Number, Date, Summary, Memo, VchSumTo, InComeSumTo, ExpenseSumTo, IgnoreSumTo, GatheringSumTo, "
                       "VchSumTo + InComeSumTo - ExpenseSumTo - GatheringSumTo AS BalanceSumTo, BillType, BillID FROM ("
                       "SELECT IFNULL(M.Number, '') AS Number, substr(M.Date, 1, 10) AS Date, IFNULL(M.summary, '') AS Summary, "
                       "IFNULL(M.Memo, '') AS Memo, %5 AS VchSumTo, %2 AS InComeSumTo, IFNULL(MAX(X.e), 0.0) AS ExpenseSumTo, %3 AS IgnoreSumTo, "
                       "%4 + %3 AS GatheringSumTo, M.BillType AS BillType, M.BillID AS BillID FROM AAAAABG M "
                       "LEFT JOIN X ON X.b = M.BillID %6 WHERE %1 GROUP BY M.BillID) "
                       "ORDER BY Date, BillID"),
        w, journal(1014), journal(1011), journal(1010), vch, QLatin1String(kMoneyLinesJoin));
    // The day of the last of the first rows: the list is by day and bill, so those rows are
    // among the bills up to that day.
    QVariant lastDay;
    if (firstRows > 0)
        lastDay = md::value(db, QStringLiteral("SELECT substr(M.Date, 1, 10) FROM AAAAABG M WHERE %1 ORDER BY M.Date LIMIT 1 OFFSET ?").arg(w.text()),
                            w.values() + QVariantList{firstRows - 1});
    if (!lastDay.isValid()) {
        md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
        return c.setResult(0);
    }
    const QString upTo = QDate::fromString(lastDay.toString(), Qt::ISODate).addDays(1).toString(Qt::ISODate);
    // Grouped by an expression, the bills are read along the date index, not the whole table in
    // the order of their IDs.
    // The bills' conditions are the statement's only values: the day bound and the limit follow them.
    QString firstSql = sql.text();
    firstSql.replace(QStringLiteral(" WHERE %1 GROUP BY M.BillID").arg(w.text()), QStringLiteral(" WHERE %1 AND M.Date < ? GROUP BY +M.BillID").arg(w.text()));
    wire::Packet p;
    QString error;
    if (!store::queryEncodedPacket(db.handle(), firstSql + QStringLiteral(" LIMIT ?"), sql.values() + QVariantList{upTo, firstRows}, &p, &error))
        throw MethodError(error.toStdString());
    // The whole list's count and sums in one pass over the bills (along the type and date index:
    // no order wanted here), each with its goods lines' sum and its money rows, which follow it.
    const QString byType = QString(w.text()).replace(QLatin1String("+M.BillType"), QLatin1String("M.BillType"));
    store::Stmt whole(db.handle(), expenses + QStringLiteral("SELECT M.BillID, M.BillType, %2, J.Orientation, J.SumTo, IFNULL(X.e, 0.0) "
                                                             "FROM AAAAABG M LEFT JOIN X ON X.b = M.BillID %3 WHERE %1")
                                                  .arg(byType, vch, QLatin1String(kMoneyLinesJoin)));
    whole.bindAll(w.values());
    qint64 bills = 0, lastBill = 0;
    double goods = 0, income = 0, expense = 0, discount = 0, paid = 0, types = 0, ids = 0;
    while (whole.step()) {
        const qint64 bill = whole.integer(0);
        if (bills == 0 || bill != lastBill) {
            ++bills;
            lastBill = bill;
            ids += double(bill);
            types += whole.real(1);
            goods += whole.real(2);
            expense += whole.real(5);
        }
        const qint64 o = whole.integer(3); // 0 for a bill without money rows
        if (o == 1014 || o == 1011 || o == 1010)
            (o == 1014 ? income : o == 1011 ? discount : paid) += std::abs(whole.real(4));
    }
    if (!whole.error().isEmpty())
        throw MethodError(whole.error().toStdString());
    paid += discount;
    p.wholeRows = bills;
    p.wholeSums = {QVariant(), QVariant(), QVariant(), QVariant(), goods, income, expense, discount, paid, goods + income - expense - paid, types, ids};
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

// 1 user, 2 company, 3 selection key (0-9999), 4 bill ID, var result: 0 when the posted sales
// bill is recorded under the operator's key (again is no error); bill ID 0 clears the key for a
// new run; -1 for another bill or key.
void markInvoiceBill(Call& c)
{
    md::requireArgs(c, 5, "SrvMarkInvoiceBill");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    md::requireRight(c, kInvoiceRight, 1);
    const qint64 key = c.integer(2);
    const qint64 bill = qint64(c.real(3));
    if (key < 0 || key > 9999 || bill < 0)
        return c.refuse(-1, QStringLiteral("malformed selection"));
    if (bill == 0) {
        if (!md::runQuiet(db.handle(), QStringLiteral("DELETE FROM SRV_InvoiceMark WHERE UserID = ? AND MarkKey = ?"), {user, key}))
            throw MethodError("the selection cannot be cleared");
        return c.setResult(0);
    }
    const store::Sql w = store::Sql(QStringLiteral("M.BillID = ? AND M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%1)").arg(QLatin1String(kInvoicedTypes)), bill) +
                         salestatsmore::salesStatPrefix("M.CompanyID", c.text(1));
    if (md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG M WHERE ") + w.text(), w.values()).toInt() == 0)
        return c.refuse(-1, QStringLiteral("no such sales bill"));
    if (!md::runQuiet(db.handle(), QStringLiteral("INSERT OR IGNORE INTO SRV_InvoiceMark(UserID, MarkKey, BillID) VALUES(?, ?, ?)"),
                      {user, key, bill}))
        throw MethodError("the bill cannot be recorded");
    c.setResult(0);
}

// 1 user, 2 company, 3 selection key, var result: 0 with the goods lines of the operator's
// bills under the key summed per goods on QueryProvider: SelfID, LongName, Standard, WareType,
// UnitName0-3, UnitRate0-3, Quantity, DiscountSumTo, TaxAtion, TaxSumTo (as sold).
void invoiceGoodsSummary(Call& c)
{
    md::requireArgs(c, 4, "SrvInvoiceGoodsSummary");
    store::Db& db = md::requireDb(c);
    const QString user = c.requireOwnUser(0);
    md::requireRight(c, kInvoiceRight, 1);
    const QString unit = QStringLiteral(
        "IFNULL((SELECT U.UnitName FROM AAAAADK U WHERE U.WareID = G.SelfID AND U.UnitRowNumber = %1 LIMIT 1), %2) AS UnitName%1, "
        "IFNULL((SELECT U.UnitRate FROM AAAAADK U WHERE U.WareID = G.SelfID AND U.UnitRowNumber = %1 LIMIT 1), %3) AS UnitRate%1");
    const QString units = unit.arg(0).arg(QStringLiteral("IFNULL(G.UnitName0, '')"), QStringLiteral("1.0")) + QStringLiteral(", ")
                          + unit.arg(1).arg(QStringLiteral("''"), QStringLiteral("0.0")) + QStringLiteral(", ")
                          + unit.arg(2).arg(QStringLiteral("''"), QStringLiteral("0.0")) + QStringLiteral(", ")
                          + unit.arg(3).arg(QStringLiteral("''"), QStringLiteral("0.0"));
    const QString sql =
        QStringLiteral("SELECT G.SelfID AS SelfID, IFNULL(G.LongName, '') AS LongName, IFNULL(G.Standard, '') AS Standard, "
                       "IFNULL(G.WareType, '') AS WareType, %1, 0.0 - SUM(IFNULL(L.Quantity, 0) * %2) AS Quantity, "
                       "0.0 - SUM(IFNULL(L.DiscountSumTo, 0)) AS DiscountSumTo, 0.0 - SUM(IFNULL(L.TaxAtion, 0)) AS TaxAtion, "
                       "0.0 - SUM(IFNULL(L.TaxSumTo, 0)) AS TaxSumTo "
                       "FROM SRV_InvoiceMark K CROSS JOIN AAAAABB L ON L.BillID = K.BillID JOIN AAAAAFT G ON G.SelfID = L.WareID "
                       "WHERE K.UserID = ? AND K.MarkKey = ? AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND L.BillType = 120)) "
                       "GROUP BY G.SelfID ORDER BY G.CodeName, G.SelfID")
            .arg(units, md::lineRate("L"));
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql, {user, c.integer(2)});
    c.setResult(0);
}

} // namespace invoicing

void registerInvoicingMethods()
{
    Registry& r = Registry::instance();
    r.add({1301, QStringLiteral("SrvSaleBillSettleList"), Access::Operator, Tx::None, invoicing::saleBillSettleList});
    r.add({1302, QStringLiteral("SrvMarkInvoiceBill"), Access::Operator, Tx::Write, invoicing::markInvoiceBill});
    r.add({1303, QStringLiteral("SrvInvoiceGoodsSummary"), Access::Operator, Tx::None, invoicing::invoiceGoodsSummary});
}

} // namespace server
