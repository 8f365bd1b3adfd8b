// The stock distribution and movement reads: the goods tree list (1127), the stock of every goods
// per warehouse (1102) and per colour, size and warehouse (30033), the in/out summary per
// warehouse, class, goods and batch (3401), the movements per goods and bill type (1122) and the
// stock now (1128) of the movement table, and the named reports of virtual stock and sales
// discounts (1155). Stock is read from the lots and the stock journal that posting writes; only
// the schema's own names reach SQL text, every typed value is bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/IdSums.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/methods/queries/ShortKeys.h"
#include "server/methods/queries/StockQuerySql.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

namespace {

constexpr int kDistributionRight = 435; // 商品库存分布 and the movement table
constexpr int kBuyStatRight = 432;
constexpr int kSaleStatRight = 431;
constexpr int kVirtualRight = 444;
constexpr int kDiscountRight = 446;
// The records from which a whole tree list is read in ranges at once (fewer where the ranged
// reports' threshold is set lower).
constexpr qint64 kTreeRangesFrom = 5000;

using T = wire::FieldType;

// A figure rounded; most of a wide report's are zero, which rounding leaves as they are.
inline double rounded(double v, int decimals)
{
    return v == 0 ? 0.0 : bills::roundTo(v, decimals);
}

// "%", "00000" and empty all mean every warehouse.
QString stockFilter(const QString& text)
{
    const QString s = text.trimmed();
    return s == QLatin1String("%") || s == QLatin1String("00000") ? QString() : s;
}

// The goods search texts from argument `first` on, as a condition on goods `g`.
store::Where searchWhere(Call& c, int first)
{
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << c.text(first + i);
    return goodsSearchCondition(texts);
}

// The goods that a search and a focus goods leave, as a condition on goods `g`.
store::Where goodsWhere(Call& c, int searchArg, const QString& focus)
{
    store::Where where;
    where.add(QStringLiteral("g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 "
                             "AND IFNULL(g.IsServiceWare, 0) = 0"));
    where.add(searchWhere(c, searchArg));
    if (!focus.trimmed().isEmpty())
        where.add(QStringLiteral("g.SelfID = ?"), focus.trimmed());
    return where;
}

void fail(Call& c, const QString& provider, const QString& what, const QString& error)
{
    logLine(QStringLiteral("%1: %2 read failed: %3").arg(c.session().peer(), what, error));
    c.clearPrepared(provider);
    c.setResult(-1);
}

// A company the operator may not query reads as no company at all.
bool companyRefused(Call& c, sqlite3* h, const QString& company)
{
    return !company.isEmpty() && !c.isAdmin()
           && store::scalar(h, QStringLiteral("SELECT 1 FROM AAAAAAM WHERE PersonID = ? AND TableName = 'AAAAACD' AND CanQuery = 0 "
                                              "AND (SelfID = '00000' OR substr(?, 1, length(SelfID)) = SelfID)"),
                            {c.userId(), company})
                  .isValid();
}

store::Where companyWhere(const QString& column, const QString& company)
{
    store::Where where;
    if (!company.isEmpty())
        where.add(column + QStringLiteral(" = ?"), company);
    return where;
}

store::Where prefixWhere(const QString& column, const QString& prefix)
{
    store::Where where;
    if (!prefix.isEmpty())
        where.add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(column), prefix, prefix);
    return where;
}

// ---- 1127

// The whole tree, every row only sent: in SelfID order, each record with its parent's IndexID
// (0 without one). The table is read in its own order and the rows put in order here, the
// parents' IndexIDs taken from the rows read: walking the SelfID index with a seek of each
// record and of its parent cost more than the read itself. A parent not among the rows (a
// deleted class, the root, one above `root`) is sought by its SelfID. A long tree is read in
// ranges of its rows at once on spare connections: the twenty-odd columns of every record cost
// SQLite about as much as a plain scan of the stock journal.
void sendWholeTree(Call& c, store::Db& db, const QString& table, const QString& extraCols, const store::Where& where,
                   wire::Packet packet)
{
    const store::Sql sql = store::Sql(QStringLiteral("SELECT g.CodeName, g.LongName, g.SelfID, g.ParentID, g.IndexID, IFNULL(g.NodeSum, 0), "
                                                     "IFNULL(g.NodeIndex, 0)%1 FROM %2 g NOT INDEXED WHERE ")
                                          .arg(extraCols, table),
                                      QVariantList{})
                           + where;
    const int columns = int(packet.fields.size()) - 1;
    // Each record's cells but its parent's IndexID, in table order; its SelfID and ParentID as
    // SQLite holds them, so that they sort and match as the statement's BINARY comparison does.
    struct Record {
        qsizetype head, tail, end;
        qint64 index;
        size_t self, selfSize, parent, parentSize;
        bool noParent;
    };
    // What one range read: its records, their cells and their IDs' bytes.
    struct Part {
        explicit Part(const QList<wire::Field>& fields) : cells(fields) {}
        store::PacketRows cells;
        std::vector<Record> records;
        std::string ids;
        QString error;
    };
    const auto read = [&](sqlite3* on, const QVariant& fromRow, const QVariant& toRow, Part& part) {
        const store::Sql ranged = sql + salestatsmore::rangeCondition("g.rowid", fromRow, toRow);
        store::Stmt st(on, ranged.text());
        if (!st.ok()) {
            part.error = st.error();
            return;
        }
        st.bindAll(ranged.values());
        sqlite3_stmt* s = st.handle();
        const auto keep = [&](int column, size_t* at, size_t* size) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            *at = part.ids.size();
            *size = size_t(sqlite3_column_bytes(s, column));
            if (text)
                part.ids.append(text, *size);
            return text != nullptr;
        };
        while (st.step()) {
            Record r;
            r.head = part.cells.written();
            for (int i = 0; i < 4; ++i)
                part.cells.column(st, i);
            r.tail = part.cells.written();
            for (int i = 4; i < columns; ++i)
                part.cells.column(st, i);
            r.end = part.cells.written();
            r.index = sqlite3_column_int64(s, 4);
            keep(2, &r.self, &r.selfSize);
            r.noParent = !keep(3, &r.parent, &r.parentSize);
            part.records.push_back(r);
        }
        part.error = st.error();
    };
    sqlite3* h = db.handle();
    const md::IdSpan span = md::idSpan(h, table, "rowid");
    const int ranges = span.size() >= std::min<qint64>(kTreeRangesFrom, md::billRangesFrom()) ? qBound(1, md::coresToRunOn(), 3) : 1;
    const md::SpareReads reads(c, ranges > 1 ? ranges : 0);
    std::vector<std::unique_ptr<Part>> parts;
    for (int p = 0; p < (reads.ok() ? ranges : 1); ++p)
        parts.push_back(std::make_unique<Part>(packet.fields));
    if (reads.ok())
        reads.run([&](int p) {
            read(reads.handle(p), salestatsmore::rangeBound(span, p, ranges), salestatsmore::rangeBound(span, p + 1, ranges),
                 *parts[size_t(p)]);
        });
    else
        read(h, QVariant(), QVariant(), *parts[0]);
    for (const auto& part : parts)
        if (!part->error.isEmpty())
            return fail(c, md::kBasicProvider, QStringLiteral("tree list"), part->error);
    // Every record by its part and place in it.
    struct At {
        const Part* part;
        const Record* record;
        std::string_view self() const { return std::string_view(part->ids.data() + record->self, record->selfSize); }
    };
    std::vector<At> all; // in stored order
    qsizetype bytes = 0;
    for (const auto& part : parts) {
        for (const Record& r : part->records)
            all.push_back({part.get(), &r});
        bytes += part->cells.written();
    }
    // The index's order and the parents sought as of the moment the records were read.
    sqlite3* read0 = reads.ok() ? reads.handle(0) : h;
    std::unordered_map<std::string_view, qint64> indexOf;
    indexOf.reserve(all.size());
    qint64 highest = 0;
    bool indexed = true;
    for (const At& a : all) {
        indexOf.emplace(a.self(), a.record->index);
        highest = std::max(highest, a.record->index);
        indexed = indexed && a.record->index > 0;
    }
    // The order the SelfID index holds, the records placed by their IndexIDs: sorting the IDs
    // compared tens of thousands of texts many times over. Sorted here where the IndexIDs cannot
    // place them (none, or far more numbers than records) or the index did not give each once.
    std::vector<At> order;
    if (indexed && highest <= qint64(all.size()) * 4 + 1024) {
        std::vector<size_t> at(size_t(highest) + 1, all.size());
        for (size_t i = 0; i < all.size(); ++i)
            at[size_t(all[i].record->index)] = i;
        store::Stmt walk(read0, QStringLiteral("SELECT IndexID FROM %1 ORDER BY SelfID COLLATE BINARY").arg(table));
        order.reserve(all.size());
        while (walk.step())
            if (const qint64 index = sqlite3_column_int64(walk.handle(), 0); index > 0 && index <= highest && at[size_t(index)] < all.size()) {
                order.push_back(all[at[size_t(index)]]);
                at[size_t(index)] = all.size();
            }
        if (!walk.done() || order.size() != all.size())
            order.clear();
    }
    if (order.size() != all.size()) {
        order = all;
        std::sort(order.begin(), order.end(), [](const At& a, const At& b) { return a.self() < b.self(); });
    }
    store::Stmt seek(read0, QStringLiteral("SELECT IndexID FROM %1 WHERE SelfID = ?").arg(table));
    store::PacketRows out(packet.fields);
    out.reserve(bytes + qsizetype(order.size()) * 10);
    for (const At& a : order) {
        const Record& r = *a.record;
        qint64 parentIndex = 0;
        if (!r.noParent) {
            const std::string_view parent(a.part->ids.data() + r.parent, r.parentSize);
            if (const auto found = indexOf.find(parent); found != indexOf.end()) {
                parentIndex = found->second;
            } else {
                seek.reset();
                seek.bindAll({QString::fromUtf8(parent.data(), qsizetype(parent.size()))});
                if (seek.step())
                    parentIndex = seek.integer(0);
                if (!seek.error().isEmpty())
                    return fail(c, md::kBasicProvider, QStringLiteral("tree list"), seek.error());
            }
        }
        out.row();
        out.cellsOf(a.part->cells, r.head, r.tail);
        out.integer(parentIndex);
        out.cellsOf(a.part->cells, r.tail, r.end);
    }
    out.finish(&packet);
    c.prepare(md::kBasicProvider, std::move(packet));
    c.setResult(0);
}

