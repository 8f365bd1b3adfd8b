/*
 * Takes and returns money for a bill through the KanLin service, with one request function under a
 * modal dialog. ShowKanLinPay fills the dialog, runs it and copies its fields back. A click
 * becomes a TKanLinRequest, BuildKanLinEnvelope turns that into sorted fields, ServerSign signs
 * them, and KanLinRequest posts the body and judges the reply. An accepted charge does not settle
 * the bill yet: QueryState has to confirm it, at once or later from the timer. The request number
 * in edtBillNumber ties charge, query and refund together, and ResultCode stays -1 until a payment
 * or refund is confirmed.
 */
#include "online/pay/uEditKanLinPay.h"

#include "forms/EditInputBox.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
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
#include <QtCore/QTimer>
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
// ShowKanLinPay spells this section name out as a literal of its own, so both must change together
// or the check before opening reads other settings than the dialog.
const QString kKanLinSection = QStringLiteral("KanLinSetup");
} // namespace

// The index is the radio button id in rgPayMode. An index outside 1 to 3 falls to "9", the code of
// button 0.
QString KanLinModeCode(int index)
{
    switch (index) {
    case 1: return QStringLiteral("2");
    case 2: return QStringLiteral("3");
    case 3: return QStringLiteral("28");
    default: return QStringLiteral("9");
    }
}

// Reverse of KanLinModeCode: "28" gives 3, and "9" or an unknown code gives 0. A new mode has to
// be added to both functions, or a stored payment reopens with button 0.
int KanLinModeIndex(const QString& code)
{
    if (code == QLatin1String("2"))
        return 1;
    if (code == QLatin1String("3"))
        return 2;
    if (code == QLatin1String("28"))
        return 3;
    return 0;
}

// Builds two levels of fields: the operation's own values go into args, which is then stored in
// the envelope as one JSON string. Time and nonce come in as parameters, so the same input gives
// the same fields.
TPayParams BuildKanLinEnvelope(const QString& appId, const QString& kind, const TKanLinRequest& r,
                               const QDateTime& now, const QString& nonce)
{
    TPayParams envelope;
    envelope.Set(QStringLiteral("Kind"), kind);
    envelope.Set(QStringLiteral("AppId"), appId);
    envelope.Set(QStringLiteral("OperCode"), QStringLiteral("Tovra"));
    envelope.Set(QStringLiteral("TermCode"), QStringLiteral("Tovra"));
    envelope.Set(QStringLiteral("ReqTime"), PayTimestamp(now));
    envelope.Set(QStringLiteral("Channel"), QStringLiteral("12"));
    envelope.Set(QStringLiteral("Mode"), GbkLeft(r.Mode, 2));
    envelope.Set(QStringLiteral("Class"), QStringLiteral("30"));
    envelope.Set(QStringLiteral("Random"), nonce);

    TPayParams args;
    // The request number is the one argument sent for all three kinds; a Query carries nothing
    // else in Args.
    args.Set(QStringLiteral("ReqNo"), GbkLeft(r.ReqNo, 30));
    if (kind == QLatin1String("Charge")) {
        args.Set(QStringLiteral("Title"), GbkLeft(r.Title, 30));
        args.Set(QStringLiteral("Amount"), GbkLeft(r.Amount, 10));
        args.Set(QStringLiteral("Index"), GbkLeft(r.Index, 20));
        args.Set(QStringLiteral("Name"), GbkLeft(r.Name, 30));
        args.Set(QStringLiteral("AuthCode"), GbkLeft(r.AuthCode, 30));
    } else if (kind == QLatin1String("Refund")) {
        // A refund has no title of its own: bbBreakPayClick puts the reason typed by the user into
        // Title, and it leaves here as Reason.
        args.Set(QStringLiteral("Reason"), GbkLeft(r.Title, 30));
        args.Set(QStringLiteral("Amount"), GbkLeft(r.Amount, 10));
    }
    // Args has to be sorted before it is turned into text, because sorting the envelope afterwards
    // moves whole fields and does not reach inside that string.
    args.Sort(TPayParams::Order::Plain);
    envelope.Set(QStringLiteral("Args"), BuildJsonText(args));
    envelope.Sort(TPayParams::Order::Plain);
    return envelope;
}

