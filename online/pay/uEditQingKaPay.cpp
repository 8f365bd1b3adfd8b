/*
 * Pays or refunds a bill by card through the QingKa service, with one signed request per click and
 * no polling afterwards. ShowQingKaPay fills the dialog and runs it, request() gathers the
 * controls into a TQingKaRequest, and QingKaPayRequest signs, posts and checks the reply. When the
 * card is presented as a code, QingKaUserInfo first asks a second service for the card number that
 * goes into the order. Both services are signed for separately and have their own success codes.
 * ResultCode and CardNumber are set only after success, and the caller's values change only then.
 */
#include "online/pay/uEditQingKaPay.h"

#include "forms/EditInputBox.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/Gbk.h"
#include "online/pay/PayHttp.h"
#include "online/pay/PaySignCalls.h"
#include "gateway/GatewaySign.h"
#include "online/pay/PaySettings.h"
#include "gateway/WebPublic.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::pay {

namespace {
// ShowQingKaPay repeats this section name as a literal, so the two have to stay equal for its
// check to read what the dialog saved.
const QString kQingKaSection = QStringLiteral("QingKaSetup");
} // namespace

// The order or refund fields are sorted, turned into a JSON string and stored under body in the
// outer envelope. Any kind other than "refund" is built as an order.
TPayParams BuildQingKaEnvelope(const QString& appCode, const QString& appId, const QString& kind,
                               const TQingKaRequest& r, const QString& payCode, const QDateTime& now)
{
    // The text is cut to 10 before the "$" is put in front, so the mark does not use up a place:
    // "1250" becomes "$1250". The two fixed "$2" values carry the same mark, and QingKaPayRequest
    // names it again when it reads the reply's fields.
    const QString amount = QLatin1Char('$') + GbkLeft(r.Amount, 10);
    TPayParams body;
    body.Set(QStringLiteral("appCode"), appCode);
    body.Set(QStringLiteral("businessOrderSn"), GbkLeft(r.BusinessOrderSn, 30));
    if (kind == QLatin1String("refund")) {
        body.Set(QStringLiteral("refundAmount"), amount);
    } else {
        // An order names its card in exactly one way: by the number QingKaUserInfo looked up, or
        // by the text from the card box if there is none. A refund sends neither and relies on
        // businessOrderSn.
        if (!payCode.isEmpty())
            body.Set(QStringLiteral("payCode"), payCode);
        else
            body.Set(QStringLiteral("cardNumber"), GbkLeft(r.CardNumber, 30));
        body.Set(QStringLiteral("consumeType"), QStringLiteral("$2"));
        body.Set(QStringLiteral("isOffline"), QStringLiteral("$2"));
        body.Set(QStringLiteral("orderTime"), PayTimestamp(now));
        body.Set(QStringLiteral("payableAmount"), amount);
    }
    body.Set(QStringLiteral("serialNumber"), GbkLeft(r.SerialNumber, 30));
    body.Set(QStringLiteral("tenantCode"), GbkLeft(r.TenantCode, 30));
    body.Set(QStringLiteral("subject"), QStringLiteral("拓瓦超市"));
    // The body must be in its final order before it becomes text below, because the envelope's
    // sort treats that text as a single value.
    body.Sort(TPayParams::Order::Ordinal);

    TPayParams envelope;
    envelope.Set(QStringLiteral("appId"), appId);
    envelope.Set(QStringLiteral("signType"), QStringLiteral("2"));
    // Uses the same moment as orderTime in the body, so the two times in one order cannot differ.
    envelope.Set(QStringLiteral("timestamp"), PayTimestamp(now));
    envelope.Set(QStringLiteral("version"), QStringLiteral("1.0"));
    envelope.Set(QStringLiteral("body"), BuildJsonText(body));
    envelope.Sort(TPayParams::Order::Ordinal);
    return envelope;
}

// Works on its own copy, so the caller's envelope stays as it was signed. signValue is added after
// the sort and is no part of the signed fields.
QString QingKaBodyText(TPayParams envelope, const QString& signValue)
{
    envelope.Set(QStringLiteral("signValue"), signValue);
    return BuildJsonText(envelope);
}

