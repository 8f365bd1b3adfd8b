/*
 * Picks round marks for a value range and maps values to pixels between the first and last mark.
 * ChartAxisLabelWidth gives the left margin needed to choose the plot, ChartAxis then builds the
 * axis, and Draw and Y work from it.
 */
#include "queries/statistics/ChartAxis.h"

#include "core/util/NumberUtils.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>

namespace {

// Residues of rounding near zero, and negative zero, are printed as plain 0.
QString markText(double v) { return FormatFloat(QStringLiteral("#,##0.####"), std::fabs(v) < 1e-12 ? 0.0 : v); }

// Needs a span above zero for the logarithm. Span 87 with `most` 6 gives raw 17.4, power 10 and
// step 20.
double roundStep(double span, int most)
{
    const double raw = span / std::max(1, most - 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (raw <= f * power * (1 + 1e-9))
            return f * power;
    return 10 * power;
}

} // namespace

double TChartAxis::Y(double value) const
{
    // Screen y grows downwards, hence the subtraction from the bottom.
    const double span = High() - Low();
    return Plot.bottom() - (span > 0 ? (value - Low()) / span : 0) * Plot.height();
}

void TChartAxis::Draw(QPainter& p, int gap) const
{
    p.save();
    const QFontMetrics fm(p.font());
    for (double v : Marks) {
        const int y = int(std::lround(Y(v)));
        p.setPen(QColor(220, 220, 220));
        p.drawLine(Plot.left(), y, Plot.right(), y);
        p.setPen(Qt::black);
        p.drawLine(Plot.left() - 3, y, Plot.left(), y);
        const QString text = markText(v);
        p.drawText(QRect(0, y - fm.height() / 2, Plot.left() - gap, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    p.drawLine(Plot.left(), Plot.top(), Plot.left(), Plot.bottom());
    p.restore();
}

TChartAxis ChartAxis(double low, double high, const QRect& plot, int most)
{
    if (high < low)
        std::swap(low, high);
    // A single value of 40 becomes 20 to 60, and 0 becomes -1 to 1.
    if (high - low < 1e-9) {
        const double pad = std::fabs(low) > 1e-9 ? std::fabs(low) / 2 : 1;
        low -= pad;
        high += pad;
    }
    const double step = roundStep(high - low, most);
    TChartAxis a;
    a.Plot = plot;
    const double first = std::floor(low / step + 1e-9) * step;
    // For 0 to 87 with step 20 this ends at 100; the tolerance prevents an extra mark when `high`
    // is itself a mark.
    for (double v = first; v < high + step * (1 - 1e-9); v += step)
        a.Marks << std::round(v / step) * step;
    return a;
}

int ChartAxisLabelWidth(const QPainter& p, double low, double high)
{
    const QFontMetrics fm(p.font());
    const TChartAxis a = ChartAxis(low, high, QRect(0, 0, 1, 1));
    int w = 0;
    for (double v : a.Marks)
        w = std::max(w, fm.horizontalAdvance(markText(v)));
    return w + 8;
}
