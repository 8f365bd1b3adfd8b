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

} // namespace ycb::bills
