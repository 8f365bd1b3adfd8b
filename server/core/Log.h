#pragma once
// The server's log: one line per event on stderr, safe from any thread.
#include <QString>

namespace server {

void logLine(const QString& line);
// Tests silence the log; the server's main leaves it on.
void setLogEnabled(bool on);

} // namespace server
