#include "server/core/Dispatcher.h"
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Db.h"
#include "server/tsql/Execute.h"
#include "wire/Value.h"

#include <QDateTime>

namespace server {

namespace {

QString describe(const wire::Request& q)
{
    switch (q.kind) {
    case wire::Request::Kind::Call: {
        const MethodInfo* m = Registry::instance().byDisp(q.disp);
        return m && !m->name.isEmpty() ? QStringLiteral("%1 %2").arg(q.disp).arg(m->name) : QString::number(q.disp);
    }
    // Names come from the client: errors and log lines carry only their start.
    case wire::Request::Kind::CallByName: return clipped(q.name);
    case wire::Request::Kind::Pull: return QStringLiteral("pull ") + clipped(q.provider);
    case wire::Request::Kind::Execute: return QStringLiteral("execute ") + clipped(q.provider);
    }
    return {};
}

bool isNegativeCode(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return v.toLongLong() < 0;
    default:
        return false;
    }
}

// What a session may call before an operator logs in, and nothing else: the opening calls, the
// login wizard's probes, the account-set and operator lists it shows, sign-off, and what a new
// installation needs to create its first account set. None of them runs SQL a client wrote.
bool servedBeforeLogin(const MethodInfo& m)
{
    static const QStringList named{QStringLiteral("TestConnState"), QStringLiteral("ConnectDb"),
                                   QStringLiteral("ChangeDataBase"), QStringLiteral("GetDataBase"),
                                   QStringLiteral("LoginOperator"),
                                   // the operator page's pharmacy panel: an operator's pharmacist figures
                                   QStringLiteral("SrvLoadPharmacyInfo"),
                                   // the finance edition's link of an account set to the accounting package
                                   QStringLiteral("SrvFinanceLink"),
                                   // the demo sets: listed, and restored by a proven administrator
                                   QStringLiteral("SrvListDemoSets"), QStringLiteral("SrvRestoreDemoSet")};
    switch (m.disp) {
    case 0: return named.contains(m.name, Qt::CaseInsensitive);
    case 1105: // SrvLoadOperators: names and rights of the open set's operators, no password hash
    case 1108: // SrvPrepareQuerySQL: the account-set list only
    case 1207: // SrvSwitchDatabase
    case 1208: // SrvCreateAccountSet: checks itself who may create
    case 1055: // SrvDeleteAccountSet: the wizard's deletion, by a proven administrator only
    case 1216: // SrvBackupRestore: the backup before that deletion, by the same proof
    case 1224: // SrvCheckClientVersion
    case 1244: // SrvSignOff
    case 3063: // SrvGetFixedAccountSet
    case 3068: // SrvGetPhoneLogin
    case 3396: // SrvCheckSqlAdmin: proves an account set's administrator for creating one
        return true;
    default: return false;
    }
}

// What any call's arguments may hold, checked before its handler runs: no text longer than a
// method ever takes, arrays at most eight deep and not too many values in all, no date-time that
// a reply could not carry back.
constexpr qsizetype kLongestText = 4 << 20; // characters
constexpr int kDeepestArray = 8;
constexpr qsizetype kMostValues = 1 << 20;

void checkArgs(const QVariantList& list, int depth, qsizetype* values)
{
    if (depth > kDeepestArray)
        throw MethodError("malformed arguments: arrays are nested too deep");
    *values += list.size();
    if (*values > kMostValues)
        throw MethodError("malformed arguments: too many values");
    for (const QVariant& v : list) {
        switch (v.typeId()) {
        case QMetaType::QString:
            if (static_cast<const QString*>(v.constData())->size() > kLongestText)
                throw MethodError("malformed arguments: a text is too long");
            break;
        case QMetaType::QVariantList:
            checkArgs(*static_cast<const QVariantList*>(v.constData()), depth + 1, values);
            break;
        case QMetaType::QDateTime:
            if (!wire::canCarry(*static_cast<const QDateTime*>(v.constData())))
                throw MethodError("malformed arguments: a date-time out of range");
            break;
        default:
            break;
        }
    }
}

void runMethod(Session& s, const MethodInfo& m, wire::Reply& reply)
{
    // A registration alone does not open a method to anonymous sessions: it must be listed too.
    if (!s.loggedIn() && (m.access != Access::Anonymous || !servedBeforeLogin(m)))
        throw MethodError("not logged in");
    if (m.access == Access::Admin && !s.isAdmin())
        throw MethodError("refused: the system administrator's right is needed");
    QVariantList& args = reply.args;
    qsizetype values = 0;
    checkArgs(args, 0, &values);
    Call call(s, args);
    if (m.tx == Tx::Write) {
        if (!s.db())
            throw MethodError("no account set is open");
        store::Transaction tx(*s.db());
        if (!tx.active())
            throw MethodError("the account set is busy: " + s.db()->lastError().toStdString());
        m.handler(call);
        if (!args.isEmpty() && isNegativeCode(args.last())) {
            tx.rollback();
        } else {
            QString err;
            if (!tx.commit(&err))
                throw MethodError("commit failed: " + err.toStdString());
        }
    } else {
        m.handler(call);
    }
    if (!call.message().isEmpty()) {
        reply.message = call.message();
        logLine(QStringLiteral("%1: %2 refused a value: %3").arg(s.peer(), m.name, call.message()));
    }
    reply.hasArgs = true;
}

std::function<void(Call&, tsql::Context&)>& clientSqlRules()
{
    static std::function<void(Call&, tsql::Context&)> rules;
    return rules;
}

void runExecute(Session& s, const wire::Request& q, wire::Reply& reply)
{
    if (!s.loggedIn())
        throw MethodError("not logged in");
    if (!Session::isProvider(q.provider))
        throw MethodError("unknown provider " + clipped(q.provider).toStdString());
    if (!s.db())
        throw MethodError("no account set is open");
    const auto& rules = clientSqlRules();
    if (!rules)
        throw MethodError("commands are not served");
    QVariantList none;
    Call call(s, none);
    tsql::Context ctx;
    rules(call, ctx);
    tsql::ExecResult r = tsql::execute(*s.db(), q.command, ctx);
    if (r.code == -1)
        throw MethodError("the command failed: " + r.error.toStdString());
    if (r.code >= 0 && r.hasRows)
        s.setPrepared(q.provider, std::move(r.rows));
    reply.hasParams = true;
    reply.params = q.params;
}

} // namespace

