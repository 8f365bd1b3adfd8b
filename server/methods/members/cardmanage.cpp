// The card management list's methods: the rows of its six views (1196, 1331), deleting a card,
// card type or discount band (1058), and the card-table writes of its actions (state, spending
// clear), which the client would otherwise send as SQL. Cards come through the operator's card
// view, so a card the operator may not see is neither listed nor changed.
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

namespace server::cardmanage {

namespace {

QString visibleCards(Call& c)
{
    return schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId());
}

// The card layout's fields (views C and B) over the visible cards `A`.
QString cardRowsSql(Call& c, const QString& extraColumns, const QString& where)
{
    return QStringLiteral(
               "SELECT A.CardID, A.MemberTypeID, A.ClientID, A.CardNo AS CARDNO, IFNULL(A.HandOutDate, '') AS HandOutDate, "
               "IFNULL(A.ValidDate, '') AS ValidDate, IFNULL(T.MemberTypeName, '') AS MemberTypeName, IFNULL(A.CardState, 0) AS CardState, "
               "P.LongName AS LongName, IFNULL(A.HolderName, '') AS HolderName, IFNULL(A.BalanceMoney, 0) AS BalanceMoney, "
               "IFNULL(A.IntegralFirst, 0) AS IntegralFirst, A.HolderID AS HolderID, IFNULL(V.LongName, '') AS CarName, "
               "IFNULL(V.VINNumber, '') AS VINNumber, IFNULL(A.HolderBirth, '') AS HolderBirth, IFNULL(A.HolderLunar, '') AS HolderLunar, "
               "IFNULL(A.IsBirthLunar, 0) AS IsBirthLunar, IFNULL(A.HolderTel, '') AS HolderTel, IFNULL(A.HolderSex, 0) AS HolderSex, "
               "IFNULL(A.HolderRank, '') AS HolderRank, IFNULL(A.HolderAdd, '') AS HolderAdd, IFNULL(A.DirectSell, '') AS DirectSell, "
               "IFNULL(A.Memo, '') AS Memo, IFNULL(A.BalanceMoney, 0) AS SumTo, IFNULL(A.LargessSumTo, 0) AS LargessSumTo%1 FROM %2 A LEFT JOIN AAAAACZ T ON T.MemberTypeID = A.MemberTypeID "
               "LEFT JOIN AAAAABY P ON P.SelfID = A.ClientID LEFT JOIN AAAABZI V ON V.IndexID = A.CarID %3 ORDER BY A.CardNo, A.CardID")
        .arg(extraColumns, visibleCards(c), where);
}

// Cards whose solar birthday falls within the next `days` days (today included), and every
// card on a lunar birthday, whose window the client works out from the lunar calendar.
const QString kBirthdayWhere = QStringLiteral(
    "WHERE IFNULL(A.IsBirthLunar, 0) = 1 OR (IFNULL(A.HolderBirth, '') <> '' AND ("
    "SELECT MIN(julianday(date(CAST(strftime('%Y', 'now', 'localtime') + y AS TEXT) || substr(date(A.HolderBirth), 5))) "
    "- julianday(date('now', 'localtime'))) FROM (SELECT 0 AS y UNION ALL SELECT 1) "
    "WHERE julianday(date(CAST(strftime('%Y', 'now', 'localtime') + y AS TEXT) || substr(date(A.HolderBirth), 5))) "
    ">= julianday(date('now', 'localtime'))) BETWEEN 0 AND ?)");

const QString kSpendingColumns = QStringLiteral(
    ", IFNULL(T.Extend, '') AS Extend, IFNULL(T.LimitSumTo, 0) AS LimitSumTo, IFNULL(T.LimitCount, 0) AS LimitCount, "
    "IFNULL(T.LimitPeriodTime, 0) AS LimitPeriodTime, IFNULL(T.LimitUserBegin, 0) AS LimitUserBegin, "
    "IFNULL(T.LimitUserEnd, 0) AS LimitUserEnd, IFNULL(A.UsedCount, 0) AS UsedCount, "
    "MAX(IFNULL(T.LimitCount, 0) - IFNULL(A.UsedCount, 0), 0) AS LastCount, IFNULL(A.LastDate, '') AS LastDate, "
    "IFNULL(A.LastSumTo, 0) AS LastSumTo, IFNULL(A.LastRate, 0) AS LastRate, IFNULL(A.LastDiscountSumTo, 0) AS LastDiscountSumTo, "
    "IFNULL(A.NowSumTo, 0) AS NowSumTo, IFNULL(A.NowRate, 0) AS NowRate, IFNULL(A.NowDiscountSumTo, 0) AS NowDiscountSumTo");

// (1196) user, company, view letter, birthday days, var result: the view's rows on BasicProvider.
// The type and band views serve the editors and pickers too and need no list right.
void memberCardLists(Call& c)
{
    md::requireArgs(c, 5, "SrvMemberCardLists");
    c.requireOwnUser(0);
    const QString view = c.text(2).trimmed().toUpper();
    sqlite3* h = c.handle();
    QString sql;
    QVariantList binds;
    if (view == QLatin1String("T")) {
        sql = QStringLiteral("SELECT * FROM AAAAACZ ORDER BY MemberTypeID");
    } else if (view == QLatin1String("R")) {
        sql = QStringLiteral("SELECT D.AutoID, D.MemberTypeID, IFNULL(T.MemberTypeName, '') AS MemberTypeName, IFNULL(D.DiscountBegin, 0) "
                             "AS DiscountBegin, IFNULL(D.DiscountEnd, 0) AS DiscountEnd, IFNULL(D.DiscountRate, 0) AS DiscountRate, "
                             "IFNULL(D.Memo, '') AS Memo FROM AAAAACY D LEFT JOIN AAAAACZ T ON T.MemberTypeID = D.MemberTypeID "
                             "ORDER BY D.MemberTypeID, D.DiscountBegin, D.AutoID");
    } else if (view == QLatin1String("C")) {
        md::requireRight(c, 321, 1);
        sql = cardRowsSql(c, QString(), QString());
    } else if (view == QLatin1String("B")) {
        md::requireRight(c, 321, 1);
        bool ok = false;
        const int days = c.arg(3).toInt(&ok);
        sql = cardRowsSql(c, QString(), kBirthdayWhere);
        binds << (ok && days > 0 ? days : 0);
    } else if (view == QLatin1String("S")) {
        md::requireRight(c, 322, 1);
        sql = cardRowsSql(c, kSpendingColumns, QString());
    } else {
        throw MethodError("malformed arguments: view letter C, B, S, T or R expected");
    }
    c.setResult(md::prepareRowsOrThrow(c, md::kBasicProvider, h, sql, binds));
}

// (1331) user, company, operator mode (0 summed, 1 per operator), start date, end date, var
// result: per card (and operator) the period's log movements on BasicProvider. Top-ups through
// the cash account count as cash, every other account as bank.
void storedValueSummary(Call& c)
{
    md::requireArgs(c, 6, "SrvStoredValueSummary");
    c.requireOwnUser(0);
    md::requireRight(c, 322, 1);
    const QDate from = QDate::fromString(c.text(3).left(10), Qt::ISODate), to = QDate::fromString(c.text(4).left(10), Qt::ISODate);
    if (!from.isValid() || !to.isValid() || to < from)
        throw MethodError("malformed arguments: a period of two dates, the end not before the start, expected");
    const bool perOperator = c.integer(2) == 1;
    sqlite3* h = c.handle();
    QString cash = bills::systemAccount(h, QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    if (cash.isEmpty())
        cash = QStringLiteral("0000100003");
    const QString person = perOperator ? QStringLiteral("IFNULL(E.LongName, L.AuditingMan)") : QStringLiteral("''");
    const QString sql = QStringLiteral(
        "SELECT A.CardNo AS MemberCode, IFNULL(T.MemberTypeName, '') AS MemberTypeName, IFNULL(A.HolderName, '') AS HolderName, "
        "IFNULL(P.LongName, '') AS ClientName, IFNULL(A.HolderTel, '') AS HolderTel, %1 AS PersonName, "
        "SUM(CASE WHEN L.Type IN (2, 3) AND L.AccountName = ?1 THEN L.SaveSumTo ELSE 0 END) AS MoneySaveXJ, "
        "SUM(CASE WHEN L.Type IN (2, 3) AND L.AccountName <> ?1 THEN L.SaveSumTo ELSE 0 END) AS MoneySaveYH, "
        "SUM(CASE WHEN L.Type = 4 THEN -L.SaveSumTo ELSE 0 END) AS MoneyDrowOut, "
        "SUM(CASE WHEN L.Type = 0 THEN -L.SaveSumTo ELSE 0 END) AS MoneyBuyBill, "
        "SUM(CASE WHEN L.Type = 1 THEN L.SaveSumTo ELSE 0 END) AS MoneyBackBill, "
        "IFNULL(A.BalanceMoney, 0) AS BalanceMoney, SUM(IFNULL(L.LargessSumTo, 0)) AS LargessSumTo, "
        "IFNULL(A.LastSumTo, 0) AS LastSumTo "
        "FROM AAAAABV L JOIN %2 A ON A.CardID = L.CardID LEFT JOIN AAAAACZ T ON T.MemberTypeID = A.MemberTypeID "
        "LEFT JOIN AAAAABY P ON P.SelfID = A.ClientID LEFT JOIN AAAAADG E ON E.SelfID = L.AuditingMan "
        "WHERE L.Type IN (0, 1, 2, 3, 4) AND date(L.DateTimes) BETWEEN ?2 AND ?3 "
        "GROUP BY A.CardID%3 ORDER BY A.CardNo, PersonName")
                            .arg(person, visibleCards(c), perOperator ? QStringLiteral(", L.AuditingMan") : QString());
    c.setResult(md::prepareRowsOrThrow(c, md::kBasicProvider, h, sql,
                                       {cash, from.toString(Qt::ISODate), to.toString(Qt::ISODate)}));
}

bool exists(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    return store::scalar(h, QStringLiteral("SELECT EXISTS(%1)").arg(sql), binds).toBool();
}

// (1058) user, company, view letter C/R/T, record ID, var result: 0 deleted, -5 the card or
// type is in use (log, bills, spending, cards of the type), -6 the card holds stored value,
// -1 no such record.
void deleteMemberRecord(Call& c)
{
    md::requireArgs(c, 5, "SrvDeleteMemberRecord");
    c.requireOwnUser(0);
    const QString view = c.text(2).trimmed().toUpper();
    const qint64 id = c.integer(3);
    sqlite3* h = c.handle();
    if (view == QLatin1String("C")) {
        md::requireRight(c, 321, 3);
        store::Stmt q(h, QStringLiteral("SELECT IFNULL(BalanceMoney, 0), IFNULL(LargessSumTo, 0) FROM %1 A WHERE CardID = ?").arg(visibleCards(c)));
        q.bind(1, id);
        if (!q.step()) {
            c.setResult(-1);
            return;
        }
        if (qAbs(q.real(0)) > 0.00001 || qAbs(q.real(1)) > 0.00001) {
            c.setResult(-6);
            return;
        }
        q.reset();
        if (exists(h, QStringLiteral("SELECT 1 FROM AAAAABV WHERE CardID = ?1 UNION ALL SELECT 1 FROM AAAAABG WHERE VipCardID = ?1 "
                                     "UNION ALL SELECT 1 FROM AAAAACQ WHERE MemberCardID = ?1"),
                   {id})) {
            c.setResult(-5);
            return;
        }
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAACW WHERE CardID = ?"), {id}))
            throw MethodError("the card could not be deleted");
    } else if (view == QLatin1String("T")) {
        md::requireRight(c, 323, 3);
        if (!exists(h, QStringLiteral("SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?"), {id})) {
            c.setResult(-1);
            return;
        }
        if (exists(h, QStringLiteral("SELECT 1 FROM AAAAACW WHERE MemberTypeID = ?1 UNION ALL SELECT 1 FROM AAAAABV WHERE MemberTypeID = ?1"),
                   {id})) {
            c.setResult(-5);
            return;
        }
        // The type's own rows go with it: its bands, counted goods and points rules.
        for (const char* sql : {"DELETE FROM AAAAACY WHERE MemberTypeID = ?", "DELETE FROM AAAACFF WHERE CardTypeID = ?",
                                "DELETE FROM AAAAACS WHERE MemberTypeID = ?", "DELETE FROM AAAAACZ WHERE MemberTypeID = ?"})
            if (!md::runQuiet(h, QString::fromLatin1(sql), {id}))
                throw MethodError("the card type could not be deleted");
    } else if (view == QLatin1String("R")) {
        md::requireRight(c, 324, 3);
        if (!exists(h, QStringLiteral("SELECT 1 FROM AAAAACY WHERE AutoID = ?"), {id})) {
            c.setResult(-1);
            return;
        }
        if (!md::runQuiet(h, QStringLiteral("DELETE FROM AAAAACY WHERE AutoID = ?"), {id}))
            throw MethodError("the discount band could not be deleted");
    } else {
        throw MethodError("malformed arguments: view letter C, R or T expected");
    }
    c.setResult(0);
}

// The visible card of `id`, or 0.
qint64 visibleCard(Call& c, qint64 id)
{
    return store::scalar(c.handle(), QStringLiteral("SELECT CardID FROM %1 A WHERE CardID = ?").arg(visibleCards(c)), {id}).toLongLong();
}

// User, company, CardID, state (0 in use, 1 stopped, 2 lost), var result: 0 set, -1 no such card.
void setCardState(Call& c)
{
    md::requireArgs(c, 5, "SrvSetMemberCardState");
    c.requireOwnUser(0);
    md::requireRight(c, 321, 2);
    bool ok = false;
    const int state = c.arg(3).toInt(&ok);
    if (!ok || state < 0 || state > 2)
        throw MethodError("malformed arguments: card state 0, 1 or 2 expected");
    const qint64 card = visibleCard(c, c.integer(2));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACW SET CardState = ? WHERE CardID = ?"), {state, card}))
        throw MethodError("the card state could not be stored");
    c.setResult(0);
}

// User, company, CardID, var result: the card's spending statistics and details cleared; 0, or
// -1 no such card. Stored value and points stay.
void clearCardSpending(Call& c)
{
    md::requireArgs(c, 4, "SrvClearCardSpending");
    c.requireOwnUser(0);
    md::requireRight(c, 321, 2);
    const qint64 card = visibleCard(c, c.integer(2));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACW SET LastDate = '', LastSumTo = 0, LastRate = 0, LastDiscountSumTo = 0, "
                                                 "NowSumTo = 0, NowRate = 0, NowDiscountSumTo = 0, UsedCount = 0, PeriodSumTo = 0 "
                                                 "WHERE CardID = ?"),
                      {card})
        || !md::runQuiet(c.handle(), QStringLiteral("DELETE FROM AAAAACQ WHERE MemberCardID = ?"), {card}))
        throw MethodError("the card's spending could not be cleared");
    c.setResult(0);
}

