// The selection dialog's reads: one class level of a kind, the text search over a kind's table
// and the exact-match lookup of a typed code. Only the schema's own table names reach SQL text;
// every typed value is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QHash>
#include <QStringList>

namespace server {

namespace {

const QString kBasicProvider = QStringLiteral("BasicProvider");

using md::columnsOf;
using md::requireDb;

void requireArgs(Call& c, int n, const char* method)
{
    if (c.args().size() != n)
        throw MethodError((QStringLiteral("%1 takes %2 arguments").arg(QLatin1String(method)).arg(n)).toStdString());
}

const QHash<QString, QString>& kindTables()
{
    static const QHash<QString, QString> map{
        {"1", "AAAAACB"}, {"2", "AAAAAEB"}, {"3", "AAAAAFN"}, {"4", "AAAACDX"}, {"7", "AAAACIK"},
        {"A", "AAAAAAC"}, {"B", "AAAAABY"}, {"C", "AAAAACG"}, {"D", "AAAAABS"}, {"E", "AAAAADG"},
        {"F", "AAAAACL"}, {"G", "AAAAACD"}, {"K", "AAAAAEO"}, {"L", "AAAAACC"}, {"O", "AAAAADI"},
        {"P", "AAAAAFT"}, {"Q", "AAAAAEW"}, {"R", "AAAAADR"}, {"S", "AAAAAEC"}, {"T", "AAAAADM"},
        {"U", "AAAAAFF"}, {"W", "AAAAAGE"}, {"Z", "AAAAAAJ"}};
    return map;
}

// A table text from the client is used only when it names one of the kinds' tables.
QString requireTable(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    for (const QString& known : kindTables())
        if (known == t)
            return known;
    throw MethodError((QStringLiteral("unknown master-data table: %1").arg(text)).toStdString());
}

bool has(const QStringList& cols, const QString& name)
{
    return cols.contains(name, Qt::CaseInsensitive);
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Every column but pictures, with the unit's name for goods: the grid and the returned record
// read from the same row.
QString selectList(const QStringList& cols, const QString& table)
{
    const bool goods = table == QLatin1String("AAAAAFT") && has(cols, QStringLiteral("UnitID"));
    // The goods' base unit: its own name, else the unit record's, else the name kept at entry.
    const QString unitName = QStringLiteral(
        "COALESCE(NULLIF(%1, ''), (SELECT u.LongName FROM AAAAAFN u WHERE u.SelfID = t.UnitID AND t.UnitID <> ''), "
        "t.UnitName0, '') AS UnitName");
    // A partner's balances are those of the company the dialog lists for (bound as ?1).
    static const QStringList balances{"ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo"};
    const bool partners = table == QLatin1String("AAAAABY");
    QStringList parts;
    for (const QString& col : cols) {
        if (col.compare(QLatin1String("UserImage"), Qt::CaseInsensitive) == 0)
            continue;
        if (partners && balances.contains(col, Qt::CaseInsensitive))
            parts.append(QStringLiteral("IFNULL((SELECT w.%1 FROM AAAAABW w WHERE w.ClientID = t.SelfID AND w.CompanyID = ?1), 0) AS %1")
                             .arg(quoted(col)));
        else if (goods && col.compare(QLatin1String("UnitName"), Qt::CaseInsensitive) == 0)
            parts.append(unitName.arg(QStringLiteral("t.UnitName")));
        else
            parts.append(QStringLiteral("t.") + quoted(col));
    }
    if (goods && !has(cols, QStringLiteral("UnitName")))
        parts.append(unitName.arg(QStringLiteral("NULL")));
    return parts.join(QStringLiteral(", "));
}

// The binds the select list itself takes, ahead of the conditions'.
QVariantList listBinds(Call& c, const QString& table)
{
    if (table == QLatin1String("AAAAABY"))
        return {c.text(1).trimmed()};
    return {};
}

// The operator's refusing query rights on the record, its classes or the root hide it.
QString visibleCondition(Call& c, const QString& table, QVariantList* binds)
{
    if (c.isAdmin())
        return QStringLiteral("1");
    binds->append(c.userId());
    binds->append(table);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM AAAAAAM R WHERE R.PersonID = ? AND R.TableName = ? "
                          "AND R.CanQuery = 0 AND (R.SelfID = '00000' OR substr(t.SelfID, 1, length(R.SelfID)) = R.SelfID))");
}

QStringList liveConditions(const QStringList& cols)
{
    QStringList where{QStringLiteral("t.SelfID <> '00000'")};
    if (has(cols, QStringLiteral("deleted")))
        where.append(QStringLiteral("IFNULL(t.deleted, 0) = 0"));
    if (has(cols, QStringLiteral("isStop")))
        where.append(QStringLiteral("IFNULL(t.isStop, 0) = 0"));
    return where;
}

QString likePattern(const QString& text)
{
    QString p = text;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

// Rows of `sql` on the basic provider; `found` decides the result code of a good read.
int prepareRows(Call& c, store::Db& db, const QString& sql, const QVariantList& binds)
{
    wire::Packet packet;
    QString error;
    if (!store::queryPacket(db.handle(), sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: selection read failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kBasicProvider);
        return -1;
    }
    const int n = int(packet.rows.size());
    c.prepare(kBasicProvider, std::move(packet));
    return n;
}

QString orderBy(const QStringList& cols)
{
    return has(cols, QStringLiteral("OrderNo")) ? QStringLiteral(" ORDER BY t.OrderNo, t.SelfID") : QStringLiteral(" ORDER BY t.SelfID");
}

// 1182: user, company, kind letter, parent class, FilterMode, StockID, LinkID, LinkExtra,
// BillType, special-price flag, ExtraMode, var result.
void selectClassList(Call& c)
{
    requireArgs(c, 12, "SrvSelectClassList");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = kindTables().value(c.text(2).trimmed().toUpper());
    if (table.isEmpty())
        throw MethodError((QStringLiteral("unknown kind letter: %1").arg(c.text(2))).toStdString());
    const QStringList cols = columnsOf(db, table);
    QString parent = c.text(3).trimmed();
    if (parent.isEmpty())
        parent = QStringLiteral("00000");
    QVariantList binds = listBinds(c, table);
    binds.append(parent);
    QStringList where = liveConditions(cols);
    where.append(QStringLiteral("t.ParentID = ?"));
    where.append(visibleCondition(c, table, &binds));
    const int n = prepareRows(c, db,
                              QStringLiteral("SELECT %1 FROM %2 t WHERE %3").arg(selectList(cols, table), table,
                                                                                 where.join(QStringLiteral(" AND ")))
                                  + orderBy(cols),
                              binds);
    c.setResult(n < 0 ? -1 : 0);
}

// 1137: user, company, filter slots 0 to 6, table, FilterMode, StockID, LinkID, LinkExtra,
// special-price flag, ExtraMode, var result. Every filled slot narrows the records (classes are
// never found).
void selectSearch(Call& c)
{
    requireArgs(c, 17, "SrvSelectSearch");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireTable(c.text(9));
    const QStringList cols = columnsOf(db, table);
    QVariantList binds = listBinds(c, table);
    QStringList where = liveConditions(cols);
    if (has(cols, QStringLiteral("NodeSum")))
        where.append(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
    auto like = [&](const QString& text, const QStringList& columns) {
        const QString s = text.trimmed();
        if (s.isEmpty())
            return;
        QStringList any;
        for (const QString& col : columns)
            if (has(cols, col)) {
                any.append(QStringLiteral("t.%1 LIKE ? ESCAPE '\\'").arg(quoted(col)));
                binds.append(likePattern(s));
            }
        where.append(any.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    };
    // The quick search: code, name, barcode or the pinyin initials kept with the record.
    like(c.text(2), {"CodeName", "LongName", "BarCode", "Bopomofo", "ShortName", "MovePhone", "Telephone"});
    like(c.text(3), {"CodeName"});
    like(c.text(4), {"LongName"});
    if (table == QLatin1String("AAAAAFT")) {
        like(c.text(5), {"ShortName"});
        like(c.text(6), {"Standard"});
        like(c.text(7), {"WareType"});
        like(c.text(8), {"ProducingArea"});
    } else if (table == QLatin1String("AAAAAEW")) {
        like(c.text(5), {"BarCode"});
        like(c.text(6), {"SerialNo"});
        like(c.text(7), {"Memo"});
    } else {
        like(c.text(5), {"Telephone", "MovePhone"});
        like(c.text(6), {"Linkman"});
        like(c.text(7), {});
        like(c.text(8), {});
    }
    where.append(visibleCondition(c, table, &binds));
    const int n = prepareRows(c, db,
                              QStringLiteral("SELECT %1 FROM %2 t WHERE %3").arg(selectList(cols, table), table,
                                                                                 where.join(QStringLiteral(" AND ")))
                                  + orderBy(cols),
                              binds);
    c.setResult(n < 0 ? -1 : 0);
}

// 1081: user, company, table, mode letter, typed text, FilterMode, StockID, var result. 1 when the
// text names exactly one record of the table (by SelfID after an add, else by code, barcode or,
// for partners, mobile number); its row is then prepared. Any other answer means no single record.
void findBasicByCode(Call& c)
{
    requireArgs(c, 8, "SrvFindBasicByCode");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireTable(c.text(2));
    const QString mode = c.text(3).trimmed();
    const QString text = c.text(4).trimmed();
    c.clearPrepared(kBasicProvider);
    if (text.isEmpty())
        return c.setResult(0);
    const QStringList cols = columnsOf(db, table);
    QVariantList binds = listBinds(c, table);
    QStringList where = liveConditions(cols);
    if (has(cols, QStringLiteral("NodeSum")))
        where.append(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
    QStringList match;
    if (mode == QLatin1String("9")) {
        match.append(QStringLiteral("t.SelfID = ?"));
        binds.append(text);
    } else {
        for (const char* col : {"CodeName", "BarCode", "MovePhone"})
            if (has(cols, QLatin1String(col))) {
                match.append(QStringLiteral("t.%1 = ?").arg(quoted(QLatin1String(col))));
                binds.append(text);
            }
    }
    where.append(QLatin1Char('(') + match.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    where.append(visibleCondition(c, table, &binds));
    // Two rows are enough to tell one from several.
    const int n = prepareRows(c, db,
                              QStringLiteral("SELECT %1 FROM %2 t WHERE %3 ORDER BY t.SelfID LIMIT 2")
                                  .arg(selectList(cols, table), table, where.join(QStringLiteral(" AND "))),
                              binds);
    if (n == 0 && table == QLatin1String("AAAAAFT") && mode != QLatin1String("9")) {
        // A goods named by one of its serial numbers, else by one of its stock batch numbers.
        const QString stock = c.text(6).trimmed();
        struct Via {
            const char* sql;
            qint64 code;
        };
        for (const Via& via : {Via{"SELECT DISTINCT WareID FROM AAAAAEW WHERE SerialNo = ?", 999999979},
                               Via{"SELECT DISTINCT WareID FROM AAAAAEY WHERE BlockNumber = ?", 999999956}}) {
            QString sql = QLatin1String(via.sql);
            QVariantList vb{text};
            if (!stock.isEmpty()) {
                sql += QStringLiteral(" AND StockID = ?");
                vb.append(stock);
            }
            QStringList wares;
            store::Stmt s(db.handle(), sql + QStringLiteral(" LIMIT 2"));
            for (int i = 0; i < vb.size(); ++i)
                s.bind(i + 1, vb[i].toString());
            while (s.step())
                wares.append(s.text(0));
            if (wares.size() != 1)
                continue;
            QVariantList gb{wares.first()};
            QStringList gw = liveConditions(cols);
            gw.append(QStringLiteral("t.SelfID = ?"));
            gw.append(visibleCondition(c, table, &gb));
            if (prepareRows(c, db,
                            QStringLiteral("SELECT %1 FROM %2 t WHERE %3").arg(selectList(cols, table), table,
                                                                               gw.join(QStringLiteral(" AND "))),
                            gb)
                == 1)
                return c.setResult(via.code);
        }
        c.clearPrepared(kBasicProvider);
        return c.setResult(0);
    }
    if (n != 1) {
        c.clearPrepared(kBasicProvider);
        return c.setResult(n < 0 ? -1 : 0);
    }
    c.setResult(1);
}

} // namespace

void registerSelectMethods()
{
    Registry& r = Registry::instance();
    r.add({1182, QStringLiteral("SrvSelectClassList"), Access::Operator, Tx::None, selectClassList});
    r.add({1137, QStringLiteral("SrvSelectSearch"), Access::Operator, Tx::None, selectSearch});
    r.add({1081, QStringLiteral("SrvFindBasicByCode"), Access::Operator, Tx::None, findBasicByCode});
}

} // namespace server
