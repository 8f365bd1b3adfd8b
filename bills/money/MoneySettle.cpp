/*
 * Both functions spread an amount over rows that the caller passes in and gets back changed in
 * place; they share no state. Each counts the leading listed rows, lets the sign of their summed
 * open amounts pick the direction, then runs two passes that draw down one running remainder. That
 * remainder comes back rounded, and rows from the first unlisted one on are neither counted nor
 * written.
 */
#include "bills/money/MoneySettle.h"

#include <cmath>

namespace ycb::bills {

namespace {

double settleRounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

} // namespace

double AutoAssignByBill(std::vector<SettleRow>& rows, double amount, int decimals)
{
    size_t listed = 0;
    while (listed < rows.size() && rows[listed].listed)
        ++listed;
    double total = 0;
    for (size_t i = 0; i < listed; ++i)
        total += rows[i].balance;
    double a = amount;
    if (total >= 0) {
        for (size_t i = 0; i < listed; ++i)
            if (rows[i].balance < 0) {
                rows[i].settled = rows[i].balance;
                // Subtracting a negative balance raises the remainder: 100 with a row of -30
                // becomes 130 before the second pass.
                a -= rows[i].balance;
            }
        for (size_t i = 0; i < listed; ++i) {
            SettleRow& r = rows[i];
            if (r.balance < 0)
                continue;
            // Once a is 0, later rows still come through here and are written as 0, which clears
            // an old settled value.
            if (r.balance >= a) {
                r.settled = settleRounded(a, decimals);
                a = 0;
            } else {
                r.settled = r.balance;
                a -= r.balance;
            }
        }
    } else {
        for (size_t i = 0; i < listed; ++i)
            if (rows[i].balance > 0) {
                rows[i].settled = rows[i].balance;
                a -= rows[i].balance;
            }
        for (size_t i = 0; i < listed; ++i) {
            SettleRow& r = rows[i];
            if (r.balance > 0)
                continue;
            // With -30 left, a row of -40 is not above it and takes only -30.
            if (r.balance > a) {
                r.settled = r.balance;
                a -= r.balance;
            } else {
                r.settled = settleRounded(a, decimals);
                a = 0;
            }
        }
    }
    return settleRounded(a, decimals);
}

double AutoAssignByGoods(std::vector<GoodsSettleRow>& rows, double amount, int sumDecimals, int qtyDecimals)
{
    size_t listed = 0;
    while (listed < rows.size() && rows[listed].listed)
        ++listed;
    double total = 0;
    for (size_t i = 0; i < listed; ++i)
        total += rows[i].open;
    double a = amount;
    auto full = [&](GoodsSettleRow& r) {
        r.qty = r.openQty;
        r.amount = r.open;
        if (r.qty != 0)
            r.price = settleRounded(r.amount / r.qty, sumDecimals);
        r.touched = true;
        a -= r.open;
    };
    auto part = [&](GoodsSettleRow& r) {
        // Without the test for 0, a line of 0 reached with nothing left would divide 0 by 0 and
        // make the quantity NaN.
        const double ratio = r.open != 0 ? a / r.open : 0;
        r.qty = settleRounded(r.openQty * ratio, qtyDecimals);
        r.amount = settleRounded(a, sumDecimals);
        // The price follows from the rounded quantity; when that is 0, the old price stays.
        if (r.qty != 0)
            r.price = settleRounded(r.amount / r.qty, sumDecimals);
        r.touched = true;
        a = 0;
    };
    const bool positive = total >= 0;
    for (size_t i = 0; i < listed; ++i)
        if (positive ? rows[i].open < 0 : rows[i].open > 0)
            full(rows[i]);
    for (size_t i = 0; i < listed; ++i) {
        GoodsSettleRow& r = rows[i];
        if (positive ? r.open < 0 : r.open > 0)
            continue;
        if (r.open >= a)
            positive ? part(r) : full(r);
        else
            positive ? full(r) : part(r);
    }
    return settleRounded(a, sumDecimals);
}

} // namespace ycb::bills
