#pragma once
// The cars out of the workshop (出厂车辆查询) and its statistics twin by date or month.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

class TfrmQueryOutFactoryCar_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryOutFactoryCar_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The conditions of the last dialog, as the statistics twin reads them.
    TSelectRecord HandOver() const;
    void tbGraphClick();
};

class TfrmQueryOutFactoryCar_Stat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryOutFactoryCar_Stat_QX(QWidget* parent = nullptr);
    TSelectRecord Select;
    int Mode = 0;
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

TfrmQueryOutFactoryCar_QX* ShowOutFactoryCar_QX(int rightNo);
TfrmQueryOutFactoryCar_Stat_QX* ShowOutFactoryCarStat_QX(int mode, const TSelectRecord& select, int rightNo);
// "出厂开始时间" as sent: empty is today, text that is no date is empty.
QString OutFactoryStartDate(const QString& value);
