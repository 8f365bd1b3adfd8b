// The card management list's methods: the rows of each view, the birthday window, the
// stored-value summary of a period, deleting cards, types and bands with their refusals, the
// state and spending-clear writes, and the list rights decided on the server.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

const QString kManageAdmin = QStringLiteral("00000");
const QString kManageClerk = QStringLiteral("00001"); // may list cards, nothing else

// Each test works on two types, two bands and five cards whose birthdays are set relative to
// today. Listing calls go through rows(), which sends the request and then pulls the rows from a
// provider, while writes go through named() and remove(), which return just the result code.
class CardManage : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("cardmanage")));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // Right 321 is the clerk's only one, so whatever he is allowed in the rights test below
        // rests on it alone.
        ins.bindAll({kManageClerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{321, 1}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        const QDate today = QDate::currentDate();
        // Going back 30 years keeps day and month, so the next birthday falls inDays from now. On
        // 2026-05-10, birth(3) gives 1996-05-13.
        const auto birth = [&](int inDays) { return today.addDays(inDays).addYears(-30).toString(Qt::ISODate); };
        QString err;
        // Card 1 has money, use and spending, card 2 is in state 1, card 4 has a lunar birthday
        // and no solar one, and type 2 has no cards. The tests below count on these differences,
        // so extend the data instead of altering it. The four dates fill %1 to %4 for cards 1, 2,
        // 3 and 5.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', ' 客户甲 ');"
            "UPDATE AAAAADG SET LongName = '管理员' WHERE SelfID = '00000';"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, Extend, LimitCount, AutoDiscount) VALUES(1, '金卡', 90, 'T', 10, 1);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount) VALUES(2, '空卡', 100);"
            "INSERT INTO AAAAACY(AutoID, MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(1, 1, 0, 1000, 95);"
            "INSERT INTO AAAAACY(AutoID, MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(2, 1, 1000, 5000, 90);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, ClientID, BalanceMoney, UsedCount, NowSumTo, HolderBirth) "
            "VALUES(1, 1, 'A001', '00001', 100, 3, 250, '%1');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, HolderBirth) VALUES(2, 1, 'A002', 1, '%2');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderBirth) VALUES(3, 1, 'A003', '%3');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, IsBirthLunar, HolderLunar) VALUES(4, 1, 'A004', 1, '1990-正月-初一');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderBirth) VALUES(5, 1, 'A005', '%4');")
                                 .arg(birth(0), birth(3), birth(10), birth(-1)),
                             &err))
            << err.toStdString();
        admin = login(kManageAdmin, QString());
    }

    // The starting code -999 marks a reply that carried no values, so it cannot be mistaken for
    // one of the small codes the tests expect.
    struct Rows {
        qint64 code = -999;
        QString error;
        QList<QVariantMap> rows;
    };
    // Works in two steps on one channel: the call makes the server prepare the rows, and a pull
    // from the named provider fetches them. The provider has to match the call, as some lists here
    // come from BasicProvider and others from QueryProvider.
    Rows rows(wire::Channel& ch, int disp, const QVariantList& args, const QString& provider = QStringLiteral("BasicProvider"))
    {
        Rows out;
        const wire::Reply r = call(ch, disp, args);
        out.error = r.error;
        out.code = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        // After an error there is no result to fetch, and a pull could mix up what the test sees.
        if (!r.error.isEmpty())
            return out;
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = provider;
        const wire::Reply p = ch.call(pull);
        // Without a packet the row list stays empty, which looks the same as a list with no rows;
        // the code and error tell more.
        if (p.packet)
            for (const QVariantList& row : p.packet->rows) {
                QVariantMap m;
                // Rows become maps keyed by field name, so tests do not depend on column order.
                // Keys are case-sensitive and differ between calls: CARDNO in the card view,
                // CardNO in 3049, CardNo in 3050. A wrong spelling reads as an empty value, not as
                // a failure.
                for (int i = 0; i < p.packet->fields.size(); ++i)
                    m.insert(p.packet->fields[i].name, row.value(i));
                out.rows << m;
            }
        return out;
    }
    Rows list(const char* view, int days = 0) { return rows(*admin, 1196, {kManageAdmin, QString(), QString::fromLatin1(view), days, 0}); }
    static QStringList column(const Rows& r, const char* field)
    {
        QStringList out;
        for (const QVariantMap& m : r.rows)
            out << m.value(QString::fromLatin1(field)).toString();
        return out;
    }
    // This overload hides the fixture's named(), which is why the code here calls it as
    // SessionTest::named. It keeps only the result code; tests that look at the error text use the
    // fixture's version directly.
    qint64 named(wire::Channel& ch, const char* name, const QVariantList& args)
    {
        return code(SessionTest::named(ch, QString::fromLatin1(name), args));
    }
    // The view letter picks the kind of record and so what id means: C a card, T a type, R a band.
    qint64 remove(const char* view, qint64 id) { return code(call(*admin, 1058, {kManageAdmin, QString(), QString::fromLatin1(view), id, 0})); }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
};