// Exchanges the scanned code in r.CardNumber for the card number behind it. The signature covers a
// timestamp and a random text and travels in the headers, while tenant and code go in the form
// body. cardNumber is not written on failure.
bool QingKaUserInfo(int serverMode, const TQingKaRequest& r, QString& message, QString& cardNumber)
{
    message.clear();
    const TQingKaSettings s = LoadQingKaSettings(serverMode);
    // This service has its own address and key, separate from the payment settings, so card
    // payments can work while this lookup is not configured.
    if (s.userInfoUrl.isEmpty() || s.userAppKey.isEmpty()) {
        message = NotConfiguredText(QStringLiteral("青卡用户中心"));
        return false;
    }
    // Adding 500 before the division rounds to the nearest second: 1499 ms gives 1 and 1500 ms
    // gives 2.
    const QString timestamp = QString::number((QDateTime::currentMSecsSinceEpoch() + 500) / 1000);
    const QString randStr = MakeRandomText16();
    TPayParams signing;
    signing.Set(QStringLiteral("timestamp"), timestamp);
    signing.Set(QStringLiteral("randStr"), randStr);
    QString sign;
    // ServerSign has message to report through; the caller gets a plain false, as for any other
    // failed lookup.
    if (!ServerSign(kSignQingKaUser, serverMode, signing, sign, message))
        return false;
    THttpPost p;
    p.url = QUrl(s.userInfoUrl);
    p.contentType = "application/x-www-form-urlencoded";
    p.timeoutMs = PayTimeoutMs();
    // The timestamp and the random text must be the very strings that were signed, which is why
    // both are kept in variables and not made again here.
    p.headers = {{"appKey", s.userAppKey.toUtf8()},
                 {"timestamp", timestamp.toUtf8()},
                 {"randStr", randStr.toUtf8()},
                 {"Sign", sign.toUtf8()}};
    p.body = FormField("tenantCode", r.TenantCode.toUtf8()) + '&' + FormField("code", r.CardNumber.toUtf8()) + '&'
        + FormField("product_id", s.appCode.toUtf8());
    const THttpReply reply = PostHttp(p);
    if (!reply.ok) {
        message = reply.error;
        return false;
    }
    const QJsonObject o = QJsonDocument::fromJson(reply.body).object();
    // A body that is not JSON parses to an empty object and ends here too, with message still
    // empty.
    if (!o.contains(QStringLiteral("code")))
        return false;
    const QString code = jsonText(o.value(QStringLiteral("code")));
    // The code is put in front of the text without a space, so "500" and "error" are shown as
    // "500error".
    message = code + jsonText(o.value(QStringLiteral("msg")));
    // Success is "200" at this service, but "0000" at the payment service in QingKaPayRequest.
    if (code != QLatin1String("200"))
        return false;
    cardNumber = jsonText(o.value(QStringLiteral("data")).toObject().value(QStringLiteral("one_card_number")));
    return true;
}

// One order or refund from settings to checked reply. False with unreachable set means that
// signing or the connection failed, and the dialog then shows an error box. Every other failure is
// told through message alone.
bool QingKaPayRequest(int serverMode, int cardForm, const QString& kind, QString& message, const TQingKaRequest& r,
                      bool* unreachable)
{
    message.clear();
    if (unreachable)
        *unreachable = false;
    const TQingKaSettings s = LoadQingKaSettings(serverMode);
    if (!s.configured()) {
        message = NotConfiguredText(QStringLiteral("青卡支付"));
        return false;
    }
    QString payCode;
    // Card form 1 is the scanned code, which needs the lookup before an order can be built. A
    // refund skips it because its body holds no card field.
    if (cardForm == 1 && kind != QLatin1String("refund")) {
        // A failed lookup ends the payment before the order is signed or sent. unreachable stays
        // false even if the network was the cause, so the reason appears in the state label only.
        if (!QingKaUserInfo(serverMode, r, message, payCode))
            return false;
    }
    const TPayParams envelope = BuildQingKaEnvelope(s.appCode, s.appId, kind, r, payCode, QDateTime::currentDateTime());
    QString sign;
    if (!ServerSign(kSignQingKa, serverMode, envelope, sign, message)) {
        if (unreachable)
            *unreachable = true; // shown in the error box like a service that cannot be reached
        return false;
    }
    THttpPost p;
    // The path is appended as it stands, so payBase must end with a slash by now.
    p.url = QUrl(s.payBase + (kind == QLatin1String("refund") ? QStringLiteral("pay/pay/pos/refund")
                                                               : QStringLiteral("pay/pay/order")));
    p.contentType = "application/json";
    p.timeoutMs = PayTimeoutMs();
    p.body = QingKaBodyText(envelope, sign).toUtf8();
    const THttpReply reply = PostHttp(p);
    if (!reply.ok) {
        message = reply.error;
        if (unreachable)
            *unreachable = true;
        return false;
    }
    const QJsonObject o = QJsonDocument::fromJson(reply.body).object();
    if (!o.contains(QStringLiteral("code")))
        return false;
    const QString code = jsonText(o.value(QStringLiteral("code")));
    message = code + jsonText(o.value(QStringLiteral("msg")));
    // The code is compared as text with all four digits, so "0" would not count as success.
    if (code != QLatin1String("0000"))
        return false;
    // Only a signed answer pays or refunds the bill.
    if (!ServerSignMatches(kSignQingKa, serverMode, JsonReplyFields(o, QStringLiteral("signValue"), QLatin1Char('$')),
                           jsonText(o.value(QStringLiteral("signValue"))))) {
        // Replaces the code and text of a reply that looked successful, so the user sees why it
        // was not taken.
        message = BadReplySignText();
        return false;
    }
    return true;
}

