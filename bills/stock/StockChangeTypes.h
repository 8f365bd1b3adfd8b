#pragma once
// The stock adjustment bill types and what each shows in the window's header: captions, the
// header layout (partner, no partner, two warehouses, shop plus two warehouses) and the fixed
// stock kind of the off-book and tool bills. No widgets.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb::bills {

// Header layouts: the Enter order and the header checks follow them.
enum StockHeaderLayout : int { shPartner = 0, shNoPartner = 1, shTwoStocks = 2, shShopTwoStocks = 5 };

struct StockChangeType {
    int billType = 0;
    QString caption;      // window caption
    QString partnerLabel; // empty: the partner is hidden
    QString stockLabel;   // empty: the warehouse is hidden
    QString personLabel;  // empty: "经手人"
    int layout = shPartner;
    bool secondStock = false; // the sending warehouse shows in the partner's place
    QString fixedStockKind, fixedStockKindName; // off-book and tool stock
    bool hideDepartment = false;
    QString priceCaption;  // column 20, when it differs
    QString retailCaption; // column 35, when it differs
};

// The set-up of a type this window serves (the 30 of the bill openers and the six production
// types); billType 0 for any other type.
StockChangeType StockChangeTypeOf(int billType);
// The types the bill openers route to this window.
const QList<int>& StockChangeBillTypes();

// Types whose rows take their cost from the server as the quantity is typed.
bool IsCostedStockRowType(int billType);
// Types whose lines carry the retail price (line position 60).
bool SendsRetailPrice(int billType);
// Types that move no warehouse of their own (consignment price changes, pseudo-stock returns).
bool HasNoWarehouse(int billType);

} // namespace ycb::bills
