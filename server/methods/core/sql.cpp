// SQL text built by the client, run through the translator with the session's operator.
#include "server/core/Dispatcher.h"
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Store.h"
#include "server/tsql/Execute.h"

#include <QDir>
#include <sqlite3.h>

namespace server {

namespace {

using md::kQueryProvider2;

void openSetName(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray& name = *static_cast<const QByteArray*>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

// The catalogue for a text that names Master.dbo (the account-set captions, the upload queue);
// what a client may change there is the translator's rule, and the caption it may change is that
// of the account set it works in: the catalogue connection is this call's own, and refuses
// changes to the row of another set.
std::unique_ptr<store::Db> catalogueFor(Call& c, const QString& text)
{
    if (!text.contains(QLatin1String("master."), Qt::CaseInsensitive))
        return nullptr;
    QString error;
    auto master = store::Db::open(QDir(c.session().store().dataDir()).filePath(QStringLiteral("master.db")), &error);
    if (master) {
        auto* name = new QByteArray(c.session().accountSet().toUtf8());
        sqlite3_create_function_v2(master->handle(), "ycb_open_set", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, name,
                                   openSetName, nullptr, nullptr, [](void* p) { delete static_cast<QByteArray*>(p); });
        if (!master->exec(QStringLiteral("CREATE TEMP TRIGGER ycb_open_set_only BEFORE UPDATE ON main.TovraDataBaseQX "
                                         "WHEN OLD.DBName <> ycb_open_set() COLLATE NOCASE BEGIN "
                                         "SELECT RAISE(ABORT, 'the row of another account set'); END"),
                          &error))
            master.reset();
    }
    if (!master)
        logLine(QStringLiteral("%1: catalogue not opened: %2").arg(c.session().peer(), error));
    return master;
}

void runSql(Call& c, const char* method)
{
    if (c.count() < 2)
        throw MethodError("malformed arguments: SQL text and result expected");
    if (!c.db())
        throw MethodError("no account set is open");
    const QString text = c.text(0);
    tsql::Context ctx;
    // Client SQL may change no more than the methods for the same data: the options need the
    // right of the options method; operators and rights change only through their methods.
    md::setClientSqlRules(c, ctx, true);
    const std::unique_ptr<store::Db> master = catalogueFor(c, text);
    ctx.catalogue = master.get();
    tsql::ExecResult r = tsql::execute(*c.db(), text, ctx);
    md::raiseIfTooLarge(c, r, kQueryProvider2);
    c.setResult(r.code);
    if (r.code >= 0 && r.hasRows)
        c.prepare(kQueryProvider2, std::move(r.rows));
    else if (r.code < 0 && !r.error.isEmpty())
        logLine(QStringLiteral("%1: %2 of %3 failed: %4")
                    .arg(c.session().peer(), QLatin1String(method), c.userId(), r.error));
}

// user, SQL text, placeholders, values (two arrays of the same length), var result: a
// user-defined report. Each placeholder is replaced, case-sensitively, by its value as a quoted
// text (embedded quotes doubled), so a value is never SQL; the text then runs read-only: a report
// that would change a table of the account set is refused (-1). Rows on QueryProvider2.
void runUserReport(Call& c)
{
    md::requireExactArgs(c, 5, "SrvUserReportQuery");
    c.requireOwnUser(0);
    if (!c.db())
        throw MethodError("no account set is open");
    QString text = c.text(1);
    const QStringList names = c.stringList(2), values = c.stringList(3);
    if (names.size() != values.size())
        throw MethodError("malformed arguments: one value per placeholder expected");
    for (int i = 0; i < names.size(); ++i) {
        if (!names[i].startsWith(QLatin1Char('@')) || names[i].size() < 2)
            throw MethodError("malformed arguments: placeholders begin with @");
        QString v = values[i];
        text.replace(names[i], QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
    }
    tsql::Context ctx;
    md::setClientSqlRules(c, ctx, false);
    tsql::ExecResult r = tsql::execute(*c.db(), text, ctx);
    md::raiseIfTooLarge(c, r, kQueryProvider2);
    c.setResult(r.code);
    if (r.code >= 0 && r.hasRows)
        c.prepare(kQueryProvider2, std::move(r.rows));
    else
        c.clearPrepared(kQueryProvider2);
    if (r.code < 0 && !r.error.isEmpty())
        logLine(QStringLiteral("%1: a user report of %2 failed: %3").arg(c.session().peer(), c.userId(), r.error));
}

// 1225: SQL text, query flag, var result: the SQL console, the super user's alone. The text runs
// under the authorizer as console text (schema changes allowed, the books still only as the guard
// allows). 0: the rows are ready on dspExecSQL; 100: it ran and gave no rows (or none were asked
// for); a failure is raised with its reason, which the console shows.
void runConsoleSql(Call& c)
{
    md::requireExactArgs(c, 3, "SrvPrepareAdoSQL");
    if (!c.isAdmin())
        throw MethodError("refused: the SQL console is the super user's");
    if (!c.db())
        throw MethodError("no account set is open");
    tsql::Context ctx;
    ctx.userId = c.userId();
    ctx.console = true;
    ctx.systemConfig = true;
    tsql::ExecResult r = tsql::execute(*c.db(), c.text(0), ctx);
    c.clearPrepared(QStringLiteral("dspExecSQL"));
    if (r.code == -1) {
        logLine(QStringLiteral("%1: console text failed: %2").arg(c.session().peer(), r.error));
        throw MethodError((QStringLiteral("SQL执行失败：") + r.error).toStdString());
    }
    if (r.hasRows && c.arg(1).toBool()) {
        c.prepare(QStringLiteral("dspExecSQL"), std::move(r.rows));
        return c.setResult(0);
    }
    c.setResult(100);
}

} // namespace

void registerSqlMethods()
{
    setClientSqlRulesOfCommands([](Call& c, tsql::Context& ctx) { md::setClientSqlRules(c, ctx, true); });
    Registry& r = Registry::instance();
    r.add({1223, QStringLiteral("SrvPrepareSQL"), Access::Operator, Tx::None,
           [](Call& c) { runSql(c, "SrvPrepareSQL"); }});
    r.add({0, QStringLiteral("ExecuteSQL"), Access::Operator, Tx::None, [](Call& c) { runSql(c, "ExecuteSQL"); }});
    r.add({1225, QStringLiteral("SrvPrepareAdoSQL"), Access::Operator, Tx::None, runConsoleSql});
    r.add({0, QStringLiteral("SrvUserReportQuery"), Access::Operator, Tx::None, runUserReport});
}

} // namespace server
