// The card transaction (1346): one row of the card log per call. Stored value moves only with a
// posted money bill of the card, whose post moved the card by exactly what it put on the
// holder's advance receipt and wrote the log row; the transaction names that bill, must agree
// with it and completes its row (payer, account, operator), so a failed or repeated call can
// never make the card and the books differ. Points kinds change the card's points here.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QtCore/QDateTime>
#include <cmath>

namespace server::cardbills {

namespace {

constexpr double kCardEps = 0.0001;

enum Arg {
    aUser = 0, aKind = 3, aBillType = 4, aBillId = 5, aCard = 7, aAccount = 9, aOperator = 11, aPoints = 14, aGift = 15,
    aChange = 16, aPayerName = 19, aPayerId = 20, aPayerMemo = 21, aCount = 23
};

// The right each kind needs: issue, top-up, withdrawal, points set, added, taken, cleared.
int kindRight(qint64 kind)
{
    switch (kind) {
    case 2: return 320;
    case 3: return 329;
    case 4: return 330;
    case 10: return 326;
    case 13: return 327;
    case 14: return 328;
    case 15: return 325;
    default: return 0;
    }
}

double numberArg(Call& c, int i, const char* what)
{
    bool ok = false;
    const double v = c.arg(i).toString().trimmed().isEmpty() ? 0 : c.arg(i).toDouble(&ok);
    if (!ok && !c.arg(i).toString().trimmed().isEmpty())
        throw MethodError(std::string("malformed arguments: ") + what + " is not a number");
    return v;
}

void needLength(Call& c, int i, int most)
{
    if (c.text(i).size() > most)
        throw MethodError(QStringLiteral("malformed arguments: value %1 is longer than %2 characters").arg(i + 1).arg(most).toStdString());
}

// The stored value of a posted bill of the card: completes the log row its post wrote.
void completeMoneyRow(Call& c, qint64 kind, qint64 card)
{
    const int billType = int(c.integer(aBillType));
    const qint64 billId = c.integer(aBillId);
    const double change = numberArg(c, aChange, "the stored-value change");
    const double gift = numberArg(c, aGift, "the gift amount");
    if (std::fabs(numberArg(c, aPoints, "the points")) > kCardEps)
        throw MethodError("malformed arguments: a stored-value change carries no points");
    const bool typeFits = kind == 4 ? billType == 172 : billType == 171;
    store::Stmt q(c.handle(), QStringLiteral(
        "SELECT L.IndexID, L.SaveSumTo, L.LargessSumTo FROM AAAAABV L JOIN AAAAABG B ON B.BillID = L.BillID "
        "WHERE L.BillID = ? AND L.CardID = ? AND L.Type IN (2, 3, 4) AND B.BillType = ? AND B.Draft = 2 "
        "AND IFNULL(B.VipCardID, 0) = L.CardID AND IFNULL(B.RedOfBillID, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM AAAAABG R WHERE R.RedOfBillID = B.BillID) "
        "ORDER BY L.IndexID LIMIT 1"));
    q.bindAll({billId, card, billType});
    if (billId <= 0 || !typeFits || !q.step()) {
        c.setResult(-3); // no posted money bill of this card carries the change
        return;
    }
    const qint64 row = q.integer(0);
    if (std::fabs(q.real(1) - change) > kCardEps || std::fabs(q.real(2) - gift) > kCardEps) {
        c.setResult(-4); // the change is not what the bill moved
        return;
    }
    q.reset();
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAABV SET Type = ?, AccountName = ?, AuditingMan = ?, PayerName = ?, "
                                                 "PayerIdentity = ?, PayerMemo = ? WHERE IndexID = ?"),
                      {kind, c.text(aAccount), c.userId(), c.text(aPayerName), c.text(aPayerId), c.text(aPayerMemo), row}))
        throw MethodError("the card log could not be written");
    c.setResult(row);
}

