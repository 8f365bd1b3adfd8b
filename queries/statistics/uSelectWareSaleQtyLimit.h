#pragma once
// TfrmSelectWareSaleQtyLimit (选择客户和对应商品): the goods (or goods class) and the customer of a
// new sales quantity limit setting.
#include "forms/BaseForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TExEdit;

class TfrmSelectWareSaleQtyLimit : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectWareSaleQtyLimit(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel *Label1, *Label2;
    TExEdit *Edit1, *Edit2;
    QPushButton *Ok_Button, *Cancel_Button;
    QString WareID, ClientID;
    bool AllAllowed = false;
    bool Confirmed = false;

    void Edit1ButtonClick();
    void Edit2ButtonClick();
    void OkActionExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;
};

// Kind 0 (retail bills) keeps the customer empty ("所有客户"). Answers whether it was confirmed;
// the four texts come back as they stand in the dialog either way.
bool SelectWareSaleQtyLimit(int billKind, QString& wareId, QString& clientId, QString& wareName, QString& clientName, bool allAllowed);
