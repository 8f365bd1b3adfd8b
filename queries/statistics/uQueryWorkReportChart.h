#pragma once
// TfrmQueryWorkReportChart (业务统计报表图形分析): one column of the business analysis as bars.
#include "queries/statistics/uQueryYearChart.h"

class TfrmQueryWorkReportChart : public TfrmQueryYearChart {
    Q_OBJECT
public:
    explicit TfrmQueryWorkReportChart(QWidget* parent = nullptr);
    bool Build(QChar kind, TStringExGrid& grid, const QString& caption, int column);
};

// False when a cell of the column is not a plain number (the percentages): nothing is shown.
bool ShowWorkReportChart(QChar kind, TStringExGrid& grid, const QString& caption, int column);
