// The goods price management (1120 list, write, formula results; 1333 the purchase-price
// comparison) and the partner price tracking (1064, 1204, 1031). The tracking rows are the ones
// posting keeps in SRV_PriceTrack, one per goods, partner, unit and side (1 purchase, 2 sale).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Numbers.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server {
namespace prices {

namespace {

using md::kQueryProvider;
using md::requireDb;

constexpr int kPriceRight = 521;         // kind 1 see the prices, kind 3 change them
constexpr int kPurchasePriceRight = 529; // kind 1 see (and so keep or change) purchase prices
constexpr int kTrackRight = 522;

// The sale prices in the order of the write arguments 11-17 and 24-31, with their columns.
struct PriceArg {
    int pos;
    const char* column;
};
const PriceArg kSalePrices[] = {{10, "PriceRetail"}, {11, "prepPrice1"}, {12, "prepPrice2"}, {13, "prepPrice3"},
                                {14, "prepPrice4"},  {15, "prepPrice5"}, {16, "prepPrice6"}, {23, "MinPrice"},
                                {24, "ShopPrice"},   {25, "AllotPrice"}, {26, "MemberPrice1"}, {27, "MemberPrice2"},
                                {28, "MemberPrice3"}, {29, "MemberPrice4"}, {30, "MemberPrice5"}};
const PriceArg kPurchasePrices[] = {{17, "IntoPrice"}, {18, "IntoPrice1"}, {19, "IntoPrice2"}, {20, "IntoPrice3"}};

bool priceInRange(double v)
{
    return numbers::whyRefused(v, numbers::Kind::Price, numbers::Sign::NotNegative).isEmpty();
}

// One listing row per goods or class: the prices, the goods' cost and stock over the company's
// warehouses, and the base unit's name.
store::Sql priceListSql(const QString& company, const store::Sql& where, const QString& order)
{
    return store::Sql(QStringLiteral(
               "SELECT G.SelfID, G.ParentID, G.NodeIndex, IFNULL(G.NodeSum, 0) AS NodeSum, G.CodeName, G.LongName, "
               "G.Standard AS STANDARD, G.WareType AS WareTYPE, G.ProducingArea, "
               "COALESCE(NULLIF(G.UnitName0, ''), (SELECT U.LongName FROM AAAAAFN U WHERE U.SelfID = G.UnitID), '') AS UnitName0, "
               "G.Memo, IFNULL(S.Quantity, 0) AS Quantity, G.PriceRetail, G.prepPrice1 AS PrepPrice1, "
               "G.prepPrice2 AS PrepPrice2, G.prepPrice3 AS PrepPrice3, G.prepPrice4 AS PrepPrice4, "
               "G.prepPrice5 AS PrepPrice5, G.prepPrice6 AS PrepPrice6, G.MemberPrice1, G.MemberPrice2, G.MemberPrice3, "
               "G.MemberPrice4, G.MemberPrice5, G.MinPrice AS MINPRICE, G.ShopPrice, G.AllotPrice, "
               "CASE WHEN IFNULL(S.Quantity, 0) > 0 THEN S.SumTo / S.Quantity ELSE G.IntoPrice END AS COSTPRICE, "
               "G.IntoPrice, G.IntoPriceHis, G.IntoPrice1, G.IntoPrice2, G.IntoPrice3 "
               "FROM AAAAAFT G LEFT JOIN (SELECT WareID, SUM(Quantity) AS Quantity, SUM(SumTo) AS SumTo FROM AAAAAEY "
               "WHERE CompanyID = ? OR ? = '' GROUP BY WareID) S ON S.WareID = G.SelfID "
               "WHERE G.SelfID <> '00000' AND IFNULL(G.deleted, 0) = 0 AND "),
                      company, company)
           + where + QStringLiteral(" ORDER BY ") + order;
}

// The six condition texts (code, name, type, standard, producing area, unit) as LIKE filters.
store::Sql likeConditions(Call& c, int first)
{
    static const char* const kColumns[] = {"G.CodeName", "G.LongName", "G.WareType", "G.Standard", "G.ProducingArea",
                                           "G.UnitName0"};
    store::Sql where;
    for (int i = 0; i < 6; ++i) {
        const QString t = c.text(first + i).trimmed();
        if (t.isEmpty())
            continue;
        QString like = t;
        like.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%"));
        like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        where += store::Sql(QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(kColumns[i])), QLatin1Char('%') + like + QLatin1Char('%'));
    }
    return where;
}

bool anyCondition(Call& c, int first)
{
    for (int i = 0; i < 6; ++i)
        if (!c.text(first + i).trimmed().isEmpty())
            return true;
    return false;
}

// The listing of a class pattern ("%" the root, else an entry's SelfID + "%"): a class lists its
// own entries, classes first, so that the window can walk down; a goods item lists itself.
// With conditions every goods below the class that meets them is listed.
void listPrices(Call& c, int conditionsAt, bool compare)
{
    store::Db& db = requireDb(c);
    QString entry = c.text(3);
    if (entry.endsWith(QLatin1Char('%')))
        entry.chop(1);
    if (entry.isEmpty())
        entry = md::kRoot;
    const QVariant node = md::value(db, QStringLiteral("SELECT IFNULL(NodeSum, 0) FROM AAAAAFT WHERE SelfID = ?"), {entry});
    const bool isClass = entry == md::kRoot || node.toInt() > 0;
    if (!isClass && !node.isValid())
        return c.setResult(-2);
    const QString company = c.text(1);
    store::Sql where;
    if (!isClass) {
        where = store::Sql(QStringLiteral("G.SelfID = ?"), entry);
    } else if (compare || anyCondition(c, conditionsAt)) {
        where = store::Sql(QStringLiteral("IFNULL(G.NodeSum, 0) = 0"));
        if (entry != md::kRoot)
            where += store::Sql(QStringLiteral(" AND G.SelfID LIKE ? ESCAPE '\\'"), entry + QLatin1Char('%'));
    } else {
        where = store::Sql(QStringLiteral("G.ParentID = ?"), entry);
    }
    where += likeConditions(c, conditionsAt);
    if (compare)
        where += QStringLiteral(" AND G.IntoPrice <> 0 AND G.IntoPriceHis <> 0");
    const QString order = compare ? QStringLiteral("ABS(G.IntoPrice - G.IntoPriceHis) DESC, G.SelfID")
                                  : QStringLiteral("IFNULL(G.NodeSum, 0) > 0 DESC, G.NodeIndex, G.SelfID");
    const store::Sql sql = priceListSql(company, where, order);
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql.text(), sql.values(), "price list");
    c.setResult(n < 0 ? -1 : n == 0 ? -2 : 0);
}