// The envelope comes in by value, so Sign is added to a copy and the caller's fields stay exactly
// as they were signed. Setting Sign after the sort keeps it out of the sorted part.
QString KanLinBodyText(TPayParams envelope, const QString& sign)
{
    envelope.Set(QStringLiteral("Sign"), sign);
    return BuildJsonText(envelope);
}

// Runs load, sign, post and judge in that order and leaves at the first step that fails. resNo is
// written on success only, so a caller may pass the number it already holds and keep it when the
// operation fails.
bool KanLinRequest(int serverMode, const QString& kind, const TKanLinRequest& request, QString& resNo,
                   QString& resMsg, bool* unreachable)
{
    resMsg.clear();
    if (unreachable)
        *unreachable = false;
    const TKanLinEndpoint e = LoadKanLinEndpoint(serverMode);
    // Missing settings are reported through resMsg while unreachable stays false, so btnPayClick
    // shows the text in the state label and opens no error box.
    if (!e.configured()) {
        resMsg = NotConfiguredText(QStringLiteral("康邻支付"));
        return false;
    }
    // The kind is also the last part of the address below, so an unknown one is stopped before
    // anything is signed or sent. resMsg stays empty in that case.
    if (kind != QLatin1String("Charge") && kind != QLatin1String("Refund") && kind != QLatin1String("Query"))
        return false;
    const TPayParams envelope = BuildKanLinEnvelope(e.appId, kind, request, QDateTime::currentDateTime(), MakeNonce());
    QString sign;
    if (!ServerSign(kSignKanLin, serverMode, envelope, sign, resMsg)) {
        if (unreachable)
            *unreachable = true; // shown in the error box like a service that cannot be reached
        return false;
    }
    THttpPost p;
    // Base and kind are joined with nothing between them, so the base must already end with its
    // separator.
    p.url = QUrl(e.base + kind);
    p.body = KanLinBodyText(envelope, sign).toUtf8();
    p.contentType = "application/json";
    p.timeoutMs = PayTimeoutMs();
    const THttpReply reply = PostHttp(p);
    if (!reply.ok) {
        resMsg = reply.error;
        if (unreachable)
            *unreachable = true;
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    const QJsonObject o = doc.object();
    // An answer that is not a JSON object, or lacks ResCode or an Args object, counts as a failure
    // with an empty resMsg. unreachable stays false, since the service did answer.
    if (!doc.isObject() || !o.contains(QStringLiteral("ResCode")) || !o.value(QStringLiteral("Args")).isObject())
        return false;
    resMsg = jsonText(o.value(QStringLiteral("ResMsg")));
    const QString code = jsonText(o.value(QStringLiteral("ResCode")));
    const QJsonObject args = o.value(QStringLiteral("Args")).toObject();
    // The transaction number is taken from an accepted answer only.
    const QString number = jsonText(args.value(QStringLiteral("ResNo")));
    if (kind == QLatin1String("Charge")) {
        // Three codes let a charge go on, but true means no more than accepted here. The dialog
        // then sends a Query, and that answer decides whether the bill is paid.
        const bool accepted = code == QLatin1String("0") || code == QLatin1String("3002") || code == QLatin1String("3005");
        if (accepted)
            resNo = number;
        return accepted;
    }
    // ResCode "0" is enough for a refund, while a query also needs State "3". A query answered
    // with ResCode "0" and State "1" is therefore still unpaid and returns false.
    const bool ok = code == QLatin1String("0")
        && (kind == QLatin1String("Refund") || jsonText(args.value(QStringLiteral("State"))) == QLatin1String("3"));
    // The message can speak of success although the payment is not confirmed, and QueryState shows
    // it in the label. The text is swapped so that the user does not take the bill for paid.
    if (!ok && kind == QLatin1String("Query") && resMsg == QStringLiteral("交易成功"))
        resMsg = QStringLiteral("交易失败");
    // A confirmed payment or refund is what the bill books: only a signed answer counts.
    if (ok && !ServerSignMatches(kSignKanLin, serverMode, JsonReplyFields(o, QStringLiteral("Sign")),
                                 jsonText(o.value(QStringLiteral("Sign"))))) {
        // The service's own message is replaced, because it may report success for an answer that
        // is being rejected. resNo has not been touched yet.
        resMsg = BadReplySignText();
        return false;
    }
    if (ok)
        resNo = number;
    return ok;
}

// Builds the controls, then restores the saved settings, and connects the signals last, so that
// restoring does not run the handlers.
TfrmEditKanLinPay::TfrmEditKanLinPay(QWidget* parent) : TPayDialog(parent)
{
    setObjectName(QStringLiteral("frmEditKanLinPay"));
    setWindowTitle(QStringLiteral("康邻支付平台"));
    edtBillNumber = new QLineEdit(this);
    edtBillNumber->setObjectName(QStringLiteral("edtBillNumber"));
    edtBillNumber->setReadOnly(true);
    edtPayTotal = new QLineEdit(this);
    edtPayTotal->setObjectName(QStringLiteral("edtPayTotal"));
    edtAuthCode = new QLineEdit(this);
    edtAuthCode->setObjectName(QStringLiteral("edtAuthCode"));
    btnPay = new QPushButton(QStringLiteral("确认支付(&Y)"), this);
    btnPay->setObjectName(QStringLiteral("btnPay"));
    bbBreakPay = new QPushButton(QStringLiteral("退款(&R)"), this);
    bbBreakPay->setObjectName(QStringLiteral("bbBreakPay"));
    lblPayState = new QLabel(QStringLiteral("支付状态："), this);
    lblPayState->setObjectName(QStringLiteral("lblPayState"));
    lblPayState->setWordWrap(true);
    TimeGetState = new QTimer(this);
    // One tick is 1000 ms. The timer is started by btnPayClick alone, after a charge was accepted
    // but not yet confirmed.
    TimeGetState->setInterval(1000);

    gbHardware = new QGroupBox(QStringLiteral("硬件配置"), this);
    auto* modes = new QHBoxLayout;
    rgPayMode = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("统一支付"), QStringLiteral("微信"), QStringLiteral("支付宝"),
                               QStringLiteral("被扫28")};
    // The loop counter becomes the button id, so the order of the captions must match
    // KanLinModeCode: the fourth caption has id 3 and is sent as "28".
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], gbHardware);
        rgPayMode->addButton(b, i);
        modes->addWidget(b);
    }
    cbxServerMode = new QComboBox(gbHardware);
    cbxServerMode->setObjectName(QStringLiteral("cbxServerMode"));
    cbxServerMode->addItems({QStringLiteral("正式服(外网)"), QStringLiteral("正式服(内网)"), QStringLiteral("测试服")});
    sbSaveSetup = new QPushButton(QStringLiteral("保存"), gbHardware);
    sbSaveSetup->setObjectName(QStringLiteral("sbSaveSetup"));
    // Without this, Enter could press the save button while it has the focus, instead of the pay
    // or refund button.
    sbSaveSetup->setAutoDefault(false);
    auto* hw = new QVBoxLayout(gbHardware);
    hw->addLayout(modes);
    hw->addWidget(cbxServerMode);
    hw->addWidget(sbSaveSetup);
    gbHardware->hide();
    sbHardwareSetup = new QToolButton(this);
    sbHardwareSetup->setObjectName(QStringLiteral("sbHardwareSetup"));
    sbHardwareSetup->setText(QStringLiteral("硬件配置"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("支付单号"), edtBillNumber);
    form->addRow(QStringLiteral("支付金额"), edtPayTotal);
    form->addRow(QStringLiteral("付款码"), edtAuthCode);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbHardwareSetup);
    buttons->addStretch();
    buttons->addWidget(btnPay);
    buttons->addWidget(bbBreakPay);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(lblPayState);
    top->addLayout(buttons);
    top->addWidget(gbHardware);

    SetPayModeIndex(ReadClientIni(QStringLiteral("PaymentMode"), QStringLiteral("0"), kKanLinSection).toInt());
    // The saved number is forced into the three entries: "7" becomes 2, "-1" becomes 0, and text
    // that is no number reads as 0.
    cbxServerMode->setCurrentIndex(qBound(0, ReadClientIni(QStringLiteral("ServerMode"), QStringLiteral("0"), kKanLinSection).toInt(), 2));
    // Called by hand because the change signal is not connected yet, and a saved index of 0 would
    // not change the box anyway.
    ApplyServerMode();

    connect(cbxServerMode, &QComboBox::currentIndexChanged, this, [this] { ApplyServerMode(); });
    connect(sbHardwareSetup, &QToolButton::clicked, this, [this] { gbHardware->setVisible(!gbHardware->isVisible()); });
    connect(sbSaveSetup, &QPushButton::clicked, this, [this] { sbSaveSetupClick(); });
    connect(btnPay, &QPushButton::clicked, this, [this] { btnPayClick(); });
    connect(bbBreakPay, &QPushButton::clicked, this, [this] { bbBreakPayClick(); });
    connect(TimeGetState, &QTimer::timeout, this, [this] { QueryState(); });
}

