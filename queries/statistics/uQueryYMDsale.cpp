/*
 * Shows the income column of a sales grid as red bars, with title and axis notes worded for the
 * period kind. The window opens only once Build has read the grid.
 */
#include "queries/statistics/uQueryYMDsale.h"

#include "forms/ModalHook.h"
#include "queries/statistics/SalesReportsCommon.h"

#include <QtWidgets/QLabel>

TfrmQueryYMDsale::TfrmQueryYMDsale(QWidget* parent) : TfrmQueryYearChart(parent)
{
    setObjectName(QStringLiteral("frmQueryYMDsale"));
    setWindowTitle(QStringLiteral("销售图形分析"));
    BarColor = QColor(255, 0, 0);
}

bool TfrmQueryYMDsale::Build(QChar kind, QChar valueLetter, TStringExGrid& grid)
{
    Label1->clear();
    Label2->setText(PeriodAxisNote(kind));
    ChartTitle.clear();
    // Any letter but 'S' leaves the title and the upper note blank, yet the bars still come from
    // column 3.
    if (valueLetter == QLatin1Char('S')) {
        ChartTitle = QStringLiteral("销售收入 ") + PeriodReportWord(kind) + QStringLiteral(" 统计");
        Label1->setText(QStringLiteral("纵坐标: 销售收入"));
    }
    return FillChartFromGrid(*this, grid, 1, 3, true, false);
}

bool ShowYMDSaleChart(QChar kind, QChar valueLetter, TStringExGrid& grid)
{
    TfrmQueryYMDsale chart;
    if (!chart.Build(kind, valueLetter, grid))
        return false;
    ExecModal(chart);
    return true;
}
