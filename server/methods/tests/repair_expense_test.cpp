// The expense, receivable and car maker's reports on a small workshop whose days are counted back
// from today: the customer's charges of the settled orders, what was paid per payment account,
// the work and parts of the completed orders, the car types by market code, the month's figures,
// the daily reports, one account class's hours, parts and profit beside every class's, and the
// refusals.
#include "RepairMethodsFixture.h"

#include <QtCore/QDate>

namespace repairexpensetest {

// The user every call runs as unless a test names another; SetUp logs this one in, and the refusal
// test puts it in the short calls so that their failure can't come from a missing right.
const QString kReAdmin = QStringLiteral("00000");
const QString kReCompany = QStringLiteral("00001");

// Chinese literals have to pass through here. The QLatin1String and fromLatin1 conversions
// elsewhere in the file read one byte as one character, so they suit plain ASCII such as order
// numbers, field names and clock times.
QString reText(const char* s) { return QString::fromUtf8(s); }
// Days are counted back from the run date, so the rows that belong to today or to this month stay
// there whenever the tests run. A larger argument is an earlier day: reDay(46) lies before
// reDay(35).
QString reDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }
// The clock is 08:00:00 unless given, so orders that came in on the same day share one InDate.
// E-2, E-3, E-6 and E-7 are such a group, and the lists are expected to show them in the order
// they are seeded.
QString reTime(int back, const char* clock = "08:00:00") { return reDay(back) + QLatin1Char(' ') + QLatin1String(clock); }

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// SetUp seeds the same workshop for every test, and the tests then call the reports by number
// through run() and compare cells as text. Expected values are sums over the seeded rows, so a
// changed amount, date or step below usually touches several tests. Orders that only one test
// needs are added inside that test, as E-9 and E-10 are, which keeps the other tests' lists as
// they were.
class RepairExpenseMethods : public repairmethodtest::RepairMethodsTest {
protected:
    // The order matters: the server comes first because the rows go in through db, the tree
    // entries before the cars and lines that refer to them, and clerk before the first order(),
    // which writes it as PersonID into every bill.
    void SetUp() override
    {
        // A failed ASSERT inside startServer only leaves that function. This wrapper makes SetUp
        // stop as well, so the seeding below doesn't run without a started server.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rex")));
        const QString wang = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), reText("王五"));
        clerk = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), reText("李接车"));
        oil = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), reText("机油"));
        carA = car("car-a", reText("粤A11111"), reText("雅阁"), "CM5-KW", reText("广州本田"), wang);
        carB = car("car-b", reText("粤B22222"), reText("思域"), "FA1-KW", reText("东风本田"), wang);
        carC = car("car-c", reText("粤C33333"), reText("卡罗拉"), "", reText("丰田"), wang);
        // Car D never gets an order, so its id isn't kept. It still has to appear in the car type
        // report, which shows that the report counts cars and not visits.
        car("car-d", reText("粤D44444"), reText("飞度"), "GD-KA", reText("广本"), wang);
        // The class the customer pays under. Report 10144 is asked for it by its code KH and once
        // by its LongName, so both have to stay in step with that test.
        customer = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                         {{QStringLiteral("CodeName"), QStringLiteral("KH")}, {QStringLiteral("LongName"), reText("客户账")},
                                          {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        // The internal class has no AccountCode. Asking 10144 for it by code is refused with
        // -9001, yet its lines still count in the AllTotal figures.
        own = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                    {{QStringLiteral("CodeName"), QStringLiteral("NB")}, {QStringLiteral("LongName"), reText("内部账")},
                                     {QStringLiteral("AccountCode"), QString()}});
        // E-1: car A came in last month, settled and not released, partly paid.
        e1 = order("E-1", carA, 5, 40, reText("首保"),
                   {{"CheckOverDate", reTime(36)}, {"CheckOutDate", reTime(35)}, {"CRepairSumTo", 100.0}, {"IRepairSumTo", 40.0},
                    {"CPartSumTo", 60.0}, {"CMaterialSumTo", 10.0}, {"COtherSumTo", 5.0}, {"ManageSumTo", 3.0},
                    {"DeductionSumTo", 8.0}, {"CSumTo", 170.0}, {"ISumTo", 40.0}, {"CPaySumTo", 50.0}, {"CBillPaySumTo", 20.0},
                    {"ActionerID", clerk}});
        // Quantity and UseQuantity differ on purpose: 2 comes back as JobTime and 1.5 as
        // WorkerTime, so a mix-up of the two would show. This line also has a TroubleReason, which
        // the job text puts before the repair name.
        repairseed::addLine(*db, 2, e1,
                            {{QStringLiteral("RepairName"), reText("更换刹车片")}, {QStringLiteral("TroubleReason"), reText("异响")},
                             {QStringLiteral("AccountTypeID"), customer}, {QStringLiteral("Quantity"), 2.0},
                             {QStringLiteral("UseQuantity"), 1.5}, {QStringLiteral("DiscountSumTo"), 100.0}});
        // Same order, other class: this hour and its 40 are missing from the KH figures but raise
        // every class's hours from 2 to 3 and every class's profit from 131 to 171.
        repairseed::addLine(*db, 2, e1,
                            {{QStringLiteral("RepairName"), reText("检查")}, {QStringLiteral("AccountTypeID"), own},
                             {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("UseQuantity"), 1.0}, {QStringLiteral("DiscountSumTo"), 40.0}});
        // The parts line brings 60 - 35 = 25 of profit, and its ware supplies the name shown as
        // ProcessParts.
        repairseed::addLine(*db, 4, e1,
                            {{QStringLiteral("WareID"), oil}, {QStringLiteral("AccountTypeID"), customer}, {QStringLiteral("Quantity"), 1.0},
                             {QStringLiteral("DiscountSumTo"), 60.0}, {QStringLiteral("CostSumTo"), 35.0}});
        // This line names no ware, so ProcessParts stays at the one oil entry, while its 10 is
        // added to the 60 in PartsAmount. In the class report it appears as Plus 10 with PlusCost
        // 4.
        repairseed::addLine(*db, 5, e1,
                            {{QStringLiteral("AccountTypeID"), customer}, {QStringLiteral("Quantity"), 1.0},
                             {QStringLiteral("DiscountSumTo"), 10.0}, {QStringLiteral("CostSumTo"), 4.0}});
        // A reversed line counts nowhere.
        repairseed::addLine(*db, 2, e1,
                            {{QStringLiteral("RepairName"), reText("作废")}, {QStringLiteral("AccountTypeID"), customer},
                             {QStringLiteral("Quantity"), 9.0}, {QStringLiteral("DiscountSumTo"), 900.0}, {QStringLiteral("OldAbolish"), QStringLiteral("T")}});
        // Looked up in two steps: the fixed name gives the account's id, and the id gives the
        // account's own LongName. The receivables report uses that LongName as a column name, so
        // the test can't write it as a constant.
        cash = store::scalar(db->handle(), QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
        cashName = store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = ?"), {cash}).toString();
        // The row is tied to the order by BillID and BillType, the latter the same 251 that
        // order() uses. It fills the cash column of E-1 with 50; E-4 has CPaySumTo 90 but no such
        // row, so its cash column stays 0.
        repairseed::insertRow(*db, QStringLiteral("AAAABXI"),
                              {{QStringLiteral("BillID"), e1}, {QStringLiteral("BillType"), 251}, {QStringLiteral("AccountID"), cash},
                               {QStringLiteral("SumTo"), 50.0}, {QStringLiteral("Orientation"), 9}});
        // Today: car B came and left (internal account only), car A came, car C came twice for its
        // first maintenance, and a booking of car B has not come yet.
        order("E-2", carB, 9, 0, reText("保养"),
              {{"CheckOverDate", reTime(0, "10:00:00")}, {"CheckOutDate", reTime(0, "11:00:00")}, {"OutDate", reTime(0, "12:00:00")},
               {"ISumTo", 80.0}},
              {{"SumTo", 80.0}});
        order("E-3", carA, 2, 0, reText("一般维修"), {});
        order("E-6", carC, 2, 0, reText("首保"), {});
        order("E-7", carC, 2, 0, reText("首保"), {});
        // Step 1 marks the booking. Its InDate is today as well, so it is the step that keeps E-5
        // out of the arrivals, the undelivered orders and the month's counts.
        order("E-5", carB, 1, 0, reText("保养"), {});
        // E-4: car C came and left long ago; it was cashed.
        order("E-4", carC, 9, 50, reText("保养"),
              {{"CheckOverDate", reTime(47)}, {"CheckOutDate", reTime(46)}, {"AccountDate", reTime(45)}, {"OutDate", reTime(45)},
               {"CSumTo", 90.0}, {"CPaySumTo", 90.0}});
        // A reversed order of today counts nowhere.
        order("E-8", carA, 2, 0, reText("保养"), {}, {{"Abolish", QStringLiteral("T")}});
        admin = login(kReAdmin, QString());
    }

    // Returns the new row's numeric id, which orders store as CarID. The VIN and engine number are
    // built from self, so car-a gets EN-car-a, and distinct self values keep them distinct.
    qint64 car(const char* self, const QString& plate, const QString& type, const char* typeCode, const QString& maker,
               const QString& owner)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                                      {QStringLiteral("VINNumber"), QStringLiteral("VIN-") + QString::fromLatin1(self)},
                                      {QStringLiteral("CarTypeName"), type}, {QStringLiteral("CarTypeCode"), QString::fromLatin1(typeCode)},
                                      {QStringLiteral("FactoryName"), maker}, {QStringLiteral("CarClassName"), type + reText("系")},
                                      {QStringLiteral("EngineNo"), QStringLiteral("EN-") + QString::fromLatin1(self)},
                                      {QStringLiteral("SaleDate"), QStringLiteral("2020-05-01")}, {QStringLiteral("ClientID"), owner}});
    }
    // Fields is an initializer_list, whose values live only until the call's full expression ends.
    // They are copied into the maps here and mustn't be kept beyond the call.
    qint64 order(const char* number, qint64 carId, int step, int inDaysBack, const QString& repairType, Fields ext, Fields bill = {})
    {
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step},
                      {QStringLiteral("InDate"), reTime(inDaysBack)}, {QStringLiteral("InMileage"), 1000.0 + inDaysBack},
                      {QStringLiteral("RepairType"), repairType}, {QStringLiteral("PlanOverDate"), reTime(inDaysBack, "18:00:00")}};
        // QVariantMap::insert replaces an existing key, so a value in ext overrides the defaults
        // above. This has to run before the bill is built, because the bill's SumTo reads CSumTo
        // and ISumTo from this map.
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        // A sum that wasn't given reads as 0, so E-1 gets 170 + 40 = 210 and E-3 gets 0.
        QVariantMap b{{QStringLiteral("Date"), reTime(inDaysBack)}, {QStringLiteral("Number"), QString::fromLatin1(number)},
                      {QStringLiteral("PersonID"), clerk}, {QStringLiteral("Draft"), 2}, {QStringLiteral("CompanyID"), kReCompany},
                      {QStringLiteral("SumTo"), y.value(QStringLiteral("CSumTo")).toDouble() + y.value(QStringLiteral("ISumTo")).toDouble()}};
        // Bill fields are applied last and win over the defaults and the computed sum. E-8 uses
        // this to set Abolish on an order that otherwise looks like any arrival of today.
        for (const auto& [k, v] : bill)
            b.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251, b, y);
    }
    // Without a channel the call goes over admin's. A test that passes another channel must also
    // pass the operator logged in on it, as the viewer test does. The result pointer may stay null
    // when the return code doesn't matter.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr, wire::Channel* ch = nullptr, const QString& user = kReAdmin)
    {
        return runStat(ch ? *ch : *admin, disp, std::move(args), user, kReCompany, result);
    }
    // Gives n null strings, which the reports take as no condition set; the cases without a
    // condition expect the full list.
    static QVariantList texts(int n) { return QVariantList(n, QString()); }

    // These are ids held as text, the form in which lines and bills store them, except cashName,
    // which is the report's column name for the cash account.
    QString clerk, oil, cash, cashName;
    // Numeric row ids returned by the seeding calls. They are 0 until SetUp has filled them, so
    // they can't be used before it.
    qint64 carA = 0, carB = 0, carC = 0, customer = 0, own = 0, e1 = 0;
    std::unique_ptr<wire::Channel> admin;
};

