/*
 * Shows one column of a report grid as red bars in the inherited year chart window.
 * ShowWorkReportChart keeps that window on the stack and lets Build set the title and axis notes
 * and read the cells. It opens the window modally only after Build succeeds.
 */
#include "queries/statistics/uQueryWorkReportChart.h"

#include "forms/ModalHook.h"
#include "queries/statistics/SalesReportsCommon.h"

#include <QtWidgets/QLabel>

TfrmQueryWorkReportChart::TfrmQueryWorkReportChart(QWidget* parent) : TfrmQueryYearChart(parent)
{
    setObjectName(QStringLiteral("frmQueryWorkReportChart"));
    setWindowTitle(QStringLiteral("业务统计报表图形分析"));
    BarColor = QColor(255, 0, 0);
}

bool TfrmQueryWorkReportChart::Build(QChar kind, TStringExGrid& grid, const QString& caption, int column)
{
    Label2->setText(PeriodAxisNote(kind));
    ChartTitle = caption + PeriodReportWord(kind) + QStringLiteral("统计");
    Label1->setText(QStringLiteral("纵坐标:") + caption);
    return FillChartFromGrid(*this, grid, 1, column, false, true);
}

bool ShowWorkReportChart(QChar kind, TStringExGrid& grid, const QString& caption, int column)
{
    TfrmQueryWorkReportChart chart;
    if (!chart.Build(kind, grid, caption, column))
        return false;
    ExecModal(chart);
    return true;
}
