/*
 * Charges a scanned payment code through WeChat Pay and settles whether the bill counts as paid.
 * ShowWeiXinPay fills the dialog and runs it; btnPayClick has the server sign the request, posts
 * it and hands the answer to HandleMicropayReply. An answer saying that the customer is still
 * confirming starts TmrGet, whose handler queries the order and may start the timer again;
 * bbQueryBillClick sends the same query by hand. These paths set Paid to true only after
 * replySigned has accepted the answer, and the amount goes back to the caller through the text of
 * edtTotalFee.
 */
#include "online/pay/uEditWeiXinPay.h"

#include "forms/ModalHook.h"
#include "online/pay/PayHttp.h"
#include "online/pay/PaySignCalls.h"
#include "gateway/GatewaySign.h"
#include "gateway/WebPublic.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace ycb::pay {

// Collects only the elements directly under the root: text nested deeper is skipped, and a
// repeated name keeps its last value. On a false result `values` may still hold what was read
// before the error, so test the result before using them.
bool ParseWeChatReply(const QString& reply, QHash<QString, QString>& values)
{
    values.clear();
    QString text = reply;
    // Only the CDATA markers are removed, the text between them stays, so a wrapped SUCCESS and a
    // plain SUCCESS give the same value.
    text.remove(QRegularExpression(QStringLiteral("<!\\[CDATA\\["), QRegularExpression::CaseInsensitiveOption));
    text.remove(QStringLiteral("]]>"));
    QXmlStreamReader xml(text);
    int depth = 0;
    QString name, value;
    bool root = false;
    // atEnd() also turns true after a parse error, so broken XML ends the loop here and is
    // reported through hasError() below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1)
                root = true;
            else if (depth == 2) {
                name = xml.name().toString();
                value.clear();
            }
        } else if (xml.isCharacters() && depth == 2) {
            // The reader may deliver the text of one element in several pieces, so they are
            // appended; assigning would keep only the last piece.
            value += xml.text();
        } else if (xml.isEndElement()) {
            // The depth must drop after this test: an end tag met at depth 2 closes a field, one
            // met at depth 1 closes the root.
            if (depth == 2)
                values.insert(name, value.trimmed());
            --depth;
        }
    }
    return root && !xml.hasError();
}

TfrmEditWeiXinPay::TfrmEditWeiXinPay(QWidget* parent) : TPayDialog(parent)
{
    setObjectName(QStringLiteral("frmEditWeiXinPay"));
    setWindowTitle(QStringLiteral("微信支付平台"));
    const ScanPayPage page = buildScanPayPage(QStringLiteral("bbQueryBill"));
    edtOrdNum = page.ordNum;
    edtTotalFee = page.totalFee;
    edtAuthCode = page.authCode;
    btnPay = page.pay;
    bbQueryBill = page.query;
    lbl_status = page.status;
    TmrGet = new QTimer(this);
    // Ten seconds, single shot: a further poll happens only if TmrGetTimer starts the timer again,
    // so a slow query can't overlap with the next one.
    TmrGet->setInterval(10000);
    TmrGet->setSingleShot(true);

    connect(btnPay, &QPushButton::clicked, this, [this] { btnPayClick(); });
    connect(bbQueryBill, &QPushButton::clicked, this, [this] { bbQueryBillClick(); });
    connect(TmrGet, &QTimer::timeout, this, [this] { TmrGetTimer(); });
}

void TfrmEditWeiXinPay::showEvent(QShowEvent* event)
{
    TPayDialog::showEvent(event);
    // Read again at each show, and needed before the first click, because both requests take the
    // app id, merchant id and base address from m_settings.
    m_settings = LoadWeiXinPaySettings();
    Closeable = true;
    edtOrdNum->setEnabled(false);
    edtTotalFee->setEnabled(true);
    edtAuthCode->setFocus();
}

void TfrmEditWeiXinPay::reject()
{
    // Polling counts as a charge in progress: the customer may still confirm.
    if (TmrGet->isActive()) {
        PayTip(QStringLiteral("正在支付中，请稍后..."));
        return;
    }
    TPayDialog::reject();
}

void TfrmEditWeiXinPay::fail(const QString& text)
{
    PayError(text);
}

void TfrmEditWeiXinPay::paidAndClose()
{
    PayTip(QStringLiteral("订单支付成功"));
    Closeable = true;
    accept();
}

