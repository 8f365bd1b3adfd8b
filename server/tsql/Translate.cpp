// SQL Server text to SQLite: walks the syntax tree and writes SQLite SQL, resolving the column
// types that decide how `+`, `/` and mixed comparisons translate.
#include "server/tsql/Translate.h"
#include "server/tsql/Functions.h"
#include "server/tsql/Parser.h"
#include "server/tsql/Program.h"
#include "server/schema/Schema.h"
#include "server/store/TextKey.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace tsql {

using namespace ast;

namespace {

// The coarse type classes that steer the translation. Unknown means no type could be found and
// sends `+` and `/` to functions that decide at run time; Null is the literal NULL, which takes
// the type of its neighbours in CASE and COALESCE.
enum class VT { Unknown, Null, Int, Dec, Text, Date, Blob };

// Null and Unknown are not numeric here, so `x + NULL` does not take the native `+` but goes
// through ycb_add.
bool numeric(VT t) { return t == VT::Int || t == VT::Dec; }

// Matches substrings of the declared type, and the first match wins: NVARCHAR(20) contains CHAR
// and gives Text, SMALLDATETIME contains DATE and gives Date, DECIMAL(18,2) gives Dec.
VT typeFromDecl(const char* decl)
{
    // SQLite reports no declared type for a result column that is an expression, so a null or
    // empty declaration is a normal case and not an error.
    if (!decl || !*decl)
        return VT::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("INT") || d.contains("BIT") || d.contains("BOOL"))
        return VT::Int;
    if (d.contains("DATE") || d.contains("TIME"))
        return VT::Date;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return VT::Text;
    if (d.contains("BLOB") || d.contains("IMAGE") || d.contains("BINARY"))
        return VT::Blob;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC") ||
        d.contains("MONEY"))
        return VT::Dec;
    return VT::Unknown;
}

// The counterpart of typeFromDecl for the type written in CAST, CONVERT and the like. The
// comparisons are case-sensitive, so the name must arrive in upper case. A name that matches
// nothing gives Unknown, which emitCast reports as an unsupported type.
VT typeFromName(const TypeName& t)
{
    const QString& n = t.name;
    if (n.contains(QLatin1String("CHAR")) || n == QLatin1String("TEXT") || n == QLatin1String("NTEXT") ||
        n == QLatin1String("SYSNAME") || n == QLatin1String("UNIQUEIDENTIFIER"))
        return VT::Text;
    if (n.contains(QLatin1String("INT")) || n == QLatin1String("BIT"))
        return VT::Int;
    if (n == QLatin1String("DECIMAL") || n == QLatin1String("NUMERIC") || n.contains(QLatin1String("MONEY")) ||
        n == QLatin1String("FLOAT") || n == QLatin1String("REAL"))
        return VT::Dec;
    if (n.contains(QLatin1String("DATE")) || n == QLatin1String("TIME"))
        return VT::Date;
    if (n.contains(QLatin1String("BINARY")) || n == QLatin1String("IMAGE"))
        return VT::Blob;
    return VT::Unknown;
}

// Words that appendIdent must quote, in upper case because it looks them up with toUpper(). A
// surplus word here costs a pair of quotes; a reserved word that is absent would make SQLite
// reject a table or column of that name.
const QSet<QString>& sqliteKeywords()
{
    static const QSet<QString> k = {
        "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
        "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE",
        "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC",
        "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE",
        "EXISTS", "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
        "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED",
        "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST",
        "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL",
        "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA",
        "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
        "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWID", "ROWS",
        "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION",
        "TRIGGER", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL",
        "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT", "OID", "_ROWID_",
    };
    return k;
}

// Appends a name as SQLite reads it: bare when it is plain ASCII and no keyword, otherwise in
// double quotes with inner quotes doubled. So Qty stays Qty, Order becomes "Order", #tmp becomes
// "#tmp" and a"b becomes "a""b". An empty name counts as not plain and comes out as "".
void appendIdent(QString& o, const QString& name)
{
    bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == u'_') && name[0].unicode() < 128;
    for (QChar c : name) {
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_'))) {
            plain = false;
            break;
        }
    }
    if (plain && !sqliteKeywords().contains(name.toUpper())) {
        o += name;
        return;
    }
    o += u'"';
    for (QChar c : name) {
        if (c == u'"')
            o += u'"';
        o += c;
    }
    o += u'"';
}

// Doubles each single quote, so that O'Neil becomes 'O''Neil'. Text literals reach the SQL through
// here, which keeps their content from ending the literal early.
void appendString(QString& o, QStringView s)
{
    o += u'\'';
    for (QChar c : s) {
        if (c == u'\'')
            o += u'\'';
        o += c;
    }
    o += u'\'';
}

QString identText(const QString& name)
{
    QString o;
    appendIdent(o, name);
    return o;
}

// Binding strength in SQLite's own order, weakest first. put returns the level of what it wrote
// and emitAt adds parentheses when that is below what the context needs. The order matters: P_CAT
// stands above P_MUL because SQLite's `||` binds tighter than `*`.
enum Prec { P_OR = 1, P_AND, P_NOT, P_EQ, P_CMP, P_BIT, P_ADD, P_MUL, P_CAT, P_UNARY, P_PRIMARY };

struct Col {
    QString name;
    VT type = VT::Unknown;
};

// Columns of a table function's result, asked of SQLite once per function name.
std::vector<Col> functionColumns(sqlite3* db, const QString& name, const QString& sql)
{
    // Shared by all threads and kept for the life of the process. The key leaves out the
    // function's argument, so a function must return the same column names and types whatever
    // argument it gets.
    static QMutex mutex;
    static QHash<QString, std::vector<Col>> cache;
    const QString key = name.toUpper();
    {
        // The lock is not held while SQLite prepares the query below. Two threads may therefore
        // both ask for the same function on first use; the second insert just stores the list
        // again.
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    std::vector<Col> cols;
    if (!db)
        return cols;
    sqlite3_stmt* st = nullptr;
    // The query is prepared and never stepped: preparing is enough for SQLite to name the result
    // columns and their declared types, and it reads no rows.
    const QByteArray q = (QStringLiteral("SELECT * FROM ") + sql + QStringLiteral(" AS t")).toUtf8();
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st, nullptr) == SQLITE_OK && st) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i)
            cols.push_back({QString::fromUtf8(sqlite3_column_name(st, i)), typeFromDecl(sqlite3_column_decltype(st, i))});
    }
    // Runs after a failed prepare too; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    // An empty list is not remembered, so a failure now, such as a table that does not exist yet,
    // does not stop a later call from finding the columns.
    if (!cols.empty()) {
        QMutexLocker lock(&mutex);
        cache.insert(key, cols);
    }
    return cols;
}

// One item of a FROM list as the type lookup sees it. Either the columns are listed in `cols`
// (hasCols), or the source is a stored table and SQLite is asked through `db`.
struct Source {
    QString alias;          // how the query names it
    sqlite3* db = nullptr;
    QString schema, table;  // a stored table
    bool hasCols = false;   // derived, function and system sources list their columns
    bool open = false;      // the list may lack columns (a star in a derived table)
    std::vector<Col> cols;