TEST_F(RepairExpenseMethods, TheListsHoldTheirOrdersUnderTheirConditions)
{
    // The leading 0 stands for no particular car. One case puts carA's id in its place and gets
    // E-1 alone, although cars B and C have settled orders too.
    const QVariantList expense{0, QString(), QString(), QString()};
    const struct {
        int disp;
        QVariantList args;
        int at; // the condition set, -1 none
        QVariant value;
        QStringList numbers;
    } cases[] = {
        // The customer's settled orders by settlement.
        {10135, expense, -1, {}, {QStringLiteral("E-4"), QStringLiteral("E-1")}},
        {10135, expense, 0, carA, {QStringLiteral("E-1")}},
        {10135, expense, 1, reDay(40), {QStringLiteral("E-1")}},
        {10135, expense, 2, reDay(40), {QStringLiteral("E-4")}},
        {10135, expense, 3, QStringLiteral("E-4"), {QStringLiteral("E-4")}},
        // Every settled order by its day in; the cashier's dates.
        {10136, texts(4), -1, {}, {QStringLiteral("E-4"), QStringLiteral("E-1"), QStringLiteral("E-2")}},
        {10136, texts(4), 0, reDay(46), {QStringLiteral("E-4")}},
        {10136, texts(4), 3, reDay(41), {QStringLiteral("E-4")}},
        // The completed orders by completion.
        {10137, texts(2), -1, {}, {QStringLiteral("E-4"), QStringLiteral("E-1"), QStringLiteral("E-2")}},
        {10137, texts(2), 0, reDay(37), {QStringLiteral("E-1"), QStringLiteral("E-2")}},
        // Delivered, arrived and not delivered: a day, today when none is given.
        {10140, {QString()}, -1, {}, {QStringLiteral("E-2")}},
        {10140, {reDay(45)}, -1, {}, {QStringLiteral("E-4")}},
        {10141, {reDay(0)}, -1, {}, {QStringLiteral("E-2"), QStringLiteral("E-3"), QStringLiteral("E-6"), QStringLiteral("E-7")}},
        {10141, {reDay(40)}, -1, {}, {QStringLiteral("E-1")}},
        {10142, {}, -1, {}, {QStringLiteral("E-1"), QStringLiteral("E-3"), QStringLiteral("E-6"), QStringLiteral("E-7")}},
    };
    // Each case changes at most one argument of its base list, on a copy because the cases are
    // const. The comparison covers the sequence of the numbers too, so it checks each report's
    // sorting along with its filter.
    for (const auto& c : cases) {
        QVariantList args = c.args;
        if (c.at >= 0)
            args[c.at] = c.value;
        const wire::Packet p = run(c.disp, args);
        EXPECT_EQ(column(p, "Number"), c.numbers) << c.disp << " " << c.at;
    }

    const wire::Packet exp = run(10135, expense);
    const struct {
        const char* field;
        const char* value;
    } e1Cells[] = {{"ClientName", "王五"}, {"LicensePlate", "粤A11111"}, {"FactoryName", "广州本田"}, {"CRepairSumTo", "100"},
                   {"CPartSumTo", "60"},   {"CMaterialSumTo", "10"},    {"COtherSumTo", "5"},       {"ManageSumTo", "3"},
                   {"DeductionSumTo", "8"}, {"CSumTo", "170"},          {"ActionerMan", "李接车"},   {"AccountDate", ""}};
    // Row 1 is E-1, since E-4 was settled earlier and takes row 0.
    for (const auto& f : e1Cells)
        EXPECT_EQ(cell(exp, 1, f.field), reText(f.value)) << f.field;
    EXPECT_EQ(cell(exp, 1, "InDate"), reTime(40));
}