// User, company, mode letter (A issue, M modify), CardID, car IndexID as text ("0" none),
// introducer partner ID, var result: the repair edition's car and introducer of a card, and the
// car's own card link. 0, -1 no such card, -2 no such car, -3 no such partner.
void linkMemberCardCar(Call& c)
{
    md::requireExactArgs(c, 7, "SrvLinkMemberCardCar");
    c.requireOwnUser(0);
    md::requireRight(c, c.text(2) == QLatin1String("A") ? 320 : 323, 1);
    const qint64 card = visibleCard(c, c.integer(3));
    if (card == 0) {
        c.setResult(-1);
        return;
    }
    sqlite3* h = c.handle();
    const QString carText = c.text(4).trimmed();
    bool numeric = false;
    const qint64 car = carText.isEmpty() ? 0 : carText.toLongLong(&numeric);
    if ((!carText.isEmpty() && !numeric) || car < 0 || (car > 0 && !exists(h, QStringLiteral("SELECT 1 FROM AAAABZI WHERE IndexID = ?"), {car}))) {
        c.setResult(-2);
        return;
    }
    const QString introducer = c.text(5).trimmed();
    if (!introducer.isEmpty() && !exists(h, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ?"), {introducer})) {
        c.setResult(-3);
        return;
    }
    if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET CarID = ?, IntroducerID = ? WHERE CardID = ?"),
                      {QString::number(car), introducer, card})
        || (car > 0 && !md::runQuiet(h, QStringLiteral("UPDATE AAAABZI SET VipCardID = ? WHERE IndexID = ?"), {card, car})))
        throw MethodError("the card's car could not be stored");
    c.setResult(0);
}