// Mode W (one goods' nineteen prices) and B (its fifteen sale prices from formulas). Purchase
// prices change only under right 529: without it the window shows them masked and sends 0.
void writePrices(Call& c, bool withPurchase)
{
    md::requireRight(c, kPriceRight, 3);
    store::Db& db = requireDb(c);
    const QString goods = c.text(3);
    if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND SelfID <> '00000'"),
                   {goods})
             .isValid())
        return c.setResult(-1);
    // Each column set with its value, in the order the calls run.
    store::Sql sets;
    const auto set = [&](const store::Sql& one) {
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += one;
    };
    const auto take = [&](const PriceArg& a) {
        const double v = c.arg(a.pos).toDouble();
        if (!priceInRange(v))
            return false;
        set(store::Sql(QStringLiteral("%1 = ?").arg(QLatin1String(a.column)), v));
        return true;
    };
    for (const PriceArg& a : kSalePrices)
        if (!take(a))
            return c.setResult(-1);
    if (withPurchase && md::holdsRight(c, kPurchasePriceRight, 1)) {
        // The previous purchase price follows a changed latest one.
        set(store::Sql(QStringLiteral("IntoPriceHis = CASE WHEN IntoPrice <> ? THEN IntoPrice ELSE IntoPriceHis END"), c.arg(17).toDouble()));
        for (const PriceArg& a : kPurchasePrices)
            if (!take(a))
                return c.setResult(-1);
    }
    const store::Sql update = QStringLiteral("UPDATE AAAAAFT SET ") + sets + store::Sql(QStringLiteral(" WHERE SelfID = ?"), goods);
    store::Stmt up(db.handle(), update.text());
    up.bindAll(update.values());
    up.step();
    c.setResult(up.error().isEmpty() ? 0 : -1);
}

