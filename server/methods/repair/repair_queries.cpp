// The repair queries and statistics (the order query's 10030 is the workshop list's): the orders
// waiting at a step (10168), the repair-item lines in the workshop (10130), a car's item history (10026),
// the cars in and out of the workshop with their statistics (10068, 10197, 10069, 10080) and the
// period statistics of the workshop (10149-10161, 10193, 10198). Every result goes out on
// QueryProvider. Conditions are bound values; an empty text or a zero id leaves its condition
// out. Dates compare by as many characters as the condition has, so "2024", "2024-05" and
// "2024-05-01" select a year, a month and a day alike.
#include "server/methods/repair/repair_queries.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"
#include "server/posting/Posting.h"
#include "server/store/CborBlock.h"
#include "server/store/Db.h"
#include "server/store/PacketRows.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace server {

namespace repairqueries {
namespace {

const QString kRqProvider = QStringLiteral("QueryProvider");

// Rights of the windows that call each method (kind 1).
constexpr int kRightItemsInWorkshop = 925;
constexpr int kRightItemHistory = 964;
constexpr int kRightOutFactoryCars = 906;
constexpr int kRightInFactoryCars = 905;
constexpr int kRightManHourStat = 957;
constexpr int kRightOutFactoryStat = 956;
constexpr int kRightInFactoryStat = 955;
constexpr int kRightPerformanceStat = 954;
constexpr int kRightItemStat = 969;

// The live orders: posted, not staged, neither deleted nor reversed; with the car, its owner,
// the reception clerk, the insurer and the operator.
const char* const kRqOrderFrom =
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
    "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
    "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
    "LEFT JOIN AAAAABY PC ON PC.SelfID = Y.PClientID LEFT JOIN AAAAADG OP ON OP.SelfID = Y.ActionerID "
    "LEFT JOIN AAAAADG QC ON QC.SelfID = Y.CheckOverID ";
// The orders alone, for the statistics whose conditions and columns read neither the car nor a
// person: each join above finds at most one row, but the planner still seeks it for every row.
const char* const kRqOrderOnlyFrom = " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID ";
// The same with the headers read in their table's order and each one's bill by its key: sought
// from the bills' type index, the orders lay scattered over the whole bill table.
const char* const kRqOrderByHeaderFrom = " FROM AAAABYW Y CROSS JOIN AAAAABG B ON B.BillID = Y.STBillID ";
const char* const kRqLive = "B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
                            "AND IFNULL(B.OldAbolish, 'F') <> 'T'";
// The same orders for the lists read in date order: the stage index matches every posted bill
// and narrows nothing, so the plan walks the date index instead and gives the lists' order
// without sorting their wide rows.
const char* const kRqLiveByDate = "+B.BillType BETWEEN 251 AND 255 AND +B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
                                  "AND IFNULL(B.OldAbolish, 'F') <> 'T'";

using RqWhere = repairstat::RepairWhere;

// The day an order came in: its in-date, else its bill date.
const QString kRqInDay = QStringLiteral("COALESCE(NULLIF(Y.InDate, ''), B.Date)");

// One charge kind over the payers of an account class (0 all, 1 C, 2 I, 3 W, 4 P).
QString rqPayerSum(const char* kind, int accountClass)
{
    static const char* const payers[] = {"C", "I", "W", "P"};
    if (accountClass >= 1 && accountClass <= 4)
        return QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(payers[accountClass - 1]), QLatin1String(kind));
    QStringList parts;
    for (const char* p : payers)
        parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(p), QLatin1String(kind));
    return QStringLiteral("(") + parts.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

// The order's total for the class: the whole order, or the payer's own total.
QString rqClassTotal(int accountClass)
{
    static const char* const payers[] = {"C", "I", "W", "P"};
    if (accountClass >= 1 && accountClass <= 4)
        return QStringLiteral("IFNULL(Y.%1SumTo, 0)").arg(QLatin1String(payers[accountClass - 1]));
    return QStringLiteral("IFNULL(B.SumTo, 0)");
}

// The orders a payer class has charges on; every order for 全部.
void rqClassOrders(RqWhere* w, int accountClass)
{
    if (accountClass >= 1 && accountClass <= 4)
        w->add(rqClassTotal(accountClass) + QStringLiteral(" <> 0"));
}

// The customer's extra charges count only where the customer account is shown.
QString rqCustomerExtra(const char* column, int accountClass)
{
    return accountClass <= 1 ? QStringLiteral("IFNULL(Y.%1, 0)").arg(QLatin1String(column)) : QStringLiteral("0");
}

// An order's charges are written by its settlement. Before it (steps below 5) a list totals the
// order's lines as the settlement will, so that a car completed and not yet settled shows what
// it comes to: the labour of its items, the parts issued to it and its additional items.
QString rqChargeBeforeSettlement(const QString& settled, const char* table, const char* amount)
{
    return QStringLiteral("(CASE WHEN IFNULL(Y.BillStep, 0) < 5 THEN (SELECT IFNULL(SUM(%1), 0) FROM %2 L WHERE L.BillID = B.BillID) "
                          "ELSE %3 END)")
        .arg(QLatin1String(amount), QLatin1String(table), settled);
}

// The columns an order row of the lists carries.
QString rqOrderColumns()
{
    static const char* const kLabour = "IFNULL(L.DiscountSumTo, L.SumTo)";
    const QString repair = rqChargeBeforeSettlement(rqPayerSum("Repair", 0), "AAAABXQ", kLabour);
    const QString part = rqChargeBeforeSettlement(rqPayerSum("Part", 0), "AAAABYC", kLabour);
    const QString other = rqChargeBeforeSettlement(rqPayerSum("Other", 0), "AAAABYG", "IFNULL(L.SumTo, 0)");
    const QString total = QStringLiteral("(CASE WHEN IFNULL(Y.BillStep, 0) < 5 THEN %1 + %2 + %3 ELSE IFNULL(B.SumTo, 0) END)")
                              .arg(repair, part, other);
    return QStringLiteral(
               "B.BillID AS BillID, B.BillType AS BillType, IFNULL(B.Number, '') AS Number, IFNULL(Y.BillStep, 0) AS BillStep, "
               "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.VINNumber, '') AS VINNumber, "
               "IFNULL(CAR.FactoryName, '') AS FactoryName, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
               "IFNULL(Y.OwnNumber, '') AS OwnNumber, IFNULL(AD.LongName, '') AS AuditingMan, "
               "IFNULL(OP.LongName, '') AS ActionerMan, IFNULL(Y.RepairStep, '') AS RepairStep, "
               "IFNULL(Y.PlanOverDate, '') AS PlanOverDate, IFNULL(Y.CheckOverDate, '') AS CheckOverDate, "
               "IFNULL(Y.CheckOutDate, '') AS CheckOutDate, %1 AS InDate, %1 AS CheckInDate, IFNULL(Y.OutDate, '') AS OutDate, "
               "IFNULL(Y.AccountDate, '') AS AccountDate, %8 AS SumTo, %2 AS RepairSumTo, %3 AS PartSumTo, "
               "%4 AS OutBuySumTo, %5 AS MaterialSumTo, %6 AS EntrustSumTo, %7 AS OtherSumTo, IFNULL(Y.InMileage, 0) AS InMileage, "
               "IFNULL(Y.IncSumTo, 0) AS IncSumTo, IFNULL(Y.DeductionSumTo, 0) AS DeductionSumTo, "
               "IFNULL(Y.ManageSumTo, 0) AS ManageSumTo, IFNULL(M.CodeName, '') AS CodeName, IFNULL(M.LongName, '') AS ClientName, "
               "IFNULL(CAR.LinkMan, '') AS Linkman, IFNULL(CAR.Telephone, '') AS Telephone, IFNULL(PC.LongName, '') AS PClientName, "
               "IFNULL(Y.ServiceType, '') AS ServiceType, IFNULL(Y.RepairType, '') AS RepairType, IFNULL(B.Memo, '') AS Memo, "
               "IFNULL(Y.CPaySumTo, 0) AS DonePayTotal, IFNULL(Y.CSumTo, 0) - IFNULL(Y.CPaySumTo, 0) AS NotPayTotal, "
               "IFNULL(Y.CBillPaySumTo, 0) AS CBillPaySumTo")
        .arg(kRqInDay, repair, part, rqPayerSum("OutBuy", 0), rqPayerSum("Material", 0), rqPayerSum("Entrust", 0), other, total);
}

void rqBegin(Call& c, int args, const char* method, int right)
{
    md::requireArgs(c, args, method);
    c.requireOwnUser(0);
    if (right > 0)
        md::requireClientRight(c, right, 1);
}

// Prepares the rows and answers 0: these lists succeed with no rows too.
void rqPrepare(Call& c, const store::Sql& sql)
{
    store::Db& db = md::requireDb(c);
    md::prepareRowsOrThrow(c, kRqProvider, db.handle(), sql);
    c.setResult(0);
}

// (10168) user, company, bill type, step, var result: the orders of the type at that step.
void listRepairBillsByStep(Call& c)
{
    md::requireArgs(c, 5, "SrvListRepairBillsByStep");
    c.requireOwnUser(0);
    const int billType = int(c.integer(2));
    md::requireBillRight(c, billType > 0 ? billType : 251, 1);
    RqWhere w;
    w.add(QStringLiteral("B.BillType = ?"), {billType});
    w.add(QStringLiteral("IFNULL(Y.BillStep, 0) = ?"), {c.integer(3)});
    w.company(c.text(1));
    rqPrepare(c, QStringLiteral("SELECT ") + rqOrderColumns() + QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") +
                     QLatin1String(kRqLive) + w.sql + QStringLiteral(" ORDER BY B.Date, B.BillID"));
}

// The workshop items' columns in the order they are sent: from the order (written once per order
// and copied into each of its lines) or from the line.
struct RqItemColumn {
    const char* name;
    bool line;
    const char* expr;
    // A line's own column, read as it is: a name from a catalogue by the line's id, looked up
    // rather than joined (which catalogue: 1 repair items, 2 account classes, 3 faults), or a
    // value whose null is written as `expr`'s IFNULL gives it ('0' or '1' the integer, 'e' an
    // empty text), which spares the statement an expression per cell.
    const char* own = nullptr;
    int catalogue = 0;
    char null = 0;
};
const RqItemColumn kRqItemColumns[] = {
    {"BillID", false, "B.BillID"},
    {"BillType", false, "B.BillType"},
    {"Number", false, "IFNULL(B.Number, '')"},
    {"LicensePlate", false, "IFNULL(CAR.LongName, '')"},
    {"VINNumber", false, "IFNULL(CAR.VINNumber, '')"},
    {"OwnNumber", false, "IFNULL(Y.OwnNumber, '')"},
    {"RepairName", true, "COALESCE(NULLIF(L.RepairName, ''), R.LongName, '')", "L.RepairName", 1},
    {"AccountCode", true, "IFNULL(AC.CodeName, '')", "L.AccountTypeID", 2},
    {"Quantity", true, "IFNULL(L.Quantity, 0)", "L.Quantity", 0, '0'},
    {"Price", true, "IFNULL(L.Price, 0)", "L.Price", 0, '0'},
    {"Discount", true, "IFNULL(L.Discount, 1)", "L.Discount", 0, '1'},
    {"SumTo", true, "IFNULL(L.SumTo, 0)", "L.SumTo", 0, '0'},
    {"PlanQuantity", true, "IFNULL(L.PlanQuantity, 0)", "L.PlanQuantity", 0, '0'},
    {"UseQuantity", true, "IFNULL(L.UseQuantity, 0)", "L.UseQuantity", 0, '0'},
    {"RepairStep", true, "IFNULL(L.RepairStep, '')", "L.RepairStep", 0, 'e'},
    {"Trouble", true, "IFNULL(F.LongName, '')", "L.TroubleID", 3},
    {"CarTypeName", false, "IFNULL(CAR.CarTypeName, '')"},
    {"FactoryName", false, "IFNULL(CAR.FactoryName, '')"},
    {"AuditingMan", false, "IFNULL(AD.LongName, '')"},
    {"GroupName", true, "IFNULL(L.GroupAName, '')", "L.GroupAName", 0, 'e'},
    {"WorkMan1", true, "IFNULL(L.Work1ANAME, '')", "L.Work1ANAME", 0, 'e'},
    {"WorkTypeName", true, "IFNULL(L.WorkTypeName, '')", "L.WorkTypeName", 0, 'e'},
    {"CarStep", false, "IFNULL(Y.RepairStep, '')"},
    {"InDate", false, "COALESCE(NULLIF(Y.InDate, ''), B.Date)"},
    {"StartDate", true, "IFNULL(L.StartDate, '')", "L.StartDate", 0, 'e'},
    {"PlanOverDate", true, "IFNULL(L.PlanOverDate, '')", "L.PlanOverDate", 0, 'e'},
    {"OverDate", true, "IFNULL(L.OverDate, '')", "L.OverDate", 0, 'e'},
    {"CheckOutDate", false, "IFNULL(Y.CheckOutDate, '')"},
    {"Linkman", false, "IFNULL(CAR.LinkMan, '')"},
    {"Telephone", false, "IFNULL(CAR.Telephone, '')"},
    {"CardNo", false, "IFNULL(VC.CardNo, '')"},
    {"WorkMan2", true, "IFNULL(L.Work2ANAME, '')", "L.Work2ANAME", 0, 'e'},
    {"WorkMan3", true, "IFNULL(L.Work3ANAME, '')", "L.Work3ANAME", 0, 'e'},
    {"WorkMan4", true, "IFNULL(L.Work4ANAME, '')", "L.Work4ANAME", 0, 'e'},
};

// An order's column value as read, kept for a part that writes the order's lines on another
// connection: what RqItemPacket::cell reads of a statement's value. Texts and blobs sit in the
// orders' arena.
struct RqValue {
    int type = SQLITE_NULL;
    int bytes = 0; // a text's or blob's length; a number's as text
    qint64 i = 0;
    double d = 0;
    qsizetype at = 0;
};

using RqBytes = store::CborBlock;

// The items' packet, each cell as a statement's packet would carry it: a column takes the kind
// its declared type gives, else that of its first value that is not null; a text column without
// a declared width reports its widest value.
class RqItemPacket {
public:
    explicit RqItemPacket(const QList<wire::Field>& fields, std::vector<int> kinds)
        : m_fields(fields), m_kinds(std::move(kinds)), m_widths(m_kinds.size(), 0), m_sized(m_kinds.size(), false),
          m_rows(m_fields)
    {
        for (size_t i = 0; i < m_kinds.size(); ++i)
            m_sized[i] = m_kinds[i] != 0;
    }
    void row() { m_rows.row(); }
    void shared(const char* bytes, qsizetype n) { m_rows.cbor().raw(bytes, n); }
    void reserve(qsizetype bytes) { m_rows.reserve(bytes); }

