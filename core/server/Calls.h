#pragma once
// Server calls of the core: the generic numbered and named calls through the gateway, and the
// typed wrappers of the methods the core itself calls. Forms call typed wrappers only.
#include "core/server/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class TClientDataSet;
class TSocketConnection;

// Through GetAppServer (probe and reconnect first). Return the argument array after the call;
// an `error` reply raises ServerCallError, a lost connection ServerConnectionError.
QVariantList CallServer(int dispId, const QVariantList& args);
QVariantList CallServerByName(const QString& name, const QVariantList& args);
// Several numbered calls in one round trip through the gateway (one probe for the lot); see
// TAppServer::CallBatch. Returns each call's argument array after the call, in order.
QList<QVariantList> CallServerBatch(const QList<TServerCall>& calls);
// The trailing var integer result of a reply's arguments; ServerCallError when it is missing.
int ResultCode(const QVariantList& args);

// 1223: runs a client-built SQL text; 0 or more with its rows prepared on QueryProvider2.
int SrvPrepareSQL(const QString& sql);
// A dataset of no connection of its own is pulled over the program's; answers the dataset.
TClientDataSet& AttachToServer(TClientDataSet& dataSet);
// The pull sequence every caller follows: closes `dataSet` and clears its params, runs `call`
// (which returns the result code), clears the filter text, and on 0 or more opens the dataset
// on the rows prepared on `provider`. A negative result leaves the dataset closed and empty.
// A reply the server could not send and said why for the user shows that text and answers
// kPullRefused, the failure whose result-code message stays silent.
constexpr int kPullRefused = -109;
int PullPrepared(TClientDataSet& dataSet, const QString& provider, const std::function<int()>& call);
// The same with the first `firstRows` rows alone pulled (more than 0); `whole` gets the rows of
// the whole list and `sums` its sums per field (empty when the dataset holds the whole list).
int PullFirstRows(TClientDataSet& dataSet, const QString& provider, const std::function<int()>& call, int firstRows, int* whole,
                  QVariantList* sums);
// SrvPrepareSQL of `sql` pulled into `dataSet` from QueryProvider2.
int PrepareSQLInto(TClientDataSet& dataSet, const QString& sql);

// 1244: the workstation signs off (seven texts, no result).
void SrvSignOff(TSocketConnection& connection, const QStringList& texts);

// The opening calls, by name on one connection.
void TestConnState(TSocketConnection& connection);
int ConnectDb(TSocketConnection& connection, const QString& tradeCode);
int ChangeDataBase(TSocketConnection& connection, QString& databaseName, QString& loginTag);
int GetDataBase(TSocketConnection& connection, QString& databaseName);
int LoginOperator(TSocketConnection& connection, const QString& personId, const QString& password);
// Logs in through the gateway: 0 when the password is right, -1 otherwise.
int LoginOperator(const QString& personId, const QString& password);
