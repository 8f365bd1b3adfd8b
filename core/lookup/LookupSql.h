#pragma once
// The pull sequence the lookups share: the SQL text runs through SrvPrepareSQL into the data
// module's QueryDataSet2, the first row is read and the dataset closed again. Private to the
// lookups of this folder.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TClientDataSet;

namespace ycb::lookup {

// Runs `sql`; on a result of 0 or more with at least one row calls `read` on the dataset at
// its first row. Returns whether a row was read. The dataset is closed afterwards.
bool queryFirstRow(const QString& sql, const std::function<void(TClientDataSet&)>& read);
// Calls `read` on every row; false when the call failed (a negative result).
bool queryRows(const QString& sql, const std::function<void(TClientDataSet&)>& read);
// The first row's text of `column` (the first column when empty); empty when not found.
QString firstText(const QString& sql, const QString& column = {});
// A column's text of the current row; empty when the dataset has no such field.
QString fieldText(const TClientDataSet& ds, const QString& column);
// `name` in square brackets, closing brackets doubled: an identifier the program chose.
QString bracket(const QString& name);

} // namespace ycb::lookup