    // Column i of the statement into packet column `col`, through a CborOut or an RqBytes.
    template <class Out>
    void cell(Out& w, sqlite3_stmt* s, int i, int col) { cell(w, sqlite3_column_value(s, i), col); }

    // A statement's column value into packet column `col`. Read through the value, a cell takes
    // the connection's lock once rather than for its type, its bytes and its text each.
    template <class Out>
    void cell(Out& w, sqlite3_value* v, int col) { cell(w, v, sqlite3_value_type(v), col); }

    // The same with the value's storage class `t` already read.
    template <class Out>
    void cell(Out& w, sqlite3_value* v, int t, int col)
    {
        int& kind = m_kinds[size_t(col)];
        switch (t) {
        case SQLITE_NULL:
            w.null();
            return;
        case SQLITE_INTEGER:
            integer(w, sqlite3_value_int64(v), col);
            if (kind == SQLITE_TEXT)
                noteWidth(col, sqlite3_value_bytes(v));
            return;
        case SQLITE_FLOAT:
            if (!kind)
                kind = SQLITE_FLOAT;
            w.real(sqlite3_value_double(v));
            break;
        case SQLITE_BLOB: {
            if (!kind)
                kind = SQLITE_BLOB;
            const int n = sqlite3_value_bytes(v);
            w.head(2, quint64(n));
            w.raw(static_cast<const char*>(sqlite3_value_blob(v)), n);
            break;
        }
        default: {
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            text(w, p, sqlite3_value_bytes(v), col);
            return;
        }
        }
        // A number in a text column reports the width of its text.
        if (kind == SQLITE_TEXT)
            noteWidth(col, sqlite3_value_bytes(v));
    }

    // A value kept from a statement, as the statement's value would be written.
    template <class Out>
    void cell(Out& w, const RqValue& v, const char* arena, int col)
    {
        int& kind = m_kinds[size_t(col)];
        switch (v.type) {
        case SQLITE_NULL:
            w.null();
            return;
        case SQLITE_INTEGER:
            integer(w, v.i, col);
            if (kind == SQLITE_TEXT)
                noteWidth(col, v.bytes);
            return;
        case SQLITE_FLOAT:
            if (!kind)
                kind = SQLITE_FLOAT;
            w.real(v.d);
            break;
        case SQLITE_BLOB:
            if (!kind)
                kind = SQLITE_BLOB;
            w.head(2, quint64(v.bytes));
            w.raw(arena + v.at, v.bytes);
            break;
        default:
            text(w, arena + v.at, v.bytes, col);
            return;
        }
        if (kind == SQLITE_TEXT)
            noteWidth(col, v.bytes);
    }

