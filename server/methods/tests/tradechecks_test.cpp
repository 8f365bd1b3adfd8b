// The trade bills' checks over an in-process connection: member-card limits by period, card
// spending limits, sales quantity limits, the partner's goods codes, the valuation-receipt
// conversion's refusals and the unit a partner's line takes.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/tests/Ledger.h"

#include <QDate>
#include <limits>

namespace {

const QString kSet = QStringLiteral("tc");
const QString kAdmin = QStringLiteral("00000");
const QString kCompany = QStringLiteral("00001");

// Dates are counted back from the day of the run, so the day windows in the tests below keep their
// meaning whenever they run.
QString daysAgo(int n)
{
    return QDate::currentDate().addDays(-n).toString(Qt::ISODate);
}

class TradeChecks : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        admin = login(kAdmin, QString());
    }

    // Runs one statement with its binds. The ASSERT leaves only this helper when it fails; the
    // calling code runs on with the test already marked as failed.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // Belongs to the latest insert on this connection, so it has to be read before the next insert
    // replaces it.
    qint64 lastId() { return db->lastInsertRowId(); }

    // A card of a type with the given limits; returns the card ID.
    qint64 addCard(int state, const QString& validDate, const QString& extend, int period, double limitSum, int limitCount,
                   double maxDiscount, const QString& spanBegin = {}, const QString& spanEnd = {})
    {
        // The type goes in first because the card refers to its ID. The discount is always 85, the
        // figure the tests expect back for an allowed card.
        exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeName, Discount, Extend, LimitSumTo, LimitCount, LimitPeriodTime, "
                            "LimitUserBegin, LimitUserEnd, MaxDiscountSum) VALUES('金卡', 85, ?, ?, ?, ?, ?, ?, ?)"),
             {extend, limitSum, limitCount, period, spanBegin, spanEnd, maxDiscount});
        const qint64 type = lastId();
        // An empty validDate is stored as NULL, meaning a card without an expiry. Every card gets
        // the number C1, so the tests tell cards apart by ID only.
        exec(QStringLiteral("INSERT INTO AAAAACW(MemberTypeID, CardNo, CardState, ValidDate) VALUES(?, 'C1', ?, ?)"),
             {type, state, validDate.isEmpty() ? QVariant() : QVariant(validDate)});
        return lastId();
    }

    // A posted bill bought with the card: one goods line of `amount` with `discount` given.
    qint64 addCardBill(qint64 card, int type, const QString& date, double amount, double discount, bool reversed = false)
    {
        // Types 117 and 118 are till bills: they live in their own pair of tables and carry Draft
        // 3 where the other bills have 2.
        const bool retail = type == 117 || type == 118;
        exec(QStringLiteral("INSERT INTO %1(BillType, Draft, Date, VipCardID, OldAbolish, AuditingMan) VALUES(?, ?, ?, ?, ?, '00000')")
                 .arg(retail ? QStringLiteral("AAAAABK") : QStringLiteral("AAAAABG")),
             {type, retail ? 3 : 2, date, card, reversed ? QStringLiteral("T") : QStringLiteral("F")});
        const qint64 bill = lastId();
        // SumTo holds the amount before the discount and the other two sums the amount after it,
        // all negative: amount 500 with discount 80 gives -580, -500 and -500. A return (116) gets
        // the same signs, so only its bill type marks it as one.
        exec(QStringLiteral("INSERT INTO %1(BillID, BillType, Orientation, WareID, SumTo, DiscountSumTo, TaxSumTo) "
                            "VALUES(?, ?, 1001, '00009', ?, ?, ?)")
                 .arg(retail ? QStringLiteral("AAAAAAZ") : QStringLiteral("AAAAABB")),
             {bill, type, -(amount + discount), -amount, -amount});
        return bill;
    }
};

// ---- 1072 ---------------------------------------------------------------------------------------

