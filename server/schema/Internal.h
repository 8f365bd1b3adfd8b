#pragma once
// Helpers shared by the schema sources.
#include <QSet>
#include <QString>

namespace store { class Db; }

namespace schema::detail {

// Sets *error (when given) and answers false, for early returns.
inline bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString quoteIdent(const QString& name);
QString quoteText(const QString& text);
// Lower-case column names of a table; empty when the table does not exist.
QSet<QString> columnsOf(store::Db& db, const QString& table);

// One unit of work: BEGIN IMMEDIATE ... COMMIT, or a savepoint when a transaction is open.
// Rolled back unless committed.
class Scope {
public:
    Scope(store::Db& db, QString* error);
    ~Scope();
    bool ok() const { return m_ok; }
    bool commit(QString* error);

private:
    store::Db& m_db;
    bool m_ok = false;
    bool m_savepoint = false;
    bool m_done = false;
};

} // namespace schema::detail
