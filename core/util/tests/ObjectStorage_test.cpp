// The object-storage client: the request signature against an independently computed value, and
// uploads and deletes against a fake storage server on loopback that checks what arrives.
#include "core/util/ObjectStorage.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The upload test's Host header joins Bucket and Endpoint, and the signature literal in the next
// test holds for these key values, so a change here must be carried there.
TOssSettings settings()
{
    TOssSettings s;
    s.Endpoint = QStringLiteral("oss-cn-hangzhou.aliyuncs.com");
    s.Bucket = QStringLiteral("oss-example");
    s.AccessKeyId = QStringLiteral("44549EE6A50D782DC72D");
    s.AccessKeySecret = QStringLiteral("OtxrzxIsfpFjA7SwPzILwy8Bw21TLhquhboDYROV");
    return s;
}

// Answers every request with `status` and keeps the raw requests.
class FakeStorage {
public:
    // The server lives on the test's own thread, so it accepts and answers while the client call
    // under test runs an event loop.
    explicit FakeStorage(int status) : m_status(status)
    {
        // Port 0 lets the system pick a free port; url() reads back the one it got.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // A request may arrive in several pieces, so the bytes gather in a buffer per
                // connection. The lambda shares its ownership and goes when the socket is
                // destroyed.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    const int end = int(buffer->indexOf("\r\n\r\n"));
                    if (end < 0)
                        return;
                    // Without a Content-Length line the length stays 0 and the request ends at its
                    // blank line.
                    int length = 0;
                    for (const QByteArray& line : buffer->left(end).split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toInt();
                    // The 4 is the blank-line marker itself: with headers ending at 200 and a body
                    // of 10 bytes, the request is whole at 214.
                    if (buffer->size() < end + 4 + length)
                        return;
                    requests << *buffer;
                    buffer->clear();
                    s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Pending bytes are still sent before the socket closes, so the reply is not
                    // cut off.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    int m_status;
};

// The name is matched without regard to case and the first match wins; trimming drops the trailing
// "\r". An absent header gives an empty array.
QByteArray header(const QByteArray& request, const QByteArray& name)
{
    for (const QByteArray& line : request.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

TEST(ObjectStorage, SignatureOfARequest)
{
    EXPECT_EQ(TOssClient::Authorization(settings(), "PUT", "eB5eJF1ptWaXm4bijSPyxw==", "text/html",
                                        "Thu, 17 Nov 2005 18:49:58 GMT", QStringLiteral("nelson")),
              QByteArray("OSS 44549EE6A50D782DC72D:LNAVCpRhoMq7+fL5OzU7sUkNHE8="));
}

TEST(ObjectStorage, UploadAndDeleteReachTheBucket)
{
    FakeStorage fake(200);
    TOssClient client(settings(), fake.url());
    // Three bytes that are not valid UTF-8 plus seven letters make 10; a detour through text would
    // change them.
    const QByteArray picture("\xFF\xD8\xFFpicture", 10);
    ASSERT_TRUE(client.PutObject(QStringLiteral("{GUID}/a.jpg"), picture, QStringLiteral("image/jpeg")));
    ASSERT_TRUE(client.DeleteObject(QStringLiteral("{GUID}/a.jpg")));
    ASSERT_EQ(fake.requests.size(), 2);
    const QByteArray put = fake.requests[0];
    // The braces travel percent-encoded, while the signature below is computed over the plain key.
    EXPECT_TRUE(put.startsWith("PUT /%7BGUID%7D/a.jpg HTTP/1.1")) << put.left(60).toStdString();
    EXPECT_EQ(header(put, "Host"), QByteArray("oss-example.oss-cn-hangzhou.aliyuncs.com"));
    EXPECT_TRUE(put.endsWith(picture));
    // The client picks the date when it sends, so date and MD5 are taken from the captured request
    // to recompute the signature.
    const QByteArray expected = TOssClient::Authorization(settings(), "PUT", header(put, "Content-MD5"), "image/jpeg",
                                                          header(put, "Date"), QStringLiteral("{GUID}/a.jpg"));
    EXPECT_EQ(header(put, "Authorization"), expected);
    EXPECT_EQ(header(put, "Content-MD5"), QCryptographicHash::hash(picture, QCryptographicHash::Md5).toBase64());
    EXPECT_TRUE(fake.requests[1].startsWith("DELETE /%7BGUID%7D/a.jpg"));
}

TEST(ObjectStorage, RefusalsAndMissingSettings)
{
    FakeStorage refusing(403);
    TOssClient client(settings(), refusing.url());
    EXPECT_FALSE(client.PutObject(QStringLiteral("k"), "x", QString()));
    // Exactly one request shows that a refusal is not retried.
    EXPECT_EQ(refusing.requests.size(), 1);

    FakeStorage fake(200);
    TOssSettings missing = settings();
    missing.AccessKeySecret.clear();
    TOssClient unconfigured(missing, fake.url());
    EXPECT_FALSE(unconfigured.PutObject(QStringLiteral("k"), "x", QString()));
    EXPECT_TRUE(fake.requests.isEmpty()); // nothing is sent without a complete setting

    TOssClient dead(settings(), QUrl(QStringLiteral("http://127.0.0.1:1")));
    // Limits the wait to two seconds should the connection attempt hang instead of being refused.
    dead.TimeoutMs = 2000;
    EXPECT_FALSE(dead.DeleteObject(QStringLiteral("k")));
}

} // namespace
