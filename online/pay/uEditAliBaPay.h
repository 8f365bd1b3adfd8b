#pragma once
// TfrmEditAliBaPay (支付宝支付平台): charges the customer's scanned Alipay payment code for a
// bill, one signed request to the gateway while the dialog shows the state.
#include "online/pay/PayDialog.h"
#include "online/pay/PaySettings.h"

class QDateTime;
class QJsonObject;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ycb::pay {

class TPayParams;

class TfrmEditAliBaPay : public TPayDialog {
    Q_OBJECT
public:
    explicit TfrmEditAliBaPay(QWidget* parent = nullptr);

    QLineEdit *edtOrdNum, *edtTotalFee, *edtAuthCode;
    QPushButton *btnPay, *Button1;
    QPlainTextEdit* lbl_status;
    double BillTotal = 0;

    void btnPayClick();
    void QueryOrder();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Posts the signed request; the member "<method>_response" of the reply, or false after
    // the error was shown.
    bool post(const QString& method, const TPayParams& biz, QJsonObject& response);
    TAliPaySettings m_settings;
};

// The form fields of a request: the public parameters and biz_content sorted, sign (from the
// server) last. False with `error` when the server does not sign; nothing is sent then.
bool BuildAliPayRequest(const TAliPaySettings& settings, const QString& method, const TPayParams& biz,
                        const QDateTime& now, TPayParams& request, QString& error);

// The raw text of the member `member` of a JSON answer, as the gateway signed it; empty when the
// member is not an object of the answer's top level.
QString RawJsonMember(const QString& reply, const QString& member);
// True when the answer's "sign" is the gateway's signature of that member's raw text (the server
// checks it with the gateway's public key).
bool AliReplySigned(const QString& reply, const QString& member);

} // namespace ycb::pay

// True when paid; `amount` comes in as the bill total and goes out as the amount charged.
bool ShowAliBaPay(const QString& billNumber, double& amount);
