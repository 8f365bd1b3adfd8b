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
                a -= rows[i].balance;
            }
        for (size_t i = 0; i < listed; ++i) {
            SettleRow& r = rows[i];
            if (r.balance < 0)
                continue;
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

} // namespace ycb::bills
