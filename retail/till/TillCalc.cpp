/*
 * Turns scanned barcodes, row cells and payments into the till's figures, with plain values in and
 * out and no state kept between calls. A barcode layout read from the client ini drives
 * ParseScaleBarcode, and WeighedBarcodeLine builds a quantity and price from its result. Row
 * amounts, totals, rounding discount and change are separate steps that the caller links. The
 * first argument of RoundByKind selects the kind of value: 2 for prices, 3 for amounts, 4 for
 * discounts, 5 for the tax rate.
 */
#include "retail/till/TillCalc.h"

#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"

#include <cmath>

namespace ycb::retail {

namespace {

// Checks ok because toInt gives 0 for text such as "5a", which would pass for a real setting.
int tillIniInt(const QString& key, int def)
{
    bool ok = false;
    const int v = ReadClientIni(key, QString::number(def), QStringLiteral("RetailConfig")).trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace

double ScaleBarcodeLayout::divisor() const
{
    switch (totalDecimals) {
    case 0: return 1;
    case 1: return 10;
    case 3: return 1000;
    case 4: return 10000;
    default: return 100;
    }
}

ScaleBarcodeLayout LoadScaleBarcodeConfig()
{
    ScaleBarcodeLayout l;
    l.prefix = ReadClientIni(QStringLiteral("POS_BAR_CODE_HEAD"), QString(), QStringLiteral("RetailConfig"));
    l.codeWidth = tillIniInt(QStringLiteral("POS_WareinfoBAR"), 5);
    l.weightWidth = tillIniInt(QStringLiteral("POS_WareinfoWeight"), 0);
    l.amountWidth = tillIniInt(QStringLiteral("POS_WareinfoTotal"), 5);
    l.checkChars = tillIniInt(QStringLiteral("POS_IDENT_CHECK"), 0);
    l.totalDecimals = tillIniInt(QStringLiteral("POS_TotalDecimals"), 2);
    l.barType = tillIniInt(QStringLiteral("POS_WareinfoBarType"), 5);
    return l;
}

// With prefix "21", widths 5, 0 and 5, type 0 and two decimals, "210012301250" gives code "00123"
// and 01250 / 100 = 12.5. Both outputs are written even when the prefix does not match, so callers
// must test the result.
bool ParseScaleBarcode(const ScaleBarcodeLayout& l, const QString& text, QString& code, QString& number)
{
    const int p = int(l.prefix.size());
    // A negative length would make mid() take the rest of the text, hence the floor of 0.
    code = text.mid(p, std::max(0, l.codeWidth));
    QString digits;
    if (l.barType == 0)
        digits = text.mid(p + l.codeWidth + l.weightWidth, std::max(0, l.amountWidth));
    else if (l.barType == 1)
        digits = text.mid(p + l.codeWidth, std::max(0, l.weightWidth));
    number = RoundByKindText(0, ParseFloat(digits) / l.divisor());
    return !l.prefix.isEmpty() && text.startsWith(l.prefix);
}

WeighedLine WeighedBarcodeLine(const ScaleBarcodeLayout& l, const QString& text, double retailPrice)
{
    WeighedLine w;
    QString code, number;
    if (!ParseScaleBarcode(l, text, code, number) || int(text.size()) != l.expectedLength()
        || (l.barType != 0 && l.barType != 1))
        return w;
    w.ok = true;
    const double n = ParseFloat(number);
    // Type 1 read a weight, which is the quantity. Type 0 read an amount: 12.50 at a retail price
    // of 5 gives quantity 2.5, and without a retail price one piece at 12.50.
    if (l.barType == 1) {
        w.quantity = n;
        w.price = retailPrice;
    } else if (retailPrice > 0) {
        w.quantity = n / retailPrice;
        w.price = retailPrice;
    } else {
        w.quantity = 1;
        w.price = n;
        w.priceFromAmount = true;
    }
    return w;
}

// For 128.67, cutting off gives 0.07, 0.67 or 8.67 for keep 2, 1 and 0; rounding gives -0.03,
// -0.33 or -1.33. A negative value raises the amount due in ComputeChange.
bool RasureDiscount(int mode, int keep, double r, double& rasure)
{
    rasure = 0;
    if (mode == 0) {
        switch (keep) {
        // Rounding to 6 digits first keeps a product a hair below a whole number from being cut
        // one step too low.
        case 2: rasure = r - TruncFloat(RoundToDigits(6, r * 10)) / 10; break;
        case 1: rasure = r - TruncFloat(r); break;
        case 0: rasure = r - TruncFloat(RoundToDigits(6, r * 0.1)) / 0.1; break;
        default: return false;
        }
    } else if (mode == 1) {
        switch (keep) {
        case 2: rasure = r - RoundToDigits(1, r); break;
        case 1: rasure = r - RoundToDigits(0, r); break;
        case 0: rasure = (r * 0.1 - RoundToDigits(0, r * 0.1)) * 10; break;
        default: return false;
        }
    } else {
        return false;
    }
    rasure = RoundByKind(3, rasure);
    return true;
}

// Quantity 3, price 10, discount 0.9 and 13 % tax give amount 30, discounted 27 at 9 each, tax
// 3.51 and 30.51 with tax. Results are rounded at the end, from unrounded steps.
TillRowValues RecalcTillRow(const TillRowInput& in)
{
    TillRowValues v;
    const double t = in.hasTax ? RoundByKind(5, in.taxRatePercent / 100) : 0;
    // A row without a discount (0 or below, which entry refuses) sells at its price, never at a
    // made-up 1 %.
    double k = in.hasDiscount ? RoundByKind(4, in.discount) : 1;
    if (k < 0.00001)
        k = 1;
    const double q = in.quantity;
    // Returns before the divisions by q below.
    if (std::abs(q) < 0.00001) {
        v.cleared = true;
        return v;
    }
    // The sign of a row lies in its quantity: -3 gives negative amounts but positive prices.
    const double p = std::abs(in.price);
    const double a = q * p;
    double dp = 0, da = 0;
    if (in.byDiscountedPrice) {
        dp = std::abs(in.discountedPrice);
        da = q * dp;
    } else {
        da = a * k;
        dp = da / q;
    }
    v.price = RoundByKind(2, p);
    v.amount = RoundByKind(3, a);
    v.discount = RoundByKind(4, k);
    v.discountedPrice = RoundByKind(2, dp);
    v.discountedAmount = RoundByKind(3, da);
    v.taxPrice = RoundByKind(2, da * (1 + t) / q);
    v.taxAmount = RoundByKind(3, da * (1 + t));
    v.tax = RoundByKind(3, da * t);
    return v;
}

double BuyerModePrice(int mode, const ycb::TBaseRecord& w, bool option2, double userLevelPrice)
{
    switch (mode) {
    case 2: return w.PrepPrice1;
    case 3: return w.PrepPrice2;
    case 4: return w.PrepPrice3;
    case 5: return w.PrepPrice4;
    case 6: return w.PrepPrice5;
    case 7: return w.PrepPrice6;
    // 0 stands for no price; ApplyBuyerPriceMode then keeps the cell in mode 0 or below.
    default: return option2 ? userLevelPrice : 0;
    }
}

double ApplyBuyerPriceMode(int mode, double cellPrice, double modePrice)
{
    // Without a mode a price already in the cell stays, and modePrice fills just an empty one.
    if (mode <= 0)
        return std::abs(cellPrice) < 0.00001 && modePrice > 0 ? modePrice : cellPrice;
    return modePrice;
}

TillTotals SumTillRows(const QList<TillTotalsRow>& rows)
{
    QList<double> q, a, r;
    for (const TillTotalsRow& row : rows) {
        q << row.quantity;
        a << row.amount;
        r << row.realAmount;
    }
    TillTotals t;
    t.quantity = SumByKind(1, q);
    t.amount = SumByKind(3, a);
    t.realAmount = SumByKind(3, r);
    return t;
}

// A total of 128.67 with 0.67 rounding and 150 received gives 128 due, 22 change and 128 kept.
// With 100 received the change is -28, so a negative change is the sum still owed.
TillChange ComputeChange(double realTotal, double rasure, double received)
{
    TillChange c;
    c.due = RoundByKind(3, realTotal - rasure);
    c.change = RoundByKind(3, rasure + received - realTotal);
    c.kept = RoundByKind(3, received - c.change);
    return c;
}

} // namespace ycb::retail
