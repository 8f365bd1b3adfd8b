#pragma once
// TfrmQueryYMDsale (销售图形分析): the sales income of the goods sales statistics as bars.
#include "queries/statistics/uQueryYearChart.h"

class TfrmQueryYMDsale : public TfrmQueryYearChart {
    Q_OBJECT
public:
    explicit TfrmQueryYMDsale(QWidget* parent = nullptr);
    // The title and the axis notes of the kind, one bar per filled income cell (column 3).
    bool Build(QChar kind, QChar valueLetter, TStringExGrid& grid);
};

// Shows the chart modally; false when a cell could not be read, and then nothing is shown.
bool ShowYMDSaleChart(QChar kind, QChar valueLetter, TStringExGrid& grid);
