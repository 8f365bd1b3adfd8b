/*
 * Collects the options for a server run that computes planned mileages, and starts that run from
 * OK. The car choice, the number of work orders, the monthly mileage and the overwrite box are
 * read from the widgets only at that moment, while the single car's id is kept in FCarID by the
 * picker. OK checks the input, makes the call and closes the dialog only if both succeed.
 * FConfirmed carries the outcome to ShowPlanMileage_QX.
 */
#include "repair/queries/uBasicInfoCaleMileage_QX.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

TfrmBasicInfoCaleMileage_QX::TfrmBasicInfoCaleMileage_QX(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoCaleMileage_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息--预算里程录入框"));
    auto* grid = new QGridLayout(this);
    rbAllCar = new QRadioButton(QStringLiteral("所有车"), this);
    rbAllCar->setObjectName(QStringLiteral("rbAllCar"));
    rbAllCar->setChecked(true);
    rbOneCar = new QRadioButton(QStringLiteral("某一辆车"), this);
    rbOneCar->setObjectName(QStringLiteral("rbOneCar"));
    // Ties the two car choices together; the monthly mileage pair further down lives in its own
    // box and is chosen independently.
    auto* cars = new QButtonGroup(this);
    cars->addButton(rbAllCar);
    cars->addButton(rbOneCar);
    edtCar = new TExEdit(this);
    edtCar->setObjectName(QStringLiteral("edtCar"));
    edtCar->Button().SetVisible(true);
    edtCar->setEnabled(false);
    grid->addWidget(rbAllCar, 0, 0);
    grid->addWidget(rbOneCar, 0, 1);
    grid->addWidget(edtCar, 0, 2, 1, 2);
    edtOrders = new QLineEdit(QStringLiteral("1"), this);
    edtOrders->setObjectName(QStringLiteral("edtOrders"));
    grid->addWidget(new QLabel(QStringLiteral("按前"), this), 1, 0);
    grid->addWidget(edtOrders, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("次工单预算里程"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("对于进厂仅有一次且未定义月平均里程的车辆："), this), 2, 0, 1, 4);
    auto* box = new QGroupBox(QStringLiteral("月平均里程"), this);
    auto* row = new QHBoxLayout(box);
    rbNoMileage = new QRadioButton(QStringLiteral("不生成"), box);
    rbNoMileage->setObjectName(QStringLiteral("rbNoMileage"));
    rbNoMileage->setChecked(true);
    rbMileage = new QRadioButton(box);
    rbMileage->setObjectName(QStringLiteral("rbMileage"));
    edtMonthMileage = new QLineEdit(QStringLiteral("1667"), box);
    edtMonthMileage->setObjectName(QStringLiteral("edtMonthMileage"));
    row->addWidget(rbNoMileage);
    row->addWidget(rbMileage);
    row->addWidget(edtMonthMileage);
    row->addWidget(new QLabel(QStringLiteral("KM"), box));
    grid->addWidget(box, 3, 0, 1, 4);
    cbxOverwrite = new QCheckBox(QStringLiteral("原车辆档案中月平均里程不为0时是否覆盖"), this);
    cbxOverwrite->setObjectName(QStringLiteral("cbxOverwrite"));
    grid->addWidget(cbxOverwrite, 4, 0, 1, 4);
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without this, Enter in a dialog could press one of the buttons, while here it is meant to
    // move from field to field.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    grid->addWidget(btnOK, 5, 2);
    grid->addWidget(btnCancel, 5, 3);
    // The car field can be used only while a single car is chosen. Going back to all cars disables
    // it but keeps the picked car, which is there again if the user returns.
    connect(rbOneCar, &QRadioButton::toggled, edtCar, &QWidget::setEnabled);
    edtCar->OnButtonClick = [this](QObject*) { PickCar(); };
    // Enter in the empty field opens the picker; once there is text in it, this handler does
    // nothing.
    connect(edtCar, &QLineEdit::returnPressed, this, [this] {
        if (edtCar->text().isEmpty())
            PickCar();
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmBasicInfoCaleMileage_QX::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        FConfirmed = false;
        reject();
    });
    FormCreate();
}

void TfrmBasicInfoCaleMileage_QX::PickCar()
{
    TBaseArray_QX picks;
    // A cancelled or empty selection keeps the car picked before, both its id and its name.
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks) || picks.isEmpty())
        return;
    FCarID = picks.front().IndexID;
    edtCar->setText(picks.front().LongName);
}

// Stops at the first problem, warns and puts the focus on the field concerned. A car is demanded
// only when the single car is chosen, and it is the id from the picker that counts, not the text
// in the field. The number of orders must be above zero, so 0 is refused.
bool TfrmBasicInfoCaleMileage_QX::CheckPlanMileageInput()
{
    QString answer;
    if (rbOneCar->isChecked() && FCarID <= 0) {
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("请选择车辆！"), QStringLiteral("myok"), answer);
        edtCar->setFocus();
        return false;
    }
    if (ParseInt(edtOrders->text()) <= 0) {
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("请录入工单数量！"), QStringLiteral("myok"), answer);
        edtOrders->setFocus();
        return false;
    }
    return true;
}

// Sends the car, the number of orders, the monthly mileage and the overwrite flag, in that order.
// Car 0 stands for all cars and mileage -1 for generating none, so the untouched dialog sends 0,
// 1, -1.0, 0. With the mileage option chosen, the default text gives 1667 in place of -1. FCarID
// is ignored while all cars are chosen, even if one was picked earlier.
bool TfrmBasicInfoCaleMileage_QX::RunPlanMileage()
{
    const int code = CallRepairQueryOnly(10038, {rbAllCar->isChecked() ? 0 : FCarID, ParseInt(edtOrders->text()),
                                                 rbNoMileage->isChecked() ? -1.0 : ParseFloat(edtMonthMileage->text()),
                                                 cbxOverwrite->isChecked() ? 1 : 0});
    // A refused call ends here without the result message; any other code is passed on, and the
    // message function decides whether it counts as success.
    return code != kRepairQueryRefused && ShowBillResultMessageQX(code);
}

void TfrmBasicInfoCaleMileage_QX::btnOKClick()
{
    // On a failed check or run the dialog stays open with its input, so the user can correct it
    // and try again.
    if (!CheckPlanMileageInput() || !RunPlanMileage())
        return;
    FConfirmed = true;
    accept();
}

void TfrmBasicInfoCaleMileage_QX::keyPressEvent(QKeyEvent* e)
{
    // Enter works like Tab except in two places: on a push button, and in the car field, where
    // Enter has its own use. Both leave the key to the base form.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())
        && focusWidget() != edtCar) {
        focusNextChild();
        return;
    }
    TfrmBaseEditForm::keyPressEvent(e);
}

bool ShowPlanMileage_QX()
{
    TfrmBasicInfoCaleMileage_QX form;
    ExecModal(form);
    // True only after a successful run; cancelling or closing the window leaves the flag at its
    // initial false.
    return form.FConfirmed;
}
