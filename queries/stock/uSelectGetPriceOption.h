#pragma once
// TfrmSelectGetPriceOption: the choice of the price that the stock status report shows and
// values the stock at.
#include "forms/BaseForm.h"

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TfrmSelectGetPriceOption : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectGetPriceOption(QWidget* parent = nullptr);

    QGroupBox* rgPriceMode;
    std::array<QRadioButton*, 6> rbMode{};
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // 1 to 6; 0 when no choice is marked.
    int CheckedMode() const;
    void SetCheckedMode(int mode);
};

// The modal choice preset to `currentMode`: 确定 gives the chosen mode (1-6), 放弃 the current one.
int SelectStockPriceMode(int currentMode);
