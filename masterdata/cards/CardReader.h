#pragma once
// Stored value on the card in the reader and in the card table: checks that the card is the
// right one and this company's, that balance and overdraft cover a payment, applies an
// operation code or a signed amount, writes the new balance to the card and the card's medium
// balance to the server. With the hardware reader off the card table alone decides. The card
// table's own balance changes only on the server, when the bill posts.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::members {

// Operation codes of UpdateIcCardBalance and UpdateCardNoBalance.
enum TCardOp : int {
    opVerifyOnly = 0,
    opRetailSale = 4098,
    opReverseRetailReturn = 4102,
    opReverseRetailSale = 4103,
    opRetailReturn = 1048833,
};
// 4099, 4101, 4098 and 4102 take the amount off (with the cover check); 4096, 4097, 4100, 4103
// and 1048833 add it; any other code changes nothing.
bool IsSubtractingCardOp(int op);
bool IsAddingCardOp(int op);

struct TCardInfo {
    qint64 CardID = 0;
    QString CardNo;
    double NowSumTo = 0;
    double BalanceMoney = 0;
    int UsedCount = 0;
};

// The global component's reader is open and ready.
bool IsCardReaderReady();

// The card's number from the reader, checked with VerifyIcCard.
bool ReadIcCardNo(QString& cardNo);
// Balance (field 15) and overdraft (field 3) read from the card; both 0 on failure.
bool ReadIcCardBalance(double& balance, double& overdraft);
// The card in the reader is this company's card of this number and has a holder; always true
// without a reader once cards may be used.
bool VerifyIcCard(const QString& cardNo);
// The card in the reader: verified, its holder in `clientId`, the operation applied to the
// card's balance and written to the card, then the medium balance sent to the server.
bool UpdateIcCardBalance(TClientDataSet& ds, QString& clientId, int op, double amount);
// The same for a typed number on the card table alone. Server errors of the update raise
// "把数据保存到数据库时出错，请重试！".
bool UpdateCardNoBalance(TClientDataSet& ds, QString& clientId, int op, const QString& cardNo, double amount);
// Before a payment by a typed number: the holder, and for a subtracting code the cover.
bool CheckCardNoBalance(TClientDataSet& ds, const QString& cardNo, QString& clientId, int op, double amount);
// After a bill with a card payment posts: checks the card and its cover for `signedAmount`
// (negative pays, positive refunds) and writes balance, count and total to the card. False,
// after its own message, when it cannot. The card table is the server's to change.
bool ApplyIcCardPayment(const QString& cardNo, double signedAmount);
// After the server reversed a bill paid from the card: puts on the card in the reader the
// `change` the server booked to the card table (positive gives paid value back, which also takes
// back the use and the spending the payment wrote). No cover check: the server decided. True
// without a reader; false, after its own message, when the card cannot be written.
bool WriteIcCardReversal(const QString& cardNo, double change);

} // namespace ycb::members
