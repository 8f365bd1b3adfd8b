/*
 * Gives handlers their view of a call and keeps the table in which the dispatcher looks methods
 * up. A Call works directly on the reply's argument list and the session, and reports a bad call
 * by throwing MethodError. The registry stores methods in one list, with two hashes leading from
 * DispID and lower-case name to a position in it.
 */
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Db.h"

#include <QMutex>

namespace server {

void Call::set(int i, const QVariant& v)
{
    // setResult on an empty list arrives here with index -1.
    if (i < 0)
        throw MethodError("missing argument");
    // A var argument the client left out still comes home.
    while (m_args.size() <= i)
        m_args.append(QVariant());
    m_args[i] = v;
}

void Call::prepare(const QString& provider, wire::Packet packet)
{
    // The dispatcher refuses pulls from unknown providers, so rows kept under such a name could
    // not be fetched.
    if (!Session::isProvider(provider))
        throw MethodError("unknown provider " + provider.toStdString());
    m_session.setPrepared(provider, std::move(packet));
}

void Call::clearPrepared(const QString& provider)
{
    m_session.clearPrepared(provider);
}

namespace {
const QVariant& arrayArg(const QVariantList& args, int i)
{
    static const QVariant none;
    if (i < 0 || i >= args.size())
        return none;
    const QVariant& v = args[i];
    if (!v.isNull() && v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        throw MethodError(QStringLiteral("malformed arguments: argument %1 must be an array").arg(i + 1).toStdString());
    return v;
}
} // namespace

QVariantList Call::list(int i) const
{
    return arrayArg(m_args, i).toList();
}

QStringList Call::stringList(int i) const
{
    return arrayArg(m_args, i).toStringList();
}

store::Db* Call::db() const
{
    return m_session.db();
}

sqlite3* Call::handle() const
{
    store::Db* d = m_session.db();
    if (!d)
        throw MethodError("no account set is open");
    return d->handle();
}

QString Call::userId() const
{
    return m_session.userId();
}

QString Call::rights() const
{
    return m_session.rights();
}

bool Call::isAdmin() const
{
    return m_session.isAdmin();
}

// Use the returned ID rather than the argument: it is trimmed, and an empty one has become the
// session's own.
QString Call::requireOwnUser(int argIndex) const
{
    const QString named = text(argIndex).trimmed();
    if (named.isEmpty() || named == m_session.userId())
        return m_session.userId();
    if (m_session.isAdmin())
        return named;
    throw MethodError("refused: the call names another operator");
}

Registry& Registry::instance()
{
    static Registry r;
    return r;
}

void Registry::add(MethodInfo info)
{
    int slot = -1;
    if (info.disp != 0 && m_byDisp.contains(info.disp))
        slot = m_byDisp.value(info.disp);
    else if (!info.name.isEmpty() && m_byName.contains(info.name.toLower()))
        slot = m_byName.value(info.name.toLower());
    // Reusing the slot keeps the other indexes valid. With 7/A in slot 0, adding 7/B drops keys 7
    // and a, then enters 7 and b for slot 0.
    if (slot >= 0) {
        // The replaced method's keys no longer lead to it.
        const MethodInfo& old = m_methods[slot];
        if (old.disp != 0)
            m_byDisp.remove(old.disp);
        if (!old.name.isEmpty())
            m_byName.remove(old.name.toLower());
        m_methods[slot] = std::move(info);
    } else {
        slot = int(m_methods.size());
        m_methods.append(std::move(info));
    }
    const MethodInfo& m = m_methods[slot];
    // DispID 0 marks a method called by name only and stays out of the hash, where such methods
    // would overwrite each other.
    if (m.disp != 0)
        m_byDisp.insert(m.disp, slot);
    if (!m.name.isEmpty())
        m_byName.insert(m.name.toLower(), slot);
}

const MethodInfo* Registry::byDisp(int disp) const
{
    const auto it = m_byDisp.constFind(disp);
    // The pointer holds only until the next add, which may move the list or overwrite the slot.
    return it == m_byDisp.constEnd() ? nullptr : &m_methods[*it];
}

const MethodInfo* Registry::byName(const QString& name) const
{
    const auto it = m_byName.constFind(name.toLower());
    return it == m_byName.constEnd() ? nullptr : &m_methods[*it];
}

QList<const MethodInfo*> Registry::all() const
{
    QList<const MethodInfo*> out;
    out.reserve(m_methods.size());
    for (const MethodInfo& m : m_methods)
        out.append(&m);
    return out;
}

} // namespace server