// user, company, root, table, flag, eight search texts, focus ID, var result. The records of the
// table depth-first (each class before its members): goods with the attributes the reports show,
// the other kinds with their tree columns. A search keeps the goods it finds and the classes that
// hold them; a focus ID keeps that record alone.
void loadBasicTreeList(Call& c)
{
    md::requireArgs(c, 15, "SrvLoadBasicTreeList");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString table = c.text(3).trimmed().toUpper();
    static const QStringList kTrees{QStringLiteral("AAAAAFT"), QStringLiteral("AAAAABY"), QStringLiteral("AAAAADG"),
                                    QStringLiteral("AAAAAEO"), QStringLiteral("AAAAADI"), QStringLiteral("AAAAAEH")};
    if (!kTrees.contains(table)) {
        c.clearPrepared(md::kBasicProvider);
        return c.setResult(-1);
    }
    const bool goods = table == QLatin1String("AAAAAFT");
    QString root = c.text(2).trimmed();
    if (root.isEmpty())
        root = QStringLiteral("00000");
    const QString focus = c.text(13).trimmed();
    store::Where leafWhere;
    if (goods) {
        leafWhere.add(QStringLiteral("IFNULL(g.IsServiceWare, 0) = 0"));
        leafWhere.add(searchWhere(c, 5));
    } else if (!c.text(7).trimmed().isEmpty() || !c.text(5).trimmed().isEmpty()) {
        for (int arg : {5, 6, 7}) {
            const QString t = c.text(arg).trimmed();
            if (t.isEmpty())
                continue;
            if (arg == 5)
                leafWhere.add(QStringLiteral("(g.CodeName LIKE ? ESCAPE '\\' OR g.LongName LIKE ? ESCAPE '\\')"), stockLikePattern(t),
                              stockLikePattern(t));
            else
                leafWhere.add(arg == 6 ? QStringLiteral("g.CodeName LIKE ? ESCAPE '\\'") : QStringLiteral("g.LongName LIKE ? ESCAPE '\\'"),
                              stockLikePattern(t));
        }
    }
    const store::Sql visible = md::visibleWhere(c, table, QStringLiteral("g"));
    const QString goodsCols = goods ? QStringLiteral(", IFNULL(g.unit1, ''), IFNULL(g.unit2, ''), g.Standard, g.WareType, "
                                                     "g.ProducingArea, g.Manufacture, IFNULL(g.unitRate1, 0), g.CostingMode, g.BarCode, "
                                                     "g.PriceRetail, %1, COALESCE(NULLIF(g.UnitName, ''), NULLIF(g.unit1, ''), g.UnitName0, ''), "
                                                     "g.BrandName, g.Memo")
                                          .arg(md::holdsRight(c, kCostRight, 1) ? QStringLiteral("g.IntoPrice") : QStringLiteral("0.0"))
                                    : table == QLatin1String("AAAAADG")
                                        ? QStringLiteral(", IFNULL(g.BasicWage, 0), IFNULL(g.WageAccount, ''), IFNULL(g.BranchName, ''), "
                                                         "IFNULL(g.SaleBounty, 0), IFNULL(g.Abdicate, 0)")
                                        : QString();
    store::Where where;
    where.add(QStringLiteral("g.SelfID <> '00000' AND IFNULL(g.deleted, 0) = 0"));
    where.add(store::Sql(QLatin1Char('(') + visible.text() + QLatin1Char(')'), visible.values()));
    if (root != QLatin1String("00000"))
        where.add(QStringLiteral("substr(g.SelfID, 1, length(?)) = ?"), root, root);
    if (!focus.isEmpty())
        where.add(QStringLiteral("g.SelfID = ?"), focus);
    where.add(store::Sql(QStringLiteral("(IFNULL(g.NodeSum, 0) > 0 OR (")) + leafWhere + QStringLiteral("))"));

    wire::Packet packet;
    packet.fields = {{"CodeName", T::Text, 50}, {"LongName", T::Text, 250}, {"SelfID", T::Text, 25}, {"ParentID", T::Text, 25},
                     {"ParentIndexID", T::Integer, 0}, {"IndexID", T::Integer, 0}, {"NodeSum", T::Integer, 0},
                     {"NodeIndex", T::Integer, 0}};
    if (goods)
        packet.fields += QList<wire::Field>{{"unit1", T::Text, 50},        {"unit2", T::Text, 50},     {"STANDARD", T::Text, 120},
                                            {"WareTYPE", T::Text, 120},    {"ProducingArea", T::Text, 80},
                                            {"Manufacture", T::Text, 120}, {"unitRate1", T::Float, 0}, {"CostingMode", T::Integer, 0},
                                            {"BarCode", T::Text, 120},     {"PriceRetail", T::Float, 0}, {"IntoPrice", T::Float, 0},
                                            {"UNITNAME", T::Text, 50},     {"BrandName", T::Text, 60}, {"Memo", T::Text, 250}};
    else if (table == QLatin1String("AAAAADG"))
        packet.fields += QList<wire::Field>{{"BasicWage", T::Float, 0}, {"WageAccount", T::Text, 50}, {"BranchName", T::Text, 50},
                                            {"SaleBounty", T::Float, 0}, {"Abdicate", T::Integer, 0}};
    bool searching = false;
    for (int arg = 5; arg <= 12; ++arg)
        searching = searching || !c.text(arg).trimmed().isEmpty();
    if (!searching && focus.isEmpty())
        return sendWholeTree(c, db, table, goodsCols, where, std::move(packet));

    const store::Sql all = store::Sql(QStringLiteral("SELECT g.CodeName, g.LongName, g.SelfID, g.ParentID, IFNULL(p.IndexID, 0), g.IndexID, "
                                                     "IFNULL(g.NodeSum, 0), IFNULL(g.NodeIndex, 0)%1 FROM %2 g LEFT JOIN %2 p ON p.SelfID = g.ParentID "
                                                     "WHERE ")
                                          .arg(goodsCols, table),
                                      QVariantList{})
                           + where + QStringLiteral(" ORDER BY g.SelfID");
    store::Stmt st(db.handle(), all.text());
    if (!st.ok())
        return fail(c, md::kBasicProvider, QStringLiteral("tree list"), st.error());
    st.bindAll(all.values());
    const int n = int(packet.fields.size());
    QList<QVariantList> rows;
    while (st.step()) {
        QVariantList row(n);
        for (int i = 0; i < n; ++i)
            row[i] = st.value(i);
        rows.append(row);
    }
    if (!st.error().isEmpty())
        return fail(c, md::kBasicProvider, QStringLiteral("tree list"), st.error());
    // Only the classes above a goods that is kept.
    QSet<QString> held;
    for (const QVariantList& r : rows)
        if (r[6].toInt() == 0)
            for (QString p = r[3].toString(); p.size() >= 5 && !held.contains(p); p.chop(5))
                held.insert(p);
    for (const QVariantList& r : rows)
        if (r[6].toInt() == 0 || (focus.isEmpty() && held.contains(r[2].toString())))
            packet.rows.append(r);
    c.prepare(md::kBasicProvider, std::move(packet));
    c.setResult(0);
}

// ---- 1102

struct Warehouse {
    QString id, name;
};

// The live warehouses (leaves), by SelfID; a name used twice gets its code.
std::vector<Warehouse> warehouses(sqlite3* h)
{
    std::vector<Warehouse> out;
    store::Stmt st(h, QStringLiteral("SELECT SelfID, LongName, CodeName FROM AAAAAEO WHERE SelfID <> '00000' "
                                     "AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0 ORDER BY SelfID"));
    QSet<QString> names;
    while (st.step()) {
        QString name = st.text(1).trimmed();
        if (name.isEmpty() || names.contains(name))
            name += QLatin1Char('(') + st.text(2) + QLatin1Char(')');
        names.insert(name);
        out.push_back({st.text(0), name});
    }
    return out;
}