namespace {
// The request XML in the gateway's field order with the server's sign; empty with `error` set
// when the server does not sign.
QString signedXml(const TPayParams& params, const QStringList& order, QString& error)
{
    QString sign;
    if (!ServerSign(kSignWeiXin, 0, params, sign, error))
        return {};
    TPayParams xml;
    // Only names listed in `order` are sent, while the server signs all of `params`. A field added
    // to one must be added to the other, or the sign no longer covers what is sent.
    for (const QString& n : order)
        xml.Set(n, n == QLatin1String("sign") ? sign : params.Value(n));
    return BuildWeChatXml(xml);
}

THttpReply postXml(const QString& url, const QString& xml, const QByteArray& contentType)
{
    THttpPost p;
    p.url = QUrl(url);
    p.body = xml.toUtf8();
    p.contentType = contentType;
    p.timeoutMs = PayTimeoutMs();
    return PostHttp(p);
}
} // namespace

void TfrmEditWeiXinPay::btnPayClick()
{
    const double amount = AmountOf(edtTotalFee->text());
    // Less than the bill total is accepted, more is refused. This check comes before any state
    // changes, so the dialog stays usable.
    if (amount > BillTotal) {
        PayTip(QStringLiteral("支付金额大于单据总额！"));
        return;
    }
    btnPay->setEnabled(false);
    Paid = false;
    // From here until the answer is in, the dialog is marked as not closeable; the exits below set
    // Closeable back to true.
    Closeable = false;
    lbl_status->setPlainText(QStringLiteral("正在支付中...."));
    // Draws the new status at once, since signing and posting run in this same handler before
    // control returns to the event loop.
    repaint();

    TPayParams params;
    params.Set(QStringLiteral("appid"), m_settings.appId);
    params.Set(QStringLiteral("mch_id"), m_settings.mchId);
    params.Set(QStringLiteral("device_info"), QStringLiteral("9999"));
    params.Set(QStringLiteral("nonce_str"), MakeNonce());
    params.Set(QStringLiteral("body"), QStringLiteral("销售单"));
    params.Set(QStringLiteral("out_trade_no"), edtOrdNum->text());
    // WeChat Pay takes the fee as a whole number of fen: 12.34 yuan is sent as 1234.
    params.Set(QStringLiteral("total_fee"), QString::number(AmountToFen(amount)));
    params.Set(QStringLiteral("auth_code"), edtAuthCode->text().trimmed());
    QString signError;
    const QString xml = signedXml(params,
                                  {QStringLiteral("appid"), QStringLiteral("mch_id"), QStringLiteral("device_info"),
                                   QStringLiteral("nonce_str"), QStringLiteral("body"), QStringLiteral("out_trade_no"),
                                   QStringLiteral("total_fee"), QStringLiteral("auth_code"), QStringLiteral("sign")},
                                  signError);
    if (xml.isEmpty()) {
        Closeable = true;
        btnPay->setEnabled(true);
        lbl_status->setPlainText(QStringLiteral("支付失败 :") + signError);
        fail(signError);
        return;
    }
    const THttpReply reply = postXml(m_settings.apiBase + QStringLiteral("/pay/micropay"), xml, "text/xml");
    Closeable = true;
    if (!reply.ok) {
        btnPay->setEnabled(true);
        lbl_status->setPlainText(QStringLiteral("支付失败 :") + reply.error);
        fail(reply.error);
        return;
    }
    HandleMicropayReply(QString::fromUtf8(reply.body));
}

// Judges the answer in stages: readable XML, then return_code for the exchange itself, then
// result_code for the charge. The error texts come from different fields, return_msg for the first
// code and err_code_des for the second.
void TfrmEditWeiXinPay::HandleMicropayReply(const QString& reply)
{
    QHash<QString, QString> v;
    const bool parsed = ParseWeChatReply(reply, v);
    if (!parsed || !v.contains(QStringLiteral("return_code"))) {
        Paid = false;
        btnPay->setEnabled(true);
        lbl_status->setPlainText(QStringLiteral("支付失败 :解析的数据有异常！"));
        fail(QStringLiteral("解析的数据有异常！"));
        return;
    }
    if (v.value(QStringLiteral("return_code")) != QLatin1String("SUCCESS")) {
        Paid = false;
        btnPay->setEnabled(true);
        lbl_status->setPlainText(QStringLiteral("支付失败 :") + v.value(QStringLiteral("return_msg")));
        fail(v.value(QStringLiteral("return_msg")));
        return;
    }
    if (v.value(QStringLiteral("result_code")) != QLatin1String("SUCCESS")) {
        Paid = false;
        if (v.value(QStringLiteral("err_code")) == QLatin1String("USERPAYING")) {
            // The customer still has to confirm on the phone, so this is neither paid nor failed.
            // The pay button stays disabled from btnPayClick, and the running timer makes reject()
            // refuse to close.
            PollCount = 1;
            TmrGet->start();
            return;
        }
        btnPay->setEnabled(true);
        lbl_status->setPlainText(QStringLiteral("支付失败 : ") + v.value(QStringLiteral("err_code_des")));
        fail(v.value(QStringLiteral("err_code_des")));
        return;
    }
    // Checked before Paid is set, so an answer that claims success without a matching sign ends as
    // a failed payment.
    if (!replySigned(reply)) {
        btnPay->setEnabled(true);
        return;
    }
    lbl_status->setPlainText(QStringLiteral("支付成功"));
    Paid = true;
    // Rewrites the field through the same fen conversion that built total_fee, because
    // ShowWeiXinPay reads the charged amount back from this text.
    edtTotalFee->setText(FenToYuanText(AmountToFen(AmountOf(edtTotalFee->text()))));
    paidAndClose();
}

