#pragma once
// Typed calls of the server methods of start-up and login. The connection-stage calls take the
// connection being opened; the others go through the data module's gateway.
#include <QtCore/QDateTime>
#include <QtCore/QString>

class TClientDataSet;
class TSocketConnection;

// 1224: 1 when this server does not serve this client; `flag` 1 offers an automatic upgrade.
int SrvCheckClientVersion(TSocketConnection& connection, const QString& edition, const QString& version,
                          const QDateTime& programDate, int& flag);
// 3063 / 3068: whether the server fixes the account set or admits logins by phone only.
void SrvGetFixedAccountSet(int& flag, QString& databaseName);
void SrvGetPhoneLogin(const QString& phone, int& flag, QString& databaseName, QString& operatorName);
// 1207: the session works in `databaseName` ("Master": none); the session identifier goes both ways.
int SrvSwitchDatabase(const QString& databaseName, const QString& version, QString& sessionId);
// 1108: the account-set list text after FROM, rows pulled from QueryProvider into `dataSet`.
int SrvPrepareQuerySQL(const QString& text, TClientDataSet& dataSet);
// 1105: the operators of the open account set, pulled from QueryProvider into `dataSet`.
int SrvLoadOperators(TClientDataSet& dataSet);
// SrvLoadPharmacyInfo: the pharmacy panel's figures of an operator of the open set, before login;
// the set's two certification parameters come in every case, the pharmacist's only with 0.
struct TPharmacyInfo {
    QString isoCode, isoName, doctorNumber, name;
    bool impleDoctor = false;
};
int SrvLoadPharmacyInfo(const QString& personId, TPharmacyInfo& info);
// SrvFinanceLink: the finance edition's link of an account set to the accounting package, one
// step per operation (1 the trade's list kept, 2 the open set has the voucher tables, 3 the
// package lists it already (1), 4 hand it to the package's list).
int SrvFinanceLink(int operation, const QString& text);
// The login context's operator from the current row of those operators.
void SetLoginOperatorFromRow(TClientDataSet& rows);
// 3396 / 1208: the creation of an account set.
int SrvCheckSqlAdmin(const QString& login, const QString& password);
int SrvCreateAccountSet(const QString& edition, const QString& databaseName, const QString& caption,
                        const QString& sessionId);
// 3077: after each login; the result is not examined.
int SrvSessionStart();
