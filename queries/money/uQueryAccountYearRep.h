#pragma once
// TfrmQueryAccountAgingAnalysis (应收款账龄分析, 应付款账龄分析, 商品库龄分析): the receivables or
// payables of each partner, or the goods still in stock, by the operator's day groups counted
// back from a cut-off date. The server gives each date section's amounts; the stock age
// allocates the outflow to the oldest inflow first, here.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryAccountAgingAnalysis : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAccountAgingAnalysis(QWidget* parent = nullptr);

    int Kind = 101;
    QString CutOffDate, IdList, ClassCondition, WarehouseID;
    int GroupCount = 0;
    // One row per day group (0 the most recent): column 1 from, column 2 to.
    TStringExGrid* GridDateList;
    QLabel* lblEndDateTitle;
    QLabel* lblEndDate;
    QLabel* lblStockTitle;
    QLabel* lblStockName;

    bool AskQueryCondition() override;
    void RefreshMessage() override;
    void BuildAgingColumns();
    void LoadAccountAging();
    void LoadStockAge();
    void Reload();
    void tbQueryClick();
    void tbDetailClick();
};

// Opens the analysis of kind 101 (receivables), 102 (payables) or 103 (stock age) after its
// conditions; null when they are cancelled. The focus ID is accepted and not used.
TfrmQueryAccountAgingAnalysis* ShowAccountAging(int rightNo, int kind, const QString& focusID);
