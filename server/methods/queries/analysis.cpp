// The sales and purchase analysis (1273): one method for the 35 report kinds of the analysis
// window. Detail kinds list the posted lines grouped by goods, partner, employee, warehouse or
// member card; statistics sum them per object of one class level, grouped by bill type;
// distributions spread the goods over the employees, warehouses or partners of a class; the stock
// kinds plan replenishment and measure overstock from the lots. Sales lines are stored with the
// stock sign (out negative), so the sales side negates them: a sale counts positive, a return or
// a red copy negative. Only the schema's own names reach SQL text; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/Schema.h"
#include "server/store/CborBlock.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"
#include "wire/Value.h"

#include <sqlite3.h>

#include <QDate>
#include <QRegularExpression>
#include <QtEndian>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

namespace analysis {

constexpr int kCostRight = 529;
constexpr int kMaxObjects = 200;

enum class Family { Detail, Statistics, Distribution, Stock };
enum class Dim { None, Goods, Employee, Partner, Warehouse, Card };
enum class Stat { None, Returns, Types, Exchanges };

struct KindDef {
    char kind;
    int right;
    Family family;
    Dim dim;      // detail: the grouping object; statistics and distributions: the rows
    bool sales;   // the side of the lines
    Stat stat;
    Dim objects;  // distributions: the column objects
};

// The kinds of the window, with the right its menu item tests.
const KindDef kKinds[] = {
    {'0', 477, Family::Detail, Dim::Goods, false, Stat::None, Dim::None},
    {'4', 477, Family::Detail, Dim::Partner, false, Stat::None, Dim::None},
    {'9', 477, Family::Detail, Dim::Employee, false, Stat::None, Dim::None},
    {'V', 477, Family::Detail, Dim::Warehouse, false, Stat::None, Dim::None},
    {'M', 478, Family::Detail, Dim::Goods, true, Stat::None, Dim::None},
    {'N', 478, Family::Detail, Dim::Partner, true, Stat::None, Dim::None},
    {'6', 478, Family::Detail, Dim::Employee, true, Stat::None, Dim::None},
    {'7', 478, Family::Detail, Dim::Warehouse, true, Stat::None, Dim::None},
    {'K', 478, Family::Detail, Dim::Card, true, Stat::None, Dim::None},
    {'1', 475, Family::Statistics, Dim::Employee, false, Stat::Returns, Dim::None},
    {'2', 475, Family::Statistics, Dim::Warehouse, false, Stat::Returns, Dim::None},
    {'A', 475, Family::Statistics, Dim::Partner, false, Stat::Returns, Dim::None},
    {'B', 475, Family::Statistics, Dim::Goods, false, Stat::Returns, Dim::None},
    {'3', 474, Family::Statistics, Dim::Warehouse, true, Stat::Returns, Dim::None},
    {'T', 474, Family::Statistics, Dim::Partner, true, Stat::Returns, Dim::None},
    {'W', 474, Family::Statistics, Dim::Goods, true, Stat::Returns, Dim::None},
    {'Y', 474, Family::Statistics, Dim::Employee, true, Stat::Returns, Dim::None},
    {'I', 473, Family::Statistics, Dim::Employee, false, Stat::Types, Dim::None},
    {'U', 473, Family::Statistics, Dim::Partner, false, Stat::Types, Dim::None},
    {'X', 473, Family::Statistics, Dim::Goods, false, Stat::Types, Dim::None},
    {'L', 472, Family::Statistics, Dim::Partner, true, Stat::Types, Dim::None},
    {'S', 472, Family::Statistics, Dim::Goods, true, Stat::Types, Dim::None},
    {'Z', 472, Family::Statistics, Dim::Employee, true, Stat::Types, Dim::None},
    {'G', 476, Family::Statistics, Dim::Goods, true, Stat::Exchanges, Dim::None},
    {'P', 476, Family::Statistics, Dim::Employee, true, Stat::Exchanges, Dim::None},
    {'Q', 476, Family::Statistics, Dim::Partner, true, Stat::Exchanges, Dim::None},
    {'R', 476, Family::Statistics, Dim::Warehouse, true, Stat::Exchanges, Dim::None},
    {'5', 432, Family::Distribution, Dim::Goods, false, Stat::None, Dim::Employee},
    {'H', 432, Family::Distribution, Dim::Goods, false, Stat::None, Dim::Warehouse},
    {'J', 432, Family::Distribution, Dim::Goods, false, Stat::None, Dim::Partner},
    {'8', 495, Family::Distribution, Dim::Goods, true, Stat::None, Dim::Employee},
    {'C', 495, Family::Distribution, Dim::Goods, true, Stat::None, Dim::Warehouse},
    {'F', 495, Family::Distribution, Dim::Goods, true, Stat::None, Dim::Partner},
    {'D', 480, Family::Stock, Dim::Goods, false, Stat::None, Dim::None},
    {'E', 479, Family::Stock, Dim::Goods, false, Stat::None, Dim::None},
};

[[noreturn]] void failRead(const QString& error)
{
    throw MethodError((QStringLiteral("SrvSellBuyAnalyse: ") + error).toStdString());
}

const KindDef* findKind(const QString& letter)
{
    if (letter.size() != 1)
        return nullptr;
    for (const KindDef& k : kKinds)
        if (QLatin1Char(k.kind) == letter[0])
            return &k;
    return nullptr;
}

const char* const kSalesTypes = "115, 116, 120, 121, 152, 166, 226, 227";
const char* const kPurchaseTypes = "112, 113, 119, 122, 150, 156, 163, 224, 225";

struct DimInfo {
    const char* table;
    const char* lineKey; // the object of a line
    const char* function; // the table function of the operator's visible records
};

DimInfo dimInfo(Dim d)
{
    switch (d) {
    case Dim::Goods: return {"AAAAAFT", "L.WareID", "AAAAANV"};
    case Dim::Employee: return {"AAAAADG", "M.PersonID", "AAAAAND"};
    case Dim::Partner: return {"AAAAABY", "M.ClientID", "AAAAAMR"};
    case Dim::Warehouse: return {"AAAAAEO", "L.StockID", "AAAAANN"};
    case Dim::Card: return {"AAAAACW", "M.VipCardID", ""};
    case Dim::None: break;
    }
    return {"", "", ""};
}

// The request as the window sends it.
struct Request {
    QString user, company, classId, begin, end, stock, goods, employee, partner, basis, planDate, cardNo;
    int gridMode = 0, planNumber = 0;
};

// "", "00000" and the list marker all mean no restriction.
QString condition(const QString& id)
{
    const QString s = id.trimmed();
    return s == md::kRoot || s == QLatin1String("ALL_LIST") ? QString() : s;
}

// The lines of one side that the request's period and conditions leave, as a WHERE text on
// lines `L` and masters `M`; `skip` leaves one object's condition out (the distribution total).
// A period bound given with times compares the whole stamp, else the day; empty: no condition.
store::Sql periodBound(const QString& text, const char* op)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return store::Sql(t.size() > 10 ? QStringLiteral("IFNULL(M.DateTimes, M.Date) %1 ?").arg(QLatin1String(op))
                                    : QStringLiteral("substr(M.Date, 1, 10) %1 ?").arg(QLatin1String(op)),
                      t);
}

store::Sql cardCondition(const Request& r)
{
    if (r.cardNo.trimmed().isEmpty())
        return {};
    return store::Sql(QStringLiteral("M.VipCardID IN (SELECT CardID FROM AAAAACW WHERE CardNo = ?)"), r.cardNo.trimmed());
}

store::Where lineWhere(const Request& r, bool sales, Dim skip = Dim::None)
{
    store::Where w;
    w.add(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(L.WareID, '') <> '' AND M.BillType IN (%1) "
                         "AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType IN (119, 120)))")
              .arg(QLatin1String(sales ? kSalesTypes : kPurchaseTypes)));
    w.add(periodBound(r.begin, ">=")).add(periodBound(r.end, "<="));
    if (const QString co = condition(r.company); !co.isEmpty())
        w.add(QStringLiteral("M.CompanyID = ?"), co);
    const struct {
        Dim dim;
        const QString* id;
    } objects[] = {{Dim::Warehouse, &r.stock}, {Dim::Goods, &r.goods}, {Dim::Employee, &r.employee}, {Dim::Partner, &r.partner}};
    for (const auto& o : objects) {
        const QString id = condition(*o.id);
        if (id.isEmpty() || o.dim == skip)
            continue;
        w.add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(QLatin1String(dimInfo(o.dim).lineKey)), id, id);
    }
    w.add(cardCondition(r));
    return w;
}

QString lineTable(bool sales) { return sales ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP"); }

// A line's object ID as the statement gives it: its UTF-8 bytes, "" for a null.
std::string_view utf8At(sqlite3_stmt* s, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(s, i))) : std::string_view();
}