// Points set (10), added (13), taken (14) or cleared (15), with their log row.
void changePoints(Call& c, qint64 kind, qint64 card)
{
    const double points = numberArg(c, aPoints, "the points");
    if (std::fabs(numberArg(c, aChange, "the stored-value change")) > kCardEps ||
        std::fabs(numberArg(c, aGift, "the gift amount")) > kCardEps)
        throw MethodError("malformed arguments: a points change carries no stored value");
    if ((kind == 13 && points < 0) || (kind == 14 && points > 0))
        throw MethodError("malformed arguments: points added are positive, points taken negative");
    sqlite3* h = c.handle();
    store::Stmt q(h, QStringLiteral(
        "SELECT w.MemberTypeID, w.CardNo, IFNULL(t.MemberTypeName, ''), w.HolderName, IFNULL(y.LongName, ''), "
        "IFNULL(w.BalanceMoney, 0), IFNULL(w.IntegralFirst, 0), IFNULL(w.IntegralIncSumTo, 0), IFNULL(w.IntegralDecSumTo, 0) "
        "FROM AAAAACW w LEFT JOIN AAAAACZ t ON t.MemberTypeID = w.MemberTypeID "
        "LEFT JOIN AAAAABY y ON y.SelfID = w.ClientID WHERE w.CardID = ?"));
    q.bind(1, card);
    if (!q.step()) {
        c.setResult(-1);
        return;
    }
    double first = q.real(6), inc = q.real(7), dec = q.real(8);
    const double before = first + inc - dec;
    if (kind == 14 && -points > before + kCardEps) {
        c.setResult(-5); // more points taken than the card has
        return;
    }
    if (kind == 10)
        first = points;
    else if (kind == 13)
        inc += points;
    else if (kind == 14)
        dec -= points;
    else
        first = inc = dec = 0;
    const double after = first + inc - dec;
    const QVariantList logValues{card, q.integer(0), kind, q.text(1), q.text(2), q.text(3), q.text(4), c.userId(),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), q.real(5),
                                 q.real(5), after - before};
    q.reset();
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET IntegralFirst = ?, IntegralIncSumTo = ?, IntegralDecSumTo = ?, "
                                        "IntegralSumTo = ? WHERE CardID = ?"),
                      {first, inc, dec, after, card}) ||
        !md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABV(CardID, MemberTypeID, Type, CardNo, MemberTypeName, HolderName, ClientName, "
                                        "AuditingMan, DateTimes, LastSaveSumTo, NextSaveSumTo, IntegralSumTo) "
                                        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"),
                      logValues))
        throw MethodError("the card log could not be written");
    c.setResult(store::scalar(h, QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
}

// (1346) the 22 values of a card transaction and var result: the new log row's IndexID, -1 no
// such card in the operator's view or a kind the server writes itself, -3 no posted money bill
// of the card behind a stored-value change, -4 a change other than the bill's, -5 more points
// taken than the card has.
void cardTransaction(Call& c)
{
    if (c.count() < aCount)
        throw MethodError("malformed arguments: the 22 values of a card transaction and the result expected");
    c.requireOwnUser(aUser);
    if (!c.text(aOperator).isEmpty())
        c.requireOwnUser(aOperator);
    needLength(c, aAccount, 50);
    needLength(c, aPayerName, 50);
    needLength(c, aPayerId, 30);
    needLength(c, aPayerMemo, 200);
    const qint64 kind = c.integer(aKind);
    const int right = kindRight(kind);
    if (right == 0) {
        c.setResult(-1);
        return;
    }
    md::requireRight(c, right, 1);
    // Points set are none below zero, points added above zero, points taken below zero.
    const numbers::Sign pointsSign = kind == 10 ? numbers::Sign::NotNegative
                                     : kind == 13 ? numbers::Sign::Positive
                                     : kind == 14 ? numbers::Sign::Negative
                                                  : numbers::Sign::Any;
    if (const QString refused = numbers::checkArgs(c.args(),
                                                   {{aPoints, "Points", pointsSign},
                                                    {aGift, "LargessSumTo", numbers::Sign::Any},
                                                    {aChange, "SaveSumTo", numbers::Sign::Any}},
                                                   bills::Decimals::read(c.handle()));
        !refused.isEmpty()) {
        c.refuse(-1, refused);
        return;
    }
    const qint64 card = store::scalar(c.handle(), QStringLiteral("SELECT CardID FROM ") +
                                                      schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId()) +
                                                      QStringLiteral(" WHERE CardID = ?"),
                                      {c.integer(aCard)})
                            .toLongLong();
    if (card <= 0) {
        c.setResult(-1);
        return;
    }
    if (kind == 2 || kind == 3 || kind == 4)
        completeMoneyRow(c, kind, card);
    else
        changePoints(c, kind, card);
}

} // namespace

} // namespace server::cardbills

namespace server {

void registerCardBillMethods()
{
    Registry::instance().add(
        {1346, QStringLiteral("SrvMemberCardTransaction"), Access::Operator, Tx::Write, cardbills::cardTransaction});
}

} // namespace server
