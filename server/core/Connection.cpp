/*
 * Turns the bytes of one connection into requests and hands back the framed replies. The reader
 * keeps unfinished bytes between calls, so a frame may arrive in pieces, and one call may also
 * answer several frames. Each decoded request is dispatched against the connection's own session.
 * A reply that cannot be sent is replaced by an error and the connection goes on, while a bad or
 * oversized incoming frame closes it for good.
 */
#include "server/core/Connection.h"
#include "server/core/Dispatcher.h"
#include "server/core/Log.h"

namespace server {

Connection::Connection(store::Store& store, Tokens* tokens, QString peer)
    : m_session(store, tokens, std::move(peer))
{
}

QByteArray Connection::receive(const QByteArray& bytes, bool* closed)
{
    QByteArray out;
    if (m_closed) {
        *closed = true;
        return out;
    }
    m_reader.append(bytes);
    for (;;) {
        // Refused on its length, before its bytes are taken.
        if (m_session.loggedIn() && m_reader.announced() > m_maxFrameAfterLogin) {
            logLine(QStringLiteral("%1: a frame of %2 bytes, over the limit of %3; connection closed")
                        .arg(m_session.peer())
                        .arg(m_reader.announced())
                        .arg(m_maxFrameAfterLogin));
            // Leaves the loop instead of returning, so replies to earlier frames in the same bytes
            // are still handed back along with the closed flag.
            m_closed = true;
            break;
        }
        QByteArray payload;
        const auto status = m_reader.next(&payload);
        if (status == wire::FrameReader::Status::NeedMore)
            break;
        if (status == wire::FrameReader::Status::Bad) {
            logLine(QStringLiteral("%1: frame length out of range; connection closed").arg(m_session.peer()));
            m_closed = true;
            break;
        }
        // Counted before decoding, so a malformed frame is included.
        ++m_framesTaken;
        wire::Request request;
        try {
            request = wire::Request::decode(payload);
        } catch (const std::exception& e) {
            logLine(QStringLiteral("%1: malformed frame (%2); connection closed")
                        .arg(m_session.peer(), QString::fromUtf8(e.what())));
            m_closed = true;
            break;
        }
        const wire::Reply reply = dispatch(m_session, std::move(request));
        QString why;
        try {
            QByteArray payload = reply.encode();
            if (payload.size() > m_maxReplyBytes)
                why = QStringLiteral("frame length out of range");
            else
                out.append(wire::frame(std::move(payload)));
        } catch (const std::exception& e) {
            // A result over the frame limit, or a value the wire cannot carry.
            why = QString::fromUtf8(e.what());
        }
        if (!why.isEmpty()) {
            logLine(QStringLiteral("%1: reply cannot be sent (%2)").arg(m_session.peer(), why));
            wire::Reply err;
            // The request's own id lets the client match this error to its call.
            err.id = reply.id;
            err.error = QStringLiteral("the result cannot be sent: %1").arg(why);
            // What the workstation shows its user.
            err.message = QStringLiteral("查询结果太大，一次无法传送，请缩小查询范围后再试！");
            out.append(wire::frame(err.encode()));
        }
    }
    // Checked after the loop, when only an unfinished frame can remain buffered; whole requests
    // already answered do not count. With a limit of 1000, 1000 bytes may wait and 1001 close the
    // connection.
    if (!m_closed && !m_session.loggedIn() && m_reader.buffered() > m_maxPendingBeforeLogin) {
        logLine(QStringLiteral("%1: unfinished frame of over %2 bytes before login; connection closed")
                    .arg(m_session.peer())
                    .arg(m_maxPendingBeforeLogin));
        m_closed = true;
    }
    if (m_closed)
        m_reader = wire::FrameReader(); // what it held is of no further use
    *closed = m_closed;
    return out;
}

} // namespace server
