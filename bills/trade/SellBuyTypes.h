#pragma once
// The 22 trading bill types: captions, header layout and labels, and the sets of types that
// the entry, pricing and posting rules test.
#include <QtCore/QString>

namespace ycb::bills {

struct SellBuyTypeSetup {
    int billType = 0;
    const char16_t* caption = u"";
    int headerLayout = 0;       // 0-6: which partner, warehouse and payment controls show
    const char16_t* partnerLabel = nullptr; // Label_Supplier (second warehouse in layouts 2, 5)
    const char16_t* storeLabel = nullptr;   // LabelClient in layout 5
    const char16_t* stockLabel = nullptr;
    const char16_t* branchLabel = nullptr;
    // Money labels; null keeps the design caption.
    const char16_t* payAccount = nullptr;
    const char16_t* payTotal = nullptr;
    const char16_t* progress = nullptr;
    const char16_t* receive = nullptr;
    const char16_t* preReceive = nullptr;
    const char16_t* linkBill = nullptr;
    const char16_t* dueDate = nullptr;
};

// Null for a type this window does not serve.
const SellBuyTypeSetup* FindSellBuyType(int billType);
bool IsSellBuyBillType(int billType);
// Every served type in menu order.
const int* SellBuyTypes(int* count);

bool IsSalesSideDefault(int billType);        // default discount and tax rate from sale values
bool IsAutoSalePriceType(int billType);
bool IsAutoBuyPriceType(int billType);
bool IsPriceTrackingType(int billType);
bool IsTrackedSaleValueType(int billType);
bool IsTrackedBuyPriceNeeding529(int billType);
bool IsRepricedWhenHidden(int billType);
bool ShowsDiscountAmount(int billType);
bool ShowsCarrier(int billType);
bool ShowsDueDate(int billType);
bool ShowsCollectOnDelivery(int billType);
// 0 hidden, else the Tag of the freight edit (1 paid by us, 2 advanced for the customer).
int CarriageTag(int billType, QString* caption);
// Payment-account kind of the picker for a bill type (kind 'A').
int BillAccountFilter(int billType);

} // namespace ycb::bills