// User, company, MemberTypeID, item discount (1..100), member preference (0 items, 1 work
// types, 2 fixed), var result: the repair edition's columns of the type; the scheme names are
// emptied, as every save of the type's base settings does. 0, or -1 no such type.
void saveCardTypeRepair(Call& c)
{
    md::requireArgs(c, 6, "SrvSaveCardTypeRepair");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    bool okDiscount = false, okKind = false;
    const int discount = c.arg(3).toInt(&okDiscount), kind = c.arg(4).toInt(&okKind);
    if (!okDiscount || !okKind || discount < 1 || discount > 100 || kind < 0 || kind > 2)
        throw MethodError("malformed arguments: an item discount of 1 to 100 and a preference of 0 to 2 expected");
    const qint64 type = c.integer(2);
    if (!exists(c.handle(), QStringLiteral("SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?"), {type})) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACZ SET RepairDiscount = ?, MemberPreferentialType = ?, MemberPreferentialName = '', "
                                                 "WorkTypePreferentialName = '', RepairPreferentialName = '' WHERE MemberTypeID = ?"),
                      {discount, kind, type}))
        throw MethodError("the card type could not be stored");
    c.setResult(0);
}

// A number of at most `most` characters, 0 for a blank; false when it is none.
bool pointsNumber(const QString& text, int most, double* out)
{
    const QString t = text.trimmed();
    bool ok = true;
    *out = t.isEmpty() ? 0 : t.toDouble(&ok);
    return ok && t.size() <= most && *out >= 0;
}

