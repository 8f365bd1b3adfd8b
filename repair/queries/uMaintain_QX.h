#pragma once
// 保养提醒: eight months of the planned and carried-out maintenance of all cars or of one car,
// with the car's data, the standard mileages of a chosen item and the way to the booking
// reminder, the planned-mileage computation and the lists of standards and plans.
#include "forms/BaseQueryForm.h"

#include "repair/queries/PlannerCalendar_QX.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class TExEdit;

class TfrmMaintain_QX : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmMaintain_QX(QWidget* parent = nullptr);

    TPlannerCalendarGroup_QX* Calendar;
    TExEdit* edtCar;
    QLineEdit *edtOwner, *edtCarType, *edtPhone, *edtLastIn, *edtMileage, *edtFirstMileage, *edtBreakMileage;
    QRadioButton *rbAllItems, *rbOneItem;
    QComboBox* cbItem;
    QAction *tbStandard, *tbPlan, *tbMileage, *tbBooking, *tbRefresh2, *tbExit2;

    int FCarID = 0;
    QString FCarText;
    QString FCarClass;
    QStringList FItemIDs;
    TClientDataSet BasicDataSet; // BasicProvider

    void LoadMaintainPlans();
    void LoadCarHeader();
    void LoadStandardMileages();
    void MarkMaintainCalendar();
    void PickCar();
    void edtCarEnter();
    void edtCarExit();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Whether a plan of `planType` due on `planDay` is to be reminded of on `day`: the day is today
// and lies within the type's reminder days before the plan (system parameters).
bool IsInRemindWindow(int planType, const QDate& planDay, const QDate& day);
// The day of a plan's date text; invalid for an empty one.
QDate PlanDay_QX(const QString& text);

// The reminders' toolbar: the query window's own items hidden, then each command added in turn.
void HideQueryToolItems(TfrmBaseQueryForm& form);
QAction* AddReminderCommand(TfrmBaseQueryForm& form, const char* name, const char* caption);

TfrmMaintain_QX* ShowMaintainReminder_QX();
