// SQL text built by the client, run through the translator with the session's operator.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/CoreRights.h"
#include "server/store/Db.h"
#include "server/store/Store.h"
#include "server/tsql/Execute.h"

#include <QDir>

namespace server {

namespace {

const QString kQueryProvider2 = QStringLiteral("QueryProvider2");
constexpr int kRightSystemConfig = 576;

// The catalogue for a text that names Master.dbo (the account-set captions, the upload queue);
// what a client may change there is the translator's rule.
std::unique_ptr<store::Db> catalogueFor(Call& c, const QString& text)
{
    if (!text.contains(QLatin1String("master."), Qt::CaseInsensitive))
        return nullptr;
    QString error;
    auto master = store::Db::open(QDir(c.session().store().dataDir()).filePath(QStringLiteral("master.db")), &error);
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
    ctx.userId = c.userId();
    // Client SQL may change no more than the methods for the same data: the options need the
    // right of the options method; operators and rights change only through their methods.
    ctx.systemConfig = rightsTextGrants(c.userId(), c.rights(), kRightSystemConfig, 1);
    const std::unique_ptr<store::Db> master = catalogueFor(c, text);
    ctx.catalogue = master.get();
    tsql::ExecResult r = tsql::execute(*c.db(), text, ctx);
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
