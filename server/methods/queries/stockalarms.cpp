// Stock alarm limits (1126 read, 1011 store), the goods beyond their limits (1131) and the
// stock batches by shelf life (1123 with an empty goods). Limits live in AAAAAFE: a row with an
// empty StockID holds a goods' limits for all warehouses, a row with a warehouse overrides them
// in that warehouse.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDate>

#include <sqlite3.h>

namespace server {
namespace stockalarms {

namespace {

using md::kQueryProvider;
using md::requireDb;

constexpr int kLimitRight = 422;
constexpr int kShelfLifeRight = 423;
constexpr double kLargestLimit = 99999999.9999;
constexpr int kDefaultWarningDays = 30;

// "", "%", "%%" and the root stand for all warehouses.
QString warehouseKey(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("%") || t == QLatin1String("%%") || t == md::kRoot ? QString() : t;
}

// The limits of every goods in `warehouse` (empty: all warehouses): its own row there, else the
// goods' row for all warehouses.
QString limitsSql()
{
    return QStringLiteral(
        "SELECT G.IndexID, G.SelfID, "
        "COALESCE((SELECT L.WarningUp FROM AAAAAFE L WHERE L.WareId = G.SelfID AND L.StockID = ?1 AND ?1 <> ''), "
        "(SELECT L.WarningUp FROM AAAAAFE L WHERE L.WareId = G.SelfID AND L.StockID = ''), 0) AS WarningUp, "
        "COALESCE((SELECT L.WarningDown FROM AAAAAFE L WHERE L.WareId = G.SelfID AND L.StockID = ?1 AND ?1 <> ''), "
        "(SELECT L.WarningDown FROM AAAAAFE L WHERE L.WareId = G.SelfID AND L.StockID = ''), 0) AS WarningDown "
        "FROM AAAAAFT G WHERE IFNULL(G.NodeSum, 0) = 0 AND G.SelfID <> '00000' AND IFNULL(G.deleted, 0) = 0");
}

// 1126 SrvLoadWarnLimits: user, company, root, warehouse pattern, var result: 0 with the limits
// of every goods prepared (IndexID, SelfID, WarningUp, WarningDown), 1 when they cannot be read.
void loadWarnLimits(Call& c)
{
    md::requireExactArgs(c, 5, "SrvLoadWarnLimits");
    c.requireOwnUser(0);
    md::requireRight(c, kLimitRight, 1);
    store::Db& db = requireDb(c);
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), limitsSql(), {warehouseKey(c.text(3))}, "warning limits");
    c.setResult(n < 0 ? 1 : 0);
}

bool storeLimits(store::Db& db, const QString& goods, const QString& warehouse, double up, double down)
{
    store::Stmt up1(db.handle(), QStringLiteral("UPDATE AAAAAFE SET WarningUp = ?, WarningDown = ? WHERE WareId = ? AND StockID = ?"));
    up1.bindAll({up, down, goods, warehouse});
    up1.step();
    if (!up1.error().isEmpty())
        return false;
    if (sqlite3_changes(db.handle()) > 0)
        return true;
    return md::runQuiet(db.handle(), QStringLiteral("INSERT INTO AAAAAFE (StockID, WareId, WarningUp, WarningDown) VALUES (?, ?, ?, ?)"),
                        {warehouse, goods, up, down});
}

// 1011 SrvSetWarnLimits: user, company, goods (a class: all its goods; "%": every goods),
// warehouse ("%": all warehouses, each one's own limits dropped; empty or the root: the limits
// for all warehouses), upper, lower, var result: 0 stored, -1 refused.
void setWarnLimits(Call& c)
{
    md::requireExactArgs(c, 7, "SrvSetWarnLimits");
    c.requireOwnUser(0);
    md::requireRight(c, kLimitRight, 3);
    store::Db& db = requireDb(c);
    const double up = c.arg(4).toDouble(), down = c.arg(5).toDouble();
    if (up < 0 || down < 0 || up > kLargestLimit || down > kLargestLimit || (up != 0 && down != 0 && down >= up))
        return c.setResult(-1);
    const QString target = c.text(2).trimmed();
    const bool everyWarehouse = c.text(3).trimmed() == QLatin1String("%");
    const QString warehouse = warehouseKey(c.text(3));
    QStringList goods;
    {
        store::Sql sql(QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE IFNULL(NodeSum, 0) = 0 AND SelfID <> '00000' "
                                      "AND IFNULL(deleted, 0) = 0"));
        if (target != QLatin1String("%") && target != md::kRoot) {
            QString like = target;
            like.replace(QLatin1Char('%'), QStringLiteral("\\%"));
            sql += store::Sql(QStringLiteral(" AND (SelfID = ? OR SelfID LIKE ? ESCAPE '\\')"), target, like + QLatin1Char('%'));
        }
        store::Stmt q(db.handle(), sql.text());
        q.bindAll(sql.values());
        while (q.step())
            goods << q.text(0);
    }
    if (goods.isEmpty())
        return c.setResult(-1);
    for (const QString& g : goods) {
        if (everyWarehouse
            && !md::runQuiet(db.handle(), QStringLiteral("DELETE FROM AAAAAFE WHERE WareId = ? AND StockID <> ''"), {g}))
            return c.setResult(-1);
        if (!storeLimits(db, g, warehouse, up, down))
            return c.setResult(-1);
    }
    c.setResult(0);
}

