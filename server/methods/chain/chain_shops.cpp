// Chain settings and lists of the head office: the transfer tasks (1320), the stock of a
// franchise shop from what went to it and what it reported (1325), the assisted-allotment
// records (1314), each shop's own goods prices (1319) and the purchase and delivery cycles
// (1328).
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDate>

#include <sqlite3.h>

#include <cmath>

namespace server {
namespace chain {

namespace {

using md::kQueryProvider;
using md::kRoot;

constexpr int kRightAllotTask = 567;
constexpr int kRightFranchiseStock = 485;
constexpr int kRightAllotAssist = 564;
constexpr int kRightShopPrice = 566;
constexpr int kRightSupplierPeriod = 334;
constexpr int kRightShopPeriod = 335;
constexpr int kMaxMemo = 256;
constexpr int kMaxDays = 3650;

// A SelfID argument: trimmed, the root and a trailing "%" (a pattern) read as no restriction.
QString idArg(const QString& v)
{
    QString t = v.trimmed();
    while (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return t == kRoot ? QString() : t;
}

QString dateArg(Call& c, int i)
{
    const QDate d = QDate::fromString(c.text(i).trimmed().left(10), Qt::ISODate);
    if (!d.isValid())
        throw MethodError(QStringLiteral("argument %1 is not a date").arg(i + 1).toStdString());
    return d.toString(Qt::ISODate);
}

bool exists(sqlite3* h, const QString& table, const QString& id)
{
    return store::scalar(h, QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND IFNULL(deleted, 0) = 0").arg(table), {id}).isValid();
}

bool isGoodsItem(sqlite3* h, const QString& id)
{
    return store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"),
                         {id})
        .isValid();
}

// ---- transfer tasks -----------------------------------------------------------------------

// (1320) user, company, partner, shop, from, to, var result: the bills and orders of the range
// with their transfer mark, target shop (the one it names, else its partner when that is a shop)
// and last transfer; -2 when there are none. The shop of a shop workstation does not narrow the
// list: every bill there goes to the head office.
void listAllotTasks(Call& c)
{
    md::requireExactArgs(c, 7, "SrvListAllotTasks");
    c.requireOwnUser(0);
    md::requireRight(c, kRightAllotTask, 1);
    const QString company = idArg(c.text(1)), partner = idArg(c.text(2));
    const QString from = dateArg(c, 4), to = dateArg(c, 5);
    const QString part = QStringLiteral(
        "SELECT CAST(IFNULL(M.AllotFlag, 0) AS TEXT) AS AllotFlag, substr(M.Date, 1, 10) AS Date, M.Number AS Number, IFNULL(Q.LongName, '') AS BillName, "
        "IFNULL(B.LongName, '') AS ClientName, IFNULL(K.LongName, '') AS StockName, IFNULL(E.LongName, '') AS PersonName, "
        "IFNULL(T.LastTransDate, '') AS LastTransDate, IFNULL(T.TransCount, 0) AS TransCount, IFNULL(S.LongName, '') AS ToShopName, "
        "M.BillType AS BillType, M.BillID AS BillID, IFNULL(M.ClientID, '') AS ClientID, IFNULL(M.StockID, '') AS StockID, IFNULL(M.PersonID, '') AS PersonID, "
        "M.Date AS SortDate FROM %1 M LEFT JOIN AAAAABQ Q ON Q.BillType = M.BillType LEFT JOIN AAAAABY B ON B.SelfID = M.ClientID "
        "LEFT JOIN AAAAAEO K ON K.SelfID = M.StockID LEFT JOIN AAAAADG E ON E.SelfID = M.PersonID "
        "LEFT JOIN AAAAABY S ON (S.SelfID = M.ToShopID OR (IFNULL(M.ToShopID, '') = '' AND S.SelfID = M.ClientID AND S.isClient IN (4, 5))) "
        "LEFT JOIN SRV_BillTransfers T ON T.BillID = M.BillID AND T.IsOrder = %2 "
        "WHERE %3 AND M.StageID IS NULL AND date(M.Date) BETWEEN date(?1) AND date(?2) AND (?3 = '' OR M.ClientID LIKE ?3 || '%') "
        "AND (?4 = '' OR M.CompanyID = ?4)");
    const QString sql = part.arg(QStringLiteral("AAAAABG"), QStringLiteral("0"),
                                 QStringLiteral("M.Draft IN (1, 2) AND IFNULL(M.Abolish, 'F') <> 'T' AND M.BillType NOT IN "
                                                "(105, 106, 107, 111, 114, 220, 221)"))
                        + QStringLiteral(" UNION ALL ")
                        + part.arg(QStringLiteral("AAAAABJ"), QStringLiteral("1"),
                                   QStringLiteral("M.Draft = 0 AND M.BillType IN (105, 106, 107, 111, 114, 220, 221)"))
                        + QStringLiteral(" ORDER BY SortDate, BillID");
    const int n = md::prepareRows(c, kQueryProvider, c.handle(), sql, {from, to, partner, company}, "the transfer tasks");
    c.setResult(n < 0 ? -1 : n == 0 ? -2 : 0);
}

// ---- franchise shop stock -------------------------------------------------------------------

// (1325) user, company, colour/size mode, franchise shop, from, to, var result: per goods the
// opening (everything before `from`) and the movements of the range. Deliveries (226) and their
// returns (227) are the head office's posted bills to the shop; sales (115, 117), sales returns
// (116, 118), losses (133) and gains (134) are the shop's own bills that reached the head office
// (marked with the shop), drafts or posted. Quantities and amounts go in base units, unsigned.
void franchiseStockStatus(Call& c)
{
    md::requireExactArgs(c, 7, "SrvFranchiseStockStatus");
    c.requireOwnUser(0);
    md::requireRight(c, kRightFranchiseStock, 1);
    const QString shop = idArg(c.text(3));
    if (shop.isEmpty()) {
        c.refuse(-1, QStringLiteral("no franchise shop"));
        return;
    }
    const QString from = dateArg(c, 4), to = dateArg(c, 5);
    // The lines of one kind of source: `lines` the lines table, `state` the masters it holds.
    const QString moves = QStringLiteral("SELECT M.BillType, M.Date, L.WareID, ABS(L.Quantity) * ") + md::lineRate("L")
                          + QStringLiteral(
                              " AS Q, ABS(L.SumTo) AS S, "
        "CASE WHEN M.BillType = 226 AND M.ClientID = ?1 THEN 'A' WHEN M.BillType = 227 AND M.ClientID = ?1 THEN 'B' "
        "WHEN M.ShopID = ?1 AND M.BillType IN (115, 117) THEN 'C' WHEN M.ShopID = ?1 AND M.BillType IN (116, 118) THEN 'D' "
        "WHEN M.ShopID = ?1 AND M.BillType = 133 THEN 'E' WHEN M.ShopID = ?1 AND M.BillType = 134 THEN 'F' END AS K "
        "FROM AAAAABG M JOIN %1 L ON L.BillID = M.BillID WHERE %2 AND M.StageID IS NULL AND IFNULL(M.Abolish, 'F') <> 'T' "
        "AND L.WareID <> '' AND (?4 = '' OR M.CompanyID = ?4) AND date(M.Date) <= date(?3)");
    const QString all = moves.arg(QStringLiteral("SRV_BillAllLines"), QStringLiteral("M.Draft = 2")) + QStringLiteral(" UNION ALL ")
                        + moves.arg(QStringLiteral("AAAAAAR"), QStringLiteral("M.Draft = 1 AND M.ShopID = ?1"));
    auto sum = [](const char* kind, const char* what) {
        return QStringLiteral("SUM(CASE WHEN X.K = '%1' AND date(X.Date) >= date(?2) THEN X.%2 ELSE 0 END)").arg(QLatin1String(kind), QLatin1String(what));
    };
    const QString opening = QStringLiteral(
        "SUM(CASE WHEN date(X.Date) < date(?2) THEN (CASE X.K WHEN 'A' THEN 1 WHEN 'B' THEN -1 WHEN 'C' THEN -1 WHEN 'D' THEN 1 "
        "WHEN 'E' THEN -1 ELSE 1 END) * X.%1 ELSE 0 END)");
    QString cols;
    for (const char* what : {"Quantity", "SumTo"})
        for (const char* k : {"A", "B", "C", "D", "E", "F"})
            cols += QStringLiteral(", ") + sum(k, what[0] == 'Q' ? "Q" : "S") + QStringLiteral(" AS %1%2").arg(QLatin1String(k), QLatin1String(what));
    const QString sql = QStringLiteral(
                            "SELECT P.LongName AS ClientName, G.CodeName, G.LongName AS WareName, G.Standard, G.WareType, G.ProducingArea, "
                            "G.BarCode, ") + opening.arg(QStringLiteral("Q")) + QStringLiteral(" AS LastQuantity, ") + opening.arg(QStringLiteral("S"))
                        + QStringLiteral(" AS LastSumTo") + cols
                        + QStringLiteral(", ?1 AS ClientID, G.SelfID FROM (") + all
                        + QStringLiteral(") X JOIN AAAAAFT G ON G.SelfID = X.WareID JOIN AAAAABY P ON P.SelfID = ?1 WHERE X.K IS NOT NULL "
                                         "GROUP BY G.SelfID ORDER BY G.CodeName, G.SelfID");
    const int n = md::prepareRows(c, kQueryProvider, c.handle(), sql, {shop, from, to, idArg(c.text(1))}, "the franchise shop stock");
    c.setResult(n < 0 ? -1 : 0);
}

// ---- assisted allotment ---------------------------------------------------------------------

// (1314) user, company, op R/W/D, IndexID, supplier, shop, goods, var result. W refuses (-1) a
// record that names nothing or names a partner or goods that is not there, and (-2) an IndexID
// that is not a record.
void allotAssist(Call& c)
{
    md::requireExactArgs(c, 8, "SrvAllotAssist");
    c.requireOwnUser(0);
    md::requireRight(c, kRightAllotAssist, 1);
    sqlite3* h = c.handle();
    const QString op = c.text(2).trimmed().toUpper(), company = idArg(c.text(1));
    const qint64 id = c.integer(3);
    if (op == QLatin1String("R")) {
        const int n = md::prepareRows(
            c, kQueryProvider, h,
            QStringLiteral("SELECT A.IndexID, A.ClientID, A.ShopID, A.WareID, IFNULL(C.LongName, '') AS CLientName, "
                           "IFNULL(S.LongName, '') AS ShopName, IFNULL(G.LongName, '') AS WareName FROM SRV_AllotAssist A "
                           "LEFT JOIN AAAAABY C ON C.SelfID = A.ClientID LEFT JOIN AAAAABY S ON S.SelfID = A.ShopID "
                           "LEFT JOIN AAAAAFT G ON G.SelfID = A.WareID WHERE (?1 = '' OR A.CompanyID IN ('', ?1)) ORDER BY A.IndexID"),
            {company}, "the assisted allotment records");
        c.setResult(n < 0 ? -1 : 0);
        return;
    }
    if (op == QLatin1String("D")) {
        c.setResult(md::runQuiet(h, QStringLiteral("DELETE FROM SRV_AllotAssist WHERE IndexID = ?"), {id}) && sqlite3_changes(h) > 0 ? 0 : -2);
        return;
    }
    if (op != QLatin1String("W")) {
        c.refuse(-1, QStringLiteral("unknown operation %1").arg(op));
        return;
    }
    const QString supplier = idArg(c.text(4)), shop = idArg(c.text(5)), ware = idArg(c.text(6));
    if (supplier.isEmpty() && shop.isEmpty() && ware.isEmpty()) {
        c.refuse(-1, QStringLiteral("an assisted allotment names a supplier, a shop or goods"));
        return;
    }
    for (const auto& [table, v] : {std::pair{"AAAAABY", supplier}, std::pair{"AAAAABY", shop}, std::pair{"AAAAAFT", ware}})
        if (!v.isEmpty() && !exists(h, QLatin1String(table), v)) {
            c.refuse(-1, QStringLiteral("no record %1").arg(v));
            return;
        }
    if (id > 0) {
        const bool ok = md::runQuiet(h, QStringLiteral("UPDATE SRV_AllotAssist SET ClientID = ?, ShopID = ?, WareID = ? WHERE IndexID = ?"),
                                     {supplier, shop, ware, id});
        c.setResult(!ok ? -1 : sqlite3_changes(h) > 0 ? 0 : -2);
        return;
    }
    const bool ok = md::runQuiet(h, QStringLiteral("INSERT INTO SRV_AllotAssist (ClientID, ShopID, WareID, CompanyID, UserID) VALUES (?, ?, ?, ?, ?)"),
                                 {supplier, shop, ware, company, c.userId()});
    c.setResult(ok ? 0 : -1);
}

// ---- shop prices ----------------------------------------------------------------------------

// The nineteen prices in the order of the call's arguments 12-18 and 21-32.
const char* const kShopPriceFields[] = {"PriceRetail", "PrepPrice1", "PrepPrice2", "PrepPrice3", "PrepPrice4", "PrepPrice5",
                                        "PrepPrice6", "MINPRICE", "ShopPrice", "AllotPrice", "IntoPrice", "IntoPrice1",
                                        "IntoPrice2", "IntoPrice3", "MemberPrice1", "MemberPrice2", "MemberPrice3",
                                        "MemberPrice4", "MemberPrice5"};
constexpr int kShopPriceCount = 19;

int shopPriceArg(int i) { return i < 7 ? 11 + i : 20 + (i - 7); }

QString priceList(const QString& prefix)
{
    QStringList out;
    for (const char* f : kShopPriceFields)
        out << prefix + QLatin1String(f);
    return out.join(QStringLiteral(", "));
}

// The shop to write: a partner record that is not a class.
bool isShop(sqlite3* h, const QString& id)
{
    return !id.isEmpty()
           && store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"), {id})
                  .isValid();
}

// R: the children of the goods class (or the goods item) of the pattern with the shop's prices,
// zero where the shop has none; with any goods condition, the matching goods at every depth
// below it. Without a shop the goods' own prices. -2 when nothing matches.
void readShopPrices(Call& c)
{
    const QString ware = idArg(c.text(3)), shop = idArg(c.text(4));
    QStringList conds;
    const char* const condFields[] = {"CodeName", "LongName", "WareType", "Standard", "ProducingArea", "unit1"};
    QVariantList binds{shop, ware};
    for (int i = 0; i < 6; ++i) {
        const QString t = c.text(5 + i).trimmed();
        if (t.isEmpty())
            continue;
        binds << t;
        conds << QStringLiteral("G.%1 LIKE '%' || ?%2 || '%'").arg(QLatin1String(condFields[i])).arg(binds.size());
    }
    QString where;
    if (!conds.isEmpty())
        where = QStringLiteral("IFNULL(G.NodeSum, 0) = 0 AND (?2 = '' OR G.SelfID LIKE ?2 || '%') AND ") + conds.join(QStringLiteral(" AND "));
    else if (!ware.isEmpty() && isGoodsItem(c.handle(), ware))
        where = QStringLiteral("G.SelfID = ?2");
    else
        where = QStringLiteral("G.ParentID = CASE WHEN ?2 = '' THEN '00000' ELSE ?2 END AND G.SelfID <> '00000'");
    QStringList prices;
    for (const char* f : kShopPriceFields)
        prices << QStringLiteral("CASE WHEN ?1 = '' THEN IFNULL(G.%1, 0) ELSE IFNULL(P.%1, 0) END AS %1").arg(QLatin1String(f));
    const QString sql = QStringLiteral("SELECT G.CodeName, G.LongName, G.Standard AS STANDARD, G.WareType AS WareTYPE, G.ProducingArea, "
                                       "G.unit1 AS UNIT1, IFNULL(G.Memo, '') AS Memo, %1, G.SelfID AS WareID, G.ParentID, "
                                       "IFNULL(G.NodeIndex, 0) AS NodeIndex, IFNULL(G.NodeSum, 0) AS NodeSum FROM AAAAAFT G "
                                       "LEFT JOIN AAAAAGB P ON P.IndexID = (SELECT MAX(IndexID) FROM AAAAAGB X WHERE X.ShopID = ?1 "
                                       "AND X.WareID = G.SelfID) WHERE IFNULL(G.deleted, 0) = 0 AND %2 "
                                       "ORDER BY IFNULL(G.NodeSum, 0) DESC, G.NodeIndex, G.SelfID")
                              .arg(prices.join(QStringLiteral(", ")), where);
    const int n = md::prepareRows(c, kQueryProvider, c.handle(), sql, binds, "the shop prices");
    c.setResult(n < 0 ? -1 : n == 0 ? -2 : 0);
}

// One shop's row of one goods item gets `values` (replacing the rows it had).
bool writeShopPrice(sqlite3* h, const QString& shop, const QString& ware, const QVariantList& values)
{
    QVariantList binds{shop, ware};
    binds << values;
    QStringList marks;
    for (int i = 0; i < kShopPriceCount; ++i)
        marks << QStringLiteral("?");
    return md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAGB WHERE ShopID = ? AND WareID = ?"), {shop, ware})
           && md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAGB (ShopID, WareID, %1) VALUES (?, ?, %2)")
                                  .arg(priceList(QString()), marks.join(QStringLiteral(", "))),
                           binds);
}

// (1319) user, company, op, goods, shop, six goods conditions, retail and preset 1-6, from, to,
// minimum .. market, var result. W takes one goods item of one shop, every price finite and not
// negative (-1 otherwise); C copies the goods' own prices into the rows of that one shop.
void shopPrice(Call& c)
{
    md::requireExactArgs(c, 33, "SrvShopPrice");
    c.requireOwnUser(0);
    const QString op = c.text(2).trimmed().toUpper();
    if (op == QLatin1String("R")) {
        md::requireRight(c, kRightShopPrice, 1);
        readShopPrices(c);
        return;
    }
    md::requireRight(c, kRightShopPrice, 2);
    store::Db& db = md::requireDb(c);
    sqlite3* h = db.handle();
    const QString shop = idArg(c.text(4));
    if (!isShop(h, shop)) {
        c.refuse(-1, QStringLiteral("no shop %1").arg(shop));
        return;
    }
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (op == QLatin1String("W")) {
        const QString ware = idArg(c.text(3));
        if (!isGoodsItem(h, ware)) {
            c.refuse(-1, QStringLiteral("no goods item %1").arg(ware));
            return;
        }
        QVariantList values;
        for (int i = 0; i < kShopPriceCount; ++i) {
            bool ok = false;
            const double v = c.arg(shopPriceArg(i)).toDouble(&ok);
            if (!ok || !std::isfinite(v) || v < 0 || v >= 1e12) {
                c.refuse(-1, QStringLiteral("%1 is not a price").arg(QLatin1String(kShopPriceFields[i])));
                return;
            }
            values << v;
        }
        if (!writeShopPrice(h, shop, ware, values)) {
            c.refuse(-1, QStringLiteral("the shop price was not written"));
            return;
        }
    } else if (op == QLatin1String("C")) {
        QStringList own;
        for (const char* f : kShopPriceFields)
            own << QStringLiteral("MAX(IFNULL(G.%1, 0), 0)").arg(QLatin1String(f));
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAAGB WHERE ShopID = ?"), {shop})
            || !md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAGB (ShopID, WareID, %1) SELECT ?, G.SelfID, %2 FROM AAAAAFT G "
                                               "WHERE IFNULL(G.NodeSum, 0) = 0 AND IFNULL(G.deleted, 0) = 0 AND G.SelfID <> '00000'")
                                    .arg(priceList(QString()), own.join(QStringLiteral(", "))),
                             {shop})) {
            c.refuse(-1, QStringLiteral("the prices were not copied"));
            return;
        }
    } else {
        c.refuse(-1, QStringLiteral("unknown operation %1").arg(op));
        return;
    }
    c.setResult(tx.commit() ? 0 : -1);
}