// The same of a value: the statement's column or a value kept.
std::string_view utf8Of(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string_view(t, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

// Off, the statistics and distributions test every line's bill in the statement as before
// (the tests compare the two).
bool& billsTestedOnce()
{
    static bool on = true;
    return on;
}

// The lines lineWhere leaves, read in table order without the bills joined: the conditions of a
// bill are tested once per bill by its own statement, which also gives the bill's values. The
// conditions are lineWhere's, split into the bill's and the line's: the orientation test, the
// one that reads both, is made of a flag from each. `exprs` name columns of L or of M.
class SideLines {
public:
    // `wareRange`: the goods tested as `L.WareID > ''`, which in a text column leaves the same
    // lines as the IFNULL test and is the condition of the purchase lines' covering index
    // (ix_AAAAAAP_AnalysisLines), so that only such a statement reads it.
    // `rows`, when not empty, the range of the lines' row IDs read (from, to without it).
    SideLines(sqlite3* h, const Request& r, bool sales, const QStringList& exprs, Dim skip = Dim::None, const QString& billCondition = QString(),
              bool wareRange = false, std::pair<qint64, qint64> rows = {})
    {
        store::Where bill, line;
        bill.add(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%1)").arg(QLatin1String(sales ? kSalesTypes : kPurchaseTypes)));
        line.add(wareRange ? QStringLiteral("L.WareID > '' AND L.Orientation IN (1001, 1002)")
                           : QStringLiteral("IFNULL(L.WareID, '') <> '' AND L.Orientation IN (1001, 1002)"));
        bill.add(periodBound(r.begin, ">=")).add(periodBound(r.end, "<="));
        if (const QString co = condition(r.company); !co.isEmpty())
            bill.add(QStringLiteral("M.CompanyID = ?"), co);
        const struct {
            Dim dim;
            const QString* id;
        } objects[] = {{Dim::Warehouse, &r.stock}, {Dim::Goods, &r.goods}, {Dim::Employee, &r.employee}, {Dim::Partner, &r.partner}};
        for (const auto& o : objects) {
            const QString id = condition(*o.id);
            if (id.isEmpty() || o.dim == skip)
                continue;
            const QString key = QLatin1String(dimInfo(o.dim).lineKey);
            (key.startsWith(QLatin1String("L.")) ? line : bill).add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(key), id, id);
        }
        bill.add(cardCondition(r));
        // A condition of the caller's own, without values, joined as it comes (" AND ...").
        const QString billText = bill.text() + billCondition;
        QStringList lineSelect{QStringLiteral("L.BillID"), QStringLiteral("L.Orientation = 1001")};
        QStringList billSelect{QStringLiteral("M.BillType IN (119, 120)")};
        for (const QString& e : exprs) {
            const bool ofBill = e.contains(QLatin1String("M.")) && !e.contains(QLatin1String("L."));
            QStringList& select = ofBill ? billSelect : lineSelect;
            m_from.push_back({ofBill, int(select.size())});
            select << e;
        }
        const bool everyLine = line.values().isEmpty();
        if (rows.second > rows.first)
            line.add(QStringLiteral("L.rowid >= ? AND L.rowid < ?"), rows.first, rows.second);
        m_lines = std::make_unique<store::Stmt>(h, QStringLiteral("SELECT %1 FROM %2 L WHERE %3")
                                                       .arg(lineSelect.join(QStringLiteral(", ")), lineTable(sales), line.text()));
        m_bill = std::make_unique<store::Stmt>(h, QStringLiteral("SELECT %1 FROM AAAAABG M WHERE M.BillID = ? AND %2")
                                                      .arg(billSelect.join(QStringLiteral(", ")), billText));
        m_lines->bindAll(line.values());
        m_billBinds = bill.values();
        // Every line of the table read, its bills come from one read of those that pass rather
        // than a statement each (at the first line): the bills are most of the time of a long list.
        if (everyLine) {
            m_allBillsSql = QStringLiteral("SELECT M.BillID, %1 FROM AAAAABG M WHERE %2").arg(billSelect.join(QStringLiteral(", ")), billText);
            // Lines are stored as their bills post: a range of them holds about the bills from its
            // first line's to its last line's. Those are read at once, any other as it is met.
            if (rows.second > rows.first) {
                const QString edge = QStringLiteral("SELECT BillID FROM %1 WHERE rowid >= ? AND rowid < ? AND typeof(BillID) = 'integer' "
                                                    "ORDER BY rowid %2 LIMIT 1");
                const QVariant a = store::scalar(h, edge.arg(lineTable(sales), QStringLiteral("ASC")), {rows.first, rows.second});
                const QVariant b = store::scalar(h, edge.arg(lineTable(sales), QStringLiteral("DESC")), {rows.first, rows.second});
                if (a.isValid() && b.isValid() && !a.isNull() && !b.isNull()) {
                    m_billsFrom = std::min(a.toLongLong(), b.toLongLong());
                    m_billsTo = std::max(a.toLongLong(), b.toLongLong());
                    m_allBillsSql += QStringLiteral(" AND M.BillID >= %1 AND M.BillID <= %2").arg(m_billsFrom).arg(m_billsTo);
                }
            }
        }
    }

    bool ok() const { return m_lines->ok() && m_bill->ok(); }
    QString error() const { return !m_lines->error().isEmpty() ? m_lines->error() : m_bill->error(); }

    // The next line that passes; false at the end or on an error.
    bool next()
    {
        if (!m_allBillsSql.isEmpty())
            readAllBills();
        sqlite3_stmt* ls = m_lines->handle();
        while (m_lines->step()) {
            // A line without a bill (or a bill ID of another type) finds none, as in the join.
            sqlite3_value* billId = sqlite3_column_value(ls, 0); // read once: a value's readers cost less
            const int t = sqlite3_value_type(billId);
            if (t == SQLITE_INTEGER) {
                const qint64 id = sqlite3_value_int64(billId);
                if (!m_current || id != m_currentId) {
                    // Lines read in goods order take their bills in turn: the bills met lately
                    // are found without the map.
                    Recent& recent = m_recent[size_t(id) & (std::size(m_recent) - 1)];
                    if (recent.row && recent.id == id) {
                        m_current = recent.row;
                    } else {
                        auto it = m_bills.find(id);
                        if (it != m_bills.end()) {
                            m_current = &it->second; // a node of the map stays where it is
                        } else if (m_allBills && id >= m_billsFrom && id <= m_billsTo) {
                            m_current = &m_failing;
                        } else {
                            it = m_bills.emplace(id, BillRow()).first;
                            if (!readBill(ls, &it->second))
                                return false;
                            m_current = &it->second;
                        }
                        recent = {id, m_current};
                    }
                    m_currentId = id;
                }
                m_lineBillId = id;
            } else if (t == SQLITE_FLOAT) {
                if (!readBill(ls, &m_uncached))
                    return false;
                m_current = &m_uncached;
                m_currentId = 0;
                m_lineBillId = sqlite3_value_int64(billId);
            } else {
                continue;
            }
            if (!m_current->passes)
                continue;
            // Orientation 1001, or 1002 on an exchange bill.
            if (sqlite3_column_int(ls, 1) != 1 && sqlite3_value_int(m_current->values[0].get()) != 1)
                continue;
            return true;
        }
        return false;
    }
    bool done() const { return m_lines->done() && m_bill->error().isEmpty(); }
    // The line's bill ID as an integer, as sqlite3_column_int64 reads it.
    qint64 billId() const { return m_lineBillId; }

    // The statement of the lines and where a line's expression stands in it.
    sqlite3_stmt* lineStmt() const { return m_lines->handle(); }
    int lineColumn(int i) const { return m_from[size_t(i)].bill ? -1 : m_from[size_t(i)].column; }

    // Expression i of the line read: a bill's from the values kept, a line's from the statement.
    double real(int i) const
    {
        const From& f = m_from[size_t(i)];
        return f.bill ? sqlite3_value_double(bill(f)) : sqlite3_column_double(m_lines->handle(), f.column);
    }
    qint64 integer(int i) const
    {
        const From& f = m_from[size_t(i)];
        return f.bill ? sqlite3_value_int64(bill(f)) : sqlite3_column_int64(m_lines->handle(), f.column);
    }
    bool isNull(int i) const
    {
        const From& f = m_from[size_t(i)];
        return (f.bill ? sqlite3_value_type(bill(f)) : sqlite3_column_type(m_lines->handle(), f.column)) == SQLITE_NULL;
    }
    // The UTF-8 bytes, "" for a null.
    std::string_view utf8(int i) const
    {
        const From& f = m_from[size_t(i)];
        return f.bill ? utf8Of(bill(f)) : utf8At(m_lines->handle(), f.column);
    }
    QString text(int i) const
    {
        const std::string_view u = utf8(i);
        return isNull(i) ? QString() : QString::fromUtf8(u.data(), qsizetype(u.size()));
    }

private:
    struct From {
        bool bill;
        int column;
    };
    sqlite3_value* bill(const From& f) const { return m_current->values[size_t(f.column)].get(); }

    struct ValueFree {
        void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
    };
    struct BillRow {
        bool passes = false;
        std::vector<std::unique_ptr<sqlite3_value, ValueFree>> values;
    };

    // Every bill that passes with its values; on an error the bills are read one by one.
    void readAllBills()
    {
        store::Stmt all(sqlite3_db_handle(m_bill->handle()), std::exchange(m_allBillsSql, QString()));
        all.bindAll(m_billBinds);
        sqlite3_stmt* as = all.handle();
        while (all.step()) {
            if (sqlite3_column_type(as, 0) != SQLITE_INTEGER)
                continue;
            BillRow& row = m_bills[sqlite3_column_int64(as, 0)];
            row.passes = true;
            for (int i = 1; i < sqlite3_column_count(as); ++i)
                row.values.emplace_back(sqlite3_value_dup(sqlite3_column_value(as, i)));
        }
        m_allBills = all.ok() && all.error().isEmpty();
        if (!m_allBills)
            m_bills.clear();
    }

    // The bill of the line's bill ID: whether it passes, and its values kept.
    bool readBill(sqlite3_stmt* ls, BillRow* row)
    {
        sqlite3_stmt* bs = m_bill->handle();
        m_bill->reset();
        sqlite3_bind_value(bs, 1, sqlite3_column_value(ls, 0));
        for (int i = 0; i < m_billBinds.size(); ++i)
            m_bill->bind(i + 2, m_billBinds[i]);
        row->passes = m_bill->step();
        row->values.clear();
        if (row->passes)
            for (int i = 0; i < sqlite3_column_count(bs); ++i)
                row->values.emplace_back(sqlite3_value_dup(sqlite3_column_value(bs, i)));
        m_bill->reset();
        return m_bill->error().isEmpty();
    }

    std::vector<From> m_from;
    std::unique_ptr<store::Stmt> m_lines, m_bill;
    QVariantList m_billBinds;
    std::unordered_map<qint64, BillRow> m_bills;
    struct Recent {
        qint64 id = 0;
        const BillRow* row = nullptr;
    } m_recent[64];
    BillRow m_uncached;
    // With m_allBills the map holds every bill that passes: any other fails.
    QString m_allBillsSql;
    bool m_allBills = false;
    // The bill IDs that read holds.
    qint64 m_billsFrom = std::numeric_limits<qint64>::min(), m_billsTo = std::numeric_limits<qint64>::max();
    const BillRow m_failing;
    const BillRow* m_current = nullptr;
    qint64 m_currentId = 0;
    qint64 m_lineBillId = 0;
};

// Byte strings interned under dense ids 0, 1, ...: an open-addressed table over one block of
// bytes, for the tens of thousands of IDs a list meets (a node per key costs more than the key).
class ByteKeys {
public:
    // The id of `key`, or -1.
    qint64 find(std::string_view key) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 h = hash(key);
        for (size_t at = h & m_mask;; at = (at + 1) & m_mask) {
            const quint32 e = m_slots[at];
            if (e == 0)
                return -1;
            if (m_hashes[e - 1] == h && view(e - 1) == key)
                return qint64(e - 1);
        }
    }
    // The id of `key`, added when new; `fresh` says which.
    quint32 add(std::string_view key, bool* fresh)
    {
        if ((m_hashes.size() + 1) * 4 > m_slots.size() * 3)
            grow();
        const quint32 h = hash(key);
        size_t at = h & m_mask;
        for (;; at = (at + 1) & m_mask) {
            const quint32 e = m_slots[at];
            if (e == 0)
                break;
            if (m_hashes[e - 1] == h && view(e - 1) == key) {
                *fresh = false;
                return e - 1;
            }
        }
        m_bytes.append(key.data(), key.size());
        m_ends.push_back(quint32(m_bytes.size()));
        m_hashes.push_back(h);
        m_slots[at] = quint32(m_hashes.size());
        *fresh = true;
        return quint32(m_hashes.size() - 1);
    }
    // Valid until the next add.
    std::string_view view(quint32 id) const
    {
        const quint32 from = id == 0 ? 0 : m_ends[id - 1];
        return std::string_view(m_bytes.data() + from, m_ends[id] - from);
    }
    size_t size() const { return m_hashes.size(); }

private:
    static quint32 hash(std::string_view k)
    {
        quint64 h = 0x9E3779B97F4A7C15ull ^ k.size();
        size_t i = 0;
        for (; i + 8 <= k.size(); i += 8) {
            quint64 w;
            memcpy(&w, k.data() + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        if (i < k.size()) {
            quint64 w = 0;
            memcpy(&w, k.data() + i, k.size() - i);
            h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        }
        h ^= h >> 29;
        h *= 0xFF51AFD7ED558CCDull;
        return quint32(h ^ (h >> 32));
    }
    void grow()
    {
        const size_t n = m_slots.empty() ? 64 : m_slots.size() * 2;
        m_slots.assign(n, 0);
        m_mask = n - 1;
        for (quint32 e = 0; e < m_hashes.size(); ++e) {
            size_t at = m_hashes[e] & m_mask;
            while (m_slots[at] != 0)
                at = (at + 1) & m_mask;
            m_slots[at] = e + 1;
        }
    }
    std::string m_bytes;
    std::vector<quint32> m_ends, m_hashes, m_slots;
    size_t m_mask = 0;
};

struct Utf8KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Values per object ID found by the ID's bytes, so that a line makes no text of its own; toHash
// gives them keyed by their text, inserted in the order the IDs were first met.
template <class V>
class Utf8Keyed {
public:
    V& at(std::string_view key)
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) {
            it = m_map.emplace(std::string(key), V()).first;
            m_order.push_back(&*it);
        }
        return it->second;
    }

    // f(key, value) in the order the keys were first met.
    template <class F>
    void forEach(F f) const
    {
        for (const auto* e : m_order)
            f(e->first, e->second);
    }

    QHash<QString, V> toHash()
    {
        QHash<QString, V> out;
        for (auto* e : m_order) {
            const QString key = QString::fromUtf8(e->first.data(), qsizetype(e->first.size()));
            if (auto found = out.find(key); found != out.end())
                found->add(e->second); // two byte forms of one text
            else
                out.insert(key, std::move(e->second));
        }
        m_order.clear();
        m_map.clear();
        return out;
    }

private:
    std::unordered_map<std::string, V, Utf8KeyHash, std::equal_to<>> m_map;
    std::vector<std::pair<const std::string, V>*> m_order;
};

// --------------------------------------------------------------------------- detail lists

// Off, the detail lists join their name tables and sort in the statement as before (the tests
// compare the two).
bool& detailNameMaps()
{
    static bool on = true;
    return on;
}

// How often a detail list was left to the reference statement after all (the tests watch it).
int& detailFastGaveUp()
{
    static int n = 0;
    return n;
}

// The names a detail list shows, read once per call into maps that the statement looks up
// through ycb_analysis_name(slot, key) instead of one index seek per line and joined table.
// Values are kept as SQLite's own, so a name reads exactly as the join would give it.
namespace detailnames {

// A value as SQLite gave it: its storage class, its number or the place of its bytes, and the
// length of its text (a number's as SQLite writes it).
struct Stored {
    int type = SQLITE_NULL;
    int bytes = 0;
    qint64 i = 0;
    double d = 0;
    quint32 at = 0; // text and blob: in the table's bytes
};

// One table's rows by their key, each row's values in slot order.
struct Table {
    ByteKeys keys;
    int columns = 0;
    std::vector<Stored> values; // row by row
    std::string bytes;
    // The last row found: a bill's lines share their partner, employee, branch and type.
    std::string lastKey;
    qint64 last = -1;
    bool lastSet = false;

    // The row of `key`, -1 for none.
    qint64 find(std::string_view key)
    {
        if (lastSet && key == lastKey)
            return last;
        last = keys.find(key);
        lastKey.assign(key);
        lastSet = true;
        return last;
    }
    const Stored& value(qint64 row, int column) const { return values[size_t(row) * size_t(columns) + size_t(column)]; }
    const char* data(const Stored& v) const { return bytes.data() + v.at; }
};

struct Slot {
    int table;
    int column;
};

struct Names {
    std::vector<Table> tables;
    std::vector<Slot> lookups;
};

thread_local Names* t_names = nullptr;

// Whether a key can equal a table's: a null equals nothing, nor does a blob equal a text.
bool joinable(sqlite3_value* key)
{
    const int t = sqlite3_value_type(key);
    return t != SQLITE_NULL && t != SQLITE_BLOB;
}

void nameOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Names* n = t_names;
    const int slot = sqlite3_value_int(argv[0]);
    if (!n || slot < 0 || slot >= int(n->lookups.size()) || !joinable(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Slot& s = n->lookups[size_t(slot)];
    Table& t = n->tables[size_t(s.table)];
    const qint64 row = t.find(utf8Of(argv[1]));
    if (row < 0)
        return sqlite3_result_null(ctx);
    const Stored& v = t.value(row, s.column);
    switch (v.type) {
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, v.i);
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, v.d);
    // The map outlives the statement: no copy.
    case SQLITE_TEXT: return sqlite3_result_text(ctx, t.data(v), v.bytes, SQLITE_STATIC);
    case SQLITE_BLOB: return sqlite3_result_blob(ctx, t.data(v), v.bytes, SQLITE_STATIC);
    default: return sqlite3_result_null(ctx);
    }
}