// 1120 SrvWarePrices: 32 arguments (see the window); mode R list, W write one goods, B formula results.
void warePrices(Call& c)
{
    md::requireExactArgs(c, 32, "SrvWarePrices");
    c.requireOwnUser(0);
    const QString mode = c.text(2);
    if (mode == QLatin1String("R")) {
        md::requireRight(c, kPriceRight, 1);
        listPrices(c, 4, false);
    } else if (mode == QLatin1String("W") || mode == QLatin1String("B")) {
        writePrices(c, mode == QLatin1String("W"));
    } else {
        c.setResult(-1);
    }
}

// 1333 SrvWarePriceCompare: 25 arguments; the goods below the class whose last two purchase
// prices differ, the largest difference first.
void warePriceCompare(Call& c)
{
    md::requireExactArgs(c, 25, "SrvWarePriceCompare");
    c.requireOwnUser(0);
    md::requireRight(c, kPriceRight, 1);
    listPrices(c, 4, true);
}

// ---- price tracking ---------------------------------------------------------------------------

// Goods, partner and unit of a tracked pair; both sides are read into one row.
store::Sql trackSql(const store::Sql& where)
{
    return store::Sql::fill(QStringLiteral(
               "SELECT T.WareID AS WareId, T.ClientID, T.UnitID, IFNULL(B.CodeName, '') AS BCodeName, "
               "IFNULL(B.LongName, '') AS BLongName, IFNULL(G.CodeName, '') AS PCodeName, IFNULL(G.LongName, '') AS PLongName, "
               "IFNULL(U.LongName, '') AS ULongName, IFNULL(G.Standard, '') AS Standard, IFNULL(G.WareType, '') AS WareType, "
               "MAX(CASE WHEN T.Side = 1 THEN T.Quantity END) AS BuyQty, MAX(CASE WHEN T.Side = 2 THEN T.Quantity END) AS SellQty, "
               "IFNULL(MAX(CASE WHEN T.Side = 1 THEN T.Price END), 0) AS COSTPRICE, "
               "IFNULL(MAX(CASE WHEN T.Side = 2 THEN T.Price END), 0) AS SellPRICE, "
               "IFNULL(MAX(CASE WHEN T.Side = 1 THEN T.Discount END), 0) AS buyDiscount, "
               "IFNULL(MAX(CASE WHEN T.Side = 2 THEN T.Discount END), 0) AS SellDiscount, "
               "IFNULL(MAX(CASE WHEN T.Side = 1 THEN T.Date END), '') AS BuyDate, "
               "IFNULL(MAX(CASE WHEN T.Side = 2 THEN T.Date END), '') AS SellDate, MAX(IFNULL(T.IsPrint, 0)) AS IsPrint "
               "FROM SRV_PriceTrack T LEFT JOIN AAAAAFT G ON G.SelfID = T.WareID LEFT JOIN AAAAABY B ON B.SelfID = T.ClientID "
               "LEFT JOIN AAAAAFN U ON U.SelfID = T.UnitID WHERE %1 "
               "GROUP BY T.WareID, T.ClientID, T.UnitID ORDER BY PCodeName, BCodeName, T.UnitID"),
        where);
}

// The key filter: empty keys select everything, a class's SelfID its goods.
store::Sql trackKeys(Call& c, bool exact)
{
    store::Sql where(QStringLiteral("1 = 1"));
    if (!c.text(3).isEmpty())
        where += store::Sql(exact ? QStringLiteral(" AND T.WareID = ?") : QStringLiteral(" AND T.WareID LIKE ? ESCAPE '\\'"),
                            exact ? c.text(3) : QString(c.text(3)).replace(QLatin1Char('%'), QStringLiteral("\\%")) + QLatin1Char('%'));
    if (!c.text(4).isEmpty() || exact)
        where += store::Sql(QStringLiteral(" AND T.ClientID = ?"), c.text(4));
    if (exact || (!c.text(5).isEmpty() && c.text(5) != QLatin1String("%")))
        where += store::Sql(QStringLiteral(" AND T.UnitID = ?"), c.text(5));
    return where;
}

bool writeTrackSide(store::Db& db, const QString& ware, const QString& client, const QString& unit, int side, double price,
                    double discount)
{
    store::Stmt up(db.handle(), QStringLiteral("UPDATE SRV_PriceTrack SET Price = ?, Discount = ? "
                                               "WHERE WareID = ? AND ClientID = ? AND UnitID = ? AND Side = ?"));
    up.bindAll({price, discount, ware, client, unit, side});
    up.step();
    if (!up.error().isEmpty())
        return false;
    if (sqlite3_changes(db.handle()) > 0)
        return true;
    return md::runQuiet(db.handle(),
                        QStringLiteral("INSERT INTO SRV_PriceTrack (WareID, ClientID, UnitID, Side, Price, Discount) VALUES (?, ?, ?, ?, ?, ?)"),
                        {ware, client, unit, side, price, discount});
}