TEST_F(TradeChecks, CardLimitsByPeriod)
{
    struct History {
        int type;
        QString date;
        double amount, discount;
        bool reversed = false;
    };
    // The fields from state to maxDiscount describe the card, history what it bought before,
    // amount and discount the bill being checked. The code and limit fields are the expected
    // reply; the span matters for period 5 only.
    struct Case {
        const char* what;
        int state;
        QString valid, extend;
        int period;
        double limitSum;
        int limitCount;
        double maxDiscount;
        QList<History> history;
        double amount, discount;
        int code;
        double limit;
        QString spanBegin = {}, spanEnd = {};
    };
    const QString today = daysAgo(0);
    // One year back always falls in the previous calendar year, whatever the day of the run.
    const QString lastYear = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
    // Spending codes end in 1 and discount codes in 2, with the period plus 4 in front: 800 + 300
    // = 1100 over 1000 in period 1 gives -51, and 80 + 30 = 110 over 100 in period 2 gives -62.
    // Reaching a sum limit passes, as 500 of 500 does, but two uses out of two refuse the next
    // bill. With Extend "F" the limits are not applied, so 900 passes against 500.
    const QList<Case> cases{
        {"no limits", 0, {}, "F", 0, 500, 0, 0, {}, 900, 10, 0, 0},
        {"stopped card", 1, {}, "F", 0, 0, 0, 0, {}, 10, 0, -1, 0},
        {"expired yesterday", 0, daysAgo(1), "F", 0, 0, 0, 0, {}, 10, 0, -1, 0},
        {"valid until today", 0, today, "F", 0, 0, 0, 0, {}, 10, 0, 0, 0},
        {"per bill spending", 0, {}, "T", 0, 500, 0, 0, {}, 600, 0, -41, 500},
        {"per bill spending at the limit", 0, {}, "T", 0, 500, 0, 0, {}, 500, 0, 0, 0},
        {"per bill discount", 0, {}, "T", 0, 0, 0, 50, {}, 100, 60, -42, 50},
        {"month spending", 0, {}, "T", 1, 1000, 0, 0, {{115, today, 800, 0}}, 300, 0, -51, 1000},
        {"a return gives spending back", 0, {}, "T", 1, 1000, 0, 0, {{115, today, 800, 0}, {116, today, 300, 0}}, 400, 0, 0, 0},
        {"a reversed bill does not count", 0, {}, "T", 1, 1000, 0, 0, {{115, today, 800, 0, true}}, 300, 0, 0, 0},
        {"till bills count", 0, {}, "T", 3, 1000, 0, 0, {{117, today, 800, 0}}, 300, 0, -71, 1000},
        {"last year's spending is not this year's", 0, {}, "T", 3, 1000, 0, 0, {{115, lastYear, 800, 0}}, 300, 0, 0, 0},
        {"quarter discount", 0, {}, "T", 2, 0, 0, 100, {{115, today, 500, 80}}, 100, 30, -62, 100},
        {"year use count", 0, {}, "T", 3, 0, 2, 0, {{115, today, 10, 0}, {115, today, 10, 0}}, 10, 0, -7, 2},
        {"use count in total", 0, {}, "T", 4, 0, 1, 0, {{115, lastYear, 10, 0}}, 10, 0, -4, 1},
        {"spending in total", 0, {}, "T", 4, 100, 0, 0, {{115, lastYear, 90, 0}}, 20, 0, -81, 100},
        {"outside the own span", 0, {}, "T", 5, 0, 0, 0, {}, 10, 0, -3, 0, daysAgo(30), daysAgo(10)},
        {"inside the own span", 0, {}, "T", 5, 100, 0, 0, {{115, daysAgo(40), 90, 0}}, 20, 0, 0, 0, daysAgo(30), today},
    };
    for (const Case& t : cases) {
        // Each case gets a type and a card of its own, so the bills of earlier cases, which stay
        // in the database, do not count towards it.
        const qint64 card = addCard(t.state, t.valid, t.extend, t.period, t.limitSum, t.limitCount, t.maxDiscount, t.spanBegin, t.spanEnd);
        for (const History& h : t.history)
            addCardBill(card, h.type, h.date, h.amount, h.discount, h.reversed);
        // The last three arguments are filled in by the method and come back at the same indexes:
        // discount at 5, limit at 6 and code at 7.
        const wire::Reply r = call(*admin, 1072, {kAdmin, kCompany, card, t.amount, t.discount, 100, 0.0, 0});
        ASSERT_TRUE(r.error.isEmpty()) << t.what;
        EXPECT_EQ(r.args[7].toInt(), t.code) << t.what;
        EXPECT_DOUBLE_EQ(r.args[6].toDouble(), t.limit) << t.what;
        // The card's rate is checked only where the bill is allowed; the table says nothing about
        // it for a refused one.
        if (t.code == 0)
            EXPECT_EQ(r.args[5].toInt(), 85) << t.what;
    }
    // No card has this ID. It gets the same -1 as a stopped or expired card.
    EXPECT_EQ(call(*admin, 1072, {kAdmin, kCompany, 987654, 10.0, 0.0, 100, 0.0, 0}).args.value(7).toInt(), -1);
}

