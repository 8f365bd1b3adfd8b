#include "server/core/TcpListener.h"
#include "server/core/Connection.h"
#include "server/core/Log.h"
#include "server/store/Db.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <list>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace server {

namespace {
// How often a connection thread that waits for bytes looks whether the server stops.
constexpr int kPollMs = 250;
constexpr int kWriteTimeoutMs = 60000;
constexpr int kAcceptCheckMs = 50;
// A connection reads at most this much at a time, so an unfinished frame grows in steps.
constexpr qint64 kReadStep = 256 * 1024;
// A refused connection is answered on the accept thread: its first request gets the refusal
// when it comes within this time and this size; more refused at once are closed unanswered.
constexpr int kRefuseWaitMs = 2000;
constexpr qsizetype kRefusePeekBytes = 64 * 1024;
constexpr size_t kMaxRefusing = 64;
constexpr qint64 kRefusalLogEveryMs = 10000;
// A connection that received a frame at least this large hands the freed memory back when it ends.
constexpr qint64 kTrimAfterFrameBytes = 4 << 20;

// Whether the client closed its end or the connection broke, without reading anything.
bool peerGone(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

QByteArray errorReply(quint64 id, const QString& error)
{
    wire::Reply r;
    r.id = id;
    r.error = error;
    return wire::frame(r.encode());
}

struct Refused {
    int fd;
    QByteArray got;
    QElapsedTimer since;
    int over = 0; // TcpListener::Impl::Over
};
} // namespace

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<qintptr> fd{-1};
    std::atomic<bool> anonymous{true}; // not logged in yet
    std::atomic<bool> serving{false};  // a request of it is being served
    bool evicted = false;              // closed to make room (guarded by the listener's mutex)
    quint64 order = 0;                 // when it came, among the others
    QString address;                   // the peer's address, without its port
};

namespace {
QString peerAddressOf(int fd)
{
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return {};
    QHostAddress a(reinterpret_cast<sockaddr*>(&sa));
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4); // an IPv4 client of a dual-stack socket is one address
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}
} // namespace

