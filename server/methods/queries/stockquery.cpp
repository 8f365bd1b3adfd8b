// The stock status reads: the stock of every goods now (1201) or at the end of a date (1309),
// per goods with the class rows of one level summed from their goods, read from the lots that
// posting keeps (own warehouses only) and, for a past date, the stock journal after it; and the
// stock of one goods along the warehouse (1100) or position (1298) tree; and the monthly sales
// of one goods, class or all goods (1156) for its analysis. Only
// the schema's own names reach SQL text; every typed value is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/StockQuerySql.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <vector>

namespace server {

QString stockLikePattern(const QString& text)
{
    QString p = text;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

store::Where goodsSearchCondition(const QStringList& texts)
{
    store::Where where;
    auto like = [&](int i, const QStringList& columns) {
        const QString t = texts.value(i).trimmed();
        if (t.isEmpty())
            return;
        store::Where any = store::Where::any();
        for (const QString& col : columns)
            any.add(QStringLiteral("g.%1 LIKE ? ESCAPE '\\'").arg(col), stockLikePattern(t));
        where.add(any);
    };
    like(0, {"CodeName", "LongName", "ShortName", "BarCode", "Bopomofo", "Standard", "WareType", "BrandName",
             "ProducingArea", "Manufacture", "Memo"});
    like(1, {"CodeName"});
    like(2, {"LongName"});
    like(3, {"BarCode"});
    like(4, {"Standard"});
    like(5, {"WareType"});
    like(7, {"Memo"});
    const QString supplier = texts.value(6).trimmed();
    if (!supplier.isEmpty())
        where.add(QStringLiteral("g.ClientID = ?"), supplier);
    return where;
}

namespace {

const QString kAllList = QStringLiteral("ALL_LIST");

struct Location {
    QString company;  // empty: all companies
    QString stock;    // empty: all warehouses; a class covers its warehouses
    QString position; // empty: all positions
};

struct Search {
    QString all, code, name, barcode, standard, model, supplier, memo;
    bool any() const
    {
        return !(all.isEmpty() && code.isEmpty() && name.isEmpty() && barcode.isEmpty() && standard.isEmpty()
                 && model.isEmpty() && supplier.isEmpty() && memo.isEmpty());
    }
};

// Conditions on a stock table's CompanyID, StockID and PositionID columns.
store::Where locationWhere(const Location& loc)
{
    store::Where where;
    if (!loc.company.isEmpty())
        where.add(QStringLiteral("CompanyID = ?"), loc.company);
    if (!loc.stock.isEmpty())
        where.add(QStringLiteral("substr(StockID, 1, length(?)) = ?"), loc.stock, loc.stock);
    if (!loc.position.isEmpty())
        where.add(QStringLiteral("substr(PositionID, 1, length(?)) = ?"), loc.position, loc.position);
    return where;
}

store::Where searchWhere(const Search& s)
{
    return goodsSearchCondition({s.all, s.code, s.name, s.barcode, s.standard, s.model, s.supplier, s.memo});
}

// Output fields in packet order.
enum Col {
    cSelfID, cParentID, cIndexID, cNodeSum, cCodeName, cLongName, cStandard, cWareType, cBrandName,
    cProducingArea, cManufacture, cPositionName, cBarCode,
    cUnitName0, cUnitRate0, cUnitName1, cUnitRate1, cUnitName2, cUnitRate2, cUnitName3, cUnitRate3,
    cCostingMode, cWarningDown,
    cQuantity, cReferQuantity,
    cCostPrice, cPrep1, cPrep2, cPrep3, cRetail, cInto,
    cSumTo, cSumTo1, cSumTo2, cSumTo3, cSumTo4, cSumTo5,
    cCount
};

const QList<wire::Field>& outputFields()
{
    using T = wire::FieldType;
    static const QList<wire::Field> fields{
        {"SelfID", T::Text, 25},        {"ParentID", T::Text, 25},      {"IndexID", T::Integer, 0},
        {"NodeSum", T::Integer, 0},     {"CodeName", T::Text, 50},      {"LongName", T::Text, 250},
        {"Standard", T::Text, 120},     {"WareType", T::Text, 120},     {"BrandName", T::Text, 60},
        {"ProducingArea", T::Text, 80}, {"Manufacture", T::Text, 120},  {"PositionName", T::Text, 60},
        {"BarCode", T::Text, 120},      {"UnitName0", T::Text, 50},     {"UnitRate0", T::Float, 0},
        {"UnitName1", T::Text, 50},     {"UnitRate1", T::Float, 0},     {"UnitName2", T::Text, 50},
        {"UnitRate2", T::Float, 0},     {"UnitName3", T::Text, 50},     {"UnitRate3", T::Float, 0},
        {"CostingMode", T::Integer, 0}, {"WarningDown", T::Float, 0},   {"Quantity", T::Float, 0},
        {"ReferQuantity", T::Float, 0}, {"CostPrice", T::Float, 0},     {"prepPrice1", T::Float, 0},
        {"prepPrice2", T::Float, 0},    {"prepPrice3", T::Float, 0},    {"PriceRetail", T::Float, 0},
        {"IntoPrice", T::Float, 0},     {"SumTo", T::Float, 0},         {"SumTo1", T::Float, 0},
        {"SumTo2", T::Float, 0},        {"SumTo3", T::Float, 0},        {"SumTo4", T::Float, 0},
        {"SumTo5", T::Float, 0},
    };
    return fields;
}

// The goods columns read from AAAAAFT, in Col order up to cWarningDown, then the prices.
const char* const kGoodsSelect =
    "g.SelfID, g.ParentID, g.IndexID, g.NodeSum, g.CodeName, g.LongName, g.Standard, g.WareType, g.BrandName, "
    "g.ProducingArea, g.Manufacture, g.PositionName, g.BarCode, "
    "COALESCE(NULLIF(g.UnitName, ''), (SELECT u.LongName FROM AAAAAFN u WHERE u.SelfID = g.UnitID AND g.UnitID <> ''), "
    "g.UnitName0, '') AS UnitName0, 1.0, "
    "IFNULL(u1.UnitName, ''), IFNULL(u1.UnitRate, 0), IFNULL(u2.UnitName, ''), IFNULL(u2.UnitRate, 0), "
    "IFNULL(u3.UnitName, ''), IFNULL(u3.UnitRate, 0), g.CostingMode, g.WarningDown, "
    "g.prepPrice1, g.prepPrice2, g.prepPrice3, g.PriceRetail, g.IntoPrice";

// The goods and their unit rows.
const char* const kUnitJoins = " FROM AAAAAFT g"
                               " LEFT JOIN AAAAADK u1 ON u1.WareID = g.SelfID AND u1.UnitRowNumber = 1"
                               " LEFT JOIN AAAAADK u2 ON u2.WareID = g.SelfID AND u2.UnitRowNumber = 2"
                               " LEFT JOIN AAAAADK u3 ON u3.WareID = g.SelfID AND u3.UnitRowNumber = 3";

// What a goods adds to its classes: its IDs and the prices of the price columns' order.
const char* const kFiguresSelect = "g.SelfID, g.ParentID, g.prepPrice1, g.prepPrice2, g.prepPrice3, g.PriceRetail, g.IntoPrice";

struct Figures {
    double qty = 0, refer = 0, sum = 0, sum1 = 0, sum2 = 0, sum3 = 0, sum4 = 0, sum5 = 0;
    void add(const Figures& o)
    {
        qty += o.qty, refer += o.refer, sum += o.sum, sum1 += o.sum1, sum2 += o.sum2, sum3 += o.sum3,
            sum4 += o.sum4, sum5 += o.sum5;
    }
};

void putFigures(QVariantList& row, const Figures& f)
{
    row[cQuantity] = f.qty;
    row[cReferQuantity] = f.refer;
    row[cSumTo] = f.sum;
    row[cSumTo1] = f.sum1;
    row[cSumTo2] = f.sum2;
    row[cSumTo3] = f.sum3;
    row[cSumTo4] = f.sum4;
    row[cSumTo5] = f.sum5;
}

// Arguments of both methods up to the search texts, by position.
struct Request {
    QString classId;
    Location loc;
    QString date; // history only: stock at the end of this day
    Search search;
};

// 1201 / 1309 share everything but the date and the price-mode position.
void stockStatus(Call& c, bool history)
{
    const int n = history ? 16 : 17;
    md::requireArgs(c, n, history ? "SrvStockStatusHistory" : "SrvStockStatus");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kStockRight, 1);
    sqlite3* h = db.handle();

    Request q;
    q.loc.company = c.text(1).trimmed();
    q.classId = c.text(3).trimmed();
    q.loc.stock = c.text(4).trimmed();
    if (q.loc.stock == QLatin1String("%") || q.loc.stock == QLatin1String("00000"))
        q.loc.stock.clear();
    q.loc.position = c.text(5).trimmed();
    if (q.loc.position == QLatin1String("%") || q.loc.position == QLatin1String("00000"))
        q.loc.position.clear();
    const int s = history ? 7 : 8;
    q.search = {c.text(s), c.text(s + 1), c.text(s + 2), c.text(s + 3), c.text(s + 4), c.text(s + 5), c.text(s + 6),
                c.text(s + 7)};
    if (history) {
        const QDate d = QDate::fromString(c.text(6).trimmed().left(10), Qt::ISODate);
        if (!d.isValid()) {
            c.clearPrepared(md::kQueryProvider);
            return c.setResult(-1);
        }
        q.date = d.toString(Qt::ISODate);
    }
    const bool listMode = q.classId.isEmpty() || q.classId.compare(kAllList, Qt::CaseInsensitive) == 0;
    const bool atRoot = listMode || q.classId == QLatin1String("00000");

    // A company the operator may not query gives nothing, like an unknown one.
    if (!q.loc.company.isEmpty() && !c.isAdmin()
        && store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAM WHERE PersonID = ? AND TableName = 'AAAAACD' AND CanQuery = 0 "
                                           "AND (SelfID = '00000' OR substr(?, 1, length(SelfID)) = SelfID)"),
                         {c.userId(), q.loc.company})
               .isValid()) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(0);
    }

    // Below the root only the class's lots and journal rows are summed, not the whole set's: the
    // goods IDs of a class begin with its ID, a range of the goods index.
    store::Where moveWhere = locationWhere(q.loc);
    if (!atRoot)
        moveWhere.add(QStringLiteral("WareID >= ? AND WareID < ? || '~'"), q.classId, q.classId);
    // In class mode the goods below the level only add to their classes: their figures are read
    // with their prices alone, and the names and units only of the level's own goods.
    const QString goodsColumns = QString::fromLatin1(listMode ? kGoodsSelect : kFiguresSelect);
    QString select = QStringLiteral("SELECT %1, IFNULL(s.Qty, 0), IFNULL(s.Amount, 0), IFNULL(r.Refer, 0)").arg(goodsColumns);
    store::Sql joins(listMode ? QString::fromLatin1(kUnitJoins) : QStringLiteral(" FROM AAAAAFT g"));
    joins += QStringLiteral(" LEFT JOIN (SELECT WareID, SUM(Quantity) AS Qty, SUM(SumTo) AS Amount FROM AAAAAEY WHERE ");
    joins += moveWhere;
    joins += QStringLiteral(" GROUP BY WareID) s ON s.WareID = g.SelfID");
    // Only the moves with a reference quantity add to it: those the partial index holds.
    joins += QStringLiteral(" LEFT JOIN (SELECT WareID, SUM(ReferQuantity) AS Refer FROM SRV_StockMove WHERE StockKind = 0 AND ");
    joins += moveWhere;
    joins += QStringLiteral(" AND ReferQuantity <> 0 GROUP BY WareID) r ON r.WareID = g.SelfID");
    if (history) {
        // The stock at the end of the day: now, less every movement dated after it.
        select += QStringLiteral(", IFNULL(a.Qty, 0), IFNULL(a.Amount, 0), IFNULL(a.Refer, 0)");
        joins += QStringLiteral(" LEFT JOIN (SELECT WareID, SUM(Quantity) AS Qty, SUM(SumTo) AS Amount, SUM(ReferQuantity) AS Refer"
                                " FROM SRV_StockMove WHERE StockKind = 0 AND ");
        joins += moveWhere;
        joins += store::Sql(QStringLiteral(" AND substr(Date, 1, 10) > ? GROUP BY WareID) a ON a.WareID = g.SelfID"), q.date);
    }
    store::Where where;
    where.add(QStringLiteral("g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 "
                             "AND IFNULL(g.IsServiceWare, 0) = 0"));
    if (!atRoot)
        where.add(QStringLiteral("substr(g.SelfID, 1, length(?)) = ?"), q.classId, q.classId);
    where.add(searchWhere(q.search));
    const store::Sql sql = store::Sql(select, QVariantList{}) + joins + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY g.SelfID");

    const bills::Decimals dec = bills::Decimals::read(h);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const int goodsCols = cWarningDown + 1;
    wire::Packet packet;
    packet.fields = outputFields();

    struct Leaf {
        QString selfId, parentId;
        Figures f;
    };
    std::vector<Leaf> leaves;
    auto failed = [&](const QString& error) {
        logLine(QStringLiteral("%1: stock status read failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
    };
    // The goods columns of a row from a statement that starts with them.
    auto goodsRow = [&](store::Stmt& from) {
        QVariantList row(cCount);
        for (int i = 0; i < goodsCols; ++i)
            row[i] = from.value(i);
        return row;
    };
    // The prices and figures of a goods row into it.
    auto putPricesAndFigures = [&](QVariantList& row, const double* prices, const Figures& f) {
        // The value of a lot is what posting stored; its price is that value over its quantity.
        row[cCostPrice] = seesCost && std::abs(f.qty) > 1e-12 ? bills::roundTo(f.sum / f.qty, dec.price) : 0.0;
        row[cPrep1] = prices[0];
        row[cPrep2] = prices[1];
        row[cPrep3] = prices[2];
        row[cRetail] = prices[3];
        row[cInto] = seesCost ? prices[4] : 0.0;
        putFigures(row, f);
    };
    store::Stmt st(h, sql.text());
    if (!st.ok())
        return failed(st.error());
    st.bindAll(sql.values());
    const int at = listMode ? goodsCols : 2; // the first price column
    while (st.step()) {
        double prices[5];
        for (int i = 0; i < 5; ++i)
            prices[i] = st.real(at + i);
        double qty = st.real(at + 5), amount = st.real(at + 6), refer = st.real(at + 7);
        if (history) {
            qty -= st.real(at + 8);
            amount -= st.real(at + 9);
            refer -= st.real(at + 10);
        }
        Figures f;
        f.qty = bills::roundTo(qty, dec.qty);
        f.refer = bills::roundTo(refer, dec.qty);
        f.sum = bills::roundTo(amount, dec.sum);
        f.sum1 = bills::roundTo(prices[0] * f.qty, dec.sum);
        f.sum2 = bills::roundTo(prices[1] * f.qty, dec.sum);
        f.sum3 = bills::roundTo(prices[2] * f.qty, dec.sum);
        f.sum4 = bills::roundTo(prices[3] * f.qty, dec.sum);
        f.sum5 = bills::roundTo(prices[4] * f.qty, dec.sum);
        if (!seesCost)
            f.sum = 0, f.sum5 = 0;
        leaves.push_back({st.text(0), st.text(1), f});
        if (listMode) {
            QVariantList row = goodsRow(st);
            putPricesAndFigures(row, prices, f);
            packet.rows.append(row);
        }
    }
    if (!st.error().isEmpty())
        return failed(st.error());
    if (!listMode) {
        // The level's own goods with their names and units; their figures were read above.
        QHash<QString, size_t> leafOf;
        for (size_t i = 0; i < leaves.size(); ++i)
            if (leaves[i].parentId == q.classId)
                leafOf.insert(leaves[i].selfId, i);
        store::Where own = where;
        own.add(QStringLiteral("g.ParentID = ?"), q.classId);
        const store::Sql texts = store::Sql(QStringLiteral("SELECT %1").arg(QLatin1String(kGoodsSelect)), QVariantList{})
                                 + QString::fromLatin1(kUnitJoins) + QStringLiteral(" WHERE ") + own + QStringLiteral(" ORDER BY g.SelfID");
        store::Stmt t(h, texts.text());
        if (!t.ok())
            return failed(t.error());
        t.bindAll(texts.values());
        while (t.step()) {
            const auto leaf = leafOf.constFind(t.text(cSelfID));
            if (leaf == leafOf.cend())
                continue;
            double prices[5];
            for (int i = 0; i < 5; ++i)
                prices[i] = t.real(goodsCols + i);
            QVariantList row = goodsRow(t);
            putPricesAndFigures(row, prices, leaves[*leaf].f);
            packet.rows.append(row);
        }
        if (!t.error().isEmpty())
            return failed(t.error());
    }

    if (!listMode) {
        // The class rows of this level, each carrying the sums of the goods below it.
        store::Stmt cls(h, QStringLiteral("SELECT %1 FROM AAAAAFT g"
                                          " LEFT JOIN AAAAADK u1 ON 0 LEFT JOIN AAAAADK u2 ON 0 LEFT JOIN AAAAADK u3 ON 0"
                                          " WHERE g.ParentID = ? AND g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) > 0"
                                          " AND IFNULL(g.deleted, 0) = 0 ORDER BY g.SelfID")
                               .arg(QLatin1String(kGoodsSelect)));
        cls.bind(1, q.classId);
        // Each goods below the level adds to the class of the level it lies under: one pass.
        const int keyLength = int(atRoot ? 0 : q.classId.size()) + 5;
        QHash<QString, std::pair<Figures, int>> byClass;
        for (const Leaf& l : leaves) {
            if (l.parentId == q.classId)
                continue;
            auto& slot = byClass[l.selfId.left(keyLength)];
            slot.first.add(l.f);
            ++slot.second;
        }
        QList<QVariantList> classRows;
        while (cls.step()) {
            QVariantList row(cCount);
            for (int i = 0; i < goodsCols; ++i)
                row[i] = cls.value(i);
            for (int i : {cUnitName0, cUnitName1, cUnitName2, cUnitName3})
                row[i] = QString();
            for (int i : {cUnitRate0, cUnitRate1, cUnitRate2, cUnitRate3})
                row[i] = 0.0;
            const QString id = row[cSelfID].toString();
            const auto found = byClass.constFind(id);
            Figures f = found == byClass.cend() ? Figures() : found->first;
            const int members = found == byClass.cend() ? 0 : found->second;
            // A search shows only the classes that hold a goods it found.
            if (q.search.any() && members == 0)
                continue;
            f.qty = bills::roundTo(f.qty, dec.qty);
            f.refer = bills::roundTo(f.refer, dec.qty);
            for (double* v : {&f.sum, &f.sum1, &f.sum2, &f.sum3, &f.sum4, &f.sum5})
                *v = bills::roundTo(*v, dec.sum);
            for (int i : {cCostPrice, cPrep1, cPrep2, cPrep3, cRetail, cInto})
                row[i] = 0.0;
            putFigures(row, f);
            classRows.append(row);
        }
        packet.rows = classRows + packet.rows;
    }

    const int count = int(packet.rows.size());
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(count);
}

// The stock of one goods along a master tree (warehouses or positions): every live record of
// `treeTable` (leaves narrowed by `leafWhere`), its own figures for a leaf and the sums of the
// leaves below it for a class. `sums` maps a leaf ID to its quantity, reference quantity, value.
struct Sums {
    double qty = 0, refer = 0, sum = 0;
};

void prepareTree(Call& c, sqlite3* h, const QString& treeTable, const store::Where& leafWhere, const QHash<QString, Sums>& sums)
{
    const bills::Decimals dec = bills::Decimals::read(h);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    store::Stmt st(h, QStringLiteral("SELECT SelfID, ParentID, NodeSum, CodeName, LongName FROM %1 "
                                     "WHERE SelfID <> '00000' AND IFNULL(deleted, 0) = 0 AND (IFNULL(NodeSum, 0) > 0 OR (%2)) "
                                     "ORDER BY SelfID")
                          .arg(treeTable, leafWhere.text()));
    st.bindAll(leafWhere.values());
    wire::Packet packet;
    using T = wire::FieldType;
    packet.fields = {{"SelfID", T::Text, 25},   {"ParentID", T::Text, 25},      {"NodeSum", T::Integer, 0},
                     {"CodeName", T::Text, 50}, {"LongName", T::Text, 250},     {"Quantity", T::Float, 0},
                     {"ReferQuantity", T::Float, 0}, {"SumTo", T::Float, 0}};
    while (st.step()) {
        const QString id = st.text(0);
        const bool isClass = st.integer(2) > 0;
        Sums total;
        for (auto it = sums.begin(); it != sums.end(); ++it)
            if (isClass ? it.key().startsWith(id) : it.key() == id) {
                total.qty += it->qty;
                total.refer += it->refer;
                total.sum += it->sum;
            }
        packet.rows.append({id, st.text(1), st.integer(2), st.text(3), st.text(4), bills::roundTo(total.qty, dec.qty),
                            bills::roundTo(total.refer, dec.qty), seesCost ? bills::roundTo(total.sum, dec.sum) : 0.0});
    }
    if (!st.error().isEmpty()) {
        logLine(QStringLiteral("%1: stock distribution read failed: %2").arg(c.session().peer(), st.error()));
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const int n = int(packet.rows.size());
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// The figures of one goods per `keyColumn` (StockID or PositionID): the live lots and the
// journal's reference quantities, or the opening rows when `opening`.
QHash<QString, Sums> goodsSums(sqlite3* h, const QString& keyColumn, const Location& loc, const QString& goods, bool opening)
{
    QHash<QString, Sums> out;
    auto read = [&](const QString& sql, const QVariantList& binds, bool refer) {
        store::Stmt st(h, sql);
        st.bindAll(binds);
        while (st.step()) {
            Sums& s = out[st.text(0)];
            if (refer) {
                s.refer += st.real(1);
            } else {
                s.qty += st.real(1);
                s.sum += st.real(2);
            }
        }
    };
    store::Where where;
    where.add(QStringLiteral("WareID = ?"), goods).add(locationWhere(loc));
    read(QStringLiteral("SELECT %1, SUM(Quantity), SUM(SumTo) FROM %2 WHERE %3 GROUP BY %1")
             .arg(keyColumn, opening ? QStringLiteral("AAAAAFB") : QStringLiteral("AAAAAEY"), where.text()),
         where.values(), false);
    if (!opening)
        read(QStringLiteral("SELECT %1, SUM(ReferQuantity) FROM SRV_StockMove WHERE StockKind = 0 AND %2 GROUP BY %1")
                 .arg(keyColumn, where.text()),
             where.values(), true);
    return out;
}

// 1100: user, company, goods, mode text (empty now, any other text the opening), var result.
void wareStockByWarehouse(Call& c)
{
    md::requireArgs(c, 5, "SrvWareStockByWarehouse");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    Location loc;
    loc.company = c.text(1).trimmed();
    const QHash<QString, Sums> sums = goodsSums(db.handle(), QStringLiteral("StockID"), loc, c.text(2).trimmed(),
                                                !c.text(3).trimmed().isEmpty());
    prepareTree(c, db.handle(), QStringLiteral("AAAAAEO"), store::Where(), sums);
}

// 1298: user, company, warehouse ("%" or empty: all), goods, mode text, var result.
void wareStockByPosition(Call& c)
{
    md::requireArgs(c, 6, "SrvWareStockByPosition");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    Location loc;
    loc.company = c.text(1).trimmed();
    loc.stock = c.text(2).trimmed();
    if (loc.stock == QLatin1String("%") || loc.stock == QLatin1String("00000"))
        loc.stock.clear();
    const QHash<QString, Sums> sums = goodsSums(db.handle(), QStringLiteral("PositionID"), loc, c.text(3).trimmed(),
                                                !c.text(4).trimmed().isEmpty());
    // A warehouse's own positions, and those kept for no warehouse in particular.
    store::Where leafWhere;
    if (!loc.stock.isEmpty())
        leafWhere.add(QStringLiteral("IFNULL(StockID, '') = '' OR substr(StockID, 1, length(?)) = ?"), loc.stock, loc.stock);
    prepareTree(c, db.handle(), QStringLiteral("AAAAADI"), leafWhere, sums);
}

// 1156: user, company, grid mode, goods or class ID ("0": all goods), fiscal year, period (0 the
// year, 1-12 a month), var result. One row with the sold quantity in base units (as its cost is
// reckoned), net amount and cost of the posted sales lines; sales lines are stored with the signs
// of the stock, so a sale counts positive, a return and a red copy negative.
void wareMonthlySales(Call& c)
{
    md::requireArgs(c, 7, "SrvWareMonthlySales");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 439, 1);
    const QString goods = c.text(3).trimmed();
    const int year = int(c.integer(4));
    const int period = int(c.integer(5));
    if (period < 0 || period > 12) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    store::Where where;
    where.add(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND L.Orientation = 1001 AND IFNULL(L.WareID, '') <> '' "
                             "AND substr(M.Date, 1, 4) = ?"),
              QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    if (period > 0)
        where.add(QStringLiteral("substr(M.Date, 6, 2) = ?"), QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0')));
    if (!c.text(1).trimmed().isEmpty())
        where.add(QStringLiteral("M.CompanyID = ?"), c.text(1).trimmed());
    if (!goods.isEmpty() && goods != QLatin1String("0"))
        where.add(QStringLiteral("substr(L.WareID, 1, length(?)) = ?"), goods, goods);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const QString sql = QStringLiteral("SELECT -IFNULL(SUM(L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)), 0) AS Quantity, "
                                       "-IFNULL(SUM(L.DiscountSumTo), 0) AS DiscountSumTo, "
                                       "%1 AS CostSumTo FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID WHERE %2")
                            .arg(seesCost ? QStringLiteral("-IFNULL(SUM(L.CostSumTo), 0)") : QStringLiteral("0.0"), where.text());
    wire::Packet packet;
    QString error;
    if (!store::queryPacket(db.handle(), sql, where.values(), &packet, &error)) {
        logLine(QStringLiteral("%1: monthly sales read failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(0);
}

} // namespace

// 30038: user, company, goods, warehouse (empty: every warehouse), extra text, three integers,
// constant, var result. One row on QueryProvider in base units: Quantity in stock, DraftQuantity
// (what unposted drafts would move, in +, out -), JExistQuantity (still to come on purchase
// orders), XExistQuantity (still to go on sales orders).
void wareStockQuantities(Call& c)
{
    md::requireArgs(c, 10, "SrvWareStockQuantities");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString ware = c.text(2).trimmed(), stock = c.text(3).trimmed();
    static const QString kRate = md::lineRate("l");
    auto sum = [&](const QString& sql) {
        return store::scalar(db.handle(), sql, {ware, stock, stock}).toDouble();
    };
    const double quantity = sum(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY l WHERE WareID = ? "
                                               "AND (? = '' OR StockID = ?)"));
    const double drafts = sum(QStringLiteral(
        "SELECT IFNULL(SUM(CASE WHEN l.BillType IN (113, 115, 121, 225, 226) THEN -1 ELSE 1 END * ABS(l.Quantity) * %1), 0) "
        "FROM AAAAAAR l JOIN AAAAABG m ON m.BillID = l.BillID WHERE l.WareID = ? AND (? = '' OR l.StockID = ?) "
        "AND m.Draft = 1 AND l.BillType IN (112, 113, 115, 116, 121, 122, 224, 225, 226, 227)").arg(kRate));
    auto open = [&](int orderType) {
        return sum(QStringLiteral("SELECT IFNULL(SUM(MAX(ABS(l.Quantity) - IFNULL(l.ToQuantity, 0), 0) * %1), 0) "
                                  "FROM AAAAAAX l JOIN AAAAABJ m ON m.BillID = l.BillID WHERE l.WareID = ? "
                                  "AND (? = '' OR IFNULL(l.StockID, '') IN ('', ?)) AND m.BillType = %2 AND m.Draft = 0 "
                                  "AND IFNULL(m.OldAbolish, '') <> 'T' AND IFNULL(l.OldAbolish, '') <> 'T'")
                       .arg(kRate)
                       .arg(orderType));
    };
    wire::Packet packet;
    for (const char* f : {"Quantity", "DraftQuantity", "JExistQuantity", "XExistQuantity"})
        packet.fields.append({QLatin1String(f), wire::FieldType::Float, 0});
    packet.rows.append({quantity, drafts, open(111), open(114)});
    c.prepare(QStringLiteral("QueryProvider"), std::move(packet));
    c.setResult(0);
}

// 30588: user, empty text, stock account, goods, two empty texts, warehouse (empty: every
// warehouse), three empty texts, var quantity, var second value, var amount; the result last. The
// goods' stock quantity and its book amount, the cost price of F6 in the bills; the amount only
// for an operator who may see costs (right 529).
void wareStockAmount(Call& c)
{
    md::requireArgs(c, 14, "SrvWareStockAmount");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!md::holdsRight(c, 529, 1))
        return c.setResult(-1);
    const QString ware = c.text(3).trimmed(), stock = c.text(6).trimmed();
    const QString where = QStringLiteral(" FROM AAAAAEY WHERE WareID = ? AND (? = '' OR StockID = ?)");
    const double quantity = store::scalar(db.handle(), QStringLiteral("SELECT IFNULL(SUM(Quantity), 0)") + where,
                                          {ware, stock, stock}).toDouble();
    const double amount = store::scalar(db.handle(), QStringLiteral("SELECT IFNULL(SUM(SumTo), 0)") + where,
                                        {ware, stock, stock}).toDouble();
    c.set(10, quantity);
    c.set(11, 0.0);
    c.set(12, amount);
    c.setResult(0);
}

void registerStockQueryMethods()
{
    Registry& r = Registry::instance();
    // The price modes of preset and retail prices are shown to every operator; the costs are not.
    r.add({1201, QStringLiteral("SrvStockStatus"), Access::Operator, Tx::None,
           md::withGoodsPricesMasked([](Call& c) { stockStatus(c, false); }, md::GuardedPrices::CostsOnly)});
    r.add({1309, QStringLiteral("SrvStockStatusHistory"), Access::Operator, Tx::None,
           md::withGoodsPricesMasked([](Call& c) { stockStatus(c, true); }, md::GuardedPrices::CostsOnly)});
    r.add({1100, QStringLiteral("SrvWareStockByWarehouse"), Access::Operator, Tx::None, wareStockByWarehouse});
    r.add({30038, QStringLiteral("SrvWareStockQuantities"), Access::Operator, Tx::None, wareStockQuantities});
    r.add({30588, QStringLiteral("SrvWareStockAmount"), Access::Operator, Tx::None, wareStockAmount});
    r.add({1298, QStringLiteral("SrvWareStockByPosition"), Access::Operator, Tx::None, wareStockByPosition});
    r.add({1156, QStringLiteral("SrvWareMonthlySales"), Access::Operator, Tx::None, wareMonthlySales});
}

} // namespace server
