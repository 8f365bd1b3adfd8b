// What posting a bill with a member card does to the card: the stored value paid from it or
// given back, the points the bill earns, the counted free items it uses up. Every change is a
// row of the card log, whose last NextSaveSumTo is always the card's balance.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace server::bills {

namespace {

// Free-item lines carry this plus the free-item number in IsCardFreeWare.
constexpr int kFreeItemMark = 10000000;

// Bill types that take from the card. A type found in neither this list nor isCardReturn makes
// applyCardEffects leave the card alone, so a new card bill type has to be entered in one of the
// two.
bool isCardSale(int t)
{
    return t == 115 || t == 121 || t == 226 || t == 117;
}
bool isCardReturn(int t)
{
    return t == 116 || t == 118 || t == 227;
}

// Snapshot of the card taken before a change. The posting code writes the new balance back into it
// after each stored-value update, because later log rows copy their before and after figures from
// here.
struct CardRow {
    qint64 cardId = 0;
    int typeId = 0, state = 0;
    QString cardNo, typeName, holder, clientName;
    double balance = 0, overdraft = 0;
    bool canEarn = true;
};

// Gives false when the card row does not exist. The type and the client are left-joined, so a card
// whose type or client is missing still reads, with empty names and the right to earn points.
bool readCard(sqlite3* h, qint64 cardId, CardRow* c)
{
    store::Stmt& q = cachedStmt(h, QStringLiteral(
        "SELECT w.MemberTypeID, w.CardState, w.CardNo, IFNULL(t.MemberTypeName, ''), w.HolderName, IFNULL(y.LongName, ''), "
        "IFNULL(w.BalanceMoney, 0), IFNULL(w.LimitOverdrawMoney, 0), IFNULL(t.CanIntegral, 1) "
        "FROM AAAAACW w LEFT JOIN AAAAACZ t ON t.MemberTypeID = w.MemberTypeID "
        "LEFT JOIN AAAAABY y ON y.SelfID = w.ClientID WHERE w.CardID = ?"));
    q.bind(1, cardId);
    if (!q.step())
        return false;
    c->cardId = cardId;
    c->typeId = int(q.integer(0));
    c->state = int(q.integer(1));
    c->cardNo = q.text(2);
    c->typeName = q.text(3);
    c->holder = q.text(4);
    c->clientName = q.text(5);
    c->balance = q.real(6);
    c->overdraft = q.real(7);
    c->canEarn = q.integer(8) != 0;
    // The statement is shared through the cache, so it is reset once the columns are read; an open
    // cursor would stay behind otherwise.
    q.reset();
    return true;
}

// The part of the bill head that card posting needs. The applied flag mirrors CardApplied and
// keeps a bill from changing its card twice.
struct BillHead {
    qint64 cardId = 0;
    bool saveFlag = false, applied = false;
    QString number, date;
};

// The till keeps its retail bills in a table of their own.
bool isTillCardBill(int billType) { return billType == 117 || billType == 118; }

// Picks the table by bill type. Callers that pass no type, as applyCardMoney and
// reverseCardEffects do, read from AAAAABG.
bool readHead(sqlite3* h, qint64 billId, BillHead* b, int billType = 0)
{
    store::Stmt& q = cachedStmt(h, isTillCardBill(billType)
                                       ? QStringLiteral("SELECT IFNULL(VipCardID, 0), IFNULL(VipSaveFlag, 0), IFNULL(CardApplied, 0), "
                                                        "IFNULL(Number, ''), Date FROM AAAAABK WHERE BillID = ?")
                                       : QStringLiteral("SELECT IFNULL(VipCardID, 0), IFNULL(VipSaveFlag, 0), IFNULL(CardApplied, 0), "
                                                        "IFNULL(Number, ''), Date FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (!q.step())
        return false;
    b->cardId = q.integer(0);
    // The flag is read as text because 1, T and true in either case all count as set; anything
    // else, including NULL turned into 0, counts as not set.
    const QString flag = q.text(1).trimmed();
    b->saveFlag = flag == QLatin1String("1") || flag.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
                  flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    b->applied = q.integer(2) != 0;
    b->number = q.text(3);
    b->date = q.text(4);
    q.reset();
    return true;
}

// Points the bill's goods earn by the card type's rule: per goods, or from the amount of the
// goods that earn points.
double billPoints(sqlite3* h, const Stage& stage, const CardRow& card, int dec)
{
    // The result is a positive figure whatever the sign of the quantities and sums, as absolute
    // values are added up; the caller turns the sign for a return. Both totals are gathered in one
    // pass, and the mode then decides which of them counts.
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int qty = lineColumnIndex(QStringLiteral("Quantity"));
    const int taxSum = lineColumnIndex(QStringLiteral("TaxSumTo"));
    double amount = 0, goodsPoints = 0;
    for (const Line& l : stage.lines) {
        const QString w = l.text(ware);
        if (w.isEmpty())
            continue;
        // Goods not marked IsWareIntegral = 1 give no row and so add neither to the amount nor to
        // the goods points.
        store::Stmt& g = cachedStmt(h, QStringLiteral("SELECT IFNULL(WareIntegralValue, 0) FROM AAAAAFT WHERE SelfID = ? AND IsWareIntegral = 1"));
        g.bind(1, w);
        if (!g.step()) {
            g.reset();
            continue;
        }
        const double per = g.real(0);
        g.reset();
        amount += std::fabs(l.num(taxSum));
        goodsPoints += std::fabs(l.num(qty)) * per;
    }
    double points = 0;
    // Mode 0 takes the points set on each of the goods times quantity. A setting that is not a
    // number also converts to 0 and lands here; any other number uses the rule of the card type.
    if (param(h, QStringLiteral("MemberIntegralMode"), QStringLiteral("0")).trimmed().toInt() == 0) {
        points = goodsPoints;
    } else {
        store::Stmt& r = cachedStmt(h, QStringLiteral("SELECT PerMoney, Integral, BaseMoney FROM AAAAACS WHERE MemberTypeID = ?"));
        r.bind(1, card.typeId);
        // With PerMoney 10, Integral 2 and BaseMoney 50, an amount of 87 gives 87 / 10 * 2 = 17.4,
        // cut to 17; an amount of 49 stays under the base and gives none. A PerMoney near zero is
        // skipped so that nothing is divided by it, and a type with no rule earns 0.
        if (r.step() && std::fabs(r.real(0)) > kEps && amount >= r.real(2) - kEps)
            points = std::trunc(amount / r.real(0) * r.real(1)); // as the bill's print counts them
        r.reset();
    }
    return roundTo(points, dec);
}

// The changing part of a log row. Kind 0 is value paid from the card, 1 value given back to it, 2
// to 4 belong to card money bills, and 11 is a points row, whose before and after are equal.
struct LogRow {
    int kind = 0;
    double change = 0, before = 0, after = 0, points = 0;
    QString account;
};

// Copies card number, type name, holder and client into the row as they are now, so the log does
// not follow later changes of the card. The gift sum is not among the columns; callers that have
// one set it in a second statement.
bool writeLog(sqlite3* h, const CardRow& card, const BillHead& head, qint64 billId, int billType, const QString& user,
              const LogRow& r)
{
    return runCached(h, QStringLiteral("INSERT INTO AAAAABV(CardID, MemberTypeID, Type, CardNo, MemberTypeName, HolderName, ClientName, "
                                 "AuditingMan, Number, DateTimes, AccountName, SaveSumTo, LastSaveSumTo, NextSaveSumTo, "
                                 "IntegralSumTo, BillID, BillType) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {card.cardId, card.typeId, r.kind, card.cardNo, card.typeName, card.holder, card.clientName, user, head.number,
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), r.account, r.change, r.before,
                r.after, r.points, billId, billType});
}

} // namespace

// Judges today's date by the clock, not the date of a bill. A card that is missing or has no type
// row gets the default state. Any one match is enough: day of the month, weekday, birthday or
// birth month.
MemberDayState memberDayState(sqlite3* h, qint64 cardId)
{
    MemberDayState s;
    store::Stmt q(h, QStringLiteral("SELECT IFNULL(t.UseVipDay, 'F'), IFNULL(t.VipDayArrays, ''), IFNULL(t.VipDayWeeks, ''), "
                                    "IFNULL(t.VipDayIntegral, 0), IFNULL(t.BirthDayIsVip, 0), IFNULL(t.BirthMonthIsVip, 0), "
                                    "IFNULL(t.DaySoleVipDiscount, 0), IFNULL(t.DaySoleVipIntegral, 0), IFNULL(t.DaySoleVipPrice, 0), "
                                    "substr(IFNULL(w.HolderBirth, ''), 1, 10) "
                                    "FROM AAAAACW w JOIN AAAAACZ t ON t.MemberTypeID = w.MemberTypeID WHERE w.CardID = ?"));
    q.bind(1, cardId);
    if (!q.step())
        return s;
    const QDate today = QDate::currentDate();
    const QString use = q.text(0).trimmed();
    bool day = false;
    // This switch governs just the two lists; the birthday rules below work without it. A day list
    // of 8,18,28 matches on those days of any month.
    if (use.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 || use == QLatin1String("1")) {
        for (const QString& d : q.text(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            day = day || d.trimmed().toInt() == today.day();
        // Qt numbers Monday as 1 and Sunday as 7, hence the minus one. The stored list is compared
        // with these very names, so neither their spelling nor their order may change.
        static const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
        const QString todayName = QString::fromUtf8(names[today.dayOfWeek() - 1]);
        for (const QString& d : q.text(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            day = day || d.trimmed() == todayName;
    }
    // An empty or malformed birth date gives an invalid QDate, and both birthday rules are then
    // passed over.
    const QDate birth = QDate::fromString(q.text(9), Qt::ISODate);
    if (birth.isValid()) {
        // Day and month must both agree, so a holder born on 29 February meets this rule in leap
        // years alone.
        day = day || (q.integer(4) == 1 && birth.month() == today.month() && birth.day() == today.day());
        day = day || (q.integer(5) == 1 && birth.month() == today.month());
    }
    s.memberDay = day;
    s.discountRestricted = int(q.integer(6));
    s.priceRestricted = int(q.integer(8));
    // A multiple of 2 doubles the points on a member day. A multiple of zero or less on such a day
    // leaves the default factor in place instead of wiping out the points.
    const double multiple = q.real(3);
    if (day && multiple > kEps)
        s.pointsFactor = multiple;
    else if (!day && q.integer(7) == 1)
        s.pointsFactor = 0; // points only on member days
    return s;
}

// Works in sequence through stored value, spending figures, points and free items, and sets
// CardApplied last. A later step can fail after earlier ones have written, for example when free
// items run short after the balance was reduced. Nothing is undone here, so the caller has to roll
// back its transaction on failure.
Outcome applyCardEffects(store::Db& db, const Stage& stage, const QString& userId)
{
    sqlite3* h = db.handle();
    BillHead head;
    // A bill that is not found, has no card or was already applied ends with the default outcome
    // and no change, which makes a repeated call harmless to the balance.
    if (!readHead(h, stage.billId, &head, stage.billType) || head.cardId <= 0 || head.applied)
        return {};
    const int type = stage.billType;
    const bool sale = isCardSale(type), back = isCardReturn(type);
    if (!sale && !back)
        return {};
    CardRow card;
    if (!readCard(h, head.cardId, &card))
        return Outcome::fail(-1099, {}, {}, QStringLiteral("会员卡已被停用或删除！"));
    const Decimals dec = Decimals::read(h);

    // Stored value: the payment lines on the advance-receipt account are what the card paid.
    double paid = 0;
    const QString advance = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    // Without the save flag or a configured advance account, paid stays 0 and the whole
    // stored-value step is passed over.
    if (head.saveFlag && !advance.isEmpty()) {
        const int orientation = lineColumnIndex(QStringLiteral("Orientation"));
        const int account = lineColumnIndex(QStringLiteral("AccountID"));
        const int sumTo = lineColumnIndex(QStringLiteral("SumTo"));
        for (const Line& l : stage.lines)
            if (int(l.num(orientation)) == 1010 && l.text(account) == advance)
                paid += std::fabs(l.num(sumTo));
        paid = roundTo(paid, dec.sum);
    }
    if (paid > kEps) {
        // The card state is tested just for bills that move stored value; spending, points and
        // free items below do not look at it.
        if (card.state != 0)
            return Outcome::fail(-1099, {}, {}, QStringLiteral("会员卡已被停用或删除！"));
        const double change = sale ? -paid : paid;
        const double after = roundTo(card.balance + change, dec.sum);
        // With a balance of 100 and an overdraft of 50, paying 130 leaves -30, and -30 + 50 = 20
        // passes; paying 160 leaves -60, and -10 is refused. A return adds value and needs no such
        // test.
        if (sale && after + card.overdraft < -kEps)
            return Outcome::fail(-1099, {}, {}, QStringLiteral("储值卡余额不足！"));
        LogRow r;
        r.kind = sale ? 0 : 1;
        r.change = change;
        r.before = card.balance;
        r.after = after;
        r.account = advance;
        if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = ?, NowDate = ?, NowRate = 100 WHERE CardID = ?"),
                 {after, head.date.left(10), card.cardId}) ||
            !writeLog(h, card, head, stage.billId, type, userId, r))
            return Outcome::fail(-2);
        // Needed for the points row further down, which takes its before and after from this
        // field; with the old figure the log would end on a wrong balance.
        card.balance = after;
    }

    // Spending figures, which the automatic discount bands and the card limits read: a return
    // takes its amount and discount back but is not a use of the card.
    {
        const int ware = lineColumnIndex(QStringLiteral("WareID"));
        const int taxSum = lineColumnIndex(QStringLiteral("TaxSumTo"));
        const int sumTo = lineColumnIndex(QStringLiteral("SumTo"));
        const int discounted = lineColumnIndex(QStringLiteral("DiscountSumTo"));
        double spent = 0, discount = 0;
        for (const Line& l : stage.lines) {
            if (l.text(ware).isEmpty())
                continue;
            spent += std::fabs(l.num(taxSum));
            // The discount is the line's sum less its discounted sum: 200 against 180 adds 20.
            discount += std::fabs(l.num(sumTo)) - std::fabs(l.num(discounted));
        }
        spent = roundTo(sale ? spent : -spent, dec.sum);
        discount = roundTo(sale ? discount : -discount, dec.sum);
        // The numbered parameters let one value serve two columns. A sale also counts one use and
        // overwrites the last-use date and sums; a return leaves those as they are.
        const bool ok =
            sale ? runCached(h, QStringLiteral("UPDATE AAAAACW SET NowSumTo = IFNULL(NowSumTo, 0) + ?1, NowDiscountSumTo = "
                                         "IFNULL(NowDiscountSumTo, 0) + ?2, UsedCount = IFNULL(UsedCount, 0) + 1, LastDate = ?3, "
                                         "LastSumTo = ?1, LastDiscountSumTo = ?2 WHERE CardID = ?4"),
                       {spent, discount, head.date.left(10), card.cardId})
                 : runCached(h, QStringLiteral("UPDATE AAAAACW SET NowSumTo = IFNULL(NowSumTo, 0) + ?1, NowDiscountSumTo = "
                                         "IFNULL(NowDiscountSumTo, 0) + ?2 WHERE CardID = ?3"),
                       {spent, discount, card.cardId});
        if (!ok)
            return Outcome::fail(-2);
    }

    // Points, scaled on member days by the factor the day state gives.
    if (card.canEarn) {
        double points = billPoints(h, stage, card, dec.qty);
        // A factor of 0, given outside member days by types that earn on those days alone, brings
        // the points to 0, and then neither card nor log is written.
        points = roundTo(points * memberDayState(h, card.cardId).pointsFactor, dec.qty);
        if (back)
            points = -points;
        if (std::fabs(points) > kEps) {
            LogRow r;
            r.kind = 11;
            r.before = r.after = card.balance;
            r.points = points;
            // SQLite works out all right-hand sides from the row as it was before the update, so
            // the third expression has to add ?1 itself. With first 100, earned 50, used 30 and 8
            // new points, IntegralLastSumTo becomes 120 and IntegralSumTo 128.
            if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET IntegralIncSumTo = IFNULL(IntegralIncSumTo, 0) + ?1, "
                                       "IntegralLastSumTo = IFNULL(IntegralFirst, 0) + IFNULL(IntegralIncSumTo, 0) - IFNULL(IntegralDecSumTo, 0), "
                                       "IntegralSumTo = IFNULL(IntegralFirst, 0) + IFNULL(IntegralIncSumTo, 0) + ?1 - IFNULL(IntegralDecSumTo, 0) "
                                       "WHERE CardID = ?2"),
                     {points, card.cardId}) ||
                !writeLog(h, card, head, stage.billId, type, userId, r))
                return Outcome::fail(-2);
        }
    }

