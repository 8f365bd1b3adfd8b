// Member-card methods the bills and the till call while a card is used: the card's member-day
// state (30040), the holder's password check, which keeps the password on the server, and the
// card-table writes of the card functions (the card medium's balance, locking a card, taking
// back a card row just issued). Each finds the card through the operator's card view.
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"

#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Store.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QtCore/QDate>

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
    // Guesses of a card's password are slowed and locked like an operator's; the cards count apart
    // from the logins, so that a till's mistyped cards never lock its operators out.
    Session& s = c.session();
    const bool right = throttledCheck(s.store().dataDir() + QStringLiteral("#cards"), s.peer(),
                                      s.accountSet().toLower() + QStringLiteral("/card:") + c.text(0), [&] {
        // Cards issued before passwords were hashed still hold them as typed.
        return stored.startsWith(QLatin1String("pbkdf2-sha256$")) ? store::verifyPassword(typed, stored) : stored == typed;
    });
    c.setResult(right ? 0 : -1);
}

// The card of this exact number in the operator's card view; 0 when there is none.
qint64 visibleCardId(Call& c, const QString& cardNo)
{
    return store::scalar(c.handle(),
                         QStringLiteral("SELECT CardID FROM ") + schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId()) +
                             QStringLiteral(" WHERE CardNo = ? ORDER BY CardID LIMIT 1"),
                         {cardNo})
        .toLongLong();
}

void needCardNumber(Call& c, int argumentsWithResult)
{
    if (c.count() < argumentsWithResult)
        throw MethodError("malformed arguments: card number and result expected");
    if (c.text(0).isEmpty() || c.text(0).size() > 50)
        throw MethodError("malformed arguments: a card number of 1 to 50 characters expected");
}

// Card number, balance, var result: 0 stored, -1 no such card. The balance on the card medium is
// kept beside the table's: posting and the card transaction are the only writers of BalanceMoney,
// so that it always equals the issue balance plus the logged changes.
void setMediumBalance(Call& c)
{
    needCardNumber(c, 3);
    bool ok = false;
    const double balance = c.arg(1).toDouble(&ok);
    if (!ok)
        throw MethodError("malformed arguments: the balance is not a number");
    const qint64 card = visibleCardId(c, c.text(0));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    store::Stmt u(c.handle(), QStringLiteral("UPDATE AAAAACW SET MediumBalance = ?, NowDate = ?, NowRate = 100 WHERE CardID = ?"));
    u.bindAll({balance, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), card});
    if (!u.step() && !u.error().isEmpty())
        throw MethodError(u.error().toStdString());
    c.setResult(0);
}

// Card number, var result: 0 stopped, -1 no such card.
void lockCard(Call& c)
{
    needCardNumber(c, 2);
    const qint64 card = visibleCardId(c, c.text(0));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACW SET CardState = 1 WHERE CardID = ?"), {card}))
        throw MethodError("the card could not be stopped");
    c.setResult(0);
}

// Card number, var result: 0 deleted, -1 no such card, -2 the card has a history (logged value
// or points, or bills), which a deletion would lose. Taking back a card row is part of issuing.
void deleteCard(Call& c)
{
    needCardNumber(c, 2);
    md::requireRight(c, 320, 1);
    const qint64 card = visibleCardId(c, c.text(0));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    const bool used = store::scalar(c.handle(),
                                    QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAABV WHERE CardID = ?1) OR "
                                                   "EXISTS(SELECT 1 FROM AAAAABG WHERE VipCardID = ?1)"),
                                    {card})
                          .toBool();
    if (used) {
        c.setResult(-2);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("DELETE FROM AAAAACW WHERE CardID = ?"), {card}))
        throw MethodError("the card could not be deleted");
    c.setResult(0);
}

// Log row ID, memo, var result: 0 stored, -1 no such row of a card the operator may see.
void setLogMemo(Call& c)
{
    if (c.count() < 3)
        throw MethodError("malformed arguments: log row, memo and result expected");
    if (c.text(1).size() > 200)
        throw MethodError("malformed arguments: a memo of at most 200 characters expected");
    const bool visible = store::scalar(c.handle(),
                                       QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAABV L JOIN ") +
                                           schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId()) +
                                           QStringLiteral(" V ON V.CardID = L.CardID WHERE L.IndexID = ?)"),
                                       {c.integer(0)})
                             .toBool();
    if (!visible) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAABV SET ModalMemo = ? WHERE IndexID = ?"), {c.text(1), c.integer(0)}))
        throw MethodError("the memo could not be stored");
    c.setResult(0);
}

} // namespace

} // namespace server::membercards

namespace server {

void registerMemberCardMethods()
{
    Registry& r = Registry::instance();
    r.add({30040, QStringLiteral("SrvVipDayState"), Access::Operator, Tx::None, membercards::vipDayState});
    r.add({0, QStringLiteral("SrvCheckMemberCardPassword"), Access::Operator, Tx::None, membercards::checkCardPassword});
    r.add({0, QStringLiteral("SrvSetCardMediumBalance"), Access::Operator, Tx::Write, membercards::setMediumBalance});
    r.add({0, QStringLiteral("SrvLockMemberCard"), Access::Operator, Tx::Write, membercards::lockCard});
    r.add({0, QStringLiteral("SrvDeleteMemberCard"), Access::Operator, Tx::Write, membercards::deleteCard});
    r.add({0, QStringLiteral("SrvSetCardLogMemo"), Access::Operator, Tx::Write, membercards::setLogMemo});
}

} // namespace server
