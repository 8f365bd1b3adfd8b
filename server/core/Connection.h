#pragma once
// One client connection: splits its bytes into frames, answers each request in order. The same
// object serves an in-process channel and a TCP connection, so both carry one code path.
#include "server/core/Limits.h"
#include "server/core/Session.h"
#include "wire/Channel.h"
#include "wire/Message.h"

namespace server {

class Connection : public wire::Endpoint {
public:
    Connection(store::Store& store, Tokens* tokens, QString peer);
    // Returns the framed replies to every whole request in `bytes`. Sets `closed` when the peer
    // sent a bad frame: nothing more is read from it.
    QByteArray receive(const QByteArray& bytes, bool* closed) override;
    bool isClosed() const { return m_closed; }
    // Bytes of a frame begun and not yet whole.
    qsizetype pendingBytes() const { return m_reader.buffered(); }
    // The length the frame being received announces; 0 until it has arrived.
    quint32 announcedFrame() const { return m_reader.announced(); }
    // Frames taken whole so far.
    quint64 framesTaken() const { return m_framesTaken; }
    // Before login a client sends only small calls: a longer unfinished frame closes the
    // connection. After login a frame announcing more than its limit does.
    void setMaxPendingBeforeLogin(qint64 bytes) { m_maxPendingBeforeLogin = bytes; }
    void setMaxFrameAfterLogin(qint64 bytes) { m_maxFrameAfterLogin = bytes; }
    // A reply longer than this is not sent: an error reply tells the client why (tests shorten it).
    void setMaxReplyBytes(qint64 bytes)
    {
        m_maxReplyBytes = bytes;
        m_session.setReplyBytes(bytes);
    }
    Session& session() { return m_session; }
    bool loggedIn() const { return m_session.loggedIn(); }

private:
    Session m_session;
    wire::FrameReader m_reader;
    bool m_closed = false;
    quint64 m_framesTaken = 0;
    qint64 m_maxPendingBeforeLogin = Limits().maxPendingBeforeLogin;
    qint64 m_maxFrameAfterLogin = Limits().maxFrameAfterLogin;
    qint64 m_maxReplyBytes = wire::kMaxFrameLength;
};

} // namespace server