    // The rows of `later`, written from the same start for the rows after these, put after
    // them. A column's kind decides how its later numbers are written, so the two must not have
    // given one column two kinds; false, with nothing changed, where they did.
    bool absorb(const RqItemPacket& later)
    {
        for (size_t i = 0; i < m_kinds.size(); ++i)
            if (!m_sized[i] && m_kinds[i] && later.m_kinds[i] && m_kinds[i] != later.m_kinds[i])
                return false;
        for (size_t i = 0; i < m_kinds.size(); ++i) {
            if (!m_kinds[i])
                m_kinds[i] = later.m_kinds[i];
            m_widths[i] = qMax(m_widths[i], later.m_widths[i]);
        }
        m_rows.append(later.m_rows);
        return true;
    }

    // An integer into packet column `col`, as a statement's integer value (the caller notes its
    // width in a text column).
    template <class Out>
    void integer(Out& w, qint64 v, int col)
    {
        int& kind = m_kinds[size_t(col)];
        if (!kind)
            kind = SQLITE_INTEGER;
        if (kind == SQLITE_FLOAT)
            w.real(double(v));
        else
            w.integer(v);
    }

    // A line's null as its column's IFNULL would give it.
    template <class Out>
    void nullAs(Out& w, char as, int col)
    {
        if (as == 'e') {
            text(w, "", 0, col);
            return;
        }
        integer(w, as == '1' ? 1 : 0, col);
        if (m_kinds[size_t(col)] == SQLITE_TEXT)
            noteWidth(col, 1);
    }

    // A text value of `n` bytes of UTF-8 into packet column `col`.
    template <class Out>
    void text(Out& w, const char* p, int n, int col)
    {
        int& kind = m_kinds[size_t(col)];
        if (!kind)
            kind = SQLITE_TEXT;
        if (keepsItsBytes(reinterpret_cast<const uchar*>(p), n)) {
            w.head(3, quint64(n));
            w.raw(p, n);
        } else {
            w.text(QString::fromUtf8(p, n));
        }
        if (kind == SQLITE_TEXT)
            noteWidth(col, n);
    }

    // UTF-8 that reads back byte for byte through QString: one- to three-byte characters below
    // U+F000 (from there on the byte order mark and the non-characters may change). Anything else
    // goes through QString, as the statement's packet sends it.
    static bool keepsItsBytes(const uchar* p, int n)
    {
        for (int i = 0; i < n;) {
            const uchar b = p[i];
            if (b < 0x80) {
                ++i;
            } else if (b >= 0xc2 && b <= 0xdf) {
                if (i + 1 >= n || (p[i + 1] & 0xc0) != 0x80)
                    return false;
                i += 2;
            } else if (b >= 0xe0 && b <= 0xee) {
                const uchar lo = b == 0xe0 ? 0xa0 : 0x80, hi = b == 0xed ? 0x9f : 0xbf;
                if (i + 2 >= n || p[i + 1] < lo || p[i + 1] > hi || (p[i + 2] & 0xc0) != 0x80)
                    return false;
                i += 3;
            } else {
                return false;
            }
        }
        return true;
    }

    wire::Packet finish()
    {
        for (int i = 0; i < m_fields.size(); ++i) {
            m_fields[i].size = qMax(m_fields[i].size, m_widths[size_t(i)]);
            const int k = m_kinds[size_t(i)];
            m_fields[i].type = k == SQLITE_INTEGER ? wire::FieldType::Integer
                               : k == SQLITE_FLOAT ? wire::FieldType::Float
                               : k == SQLITE_BLOB  ? wire::FieldType::Blob
                                                   : wire::FieldType::Text;
        }
        wire::Packet out;
        out.fields = m_fields;
        m_rows.finish(&out);
        return out;
    }

private:
    void noteWidth(int col, int bytes)
    {
        int& w = m_widths[size_t(col)];
        if (bytes > w && !m_sized[size_t(col)])
            w = bytes;
    }

    QList<wire::Field> m_fields;
    std::vector<int> m_kinds; // SQLite storage class; 0 while unknown
    std::vector<int> m_widths;
    std::vector<bool> m_sized;
    store::PacketRows m_rows;
};

// A catalogue's name by id, as the line's join on the catalogue's row id would read it (null
// reads as empty): each id is sought once per call and kept, so a line costs a lookup in memory,
// and a list naming few ids reads few rows of a large catalogue.
class RqCatalogue {
public:
    RqCatalogue(sqlite3* h, const char* sql) : m_stmt(h, QString::fromLatin1(sql)) {}
    RqCatalogue(const RqCatalogue&) = delete;
    RqCatalogue& operator=(const RqCatalogue&) = delete;
    ~RqCatalogue()
    {
        for (sqlite3_value* v : std::as_const(m_names))
            sqlite3_value_free(v);
    }
    const store::Stmt& stmt() const { return m_stmt; }

    // The name for the id in `id`; null for none (the caller writes it as empty).
    sqlite3_value* name(sqlite3_value* id)
    {
        if (sqlite3_value_type(id) != SQLITE_INTEGER)
            return nullptr;
        const qint64 key = sqlite3_value_int64(id);
        if (m_hasLast && key == m_lastKey)
            return m_last;
        auto it = m_names.constFind(key);
        if (it == m_names.constEnd()) {
            sqlite3_value* v = nullptr;
            m_stmt.reset();
            sqlite3_bind_int64(m_stmt.handle(), 1, key);
            if (m_stmt.step() && sqlite3_column_type(m_stmt.handle(), 0) != SQLITE_NULL) {
                v = sqlite3_value_dup(sqlite3_column_value(m_stmt.handle(), 0));
                if (!v)
                    throw std::bad_alloc();
            }
            if (!m_stmt.error().isEmpty())
                throw MethodError(m_stmt.error().toStdString());
            it = m_names.insert(key, v);
        }
        m_hasLast = true;
        m_lastKey = key;
        m_last = it.value();
        return m_last;
    }

private:
    store::Stmt m_stmt;
    QHash<qint64, sqlite3_value*> m_names;
    bool m_hasLast = false;
    qint64 m_lastKey = 0;
    sqlite3_value* m_last = nullptr;
};

struct RqOrders {
    int width = 0; // order columns
    std::vector<qint64> ids;
    std::vector<RqValue> values; // width per order
    QByteArray arena;
};

// What method 10130 reads: the orders, then each order's lines, and how the packet's columns
// come from them.
struct RqItemsPlan {
    store::Sql orderSql, lineSql;
    QList<wire::Field> fields;
    std::vector<int> kinds;
    // Runs of order columns and of line columns, in the packet's order.
    struct Run {
        bool line;
        int first, count;
    };
    std::vector<Run> runs;
};

// Steps once: false at the end; a failed step throws.
bool rqStep(store::Stmt& st)
{
    if (st.step())
        return true;
    if (!st.error().isEmpty())
        throw MethodError(st.error().toStdString());
    return false;
}

// The lines of orders on one connection, with the catalogues their names come from.
class RqLineReader {
public:
    RqLineReader(sqlite3* h, const RqItemsPlan& plan)
        : m_plan(plan), m_lines(h, plan.lineSql.text()),
          m_repairItems(h, "SELECT LongName FROM AAAACAI WHERE IndexID = ?"),
          m_accountClasses(h, "SELECT CodeName FROM AAAABXD WHERE IndexID = ?"),
          m_faults(h, "SELECT LongName FROM AAAACAR WHERE IndexID = ?")
    {
        const store::Stmt* const statements[] = {&m_lines, &m_repairItems.stmt(), &m_accountClasses.stmt(), &m_faults.stmt()};
        for (const store::Stmt* st : statements)
            if (!st->ok())
                throw MethodError(st->error().toStdString());
        m_repairId = sqlite3_column_count(m_lines.handle()) - 1;
    }

    // Starts the lines of the order.
    void order(qint64 id)
    {
        m_lines.reset();
        sqlite3_bind_int64(m_lines.handle(), 1, id);
        const QVariantList& values = m_plan.lineSql.values();
        for (int k = 0; k < values.size(); ++k)
            m_lines.bind(k + 2, values[k]);
    }
    bool next() { return rqStep(m_lines); }
    void finish() { m_lines.reset(); }

