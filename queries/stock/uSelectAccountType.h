#pragma once
// TfrmSelectAccountType (选  择): the small choice of one of two to four options a query window
// asks before it opens a narrower report, e.g. which ledger of a partner to open. The caller
// gives the texts (SelectQueryOption) or names a preset set by kind (SelectQueryOptionByKind).
#include "forms/BaseForm.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmSelectAccountType : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectAccountType(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;
    // RadioButton1 .. RadioButton8 (index 0 is RadioButton1).
    std::array<QRadioButton*, 8> RadioButton{};
    QLabel* StaticText1;
    QSpinBox* SpinEdit1;
    QLabel* StaticText2;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    int Result = 1;      // the chosen option; 0 cancelled
    int ClassLevel = 0;  // the goods class level of kind 8
    int Kind = 0;

    void ShowLevelLine(bool on);
    void LevelChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// count 3 shows option3 too; any other count two options. The chosen option, 0 when cancelled.
int SelectQueryOption(int count, const QString& title, const QString& option1, const QString& option2, const QString& option3);
// A preset option set by kind (1 the partner ledger choice, 5 all or only `text`, ...).
int SelectQueryOptionByKind(int kind, const QString& text);
