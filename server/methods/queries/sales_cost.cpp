// The sales cost statistics: the posted sales bills of a period with their sales amount, cost and
// discount (1124), and the goods lines of one of them with sales and cost prices (1125). Right
// 431 opens both; costs stay back without the cost right 529. Reversed bills and their red
// copies are listed, marked by OldAbolish "T". Only schema names reach SQL text.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/store/Db.h"

#include <vector>

namespace server {
namespace salescost {

using salestatsmore::kSalesStatTypes;
using salestatsmore::salesStatBillSums;
using salestatsmore::salesStatDate;
using salestatsmore::salesStatPrefix;

constexpr int kSaleCostRight = 431;
constexpr int kCostRight = 529;

// Goods lines of a sales bill; an exchange bill's lines going out count too.
const char* const kSoldLines = "IFNULL(L.WareID, '') <> '' AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120))";
const char* const kReversed = "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') OR IFNULL(M.Abolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END";

// 1 user, 2 company, 3 grid mode, 4 0, 5 2, 6 first day, 7 last day, 8 partner, 9 employee,
// 10 warehouse, 11 goods, 12 department, [13 first rows], var result: one row per posted sales
// bill of the period (both days included) that has goods lines under the conditions, in date
// order; the amounts are those lines' as sold (returns negative). Rows on QueryProvider: BillType,
// BillID, 单据编号, 日期, 摘要, 销售金额, 销售成本, 优惠金额, 往来单位, 经手人, 制单人, OldAbolish.
// First rows above 0 prepare those alone, with the whole list's rows and sums beside them. -1 for
// a malformed period.
void saleCostBills(Call& c)
{
    md::requireArgs(c, 13, "SrvSaleCostBills");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kSaleCostRight, 1);
    const qint64 firstRows = c.count() >= 14 ? c.integer(12) : 0;
    if (firstRows < 0 || !salesStatDate(c.text(5)) || !salesStatDate(c.text(6))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    // Reversed bills are listed too (in red): the bills' side without salesStatSides' test of them.
    salestatsmore::SalesStatSides w;
    w.lines = store::Sql(QLatin1String(salestatsmore::kSalesStatLineSide));
    w.bills = store::Sql(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%1) AND M.Date >= ? AND M.Date < ?").arg(QLatin1String(kSalesStatTypes)),
                         c.text(5).trimmed().left(10), salestatsmore::salesStatDayAfter(c.text(6)));
    w.bills += salesStatPrefix("M.CompanyID", c.text(1));
    w.bills += salesStatPrefix("M.ClientID", c.text(7));
    w.bills += salesStatPrefix("M.PersonID", c.text(8));
    w.lines += salesStatPrefix("L.StockID", c.text(9));
    w.lines += salesStatPrefix("L.WareID", c.text(10));
    w.bills += salesStatPrefix("M.BranchID", c.text(11));
    const QString amount = QStringLiteral("0.0 - SUM(IFNULL(L.DiscountSumTo, 0))"), cost = QStringLiteral("0.0 - SUM(IFNULL(L.CostSumTo, 0))");
    const QString row = QStringLiteral(
        "SELECT M.BillType AS BillType, M.BillID AS BillID, IFNULL(M.Number, '') AS \"单据编号\", "
        "substr(M.Date, 1, 10) AS \"日期\", IFNULL(M.summary, '') AS \"摘要\", %1 AS \"销售金额\", %2 AS \"销售成本\", "
        "IFNULL((SELECT SUM(J.SumTo) FROM AAAAAAN J WHERE J.BillID = M.BillID AND J.Orientation = 1011), 0.0) AS \"优惠金额\", "
        "IFNULL(P.LongName, '') AS \"往来单位\", IFNULL(E.LongName, '') AS \"经手人\", IFNULL(A.LongName, '') AS \"制单人\", "
        "%3 AS OldAbolish FROM %4 LEFT JOIN AAAAABY P ON P.SelfID = M.ClientID "
        "LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID LEFT JOIN AAAAADG A ON A.SelfID = M.AuditingMan WHERE %5");
    const store::Sql billSums = salesStatBillSums(w, QStringLiteral("%1 AS amount, %2 AS cost").arg(amount, cost), "S");
    if (firstRows == 0) {
        const store::Sql sql = store::Sql::fill(row, QStringLiteral("S.amount"), seesCost ? QStringLiteral("S.cost") : QStringLiteral("0.0"),
                                                QLatin1String(kReversed), billSums, w.bills + QStringLiteral(" ORDER BY M.Date, M.BillID"));
        return c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
    }
    // A first part: the bills along the date index (their type and stage kept off the indexes),
    // each with its lines' sums sought, stopping at the first rows.
    const auto ofLines = [&](const QString& e) {
        return store::Sql::fill(QStringLiteral("(SELECT %1 FROM AAAAABB L WHERE L.BillID = M.BillID AND %2)"), e, w.lines);
    };
    const store::Sql bills(QString(w.bills.text())
                               .replace(QLatin1String("M.StageID IS NULL"), QLatin1String("+M.StageID IS NULL"))
                               .replace(QLatin1String("M.BillType IN"), QLatin1String("+M.BillType IN")),
                           w.bills.values());
    const store::Sql firstBills =
        bills + QStringLiteral(" AND EXISTS ") + ofLines(QStringLiteral("1")) + QStringLiteral(" ORDER BY M.Date, M.BillID LIMIT %1").arg(firstRows);
    const store::Sql first = store::Sql::fill(row, ofLines(amount), seesCost ? ofLines(cost) : store::Sql(QStringLiteral("0.0")), QLatin1String(kReversed),
                                              QStringLiteral("AAAAABG M"), firstBills);
    wire::Packet p;
    QString error;
    if (!store::queryEncodedPacket(db.handle(), first.text(), first.values(), &p, &error))
        throw MethodError(error.toStdString());
    if (p.encodedRows >= firstRows) {
        // The whole list's count and sums from one pass over the bills' line sums without names
        // or order; the discounts from one read of the discount rows, whose bills are tested here
        // (a sought sum a bill cost half the pass).
        const store::Sql everyBill = store::Sql::fill(QStringLiteral("SELECT M.BillID, M.BillType, S.amount, S.cost FROM %1 WHERE %2"), billSums, w.bills);
        store::Stmt all(db.handle(), everyBill.text());
        all.bindAll(everyBill.values());
        std::vector<bool> listed;
        double sums[5] = {};
        qint64 rows = 0;
        for (; all.step(); ++rows) {
            const qint64 bill = all.integer(0);
            if (bill >= 0 && bill < (qint64(1) << 31)) {
                if (size_t(bill) >= listed.size())
                    listed.resize(size_t(bill) * 2 + 1);
                listed[size_t(bill)] = true;
            }
            sums[0] += double(all.integer(1));
            sums[1] += double(bill);
            sums[2] += all.real(2);
            sums[3] += seesCost ? all.real(3) : 0.0;
        }
        if (!all.error().isEmpty())
            throw MethodError(all.error().toStdString());
        store::Stmt discounts(db.handle(), QStringLiteral("SELECT J.BillID, J.SumTo FROM AAAAAAN J WHERE J.Orientation = 1011"));
        while (discounts.step())
            if (const qint64 bill = discounts.integer(0); bill >= 0 && size_t(bill) < listed.size() && listed[size_t(bill)])
                sums[4] += discounts.real(1);
        if (!discounts.error().isEmpty())
            throw MethodError(discounts.error().toStdString());
        static const char* const kSummed[] = {"BillType", "BillID", "销售金额", "销售成本", "优惠金额"};
        p.wholeRows = rows;
        for (const wire::Field& f : std::as_const(p.fields)) {
            QVariant sum;
            for (int i = 0; i < 5; ++i)
                if (f.name == QString::fromUtf8(kSummed[i]))
                    sum = sums[i];
            p.wholeSums.append(sum);
        }
    }
    const int n = int(p.encodedRows);
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(n);
}

// 1 user, 2 company, 3 bill type, 4 bill ID, var result: the goods lines of that posted sales
// bill as sold, in base units. Rows on QueryProvider: CodeName, LongName, 商品型号, 销售单价, 成本单价,
// 销售数量, 单位, 销售金额, 成本金额, 往来单位, 经手人, 仓库. -1 when the bill is no posted sales bill of that type
// in the operator's company.
void saleCostBillLines(Call& c)
{
    md::requireArgs(c, 5, "SrvSaleCostBillLines");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kSaleCostRight, 1);
    const int type = int(c.integer(2));
    const qint64 bill = c.integer(3);
    const store::Sql w = store::Sql(QStringLiteral("M.BillID = ? AND M.BillType = ? AND M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%1)")
                                        .arg(QLatin1String(kSalesStatTypes)),
                                    bill, type) +
                         salesStatPrefix("M.CompanyID", c.text(1));
    if (bill <= 0 || md::value(db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG M WHERE ") + w.text(), w.values()).toInt() == 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const QString cost = seesCost ? QStringLiteral("0.0 - IFNULL(L.CostSumTo, 0)") : QStringLiteral("0.0");
    // In the goods' base unit, with the unit named: a line of 箱 sums with one of 个, and the
    // prices are those of one base unit.
    const QString qty = QStringLiteral("(0.0 - IFNULL(%1, 0))").arg(md::lineBaseQty("L"));
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("SELECT IFNULL(W.CodeName, '') AS CodeName, IFNULL(W.LongName, '') AS LongName, IFNULL(W.WareType, '') AS \"商品型号\", "
                       "CASE WHEN %1 = 0 THEN 0.0 ELSE (0.0 - IFNULL(L.DiscountSumTo, 0)) / %1 END AS \"销售单价\", "
                       "CASE WHEN %1 = 0 THEN 0.0 ELSE (%2) / %1 END AS \"成本单价\", %1 AS \"销售数量\", %5 AS \"单位\", "
                       "0.0 - IFNULL(L.DiscountSumTo, 0) AS \"销售金额\", %2 AS \"成本金额\", IFNULL(P.LongName, '') AS \"往来单位\", "
                       "IFNULL(E.LongName, '') AS \"经手人\", IFNULL(K.LongName, '') AS \"仓库\" "
                       "FROM AAAAABG M CROSS JOIN AAAAABB L ON L.BillID = M.BillID LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID "
                       "LEFT JOIN AAAAABY P ON P.SelfID = M.ClientID LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID "
                       "LEFT JOIN AAAAAEO K ON K.SelfID = IFNULL(NULLIF(L.StockID, ''), M.StockID) "
                       "WHERE %3 AND %4 ORDER BY L.BillDetailID"),
        qty, cost, w, QLatin1String(kSoldLines), md::baseUnitName("W"));
    md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
    c.setResult(0);
}

} // namespace salescost

void registerSalesCostMethods()
{
    Registry& r = Registry::instance();
    r.add({1124, QStringLiteral("SrvSaleCostBills"), Access::Operator, Tx::None, salescost::saleCostBills});
    r.add({1125, QStringLiteral("SrvSaleCostBillLines"), Access::Operator, Tx::None, salescost::saleCostBillLines});
}

} // namespace server
