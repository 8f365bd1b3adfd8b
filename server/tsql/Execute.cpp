// Placeholder until the translator lands: runs the text as SQLite SQL.
#include "server/tsql/Execute.h"
#include "server/store/Db.h"

namespace tsql {

ExecResult execute(store::Db& db, const QString& text, const Context&)
{
    ExecResult r;
    wire::Packet p;
    QString err;
    if (!store::queryPacket(db.handle(), text, {}, &p, &err)) {
        r.code = -1;
        r.error = err;
        return r;
    }
    if (!p.fields.isEmpty()) {
        r.code = p.rows.isEmpty() ? -2 : 0;
        r.hasRows = true;
        r.rows = std::move(p);
    } else {
        r.code = db.changes() > 0 ? 0 : -2;
    }
    return r;
}

} // namespace tsql