    // Finds the type of a column. True means the column exists here, even when its type is
    // Unknown; false means it was not found. emitColumn relies on that difference when it counts
    // how many tables own a name.
    bool type(const QString& col, VT* out) const
    {
        if (hasCols) {
            for (const Col& c : cols) {
                if (c.name.compare(col, Qt::CaseInsensitive) == 0) {
                    *out = c.type;
                    return true;
                }
            }
            if (open) {
                *out = VT::Unknown;
                return false;
            }
            return false;
        }
        // No connection or no stored table to ask: the column counts as not found, and the
        // expression around it falls back to the run-time functions.
        if (!db || table.isEmpty())
            return false;
        const char* decl = nullptr;
        const QByteArray s = schema.toUtf8(), t = table.toUtf8(), c = col.toUtf8();
        // An empty schema is passed as null, which lets SQLite search its attached databases.
        // SQLite returns an error for a view, so the columns of a view stay unknown. The same goes
        // for a #table that the batch itself is about to create, since translation comes before
        // execution.
        if (sqlite3_table_column_metadata(db, schema.isEmpty() ? nullptr : s.constData(), t.constData(), c.constData(),
                                          &decl, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        *out = typeFromDecl(decl);
        return true;
    }
};

// The tables visible at one query level. `parent` leads to the enclosing query, so a correlated
// subquery finds the outer columns. Scopes live on the C++ stack of the methods that write the
// query, so a Scope pointer must not outlast that call.
struct Scope {
    Scope* parent = nullptr;
    std::vector<Source> sources;
    bool query = false; // the FROM of a SELECT (not the tables of an UPDATE or DELETE)
};

// A resolved table name.
struct Target {
    // Catalogue differs from Attached in that the whole statement runs on the other connection, so
    // its table is written without a schema. SysObjects and SysColumns are replaced by the
    // subqueries below.
    enum Kind { Main, Temp, Attached, Catalogue, SysObjects, SysColumns, Placeholder } kind = Main;
    QString schema; // attached database name
    QString table;
    QString sql;    // Placeholder that stands for a subquery
};

// The server's own tables and SQLite's are not the client's to list.
#define YCB_CLIENT_VISIBLE_OBJECT "__o.name NOT LIKE 'SRV\\_%' ESCAPE '\\' AND __o.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
// Stands in for sysobjects. The id is the rowid in sqlite_master, the same number emitObjectId
// yields and OBJECTPROPERTY looks up, so these three must change together.
const char* const kSysObjects =
    "(SELECT __o.rowid AS id, __o.name AS name, CASE __o.type WHEN 'table' THEN 'U' ELSE 'V' END AS xtype, "
    "CASE __o.type WHEN 'table' THEN 'U' ELSE 'V' END AS type, 0 AS uid, 0 AS parent_obj "
    "FROM sqlite_master AS __o WHERE __o.type IN ('table','view') AND " YCB_CLIENT_VISIBLE_OBJECT ")";
const char* const kSysColumns =
    "(SELECT __o.rowid AS id, __c.name AS name, __c.cid + 1 AS colid, ycb_xtype(__c.type) AS xtype, "
    "ycb_typelen(__c.type) AS length, CASE WHEN __c.pk = 1 AND ycb_has_identity(__o.name) THEN 1 ELSE 0 END AS colstat, "
    "CASE WHEN __c.pk = 1 AND ycb_has_identity(__o.name) THEN 'IDENTITY' END AS autoval, "
    "CASE WHEN __c.\"notnull\" THEN 0 ELSE 1 END AS isnullable "
    "FROM sqlite_master AS __o, pragma_table_info(__o.name) AS __c WHERE __o.type = 'table' AND "
    YCB_CLIENT_VISIBLE_OBJECT ")";
#undef YCB_CLIENT_VISIBLE_OBJECT

// Keeps the last part of a dotted name and drops the brackets. A dot inside brackets does not
// split: [dbo].[a.b] gives a.b. A name without dots comes back as it is, trimmed.
QString stripObjectName(QString n)
{
    // "[dbo].[AAAAAHR]", "dbo.AAAAAHR", "AAAAAHR"
    QStringList parts;
    QString curPart;
    bool inBr = false;
    for (QChar c : n) {
        if (c == u'[') { inBr = true; continue; }
        if (c == u']') { inBr = false; continue; }
        if (c == u'.' && !inBr) { parts << curPart; curPart.clear(); continue; }
        curPart += c;
    }
    parts << curPart;
    return parts.last().trimmed();
}

class Writer {
public:
    // Holds references and borrowed connections: the Program must outlive the Writer, and either
    // connection may be null. Statements start on the main connection until beginStatement
    // chooses.
    Writer(Program& prog, sqlite3* db, sqlite3* catalogue) : m_prog(prog), m_mainDb(db), m_catDb(catalogue), m_db(db) {}

    QString error;

    // Translates the whole batch into m_prog.ops. On false the ops written so far remain in the
    // program, and compile clears them. An empty batch is valid and gives no steps.
    bool batch(const std::vector<Stmt*>& stmts)
    {
        bool maintenance = !stmts.empty();
        bool anyMaintenance = false;
        for (Stmt* s : stmts) {
            const bool m = s->kind == Stmt::Use || s->kind == Stmt::AlterDatabase || s->kind == Stmt::Dbcc;
            maintenance = maintenance && m;
            anyMaintenance = anyMaintenance || m;
        }
        // When the whole batch consists of USE, ALTER DATABASE and DBCC SHRINKFILE or
        // SHRINKDATABASE, it shrinks to one Checkpoint step, however many statements it had.
        // Another DBCC command is refused by name.
        if (maintenance) {
            for (Stmt* s : stmts) {
                if (s->kind == Stmt::Dbcc && s->name != QLatin1String("SHRINKFILE") && s->name != QLatin1String("SHRINKDATABASE"))
                    return fail(QStringLiteral("DBCC %1 is not available").arg(s->name));
            }
            Op op;
            op.kind = Op::Checkpoint;
            m_prog.ops.push_back(op);
            return true;
        }
        // Mixed with ordinary statements these commands cannot be honoured: a USE that was
        // silently dropped would let the statements after it run against the wrong database.
        if (anyMaintenance)
            return fail(QStringLiteral("USE, ALTER DATABASE and DBCC are understood only as a log maintenance batch"));
        for (Stmt* s : stmts) {
            if (!statement(s, m_prog.ops))
                return false;
        }
        // The savepoint is decided after translation because one statement can yield several
        // steps; TRUNCATE alone gives three. The number of variables is also final only here.
        int steps = 0;
        countSteps(m_prog.ops, &steps);
        m_prog.savepoint = steps > 1;
        m_prog.varCount = int(m_vars.size());
        return true;
    }

    // Translates one search condition without any table in scope, so column names keep Unknown
    // types and `a + b` becomes ycb_add(a, b). The parentheses let the caller join the result with
    // AND: without them `x = 1 OR y = 2` would be torn apart. On failure *out is left as it was.
    bool condition(Expr* e, QString* out)
    {
        Scope sc;
        QString o;
        put(e, &sc, o);
        if (!error.isEmpty())
            return false;
        *out = QLatin1Char('(') + o + QLatin1Char(')');
        return true;
    }

private:
    Program& m_prog;
    sqlite3* m_mainDb;
    sqlite3* m_catDb;
    // Set per statement by beginStatement. Column types are looked up here, so it must be the
    // connection the statement will run on.
    sqlite3* m_db;              // the connection the current statement resolves against
    bool m_stmtCatalogue = false;
    bool m_usesVars = false;
    bool m_inOrderBy = false; // names there may be aliases of the select list
    // Maps a variable's name to its index in order of declaration. The index goes into Op::vars,
    // and index + 1 is the number of the SQL parameter.
    QHash<QString, int> m_vars;
    QHash<QString, VT> m_varTypes;
    // Remembers the type of each expression by node address. This holds because the nodes belong
    // to the caller's arena, which lives longer than the Writer; it also means a node keeps the
    // type found in the first scope that asked.
    QHash<const Expr*, VT> m_types;
    int m_uid = 0;

    // Keeps the first message, since later ones are often its consequences. The constant false
    // allows `return fail(...)`. The expression writers have no bool result: they call this and go
    // on, so whoever calls put must look at `error` before using the text.
    bool fail(const QString& msg)
    {
        if (error.isEmpty())
            error = msg;
        return false;
    }

    static void countSteps(const std::vector<Op>& ops, int* n)
    {
        // If and Proc count double, so even a lone one passes the threshold of one step and gets a
        // savepoint: they can lead to several changes. A single UPDATE counts 1 and runs without
        // one; IF with one UPDATE inside counts 3.
        for (const Op& op : ops) {
            *n += (op.kind == Op::If || op.kind == Op::Proc) ? 2 : 1;
            countSteps(op.thenOps, n);
            countSteps(op.elseOps, n);
        }
    }

    // ---- names ----

    bool refersToCatalogue(const QStringList& parts) const
    {
        // True for master.dbo.t and master..t, where the database is the third part from the end.
        // One- and two-part names belong to the client's own database.
        return parts.size() >= 3 && parts[parts.size() - 3].compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    }

    // Walks a query with its joins, select list, WHERE and HAVING and sets *master or *other for
    // the tables it meets. Both flags only ever go up, so one pair can gather a whole statement
    // before beginStatement judges it.
    void collectCatalogueUse(const Select* sel, bool* master, bool* other)
    {
        if (!sel)
            return;
        for (const SelectCore* c : sel->cores) {
            for (const TableRef& t : c->from) {
                collectRef(t, master, other);
                collectExpr(t.on, master, other);
            }
            for (const SelectItem& it : c->items)
                collectExpr(it.expr, master, other);
            collectExpr(c->where, master, other);
            collectExpr(c->having, master, other);
        }
    }
    void collectRef(const TableRef& t, bool* master, bool* other)
    {
        if (t.kind == TableRef::Derived) {
            collectCatalogueUse(t.sub, master, other);
            return;
        }
        if (refersToCatalogue(t.parts))
            *master = true;
        else
            *other = true;
    }
    // Descends into arguments and subqueries. The subquery may be null; collectCatalogueUse
    // returns at once in that case.
    void collectExpr(const Expr* e, bool* master, bool* other)
    {
        if (!e)
            return;
        for (const Expr* a : e->args)
            collectExpr(a, master, other);
        collectCatalogueUse(e->sub, master, other);
    }

    // Decides what a table name means and refuses those the server does not offer. The checks run
    // from the special to the ordinary, and a name that passes them all keeps the default kind
    // Main. It does not look whether the table exists; SQLite reports that later.
    bool resolveName(const QStringList& partsIn, Target* t)
    {
        QStringList parts = partsIn;
        // A placeholder name is looked up in the schema module. The answer is either a plain table
        // name or, when it starts with a parenthesis, a subquery that can be read but not changed.
        if (parts.size() == 1 && parts[0].startsWith(QLatin1String("<BILL_"))) {
            const QString table = schema::billPlaceholderTable(parts[0]);
            if (table.isEmpty())
                return fail(QStringLiteral("unknown table placeholder %1").arg(parts[0]));
            t->kind = Target::Placeholder;
            if (table.startsWith(u'('))
                t->sql = table;
            else
                t->table = table;
            return true;
        }
        if (parts.size() == 4)
            return fail(QStringLiteral("linked servers are not available (%1)").arg(parts.join(u'.')));
        const QString name = parts.last();
        if (name.isEmpty())
            return fail(QStringLiteral("empty table name"));
        // The part before the table must be dbo or empty, as in db..table. Other schemas have no
        // counterpart here and are refused rather than dropped, since dropping one could reach a
        // different table.
        if (parts.size() >= 2) {
            const QString& sch = parts[parts.size() - 2];
            if (!sch.isEmpty() && sch.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("unknown schema %1").arg(sch));
        }
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            return fail(QStringLiteral("table %1 is not available").arg(name));
        if (name.compare(QLatin1String("sysservers"), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("linked servers are not available"));
        t->table = name;
        // master does not return here on purpose: master.dbo.sysobjects goes on to the checks
        // below and ends as SysObjects, read on the catalogue connection that beginStatement has
        // chosen. An attached database returns at once, so its table name is not treated as a
        // system table.
        if (parts.size() == 3) {
            const QString& dbName = parts[0];
            if (dbName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0) {
                t->kind = Target::Catalogue;
            } else if (dbName.compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0 && name.startsWith(u'#')) {
                t->kind = Target::Temp;
                return true;
            } else {
                t->kind = Target::Attached;
                t->schema = dbName;
                return true;
            }
        }
        if (name.compare(QLatin1String("sysobjects"), Qt::CaseInsensitive) == 0) {
            t->kind = Target::SysObjects;
            return true;
        }
        if (name.compare(QLatin1String("syscolumns"), Qt::CaseInsensitive) == 0) {
            t->kind = Target::SysColumns;
            return true;
        }
        if (name.startsWith(u'#')) {
            t->kind = Target::Temp;
            return true;
        }
        return true;
    }

    // Temp tables are written with their schema, so a stored table of the same name cannot be
    // taken by mistake. Main and Catalogue tables go out bare, because the connection already
    // decides the database.
    void appendTable(QString& o, const Target& t)
    {
        switch (t.kind) {
        case Target::Temp:
            o += QLatin1String("temp.");
            appendIdent(o, t.table);
            break;
        case Target::Attached:
            appendIdent(o, t.schema);
            o += u'.';
            appendIdent(o, t.table);
            break;
        default:
            appendIdent(o, t.table);
            break;
        }
    }

    // The schema name for SQLite's metadata calls and for Op::schema. A catalogue table is in
    // "main" too, that of the catalogue connection.
    QString schemaOf(const Target& t) const
    {
        switch (t.kind) {
        case Target::Temp: return QStringLiteral("temp");
        case Target::Attached: return t.schema;
        default: return QStringLiteral("main");
        }
    }

    // ---- statements ----

    bool beginStatement(const Stmt* s)
    {
        // Finds out which connection the statement needs and resets the per-statement state. It
        // must run before any column type is asked, because those lookups go through m_db.
        bool master = false, other = false;
        switch (s->kind) {
        case Stmt::Select:
            collectCatalogueUse(s->select, &master, &other);
            break;
        case Stmt::Insert:
        case Stmt::Update:
        case Stmt::Delete:
        case Stmt::Truncate:
            (refersToCatalogue(s->target.parts) ? master : other) = true;
            // `select` is null for statements without one, which the walk accepts. Together with
            // FROM, SET, VALUES and WHERE this catches a reference to master in a subquery as well
            // as in the target.
            collectCatalogueUse(s->select, &master, &other);
            for (const TableRef& t : s->from)
                collectRef(t, &master, &other);
            for (const SetItem& it : s->sets)
                collectExpr(it.value, &master, &other);
            for (const auto& row : s->rows)
                for (const Expr* e : row)
                    collectExpr(e, &master, &other);
            collectExpr(s->where, &master, &other);
            break;
        default:
            break;
        }
        // A SELECT without tables (SELECT 1 + 2) counts as neither.
        if (master && other)
            return fail(QStringLiteral("a statement cannot join the master catalogue with the account set"));
        // A single SQLite statement runs on one connection, and the two databases are on different
        // ones; this is why a mix was refused above. A statement that names no table runs on the
        // main connection.
        m_stmtCatalogue = master;
        m_db = master ? m_catDb : m_mainDb;
        // put raises this flag when it writes a parameter, and finishOp copies it to the step.
        m_usesVars = false;
        return true;
    }

    // Copies the statement's state into the step. It has to be called while that state still
    // belongs to this step, that is, before another statement is translated.
    void finishOp(Op& op)
    {
        op.catalogue = m_stmtCatalogue;
        op.usesVars = m_usesVars;
        if (op.catalogue)
            m_prog.catalogue = true;
    }

    // Translates one statement and appends its steps to `ops`, which is the program's list or a
    // branch of an IF. Nested statements come back through here, so each one chooses its
    // connection afresh.
    bool statement(Stmt* s, std::vector<Op>& ops)
    {
        if (!beginStatement(s))
            return false;
        switch (s->kind) {
        case Stmt::Select:
            return selectStatement(s, ops);
        case Stmt::Insert:
            return insertStatement(s, ops);
        case Stmt::Update:
            return updateStatement(s, ops);
        case Stmt::Delete:
            return deleteStatement(s, ops);
        case Stmt::Truncate: {
            Target t;
            if (!resolveName(s->target.parts, &t))
                return false;
            // These kinds stand for subqueries or computed lists, from which nothing can be
            // deleted.
            if (t.kind == Target::Placeholder || t.kind == Target::SysObjects || t.kind == Target::SysColumns)
                return fail(QStringLiteral("cannot truncate %1").arg(s->target.parts.join(u'.')));
            Op op;
            op.kind = Op::Change;
            op.change = Op::Delete;
            op.table = t.table;
            op.schema = schemaOf(t);
            op.sql = QStringLiteral("DELETE FROM ");
            appendTable(op.sql, t);
            finishOp(op);
            ops.push_back(op);
            // Emptying a table starts its identity again, as SQL Server does.
            Op reset;
            reset.kind = Op::Internal;
            reset.sql = QStringLiteral("DELETE FROM %1sqlite_sequence WHERE name = ").arg(t.kind == Target::Attached ? identText(t.schema) + u'.' : QString());
            appendString(reset.sql, t.table);
            finishOp(reset);
            ops.push_back(reset);
            // The code of TRUNCATE is that of a schema statement: success whatever was deleted.
            Op done;
            done.kind = Op::NoOp;
            ops.push_back(done);
            return true;
        }
        case Stmt::DropTable: {
            Target t;
            if (!resolveName(s->target.parts, &t))
                return false;
            if (t.kind != Target::Temp && t.kind != Target::Main)
                return fail(QStringLiteral("cannot drop %1").arg(s->target.parts.join(u'.')));
            Op op;
            op.kind = Op::Ddl;
            // Dropping a # table that is not there is not an error, even without IF EXISTS in the
            // client's text. For a stored table the client's wording decides.
            op.sql = s->ifExists || t.kind == Target::Temp ? QStringLiteral("DROP TABLE IF EXISTS ") : QStringLiteral("DROP TABLE ");
            appendTable(op.sql, t);
            ops.push_back(op);
            return true;
        }
        case Stmt::If: {
            Op op;
            op.kind = Op::If;
            Scope sc;
            QString c;
            put(s->cond, &sc, c);
            if (!error.isEmpty())
                return false;
            // The CASE turns the condition into exactly 1 or 0. A condition that is NULL falls to
            // ELSE and gives 0, as in SQL Server, where an unknown condition takes the ELSE
            // branch.
            op.sql = QStringLiteral("SELECT CASE WHEN ") + c + QStringLiteral(" THEN 1 ELSE 0 END");
            // Must come before the branches are translated: each nested statement() resets
            // m_stmtCatalogue and m_usesVars, and the IF would otherwise take over the flags of
            // its last inner statement.
            finishOp(op);
            for (Stmt* b : s->thenBody)
                if (!statement(b, op.thenOps))
                    return false;
            for (Stmt* b : s->elseBody)
                if (!statement(b, op.elseOps))
                    return false;
            ops.push_back(std::move(op));
            return true;
        }
        // BEGIN ... END leaves no step of its own; its statements join the list around it.
        case Stmt::Block:
            for (Stmt* b : s->thenBody)
                if (!statement(b, ops))
                    return false;
            return true;
        case Stmt::IdentityInsert: {
            // Explicit identity values are always accepted by SQLite; only the name is checked.
            Target t;
            if (!resolveName(s->target.parts, &t))
                return false;
            Op op;
            op.kind = Op::NoOp;
            ops.push_back(op);
            return true;
        }
        case Stmt::SetOption: {
            Op op;
            op.kind = Op::NoOp;
            ops.push_back(op);
            return true;
        }
        case Stmt::Declare:
            for (const auto& [name, init] : s->vars) {
                if (m_vars.contains(name))
                    return fail(QStringLiteral("variable %1 is declared twice").arg(name));
                // The index is given at translation time in textual order, so it is fixed even
                // when the DECLARE stands in a branch that does not run.
                const int idx = int(m_vars.size());
                m_vars.insert(name, idx);
                Op op;
                op.kind = Op::SetVar;
                op.vars = {idx};
                Scope sc;
                QString v;
                if (init)
                    put(init, &sc, v);
                else
                    v = QStringLiteral("NULL");
                if (!error.isEmpty())
                    return false;
                // Without an initial value the step selects NULL, so a declaration yields a step
                // that sets the variable in either case.
                op.sql = QStringLiteral("SELECT ") + v;
                finishOp(op);
                ops.push_back(op);
            }
            return true;
        case Stmt::SetVar: {
            // A variable must be declared earlier in the same batch; m_vars starts empty with each
            // Writer, so nothing carries over from a previous text.
            auto it = m_vars.constFind(s->name);
            if (it == m_vars.constEnd())
                return fail(QStringLiteral("must declare the variable %1").arg(s->name));
            Op op;
            op.kind = Op::SetVar;
            op.vars = {*it};
            Scope sc;
            QString v;
            put(s->args[0], &sc, v);
            if (!error.isEmpty())
                return false;
            op.sql = QStringLiteral("SELECT ") + v;
            finishOp(op);
            ops.push_back(op);
            return true;
        }
        case Stmt::Exec:
            return execStatement(s, ops);
        case Stmt::DropDatabase:
            return fail(QStringLiteral("databases are attached and dropped by the server, not by SQL"));
        default:
            return fail(QStringLiteral("statement not supported here"));
        }
    }

    // Turns EXEC into a Proc step with constant arguments; running it is up to the registry of
    // procedures. The name is put in upper case for the lookup.
    bool execStatement(Stmt* s, std::vector<Op>& ops)
    {
        if (s->nameParts.size() == 4)
            return fail(QStringLiteral("linked servers are not available (%1)").arg(s->nameParts.join(u'.')));
        Target t;
        // The result in `t` is not used: the call is made for its checks, so that a procedure with
        // a foreign schema or a refused name fails here.
        if (s->nameParts.size() > 1 && !resolveName(s->nameParts, &t))
            return false;
        Op op;
        op.kind = Op::Proc;
        op.proc = s->name.toUpper();
        static const QSet<QString> linkedServer = {"SP_ADDLINKEDSERVER", "SP_DROPSERVER", "SP_SERVEROPTION",
                                                   "SP_ADDLINKEDSRVLOGIN", "SP_DROPLINKEDSRVLOGIN", "SP_ADDSERVER"};
        if (linkedServer.contains(op.proc))
            return fail(QStringLiteral("linked servers are not available (%1)").arg(s->name));
        for (size_t i = 0; i < s->args.size(); ++i) {
            const Expr* e = s->args[i];
            QVariant v;
            switch (e->kind) {
            case ExprKind::Null:
                break;
            case ExprKind::String:
                v = e->text;
                break;
            // A whole number stays an exact 64-bit integer; what does not fit or has a fraction
            // becomes a double. So 42 is passed as an integer and 4.5 as a double.
            case ExprKind::Number: {
                bool ok = false;
                const qint64 n = e->text.toLongLong(&ok);
                v = ok ? QVariant(n) : QVariant(e->text.toDouble());
                break;
            }
            case ExprKind::Column:
                if (e->parts.size() == 1) { // a bare word stands for a text
                    v = e->parts[0];
                    break;
                }
                [[fallthrough]];
            default:
                return fail(QStringLiteral("procedure arguments must be constants"));
            }
            // args and argNames grow in step: a positional argument gets an empty name, so index i
            // means the same argument in both lists.
            op.args << v;
            op.argNames << (i < size_t(s->argNames.size()) ? s->argNames[int(i)] : QString());
        }
        ops.push_back(op);
        return true;
    }

    // Yields one of three steps: a query for the client, the creation of a temp table, or an
    // assignment to variables. The first SELECT of a UNION decides which.
    bool selectStatement(Stmt* s, std::vector<Op>& ops)
    {
        Select* sel = s->select;
        const SelectCore* first = sel->cores.front();
        bool assign = false, plain = false;
        // SQL Server allows either assignments or result columns in one list. Noting both kinds
        // lets the mixture be refused, instead of returning rows with some columns missing.
        for (const SelectItem& it : first->items)
            (it.assignVar.isEmpty() ? plain : assign) = true;
        if (assign && plain)
            return fail(QStringLiteral("a SELECT that assigns variables cannot also return rows"));
        for (size_t i = 1; i < sel->cores.size(); ++i)
            if (!sel->cores[i]->into.isEmpty())
                return fail(QStringLiteral("INTO belongs to the first SELECT"));
        Op op;
        if (!first->into.isEmpty()) {
            if (assign)
                return fail(QStringLiteral("SELECT INTO cannot assign variables"));
            if (!first->into.startsWith(u'#'))
                return fail(QStringLiteral("SELECT INTO creates temporary (#) tables only"));
            op.kind = Op::CreateTemp;
            op.tempTable = first->into;
            // SQLite has no SELECT INTO, so the query follows CREATE TEMP TABLE ... AS and the
            // INTO itself is not written by writeSelect. The name keeps its #, which makes
            // appendIdent quote it.
            op.sql = QStringLiteral("CREATE TEMP TABLE ");
            appendIdent(op.sql, first->into);
            op.sql += QLatin1String(" AS ");
            QString q;
            if (!writeSelect(sel, nullptr, q, nullptr))
                return false;
            op.sql += q;
            // The list is used to drop the tables when the batch ends. The comparison ignores case
            // because SQLite table names do, so #T and #t are entered once.
            if (!m_prog.temps.contains(first->into, Qt::CaseInsensitive))
                m_prog.temps << first->into;
        } else {
            op.kind = assign ? Op::Assign : Op::Query;
            if (assign) {
                // vars[i] receives result column i, so the order must be that of the select list.
                // With SELECT @b = x, @a = y after DECLARE @a, @b the vars are 1, 0.
                for (const SelectItem& it : first->items) {
                    auto v = m_vars.constFind(it.assignVar);
                    if (v == m_vars.constEnd())
                        return fail(QStringLiteral("must declare the variable %1").arg(it.assignVar));
                    op.vars.push_back(*v);
                }
            }
            if (!writeSelect(sel, nullptr, op.sql, nullptr))
                return false;
        }
        finishOp(op);
        ops.push_back(op);
        return true;
    }

    // Writes INSERT from VALUES, from a query, or with DEFAULT VALUES when the statement has
    // neither.
    bool insertStatement(Stmt* s, std::vector<Op>& ops)
    {
        Target t;
        if (!resolveName(s->target.parts, &t))
            return false;
        if (t.kind == Target::SysObjects || t.kind == Target::SysColumns || t.kind == Target::Placeholder)
            return fail(QStringLiteral("cannot insert into %1").arg(s->target.parts.join(u'.')));
        Op op;
        op.kind = Op::Change;
        op.change = Op::Insert;
        op.table = t.table;
        op.schema = schemaOf(t);
        QString& o = op.sql;
        o = QStringLiteral("INSERT INTO ");
        appendTable(o, t);
        if (!s->columns.isEmpty()) {
            o += QLatin1String(" (");
            for (int i = 0; i < s->columns.size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                appendIdent(o, s->columns[i]);
            }
            o += u')';
        }
        // Describes the target so that column types can be looked up. It is not put into a scope:
        // the values of an INSERT cannot refer to the target's columns.
        Source target;
        target.db = m_db;
        target.schema = op.schema;
        target.table = t.table;
        if (!s->rows.empty()) {
            o += QLatin1String(" VALUES ");
            for (size_t r = 0; r < s->rows.size(); ++r) {
                if (r)
                    o += QLatin1String(", ");
                o += u'(';
                Scope sc;
                for (size_t i = 0; i < s->rows[r].size(); ++i) {
                    if (i)
                        o += QLatin1String(", ");
                    // The type stays Unknown unless the column list names a column SQLite knows;
                    // then the literal is written as the client gave it.
                    VT colType = VT::Unknown;
                    if (int(i) < s->columns.size())
                        target.type(s->columns[int(i)], &colType);
                    emitValueFor(s->rows[r][i], colType, &sc, o);
                }
                o += u')';
            }
        } else if (s->select) {
            o += u' ';
            // A query as source has no outer scope and no need for column types, hence the two
            // null pointers.
            if (!writeSelect(s->select, nullptr, o, nullptr))
                return false;
        } else {
            o += QLatin1String(" DEFAULT VALUES");
        }
        if (!error.isEmpty())
            return false;
        finishOp(op);
        ops.push_back(op);
        return true;
    }

    // A text literal stored in a date-time column takes the stored form, so that it compares.
    void emitValueFor(const Expr* e, VT colType, Scope* sc, QString& o)
    {
        // Both conditions matter: a text that is no date is stored unchanged, and so is a bare
        // time such as '10:30', which has no date part to normalize.
        if (colType == VT::Date && e->kind == ExprKind::String) {
            DateTime dt;
            bool hasDate = false;
            if (parseDateTime(e->text, &dt, &hasDate) && hasDate) {
                appendString(o, formatDateTime(dt));
                return;
            }
        }
        put(e, sc, o);
    }

    // Index of the FROM item that is the UPDATE/DELETE target, or -1.
    int targetInFrom(const Stmt* s) const
    {
        // An alias is tried first, because in UPDATE x ... FROM orders x the target names the
        // alias. A target with a dbo or database prefix cannot be an alias, so that search is
        // skipped for it.
        const QString& name = s->target.parts.last();
        if (s->target.parts.size() == 1) {
            for (size_t i = 0; i < s->from.size(); ++i)
                if (s->from[i].alias.compare(name, Qt::CaseInsensitive) == 0)
                    return int(i);
        }
        // Then a table of that name without an alias. A table that has an alias is not matched by
        // its own name: in SQL Server the alias replaces it.
        for (size_t i = 0; i < s->from.size(); ++i) {
            const TableRef& f = s->from[i];
            if (f.kind == TableRef::Table && f.alias.isEmpty() && f.name().compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    // Writes UPDATE in two shapes: directly when the target is not repeated in FROM, or through a
    // joined subquery and rowid when it is. In the first shape other tables in FROM simply follow
    // SET.
    bool updateStatement(Stmt* s, std::vector<Op>& ops)
    {
        Op op;
        op.kind = Op::Change;
        op.change = Op::Update;
        const int inFrom = targetInFrom(s);
        Target t;
        if (!resolveName(inFrom >= 0 ? s->from[inFrom].parts : s->target.parts, &t))
            return false;
        if (inFrom >= 0 && s->from[inFrom].kind != TableRef::Table)
            return fail(QStringLiteral("the target of UPDATE must be a table"));
        // Placeholders and system lists cannot be updated, as they are subqueries or computed.
        if (t.kind != Target::Main && t.kind != Target::Temp && t.kind != Target::Attached && t.kind != Target::Catalogue)
            return fail(QStringLiteral("cannot update %1").arg(s->target.parts.join(u'.')));
        op.table = t.table;
        op.schema = schemaOf(t);
        // The last part of each name is taken, so SET t.qty = 1 records qty; SQLite does not
        // accept a qualified column on the left side of SET.
        for (const SetItem& it : s->sets)
            op.setColumns << it.column.last();
        QString& o = op.sql;
        Source target;
        target.db = m_db;
        target.schema = op.schema;
        target.table = t.table;
        if (inFrom < 0) {
            Scope sc;
            // The target comes first in the scope, so an unqualified column takes its type from
            // the target before the FROM tables. The scope is not marked as a query, and names in
            // it are not qualified by emitColumn.
            target.alias = t.table;
            sc.sources.push_back(target);
            // FROM is translated before SET although it is written after it: the SET expressions
            // may use its tables, and their types are known only once the sources are in the
            // scope.
            QString fromText;
            if (!s->from.empty() && !writeFrom(s->from, &sc, fromText))
                return false;
            o = QStringLiteral("UPDATE ");
            appendTable(o, t);
            o += QLatin1String(" SET ");
            for (size_t i = 0; i < s->sets.size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                appendIdent(o, s->sets[i].column.last());
                o += QLatin1String(" = ");
                VT colType = VT::Unknown;
                target.type(s->sets[i].column.last(), &colType);
                emitValueFor(s->sets[i].value, colType, &sc, o);
            }
            if (!fromText.isEmpty())
                o += QLatin1String(" FROM ") + fromText;
            if (s->where) {
                o += QLatin1String(" WHERE ");
                put(s->where, &sc, o);
            }
        } else {
            // The target is one of the joined tables: compute the new values per target row in a
            // join of its own and apply them by rowid, which keeps every join type's meaning.
            Scope sc;
            QString inner = QStringLiteral("SELECT ");
            QString fromText;
            if (!writeFrom(s->from, &sc, fromText))
                return false;
            const TableRef& f = s->from[inFrom];
            // The inner query yields the rowid of the target and one column per assignment: UPDATE
            // x SET qty = s.n FROM t x JOIN s ON ... gives SELECT x.rowid AS __rid, s.n AS __v0
            // FROM .... The name before .rowid must be the one the FROM uses, so the alias comes
            // first.
            appendIdent(inner, f.alias.isEmpty() ? f.name() : f.alias);
            inner += QLatin1String(".rowid AS __rid");
            for (size_t i = 0; i < s->sets.size(); ++i) {
                inner += QStringLiteral(", ");
                VT colType = VT::Unknown;
                target.type(s->sets[i].column.last(), &colType);
                emitValueFor(s->sets[i].value, colType, &sc, inner);
                inner += QStringLiteral(" AS __v%1").arg(i);
            }
            inner += QLatin1String(" FROM ") + fromText;
            if (s->where) {
                inner += QLatin1String(" WHERE ");
                put(s->where, &sc, inner);
            }
            o = QStringLiteral("UPDATE ");
            appendTable(o, t);
            o += QLatin1String(" AS __t SET ");
            for (size_t i = 0; i < s->sets.size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                appendIdent(o, s->sets[i].column.last());
                // The number in __v ties each assignment to its column in the inner query, so both
                // loops must walk the SET list in the same order.
                o += QStringLiteral(" = __u.__v%1").arg(i);
            }
            // If the join yields a target row more than once, SQLite applies one of the matches;
            // which one is not defined, as in SQL Server.
            o += QLatin1String(" FROM (") + inner + QLatin1String(") AS __u WHERE __t.rowid = __u.__rid");
        }
        if (!error.isEmpty())
            return false;
        finishOp(op);
        ops.push_back(op);
        return true;
    }

    // Writes DELETE in three shapes, since SQLite's DELETE takes no joined tables: a plain WHERE,
    // a rowid list when the target is among the FROM tables, and a correlated EXISTS when it is
    // not.
    bool deleteStatement(Stmt* s, std::vector<Op>& ops)
    {
        Op op;
        op.kind = Op::Change;
        op.change = Op::Delete;
        const int inFrom = s->from.empty() ? -1 : targetInFrom(s);
        Target t;
        if (!resolveName(inFrom >= 0 ? s->from[inFrom].parts : s->target.parts, &t))
            return false;
        if (t.kind != Target::Main && t.kind != Target::Temp && t.kind != Target::Attached && t.kind != Target::Catalogue)
            return fail(QStringLiteral("cannot delete from %1").arg(s->target.parts.join(u'.')));
        op.table = t.table;
        op.schema = schemaOf(t);
        QString& o = op.sql;
        o = QStringLiteral("DELETE FROM ");
        appendTable(o, t);
        Scope sc;
        if (s->from.empty()) {
            Source target;
            target.db = m_db;
            target.schema = op.schema;
            target.table = t.table;
            target.alias = t.table;
            sc.sources.push_back(target);
            if (s->where) {
                o += QLatin1String(" WHERE ");
                put(s->where, &sc, o);
            }
        } else if (inFrom >= 0) {
            QString fromText;
            if (!writeFrom(s->from, &sc, fromText))
                return false;
            const TableRef& f = s->from[inFrom];
            // Joined duplicates of a row do no harm in an IN list, and a rowid that is NULL from
            // an outer join matches nothing.
            o += QLatin1String(" WHERE rowid IN (SELECT ");
            appendIdent(o, f.alias.isEmpty() ? f.name() : f.alias);
            o += QLatin1String(".rowid FROM ") + fromText;
            if (s->where) {
                o += QLatin1String(" WHERE ");
                put(s->where, &sc, o);
            }
            o += u')';
        } else {
            // The target sits in an outer scope of its own, which mirrors the SQL: inside EXISTS
            // the FROM tables are found first, and the target's columns are reached as the outer
            // query.
            Scope outer;
            Source target;
            target.db = m_db;
            target.schema = op.schema;
            target.table = t.table;
            target.alias = t.table;
            outer.sources.push_back(target);
            sc.parent = &outer;
            QString fromText;
            if (!writeFrom(s->from, &sc, fromText))
                return false;
            // DELETE t FROM s WHERE s.id = t.id becomes DELETE FROM t WHERE EXISTS (SELECT 1 FROM
            // s WHERE s.id = t.id). Without a WHERE, the rows go if the FROM yields a single row.
            o += QLatin1String(" WHERE EXISTS (SELECT 1 FROM ") + fromText;
            if (s->where) {
                o += QLatin1String(" WHERE ");
                put(s->where, &sc, o);
            }
            o += u')';
        }
        if (!error.isEmpty())
            return false;
        finishOp(op);
        ops.push_back(op);
        return true;
    }

    // ---- queries ----

    bool writeFrom(const std::vector<TableRef>& from, Scope* sc, QString& o)
    {
        // Writes the FROM items in order and adds each one to the scope. The scope it fills is
        // what later gives the select list and WHERE their column types, so callers run this
        // first.
        for (const TableRef& t : from) {
            switch (t.join) {
            case TableRef::First: break;
            case TableRef::Comma: o += QLatin1String(", "); break;
            case TableRef::Inner: o += QLatin1String(" INNER JOIN "); break;
            case TableRef::Left: o += QLatin1String(" LEFT JOIN "); break;
            case TableRef::Right: o += QLatin1String(" RIGHT JOIN "); break;
            case TableRef::Full: o += QLatin1String(" FULL JOIN "); break;
            case TableRef::Cross: o += QLatin1String(" CROSS JOIN "); break;
            }
            if (!writeSource(t, sc, o))
                return false;
            // Written after the source was added to the scope, because the condition refers to the
            // table just joined.
            if (t.on) {
                o += QLatin1String(" ON ");
                put(t.on, sc, o);
            }
        }
        return error.isEmpty();
    }

    // Writes one FROM item and records it in the scope. A derived table or function comes with its
    // column list; a stored table is recorded by name and asked when needed.
    bool writeSource(const TableRef& t, Scope* sc, QString& o)
    {
        Source src;
        src.db = m_db;
        if (t.kind == TableRef::Derived) {
            Scope inner;
            inner.parent = sc->parent;
            std::vector<Col> cols;
            bool open = false;
            o += u'(';
            // The scope's parent is passed, not the scope itself: a derived table cannot see the
            // tables beside it in the same FROM, but it may use those of an enclosing query. The
            // columns come back in `cols` for the type lookup.
            if (!writeSelect(t.sub, sc->parent, o, &cols, &open))
                return false;
            o += QLatin1String(") AS ");
            appendIdent(o, t.alias);
            src.alias = t.alias;
            src.hasCols = true;
            src.open = open;
            src.cols = std::move(cols);
            sc->sources.push_back(std::move(src));
            return true;
        }
        if (t.kind == TableRef::Function) {
            if (t.parts.size() > 2 || (t.parts.size() == 2 && t.parts[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0))
                return fail(QStringLiteral("table function %1 is not available").arg(t.parts.join(u'.')));
            QString arg;
            // The arguments must be constants because the function is replaced by SQL text at
            // translation time. They are all checked, and the first is the one handed to the
            // schema module.
            for (size_t i = 0; i < t.args.size(); ++i) {
                const Expr* a = t.args[i];
                if (a->kind != ExprKind::String && a->kind != ExprKind::Number && a->kind != ExprKind::Null)
                    return fail(QStringLiteral("table function arguments must be constants"));
                if (i == 0)
                    arg = a->text;
            }
            const QString name = t.name();
            const QString sql = schema::tableFunctionSql(name, arg);
            // An empty text is the schema module's answer for a function it does not know.
            if (sql.isEmpty())
                return fail(QStringLiteral("unknown table function %1").arg(name));
            o += sql;
            o += QLatin1String(" AS ");
            src.alias = t.alias.isEmpty() ? name : t.alias;
            appendIdent(o, src.alias);
            src.hasCols = true;
            src.cols = functionColumns(m_db, name, sql);
            // If SQLite could not describe the function's columns, the source is marked open, so
            // that a missing name is not read as proof that the column does not exist.
            src.open = src.cols.empty();
            sc->sources.push_back(std::move(src));
            return true;
        }
        Target target;
        if (!resolveName(t.parts, &target))
            return false;
        switch (target.kind) {
        case Target::SysObjects:
        case Target::SysColumns:
            o += QLatin1String(target.kind == Target::SysObjects ? kSysObjects : kSysColumns);
            o += QLatin1String(" AS ");
            // Without an alias the subquery takes the name the client wrote, so that
            // sysobjects.name in the same query still resolves.
            src.alias = t.alias.isEmpty() ? target.table : t.alias;
            appendIdent(o, src.alias);
            src.hasCols = true;
            if (target.kind == Target::SysObjects)
                src.cols = {{"id", VT::Int}, {"name", VT::Text}, {"xtype", VT::Text}, {"type", VT::Text}, {"uid", VT::Int}};
            else
                src.cols = {{"id", VT::Int}, {"name", VT::Text}, {"colid", VT::Int}, {"xtype", VT::Int},
                            {"length", VT::Int}, {"colstat", VT::Int}, {"autoval", VT::Text}, {"isnullable", VT::Int}};
            sc->sources.push_back(std::move(src));
            return true;
        case Target::Placeholder:
            // The placeholder's subquery has no known columns, so it is open and its columns type
            // as Unknown. A placeholder that resolved to a table name leaves the switch and is
            // written like a stored table below.
            if (!target.sql.isEmpty()) {
                o += target.sql;
                o += QLatin1String(" AS ");
                src.alias = t.alias.isEmpty() ? QStringLiteral("__bill") : t.alias;
                appendIdent(o, src.alias);
                src.hasCols = true;
                src.open = true;
                sc->sources.push_back(std::move(src));
                return true;
            }
            break;
        default:
            break;
        }
        // Stored tables: the name goes out with its schema, while columns are recorded under the
        // alias, or under the bare table name when there is none.
        appendTable(o, target);
        src.schema = schemaOf(target);
        src.table = target.table;
        if (!t.alias.isEmpty()) {
            o += u' ';
            appendIdent(o, t.alias);
            src.alias = t.alias;
        } else {
            src.alias = target.table;
        }
        sc->sources.push_back(std::move(src));
        return true;
    }

    // Writes a query; `cols` receives its result columns (for a derived table's types).
    bool writeSelect(const Select* sel, Scope* parent, QString& o, std::vector<Col>* cols, bool* open = nullptr)
    {
        // FOR XML PATH('') is the usual SQL Server way to join rows into one text; SQLite does it
        // with group_concat. A star is refused because the single column must be given a name.
        if (sel->forXmlPath) {
            if (sel->cores.size() != 1 || sel->cores[0]->items.size() != 1)
                return fail(QStringLiteral("FOR XML PATH('') takes one column"));
            const SelectItem& it = sel->cores[0]->items[0];
            if (!it.expr || it.expr->kind == ExprKind::Star)
                return fail(QStringLiteral("FOR XML PATH('') takes one column"));
            // The column is renamed to __x so that the outer SELECT can refer to it whatever it
            // was. The inner query keeps its ORDER BY.
            QString inner;
            if (!writeSelectPlain(sel, parent, inner, nullptr, nullptr, QStringLiteral("__x")))
                return false;
            o += QLatin1String("SELECT group_concat(");
            // An alias becomes an element around each value: name AS a gives '<a>' ||
            // ycb_xmltext(__x) || '</a>'. The empty separator of group_concat then sets the pieces
            // side by side.
            if (!it.alias.isEmpty()) {
                appendString(o, u'<' + it.alias + u'>');
                o += QLatin1String(" || ycb_xmltext(__x) || ");
                appendString(o, QStringLiteral("</") + it.alias + u'>');
            } else {
                o += QLatin1String("ycb_xmltext(__x)");
            }
            o += QLatin1String(", '') FROM (") + inner + u')';
            if (cols)
                cols->push_back({QString(), VT::Text});
            return true;
        }
        return writeSelectPlain(sel, parent, o, cols, open, QString());
    }

    // Writes the SELECTs of a query with the set operators between them. With more than one, ORDER
    // BY belongs to the whole and is written at the end; with one, it goes to writeCore, where it
    // may also number an identity column.
    bool writeSelectPlain(const Select* sel, Scope* parent, QString& o, std::vector<Col>* cols, bool* open,
                          const QString& forcedAlias)
    {
        const bool compound = sel->cores.size() > 1;
        for (size_t i = 0; i < sel->cores.size(); ++i) {
            if (i)
                o += u' ' + sel->setOps[i - 1] + u' ';
            const SelectCore* c = sel->cores[i];
            // SQLite accepts LIMIT only after a whole compound query, so a member with TOP is
            // wrapped: SELECT * FROM (SELECT ... LIMIT 5) UNION ....
            const bool wrap = compound && c->top;
            if (wrap)
                o += QLatin1String("SELECT * FROM (");
            Scope sc;
            sc.parent = parent;
            sc.query = true;
            // The first SELECT names the result columns of a compound query, so it alone reports
            // `cols` and `open`.
            if (!writeCore(c, &sc, o, i == 0 ? cols : nullptr, i == 0 ? open : nullptr, forcedAlias,
                           compound ? nullptr : &sel->orderBy))
                return false;
            if (wrap)
                o += u')';
        }
        if (compound && !sel->orderBy.empty()) {
            o += QLatin1String(" ORDER BY ");
            // An empty scope: the ORDER BY of a compound query refers to result columns and not to
            // the tables of its members.
            Scope sc;
            sc.parent = parent;
            for (size_t i = 0; i < sel->orderBy.size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                put(sel->orderBy[i].expr, &sc, o);
                if (sel->orderBy[i].desc)
                    o += QLatin1String(" DESC");
            }
        }
        return error.isEmpty();
    }

    // Writes one SELECT. `cols` and `open` may be null when nobody needs the result's types;
    // `forcedAlias` replaces the client's alias when it is not empty.
    bool writeCore(const SelectCore* c, Scope* sc, QString& o, std::vector<Col>* cols, bool* open,
                   const QString& forcedAlias, const std::vector<OrderTerm>* orderBy)
    {
        // FROM is translated first into a text of its own, because the select list that precedes
        // it in the SQL needs the tables in the scope to find its types.
        QString fromText;
        if (!c->from.empty() && !writeFrom(c->from, sc, fromText))
            return false;
        o += QLatin1String("SELECT ");
        if (c->distinct)
            o += QLatin1String("DISTINCT ");
        for (size_t i = 0; i < c->items.size(); ++i) {
            if (i)
                o += QLatin1String(", ");
            const SelectItem& it = c->items[i];
            if (it.identity) {
                // IDENTITY(int, seed, step) of SELECT INTO numbers the rows in the query's order.
                QString order;
                if (orderBy && !orderBy->empty())
                    order = orderText(c, *orderBy, sc);
                // row_number() starts at 1, so one is subtracted before scaling: with seed 10 and
                // step 5 the rows get 10, 15, 20. Without an ORDER BY the window is empty and
                // SQLite numbers the rows as it meets them.
                o += QStringLiteral("(row_number() OVER (%1) - 1) * %2 + %3")
                         .arg(order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order)
                         .arg(it.increment)
                         .arg(it.seed);
                o += QLatin1String(" AS ");
                appendIdent(o, it.alias);
                if (cols)
                    cols->push_back({it.alias, VT::Int});
                // An identity item has no expression, so it must skip the code below, which reads
                // it.expr.
                continue;
            }
            put(it.expr, sc, o);
            const QString alias = forcedAlias.isEmpty() ? it.alias : forcedAlias;
            if (!alias.isEmpty()) {
                o += QLatin1String(" AS ");
                appendIdent(o, alias);
            }
            if (cols) {
                // A star is not expanded. The list is marked open instead, which tells
                // Source::type's users that columns beyond those listed may exist.
                if (it.expr->kind == ExprKind::Star) {
                    if (open)
                        *open = true;
                } else {
                    // The name a derived table exposes: the alias, or for a bare column the
                    // column's own name. Other expressions without an alias get an empty name and
                    // cannot be found by name.
                    QString name = alias;
                    if (name.isEmpty() && it.expr->kind == ExprKind::Column)
                        name = it.expr->parts.last();
                    cols->push_back({name, typeOf(it.expr, sc)});
                }
            }
        }
        if (!fromText.isEmpty())
            o += QLatin1String(" FROM ") + fromText;
        if (c->where) {
            o += QLatin1String(" WHERE ");
            put(c->where, sc, o);
        }
        if (!c->groupBy.empty()) {
            o += QLatin1String(" GROUP BY ");
            for (size_t i = 0; i < c->groupBy.size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                put(c->groupBy[i], sc, o);
            }
        }
        if (c->having) {
            o += QLatin1String(" HAVING ");
            put(c->having, sc, o);
        }
        if (orderBy && !orderBy->empty()) {
            o += QLatin1String(" ORDER BY ");
            // While this is set, emitColumn does not qualify bare names: ORDER BY total may mean
            // the alias of a sum, and t.total would point to a table column instead.
            m_inOrderBy = true;
            for (size_t i = 0; i < orderBy->size(); ++i) {
                if (i)
                    o += QLatin1String(", ");
                put((*orderBy)[i].expr, sc, o);
                if ((*orderBy)[i].desc)
                    o += QLatin1String(" DESC");
            }
            m_inOrderBy = false;
        }
        // TOP stands at the front in SQL Server but LIMIT at the end in SQLite, after ORDER BY, so
        // that the first rows of the sorted result are kept.
        if (c->top) {
            o += QLatin1String(" LIMIT ");
            put(c->top, sc, o);
        }
        return error.isEmpty();
    }

    // ORDER BY terms for a window: a bare name that is an alias of the list stands for its expression.
    QString orderText(const SelectCore* c, const std::vector<OrderTerm>& orderBy, Scope* sc)
    {
        // Needed because a window's ORDER BY, unlike that of the query, cannot use aliases of the
        // select list. For SELECT price * qty AS total ... ORDER BY total it yields price * qty.
        QString o;
        for (size_t i = 0; i < orderBy.size(); ++i) {
            if (i)
                o += QLatin1String(", ");
            const Expr* e = orderBy[i].expr;
            if (e->kind == ExprKind::Column && e->parts.size() == 1) {
                for (const SelectItem& it : c->items) {
                    if (!it.identity && it.alias.compare(e->parts[0], Qt::CaseInsensitive) == 0) {
                        e = it.expr;
                        break;
                    }
                }
            }
            put(e, sc, o);
            if (orderBy[i].desc)
                o += QLatin1String(" DESC");
        }
        return o;
    }

    // ---- types ----

    VT columnType(const QStringList& parts, Scope* sc)
    {
        // Looks through the scopes from the innermost outwards, as SQL resolves names, and takes
        // the first source that knows the column.
        const QString& name = parts.last();
        const QString qual = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
        for (Scope* s = sc; s; s = s->parent) {
            for (const Source& src : s->sources) {
                VT t = VT::Unknown;
                // With a qualifier the first source of that alias decides: if it lacks the column
                // the answer is Unknown, and outer scopes with the same alias are not tried.
                if (!qual.isEmpty()) {
                    if (src.alias.compare(qual, Qt::CaseInsensitive) == 0)
                        return src.type(name, &t) ? t : VT::Unknown;
                } else if (src.type(name, &t)) {
                    return t;
                }
            }
        }
        return VT::Unknown;
    }

    // The cached front of computeType. It matters for chains: a + b + c + d asks for the type of
    // each inner sum again at every level, and the cache keeps that from multiplying.
    VT typeOf(const Expr* e, Scope* sc)
    {
        auto it = m_types.constFind(e);
        if (it != m_types.constEnd())
            return *it;
        const VT t = computeType(e, sc);
        m_types.insert(e, t);
        return t;
    }

    // Derives the type from the syntax tree without running anything. When in doubt the answer
    // must be Unknown: it selects the slower run-time functions, while a wrong guess would select
    // the wrong operator.
    VT computeType(const Expr* e, Scope* sc)
    {
        switch (e->kind) {
        case ExprKind::Null: return VT::Null;
        case ExprKind::Number: {
            // 1.0 and 1e3 are decimals by spelling, which makes 7 / 2.0 a decimal division. A
            // whole number beyond 64 bits also counts as a decimal.
            if (e->text.contains(u'.') || e->text.contains(u'e') || e->text.contains(u'E'))
                return VT::Dec;
            bool ok = false;
            e->text.toLongLong(&ok);
            return ok ? VT::Int : VT::Dec;
        }
        case ExprKind::String: return VT::Text;
        case ExprKind::Column: return columnType(e->parts, sc);
        case ExprKind::Var: return m_varTypes.value(e->text, VT::Unknown);
        case ExprKind::Unary:
            // NOT yields a truth value, so Int; minus and ~ keep the type of their operand.
            return e->text == QLatin1String("NOT") ? VT::Int : typeOf(e->args[0], sc);
        case ExprKind::Binary: {
            const QString& op = e->text;
            const VT a = typeOf(e->args[0], sc), b = typeOf(e->args[1], sc);
            if (op == QLatin1String("+")) {
                // These cases match those of emitBinary: text with text concatenates, a date with
                // a number stays a date, numbers add. A pairing such as text with a number is
                // decided by the values at run time, so its type is Unknown.
                if (a == VT::Text && b == VT::Text)
                    return VT::Text;
                if ((a == VT::Date && numeric(b)) || (numeric(a) && b == VT::Date))
                    return VT::Date;
                if (numeric(a) && numeric(b))
                    return a == VT::Dec || b == VT::Dec ? VT::Dec : VT::Int;
                return VT::Unknown;
            }
            if (op == QLatin1String("-")) {
                if (a == VT::Date && numeric(b))
                    return VT::Date;
                if (numeric(a) && numeric(b))
                    return a == VT::Dec || b == VT::Dec ? VT::Dec : VT::Int;
                return VT::Unknown;
            }
            if (op == QLatin1String("*") || op == QLatin1String("/")) {
                if (numeric(a) && numeric(b))
                    return a == VT::Dec || b == VT::Dec ? VT::Dec : VT::Int;
                return VT::Unknown;
            }
            return VT::Int; // comparisons, AND, OR, %, bit operators
        }
        case ExprKind::Func: {
            const QString& f = e->text;
            static const QSet<QString> ints = {"COUNT", "LEN", "CHARINDEX", "DATEDIFF", "DATEPART", "YEAR", "MONTH",
                                                "DAY", "OBJECT_ID", "OBJECTPROPERTY", "ASCII", "UNICODE", "DATALENGTH",
                                                "SIGN", "COUNT_BIG", "SCOPE_IDENTITY"};
            static const QSet<QString> texts = {"LEFT", "RIGHT", "SUBSTRING", "REPLACE", "LTRIM", "RTRIM", "UPPER",
                                                 "LOWER", "CHAR", "NCHAR", "STUFF", "SPACE", "REPLICATE", "REVERSE"};
            if (ints.contains(f))
                return VT::Int;
            if (texts.contains(f))
                return VT::Text;
            if (f == QLatin1String("GETDATE") || f == QLatin1String("DATEADD") || f == QLatin1String("GETUTCDATE"))
                return VT::Date;
            // These functions return the type of their argument: SUM over an Int column is Int, so
            // SUM(qty) / 2 is a whole-number division, as in SQL Server.
            if (f == QLatin1String("SUM") || f == QLatin1String("MAX") || f == QLatin1String("MIN") ||
                f == QLatin1String("ABS") || f == QLatin1String("AVG") || f == QLatin1String("FLOOR") ||
                f == QLatin1String("CEILING"))
                return e->args.empty() ? VT::Unknown : typeOf(e->args[0], sc);
            if (f == QLatin1String("ROUND"))
                return e->args.empty() ? VT::Unknown : typeOf(e->args[0], sc);
            if (f == QLatin1String("ISNULL") || f == QLatin1String("COALESCE") || f == QLatin1String("NULLIF")) {
                // The first argument that is not NULL decides. An Unknown before it ends the
                // search, since the real type may differ: COALESCE(NULL, 'a') is Text,
                // COALESCE(NULL, x, 1) with an unknown x is Unknown.
                for (const Expr* a : e->args) {
                    const VT t = typeOf(a, sc);
                    if (t != VT::Null && t != VT::Unknown)
                        return t;
                    if (t == VT::Unknown)
                        return VT::Unknown;
                }
                return VT::Null;
            }
            return VT::Unknown;
        }
        case ExprKind::Case: {
            // args holds the operand, if there is one, then WHEN and THEN in pairs, then ELSE, if
            // there is one. The loop reads the THEN values; ELSE has no partner and falls out of
            // the loop, so it is handled after it.
            size_t i = e->caseOperand ? 1 : 0;
            VT found = VT::Null;
            for (; i + 1 < e->args.size(); i += 2) {
                const VT t = typeOf(e->args[i + 1], sc);
                if (t == VT::Unknown)
                    return VT::Unknown;
                // NULL branches do not count. THEN 1 ELSE NULL gives Int, THEN 1 ELSE 2.5 gives
                // Dec, THEN 1 ELSE 'a' gives Unknown.
                if (t != VT::Null && found == VT::Null)
                    found = t;
                else if (t != VT::Null && t != found)
                    return numeric(t) && numeric(found) ? VT::Dec : VT::Unknown;
            }
            if (e->caseElse) {
                const VT t = typeOf(e->args.back(), sc);
                if (t == VT::Unknown)
                    return VT::Unknown;
                if (t != VT::Null && found == VT::Null)
                    found = t;
                else if (t != VT::Null && t != found)
                    return numeric(t) && numeric(found) ? VT::Dec : VT::Unknown;
            }
            return found;
        }
        case ExprKind::Cast:
        case ExprKind::Convert:
            return typeFromName(e->type);
        case ExprKind::Exists:
        case ExprKind::InList:
        case ExprKind::InSelect:
        case ExprKind::Between:
        case ExprKind::Like:
        case ExprKind::IsNull:
            return VT::Int;
        default:
            return VT::Unknown;
        }
    }

    // ---- expressions ----

    // Writes `e` wrapped in parentheses when it binds less tightly than `need`.
    void emitAt(const Expr* e, Scope* sc, QString& o, int need)
    {
        // Whether parentheses are needed is known only after the expression has been written, so
        // the opening one is inserted at the remembered position. For (a + b) * c the sum returns
        // P_ADD, which is below P_MUL, and gets them.
        const int start = int(o.size());
        const int p = put(e, sc, o);
        if (p < need) {
            o.insert(start, u'(');
            o += u')';
        }
    }

    void emitArgs(const std::vector<Expr*>& args, size_t from, Scope* sc, QString& o)
    {
        for (size_t i = from; i < args.size(); ++i) {
            if (i > from)
                o += QLatin1String(", ");
            // Between commas nothing can bind across, so the needed level is 0 and no parentheses
            // are added.
            emitAt(args[i], sc, o, 0);
        }
    }

    // Appends an expression and returns how tightly its outermost operator binds. Errors go to
    // `error` and the text is then incomplete, so it must be thrown away; the return value says
    // nothing about success.
    int put(const Expr* e, Scope* sc, QString& o)
    {
        switch (e->kind) {
        case ExprKind::Null:
            o += QLatin1String("NULL");
            return P_PRIMARY;
        case ExprKind::Number: {
            QString t = e->text;
            if (t.startsWith(u'.'))
                t.prepend(u'0');
            else if (t.startsWith(QLatin1String("-.")))
                t.insert(1, u'0');
            o += t;
            return t.startsWith(u'-') ? P_UNARY : P_PRIMARY;
        }
        case ExprKind::String:
            appendString(o, e->text);
            return P_PRIMARY;
        case ExprKind::Column:
            emitColumn(e, sc, o);
            return P_PRIMARY;
        case ExprKind::Star:
            if (!e->parts.isEmpty()) {
                appendIdent(o, e->parts.last());
                o += u'.';
            }
            o += u'*';
            return P_PRIMARY;
        case ExprKind::Var: {
            auto it = m_vars.constFind(e->text);
            if (it == m_vars.constEnd()) {
                fail(QStringLiteral("must declare the variable %1").arg(e->text));
                return P_PRIMARY;
            }
            m_usesVars = true;
            // Parameters count from 1 and variables from 0: the first declared variable is ?1. The
            // explicit number lets one variable appear several times in a statement and still be
            // bound once.
            o += QStringLiteral("?%1").arg(*it + 1);
            return P_PRIMARY;
        }
        case ExprKind::Unary:
            if (e->text == QLatin1String("NOT")) {
                o += QLatin1String("NOT ");
                emitAt(e->args[0], sc, o, P_NOT);
                return P_NOT;
            }
            o += e->text; // - or ~
            emitAt(e->args[0], sc, o, P_UNARY);
            return P_UNARY;
        case ExprKind::Binary:
            return emitBinary(e, sc, o);
        case ExprKind::Func:
            return emitFunc(e, sc, o);
        case ExprKind::Case: {
            o += QLatin1String("CASE");
            size_t i = 0;
            if (e->caseOperand) {
                o += u' ';
                emitAt(e->args[0], sc, o, 0);
                i = 1;
            }
            // Leaves the ELSE expression out of the pairs, since it is the last argument and is
            // written after them.
            const size_t end = e->args.size() - (e->caseElse ? 1 : 0);
            for (; i + 1 < end; i += 2) {
                o += QLatin1String(" WHEN ");
                emitAt(e->args[i], sc, o, 0);
                o += QLatin1String(" THEN ");
                emitAt(e->args[i + 1], sc, o, 0);
            }
            if (e->caseElse) {
                o += QLatin1String(" ELSE ");
                emitAt(e->args.back(), sc, o, 0);
            }
            o += QLatin1String(" END");
            return P_PRIMARY;
        }
        case ExprKind::Cast:
        case ExprKind::Convert:
            emitCast(e, sc, o);
            return P_PRIMARY;
        case ExprKind::Subquery:
            o += u'(';
            // The current scope becomes the parent of the subquery, which is what makes a
            // correlated column typable. The bool result can be ignored because a failure stays in
            // `error`.
            writeSelect(e->sub, sc, o, nullptr);
            o += u')';
            return P_PRIMARY;
        case ExprKind::Exists:
            o += QLatin1String("EXISTS (");
            writeSelect(e->sub, sc, o, nullptr);
            o += u')';
            return P_PRIMARY;
        case ExprKind::InList:
            // The left side needs P_BIT, so a comparison or a NOT there is put in parentheses;
            // otherwise SQLite would group it differently from the tree.
            emitAt(e->args[0], sc, o, P_BIT);
            o += e->negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (");
            emitArgs(e->args, 1, sc, o);
            o += u')';
            return P_EQ;
        case ExprKind::InSelect:
            emitAt(e->args[0], sc, o, P_BIT);
            o += e->negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (");
            writeSelect(e->sub, sc, o, nullptr);
            o += u')';
            return P_EQ;
        case ExprKind::Between: {
            const VT t = typeOf(e->args[0], sc);
            // Conversion works both ways: text bounds take the stored form when the tested value
            // is a date, and a text literal that is tested takes it when one of the bounds is a
            // date.
            const bool dateBound = typeOf(e->args[1], sc) == VT::Date || typeOf(e->args[2], sc) == VT::Date;
            emitCompared(e->args[0], dateBound ? VT::Date : t, sc, o, P_BIT);
            o += e->negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ");
            emitCompared(e->args[1], t, sc, o, P_BIT);
            o += QLatin1String(" AND ");
            emitCompared(e->args[2], t, sc, o, P_BIT);
            return P_EQ;
        }
        case ExprKind::Like:
            return emitLike(e, sc, o);
        case ExprKind::IsNull:
            emitAt(e->args[0], sc, o, P_BIT);
            o += e->negated ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL");
            return P_EQ;
        }
        return P_PRIMARY;
    }

    void emitColumn(const Expr* e, Scope* sc, QString& o)
    {
        // [db].[dbo].[table].[column] and dbo.table.column keep table and column only.
        const QStringList& p = e->parts;
        if (p.size() == 1 && !m_inOrderBy && sc && sc->query && sc->sources.size() > 1) {
            // The tables here may carry more columns than the client's own database had, which
            // makes a name it left unqualified ambiguous: in a query it means the first table that
            // has it. Changes are left to fail rather than guess.
            const Source* first = nullptr;
            int count = 0;
            // Looks in the tables of this query level. The first table that has the column gives
            // the qualifier, and a second one makes it necessary; with a single owner the name
            // stays bare. Tables whose columns are unknown do not count.
            for (const Source& src : sc->sources) {
                VT t;
                if (src.type(p[0], &t)) {
                    if (!first)
                        first = &src;
                    ++count;
                }
            }
            if (count > 1) {
                appendIdent(o, first->alias);
                o += u'.';
            }
        }
        // Drops database and schema: a.dbo.t.c becomes t.c. This matches writeSource, which
        // records sources under the alias or the bare table name.
        if (p.size() >= 2) {
            const QString& q = p[p.size() - 2];
            if (q.isEmpty()) {
                fail(QStringLiteral("bad column name %1").arg(p.join(u'.')));
                return;
            }
            appendIdent(o, q);
            o += u'.';
        }
        appendIdent(o, p.last());
    }

    // A text literal compared with a date-time takes the stored date-time form.
    void emitCompared(const Expr* e, VT other, Scope* sc, QString& o, int need)
    {
        // The counterpart of emitValueFor for comparisons. Stored date-times are compared as
        // texts, so a literal in another notation would sort wrongly; a text without a date part
        // is left as it is.
        if (other == VT::Date && e->kind == ExprKind::String) {
            DateTime dt;
            bool hasDate = false;
            if (parseDateTime(e->text, &dt, &hasDate) && hasDate) {
                appendString(o, formatDateTime(dt));
                return;
            }
        }
        emitAt(e, sc, o, need);
    }

    // Writes a two-sided operator, choosing its SQLite form by the types of both sides. For
    // left-associative operators the right side must bind one level tighter, so 10 - (4 - 3) keeps
    // its parentheses and gives 9; without them it would be 10 - 4 - 3 = 3.
    int emitBinary(const Expr* e, Scope* sc, QString& o)
    {
        const QString& op = e->text;
        const Expr* a = e->args[0];
        const Expr* b = e->args[1];
        if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
            const int p = op == QLatin1String("AND") ? P_AND : P_OR;
            emitAt(a, sc, o, p);
            o += u' ' + op + u' ';
            emitAt(b, sc, o, p + 1);
            return p;
        }
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") || op == QLatin1String("<") ||
            op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=") || op == QLatin1String("!<") ||
            op == QLatin1String("!>")) {
            // != , !< and !> are rewritten as <>, >= and <=. SQLite has no !< or !>, and with one
            // spelling left for inequality the return below needs to test just two operators.
            QString sop = op;
            if (op == QLatin1String("!="))
                sop = QStringLiteral("<>");
            else if (op == QLatin1String("!<"))
                sop = QStringLiteral(">=");
            else if (op == QLatin1String("!>"))
                sop = QStringLiteral("<=");
            const VT ta = typeOf(a, sc), tb = typeOf(b, sc);
            // Each side is written with knowledge of the other, because a text literal is
            // converted according to what it is compared with.
            emitComparand(a, ta, b, tb, sc, o);
            o += u' ' + sop + u' ';
            emitComparand(b, tb, a, ta, sc, o);
            return sop == QLatin1String("=") || sop == QLatin1String("<>") ? P_EQ : P_CMP;
        }
        const VT ta = typeOf(a, sc), tb = typeOf(b, sc);
        if (op == QLatin1String("+")) {
            if (ta == VT::Text && tb == VT::Text) {
                // SQLite's `+` would turn both texts into numbers, so 'a' + 'b' has to become 'a'
                // || 'b'.
                emitAt(a, sc, o, P_CAT);
                o += QLatin1String(" || ");
                emitAt(b, sc, o, P_CAT + 1);
                return P_CAT;
            }
            if (numeric(ta) && numeric(tb)) {
                emitAt(a, sc, o, P_ADD);
                o += QLatin1String(" + ");
                emitAt(b, sc, o, P_ADD + 1);
                return P_ADD;
            }
            if ((ta == VT::Date && numeric(tb)) || (numeric(ta) && tb == VT::Date)) {
                o += QLatin1String("ycb_dateadd('day', ");
                // ycb_dateadd takes the number before the date, so the sides are swapped when the
                // date stands first: d + 1 and 1 + d both give ycb_dateadd('day', 1, d).
                emitAt(ta == VT::Date ? b : a, sc, o, 0);
                o += QLatin1String(", ");
                emitAt(ta == VT::Date ? a : b, sc, o, 0);
                o += u')';
                return P_PRIMARY;
            }
            // At least one type is not known, or the pair has no native form. The function gets
            // both values and can choose between adding and joining when they are there.
            o += QLatin1String("ycb_add(");
            emitAt(a, sc, o, 0);
            o += QLatin1String(", ");
            emitAt(b, sc, o, 0);
            o += u')';
            return P_PRIMARY;
        }
        if (op == QLatin1String("-") && ta == VT::Date && numeric(tb)) {
            // The parentheses negate the whole amount: d - (a + b) needs -(a + b), whereas -a + b
            // would negate the first term only.
            o += QLatin1String("ycb_dateadd('day', -(");
            emitAt(b, sc, o, 0);
            o += QLatin1String("), ");
            emitAt(a, sc, o, 0);
            o += u')';
            return P_PRIMARY;
        }
        if (op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("%")) {
            const int p = op == QLatin1String("-") ? P_ADD : P_MUL;
            emitAt(a, sc, o, p);
            o += u' ' + op + u' ';
            emitAt(b, sc, o, p + 1);
            return p;
        }
        if (op == QLatin1String("/")) {
            // Both languages cut whole-number division, so 7 / 2 is 3 either way and SQLite's own
            // operator fits.
            if (ta == VT::Int && tb == VT::Int) {
                emitAt(a, sc, o, P_MUL);
                o += QLatin1String(" / ");
                emitAt(b, sc, o, P_MUL + 1);
                return P_MUL;
            }
            if (numeric(ta) && numeric(tb)) {
                // decimal division: decimal columns may hold whole numbers stored as integers
                o += QLatin1String("CAST(");
                emitAt(a, sc, o, 0);
                o += QLatin1String(" AS REAL) / ");
                emitAt(b, sc, o, P_MUL + 1);
                return P_MUL;
            }
            // With an unknown type it cannot be said here whether the result must be cut, so the
            // decision moves to run time.
            o += QLatin1String("ycb_div(");
            emitAt(a, sc, o, 0);
            o += QLatin1String(", ");
            emitAt(b, sc, o, 0);
            o += u')';
            return P_PRIMARY;
        }
        if (op == QLatin1String("&") || op == QLatin1String("|")) {
            emitAt(a, sc, o, P_BIT);
            o += u' ' + op + u' ';
            emitAt(b, sc, o, P_BIT + 1);
            return P_BIT;
        }
        // SQLite has no XOR operator, hence the function.
        if (op == QLatin1String("^")) {
            o += QLatin1String("ycb_bitxor(");
            emitAt(a, sc, o, 0);
            o += QLatin1String(", ");
            emitAt(b, sc, o, 0);
            o += u')';
            return P_PRIMARY;
        }
        fail(QStringLiteral("operator %1 is not supported").arg(op));
        return P_PRIMARY;
    }

    // One side of a comparison. SQL Server compares a text with a number as numbers; SQLite does
    // so only when a column's affinity says so, so the text side is converted where it would not be.
    void emitComparand(const Expr* e, VT t, const Expr* other, VT ot, Scope* sc, QString& o)
    {
        // A text literal beside a date is handled before the numeric rules, so that it takes the
        // stored date-time form.
        if (ot == VT::Date && e->kind == ExprKind::String) {
            emitCompared(e, ot, sc, o, P_BIT);
            return;
        }
        if (t == VT::Text && numeric(ot)) {
            // A column with numeric affinity converts a literal beside it: for qty = '5' SQLite
            // compares 5 with 5, and leaving the literal alone keeps the query simple. An
            // expression such as LEN(x) has no affinity and gives no such help.
            const bool affinityHelps = e->kind == ExprKind::String && other->kind == ExprKind::Column;
            if (!affinityHelps) {
                if (e->kind == ExprKind::String) {
                    bool ok = false;
                    // A literal that reads as a number is written without its quotes, so LEN(x) =
                    // ' 5 ' compares with 5. Other texts go to the cast below.
                    e->text.trimmed().toDouble(&ok);
                    if (ok) {
                        o += e->text.trimmed();
                        return;
                    }
                }
                // A text column beside a number: without the cast SQLite would compare as texts,
                // where '05' and 5 differ. NUMERIC keeps whole numbers whole and fractions exact
                // enough, where INTEGER would cut them.
                o += QLatin1String("CAST(");
                emitAt(e, sc, o, 0);
                o += QLatin1String(" AS NUMERIC)");
                return;
            }
        }
        emitAt(e, sc, o, P_BIT);
    }

    // Writes LIKE, or GLOB for a literal pattern with a bracket. A pattern with an ESCAPE clause,
    // or one that is computed, stays a LIKE.
    int emitLike(const Expr* e, Scope* sc, QString& o)
    {
        const Expr* pat = e->args[1];
        // SQL Server patterns may hold [a-z] sets, which SQLite's LIKE lacks: such a literal
        // pattern becomes a GLOB.
        if (pat->kind == ExprKind::String && pat->text.contains(u'[') && e->args.size() == 2) {
            QString g;
            // % becomes * and _ becomes ?, while * and ?, plain characters in LIKE, are put in
            // brackets so that GLOB takes them literally: 'A[0-9]%' gives 'A[0-9]*' and 'a*_'
            // gives 'a[*]?'.
            for (QChar c : pat->text) {
                if (c == u'%')
                    g += u'*';
                else if (c == u'_')
                    g += u'?';
                else if (c == u'*' || c == u'?')
                    g += u'[' + QString(c) + u']';
                else
                    g += c;
            }
            g.replace(QLatin1String("[^"), QLatin1String("[^"));
            emitAt(e->args[0], sc, o, P_BIT);
            o += e->negated ? QLatin1String(" NOT GLOB ") : QLatin1String(" GLOB ");
            appendString(o, g);
            return P_EQ;
        }
        emitAt(e->args[0], sc, o, P_BIT);
        o += e->negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ");
        emitAt(pat, sc, o, P_BIT);
        if (e->args.size() > 2) {
            o += QLatin1String(" ESCAPE ");
            emitAt(e->args[2], sc, o, P_BIT);
        }
        return P_EQ;
    }

    static bool literalInt(const Expr* e, qint64* v)
    {
        if (e->kind != ExprKind::Number)
            return false;
        bool ok = false;
        *v = e->text.toLongLong(&ok);
        return ok;
    }

    // LEN does not count trailing blanks: 'ab  ' gives 2, and a text of blanks gives 0.
    static int trimmedLength(const QString& s)
    {
        int n = int(s.size());
        while (n > 0 && s[n - 1] == u' ')
            --n;
        return n;
    }

    // A date part given as a bare word (day, dd) or a text.
    bool datePart(const Expr* e, QString* part)
    {
        // The parser sees a bare day as a column name, so it is read here and must not be passed
        // to put, which would write it as a column. On success *part holds the long name from the
        // table below, so the SQL functions need to know one spelling of each part.
        if (e->kind == ExprKind::Column && e->parts.size() == 1)
            *part = e->parts[0].toLower();
        else if (e->kind == ExprKind::String)
            *part = e->text.toLower();
        else
            return fail(QStringLiteral("expected a date part"));
        static const QHash<QString, QString> names = {
            {"year", "year"}, {"yy", "year"}, {"yyyy", "year"}, {"quarter", "quarter"}, {"qq", "quarter"}, {"q", "quarter"},
            {"month", "month"}, {"mm", "month"}, {"m", "month"}, {"dayofyear", "dayofyear"}, {"dy", "dayofyear"}, {"y", "dayofyear"},
            {"day", "day"}, {"dd", "day"}, {"d", "day"}, {"week", "week"}, {"wk", "week"}, {"ww", "week"},
            {"weekday", "weekday"}, {"dw", "weekday"}, {"hour", "hour"}, {"hh", "hour"}, {"minute", "minute"},
            {"mi", "minute"}, {"n", "minute"}, {"second", "second"}, {"ss", "second"}, {"s", "second"},
            {"millisecond", "millisecond"}, {"ms", "millisecond"},
        };
        auto it = names.constFind(*part);
        if (it == names.constEnd())
            return fail(QStringLiteral("unknown date part %1").arg(*part));
        *part = *it;
        return true;
    }

    // Checks the number of arguments, both limits included. It has to come before an argument is
    // read by index, as the vector access itself is unchecked.
    bool argCount(const Expr* e, size_t lo, size_t hi)
    {
        if (e->args.size() < lo || e->args.size() > hi)
            return fail(QStringLiteral("%1 takes %2 argument(s)").arg(e->text).arg(lo == hi ? QString::number(lo) : QStringLiteral("%1 to %2").arg(lo).arg(hi)));
        return true;
    }

    // Writes a call whose arguments need no change. `from` skips leading ones that the caller has
    // written itself.
    void call(QString& o, const char* name, const std::vector<Expr*>& args, Scope* sc, size_t from = 0)
    {
        o += QLatin1String(name);
        o += u'(';
        emitArgs(args, from, sc, o);
        o += u')';
    }

    // Maps a SQL Server function to a SQLite expression. The names are compared in upper case.
    // Those without a direct equivalent become ycb_ functions, and an unknown name is an error
    // here rather than at run time. After an error it returns at once; the level it returns is
    // then of no use.
    int emitFunc(const Expr* e, Scope* sc, QString& o)
    {
        const QString& f = e->text;
        const auto& a = e->args;
        if (f == QLatin1String("ISNULL")) {
            if (!argCount(e, 2, 2))
                return P_PRIMARY;
            // The result takes the first argument's type: ISNULL(number, '') gives 0.
            const VT t = typeOf(a[0], sc);
            o += QLatin1String("IFNULL(");
            emitAt(a[0], sc, o, 0);
            o += QLatin1String(", ");
            if (numeric(t) && a[1]->kind == ExprKind::String) {
                bool ok = false;
                const double v = a[1]->text.trimmed().toDouble(&ok);
                // IFNULL would return the text '' where the client expects a number. '' and 'abc'
                // give 0, ' 12 ' gives 12; 17 digits let a double come back unchanged.
                o += a[1]->text.trimmed().isEmpty() ? QStringLiteral("0") : ok ? QString::number(v, 'g', 17) : QStringLiteral("0");
            } else {
                emitAt(a[1], sc, o, 0);
            }
            o += u')';
            return P_PRIMARY;
        }
        if (f == QLatin1String("COALESCE") || f == QLatin1String("NULLIF") || f == QLatin1String("UPPER") ||
            f == QLatin1String("LOWER") || f == QLatin1String("REPLACE") || f == QLatin1String("ABS") ||
            f == QLatin1String("CHAR") || f == QLatin1String("NCHAR") || f == QLatin1String("UNICODE") ||
            f == QLatin1String("SIGN") || f == QLatin1String("MAX") || f == QLatin1String("MIN") ||
            f == QLatin1String("SUM") || f == QLatin1String("COUNT") || f == QLatin1String("COUNT_BIG") ||
            f == QLatin1String("AVG")) {
            QString name = f;
            if (f == QLatin1String("NCHAR"))
                name = QStringLiteral("CHAR");
            else if (f == QLatin1String("COUNT_BIG"))
                name = QStringLiteral("COUNT");
            // SQLite's avg returns a real, SQL Server's AVG over integers a whole number: the
            // average of 1 and 2 must be 1, not 1.5. With an unknown argument type the plain avg
            // stays.
            const bool truncAvg = f == QLatin1String("AVG") && a.size() == 1 && typeOf(a[0], sc) == VT::Int;
            if (truncAvg) // the average of whole numbers is a whole number
                o += QLatin1String("CAST(");
            o += name.toLower();
            o += u'(';
            // COUNT(*) carries its star as a flag and not as an argument, so emitArgs below then
            // writes nothing.
            if (e->starArg)
                o += u'*';
            if (e->distinct)
                o += QLatin1String("DISTINCT ");
            emitArgs(a, 0, sc, o);
            o += u')';
            if (truncAvg)
                o += QLatin1String(" AS INTEGER)");
            return P_PRIMARY;
        }
        if (f == QLatin1String("LTRIM") || f == QLatin1String("RTRIM")) {
            if (!argCount(e, 1, 1))
                return P_PRIMARY;
            o += f.toLower() + u'(';
            emitAt(a[0], sc, o, 0);
            o += QLatin1String(", ' ')");
            return P_PRIMARY;
        }
        if (f == QLatin1String("LEN")) {
            if (!argCount(e, 1, 1))
                return P_PRIMARY;
            // The length of a literal is known now, so the number is written in place of the call.
            if (a[0]->kind == ExprKind::String) {
                o += QString::number(trimmedLength(a[0]->text));
                return P_PRIMARY;
            }
            // rtrim with ' ' removes the trailing blanks LEN does not count, and no other
            // characters. For NULL the result stays NULL.
            o += QLatin1String("length(rtrim(");
            emitAt(a[0], sc, o, 0);
            o += QLatin1String(", ' '))");
            return P_PRIMARY;
        }
        if (f == QLatin1String("DATALENGTH")) {
            if (!argCount(e, 1, 1))
                return P_PRIMARY;
            call(o, "ycb_datalength", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("LEFT")) {
            if (!argCount(e, 2, 2))
                return P_PRIMARY;
            o += QLatin1String("substr(");
            emitAt(a[0], sc, o, 0);
            o += QLatin1String(", 1, ");
            emitLength(a[1], sc, o);
            o += u')';
            return P_PRIMARY;
        }
        if (f == QLatin1String("RIGHT")) {
            if (!argCount(e, 2, 2))
                return P_PRIMARY;
            qint64 n = 0;
            // A negative start makes substr count from the end: RIGHT(x, 3) becomes substr(x, -3).
            // Zero must not take this way, because substr(x, 0) returns the whole text where RIGHT
            // gives an empty one.
            if (literalInt(a[1], &n) && n > 0) {
                o += QLatin1String("substr(");
                emitAt(a[0], sc, o, 0);
                o += QStringLiteral(", -%1)").arg(n);
                return P_PRIMARY;
            }
            call(o, "ycb_right", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("SUBSTRING")) {
            if (!argCount(e, 3, 3))
                return P_PRIMARY;
            call(o, "substr", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("CHARINDEX")) {
            if (!argCount(e, 2, 3))
                return P_PRIMARY;
            call(o, "ycb_charindex", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("STUFF")) {
            if (!argCount(e, 4, 4))
                return P_PRIMARY;
            call(o, "ycb_stuff", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("SPACE") || f == QLatin1String("REPLICATE") || f == QLatin1String("REVERSE") ||
            f == QLatin1String("FLOOR") || f == QLatin1String("CEILING") || f == QLatin1String("ASCII")) {
            // REPLICATE takes a text and a count, the others of this group one argument. The
            // function name follows from the SQL Server name, so ycb_replicate and its siblings
            // must be registered under exactly these names.
            const size_t n = f == QLatin1String("REPLICATE") ? 2 : 1;
            if (!argCount(e, n, n))
                return P_PRIMARY;
            const QByteArray name = "ycb_" + f.toLower().toLatin1();
            call(o, name.constData(), a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("ROUND")) {
            if (!argCount(e, 2, 3))
                return P_PRIMARY;
            call(o, "ycb_round", a, sc);
            return P_PRIMARY;
        }
        if (f == QLatin1String("GETDATE") || f == QLatin1String("GETUTCDATE") || f == QLatin1String("SYSDATETIME")) {
            if (!argCount(e, 0, 0))
                return P_PRIMARY;
            o += f == QLatin1String("GETUTCDATE") ? QLatin1String("ycb_getutcdate()") : QLatin1String("ycb_getdate()");
            return P_PRIMARY;
        }
        if (f == QLatin1String("DATEADD") || f == QLatin1String("DATEDIFF") || f == QLatin1String("DATEPART")) {
            const size_t n = f == QLatin1String("DATEPART") ? 2 : 3;
            if (!argCount(e, n, n))
                return P_PRIMARY;
            QString part;
            if (!datePart(a[0], &part))
                return P_PRIMARY;
            o += QLatin1String("ycb_") + f.toLower() + u'(';
            // The part goes out as a text literal in its normalized spelling: DATEADD(dd, 1, d)
            // becomes ycb_dateadd('day', 1, d). The remaining arguments start at index 1.
            appendString(o, part);
            o += QLatin1String(", ");
            emitArgs(a, 1, sc, o);
            o += u')';
            return P_PRIMARY;
        }
        if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY")) {
            if (!argCount(e, 1, 1))
                return P_PRIMARY;
            o += QLatin1String("ycb_datepart('") + f.toLower() + QLatin1String("', ");
            emitAt(a[0], sc, o, 0);
            o += u')';
            return P_PRIMARY;
        }
        if (f == QLatin1String("SCOPE_IDENTITY") || f == QLatin1String("IDENT_CURRENT")) {
            o += QLatin1String("last_insert_rowid()");
            return P_PRIMARY;
        }
        if (f == QLatin1String("OBJECT_ID")) {
            if (!argCount(e, 1, 2))
                return P_PRIMARY;
            emitObjectId(a[0], sc, o);
            return P_PRIMARY;
        }
        if (f == QLatin1String("OBJECTPROPERTY")) {
            if (!argCount(e, 2, 2))
                return P_PRIMARY;
            // The property chooses the SQL that is written, so it must be known at translation
            // time.
            if (a[1]->kind != ExprKind::String) {
                fail(QStringLiteral("OBJECTPROPERTY takes a constant property"));
                return P_PRIMARY;
            }
            const QString prop = a[1]->text.toLower();
            QString value;
            if (prop == QLatin1String("istable") || prop == QLatin1String("isusertable"))
                value = QStringLiteral("CASE __p.type WHEN 'table' THEN 1 ELSE 0 END");
            else if (prop == QLatin1String("isview"))
                value = QStringLiteral("CASE __p.type WHEN 'view' THEN 1 ELSE 0 END");
            else if (prop == QLatin1String("tablehasidentity"))
                value = QStringLiteral("ycb_has_identity(__p.name)");
            else {
                fail(QStringLiteral("OBJECTPROPERTY %1 is not supported").arg(a[1]->text));
                return P_PRIMARY;
            }
            // The object id is a rowid of sqlite_master, as emitObjectId returns it. An id that
            // matches nothing gives NULL, because the scalar subquery has no row.
            o += QLatin1String("(SELECT ") + value + QLatin1String(" FROM sqlite_master AS __p WHERE __p.rowid = ");
            emitAt(a[0], sc, o, P_BIT);
            o += u')';
            return P_PRIMARY;
        }
        fail(QStringLiteral("function %1 is not supported").arg(f));
        return P_PRIMARY;
    }

    void emitLength(const Expr* e, Scope* sc, QString& o)
    {
        // LEFT(x, LEN('abc')) is common: fold the constant length.
        if (e->kind == ExprKind::Func && e->text == QLatin1String("LEN") && e->args.size() == 1 &&
            e->args[0]->kind == ExprKind::String) {
            o += QString::number(trimmedLength(e->args[0]->text));
            return;
        }
        emitAt(e, sc, o, 0);
    }

    // OBJECT_ID becomes a subquery that yields the rowid of the table or view, or NULL when there
    // is none, so that IF OBJECT_ID('t') IS NOT NULL works as a test for existence. Names compare
    // without regard to case.
    void emitObjectId(const Expr* e, Scope* sc, QString& o)
    {
        QString name;
        bool temp = false;
        if (e->kind == ExprKind::String) {
            QString n = e->text.trimmed();
            if (n.startsWith(QLatin1String("tempdb..#"), Qt::CaseInsensitive)) {
                // Cuts the eight characters of "tempdb.." and keeps the #, which is part of the
                // stored name.
                n = n.mid(8);
                temp = true;
            }
            name = stripObjectName(n);
            if (name.startsWith(u'#'))
                temp = true;
            // SQLite lists temp tables in a master table of their own, so a # name would not be
            // found in sqlite_master.
            o += temp ? QLatin1String("(SELECT rowid FROM sqlite_temp_master") : QLatin1String("(SELECT rowid FROM sqlite_master");
            o += QLatin1String(" WHERE type IN ('table','view') AND name = ");
            appendString(o, name);
            o += QLatin1String(" COLLATE NOCASE)");
            return;
        }
        // A computed name cannot be taken apart here, so ycb_objname is applied to it when the
        // query runs. This form searches the stored objects.
        o += QLatin1String("(SELECT rowid FROM sqlite_master WHERE type IN ('table','view') AND name = ycb_objname(");
        emitAt(e, sc, o, 0);
        o += QLatin1String(") COLLATE NOCASE)");
    }

    // Maps a CONVERT style number to a date format. An unlisted style gives an empty text, which
    // emitCast turns into an error instead of guessing a format.
    static QString dateStyleFormat(int style)
    {
        switch (style) {
        case 20: case 120: return QStringLiteral("yyyy-MM-dd HH:mm:ss");
        case 21: case 121: case 25: return QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        case 23: return QStringLiteral("yyyy-MM-dd");
        case 102: return QStringLiteral("yyyy.MM.dd");
        case 111: return QStringLiteral("yyyy/MM/dd");
        case 112: return QStringLiteral("yyyyMMdd");
        case 8: case 108: case 24: return QStringLiteral("HH:mm:ss");
        case 114: return QStringLiteral("HH:mm:ss:zzz");
        case 126: return QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
        case 101: return QStringLiteral("MM/dd/yyyy");
        case 103: return QStringLiteral("dd/MM/yyyy");
        case 104: return QStringLiteral("dd.MM.yyyy");
        case 105: return QStringLiteral("dd-MM-yyyy");
        case 110: return QStringLiteral("MM-dd-yyyy");
        default: return QString();
        }
    }

    // Writes CAST and CONVERT. The target type picks the form; the style counts for conversions to
    // text.
    void emitCast(const Expr* e, Scope* sc, QString& o)
    {
        const TypeName& tn = e->type;
        const VT target = typeFromName(tn);
        const Expr* v = e->args[0];
        int style = -1;
        if (e->kind == ExprKind::Convert && e->args.size() > 1) {
            qint64 s = 0;
            // The style selects a format string during translation, so a column or variable cannot
            // supply it.
            if (!literalInt(e->args[1], &s)) {
                fail(QStringLiteral("CONVERT takes a constant style"));
                return;
            }
            style = int(s);
        }
        switch (target) {
        case VT::Text: {
            // A length limits the text as SQL Server does, through substr around the conversion:
            // CONVERT(varchar(10), d, 120) becomes substr(ycb_format_date(d, 'yyyy-MM-dd
            // HH:mm:ss'), 1, 10), which leaves the date part.
            const bool cut = tn.length > 0;
            if (cut)
                o += QLatin1String("substr(");
            const VT src = typeOf(v, sc);
            // A style matters for dates only. Values known to be text or numbers ignore it, while
            // one of unknown type is treated as a date, since the client asked for a style.
            if (style >= 0 && src != VT::Text && src != VT::Int && src != VT::Dec) {
                const QString fmt = dateStyleFormat(style);
                if (fmt.isEmpty()) {
                    fail(QStringLiteral("CONVERT style %1 is not supported").arg(style));
                    return;
                }
                o += QLatin1String("ycb_format_date(");
                emitAt(v, sc, o, 0);
                o += QLatin1String(", ");
                appendString(o, fmt);
                o += u')';
            } else {
                o += QLatin1String("CAST(");
                emitAt(v, sc, o, 0);
                o += QLatin1String(" AS TEXT)");
            }
            if (cut)
                o += QStringLiteral(", 1, %1)").arg(tn.length);
            return;
        }
        case VT::Int:
            if (tn.name == QLatin1String("BIT")) {
                // A BIT is 1 for any value other than 0, so 5 gives 1 where a plain cast would
                // keep 5. NULL needs its own branch because NULL <> 0 is not true and would fall
                // to ELSE. The value is written twice, once for each test.
                o += QLatin1String("(CASE WHEN ");
                emitAt(v, sc, o, P_BIT);
                o += QLatin1String(" IS NULL THEN NULL WHEN ");
                emitAt(v, sc, o, P_BIT);
                o += QLatin1String(" <> 0 THEN 1 ELSE 0 END)");
                return;
            }
            o += QLatin1String("CAST(");
            emitAt(v, sc, o, 0);
            o += QLatin1String(" AS INTEGER)");
            return;
        case VT::Dec: {
            // -1 means no rounding, as for FLOAT and REAL. DECIMAL without a scale rounds to whole
            // numbers, and the MONEY types keep four places.
            int scale = -1;
            if (tn.name == QLatin1String("DECIMAL") || tn.name == QLatin1String("NUMERIC"))
                scale = tn.scale >= 0 ? tn.scale : 0;
            else if (tn.name.contains(QLatin1String("MONEY")))
                scale = 4;
            if (scale >= 0)
                o += QLatin1String("ycb_round(");
            // SQLite has no fixed-point type: the value becomes a real and is then rounded to the
            // scale, so CAST(x AS DECIMAL(10,2)) gives ycb_round(CAST(x AS REAL), 2). The
            // precision is not applied.
            o += QLatin1String("CAST(");
            emitAt(v, sc, o, 0);
            o += QLatin1String(" AS REAL)");
            if (scale >= 0)
                o += QStringLiteral(", %1)").arg(scale);
            return;
        }
        case VT::Date:
            o += QLatin1String("ycb_datetime(");
            emitAt(v, sc, o, 0);
            o += u')';
            return;
        case VT::Blob:
            o += QLatin1String("CAST(");
            emitAt(v, sc, o, 0);
            o += QLatin1String(" AS BLOB)");
            return;
        default:
            fail(QStringLiteral("type %1 is not supported").arg(tn.name));
        }
    }
};

// Flattens the steps into their SQL texts in order, with both branches of an IF after its
// condition. Steps without SQL and the server's own bookkeeping are left out.
void collectStatements(const std::vector<Op>& ops, QStringList* out)
{
    for (const Op& op : ops) {
        if (!op.sql.isEmpty() && op.kind != Op::Internal)
            *out << op.sql;
        collectStatements(op.thenOps, out);
        collectStatements(op.elseOps, out);
    }
}

// The cache is keyed by whole client texts; the lookup is most of what a repeated short query
// costs beyond SQLite itself. Each entry counts the bytes its text and translation hold, and both
// levels are bounded by bytes as well as by entries: a client that sends ever new or very large
// texts must not grow the server without end.
struct CacheEntry {
    std::shared_ptr<const Program> prog;
    size_t bytes = 0;
};

using ProgramMap = std::unordered_map<QString, CacheEntry, store::TextHash, store::TextEqual>;

// One level of the cache, without a lock of its own: the shared one is guarded by Cache::mutex, a
// thread's own needs none. `bytes` is the sum of the entries' bytes, so the map must be changed
// through insert and clear.
struct Bounded {
    ProgramMap map;
    size_t bytes = 0;

    // Makes room for an entry of `bytes` within the limits: when they would be passed the map
    // starts over, which costs the texts still in use one translation each.
    void insert(const QString& text, CacheEntry e, size_t entryLimit, size_t byteLimit)
    {
        // An old entry for the same text is taken out first; otherwise its bytes would be counted
        // twice and emplace would keep the old translation.
        auto old = map.find(text);
        if (old != map.end()) {
            bytes -= old->second.bytes;
            map.erase(old);
        }
        // An entry larger than the whole limit is not stored, and the rest of the map is spared.
        if (e.bytes > byteLimit)
            return;
        // At the limit of 20000 entries the next one empties the map and is then the only one in
        // it. This needs no record of use, so a lookup changes nothing and can run under a shared
        // lock.
        if (map.size() >= entryLimit || bytes + e.bytes > byteLimit)
            clear();
        bytes += e.bytes;
        map.emplace(text, std::move(e));
    }

    void clear()
    {
        map.clear();
        bytes = 0;
    }
};

// Lookups take the mutex shared and inserts take it exclusively, so threads that find their text
// do not wait for each other.
struct Cache {
    std::shared_mutex mutex;
    Bounded entries;
};

Cache& cache()
{
    // Built on first use; C++ guarantees that this happens once even when several threads arrive
    // together.
    static Cache c;
    return c;
}

// The limit on entries holds for both levels. The byte limit is 32 MiB for the shared map and a
// quarter of it, 8 MiB, for each thread; a translation between the two is kept in the shared map
// alone.
constexpr size_t kCacheEntries = 20000;
constexpr size_t kCacheBytes = kProgramCacheBytes;
// A session thread's own map mostly shares the shared one's translations; its bound is smaller
// because every thread has one.
constexpr size_t kLocalCacheBytes = kProgramCacheBytes / 4;

// Each session thread keeps the translations it used in a map of its own, in front of the shared
// one, so that a repeated text costs one hash lookup without a lock.
std::atomic<quint64> g_cacheGeneration{1};

// Starts at generation 0 while the global counter starts at 1, so a thread's first lookup finds
// them different and adopts the current one.
struct LocalCache {
    quint64 generation = 0;
    Bounded entries;
};

LocalCache& localCache()
{
    // One per thread, destroyed with it. The reference must not be handed to another thread, since
    // nothing here is locked.
    thread_local LocalCache local;
    return local;
}

size_t textBytes(const QString& s)
{
    // Counts the capacity and not the length, because the reserved buffer is what occupies memory.
    return sizeof(QString) + size_t(s.capacity()) * sizeof(QChar);
}

size_t listBytes(const QStringList& l)
{
    size_t n = 0;
    for (const QString& s : l)
        n += textBytes(s);
    return n;
}

// Adds up the steps with their strings, lists and nested branches. A new member of Op that owns
// memory must be added here, or the cache would hold more than its limit says.
size_t opsBytes(const std::vector<Op>& ops)
{
    size_t n = 0;
    for (const Op& op : ops) {
        n += sizeof(Op) + size_t(op.sql.capacity() + op.table.capacity() + op.schema.capacity() + op.proc.capacity() +
                                 op.tempTable.capacity()) * sizeof(QChar);
        n += listBytes(op.setColumns) + listBytes(op.argNames) + op.vars.capacity() * sizeof(int);
        // Text arguments own a buffer and are counted with it; numbers fit inside the QVariant.
        for (const QVariant& v : op.args)
            n += sizeof(QVariant) + (v.typeId() == QMetaType::QString ? size_t(v.toString().capacity()) * sizeof(QChar) : 0);
        n += opsBytes(op.thenOps) + opsBytes(op.elseOps);
    }
    return n;
}

// The statements were written by appending; a cached translation keeps only what they hold.
void squeeze(std::vector<Op>& ops)
{
    for (Op& op : ops) {
        // Growing by appending leaves spare capacity. It is released before the entry is measured,
        // as textBytes and opsBytes count capacity.
        op.sql.squeeze();
        squeeze(op.thenOps);
        squeeze(op.elseOps);
    }
}

// The key a cache keeps of a text: not the whole buffer a shorter text may share.
QString cacheKey(const QString& text)
{
    // QString shares its buffer when copied, so a short text cut from a large one could keep the
    // large buffer alive in the cache. With more than 64 spare characters the constructor makes a
    // tight copy; below that, sharing is cheaper.
    return text.capacity() - text.size() > 64 ? QString(text.constData(), text.size()) : text;
}

// What an entry keeps alive: the key (with the whole buffer it shares), the translation and
// the map's own node.
size_t entryBytes(const QString& text, const Program& p)
{
    constexpr size_t kNode = 96; // hash node, shared_ptr control block
    // An estimate for the limits, not an exact figure. It must be given the key that is stored,
    // because that key's buffer is the one kept alive.
    return kNode + textBytes(text) + sizeof(Program) + textBytes(p.error) + listBytes(p.temps) + opsBytes(p.ops);
}

} // namespace

// Returns a program in every case, also on failure; the caller has to look at `error` before
// running the ops. Either connection may be null, and its column types are then unknown.
std::shared_ptr<const Program> compile(const QString& text, sqlite3* db, sqlite3* catalogue)
{
    auto prog = std::make_shared<Program>();
    // Owns the syntax tree and is declared before the Writer, so the nodes the Writer points to
    // live until it is done. The finished program holds copies of the texts and nothing from the
    // arena.
    Arena arena;
    std::vector<Stmt*> stmts;
    QString err;
    if (!parseBatch(text, arena, &stmts, &err)) {
        prog->error = err;
        return prog;
    }
    Writer w(*prog, db, catalogue);
    if (!w.batch(stmts)) {
        prog->error = w.error.isEmpty() ? QStringLiteral("cannot translate") : w.error;
        // An expression writer can record an error while the statement around it reports success,
        // so `error` is checked once more. In both cases the ops are cleared: a half translated
        // batch must not be run in part.
        prog->ops.clear();
    } else if (!w.error.isEmpty()) {
        prog->error = w.error;
        prog->ops.clear();
    }
    // Has to happen here, while the program can still be changed: it is returned as const and then
    // shared between threads.
    if (text.size() <= kMaxCachedText)
        squeeze(prog->ops); // it may be kept in the cache
    return prog;
}

// Looks in the thread's own map, then in the shared one, and translates as a last resort. The key
// is the text alone although the types came from `db`, so a translation stays in use until
// clearProgramCache is called. Failed translations are kept as well and return the same error.
std::shared_ptr<const Program> cachedProgram(const QString& text, sqlite3* db, sqlite3* catalogue)
{
    // A text this long is a batch or an import, hardly sent twice: keeping its copy would cost
    // more than translating it again.
    if (text.size() > kMaxCachedText)
        return compile(text, db, catalogue);
    LocalCache& local = localCache();
    // The generation is read before the lookup. If the caches are cleared while this call runs,
    // the map keeps the older number and is emptied at the next call, together with whatever this
    // call put into it.
    const quint64 gen = g_cacheGeneration.load(std::memory_order_acquire);
    if (local.generation != gen) {
        local.entries.clear();
        local.generation = gen;
    }
    auto hit = local.entries.map.find(text);
    if (hit != local.entries.map.end())
        return hit->second.prog;
    Cache& c = cache();
    CacheEntry e;
    {
        std::shared_lock lock(c.mutex);
        auto it = c.entries.map.find(text);
        // The entry is copied under the lock. Its shared_ptr then keeps the program alive even if
        // another thread empties the map a moment later.
        if (it != c.entries.map.end())
            e = it->second;
    }
    if (!e.prog) {
        // Translated without holding the lock, so a long text does not hold up other threads. Two
        // threads may translate the same text at once; the later insert replaces the earlier and
        // both results stay valid.
        e.prog = compile(text, db, catalogue);
        const QString key = cacheKey(text);
        e.bytes = entryBytes(key, *e.prog);
        std::unique_lock lock(c.mutex);
        c.entries.insert(key, e, kCacheEntries, kCacheBytes);
    }
    // Taken before `e` is moved from below. It also keeps the program alive when the thread's own
    // map refuses an entry that is too large.
    std::shared_ptr<const Program> prog = e.prog;
    local.entries.insert(cacheKey(text), std::move(e), kCacheEntries, kLocalCacheBytes);
    return prog;
}

// To be called when something that shaped the translations has changed, such as a column's type.
// Programs already handed out remain valid for their holders.
void clearProgramCache()
{
    Cache& c = cache();
    std::unique_lock lock(c.mutex);
    c.entries.clear();
    // A thread cannot empty the maps of other threads, as those have no lock. Raising the number
    // tells each to empty its own at its next lookup; until then an idle thread keeps its memory.
    g_cacheGeneration.fetch_add(1, std::memory_order_acq_rel);
}

ProgramCacheUse programCacheUse()
{
    ProgramCacheUse u;
    {
        Cache& c = cache();
        std::shared_lock lock(c.mutex);
        u.sharedEntries = c.entries.map.size();
        u.sharedBytes = c.entries.bytes;
    }
    const LocalCache& local = localCache();
    // A map of an older generation is reported as empty: it will be cleared before it is used
    // again. Calling this does not clear it.
    if (local.generation == g_cacheGeneration.load(std::memory_order_acquire)) {
        u.threadEntries = local.entries.map.size();
        u.threadBytes = local.entries.bytes;
    }
    return u;
}

// Translates a text without running it and without the cache. There is no catalogue connection, so
// column types of master tables stay unknown. `statements` and `error` may be null, and `error` is
// not touched on success.
bool translate(const QString& text, QStringList* statements, QString* error, sqlite3* db)
{
    auto prog = compile(text, db, nullptr);
    if (!prog->error.isEmpty()) {
        if (error)
            *error = prog->error;
        return false;
    }
    if (statements) {
        statements->clear();
        collectStatements(prog->ops, statements);
    }
    return true;
}

// Translates a WHERE fragment for use inside the server's own query. Variables cannot appear,
// since none are declared, and columns have no known types. `condition` is written on success
// alone.
bool translateCondition(const QString& fragment, QString* condition, QString* error, sqlite3* db)
{
    QString text = fragment.trimmed();
    // The fragment is joined to the server's own WHERE with AND.
    if (text.startsWith(QLatin1String("AND"), Qt::CaseInsensitive) && text.size() > 3 &&
        (text[3].isSpace() || text[3] == u'('))
        text = text.mid(3);
    Arena arena;
    Expr* e = nullptr;
    QString err;
    if (!parseCondition(text, arena, &e, &err)) {
        if (error)
            *error = err;
        return false;
    }
    // The Writer needs a program to refer to; for a lone condition nothing in it is used
    // afterwards.
    Program prog;
    Writer w(prog, db, nullptr);
    if (!w.condition(e, condition)) {
        if (error)
            *error = w.error;
        return false;
    }
    return true;
}

// Reads a list of whole numbers: "1, 2,3" gives 1, 2, 3. An empty text is a valid empty list,
// while an empty item as in "1,,2" is an error.
bool parseIdList(const QString& text, QList<qint64>* ids)
{
    ids->clear();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    for (const QString& part : t.split(u',')) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        ids->append(v);
    }
    return true;
}

// The text goes in as it stands, without quoting or name lookup, so it must already be something
// SQLite accepts after FROM: a quoted name or a subquery in parentheses.
QString tableTextQuery(const QString& tableText)
{
    return QStringLiteral("SELECT * FROM ") + tableText;
}

} // namespace tsql