TEST_F(CardManage, EachViewListsItsRows)
{
    const Rows cards = list("C");
    // The result of this call is the number of rows. It is an assertion that ends the test because
    // the next lines read the first and second row.
    ASSERT_EQ(cards.code, 5);
    EXPECT_EQ(column(cards, "CARDNO"), (QStringList{"A001", "A002", "A003", "A004", "A005"}));
    const QVariantMap& first = cards.rows.front();
    EXPECT_EQ(first.value("MemberTypeName").toString(), QStringLiteral("金卡"));
    EXPECT_EQ(first.value("LongName").toString().trimmed(), QStringLiteral("客户甲"));
    EXPECT_DOUBLE_EQ(first.value("BalanceMoney").toDouble(), 100);
    EXPECT_EQ(cards.rows[1].value("CardState").toInt(), 1);

    const Rows spending = list("S");
    ASSERT_EQ(spending.code, 5);
    EXPECT_EQ(spending.rows.front().value("Extend").toString(), QStringLiteral("T"));
    EXPECT_EQ(spending.rows.front().value("LastCount").toInt(), 7); // 10 allowed, 3 used
    EXPECT_DOUBLE_EQ(spending.rows.front().value("NowSumTo").toDouble(), 250);

    // Type 2 has no cards and is still listed, so the view does not depend on cards.
    EXPECT_EQ(column(list("T"), "MemberTypeName"), (QStringList{"金卡", "空卡"}));
    const Rows bands = list("R");
    EXPECT_EQ(column(bands, "AutoID"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(bands, "MemberTypeName"), (QStringList{"金卡", "金卡"}));

    // An unknown view letter is refused with an error, not answered with an empty list.
    EXPECT_FALSE(rows(*admin, 1196, {kManageAdmin, QString(), QStringLiteral("X"), 0, 0}).error.isEmpty());
}

TEST_F(CardManage, BirthdayViewTakesTheComingDaysAndEveryLunarCard)
{
    const struct {
        int days;
        QStringList cards;
    } cases[] = {
        {0, {"A001", "A004"}},          // today only, and the lunar card the client decides on
        {5, {"A001", "A002", "A004"}},  // today and in three days; yesterday's waits a year
        {-3, {"A001", "A004"}},         // a negative number counts as none
        {400, {"A001", "A002", "A003", "A004", "A005"}},
    };
    // With 5 days the window takes in A002 at 3 days and leaves out A003 at 10. A005 had its
    // birthday yesterday, so it appears only when the window spans about a year, as with 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(column(list("B", c.days), "CARDNO"), c.cards);
    }
}

TEST_F(CardManage, DeletionRefusesCardsAndTypesInUse)
{
    // Gives cards 2 and 3 one reason each to be kept: a log row and a spending detail. Card 1 is
    // kept by its balance and card 4 has none of these.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABV(CardID, MemberTypeID, Type, CardNo, SaveSumTo) VALUES(2, 1, 0, 'A002', -5);"
                                        "INSERT INTO AAAAACQ(MemberCardID) VALUES(3);")));
    const struct {
        const char* what;
        const char* view;
        qint64 id, result;
        const char* gone; // a query counting the record: 0 once deleted
    } cases[] = {
        {"card with stored value", "C", 1, -6, "SELECT COUNT(*) FROM AAAAACW WHERE CardID = 1"},
        {"card in the log", "C", 2, -5, "SELECT COUNT(*) FROM AAAAACW WHERE CardID = 2"},
        {"card with spending details", "C", 3, -5, "SELECT COUNT(*) FROM AAAAACW WHERE CardID = 3"},
        {"unused card", "C", 4, 0, "SELECT COUNT(*) FROM AAAAACW WHERE CardID = 4"},
        {"no such card", "C", 99, -1, "SELECT 0"},
        {"type with cards", "T", 1, -5, "SELECT COUNT(*) FROM AAAAACZ WHERE MemberTypeID = 1"},
        {"band", "R", 2, 0, "SELECT COUNT(*) FROM AAAAACY WHERE AutoID = 2"},
        {"no such band", "R", 2, -1, "SELECT 0"},
    };
    // The order of the cases matters: band 2 is deleted first and then asked for again, which must
    // give -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(remove(c.view, c.id), c.result);
        // A refused record must still be there, so -5 and -6 expect 1. Both a deletion and an
        // unknown ID expect 0; for the unknown ones the query is a constant 0 or finds the band
        // already gone.
        EXPECT_EQ(count(QString::fromLatin1(c.gone)), c.result == 0 ? 0 : (c.result == -1 ? 0 : 1));
    }
    // A type without cards goes with its bands and rules.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACY(AutoID, MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(7, 2, 0, 9, 99);"
                                        "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral) VALUES(2, 10, 1);")));
    EXPECT_EQ(remove("T", 2), 0);
    // The three counts are added up; none can be negative, so 0 proves that type, bands and rules
    // are all gone.
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAACZ WHERE MemberTypeID = 2) + (SELECT COUNT(*) FROM AAAAACY WHERE MemberTypeID = 2)"
                                   " + (SELECT COUNT(*) FROM AAAAACS WHERE MemberTypeID = 2)")),
              0);
}

