#pragma once
// What a bill of each type lets its pickers offer: the filter mode handed to SelectBasic for
// accounts, partners and goods, the bill types that carry goods lines and those on which a
// service may be chosen. Pure functions of their arguments, for every bill family to call before
// it opens the selection dialog.
#include <QtCore/QChar>
#include <QtCore/QString>

// Kind 'A': the account filter of GetBillAccountFilter (the default passed on as its flag);
// kind 'B': the partner filter mode (1 customers' side, 2 suppliers', 3 to 5 the delivery
// families); any other kind: `defaultMode` unchanged.
int GetBillSelectFilter(QChar kind, int billType, int defaultMode);
// 0 cash and bank, 1 advance receipts, 2 advance payments, 3 cash, bank and advance receipts,
// 4 cash, bank and advance payments; 0 for any kind other than 'A'. With `flag` 1 the receipt and
// payment bills offer cash and bank only.
int GetBillAccountFilter(QChar kind, int billType, int flag);
// The stock a goods, colour or size picker shows: 0 own stock, 1 borrowed in, 2 lent out,
// 3 consigned out, 4 consigned to us, 5 off-book, 7 customers' repair goods, 8 goods at the
// factory for repair.
int GetBillStockKind(int billType);
// The caption of the goods picker's stock column for a stock kind.
QString StockColumnCaption(int stockKind);
// Bill types with goods lines: the only ones a bill-type picker with bit 0x0040 offers.
bool IsGoodsBillType(int billType);
// Bill types on which a service goods may be chosen from the window (0: outside a bill).
bool IsServiceGoodsBillType(int billType);
// Bill types on which a typed code naming a service takes it without the window.
bool IsDirectServiceBillType(int billType);

// The system accounts the account-class condition names.
struct TSelectAccountIDs {
    QString CashMoney = QStringLiteral("0000100003");
    QString CashBank = QStringLiteral("0000100004");
    QString PrepareReceive = QStringLiteral("0000200007");
    QString PreparePayout = QStringLiteral("0000100011");
};
// The SQL condition of an account filter mode: a parenthesised OR of SelfID prefix tests, empty
// for an unknown mode. Without `prepaidAccounts` (system option 155) modes 3 and 4 read as 0.
QString GetSelectAccountFilter(int mode, const TSelectAccountIDs& ids, bool prepaidAccounts);
// The same for the logged-in account set: its system accounts and option 155.
QString GetSelectAccountFilter(int mode);
