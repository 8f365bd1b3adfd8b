#pragma once
// TfrmEditPayAndReceiveRange (应收应付款范围): the receivable and payable ranges of the partner
// analysis, whether partners owing and owed nothing are shown, and whether the range applies to
// the partners listed now or to all.
#include "forms/BaseForm.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmEditPayAndReceiveRange : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditPayAndReceiveRange(QWidget* parent = nullptr);

    // Receivable from, to; payable from, to.
    std::array<QLineEdit*, 4> Edits{};
    QCheckBox* cbShowZero;
    QRadioButton* rbCurrent;
    QRadioButton* rbAll;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Amount edits of the partner analysis' dialogs: only digits, "-", "." and backspace pass (other
// keys beep); Esc empties the edit; Enter moves to `next`.
void InstallAmountEditKeys(QLineEdit* edit, QWidget* next);

struct TPayReceiveRange {
    double receiveFrom = -999999999, receiveTo = 999999999, payFrom = -999999999, payTo = 999999999;
    bool showZero = false, fromAll = false;
};
// True on 确 定; the outputs are written in either case.
bool AskPayAndReceiveRange(TPayReceiveRange& range);