// Parses the text again to rebuild the signed field set. On a mismatch it clears Paid and shows
// the error but leaves the pay button alone; that is up to the caller.
bool TfrmEditWeiXinPay::replySigned(const QString& reply)
{
    QHash<QString, QString> v;
    ParseWeChatReply(reply, v);
    // The sign can't be part of the data it covers, so it is left out here and passed separately;
    // if it is absent, an empty text is compared.
    TPayParams fields;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (it.key() != QLatin1String("sign"))
            fields.Set(it.key(), it.value());
    if (ServerSignMatches(kSignWeiXin, 0, fields, v.value(QStringLiteral("sign"))))
        return true;
    Paid = false;
    lbl_status->setPlainText(QStringLiteral("支付失败 :") + BadReplySignText());
    fail(BadReplySignText());
    return false;
}

// `replyOrError` has three uses: the signing error, the transport error or the reply body. Only a
// true result means that it holds XML for ParseOrderState.
bool TfrmEditWeiXinPay::PostOrderQuery(QString& replyOrError)
{
    TPayParams params;
    params.Set(QStringLiteral("appid"), m_settings.appId);
    params.Set(QStringLiteral("mch_id"), m_settings.mchId);
    params.Set(QStringLiteral("out_trade_no"), edtOrdNum->text());
    params.Set(QStringLiteral("nonce_str"), MakeNonce());
    const QString xml = signedXml(params,
                                  {QStringLiteral("appid"), QStringLiteral("mch_id"), QStringLiteral("nonce_str"),
                                   QStringLiteral("out_trade_no"), QStringLiteral("sign")},
                                  replyOrError);
    if (xml.isEmpty())
        return false;
    const THttpReply reply = postXml(m_settings.apiBase + QStringLiteral("/pay/orderquery"), xml,
                                     "application/x-www-form-urlencoded");
    replyOrError = reply.ok ? QString::fromUtf8(reply.body) : reply.error;
    return reply.ok;
}

// Fills StateCode and StateMessage from the first stage that fails, or else from trade_state. It
// does not check the sign, so PaidAmount and TransactionID count only once replySigned has
// accepted the same reply.
bool TfrmEditWeiXinPay::ParseOrderState(const QString& reply)
{
    QHash<QString, QString> v;
    StateCode.clear();
    StateMessage.clear();
    if (!ParseWeChatReply(reply, v) || !v.contains(QStringLiteral("return_code"))) {
        StateCode = QStringLiteral("XMLERROR");
        StateMessage = QStringLiteral("解析的数据有异常！");
        return false;
    }
    if (v.value(QStringLiteral("return_code")) != QLatin1String("SUCCESS")) {
        StateCode = v.value(QStringLiteral("return_code"));
        StateMessage = v.value(QStringLiteral("return_msg"));
        return false;
    }
    if (v.value(QStringLiteral("result_code")) != QLatin1String("SUCCESS")) {
        StateCode = v.value(QStringLiteral("err_code"));
        StateMessage = v.value(QStringLiteral("err_code_des"));
        return false;
    }
    static const QHash<QString, QString> messages{
        {QStringLiteral("SUCCESS"), QStringLiteral("支付成功")},   {QStringLiteral("REFUND"), QStringLiteral("转入退款")},
        {QStringLiteral("NOTPAY"), QStringLiteral("未支付")},      {QStringLiteral("CLOSED"), QStringLiteral("已关闭")},
        {QStringLiteral("REVOKED"), QStringLiteral("已撤销")},     {QStringLiteral("USERPAYING"), QStringLiteral("用户支付中")},
    };
    const QString state = v.value(QStringLiteral("trade_state"));
    // A trade_state outside the table, or a missing one, becomes PAYERROR, so StateCode is not
    // left empty at this point.
    if (messages.contains(state)) {
        StateCode = state;
        StateMessage = messages.value(state);
    } else {
        StateCode = QStringLiteral("PAYERROR");
        StateMessage = QStringLiteral("支付失败");
    }
    if (StateCode == QLatin1String("SUCCESS")) {
        // Converts fen back to yuan: a total_fee of 1234 gives 12.34.
        PaidAmount = v.value(QStringLiteral("total_fee")).toLongLong() / 100.0;
        TransactionID = v.value(QStringLiteral("transaction_id"));
    }
    // True also covers USERPAYING, so it means "paid or still open"; callers must look at
    // StateCode to tell the two apart.
    return StateCode == QLatin1String("SUCCESS") || StateCode == QLatin1String("USERPAYING");
}

