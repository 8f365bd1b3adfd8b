#pragma once
// Typed calls of the server methods behind the lookups. Each goes through the data module's
// gateway; an error reply raises ServerCallError, a lost link ServerConnectionError.
#include <QtCore/QChar>
#include <QtCore/QString>

class TClientDataSet;

namespace ycb {

// 1076: the record's value (its name) for a kind letter; `flag` is the one-character "F".
int SrvGetBasicName(const QString& userId, const QString& companyId, QChar kind, const QString& flag,
                    const QString& selfId, QString& value);
// 1081: 1 exactly when one record has that code; its row is then prepared on BasicProvider.
int SrvFindBasicByCode(const QString& userId, const QString& companyId, const QString& table, QChar kind,
                       const QString& code);
// 1095: the names and node counts of six filter IDs, one row prepared on SubProvider.
int SrvGetFilterNames(const QString& userId, const QString& companyId, const QString& accountId,
                      const QString& wareId, const QString& clientId, const QString& employeeId,
                      const QString& branchId, const QString& stockId);
// 1103: one master record (kind letter, SelfID) pulled from BasicProvider into `dataSet`.
int SrvLoadBasicRow(const QString& userId, const QString& companyId, QChar kind, const QString& selfId,
                    TClientDataSet& dataSet);
// 1236: a partner's receivables around a bill, for printing.
struct TClientReceivables {
    double billReceivable = 0; // in and out
    double billBalance = 0;    // in and out
    double before = 0;
    double total = 0;
    double expected = 0;
    double previousBill = 0;
    double previousReceived = 0;
    double previousReturned = 0;
};
int SrvGetClientReceivables(const QString& userId, const QString& companyId, int billType, qint64 billId,
                            const QString& clientId, TClientReceivables& values);
// 1238: at least the largest IndexID of the table (sizes the client's IndexID map).
int SrvListClassValues(const QString& userId, const QString& companyId, const QString& table);
// 1300: the account ID of a system role key; empty when none.
int SrvGetAccountID(const QString& userId, const QString& companyId, const QString& roleKey, QString& accountId);

} // namespace ycb
