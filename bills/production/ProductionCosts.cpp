/*
 * Computes on plain row values, with no grid or server access. The allocation edits the caller's
 * rows in place and flags the ones it rewrote, while the other two functions only read.
 */
#include "bills/production/ProductionCosts.h"

#include "core/util/NumberUtils.h"

#include <algorithm>
#include <cmath>

namespace ycb::production {

void AllotMaterialAmount(double materialAmount, std::vector<ProductRow>& products)
{
    double totalQty = 0;
    for (const ProductRow& p : products)
        totalQty += p.quantity;
    // Quantities of 2 and -2 also total 0, which would make the shares divide by zero.
    if (products.empty() || totalQty == 0)
        return;
    for (ProductRow& p : products) {
        if (p.quantity == 0)
            continue;
        p.price = RoundByKind(dkPrice, ((p.quantity / totalQty) * materialAmount) / p.quantity);
        p.amount = RoundByKind(dkAmount, p.price * p.quantity);
        p.changed = true;
    }
    ProductRow& last = products.back();
    if (last.quantity == 0)
        return;
    double others = 0;
    for (size_t i = 0; i + 1 < products.size(); ++i)
        others += products[i].amount;
    // The last row is recomputed from the remainder: 100 over three rows of quantity 1, at two
    // decimals, gives 33.33, 33.33 and 33.34.
    last.price = RoundByKind(dkPrice, (materialAmount - others) / last.quantity);
    last.amount = RoundByKind(dkAmount, materialAmount - others);
    last.changed = true;
}

int FirstProductWithQuantity(const std::vector<ProductRow>& products)
{
    for (size_t i = 0; i < products.size(); ++i)
        if (products[i].quantity != 0)
            return int(i);
    return -1;
}

double MaxProducibleSets(const std::vector<std::pair<double, double>>& perSetAndStock)
{
    // Every component a set needs bounds the sets: one without stock (or below zero) allows none.
    bool any = false;
    double r = 0;
    for (const auto& [perSet, stock] : perSetAndStock) {
        if (!(perSet > 0))
            continue;
        const double ratio = std::max(stock, 0.0) / perSet;
        // The flag keeps the initial 0 out of the minimum: (2, 10) and (3, 6) give 5, then 2.
        r = any ? std::min(r, ratio) : ratio;
        any = true;
    }
    return r;
}

} // namespace ycb::production
