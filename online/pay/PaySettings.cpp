/*
 * Reads the gateway settings from system parameters on each call and brings the addresses into the
 * form the callers append to. Values are trimmed, so a parameter of blanks counts as empty and
 * configured() reports false for it where it is required.
 */
#include "online/pay/PaySettings.h"

#include "core/login/Settings.h"

namespace ycb::pay {

namespace {
QString param(const QString& name)
{
    return GetSysParam(name, QString()).trimmed();
}
} // namespace

TAliPaySettings LoadAliPaySettings()
{
    TAliPaySettings s;
    s.appId = param(QStringLiteral("PAY_AliBaAppID"));
    s.gateway = param(QStringLiteral("PAY_AliBaGateway"));
    return s;
}

TWeiXinPaySettings LoadWeiXinPaySettings()
{
    TWeiXinPaySettings s;
    s.appId = param(QStringLiteral("PAY_WeiXinAppID"));
    s.mchId = param(QStringLiteral("PAY_WeiXinMchID"));
    s.apiBase = param(QStringLiteral("PAY_WeiXinApiUrl"));
    // Strips all trailing slashes, so "host//" becomes "host".
    while (s.apiBase.endsWith(QLatin1Char('/')))
        s.apiBase.chop(1);
    return s;
}

TKanLinEndpoint LoadKanLinEndpoint(int serverMode)
{
    // The mode is appended to the parameter name: mode 1 reads PAY_KanLinUrl1 and
    // PAY_KanLinAppID1.
    const QString n = QString::number(serverMode);
    TKanLinEndpoint e;
    e.base = param(QStringLiteral("PAY_KanLinUrl") + n);
    e.appId = param(QStringLiteral("PAY_KanLinAppID") + n);
    // An empty base stays empty; adding the slash to it would make configured() see an address.
    if (!e.base.isEmpty() && !e.base.endsWith(QLatin1Char('/')))
        e.base += QLatin1Char('/');
    return e;
}

TQingKaSettings LoadQingKaSettings(int serverMode)
{
    const QString n = QString::number(serverMode);
    TQingKaSettings s;
    s.payBase = param(QStringLiteral("PAY_QingKaPayUrl") + n);
    if (!s.payBase.isEmpty() && !s.payBase.endsWith(QLatin1Char('/')))
        s.payBase += QLatin1Char('/');
    s.userInfoUrl = param(QStringLiteral("PAY_QingKaUserUrl") + n);
    s.appCode = param(QStringLiteral("PAY_QingKaAppCode"));
    s.appId = param(QStringLiteral("PAY_QingKaAppID"));
    s.userAppKey = param(QStringLiteral("PAY_QingKaUserAppKey"));
    return s;
}

// "45" gives 45000; empty, non-numeric, zero and negative values give 30000.
int PayTimeoutMs()
{
    bool ok = false;
    const int seconds = param(QStringLiteral("PAY_HttpTimeout")).toInt(&ok);
    return (ok && seconds > 0 ? seconds : 30) * 1000;
}

QString NotConfiguredText(const QString& gatewayName)
{
    return gatewayName + QStringLiteral("未设置支付网关或商户参数，不能支付！");
}

} // namespace ycb::pay