// User, company, points mode (0 by goods, 1 by bill amount), promotions earn none (0/1), the
// rules as "MemberTypeID,PerMoney,Integral,BaseMoney" lines joined by ";", points per rebate,
// rebate, var result: the rules replaced as a whole, 0; -1 a value out of range. All or nothing;
// changing the rules takes the modify kind of the points right.
void savePointsRules(Call& c)
{
    md::requireArgs(c, 8, "SrvSavePointsRules");
    c.requireOwnUser(0);
    md::requireRight(c, 321, 2);
    sqlite3* h = c.handle();
    const int mode = c.arg(2).toInt(), promotion = c.arg(3).toInt();
    double perIntegral = 0, money = 0;
    if ((mode != 0 && mode != 1) || (promotion != 0 && promotion != 1) || !pointsNumber(c.text(5), 6, &perIntegral)
        || !pointsNumber(c.text(6), 6, &money)) {
        c.setResult(-1);
        return;
    }
    QList<QVariantList> rules;
    for (const QString& line : c.text(4).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = line.split(QLatin1Char(','));
        double per = 0, points = 0, base = 0;
        bool typeOk = false;
        const qint64 type = v.value(0).toLongLong(&typeOk);
        if (v.size() != 4 || !typeOk || !pointsNumber(v[1], 4, &per) || !pointsNumber(v[2], 4, &points) || !pointsNumber(v[3], 6, &base)
            || !exists(h, QStringLiteral("SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?"), {type})) {
            c.setResult(-1);
            return;
        }
        rules << QVariantList{type, per, points, base};
    }
    const std::pair<const char*, const char*> params[] = {{"MemberIntegralMode", "会员卡积分模式"}, {"PromotionNoIntegral", "促销商品不积分"}};
    const int values[] = {mode, promotion};
    for (int i = 0; i < 2; ++i)
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, ?) "
                                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"),
                          {QString::fromLatin1(params[i].first), QString::number(values[i]), QString::fromUtf8(params[i].second)}))
            throw MethodError("the points mode could not be stored");
    bool stored = md::runQuiet(h, QStringLiteral("DELETE FROM AAAAACS")) && md::runQuiet(h, QStringLiteral("DELETE FROM AAAAACR"));
    for (const QVariantList& r : rules)
        stored = stored && md::runQuiet(h, QStringLiteral("INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(?, ?, ?, ?)"), r);
    stored = stored && md::runQuiet(h, QStringLiteral("INSERT INTO AAAAACR(PerIntegral, Money) VALUES(?, ?)"), {perIntegral, money});
    if (!stored)
        throw MethodError("the points rules could not be stored");
    c.setResult(0);
}

// User, company, var result: every goods earns points by its own setting; 0.
void setAllGoodsIntegral(Call& c)
{
    md::requireArgs(c, 3, "SrvSetAllGoodsIntegral");
    c.requireOwnUser(0);
    md::requireRight(c, 321, 2);
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAAFT SET IsWareIntegral = 1 WHERE IFNULL(NodeSum, 0) = 0")))
        throw MethodError("the goods could not be changed");
    c.setResult(0);
}

