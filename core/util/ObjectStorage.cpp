/*
 * Stores and deletes objects over HTTP with signed requests, and downloads pictures by address.
 * PutObject and DeleteObject both go through send, which builds the headers, signs the same values
 * with Authorization and waits for the answer in a local event loop. CreateObjectStorage is the
 * way to get a client: it asks the installed factory first and otherwise makes a TOssClient.
 * Waiting keeps handling the thread's events, so slots and timers may run before a call returns.
 */
#include "core/util/ObjectStorage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Built on first use, so it also works during the start-up of other static objects. The reference
// lets SetObjectStorageFactory replace the content. Only the construction is synchronized; install
// a factory while no other thread creates storage.
TObjectStorageFactory& factory()
{
    static TObjectStorageFactory f;
    return f;
}

QByteArray hmacSha1(const QByteArray& key, const QByteArray& message)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(message.constData()),
         size_t(message.size()), out, &length);
    // The digest is raw bytes that may include zeros, so its length (20 for SHA-1) is passed
    // along.
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

// RFC 1123 date in English whatever the locale.
QByteArray httpDate()
{
    // The time is taken in UTC, which is what makes the fixed " GMT" true. Without an AM/PM mark
    // in the format, "hh" counts 24 hours.
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() +
           " GMT";
}

} // namespace

bool TOssSettings::IsComplete() const
{
    return !Endpoint.trimmed().isEmpty() && !Bucket.trimmed().isEmpty() && !AccessKeyId.isEmpty() &&
           !AccessKeySecret.isEmpty();
}

QString TOssSettings::PublicBase() const
{
    return QStringLiteral("http://") + Bucket + QLatin1Char('.') + Endpoint + QLatin1Char('/');
}

TOssClient::TOssClient(TOssSettings settings, QUrl server) : m_settings(std::move(settings)), m_server(std::move(server)) {}

// Signs verb, MD5, type, date and resource, one per line in this order. An empty value keeps its
// line: deleting a/b.jpg from bucket pics signs DELETE, two empty lines, the date and
// /pics/a/b.jpg. Each value must equal the header that is sent, or the server computes another
// signature.
QByteArray TOssClient::Authorization(const TOssSettings& s, const QByteArray& verb, const QByteArray& contentMd5,
                                     const QByteArray& contentType, const QByteArray& date, const QString& key)
{
    const QByteArray toSign = verb + '\n' + contentMd5 + '\n' + contentType + '\n' + date + '\n' + '/' +
                              s.Bucket.toUtf8() + '/' + key.toUtf8();
    return "OSS " + s.AccessKeyId.toUtf8() + ':' + hmacSha1(s.AccessKeySecret.toUtf8(), toSign).toBase64();
}

bool TOssClient::PutObject(const QString& key, const QByteArray& data, const QString& contentType)
{
    return send("PUT", key, data, contentType);
}

bool TOssClient::DeleteObject(const QString& key)
{
    return send("DELETE", key, {}, {});
}

bool TOssClient::send(const QByteArray& verb, const QString& key, const QByteArray& data, const QString& contentType)
{
    if (!m_settings.IsComplete() || key.isEmpty())
        return false;
    const QString host = m_settings.Bucket + QLatin1Char('.') + m_settings.Endpoint;
    QUrl url = m_server.isValid() ? m_server : QUrl(QStringLiteral("http://") + host);
    url.setPath(QLatin1Char('/') + key);
    QNetworkRequest request(url);
    // Taken once and used for both header and signature; a second call could fall into the next
    // second.
    const QByteArray date = httpDate();
    // A DELETE has no body, so the MD5 is empty: its header is left out and its line in the
    // signature stays blank.
    const QByteArray md5 = verb == "PUT" ? QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64() : QByteArray();
    const QByteArray type = contentType.toUtf8();
    // Set by hand because with m_server in use the URL names another host than the bucket's.
    request.setRawHeader("Host", host.toUtf8());
    request.setRawHeader("Date", date);
    if (!md5.isEmpty())
        request.setRawHeader("Content-MD5", md5);
    if (!type.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    request.setRawHeader("Authorization", Authorization(m_settings, verb, md5, type, date, key));

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, data);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the answer or the time limit, ends the wait.
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(TimeoutMs);
    loop.exec();
    if (!reply->isFinished())
        reply->abort();
    // Without an answer there is no status; the empty value converts to 0 and counts as failure.
    // DELETE commonly answers 204, hence the whole 2xx range.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status >= 200 && status < 300;
}

TObjectStorageFactory SetObjectStorageFactory(TObjectStorageFactory f)
{
    // The moved-from function has no defined content until the next line assigns it. Handing back
    // the old one lets a caller put it back later.
    TObjectStorageFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

std::unique_ptr<TObjectStorage> CreateObjectStorage(const TOssSettings& settings)
{
    if (factory())
        return factory()(settings);
    return std::make_unique<TOssClient>(settings);
}

// The prefixes are compared with case, at the very first byte; other content is taken as the
// picture itself.
bool IsPictureAddress(const QByteArray& stored)
{
    return stored.startsWith("http://") || stored.startsWith("https://") || stored.startsWith("file:");
}

QByteArray FetchPictureAddress(const QString& address)
{
    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(QNetworkRequest(QUrl(address)));
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(15000, &wait, &QEventLoop::quit);
    if (!reply->isFinished())
        wait.exec();
    // A reply still running at the limit gives nothing, so half a picture is never returned.
    const QByteArray bytes = reply->isFinished() && reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    return bytes;
}
