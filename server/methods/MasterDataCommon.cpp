/*
 * Gives the method handlers their shared helpers for arguments, SQL, results and rights. A handler
 * typically checks its arguments and the operator's right, builds SQL with the fragment functions
 * and leaves a packet in the session under a provider name; the masking functions take that
 * packet, blank the columns the operator may not see and put it back. Large sums are split over
 * spare connections that read one common state. Rights are character positions in one text per
 * operator, with refusals for single records in a table of their own. Most failures that must end
 * a call are thrown as MethodError.
 */
#include "server/methods/MasterDataCommon.h"

#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/posting/Posting.h"
#include "server/store/Store.h"
#include "server/store/Db.h"
#include "server/tsql/Execute.h"

#include <QCborStreamReader>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <limits>
#include <string>
#include <system_error>
#include <thread>

namespace server::md {

namespace {
// Answers ycb_bill_in(id) from the BillSet handed over as user data. A key that is not stored as
// an integer gives 0, so NULL, text and reals match no bill.
void billInFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* set = static_cast<const BillSet*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? set->mark(sqlite3_value_int64(argv[0])) : 0);
}
} // namespace

// Registers the functions on one connection and remembers those that succeeded, so that the
// destructor removes exactly these. The first failure ends the loop and clears m_ok without
// throwing; whoever builds the object has to ask for it. The data pointer must stay valid as long
// as this object lives.
ScopedSqlFunctions::ScopedSqlFunctions(sqlite3* h, void* data, std::initializer_list<Def> defs) : m_h(h)
{
    for (const Def& d : defs) {
        // SQLITE_DIRECTONLY bars the function from triggers, views and other schema expressions,
        // which could otherwise call it outside the statement it was made for.
        if (sqlite3_create_function_v2(h, d.name, d.args, SQLITE_UTF8 | SQLITE_DIRECTONLY, data, d.fn, nullptr, nullptr, nullptr) != SQLITE_OK) {
            m_ok = false;
            break;
        }
        m_defs.push_back(d);
    }
}

// A definition without callbacks deletes the function of that name and argument count. Statements
// using it must be finished by then, because SQLite refuses to change a function while statements
// are running.
ScopedSqlFunctions::~ScopedSqlFunctions()
{
    for (const Def& d : m_defs)
        sqlite3_create_function_v2(m_h, d.name, d.args, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Runs the query once and keeps a mark per bill ID, so that a later statement can test a bill with
// ycb_bill_in(id) instead of repeating the subquery. A second column supplies the mark, otherwise
// it is 1. Rows with the same ID are combined bit by bit: marks 1 and 2 give 3.
BillSet::BillSet(sqlite3* h, const QString& sql, const QVariantList& binds) : m_function(h, this, {{"ycb_bill_in", 1, billInFunction}})
{
    store::Stmt q(h, sql);
    if (!q.ok())
        throw MethodError(q.error().toStdString());
    q.bindAll(binds);
    const bool marked = q.columnCount() > 1;
    while (q.step()) {
        const qint64 id = q.integer(0);
        const int mark = marked ? int(q.integer(1)) : 1;
        // Bill IDs count up from 1: a mark per ID up to the highest.
        if (id < 0 || id > (qint64(1) << 28)) {
            // Negative and very large IDs go to the hash, because the vector is as long as its
            // highest ID and one stray value would blow it up.
            m_others[id] |= mark;
            continue;
        }
        // Half the old size is added on top, so ascending IDs do not reallocate at every row: with
        // 100 entries, ID 100 makes the vector 100 + 1 + 50 = 151 long.
        if (id >= qint64(m_marks.size()))
            m_marks.resize(size_t(id) + 1 + m_marks.size() / 2, 0);
        m_marks[size_t(id)] |= mark;
    }
    // The loop also ends when a step fails. Without this question a broken query would pass for a
    // shorter set of bills.
    if (!q.done())
        throw MethodError(q.error().toStdString());
    if (!m_function.ok())
        throw MethodError(sqlite3_errmsg(h));
}

// Reads the cell by its storage type. Text and blobs are passed on with zeros, and the other
// overload turns them down by their type.
bool SqlSum::add(sqlite3_stmt* s, int col)
{
    const int type = sqlite3_column_type(s, col);
    return add(type, type == SQLITE_INTEGER ? sqlite3_column_int64(s, col) : 0, type == SQLITE_FLOAT ? sqlite3_column_double(s, col) : 0);
}

// Follows the SUM of SQLite: NULL is skipped without being counted, integers stay exact, and a
// single real makes the total approximate. 2 and 3 give the integer 5; a further 0.5 sets approx
// and gives the real 5.5. False means a type that is not added here, and the caller has to leave
// the sum to SQL.
bool SqlSum::add(int type, qint64 i, double d)
{
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER:
        ++count;
        // The real total runs along from the first row, so that a real arriving later can take
        // over with the earlier integers already included.
        real += double(i);
        // After the first real the integer total is no longer carried on, so it cannot overflow.
        // An overflow before that marks the sum as one for which SQLite would raise an error.
        if (!approx && !overflow && __builtin_add_overflow(integer, i, &integer))
            approx = overflow = true;
        return true;
    case SQLITE_FLOAT:
        ++count;
        real += d;
        approx = true;
        return true;
    default: return false;
    }
}

// From this version on SQLite adds reals with a compensating term, so a plain running double could
// differ from its SUM in the last digits. BillSums then leaves the work to SQL.
bool sqlSumExact() { return sqlite3_libversion_number() < 3043000; }

namespace {
// Returns NULL for a bill without summed values, as SUM does over no rows, and keeps integer
// totals as integers so that the result has the type SUM would give it.
void billSumFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* sums = static_cast<const BillSums*>(sqlite3_user_data(ctx));
    const SqlSum* s = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? sums->find(sqlite3_value_int64(argv[0])) : nullptr;
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    if (s->approx)
        sqlite3_result_double(ctx, s->real);
    else
        sqlite3_result_int64(ctx, s->integer);
}
} // namespace

