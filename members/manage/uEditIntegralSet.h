#pragma once
// TfrmEditIntegralSet (积分设置): the points mode, one points rule per card type and the rebate
// rule; stored as a whole through the server.
#include "forms/BaseForm.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ycb::members {

class TfrmEditIntegralSet : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditIntegralSet(QWidget* parent = nullptr);

    QButtonGroup* rgpMemberIntegralMode;
    QCheckBox* cbxPromotionNoIntegral;
    QTableWidget* MainGrid; // 序号, 卡类型, 每消费金额, 积分, 处理基数; the type ID as the row's data
    QLineEdit *edtIntegral, *edtReturnMoney;
    QPushButton *btnAllGoods, *tbSave, *btnCancel;
    bool ReadOnly = false;

    void LoadPointsRules();
    // True when stored; the dialog then closes.
    bool SavePointsRules();
    void SetAllGoodsIntegral();

private:
    void makeReadOnly();
};

// Opens the dialog modally; its result.
int ShowPointsSetup();

} // namespace ycb::members
