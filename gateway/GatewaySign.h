#pragma once
// The signing recipes of the payment gateways, shared by the workstation (which assembles the
// requests) and the application server (which alone holds the merchants' secrets and signs).
// Each takes the request's parameters as the workstation set them; sorting happens here, so
// the signed text is the one the gateway rebuilds from what it receives.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace ycb::pay {

class TPayParams;

// The gateways the server signs for, by the code the sign call carries.
inline constexpr const char* kSignAliPay = "AliPay";
inline constexpr const char* kSignWeiXin = "WeiXin";
inline constexpr const char* kSignKanLin = "KanLin";
inline constexpr const char* kSignQingKa = "QingKa";
inline constexpr const char* kSignQingKaUser = "QingKaUser";

// WeChat Pay "sign": MD5 (upper-case) of the sorted parameters with "key" appended.
QString WeChatSign(const TPayParams& params, const QString& key);
// KanLin "Sign": MD5 (lower-case) of the sorted envelope with "key" appended.
QString KanLinSign(const TPayParams& envelope, const QString& appKey);
// QingKa "signValue": Base64 of the lower-case HMAC-SHA256 of the ordinally sorted envelope's JSON.
QString QingKaSign(const TPayParams& envelope, const QString& signKey);
// The QingKa user-center header "Sign": SHA-1 of the three texts joined in sorted order.
QString QingKaUserSign(const QString& timestamp, const QString& secret, const QString& randStr);
// Alipay "sign": Base64 of the RSA-SHA256 signature of the sorted parameters' signing string in
// GBK. Empty without an error when there is no key; empty with `error` when the key is unusable.
QString AliPaySign(const TPayParams& params, const QByteArray& pemKey, QString* error);

// True when `signBase64` is the Alipay gateway's RSA-SHA256 signature of an answer's member text
// `content` (in GBK) under its public key `publicKey`: PEM, or the bare Base64 text the
// platform hands out.
bool AliPayAnswerValid(const QString& content, const QString& signBase64, const QString& publicKey);

// The bytes of a text in GBK, the character set of the Alipay requests (UTF-8 where GBK is
// unavailable).
QByteArray GbkBytes(const QString& text);

// The system parameters whose values are secrets: the server keeps them apart from the other
// parameters, never hands them to a workstation and uses them only to sign, check or send. The
// Alipay gateway's public key is among them although it is no secret: only the server checks
// the gateway's answers with it.
const QStringList& SecretParamNames();
bool IsSecretParam(const QString& name);

} // namespace ycb::pay