// (1347) user, company, log letter (C stored value, I points), card number (empty: all), start,
// end, var result: the log rows of the period on QueryProvider, 0. Any of the card list rights
// lets the operator read the log of the cards he may see.
void memberCardLog(Call& c)
{
    md::requireArgs(c, 7, "SrvMemberCardLog");
    c.requireOwnUser(0);
    if (!md::holdsRight(c, 320, 1) && !md::holdsRight(c, 321, 1) && !md::holdsRight(c, 322, 1))
        md::requireRight(c, 320, 1);
    const QString letter = c.text(2).trimmed().toUpper();
    if (letter != QLatin1String("C") && letter != QLatin1String("I"))
        throw MethodError("malformed arguments: log letter C or I expected");
    const QString from = c.text(4).left(10), to = c.text(5).left(10);
    if (!QDate::fromString(from, Qt::ISODate).isValid() || !QDate::fromString(to, Qt::ISODate).isValid())
        throw MethodError("malformed arguments: a period of two dates expected");
    QVariantList binds{from, to};
    QString where = letter == QLatin1String("C") ? QStringLiteral("L.Type BETWEEN 0 AND 9") : QStringLiteral("L.Type BETWEEN 10 AND 15");
    if (!c.text(3).trimmed().isEmpty()) {
        where += QStringLiteral(" AND TRIM(A.CardNo) = ?3");
        binds << c.text(3).trimmed();
    }
    const QString sql = QStringLiteral(
        "SELECT IFNULL(A.CardNo, L.CardNo) AS CardNo, IFNULL(T.MemberTypeName, IFNULL(L.MemberTypeName, '')) AS MemberTypeName, "
        "IFNULL(L.HolderName, '') AS HolderName, IFNULL(L.ClientName, '') AS ClientName, IFNULL(E.LongName, IFNULL(L.AuditingMan, '')) "
        "AS AuditingMan, IFNULL(L.Type, 0) AS Type, IFNULL(L.Number, '') AS Number, IFNULL(L.DateTimes, '') AS DateTimes, "
        "IFNULL(M.LongName, IFNULL(L.AccountName, '')) AS AccountName, IFNULL(L.SaveSumTo, 0) AS SaveSumTo, "
        "IFNULL(L.LastSaveSumTo, 0) AS LastSaveSumTo, IFNULL(L.NextSaveSumTo, 0) AS NextSaveSumTo, IFNULL(L.LargessSumTo, 0) AS LargessSumTo, "
        "IFNULL(L.PayerName, '') AS PayerName, IFNULL(L.PayerIdentity, '') AS PayerIdentity, IFNULL(L.PayerMemo, '') AS PayerMemo, "
        "IFNULL(L.IntegralSumTo, 0) AS IntegralSumTo, IFNULL(L.ModalMemo, '') AS ModalMemo, IFNULL(L.BillID, 0) AS BillID, "
        "IFNULL(L.BillType, 0) AS BillType, IFNULL(L.CyBillID, 0) AS CyBillID "
        "FROM AAAAABV L JOIN %1 A ON A.CardID = L.CardID LEFT JOIN AAAAACZ T ON T.MemberTypeID = A.MemberTypeID "
        "LEFT JOIN AAAAADG E ON E.SelfID = L.AuditingMan LEFT JOIN AAAAAAC M ON M.SelfID = L.AccountName "
        "WHERE %2 AND date(L.DateTimes) BETWEEN ?1 AND ?2 ORDER BY L.DateTimes, L.IndexID")
                            .arg(visibleCards(c), where);
    const int rows = md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, binds);
    c.setResult(rows >= 0 ? 0 : rows);
}

// The repair edition's schemes of a card type: the member package (G), work-type discounts (W)
// and item discounts (M), one table each.
struct SchemeKind {
    char letter;
    const char* table;
};
const SchemeKind kSchemeKinds[] = {{'G', "AAAABZS"}, {'W', "AAAACAT"}, {'M', "AAAABZU"}};

QString schemeTable(const QString& letter)
{
    for (const SchemeKind& k : kSchemeKinds)
        if (letter == QLatin1Char(k.letter))
            return QString::fromLatin1(k.table);
    throw MethodError("malformed arguments: scheme kind G, W or M expected");
}

// (10181) user, company, kind, MemberTypeID, var result: the type's rows of the kind on
// QueryProvider.
void querySchemeRows(Call& c)
{
    md::requireArgs(c, 5, "SrvQuerySchemeRows");
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    const QString table = schemeTable(kind);
    QString sql;
    if (kind == QLatin1String("W"))
        sql = QStringLiteral("SELECT IndexID, WorkTypeName, Discount FROM AAAACAT WHERE MemberTypeID = ? ORDER BY IndexID");
    else
        sql = QStringLiteral("SELECT S.IndexID, S.RepairID, IFNULL(R.LongName, '') AS RepairName, %1 FROM %2 S "
                             "LEFT JOIN AAAACAI R ON R.IndexID = S.RepairID WHERE S.MemberTypeID = ? ORDER BY S.IndexID")
                  .arg(kind == QLatin1String("G") ? QStringLiteral("S.FreeType, S.Quantity") : QStringLiteral("S.Discount"), table);
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {c.integer(3)});
    c.setResult(0);
}

