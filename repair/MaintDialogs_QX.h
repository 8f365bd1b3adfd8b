#pragma once
// The maintenance standard of a car series and repair item, and the periodic maintenance plan
// of one vehicle: two form dialogs with the opening of the auto-repair edit base; Esc closes
// them without the question.
#include "repair/BaseEditForm_QX.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class TExComboBox;
class TExEdit;

class TfrmBasicInfoMainDefault_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoMainDefault_QX(QWidget* parent = nullptr);

    TExComboBox *edtCarClass, *edtWorkType, *edtFirstDate;
    QCheckBox *cbAllFit, *cbIsPackage;
    TExEdit *edtRepairCode, *edtRepairName, *edtBreakMileage, *edtBreakTime, *edtSaledMonth, *edtSaledMileage,
        *edtFirstMileage, *edtSumTo, *edtQuantity, *edtMemo;
    QComboBox* cbBreakTime;
    QButtonGroup* rgExeStandard;
    int RepairID = 0;

    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    // The interval in days: the number times 365, 31, 7 or 1 by the unit.
    int IntervalDays() const;
    void AllDblClick();

private:
    TRepairDropDataSet m_lookup;
};

class TfrmBasicInfoMainPlan_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoMainPlan_QX(QWidget* parent = nullptr);

    TExEdit *edtVinNumber, *edtRepairCode, *edtRepairName, *edtPlanMileage;
    QDateEdit* dtpPlanDate;
    QComboBox* cbxPlanType;
    QCheckBox* cbIsAppoint;
    int CarID = 0;
    int RepairID = 0;
    // The values of an existing plan the dialog sends back unchanged.
    double StandMileage = 0, ApplyMileage = 0, SumTo = 0, Quantity = 0;
    int ApplyBillID = 0;
    QString AppointerID, ApplyDate, Memo;

    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    void PickCar();
    void PickRepairItem();
};

// One car from the auto-repair picker: its IndexID into `carId`, its plate into `edit`; false
// when none was picked.
bool PickCar_QX(int& carId, TExEdit* edit);
bool ShowMaintStandardEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
bool ShowMaintPlanEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
