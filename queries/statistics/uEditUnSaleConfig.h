#pragma once
// TfrmEditUnSaleConfig (配置窗口): the base of the sales share, its percentage and the discount
// threshold of the unsalable ('U') or best-selling ('F') goods list.
#include "forms/BaseForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmEditUnSaleConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditUnSaleConfig(QChar mode, QWidget* parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLabel *Percent_Label, *Discount_Label;
    QSpinBox *SpinEdit1, *SpinEdit2;
    QPushButton *Ok_Button, *Cancel_Button;
    bool Confirmed = false;

    // The letter of the checked basis ('B', 'N', 'E', 'O'), a null character when none is.
    QChar CheckedBasis() const;
    void SetBasis(QChar basis);
};

// A stored fraction as the spin edits show it: × 100, cut to 0..100 and to its integer part.
int UnsaleSpinValue(double fraction);
// True when confirmed, with the basis (unchanged when none is checked), percentage and discount.
bool EditUnsaleConfig(QChar mode, QChar& basis, double& percent, double& discount);
