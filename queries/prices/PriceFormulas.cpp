/*
 * Works out a goods row's target prices by running the formulas in target order over a working
 * array of doubles. A result goes back into that array unrounded, where later formulas read it,
 * while the row's texts get the rounded form. An invalid formula ends the pass before the writer
 * is called.
 */
#include "queries/prices/PriceFormulas.h"

#include "core/util/NumberUtils.h"

#include <cmath>

namespace {

constexpr double kLargestFormulaPrice = 99999999999999.9999;

// The target position that a base selector 3-14 reads; -1 for the purchase price and cost.
int targetOfBase(int selector)
{
    if (selector >= 3 && selector <= 9)
        return selector - 3;      // retail, preset 1-6
    // Selector and position coincide here. Positions 7-9 have no selector, so they cannot serve as
    // a base.
    if (selector >= 10 && selector <= 14)
        return selector;          // member 1-4, market
    return -1;
}

} // namespace

double EvalPriceFormula(int position, const TExpParms& parms, const TPriceBases& bases)
{
    if (position < 0 || position >= kPriceFormulaRows)
        return -1;
    const int selector = parms.Bases[size_t(position)];
    if (selector == 0 || selector > 14)
        return -1;
    const double base = bases[size_t(selector - 1)];
    const double value = ParseFloat(parms.Values[size_t(position)]);
    double result = 0;
    switch (parms.Operators[size_t(position)]) {
    case 0: result = base + value; break;
    case 1: result = base - value; break;
    case 2: result = base * value; break;
    case 3:
        if (value == 0)
            return -2;
        result = base / value;
        break;
    default: result = 0; break;
    }
    // A computed negative leaves here as -2, so a returned -1 can only mean no formula.
    if (!std::isfinite(result) || result < 0 || result > kLargestFormulaPrice)
        return -2;
    return result;
}

QString MarginPercent(double price, double cost)
{
    if (price == 0)
        return QStringLiteral("0.00");
    // Price 200 and cost 150 give 25.
    return RoundByKindText(3, (price - cost) / price * 100);
}

bool ApplyPriceFormulas(const QString& goodsId, TPriceRowTexts& row, bool apply, const TExpParms& parms,
                        const TFormulaWriter& write)
{
    const double into = ParseFloat(row.intoPrice), cost = ParseFloat(row.costPrice);
    std::array<double, 15> prices{};
    for (size_t i = 0; i < prices.size(); ++i)
        prices[i] = ParseFloat(row.targets[i]);
    for (int pos = 0; pos < kPriceFormulaRows; ++pos) {
        TPriceBases bases{};
        bases[0] = into;
        bases[1] = cost;
        // Rebuilt for each position: a base pointing at a later target still sees the price parsed
        // from the row.
        for (int s = 3; s <= 14; ++s)
            bases[size_t(s - 1)] = prices[size_t(targetOfBase(s))];
        const double r = EvalPriceFormula(pos, parms, bases);
        // Texts already replaced for earlier positions stay replaced.
        if (r == -2)
            return false;
        if (r == -1)
            continue;
        prices[size_t(pos)] = r;
        row.targets[size_t(pos)] = RoundByKindText(2, r);
        if (pos == 1)
            row.wholesaleMargin = MarginPercent(r, cost);
    }
    // The writer also gets the parsed prices of targets without a formula. With `apply` set, an
    // empty writer gives false.
    return !apply || (write && write(goodsId, prices));
}