    // Counted free items: the card's own count, begun from its type's count on first use.
    const int freeCol = lineColumnIndex(QStringLiteral("IsCardFreeWare"));
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int qty = lineColumnIndex(QStringLiteral("Quantity"));
    for (const Line& l : stage.lines) {
        // The number must be greater than the mark itself; the mark alone names no free item.
        if (l.num(freeCol) <= kFreeItemMark || l.text(ware).isEmpty())
            continue;
        const QString w = l.text(ware);
        const int used = int(std::lround(std::fabs(l.num(qty))));
        // Read afresh for each line, so two lines with the same goods draw on the same count one
        // after the other.
        store::Stmt& own = cachedStmt(h, QStringLiteral("SELECT IndexID, FreeCount FROM AAAACFG WHERE VipCardID = ? AND WareID = ?"));
        own.bindAll({card.cardId, w});
        qint64 rowId = 0;
        int left = 0;
        if (own.step()) {
            rowId = own.integer(0);
            left = int(own.integer(1));
        }
        own.reset();
        if (rowId == 0) {
            // MAX returns a row even when the type grants nothing for these goods, so the count
            // then begins at 0.
            left = store::scalar(h, QStringLiteral("SELECT IFNULL(MAX(FreeCount), 0) FROM AAAACFF WHERE CardTypeID = ? AND WareID = ?"),
                                 {card.typeId, w})
                       .toInt();
            if (!runCached(h, QStringLiteral("INSERT INTO AAAACFG(VipCardID, FreeCount, WareID) VALUES(?, ?, ?)"), {card.cardId, left, w}))
                return Outcome::fail(-2, w);
            // Must directly follow the insert, as another insert on this connection would change
            // the id, and the update below finds its row by it.
            rowId = db.lastInsertRowId();
        }
        // A type count of 5 and a sale of 2 leave 3; a further sale of 4 would give -1 and is
        // refused. A return raises the count with no upper limit.
        const int now = back ? left + used : left - used;
        if (now < 0)
            return Outcome::fail(-1099, w, {}, QStringLiteral("会员免费项目不足"));
        if (!runCached(h, QStringLiteral("UPDATE AAAACFG SET FreeCount = ? WHERE IndexID = ?"), {now, rowId}))
            return Outcome::fail(-2, w);
    }