TEST_F(TradeChecks, AutomaticDiscountTakesTheBandOfTheCardsSpending)
{
    struct Case {
        double spent;
        int code, discount;
    };
    // The second band includes both its ends: 1000 and 5000 give 95. 5001 lies in no band, which
    // gives -2, and the discount comes back as the 100 that was sent.
    const QList<Case> cases{{0, 0, 98}, {999, 0, 98}, {1000, 0, 95}, {5000, 0, 95}, {5001, -2, 100}};
    for (const Case& t : cases) {
        const qint64 card = addCard(0, {}, "F", 0, 0, 0, 0);
        // The bands are matched against the total stored on the card. It is set directly here, so
        // these cases need no bills.
        exec(QStringLiteral("UPDATE AAAAACW SET NowSumTo = ? WHERE CardID = ?"), {t.spent, card});
        exec(QStringLiteral("UPDATE AAAAACZ SET AutoDiscount = 1 WHERE MemberTypeID = (SELECT MemberTypeID FROM AAAAACW WHERE CardID = ?)"), {card});
        // Using ?1 in both halves of the UNION lets a single bound card ID serve the two inserted
        // bands.
        exec(QStringLiteral("INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) "
                            "SELECT MemberTypeID, 0, 999.99, 98 FROM AAAAACW WHERE CardID = ?1 UNION ALL "
                            "SELECT MemberTypeID, 1000, 5000, 95 FROM AAAAACW WHERE CardID = ?1"),
             {card});
        const wire::Reply r = call(*admin, 1072, {kAdmin, kCompany, card, 10.0, 0.0, 100, 0.0, 0});
        EXPECT_EQ(r.args.value(7).toInt(), t.code) << t.spent;
        EXPECT_EQ(r.args.value(5).toInt(), t.discount) << t.spent;
    }
}

// Both forms have eight arguments and return their results at 5 to 7; only indexes 2 to 4 differ.
// The usual form has the card at 2 and the amount at 3, this one the amount at 2 and the card at
// 4.
TEST_F(TradeChecks, RepairFormOfTheCardCheckNamesTheCardFifth)
{
    // Period 0 with a limit of 500 applies per bill, so 600 gives the same -41 as in the usual
    // form.
    const qint64 card = addCard(0, {}, "T", 0, 500, 0, 0);
    // (user, company, amount, mode, card ID, var discount, var limit, var code)
    const wire::Reply over = call(*admin, 1072, {kAdmin, kCompany, 600.0, 0, card, 100, 0.0, 0});
    EXPECT_EQ(over.args.value(7).toInt(), -41);
    const wire::Reply ok = call(*admin, 1072, {kAdmin, kCompany, 0.0, 0, card, 100, 0.0, 0});
    EXPECT_EQ(ok.args.value(7).toInt(), 0);
    EXPECT_EQ(ok.args.value(5).toInt(), 85);
}

// ---- 1079 ---------------------------------------------------------------------------------------

TEST_F(TradeChecks, CardSpendLimitsGiveTheFiguresWithThisBill)
{
    // The history is one earlier bill of today, amount and discount are the new bill, and the
    // spent and discounted fields are the expected totals of the two.
    struct Case {
        const char* what;
        int state;
        double limitSum, maxDiscount, history, historyDiscount, amount, discount;
        int result;
        double spent, discounted;
    };
    // The totals include the bill being checked: 900 + 200 = 1100 over 1000 gives -1, and 90 + 20
    // = 110 over 100 gives -3. They are returned for a refused bill too, so the caller can show by
    // how much it went over.
    const QList<Case> cases{
        {"within both", 0, 1000, 100, 300, 20, 200, 10, 0, 500, 30},
        {"spending over", 0, 1000, 100, 900, 0, 200, 0, -1, 1100, 0},
        {"discount over", 0, 1000, 100, 100, 90, 100, 20, -3, 200, 110},
        {"illegal card", 2, 1000, 100, 0, 0, 10, 0, -2, 0, 0},
    };
    for (const Case& t : cases) {
        const qint64 card = addCard(t.state, {}, "T", 1, t.limitSum, 0, t.maxDiscount);
        if (t.history > 0)
            addCardBill(card, 115, daysAgo(0), t.history, t.historyDiscount);
        // The reply brings the spending limit at 5, the spending at 6, the discount limit at 7,
        // the discount given at 8 and the result at 9.
        const wire::Reply r = call(*admin, 1079, {kAdmin, kCompany, card, t.amount, t.discount, 0.0, 0.0, 0.0, 0.0, 0});
        ASSERT_TRUE(r.error.isEmpty()) << t.what;
        EXPECT_EQ(r.args[9].toInt(), t.result) << t.what;
        // For an illegal card only the result is checked; the table's zeros are not expected
        // figures.
        if (t.result == -2)
            continue;
        EXPECT_DOUBLE_EQ(r.args[5].toDouble(), t.limitSum) << t.what;
        EXPECT_DOUBLE_EQ(r.args[6].toDouble(), t.spent) << t.what;
        EXPECT_DOUBLE_EQ(r.args[7].toDouble(), t.maxDiscount) << t.what;
        EXPECT_DOUBLE_EQ(r.args[8].toDouble(), t.discounted) << t.what;
    }
}

