/*
 * Runs one server over a data directory: the constructor registers the methods and initialises the
 * store, and remote clients then come through the listener while local callers open an in-process
 * session. Both routes work on the same store and tokens held in Impl. A failed initialisation
 * does not throw, so callers check ok() before going on.
 */
#include "server/core/Server.h"
#include "server/core/Connection.h"
#include "server/core/Method.h"
#include "server/core/TcpListener.h"
#include "server/core/Tokens.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/tsql/Execute.h"
#include "server/store/Store.h"

#include <QAtomicInt>
#include <QHostAddress>
#include <mutex>

namespace server {

namespace {

store::StoreHooks schemaHooks()
{
    store::StoreHooks h;
    h.initCatalogue = schema::initCatalogue;
    h.initAccountSet = schema::initAccountSet;
    h.upgradeAccountSet = schema::upgradeAccountSet;
    return h;
}

QAtomicInt g_inProcessCount;

} // namespace

struct Server::Impl {
    // Declaration order matters: the listener is built from the store and the tokens, so they come
    // first and are destroyed after it.
    store::Store store;
    Tokens tokens;
    TcpListener listener;
    QString error;
    bool ok = false;

    explicit Impl(const QString& dir) : store(dir, schemaHooks()), listener(store, &tokens) {}
};

Server::Server(QString dataDir)
{
    // Shared by every Server in the process, so a second one does not register the methods again.
    static std::once_flag registered;
    std::call_once(registered, registerAllMethods);
    d = std::make_unique<Impl>(dataDir);
    d->ok = d->store.init(&d->error);
}

Server::~Server()
{
    stop();
}

bool Server::ok() const
{
    return d->ok;
}

QString Server::errorString() const
{
    return d->error;
}

QString Server::dataDir() const
{
    return d->store.dataDir();
}

std::unique_ptr<wire::Endpoint> Server::openInProcessSession()
{
    // fetchAndAddRelaxed returns the old count, so the first session is "in-process#1"; the atomic
    // step keeps numbers distinct across threads.
    const QString peer = QStringLiteral("in-process#%1").arg(g_inProcessCount.fetchAndAddRelaxed(1) + 1);
    return std::make_unique<Connection>(d->store, &d->tokens, peer);
}

qint64 Server::framesInFlight(qint64* peak) const
{
    return d->listener.framesInFlight(peak);
}

void Server::setLimits(const Limits& limits)
{
    d->listener.setLimits(limits);
    // Unlike the listener's limits, the remaining three are set outside this object.
    store::setStatementTimeLimit(limits.statementMs);
    linkCallLimitMs() = limits.linkCallMs;
    tsql::setMaxResultBytes(limits.maxResultBytes);
}

bool Server::listen(const QHostAddress& address, quint16 port)
{
    // Returning early keeps the initialisation error for errorString(); a listen failure is
    // written to the same string.
    if (!d->ok)
        return false;
    return d->listener.listen(address, port, &d->error);
}

quint16 Server::serverPort() const
{
    return d->listener.port();
}

bool Server::isListening() const
{
    return d->listener.isListening();
}

void Server::stop()
{
    d->listener.stop();
}

bool Server::accountSetExists(const QString& name) const
{
    return d->store.exists(name);
}

bool Server::createAccountSet(const QString& name, const QString& caption, QString* error)
{
    return d->store.create(name, caption, error);
}

QStringList Server::accountSets() const
{
    return d->store.list();
}

} // namespace server
