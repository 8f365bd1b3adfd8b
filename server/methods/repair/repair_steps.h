#pragma once
// What the step methods of a repair order share with the quick order's settle-and-cash and the
// deposit: the order as the steps read it, its charges per payer, and the journal helpers.
#include "server/posting/Ledger.h"
#include "server/posting/Numbers.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace server {
class Call;
}

namespace server::repairsteps {

// Rights of the steps (kind 1).
constexpr int kRightCheckIn = 1001;
constexpr int kRightComplete = 1004;
constexpr int kRightSettle = 1005;
constexpr int kRightCashier = 1006;
constexpr int kRightRelease = 1007;
constexpr int kRightUndoComplete = 1008;
constexpr int kRightUndoSettle = 1009;
constexpr int kRightUndoCashier = 1010;
constexpr int kRightUndoRelease = 1011;

// Result codes: -1 no such order (or a database failure), -102 the order is not in the step the
// operation starts from, -14 a reversal in a closed month, -1001 a stored-value card that cannot
// pay, -103 a field too long or a number that is none.
constexpr qint64 kNoOrder = -1;
constexpr qint64 kWrongStep = -102;
// A confirmed claim that a posted receipt settles is not un-confirmed.
constexpr qint64 kReceiptMade = -306;
constexpr qint64 kClosedMonth = -14;
constexpr qint64 kCardShort = -1001;
constexpr qint64 kBadInput = -103;

// Journal rows of an order are told apart by their orientation: the issued parts' stock moves keep
// 0, the settlement's charges 5, the cashier's payments 7.
constexpr int kSettleRows = 5;
constexpr int kCashierRows = 7;
// Payment lines of the cashier in AAAABXI; LineState 0 while waiting, 1 once booked.
constexpr int kPayLineOrientation = 9;

struct StepOrder {
    bool found = false;
    int billType = 0;
    int step = 0;
    QString date, client, cClient, iClient, wClient, pClient;
    qint64 card = 0;
    double cardPaid = 0;
};

// The charges of the order per payer letter (C, I, W, P), from its lines: labour from the repair
// items, parts from the issued parts, additional items as other charges.
struct Charges {
    double repair[4] = {}, part[4] = {}, other[4] = {};
};

StepOrder loadStepOrder(sqlite3* h, qint64 billId);
Charges chargesOf(sqlite3* h, qint64 billId, int sumDecimals);
QString nowText();
bool setOrder(sqlite3* h, qint64 billId, const QString& assignments, QVariantList binds);
bool textsFit(const Call& c, std::initializer_list<int> positions);
bool isNumber(const Call& c, int pos);
// The step's figures: finite, within range, none below zero, rounded to their decimals; false
// (the call refused with kBadInput and the field named) otherwise.
bool figuresFit(Call& c, std::initializer_list<int> positions, const char* const* fields);
bills::Ledger::Row journalRow(const StepOrder& o, qint64 billId, const QString& company, const QString& account,
                              const QString& client, double sum, int orientation);
// The settlement's charges per payer (C, I, W, P): each payer's receivable and the repair income
// take its due, both in their natural sign. 0, or the refusal's code for a due nobody pays.
qint64 bookCharges(const StepOrder& o, qint64 billId, const QString& company, const bills::Ledger& ledger, const QString& income,
                   const double due[4], std::vector<bills::Ledger::Row>& rows);
// The red copy of the live journal rows of one step: negated rows beside them, both then marked.
bool redCopyRows(sqlite3* h, const StepOrder& o, qint64 billId, int orientation);
bool monthClosedFor(sqlite3* h, const StepOrder& o);
// Takes the amount off a stored-value card that can pay it; 0, or the refusal's code.
qint64 takeFromCard(sqlite3* h, qint64 card, double amount);
// The waiting cashier lines of the order into journal rows (the pay account +, the payer's
// receivable -) and their sums by payer. A customer line on `advance` (when given) is a
// stored-value payment and takes the money off that account.
void bookWaitingPayLines(sqlite3* h, const StepOrder& o, qint64 billId, const QString& company, const QString& receive,
                         const QString& advance, std::vector<bills::Ledger::Row>& rows, double* paidC, double* paidI);
// The opening of every step call: the argument count, the caller's own user, the step's right,
// and the order named at `billPos`; null (with the result -1) when there is no such order.
sqlite3* openStepCall(Call& c, int args, const char* method, int right, int billPos, StepOrder* o);

} // namespace server::repairsteps

namespace server::repairquick {
// The reversal of a quick order settled and paid in one: everything the settle-and-cash booked
// goes back by red copies, the card is credited, and the order returns to check-in.
qint64 undoSettleCash(sqlite3* h, const repairsteps::StepOrder& o, qint64 billId);
// The reversal of a confirmed (or rejected) claim: back to not confirmed, the amount it put on the
// source order's payer taken off again.
qint64 undoClaimConfirm(sqlite3* h, const repairsteps::StepOrder& o, qint64 billId);
// The order's deposit, held on the customer's advance receipt, set against his receivable: the
// rows go into `rows` (orientation 5, reversed with the settlement). The deposit, or -1 when
// there is one but no customer to take it from.
double applyDeposit(sqlite3* h, const repairsteps::StepOrder& o, qint64 billId, const QString& company,
                    const bills::Ledger& ledger, std::vector<bills::Ledger::Row>& rows);
// The findings of the check-in (or of the completion) inspection that name a repair item, as
// repair-item lines of the order (each item once); before settlement only.
qint64 findingsToItems(sqlite3* h, const repairsteps::StepOrder& o, qint64 billId, bool completion);
// Operation 7: the accessory list onto the order's accessories (check-in to completion).
qint64 accessoriesFromList(sqlite3* h, const repairsteps::StepOrder& o, qint64 billId);
// Operation 8: the completion findings as maintenance plans of the car (any step).
qint64 findingsToReminders(sqlite3* h, qint64 billId);
// Whether the order was settled and paid in one (its release is then undone as a whole).
bool settledAndCashed(sqlite3* h, qint64 billId);
} // namespace server::repairquick
