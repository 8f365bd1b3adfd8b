/*
 * Answers questions about a trading bill type from its numeric code, using constant data only.
 * Captions and labels come from a scan of kTypes, while the yes/no rules, the freight tag and the
 * account filter test the code against literal sets of their own. A row added to kTypes therefore
 * joins none of those sets by itself; each has to be extended by hand. Nothing here changes at run
 * time, so the functions can be called in any order.
 */
#include "bills/trade/SellBuyTypes.h"

#include <initializer_list>

namespace ycb::bills {

namespace {

bool one(int t, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == t)
            return true;
    return false;
}

// PAY_ macros fill two members of SellBuyTypeSetup (payAccount, payTotal) and LEDGER_ macros three
// (receive, preReceive, linkBill). The progress label sits between them, so a row has to write it,
// or nullptr, to keep the later labels in place.
#define PAY_BUY u"付款账户", u"付款金额"
#define LEDGER_BUY u"应付款", u"预付款", u"本单付款"
#define PAY_SALE u"收款账户", u"收款金额"
#define LEDGER_SALE u"应收款", u"预收款", nullptr

// Rows are filled by position, in the member order of SellBuyTypeSetup. Rows 137, 138 and 223 end
// after the department label, so their money labels stay null. Row 163 spells out its two payment
// labels because its amount caption differs from PAY_BUY.
const SellBuyTypeSetup kTypes[] = {
    {112, u"进货入库单", 0, u"供货单位", nullptr, u"收货仓库", u"进货部门", PAY_BUY, u"付款过程", LEDGER_BUY, u"付款期限"},
    {122, u"估价入库单", 0, u"供货单位", nullptr, u"收货仓库", u"进货部门", PAY_BUY, u"付款过程", LEDGER_BUY, nullptr},
    {113, u"进货退货单", 0, u"收货单位", nullptr, u"发货仓库", u"进货部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {115, u"销售出库单", 0, u"购买单位", nullptr, u"发货仓库", u"销售部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {116, u"销售退货单", 0, u"退货单位", nullptr, u"收货仓库", u"销售部门", PAY_BUY, nullptr, LEDGER_BUY, nullptr},
    {121, u"销售组合单", 0, u"购买单位", nullptr, u"发货仓库", u"销售部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {137, u"变价调拨单", 2, u"发货仓库", nullptr, u"收货仓库", u"调拨部门"},
    // The one warehouse of a price adjustment is the adjusted one.
    {138, u"商品调价单", 3, u"调价仓库", nullptr, u"调价仓库", u"调价部门"},
    {150, u"费用分摊单", 6, u"供货单位", nullptr, u"收货仓库", u"进货部门", PAY_BUY, u"付款过程", LEDGER_BUY, nullptr},
    {151, u"委托发货单", 4, u"收货单位", nullptr, u"发货仓库", u"委托部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {152, u"委托结算单", 1, u"结算单位", nullptr, nullptr, u"委托部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {153, u"委托退货单", 4, u"发货单位", nullptr, u"收货仓库", u"委托部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {155, u"受托收货单", 4, u"发货单位", nullptr, u"收货仓库", u"受托部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {156, u"受托结算单", 1, u"受托单位", nullptr, nullptr, u"受托部门", PAY_BUY, nullptr, LEDGER_BUY, nullptr},
    {157, u"受托退货单", 4, u"受托单位", nullptr, u"发货仓库", u"受托部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {163, u"借进转进货", 1, u"发货单位", nullptr, nullptr, u"借进部门", u"付款账户", u"实付金额", nullptr, LEDGER_BUY, nullptr},
    {166, u"借出转销售", 1, u"结算单位", nullptr, nullptr, u"借出部门", u"收款账户", u"实收金额", nullptr, LEDGER_SALE, nullptr},
    {223, u"自营店变价配送单", 5, u"发货仓库", u"配送门店", u"收货仓库", u"调拨部门"},
    {224, u"配送入库单", 0, u"配送门店", nullptr, u"收货仓库", u"进货部门", PAY_BUY, u"付款过程", LEDGER_BUY, nullptr},
    {225, u"配送入库退货单", 0, u"发货门店", nullptr, u"发货仓库", u"进货部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {226, u"配送出库单", 0, u"配送门店", nullptr, u"发货仓库", u"销售部门", PAY_SALE, nullptr, LEDGER_SALE, nullptr},
    {227, u"配送出库退货单", 0, u"退货门店", nullptr, u"收货仓库", u"销售部门", PAY_BUY, nullptr, LEDGER_BUY, nullptr},
};

// Holds the same 22 codes as kTypes. A new type has to be entered in both, or it is either listed
// without a setup or found but missing from the list.
const int kOrder[] = {112, 122, 113, 115, 116, 121, 137, 138, 150, 151, 152,
                      153, 155, 156, 157, 163, 166, 223, 224, 225, 226, 227};

} // namespace

// The result points into the static table, so it stays valid for the whole run and must not be
// freed.
const SellBuyTypeSetup* FindSellBuyType(int billType)
{
    for (const SellBuyTypeSetup& t : kTypes)
        if (t.billType == billType)
            return &t;
    return nullptr;
}

bool IsSellBuyBillType(int billType) { return FindSellBuyType(billType) != nullptr; }

const int* SellBuyTypes(int* count)
{
    // The array has no end marker, so a caller that passes null has no other way to learn its
    // length from here.
    if (count)
        *count = int(sizeof(kOrder) / sizeof(kOrder[0]));
    return kOrder;
}

// The same set as IsTrackedSaleValueType except for 152, which is only in that one.
bool IsSalesSideDefault(int t) { return one(t, {115, 116, 121, 151, 153, 166, 226, 227}); }
bool IsAutoSalePriceType(int t) { return one(t, {115, 116, 121, 226, 227}); }
bool IsAutoBuyPriceType(int t) { return one(t, {112, 113, 122, 224, 225}); }
// Of the types in kTypes, only 137, 138, 150 and 223 are left out.
bool IsPriceTrackingType(int t)
{
    return one(t, {112, 113, 115, 116, 121, 122, 151, 152, 153, 155, 156, 157, 163, 166, 224, 225, 226, 227});
}
bool IsTrackedSaleValueType(int t) { return one(t, {115, 116, 121, 151, 152, 153, 166, 226, 227}); }
bool IsTrackedBuyPriceNeeding529(int t) { return one(t, {112, 113, 119, 122, 224, 225}); }
// The types of IsAutoBuyPriceType plus the cost allocation bill 150.
bool IsRepricedWhenHidden(int t) { return one(t, {112, 113, 122, 150, 224, 225}); }
bool ShowsDiscountAmount(int t)
{
    return one(t, {112, 113, 115, 116, 121, 122, 150, 163, 166, 224, 225, 226, 227});
}
bool ShowsCarrier(int t) { return one(t, {115, 116, 121, 151, 153, 166, 226, 227}); }
// Only 112 has a due date label of its own in kTypes; the other three keep the design caption.
bool ShowsDueDate(int t) { return one(t, {112, 115, 121, 226}); }
bool ShowsCollectOnDelivery(int t) { return one(t, {115, 121, 151, 166, 226}); }

// The tag can't be told from the caption: 113 and 115 both show 代垫运费, but 113 gives 1 and 115
// gives 2.
int CarriageTag(int t, QString* caption)
{
    QString c;
    int tag = 0;
    if (one(t, {112, 122, 155, 163, 224})) {
        c = QStringLiteral("运输费用");
        tag = 1;
    } else if (t == 113) {
        c = QStringLiteral("代垫运费");
        tag = 1;
    } else if (one(t, {115, 121, 151, 166, 226, 116})) {
        c = QStringLiteral("代垫运费");
        tag = 2;
    } else if (t == 150) {
        c = QStringLiteral("费用合计");
        tag = 1;
    }
    // Written for a type without freight too, so the caller's string is then emptied rather than
    // left with an old caption.
    if (caption)
        *caption = c;
    return tag;
}

// The sets don't overlap, so the order of the tests doesn't matter. Some codes tested here, such
// as 105 and 107, have no row in kTypes; of those that do, 137, 138 and 223 fall through to 0.
int BillAccountFilter(int t)
{
    if (one(t, {105, 106, 111}))
        return 2;
    if (one(t, {107, 114}))
        return 1;
    if (one(t, {115, 116, 121, 151, 152, 153, 166, 226, 227}))
        return 3;
    if (one(t, {112, 113, 122, 150, 155, 156, 157, 163, 224, 225}))
        return 4;
    return 0;
}

} // namespace ycb::bills
