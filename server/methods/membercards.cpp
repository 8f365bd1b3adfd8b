// Member-card methods the bills and the till call while a card is used: the card's member-day
// state (30040) and the holder's password check, which keeps the password on the server.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

namespace server::membercards {

namespace {

// (30040) user, company, card ID, var unused, var points factor, var discount restriction,
// var price restriction, var day code (10 on a member day).
void vipDayState(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments: card ID and five results expected");
    c.requireOwnUser(0);
    const bills::MemberDayState s = bills::memberDayState(c.handle(), c.integer(2));
    c.set(3, 0);
    c.set(4, c.real(4) * s.pointsFactor);
    c.set(5, s.discountRestricted);
    c.set(6, s.priceRestricted);
    c.set(7, s.memberDay ? 10 : 0);
}

// Card number, typed password, var result: 0 right, -1 wrong, -2 no active card of that number.
void checkCardPassword(Call& c)
{
    if (c.count() < 3)
        throw MethodError("malformed arguments: card number, password and result expected");
    store::Stmt q(c.handle(), QStringLiteral("SELECT IFNULL(PassWord, '') FROM AAAAACW WHERE CardNo = ? AND CardState = 0"));
    q.bind(1, c.text(0));
    if (!q.step()) {
        c.setResult(-2);
        return;
    }
    const QString stored = q.text(0).trimmed();
    const QString typed = c.text(1).trimmed();
    // Cards issued before passwords were hashed still hold them as typed.
    const bool right = stored.startsWith(QLatin1String("pbkdf2-sha256$")) ? store::verifyPassword(typed, stored) : stored == typed;
    c.setResult(right ? 0 : -1);
}

} // namespace

} // namespace server::membercards

namespace server {

void registerMemberCardMethods()
{
    Registry& r = Registry::instance();
    r.add({30040, QStringLiteral("SrvVipDayState"), Access::Operator, Tx::None, membercards::vipDayState});
    r.add({0, QStringLiteral("SrvCheckMemberCardPassword"), Access::Operator, Tx::None, membercards::checkCardPassword});
}

} // namespace server