namespace {

wire::Reply dispatchWith(Session& s, const wire::Request& q, QVariantList* takenArgs)
{
    wire::Reply reply;
    reply.id = q.id;
    try {
        switch (q.kind) {
        case wire::Request::Kind::Call:
        case wire::Request::Kind::CallByName: {
            const MethodInfo* m = q.kind == wire::Request::Kind::Call ? Registry::instance().byDisp(q.disp)
                                                                       : Registry::instance().byName(q.name);
            if (!m || !m->handler)
                throw MethodError("unknown method " + describe(q).toStdString());
            reply.args = takenArgs ? std::move(*takenArgs) : q.args;
            runMethod(s, *m, reply);
            break;
        }
        case wire::Request::Kind::Pull: {
            // Before login only the account-set and operator lists can be pulled; the session
            // prepared them itself with the methods it may call anonymously.
            if (!s.loggedIn() && q.provider != QLatin1String("QueryProvider"))
                throw MethodError("not logged in");
            if (!Session::isProvider(q.provider))
                throw MethodError("unknown provider " + clipped(q.provider).toStdString());
            reply.hasPacket = true;
            if (const wire::Packet* p = s.prepared(q.provider)) {
                if (q.part < 0) {
                    reply.packet = *p;
                } else {
                    // A list longer than a reply goes in parts the client asks for one by one;
                    // a window showing its first rows alone shows the whole list's totals.
                    // A first part asked for may be all the method prepared of a longer list.
                    const bool headOnly = q.limit >= 0 && p->wholeRows >= 0;
                    reply.total = headOnly ? p->wholeRows : wire::packetRows(*p);
                    reply.packet = s.preparedPart(q.provider, q.part, q.limit);
                    if (q.limit >= 0 && wire::packetRows(*reply.packet) < reply.total)
                        reply.sums = headOnly ? p->wholeSums : wire::packetSums(*p);
                }
            }
            break;
        }
        case wire::Request::Kind::Execute:
            runExecute(s, q, reply);
            break;
        }
        return reply;
    } catch (const MethodError& e) {
        reply.error = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        logLine(QStringLiteral("%1: %2 failed inside the server: %3").arg(s.peer(), describe(q), QString::fromStdString(e.what())));
        reply.error = QStringLiteral("internal error");
    } catch (...) {
        logLine(QStringLiteral("%1: %2 failed inside the server").arg(s.peer(), describe(q)));
        reply.error = QStringLiteral("internal error");
    }
    if (reply.error.isEmpty())
        reply.error = QStringLiteral("error");
    if (reply.error != QLatin1String("internal error"))
        logLine(QStringLiteral("%1: %2 refused: %3").arg(s.peer(), describe(q), reply.error));
    // An error reply carries nothing else.
    wire::Reply err;
    err.id = q.id;
    err.error = reply.error;
    return err;
}

} // namespace

void setClientSqlRulesOfCommands(std::function<void(Call&, tsql::Context&)> rules)
{
    clientSqlRules() = std::move(rules);
}

wire::Reply dispatch(Session& s, const wire::Request& q)
{
    return dispatchWith(s, q, nullptr);
}

wire::Reply dispatch(Session& s, wire::Request&& q)
{
    return dispatchWith(s, q, &q.args);
}

} // namespace server