// A SQL function of the analysis, registered once per connection: `probe` calls it, and fails
// to prepare while it is missing.
bool ensureSqlFunction(sqlite3* h, const char* probe, const char* name, int args,
                       void (*fn)(sqlite3_context*, int, sqlite3_value**))
{
    sqlite3_stmt* st = nullptr;
    const bool known = sqlite3_prepare_v2(h, probe, -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    return known || sqlite3_create_function_v2(h, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn, nullptr, nullptr,
                                               nullptr) == SQLITE_OK;
}

// The function once per connection; it reads the names of the call running on this thread.
bool ensureFunction(sqlite3* h) { return ensureSqlFunction(h, "SELECT ycb_analysis_name(0, NULL)", "ycb_analysis_name", 2, &nameOf); }

// Reads `columns` of `table` by `key`; false when the key is not unique (the join would repeat
// a line) or the read fails, and the join is kept.
bool loadTable(sqlite3* h, const char* table, const char* key, const QStringList& columns, Table* out)
{
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(QLatin1String(key), columns.join(QStringLiteral(", ")), QLatin1String(table));
    store::Stmt st(h, sql);
    sqlite3_stmt* s = st.handle();
    if (!s)
        return false;
    out->columns = int(columns.size());
    while (st.step()) {
        if (!detailnames::joinable(sqlite3_column_value(s, 0)))
            continue; // never equal to a line's
        bool fresh = false;
        out->keys.add(utf8At(s, 0), &fresh);
        if (!fresh)
            return false;
        for (int i = 0; i < columns.size(); ++i) {
            Stored v;
            v.type = sqlite3_column_type(s, i + 1); // before any conversion
            if (v.type == SQLITE_INTEGER)
                v.i = sqlite3_column_int64(s, i + 1);
            else if (v.type == SQLITE_FLOAT)
                v.d = sqlite3_column_double(s, i + 1);
            if (v.type == SQLITE_BLOB) {
                v.bytes = sqlite3_column_bytes(s, i + 1);
                v.at = quint32(out->bytes.size());
                if (v.bytes > 0)
                    out->bytes.append(static_cast<const char*>(sqlite3_column_blob(s, i + 1)), size_t(v.bytes));
            } else if (v.type != SQLITE_NULL) {
                const std::string_view text = utf8At(s, i + 1);
                v.bytes = int(text.size());
                if (v.type == SQLITE_TEXT) {
                    v.at = quint32(out->bytes.size());
                    out->bytes.append(text);
                }
            }
            out->values.push_back(v);
        }
        if (out->bytes.size() > size_t(0x7fffffff))
            return false;
    }
    return st.ok() && st.error().isEmpty();
}

// Sets the names of the running call for as long as it lives.
class Scope {
public:
    explicit Scope(Names* n) : m_previous(t_names) { t_names = n; }
    ~Scope() { t_names = m_previous; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Names* m_previous;
};

} // namespace detailnames


// The detail list read without the statement's sort: the lines in table order, each bill's own
// cells made once, the rows sorted here by the list's order and sent as the reference statement
// (stmtToEncodedPacket) would send them: the same field types and sizes, the same cell bytes.
// Anything whose bytes could depend on the order met (a field of mixed value types, a key of a
// type sorted otherwise) gives up, and the caller runs the reference statement.
namespace detailfast {

struct OutField {
    QString name, expr;
};

enum class Kind { Unknown, Integer, Float, Text, Blob, Other };

// The kind a declared column type gives, as the packet builder reads it; `size` a declared width.
Kind declaredKind(const char* decl, int* size)
{
    *size = 0;
    if (!decl || !*decl)
        return Kind::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (const int open = d.indexOf('('); open >= 0) {
        bool ok = false;
        const int close = d.indexOf(')', open);
        const int comma = d.indexOf(',', open);
        const int end = comma > open && comma < close ? comma : close;
        const int n = d.mid(open + 1, end - open - 1).trimmed().toInt(&ok);
        if (ok && n > 0)
            *size = n;
    }
    if (d.contains("INT"))
        return Kind::Integer;
    if (d.contains("BOOL") || d.startsWith("BIT") || d.contains("DATE") || d.contains("TIME"))
        return Kind::Other;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUMERIC") || d.contains("MONEY") || d.contains("DECIMAL"))
        return Kind::Float;
    if (d.contains("BLOB") || d.contains("IMAGE") || d.contains("BINARY"))
        return Kind::Blob;
    return Kind::Text;
}

Kind storageKind(int t)
{
    switch (t) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Float;
    case SQLITE_BLOB: return Kind::Blob;
    case SQLITE_TEXT: return Kind::Text;
    default: return Kind::Unknown;
    }
}


// What a field's values tell its type and width.
struct FieldState {
    Kind declared = Kind::Unknown;
    int declaredSize = 0;
    bool bill = false; // made once per bill
    int column = 0;    // in its statement
    int slot = -1;     // undeclared: its place among the undeclared fields of its side
    int packed = -1;   // a line's number read through ycb_analysis_reals: its place there
    int width = 0;
    bool sawText = false, sawInteger = false, unmeasured = false;
};

using Out = store::CborBlock;

// The numbers of a line's declared number columns in one value: the API's readers cost more per
// column than the statement's own evaluation. A blob of an 8-byte mask of the integers among them,
// then each as the packet writes a number of a number field (0xfb and its bits); null when any is
// not a number, and the line's columns are then read one by one. The blob lives until the next
// call on this thread: the reader takes it before the next step.
void packReals(sqlite3_context* ctx, int n, sqlite3_value** argv)
{
    thread_local std::vector<char> buf;
    if (n > 64)
        return sqlite3_result_null(ctx);
    buf.resize(8 + 9 * size_t(n));
    quint64 integers = 0;
    char* p = buf.data() + 8;
    for (int i = 0; i < n; ++i, p += 9) {
        const int t = sqlite3_value_type(argv[i]);
        if (t != SQLITE_FLOAT && t != SQLITE_INTEGER)
            return sqlite3_result_null(ctx);
        if (t == SQLITE_INTEGER)
            integers |= quint64(1) << i;
        const double d = sqlite3_value_double(argv[i]);
        quint64 bits;
        memcpy(&bits, &d, sizeof bits);
        p[0] = char(0xfb);
        qToBigEndian<quint64>(bits, p + 1);
    }
    memcpy(buf.data(), &integers, 8);
    sqlite3_result_blob(ctx, buf.data(), int(buf.size()), SQLITE_STATIC);
}

bool ensureReals(sqlite3* h) { return detailnames::ensureSqlFunction(h, "SELECT ycb_analysis_reals(1.0)", "ycb_analysis_reals", -1, &packReals); }

// What a cell of storage class t tells its field; `bytes` gives the length of its text, read only
// when the width needs it. Texts report their widest value; a number in a text field counts as
// its text. An undeclared field is a text one only if its first value in the list's order is: a
// number met before any text is left unmeasured, and the list gives up if that field turns text.
template <class Bytes>
void noteCell(FieldState& f, int t, Bytes bytes)
{
    if (t == SQLITE_NULL)
        return;
    if (t == SQLITE_INTEGER)
        f.sawInteger = true;
    else if (t == SQLITE_TEXT)
        f.sawText = true;
    if (f.declared == Kind::Text && f.declaredSize == 0) {
        f.width = std::max(f.width, bytes());
    } else if (f.declared == Kind::Unknown) {
        if (f.sawText)
            f.width = std::max(f.width, bytes());
        else
            f.unmeasured = true;
    }
}

// One cell of a column's value, as the packet builder writes it for a field of that declaration;
// the value's storage class returned. The value is read through the column once (a value's
// readers cost less than the statement's).
int encodeCell(Out& w, sqlite3_value* v, Kind declared)
{
    const int t = sqlite3_value_type(v);
    switch (t) {
    case SQLITE_NULL: w.null(); break;
    case SQLITE_INTEGER:
        if (declared == Kind::Float)
            w.real(sqlite3_value_double(v));
        else
            w.integer(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT: w.real(sqlite3_value_double(v)); break;
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        w.head(2, quint64(n));
        w.raw(static_cast<const char*>(p), n);
        break;
    }
    default: {
        const uchar* p = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        if (store::plainUtf8(p, n)) {
            w.head(3, quint64(n));
            w.raw(reinterpret_cast<const char*>(p), n);
        } else {
            w.text(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
        }
        break;
    }
    }
    return t;
}

int writeCell(Out& w, sqlite3_stmt* s, int i, FieldState& f)
{
    sqlite3_value* v = sqlite3_column_value(s, i);
    // Most of a line's cells: a number of a declared number field, which tells the field no width.
    if (f.declared == Kind::Float) {
        const int t = sqlite3_value_type(v);
        if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) {
            w.real(sqlite3_value_double(v));
            f.sawInteger = f.sawInteger || t == SQLITE_INTEGER;
            return t;
        }
    }
    const int t = encodeCell(w, v, f.declared);
    noteCell(f, t, [&] { return sqlite3_value_bytes(v); });
    return t;
}

// A sort key as SQLite orders it: nulls, then numbers, then texts by their bytes.
struct Key {
    int rank = 0; // 0 null, 1 integer, 2 real, 3 text
    qint64 i = 0;
    double d = 0;
    std::string_view text;
};

int compareKeys(const Key& a, const Key& b)
{
    if (a.rank != b.rank)
        return (a.rank == 0 ? 0 : a.rank == 3 ? 2 : 1) < (b.rank == 0 ? 0 : b.rank == 3 ? 2 : 1) ? -1 : 1;
    switch (a.rank) {
    case 1: return a.i < b.i ? -1 : a.i > b.i;
    case 2: return a.d < b.d ? -1 : a.d > b.d;
    case 3: return a.text.compare(b.text);
    default: return 0;
    }
}

// The distinct values of one column, each kept once under an id: the lines sort by their keys'
// ranks instead of comparing the keys, and the memos find their cells by the ids.
class Keys {
public:
    // `sorted`: a sort key, whose integers and reals compare as numbers.
    explicit Keys(bool sorted) : m_sorted(sorted) {}

    // The id of column i's value; false for a blob, or in a sort key a number of another type
    // than the numbers so far (such a key column is left to SQLite).
    bool read(sqlite3_stmt* s, int i, quint32* id)
    {
        sqlite3_value* v = sqlite3_column_value(s, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            if (m_null < 0)
                m_null = add(Key());
            *id = quint32(m_null);
            return true;
        case SQLITE_INTEGER: {
            if (!number(1))
                return false;
            const qint64 n = sqlite3_value_int64(v);
            const auto [it, fresh] = m_integers.try_emplace(n, quint32(m_keys.size()));
            if (fresh)
                add(Key{1, n, 0, {}});
            *id = it->second;
            return true;
        }
        case SQLITE_FLOAT: {
            if (!number(2))
                return false;
            const double d = sqlite3_value_double(v);
            quint64 bits;
            memcpy(&bits, &d, sizeof bits);
            const auto [it, fresh] = m_reals.try_emplace(bits, quint32(m_keys.size()));
            if (fresh)
                add(Key{2, 0, d, {}});
            *id = it->second;
            return true;
        }
        case SQLITE_TEXT: {
            const std::string_view t = utf8Of(v);
            // A bill's lines often share their warehouse or unit, a goods' lines their goods.
            if (m_lastText >= 0 && m_texts.view(quint32(m_keys[size_t(m_lastText)].i)) == t) {
                *id = quint32(m_lastText);
                return true;
            }
            bool fresh = false;
            const quint32 text = m_texts.add(t, &fresh);
            if (fresh) {
                m_textIds.push_back(quint32(m_keys.size()));
                add(Key{3, qint64(text), 0, {}}); // the text's place among the texts; its view once all are in
            }
            m_lastText = m_textIds[text];
            *id = quint32(m_lastText);
            return true;
        }
        default: return false;
        }
    }

    // Each id's place in the keys' order; equal keys share one.
    std::vector<quint32> ranks()
    {
        for (Key& k : m_keys)
            if (k.rank == 3)
                k.text = m_texts.view(quint32(k.i));
        std::vector<quint32> byOrder(m_keys.size());
        for (size_t i = 0; i < byOrder.size(); ++i)
            byOrder[i] = quint32(i);
        // Lines read in their key's index order met their keys in order: each key its own rank.
        bool ascending = true;
        for (size_t i = 1; ascending && i < m_keys.size(); ++i)
            ascending = compareKeys(m_keys[i - 1], m_keys[i]) < 0;
        if (ascending)
            return byOrder;
        std::sort(byOrder.begin(), byOrder.end(), [&](quint32 a, quint32 b) { return compareKeys(m_keys[a], m_keys[b]) < 0; });
        std::vector<quint32> rank(m_keys.size());
        quint32 r = 0;
        for (size_t i = 0; i < byOrder.size(); ++i) {
            if (i > 0 && compareKeys(m_keys[byOrder[i - 1]], m_keys[byOrder[i]]) != 0)
                ++r;
            rank[byOrder[i]] = r;
        }
        return rank;
    }

private:
    qint64 add(const Key& k)
    {
        m_keys.push_back(k);
        return qint64(m_keys.size()) - 1;
    }
    bool number(int rank)
    {
        if (!m_sorted)
            return true;
        if (m_numberRank && m_numberRank != rank)
            return false;
        m_numberRank = rank;
        return true;
    }

    bool m_sorted;
    std::vector<Key> m_keys;
    ByteKeys m_texts;
    std::vector<quint32> m_textIds; // per text, its key id
    std::unordered_map<qint64, quint32> m_integers;
    std::unordered_map<quint64, quint32> m_reals;
    qint64 m_null = -1, m_lastText = -1;
    int m_numberRank = 0;
};

// Line fields whose values follow from one or two of the line's own columns (the names found by
// its goods, warehouse or unit): the lines statement reads those columns, and each distinct pair
// of their values has its fields' cells made once, by the fields' own expressions.
class Memo {
public:
    QStringList keys;            // the line's columns, as L.Name
    std::vector<int> keyColumns; // their places in the lines statement
    std::vector<int> keyIds;     // their places among the line's key ids
    std::vector<int> fields;     // the fields it makes, in field order

    // Prepares the fields' expressions with the line's columns as parameters; `names` the maps
    // of the running call, whose plain lookups the memo then makes without SQL.
    bool prepare(sqlite3* h, const std::vector<OutField>& all, detailnames::Names* names)
    {
        m_names = names;
        m_native.clear();
        for (int f : fields) {
            const Native n = nativeOf(all[size_t(f)].expr);
            if (!names || n.slot < 0 || n.slot >= int(names->lookups.size()) || n.key < 0 || n.own == -2) {
                m_native.clear();
                break;
            }
            m_native.push_back(n);
        }
        if (!m_native.empty())
            return true;
        static const QRegularExpression column(QStringLiteral("\\bL\\.(\\w+)\\b"));
        QStringList exprs;
        for (int f : fields) {
            QString e = all[size_t(f)].expr;
            for (QRegularExpressionMatch hit = column.match(e); hit.hasMatch(); hit = column.match(e, hit.capturedStart() + 1))
                e.replace(hit.capturedStart(), hit.capturedLength(), QStringLiteral("?%1").arg(keys.indexOf(hit.captured(0)) + 1));
            exprs << e;
        }
        m_eval = std::make_unique<store::Stmt>(h, QStringLiteral("SELECT ") + exprs.join(QStringLiteral(", ")));
        return m_eval->ok() && sqlite3_bind_parameter_count(m_eval->handle()) == int(keys.size());
    }

    // Finds (or makes) the cells of the current line, whose key columns have `ids`; false when
    // the expressions fail.
    bool find(sqlite3_stmt* ls, const quint32* ids)
    {
        const quint64 key = keyIds.size() > 1 ? quint64(ids[keyIds[0]]) | quint64(ids[keyIds[1]]) << 32 : ids[keyIds[0]];
        if (m_current >= 0 && key == m_lastKey)
            return true;
        qint64* entry;
        if (keyIds.size() > 1) {
            entry = &m_byPair.try_emplace(key, -1).first->second;
        } else {
            if (key >= m_byId.size())
                m_byId.resize(size_t(key) + 1, -1);
            entry = &m_byId[size_t(key)];
        }
        if (*entry < 0) {
            if (!make(ls))
                return false;
            *entry = qint64(m_parts.size() / fields.size()) - 1;
        }
        m_current = *entry;
        m_lastKey = key;
        return true;
    }

    // Field i of the memo for the current line: its cell bytes, storage class and text length.
    struct Part {
        quint32 start, end;
        int type, bytes;
    };
    const Part& part(size_t i) const { return partOf(quint32(m_current), i); }
    const Part& partOf(quint32 entry, size_t i) const { return m_parts[size_t(entry) * fields.size() + i]; }
    quint32 current() const { return quint32(m_current); }
    const char* cells() const { return m_cells.data(); }

private:
    // A field's expression of one of the two forms the detail list names its line's columns by:
    // IFNULL(name, '') or COALESCE(NULLIF(own, ''), name, ''), `name` a map lookup by a key column.
    struct Native {
        int slot = -1; // the lookup
        int key = -1;  // its key column, among `keys`
        int own = -1;  // the column shown before the name, -1 for none
    };
    Native nativeOf(const QString& e) const
    {
        static const QRegularExpression plain(QStringLiteral("^IFNULL\\(ycb_analysis_name\\((\\d+), (L\\.\\w+)\\), ''\\)$"));
        static const QRegularExpression own(
            QStringLiteral("^COALESCE\\(NULLIF\\((L\\.\\w+), ''\\), ycb_analysis_name\\((\\d+), (L\\.\\w+)\\), ''\\)$"));
        Native n;
        if (const QRegularExpressionMatch m = plain.match(e); m.hasMatch()) {
            n.slot = m.captured(1).toInt();
            n.key = int(keys.indexOf(m.captured(2)));
        } else if (const QRegularExpressionMatch m = own.match(e); m.hasMatch()) {
            n.own = int(keys.indexOf(m.captured(1)));
            if (n.own < 0)
                n.own = -2;
            n.slot = m.captured(2).toInt();
            n.key = int(keys.indexOf(m.captured(3)));
        }
        return n;
    }

    // The cells of the forms above as their statement would give them: the own column unless null
    // or '', else the name found unless null, else ''.
    bool makeNative(sqlite3_stmt* ls)
    {
        for (const Native& n : m_native) {
            Part p;
            p.start = quint32(m_cells.size());
            sqlite3_value* own = n.own >= 0 ? sqlite3_column_value(ls, keyColumns[size_t(n.own)]) : nullptr;
            const int ownType = own ? sqlite3_value_type(own) : SQLITE_NULL;
            if (ownType != SQLITE_NULL && !(ownType == SQLITE_TEXT && sqlite3_value_bytes(own) == 0)) {
                // A text or a blob in a text column: NULLIF left it.
                p.type = encodeCell(m_cells, own, Kind::Unknown);
                p.bytes = sqlite3_value_bytes(own);
            } else {
                const detailnames::Slot& slot = m_names->lookups[size_t(n.slot)];
                detailnames::Table& t = m_names->tables[size_t(slot.table)];
                sqlite3_value* key = sqlite3_column_value(ls, keyColumns[size_t(n.key)]);
                const qint64 row = detailnames::joinable(key) ? t.find(utf8Of(key)) : -1;
                const detailnames::Stored* v = row < 0 ? nullptr : &t.value(row, slot.column);
                p.type = v ? v->type : SQLITE_NULL;
                p.bytes = v ? v->bytes : 0;
                switch (p.type) {
                case SQLITE_INTEGER: m_cells.integer(v->i); break;
                case SQLITE_FLOAT: m_cells.real(v->d); break;
                case SQLITE_BLOB:
                    m_cells.head(2, quint64(v->bytes));
                    m_cells.raw(t.data(*v), v->bytes);
                    break;
                case SQLITE_TEXT: {
                    const char* text = t.data(*v);
                    if (store::plainUtf8(reinterpret_cast<const uchar*>(text), v->bytes)) {
                        m_cells.head(3, quint64(v->bytes));
                        m_cells.raw(text, v->bytes);
                    } else {
                        m_cells.text(QString::fromUtf8(text, v->bytes));
                    }
                    break;
                }
                default: // no name: ''
                    p.type = SQLITE_TEXT;
                    m_cells.head(3, 0);
                    break;
                }
            }
            p.end = quint32(m_cells.size());
            m_parts.push_back(p);
        }
        return m_cells.size() < size_t(0x7fffffff);
    }

    bool make(sqlite3_stmt* ls)
    {
        if (!m_native.empty())
            return makeNative(ls);
        sqlite3_stmt* e = m_eval->handle();
        m_eval->reset();
        for (size_t i = 0; i < keyColumns.size(); ++i)
            sqlite3_bind_value(e, int(i) + 1, sqlite3_column_value(ls, keyColumns[i]));
        if (!m_eval->step())
            return false;
        for (size_t i = 0; i < fields.size(); ++i) {
            Part p;
            p.start = quint32(m_cells.size());
            sqlite3_value* v = sqlite3_column_value(e, int(i));
            p.type = encodeCell(m_cells, v, Kind::Unknown); // an expression declares no type
            p.end = quint32(m_cells.size());
            p.bytes = p.type == SQLITE_NULL ? 0 : sqlite3_value_bytes(v);
            m_parts.push_back(p);
        }
        m_eval->reset();
        return m_cells.size() < size_t(0x7fffffff);
    }

    std::unique_ptr<store::Stmt> m_eval;
    detailnames::Names* m_names = nullptr;
    std::vector<Native> m_native; // per field, when every field has a native form
    Out m_cells;
    std::vector<Part> m_parts;
    std::vector<qint64> m_byId;
    std::unordered_map<quint64, qint64> m_byPair;
    quint64 m_lastKey = 0;
    qint64 m_current = -1;
};

struct Bill {
    qint64 id = 0;
    quint32 date = 0, dim = 0; // key ids
    Out cells;
    std::vector<quint32> starts; // per bill field, one past the end last
    std::vector<uchar> types;    // per undeclared bill field, its storage class
};

struct Line {
    quint32 dim = 0, bill = 0; // the key id, the index in the bills
    quint32 start = 0;         // its own cells in the block
    qint64 detail = 0;
};

// A run of a row's fields from one source: the line's own cells, its bill's or a memo's. A line
// keeps only its own cells; the rows are put together as they are sent.
struct Segment {
    enum Source { Line, Bill, Memo } source;
    int memo = -1;  // Memo: which
    int field = 0;  // the run's first field
    int at = 0;     // Bill: its first bill field; Memo: its first field in the memo
    int count = 0;
};

// The lines of `lineTable` (lines L, masters M) that `where` leaves, with `fields` as the
// reference statement selects them, ordered by `dimKey`, the bill's date, the bill and the
// line; false when the packet could differ from the reference statement's.
bool rows(sqlite3* h, const Request& r, bool sales, const char* dimKey, const std::vector<OutField>& fields, const QString& billJoin,
          const QString& billCondition, wire::Packet* out)
{
    static const QRegularExpression lineRef(QStringLiteral("\\b(L|g|k)\\."));
    static const QRegularExpression qualified(QStringLiteral("\\b([A-Za-z_]\\w*)\\.(\\w+)\\b"));
    std::vector<FieldState> state(fields.size());
    // The list's key by the line or by its bill.
    const bool lineDim = QLatin1String(dimKey).startsWith(QLatin1String("L."));
    QStringList lineSelect{QStringLiteral("L.BillDetailID")};
    QStringList billSelect{QStringLiteral("M.Date")};
    (lineDim ? lineSelect : billSelect) << QLatin1String(dimKey);
    // A line's expression read once however many fields select it.
    const auto lineColumnOf = [&](const QString& e) {
        qsizetype at = lineSelect.indexOf(e);
        if (at < 0) {
            at = lineSelect.size();
            lineSelect << e;
        }
        return int(at);
    };
    std::vector<Memo> memos;
    std::vector<int> memoOf(fields.size(), -1), memoAt(fields.size(), -1);
    std::vector<int> billFields, lineUnknown, billUnknown;
    for (size_t f = 0; f < fields.size(); ++f) {
        FieldState& st = state[f];
        const QString& e = fields[f].expr;
        st.bill = !e.contains(lineRef);
        if (st.bill) {
            st.column = int(billSelect.size());
            billSelect << e;
            billFields.push_back(int(f));
            continue;
        }
        // A name looked up by the line's columns alone comes from a memo of those columns.
        QStringList keys;
        bool ownColumns = e.contains(QLatin1String("ycb_analysis_name("));
        for (auto it = qualified.globalMatch(e); ownColumns && it.hasNext();) {
            const QRegularExpressionMatch hit = it.next();
            ownColumns = hit.captured(1) == QLatin1String("L");
            if (!keys.contains(hit.captured(0)))
                keys << hit.captured(0);
        }
        if (ownColumns && !keys.isEmpty() && keys.size() <= 2) {
            keys.sort();
            auto m = std::find_if(memos.begin(), memos.end(), [&](const Memo& x) { return x.keys == keys; });
            if (m == memos.end()) {
                memos.emplace_back();
                m = memos.end() - 1;
                m->keys = keys;
            }
            memoOf[f] = int(m - memos.begin());
            memoAt[f] = int(m->fields.size());
            m->fields.push_back(int(f));
            st.column = -1;
            continue;
        }
        st.column = lineColumnOf(e);
    }
    for (Memo& m : memos)
        for (const QString& k : std::as_const(m.keys))
            m.keyColumns.push_back(lineColumnOf(k));
    // The line's columns read as key ids: the list's key and the memos' keys, each column once.
    std::vector<int> keyed;
    const auto keyedOf = [&](int column) {
        auto at = std::find(keyed.begin(), keyed.end(), column);
        if (at == keyed.end())
            at = keyed.insert(keyed.end(), column);
        return int(at - keyed.begin());
    };
    const int dimKeyed = lineDim ? keyedOf(1) : -1;
    for (Memo& m : memos)
        for (int c : m.keyColumns)
            m.keyIds.push_back(keyedOf(c));
    // The line's declared number columns, each read by one field and by no key, are read packed
    // (packReals) when there are several: their places in lineSelect and their declared widths.
    std::vector<int> packedOf(size_t(lineSelect.size()), -1), packedSize;
    QStringList packedExprs;
    {
        SideLines probe(h, r, sales, lineSelect, Dim::None, billCondition, !sales);
        if (probe.ok() && ensureReals(h)) {
            std::vector<int> uses(size_t(lineSelect.size()), 0);
            for (size_t f = 0; f < fields.size(); ++f)
                if (!state[f].bill && memoOf[f] < 0 && state[f].column >= 0)
                    ++uses[size_t(state[f].column)];
            for (const Memo& m : memos)
                for (int c : m.keyColumns)
                    uses[size_t(c)] += 2;
            for (int c : keyed)
                uses[size_t(c)] += 2;
            for (int i = 1; i < lineSelect.size() && packedExprs.size() < 64; ++i) {
                int size = 0;
                if (uses[size_t(i)] == 1 && probe.lineColumn(i) >= 0 &&
                    declaredKind(sqlite3_column_decltype(probe.lineStmt(), probe.lineColumn(i)), &size) == Kind::Float) {
                    packedOf[size_t(i)] = int(packedExprs.size());
                    packedSize.push_back(size);
                    packedExprs << lineSelect[i];
                }
            }
        }
    }
    if (packedExprs.size() < 2) {
        packedExprs.clear();
        std::fill(packedOf.begin(), packedOf.end(), -1);
    }
    // The statement's expressions without the packed ones; selectAt gives each lineSelect
    // expression's place among them (-1 for a packed one).
    QStringList select;
    std::vector<int> selectAt(size_t(lineSelect.size()), -1);
    for (int i = 0; i < lineSelect.size(); ++i)
        if (packedOf[size_t(i)] < 0) {
            selectAt[size_t(i)] = int(select.size());
            select << lineSelect[i];
        }
    if (!packedExprs.isEmpty())
        select << QStringLiteral("ycb_analysis_reals(%1)").arg(packedExprs.join(QStringLiteral(", ")));
    for (FieldState& st : state)
        if (!st.bill && st.column >= 0)
            st.packed = packedOf[size_t(st.column)];
    // The purchase lines from their covering index; the sales lines have none.
    SideLines lines(h, r, sales, select, Dim::None, billCondition, !sales);
    const auto columnOf = [&](int i) { return selectAt[size_t(i)] < 0 ? -1 : lines.lineColumn(selectAt[size_t(i)]); };
    store::Stmt bill(h, QStringLiteral("SELECT %1 FROM AAAAABG M%2 WHERE M.BillID = ?").arg(billSelect.join(QStringLiteral(", ")), billJoin));
    if (!lines.ok() || !bill.ok())
        return false;
    sqlite3_stmt* ls = lines.lineStmt();
    for (int i = 0; i < select.size(); ++i)
        if (lines.lineColumn(i) < 0)
            return false; // an expression of the line that reads its bill
    const int packedColumn = packedExprs.isEmpty() ? -1 : lines.lineColumn(int(select.size()) - 1);
    // A line whose numbers are not all numbers reads them by its ID.
    std::unique_ptr<store::Stmt> unpacked;
    for (FieldState& st : state)
        if (!st.bill && st.column >= 0)
            st.column = columnOf(st.column);
    for (Memo& m : memos) {
        for (int& c : m.keyColumns)
            c = columnOf(c);
        if (!m.prepare(h, fields, detailnames::t_names))
            return false;
    }
    for (int& c : keyed)
        c = columnOf(c);
    for (size_t f = 0; f < fields.size(); ++f) {
        FieldState& st = state[f];
        // A memo's fields are expressions: the statement would declare no type for them.
        if (st.packed >= 0) {
            st.declared = Kind::Float;
            st.declaredSize = packedSize[size_t(st.packed)];
        } else {
            st.declared = memoOf[f] >= 0 ? Kind::Unknown
                                         : declaredKind(sqlite3_column_decltype(st.bill ? bill.handle() : ls, st.column), &st.declaredSize);
        }
        if (st.declared == Kind::Other)
            return false;
        if (st.declared == Kind::Unknown) {
            std::vector<int>& undeclared = st.bill ? billUnknown : lineUnknown;
            st.slot = int(undeclared.size());
            undeclared.push_back(int(f));
        }
    }
    std::vector<Bill> bills;
    std::unordered_map<qint64, int> billIndex;
    std::pair<qint64, int> recentBills[64];
    for (auto& r : recentBills)
        r = {0, -1};
    std::vector<Line> list;
    std::vector<uchar> lineTypes; // per line, the storage class of each undeclared line field
    std::vector<Keys> keyedIds;
    for (size_t k = 0; k < keyed.size(); ++k)
        keyedIds.emplace_back(int(k) == dimKeyed);
    std::vector<quint32> ids(keyed.size());
    Keys billDims(true), dates(true);
    Keys& dims = lineDim ? keyedIds[size_t(dimKeyed)] : billDims;
    // Room for every line the table holds at most, so that no big buffer grows step by step
    // (each bound read from the rowid's end instead of a walk of the table).
    const QString table = lineTable(sales);
    const qint64 most = std::clamp<qint64>(
        store::scalar(h, QStringLiteral("SELECT (SELECT max(rowid) FROM %1) - (SELECT min(rowid) FROM %1) + 1").arg(table)).toLongLong(), 0,
        qint64(1) << 22);
    list.reserve(size_t(most));
    lineTypes.reserve(size_t(most) * lineUnknown.size());
    Out w;
    // A real takes nine bytes: too small a block would be copied into one twice its size. Room
    // never written costs nothing.
    w.reserve(size_t(std::min<qint64>(most * qint64(fields.size()) * 12, qint64(1) << 30)));
    qint64 lastBill = 0;
    int last = -1;
    const int detailColumn = columnOf(0);
    // The field showing the list's own key by the line (its goods or warehouse) has the same
    // cell for every line of a key: made once per key id, then copied.
    int keyField = -1;
    if (lineDim)
        for (size_t f = 0; f < fields.size() && keyField < 0; ++f)
            if (!state[f].bill && memoOf[f] < 0 && state[f].column == keyed[size_t(dimKeyed)])
                keyField = int(f);
    Out keyCells;
    std::vector<quint32> keyCellEnd; // per key id, one past its cell; 0 before it is made
    std::vector<uchar> keyCellType;
    std::vector<Segment> segments;
    int lineRuns = 0;
    for (int f = 0, billField = 0; f < int(state.size()); ++f) {
        const Segment::Source source = state[size_t(f)].bill ? Segment::Bill : memoOf[size_t(f)] >= 0 ? Segment::Memo : Segment::Line;
        const int memo = source == Segment::Memo ? memoOf[size_t(f)] : -1;
        const int at = source == Segment::Bill ? billField : source == Segment::Memo ? memoAt[size_t(f)] : 0;
        if (source == Segment::Bill)
            ++billField;
        Segment* back = segments.empty() ? nullptr : &segments.back();
        if (back && back->source == source && back->memo == memo && (source == Segment::Line || back->at + back->count == at)) {
            ++back->count;
            continue;
        }
        segments.push_back({source, memo, f, at, 1});
        if (source == Segment::Line)
            ++lineRuns;
    }
    // Per line, where each run of its own cells ends and the memos' entries it reads.
    std::vector<quint32> runEnds, memoEntries;
    runEnds.reserve(size_t(most) * size_t(lineRuns));
    memoEntries.reserve(size_t(most) * memos.size());
    qint64 rowBytes = 0;
    while (lines.next()) {
        Line line;
        line.detail = sqlite3_column_int64(ls, detailColumn);
        const qint64 billId = lines.billId();
        for (size_t k = 0; k < keyed.size(); ++k)
            if (!keyedIds[k].read(ls, keyed[k], &ids[k]))
                return false;
        if (last < 0 || billId != lastBill) {
            // The bills met lately found without the map, as in SideLines.
            std::pair<qint64, int>& recent = recentBills[size_t(billId) & (std::size(recentBills) - 1)];
            if (recent.second >= 0 && recent.first == billId) {
                last = recent.second;
            } else {
                const auto [it, fresh] = billIndex.try_emplace(billId, int(bills.size()));
                if (fresh) {
                    // The bill's own cells, once: the same for each of its lines.
                    bill.reset();
                    bill.bind(1, billId);
                    if (!bill.step())
                        return false;
                    Bill b;
                    b.id = billId;
                    sqlite3_stmt* bs = bill.handle();
                    if (!dates.read(bs, 0, &b.date) || (!lineDim && !billDims.read(bs, 1, &b.dim)))
                        return false;
                    Out& bw = b.cells;
                    b.types.resize(billUnknown.size());
                    for (int f : billFields) {
                        b.starts.push_back(quint32(b.cells.size()));
                        const int t = writeCell(bw, bs, state[size_t(f)].column, state[size_t(f)]);
                        if (state[size_t(f)].slot >= 0)
                            b.types[size_t(state[size_t(f)].slot)] = uchar(t);
                    }
                    b.starts.push_back(quint32(b.cells.size()));
                    if (bill.step() || !bill.error().isEmpty())
                        return false; // a card joined twice would repeat the line
                    bills.push_back(std::move(b));
                }
                last = it->second;
                recent = {billId, last};
            }
            lastBill = billId;
        }
        line.bill = quint32(last);
        const Bill& b = bills[size_t(last)];
        line.dim = lineDim ? ids[size_t(dimKeyed)] : b.dim;
        for (Memo& m : memos)
            if (!m.find(ls, ids.data()))
                return false;
        line.start = quint32(w.size());
        const char* packed = nullptr;
        quint64 integers = 0;
        sqlite3_stmt* unpackedLine = nullptr;
        if (packedColumn >= 0) {
            sqlite3_value* v = sqlite3_column_value(ls, packedColumn);
            if (sqlite3_value_type(v) == SQLITE_BLOB && sqlite3_value_bytes(v) == 8 + 9 * int(packedExprs.size())) {
                packed = static_cast<const char*>(sqlite3_value_blob(v));
                memcpy(&integers, packed, 8);
                packed += 8;
            } else {
                if (!unpacked)
                    unpacked = std::make_unique<store::Stmt>(h, QStringLiteral("SELECT %1 FROM %2 L WHERE L.BillDetailID = ?")
                                                                    .arg(packedExprs.join(QStringLiteral(", ")), table));
                unpacked->reset();
                unpacked->bind(1, line.detail);
                if (!unpacked->step())
                    return false;
                unpackedLine = unpacked->handle();
            }
        }
        qint64 bytes = 0; // of the bills' and memos' cells
        const size_t typesAt = lineTypes.size();
        lineTypes.resize(typesAt + lineUnknown.size());
        for (const Memo& m : memos)
            memoEntries.push_back(m.current());
        for (const Segment& g : segments) {
            if (g.source == Segment::Bill) {
                bytes += b.starts[size_t(g.at + g.count)] - b.starts[size_t(g.at)];
                continue;
            }
            for (int i = 0; i < g.count; ++i) {
                FieldState& st = state[size_t(g.field + i)];
                int t;
                if (g.source == Segment::Memo) {
                    const Memo::Part& p = memos[size_t(g.memo)].part(size_t(g.at + i));
                    t = p.type;
                    noteCell(st, t, [&] { return p.bytes; });
                    bytes += p.end - p.start;
                } else {
                    const bool keyCell = g.field + i == keyField;
                    const quint32 key = keyCell ? ids[size_t(dimKeyed)] : 0;
                    if (st.packed >= 0 && packed) {
                        w.raw(packed + 9 * st.packed, 9);
                        const bool integer = (integers >> st.packed) & 1;
                        st.sawInteger = st.sawInteger || integer;
                        t = integer ? SQLITE_INTEGER : SQLITE_FLOAT;
                    } else if (st.packed >= 0) {
                        t = writeCell(w, unpackedLine, st.packed, st);
                    } else if (keyCell && key < keyCellEnd.size()) {
                        const quint32 from = key == 0 ? 0 : keyCellEnd[key - 1];
                        w.raw(keyCells.data() + from, qsizetype(keyCellEnd[key] - from));
                        t = keyCellType[key]; // the same value told its field all it tells
                    } else {
                        const qsizetype at = w.size();
                        t = writeCell(w, ls, st.column, st);
                        // Key ids come in the order first met: a new one is the next.
                        if (keyCell && key == keyCellEnd.size()) {
                            keyCells.raw(w.data() + at, w.size() - at);
                            keyCellEnd.push_back(quint32(keyCells.size()));
                            keyCellType.push_back(uchar(t));
                        }
                    }
                }
                if (st.slot >= 0)
                    lineTypes[typesAt + size_t(st.slot)] = uchar(t);
            }
            if (g.source == Segment::Line)
                runEnds.push_back(quint32(w.size()));
        }
        if (w.size() > size_t(0x7fffffff))
            return false;
        bytes += qint64(w.size() - line.start);
        rowBytes += bytes;
        if (rowBytes > qint64(0x7fffffff))
            return false;
        list.push_back(line);
    }
    if (!lines.done())
        return false;
    // The order by key, the bill's date, the bill and the line: the lines counted into their
    // keys' places, then each key's few lines sorted by their bill's place and their own ID.
    const std::vector<quint32> dimRank = dims.ranks(), dateRank = dates.ranks();
    std::vector<quint32> billRank(bills.size());
    {
        std::vector<quint32> byOrder(bills.size());
        for (size_t i = 0; i < byOrder.size(); ++i)
            byOrder[i] = quint32(i);
        std::sort(byOrder.begin(), byOrder.end(), [&](quint32 x, quint32 y) {
            const quint32 dx = dateRank[bills[x].date], dy = dateRank[bills[y].date];
            return dx != dy ? dx < dy : bills[x].id < bills[y].id;
        });
        for (size_t i = 0; i < byOrder.size(); ++i)
            billRank[byOrder[i]] = quint32(i);
    }
    std::vector<quint32> firstOfRank(dimRank.empty() ? 1 : size_t(*std::max_element(dimRank.begin(), dimRank.end())) + 2, 0);
    for (const Line& l : list)
        ++firstOfRank[dimRank[l.dim] + 1];
    for (size_t i = 1; i < firstOfRank.size(); ++i)
        firstOfRank[i] += firstOfRank[i - 1];
    std::vector<quint32> order(list.size());
    {
        std::vector<quint32> next(firstOfRank.begin(), firstOfRank.end() - 1);
        for (size_t i = 0; i < list.size(); ++i)
            order[next[dimRank[list[i].dim]]++] = quint32(i);
    }
    for (size_t k = 0; k + 1 < firstOfRank.size(); ++k)
        std::sort(order.begin() + firstOfRank[k], order.begin() + firstOfRank[k + 1], [&](quint32 x, quint32 y) {
            const Line& a = list[x];
            const Line& b = list[y];
            return a.bill != b.bill ? billRank[a.bill] < billRank[b.bill] : a.detail < b.detail;
        });
    // An undeclared field takes the type of its first value in the list's order.
    const auto firstType = [&](const FieldState& st) {
        for (quint32 n : order) {
            const uchar t = st.bill ? bills[size_t(list[n].bill)].types[size_t(st.slot)] : lineTypes[size_t(n) * lineUnknown.size() + size_t(st.slot)];
            if (t != SQLITE_NULL)
                return storageKind(t);
        }
        return Kind::Unknown;
    };
    for (size_t f = 0; f < fields.size(); ++f) {
        FieldState& st = state[f];
        Kind kind = st.declared;
        int size = st.declaredSize;
        if (kind == Kind::Unknown) {
            kind = firstType(st);
            // Written as integers where the reference would have written reals, or a width
            // not fully measured.
            if ((kind == Kind::Float && st.sawInteger) || (kind == Kind::Text && st.unmeasured))
                return false;
        }
        if (kind == Kind::Text && size == 0)
            size = st.width;
        wire::Field field;
        field.name = fields[f].name;
        field.type = kind == Kind::Integer ? wire::FieldType::Integer
                     : kind == Kind::Float ? wire::FieldType::Float
                     : kind == Kind::Blob  ? wire::FieldType::Blob
                                           : wire::FieldType::Text;
        field.size = kind == Kind::Text ? size : st.declaredSize;
        out->fields.append(field);
    }
    store::PacketRows packet(out->fields);
    packet.reserve(qsizetype(rowBytes + qint64(list.size()) * 3));
    wire::CborOut& cbor = packet.cbor();
    // A row's runs put together here and appended at once: one append per row, not per run.
    Out oneRow;
    for (quint32 n : order) {
        packet.row();
        const Line& l = list[n];
        const Bill& b = bills[size_t(l.bill)];
        const quint32* ends = runEnds.data() + size_t(n) * size_t(lineRuns);
        quint32 from = l.start;
        oneRow.clear();
        const auto put = [&](const char* p, quint32 n) { oneRow.raw(p, qsizetype(n)); };
        for (const Segment& g : segments) {
            switch (g.source) {
            case Segment::Line:
                put(w.data() + from, *ends - from);
                from = *ends++;
                break;
            case Segment::Bill:
                put(b.cells.data() + b.starts[size_t(g.at)], b.starts[size_t(g.at + g.count)] - b.starts[size_t(g.at)]);
                break;
            case Segment::Memo: {
                const Memo& m = memos[size_t(g.memo)];
                const quint32 entry = memoEntries[size_t(n) * memos.size() + size_t(g.memo)];
                const quint32 start = m.partOf(entry, size_t(g.at)).start;
                put(m.cells() + start, m.partOf(entry, size_t(g.at + g.count - 1)).end - start);
                break;
            }
            }
        }
        cbor.raw(oneRow.data(), oneRow.size());
    }
    packet.finish(out);
    return true;
}

} // namespace detailfast

