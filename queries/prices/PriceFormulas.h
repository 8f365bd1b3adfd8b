#pragma once
// The price formulas of 生成物价: target = base price (operator) value, evaluated in target
// order so that a later formula sees the prices earlier ones produced.
#include "masterdata/goods/PriceEditors.h"

#include <QtCore/QString>
#include <array>
#include <functional>

using TExpParms = TPriceCreatorRecord;

// The fourteen bases in selector order: latest purchase, cost, retail, preset 1-6, member 1-5.
using TPriceBases = std::array<double, 14>;
// The result; -1 no formula at `position`, -2 invalid (division by zero, below 0, too large).
double EvalPriceFormula(int position, const TExpParms& parms, const TPriceBases& bases);

// (price - cost) / price x 100 with the amount decimals; "0.00" for a price of 0.
QString MarginPercent(double price, double cost);

// One goods row's texts: the latest purchase price, the cost, the fifteen targets (retail,
// preset 1-6, minimum, own-shop, franchise, member 1-4, market) and the wholesale margin.
struct TPriceRowTexts {
    QString intoPrice, costPrice;
    std::array<QString, 15> targets;
    QString wholesaleMargin;
};
// Stores the fifteen unrounded results of a goods; true when stored.
using TFormulaWriter = std::function<bool(const QString& goodsId, const std::array<double, 15>& prices)>;

// Evaluates every formula over `row` (texts updated in place with the price decimals); false as
// soon as one gives an invalid result. With `apply` the results go to `write`.
bool ApplyPriceFormulas(const QString& goodsId, TPriceRowTexts& row, bool apply, const TExpParms& parms,
                        const TFormulaWriter& write);
