#pragma once
// The client's end of a connection: TCP to a server, or in-process to a server hosted here.
// Both carry the same frames, so one code path is tested.
#include "wire/Message.h"
#include "wire/Value.h"

#include <memory>

#include <QElapsedTimer>

class QTcpSocket;

namespace wire {

// The server side of an in-process connection: takes the client's bytes and gives back what the
// server sends in answer. `closed` is set when the server drops the connection.
class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual QByteArray receive(const QByteArray& bytes, bool* closed) = 0;
};

class Channel {
public:
    virtual ~Channel() = default;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Sends the request (its id is assigned here) and waits for its reply.
    // Throws wire::Error when the connection fails; the channel is closed then.
    Reply call(Request request);
    // Sends every request (ids assigned here) before reading any reply, so that the lot costs
    // one round trip; the server answers them one after another, in order. Returns the replies
    // in the order of the requests, matched by id; an error reply takes its own place and
    // leaves the others intact. Throws wire::Error, and the channel is closed, when the
    // connection fails before every reply has come: the batch has then failed as a whole.
    QList<Reply> callBatch(QList<Request> requests);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Every later call (or batch) must be sent and have its replies whole within `ms` of its
    // beginning (0: no such limit), and a reply may announce at most `maxReply` bytes (0: the
    // frame limit); a call past either closes the channel and throws wire::Error.
    void setCallLimits(int ms, qint64 maxReply)
    {
        m_callMs = ms;
        m_maxReply = maxReply;
    }

protected:
    // The peer is this process's own server, whose packets' texts were checked as they were
    // written: their rows read on demand are not checked again.
    virtual bool peerInProcess() const { return false; }
    virtual void sendBytes(const QByteArray& bytes) = 0;
    // Returns at least one byte, or throws after closing the channel.
    virtual QByteArray receiveSome(int timeoutMs) = 0;
    // A wait of at most `ms` cut to what is left of the call's time limit; throws, after closing
    // the channel, once nothing is left.
    int waitWithin(int ms);

    FrameReader m_reader;

private:
    // Reads more of the replies of the call begun at m_callBegun, within the call limits.
    void receiveMore();

    quint64 m_nextId = 1;
    int m_timeoutMs = 600000;
    int m_callMs = 0;
    qint64 m_maxReply = 0;
    QElapsedTimer m_callBegun;
};

class TcpChannel : public Channel {
public:
    TcpChannel();
    ~TcpChannel() override;
    bool open(const QString& host, quint16 port, int timeoutMs = 5000, QString* error = nullptr);
    bool isOpen() const override;
    void close() override;

protected:
    void sendBytes(const QByteArray& bytes) override;
    QByteArray receiveSome(int timeoutMs) override;

private:
    std::unique_ptr<QTcpSocket> m_socket;
};

class InProcessChannel : public Channel {
public:
    explicit InProcessChannel(std::unique_ptr<Endpoint> endpoint);
    ~InProcessChannel() override;
    bool isOpen() const override { return m_endpoint != nullptr; }
    void close() override;

protected:
    bool peerInProcess() const override { return true; }
    void sendBytes(const QByteArray& bytes) override;
    QByteArray receiveSome(int timeoutMs) override;

private:
    std::unique_ptr<Endpoint> m_endpoint;
    QByteArray m_pending;
};

} // namespace wire
