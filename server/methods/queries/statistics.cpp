// The sales and purchase statistics: goods and partner trade sums by bill type (1109), the
// twelve months of one object (1140) or of every goods (30046), the lowest prices of a goods
// (1147), the sales of a supplier's goods (1321) and the sales ranking (1097). Every sum reads the
// posted lines of the bill families; sales lines are stored with the stock sign, so the sales
// side negates them. Rows come per class level of the report's dimension: a class row sums the
// records under it. Only schema names reach SQL text; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {
namespace statistics {

constexpr int kCostRight = 529;

const int kStatSalesTypes[] = {115, 116, 120, 121, 152, 166, 226, 227};
const int kStatBuyTypes[] = {112, 113, 119, 122, 150, 156, 163, 224, 225};
const int kStatOrderTypes[] = {105, 106, 107, 111, 114, 220, 221};
const int kStatTransferTypes[] = {135, 136, 137, 143, 222, 223};
// Stock leaves the warehouse on these types: their lines are negative and the statistics show
// them positive.
const int kStatOutTypes[] = {115, 121, 152, 166, 226, 113, 225, 132, 133, 141, 145, 146, 149, 162, 164, 168, 169};
// The types whose amounts are purchase money (kept back without the cost right).
const int kStatCostTypes[] = {105, 106, 112, 113, 119, 122, 150, 224, 225, 131, 132, 133, 134, 135, 136, 137, 138,
                              141, 142, 143, 144, 145, 147, 148, 149, 161, 162, 163, 164, 165, 166};
// Where a goods' supplier is read from: the partner of its latest posted receipt.
const char* const kStatSupplyTypes = "112, 122, 155, 156, 163, 224";
const char* const kStatPosted = "M.Draft = 2 AND M.StageID IS NULL";
// A line with goods. The second half says the first again as the condition of the receipt
// lines' goods sums index, which only the statements that say it read: the others keep their
// plans and the order they read the lines in.
const char* const kStatGoodsLine = "IFNULL(L.WareID, '') <> '' AND L.WareID > ''";

template <size_t N>
bool statIn(const int (&list)[N], int v)
{
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

[[noreturn]] void statFail(const char* method, const QString& error)
{
    throw MethodError((QLatin1String(method) + QStringLiteral(": ") + error).toStdString());
}

// "", "00000", the list marker and the dialogs' texts for all mean no restriction.
QString statCond(const QString& id)
{
    const QString s = id.trimmed();
    if (s == md::kRoot || s == QLatin1String("ALL_LIST") || s.startsWith(QStringLiteral("全部")) || s.startsWith(QStringLiteral("所有")))
        return QString();
    return s;
}

bool statValidDate(const QString& d)
{
    const QString t = d.trimmed();
    return t.isEmpty() || QDate::fromString(t.left(10), Qt::ISODate).isValid();
}

// The period on master `M`: a text with a time compares the whole stamp, else the day.
store::Sql statPeriod(const QString& begin, const QString& end)
{
    const auto bound = [](const QString& text, const char* op) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return store::Sql();
        if (t.size() > 10)
            return store::Sql(QStringLiteral(" AND IFNULL(M.DateTimes, M.Date) %1 ?").arg(QLatin1String(op)), t);
        // A day compares the stored text as it is (with or without a time): from the day on,
        // before the day after the end.
        if (QByteArray(op) == "<=")
            return store::Sql(QStringLiteral(" AND M.Date < ?"), QDate::fromString(t.left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate));
        return store::Sql(QStringLiteral(" AND M.Date >= ?"), t.left(10));
    };
    store::Sql w = bound(begin, ">=");
    w += bound(end, "<=");
    return w;
}

// A record and the records under it (IDs grow by 5 characters a level).
store::Sql statPrefix(const QString& column, const QString& id)
{
    const QString v = statCond(id);
    if (v.isEmpty())
        return store::Sql();
    return store::Sql(QStringLiteral(" AND substr(%1, 1, length(?)) = ?").arg(column), v, v);
}

store::Sql statCompany(const QString& company)
{
    const QString co = statCond(company);
    if (co.isEmpty())
        return store::Sql();
    return store::Sql(QStringLiteral(" AND M.CompanyID = ?"), co);
}

QString statTypeList(const QList<int>& types)
{
    QStringList s;
    for (int t : types)
        s << QString::number(t);
    return s.isEmpty() ? QStringLiteral("-1") : s.join(QStringLiteral(", "));
}

// One record of a dimension at the level shown.
struct StatRecord {
    QString selfId, parentId, code, name;
    int nodeSum = 0;
    qint64 indexId = 0;
    QStringList extra;
};

// The children of `classId` or, flat, every leaf under it; in IndexID order.
std::vector<StatRecord> statLevel(Call& c, sqlite3* h, const QString& table, const QString& classId, bool flat,
                                  const QStringList& extra, const char* method)
{
    store::Sql w(QStringLiteral("t.SelfID <> '00000' AND IFNULL(t.deleted, 0) = 0"));
    const QString cls = statCond(classId);
    if (flat) {
        w += QStringLiteral(" AND IFNULL(t.NodeSum, 0) = 0");
        w += statPrefix(QStringLiteral("t.SelfID"), cls);
    } else {
        w += store::Sql(QStringLiteral(" AND t.ParentID = ?"), cls.isEmpty() ? md::kRoot : cls);
    }
    w += QStringLiteral(" AND ") + md::visibleWhere(c, table);
    QString cols;
    for (const QString& e : extra)
        cols += QStringLiteral(", IFNULL(t.%1, '')").arg(e);
    store::Stmt q(h, QStringLiteral("SELECT t.SelfID, IFNULL(t.ParentID, ''), IFNULL(t.CodeName, ''), IFNULL(t.LongName, ''), "
                                    "IFNULL(t.NodeSum, 0), t.IndexID%1 FROM %2 t WHERE %3 ORDER BY t.IndexID")
                         .arg(cols, table, w.text()));
    if (!q.ok())
        statFail(method, q.error());
    q.bindAll(w.values());
    std::vector<StatRecord> out;
    while (q.step()) {
        StatRecord r{q.text(0), q.text(1), q.text(2), q.text(3), int(q.integer(4)), q.integer(5), {}};
        for (int i = 0; i < extra.size(); ++i)
            r.extra << q.text(6 + i);
        out.push_back(std::move(r));
    }
    if (!q.done())
        statFail(method, q.error());
    return out;
}

using StatSums = std::vector<double>;
using StatSumMap = QHash<QString, StatSums>;

// Runs `sql` (a key, then n values per row) and adds the values per key.
void statGather(sqlite3* h, const store::Sql& sql, int n, StatSumMap* out, const char* method, double sign = 1)
{
    store::Stmt q(h, sql.text());
    if (!q.ok())
        statFail(method, q.error());
    q.bindAll(sql.values());
    while (q.step()) {
        StatSums& s = (*out)[q.text(0)];
        s.resize(size_t(n), 0.0);
        for (int i = 0; i < n; ++i)
            s[size_t(i)] += sign * q.real(1 + i);
    }
    if (!q.done())
        statFail(method, q.error());
}

// Per record of the level, the sums of the keys at or under it; empty for a record without any.
std::vector<StatSums> statRollUp(const std::vector<StatRecord>& recs, const StatSumMap& sums, int n)
{
    QHash<QString, size_t> index;
    for (size_t i = 0; i < recs.size(); ++i)
        index.insert(recs[i].selfId, i);
    std::vector<StatSums> out(recs.size());
    const auto add = [&](size_t row, const StatSums& v) {
        out[row].resize(size_t(n), 0.0);
        for (int i = 0; i < n; ++i)
            out[row][size_t(i)] += v[size_t(i)];
    };
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const QString& key = it.key();
        if (const auto f = index.constFind(key); f != index.cend())
            add(*f, it.value());
        // The prefixes looked up in place, without a copy of each.
        for (int len = 5; len < key.size(); len += 5)
            if (const auto f = index.constFind(QString::fromRawData(key.constData(), len)); f != index.cend())
                add(*f, it.value());
    }
    return out;
}

// One output row: the fields are declared by the first row written.
class StatRow {
public:
    StatRow(wire::Packet* p, bool first) : m_packet(p), m_first(first) {}
    StatRow& text(const char* name, const QString& v) { return add(name, wire::FieldType::Text, v); }
    StatRow& integer(const char* name, qint64 v) { return add(name, wire::FieldType::Integer, v); }
    StatRow& real(const char* name, double v) { return add(name, wire::FieldType::Float, v); }
    StatRow& real(const QString& name, double v) { return add(name, wire::FieldType::Float, v); }
    void done() { m_packet->rows.append(m_row); }

private:
    StatRow& add(const QString& name, wire::FieldType t, const QVariant& v)
    {
        if (m_first)
            m_packet->fields.append({name, t, t == wire::FieldType::Text ? 200 : 0});
        m_row << v;
        return *this;
    }
    StatRow& add(const char* name, wire::FieldType t, const QVariant& v) { return add(QLatin1String(name), t, v); }
    wire::Packet* m_packet;
    bool m_first;
    QVariantList m_row;
};

// Prepares the rows on QueryProvider and answers their number; an empty answer still declares
// the fields the windows filter on.
void statFinish(Call& c, wire::Packet&& packet, const QStringList& emptyFields)
{
    if (packet.fields.isEmpty())
        for (const QString& f : emptyFields)
            packet.fields.append({f, f == QLatin1String("SelfID") || f == QLatin1String("ParentID") ? wire::FieldType::Text
                                     : f == QLatin1String("NodeSum")                                 ? wire::FieldType::Integer
                                                                                                     : wire::FieldType::Float,
                                  f.endsWith(QLatin1String("ID")) ? 200 : 0});
    const int n = int(packet.encoded.isEmpty() ? packet.rows.size() : packet.encodedRows);
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(n);
}