TEST_F(CardManage, StateAndSpendingClearWriteOnlyTheirCard)
{
    EXPECT_EQ(named(*admin, "SrvSetMemberCardState", {kManageAdmin, QString(), 1, 2, 0}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 1")), 2);
    EXPECT_EQ(named(*admin, "SrvSetMemberCardState", {kManageAdmin, QString(), 99, 0, 0}), -1);
    // State 3 is refused as malformed with an error, whereas an unknown card gets -1. The state
    // read afterwards is still the 2 set above.
    EXPECT_FALSE(SessionTest::named(*admin, QStringLiteral("SrvSetMemberCardState"), {kManageAdmin, QString(), 1, 3, 0}).error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 1")), 2);

    // Card 3 gets its own detail and totals so that a clear which forgets to limit itself to card
    // 1 shows up below.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACQ(MemberCardID) VALUES(1); INSERT INTO AAAAACQ(MemberCardID) VALUES(3);"
                                        "UPDATE AAAAACW SET NowSumTo = 40, UsedCount = 2 WHERE CardID = 3;")));
    EXPECT_EQ(named(*admin, "SrvClearCardSpending", {kManageAdmin, QString(), 1, 0}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT NowSumTo + UsedCount FROM AAAAACW WHERE CardID = 1")), 0);
    // Clearing the spending resets 250 and 3 to zero but leaves the stored money alone.
    EXPECT_EQ(count(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")), 100);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACQ")), 1);
    // 40 spent plus 2 uses: card 3 is unchanged, and the one detail left is its own.
    EXPECT_EQ(count(QStringLiteral("SELECT NowSumTo + UsedCount FROM AAAAACW WHERE CardID = 3")), 42);
}

TEST_F(CardManage, CarLinkNamesTheCardOnBothSidesAndRefusesUnknownRecords)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZI(IndexID, SelfID, LongName) VALUES(7, '00001', 'P7'), (8, '00002', 'P8')")));
    // The car is sent as text, so the refusals below can include one that is not a number.
    const auto link = [&](qint64 card, const QString& car, const QString& introducer) {
        return named(*admin, "SrvLinkMemberCardCar", {kManageAdmin, QString(), QStringLiteral("M"), card, car, introducer, 0});
    };
    EXPECT_EQ(link(1, QStringLiteral("7"), QStringLiteral("00001")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID || '|' || IntroducerID FROM AAAAACW WHERE CardID = 1")).toString(), QStringLiteral("7|00001"));
    // The link is written twice, as CarID on the card and as VipCardID on the car, and both have
    // to agree.
    EXPECT_EQ(count(QStringLiteral("SELECT VipCardID FROM AAAABZI WHERE IndexID = 7")), 1);
    // No car: the card keeps "0" and no car record changes.
    EXPECT_EQ(link(3, QStringLiteral("0"), QString()), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID FROM AAAAACW WHERE CardID = 3")).toString(), QStringLiteral("0"));
    // The sum is still 1, from car 7 pointing to card 1; a link without a car has marked no other
    // car.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(VipCardID) FROM AAAABZI")), 1);
    // The last case pairs an existing car with an unknown introducer. Car 8 is checked after the
    // loop, so a save that marked the car before looking up the introducer would be noticed.
    const struct {
        const char* what;
        qint64 card;
        const char* car;
        const char* introducer;
        qint64 code;
    } refused[] = {
        {"no such card", 99, "7", "", -1},
        {"no such car", 3, "9", "", -2},
        {"car not a number", 3, "7; DELETE", "", -2},
        {"no such introducer", 3, "8", "00099", -3},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(link(r.card, QLatin1String(r.car), QLatin1String(r.introducer)), r.code);
    }
    // IFNULL is needed because joining a NULL introducer would make the whole text NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID || '|' || IFNULL(IntroducerID, '') FROM AAAAACW WHERE CardID = 3")).toString(), QStringLiteral("0|"));
    EXPECT_EQ(count(QStringLiteral("SELECT VipCardID FROM AAAABZI WHERE IndexID = 8")), 0);
}

TEST_F(CardManage, RepairColumnsOfATypeAreCheckedAndEmptyTheSchemeNames)
{
    // The name is filled first so that its being emptied by the save can be seen.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACZ SET MemberPreferentialName = '套餐' WHERE MemberTypeID = 1")));
    EXPECT_EQ(named(*admin, "SrvSaveCardTypeRepair", {kManageAdmin, QString(), 1, 80, 2, 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairDiscount || '/' || MemberPreferentialType || '/' || MemberPreferentialName FROM AAAAACZ "
                                    "WHERE MemberTypeID = 1")).toString(),
              QStringLiteral("80.0/2/"));
    EXPECT_EQ(named(*admin, "SrvSaveCardTypeRepair", {kManageAdmin, QString(), 99, 80, 2, 0}), -1);
    // Discounts of 0 and 101 and a kind of 3 are refused with an error. The first pair names its
    // type so that the others can be written as plain braces.
    for (const auto& [discount, kind] : {std::pair{0, 0}, {101, 0}, {80, 3}}) {
        SCOPED_TRACE(discount * 10 + kind);
        EXPECT_FALSE(SessionTest::named(*admin, QStringLiteral("SrvSaveCardTypeRepair"), {kManageAdmin, QString(), 1, discount, kind, 0})
                         .error.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT RepairDiscount FROM AAAAACZ WHERE MemberTypeID = 1")), 80);
}

TEST_F(CardManage, PointsRulesAreReplacedWholeOrNotAtAll)
{
    // This old rule with a unit of 10 is the witness: it must survive every refused save and
    // disappear with the accepted one.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 10, 1, 0);")));
    // Rules are one text, separated by semicolons, each starting with type, spending unit and
    // points: 1,100,2,50 is type 1 with 2 points per 100.
    const auto save = [&](int mode, const char* rules, const char* per, const char* money) {
        return named(*admin, "SrvSavePointsRules", {kManageAdmin, QString(), mode, 0, QString::fromLatin1(rules), QString::fromLatin1(per),
                                                    QString::fromLatin1(money), 0});
    };
    const struct {
        const char* what;
        int mode;
        const char *rules, *per, *money;
    } refused[] = {
        {"mode", 2, "1,100,2,50", "1000", "10"},
        {"unknown type", 0, "1,100,2,50;99,1,1,1", "1000", "10"},
        {"spending unit of five characters", 0, "1,10000,2,50", "1000", "10"},
        {"negative points", 0, "1,100,-2,50", "1000", "10"},
        {"rebate of seven characters", 0, "1,100,2,50", "1000", "1000000"},
        {"not a number", 0, "1,abc,2,50", "1000", "10"},
    };
    // Every refusal here gives -1, even text that is not a number. In the unknown type case the
    // first rule is fine, so it shows that one bad rule stops the whole set.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(save(r.mode, r.rules, r.per, r.money), -1);
        EXPECT_EQ(count(QStringLiteral("SELECT PerMoney FROM AAAAACS")), 10);
    }
    // The longest values accepted here are 1000 as a unit and 999999 as a rebate, one character
    // shorter than the refused 10000 and 1000000.
    EXPECT_EQ(save(1, "1,100,2,50;2,1000,1,0", "1000", "999999"), 0);
    // 100 plus 1000; if the old rule had been kept the sum would be 1110.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(PerMoney) FROM AAAAACS")), 1100);
    EXPECT_EQ(count(QStringLiteral("SELECT Money FROM AAAAACR")), 999999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'MemberIntegralMode'")).toString(), QStringLiteral("1"));
}

TEST_F(CardManage, CardLogOfAPeriodByLetterAndCard)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Three rows fall on today and one in the year 2000. The period runs from today to today, so
    // rows with a time of day must still count as inside it.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, DateTimes) VALUES"
                                        "(1, 3, 'A001', 10, '%1 09:00:00'), (2, 0, 'A002', -5, '%1 10:00:00'), (1, 13, 'A001', 0, '%1 11:00:00'),"
                                        "(1, 3, 'A001', 7, '2000-01-01 10:00:00');")
                             .arg(today)));
    const auto log = [&](const char* letter, const char* card) {
        return rows(*admin, 1347, {kManageAdmin, QString(), QString::fromLatin1(letter), QString::fromLatin1(card), today, today, 0},
                    QStringLiteral("QueryProvider"));
    };
    const struct {
        const char *letter, *card;
        QStringList types;
    } cases[] = {{"C", "", {"3", "0"}}, {"C", "A002", {"0"}}, {"I", "", {"13"}}, {"I", "A002", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + c.card);
        const Rows r = log(c.letter, c.card);
        // This call answers 0 for success and not the number of rows, unlike the card views.
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(column(r, "Type"), c.types);
    }
    EXPECT_FALSE(log("X", "").error.isEmpty());
    EXPECT_FALSE(rows(*admin, 1347, {kManageAdmin, QString(), QStringLiteral("C"), QString(), QStringLiteral("soon"), today, 0}).error.isEmpty());
}

TEST_F(CardManage, SchemeRowsOfATypeAreStoredListedAndKeptWhileCardsUseThem)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAI(IndexID, CodeName, LongName) VALUES(5, 'R5', '更换机油');")));
    // The kind decides the table: G stores a package row, W a work type discount and M a discount
    // on one repair item. The scheme name is sent with each save and ends up on the card type.
    const auto save = [&](const char* mode, const char* kind, qint64 index, const char* name, qint64 repair, const char* value, qint64 type,
                          int freeType) {
        return call(*admin, 10182, {kManageAdmin, QString(), QString::fromLatin1(mode), QString::fromLatin1(kind), index, QString(),
                                    QString::fromUtf8(name), repair, QString(), QString::fromLatin1(value), type, freeType,
                                    QStringLiteral("套餐甲"), QString(), QString(), 0});
    };
    EXPECT_EQ(code(save("A", "G", 0, "更换机油", 5, "3", 2, 0)), 0);
    EXPECT_EQ(code(save("A", "W", 0, "机修", 0, "85", 2, 0)), 0);
    EXPECT_EQ(code(save("A", "M", 0, "更换机油", 5, "90", 1, 0)), 0);
    const Rows package = rows(*admin, 10181, {kManageAdmin, QString(), QStringLiteral("G"), 2, 0}, QStringLiteral("QueryProvider"));
    ASSERT_EQ(package.rows.size(), 1);
    EXPECT_EQ(package.rows.front().value("RepairName").toString(), QStringLiteral("更换机油"));
    // The server assigns the row's ID, so it is read back from the list for the modify and delete
    // calls below.
    const qint64 row = package.rows.front().value("IndexID").toLongLong();
    // An unlimited package row keeps no count.
    EXPECT_EQ(code(save("M", "G", row, "更换机油", 5, "4", 2, 1)), 0);
    // Packs two columns into one number: 10 means free type 1 with quantity 0, so the 4 sent with
    // the change was not kept.
    EXPECT_EQ(count(QStringLiteral("SELECT FreeType * 10 + Quantity FROM AAAABZS")), 10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemberPreferentialName FROM AAAAACZ WHERE MemberTypeID = 2")).toString(), QStringLiteral("套餐甲"));
    // The calls run while this array is being built, before the loop starts. The loop only
    // examines the replies, and the count after it shows that none of the five left a row.
    const struct {
        const char* what;
        wire::Reply reply;
        qint64 result; // -999: refused as malformed
    } refused[] = {
        {"unknown repair item", save("A", "M", 0, "x", 99, "90", 1, 0), -1},
        {"row of another type", save("M", "G", row, "更换机油", 5, "4", 1, 0), -1},
        {"discount over 100", save("A", "M", 0, "更换机油", 5, "101", 1, 0), -999},
        {"blank work type", save("A", "W", 0, " ", 0, "90", 1, 0), -999},
        {"free type 3", save("A", "G", 0, "更换机油", 5, "1", 1, 3), -999},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        if (r.result == -999)
            EXPECT_FALSE(r.reply.error.isEmpty());
        else
            EXPECT_EQ(code(r.reply), r.result);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAABZS) + (SELECT COUNT(*) FROM AAAACAT) + (SELECT COUNT(*) FROM AAAABZU)")), 3);
    // Type 1 has cards: its item discount stays; type 2 has none.
    const qint64 item = count(QStringLiteral("SELECT IndexID FROM AAAABZU"));
    // Type 1 still has cards, so its row stays and the answer is -1. The package row belongs to
    // type 2 and can go, which leaves the item discount as the one row counted below.
    EXPECT_EQ(code(call(*admin, 10183, {kManageAdmin, QString(), QStringLiteral("M"), item, 0})), -1);
    EXPECT_EQ(code(call(*admin, 10183, {kManageAdmin, QString(), QStringLiteral("G"), row, 0})), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAABZS) + (SELECT COUNT(*) FROM AAAABZU)")), 1);
}

TEST_F(CardManage, StoredValueSummaryOfAPeriodPerCardAndOperator)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate), old = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
    // The log of card 1 covers each column once: two deposits told apart by account, a withdrawal,
    // a purchase and a return. The 999 is a year old and must not be added to any total.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, AccountName, AuditingMan, DateTimes, LargessSumTo) VALUES"
        "(1, 3, 'A001', 100, '0000100003', '00000', '%1 10:00:00', 10),"
        "(1, 3, 'A001', 50, '0000100004', '00001', '%1 11:00:00', 0),"
        "(1, 4, 'A001', -30, '0000100003', '00000', '%1 12:00:00', 0),"
        "(1, 0, 'A001', -20, '', '00000', '%1 13:00:00', 0),"
        "(1, 1, 'A001', 5, '', '00000', '%1 14:00:00', 0),"
        "(1, 3, 'A001', 999, '0000100003', '00000', '%2 10:00:00', 0);")
                             .arg(today, old)));
    // The 0 before the dates asks for one row per card; the later call with 1 splits the same
    // period by operator.
    const Rows summed = rows(*admin, 1331, {kManageAdmin, QString(), 0, today, today, 0});
    ASSERT_EQ(summed.rows.size(), 1);
    const QVariantMap& s = summed.rows.front();
    EXPECT_EQ(s.value("MemberCode").toString(), QStringLiteral("A001"));
    EXPECT_DOUBLE_EQ(s.value("MoneySaveXJ").toDouble(), 100);
    EXPECT_DOUBLE_EQ(s.value("MoneySaveYH").toDouble(), 50);
    // Withdrawals and purchases are logged as -30 and -20 but shown as positive amounts, each in
    // its own column.
    EXPECT_DOUBLE_EQ(s.value("MoneyDrowOut").toDouble(), 30);
    EXPECT_DOUBLE_EQ(s.value("MoneyBuyBill").toDouble(), 20);
    EXPECT_DOUBLE_EQ(s.value("MoneyBackBill").toDouble(), 5);
    EXPECT_DOUBLE_EQ(s.value("LargessSumTo").toDouble(), 10);
    const Rows split = rows(*admin, 1331, {kManageAdmin, QString(), 1, today, today, 0});
    ASSERT_EQ(split.rows.size(), 2);
    for (const QVariantMap& m : split.rows) {
        // This local bool hides the admin channel inside the loop, so no call can be made through
        // *admin here.
        const bool admin = m.value("PersonName").toString() == QStringLiteral("管理员");
        SCOPED_TRACE(m.value("PersonName").toString().toStdString());
        EXPECT_TRUE(admin || m.value("PersonName").toString() == kManageClerk); // no employee record: the operator ID
        // The split divides the deposits by who handled them: 100 for the administrator and 50 for
        // the clerk, adding up to the two totals above.
        EXPECT_DOUBLE_EQ(m.value("MoneySaveXJ").toDouble(), admin ? 100 : 0);
        EXPECT_DOUBLE_EQ(m.value("MoneySaveYH").toDouble(), admin ? 0 : 50);
    }
    // A period that ends before it starts is refused with an error.
    EXPECT_FALSE(rows(*admin, 1331, {kManageAdmin, QString(), 0, today, old, 0}).error.isEmpty());
}

