#pragma once
// TfrmQuerySellBillCondition (查询条件): the customer of the sales bill statistics, asked after
// the period.
#include "forms/BaseForm.h"

class QLabel;
class QPushButton;
class TExEdit;

class TfrmQuerySellBillCondition : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQuerySellBillCondition(QWidget* parent = nullptr);

    QLabel* Label1;
    TExEdit* edtCustomer;
    QPushButton *btnOk, *btnCancel;
    QString PartnerID;
    bool Confirmed = false;

    void edtCustomerButtonClick();
    void btnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The period ("商品开票查询") and then the customer; false when either is refused.
bool SelectSellBillCondition(QString& partnerId, QString& startDate, QString& endDate);
