#include "online/pay/PaySignCalls.h"

#include "core/server/Calls.h"
#include "online/pay/PaySettings.h"
#include "online/sign/WebPublic.h"

#include <QtCore/QVariantList>

namespace ycb::pay {

namespace {
QString gatewayCaption(const QString& gateway)
{
    if (gateway == QLatin1String("AliPay"))
        return QStringLiteral("支付宝支付");
    if (gateway == QLatin1String("WeiXin"))
        return QStringLiteral("微信支付");
    if (gateway == QLatin1String("KanLin"))
        return QStringLiteral("康邻支付");
    if (gateway == QLatin1String("QingKaUser"))
        return QStringLiteral("青卡用户中心");
    return QStringLiteral("青卡支付");
}
} // namespace

bool ServerSign(const char* gateway, int serverMode, const TPayParams& fields, QString& sign, QString& error)
{
    sign.clear();
    error.clear();
    const QString code = QString::fromLatin1(gateway);
    QVariantList names, values;
    for (int i = 0; i < fields.Count(); ++i) {
        names << fields.NameAt(i);
        values << fields.ValueAt(i);
    }
    QVariantList args;
    try {
        args = CallServerByName(QStringLiteral("SrvPaySign"),
                                {code, serverMode, QVariant(names), QVariant(values), QString(), 0});
    } catch (const ServerCallError& e) {
        error = QString::fromUtf8(e.what()).startsWith(QLatin1String("refused"))
            ? QStringLiteral("您没有使用此项功能的权限！")
            : QStringLiteral("支付请求签名失败！") + QString::fromUtf8(e.what());
        return false;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    const int result = args.isEmpty() ? -1 : args.last().toInt();
    const QString text = args.value(4).toString();
    if (result == -2) {
        error = NotConfiguredText(gatewayCaption(code));
        return false;
    }
    if (result < 0 || text.isEmpty()) {
        error = QStringLiteral("支付请求签名失败！") + text;
        return false;
    }
    sign = text;
    return true;
}

} // namespace ycb::pay