int TfrmEditKanLinPay::PayModeIndex() const
{
    // checkedId gives -1 when no button is checked; that counts as button 0.
    return qMax(0, rgPayMode->checkedId());
}

void TfrmEditKanLinPay::SetPayModeIndex(int index)
{
    // An index outside 0 to 3, such as one from an edited settings file, selects button 0.
    if (auto* b = rgPayMode->button(index >= 0 && index <= 3 ? index : 0))
        b->setChecked(true);
}

void TfrmEditKanLinPay::ApplyServerMode()
{
    // The production services take only the scanned code mode.
    const bool production = cbxServerMode->currentIndex() != 2;
    // Index 2 is the test service; for the other two the mode is fixed to button 3. Disabling the
    // buttons stops clicks but not code, so ShowKanLinPay can still select the mode of an earlier
    // payment afterwards.
    if (production)
        SetPayModeIndex(3);
    for (QAbstractButton* b : rgPayMode->buttons())
        b->setEnabled(!production);
}

// The default button is chosen here and not in the constructor, because ShowKanLinPay sets
// RefundOnly after the dialog is built.
void TfrmEditKanLinPay::showEvent(QShowEvent* event)
{
    TPayDialog::showEvent(event);
    QPushButton* def = RefundOnly ? bbBreakPay : btnPay;
    def->setDefault(true);
    (RefundOnly ? btnPay : bbBreakPay)->setAutoDefault(false);
    if (edtAuthCode->isEnabled())
        edtAuthCode->setFocus();
}

