/*
 * Builds the description of an order bill type from its number. OrderTypeOf starts from a purchase
 * or a sales set of labels and then overrides what differs for the type; fields left alone keep
 * the defaults of OrderType, which switch the optional parts off. The predicates classify the same
 * numbers separately, so a new type has to be entered in each place that should know it.
 */
#include "bills/order/OrderTypes.h"

namespace ycb::bills {

namespace {

// Source items of 调单据 by the order type they import (the base form's Tags).
constexpr int kInquiryItem = 101, kPlanItem = 102, kQuotationItem = 104;

// Purchase wording shared by 105, 106 and the default branch. The caption arrives as UTF-8 bytes,
// hence fromUtf8.
OrderType buySide(int type, const char* caption)
{
    OrderType t;
    t.billType = type;
    t.caption = QString::fromUtf8(caption);
    t.partnerLabel = QStringLiteral("供货单位");
    t.stockLabel = QStringLiteral("收货仓库");
    t.payAccountLabel = QStringLiteral("预付账户");
    t.payTotalLabel = QStringLiteral("预付金额");
    t.branchLabel = QStringLiteral("进货部门");
    t.receiveLabel = QStringLiteral("应付款");
    t.preReceiveLabel = QStringLiteral("预付款");
    return t;
}

// Sales wording; the department label is a parameter because it varies among the types built on
// it. Types 221 and 300 also start here, though IsOrderSaleSide excludes them.
OrderType saleSide(int type, const char* caption, const char* branch)
{
    OrderType t;
    t.billType = type;
    t.caption = QString::fromUtf8(caption);
    t.partnerLabel = QStringLiteral("购买单位");
    t.stockLabel = QStringLiteral("发货仓库");
    t.payAccountLabel = QStringLiteral("预收账户");
    t.payTotalLabel = QStringLiteral("预收金额");
    t.branchLabel = QString::fromUtf8(branch);
    t.receiveLabel = QStringLiteral("应收款");
    t.preReceiveLabel = QStringLiteral("预收款");
    return t;
}

} // namespace

bool IsOrderBillType(int t)
{
    switch (t) {
    // This list is stricter than OrderTypeOf, which answers for any number: 999 is refused here
    // but still gets a description there.
    case 105: case 106: case 107: case 111: case 114: case 220: case 221: case 300:
        return true;
    default:
        return false;
    }
}

// The two sides are not complements: 221 and 300 are order types for which both tests are false,
// so a negated sale test does not mean purchase.
bool IsOrderSaleSide(int t) { return t == 107 || t == 114 || t == 220; }
bool IsOrderBuySide(int t) { return t == 105 || t == 106 || t == 111; }

OrderType OrderTypeOf(int billType)
{
    OrderType t;
    switch (billType) {
    case 105:
        t = buySide(105, "进货询价单");
        break;
    case 106:
        t = buySide(106, "进货计划单");
        t.importTags = {kInquiryItem};
        break;
    case 107:
        t = saleSide(107, "销售报价单", "销售部门");
        t.importTags = {kQuotationItem};
        break;
    case 114:
        t = saleSide(114, "销售订货单", "销售部门");
        t.prepaid = true;
        t.moneyHint = QStringLiteral("提示:请到收款单中做预收工作");
        t.carriageCaption = QStringLiteral("代垫运费");
        t.carriageTag = 2;
        t.importTags = {kQuotationItem};
        break;
    case 220:
        t = saleSide(220, "配送计划单", "配送部门");
        t.moneyHint = QStringLiteral("提示:请到收款单中做预收工作");
        t.importTags = {kQuotationItem};
        break;
    case 221:
        t = saleSide(221, "门店请货单", "请货部门");
        // The shop layout needs its own labels, so these assignments must follow saleSide, which
        // would otherwise replace them.
        t.layout = ohShop;
        t.partnerLabel = QStringLiteral("请货门店");
        t.stockLabel = QStringLiteral("收货仓库");
        break;
    case 300:
        t = saleSide(300, "库存盘点单", "盘点部门");
        t.layout = ohStockOnly;
        t.partnerLabel.clear();
        t.payAccountLabel = QStringLiteral("预收账户");
        t.payTotalLabel = QStringLiteral("预收金额");
        break;
    // Type 111 has no case of its own and lands here with the unknown numbers. Passing billType
    // instead of a fixed 111 keeps the caller's number: 999 gives the purchase order set-up with
    // billType 999.
    default:
        t = buySide(billType, "进货订货单");
        t.prepaid = true;
        t.moneyHint = QStringLiteral("提示:请到付款单中做预付工作");
        t.carriageCaption = QStringLiteral("运输费用");
        t.carriageTag = 1;
        t.importTags = {kInquiryItem, kPlanItem};
        break;
    }
    return t;
}

} // namespace ycb::bills
