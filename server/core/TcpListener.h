#pragma once
// Accepts TCP connections on a thread of its own and serves each one on its own thread with a
// blocking read loop. A bad frame ends only the connection that sent it; idle and stalled
// connections are closed, and connections over the limit are refused (see Limits).
#include "server/core/Limits.h"

#include <QHostAddress>
#include <QString>
#include <memory>

namespace store { class Store; }

namespace server {

class Tokens;

class TcpListener {
public:
    TcpListener(store::Store& store, Tokens* tokens);
    ~TcpListener(); // stop()
    // Takes effect for connections accepted after the call.
    void setLimits(const Limits& limits);
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    // The bytes frames being received hold now (see Limits::maxFramesInFlight), and to `peak`
    // the most they held at once.
    qint64 framesInFlight(qint64* peak = nullptr) const;
    bool isListening() const;
    void stop();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace server
