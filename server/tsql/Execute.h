#pragma once
// Runs SQL Server text that a client sent against an account set, with one result-code rule:
// a SELECT that yields rows gives 0 and its rows; one that yields none gives -2; a change that
// touches rows gives 0, except an INSERT of one row into a table with an identity, which gives
// the new identity; a change that touches none gives -2; a batch gives the code of its last
// statement; a failure gives -1 and leaves nothing of its batch behind.
#include "wire/Packet.h"

#include <QString>

namespace store { class Db; }

namespace tsql {

struct Context {
    QString userId;      // the session's operator, for the table functions
    bool console = false; // the SQL console: the operator holds its right
};

struct ExecResult {
    qint64 code = -1;
    bool hasRows = false;  // the last row-yielding statement's rows are in `rows`
    wire::Packet rows;
    QString error;         // for the server log when code is -1
};

ExecResult execute(store::Db& db, const QString& text, const Context& ctx);

} // namespace tsql
