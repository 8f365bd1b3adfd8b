// The workshop's progress lists and the customer follow-up on a small workshop whose days are
// counted back from today: each list's orders, items, cars and plans by step and condition, the
// weekly turnover, the lost clients by every analysis type, the due reminders, the orders by
// return-visit status, the costs kept from an operator without their right, and the refusals.
#include "RepairMethodsFixture.h"

#include <QtCore/QDate>

namespace repairprogresstest {

const QString kRpAdmin = QStringLiteral("00000");
// Orders and calls both default to this company, so an order meant to fall outside the login
// company has to override CompanyID, as the PG-9 orders do with 00099.
const QString kRpCompany = QStringLiteral("00001");

// The literals hold Chinese text as UTF-8 bytes, so they are decoded here. QLatin1String would
// turn each byte into a character of its own, which is why rpTime uses it only for the clock.
QString rpText(const char* s) { return QString::fromUtf8(s); }
// The argument counts backwards: rpDay(3) is three days ago, rpDay(0) is today and rpDay(-5) is
// five days ahead. The ISO form makes the text sort in date order.
QString rpDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }
QString rpTime(int back, const char* clock = "08:00:00") { return rpDay(back) + QLatin1Char(' ') + QLatin1String(clock); }

// One data set serves all the tests, and their expected lists are worked out from it. A new order,
// item or plan in SetUp therefore changes several expectations at once; tests that need more rows
// add them in their own body.
class RepairProgressMethods : public repairmethodtest::RepairMethodsTest {
protected:
    // Rows are built from the bottom up because each helper returns the id that the next one
    // stores: clients before cars, cars before orders, orders before their items and visits.
    void SetUp() override
    {
        // A server that fails to start ends SetUp here, before the database pointer is used by the
        // inserts below.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rpg")));
        wang = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), rpText("王五"), {{QStringLiteral("Address"), rpText("东区一路")}});
        zhao = tree(QStringLiteral("AAAAABY"), QStringLiteral("C02"), rpText("赵六"), {{QStringLiteral("Address"), rpText("西区二路")}});
        insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("P01"), rpText("平安保险"));
        clerk = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), rpText("李接车"));
        mechanic = tree(QStringLiteral("AAAAADG"), QStringLiteral("E02"), rpText("张师傅"));
        // The insurance dates are fixed calendar days, unlike the order dates, and are compared
        // with fixed bounds. Car B gets no InsureEDate, so the insurance list is expected to leave
        // it out.
        carA = car("car-a", rpText("粤A11111"), rpText("帕萨特"), wang,
                   {{"InsureEDate", "2027-01-10"}, {"InsureBDate", "2026-01-10"}, {"InsureID", insurer}, {"InsureNo", "BD-1"}});
        carB = car("car-b", rpText("粤B22222"), rpText("凯美瑞"), wang, {});
        carC = car("car-c", rpText("粤C33333"), rpText("高尔夫"), zhao,
                   {{"InsureEDate", "2027-03-01"}, {"RepairEndDay", "2027-06-30"}});
        // The only catalogue repair. A line or plan that points to it can show the code R01, while
        // those with RepairID 0 have no code to show.
        oil = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                    {{QStringLiteral("CodeName"), QStringLiteral("R01")}, {QStringLiteral("LongName"), rpText("换机油")},
                                     {QStringLiteral("WorkTypeName"), rpText("机修")}});
        account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("KZ")}});
        // Car A: in the workshop since three days, and completed ten days ago.
        inRepair = order("PG-1", carA, 2, 3, {});
        // Only this line carries AddWork and a RepairStep. The next line of the same order has
        // neither, so a condition on either field must keep one line and drop the other.
        item(inRepair, 0, rpText("补胎"), rpText("一组"), {{"AddWork", 1}, {"RepairStep", rpText("修理中")}});
        item(inRepair, 0, rpText("检查"), rpText("一组"), {});
        // Completed but with no CheckOutDate or AccountDate, so this order appears among the
        // completed cars without counting as cashed in the turnover.
        completed = order("PG-2", carA, 3, 10, {{"CheckOverDate", rpTime(10, "16:00:00")}});
        item(completed, oil, rpText("换机油"), rpText("二组"), {{"AccountTypeID", account}});
        // Car B: settled a hundred days ago and not cashed; cashed nineteen days ago.
        settled = order("PG-3", carB, 5, 100, {{"CheckOverDate", rpTime(99)}, {"CheckOutDate", rpTime(99, "17:00:00")},
                                              {"CRepairSumTo", 100.0}, {"CPartSumTo", 50.0}, {"CMaterialSumTo", 10.0},
                                              {"IOtherSumTo", 5.0}, {"CSumTo", 160.0}, {"ISumTo", 5.0}});
        item(settled, 0, rpText("换刹车片"), rpText("一组"), {});
        // The additional item has a cost of 30 and a discount sum of 50. The two differ so that a
        // test can tell which of them is hidden from an operator without the cost right.
        repairseed::addLine(*db, 5, settled,
                            {{QStringLiteral("PlusID"), plus(rpText("代步车"), QStringLiteral("X01"))}, {QStringLiteral("Quantity"), 1.0},
                             {QStringLiteral("CostPrice"), 30.0}, {QStringLiteral("CostSumTo"), 30.0},
                             {QStringLiteral("DiscountSumTo"), 50.0}, {QStringLiteral("UserID"), mechanic}});
        // The sums are chosen so that every part counts in the turnover total, the deduction with
        // a minus sign. The order came in 20 days ago and was cashed 19 days ago, both inside the
        // thirty-day period used later.
        cashed = order("PG-4", carB, 7, 20, {{"CheckOverDate", rpTime(20)}, {"CheckOutDate", rpTime(19)}, {"AccountDate", rpTime(19)},
                                            {"CRepairSumTo", 200.0}, {"CPartSumTo", 80.0}, {"CMaterialSumTo", 20.0},
                                            {"IncSumTo", 5.0}, {"CPayPSumTo", 10.0}, {"ManageSumTo", 3.0}, {"DeductionSumTo", 8.0}});
        // Car C: released more than a year ago; a reversed order of yesterday does not count.
        released = order("PG-5", carC, 9, 400, {{"CheckOverDate", rpTime(399)}, {"CheckOutDate", rpTime(399)}, {"OutDate", rpTime(399)}});
        // Without the Abolish mark this order would be car C's latest visit, and the car would
        // count as seen yesterday instead of 400 days ago.
        order("PG-6", carC, 9, 1, {{"CheckOverDate", rpTime(1)}, {"OutDate", rpTime(1)}}, {{"Abolish", "T"}});
        // Car B's released order already visited back.
        visited = order("PG-7", carB, 9, 35, {{"OutDate", rpTime(34)}});
        // The visit row refers to the order by the IndexID of its AAAABYW row and not by the bill
        // id that order() returns, so that index is read back first.
        const qint64 visitedIndex = store::scalar(db->handle(), QStringLiteral("SELECT IndexID FROM AAAABYW WHERE STBillID = %1").arg(visited)).toLongLong();
        repairseed::insertRow(*db, QStringLiteral("AAAABXF"),
                              {{QStringLiteral("BillID"), visitedIndex}, {QStringLiteral("Date"), rpDay(28)},
                               {QStringLiteral("PersonID"), clerk}, {QStringLiteral("VisitFeedBack01"), rpText("满意")}});
        // Plans: car A's oil change in five days, car B's annual inspection in forty days, and car
        // A's earlier oil change carried out by the completed order.
        plan(carA, oil, 5, 0, {});
        // RepairID 0 makes this a plan without a repair. Its type 3 keeps it apart from the type 0
        // oil changes when the reminders are asked for by kind.
        plan(carB, 0, 40, 3, {});
        // A negative day count puts the plan in the past: -12 becomes rpDay(12). ApplyBillID and
        // ApplyDate mark it as carried out, which keeps it out of the open plans and the
        // reminders.
        plan(carA, oil, -12, 0, {{"ApplyBillID", completed}, {"ApplyDate", rpDay(10)}});
        // This channel stays open for the whole test, and run() uses it whenever no other channel
        // is passed.
        admin = login(kRpAdmin, QString());
    }

    // The VIN is derived from the id text, so "car-b" gets "VIN-car-b", which a later test uses as
    // a condition. Fields in `more` are inserted last and replace a default of the same name.
    qint64 car(const char* self, const QString& plate, const QString& type, const QString& owner,
               std::initializer_list<std::pair<const char*, QVariant>> more)
    {
        QVariantMap row{{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                        {QStringLiteral("VINNumber"), QStringLiteral("VIN-") + QString::fromLatin1(self)},
                        {QStringLiteral("FactoryName"), rpText("大众")}, {QStringLiteral("CarTypeName"), type},
                        {QStringLiteral("ClientID"), owner}};
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"), row);
    }
    // An order is two rows. `ext` goes to the repair part (dates, step, sums) and `bill` to the
    // bill header (company, Abolish), so a field passed in the wrong list ends up in the wrong
    // row. The returned id is the one that items and plans refer to.
    qint64 order(const char* number, qint64 carId, int step, int inDaysBack, std::initializer_list<std::pair<const char*, QVariant>> ext,
                 std::initializer_list<std::pair<const char*, QVariant>> bill = {})
    {
        // The mileage follows from the age, at 1000 for each day back: PG-1 gets 3000, PG-4 gets
        // 20000 and PG-5 gets 400000. An expected mileage thus tells which order it was read from,
        // but older orders have the higher figure.
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step},
                      {QStringLiteral("InDate"), rpTime(inDaysBack)}, {QStringLiteral("InMileage"), 1000.0 * inDaysBack}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        // The clerk is the person on every order, while the mechanic appears only on lines.
        // Conditions on a person can therefore show whether they look at the order or at its
        // lines.
        QVariantMap b{{QStringLiteral("Date"), rpTime(inDaysBack)}, {QStringLiteral("Number"), QString::fromLatin1(number)},
                      {QStringLiteral("PersonID"), clerk}, {QStringLiteral("Draft"), 2}, {QStringLiteral("CompanyID"), kRpCompany}};
        for (const auto& [k, v] : bill)
            b.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251, b, y);
    }
    // A repairId of 0 stands for a line that has only a name and no catalogue entry. Every line
    // gets the mechanic as its first worker unless `more` replaces him.
    void item(qint64 bill, qint64 repairId, const QString& name, const QString& group,
              std::initializer_list<std::pair<const char*, QVariant>> more)
    {
        QVariantMap row{{QStringLiteral("RepairID"), repairId}, {QStringLiteral("RepairName"), name},
                        {QStringLiteral("WorkTypeName"), rpText("机修")}, {QStringLiteral("GroupAName"), group},
                        {QStringLiteral("Work1AID"), mechanic}, {QStringLiteral("Work1ANAME"), rpText("张师傅")},
                        {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("SumTo"), 50.0}};
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        repairseed::addLine(*db, 2, bill, row);
    }
    qint64 plus(const QString& name, const QString& code)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAACAE"),
                                     {{QStringLiteral("CodeName"), code}, {QStringLiteral("LongName"), name}});
    }
    // `inDays` counts forwards, the opposite of rpDay, hence the changed sign: 5 gives rpDay(-5),
    // five days from now.
    void plan(qint64 carId, qint64 repairId, int inDays, int type, std::initializer_list<std::pair<const char*, QVariant>> more)
    {
        QVariantMap row{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("RepairID"), repairId},
                        {QStringLiteral("PlanDate"), rpDay(-inDays)}, {QStringLiteral("PlanType"), type},
                        {QStringLiteral("PlanMileage"), 20000.0}};
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        repairseed::insertRow(*db, QStringLiteral("AAAABZQ"), row);
    }

    // `args` holds only the conditions; the user and company are passed on separately. For another
    // operator both the channel and the user must be given, since each falls back to the
    // administrator on its own.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr, wire::Channel* ch = nullptr, const QString& user = kRpAdmin)
    {
        return runStat(ch ? *ch : *admin, disp, std::move(args), user, kRpCompany, result);
    }
    // `n` empty texts.
    static QVariantList texts(int n) { return QVariantList(n, QString()); }

    // Rows made by tree() are known by text ids and the others by numeric ones, so a condition has
    // to be given the kind of id that its column stores.
    QString wang, zhao, insurer, clerk, mechanic;
    qint64 carA = 0, carB = 0, carC = 0, oil = 0, account = 0;
    qint64 inRepair = 0, completed = 0, settled = 0, cashed = 0, released = 0, visited = 0;
    std::unique_ptr<wire::Channel> admin;
};

