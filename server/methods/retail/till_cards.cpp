// Methods of the retail till beside its bills: the holder's card password change (the old
// password is compared on the server, guesses count against the card as at the till's password
// check, and the new one is stored hashed) and the list of parked bills and posted sales.
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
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
    // Read through the operator's card view itself, so that the number's index finds the card.
    store::Stmt q(c.handle(), QStringLiteral("SELECT w.CardID, IFNULL(w.PassWord, '') FROM ") +
                                  schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId()) +
                                  QStringLiteral(" w WHERE RTRIM(w.CardNo) = ? AND w.CardState = 0 ORDER BY w.CardID LIMIT 1"));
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

// (1199) user, company, operator filter, state, bill type, date from, date to, var result: the
// rows of the list on QueryProvider. State 4 lists the caller's own parked bills whatever the
// filter says; state 0 the completed bills of the type, of every operator with "%".
void loadParkedRetailBills(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments: operator, state, bill type, dates and result expected");
    const QString user = c.requireOwnUser(0);
    const int state = int(c.integer(3));
    const int billType = int(c.integer(4));
    if ((state != 4 && state != 0) || (billType != 117 && billType != 118))
        throw MethodError("malformed arguments: state 4 or 0 and bill type 117 or 118 expected");
    md::requireBillRight(c, billType, 1);
    const QString filter = c.text(2).trimmed();
    const QString who = state == 4 ? user : filter == QLatin1String("%") ? QString() : filter;
    const QString sql = QStringLiteral(
        "SELECT m.BillID, m.Number, q.LongName AS BillName, IFNULL(b.LongName, '') AS bLongName, IFNULL(k.LongName, '') AS kLongName, "
        "IFNULL(e.LongName, '') AS eLongName, substr(m.Date, 1, 10) AS Date, "
        "IFNULL((SELECT SUM(l.TaxSumTo) FROM AAAAAAZ l WHERE l.BillID = m.BillID AND l.Orientation = 1001), 0) AS SumTo, "
        "m.summary AS Summary FROM AAAAABK m LEFT JOIN AAAAABQ q ON q.BillType = m.BillType "
        "LEFT JOIN AAAAABY b ON b.SelfID = m.ClientID LEFT JOIN AAAAAEO k ON k.SelfID = m.StockID "
        "LEFT JOIN AAAAADG e ON e.SelfID = m.PersonID "
        "WHERE m.StageID IS NULL AND m.BillType = ?1 AND m.Draft = ?2 AND (?3 = '' OR m.AuditingMan = ?3) "
        "AND substr(m.Date, 1, 10) BETWEEN ?4 AND ?5 ORDER BY m.BillID");
    wire::Packet p;
    QString err;
    if (!store::queryPacket(c.handle(), sql, {billType, state == 4 ? 4 : 3, who, c.text(5).left(10), c.text(6).left(10)}, &p, &err))
        throw MethodError(("the list cannot be read: " + err).toStdString());
    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

} // namespace

void registerTillCardMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvChangeMemberCardPassword"), Access::Operator, Tx::Write, changeCardPassword});
    r.add({1199, QStringLiteral("SrvLoadParkedRetailBills"), Access::Operator, Tx::None, loadParkedRetailBills});
}

} // namespace server::tillcards
