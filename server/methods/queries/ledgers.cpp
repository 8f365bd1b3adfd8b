// The detail ledgers: the posted lines that moved one account, partner, employee or goods in a
// period, or the goods lines sold or bought (1107, on MemoProvider), and the closing balances of
// the same object at a date (the ledger form of 1066). A closing balance is the cache posting
// keeps less the journal lines after the date, so closing − Σ the period's lines is the balance
// the day before, which the client's backward walk relies on. Only the schema's own names reach
// SQL text; values are bound.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/ShortKeys.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/store/PacketRows.h"
#include "wire/Value.h"

#include <QStringList>

#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server::ledgers {
namespace {


const QString kLedgerMemoProvider = QStringLiteral("MemoProvider");
constexpr int kLedgerRight = 496;

// The posted, unstaged bills; the journal line `L` joined to its bill `M`.
const char* const kLedgerPosted = "M.Draft = 2 AND M.StageID IS NULL";
// A bill of the period (from, to bound in that order).
const char* const kLedgerPeriod = "substr(M.Date, 1, 10) BETWEEN ? AND ?";

struct LedgerAccounts {
    QString receive, payable, preReceive, prePayable;
    explicit LedgerAccounts(sqlite3* h)
        : receive(bills::systemAccount(h, QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"))),
          payable(bills::systemAccount(h, QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"))),
          preReceive(bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"))),
          prePayable(bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID")))
    {
    }
};

// The company, object and date conditions shared by the lines and the balances.
struct LedgerWhere {
    QString sql;
    QVariantList binds;
    void add(const QString& cond, const QVariantList& values)
    {
        sql += QStringLiteral(" AND ") + cond;
        binds += values;
    }
    void company(const QString& id)
    {
        if (!id.trimmed().isEmpty())
            add(QStringLiteral("L.CompanyID = ?"), {id.trimmed()});
    }
};

bool ledgerIsAll(const QString& id) { return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("00000"); }

// An object ID that is a class takes in its members (tree IDs extend their class's ID).
// `column` names the table too when it has a dot ("M.ClientID"), else it is the line's.
void ledgerObject(LedgerWhere* w, const char* column, const QString& id)
{
    if (ledgerIsAll(id))
        return;
    const QString name = QLatin1String(column);
    w->add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(name.contains(u'.') ? name : QStringLiteral("L.") + name),
           {id.trimmed(), id.trimmed()});
}

// The journal lines of the object on a pair of accounts as (BillID, Amt): the first account
// raises the amount, the second lowers it; `negate` turns it to the other side's view.
// `withLine` adds the line's ID as Line.
store::Sql ledgerPairLines(const QString& plus, const QString& minus, bool negate, const LedgerWhere& lines, bool withLine = false)
{
    return store::Sql(QStringLiteral("(SELECT %3L.BillID, %1(CASE WHEN L.AccountID = ? THEN L.SumTo ELSE -L.SumTo END) AS Amt "
                                     "FROM AAAAAAN L WHERE L.AccountID IN (?, ?)%2)")
                          .arg(negate ? QStringLiteral("-") : QString(), lines.sql, withLine ? QStringLiteral("L.IndexID AS Line, ") : QString()),
                      QVariantList{plus, plus, minus} + lines.binds);
}

// The receivable or payable pair's lines split into increase (A) and decrease (B), with the
// discount (C, the bills' preferential lines) and the carriage (D) of the bills that move the
// pair: (BillID, [Line,] A, B, C, D). Those two kinds of line name no partner, so they are taken
// by their bill: the few of them from the bills' money-line index, each asking whether its bill
// moves the pair, where the set of those bills was made from all the pair's lines again.
store::Sql ledgerPartnerTerms(const QString& plus, const QString& minus, bool negate, const LedgerWhere& lines, bool withLine = false)
{
    const QString line = withLine ? QStringLiteral("p.Line, ") : QString();
    store::Sql s(QStringLiteral("(SELECT %1p.BillID, CASE WHEN p.Amt > 0 THEN p.Amt ELSE 0 END AS A, "
                                "CASE WHEN p.Amt < 0 THEN p.Amt ELSE 0 END AS B, 0.0 AS C, 0.0 AS D FROM ")
                     .arg(line),
                 QVariantList{});
    s += ledgerPairLines(plus, minus, negate, lines, withLine);
    s += store::Sql(QStringLiteral(" p UNION ALL SELECT %1J.BillID, 0.0, 0.0, CASE WHEN J.Orientation = 1011 THEN %2J.SumTo ELSE 0 END, "
                                   "CASE WHEN J.Orientation = 1014 THEN %2J.SumTo ELSE 0 END FROM AAAAAAN J "
                                   "WHERE J.Orientation IN (1011, 1014) AND J.Orientation IN (1010, 1011, 1014) AND EXISTS (SELECT 1 "
                                   "FROM AAAAAAN L WHERE L.BillID = J.BillID AND L.AccountID IN (?, ?)%3))")
                        .arg(withLine ? QStringLiteral("J.IndexID AS Line, ") : QString(), negate ? QStringLiteral("-") : QString(), lines.sql),
                    QVariantList{plus, minus} + lines.binds);
    return s;
}

// The own stock moves of a goods (or class), a warehouse (or class), a position and a company.
void ledgerStockObject(LedgerWhere* w, const QString& company, const QString& goods, const QString& stock, const QString& position)
{
    w->add(QStringLiteral("s.StockKind = 0"), {});
    if (!company.trimmed().isEmpty())
        w->add(QStringLiteral("s.CompanyID = ?"), {company.trimmed()});
    if (!ledgerIsAll(goods))
        w->add(QStringLiteral("substr(s.WareID, 1, length(?)) = ?"), {goods.trimmed(), goods.trimmed()});
    if (!ledgerIsAll(stock))
        w->add(QStringLiteral("substr(s.StockID, 1, length(?)) = ?"), {stock.trimmed(), stock.trimmed()});
    if (!ledgerIsAll(position))
        w->add(QStringLiteral("s.PositionID = ?"), {position.trimmed()});
}

// The partner-stock moves of the lent and borrowed goods (L) or of the repair goods (X): the
// warehouse argument names the pseudo warehouse, else both of the kind count. The ledger's
// lines and its balance (which comes with the stock account) use the same rule, so the walk
// adds up. False when the warehouse is not one of the kind's.
bool ledgerPartnerStock(LedgerWhere* w, QChar kind, const QString& company, const QString& goods, const QString& partner,
                        const QString& stock)
{
    const bool lend = kind == QLatin1Char('L');
    const QStringList pseudo = lend ? QStringList{QStringLiteral("9999999999"), QStringLiteral("9999999998")}
                                    : QStringList{QStringLiteral("9999999996"), QStringLiteral("9999999997")};
    if (!ledgerIsAll(stock) && !pseudo.contains(stock.trimmed()))
        return false;
    w->add(QStringLiteral("s.StockKind = 1"), {});
    if (ledgerIsAll(stock))
        w->add(QStringLiteral("s.StockID IN (?, ?)"), {pseudo[0], pseudo[1]});
    else
        w->add(QStringLiteral("s.StockID = ?"), {stock.trimmed()});
    if (!company.trimmed().isEmpty())
        w->add(QStringLiteral("s.CompanyID = ?"), {company.trimmed()});
    if (!ledgerIsAll(goods))
        w->add(QStringLiteral("substr(s.WareID, 1, length(?)) = ?"), {goods.trimmed(), goods.trimmed()});
    if (!ledgerIsAll(partner))
        w->add(QStringLiteral("substr(s.ClientID, 1, length(?)) = ?"), {partner.trimmed(), partner.trimmed()});
    return true;
}

bool prepareLedgerRows(Call& c, const QString& sql, const QVariantList& binds)
{
    wire::Packet packet;
    QString error;
    // Only sent, never read here: written straight into its bytes, not held as 100,000 rows of values.
    if (!store::queryEncodedPacket(c.session().db()->handle(), sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: detail ledger read failed: %2").arg(c.session().peer(), error));
        c.clearPrepared(kLedgerMemoProvider);
        return false;
    }
    c.prepare(kLedgerMemoProvider, std::move(packet));
    return true;
}

using md::SqlSum;
using md::sqlSumExact;

// The all-goods stock ledger without a join seek per move or a sort of the joined rows: the
// period's bills (with their partner's name) are read in ledger order, each goods and warehouse
// is looked up once, and the moves are read once and put under their bill in journal order. The
// rows are then written into the packet's CBOR as the statement packet writer writes the joined
// query (`joined`), with the same field types, widths and cells. What that writer would write
// another way (a declared boolean or date column, a real in a text column, a goods ID that is
// not a text) leaves it to the joined query.
namespace stockledger {

// The bytes of the texts and blobs read, one after the other in one buffer: ten thousand goods'
// names are not as many allocations.
class Texts {
public:
    int add(const char* p, int n)
    {
        m_spans.push_back({int(m_bytes.size()), n});
        m_bytes.append(p, n);
        return int(m_spans.size()) - 1;
    }
    QByteArrayView operator[](size_t i) const { return QByteArrayView(m_bytes.constData() + m_spans[i].first, m_spans[i].second); }
    size_t size() const { return m_spans.size(); }
    // Takes another reader's texts in after these; answers what their indexes are raised by.
    int absorb(const Texts& other)
    {
        const int base = int(m_spans.size()), offset = int(m_bytes.size());
        m_bytes.append(other.m_bytes);
        m_spans.reserve(m_spans.size() + other.m_spans.size());
        for (const auto& [at, n] : other.m_spans)
            m_spans.push_back({at + offset, n});
        return base;
    }

private:
    QByteArray m_bytes;
    std::vector<std::pair<int, int>> m_spans; // offset, size
};

// A cell as SQLite gives it; a text's or blob's bytes are kept aside (`Texts`, its index in
// `text`), so that the moves, mostly numbers, are plain values.
struct Cell {
    union {
        qint64 i = 0; // an integer
        double d;     // a real
        int text;     // a text or blob
    };
    int type = SQLITE_NULL;
};

Cell cellAt(sqlite3_stmt* s, int col, Texts* texts)
{
    Cell c;
    c.type = sqlite3_column_type(s, col);
    switch (c.type) {
    case SQLITE_INTEGER: c.i = sqlite3_column_int64(s, col); break;
    case SQLITE_FLOAT: c.d = sqlite3_column_double(s, col); break;
    case SQLITE_TEXT: c.text = texts->add(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col)); break;
    case SQLITE_BLOB: c.text = texts->add(static_cast<const char*>(sqlite3_column_blob(s, col)), sqlite3_column_bytes(s, col)); break;
    default: break;
    }
    return c;
}

// A cell read with texts of their own, once those are taken in at `base` (Texts::absorb).
void raiseText(int type, int* text, int base)
{
    if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        *text += base;
}

// The output's columns: the bill's (with its partner's name), the goods', the warehouse's, the move's.
enum : int { kBillCols = 8, kGoodsCols = 5, kFirstGoods = 8, kStockCol = 13, kFirstMove = 14, kCols = 17 };

// A column's kind as the packet writer keeps it: declared, or from its first value that is not null.
enum class Kind { Unknown, Text, Integer, Float, Blob, Other };

struct Entry {
    std::vector<Cell> cells;
    QByteArray encoded; // the cells' CBOR items, once the kinds are known
    bool used = false;
    bool sent = false; // in a row written, when the first rows are written alone
};

// A move's amounts packed (the values then their types), so that a journal of them takes less room.
struct Move {
    int bill, goods, stock;
    qint8 type[3];
    union Value {
        qint64 i;
        double d;
        int text;
    } value[3];

    Move(int b, int g, int k, const Cell* cells) : bill(b), goods(g), stock(k)
    {
        for (int a = 0; a < 3; ++a) {
            type[a] = qint8(cells[a].type);
            value[a].i = 0;
            if (cells[a].type == SQLITE_INTEGER)
                value[a].i = cells[a].i;
            else if (cells[a].type == SQLITE_FLOAT)
                value[a].d = cells[a].d;
            else if (cells[a].type == SQLITE_TEXT || cells[a].type == SQLITE_BLOB)
                value[a].text = cells[a].text;
        }
    }
    // Amount `a` as the window reads it (a null as 0); only for a number.
    double number(int a) const { return type[a] == SQLITE_INTEGER ? double(value[a].i) : type[a] == SQLITE_FLOAT ? value[a].d : 0.0; }
    bool numbers() const
    {
        return std::all_of(type, type + 3, [](qint8 t) { return t == SQLITE_INTEGER || t == SQLITE_FLOAT || t == SQLITE_NULL; });
    }
    bool sameAmounts(const Move& o) const
    {
        for (int a = 0; a < 3; ++a)
            if (type[a] != o.type[a] || std::memcmp(&value[a], &o.value[a], sizeof(Value)) != 0)
                return false;
        return true;
    }
    // Amount `a` (quantity, reference quantity, amount) as a cell again.
    Cell amount(int a) const
    {
        Cell c;
        c.type = type[a];
        if (c.type == SQLITE_INTEGER)
            c.i = value[a].i;
        else if (c.type == SQLITE_FLOAT)
            c.d = value[a].d;
        else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB)
            c.text = value[a].text;
        return c;
    }
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Rows of a one-parameter statement, one per distinct ID (the parameter), numbered as first asked.
class Lookup {
public:
    // `exprs` of the row of `table` (as `alias`) whose SelfID is the ID, all null where none is.
    Lookup(sqlite3* h, const char* table, const char* alias, const char* exprs, Texts* texts)
        : m_h(h), m_table(table), m_alias(alias), m_exprs(exprs),
          m_stmt(h, QStringLiteral("SELECT %1 FROM (SELECT ? AS id) q LEFT JOIN %2 %3 ON %3.SelfID = q.id")
                        .arg(QLatin1String(exprs), QLatin1String(table), QLatin1String(alias))),
          m_texts(texts)
    {
    }
    bool ok() const { return m_stmt.ok(); }

    // Every row of the table read in one pass, for a lookup of most of them; an ID not among
    // them has no row (the IDs compare as bytes).
    bool readAll()
    {
        store::Stmt q(m_h, QStringLiteral("SELECT %3.SelfID, %1 FROM %2 %3").arg(QLatin1String(m_exprs), QLatin1String(m_table), QLatin1String(m_alias)));
        const int n = sqlite3_column_count(q.handle());
        while (q.step()) {
            if (sqlite3_column_type(q.handle(), 0) != SQLITE_TEXT)
                continue; // never equal to a text ID
            Entry e;
            e.cells.reserve(size_t(n - 1));
            for (int c = 1; c < n; ++c)
                e.cells.push_back(cellAt(q.handle(), c, m_texts));
            const std::string_view id(reinterpret_cast<const char*>(sqlite3_column_text(q.handle(), 0)),
                                      size_t(sqlite3_column_bytes(q.handle(), 0)));
            // A short ID goes into the table alone: find() looks there first.
            const ShortKey key = ShortKey::of(id);
            const bool added = key.valid ? m_short.find(key) < 0 : m_ids.emplace(std::string(id), int(entries.size())).second;
            if (!added)
                continue;
            if (key.valid)
                m_short.add(key, int(entries.size()));
            entries.push_back(std::move(e));
        }
        m_error = q.error();
        m_all = m_error.isEmpty();
        return m_all;
    }
    sqlite3_stmt* handle() const { return m_stmt.handle(); }
    const QString& error() const { return m_error; }
    std::vector<Entry> entries;

    // The entry of the IDs without a row, made before known() is used.
    bool noRow()
    {
        if (m_null < 0)
            m_null = add(nullptr, 0);
        return m_null >= 0;
    }
    // After readAll() and noRow(): the entry of the ID in column `col` of `s`, this left as it
    // is, for readers on other threads; -1 for an ID that is neither a text nor null.
    int known(sqlite3_stmt* s, int col) const
    {
        const int t = sqlite3_column_type(s, col);
        if (t != SQLITE_TEXT)
            return t == SQLITE_NULL ? m_null : -1;
        const std::string_view id(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), size_t(sqlite3_column_bytes(s, col)));
        if (const int e = m_short.find(ShortKey::of(id)); e >= 0)
            return e;
        const auto it = m_ids.find(id);
        return it != m_ids.end() ? it->second : m_null;
    }

    // The entry of the ID in column `col` of `s`; -1 on failure or an ID that is neither a text nor null.
    int find(sqlite3_stmt* s, int col)
    {
        const int t = sqlite3_column_type(s, col);
        if (t == SQLITE_NULL)
            return m_null >= 0 ? m_null : (m_null = add(nullptr, 0));
        if (t != SQLITE_TEXT)
            return -1;
        const std::string_view id(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), size_t(sqlite3_column_bytes(s, col)));
        if (id == m_lastId && m_last >= 0)
            return m_last;
        const ShortKey key = ShortKey::of(id);
        if (const int known = m_short.find(key); known >= 0)
            return known;
        auto it = m_ids.find(id);
        if (it == m_ids.end() && m_all)
            return m_null >= 0 ? m_null : (m_null = add(nullptr, 0));
        const int e = it != m_ids.end() ? it->second : add(id.data(), int(id.size()));
        if (e >= 0 && it == m_ids.end())
            it = m_ids.emplace(std::string(id), e).first;
        if (e >= 0) {
            m_lastId = it->first;
            m_last = e;
            m_short.add(key, e);
        }
        return e;
    }

private:
    int add(const char* id, int n)
    {
        m_stmt.reset();
        const int rc = id ? sqlite3_bind_text(m_stmt.handle(), 1, id, n, SQLITE_TRANSIENT) : sqlite3_bind_null(m_stmt.handle(), 1);
        if (rc != SQLITE_OK || !m_stmt.step()) {
            m_error = m_stmt.error().isEmpty() ? QStringLiteral("lookup without a row") : m_stmt.error();
            return -1;
        }
        Entry e;
        const int n2 = sqlite3_column_count(m_stmt.handle());
        e.cells.reserve(size_t(n2));
        for (int c = 0; c < n2; ++c)
            e.cells.push_back(cellAt(m_stmt.handle(), c, m_texts));
        entries.push_back(std::move(e));
        return int(entries.size()) - 1;
    }

    sqlite3* m_h;
    const char *m_table, *m_alias, *m_exprs;
    store::Stmt m_stmt;
    Texts* m_texts;
    bool m_all = false;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> m_ids;
    ShortKeys m_short; // the IDs found so far of up to 15 bytes, before the map
    std::string_view m_lastId;
    int m_last = -1, m_null = -1;
    QString m_error;
};

// Writes a cell of kind k as the packet writer does; false where that writer takes another way.
bool writeCell(wire::CborOut& w, const Cell& c, Kind k, const Texts& texts)
{
    switch (c.type) {
    case SQLITE_NULL: w.null(); return true;
    case SQLITE_INTEGER:
        if (k == Kind::Other)
            return false;
        if (k == Kind::Float)
            w.real(double(c.i));
        else
            w.integer(c.i);
        return true;
    case SQLITE_FLOAT:
        if (k == Kind::Other)
            return false;
        w.real(c.d);
        return true;
    case SQLITE_BLOB:
        w.head(2, quint64(texts[size_t(c.text)].size()));
        w.raw(texts[size_t(c.text)].data(), texts[size_t(c.text)].size());
        return true;
    case SQLITE_TEXT:
        if (k == Kind::Other)
            return false;
        // The same bytes whether the writer hands the text over as it is or through a QString.
        if (const QByteArrayView t = texts[size_t(c.text)]; store::plainUtf8(reinterpret_cast<const uchar*>(t.data()), t.size())) {
            w.head(3, quint64(t.size()));
            w.raw(t.data(), t.size());
        } else {
            w.text(QString::fromUtf8(t));
        }
        return true;
    default: return false;
    }
}

Kind kindOfStorage(int t)
{
    switch (t) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Float;
    case SQLITE_BLOB: return Kind::Blob;
    case SQLITE_TEXT: return Kind::Text;
    default: return Kind::Unknown;
    }
}

Kind kindOfField(wire::FieldType t)
{
    switch (t) {
    case wire::FieldType::Text: return Kind::Text;
    case wire::FieldType::Integer: return Kind::Integer;
    case wire::FieldType::Float: return Kind::Float;
    case wire::FieldType::Blob: return Kind::Blob;
    default: return Kind::Other;
    }
}

wire::FieldType fieldOfKind(Kind k)
{
    switch (k) {
    case Kind::Integer: return wire::FieldType::Integer;
    case Kind::Float: return wire::FieldType::Float;
    case Kind::Blob: return wire::FieldType::Blob;
    default: return wire::FieldType::Text;
    }
}

enum class Outcome { Written, Failed, Joined };

// What the window needs of the lines past the first part, without their rows: the stock after
// the first part (the closing stock walked back over the later lines, as the window walks, to the
// same bits), the later lines that are red (runs of line numbers from 0), and how many later lines
// carry each quantity and reference quantity (the footers add up their texts). Empty when the
// whole ledger was written.
struct Rest {
    QByteArray after;  // three little-endian doubles
    QByteArray red;    // (first line, lines) as little-endian 32-bit integers
    QByteArray counts; // (value as a little-endian double, lines, column 0 or 1 as 32-bit integers)
};

class Reader {
public:
    // `closingDate`, when given, asks for the stock at that date too (see closing()).
    // The posted bills of the days `from` to `to` and their `moves`.
    Reader(sqlite3* h, const QString& from, const QString& to, const LedgerWhere& moves, const QString& closingDate = QString())
        : m_h(h), m_from(from), m_to(to), m_where(moves), m_closingDate(closingDate)
    {
    }

    // The stock at the closing date in quantity, reference quantity and amount, as the ledger
    // form of 1066 sums it (the opening moves and those of the posted bills up to the date, in
    // journal order), taken in the same pass over the journal as the moves; false when it was not.
    bool closing(double out[3]) const
    {
        if (!m_closingRead)
            return false;
        for (int i = 0; i < 3; ++i) {
            const SqlSum& sum = m_closing[i];
            if (sum.overflow)
                return false;
            out[i] = sum.count == 0 ? 0.0 : sum.approx ? sum.real : double(sum.integer);
        }
        return true;
    }

    // `joinedFields`: the joined query's fields, as its writer declares them before any row.
    // With `reads`, the bills and the journal are read in ranges at once on its connections.
    // `firstRows` above 0 writes those rows alone, with the whole ledger's count beside them; the
    // lines' amounts and flags are the whole ledger's still, unless `rest` takes what the window
    // needs of the later lines instead: the pass over the journal then reads the moves' bills and
    // amounts alone, and the first rows' moves come through their bills.
    Outcome read(const QList<wire::Field>& joinedFields, wire::Packet* out, QString* error, const md::SpareReads* reads = nullptr,
                 qint64 firstRows = 0, Rest* rest = nullptr)
    {
        if (joinedFields.size() != kCols)
            return Outcome::Joined;
        m_fields = joinedFields;
        m_reads = reads;
        m_billSpan = md::idSpan(handle(0), QStringLiteral("AAAAABG"));
        const bool inPart = rest && firstRows > 0 && !m_closingDate.isEmpty() && sqlSumExact();
        if (!readBills(error, inPart))
            return Outcome::Failed;
        if (inPart && m_ok && !fewBills()) {
            if (const std::optional<Outcome> o = readInPart(out, error, size_t(firstRows), rest))
                return *o;
            m_moves.clear();
            m_order.clear();
            std::fill(std::begin(m_closing), std::end(m_closing), SqlSum());
            m_closingRead = false;
            *rest = Rest();
        }
        // Not in part after all: the whole ledger, its bills read whole.
        if (inPart) {
            m_ok = true;
            if (!readBills(error))
                return Outcome::Failed;
        }
        if (!readMoves(error))
            return Outcome::Failed;
        return write(out, firstRows) ? Outcome::Written : Outcome::Joined;
    }

private:
    // A column's declared kind from the statement that reads it; Unknown for an expression.
    void declare(sqlite3_stmt* s, int col, int outCol)
    {
        const char* decl = sqlite3_column_decltype(s, col);
        m_kinds[outCol] = decl && *decl ? kindOfField(m_fields[outCol].type) : Kind::Unknown;
        m_noteWidth[outCol] = !(decl && *decl) || m_fields[outCol].size == 0;
        if (!(decl && *decl))
            m_fields[outCol].size = 0;
    }

    int parts() const { return m_reads ? m_reads->parts() : 1; }
    sqlite3* handle(int part) const { return m_reads ? m_reads->handle(part) : m_h; }
    void run(const std::function<void(int)>& part) const
    {
        if (m_reads)
            m_reads->run(part);
        else
            part(0);
    }
    // Each part's [from, to) of a column's span, bound after a statement's own values; none with
    // one part.
    std::vector<QVariantList> ranges(const md::IdSpan& ids) const
    {
        const int n = parts();
        if (n < 2)
            return {QVariantList()};
        std::vector<QVariantList> out;
        for (int p = 0; p < n; ++p)
            out.push_back({ids.bound(p, n), ids.bound(p + 1, n)});
        return out;
    }
    QString rangeSql(const char* column) const
    {
        return parts() < 2 ? QString() : QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(QLatin1String(column));
    }

    // A part's rows as read, with texts of their own (taken in by Texts::absorb).
    struct BillPart {
        std::vector<Entry> bills; // cell 5: the partner's entry until the parts are put together
        std::vector<qint64> outside; // read light: the posted bills out of the period
        Texts texts;
        QString error;
        bool ok = true; // false: a partner ID or date the joined query would take another way
    };
    struct MovePart {
        std::vector<Move> moves;   // those of the period's bills
        std::vector<Move> closing; // the amounts of the closing stock, in journal order
        Texts texts;
        QString error;
        bool ok = true; // false: a goods or warehouse ID that is neither a text nor null
    };

    // The period's bills in ledger order (date, bill) with their partner's name: read in the
    // table's order without a seek per bill into the partners or a sort in a temporary tree,
    // and put in order here.
    // A bill's cells, from its ID on (the bill's ID, or the period's bills in a range of IDs).
    static QString billSql(const QString& where)
    {
        return QStringLiteral("SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, "
                              "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, "
                              "M.BillID AS BillID, M.BillType AS BILLTYPE, M.ClientID, IFNULL(M.Memo, '') AS BillMemo, "
                              "IFNULL(M.summary, '') AS Summary FROM AAAAABG M WHERE %1")
            .arg(where);
    }

    // With `light`, a bill's date, red flag and ID alone (the cells 0, 2 and 3), for the ledger's
    // order; readBillCells() reads the others of the bills written. The same read takes the
    // posted bills out of the period too, for the closing stock (readPosted).
    bool readBills(QString* error, bool light = false)
    {
        m_bills.clear();
        m_billAt.clear();
        m_billIds.clear();
        m_postedOutside.clear();
        m_postedOutsideRead = false;
        const QString sql = light ? QStringLiteral("SELECT substr(M.Date, 1, 10), (%2) IS 1, "
                                                   "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END, "
                                                   "M.BillID FROM AAAAABG M WHERE %1%3")
                                        .arg(QLatin1String(kLedgerPosted), QLatin1String(kLedgerPeriod), rangeSql("M.BillID"))
                                  : billSql(QStringLiteral("%1 AND %2%3").arg(QLatin1String(kLedgerPosted), QLatin1String(kLedgerPeriod),
                                                                              rangeSql("M.BillID")));
        const int cols = light ? 4 : kBillCols;
        Lookup partners(handle(0), "AAAAABY", "p", "IFNULL(p.LongName, '') AS ClientName", &m_texts);
        if (!partners.ok() || (!light && (!partners.readAll() || !partners.noRow()))) {
            *error = partners.error().isEmpty() ? QStringLiteral("partner lookup not prepared") : partners.error();
            return false;
        }
        {
            store::Stmt q(handle(0), billSql(QStringLiteral("0")));
            for (int c = 0; c < kBillCols && q.ok(); ++c)
                declare(c == 5 ? partners.handle() : q.handle(), c == 5 ? 0 : c, c);
        }
        const std::vector<QVariantList> spans = ranges(m_billSpan);
        std::vector<BillPart> got(spans.size());
        run([&](int p) {
            BillPart& out = got[size_t(p)];
            store::Stmt q(handle(p), sql);
            q.bindAll(QVariantList{m_from, m_to} + spans[size_t(p)]);
            sqlite3_stmt* s = q.handle();
            while (out.ok && q.step()) {
                if (light && sqlite3_column_int64(s, 1) != 1) {
                    out.outside.push_back(sqlite3_column_int64(s, 3));
                    continue;
                }
                Entry e;
                e.cells.reserve(size_t(cols));
                for (int c = 0; c < cols; ++c)
                    e.cells.push_back(c == 5 || (light && c == 1) ? Cell{} : cellAt(s, c, &out.texts));
                if (!light)
                    e.cells[5].i = partners.known(s, 5);
                // substr() gives a date as a text, a blob or null; never a number.
                const int date = e.cells[0].type;
                out.ok = (light || e.cells[5].i >= 0) && date != SQLITE_INTEGER && date != SQLITE_FLOAT;
                out.bills.push_back(std::move(e));
            }
            out.error = q.error();
        });
        size_t n = 0;
        for (const BillPart& p : got) {
            if (!p.error.isEmpty()) {
                *error = p.error;
                return false;
            }
            m_ok = m_ok && p.ok;
            n += p.bills.size();
            m_postedOutside.insert(m_postedOutside.end(), p.outside.begin(), p.outside.end());
        }
        m_postedOutsideRead = light;
        if (!m_ok)
            return true; // left to the joined query
        std::vector<Entry> bills;
        bills.reserve(n);
        for (BillPart& p : got) {
            const int base = m_texts.absorb(p.texts);
            for (Entry& e : p.bills) {
                for (Cell& c : e.cells)
                    raiseText(c.type, &c.text, base);
                if (!light)
                    e.cells[5] = partners.entries[size_t(e.cells[5].i)].cells[0];
                bills.push_back(std::move(e));
            }
        }
        // Ledger order: the date as SQLite orders it (null first, then texts, then blobs, each by
        // its bytes), then the bill. A period has a few hundred days: each bill is put under its
        // day, the days are sorted alone, then each day's bills by ID.
        std::unordered_map<std::string, int> dayOf;
        std::vector<std::string> days;
        std::vector<int> dayIndex(bills.size());
        for (size_t i = 0; i < bills.size(); ++i) {
            const Cell& d = bills[i].cells[0];
            std::string key(1, d.type == SQLITE_NULL ? '0' : d.type == SQLITE_TEXT ? '1' : '2');
            if (d.type != SQLITE_NULL)
                key.append(m_texts[size_t(d.text)].data(), size_t(m_texts[size_t(d.text)].size()));
            const auto [it, added] = dayOf.try_emplace(std::move(key), int(days.size()));
            if (added)
                days.push_back(it->first);
            dayIndex[i] = it->second;
        }
        std::vector<int> sortedDays(days.size()), rank(days.size());
        std::iota(sortedDays.begin(), sortedDays.end(), 0);
        std::sort(sortedDays.begin(), sortedDays.end(), [&](int a, int b) { return days[size_t(a)] < days[size_t(b)]; });
        for (size_t r = 0; r < sortedDays.size(); ++r)
            rank[size_t(sortedDays[r])] = int(r);
        std::vector<int> dayStart(days.size() + 1, 0), order(bills.size());
        for (const int d : dayIndex)
            ++dayStart[size_t(rank[size_t(d)]) + 1];
        std::partial_sum(dayStart.begin(), dayStart.end(), dayStart.begin());
        std::vector<int> next(dayStart.begin(), dayStart.end() - 1);
        for (size_t i = 0; i < bills.size(); ++i)
            order[size_t(next[size_t(rank[size_t(dayIndex[i])])]++)] = int(i);
        const auto byId = [&](int a, int b) { return bills[size_t(a)].cells[3].i < bills[size_t(b)].cells[3].i; };
        for (size_t r = 0; r + 1 < dayStart.size(); ++r)
            if (!std::is_sorted(order.begin() + dayStart[r], order.begin() + dayStart[r + 1], byId))
                std::sort(order.begin() + dayStart[r], order.begin() + dayStart[r + 1], byId);
        m_bills.reserve(bills.size());
        qint64 low = 0, high = -1;
        for (const int i : order) {
            const qint64 id = bills[size_t(i)].cells[3].i;
            low = m_bills.empty() ? id : std::min(low, id);
            high = m_bills.empty() ? id : std::max(high, id);
            m_bills.push_back(std::move(bills[size_t(i)]));
        }
        // A bill's place by its ID: a table over the span of IDs where they are dense enough.
        if (!m_bills.empty() && high - low < qint64(m_bills.size()) * 4 + 65536) {
            m_firstBill = low;
            m_billAt.assign(size_t(high - low + 1), -1);
            for (size_t i = 0; i < m_bills.size(); ++i)
                m_billAt[size_t(m_bills[i].cells[3].i - low)] = int(i);
        } else {
            for (size_t i = 0; i < m_bills.size(); ++i)
                m_billIds.emplace(m_bills[i].cells[3].i, int(i));
        }
        return true;
    }

    // The cells of bills read light (places in m_bills), each by its ID; false where one is
    // gone or its partner's ID or date would be taken another way.
    bool readBillCells(const std::vector<int>& bills, QString* error)
    {
        Lookup partners(handle(0), "AAAAABY", "p", "IFNULL(p.LongName, '') AS ClientName", &m_texts);
        store::Stmt q(handle(0), billSql(QStringLiteral("M.BillID = ?")));
        if (!partners.ok() || !q.ok()) {
            *error = !q.error().isEmpty() ? q.error() : QStringLiteral("partner lookup not prepared");
            return false;
        }
        for (const int b : bills) {
            Entry& e = m_bills[size_t(b)];
            q.reset();
            q.bindAll({e.cells[3].i});
            if (!q.step())
                return false;
            e.cells.clear();
            for (int c = 0; c < kBillCols; ++c)
                e.cells.push_back(c == 5 ? Cell{} : cellAt(q.handle(), c, &m_texts));
            const int partner = partners.find(q.handle(), 5);
            const int date = e.cells[0].type;
            if (partner < 0 || date == SQLITE_INTEGER || date == SQLITE_FLOAT)
                return false;
            e.cells[5] = partners.entries[size_t(partner)].cells[0];
        }
        return true;
    }

    int billAt(qint64 id) const
    {
        if (!m_billAt.empty())
            return id >= m_firstBill && id - m_firstBill < qint64(m_billAt.size()) ? m_billAt[size_t(id - m_firstBill)] : -1;
        const auto it = m_billIds.find(id);
        return it != m_billIds.end() ? it->second : -1;
    }

    // Few bills among many: each bill's moves through the bill index rather than one pass over
    // the journal. The last bill ID stands for the number of bills: no count over a large book.
    bool fewBills() const { return qint64(m_bills.size()) * 4 < m_billSpan.last; }

    // Every move of the period's bills; with `light`, their bills and amounts alone (the goods
    // and warehouse left at -1), in one pass over the journal; with `only`, the moves of those
    // bills (places in m_bills, in ledger order) through the bill index, up to `limit` of them.
    bool readMoves(QString* error, bool light = false, const std::vector<int>* only = nullptr, size_t limit = 0)
    {
        if (!m_ok)
            return true;
        sqlite3* h = handle(0);
        Lookup goods(h, "AAAAAFT", "g",
                     "g.CodeName AS PCodeName, g.LongName AS PLongName, IFNULL(g.Standard, '') AS Standard, "
                     "IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0",
                     &m_texts);
        Lookup stocks(h, "AAAAAEO", "k", "IFNULL(k.LongName, '') AS StockName", &m_texts);
        if (!goods.ok() || !stocks.ok()) {
            *error = QStringLiteral("goods or warehouse lookup not prepared");
            return false;
        }
        for (int c = 0; c < kGoodsCols; ++c)
            declare(goods.handle(), c, kFirstGoods + c);
        declare(stocks.handle(), 0, kStockCol);
        // Each bill's moves through the bill index, or one pass over the journal, each move put
        // under its bill. Either way a bill's moves keep the journal's order.
        const bool byBill = only || (!light && fewBills());
        // The pass over the journal reads the opening moves and those up to the closing date too.
        const bool withClosing = !byBill && !m_closingDate.isEmpty() && sqlSumExact();
        const QString sql = QStringLiteral("SELECT s.BillID, %5 s.Quantity AS Quantity, s.ReferQuantity AS ReferQuantity, "
                                           "s.SumTo AS SumTo%3 FROM SRV_StockMove s WHERE %1%2%4 ORDER BY s.IndexID")
                                .arg(byBill ? QStringLiteral("s.BillID = ?") : withClosing ? QStringLiteral("1") : QStringLiteral("s.BillID <> 0"),
                                     m_where.sql, withClosing ? QStringLiteral(", substr(s.Date, 1, 10) <= ?") : QString(),
                                     byBill ? QString() : rangeSql("s.IndexID"),
                                     light ? QStringLiteral("NULL, NULL,") : QStringLiteral("s.WareID, s.StockID,"));
        store::Stmt q(h, sql);
        for (int c = 0; c < 3 && q.ok(); ++c)
            declare(q.handle(), 3 + c, kFirstMove + c);
        if (!q.ok()) {
            m_ok = false;
            return true;
        }
        bool ok = true;
        if (byBill) {
            const auto full = [&] { return limit > 0 && m_moves.size() >= limit; };
            for (int i = 0; ok && !full() && i < (only ? int(only->size()) : int(m_bills.size())); ++i) {
                const int b = only ? (*only)[size_t(i)] : i;
                q.reset();
                q.bindAll(QVariantList{m_bills[size_t(b)].cells[3].i} + m_where.binds);
                while (ok && !full() && q.step()) {
                    Cell cells[3];
                    for (int i = 0; i < 3; ++i)
                        cells[i] = cellAt(q.handle(), 3 + i, &m_texts);
                    const Move m(b, goods.find(q.handle(), 1), stocks.find(q.handle(), 2), cells);
                    ok = m.goods >= 0 && m.stock >= 0;
                    m_moves.push_back(m);
                }
            }
        } else if (!passOverJournal(sql, withClosing, light, goods, stocks, &ok, error)) {
            return false;
        }
        // Under their bills in ledger order, each bill's in the order read.
        std::vector<int> start(m_bills.size() + 1, 0);
        for (const Move& m : m_moves)
            ++start[size_t(m.bill) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        m_order.resize(m_moves.size());
        for (int i = 0; i < int(m_moves.size()); ++i)
            m_order[size_t(start[size_t(m_moves[size_t(i)].bill)]++)] = i;
        if (!q.error().isEmpty() || !goods.error().isEmpty() || !stocks.error().isEmpty()) {
            *error = !q.error().isEmpty() ? q.error() : !goods.error().isEmpty() ? goods.error() : stocks.error();
            return false;
        }
        m_ok = ok; // false: an ID that is not a text, left to the joined query
        m_goods = std::move(goods.entries);
        m_stocks = std::move(stocks.entries);
        return true;
    }

    // Every posted bill by its ID, for the closing stock: the period's are read, the others are
    // read here (also in ranges at once), or were with the bills read light. False where an ID is out of the table's reach (the
    // stock is then asked for on its own), or on a failure (*error set).
    bool readPosted(std::vector<char>* posted, QString* error) const
    {
        const QString sql = QStringLiteral("SELECT M.BillID FROM AAAAABG M WHERE %1 AND (%2) IS NOT 1%3")
                                .arg(QLatin1String(kLedgerPosted), QLatin1String(kLedgerPeriod), rangeSql("M.BillID"));
        const std::vector<QVariantList> spans = ranges(m_billSpan);
        std::vector<std::vector<qint64>> ids(spans.size());
        std::vector<QString> errors(spans.size());
        if (m_postedOutsideRead)
            ids[0] = m_postedOutside;
        else
            run([&](int p) {
                store::Stmt q(handle(p), sql);
                q.bindAll(QVariantList{m_from, m_to} + spans[size_t(p)]);
                while (q.step())
                    ids[size_t(p)].push_back(sqlite3_column_int64(q.handle(), 0));
                errors[size_t(p)] = q.error();
            });
        for (const QString& e : errors)
            if (!e.isEmpty()) {
                *error = e;
                return false;
            }
        bool ok = true;
        const auto mark = [&](qint64 id) {
            if (id < 0 || id >= (qint64(1) << 31))
                ok = false;
            else if (size_t(id) >= posted->size())
                posted->resize(std::max(size_t(id) + 1, posted->size() * 2));
            if (ok)
                (*posted)[size_t(id)] = 1;
        };
        for (const Entry& b : m_bills)
            mark(b.cells[3].i);
        for (const std::vector<qint64>& part : ids)
            for (const qint64 id : part)
                mark(id);
        return ok;
    }

    // The journal read once in ranges of its order, a part each, and put together in that order:
    // the moves of the period's bills, and the closing stock summed as one loop would.
    // With `light`, the moves' goods and warehouses are not looked up.
    bool passOverJournal(const QString& sql, bool withClosing, bool light, Lookup& goods, Lookup& stocks, bool* ok, QString* error)
    {
        if (!light && (!goods.readAll() || !stocks.readAll() || !goods.noRow() || !stocks.noRow())) {
            *error = !goods.error().isEmpty() ? goods.error() : stocks.error();
            return false;
        }
        std::vector<char> posted; // by bill ID
        const bool sumClosing = withClosing && readPosted(&posted, error);
        if (!error->isEmpty())
            return false;
        const auto isPosted = [&](qint64 bill) { return bill == 0 || (bill > 0 && bill < qint64(posted.size()) && posted[size_t(bill)]); };
        const md::IdSpan moveSpan = md::idSpan(handle(0), QStringLiteral("SRV_StockMove"), "IndexID");
        const std::vector<QVariantList> spans = ranges(moveSpan);
        const qint64 lastMove = moveSpan.last;
        std::vector<MovePart> got(spans.size());
        run([&](int p) {
            MovePart& out = got[size_t(p)];
            store::Stmt q(handle(p), sql);
            q.bindAll((withClosing ? QVariantList{m_closingDate} : QVariantList()) + m_where.binds + spans[size_t(p)]);
            // Room for every move of the range: a vector grown by doubling copies them.
            out.moves.reserve(size_t(std::clamp<qint64>(lastMove / qint64(spans.size()) + 1, 0, 1 << 22)));
            sqlite3_stmt* s = q.handle();
            // A bill's moves mostly follow each other: the last bill's lookups are kept.
            qint64 lastBill = 0;
            int lastIndex = -1;
            bool lastPosted = false, haveLast = false;
            while (out.ok && q.step()) {
                if (sqlite3_column_type(s, 0) != SQLITE_INTEGER)
                    continue;
                const qint64 bill = sqlite3_column_int64(s, 0);
                if (!haveLast || bill != lastBill) {
                    // An opening move (bill 0) is in no bill's lines.
                    lastIndex = bill != 0 ? billAt(bill) : -1;
                    lastPosted = isPosted(bill);
                    lastBill = bill;
                    haveLast = true;
                }
                // The comparison gives 1, 0 or null (read as 0).
                const bool closing = sumClosing && lastPosted && sqlite3_column_int64(s, 6) != 0;
                if (lastIndex < 0 && !closing)
                    continue;
                Cell cells[3];
                for (int i = 0; i < 3; ++i)
                    cells[i] = cellAt(s, 3 + i, &out.texts);
                if (closing)
                    out.closing.emplace_back(-1, -1, -1, cells);
                if (lastIndex >= 0 && light) {
                    out.moves.emplace_back(lastIndex, -1, -1, cells);
                } else if (lastIndex >= 0) {
                    out.moves.emplace_back(lastIndex, goods.known(s, 1), stocks.known(s, 2), cells);
                    out.ok = out.moves.back().goods >= 0 && out.moves.back().stock >= 0;
                }
            }
            out.error = q.error();
        });
        bool closingOk = sumClosing;
        size_t all = 0;
        for (const MovePart& p : got) {
            if (!p.error.isEmpty()) {
                *error = p.error;
                return false;
            }
            all += p.moves.size();
        }
        if (got.size() > 1)
            m_moves.reserve(all);
        for (MovePart& p : got) {
            *ok = *ok && p.ok;
            const size_t from = m_moves.size();
            const bool texts = p.texts.size() > 0;
            const int base = m_texts.absorb(p.texts);
            if (got.size() == 1)
                m_moves = std::move(p.moves);
            else
                m_moves.insert(m_moves.end(), p.moves.begin(), p.moves.end());
            for (size_t i = from; texts && i < m_moves.size(); ++i)
                for (int a = 0; a < 3; ++a)
                    raiseText(m_moves[i].type[a], &m_moves[i].value[a].text, base);
            for (const Move& m : p.closing)
                for (int i = 0; closingOk && i < 3; ++i)
                    closingOk = m_closing[i].add(m.type[i], m.type[i] == SQLITE_INTEGER ? m.value[i].i : 0,
                                                 m.type[i] == SQLITE_FLOAT ? m.value[i].d : 0);
        }
        m_closingRead = closingOk;
        return true;
    }

    // The kind a column takes from its first value in row order, and the widest text of the
    // columns whose width the values give.
    bool settle()
    {
        for (const Move& m : m_moves)
            m_bills[size_t(m.bill)].used = m_goods[size_t(m.goods)].used = m_stocks[size_t(m.stock)].used = true;
        const auto unknown = [&] { return std::find(std::begin(m_kinds), std::end(m_kinds), Kind::Unknown) != std::end(m_kinds); };
        for (auto i = m_order.begin(); i != m_order.end() && unknown(); ++i) {
            Cell cells[kCols];
            rowCells(m_moves[size_t(*i)], cells);
            for (int c = 0; c < kCols; ++c)
                if (m_kinds[c] == Kind::Unknown)
                    m_kinds[c] = kindOfStorage(cells[c].type);
        }
        const auto widths = [&](const std::vector<Entry>& entries, int first) {
            for (const Entry& e : entries)
                if (e.used)
                    for (int c = 0; c < int(e.cells.size()); ++c)
                        if (!noteWidth(first + c, e.cells[size_t(c)]))
                            return false;
            return true;
        };
        if (!widths(m_bills, 0) || !widths(m_goods, kFirstGoods) || !widths(m_stocks, kStockCol))
            return false;
        if (std::any_of(m_kinds + kFirstMove, m_kinds + kCols, [](Kind k) { return k == Kind::Text; }))
            for (const Move& m : m_moves)
                for (int a = 0; a < 3; ++a)
                    if (!noteWidth(kFirstMove + a, m.amount(a)))
                        return false;
        for (int c = 0; c < kCols; ++c) {
            if (m_kinds[c] == Kind::Other)
                return false;
            m_fields[c].type = fieldOfKind(m_kinds[c]);
        }
        return true;
    }

    // A text column without a declared width reports its widest value as text.
    bool noteWidth(int col, const Cell& c)
    {
        if (m_kinds[col] != Kind::Text || !m_noteWidth[col] || c.type == SQLITE_NULL)
            return true;
        if (c.type == SQLITE_FLOAT)
            return false; // its text is SQLite's own rendering
        const int len = c.type == SQLITE_INTEGER ? int(QByteArray::number(c.i).size()) : int(m_texts[size_t(c.text)].size());
        m_fields[col].size = std::max(m_fields[col].size, len);
        return true;
    }

    void rowCells(const Move& m, Cell* cells) const
    {
        const Entry& b = m_bills[size_t(m.bill)];
        const Entry& g = m_goods[size_t(m.goods)];
        for (int c = 0; c < kBillCols; ++c)
            cells[c] = b.cells[size_t(c)];
        for (int c = 0; c < kGoodsCols; ++c)
            cells[kFirstGoods + c] = g.cells[size_t(c)];
        cells[kStockCol] = m_stocks[size_t(m.stock)].cells[0];
        for (int a = 0; a < 3; ++a)
            cells[kFirstMove + a] = m.amount(a);
    }

    // In ranges of the entries at once when the rows are written so; with `sentOnly`, only those
    // of the rows written.
    bool encode(std::vector<Entry>& entries, int first, bool sentOnly)
    {
        const size_t n = size_t(parts());
        std::vector<char> written(n, 1);
        run([&](int part) {
            for (size_t i = entries.size() * size_t(part) / n; i < entries.size() * size_t(part + 1) / n; ++i) {
                Entry& e = entries[i];
                if (!e.used || (sentOnly && !e.sent))
                    continue;
                wire::CborOut w(&e.encoded);
                for (int c = 0; c < int(e.cells.size()); ++c)
                    if (!writeCell(w, e.cells[size_t(c)], m_kinds[first + c], m_texts)) {
                        written[size_t(part)] = 0;
                        return;
                    }
            }
        });
        return std::find(written.begin(), written.end(), 0) == written.end();
    }

    // By bill: 1 where it is red-reversed.
    std::vector<char> redBills() const
    {
        std::vector<char> red(m_bills.size());
        for (size_t b = 0; b < m_bills.size(); ++b) {
            const Cell& flag = m_bills[b].cells[2];
            red[b] = flag.type == SQLITE_TEXT && m_texts[size_t(flag.text)] == QByteArrayView("T") ? 1 : 0;
        }
        return red;
    }

    // The ledger in part: the journal read once for the moves' bills and amounts (which give the
    // count, the closing stock and what `rest` takes of the lines past the first part), then the
    // first part's moves through their bills. No value when it cannot be written so (an amount
    // that is not a number, the closing stock not summed, the first moves changed in between):
    // the whole ledger is read then.
    std::optional<Outcome> readInPart(wire::Packet* out, QString* error, size_t firstRows, Rest* rest)
    {
        if (!readMoves(error, true))
            return Outcome::Failed;
        double stock[3];
        if (!m_ok || !closing(stock) || !std::all_of(m_moves.begin(), m_moves.end(), [](const Move& m) { return m.numbers(); }))
            return std::nullopt;
        const std::vector<Move> all = std::exchange(m_moves, {});
        const std::vector<int> order = std::exchange(m_order, {});
        const size_t first = std::min(order.size(), firstRows);
        std::vector<int> bills;
        for (size_t k = 0; k < first; ++k)
            if (const int b = all[size_t(order[k])].bill; bills.empty() || bills.back() != b)
                bills.push_back(b);
        if (!readMoves(error, false, &bills, first))
            return Outcome::Failed;
        if (!m_ok || m_order.size() != first)
            return std::nullopt;
        for (size_t k = 0; k < first; ++k)
            if (!m_moves[size_t(m_order[k])].sameAmounts(all[size_t(order[k])]))
                return std::nullopt;
        if (!readBillCells(bills, error))
            return error->isEmpty() ? std::nullopt : std::optional<Outcome>(Outcome::Failed);
        if (!write(out, 0))
            return Outcome::Joined;
        if (first == order.size())
            return Outcome::Written;
        out->wholeRows = qint64(order.size());
        // From the last line back to the first part, as the window walks.
        for (size_t k = order.size(); k-- > first;)
            for (int a = 0; a < 3; ++a)
                stock[a] -= all[size_t(order[k])].number(a);
        rest->after.resize(3 * 8);
        for (int a = 0; a < 3; ++a)
            qToLittleEndian(std::bit_cast<quint64>(stock[a]), rest->after.data() + a * 8);
        const std::vector<char> red = redBills();
        const auto put = [](QByteArray* to, quint32 v) {
            char b[4];
            qToLittleEndian(v, b);
            to->append(b, 4);
        };
        std::unordered_map<quint64, quint32> counts[2];
        quint32 runStart = 0, runEnd = 0;
        const auto endRun = [&] {
            if (runEnd > runStart) {
                put(&rest->red, runStart);
                put(&rest->red, runEnd - runStart);
            }
        };
        for (size_t k = first; k < order.size(); ++k) {
            const Move& m = all[size_t(order[k])];
            if (red[size_t(m.bill)] && runEnd == quint32(k)) {
                ++runEnd;
            } else if (red[size_t(m.bill)]) {
                endRun();
                runStart = quint32(k);
                runEnd = runStart + 1;
            }
            for (int a = 0; a < 2; ++a)
                ++counts[a][std::bit_cast<quint64>(m.number(a))];
        }
        endRun();
        for (int a = 0; a < 2; ++a)
            for (const auto& [bits, lines] : counts[a]) {
                char v[8];
                qToLittleEndian(bits, v);
                rest->counts.append(v, 8);
                put(&rest->counts, lines);
                put(&rest->counts, quint32(a));
            }
        return Outcome::Written;
    }

    bool write(wire::Packet* out, qint64 firstRows)
    {
        if (!m_ok || !settle())
            return false;
        const size_t written = firstRows > 0 ? std::min(m_order.size(), size_t(firstRows)) : m_order.size();
        const bool part = written < m_order.size();
        for (size_t k = 0; part && k < written; ++k) {
            const Move& m = m_moves[size_t(m_order[k])];
            m_bills[size_t(m.bill)].sent = m_goods[size_t(m.goods)].sent = m_stocks[size_t(m.stock)].sent = true;
        }
        if (!encode(m_bills, 0, part) || !encode(m_goods, kFirstGoods, part) || !encode(m_stocks, kStockCol, part))
            return false;
        wire::Packet p;
        p.fields = m_fields;
        // The amounts as the window reads the cells (a null as 0), while every one is a number.
        const bool lines = std::all_of(m_moves.begin(), m_moves.end(), [](const Move& m) { return m.numbers(); });
        m_lines.clear();
        if (lines)
            m_lines.resize(qsizetype(m_order.size()) * kLineBytes);
        const std::vector<char> billRed = redBills();
        // The rows in ranges of the ledger's order at once, each range's bytes then after the first's.
        const int n = parts();
        const auto first = [&](int part) { return m_order.size() * size_t(part) / size_t(n); };
        std::vector<std::unique_ptr<store::PacketRows>> rows;
        std::vector<qsizetype> sizes(size_t(n), 0);
        for (int part = 0; part < n; ++part) {
            rows.push_back(std::make_unique<store::PacketRows>(p.fields));
            for (size_t k = first(part); k < std::min(written, first(part + 1)); ++k) {
                const Move& m = m_moves[size_t(m_order[k])];
                sizes[size_t(part)] += 1 + m_bills[size_t(m.bill)].encoded.size() + m_goods[size_t(m.goods)].encoded.size() +
                                       m_stocks[size_t(m.stock)].encoded.size() + 27;
            }
        }
        rows[0]->reserve(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0)));
        std::vector<char> ok(size_t(n), 1);
        run([&](int part) {
            store::PacketRows& to = *rows[size_t(part)];
            if (part > 0)
                to.reserve(sizes[size_t(part)]);
            char* amounts = lines ? m_lines.data() + qsizetype(first(part)) * 24 : nullptr;
            char* red = lines ? m_lines.data() + qsizetype(m_order.size()) * 24 + qsizetype(first(part)) : nullptr;
            for (size_t k = first(part); k < first(part + 1); ++k) {
                const Move& m = m_moves[size_t(m_order[k])];
                if (lines) {
                    for (int a = 0; a < 3; ++a) {
                        qToLittleEndian(std::bit_cast<quint64>(m.number(a)), amounts);
                        amounts += 8;
                    }
                    *red++ = billRed[size_t(m.bill)];
                }
                if (k >= written)
                    continue;
                to.row();
                to.cells(m_bills[size_t(m.bill)].encoded);
                to.cells(m_goods[size_t(m.goods)].encoded);
                to.cells(m_stocks[size_t(m.stock)].encoded);
                if (m.type[0] == SQLITE_FLOAT && m.type[1] == SQLITE_FLOAT && m.type[2] == SQLITE_FLOAT) {
                    const double d[3] = {m.value[0].d, m.value[1].d, m.value[2].d}; // no column's kind is Other by now
                    to.reals(d, 3);
                } else if (!writeCell(to.cbor(), m.amount(0), m_kinds[kFirstMove], m_texts) ||
                           !writeCell(to.cbor(), m.amount(1), m_kinds[kFirstMove + 1], m_texts) ||
                           !writeCell(to.cbor(), m.amount(2), m_kinds[kFirstMove + 2], m_texts)) {
                    ok[size_t(part)] = 0;
                    return;
                }
            }
        });
        if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
            m_lines.clear();
            return false;
        }
        for (int part = 1; part < n; ++part)
            rows[0]->append(*rows[size_t(part)]);
        rows[0]->finish(&p);
        if (part)
            p.wholeRows = qint64(m_order.size());
        *out = std::move(p);
        return true;
    }

public:
    // Per line of the written packet, in its order: the quantity, reference quantity and amount
    // as little-endian doubles, then a byte per line, 1 where its bill is red-reversed; empty
    // where an amount is not a number.
    static constexpr qsizetype kLineBytes = 3 * 8 + 1;
    const QByteArray& lines() const { return m_lines; }

private:
    sqlite3* m_h;
    QString m_from, m_to;
    const LedgerWhere& m_where;
    QList<wire::Field> m_fields;
    Kind m_kinds[kCols] = {};
    bool m_noteWidth[kCols] = {};
    std::vector<Entry> m_bills, m_goods, m_stocks;
    const md::SpareReads* m_reads = nullptr;
    md::IdSpan m_billSpan; // the bills' IDs, from the moment the ledger is read at
    std::unordered_map<qint64, int> m_billIds; // a bill's place in m_bills, or m_billAt from m_firstBill
    std::vector<int> m_billAt;
    qint64 m_firstBill = 0;
    std::vector<qint64> m_postedOutside; // the posted bills out of the period, when the bills were read light
    bool m_postedOutsideRead = false;
    Texts m_texts;
    std::vector<Move> m_moves; // as read
    std::vector<int> m_order;  // the moves in ledger order
    bool m_ok = true;
    QString m_closingDate;
    SqlSum m_closing[3];
    bool m_closingRead = false;
    QByteArray m_lines;
};

} // namespace stockledger

// The money ledgers' sums per bill (A, B) without a seek into the journal per line: the bill
// index of the journal holds no account, partner or amount, so the grouped query reads every
// line of the period's bills twice over. When most bills are in the period, one pass over the
// journal in its order sums each bill's lines, as SQLite's SUM adds them up (the same values in
// the same order: the grouped query reads a bill's lines in journal order too), and the bills
// are read with their sums by a query of the same columns. What SUM would take another way (a
// text or blob, an integer overflow, a library whose SUM compensates) leaves it to the grouped query.
namespace billsums {

constexpr int kTerms = 4;
using Sums = std::unordered_map<qint64, std::array<SqlSum, kTerms>>;

// ycb_ledger_sum(bill, term): the sum of the bill's lines.
void sumFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* sums = static_cast<const Sums*>(sqlite3_user_data(ctx));
    const int term = sqlite3_value_int(argv[1]);
    const auto it = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? sums->find(sqlite3_value_int64(argv[0])) : sums->end();
    if (it == sums->end() || term < 0 || term >= kTerms || it->second[size_t(term)].count == 0)
        return sqlite3_result_null(ctx);
    const SqlSum& s = it->second[size_t(term)];
    if (s.approx)
        sqlite3_result_double(ctx, s.real);
    else
        sqlite3_result_int64(ctx, s.integer);
}


// What the grouped query is made of: the lines as (BillID, term...) in journal order, and the
// bills' columns with the sums taken from ycb_ledger_sum, over the bills `M` and the joins after
// them (their values in `joinBinds`).
struct Request {
    QString lines;
    QVariantList lineBinds;
    int terms = 1;
    // The lines come as (line, BillID, term...) in no order and are put in journal order here:
    // a sort of a few numbers where the statement sorted its whole rows.
    bool byLine = false;
    QString columns, joins;
    QVariantList joinBinds;
};

enum class Outcome { Written, Failed, Grouped };

// The bills' packet, or Grouped where the grouped query is to answer.
Outcome read(sqlite3* h, const LedgerWhere& bill, const Request& r, wire::Packet* out, QString* error)
{
    if (r.lines.isEmpty() || r.terms < 1 || r.terms > kTerms || !sqlSumExact())
        return Outcome::Grouped;
    // Few bills among many: the bill index finds their lines faster than a pass over the journal.
    // The last bill ID stands for the number of bills: no count over a large book.
    // Each bill of the period with its day (substr(Date, 1, 10), the ledger's order), cut from
    // the stored date here: SQLite's substr made a text of every bill's. A date that is not a
    // plain text leaves it to the grouped query.
    struct Day {
        std::array<char, 10> text;
        int size;
        bool operator<(const Day& o) const
        {
            const int c = std::memcmp(text.data(), o.text.data(), size_t(std::min(size, o.size)));
            return c != 0 ? c < 0 : size < o.size;
        }
        bool operator==(const Day& o) const { return size == o.size && std::memcmp(text.data(), o.text.data(), size_t(size)) == 0; }
    };
    std::unordered_map<qint64, Day> inPeriod;
    {
        store::Stmt q(h, QStringLiteral("SELECT M.BillID, M.Date FROM AAAAABG M WHERE %1").arg(bill.sql));
        q.bindAll(bill.binds);
        sqlite3_stmt* s = q.handle();
        while (q.step()) {
            if (sqlite3_column_type(s, 1) != SQLITE_TEXT)
                return Outcome::Grouped;
            const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            Day d{{}, std::min(sqlite3_column_bytes(s, 1), 10)};
            std::memcpy(d.text.data(), date, size_t(d.size));
            if (std::any_of(d.text.begin(), d.text.begin() + d.size, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                return Outcome::Grouped; // substr counts characters
            inPeriod.emplace(sqlite3_column_int64(s, 0), d);
        }
        if (!q.error().isEmpty()) {
            *error = q.error();
            return Outcome::Failed;
        }
    }
    const qint64 allBills = store::scalar(h, QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toLongLong();
    if (qint64(inPeriod.size()) * 4 < allBills)
        return Outcome::Grouped;
    Sums sums;
    sums.reserve(inPeriod.size());
    store::Stmt q(h, r.lines);
    q.bindAll(r.lineBinds);
    sqlite3_stmt* s = q.handle();
    // A line of the period's bills kept to be summed in journal order (byLine).
    struct Line {
        qint64 line, bill;
        std::array<int, kTerms> type;
        std::array<qint64, kTerms> i;
        std::array<double, kTerms> d;
    };
    std::vector<Line> kept;
    const int billCol = r.byLine ? 1 : 0;
    while (q.step()) {
        if (sqlite3_column_type(s, billCol) != SQLITE_INTEGER)
            continue; // never equal to a bill ID
        const qint64 id = sqlite3_column_int64(s, billCol);
        if (!inPeriod.count(id))
            continue;
        if (!r.byLine) {
            auto& bill = sums[id];
            for (int t = 0; t < r.terms; ++t)
                if (!bill[size_t(t)].add(s, 1 + t))
                    return Outcome::Grouped;
            continue;
        }
        Line l{sqlite3_column_int64(s, 0), id, {}, {}, {}};
        for (int t = 0; t < r.terms; ++t) {
            const int type = sqlite3_column_type(s, 2 + t);
            if (type != SQLITE_NULL && type != SQLITE_INTEGER && type != SQLITE_FLOAT)
                return Outcome::Grouped; // SUM would convert it
            l.type[size_t(t)] = type;
            l.i[size_t(t)] = type == SQLITE_INTEGER ? sqlite3_column_int64(s, 2 + t) : 0;
            l.d[size_t(t)] = type == SQLITE_FLOAT ? sqlite3_column_double(s, 2 + t) : 0;
        }
        kept.push_back(l);
    }
    if (!q.error().isEmpty()) {
        *error = q.error();
        return Outcome::Failed;
    }
    // Two rows of one line (a line of both kinds) add a zero to each other's terms: their order
    // leaves the sums as they are.
    std::stable_sort(kept.begin(), kept.end(), [](const Line& a, const Line& b) { return a.line < b.line; });
    for (const Line& l : kept) {
        auto& bill = sums[l.bill];
        for (int t = 0; t < r.terms; ++t)
            bill[size_t(t)].add(l.type[size_t(t)], l.i[size_t(t)], l.d[size_t(t)]);
    }
    for (const auto& [id, bill] : sums)
        for (const SqlSum& sum : bill)
            if (sum.overflow)
                return Outcome::Grouped; // the grouped query's error
    // The bills with lines in the ledger's order (day, then bill), sorted here and read by their
    // IDs in that order: a pass over every bill of the period and a sort of their whole rows cost
    // more than the seeks.
    std::vector<std::pair<Day, qint64>> order;
    order.reserve(sums.size());
    for (const auto& entry : sums)
        order.emplace_back(inPeriod.at(entry.first), entry.first);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first == b.first ? a.second < b.second : a.first < b.first; });
    QByteArray ids;
    ids.reserve(qsizetype(order.size()) * 8 + 2);
    ids += '[';
    for (const auto& [day, id] : order) {
        if (ids.size() > 1)
            ids += ',';
        ids += QByteArray::number(id);
    }
    ids += ']';
    const md::ScopedSqlFunctions functions(h, const_cast<Sums*>(&sums), {{"ycb_ledger_sum", 2, sumFunction}});
    if (!functions.ok())
        return Outcome::Grouped;
    // The list drives the join, so the rows come in its order.
    const QString bills = QStringLiteral("%1 FROM json_each(?) j CROSS JOIN AAAAABG M ON M.BillID = j.value %2").arg(r.columns, r.joins);
    return store::queryEncodedPacket(h, bills, QVariantList{QString::fromLatin1(ids)} + r.joinBinds, out, error) ? Outcome::Written
                                                                                                               : Outcome::Failed;
}

} // namespace billsums

const char* const kLedgerHead =
    "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, IFNULL(M.Memo, '') AS Memo, "
    "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
    "M.BillType AS BILLTYPE, M.BillType AS BillType, "
    // 储值预收: the bill moved a card's stored value, as the card's log says.
    "EXISTS (SELECT 1 FROM AAAAABV V WHERE V.BillID = M.BillID AND V.SaveSumTo <> 0) AS IsSaveCard";

// The money lines of the posted receipts and collections of a partner or of an employee's.
QString ledgerCollections(LedgerWhere* w, const char* column, const QString& id)
{
    w->add(QStringLiteral("L.Orientation = 1001 AND M.BillType IN (171, 180)"), {});
    w->add(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(QLatin1String(column)), {id, id});
    return QString::fromLatin1(kLedgerHead) +
           QStringLiteral(", IFNULL(p.LongName, '') AS BLongName, IFNULL(e.LongName, '') AS ELongName, IFNULL(a.LongName, '') AS ALongName, "
                          "L.SumTo AS SumTo, CASE M.BillType WHEN 171 THEN '收款单' ELSE '代收货款单' END AS VLongName "
                          "FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                          "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID WHERE %1")
               .arg(w->sql);
}

// A stock ledger (P) asked with three var arguments before the result gets the stock at the period
// end in them, as the ledger form of 1066 gives it, when it comes out of the same pass; left as
// sent otherwise. With a fourth, that one gets the lines' amounts and red flags apart from the
// rows (Reader::lines), when they were written so, for a window that then decodes no cell for them.
// With a fifth, first rows above 0 prepare those rows alone with the whole ledger's count beside
// them (the lines stay the whole ledger's), where the rows are written so. With three var
// arguments more, the lines are the first rows' alone where the ledger comes in part, and those
// three get what the window needs of the later lines (stockledger::Rest); left as sent otherwise.
constexpr int kFirstClosingArg = 15, kClosingArgs = 19, kLinesArg = 18, kLinesArgs = 20, kFirstRowsArg = 19, kFirstRowsArgs = 21,
              kFirstRestArg = 20, kRestArgs = 24;

// (user, company, kind, value, account, goods, partner, employee, warehouse, position,
// department, selector 1, selector 2, from, to, [var d1, var d2, var d3, [var lines, [first
// rows,]]] var result)
void detailLedger(Call& c)
{
    md::requireArgs(c, 16, "SrvDetailLedger");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kLedgerRight, 1);
    const QString kind = c.text(2).trimmed();
    const QString account = c.text(4).trimmed();
    const QString partner = c.text(6).trimmed();
    const QString employee = c.text(7).trimmed();
    const QString dayFrom = c.text(13).trimmed(), to = c.text(14).trimmed();
    if (kind.size() != 1 || dayFrom.isEmpty() || to.isEmpty() || dayFrom > to) {
        c.clearPrepared(kLedgerMemoProvider);
        return c.setResult(-1);
    }
    sqlite3* h = c.session().db()->handle();
    const LedgerAccounts acc(h);
    LedgerWhere bill;
    bill.sql = QString::fromLatin1(kLedgerPosted);
    bill.add(QLatin1String(kLedgerPeriod), {dayFrom, to});
    LedgerWhere w = bill;
    w.company(c.text(1));
    QString sql;
    QString order = QStringLiteral(" ORDER BY DATE, M.BillID");
    LedgerWhere stockMoves; // the stock ledger's moves, read without the join when it can be
    bool stockRead = false;
    billsums::Request sums; // the money ledgers' sums per bill, read without the join when it can be
    switch (kind.at(0).toLatin1()) {
    case 'A':
    case '5': {
        if (account.isEmpty())
            break;
        if (kind == QLatin1String("A")) {
            w.add(QStringLiteral("L.AccountID = ?"), {account});
            // One account: a group per bill.
            LedgerWhere lines;
            lines.company(c.text(1));
            // In no order: put in journal order by their IDs, not sorted whole.
            sums.lines = QStringLiteral("SELECT L.IndexID, L.BillID, L.SumTo FROM AAAAAAN L WHERE L.AccountID = ?%1").arg(lines.sql);
            sums.byLine = true;
            sums.lineBinds = QVariantList{account} + lines.binds;
            sums.columns = QString::fromLatin1(kLedgerHead) + QStringLiteral(", a.LongName AS LongName, ycb_ledger_sum(M.BillID, 0) AS SumTo");
            sums.joins = QStringLiteral("LEFT JOIN AAAAAAC a ON a.SelfID = ?");
            sums.joinBinds = QVariantList{account};
        } else {
            ledgerObject(&w, "AccountID", account);
        }
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", a.LongName AS LongName, SUM(L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                             "LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID WHERE %1 GROUP BY M.BillID, L.AccountID")
                  .arg(w.sql);
        break;
    }
    case 'B': {
        if (partner.isEmpty())
            break;
        const bool payables = account == acc.payable;
        const bool advances = account == acc.preReceive || account == acc.prePayable;
        if (!payables && !advances && account != acc.receive) {
            sql = ledgerCollections(&w, "M.ClientID", partner);
            break;
        }
        // Both sides of the pair, so the lines add up to the change of the net balance 1066 gives.
        LedgerWhere lines;
        lines.company(c.text(1));
        ledgerObject(&lines, "ClientID", partner);
        const bool negate = payables || account == acc.prePayable;
        const QString plus = advances ? acc.preReceive : acc.receive;
        const QString minus = advances ? acc.prePayable : acc.payable;
        const store::Sql lineSet = advances ? ledgerPairLines(plus, minus, negate, lines) : ledgerPartnerTerms(plus, minus, negate, lines);
        const QString columns = advances ? QStringLiteral("SUM(x.Amt) AS SumTo")
                                         : QStringLiteral("SUM(x.A) AS SumToA, SUM(x.B) AS SumToB, SUM(x.C) AS SumToC, SUM(x.D) AS SumToD");
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", p.LongName AS BLongName, %1 FROM %2 x JOIN AAAAABG M ON M.BillID = x.BillID "
                             "LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID WHERE %3 GROUP BY M.BillID")
                  .arg(columns, lineSet.text(), bill.sql);
        w.binds = lineSet.values() + bill.binds;
        // The same columns with the sums of one pass over the journal.
        const store::Sql lineRows = advances ? ledgerPairLines(plus, minus, negate, lines, true) : ledgerPartnerTerms(plus, minus, negate, lines, true);
        sums.lines = QStringLiteral("SELECT x.Line, x.BillID, %1 FROM %2 x")
                         .arg(advances ? QStringLiteral("x.Amt") : QStringLiteral("x.A, x.B, x.C, x.D"), lineRows.text());
        sums.lineBinds = lineRows.values();
        sums.terms = advances ? 1 : 4;
        sums.byLine = true;
        sums.columns = QString::fromLatin1(kLedgerHead) + QStringLiteral(", p.LongName AS BLongName, ") +
                       (advances ? QStringLiteral("ycb_ledger_sum(M.BillID, 0) AS SumTo")
                                 : QStringLiteral("ycb_ledger_sum(M.BillID, 0) AS SumToA, ycb_ledger_sum(M.BillID, 1) AS SumToB, "
                                                  "ycb_ledger_sum(M.BillID, 2) AS SumToC, ycb_ledger_sum(M.BillID, 3) AS SumToD"));
        sums.joins = QStringLiteral("LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID");
        break;
    }
    case 'E': {
        if (employee.isEmpty())
            break;
        if (account == QLatin1String("9999999999")) {
            sql = ledgerCollections(&w, "M.PersonID", employee);
            break;
        }
        ledgerObject(&w, "EmployeeID", employee);
        ledgerObject(&w, "ClientID", partner);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", L.AccountID AS AccountID, SUM(L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                             "WHERE %1 AND L.AccountID IN (?, ?) GROUP BY M.BillID, L.AccountID")
                  .arg(w.sql);
        w.binds << acc.receive << acc.payable;
        break;
    }
    case 'P': {
        // The root class stands for all goods. A ledger of all goods sends a row per stock move:
        // no column the window can work out itself (the unit price) or that would be empty.
        if (c.text(5).trimmed().isEmpty())
            break;
        LedgerWhere& moves = stockMoves;
        ledgerStockObject(&moves, c.text(1), c.text(5), c.text(8), c.text(9));
        stockRead = true;
        sql = QStringLiteral(
                  "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, "
                  "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
                  "M.BillType AS BILLTYPE, IFNULL(p.LongName, '') AS ClientName, "
                  "IFNULL(M.Memo, '') AS BillMemo, IFNULL(M.summary, '') AS Summary, g.CodeName AS PCodeName, g.LongName AS PLongName, "
                  "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0, "
                  "IFNULL(k.LongName, '') AS StockName, s.Quantity AS Quantity, s.ReferQuantity AS ReferQuantity, s.SumTo AS SumTo "
                  "FROM SRV_StockMove s JOIN AAAAABG M ON M.BillID = s.BillID LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID "
                  "LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                  "WHERE %1%2")
                  .arg(bill.sql, moves.sql);
        w.binds = bill.binds + moves.binds;
        break;
    }
    case 'S':
    case 'I':
    case 'D':
    case '0':
    case 'Y':
    case '2':
    case 'Q': {
        // Sales (and returns), purchases, sales below cost or paid on delivery of a goods or a
        // partner, a department's sales, the stock moves of one bill type, or the retail lines.
        const QChar k = kind.at(0);
        const QString goods = c.text(5).trimmed(), department = c.text(10).trimmed();
        if (k == QLatin1Char('D') ? department.isEmpty() : (goods.isEmpty() && partner.isEmpty()))
            break;
        const qint64 type = c.text(3).trimmed().toLongLong();
        LedgerWhere lines;
        const char* table = k == QLatin1Char('I') ? "AAAAAAP" : k == QLatin1Char('Q') ? "AAAAAAZ" : "AAAAABB";
        QString head = bill.sql, source = QStringLiteral("%1 L JOIN AAAAABG M ON M.BillID = L.BillID").arg(QLatin1String(table));
        QVariantList headBinds = bill.binds;
        if (k == QLatin1Char('2')) {
            // The own stock journal: its quantity and cost move as the stock ledger's.
            source = QStringLiteral("SRV_StockMove L JOIN AAAAABG M ON M.BillID = L.BillID");
            lines.add(QStringLiteral("L.StockKind = 0"), {});
        } else if (k == QLatin1Char('Q')) {
            // The completed till bills, kept apart from the posted ones.
            source = QStringLiteral("AAAAAAZ L JOIN AAAAABK M ON M.BillID = L.BillID");
            head = QStringLiteral("M.Draft = 3 AND M.StageID IS NULL AND M.BillType IN (117, 118) AND substr(M.Date, 1, 10) BETWEEN ? AND ?");
            headBinds = {dayFrom, to};
        } else {
            lines.add(QStringLiteral("L.Orientation = 1001"), {});
        }
        lines.add(QStringLiteral("IFNULL(L.WareID, '') <> ''"), {});
        lines.company(c.text(1));
        ledgerObject(&lines, "WareID", goods);
        ledgerObject(&lines, "BranchID", department);
        if (!partner.isEmpty())
            ledgerObject(&lines, "M.ClientID", partner);
        if (type > 0 && k != QLatin1Char('Q'))
            lines.add(QStringLiteral("M.BillType = ?"), {type});
        if (k == QLatin1Char('0'))
            lines.add(QStringLiteral("L.Quantity < 0 AND ABS(L.DiscountSumTo) < ABS(L.CostSumTo) - 0.00001"), {});
        if (k == QLatin1Char('Y'))
            // Settled by bill or by goods.
            lines.add(QStringLiteral("EXISTS (SELECT 1 FROM (SELECT BillID, GatheringBillID FROM AAAAADD WHERE BillID = M.BillID UNION ALL "
                                     "SELECT BillID, GatheringBillID FROM AAAACDH WHERE BillID = M.BillID) y "
                                     "JOIN AAAAABG yg ON yg.BillID = y.GatheringBillID "
                                     "WHERE yg.BillType = 180 AND yg.Draft = 2 AND yg.StageID IS NULL)"),
                      {});
        const bool journal = k == QLatin1Char('2');
        // A bill line holds its quantity in its own unit (多单位); the ledger counts base units.
        const QString quantity = journal ? QStringLiteral("L.Quantity") : md::lineBaseQty("L");
        sql = QString::fromLatin1(kLedgerHead) +
              (QStringLiteral(", g.CodeName AS PCodeName, g.LongName AS PLongName, IFNULL(g.Standard, '') AS Standard, "
                             "IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0, %1 AS UnitName, "
                             "%2 AS UnitQuantity, IFNULL(k.LongName, '') AS KLongName, IFNULL(p.LongName, '') AS BLongName, "
                             "IFNULL(d.LongName, '') AS LongName, %3 AS BlockNumber, %4 AS OverdueDate, ") +
              quantity + QStringLiteral(" AS Quantity, L.ReferQuantity AS ReferQuantity, L.SumTo AS SumTo "
                             "FROM %5 LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID "
                             "LEFT JOIN AAAAAEO k ON k.SelfID = L.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                             "LEFT JOIN AAAAABS d ON d.SelfID = %6 WHERE %7%8"))
                  .arg(journal ? QStringLiteral("IFNULL(g.UnitName0, '')") : md::lineUnitName("L", "g"),
                       QStringLiteral("L.Quantity"),
                       journal ? QStringLiteral("''") : QStringLiteral("IFNULL(L.BlockNumber, '')"),
                       journal ? QStringLiteral("''") : QStringLiteral("IFNULL(substr(L.OverdueDate, 1, 10), '')"), source,
                       journal ? QStringLiteral("''") : QStringLiteral("L.BranchID"), head, lines.sql);
        w.binds = headBinds + lines.binds;
        break;
    }
    case 'C':
    case 'W':
    case 'R': {
        // Consignment out (C by bill, W by goods) and in (R by goods): the partner's journal lines
        // on the entrust account, signed as the layouts read them (C and W lower the balance
        // with a positive amount, R raises it).
        if (partner.isEmpty())
            break;
        const bool in = kind == QLatin1String("R");
        ledgerObject(&w, "ClientID", partner);
        w.add(QStringLiteral("L.AccountID = ?"), {bills::systemAccount(h, in ? QStringLiteral("ACCOUNT_ENTRUST_IN_ID")
                                                                           : QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"))});
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", IFNULL(L.WareID, '') AS WareID, SUM(%1L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                             "WHERE %2 GROUP BY M.BillID%3")
                  .arg(in ? QString() : QStringLiteral("-"), w.sql, kind == QLatin1String("C") ? QString() : QStringLiteral(", L.WareID"));
        break;
    }
    case 'N': {
        // The consigned-in bills of a partner: the receipts carry their amount, settlements and
        // returns take it back.
        if (partner.isEmpty())
            break;
        LedgerWhere m = bill;
        if (!c.text(1).trimmed().isEmpty())
            m.add(QStringLiteral("M.CompanyID = ?"), {c.text(1).trimmed()});
        m.add(QStringLiteral("M.BillType IN (155, 156, 157)"), {});
        ledgerObject(&m, "M.ClientID", partner);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", CASE M.BillType WHEN 155 THEN IFNULL(M.SumTo, 0) ELSE -IFNULL(M.SumTo, 0) END AS SumTo FROM AAAAABG M WHERE %1")
                  .arg(m.sql);
        w.binds = m.binds;
        break;
    }
    case 'F':
    case 'H':
    case 'J':
    case 'M': {
        // The sales-side bills that granted a discount, by partner, warehouse, line department or
        // handler: the bill's amount with tax, the discount and what was left to receive.
        const char* column = kind == QLatin1String("F")   ? "M.ClientID"
                             : kind == QLatin1String("H") ? "M.StockID"
                             : kind == QLatin1String("J") ? "L.BranchID"
                                                          : "M.PersonID";
        const QString object = kind == QLatin1String("F")   ? partner
                               : kind == QLatin1String("H") ? c.text(8).trimmed()
                               : kind == QLatin1String("J") ? c.text(10).trimmed()
                                                            : employee;
        if (object.isEmpty())
            break;
        LedgerWhere lines;
        lines.add(QStringLiteral("L.BillType IN (115, 116, 121, 226, 227) AND IFNULL(L.WareID, '') <> ''"), {});
        lines.company(c.text(1));
        ledgerObject(&lines, column, object);
        const QString pref = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
        sql = QStringLiteral(
                  "SELECT * FROM (SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, IFNULL(M.summary, '') AS SUMMARY, "
                  "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
                  "M.BillType AS BILLTYPE, M.BillType AS BillType, IFNULL(p.LongName, '') AS ClientNAME, IFNULL(k.LongName, '') AS KTYPENAME, "
                  "IFNULL(d.LongName, '') AS DEPTNAME, IFNULL(e.LongName, '') AS ETYPENAME, -SUM(L.TaxSumTo) AS TaxAtion, "
                  "(SELECT IFNULL(SUM(j.SumTo), 0) FROM AAAAAAN j WHERE j.BillID = M.BillID AND j.AccountID = ?) AS SPSumTo "
                  "FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
                  "LEFT JOIN AAAAAEO k ON k.SelfID = M.StockID LEFT JOIN AAAAABS d ON d.SelfID = L.BranchID "
                  "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID WHERE %1%2 GROUP BY M.BillID%3) x WHERE ABS(x.SPSumTo) > 0.00001")
                  .arg(bill.sql, lines.sql, kind == QLatin1String("J") ? QStringLiteral(", L.BranchID") : QString());
        // RECEIVESumTo needs the two sums: wrap once more rather than repeat them.
        sql = QStringLiteral("SELECT y.*, y.TaxAtion - y.SPSumTo AS RECEIVESumTo FROM (%1) y").arg(sql);
        order = QStringLiteral(" ORDER BY DATE, BillID");
        w.binds = QVariantList{pref} + bill.binds + lines.binds;
        break;
    }
    case 'g': {
        // The expense lines of the expense bills an employee (or class) handled, under an expense
        // account or class when one is given.
        if (employee.isEmpty())
            break;
        w.add(QStringLiteral("L.Orientation = 1001 AND M.BillType IN (173, 174, 182)"), {});
        ledgerObject(&w, "M.PersonID", employee);
        ledgerObject(&w, "AccountID", account);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", IFNULL(a.LongName, '') AS ALongName, IFNULL(e.LongName, '') AS ELongName, L.SumTo AS SumTo "
                             "FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID "
                             "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID WHERE %1")
                  .arg(w.sql);
        break;
    }
    case 'L':
    case 'X': {
        // Goods lent out or borrowed in (L) and repair goods (X): the partner-stock moves of the
        // pseudo warehouses.
        LedgerWhere moves;
        if (!ledgerPartnerStock(&moves, kind.at(0), c.text(1), c.text(5), kind == QLatin1String("L") ? partner : QString(),
                                c.text(8)))
            break;
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", IFNULL(p.LongName, '') AS BLongName, IFNULL(g.CodeName, '') AS PCodeName, IFNULL(g.LongName, '') AS PLongName, "
                             "s.Quantity AS Quantity, s.ReferQuantity AS ReferQuantity, s.SumTo AS SumTo "
                             "FROM SRV_StockMove s JOIN AAAAABG M ON M.BillID = s.BillID LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID "
                             "LEFT JOIN AAAAABY p ON p.SelfID = s.ClientID WHERE %1%2")
                  .arg(bill.sql, moves.sql);
        w.binds = bill.binds + moves.binds;
        break;
    }
    case 'Z': {
        // The stored orders of the type given as value: ordered, shipped and still open.
        const QString goods = c.text(5).trimmed();
        const qint64 type = c.text(3).trimmed().toLongLong();
        if ((goods.isEmpty() && partner.isEmpty()) || type <= 0)
            break;
        LedgerWhere m;
        m.sql = QStringLiteral("M.Draft = 0 AND M.StageID IS NULL AND M.BillType = ? AND substr(M.Date, 1, 10) BETWEEN ? AND ?");
        m.binds = {type, dayFrom, to};
        if (!c.text(1).trimmed().isEmpty())
            m.add(QStringLiteral("M.CompanyID = ?"), {c.text(1).trimmed()});
        m.add(QStringLiteral("IFNULL(L.WareID, '') <> ''"), {});
        ledgerObject(&m, "WareID", goods);
        if (!partner.isEmpty())
            ledgerObject(&m, "M.ClientID", partner);
        sql = QString::fromLatin1(kLedgerHead) +
              QStringLiteral(", IFNULL(g.CodeName, '') AS PCodeName, IFNULL(g.LongName, '') AS PLongName, IFNULL(g.Standard, '') AS Standard, "
                             "IFNULL(g.WareType, '') AS WareType, IFNULL(k.LongName, '') AS KLongName, IFNULL(p.LongName, '') AS BLongName, "
                             "L.Price AS Price, L.Quantity AS Quantity1, L.ReferQuantity AS ReferQuantity1, IFNULL(L.ToQuantity, 0) AS Quantity2, "
                             "CASE WHEN ABS(L.Quantity) > 0.00001 THEN L.ReferQuantity * IFNULL(L.ToQuantity, 0) / L.Quantity ELSE 0 END "
                             "AS ReferQuantity2, L.Quantity - IFNULL(L.ToQuantity, 0) AS Quantity3, "
                             "CASE WHEN ABS(L.Quantity) > 0.00001 THEN L.ReferQuantity * (L.Quantity - IFNULL(L.ToQuantity, 0)) / L.Quantity "
                             "ELSE L.ReferQuantity END AS ReferQuantity3, L.SumTo AS SumTo1, "
                             "CASE WHEN ABS(L.Quantity) > 0.00001 THEN L.SumTo * IFNULL(L.ToQuantity, 0) / L.Quantity ELSE 0 END AS SumTo2, "
                             "CASE WHEN ABS(L.Quantity) > 0.00001 THEN L.SumTo * (L.Quantity - IFNULL(L.ToQuantity, 0)) / L.Quantity "
                             "ELSE L.SumTo END AS SumTo3 "
                             "FROM AAAAAAX L JOIN AAAAABJ M ON M.BillID = L.BillID LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID "
                             "LEFT JOIN AAAAAEO k ON k.SelfID = L.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID WHERE %1")
                  .arg(m.sql);
        w.binds = m.binds;
        break;
    }
    default:
        break;
    }
    if (sql.isEmpty()) {
        // A kind or object this server does not keep a ledger for: a failure, not an empty ledger.
        c.clearPrepared(kLedgerMemoProvider);
        return c.setResult(-1);
    }
    if (stockRead) {
        // The last call's rows go first: the new ones are then written into memory already in
        // use, where fresh pages of a packet of many megabytes cost more than writing it.
        c.clearPrepared(kLedgerMemoProvider);
        // The joined query's fields before any row, then its rows written without it.
        wire::Packet joined, packet;
        QString error;
        stockledger::Outcome o = stockledger::Outcome::Failed;
        stockledger::Reader reader(h, dayFrom, to, stockMoves, c.count() >= kClosingArgs ? to : QString());
        // A long book is read in ranges at once on the session's spare connections.
        const int parts = qBound(1, md::coresToRunOn(), 3);
        const md::SpareReads reads(c, parts > 1 && md::idSpan(h, QStringLiteral("AAAAABG")).size() >= md::billRangesFrom() ? parts : 0);
        stockledger::Rest rest;
        if (store::queryEncodedPacket(h, sql + order + QStringLiteral(" LIMIT 0"), w.binds, &joined, &error))
            o = reader.read(joined.fields, &packet, &error, reads.ok() ? &reads : nullptr,
                            c.count() >= kFirstRowsArgs ? std::max<qint64>(0, c.integer(kFirstRowsArg)) : 0,
                            c.count() >= kRestArgs ? &rest : nullptr);
        if (o == stockledger::Outcome::Failed) {
            logLine(QStringLiteral("%1: detail ledger read failed: %2").arg(c.session().peer(), error));
            return c.setResult(-1);
        }
        if (o == stockledger::Outcome::Written) {
            c.prepare(kLedgerMemoProvider, std::move(packet));
            double closing[3];
            if (c.count() >= kClosingArgs && reader.closing(closing))
                for (int i = 0; i < 3; ++i)
                    c.set(kFirstClosingArg + i, closing[i]);
            if (c.count() >= kLinesArgs && !reader.lines().isEmpty())
                c.set(kLinesArg, reader.lines());
            if (!rest.after.isEmpty()) {
                c.set(kFirstRestArg, rest.after);
                c.set(kFirstRestArg + 1, rest.red);
                c.set(kFirstRestArg + 2, rest.counts);
            }
            return c.setResult(0);
        }
    }
    if (!sums.lines.isEmpty()) {
        wire::Packet packet;
        QString error;
        const billsums::Outcome o = billsums::read(h, bill, sums, &packet, &error);
        if (o == billsums::Outcome::Failed) {
            logLine(QStringLiteral("%1: detail ledger read failed: %2").arg(c.session().peer(), error));
            c.clearPrepared(kLedgerMemoProvider);
            return c.setResult(-1);
        }
        if (o == billsums::Outcome::Written) {
            c.prepare(kLedgerMemoProvider, std::move(packet));
            return c.setResult(0);
        }
    }
    if (!prepareLedgerRows(c, sql + order, w.binds))
        return c.setResult(-1);
    c.setResult(0);
}

double ledgerScalar(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    return store::scalar(h, sql, binds).toDouble();
}

// Whether the bills dated after the day are fewer than half the journal lines of the two
// accounts (each bill's lines are then sought by bill, at about twice a line's cost): a balance
// up to a recent day has few bills after it, a busy account many lines. Neither count reads
// past that mark; bill ranges from 0 (the tests' switch) read the lines always.
bool fewBillsAfter(sqlite3* h, const QString& date, const QString& plus, const QString& minus)
{
    const qint64 most = md::billRangesFrom();
    if (most <= 0)
        return false;
    const qint64 bills =
        store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM AAAAABG WHERE Date > ? LIMIT ?)"), {date, most}).toLongLong();
    if (bills >= most)
        return false;
    const qint64 lines = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM AAAAAAN WHERE AccountID IN (?, ?) LIMIT ?)"),
                                       {plus, minus, 2 * bills + 1})
                             .toLongLong();
    return 2 * bills < lines;
}

