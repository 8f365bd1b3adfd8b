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

#include <iterator>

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
    // The memo goes on the log row of a points change: the points window's add or take right.
    if (!md::holdsRight(c, 327, 1) && !md::holdsRight(c, 328, 1))
        throw MethodError(QStringLiteral("operator %1 lacks right 327/1 or 328/1").arg(c.userId()).toStdString());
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

// Card types, their counted goods and automatic discount bands -----------------------------

// The columns of a card type in the order of the save call's values 5 to 35.
const char* const kCardTypeColumns[] = {
    "MemberTypeName", "Discount", "AutoDiscount", "Memo", "Extend", "LimitSumTo", "LimitCount", "LimitPeriodTime",
    "LimitUserBegin", "LimitUserEnd", "CanIntegral", "IsSaveCard", "PriceFieldName", "DiscountFieldName", "UseVipDay",
    "VipDayArrays", "VipDayWeeks", "VipDayDiscount", "VipDayIntegral", "BirthDayDiscount", "BirthDayIntegral",
    "BirthDayIsVip", "BirthMonthIsVip", "DaySoleVipDiscount", "DaySoleVipIntegral", "DaySoleVipPrice", "MinRecharge",
    "LargessSumTo", "MaxDiscountSum", "IsPicture", "OssPicUrl"};
constexpr int kCardTypeFirst = 4;
constexpr int kCardTypeValues = int(std::size(kCardTypeColumns));

[[noreturn]] void badCardType(const char* what)
{
    throw MethodError(std::string("malformed arguments: ") + what);
}

bool cardTypeNumber(const QVariant& v, double* out)
{
    bool ok = false;
    *out = v.toString().trimmed().isEmpty() ? 0 : v.toDouble(&ok);
    return ok || v.toString().trimmed().isEmpty();
}

// Day numbers 1..31 ascending, or weekday names in week order, joined by ",".
bool memberDaysInOrder(const QString& text, const QStringList& allowed)
{
    // "0" is the column's default: a type stored without member days sends it back as it was.
    if (text.isEmpty() || text == QLatin1String("0"))
        return true;
    int last = -1;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const int at = allowed.indexOf(part);
        if (at <= last)
            return false;
        last = at;
    }
    return true;
}

