#pragma once
// TfrmEditPayReceiveUpperSetup (应收应付上限设置): a partner's receivable and payable limits for
// one company, as stored, with the choice to give the same limits to every partner listed.
#include "forms/BaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEditPayReceiveUpperSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditPayReceiveUpperSetup(QWidget* parent = nullptr);

    QString CompanyID;
    QLabel* lblClient;
    QLineEdit* edtReceive;
    QLineEdit* edtPay;
    QCheckBox* cbAll;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void LoadLimits(const QString& partnerId);
    void btnOKClick();
};

// True on 确定 with both limits valid; the limits and the apply-to-all choice are written back.
bool EditPayReceiveUpperLimits(const QString& partnerId, double& receiveLimit, double& payLimit, const QString& companyId,
                               bool& applyToAll);
