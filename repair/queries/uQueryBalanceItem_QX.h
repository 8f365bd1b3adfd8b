#pragma once
// The settled repair items (结算项目查询) and their statistics by work type, group, item or main
// repairman.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

class TfrmQueryBalanceItem_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBalanceItem_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The conditions of the last dialog the statistics twin reads (not the client and main repairman).
    TSelectRecord HandOver() const;
    void tbGraphClick();
};

class TfrmQueryBalanceItem_Stat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBalanceItem_Stat_QX(QWidget* parent = nullptr);
    TSelectRecord Select;
    int Mode = 0;
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

QStringList BalanceItemStatChoices();
TfrmQueryBalanceItem_QX* ShowBalanceItem_QX(int rightNo);
TfrmQueryBalanceItem_Stat_QX* ShowBalanceItemStat_QX(int mode, const TSelectRecord& select, int rightNo);