    // Marks the bill in the same table readHead took it from, so that the next call sees it as
    // applied.
    if (!runCached(h, isTillCardBill(type) ? QStringLiteral("UPDATE AAAAABK SET CardApplied = 1 WHERE BillID = ?")
                                       : QStringLiteral("UPDATE AAAAABG SET CardApplied = 1 WHERE BillID = ?"),
                   {stage.billId}))
        return Outcome::fail(-2);
    return {};
}

// The signed value is the whole change of the balance; the gift is not added to it but kept in
// LargessSumTo on the card and on the log row. The card comes from the argument, not from the
// head, which supplies the number for the log.
Outcome applyCardMoney(store::Db& db, qint64 billId, qint64 cardId, const QString& partner, int kind, double value, double gift,
                       const QString& userId)
{
    sqlite3* h = db.handle();
    BillHead head;
    CardRow card;
    if (!readHead(h, billId, &head) || !readCard(h, cardId, &card) || card.state != 0)
        return Outcome::fail(-1099, {}, partner, QStringLiteral("会员卡不存在或已停用！"));
    const QString holder = store::scalar(h, QStringLiteral("SELECT IFNULL(ClientID, '') FROM AAAAACW WHERE CardID = ?"), {cardId}).toString();
    // The client on the card and the partner must be equal as text; a card without a client
    // matches an empty partner.
    if (holder != partner)
        return Outcome::fail(-1099, {}, partner, QStringLiteral("单据往来单位不是会员卡的持卡单位！"));
    const Decimals dec = Decimals::read(h);
    LogRow r;
    r.kind = kind;
    r.change = value;
    r.before = card.balance;
    r.after = roundTo(card.balance + value, dec.sum);
    r.account = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    // Tested for withdrawals only: a deposit goes through even if the card stays below its
    // overdraft afterwards.
    if (value < 0 && r.after + card.overdraft < -kEps)
        return Outcome::fail(-1099, {}, partner, QStringLiteral("储值卡余额不足！"));
    const int type = store::scalar(h, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId}).toInt();
    // The order matters: last_insert_rowid() has to mean the row writeLog has just added, so no
    // other insert may come between. The chain stops at the first statement that fails.
    if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = ?, LargessSumTo = IFNULL(LargessSumTo, 0) + ? WHERE CardID = ?"),
                   {r.after, gift, cardId}) ||
        !writeLog(h, card, head, billId, type, userId, r) ||
        !runCached(h, QStringLiteral("UPDATE AAAAABV SET LargessSumTo = ? WHERE IndexID = last_insert_rowid()"), {gift}) ||
        !runCached(h, QStringLiteral("UPDATE AAAAABG SET CardApplied = 1 WHERE BillID = ?"), {billId}))
        return Outcome::fail(-2);
    return {};
}

