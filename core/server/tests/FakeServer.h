#pragma once
// A scripted server for the client core's tests: decodes the client's frames and answers each
// request through `handler`; every request is kept for the test to inspect.
#include "wire/Channel.h"

#include <QTcpServer>
#include <functional>
#include <memory>

struct FakeServerState {
    std::function<wire::Reply(const wire::Request&)> handler;
    QList<wire::Request> requests;
    bool down = false;       // no session can be opened
    int sessionsOpened = 0;  // includes refused attempts
    bool dropNext = false;   // the next request closes the connection instead of answering
    int dropAtDisp = 0;      // a numbered call of this DispID closes the connection instead

    QList<wire::Request> named(const QString& name) const
    {
        QList<wire::Request> out;
        for (const auto& r : requests)
            if (r.kind == wire::Request::Kind::CallByName && r.name == name)
                out.append(r);
        return out;
    }
};

class FakeEndpoint : public wire::Endpoint {
public:
    explicit FakeEndpoint(std::shared_ptr<FakeServerState> state) : m_state(std::move(state)) {}

    QByteArray receive(const QByteArray& bytes, bool* closed) override
    {
        m_reader.append(bytes);
        QByteArray out;
        QByteArray payload;
        while (m_reader.next(&payload) == wire::FrameReader::Status::Frame) {
            const wire::Request request = wire::Request::decode(payload);
            m_state->requests.append(request);
            const bool dropHere = m_state->dropAtDisp != 0 && request.kind == wire::Request::Kind::Call
                && request.disp == m_state->dropAtDisp;
            if (m_state->dropNext || m_state->down || dropHere) {
                m_state->dropNext = false;
                *closed = true;
                return out;
            }
            wire::Reply reply = m_state->handler ? m_state->handler(request) : wire::Reply();
            reply.id = request.id;
            if (!reply.hasPacket && !reply.hasParams && reply.error.isEmpty()) {
                reply.hasArgs = true;
                if (reply.args.isEmpty())
                    reply.args = request.args;
            }
            out.append(wire::frame(reply.encode()));
        }
        return out;
    }

private:
    std::shared_ptr<FakeServerState> m_state;
    wire::FrameReader m_reader;
};

// A server answering the opening calls with success and echoing every other call's arguments.
inline wire::Reply openingCallsSucceed(const wire::Request& r)
{
    wire::Reply reply;
    reply.args = r.args;
    if (!reply.args.isEmpty() && r.kind == wire::Request::Kind::CallByName && r.name != QLatin1String("TestConnState"))
        reply.args.last() = 0;
    return reply;
}

// A loopback port on which nothing listens, so TCP attempts fail at once.
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
