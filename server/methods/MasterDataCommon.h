#pragma once
// Helpers the method handlers share: the provider names and fixed IDs, the open account set,
// argument counts, statements, the operator's rights text and the per-record rights of AAAAAAM.
#include "server/store/Sql.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

namespace wire { struct Packet; }

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace store { class Db; struct NestedQuery; }

namespace tsql { struct Context; struct ExecResult; }

namespace server {

class Call;

namespace md {

// The providers the client pulls prepared rows from.
inline const QString kQueryProvider = QStringLiteral("QueryProvider");
inline const QString kQueryProvider2 = QStringLiteral("QueryProvider2");
inline const QString kBasicProvider = QStringLiteral("BasicProvider");
// The edition of the account sets this server keeps.
inline const QString kEdition = QStringLiteral("QX");
// The root of every class tree, and the PersonID of the system administrator.
inline const QString kRoot = QStringLiteral("00000");
inline const QString kAdmin = QStringLiteral("00000");
// System options and parameters (the options dialog's right).
constexpr int kRightSystemConfig = 576;

store::Db& requireDb(Call& c);

// At least n arguments, else MethodError "malformed arguments: n expected".
void requireArgs(Call& c, int n);
// How a short argument list of a named method is refused; each area keeps its wording.
enum class ArgsText {
    Count, // "malformed arguments of M: n expected"
    Name,  // "malformed arguments of M"
    Takes, // "malformed arguments: M takes n"
};
void requireArgs(Call& c, int n, const char* method, ArgsText text = ArgsText::Count);
// Exactly n arguments, else MethodError "M takes n arguments".
void requireExactArgs(Call& c, int n, const char* method);

QString quoteIdent(const QString& name);

// The code and name of another live record of `table` whose `column` holds `text` (the record
// `exceptKey` in `keyColumn` left out, SelfID "00000" never counted); empty when none does.
QStringList holderOf(store::Db& db, const QString& table, const QString& column, const QString& text,
                     const QVariant& exceptKey, const QString& keyColumn = QStringLiteral("SelfID"));
// The -4 of a blank or repeated code or name, its message naming the field (编号, 全名, ...) and,
// for a repeat, the record that holds the text.
qint64 refuseCodeOrName(Call& c, const QString& field, const QString& text, const QStringList& holder = {});
// The table argument of a save must name the method's own table, else MethodError.
void requireOwnTable(Call& c, int arg, const char* table);

// Column names of a table in declaration order.
QStringList columnsOf(store::Db& db, const QString& table);
QStringList columnsOf(sqlite3* h, const QString& table);
// Whether `table` has `column` (any case), read from the schema on every call.
bool hasColumn(store::Db& db, const QString& table, const QString& column);
// The same answer kept per database file and table for the server's life: for tables whose
// columns do not change while it runs.
bool hasColumnCached(store::Db& db, const QString& table, const QString& column);

QVariant value(store::Db& db, const QString& sql, const QVariantList& binds = {});
// Runs one statement; on failure logs it under `area`, fills *error when given and returns false.
bool run(const char* area, store::Db& db, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr);
// Prepares the rows of `sql` on `provider` and answers their number; a failed read is logged as
// "<what> failed", clears the provider and answers -1.
int prepareRows(Call& c, const QString& provider, sqlite3* h, const QString& sql, const QVariantList& binds,
                const char* what);
// The same, but a failed read raises MethodError with the database's message.
int prepareRowsOrThrow(Call& c, const QString& provider, sqlite3* h, const QString& sql, const QVariantList& binds);
// Both on a statement that carries its values.
inline int prepareRows(Call& c, const QString& provider, sqlite3* h, const store::Sql& sql, const char* what)
{
    return prepareRows(c, provider, h, sql.text(), sql.values(), what);
}
inline int prepareRowsOrThrow(Call& c, const QString& provider, sqlite3* h, const store::Sql& sql)
{
    return prepareRowsOrThrow(c, provider, h, sql.text(), sql.values());
}
// The heads and their lines of `q` (store::queryNestedPacket) prepared the same way.
int prepareNestedOrThrow(Call& c, const QString& provider, sqlite3* h, const store::NestedQuery& q);
// The same for a method of `args` arguments (the result last) whose caller may pass two more
// values before the result: the first rows wanted (0 for all) and var the rows of the whole list.
// Asked so, only the first rows are prepared and the whole list's count is answered.
int prepareNestedPartedOrThrow(Call& c, const QString& provider, sqlite3* h, store::NestedQuery q, int args);
// Runs one statement without logging: true when it prepared and ran without error.
bool runQuiet(sqlite3* h, const QString& sql, const QVariantList& binds = {});

// A goods line's quantity column in the goods' base unit: a line holds its quantity in its own
// unit with that unit's rate beside it (0 or none: the base unit), so sums and averages over
// lines of either unit take this, e.g. lineBaseQty("L") = L.Quantity times L's rate; lineRate("")
// names the column unqualified.
QString lineRate(const char* line = "L");
QString lineBaseQty(const char* line = "L", const char* column = "Quantity");
// The name of the unit a goods line `line` of goods `goods` counts in: its unit row's, else the
// goods' base unit.
QString lineUnitName(const char* line = "L", const char* goods = "g");
// The name of goods `goods`' base unit.
QString baseUnitName(const char* goods = "g");

// Reads on `parts` of the session's spare connections, all of the books as they were at one
// moment: the session's connection holds the write lock while they begin. Not ok() where that
// cannot be had (a spare missing, a transaction open, a writer at work); the caller then reads
// in one loop on its own connection. The reads end with this.
class SpareReads {
public:
    SpareReads(Call& c, int parts);
    ~SpareReads();
    SpareReads(const SpareReads&) = delete;
    SpareReads& operator=(const SpareReads&) = delete;
    bool ok() const { return m_ok; }
    int parts() const { return int(m_spares.size()); }
    sqlite3* handle(int i) const;
    // Runs part(i) for every part at once, part 0 on this thread, the others on threads of their
    // own (here, when none is to be had) that stop as this one's statements do; the first
    // failure is raised again as MethodError once all have ended.
    void run(const std::function<void(int)>& part) const;

private:
    void end();
    std::vector<store::Db*> m_spares;
    int m_begun = 0;
    bool m_ok = false;
};
// The cores this process may run on: a server pinned to two of many gains nothing from a third
// part.
int coresToRunOn();
// The first and last value of a table's key column, each read alone, one step along the key:
// the two in one SELECT read the whole table. Both 0 for an empty table.
struct IdSpan {
    qint64 first = 0, last = 0;
    qint64 size() const { return last - first + 1; }
    // Where part i of `parts` even parts begins (part i - 1 ends before it). The outer ends stay
    // open: a row written after the span was read and before a reader's moment of the books lies
    // beyond it.
    qint64 bound(int i, int parts) const
    {
        if (i <= 0)
            return std::numeric_limits<qint64>::min();
        if (i >= parts)
            return std::numeric_limits<qint64>::max();
        return first + size() * i / parts;
    }
};
IdSpan idSpan(sqlite3* h, const QString& table, const char* column = "BillID");
// The one row of a statement of a COUNT(*) and sums over bills: `whole` read in one pass, or,
// where `table`'s bill IDs span at least setBillRangesFrom() bills, `ranged` (the same ending
// in a condition "AND M.BillID >= ? AND M.BillID < ?", bound after `binds`) over ranges of them
// at once on spare connections, the ranges' counts and sums added up. Raises MethodError with
// the database's message when a read fails.
std::vector<double> sumOverBills(Call& c, const char* table, const QString& whole, const QString& ranged, const QVariantList& binds,
                                 int columns);
constexpr int kBillRangesFrom = 50000;
void setBillRangesFrom(int bills);
// What setBillRangesFrom set: also the lines from which a report reads them in ranges.
int billRangesFrom();
// setBillRangesFrom(bills) while this lives, then the default again.
struct ScopedBillRangesFrom {
    explicit ScopedBillRangesFrom(int bills) { setBillRangesFrom(bills); }
    ~ScopedBillRangesFrom() { setBillRangesFrom(kBillRangesFrom); }
    ScopedBillRangesFrom(const ScopedBillRangesFrom&) = delete;
    ScopedBillRangesFrom& operator=(const ScopedBillRangesFrom&) = delete;
};

// The bills the lines of a statement belong to, read once by `sql` (their BillIDs, first column;
// a second column gives each bill a mark, not 0, instead of 1; a bill read more than once gets
// its marks or-ed, so that passes over different indexes can each add a bit): while it lives,
// ycb_bill_in(BillID) answers a line's bill's mark, 0 for another bill, in constant time, where
// "BillID IN (SELECT ...)" seeks each line's bill in a temporary tree. Raises MethodError with the
// database's message when the bills cannot be read. One at a time on a connection.
// SQL functions a report's statements call back into, over data of the caller's (`data` is their
// user data), registered on `h` while this lives. SQLITE_DIRECTONLY keeps them out of triggers
// and views. ok() is false when one could not be registered.
class ScopedSqlFunctions {
public:
    struct Def {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    ScopedSqlFunctions(sqlite3* h, void* data, std::initializer_list<Def> defs);
    ~ScopedSqlFunctions();
    ScopedSqlFunctions(const ScopedSqlFunctions&) = delete;
    ScopedSqlFunctions& operator=(const ScopedSqlFunctions&) = delete;
    bool ok() const { return m_ok; }

private:
    sqlite3* m_h;
    std::vector<Def> m_defs;
    bool m_ok = true;
};

class BillSet {
public:
    BillSet(sqlite3* h, const QString& sql, const QVariantList& binds);
    BillSet(const BillSet&) = delete;
    BillSet& operator=(const BillSet&) = delete;
    int mark(qint64 bill) const { return bill >= 0 && bill < qint64(m_marks.size()) ? m_marks[size_t(bill)] : m_others.value(bill); }

private:
    std::vector<int> m_marks;
    QHash<qint64, int> m_others; // IDs out of the marks' range
    ScopedSqlFunctions m_function;
};

// SQLite's SUM up to 3.42 (sqlSumExact), step for step: an integer sum while every value is one,
// else the sum of the values as doubles. Sums made so are those of a query's SUM over the same
// values in the same order, to the last bit.
struct SqlSum {
    double real = 0;
    qint64 integer = 0;
    qint64 count = 0;
    bool approx = false, overflow = false;