// 1131 SrvStockLimitAlarm: user, company, warehouse (all: "", "%" or the root), side (0 above
// the upper limit, 1 below the lower one), var result: the number of goods prepared.
void stockLimitAlarm(Call& c)
{
    md::requireExactArgs(c, 5, "SrvStockLimitAlarm");
    c.requireOwnUser(0);
    md::requireRight(c, kLimitRight, 1);
    store::Db& db = requireDb(c);
    const QString warehouse = warehouseKey(c.text(2));
    const bool upper = c.integer(3) == 0;
    const QString sql = QStringLiteral(
                            "SELECT G.SelfID, G.CodeName, G.LongName, G.Standard, G.WareType, G.WareType AS Waretype, "
                            "G.ProducingArea, IFNULL(G.Manufacture, '') AS Manufacture, "
                            "IFNULL(G.PermitCode, '') AS PermitCode, IFNULL(S.Quantity, 0) AS Quantity, "
                            "L.WarningUp, L.WarningDown FROM AAAAAFT G JOIN (%1) L ON L.SelfID = G.SelfID "
                            "LEFT JOIN (SELECT WareID, SUM(Quantity) AS Quantity FROM AAAAAEY WHERE (?2 = '' OR StockID = ?2) "
                            "AND (CompanyID = ?3 OR ?3 = '') GROUP BY WareID) S ON S.WareID = G.SelfID WHERE %2 "
                            "ORDER BY G.SelfID")
                            .arg(limitsSql(), upper ? QStringLiteral("L.WarningUp > 0 AND IFNULL(S.Quantity, 0) > L.WarningUp")
                                                    : QStringLiteral("L.WarningDown > 0 AND IFNULL(S.Quantity, 0) < L.WarningDown"));
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql, {warehouse, warehouse, c.text(1)}, "stock limit alarm");
    c.setResult(n < 0 ? -1 : n);
}

// 1123 with an empty goods: user, company, mode (0 all, 1 near expiry, 2 expired), warehouse,
// "", warning days (0: the goods' own, else 30), business date, var result: the batches
// prepared, each with Status 2 expired, 1 near expiry, 0 safe.
void shelfLifeStock(Call& c)
{
    md::requireExactArgs(c, 8, "SrvShelfLifeStock");
    c.requireOwnUser(0);
    md::requireRight(c, kShelfLifeRight, 1);
    store::Db& db = requireDb(c);
    const QString warehouse = warehouseKey(c.text(3));
    const QDate today = QDate::fromString(c.text(6).left(10), Qt::ISODate);
    if (!today.isValid())
        return c.setResult(-1);
    const int days = int(c.integer(5));
    const QString dayText = today.toString(Qt::ISODate);
    const QString status = QStringLiteral(
        "CASE WHEN date(E.OverdueDate) < ?1 THEN 2 WHEN date(E.OverdueDate) <= date(?1, '+' || "
        "(CASE WHEN ?2 > 0 THEN ?2 WHEN IFNULL(G.AdjacentLifeDay, 0) > 0 THEN G.AdjacentLifeDay ELSE %1 END) || ' days') "
        "THEN 1 ELSE 0 END").arg(kDefaultWarningDays);
    const int mode = int(c.integer(2));
    const QString filter = mode == 1 ? QStringLiteral(" AND Status = 1") : mode == 2 ? QStringLiteral(" AND Status = 2") : QString();
    const QString sql = QStringLiteral(
                            "SELECT * FROM (SELECT G.SelfID, E.WareID, G.CodeName, G.LongName, G.Standard, G.WareType, "
                            "G.ProducingArea, IFNULL(G.Manufacture, '') AS Manufacture, IFNULL(K.LongName, '') AS kLongName, "
                            "E.StockID, E.Quantity, E.Price, IFNULL(G.UsefulLifeDay, 0) AS UsefulLifeDay, E.BlockNumber, "
                            "date(E.ProduceDate) AS ProduceDate, date(E.OverdueDate) AS OverdueDate, %1 AS Status "
                            "FROM AAAAAEY E JOIN AAAAAFT G ON G.SelfID = E.WareID LEFT JOIN AAAAAEO K ON K.SelfID = E.StockID "
                            "WHERE E.Quantity > 0 AND E.OverdueDate IS NOT NULL AND E.OverdueDate <> '' "
                            "AND (?3 = '' OR E.StockID = ?3) AND (E.CompanyID = ?4 OR ?4 = '')) WHERE 1 = 1%2 "
                            "ORDER BY OverdueDate, CodeName")
                            .arg(status, filter);
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql, {dayText, days, warehouse, c.text(1)}, "shelf life");
    c.setResult(n < 0 ? -1 : n);
}

} // namespace

} // namespace stockalarms

void registerStockAlarmMethods()
{
    Registry& r = Registry::instance();
    r.add({1126, QStringLiteral("SrvLoadWarnLimits"), Access::Operator, Tx::None, stockalarms::loadWarnLimits});
    r.add({1011, QStringLiteral("SrvSetWarnLimits"), Access::Operator, Tx::Write, stockalarms::setWarnLimits});
    r.add({1131, QStringLiteral("SrvStockLimitAlarm"), Access::Operator, Tx::None, stockalarms::stockLimitAlarm});
    // The till registers 1123 after this and hands it every call that is no real-name check.
    r.add({1123, QStringLiteral("SrvShelfLifeStock"), Access::Operator, Tx::None, stockalarms::shelfLifeStock});
}

} // namespace server
