#include "server/core/TcpListener.h"
#include "server/core/Connection.h"
#include "server/core/Log.h"

#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <future>
#include <list>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace server {

namespace {
// How often a connection thread that waits for bytes looks whether the server stops.
constexpr int kPollMs = 250;
constexpr int kWriteTimeoutMs = 60000;
constexpr int kAcceptCheckMs = 50;
} // namespace

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<qintptr> fd{-1};
};

struct TcpListener::Impl {
    store::Store& store;
    Tokens* tokens;
    std::atomic<bool> stopping{false};
    std::atomic<quint16> port{0};
    std::thread acceptThread;
    QMutex mutex; // guards workers
    std::list<std::unique_ptr<Worker>> workers;

    Impl(store::Store& s, Tokens* t) : store(s), tokens(t) {}

    void reapFinished()
    {
        QMutexLocker lock(&mutex);
        for (auto it = workers.begin(); it != workers.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void startConnection(qintptr fd)
    {
        reapFinished();
        if (stopping) {
            ::close(int(fd));
            return;
        }
        auto w = std::make_unique<Worker>();
        Worker* wp = w.get();
        wp->fd = fd;
        QMutexLocker lock(&mutex);
        workers.push_back(std::move(w));
        wp->thread = std::thread([this, wp, fd] {
            serve(wp, fd);
            wp->done = true;
        });
    }

    void serve(Worker* w, qintptr fd)
    {
        QTcpSocket socket;
        if (!socket.setSocketDescriptor(fd)) {
            QMutexLocker lock(&mutex);
            w->fd = -1;
            ::close(int(fd));
            return;
        }
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString peer = QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
        Connection conn(store, tokens, peer);
        while (!stopping) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kPollMs)) {
                if (socket.error() == QAbstractSocket::SocketTimeoutError
                    && socket.state() == QAbstractSocket::ConnectedState)
                    continue;
                break; // the client went away
            }
            bool closed = false;
            const QByteArray out = conn.receive(socket.readAll(), &closed);
            if (!out.isEmpty() && !writeAll(socket, out))
                break;
            if (closed)
                break;
        }
        // Under the lock, so that stop() never shuts down a descriptor number already reused.
        QMutexLocker lock(&mutex);
        w->fd = -1;
        socket.abort();
    }

    static bool writeAll(QTcpSocket& socket, const QByteArray& bytes)
    {
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = socket.write(bytes.constData() + written, bytes.size() - written);
            if (n < 0)
                return false;
            written += n;
        }
        // A reply usually fits the socket buffer at once: hand it over without waiting on poll.
        socket.flush();
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(kWriteTimeoutMs))
                return false;
        return true;
    }
};

namespace {

class Acceptor : public QTcpServer {
public:
    explicit Acceptor(TcpListener::Impl* d) : m_d(d) {}

protected:
    void incomingConnection(qintptr fd) override { m_d->startConnection(fd); }

private:
    TcpListener::Impl* m_d;
};

} // namespace

TcpListener::TcpListener(store::Store& store, Tokens* tokens) : d(std::make_unique<Impl>(store, tokens)) {}

TcpListener::~TcpListener()
{
    stop();
}

bool TcpListener::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (d->acceptThread.joinable()) {
        if (error)
            *error = QStringLiteral("already listening");
        return false;
    }
    d->stopping = false;
    std::promise<QString> started;
    std::future<QString> result = started.get_future();
    d->acceptThread = std::thread([this, address, port, &started] {
        Acceptor acceptor(d.get());
        if (!acceptor.listen(address, port)) {
            started.set_value(acceptor.errorString().isEmpty() ? QStringLiteral("cannot listen")
                                                               : acceptor.errorString());
            return;
        }
        d->port = acceptor.serverPort();
        started.set_value(QString());
        // A blocking accept loop needs no event loop, so stopping works also while or after
        // the application object goes away.
        while (!d->stopping)
            acceptor.waitForNewConnection(kAcceptCheckMs);
        acceptor.close();
    });
    const QString err = result.get();
    if (!err.isEmpty()) {
        d->acceptThread.join();
        if (error)
            *error = err;
        return false;
    }
    logLine(QStringLiteral("listening on %1:%2").arg(address.toString()).arg(d->port.load()));
    return true;
}

quint16 TcpListener::port() const
{
    return d->port;
}

bool TcpListener::isListening() const
{
    return d->acceptThread.joinable();
}

void TcpListener::stop()
{
    if (!d->acceptThread.joinable())
        return;
    d->stopping = true;
    d->acceptThread.join();
    std::list<std::unique_ptr<Worker>> workers;
    {
        QMutexLocker lock(&d->mutex);
        // Wakes threads blocked in a read at once rather than at their next poll.
        for (auto& w : d->workers) {
            const qintptr fd = w->fd;
            if (fd >= 0)
                ::shutdown(int(fd), SHUT_RDWR);
        }
        workers.swap(d->workers);
    }
    for (auto& w : workers)
        w->thread.join();
    d->port = 0;
    logLine(QStringLiteral("stopped listening"));
}

} // namespace server