// 1064 SrvPriceTrack: 16 arguments; mode R list, W write a row's last prices (its unit may
// change), D delete a row, PR set or clear a row's mark (empty keys and unit "%": all marks).
void priceTrack(Call& c)
{
    md::requireExactArgs(c, 16, "SrvPriceTrack");
    c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    const QString mode = c.text(2);
    if (mode == QLatin1String("R")) {
        md::requireRight(c, kTrackRight, 1);
        const store::Sql sql = trackSql(trackKeys(c, false));
        const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql.text(), sql.values(), "price tracking");
        return c.setResult(n < 0 ? -1 : n == 0 ? -101 : 0);
    }
    md::requireRight(c, kTrackRight, 3);
    const QString ware = c.text(3), client = c.text(4), unit = c.text(5);
    if (mode == QLatin1String("PR")) {
        if (ware.isEmpty() && client.isEmpty() && unit == QLatin1String("%"))
            return c.setResult(md::runQuiet(db.handle(), QStringLiteral("UPDATE SRV_PriceTrack SET IsPrint = 0")) ? 0 : -103);
        const bool ok = md::runQuiet(db.handle(),
                                     QStringLiteral("UPDATE SRV_PriceTrack SET IsPrint = ? WHERE WareID = ? AND ClientID = ? AND UnitID = ?"),
                                     {c.integer(14) != 0 ? 1 : 0, ware, client, unit});
        return c.setResult(ok ? 0 : -103);
    }
    if (mode == QLatin1String("D")) {
        const bool ok = md::runQuiet(db.handle(),
                                     QStringLiteral("DELETE FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? AND UnitID = ?"),
                                     {ware, client, unit});
        return c.setResult(ok ? 0 : -103);
    }
    if (mode != QLatin1String("W"))
        return c.setResult(-101);
    if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0"), {ware}).isValid())
        return c.setResult(-101);
    const double buy = c.arg(6).toDouble(), sell = c.arg(7).toDouble();
    const double buyDiscount = c.arg(8).toDouble(), sellDiscount = c.arg(9).toDouble();
    if (!priceInRange(buy) || !priceInRange(sell) || !(buyDiscount >= 0 && buyDiscount <= 10) ||
        !(sellDiscount >= 0 && sellDiscount <= 10))
        return c.setResult(-103);
    // The unit of an edited row may change: its rows move to the new unit first. An import names
    // no unit and writes the goods' rows of the partner without one.
    const QVariant oldUnit = md::value(
        db, QStringLiteral("SELECT UnitID FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? ORDER BY UnitID <> ? LIMIT 1"),
        {ware, client, unit});
    if (oldUnit.isValid() && oldUnit.toString() != unit
        && !md::value(db, QStringLiteral("SELECT 1 FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? AND UnitID = ?"),
                      {ware, client, unit})
                .isValid()
        && !md::runQuiet(db.handle(), QStringLiteral("UPDATE SRV_PriceTrack SET UnitID = ? WHERE WareID = ? AND ClientID = ? AND UnitID = ?"),
                         {unit, ware, client, oldUnit}))
        return c.setResult(-103);
    // Without right 529 the purchase price is not the operator's to see or change.
    const bool purchase = md::holdsRight(c, kPurchasePriceRight, 1);
    const double keptBuy = purchase ? buy
                                    : md::value(db, QStringLiteral("SELECT Price FROM SRV_PriceTrack WHERE WareID = ? AND ClientID = ? "
                                                                   "AND UnitID = ? AND Side = 1"),
                                                {ware, client, unit})
                                          .toDouble();
    const bool ok = writeTrackSide(db, ware, client, unit, 1, keptBuy, buyDiscount)
        && writeTrackSide(db, ware, client, unit, 2, sell, sellDiscount);
    c.setResult(ok ? 0 : -103);
}

