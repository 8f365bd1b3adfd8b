/*
 * Has the server sign payment requests and check reply signatures, so that no signing key is
 * needed here. ServerSign() sends the fields and gets the signature back; ServerSignMatches()
 * signs a reply's fields again and compares, while ServerVerifies() leaves the check to the
 * server. JsonReplyFields() turns a JSON reply into the field list that such a check takes.
 */
#include "online/pay/PaySignCalls.h"

#include "core/server/Calls.h"
#include "online/pay/PaySettings.h"
#include "gateway/WebPublic.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QVariantList>

namespace ycb::pay {

namespace {
// Codes not listed here get the QingKa payment caption.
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

// On success `sign` is filled and `error` is empty; on failure it is the other way round.
// Exceptions from the server call do not leave this function when they derive from std::exception.
bool ServerSign(const char* gateway, int serverMode, const TPayParams& fields, QString& sign, QString& error)
{
    sign.clear();
    error.clear();
    const QString code = QString::fromLatin1(gateway);
    QVariantList names, values;
    // Names and values travel as two parallel lists; position i in both is one field.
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
    // The returned list is read by position: index 4, sent as an empty string, holds the signature
    // or an error text, and the last entry holds the result code. An empty list counts as -1.
    const int result = args.isEmpty() ? -1 : args.last().toInt();
    const QString text = args.value(4).toString();
    if (result == -2) {
        error = NotConfiguredText(gatewayCaption(code));
        return false;
    }
    // A result of 0 or more with an empty text is a failure too, so true always comes with a
    // signature.
    if (result < 0 || text.isEmpty()) {
        error = QStringLiteral("支付请求签名失败！") + text;
        return false;
    }
    sign = text;
    return true;
}

// False also when signing itself fails, so a mismatch and an unreachable server look the same to
// the caller. The comparison is exact, including letter case.
bool ServerSignMatches(const char* gateway, int serverMode, const TPayParams& fields, const QString& claimed)
{
    if (claimed.isEmpty() || fields.Count() == 0)
        return false;
    QString expected, error;
    return ServerSign(gateway, serverMode, fields, expected, error) && expected == claimed;
}

bool ServerVerifies(const char* gateway, const QString& text, const QString& sign)
{
    if (text.isEmpty() || sign.isEmpty())
        return false;
    try {
        const QVariantList args = CallServerByName(QStringLiteral("SrvPayVerify"), {QString::fromLatin1(gateway), text, sign, 0});
        // Only a result of 0 means verified; an empty answer or an exception counts as not
        // verified.
        return !args.isEmpty() && args.last().toInt() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Leaves out the signature field itself, since a signature cannot cover its own value, and skips
// null values. Nested objects and arrays become compact JSON text.
TPayParams JsonReplyFields(const QJsonObject& reply, const QString& signName, QChar rawMarker)
{
    TPayParams out;
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        if (it.key() == signName)
            continue;
        const QJsonValue v = it.value();
        QString text;
        if (v.isString())
            text = v.toString();
        else if (v.isObject())
            text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        else if (v.isArray())
            text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        else if (v.isDouble())
            text = QString::number(v.toDouble(), 'g', 15);
        else if (v.isBool())
            text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            continue;
        // Marks numbers and booleans so they can be told from strings: with '#' as marker, the
        // number 5 becomes "#5" and the string "5" stays "5". A null marker turns this off.
        if (!v.isString() && !v.isObject() && !rawMarker.isNull())
            text.prepend(rawMarker);
        out.Set(it.key(), text);
    }
    return out;
}

QString BadReplySignText()
{
    return QStringLiteral("支付网关的应答签名无效，支付结果未确认，请查询订单后再处理！");
}

} // namespace ycb::pay
