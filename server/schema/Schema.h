#pragma once
// The account-set schema, its migrations and seed rows, and the master catalogue.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace store { class Db; }

namespace schema {

// The version an account set has after the last migration.
inline constexpr const char* kTabVersion = "QX9.55";

// Creates every table of a new account set and the rows a new set needs (the system
// administrator "00000" with an empty password, system accounts, options, parameters, roots).
// On a set that already has tables it only upgrades it.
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

// ---- migrations -------------------------------------------------------------------------------

// One numbered schema step. A step only adds: new tables, views, indexes, triggers, or columns
// through ALTER TABLE ADD COLUMN. `version` is what TabVersion and ProVersion read after it.
struct Migration {
    int number = 0;
    QString name;
    QString sql;
    QString version;
};

// The built-in migrations in order; the last one's version is kTabVersion.
const QList<Migration>& migrations();
// The number of the last migration applied to the set (0 for an empty file).
int schemaLevel(store::Db& db);
// Applies the steps of `list` above the set's level and up to `upTo` (all when negative), in
// order, in one transaction (a savepoint when the caller has one open); on failure the set is
// left as it was. Writes TabVersion and ProVersion of the last step applied.
bool applyMigrations(store::Db& db, const QList<Migration>& list, int upTo, QString* error);

// ---- class trees of the master data -------------------------------------------------------------

// Master-data tables: SelfID is a path of 5-character segments under the root "00000" (top
// classes "00001".., their children "0000100001"..; at most 25 characters), ParentID the parent's
// SelfID, NodeSum the number of live children (> 0: a class), NodeIndex the level (root 0).
const QStringList& masterTables();
bool isMasterTable(const QString& table);

// The SelfID the next child of `parentId` gets; empty (and `error`) when the parent is missing,
// too deep or full.
QString nextChildSelfID(store::Db& db, const QString& table, const QString& parentId,
                        QString* error = nullptr);
// Inserts a record under `parentId` with the given column values (names checked against the
// table) and keeps the parent's NodeSum; returns the new IndexID, -1 on failure.
qint64 insertTreeRow(store::Db& db, const QString& table, const QString& parentId,
                     const QVariantMap& values, QString* selfId, QString* error = nullptr);
// Moves a record (and what lies under it) to `newParentId`: it gets the next SelfID there, every
// column that refers to a record of this table follows the new ID, and both parents' NodeSum
// stay right. Returns the new SelfID, empty on failure.
QString moveTreeRow(store::Db& db, const QString& table, const QString& selfId,
                    const QString& newParentId, QString* error = nullptr);
// The record (and what lies under it) takes `newId`, a free SelfID under the same parent, and
// every reference follows it as in a move. Returns the new SelfID, empty on failure.
QString renumberTreeRow(store::Db& db, const QString& table, const QString& selfId, const QString& newId,
                        QString* error = nullptr);
// Deletes a record that has no live children (soft: marks it deleted) and keeps the parent's
// NodeSum. The root cannot be deleted.
bool deleteTreeRow(store::Db& db, const QString& table, const QString& selfId, bool soft,
                   QString* error = nullptr);
// Recomputes NodeSum, NodeCount, NodeIndex and ParentIndexID of a whole table.
bool recountTree(store::Db& db, const QString& table, QString* error = nullptr);

// Column names that hold SelfIDs of `table` in other tables (WareID for goods, ...).
QStringList referenceColumns(const QString& table);

} // namespace schema