// The head of every handler: the argument count, the open account set and the caller's own ID.
sqlite3* statOpen(Call& c, int args, const char* method)
{
    md::requireArgs(c, args, method);
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    return db.handle();
}

const QStringList kStatKeyFields{QStringLiteral("SelfID"), QStringLiteral("ParentID"), QStringLiteral("NodeSum")};

double statDiv(double a, double b) { return std::abs(b) < 1e-9 ? 0.0 : a / b; }

// The goods columns every goods row carries.
const QStringList& statGoodsExtra()
{
    static const QStringList cols{QStringLiteral("Standard"),  QStringLiteral("WareType"), QStringLiteral("ProducingArea"),
                                  QStringLiteral("UnitName0"), QStringLiteral("unit2"),    QStringLiteral("unitRate1"),
                                  QStringLiteral("BarCode"),   QStringLiteral("BrandName"), QStringLiteral("PriceRetail"),
                                  QStringLiteral("DeductRate")};
    return cols;
}

void statGoodsFields(StatRow& w, const StatRecord& r)
{
    w.text("SelfID", r.selfId).text("ParentID", r.parentId).integer("IndexID", r.indexId).integer("NodeSum", r.nodeSum);
    w.text("CodeName", r.code).text("LongName", r.name);
    w.text("Standard", r.extra.value(0)).text("WareType", r.extra.value(1)).text("ProducingArea", r.extra.value(2));
    w.text("UnitName", r.extra.value(3)).text("UNIT1", r.extra.value(3)).text("UNIT2", r.extra.value(4));
    w.real("UNITRATE1", r.extra.value(5).toDouble());
    w.text("UnitName0", r.extra.value(3)).real("UnitRate0", 1).text("UnitName1", r.extra.value(4)).real("UnitRate1", r.extra.value(5).toDouble());
    w.text("UnitName2", QString()).real("UnitRate2", 0).text("UnitName3", QString()).real("UnitRate3", 0);
    w.text("BarCode", r.extra.value(6)).text("BrandName", r.extra.value(7));
}

void statPartnerFields(StatRow& w, const StatRecord& r)
{
    w.text("SelfID", r.selfId).text("ParentID", r.parentId).integer("IndexID", r.indexId).integer("NodeSum", r.nodeSum);
    w.text("CodeName", r.code).text("LongName", r.name);
    w.text("Telephone", r.extra.value(0)).text("PostalCode", r.extra.value(1)).text("Linkman", r.extra.value(2));
    w.text("TAXNUMBER", r.extra.value(3)).text("BankAcount", r.extra.value(4));
}

const QStringList& statPartnerExtra()
{
    static const QStringList cols{QStringLiteral("Telephone"), QStringLiteral("Postalcode"), QStringLiteral("Linkman"),
                                  QStringLiteral("TaxNumber"), QStringLiteral("BankACount")};
    return cols;
}

QString statLineTable(int type)
{
    if (statIn(kStatSalesTypes, type))
        return QStringLiteral("AAAAABB");
    if (statIn(kStatBuyTypes, type))
        return QStringLiteral("AAAAAAP");
    return QStringLiteral("AAAAAAT");
}

// The retail value of a line: its own retail price, else the goods'.
const char* const kStatRetail = "L.Quantity * L.RetailPrice";
// The quantity of the lines without a retail price: valued at the goods' retail price afterwards
// (statRetailFallback), which keeps the goods table out of the line scan.
const char* const kStatNoRetailQty = "CASE WHEN IFNULL(L.RetailPrice, 0) = 0 THEN L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END) ELSE 0 END";

// Adds the goods' retail price times the quantity at `qtyIndex` to the value at `retailIndex`.
void statRetailFallback(sqlite3* h, StatSumMap* sums, int retailIndex, int qtyIndex)
{
    store::Stmt q(h, QStringLiteral("SELECT SelfID, PriceRetail FROM AAAAAFT WHERE IFNULL(PriceRetail, 0) <> 0 AND IFNULL(NodeSum, 0) = 0"));
    while (q.step()) {
        const auto it = sums->find(q.text(0));
        if (it != sums->end())
            (*it)[size_t(retailIndex)] += q.real(1) * (*it)[size_t(qtyIndex)];
    }
}

// A value of a column as SQLite orders it: NULL, then numbers, then texts (bytes compared).
struct StatOrdered {
    int rank = 0; // 0 NULL, 1 number, 2 text
    double number = 0;
    std::string bytes;

    static StatOrdered of(sqlite3_stmt* s, int col)
    {
        StatOrdered v;
        switch (sqlite3_column_type(s, col)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            v.rank = 1;
            v.number = sqlite3_column_double(s, col);
            break;
        default:
            v.rank = 2;
            v.bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), size_t(sqlite3_column_bytes(s, col)));
        }
        return v;
    }
    int compare(const StatOrdered& o) const
    {
        if (rank != o.rank)
            return rank < o.rank ? -1 : 1;
        if (rank == 1)
            return number < o.number ? -1 : number > o.number ? 1 : 0;
        return bytes.compare(o.bytes);
    }
};

// Per goods, its supplier: the partner of its latest posted receipt; `each` gets every goods'
// ID (its bytes) and that partner. The receipts are read once and the lines in one pass of the
// goods, warehouse, line and bill index, with the bill found in a map, instead of a seek into
// the line table and the bill per line. A tie of dates goes to the line first in warehouse and
// line order, a goods whose receipts carry no date to the last of them: what the grouped query
// over the goods and warehouse index with max(Date) answered.
template <typename Each>
void statEachSupplier(sqlite3* h, const char* method, Each&& each)
{
    struct Receipt {
        QString client;
        StatOrdered date;
    };
    std::unordered_map<qint64, Receipt> receipts;
    {
        store::Stmt q(h, QStringLiteral("SELECT M.BillID, M.ClientID, M.Date FROM AAAAABG M WHERE %1 AND M.BillType IN (%2) "
                                        "AND IFNULL(M.ClientID, '') <> ''")
                             .arg(QLatin1String(kStatPosted), QLatin1String(kStatSupplyTypes)));
        if (!q.ok())
            statFail(method, q.error());
        while (q.step())
            receipts.emplace(q.integer(0), Receipt{q.text(1), StatOrdered::of(q.handle(), 2)});
        if (!q.done())
            statFail(method, q.error());
    }
    struct Latest {
        const Receipt* receipt = nullptr;
        StatOrdered stock;
        qint64 line = 0;
        bool dated = false;
    };
    std::unordered_map<std::string, Latest> latest;
    store::Stmt q(h, QStringLiteral("SELECT L.BillID, L.WareID, L.StockID, L.BillDetailID FROM AAAAAAP L WHERE %1").arg(QLatin1String(kStatGoodsLine)));
    if (!q.ok())
        statFail(method, q.error());
    sqlite3_stmt* s = q.handle();
    // The index gives a goods' lines one after another: its entry is kept for the next line.
    std::string ware;
    Latest* kept = nullptr;
    while (q.step()) {
        const auto r = receipts.find(sqlite3_column_int64(s, 0));
        if (r == receipts.end())
            continue;
        const char* wp = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const size_t wn = size_t(sqlite3_column_bytes(s, 1));
        if (!kept || ware.size() != wn || std::memcmp(ware.data(), wp, wn) != 0) {
            ware.assign(wp, wn);
            kept = &latest[ware];
        }
        Latest& l = *kept;
        const qint64 line = sqlite3_column_int64(s, 3);
        const bool dated = r->second.date.rank != 0;
        // Where this line stands against the kept one in warehouse and line order: read only
        // where the dates leave it open.
        const auto order = [&] {
            const int byStock = StatOrdered::of(s, 2).compare(l.stock);
            return byStock != 0 ? byStock : (line < l.line ? -1 : 1);
        };
        bool take = !l.receipt;
        if (!take) {
            if (dated && l.dated) {
                const int byDate = r->second.date.compare(l.receipt->date);
                take = byDate > 0 || (byDate == 0 && order() < 0);
            } else {
                // A dated receipt wins over the undated ones; among undated ones the last.
                take = dated ? true : (!l.dated && order() > 0);
            }
        }
        if (take)
            l = Latest{&r->second, StatOrdered::of(s, 2), line, dated};
    }
    if (!q.done())
        statFail(method, q.error());
    for (const auto& [id, l] : latest)
        each(id, l.receipt->client);
}

// Per goods, its supplier.
QHash<QString, QString> statSuppliers(sqlite3* h, const char* method)
{
    QHash<QString, QString> out;
    statEachSupplier(h, method, [&](const std::string& ware, const QString& client) {
        out.insert(QString::fromUtf8(ware.data(), qsizetype(ware.size())), client);
    });
    return out;
}

// The conditions of a line scan split by side: those on the bill `M` and those on the line `L`.
struct StatLineWhere {
    store::Sql bills, lines;

    // The lines of the passing bills found by a list of those bills the scan checks, rather than
    // a join into the wide bill rows on every line, which cost more than the scan itself; the
    // plus keeps the line table's bill index out, so the goods index still orders a grouping.
    store::Sql ofBills(const QString& lineTable, const char* billTable = "AAAAABG") const
    {
        return store::Sql::fill(QStringLiteral("%1 L WHERE +L.BillID IN (SELECT M.BillID FROM %2 M WHERE %3) AND %4"), lineTable,
                                QLatin1String(billTable), bills, lines);
    }
    // The same with the passing bills read first (md::BillSet): their lines in the order of the
    // index the grouping follows, each line's bill answered in constant time.
    std::unique_ptr<md::BillSet> billSet(sqlite3* h, const char* billTable = "AAAAABG") const
    {
        return std::make_unique<md::BillSet>(h, QStringLiteral("SELECT M.BillID FROM %1 M WHERE %2").arg(QLatin1String(billTable), bills.text()),
                                             bills.values());
    }
    store::Sql ofBillSet(const QString& lineTable) const { return QStringLiteral("%1 L WHERE ycb_bill_in(L.BillID) AND ").arg(lineTable) + lines; }
};

