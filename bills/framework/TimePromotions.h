#pragma once
// The timed promotions the bills look up while goods are entered and before a bill is saved.
// A failed or empty lookup means no promotion.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb::promotions {

// The promotion line chosen for a goods.
struct TimePromotionPrice {
    int Index = 0; // the scheme, kept in the bill row as its promotion
    double SalePrice = 0;   // used by the sales bills
    double RetailPrice = 0; // used by the till
    double DisCount = 0;
    QString UnitID, UnitName;
    int UnitNo = 0; // the unit's row number among the goods' units; 0 when it has none
    double UnitRate = 0;
};

// True when an active scheme has a line for the goods and the goods' daily limit is not
// reached yet; `price` is then that line.
bool GetTimePromotionPrice(const QString& stockId, const QString& wareId, const QString& clientId,
                           TimePromotionPrice& price);

// The gift quantity of a buy-N-get-M rule for `quantity` in a unit of `unitRate` base units;
// the rule's quantities are in base units. A rate of 0 counts as 1.
double TimePromotionGiftQuantity(double buyQuantity, double giveQuantity, bool giveOnce, double unitRate,
                                 double quantity);

// False only when the lookup fails; true with a gift of 0 when nothing is due.
bool GetTimePromotionGift(const QString& stockId, const QString& wareId, const QString& clientId, double unitRate,
                          double quantity, double& gift);

// One bill row as the amount off sees it.
struct PromotionBillRow {
    QString WareID;
    double TaxSumTo = 0; // 含税金额
};

// The whole-bill amount off for the promoted rows; true when it is above 0.
bool GetTimePromotionAmountOff(const QString& stockId, const QString& clientId, const QList<PromotionBillRow>& rows,
                               double& amount);

// A scheme or template as the editor stores it; quantities in base units.
struct TimePromotionLine {
    QString WareID;
    double SalePrice = 0, RetailPrice = 0, Discount = 0, BuyQuantity = 0, GiveQuantity = 0;
    int IsGiveOne = 0;
    double FinityQuantity = 0;
    QString UnitID;
    double UnitRate = 0;
};
struct TimePromotionScheme {
    int Index = 0; // 0 a new scheme
    int Kind = 0;  // 0 scheme, 1 template
    QString LongName, RecordDate, ClientID, StockID, HandID, BeginDate, EndDate, BeginTime, EndTime, Memo;
    double ConsumeSumTo = 0, LargessSumTo = 0, DefDiscount = 1;
    int OrderNo = 0;
    QList<bool> Flags; // IsActivities, IsWebShop, IsExclusive, IsNotSpecial, IsPresentAdd
    QList<TimePromotionLine> Lines;
};

// Stores header and lines in one server call: the scheme's Index, or a negative code.
int SaveTimePromotion(const TimePromotionScheme& scheme);
// SrvCopyTimePromotion: a new scheme (kind 0) or template (1) from `index` for `partnerId`
// (empty for none); its Index, or a negative code.
int CopyTimePromotion(int index, const QString& partnerId, int kind);

} // namespace ycb::promotions
