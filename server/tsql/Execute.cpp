// Runs a translated batch: one result-code rule, a savepoint around batches, client SQL under
// the authorizer, temporary tables dropped when the batch ends.
#include "server/tsql/Execute.h"
#include "server/tsql/Functions.h"
#include "server/tsql/Program.h"
#include "server/store/Db.h"

#include <QDebug>
#include <QHash>
#include <QReadWriteLock>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace tsql {

namespace {

// Takes a client's SQL text through translation, checks and execution, and returns one result code
// with at most one row set. execute() gets a cached Program for the text, refuses it if
// translation failed or a single query was required, and otherwise hands it to a Runner made for
// that call. The Runner walks the ops in order; they share its variable slots, its running code
// and the first error recorded, and a failing op ends the walk. The result size limit and the
// procedure registry outlive the calls and are shared between threads, hence the atomic and the
// lock.
std::atomic<qint64> g_maxResultBytes{qint64(256) << 20};

struct ProcRegistry {
    QReadWriteLock lock;
    QHash<QString, Procedure> procs;
};

// A function-local static is built on first use, so registerProcedure() may be called even while
// other globals are still being initialised.
ProcRegistry& procRegistry()
{
    static ProcRegistry r;
    return r;
}

// The catalogue changes a client may make with SQL; every other change goes through the
// account-set methods.
bool catalogueChangeAllowed(const Op& op)
{
    auto is = [&](const char* t) { return op.table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (op.change == Op::Update && is("TovraDataBaseQX")) {
        // One column outside these two refuses the whole statement: setting DBCaption alone
        // passes, setting DBCaption together with a third column does not.
        for (const QString& c : op.setColumns)
            if (c.compare(QLatin1String("DBCaption"), Qt::CaseInsensitive) != 0 &&
                c.compare(QLatin1String("UseServerDate"), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    }
    if (op.change == Op::Insert && is("TovraDataBaseCW"))
        return true;
    if (op.change == Op::Delete && is("UploadAppServer"))
        return true;
    return false;
}

// Asking SQLite about "rowid" yields the flags of the INTEGER PRIMARY KEY column when the table
// declares one, so its name need not be known. A view or a WITHOUT ROWID table makes the call
// fail, which counts as no identity.
bool hasIdentity(sqlite3* h, const QString& schema, const QString& table)
{
    int autoinc = 0;
    const QByteArray s = schema.toUtf8(), t = table.toUtf8();
    if (sqlite3_table_column_metadata(h, s.isEmpty() ? nullptr : s.constData(), t.constData(), "rowid", nullptr, nullptr,
                                      nullptr, nullptr, &autoinc) != SQLITE_OK)
        return false;
    return autoinc != 0;
}

// Makes a name usable as an SQL identifier by doubling inner quotes: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

// Runs one Program once. It keeps references to the database, context and program, so all three
// must outlive it; execute() holds the program in a local for that reason.
class Runner {
public:
    Runner(store::Db& db, const Context& ctx, const Program& prog)
        : m_db(db), m_ctx(ctx), m_prog(prog), m_onCatalogue(ctx.catalogue == &db)
    {
        m_main = db.handle();
        m_cat = ctx.catalogue ? ctx.catalogue->handle() : nullptr;
        m_vars.resize(size_t(prog.varCount));
    }

    ExecResult run()
    {
        ExecResult r;
        if (m_prog.catalogue && !m_cat) {
            r.error = QStringLiteral("the master catalogue is not open on this connection");
            return r;
        }
        // False when the connection's own database is the catalogue: both handles are then the
        // same, and a second savepoint, client mode or drop would hit the same connection twice.
        const bool catToo = m_prog.catalogue && m_cat && m_cat != m_main;
        if (m_prog.savepoint) {
            if (!exec(m_main, "SAVEPOINT ycb_batch") || (catToo && !exec(m_cat, "SAVEPOINT ycb_batch"))) {
                r.error = m_error;
                return r;
            }
        }
        bool ok;
        {
            // The client modes live in this inner block so that they are gone before the rollback,
            // release and temporary table drops below, which are the server's own statements.
            Permissions p;
            p.console = m_ctx.console;
            p.rightsAdmin = m_ctx.rightsAdmin;
            p.systemConfig = m_ctx.systemConfig;
            p.mayWrite = m_ctx.mayWrite;
            p.mayRead = m_ctx.mayRead;
            p.catalogue = m_onCatalogue;
            ClientMode mainMode(m_main, p);
            std::optional<ClientMode> catMode;
            if (catToo) {
                Permissions cp = p;
                cp.catalogue = true;
                catMode.emplace(m_cat, cp);
            }
            m_mainMode = &mainMode;
            m_catMode = catMode ? &*catMode : nullptr;
            ok = runOps(m_prog.ops, r);
            m_mainMode = m_catMode = nullptr;
        }
        if (m_prog.savepoint) {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so the RELEASE below has
            // to run after a failure as well as after a success.
            if (!ok) {
                exec(m_main, "ROLLBACK TO ycb_batch");
                if (catToo)
                    exec(m_cat, "ROLLBACK TO ycb_batch");
            }
            exec(m_main, "RELEASE ycb_batch");
            if (catToo)
                exec(m_cat, "RELEASE ycb_batch");
        }
        // IF EXISTS is needed because a batch that failed early may never have created the table,
        // or the rollback may already have removed it.
        for (const QString& t : m_prog.temps) {
            const QString drop = QStringLiteral("DROP TABLE IF EXISTS temp.") + quoted(t);
            exec(m_main, drop.toUtf8().constData());
            if (catToo)
                exec(m_cat, drop.toUtf8().constData());
        }
        if (!ok) {
            // Rows gathered by an earlier query of a failed batch are discarded. r.tooLarge is
            // left as it was set, so the caller can still tell an oversized result from other
            // errors.
            r.code = -1;
            r.error = m_error;
            r.hasRows = false;
            r.rows = {};
            return r;
        }
        r.code = m_code;
        return r;
    }

private:
    store::Db& m_db;
    const Context& m_ctx;
    const Program& m_prog;
    bool m_onCatalogue;
    sqlite3* m_main = nullptr;
    sqlite3* m_cat = nullptr;
    // Set only while runOps() is working; m_catMode also stays null when no separate catalogue
    // connection takes part. Users therefore test for null.
    ClientMode* m_mainMode = nullptr;
    ClientMode* m_catMode = nullptr;
    // Slots for the batch's variables: op.vars holds indexes into this, and SQL parameter i reads
    // slot i - 1.
    std::vector<QVariant> m_vars;
    // Code of the last op that set one: 0 for success, -2 for no rows, or a new identity value.
    // SetVar, Internal and If leave it alone, so an insert that yields 57 followed by a SetVar
    // still returns 57.
    qint64 m_code = -2; // nothing ran yet
    QString m_error;

    bool exec(sqlite3* h, const char* sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            if (m_error.isEmpty())
                m_error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Keeps the first error and returns false so that an op can end with "return fail(...)". Later
    // failures, such as one in the rollback, do not replace the message that explains the cause.
    bool fail(const QString& msg)
    {
        if (m_error.isEmpty()) {
            m_error = msg;
            // the authorizer's "not authorized" says no more: name what it protects
            for (ClientMode* mode : {m_mainMode, m_catMode}) {
                const QString why = mode ? mode->takeRefusal() : QString();
                if (!why.isEmpty())
                    m_error += QStringLiteral(": ") + why;
            }
        }
        return false;
    }

    sqlite3* handleFor(const Op& op) const { return op.catalogue ? m_cat : m_main; }
    // Also true for ops on the main handle when the client is connected to the catalogue itself,
    // so the catalogue rules cannot depend on op.catalogue alone.
    bool isCatalogue(const Op& op) const { return op.catalogue || m_onCatalogue; }

    void bindVars(store::Stmt& st, const Op& op)
    {
        if (!op.usesVars)
            return;
        // SQLite numbers parameters from 1 and reports the highest number in use. The loop stops
        // at the smaller of that and the slot count.
        const int n = sqlite3_bind_parameter_count(st.handle());
        for (int i = 1; i <= n && i <= int(m_vars.size()); ++i)
            st.bind(i, m_vars[size_t(i - 1)]);
    }

    bool runOps(const std::vector<Op>& ops, ExecResult& r)
    {
        for (const Op& op : ops)
            if (!runOp(op, r))
                return false;
        return true;
    }

    bool runOp(const Op& op, ExecResult& r)
    {
        sqlite3* h = handleFor(op);
        switch (op.kind) {
        case Op::NoOp:
            m_code = 0;
            return true;
        case Op::Checkpoint: {
            // The log of a WAL database is emptied by a checkpoint; one that other readers hold
            // back ends partly done, which is still a success.
            const int rc = sqlite3_wal_checkpoint_v2(m_main, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            // SQLITE_LOCKED is also what a checkpoint gets when this same connection has a
            // transaction open.
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                return fail(QString::fromUtf8(sqlite3_errmsg(m_main)));
            m_code = 0;
            return true;
        }
        case Op::Query: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            bindVars(st, op);
            wire::Packet p;
            QString err;
            bool tooLarge = false;
            // Read once, so the check and the message agree even if setMaxResultBytes() runs
            // meanwhile. The shift by 20 turns bytes into MB: 268435456 gives 256.
            const qint64 limit = g_maxResultBytes.load();
            if (!store::stmtToPacket(st, &p, &err, limit, &tooLarge)) {
                if (tooLarge) {
                    r.tooLarge = true;
                    return fail(QStringLiteral("查询结果太大，请缩小查询范围（一次查询的结果最多 %1 MB）").arg(limit >> 20));
                }
                return fail(err);
            }
            // An empty result still counts as having rows, with code -2, so its packet reaches the
            // caller. A later query in the batch replaces the rows of an earlier one.
            m_code = p.rows.isEmpty() ? -2 : 0;
            r.hasRows = true;
            r.rows = std::move(p);
            return true;
        }
        case Op::Assign: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            bindVars(st, op);
            bool any = false;
            // Each row overwrites the variables, so the last one wins: rows 3, 5, 8 leave 8. With
            // no row at all they keep their former values.
            while (st.step()) {
                any = true;
                for (size_t i = 0; i < op.vars.size() && int(i) < st.columnCount(); ++i)
                    m_vars[size_t(op.vars[i])] = st.value(int(i));
            }
            if (!st.error().isEmpty())
                return fail(st.error());
            m_code = any ? 0 : -2;
            return true;
        }
        case Op::SetVar: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            bindVars(st, op);
            if (st.step())
                m_vars[size_t(op.vars[0])] = st.value(0);
            if (!st.error().isEmpty())
                return fail(st.error());
            return true;
        }
        case Op::Change: {
            ClientMode* mode = op.catalogue && m_catMode ? m_catMode : m_mainMode;
            if (isCatalogue(op)) {
                if (!catalogueChangeAllowed(op))
                    return fail(QStringLiteral("changes to the account-set catalogue (%1) go through the account-set methods").arg(op.table));
                // SQLite calls the authorizer while it prepares a statement, so the table is
                // opened for writing just around the construction of st and closed again before
                // anything can return or step.
                if (mode)
                    mode->setCatalogueWrites({op.table});
            }
            // Reads are authorised during preparation too, so comparing the counter before and
            // after it catches a hidden column before a row is changed.
            const int hiddenBefore = m_mainMode ? m_mainMode->hiddenReads() : 0;
            store::Stmt st(h, op.sql);
            if (mode && isCatalogue(op))
                mode->setCatalogueWrites({});
            if (!st.ok())
                return fail(st.error());
            // What the operator may not see reads as NULL, which a change would store.
            if (m_mainMode && m_mainMode->hiddenReads() != hiddenBefore)
                return fail(QStringLiteral("the change reads values the operator's rights hide"));
            bindVars(st, op);
            while (st.step()) {}
            if (!st.error().isEmpty())
                return fail(st.error());
            const int n = sqlite3_changes(h);
            m_code = n > 0 ? 0 : -2;
            // Only a single-row insert reports its identity: one row that gets id 57 returns 57,
            // three rows return 0, and an INSERT ... SELECT that finds nothing returns -2.
            if (op.change == Op::Insert && n == 1 && hasIdentity(h, op.schema, op.table))
                m_code = sqlite3_last_insert_rowid(h);
            return true;
        }
        case Op::CreateTemp: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            bindVars(st, op);
            while (st.step()) {}
            if (!st.error().isEmpty())
                return fail(st.error());
            // sqlite3_changes() does not count rows written by CREATE TABLE ... AS, so the new
            // table is counted instead.
            const QVariant n = store::scalar(h, QStringLiteral("SELECT count(*) FROM temp.") + quoted(op.tempTable));
            m_code = n.toLongLong() > 0 ? 0 : -2;
            return true;
        }
        case Op::Ddl: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            while (st.step()) {}
            if (!st.error().isEmpty())
                return fail(st.error());
            m_code = 0;
            return true;
        }
        case Op::Internal: {
            ClientMode* mode = op.catalogue && m_catMode ? m_catMode : m_mainMode;
            if (mode)
                mode->suspend(true);
            // the identity reset of TRUNCATE: without any AUTOINCREMENT table there is nothing to reset
            char* msg = nullptr;
            sqlite3_exec(h, op.sql.toUtf8().constData(), nullptr, nullptr, &msg);
            sqlite3_free(msg);
            if (mode)
                mode->suspend(false);
            return true;
        }
        case Op::If: {
            store::Stmt st(h, op.sql);
            if (!st.ok())
                return fail(st.error());
            bindVars(st, op);
            const bool yes = st.step() && st.integer(0) != 0;
            // A failed step also makes yes false, so the error must be checked before branching or
            // the ELSE part would run.
            if (!st.error().isEmpty())
                return fail(st.error());
            return runOps(yes ? op.thenOps : op.elseOps, r);
        }
        case Op::Proc: {
            Procedure proc;
            {
                ProcRegistry& reg = procRegistry();
                QReadLocker lock(&reg.lock);
                // The procedure is copied out under the lock and called after its release, so a
                // long run does not hold up registration. Keys are stored in upper case and this
                // lookup does not fold case, so op.proc must already be upper case.
                proc = reg.procs.value(op.proc);
            }
            if (!proc)
                return fail(QStringLiteral("procedure %1 is not available").arg(op.proc));
            // a procedure is server code: it runs its own SQL without the client checks
            if (m_mainMode)
                m_mainMode->suspend(true);
            ExecResult pr = proc(m_db, op.args, m_ctx);
            if (m_mainMode)
                m_mainMode->suspend(false);
            if (pr.code == -1)
                return fail(pr.error.isEmpty() ? QStringLiteral("procedure %1 failed").arg(op.proc) : pr.error);
            m_code = pr.code;
            // A procedure that returns no rows leaves those of an earlier query in place.
            if (pr.hasRows) {
                r.hasRows = true;
                r.rows = std::move(pr.rows);
            }
            return true;
        }
        }
        return fail(QStringLiteral("unknown step"));
    }
};

} // namespace