// ---- 30045 --------------------------------------------------------------------------------------

TEST_F(TradeChecks, SaleQuantityLimits)
{
    // Goods 0000100002 under class 00001; the class limits every customer, the goods one customer.
    exec(QStringLiteral("INSERT INTO SRV_SaleQtyLimit(BillKind, WareID, ClientID, BillLimitQty, DayLimitQty, RealNameDay, RealNameQty, "
                        "SpecPriceQty, UseRealName) VALUES(1, '00001', '', 10, 12, 7, 8, 3, 1), (1, '0000100002', 'VIP', 100, 0, 0, 0, 0, 0)"));
    // Sold today to P1: 6 (2 boxes of 3) with certificate ID-A; 5 days ago 4 more with ID-A.
    auto sale = [&](const QString& date, const QString& client, double qty, double rate, const QString& cert) {
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, ClientID) VALUES(115, 2, ?, ?)"), {date, client});
        // The argument list is built before this insert runs, so lastId() still gives the bill's
        // ID. The quantity is negative because goods leave the stock, and the rate turns it into
        // base units: 2 boxes at rate 3 count as 6.
        exec(QStringLiteral("INSERT INTO AAAAABB(BillID, BillType, WareID, Quantity, UnitRate, MemoField2) VALUES(?, 115, '0000100002', ?, ?, ?)"),
             {lastId(), -qty, rate, cert});
    };
    sale(daysAgo(0), QStringLiteral("P1"), 2, 3, QStringLiteral("ID-A"));
    // Together with today's 6 this brings certificate ID-A to 10 within the last 7 days, already
    // above the 8 allowed.
    sale(daysAgo(5), QStringLiteral("P1"), 4, 1, QStringLiteral("ID-A"));
    // Nine days back is outside the 7-day window, so these 50 must not count against ID-B.
    sale(daysAgo(9), QStringLiteral("P2"), 50, 1, QStringLiteral("ID-B"));
    struct Case {
        const char* what;
        int kind;
        QString ware, client;
        int special;
        double qty;
        QString cert;
        int result;
    };
    // The checks have an order. Quantity 11 breaks the bill limit of 10 and the real-name limit of
    // 8, and -1 is reported; 6 + 10 = 16 breaks the daily 12 and the real-name 8, and -2 is
    // reported. The real-name count follows the certificate across customers: P1's purchases stop
    // P3 with ID-A. VIP has its own row, so the class's limits do not apply, and the zeros in that
    // row mean no limit.
    const QList<Case> cases{
        {"no setting for the goods", 1, "0000200001", "P1", 0, 99, "", 0},
        {"no setting for the bill kind", 0, "0000100002", "P1", 0, 99, "", 0},
        {"per bill", 1, "0000100002", "P3", 0, 11, "ID-C", -1},
        {"daily with today's sales", 1, "0000100002", "P1", 0, 10, "ID-C", -2},
        {"daily counts the customer only", 1, "0000100002", "P3", 0, 8, "ID-C", 0},
        {"real name within the days", 1, "0000100002", "P3", 0, 1, "ID-A", -3},
        {"real name of older sales", 1, "0000100002", "P3", 0, 8, "ID-B", 0},
        {"real name needs a certificate", 1, "0000100002", "P3", 0, 1, "", -3},
        {"special price", 1, "0000100002", "P3", 1, 4, "ID-C", -4},
        {"special price within", 1, "0000100002", "P3", 1, 3, "ID-C", 0},
        {"the customer's own setting wins", 1, "0000100002", "VIP", 1, 90, "", 0},
    };
    for (const Case& t : cases) {
        const wire::Reply r = call(*admin, 30045, {kAdmin, kCompany, t.kind, t.ware, t.client, t.special, t.qty, t.cert, 0});
        EXPECT_EQ(code(r), t.result) << t.what;
    }
}

// ---- 30044 --------------------------------------------------------------------------------------