// The empty conditions of each list, in its order.
struct RpEmpty {
    int disp;
    QVariantList args;
};

// Conditions go by position, with an empty text or 0 meaning not set. The tests fill 1 (VIN), 2
// (car), 5 (account type), 6 (group) and 7 (worker).
const QVariantList kRpCheckOverItems{QString(), QString(), 0, QString(), QString(), 0, QString(), QString(), QString(), QString()};
// The tests fill 4 with a car and 6 with a client. Position 2 takes a person, and the mechanic on
// the order's lines is no match there.
const QVariantList kRpRepairingCars{QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(), QString(), QString(),
                                    QString(), QString()};
// The order of conditions differs from that of the completed items: here 0 is the group, 2 the
// item's step, 7 the worker and 11 the additional-work mark.
const QVariantList kRpRepairingItems{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                     QString(), 0, 0};
// Shared by the list of all plans and the list of open ones: 2 is the car, 4 and 5 are the first
// and last plan day, and 6 is the start of the repair code.
const QVariantList kRpMaintainItems{QString(), QString(), 0, 0, QString(), QString(), QString()};
const QVariantList kRpPlusItems{QString(), QString(), QString(), QString(), QString(), QString(), 0};
// Position 1 is the client and 4 the latest end of cover.
const QVariantList kRpInsureCars{QString(), QString(), 0, QString(), QString(), QString(), QString()};

