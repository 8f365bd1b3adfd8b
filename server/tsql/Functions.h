#pragma once
// SQLite functions that carry SQL Server semantics, the date-time text form, and the per-connection
// state (functions registered once, the authorizer of client SQL).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

struct sqlite3;

namespace tsql { struct ConnState; }

namespace tsql {

// Date-times are stored as text "yyyy-MM-dd HH:mm:ss" (".zzz" added when there are
// milliseconds), the layout of the database layer, so that texts compare as the date-times
// they stand for.
struct DateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
};
bool parseDateTime(QStringView text, DateTime* out, bool* hasDate = nullptr);
QString formatDateTime(const DateTime& dt);
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 daysFromCivil(int y, int m, int d);

// What client SQL may do on one connection while it runs (see the authorizer).
struct Permissions {
    bool console = false;     // the SQL console: schema changes of the account set allowed
    bool rightsAdmin = false; // the operator edits operators' rights
    bool systemConfig = false; // the operator holds the system-settings right (options)
    bool catalogue = false;   // the connection is the master catalogue
    std::function<bool(const char* table, int action)> mayWrite; // see Context::mayWrite
    std::function<int(const char* table, const char* column)> mayRead; // see Context::mayRead
    QStringList catalogueWrites; // catalogue tables the running statement may change
};

// Registers the functions and the authorizer on a connection the first time it is seen.
void prepareConnection(sqlite3* db);
// Client mode on a connection: the authorizer checks every statement prepared until it ends.
class ClientMode {
public:
    ClientMode(sqlite3* db, const Permissions& p);
    ~ClientMode();
    ClientMode(const ClientMode&) = delete;
    ClientMode& operator=(const ClientMode&) = delete;
    void setCatalogueWrites(const QStringList& tables);
    // Lifts the checks for statements the server itself runs in the middle of a batch.
    void suspend(bool on);
    // Why the authorizer last refused a statement (empty when it did not), cleared by the call.
    QString takeRefusal();
    // How many column reads the read rule gave as NULL so far: a statement prepared in between
    // read what the operator may not see.
    int hiddenReads() const;

private:
    ConnState* m_state;
    bool m_prevActive;
    bool m_prevSuspended;
    Permissions m_prev;
};

} // namespace tsql
