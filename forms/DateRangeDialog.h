#pragma once
// The shared period dialog of the statistics and query windows: presets, start never after
// end, optional times of day, validation, and a period remembered for the rest of the run.
#include "forms/BaseForm.h"

#include <QtCore/QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

class TfrmSelectDateWindow : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectDateWindow(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* cbxPresetDate;
    QLabel* Label2;
    QDateEdit* dtpStartDate;
    QTimeEdit* dtpStartTime;
    QLabel* Label3;
    QDateEdit* dtpEndDate;
    QTimeEdit* dtpEndTime;
    QCheckBox* cbxSaveDate;
    QPushButton* btnOK;
    QPushButton* bthCancel;

    bool CancelFlag = true;
    // The day the cancelled dialog falls back to (the period's default start).
    QDate ParamStartDate;

    void ApplyPreset(int index, const QDateTime& now);

public slots:
    void done(int r) override;

private:
    void startChanged(const QDate& d);
    void endChanged(const QDate& d);
};

// The presets in list order; "-----" leaves the dates alone.
const QStringList& DatePresetNames();
// Start and end of a preset seen from `now`; false for "-----" and unknown names.
bool PresetDateRange(const QString& preset, const QDateTime& now, QDateTime& start, QDateTime& end);

// True when the "YYYY-MM-DD" text is no valid date for the system (system option 167 skips
// the day check).
bool IsInvalidDateText(const QString& text);

// True when the user confirmed; both texts are set in either case.
bool SelectDateRange(const QString& caption, QString& startDate, QString& endDate, bool withTime);

// The period kept by "保存时间条件" (program-wide).
struct TSavedDateRange {
    bool Flag = false;
    QString StartDate;
    QString EndDate;
};
TSavedDateRange& SavedDateRange();