struct TcpListener::Impl {
    store::Store& store;
    Tokens* tokens;
    std::atomic<bool> stopping{false};
    std::atomic<quint16> port{0};
    std::thread acceptThread;
    QMutex mutex; // guards workers, limits, the addresses that logged in and the order
    std::list<std::unique_ptr<Worker>> workers;
    Limits limits;
    QSet<QString> loggedInAddresses;
    quint64 nextOrder = 0;
    // The bytes frames being received have taken from Limits::maxFramesInFlight, and the most
    // they took at once.
    std::mutex budgetMutex;
    std::condition_variable budgetFreed;
    qint64 framesInFlight = 0;
    qint64 framesInFlightPeak = 0;
    // Used by the accept thread only.
    std::vector<Refused> refused;
    QElapsedTimer lastRefusalLog;
    int refusalsNotLogged = 0;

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
        const QString address = peerAddressOf(int(fd));
        QMutexLocker lock(&mutex);
        if (workers.size() >= size_t(std::max(0, limits.maxConnections))) {
            const int max = limits.maxConnections;
            lock.unlock();
            refuse(int(fd), max);
            return;
        }
        int anonymous = 0, fromAddress = 0;
        for (const auto& w : workers)
            if (waitsForLogin(*w)) {
                ++anonymous;
                fromAddress += w->address == address ? 1 : 0;
            }
        if (anonymous >= limits.maxBeforeLogin || fromAddress >= limits.maxBeforeLoginPerAddress) {
            const bool perAddress = fromAddress >= limits.maxBeforeLoginPerAddress;
            if (!evictForNewcomer(address, perAddress)) {
                const int max = perAddress ? limits.maxBeforeLoginPerAddress : limits.maxBeforeLogin;
                lock.unlock();
                refuse(int(fd), max, perAddress ? Over::BeforeLoginPerAddress : Over::BeforeLogin);
                return;
            }
        }
        auto w = std::make_unique<Worker>();
        Worker* wp = w.get();
        wp->fd = fd;
        wp->address = address;
        wp->order = ++nextOrder;
        workers.push_back(std::move(w));
        wp->thread = std::thread([this, wp, fd, l = limits] {
            serve(wp, fd, l);
            wp->done = true;
        });
    }

    static bool waitsForLogin(const Worker& w) { return !w.done && w.anonymous && !w.evicted; }

    // The places before login are shared: when they are full, the connection waiting longest
    // without a request being served gives its place to the newcomer. Over the address's own
    // share it is one of that address; else one of an address that never logged in before
    // those of one that did, of the address that holds the most places first. Under the mutex.
    bool evictForNewcomer(const QString& address, bool ofAddress)
    {
        QHash<QString, int> held;
        for (const auto& w : workers)
            if (waitsForLogin(*w))
                ++held[w->address];
        Worker* victim = nullptr;
        const auto rank = [&](const Worker& w) {
            return std::tuple(loggedInAddresses.contains(w.address) ? 1 : 0, -held.value(w.address), w.order);
        };
        for (const auto& w : workers) {
            if (!waitsForLogin(*w) || w->serving || w->fd < 0 || (ofAddress && w->address != address))
                continue;
            if (!victim || rank(*w) < rank(*victim))
                victim = w.get();
        }
        if (!victim)
            return false;
        victim->evicted = true;
        ::shutdown(int(victim->fd.load()), SHUT_RDWR);
        return true;
    }

    void noteLoggedIn(const QString& address)
    {
        // A bounded memory of the addresses: forgetting them all now and then only costs their rank.
        constexpr qsizetype kMostAddresses = 4096;
        QMutexLocker lock(&mutex);
        if (loggedInAddresses.size() >= kMostAddresses)
            loggedInAddresses.clear();
        loggedInAddresses.insert(address);
    }

    // Takes `bytes` from the frames' budget; false when too little is left.
    bool takeBudget(qint64 bytes, qint64 max)
    {
        std::lock_guard<std::mutex> lock(budgetMutex);
        if (framesInFlight + bytes > max)
            return false;
        framesInFlight += bytes;
        framesInFlightPeak = std::max(framesInFlightPeak, framesInFlight);
        return true;
    }

    void giveBudget(qint64* bytes)
    {
        if (*bytes == 0)
            return;
        {
            std::lock_guard<std::mutex> lock(budgetMutex);
            framesInFlight -= *bytes;
        }
        *bytes = 0;
        budgetFreed.notify_all();
    }

    void waitForBudget(int ms)
    {
        std::unique_lock<std::mutex> lock(budgetMutex);
        budgetFreed.wait_for(lock, std::chrono::milliseconds(ms));
    }

    enum class Over { Total, BeforeLogin, BeforeLoginPerAddress };

    static QString limitText(Over over, int max)
    {
        switch (over) {
        case Over::BeforeLogin: return QStringLiteral("%1 connections wait for their login, the limit").arg(max);
        case Over::BeforeLoginPerAddress:
            return QStringLiteral("%1 connections of the address wait for their login, the limit").arg(max);
        case Over::Total: break;
        }
        return QStringLiteral("%1 connections are open, the limit").arg(max);
    }

    // A connection over a limit: its first request is answered with the refusal, so that the
    // client can say why, without a thread of its own.
    void refuse(int fd, int max, Over over = Over::Total)
    {
        if (!lastRefusalLog.isValid() || lastRefusalLog.elapsed() >= kRefusalLogEveryMs) {
            logLine(QStringLiteral("connection refused: %1%2")
                        .arg(limitText(over, max))
                        .arg(refusalsNotLogged ? QStringLiteral(" (%1 more refused since the last note)").arg(refusalsNotLogged)
                                               : QString()));
            lastRefusalLog.start();
            refusalsNotLogged = 0;
        } else {
            ++refusalsNotLogged;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (refused.size() >= kMaxRefusing) {
            sendRefusal(fd, 0, over);
            return;
        }
        Refused r{fd, {}, {}, int(over)};
        r.since.start();
        refused.push_back(std::move(r));
    }

    void sendRefusal(int fd, quint64 id, Over over)
    {
        Limits l;
        {
            QMutexLocker lock(&mutex);
            l = limits;
        }
        QString text;
        switch (over) {
        case Over::BeforeLogin:
            text = QStringLiteral("the server is busy: at most %1 connections may wait for their login at once; try again later")
                       .arg(l.maxBeforeLogin);
            break;
        case Over::BeforeLoginPerAddress:
            text = QStringLiteral("the server is busy: at most %1 connections of one address may wait for their login at once; "
                                  "try again later")
                       .arg(l.maxBeforeLoginPerAddress);
            break;
        case Over::Total:
            text = QStringLiteral("the server is busy: it serves at most %1 connections at once; try again later").arg(l.maxConnections);
            break;
        }
        const QByteArray bytes = errorReply(id, text);
        // A reply this small fits the socket buffer; a client that does not take it loses it.
        [[maybe_unused]] const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        // FIN rather than a reset, which could discard the reply before the client reads it.
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    // Reads what refused connections sent, answers each first request, closes them.
    void serviceRefused()
    {
        for (auto it = refused.begin(); it != refused.end();) {
            char buf[4096];
            bool gone = false;
            for (;;) {
                const ssize_t n = ::recv(it->fd, buf, sizeof buf, 0);
                if (n > 0) {
                    it->got.append(buf, qsizetype(n));
                    if (it->got.size() > kRefusePeekBytes)
                        break;
                    continue;
                }
                gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
                break;
            }
            bool answered = false;
            quint64 id = 0;
            wire::FrameReader reader;
            reader.append(it->got);
            QByteArray payload;
            switch (reader.next(&payload)) {
            case wire::FrameReader::Status::Frame:
                try {
                    id = wire::Request::decode(payload).id;
                } catch (const std::exception&) {
                }
                answered = true;
                break;
            case wire::FrameReader::Status::Bad:
                answered = true;
                break;
            case wire::FrameReader::Status::NeedMore:
                answered = gone || it->got.size() > kRefusePeekBytes || it->since.elapsed() >= kRefuseWaitMs || stopping;
                break;
            }
            if (!answered) {
                ++it;
                continue;
            }
            if (gone)
                ::close(it->fd);
            else
                sendRefusal(it->fd, id, Over(it->over));
            it = refused.erase(it);
        }
    }

    void serve(Worker* w, qintptr fd, const Limits& limits)
    {
        QTcpSocket socket;
        if (!socket.setSocketDescriptor(fd)) {
            QMutexLocker lock(&mutex);
            w->fd = -1;
            ::close(int(fd));
            return;
        }
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket.setReadBufferSize(kReadStep);
        const QString peer = QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
        Connection conn(store, tokens, peer);
        conn.setMaxPendingBeforeLogin(limits.maxPendingBeforeLogin);
        conn.setMaxFrameAfterLogin(limits.maxFrameAfterLogin);
        // A statement of this connection stops when its client goes away or the server stops.
        store::setInterruptCheck([this, fd] { return stopping.load() || peerGone(int(fd)); });
        const int poll = pollMs(limits);
        QElapsedTimer sinceRequest, sinceProgress;
        sinceRequest.start();
        sinceProgress.start();
        qint64 budget = 0;        // taken for the frame being received
        qsizetype progressAt = 0; // its bytes when sinceProgress last restarted
        qint64 largestFrame = 0;
        while (!stopping) {
            // A frame whose length has come takes its bytes from the budget before any more of it
            // is read; without them the connection waits, its client's bytes left in the socket.
            bool held = false;
            if (budget == 0 && conn.announcedFrame() > 0) {
                // Before login no more than its cap of an unfinished frame is ever held.
                const qint64 need = std::min(qint64(conn.announcedFrame()) + 4,
                                             conn.loggedIn() ? limits.maxFrameAfterLogin + 4 : limits.maxPendingBeforeLogin + kReadStep);
                if (takeBudget(need, limits.maxFramesInFlight)) {
                    budget = need;
                    largestFrame = std::max(largestFrame, need);
                } else {
                    held = true;
                    waitForBudget(poll);
                    sinceProgress.restart(); // the wait is the server's, not the client's
                    if (socket.state() != QAbstractSocket::ConnectedState || peerGone(int(fd)))
                        break;
                }
            }
            if (held) {
                // nothing read: the budget is awaited
            } else if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(poll)) {
                if (socket.error() != QAbstractSocket::SocketTimeoutError
                    || socket.state() != QAbstractSocket::ConnectedState)
                    break; // the client went away
            } else {
                const qsizetype pendingBefore = conn.pendingBytes();
                const quint64 framesBefore = conn.framesTaken();
                bool closed = false;
                w->serving = true;
                const QByteArray out = conn.receive(socket.read(kReadStep), &closed);
                w->serving = false;
                if (conn.framesTaken() != framesBefore)
                    giveBudget(&budget);
                // A frame's time runs from its start and restarts with each further step of it.
                const qsizetype pending = conn.pendingBytes();
                if (pending == 0 || pendingBefore == 0 || conn.framesTaken() != framesBefore
                    || pending - progressAt >= kFrameProgressBytes) {
                    sinceProgress.restart();
                    progressAt = pending;
                }
                if (!out.isEmpty()) {
                    const bool wasAnonymous = w->anonymous.exchange(!conn.loggedIn());
                    if (wasAnonymous && conn.loggedIn())
                        noteLoggedIn(w->address);
                    if (!writeAll(socket, out))
                        break;
                    sinceRequest.restart();
                }
                if (closed)
                    break;
            }
            if (const QString why = overdue(conn, limits, sinceRequest, sinceProgress); !why.isEmpty()) {
                logLine(QStringLiteral("%1: %2; connection closed").arg(peer, why));
                break;
            }
        }
        giveBudget(&budget);
        store::setInterruptCheck({});
        // The large buffers of its frames go back to the system rather than stay with the
        // process's allocator.
        if (largestFrame >= kTrimAfterFrameBytes)
            ::malloc_trim(0);
        // Under the lock, so that stop() never shuts down a descriptor number already reused.
        QMutexLocker lock(&mutex);
        w->fd = -1;
        socket.abort();
    }

    // Waits for bytes no longer than the shortest time limit allows to notice.
    static int pollMs(const Limits& l)
    {
        int ms = kPollMs;
        for (const int limit : {l.loginIdleMs, l.idleMs, l.frameStallMs})
            if (limit > 0)
                ms = std::min(ms, std::max(10, limit / 4));
        return ms;
    }

    // Why the connection is to be closed for its time, or nothing. The idle time runs from the
    // last request served, and a frame's from its start or its last step of kFrameProgressBytes,
    // so a frame that trickles in does not keep a connection for ever.
    static QString overdue(const Connection& conn, const Limits& l, const QElapsedTimer& sinceRequest,
                           const QElapsedTimer& sinceProgress)
    {
        const bool in = conn.loggedIn();
        const int idle = in ? l.idleMs : l.loginIdleMs;
        if (idle > 0 && sinceRequest.elapsed() >= idle)
            return QStringLiteral("no request for %1 s%2").arg(idle / 1000.0).arg(in ? QString() : QStringLiteral(" before login"));
        if (l.frameStallMs > 0 && conn.pendingBytes() > 0 && sinceProgress.elapsed() >= l.frameStallMs)
            return QStringLiteral("a frame stalled for %1 s").arg(l.frameStallMs / 1000.0);
        return {};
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

void TcpListener::setLimits(const Limits& limits)
{
    QMutexLocker lock(&d->mutex);
    d->limits = limits;
}

bool TcpListener::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (d->acceptThread.joinable()) {
        if (error)
            *error = QStringLiteral("already listening");
        return false;
    }
    d->stopping = false;
    // Large buffers (frames, their requests and replies) are mapped on their own and unmapped when
    // freed: an allocator that kept them would hold the memory of every large frame after its end.
    static const bool mapped = ::mallopt(M_MMAP_THRESHOLD, 512 * 1024) == 1;
    (void)mapped;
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
        while (!d->stopping) {
            acceptor.waitForNewConnection(kAcceptCheckMs);
            d->serviceRefused();
        }
        acceptor.close();
        d->serviceRefused(); // stopping: every refused connection is answered now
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

qint64 TcpListener::framesInFlight(qint64* peak) const
{
    std::lock_guard<std::mutex> lock(d->budgetMutex);
    if (peak)
        *peak = d->framesInFlightPeak;
    return d->framesInFlight;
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
