// SQL text built by the client, run through the translator with the session's operator.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/tsql/Execute.h"

namespace server {

namespace {

const QString kQueryProvider2 = QStringLiteral("QueryProvider2");

void runSql(Call& c, const char* method)
{
    if (c.count() < 2)
        throw MethodError("malformed arguments: SQL text and result expected");
    if (!c.db())
        throw MethodError("no account set is open");
    tsql::Context ctx;
    ctx.userId = c.userId();
    tsql::ExecResult r = tsql::execute(*c.db(), c.text(0), ctx);
    c.setResult(r.code);
    if (r.code >= 0 && r.hasRows)
        c.prepare(kQueryProvider2, std::move(r.rows));
    else if (r.code < 0 && !r.error.isEmpty())
        logLine(QStringLiteral("%1: %2 of %3 failed: %4")
                    .arg(c.session().peer(), QLatin1String(method), c.userId(), r.error));
}

} // namespace

void registerSqlMethods()
{
    Registry& r = Registry::instance();
    r.add({1223, QStringLiteral("SrvPrepareSQL"), Access::Operator, Tx::None,
           [](Call& c) { runSql(c, "SrvPrepareSQL"); }});
    r.add({0, QStringLiteral("ExecuteSQL"), Access::Operator, Tx::None, [](Call& c) { runSql(c, "ExecuteSQL"); }});
}

} // namespace server
