// The production and exchange bills' own methods: the partner's exchange limit (1265) and the
// production templates (1113), which the server keeps in tables of its own.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <sqlite3.h>

namespace server::production {

namespace {

using md::requireArgs;

constexpr int kTemplateRight = 580; // 生产配料单
constexpr int kTemplateListRight = 523; // 生产配料查询
constexpr int kMaxTemplateName = 100;
constexpr int kDuplicateName = -1001;

bool isGoodsLeaf(sqlite3* h, const QString& ware)
{
    return !ware.isEmpty() &&
           store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"),
                         {ware})
               .isValid();
}
bool isWarehouseOrEmpty(sqlite3* h, const QString& stock)
{
    return stock.isEmpty() ||
           store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAEO WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0"),
                         {stock})
               .isValid();
}

// ---- 1265 the exchange limit ------------------------------------------------------------------

// (1265) operator, company, partner, bill date, bill type, var limit, var result. The limit is
// what the partner bought from us (120) or we bought from it (119) up to the bill date, less the
// goods already exchanged back in posted exchanges: an exchange may not return more than was
// traded. -1 for an unknown partner.
void exchangeLimit(Call& c)
{
    requireArgs(c, 7);
    c.requireOwnUser(0);
    const QString company = c.text(1);
    const QString partner = c.text(2).trimmed();
    const QString date = c.text(3).left(10);
    const int type = int(c.integer(4));
    sqlite3* h = c.handle();
    if (partner.isEmpty() || !store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ?"), {partner}).isValid() ||
        (type != 119 && type != 120)) {
        c.set(5, 0.0);
        c.setResult(-1);
        return;
    }
    // Sales lines are stored with negative amounts (goods out), purchases positive; the
    // exchange's returning grid is grid one.
    const bool sales = type == 120;
    const QString table = sales ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
    const QString traded = sales ? QStringLiteral("115, 121, 226") : QStringLiteral("112, 122, 224");
    const double bought = std::fabs(
        store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(l.SumTo), 0) FROM %1 l JOIN AAAAABG m ON m.BillID = l.BillID "
                                        "WHERE m.ClientID = ? AND m.CompanyID = ? AND m.Draft = 2 AND m.BillType IN (%2) "
                                        "AND substr(m.Date, 1, 10) <= ? AND IFNULL(l.WareID, '') <> ''")
                             .arg(table, traded),
                      {partner, company, date})
            .toDouble());
    const double exchanged = std::fabs(
        store::scalar(h, QStringLiteral("SELECT IFNULL(SUM(l.SumTo), 0) FROM %1 l JOIN AAAAABG m ON m.BillID = l.BillID "
                                        "WHERE m.ClientID = ? AND m.CompanyID = ? AND m.Draft = 2 AND m.BillType = ? "
                                        "AND l.Orientation = 1001 AND substr(m.Date, 1, 10) <= ? AND IFNULL(l.WareID, '') <> ''")
                             .arg(table),
                      {partner, company, type, date})
            .toDouble());
    c.set(5, std::max(0.0, std::round((bought - exchanged) * 100) / 100));
    c.setResult(0);
}

// ---- 1113 production templates ----------------------------------------------------------------

struct TemplateCall {
    QString company, op, part;
    QVariant rowOrTemplate; // 5
    QString ware, name;     // 6, 7
    QVariant number;        // 8
    qint64 templateId = 0;  // 9
    QString stock, stock2;  // 10, 11
    double makeQuantity = 0;
    double length = 0, width = 0, height = 0;
    QString color, custom1, custom2, memo;
};

TemplateCall readTemplateCall(Call& c)
{
    TemplateCall t;
    t.company = c.text(1);
    t.op = c.text(2).trimmed().toUpper();
    t.part = c.text(3).trimmed();
    t.rowOrTemplate = c.arg(4);
    t.ware = c.text(5).trimmed();
    t.name = c.text(6).trimmed();
    t.number = c.arg(7);
    t.templateId = c.integer(8);
    t.stock = c.text(9).trimmed();
    t.stock2 = c.text(10).trimmed();
    t.makeQuantity = c.real(11);
    t.length = c.real(12);
    t.width = c.real(13);
    t.height = c.real(14);
    t.color = c.text(15);
    t.custom1 = c.text(16);
    t.custom2 = c.text(17);
    t.memo = c.text(18);
    return t;
}