// --------------------------------------------------------------------------- 1109

struct TradeAsk {
    QString company, code, goods, partner, employee, department, stock, stock2, begin, end;
    QList<int> types;
    int gridMode = 0, flat = 0;
};

// Per bill type ('A'): one goods row per record of the level, every layout's fields.
void tradeByBillType(Call& c, sqlite3* h, const TradeAsk& a, bool seesCost)
{
    const int type = a.types.value(0);
    const bool order = statIn(kStatOrderTypes, type), transfer = statIn(kStatTransferTypes, type);
    const bool position = type == 143;
    store::Sql sql;
    enum { kQ, kRQ, kIn, kOut, kTax, kTaxSum, kRetail, kCost, kQ2, kRQ2, kSum2, kNoRetail, kCount };
    StatLineWhere p;
    if (order) {
        p.bills = store::Sql(QStringLiteral("M.Draft = 0 AND M.StageID IS NULL AND M.BillType = ?"), type);
        p.lines = store::Sql(QStringLiteral("IFNULL(L.WareID, '') <> ''"));
    } else {
        p.bills = store::Sql(QLatin1String(kStatPosted) + QStringLiteral(" AND M.BillType = ?"), type);
        p.lines = store::Sql(QLatin1String(kStatGoodsLine) + QStringLiteral(" AND L.Orientation IN (1001, 1002)"));
    }
    p.bills += statPeriod(a.begin, a.end);
    p.bills += statCompany(a.company);
    p.bills += statPrefix(QStringLiteral("M.ClientID"), a.partner);
    p.bills += statPrefix(QStringLiteral("M.PersonID"), a.employee);
    p.bills += statPrefix(QStringLiteral("M.BranchID"), a.department);
    if (position) {
        p.lines += statPrefix(QStringLiteral("L.PositionID"), a.stock);
        p.lines += statPrefix(QStringLiteral("L.PositionID2"), a.stock2);
    } else {
        p.lines += statPrefix(QStringLiteral("L.StockID"), a.stock);
    }
    if (order) {
        sql = store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))), SUM(L.ReferQuantity), SUM(L.SumTo), 0, SUM(L.TaxAtion), SUM(L.TaxSumTo), SUM(%1), 0, "
                             "SUM(L.ToQuantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)), SUM(CASE WHEN L.Quantity <> 0 THEN L.ReferQuantity * L.ToQuantity / L.Quantity ELSE 0 END), "
                             "SUM(L.ToQuantity * L.Price), SUM(%3) FROM %2 GROUP BY L.WareID"),
                               QLatin1String(kStatRetail), p.ofBills(QStringLiteral("AAAAAAX"), "AAAAABJ"), QLatin1String(kStatNoRetailQty));
    } else if (transfer) {
        // The receiving warehouse may be the bill's: the bill joined to each line.
        store::Sql w = p.bills + QStringLiteral(" AND ") + p.lines;
        if (!position)
            w += statPrefix(QStringLiteral("COALESCE(NULLIF(L.StockID2, ''), M.StockID2)"), a.stock2);
        // In at the line's amount, out at its cost (the same where the cost was not kept).
        sql = store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM(ABS((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)))), SUM(ABS(L.ReferQuantity)), SUM(ABS(L.SumTo)), "
                             "SUM(CASE WHEN IFNULL(L.CostSumTo, 0) <> 0 THEN ABS(L.CostSumTo) ELSE ABS(L.SumTo) END), SUM(ABS(L.TaxAtion)), "
                             "SUM(ABS(L.TaxSumTo)), SUM(ABS(%1)), 0, 0, 0, 0, SUM(ABS(%3)) FROM AAAAAAT L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                             "WHERE %2 GROUP BY L.WareID"),
                               QLatin1String(kStatRetail), w, QLatin1String(kStatNoRetailQty));
    } else {
        // Only what the type's layout shows: every column costs on every line.
        const bool cost = type == 138, retail = type == 131 || type == 132 || type == 141 || type == 142;
        sql = store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))), SUM(L.ReferQuantity), SUM(L.SumTo), %1, SUM(L.TaxAtion), SUM(L.TaxSumTo), %2, "
                                              "0, 0, 0, 0, %3 FROM %4 GROUP BY L.WareID"),
                               cost ? QStringLiteral("SUM(L.CostSumTo)") : QStringLiteral("0"),
                               retail ? QStringLiteral("SUM(%1)").arg(QLatin1String(kStatRetail)) : QStringLiteral("0"),
                               retail ? QStringLiteral("SUM(%1)").arg(QLatin1String(kStatNoRetailQty)) : QStringLiteral("0"), p.ofBills(statLineTable(type)));
    }
    const double sign = statIn(kStatOutTypes, type) || type == 120 ? -1 : 1;
    StatSumMap sums;
    statGather(h, sql, kCount, &sums, "SrvWareTradeStat", transfer || order ? 1 : sign);
    if (order || transfer || type == 131 || type == 132 || type == 141 || type == 142)
        statRetailFallback(h, &sums, kRetail, kNoRetail);
    const std::vector<StatRecord> recs = statLevel(c, h, QStringLiteral("AAAAAFT"), a.goods, a.flat != 0, statGoodsExtra(), "SrvWareTradeStat");
    const std::vector<StatSums> per = statRollUp(recs, sums, kCount);
    const double money = statIn(kStatCostTypes, type) && !seesCost ? 0.0 : 1.0;
    wire::Packet packet;
    bool first = true;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (per[i].empty())
            continue;
        const StatSums& s = per[i];
        StatRow w(&packet, first);
        first = false;
        statGoodsFields(w, recs[i]);
        const double q = s[kQ], amount = s[kIn] * money, out = (type == 138 || transfer ? s[kOut] : s[kIn]) * money;
        w.real("QuantityIn", q).real("ReferQuantityIn", s[kRQ]).real("SumToIn", amount);
        w.real("QuantityOut", q).real("ReferQuantityOut", s[kRQ]).real("SumToOut", out);
        w.real("TaxAtion", s[kTax] * money).real("TaxSumTo", s[kTaxSum] * money);
        w.real("Price", statDiv(amount, q)).real("TaxPrice", statDiv(s[kTaxSum] * money, q));
        w.real("PriceRetail", statDiv(s[kRetail], q)).real("RetailSumTo", s[kRetail]);
        w.real("RetailSumToIn", s[kRetail]).real("RetailSumToOut", s[kRetail]).real("AllotBalance", amount - out);
        w.real("Quantity1", q).real("ReferQuantity1", s[kRQ]).real("Quantity2", s[kQ2]).real("ReferQuantity2", s[kRQ2]);
        w.real("Quantity3", q - s[kQ2]).real("ReferQuantity3", s[kRQ] - s[kRQ2]);
        w.real("SumTo1", amount).real("SumTo2", s[kSum2] * money).real("SumTo3", amount - s[kSum2] * money);
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("QuantityIn"), QStringLiteral("QUANTITYOUT"), QStringLiteral("Quantity1"), QStringLiteral("Quantity2"), QStringLiteral("Quantity3")});
}

// The lines of one side: period, company and the filters. Money lines (1002) count on the
// exchanges only.
StatLineWhere statSideParts(const TradeAsk& a, const QList<int>& types)
{
    StatLineWhere p;
    p.bills = store::Sql(QLatin1String(kStatPosted) + QStringLiteral(" AND M.BillType IN (%1)").arg(statTypeList(types)));
    p.bills += statPeriod(a.begin, a.end);
    p.bills += statCompany(a.company);
    p.bills += statPrefix(QStringLiteral("M.ClientID"), a.partner);
    p.bills += statPrefix(QStringLiteral("M.PersonID"), a.employee);
    p.bills += statPrefix(QStringLiteral("M.BranchID"), a.department);
    const bool exchanges = types.contains(119) || types.contains(120);
    p.lines = store::Sql(QLatin1String(kStatGoodsLine) +
                         (exchanges ? QStringLiteral(" AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND "
                                                     "+L.BillID IN (SELECT BillID FROM AAAAABG WHERE BillType IN (119, 120))))")
                                    : QStringLiteral(" AND L.Orientation = 1001")));
    p.lines += statPrefix(QStringLiteral("L.WareID"), a.goods);
    p.lines += statPrefix(QStringLiteral("L.StockID"), a.stock);
    return p;
}

// The lines of one side as a WHERE text: period, company and the filters.
store::Sql statSideWhere(const TradeAsk& a, const QList<int>& types)
{
    store::Sql w(QLatin1String(kStatPosted) +
                 QStringLiteral(" AND M.BillType IN (%1) AND IFNULL(L.WareID, '') <> '' AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType IN (119, 120)))")
                     .arg(statTypeList(types)));
    w += statPeriod(a.begin, a.end);
    w += statCompany(a.company);
    w += statPrefix(QStringLiteral("L.WareID"), a.goods);
    w += statPrefix(QStringLiteral("M.ClientID"), a.partner);
    w += statPrefix(QStringLiteral("M.PersonID"), a.employee);
    w += statPrefix(QStringLiteral("M.BranchID"), a.department);
    w += statPrefix(QStringLiteral("L.StockID"), a.stock);
    return w;
}