// Adds up the query's second column per bill ID in its first and offers the totals as
// ycb_bill_sum(id). Wherever the result could differ from SQL's own, the constructor returns early
// with no function registered and without setting m_ok; the caller must then use its subquery. A
// query that fails throws instead.
BillSums::BillSums(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    if (!sqlSumExact())
        return;
    store::Stmt q(h, sql);
    if (!q.ok())
        throw MethodError(q.error().toStdString());
    q.bindAll(binds);
    sqlite3_stmt* s = q.handle();
    while (q.step()) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER)
            continue; // never equal to a bill ID
        const qint64 id = sqlite3_column_int64(s, 0);
        SqlSum* sum = nullptr;
        if (id < 0 || id > (qint64(1) << 28)) {
            sum = &m_others[id];
        } else {
            if (id >= qint64(m_sums.size()))
                m_sums.resize(size_t(id) + 1 + m_sums.size() / 2);
            sum = &m_sums[size_t(id)];
        }
        // One text or blob value gives up the whole object, not just this bill, since a statement
        // uses either the function or the subquery for all its rows.
        if (!sum->add(s, 1))
            return;
    }
    if (!q.done())
        throw MethodError(q.error().toStdString());
    for (const SqlSum& sum : m_sums)
        if (sum.overflow)
            return; // the subquery's error
    for (const SqlSum& sum : std::as_const(m_others))
        if (sum.overflow)
            return;
    // Registered only after the totals are complete and free of overflow, so no statement can call
    // the function on a half-filled object.
    m_function.emplace(h, this, std::initializer_list<ScopedSqlFunctions::Def>{{"ycb_bill_sum", 1, billSumFunction}});
    if (!m_function->ok())
        throw MethodError(sqlite3_errmsg(h));
    m_ok = true;
}

// A bill without rows can come back in two ways: as null, or as an entry with count 0 when its ID
// lies within the vector. Callers have to treat both as no sum, as billSumFunction does.
const SqlSum* BillSums::find(qint64 bill) const
{
    if (bill >= 0 && bill < qint64(m_sums.size()))
        return &m_sums[size_t(bill)];
    const auto it = m_others.constFind(bill);
    return it == m_others.constEnd() ? nullptr : &*it;
}

store::Db& requireDb(Call& c)
{
    if (!c.db())
        throw MethodError("no account set is open");
    return *c.db();
}

void requireArgs(Call& c, int n)
{
    if (c.count() < n)
        throw MethodError(QStringLiteral("malformed arguments: %1 expected").arg(n).toStdString());
}

// Accepts more arguments than n, unlike requireExactArgs. The text argument only selects the
// wording of the error.
void requireArgs(Call& c, int n, const char* method, ArgsText text)
{
    if (c.count() >= n)
        return;
    switch (text) {
    case ArgsText::Count:
        throw MethodError(std::string("malformed arguments of ") + method + ": " + std::to_string(n) + " expected");
    case ArgsText::Name:
        throw MethodError(std::string("malformed arguments of ") + method);
    case ArgsText::Takes:
        throw MethodError(QStringLiteral("malformed arguments: %1 takes %2").arg(QLatin1String(method)).arg(n).toStdString());
    }
}

void requireExactArgs(Call& c, int n, const char* method)
{
    if (c.count() != n)
        throw MethodError((QStringLiteral("%1 takes %2 arguments").arg(QLatin1String(method)).arg(n)).toStdString());
}

