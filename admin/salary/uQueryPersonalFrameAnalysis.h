#pragma once
// 人员结构分析: the staff on duty per education level (1286), as a table or as a pie chart.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class TPieChart;

class TfrmQueryPersonalFrameAnalysis : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryPersonalFrameAnalysis(QWidget* parent = nullptr);

    TPieChart* DBChartAnalysis;
    QAction* tbGraph;

    bool LoadData() override;
    // 图形 / 表格: the chart in place of the table and back.
    void tbGraphClick();
    void RefreshMessage() override;
    // The chart's slices: label and value in the server's order.
    QStringList SliceLabels() const;
    QList<double> SliceValues() const;
};

bool ShowPersonnelStructure(int rightNo, const QString& filterValue);