// owner, company, source text, empty text, var result. One row per stocked goods: IndexID,
// ParentIndexID, one quantity per warehouse named by the warehouse, then 合计数量, 成本均价,
// 合计金额 and 合计参考数量. A source naming the opening function reads the opening stock.
void stockDistribution(Call& c)
{
    md::requireArgs(c, 5, "SrvStockDistribution");
    store::Db& db = md::requireDb(c);
    if (!md::holdsRight(c, kDistributionRight, 1) && !md::holdsRight(c, kVirtualRight, 1))
        md::requireRight(c, kDistributionRight, 1);
    sqlite3* h = db.handle();
    const QString company = c.text(1).trimmed();
    const bool opening = c.text(2).contains(QLatin1String("Init"), Qt::CaseInsensitive);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const std::vector<Warehouse> stocks = warehouses(h);
    wire::Packet packet;
    packet.fields = {{"IndexID", T::Integer, 0}, {"ParentIndexID", T::Integer, 0}};
    QHash<QString, int> column;
    for (const Warehouse& w : stocks) {
        column.insert(w.id, int(packet.fields.size()));
        packet.fields.append({w.name, T::Float, 0});
    }
    if (stocks.empty()) {
        c.prepare(md::kQueryProvider, std::move(packet));
        return c.setResult(0);
    }
    const int qtyCol = int(packet.fields.size());
    packet.fields += QList<wire::Field>{{QStringLiteral("合计数量"), T::Float, 0}, {QStringLiteral("成本均价"), T::Float, 0},
                                        {QStringLiteral("合计金额"), T::Float, 0}, {QStringLiteral("合计参考数量"), T::Float, 0}};
    if (companyRefused(c, h, company)) {
        c.prepare(md::kQueryProvider, std::move(packet));
        return c.setResult(0);
    }
    // The lots read in their stored order and put in goods and warehouse order in memory: walking
    // the goods and warehouse index seeks the table for every lot and costs half as much again.
    // Many lots are read in ranges of their rows at once on spare connections, and then
    // everything else from the first of them: all from one moment of the books.
    const store::Where where = companyWhere(QStringLiteral("CompanyID"), company);
    const QString source = opening ? QStringLiteral("AAAAAFB") : QStringLiteral("AAAAAEY");
    const md::IdSpan lotSpan = md::idSpan(h, source, "rowid");
    const int ranges = lotSpan.size() >= md::billRangesFrom() ? qBound(1, md::coresToRunOn(), 3) : 1;
    const md::SpareReads reads(c, ranges > 1 ? ranges : 0);
    if (reads.ok())
        h = reads.handle(0);
    store::Stmt goods(h, QStringLiteral("SELECT SelfID, IndexID, ParentID FROM AAAAAFT ORDER BY SelfID"));
    if (!goods.ok())
        return fail(c, md::kQueryProvider, QStringLiteral("stock distribution"), goods.error());
    auto bytes = [](sqlite3_stmt* s, int i) {
        return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), size_t(sqlite3_column_bytes(s, i)));
    };
    auto copy = [](std::string_view v) { return QByteArray(v.data(), qsizetype(v.size())); };
    // The goods in SelfID order, found by their ID's bytes.
    std::vector<QByteArray> goodsKeys;
    std::vector<QByteArray> parentKeys;
    std::vector<qint64> goodsIndex;
    while (goods.step()) {
        goodsKeys.push_back(copy(bytes(goods.handle(), 0)));
        goodsIndex.push_back(goods.integer(1));
        parentKeys.push_back(copy(bytes(goods.handle(), 2)));
    }
    if (!goods.error().isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("stock distribution"), goods.error());
    const size_t goodsCount = goodsKeys.size();
    std::unordered_map<std::string_view, int> goodsOf;
    goodsOf.reserve(goodsCount);
    for (size_t i = 0; i < goodsCount; ++i)
        goodsOf.emplace(std::string_view(goodsKeys[i].constData(), size_t(goodsKeys[i].size())), int(i));
    auto goodsAt = [&](std::string_view id) {
        const auto it = id.empty() ? goodsOf.end() : goodsOf.find(id);
        return it == goodsOf.end() ? -1 : it->second;
    };
    // The referenced quantities per goods, from the index that holds only the journal rows carrying one.
    std::vector<double> refer(goodsCount, 0.0);
    if (!opening) {
        store::Stmt r(h, QStringLiteral("SELECT WareID, SUM(ReferQuantity) FROM SRV_StockMove INDEXED BY ix_SRV_StockMove_WareRefer "
                                        "WHERE StockKind = 0 AND ReferQuantity <> 0 AND %1 GROUP BY WareID")
                             .arg(where.text()));
        r.bindAll(where.values());
        while (r.step())
            if (const int g = goodsAt(bytes(r.handle(), 0)); g >= 0)
                refer[size_t(g)] = r.real(1);
    }
    // The warehouse columns by ID bytes, looked up without building a text per lot.
    std::vector<std::pair<QByteArray, int>> columnById;
    for (auto it = column.cbegin(); it != column.cend(); ++it)
        columnById.emplace_back(it.key().toUtf8(), it.value());
    std::sort(columnById.begin(), columnById.end());
    struct Lot {
        int goods, col; // col -1: not a live warehouse; the lot only makes its goods' row
        double qty, sum;
    };
    // The lots of rows from `fromRow` up to (without) `toRow` (null: unbounded) read on `on` into
    // `into`; the error, if any.
    const auto readLots = [&](sqlite3* on, const QVariant& fromRow, const QVariant& toRow, std::vector<Lot>& into) {
        const store::Sql w = where.sql() + salestatsmore::rangeCondition("rowid", fromRow, toRow);
        store::Stmt st(on, QStringLiteral("SELECT WareID, StockID, Quantity, SumTo FROM %1 WHERE %2").arg(source, w.text()));
        if (!st.ok())
            return st.error();
        st.bindAll(w.values());
        into.reserve(size_t(qBound<qint64>(0, lotSpan.size() / (fromRow.isNull() && toRow.isNull() ? 1 : ranges) + 1, qint64(1) << 22)));
        sqlite3_stmt* m = st.handle();
        // The last goods and warehouse IDs in reused buffers: in stored order the goods changes on
        // nearly every lot.
        std::string ware, stock;
        int g = -1, stockCol = -1;
        while (st.step()) {
            const std::string_view w = bytes(m, 0);
            if (w != ware) {
                ware.assign(w);
                g = goodsAt(ware);
            }
            if (g < 0)
                continue;
            const std::string_view k = bytes(m, 1);
            if (k != stock) {
                stock.assign(k);
                const QByteArrayView key(k.data(), qsizetype(k.size()));
                const auto col = std::lower_bound(columnById.cbegin(), columnById.cend(), key,
                                                  [](const auto& e, QByteArrayView id) { return QByteArrayView(e.first) < id; });
                // Not found: a removed warehouse or a class.
                stockCol = col != columnById.cend() && QByteArrayView(col->first) == key ? col->second : -1;
            }
            into.push_back({g, stockCol, sqlite3_column_double(m, 2), sqlite3_column_double(m, 3)});
        }
        return st.error();
    };
    std::vector<Lot> lots;
    if (reads.ok()) {
        std::vector<std::vector<Lot>> parts(static_cast<size_t>(ranges));
        std::vector<QString> errors(static_cast<size_t>(ranges));
        reads.run([&](int p) {
            errors[size_t(p)] = readLots(reads.handle(p), salestatsmore::rangeBound(lotSpan, p, ranges),
                                         salestatsmore::rangeBound(lotSpan, p + 1, ranges), parts[size_t(p)]);
        });
        for (const QString& e : errors)
            if (!e.isEmpty())
                return fail(c, md::kQueryProvider, QStringLiteral("stock distribution"), e);
        size_t n = 0;
        for (const std::vector<Lot>& part : parts)
            n += part.size();
        lots.reserve(n);
        for (const std::vector<Lot>& part : parts)
            lots.insert(lots.end(), part.begin(), part.end());
    } else if (const QString e = readLots(h, QVariant(), QVariant(), lots); !e.isEmpty()) {
        return fail(c, md::kQueryProvider, QStringLiteral("stock distribution"), e);
    }
    std::vector<int> lotCount(goodsCount + 1, 0);
    for (const Lot& l : lots)
        ++lotCount[size_t(l.goods) + 1];
    // The lots by goods, each goods' in their stored order, then by warehouse: the order the
    // index walk read them in, so that every sum adds in the same order.
    for (size_t i = 1; i <= goodsCount; ++i)
        lotCount[i] += lotCount[i - 1];
    std::vector<int> order(lots.size());
    {
        std::vector<int> next(lotCount.begin(), lotCount.end() - 1);
        for (size_t i = 0; i < lots.size(); ++i)
            order[size_t(next[size_t(lots[i].goods)]++)] = int(i);
    }
    const auto byColumn = [&](int a, int b) { return lots[size_t(a)].col < lots[size_t(b)].col; };
    const bills::Decimals dec = bills::Decimals::read(h);
    const int width = int(packet.fields.size());
    // Rows written as they are made: they are only sent.
    store::PacketRows out(packet.fields);
    std::vector<double> qty(size_t(width), 0.0);
    for (size_t g = 0; g < goodsCount; ++g) {
        const auto first = order.begin() + lotCount[g], last = order.begin() + lotCount[g + 1];
        if (first == last)
            continue;
        if (!std::is_sorted(first, last, byColumn))
            std::stable_sort(first, last, byColumn);
        std::fill(qty.begin(), qty.end(), 0.0);
        double amount = 0;
        for (auto it = first; it != last; ++it) {
            const Lot& l = lots[size_t(*it)];
            if (l.col < 0)
                continue;
            qty[size_t(l.col)] += l.qty;
            qty[size_t(qtyCol)] += l.qty;
            amount += l.sum;
        }
        for (int i = 2; i < qtyCol; ++i)
            qty[size_t(i)] = bills::roundTo(qty[size_t(i)], dec.qty);
        const double total = bills::roundTo(qty[size_t(qtyCol)], dec.qty);
        qty[size_t(qtyCol)] = total;
        qty[size_t(qtyCol + 1)] = seesCost && std::abs(total) > 1e-12 ? bills::roundTo(amount / total, dec.price) : 0.0;
        qty[size_t(qtyCol + 2)] = seesCost ? bills::roundTo(amount, dec.sum) : 0.0;
        qty[size_t(qtyCol + 3)] = bills::roundTo(refer[g], dec.qty);
        // The parent's IndexID; 0 for a parent that is not there.
        const auto p = goodsOf.find(std::string_view(parentKeys[g].constData(), size_t(parentKeys[g].size())));
        const int parent = p == goodsOf.end() ? -1 : p->second;
        out.row();
        out.integer(goodsIndex[g]);
        out.integer(parent < 0 ? 0 : goodsIndex[size_t(parent)]);
        out.reals(qty.data() + 2, width - 2);
    }
    const int n = int(out.rowCount());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// ---- 30033