// Inner quotes are doubled, so a"b becomes "a""b" and stays one identifier.
QString quoteIdent(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Looks for another record that already holds this text in the column and returns its code and
// name, or an empty list if there is none or the text is blank. exceptKey leaves out the record
// being saved, which would otherwise clash with itself. Deleted rows and the root row 00000 do not
// count where the table has those columns. The table name enters the SQL unquoted, so it must be a
// plain name.
QStringList holderOf(store::Db& db, const QString& table, const QString& column, const QString& text,
                     const QVariant& exceptKey, const QString& keyColumn)
{
    if (text.trimmed().isEmpty())
        return {};
    QString sql = QStringLiteral("SELECT IFNULL(CodeName, '') || char(9) || IFNULL(LongName, '') FROM %1 WHERE %2 = ?1 AND %3 <> ?2")
                      .arg(table, quoteIdent(column), quoteIdent(keyColumn));
    if (hasColumnCached(db, table, QStringLiteral("deleted")))
        sql += QStringLiteral(" AND IFNULL(deleted, 0) = 0");
    if (hasColumnCached(db, table, QStringLiteral("SelfID")))
        sql += QStringLiteral(" AND SelfID <> '00000'");
    sql += QStringLiteral(" LIMIT 1");
    const QVariant found = value(db, sql, {text, exceptKey});
    if (!found.isValid() || found.isNull())
        return {};
    return found.toString().split(QLatin1Char('\t'));
}

// Sets the message for the operator and returns -4 for the caller to pass on. An empty holder is
// read as blank text, so call this only once the value is known to be refused: holderOf also
// returns an empty list for a code that is free.
qint64 refuseCodeOrName(Call& c, const QString& field, const QString& text, const QStringList& holder)
{
    if (holder.isEmpty())
        c.setMessage(field + QStringLiteral("不能为空！"));
    else
        c.setMessage(QStringLiteral("%1“%2”已被“%3 %4”使用，请换一个%1！").arg(field, text.trimmed(), holder.value(0), holder.value(1)));
    return -4;
}

QStringList columnsOf(store::Db& db, const QString& table)
{
    return columnsOf(db.handle(), table);
}

QStringList columnsOf(sqlite3* h, const QString& table)
{
    QStringList cols;
    store::Stmt s(h, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    s.bind(1, table);
    while (s.step())
        cols.append(s.text(0));
    return cols;
}

bool hasColumn(store::Db& db, const QString& table, const QString& column)
{
    return columnsOf(db, table).contains(column, Qt::CaseInsensitive);
}

// Remembers the lower-cased column names per database path and table for the life of the process.
// A table that was missing at the first question is remembered as having no columns, and columns
// added later are not noticed; where the schema changes while the server runs, hasColumn reads it
// afresh.
bool hasColumnCached(store::Db& db, const QString& table, const QString& column)
{
    static QHash<QString, QSet<QString>> cache;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString key = db.path() + QLatin1Char('|') + table;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QSet<QString> set;
        for (const QString& c : columnsOf(db, table))
            set.insert(c.toLower());
        it = cache.insert(key, set);
    }
    return it->contains(column.toLower());
}

QVariant value(store::Db& db, const QString& sql, const QVariantList& binds)
{
    return db.scalarKept(sql, binds);
}

// Reports a failure through its result and the optional error text instead of throwing, so the
// caller must check it. The log gets at most the first 120 characters of the SQL.
bool run(const char* area, store::Db& db, const QString& sql, const QVariantList& binds, QString* error)
{
    // The writes of the saves run again and again (a sheet import makes thousands): kept
    // prepared, since preparing them would cost more than running them.
    QString failed;
    if (db.runKept(sql, binds, &failed))
        return true;
    if (error)
        *error = failed;
    logLine(QStringLiteral("%1: %2 failed: %3").arg(QLatin1String(area), sql.left(120), failed));
    return false;
}

// Returns the number of rows, or -1 after a failure. What an earlier call left under the provider
// is then dropped, so the client cannot fetch old rows as the answer to this query.
int prepareRows(Call& c, const QString& provider, sqlite3* h, const QString& sql, const QVariantList& binds,
                const char* what)
{
    // Rows prepared here are only sent, so they are written for the wire as they are read.
    wire::Packet packet;
    QString error;
    if (!store::queryEncodedPacket(h, sql, binds, &packet, &error)) {
        logLine(QStringLiteral("%1: %2 failed: %3").arg(c.session().peer(), QLatin1String(what), error));
        c.clearPrepared(provider);
        return -1;
    }
    // Read before the packet is moved away, as its contents may not be relied on afterwards.
    const int n = int(packet.encodedRows);
    c.prepare(provider, std::move(packet));
    return n;
}

int prepareRowsOrThrow(Call& c, const QString& provider, sqlite3* h, const QString& sql, const QVariantList& binds)
{
    wire::Packet packet;
    QString error;
    if (!store::queryEncodedPacket(h, sql, binds, &packet, &error))
        throw MethodError(error.toStdString());
    const int n = int(packet.encodedRows);
    c.prepare(provider, std::move(packet));
    return n;
}

int prepareNestedOrThrow(Call& c, const QString& provider, sqlite3* h, const store::NestedQuery& q)
{
    wire::Packet packet;
    QString error;
    if (!store::queryNestedPacket(h, q, &packet, &error))
        throw MethodError(error.toStdString());
    const int n = int(packet.encodedRows);
    c.prepare(provider, std::move(packet));
    return n;
}

// Lets the client ask for the first rows only, through optional arguments. With args 3, a call of
// five or more arguments is parted: index 2 gives the number of first rows and index 3 takes back
// the listed count. A shorter call asks with 0 and gets no count back.
int prepareNestedPartedOrThrow(Call& c, const QString& provider, sqlite3* h, store::NestedQuery q, int args)
{
    const bool parted = c.count() >= args + 2;
    q.firstRows = parted ? c.integer(args - 1) : 0;
    if (q.firstRows < 0)
        throw MethodError("malformed arguments: the first rows must not be negative");
    wire::Packet packet;
    QString error;
    qint64 listed = 0;
    if (!store::queryNestedPacket(h, q, &packet, &error, &listed))
        throw MethodError(error.toStdString());
    const int n = int(packet.encodedRows);
    c.prepare(provider, std::move(packet));
    if (parted)
        c.set(args, listed);
    return n;
}

// Opens a read transaction on each of several spare connections so that all of them see the same
// state and their partial results fit together. Every obstacle makes the constructor return
// without m_ok, and the caller then reads everything on its main connection.
SpareReads::SpareReads(Call& c, int parts)
{
    store::Db& mainDb = requireDb(c);
    sqlite3* main = mainDb.handle();
    // Inside an open transaction the main connection may hold changes the spares cannot see, so
    // parallel reading is ruled out.
    if (parts < 1 || !sqlite3_get_autocommit(main))
        return;
    for (int i = 0; i < parts; ++i) {
        store::Db* d = c.session().spareDb(i);
        if (!d || !sqlite3_get_autocommit(d->handle()))
            return;
        m_spares.push_back(d);
    }
    // A writer at work is not waited for.
    if (!mainDb.beginImmediateNoWait())
        return;
    // The main connection holds the write lock during this loop, so no other connection can commit
    // between the start of the first read and the last. The lock is given up once the reads have
    // begun.
    for (; m_begun < parts; ++m_begun) {
        sqlite3* h = m_spares[size_t(m_begun)]->handle();
        if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            break;
        // The read begins with its first page, here the schema's.
        if (sqlite3_exec(h, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // This connection is not yet counted in m_begun, so end() would leave its transaction
            // open.
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            break;
        }
    }
    sqlite3_exec(main, "COMMIT", nullptr, nullptr, nullptr);
    // All parts or none: with one missing, its range of bills would be absent from the total.
    m_ok = m_begun == parts;
    if (!m_ok)
        end();
}

SpareReads::~SpareReads() { end(); }

// The spares only read, so a rollback merely ends their transactions. Setting the count to 0 makes
// the destructor's later call do nothing.
void SpareReads::end()
{
    for (int i = 0; i < m_begun; ++i)
        sqlite3_exec(m_spares[size_t(i)]->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_begun = 0;
}

sqlite3* SpareReads::handle(int i) const { return m_spares[size_t(i)]->handle(); }

// Calls part with 0 up to the number of spares less one, part 0 on the calling thread, and returns
// when all have ended. Parts run at the same time, so each must keep to its own connection and its
// own place for results. If several fail, the error of the lowest part is thrown.
void SpareReads::run(const std::function<void(int)>& part) const
{
    const int parts = int(m_spares.size());
    std::vector<std::string> errors(static_cast<size_t>(parts));
    std::vector<std::thread> threads;
    // Fetched on the calling thread and handed to the parts above 0, so that an interrupt of the
    // call reaches their queries too.
    const std::function<bool()> check = store::interruptCheck();
    const auto one = [&](int p) {
        try {
            if (p > 0)
                store::setInterruptCheck(check);
            part(p);
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the whole program, so its text is
            // kept and thrown again by the caller's thread.
            errors[size_t(p)] = e.what();
        }
    };
    int started = 1;
    try {
        for (; started < parts; ++started)
            threads.emplace_back(one, started);
    } catch (const std::system_error&) {
        // No thread to be had: the parts left are read here.
    }
    one(0);
    for (int p = started; p < parts; ++p)
        one(p);
    // Joined before any error is thrown: the threads use local variables of this function, and
    // destroying a thread that is not joined ends the program.
    for (std::thread& t : threads)
        t.join();
    for (const std::string& e : errors)
        if (!e.empty())
            throw MethodError(e);
}

// Counts the cores the calling thread may run on, not those of the machine: bound to 2 of 8, it
// gives 2. The fallback may be 0 when the number is unknown, so callers need a lower bound.
int coresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

namespace {
std::atomic<int> g_billRangesFrom{kBillRangesFrom};

// Adds the first row to what `into` already holds, so the caller has to start from zeros. A query
// that returns no row at all throws as well.
void sumRow(sqlite3* h, const QString& sql, const QVariantList& binds, double* into, int columns)
{
    store::Stmt s(h, sql);
    s.bindAll(binds);
    if (!s.step() || !s.error().isEmpty())
        throw MethodError(s.error().toStdString());
    for (int i = 0; i < columns; ++i)
        into[i] += s.real(i);
}
} // namespace

void setBillRangesFrom(int bills) { g_billRangesFrom = qMax(1, bills); }

int billRangesFrom() { return g_billRangesFrom.load(); }

// Uses two subqueries because SQLite can take a lone MIN or MAX from the end of an index, whereas
// both in one SELECT would read through the table.
IdSpan idSpan(sqlite3* h, const QString& table, const char* column)
{
    store::Stmt q(h, QStringLiteral("SELECT (SELECT MIN(%2) FROM %1), (SELECT MAX(%2) FROM %1)").arg(table, QLatin1String(column)));
    IdSpan s;
    if (q.step()) {
        s.first = q.integer(0);
        s.last = q.integer(1);
    }
    return s;
}

// Returns the totals of a query, read in two or three ID ranges at once if the table spans enough
// IDs and the spares are available, otherwise in one pass. `ranged` must take the binds of `whole`
// followed by two bounds, and the ranges must add up to the same totals.
std::vector<double> sumOverBills(Call& c, const char* table, const QString& whole, const QString& ranged, const QVariantList& binds,
                                 int columns)
{
    sqlite3* h = requireDb(c).handle();
    std::vector<double> sums(static_cast<size_t>(columns));
    const int parts = qBound(1, coresToRunOn(), 3);
    const IdSpan span = idSpan(h, QLatin1String(table));
    if (parts > 1 && span.size() >= g_billRangesFrom.load()) {
        const SpareReads reads(c, parts);
        if (reads.ok()) {
            std::vector<std::vector<double>> part(static_cast<size_t>(parts), std::vector<double>(static_cast<size_t>(columns)));
            reads.run([&](int p) {
                // The upper bound of one part is the lower bound of the next, so `ranged` may
                // include only one of its two ends, or a bill on the border would count twice.
                sumRow(reads.handle(p), ranged, QVariantList(binds) << span.bound(p, parts) << span.bound(p + 1, parts), part[size_t(p)].data(),
                       columns);
            });
            // Each part filled a vector of its own. Adding them here in part order makes the
            // rounding independent of which thread finished first.
            for (const std::vector<double>& one : part)
                for (int i = 0; i < columns; ++i)
                    sums[size_t(i)] += one[size_t(i)];
            return sums;
        }
    }
    sumRow(h, whole, binds, sums.data(), columns);
    return sums;
}

// A rate that is NULL, zero or negative counts as 1, as the comparison is not true for any of
// them. An empty line name gives the bare column for statements without an alias.
QString lineRate(const char* line)
{
    const QString rate = *line ? QLatin1String(line) + QStringLiteral(".UnitRate") : QStringLiteral("UnitRate");
    return QStringLiteral("(CASE WHEN %1 > 0 THEN %1 ELSE 1 END)").arg(rate);
}

// Converts a line's quantity to the base unit: 3 at a rate of 12 give 36, and 3 without a rate
// stay 3.
QString lineBaseQty(const char* line, const char* column)
{
    return QStringLiteral("(%1.%2 * %3)").arg(QLatin1String(line), QLatin1String(column), lineRate(line));
}

// Only a line with a unit number above 0 is asked for its own unit: first the goods' unit row with
// that number, then the unit record of the line's UnitID. Empty names are turned into NULL so that
// the next source is tried, down to the goods' base unit.
QString lineUnitName(const char* line, const char* goods)
{
    return QStringLiteral("COALESCE(CASE WHEN IFNULL(%1.UnitNo, 0) > 0 THEN COALESCE((SELECT NULLIF(k.UnitName, '') FROM AAAAADK k "
                          "WHERE k.WareID = %1.WareID AND k.UnitRowNumber = %1.UnitNo LIMIT 1), (SELECT NULLIF(n.LongName, '') FROM AAAAAFN n "
                          "WHERE n.SelfID = %1.UnitID AND %1.UnitID <> '')) END, %2)")
        .arg(QLatin1String(line), baseUnitName(goods));
}

// Tries the goods' UnitName, the unit record of its UnitID and UnitName0 in turn, and ends in an
// empty text, so the expression is never NULL.
QString baseUnitName(const char* goods)
{
    return QStringLiteral("COALESCE(NULLIF(%1.UnitName, ''), (SELECT NULLIF(n.LongName, '') FROM AAAAAFN n WHERE n.SelfID = %1.UnitID "
                          "AND %1.UnitID <> ''), %1.UnitName0, '')")
        .arg(QLatin1String(goods));
}

// For statements whose failure the caller can live with: the error is neither logged nor thrown
// and shows only as false.
bool runQuiet(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    store::Stmt s(h, sql);
    s.bindAll(binds);
    s.step();
    return s.ok() && s.error().isEmpty();
}

// The rights modules of the menu items that open each table's list; 0 when no menu item
// names one (the per-record rights still apply).
QList<int> modulesOfTable(const QString& table)
{
    static const QHash<QString, QList<int>> map{
        {"AAAAACB", {332}}, {"AAAAAEB", {333}}, {"AAAAAFN", {338}}, {"AAAACIK", {341}},
        {"AAAAABS", {302}}, {"AAAAACD", {303}}, {"AAAAACC", {332}}, {"AAAAADR", {314}},
        {"AAAAAEC", {333}}, {"AAAAADM", {317}}, {"AAAAAFF", {316}}, {"AAAAAFT", {308}},
        {"AAAAABY", {304}}, {"AAAAAAJ", {301}}, {"AAAAADG", {305}}, {"AAAAAEO", {306}},
        {"AAAAADI", {307}}, {"AAAAAAC", {309, 310, 311, 312, 313}}, {"AAAAACL", {315}},
        {"AAAAADA", {318}}, {"AAAAACG", {464}}, {"AAAACHG", {1001}}, {"AAAACHI", {1002}},
        {"AAAACIM", {1026}}, {"AAAACDX", {601}}};
    return map.value(table.toUpper());
}

void requireOwnTable(Call& c, int arg, const char* table)
{
    if (c.text(arg).trimmed().compare(QLatin1String(table), Qt::CaseInsensitive) != 0)
        throw MethodError(std::string("this method saves ") + table + " only");
}

// One right is enough where several menu items open the table: AAAAAAC passes with any of 309 to
// 313. A table not in the map passes without a module right, so its callers rely on the checks per
// record.
bool holdsTableRight(Call& c, const QString& table, int kind)
{
    const QList<int> modules = modulesOfTable(table);
    if (modules.isEmpty())
        return true;
    for (int m : modules)
        if (holdsRight(c, m, kind))
            return true;
    return false;
}

// The rights text: right f used in way k is the character at f x 7 + k (1-based).
bool holdsRight(Call& c, int function, int kind)
{
    // Function -1 stands for something that needs no right, 0 for something only the administrator
    // may do.
    if (c.isAdmin() || function == -1)
        return true;
    if (function == 0)
        return false;
    const QString rights = c.rights();
    // Right 521 in way 1 is position 521 x 7 + 1 = 3648, found at index 3647. A text too short to
    // reach the position grants nothing.
    const int pos = function * 7 + kind;
    return pos >= 1 && pos <= rights.size() && rights.at(pos - 1) == QLatin1Char('1');
}

void requireRight(Call& c, int function, int kind)
{
    if (!holdsRight(c, function, kind))
        throw MethodError(QStringLiteral("the operator %1 lacks right %2 of %3")
                              .arg(c.userId()).arg(kind).arg(function).toStdString());
}

// The position of a right the client also grants by a blank.
constexpr int kBlankGrantPosition = 4159;

bool rightsTextGrants(const QString& userId, const QString& rightsText, int function, int kind)
{
    if (userId == kAdmin)
        return true;
    if (function == -1)
        return true;
    if (function == 0)
        return false;
    // Calculated in 64 bits so that a large function number cannot overflow. Right 594 in way 1
    // gives 594 x 7 + 1 = 4159, the position where a blank grants too.
    const qint64 position = qint64(function) * 7 + kind;
    if (position < 1 || position > rightsText.size())
        return false;
    const QChar ch = rightsText[position - 1];
    return ch == '1' || (position == kBlankGrantPosition && ch == ' ');
}

void requireClientRight(Call& c, int function, int kind)
{
    if (!rightsTextGrants(c.userId(), c.rights(), function, kind))
        throw MethodError(QStringLiteral("operator %1 lacks right %2/%3").arg(c.userId()).arg(function).arg(kind)
                              .toStdString());
}

namespace {
constexpr int kSalaryItemsRight = 554, kSalarySheetRight = 555, kBaseSalaryRight = 559, kSalaryPrintRight = 468;
}

// Any one of the four salary rights in way 1 opens the salary data.
bool holdsSalaryRight(Call& c)
{
    for (const int right : {kSalaryItemsRight, kSalarySheetRight, kBaseSalaryRight, kSalaryPrintRight})
        if (holdsRight(c, right, 1))
            return true;
    return rightsTextGrants(c.userId(), c.rights(), kSalarySheetRight, 1);
}

void requireSalaryReader(Call& c)
{
    // By this point right 555 is known to be missing, so the call throws and its message names
    // that right.
    if (!holdsSalaryRight(c))
        requireClientRight(c, kSalarySheetRight, 1);
}

namespace {

// The barcode and scale window's right: it prints the goods' prices and sends them to the scales.
constexpr int kLabelsRight = 308;

// Which goods prices and costs an operator sees, and whether pay.
struct Sight {
    // True means visible, so a Sight left at its defaults hides nothing.
    bool prices = true, costs = true, sellsRetail = true, pay = true, labels = true;

    // Expects a goods column and sorts it by the right that guards it. An operator with neither
    // 521 nor 529 who sells retail still sees PriceRetail, but not MinPrice or CostPrice; columns
    // that are no prices are never hidden.
    bool hides(const QString& column) const
    {
        switch (goodsPriceRight(column)) {
        case 521:
            // A cashier sells at the retail price the till picks up with the goods.
            return !prices && !(sellsRetail && column.compare(QLatin1String("PriceRetail"), Qt::CaseInsensitive) == 0);
        case 529:
            return !costs;
        default:
            return false;
        }
    }
    // A combo's component (AAAACWC): its wholesale price and amount are sale prices, its retail
    // price is the goods'.
    bool hidesComboColumn(const QString& column) const
    {
        if (column.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0 || column.compare(QLatin1String("SumTo"), Qt::CaseInsensitive) == 0)
            return !prices;
        return hides(column);
    }
};

Sight sightOf(Call& c, GuardedPrices guarded = GuardedPrices::All)
{
    Sight s;
    // CostsOnly treats the sale prices as visible whatever the rights say and leaves only the
    // costs to right 529.
    s.prices = guarded == GuardedPrices::CostsOnly || holdsRight(c, 521, 1);
    s.costs = holdsRight(c, 529, 1);
    s.sellsRetail = holdsRight(c, 117, 1) || holdsRight(c, 118, 1);
    s.pay = holdsSalaryRight(c);
    s.labels = holdsRight(c, kLabelsRight, 1);
    return s;
}

// Whether the operator enters a bill with goods lines: a posted bill's (money bills and the
// voucher aside), an order's, the till's or a repair order's.
bool entersGoodsBills(Call& c)
{
    const auto enters = [&](int type) { return bills::holdsRight(c.userId(), c.rights(), type, 1); };
    for (const int type : bills::postedTypes()) {
        const bills::PostFamily f = bills::postFamily(type);
        if (f != bills::PostFamily::Money && f != bills::PostFamily::Voucher && enters(type))
            return true;
    }
    for (const int type : {111, 114, 117, 118, 251, 255, 1001, 1002, 1004, 1005})
        if (enters(type))
            return true;
    return false;
}

// What client SQL reads: a bill window prices and checks its lines with the goods' prices and
// costs it reads so (the bills' goods lookups send them too), hiding from the screen what the
// operator may not see; an operator who enters no such bill reads them as the goods lists show
// them.
Sight clientSqlSightOf(Call& c)
{
    Sight s = sightOf(c);
    // Both are raised even if only one was missing. Pay and labels stay as the operator's own
    // rights have them.
    if ((!s.prices || !s.costs) && entersGoodsBills(c))
        s.prices = s.costs = true;
    return s;
}

bool isOneOf(const char* name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return sqlite3_stricmp(name, n) == 0; });
}

// Decides one read in the terms of SQLite's authorizer: SQLITE_IGNORE makes the column read as
// NULL and lets the statement run, SQLITE_DENY makes it fail. Only the pay table AAAAADQ is denied
// outright; elsewhere single columns are blanked.
int readRuleOf(const Sight& s, const char* table, const char* column)
{
    if (!table)
        return SQLITE_OK;
    // Asked before the test for a missing column, so that a read naming no column of this table is
    // refused too.
    if (sqlite3_stricmp(table, "AAAAADQ") == 0)
        return s.pay ? SQLITE_OK : SQLITE_DENY;
    if (!column)
        return SQLITE_OK;
    bool hidden = false;
    if (sqlite3_stricmp(table, "AAAAADG") == 0)
        hidden = !s.pay && sqlite3_stricmp(column, "BasicWage") == 0;
    else if (isOneOf(table, {"AAAAAFT", "AAAAADK", "AAAAAFX", "AAAAAGB"}))
        hidden = s.hides(QString::fromLatin1(column));
    else if (sqlite3_stricmp(table, "AAAACGV") == 0)
        hidden = !s.labels && s.hides(QString::fromLatin1(column)); // the scale window reads and saves them
    else if (sqlite3_stricmp(table, "AAAACWC") == 0)
        hidden = s.hidesComboColumn(QString::fromLatin1(column));
    else if (isOneOf(table, {"AAAAAEY", "AAAAAEQ", "AAAAAFB", "AAAAAED", "AAAAAEF", "AAAAAEH", "AAAAAEK", "AAAAAEM"}))
        // The stock's book value: batches, off-book, opening, lent, consigned, counted stock.
        hidden = !s.costs && isOneOf(column, {"Price", "SumTo", "TaxSumTo", "CostPrice", "UnitCostPrice", "CostSumTo"});
    else
        hidden = !s.costs && isOneOf(column, {"CostPrice", "UnitCostPrice", "CostSumTo"}); // the lines' costs
    return hidden ? SQLITE_IGNORE : SQLITE_OK;
}

} // namespace

int readRule(Call& c, const char* table, const char* column)
{
    return readRuleOf(clientSqlSightOf(c), table, column);
}

// Sets what client SQL may do under the rights of this operator. mayWrite keeps a reference to the
// call, so the context must not be used after the call has ended. An insert needs way 2 of the
// table's right, any other action way 3.
void setClientSqlRules(Call& c, tsql::Context& ctx, bool writes)
{
    ctx.userId = c.userId();
    ctx.systemConfig = writes && rightsTextGrants(c.userId(), c.rights(), kRightSystemConfig, 1);
    if (writes)
        ctx.mayWrite = [&c](const char* table, int action) {
            return holdsTableRight(c, QString::fromLatin1(table), action == SQLITE_INSERT ? 2 : 3);
        };
    else
        ctx.mayWrite = [](const char*, int) { return false; };
    // The operator's sight is worked out once and copied into the function, since it is asked for
    // column after column.
    ctx.mayRead = [sight = clientSqlSightOf(c)](const char* table, const char* column) { return readRuleOf(sight, table, column); };
}

void raiseIfTooLarge(Call& c, const tsql::ExecResult& r, const QString& provider)
{
    if (!r.tooLarge)
        return;
    // Drops what stood under the provider, so that an earlier result is not taken for the answer
    // to the refused query.
    c.clearPrepared(provider);
    logLine(QStringLiteral("%1: a query of %2 refused: %3").arg(c.session().peer(), c.userId(), r.error));
    throw MethodError(r.error.toStdString());
}

void requireBillRight(Call& c, int function, int kind)
{
    if (!bills::holdsRight(c.userId(), c.rights(), function, kind))
        throw MethodError(QStringLiteral("refused: right %1 (%2) is needed").arg(function).arg(kind).toStdString());
}

// A row of the operator for the record, one of its classes or the root with the flag at 0
// refuses; no such row allows.
bool recordAllowed(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode)
{
    if (c.isAdmin())
        return true;
    // Code 1 asks for adding and 3 for deleting; any other code counts as modifying.
    const char* flag = opCode == 1 ? "CanAdd" : opCode == 3 ? "CanDelete" : "CanModify";
    // A record's ID begins with the IDs of the classes above it, so a refusal for 00001 also
    // covers 0000100002, whose first five characters match. A flag that is NULL does not refuse.
    const QVariant refused = value(
        db,
        QStringLiteral("SELECT 1 FROM AAAAAAM R WHERE R.PersonID = ?1 AND R.TableName = ?2 AND R.%1 = 0 "
                       "AND (R.SelfID = '00000' OR substr(?3, 1, length(R.SelfID)) = R.SelfID) LIMIT 1")
            .arg(QLatin1String(flag)),
        {c.userId(), table, selfId});
    return !refused.isValid();
}

void requireRecordRight(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode)
{
    if (!recordAllowed(c, db, table, selfId, opCode))
        throw MethodError(QStringLiteral("the record rights of %1 refuse this on %2 %3")
                              .arg(c.userId(), table, selfId)
                              .toStdString());
}

// The same rule as recordAllowed, for CanQuery and as a condition to put into a list's WHERE.
// `row` is the alias of the listed table. The two binds travel with the text in the order of its
// question marks; the administrator gets a constant without binds.
store::Sql visibleWhere(Call& c, const QString& table, const QString& row)
{
    if (c.isAdmin())
        return store::Sql(QStringLiteral("1"));
    return store::Sql(QStringLiteral("NOT EXISTS (SELECT 1 FROM AAAAAAM R WHERE R.PersonID = ? AND R.TableName = ? "
                                     "AND R.CanQuery = 0 AND (R.SelfID = '00000' OR substr(%1.SelfID, 1, length(R.SelfID)) = R.SelfID))")
                          .arg(row),
                      c.userId(), table);
}

const QList<PriceColumnRight>& goodsPriceColumns()
{
    // Sale prices are the price right's (521), purchase prices and costs the cost right's (529).
    // The market price (MemberPrice5) is public: the goods list shows it to everyone.
    static const QList<PriceColumnRight> table = [] {
        QList<PriceColumnRight> t;
        for (const char* c : {"PriceRetail", "PrepPrice1", "PrepPrice2", "PrepPrice3", "PrepPrice4", "PrepPrice5", "PrepPrice6",
                              "MemberPrice1", "MemberPrice2", "MemberPrice3", "MemberPrice4", "ShopPrice", "AllotPrice",
                              "MinPrice", "InLimitPrice", "SellPrice"})
            t.append({QLatin1String(c), 521});
        for (const char* c : {"IntoPrice", "IntoPrice1", "IntoPrice2", "IntoPrice3", "StandardPrice", "CostPrice"})
            t.append({QLatin1String(c), 529});
        return t;
    }();
    return table;
}

// Returns 521 or 529, or 0 for a column that is no guarded price.
int goodsPriceRight(const QString& column)
{
    for (const PriceColumnRight& p : goodsPriceColumns())
        if (column.compare(p.column, Qt::CaseInsensitive) == 0)
            return p.right;
    return 0;
}

namespace {

// The packet's cells of the columns `hides` names leave as null.
void maskColumns(wire::Packet& packet, const std::function<bool(const QString&)>& hides)
{
    QList<int> masked;
    for (int i = 0; i < packet.fields.size(); ++i)
        if (hides(packet.fields[i].name))
            masked << i;
    // Leaves an encoded packet untouched when nothing is to be hidden, which spares decoding it.
    if (masked.isEmpty())
        return;
    if (!packet.encoded.isEmpty()) {
        // Rows written straight from the statement: read back to blank their cells.
        QCborStreamReader r(packet.encoded);
        wire::Packet decoded = wire::Packet::read(r);
        // The encoded bytes still hold the values to be hidden, so they are dropped and the packet
        // goes on with its plain rows.
        packet.encoded.clear();
        packet.encodedRows = 0;
        packet.rows = std::move(decoded.rows);
        // Rows the reader leaves to be fetched on demand are written out, because a cell can be
        // blanked only in a row that is at hand.
        if (decoded.rowsOnDemand)
            for (qsizetype i = 0; i < decoded.rowsOnDemand->size(); ++i)
                packet.rows.append(decoded.rowsOnDemand->row(i));
    }
    for (QVariantList& row : packet.rows)
        for (int col : masked)
            if (col < row.size())
                row[col] = QVariant();
}

} // namespace

void maskGoodsPrices(Call& c, wire::Packet& packet, GuardedPrices guarded)
{
    const Sight sight = sightOf(c, guarded);
    if (sight.prices && sight.costs)
        return;
    maskColumns(packet, [&](const QString& column) { return sight.hides(column); });
}

bool seesComboPrices(Call& c) { return clientSqlSightOf(c).prices; }

void maskComboPrices(Call& c, const QString& provider)
{
    // The bill windows pick a combo's components at these prices: an operator who enters bills
    // reads them as client SQL gives him the combo table.
    const Sight sight = clientSqlSightOf(c);
    const wire::Packet* prepared = sight.prices ? nullptr : c.session().prepared(provider);
    if (!prepared)
        return;
    // The session hands out a packet that cannot be changed in place, so a copy is masked and
    // stored under the same name.
    wire::Packet copy = *prepared;
    maskColumns(copy, [&](const QString& column) { return sight.hidesComboColumn(column); });
    c.session().setPrepared(provider, std::move(copy));
}

// Wraps a handler so that the masking follows each successful run. If the handler throws, the
// masking is not reached.
std::function<void(Call&)> withGoodsPricesMasked(std::function<void(Call&)> handler, GuardedPrices guarded)
{
    return [handler = std::move(handler), guarded](Call& c) {
        handler(c);
        if (holdsRight(c, 521, 1) && holdsRight(c, 529, 1))
            return;
        // Looks at the providers a handler may have filled, whichever it used; a packet still
        // there from an earlier call is masked as well.
        for (const QString& provider : {kQueryProvider, kQueryProvider2, kBasicProvider}) {
            const wire::Packet* prepared = c.session().prepared(provider);
            if (!prepared)
                continue;
            wire::Packet copy = *prepared;
            maskGoodsPrices(c, copy, guarded);
            c.session().setPrepared(provider, std::move(copy));
        }
    };
}

// Reads the settings file of the data directory at each call, so a change takes effect with the
// next request. A missing file or entry gives an empty endpoint, which the check of the scheme
// turns into the error.
AccountingPackage accountingPackage(Call& c)
{
    const QDir data(c.session().store().dataDir());
    const QSettings ini(data.filePath(QStringLiteral("accounting-package.ini")), QSettings::IniFormat);
    AccountingPackage p{ini.value(QStringLiteral("Endpoint")).toString().trimmed(), ini.value(QStringLiteral("Token")).toString().trimmed()};
    if (!p.endpoint.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !p.endpoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw MethodError("no accounting package is connected to this account set");
    // The path is later appended as it stands, so the endpoint loses its closing slashes and the
    // path brings its own leading one.
    while (p.endpoint.endsWith(QLatin1Char('/')))
        p.endpoint.chop(1);
    return p;
}

// Sends one request and blocks the caller until it is answered or aborted. It throws nothing
// itself: without an HTTP answer the status is 0. Judge the outcome by the status, since the error
// text is filled in even after a success. The json is sent with every verb but GET.
AccountingAnswer askAccountingPackage(const AccountingPackage& p, const QByteArray& verb, const QString& path,
                                      const QByteArray& json)
{
    constexpr int kTimeoutMs = 15000;
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(p.endpoint + path));
    // A transfer that stalls for this long is aborted, which also emits finished and so ends the
    // wait below.
    request.setTransferTimeout(kTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!p.token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + p.token.toUtf8());
    QNetworkReply* reply = verb == "GET" ? net.get(request) : net.sendCustomRequest(request, verb, json);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished sends no further signal, and the loop would then wait for
    // ever.
    if (!reply->isFinished())
        loop.exec();
    AccountingAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.error = reply->errorString();
    reply->deleteLater();
    return a;
}

} // namespace server::md