    // False for a value SUM would first convert.
    bool add(sqlite3_stmt* s, int col);
    // A value of SQLite type `type` already read: `i` for an integer, `d` for a real.
    bool add(int type, qint64 i, double d);
};
bool sqlSumExact(); // later SUMs compensate

// Each bill's sum of the values `sql` gives as (BillID, value), read once in the order a
// correlated SUM over the bill's rows would add them: while it lives, ycb_bill_sum(BillID) answers
// that SUM (null for a bill without rows) from memory, where the correlated subquery seeks each
// bill's rows in an index. ok() is false where SUM cannot be matched (a library whose SUM
// compensates, a value SUM would convert, an overflow): the caller keeps the subquery. Raises
// MethodError with the database's message when the rows cannot be read. One at a time on a connection.
class BillSums {
public:
    BillSums(sqlite3* h, const QString& sql, const QVariantList& binds);
    BillSums(const BillSums&) = delete;
    BillSums& operator=(const BillSums&) = delete;
    bool ok() const { return m_ok; }
    const SqlSum* find(qint64 bill) const;

private:
    std::vector<SqlSum> m_sums; // by BillID: they count up from 1
    QHash<qint64, SqlSum> m_others;
    bool m_ok = false;
    std::optional<ScopedSqlFunctions> m_function;
};

// The operator's rights by three rules; each refuses with its own text.
// Master data: right `function` used in way `kind`; -1 is always held, 0 never (but by the
// administrator). Refuses with "the operator U lacks right K of F".
bool holdsRight(Call& c, int function, int kind);
void requireRight(Call& c, int function, int kind);
// The client's rule: as above, and a blank at position 4159 of the text grants too (see
// MasterDataCommon.cpp). Refuses with "operator U lacks right F/K".
bool rightsTextGrants(const QString& userId, const QString& rightsText, int function, int kind);
void requireClientRight(Call& c, int function, int kind);
// The bills' rule of posting (bills::holdsRight). Refuses with "refused: right F (K) is needed".
void requireBillRight(Call& c, int function, int kind);

// Pay (the salary rows) is for whoever works on salaries: the salary
// items, sheet, base salary or salary print right (the sheet's by the client's rule).
// requireSalaryReader refuses with the client's rule's text.
bool holdsSalaryRight(Call& c);
void requireSalaryReader(Call& c);
// SQLITE_OK, SQLITE_IGNORE (read as NULL) or SQLITE_DENY for the caller's read of a column of
// a table (`column` null: the table as a whole): the salary rows need a salary right, an
// employee's base pay reads as NULL without one, and the goods' prices and costs (in the goods,
// their units and the shops' price lists, the lines' and stock's costs) as NULL without their
// rights, as the methods that send them blank them; an operator who enters bills with goods
// lines reads them as the bills' goods lookups send them, for the bill windows' own checks.
int readRule(Call& c, const char* table, const char* column);

// What a client's SQL text may do for the caller, the same at every door that runs one (1223,
// ExecuteSQL, 1091, the user reports, the wire's commands): master data written by the lists'
// rights (nothing when `writes` is false), the options by the system-settings right, columns
// read by readRule: what it hides reads as NULL wherever the text takes it (an alias, an
// expression, a view, a join, a subquery), and a change that would read it is refused.
void setClientSqlRules(Call& c, tsql::Context& ctx, bool writes);
// A client SQL read refused for the memory its rows would take: `provider` keeps nothing, and the
// refusal, which names the limit, is the call's error for the user to see.
void raiseIfTooLarge(Call& c, const tsql::ExecResult& r, const QString& provider);

// The rights modules of the menu items that open a master table's list (empty for other tables),
// and whether the operator holds one of them in way `kind` (2 add, 3 modify and delete; true for
// a table without a list).
QList<int> modulesOfTable(const QString& table);
bool holdsTableRight(Call& c, const QString& table, int kind);

// opCode 1 add/classify, 2 modify/view/merge, 3 delete.
bool recordAllowed(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode);
void requireRecordRight(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode);

// A condition on the rows `row` of `table` that the operator may see: no refusing query right on
// the record, its classes or the root.
store::Sql visibleWhere(Call& c, const QString& table, const QString& row = QStringLiteral("t"));

// Which right (kind 1, "see") a goods price or cost column needs, by the column's name: the one
// table every method that sends goods prices applies. 0 for a column no right guards.
struct PriceColumnRight {
    QLatin1String column;
    int right;
};
const QList<PriceColumnRight>& goodsPriceColumns();
int goodsPriceRight(const QString& column);
// Which of the table's columns a method guards: all of them, or the costs alone for a window
// that shows its sale prices to every operator.
enum class GuardedPrices { All, CostsOnly };
// The goods price columns of the packet whose right the operator lacks leave the server as null
// (the retail price stays for a cashier of the till, 117/118).
void maskGoodsPrices(Call& c, wire::Packet& packet, GuardedPrices guarded = GuardedPrices::All);
// The components of a combo prepared on `provider` (3073): their wholesale price and amount (Price,
// SumTo) need the price right (521), their retail price as maskGoodsPrices has it; an operator who
// enters bills with goods lines picks combos into them at those prices and reads them, as client
// SQL gives him the combo table.
void maskComboPrices(Call& c, const QString& provider);
// Whether maskComboPrices leaves the components' wholesale prices to the operator.
bool seesComboPrices(Call& c);
// A handler of a goods list, query or picker: the rows it prepares go out with maskGoodsPrices.
std::function<void(Call&)> withGoodsPricesMasked(std::function<void(Call&)> handler, GuardedPrices guarded = GuardedPrices::All);

// The accounting package (澄鉴账) this server is linked to: "accounting-package.ini" in the data
// folder (Endpoint, Token). A call fails (no package connected) when there is no address.
struct AccountingPackage {
    QString endpoint, token;
};
AccountingPackage accountingPackage(Call& c);
struct AccountingAnswer {
    int status = 0; // 0: the package did not answer
    QByteArray body;
    QString error;
};
// One JSON request to the package ("GET" or "POST", a path under its address); waits for the answer.
AccountingAnswer askAccountingPackage(const AccountingPackage& p, const QByteArray& verb, const QString& path,
                                      const QByteArray& json = {});

} // namespace md
} // namespace server