// The field a detail list of `d` groups its lines by.
const char* groupField(Dim d)
{
    switch (d) {
    case Dim::Goods: return "WareID";
    case Dim::Partner: return "ClientID";
    case Dim::Employee: return "PersonID";
    case Dim::Warehouse: return "StockID";
    default: return "VipCardID";
    }
}

// `firstRows` above 0 asks for the first rows alone of a longer list, with the whole list's
// lines as the packet's whole rows and its groups in argument 16.
void detailRows(Call& c, sqlite3* h, const KindDef& k, const Request& r, bool seesCost, qint64 firstRows)
{
    store::Where where = lineWhere(r, k.sales);
    if (k.dim == Dim::Card)
        where.add(QStringLiteral("IFNULL(M.VipCardID, 0) <> 0"));
    const QString s = k.sales ? QStringLiteral("-") : QString();
    // Purchase prices and amounts stay on the server without the cost right.
    const bool hide = !k.sales && !seesCost;
    const auto money = [&](const char* col, bool sign) {
        if (hide)
            return QStringLiteral("0.0");
        return (sign ? s : QString()) + QStringLiteral("L.") + QLatin1String(col);
    };
    // Only the fields the kind's layout and grouping read: the list may hold every line of a year.
    struct Field {
        const char* name;
        QString expr;
        const char* join; // the joined table the field needs, empty for none
    };
    const Field fields[] = {
        {"WareID", QStringLiteral("L.WareID"), ""},
        {"ClientID", QStringLiteral("IFNULL(M.ClientID, '')"), ""},
        {"PersonID", QStringLiteral("IFNULL(M.PersonID, '')"), ""},
        {"StockID", QStringLiteral("IFNULL(L.StockID, '')"), ""},
        {"VipCardID", QStringLiteral("IFNULL(M.VipCardID, 0)"), ""},
        {"CardName", QStringLiteral("IFNULL(vc.CardNo, '') || CASE WHEN IFNULL(vc.HolderName, '') <> '' THEN ' ' || vc.HolderName ELSE '' END"), "vc"},
        {"BillID", QStringLiteral("M.BillID"), ""},
        {"BillType", QStringLiteral("M.BillType"), ""},
        {"SellDATE", QStringLiteral("substr(M.Date, 1, 10)"), ""},
        {"Number", QStringLiteral("IFNULL(M.Number, '')"), ""},
        {"BillTypeLongName", QStringLiteral("IFNULL(bq.LongName, '')"), "bq"},
        {"ClientLongName", QStringLiteral("IFNULL(p.LongName, '')"), "p"},
        {"ClientCodeName", QStringLiteral("IFNULL(p.CodeName, '')"), "p"},
        {"WareLongName", QStringLiteral("IFNULL(g.LongName, '')"), "g"},
        {"WareCodeName", QStringLiteral("IFNULL(g.CodeName, '')"), "g"},
        {"Standard", QStringLiteral("IFNULL(g.Standard, '')"), "g"},
        {"WareType", QStringLiteral("IFNULL(g.WareType, '')"), "g"},
        {"PersonLongName", QStringLiteral("IFNULL(e.LongName, '')"), "e"},
        {"StockLongName", QStringLiteral("IFNULL(k.LongName, '')"), "k"},
        {"BranchLongName", QStringLiteral("IFNULL(d.LongName, '')"), "d"},
        {"UnitName", md::lineUnitName("L", "g"), "g"},
        {"Quantity", s + QStringLiteral("L.Quantity"), ""},
        {"ReferQuantity", s + QStringLiteral("L.ReferQuantity"), ""},
        {"Price", money("Price", false), ""},
        {"SumTo", money("SumTo", true), ""},
        {"Discount", QStringLiteral("L.Discount"), ""},
        {"DiscountPrice", money("DiscountPrice", false), ""},
        {"DiscountSumTo", money("DiscountSumTo", true), ""},
        {"TaxPrice", money("TaxPrice", false), ""},
        {"TaxSumTo", money("TaxSumTo", true), ""},
        {"FigureCustom1", QStringLiteral("IFNULL(L.FigureCustom1, '')"), ""},
        {"FigureCustom2", QStringLiteral("IFNULL(L.FigureCustom2, '')"), ""},
        {"Memo", QStringLiteral("IFNULL(L.Memo, '')"), ""},
    };
    QStringList needed{QStringLiteral("BillID"), QStringLiteral("BillType"), QStringLiteral("SellDATE"), QStringLiteral("Number"),
                       QStringLiteral("BillTypeLongName"), QStringLiteral("PersonLongName"), QStringLiteral("StockLongName"),
                       QStringLiteral("BranchLongName"), QStringLiteral("UnitName"), QStringLiteral("Quantity"), QStringLiteral("ReferQuantity"),
                       QStringLiteral("Price"), QStringLiteral("SumTo"), QStringLiteral("Discount"), QStringLiteral("DiscountPrice"),
                       QStringLiteral("DiscountSumTo"), QStringLiteral("TaxPrice"), QStringLiteral("TaxSumTo")};
    if (k.kind == '0' || k.kind == 'M')
        needed << QStringLiteral("ClientLongName") << QStringLiteral("ClientCodeName");
    else
        needed << QStringLiteral("WareLongName") << QStringLiteral("WareCodeName") << QStringLiteral("Standard") << QStringLiteral("WareType")
               << QStringLiteral("FigureCustom1") << QStringLiteral("FigureCustom2") << QStringLiteral("Memo");
    switch (k.dim) {
    case Dim::Goods: needed << QStringLiteral("WareID") << QStringLiteral("WareLongName"); break;
    case Dim::Partner: needed << QStringLiteral("ClientID") << QStringLiteral("ClientLongName"); break;
    case Dim::Employee: needed << QStringLiteral("PersonID") << QStringLiteral("PersonLongName"); break;
    case Dim::Warehouse: needed << QStringLiteral("StockID") << QStringLiteral("StockLongName"); break;
    default: needed << QStringLiteral("VipCardID") << QStringLiteral("CardName"); break;
    }
    QStringList joins;
    for (const Field& f : fields)
        if (needed.contains(QLatin1String(f.name)) && *f.join && !joins.contains(QLatin1String(f.join)))
            joins << QLatin1String(f.join);
    static const struct {
        const char* alias;
        const char* join;
    } joinTexts[] = {{"g", "LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID"},       {"p", "LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID"},
                     {"e", "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID"},     {"k", "LEFT JOIN AAAAAEO k ON k.SelfID = L.StockID"},
                     {"d", "LEFT JOIN AAAAABS d ON d.SelfID = M.BranchID"},     {"bq", "LEFT JOIN AAAAABQ bq ON bq.BillType = M.BillType"},
                     {"vc", "LEFT JOIN AAAAACW vc ON vc.CardID = M.VipCardID"}};
    const QString order = QStringLiteral("%1, M.Date, M.BillID, L.BillDetailID").arg(QLatin1String(dimInfo(k.dim).lineKey));
    if (firstRows > 0) {
        // The list's lines and groups counted without its names; only a longer list comes in
        // part: its first rows chosen by their keys alone, and only those joined to their names.
        QString groupExpr, select, joinText;
        for (const Field& f : fields) {
            if (!needed.contains(QLatin1String(f.name)))
                continue;
            select += (select.isEmpty() ? QString() : QStringLiteral(", ")) + f.expr + QStringLiteral(" AS ") + QLatin1String(f.name);
            if (QLatin1String(f.name) == QLatin1String(groupField(k.dim)))
                groupExpr = f.expr;
        }
        for (const auto& j : joinTexts)
            if (joins.contains(QLatin1String(j.alias)))
                joinText += QLatin1Char(' ') + QLatin1String(j.join);
        // Each bill tested once, the lines read from their own table (the purchases from their
        // covering index), as the whole list reads them.
        SideLines side(h, r, k.sales, {groupExpr}, Dim::None,
                       k.dim == Dim::Card ? QStringLiteral(" AND IFNULL(M.VipCardID, 0) <> 0") : QString(), !k.sales);
        if (!side.ok())
            failRead(side.error());
        qint64 lines = 0;
        ByteKeys objects;
        for (bool fresh = false; side.next(); ++lines)
            objects.add(side.utf8(0), &fresh);
        if (!side.done())
            failRead(side.error());
        const qint64 groups = qint64(objects.size());
        c.set(16, groups);
        if (lines > firstRows) {
            const QString sql = QStringLiteral("SELECT %1 FROM (SELECT L.rowid AS LineRow FROM %2 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                                               "WHERE %3 ORDER BY %4 LIMIT ?) F CROSS JOIN %2 L ON L.rowid = F.LineRow "
                                               "CROSS JOIN AAAAABG M ON M.BillID = L.BillID%5 ORDER BY %4")
                                    .arg(select, lineTable(k.sales), where.text(), order, joinText);
            wire::Packet packet;
            QString error;
            if (!store::queryEncodedPacket(h, sql, where.values() + QVariantList{firstRows}, &packet, &error))
                failRead(error);
            packet.wholeRows = lines;
            c.prepare(md::kQueryProvider, std::move(packet));
            c.setResult(0);
            return;
        }
    }
    // The joined tables whose names come from maps instead: what their rows are found by and
    // the line's value that finds them. The member cards keep their join (one list only).
    static const struct {
        const char* alias;
        const char* table;
        const char* key;
        const char* lineKey;
    } mapped[] = {{"g", "AAAAAFT", "SelfID", "L.WareID"},  {"p", "AAAAABY", "SelfID", "M.ClientID"},
                  {"e", "AAAAADG", "SelfID", "M.PersonID"}, {"k", "AAAAAEO", "SelfID", "L.StockID"},
                  {"d", "AAAAABS", "SelfID", "M.BranchID"}, {"bq", "AAAAABQ", "BillType", "M.BillType"}};
    // Compiled once: a pattern costs more to compile than the fields take to scan.
    static const std::vector<QRegularExpression> refs = [] {
        std::vector<QRegularExpression> out;
        for (const auto& m : mapped)
            out.emplace_back(QStringLiteral("\\b%1\\.(\\w+)").arg(QLatin1String(m.alias)));
        return out;
    }();
    detailnames::Names names;
    QStringList mappedAliases;
    std::vector<QStringList> mappedColumns(std::size(mapped));
    names.tables.resize(std::size(mapped));
    if (detailNameMaps() && detailnames::ensureFunction(h)) {
        for (size_t t = 0; t < std::size(mapped); ++t) {
            if (!joins.contains(QLatin1String(mapped[t].alias)))
                continue;
            const QRegularExpression& ref = refs[t];
            for (const Field& f : fields) {
                if (!needed.contains(QLatin1String(f.name)))
                    continue;
                for (auto it = ref.globalMatch(f.expr); it.hasNext();)
                    if (const QString col = it.next().captured(1); !mappedColumns[t].contains(col))
                        mappedColumns[t] << col;
            }
            if (detailnames::loadTable(h, mapped[t].table, mapped[t].key, mappedColumns[t], &names.tables[t]))
                mappedAliases << QLatin1String(mapped[t].alias);
            else
                names.tables[t] = detailnames::Table(); // this table stays joined
        }
    }
    QStringList select;
    std::vector<detailfast::OutField> outFields;
    for (const Field& f : fields) {
        if (!needed.contains(QLatin1String(f.name)))
            continue;
        QString expr = f.expr;
        for (size_t t = 0; t < std::size(mapped); ++t) {
            if (!mappedAliases.contains(QLatin1String(mapped[t].alias)))
                continue;
            const QRegularExpression& ref = refs[t];
            for (QRegularExpressionMatch hit = ref.match(expr); hit.hasMatch(); hit = ref.match(expr)) {
                names.lookups.push_back({int(t), int(mappedColumns[t].indexOf(hit.captured(1)))});
                expr.replace(hit.capturedStart(), hit.capturedLength(),
                             QStringLiteral("ycb_analysis_name(%1, %2)").arg(names.lookups.size() - 1).arg(QLatin1String(mapped[t].lineKey)));
            }
        }
        select << expr + QStringLiteral(" AS ") + QLatin1String(f.name);
        outFields.push_back({QLatin1String(f.name), expr});
    }
    QString joinText;
    for (const auto& j : joinTexts)
        if (joins.contains(QLatin1String(j.alias)) && !mappedAliases.contains(QLatin1String(j.alias)))
            joinText += QLatin1Char(' ') + QLatin1String(j.join);
    // By goods, the lines are walked in the order of their goods index, so only each goods' own
    // lines are sorted rather than the whole list: the bills' posted test still holds per line.
    const QString join = k.dim == Dim::Goods ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN");
    const QString sql = QStringLiteral("SELECT %1 FROM %2 L %3 AAAAABG M ON M.BillID = L.BillID%4 WHERE %5 ORDER BY %6")
                            .arg(select.join(QStringLiteral(", ")), lineTable(k.sales), join, joinText, where.text(), order);
    const detailnames::Scope scope(&names);
    // Every joined name read from a map but the cards': the lines are then read in table order
    // and sorted here (the reference statement stays for anything the fast read cannot match).
    bool allMapped = detailNameMaps();
    for (const QString& alias : std::as_const(joins))
        allMapped = allMapped && (alias == QLatin1String("vc") || mappedAliases.contains(alias));
    if (allMapped) {
        const QString vcJoin = joins.contains(QLatin1String("vc")) ? QStringLiteral(" LEFT JOIN AAAAACW vc ON vc.CardID = M.VipCardID") : QString();
        wire::Packet packet;
        const QString cardsOnly = k.dim == Dim::Card ? QStringLiteral(" AND IFNULL(M.VipCardID, 0) <> 0") : QString();
        if (detailfast::rows(h, r, k.sales, dimInfo(k.dim).lineKey, outFields, vcJoin, cardsOnly, &packet)) {
            c.prepare(md::kQueryProvider, std::move(packet));
            c.setResult(0);
            return;
        }
        ++detailFastGaveUp();
    }
    md::prepareRowsOrThrow(c, md::kQueryProvider, h, sql, where.values());
    c.setResult(0);
}