// owner, company, source text, empty text, eight search texts, focus goods, var result. One row
// per goods, colour and size with stock in the colour/size cells of the lots, one quantity per
// warehouse ("<warehouse>数量"). A source naming the opening reads the opening cells.
void stockColorSizeDistribution(Call& c)
{
    md::requireArgs(c, 14, "SrvStockColorSizeDistribution");
    store::Db& db = md::requireDb(c);
    md::requireRight(c, kDistributionRight, 1);
    sqlite3* h = db.handle();
    const QString company = c.text(1).trimmed();
    const bool opening = c.text(2).contains(QLatin1String("AAAAANS"), Qt::CaseInsensitive);
    const std::vector<Warehouse> stocks = warehouses(h);
    wire::Packet packet;
    packet.fields = {{"SelfID", T::Text, 25},       {"CodeName", T::Text, 50},    {"LongName", T::Text, 250},
                     {"standard", T::Text, 120},    {"WareType", T::Text, 120},   {"ProducingArea", T::Text, 80},
                     {"BarCode", T::Text, 120},     {"PriceRetail", T::Float, 0}, {"PrepPrice1", T::Float, 0},
                     {"IntoPrice", T::Float, 0},    {QStringLiteral("颜色名称"), T::Text, 60},
                     {QStringLiteral("尺码名称"), T::Text, 60}};
    const int first = int(packet.fields.size());
    QHash<QString, int> column;
    for (const Warehouse& w : stocks) {
        column.insert(w.id, int(packet.fields.size()));
        packet.fields.append({w.name + QStringLiteral("数量"), T::Float, 0});
    }
    if (companyRefused(c, h, company)) {
        c.prepare(md::kQueryProvider, std::move(packet));
        return c.setResult(0);
    }
    const store::Where lotWhere = companyWhere(QStringLiteral("l.CompanyID"), company);
    const store::Where wWhere = goodsWhere(c, 4, c.text(12));
    // From the cells to their lots and goods: the planner would walk every lot and seek the goods
    // and the cells of each, where few lots have cells.
    const QString cells = opening ? QStringLiteral("SELECT l.WareID, l.StockID, f.ColorID, f.SizeID, f.Quantity FROM AAAAAFC f "
                                                   "CROSS JOIN AAAAAFB l ON l.IndexID = f.IndexID WHERE %1")
                                  : QStringLiteral("SELECT l.WareID, l.StockID, f.ColorID, f.SizeID, f.Quantity FROM AAAAAFA f "
                                                   "CROSS JOIN AAAAAEY l ON l.IndexID = f.IndexID WHERE %1");
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const QString sql = QStringLiteral("SELECT g.SelfID, g.CodeName, g.LongName, g.Standard, g.WareType, g.ProducingArea, g.BarCode, "
                                       "g.PriceRetail, g.prepPrice1, %1, IFNULL(co.LongName, x.ColorID), IFNULL(sz.LongName, x.SizeID), "
                                       "x.StockID, SUM(x.Quantity) FROM (%2) x CROSS JOIN AAAAAFT g ON g.SelfID = x.WareID "
                                       "LEFT JOIN AAAAACC co ON co.SelfID = x.ColorID LEFT JOIN AAAAAEC sz ON sz.SelfID = x.SizeID "
                                       "WHERE %3 GROUP BY g.SelfID, x.ColorID, x.SizeID, x.StockID "
                                       "ORDER BY g.SelfID, x.ColorID, x.SizeID")
                            .arg(seesCost ? QStringLiteral("g.IntoPrice") : QStringLiteral("0.0"), cells.arg(lotWhere.text()), wWhere.text());
    store::Stmt st(h, sql);
    if (!st.ok())
        return fail(c, md::kQueryProvider, QStringLiteral("colour/size distribution"), st.error());
    st.bindAll(lotWhere.values() + wWhere.values());
    const bills::Decimals dec = bills::Decimals::read(h);
    const int width = int(packet.fields.size());
    QString key;
    QVariantList row;
    while (st.step()) {
        const QString k = st.text(0) + QLatin1Char('\x1f') + st.text(10) + QLatin1Char('\x1f') + st.text(11);
        if (k != key) {
            if (!key.isEmpty())
                packet.rows.append(row);
            key = k;
            row = QVariantList(width, 0.0);
            for (int i = 0; i < first; ++i)
                row[i] = st.value(i);
        }
        const auto col = column.constFind(st.text(12));
        if (col != column.cend())
            row[*col] = bills::roundTo(row[*col].toDouble() + st.real(13), dec.qty);
    }
    if (!key.isEmpty())
        packet.rows.append(row);
    if (!st.error().isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("colour/size distribution"), st.error());
    const int n = int(packet.rows.size());
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// ---- 3401

// Column i as Stmt::text reads it (a number as its text, null as empty), written as a text item:
// the bytes as they are where Qt gives them back unchanged, else through a QString.
void textItem(wire::CborOut& w, sqlite3_stmt* s, int i)
{
    const uchar* p = sqlite3_column_text(s, i);
    const int n = sqlite3_column_bytes(s, i);
    if (p && store::plainUtf8(p, n)) {
        w.head(3, quint64(n));
        w.raw(reinterpret_cast<const char*>(p), n);
    } else {
        w.text(p ? QString::fromUtf8(reinterpret_cast<const char*>(p), n) : QString());
    }
}

// user, company, first date, last date, var result. Per warehouse, goods (with its first two
// class levels) and batch: the stock before the first date, what came in and went out in the
// period (by the sign of each journal row, so a transfer is out of one warehouse and into the
// other) and the stock at the end of the last date, from the stock journal.
void outInClassSummary(Call& c)
{
    md::requireArgs(c, 5, "SrvOutInClassSummary");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    for (int right : {kStockRight, kBuyStatRight, kSaleStatRight})
        md::requireRight(c, right, 1);
    sqlite3* h = db.handle();
    const QDate from = QDate::fromString(c.text(2).trimmed().left(10), Qt::ISODate);
    const QDate to = QDate::fromString(c.text(3).trimmed().left(10), Qt::ISODate);
    if (!from.isValid() || !to.isValid() || from > to) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const QString company = c.text(1).trimmed();
    wire::Packet packet;
    for (const char* f : {"仓库", "存货分类1", "存货分类2", "商品编号", "商品名称", "基本单位", "批号"})
        packet.fields.append({QString::fromUtf8(f), T::Text, 120});
    for (const char* f : {"期初库存", "本期入库", "本期出库", "期末库存"})
        for (const char* k : {"数量", "均价", "金额"})
            packet.fields.append({QString::fromUtf8(f) + QString::fromUtf8(k), T::Float, 0});
    packet.fields += QList<wire::Field>{{"StockID", T::Text, 25}, {"WareID", T::Text, 25}};
    if (companyRefused(c, h, company)) {
        c.prepare(md::kQueryProvider, std::move(packet));
        return c.setResult(0);
    }
    // A long journal is read in ranges of its rows at once on spare connections, and then
    // everything else from the first of them: all from one moment of the books. The rows are
    // added up here in their stored order either way, so that every sum adds in the same order.
    const md::IdSpan moveSpan = md::idSpan(h, QStringLiteral("SRV_StockMove"), "rowid");
    const int parts = moveSpan.size() >= md::billRangesFrom() ? qBound(1, md::coresToRunOn(), 3) : 1;
    const md::SpareReads reads(c, parts > 1 ? parts : 0);
    if (reads.ok())
        h = reads.handle(0);
    // One pass over the journal in goods and warehouse order (the order of its goods index), summed
    // per lot in memory: far cheaper than grouping with a dozen conditional sums and four joins.
    // Each warehouse's groups then arrive in goods order already, and the goods' names come from a
    // second scan of the goods in the same order.
    const QByteArray f = from.toString(Qt::ISODate).toLatin1(), end = to.addDays(1).toString(Qt::ISODate).toLatin1();
    // Batch numbers by lot, each text once: the groups then hold and compare a number. Lot IDs
    // are dense, so a lot's batch is found by its ID in an array where the IDs allow.
    std::vector<QString> batches{QString()}; // 0: no batch
    std::vector<int> batchByLot;
    QHash<qint64, int> batchOf; // when the IDs are too sparse for the array
    const qint64 lastLot = store::scalar(h, QStringLiteral("SELECT MAX(IndexID) FROM AAAAAEY")).toLongLong();
    {
        const bool dense = lastLot >= 0 && lastLot < (qint64(1) << 24);
        if (dense)
            batchByLot.assign(size_t(lastLot) + 1, 0);
        QHash<QString, int> known;
        // Each batch's bytes once; a new one is looked up by its text too, so that texts the bytes
        // do not tell apart stay one batch.
        std::vector<QByteArray> seenBytes;
        std::unordered_map<std::string_view, int> bySeenBytes;
        store::Stmt lots(h, QStringLiteral("SELECT IndexID, BlockNumber FROM AAAAAEY WHERE IFNULL(BlockNumber, '') <> ''"));
        sqlite3_stmt* l = lots.handle();
        while (lots.step()) {
            const std::string_view b(reinterpret_cast<const char*>(sqlite3_column_text(l, 1)), size_t(sqlite3_column_bytes(l, 1)));
            auto seen = bySeenBytes.find(b);
            if (seen == bySeenBytes.end()) {
                const QString text = lots.text(1);
                auto it = known.constFind(text);
                if (it == known.constEnd()) {
                    it = known.insert(text, int(batches.size()));
                    batches.push_back(text);
                }
                // A byte array keeps its bytes where they are when the list grows: the view stays.
                seenBytes.emplace_back(b.data(), qsizetype(b.size()));
                seen = bySeenBytes.emplace(std::string_view(seenBytes.back().constData(), b.size()), *it).first;
            }
            const qint64 id = sqlite3_column_int64(l, 0);
            if (dense && id >= 0 && id <= lastLot)
                batchByLot[size_t(id)] = seen->second;
            else
                batchOf.insert(id, seen->second);
        }
    }
    QMap<QString, QString> stockName; // in warehouse ID order
    {
        store::Stmt s(h, QStringLiteral("SELECT SelfID, LongName FROM AAAAAEO"));
        while (s.step())
            stockName.insert(s.text(0), s.text(1));
    }
    struct Goods {
        QString id;
        QByteArray texts; // its code, name and unit as they go out, from SQLite's bytes
        // Its class names and the texts, then its ID, as they go out: encoded once, when its
        // first row goes out.
        QByteArray cells, idCell;
    };
    struct Sums {
        int goods, stock;
        int batch; // in `batches`
        int next; // the next group of the goods in the warehouse, -1 at the end
        double v[8]; // open, in, out, end: quantity and amount each
    };
    // The warehouses in ID order, found by their ID's bytes among a handful.
    std::vector<std::string> stockIds;
    for (auto s = stockName.cbegin(); s != stockName.cend(); ++s)
        stockIds.push_back(s.key().toStdString());
    std::vector<Goods> goodsRows; // in SelfID order
    std::vector<Sums> groups;
    // Reserved at once: grown step by step, the hundred thousand groups cost more in fresh pages
    // than in summing. There are about as many as lots, and a goods without lots has a few.
    const qint64 lastGoods = store::scalar(h, QStringLiteral("SELECT MAX(IndexID) FROM AAAAAFT")).toLongLong();
    goodsRows.reserve(size_t(qBound<qint64>(0, lastGoods, qint64(1) << 20)));
    groups.reserve(size_t(qBound<qint64>(0, lastLot + lastGoods, qint64(1) << 22)));
    {
        // The goods by their ID's bytes, to meet the journal in its stored order: an index walk
        // in goods order seeks the table for every row and costs nearly twice the plain scan.
        std::vector<QByteArray> goodsKeys;
        std::unordered_map<std::string_view, int> goodsOf;
        store::Stmt g(h, QStringLiteral("SELECT SelfID, CodeName, LongName, COALESCE(NULLIF(UnitName, ''), NULLIF(unit1, ''), UnitName0, '') "
                                        "FROM AAAAAFT ORDER BY SelfID"));
        store::Where rows;
        rows.add(QStringLiteral("StockKind = 0 AND Date < ?"), QString::fromLatin1(end));
        rows.add(companyWhere(QStringLiteral("CompanyID"), company));
        if (!g.ok())
            return fail(c, md::kQueryProvider, QStringLiteral("in/out summary"), g.error());
        auto bytes = [](sqlite3_stmt* s, int i) {
            return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
        };
        while (g.step()) {
            const QByteArrayView id = bytes(g.handle(), 0);
            goodsKeys.push_back(id.toByteArray());
            QByteArray texts;
            wire::CborOut w(&texts);
            for (int i = 1; i <= 3; ++i)
                textItem(w, g.handle(), i);
            goodsRows.push_back({QString::fromUtf8(id), std::move(texts), {}, {}});
        }
        if (!g.error().isEmpty())
            return fail(c, md::kQueryProvider, QStringLiteral("in/out summary"), g.error());
        // Short IDs are found in one open-addressed table, longer ones by their bytes' hash.
        ShortKeys shortGoods;
        goodsOf.reserve(goodsKeys.size());
        for (size_t i = 0; i < goodsKeys.size(); ++i) {
            const std::string_view id(goodsKeys[i].constData(), size_t(goodsKeys[i].size()));
            if (const ShortKey k = ShortKey::of(id); k.valid)
                shortGoods.add(k, int(i));
            else
                goodsOf.emplace(id, int(i));
        }
        // The journal rows of row IDs from `fromRow` up to (without) `toRow` (null: unbounded)
        // read on `on`, each row that counts given to move(goods, warehouse, batch, kind, quantity,
        // amount), kind 0 before the first date, 1 in, 2 out; the error, if any.
        const auto scan = [&](sqlite3* on, const QVariant& fromRow, const QVariant& toRow, auto&& move) {
            const store::Sql w = rows.sql() + salestatsmore::rangeCondition("rowid", fromRow, toRow);
            store::Stmt st(on, QStringLiteral("SELECT WareID, StockID, LotID, Date, Quantity, SumTo FROM SRV_StockMove WHERE %1")
                                   .arg(w.text()));
            if (!st.ok())
                return st.error();
            st.bindAll(w.values());
            sqlite3_stmt* m = st.handle();
            // The last goods and warehouse IDs, kept in buffers that are reused: the journal in its
            // stored order changes goods on nearly every row.
            std::string ware, stock;
            int goodsAt = -1, stockAt = -1;
            // Each cell's value taken once: the column calls check the statement again for every read.
            sqlite3_value* cell[6];
            const auto text = [&](int i) {
                return QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(cell[i])), sqlite3_value_bytes(cell[i]));
            };
            while (st.step()) {
                for (int i = 0; i < 6; ++i)
                    cell[i] = sqlite3_column_value(m, i);
                const QByteArrayView w = text(0), k = text(1);
                if (std::string_view(w.data(), size_t(w.size())) != ware) {
                    ware.assign(w.data(), size_t(w.size()));
                    // Journal rows of a goods that is gone are skipped.
                    if (const ShortKey key = ShortKey::of(ware); key.valid) {
                        goodsAt = shortGoods.find(key);
                    } else {
                        const auto it = goodsOf.find(ware);
                        goodsAt = it == goodsOf.end() ? -1 : it->second;
                    }
                }
                if (goodsAt < 0)
                    continue;
                if (std::string_view(k.data(), size_t(k.size())) != stock) {
                    stock.assign(k.data(), size_t(k.size()));
                    const auto it = std::find(stockIds.cbegin(), stockIds.cend(), stock);
                    stockAt = it == stockIds.cend() ? -1 : int(it - stockIds.cbegin());
                }
                if (stockAt < 0)
                    continue;
                int batch = 0;
                if (sqlite3_value_type(cell[2]) != SQLITE_NULL) {
                    const qint64 lot = sqlite3_value_int64(cell[2]);
                    batch = lot >= 0 && size_t(lot) < batchByLot.size() ? batchByLot[size_t(lot)] : batchOf.value(lot);
                }
                const QByteArrayView date = text(3);
                const double qty = sqlite3_value_double(cell[4]), sum = sqlite3_value_double(cell[5]);
                move(goodsAt, stockAt, batch, date.first(qMin<qsizetype>(10, date.size())) < QByteArrayView(f) ? 0 : qty > 0 ? 1 : 2, qty, sum);
            }
            return st.error();
        };
        // Per goods and warehouse its first group, the others chained from it: the few batches
        // of one goods in one warehouse are walked, not every group of the goods.
        std::vector<int> firstGroup(goodsRows.size() * stockIds.size(), -1);
        const auto add = [&](int goodsAt, int stockAt, int batch, int kind, double qty, double sum) {
            // The goods' groups in the warehouse: a few batches.
            int* link = &firstGroup[size_t(goodsAt) * stockIds.size() + size_t(stockAt)];
            while (*link >= 0 && groups[size_t(*link)].batch != batch)
                link = &groups[size_t(*link)].next;
            int found = *link;
            if (found < 0) {
                found = *link = int(groups.size()); // before the push: `link` may point into `groups`
                groups.push_back({goodsAt, stockAt, batch, -1, {}});
            }
            Sums* at = &groups[size_t(found)];
            if (kind == 0) {
                at->v[0] += qty;
                at->v[1] += sum;
            } else if (kind == 1) {
                at->v[2] += qty;
                at->v[3] += sum;
            } else {
                at->v[4] -= qty;
                at->v[5] -= sum;
            }
            at->v[6] += qty;
            at->v[7] += sum;
        };
        if (reads.ok()) {
            struct Move {
                int goods, stock, batch, kind;
                double qty, sum;
            };
            std::vector<std::vector<Move>> moves(static_cast<size_t>(parts));
            std::vector<QString> errors(static_cast<size_t>(parts));
            reads.run([&](int p) {
                std::vector<Move>& into = moves[size_t(p)];
                into.reserve(size_t(qBound<qint64>(0, moveSpan.size() / parts + 1, qint64(1) << 22)));
                errors[size_t(p)] = scan(reads.handle(p), salestatsmore::rangeBound(moveSpan, p, parts),
                                         salestatsmore::rangeBound(moveSpan, p + 1, parts),
                                         [&](int g, int s, int b, int k, double q, double a) { into.push_back({g, s, b, k, q, a}); });
            });
            for (const QString& e : errors)
                if (!e.isEmpty())
                    return fail(c, md::kQueryProvider, QStringLiteral("in/out summary"), e);
            for (const std::vector<Move>& part : moves)
                for (const Move& mv : part)
                    add(mv.goods, mv.stock, mv.batch, mv.kind, mv.qty, mv.sum);
        } else if (const QString e = scan(h, QVariant(), QVariant(), add); !e.isEmpty()) {
            return fail(c, md::kQueryProvider, QStringLiteral("in/out summary"), e);
        }
    }
    // The groups by warehouse, then goods, each kept in the order it first appeared: two stable
    // counting sorts, goods first.
    std::vector<int> order;
    {
        auto countingSort = [&](const std::vector<int>& in, size_t keys, auto key) {
            std::vector<int> start(keys + 1, 0), out(in.size());
            for (int i : in)
                ++start[size_t(key(groups[size_t(i)])) + 1];
            for (size_t k = 1; k <= keys; ++k)
                start[k] += start[k - 1];
            for (int i : in)
                out[size_t(start[size_t(key(groups[size_t(i)]))]++)] = i;
            return out;
        };
        std::vector<int> all(groups.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        order = countingSort(countingSort(all, goodsRows.size(), [](const Sums& s) { return s.goods; }), stockIds.size(),
                             [](const Sums& s) { return s.stock; });
    }
    // The first two class levels of a goods ID by its prefix, a handful of classes looked up once.
    QHash<QString, QString> classNames;
    store::Stmt cls(h, QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"));
    auto className = [&](const QString& ware, int length) {
        if (ware.size() <= length)
            return QString();
        const QString id = ware.left(length);
        auto it = classNames.constFind(id);
        if (it != classNames.constEnd())
            return *it;
        cls.reset();
        cls.bind(1, id);
        return *classNames.insert(id, cls.step() ? cls.text(0) : QString());
    };
    const bills::Decimals dec = bills::Decimals::read(h);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    // A hundred thousand rows of 21 cells are only sent: written as they are made, each goods'
    // and warehouse's texts encoded once (a goods has a row in every warehouse that holds it).
    store::PacketRows out(packet.fields);
    out.reserve(qsizetype(groups.size()) * 200);
    // The batches of one goods in one warehouse by their text.
    const auto byBatch = [&](int a, int b) { return batches[size_t(groups[size_t(a)].batch)] < batches[size_t(groups[size_t(b)].batch)]; };
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && groups[size_t(order[j])].stock == groups[size_t(order[i])].stock
               && groups[size_t(order[j])].goods == groups[size_t(order[i])].goods)
            ++j;
        if (j - i > 1 && !std::is_sorted(order.begin() + qsizetype(i), order.begin() + qsizetype(j), byBatch))
            std::stable_sort(order.begin() + qsizetype(i), order.begin() + qsizetype(j), byBatch);
        i = j;
    }
    // Each figure's last value and what it rounded to: neighbouring rows often carry the same
    // figures, and rounding a dozen per row was a tenth of the method.
    struct LastRounded {
        quint64 bits = 0;
        double out = 0;
        bool set = false;
        double round(double v, int decimals)
        {
            quint64 b;
            memcpy(&b, &v, sizeof b);
            if (!set || b != bits) {
                bits = b;
                out = rounded(v, decimals);
                set = true;
            }
            return out;
        }
    } last[12];
    std::vector<QByteArray> stockCells, stockIdCells;
    std::vector<QByteArray> batchCells(batches.size()); // each batch's text encoded once, when first sent
    for (auto s = stockName.cbegin(); s != stockName.cend(); ++s) {
        stockCells.push_back(store::PacketRows::encodeTexts({s.value()}));
        stockIdCells.push_back(store::PacketRows::encodeTexts({s.key()}));
    }
    for (int gi : order) {
        const Sums& g = groups[size_t(gi)];
        if (g.v[0] == 0 && g.v[2] == 0 && g.v[4] == 0 && g.v[6] == 0 && g.v[7] == 0)
            continue;
        Goods& w = goodsRows[size_t(g.goods)];
        // Once per goods, not per row: the prefix text and its hash were a fifth of the method.
        if (w.cells.isEmpty()) {
            w.cells = store::PacketRows::encodeTexts({className(w.id, 5), className(w.id, 10)}) + w.texts;
            w.idCell = store::PacketRows::encodeTexts({w.id});
        }
        double v[12];
        for (int k = 0; k < 4; ++k) {
            const double qty = last[3 * k].round(g.v[2 * k], dec.qty);
            const double sum = seesCost ? last[3 * k + 2].round(g.v[2 * k + 1], dec.sum) : 0.0;
            v[3 * k] = qty;
            v[3 * k + 1] = seesCost && std::abs(qty) > 1e-12 ? last[3 * k + 1].round(sum / qty, dec.price) : 0.0;
            v[3 * k + 2] = seesCost ? sum : 0.0;
        }
        out.row();
        out.cells(stockCells[size_t(g.stock)]);
        out.cells(w.cells);
        QByteArray& batchCell = batchCells[size_t(g.batch)];
        if (batchCell.isEmpty())
            batchCell = store::PacketRows::encodeTexts({batches[size_t(g.batch)]});
        out.cells(batchCell);
        out.reals(v, 12);
        out.cells(stockIdCells[size_t(g.stock)]);
        out.cells(w.idCell);
    }
    const int n = int(out.rowCount());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// ---- the journal summed in memory

