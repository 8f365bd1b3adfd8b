#pragma once
// The print settings dialog: how many styles a window's print menu offers, their names, and
// the common print switches of WinPrint.Dat.
#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The up-down beside the count: Position within Min..Max, written into its edit.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* buddy, QWidget* parent);
    int Min = 1, Max = 99;
    int Position() const;  // read from the edit when it holds a number, as the buddy rules
    void SetPosition(int value);
    void Step(int delta);

private:
    QLineEdit* buddy_;
    int position_ = 5;
};

class TfrmPrintSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSetup(QWidget* parent = nullptr);

    QString SectionName;

    void FormCreate();
    void FormShow();
    void Edit_CountChange();
    bool bbYesClick();  // false when the count is no number (the dialog stays open)
    void bbCancelClick();

    QLabel* Label_Count;
    QLineEdit* Edit_Count;
    TUpDown* UpDown_Count;
    QTableWidget* CountGrid;
    QPushButton* bbYes;
    QPushButton* bbCancel;
    QGroupBox* GroupBox1;
    QCheckBox* cbxSelectAfterPrint;
    QCheckBox* cbxBillShowWareInfo;
    QCheckBox* cbxFormShowWareInfo;
    QCheckBox* cbxBillShowWarePhoto;
    QCheckBox* cbxFormShowWarePhoto;

    QString Cell(int row) const;
    void SetCell(int row, const QString& text);
    int RowCount() const;
    void SetRowCount(int rows);
};

// Shows the dialog modally on a section; a test installs a hook that works it instead.
using TPrintSetupHook = std::function<void(TfrmPrintSetup&)>;
TPrintSetupHook SetPrintSetupHook(TPrintSetupHook hook);
void ShowPrintSetup(const QString& sectionName);
