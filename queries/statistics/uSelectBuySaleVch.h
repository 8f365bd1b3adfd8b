#pragma once
// TfrmSelectBuySaleVch (选择单据): which bill types the goods and partner statistics count, one
// check box per type, remembered per mode letter in the client ini file.
#include "forms/BaseForm.h"

#include <array>

class QCheckBox;
class QPushButton;

class TfrmSelectBuySaleVch : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSelectBuySaleVch(QChar mode, QWidget* parent = nullptr);

    QChar Mode;
    std::array<QCheckBox*, 9> VchSelect_Box{};
    std::array<int, 9> BoxTypes{};
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;
    bool Confirmed = false;

    void OkActionExecute();
    void CloseActionExecute();

protected:
    void done(int r) override;
};

// Presets the boxes from `types` then from the ini file; on 确定 hands the checked types back
// (0 in unchecked slots) and returns true; a cancel leaves `types` as they were.
bool SelectStatBillTypes(QChar mode, std::array<int, 9>& types);
