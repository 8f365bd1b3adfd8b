#include "online/sms/SmsGateway.h"

#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "online/pay/PayHttp.h"
#include "online/pay/PaySettings.h"

namespace ycb::sms {

namespace {
TSmsSendHook& hookSlot()
{
    static TSmsSendHook hook;
    return hook;
}

QString param(const char* name, const QString& def = QString())
{
    return GetSysParam(QString::fromLatin1(name), def);
}

} // namespace

TSmsSettings LoadSmsSettings()
{
    TSmsSettings s;
    s.sendMode = param("SMS_SEND_MODE", QStringLiteral("0")).trimmed();
    s.url = param("HTTP_SMS_URL").trimmed();
    s.userId = param("HTTP_SMS_UID");
    s.account = param("HTTP_SMS_USER");
    s.sign = param("HTTP_SMS_SIGN", QStringLiteral("【公司简称】"));
    s.extNo = param("HTTP_SMS_EXTNO");
    s.dialectAHost = param("HTTP_SMS_A_HOST").trimmed();
    return s;
}

namespace {
// Posts a request the server built; the reply text unparsed.
bool postBuiltRequest(const TSmsRequest& r, QString& reply, QString& error)
{
    ycb::pay::THttpPost p;
    p.url = r.url;
    p.body = r.body;
    p.contentType = "application/x-www-form-urlencoded";
    p.headers = {{"Accept-Charset", "utf-8"}};
    p.timeoutMs = ycb::pay::PayTimeoutMs();
    const ycb::pay::THttpReply answer = ycb::pay::PostHttp(p);
    if (!answer.ok && answer.status == 0) {
        error = answer.timedOut ? QStringLiteral("短信平台在规定时间内没有应答！") : answer.error;
        return false;
    }
    reply = QString::fromUtf8(answer.body);
    return true;
}

// The request the server builds by `method` (its last three arguments: address, body, result).
bool postServerRequest(const QString& method, const QVariantList& args, QString& reply, QString& error)
{
    reply.clear();
    error.clear();
    TSmsRequest r;
    try {
        const QVariantList out = CallServerByName(method, args);
        const int n = int(out.size());
        if (out.value(n - 1).toInt() < 0) {
            error = QStringLiteral("未设置短信平台，不能发送短信！");
            return false;
        }
        r.url = QUrl(out.value(n - 3).toString());
        r.body = out.value(n - 2).toByteArray();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    return postBuiltRequest(r, reply, error);
}
} // namespace

bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error)
{
    // The server knows whether a gateway is set: it builds the request from its own parameters.
    return postServerRequest(QStringLiteral("SrvSmsSendRequest"), {mobiles, text, QString(), QByteArray(), 0}, reply, error);
}

bool PostTypedSmsRequest(const TSmsTypedSettings& t, bool balance, const QString& mobiles, const QString& text,
                         QString& reply, QString& error)
{
    return postServerRequest(QStringLiteral("SrvSmsGatewayRequest"),
                             {balance ? 2 : 1, t.url, t.userId, t.account, t.password, t.extNo, mobiles, text, QString(),
                              QByteArray(), 0},
                             reply, error);
}

bool SendSmsMessage(const QString& mobile, const QString& text, QString* error)
{
    if (error)
        error->clear();
    if (hookSlot())
        return hookSlot()(mobile, text);
    if (LoadSmsSettings().sendMode == QLatin1String("0")) {
        QString reply, why;
        const bool ok = PostSmsToGateway(mobile, text, reply, why);
        if (error)
            *error = why;
        return ok;
    }
    try {
        const QVariantList args = CallServer(1270, {mobile, text, false});
        return !args.isEmpty() && args.last().toBool();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool SendGroupSmsMessage(const QString& mobileLines, const QString& text, QString& reply, QString* error)
{
    reply.clear();
    if (error)
        error->clear();
    QStringList numbers;
    for (const QString& line : mobileLines.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            numbers << line.trimmed();
    if (hookSlot())
        return hookSlot()(numbers.join(QLatin1Char(',')), text);
    if (LoadSmsSettings().sendMode == QLatin1String("0")) {
        QString answer, why;
        const bool ok = PostSmsToGateway(numbers.join(QLatin1Char(',')), text, answer, why);
        if (error)
            *error = why;
        return ok;
    }
    try {
        const QVariantList args = CallServer(1272, {mobileLines, text, QString(), false});
        reply = args.value(2).toString();
        return args.value(3).toBool();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

void SetSmsSendHook(TSmsSendHook hook)
{
    hookSlot() = std::move(hook);
}

} // namespace ycb::sms
