#pragma once
// One HTTP POST to a payment gateway. The caller's dialog stays painted while the request runs
// (a local event loop without user input); the request ends at the latest after its time-out.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QJsonValue;

namespace ycb::pay {

struct THttpPost {
    QUrl url;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    int timeoutMs = 30000;
};

struct THttpReply {
    bool ok = false;       // a 2xx answer arrived
    bool timedOut = false;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QString error;         // the text shown to the cashier when not ok
};

THttpReply PostHttp(const THttpPost& post);

// A gateway's JSON scalar as text: strings as they are, numbers with 15 digits, others empty.
QString jsonText(const QJsonValue& v);

} // namespace ycb::pay
