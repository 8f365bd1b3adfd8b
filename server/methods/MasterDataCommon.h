#pragma once
// Helpers the master-data and goods handlers share: the open account set, argument counts,
// statements, the operator's rights text and the per-record rights of AAAAAAM.
#include <QStringList>
#include <QVariantList>

namespace store { class Db; }

namespace server {

class Call;

namespace md {

store::Db& requireDb(Call& c);
void requireArgs(Call& c, int n, const char* method);
QString quoteIdent(const QString& name);

// Column names of a table in declaration order.
QStringList columnsOf(store::Db& db, const QString& table);

QVariant value(store::Db& db, const QString& sql, const QVariantList& binds = {});
// Runs one statement; on failure logs it under `area`, fills *error when given and returns false.
bool run(const char* area, store::Db& db, const QString& sql, const QVariantList& binds, QString* error = nullptr);

// Right `function` used in way `kind`; -1 is always held, 0 never (but by the administrator).
bool holdsRight(Call& c, int function, int kind);
void requireRight(Call& c, int function, int kind);

// opCode 1 add/classify, 2 modify/view/merge, 3 delete.
bool recordAllowed(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode);
void requireRecordRight(Call& c, store::Db& db, const QString& table, const QString& selfId, int opCode);

// A condition on the rows `t` of `table` that the operator may see: no refusing query right on
// the record, its classes or the root. Appends its binds.
QString visibleCondition(Call& c, const QString& table, QVariantList* binds);

} // namespace md
} // namespace server
