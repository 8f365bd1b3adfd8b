#pragma once
// The client repair ranking (客户维修排行榜) and its statistics by client, area, car type, maker
// or vehicle.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

class TfrmQueryClientData_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryClientData_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The conditions of the last dialog, as the statistics twin reads them.
    TSelectRecord HandOver() const;
    void tbGraphClick();
};

class TfrmQueryClientData_Stat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryClientData_Stat_QX(QWidget* parent = nullptr);
    TSelectRecord Select;
    int Mode = 0;
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

// The statistics choices, which are also the twin's titles by mode.
QStringList ClientDataStatChoices();
TfrmQueryClientData_QX* ShowClientData_QX(int rightNo);
TfrmQueryClientData_Stat_QX* ShowClientDataStat_QX(int mode, const TSelectRecord& select, int rightNo);
