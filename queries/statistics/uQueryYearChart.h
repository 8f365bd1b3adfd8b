#pragma once
// TfrmQueryYearChart: the twelve months of one row of the monthly comparison as a bar chart,
// shown modally with 打印 and 退出.
#include "core/forms/BaseForm.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QAction;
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

    // Clears the series and adds the twelve values labelled "1 月" to "12 月".
    void SetMonths(const QList<double>& values);
    void tbPrintClick();
};

// The column of `source` numbered like its current row, rows 2 to 13, as a chart titled
// `title`; nothing when the current row is not 1 or 2.
void ShowYearChart(TStringExGrid& source, const QString& title);