enum { kSQ, kSRQ, kSSum, kSTax, kSTaxSum, kSRetail, kSGiftQ, kSGiftSell, kSGiftRetail, kSBills, kSCost, kSNoRetail, kSGiftNoRetail, kSCount };

// Per key, the side's sums (sales negated so that a sale counts positive); keyed by goods, the
// lines without a retail price take the goods'. The cost only where it is shown.
StatSumMap statSideSums(sqlite3* h, const TradeAsk& a, bool sales, const QList<int>& types, const QString& key, bool cost = false)
{
    // The bill count only for partner rows, the retail and gift values only for the goods' sales:
    // each column costs on every line.
    const bool countBills = key == QLatin1String("M.ClientID");
    const bool retail = sales && key == QLatin1String("L.WareID");
    const QString r = QLatin1String(kStatRetail), nr = QLatin1String(kStatNoRetailQty);
    const auto col = [](bool on, const QString& expr) { return on ? QStringLiteral("SUM(%1)").arg(expr) : QStringLiteral("0"); };
    // A sale counts what the buyer was charged: the line's amount after its discount (a card's
    // at the till, a typed one on the bill), as the profit reports count it.
    const QString amount = sales ? QStringLiteral("SUM(IFNULL(L.DiscountSumTo, L.SumTo))") : QStringLiteral("SUM(L.SumTo)");
    const QStringList cols{QStringLiteral("SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)))"), QStringLiteral("SUM(L.ReferQuantity)"), amount,
                           QStringLiteral("SUM(L.TaxAtion)"), QStringLiteral("SUM(L.TaxSumTo)"), col(retail, r),
                           col(retail, QStringLiteral("CASE WHEN L.SumTo = 0 THEN %1 ELSE 0 END").arg(md::lineBaseQty())),
                           col(retail, QStringLiteral("CASE WHEN L.SumTo = 0 THEN L.Quantity * L.Price ELSE 0 END")),
                           col(retail, QStringLiteral("CASE WHEN L.SumTo = 0 THEN %1 ELSE 0 END").arg(r)),
                           countBills ? QStringLiteral("%1COUNT(DISTINCT M.BillID)").arg(sales ? QStringLiteral("-") : QString()) : QStringLiteral("0"),
                           col(cost, QStringLiteral("L.CostSumTo")), col(retail, nr),
                           col(retail, QStringLiteral("CASE WHEN L.SumTo = 0 THEN %1 ELSE 0 END").arg(nr))};
    const QString table = sales ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
    store::Sql sql;
    if (!key.startsWith(QLatin1String("L."))) {
        // Keyed by the bill's partner: the bill joined to each line.
        sql = store::Sql::fill(QStringLiteral("SELECT %1, %2 FROM %3 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %4 GROUP BY 1"), key,
                               cols.join(QStringLiteral(", ")), table, statSideWhere(a, types));
    } else {
        sql = store::Sql::fill(QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY 1"), key, cols.join(QStringLiteral(", ")), statSideParts(a, types).ofBills(table));
    }
    StatSumMap sums;
    statGather(h, sql, kSCount, &sums, "SrvWareTradeStat", sales ? -1 : 1);
    if (retail) {
        statRetailFallback(h, &sums, kSRetail, kSNoRetail);
        statRetailFallback(h, &sums, kSGiftRetail, kSGiftNoRetail);
    }
    return sums;
}

QList<int> statSideTypes(const QList<int>& asked, bool sales)
{
    QList<int> out;
    for (int t : asked)
        if (sales ? statIn(kStatSalesTypes, t) : statIn(kStatBuyTypes, t))
            out << t;
    return out;
}

void statSideFields(StatRow& w, const StatSums& s, const char* prefix, double money)
{
    const QString p = QLatin1String(prefix);
    const double q = s[kSQ], amount = s[kSSum] * money;
    w.real(p + QStringLiteral("Quantity"), q).real(p + QStringLiteral("ReferQuantity"), s[kSRQ]);
    w.real(p + QStringLiteral("Price"), statDiv(amount, q)).real(p + QStringLiteral("SumTo"), amount);
    w.real(p + QStringLiteral("TaxAtion"), s[kSTax] * money).real(p + QStringLiteral("TaxPrice"), statDiv(s[kSTaxSum] * money, q));
    w.real(p + QStringLiteral("TaxSumTo"), s[kSTaxSum] * money);
}

// 'B', 'S' per goods and 'I', 'O' per partner.
void tradeBySide(Call& c, sqlite3* h, const TradeAsk& a, bool seesCost)
{
    const QChar k = a.code[0];
    const bool sales = k == QLatin1Char('S') || k == QLatin1Char('O');
    const bool partners = k == QLatin1Char('I') || k == QLatin1Char('O');
    const QList<int> types = statSideTypes(a.types, sales);
    TradeAsk ask = a;
    if (partners)
        ask.partner.clear();
    else
        ask.goods.clear();
    const StatSumMap sums = statSideSums(h, ask, sales, types, partners ? QStringLiteral("M.ClientID") : QStringLiteral("L.WareID"));
    const std::vector<StatRecord> recs =
        partners ? statLevel(c, h, QStringLiteral("AAAAABY"), a.partner, a.flat != 0, statPartnerExtra(), "SrvWareTradeStat")
                 : statLevel(c, h, QStringLiteral("AAAAAFT"), a.goods, a.flat != 0, statGoodsExtra(), "SrvWareTradeStat");
    const std::vector<StatSums> per = statRollUp(recs, sums, kSCount);
    const double money = !sales && !seesCost ? 0.0 : 1.0;
    // The supplier columns of goods rows; a level of classes only needs none.
    QHash<QString, QString> supplierOf;
    QHash<QString, QPair<QString, QString>> supplierNames;
    if (!partners && std::any_of(recs.begin(), recs.end(), [](const StatRecord& r) { return r.nodeSum == 0; })) {
        supplierOf = statSuppliers(h, "SrvWareTradeStat");
        store::Stmt q(h, QStringLiteral("SELECT SelfID, IFNULL(CodeName, ''), IFNULL(LongName, '') FROM AAAAABY WHERE IFNULL(NodeSum, 0) = 0"));
        while (q.step())
            supplierNames.insert(q.text(0), {q.text(1), q.text(2)});
    }
    wire::Packet packet;
    bool first = true;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (per[i].empty())
            continue;
        const StatSums& s = per[i];
        StatRow w(&packet, first);
        first = false;
        if (partners) {
            statPartnerFields(w, recs[i]);
        } else {
            statGoodsFields(w, recs[i]);
            const QPair<QString, QString> supplier = supplierNames.value(supplierOf.value(recs[i].selfId));
            w.text("SupplyCode", supplier.first).text("SupplyName", supplier.second);
        }
        w.text("STANDARD", recs[i].extra.value(0));
        statSideFields(w, s, "", money);
        w.real("PriceRetail", statDiv(s[kSRetail], s[kSQ])).real("RetailSumTo", s[kSRetail]);
        w.real("ZPQuantity", s[kSGiftQ]).real("ZPSellSumTo", s[kSGiftSell]).real("ZPRetailSumTo", s[kSGiftRetail]);
        w.real("LevyRateSumTo", 0).real("NCOUNT", s[kSBills]);
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("Quantity"), QStringLiteral("ZPQuantity")});
}

// The posted quantity and value of each goods in stock at the end of `date` (empty: now).
StatSumMap statStockAt(sqlite3* h, const TradeAsk& a, const QString& date, bool before)
{
    store::Sql w(QLatin1String(kStatPosted) + QStringLiteral(" AND IFNULL(L.WareID, '') <> '' AND L.Orientation IN (1001, 1002)"));
    if (!date.trimmed().isEmpty())
        w += store::Sql(before ? QStringLiteral(" AND substr(M.Date, 1, 10) < ?") : QStringLiteral(" AND substr(M.Date, 1, 10) <= ?"), date.trimmed().left(10));
    w += statCompany(a.company);
    w += statPrefix(QStringLiteral("L.StockID"), a.stock);
    StatSumMap sums;
    for (const char* table : {"AAAAABB", "AAAAAAP", "AAAAAAT"})
        statGather(h, store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))), SUM(L.ReferQuantity), SUM(CASE WHEN IFNULL(L.CostSumTo, 0) <> 0 "
                                                      "THEN L.CostSumTo ELSE L.SumTo END) FROM %1 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %2 AND "
                                                      "M.BillType NOT IN (138, 139, 140, 150, 231, 232) GROUP BY L.WareID"),
                                       QLatin1String(table), w),
                   3, &sums, "SrvWareTradeStat");
    return sums;
}

