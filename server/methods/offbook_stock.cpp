// The off-book stock held for others: goods received for collection on behalf of a partner, one
// stock per collection type (AAAAADM), moved by the off-book receipts (139) and issues (140), and
// the low-value consumables (pseudo type "9999999995"), moved by the tools' returns (232, in) and
// lendings (231, out). Every figure is the committed opening (AAAAAEU) plus the journal rows of
// those bills: the stock per goods with its class rows (1168), the ledger of a goods in a period
// with the balance before it (1169), and the stock-check list (1170). Right 448 is decided here.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QVariantList>

#include <sqlite3.h>

namespace server::offbookstock {

namespace {

constexpr int kOffBookRight = 448;
constexpr int kOffBookJournalKind = 2;
const QString kConsumables = QStringLiteral("9999999995");

void requireOffBookCaller(Call& c, int count, const char* method)
{
    md::requireArgs(c, count, method);
    c.requireOwnUser(0);
    md::requireClientRight(c, kOffBookRight, 1);
}

QString companyPattern(const QString& company)
{
    return company.trimmed() + QLatin1Char('%');
}

QString partnerOrAll(const QString& partner)
{
    const QString p = partner.trimmed();
    return p.isEmpty() || p == md::kRoot ? QStringLiteral("%") : p;
}

QString likePrefix(const QString& id)
{
    const QString t = id.trimmed();
    return t.endsWith(QLatin1Char('%')) ? t : t + QLatin1Char('%');
}

// Every quantity of the off-book stock of a type as rows (WareID, ClientID, BillType, Date, q, r,
// BillID, IndexID): the committed openings with type 0 and no date, then the journal moves, signed
// as they moved. A collection type takes the off-book bills whose stock is the type; the consumables
// the tools' bills, whose lending takes goods out of the store. Binds: ?1 type, ?2 company
// pattern, ?3 partner or '%'.
const QString kOffBookFlows = QStringLiteral(
    "flows AS (SELECT WareID, ClientID, 0 AS BillType, '' AS Date, IFNULL(Quantity, 0) AS q, IFNULL(ReferQuantity, 0) AS r, "
    "0 AS BillID, 0 AS IndexID FROM AAAAAEU WHERE StockType = ?1 AND IFNULL(SaveTag, '') = '' AND CompanyID LIKE ?2 "
    "AND (?3 = '%' OR ClientID = ?3) "
    "UNION ALL SELECT m.WareID, m.ClientID, m.BillType, substr(m.Date, 1, 10), "
    "m.Quantity, IFNULL(m.ReferQuantity, 0), m.BillID, m.IndexID "
    "FROM SRV_StockMove m WHERE m.StockKind = 2 AND m.CompanyID LIKE ?2 AND (?3 = '%' OR m.ClientID = ?3) "
    "AND (?1 = '9999999995' AND m.BillType IN (231, 232) OR ?1 <> '9999999995' AND m.BillType IN (139, 140) AND m.StockID = ?1))");

int prepare(Call& c, const QString& sql, const QVariantList& binds, const char* what)
{
    return md::prepareRows(c, md::kQueryProvider, md::requireDb(c).handle(), sql, binds, what);
}

const QString kGoodsUnit = QStringLiteral(
    "COALESCE(NULLIF(g.UnitName, ''), (SELECT n.LongName FROM AAAAAFN n WHERE n.SelfID = g.UnitID AND g.UnitID <> ''), '')");

} // namespace

// (1168) user, company, grid mode, partner, type, var result: per goods the quantity held, and
// one row per goods class above them with its sums. The row count; -1 a failed read.
void offBookStock(Call& c)
{
    requireOffBookCaller(c, 6, "SrvOffBookStock");
    // The goods held are summed once; each class is found from a goods by the prefix of each
    // class ID length, in the goods index, rather than by testing every class against every goods.
    const QString sql = QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        ", held AS MATERIALIZED (SELECT WareID, SUM(q) AS q, SUM(r) AS r FROM flows GROUP BY WareID "
        "HAVING ABS(SUM(q)) > 0.0000001 OR ABS(SUM(r)) > 0.0000001), "
        "lengths AS (SELECT DISTINCT length(SelfID) AS n FROM AAAAAFT WHERE IFNULL(NodeSum, 0) > 0 AND SelfID <> '00000') "
        "SELECT * FROM (SELECT g.SelfID, g.CodeName, g.LongName, g.NodeSum, g.ParentID, ROUND(SUM(h.q), 6) AS \"数量\", "
        "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea, "
        "'' AS UnitName, ROUND(SUM(h.r), 6) AS \"参考数量\" FROM held h JOIN lengths l ON l.n <= length(h.WareID) "
        "JOIN AAAAAFT g ON g.SelfID = substr(h.WareID, 1, l.n) "
        "WHERE IFNULL(g.NodeSum, 0) > 0 AND g.SelfID <> '00000' GROUP BY g.SelfID ORDER BY g.SelfID) "
        "UNION ALL SELECT * FROM (SELECT g.SelfID, g.CodeName, g.LongName, 0, g.ParentID, ROUND(h.q, 6), IFNULL(g.Standard, ''), "
        "IFNULL(g.WareType, ''), IFNULL(g.ProducingArea, ''), %1, ROUND(h.r, 6) FROM held h JOIN AAAAAFT g ON g.SelfID = h.WareID "
        "ORDER BY g.SelfID)")
                              .arg(kGoodsUnit);
    const int n = prepare(c, sql, {c.text(4).trimmed(), companyPattern(c.text(1)), partnerOrAll(c.text(3))}, "off-book stock");
    c.setResult(n < 0 ? -1 : n);
}

