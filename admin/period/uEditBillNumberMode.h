#pragma once
// Bill numbering rules (单据编号规则及样式): the number style of each bill type, the five
// system-wide numbering rules, the workstation's machine number, and the running counters of
// this workstation's prefix, reset or set by hand. Styles and counters are written by the server.
#include "forms/BaseQueryForm.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

class TfrmEditBillNumberMode : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmEditBillNumberMode(QWidget* parent = nullptr);

    QTabWidget* PageCtrl;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    std::array<QComboBox*, 10> Fields{}; // cb1..cb10
    QLabel* lblSample;
    QLineEdit* edtCounter;
    QToolButton* sbNumberMax;
    std::array<QButtonGroup*, 5> Rules{}; // 规则一..规则五
    QLineEdit* edtMachine;

    int BillType = 0;
    bool Changed = false;

    void TimerTreeTimer();
    void LoadStyle(int billType);
    void SaveStyle(int billType);
    void ShowSample();
    // The style of the ten fields, parts joined by character 13.
    QString Style() const;
    void tbSaveClick();
    void tbClearClick();
    void sbNumberMaxClick();
    void PageCtrlChange();

private:
    bool m_loading = false;
};

TfrmEditBillNumberMode* ShowBillNumberMode();