TEST_F(TradeChecks, SaleLimitSettingsAddWriteReadAndDelete)
{
    // 00007 is a class with two goods under it, while 00008 sits at the top level and is itself a
    // goods, as its NodeSum of 0 shows.
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, UnitName0) VALUES"
                        "('00007', '00000', 'C7', '药品', 2, ''), ('0000700001', '00007', 'Y1', '感冒灵', 0, '盒'), "
                        "('0000700002', '00007', 'Y2', '退烧片', 0, '板'), ('00008', '00000', 'Z1', '杂货', 0, '个')"));
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00041', '00000', 'K41', '仁和药店')"));
    const auto limit = [&](const char* op, int kind, const QString& ware, const QString& client, QVariant bill = 0, QVariant day = 0,
                           QVariant days = 0, QVariant realName = 0, QVariant special = 0, bool flag = false) {
        return call(*admin, 30044, {kAdmin, kCompany, QString::fromLatin1(op), kind, ware, client, bill, day, days, realName, special, flag, 0});
    };
    // Counts the settings of all bill kinds together, so a row stored under the wrong kind is
    // noticed as well.
    const auto stored = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_SaleQtyLimit")).toInt(); };
    // A class adds each of its goods once; a retail setting never names a customer.
    EXPECT_EQ(code(limit("I", 1, QStringLiteral("00007"), QStringLiteral("00041"))), 2);
    // The code of an add is the number of new settings. Both goods already have one for this
    // customer, so a repeat gives 0 and is not an error.
    EXPECT_EQ(code(limit("I", 1, QStringLiteral("00007"), QStringLiteral("00041"))), 0);
    EXPECT_EQ(code(limit("I", 0, QStringLiteral("00008"), QStringLiteral("00041"))), 1);
    // Customer 00041 was sent with the retail add, but the stored row has to have an empty one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM SRV_SaleQtyLimit WHERE BillKind = 0")).toString(), QString());
    ASSERT_EQ(stored(), 3);
    // Values written to one goods and customer; a goods without a setting gets one.
    EXPECT_EQ(code(limit("W", 1, QStringLiteral("0000700001"), QStringLiteral("00041"), 5, 20.5, 7, 3, 2, true)), 0);
    // 00008 has a setting so far only under bill kind 0. The kind is part of what identifies a
    // setting, so this write adds a row and the count goes from 3 to 4.
    EXPECT_EQ(code(limit("W", 1, QStringLiteral("00008"), QString(), 9)), 0);
    EXPECT_EQ(stored(), 4);

    // Refused values store nothing.
    struct Bad {
        const char* what;
        const char* op;
        int kind;
        QString ware, client;
        QVariant bill, day, days;
    } bad[] = {
        {"negative bill limit", "W", 1, "0000700002", "00041", -1, 0, 0},
        {"not a number", "W", 1, "0000700002", "00041", "abc", 0, 0},
        {"infinite daily limit", "W", 1, "0000700002", "00041", 0, std::numeric_limits<double>::infinity(), 0},
        {"too many days", "W", 1, "0000700002", "00041", 0, 0, 100000},
        {"negative days", "W", 1, "0000700002", "00041", 0, 0, -3},
        {"a class cannot take values", "W", 1, "00007", "00041", 1, 0, 0},
        {"unknown goods", "W", 1, "0009900001", "", 1, 0, 0},
        {"unknown customer", "I", 1, "00007", "99999", 0, 0, 0},
        {"no goods", "I", 1, "", "", 0, 0, 0},
        {"bill kind out of range", "W", 3, "0000700002", "", 1, 0, 0},
        {"unknown operation", "X", 1, "0000700002", "", 1, 0, 0},
    };
    for (const Bad& b : bad) {
        EXPECT_LT(code(limit(b.op, b.kind, b.ware, b.client, b.bill, b.day, b.days)), 0) << b.what;
        EXPECT_EQ(stored(), 4) << b.what;
    }
    // A wrong update of an existing row would leave the count at 4, so the value is read too:
    // 0000700002 has had a setting since the first add, and its limit must still be 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillLimitQty FROM SRV_SaleQtyLimit WHERE WareID = '0000700002'")).toDouble(), 0.0);

    // The listing of a bill kind, narrowed to a class, with the goods' and customer's facts.
    qint64 result = -999;
    QList<QVariantMap> rows = pulledRows(*admin, limit("R", 1, QStringLiteral("00007"), QString()), &result);
    EXPECT_EQ(result, 0);
    // The two goods of the class for customer 00041; the setting of 00008 under the same bill kind
    // lies outside the class and is left out.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("PCodeName").toString(), QStringLiteral("Y1"));
    EXPECT_EQ(rows[0].value("BLongName").toString(), QStringLiteral("仁和药店"));
    EXPECT_EQ(rows[0].value("UnitName0").toString(), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(rows[0].value("DayLimitQty").toDouble(), 20.5);
    EXPECT_EQ(rows[0].value("RealNameDay").toInt(), 7);
    // The flag arrives as the text "True" or "False", so the comparison is with strings and not
    // with a boolean.
    EXPECT_EQ(rows[0].value("UseRealName").toString(), QStringLiteral("True"));
    EXPECT_EQ(rows[1].value("UseRealName").toString(), QStringLiteral("False"));
    EXPECT_EQ(pulledRows(*admin, limit("R", 0, QString(), QString())).size(), 1);

    // What was written is what the bills' check reads.
    EXPECT_EQ(code(call(*admin, 30045, {kAdmin, kCompany, 1, QStringLiteral("0000700001"), QStringLiteral("00041"), 0, 6, QString(), 0})), -1);
    // The written values were 5 per bill and 3 per certificate in 7 days. Quantity 3 just reaches
    // the certificate limit and passes; 4 is still within the bill limit but above 3, hence -3.
    EXPECT_EQ(code(call(*admin, 30045, {kAdmin, kCompany, 1, QStringLiteral("0000700001"), QStringLiteral("00041"), 0, 3, QStringLiteral("ID-X"), 0})), 0);
    EXPECT_EQ(code(call(*admin, 30045, {kAdmin, kCompany, 1, QStringLiteral("0000700001"), QStringLiteral("00041"), 0, 4, QStringLiteral("ID-X"), 0})), -3);

    // Delete: exactly one goods and customer; none left gives -2.
    EXPECT_EQ(code(limit("D", 1, QStringLiteral("0000700001"), QStringLiteral("00041"))), 0);
    EXPECT_EQ(code(limit("D", 1, QStringLiteral("0000700001"), QStringLiteral("00041"))), -2);
    EXPECT_EQ(stored(), 3);

    // Without right 532 nothing is read or written.
    auto clerk = loginClerk({{453, 1}});
    EXPECT_FALSE(call(*clerk, 30044, {QStringLiteral("00001"), kCompany, QStringLiteral("I"), 1, QStringLiteral("00007"), QString(), 0, 0, 0,
                                      0, 0, false, 0}).error.isEmpty());
    // If the refused add had gone through there would be 5, since neither goods of the class has a
    // setting with an empty customer yet.
    EXPECT_EQ(stored(), 3);
    // The same method with right 532 alone succeeds, which shows that the refusal above came from
    // the missing right and not from the arguments.
    auto holder = loginClerk({{532, 1}});
    EXPECT_EQ(code(call(*holder, 30044, {QStringLiteral("00001"), kCompany, QStringLiteral("D"), 1, QStringLiteral("00008"), QString(), 0, 0,
                                         0, 0, 0, false, 0})), 0);
}

