#pragma once
// Two dialogs the auto-repair list opens for cars: the periodic maintenance plans of many cars
// generated at once, and the transfer of a car to a new owner.
#include "repair/RepairSheets_QX.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TExEdit;

// "汽修基本信息--定期保养计划录入框": all cars or one, the maintenance standards, the plan type
// and how many plans; the server computes the plans from each car's monthly mileage.
class TfrmBasicInfoMainBatchPlan_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoMainBatchPlan_QX(QWidget* parent = nullptr);

    QRadioButton *rbAll, *rbOne;
    TExEdit *edtVinNumber, *edtPlanTimes;
    QComboBox* cbxPlanType;
    TStringExGrid* MainGrid;
    QToolButton *sbAdd, *sbDel;
    QLabel* lblNote;
    int CarID = 0;

    bool SaveRecord() override;
    void PickCar();
    // 增加: maintenance standards from the picker, each once.
    void sbAddClick();
    void sbDelClick();
    // The type code sent: 0 保养, 1 保修, 2 首保, 3 年审, 5 全部; -1 none chosen.
    int PlanTypeCode() const;
};

// "过户信息录入框": the new owner (picked), telephone, address, plate and date of the transfer.
class TfrmBasicInfoCarOwnerChange_QX : public TfrmBasicInfoSheet_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoCarOwnerChange_QX(QWidget* parent = nullptr);

    qint64 CarID = 0;
    QString Plate;

    void SetupGridColumns() override;
    bool SaveRecord() override;

protected:
    void MainGridButtonClick(bool byEnter) override;
};

// Shows the batch plan dialog; true when OK generated the plans.
bool ShowMaintainBatchPlan_QX();
// The owner change of the car (nothing for IndexID 0); true when the user confirmed, the save
// then attempted and its failure shown.
bool ShowCarOwnerChange_QX(qint64 carId, const QString& plate);