// The columns are compared as ordered lists, so the cases check the sort order along with the
// selection. The completed cars come oldest first: in 400, 100, 20 and 10 days ago.
TEST_F(RepairProgressMethods, EachOrderListHoldsTheLiveOrdersAtItsStepsUnderItsConditions)
{
    // The dates are set between two orders to show which side a bound cuts. Completed since 15
    // days ago keeps PG-2 (10 days) and drops PG-4 (20 days); in by 50 days ago keeps PG-5 and
    // PG-3 and drops the two newer ones.
    const struct {
        int disp;
        QVariantList args;
        int at; // the condition set, -1 none
        QVariant value;
        QStringList numbers;
    } cases[] = {
        {10121, texts(4), -1, {}, {QStringLiteral("PG-5"), QStringLiteral("PG-3"), QStringLiteral("PG-4"), QStringLiteral("PG-2")}},
        {10121, texts(4), 2, rpDay(15), {QStringLiteral("PG-2")}},
        {10121, texts(4), 1, rpDay(50), {QStringLiteral("PG-5"), QStringLiteral("PG-3")}},
        {10122, texts(2), -1, {}, {QStringLiteral("PG-2")}},
        {10122, texts(2), 1, rpDay(11), {}},
        {10126, kRpRepairingCars, -1, {}, {QStringLiteral("PG-1")}},
        {10126, kRpRepairingCars, 2, mechanic, {}},
        {10126, kRpRepairingCars, 4, carA, {QStringLiteral("PG-1")}},
        {10126, kRpRepairingCars, 6, wang, {QStringLiteral("PG-1")}},
        {10126, kRpRepairingCars, 6, zhao, {}},
        {10129, texts(4), -1, {}, {QStringLiteral("PG-3")}},
        {10129, texts(4), 0, rpDay(50), {}},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, so a condition set for one case does not leak into the
        // next.
        QVariantList args = c.args;
        if (c.at >= 0)
            args[c.at] = c.value;
        const wire::Packet p = run(c.disp, args);
        EXPECT_EQ(column(p, "Number"), c.numbers) << c.disp << " " << c.at;
        // Every order row opens its order.
        if (!p.rows.isEmpty())
            EXPECT_EQ(cell(p, 0, "BillType"), QStringLiteral("251")) << c.disp;
    }
    const wire::Packet car = run(10126, kRpRepairingCars);
    EXPECT_EQ(cell(car, 0, "ClientName"), rpText("王五"));
    EXPECT_EQ(cell(car, 0, "AuditingMan"), rpText("李接车"));
    EXPECT_EQ(cell(car, 0, "InDate"), rpTime(3));
    // The charges of the order not cashed are added up over every payer.
    const wire::Packet notCashed = run(10129, texts(4));
    EXPECT_EQ(cell(notCashed, 0, "RepairSumTo"), QStringLiteral("100"));
    EXPECT_EQ(cell(notCashed, 0, "MaterialSumTo"), QStringLiteral("10"));
    EXPECT_EQ(cell(notCashed, 0, "OtherSumTo"), QStringLiteral("5"));
    // The total takes in the customer's 160 (100 + 50 + 10) and the insurer's 5. Reading CSumTo
    // alone would give 160.
    EXPECT_EQ(cell(notCashed, 0, "SumTo"), QStringLiteral("165"));
}

