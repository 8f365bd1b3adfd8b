/*
 * Holds what the server knows of one client: its open database, operator, login tag and prepared
 * packets. Opening an account set comes first, since without a database a password check fails and
 * no spare connection is given. A login then binds the session's tag to the operator in the shared
 * token table, where a later connection can find it. Leaving a set runs the registered hooks
 * before any of that state is dropped. Sessions share the hook list, under a mutex, and an atomic
 * count of spare connections.
 */
#include "server/core/Session.h"
#include "server/core/Log.h"
#include "server/core/Tokens.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/store/Store.h"
#include "wire/Buffers.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace server {

namespace {

const QString kAdmin = QStringLiteral("00000");

const QStringList& providers()
{
    static const QStringList list = {
        QStringLiteral("QueryProvider"), QStringLiteral("QueryProvider2"), QStringLiteral("BasicProvider"),
        QStringLiteral("SubProvider"),   QStringLiteral("MemoProvider"),   QStringLiteral("VchProvider"),
        QStringLiteral("dspExecSQL"),    QStringLiteral("InsertProvider"), QStringLiteral("DataSetProvider"),
    };
    return list;
}

// An unknown operator costs as much time as a wrong password, so the answer tells nothing.
const QString& dummyHash()
{
    static const QString h = store::hashPassword(QStringLiteral("no such operator"));
    return h;
}

bool readOperator(store::Db& db, const QString& personId, QString* hash, QString* rights)
{
    store::Stmt s(db.handle(), QStringLiteral("SELECT PassWord, \"Limit\" FROM AAAAACV WHERE PersonID = ?"));
    s.bind(1, personId);
    if (!s.step())
        return false;
    if (hash)
        *hash = s.text(0);
    if (rights)
        *rights = s.text(1);
    return true;
}

struct LeaveHooks {
    std::mutex mutex;
    std::vector<std::function<void(Session&)>> hooks;
};

// Never destroyed: a session held by a static may leave its account set after this file's
// statics are gone.
LeaveHooks& leaveHooks()
{
    static LeaveHooks* h = new LeaveHooks;
    return *h;
}

// Does nothing while no account set is open, so the first openAccountSet() of a session triggers
// no hook.
void runLeaveHooks(Session& s)
{
    if (!s.db())
        return;
    std::vector<std::function<void(Session&)>> hooks;
    {
        // Copied so that the hooks run without the lock: one that registers another hook would
        // otherwise deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(leaveHooks().mutex);
        hooks = leaveHooks().hooks;
    }
    for (const auto& h : hooks) {
        // The destructor calls this too, and an exception leaving a destructor ends the process.
        // One failing hook also must not keep the later ones from running.
        try {
            h(s);
        } catch (const std::exception& e) {
            logLine(QStringLiteral("%1: release on leaving the account set failed: %2").arg(s.peer(), QString::fromUtf8(e.what())));
        }
    }
}

} // namespace

void Session::onLeaveAccountSet(std::function<void(Session&)> hook)
{
    std::lock_guard<std::mutex> lock(leaveHooks().mutex);
    leaveHooks().hooks.push_back(std::move(hook));
}

Session::Session(store::Store& store, Tokens* tokens, QString peer)
    : m_store(store), m_tokens(tokens), m_peer(std::move(peer))
{
}

// The operator is not logged out here: the tag's binding stays in the token table, which lets
// adoptLoginTag() resume the login on a new connection.
Session::~Session()
{
    runLeaveHooks(*this);
    dropSpares();
}

bool Session::isProvider(const QString& name)
{
    return providers().contains(name);
}

bool Session::openAccountSet(const QString& name, QString* error)
{
    // The new set is opened before anything is given up, so a failure leaves the session on its
    // old set with its operator.
    std::unique_ptr<store::Db> db = m_store.open(name, error);
    if (!db)
        return false;
    runLeaveHooks(*this);
    m_userId.clear();
    m_loginTag.clear();
    m_prepared.clear();
    // Spares belong to the set being left; a kept one would be returned by spareDb() as if it were
    // of the new set.
    dropSpares();
    m_db = std::move(db);
    m_accountSet = name;
    return true;
}

void Session::closeAccountSet()
{
    runLeaveHooks(*this);
    // Must precede the clearing of m_loginTag, which logout() needs to find the binding it drops.
    logout();
    m_loginTag.clear();
    m_prepared.clear();
    dropSpares();
    m_db.reset();
    m_accountSet.clear();
}

namespace {
// Spare connections of all sessions: each holds a few file descriptors, and a server of many
// sessions must keep those for its clients.
constexpr int kMostSpares = 32;
std::atomic<int> g_spares{0};
} // namespace

