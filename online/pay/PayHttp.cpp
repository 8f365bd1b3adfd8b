/*
 * Sends one POST and waits for the outcome in a local event loop, so the call looks synchronous to
 * the caller. PostHttp() reports failures through the returned THttpReply and not by exceptions.
 */
#include "online/pay/PayHttp.h"

#include <QtCore/QEventLoop>
#include <QtCore/QJsonValue>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace ycb::pay {

namespace {
// One manager per thread, created on first use, because a QNetworkAccessManager may only be used
// from the thread it belongs to.
QNetworkAccessManager& manager()
{
    thread_local std::unique_ptr<QNetworkAccessManager> nam;
    if (!nam)
        nam = std::make_unique<QNetworkAccessManager>();
    return *nam;
}
} // namespace

THttpReply PostHttp(const THttpPost& post)
{
    THttpReply out;
    if (!post.url.isValid() || post.url.scheme().isEmpty() || post.url.host().isEmpty()) {
        out.error = QStringLiteral("支付网关地址无效，请检查支付设置！");
        return out;
    }
    QNetworkRequest req(post.url);
    if (!post.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, post.contentType);
    for (const auto& [name, value] : post.headers)
        req.setRawHeader(name, value);
    // Redirects are followed, but not from https down to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(post.timeoutMs > 0 ? post.timeoutMs : 30000);

    QNetworkReply* reply = manager().post(req, post.body);
    QEventLoop loop;
    // Connected before the loop starts; a reply that is already finished skips the loop, which
    // would otherwise wait for a signal that has passed.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        out.body = reply->readAll();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const auto err = reply->error();
    // The transfer time-out aborts the request. The gateway may still have taken the payment, so
    // this case is kept apart from plain errors and the text asks for an order query.
    if (err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError) {
        out.timedOut = true;
        out.error = QStringLiteral("支付网关在规定时间内没有应答，支付结果未知，请查询订单后再处理！");
    } else if (err != QNetworkReply::NoError && out.status == 0) {
        // Status 0 means that no HTTP answer came at all; an error with a status, such as 500,
        // falls to the next branch.
        out.error = QStringLiteral("无法连接支付网关：") + reply->errorString();
    } else if (out.status < 200 || out.status >= 300) {
        out.error = QStringLiteral("支付网关返回错误：HTTP %1").arg(out.status);
    } else {
        out.ok = true;
    }
    reply->deleteLater();
    return out;
}

// 12.5 becomes "12.5"; a whole number of more than 15 digits comes out rounded, in exponent form.
QString jsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

} // namespace ycb::pay
