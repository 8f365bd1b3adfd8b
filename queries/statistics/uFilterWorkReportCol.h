#pragma once
// TfrmFilterWorkReportCol (列选取): the grid column the business analysis charts.
#include "forms/BaseForm.h"

class QComboBox;
class QPushButton;
class TStringExGrid;

class TfrmFilterWorkReportCol : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterWorkReportCol(QWidget* parent = nullptr);
    QComboBox* cbColName;
    QPushButton* Button1; // 确定
    QPushButton* Button2; // 取消
};

// Lists the lower captions of design columns 2 to the last; true with the chosen caption and
// its design column.
bool SelectChartColumn(TStringExGrid& grid, QString& caption, int& column);
