// The follow-up of the repairs on the server: the return visit of a released order stored once
// per order with its refusals, the free items of the member cards counted per kind (limited,
// unlimited, monthly) and listed by use, and the count editor's change of a card's additional
// uses, written whole or not at all.
#include "RepairMethodsFixture.h"

#include <QtCore/QDate>
#include <cmath>

namespace repairfollowuptest {

// The user every admin call names as its first argument. The company below has the same text as
// the user that the clerk calls send ("00001"), so the two are told apart by their position in the
// argument list alone.
const QString kFuAdmin = QStringLiteral("00000");
const QString kFuCompany = QStringLiteral("00001");

QString fuText(const char* s) { return QString::fromUtf8(s); }
// Counts backwards from today: fuDay(10) is ten days ago and fuDay(-20) twenty days ahead. Dates
// relative to today keep the tests independent of the day they run on.
QString fuDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

// Seeds one client, one visitor, one car and one released order. The fixtures for free items and
// planned mileages derive from it and add their own rows after this SetUp has run.
class RepairFollowUpMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone. The wrapper makes SetUp
        // stop as well, so the lines below do not use a database that was never opened.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rfu")));
        // The returned key links the client to the car, and later to the member card. The contact
        // person given here comes back as LinkMan in the free item statistics.
        wang = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), fuText("王五"),
                    {{QStringLiteral("Linkman"), fuText("王小五")}, {QStringLiteral("MovePhone"), QStringLiteral("139")}});
        visitor = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), fuText("李回访"));
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("SelfID"), QStringLiteral("car-a")}, {QStringLiteral("LongName"), fuText("粤A11111")},
                                     {QStringLiteral("VINNumber"), QStringLiteral("VIN1")}, {QStringLiteral("ClientID"), wang}});
        released = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("FU-1")}, {QStringLiteral("Draft"), 2}},
                                        {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 9},
                                         {QStringLiteral("ServiceType"), fuText("保养")}});
        // A visit refers to the IndexID of the order's row in AAAABYW, not to the bill id that
        // addOrder returned. Passing released to visit() would name the wrong key.
        releasedIndex = store::scalar(db->handle(), QStringLiteral("SELECT IndexID FROM AAAABYW WHERE STBillID = %1").arg(released))
                            .toLongLong();
        admin = login(kFuAdmin, QString());
    }

    // A visit's values after the user and company: mode, order, account, measures, visitor,
    // mileage, date, remark, the questions and the answers.
    QVariantList visit(const char* mode, qint64 order, const QVariant& mileage, const QString& date, const QString& answer1,
                       const QString& person = {})
    {
        // Tests for null, not for empty: leaving person out gives the seeded visitor, while a
        // blank such as " " goes to the server unchanged. The case without a visitor depends on
        // this.
        QVariantList v{kFuAdmin, kFuCompany, QString::fromLatin1(mode), order, fuText("客户满意"), QString(),
                       person.isNull() ? visitor : person, mileage, date, QString()};
        // Question and answer slots are positional, fifteen of each, so the unused ones must be
        // sent as empty strings. Ten leading values, two blocks of fifteen and the result slot
        // make 41 arguments.
        for (int i = 1; i <= 15; ++i)
            v << (i == 1 ? fuText("服务态度如何") : QString());
        for (int i = 1; i <= 15; ++i)
            v << (i == 1 ? answer1 : QString());
        // Placeholder for the result code, which saveVisit reads back as the last argument of the
        // reply.
        v << 0;
        return v;
    }
    // Returns the server's result code. An error text fails the test here, so a call that is
    // expected to be refused for a missing right must use call() directly.
    qint64 saveVisit(wire::Channel& on, const QVariantList& args)
    {
        const wire::Reply r = call(on, 10191, args);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // -999 is a code no test expects, so a reply without arguments shows up as a mismatch
        // instead of reading past the end of the list.
        return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
    }
    QStringList storedVisits()
    {
        QStringList out;
        // The date is cut to its ten day characters so that it compares equal to fuDay() even if a
        // time is stored with it. Ordering by IndexID makes the result independent of how the
        // database walks the table.
        store::Stmt q(db->handle(), QStringLiteral("SELECT BillID, VisitFeedBack01, Mileage, substr(Date, 1, 10), PersonID FROM AAAABXF ORDER BY IndexID"));
        while (q.step())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                        q.value(3).toString(), q.value(4).toString());
        return out;
    }

    // Keys of the seeded rows: the tree entries are known by text, the car and the order by
    // number. GoogleTest builds a new fixture object for each test, so nothing here carries over
    // from one test to the next.
    QString wang, visitor;
    qint64 car = 0, released = 0, releasedIndex = 0;
    std::unique_ptr<wire::Channel> admin;
};

