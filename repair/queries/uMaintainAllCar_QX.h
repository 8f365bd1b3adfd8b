#pragma once
// 预约提醒: four months of the open maintenance plans, the plans of the chosen day (and, on
// today, those due for reminding) with booking, unbooking, change, deletion and the car's history.
#include "forms/BaseQueryForm.h"

#include "repair/queries/PlannerCalendar_QX.h"

class QLabel;

class TfrmMaintainAllCar_QX : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmMaintainAllCar_QX(QWidget* parent = nullptr);

    TPlannerCalendarGroup_QX* Calendar;
    QLabel* imgBooked;
    QLabel* imgNotBooked;
    QAction *tbBook, *tbModify, *tbDelete, *tbHistory, *tbExit2;
    TClientDataSet BasicDataSet; // BasicProvider

    void SetupBookingGrid();
    void DrawBookedLegend();
    void LoadBookingPlans();
    void MarkBookingCalendar();
    void FillBookingDay(const QString& dateText);
    void UpdateBookingCommands(int row);
    void tbBookClick();
    void tbDeleteClick();
    void tbModifyClick();
    void tbHistoryClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void markPlan(const QDate& day, bool booked, const QString& text, bool onToday);
};

TfrmMaintainAllCar_QX* ShowBookingReminder_QX();