// (10182) user, company, A/M, kind, IndexID, '', item or work-type name, RepairID, '', count or
// discount, MemberTypeID, free type, package, work-type and item scheme names, var result: 0
// stored, -1 no such type, row or repair item.
void saveSchemeRow(Call& c)
{
    md::requireArgs(c, 16, "SrvSaveSchemeRow");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    sqlite3* h = c.handle();
    const QString mode = c.text(2), kind = c.text(3).trimmed().toUpper();
    const QString table = schemeTable(kind);
    if (mode != QLatin1String("A") && mode != QLatin1String("M"))
        throw MethodError("malformed arguments: mode A or M expected");
    bool ok = false;
    const double value = c.text(9).trimmed().toDouble(&ok);
    const int freeType = c.arg(11).toInt();
    const QString workType = c.text(6).trimmed();
    if (!ok || value < 0 || (kind != QLatin1String("G") && value > 100) || (kind == QLatin1String("G") && (freeType < 0 || freeType > 2))
        || (kind == QLatin1String("W") && (workType.isEmpty() || workType.size() > 50)))
        throw MethodError("malformed arguments: a count of 0 or more, a discount of 0 to 100 and a free type of 0 to 2 expected");
    const qint64 type = c.integer(10), index = c.integer(4), repair = c.integer(7);
    if (!exists(h, QStringLiteral("SELECT 1 FROM AAAAACZ WHERE MemberTypeID = ?"), {type})
        || (kind != QLatin1String("W") && !exists(h, QStringLiteral("SELECT 1 FROM AAAACAI WHERE IndexID = ?"), {repair}))
        || (mode == QLatin1String("M")
            && !exists(h, QStringLiteral("SELECT 1 FROM %1 WHERE IndexID = ? AND MemberTypeID = ?").arg(table), {index, type}))) {
        c.setResult(-1);
        return;
    }
    QString sql;
    QVariantList binds;
    if (kind == QLatin1String("G")) {
        sql = mode == QLatin1String("A") ? QStringLiteral("INSERT INTO AAAABZS(MemberTypeID, RepairID, FreeType, Quantity) VALUES(?, ?, ?, ?)")
                                         : QStringLiteral("UPDATE AAAABZS SET MemberTypeID = ?, RepairID = ?, FreeType = ?, Quantity = ? WHERE IndexID = ?");
        binds = {type, repair, freeType, freeType == 1 ? 0.0 : value};
    } else if (kind == QLatin1String("W")) {
        sql = mode == QLatin1String("A") ? QStringLiteral("INSERT INTO AAAACAT(MemberTypeID, WorkTypeName, Discount) VALUES(?, ?, ?)")
                                         : QStringLiteral("UPDATE AAAACAT SET MemberTypeID = ?, WorkTypeName = ?, Discount = ? WHERE IndexID = ?");
        binds = {type, workType, value};
    } else {
        sql = mode == QLatin1String("A") ? QStringLiteral("INSERT INTO AAAABZU(MemberTypeID, RepairID, Discount) VALUES(?, ?, ?)")
                                         : QStringLiteral("UPDATE AAAABZU SET MemberTypeID = ?, RepairID = ?, Discount = ? WHERE IndexID = ?");
        binds = {type, repair, value};
    }
    if (mode == QLatin1String("M"))
        binds << index;
    // The scheme names belong to the type.
    if (!md::runQuiet(h, sql, binds)
        || !md::runQuiet(h, QStringLiteral("UPDATE AAAAACZ SET MemberPreferentialName = ?, WorkTypePreferentialName = ?, "
                                           "RepairPreferentialName = ? WHERE MemberTypeID = ?"),
                         {c.text(12).trimmed(), c.text(13).trimmed(), c.text(14).trimmed(), type}))
        throw MethodError("the scheme row could not be stored");
    c.setResult(0);
}