// Asked for their first rows, the lists of orders give the whole list's first orders with its count.
TEST_F(RepairExpenseMethods, TheOrderListsGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    // Every condition is left open here, so the whole lists hold 2, 3, 3 and 4 orders.
    const std::pair<int, QVariantList> lists[] = {
        {10135, {0, QString(), QString(), QString()}}, {10136, texts(4)}, {10137, texts(2)}, {10142, {}}};
    for (const auto& [disp, values] : lists)
        expectFirstRowsOfWhole(*admin, disp, values, kReAdmin, kReCompany);
}

TEST_F(RepairExpenseMethods, TheReceivablesShowWhatWasPaidAndOwedAndTheCashiersAccounts)
{
    // An empty name would make the lookups of the cash column below meaningless, so the test stops
    // here if the account wasn't found.
    ASSERT_FALSE(cashName.isEmpty());
    const wire::Packet p = run(10136, texts(4));
    ASSERT_EQ(cell(p, 1, "Number"), QStringLiteral("E-1"));
    // SumTo covers both payers, 170 + 40, whereas the open amount counts the customer's side
    // alone: 170 - 50 = 120. The CBillPaySumTo of 20 is shown but not subtracted.
    EXPECT_EQ(cell(p, 1, "SumTo"), QStringLiteral("210"));
    EXPECT_EQ(cell(p, 1, "CReceving"), QStringLiteral("50"));
    EXPECT_EQ(cell(p, 1, "CNotPayAmount"), QStringLiteral("120"));
    EXPECT_EQ(cell(p, 1, "CBillPaySumTo"), QStringLiteral("20"));
    EXPECT_EQ(cell(p, 1, "PersonName"), reText("李接车"));
    EXPECT_EQ(cell(p, 1, "BillID"), QString::number(e1));
    // The cash account's column holds what the cashier took; the others nothing.
    EXPECT_EQ(cell(p, 1, cashName.toUtf8().constData()), QStringLiteral("50"));
    EXPECT_EQ(cell(p, 0, cashName.toUtf8().constData()), QStringLiteral("0"));
    // Row 0 is E-4, fully paid: 90 - 90 = 0.
    EXPECT_EQ(cell(p, 0, "CNotPayAmount"), QStringLiteral("0"));
}

