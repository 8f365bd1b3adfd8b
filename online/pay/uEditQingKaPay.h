#pragma once
// The QingKa one-card service (青卡): a signed pay order or refund, the user-center lookup of
// the card behind a one-card QR code, and the dialog TfrmEditQingKaPay (青卡支付平台) that pays
// or refunds a bill's amount in one request.
#include "online/pay/PayDialog.h"
#include "gateway/WebPublic.h"

class QButtonGroup;
class QComboBox;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ycb::pay {

struct TQingKaRequest {
    QString BusinessOrderSn, CardNumber, Amount, SerialNumber, TenantCode;
};

// The envelope of an order ("order") or refund ("refund") in ordinal order with the body
// embedded; `payCode` is the resolved card of a QR code, else empty. The server signs it; the
// request is its JSON with signValue last.
TPayParams BuildQingKaEnvelope(const QString& appCode, const QString& appId, const QString& kind,
                               const TQingKaRequest& request, const QString& payCode, const QDateTime& now);
QString QingKaBodyText(TPayParams envelope, const QString& signValue);

// cardForm 0 physical card number, 1 one-card QR code (resolved through the user center first).
// `unreachable` tells a network failure (no answer) from the service's refusal.
bool QingKaPayRequest(int serverMode, int cardForm, const QString& kind, QString& message,
                      const TQingKaRequest& request, bool* unreachable = nullptr);
bool QingKaUserInfo(int serverMode, const TQingKaRequest& request, QString& message, QString& cardNumber);

class TfrmEditQingKaPay : public TPayDialog {
    Q_OBJECT
public:
    explicit TfrmEditQingKaPay(QWidget* parent = nullptr);

    QLineEdit *edtBillNumber, *edtPayTotal, *edtCardNumber, *edtSerialNumber, *edtTenantCode;
    QComboBox *cbxServerMode, *cbxCardForm;
    QButtonGroup* rgPayOrBreak;
    QGroupBox* gbHardware;
    QToolButton* sbHardwareSetup;
    QPushButton *sbSaveSetup, *btnPay, *bbBreakPay, *bbGetCardNum;
    QLabel* lblPayState;

    bool RefundOnly = false;
    double AmountDue = 0;
    QString CardNumber;
    int ResultCode = -1;

    void btnPayClick();
    void bbBreakPayClick();
    void bbGetCardNumClick();
    void sbSaveSetupClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TQingKaRequest request() const;
    void updateDefault();
};

} // namespace ycb::pay

// `cardNumber` in is offered in the dialog. -1 nothing done, 1 paid, 2 refunded; with 0 or more
// the amount and the card number come back.
int ShowQingKaPay(const QString& billNumber, bool refundOnly, double& amount, double amountDue, QString& cardNumber);