    // Line column i into packet column `col`: a catalogue's name by the line's id, where the
    // repair item's own name on the line comes first.
    void cell(RqItemPacket& packet, RqBytes& out, int i, int col)
    {
        sqlite3_stmt* l = m_lines.handle();
        const int which = kRqItemColumns[col].catalogue;
        sqlite3_value* v = sqlite3_column_value(l, i);
        const int t = sqlite3_value_type(v);
        if (which == 1) {
            if (t != SQLITE_NULL && !(t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0)) {
                packet.cell(out, v, t, col);
                return;
            }
            v = sqlite3_column_value(l, m_repairId);
        }
        if (which == 0) {
            const char as = kRqItemColumns[col].null;
            if (as && t == SQLITE_NULL)
                packet.nullAs(out, as, col);
            else
                packet.cell(out, v, t, col);
            return;
        }
        if (sqlite3_value* name = m_catalogues[which]->name(v))
            packet.cell(out, name, col);
        else
            packet.text(out, "", 0, col);
    }

private:
    const RqItemsPlan& m_plan;
    store::Stmt m_lines;
    RqCatalogue m_repairItems, m_accountClasses, m_faults;
    // By a column's catalogue number: 1 repair items, 2 account classes, 3 faults.
    RqCatalogue* const m_catalogues[4] = {nullptr, &m_repairItems, &m_accountClasses, &m_faults};
    int m_repairId = 0;
};

// The rows of the orders `orders` gives, each line with its order's cells, into `packet`. Each
// order's cells are encoded once it has a line and copied into each of its lines. With
// `reserveRows`, room for that many rows is reserved by the first row's size.
template <class Orders>
void rqWriteItems(const RqItemsPlan& plan, Orders& orders, RqLineReader& lines, RqItemPacket& packet, qint64 reserveRows)
{
    RqBytes orderCells, rowCells;
    std::vector<qsizetype> orderEnds;
    bool reserved = reserveRows <= 0;
    while (orders.next()) {
        lines.order(orders.id());
        for (bool first = true; lines.next(); first = false) {
            if (first) {
                orderCells.clear();
                orderEnds.clear();
                int at = 0;
                for (const RqItemsPlan::Run& r : plan.runs) {
                    if (!r.line)
                        for (int k = 0; k < r.count; ++k)
                            orders.cell(packet, orderCells, at++, r.first + k);
                    orderEnds.push_back(orderCells.size());
                }
            }
            rowCells.clear();
            int at = 0;
            for (size_t r = 0; r < plan.runs.size(); ++r) {
                if (plan.runs[r].line) {
                    for (int k = 0; k < plan.runs[r].count; ++k)
                        lines.cell(packet, rowCells, at++, plan.runs[r].first + k);
                } else {
                    const qsizetype from = r == 0 ? 0 : orderEnds[r - 1];
                    rowCells.raw(orderCells.data() + from, orderEnds[r] - from);
                }
            }
            if (!reserved) {
                packet.reserve(qsizetype(qMin(reserveRows * (rowCells.size() + rowCells.size() / 4 + 8), qint64(1) << 29)));
                reserved = true;
            }
            packet.row();
            packet.shared(rowCells.data(), rowCells.size());
        }
    }
    lines.finish();
}

// The orders as the order statement steps them.
class RqStmtOrders {
public:
    explicit RqStmtOrders(store::Stmt& st) : m_st(st) {}
    bool next() { return rqStep(m_st); }
    qint64 id() const { return sqlite3_column_int64(m_st.handle(), 0); }
    void cell(RqItemPacket& packet, RqBytes& out, int i, int col) { packet.cell(out, m_st.handle(), i, col); }

private:
    store::Stmt& m_st;
};

// Orders first..end-1 of those read before.
class RqKeptOrders {
public:
    RqKeptOrders(const RqOrders& all, size_t first, size_t end) : m_all(all), m_next(first), m_end(end) {}
    bool next()
    {
        if (m_next >= m_end)
            return false;
        m_at = m_next++;
        return true;
    }
    qint64 id() const { return m_all.ids[m_at]; }
    void cell(RqItemPacket& packet, RqBytes& out, int i, int col)
    {
        packet.cell(out, m_all.values[m_at * size_t(m_all.width) + size_t(i)], m_all.arena.constData(), col);
    }

private:
    const RqOrders& m_all;
    size_t m_next, m_end, m_at = 0;
};

// Reads every order's columns as the statement gives them.
RqOrders rqReadOrders(store::Stmt& st)
{
    RqOrders out;
    sqlite3_stmt* o = st.handle();
    out.width = sqlite3_column_count(o);
    while (rqStep(st)) {
        out.ids.push_back(sqlite3_column_int64(o, 0));
        for (int i = 0; i < out.width; ++i) {
            sqlite3_value* v = sqlite3_column_value(o, i);
            RqValue r;
            r.type = sqlite3_value_type(v);
            switch (r.type) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                r.i = sqlite3_value_int64(v);
                r.bytes = sqlite3_value_bytes(v);
                break;
            case SQLITE_FLOAT:
                r.d = sqlite3_value_double(v);
                r.bytes = sqlite3_value_bytes(v);
                break;
            case SQLITE_BLOB: {
                const char* p = static_cast<const char*>(sqlite3_value_blob(v));
                r.bytes = sqlite3_value_bytes(v);
                r.at = out.arena.size();
                out.arena.append(p, r.bytes);
                break;
            }
            default: {
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                r.bytes = sqlite3_value_bytes(v);
                r.at = out.arena.size();
                out.arena.append(p, r.bytes);
                break;
            }
            }
            out.values.push_back(r);
        }
    }
    st.reset();
    return out;
}

std::atomic<int> g_rqOrdersInParts{kRepairItemsInPartsFrom};

// Reads the items in parts on the session's spare connections, each part a range of the orders
// on a thread of its own, and merges them in order into `packet`. Every part reads the books as
// they were at one moment (md::SpareReads). False, with nothing written, where that cannot be
// had or where the parts' cells would not come out as one loop writes them; the caller then reads
// in one loop.
bool rqItemsInParts(Call& c, const RqItemsPlan& plan, RqItemPacket& packet, qint64 lineBound)
{
    const int parts = qBound(1, md::coresToRunOn(), 3);
    // A set with fewer lines in all cannot fill a list that long.
    if (parts < 2 || lineBound < g_rqOrdersInParts.load())
        return false;
    const md::SpareReads reads(c, parts);
    if (!reads.ok())
        return false;
    store::Stmt orderStmt(reads.handle(0), plan.orderSql.text());
    if (!orderStmt.ok())
        throw MethodError(orderStmt.error().toStdString());
    orderStmt.bindAll(plan.orderSql.values());
    const RqOrders orders = rqReadOrders(orderStmt);
    if (orders.ids.size() < size_t(g_rqOrdersInParts.load())) {
        RqLineReader lines(reads.handle(0), plan);
        RqKeptOrders all(orders, 0, orders.ids.size());
        rqWriteItems(plan, all, lines, packet, lineBound);
        return true;
    }
    const size_t n = orders.ids.size();
    std::vector<std::unique_ptr<RqItemPacket>> later;
    for (int p = 1; p < parts; ++p)
        later.push_back(std::make_unique<RqItemPacket>(plan.fields, plan.kinds));
    reads.run([&](int p) {
        RqLineReader lines(reads.handle(p), plan);
        RqKeptOrders range(orders, n * size_t(p) / size_t(parts), n * size_t(p + 1) / size_t(parts));
        rqWriteItems(plan, range, lines, p == 0 ? packet : *later[size_t(p - 1)], p == 0 ? lineBound : lineBound / parts + 1);
    });
    for (const auto& more : later)
        if (!packet.absorb(*more))
            return false;
    return true;
}

