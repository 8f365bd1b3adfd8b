#pragma once
// The automatic assignment of a money bill's amount over the partner's open bills, by bill: the
// rows of the other sign are settled in full first (they add to what can be assigned), then the
// rows in grid order until the amount is used up. No widgets: the window reads its grid into
// these rows and writes the result back.
#include <vector>

namespace ycb::bills {

struct SettleRow {
    bool listed = false; // the row names an open bill; the passes stop at the first that does not
    double balance = 0;  // open balance
    double settled = 0;  // settled now
};

// Spreads `amount` over the rows (amounts rounded to `decimals`); the amount left over.
double AutoAssignByBill(std::vector<SettleRow>& rows, double amount, int decimals);

// By goods line: the open quantity and amount of a line and what is settled of them now.
struct GoodsSettleRow {
    bool listed = false; // the row names a goods line (its date is shown); the passes stop at the first that does not
    double openQty = 0, open = 0;
    double qty = 0, amount = 0, price = 0; // settled now; the price written when the quantity is not 0
    bool touched = false;
};

// Spreads `amount` over the goods lines; a line settled in part takes its share of the open
// quantity (`qtyDecimals`). The amount left over.
double AutoAssignByGoods(std::vector<GoodsSettleRow>& rows, double amount, int sumDecimals, int qtyDecimals);

} // namespace ycb::bills
