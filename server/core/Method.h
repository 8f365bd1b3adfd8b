#pragma once
// Server methods: one handler per DispID and/or name, registered by each area.
#include "wire/Packet.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;

namespace store { class Db; }

namespace server {

class Session;

// Who may call a method. Until login only Anonymous methods are served.
enum class Access {
    Anonymous, // needs no login; served before login only when the dispatcher lists it too
    Operator,  // any logged-in operator
    Admin,     // only the system administrator "00000" (or an operator holding admin rights)
};

// What the dispatcher does around a handler.
enum class Tx {
    None,  // the handler runs as it is (reads, or manages its own transactions)
    Write, // BEGIN IMMEDIATE ... COMMIT around the handler; rolled back when the handler throws
           // or leaves a negative integer in the last argument (the result code)
};

// The state of one call, handed to its handler. Arguments are positional; var arguments are
// written back into `args`, and the whole array goes home in the reply.
class Call {
public:
    Call(Session& session, QVariantList& args) : m_session(session), m_args(args) {}

    Session& session() const { return m_session; }
    QVariantList& args() const { return m_args; }
    int count() const { return int(m_args.size()); }

    QVariant arg(int i) const { return i >= 0 && i < m_args.size() ? m_args[i] : QVariant(); }
    QString text(int i) const { return arg(i).toString(); }
    qint64 integer(int i) const { return arg(i).toLongLong(); }
    double real(int i) const { return arg(i).toDouble(); }
    // An array argument: an absent or null one is empty; any other value (a text, which Qt would
    // take as a list of its characters) is refused before the handler works with it.
    QVariantList list(int i) const;
    QStringList stringList(int i) const;
    void set(int i, const QVariant& v);
    // The trailing var integer result code.
    void setResult(qint64 code) { set(count() - 1, code); }
    qint64 result() const { return integer(count() - 1); }
    // A refusal of what the call was given: the result code and the message that goes home with
    // the reply (`message`) and into the log, naming the line and field.
    void refuse(qint64 code, const QString& message)
    {
        setResult(code);
        setMessage(message);
    }
    // The message alone, for a method whose result code is not its last argument.
    void setMessage(const QString& message) { m_message = message; }
    const QString& message() const { return m_message; }

    // Rows prepared for a later pull on `provider` (QueryProvider2, BasicProvider, ...).
    void prepare(const QString& provider, wire::Packet packet);
    void clearPrepared(const QString& provider);

    // The session's open account set (null before ChangeDataBase).
    store::Db* db() const;
    sqlite3* handle() const;
    QString userId() const; // the logged-in operator's PersonID
    QString rights() const; // the operator's rights text (AAAAACV."Limit")
    bool isAdmin() const;   // the session's operator is the system administrator

    // The operator a user-ID argument names: the session's own when the argument is empty or
    // names it; another operator only for the administrator, else MethodError.
    QString requireOwnUser(int argIndex) const;

private:
    Session& m_session;
    QVariantList& m_args;
    QString m_message;
};

// A handler reports a call that cannot be carried out (bad arguments, refused) by throwing
// MethodError; the client gets an `error` reply. Business failures are negative result codes.
struct MethodError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Handler = std::function<void(Call&)>;

struct MethodInfo {
    int disp = 0;         // 0 when the method is called by name only
    QString name;         // the method's name (calls by name use it; numbered ones for logs)
    Access access = Access::Operator;
    Tx tx = Tx::None;
    Handler handler;
};

class Registry {
public:
    static Registry& instance();
    void add(MethodInfo info); // a second registration of the same DispID or name replaces it
    const MethodInfo* byDisp(int disp) const;
    const MethodInfo* byName(const QString& name) const; // case-insensitive
    QList<const MethodInfo*> all() const;

private:
    Registry() = default;
    QHash<int, int> m_byDisp;
    QHash<QString, int> m_byName; // lower-case names
    QList<MethodInfo> m_methods;
};

// Each area's methods are registered by one function, called once from registerAllMethods().
void registerAllMethods();

} // namespace server
