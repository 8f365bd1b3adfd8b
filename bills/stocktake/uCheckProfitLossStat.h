#pragma once
// 盘点汇总统计分析: per goods the recorded stock, the counted quantity and their difference with
// cost and retail values, over a warehouse's stock-taking bills of a period.
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "forms/BaseQueryForm.h"

class TfrmCheckProfitLossStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmCheckProfitLossStat(QWidget* parent = nullptr);

    TCheckConditionLabels Condition;
    QString StockID, StartDate, EndDate;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void tbQueryClick();

private:
    bool m_showCost = true;
};

TfrmCheckProfitLossStat* ShowCheckProfitLossStat(int rightNo, const QString& parentClassId);
