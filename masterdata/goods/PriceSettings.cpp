/*
 * Answers the goods dialog's price questions with functions that keep no state and touch no
 * widget: rows, codes and numbers go in, new values come out. Positions carry the meaning, as
 * formula rows count from 1 into a table and base and operator codes are indexes into the item
 * lists. withBase, for a changed combo, and normalized, for storing, both fall back to an empty
 * row when formulaEditable refuses the base.
 */
#include "masterdata/goods/PriceSettings.h"

#include <algorithm>

namespace masterdata::goods {

namespace {

struct FormulaRowDef {
    const char* label;
    const char* prefix;
};

// The order is the row number, shifted by one: row 4 is kRows[3], the retail price.
const FormulaRowDef kRows[kFormulaRows] = {
    {"预设售价 1 =", "prepPrice1"},   {"预设售价 2 =", "prepPrice2"},   {"预设售价 3 =", "prepPrice3"},
    {"零  售  价 =", "PriceRetail"},  {"最低售价   =", "minPrice"},     {"自营配送价 =", "ShopPrice"},
    {"加盟配送价 =", "AllotPrice"},   {"会 员 价 1 =", "MemberPrice1"}, {"会 员 价 2 =", "MemberPrice2"},
    {"会 员 价 3 =", "MemberPrice3"}, {"会 员 价 4 =", "MemberPrice4"}, {"市 场 价  =", "MemberPrice5"},
};

// Must match the length of formulaBaseItems. These codes are not those of the price creator: 零售价
// is 2 here and 3 there.
constexpr int kBaseCount = 9;
constexpr int kOperatorCount = 4;

bool validBase(int base) { return base >= 0 && base < kBaseCount; }
bool validOperator(int op) { return op >= 0 && op < kOperatorCount; }

} // namespace

QString formulaLabel(int row)
{
    return row >= 1 && row <= kFormulaRows ? QString::fromUtf8(kRows[row - 1].label) : QString();
}

QString formulaFieldPrefix(int row)
{
    return row >= 1 && row <= kFormulaRows ? QString::fromLatin1(kRows[row - 1].prefix) : QString();
}

QStringList formulaBaseItems()
{
    return {QStringLiteral("(无公式)"), QStringLiteral("最近进价"), QStringLiteral("零售价"),
            QStringLiteral("预设售价1"), QStringLiteral("预设售价2"), QStringLiteral("预设售价3"),
            QStringLiteral("预设售价4"), QStringLiteral("预设售价5"), QStringLiteral("预设售价6")};
}

QStringList formulaOperatorItems()
{
    return {QStringLiteral("加"), QStringLiteral("减"), QStringLiteral("乘"), QStringLiteral("除")};
}

bool formulaEditable(int base)
{
    return validBase(base) && base != 0;
}

PriceFormula withBase(const PriceFormula& row, int base)
{
    if (!formulaEditable(base))
        return {};
    PriceFormula r = row;
    r.base = base;
    return r;
}

PriceFormula normalized(const PriceFormula& row)
{
    if (!formulaEditable(row.base))
        return {};
    PriceFormula r = row;
    // An unknown operator becomes "加" while base and value survive.
    if (!validOperator(r.op))
        r.op = 0;
    return r;
}

QString billDefaultText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("全部");
    case 2: return QStringLiteral("销售");
    case 3: return QStringLiteral("采购");
    case 4: return QStringLiteral("盘点");
    default: return QStringLiteral("　");
    }
}

int billDefaultCode(const QString& text)
{
    const QString t = text.trimmed();
    for (int code = 1; code <= 4; ++code)
        if (t == billDefaultText(code))
            return code;
    return 0;
}

// With codes {0, 2, 3}, giving row 2 the code 1 clears row 1 and returns {0, 0, 1}. Row 0 or a row
// outside the list changes nothing.
QList<int> resolveBillDefaults(QList<int> codes, int changed, int code)
{
    if (changed <= 0 || changed >= codes.size())
        return codes;
    codes[changed] = code;
    if (code <= 0)
        return codes;
    for (int i = 1; i < codes.size(); ++i) {
        if (i == changed || codes[i] <= 0)
            continue;
        if (codes[i] == code || code == 1 || codes[i] == 1)
            codes[i] = 0;
    }
    return codes;
}

double unitPrice(double rate, double basePrice)
{
    return rate * basePrice;
}

bool followsRate(int column)
{
    return (column >= ucRetail && column <= ucLastSale) || (column >= ucInLimit && column <= ucAllot);
}

QString plainDecimalText(double value)
{
    // Ten fixed decimals guarantee a point, so chopping zeros stops there: 100 becomes "100." and
    // then "100". 0.1 + 0.2 shows as "0.3", and a tiny negative ends as "-0", shown as "0".
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Stock 5, sales orders 12 and purchase orders 4 give sellable -7, dynamic -3 and shortage 3.
StockFigures stockFigures(double stock, double orderSale, double orderBuy)
{
    StockFigures f;
    f.sellable = stock - orderSale;
    f.dynamic = stock + orderBuy - orderSale;
    f.shortage = std::max(0.0, orderSale - stock - orderBuy);
    return f;
}

} // namespace masterdata::goods