TEST_F(RepairProgressMethods, TheItemListsHoldTheLinesOfCompletedAndInRepairOrders)
{
    // Asking the completed items for the clerk must give nothing: he is the person on the orders
    // but works on no line. A row here would mean that the condition matched the order's person
    // instead of the line's worker.
    const struct {
        int disp;
        QVariantList args;
        int at;
        QVariant value;
        QStringList names;
    } cases[] = {
        {10123, kRpCheckOverItems, -1, {}, {rpText("换刹车片"), rpText("换机油")}},
        {10123, kRpCheckOverItems, 6, rpText("二组"), {rpText("换机油")}},
        {10123, kRpCheckOverItems, 5, account, {rpText("换机油")}},
        {10123, kRpCheckOverItems, 2, carB, {rpText("换刹车片")}},
        {10123, kRpCheckOverItems, 7, clerk, {}},
        {10127, kRpRepairingItems, -1, {}, {rpText("补胎"), rpText("检查")}},
        {10127, kRpRepairingItems, 11, 1, {rpText("补胎")}},
        {10127, kRpRepairingItems, 2, rpText("修理中"), {rpText("补胎")}},
        {10127, kRpRepairingItems, 7, mechanic, {rpText("补胎"), rpText("检查")}},
        {10127, kRpRepairingItems, 0, rpText("二组"), {}},
    };
    for (const auto& c : cases) {
        QVariantList args = c.args;
        if (c.at >= 0)
            args[c.at] = c.value;
        EXPECT_EQ(column(run(c.disp, args), "ItemName"), c.names) << c.disp << " " << c.at;
    }
    const wire::Packet done = run(10123, kRpCheckOverItems);
    // Row 1 is the oil change, as the list starts with the line of the older order PG-3. Its code
    // and account come from the linked rows, not from the line itself.
    EXPECT_EQ(cell(done, 1, "ItemCode"), QStringLiteral("R01"));
    EXPECT_EQ(cell(done, 1, "AccountCode"), QStringLiteral("KZ"));
    EXPECT_EQ(cell(done, 1, "WorkMan1"), rpText("张师傅"));
    const wire::Packet inRepairItems = run(10127, kRpRepairingItems);
    EXPECT_EQ(cell(inRepairItems, 0, "AddWork"), QStringLiteral("1"));
    // Each field once: the step is the item's, not its order's.
    EXPECT_EQ(cell(inRepairItems, 0, "RepairStep"), rpText("修理中"));
    // The second line was stored without a step and must show an empty one, not the step of the
    // line before it.
    EXPECT_EQ(cell(inRepairItems, 1, "RepairStep"), QString());
    // A lookup by name gives a single position, so two fields of the same name could not both
    // match their own index.
    for (int i = 0; i < inRepairItems.fields.size(); ++i)
        EXPECT_EQ(inRepairItems.fieldIndex(inRepairItems.fields[i].name), i) << inRepairItems.fields[i].name.toStdString();
}