// (10130) user, company, maker, car type, work type, order number, owner, group, main worker,
// in-date from, to, two unused texts, own number, car id, reception clerk, item progress, var
// result: the repair-item lines of the orders still in the workshop, by the orders' date, then
// the lines as saved. The orders are read once in date order, each order's columns encoded once
// and copied into its lines, which are sought by the order from the lines' covering index: no
// line is read twice, and no line of an order that is not listed is read at all. A long list is
// read in parts at once.
void queryRepairItems(Call& c)
{
    rqBegin(c, 18, "SrvQueryRepairItems", kRightItemsInWorkshop);
    // The last call's rows go first: the new ones are then written into memory already in use,
    // where fresh pages of a packet of many megabytes cost more than writing it.
    c.clearPrepared(kRqProvider);
    RqWhere orders, lines;
    orders.add(QStringLiteral("IFNULL(Y.BillStep, 0) BETWEEN 1 AND 8"));
    orders.company(c.text(1));
    orders.text("CAR.FactoryName", c.text(2));
    orders.text("CAR.CarTypeName", c.text(3));
    lines.text("L.WorkTypeName", c.text(4));
    orders.like("B.Number", c.text(5));
    orders.text("CAR.ClientID", c.text(6));
    lines.text("L.GroupAName", c.text(7));
    lines.text("L.Work1AID", c.text(8));
    orders.range(kRqInDay, c.text(9), c.text(10));
    orders.like("Y.OwnNumber", c.text(13));
    orders.id("Y.CarID", c.integer(14));
    orders.text("B.PersonID", c.text(15));
    lines.text("L.RepairStep", c.text(16));
    RqItemsPlan plan;
    QStringList orderCols, lineCols;
    for (const RqItemColumn& col : kRqItemColumns) {
        if (!col.line)
            orderCols << QStringLiteral("%1 AS %2").arg(QLatin1String(col.expr), QLatin1String(col.name));
        // The catalogues' names are looked up by the line's ids, not joined.
        else
            lineCols << QLatin1String(col.own ? col.own : col.expr);
        wire::Field f;
        f.name = QLatin1String(col.name);
        plan.fields << f;
    }
    // The items read the car, the clerk and the card, and no other person. Each join finds at
    // most one row. A bill's id is positive: saying so lets the orders' columns be read in date
    // order from the bills' covering index, which holds only such bills.
    plan.orderSql = QStringLiteral("SELECT ") + orderCols.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                   "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
                                   "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
                                   "LEFT JOIN AAAAACW VC ON VC.CardID = B.VipCardID WHERE B.BillID > 0 AND ") +
                    QLatin1String(kRqLiveByDate) + orders.sql + QStringLiteral(" ORDER BY B.Date, B.BillID");
    // The order's lines, with the repair item's id after the listed columns. An order's id is
    // positive: saying so lets the lines' covering index, which holds only such lines, be read.
    plan.lineSql = QStringLiteral("SELECT ") + lineCols.join(QStringLiteral(", ")) +
                   QStringLiteral(", L.RepairID FROM AAAABXQ L WHERE L.BillID = ? AND L.BillID > 0") + lines.sql +
                   QStringLiteral(" ORDER BY L.BillDetailID");
    // The ids are the bill row's own columns, declared integers.
    plan.kinds.assign(size_t(plan.fields.size()), 0);
    plan.kinds[0] = plan.kinds[1] = SQLITE_INTEGER;
    for (int i = 0; i < int(std::size(kRqItemColumns)); ++i) {
        if (plan.runs.empty() || plan.runs.back().line != kRqItemColumns[i].line)
            plan.runs.push_back({kRqItemColumns[i].line, i, 0});
        ++plan.runs.back().count;
    }
    store::Db& db = md::requireDb(c);
    // The rows' bytes at once, by the first row's size for as many rows as there are lines: room
    // that is never written costs no memory, and a packet grown by doubling is copied each time.
    const qint64 lineBound =
        qBound(qint64(1), store::scalar(db.handle(), QStringLiteral("SELECT MAX(BillDetailID) FROM AAAABXQ")).toLongLong(),
               qint64(1) << 20);
    auto packet = std::make_unique<RqItemPacket>(plan.fields, plan.kinds);
    if (!rqItemsInParts(c, plan, *packet, lineBound)) {
        packet = std::make_unique<RqItemPacket>(plan.fields, plan.kinds);
        store::Stmt orderStmt(db.handle(), plan.orderSql.text());
        if (!orderStmt.ok())
            throw MethodError(orderStmt.error().toStdString());
        orderStmt.bindAll(plan.orderSql.values());
        // The first order holds the read open, so every line read below sees the books as it does.
        RqLineReader lineReader(db.handle(), plan);
        RqStmtOrders all(orderStmt);
        rqWriteItems(plan, all, lineReader, *packet, lineBound);
        orderStmt.reset();
    }
    c.prepare(kRqProvider, packet->finish());
    c.setResult(0);
}

// (10026) user, company, order id, visits, var result: the repair items of the car's previous
// visits (at most `visits` orders before this one, newest first).
void repairItemHistory(Call& c)
{
    rqBegin(c, 5, "SrvRepairItemHistory", kRightItemHistory);
    const qint64 billId = c.integer(2);
    const qint64 visits = qBound(qint64(1), c.integer(3), qint64(99));
    const QString sql = QStringLiteral(
        "WITH O AS (SELECT B.BillID, B.Date, B.Number, IFNULL(Y.InMileage, 0) AS InMileage FROM AAAAABG B "
        "JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE %1 AND B.BillID <> ? AND CAST(Y.CarID AS INTEGER) = "
        "(SELECT CAST(Y2.CarID AS INTEGER) FROM AAAABYW Y2 WHERE Y2.STBillID = ?) AND CAST(Y.CarID AS INTEGER) > 0 "
        "ORDER BY B.Date DESC, B.BillID DESC LIMIT ?) "
        "SELECT COALESCE(NULLIF(L.RepairName, ''), R.LongName, '') AS riLongName, O.Date AS Date, O.InMileage AS InMileage, "
        "IFNULL(O.Number, '') AS Number, IFNULL(AC.LongName, '') AS acLongName, IFNULL(L.DiscountSumTo, 0) AS DiscountSumTo "
        "FROM O JOIN AAAABXQ L ON L.BillID = O.BillID LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID "
        "LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID ORDER BY O.Date DESC, O.BillID DESC, L.BillDetailID")
                            .arg(QLatin1String(kRqLive));
    rqPrepare(c, store::Sql(sql, billId, billId, visits));
}

// ---- cars in and out of the workshop

// The out-of-workshop conditions in the order both 10068 and 10197 send them from `at`.
void rqOutFactoryWhere(const Call& c, int at, RqWhere* w)
{
    w->add(QStringLiteral("IFNULL(Y.BillStep, 0) = 9"));
    w->company(c.text(1));
    w->range(kRqInDay, c.text(at), c.text(at + 1));
    w->text("B.PersonID", c.text(at + 2));
    w->range(QStringLiteral("Y.OutDate"), c.text(at + 3), c.text(at + 4));
    w->like("B.Number", c.text(at + 5));
    w->like("CAR.VINNumber", c.text(at + 6));
    w->text("CAR.ClientID", c.text(at + 7));
    w->id("Y.CarID", c.integer(at + 8));
    w->text("CAR.CarTypeName", c.text(at + 9));
    w->like("Y.OwnNumber", c.text(at + 10));
}

// (10068) the released orders.
void outFactoryCarList(Call& c)
{
    rqBegin(c, 14, "SrvOutFactoryCarList", kRightOutFactoryCars);
    RqWhere w;
    rqOutFactoryWhere(c, 2, &w);
    rqPrepare(c, QStringLiteral("SELECT ") + rqOrderColumns() + QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") +
                     QLatin1String(kRqLive) + w.sql + QStringLiteral(" ORDER BY Y.OutDate, B.BillID"));
}