int readTemplates(Call& c, const TemplateCall& t)
{
    const qint64 only = t.number.toString().trimmed().toLongLong();
    store::Sql sql(QStringLiteral(
        "SELECT t.ID, t.Name AS PLongName, t.WareID AS WareId, IFNULL(g.LongName, '') AS LongName, t.StockID AS StockId, "
        "IFNULL(s.LongName, '') AS SLongName, t.StockID2 AS StockId2, IFNULL(s2.LongName, '') AS S2LongName, t.MakeQuantity, "
        "IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.Standard, '') AS STANDARD, "
        "COALESCE((SELECT LongName FROM AAAAAFN WHERE SelfID = g.UnitID AND g.UnitID <> ''), g.UnitName0, '') AS UNIT, "
        "IFNULL(g.WareType, '') AS WareType, IFNULL(g.ProducingArea, '') AS ProducingArea "
        "FROM SRV_ProdTemplate t LEFT JOIN AAAAAFT g ON g.SelfID = t.WareID LEFT JOIN AAAAAEO s ON s.SelfID = t.StockID "
        "LEFT JOIN AAAAAEO s2 ON s2.SelfID = t.StockID2 WHERE t.CompanyID = ?"),
                   t.company);
    if (only > 0)
        sql += store::Sql(QStringLiteral(" AND t.ID = ?"), only);
    sql += QStringLiteral(" ORDER BY t.ID");
    return md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql);
}

int readTemplateRows(Call& c, const TemplateCall& t)
{
    // The stock shown is the component's in the template's out warehouse, all batches together.
    const qint64 id = t.templateId > 0 ? t.templateId : t.number.toString().trimmed().toLongLong();
    return md::prepareRowsOrThrow(
        c, md::kQueryProvider, c.handle(),
        QStringLiteral("SELECT r.ID, r.WareID AS WareId, IFNULL(g.CodeName, '') AS CodeName, IFNULL(g.LongName, '') AS LongName, "
                       "IFNULL(g.BarCode, '') AS BarCode, IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, "
                       "COALESCE((SELECT LongName FROM AAAAAFN WHERE SelfID = r.UnitID AND r.UnitID <> ''), g.UnitName0, '') AS UnitName, "
                       "r.UnitID, IFNULL(g.CostingMode, 0) AS CostingMode, r.Quantity, "
                       "IFNULL((SELECT SUM(e.Quantity) FROM AAAAAEY e WHERE e.WareID = r.WareID AND e.StockID = t.StockID "
                       "AND e.CompanyID = t.CompanyID), 0) AS StockQty, r.FigureLength, r.FigureWidth, r.FigureHeight, "
                       "r.FigureColor, r.FigureCustom1, r.FigureCustom2, r.Memo "
                       "FROM SRV_ProdTemplateRow r JOIN SRV_ProdTemplate t ON t.ID = r.TemplateID "
                       "LEFT JOIN AAAAAFT g ON g.SelfID = r.WareID WHERE r.TemplateID = ? AND t.CompanyID = ? ORDER BY r.ID"),
        {id, t.company});
}

bool templateExists(sqlite3* h, qint64 id, const QString& company)
{
    return id > 0 &&
           store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_ProdTemplate WHERE ID = ? AND CompanyID = ?"), {id, company}).isValid();
}

// The header of a template to add or rewrite: a name of at most 100 characters, unique in the
// company, a product that is a goods leaf and warehouses that exist.
int checkTemplateHead(sqlite3* h, const TemplateCall& t, qint64 self)
{
    if (t.name.isEmpty() || t.name.size() > kMaxTemplateName)
        return -1;
    if (store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_ProdTemplate WHERE CompanyID = ? AND Name = ? AND ID <> ?"),
                      {t.company, t.name, self})
            .isValid())
        return kDuplicateName;
    if (!isGoodsLeaf(h, t.ware))
        return -132;
    if (!isWarehouseOrEmpty(h, t.stock) || !isWarehouseOrEmpty(h, t.stock2))
        return -135;
    return 0;
}

// A new template's header: its ID, or the refusal.
int addTemplateHead(sqlite3* h, const TemplateCall& t, const QString& user)
{
    const int code = checkTemplateHead(h, t, 0);
    if (code != 0)
        return code;
    return md::runQuiet(h, QStringLiteral("INSERT INTO SRV_ProdTemplate(CompanyID, Name, WareID, StockID, StockID2, MakeQuantity, Creator) "
                                          "VALUES(?,?,?,?,?,?,?)"),
                        {t.company, t.name, t.ware, t.stock, t.stock2, t.makeQuantity, user})
               ? int(sqlite3_last_insert_rowid(h))
               : -2;
}

