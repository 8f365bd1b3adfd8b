/*
 * Keeps ComConnect usable for the program's server calls. GetAppServer probes the link,
 * AcquireAppServer loops until it has an open one or gives up, and Reconnect does the work in a
 * fixed order: close, pick the target, open, ConnectDb, ChangeDataBase and, offline, the
 * operator's login. ReconnectFailures ties the last two together: Reconnect counts failed attempts
 * in it, and AcquireAppServer reads it to decide when the user is asked. WorkingOffline selects
 * the server a silent reconnect goes to and changes only after a complete success.
 */
#include "core/server/DataModule.h"

#include "core/server/Calls.h"
#include "core/server/Prompt.h"
#include "core/server/WindowMessage.h"

TDataModule1* DataModule1 = nullptr;

namespace {

const char16_t kLocalComputer[] = u"本地计算机";

std::function<TSignOffInfo()>& signOffProvider()
{
    static std::function<TSignOffInfo()> provider;
    return provider;
}

std::function<bool(TSocketConnection&)>& offlineLogin()
{
    static std::function<bool(TSocketConnection&)> login;
    return login;
}

void bind(TClientDataSet& ds, const char* name, const char* provider, TSocketConnection& connection)
{
    ds.Name = QLatin1String(name);
    ds.ProviderName = QLatin1String(provider);
    ds.RemoteServer = &connection;
}

} // namespace

bool IsDottedAddress(const QString& host)
{
    int dots = 0;
    for (const QChar c : host) {
        if (c == u'.')
            ++dots;
        else if (!(c >= u'0' && c <= u'9') && c != u',')
            return false;
    }
    return dots == 3;
}

void ApplyHostText(TSocketConnection& connection, const QString& host)
{
    // Cleared first so that a fallback allowed for the local computer does not carry over to the
    // next host. A typed "localhost" takes the last branch and gets no fallback.
    connection.AllowEmbedded = false;
    if (host == QStringView(kLocalComputer)) {
        connection.SetHost(QStringLiteral("Localhost"));
        connection.AllowEmbedded = true;
    } else if (IsDottedAddress(host)) {
        connection.SetAddress(host);
    } else {
        connection.SetHost(host);
    }
}

void SetSignOffInfoProvider(std::function<TSignOffInfo()> provider)
{
    signOffProvider() = std::move(provider);
}

void SetOfflineLogin(std::function<bool(TSocketConnection&)> login)
{
    offlineLogin() = std::move(login);
}

TDataModule1::TDataModule1()
{
    bind(QueryDataSet, "QueryDataSet", "QueryProvider", ComConnect);
    bind(QueryDataSet2, "QueryDataSet2", "QueryProvider2", ComConnect);
    bind(MemoDataSet, "MemoDataSet", "MemoProvider", ComConnect);
    bind(BasicDataSet, "BasicDataSet", "BasicProvider", ComConnect);
    bind(VchDataSet, "VchDataSet", "VchProvider", ComConnect);
    bind(SubDataSet, "SubDataSet", "SubProvider", ComConnect);
    bind(LocalDataSet, "LocalDataSet", "QueryProvider2", LocalConnect);
    bind(AppSQLDataSet, "AppSQLDataSet", "QueryProvider2", ComConnect);
    QueryDataSet.SetFiltered(true);
    auto afterClose = [this](TClientDataSet& ds) { QueryDataSetAfterClose(ds); };
    // VchDataSet is left out, so this handler does not reset its parameters, filter and index.
    for (TClientDataSet* ds : {&QueryDataSet, &QueryDataSet2, &MemoDataSet, &BasicDataSet,
                               &SubDataSet, &LocalDataSet, &AppSQLDataSet})
        ds->AfterClose = afterClose;
    ComConnect.Tag = 3;
    ComConnect.SetHost(QStringLiteral("localhost"));
    LocalConnect.SetHost(QStringLiteral("localhost"));
    ReconnectFailures = 0;
    DataModule1 = this;
}