// An item list asked for its first rows gives the whole list's first rows with the count of the
// whole; none asked (0), or more than there are, gives all of it; a negative number is refused.
TEST_F(RepairProgressMethods, TheItemListsGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    for (const auto& [disp, values] : {std::pair{10123, kRpCheckOverItems}, std::pair{10127, kRpRepairingItems}}) {
        const QStringList whole = column(run(disp, values), "ItemName");
        // Two rows are needed for the limits below to mean anything: with an empty list, every
        // comparison of first rows would hold.
        ASSERT_EQ(whole.size(), 2) << disp;
        for (const qint64 first : {qint64(0), qint64(1), qint64(2), qint64(7), qint64(-1)}) {
            QVariantList args = values;
            // The company is put in front first and the user after it, so the call starts with
            // user, company. Behind the conditions come the row limit and two places that the
            // reply can fill.
            args.prepend(kRpCompany);
            args.prepend(kRpAdmin);
            args << first << 0 << 0;
            const wire::Reply r = call(*admin, disp, args);
            if (first < 0) {
                EXPECT_FALSE(r.error.isEmpty()) << disp;
                continue;
            }
            ASSERT_TRUE(r.error.isEmpty()) << disp << " " << r.error.toStdString();
            // The rows do not come in the reply; they are pulled afterwards over the same channel.
            // mid() stops at the end of the list, so a limit of 7 on two rows expects both.
            EXPECT_EQ(column(pulled(*admin, QStringLiteral("QueryProvider")), "ItemName"),
                      whole.mid(0, first > 0 ? qsizetype(first) : whole.size()))
                << disp << " " << first;
            // The count is in the second place from the end and covers the whole list: with a
            // limit of 1 it is still 2.
            EXPECT_EQ(r.args.value(args.size() - 2).toLongLong(), whole.size()) << disp << " " << first;
        }
    }
    // Cell for cell under a condition on the car (the VIN) and one on the line (the group).
    QVariantList byVin = kRpCheckOverItems, byGroup = kRpCheckOverItems;
    byVin[1] = QStringLiteral("VIN-car-b");
    byGroup[6] = rpText("二组");
    for (const QVariantList& values : {kRpCheckOverItems, byVin, byGroup})
        expectFirstRowsOfWhole(*admin, 10123, values, kRpAdmin, kRpCompany);
}

TEST_F(RepairProgressMethods, TheAdditionalItemsShowTheirCostsOnlyWithTheCostRight)
{
    wire::Packet p = run(10128, kRpPlusItems);
    ASSERT_EQ(column(p, "ItemName"), QStringList{rpText("代步车")});
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("PG-3"));
    EXPECT_EQ(cell(p, 0, "CostSumTo"), QStringLiteral("30"));
    EXPECT_EQ(cell(p, 0, "DiscountSumTo"), QStringLiteral("50"));
    EXPECT_EQ(cell(p, 0, "BringMan"), rpText("张师傅"));
    QVariantList byCode = kRpPlusItems;
    // The code condition matches from the start of the code: "X0" finds X01, while "Y" finds
    // nothing.
    byCode[0] = QStringLiteral("X0");
    EXPECT_EQ(run(10128, byCode).rows.size(), 1);
    byCode[0] = QStringLiteral("Y");
    EXPECT_TRUE(run(10128, byCode).rows.isEmpty());
    // An operator of the window without right 529 sees the item but not its cost.
    addOperator(QStringLiteral("00007"), QStringLiteral("pw"), {{923, 1}});
    auto viewer = login(QStringLiteral("00007"), QStringLiteral("pw"));
    p = run(10128, kRpPlusItems, nullptr, viewer.get(), QStringLiteral("00007"));
    ASSERT_EQ(p.rows.size(), 1);
    // The row stays and its cost cells are empty, not 0, so a hidden cost cannot be taken for an
    // item that cost nothing.
    EXPECT_EQ(cell(p, 0, "CostSumTo"), QString());
    EXPECT_EQ(cell(p, 0, "CostPrice"), QString());
    EXPECT_EQ(cell(p, 0, "DiscountSumTo"), QStringLiteral("50"));
}

