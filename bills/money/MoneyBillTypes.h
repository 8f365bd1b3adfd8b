#pragma once
// The money bill types and how each one shapes the money bill window: caption, which header
// fields it shows, the captions of the detail grid, the account class of its rows, the sign
// of its stored amounts and whether it settles against a partner's open bills. No widgets.
#include <QtCore/QString>

namespace ycb::bills {

struct MoneyBillType {
    int type = 0;
    QString caption;
    int headerKind = 1;      // 0 partner and payment account, 1 neither, 2 payment account only, 3 partner only
    QString settleLetter;    // "M" money settlement, "I" invoices, else empty
    QString rowClassRole;    // the system account key whose class the detail rows are picked from
    QString partnerLabel;    // empty keeps the form's caption
    QString col1, col2, col3;
    QString accountLabel, amountLabel; // empty keeps the form's captions
    bool settle = false;     // the settlement panel, discount and advance box
    bool settleMode = false; // the by-bill / by-goods choice
    bool onlinePay = false;
    bool invoice = false;    // 196, 197: the settlement grid takes the detail grid's place
    QString arApLabel, prepareLabel;
    QString receiveLabel, preReceiveLabel;
};

// The row of the type table; a default (type 0) for a type that is no money bill.
const MoneyBillType& MoneyBillTypeOf(int billType);
bool IsMoneyBillWindowType(int billType);

// Detail amounts of 0 or below are kept only for the receipt and payment types.
bool AllowsNonPositiveMoneyAmount(int billType);
// -1 where a posted bill's detail amounts are stored with the opposite sign.
int PostedMoneyAmountSign(int billType);
// A posted, not abolished bill of these types shows its discount negated.
bool NegatesPostedDiscount(int billType);
// 1 for 171, 180, 197, 229; 2 for 172, 196, 228; 0 for the types that store no settlement.
int MoneySettleDirection(int billType);
// The types that show the settlement commands.
bool HasSettlementGrid(int billType);
// Filter mode of the account pickers (`prepare`: the advance box is shown and checked).
int MoneyAccountFilter(int billType, bool prepare);
int MoneyPartnerFilter(int billType);

// The built-in default of a system account key the money bills name; empty for another key.
QString MoneyAccountDefault(const QString& roleKey);

// The distributable amount: bill total T less the settled sum S; false when the settlement goes
// beyond a bill whose total is not negative.
bool SettlementFits(double billTotal, double settled);

// Subjects of the accounting voucher by their root class (the first five characters).
QString GetSubjectClassName(const QString& subjectId); // "资产类" ... ; empty outside the five classes
int GetSubjectClassSign(const QString& subjectId);     // +1 assets and expenses, -1 the others, 0 none
bool IsSubjectAllowed(const QString& subjectId);       // false for the subjects no voucher may use
bool IsPartnerLinkedSubject(const QString& subjectId); // receivables, payables and the two advances

} // namespace ycb::bills
