#pragma once
// The value axis of the report charts: round marks over the values' range, each labelled
// "#,##0.####" at the left of the plot, as the bars and lines are scaled to it.
#include <QtCore/QList>
#include <QtCore/QRect>

class QPainter;

struct TChartAxis {
    QList<double> Marks; // ascending, the first and last bound the range
    QRect Plot;

    double Low() const { return Marks.isEmpty() ? 0 : Marks.first(); }
    double High() const { return Marks.isEmpty() ? 1 : Marks.last(); }
    // The y of a value within the plot.
    double Y(double value) const;
    // The axis line, a faint line and the value at each mark; the labels end `gap` left of the plot.
    void Draw(QPainter& p, int gap = 4) const;
};

// Marks 1, 2 or 5 times a power of ten apart, about `most` of them, from at or below `low` to
// at or above `high` (a range of one value is widened around it).
TChartAxis ChartAxis(double low, double high, const QRect& plot, int most = 6);

// The width the labels of the axis of `low`..`high` take, for the plot's left margin.
int ChartAxisLabelWidth(const QPainter& p, double low, double high);
