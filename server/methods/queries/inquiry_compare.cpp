// The inquiry price comparison (1311): per goods quoted on the stored inquiry bills (type 105)
// of a period, the latest supplier and purchase price and each supplier's latest quote, for the
// window that turns the chosen offers into purchase plans and orders. Right 562 opens it; the
// quoted and purchase prices stay back without the cost right 529.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/store/Db.h"

#include <QDate>
#include <QHash>
#include <map>

namespace server {
namespace inquirycompare {

using salestatsmore::salesStatCond;
using salestatsmore::salesStatDate;

constexpr int kInquiryRight = 562;
constexpr int kCostRight = 529;

struct Quote {
    QString client, name;
    double price = 0, qty = 0;
};

// 1 user, 2 company, 3 goods (or class), 4 supplier, 5 first day, 6 last day, 7 inquiry bill
// number (part of it), var result: N, the most suppliers that quoted one goods, or 0 when no
// inquiry line matched; -1 for a malformed period. One row per goods on QueryProvider, in code
// order: Checked, SelfID, CodeName, WareName, Standard, WareType, ProducingArea, UnitName0,
// AccordCount, IntoClientID, IntoClient, IntoPrice, then for n = 1..N Cn ClientName, Cn Price,
// Cn ClientID, Cn Quantity (empty and 0 where fewer suppliers quoted). A supplier's quote is
// its latest in the period (by date, then bill); suppliers go in the order of their codes.
void inquiryPriceCompare(Call& c)
{
    md::requireArgs(c, 8, "SrvInquiryPriceCompare");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kInquiryRight, 1);
    const QString begin = c.text(4).trimmed(), end = c.text(5).trimmed();
    if ((!begin.isEmpty() && !salesStatDate(begin)) || (!end.isEmpty() && !salesStatDate(end))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    store::Sql w(QStringLiteral("M.BillType = 105 AND M.Draft = 0 AND IFNULL(L.WareID, '') <> '' AND IFNULL(M.ClientID, '') <> ''"));
    if (!begin.isEmpty())
        w += store::Sql(QStringLiteral(" AND M.Date >= ?"), begin.left(10));
    if (!end.isEmpty())
        w += store::Sql(QStringLiteral(" AND M.Date < ?"), QDate::fromString(end.left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate));
    w += salestatsmore::salesStatPrefix("M.CompanyID", c.text(1));
    w += salestatsmore::salesStatPrefix("L.WareID", c.text(2));
    if (const QString s = salesStatCond(c.text(3)); !s.isEmpty())
        w += store::Sql(QStringLiteral(" AND M.ClientID = ?"), s);
    if (const QString n = c.text(6).trimmed(); !n.isEmpty())
        w += store::Sql(QStringLiteral(" AND instr(IFNULL(M.Number, ''), ?) > 0"), n);
    // Each supplier's latest quote of each goods, per base unit: quotes in 箱 and in 个 compare,
    // and the plans and orders made from them count in the unit the list names.
    const store::Sql quotes = store::Sql::fill(QStringLiteral(
        "SELECT q.WareID, q.ClientID, IFNULL(p.LongName, ''), q.price, q.qty FROM ("
        "SELECT L.WareID AS WareID, M.ClientID AS ClientID, ABS(CASE WHEN IFNULL(L.DiscountPrice, 0) <> 0 THEN L.DiscountPrice ELSE IFNULL(L.Price, 0) END) / %2 AS price, "
        "ABS(IFNULL(%3, 0)) AS qty, ROW_NUMBER() OVER (PARTITION BY L.WareID, M.ClientID ORDER BY M.Date DESC, M.BillID DESC, L.BillDetailID DESC) AS k "
        "FROM AAAAABJ M CROSS JOIN AAAAAAX L ON L.BillID = M.BillID WHERE %1) q "
        "LEFT JOIN AAAAABY p ON p.SelfID = q.ClientID WHERE q.k = 1 ORDER BY q.WareID, IFNULL(p.CodeName, ''), q.ClientID"),
                                               w, md::lineRate("L"), md::lineBaseQty("L"));
    std::map<QString, QList<Quote>> byGoods;
    {
        store::Stmt q(db.handle(), quotes.text());
        q.bindAll(quotes.values());
        while (q.step())
            byGoods[q.text(0)].append({q.text(1), q.text(2), seesCost ? q.real(3) : 0.0, q.real(4)});
        if (!q.error().isEmpty())
            throw MethodError(q.error().toStdString());
    }
    int n = 0;
    for (const auto& [ware, list] : byGoods)
        n = qMax(n, int(list.size()));
    if (n == 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(0);
    }
    // The goods facts with the latest purchase: supplier from the price tracking, the price the
    // goods keeps.
    QStringList ids;
    QVariantList gb;
    for (const auto& [ware, list] : byGoods) {
        ids << QStringLiteral("?");
        gb << ware;
    }
    // The quantity starts at nil: the window puts the chosen offer's quantity there.
    const QString goods = QStringLiteral(
        "SELECT '0' AS Checked, g.SelfID AS SelfID, IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS WareName, "
        "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea, "
        "%3 AS UnitName0, 0.0 AS AccordCount, IFNULL(t.ClientID, '') AS IntoClientID, IFNULL(p.LongName, '') AS IntoClient, "
        "%1 AS IntoPrice FROM AAAAAFT g "
        "LEFT JOIN SRV_PriceTrack t ON t.IndexID = (SELECT x.IndexID FROM SRV_PriceTrack x WHERE x.WareID = g.SelfID AND x.Side = 1 "
        "ORDER BY x.Date DESC, x.IndexID DESC LIMIT 1) LEFT JOIN AAAAABY p ON p.SelfID = t.ClientID "
        "WHERE g.SelfID IN (%2) ORDER BY g.CodeName, g.SelfID")
                              .arg(seesCost ? QStringLiteral("IFNULL(g.IntoPrice, 0)") : QStringLiteral("0.0"), ids.join(u','), md::baseUnitName("g"));
    wire::Packet p;
    QString err;
    if (!store::queryPacket(db.handle(), goods, gb, &p, &err))
        throw MethodError(err.toStdString());
    for (int i = 1; i <= n; ++i) {
        const QString pre = QStringLiteral("C%1").arg(i);
        p.fields << wire::Field{pre + QStringLiteral("ClientName"), wire::FieldType::Text, 0}
                 << wire::Field{pre + QStringLiteral("Price"), wire::FieldType::Float, 0}
                 << wire::Field{pre + QStringLiteral("ClientID"), wire::FieldType::Text, 0}
                 << wire::Field{pre + QStringLiteral("Quantity"), wire::FieldType::Float, 0};
    }
    const int idCol = p.fieldIndex(QStringLiteral("SelfID")), countCol = p.fieldIndex(QStringLiteral("AccordCount"));
    for (QVariantList& row : p.rows) {
        const QList<Quote>& list = byGoods[row.value(idCol).toString()];
        if (!list.isEmpty())
            row[countCol] = list.first().qty;
        for (int i = 0; i < n; ++i) {
            const Quote q = i < list.size() ? list[i] : Quote{};
            row << q.name << q.price << q.client << q.qty;
        }
    }
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(n);
}

} // namespace inquirycompare

void registerInquiryCompareMethods()
{
    Registry::instance().add({1311, QStringLiteral("SrvInquiryPriceCompare"), Access::Operator, Tx::None, inquirycompare::inquiryPriceCompare});
}

} // namespace server
