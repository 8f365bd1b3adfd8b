/*
 * Runs the core's server calls and turns their replies into result codes and open datasets.
 * Generic calls go through GetAppServer, while the overloads that take a connection call that
 * connection's own AppServer. ResultCode then reads the code from the last argument, which is why
 * argument lists here end in a 0 for the server to overwrite. The pull helpers share one sequence:
 * the call prepares rows on a provider, and only a code of 0 or more lets the dataset fetch them.
 */
#include "core/server/Calls.h"

#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"

namespace {
constexpr int kSrvPrepareSQL = 1223;
constexpr int kSrvSignOff = 1244;
} // namespace

QVariantList CallServer(int dispId, const QVariantList& args)
{
    return GetAppServer().Call(dispId, args);
}

QList<QVariantList> CallServerBatch(const QList<TServerCall>& calls)
{
    return GetAppServer().CallBatch(calls);
}

QVariantList CallServerByName(const QString& name, const QVariantList& args)
{
    return GetAppServer().CallByName(name, args);
}

int ResultCode(const QVariantList& args)
{
    bool ok = false;
    // An empty reply never reaches toInt, so ok stays false and it fails just like a last argument
    // that is not a number.
    const int code = args.isEmpty() ? 0 : args.last().toInt(&ok);
    if (!ok)
        throw ServerCallError("the server's reply lacks the result code");
    return code;
}

int SrvPrepareSQL(const QString& sql)
{
    return ResultCode(CallServer(kSrvPrepareSQL, {sql, 0}));
}

TClientDataSet& AttachToServer(TClientDataSet& dataSet)
{
    if (!dataSet.RemoteServer && DataModule1)
        dataSet.RemoteServer = &DataModule1->ComConnect;
    return dataSet;
}

namespace {
// `call` must run before `pull`, since it prepares the rows that `pull` fetches. The result of
// `call` is returned even when the provider turns out to hold nothing.
int pullWith(TClientDataSet& dataSet, const std::function<int()>& call, const std::function<void()>& pull)
{
    AttachToServer(dataSet);
    dataSet.Close();
    dataSet.Params.Clear();
    try {
        const int result = call();
        // The filter text belongs to the previous rows. Cleared while the dataset is closed, it
        // triggers no rebuild and is not parsed against the new fields.
        dataSet.SetFilter(QString());
        if (result >= 0)
            pull(); // nothing prepared there: the dataset stays closed
        return result;
    } catch (const ServerCallError& e) {
        // A reply the server could not send (a list too long for one reply) says so for the
        // user: shown here, the window goes on without rows, as after a failure it reports.
        if (e.UserText.isEmpty())
            throw;
        // The error may come from `call` or from `pull`; on an already closed dataset this does
        // nothing, so AfterClose does not run a second time.
        dataSet.Close();
        PromptMessage(QStringLiteral("提示信息"), e.UserText, QStringLiteral("myok"), QStringLiteral("info"));
        return kPullRefused;
    }
}
} // namespace

int PullPrepared(TClientDataSet& dataSet, const QString& provider, const std::function<int()>& call)
{
    return pullWith(dataSet, call, [&] { dataSet.pullFrom(provider); });
}

int PullFirstRows(TClientDataSet& dataSet, const QString& provider, const std::function<int()>& call, int firstRows, int* whole,
                  QVariantList* sums)
{
    *whole = -1;
    // Reset along with `whole` before the call, so a refused or failed pull leaves -1 and no sums
    // instead of the previous list's figures.
    sums->clear();
    return pullWith(dataSet, call, [&] { dataSet.pullFirstRows(provider, firstRows, whole, sums); });
}

int PrepareSQLInto(TClientDataSet& dataSet, const QString& sql)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider2"), [&] { return SrvPrepareSQL(sql); });
}

void SrvSignOff(TSocketConnection& connection, const QStringList& texts)
{
    QVariantList args;
    for (const QString& t : texts)
        args.append(t);
    connection.AppServer().Call(kSrvSignOff, args);
}

void TestConnState(TSocketConnection& connection)
{
    connection.AppServer().CallByName(QStringLiteral("TestConnState"), {});
}

int ConnectDb(TSocketConnection& connection, const QString& tradeCode)
{
    return ResultCode(connection.AppServer().CallByName(QStringLiteral("ConnectDb"), {tradeCode, 0}));
}

int ChangeDataBase(TSocketConnection& connection, QString& databaseName, QString& loginTag)
{
    const QVariantList out = connection.AppServer().CallByName(
        QStringLiteral("ChangeDataBase"), {databaseName, QString(), loginTag, 0});
    // Read before the references are touched: a reply without a code throws and leaves both names
    // as the caller passed them.
    const int code = ResultCode(out);
    if (out.size() == 4) {
        databaseName = out[0].toString();
        loginTag = out[2].toString();
    }
    return code;
}

int GetDataBase(TSocketConnection& connection, QString& databaseName)
{
    const QVariantList out =
        connection.AppServer().CallByName(QStringLiteral("GetDataBase"), {databaseName, 0});
    const int code = ResultCode(out);
    if (out.size() == 2)
        databaseName = out[0].toString();
    return code;
}

int LoginOperator(TSocketConnection& connection, const QString& personId, const QString& password)
{
    return ResultCode(
        connection.AppServer().CallByName(QStringLiteral("LoginOperator"), {personId, password, 0}));
}

int LoginOperator(const QString& personId, const QString& password)
{
    return ResultCode(CallServerByName(QStringLiteral("LoginOperator"), {personId, password, 0}));
}
