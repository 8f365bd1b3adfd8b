#pragma once
// TfrmFilterStockCheckPrepare (开始盘点准备): takes or clears the stock-check snapshot of a
// warehouse, the stock its stock-taking bills are later compared with.
#include "forms/BaseForm.h"

class QPushButton;
class TStockPickEdit;

class TfrmFilterStockCheckPrepare : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterStockCheckPrepare(QWidget* parent = nullptr);

    TStockPickEdit* stock_edit;
    QPushButton* bbYes;
    QPushButton* bbClear;
    QPushButton* bbCancel;

    void bbYesClick();
    void bbClearClick();
};

void ShowStockCheckPrepare();
