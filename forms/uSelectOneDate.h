#pragma once
// TfrmSelectOneDate: one date, asked by the history stock report, the daily statistics and the
// stock-taking sheet.
#include "forms/BaseForm.h"

class QDateEdit;
class QLabel;
class QPushButton;

class TfrmSelectOneDate : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectOneDate(QWidget* parent = nullptr);

    QLabel* Label1;
    QDateEdit* dtpDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Presets the picker to `dateText` (the business date when it is empty or no date) and writes
// the picked day back as "YYYY-MM-DD" whichever button closed the dialog; true only for 确定.
bool SelectOneDate(QString& dateText);