// The stock journal's rows that `where` (on journal `m`) keeps, read in stored order and summed
// per goods and `key` in memory, in the order a grouping over the goods and warehouse index adds
// them: by goods, warehouse, then journal row. The index walk seeks the table for every row and a
// grouping by anything more than the goods sorts all of them again. SQLite before 3.43 sums
// doubles one after another, which this repeats; a figure that is not a double or an ID that is
// not a text is left to SQL (false without an error), as is a later SQLite, whose SUM compensates.
struct JournalSums {
    struct Group {
        qint64 key;
        double q, r, s; // quantity, referenced quantity, amount
    };
    std::vector<QByteArray> goods; // in ID (byte) order
    std::vector<size_t> first; // goods i's groups are [first[i], first[i + 1]), in key order
    std::vector<Group> groups;
};

enum class JournalKey { None, BillTypeAndSign };

// IDs by their bytes; a byte array keeps its bytes where they are when the list grows. Short IDs
// are found in one open-addressed table, longer ones by their bytes' hash.
struct JournalIds {
    std::vector<QByteArray> ids;
    ShortKeys shortIds;
    std::unordered_map<std::string_view, int> longIds;
    int of(std::string_view id)
    {
        const ShortKey k = ShortKey::of(id);
        if (const int e = k.valid ? shortIds.find(k) : -1; e >= 0)
            return e;
        if (!k.valid)
            if (const auto it = longIds.find(id); it != longIds.end())
                return it->second;
        ids.emplace_back(id.data(), qsizetype(id.size()));
        const int e = int(ids.size()) - 1;
        if (k.valid)
            shortIds.add(k, e);
        else
            longIds.emplace(std::string_view(ids.back().constData(), id.size()), e);
        return e;
    }
};

