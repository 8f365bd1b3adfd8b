#pragma once
// TMoneyStyle: money amounts drawn digit by digit in narrow cells, as on printed accounting forms.
#include "controls/grid/GridTypes.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QWidget;

class TMoneyStyle {
public:
    explicit TMoneyStyle(QWidget* owner = nullptr);

    // Copies the fonts, symbol, line colours, ShowMinus, MinusColor, Layout, ShowHeader and
    // DrawCurrency; ShowZero, HeaderColor and Digits stay.
    void Assign(const TMoneyStyle& src);
    void DrawHeader(QPainter& p, const QRect& rect);
    void DrawMoney(QPainter& p, const QString& text, bool selected, const QRect& rect);
    void RecalcMetrics();

    const QFont& CurrencyFont() const { return currencyFont_; }
    void SetCurrencyFont(const QFont& f);  // the style of the copy is cleared
    const QFont& HeadFont() const { return headFont_; }
    void SetHeadFont(const QFont& f);
    QColor CurrencyFontColor() const { return currencyFontColor_; }
    void SetCurrencyFontColor(const QColor& c) { currencyFontColor_ = c; Changed(); }

    QString CurrencySymbol() const { return symbol_; }
    void SetCurrencySymbol(const QString& s) { if (s != symbol_) { symbol_ = s; Changed(); } }
    QColor CompartColor() const { return compart_; }
    void SetCompartColor(const QColor& c) { if (c != compart_) { compart_ = c; Changed(); } }
    QColor KilobitColor() const { return kilobit_; }
    void SetKilobitColor(const QColor& c) { if (c != kilobit_) { kilobit_ = c; Changed(); } }
    QColor RadixColor() const { return radix_; }
    void SetRadixColor(const QColor& c) { if (c != radix_) { radix_ = c; Changed(); } }
    QColor HeaderColor() const { return headerColor_; }
    void SetHeaderColor(const QColor& c) { if (c != headerColor_) { headerColor_ = c; Changed(); } }
    bool ShowMinus() const { return showMinus_; }
    void SetShowMinus(bool v) { if (v != showMinus_) { showMinus_ = v; Changed(); } }
    bool ShowZero() const { return showZero_; }
    void SetShowZero(bool v) { if (v != showZero_) { showZero_ = v; Changed(); } }
    QColor MinusColor() const { return minusColor_; }
    void SetMinusColor(const QColor& c) { if (c != minusColor_) { minusColor_ = c; Changed(); } }
    bool ShowHeader() const { return showHeader_; }
    void SetShowHeader(bool v) { if (v != showHeader_) { showHeader_ = v; Changed(); } }
    int Digits() const { return digits_; }
    void SetDigits(int v);  // only 1 to 4
    bool DrawCurrency() const { return drawCurrency_; }
    void SetDrawCurrency(bool v) { if (v != drawCurrency_) { drawCurrency_ = v; Changed(); } }
    int Layout = 1;  // vertical centre; stored only, amounts are always centred

    int CHNWidth() const { return chnWidth_; }
    int CHNHeight() const { return chnHeight_; }
    int ENGWidth() const { return engWidth_; }
    int ENGHeight() const { return engHeight_; }

    TNotifyEvent OnChange;
    void Changed();

    // Colour of the vertical line with index i (0 at the right edge) for the given decimals.
    static QColor LineColor(int index, int digits, const QColor& radix, const QColor& kilobit,
                            const QColor& compart);
    // The digit string of a cell text (decimal point removed) and whether it is negative.
    static QString MoneyDigits(const QString& text, int digits, bool& negative, bool& zero);

private:
    QWidget* owner_;
    QFont currencyFont_;
    QColor currencyFontColor_ = Qt::black;
    QFont headFont_;
    QString symbol_;
    QColor compart_, kilobit_, radix_, headerColor_, minusColor_;
    bool showMinus_ = true;
    bool showZero_ = false;
    bool showHeader_ = false;
    int digits_ = 2;
    bool drawCurrency_ = true;
    int chnWidth_ = 9, chnHeight_ = 16, engWidth_ = 6, engHeight_ = 12;
};

// Place-name labels of the money header for the given decimals (ending in 元, 角, 分, 毫, 厘).
QString moneyHeaderLabels(int digits);