// Checks the 31 values of a type; the texts and numbers the editor sends, nothing else.
QVariantList cardTypeValues(Call& c)
{
    QVariantList v;
    for (int i = 0; i < kCardTypeValues; ++i)
        v << c.arg(kCardTypeFirst + i);
    const QString name = v[0].toString().trimmed();
    if (name.isEmpty() || name.size() > 20)
        badCardType("a type name of 1 to 20 characters expected");
    v[0] = name;
    static const int numeric[] = {1, 2, 5, 6, 7, 10, 11, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    for (int i : numeric) {
        double d = 0;
        if (!cardTypeNumber(v[i], &d) || d < 0)
            badCardType("card type numbers are 0 or more");
        v[i] = d;
    }
    const bool stored = v[11].toDouble() != 0;
    if (!stored && (v[1].toDouble() < 1 || v[1].toDouble() > 100))
        badCardType("a discount of 1 to 100 expected unless the type holds stored value");
    if (v[7].toInt() > 5)
        badCardType("a limit period of 0 to 5 expected");
    for (int i : {4, 14})
        if (v[i].toString() != QLatin1String("T") && v[i].toString() != QLatin1String("F"))
            badCardType("T or F expected");
    if (v[3].toString().size() > 255 || v[30].toString().size() > 200)
        badCardType("the memo takes 255 characters, the picture address 200");
    for (int i : {8, 9}) {
        const QString d = v[i].toString().trimmed();
        if (!d.isEmpty() && !QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid())
            badCardType("a custom span day as yyyy-mm-dd expected");
    }
    QStringList days, weeks;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    weeks << QStringLiteral("星期一") << QStringLiteral("星期二") << QStringLiteral("星期三") << QStringLiteral("星期四")
          << QStringLiteral("星期五") << QStringLiteral("星期六") << QStringLiteral("星期日");
    if (!memberDaysInOrder(v[15].toString(), days) || !memberDaysInOrder(v[16].toString(), weeks))
        badCardType("member days as ascending day numbers or weekday names expected");
    if (v[4].toString() == QLatin1String("F")) {
        v[5] = 0;
        v[6] = 0;
    }
    return v;
}

// User, company, MemberTypeID, category discount type (a BaseName of AAAAAJY, or empty),
// var result: the catering profiles' category discount of a type; 0, -1 no such type, -2 no
// such category.
void saveCardTypeCategory(Call& c)
{
    md::requireExactArgs(c, 5, "SrvSaveCardTypeCategory");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    const qint64 type = c.integer(2);
    const QString name = c.text(3).trimmed();
    if (!store::scalar(c.handle(), QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?)"), {type}).toBool()) {
        c.setResult(-1);
        return;
    }
    if (!name.isEmpty() && !store::scalar(c.handle(), QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAAJY WHERE TRIM(BaseName) = ?)"), {name}).toBool()) {
        c.setResult(-2);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACZ SET CyDiscountName = ? WHERE MemberTypeID = ?"), {name, type}))
        throw MethodError("the category discount could not be stored");
    c.setResult(0);
}

// (1028) user, company, mode A/M, MemberTypeID, the 31 values of the type, var result: the
// type's MemberTypeID, -1 no such type to change, -2 another type has this name.
void saveCardType(Call& c)
{
    md::requireArgs(c, 36, "SrvSaveCardType");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    const QString mode = c.text(2);
    if (mode != QLatin1String("A") && mode != QLatin1String("M"))
        badCardType("mode A or M expected");
    const QVariantList v = cardTypeValues(c);
    sqlite3* h = c.handle();
    const qint64 id = mode == QLatin1String("M") ? c.integer(3) : 0;
    if (mode == QLatin1String("M") &&
        !store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?)"), {id}).toBool()) {
        c.setResult(-1);
        return;
    }
    if (store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACZ WHERE TRIM(MemberTypeName) = ? AND MemberTypeID <> ?)"),
                      {v[0], id})
            .toBool()) {
        c.setResult(-2);
        return;
    }
    QStringList cols, marks;
    for (const char* col : kCardTypeColumns) {
        cols << QString::fromLatin1(col) + (id ? QStringLiteral(" = ?") : QString());
        marks << QStringLiteral("?");
    }
    QVariantList binds = v;
    QString sql;
    if (id) {
        sql = QStringLiteral("UPDATE AAAAACZ SET %1 WHERE MemberTypeID = ?").arg(cols.join(QStringLiteral(", ")));
        binds << id;
    } else {
        sql = QStringLiteral("INSERT INTO AAAAACZ(%1) VALUES(%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QLatin1Char(',')));
    }
    if (!md::runQuiet(h, sql, binds))
        throw MethodError("the card type could not be stored");
    c.setResult(id ? id : store::scalar(h, QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
}

// (3047) user, company, MemberTypeID, var result: the type's counted goods on QueryProvider.
void queryCountedGoods(Call& c)
{
    md::requireArgs(c, 4, "SrvQueryCountedGoods");
    c.requireOwnUser(0);
    c.setResult(md::prepareRowsOrThrow(
        c, md::kQueryProvider, c.handle(),
        QStringLiteral("SELECT f.IndexID, f.WareID, IFNULL(g.CodeName, '') AS PCodeName, IFNULL(g.LongName, '') AS PLongName, "
                       "f.FreeCount, f.Memo FROM AAAACFF f LEFT JOIN AAAAAFT g ON g.SelfID = f.WareID "
                       "WHERE f.CardTypeID = ? ORDER BY f.IndexID"),
        {c.integer(2)}));
}

// (3048) user, company, action D/I, 0, goods ID, MemberTypeID, 0, free count, memo, row, var
// result: 0 stored, -1 no such type or goods.
void saveCountedGoods(Call& c)
{
    md::requireArgs(c, 11, "SrvSaveCountedGoods");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    sqlite3* h = c.handle();
    const qint64 type = c.integer(5);
    if (!store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?)"), {type}).toBool()) {
        c.setResult(-1);
        return;
    }
    if (c.text(2) == QLatin1String("D")) {
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAACFF WHERE CardTypeID = ?"), {type}))
            throw MethodError("the counted goods could not be removed");
        c.setResult(0);
        return;
    }
    if (c.text(2) != QLatin1String("I"))
        badCardType("action D or I expected");
    bool ok = false;
    const qint64 count = c.arg(7).toLongLong(&ok);
    if (!ok || count < 0 || c.text(8).size() > 255)
        badCardType("a free count of 0 or more and a memo of at most 255 characters expected");
    if (!store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0)"),
                       {c.text(4)})
             .toBool()) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount, Memo) VALUES(?, ?, ?, ?)"),
                      {type, c.text(4), count, c.text(8)}))
        throw MethodError("the counted goods could not be stored");
    c.setResult(0);
}

