#pragma once
// Thin RAII layer over the SQLite C API, used by every server area.
#include "wire/Packet.h"

#include <QString>
#include <QtCore/qcontainerfwd.h>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Stmt;

// Every statement's own running time (summed over its steps; a whole exec() counts as one) is cut
// at `ms`, 0 for no limit: the statement then fails with an error that says so (SQLite rolls back
// the whole transaction of an interrupted change). Process-wide; 30 s by default.
void setStatementTimeLimit(int ms);
// While one lives, the statements of this thread run without that limit: the server's own
// upgrades of an account set, which take as long as the set is large. Nests.
class NoStatementTimeLimit {
public:
    NoStatementTimeLimit();
    ~NoStatementTimeLimit();
    NoStatementTimeLimit(const NoStatementTimeLimit&) = delete;
    NoStatementTimeLimit& operator=(const NoStatementTimeLimit&) = delete;
};
// Asked about every 100 ms while a statement runs on this thread; true stops the statement (its
// client went away, the server stops). An empty function asks nothing.
void setInterruptCheck(std::function<bool()> check);
// The check set on this thread, for the threads that read a part of its work.
std::function<bool()> interruptCheck();

// Moves `path` aside (to a free "<path>.aside-N") when something is there that is not of the kind
// the server keeps there (a regular file, or a folder when `folder`), so that what was left in the
// data folder under one of its names never keeps the server from its own files. True when the
// path is then free or of that kind.
bool clearWayFor(const QString& path, bool folder);

class Db {
public:
    // Opens (creating when missing) with WAL, synchronous=NORMAL, foreign keys and a busy timeout;
    // the process's checkpoint thread copies the log back into the file.
    static std::unique_ptr<Db> open(const QString& path, QString* error);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    // Runs one or more statements without results; false and the message on failure.
    bool exec(const QString& sql, QString* error = nullptr);
    QString lastError() const;
    qint64 lastInsertRowId() const;
    int changes() const;
    // BEGIN IMMEDIATE without waiting: false at once while another connection writes.
    bool beginImmediateNoWait();

    // A statement prepared once for this connection and kept until it closes, handed out reset
    // with its bindings cleared: for texts that run again and again, whose preparation costs
    // more than running them. The same text gives the same statement, so two uses of one text
    // must not overlap. Reset it after use (or call resetCached()): a statement left on a row
    // keeps a read of the database open.
    Stmt& cached(const QString& sql);
    // As cached(), but null for a text not yet kept once `limit` texts are: for callers that
    // run texts of their own making, which must not grow the cache without bound.
    Stmt* cachedWithin(const QString& sql, std::size_t limit);
    // Runs one statement without results through the cache while it holds fewer than `limit`
    // texts, else prepared for this run; false and the message on failure.
    bool runKept(const QString& sql, const QVariantList& binds, QString* error, std::size_t limit = 400);
    // The first column of the first row (invalid without one), the same way.
    QVariant scalarKept(const QString& sql, const QVariantList& binds, std::size_t limit = 400);
    void resetCached();

private:
    Db(sqlite3* db, QString path);
    Stmt& keptOrOwn(const QString& sql, std::size_t limit, std::unique_ptr<Stmt>& own);
    sqlite3* m_db;
    QString m_path;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// One prepared statement; binds QVariants, reads columns as QVariants.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    const QString& error() const { return m_error; }
    Stmt& bind(int index1, const QVariant& v); // 1-based
    Stmt& bindAll(const QVariantList& values);
    // Steps once: true while a row is available; false at the end or on error (see error()).
    bool step();
    bool done() const { return m_done; }
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    bool m_done = false;
    qint64 m_ranNs = 0; // running time since the last reset, against the statement time limit
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when not committed. The immediate transactions of the
// process on one file wait for each other in turn, in the order they come, before SQLite's own
// lock (whose busy wait sleeps ever longer); a wait beyond the busy timeout fails like SQLite's.
class Transaction {
public:
    explicit Transaction(Db& db, bool immediate = true);
    ~Transaction();
    bool active() const { return m_active; }
    bool commit(QString* error = nullptr);
    void rollback();

