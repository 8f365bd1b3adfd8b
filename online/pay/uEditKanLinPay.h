#pragma once
// The KanLin unified-pay service (康邻): one signed JSON operation (Charge, Refund, Query) and
// the dialog TfrmEditKanLinPay (康邻支付平台) that charges a bill, asks the payment state once
// a second until the service confirms it, or refunds an earlier payment.
#include "online/pay/PayDialog.h"
#include "gateway/WebPublic.h"

class QButtonGroup;
class QComboBox;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace ycb::pay {

struct TKanLinRequest {
    QString Mode, ReqNo, Title, Amount, Index, Name, AuthCode;
};

// The envelope of an operation, sorted, with Args embedded; the server signs it with the app key,
// which never travels. The body is the envelope's JSON with Sign last.
TPayParams BuildKanLinEnvelope(const QString& appId, const QString& kind, const TKanLinRequest& request,
                               const QDateTime& now, const QString& nonce);
QString KanLinBodyText(TPayParams envelope, const QString& sign);
// One operation against the endpoint set of the server mode. True when the service accepted
// it; `resNo` is its transaction number, `resMsg` its message (or why it failed).
// `unreachable` tells a network failure (no answer) from the service's refusal.
bool KanLinRequest(int serverMode, const QString& kind, const TKanLinRequest& request, QString& resNo,
                   QString& resMsg, bool* unreachable = nullptr);

QString KanLinModeCode(int index);
int KanLinModeIndex(const QString& code);

class TfrmEditKanLinPay : public TPayDialog {
    Q_OBJECT
public:
    explicit TfrmEditKanLinPay(QWidget* parent = nullptr);

    QLineEdit *edtBillNumber, *edtPayTotal, *edtAuthCode;
    QButtonGroup* rgPayMode;
    QComboBox* cbxServerMode;
    QGroupBox* gbHardware;
    QToolButton *sbHardwareSetup;
    QPushButton *sbSaveSetup, *btnPay, *bbBreakPay;
    QLabel* lblPayState;
    QTimer* TimeGetState;

    bool RefundOnly = false;
    QString BillNumber, ResNo;
    double AmountDue = 0;
    int ResultCode = -1;

    int PayModeIndex() const;
    void SetPayModeIndex(int index);
    void ApplyServerMode();
    void btnPayClick();
    void QueryState();
    void bbBreakPayClick();
    void sbSaveSetupClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ycb::pay

// -1 nothing done, 1 paid, 2 refunded; with 0 or more the amount, the pay request number, the
// transaction text and the pay mode come back.
int ShowKanLinPay(const QString& billNumber, bool refundOnly, double& amount, double amountDue,
                  QString& payOrderNumber, QString& transaction, int& payMode);