// 'ALL': purchases, sales, the stock at the period's start and end and the issues to production.
void tradeSummary(Call& c, sqlite3* h, const TradeAsk& a, bool seesCost)
{
    TradeAsk ask = a;
    ask.goods.clear();
    const QList<int> buyTypes(std::begin(kStatBuyTypes), std::end(kStatBuyTypes));
    const QList<int> saleTypes(std::begin(kStatSalesTypes), std::end(kStatSalesTypes));
    const StatSumMap buy = statSideSums(h, ask, false, buyTypes, QStringLiteral("L.WareID"));
    const StatSumMap sale = statSideSums(h, ask, true, saleTypes, QStringLiteral("L.WareID"), true);
    const StatSumMap init = statStockAt(h, ask, a.begin, true);
    const StatSumMap now = statStockAt(h, ask, QString(), false);
    const StatSumMap atEnd = statStockAt(h, ask, a.end, false);
    store::Sql w(QLatin1String(kStatPosted) + QStringLiteral(" AND M.BillType = 141 AND IFNULL(L.WareID, '') <> ''"));
    w += statPeriod(a.begin, a.end);
    w += statCompany(a.company);
    w += statPrefix(QStringLiteral("L.StockID"), a.stock);
    StatSumMap receive;
    statGather(h, store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))), SUM(L.ReferQuantity), SUM(L.CostSumTo) FROM AAAAAAT L JOIN AAAAABG M "
                                                  "ON M.BillID = L.BillID WHERE %1 GROUP BY L.WareID"),
                                   w),
               3, &receive, "SrvWareTradeStat", -1);
    const std::vector<StatRecord> recs = statLevel(c, h, QStringLiteral("AAAAAFT"), a.goods, a.flat != 0, statGoodsExtra(), "SrvWareTradeStat");
    const std::vector<StatSums> pb = statRollUp(recs, buy, kSCount), ps = statRollUp(recs, sale, kSCount);
    const std::vector<StatSums> pi = statRollUp(recs, init, 3), pn = statRollUp(recs, now, 3), pe = statRollUp(recs, atEnd, 3);
    const std::vector<StatSums> pr = statRollUp(recs, receive, 3);
    const double cost = seesCost ? 1.0 : 0.0;
    const StatSums zero(size_t(kSCount), 0.0);
    wire::Packet packet;
    bool first = true;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (pb[i].empty() && ps[i].empty() && pn[i].empty() && pi[i].empty())
            continue;
        const auto get = [&](const std::vector<StatSums>& v) { return v[i].empty() ? zero : v[i]; };
        const StatSums sb = get(pb), ss = get(ps), si = get(pi), sn = get(pn), se = get(pe), sr = get(pr);
        StatRow w(&packet, first);
        first = false;
        statGoodsFields(w, recs[i]);
        w.text("STANDARD", recs[i].extra.value(0));
        statSideFields(w, sb, "Buy", cost);
        statSideFields(w, ss, "Sale", 1.0);
        w.real("SaleCostSumTo", ss[kSCost] * cost).real("SaleProfit", (ss[kSSum] - ss[kSCost]) * cost);
        const auto stock = [&](const char* prefix, const StatSums& s) {
            const QString p = QLatin1String(prefix);
            w.real(p + QStringLiteral("Quantity"), s[0]).real(p + QStringLiteral("ReferQuantity"), s[1]);
            w.real(p + QStringLiteral("Price"), statDiv(s[2], s[0]) * cost).real(p + QStringLiteral("SumTo"), s[2] * cost);
        };
        stock("HisStock", {se[0] - si[0], se[1] - si[1], se[2] - si[2]});
        stock("Stock", sn);
        stock("InitStock", si);
        stock("Receive", sr);
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("BuyQuantity"), QStringLiteral("SaleQuantity"), QStringLiteral("StockQuantity")});
}

// 'AB' borrowed in and 'AL' lent out: the three bill types and what is still out.
void tradeBorrow(Call& c, sqlite3* h, const TradeAsk& a, bool seesCost)
{
    const bool lend = a.code == QLatin1String("AL");
    const int types[3] = {lend ? 164 : 161, lend ? 165 : 162, lend ? 166 : 163};
    std::vector<StatSumMap> sums(3);
    for (int i = 0; i < 3; ++i) {
        store::Sql w(QLatin1String(kStatPosted) + QStringLiteral(" AND M.BillType = ? AND IFNULL(L.WareID, '') <> '' AND L.Orientation = 1001"), types[i]);
        w += statPeriod(a.begin, a.end);
        w += statCompany(a.company);
        w += statPrefix(QStringLiteral("M.ClientID"), a.partner);
        w += statPrefix(QStringLiteral("M.PersonID"), a.employee);
        w += statPrefix(QStringLiteral("M.BranchID"), a.department);
        statGather(h, store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM(ABS((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)))), SUM(ABS(L.ReferQuantity)), SUM(ABS(L.SumTo)) FROM %1 L "
                                                      "JOIN AAAAABG M ON M.BillID = L.BillID WHERE %2 GROUP BY L.WareID"),
                                       statLineTable(types[i]), w),
                   3, &sums[size_t(i)], "SrvWareTradeStat");
    }
    const std::vector<StatRecord> recs = statLevel(c, h, QStringLiteral("AAAAAFT"), a.goods, a.flat != 0, statGoodsExtra(), "SrvWareTradeStat");
    std::vector<std::vector<StatSums>> per;
    for (const StatSumMap& s : sums)
        per.push_back(statRollUp(recs, s, 3));
    const QString word = lend ? QStringLiteral("Lend") : QStringLiteral("Borrow");
    const QString names[3] = {word, word + QStringLiteral("Back"), word + (lend ? QStringLiteral("Sell") : QStringLiteral("Buy"))};
    const double money = seesCost ? 1.0 : 0.0;
    wire::Packet packet;
    bool first = true;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (per[0][i].empty() && per[1][i].empty() && per[2][i].empty())
            continue;
        StatRow w(&packet, first);
        first = false;
        statGoodsFields(w, recs[i]);
        w.text("STANDARD", recs[i].extra.value(0));
        double left[3] = {0, 0, 0};
        for (int t = 0; t < 3; ++t) {
            const StatSums s = per[size_t(t)][i].empty() ? StatSums(3, 0.0) : per[size_t(t)][i];
            w.real(QStringLiteral("Quantity") + names[t], s[0]).real(QStringLiteral("ReferQuantity") + names[t], s[1]);
            w.real(QStringLiteral("SumTo") + names[t], s[2] * money);
            for (int k = 0; k < 3; ++k)
                left[k] += t == 0 ? s[size_t(k)] : -s[size_t(k)];
        }
        w.real(QStringLiteral("Quantity") + word + QStringLiteral("Stock"), left[0]);
        w.real(QStringLiteral("SumTo") + word + QStringLiteral("Stock"), left[2] * money);
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("Quantity") + names[0], QStringLiteral("Quantity") + names[1], QStringLiteral("Quantity") + names[2]});
}

// The menu right of a bill type's statistics.
int billStatRight(int type)
{
    switch (type) {
    case 105: case 106: case 111: return 459;
    case 107: case 114: return 460;
    case 221: return 481;
    default: return 434;
    }
}

bool billStatServed(int type)
{
    static const QSet<int> served{112, 113, 115, 116, 119, 120, 121, 122, 131, 132, 133, 134, 138, 141, 142, 144, 145,
                                  146, 147, 148, 149, 150, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 224, 225,
                                  226, 227, 105, 106, 107, 111, 114, 220, 221, 135, 136, 137, 143, 222, 223};
    return served.contains(type);
}

// user, company, grid mode, code, nine bill types, stock account, goods, partner, employee,
// department, warehouse, second warehouse, "00000", "", start, end, business mode, flat flag,
// var result.
void wareTradeStat(Call& c)
{
    sqlite3* h = statOpen(c, 27, "SrvWareTradeStat");
    TradeAsk a;
    a.company = c.text(1);
    a.gridMode = int(c.integer(2));
    a.code = c.text(3).trimmed().toUpper();
    for (int i = 4; i <= 12; ++i)
        if (const int t = int(c.integer(i)); t > 0)
            a.types << t;
    a.goods = c.text(14);
    a.partner = c.text(15);
    a.employee = c.text(16);
    a.department = c.text(17);
    a.stock = c.text(18);
    a.stock2 = c.text(19);
    a.begin = c.text(22);
    a.end = c.text(23);
    a.flat = int(c.integer(25));
    const auto refuse = [&] {
        c.clearPrepared(md::kQueryProvider);
        c.setResult(-1);
    };
    if (!statValidDate(a.begin) || !statValidDate(a.end))
        return refuse();
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    if (a.code == QLatin1String("A")) {
        if (a.types.size() != 1 || !billStatServed(a.types[0]))
            return refuse();
        md::requireRight(c, billStatRight(a.types[0]), 1);
        return tradeByBillType(c, h, a, seesCost);
    }
    if (a.code == QLatin1String("ALL") || a.code == QLatin1String("AB") || a.code == QLatin1String("AL")) {
        md::requireRight(c, 421, 1);
        return a.code == QLatin1String("ALL") ? tradeSummary(c, h, a, seesCost) : tradeBorrow(c, h, a, seesCost);
    }
    if (a.code.size() != 1 || !QStringLiteral("BSIO").contains(a.code))
        return refuse();
    const bool sales = a.code == QLatin1String("S") || a.code == QLatin1String("O");
    md::requireRight(c, sales ? 431 : 432, 1);
    return tradeBySide(c, h, a, seesCost);
}

// --------------------------------------------------------------------------- months

int statFiscalYear(sqlite3* h)
{
    const int y = bills::param(h, QStringLiteral("FiscalYear"), QString()).trimmed().toInt();
    return y >= 1900 && y <= 9999 ? y : QDate::currentDate().year();
}