// --------------------------------------------------------------------------- statistics

// The type groups in column order; a line falls into the first group whose test it passes.
struct TypeGroup {
    const char* prefix;
    int type;     // the bill type, 0 for the total
    int retail;   // 115 only: 1 the retail bills (number with "LS"), 0 the others, -1 any
};
const TypeGroup kSalesGroups[] = {{"TO", 0, -1},   {"S", 115, 0},   {"L", 115, 1},  {"D", 152, -1},  {"J", 166, -1},
                                  {"Z", 121, -1},  {"H", 120, -1},  {"XT", 116, -1}, {"PC", 226, -1}, {"PCT", 227, -1}};
const TypeGroup kPurchaseGroups[] = {{"TO", 0, -1},  {"R", 112, -1},  {"S", 156, -1},  {"J", 163, -1},
                                     {"H", 119, -1}, {"CT", 113, -1}, {"PR", 224, -1}, {"PRT", 225, -1}};
const int kSalesReturnTypes[] = {116, 227};
const int kPurchaseReturnTypes[] = {113, 225};

struct Sums {
    double q = 0, rq = 0, a = 0;
    void add(const Sums& o)
    {
        q += o.q;
        rq += o.rq;
        a += o.a;
    }
};

// What one object gathers: per bill type (and retail flag) and stock direction.
struct ObjectSums {
    QMap<QPair<int, int>, Sums> byType; // (type, retail) -> signed sums of the side
    Sums exchange[4];                   // sales in, sales out, purchases in, purchases out
    bool any = false;
    void add(const ObjectSums& o)
    {
        for (auto it = o.byType.begin(); it != o.byType.end(); ++it)
            byType[it.key()].add(it.value());
        for (int i = 0; i < 4; ++i)
            exchange[i].add(o.exchange[i]);
        any = any || o.any;
    }
};