TEST_F(RepairFollowUpMethods, AVisitIsStoredOncePerOrderAndShowsTheOrderAsVisited)
{
    const QString today = fuDay(0);
    // The mileage with a fraction only has to be accepted. How it is stored is not checked,
    // because the next insert replaces it with 1300.
    EXPECT_EQ(saveVisit(*admin, visit("I", releasedIndex, 1200.6, today, fuText("满意"))), 0);
    // A second desk that opened the order before the first visit was stored inserts too: the
    // order keeps one visit, now with the second answers.
    EXPECT_EQ(saveVisit(*admin, visit("I", releasedIndex, 1300, today, fuText("很满意"))), 0);
    // Comparing the whole list checks the number of visits and their content at once: a second row
    // would fail it, and so would the first answer or the first mileage surviving.
    EXPECT_EQ(storedVisits(), QStringList{QStringLiteral("%1 %2 1300 %3 %4").arg(releasedIndex).arg(fuText("很满意"), today, visitor)});
    // The same mode gives -3 while the order has no visit; here one exists, so the update succeeds
    // and must not add a row.
    EXPECT_EQ(saveVisit(*admin, visit("U", releasedIndex, 1400, today, fuText("一般"))), 0);
    EXPECT_EQ(storedVisits().size(), 1);
    // The list of visited orders now holds it, the list of those awaiting a visit not.
    QVariantList conditions{0, 1};
    // The remaining fifteen conditions stay empty and so do not narrow the list. The loop below
    // changes the value at index 1, the visit status.
    for (int i = 0; i < 15; ++i)
        conditions << QString();
    for (int status : {0, 1}) {
        conditions[1] = status;
        qint64 code = 0;
        const wire::Packet p = runStat(*admin, 10190, conditions, kFuAdmin, kFuCompany, &code);
        // An empty list is reported as -2, not as 0 with no rows. With the only released order
        // visited, status 0 therefore gives -2 and status 1 gives 0.
        EXPECT_EQ(code, status == 1 ? 0 : -2) << status;
        EXPECT_EQ(column(p, "Number"), status == 1 ? QStringList{QStringLiteral("FU-1")} : QStringList{}) << status;
    }
}

TEST_F(RepairFollowUpMethods, ABadVisitGivesTheModesFailureAndStoresNothing)
{
    const QString today = fuDay(0);
    // Each case spoils one thing in the call. The code depends on the mode: a failed insert gives
    // -2, a failed update -3, and a mode that is neither gives -1.
    const struct {
        const char* what;
        QVariantList args;
        qint64 code;
    } cases[] = {
        {"an update before any visit", visit("U", releasedIndex, 10, today, QString()), -3},
        {"an order that does not exist", visit("I", releasedIndex + 50, 10, today, QString()), -2},
        {"no visitor", visit("I", releasedIndex, 10, today, QString(), QStringLiteral(" ")), -2},
        {"a visitor who is no employee", visit("I", releasedIndex, 10, today, QString(), QStringLiteral("ZZ999")), -2},
        {"a negative mileage", visit("I", releasedIndex, -5, today, QString()), -2},
        {"a mileage that is no number", visit("I", releasedIndex, QStringLiteral("abc"), today, QString()), -2},
        {"an infinite mileage", visit("I", releasedIndex, std::numeric_limits<double>::infinity(), today, QString()), -2},
        {"a date that is none", visit("I", releasedIndex, 10, QStringLiteral("2026-13-40"), QString()), -2},
        {"an over-long answer", visit("I", releasedIndex, 10, today, QString(201, QLatin1Char('x'))), -2},
        {"an unknown mode", visit("X", releasedIndex, 10, today, QString()), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveVisit(*admin, c.args), c.code);
        // Checked after every case, so a row stored by mistake is reported under the case that
        // wrote it and not under a later one.
        EXPECT_TRUE(storedVisits().isEmpty());
    }
    // Without the return-visit right the server refuses the call.
    auto clerk = loginClerk({{929, 1}});
    QVariantList own = visit("I", releasedIndex, 10, today, QString());
    // The call must name the clerk, not the admin that visit() fills in; otherwise it could be
    // refused for the wrong user and the missing right would go untested.
    own[0] = QStringLiteral("00001");
    // A missing right comes back as an error text, unlike bad values, which come back as a
    // negative result code.
    EXPECT_FALSE(call(*clerk, 10191, own).error.isEmpty());
    EXPECT_TRUE(storedVisits().isEmpty());
}

