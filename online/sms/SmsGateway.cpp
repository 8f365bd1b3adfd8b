#include "online/sms/SmsGateway.h"

#include "core/login/Settings.h"
#include "core/server/Calls.h"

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
const QString kNoGateway = QStringLiteral("未设置短信平台，不能发送短信！");

// Whether the server has a gateway address, asked when a send failed (the parameter cache of the
// workstation may be older).
bool gatewaySet()
{
    const QVariantList args = CallServer(1063, {QStringLiteral("HTTP_SMS_URL"), QString()});
    return !args.value(1).toString().trimmed().isEmpty();
}

// The settings dialog's request, posted by the server (SrvSmsGatewayRequest): an empty address
// and password stand for the saved ones. The gateway's reply text unparsed.
bool gatewayRequest(const TSmsTypedSettings& t, bool balance, const QString& mobiles, const QString& text, QString& reply,
                    QString& error)
{
    reply.clear();
    error.clear();
    try {
        const QVariantList out =
            CallServerByName(QStringLiteral("SrvSmsGatewayRequest"), {balance ? 2 : 1, t.url, t.userId, t.account, t.password, t.extNo,
                                                                      mobiles, text, QString(), QString(), 0});
        switch (out.value(10).toInt()) {
        case 0:
            reply = out.value(9).toString();
            return true;
        case -2: error = kNoGateway; return false;
        case -3: error = QStringLiteral("请输入用户密码！"); return false;
        default: error = QStringLiteral("短信平台在规定时间内没有应答！"); return false;
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
}
} // namespace

bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error)
{
    return gatewayRequest({}, false, mobiles, text, reply, error);
}

bool PostTypedSmsRequest(const TSmsTypedSettings& t, bool balance, const QString& mobiles, const QString& text,
                         QString& reply, QString& error)
{
    return gatewayRequest(t, balance, mobiles, text, reply, error);
}

bool SendSmsMessage(const QString& mobile, const QString& text, QString* error)
{
    if (error)
        error->clear();
    if (hookSlot())
        return hookSlot()(mobile, text);
    try {
        const QVariantList args = CallServer(1270, {mobile, text, false});
        const bool sent = !args.isEmpty() && args.last().toBool();
        if (!sent && error && !gatewaySet())
            *error = kNoGateway;
        return sent;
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
    if (hookSlot()) {
        QStringList numbers;
        for (const QString& line : mobileLines.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                numbers << line.trimmed();
        return hookSlot()(numbers.join(QLatin1Char(',')), text);
    }
    try {
        const QVariantList args = CallServer(1272, {mobileLines, text, QString(), false});
        reply = args.value(2).toString();
        const bool sent = args.value(3).toBool();
        if (!sent && error && !gatewaySet())
            *error = kNoGateway;
        return sent;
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
