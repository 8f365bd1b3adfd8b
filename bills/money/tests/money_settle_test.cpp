// The automatic assignment by bill and the distributable amount, over rows as the window reads
// them from its settlement grid.
#include "bills/money/MoneyBillTypes.h"
#include "bills/money/MoneySettle.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

// One entry of `balances` and `settled` per grid row, in the same order; `left` is the expected
// return value.
struct AssignCase {
    const char* name;
    std::vector<double> balances;
    int listed; // rows naming an open bill, from the top
    double amount;
    std::vector<double> settled;
    double left;
};

TEST(MoneyAutoAssign, SpreadsTheAmountOverTheOpenBills)
{
    // In the first case -30 lifts 100 to 130, the row of 100 leaves 30, and the row of 50 takes
    // just that. In the mirrored case the 20 moves -60 to -80, -50 leaves -30, and the row of -40
    // takes -30. In the last, 3.333 is settled as 3.33 and the leftover is still 0: what rounding
    // cuts off is not returned.
    const AssignCase cases[] = {
        {"other sign first, then in order", {100, -30, 50}, 3, 100, {100, -30, 30}, 0},
        {"more than all balances keeps the rest", {40, 10}, 2, 80, {40, 10}, 30},
        {"used up: later rows get 0", {20, 30, 40}, 3, 20, {20, 0, 0}, 0},
        {"negative total mirrors", {-50, 20, -40}, 3, -60, {-50, 20, -30}, 0},
        {"an unlisted row ends the passes", {10, 20, 30}, 1, 50, {10, 7, 7}, 40},
        {"partial rounding", {10.005, 5}, 2, 3.333, {3.33, 0}, 0},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SettleRow> rows;
        // The 7 plays an old settled value: a listed row must lose it, if only to 0, while rows
        // from the first unlisted one on must keep it.
        for (size_t i = 0; i < c.balances.size(); ++i)
            rows.push_back({int(i) < c.listed, c.balances[i], 7});
        const double left = AutoAssignByBill(rows, c.amount, 2);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i].settled, c.settled[i]) << "row " << i;
        EXPECT_NEAR(left, c.left, 1e-9);
    }
}

TEST(MoneyAutoAssign, DistributableAmountRefusesOnlyAnOverAssignedBill)
{
    // The second and third cases place the accepted excess over a positive total between 0.0009
    // and 0.01; a total of -20 accepts even 500.
    struct Case {
        double total, settled;
        bool fits;
    } cases[] = {
        {100, 100, true}, {100, 100.0009, true}, {100, 100.01, false}, {-20, 500, true}, {0, 0, true}, {50, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettlementFits(c.total, c.settled), c.fits) << c.total << " / " << c.settled;
}

} // namespace

namespace {

struct GoodsCase {
    const char* name;
    std::vector<std::pair<double, double>> open; // (quantity, amount) per line
    int listed;
    double amount;
    std::vector<std::pair<double, double>> settled; // (quantity, amount)
    double left;
};

TEST(MoneyAutoAssign, SpreadsTheAmountOverTheOpenGoodsLines)
{
    // In the first case the return lifts 100 to 130, the first line takes 100, and the 30 left is
    // 0.375 of 80, so 1.5 of the 4 units are settled.
    const GoodsCase cases[] = {
        {"a return first, then in part by quantity", {{2, 100}, {-1, -30}, {4, 80}}, 3, 100, {{2, 100}, {-1, -30}, {1.5, 30}}, 0},
        {"used up: the rest gets 0", {{1, 40}, {2, 20}}, 2, 40, {{1, 40}, {0, 0}}, 0},
        {"more than open", {{3, 30}}, 1, 50, {{3, 30}}, 20},
        {"a line of 0 once used up: in part with ratio 0", {{1, 10}, {1, 0}}, 2, 10, {{1, 10}, {0, 0}}, 0},
    };
    for (const GoodsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GoodsSettleRow> rows;
        for (size_t i = 0; i < c.open.size(); ++i) {
            GoodsSettleRow r;
            r.listed = int(i) < c.listed;
            r.openQty = c.open[i].first;
            r.open = c.open[i].second;
            rows.push_back(r);
        }
        // Amounts are rounded to 2 decimals, quantities to 4.
        const double left = AutoAssignByGoods(rows, c.amount, 2, 4);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].qty, c.settled[i].first) << "row " << i;
            EXPECT_DOUBLE_EQ(rows[i].amount, c.settled[i].second) << "row " << i;
        }
        EXPECT_NEAR(left, c.left, 1e-9);
    }
}

} // namespace