// ---- member free items --------------------------------------------------------------------------

class RepairFreeItemMethods : public RepairFollowUpMethods {
protected:
    // The order of the steps matters: grant() needs gold, and order() writes the card's id into
    // each order, so the member type and the card must be stored first.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RepairFollowUpMethods::SetUp());
        gold = repairseed::insertRow(*db, QStringLiteral("AAAAACZ"), {{QStringLiteral("MemberTypeName"), fuText("金卡")}});
        wash = item("R01", fuText("洗车"));
        check = item("R02", fuText("检测"));
        oil = item("R03", fuText("换机油"));
        washFree = grant(wash, 2, 4);   // monthly, 4 a month
        checkFree = grant(check, 1, 0); // unlimited
        oilFree = grant(oil, 0, 3);     // three in all
        // The card is tied to the member type, the car and the client, and the statistics take
        // their names from these. CardState 2 appears there as 挂失.
        card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                     {{QStringLiteral("CardNo"), QStringLiteral("VIP001")}, {QStringLiteral("MemberTypeID"), gold},
                                      {QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("ClientID"), wang},
                                      {QStringLiteral("CardState"), 2}, {QStringLiteral("HandOutDate"), QStringLiteral("2026-01-02")}});
        // Only the oil gets a row of additional uses. The wash and the check have none, which lets
        // the count editor test see rows being created by the first save.
        repairseed::insertRow(*db, QStringLiteral("AAAACDG"), {{QStringLiteral("VipCardID"), card}, {QStringLiteral("RepairID"), oil},
                                                              {QStringLiteral("FreeCount"), 2}});
        // The format's "01" is literal text, giving the first of the month. For last month,
        // addMonths shortens the day where needed: 31 March becomes the last day of February, and
        // the format then turns that into 1 February.
        const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy-MM-01"));
        const QString lastMonth = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-01"));
        const qint64 a = order(251, "FU-A", lastMonth);
        // Three washes last month set a trap for the monthly count: were they added to this
        // month's one, the card would show 4 used and 0 left instead of 1 and 3.
        use(a, washFree, wash, 3, lastMonth);
        use(a, oilFree, oil, 1, lastMonth);
        // Type 255 counts like type 251, so this order's uses appear in the statistics and in the
        // detail list.
        const qint64 b = order(255, "FU-B", thisMonth);
        use(b, washFree, wash, 1, thisMonth);
        use(b, checkFree, check, 5, thisMonth);
        // A reversed order's uses and a stock bill's lines do not count.
        use(order(251, "FU-C", thisMonth, {{QStringLiteral("OldAbolish"), QStringLiteral("T")}}), oilFree, oil, 1, thisMonth);
        use(order(252, "FU-D", thisMonth), oilFree, oil, 1, thisMonth);
    }
    qint64 item(const char* code, const QString& name)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                                                                     {QStringLiteral("LongName"), name}});
    }
    qint64 grant(qint64 repair, int type, double uses)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZS"), {{QStringLiteral("MemberTypeID"), gold}, {QStringLiteral("RepairID"), repair},
                                                                     {QStringLiteral("FreeType"), type}, {QStringLiteral("Quantity"), uses}});
    }
    // The fixed values are inserted last and replace the same keys in more, so a caller can add
    // fields but cannot change the number, the state, the date or the card.
    qint64 order(int type, const char* number, const QString& date, QVariantMap more = {})
    {
        more.insert(QStringLiteral("Number"), QString::fromLatin1(number));
        more.insert(QStringLiteral("Draft"), 2);
        more.insert(QStringLiteral("Date"), date);
        more.insert(QStringLiteral("VipCardID"), card);
        return repairseed::addOrder(*db, type, more, {{QStringLiteral("CarID"), QString::number(car)}});
    }
    void use(qint64 bill, qint64 freeId, qint64 repair, double n, const QString& day)
    {
        // The time lies after midnight on purpose: a period that ended at the start of the same
        // day would miss the use, which is why the detail test passes the following day as its
        // end.
        repairseed::addLine(*db, 11, bill, {{QStringLiteral("FreeID"), freeId}, {QStringLiteral("RepairID"), repair},
                                            {QStringLiteral("FreeQuantity"), n}, {QStringLiteral("DateTimes"), day + QStringLiteral(" 10:00:00")}});
    }
    // Gives the stored additional uses as "item:count" pairs. Items without a row are absent, not
    // shown as 0, and the expected texts rely on wash, check and oil having been inserted in
    // ascending id order.
    QString counts()
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT RepairID, FreeCount FROM AAAACDG WHERE VipCardID = ? ORDER BY RepairID"));
        q.bindAll({card});
        while (q.step())
            out << QStringLiteral("%1:%2").arg(q.value(0).toLongLong()).arg(q.value(1).toLongLong());
        return out.join(QLatin1Char(' '));
    }
    // The two lists are paired by position: items[i] is changed by n[i]. Mode "A" adds and "D"
    // reduces; the numbers themselves are never negative in a valid call.
    qint64 saveCounts(wire::Channel& on, const QString& user, const char* mode, const QVariantList& items, const QVariantList& n)
    {
        const wire::Reply r = call(on, 10209, {user, kFuCompany, card, QString::fromLatin1(mode), items, n, 0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
    }

    qint64 gold = 0, wash = 0, check = 0, oil = 0, washFree = 0, checkFree = 0, oilFree = 0, card = 0;
};

// Expected figures: the wash has 4 a month less 1 used, leaving 3; the oil has 3 granted plus 2
// additional less 1 used, leaving 4; the unlimited check has quantity 0, so its 5 uses show as -5
// left.
TEST_F(RepairFreeItemMethods, TheStatisticsCountEachKindOfFreeItemItsOwnWay)
{
    qint64 code = 0;
    const wire::Packet p = runStat(*admin, 10187, {QString()}, kFuAdmin, kFuCompany, &code);
    EXPECT_EQ(code, 0);
    QStringList rows;
    for (int r = 0; r < p.rows.size(); ++r)
        rows << QStringList{cell(p, r, "CardNO"), cell(p, r, "MemberTypeName"), cell(p, r, "CarNumber"), cell(p, r, "RepairName"),
                            cell(p, r, "FreeType"), cell(p, r, "Quantity"), cell(p, r, "AlreadyQuantity"), cell(p, r, "LeftQuantity"),
                            cell(p, r, "CardState"), cell(p, r, "ClientName"), cell(p, r, "LinkMan")}
                    .join(QLatin1Char('|'));
    // The monthly wash counts this month's use only, the oil the card's two additional uses and
    // the one use of a live order.
    const QString head = fuText("VIP001|金卡|粤A11111|");
    const QString tail = fuText("|挂失|王五|王小五");
    EXPECT_EQ(rows, (QStringList{head + fuText("洗车|每月次|4|1|3") + tail, head + fuText("检测|无限次|0|5|-5") + tail,
                                 head + fuText("换机油|有限次|5|1|4") + tail}));
    // Without the statistics right the server refuses.
    auto clerk = loginClerk({{824, 1}});
    // Called directly because runStat and the row comparison have no use here: what matters is
    // that an error text comes back.
    EXPECT_FALSE(call(*clerk, 10187, {QStringLiteral("00001"), kFuCompany, QString(), 0}).error.isEmpty());
}

TEST_F(RepairFreeItemMethods, TheDetailListsTheUsesOfThePeriodForTheCardAndType)
{
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy-MM-01"));
    const QString lastMonth = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-01"));
    // The second of the month. The seeded uses are dated the first at 10:00, so this is the
    // nearest end that still includes them.
    const QString nextDay = QDate::fromString(thisMonth, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // The list holds one row per use, not per order: FU-A has a wash and an oil change, FU-B a
    // wash and a check, hence each number twice. The reversed FU-C and the stock bill FU-D must
    // not appear in any case.
    const struct {
        const char* what;
        QString begin, end, cardNo;
        qint64 type;
        qint64 code;
        QStringList numbers;
    } cases[] = {
        {"both months", lastMonth, nextDay, QString(), 0, 0, {QStringLiteral("FU-A"), QStringLiteral("FU-A"), QStringLiteral("FU-B"), QStringLiteral("FU-B")}},
        {"one day: the end is the day after", thisMonth, nextDay, QStringLiteral("VIP001"), 0, 0, {QStringLiteral("FU-B"), QStringLiteral("FU-B")}},
        {"another card", lastMonth, nextDay, QStringLiteral("VIP999"), 0, 0, {}},
        {"another member type", lastMonth, nextDay, QString(), gold + 1, 0, {}},
        {"an end before the begin", nextDay, thisMonth, QString(), 0, -103, {}},
        {"a begin that is no date", QStringLiteral("x"), nextDay, QString(), 0, -103, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 code = 0;
        const wire::Packet p = runStat(*admin, 10192, {c.begin, c.end, c.cardNo, c.type}, kFuAdmin, kFuCompany, &code);
        EXPECT_EQ(code, c.code);
        // After a failure the packet is not read at all. Such cases must therefore expect an empty
        // list.
        EXPECT_EQ(code < 0 ? QStringList{} : column(p, "Number"), c.numbers);
    }
    qint64 code = 0;
    const wire::Packet p = runStat(*admin, 10192, {thisMonth, nextDay, QString(), 0}, kFuAdmin, kFuCompany, &code);
    // Fatal on purpose, since the lines below read rows 0 and 1.
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(cell(p, 0, "RepairName"), fuText("洗车"));
    EXPECT_EQ(cell(p, 1, "FreeQuantity").toDouble(), 5);
    EXPECT_EQ(cell(p, 0, "CarName"), fuText("粤A11111"));
    EXPECT_EQ(cell(p, 0, "BillType"), QStringLiteral("255"));
}

// The steps build on each other: the oil goes from 2 to 5 and then 6, the wash from no row to 0
// and then -3. A step cannot be moved or dropped without changing the counts expected after it.
TEST_F(RepairFreeItemMethods, TheCountEditorChangesTheStoredCountsWholeOrNotAtAll)
{
    // The card by its number, one row per free item with the additional uses.
    wire::Reply r = call(*admin, 10208, {kFuAdmin, kFuCompany, QStringLiteral(" VIP001 "), 0});
    qint64 found = 0;
    // The number was sent with blanks around it, so finding the card also shows that they are
    // ignored.
    const QList<QVariantMap> rows = pulledRows(*admin, r, &found);
    EXPECT_EQ(found, 0);
    // Three rows come back although only the oil has stored additional uses: the list follows the
    // member type's grants.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].value(QStringLiteral("FreeCount")).toInt(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("CardID")).toLongLong(), card);
    // The quotes belong to the number being looked up. Were they to act as part of the SQL, the
    // condition would hold for every card and the call would find one instead of giving -2.
    r = call(*admin, 10208, {kFuAdmin, kFuCompany, QStringLiteral("VIP' OR '1'='1"), 0});
    EXPECT_EQ(r.args.last().toLongLong(), -2);

    // Adding 3 to the oil's two additional uses stores 5; items not changed keep their counts
    // (and are written as 0 for the first time).
    EXPECT_EQ(saveCounts(*admin, kFuAdmin, "A", {wash, check, oil}, {0, 0, 3}), 0);
    EXPECT_EQ(counts(), QStringLiteral("%1:0 %2:0 %3:5").arg(wash).arg(check).arg(oil));
    // Reducing below the member type's grant stores a negative count; below no uses at all it is
    // refused and nothing changes.
    EXPECT_EQ(saveCounts(*admin, kFuAdmin, "D", {wash, check, oil}, {5, 0, 0}), -4);
    EXPECT_EQ(saveCounts(*admin, kFuAdmin, "D", {wash}, {3}), 0);
    EXPECT_EQ(counts(), QStringLiteral("%1:-3 %2:0 %3:5").arg(wash).arg(check).arg(oil));
    // Bad input gives -3 whatever is wrong with it, which differs from the -4 for a reduction that
    // goes too far. The counts must stay as the last good save left them.
    const struct {
        const char* what;
        const char* mode;
        QVariantList items, n;
        qint64 code;
    } bad[] = {
        {"a count that is no whole number", "A", {oil}, {1.5}, -3},
        {"a negative count", "A", {oil}, {-1}, -3},
        {"a count over the limit", "A", {oil}, {10000}, -3},
        {"a count that is no number", "A", {oil}, {QStringLiteral("abc")}, -3},
        {"an item the member type does not grant", "A", {oil + 100}, {1}, -3},
        {"lists of different lengths", "A", {oil, wash}, {1}, -3},
        {"an unknown mode", "X", {oil}, {1}, -3},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveCounts(*admin, kFuAdmin, c.mode, c.items, c.n), c.code);
        EXPECT_EQ(counts(), QStringLiteral("%1:-3 %2:0 %3:5").arg(wash).arg(check).arg(oil));
    }
    // An addition needs right 329, a reduction 330, each decided on the server.
    auto adder = loginClerk({{329, 1}});
    EXPECT_EQ(saveCounts(*adder, QStringLiteral("00001"), "A", {oil}, {1}), 0);
    // Goes through call() because saveCounts treats an error text as a test failure, and here the
    // error is what is expected.
    EXPECT_FALSE(call(*adder, 10209, {QStringLiteral("00001"), kFuCompany, card, QStringLiteral("D"), QVariantList{oil}, QVariantList{1}, 0})
                     .error.isEmpty());
    // The 6 shows both halves: the addition of 1 to 5 was stored, and the refused reduction did
    // not take it back.
    EXPECT_EQ(counts(), QStringLiteral("%1:-3 %2:0 %3:6").arg(wash).arg(check).arg(oil));
}

} // namespace repairfollowuptest

// ---- planned mileages ---------------------------------------------------------------------------

namespace repairfollowuptest {

// Two cars with one plan each: car A has two visits to derive a monthly mileage from, car B has
// one and so depends on the mileage given in the call.
class RepairPlanMileageMethods : public RepairFollowUpMethods {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RepairFollowUpMethods::SetUp());
        oil = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("R01")},
                                                                    {QStringLiteral("LongName"), fuText("换机油")}});
        // Car A came twice, sixty days and 2000 km apart; car B once, at 5000 km.
        visitOn(car, 70, 10000);
        // 2000 km in 60 days make 1000 km per 30 days, the monthly mileage the test expects for
        // car A.
        visitOn(car, 10, 12000);
        carB = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("SelfID"), QStringLiteral("car-b")},
                                                                     {QStringLiteral("LongName"), fuText("粤B22222")}});
        visitOn(carB, 10, 5000);
        planA = plan(car);
        planB = plan(carB);
    }
    void visitOn(qint64 which, int back, double mileage)
    {
        const QString day = fuDay(back);
        repairseed::addOrder(*db, 251, {{QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), day}},
                             {{QStringLiteral("CarID"), QString::number(which)}, {QStringLiteral("InDate"), day},
                              {QStringLiteral("InMileage"), mileage}});
    }
    qint64 plan(qint64 which)
    {
        // The minus makes this a date twenty days ahead, since fuDay counts backwards.
        return repairseed::insertRow(*db, QStringLiteral("AAAABZQ"),
                                     {{QStringLiteral("CarID"), QString::number(which)}, {QStringLiteral("RepairID"), oil},
                                      {QStringLiteral("PlanDate"), fuDay(-20)}});
    }
    // Car 0 stands for all cars. A perMonth of -1 means that no mileage is given for cars seen
    // once, while other negative values are refused. The last three parameters are variants so
    // that text and infinity can be sent too.
    qint64 calc(qint64 which, const QVariant& orders, const QVariant& perMonth, const QVariant& overwrite)
    {
        const wire::Reply r = call(*admin, 10038, {kFuAdmin, kFuCompany, which, orders, perMonth, overwrite, 0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
    }
    QString mileages()
    {
        // Reads plan A, plan B, month A and month B into one text such as
        // "13000.0/0.0/1000.0/0.0". SQLite writes real numbers with ".0", and a NULL in any of the
        // four would make the whole text empty.
        return store::scalar(db->handle(), QStringLiteral("SELECT (SELECT PlanMileage FROM AAAABZQ WHERE IndexID = %1) || '/' || "
                                                          "(SELECT PlanMileage FROM AAAABZQ WHERE IndexID = %2) || '/' || "
                                                          "(SELECT MonthMileage FROM AAAABZI WHERE IndexID = %3) || '/' || "
                                                          "(SELECT MonthMileage FROM AAAABZI WHERE IndexID = %4)")
                                                   .arg(planA)
                                                   .arg(planB)
                                                   .arg(car)
                                                   .arg(carB))
            .toString();
    }
    qint64 oil = 0, carB = 0, planA = 0, planB = 0;
};

TEST_F(RepairPlanMileageMethods, PlannedMileagesFollowTheVisitsTheGivenMonthlyMileageAndTheOverwriteFlag)
{
    // Bad values are refused and change nothing.
    const struct {
        // The car field below hides the fixture's member only inside the struct; car + 100 in the
        // table still means the seeded car.
        const char* what;
        QVariant car, orders, perMonth, overwrite;
        qint64 code;
    } bad[] = {
        {"no earlier orders", 0, 0, -1.0, 0, -103},
        {"a negative monthly mileage", 0, 1, -5.0, 0, -103},
        {"an infinite monthly mileage", 0, 1, std::numeric_limits<double>::infinity(), 0, -103},
        {"a monthly mileage that is no number", 0, 1, QStringLiteral("abc"), 0, -103},
        {"an overwrite flag of 2", 0, 1, -1.0, 2, -103},
        {"a car that does not exist", car + 100, 1, -1.0, 0, -102},
    };
    // Bad values give -103 and an unknown car -102. All four mileages must still be at their
    // initial 0.0 after each case.
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(calc(b.car.toLongLong(), b.orders, b.perMonth, b.overwrite), b.code);
        EXPECT_EQ(mileages(), QStringLiteral("0.0/0.0/0.0/0.0"));
    }
    // Without a monthly mileage for cars seen once, only car A gets its plan: 1000 km a month
    // from its newest 12000 km, one month on.
    EXPECT_EQ(calc(0, 1, -1.0, 0), 0);
    // Car A gets 12000 + 1000. Its stored monthly mileage was 0.0 and the overwrite flag is off,
    // so a zero counts as not yet set and is filled in.
    EXPECT_EQ(mileages(), QStringLiteral("13000.0/0.0/1000.0/0.0"));
    // With 1667 km for cars seen once, car B gets 5000 + 1667; car A keeps its kept mileage
    // without the overwrite flag.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAABZI SET MonthMileage = 500 WHERE IndexID = %1").arg(car)).step();
    EXPECT_EQ(calc(0, 1, 1667.0, 0), 0);
    // Car A is planned from the kept value, 12000 + 500. For car B the given 1667 is also stored
    // as its monthly mileage.
    EXPECT_EQ(mileages(), QStringLiteral("12500.0/6667.0/500.0/1667.0"));
    // The overwrite flag puts the computed mileage back; one car alone leaves the other be.
    EXPECT_EQ(calc(car, 1, -1.0, 1), 0);
    // Car A is back at 12000 + 1000, although 500 was stored. Car B still has the values of the
    // previous call, because this one named car A alone.
    EXPECT_EQ(mileages(), QStringLiteral("13000.0/6667.0/1000.0/1667.0"));
}

} // namespace repairfollowuptest
