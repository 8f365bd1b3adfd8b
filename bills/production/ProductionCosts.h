#pragma once
// The figures of the production windows that follow from the grid values alone: the material
// amount turned into product prices, and the largest number of sets a template's stock allows.
// Rounding follows the price and amount decimals of the account set.
#include <vector>

namespace ycb::production {

// One product row as the allocation reads and writes it.
struct ProductRow {
    double quantity = 0;
    double price = 0, amount = 0; // as shown; rewritten where `changed`
    bool changed = false;
};

// 原料分配: each product takes its quantity's share of `materialAmount`; the last row takes what
// rounding leaves, so the amounts add up to the material amount unless that row has no quantity.
// A quantity total of 0 changes no row.
void AllotMaterialAmount(double materialAmount, std::vector<ProductRow>& products);

// 自动合计: the index of the first product with a quantity (the one that takes the whole
// material amount as its price × quantity), -1 when none has one.
int FirstProductWithQuantity(const std::vector<ProductRow>& products);

// 最大生产数量 over (quantity per set, stock) rows: the smallest ratio of stock to quantity per
// set over the rows a set needs (quantity per set above 0); a component without stock makes it
// 0, and it is never negative. Not rounded down to whole sets.
double MaxProducibleSets(const std::vector<std::pair<double, double>>& perSetAndStock);

} // namespace ycb::production