ExecResult execute(store::Db& db, const QString& text, const Context& ctx)
{
    sqlite3* cat = ctx.catalogue ? ctx.catalogue->handle() : nullptr;
    auto prog = cachedProgram(text, ctx.catalogue == &db ? cat : db.handle(), cat);
    ExecResult r;
    if (!prog->error.isEmpty()) {
        r.code = -1;
        r.error = prog->error;
    } else if (ctx.singleQuery && (prog->ops.size() != 1 || prog->ops.front().kind != Op::Query)) {
        r.code = -1;
        r.error = QStringLiteral("one query is expected here, not a batch or a change");
    } else {
        Runner runner(db, ctx, *prog);
        r = runner.run();
    }
    if (r.code == -1)
        // Both may carry a client's text of any length: the log keeps their start.
        qWarning().noquote() << "SQL refused:" << (r.error.size() > 600 ? r.error.left(600) + QStringLiteral(" ...") : r.error)
                             << "| text:" << (text.size() > 600 ? text.left(600) + QStringLiteral(" ...") : text);
    return r;
}

void setMaxResultBytes(qint64 bytes)
{
    // A negative size is stored as 0. Queries that have already read the limit keep the old one.
    g_maxResultBytes = std::max<qint64>(0, bytes);
}

qint64 maxResultBytes()
{
    return g_maxResultBytes.load();
}

void registerProcedure(const QString& name, Procedure proc)
{
    ProcRegistry& reg = procRegistry();
    QWriteLocker lock(&reg.lock);
    // Registering a name again, in whatever case, replaces the earlier procedure.
    reg.procs.insert(name.toUpper(), std::move(proc));
}

} // namespace tsql
