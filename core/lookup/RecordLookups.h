#pragma once
// Small lookups every form uses to turn a master-data ID into a name, a code or another column
// (and back), each one server call on the data module's QueryDataSet2, and the account-ID tests
// of the money bills. "Not found" is the empty, -1, -9999 or false answer; none shows a message.
// Values go into the SQL text as quoted literals with embedded quotes doubled; table and column
// names come from the program. Exceptions of the server call (a lost connection) propagate.
#include <QtCore/QChar>
#include <QtCore/QString>

namespace ycb {

// The table of a kind letter; empty for a letter without one (case matters: "p" has none).
QString GetBasicInfoTable(QChar kind);

QString GetLongNameByID(const QString& table, const QString& selfId);
QString GetCodeNameByID(const QString& table, const QString& selfId);
// Nothing is sent for an empty ID.
QString GetFieldByID(const QString& table, const QString& selfId, const QString& column);
// As GetFieldByID, but an empty ID is looked up too.
QString GetFieldBySelfID(const QString& table, const QString& selfId, const QString& column);
QString GetWareField(const QString& wareId, const QString& column);
QString GetEmployeeClientID(const QString& employeeId);
// The SelfID of the row whose column equals the value; nothing is sent for an empty column.
QString GetIDByField(const QString& table, const QString& column, const QString& value);
QString GetIDByLongName(const QString& table, const QString& longName);
QString GetIDByCodeName(const QString& table, const QString& codeName);
// -1 when not found, also for an empty ID (then without a call).
int GetIndexIDByID(const QString& table, const QString& selfId);
// The largest code among the longest codes of the parent's children; empty when there are none.
QString GetMaxChildCode(const QString& table, const QString& parentId);
// Rows with NodeSum 0; 0 when the call fails.
int CountLeafRecords(const QString& table);
bool IsClassRecord(const QString& table, const QString& selfId);
bool IsRetailStock(const QString& stockId);
// Whether any bill line (drafts, posted sales, purchases, stock bills) uses that unit of the goods.
bool IsWareUnitUsed(const QString& wareId, const QString& unitId);
// The goods' base unit; its rate is always 1.
bool GetWareBaseUnit(const QString& wareId, int& rowNumber, QString& unitId, QString& unitName, double& rate);
bool GetBillNumber(qint64 billId, QString& number);
// The stock batch's order number; -9999 when there is no such batch.
int GetStockBatchOrder(const QString& wareId, const QString& stockId, const QString& positionId,
                       const QString& companyId, const QString& produceDate, const QString& overdueDate,
                       const QString& blockNumber);
// True when either text is non-empty; both empty for an unknown account.
bool GetAccountCodeName(const QString& accountId, QString& codeName, QString& longName);
// Whether the user has per-record rights rows for the kind; false at once for "00000".
bool UserHasRecordRights(const QString& personId, QChar kind);
// The record's name for the kind, through the server (1076); empty when the result is negative.
QString GetBasicNameByKind(QChar kind, const QString& selfId);

// The IDs of a query filter turned into the names of its summary line (mode 'N'), or into the
// decimal node counts (mode 'S', above 0 for a class). Blank IDs are sent as "%%". Never raises:
// on any failure the arguments keep what they held. Leaves SubDataSet open on its row.
void GetFilterNames(QString& accountId, QString& wareId, QString& clientId, QString& employeeId,
                    QString& branchId, QString& stockId, QChar mode);
// The same, with the goods' code in `wareCode` (mode 'N').
void GetFilterNamesWithCode(QString& accountId, QString& wareId, QString& clientId, QString& employeeId,
                            QString& branchId, QString& stockId, QString& wareCode, QChar mode);

// System account IDs by role key ("ACCOUNT_CASH_MONEY_ID", ...): the defaults until
// LoadSystemAccountIDs fills them from the server after login; empty for an unknown key.
QString SystemAccountID(const QString& roleKey);
void SetSystemAccountID(const QString& roleKey, const QString& accountId);
// Back to the values before loading.
void ResetSystemAccountIDs();

// False for the system accounts a bill may not pick.
bool IsSelectableAccount(const QString& accountId);
// True for cash, the bank accounts, prepayments and advance receipts (and their children).
bool IsPayAccount(const QString& accountId);

} // namespace ycb