    class WriterGate;

private:
    Db& m_db;
    bool m_active = false;
    WriterGate* m_gate = nullptr; // held while the transaction is open
};

// A write of `own`'s file run in one transaction together with the writes other threads hand in
// meanwhile, on the file's writer connection: under many writers the file's write lock is then
// taken, begun and committed once per group rather than once per write; a lone writer runs on
// its own connection as a plain transaction would. `work` gets the connection to write on and
// returns whether its writes are kept; false, or an exception from it, rolls the group back, and
// the other writes run again without it (the exception is thrown again here). So `work` may run
// more than once: it leaves nothing outside the transaction but what it captures, and sets that
// again on every run. Returns once the group has committed: Committed, Busy when the file's
// write turn did not come within the busy timeout (`work` did not run), Failed when the group's
// transaction did not begin or commit (nothing of `work` is kept; `error` says why). `work` may
// run on another thread: it touches nothing of its caller's but what it captures. Never call it
// with a transaction of this thread open: the group waits for the write lock that transaction
// holds.
enum class GroupWrite { Committed, Busy, Failed };
GroupWrite writeInGroup(Db& own, const std::function<bool(Db&)>& work, QString* error = nullptr);

// Runs a query and returns all its rows as a packet; field types come from the declared column
// types, else from the first non-null value.
bool queryPacket(sqlite3* db, const QString& sql, const QVariantList& binds, wire::Packet* out,
                 QString* error);
// Builds a packet from a statement that has been prepared and bound but not stepped. With
// `maxBytes` > 0 its rows take at most that much memory as the packet keeps them (32 bytes a
// value, a text two bytes a character more, a blob its bytes): past it the rows are given up,
// `*tooLarge` is set and false returned.
bool stmtToPacket(Stmt& stmt, wire::Packet* out, QString* error, qint64 maxBytes = 0, bool* tooLarge = nullptr);
// The same packet written straight into its CBOR item (`encoded`, `encodedRows`; `rows` stays
// empty), for rows that are only sent: the bytes are those the packet above would be sent as.
bool stmtToEncodedPacket(Stmt& stmt, wire::Packet* out, QString* error);
bool queryEncodedPacket(sqlite3* db, const QString& sql, const QVariantList& binds, wire::Packet* out,
                        QString* error);
// Heads and their lines in one encoded packet, as the join of the two would give it: each row of
// `heads` is followed by the rows `lines` gives for it, one packet row per line, so that a head's
// joins are sought once rather than once per line and only the heads are sorted. `lines` takes
// the head's columns `linesFromHead` as its parameters ?1, ?2, ... and `lineBinds` after them.
// Column `layout[i]` of the packet is head column `layout[i]` when >= 0, else line column
// -1 - `layout[i]`; names and kinds are those columns'. Heads without lines give no row.
// `lineNullAs[i]` (when given) is what a null of line column i reads as, as IFNULL(column, that)
// would give it: '0' or '1' the integer, 'e' an empty text, 0 the null itself; such a column, like
// the expression, takes its kind from its first value. It spares the statement an expression a cell.
// `lineNames` names line columns that hold a catalogue's id (see catalogueNames): their cells are
// the names by those ids, an empty text for a null or an id the catalogue lacks, as a left join of
// the catalogue on the id with IFNULL(name, '') would give them, each name read once rather than
// sought for every line.
struct CatalogueName {
    QString text;
    int bytes = 0; // of its UTF-8, the width the packet's field reports
};
using CatalogueNames = QHash<qint64, CatalogueName>;
struct NestedQuery {
    QString heads, lines;
    QVariantList headBinds, lineBinds;
    std::vector<int> linesFromHead, layout;
    std::vector<char> lineNullAs;
    std::vector<std::pair<int, std::shared_ptr<const CatalogueNames>>> lineNames;
    // With more than 0, only that many rows are written and the others are counted: `listed` is
    // then the rows of the whole list.
    qint64 firstRows = 0;
    // Every head gives exactly one line (a row read by its key, sums without GROUP BY): past the
    // first rows the heads alone are counted, their lines not read.
    bool oneLinePerHead = false;
    // With first rows: a statement (with `countBinds`) whose one value is the rows of the whole
    // list; the heads after the first rows are then not read at all.
    QString count;
    QVariantList countBinds;
};
bool queryNestedPacket(sqlite3* db, const NestedQuery& q, wire::Packet* out, QString* error, qint64* listed = nullptr);
// Every row's `name` (null as an empty text) by its integer `id` in `table`, for lineNames; null
// when the catalogue cannot be read.
std::shared_ptr<const CatalogueNames> catalogueNames(sqlite3* db, const char* table, const char* id, const char* name);

// First column of the first row, or an invalid QVariant when there is none.
QVariant scalar(sqlite3* db, const QString& sql, const QVariantList& binds = {});

} // namespace store
