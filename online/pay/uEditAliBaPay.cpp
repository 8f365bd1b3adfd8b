/*
 * Charges a scanned Alipay payment code through the gateway and can ask afterwards what became of
 * the order. ShowAliBaPay fills the dialog with the bill and runs it modally; paying and querying
 * both go through post, which has the request signed by the server, sends it as GBK form data and
 * hands back the one reply object that belongs to the method. A reply reporting success must also
 * pass a signature check over its raw text, so the received text is kept beside the parsed JSON.
 * The settings that post relies on are loaded when the dialog is shown.
 */
#include "online/pay/uEditAliBaPay.h"

#include "forms/ModalHook.h"
#include "online/pay/PayHttp.h"
#include "online/pay/PaySignCalls.h"
#include "gateway/GatewaySign.h"
#include "gateway/WebPublic.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace ycb::pay {

namespace {
QByteArray gbk(const QString& text)
{
    return GbkBytes(text);
}

// The gateway answers in the character set of the request unless its reply names another.
QString replyText(const THttpReply& reply)
{
    if (reply.contentType.toLower().contains("charset=utf-8"))
        return QString::fromUtf8(reply.body);
    const QByteArray& bytes = reply.body;
    QStringDecoder dec("GBK");
    // GBK support depends on the codecs available to Qt; without it the decoder is invalid and the
    // bytes are read as UTF-8.
    return dec.isValid() ? QString(dec.decode(bytes)) : QString::fromUtf8(bytes);
}
} // namespace

// Works on the text rather than on parsed JSON because re-serialising could change spacing,
// escapes or member order, and the signature would no longer match. Example: for member "a" in
// {"a":{"b":1},"sign":"x"} the key sets lastKey to "a", the brace at index 5 sets valueStart, and
// the closing brace at index 11 brings depth back to 1, so the seven characters {"b":1} are
// returned.
QString RawJsonMember(const QString& reply, const QString& member)
{
    // Walk the top-level object: the member's value runs from its "{" to the matching "}",
    // braces inside strings not counted.
    const QString text = reply.trimmed();
    if (!text.startsWith(QLatin1Char('{')))
        return {};
    int depth = 0;
    bool inString = false;
    qsizetype keyStart = -1, valueStart = -1;
    QString lastKey;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (ch == QLatin1Char('\\'))
                ++i;
            else if (ch == QLatin1Char('"')) {
                inString = false;
                if (depth == 1 && keyStart >= 0) {
                    lastKey = text.mid(keyStart, i - keyStart);
                    keyStart = -1;
                }
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            inString = true;
            // A string at the top level right after "{" or "," is a key.
            qsizetype j = i - 1;
            // A string value follows a colon instead, so it leaves keyStart at -1 and cannot be
            // mistaken for a key.
            while (j >= 0 && text[j].isSpace())
                --j;
            if (depth == 1 && j >= 0 && (text[j] == QLatin1Char('{') || text[j] == QLatin1Char(',')))
                keyStart = i + 1;
        } else if (ch == QLatin1Char('{') || ch == QLatin1Char('[')) {
            // The test comes before depth is raised: only an object opened directly at the top
            // level counts, not one of the same name nested deeper.
            if (depth == 1 && ch == QLatin1Char('{') && lastKey == member)
                valueStart = i;
            ++depth;
        } else if (ch == QLatin1Char('}') || ch == QLatin1Char(']')) {
            --depth;
            if (depth == 1 && valueStart >= 0)
                return text.mid(valueStart, i - valueStart + 1);
            if (depth <= 0)
                break;
        } else if (ch == QLatin1Char(',') && depth == 1) {
            // The pair is finished; a following value must not be matched against the old key.
            lastKey.clear();
        }
    }
    return {};
}

// A missing member gives empty raw text and yields false without asking the server.
bool AliReplySigned(const QString& reply, const QString& member)
{
    const QString raw = RawJsonMember(reply, member);
    const QJsonObject o = QJsonDocument::fromJson(reply.toUtf8()).object();
    return !raw.isEmpty() && ServerVerifies(kSignAliPay, raw, o.value(QStringLiteral("sign")).toString());
}