void TfrmEditWeiXinPay::TmrGetTimer()
{
    TmrGet->stop();
    Paid = false;
    StateCode.clear();
    StateMessage.clear();
    TransactionID.clear();
    lbl_status->setPlainText(QStringLiteral("订单支付状态查询中...."));
    QString reply;
    if (!PostOrderQuery(reply)) {
        fail(reply);
        return;
    }
    if (!ParseOrderState(reply)) {
        fail(StateMessage);
        return;
    }
    if (StateCode == QLatin1String("USERPAYING")) {
        // HandleMicropayReply starts the count at 1. The first and second polls see 1 and 2 and
        // start the timer again; the third sees 3 and gives up, about thirty seconds after the
        // charge plus the time of the queries.
        if (PollCount <= 2) {
            btnPay->setEnabled(false);
            lbl_status->setPlainText(QStringLiteral("订单支付状态查询中...."));
            TmrGet->start();
            ++PollCount;
        } else {
            btnPay->setEnabled(true);
            lbl_status->setPlainText(QStringLiteral("支付失败: 订单支付状态查询超时"));
            fail(QStringLiteral("支付失败"));
        }
        return;
    }
    if (!replySigned(reply)) {
        btnPay->setEnabled(true);
        return;
    }
    Paid = true;
    lbl_status->setPlainText(QStringLiteral("支付成功"));
    paidAndClose();
}

void TfrmEditWeiXinPay::bbQueryBillClick()
{
    if (TmrGet->isActive() || !btnPay->isEnabled())
        PayTip(QStringLiteral("系统忙,请稍候再查询！"));
    QString reply;
    if (!PostOrderQuery(reply)) {
        fail(reply);
        return;
    }
    // The result is ignored on purpose, as it is also true for USERPAYING; the test of StateCode
    // below lets only SUCCESS through.
    ParseOrderState(reply);
    if (StateCode != QLatin1String("SUCCESS")) {
        Paid = false;
        lbl_status->setPlainText(StateCode + QLatin1Char(':') + StateMessage);
        return;
    }
    if (!replySigned(reply))
        return;
    Paid = true;
    // The order is settled, so a pending poll must not report the same payment a second time.
    TmrGet->stop();
    lbl_status->setPlainText(QStringLiteral("订单已经成功支付"));
    const QString amount = QString::number(PaidAmount, 'f', 2);
    // Takes over the amount the gateway charged, which may differ from what was typed. It stays in
    // the field even if the question below is declined, but only a yes closes the dialog as
    // accepted.
    edtTotalFee->setText(amount);
    if (PayAsk(QStringLiteral("该单据已经成功支付 ") + amount + QStringLiteral("元，不需要重复支付！\n确定要重新带入已支付金额吗？"))) {
        Closeable = true;
        accept();
    }
}

} // namespace ycb::pay

// Without settings it returns false and leaves `paid` untouched. After the dialog has run, `paid`
// is written even when it was cancelled, so the caller must test the result before using the
// amount.
bool ShowWeiXinPay(const QString& billNumber, double& paid, double amount)
{
    using namespace ycb::pay;
    if (!LoadWeiXinPaySettings().configured()) {
        PayTip(NotConfiguredText(QStringLiteral("微信支付")));
        return false;
    }
    TfrmEditWeiXinPay dlg;
    dlg.edtOrdNum->setText(billNumber);
    dlg.edtTotalFee->setText(ShortAmountText(amount));
    dlg.BillTotal = amount;
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    paid = AmountOf(dlg.edtTotalFee->text());
    return ok;
}