TEST_F(RepairProgressMethods, VisitsTurnoverAndInsuranceAreCountedPerCarAndCarType)
{
    // The last thirty days: car A came twice, car B once.
    QVariantList period{rpDay(30), rpDay(0)};
    wire::Packet p = run(10131, period);
    EXPECT_EQ(column(p, "LicensePlate"), (QStringList{rpText("粤A11111"), rpText("粤B22222")}));
    EXPECT_EQ(column(p, "InCount"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // This is the start of the period asked for, not the car's first visit in it, which was ten
    // days ago.
    EXPECT_EQ(cell(p, 0, "BeginDate"), rpDay(30));
    EXPECT_EQ(cell(p, 0, "ClientName"), rpText("王五"));
    // Per car type: A's two orders came in, B's one came in and was cashed.
    p = run(10132, period);
    EXPECT_EQ(column(p, "LongName"), (QStringList{rpText("凯美瑞"), rpText("帕萨特")}));
    EXPECT_EQ(column(p, "InCount"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(p, "AccCount"), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(cell(p, 0, "AddSumTo"), QStringLiteral("20"));
    // 200 + 80 + 20 + 5 + 10 + 3 - 8: what the customer owes for the cashed order.
    EXPECT_EQ(cell(p, 0, "Total"), QStringLiteral("310"));
    // Neither of car A's orders was cashed, so the type still has a row for its visits but a total
    // of 0.
    EXPECT_EQ(cell(p, 1, "Total"), QStringLiteral("0"));
    // Insurance by the end of cover.
    p = run(10133, kRpInsureCars);
    EXPECT_EQ(column(p, "LicensePlate"), (QStringList{rpText("粤A11111"), rpText("粤C33333")}));
    EXPECT_EQ(cell(p, 0, "InsureCode"), QStringLiteral("P01"));
    EXPECT_EQ(cell(p, 0, "InsureNo"), QStringLiteral("BD-1"));
    QVariantList due = kRpInsureCars;
    // A bound between the two ends of cover keeps car A (10 January 2027) and drops car C (1 March
    // 2027).
    due[4] = QStringLiteral("2027-02-01");
    EXPECT_EQ(column(run(10133, due), "LicensePlate"), QStringList{rpText("粤A11111")});
    due = kRpInsureCars;
    due[1] = zhao;
    EXPECT_EQ(column(run(10133, due), "LicensePlate"), QStringList{rpText("粤C33333")});
}

TEST_F(RepairProgressMethods, ThePlansListTheirCarAndWhetherTheyWereCarriedOut)
{
    wire::Packet p = run(10124, kRpMaintainItems);
    // The list of all plans runs from the oldest plan day to the latest and includes the one
    // already carried out; the open plans below are the same list without it.
    EXPECT_EQ(column(p, "PlanDate"), (QStringList{rpDay(12), rpDay(-5), rpDay(-40)}));
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("PG-2"));
    EXPECT_EQ(cell(p, 0, "ApplyDate"), rpDay(10));
    EXPECT_EQ(cell(p, 1, "RepairCode"), QStringLiteral("R01"));
    EXPECT_EQ(cell(p, 1, "WorkTypeName"), rpText("机修"));
    // Car A's last visit is the one in the workshop.
    EXPECT_EQ(cell(p, 1, "LastInDate"), rpDay(3));
    p = run(10125, kRpMaintainItems);
    EXPECT_EQ(column(p, "PlanDate"), (QStringList{rpDay(-5), rpDay(-40)}));
    QVariantList byCar = kRpMaintainItems;
    byCar[2] = carB;
    EXPECT_EQ(column(run(10125, byCar), "LicensePlate"), QStringList{rpText("粤B22222")});
    QVariantList byDate = kRpMaintainItems;
    // From today to ten days ahead leaves only the plan in five days: the earlier one lies twelve
    // days back and car B's is forty days off.
    byDate[4] = rpDay(0);
    byDate[5] = rpDay(-10);
    EXPECT_EQ(column(run(10124, byDate), "PlanDate"), QStringList{rpDay(-5)});

    // `days` counts only when `within` is 1. Car B's plan in forty days is absent within 30 days
    // and present within 60, and with `within` at 0 even a day count of 0 limits nothing. The last
    // case gives nothing because car B's only plan is of another kind.
    const struct {
        int within, days;
        const char* car;
        int kind;
        QStringList plates;
    } reminders[] = {
        {0, 0, "", 5, {rpText("粤A11111")}},
        {0, 99, "", 3, {rpText("粤B22222")}},
        {1, 30, "", 3, {}},
        {1, 60, "", 3, {rpText("粤B22222")}},
        {1, 2, "", 5, {}},
        {0, 0, "粤B22222", 5, {}},
    };
    for (const auto& r : reminders) {
        p = run(10162, {r.within, r.days, rpText(r.car), r.kind});
        EXPECT_EQ(column(p, "LicensePlate"), r.plates) << r.within << " " << r.days << " " << r.kind;
    }
    p = run(10162, {0, 0, QString(), 5});
    EXPECT_EQ(cell(p, 0, "PlanTypeName"), rpText("保养"));
    EXPECT_EQ(cell(p, 0, "RepairName"), rpText("换机油"));
    // The oil was last changed by the completed order.
    EXPECT_EQ(cell(p, 0, "LastDate"), rpDay(10));
    // The mileage is the car's last visit in the login company: the order in the workshop, not a
    // later one of another company.
    EXPECT_EQ(cell(p, 0, "LastMileage"), QStringLiteral("3000"));
    // This visit is newer than PG-1 and has a mileage of 1000, so picking the latest order without
    // regard to company would change the answer from 3000 to 1000.
    order("PG-9", carA, 1, 1, {}, {{"CompanyID", QStringLiteral("00099")}});
    EXPECT_EQ(cell(run(10162, {0, 0, QString(), 5}), 0, "LastMileage"), QStringLiteral("3000"));
}

// The due reminders asked for their first rows give the whole list's first rows with its count:
// plans of one day under several cars (their plates sort against the order they were entered),
// a deleted plan, and car A's later visit in another company, under each condition.
TEST_F(RepairProgressMethods, TheDueRemindersGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    plan(carC, oil, 5, 0, {});
    plan(carB, oil, 5, 0, {});
    plan(carC, 0, 2, 2, {});
    // It matches the live plan above in car, repair and day, so a query that ignores the deleted
    // mark would show an extra row and count one too many.
    plan(carB, oil, 5, 0, {{"deleted", 1}});
    order("PG-9", carA, 1, 1, {}, {{"CompanyID", QStringLiteral("00099")}});
    for (const QVariantList& values : {QVariantList{0, 0, QString(), 5}, QVariantList{1, 3, QString(), 5},
                                       QVariantList{0, 0, rpText("粤C33333"), 5}, QVariantList{0, 99, QString(), 3}})
        expectFirstRowsOfWhole(*admin, 10162, values, kRpAdmin, kRpCompany);
    // A row limit of -1 is refused with an error instead of being read as no limit, which is what
    // 0 stands for.
    EXPECT_FALSE(call(*admin, 10162, {kRpAdmin, kRpCompany, 0, 0, QString(), 5, -1, 0, 0}).error.isEmpty());
}

// The completed cars asked for their first rows give the whole list's first rows with its count,
// with no condition and under an in-date and a completion-date range.
TEST_F(RepairProgressMethods, TheCompletedCarsGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    QVariantList byInDays = texts(4), byCompletion = texts(4);
    // The first range keeps the two oldest orders, PG-5 and PG-3, and the second keeps PG-2 alone,
    // so the limit is tried on lists of different lengths.
    byInDays[1] = rpDay(50);
    byCompletion[2] = rpDay(15);
    for (const QVariantList& values : {texts(4), byInDays, byCompletion})
        expectFirstRowsOfWhole(*admin, 10121, values, kRpAdmin, kRpCompany);
}

// The plans, all of them or those not carried out, asked for their first rows give the whole
// list's first rows with its count: plans of one day under plates entered in reverse, a deleted
// plan, a plan carried out, and car A's later visit in another company (its last visit stays
// the login company's), under each condition.
TEST_F(RepairProgressMethods, ThePlansGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    plan(carC, oil, 5, 0, {});
    plan(carB, oil, 5, 0, {});
    // Unlike the plan in SetUp, this one is carried out with an ApplyDate only and names no order.
    plan(carC, 0, 2, 2, {{"ApplyDate", rpDay(1)}});
    plan(carB, oil, 5, 0, {{"deleted", 1}});
    order("PG-9", carA, 1, 1, {}, {{"CompanyID", QStringLiteral("00099")}});
    QVariantList byCar = kRpMaintainItems, byDays = kRpMaintainItems, byCode = kRpMaintainItems;
    byCar[2] = carC;
    // Both bounds fall exactly on plan days, twelve days ago and five days ahead, so the edges of
    // the range are part of what is compared.
    byDays[4] = rpDay(12);
    byDays[5] = rpDay(-5);
    byCode[6] = QStringLiteral("R0");
    for (const int disp : {10124, 10125})
        for (const QVariantList& values : {kRpMaintainItems, byCar, byDays, byCode}) {
            SCOPED_TRACE(disp);
            expectFirstRowsOfWhole(*admin, disp, values, kRpAdmin, kRpCompany);
        }
    QVariantList negative{kRpAdmin, kRpCompany};
    negative += kRpMaintainItems;
    negative << -1 << 0 << 0;
    EXPECT_FALSE(call(*admin, 10124, negative).error.isEmpty());
}

TEST_F(RepairProgressMethods, TheLostClientsAreTheCarsByEveryAnalysisType)
{
    // Types 0, 1 and 4 use the number range, where an upper bound of 0 means none. Type 0 takes
    // days since the last visit (C 400, B 20, A 3), type 1 the number of visits (B 3, A 2, C 1)
    // and type 4 the last mileage (C 400000, B 20000, A 3000). Types 2 and 3 use the date range
    // and type 5 the level.
    const struct {
        int type;
        QVariantList rest; // address, from, to, date from, date to, level
        QStringList plates;
    } cases[] = {
        {0, {QString(), 0, 0, QString(), QString(), QString()}, {rpText("粤C33333"), rpText("粤B22222"), rpText("粤A11111")}},
        {0, {QString(), 365, 0, QString(), QString(), QString()}, {rpText("粤C33333")}},
        {0, {QString(), 10, 30, QString(), QString(), QString()}, {rpText("粤B22222")}},
        {0, {rpText("东区"), 0, 0, QString(), QString(), QString()}, {rpText("粤B22222"), rpText("粤A11111")}},
        {1, {QString(), 3, 0, QString(), QString(), QString()}, {rpText("粤B22222")}},
        {1, {QString(), 2, 2, QString(), QString(), QString()}, {rpText("粤A11111")}},
        {1, {QString(), 0, 1, QString(), QString(), QString()}, {rpText("粤C33333")}},
        {2, {QString(), 0, 0, rpDay(15), rpDay(0), QString()}, {rpText("粤A11111")}},
        {3, {QString(), 0, 0, QStringLiteral("2027-06-01"), QStringLiteral("2027-07-01"), QString()}, {rpText("粤C33333")}},
        {4, {QString(), 15000, 0, QString(), QString(), QString()}, {rpText("粤C33333"), rpText("粤B22222")}},
        {5, {QString(), 0, 0, QString(), QString(), rpText("流失")}, {rpText("粤C33333")}},
        {5, {QString(), 0, 0, QString(), QString(), rpText("活跃")}, {rpText("粤B22222"), rpText("粤A11111")}},
    };
    for (const auto& c : cases) {
        // The analysis type goes in front of the other conditions, so `rest` starts at the second
        // place of the call.
        QVariantList args{c.type};
        args += c.rest;
        EXPECT_EQ(column(run(10163, args), "LicensePlate"), c.plates) << c.type << " " << c.rest.value(1).toInt();
    }
    const wire::Packet p = run(10163, {0, QString(), 0, 0, QString(), QString(), QString()});
    // Car C came in 400 days ago; the reversed order of yesterday is no visit.
    EXPECT_EQ(cell(p, 0, "NotInFactDays"), QStringLiteral("400"));
    EXPECT_EQ(cell(p, 0, "InFactCount"), QStringLiteral("1"));
    EXPECT_EQ(cell(p, 0, "RepairEndDay"), QStringLiteral("2027-06-30"));
    EXPECT_EQ(cell(p, 0, "frttype"), rpText("流失"));
    // Row 2 is car A. The mileage belongs to its latest visit, PG-1, and is not the highest on
    // record: the older PG-2 has 10000.
    EXPECT_EQ(cell(p, 2, "LastInMileage"), QStringLiteral("3000"));
    EXPECT_EQ(cell(p, 2, "FirstInDate"), rpDay(10));
}

TEST_F(RepairProgressMethods, TheReleasedOrdersGoByTheirReturnVisit)
{
    // Seventeen conditions in all: the second is the visit status, where 0 is not yet visited, 1
    // visited and 2 both. The tests also fill 2 (client), 3 (car), 13 (feedback) and 14 (visiting
    // person).
    QVariantList none{0, 0};
    none += texts(15);
    // An empty list has a result code of its own: car A has no released order, so the call returns
    // -2 and not the 0 of a list with rows.
    const struct {
        int status;
        int at;
        QVariant value;
        QStringList numbers;
        qint64 result;
    } cases[] = {
        {0, -1, {}, {QStringLiteral("PG-5")}, 0},
        {1, -1, {}, {QStringLiteral("PG-7")}, 0},
        {2, -1, {}, {QStringLiteral("PG-5"), QStringLiteral("PG-7")}, 0},
        {2, 13, rpText("满意"), {QStringLiteral("PG-7")}, 0},
        {2, 14, clerk, {QStringLiteral("PG-7")}, 0},
        {2, 2, wang, {QStringLiteral("PG-7")}, 0},
        {0, 3, QString::number(carA), {}, -2},
    };
    for (const auto& c : cases) {
        QVariantList args = none;
        args[1] = c.status;
        if (c.at >= 0)
            args[c.at] = c.value;
        qint64 result = 0;
        const wire::Packet p = run(10190, args, &result);
        EXPECT_EQ(column(p, "Number"), c.numbers) << c.status << " " << c.at;
        EXPECT_EQ(result, c.result) << c.status << " " << c.at;
    }
    const wire::Packet p = run(10190, none);
    EXPECT_EQ(cell(p, 0, "ClientName"), rpText("赵六"));
    // No plan day was stored for this order; the expected one is the day on which it was released,
    // 399 days ago.
    EXPECT_EQ(cell(p, 0, "PlanBackVisitDate"), rpDay(399));
}

TEST_F(RepairProgressMethods, BadValuesAndMissingRightsGetNothing)
{
    // Values the methods do not know answer the input code with nothing prepared.
    const std::pair<int, QVariantList> bad[] = {
        {10162, {0, 0, QString(), 4}},  {10162, {1, -3, QString(), 5}},
        {10162, {2, 0, QString(), 5}},  {10163, {6, QString(), 0, 0, QString(), QString(), QString()}},
        {10163, {-1, QString(), 0, 0, QString(), QString(), QString()}},
    };
    for (const auto& [disp, values] : bad) {
        // A list that does hold a row is prepared first. If a refused call left that earlier
        // result in place, the pull afterwards would find PG-3 and the check for no rows would
        // fail.
        run(10129, texts(4));
        qint64 result = 0;
        EXPECT_TRUE(run(disp, values, &result).rows.isEmpty()) << disp;
        EXPECT_EQ(result, -103) << disp;
    }
    // Status 3 is the first value past the known 0 to 2, and it is answered with the same code as
    // the other bad values.
    QVariantList badStatus{0, 3};
    badStatus += texts(15);
    qint64 result = 0;
    EXPECT_TRUE(run(10190, badStatus, &result).rows.isEmpty());
    EXPECT_EQ(result, -103);

    // An operator without the windows' rights is refused by each method; too few values too.
    addOperator(QStringLiteral("00001"), QStringLiteral("pw"), {{251, 1}});
    auto clerkCh = login(QStringLiteral("00001"), QStringLiteral("pw"));
    QVariantList visits{0, 0};
    visits += texts(15);
    const std::pair<int, QVariantList> refused[] = {
        {10121, texts(4)}, {10122, texts(2)}, {10123, kRpCheckOverItems}, {10124, kRpMaintainItems},
        {10125, kRpMaintainItems}, {10126, kRpRepairingCars}, {10127, kRpRepairingItems}, {10128, kRpPlusItems},
        {10129, texts(4)}, {10131, texts(2)}, {10132, texts(2)}, {10133, kRpInsureCars},
        {10162, {0, 0, QString(), 5}}, {10163, {0, QString(), 0, 0, QString(), QString(), QString()}}, {10190, visits},
    };
    for (const auto& [disp, values] : refused) {
        QVariantList args = values;
        args.prepend(kRpCompany);
        args.prepend(QStringLiteral("00001"));
        args << 0;
        const wire::Reply reply = call(*clerkCh, disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << disp;
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
        // The short call is made as the administrator, whose rights are enough for these lists, so
        // the small number of values is what gets it refused.
        const wire::Reply shortCall = call(*admin, disp, {kRpAdmin, kRpCompany, 0});
        EXPECT_FALSE(shortCall.error.isEmpty()) << disp;
    }
}

} // namespace repairprogresstest