// (1026) user, company, mode A/M, AutoID, MemberTypeID, lower bound, upper bound, rate, memo,
// var result: 0 stored, -1 no such band or no type with automatic discount, -2 the band
// overlaps another band of the type (two rates would apply to one spending).
void saveAutoDiscount(Call& c)
{
    md::requireArgs(c, 10, "SrvSaveAutoDiscount");
    c.requireOwnUser(0);
    md::requireRight(c, 324, 1);
    const QString mode = c.text(2);
    bool okFrom = false, okTo = false, okRate = false;
    const double from = c.arg(5).toDouble(&okFrom), to = c.arg(6).toDouble(&okTo);
    const int rate = c.arg(7).toInt(&okRate);
    if ((mode != QLatin1String("A") && mode != QLatin1String("M")) || !okFrom || !okTo || !okRate)
        badCardType("mode A or M, two bounds and a rate expected");
    if (from < 0 || to <= from || rate < 1 || rate > 100 || c.text(8).size() > 255)
        badCardType("bounds from 0 with the upper above the lower, a rate of 1 to 100 and a memo of 255 characters expected");
    sqlite3* h = c.handle();
    const qint64 type = c.integer(4);
    qint64 autoId = c.integer(3);
    const bool typeAuto =
        store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ? AND AutoDiscount = 1)"), {type}).toBool();
    const bool bandExists = mode == QLatin1String("A") ||
                            store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACY WHERE AutoID = ?)"), {autoId}).toBool();
    if (!typeAuto || !bandExists) {
        c.setResult(-1);
        return;
    }
    if (mode == QLatin1String("A"))
        autoId = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(AutoID), 0) + 1 FROM AAAAACY")).toLongLong();
    if (store::scalar(h, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AAAAACY WHERE MemberTypeID = ? AND AutoID <> ? "
                                        "AND DiscountBegin < ? AND ? < DiscountEnd)"),
                      {type, autoId, to, from})
            .toBool()) {
        c.setResult(-2);
        return;
    }
    const bool stored = mode == QLatin1String("A")
        ? md::runQuiet(h, QStringLiteral("INSERT INTO AAAAACY(AutoID, MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate, Memo) "
                                         "VALUES(?, ?, ?, ?, ?, ?)"),
                       {autoId, type, from, to, rate, c.text(8)})
        : md::runQuiet(h, QStringLiteral("UPDATE AAAAACY SET MemberTypeID = ?, DiscountBegin = ?, DiscountEnd = ?, DiscountRate = ?, "
                                         "Memo = ? WHERE AutoID = ?"),
                       {type, from, to, rate, c.text(8), autoId});
    if (!stored)
        throw MethodError("the discount band could not be stored");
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
    r.add({1028, QStringLiteral("SrvSaveCardType"), Access::Operator, Tx::Write, membercards::saveCardType});
    r.add({0, QStringLiteral("SrvSaveCardTypeCategory"), Access::Operator, Tx::Write, membercards::saveCardTypeCategory});
    r.add({3047, QStringLiteral("SrvQueryCountedGoods"), Access::Operator, Tx::None, membercards::queryCountedGoods});
    r.add({3048, QStringLiteral("SrvSaveCountedGoods"), Access::Operator, Tx::Write, membercards::saveCountedGoods});
    r.add({1026, QStringLiteral("SrvSaveAutoDiscount"), Access::Operator, Tx::Write, membercards::saveAutoDiscount});
}

} // namespace server
