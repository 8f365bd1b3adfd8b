// Batch price editing (30039): the goods lines of the draft sales bills or of the stored sales
// orders of a period summed per goods and unit, and a new unit price written into all of them
// with the amounts, taxes and bill totals that follow from it. Right 416; only drafts and stored
// orders change, never a posted bill.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/store/Db.h"

#include <cmath>

namespace server {
namespace draftprices {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;

constexpr int kDraftPriceRight = 416;
constexpr double kMaxPrice = 1e9;

bool isOrderType(int t)
{
    return t == 105 || t == 106 || t == 107 || t == 111 || t == 114;
}

struct Books {
    const char* master;
    const char* lines;
    const char* state;
};

// 1 user, 2 company, 3 "RD" / "RO" read, "UD" / "UO" update (drafts of AAAAABG, stored orders of
// AAAAABJ), 4 first day, 5 last day, 6 partner, 7 goods, 8 unit, 9 bill type, 10 price, var
// result. Reading prepares on QueryProvider one row per goods and unit of the selected bills:
// CodeName, LongName, Standard, WareType, UnitName, Quantity, Price, SumTo, SelfID, IndexID,
// UnitID. Updating sets the unit price of those lines of the goods and unit and answers how many
// lines changed. -1 for a malformed request or a price that is no number from 0 up.
void draftPriceEdit(Call& c)
{
    md::requireArgs(c, 11, "SrvDraftPriceEdit");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kDraftPriceRight, 1);
    const QString op = c.text(2).trimmed().toUpper();
    const int type = int(c.integer(8));
    const bool orders = op.endsWith(QLatin1Char('O'));
    const bool read = op.startsWith(QLatin1Char('R'));
    if ((op != QLatin1String("RD") && op != QLatin1String("RO") && op != QLatin1String("UD") && op != QLatin1String("UO"))
        || !salesStatDate(c.text(3)) || !salesStatDate(c.text(4)) || type <= 0 || isOrderType(type) != orders) {
        c.clearPrepared(md::kQueryProvider);
        return c.refuse(-1, QStringLiteral("malformed request"));
    }
    const Books b = orders ? Books{"AAAAABJ", "AAAAAAX", "M.Draft = 0"} : Books{"AAAAABG", "AAAAAAR", "M.Draft = 1 AND M.StageID IS NULL"};
    store::Sql bills(QStringLiteral("SELECT M.BillID FROM %1 M WHERE %2 AND M.BillType = ? AND M.Date >= ? AND M.Date < ?")
                         .arg(QLatin1String(b.master), QLatin1String(b.state)),
                     type, c.text(3).trimmed().left(10), salestatsmore::salesStatDayAfter(c.text(4)));
    bills += salestatsmore::salesStatPrefix("M.CompanyID", c.text(1));
    if (const QString partner = salesStatCond(c.text(5)); !partner.isEmpty())
        bills += store::Sql(QStringLiteral(" AND M.ClientID = ?"), partner);
    if (read) {
        const store::Sql w = QStringLiteral("L.BillID IN (") + bills + QStringLiteral(") AND IFNULL(L.WareID, '') <> ''") +
                             salestatsmore::salesStatPrefix("L.WareID", c.text(6));
        const store::Sql sql = store::Sql::fill(
            QStringLiteral("SELECT IFNULL(G.CodeName, '') AS CodeName, IFNULL(G.LongName, '') AS LongName, IFNULL(G.Standard, '') AS Standard, "
                           "IFNULL(G.WareType, '') AS WareType, COALESCE((SELECT U.UnitName FROM AAAAADK U WHERE U.WareID = L.WareID "
                           "AND U.UnitID = L.UnitID AND IFNULL(L.UnitID, '') <> '' LIMIT 1), IFNULL(G.UnitName0, '')) AS UnitName, "
                           "SUM(ABS(IFNULL(L.Quantity, 0))) AS Quantity, "
                           "CASE WHEN SUM(ABS(IFNULL(L.Quantity, 0))) = 0 THEN MAX(IFNULL(L.Price, 0)) "
                           "ELSE SUM(ABS(IFNULL(L.SumTo, 0))) / SUM(ABS(IFNULL(L.Quantity, 0))) END AS Price, "
                           "SUM(ABS(IFNULL(L.SumTo, 0))) AS SumTo, L.WareID AS SelfID, IFNULL(G.IndexID, 0) AS IndexID, "
                           "IFNULL(L.UnitID, '') AS UnitID FROM %1 L LEFT JOIN AAAAAFT G ON G.SelfID = L.WareID WHERE %2 "
                           "GROUP BY L.WareID, IFNULL(L.UnitID, '') ORDER BY G.CodeName, L.WareID, UnitID"),
            QLatin1String(b.lines), w);
        md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values());
        return c.setResult(0);
    }
    const QString ware = c.text(6).trimmed();
    bool ok = false;
    const double price = c.arg(9).toDouble(&ok);
    if (ware.isEmpty() || !ok || !std::isfinite(price) || price < 0 || price > kMaxPrice)
        return c.refuse(-1, QStringLiteral("the price must be a number from 0 up"));
    // The typed price is per the line's unit, as the line's quantity and price are.
    const QString unit = c.text(7).trimmed();
    const store::Sql lines = QStringLiteral("L.BillID IN (") + bills + store::Sql(QStringLiteral(") AND L.WareID = ? AND IFNULL(L.UnitID, '') = ?"), ware, unit);
    const store::Sql target = QStringLiteral("BillID IN (") + bills + store::Sql(QStringLiteral(") AND WareID = ? AND IFNULL(UnitID, '') = ?"), ware, unit);
    const QString disc = QStringLiteral("(CASE WHEN IFNULL(L.Discount, 0) = 0 THEN 1.0 ELSE L.Discount END)");
    const QString tax = QStringLiteral("(1.0 + IFNULL(L.Tax, 0) / 100.0)");
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    QList<qint64> ids;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT DISTINCT L.BillID FROM %1 L WHERE %2").arg(QLatin1String(b.lines), lines.text()));
        q.bindAll(lines.values());
        while (q.step())
            ids << q.integer(0);
    }
    // ?1 is the price; the plain marks after it take 2, 3, ... in order.
    const QString update =
        QStringLiteral("UPDATE %1 SET UnitPrice = ?1, Price = ?1, SumTo = IFNULL(Quantity, 0) * ?1, "
                       "UnitDiscountPrice = ?1 * %2, DiscountPrice = ?1 * %2, DiscountSumTo = IFNULL(Quantity, 0) * ?1 * %2, "
                       "UnitTaxPrice = ?1 * %2 * %3, TaxPrice = ?1 * %2 * %3, TaxSumTo = IFNULL(Quantity, 0) * ?1 * %2 * %3, "
                       "TaxAtion = IFNULL(Quantity, 0) * ?1 * %2 * (%3 - 1.0) WHERE %4")
            .arg(QLatin1String(b.lines), QString(disc).remove(QStringLiteral("L.")), QString(tax).remove(QStringLiteral("L.")),
                 target.text());
    if (!md::runQuiet(db.handle(), update, QVariantList{price} + target.values()))
        throw MethodError("the prices cannot be written");
    const int changed = db.changes();
    for (qint64 id : ids)
        if (!md::runQuiet(db.handle(),
                          QStringLiteral("UPDATE %1 SET SumTo = (SELECT ABS(IFNULL(SUM(TaxSumTo), 0)) FROM %2 WHERE BillID = ?1 AND IFNULL(WareID, '') <> '') "
                                         "WHERE BillID = ?1")
                              .arg(QLatin1String(b.master), QLatin1String(b.lines)),
                          {id}))
            throw MethodError("the bill totals cannot be written");
    if (!tx.commit())
        throw MethodError("commit failed");
    c.setResult(changed);
}

} // namespace draftprices

void registerDraftPriceMethods()
{
    Registry::instance().add({30039, QStringLiteral("SrvDraftPriceEdit"), Access::Operator, Tx::None, draftprices::draftPriceEdit});
}

} // namespace server