bool BuildAliPayRequest(const TAliPaySettings& settings, const QString& method, const TPayParams& biz,
                        const QDateTime& now, TPayParams& request, QString& error)
{
    // Drops whatever the caller left in request, since every field in it gets signed and sent.
    request = TPayParams();
    request.Set(QStringLiteral("app_id"), settings.appId);
    request.Set(QStringLiteral("method"), method);
    // Must agree with post, which encodes the values as GBK and names the same charset in the
    // content type.
    request.Set(QStringLiteral("charset"), QStringLiteral("gbk"));
    // The signature is SHA-256 with RSA, which the gateway names RSA2.
    request.Set(QStringLiteral("sign_type"), QStringLiteral("RSA2"));
    request.Set(QStringLiteral("timestamp"), PayTimestamp(now));
    request.Set(QStringLiteral("version"), QStringLiteral("1.0"));
    request.Set(QStringLiteral("format"), QStringLiteral("json"));
    request.Set(QStringLiteral("biz_content"), BuildJsonText(biz));
    // Sorting has to come before signing, and sign is added only afterwards so that it is not part
    // of the text it signs. When signing fails, request is left filled but unsigned.
    request.Sort(TPayParams::Order::Plain);
    QString sign;
    if (!ServerSign(kSignAliPay, 0, request, sign, error))
        return false;
    request.Set(QStringLiteral("sign"), sign);
    return true;
}