int writeTemplateHead(sqlite3* h, const TemplateCall& t, qint64 id)
{
    const int code = templateExists(h, id, t.company) ? checkTemplateHead(h, t, id) : -1;
    if (code != 0)
        return code;
    return md::runQuiet(h, QStringLiteral("UPDATE SRV_ProdTemplate SET Name = ?, WareID = ?, StockID = ?, StockID2 = ?, "
                                          "MakeQuantity = ? WHERE ID = ?"),
                        {t.name, t.ware, t.stock, t.stock2, t.makeQuantity, id})
               ? 0
               : -2;
}

int writeTemplateRow(sqlite3* h, const TemplateCall& t, qint64 templateId, qint64 rowId)
{
    const double perSet = t.number.toDouble();
    if (!isGoodsLeaf(h, t.ware))
        return -132;
    if (perSet < 0 || !std::isfinite(perSet))
        return -3;
    const QVariantList values{t.ware, perSet, t.length, t.width, t.height, t.color, t.custom1, t.custom2, t.memo};
    if (rowId > 0 && store::scalar(h, QStringLiteral("SELECT 1 FROM SRV_ProdTemplateRow WHERE ID = ? AND TemplateID = ?"),
                                   {rowId, templateId})
                         .isValid()) {
        return md::runQuiet(h, QStringLiteral("UPDATE SRV_ProdTemplateRow SET WareID = ?, Quantity = ?, FigureLength = ?, FigureWidth = ?, "
                                              "FigureHeight = ?, FigureColor = ?, FigureCustom1 = ?, FigureCustom2 = ?, Memo = ?, "
                                              "UnitID = (SELECT IFNULL(UnitID, '') FROM AAAAAFT WHERE SelfID = ?) WHERE ID = ?"),
                            values + QVariantList{t.ware, rowId})
                   ? 0
                   : -2;
    }
    return md::runQuiet(h, QStringLiteral("INSERT INTO SRV_ProdTemplateRow(WareID, Quantity, FigureLength, FigureWidth, FigureHeight, "
                                          "FigureColor, FigureCustom1, FigureCustom2, Memo, UnitID, TemplateID) "
                                          "VALUES(?,?,?,?,?,?,?,?,?,(SELECT IFNULL(UnitID, '') FROM AAAAAFT WHERE SelfID = ?),?)"),
                        values + QVariantList{t.ware, templateId})
               ? 0
               : -2;
}

// (1113) 19 values and var result: operator, company, operation R/A/W/D, part Master/Detail,
// row or template ID, goods, name, number, template ID, out and in warehouse, production
// quantity, length, width, height, colour, custom 1 and 2, memo. Reading needs the template
// or the template list right, writing the template right. Rows added after a master are
// attached to the last template this operator added.
void productionTemplate(Call& c)
{
    requireArgs(c, 20);
    c.requireOwnUser(0);
    const TemplateCall t = readTemplateCall(c);
    sqlite3* h = c.handle();
    const bool master = t.part.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0;
    if (t.op == QLatin1String("R")) {
        if (!md::holdsRight(c, kTemplateRight, 1) && !md::holdsRight(c, kTemplateListRight, 1))
            md::requireRight(c, kTemplateRight, 1);
        c.setResult(master ? readTemplates(c, t) : readTemplateRows(c, t));
        return;
    }
    md::requireRight(c, kTemplateRight, 1);
    const QString user = c.userId();
    int code = -1;
    if (t.op == QLatin1String("A") && master) {
        code = addTemplateHead(h, t, user);
    } else if (t.op == QLatin1String("A")) {
        const qint64 last = store::scalar(h, QStringLiteral("SELECT MAX(ID) FROM SRV_ProdTemplate WHERE CompanyID = ? AND Creator = ?"),
                                          {t.company, user})
                                .toLongLong();
        code = last > 0 ? writeTemplateRow(h, t, last, 0) : -1;
    } else if (t.op == QLatin1String("W") && master) {
        const qint64 id = t.rowOrTemplate.toLongLong();
        code = writeTemplateHead(h, t, id);
    } else if (t.op == QLatin1String("W")) {
        code = templateExists(h, t.templateId, t.company) ? writeTemplateRow(h, t, t.templateId, t.rowOrTemplate.toLongLong()) : -1;
    } else if (t.op == QLatin1String("D") && master) {
        const qint64 id = t.rowOrTemplate.toString().trimmed().toLongLong();
        code = !templateExists(h, id, t.company) ? -1
               : md::runQuiet(h, QStringLiteral("DELETE FROM SRV_ProdTemplateRow WHERE TemplateID = ?"), {id}) &&
                       md::runQuiet(h, QStringLiteral("DELETE FROM SRV_ProdTemplate WHERE ID = ?"), {id})
                   ? 0
                   : -2;
    } else if (t.op == QLatin1String("D")) {
        code = !templateExists(h, t.templateId, t.company) ? -1
               : md::runQuiet(h, QStringLiteral("DELETE FROM SRV_ProdTemplateRow WHERE TemplateID = ?"), {t.templateId}) ? 0
                                                                                                                     : -2;
    }
    c.setResult(code);
}