// ---- 1074 / 1509 --------------------------------------------------------------------------------

TEST_F(TradeChecks, PartnerGoodsCode)
{
    // Only MultiMode 1 marks a partner's own code. The third row has that mode but holds blanks,
    // which must count as no code.
    exec(QStringLiteral("INSERT INTO AAAAAFV(MultiMode, WareID, ClientID, CodeName) VALUES(1, 'W1', 'P1', 'P1-777'), "
                        "(2, 'W1', 'P2', 'BARCODE'), (1, 'W2', 'P1', '  ')"));
    struct Case {
        QString client, ware, code;
        qint64 result;
    };
    const QList<Case> cases{
        {"P1", "W1", "P1-777", 0},
        {"P2", "W1", "", -1}, // an extra barcode, not a partner's code
        {"P1", "W2", "", -1},
        {"P3", "W1", "", -1},
    };
    // 1509 answers this lookup just like 1074. The tests below call it with two bill IDs at
    // indexes 2 and 3 instead, also with six arguments, so a change to one use has to keep the
    // other working.
    for (int disp : {1074, 1509})
        for (const Case& t : cases) {
            const wire::Reply r = call(*admin, disp, {kAdmin, kCompany, t.client, t.ware, QString(), 0});
            EXPECT_EQ(code(r), t.result) << disp << t.client.toStdString() << t.ware.toStdString();
            // The code comes back at index 4 and has to be empty whenever the lookup fails.
            EXPECT_EQ(r.args[4].toString(), t.code);
        }
}