store::Db* Session::spareDb(int i)
{
    if (!m_db || i < 0 || i >= 8)
        return nullptr;
    // Slots may be asked for in any order: a first call with 3 makes four, of which 0 to 2 stay
    // null until used.
    if (size_t(i) >= m_spares.size())
        m_spares.resize(size_t(i) + 1);
    std::unique_ptr<store::Db>& spare = m_spares[size_t(i)];
    if (spare)
        return spare.get();
    // The place is counted before opening, so sessions on several threads cannot pass the limit
    // together. With 31 counted, fetch_add returns 31 and the 32nd spare opens; the next call gets
    // 32, opens nothing and takes its count back below.
    if (g_spares.fetch_add(1) < kMostSpares) {
        QString error;
        spare = m_store.open(m_accountSet, &error);
    }
    if (!spare)
        --g_spares;
    return spare.get();
}

void Session::dropSpares()
{
    // Null slots were never left counted, so only open spares are subtracted.
    for (const std::unique_ptr<store::Db>& spare : m_spares)
        if (spare)
            --g_spares;
    m_spares.clear();
}

bool Session::login(const QString& personId, const QString& password)
{
    QString rights;
    if (!checkPassword(personId, password) || !readOperator(*m_db, personId, nullptr, &rights))
        return false;
    // Drops the former operator's binding of the tag before the tag is bound to the new one.
    logout();
    m_userId = personId;
    if (m_tokens)
        m_tokens->bind(m_loginTag, {m_accountSet, m_userId});
    return true;
}

bool Session::checkPassword(const QString& personId, const QString& password) const
{
    QString hash, rights;
    const bool known = m_db && !personId.isEmpty() && readOperator(*m_db, personId, &hash, &rights);
    // The hash is verified before `known` is looked at; swapping the operands would skip that work
    // for an unknown operator. `known` still decides, so even the dummy's own password fails.
    return store::verifyPassword(password, known ? hash : dummyHash()) && known;
}

void Session::logout()
{
    if (m_tokens && !m_loginTag.isEmpty())
        m_tokens->drop(m_loginTag);
    m_userId.clear();
}

QString Session::rights() const
{
    if (!m_db || m_userId.isEmpty())
        return QString();
    QString rights;
    return readOperator(*m_db, m_userId, nullptr, &rights) ? rights : QString();
}

bool Session::isAdmin() const
{
    return m_userId == kAdmin;
}

bool Session::isAdminOf(const QString& accountSet) const
{
    // Proved sets are stored in lower case, so a proof for "Demo" also answers for "DEMO".
    return (isAdmin() && m_accountSet.compare(accountSet, Qt::CaseInsensitive) == 0)
           || m_provedAdmin.contains(accountSet.toLower());
}

bool Session::isAdminOfAny() const
{
    return isAdmin() || !m_provedAdmin.isEmpty();
}

void Session::noteProvedAdmin(const QString& accountSet)
{
    if (!m_provedAdmin.contains(accountSet.toLower()))
        m_provedAdmin.append(accountSet.toLower());
}

QString Session::adoptLoginTag(const QString& tag)
{
    if (!m_tokens)
        return tag;
    Tokens::Login known;
    QString rights;
    // The operator is read again because the account may have been removed since the tag was
    // bound.
    if (m_db && m_tokens->find(tag, &known) && known.accountSet == m_accountSet
        && readOperator(*m_db, known.userId, nullptr, &rights)) {
        m_userId = known.userId;
            m_loginTag = tag;
        logLine(QStringLiteral("%1: %2 continues on account set %3").arg(m_peer, m_userId, m_accountSet));
        return m_loginTag;
    }
    // The new tag is bound to nobody until login() succeeds.
    m_loginTag = Tokens::newTag();
    return m_loginTag;
}

void Session::setPrepared(const QString& provider, wire::Packet packet)
{
    // A plain insert would replace the packet but leave the part cursor at a place in the old one.
    clearPrepared(provider);
    m_prepared.insert(provider, std::move(packet));
}

void Session::clearPrepared(const QString& provider)
{
    // Done before the lookup, because openAccountSet() and closeAccountSet() empty m_prepared
    // without touching the cursor.
    if (provider == m_partProvider)
        m_partCursor = {};
    const auto it = m_prepared.find(provider);
    if (it == m_prepared.end())
        return;
    // A packet of many rows leaves its memory for the next one written.
    wire::keepBuffer(std::move(it->encoded));
    m_prepared.erase(it);
}

// The pointer leads into the hash, so it holds only until the prepared packets next change.
const wire::Packet* Session::prepared(const QString& provider) const
{
    const auto it = m_prepared.constFind(provider);
    return it == m_prepared.constEnd() ? nullptr : &*it;
}

wire::Packet Session::preparedPart(const QString& provider, qint64 first, qint64 maxRows)
{
    const wire::Packet* whole = prepared(provider);
    if (!whole)
        return {};
    // There is one cursor per session: pulling from one provider, then another, then the first
    // again starts with a fresh cursor each time.
    if (provider != m_partProvider) {
        m_partProvider = provider;
        m_partCursor = {};
    }
    return wire::packetPart(*whole, qsizetype(first), qsizetype(m_replyBytes), &m_partCursor, qsizetype(maxRows));
}

} // namespace server