// (SrvProductionTemplateSave) operator, company, mode A/W, template ID, product, name, out and in
// warehouse, production quantity, the component rows, var template ID, var refused row, var
// result. Each row is an array: row ID, goods, number per set, length, width, height, colour,
// custom 1 and 2, memo. The header and all its rows are kept in one transaction, so a row
// refused midway leaves the template as it was (the refused row's position, from 1, comes
// back; 0 when the header was refused). "W" replaces the template's rows by those sent.
void saveProductionTemplate(Call& c)
{
    requireArgs(c, 13);
    c.requireOwnUser(0);
    md::requireRight(c, kTemplateRight, 1);
    sqlite3* h = c.handle();
    TemplateCall head;
    head.company = c.text(1);
    const QString mode = c.text(2).trimmed().toUpper();
    const qint64 id = c.integer(3);
    head.ware = c.text(4).trimmed();
    head.name = c.text(5).trimmed();
    head.stock = c.text(6).trimmed();
    head.stock2 = c.text(7).trimmed();
    head.makeQuantity = c.real(8);
    const QVariantList rows = c.list(9);
    c.set(11, 0);
    qint64 saved = 0;
    int code = -1;
    if (mode == QLatin1String("A")) {
        code = addTemplateHead(h, head, c.userId());
        saved = code;
    } else if (mode == QLatin1String("W")) {
        code = writeTemplateHead(h, head, id);
        saved = id;
    }
    // Rows that keep their ID are rewritten in place, the template's other rows dropped; an ID
    // sent twice is written once, its second row added.
    QSet<qint64> kept;
    QVariantList keptIds;
    for (const QVariant& v : rows) {
        const qint64 rowId = v.toList().value(0).toLongLong();
        if (mode == QLatin1String("W") && rowId > 0 && !kept.contains(rowId)) {
            kept.insert(rowId);
            keptIds << rowId;
        }
    }
    if (code == 0 && mode == QLatin1String("W")) {
        store::Sql sql(QStringLiteral("DELETE FROM SRV_ProdTemplateRow WHERE TemplateID = ?"), saved);
        if (!keptIds.isEmpty())
            sql += store::Sql(QStringLiteral(" AND ID NOT IN (%1)").arg(QStringList(keptIds.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                              keptIds);
        if (!md::runQuiet(h, sql.text(), sql.values()))
            code = -2;
    }
    QSet<qint64> written;
    for (int i = 0; code >= 0 && i < rows.size(); ++i) {
        const QVariantList r = rows[i].toList();
        if (r.size() < 10)
            throw MethodError("a template row needs 10 values");
        qint64 rowId = kept.contains(r[0].toLongLong()) ? r[0].toLongLong() : 0;
        if (written.contains(rowId))
            rowId = 0;
        written.insert(rowId);
        TemplateCall row;
        row.ware = r[1].toString().trimmed();
        row.number = r[2];
        row.length = r[3].toDouble();
        row.width = r[4].toDouble();
        row.height = r[5].toDouble();
        row.color = r[6].toString();
        row.custom1 = r[7].toString();
        row.custom2 = r[8].toString();
        row.memo = r[9].toString();
        const int rowCode = writeTemplateRow(h, row, saved, rowId);
        if (rowCode < 0) {
            c.set(11, i + 1);
            code = rowCode;
        }
    }
    c.set(10, code >= 0 ? saved : 0);
    c.setResult(code < 0 ? code : 0);
}

} // namespace

} // namespace server::production

namespace server {

void registerProductionMethods()
{
    Registry& r = Registry::instance();
    r.add({1265, QStringLiteral("SrvExchangeLimit"), Access::Operator, Tx::None, production::exchangeLimit});
    r.add({1113, QStringLiteral("SrvProductionTemplate"), Access::Operator, Tx::Write, production::productionTemplate});
    r.add({0, QStringLiteral("SrvProductionTemplateSave"), Access::Operator, Tx::Write, production::saveProductionTemplate});
}

} // namespace server