namespace {
// The log kinds of a card money bill, taken back under their own kind.
bool isCardMoneyKind(qint64 kind)
{
    return kind == 2 || kind == 3 || kind == 4;
}
} // namespace

// Takes the amounts from the log rows of the bill instead of working them out again, since point
// rules, member days and settings may differ by now. Bills whose card effects were not applied are
// left alone.
Outcome reverseCardEffects(store::Db& db, qint64 billId, const QString& userId)
{
    sqlite3* h = db.handle();
    BillHead head;
    if (!readHead(h, billId, &head) || head.cardId <= 0 || !head.applied)
        return {};
    CardRow card;
    if (!readCard(h, head.cardId, &card))
        return {};
    const int type = store::scalar(h, QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {billId}).toInt();
    // The new log rows are filed under the red copy, so its head must already be in the table.
    // With several copies the highest id is taken.
    const qint64 redId =
        store::scalar(h, QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE RedOfBillID = ?"), {billId}).toLongLong();
    const bool sale = isCardSale(type);
    const Decimals dec = Decimals::read(h);

    // What the bill's own log rows moved, taken back under the red copy.
    double value = 0, points = 0, gift = 0;
    // Stays -1 when the bill has no card money row; otherwise it holds the kind under which the
    // reversal is logged.
    int moneyKind = -1;
    {
        store::Stmt q(h, QStringLiteral("SELECT Type, SaveSumTo, IntegralSumTo, LargessSumTo FROM AAAAABV WHERE BillID = ? AND CardID = ?"));
        q.bindAll({billId, card.cardId});
        while (q.step()) {
            if (q.integer(0) == 0 || q.integer(0) == 1 || isCardMoneyKind(q.integer(0)))
                value += q.real(1);
            else if (q.integer(0) == 11)
                points += q.real(2);
            if (isCardMoneyKind(q.integer(0))) {
                moneyKind = int(q.integer(0));
                gift += q.real(3);
            }
        }
    }
    value = roundTo(value, dec.sum);
    if (std::fabs(value) > kEps) {
        const double after = roundTo(card.balance - value, dec.sum);
        // Taking back value the card received must not leave it below its overdraft.
        if (value > 0 && after + card.overdraft < -kEps)
            return Outcome::fail(-1099, {}, {}, QStringLiteral("储值卡余额不足！"));
        LogRow r;
        // A sale that paid 80 was logged as -80, so value is -80, the balance rises by 80 and the
        // row gets kind 1. A return of 80 has value 80, lowers the balance by 80 and gets kind 0.
        r.kind = moneyKind >= 0 ? moneyKind : value < 0 ? 1 : 0;
        r.change = -value;
        r.before = card.balance;
        r.after = after;
        r.account = systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        // The gift is taken off the card's total here and entered on the new log row as a negative
        // sum, so the gifts of the bill and its red copy add up to zero.
        if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = ?, LargessSumTo = IFNULL(LargessSumTo, 0) - ? WHERE CardID = ?"),
                       {after, gift, card.cardId}) ||
            !writeLog(h, card, head, redId, type, userId, r) ||
            !runCached(h, QStringLiteral("UPDATE AAAAABV SET LargessSumTo = ? WHERE IndexID = last_insert_rowid()"), {-gift}))
            return Outcome::fail(-2);
        card.balance = after;
    }
    if (std::fabs(points) > kEps) {
        LogRow r;
        r.kind = 11;
        r.before = r.after = card.balance;
        r.points = -points;
        // As in posting, the right-hand sides see the old IntegralIncSumTo, so the points are
        // subtracted in both expressions.
        if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET IntegralIncSumTo = IFNULL(IntegralIncSumTo, 0) - ?1, "
                                   "IntegralSumTo = IFNULL(IntegralFirst, 0) + IFNULL(IntegralIncSumTo, 0) - ?1 - IFNULL(IntegralDecSumTo, 0) "
                                   "WHERE CardID = ?2"),
                 {points, card.cardId}) ||
            !writeLog(h, card, head, redId, type, userId, r))
            return Outcome::fail(-2);
    }

    // Spending figures and counted free items from the posted lines.
    double spent = 0, discount = 0;
    store::Stmt l(h, QStringLiteral("SELECT WareID, ABS(TaxSumTo), ABS(SumTo) - ABS(DiscountSumTo), ABS(Quantity), "
                                    "IFNULL(IsCardFreeWare, 0) FROM AAAAABB WHERE BillID = ? AND IFNULL(WareID, '') <> ''"));
    l.bind(1, billId);
    // Collected first and written after the loop, so the counts are updated once the lines have
    // been read through.
    QList<std::pair<QString, int>> freeItems;
    while (l.step()) {
        spent += l.real(1);
        discount += l.real(2);
        if (l.real(4) > kFreeItemMark)
            freeItems.append({l.text(0), int(std::lround(l.real(3)))});
    }
    spent = roundTo(sale ? -spent : spent, dec.sum);
    discount = roundTo(sale ? -discount : discount, dec.sum);
    // MAX with two arguments is the larger of the two, which keeps the use count from going below
    // 0. A return passes 0 for ?3 because posting it counted no use.
    if (!runCached(h, QStringLiteral("UPDATE AAAAACW SET NowSumTo = IFNULL(NowSumTo, 0) + ?1, NowDiscountSumTo = IFNULL(NowDiscountSumTo, 0) + ?2, "
                               "UsedCount = MAX(IFNULL(UsedCount, 0) - ?3, 0) WHERE CardID = ?4"),
             {spent, discount, sale ? 1 : 0, card.cardId}))
        return Outcome::fail(-2);
    // Turns the posted direction round: a sale gives its items back, a return takes them again. If
    // the card has no count row for the goods, the update touches nothing and still succeeds.
    for (const auto& [ware, qty] : freeItems)
        if (!runCached(h, QStringLiteral("UPDATE AAAACFG SET FreeCount = FreeCount + ? WHERE VipCardID = ? AND WareID = ?"),
                 {sale ? qty : -qty, card.cardId, ware}))
            return Outcome::fail(-2, ware);
    return {};
}

} // namespace server::bills
