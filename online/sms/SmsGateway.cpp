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

bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error)
{
    reply.clear();
    error.clear();
    // The server knows whether a gateway is set: it builds the request from its own parameters.
    TSmsRequest r;
    try {
        const QVariantList args = CallServerByName(QStringLiteral("SrvSmsSendRequest"), {mobiles, text, QString(), QByteArray(), 0});
        if (args.value(4).toInt() < 0) {
            error = QStringLiteral("未设置短信平台，不能发送短信！");
            return false;
        }
        r.url = QUrl(args.value(2).toString());
        r.body = args.value(3).toByteArray();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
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

void SetSmsSendHook(TSmsSendHook hook)
{
    hookSlot() = std::move(hook);
}

} // namespace ycb::sms
