// Card methods of the retail till that write a card: the holder's password change. The old
// password is compared on the server, guesses count against the card as at the till's password
// check, and the new one is stored hashed.
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/store/Store.h"

namespace server::tillcards {

namespace {

constexpr int kTillCardPasswordMax = 20;

// Card number, old password, new password, var result: 0 changed, -1 the old password is wrong,
// -2 no active card of that number in the operator's card view, -3 a new password over 20
// characters.
void changeCardPassword(Call& c)
{
    if (c.count() < 4)
        throw MethodError("malformed arguments: card number, old and new password and result expected");
    const QString cardNo = c.text(0).trimmed();
    if (cardNo.isEmpty() || cardNo.size() > 50)
        throw MethodError("malformed arguments: a card number of 1 to 50 characters expected");
    const QString newPassword = c.text(2);
    if (newPassword.size() > kTillCardPasswordMax) {
        c.setResult(-3);
        return;
    }
    store::Stmt q(c.handle(), QStringLiteral("SELECT w.CardID, IFNULL(w.PassWord, '') FROM AAAAACW w WHERE RTRIM(w.CardNo) = ? "
                                             "AND w.CardState = 0 AND w.CardID IN (SELECT CardID FROM ") +
                                  schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId()) + QStringLiteral(") ORDER BY w.CardID LIMIT 1"));
    q.bind(1, cardNo);
    if (!q.step()) {
        c.setResult(-2);
        return;
    }
    const qint64 cardId = q.integer(0);
    const QString stored = q.text(1).trimmed();
    const QString typed = c.text(1).trimmed();
    Session& s = c.session();
    const bool right = throttledCheck(s.store().dataDir() + QStringLiteral("#cards"), s.peer(),
                                      s.accountSet().toLower() + QStringLiteral("/card:") + cardNo, [&] {
        return stored.startsWith(QLatin1String("pbkdf2-sha256$")) ? store::verifyPassword(typed, stored) : stored == typed;
    });
    if (!right) {
        c.setResult(-1);
        return;
    }
    store::Stmt up(c.handle(), QStringLiteral("UPDATE AAAAACW SET PassWord = ? WHERE CardID = ?"));
    up.bindAll({newPassword.isEmpty() ? QString() : store::hashPassword(newPassword), cardId});
    up.step();
    c.setResult(0);
}

} // namespace

void registerTillCardMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvChangeMemberCardPassword"), Access::Operator, Tx::Write, changeCardPassword});
}

} // namespace server::tillcards
