#pragma once
// The order bill types (inquiries, plans, quotations, orders, distribution plans, shop
// requisitions, stock-taking lists): what the order window shows for each, and their sides.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb::bills {

// Which partner and warehouse edits the header shows.
enum OrderHeaderLayout : int {
    ohPartnerAndStock = 0, // partner and warehouse
    ohShop = 1,            // requesting shop; the carrier takes the warehouse's place
    ohStockOnly = 3,       // stock-taking: warehouse only
};

struct OrderType {
    int billType = 0;
    QString caption;
    int layout = ohPartnerAndStock;
    QString partnerLabel, stockLabel, payAccountLabel, payTotalLabel, branchLabel, receiveLabel, preReceiveLabel;
    bool prepaid = false;       // completion box and prepaid account / amount (111, 114)
    QString moneyHint;          // empty: hidden
    QString carriageCaption;    // empty: no freight
    int carriageTag = 0;        // 1 purchase freight, 2 freight paid for the buyer
    QList<int> importTags;      // 调单据 items shown (order types as source tags)
};

bool IsOrderBillType(int billType);
// An unknown type gives the purchase-order set-up with its own number.
OrderType OrderTypeOf(int billType);
// 107, 114, 220.
bool IsOrderSaleSide(int billType);
// 105, 106, 111.
bool IsOrderBuySide(int billType);

} // namespace ycb::bills
