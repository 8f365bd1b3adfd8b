#pragma once
// TfrmStockCheckNumber (盘点数量过滤): which stock lines a whole-stock list takes.
#include "forms/BaseEditForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TfrmStockCheckNumber : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmStockCheckNumber(QWidget* parent = nullptr);

    QGroupBox* rgpNumber;
    QButtonGroup* rgpNumberItems;
    QPushButton* bbYes;

    int ItemIndex() const;
};

// 0 all stock lines, 1 those with stock, 2 those without; 0 unless closed with 确定.
int AskStockQuantityFilter();
