#pragma once
// The money bills of stored-value changes and the card transaction that records each change:
// a top-up, withdrawal or consumption is numbered, saved and posted as a bill of the card
// before the transaction names it.
#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;

namespace ycb::members {

enum CardMoneyMode { CardTopUp = 1, CardWithdrawal = 2, CardConsumption = 3 };

// Books `amount` (with `gift`) for the card as a receipt (171, top-up), payment (172,
// withdrawal) or voucher (181, consumption); `ds` serves the money-account check. 0 on success
// with the bill's type and ID set; -1 no money accounts, a line's or the post's code, -99 when
// the workstation counter cannot be advanced. Shows no message.
int SaveCardMoneyBill(TClientDataSet& ds, int cardId, const QString& cardNo, const QString& employeeId,
                      const QString& partnerId, const QString& accountId, double amount, double gift, int mode, int& billType,
                      int& billId);

// The card being issued, as the card editor's bill step hands it to the issue bills; `billId`
// receives the new bill's ID.
struct CardIssueBill {
    int cardId = 0;
    QString cardNo, partnerId, employeeId, departmentId;
    bool storedValueType = false;
    int billId = 0;
};

// The initial stored value of a new card as a receipt, and the card fee as an other-income bill
// (summary, bill type, amount, gift, line flag and header value 20 as the card editor sends
// them). True when posted; a failure deletes the draft and the card row just issued and shows
// the posting error.
bool SaveCardDepositBill(CardIssueBill& card, const QString& accountId, const QString& summary, int billType, double amount,
                         double gift, int lineFlag, int headerTwenty);
bool SaveCardFeeBill(CardIssueBill& card, const QString& accountId, const QString& summary, int billType, double amount,
                     double unused, int lineFlag, int headerTwenty);

// The summary of a card money bill, amounts with the amount decimals.
QString CardMoneyBillSummary(int mode, const QString& cardNo, double amount, double gift);

// One card transaction as the server records it.
struct CardTransaction {
    int kind = 0; // the log kind, CardLogKindText
    int billType = 0;
    int billId = 0;
    int cardId = 0;
    QString partnerId, accountId, employeeId;
    QVariant points = 0.0; // points initialisation sends the typed text
    double gift = 0;       // the gift part, negative for a withdrawal
    double change = 0;     // the whole stored-value change, gift included
    QString payerName, payerIdentity, payerMemo;
};

// SrvMemberCardTransaction: the new log row's IndexID (0 or more) or a negative result code.
qint64 SrvMemberCardTransaction(const CardTransaction& t);

// The text the card log shows for a kind, empty outside 0 to 15.
QString CardLogKindText(int kind);

} // namespace ycb::members