TfrmEditAliBaPay::TfrmEditAliBaPay(QWidget* parent) : TPayDialog(parent)
{
    setObjectName(QStringLiteral("frmEditAliBaPay"));
    setWindowTitle(QStringLiteral("支付宝支付平台"));
    const ScanPayPage page = buildScanPayPage(QStringLiteral("Button1"));
    edtOrdNum = page.ordNum;
    edtTotalFee = page.totalFee;
    edtAuthCode = page.authCode;
    btnPay = page.pay;
    Button1 = page.query;
    lbl_status = page.status;

    connect(btnPay, &QPushButton::clicked, this, [this] { btnPayClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { QueryOrder(); });
}

void TfrmEditAliBaPay::showEvent(QShowEvent* event)
{
    TPayDialog::showEvent(event);
    m_settings = LoadAliPaySettings();
    Closeable = true;
    edtOrdNum->setEnabled(false);
    edtTotalFee->setEnabled(true);
    edtAuthCode->setFocus();
}

// Accepts the code as a string or a number: "10000" and 10000 both give 10000. A missing or
// non-numeric code gives 0, which counts as not successful.
static int aliResponseCode(const QJsonObject& o)
{
    const QJsonValue v = o.value(QStringLiteral("code"));
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Each failure is reported here, so callers only need to return on false. True means that an
// answer arrived, not that the gateway agreed; callers still have to check its code.
bool TfrmEditAliBaPay::post(const QString& method, const TPayParams& biz, QJsonObject& response)
{
    TPayParams request;
    QString error;
    if (!BuildAliPayRequest(m_settings, method, biz, QDateTime::currentDateTime(), request, error)) {
        PayError(error);
        return false;
    }
    THttpPost p;
    p.url = QUrl(m_settings.gateway);
    p.contentType = "application/x-www-form-urlencoded;charset=gbk";
    p.timeoutMs = PayTimeoutMs();
    for (int i = 0; i < request.Count(); ++i) {
        if (i)
            p.body += '&';
        p.body += FormField(request.NameAt(i).toLatin1(), gbk(request.ValueAt(i)));
    }
    const THttpReply reply = PostHttp(p);
    if (!reply.ok) {
        PayError(reply.error);
        return false;
    }
    const QString text = replyText(reply);
    // QJsonDocument parses UTF-8 only, so the decoded text is encoded again whatever character set
    // the reply used.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // For example, alipay.trade.pay becomes alipay_trade_pay_response.
    const QString member = QString(method).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral("_response");
    if (!doc.isObject() || !doc.object().value(member).isObject()) {
        PayError(QStringLiteral("支付网关的应答无法识别！"));
        return false;
    }
    response = doc.object().value(member).toObject();
    // A success is believed only under the gateway's signature; a refusal is shown as it is.
    if (aliResponseCode(response) == 10000 && !AliReplySigned(text, member)) {
        lbl_status->setPlainText(BadReplySignText());
        PayError(BadReplySignText());
        return false;
    }
    return true;
}

void TfrmEditAliBaPay::btnPayClick()
{
    const double amount = AmountOf(edtTotalFee->text());
    // A smaller or equal amount is let through; a larger one is refused before anything is sent or
    // any control changes.
    if (amount > BillTotal) {
        PayTip(QStringLiteral("支付金额大于单据总额！"));
        return;
    }
    // Keeps a second click from starting another charge while this one is pending. The button and
    // Closeable are both restored right after post, before its result is looked at.
    btnPay->setEnabled(false);
    Closeable = false;
    lbl_status->setPlainText(QStringLiteral("正在支付中...."));
    // Draws the status text at once instead of leaving it to a later paint event.
    repaint();

    const QDateTime now = QDateTime::currentDateTime();
    TPayParams biz;
    biz.Set(QStringLiteral("out_trade_no"), edtOrdNum->text());
    biz.Set(QStringLiteral("scene"), QStringLiteral("bar_code"));
    biz.Set(QStringLiteral("auth_code"), edtAuthCode->text().trimmed());
    biz.Set(QStringLiteral("total_amount"), FenToYuanText(AmountToFen(amount)));
    biz.Set(QStringLiteral("subject"), QStringLiteral("零售单"));
    biz.Set(QStringLiteral("body"), QStringLiteral("恒昶汇"));
    biz.Set(QStringLiteral("operator_id"), QStringLiteral("admin"));
    biz.Set(QStringLiteral("store_id"), QStringLiteral("001"));
    biz.Set(QStringLiteral("terminal_id"), QStringLiteral("001"));
    biz.Set(QStringLiteral("time_expire"), PayTimestamp(now.addSecs(30 * 3600)));

    QJsonObject response;
    const bool answered = post(QStringLiteral("alipay.trade.pay"), biz, response);
    btnPay->setEnabled(true);
    Closeable = true;
    if (!answered)
        return;
    if (aliResponseCode(response) == 10000) {
        // The caller books what was charged: the amount cut to whole fen.
        edtTotalFee->setText(biz.Value(QStringLiteral("total_amount")));
        lbl_status->setPlainText(QStringLiteral("订单支付成功"));
        PayTip(QStringLiteral("订单支付成功"));
        accept();
    } else {
        // Any other code leaves the dialog open with the gateway's message, so the user can retry
        // or query the order.
        lbl_status->setPlainText(response.value(QStringLiteral("sub_msg")).toString());
    }
}

// Asks by the same order number that btnPayClick sent, and changes only the status text.
void TfrmEditAliBaPay::QueryOrder()
{
    TPayParams biz;
    biz.Set(QStringLiteral("out_trade_no"), edtOrdNum->text());
    QJsonObject response;
    if (!post(QStringLiteral("alipay.trade.query"), biz, response))
        return;
    if (aliResponseCode(response) == 10000)
        lbl_status->setPlainText(QStringLiteral("订单已经成功支付"));
    else
        lbl_status->setPlainText(response.value(QStringLiteral("sub_msg")).toString());
}

} // namespace ycb::pay

bool ShowAliBaPay(const QString& billNumber, double& amount)
{
    using namespace ycb::pay;
    if (!LoadAliPaySettings().configured()) {
        PayTip(NotConfiguredText(QStringLiteral("支付宝支付")));
        return false;
    }
    TfrmEditAliBaPay dlg;
    dlg.edtOrdNum->setText(billNumber);
    dlg.edtTotalFee->setText(ShortAmountText(amount));
    // Needed before the dialog runs: BillTotal starts at 0, and btnPayClick would refuse every
    // positive amount.
    dlg.BillTotal = amount;
    const bool paid = ExecModal(dlg) == QDialog::Accepted;
    // Read back on either outcome, so after a cancelled dialog amount holds whatever the field
    // shows; the return value tells whether it was paid.
    amount = AmountOf(dlg.edtTotalFee->text());
    return paid;
}
