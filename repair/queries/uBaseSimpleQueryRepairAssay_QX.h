#pragma once
// The workshop's assays of timeliness and rework over a day or month range, grouped by day,
// month, repair item, car type, work group or main repairman: items finished within their
// planned time, cars delivered on the day or in time, items reworked before the car left and
// cars back for rework after release. The period sits on the title panel; "分析" loads.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QCheckBox;
class QLabel;
class QMenu;
class TExComboBox;

class TfrmBaseSimpleQueryRepairAssay_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmBaseSimpleQueryRepairAssay_QX(QWidget* parent = nullptr);

    // 0 by date, 1 by month, 2 by repair item, 3 by car type, 4 by work group, 5 by main repairman.
    int AssayWay = 0;
    // 0 the car's entry time, 1 its release time.
    int CompareField = 0;

    QAction* CounterType;
    QMenu* CounterMenu;
    QAction* itDate;
    QAction* itMonth;
    QAction* itItem;
    QAction* itCarType;
    QAction* itTerm;
    QAction* itRepairMaster;
    QAction* tbsSelectField;
    QAction* tbSelectInfactory;
    QAction* tbSelectOutfactory;
    QAction* tbAssay;
    QLabel* lblFrom;
    TExComboBox* dtFrom;
    QLabel* lblTo;
    TExComboBox* dtTo;

    // Runs BuildGrid and fits the columns; members set their columns first.
    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
    virtual void SetupConditionPanel(bool month);
    virtual void SelectAssayWay(QAction* item);
    bool CheckPeriodDates() const;
    void itDateClick(QAction* item);
    void tbSelectInfactoryClick(QAction* sender);
    void tbAssayClick();

protected:
    // The W caption of a grouping column by way ("日期", "月份", "项目", "车型", "班组", "主修").
    static QString WayCaption(int way);
    // The checks before the call: the dates, then the new empty columns shown at once.
    bool BeginLoad();
};

class TfrmQueryRepairAssayItemSchedule_QX : public TfrmBaseSimpleQueryRepairAssay_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairAssayItemSchedule_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    bool LoadData() override;
};

// 当日交车率 (same day, constant 1) and 计划内交车率 (within plan, constant 0).
class TfrmQueryRepairAssayDelivery_QX : public TfrmBaseSimpleQueryRepairAssay_QX {
    Q_OBJECT
public:
    TfrmQueryRepairAssayDelivery_QX(bool sameDay, QWidget* parent = nullptr);
    const bool SameDay;
    void DefineColumns() override;
    bool LoadData() override;
};

class TfrmQueryRepairAssayInOneDay_QX : public TfrmQueryRepairAssayDelivery_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairAssayInOneDay_QX(QWidget* parent = nullptr) : TfrmQueryRepairAssayDelivery_QX(true, parent) {}
};

class TfrmQueryRepairAssayInSchedule_QX : public TfrmQueryRepairAssayDelivery_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairAssayInSchedule_QX(QWidget* parent = nullptr) : TfrmQueryRepairAssayDelivery_QX(false, parent) {}
};

class TfrmQueryRepairAssayOutFront_QX : public TfrmBaseSimpleQueryRepairAssay_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairAssayOutFront_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    bool LoadData() override;
};

class TfrmQueryRepairAssayOutAfter_QX : public TfrmBaseSimpleQueryRepairAssay_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairAssayOutAfter_QX(QWidget* parent = nullptr);
    QLabel* lblCarType;
    TExComboBox* edtCarType;
    QCheckBox* cbUnite;
    void DefineColumns() override;
    bool LoadData() override;
    void SelectAssayWay(QAction* item) override;
};

TfrmQueryRepairAssayItemSchedule_QX* ShowRepairAssayItemSchedule_QX(int rightNo);
TfrmQueryRepairAssayInOneDay_QX* ShowRepairAssayInOneDay_QX(int rightNo);
TfrmQueryRepairAssayInSchedule_QX* ShowRepairAssayInSchedule_QX(int rightNo);
TfrmQueryRepairAssayOutFront_QX* ShowRepairAssayOutFront_QX(int rightNo);
TfrmQueryRepairAssayOutAfter_QX* ShowRepairAssayOutAfter_QX(int rightNo);