TEST_F(CardManage, ListRightsAreDecidedOnTheServer)
{
    auto clerk = login(kManageClerk, QStringLiteral("pw"));
    EXPECT_TRUE(rows(*clerk, 1196, {kManageClerk, QString(), QStringLiteral("C"), 0, 0}).error.isEmpty());
    EXPECT_TRUE(rows(*clerk, 1196, {kManageClerk, QString(), QStringLiteral("T"), 0, 0}).error.isEmpty());
    // Most targets are ones the administrator could change, such as unused card 4, type 2 without
    // cards and band 1, so the refusal comes from the missing right and not from the record. All
    // calls have been made by the time the loop runs.
    const struct {
        const char* what;
        wire::Reply reply;
    } refused[] = {
        {"spending view", call(*clerk, 1196, {kManageClerk, QString(), QStringLiteral("S"), 0, 0})},
        {"summary", call(*clerk, 1331, {kManageClerk, QString(), 0, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 0})},
        {"card deletion", call(*clerk, 1058, {kManageClerk, QString(), QStringLiteral("C"), 4, 0})},
        {"type deletion", call(*clerk, 1058, {kManageClerk, QString(), QStringLiteral("T"), 2, 0})},
        {"band deletion", call(*clerk, 1058, {kManageClerk, QString(), QStringLiteral("R"), 1, 0})},
        {"card state", SessionTest::named(*clerk, QStringLiteral("SrvSetMemberCardState"), {kManageClerk, QString(), 1, 1, 0})},
        {"spending clear", SessionTest::named(*clerk, QStringLiteral("SrvClearCardSpending"), {kManageClerk, QString(), 1, 0})},
        {"points rules", SessionTest::named(*clerk, QStringLiteral("SrvSavePointsRules"), {kManageClerk, QString(), 0, 0, QString(), 0, 0, 0})},
        {"scheme row", call(*clerk, 10183, {kManageClerk, QString(), QStringLiteral("G"), 1, 0})},
        {"type repair columns", SessionTest::named(*clerk, QStringLiteral("SrvSaveCardTypeRepair"), {kManageClerk, QString(), 1, 80, 2, 0})},
        {"card car link", SessionTest::named(*clerk, QStringLiteral("SrvLinkMemberCardCar"),
                                             {kManageClerk, QString(), QStringLiteral("M"), 1, QStringLiteral("0"), QString(), 0})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(r.reply.error.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAACY")), 2);
    // Only card 2 starts in state 1. Had the refused state call gone through for card 1, the sum
    // would be 2.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(CardState) FROM AAAAACW")), 1);
}

} // namespace

namespace {

// 发卡统计表's rows need right 321 and a period of two dates.
TEST_F(CardManage, CardIssueStatNeedsItsRightAndAPeriod)
{
    const auto stat = [](wire::Channel& ch, const QString& user, const QString& from, const QString& to) {
        return call(ch, 1318, {user, QString(), QString(), from, to, 0});
    };
    const wire::Reply ok = stat(*admin, QStringLiteral("00000"), QStringLiteral("2020-01-01"), QStringLiteral("2030-12-31"));
    EXPECT_TRUE(ok.error.isEmpty()) << ok.error.toStdString();
    EXPECT_EQ(code(ok), 0);
    // Month 13 gives code -1 here, while a missing right gives an error, so the two are checked
    // differently.
    EXPECT_EQ(code(stat(*admin, QStringLiteral("00000"), QStringLiteral("2020-13-01"), QStringLiteral("2030-12-31"))), -1);
    // Right 320, which the import needs for issuing, does not open this table; the login with 321
    // below does.
    auto clerk = loginClerk({{320, 1}});
    EXPECT_FALSE(stat(*clerk, QStringLiteral("00001"), QStringLiteral("2020-01-01"), QStringLiteral("2030-12-31")).error.isEmpty());
    auto issuer = loginClerk({{321, 1}});
    EXPECT_EQ(code(stat(*issuer, QStringLiteral("00001"), QStringLiteral("2020-01-01"), QStringLiteral("2030-12-31"))), 0);
}

// 发卡统计表 counts the cards of the company asked for, all companies' for none: a card is of the
// company of its issue bill, else of the company of the operator who issued it; one of neither
// counts for every company.
TEST_F(CardManage, CardIssueStatCountsTheCompanyAskedFor)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Card 81 has a bill of company 00001 but an operator of 00002, so it shows that the bill
    // decides. Card 84 has no bill and falls to its operator's company, and card 85 has neither
    // bill nor operator.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAACD(SelfID, ParentID, CodeName, LongName) VALUES('00002', '00000', '00002', '分公司');"
        "INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, CompanyID) VALUES('00091', '00000', '91', '分公司营业员', '00002');"
        "INSERT INTO AAAAABG(BillID, BillType, CompanyID, Draft, VipCardID) VALUES(9181, 171, '00001', 2, 81), "
        "(9182, 171, '00002', 2, 82), (9183, 171, '00002', 2, 83);"
        "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, ClientID, HandOutDate, CardMemberParValue, OperatorID) VALUES"
        "(81, 1, 'S081', '00001', '%1', 100, '00091'), (82, 1, 'S082', '00001', '%1', 100, '00000'), "
        "(83, 1, 'S083', '00001', '%1', 50, '00000'), (84, 1, 'S084', '00001', '%1', 50, '00091'), (85, 1, 'S085', '00001', '%1', 10, '');"
        "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, BillID) VALUES(81, 2, 'S081', 100, 9181), (82, 2, 'S082', 100, 9182), "
        "(83, 2, 'S083', 50, 9183);")
                             .arg(today)));
    // For 00001 the cards are 81 and 85, worth 100 + 10 = 110. For 00002 they are 82, 83, 84 and
    // 85, worth 100 + 50 + 50 + 10 = 210. Company 00000 gives the same as no company: all five,
    // worth 310.
    const struct {
        const char* company;
        int cards;
        double value; // Σ count × face value
    } cases[] = {{"", 5, 310}, {"00000", 5, 310}, {"00001", 2, 110}, {"00002", 4, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        const Rows r = rows(*admin, 1318, {kManageAdmin, QLatin1String(c.company), QString(), today, today, 0}, QStringLiteral("QueryProvider"));
        ASSERT_EQ(r.code, 0) << r.error.toStdString();
        int cards = 0;
        double value = 0;
        // A row stands for a group of cards with one face value, so count times value is summed;
        // the result does not depend on how the server groups them.
        for (const QVariantMap& m : r.rows) {
            cards += m.value(QStringLiteral("CarCount")).toInt();
            value += m.value(QStringLiteral("CarCount")).toDouble() * m.value(QStringLiteral("CardMemberParValue")).toDouble();
        }
        EXPECT_EQ(cards, c.cards);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

} // namespace

namespace {

// A card's free count moves by the change from the type's count or its own, never below 0;
// raising needs right 339 and lowering 340.
TEST_F(CardManage, FreeCountsNeverFallBelowZero)
{
    // The type allows 2 and the card has no row of its own yet, so the first change has to start
    // from the type's count.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(71, '计次卡');"
                                        "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(71, 71, 'FC71');"
                                        "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(71, 'W71', 2);")));
    const auto change = [](wire::Channel& ch, const QString& user, const char* ware, int card, int by) {
        return call(ch, 3051, {user, QString(), 0, QLatin1String(ware), card, by, 0});
    };
    // Without a row of the card's own this is empty text, which differs from a stored count of 0.
    const auto own = [&] { return scalar(QStringLiteral("SELECT GROUP_CONCAT(FreeCount) FROM AAAACFG WHERE VipCardID = 71")).toString(); };
    struct Case {
        const char* what;
        const char* ware;
        int card, by;
        qint64 want;
        const char* after;
    } cases[] = {
        {"past zero from the type's count", "W71", 71, -3, -2, ""},
        {"down to zero", "W71", 71, -2, 0, "0"},
        {"past zero from the card's own count", "W71", 71, -1, -2, "0"},
        {"raise", "W71", 71, 5, 0, "5"},
        {"a goods not counted for the type", "W72", 71, 1, -1, "5"},
        {"no such card", "W71", 99, 1, -1, "5"},
        {"out of range", "W71", 71, 2000000, -3, "5"},
    };
    // Each case continues from the previous one: 2 - 3 is refused and stores nothing, 2 - 2 stores
    // 0, 0 - 1 is refused, and 0 + 5 stores 5. Reordering them changes the expected results.
    for (const Case& k : cases) {
        EXPECT_EQ(code(change(*admin, QStringLiteral("00000"), k.ware, k.card, k.by)), k.want) << k.what;
        EXPECT_EQ(own(), QLatin1String(k.after)) << k.what;
    }
    auto raiser = loginClerk({{339, 1}});
    // The raise takes the count from 5 to 6. The refused lowering on the same channel leaves it
    // there, as the last line checks.
    EXPECT_EQ(code(change(*raiser, QStringLiteral("00001"), "W71", 71, 1)), 0);
    EXPECT_FALSE(change(*raiser, QStringLiteral("00001"), "W71", 71, -1).error.isEmpty()) << "lowering needs 340";
    EXPECT_EQ(own(), QStringLiteral("6"));
}

} // namespace

