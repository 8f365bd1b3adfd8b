#pragma once
// Typed calls of the numbered server methods the core itself uses. Each goes through the data
// module's gateway; an error reply raises ServerCallError, a lost link ServerConnectionError.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;

// 1091: rows of a table or table-function text (with its WHERE clause) pulled from
// BasicProvider into `dataSet` (closed and its params cleared first). Returns the result code.
int SrvQueryBasicTable(const QString& userId, const QString& companyId, const QString& table,
                       TClientDataSet& dataSet);
// 1063 / 1214: one system parameter, read now past the cache / written.
QVariant SrvGetSysParam(const QString& name);
int SrvSetSysParam(const QString& name, const QVariant& value, const QString& description);
// 3086 / 3087: company information ("CO_..." keys).
QVariant SrvGetCompanyParam(const QString& key);
int SrvSetCompanyParam(const QString& key, const QVariant& value, const QString& description);
// 5060 / 5061: the finance edition's parameters.
QString SrvGetFinanceParam(const QString& name);
int SrvSetFinanceParam(const QString& name, const QString& value, const QString& description);
// 1324: one work-log line of eleven texts.
int SrvWriteWorkLog(const QStringList& texts);
// 1078: the server's clock; `localNow` is what the call starts with.
QDateTime SrvGetServerTime(const QDateTime& localNow);
// 1226: a folder on the server machine (0 program folder, 2 backup folder).
QString SrvGetServerFolder(int kind);
