#include "controls/grid/NumberText.h"
#include "core/util/NumberUtils.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace gridnum {

bool textToFloat(QStringView text, double& value)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double textToFloatDef(QStringView text, double def)
{
    double v = 0;
    return textToFloat(text, v) ? v : def;
}

QString formatDecimals(double value, int decimals, bool fixed)
{
    if (!std::isfinite(value))
        return QString();
    return FormatFloat(buildDecimalFormat(fixed, qMax(0, decimals)), value);
}

// The 28-digit limit guards the arithmetic: a value below 10^28, multiplied by up to 10^8 at the
// end, stays below 10^36 and so fits in __int128. Leading zeros count as digits too.
bool parseScaled(QStringView text, __int128& scaled)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    while (n > i && text[n - 1] == QLatin1Char(' '))
        --n;
    if (i >= n)
        return false;
    bool negative = false;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 v = 0;
    int digits = 0, decimals = -1;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 28)
                return false;
            v = v * 10 + (c - u'0');
            if (decimals >= 0 && ++decimals > 8)
                return false;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    // Pads to eight decimals so that texts of different precision share one unit. "-12.5" arrives
    // with v = 125 and decimals = 1; seven multiplications make 1250000000, and the sign is
    // applied last.
    for (int k = decimals < 0 ? 0 : decimals; k < 8; ++k)
        v *= 10;
    scaled = negative ? -v : v;
    return true;
}

namespace {
const double kPow10[] = {1, 10, 100, 1000, 10000};

// Writes an integer into the end of buf; returns the first character.
char16_t* writeInteger(unsigned long long v, char16_t* end)
{
    do {
        *--end = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}
} // namespace

QStringView variantTextView(const QVariant& value, char16_t (&buf)[48], QString& hold)
{
    char16_t* const end = buf + 48;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringView();
    case QMetaType::QString:
        return *static_cast<const QString*>(value.constData());
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong v = value.toLongLong();
        // Negating in unsigned arithmetic keeps the smallest 64-bit integer correct, whose
        // positive counterpart does not fit in a qlonglong.
        char16_t* p = writeInteger(v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v, end);
        if (v < 0)
            *--p = u'-';
        return QStringView(p, end - p);
    }
    case QMetaType::Double: {
        const double v = value.toDouble();
        const double a = std::fabs(v);
        // Amounts and quantities with up to 4 decimals are written directly when the double is
        // exactly the nearest one to that decimal; its 15-digit text is then that decimal.
        if (std::isfinite(v) && a < 1e12) {
            for (int k = 0; k <= 4; ++k) {
                // Tries the fewest decimals first. For 12.5, k = 0 rounds to 12 and fails the
                // comparison; k = 1 gives 125, and 125 / 10 is exactly 12.5, so "12.5" is written
                // without trailing zeros.
                const double scaled = std::nearbyint(a * kPow10[k]);
                if (scaled / kPow10[k] != a)
                    continue;
                const unsigned long long c = (unsigned long long)scaled;
                char16_t* p = end;
                if (k > 0) {
                    unsigned long long frac = c % (unsigned long long)kPow10[k];
                    for (int i = 0; i < k; ++i) {
                        *--p = char16_t(u'0' + frac % 10);
                        frac /= 10;
                    }
                    *--p = u'.';
                }
                p = writeInteger(c / (unsigned long long)kPow10[k], p);
                if (v < 0 && c != 0)
                    *--p = u'-';
                return QStringView(p, end - p);
            }
        }
        hold = FloatToStr(v);
        return hold;
    }
    case QMetaType::Bool:
        return value.toBool() ? u"True" : u"False";
    case QMetaType::QDate:
        hold = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return hold;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as no time set, so such a value prints as a bare date.
        hold = dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                         : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return hold;
    }
    default:
        hold = value.toString();
        return hold;
    }
}

QString variantText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    char16_t buf[48];
    QString hold;
    const QStringView v = variantTextView(value, buf, hold);
    // The result must outlive buf, so a view into buf is copied; when the view is just hold
    // itself, hold is returned and shares its data.
    return hold.isNull() || v.data() != hold.data() ? v.toString() : hold;
}

QString buildDecimalFormat(bool zeroFill, int n)
{
    return QStringLiteral("0.") + QString(n, zeroFill ? QLatin1Char('0') : QLatin1Char('#'));
}

} // namespace gridnum
