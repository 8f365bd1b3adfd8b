#pragma once
// Bill-type families (which bill window shows a type) and the predicates over bill types that
// the bill forms use everywhere.
#include <QtCore/QString>

namespace ycb::bills {

enum class BillFamily : int {
    None = 0, // the standard opener opens no window for the type
    Order,
    Trade,
    Retail,
    Production,
    StockChange,
    Money,
    Service,
    Voucher,
};

BillFamily GetBillFamily(int billType);
// `TfrmBillOrderForm`, `TfrmBillSellBuy`, ...; empty for BillFamily::None.
QString BillFamilyFormClass(BillFamily family);

bool IsTradeBillType(int billType);
bool IsStockBillType(int billType);
bool IsMoneyBillType(int billType);
bool IsSaleBillType(int billType);
// Incoming stock on a counter bill; only while system option 55 is on.
bool IsStockInCounterBill(int billType, bool option55);
bool IsStockInCounterBill(int billType); // reads option 55
// Lines of the grid take goods out of stock (grid 1 or 2 of the production family; others 1).
bool IsBillTypeInGroup(int billType, int gridNo, bool option55);
bool IsBillTypeInGroup(int billType, int gridNo); // reads option 55
// -1 for drafts of the money types whose line amounts are stored negated; else 1.
int GetDraftAmountSign(QChar modeLetter, int billType);
// 221, 227 and 229 come up from the shops: only a store client (deployment mode 'm') makes them.
bool CanCreateBillType(int billType, QChar deploymentMode);
// "<BILL_SALE>" -> "AAAAABB", ...; empty text for any other placeholder.
QString BillLineTableOfTag(const QString& tag);

} // namespace ycb::bills