// ---- purchase and delivery cycles -----------------------------------------------------------

// (1328) user, company, op R/W/D, IndexID, kind, partner, goods, cycle days, delivery days,
// SendWeek1-7, BillWeek1-7, memo, var result. W refuses (-1) a setting without partner and
// goods, an unknown kind, partner or goods, days out of 0..3650, a weekday flag other than 0 or
// 1 and a memo over 256 characters; (-2) an IndexID that is not a setting of the kind.
void warePeriod(Call& c)
{
    md::requireExactArgs(c, 25, "SrvWarePeriod");
    c.requireOwnUser(0);
    const QString op = c.text(2).trimmed().toUpper();
    const qint64 kind = c.integer(4);
    const qint64 id = c.integer(3);
    sqlite3* h = c.handle();
    if (op == QLatin1String("D")) {
        // The setting's own kind decides the right.
        const QVariant k = store::scalar(h, QStringLiteral("SELECT Kind FROM SRV_WarePeriod WHERE IndexID = ?"), {id});
        if (!k.isValid()) {
            c.setResult(-2);
            return;
        }
        md::requireRight(c, k.toInt() == 1 ? kRightSupplierPeriod : kRightShopPeriod, 1);
        c.setResult(md::runQuiet(h, QStringLiteral("DELETE FROM SRV_WarePeriod WHERE IndexID = ?"), {id}) ? 0 : -1);
        return;
    }
    if (kind != 1 && kind != 2) {
        c.refuse(-1, QStringLiteral("unknown period kind %1").arg(kind));
        return;
    }
    md::requireRight(c, kind == 1 ? kRightSupplierPeriod : kRightShopPeriod, 1);
    const QString flags = QStringLiteral("SendWeek1, SendWeek2, SendWeek3, SendWeek4, SendWeek5, SendWeek6, SendWeek7, "
                                         "BillWeek1, BillWeek2, BillWeek3, BillWeek4, BillWeek5, BillWeek6, BillWeek7");
    if (op == QLatin1String("R")) {
        const int n = md::prepareRows(c, kQueryProvider, h,
                                      QStringLiteral("SELECT W.IndexID, W.ClientID, IFNULL(B.LongName, '') AS ClientName, W.WareID, "
                                                     "IFNULL(G.LongName, '') AS WareName, W.PeriodCount, W.SendCount, %1, W.Memo "
                                                     "FROM SRV_WarePeriod W LEFT JOIN AAAAABY B ON B.SelfID = W.ClientID "
                                                     "LEFT JOIN AAAAAFT G ON G.SelfID = W.WareID WHERE W.Kind = ?1 "
                                                     "AND (?2 = '' OR W.CompanyID IN ('', ?2)) ORDER BY W.IndexID")
                                          .arg(flags),
                                      {kind, idArg(c.text(1))}, "the period settings");
        c.setResult(n < 0 ? -1 : 0);
        return;
    }
    if (op != QLatin1String("W")) {
        c.refuse(-1, QStringLiteral("unknown operation %1").arg(op));
        return;
    }
    const QString partner = idArg(c.text(5)), ware = idArg(c.text(6)), memo = c.text(23);
    if (partner.isEmpty() && ware.isEmpty()) {
        c.refuse(-1, QStringLiteral("a period setting names a partner or goods"));
        return;
    }
    if ((!partner.isEmpty() && !exists(h, QStringLiteral("AAAAABY"), partner)) || (!ware.isEmpty() && !exists(h, QStringLiteral("AAAAAFT"), ware))) {
        c.refuse(-1, QStringLiteral("the partner or goods is not there"));
        return;
    }
    QVariantList values{kind, partner, ware};
    for (int i = 7; i <= 8; ++i) {
        bool ok = false;
        const qint64 days = c.arg(i).toLongLong(&ok);
        if (!ok || days < 0 || days > kMaxDays) {
            c.refuse(-1, QStringLiteral("argument %1 is not a number of days").arg(i + 1));
            return;
        }
        values << days;
    }
    for (int i = 9; i <= 22; ++i) {
        const qint64 f = c.integer(i);
        if (f != 0 && f != 1) {
            c.refuse(-1, QStringLiteral("argument %1 is not a weekday mark").arg(i + 1));
            return;
        }
        values << f;
    }
    if (memo.size() > kMaxMemo) {
        c.refuse(-1, QStringLiteral("the memo is longer than %1 characters").arg(kMaxMemo));
        return;
    }
    values << memo;
    if (id > 0) {
        if (!store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_WarePeriod WHERE IndexID = ? AND Kind = ?"), {id, kind}).isValid()) {
            c.refuse(-2, QStringLiteral("no period setting %1").arg(id));
            return;
        }
        values << id;
        c.setResult(md::runQuiet(h, QStringLiteral("UPDATE SRV_WarePeriod SET (Kind, ClientID, WareID, PeriodCount, SendCount, %1, Memo) = "
                                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) WHERE IndexID = ?")
                                        .arg(flags),
                                    values)
                        ? 0
                        : -1);
        return;
    }
    values << idArg(c.text(1));
    c.setResult(md::runQuiet(h, QStringLiteral("INSERT INTO SRV_WarePeriod (Kind, ClientID, WareID, PeriodCount, SendCount, %1, Memo, CompanyID) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(flags),
                                values)
                    ? 0
                    : -1);
}

} // namespace

} // namespace chain

void registerChainShopMethods()
{
    Registry& r = Registry::instance();
    r.add({1320, QStringLiteral("SrvListAllotTasks"), Access::Operator, Tx::None, chain::listAllotTasks});
    r.add({1325, QStringLiteral("SrvFranchiseStockStatus"), Access::Operator, Tx::None, chain::franchiseStockStatus});
    r.add({1314, QStringLiteral("SrvAllotAssist"), Access::Operator, Tx::None, chain::allotAssist});
    r.add({1319, QStringLiteral("SrvShopPrice"), Access::Operator, Tx::None, chain::shopPrice});
    r.add({1328, QStringLiteral("SrvWarePeriod"), Access::Operator, Tx::None, chain::warePeriod});
}

} // namespace server