void TfrmEditKanLinPay::sbSaveSetupClick()
{
    // The button index is stored, not the service's code, since the constructor passes the value
    // straight to SetPayModeIndex.
    WriteClientIni(QStringLiteral("PaymentMode"), QString::number(PayModeIndex()), kKanLinSection);
    WriteClientIni(QStringLiteral("ServerMode"), QString::number(cbxServerMode->currentIndex()), kKanLinSection);
    PayTip(QStringLiteral("保存配置成功！"));
}

// Sends one charge and, if it is accepted, hands over to QueryState. The button stays disabled
// after acceptance, so the bill cannot be charged again while its state is still open.
void TfrmEditKanLinPay::btnPayClick()
{
    // Less than the amount due is let through, and the amount then returned to the caller is the
    // one typed here.
    if (AmountOf(edtPayTotal->text()) > AmountDue) {
        PayTip(QStringLiteral("支付金额大于应收金额！"));
        return;
    }
    // Each attempt gets its own request number, built from the bill number and not from the text
    // in the box, so suffixes do not pile up. With a suffix of 57, bill "A100" goes out as
    // "A10057", and a retry starts from "A100" again. QueryState and the refund read this box.
    edtBillNumber->setText(BillNumber + QString::number(MakeRequestNoSuffix()));
    TKanLinRequest r;
    r.Mode = KanLinModeCode(PayModeIndex());
    r.ReqNo = edtBillNumber->text();
    r.Title = QStringLiteral("拓瓦扫码付款");
    r.Amount = edtPayTotal->text().trimmed();
    r.Index = GetUserID();
    r.Name = GetUserName();
    r.AuthCode = edtAuthCode->text().trimmed();
    btnPay->setEnabled(false);
    // Closeable is down for the length of the request, so the dialog is not closed while the
    // charge has no answer yet.
    Closeable = false;
    lblPayState->setText(QStringLiteral("支付状态：正在支付中...."));
    QString msg;
    bool unreachable = false;
    const bool ok = KanLinRequest(cbxServerMode->currentIndex(), QStringLiteral("Charge"), r, ResNo, msg, &unreachable);
    Closeable = true;
    lblPayState->setText(QStringLiteral("支付状态：") + msg);
    if (!ok) {
        btnPay->setEnabled(true);
        if (unreachable)
            PayError(msg);
        return;
    }
    QueryState();
    // QueryState may already have confirmed the payment and accepted the dialog; the timer is
    // needed only while ResultCode is still -1.
    if (ResultCode < 0)
        TimeGetState->start();
}