TEST_F(RepairExpenseMethods, TheRepairStatisticsShowEachOrdersWorkAndParts)
{
    const wire::Packet p = run(10137, texts(2));
    ASSERT_EQ(cell(p, 1, "LicensePlate"), reText("粤A11111"));
    // Jobs are joined by a semicolon, each with its reason and a colon in front if it has one; the
    // second job has none. The reversed line's name doesn't appear.
    EXPECT_EQ(cell(p, 1, "ProcessJob"), reText("异响：更换刹车片；检查"));
    EXPECT_EQ(cell(p, 1, "ProcessParts"), reText("机油"));
    // Work of both classes is summed, 100 + 40, without the reversed 900. PartsAmount below is 60
    // for the ware plus 10 for the other line.
    EXPECT_EQ(cell(p, 1, "CTimeAmount"), QStringLiteral("140"));
    EXPECT_EQ(cell(p, 1, "PartsAmount"), QStringLiteral("70"));
    EXPECT_EQ(cell(p, 1, "EngineNo"), QStringLiteral("EN-car-a"));
    EXPECT_EQ(cell(p, 1, "SaleDate"), QStringLiteral("2020-05-01"));
    EXPECT_EQ(cell(p, 1, "InMileage"), QStringLiteral("1040"));
    EXPECT_EQ(cell(p, 1, "CheckOverDate"), reTime(36));
    // Row 2 is E-2, which has no lines: the order is still listed, with an empty job text.
    EXPECT_EQ(cell(p, 2, "ProcessJob"), QString());
}