// Per key and month of `year`, quantity and amount of the side's lines; keys by `key`, a column
// of the line or a constant. Each passing bill's month is read once; the lines then come in the
// order of the goods index and a key's run is added up as it goes, each line into its bill's
// month (what a grouped query with a CASE per month and the bill joined to each line summed).
StatSumMap statMonthSums(sqlite3* h, bool sales, const QList<int>& types, int year, const TradeAsk& a, const QString& key, bool taxed)
{
    TradeAsk ask = a;
    ask.begin = QDate(year, 1, 1).toString(Qt::ISODate);
    ask.end = QDate(year, 12, 31).toString(Qt::ISODate);
    const StatLineWhere p = statSideParts(ask, types);
    // The month plus 100: a mark is never 0. With no filter on the bills, the year's posted bills
    // (marked 256) and the types' bills with their months are read from the posting's and the
    // types' date indexes, the marks or-ed: the bills of both have more than 256. Read at once,
    // each bill's row was read for its posting test, as much as its lines cost.
    const bool plain = statCond(a.company).isEmpty() && statCond(a.partner).isEmpty() && statCond(a.employee).isEmpty() &&
                       statCond(a.department).isEmpty();
    const QString month = QStringLiteral("100 + CAST(substr(M.Date, 6, 2) AS INTEGER)");
    const md::BillSet months = plain ? md::BillSet(h,
                                                   QStringLiteral("SELECT M.BillID, 256 FROM AAAAABG M WHERE %1 AND M.Date >= ?1 AND M.Date < ?2 "
                                                                  "UNION ALL SELECT M.BillID, %2 FROM AAAAABG M WHERE M.BillType IN (%3) AND M.Date >= ?1 AND M.Date < ?2")
                                                       .arg(QLatin1String(kStatPosted), month, statTypeList(types)),
                                                   {ask.begin, QDate(year + 1, 1, 1).toString(Qt::ISODate)})
                                     : md::BillSet(h, QStringLiteral("SELECT M.BillID, %1 FROM AAAAABG M WHERE %2").arg(month, p.bills.text()),
                                                   p.bills.values());
    const int monthBase = plain ? 256 + 100 : 100;
    const QString table = sales ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
    const store::Sql lines =
        store::Sql::fill(QStringLiteral("SELECT %1, L.BillID, L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END), L.%2 FROM %3"), key,
                         taxed ? QStringLiteral("TaxSumTo") : QStringLiteral("SumTo"),
                         plain ? QStringLiteral("%1 L WHERE ycb_bill_in(L.BillID) > 256 AND ").arg(table) + p.lines : p.ofBillSet(table));
    store::Stmt q(h, lines.text());
    if (!q.ok())
        statFail("SrvMonthlyCompare", q.error());
    q.bindAll(lines.values());
    const double sign = sales ? -1 : 1;
    StatSumMap sums;
    sqlite3_stmt* s = q.handle();
    std::string run;
    StatSums* kept = nullptr;
    while (q.step()) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const size_t kn = size_t(sqlite3_column_bytes(s, 0));
        if (!kept || run.size() != kn || std::memcmp(run.data(), k, kn) != 0) {
            run.assign(k ? k : "", kn);
            kept = &sums[QString::fromUtf8(run.data(), qsizetype(run.size()))];
            kept->resize(24, 0.0);
        }
        const int m = months.mark(sqlite3_column_int64(s, 1)) - monthBase;
        if (m < 1 || m > 12)
            continue;
        (*kept)[size_t(2 * (m - 1))] += sign * sqlite3_column_double(s, 2);
        (*kept)[size_t(2 * (m - 1) + 1)] += sign * sqlite3_column_double(s, 3);
    }
    if (!q.done())
        statFail("SrvMonthlyCompare", q.error());
    return sums;
}

// user, company, kind, account, goods, partner, employee, warehouse, fiscal year, var result.
void monthlyCompare(Call& c)
{
    sqlite3* h = statOpen(c, 10, "SrvMonthlyCompare");
    const QString kind = c.text(2).trimmed().toUpper();
    int year = int(c.integer(8));
    if (year == 0)
        year = statFiscalYear(h);
    if (kind.size() != 1 || !QStringLiteral("ABIOSJM").contains(kind) || year < 1900 || year > 9999) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    double months[24] = {};
    if (kind == QLatin1String("A")) {
        const QString account = statCond(c.text(3));
        store::Sql w(QStringLiteral("%1 AND substr(M.Date, 1, 4) = ?").arg(QLatin1String(kStatPosted)), QString::number(year));
        w += statPrefix(QStringLiteral("L.AccountID"), account);
        if (const QString co = statCond(c.text(1)); !co.isEmpty())
            w += store::Sql(QStringLiteral(" AND L.CompanyID = ?"), co);
        store::Stmt q(h, QStringLiteral("SELECT CAST(substr(M.Date, 6, 2) AS INTEGER), SUM(L.SumTo) FROM AAAAAAN L JOIN AAAAABG M "
                                        "ON M.BillID = L.BillID WHERE %1 GROUP BY 1").arg(w.text()));
        if (!q.ok())
            statFail("SrvMonthlyCompare", q.error());
        q.bindAll(w.values());
        while (q.step())
            if (const int m = int(q.integer(0)); m >= 1 && m <= 12)
                months[2 * (m - 1)] = months[2 * (m - 1) + 1] = q.real(1);
    } else {
        const bool sales = QStringLiteral("OSM").contains(kind);
        md::requireRight(c, sales ? 431 : 432, 1);
        TradeAsk a;
        a.company = c.text(1);
        a.goods = c.text(4);
        a.partner = c.text(5);
        a.employee = c.text(6);
        a.stock = c.text(7);
        const QList<int> types = sales ? QList<int>(std::begin(kStatSalesTypes), std::end(kStatSalesTypes))
                                       : QList<int>(std::begin(kStatBuyTypes), std::end(kStatBuyTypes));
        const StatSumMap sums = statMonthSums(h, sales, types, year, a, QStringLiteral("''"), false);
        const bool seesCost = sales || md::holdsRight(c, kCostRight, 1);
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            for (int i = 0; i < 24; ++i)
                months[i] += it.value()[size_t(i)] * (i % 2 == 1 && !seesCost ? 0.0 : 1.0);
    }
    wire::Packet packet;
    StatRow w(&packet, true);
    for (int m = 1; m <= 12; ++m)
        w.real(QStringLiteral("Quantity%1").arg(m, 2, 10, QLatin1Char('0')), months[2 * (m - 1)]);
    for (int m = 1; m <= 12; ++m)
        w.real(QStringLiteral("SumTo%1").arg(m, 2, 10, QLatin1Char('0')), months[2 * (m - 1) + 1]);
    w.done();
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(1);
}

// user, company, grid mode, 'J' or 'M', flat flag, nine bill types, goods, goods, partner,
// employee, warehouse, price mode, var result: every goods' months of the current fiscal year.
void wareMonthStat(Call& c)
{
    sqlite3* h = statOpen(c, 21, "SrvWareMonthStat");
    const QString mode = c.text(3).trimmed().toUpper();
    if (mode != QLatin1String("J") && mode != QLatin1String("M")) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    const bool sales = mode == QLatin1String("M");
    md::requireRight(c, sales ? 431 : 432, 1);
    QList<int> asked;
    for (int i = 5; i <= 13; ++i)
        if (const int t = int(c.integer(i)); t > 0)
            asked << t;
    TradeAsk a;
    a.company = c.text(1);
    a.partner = c.text(16);
    a.employee = c.text(17);
    a.stock = c.text(18);
    const StatSumMap sums = statMonthSums(h, sales, statSideTypes(asked, sales), statFiscalYear(h), a, QStringLiteral("L.WareID"), c.integer(19) == 1);
    const std::vector<StatRecord> recs = statLevel(c, h, QStringLiteral("AAAAAFT"), c.text(14), c.integer(4) != 0, statGoodsExtra(), "SrvWareMonthStat");
    const std::vector<StatSums> per = statRollUp(recs, sums, 24);
    const double money = sales || md::holdsRight(c, kCostRight, 1) ? 1.0 : 0.0;
    wire::Packet packet;
    bool first = true;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (per[i].empty())
            continue;
        StatRow w(&packet, first);
        first = false;
        statGoodsFields(w, recs[i]);
        double q = 0, s = 0;
        for (int m = 0; m < 12; ++m) {
            q += per[i][size_t(2 * m)];
            s += per[i][size_t(2 * m + 1)] * money;
        }
        w.real("Quantity", q).real("SumTo", s);
        for (int m = 1; m <= 12; ++m)
            w.real(QStringLiteral("Qty%1").arg(m), per[i][size_t(2 * (m - 1))]);
        for (int m = 1; m <= 12; ++m)
            w.real(QStringLiteral("Total%1").arg(m), per[i][size_t(2 * (m - 1) + 1)] * money);
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("Quantity")});
}

// --------------------------------------------------------------------------- lowest prices

