#pragma once
// Member prices and discounts of goods, the points a bill earns for a card and the card's
// print data. The rules come from the card's type, the points table and the goods, restricted
// by the server's member-day state of the card.
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

class TClientDataSet;

namespace ycb::members {

// 30040 for a card: points factor, whether discounts and prices hold on member days only, and
// the day code (10: today is a member day).
struct TVipDayState {
    double factor = 1.0;
    int discountRestricted = 0;
    int priceRestricted = 0;
    int dayCode = 0;
};
TVipDayState SrvVipDayState(qint64 cardId);

// Mode 0: the member price of the goods in that unit; mode 1: the member discount in percent.
// `defaultValue` is what the bill would use without the card; every failure keeps it.
double GetMemberWarePrice(qint64 cardId, const QString& wareId, const QString& unitId, int mode,
                          double defaultValue);

// The points per unit of a goods that earns points; false (value 0) for one that does not.
bool GetWarePoints(const QString& wareId, double& pointsValue);

// One bill line as the points see it: the goods, its quantity and tax-inclusive amount.
struct TCardPointLine {
    QString wareId;
    double quantity = 0;
    double taxSumTo = 0;
};
using TCardPointLines = QList<TCardPointLine>;
double CalcBillPoints(qint64 cardId, const TCardPointLines& lines);

// The card's print fields with this bill's points and stored-value amount; null for card 0 or
// when the server refuses. With `alreadyCounted` (or `count` above 0) the card's totals hold
// the bill's points already.
std::unique_ptr<TClientDataSet> GetMemberCardPrintData(bool alreadyCounted, int count, qint64 cardId,
                                                       const TCardPointLines& lines, double amount);

// Repair edition: the card's discount in percent for a repair item or a work type, by the type's
// preference (0 per repair item, 1 per work type, otherwise the type's repair discount). An item
// or work type without a row of its own keeps the type's repair discount. False when the card
// cannot be read.
bool GetMemberRepairDiscount(qint64 cardId, qint64 repairId, const QString& workTypeName, double& discount);

// Leaf accounts exist for cash and for advance receipts (the bank is not required).
bool CheckCardMoneyAccounts(TClientDataSet& ds);

// The memo of a card log row; true when the server took it.
bool SetCardLogMemo(const QString& memo, qint64 indexId);

} // namespace ycb::members