// Creates the controls, loads the saved settings into them and connects the signals at the end.
// The hardware group starts hidden and is shown by its tool button.
TfrmEditQingKaPay::TfrmEditQingKaPay(QWidget* parent) : TPayDialog(parent)
{
    setObjectName(QStringLiteral("frmEditQingKaPay"));
    setWindowTitle(QStringLiteral("青卡支付平台"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtBillNumber = edit("edtBillNumber");
    edtBillNumber->setReadOnly(true);
    edtPayTotal = edit("edtPayTotal");
    edtCardNumber = edit("edtCardNumber");
    auto* choice = new QHBoxLayout;
    rgPayOrBreak = new QButtonGroup(this);
    // Id 0 is pay and id 1 is refund. The choice only moves the default button in updateDefault;
    // it does not hide or disable either action.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(i ? QStringLiteral("退款") : QStringLiteral("支付"), this);
        rgPayOrBreak->addButton(b, i);
        choice->addWidget(b);
    }
    rgPayOrBreak->button(0)->setChecked(true);
    btnPay = new QPushButton(QStringLiteral("确认支付(&Y)"), this);
    btnPay->setObjectName(QStringLiteral("btnPay"));
    bbBreakPay = new QPushButton(QStringLiteral("退款(&R)"), this);
    bbBreakPay->setObjectName(QStringLiteral("bbBreakPay"));
    bbGetCardNum = new QPushButton(QStringLiteral("获取卡号"), this);
    bbGetCardNum->setObjectName(QStringLiteral("bbGetCardNum"));
    // Keeps Enter in the card box from starting a lookup in place of the payment.
    bbGetCardNum->setAutoDefault(false);
    lblPayState = new QLabel(QStringLiteral("支付状态："), this);
    lblPayState->setObjectName(QStringLiteral("lblPayState"));
    lblPayState->setWordWrap(true);

    gbHardware = new QGroupBox(QStringLiteral("硬件配置"), this);
    edtSerialNumber = new QLineEdit(gbHardware);
    edtSerialNumber->setObjectName(QStringLiteral("edtSerialNumber"));
    edtTenantCode = new QLineEdit(gbHardware);
    edtTenantCode->setObjectName(QStringLiteral("edtTenantCode"));
    cbxCardForm = new QComboBox(gbHardware);
    // The position is the value saved and passed on as cardForm: QingKaPayRequest treats index 1
    // as the scanned code, so the order of these entries must not change.
    cbxCardForm->addItems({QStringLiteral("青卡实物卡号"), QStringLiteral("一卡通二维码")});
    cbxServerMode = new QComboBox(gbHardware);
    cbxServerMode->addItems({QStringLiteral("正式服"), QStringLiteral("测试服")});
    sbSaveSetup = new QPushButton(QStringLiteral("保存"), gbHardware);
    sbSaveSetup->setAutoDefault(false);
    auto* hw = new QFormLayout(gbHardware);
    hw->addRow(QStringLiteral("设备号"), edtSerialNumber);
    hw->addRow(QStringLiteral("租户CODE"), edtTenantCode);
    hw->addRow(QStringLiteral("青卡形态"), cbxCardForm);
    hw->addRow(QStringLiteral("服务器"), cbxServerMode);
    hw->addRow(sbSaveSetup);
    gbHardware->hide();
    sbHardwareSetup = new QToolButton(this);
    sbHardwareSetup->setText(QStringLiteral("硬件配置"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单据编号"), edtBillNumber);
    form->addRow(QStringLiteral("支付金额"), edtPayTotal);
    form->addRow(QStringLiteral("青卡卡号"), edtCardNumber);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbHardwareSetup);
    buttons->addWidget(bbGetCardNum);
    buttons->addStretch();
    buttons->addWidget(btnPay);
    buttons->addWidget(bbBreakPay);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(choice);
    top->addWidget(lblPayState);
    top->addLayout(buttons);
    top->addWidget(gbHardware);

    // Saved values are held to the two entries of each box: "5" becomes 1, while a negative number
    // or text that is no number becomes 0.
    cbxServerMode->setCurrentIndex(qBound(0, ReadClientIni(QStringLiteral("ServerMode"), QStringLiteral("0"), kQingKaSection).toInt(), 1));
    cbxCardForm->setCurrentIndex(qBound(0, ReadClientIni(QStringLiteral("CardForm"), QStringLiteral("0"), kQingKaSection).toInt(), 1));
    edtSerialNumber->setText(ReadClientIni(QStringLiteral("SerialNumber"), QString(), kQingKaSection));
    edtTenantCode->setText(ReadClientIni(QStringLiteral("TenantCode"), QString(), kQingKaSection));

    connect(sbHardwareSetup, &QToolButton::clicked, this, [this] { gbHardware->setVisible(!gbHardware->isVisible()); });
    connect(sbSaveSetup, &QPushButton::clicked, this, [this] { sbSaveSetupClick(); });
    connect(btnPay, &QPushButton::clicked, this, [this] { btnPayClick(); });
    connect(bbBreakPay, &QPushButton::clicked, this, [this] { bbBreakPayClick(); });
    connect(bbGetCardNum, &QPushButton::clicked, this, [this] { bbGetCardNumClick(); });
    // idClicked comes from user clicks and not from setChecked, so the first default is set by
    // showEvent. The focus goes back to the card box so that the next input lands there.
    connect(rgPayOrBreak, &QButtonGroup::idClicked, this, [this] {
        updateDefault();
        edtCardNumber->setFocus();
    });
}

// Decides which button Enter presses. RefundOnly outweighs the radio buttons, because the pay
// button is hidden then.
void TfrmEditQingKaPay::updateDefault()
{
    const bool refund = RefundOnly || rgPayOrBreak->checkedId() == 1;
    (refund ? bbBreakPay : btnPay)->setDefault(true);
    (refund ? btnPay : bbBreakPay)->setDefault(false);
    (refund ? btnPay : bbBreakPay)->setAutoDefault(false);
}

// Runs once RefundOnly is known; the constructor would be too early, since ShowQingKaPay sets it
// afterwards.
void TfrmEditQingKaPay::showEvent(QShowEvent* event)
{
    TPayDialog::showEvent(event);
    updateDefault();
    edtCardNumber->setFocus();
}

// Saves for the next opening. Requests read the controls directly, so a changed value already
// counts in this dialog without being saved.
void TfrmEditQingKaPay::sbSaveSetupClick()
{
    WriteClientIni(QStringLiteral("ServerMode"), QString::number(cbxServerMode->currentIndex()), kQingKaSection);
    WriteClientIni(QStringLiteral("CardForm"), QString::number(cbxCardForm->currentIndex()), kQingKaSection);
    WriteClientIni(QStringLiteral("SerialNumber"), edtSerialNumber->text(), kQingKaSection);
    WriteClientIni(QStringLiteral("TenantCode"), edtTenantCode->text(), kQingKaSection);
    PayTip(QStringLiteral("保存配置成功！"));
}

// Takes one snapshot of the controls, so the handlers use the same values for the request and for
// the result. Spaces around card, device and tenant are dropped here, not when they are saved.
TQingKaRequest TfrmEditQingKaPay::request() const
{
    TQingKaRequest r;
    r.BusinessOrderSn = edtBillNumber->text();
    r.CardNumber = edtCardNumber->text().trimmed();
    // The typed amount passes through AmountToFen and travels as a whole number in text form. A
    // result of 1250 becomes "1250" here and "$1250" in the envelope.
    r.Amount = QString::number(AmountToFen(AmountOf(edtPayTotal->text())));
    r.SerialNumber = edtSerialNumber->text().trimmed();
    r.TenantCode = edtTenantCode->text().trimmed();
    return r;
}

// The reply to this one request settles the payment. The order goes out under the bill number
// itself, with no suffix, so a later refund of the bill names the same order.
void TfrmEditQingKaPay::btnPayClick()
{
    // More than the amount due is refused before anything is sent; a smaller amount passes and is
    // what ShowQingKaPay reports back.
    if (AmountOf(edtPayTotal->text()) > AmountDue) {
        PayTip(QStringLiteral("支付金额大于应收金额！"));
        return;
    }
    const TQingKaRequest r = request();
    QString msg;
    // Stays disabled until the reply is judged, so a second click cannot send the order twice. It
    // is enabled again on failure only.
    btnPay->setEnabled(false);
    // Holds the dialog open while the request runs, so that its result still finds the dialog
    // there.
    Closeable = false;
    lblPayState->setText(QStringLiteral("支付状态：正在支付中...."));
    bool unreachable = false;
    const bool ok = QingKaPayRequest(cbxServerMode->currentIndex(), cbxCardForm->currentIndex(),
                                     QStringLiteral("order"), msg, r, &unreachable);
    Closeable = true;
    lblPayState->setText(QStringLiteral("支付状态：") + msg);
    if (!ok) {
        btnPay->setEnabled(true);
        if (unreachable)
            PayError(msg);
        return;
    }
    ResultCode = 1;
    // Taken from the snapshot that was sent and not from the box. With a scanned code this is the
    // code itself, not the card number that was looked up.
    CardNumber = r.CardNumber;
    PayTip(QStringLiteral("支付成功,确定退出！"));
    accept();
}

void TfrmEditQingKaPay::bbBreakPayClick()
{
    QString reason;
    if (InputTextBox(2, QStringLiteral("提示"), QStringLiteral("请输入退款原因："), reason) != 1)
        return;
    if (reason.trimmed().isEmpty()) {
        PayTip(QStringLiteral("退款原因不能为空！"));
        return;
    }
    // Uses the bill number and amount now in the dialog; the card is read too, but
    // BuildQingKaEnvelope leaves it out of a refund.
    const TQingKaRequest r = request();
    QString msg;
    Closeable = false;
    bool unreachable = false;
    const bool ok = QingKaPayRequest(cbxServerMode->currentIndex(), cbxCardForm->currentIndex(),
                                     QStringLiteral("refund"), msg, r, &unreachable);
    Closeable = true;
    if (!ok) {
        lblPayState->setText(QStringLiteral("退款失败：") + msg);
        if (unreachable)
            PayError(msg);
        return;
    }
    // 2 tells the caller that money went back, where btnPayClick sets 1 for a payment.
    ResultCode = 2;
    CardNumber = r.CardNumber;
    lblPayState->setText(QStringLiteral("支付状态：") + msg);
    // Disabled before the tip appears, so the same refund cannot be sent again while the dialog is
    // still on the screen.
    bbBreakPay->setEnabled(false);
    PayTip(QStringLiteral("退款成功！"));
    accept();
}

// Lets the user try the lookup with the settings now on screen, saved or not. It shows the answer
// and changes neither the card box nor the bill.
void TfrmEditQingKaPay::bbGetCardNumClick()
{
    QString msg, card;
    QingKaUserInfo(cbxServerMode->currentIndex(), request(), msg, card);
    PayTip(QStringLiteral("返回：") + msg + QStringLiteral("\n卡号：") + card);
}

} // namespace ycb::pay

// Returns -1 at once when the saved server has no payment settings, and also when the dialog is
// closed without a result. In both cases amount and cardNumber keep the caller's values.
int ShowQingKaPay(const QString& billNumber, bool refundOnly, double& amount, double amountDue, QString& cardNumber)
{
    using namespace ycb::pay;
    const int serverMode = ReadClientIni(QStringLiteral("ServerMode"), QStringLiteral("0"), QStringLiteral("QingKaSetup")).toInt();
    // The saved mode is bounded just as in the constructor, so the server checked here is the one
    // the dialog starts with.
    if (!LoadQingKaSettings(qBound(0, serverMode, 1)).configured()) {
        PayTip(NotConfiguredText(QStringLiteral("青卡支付")));
        return -1;
    }
    TfrmEditQingKaPay dlg;
    dlg.RefundOnly = refundOnly;
    dlg.btnPay->setVisible(!refundOnly);
    dlg.edtBillNumber->setText(billNumber);
    dlg.edtPayTotal->setText(ShortAmountText(amountDue));
    dlg.AmountDue = amountDue;
    // A copied bill's refund offers the card its sale was paid with.
    dlg.edtCardNumber->setText(cardNumber);
    ExecModal(dlg);
    // The amount is read back from the box, because the user may have paid less than amountDue.
    if (dlg.ResultCode >= 0) {
        amount = AmountOf(dlg.edtPayTotal->text());
        cardNumber = dlg.CardNumber;
    }
    return dlg.ResultCode;
}