// user, company, kind ('B' purchases, else sales), goods, start, end, var result: the goods'
// lines lowest price first on SubProvider.
void leastPriceList(Call& c)
{
    sqlite3* h = statOpen(c, 7, "SrvLeastPriceList");
    const QString provider = QStringLiteral("SubProvider");
    const bool buy = c.text(2).trimmed().toUpper() == QLatin1String("B") || c.text(2).trimmed().toUpper() == QLatin1String("J");
    const QString goods = c.text(3).trimmed();
    if (goods.isEmpty() || !statValidDate(c.text(4)) || !statValidDate(c.text(5))) {
        c.clearPrepared(provider);
        return c.setResult(-1);
    }
    md::requireRight(c, buy ? 432 : 431, 1);
    if (buy)
        md::requireRight(c, kCostRight, 1);
    store::Sql w(QLatin1String(kStatPosted) + QStringLiteral(" AND L.WareID = ? AND L.Orientation = 1001 AND M.BillType IN (%1)")
                                                  .arg(buy ? QStringLiteral("112, 122, 156, 163, 224") : QStringLiteral("115, 121, 152, 166, 226")),
                 goods);
    w += statPeriod(c.text(4), c.text(5));
    w += statCompany(c.text(1));
    const store::Sql sql = store::Sql::fill(QStringLiteral("SELECT substr(M.Date, 1, 10) AS DATE, IFNULL(p.LongName, '') AS LongName, L.Price AS PRICE, "
                                       "M.BillID AS BillID, M.BillType AS BILLTYPE FROM %1 L JOIN AAAAABG M ON M.BillID = L.BillID "
                                       "LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID WHERE %2 ORDER BY L.Price, M.Date DESC, M.BillID DESC LIMIT 50"),
                                            buy ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB"), w);
    c.setResult(md::prepareRowsOrThrow(c, provider, h, sql.text(), sql.values()));
}

// --------------------------------------------------------------------------- supplier goods

// A number column as its IFNULL(column, '') text reads as a number: SQLite writes a double with
// 15 digits, so only a whole one (written exactly, a negative zero without its sign) is taken as
// it is; anything else goes through the text.
double statNumberAsText(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return double(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
        if (const double d = sqlite3_column_double(s, i); std::abs(d) < 1e9 && d == std::trunc(d))
            return d + 0.0;
        break;
    default: break;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return QString::fromUtf8(p, p ? sqlite3_column_bytes(s, i) : 0).toDouble();
}

// user, company, grid mode, supplier, begin, end, var result: the sales of the goods the
// supplier delivered, per goods, with the goods' deduction rate.
void supplierWareSale(Call& c)
{
    sqlite3* h = statOpen(c, 7, "SrvSupplierWareSale");
    const QString supplier = statCond(c.text(3));
    if (supplier.isEmpty() || !statValidDate(c.text(4)) || !statValidDate(c.text(5))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 431, 1);
    TradeAsk a;
    a.company = c.text(1);
    a.begin = c.text(4);
    a.end = c.text(5);
    const StatLineWhere w = statSideParts(a, QList<int>(std::begin(kStatSalesTypes), std::end(kStatSalesTypes)));
    // The supplier's goods and the sales sums, keyed by the goods IDs' bytes as read.
    std::unordered_set<std::string> supplied;
    statEachSupplier(h, "SrvSupplierWareSale", [&](const std::string& ware, const QString& client) {
        if (client == supplier)
            supplied.insert(ware);
    });
    std::unordered_map<std::string, std::array<double, 5>> sums;
    {
        const std::unique_ptr<md::BillSet> passing = w.billSet(h);
        const store::Sql lines = store::Sql::fill(QStringLiteral("SELECT L.WareID, SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))), SUM(L.ReferQuantity), SUM(L.SumTo), SUM(L.TaxAtion), SUM(L.TaxSumTo) "
                                                                 "FROM %1 GROUP BY L.WareID"),
                                                  w.ofBillSet(QStringLiteral("AAAAABB")));
        store::Stmt q(h, lines.text());
        if (!q.ok())
            statFail("SrvSupplierWareSale", q.error());
        q.bindAll(lines.values());
        sums.reserve(supplied.size());
        sqlite3_stmt* s = q.handle();
        std::string ware;
        while (q.step()) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            ware.assign(p ? p : "", p ? size_t(sqlite3_column_bytes(s, 0)) : 0);
            if (!supplied.count(ware))
                continue;
            auto& v = sums.try_emplace(ware, std::array<double, 5>{}).first->second;
            for (int i = 0; i < 5; ++i)
                v[size_t(i)] += -1 * sqlite3_column_double(s, 1 + i);
        }
        if (!q.done())
            statFail("SrvSupplierWareSale", q.error());
    }
    // Only the fields the window reads (the list may hold every goods), written straight into
    // the packet's bytes from the goods statement: the fields and cells the goods records (the
    // level's leaves in IndexID order, their texts as read) gave.
    using FT = wire::FieldType;
    const struct {
        const char* name;
        FT type;
    } columns[] = {{"SelfID", FT::Text},    {"NodeSum", FT::Integer},  {"CodeName", FT::Text},      {"LongName", FT::Text},
                   {"STANDARD", FT::Text},  {"WareTYPE", FT::Text},    {"ProducingArea", FT::Text}, {"UNIT1", FT::Text},
                   {"UNIT2", FT::Text},     {"UNITRATE1", FT::Float},  {"DeductRate", FT::Float},   {"Quantity", FT::Float},
                   {"ReferQuantity", FT::Float}, {"SumTo", FT::Float}, {"TaxAtion", FT::Float},     {"TaxSumTo", FT::Float}};
    QList<wire::Field> fields;
    for (const auto& col : columns)
        fields.append({QLatin1String(col.name), col.type, col.type == FT::Text ? 200 : 0});
    store::PacketRows rows(fields);
    const store::Sql visible = md::visibleWhere(c, QStringLiteral("AAAAAFT"));
    store::Stmt q(h, QStringLiteral("SELECT t.SelfID, IFNULL(t.NodeSum, 0), IFNULL(t.CodeName, ''), IFNULL(t.LongName, ''), "
                                    "IFNULL(t.Standard, ''), IFNULL(t.WareType, ''), IFNULL(t.ProducingArea, ''), IFNULL(t.UnitName0, ''), "
                                    "IFNULL(t.unit2, ''), t.unitRate1, t.DeductRate FROM AAAAAFT t "
                                    "WHERE t.SelfID <> '00000' AND IFNULL(t.deleted, 0) = 0 AND IFNULL(t.NodeSum, 0) = 0 AND %1 ORDER BY t.IndexID")
                         .arg(visible.text()));
    if (!q.ok())
        statFail("SrvSupplierWareSale", q.error());
    q.bindAll(visible.values());
    sqlite3_stmt* s = q.handle();
    wire::CborOut& out = rows.cbor();
    // A text as Stmt::text reads it, then as the packet writes it.
    const auto text = [&](int i) {
        const uchar* p = sqlite3_column_text(s, i);
        const int n = p ? sqlite3_column_bytes(s, i) : 0;
        if (store::plainUtf8(p, n)) {
            out.head(3, quint64(n));
            out.raw(reinterpret_cast<const char*>(p), n);
        } else {
            rows.text(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
        }
    };
    std::string self;
    while (q.step()) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        self.assign(p ? p : "", p ? size_t(sqlite3_column_bytes(s, 0)) : 0);
        const auto it = sums.find(self);
        if (it == sums.end())
            continue;
        rows.row();
        text(0);
        rows.integer(int(q.integer(1)));
        for (int i = 2; i <= 8; ++i)
            text(i);
        rows.real(statNumberAsText(s, 9));
        rows.real(statNumberAsText(s, 10));
        rows.reals(it->second.data(), 5);
    }
    if (!q.done())
        statFail("SrvSupplierWareSale", q.error());
    // Without a row too the window reads every field.
    wire::Packet packet;
    packet.fields = fields;
    rows.finish(&packet);
    statFinish(c, std::move(packet), {});
}

// --------------------------------------------------------------------------- ranking

struct RankBasis {
    char letter;
    const char* table; // empty: member cards
    const char* key;   // the object of a sales line
};

const RankBasis kRankBases[] = {
    {'P', "AAAAAFT", "L.WareID"},  {'B', "AAAAABY", "M.ClientID"}, {'E', "AAAAADG", "M.PersonID"}, {'K', "AAAAAEO", "L.StockID"},
    {'C', "", "CAST(M.VipCardID AS TEXT)"}, {'G', "AAAAABY", ""}, {'T', "AAAAABY", ""}, {'S', "AAAAABY", ""},
};

// user, company, grid mode, basis, goods, partner, employee, department, warehouse, begin, end,
// tax mode, list flag, commission price, var result: the objects of one level by sales amount.
void saleRanking(Call& c)
{
    sqlite3* h = statOpen(c, 15, "SrvSaleRanking");
    const QString letter = c.text(3).trimmed().toUpper();
    const RankBasis* basis = nullptr;
    for (const RankBasis& r : kRankBases)
        if (letter.size() == 1 && letter[0] == QLatin1Char(r.letter))
            basis = &r;
    const int taxMode = int(c.integer(11));
    if (!basis || !statValidDate(c.text(9)) || !statValidDate(c.text(10)) || taxMode < 0 || taxMode > 2) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 494, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    const bool suppliers = QByteArray("GTS").contains(basis->letter);
    TradeAsk a;
    a.company = c.text(1);
    a.goods = c.text(4);
    a.partner = suppliers ? QString() : c.text(5);
    a.employee = c.text(6);
    a.department = c.text(7);
    a.stock = c.text(8);
    a.begin = c.text(9);
    a.end = c.text(10);
    // The basis's own ID names the level shown, not a filter of the lines.
    QString level;
    switch (basis->letter) {
    case 'P': level = a.goods; a.goods.clear(); break;
    case 'B': level = a.partner; a.partner.clear(); break;
    case 'E': level = a.employee; a.employee.clear(); break;
    case 'K': level = a.stock; a.stock.clear(); break;
    case 'G': level = c.text(5); break;
    default: break;
    }
    StatLineWhere p = statSideParts(a, QList<int>(std::begin(kStatSalesTypes), std::end(kStatSalesTypes)));
    if (taxMode == 1)
        p.lines += QStringLiteral(" AND L.TaxAtion <> 0");
    else if (taxMode == 2)
        p.lines += QStringLiteral(" AND L.TaxAtion = 0");
    // Suppliers: the sales are summed per goods and carried to the goods' suppliers. The
    // deduction only where a partner row shows it: it joins the goods to every line.
    const QString key = suppliers ? QStringLiteral("L.WareID") : QLatin1String(basis->key);
    const bool deduct = QByteArray("BGTS").contains(basis->letter);
    const QString cols = QStringLiteral("SUM((L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END))) AS q, SUM(L.SumTo) AS s, SUM(L.TaxSumTo) AS ts, SUM(L.CostSumTo) AS c, "
                                        "SUM(L.TaxAtion) AS t, %1 AS d")
                             .arg(deduct ? QStringLiteral("SUM(L.SumTo * IFNULL(g.DeductRate, 0) / 100.0)") : QStringLiteral("0"));
    const QString lines = QStringLiteral("AAAAABB L%1").arg(deduct ? QStringLiteral(" LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID") : QString());
    store::Sql sql;
    std::unique_ptr<md::BillSet> passing;
    if (key.startsWith(QLatin1String("L."))) {
        // A line's own key: the lines of the passing bills in the goods index's order, grouped
        // as it runs (a warehouse's rows are added up below).
        passing = p.billSet(h);
        sql = store::Sql::fill(QStringLiteral("SELECT %1, %2 FROM %3 WHERE ycb_bill_in(L.BillID) AND %4 GROUP BY L.WareID%5"), key, cols, lines, p.lines,
                               basis->letter == 'K' ? QStringLiteral(", L.StockID") : QString());
    } else {
        // A bill's key: each bill's lines summed in the bill index's order, then the bills.
        sql = store::Sql::fill(QStringLiteral("SELECT %1, S.q, S.s, S.ts, S.c, S.t, S.d FROM (SELECT L.BillID AS bill, %2 FROM %3 WHERE %4 "
                                              "GROUP BY L.BillID) S CROSS JOIN AAAAABG M ON M.BillID = S.bill WHERE %5"),
                               key, cols, lines, p.lines, p.bills);
    }
    StatSumMap sums;
    statGather(h, sql, 6, &sums, "SrvSaleRanking", -1);
    if (suppliers) {
        const QHash<QString, QString> supplierOf = statSuppliers(h, "SrvSaleRanking");
        // Commissioned suppliers deliver on consignment bills; joint-sales suppliers do not.
        QSet<QString> consigning;
        if (basis->letter != 'G') {
            store::Stmt q(h, QStringLiteral("SELECT DISTINCT ClientID FROM AAAAABG WHERE Draft = 2 AND BillType IN (155, 156)"));
            while (q.step())
                consigning.insert(q.text(0));
        }
        const QString only = basis->letter != 'G' ? statCond(c.text(5)) : QString();
        StatSumMap bySupplier;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            const QString s = supplierOf.value(it.key());
            if (s.isEmpty() || (basis->letter == 'S' && !consigning.contains(s)) || (basis->letter == 'T' && consigning.contains(s)) ||
                (!only.isEmpty() && !s.startsWith(only)))
                continue;
            StatSums& t = bySupplier[s];
            t.resize(6, 0.0);
            for (int i = 0; i < 6; ++i)
                t[size_t(i)] += it.value()[size_t(i)];
        }
        sums = std::move(bySupplier);
    }
    const bool flat = c.integer(12) != 0 || basis->letter == 'T' || basis->letter == 'S';
    std::vector<StatRecord> recs;
    if (basis->letter == 'C') {
        store::Stmt q(h, QStringLiteral("SELECT CAST(v.CardID AS TEXT), IFNULL(v.CardNo, ''), IFNULL(t.MemberTypeName, ''), IFNULL(substr(v.HandOutDate, 1, 10), ''), "
                                        "IFNULL(substr(v.ValidDate, 1, 10), ''), IFNULL(v.CardState, 0), IFNULL(v.HolderName, ''), IFNULL(v.HolderTel, ''), "
                                        "IFNULL(v.HolderAdd, ''), IFNULL(v.HolderID, ''), IFNULL(p.LongName, '') FROM AAAAACW v "
                                        "LEFT JOIN AAAAACZ t ON t.MemberTypeID = v.MemberTypeID LEFT JOIN AAAAABY p ON p.SelfID = v.ClientID ORDER BY v.CardID"));
        if (!q.ok())
            statFail("SrvSaleRanking", q.error());
        while (q.step()) {
            StatRecord r;
            r.selfId = q.text(0);
            for (int i = 1; i <= 10; ++i)
                r.extra << q.text(i);
            recs.push_back(std::move(r));
        }
    } else {
        QStringList extra;
        switch (basis->letter) {
        case 'P': extra = statGoodsExtra(); break;
        case 'E': extra = {QStringLiteral("Telephone"), QStringLiteral("Address"), QStringLiteral("Memo"), QStringLiteral("SaleBounty")}; break;
        case 'K': extra = {QStringLiteral("Memo")}; break;
        default: extra = statPartnerExtra(); break;
        }
        recs = statLevel(c, h, QLatin1String(basis->table), level, flat, extra, "SrvSaleRanking");
    }
    std::vector<StatSums> per = statRollUp(recs, sums, 6);
    std::vector<size_t> order;
    for (size_t i = 0; i < recs.size(); ++i)
        if (!per[i].empty())
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return per[x][1] > per[y][1]; });
    const double cost = seesCost ? 1.0 : 0.0;
    wire::Packet packet;
    bool first = true;
    for (size_t i : order) {
        const StatRecord& r = recs[i];
        const StatSums& s = per[i];
        StatRow w(&packet, first);
        first = false;
        w.text("SelfID", r.selfId).text("ParentID", r.parentId).text("CodeName", r.code).text("LongName", r.name);
        w.integer("NodeSum", r.nodeSum).integer("IndexID", r.indexId);
        w.real("Quantity", s[0]).real("SumTo", s[1]).real("TaxSumTo", s[2]).real("COSTSumTo", s[3] * cost).real("TaxAtion", s[4]);
        switch (basis->letter) {
        case 'P':
            w.text("STANDARD", r.extra.value(0)).text("WareTYPE", r.extra.value(1)).text("ProducingArea", r.extra.value(2));
            w.text("UNITNAME", r.extra.value(3)).text("UNIT2", r.extra.value(4)).text("UNITRATE1", r.extra.value(5));
            break;
        case 'E': {
            const double rate = r.extra.value(3).toDouble();
            w.text("Telephone", r.extra.value(0)).text("ADDRESS", r.extra.value(1)).text("Memo", r.extra.value(2));
            w.real("ProfitBounty", (s[1] - s[3]) * rate / 100.0 * cost).real("SaleBounty", s[1] * rate / 100.0);
            break;
        }
        case 'K': w.text("Memo", r.extra.value(0)); break;
        case 'C': {
            static const char* const names[] = {"CardNo", "MemberTypeName", "HandOutDate", "ValidDate", "CardState",
                                                "HolderName", "HolderTel", "HolderAdd", "HolderID", "ClientName"};
            for (int k = 0; k < 10; ++k)
                w.text(names[k], r.extra.value(k));
            w.text("BillClass", QStringLiteral("销售"));
            break;
        }
        default:
            w.text("Telephone", r.extra.value(0)).text("PostalCode", r.extra.value(1)).text("Linkman", r.extra.value(2));
            w.text("TAXNUMBER", r.extra.value(3)).text("BankAcount", r.extra.value(4));
            w.real("LevyRateSumTo", 0);
            // Settlement: the deduction the supplier leaves, what is owed for the sales and the
            // money paid (payments are not linked to the sales here: 0).
            w.real("DeductSumTo", s[5]).real("AllPaySumTo", s[1] - s[5]).real("DisSumTo", 0).real("PaySumTo", 0);
            break;
        }
        w.done();
    }
    statFinish(c, std::move(packet), kStatKeyFields + QStringList{QStringLiteral("Quantity")});
}


