#include "controls/grid/NumberText.h"
#include "core/util/NumberUtils.h"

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

QString buildDecimalFormat(bool zeroFill, int n)
{
    return QStringLiteral("0.") + QString(n, zeroFill ? QLatin1Char('0') : QLatin1Char('#'));
}

} // namespace gridnum