// The pairs 1204 prepares and 1031 adds: every goods at or below the chosen entry with every
// one of its units (its base unit when it has none), for the partner, not tracked yet: so with
// no prices, quantities or dates of their own until the operator enters them.
store::Sql newTrackPairs(Call& c)
{
    QString like = c.text(2);
    like.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return store::Sql(QStringLiteral(
        "SELECT G.SelfID AS WareId, P.SelfID AS ClientID, IFNULL(X.UnitID, IFNULL(G.UnitID, '')) AS UnitID, "
        "P.CodeName AS BCodeName, P.LongName AS BLongName, G.CodeName AS PCodeName, G.LongName AS PLongName, "
        "IFNULL(U.LongName, '') AS ULongName, G.Standard, G.WareType, 0.0 AS BuyQty, 0.0 AS SellQty, 0.0 AS CostPrice, "
        "0.0 AS SellPrice, 0.0 AS BuyDiscount, 0.0 AS SellDiscount, '' AS BuyDate, '' AS SellDate, 0 AS IsPrint "
        "FROM AAAAAFT G JOIN AAAAABY P ON P.SelfID = ? LEFT JOIN AAAAAFX X ON X.WareID = G.SelfID "
        "LEFT JOIN AAAAAFN U ON U.SelfID = IFNULL(X.UnitID, G.UnitID) "
        "WHERE (G.SelfID = ? OR G.SelfID LIKE ? ESCAPE '\\') AND IFNULL(G.NodeSum, 0) = 0 AND G.SelfID <> '00000' "
        "AND IFNULL(G.deleted, 0) = 0 AND NOT EXISTS (SELECT 1 FROM SRV_PriceTrack T WHERE T.WareID = G.SelfID "
        "AND T.ClientID = P.SelfID AND T.UnitID = IFNULL(X.UnitID, IFNULL(G.UnitID, ''))) ORDER BY G.SelfID"),
                      c.text(3), c.text(2), like + QLatin1Char('%'));
}

// 1204 SrvPreparePriceTrackRows: user, company, goods, partner, unit, var result.
void preparePriceTrackRows(Call& c)
{
    md::requireExactArgs(c, 6, "SrvPreparePriceTrackRows");
    c.requireOwnUser(0);
    md::requireRight(c, kTrackRight, 2);
    store::Db& db = requireDb(c);
    if (c.text(2).isEmpty() || c.text(3).isEmpty())
        return c.setResult(-1);
    const store::Sql pairs = newTrackPairs(c);
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), pairs.text(), pairs.values(), "price tracking rows");
    c.setResult(n < 0 ? -1 : 0);
}

// 1031 SrvAddPriceTrackRows: user, company, goods, partner, unit, var result: the number added.
void addPriceTrackRows(Call& c)
{
    md::requireExactArgs(c, 6, "SrvAddPriceTrackRows");
    c.requireOwnUser(0);
    md::requireRight(c, kTrackRight, 2);
    store::Db& db = requireDb(c);
    if (c.text(2).isEmpty() || c.text(3).isEmpty())
        return c.setResult(-1);
    const store::Sql insert = store::Sql::fill(QStringLiteral("INSERT INTO SRV_PriceTrack (WareID, ClientID, UnitID, Side) "
                                                              "SELECT WareId, ClientID, UnitID, S.Side FROM (%1) "
                                                              "JOIN (SELECT 1 AS Side UNION ALL SELECT 2) S"),
                                               newTrackPairs(c));
    store::Stmt ins(db.handle(), insert.text());
    ins.bindAll(insert.values());
    ins.step();
    if (!ins.error().isEmpty())
        return c.setResult(-1);
    c.setResult(sqlite3_changes(db.handle()) / 2);
}

} // namespace

} // namespace prices

void registerPriceMethods()
{
    Registry& r = Registry::instance();
    r.add({1120, QStringLiteral("SrvWarePrices"), Access::Operator, Tx::None, prices::warePrices});
    r.add({1333, QStringLiteral("SrvWarePriceCompare"), Access::Operator, Tx::None, prices::warePriceCompare});
    r.add({1064, QStringLiteral("SrvPriceTrack"), Access::Operator, Tx::Write, prices::priceTrack});
    r.add({1204, QStringLiteral("SrvPreparePriceTrackRows"), Access::Operator, Tx::None, prices::preparePriceTrackRows});
    r.add({1031, QStringLiteral("SrvAddPriceTrackRows"), Access::Operator, Tx::Write, prices::addPriceTrackRows});
}

} // namespace server