// The journal amount of the object on a pair of accounts (second negated) of the bills dated
// after (`after`) or up to the date.
double ledgerPairSum(sqlite3* h, const QString& company, const QString& partner, const QString& employee, const QString& plus,
                     const QString& minus, const QString& date, bool after)
{
    LedgerWhere lines;
    lines.company(company);
    ledgerObject(&lines, "ClientID", partner);
    ledgerObject(&lines, "EmployeeID", employee);
    const store::Sql pair = ledgerPairLines(plus, minus, false, lines);
    if (after && fewBillsAfter(h, date, plus, minus)) {
        // From the bills after the date to their lines: M.Date > ? holds wherever the day is
        // later, and lets the date's index find them.
        return ledgerScalar(h,
                            QStringLiteral("SELECT IFNULL(SUM(x.Amt), 0) FROM AAAAABG M INDEXED BY ix_AAAAABG_Date CROSS JOIN %1 x "
                                           "ON x.BillID = M.BillID WHERE %2 AND substr(M.Date, 1, 10) > ? AND M.Date > ?")
                                .arg(pair.text(), QLatin1String(kLedgerPosted)),
                            pair.values() + QVariantList{date, date});
    }
    return ledgerScalar(h,
                        QStringLiteral("SELECT IFNULL(SUM(x.Amt), 0) FROM %1 x JOIN AAAAABG M ON M.BillID = x.BillID WHERE %2 "
                                       "AND substr(M.Date, 1, 10) %3 ?")
                            .arg(pair.text(), QLatin1String(kLedgerPosted), after ? QStringLiteral(">") : QStringLiteral("<=")),
                        pair.values() + QVariantList{date});
}

