#pragma once
// Runs SQL Server text that a client sent against an account set, with one result-code rule:
// a SELECT that yields rows gives 0 and its rows; one that yields none gives -2; a change that
// touches rows gives 0, except an INSERT of one row into a table with an identity, which gives
// the new identity; a change that touches none gives -2; a batch gives the code of its last
// statement; a failure gives -1 and leaves nothing of its batch behind.
#include "wire/Packet.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace store { class Db; }

namespace tsql {

struct Context {
    QString userId;      // the session's operator, for the table functions
    bool console = false; // the SQL console: the operator holds its right
    // The master catalogue (master.db): statements on Master.dbo.X run there. Passing it as the
    // `db` of execute() runs the whole text on the catalogue. Changes to the catalogue are refused
    // except the few the client sends (account-set caption, finance list, upload queue).
    store::Db* catalogue = nullptr;
    // The operator may edit operators' rights (checked by the caller): changes to the record
    // rights AAAAAAM and to operators' rows other than their password are allowed.
    bool rightsAdmin = false;
    // The operator holds the system-settings right (checked by the caller): the numbered options
    // may be changed, as the options method allows.
    bool systemConfig = false;
    // Whether the operator may insert (SQLITE_INSERT), update or delete rows of `table`, decided by
    // the caller from the rights of the master-data lists; unset: no such limit.
    std::function<bool(const char* table, int action)> mayWrite;
    // SQLITE_OK, SQLITE_IGNORE (the column reads as NULL) or SQLITE_DENY for the operator's read
    // of `column` of `table`, decided by the caller from its rights; unset: no such limit.
    std::function<int(const char* table, const char* column)> mayRead;
    // One query is expected: a batch, or a text that changes anything, is refused.
    bool singleQuery = false;
};

struct ExecResult {
    qint64 code = -1;
    bool hasRows = false;  // the last row-yielding statement's rows are in `rows`
    wire::Packet rows;
    QString error;         // for the server log when code is -1
    bool tooLarge = false; // refused: the rows of a query would pass maxResultBytes(); `error` says so to the user
};

// The memory the rows of one query of client SQL may take in the server (see
// store::stmtToPacket); a larger query is refused. Process-wide; 0 for no limit.
void setMaxResultBytes(qint64 bytes);
qint64 maxResultBytes();

// Client SQL runs under an authorizer: no ATTACH/DETACH, PRAGMA, virtual tables or extensions;
// the books (stock, journals, balances, cards, passwords, rights, parameters) only as the guard's
// table of ClientGuard.cpp allows, the server's SRV_ tables never; password columns read as NULL;
// schema changes of the account set only on the console; temporary (#) tables always.
ExecResult execute(store::Db& db, const QString& text, const Context& ctx);

// Procedures a client calls by name ("AAAAAWF '00001', 3", "EXEC X ..."), registered by the
// areas that implement them at start-up. Arguments arrive positionally as constants.
using Procedure = std::function<ExecResult(store::Db& db, const QVariantList& args, const Context& ctx)>;
void registerProcedure(const QString& name, Procedure proc);

} // namespace tsql