// Asks once for the request number in edtBillNumber. A negative answer changes the label alone and
// leaves the timer running, so the next tick asks again.
void TfrmEditKanLinPay::QueryState()
{
    TKanLinRequest r;
    r.Mode = KanLinModeCode(PayModeIndex());
    r.ReqNo = edtBillNumber->text();
    // A local number is used so that a confirmation without one does not wipe the number the
    // charge brought.
    QString resNo, msg;
    if (KanLinRequest(cbxServerMode->currentIndex(), QStringLiteral("Query"), r, resNo, msg)) {
        ResultCode = 1;
        if (!resNo.isEmpty())
            ResNo = resNo;
        lblPayState->setText(QStringLiteral("支付成功！"));
        // Stopped before the tip and accept, so that no later tick asks about a bill that is
        // already paid.
        TimeGetState->stop();
        PayTip(QStringLiteral("支付成功,确定退出！"));
        accept();
    } else {
        lblPayState->setText(QStringLiteral("支付状态：") + msg);
    }
}

void TfrmEditKanLinPay::bbBreakPayClick()
{
    QString reason;
    if (InputTextBox(2, QStringLiteral("提示"), QStringLiteral("请输入退款原因："), reason) != 1)
        return;
    if (reason.trimmed().isEmpty()) {
        PayTip(QStringLiteral("退款原因不能为空！"));
        return;
    }
    TKanLinRequest r;
    r.Mode = KanLinModeCode(PayModeIndex());
    // This is the request number of the earlier payment when ShowKanLinPay was given one, or else
    // the plain bill number.
    r.ReqNo = edtBillNumber->text();
    r.Title = reason;
    r.Amount = edtPayTotal->text().trimmed();
    QString msg;
    bool unreachable = false;
    Closeable = false;
    // ResNo goes in directly: a successful refund replaces the payment's transaction number, a
    // failed one leaves it in place.
    const bool ok = KanLinRequest(cbxServerMode->currentIndex(), QStringLiteral("Refund"), r, ResNo, msg, &unreachable);
    Closeable = true;
    if (ok) {
        ResultCode = 2;
        PayTip(QStringLiteral("退款成功！"));
        accept();
    } else if (unreachable) {
        PayError(msg);
    } else {
        PayTip(QStringLiteral("退款失败：") + msg);
    }
}

} // namespace ycb::pay

// Checks the saved server mode first and returns -1 without opening the dialog if it has no
// settings. The reference parameters are written only after a confirmed payment or refund, so
// cancelling leaves the caller's values alone.
int ShowKanLinPay(const QString& billNumber, bool refundOnly, double& amount, double amountDue,
                  QString& payOrderNumber, QString& transaction, int& payMode)
{
    using namespace ycb::pay;
    const int serverMode = ReadClientIni(QStringLiteral("ServerMode"), QStringLiteral("0"), QStringLiteral("KanLinSetup")).toInt();
    if (!LoadKanLinEndpoint(qBound(0, serverMode, 2)).configured()) {
        PayTip(NotConfiguredText(QStringLiteral("康邻支付")));
        return -1;
    }
    TfrmEditKanLinPay dlg;
    dlg.RefundOnly = refundOnly;
    dlg.btnPay->setVisible(!refundOnly);
    dlg.BillNumber = billNumber;
    // A request number from an earlier payment brings its mode along, so both are restored for a
    // refund. This must follow the constructor, which has already set a mode from the settings.
    if (!payOrderNumber.isEmpty()) {
        dlg.edtBillNumber->setText(payOrderNumber);
        dlg.SetPayModeIndex(KanLinModeIndex(QString::number(payMode)));
    } else {
        dlg.edtBillNumber->setText(billNumber);
    }
    dlg.edtPayTotal->setText(ShortAmountText(amountDue));
    dlg.AmountDue = amountDue;
    dlg.ResNo = transaction;
    ExecModal(dlg);
    if (dlg.ResultCode >= 0) {
        amount = AmountOf(dlg.edtPayTotal->text());
        payOrderNumber = dlg.edtBillNumber->text();
        transaction = dlg.ResNo;
        // The mode goes back as the service's code in number form: button 3 gives "28" and so 28,
        // which KanLinModeIndex turns into 3 when the payment is reopened.
        payMode = KanLinModeCode(dlg.PayModeIndex()).toInt();
    }
    return dlg.ResultCode;
}
