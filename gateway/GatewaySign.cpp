/*
 * Builds the signatures that the payment gateways expect and checks Alipay's answers. Each
 * parameter recipe sorts its own copy, turns it into one text and hashes or signs that, so the
 * caller's order stays as it was. The recipes differ in sort order, character set, letter case and
 * encoding, and a change in any of these changes the signature.
 */
#include "gateway/GatewaySign.h"

#include "gateway/AliSign.h"
#include "gateway/WebPublic.h"

#include <QtCore/QStringEncoder>

#include <algorithm>

namespace ycb::pay {

QString WeChatSign(const TPayParams& params, const QString& key)
{
    TPayParams p = params;
    p.Sort(TPayParams::Order::Plain);
    // Set after sorting so that the key stays last; sorted along, it would move in among the other
    // names.
    p.Set(QStringLiteral("key"), key);
    return Md5Hex(BuildSignString(p));
}

QString KanLinSign(const TPayParams& envelope, const QString& appKey)
{
    TPayParams p = envelope;
    p.Sort(TPayParams::Order::Plain);
    p.Set(QStringLiteral("key"), appKey);
    return Md5HexUtf8(BuildSignString(p)).toLower();
}

QString QingKaSign(const TPayParams& envelope, const QString& signKey)
{
    TPayParams p = envelope;
    p.Sort(TPayParams::Order::Ordinal);
    // Base64 is applied to the 64 hex characters, not to the 32 raw bytes, which gives 88
    // characters.
    return Base64Text(HmacSha256Hex(BuildJsonText(p), signKey).toLower());
}

QString QingKaUserSign(const QString& timestamp, const QString& secret, const QString& randStr)
{
    QStringList parts{timestamp, secret, randStr};
    // Ignores case: "B", "a" and "1" join to "1aB", where a plain comparison would give "1Ba".
    std::sort(parts.begin(), parts.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return Sha1HexLower(parts.join(QString()));
}

QByteArray GbkBytes(const QString& text)
{
    QStringEncoder enc("GBK");
    if (!enc.isValid())
        return text.toUtf8();
    QByteArray out = enc.encode(text);
    // The error state is known only after encoding. The whole text then falls back to UTF-8, so
    // the two encodings never mix.
    return enc.hasError() ? text.toUtf8() : out;
}

QString AliPaySign(const TPayParams& params, const QByteArray& pemKey, QString* error)
{
    TPayParams p = params;
    p.Sort(TPayParams::Order::Plain);
    const QByteArray sig = RsaSha256SignPem(GbkBytes(BuildSignString(p)), pemKey, error);
    // An empty signature stays empty text; `error` tells a missing key from a failure.
    return sig.isEmpty() ? QString() : QString::fromLatin1(sig.toBase64());
}

bool AliPayAnswerValid(const QString& content, const QString& signBase64, const QString& publicKey)
{
    QByteArray pem = publicKey.trimmed().toLatin1();
    if (!pem.contains("-----BEGIN")) {
        // Drops blanks and line breaks inside the bare key, which is then wrapped into PEM lines
        // of 64: 150 characters give 64, 64 and 22.
        const QByteArray bare = pem.simplified().replace(' ', QByteArray());
        pem = "-----BEGIN PUBLIC KEY-----\n";
        for (qsizetype i = 0; i < bare.size(); i += 64)
            pem += bare.mid(i, 64) + '\n';
        pem += "-----END PUBLIC KEY-----\n";
    }
    return !content.isEmpty() && RsaSha256VerifyPem(GbkBytes(content), QByteArray::fromBase64(signBase64.toLatin1()), pem);
}

const QStringList& SecretParamNames()
{
    static const QStringList names{
        QStringLiteral("PAY_AliBaPrivateKey"), QStringLiteral("PAY_WeiXinKeyID"),
        QStringLiteral("PAY_KanLinAppKey0"),   QStringLiteral("PAY_KanLinAppKey1"),
        QStringLiteral("PAY_KanLinAppKey2"),   QStringLiteral("PAY_QingKaSignKey"),
        QStringLiteral("PAY_QingKaUserSecret"), QStringLiteral("HTTP_SMS_PWD"),
        QStringLiteral("PAY_AliBaPublicKey"),  QStringLiteral("SpuerviseBureauEID"),
        QStringLiteral("SpuerviseBureauDID"),
    };
    return names;
}

bool IsSecretParam(const QString& name)
{
    // Blanks around the name and letter case don't matter, so " pay_weixinkeyid " matches too.
    return SecretParamNames().contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace ycb::pay