namespace {

// The free-item views: each card's counted goods with their use (a raise counts negative), and
// the free goods taken on posted sales and till bills of a period, returns and red copies
// negative; both need right 322.
TEST_F(CardManage, FreeItemUsageByCardAndByBill)
{
    // The bills include one for each reason to be left out: 905 has draft state 1, 904 is dated on
    // the period's end day, and the W82 line of 901 is not marked free. Bill 906 is the red copy
    // of 901 and has the same number.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('W81', '00000', 'X1', '洗车'), ('W82', '00000', 'X2', '打蜡');"
        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(81, '计次卡');"
        "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderName, ClientID) VALUES(81, 81, 'FC81', '王五', '00001'), (82, 81, 'FC82', '赵六', '');"
        "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(81, 'W81', 5), (81, 'W82', 2);"
        "INSERT INTO AAAACFG(VipCardID, WareID, FreeCount) VALUES(81, 'W81', 3), (81, 'W82', 4);"
        "INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, CompanyID, VipCardID, RedOfBillID) VALUES"
        "(901, 115, 2, 'XS-1', '2026-03-01', '01', 81, 0), (902, 116, 2, 'XT-1', '2026-03-02 10:00:00', '01', 81, 0),"
        "(903, 115, 2, 'XS-2', '2026-03-03', '01', 82, 0), (904, 115, 2, 'XS-3', '2026-04-01', '01', 81, 0),"
        "(905, 115, 1, 'XS-4', '2026-03-05', '01', 81, 0), (906, 115, 2, 'XS-1', '2026-03-06', '01', 81, 901);"
        "INSERT INTO AAAAABB(BillID, BillType, WareID, Quantity, IsCardFreeWare) VALUES"
        "(901, 115, 'W81', 2, 10000005), (901, 115, 'W82', 1, 0), (902, 116, 'W81', -1, 10000005), (903, 115, 'W81', 1, 10000005),"
        "(904, 115, 'W81', 1, 10000005), (905, 115, 'W81', 1, 10000005), (906, 115, 'W81', -2, 10000005);"
        "INSERT INTO AAAAABK(BillID, BillType, Draft, Number, Date, CompanyID, VipCardID) VALUES(911, 117, 3, 'LS-1', '2026-03-04 09:00:00', '01', 81);"
        "INSERT INTO AAAAAAZ(BillID, WareID, Quantity, IsCardFreeWare) VALUES(911, 'W82', 1, 10000004);")));
    const Rows stat = rows(*admin, 3049, {kManageAdmin, QString(), QString(), 0}, QStringLiteral("QueryProvider"));
    ASSERT_TRUE(stat.error.isEmpty()) << stat.error.toStdString();
    QStringList got;
    for (const QVariantMap& m : stat.rows)
        got << QStringLiteral("%1 %2 %3 %4 %5").arg(m.value(QStringLiteral("CardNO")).toString(), m.value(QStringLiteral("PCodeName")).toString(),
                                                    m.value(QStringLiteral("FreeCount")).toString(), m.value(QStringLiteral("UseCount")).toString(),
                                                    m.value(QStringLiteral("SurplusCount")).toString());
    // Use is the type's count less the card's own: 5 - 3 = 2, and 2 - 4 = -2 after a raise. Card
    // FC82 has no counts of its own, so nothing is used and the type's full count remains.
    EXPECT_EQ(got, (QStringList{QStringLiteral("FC81 X1 5 2 3"), QStringLiteral("FC81 X2 2 -2 4"), QStringLiteral("FC82 X1 5 0 5"),
                                QStringLiteral("FC82 X2 2 0 2")}));

    // Returns the rows as short texts in the order received, so the comparison below also checks
    // that they come by date. An empty card number and type 0 mean no filter.
    const auto detail = [&](const char* card, int type, const char* company = "") {
        const Rows r = rows(*admin, 3050,
                            {kManageAdmin, QString::fromLatin1(company), QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("2026-04-01 00:00:00"),
                             QString::fromLatin1(card), type, 0},
                            QStringLiteral("QueryProvider"));
        QStringList out;
        for (const QVariantMap& m : r.rows)
            out << QStringLiteral("%1 %2 %3 %4").arg(m.value(QStringLiteral("Number")).toString(), m.value(QStringLiteral("CardNo")).toString(),
                                                     m.value(QStringLiteral("PCodeName")).toString(), m.value(QStringLiteral("FreeQuantity")).toString());
        return out;
    };
    // The till bill LS-1 is stored in other tables yet appears between the sales by its date. The
    // red copy is listed as a line of its own with -2 and does not cancel the original row.
    EXPECT_EQ(detail("", 0), (QStringList{QStringLiteral("XS-1 FC81 X1 2"), QStringLiteral("XT-1 FC81 X1 -1"), QStringLiteral("XS-2 FC82 X1 1"),
                                          QStringLiteral("LS-1 FC81 X2 1"), QStringLiteral("XS-1 FC81 X1 -2")}))
        << "drafts, lines not free and the next month are left out";
    EXPECT_EQ(detail("FC82", 0), QStringList{QStringLiteral("XS-2 FC82 X1 1")});
    EXPECT_TRUE(detail("", 99).isEmpty());
    EXPECT_TRUE(detail("", 0, "02").isEmpty());
    // An unreadable start date gives code -1; the clerk without right 322 gets an error instead.
    EXPECT_EQ(code(call(*admin, 3050, {kManageAdmin, QString(), QStringLiteral("soon"), QStringLiteral("2026-04-01"), QString(), 0, 0})), -1);

    auto clerk = loginClerk({{321, 1}});
    EXPECT_FALSE(call(*clerk, 3049, {QStringLiteral("00001"), QString(), QString(), 0}).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 3050, {QStringLiteral("00001"), QString(), QStringLiteral("2026-03-01"), QStringLiteral("2026-04-01"), QString(), 0, 0})
                     .error.isEmpty());
    auto viewer = loginClerk({{322, 1}});
    EXPECT_EQ(code(call(*viewer, 3049, {QStringLiteral("00001"), QString(), QString(), 0})), 0);
}

} // namespace