TDataModule1::~TDataModule1()
{
    if (ComConnect.Connected()) {
        // An exception must not leave a destructor, so whatever the sign-off throws ends here.
        try {
            // The program is ending: a server that does not answer must not hold it up.
            ComConnect.SetCallTimeoutMs(3000);
            signOff();
        } catch (...) {
            // Shutting down: a failed sign-off has no one to report to.
        }
    }
    // A module created later may have replaced the pointer; then it is left alone.
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

void TDataModule1::signOff()
{
    // Without a provider the workstation and operator fields go out empty; the database name and
    // login tag are still sent.
    const TSignOffInfo info = signOffProvider() ? signOffProvider()() : TSignOffInfo{};
    SrvSignOff(ComConnect, {info.machineCode, AccountDBName, info.userId, info.computerName,
                            info.localIp, info.userName, LoginTag});
}

void TDataModule1::ApplyServerText(const QString& serverText)
{
    // Without a colon only the host changes, and the port stays as it was.
    if (!serverText.contains(u':')) {
        ServerHost = serverText.trimmed();
        return;
    }
    QStringList items;
    // Blank parts are dropped and the rest trimmed: " srv : 8080 " gives "srv" and 8080, while
    // "srv:" leaves the port text empty and the port at 211.
    for (const QString& part : serverText.split(u':'))
        if (!part.trimmed().isEmpty())
            items.append(part.trimmed());
    ServerHost = items.value(0);
    ServerPortText = items.value(1);
    bool ok = false;
    const int port = ServerPortText.toInt(&ok);
    // "70000" is a number but out of range, so it also gives 211; ServerPortText still holds what
    // was entered.
    ComConnect.Port = ok && port > 0 && port <= 65535 ? port : TSocketConnection::kDefaultPort;
}

TAppServer TDataModule1::GetAppServer()
{
    ProbeConnection();
    return AcquireAppServer();
}

void TDataModule1::ProbeConnection()
{
    try {
        TestConnState(ComConnect);
    } catch (const std::exception&) {
        ComConnect.Close();
    }
}

TAppServer TDataModule1::AcquireAppServer()
{
    // Starting from 0, three reconnects that end without a connection raise the failure count to
    // 3, and the next round asks the user.
    for (;;) {
        if (ComConnect.Connected()) {
            try {
                return ComConnect.AppServer();
            } catch (const std::exception&) {
                Reconnect(WorkingOffline);
                continue;
            }
        }
        if (ReconnectFailures < 3) {
            Reconnect(WorkingOffline);
            continue;
        }
        const QString answer = PromptMessage(
            QStringLiteral("提示"),
            QStringLiteral("客户端和服务连接中断，可能是网络断开或服务器已关闭，\r点[确定]重新连接，[取消]进入离线模式。"),
            QStringLiteral("myokcancel"));
        if (answer == QLatin1String("myok")) {
            // Resetting the count gives the user's retry three attempts again, the one below
            // included, before the next question.
            ReconnectFailures = 0;
            Reconnect(WorkingOffline);
            continue;
        }
        if (!WorkingOffline && HasOfflineServer()) {
            if (Reconnect(true))
                continue;
            PromptMessage(QStringLiteral("提示"), QStringLiteral("第一次使用请先点击左边的初始化离线数据！"), QStringLiteral("myok"));
        } else {
            // There is no offline store to go to: the choice is answered, and the call fails
            // instead of asking again.
            TellOfflineUnavailable();
        }
        throw ServerConnectionError("the connection to the server is lost and offline work is not available");
    }
}

bool TDataModule1::Reconnect(bool offline)
{
    ComConnect.Close();
    // A thrown error and a refused step both end as a counted failure and a false result, so
    // AcquireAppServer can handle them alike.
    try {
        ComConnect.UseOfflineServer = offline && HasOfflineServer();
        ApplyHostText(ComConnect, offline ? QStringLiteral("Localhost") : ServerHost);
        QString database = offline ? OfflineDBName : AccountDBName;
        ComConnect.Open();
        int result = ConnectDb(ComConnect, TradeCode);
        if (result == 0) {
            // Each server knows only its own tags: the online one stays for the way back.
            QString& kept = offline ? OfflineLoginTag : LoginTag;
            // ChangeDataBase works on a copy, and the stored tag is replaced only on success, so a
            // failed attempt cannot lose the one needed for the next try.
            QString tag = kept;
            result = ChangeDataBase(ComConnect, database, tag);
            if (result == 0)
                kept = tag;
        }
        // The login runs last because it needs the database selected; with none installed, going
        // offline counts as failed.
        if (result == 0 && offline && !(offlineLogin() && offlineLogin()(ComConnect)))
            result = -1;
        if (result == 0 && ComConnect.Connected()) {
            postOnlineState(!offline);
            IsOnline = !offline;
            WorkingOffline = offline;
            ReconnectFailures = 0;
            return true;
        }
        if (offline) {
            postOnlineState(true);
            ComConnect.Close();
        }
        ++ReconnectFailures;
        return false;
    } catch (const std::exception&) {
        if (offline)
            postOnlineState(true);
        ComConnect.Close();
        ++ReconnectFailures;
        return false;
    }
}

void TDataModule1::QueryDataSetAfterClose(TClientDataSet& dataSet)
{
    dataSet.Params.Clear();
    dataSet.SetFiltered(false);
    dataSet.SetFilter(QString());
    dataSet.SetIndexFieldNames(QString());
}

void TDataModule1::postOnlineState(bool online)
{
    // m_receiver is a QPointer, so it turns null when the window is destroyed and does not dangle.
    PostWindowMessage(m_receiver, kMsgOnlineState, online ? 1 : 0);
}

TAppServer GetAppServer()
{
    return DataModule1->GetAppServer();
}

void TellOfflineUnavailable()
{
    PromptMessage(QStringLiteral("提示"),
                  QStringLiteral("本程序尚未提供离线工作，请检查网络或服务器，恢复后重新连接。"),
                  QStringLiteral("myok"));
}

QString GetAccountDBName()
{
    // Unlike GetAppServer, this and SetAccountDBName accept a missing module: reading gives an
    // empty name, and a name being set is dropped.
    return DataModule1 ? DataModule1->AccountDBName : QString();
}

void SetAccountDBName(const QString& name)
{
    if (DataModule1)
        DataModule1->AccountDBName = name;
}
