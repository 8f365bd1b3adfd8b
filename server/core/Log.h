#pragma once
// The server's log: one line per event on stderr, safe from any thread.
#include <QString>

namespace server {

// A line longer than a few hundred characters is cut, so that a client's text (a method name,
// an SQL text, an error that quotes one) cannot make the log grow by more than that per event.
void logLine(const QString& line);
// A client's text as it goes into a log line or an error reply: its start, and its length
// when cut.
QString clipped(const QString& text, qsizetype max = 80);
// Tests silence the log; the server's main leaves it on.
void setLogEnabled(bool on);

} // namespace server