// With `reads` (ok) a long journal is read in ranges of its rows at once on those connections.
bool sumJournal(sqlite3* h, const store::Where& where, JournalKey key, JournalSums* out, QString* error,
                const md::SpareReads* reads = nullptr)
{
    if (sqlite3_libversion_number() >= 3043000)
        return false;
    struct Move {
        int goods, stock;
        qint64 key;
        double q, r, s;
    };
    // What the rows of one range gave: false when a value is not of the type summed here.
    struct Part {
        std::vector<Move> moves;
        JournalIds goodsOf, stockOf;
        QString error;
        bool ok = true;
    };
    const md::IdSpan span = md::idSpan(h, QStringLiteral("SRV_StockMove"), "rowid");
    const auto read = [&](sqlite3* on, const QVariant& fromRow, const QVariant& toRow, size_t expected, Part& part) {
        const store::Sql w = store::Sql(QStringLiteral("(")) + where.sql() + QStringLiteral(")")
                             + salestatsmore::rangeCondition("m.rowid", fromRow, toRow);
        store::Stmt st(on, QStringLiteral("SELECT m.WareID, m.StockID, m.BillType, m.Quantity, m.ReferQuantity, m.SumTo "
                                          "FROM SRV_StockMove AS m NOT INDEXED WHERE %1")
                               .arg(w.text()));
        if (!st.ok()) {
            part.error = st.error();
            part.ok = false;
            return;
        }
        st.bindAll(w.values());
        part.moves.reserve(expected);
        sqlite3_stmt* m = st.handle();
        // In stored order the goods changes on nearly every row: the last IDs are kept to compare.
        std::string ware, stock;
        int goodsAt = -1, stockAt = -1;
        sqlite3_value* v[6];
        while (st.step()) {
            // Each cell's value taken once: the column calls check the statement again for every read.
            for (int i = 0; i < 6; ++i)
                v[i] = sqlite3_column_value(m, i);
            if (sqlite3_value_type(v[0]) != SQLITE_TEXT || sqlite3_value_type(v[1]) != SQLITE_TEXT
                || (key != JournalKey::None && sqlite3_value_type(v[2]) != SQLITE_INTEGER)) {
                part.ok = false;
                return;
            }
            for (int i = 3; i < 6; ++i)
                if (sqlite3_value_type(v[i]) != SQLITE_FLOAT) {
                    part.ok = false;
                    return;
                }
            const auto bytes = [&](int i) {
                return std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(v[i])), size_t(sqlite3_value_bytes(v[i])));
            };
            const std::string_view w = bytes(0);
            if (goodsAt < 0 || w != ware) {
                ware.assign(w);
                goodsAt = part.goodsOf.of(w);
            }
            const std::string_view k = bytes(1);
            if (stockAt < 0 || k != stock) {
                stock.assign(k);
                // Looked up too: the warehouse changes nearly as often as the goods.
                stockAt = part.stockOf.of(k);
            }
            const double q = sqlite3_value_double(v[3]);
            const qint64 type = sqlite3_value_int64(v[2]);
            if (key != JournalKey::None && (type > (qint64(1) << 40) || type < -(qint64(1) << 40))) {
                part.ok = false;
                return;
            }
            // GROUP BY BillType, Quantity > 0 sorts a type's rows out of the warehouse first.
            const qint64 g = key == JournalKey::None ? 0 : type * 2 + (q > 0 ? 1 : 0);
            part.moves.push_back({goodsAt, stockAt, g, q, sqlite3_value_double(v[4]), sqlite3_value_double(v[5])});
        }
        part.error = st.error();
        part.ok = part.error.isEmpty();
    };
    const size_t rows = size_t(qBound<qint64>(0, span.last, qint64(1) << 22));
    const int ranges = reads && reads->ok() && span.size() >= md::billRangesFrom() ? reads->parts() : 1;
    std::vector<Part> parts(static_cast<size_t>(ranges));
    if (ranges > 1)
        reads->run([&](int p) {
            read(reads->handle(p), salestatsmore::rangeBound(span, p, ranges), salestatsmore::rangeBound(span, p + 1, ranges),
                 rows / size_t(ranges) + 1, parts[size_t(p)]);
        });
    else
        read(h, QVariant(), QVariant(), rows, parts[0]);
    for (const Part& part : parts)
        if (!part.ok) {
            *error = part.error;
            return false;
        }
    // The ranges' rows in their stored order, each range's IDs put among the first range's.
    std::vector<Move> moves = std::move(parts[0].moves);
    JournalIds& goodsOf = parts[0].goodsOf;
    JournalIds& stockOf = parts[0].stockOf;
    for (size_t p = 1; p < parts.size(); ++p) {
        const auto global = [](JournalIds& into, const JournalIds& from) {
            std::vector<int> to(from.ids.size());
            for (size_t i = 0; i < to.size(); ++i)
                to[i] = into.of(std::string_view(from.ids[i].constData(), size_t(from.ids[i].size())));
            return to;
        };
        const std::vector<int> goodsTo = global(goodsOf, parts[p].goodsOf), stockTo = global(stockOf, parts[p].stockOf);
        moves.reserve(moves.size() + parts[p].moves.size());
        for (const Move& mv : parts[p].moves)
            moves.push_back({goodsTo[size_t(mv.goods)], stockTo[size_t(mv.stock)], mv.key, mv.q, mv.r, mv.s});
    }
    std::vector<QByteArray>& goodsIds = goodsOf.ids;
    std::vector<QByteArray>& stockIds = stockOf.ids;
    // The goods and the warehouses ranked by their IDs' bytes, as the index orders them.
    const auto byBytes = [](const std::vector<QByteArray>& ids) {
        std::vector<int> order(ids.size()), rank(ids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return std::string_view(ids[size_t(a)].constData(), size_t(ids[size_t(a)].size()))
                   < std::string_view(ids[size_t(b)].constData(), size_t(ids[size_t(b)].size()));
        });
        for (size_t i = 0; i < order.size(); ++i)
            rank[size_t(order[i])] = int(i);
        return std::make_pair(order, rank);
    };
    const auto [goodsOrder, goodsRank] = byBytes(goodsIds);
    const std::vector<int> stockRank = byBytes(stockIds).second;
    // The rows by goods in ID order, then by warehouse, each in stored order: two stable counting
    // passes (by warehouse, then by goods) rather than a sort of each goods' rows by warehouse, as
    // the goods of a busy chain lie in most warehouses.
    std::vector<int> start(goodsIds.size() + 1, 0), order(moves.size());
    {
        std::vector<int> stockStart(stockIds.size() + 1, 0), byStock(moves.size());
        for (const Move& mv : moves)
            ++stockStart[size_t(stockRank[size_t(mv.stock)]) + 1];
        for (size_t i = 1; i < stockStart.size(); ++i)
            stockStart[i] += stockStart[i - 1];
        for (size_t i = 0; i < moves.size(); ++i)
            byStock[size_t(stockStart[size_t(stockRank[size_t(moves[i].stock)])]++)] = int(i);
        for (const Move& mv : moves)
            ++start[size_t(goodsRank[size_t(mv.goods)]) + 1];
        for (size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        std::vector<int> next(start.begin(), start.end() - 1);
        for (const int i : byStock)
            order[size_t(next[size_t(goodsRank[size_t(moves[size_t(i)].goods)])]++)] = i;
    }
    out->goods.clear();
    out->first.clear();
    out->groups.clear();
    out->goods.reserve(goodsIds.size());
    out->first.reserve(goodsIds.size() + 1);
    for (size_t g = 0; g < goodsIds.size(); ++g) {
        const auto from = order.begin() + start[g], to = order.begin() + start[g + 1];
        const size_t at = out->groups.size();
        for (auto it = from; it != to; ++it) {
            const Move& mv = moves[size_t(*it)];
            auto grp = out->groups.begin() + qsizetype(at);
            while (grp != out->groups.end() && grp->key != mv.key)
                ++grp;
            if (grp == out->groups.end()) {
                out->groups.push_back({mv.key, 0.0, 0.0, 0.0});
                grp = out->groups.end() - 1;
            }
            grp->q += mv.q;
            grp->r += mv.r;
            grp->s += mv.s;
        }
        std::sort(out->groups.begin() + qsizetype(at), out->groups.end(),
                  [](const JournalSums::Group& a, const JournalSums::Group& b) { return a.key < b.key; });
        out->goods.push_back(goodsIds[size_t(goodsOrder[g])]);
        out->first.push_back(at);
    }
    out->first.push_back(out->groups.size());
    return true;
}

