#pragma once
// The application server as one object: the data folder, in-process sessions for a client that
// hosts the server itself, and the TCP listener. nubo-server and the client's embedded mode both
// use it. Link ycb_server_methods, which implements it together with every method it serves.
#include "server/core/Limits.h"

#include <QString>
#include <QStringList>
#include <memory>

class QHostAddress;

namespace wire { class Endpoint; }

namespace server {

class Server {
public:
    // Opens (creating when missing) the data folder with master.db; see ok() and errorString().
    explicit Server(QString dataDir);
    ~Server(); // stops listening and ends every connection
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool ok() const;
    QString errorString() const;
    QString dataDir() const;

    // A new session, anonymous, served on the calling thread; hand it to wire::InProcessChannel.
    // The endpoint must not outlive the server.
    std::unique_ptr<wire::Endpoint> openInProcessSession();

    // Connection limits for TCP connections accepted from now on; the statement time limit
    // holds for every session of the process, in-process ones too.
    void setLimits(const Limits& limits);

    // Serves TCP connections on address:port (port 0 picks a free one; see serverPort()), each
    // on its own thread. False when the port cannot be bound (errorString() says why).
    bool listen(const QHostAddress& address, quint16 port);
    quint16 serverPort() const; // 0 when not listening
    // The bytes the frames being received over TCP hold now, and to `peak` the most at once.
    qint64 framesInFlight(qint64* peak = nullptr) const;
    bool isListening() const;
    // Stops accepting, closes every TCP connection and waits for their threads.
    void stop();

    // Account sets, for the command line's --init and for tests.
    bool accountSetExists(const QString& name) const;
    bool createAccountSet(const QString& name, const QString& caption, QString* error);
    QStringList accountSets() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace server
