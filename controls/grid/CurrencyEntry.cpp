#include "controls/grid/CurrencyEntry.h"
#include "controls/grid/NumberText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>

using gridnum::roundEven;

TCurrencyClass::TCurrencyClass() : SpliterColor(0xc0, 0xc0, 0xc0) {}

void TCurrencyClass::SetDigits(int value)
{
    if (value < 1 || value > 4 || value == digits_)
        return;
    digits_ = value;
    p_ = digits_ + 1;
}

void TCurrencyClass::Measure(const QFont& font)
{
    const QFontMetrics fm(font);
    const int eng = fm.horizontalAdvance(QLatin1Char('0'));
    // A double-width character asked at this character width fills one cell.
    cellWidth_ = qMax(4, ((eng + eng / 2) / 2) * 2);
}

void TCurrencyClass::RebuildDigits(const QString& text)
{
    const double v = gridnum::textToFloatDef(text, 0);
    negative_ = !(v >= 0);
    QString t = gridnum::formatDecimals(std::fabs(v), digits_, true);
    if (t.size() <= 17) {
        t.remove(QLatin1Char('.'));
        s_ = t;
    }
}

QString TCurrencyClass::valueText(const QString& digits, bool negative) const
{
    QString d = digits;
    while (d.size() <= digits_)
        d.prepend(QLatin1Char('0'));
    d.insert(d.size() - digits_, QLatin1Char('.'));
    const double v = gridnum::textToFloatDef(d, 0);
    QString out = gridnum::formatDecimals(v, digits_, true);
    if (negative && v != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

double TCurrencyClass::currentValue(const QString& text) const
{
    return gridnum::textToFloatDef(text, 0);
}

bool TCurrencyClass::KeyDown(int key, QString& text)
{
    if (ReadOnly)
        return false;
    RebuildDigits(text);
    const int L = this->L();
    switch (key) {
    case Qt::Key_Home:
        p_ = qMin(L + 1, 18);
        return false;
    case Qt::Key_End:
        p_ = 1;
        return false;
    case Qt::Key_Left:
        if (p_ < L) {
            ++p_;
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (p_ > 1) {
            --p_;
            return true;
        }
        return false;
    case Qt::Key_Delete: {
        if (p_ > L)
            return false;
        QString s = s_;
        const int i = L - p_;
        if (p_ > digits_) {
            if (L - digits_ == 1)
                s[i] = QLatin1Char('0');
            else
                s.remove(i, 1);
        } else {
            s.remove(i, 1);
            s.append(QLatin1Char('0'));
        }
        text = valueText(s, negative_);
        RebuildDigits(text);
        if (this->L() < p_)
            p_ = this->L();
        return true;
    }
    case Qt::Key_Backspace: {
        if (p_ > L)
            return false;
        QString s = s_;
        const int i = L - p_;
        if (p_ > digits_) {
            if (L - digits_ == 1)
                s[i] = QLatin1Char('0');
            else if (i > 0)
                s.remove(i - 1, 1);  // the digit left of the cursor; the cursor keeps its digit
        } else if (p_ == digits_) {
            // The first decimal: nothing to its left belongs to the decimals.
        } else {
            s = s.left(i - 1) + s.mid(i) + QLatin1Char('0');
            ++p_;
        }
        text = valueText(s, negative_);
        RebuildDigits(text);
        if (text.isEmpty() || currentValue(text) == 0)
            p_ = digits_ + 1;
        return true;
    }
    default:
        return false;
    }
}

bool TCurrencyClass::KeyPress(QChar ch, QString& text)
{
    if (ReadOnly)
        return false;
    RebuildDigits(text);
    if (ch == QLatin1Char('.')) {
        if (p_ != digits_) {
            p_ = digits_;
            return true;
        }
        return false;
    }
    if (ch == QLatin1Char('-')) {
        // A second minus turns the amount positive again rather than making it unreadable.
        const double v = currentValue(text);
        const QString abs = gridnum::formatDecimals(std::fabs(v), digits_, true);
        text = v < 0 ? abs : QStringLiteral("-") + abs;
        RebuildDigits(text);
        return true;
    }
    if (ch.isDigit() && ch.unicode() < 128) {
        if (std::fabs(currentValue(text)) > 9999999999999.0)
            return true;
        const int L = this->L();
        QString s = s_;
        if (p_ == 1) {
            s[L - 1] = ch;
        } else if (p_ > digits_) {
            s = s.left(qMax(0, L - p_ + 1)) + ch + s.mid(qMax(0, L - p_ + 1));
        } else {
            const int i = L - p_;
            s = s.left(i) + ch + s.mid(i, p_ - 1);
            --p_;
        }
        const QString next = valueText(s, negative_);
        if (std::fabs(currentValue(next)) < 99999999999999.0) {
            text = next;
            RebuildDigits(text);
        }
        return true;
    }
    return false;
}

bool TCurrencyClass::MousePress(int x, int editWidth)
{
    const int n = (editWidth - x) / cellWidth_ + 1;
    if (n != p_ && n >= 1 && n <= L() + 1) {
        p_ = n;
        return true;
    }
    return false;
}

void TCurrencyClass::Paint(QPainter& p, const QRect& client, const QFont& font, const QColor& background,
                           bool framed, bool cursorOn) const
{
    p.save();
    const QRect r = client;
    p.fillRect(r, background);
    p.setPen(BorderColor);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setFont(font);
    const QFontMetrics fm(font);
    const int cx = fm.horizontalAdvance(QLatin1Char('0'));
    const int cy = fm.height();
    const int W = cellWidth_;
    const int right = r.x() + r.width();
    int x = framed ? right - 4 : right;
    for (int i = 0; x > 0; x -= W, ++i) {
        QColor c = SpliterColor;
        if (i == digits_)
            c = DecimalColor;
        else if ((i - digits_) % 3 == 0)
            c = KiloBitColor;
        if (x == right || x < W / 2)
            continue;
        p.setPen(c);
        p.drawLine(x, r.top() + 1, x, r.bottom() - 1);
    }
    p.setPen(negative_ ? QColor(Qt::red) : QColor(Qt::black));
    const int y = (r.top() + r.bottom() + 1 - cy) / 2;
    const int L = this->L();
    for (int i = 1; i <= L; ++i) {
        const int dx = roundEven(right - i * W + (W - cx) / 2.0) + 1;
        p.drawText(QRect(dx, y, cx + 2, cy), Qt::AlignLeft | Qt::AlignTop, s_.mid(L - i, 1));
    }
    if (!CurrencySymbol.isEmpty()) {
        const int sx = roundEven(right - (L + 1) * W + (W - cx - 4) / 2.0);
        p.drawText(QRect(sx, y, fm.horizontalAdvance(CurrencySymbol) + 2, cy), Qt::AlignLeft | Qt::AlignTop,
                   CurrencySymbol);
    }
    if (cursorOn && !ReadOnly) {
        const int x0 = roundEven(right - p_ * W);
        const int top = roundEven((r.top() + r.bottom() + 1 + W) / 2.0) + 1;
        p.fillRect(QRect(x0 + 2, qMin(top, r.bottom() - 2), qMax(1, W - 3), 2), CursorColor);
    }
    p.restore();
}
