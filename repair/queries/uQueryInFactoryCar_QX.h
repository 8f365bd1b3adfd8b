#pragma once
// The repair vehicles overview (维修车辆综合查询): every order with its car, progress, dates and
// money, one column per payment account, and its statistics twin by plate, clerk, car type,
// maker, repair type, service type, month or date.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

class TfrmQueryInFactoryCar_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInFactoryCar_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    TSelectRecord HandOver() const;
    void tbGraphClick();
};

class TfrmQueryInFactoryCar_Stat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInFactoryCar_Stat_QX(QWidget* parent = nullptr);
    TSelectRecord Select;
    int Mode = 0;
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

TfrmQueryInFactoryCar_QX* ShowInFactoryCar_QX(int rightNo);
TfrmQueryInFactoryCar_Stat_QX* ShowInFactoryCarStat_QX(int mode, const TSelectRecord& select, int rightNo);
// Adds to `form` one amount column per payment account (the leaf cash, bank and advance-receipt
// accounts), captioned and fielded by the account's name, as the server's rows carry them.
void AddPaymentAccountColumns(TfrmBaseSimpleQueryForm_QX& form);