// (10197) mode (0 by day, 1 by month), then the list's conditions: released cars per period.
void outFactoryCarStat(Call& c)
{
    rqBegin(c, 15, "SrvOutFactoryCarStat", kRightOutFactoryCars);
    const int len = c.integer(2) == 1 ? 7 : 10;
    RqWhere w;
    rqOutFactoryWhere(c, 3, &w);
    rqPrepare(c,
              QStringLiteral("SELECT substr(IFNULL(Y.OutDate, ''), 1, %1) AS OutDate, COUNT(*) AS InCount, "
                             "substr(IFNULL(Y.OutDate, ''), 1, %1) AS StatType, COUNT(*) AS StatCount")
                      .arg(len) +
                  QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// The overview's conditions: in-date, [cashier date], maker, clerk, number, VIN, owner, car,
// car type, own number, service and repair type, highest in-mileage, lowest out-mileage, owner
// code. `at` is the first; the cashier dates are only in the list's call.
void rqInFactoryWhere(const Call& c, int at, bool cashierDates, RqWhere* w)
{
    w->company(c.text(1));
    w->range(kRqInDay, c.text(at), c.text(at + 1));
    if (cashierDates) {
        w->range(QStringLiteral("Y.AccountDate"), c.text(at + 2), c.text(at + 3));
        at += 2;
    }
    w->text("CAR.FactoryName", c.text(at + 2));
    w->text("B.PersonID", c.text(at + 3));
    w->like("B.Number", c.text(at + 4));
    w->like("CAR.VINNumber", c.text(at + 5));
    w->text("CAR.ClientID", c.text(at + 6));
    w->id("Y.CarID", c.integer(at + 7));
    w->text("CAR.CarTypeName", c.text(at + 8));
    w->like("Y.OwnNumber", c.text(at + 9));
    w->text("Y.ServiceType", c.text(at + 10));
    w->text("Y.RepairType", c.text(at + 11));
    if (c.integer(at + 12) > 0)
        w->add(QStringLiteral("IFNULL(Y.InMileage, 0) <= ?"), {c.integer(at + 12)});
    if (c.integer(at + 13) > 0)
        w->add(QStringLiteral("IFNULL(Y.OutMileage, 0) >= ?"), {c.integer(at + 13)});
    w->like("M.CodeName", c.text(at + 14));
}

// The rows of `columns` `from` in `order`, in part as repairstat::prepareRepairList, the whole
// list counted without the columns.
void rqPrepareList(Call& c, int args, const store::Sql& columns, const store::Sql& from, const QString& order)
{
    store::Sql sql = columns + from;
    sql += order;
    repairstat::prepareRepairList(c, args, sql, QStringLiteral("SELECT COUNT(*)") + from);
}

// (10069) every order with its charges and, per payment account (the leaf cash, bank and
// advance-receipt accounts), the amount the cashier took on it, under the account's name; in
// part as rqPrepareList.
void inFactoryCarList(Call& c)
{
    rqBegin(c, 20, "SrvInFactoryCarList", kRightInFactoryCars);
    store::Db& db = md::requireDb(c);
    RqWhere w;
    rqInFactoryWhere(c, 2, true, &w);
    const store::Sql accounts = repairstat::paymentAccountSums(db.handle());
    rqPrepareList(c, 20, QStringLiteral("SELECT ") + rqOrderColumns() + accounts,
                  QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLiveByDate) + w.sql,
                  QStringLiteral(" ORDER BY B.Date, B.BillID"));
}

// (10080) the overview's conditions without the cashier dates, then the mode: orders per plate
// (with their total), clerk, car type, maker, repair type, service type, month or day.
void inFactoryCarStat(Call& c)
{
    rqBegin(c, 19, "SrvInFactoryCarStat", kRightInFactoryCars);
    static const char* const groups[] = {"CAR.LongName", "AD.LongName", "CAR.CarTypeName", "CAR.FactoryName",
                                         "Y.RepairType", "Y.ServiceType", nullptr, nullptr};
    const int mode = int(c.integer(17));
    if (mode < 0 || mode > 7) {
        c.setResult(-103);
        return;
    }
    const QString group = mode == 6 ? QStringLiteral("substr(%1, 1, 7)").arg(kRqInDay)
                          : mode == 7 ? QStringLiteral("substr(%1, 1, 10)").arg(kRqInDay)
                                      : QStringLiteral("IFNULL(%1, '')").arg(QLatin1String(groups[mode]));
    RqWhere w;
    rqInFactoryWhere(c, 2, false, &w);
    rqPrepare(c,
              QStringLiteral("SELECT %1 AS StatType, COUNT(*) AS StatCount, SUM(IFNULL(B.SumTo, 0)) AS SumTo").arg(group) +
                  QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// ---- period statistics

// The group of a way over orders: day, month, clerk, maker, car type, repair type, service type.
QString rqOrderGroup(int way, const QString& day)
{
    switch (way) {
    case 0: return QStringLiteral("substr(%1, 1, 10)").arg(day);
    case 1: return QStringLiteral("substr(%1, 1, 7)").arg(day);
    case 2: return QStringLiteral("IFNULL(AD.LongName, '')");
    case 3: return QStringLiteral("IFNULL(CAR.FactoryName, '')");
    case 4: return QStringLiteral("IFNULL(CAR.CarTypeName, '')");
    case 5: return QStringLiteral("IFNULL(Y.RepairType, '')");
    case 6: return QStringLiteral("IFNULL(Y.ServiceType, '')");
    default: return {};
    }
}

// Count and share of the orders per group of `way`, the orders chosen by `w` and dated by `day`.
void rqCountStat(Call& c, const QString& day, int way, const RqWhere& w, bool merge)
{
    const QString group = rqOrderGroup(way, day);
    if (group.isEmpty()) {
        c.setResult(-103);
        return;
    }
    // Orders of one car on one day count once when they are merged.
    const QString unit = merge ? QStringLiteral("COUNT(DISTINCT CAST(Y.CarID AS TEXT) || '|' || substr(%1, 1, 10))").arg(day)
                               : QStringLiteral("COUNT(*)");
    rqPrepare(c,
              QStringLiteral("WITH S AS (SELECT %1 AS Statistic, %2 AS OutCount").arg(group, unit) + QLatin1String(kRqOrderFrom) +
                  QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1) SELECT Statistic, OutCount, ROUND(OutCount * 100.0 / "
                                 "(SELECT SUM(OutCount) FROM S), 2) AS OutCountPercent FROM S ORDER BY Statistic"));
}

// (10160) user, company, from, to, account class, way: released orders per group.
void outFactoryStat(Call& c)
{
    rqBegin(c, 7, "SrvRepairOutFactoryStat", kRightOutFactoryStat);
    RqWhere w;
    w.add(QStringLiteral("IFNULL(Y.BillStep, 0) = 9"));
    w.company(c.text(1));
    w.range(QStringLiteral("Y.OutDate"), c.text(2), c.text(3));
    rqClassOrders(&w, int(c.integer(4)));
    rqCountStat(c, QStringLiteral("Y.OutDate"), int(c.integer(5)), w, false);
}

// (10159) user, company, from, to, account class, way, merge: orders taken in per group.
void inFactoryStat(Call& c)
{
    rqBegin(c, 8, "SrvRepairInFactoryStat", kRightInFactoryStat);
    RqWhere w;
    w.company(c.text(1));
    w.range(kRqInDay, c.text(2), c.text(3));
    rqClassOrders(&w, int(c.integer(4)));
    rqCountStat(c, kRqInDay, int(c.integer(5)), w, c.integer(6) != 0);
}

// The settled orders of a period: settlement date in [from, to], step settled or later.
RqWhere rqSettled(const Call& c, int fromAt, int accountClass)
{
    RqWhere w;
    w.add(QStringLiteral("IFNULL(Y.BillStep, 0) >= 5 AND IFNULL(Y.CheckOutDate, '') <> ''"));
    w.company(c.text(1));
    w.range(QStringLiteral("Y.CheckOutDate"), c.text(fromAt), c.text(fromAt + 1));
    rqClassOrders(&w, accountClass);
    return w;
}

// The charge sums of an account class under the field names of the statistics.
QString rqChargeColumns(int accountClass)
{
    return QStringLiteral("SUM(%1) AS RepairSumTo, SUM(%2) AS PartSumTo, SUM(%3) AS MaterialSumTo, SUM(%4) AS OutBuySumTo, "
                          "SUM(%5) AS EntrustSumTo, SUM(%6) AS OtherSumTo, SUM(%7) AS IncSumTo, SUM(%8) AS ManageSumTo, "
                          "SUM(%9) AS DeductionSumTo, SUM(%10) AS SumTo")
        .arg(rqPayerSum("Repair", accountClass), rqPayerSum("Part", accountClass), rqPayerSum("Material", accountClass),
             rqPayerSum("OutBuy", accountClass), rqPayerSum("Entrust", accountClass), rqPayerSum("Other", accountClass),
             rqCustomerExtra("IncSumTo", accountClass), rqCustomerExtra("ManageSumTo", accountClass),
             rqCustomerExtra("DeductionSumTo", accountClass))
        .arg(rqClassTotal(accountClass));
}

// (10158) user, company, from, to, account class, way: the settled orders' charges per clerk,
// inspector, maker, car type, repair type or service type.
void performanceStat(Call& c)
{
    rqBegin(c, 7, "SrvRepairPerformanceStat", kRightPerformanceStat);
    static const char* const groups[] = {"AD.LongName", "QC.LongName", "CAR.FactoryName", "CAR.CarTypeName",
                                         "Y.RepairType", "Y.ServiceType"};
    const int cls = int(c.integer(4));
    const int way = int(c.integer(5));
    if (way < 0 || way > 5) {
        c.setResult(-103);
        return;
    }
    const RqWhere w = rqSettled(c, 2, cls);
    rqPrepare(c,
              QStringLiteral("WITH S AS (SELECT IFNULL(%1, '') AS Statistic, COUNT(*) AS CheckOutCount, %2")
                      .arg(QLatin1String(groups[way]), rqChargeColumns(cls)) +
                  QLatin1String(kRqOrderFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1) SELECT S.*, ROUND(CheckOutCount * 100.0 / (SELECT SUM(CheckOutCount) FROM S), 2) "
                                 "AS CheckOutCountPercent, CASE WHEN (SELECT SUM(SumTo) FROM S) = 0 THEN 0 ELSE "
                                 "ROUND(SumTo * 100.0 / (SELECT SUM(SumTo) FROM S), 2) END AS AmountPercent FROM S "
                                 "ORDER BY Statistic"));
}

// The repair-item lines of settled orders grouped by work type, group or main worker.
QString rqWorkerGroup(int way)
{
    switch (way) {
    case 0: return QStringLiteral("IFNULL(L.WorkTypeName, '')");
    case 1: return QStringLiteral("IFNULL(L.GroupAName, '')");
    default: return QStringLiteral("IFNULL(L.Work1ANAME, '')");
    }
}

// (10161) user, company, from, to, way: the labour per work type, group or technician.
void manHourStat(Call& c)
{
    rqBegin(c, 6, "SrvRepairManHourStat", kRightManHourStat);
    const RqWhere w = rqSettled(c, 2, 0);
    rqPrepare(c,
              QStringLiteral("WITH S AS (SELECT %1 AS Statistic, COUNT(*) AS CheckOutCount, SUM(IFNULL(L.Quantity, 0)) AS Quantity, "
                             "SUM(IFNULL(L.SumTo, 0)) AS SumTo, SUM(IFNULL(L.UseQuantity, 0)) AS UseQuantity")
                      .arg(rqWorkerGroup(int(c.integer(4)))) +
                  QLatin1String(kRqOrderOnlyFrom) + QStringLiteral("JOIN AAAABXQ L ON L.BillID = B.BillID WHERE ") +
                  QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1) SELECT S.*, ROUND(CheckOutCount * 100.0 / (SELECT SUM(CheckOutCount) FROM S), 2) "
                                 "AS CheckOutCountPercent, CASE WHEN (SELECT SUM(SumTo) FROM S) = 0 THEN 0 ELSE "
                                 "ROUND(SumTo * 100.0 / (SELECT SUM(SumTo) FROM S), 2) END AS SumToPercent FROM S ORDER BY Statistic"));
}