// The partner caches of one company (empty: all), summed over a partner class.
double ledgerPartnerCache(sqlite3* h, const QString& company, const QString& partner, const char* plus, const char* minus)
{
    return ledgerScalar(h,
                        QStringLiteral("SELECT IFNULL(SUM(%1 - %2), 0) FROM AAAAABW WHERE substr(ClientID, 1, length(?)) = ? "
                                       "AND (? = '' OR CompanyID = ?)")
                            .arg(QLatin1String(plus), QLatin1String(minus)),
                        {partner, partner, company, company});
}

// The ledger form of 1066: (user, company, word, account, goods, partner, employee, warehouse,
// position, period end, var d1, var d2, var d3).
void ledgerBalance(Call& c)
{
    const QString company = c.text(1).trimmed();
    const QString word = c.text(2).trimmed();
    const QString account = c.text(3).trimmed();
    const QString partner = c.text(5).trimmed();
    const QString employee = c.text(6).trimmed();
    const QString date = c.text(9).trimmed();
    sqlite3* h = c.session().db()->handle();
    const LedgerAccounts acc(h);
    double d[3] = {0, 0, 0};
    if (word.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0 && !account.isEmpty()) {
        const double now = company.isEmpty()
                               ? ledgerScalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAC WHERE SelfID = ?"), {account})
                               : ledgerScalar(h, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAA WHERE AccountID = ? AND CompanyID = ?"),
                                              {account, company});
        d[2] = now - ledgerPairSum(h, company, QString(), QString(), account, QString(), date, true);
    } else if (word.compare(QLatin1String("Client"), Qt::CaseInsensitive) == 0 && !partner.isEmpty()) {
        if (account == acc.preReceive)
            d[1] = ledgerPartnerCache(h, company, partner, "PreReceiveSumTo", "PrePayableSumTo") -
                   ledgerPairSum(h, company, partner, QString(), acc.preReceive, acc.prePayable, date, true);
        else
            d[0] = ledgerPartnerCache(h, company, partner, "ReceiveSumTo", "PayableSumTo") -
                   ledgerPairSum(h, company, partner, QString(), acc.receive, acc.payable, date, true);
    } else if (word.compare(QLatin1String("Person"), Qt::CaseInsensitive) == 0 && !employee.isEmpty()) {
        // No cache per employee: the journal up to the date is the balance.
        d[2] = ledgerPairSum(h, company, partner, employee, acc.receive, acc.payable, date, false);
    } else if (const bool lend = word.compare(QLatin1String("BorrowLend"), Qt::CaseInsensitive) == 0;
               lend || word.compare(QLatin1String("Maintain"), Qt::CaseInsensitive) == 0) {
        // The partner stock holds its openings as moves without a bill too.
        LedgerWhere moves;
        if (ledgerPartnerStock(&moves, lend ? QLatin1Char('L') : QLatin1Char('X'), company, c.text(4), lend ? partner : QString(),
                               c.text(7))) {
            store::Stmt q(h, QStringLiteral("SELECT IFNULL(SUM(s.Quantity), 0), IFNULL(SUM(s.ReferQuantity), 0) "
                                            "FROM SRV_StockMove s LEFT JOIN AAAAABG M ON M.BillID = s.BillID "
                                            "WHERE (s.BillID = 0 OR (%1)) AND substr(s.Date, 1, 10) <= ?%2")
                                 .arg(QLatin1String(kLedgerPosted), moves.sql));
            q.bindAll(QVariantList{date} + moves.binds);
            if (q.step())
                for (int i = 0; i < 2; ++i)
                    d[i] = q.real(i);
        }
    } else if (const bool in = word.compare(QLatin1String("ShouTuo"), Qt::CaseInsensitive) == 0;
               (in || word.compare(QLatin1String("Send"), Qt::CaseInsensitive) == 0 || word.compare(QLatin1String("WeiTuo"), Qt::CaseInsensitive) == 0) &&
               !partner.isEmpty()) {
        // The partner's consignment balance on the entrust account up to the date, in every
        // output, in the ledger's own sign (what the partner holds of ours, or we of theirs).
        LedgerWhere lines;
        lines.company(company);
        ledgerObject(&lines, "ClientID", partner);
        const double v = ledgerScalar(h,
                                      QStringLiteral("SELECT IFNULL(SUM(L.SumTo), 0) FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                                                     "WHERE %1 AND L.AccountID = ? AND substr(M.Date, 1, 10) <= ?%2")
                                          .arg(QLatin1String(kLedgerPosted), lines.sql),
                                      QVariantList{bills::systemAccount(h, in ? QStringLiteral("ACCOUNT_ENTRUST_IN_ID")
                                                                              : QStringLiteral("ACCOUNT_ENTRUST_OUT_ID")),
                                                   date} +
                                          lines.binds);
        d[0] = d[1] = d[2] = v;
    } else if (word.compare(QLatin1String("Ware"), Qt::CaseInsensitive) == 0 && !c.text(4).trimmed().isEmpty()) {
        // The stock journal holds the opening moves too (no bill), so it sums to the stock.
        // The posted bills found once as a set, not by a seek per move; the moves summed in the
        // journal's order all the same.
        LedgerWhere moves;
        ledgerStockObject(&moves, company, c.text(4), c.text(7), c.text(8));
        store::Stmt q(h, QStringLiteral("SELECT IFNULL(SUM(s.Quantity), 0), IFNULL(SUM(s.ReferQuantity), 0), IFNULL(SUM(s.SumTo), 0) "
                                        "FROM SRV_StockMove s WHERE (+s.BillID = 0 OR +s.BillID IN (SELECT M.BillID FROM AAAAABG M WHERE %1)) "
                                        "AND substr(s.Date, 1, 10) <= ?%2")
                             .arg(QLatin1String(kLedgerPosted), moves.sql));
        q.bindAll(QVariantList{date} + moves.binds);
        if (q.step())
            for (int i = 0; i < 3; ++i)
                d[i] = q.real(i);
    }
    for (int i = 0; i < 3; ++i)
        c.set(10 + i, d[i]);
}

Handler ledgerPreviousHandler(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

} // namespace
} // namespace server::ledgers

namespace server {

void registerLedgerMethods()
{
    using namespace ledgers;
    Registry& r = Registry::instance();
    r.add({1107, QStringLiteral("SrvDetailLedger"), Access::Operator, Tx::None, detailLedger});
    // 1066 keeps the money bills' form; a period end in the tenth argument asks the ledger's.
    const Handler bills = ledgerPreviousHandler(1066);
    r.add({1066, QStringLiteral("SrvAccountBalance"), Access::Operator, Tx::None, [bills](Call& c) {
               md::requireArgs(c, 13, "SrvLedgerQuery");
               md::requireDb(c);
               c.requireOwnUser(0);
               if (!c.text(9).trimmed().isEmpty())
                   return ledgerBalance(c);
               if (!bills)
                   throw MethodError("method not available");
               bills(c);
           }});
}

} // namespace server
