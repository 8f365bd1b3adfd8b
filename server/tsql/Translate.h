#pragma once
// The translator seen from outside: SQL Server text to SQLite text, and the fragments that
// server methods splice into their own queries.
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace tsql {

// The SQLite statements of a client text (control steps left out), for logs, tests and the
// benchmark. False and the reason when the text cannot run. `db` answers column types.
bool translate(const QString& text, QStringList* statements, QString* error, sqlite3* db = nullptr);

// A WHERE fragment that a client sends for a server query ("AND A.CarID = 56",
// "A.ParentID LIKE '1%' OR A.ParentID LIKE '2%'") as one parenthesised SQLite condition to be
// joined with AND; a leading AND is dropped. Anything but a single condition is refused.
bool translateCondition(const QString& fragment, QString* condition, QString* error, sqlite3* db = nullptr);

// Registers on a connection the functions that translated SQL calls (ycb_add, ycb_dateadd ...);
// execute() does it itself, a method that runs a translated condition in its own query calls it.
void prepareConnection(sqlite3* db);

// "105,233,4071": whole numbers separated by commas; an empty text gives an empty list.
bool parseIdList(const QString& text, QList<qint64>* ids);

// The query behind a table text ("[AAAAAFH]", "AAAAAMR('00001') Where ...",
// "AAAAAFT Where isStop = 0 Order By [ParentID]"), to run with execute().
QString tableTextQuery(const QString& tableText);

} // namespace tsql
