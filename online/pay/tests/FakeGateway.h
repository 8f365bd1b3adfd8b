#pragma once
// A payment gateway on loopback: answers each HTTP request with what the test's handler
// returns, or keeps the connection silent (to run into the client's time-out).
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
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

} // namespace paytest
