// The opening calls of a session: probe, edition, account set, login, sign-off.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Store.h"

namespace server {

namespace {

const QString kTradeCode = QStringLiteral("QX");

void testConnState(Call&) {}

void connectDb(Call& c)
{
    c.setResult(c.text(0) == kTradeCode ? 0 : -1);
}

void changeDataBase(Call& c)
{
    Session& s = c.session();
    const QString name = c.text(0);
    QString error;
    if (!s.openAccountSet(name, &error)) {
        logLine(QStringLiteral("%1: account set %2 not opened: %3").arg(s.peer(), name.left(80), error));
        c.setResult(-1);
        return;
    }
    c.set(2, s.adoptLoginTag(c.text(2)));
    c.setResult(0);
}

void getDataBase(Call& c)
{
    c.setResult(c.session().store().exists(c.text(0)) ? 1 : 0);
}

// A password test of the open account set's operator, slowed down after failures.
void loginOperator(Call& c)
{
    Session& s = c.session();
    const QString personId = c.text(0);
    const QString password = c.text(1);
    if (throttledCheck(s, personId, [&] { return s.login(personId, password); })) {
        logLine(QStringLiteral("%1: %2 logged in on %3").arg(s.peer(), personId, s.accountSet()));
        c.setResult(0);
    } else {
        logLine(QStringLiteral("%1: login of %2 refused").arg(s.peer(), personId.left(40)));
        c.setResult(-1);
    }
}

// Another operator's signature or the screen lock: the password is checked, the session keeps
// its operator.
void checkOperatorPassword(Call& c)
{
    Session& s = c.session();
    const QString personId = c.text(0);
    const QString password = c.text(1);
    const bool ok = throttledCheck(s, personId, [&] { return s.checkPassword(personId, password); });
    if (!ok)
        logLine(QStringLiteral("%1: password check of %2 refused").arg(s.peer(), c.text(0).left(40)));
    c.setResult(ok ? 0 : -1);
}

void srvSignOff(Call& c)
{
    Session& s = c.session();
    // The seventh text is the login tag, which continues a login: it never goes to the log.
    QStringList texts;
    for (int i = 0; i < c.count() && i < 6; ++i)
        texts.append(c.text(i).left(80));
    logLine(QStringLiteral("%1: %2 signed off (%3)")
                .arg(s.peer(), s.loggedIn() ? s.userId() : QStringLiteral("nobody"), texts.join(QLatin1String(", "))));
    s.logout();
}

} // namespace

void registerConnectionMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("TestConnState"), Access::Anonymous, Tx::None, testConnState});
    r.add({0, QStringLiteral("ConnectDb"), Access::Anonymous, Tx::None, connectDb});
    r.add({0, QStringLiteral("ChangeDataBase"), Access::Anonymous, Tx::None, changeDataBase});
    r.add({0, QStringLiteral("GetDataBase"), Access::Anonymous, Tx::None, getDataBase});
    r.add({0, QStringLiteral("LoginOperator"), Access::Anonymous, Tx::None, loginOperator});
    r.add({0, QStringLiteral("CheckOperatorPassword"), Access::Operator, Tx::None, checkOperatorPassword});
    r.add({1244, QStringLiteral("SrvSignOff"), Access::Anonymous, Tx::None, srvSignOff});
}

} // namespace server