TEST_F(TradeChecks, ValuationConversionRefusesAndLeavesBothBills)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, StrictSerial) VALUES('W1', '00000', 'W1', '普通', 0), "
                        "('W2', '00000', 'W2', '串号', 1)"));
    // Makes a posted valuation receipt with one goods line; a cwFlag of 1 marks its voucher as
    // made. The ID is kept in a variable because the insert of the line changes lastId().
    auto valuation = [&](const QString& ware, int cwFlag) {
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, cwFlag, AuditingMan) VALUES(122, 2, ?, ?, '00000')"), {daysAgo(0), cwFlag});
        const qint64 id = lastId();
        exec(QStringLiteral("INSERT INTO AAAAAAP(BillID, BillType, WareID, Quantity) VALUES(?, 122, ?, 1)"), {id, ware});
        return id;
    };
    // Makes an unposted bill with one line. Draft lines sit in AAAAAAR, not in the table that
    // holds the valuation's line.
    auto draft = [&](int type) {
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, AuditingMan) VALUES(?, 1, ?, '00000')"), {type, daysAgo(0)});
        const qint64 id = lastId();
        exec(QStringLiteral("INSERT INTO AAAAAAR(BillID, BillType, WareID, Quantity, Orientation) VALUES(?, ?, 'W1', 1, 1001)"), {id, type});
        return id;
    };
    struct Case {
        const char* what;
        qint64 draftId, valuationId;
        qint64 result;
    };
    // Shared by two cases. That works only because a refused conversion leaves the valuation
    // unreversed, which the loop checks after each call.
    const qint64 plain = valuation(QStringLiteral("W1"), 0);
    // The type of each bill is checked: a sales draft (115) in the first place and a purchase
    // draft in the second both give -1.
    const QList<Case> cases{
        {"voucher made", draft(112), valuation(QStringLiteral("W1"), 1), -2},
        {"strict serial goods", draft(112), valuation(QStringLiteral("W2"), 0), -52},
        {"not a purchase draft", draft(115), plain, -1},
        {"not a valuation receipt", draft(112), draft(112), -1},
        // The books are not open yet: the post of the draft is refused and nothing changes.
        {"posting refused", draft(112), plain, -11},
    };
    for (const Case& t : cases) {
        const wire::Reply r = call(*admin, 1509, {kAdmin, kCompany, t.draftId, t.valuationId, 1, 0});
        EXPECT_EQ(code(r), t.result) << t.what;
        // After a refusal the draft must still be a draft, have no StageID and keep its line. That
        // matters most for the last case, where the refusal comes from the post itself and not
        // from a check made before it.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {t.draftId}).toInt(), 1) << t.what;
        EXPECT_TRUE(scalar(QStringLiteral("SELECT StageID FROM AAAAABG WHERE BillID = ?"), {t.draftId}).isNull()) << t.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {t.draftId}).toInt(), 1) << t.what;
        // The inserts above do not set OldAbolish, so a null is read as not reversed.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(OldAbolish, 'F') FROM AAAAABG WHERE BillID = ?"), {t.valuationId}).toString(),
                  QStringLiteral("F"))
            << t.what;
    }
}

// A posted valuation receipt and the purchase draft copied from it: the draft posts as the
// purchase receipt at its own prices and the valuation is reversed, so the stock is counted once.
TEST(ValuationConversion, ValuationReceiptBecomesThePurchaseReceipt)
{
    server::setLogEnabled(false);
    // Declared before the server, so it is destroyed after it and the directory is removed only
    // once the server is gone.
    QTemporaryDir tmp;
    server::Server srv(tmp.filePath(QStringLiteral("data")));
    QString err;
    ASSERT_TRUE(srv.createAccountSet(posttest::kSet, QStringLiteral("测试"), &err)) << err.toStdString();
    // A second connection to the file that createAccountSet has just made, so it cannot be opened
    // any earlier. The test uses it to look at the stored results without going through the
    // server.
    auto db = store::Db::open(tmp.filePath(QStringLiteral("data/%1.db").arg(posttest::kSet)), &err);
    ASSERT_TRUE(db);
    const posttest::MasterData m = posttest::seedAccountSet(*db, 1);
    posttest::BillClient bc(std::make_unique<wire::InProcessChannel>(srv.openInProcessSession()));
    ASSERT_TRUE(bc.login());
    qint64 valuation = 0;
    // Ten pieces at 5 give a stock value of 50, the figure the conversion has to replace.
    ASSERT_EQ(bc.sendBill(122, m.supplier, m.warehouse, {{m.goods[0], 10, 5, 50}}, 0, &valuation).code, 0);
    EXPECT_EQ(posttest::stockOf(*db, m.goods[0], m.warehouse).sum, 50);

    const qint64 draft = bc.saveMaster(112, 1, m.supplier, m.warehouse, 60);
    ASSERT_GT(draft, 0);
    // The same goods and quantity but at 6, so the sum tells afterwards which of the two bills the
    // stock came from.
    ASSERT_EQ(bc.saveGoodsLine(draft, 112, m.supplier, m.warehouse, {m.goods[0], 10, 6, 60}, nullptr, 1), 0);

    const QVariantList r = bc.call(1509, {kAdmin, kCompany, draft, valuation, 1, 0});
    ASSERT_EQ(r.value(5).toLongLong(), 0);
    const posttest::StockState stock = posttest::stockOf(*db, m.goods[0], m.warehouse);
    // With both bills counted this would be 20 pieces worth 110. Ten pieces worth 60 mean that the
    // valuation's 50 was taken out and the purchase price applied.
    EXPECT_DOUBLE_EQ(stock.qty, 10);
    EXPECT_DOUBLE_EQ(stock.sum, 60);
    // The supplier is owed the purchase amount only; nothing of the valuation's 50 may remain.
    EXPECT_DOUBLE_EQ(posttest::payable(*db, m.supplier), 60);
    // The draft keeps its bill ID and becomes posted, Draft 2, and its line leaves the table of
    // draft lines.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {draft}).toInt(), 2);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {draft}).toInt(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = ?"), {valuation}).toString(),
              QStringLiteral("T"));
    posttest::expectInvariants(*db);
    // Converted once: the valuation is reversed now.
    EXPECT_LT(bc.call(1509, {kAdmin, kCompany, draft, valuation, 1, 0}).value(5).toLongLong(), 0);
}

