#pragma once
// The goods dialog's price settings without widgets: the twelve price formula rows and the
// goods fields that keep them, the bill-default codes of the unit rows, and how an auxiliary
// unit's prices follow from its rate.
#include <QString>
#include <QStringList>
#include <QList>

namespace masterdata::goods {

// One formula row as the dialog holds it: base index 0 ("(无公式)") to 8, operator index 0 ("加")
// to 3 ("除") and the value.
struct PriceFormula {
    int base = 0;
    int op = 0;
    double value = 0.0;
    bool operator==(const PriceFormula&) const = default;
};

constexpr int kFormulaRows = 12;

// Row 1..12: the caption shown before the row and the field prefix of its three goods fields
// (<prefix>Formula, <prefix>Symbol, <prefix>Add). Empty for any other row.
QString formulaLabel(int row);
QString formulaFieldPrefix(int row);
QStringList formulaBaseItems();     // "(无公式)", "最近进价", "零售价", "预设售价1".."预设售价6"
QStringList formulaOperatorItems(); // "加", "减", "乘", "除"

// Whether the row's operator and value take input for this base index: only a real base does.
bool formulaEditable(int base);

// The row after its base combo changed to `base`: no base resets the operator to "加" and the
// value to 0; any other base keeps them. An index outside the lists counts as no base.
PriceFormula withBase(const PriceFormula& row, int base);

// The row as it is stored: indexes outside the lists become 0, and a row without a base keeps
// no operator or value, so a stored row never carries a stale formula.
PriceFormula normalized(const PriceFormula& row);

// Bill-default codes of the unit grid: 1 全部, 2 销售, 3 采购, 4 盘点; any other code shows the
// full-width blank and any other text gives 0.
QString billDefaultText(int code);
int billDefaultCode(const QString& text);

// The bill defaults of the unit rows after row `changed` took `code`: every other row with the
// same code is cleared, and 全部 on either side clears the other. Rows are codes, index 0 the
// base unit (which never holds one).
QList<int> resolveBillDefaults(QList<int> codes, int changed, int code);

// An auxiliary unit's price: rate x the base unit's price, unrounded.
double unitPrice(double rate, double basePrice);

// Design columns of the units grid (row 1 the base unit, rows 2.. the auxiliary units).
enum UnitColumn {
    ucRole = 0, ucUnit = 1, ucBillDefault = 2, ucRate = 3, ucRetail = 4, ucPrep1 = 5, ucPrep6 = 10,
    ucInto = 11, ucInto3 = 14, ucLastSale = 15, ucBarCode = 16, ucInLimit = 17, ucMinPrice = 18,
    ucStandard = 19, ucMember1 = 20, ucMarket = 24, ucShop = 25, ucAllot = 26, ucOssPic = 27, ucCount = 28
};
// The row's columns that an auxiliary unit's rate reprices from the base row: 4-15 and 17-26.
bool followsRate(int column);
// A computed price as the grid shows it: plain decimals, no exponent, no rounding beyond the
// noise of binary fractions.
QString plainDecimalText(double value);

// The derived figures of the stock page, in base units.
struct StockFigures {
    double sellable = 0; // stock less what sales orders still owe
    double dynamic = 0;  // stock plus what purchase orders still bring, less sales orders
    double shortage = 0; // what the orders still lack; never negative
};
StockFigures stockFigures(double stock, double orderSale, double orderBuy);

} // namespace masterdata::goods
