#pragma once
// TfrmEditWeiXinPay (微信支付平台): charges the customer's scanned WeChat payment code for a
// bill and, while the customer still confirms on the phone, asks the order state up to three
// times, ten seconds apart.
#include "online/pay/PayDialog.h"
#include "online/pay/PaySettings.h"

#include <QtCore/QHash>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ycb::pay {

class TfrmEditWeiXinPay : public TPayDialog {
    Q_OBJECT
public:
    explicit TfrmEditWeiXinPay(QWidget* parent = nullptr);

    QLineEdit *edtOrdNum, *edtTotalFee, *edtAuthCode;
    QPushButton *btnPay, *bbQueryBill;
    QPlainTextEdit* lbl_status;
    QTimer* TmrGet;
    double BillTotal = 0;
    bool Paid = false;
    int PollCount = 0;
    QString StateCode, StateMessage, TransactionID;
    double PaidAmount = 0;

    void btnPayClick();
    void bbQueryBillClick();
    void TmrGetTimer();
    // The reply text; false with the error text when the request failed.
    bool PostOrderQuery(QString& replyOrError);
    bool ParseOrderState(const QString& reply);
    void HandleMicropayReply(const QString& reply);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fail(const QString& text);
    void paidAndClose();
    // The gateway's sign over the answer's other elements, checked with the merchant key on the
    // server; false (after the status and the message) when it does not hold.
    bool replySigned(const QString& reply);
    TWeiXinPaySettings m_settings;
};

// The elements under the root of a WeChat Pay reply, CDATA or plain alike; false when the text
// is no XML document.
bool ParseWeChatReply(const QString& reply, QHash<QString, QString>& values);

} // namespace ycb::pay

// True when paid; `paid` gets the amount charged.
bool ShowWeiXinPay(const QString& billNumber, double& paid, double amount);
