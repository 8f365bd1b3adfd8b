#pragma once
// TfrmEditSetGroupIDDlg (设置组号): the reconciliation group of a line, a memo, and whether the
// number goes to the line alone or to every line of its bill; the choice is kept per workstation.
#include "forms/BaseForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmEditSetGroupIDDlg : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditSetGroupIDDlg(QWidget* parent = nullptr);
    ~TfrmEditSetGroupIDDlg() override;

    QLineEdit* edtGroupNo;
    QLineEdit* edtMemo;
    QRadioButton* rbLine;  // 只设置本行组号
    QRadioButton* rbBill;  // 统一设置本单据组号
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// True on 确定 with the group, the memo and the option (0 the line, 1 its whole bill).
bool EditSetGroupID(int& group, QString& memo, int& option);