TEST_F(RepairExpenseMethods, TheCarTypesCountTheirCarsByMarketAndTheMonthItsVisits)
{
    const wire::Packet types = run(10138, {});
    ASSERT_EQ(types.rows.size(), 4);
    // (car type, kw1, kw2, ka, others)
    const struct {
        const char* type;
        const char* kw1;
        const char* kw2;
        const char* ka;
        const char* others;
    } cases[] = {{"雅阁", "1", "0", "0", "0"}, {"思域", "0", "1", "0", "0"}, {"飞度", "0", "0", "1", "0"}, {"卡罗拉", "0", "0", "0", "1"}};
    for (const auto& c : cases) {
        // The test doesn't fix the row order, so each type is searched by name. Starting at -1
        // lets the ASSERT below stop before a missing type is used as a row index.
        int r = -1;
        for (int i = 0; i < types.rows.size(); ++i)
            if (cell(types, i, "CarTypeName") == reText(c.type))
                r = i;
        ASSERT_GE(r, 0) << c.type;
        EXPECT_EQ(cell(types, r, "kw1"), QLatin1String(c.kw1)) << c.type;
        EXPECT_EQ(cell(types, r, "kw2"), QLatin1String(c.kw2)) << c.type;
        EXPECT_EQ(cell(types, r, "ka"), QLatin1String(c.ka)) << c.type;
        EXPECT_EQ(cell(types, r, "Others"), QLatin1String(c.others)) << c.type;
        EXPECT_EQ(cell(types, r, "Total"), QStringLiteral("1")) << c.type;
    }

    const wire::Packet month = run(10139, {});
    ASSERT_EQ(month.rows.size(), 1);
    // Cars are counted once, visits each time: today's E-2, E-3, E-6 and E-7 make 4 visits by 3
    // cars, and car C's two first maintenances give CMoFirstCar 1 but CMoFirstCount 2. Car B has
    // left, which leaves 2 of the 3 undelivered. FMoNotDealCar is car A's older order E-1, still
    // there from an earlier month.
    const std::pair<const char*, const char*> figures[] = {
        {"FMoNotDealCar", "1"},  {"CMoInFactoryCar", "3"}, {"CMoDealCar", "1"},      {"CMoNotDealCar", "2"},
        {"CMoInFactoryCount", "4"}, {"CMoFirstCar", "1"},  {"CMoFirstCount", "2"},   {"CMoGenericCar", "1"},
        {"CMoGenericCount", "1"}, {"CMoLifeCar", "1"},     {"CMoLifeCount", "1"},    {"CMoElseCar", "0"},
        {"CMoElseCount", "0"},
    };
    for (const auto& [field, value] : figures)
        EXPECT_EQ(cell(month, 0, field), QLatin1String(value)) << field;
}

