/*
 * Supplies the business date for bills and log lines and sends work-log entries to the server. The
 * date comes from the login date or, with ServerDating on, from the server's clock, so asking for
 * it may then cost a server call. One shared state object holds the switches and the login date.
 */
#include "core/login/WorkLog.h"

#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/DateUtils.h"
#include "core/util/FileUtils.h"

#include <QtCore/QStringList>

TWorkLogState& WorkLogState()
{
    static TWorkLogState state;
    return state;
}

void SetLoginDate(const QDate& date)
{
    WorkLogState().LoginDate = date;
    WorkLogState().LoginDateText = DateToText(date);
}

QDateTime GetServerTime()
{
    // Taken before the call because it is both the call's argument and the answer if the call
    // fails.
    const QDateTime local = QDateTime::currentDateTime();
    try {
        return SrvGetServerTime(local);
    } catch (const ServerError&) {
        if (DataModule1)
            DataModule1->ComConnect.Close();
        return local;
    }
}

QDate GetBusinessDate()
{
    const TWorkLogState& s = WorkLogState();
    // Without a valid login date the local calendar day is used.
    if (!s.ServerDating)
        return s.LoginDate.isValid() ? s.LoginDate : QDate::currentDate();
    return GetServerTime().date();
}

QString GetBusinessDateText()
{
    const TWorkLogState& s = WorkLogState();
    if (!s.ServerDating && !s.LoginDateText.isEmpty())
        return s.LoginDateText;
    return DateToText(GetBusinessDate());
}

QString GetBusinessDateDigits() { return GetBusinessDate().toString(QStringLiteral("yyyyMMdd")); }

bool WriteWorkLog(const QString& module, const QString& action, const QString& detail)
{
    if (!WorkLogState().Enabled)
        return true;
    try {
        // The order of these eleven texts is fixed; the last two are sent empty. With ServerDating
        // on, the date text makes its own server call first.
        const QStringList texts{GetUserID(), GetCompanyID(), QStringLiteral("I"), GetLocalComputerName(),
                                GetLocalIP(), GetBusinessDateText(), module, action, detail, QString(), QString()};
        return SrvWriteWorkLog(texts) == 0;
    } catch (const ServerError&) {
        // Logging never blocks the user's action.
        return false;
    }
}

QString GetServerAppFolder() { return SrvGetServerFolder(0); }
QString GetServerBackupFolder() { return SrvGetServerFolder(2); }
