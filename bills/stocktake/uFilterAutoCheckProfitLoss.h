#pragma once
// TfrmFilterAutoCheckProfitLoss (盘点查询条件): the warehouse and the dates of the stock-taking
// bill list and of the stock-check statistics.
#include "forms/BaseForm.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class TStockPickEdit;

class TfrmFilterAutoCheckProfitLoss : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterAutoCheckProfitLoss(QWidget* parent = nullptr);

    QGroupBox* grpCondition;
    QLabel* lblStartDate;
    QDateEdit* dtpStartDate;
    QLabel* lblEndDate;
    QDateEdit* dtpEndDate;
    TStockPickEdit* stock_edit;
    QPushButton* bbYes;
    QPushButton* bbCancel;
    bool Confirmed = false;

    // Without the date range only the check date is asked; the start is the first day there is.
    void SetDateRange(bool range);
    void bbYesClick();
};

// True when confirmed; the warehouse and the dates ("YYYY-MM-DD") are written either way.
bool AskStockCheckFilter(bool dateRange, QString& stockId, QString& startDate, QString& endDate);

// The condition a stock-check window shows in its title panel: 仓库, 开始日期 and 结束日期 with
// their values.
struct TCheckConditionLabels {
    QLabel *lblStock = nullptr, *edtStock = nullptr, *lblStartDate = nullptr, *edtStartDate = nullptr, *lblEndDate = nullptr,
           *edtEndDate = nullptr;
    void Add(QWidget* titlePanel);
    // Asks the condition (AskStockCheckFilter) and shows it; true when confirmed.
    bool Ask(bool dateRange, QString& stockId, QString& startDate, QString& endDate);
};

