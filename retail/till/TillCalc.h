#pragma once
// The till's arithmetic, free of widgets: weighed-goods barcodes, the rounding discount (抹零),
// one row's amounts, the totals and the price a buyer's price mode gives.
#include <QtCore/QList>
#include <QtCore/QString>

namespace ycb {
struct TBaseRecord;
}

namespace ycb::retail {

// A weighed barcode: prefix, goods code, weight field, amount field, check characters.
struct ScaleBarcodeLayout {
    QString prefix;      // empty: no weighed barcodes
    int codeWidth = 5;
    int weightWidth = 0;
    int amountWidth = 5;
    int checkChars = 0;
    int totalDecimals = 2; // the divisor's power of ten: 0, 1, 3, 4; any other value 100
    int barType = 5;       // 0 read the amount field, 1 the weight field, others neither

    double divisor() const;
    int expectedLength() const { return checkChars + int(prefix.size()) + codeWidth + weightWidth + amountWidth; }
};

// From the section RetailConfig of the client ini, with the till's defaults for missing or
// non-numeric keys.
ScaleBarcodeLayout LoadScaleBarcodeConfig();

// Splits `text`: the goods code and the number read (divided, four decimals). True when the
// text begins with the prefix.
bool ParseScaleBarcode(const ScaleBarcodeLayout& layout, const QString& text, QString& code, QString& number);

// What a weighed barcode of a found goods puts on the row.
struct WeighedLine {
    bool ok = false;         // the text was a barcode of this layout (length and type)
    double quantity = 0;
    double price = 0;        // the price the row takes
    bool priceFromAmount = false; // the goods had no retail price: the amount became its price
};
// `retailPrice` is the goods' price at the user's retail level.
WeighedLine WeighedBarcodeLine(const ScaleBarcodeLayout& layout, const QString& text, double retailPrice);

// The rounding discount of a real total R: mode 0 cuts off, 1 rounds; decimals 2 keep tenths,
// 1 whole units, 0 tens. False (and 0) for any other mode or decimals.
bool RasureDiscount(int mode, int keep, double realTotal, double& rasure);

// One row's amounts from its cells (tax rate in percent; discount a fraction).
struct TillRowInput {
    double quantity = 0;
    double price = 0;
    double discount = 1;
    double taxRatePercent = 0;
    double discountedPrice = 0;
    bool byDiscountedPrice = false;
    bool hasDiscount = true;
    bool hasTax = true;
};
struct TillRowValues {
    bool cleared = false; // the quantity is 0: the row goes
    double price = 0, amount = 0, discount = 1, discountedPrice = 0, discountedAmount = 0;
    double tax = 0, taxPrice = 0, taxAmount = 0;
};
TillRowValues RecalcTillRow(const TillRowInput& in);

// The price a row takes from the buyer's price mode, given the cell as it stands and the mode
// price of the goods (PrepPrice1..6 for modes 2..7, else the retail price under option 2).
double BuyerModePrice(int mode, const ycb::TBaseRecord& ware, bool option2, double userLevelPrice);
double ApplyBuyerPriceMode(int mode, double cellPrice, double modePrice);

// Totals over the rows as read from the grid.
struct TillTotalsRow {
    double quantity = 0, amount = 0, realAmount = 0;
};
struct TillTotals {
    double quantity = 0, amount = 0, realAmount = 0;
    double preferential() const { return amount - realAmount; }
};
TillTotals SumTillRows(const QList<TillTotalsRow>& rows);

// Change and the amount kept, from the received amount, the rounding and the real total.
struct TillChange {
    double due = 0;    // real total less rounding
    double change = 0;
    double kept = 0;   // received less change
};
TillChange ComputeChange(double realTotal, double rasure, double received);

} // namespace ycb::retail