// (1169) user, company, goods + "%", type, partner, first date, last date, "REPLACE" or
// "EASY_USE", var opening quantity, var opening reference quantity, var result: the moves of the
// period in date order (receipts positive, issues negative) and the balance before the first
// date. The row count; 0 none.
void offBookWareLedger(Call& c)
{
    requireOffBookCaller(c, 11, "SrvOffBookWareLedger");
    const bool consumables = c.text(7).trimmed() == QLatin1String("EASY_USE");
    const QString type = consumables ? kConsumables : c.text(3).trimmed();
    const QVariantList binds{type, companyPattern(c.text(1)), partnerOrAll(c.text(4)), likePrefix(c.text(2)),
                             c.text(5).trimmed().left(10), c.text(6).trimmed().left(10)};
    sqlite3* h = md::requireDb(c).handle();
    store::Stmt before(h, QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT IFNULL(SUM(q), 0), IFNULL(SUM(r), 0) FROM flows WHERE WareID LIKE ?4 AND Date < ?5"));
    before.bindAll(binds.mid(0, 5));
    if (!before.step())
        return c.setResult(-1);
    c.set(8, before.real(0));
    c.set(9, before.real(1));
    const QString sql = QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT g.CodeName, g.LongName AS pName, IFNULL(p.LongName, '') AS bName, IFNULL(b.Number, '') AS Number, "
        "f.q AS Quantity, f.r AS ReferQuantity, f.BillType, f.WareID AS WareId, f.ClientID, IFNULL(b.StockID, '') AS StockID, f.BillID, f.Date "
        "FROM flows f JOIN AAAAAFT g ON g.SelfID = f.WareID LEFT JOIN AAAAABG b ON b.BillID = f.BillID LEFT JOIN AAAAABY p ON p.SelfID = f.ClientID "
        "WHERE f.BillType <> 0 AND f.WareID LIKE ?4 AND f.Date BETWEEN ?5 AND ?6 ORDER BY f.Date, f.IndexID");
    const int n = prepare(c, sql, binds, "off-book ledger");
    c.setResult(n < 0 ? -1 : n);
}

// (1170) user, company, class ID + "%" ("%" the whole stock), partner, type, var result: the goods
// held now, one row per goods. The row count.
void offBookStockCheck(Call& c)
{
    requireOffBookCaller(c, 6, "SrvOffBookStockCheck");
    const QString sql = QStringLiteral("WITH ") + kOffBookFlows + QStringLiteral(
        " SELECT g.CodeName, g.LongName, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
        "IFNULL(g.ProducingArea, '') AS ProducingArea, %1 AS Unit1, ROUND(SUM(f.q), 6) AS Quantity, ROUND(SUM(f.r), 6) AS ReferQuantity, g.SelfID "
        "FROM flows f JOIN AAAAAFT g ON g.SelfID = f.WareID WHERE f.WareID LIKE ?4 GROUP BY g.SelfID "
        "HAVING ABS(SUM(f.q)) > 0.0000001 ORDER BY g.SelfID")
                              .arg(kGoodsUnit);
    const int n = prepare(c, sql, {c.text(4).trimmed(), companyPattern(c.text(1)), partnerOrAll(c.text(3)), likePrefix(c.text(2))},
                          "off-book stock check");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace server::offbookstock

namespace server {

void registerOffBookStockMethods()
{
    Registry& r = Registry::instance();
    r.add({1168, QStringLiteral("SrvOffBookStock"), Access::Operator, Tx::None, offbookstock::offBookStock});
    r.add({1169, QStringLiteral("SrvOffBookWareLedger"), Access::Operator, Tx::None, offbookstock::offBookWareLedger});
    r.add({1170, QStringLiteral("SrvOffBookStockCheck"), Access::Operator, Tx::None, offbookstock::offBookStockCheck});
}

} // namespace server
