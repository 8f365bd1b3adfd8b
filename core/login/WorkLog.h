#pragma once
// The work log kept by the server and the business date of new bills and log lines.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

struct TWorkLogState {
    bool Enabled = false;      // system option 95, set after login
    bool ServerDating = false; // the business date is the server's
    QDate LoginDate;
    QString LoginDateText;     // "YYYY-MM-DD"
};
TWorkLogState& WorkLogState();
// Sets the login date and its text together.
void SetLoginDate(const QDate& date);

// One line (user, company, "I", computer, IP, business date, module, action, detail). True when
// stored, or when the work log is off (then nothing is sent). A failed call gives false.
bool WriteWorkLog(const QString& module, const QString& action, const QString& detail);
QDate GetBusinessDate();
QString GetBusinessDateText();
// The business date as eight digits YYYYMMDD.
QString GetBusinessDateDigits();
// The server's clock; the local time when the call fails (the connection is then closed).
QDateTime GetServerTime();
// Folders on the server machine (1226): 0 the program folder, 2 the backup folder.
QString GetServerAppFolder();
QString GetServerBackupFolder();