// (10183) user, company, kind, IndexID, var result: 0 removed, -1 cards of the row's type use it.
void deleteSchemeRow(Call& c)
{
    md::requireArgs(c, 5, "SrvDeleteSchemeRow");
    c.requireOwnUser(0);
    md::requireRight(c, 323, 1);
    sqlite3* h = c.handle();
    const QString table = schemeTable(c.text(2).trimmed().toUpper());
    const qint64 index = c.integer(3);
    if (exists(h, QStringLiteral("SELECT 1 FROM AAAAACW W JOIN %1 S ON S.MemberTypeID = W.MemberTypeID WHERE S.IndexID = ?").arg(table), {index})) {
        c.setResult(-1);
        return;
    }
    if (!md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE IndexID = ?").arg(table), {index}))
        throw MethodError("the scheme row could not be removed");
    c.setResult(0);
}

// 1318: user, company, (unused text), start, end, var result: the cards issued in the period by
// buying unit and par value (right 321) on QueryProvider. Cards of one unit with two par values
// make two rows, so that count times par value is what they were sold for.
void cardIssueStat(Call& c)
{
    md::requireArgs(c, 6, "SrvCardIssueStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 321, 1);
    const QString from = c.text(3).left(10), to = c.text(4).left(10);
    if (!QDate::fromString(from, Qt::ISODate).isValid() || !QDate::fromString(to, Qt::ISODate).isValid())
        return c.refuse(-1, QStringLiteral("a period of two dates expected"));
    // One company's cards, or every company's for an empty one: a card is of the company that
    // issued it, the company of its issue bill, else of the operator who issued it; a card of
    // neither counts for every company.
    QString company = c.text(1).trimmed();
    if (company == md::kRoot)
        company.clear();
    const QString sql = QStringLiteral(
        "WITH w AS (SELECT k.*, COALESCE((SELECT g.CompanyID FROM AAAAABV v JOIN AAAAABG g ON g.BillID = v.BillID "
        "WHERE v.CardID = k.CardID AND v.Type = 2 AND IFNULL(v.BillID, 0) <> 0 ORDER BY v.IndexID LIMIT 1), "
        "(SELECT e.CompanyID FROM AAAAADG e WHERE e.SelfID = k.OperatorID), '') AS IssueCompany FROM AAAAACW k) "
        "SELECT IFNULL(b.LongName, '') AS ClientName, IFNULL(b.Linkman, '') AS Linkman, IFNULL(b.Telephone, '') AS Telephone, "
        "IFNULL(b.Address, '') AS Address, COUNT(*) AS CarCount, IFNULL(w.CardMemberParValue, 0) AS CardMemberParValue, "
        "SUM(IFNULL(w.LargessSumTo, 0)) AS LargessSumTo FROM w LEFT JOIN AAAAABY b ON b.SelfID = w.ClientID "
        "WHERE substr(w.HandOutDate, 1, 10) BETWEEN ?1 AND ?2 AND (?3 = '' OR w.IssueCompany IN (?3, '')) "
        "GROUP BY w.ClientID, w.CardMemberParValue ORDER BY ClientName, CardMemberParValue");
    c.setResult(md::prepareRows(c, md::kQueryProvider, db.handle(), sql, {from, to, company}, "SrvCardIssueStat") < 0 ? -1 : 0);
}

// 3051: user, company, 0, goods ID, card ID, change (signed), var result: adds the change to the
// card's remaining free count of that counted goods (right 339 to raise, 340 to lower). -1 no such
// card or the goods is not counted for its type, -2 the count would fall below 0, -3 a change out
// of range.
void changeFreeItemCount(Call& c)
{
    md::requireArgs(c, 7, "SrvChangeFreeItemCount");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    const QString ware = c.text(3).trimmed();
    const qint64 card = c.integer(4), change = c.integer(5);
    md::requireRight(c, change < 0 ? 340 : 339, 1);
    if (change < -1000000 || change > 1000000)
        return c.refuse(-3, QStringLiteral("change out of range"));
    const QVariant typeCount = md::value(db, QStringLiteral("SELECT F.FreeCount FROM AAAAACW W JOIN AAAACFF F ON F.CardTypeID = W.MemberTypeID "
                                                            "AND F.WareID = ? WHERE W.CardID = ?"),
                                         {ware, card});
    if (!typeCount.isValid())
        return c.refuse(-1, QStringLiteral("no such card or goods not counted for its type"));
    const QVariant own = md::value(db, QStringLiteral("SELECT FreeCount FROM AAAACFG WHERE VipCardID = ? AND WareID = ?"), {card, ware});
    const qint64 remaining = (own.isValid() ? own : typeCount).toLongLong() + change;
    if (remaining < 0)
        return c.refuse(-2, QStringLiteral("the free count would fall below 0"));
    if (change == 0)
        return c.setResult(0); // rows left untyped change nothing
    const bool ok = own.isValid()
                        ? md::run("cards", db, QStringLiteral("UPDATE AAAACFG SET FreeCount = ? WHERE VipCardID = ? AND WareID = ?"),
                                  {remaining, card, ware})
                        : md::run("cards", db, QStringLiteral("INSERT INTO AAAACFG(VipCardID, WareID, FreeCount) VALUES(?, ?, ?)"),
                                  {card, ware, remaining});
    c.setResult(ok ? 0 : -4);
}


// The state of a card as the free-item views show it.
const char* const kCardStateText = "CASE IFNULL(A.CardState, 0) WHEN 0 THEN '正常' WHEN 1 THEN '停用' WHEN 2 THEN '挂失' END";

// 3049: user, company, (unused text), var result: every visible card with each counted goods of
// its type (right 322) on QueryProvider. UseCount is what the card has used of the type's free
// count; a card raised above it shows a negative use.
void freeItemUsageStat(Call& c)
{
    md::requireArgs(c, 4, "SrvFreeItemUsageStat");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 322, 1);
    const QString sql = QStringLiteral(
        "SELECT A.CardNo AS CardNO, IFNULL(T.MemberTypeName, '') AS MemberTypeName, %1 AS CardState, "
        "IFNULL(substr(A.HandOutDate, 1, 10), '') AS HandOutDate, IFNULL(substr(A.ValidDate, 1, 10), '') AS ValidDate, "
        "IFNULL(P.LongName, '') AS ClientName, IFNULL(A.HolderName, '') AS HolderName, IFNULL(A.HolderTel, '') AS HolderTel, "
        "IFNULL(W.CodeName, '') AS PCodeName, IFNULL(W.LongName, '') AS PLongName, IFNULL(F.FreeCount, 0) AS FreeCount, "
        "IFNULL(F.FreeCount, 0) - IFNULL(G.FreeCount, IFNULL(F.FreeCount, 0)) AS UseCount, "
        "IFNULL(G.FreeCount, IFNULL(F.FreeCount, 0)) AS SurplusCount "
        "FROM %2 A JOIN AAAACFF F ON F.CardTypeID = A.MemberTypeID LEFT JOIN AAAAACZ T ON T.MemberTypeID = A.MemberTypeID "
        "LEFT JOIN AAAAABY P ON P.SelfID = A.ClientID LEFT JOIN AAAAAFT W ON W.SelfID = F.WareID "
        "LEFT JOIN AAAACFG G ON G.VipCardID = A.CardID AND G.WareID = F.WareID ORDER BY A.CardNo, W.CodeName, F.WareID")
        .arg(QString::fromUtf8(kCardStateText), visibleCards(c));
    c.setResult(md::prepareRows(c, md::kQueryProvider, db.handle(), sql, {}, "SrvFreeItemUsageStat") < 0 ? -1 : 0);
}

// 3050: user, company ('' all), begin, end (the day after the last, 0:00), card number ('' all),
// card type ID (0 all), var result: the counted free goods taken on the period's posted sales
// and completed till bills of visible cards (right 322) on QueryProvider; returns, and the red
// copies that reverse a sale, count negative.
void freeItemUsageDetail(Call& c)
{
    md::requireArgs(c, 7, "SrvFreeItemUsageDetail");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, 322, 1);
    const auto day = [&](int i) {
        const QString t = c.text(i).trimmed();
        const QDateTime at = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return at.isValid() ? at.date() : QDate::fromString(t, Qt::ISODate);
    };
    const QDate from = day(2), to = day(3);
    if (!from.isValid() || !to.isValid())
        return c.refuse(-1, QStringLiteral("a period of two date-times expected"));
    const QString cardNo = c.text(4).trimmed();
    if (cardNo.size() > 50)
        throw MethodError("malformed arguments: a card number longer than 50 characters");
    const QString sql = QStringLiteral(
        "WITH f AS (SELECT g.Number, g.Date, g.CompanyID, g.VipCardID, l.WareID, "
        "ABS(IFNULL(l.Quantity, 0)) * (CASE WHEN g.BillType IN (116, 118, 227) THEN -1 ELSE 1 END) "
        "* (CASE WHEN IFNULL(g.RedOfBillID, 0) > 0 THEN -1 ELSE 1 END) AS Qty "
        "FROM AAAAABB l JOIN AAAAABG g ON g.BillID = l.BillID WHERE g.Draft = 2 AND IFNULL(l.IsCardFreeWare, 0) > 10000000 "
        "UNION ALL SELECT k.Number, k.Date, k.CompanyID, k.VipCardID, l.WareID, "
        "ABS(IFNULL(l.Quantity, 0)) * (CASE WHEN k.BillType = 118 THEN -1 ELSE 1 END) "
        "FROM AAAAAAZ l JOIN AAAAABK k ON k.BillID = l.BillID WHERE k.Draft = 3 AND k.StageID IS NULL "
        "AND IFNULL(l.IsCardFreeWare, 0) > 10000000) "
        "SELECT f.Number, substr(f.Date, 1, 10) AS Date, A.CardNo, IFNULL(A.HolderName, '') AS HolderName, "
        "IFNULL(A.HolderTel, '') AS HolderTel, IFNULL(T.MemberTypeName, '') AS MemberTypeName, IFNULL(P.LongName, '') AS ClientName, "
        "IFNULL(W.CodeName, '') AS PCodeName, IFNULL(W.LongName, '') AS PLongName, f.Qty AS FreeQuantity "
        "FROM f JOIN %1 A ON A.CardID = f.VipCardID LEFT JOIN AAAAACZ T ON T.MemberTypeID = A.MemberTypeID "
        "LEFT JOIN AAAAABY P ON P.SelfID = A.ClientID LEFT JOIN AAAAAFT W ON W.SelfID = f.WareID "
        "WHERE substr(f.Date, 1, 10) >= ?1 AND substr(f.Date, 1, 10) < ?2 AND (?3 = '' OR A.CardNo = ?3) AND (?4 = 0 OR A.MemberTypeID = ?4) "
        "AND (?5 = '' OR f.CompanyID = ?5) ORDER BY f.Date, f.Number, W.CodeName")
        .arg(visibleCards(c));
    // Bill dates are compared by day: some carry a time, some none.
    c.setResult(md::prepareRows(c, md::kQueryProvider, db.handle(), sql,
                                {from.toString(Qt::ISODate), to.toString(Qt::ISODate), cardNo, c.integer(5), c.text(1).trimmed()},
                                "SrvFreeItemUsageDetail")
                        < 0
                    ? -1
                    : 0);
}

} // namespace

} // namespace server::cardmanage

