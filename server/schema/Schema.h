#pragma once
// The account-set schema, its migrations and seed rows, and the master catalogue.
#include <QString>

namespace store { class Db; }

namespace schema {

// The version an account set has after the last migration.
inline constexpr const char* kTabVersion = "QX9.55";

// Creates every table of a new account set and the rows a new set needs (the system
// administrator "00000" with an empty password, system accounts, options, parameters, roots).
bool initAccountSet(store::Db& db, QString* error);
// Applies the migrations an older account set lacks, in order, in one transaction.
bool upgradeAccountSet(store::Db& db, QString* error);
// Creates the catalogue tables of master.db when missing.
bool initCatalogue(store::Db& db, QString* error);

// The defining query of a table function (AAAAAMR('00001') ...) for the operator `userId`, as a
// parenthesised SQLite subquery; empty when `name` is not a table function.
QString tableFunctionSql(const QString& name, const QString& userId);
// The table a <BILL_...> placeholder stands for; empty when unknown.
QString billPlaceholderTable(const QString& placeholder);

} // namespace schema
