#pragma once
// The books as client SQL sees them: which tables and columns a client's statement may write or
// read. Only the server's methods change stock, journals, balances, cards, passwords and rights;
// they run their own SQL without these checks.
#include <QString>

namespace tsql {

struct Permissions;

namespace guard {

// SQLITE_OK, SQLITE_IGNORE or SQLITE_DENY for a client statement that inserts into, deletes from
// or (naming `column`) updates `table`; on a refusal `why` says what the table protects.
int checkWrite(int action, const char* table, const char* column, const Permissions& p, QString* why);
// The same for a read of `column` of `table`: the server's own tables and SQLite's virtual tables
// are refused, password columns read as NULL.
int checkRead(const char* table, const char* column, QString* why);
// A temporary table, view or index of this name would stand in for a guarded table in the
// statements the server runs later on the connection.
bool shadowsGuarded(const char* name);

} // namespace guard

} // namespace tsql