// Per object of the row dimension, what the lines of the side hold.
bool gatherObjectSums(Call& c, sqlite3* h, const KindDef& k, const Request& r, QHash<QString, ObjectSums>* out, QString* error)
{
    Utf8Keyed<ObjectSums> byKey;
    const auto gather = [&](bool sales, bool exchangesOnly) {
        if (!exchangesOnly && billsTestedOnce()) {
            const QStringList exprs{QLatin1String(dimInfo(k.dim).lineKey), QStringLiteral("M.BillType"),
                                    QStringLiteral("CASE WHEN M.BillType = 115 AND IFNULL(M.Number, '') LIKE '%LS%' THEN 1 ELSE 0 END"),
                                    md::lineBaseQty(), QStringLiteral("L.ReferQuantity"), QStringLiteral("L.TaxSumTo")};
            // The lines of a range of row IDs (all of them for an empty one) into `into`.
            const auto read = [&](sqlite3* on, std::pair<qint64, qint64> rows, Utf8Keyed<ObjectSums>& into, QString* failed) {
                SideLines q(on, r, sales, exprs, Dim::None, QString(), false, rows);
                if (!q.ok()) {
                    *failed = q.error();
                    return false;
                }
                const double sign = sales ? -1 : 1;
                while (q.next()) {
                    ObjectSums& o = into.at(q.utf8(0));
                    o.any = true;
                    o.byType[{int(q.integer(1)), int(q.integer(2))}].add({sign * q.real(3), sign * q.real(4), sign * q.real(5)});
                }
                if (!q.done())
                    *failed = q.error();
                return q.done();
            };
            // Many lines are read in ranges of their row IDs at once on spare connections, from
            // one moment of the books, and their sums added up per object.
            const int parts = qBound(1, md::coresToRunOn(), 3);
            const md::IdSpan span = md::idSpan(h, lineTable(sales), "rowid");
            if (parts > 1 && span.size() >= md::billRangesFrom()) {
                const md::SpareReads reads(c, parts);
                if (reads.ok()) {
                    std::vector<Utf8Keyed<ObjectSums>> sums(static_cast<size_t>(parts));
                    std::vector<QString> errors(static_cast<size_t>(parts));
                    reads.run([&](int p) {
                        read(reads.handle(p), {span.bound(p, parts), span.bound(p + 1, parts)}, sums[size_t(p)], &errors[size_t(p)]);
                    });
                    for (const QString& e : errors)
                        if (!e.isEmpty()) {
                            *error = e;
                            return false;
                        }
                    for (Utf8Keyed<ObjectSums>& part : sums)
                        part.forEach([&](const std::string& key, const ObjectSums& o) { byKey.at(key).add(o); });
                    return true;
                }
            }
            return read(h, {}, byKey, error);
        }
        store::Where where = lineWhere(r, sales);
        if (exchangesOnly)
            where.add(QStringLiteral("M.BillType = %1").arg(sales ? 120 : 119));
        const QString sql =
            QStringLiteral("SELECT %1 AS ObjID, M.BillType, CASE WHEN M.BillType = 115 AND IFNULL(M.Number, '') LIKE '%LS%' THEN 1 ELSE 0 END, "
                           "CASE WHEN L.Quantity > 0 THEN 1 ELSE 0 END, L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END), L.ReferQuantity, L.TaxSumTo "
                           "FROM %2 L %4 AAAAABG M ON M.BillID = L.BillID WHERE %3")
                .arg(QLatin1String(dimInfo(k.dim).lineKey), lineTable(sales), where.text(),
                     // Most lines count: walked in table order, each finding its bill, they read in
                     // half the time of the bills' lines found through the bill index. The few
                     // exchange bills are still found first.
                     exchangesOnly ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN"));
        store::Stmt q(h, sql);
        if (!q.ok()) {
            *error = q.error();
            return false;
        }
        q.bindAll(where.values());
        while (q.step()) {
            ObjectSums& o = byKey.at(utf8At(q.handle(), 0));
            o.any = true;
            const int type = int(q.integer(1)), retail = int(q.integer(2));
            const bool in = q.integer(3) == 1;
            const Sums v{q.real(4), q.real(5), q.real(6)};
            if (exchangesOnly) {
                const int slot = (sales ? 0 : 2) + (in ? 0 : 1);
                o.exchange[slot].add({std::abs(v.q), std::abs(v.rq), std::abs(v.a)});
                continue;
            }
            const double sign = sales ? -1 : 1;
            o.byType[{type, retail}].add({sign * v.q, sign * v.rq, sign * v.a});
        }
        return q.done();
    };
    const bool ok = k.stat == Stat::Exchanges ? gather(true, true) && gather(false, true) : gather(k.sales, false);
    *out = byKey.toHash();
    return ok;
}

Sums groupSums(const ObjectSums& o, const TypeGroup& g)
{
    Sums s;
    for (auto it = o.byType.begin(); it != o.byType.end(); ++it)
        if (g.type == 0 || (it.key().first == g.type && (g.retail < 0 || it.key().second == g.retail)))
            s.add(it.value());
    return s;
}

// Sales (or purchases) against their returns: the returns counted positive.
void returnSums(const ObjectSums& o, bool sales, Sums* main, Sums* back)
{
    for (auto it = o.byType.begin(); it != o.byType.end(); ++it) {
        const int type = it.key().first;
        bool isReturn = false;
        for (int t : sales ? kSalesReturnTypes : kPurchaseReturnTypes)
            isReturn = isReturn || t == type;
        if (isReturn)
            back->add({-it.value().q, -it.value().rq, -it.value().a});
        else
            main->add(it.value());
    }
}

double percent(double part, double whole) { return std::abs(whole) < 1e-9 ? 0.0 : part / whole * 100.0; }

// One output row: named values appended in the field order of the packet.
class RowWriter {
public:
    explicit RowWriter(wire::Packet* p, bool first) : m_packet(p), m_first(first) {}
    void text(const QString& name, const QString& v) { add(name, wire::FieldType::Text, v); }
    void integer(const QString& name, qint64 v) { add(name, wire::FieldType::Integer, v); }
    void real(const QString& name, double v) { add(name, wire::FieldType::Float, v); }
    void sums(const QString& prefix, const Sums& s, const char* amountName)
    {
        real(prefix + QStringLiteral("Quantity"), s.q);
        real(prefix + QStringLiteral("ReferQuantity"), s.rq);
        real(prefix + QLatin1String(amountName), s.a);
    }
    QVariantList row;

private:
    void add(const QString& name, wire::FieldType t, const QVariant& v)
    {
        if (m_first)
            m_packet->fields.append({name, t, t == wire::FieldType::Text ? 200 : 0});
        row << v;
    }
    wire::Packet* m_packet;
    bool m_first;
};

// The records of a dimension at one class level (children of `classId`) or, in the list view,
// every record under the dimension's condition without classes.
struct DimRecord {
    QString selfId, parentId, code, name;
    int nodeSum = 0;
    QStringList extra;
};

bool loadDimRecords(sqlite3* h, Call& c, Dim d, const QString& classId, const QString& condition, bool listView,
                    const QStringList& extraColumns, std::vector<DimRecord>* out, QString* error)
{
    const DimInfo info = dimInfo(d);
    store::Where where;
    where.add(QStringLiteral("t.SelfID <> '00000' AND IFNULL(t.deleted, 0) = 0"));
    if (listView) {
        where.add(QStringLiteral("IFNULL(t.NodeSum, 0) = 0"));
        if (!condition.isEmpty())
            where.add(QStringLiteral("substr(t.SelfID, 1, length(?)) = ?"), condition, condition);
    } else {
        where.add(QStringLiteral("t.ParentID = ?"), classId.isEmpty() ? md::kRoot : classId);
    }
    where.add(md::visibleWhere(c, QLatin1String(info.table)));
    QString cols;
    for (const QString& col : extraColumns)
        cols += QStringLiteral(", IFNULL(t.%1, '')").arg(col);
    store::Stmt q(h, QStringLiteral("SELECT t.SelfID, t.ParentID, IFNULL(t.CodeName, ''), IFNULL(t.LongName, ''), IFNULL(t.NodeSum, 0)%1 "
                                    "FROM %2 t WHERE %3 ORDER BY t.IndexID")
                         .arg(cols, QLatin1String(info.table), where.text()));
    if (!q.ok()) {
        *error = q.error();
        return false;
    }
    q.bindAll(where.values());
    while (q.step()) {
        DimRecord rec{q.text(0), q.text(1), q.text(2), q.text(3), int(q.integer(4)), {}};
        for (int i = 0; i < extraColumns.size(); ++i)
            rec.extra << q.text(5 + i);
        out->push_back(std::move(rec));
    }
    return q.done();
}

// The rows of a level that a leaf object counts in: its own row and the rows of the classes
// above it (class IDs grow by 5 characters a level).
class RowIndex {
public:
    explicit RowIndex(const std::vector<DimRecord>& records)
    {
        for (size_t i = 0; i < records.size(); ++i)
            m_rows.insert(records[i].selfId, i);
    }
    template <class F>
    void forRows(const QString& key, F f) const
    {
        if (const auto it = m_rows.constFind(key); it != m_rows.cend())
            f(*it);
        for (int len = 5; len < key.size(); len += 5)
            if (const auto it = m_rows.constFind(key.left(len)); it != m_rows.cend())
                f(*it);
    }

private:
    QHash<QString, size_t> m_rows;
};

// The extra text fields each dimension's statistics read, in the order of `loadDimRecords`.
QStringList extraFieldsOf(Dim d, QStringList* columns)
{
    switch (d) {
    case Dim::Goods:
        *columns = {QStringLiteral("UnitName0"), QStringLiteral("unit2"), QStringLiteral("Standard"), QStringLiteral("WareType"),
                    QStringLiteral("ProducingArea")};
        return {QStringLiteral("UnitName"), QStringLiteral("Unit2"), QStringLiteral("Standard"), QStringLiteral("WareType"),
                QStringLiteral("ProducingArea")};
    case Dim::Employee:
        *columns = {QStringLiteral("BranchName")};
        return {QStringLiteral("BranchLongName")};
    case Dim::Partner:
        *columns = {QStringLiteral("Address"), QStringLiteral("Telephone"), QStringLiteral("BankACount")};
        return {QStringLiteral("Address"), QStringLiteral("Telephone"), QStringLiteral("BankACount")};
    default:
        columns->clear();
        return {};
    }
}

void statisticsRows(Call& c, sqlite3* h, const KindDef& k, const Request& r, bool seesCost)
{
    QHash<QString, ObjectSums> sums;
    QString error;
    if (!gatherObjectSums(c, h, k, r, &sums, &error))
        failRead(error);
    const bool listView = r.classId.trimmed() == QLatin1String("ALL_LIST") || r.classId.trimmed().isEmpty();
    QStringList columns;
    const QStringList extraNames = extraFieldsOf(k.dim, &columns);
    std::vector<DimRecord> records;
    const QString dimCondition = condition(k.dim == Dim::Goods ? r.goods : k.dim == Dim::Employee ? r.employee
                                           : k.dim == Dim::Partner ? r.partner : r.stock);
    if (!loadDimRecords(h, c, k.dim, condition(r.classId), dimCondition, listView, columns, &records, &error))
        failRead(error);
    // Purchase money stays on the server without the cost right.
    const double money = !k.sales && !seesCost ? 0.0 : 1.0;
    wire::Packet packet;
    bool first = true;
    std::vector<ObjectSums> perRow(records.size());
    const RowIndex index(records);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        index.forRows(it.key(), [&](size_t row) { perRow[row].add(it.value()); });
    for (size_t n = 0; n < records.size(); ++n) {
        const DimRecord& rec = records[n];
        const ObjectSums& o = perRow[n];
        if (!o.any)
            continue;
        RowWriter w(&packet, first);
        first = false;
        w.text(QStringLiteral("SelfID"), rec.selfId);
        w.integer(QStringLiteral("NodeSum"), rec.nodeSum);
        w.text(QStringLiteral("CodeName"), rec.code);
        w.text(QStringLiteral("LongName"), rec.name);
        for (int i = 0; i < extraNames.size(); ++i)
            w.text(extraNames[i], rec.extra.value(i));
        if (k.dim == Dim::Employee) {
            w.text(QStringLiteral("BLongName"), rec.extra.value(0));
            w.text(QStringLiteral("PersonLongName"), rec.name);
        }
        if (k.stat == Stat::Returns) {
            Sums main, back;
            returnSums(o, k.sales, &main, &back);
            main.a *= money;
            back.a *= money;
            const QString m = k.sales ? QStringLiteral("S") : QStringLiteral("B");
            w.real(QStringLiteral("BSumTo"), main.a);
            w.real(QStringLiteral("CSumTo"), main.a);
            w.real(QStringLiteral("SSumTo"), main.a);
            w.real(QStringLiteral("TSumTo"), back.a);
            w.real(QStringLiteral("DSumTo"), back.a);
            w.real(QStringLiteral("CJSumTo"), main.a - back.a);
            w.real(QStringLiteral("Proportion"), percent(back.a, main.a));
            w.sums(m, main, "TaxSumTo");
            w.sums(QStringLiteral("T"), back, "TaxSumTo");
            w.real(QStringLiteral("QProportion"), percent(back.q, main.q));
            w.real(QStringLiteral("TProportion"), percent(back.a, main.a));
        } else if (k.stat == Stat::Types) {
            const auto put = [&](const TypeGroup& g) {
                Sums s = groupSums(o, g);
                s.a *= money;
                w.sums(QLatin1String(g.prefix), s, "SumJe");
            };
            if (k.sales)
                for (const TypeGroup& g : kSalesGroups)
                    put(g);
            else
                for (const TypeGroup& g : kPurchaseGroups)
                    put(g);
        } else {
            static const char* const prefixes[] = {"B", "C", "D", "E"};
            for (int i = 0; i < 4; ++i)
                w.sums(QLatin1String(prefixes[i]), o.exchange[i], "TaxSumTo");
            Sums in = o.exchange[0], out = o.exchange[1];
            in.add(o.exchange[2]);
            out.add(o.exchange[3]);
            w.sums(QStringLiteral("BD"), in, "TaxSumTo");
            w.sums(QStringLiteral("CE"), out, "TaxSumTo");
        }
        packet.rows.append(w.row);
    }
    if (first) {
        // No row: the field list alone, so the client still opens the dataset.
        packet.fields.append({QStringLiteral("SelfID"), wire::FieldType::Text, 200});
        packet.fields.append({QStringLiteral("NodeSum"), wire::FieldType::Integer, 0});
    }
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(0);
}

// --------------------------------------------------------------------------- distributions

// The column objects of a distribution, in the order the window lists them.
bool distributionObjects(Call& c, sqlite3* h, const KindDef& k, const Request& r, QStringList* ids, QString* error)
{
    const DimInfo info = dimInfo(k.objects);
    const QString id = condition(k.objects == Dim::Employee ? r.employee : k.objects == Dim::Warehouse ? r.stock : r.partner);
    store::Where where;
    where.add(QStringLiteral("SelfID <> '00000' AND IFNULL(Deleted, 0) <> 1 AND IFNULL(NodeSum, 0) = 0"));
    if (!id.isEmpty())
        where.add(QStringLiteral("substr(SelfID, 1, length(?)) = ?"), id, id);
    if (k.objects == Dim::Partner)
        where.add(k.sales ? QStringLiteral("IFNULL(IsClient, 0) IN (0, 1, 4, 5)") : QStringLiteral("IFNULL(IsClient, 0) IN (0, 2, 4, 5)"));
    const QString order = k.objects == Dim::Warehouse ? QStringLiteral("SelfID") : QStringLiteral("IndexID");
    store::Stmt q(h, QStringLiteral("SELECT SelfID FROM %1 o WHERE %2 ORDER BY %3")
                         .arg(schema::tableFunctionSql(QLatin1String(info.function), c.text(0)), where.text(), order));
    if (!q.ok()) {
        *error = q.error();
        return false;
    }
    q.bindAll(where.values());
    while (q.step())
        ids->append(q.text(0));
    return q.done();
}

void distributionRows(Call& c, sqlite3* h, const KindDef& k, const Request& r, bool seesCost)
{
    QStringList objects;
    QString error;
    if (!distributionObjects(c, h, k, r, &objects, &error))
        failRead(error);
    if (objects.size() > kMaxObjects) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(2);
    }
    QHash<QString, int> column;
    for (int i = 0; i < objects.size(); ++i)
        column.insert(objects[i], i);
    const double sign = k.sales ? -1 : 1;
    const double money = !k.sales && !seesCost ? 0.0 : 1.0;
    // Per goods: the sums over all objects and per object (empty while none of its lines fell
    // on a listed object).
    struct GoodsSums {
        Sums total;
        std::vector<Sums> per;
        void add(const GoodsSums& o)
        {
            total.add(o.total);
            per.resize(std::max(per.size(), o.per.size()));
            for (size_t i = 0; i < o.per.size(); ++i)
                per[i].add(o.per[i]);
        }
    };
    Utf8Keyed<GoodsSums> goodsSums;
    const QString objectKey = QLatin1String(dimInfo(k.objects).lineKey);
    // Lines of one bill share their object and often follow their goods: a key the line before
    // had is not decoded and looked up again. `q` reads the goods, the object and the numbers.
    const auto sum = [&](auto& q) {
        const auto raw = [&q](int i) {
            const std::string_view u = q.utf8(i);
            return QByteArrayView(u.data(), qsizetype(u.size()));
        };
        QByteArray lastGoods, lastObject;
        bool haveGoods = false, haveObject = false;
        GoodsSums* goods = nullptr;
        int col = -1;
        while (q.next()) {
            const Sums v{sign * q.real(2), sign * q.real(3), sign * q.real(4) * money};
            const QByteArrayView goodsKey = raw(0);
            if (!haveGoods || goodsKey != lastGoods || q.isNull(0) != lastGoods.isNull()) {
                goods = &goodsSums.at(q.utf8(0));
                lastGoods = q.isNull(0) ? QByteArray() : goodsKey.toByteArray();
                haveGoods = true;
            }
            const QByteArrayView objectRaw = raw(1);
            if (!haveObject || objectRaw != lastObject || q.isNull(1) != lastObject.isNull()) {
                col = column.value(q.text(1), -1);
                lastObject = q.isNull(1) ? QByteArray() : objectRaw.toByteArray();
                haveObject = true;
            }
            goods->total.add(v);
            if (col < 0)
                continue;
            goods->per.resize(size_t(objects.size()));
            goods->per[size_t(col)].add(v);
        }
        if (!q.done())
            failRead(q.error());
    };
    if (billsTestedOnce()) {
        SideLines q(h, r, k.sales, {QStringLiteral("L.WareID"), objectKey, md::lineBaseQty(), QStringLiteral("L.ReferQuantity"),
                                    QStringLiteral("L.TaxSumTo")},
                    k.objects);
        if (!q.ok())
            failRead(q.error());
        sum(q);
    } else {
        const store::Where where = lineWhere(r, k.sales, k.objects);
        // Summed here rather than grouped by the database: the lines are read once either way,
        // in table order, each finding its bill (rather than the bills' lines by the bill index).
        store::Stmt st(h, QStringLiteral("SELECT L.WareID, %1, L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END), L.ReferQuantity, L.TaxSumTo "
                                         "FROM %2 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID WHERE %3")
                              .arg(objectKey, lineTable(k.sales), where.text()));
        if (!st.ok())
            failRead(st.error());
        st.bindAll(where.values());
        // The joined statement read as SideLines is.
        struct Joined {
            store::Stmt& s;
            bool next() { return s.step(); }
            bool done() const { return s.done(); }
            QString error() const { return s.error(); }
            std::string_view utf8(int i) const { return utf8At(s.handle(), i); }
            double real(int i) const { return s.real(i); }
            bool isNull(int i) const { return s.isNull(i); }
            QString text(int i) const { return s.text(i); }
        } q{st};
        sum(q);
    }
    const QHash<QString, GoodsSums> perGoods = goodsSums.toHash();
    const bool listView = r.classId.trimmed() == QLatin1String("ALL_LIST") || r.classId.trimmed().isEmpty();
    std::vector<DimRecord> records;
    const QStringList columns{QStringLiteral("UnitName0"), QStringLiteral("Standard"), QStringLiteral("WareType"),
                              QStringLiteral("ProducingArea")};
    if (!loadDimRecords(h, c, Dim::Goods, condition(r.classId), condition(r.goods), listView, columns, &records, &error))
        failRead(error);
    wire::Packet packet;
    bool first = true;
    std::vector<std::vector<Sums>> rowValues(records.size(), std::vector<Sums>(size_t(objects.size())));
    std::vector<Sums> rowTotals(records.size());
    std::vector<char> rowAny(records.size(), 0);
    const RowIndex index(records);
    for (auto it = perGoods.cbegin(); it != perGoods.cend(); ++it) {
        const GoodsSums& goods = it.value();
        index.forRows(it.key(), [&](size_t row) {
            rowAny[row] = 1;
            rowTotals[row].add(goods.total);
            for (size_t i = 0; i < goods.per.size(); ++i)
                rowValues[row][i].add(goods.per[i]);
        });
    }
    for (size_t n = 0; n < records.size(); ++n) {
        if (!rowAny[n])
            continue;
        const DimRecord& rec = records[n];
        const std::vector<Sums>& values = rowValues[n];
        const Sums& total = rowTotals[n];
        RowWriter w(&packet, first);
        first = false;
        w.text(QStringLiteral("WareID1"), rec.selfId);
        w.integer(QStringLiteral("NodeSum"), rec.nodeSum);
        w.text(QStringLiteral("LongName"), rec.name);
        w.text(QStringLiteral("CodeName"), rec.code);
        w.text(QStringLiteral("ParentID"), rec.parentId);
        w.text(QStringLiteral("UnitName"), rec.extra.value(0));
        w.text(QStringLiteral("Standard"), rec.extra.value(1));
        w.text(QStringLiteral("WareType"), rec.extra.value(2));
        w.text(QStringLiteral("ProducingArea"), rec.extra.value(3));
        w.text(QStringLiteral("SelfID"), rec.selfId);
        w.text(QStringLiteral("ClassID"), r.classId);
        w.integer(QStringLiteral("ObjectCount"), objects.size());
        for (size_t i = 0; i < values.size(); ++i)
            w.sums(QStringLiteral("O%1").arg(i + 1), values[i], "SumTo");
        w.real(QStringLiteral("TotalQuantity"), total.q);
        w.real(QStringLiteral("TotalReferQuantity"), total.rq);
        w.real(QStringLiteral("TotalSumTo"), total.a);
        packet.rows.append(w.row);
    }
    if (first)
        packet.fields.append({QStringLiteral("WareID1"), wire::FieldType::Text, 200});
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(0);
}