TEST_F(RepairExpenseMethods, TheClassStatisticsShowTheClassesHoursPartsAndProfitBesideEveryClass)
{
    const QVariantList byCode{QString(), QString(), QStringLiteral("KH")};
    wire::Packet p = run(10144, byCode);
    ASSERT_EQ(column(p, "Number"), QStringList{QStringLiteral("E-1")});
    // The profit is work plus the margins on both kinds of parts: 100 + (60 - 35) + (10 - 4) =
    // 131. The AllTotal figures add the internal line with its 1 hour and 40, giving 3 hours and
    // 171.
    const std::pair<const char*, const char*> cells[] = {
        {"LongName", "粤A11111"},   {"JobTime", "2"},          {"WorkerTime", "1.5"},      {"PartAmount", "60"},
        {"PartCost", "35"},         {"Plus", "10"},            {"PlusCost", "4"},          {"SumProfit", "131"},
        {"TotalJobTime", "2"},      {"TotalSumProfit", "131"}, {"AllTotalJobTime", "3"},   {"AllTotalWorkerTime", "2.5"},
        {"AllTotalPartAmount", "60"}, {"AllTotalSumProfit", "171"},
    };
    for (const auto& [field, value] : cells)
        EXPECT_EQ(cell(p, 0, field), reText(value)) << field;
    // The class by its name; a period without its orders has no rows.
    EXPECT_EQ(run(10144, {QString(), QString(), reText("客户账")}).rows.size(), 1);
    // E-1 was settled 35 days back, so a period starting 30 days back leaves it out. E-2 is inside
    // the period but has no line of the class and isn't listed either.
    EXPECT_TRUE(run(10144, {reDay(30), QString(), QStringLiteral("KH")}).rows.isEmpty());

    // No class, an unknown one, or one without its payer code: -9001 and nothing.
    for (const QString& cls : {QString(), QStringLiteral("ZZ"), QStringLiteral("NB")}) {
        // Set anew for each class, so the -9001 has to come from this call and not from the one
        // before.
        qint64 result = 0;
        EXPECT_TRUE(run(10144, {QString(), QString(), cls}, &result).rows.isEmpty()) << cls.toStdString();
        EXPECT_EQ(result, -9001) << cls.toStdString();
    }

    // An operator of the window without right 529 sees the hours and sales, not costs or profit.
    addOperator(QStringLiteral("00007"), QStringLiteral("pw"), {{939, 1}});
    auto viewer = login(QStringLiteral("00007"), QStringLiteral("pw"));
    p = run(10144, byCode, nullptr, viewer.get(), QStringLiteral("00007"));
    ASSERT_EQ(p.rows.size(), 1);
    for (const char* f : {"PartCost", "PlusCost", "SumProfit", "TotalSumProfit", "AllTotalPartCost", "AllTotalSumProfit"})
        EXPECT_EQ(cell(p, 0, f), QString()) << f;
    EXPECT_EQ(cell(p, 0, "PartAmount"), QStringLiteral("60"));
}