namespace server {

void registerCardManageMethods()
{
    Registry& r = Registry::instance();
    r.add({1196, QStringLiteral("SrvMemberCardLists"), Access::Operator, Tx::None, cardmanage::memberCardLists});
    r.add({3051, QStringLiteral("SrvChangeFreeItemCount"), Access::Operator, Tx::Write, cardmanage::changeFreeItemCount});
    r.add({3049, QStringLiteral("SrvFreeItemUsageStat"), Access::Operator, Tx::None, cardmanage::freeItemUsageStat});
    r.add({3050, QStringLiteral("SrvFreeItemUsageDetail"), Access::Operator, Tx::None, cardmanage::freeItemUsageDetail});
    r.add({1318, QStringLiteral("SrvCardIssueStat"), Access::Operator, Tx::None, cardmanage::cardIssueStat});
    r.add({1331, QStringLiteral("SrvStoredValueSummary"), Access::Operator, Tx::None, cardmanage::storedValueSummary});
    r.add({1058, QStringLiteral("SrvDeleteMemberRecord"), Access::Operator, Tx::Write, cardmanage::deleteMemberRecord});
    r.add({0, QStringLiteral("SrvSetMemberCardState"), Access::Operator, Tx::Write, cardmanage::setCardState});
    r.add({0, QStringLiteral("SrvClearCardSpending"), Access::Operator, Tx::Write, cardmanage::clearCardSpending});
    r.add({0, QStringLiteral("SrvLinkMemberCardCar"), Access::Operator, Tx::Write, cardmanage::linkMemberCardCar});
    r.add({0, QStringLiteral("SrvSaveCardTypeRepair"), Access::Operator, Tx::Write, cardmanage::saveCardTypeRepair});
    r.add({10181, QStringLiteral("SrvQuerySchemeRows"), Access::Operator, Tx::None, cardmanage::querySchemeRows});
    r.add({10182, QStringLiteral("SrvSaveSchemeRow"), Access::Operator, Tx::Write, cardmanage::saveSchemeRow});
    r.add({10183, QStringLiteral("SrvDeleteSchemeRow"), Access::Operator, Tx::Write, cardmanage::deleteSchemeRow});
    r.add({1347, QStringLiteral("SrvMemberCardLog"), Access::Operator, Tx::None, cardmanage::memberCardLog});
    r.add({0, QStringLiteral("SrvSavePointsRules"), Access::Operator, Tx::Write, cardmanage::savePointsRules});
    r.add({0, QStringLiteral("SrvSetAllGoodsIntegral"), Access::Operator, Tx::Write, cardmanage::setAllGoodsIntegral});
}

} // namespace server
