/*
 * Requests go out as frames and replies come back through one FrameReader, whatever carries the
 * bytes: call() and callBatch() do the framing, id matching and limits, while the subclasses move
 * bytes with sendBytes() and receiveSome(). Both loops ask the reader for a whole frame first and
 * wait for bytes when it has none. A lost connection, a bad frame or a passed limit closes the
 * channel, and with it resets the reader, before wire::Error is thrown.
 */
#include "wire/Channel.h"

#include <QTcpSocket>

#include <algorithm>
#include <vector>

namespace wire {

// With a limit of 5000 ms and 4200 gone, a wait of 30000 is cut to 800; once 5000 are gone, the
// channel closes.
int Channel::waitWithin(int ms)
{
    if (m_callMs <= 0 || !m_callBegun.isValid())
        return ms;
    const qint64 left = m_callMs - m_callBegun.elapsed();
    if (left <= 0) {
        close();
        throw Error("the server did not answer in time");
    }
    return int(std::min<qint64>(ms, left));
}

void Channel::receiveMore()
{
    // Appended before the size check: the length stands in a frame's first four bytes, so an
    // oversized reply is refused before its body is gathered.
    m_reader.append(receiveSome(waitWithin(m_timeoutMs)));
    if (m_maxReply > 0 && m_reader.announced() > m_maxReply) {
        close();
        throw Error("the server's reply is too large");
    }
}

Reply Channel::call(Request request)
{
    if (!isOpen())
        throw Error("not connected");
    request.id = m_nextId++;
    // Started before sending, as the limit covers the writes too: TcpChannel::sendBytes() waits
    // through waitWithin().
    m_callBegun.start();
    sendBytes(frame(request.encode()));
    for (;;) {
        QByteArray payload;
        switch (m_reader.next(&payload)) {
        case FrameReader::Status::Frame: {
            Reply reply;
            try {
                reply = Reply::decode(payload, request.rowsOnDemand, peerInProcess());
            } catch (const Error&) {
                close();
                throw;
            }
            if (reply.id == request.id)
                return reply;
            continue; // a late reply of an earlier, abandoned call
        }
        case FrameReader::Status::Bad:
            close();
            throw Error("malformed frame from the server");
        case FrameReader::Status::NeedMore:
            receiveMore();
            break;
        }
    }
}

QList<Reply> Channel::callBatch(QList<Request> requests)
{
    if (!isOpen())
        throw Error("not connected");
    QList<Reply> replies(requests.size());
    if (requests.isEmpty())
        return replies;
    // If `first` is 7, three requests get 7, 8 and 9, and the reply with id 8 goes to place 1.
    const quint64 first = m_nextId;
    QByteArray bytes;
    for (Request& q : requests) {
        q.id = m_nextId++;
        bytes += frame(q.encode());
    }
    // One write for the lot. A TCP socket keeps reading what the server sends back while its
    // writes wait, so a batch larger than the socket buffers does not deadlock.
    m_callBegun.start();
    sendBytes(bytes);
    std::vector<bool> answered(size_t(requests.size()), false);
    qsizetype missing = requests.size();
    while (missing > 0) {
        QByteArray payload;
        switch (m_reader.next(&payload)) {
        case FrameReader::Status::Frame: {
            Reply reply;
            try {
                reply = Reply::decode(payload);
            } catch (const Error&) {
                close();
                throw;
            }
            // Ids of this batch are consecutive; anything else is a late reply of an earlier,
            // abandoned call.
            if (reply.id < first || reply.id >= m_nextId)
                continue;
            const size_t at = size_t(reply.id - first);
            // A second reply with the same id must not lower `missing`, or the loop would end with
            // another request unanswered.
            if (answered[at])
                continue;
            answered[at] = true;
            replies[qsizetype(at)] = std::move(reply);
            --missing;
            break;
        }
        case FrameReader::Status::Bad:
            close();
            throw Error("malformed frame from the server");
        case FrameReader::Status::NeedMore:
            receiveMore();
            break;
        }
    }
    return replies;
}

TcpChannel::TcpChannel() = default;
TcpChannel::~TcpChannel() { close(); }

bool TcpChannel::open(const QString& host, quint16 port, int timeoutMs, QString* error)
{
    close();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host, port);
    if (!m_socket->waitForConnected(timeoutMs)) {
        if (error)
            *error = m_socket->errorString();
        // Reset after errorString() is read; a failed open leaves no socket, so isOpen() is false.
        m_socket.reset();
        return false;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_reader = FrameReader();
    return true;
}

bool TcpChannel::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TcpChannel::close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_reader = FrameReader();
}

void TcpChannel::sendBytes(const QByteArray& bytes)
{
    if (!isOpen())
        throw Error("not connected");
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = m_socket->write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            close();
            throw Error("connection lost while sending");
        }
        written += n;
    }
    // write() may merely have queued the bytes in the socket; this loop returns once they have
    // been handed to the system.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(waitWithin(30000))) {
            close();
            throw Error("connection lost while sending");
        }
    }
}

QByteArray TcpChannel::receiveSome(int timeoutMs)
{
    if (!m_socket)
        throw Error("not connected");
    // Bytes may have arrived while sending; waitForReadyRead() waits for new ones, so those
    // already there are looked for first.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(timeoutMs)) {
        close();
        throw Error("connection lost while waiting for the server");
    }
    return m_socket->readAll();
}

InProcessChannel::InProcessChannel(std::unique_ptr<Endpoint> endpoint)
    : m_endpoint(std::move(endpoint))
{
}

InProcessChannel::~InProcessChannel() = default;

void InProcessChannel::close()
{
    m_endpoint.reset();
    m_pending.clear();
    m_reader = FrameReader();
}

void InProcessChannel::sendBytes(const QByteArray& bytes)
{
    if (!m_endpoint)
        throw Error("not connected");
    bool closed = false;
    // The server answers within receive(), so its bytes wait here for receiveSome().
    m_pending.append(m_endpoint->receive(bytes, &closed));
    if (closed && m_pending.isEmpty())
        close();
    else if (closed)
        m_endpoint.reset(); // deliver what was sent before the server closed
}

QByteArray InProcessChannel::receiveSome(int)
{
    // No wait could bring more, since answers arrive during sendBytes(); the timeout is therefore
    // ignored.
    if (m_pending.isEmpty()) {
        close();
        throw Error("connection closed by the server");
    }
    return std::exchange(m_pending, QByteArray());
}

} // namespace wire
