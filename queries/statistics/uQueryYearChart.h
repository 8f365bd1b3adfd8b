#pragma once
// TfrmQueryYearChart: the twelve months of one row of the monthly comparison as a bar chart,
// shown modally with 打印 and 退出.
#include "forms/BaseForm.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class QAction;
class QLabel;
class TStringExGrid;

class TfrmQueryYearChart : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryYearChart(QWidget* parent = nullptr);

    QWidget* Chart;
    QAction* tbPrint;
    QAction* tbExit;
    QString ChartTitle;
    QList<double> Values;
    QStringList Labels;
    QColor BarColor = QColor(0, 0, 255); // of the bars of positive values
    // Notes of the axes above and below the chart (empty and hidden unless a report sets them).
    QLabel* Label1;
    QLabel* Label2;

    // Clears the series and adds the twelve values labelled "1 月" to "12 月".
    void SetMonths(const QList<double>& values);
    // Clears the series and adds one bar per value with its label.
    void SetBars(const QList<double>& values, const QStringList& labels);
    void tbPrintClick();
};

// The column of `source` numbered like its current row, rows 2 to 13, as a chart titled
// `title`; nothing when the current row is not 1 or 2.
void ShowYearChart(TStringExGrid& source, const QString& title);