// (10198) user, company, way, query type (0 repair items, 1 member free items), from, to: the
// items per work type, group or main worker.
void itemStat(Call& c)
{
    rqBegin(c, 7, "SrvRepairItemStat", kRightItemStat);
    const RqWhere w = rqSettled(c, 4, 0);
    const QString lines = c.integer(3) == 1 ? QStringLiteral("AAAABXY") : QStringLiteral("AAAABXQ");
    const QString amount = c.integer(3) == 1 ? QStringLiteral("IFNULL(L.SumTo, 0)") : QStringLiteral("IFNULL(L.DiscountSumTo, 0)");
    // The line's own name where its table keeps one, else its item's.
    const QString name = md::hasColumnCached(md::requireDb(c), lines, QStringLiteral("RepairName"))
                             ? QStringLiteral("COALESCE(NULLIF(L.RepairName, ''), R.LongName, '')")
                             : QStringLiteral("IFNULL(R.LongName, '')");
    // O: the settled orders, found through their extension rows, which carry the settlement, in
    // the order of their ids; their lines are then read as they were saved.
    rqPrepare(c,
              QStringLiteral("WITH O AS MATERIALIZED (SELECT B.BillID FROM AAAABYW Y CROSS JOIN AAAAABG B ON B.BillID = Y.STBillID "
                             "WHERE ") +
                  QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" ORDER BY B.BillID), S AS (SELECT %1 AS Statistic, %3 AS RLongName, COUNT(*) AS StatisticCount, "
                                 "SUM(IFNULL(L.Quantity, 0)) AS Quantity, SUM(%2) AS DiscountSumTo")
                      .arg(rqWorkerGroup(int(c.integer(2))), amount, name) +
                  QStringLiteral(" FROM O CROSS JOIN %1 L ON L.BillID = O.BillID LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID").arg(lines) +
                  QStringLiteral(" GROUP BY 1, 2) SELECT S.*, CASE WHEN (SELECT SUM(Quantity) FROM S) = 0 THEN 0 ELSE "
                                 "ROUND(Quantity * 100.0 / (SELECT SUM(Quantity) FROM S), 2) END AS QuantityRate, "
                                 "CASE WHEN (SELECT SUM(DiscountSumTo) FROM S) = 0 THEN 0 ELSE ROUND(DiscountSumTo * 100.0 / "
                                 "(SELECT SUM(DiscountSumTo) FROM S), 2) END AS DiscountSumToRate FROM S ORDER BY 1, 2"));
}