// --------------------------------------------------------------------------- stock lists

struct StockCell {
    QString ware, stock;
    double qty = 0, sumTo = 0, up = 0, down = 0, sold = 0;
};

// The sold base quantity per goods and warehouse of the days from `from` to `to`.
void addSales(sqlite3* h, const Request& r, const QString& from, const QString& to, QMap<QPair<QString, QString>, StockCell>* cells)
{
    Request period = r;
    period.begin = from;
    period.end = to;
    period.cardNo.clear();
    const store::Where where = lineWhere(period, true);
    store::Stmt q(h, QStringLiteral("SELECT L.WareID, L.StockID, -SUM(L.Quantity * (CASE WHEN L.UnitRate > 0 THEN L.UnitRate ELSE 1 END)) FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID "
                                    "WHERE %1 GROUP BY 1, 2")
                         .arg(where.text()));
    q.bindAll(where.values());
    while (q.step()) {
        StockCell& cell = (*cells)[{q.text(0), q.text(1)}];
        cell.ware = q.text(0);
        cell.stock = q.text(1);
        cell.sold += q.real(2);
    }
    if (!q.done())
        failRead(q.error());
}

// 'D' replenishment plan and 'E' overstock: per goods and warehouse the stock of the lots, the
// demand or base of the chosen basis and the quantity to buy or the quantity in excess.
void stockRows(Call& c, sqlite3* h, const KindDef& k, const Request& r, bool seesCost)
{
    const bool plan = k.kind == 'D';
    QDate day = QDate::fromString(r.planDate.left(10), Qt::ISODate);
    if (!day.isValid())
        day = QDate::currentDate();
    const QString basis = r.basis.isEmpty() ? (plan ? QStringLiteral("当日销量") : QStringLiteral("库存上限")) : r.basis;
    static const QStringList planBases{QStringLiteral("当日销量"), QStringLiteral("库存上限"), QStringLiteral("库存下限"), QStringLiteral("每日销量")};
    static const QStringList stockBases{QStringLiteral("库存上限"), QStringLiteral("库存下限"), QStringLiteral("月平均销量"),
                                        QStringLiteral("上月销量"), QStringLiteral("自定义")};
    if (!(plan ? planBases : stockBases).contains(basis) || r.planNumber < 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    QMap<QPair<QString, QString>, StockCell> cells;
    store::Where where;
    where.add(QStringLiteral("IFNULL(s.WareID, '') <> ''"));
    const auto prefix = [&](const char* col, const QString& id) {
        const QString v = condition(id);
        if (!v.isEmpty())
            where.add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(QLatin1String(col)), v, v);
    };
    prefix("s.StockID", r.stock);
    prefix("s.WareID", r.goods);
    store::Where lotWhere = where;
    if (const QString co = condition(r.company); !co.isEmpty())
        lotWhere.add(QStringLiteral("s.CompanyID = ?"), co);
    {
        store::Stmt q(h, QStringLiteral("SELECT s.WareID, s.StockID, SUM(s.Quantity), SUM(s.SumTo) FROM AAAAAEY s WHERE %1 GROUP BY 1, 2")
                             .arg(lotWhere.text()));
        q.bindAll(lotWhere.values());
        while (q.step()) {
            StockCell& cell = cells[{q.text(0), q.text(1)}];
            cell.ware = q.text(0);
            cell.stock = q.text(1);
            cell.qty += q.real(2);
            cell.sumTo += q.real(3);
        }
        if (!q.done())
            failRead(q.error());
    }
    {
        store::Stmt q(h, QStringLiteral("SELECT s.WareId, s.StockID, s.WarningUp, s.WarningDown FROM AAAAAFE s WHERE %1").arg(where.text()));
        q.bindAll(where.values());
        while (q.step()) {
            StockCell& cell = cells[{q.text(0), q.text(1)}];
            cell.ware = q.text(0);
            cell.stock = q.text(1);
            cell.up = q.real(2);
            cell.down = q.real(3);
        }
    }
    const QString dayText = day.toString(Qt::ISODate);
    int salesDays = 1;
    if (basis == QStringLiteral("当日销量")) {
        addSales(h, r, dayText, dayText, &cells);
    } else if (basis == QStringLiteral("每日销量")) {
        salesDays = 30;
        addSales(h, r, day.addDays(-29).toString(Qt::ISODate), dayText, &cells);
    } else if (basis == QStringLiteral("月平均销量")) {
        salesDays = 3;
        addSales(h, r, day.addMonths(-3).addDays(1).toString(Qt::ISODate), dayText, &cells);
    } else if (basis == QStringLiteral("上月销量")) {
        const QDate first = QDate(day.year(), day.month(), 1).addMonths(-1);
        addSales(h, r, first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate), &cells);
    }
    const auto base = [&](const StockCell& cell) {
        if (basis == QStringLiteral("库存上限"))
            return cell.up;
        if (basis == QStringLiteral("库存下限"))
            return cell.down;
        if (basis == QStringLiteral("自定义"))
            return double(r.planNumber);
        const double perDay = cell.sold / salesDays;
        return plan ? perDay * qMax(1, r.planNumber) : perDay;
    };
    wire::Packet packet;
    bool first = true;
    store::Stmt goods(h, QStringLiteral("SELECT IFNULL(CodeName, ''), IFNULL(LongName, ''), IFNULL(Standard, ''), IFNULL(WareType, ''), "
                                        "IFNULL(UnitName0, ''), IFNULL(CostingMode, 0), "
                                        "IFNULL((SELECT L.Price FROM AAAAAAP L JOIN AAAAABG M ON M.BillID = L.BillID WHERE L.WareID = ? "
                                        "AND M.Draft = 2 AND M.StageID IS NULL AND M.BillType = 112 ORDER BY M.Date DESC, L.BillDetailID DESC LIMIT 1), 0) "
                                        "FROM AAAAAFT WHERE SelfID = ?"));
    store::Stmt stock(h, QStringLiteral("SELECT IFNULL(CodeName, ''), IFNULL(LongName, '') FROM AAAAAEO WHERE SelfID = ?"));
    for (const StockCell& cell : cells) {
        const double need = base(cell);
        const double qty = plan ? qMax(0.0, need - cell.qty) : qMax(0.0, cell.qty - need);
        if (qty <= 1e-9)
            continue;
        goods.reset();
        goods.bind(1, cell.ware).bind(2, cell.ware);
        if (!goods.step())
            continue;
        stock.reset();
        stock.bind(1, cell.stock);
        const bool hasStock = stock.step();
        const QString stockCode = hasStock ? stock.text(0) : QString(), stockName = hasStock ? stock.text(1) : QString();
        const double average = std::abs(cell.qty) > 1e-9 ? cell.sumTo / cell.qty : 0;
        const double price = goods.real(6) > 0 ? goods.real(6) : average;
        RowWriter w(&packet, first);
        first = false;
        w.text(QStringLiteral("WareID"), cell.ware);
        w.text(QStringLiteral("StockID"), cell.stock);
        if (plan) {
            w.real(QStringLiteral("Price"), price);
            w.integer(QStringLiteral("CostingMode"), goods.integer(5));
            w.text(QStringLiteral("WareCodename"), goods.text(0));
            w.text(QStringLiteral("WareLongname"), goods.text(1));
            w.text(QStringLiteral("Standard"), goods.text(2));
            w.text(QStringLiteral("WareType"), goods.text(3));
            w.text(QStringLiteral("StockCodename"), stockCode);
            w.text(QStringLiteral("StockLongname"), stockName);
            w.text(QStringLiteral("UnitName"), goods.text(4));
            w.real(QStringLiteral("Quantity"), cell.qty);
            w.real(QStringLiteral("ReferQuantity"), 0);
            w.real(QStringLiteral("NeedQuantity"), need);
            w.real(QStringLiteral("PlanQuantity"), qty);
            w.real(QStringLiteral("PlanMoney"), qty * price);
        } else {
            w.text(QStringLiteral("SCodename"), stockCode);
            w.text(QStringLiteral("SLongname"), stockName);
            w.text(QStringLiteral("WCodename"), goods.text(0));
            w.text(QStringLiteral("WLongname"), goods.text(1));
            w.text(QStringLiteral("Standard"), goods.text(2));
            w.text(QStringLiteral("WareType"), goods.text(3));
            w.text(QStringLiteral("UnitName"), goods.text(4));
            w.real(QStringLiteral("Quantity"), cell.qty);
            w.real(QStringLiteral("ReferQuantity"), 0);
            w.real(QStringLiteral("BaseQuantity"), need);
            w.real(QStringLiteral("OverStockQuantity"), qty);
            w.real(QStringLiteral("OverStockMoney"), seesCost ? qty * average : 0.0);
        }
        packet.rows.append(w.row);
    }
    if (first)
        packet.fields.append({QStringLiteral("WareID"), wire::FieldType::Text, 200});
    c.prepare(md::kQueryProvider, std::move(packet));
    c.setResult(0);
}

