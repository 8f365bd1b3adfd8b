#pragma once
// The data module: the one connection to the application server, the gateway every server call
// goes through, the shared client datasets and the connection settings of the login.
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

#include <QPointer>
#include <QObject>
#include <functional>

// True when `host` holds only digits, commas and dots and exactly three dots.
bool IsDottedAddress(const QString& host);
// "本地计算机" -> host name "Localhost" (with the embedded fallback), a dotted address -> the
// connection's address, anything else -> its host name.
void ApplyHostText(TSocketConnection& connection, const QString& host);

// What the sign-off at shutdown reports about the workstation and the operator; the login
// context installs the provider once it exists.
struct TSignOffInfo {
    QString machineCode;
    QString userId;
    QString computerName;
    QString localIp;
    QString userName;
};
void SetSignOffInfoProvider(std::function<TSignOffInfo()> provider);
// Logs the operator in on the local offline server once its database is selected (the offline
// module installs it); without one, or when it fails, going offline fails.
void SetOfflineLogin(std::function<bool(TSocketConnection&)> login);

class TDataModule1 {
public:
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    TClientDataSet QueryDataSet;  // QueryProvider, filtered
    TSocketConnection ComConnect;
    TClientDataSet QueryDataSet2; // QueryProvider2
    TClientDataSet MemoDataSet;   // MemoProvider
    TClientDataSet BasicDataSet;  // BasicProvider
    TClientDataSet VchDataSet;    // VchProvider; keeps its state when closed
    TClientDataSet SubDataSet;    // SubProvider
    TSocketConnection LocalConnect;
    TClientDataSet LocalDataSet;  // QueryProvider2 on LocalConnect
    TClientDataSet AppSQLDataSet; // QueryProvider2

    // Connection settings of the login.
    QString ServerHost = QStringLiteral("localhost");
    QString ServerPortText = QStringLiteral("211");
    QString AccountDBName;        // the online account set's database
    QString OfflineDBName;
    QString TradeCode = QStringLiteral("QX");
    // The login tag the server hands out with ChangeDataBase; presented again on a reconnect,
    // it lets the server continue the operator's login on the new connection.
    QString LoginTag;
    // The login tag of the local offline server, kept apart so that going back online continues
    // the operator's login there.
    QString OfflineLoginTag;
    bool IsOnline = false;
    // ComConnect is on the local offline server (the last successful Reconnect went offline).
    bool WorkingOffline = false;
    int ReconnectFailures = 0;

    // A server text as the login shows it: "host" or "host:port" (a port that is not a number
    // gives 211). Sets ServerHost, ServerPortText and ComConnect's port.
    void ApplyServerText(const QString& serverText);

    // The gateway: probes, reconnects, asks, and returns only with an open connection; when the
    // user turns down reconnecting and the offline copy cannot be opened either, it raises
    // ServerConnectionError.
    TAppServer GetAppServer();
    void ProbeConnection();
    TAppServer AcquireAppServer();
    // Reopens ComConnect to the online server or the local offline one and selects the database;
    // true when the connection is open and the database selected.
    bool Reconnect(bool offline);

    // Resets a shared dataset after it closes so the next user starts clean.
    void QueryDataSetAfterClose(TClientDataSet& dataSet);

    // The main window registers itself here for message 1132.
    void SetMessageReceiver(QObject* receiver) { m_receiver = receiver; }
    QObject* MessageReceiver() const { return m_receiver; }

private:
    void postOnlineState(bool online);
    void signOff();

    QPointer<QObject> m_receiver;
};

extern TDataModule1* DataModule1;

// The process's data module's gateway (DataModule1 must exist).
TAppServer GetAppServer();
// Tells the user once that working offline is not available in this program.
void TellOfflineUnavailable();
QString GetAccountDBName();
void SetAccountDBName(const QString& name);
