#pragma once
// The period-work dialogs: month close (月结存), year close (年结存), system rebuild (系统重建)
// and system recalculation (系统重算). The server does the work in one call each; the dialogs
// confirm, offer the backup before it, map the result codes and reload the parameters.
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfrmEditmonth_close : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditmonth_close(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLabel* Label6;
    QDateEdit* DateTimePicker1;
    QPushButton* start_button;
    QPushButton* bbUnStart;
    QPushButton* close_button;
    QPlainTextEdit* Memo1;

    // Reads the month's first day from the server; false (with the message) in the opening period.
    bool prepare();
    void start_buttonClick();
    void bbUnStartClick();

    // The month's first day "YYYY-MM-DD".
    QString monthStart() const { return m_start; }

private:
    QString m_start;
};

class TfrmEditSystemYearRebuild : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSystemYearRebuild(QWidget* parent = nullptr);

    QRadioButton* type[3];
    QButtonGroup* RadioGroup1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox3;
    QCheckBox* Draft_Box1;
    QCheckBox* Draft_Box3;
    QDateEdit* dtpDate;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;

    void Ok_ButtonClick();

private:
    void showTypeNotes();
    bool run(int chosen);
};

class TfrmEditSystemReBuild : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSystemReBuild(QWidget* parent = nullptr);

    // In the order they are sent.
    QCheckBox* Begin_Box;
    QCheckBox* Draft_Box;
    QCheckBox* Basic_Box;
    QCheckBox* OrderBill_Box;
    QCheckBox* VipCard_Box;
    QCheckBox* cbxPriceTracking;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;

    void Ok_ButtonClick();
};

class TfrmEditSystemAverageRebuild : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSystemAverageRebuild(QWidget* parent = nullptr);

    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;

    void Ok_ButtonClick();
};

void ShowMonthClose();
void ShowYearClose();
void ShowSystemRebuild();
void ShowSystemRecalc();