// Every row carries the class's totals and every class's over all settled orders of the period,
// also those without a line of the class, which are not listed.
TEST_F(RepairExpenseMethods, TheClassStatisticsTotalsAddUpEveryOrderOfThePeriod)
{
    // Adds a work line without any cost, so its sum goes into the profit unchanged.
    const auto item = [this](qint64 bill, qint64 cls, double qty, double use, double sum) {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("AccountTypeID"), cls}, {QStringLiteral("Quantity"), qty}, {QStringLiteral("UseQuantity"), use},
                             {QStringLiteral("DiscountSumTo"), sum}});
    };
    const qint64 e9 = order("E-9", carB, 5, 3, reText("保养"), {{"CheckOutDate", reTime(2)}});
    item(e9, customer, 1.0, 0.5, 30.0);
    item(e9, own, 4.0, 4.0, 80.0);
    // E-10 has internal work only. It must not appear as a row, but its 2 hours and 20 must be in
    // the AllTotal figures.
    item(order("E-10", carC, 5, 4, reText("保养"), {{"CheckOutDate", reTime(3)}}), own, 2.0, 2.0, 20.0);
    const wire::Packet p = run(10144, {QString(), QString(), QStringLiteral("KH")});
    ASSERT_EQ(column(p, "Number"), (QStringList{QStringLiteral("E-1"), QStringLiteral("E-9")}));
    EXPECT_EQ(column(p, "JobTime"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(column(p, "SumProfit"), (QStringList{QStringLiteral("131"), QStringLiteral("30")}));
    // For the class: 2 + 1 = 3 hours, 1.5 + 0.5 = 2 worked, 131 + 30 = 161 profit. For every
    // class: 3 + 1 + 4 + 2 = 10 hours, 2.5 + 0.5 + 4 + 2 = 9 worked, 171 + 30 + 80 + 20 = 301
    // profit.
    const std::pair<const char*, const char*> totals[] = {
        {"TotalJobTime", "3"},       {"TotalWorkerTime", "2"},      {"TotalPartAmount", "60"},     {"TotalSumProfit", "161"},
        {"AllTotalJobTime", "10"},   {"AllTotalWorkerTime", "9"},   {"AllTotalPartAmount", "60"},  {"AllTotalPartCost", "35"},
        {"AllTotalPlus", "10"},      {"AllTotalPlusCost", "4"},     {"AllTotalSumProfit", "301"},
    };
    // Two orders are listed, and both rows must repeat the same totals, hence the doubled value.
    for (const auto& [field, value] : totals)
        EXPECT_EQ(column(p, field), (QStringList{QLatin1String(value), QLatin1String(value)})) << field;
}

TEST_F(RepairExpenseMethods, AnOperatorWithoutTheWindowsRightOrWithTooFewValuesGetsNothing)
{
    // This operator does hold a right, just not one that opens these reports, so the refusals
    // aren't merely those of an account without any rights.
    addOperator(QStringLiteral("00001"), QStringLiteral("pw"), {{251, 1}});
    auto clerkCh = login(QStringLiteral("00001"), QStringLiteral("pw"));
    const std::pair<int, QVariantList> calls[] = {
        {10135, {0, QString(), QString(), QString()}}, {10136, texts(4)}, {10137, texts(2)}, {10138, {}}, {10139, {}},
        {10140, {QString()}}, {10141, {QString()}}, {10142, {}}, {10144, {QString(), QString(), QStringLiteral("KH")}},
    };
    for (const auto& [disp, values] : calls) {
        QVariantList args = values;
        // Prepending the company first and the user second puts the user in front: user, company,
        // the report's values, then a closing 0.
        args.prepend(kReCompany);
        args.prepend(QStringLiteral("00001"));
        args << 0;
        const wire::Reply reply = call(*clerkCh, disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << disp;
        // Besides the error, nothing may be left to fetch: the provider is pulled on the refused
        // operator's own channel and must be empty.
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
        QVariantList shortArgs = args;
        shortArgs.removeLast();
        // The short call is made as the administrator on the administrator's channel, so the one
        // value missing at the end is what makes it fail.
        shortArgs[0] = kReAdmin;
        EXPECT_FALSE(call(*admin, disp, shortArgs).error.isEmpty()) << disp;
    }
}

} // namespace repairexpensetest

