#pragma once
// A payment gateway on loopback: answers each HTTP request with what the test's handler
// returns, or keeps the connection silent (to run into the client's time-out).
#include "online/pay/uEditWeiXinPay.h"
#include "gateway/WebPublic.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QStringEncoder>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <openssl/evp.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace paytest {

struct FakeRequest {
    QByteArray method, path;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

class FakeGateway {
public:
    // nullopt: no answer at all.
    using Handler = std::function<std::optional<FakeAnswer>(const FakeRequest&)>;

    FakeGateway()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    FakeRequest r;
                    const QList<QByteArray> lines = buffer->left(end).split('\n');
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    r.method = first.value(0);
                    r.path = first.value(1);
                    for (int i = 1; i < lines.size(); ++i) {
                        const int colon = lines[i].indexOf(':');
                        if (colon > 0)
                            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                    }
                    const int length = r.headers.value("content-length").toInt();
                    if (buffer->size() < end + 4 + length)
                        return;
                    r.body = buffer->mid(end + 4, length);
                    buffer->clear();
                    requests << r;
                    const std::optional<FakeAnswer> a = handler ? handler(r) : std::optional<FakeAnswer>(FakeAnswer{});
                    if (!a)
                        return;
                    QByteArray out = "HTTP/1.1 " + QByteArray::number(a->status) + " X\r\nContent-Type: " + a->contentType
                        + "\r\nContent-Length: " + QByteArray::number(a->body.size()) + "\r\nConnection: close\r\n\r\n"
                        + a->body;
                    s->write(out);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    Handler handler;
    QList<FakeRequest> requests;

private:
    QTcpServer server;
};

// Form fields of an urlencoded body, in order, decoded to bytes.
inline QList<QPair<QByteArray, QByteArray>> formFields(const QByteArray& body)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const QByteArray& part : body.split('&')) {
        const int eq = part.indexOf('=');
        out.append({part.left(eq), QByteArray::fromPercentEncoding(part.mid(eq + 1))});
    }
    return out;
}

// ---- Answers signed as each gateway signs them (a wrong key makes a forged answer).

// WeChat Pay: MD5 over the sorted elements and the merchant key, as a "sign" element.
inline QByteArray weChatSigned(const QString& inner, const QString& key)
{
    const QString body = QStringLiteral("<return_code><![CDATA[SUCCESS]]></return_code>") + inner;
    QHash<QString, QString> v;
    ycb::pay::ParseWeChatReply(QStringLiteral("<xml>") + body + QStringLiteral("</xml>"), v);
    QStringList names = v.keys();
    std::sort(names.begin(), names.end());
    QStringList pairs;
    for (const QString& n : names)
        pairs << n + QLatin1Char('=') + v.value(n);
    pairs << QStringLiteral("key=") + key;
    return (QStringLiteral("<xml>") + body + QStringLiteral("<sign>") + ycb::pay::Md5Hex(pairs.join(QLatin1Char('&')))
            + QStringLiteral("</sign></xml>"))
        .toUtf8();
}

// KanLin's signature of a JSON object's members but "Sign": sorted ignoring case, objects as
// compact JSON, the app key appended, lower-case MD5.
inline QString kanLinSignOf(const QJsonObject& o, const QString& key)
{
    QStringList names = o.keys();
    names.removeAll(QStringLiteral("Sign"));
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList pairs;
    for (const QString& n : names) {
        const QJsonValue v = o.value(n);
        pairs << n + QLatin1Char('=')
                + (v.isObject() ? QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)) : v.toString());
    }
    pairs << QStringLiteral("key=") + key;
    return ycb::pay::Md5HexUtf8(pairs.join(QLatin1Char('&')));
}

inline QByteArray kanLinSigned(const QByteArray& json, const QString& key)
{
    QJsonObject o = QJsonDocument::fromJson(json).object();
    o.insert(QStringLiteral("Sign"), kanLinSignOf(o, key));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// QingKa: HMAC-SHA256 of the compact JSON of the other members, lower-case hex, Base64, as
// "signValue".
inline QByteArray qingKaSigned(const QByteArray& json, const QString& key)
{
    QJsonObject o = QJsonDocument::fromJson(json).object();
    const QString text = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    o.insert(QStringLiteral("signValue"), ycb::pay::Base64Text(ycb::pay::HmacSha256Hex(text, key).toLower()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Alipay: the member's text in GBK signed with the gateway's RSA key, beside it as "sign".
inline QByteArray aliPaySigned(const QString& member, const QString& content, EVP_PKEY* signer)
{
    const QByteArray text = QStringEncoder("GBK").encode(content);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, signer);
    size_t size = 0;
    EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()));
    QByteArray sig(qsizetype(size), Qt::Uninitialized);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &size,
                   reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()));
    EVP_MD_CTX_free(ctx);
    return "{\"" + member.toLatin1() + "\":" + text + ",\"sign\":\"" + sig.toBase64() + "\"}";
}

} // namespace paytest
