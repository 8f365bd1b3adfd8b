// The figures of the production windows that follow from the grid values alone.
#include "bills/production/ProductionCosts.h"

#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace ycb::production;

namespace {

std::vector<ProductRow> rowsOf(std::initializer_list<double> quantities)
{
    std::vector<ProductRow> rows;
    for (double q : quantities)
        rows.push_back({q, 0, 0, false});
    return rows;
}

class ProductionCostsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetKindDecimals(dkPrice, 2);
        SetKindDecimals(dkAmount, 2);
    }
    void TearDown() override { ResetKindDecimals(); }
};

TEST_F(ProductionCostsTest, MaterialAmountSpreadsByQuantityTheLastRowTakingTheRemainder)
{
    const struct {
        double material;
        std::initializer_list<double> quantities;
        std::vector<double> prices, amounts;
    } cases[] = {
        {100, {1, 1, 1}, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
        {10, {3}, {3.33}, {10}},
        {200.01, {2, 1, 4}, {28.57, 28.57, 28.57}, {57.14, 28.57, 114.30}},
        {0.05, {3, 3}, {0.01, 0.01}, {0.03, 0.02}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        std::vector<ProductRow> rows = rowsOf(c.quantities);
        AllotMaterialAmount(c.material, rows);
        double sum = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(rows[i].changed);
            EXPECT_DOUBLE_EQ(rows[i].amount, c.amounts[i]) << i;
            sum += rows[i].amount;
        }
        EXPECT_NEAR(sum, c.material, 1e-9) << "products must carry the material cost to the cent";
        EXPECT_DOUBLE_EQ(rows.front().price, c.prices.front());
    }
}

TEST_F(ProductionCostsTest, RowsWithoutQuantityKeepTheirCells)
{
    // The last row without a quantity takes no remainder: the sum may then fall short.
    std::vector<ProductRow> rows = rowsOf({1, 1, 0});
    rows[2].price = 7;
    rows[2].amount = 7;
    AllotMaterialAmount(100, rows);
    EXPECT_DOUBLE_EQ(rows[0].amount, 50);
    EXPECT_DOUBLE_EQ(rows[1].amount, 50);
    EXPECT_FALSE(rows[2].changed);
    EXPECT_DOUBLE_EQ(rows[2].amount, 7);
    // No quantity at all changes nothing.
    std::vector<ProductRow> none = rowsOf({0, 0});
    AllotMaterialAmount(100, none);
    EXPECT_FALSE(none[0].changed || none[1].changed);
    EXPECT_EQ(FirstProductWithQuantity(rowsOf({0, 2, 3})), 1);
    EXPECT_EQ(FirstProductWithQuantity(rowsOf({0, 0})), -1);
}

TEST_F(ProductionCostsTest, LargestNumberOfSetsTheStockAllows)
{
    const struct {
        std::vector<std::pair<double, double>> rows;
        double sets;
    } cases[] = {
        {{{2, 10}, {1, 3}}, 3},
        {{{2, 0}, {1, 5}}, 0},     // a component without stock allows no set, first or later
        {{{1, 4}, {1, 0}}, 0},
        {{{1, -3}, {1, 5}}, 0},    // stock below zero allows none, never a negative count
        {{{1, 5}, {1, -3}}, 0},
        {{{0, 9}, {4, 10}}, 2.5},  // no quantity per set: skipped; not rounded to whole sets
        {{{-1, 9}, {4, 10}}, 2.5}, // nor a row that gives back rather than takes
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MaxProducibleSets(c.rows), c.sets);
}

} // namespace
