#pragma once
// TfrmEditAccountIniQuantity (输  入): asks for one number, an opening amount or a kit quantity.
#include "forms/BaseForm.h"

class QGroupBox;
class QPushButton;
class TExEdit;

class TfrmEditAccountIniQuantity : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditAccountIniQuantity(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    TExEdit* SumTo_Edit;
    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;
    bool OkFlag = false;

    void OkActionExecute();
    void CloseActionExecute();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Kind 'T' asks a kit quantity, any other letter an opening amount. `value` is shown first and
// holds the typed number on return; true only when confirmed with 确定.
bool InputOpeningValue(QChar kind, double& value);
