// The selection dialog's reads: one class level of a kind, the text search over a kind's table
// and the exact-match lookup of a typed code. Only the schema's own table names reach SQL text;
// every typed value is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <QStringList>

namespace server {

namespace {

using md::columnsOf;
using md::kBasicProvider;
using md::requireDb;
using md::requireExactArgs;

// The list calls take an optional row limit ahead of their result: the dialog asks for its first
// screen alone and for the rest once that is shown. 0, or a call without it, lists every row.
qint64 rowLimit(Call& c, int plainCount, const char* method)
{
    if (c.args().size() == plainCount)
        return 0;
    if (c.args().size() != plainCount + 1)
        throw MethodError((QStringLiteral("%1 takes %2 or %3 arguments").arg(QLatin1String(method)).arg(plainCount).arg(plainCount + 1))
                              .toStdString());
    return std::max<qint64>(0, c.integer(plainCount - 1));
}

// The LIMIT clause of a row limit with its value.
store::Sql limitClause(qint64 limit)
{
    if (limit <= 0)
        return store::Sql();
    return store::Sql(QStringLiteral(" LIMIT ?"), limit);
}

const QHash<QString, QString>& selectableTables()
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
    for (const QString& known : selectableTables())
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
    // Goods rows carry some two hundred columns; the dialog reads these, and a search over a large
    // catalogue should not ship the rest.
    static const QStringList goodsColumns{
        "IndexID", "SelfID", "ParentID", "CodeName", "LongName", "ShortName", "NodeSum", "NodeIndex", "Bopomofo",
        "Memo", "BarCode", "Standard", "WareType", "BrandName", "ProducingArea", "CostingMode", "ComeTaxRate",
        "OutTaxRate", "BuyDiscount", "SaleDiscount", "StrictSerial", "StrictReferQty", "SpecialPrice",
        "IsServiceWare", "IsComboWare", "ReferQtyRate", "DefaultStockID", "UsefulLifeDay", "CustomField1",
        "CustomField2", "UDIBarCodeID", "UnitID", "UnitName0", "UnitName", "PriceRetail", "prepPrice1", "prepPrice2",
        "prepPrice3", "prepPrice4", "prepPrice5", "prepPrice6", "IntoPrice", "IntoPrice1", "IntoPrice2",
        "IntoPrice3", "StandardPrice", "ShopPrice", "AllotPrice", "Manufacture"};
    const bool goodsTable = table == QLatin1String("AAAAAFT");
    QStringList parts;
    if (goodsTable && has(cols, QStringLiteral("CarType")))
        parts.append(QStringLiteral("t.CarType AS CarTypeName"));
    for (const QString& col : cols) {
        if (col.compare(QLatin1String("UserImage"), Qt::CaseInsensitive) == 0)
            continue;
        if (goodsTable && !goodsColumns.contains(col, Qt::CaseInsensitive))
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

// The user argument of the list calls: the session's operator, or "00000" where a warehouse pick
// asks for every warehouse. The server still applies the session operator's record rights, so
// that argument lists no warehouse the operator may not see.
void requireSelectUser(Call& c, const QString& table)
{
    if (table == QLatin1String("AAAAAEO") && c.text(0).trimmed() == QLatin1String("00000"))
        return;
    c.requireOwnUser(0);
}

store::Where liveConditions(const QStringList& cols)
{
    store::Where where;
    where.add(QStringLiteral("t.SelfID <> '00000'"));
    if (has(cols, QStringLiteral("deleted")))
        where.add(QStringLiteral("IFNULL(t.deleted, 0) = 0"));
    if (has(cols, QStringLiteral("isStop")))
        where.add(QStringLiteral("IFNULL(t.isStop, 0) = 0"));
    return where;
}

// The test that a column contains a typed text literally, with its value. LIKE folds ASCII
// letters only, so a text without letters or wildcards (a Chinese name, a number) is found exactly
// as instr finds it, and instr costs far less on every row of a large scan. The escape clause is
// left out when the text holds no wildcard, for the same reason.
store::Sql containsTest(const QString& column, const QString& text)
{
    bool letters = false;
    bool wild = false;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        letters = letters || (u < 128 && ch.isLetter());
        wild = wild || u == u'%' || u == u'_' || u == u'\\';
    }
    if (!letters && !wild)
        return store::Sql(QStringLiteral("instr(") + column + QStringLiteral(", ?) > 0"), text);
    QString p = text;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return store::Sql(column + (wild ? QStringLiteral(" LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ?")),
                      QLatin1Char('%') + p + QLatin1Char('%'));
}

// Rows of `sql` on the basic provider; `found` decides the result code of a good read.
int prepareSelection(Call& c, store::Db& db, const store::Sql& sql)
{
    return md::prepareRows(c, kBasicProvider, db.handle(), sql, "selection read");
}

QString orderBy(const QStringList& cols)
{
    return has(cols, QStringLiteral("OrderNo")) ? QStringLiteral(" ORDER BY t.OrderNo, t.SelfID") : QStringLiteral(" ORDER BY t.SelfID");
}

// The seven filter slots from argument `first` on: each filled slot narrows the records to those
// whose slot columns contain its text (the quick search, slot 0: code, name, barcode or the
// pinyin initials kept with the record).
void slotConditions(Call& c, const QString& table, const QStringList& cols, int first, store::Where* where,
                    const QList<int>& skip = {})
{
    auto like = [&](int slot, const QStringList& columns) {
        if (skip.contains(slot))
            return;
        const QString s = c.text(first + slot).trimmed();
        if (s.isEmpty())
            return;
        store::Where any = store::Where::any();
        for (const QString& col : columns)
            if (has(cols, col))
                any.add(containsTest(QStringLiteral("t.") + quoted(col), s));
        // A slot with no column of its own in the table finds nothing.
        if (any.isEmpty())
            where->add(QStringLiteral("0"));
        else
            where->add(any);
    };
    like(0, {"CodeName", "LongName", "BarCode", "Bopomofo", "ShortName", "MovePhone", "Telephone"});
    like(1, {"CodeName"});
    like(2, {"LongName"});
    if (table == QLatin1String("AAAAAFT")) {
        like(3, {"ShortName"});
        like(4, {"Standard"});
        like(5, {"WareType"});
        like(6, {"ProducingArea"});
    } else if (table == QLatin1String("AAAAAEW")) {
        like(3, {"BarCode"});
        like(4, {"SerialNo"});
        like(5, {"Memo"});
    } else {
        like(3, {"Telephone", "MovePhone"});
        like(4, {"Linkman"});
        like(5, {});
        like(6, {});
    }
}

// The bill types a bill-type picker offers: code, name and whether the posted-bill journal lists
// it (Memo 1); orders and plans never reach the journal.
struct BillTypeRow {
    int type;
    const char* name;
};

const QList<BillTypeRow>& billTypeRows()
{
    static const QList<BillTypeRow> rows{
        {105, "进货询价单"}, {106, "进货计划单"}, {107, "销售报价单"}, {111, "进货订货单"}, {112, "进货入库单"},
        {113, "进货退货单"}, {114, "销售订货单"}, {115, "销售出库单"}, {116, "销售退货单"}, {117, "零售(POS)单"},
        {118, "零售退货单"}, {119, "进货换货单"}, {120, "销售换货单"}, {121, "销售组合单"}, {122, "估价入库单"},
        {139, "账外入库单"}, {140, "账外出库单"}, {151, "委托发货单"}, {152, "委托发货结算单"}, {153, "委托代销退货单"},
        {154, "委托调价"}, {155, "受托收货单"}, {156, "受托收货结算单"}, {157, "受托代销退货单"}, {158, "受托调价"},
        {161, "借进单"}, {162, "借进还回单"}, {163, "借转进货单"}, {164, "借出单"}, {165, "借出还回单"},
        {166, "借转销售单"}, {167, "维修品入库单"}, {168, "维修品出库单"}, {169, "维修品返厂单"}, {170, "厂商维修返回单"},
        {171, "收款单"}, {172, "付款单"}, {174, "一般费用单"}, {175, "其它收入单"}, {180, "代收货款单"},
        {182, "固定资产增加"}, {183, "固定资产减少"}, {220, "配送计划单"}, {221, "要货申请单"}, {222, "自营店同价配送单"},
        {223, "自营店变价配送单"}, {224, "配送入库单"}, {225, "配送入库退货单"}, {226, "配送出库单"}, {227, "配送出库退货单"},
        {228, "配送付款单"}, {229, "配送收款单"}, {231, "工具借出单"}, {232, "工具归还单"}};
    return rows;
}

void prepareBillTypes(Call& c, const QString& parent)
{
    wire::Packet p;
    for (const char* name : {"SelfID", "ParentID", "CodeName", "LongName"})
        p.fields.append({QLatin1String(name), wire::FieldType::Text, 50});
    for (const char* name : {"Memo", "BillType", "NodeSum", "NodeIndex", "IndexID"})
        p.fields.append({QLatin1String(name), wire::FieldType::Integer, 0});
    static const QList<int> notInJournal{105, 106, 107, 111, 114, 220, 221};
    if (parent.isEmpty() || parent == QLatin1String("00000")) {
        for (const BillTypeRow& r : billTypeRows()) {
            const QString code = QString::number(r.type);
            p.rows.append({code, QStringLiteral("00000"), code, QString::fromUtf8(r.name),
                           notInJournal.contains(r.type) ? 0 : 1, r.type, 0, 1, r.type});
        }
    }
    c.prepare(kBasicProvider, std::move(p));
    c.setResult(0);
}

// Serial numbers in stock with their goods: the goods fields of the returned record, the serial
// number and its memo. Slots: 0 quick, 1 code, 2 goods name, 3 barcode, 4 serial, 5 memo. The
// code of a serial record is its goods code or the serial itself: a search in the code slot is
// how a scanned serial number reaches its goods.
void searchSerials(Call& c, store::Db& db, qint64 limit)
{
    const QString goods = QStringLiteral("AAAAAFT");
    const QStringList cols = columnsOf(db, goods);
    store::Where where = liveConditions(cols);
    auto like = [&](int slot, const QStringList& columns) {
        const QString text = c.text(2 + slot).trimmed();
        if (text.isEmpty())
            return;
        store::Where any = store::Where::any();
        for (const QString& col : columns)
            any.add(containsTest(col, text));
        where.add(any);
    };
    like(0, {"t.CodeName", "t.LongName", "t.BarCode", "t.Bopomofo", "s.SerialNo"});
    like(1, {"t.CodeName", "s.SerialNo"});
    like(2, {"t.LongName"});
    like(3, {"t.BarCode"});
    like(4, {"s.SerialNo"});
    like(5, {"s.Memo"});
    const QString stock = c.text(11).trimmed();
    if (!stock.isEmpty())
        where.add(QStringLiteral("s.StockID = ?"), stock);
    const QString company = c.text(1).trimmed();
    if (!company.isEmpty())
        where.add(QStringLiteral("(s.CompanyID = ? OR s.CompanyID = '')"), company);
    where.add(md::visibleWhere(c, goods));
    const store::Sql sql = QStringLiteral("SELECT %1, s.SerialNo AS SerialNo, s.Memo AS SerialMemo, s.StockID AS SerialStockID "
                                          "FROM AAAAAEW s JOIN AAAAAFT t ON t.SelfID = s.WareID WHERE ")
                               .arg(selectList(cols, goods))
                           + where.sql() + QStringLiteral(" ORDER BY t.CodeName, s.SerialNo") + limitClause(limit);
    const int n = prepareSelection(c, db, sql);
    c.setResult(n < 0 ? -1 : 0);
}

// Colours (L) or sizes (S) of one goods: a row per colour and size with the stock of that cell
// in the bill's warehouse, SizeOrder (ColorOrder) numbering the other axis from 1 in the goods'
// own order. -101 when the goods keeps no list of this axis; "%" as the goods lists the whole
// kind as ordinary records.
void colourSizeList(Call& c, store::Db& db, bool colours, const QString& table, const QStringList& cols)
{
    const QString goods = c.text(7).trimmed();
    const QString own = colours ? QStringLiteral("AAAACIA") : QStringLiteral("AAAACHZ");
    const QString other = colours ? QStringLiteral("AAAACHZ") : QStringLiteral("AAAACIA");
    const QString ownKey = colours ? QStringLiteral("ColorID") : QStringLiteral("SizeID");
    const QString otherKey = colours ? QStringLiteral("SizeID") : QStringLiteral("ColorID");
    const QString order = colours ? QStringLiteral("SizeOrder") : QStringLiteral("ColorOrder");
    if (store::scalar(db.handle(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WareID = ?").arg(own), {goods}).toInt() == 0) {
        c.clearPrepared(kBasicProvider);
        return c.setResult(-101);
    }
    const QString stock = c.text(5).trimmed();
    const store::Sql stockCond = stock.isEmpty() ? store::Sql() : store::Sql(QStringLiteral(" AND l.StockID = ?"), stock);
    store::Where where = liveConditions(cols);
    where.add(QStringLiteral("own.WareID = ?"), goods);
    where.add(md::visibleWhere(c, table));
    // The text's `?` run: the axis' goods, the cells' goods, the warehouse, then the conditions.
    const QString head = QStringLiteral(
        "WITH axis AS (SELECT o.%4 AS Other, ROW_NUMBER() OVER (ORDER BY o.ColOrder, o.IndexID) AS Ord "
        "FROM %2 o WHERE o.WareID = ?), "
        "cells AS (SELECT f.ColorID, f.SizeID, SUM(f.Quantity) AS Quantity FROM AAAAAFA f JOIN AAAAAEY l ON l.IndexID = f.IndexID "
        "WHERE l.WareID = ?%6 GROUP BY f.ColorID, f.SizeID) "
        "SELECT %5, axis.Ord AS %3, IFNULL((SELECT Quantity FROM cells WHERE cells.%7 = t.SelfID AND cells.%4 = axis.Other), 0) AS Quantity "
        "FROM %1 own JOIN %8 t ON t.SelfID = own.%7 LEFT JOIN axis ON 1 = 1 "
        "WHERE ")
        .arg(own, other, order, otherKey, selectList(cols, table), stockCond.text(), ownKey, table);
    const store::Sql sql = store::Sql(head, QVariantList{goods, goods} + stockCond.values()) + where.sql()
                           + QStringLiteral(" ORDER BY own.ColOrder, own.IndexID, axis.Ord");
    const int n = prepareSelection(c, db, sql);
    c.setResult(n < 0 ? -1 : 0);
}

// The partners a bill's partner pick offers (its filter mode): the customers' side, the
// suppliers' side, or the shops of the delivery bills. Classes always stay, so the tree can be
// walked. A constant condition: the mode is a number, never text.
QString partnerCondition(const QString& table, qint64 mode)
{
    if (table != QLatin1String("AAAAABY"))
        return QStringLiteral("1");
    QString kinds;
    switch (mode) {
    case 1: kinds = QStringLiteral("0, 1, 4, 5"); break; // general, customers, own and franchised shops
    case 2: kinds = QStringLiteral("0, 2, 4, 5"); break; // general, suppliers, shops
    case 3: kinds = QStringLiteral("4, 5"); break;       // delivery plans and requisitions: every shop
    case 4: kinds = QStringLiteral("4"); break;          // deliveries to own shops
    case 5: kinds = QStringLiteral("5"); break;          // deliveries to franchised shops
    default: return QStringLiteral("1");
    }
    return QStringLiteral("(IFNULL(t.NodeSum, 0) > 0 OR IFNULL(t.isClient, 0) IN (%1))").arg(kinds);
}

// 1182: user, company, kind letter, parent class, FilterMode, StockID, LinkID, LinkExtra,
// BillType, special-price flag, ExtraMode, var result.
void selectClassList(Call& c)
{
    requireExactArgs(c, 12, "SrvSelectClassList");
    store::Db& db = requireDb(c);
    if (c.text(2).trimmed().toUpper() == QLatin1String("I")) {
        c.requireOwnUser(0);
        return prepareBillTypes(c, c.text(3).trimmed());
    }
    const QString table = selectableTables().value(c.text(2).trimmed().toUpper());
    if (table.isEmpty())
        throw MethodError((QStringLiteral("unknown kind letter: %1").arg(c.text(2))).toStdString());
    requireSelectUser(c, table);
    const QStringList cols = columnsOf(db, table);
    const QString axisGoods = c.text(7).trimmed();
    if ((table == QLatin1String("AAAAACC") || table == QLatin1String("AAAAAEC")) && !axisGoods.isEmpty() &&
        axisGoods != QLatin1String("%"))
        return colourSizeList(c, db, table == QLatin1String("AAAAACC"), table, cols);
    QString parent = c.text(3).trimmed();
    if (parent.isEmpty())
        parent = QStringLiteral("00000");
    store::Where where = liveConditions(cols);
    where.add(QStringLiteral("t.ParentID = ?"), parent);
    where.add(partnerCondition(table, c.integer(4)));
    where.add(md::visibleWhere(c, table));
    const store::Sql head(QStringLiteral("SELECT %1 FROM %2 t WHERE ").arg(selectList(cols, table), table), listBinds(c, table));
    const int n = prepareSelection(c, db, head + where.sql() + orderBy(cols));
    c.setResult(n < 0 ? -1 : 0);
}

// 1137: user, company, filter slots 0 to 6, table, FilterMode, StockID, LinkID, LinkExtra,
// special-price flag, ExtraMode, var result. Every filled slot narrows the records (classes are
// never found).
void selectSearch(Call& c)
{
    const qint64 limit = rowLimit(c, 17, "SrvSelectSearch");
    store::Db& db = requireDb(c);
    if (c.text(9).trimmed().compare(QLatin1String("BillType"), Qt::CaseInsensitive) == 0) {
        c.requireOwnUser(0);
        return prepareBillTypes(c, QString());
    }
    const QString table = requireTable(c.text(9));
    if (table == QLatin1String("AAAAAEW"))
        return searchSerials(c, db, limit);
    requireSelectUser(c, table);
    const QStringList cols = columnsOf(db, table);
    store::Where where = liveConditions(cols);
    if (has(cols, QStringLiteral("NodeSum")))
        where.add(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
    slotConditions(c, table, cols, 2, &where);
    where.add(partnerCondition(table, c.integer(10)));
    where.add(md::visibleWhere(c, table));
    const store::Sql head(QStringLiteral("SELECT %1 FROM %2 t WHERE ").arg(selectList(cols, table), table), listBinds(c, table));
    const int n = prepareSelection(c, db, head + where.sql() + orderBy(cols) + limitClause(limit));
    c.setResult(n < 0 ? -1 : 0);
}

// Where the stock figures of a stock kind come from: own warehouses are the lots posting keeps;
// off-book goods their own table; the pseudo stocks (lent, borrowed, repair goods) and the
// consignment stocks the stock journal, whose rows carry the pseudo warehouse or the stock kind.
struct StockSource {
    QString table;      // rows with WareID and Quantity
    store::Sql conditions; // " AND ..." on those rows, with their values
    bool refer = false; // the rows keep a reference quantity
};

StockSource stockSource(Call& c, int stockKind, const QString& stockId, const QString& partner)
{
    const QString company = c.text(1).trimmed();
    StockSource s;
    auto narrow = [&](const char* cond, const QString& v) {
        if (v.isEmpty())
            return;
        s.conditions += store::Sql(QStringLiteral(" AND ") + QLatin1String(cond), v);
    };
    if (stockKind == 0) {
        s.table = QStringLiteral("AAAAAEY");
        narrow("s.CompanyID = ?", company);
        narrow("s.StockID = ?", stockId);
    } else if (stockKind == 5) {
        s.table = QStringLiteral("AAAAAEQ");
        narrow("s.CompanyID = ?", company);
        narrow("s.ClientID = ?", partner);
    } else {
        static const QHash<int, QString> pseudo{{1, "9999999998"}, {2, "9999999999"}, {7, "9999999996"}, {8, "9999999997"}};
        s.table = QStringLiteral("SRV_StockMove");
        s.refer = true;
        s.conditions += store::Sql(QStringLiteral(" AND (s.StockKind = ? OR s.StockID = ?)"), stockKind,
                                   pseudo.value(stockKind, QStringLiteral("-")));
        narrow("s.CompanyID = ?", company);
        narrow("s.ClientID = ?", partner);
    }
    return s;
}

// The sum of `column` over the stock rows of a goods, or of every goods below a class (the
// SelfIDs of a class's goods begin with its own, so the index on WareID serves a range). It is
// worked out for the listed rows only, never for the whole catalogue.
store::Sql stockSum(const StockSource& src, const QString& column)
{
    if (column == QLatin1String("ReferQuantity") && !src.refer)
        return store::Sql(QStringLiteral("0.0"));
    return store::Sql(QStringLiteral("CASE WHEN IFNULL(t.NodeSum, 0) > 0 THEN (SELECT IFNULL(SUM(s.%2), 0) FROM %1 s "
                          "WHERE s.WareID > t.SelfID AND s.WareID < t.SelfID || '~'%3) "
                          "ELSE (SELECT IFNULL(SUM(s.%2), 0) FROM %1 s WHERE s.WareID = t.SelfID%3) END")
                          .arg(src.table, column, src.conditions.text()),
                      src.conditions.values() + src.conditions.values());
}

// A quantity in the goods' largest auxiliary unit and the rest in the base unit ("2箱3个").
QString unitQuantityText(double qty, const QString& auxUnit, double auxRate, const QString& baseUnit)
{
    if (auxRate <= 1 || auxUnit.isEmpty() || qty == 0)
        return {};
    const double whole = std::trunc(qty / auxRate);
    const double rest = qty - whole * auxRate;
    QString text;
    if (whole != 0)
        text += QString::number(whole, 'g', 15) + auxUnit;
    if (std::abs(rest) > 1e-9)
        text += QString::number(rest, 'g', 15) + baseUnit;
    return text;
}

// Fills UnitQuantity from the hidden auxiliary-unit columns and drops them.
void finishUnitQuantity(wire::Packet& p)
{
    const int q = p.fieldIndex(QStringLiteral("Quantity"));
    const int uq = p.fieldIndex(QStringLiteral("UnitQuantity"));
    const int an = p.fieldIndex(QStringLiteral("SRV_AuxUnit"));
    const int ar = p.fieldIndex(QStringLiteral("SRV_AuxRate"));
    const int bn = p.fieldIndex(QStringLiteral("UnitName"));
    if (q < 0 || uq < 0 || an < 0 || ar < 0)
        return;
    for (QVariantList& row : p.rows) {
        row[uq] = unitQuantityText(row[q].toDouble(), row[an].toString(), row[ar].toDouble(),
                                   bn >= 0 ? row[bn].toString() : QString());
    }
    for (int i : {std::max(an, ar), std::min(an, ar)}) {
        p.fields.removeAt(i);
        for (QVariantList& row : p.rows)
            row.removeAt(i);
    }
}

// Leaves under `parent` (any depth) when searching, the members of the class `parent` otherwise.
void placeCondition(const QString& parent, bool searching, store::Where* where)
{
    if (!searching) {
        where->add(QStringLiteral("t.ParentID = ?"), parent.isEmpty() ? QStringLiteral("00000") : parent);
        return;
    }
    where->add(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
    if (!parent.isEmpty() && parent != QLatin1String("00000"))
        where->add(QStringLiteral("substr(t.SelfID, 1, length(?)) = ?"), parent, parent);
}

// The lot condition of a line's stock batch: a lot number names its arrival order, any other
// text its batch number; empty or 0 takes every lot.
store::Sql lotCondition(const QString& batch)
{
    const QString b = batch.trimmed();
    if (b.isEmpty() || b == QLatin1String("0"))
        return store::Sql();
    bool isNumber = false;
    const qint64 order = b.toLongLong(&isNumber);
    if (isNumber && order > 0)
        return store::Sql(QStringLiteral(" AND l.WareOrder = ?"), order);
    return store::Sql(QStringLiteral(" AND l.BlockNumber = ?"), b);
}

// 1129: user, company, kind 'P'/'K'/'O', parent class, StockID, LinkExtra2 (K/O), filter slots
// 0 to 6 (K/O: slot 5 carries LinkExtra), BillType, search flag, FilterMode, LinkID, special-price
// flag, ExtraMode, var result. Goods with the stock of the picker's stock kind; warehouses with the
// lots of the line's goods in each; positions with the goods' lots on each.
void selectStockList(Call& c)
{
    const qint64 limit = rowLimit(c, 20, "SrvSelectStockList");
    store::Db& db = requireDb(c);
    const QString kind = c.text(2).trimmed().toUpper();
    const QString parent = c.text(3).trimmed();
    const QString stockId = c.text(4).trimmed();
    const bool searching = c.integer(14) == 1;
    const int filterMode = int(c.integer(15));
    const QString linkId = c.text(16).trimmed();
    const QString table = selectableTables().value(kind);
    if (kind != QLatin1String("P") && kind != QLatin1String("K") && kind != QLatin1String("O"))
        throw MethodError((QStringLiteral("SrvSelectStockList serves goods, warehouses and positions, not %1").arg(kind)).toStdString());
    requireSelectUser(c, table);
    const QStringList cols = columnsOf(db, table);
    // The select list's values (stock sums, lots) run ahead of the conditions'.
    QVariantList binds;
    store::Where where = liveConditions(cols);
    QString sql;
    if (kind == QLatin1String("P")) {
        const StockSource src = stockSource(c, filterMode, stockId, linkId);
        const store::Sql quantity = stockSum(src, QStringLiteral("Quantity"));
        const store::Sql refer = stockSum(src, QStringLiteral("ReferQuantity"));
        binds = quantity.values() + refer.values();
        sql = QStringLiteral(
                  "SELECT %1, %2 AS Quantity, %3 AS ReferQuantity, '' AS UnitQuantity, "
                  "(SELECT u.UnitName FROM AAAAADK u WHERE u.WareID = t.SelfID AND u.UnitRate > 1 ORDER BY u.UnitRate DESC LIMIT 1) AS SRV_AuxUnit, "
                  "(SELECT u.UnitRate FROM AAAAADK u WHERE u.WareID = t.SelfID AND u.UnitRate > 1 ORDER BY u.UnitRate DESC LIMIT 1) AS SRV_AuxRate "
                  "FROM AAAAAFT t WHERE ")
                  .arg(selectList(cols, table), quantity.text(), refer.text());
        placeCondition(parent, searching, &where);
        slotConditions(c, table, cols, 6, &where);
        if (c.integer(17) == 1 && has(cols, QStringLiteral("SpecialPrice")))
            where.add(QStringLiteral("IFNULL(t.SpecialPrice, 0) = 0"));
    } else {
        // The lots of the line's goods: in each warehouse (K) or on each position of the line's
        // warehouse (O); the batch of the line narrows them.
        const bool positions = kind == QLatin1String("O");
        store::Sql lotWhere(QStringLiteral("l.WareID = ? AND l.Quantity <> 0"), linkId);
        const QString company = c.text(1).trimmed();
        if (!company.isEmpty())
            lotWhere += store::Sql(QStringLiteral(" AND l.CompanyID = ?"), company);
        if (positions && !stockId.isEmpty())
            lotWhere += store::Sql(QStringLiteral(" AND l.StockID = ?"), stockId);
        const QString batch = !c.text(5).trimmed().isEmpty() ? c.text(5) : c.text(11);
        lotWhere += lotCondition(batch);
        const QString key = positions ? QStringLiteral("PositionID") : QStringLiteral("StockID");
        // The lots' conditions stand twice in the text: in the lots and in their sums.
        binds = lotWhere.values() + lotWhere.values();
        // A lot keeps no reference quantity.
        sql = QStringLiteral(
                  "WITH lots AS (SELECT l.%3 AS Place, l.Quantity, l.Price, l.BlockNumber, l.ProduceDate, l.WareOrder "
                  "FROM AAAAAEY l WHERE %2), "
                  "sums AS (SELECT l.%3 AS Place, SUM(l.Quantity) AS Quantity FROM AAAAAEY l WHERE %2 GROUP BY l.%3) "
                  "SELECT %1, "
                  "CASE WHEN IFNULL(t.NodeSum, 0) > 0 THEN (SELECT IFNULL(SUM(s.Quantity), 0) FROM sums s "
                  "WHERE substr(s.Place, 1, length(t.SelfID)) = t.SelfID) ELSE IFNULL(lots.Quantity, 0) END AS Quantity, "
                  "IFNULL(lots.Price, 0) AS Price, IFNULL(lots.BlockNumber, '') AS BlockNumber, lots.ProduceDate AS ProduceDate, "
                  "IFNULL(lots.WareOrder, 0) AS WareNumber, 0.0 AS ReferQuantity "
                  "FROM %4 t LEFT JOIN lots ON lots.Place = t.SelfID AND IFNULL(t.NodeSum, 0) = 0 WHERE ")
                  .arg(selectList(cols, table), lotWhere.text(), key, table);
        placeCondition(parent, searching, &where);
        slotConditions(c, table, cols, 6, &where, {5});
        // Positions holding none of the goods are left out unless every position is asked for.
        if (positions && filterMode != 1)
            where.add(QStringLiteral("(IFNULL(t.NodeSum, 0) > 0 OR lots.Quantity IS NOT NULL)"));
    }
    where.add(md::visibleWhere(c, table));
    store::Sql statement = store::Sql(sql, binds) + where.sql();
    statement += has(cols, QStringLiteral("OrderNo")) ? QStringLiteral(" ORDER BY t.OrderNo, t.SelfID") : QStringLiteral(" ORDER BY t.SelfID");
    if (kind != QLatin1String("P"))
        statement += QStringLiteral(", lots.WareOrder");
    statement += limitClause(limit);
    wire::Packet packet;
    QString error;
    if (!store::queryPacket(db.handle(), statement.text(), statement.values(), &packet, &error)) {
        logLine(QStringLiteral("%1: stock selection failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kBasicProvider);
        return c.setResult(-1);
    }
    finishUnitQuantity(packet);
    c.prepare(kBasicProvider, std::move(packet));
    c.setResult(0);
}

// 1081: user, company, table, mode letter, typed text, FilterMode, StockID, var result. 1 when the
// text names exactly one record of the table (by SelfID after an add, else by code, barcode or,
// for partners, mobile number); its row is then prepared. Any other answer means no single record.
void findBasicByCode(Call& c)
{
    requireExactArgs(c, 8, "SrvFindBasicByCode");
    store::Db& db = requireDb(c);
    // A bill-type pick is always chosen in its window.
    if (c.text(2).trimmed().compare(QLatin1String("BillType"), Qt::CaseInsensitive) == 0) {
        c.requireOwnUser(0);
        c.clearPrepared(kBasicProvider);
        return c.setResult(0);
    }
    const QString table = requireTable(c.text(2));
    requireSelectUser(c, table);
    const QString mode = c.text(3).trimmed();
    const QString text = c.text(4).trimmed();
    c.clearPrepared(kBasicProvider);
    if (text.isEmpty())
        return c.setResult(0);
    const QStringList cols = columnsOf(db, table);
    store::Where where = liveConditions(cols);
    if (has(cols, QStringLiteral("NodeSum")))
        where.add(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
    store::Where match = store::Where::any();
    if (mode == QLatin1String("9")) {
        match.add(QStringLiteral("t.SelfID = ?"), text);
    } else {
        for (const char* col : {"CodeName", "BarCode", "MovePhone"})
            if (has(cols, QLatin1String(col))) {
                // The goods' barcodes are indexed trimmed; the text is, so the exact test keeps
                // a barcode stored with blanks around it unmatched.
                const bool trimmed = table == QLatin1String("AAAAAFT") && qstrcmp(col, "BarCode") == 0;
                if (trimmed)
                    match.add(QStringLiteral("(TRIM(t.BarCode) = ? AND t.BarCode = ?)"), text, text);
                else
                    match.add(QStringLiteral("t.%1 = ?").arg(quoted(QLatin1String(col))), text);
            }
    }
    // A table without any of the columns matches nothing.
    if (match.isEmpty())
        where.add(QStringLiteral("0"));
    else
        where.add(match);
    where.add(partnerCondition(table, c.integer(5)));
    where.add(md::visibleWhere(c, table));
    const store::Sql head(QStringLiteral("SELECT %1 FROM %2 t WHERE ").arg(selectList(cols, table), table), listBinds(c, table));
    // Two rows are enough to tell one from several.
    const int n = prepareSelection(c, db, head + where.sql() + QStringLiteral(" ORDER BY t.SelfID LIMIT 2"));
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
            store::Where gw = liveConditions(cols);
            gw.add(QStringLiteral("t.SelfID = ?"), wares.first());
            gw.add(md::visibleWhere(c, table));
            if (prepareSelection(c, db,
                                 QStringLiteral("SELECT %1 FROM %2 t WHERE ").arg(selectList(cols, table), table) + gw.sql())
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
    // The pickers show goods prices as the operator's rights allow.
    r.add({1182, QStringLiteral("SrvSelectClassList"), Access::Operator, Tx::None, md::withGoodsPricesMasked(selectClassList)});
    r.add({1137, QStringLiteral("SrvSelectSearch"), Access::Operator, Tx::None, md::withGoodsPricesMasked(selectSearch)});
    r.add({1129, QStringLiteral("SrvSelectStockList"), Access::Operator, Tx::None, md::withGoodsPricesMasked(selectStockList)});
    r.add({1081, QStringLiteral("SrvFindBasicByCode"), Access::Operator, Tx::None, findBasicByCode});
}

} // namespace server
