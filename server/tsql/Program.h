#pragma once
// A translated batch: the SQLite statements and control steps that run one client text.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;

namespace tsql {

struct Op {
    enum Kind {
        Query,      // rows for the client
        Change,     // INSERT / UPDATE / DELETE
        CreateTemp, // SELECT ... INTO #temp
        Ddl,        // DROP TABLE and the like
        Internal,   // bookkeeping the server does itself (identity reset after TRUNCATE)
        If,         // `sql` yields 1 or 0; thenOps or elseOps run
        NoOp,       // SET IDENTITY_INSERT, SET NOCOUNT ...: accepted, nothing to do
        Proc,       // a procedure of the registry
        Checkpoint, // database log maintenance: a WAL checkpoint
        Assign,     // SELECT @a = ..., @b = ...: the last row's values go to variables
        SetVar,     // SET @a = ... / DECLARE @a ... = ...
    };
    enum ChangeKind { None, Insert, Update, Delete };

    Kind kind = Query;
    QString sql;
    ChangeKind change = None;
    QString table;          // the changed table (for the identity of an INSERT, and catalogue checks)
    QString schema;         // "main", "temp" or an attached database
    QStringList setColumns; // UPDATE: the columns it sets
    bool catalogue = false; // runs on the master catalogue
    bool usesVars = false;
    std::vector<Op> thenOps, elseOps;
    QString proc;
    QVariantList args;
    QStringList argNames;
    std::vector<int> vars;  // Assign: variable of each column; SetVar: the one variable
    QString tempTable;      // CreateTemp
};

struct Program {
    QString error; // not empty: the text cannot run
    std::vector<Op> ops;
    int varCount = 0;
    bool savepoint = false;     // more than one step: the batch runs inside a savepoint
    QStringList temps;          // temp tables the batch creates, dropped when it ends
    bool catalogue = false;     // some step runs on the master catalogue
};

// Translates a client text. `db` and `catalogue` (either may be null) answer the column types
// that decide how `+` and `/` translate.
std::shared_ptr<const Program> compile(const QString& text, sqlite3* db, sqlite3* catalogue);

// The cached translation of a text (compiled on first use). The shared cache and each thread's
// own hold at most kProgramCacheBytes of texts and translations; a text longer than
// kMaxCachedText characters is translated each time.
std::shared_ptr<const Program> cachedProgram(const QString& text, sqlite3* db, sqlite3* catalogue);
void clearProgramCache();

inline constexpr size_t kProgramCacheBytes = size_t(32) << 20;
inline constexpr qsizetype kMaxCachedText = 32 * 1024;

// What the caches hold now: the shared one, and the calling thread's own.
struct ProgramCacheUse {
    size_t sharedEntries = 0, sharedBytes = 0;
    size_t threadEntries = 0, threadBytes = 0;
};
ProgramCacheUse programCacheUse();

} // namespace tsql