// --------------------------------------------------------------------------- entry

// user, company, grid mode, class ID, kind, begin, end, warehouse, goods, employee, partner,
// plan number, plan basis, plan date, card number, var result.
void sellBuyAnalyse(Call& c)
{
    md::requireArgs(c, 16, "SrvSellBuyAnalyse");
    store::Db& db = md::requireDb(c);
    Request r;
    r.user = c.requireOwnUser(0);
    r.company = c.text(1).trimmed();
    r.gridMode = int(c.integer(2));
    r.classId = c.text(3).trimmed();
    r.begin = c.text(5);
    r.end = c.text(6);
    r.stock = c.text(7);
    r.goods = c.text(8);
    r.employee = c.text(9);
    r.partner = c.text(10);
    r.planNumber = int(c.integer(11));
    r.basis = c.text(12).trimmed();
    r.planDate = c.text(13).trimmed();
    r.cardNo = c.text(14);
    const KindDef* k = findKind(c.text(4).trimmed());
    // A detail list's first rows alone: 15 how many (0 the whole list), 16 the list's groups back.
    const qint64 firstRows = c.count() >= 18 ? c.integer(15) : 0;
    if (!k || firstRows < 0) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, k->right, 1);
    const bool seesCost = md::holdsRight(c, kCostRight, 1);
    sqlite3* h = db.handle();
    if (k->family != Family::Stock) {
        // A period that is not one of dates is refused rather than read as everything.
        for (const QString* d : {&r.begin, &r.end})
            if (!d->trimmed().isEmpty() && !QDate::fromString(d->trimmed().left(10), Qt::ISODate).isValid()) {
                c.clearPrepared(md::kQueryProvider);
                return c.setResult(-1);
            }
    }
    switch (k->family) {
    case Family::Detail:
        return detailRows(c, h, *k, r, seesCost, firstRows);
    case Family::Statistics:
        return statisticsRows(c, h, *k, r, seesCost);
    case Family::Distribution:
        return distributionRows(c, h, *k, r, seesCost);
    case Family::Stock:
        return stockRows(c, h, *k, r, seesCost);
    }
}

} // namespace analysis

void registerAnalysisMethods()
{
    Registry::instance().add({1273, QStringLiteral("SrvSellBuyAnalyse"), Access::Operator, Tx::None, analysis::sellBuyAnalyse});
}

} // namespace server
