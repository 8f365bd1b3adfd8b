/*
 * Draws amounts as ledger columns, with one digit per cell, coloured rules between the cells and a
 * header that names each place. Font changes go through RecalcMetrics, which sets the cell width
 * that DrawHeader and DrawMoney share, so labels and digits line up. Both count cells from the
 * right edge of the rectangle. Setters end in Changed, which notifies the listener and repaints
 * the owner.
 */
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/NumberText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace {
QFont cjkFont(const QString& family, int pixelHeight)
{
    QFont f;
    // The families are tried in order, so the two fallbacks supply Chinese glyphs where the first
    // one is not installed.
    f.setFamilies({family, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(pixelHeight);
    return f;
}

} // namespace

using gridnum::roundEven;

QString moneyHeaderLabels(int digits)
{
    const QString base = QStringLiteral("千百十万千百十亿千百十万千百十亿千百十万千百十亿千百十万千百十亿千百十万千百十元");
    static const char16_t* tails[] = {u"角", u"角分", u"角分毫", u"角分毫厘"};
    // An unsupported count falls back to 2, which ends the labels in 元角分. The tail has one label
    // per decimal, so the last label always stands over the last digit.
    if (digits < 1 || digits > 4)
        digits = 2;
    return base + QString::fromUtf16(tails[digits - 1]);
}

TMoneyStyle::TMoneyStyle(QWidget* owner)
    : owner_(owner),
      currencyFont_(cjkFont(QStringLiteral("宋体"), 12)),
      headFont_(cjkFont(QStringLiteral("黑体"), 16)),
      compart_(Qt::lightGray),
      kilobit_(QColor(0, 128, 0)),
      radix_(Qt::red),
      headerColor_(Qt::white),
      minusColor_(Qt::red)
{
    compart_ = QColor(0xc0, 0xc0, 0xc0);
    RecalcMetrics();
}

void TMoneyStyle::Assign(const TMoneyStyle& src)
{
    currencyFont_ = src.currencyFont_;
    currencyFontColor_ = src.currencyFontColor_;
    headFont_ = src.headFont_;
    symbol_ = src.symbol_;
    compart_ = src.compart_;
    kilobit_ = src.kilobit_;
    radix_ = src.radix_;
    showMinus_ = src.showMinus_;
    minusColor_ = src.minusColor_;
    Layout = src.Layout;
    showHeader_ = src.showHeader_;
    drawCurrency_ = src.drawCurrency_;
    RecalcMetrics();
    Changed();
}

void TMoneyStyle::SetCurrencyFont(const QFont& f)
{
    // Only family, size and the like are taken over; bold, italic, underline and strike-out are
    // dropped.
    currencyFont_ = f;
    currencyFont_.setBold(false);
    currencyFont_.setItalic(false);
    currencyFont_.setUnderline(false);
    currencyFont_.setStrikeOut(false);
    RecalcMetrics();
    Changed();
}

void TMoneyStyle::SetHeadFont(const QFont& f)
{
    headFont_ = f;
    RecalcMetrics();
    Changed();
}

void TMoneyStyle::SetDigits(int v)
{
    // Values outside 1 to 4 are ignored, and an unchanged value causes no notification or repaint.
    if (v < 1 || v > 4 || v == digits_)
        return;
    digits_ = v;
    Changed();
}

void TMoneyStyle::Changed()
{
    if (OnChange)
        OnChange(nullptr);
    if (owner_)
        owner_->update();
}

void TMoneyStyle::RecalcMetrics()
{
    const QFontMetrics cm(currencyFont_);
    engWidth_ = cm.horizontalAdvance(QLatin1Char('0'));
    engHeight_ = cm.height();
    const QFontMetrics hm(headFont_);
    const int h = hm.height();
    // The narrowed label font is asked for this character width; a double-width character
    // such as 分 then takes two of them, which is the width of one digit cell.
    const int charWidth = (engWidth_ + engWidth_ / 2) / 2;
    chnWidth_ = qMax(2, charWidth * 2);
    chnHeight_ = h;
}

// The index counts rules from the right edge, starting at 0. With 2 decimals, rule 2 is the
// decimal point, rules 5 and 8 separate thousands, and the others are plain.
QColor TMoneyStyle::LineColor(int index, int digits, const QColor& radix, const QColor& kilobit,
                              const QColor& compart)
{
    if (index == digits)
        return radix;
    if ((index - digits) % 3 == 0)
        return kilobit;
    return compart;
}

QString TMoneyStyle::MoneyDigits(const QString& text, int digits, bool& negative, bool& zero)
{
    // The amount is rounded to four decimals before its sign and zero are tested, so 0.00004
    // counts as zero. Text that is not a number counts as 0. The digits come back without sign or
    // point: -12.5 with 2 decimals gives "1250" and sets negative.
    const double a = std::nearbyint(gridnum::textToFloatDef(text, 0) * 10000.0);
    negative = a < 0;
    zero = a == 0;
    QString s = gridnum::formatDecimals(std::fabs(a) / 10000.0, digits, true);
    s.remove(QLatin1Char('.'));
    return s;
}

void TMoneyStyle::DrawHeader(QPainter& p, const QRect& rect)
{
    if (digits_ < 1 || digits_ > 4)
        digits_ = 2;
    if (!showHeader_)
        return;
    p.save();
    QFont f = headFont_;
    // One label per digit cell: the label font is narrowed to the cell width.
    f.setPixelSize(qMax(6, qMin(chnHeight_ - 4, chnWidth_ + 1)));
    p.setFont(f);
    p.fillRect(rect, headerColor_);
    p.setClipRect(rect);
    const QString labels = moneyHeaderLabels(digits_);
    // One label per digit cell, right-aligned and at the bottom of the rectangle.
    const int right = rect.x() + rect.width();
    int x = right;
    // Labels are laid from the right until the rectangle is full, so a narrow column loses the
    // highest places.
    for (int i = labels.size() - 1; i >= 0 && x > rect.left(); --i, x -= chnWidth_) {
        const QRect cell(x - chnWidth_, rect.top(), chnWidth_, rect.height());
        p.setPen(Qt::black);
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom, labels.mid(i, 1));
    }
    p.setPen(Qt::black);
    p.drawLine(rect.left(), rect.top(), right, rect.top());
    int index = 0;
    for (x = right; x > rect.left(); x -= chnWidth_, ++index) {
        // A rule less than half a cell from the left edge is left out.
        if (x - rect.left() < chnWidth_ / 2)
            continue;
        p.setPen(LineColor(index, digits_, radix_, kilobit_, compart_));
        p.drawLine(x, rect.top() + 1, x, rect.bottom() + 1);
    }
    p.restore();
}

void TMoneyStyle::DrawMoney(QPainter& p, const QString& text, bool selected, const QRect& rect)
{
    if (digits_ < 1 || digits_ > 4)
        digits_ = 2;
    p.save();
    // The background is the painter's current brush, which the caller has to set beforehand.
    p.fillRect(rect, p.brush());
    p.setFont(currencyFont_);
    bool negative = false, zero = false;
    QString c = MoneyDigits(text, digits_, negative, zero);
    if (negative && showMinus_)
        c.prepend(QLatin1Char('-'));
    const int right = rect.x() + rect.width();
    // A zero amount may be left blank, but its rules are still drawn below.
    if (!(zero && !showZero_)) {
        QColor colour = currencyFontColor_;
        if (selected)
            colour = QPalette().color(QPalette::HighlightedText);
        else if (negative)
            colour = minusColor_;
        p.setPen(colour);
        const QFontMetrics fm(currencyFont_);
        const int cx = fm.horizontalAdvance(QLatin1Char('0'));
        const int cy = fm.height();
        const int y = (rect.top() + rect.bottom() + 1 - cy) / 2;
        const int n = c.size();
        p.setClipRect(rect);
        if (!symbol_.isEmpty()) {
            // The symbol takes the cell to the left of the first character: with "1250" that is
            // the fifth from the right.
            const int x = roundEven(right - (n + 1) * chnWidth_ + (chnWidth_ - cx - 4) / 2.0);
            p.drawText(QRect(x, y, fm.horizontalAdvance(symbol_) + 2, cy), Qt::AlignLeft | Qt::AlignTop, symbol_);
        }
        for (int i = 1; i <= n; ++i) {
            // Each digit is centred in its cell. With the right edge at 200, cells of 8 and digits
            // 6 wide, the last digit is drawn at 200 - 8 + 1 + 1 = 194 and the one before it at
            // 186.
            const int x = roundEven(right - i * chnWidth_ + (chnWidth_ - cx) / 2.0) + 1;
            if (x < rect.left())
                continue;
            p.drawText(QRect(x, y, cx + 2, cy), Qt::AlignLeft | Qt::AlignTop, c.mid(n - i, 1));
        }
        p.setClipping(false);
    }
    int index = 0;
    for (int x = right; x > rect.left(); x -= chnWidth_, ++index) {
        if (x - rect.left() < chnWidth_ / 2)
            continue;
        // The right edge lies one pixel past the rectangle, so the first rule is moved in by one
        // to stay inside.
        p.setPen(index == 0 ? QColor(128, 0, 128) : LineColor(index, digits_, radix_, kilobit_, compart_));
        p.drawLine(x - (index == 0 ? 1 : 0), rect.top(), x - (index == 0 ? 1 : 0), rect.bottom());
    }
    p.restore();
}
