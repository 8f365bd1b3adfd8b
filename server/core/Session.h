#pragma once
// One client's session: the open account set, the logged-in operator and the rows prepared on
// each provider. A session is used by one thread at a time.
#include "wire/Message.h"
#include "wire/Packet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace store {
class Db;
class Store;
} // namespace store

namespace server {

class Tokens;

class Session {
public:
    // `tokens` may be null (no resumption of logins across connections).
    Session(store::Store& store, Tokens* tokens, QString peer);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    store::Store& store() const { return m_store; }
    const QString& peer() const { return m_peer; }

    // Opens the account set for this session; the operator of an earlier set is logged out.
    bool openAccountSet(const QString& name, QString* error);
    // Leaves the open account set (its operator logged out), so that the set can be deleted.
    void closeAccountSet();
    store::Db* db() const { return m_db.get(); }
    // Further connections to the open account set, for reading one large result in parts at
    // once: opened when first asked for and kept while the set stays open; null when one
    // cannot be opened, or while the server's sessions hold as many as it allows.
    store::Db* spareDb(int i);
    const QString& accountSet() const { return m_accountSet; }

    // Checks the operator's password on the open account set. A failed login leaves the session
    // as it was: anonymous before the first login, the operator logged in before a failed switch.
    bool login(const QString& personId, const QString& password);
    // Whether `password` is that operator's, without changing who is logged in.
    bool checkPassword(const QString& personId, const QString& password) const;
    void logout();
    bool loggedIn() const { return !m_userId.isEmpty(); }
    const QString& userId() const { return m_userId; }
    // The operator's rights text as stored now: a change made in another session holds at once,
    // and an operator removed meanwhile has none.
    QString rights() const;
    // The system administrator "00000".
    bool isAdmin() const;
    // The administrator of that account set: logged into it as "00000", or proved with that
    // operator's password (noteProvedAdmin). An administrator of one set is nothing on another.
    bool isAdminOf(const QString& accountSet) const;
    // The administrator of some account set of this server.
    bool isAdminOfAny() const;
    void noteProvedAdmin(const QString& accountSet);

    // The login tag handed to the client with ChangeDataBase: presented again on a new
    // connection to the same account set, it restores the operator of this one.
    const QString& loginTag() const { return m_loginTag; }
    // Takes over the operator of `tag` when it names a live login on the open account set;
    // otherwise starts a new tag. Returns the tag the client is to keep.
    QString adoptLoginTag(const QString& tag);

    void setPrepared(const QString& provider, wire::Packet packet);
    void clearPrepared(const QString& provider);
    // Null when nothing is prepared on that provider.
    const wire::Packet* prepared(const QString& provider) const;
    // The rows prepared on `provider` from `first` on, as many as one reply carries (and at most
    // `maxRows` when that is not negative).
    wire::Packet preparedPart(const QString& provider, qint64 first, qint64 maxRows = -1);
    // What one reply may carry; the connection sets it from its own limit.
    void setReplyBytes(qint64 bytes) { m_replyBytes = bytes; }

    static bool isProvider(const QString& name);

    // Runs `hook` whenever a session leaves its open account set (the session ends or opens
    // another set), before that set closes, so that an area can release what the session held.
    static void onLeaveAccountSet(std::function<void(Session&)> hook);

private:
    void dropSpares();

    store::Store& m_store;
    Tokens* m_tokens;
    QString m_peer;
    std::unique_ptr<store::Db> m_db;
    std::vector<std::unique_ptr<store::Db>> m_spares;
    QString m_accountSet;
    QString m_userId;
    QString m_loginTag;
    QStringList m_provedAdmin; // account sets, lower-case
    QHash<QString, wire::Packet> m_prepared;
    qint64 m_replyBytes = wire::kMaxFrameLength;
    // The parts of one list are pulled one after the other: each goes on where the last ended.
    QString m_partProvider;
    wire::PartCursor m_partCursor;
};

} // namespace server