// user, company, warehouse, limit, var result: the receivable limit of every partner bound to
// the warehouse (the ranking's store limits). The limit is a partner balance row: written here
// with bound values, never by client SQL.
void storeReceiveLimit(Call& c)
{
    md::requireArgs(c, 5, "SrvStoreReceiveLimit");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString stock = c.text(2).trimmed();
    bool ok = false;
    const double limit = c.arg(3).toDouble(&ok);
    if (stock.isEmpty() || !ok || limit < 0 || !std::isfinite(limit))
        return c.setResult(-1);
    md::requireRight(c, 494, 1);
    // The limits are the partners' own fields: the partner list's modify right.
    md::requireRight(c, 304, 3);
    store::Sql sql(QStringLiteral("UPDATE AAAAABW SET ReceiveLimit = ? WHERE ClientID IN (SELECT SelfID FROM AAAAABY WHERE StockID = ? "
                                  "AND IFNULL(deleted, 0) = 0)"),
                   limit, stock);
    if (const QString co = statCond(c.text(1)); !co.isEmpty())
        sql += store::Sql(QStringLiteral(" AND CompanyID = ?"), co);
    QString error;
    if (!md::run("SrvStoreReceiveLimit", db, sql.text(), sql.values(), &error))
        statFail("SrvStoreReceiveLimit", error);
    c.setResult(db.changes());
}

} // namespace statistics

void registerStatisticsMethods()
{
    Registry& r = Registry::instance();
    r.add({1109, QStringLiteral("SrvWareTradeStat"), Access::Operator, Tx::None, statistics::wareTradeStat});
    r.add({1140, QStringLiteral("SrvMonthlyCompare"), Access::Operator, Tx::None, statistics::monthlyCompare});
    r.add({30046, QStringLiteral("SrvWareMonthStat"), Access::Operator, Tx::None, statistics::wareMonthStat});
    r.add({1147, QStringLiteral("SrvLeastPriceList"), Access::Operator, Tx::None, statistics::leastPriceList});
    r.add({1321, QStringLiteral("SrvSupplierWareSale"), Access::Operator, Tx::None, statistics::supplierWareSale});
    r.add({1097, QStringLiteral("SrvSaleRanking"), Access::Operator, Tx::None, statistics::saleRanking});
    r.add({0, QStringLiteral("SrvStoreReceiveLimit"), Access::Operator, Tx::Write, statistics::storeReceiveLimit});
}

} // namespace server
