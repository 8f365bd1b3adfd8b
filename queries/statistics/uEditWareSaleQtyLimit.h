#pragma once
// TfrmEditWareSaleQtyLimit (设置销售数量限制): the six values of one sales quantity limit setting.
#include "forms/BaseForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmEditWareSaleQtyLimit : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWareSaleQtyLimit(QWidget* parent = nullptr);

    QLineEdit *edtClientName, *edtWareName;
    QLineEdit *edtBillLimitQty, *edtDayLimitQty, *edtRealNameDay, *edtRealNameQty, *edtSpecPriceQty;
    QCheckBox* cbxUseRealName;
    QPushButton *bbYes, *bbCancel;
    bool Confirmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;
};

// On 确定(&Y) the six values are written back and true is answered; otherwise they stay.
bool EditWareSaleQtyLimit(const QString& clientName, const QString& wareName, double& billLimit, double& dayLimit, int& realNameDays,
                          double& realNameLimit, double& specialLimit, bool& realNameFlag);
