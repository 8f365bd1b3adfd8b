/*
 * Derives a bill line's prices, discounts, taxes and amounts from one another, working on cell
 * texts keyed by logical column. RecalcBillRow handles one edited cell: it normalises the input,
 * settles the quantity, and then picks the direction of the calculation by the column edited.
 * RecalcRowAmounts is the shorter chain for a quantity or discounted amount already in place, and
 * SumBillTotals adds up finished lines. Values are rounded by their kind at most steps, so the
 * order of the steps affects the last digits.
 */
#include "bills/framework/BillRowRecalc.h"

#include "bills/framework/BillRow.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <cmath>

namespace ycb::bills {

namespace {

double R(int kind, double v) { return RoundByKind(kind, v); }
void put(BillRowCells& c, int col, int kind, double v) { c.set(col, RoundByKindText(kind, v)); }

// Returns true when the rate in column 18 was derived and false when column 19 was. With 10 in
// column 17 and 5 in column 19, mode 2 gives a rate of 0.5 and mode 3 gives 2. A zero divisor
// falls through to the product, so nothing is divided by zero.
bool syncReferQty(BillRowCells& c, int mode)
{
    const double q = c.num(17);
    if (mode == 2 && q != 0) {
        put(c, 18, dkConversionRate, c.num(19) / q);
        return true;
    }
    if (mode == 3 && c.num(19) != 0) {
        put(c, 18, dkConversionRate, q / c.num(19));
        return true;
    }
    put(c, 19, dkQuantity, c.num(18) * q);
    return false;
}

// Decides the rounding of a typed value; columns without a case of their own are rounded as
// quantities.
int kindOfColumn(int col)
{
    switch (col) {
    case 21: case 24: case 28: return dkAmount;
    case 20: case 23: case 27: return dkPrice;
    case 22: return dkDiscount;
    case 25: return dkTaxRate;
    default: return dkQuantity;
    }
}

// In mode 2, values 100, 10 and a typed 5 percent in column 41 give a deduction of 5 * 90 / 100 =
// 4.5 and a quantity of 85.5. Typing a deduction of 9 in column 42 instead gives 10 percent and
// 81. An unknown mode leaves the quantity as it was.
void measureQuantity(BillRowCells& c, int col, const RecalcSettings& s)
{
    const double m1 = c.num(39), m2 = c.num(40), m3 = c.num(41);
    double m4 = c.num(42);
    double q = 0;
    switch (s.figureMode) {
    case 1: q = m1 * m2 * m3; break;
    case 2:
        if (col == 41) {
            m4 = m3 * (m1 - m2) / 100;
            if (s.tareRasureMode == 1)
                m4 = TruncByKind(dkQuantity, m4);
            put(c, 42, dkQuantity, m4);
        } else if (col == 42 && m1 - m2 != 0) {
            put(c, 41, dkQuantity, m4 / (m1 - m2) * 100);
        }
        // Column 42 is read again because it may just have been rewritten; using the rounded cell
        // makes the quantity agree with the figures shown.
        q = m1 - m2 - c.num(42);
        break;
    case 3: q = m3 + (m1 + m2); break;
    case 4: q = m1 * m2 * m3 * m4; break;
    case 5: q = m1 * m2 * m3 / 1000000.0; break;
    case 6: q = m1 * m2 * m3 * m4 / 1000000000.0; break;
    default: return;
    }
    put(c, 17, dkQuantity, q);
}

bool costedAmountType(int t)
{
    return t == 105 || t == 106 || t == 111 || t == 112 || t == 122 || t == 224;
}

} // namespace

double BillRowCells::num(int col) const { return ParseFloat(text.value(col)); }

double SmallestSignificant()
{
    // One decimal place finer than the most precise of the three kinds: with 2, 4 and 2 decimals
    // the result is 0.00001. Smaller values count as zero.
    const int d = std::max({GetKindDecimals(dkQuantity), GetKindDecimals(dkPrice),
                            GetKindDecimals(dkAmount)});
    return std::pow(10.0, -(d + 1));
}

// The edited text must already be in the cell and `previous` must be the text before the edit.
// Except under `hidePrices`, the record's price and amount fields are left alone and only the
// cells are filled.
RecalcResult RecalcBillRow(BillRowCells& c, BillRow& row, int col, const QString& previous,
                           const RecalcSettings& s)
{
    if (c.get(col) == previous)
        return RecalcResult::Unchanged;
    if (s.option152 && col == 42 && s.figureMode != 2 && s.figureMode != 4 && s.figureMode != 5
        && s.figureMode != 6)
        return RecalcResult::Unchanged;
    const double eps = SmallestSignificant();

    double v = 0;
    // Column 11 is kept as text. Other columns may hold an expression, which is replaced by its
    // rounded result or by an empty cell when it comes to nearly zero.
    if (col != 11) {
        v = CalcExpression(c.get(col));
        if (std::fabs(v) < 0.00001)
            c.set(col, QString());
        else
            put(c, col, kindOfColumn(col), v);
    }

    bool derived = false;
    if (s.option152 && col >= 39 && col <= 42) {
        measureQuantity(c, col, s);
        derived = true;
    }

    if (col == 17 || col == 20 || derived) {
        const double q = CalcExpression(c.get(17));
        // A unit rate of 0 is treated as 1, so column 57 then repeats the quantity.
        put(c, 57, dkQuantity, row.UnitRate != 0 ? row.UnitRate * q : q);
    }
    // Mode 1 multiplies column 19 by the rate to get the quantity, and mode 4 divides by it: 12 at
    // a rate of 3 gives 36 or 4. In the other modes the quantity stays and column 18 or 19 adapts.
    if (col == 18 && !s.option27) {
        if (s.referQtyMode == 1)
            put(c, 17, dkQuantity, c.num(19) * v);
        else if (s.referQtyMode == 4) {
            if (v != 0)
                put(c, 17, dkQuantity, c.num(19) / v);
        } else if (!syncReferQty(c, s.referQtyMode))
            put(c, 19, dkQuantity, c.num(17) * v);
    }
    if (col == 19 && !s.option27) {
        if (s.referQtyMode == 1)
            put(c, 17, dkQuantity, c.num(18) * v);
        else if (s.referQtyMode == 4) {
            if (c.num(18) != 0)
                put(c, 17, dkQuantity, v / c.num(18));
        } else if (!syncReferQty(c, s.referQtyMode) && c.num(17) != 0)
            put(c, 18, dkConversionRate, v / c.num(17));
    }

    // The percent is rounded as a tax rate before it becomes a fraction, so that 5.5 stays 5.5%.
    const double P = c.has(25) ? R(dkTaxRate, c.num(25)) / 100 : 0;
    double Q = c.has(22) ? R(dkDiscount, c.num(22)) : 1;
    // A missing or zero discount means the full price; this also keeps later divisions by Q valid.
    if (Q < eps)
        Q = 1;
    const double S = c.num(17);
    double Y = c.num(21), Z = c.num(24), T = c.num(26), A = c.num(28);
    double IQ = c.num(31), IP = c.num(32), IA = c.num(33);
    double U, W, V;
    // The zero-quantity branch below blanks the price cells and keeps the prices in the record.
    // When a quantity is typed later, they have to come from there.
    if (s.hidePrices && col == 17) {
        U = row.Price;
        W = row.DiscountPrice;
        V = row.TaxPrice;
    } else {
        U = c.num(20);
        W = c.num(23);
        V = c.num(27);
        if (s.hidePrices) {
            row.Price = U;
            row.DiscountPrice = W;
            row.TaxPrice = V;
        }
    }

    // Leaves before the branches that divide by the quantity.
    if (std::fabs(S) < eps) {
        // A line without quantity shows no amount, not even the ones derived from it elsewhere.
        for (int k : {21, 26, 28, 33, 34, 36, 38})
            if (c.has(k))
                c.set(k, QString());
        if (c.has(22))
            c.set(24, QString());
        if (s.hidePrices) {
            row.Price = c.num(20);
            row.DiscountPrice = c.num(23);
            row.TaxPrice = c.num(27);
            for (int k : {20, 23, 27, 32})
                c.set(k, QString());
        }
        return RecalcResult::Done;
    }

    // Needs Z to be final. With Z 100, a tax fraction of 0.13 and quantity 4, A becomes 113 and V
    // 28.25.
    auto taxFromDiscounted = [&] {
        A = R(dkAmount, (P + 1) * Z);
        V = R(dkPrice, A / S);
    };
    auto invoiceFromLine = [&] {
        T = A - Z;
        IQ = S;
        IP = V;
        IA = S * V;
    };

    const bool priceDriven =
        col == 17 || col == 18 || col == 19 || col == 16 || col == 20 || col == 11 || derived;
    // The unit price leads. Quantity 3, price 10, discount 0.9 and tax 13 percent give Y 30, W 9,
    // Z 27, A 30.51, V 10.17 and T 3.51.
    if (priceDriven) {
        if (s.hidePrices)
            U = row.Price;
        Y = s.rasureMode == 1 ? TruncByKind(dkAmount, U * S) : R(dkAmount, U * S);
        W = R(dkPrice, U * Q);
        Z = R(dkAmount, W * S);
        taxFromDiscounted();
        T = A - Z;
        // With `keepInvoice` columns 31 to 33 keep their values, and only their difference in
        // column 34 follows the new amount.
        if (!s.keepInvoice) {
            IQ = S;
            IP = V;
            IA = S * V;
        }
        if (s.option24 && col == 17)
            syncReferQty(c, s.referQtyMode);
        if (c.has(36))
            put(c, 36, dkAmount, c.num(35) * S);
        if (c.has(38))
            put(c, 38, dkAmount, c.num(37) * S);
    } else if (col == 21 && !s.fixTotal2Decimal) {
        Y = v;
        U = R(dkPrice, Y / S);
        // The amount is rebuilt from the rounded price so that the two agree: 10 over a quantity
        // of 3 at two price decimals gives 3.33 and then 9.99.
        if (costedAmountType(s.billType) && row.CostingMode != 0)
            Y = S * U;
        Z = R(dkAmount, Y * Q);
        W = R(dkPrice, U * Q);
        taxFromDiscounted();
        T = A - Z;
        IQ = S;
        IP = V;
        IA = A;
    } else {
        switch (col) {
        case 22:
            Z = R(dkAmount, Y * Q);
            W = R(dkPrice, U * Q);
            taxFromDiscounted();
            invoiceFromLine();
            break;
        case 23:
            W = v;
            Z = R(dkAmount, S * W);
            // An existing amount fixes the discount: quantity 2, amount 20 and a typed price of 8
            // give Z 16 and Q 0.8. Without an amount the old discount stays, and Y and U are
            // worked back from it.
            if (std::fabs(Y) > eps)
                Q = R(dkDiscount, Z / Y);
            if (Q == 0)
                Q = 1;
            Y = R(dkAmount, Z / Q);
            U = R(dkPrice, Y / S);
            taxFromDiscounted();
            invoiceFromLine();
            break;
        case 24:
            Z = v;
            W = R(dkPrice, Z / S);
            if (std::fabs(Y) > eps)
                Q = R(dkDiscount, Z / Y);
            if (Q == 0)
                Q = 1;
            // An existing amount and unit price are kept, and only the discount absorbs the
            // change: 150 typed against 200 gives 0.75.
            if (std::fabs(Y) <= eps) {
                Y = R(dkAmount, Z / Q);
                U = R(dkPrice, Y / S);
            }
            taxFromDiscounted();
            invoiceFromLine();
            break;
        case 25:
            taxFromDiscounted();
            invoiceFromLine();
            break;
        case 27:
        case 28:
            // A tax-inclusive figure can't be split without a rate, so the old text is restored
            // and the caller is told. At 13 percent, 113 in column 28 splits into Z 100 and tax
            // 13.
            if (!(P > 0)) {
                c.set(col, previous);
                return RecalcResult::NeedTaxRate;
            }
            if (col == 27) {
                V = v;
                A = R(dkAmount, V * S);
            } else {
                A = v;
            }
            Z = R(dkAmount, A / (P + 1));
            W = R(dkPrice, Z / S);
            if (col == 28)
                V = R(dkPrice, A / S);
            if (Q == 0)
                Q = 1;
            Y = R(dkAmount, Z / Q);
            U = R(dkPrice, Y / S);
            invoiceFromLine();
            break;
        // Columns 31 to 33 don't feed back into the line's own prices; column 34 takes up the
        // difference from A.
        case 31:
            IQ = v;
            IA = R(dkAmount, IP * IQ);
            break;
        case 32:
            IP = v;
            IA = R(dkAmount, IP * IQ);
            break;
        case 33:
            IA = v;
            break;
        default:
            return RecalcResult::Done;
        }
    }

    put(c, 20, dkPrice, U);
    put(c, 21, dkAmount, Y);
    put(c, 27, dkPrice, V);
    put(c, 28, dkAmount, A);
    put(c, 26, dkAmount, T);
    put(c, 22, dkDiscount, Q);
    put(c, 23, dkPrice, W);
    put(c, 24, dkAmount, Z);
    put(c, 31, dkQuantity, IQ);
    put(c, 32, dkPrice, IP);
    put(c, 33, dkAmount, IA);
    put(c, 34, dkAmount, R(dkAmount, IA - A));

    // A line with a quantity but a zero price is marked as a gift, and any other price removes the
    // mark.
    if (U == 0) {
        c.set(47, QString::fromUtf16(kGiftText));
        row.GiftFlag = 1;
    } else {
        c.set(47, QString());
        row.GiftFlag = 0;
    }

    if (s.hidePrices) {
        // Read back from the cells rather than the local values, so the record holds the rounded
        // figures.
        row.Price = c.num(20);
        row.SumTo = c.num(21);
        row.DiscountPrice = c.num(23);
        row.DiscountSumTo = c.num(24);
        row.TaxPrice = c.num(27);
        row.TaxAtion = c.num(26);
        row.TaxSumTo = c.num(28);
    }
    return RecalcResult::Done;
}

// Column 24 makes the discounted amount the input: quantity 4, price 50 and 150 in column 24 give
// a discount of 0.75 and a price of 37.5. Any other column makes the discount rate the input.
// Columns 31 to 34, 47 and 57 are not updated here.
void RecalcRowAmounts(BillRowCells& c, int col)
{
    const double q = c.num(17);
    const double p = c.num(20);
    const double r = R(dkTaxRate, c.num(25)) / 100;
    const double a = R(dkAmount, q * p);
    double d, dp, k;
    if (col == 24) {
        d = c.num(24);
        dp = q != 0 ? R(dkPrice, d / q) : 0;
        k = std::fabs(a) > 0.00001 ? R(dkDiscount, d / a) : 0;
        if (k == 0)
            k = 1;
    } else {
        // An empty or zero discount means none, as in the full line rules; else the line's
        // discounted and tax-inclusive amounts would drop to 0.
        k = R(dkDiscount, c.num(22));
        if (k < SmallestSignificant())
            k = 1;
        d = R(dkAmount, a * k);
        dp = q != 0 ? R(dkPrice, p * k) : p;
    }
    const double t = R(dkAmount, (r + 1) * d);
    // The tax-inclusive price comes from the discounted price, not from the amount divided by the
    // quantity as in RecalcBillRow. With no quantity it falls back to the plain price.
    const double tp = q != 0 ? R(dkPrice, (r + 1) * dp) : p;
    put(c, 20, dkPrice, p);
    put(c, 21, dkAmount, a);
    put(c, 27, dkPrice, tp);
    put(c, 28, dkAmount, t);
    put(c, 26, dkAmount, t - d);
    put(c, 22, dkDiscount, k);
    put(c, 23, dkPrice, dp);
    put(c, 24, dkAmount, d);
    put(c, 36, dkAmount, c.num(35) * q);
    put(c, 38, dkAmount, c.num(37) * q);
}

BillTotals SumBillTotals(const QList<BillRowCells>& rows)
{
    QList<double> amounts, discounted, taxed;
    for (const BillRowCells& r : rows) {
        amounts.append(r.num(21));
        discounted.append(r.num(24));
        taxed.append(r.num(28));
    }
    BillTotals t;
    t.amount = SumByKind(dkAmount, amounts);
    t.discounted = SumByKind(dkAmount, discounted);
    // The order matters: the tax-inclusive total falls back to the discounted one, which may
    // itself have just taken the plain amount. If only column 21 is filled and sums to 100, all
    // three totals are 100.
    if (t.discounted == 0)
        t.discounted = t.amount;
    t.taxInclusive = SumByKind(dkAmount, taxed);
    if (t.taxInclusive == 0)
        t.taxInclusive = t.discounted;
    return t;
}

} // namespace ycb::bills
