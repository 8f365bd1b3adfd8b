#pragma once
// The number chain of a bill line (quantity, price, amount, discount, tax, tax-inclusive and
// invoice values) on the texts of the line's cells, by logical column.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace ycb::bills {

struct BillRow;

// The cells of one grid row by logical column; a column the bill's grid lacks is absent.
struct BillRowCells {
    QHash<int, QString> text;
    QSet<int> absent;

    bool has(int col) const { return !absent.contains(col); }
    QString get(int col) const { return text.value(col); }
    void set(int col, const QString& value) { text.insert(col, value); }
    double num(int col) const;
    // A set that hides the tax rate column books no tax, so its line rules price none: the
    // tax-inclusive values follow the discounted ones.
    void priceWithoutTax()
    {
        absent.insert(25);
        text.remove(25);
    }
};

// The settings that the line rules read (system parameters, options and form state).
struct RecalcSettings {
    int billType = 0;
    int rasureMode = 0;     // BillRasureMode: 1 = amounts truncated
    int figureMode = 0;     // BillFigureMode: meaning of the measure columns 39-42
    int tareRasureMode = 0; // 1 = deduction weight truncated
    int referQtyMode = 0;   // BillReferQtyMode
    bool hidePrices = false;
    bool keepInvoice = false;
    bool fixTotal2Decimal = false;
    bool option24 = false;  // reference quantities
    bool option27 = false;  // reference relation fixed
    bool option152 = false; // measure columns
};

enum class RecalcResult {
    Unchanged,   // the cell holds its previous text: nothing recomputed
    Done,
    NeedTaxRate, // a tax-inclusive edit without a tax rate: cell restored, warn kNeedTaxRateText
};
inline const char16_t kNeedTaxRateText[] = u"请先录入税率！";
inline const char16_t kGiftText[] = u"赠品";

// The smallest significant value: 10^-(d+1), d the largest decimals of quantities, prices and
// amounts.
double SmallestSignificant();

// The edited column `col` of a goods line brought into agreement with the rest of the line.
// `previous` is the cell's text before the edit.
RecalcResult RecalcBillRow(BillRowCells& cells, BillRow& row, int col, const QString& previous,
                           const RecalcSettings& s);

// The price chain recomputed from quantity, price, discount and tax rate alone (or from the
// discounted amount when that is the edited column).
void RecalcRowAmounts(BillRowCells& cells, int col);

struct BillTotals {
    double amount = 0;
    double discounted = 0;
    double taxInclusive = 0;
};
BillTotals SumBillTotals(const QList<BillRowCells>& rows);

} // namespace ycb::bills
