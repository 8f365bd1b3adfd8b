#pragma once
// 汽修基本信息--预算里程录入框: asks the server to compute the planned mileages of all cars or
// of one car from their earlier work orders.
#include "forms/BaseEditForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TExEdit;

class TfrmBasicInfoCaleMileage_QX : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBasicInfoCaleMileage_QX(QWidget* parent = nullptr);

    QRadioButton *rbAllCar, *rbOneCar;
    TExEdit* edtCar;
    QLineEdit* edtOrders;
    QRadioButton *rbNoMileage, *rbMileage;
    QLineEdit* edtMonthMileage;
    QCheckBox* cbxOverwrite;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    int FCarID = 0;
    bool FConfirmed = false;

    void PickCar();
    bool CheckPlanMileageInput();
    bool RunPlanMileage();
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

bool ShowPlanMileage_QX();