// (10149, 10153, 10156) user, company, from, to, account class: the settled charges per day,
// month or year.
void chargeStat(Call& c, int len)
{
    const int cls = int(c.integer(4));
    const RqWhere w = rqSettled(c, 2, cls);
    rqPrepare(c,
              QStringLiteral("SELECT substr(Y.CheckOutDate, 1, %1) AS CheckOutDate, COUNT(*) AS CheckOutCount, %2").arg(len).arg(rqChargeColumns(cls)) +
                  QLatin1String(kRqOrderOnlyFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// (10151, 10154, 10157) the profit per day, month or year: the charges less the cost of the
// issued parts and of the additional items.
void profitStat(Call& c, int len)
{
    const int cls = int(c.integer(4));
    const RqWhere w = rqSettled(c, 2, cls);
    const QString partsCost = QStringLiteral("IFNULL((SELECT SUM(IFNULL(P.Quantity, 0) * IFNULL(P.CostPrice, 0)) FROM AAAABYC P "
                                             "WHERE P.BillID = B.BillID), 0)");
    const QString plusCost = QStringLiteral("IFNULL((SELECT SUM(IFNULL(X.CostSumTo, 0)) FROM AAAABYG X WHERE X.BillID = B.BillID), 0)");
    const QString plusSum = QStringLiteral("IFNULL((SELECT SUM(IFNULL(X.SumTo, 0)) FROM AAAABYG X WHERE X.BillID = B.BillID), 0)");
    rqPrepare(c,
              QStringLiteral("WITH S AS (SELECT substr(Y.CheckOutDate, 1, %1) AS CheckOutDate, COUNT(*) AS CheckOutCount, "
                             "SUM(%2) AS TimesAmount, SUM(%3) AS PartsAmount, SUM(%4) AS MaterielAmount, SUM(%5) AS OutBuyAmount, "
                             "SUM(%6) AS EntrusAmount, SUM(%7) AS OtherAmount, SUM(%8) AS CIncAmount, SUM(%9) AS ManageAmount, ")
                      .arg(len)
                      .arg(rqPayerSum("Repair", cls), rqPayerSum("Part", cls), rqPayerSum("Material", cls), rqPayerSum("OutBuy", cls),
                           rqPayerSum("Entrust", cls), rqPayerSum("Other", cls), rqCustomerExtra("IncSumTo", cls),
                           rqCustomerExtra("ManageSumTo", cls)) +
                  QStringLiteral("SUM(%1) AS Deductin, SUM(%2) AS Amount, SUM(%3) AS PlusCost, SUM(%4) AS PlusSum, SUM(%5) AS PartsCost")
                      .arg(rqCustomerExtra("DeductionSumTo", cls), rqClassTotal(cls), plusCost, plusSum, partsCost) +
                  QLatin1String(kRqOrderByHeaderFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1) SELECT CheckOutDate, CheckOutCount, TimesAmount, PartsAmount, MaterielAmount, "
                                 "OutBuyAmount, EntrusAmount, OtherAmount, CIncAmount, ManageAmount, Deductin, Amount, PlusCost, "
                                 "PlusSum - PlusCost AS PlusGain, PartsCost, PartsAmount - PartsCost AS PartsGain, "
                                 "Amount - PlusCost - PartsCost AS TotalGain FROM S ORDER BY 1"));
}

// (10150) the payments per day: the cash the cashier took and the total of the class.
void paymentStat(Call& c)
{
    const int cls = int(c.integer(4));
    const RqWhere w = rqSettled(c, 2, cls);
    store::Db& db = md::requireDb(c);
    const QString cash = bills::systemAccount(db.handle(), QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    rqPrepare(c,
              store::Sql(QStringLiteral("SELECT substr(Y.CheckOutDate, 1, 10) AS CheckOutDate, COUNT(*) AS CheckOutCount, "
                                        "SUM(IFNULL((SELECT SUM(P.SumTo) FROM AAAABXI P WHERE P.BillID = B.BillID AND P.Orientation = 9 AND "
                                        "IFNULL(P.OldAbolish, 'F') = 'F' AND ? <> '' AND substr(P.AccountID, 1, length(?)) = ?), 0)) AS Cash, "
                                        "SUM(%1) AS Amount")
                             .arg(rqClassTotal(cls)),
                         cash, cash, cash) +
                  QLatin1String(kRqOrderOnlyFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
                  QStringLiteral(" GROUP BY 1 ORDER BY 1"));
}

// (10193) user, company, "M" or "D", account letter, from, to: per month or day of the in-date,
// the orders taken in and those of them settled, with each charge in total and settled.
void settlementStat(Call& c)
{
    rqBegin(c, 7, "SrvRepairSettlementStat", 0);
    const bool monthly = c.text(2).trimmed().toUpper() == QLatin1String("M");
    const int cls = QStringLiteral("ACIWP").indexOf(c.text(3).trimmed().toUpper().left(1));
    if (cls < 0) {
        c.setResult(-103);
        return;
    }
    md::requireClientRight(c, monthly ? 951 : 948, 1);
    RqWhere w;
    w.company(c.text(1));
    w.range(kRqInDay, c.text(4), c.text(5));
    rqClassOrders(&w, cls);
    static const std::pair<const char*, const char*> charges[] = {
        {"TimesAmount", "Repair"}, {"PartsAmount", "Part"},     {"EntrusAmount", "Entrust"}, {"OutBuyAmount", "OutBuy"},
        {"MaterielAmount", "Material"}, {"OtherAmount", "Other"}, {"IncSumTo", nullptr},    {"ManageAmount", nullptr},
        {"Deductin", nullptr},     {"Amount", nullptr}};
    const auto chargeOf = [cls](int i) {
        switch (i) {
        case 6: return rqCustomerExtra("IncSumTo", cls);
        case 7: return rqCustomerExtra("ManageSumTo", cls);
        case 8: return rqCustomerExtra("DeductionSumTo", cls);
        case 9: return rqClassTotal(cls);
        default: return rqPayerSum(charges[i].second, cls);
        }
    };
    QStringList charged, inner, outer;
    for (int i = 0; i < 10; ++i) {
        const QString key = QLatin1String(charges[i].first);
        charged << QStringLiteral("%1 AS %2").arg(chargeOf(i), key);
        inner << QStringLiteral("SUM(Y.%1) AS All%1, SUM(CASE WHEN Y.Settled THEN Y.%1 ELSE 0 END) AS Part%1").arg(key);
        outer << QStringLiteral("All%1, Part%1, CASE WHEN All%1 = 0 THEN 0 ELSE ROUND(Part%1 * 100.0 / All%1, 2) END AS %1Rate").arg(key);
    }
    const int len = monthly ? 7 : 10;
    // O: the orders of the period once, each with its charges and no more of its wide rows; D
    // and I: their settled and taken-in counts per day, from which each period's busiest day is
    // read.
    const store::Sql sql =
        QStringLiteral("WITH O AS MATERIALIZED (SELECT %1 AS InDay, (IFNULL(Y.BillStep, 0) >= 5 AND "
                       "IFNULL(Y.CheckOutDate, '') <> '') AS Settled, substr(IFNULL(Y.CheckOutDate, ''), 1, 10) AS OutDay, %2")
            .arg(kRqInDay, charged.join(QStringLiteral(", "))) +
        QLatin1String(kRqOrderOnlyFrom) + QStringLiteral("WHERE ") + QLatin1String(kRqLive) + w.sql +
        QStringLiteral("), D AS MATERIALIZED (SELECT substr(InDay, 1, %1) AS Per, OutDay, COUNT(*) AS N FROM O WHERE Settled "
                       "GROUP BY 1, 2), I AS MATERIALIZED (SELECT substr(InDay, 1, %1) AS Per, substr(InDay, 1, 10) AS Day, "
                       "COUNT(*) AS N FROM O GROUP BY 1, 2), "
                       "P AS (SELECT substr(Y.InDay, 1, %1) AS InDate, COUNT(DISTINCT substr(Y.InDay, 1, 10)) AS DayCount, "
                       "COUNT(*) AS AllNum, SUM(Y.Settled) AS CheckOutNum, %2 FROM O Y GROUP BY 1) "
                       "SELECT InDate, DayCount, "
                       "(SELECT OutDay FROM D WHERE D.Per = P.InDate ORDER BY N DESC, OutDay LIMIT 1) AS MaxCheckOutDate, "
                       "IFNULL((SELECT N FROM D WHERE D.Per = P.InDate ORDER BY N DESC LIMIT 1), 0) AS MaxCheckOutNum, AllNum, "
                       "(SELECT Day FROM I WHERE I.Per = P.InDate ORDER BY N DESC, Day LIMIT 1) AS MaxInDate, "
                       "(SELECT N FROM I WHERE I.Per = P.InDate ORDER BY N DESC LIMIT 1) AS MaxAllNum, "
                       "ROUND(CheckOutNum * 1.0 / DayCount, 2) AS CheckOutAvg, ROUND(AllNum * 1.0 / DayCount, 2) AS AllNumAvg, "
                       "ROUND(PartAmount / DayCount, 2) AS PartAmountAvg, CheckOutNum, "
                       "ROUND(CheckOutNum * 100.0 / AllNum, 2) AS CheckOutRate, %3 FROM P ORDER BY InDate")
            .arg(len)
            .arg(inner.join(QStringLiteral(", ")), outer.join(QStringLiteral(", ")));
    rqPrepare(c, sql);
}

// The period statistics with their rights: user, company, from, to, account class, var result.
struct RqPeriodMethod {
    int disp;
    const char* name;
    int right;
    int len;
    void (*run)(Call&, int);
};

} // namespace

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10168, QStringLiteral("SrvListRepairBillsByStep"), Access::Operator, Tx::None, listRepairBillsByStep});
    r.add({10130, QStringLiteral("SrvQueryRepairItems"), Access::Operator, Tx::None, queryRepairItems});
    r.add({10026, QStringLiteral("SrvRepairItemHistory"), Access::Operator, Tx::None, repairItemHistory});
    r.add({10068, QStringLiteral("SrvOutFactoryCarList"), Access::Operator, Tx::None, outFactoryCarList});
    r.add({10197, QStringLiteral("SrvOutFactoryCarStat"), Access::Operator, Tx::None, outFactoryCarStat});
    r.add({10069, QStringLiteral("SrvInFactoryCarList"), Access::Operator, Tx::None, inFactoryCarList});
    r.add({10080, QStringLiteral("SrvInFactoryCarStat"), Access::Operator, Tx::None, inFactoryCarStat});
    r.add({10161, QStringLiteral("SrvRepairManHourStat"), Access::Operator, Tx::None, manHourStat});
    r.add({10160, QStringLiteral("SrvRepairOutFactoryStat"), Access::Operator, Tx::None, outFactoryStat});
    r.add({10159, QStringLiteral("SrvRepairInFactoryStat"), Access::Operator, Tx::None, inFactoryStat});
    r.add({10158, QStringLiteral("SrvRepairPerformanceStat"), Access::Operator, Tx::None, performanceStat});
    r.add({10198, QStringLiteral("SrvRepairItemStat"), Access::Operator, Tx::None, itemStat});
    r.add({10193, QStringLiteral("SrvRepairSettlementStat"), Access::Operator, Tx::None, settlementStat});
    static const RqPeriodMethod periods[] = {
        {10157, "SrvRepairProfitYearStat", 953, 4, profitStat},   {10154, "SrvRepairProfitMonthStat", 950, 7, profitStat},
        {10151, "SrvRepairProfitDayStat", 947, 10, profitStat},   {10156, "SrvRepairChargeYearStat", 952, 4, chargeStat},
        {10153, "SrvRepairChargeMonthStat", 949, 7, chargeStat},  {10149, "SrvRepairChargeDayStat", 945, 10, chargeStat},
        {10150, "SrvRepairPaymentDayStat", 946, 10, [](Call& c, int) { paymentStat(c); }},
    };
    for (const RqPeriodMethod& p : periods) {
        const RqPeriodMethod m = p;
        r.add({m.disp, QString::fromLatin1(m.name), Access::Operator, Tx::None, [m](Call& c) {
                   rqBegin(c, 6, m.name, m.right);
                   m.run(c, m.len);
               }});
    }
}

} // namespace repairqueries

void registerRepairQueryMethods() { repairqueries::registerMethods(); }

void setRepairItemsInPartsFrom(int orders) { repairqueries::g_rqOrdersInParts = qMax(1, orders); }

} // namespace server