// ---- 30037 --------------------------------------------------------------------------------------

TEST_F(TradeChecks, PartnerUnitOfAGoods)
{
    exec(QStringLiteral("INSERT INTO AAAAAFN(SelfID, ParentID, LongName) VALUES('U1', '00000', '个'), ('U2', '00000', '箱'), "
                        "('U3', '00000', '包')"));
    // The goods row itself describes the base unit U1, with its own barcode and price. That is why
    // the cases expect row number 0 and rate 1 for it.
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, UnitID, BarCode, PriceRetail) "
                        "VALUES('W1', '00000', 'W1', '水', 'U1', '6901', 2)"));
    // The box is the sales default; the pack is only ever bought from P1.
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitRowNumber, BillDefault, UnitRate, BarCode, PriceRetail) "
                        "VALUES('W1', 'U2', 1, 2, 12, '6902', 20), ('W1', 'U3', 2, 0, 6, '6903', 11)"));
    // Both rows are on side 1, the purchase side. The pack has the later date and must win over
    // the single piece; only the order of the two dates matters, not the day of the run.
    exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Date) VALUES('W1', 'P1', 'U3', 1, '2026-11-01'), "
                        "('W1', 'P1', 'U1', 1, '2026-10-01')"));
    struct Case {
        const char* what;
        int type;
        QString client;
        QString unit, name, barcode;
        int rowNumber;
        double rate, retail;
    };
    // The partner's last unit on the same side comes first, then the sales default, then the base
    // unit. P1 bought the pack, so type 112 gives U3, but type 115 ignores that history and takes
    // the box. P2 has no history, and the box is no default for purchases, so type 112 falls back
    // to U1.
    const QList<Case> cases{
        {"sales default unit", 115, "P2", "U2", "箱", "6902", 1, 12, 20},
        {"purchase side has no default", 112, "P2", "U1", "个", "6901", 0, 1, 2},
        {"last unit bought from the partner", 112, "P1", "U3", "包", "6903", 2, 6, 11},
        {"sold to the partner: no history on that side", 115, "P1", "U2", "箱", "6902", 1, 12, 20},
    };
    for (const Case& t : cases) {
        const wire::Reply r = call(*admin, 30037, {kAdmin, kCompany, t.type, QStringLiteral("W1"), QString(), QString(), t.client, 0});
        ASSERT_EQ(code(r), 0) << t.what;
        // The reply to 30037 is checked for its code only; the unit's data are fetched with a
        // second request to QueryProvider in the same session, so the pull has to follow its own
        // call directly.
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        // If the reply has no packet, an empty one takes its place, and the test then fails on the
        // row count instead of reading an empty optional.
        const wire::Packet p = admin->call(q).packet.value_or(wire::Packet{});
        ASSERT_EQ(p.rows.size(), 1) << t.what;
        auto f = [&](const char* n) { return p.rows[0].value(p.fieldIndex(QLatin1String(n))); };
        EXPECT_EQ(f("UnitID").toString(), t.unit) << t.what;
        EXPECT_EQ(f("UnitName").toString(), t.name) << t.what;
        EXPECT_EQ(f("BarCode").toString(), t.barcode) << t.what;
        EXPECT_EQ(f("UnitRowNumber").toInt(), t.rowNumber) << t.what;
        // UnitNo and UnitRowNumber have to carry the same number, 0 for the base unit.
        EXPECT_EQ(f("UnitNo").toInt(), t.rowNumber) << t.what;
        EXPECT_DOUBLE_EQ(f("UnitRate").toDouble(), t.rate) << t.what;
        EXPECT_DOUBLE_EQ(f("PriceRetail").toDouble(), t.retail) << t.what;
    }
    // An unknown goods gives -1; nothing is pulled after it.
    EXPECT_EQ(code(call(*admin, 30037, {kAdmin, kCompany, 115, QStringLiteral("NOPE"), QString(), QString(), QString(), 0})), -1);
}

} // namespace