// Column i as Stmt::text reads it, written as a text cell without a QString where the bytes go
// out as they are.
void textColumn(store::PacketRows& out, sqlite3_stmt* s, int i) { textItem(out.cbor(), s, i); }

// A text cell as the packet builder writes a column's text: its bytes as they are when Qt gives
// them back unchanged, else through a QString.
QByteArray textCell(const QByteArray& utf8)
{
    if (store::plainUtf8(reinterpret_cast<const uchar*>(utf8.constData()), utf8.size())) {
        QByteArray b;
        wire::CborOut w(&b);
        w.head(3, quint64(utf8.size()));
        w.raw(utf8);
        return b;
    }
    return store::PacketRows::encodeTexts({QString::fromUtf8(utf8)});
}

// ---- 1122, 1128

// user, company, grid mode, start date (or "9999999999": after the end date; empty: up to the
// end date, undated opening rows included), end date, warehouse, flag. The journal summed per
// goods, bill type and direction, in goods order; into the warehouse positive, out of it negative.
void loadWareMovements(Call& c)
{
    md::requireArgs(c, 7, "SrvLoadWareMovements");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kDistributionRight, 1);
    const QString start = c.text(3).trimmed(), end = c.text(4).trimmed().left(10);
    const bool after = start == QLatin1String("9999999999");
    store::Where where;
    where.add(QStringLiteral("m.StockKind = 0"));
    where.add(companyWhere(QStringLiteral("m.CompanyID"), c.text(1).trimmed()));
    where.add(prefixWhere(QStringLiteral("m.StockID"), stockFilter(c.text(5))));
    if (after)
        where.add(QStringLiteral("substr(m.Date, 1, 10) > ?"), end);
    else if (start.isEmpty()) // everything but what comes after the end: the stock at the end day
        where.add(QStringLiteral("IFNULL(substr(m.Date, 1, 10) <= ?, 1)"), end);
    else
        where.add(QStringLiteral("substr(m.Date, 1, 10) BETWEEN ? AND ?"), start.left(10), end);
    wire::Packet packet;
    QString error;
    if (companyRefused(c, db.handle(), c.text(1).trimmed()))
        where.add(QStringLiteral("0"));
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    JournalSums sums;
    // A long journal is read in ranges of its rows at once on spare connections.
    const int ranges = md::idSpan(db.handle(), QStringLiteral("SRV_StockMove"), "rowid").size() >= md::billRangesFrom()
                           ? qBound(1, md::coresToRunOn(), 3)
                           : 1;
    const md::SpareReads reads(c, ranges > 1 ? ranges : 0);
    if (sumJournal(reads.ok() ? reads.handle(0) : db.handle(), where, JournalKey::BillTypeAndSign, &sums, &error, &reads)) {
        // The fields as the grouping statement gives them: the sums' type is their values'.
        const T figures = sums.groups.empty() ? T::Text : T::Float;
        packet.fields = {{"WareID", T::Text, 0}, {"BILLTYPE", T::Integer, 0}, {"Quantity", figures, 0},
                         {"ReferQuantity", figures, 0}, {"SumTo", figures, 0}};
        store::PacketRows out(packet.fields);
        int width = 0;
        for (size_t g = 0; g < sums.goods.size(); ++g) {
            const QByteArray id = textCell(sums.goods[g]);
            width = std::max(width, int(sums.goods[g].size()));
            for (size_t i = sums.first[g]; i < sums.first[g + 1]; ++i) {
                const JournalSums::Group& s = sums.groups[i];
                out.row();
                out.cells(id);
                out.integer(s.key >> 1);
                const double v[3] = {s.q, s.r, seesCost ? s.s : 0.0};
                out.reals(v, 3);
            }
        }
        packet.fields[0].size = width;
        const int n = int(out.rowCount());
        out.finish(&packet);
        c.prepare(md::kQueryProvider, std::move(packet));
        return c.setResult(n);
    }
    if (!error.isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("movements"), error);
    if (!store::queryPacket(db.handle(),
                            QStringLiteral("SELECT m.WareID AS WareID, m.BillType AS BILLTYPE, SUM(m.Quantity) AS Quantity, "
                                           "SUM(m.ReferQuantity) AS ReferQuantity, %1 AS SumTo FROM SRV_StockMove m WHERE %2 "
                                           "GROUP BY m.WareID, m.BillType, m.Quantity > 0 ORDER BY m.WareID, m.BillType")
                                .arg(md::holdsRight(c, kCostRight, 1) ? QStringLiteral("SUM(m.SumTo)") : QStringLiteral("0.0"), where.text()),
                            where.values(), &packet, &error))
        return fail(c, md::kQueryProvider, QStringLiteral("movements"), error);
    const int n = int(packet.rows.size());
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// user, company, grid mode, warehouse, flag. The stock now per goods, in goods order.
void loadWareStockNow(Call& c)
{
    md::requireArgs(c, 5, "SrvLoadWareStockNow");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kDistributionRight, 1);
    store::Where where;
    where.add(QStringLiteral("StockKind = 0"));
    where.add(companyWhere(QStringLiteral("CompanyID"), c.text(1).trimmed()));
    where.add(prefixWhere(QStringLiteral("StockID"), stockFilter(c.text(3))));
    if (companyRefused(c, db.handle(), c.text(1).trimmed()))
        where.add(QStringLiteral("0"));
    // The journal is what the lots cache (opening rows included), so its sums are the stock now.
    wire::Packet packet;
    QString error;
    if (!store::queryPacket(db.handle(),
                            QStringLiteral("SELECT WareID AS SelfID, SUM(Quantity) AS Quantity, SUM(ReferQuantity) AS ReferQuantity, "
                                           "%1 AS SumTo FROM SRV_StockMove WHERE %2 GROUP BY WareID "
                                           "HAVING SUM(Quantity) <> 0 OR SUM(SumTo) <> 0 OR SUM(ReferQuantity) <> 0 ORDER BY WareID")
                                .arg(md::holdsRight(c, kCostRight, 1) ? QStringLiteral("SUM(SumTo)") : QStringLiteral("0.0"), where.text()),
                            where.values(), &packet, &error))
        return fail(c, md::kQueryProvider, QStringLiteral("stock now"), error);
    const int n = int(packet.rows.size());
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// ---- 1155

// Per goods: stock, what unposted drafts would move, and what open purchase and sales orders
// still bring and take, in base units; `all` keeps goods with none of these too.
void virtualInventory(Call& c, sqlite3* h, const QString& company, bool all)
{
    static const QString kRate = md::lineRate("l");
    // Every goods' stock: the journal summed in memory, else by the statement.
    JournalSums stock;
    QString error;
    store::Where journal;
    journal.add(QStringLiteral("m.StockKind = 0")).add(companyWhere(QStringLiteral("m.CompanyID"), company));
    const bool inMemory = all && sumJournal(h, journal, JournalKey::None, &stock, &error);
    if (!error.isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("virtual stock"), error);
    const store::Sql cm = companyWhere(QStringLiteral("m.CompanyID"), company);
    const store::Sql cs = companyWhere(QStringLiteral("CompanyID"), company);
    // Without `all` only goods with drafts or orders are listed, so only theirs are summed and
    // looked up (v), where every goods was read to find the few.
    const store::Sql sql = store::Sql::fill(QStringLiteral(
        "WITH d AS (SELECT l.WareID, SUM(CASE WHEN l.BillType IN (113, 115, 121, 225, 226) THEN -1 ELSE 1 END * ABS(l.Quantity) * %3) AS Q, "
        "SUM(CASE WHEN l.BillType IN (113, 115, 121, 225, 226) THEN -1 ELSE 1 END * ABS(l.ReferQuantity)) AS R "
        "FROM AAAAAAR l JOIN AAAAABG m ON m.BillID = l.BillID WHERE m.Draft = 1 "
        "AND l.BillType IN (112, 113, 115, 116, 121, 122, 224, 225, 226, 227) AND %2 GROUP BY l.WareID), "
        "o AS (SELECT l.WareID, SUM(CASE WHEN m.BillType = 111 THEN MAX(ABS(l.Quantity) - IFNULL(l.ToQuantity, 0), 0) * %3 ELSE 0 END) AS JQ, "
        "SUM(CASE WHEN m.BillType = 114 THEN MAX(ABS(l.Quantity) - IFNULL(l.ToQuantity, 0), 0) * %3 ELSE 0 END) AS XQ "
        "FROM AAAAAAX l JOIN AAAAABJ m ON m.BillID = l.BillID WHERE m.BillType IN (111, 114) AND m.Draft = 0 "
        "AND IFNULL(m.OldAbolish, '') <> 'T' AND IFNULL(l.OldAbolish, '') <> 'T' AND %4 GROUP BY l.WareID)%1 "
        "SELECT g.CodeName, g.LongName, g.Standard, g.WareType, g.BarCode, %6, IFNULL(d.Q, 0), "
        "IFNULL(d.R, 0), IFNULL(o.JQ, 0), 0.0, IFNULL(o.XQ, 0), 0.0, g.IndexID, g.SelfID FROM %8%7 "
        "LEFT JOIN d ON d.WareID = g.SelfID LEFT JOIN o ON o.WareID = g.SelfID "
        "WHERE g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 AND IFNULL(g.IsServiceWare, 0) = 0 %5 "
        "ORDER BY g.SelfID"),
                            inMemory ? store::Sql()
                                     : store::Sql::fill(QStringLiteral(", s AS (SELECT WareID, SUM(Quantity) AS Q, SUM(ReferQuantity) AS R FROM SRV_StockMove "
                                                                       "WHERE StockKind = 0 AND %1%2 GROUP BY WareID)"),
                                                        cs, all ? QString() : QStringLiteral(" AND WareID IN (SELECT WareID FROM d UNION SELECT WareID FROM o)")),
                                 cm, kRate, cm,
                                 all ? QString() : QStringLiteral("AND (IFNULL(d.Q, 0) <> 0 OR IFNULL(o.JQ, 0) <> 0 OR IFNULL(o.XQ, 0) <> 0)"),
                                 inMemory ? QStringLiteral("0.0, 0.0") : QStringLiteral("IFNULL(s.Q, 0), IFNULL(s.R, 0)"),
                                 inMemory ? QString() : QStringLiteral(" LEFT JOIN s ON s.WareID = g.SelfID"),
                                 all ? QStringLiteral("AAAAAFT g")
                                     : QStringLiteral("(SELECT WareID FROM d UNION SELECT WareID FROM o) v CROSS JOIN AAAAAFT g ON g.SelfID = v.WareID"));
    wire::Packet packet;
    packet.fields = {{"CodeName", T::Text, 50},        {"LongName", T::Text, 250},         {"Standard", T::Text, 120},
                     {"WareType", T::Text, 120},       {"BarCode", T::Text, 120},          {"Quantity", T::Float, 0},
                     {"ReferQuantity", T::Float, 0},   {"DraftQuantity", T::Float, 0},     {"DraftReferQuantity", T::Float, 0},
                     {"JExistQuantity", T::Float, 0},  {"JExistReferQuantity", T::Float, 0}, {"XExistQuantity", T::Float, 0},
                     {"XExistReferQuantity", T::Float, 0}, {"IndexID", T::Integer, 0}, {"SelfID", T::Text, 25}};
    store::Stmt st(h, sql.text());
    if (!st.ok())
        return fail(c, md::kQueryProvider, QStringLiteral("virtual stock"), st.error());
    st.bindAll(sql.values());
    const bills::Decimals dec = bills::Decimals::read(h);
    sqlite3_stmt* s = st.handle();
    store::PacketRows out(packet.fields);
    size_t next = 0; // the goods of `stock` are met in the order of the rows, SelfID's
    while (st.step()) {
        out.row();
        for (int i = 0; i < 5; ++i)
            textColumn(out, s, i);
        double v[8];
        for (int i = 5; i < 13; ++i)
            v[i - 5] = bills::roundTo(sqlite3_column_double(s, i), dec.qty);
        if (inMemory && sqlite3_column_type(s, 14) == SQLITE_TEXT) {
            const std::string_view id(reinterpret_cast<const char*>(sqlite3_column_text(s, 14)), size_t(sqlite3_column_bytes(s, 14)));
            const auto at = [&](size_t i) { return std::string_view(stock.goods[i].constData(), size_t(stock.goods[i].size())); };
            while (next < stock.goods.size() && at(next) < id)
                ++next;
            if (next < stock.goods.size() && at(next) == id) {
                const JournalSums::Group& g = stock.groups[stock.first[next]];
                v[0] = bills::roundTo(g.q, dec.qty);
                v[1] = bills::roundTo(g.r, dec.qty);
            }
        }
        out.reals(v, 8);
        out.integer(sqlite3_column_int64(s, 13));
        textColumn(out, s, 14);
    }
    if (!st.error().isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("virtual stock"), st.error());
    const int n = int(out.rowCount());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// The posted sales lines of a period per goods; stored with the signs of the stock, so a sale
// counts positive and a return or a red copy negative.
void salesDiscount(Call& c, sqlite3* h, const QString& company)
{
    const QDate from = QDate::fromString(c.text(3).trimmed().left(10), Qt::ISODate);
    const QDate to = QDate::fromString(c.text(4).trimmed().left(10), Qt::ISODate);
    if (!from.isValid() || !to.isValid()) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    store::Where bills;
    bills.add(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) BETWEEN ? AND ?"), from.toString(Qt::ISODate),
              to.toString(Qt::ISODate));
    bills.add(companyWhere(QStringLiteral("M.CompanyID"), company));
    const struct {
        int arg;
        const char* column;
    } filters[] = {{6, "M.ClientID"}, {7, "M.PersonID"}, {8, "M.BranchID"}};
    for (const auto& f : filters)
        bills.add(prefixWhere(QLatin1String(f.column), stockFilter(c.text(f.arg))));
    // The passing bills read first, their lines then summed here as they come in the goods
    // index's order (SQLite's grouping spent most of the report on the eight sums of each line),
    // and only the goods sold read for their texts.
    const md::BillSet passing(h, QStringLiteral("SELECT M.BillID FROM AAAAABG M WHERE ") + bills.text(), bills.values());
    store::Where lines;
    lines.add(QStringLiteral("L.Orientation = 1001 AND IFNULL(L.WareID, '') <> '' AND L.WareID > ''"));
    lines.add(prefixWhere(QStringLiteral("L.StockID"), stockFilter(c.text(9))));
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    IdSums sums(h, 7);
    sums.add(QStringLiteral("SELECT L.WareID, L.Quantity * %1, L.ReferQuantity, L.SumTo, L.DiscountSumTo, L.TaxAtion, L.TaxSumTo, "
                            "L.CostSumTo FROM AAAAABB L WHERE ycb_bill_in(L.BillID) AND %2 ORDER BY L.WareID")
                 .arg(md::lineRate("L"), lines.text()),
             lines.values(), false);
    // The goods sold in their IDs' order with their sums, written straight into the packet as the
    // packet builder writes such a statement's rows: seven sums a row read through SQL functions
    // cost as much as the goods rows themselves.
    store::Stmt st(h, QStringLiteral("SELECT g.SelfID, g.CodeName, g.LongName, g.Standard, g.WareType, g.ProducingArea, "
                                     "COALESCE(NULLIF(g.UnitName, ''), NULLIF(g.unit1, ''), g.UnitName0, '') FROM AAAAAFT g ORDER BY g.SelfID"));
    if (!st.ok())
        return fail(c, md::kQueryProvider, QStringLiteral("sales discount"), st.error());
    wire::Packet packet;
    packet.fields = {{"CodeName", T::Text, 0},     {"LongName", T::Text, 0},      {"Standard", T::Text, 0},      {"WareType", T::Text, 0},
                     {"ProducingArea", T::Text, 0}, {"UnitName", T::Text, 0},      {"Quantity", T::Float, 0},     {"ReferQuantity", T::Float, 0},
                     {"SumTo", T::Float, 0},        {"DiscountSumTo", T::Float, 0}, {"TaxAtion", T::Float, 0},    {"TaxSumTo", T::Float, 0},
                     {"CostSumTo", T::Float, 0}};
    store::PacketRows out(packet.fields);
    sqlite3_stmt* s = st.handle();
    while (st.step()) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const double* v = id ? sums.sumsOf(std::string_view(id, size_t(sqlite3_column_bytes(s, 0)))) : nullptr;
        if (!v)
            continue;
        out.row();
        for (int i = 1; i <= 6; ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_NULL) {
                out.null();
                continue;
            }
            textColumn(out, s, i);
            // Texts of no declared width report the widest value, for the client's columns.
            packet.fields[i - 1].size = std::max(packet.fields[i - 1].size, sqlite3_column_bytes(s, i));
        }
        double figures[7];
        for (int i = 0; i < 7; ++i)
            figures[i] = 0.0 - v[i];
        if (!seesCost)
            figures[6] = 0.0;
        out.reals(figures, 7);
    }
    if (!st.error().isEmpty())
        return fail(c, md::kQueryProvider, QStringLiteral("sales discount"), st.error());
    const int n = int(out.rowCount());
    out.finish(&packet);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// user, company, grid mode, from, to, report name, partner, employee, department, warehouse,
// display index, var result.
void namedReport(Call& c)
{
    md::requireArgs(c, 12, "SrvNamedReport");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString name = c.text(5).trimmed();
    const QString company = c.text(1).trimmed();
    const bool refused = companyRefused(c, db.handle(), company);
    if (name.compare(QLatin1String("VirtualInventory"), Qt::CaseInsensitive) == 0) {
        md::requireRight(c, kVirtualRight, 1);
        if (refused) {
            c.clearPrepared(md::kQueryProvider);
            return c.setResult(-1);
        }
        return virtualInventory(c, db.handle(), company, c.integer(10) == 1);
    }
    if (name.compare(QLatin1String("SalesDiscount"), Qt::CaseInsensitive) == 0) {
        md::requireRight(c, kDiscountRight, 1);
        if (refused) {
            c.clearPrepared(md::kQueryProvider);
            return c.setResult(-1);
        }
        return salesDiscount(c, db.handle(), company);
    }
    c.clearPrepared(md::kQueryProvider);
    c.setResult(-1);
}

} // namespace

void registerStockReportMethods()
{
    Registry& r = Registry::instance();
    r.add({1127, QStringLiteral("SrvLoadBasicTreeList"), Access::Operator, Tx::None, loadBasicTreeList});
    r.add({1102, QStringLiteral("SrvStockDistribution"), Access::Operator, Tx::None, stockDistribution});
    r.add({30033, QStringLiteral("SrvStockColorSizeDistribution"), Access::Operator, Tx::None, stockColorSizeDistribution});
    r.add({3401, QStringLiteral("SrvOutInClassSummary"), Access::Operator, Tx::None, outInClassSummary});
    r.add({1122, QStringLiteral("SrvLoadWareMovements"), Access::Operator, Tx::None, loadWareMovements});
    r.add({1128, QStringLiteral("SrvLoadWareStockNow"), Access::Operator, Tx::None, loadWareStockNow});
    r.add({1155, QStringLiteral("SrvNamedReport"), Access::Operator, Tx::None, namedReport});
}

} // namespace server
