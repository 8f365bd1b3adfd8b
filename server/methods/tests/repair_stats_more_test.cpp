// The client repair ranking and the settled repair items on a small workshop: each vehicle's
// history from its live orders of the login company, the ranking's conditions and groups, the
// settled items by every condition and the groups that add up to the list, the settled orders of
// each payer class with their statistics, and the refusals.
#include "RepairMethodsFixture.h"

namespace repairstatsmoretest {

// The operator id goes first in a call's argument list and the company id second. The clerk and
// the company share the text 00001, so mixing up the two constants would not show in the values
// themselves.
const QString kRsmAdmin = QStringLiteral("00000");
const QString kRsmClerkOp = QStringLiteral("00001");
const QString kRsmCompany = QStringLiteral("00001");

// Turns a UTF-8 literal into a QString. The Chinese texts need it, because fromLatin1, used here
// for ASCII field names and numbers, would turn each byte into a character of its own.
QString rsmText(const char* s) { return QString::fromUtf8(s); }

// Seeds one set of rows that the tests' figures are worked out from, so a changed sum, hour or
// date in SetUp has to be carried into the expected values below. The helpers hide the row
// layouts, and run makes a call as the admin and fetches the rows it prepared.
class RepairStatsMoreMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startServer leaves just that function. The wrapper ends SetUp as
        // well, before the rows below are written through db.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rsm")));
        // The clerk's one entry names 251, the type the orders are stored under, and yet the
        // refusal tests expect this operator to be turned away from the statistics.
        addOperator(kRsmClerkOp, QStringLiteral("pw"), {{251, 1}});
        wang = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), rsmText("王五"), {{QStringLiteral("AreaName"), rsmText("东区")}});
        zhao = tree(QStringLiteral("AAAAABY"), QStringLiteral("C02"), rsmText("赵六"), {{QStringLiteral("AreaName"), rsmText("西区")}});
        clerk = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), rsmText("李接车"));
        creator = tree(QStringLiteral("AAAAADG"), QStringLiteral("E03"), rsmText("周建档"));
        // Car A alone carries a ReceiveManID, so the ranking's condition on that person must give
        // this one vehicle.
        carA = car("car-a", rsmText("粤A11111"), "VIN-A1", rsmText("大众"), rsmText("帕萨特"), wang, {{"ReceiveManID", creator}});
        carB = car("car-b", rsmText("粤B22222"), "VIN-B2", rsmText("丰田"), rsmText("凯美瑞"), wang, {{"IsSelfSale", 1}});
        // None of this SetUp's orders is for car C. The dates and mileage on its own record are
        // therefore what the ranking has to show for it.
        carC = car("car-c", rsmText("粤C33333"), "VIN-C3", rsmText("大众"), rsmText("高尔夫"), zhao,
                   {{"FirstInDate", "2025-03-01"}, {"LastInDate", "2025-06-01"}, {"LastInMileage", 9000.0}});
        brakes = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("LongName"), rsmText("换刹车片")}});
        customerAcc = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("C")}});
        warrantyAcc = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("W")}});
        // Car A: three visits, the last on the 3rd at 15000 km.
        const qint64 a1 = order("WX-1", carA, {{"BillStep", 9}, {"InDate", "2026-11-20 08:00:00"}, {"InMileage", 12000.0},
                                                {"CheckOutDate", "2026-11-20 17:00:00"}, {"ServiceType", rsmText("保养")}},
                                100);
        // The repair id 0 leaves this item with its name alone, so a condition on the id of the
        // brake job must pass it by.
        item(a1, 0, rsmText("换机油"), rsmText("机修"), rsmText("一组"), rsmText("张师傅"), 1, 100, customerAcc);
        // BillStep 5 with a check-out date counts as settled just as step 9 does, so both lines of
        // this order belong to the settled items.
        const qint64 a2 = order("WX-2", carA, {{"BillStep", 5}, {"InDate", "2026-12-02 08:00:00"}, {"InMileage", 13000.0},
                                                {"CheckOutDate", "2026-12-02 17:00:00"}, {"RepairType", rsmText("大修")}},
                                300);
        item(a2, brakes, rsmText("换刹车片"), rsmText("机修"), rsmText("二组"), rsmText("王师傅"), 3, 240, warrantyAcc);
        item(a2, 0, rsmText("洗车"), rsmText("美容"), rsmText("二组"), rsmText("张师傅"), 0.5, 60, customerAcc);
        // Step 2 without a check-out date: the visit and its 50 count in car A's history, while
        // the settled lists leave the order out.
        const qint64 a3 = order("WX-3", carA, {{"BillStep", 2}, {"InDate", "2026-12-03 08:00:00"}, {"InMileage", 15000.0}}, 50);
        // Still in the workshop: its item is not settled.
        item(a3, 0, rsmText("补胎"), rsmText("美容"), rsmText("一组"), rsmText("张师傅"), 1, 50, customerAcc);
        // Car B: one visit; a reversed and a staged order and one of another company do not count.
        const qint64 b1 = order("WX-4", carB, {{"BillStep", 9}, {"InDate", "2026-12-05 08:00:00"}, {"InMileage", 800.0},
                                                {"CheckOutDate", "2026-12-05 12:00:00"}},
                                80);
        // The second brake job, under the same repair id as the one on WX-2 but with another group
        // and account. Grouped by item the two add up to 3 + 2 = 5 hours.
        item(b1, brakes, rsmText("换刹车片"), rsmText("机修"), rsmText("一组"), rsmText("王师傅"), 2, 80, customerAcc);
        // The orders that must not count carry sums of 500, 700 and 900, well above car B's real
        // 80, so one slipping into a total changes it plainly.
        const qint64 reversed = order("WX-5", carB, {{"BillStep", 9}, {"InDate", "2026-12-06 08:00:00"},
                                                     {"CheckOutDate", "2026-12-06 12:00:00"}},
                                      500, {{"Abolish", "T"}});
        item(reversed, brakes, rsmText("换刹车片"), rsmText("机修"), rsmText("一组"), rsmText("王师傅"), 9, 500, customerAcc);
        // This order has no item line, so it bears on the vehicle history and the order lists but
        // not on the settled items.
        order("WX-6", carB, {{"BillStep", 9}, {"InDate", "2026-12-07 08:00:00"}, {"CheckOutDate", "2026-12-07 12:00:00"}}, 700,
              {{"StageID", 1}});
        const qint64 other = order("WX-7", carB, {{"BillStep", 9}, {"InDate", "2026-12-08 08:00:00"},
                                                  {"CheckOutDate", "2026-12-08 12:00:00"}},
                                   900, {{"CompanyID", QStringLiteral("00002")}});
        item(other, brakes, rsmText("换刹车片"), rsmText("机修"), rsmText("一组"), rsmText("王师傅"), 9, 900, customerAcc);
        admin = login(kRsmAdmin, QString());
    }

    // Adds a vehicle and returns its row id, which order takes as the car. The pairs in more go in
    // last, and since inserting into a QVariantMap replaces the value of an existing key, they can
    // add fields or override the ones set here.
    qint64 car(const char* self, const QString& plate, const char* vin, const QString& maker, const QString& type,
               const QString& owner, std::initializer_list<std::pair<const char*, QVariant>> more = {})
    {
        QVariantMap row{{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                        {QStringLiteral("VINNumber"), QString::fromLatin1(vin)}, {QStringLiteral("FactoryName"), maker},
                        {QStringLiteral("CarTypeName"), type}, {QStringLiteral("ClientID"), owner}};
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"), row);
    }
    // Adds an order from two maps: ext fills the repair fields beside the car, bill the general
    // order fields. The pairs in bill are inserted after the defaults, which is how WX-7 replaces
    // the login company with 00002. Returns the order's id for its item lines.
    qint64 order(const char* number, qint64 carId, std::initializer_list<std::pair<const char*, QVariant>> ext, double sum,
                 std::initializer_list<std::pair<const char*, QVariant>> bill = {})
    {
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        // The order's Date is read back from the repair fields, so these must be filled first and
        // ext must hold an InDate; without one the Date would be an invalid QVariant.
        QVariantMap b{{QStringLiteral("Date"), y.value(QStringLiteral("InDate"))}, {QStringLiteral("Number"), QString::fromLatin1(number)},
                      {QStringLiteral("PersonID"), clerk}, {QStringLiteral("SumTo"), sum}, {QStringLiteral("Draft"), 2},
                      {QStringLiteral("CompanyID"), kRsmCompany}};
        for (const auto& [k, v] : bill)
            b.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251, b, y);
    }
    // Adds one repair item to an order. The planned hours are twice the worked ones and the
    // discounted sum equals the sum, so 3 hours give a PlanQuantity of 6 that no test has to pass
    // in.
    void item(qint64 bill, qint64 repairId, const QString& name, const QString& workType, const QString& group,
              const QString& worker, double hours, double sum, qint64 account)
    {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("RepairID"), repairId}, {QStringLiteral("RepairName"), name},
                             {QStringLiteral("WorkTypeName"), workType}, {QStringLiteral("GroupAName"), group},
                             {QStringLiteral("Work1ANAME"), worker}, {QStringLiteral("Quantity"), hours},
                             {QStringLiteral("PlanQuantity"), hours * 2}, {QStringLiteral("SumTo"), sum},
                             {QStringLiteral("DiscountSumTo"), sum}, {QStringLiteral("AccountTypeID"), account}});
    }

    // Makes a call in two steps: the method prepares its rows on the server, then the rows are
    // pulled from QueryProvider over the same channel. Callers pass the conditions alone, with the
    // mode in front for statistics. A refused mode is no error here: it comes back as a result
    // code with no rows, which is why callers pass result.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr)
    {
        // The company is prepended before the operator so that the operator ends up first:
        // operator, company, conditions, and a closing 0. The reply's last argument is later read
        // as the result.
        args.prepend(kRsmCompany);
        args.prepend(kRsmAdmin);
        args << 0;
        const wire::Reply r = call(*admin, disp, args);
        // EXPECT is needed because googletest's ASSERT macros return without a value and do not
        // compile in a function that returns a packet.
        EXPECT_TRUE(r.error.isEmpty()) << disp << " " << r.error.toStdString();
        // The value -999 marks a reply without arguments, so it can't be taken for the -103 of a
        // refused mode.
        if (result)
            *result = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        return pulled(*admin, QStringLiteral("QueryProvider"));
    }
    // Gives the first row whose field holds the value, or -1 when there is none. Callers assert on
    // the index before they read cells with it, and where a value occurs twice the list's order
    // decides which row they get.
    static int rowWith(const wire::Packet& p, const char* field, const QString& value)
    {
        for (int r = 0; r < p.rows.size(); ++r)
            if (cell(p, r, field) == value)
                return r;
        return -1;
    }

    // The ranking's 17 conditions, all empty.
    static QVariantList noClientConditions()
    {
        // Positions 1, 7 and 8 are numbers with 0 as the empty value: the car's id and the lowest
        // and highest mileage. The others are texts. Tests address conditions by position, so the
        // order here must stay that of the method.
        return {QString(), 0, QString(), QString(), QString(), QString(), QString(), 0, 0,
                QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()};
    }
    // The items list's 15 conditions, all empty.
    static QVariantList noItemConditions()
    {
        // The numbers stand at 2 for the car, 3 for the repair item and 14 for the account class;
        // 0 leaves each of them open.
        return {QString(), QString(), 0, 0, QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(), 0};
    }

    // The ids from tree are texts and the ones from insertRow are numbers, and each is passed on
    // as a condition in its own type.
    QString wang, zhao, clerk, creator;
    qint64 carA = 0, carB = 0, carC = 0, brakes = 0, customerAcc = 0, warrantyAcc = 0;
    std::unique_ptr<wire::Channel> admin;
};

TEST_F(RepairStatsMoreMethods, EachVehicleCarriesTheHistoryOfItsLiveOrdersInTheLoginCompany)
{
    const wire::Packet p = run(10076, noClientConditions());
    // By money: car A 450, car B 80, car C without orders.
    EXPECT_EQ(column(p, "LicensePlate"), (QStringList{rsmText("粤A11111"), rsmText("粤B22222"), rsmText("粤C33333")}));
    // Car A's 3 visits include WX-3, which is still in the workshop. Car B keeps 1 of its 4
    // orders, because the reversed one, the staged one and the one of the other company drop out.
    EXPECT_EQ(column(p, "HisRepairQty"), (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0")}));
    // The history sums all live orders, settled or not: 100 + 300 + 50 = 450.
    EXPECT_EQ(column(p, "HisRepairSumTo"), (QStringList{QStringLiteral("450"), QStringLiteral("80"), QStringLiteral("0")}));
    // The dates come from the earliest and the latest order and lose their time of day: 2026-11-20
    // 08:00:00 is listed as 2026-11-20.
    EXPECT_EQ(cell(p, 0, "FirstInDate"), QStringLiteral("2026-11-20"));
    EXPECT_EQ(cell(p, 0, "LastInDate"), QStringLiteral("2026-12-03"));
    EXPECT_EQ(cell(p, 0, "LastInMileage"), QStringLiteral("15000"));
    EXPECT_EQ(cell(p, 0, "LastBillNumber"), QStringLiteral("WX-3"));
    EXPECT_EQ(cell(p, 0, "ClientName"), rsmText("王五"));
    EXPECT_EQ(cell(p, 0, "CodeName"), QStringLiteral("C01"));
    EXPECT_EQ(cell(p, 0, "AreaName"), rsmText("东区"));
    EXPECT_EQ(cell(p, 1, "IsSelfSale"), QStringLiteral("1"));
    // A car never seen in the orders keeps what its record says of its visits.
    EXPECT_EQ(cell(p, 2, "FirstInDate"), QStringLiteral("2025-03-01"));
    // Car C's 9000 comes from the vehicle row, as do its dates, while its count and sum above stay
    // 0.
    EXPECT_EQ(cell(p, 2, "LastInMileage"), QStringLiteral("9000"));
}

TEST_F(RepairStatsMoreMethods, TheRankingKeepsTheVehiclesOfEveryGivenCondition)
{
    // Each case fills the one condition at position at. Texts match on a part, as 西 finds 西区.
    // Position 6 finds cars last seen before a day, here car C with 2025-06-01, and position 9
    // takes a date written with slashes. For the mileage, 5000 at position 7 drops car B with 800,
    // and 10000 at position 8 drops car A with 15000.
    const struct {
        int at;
        QVariant value;
        QStringList plates;
    } cases[] = {
        {0, QStringLiteral("B2"), {rsmText("粤B22222")}},
        {1, carC, {rsmText("粤C33333")}},
        {2, zhao, {rsmText("粤C33333")}},
        {3, rsmText("大众"), {rsmText("粤A11111"), rsmText("粤C33333")}},
        {4, rsmText("凯美瑞"), {rsmText("粤B22222")}},
        {5, QStringLiteral("2026-12"), {rsmText("粤A11111"), rsmText("粤B22222")}},
        {6, QStringLiteral("2026-01-01"), {rsmText("粤C33333")}},
        {7, 5000, {rsmText("粤A11111"), rsmText("粤C33333")}},
        {8, 10000, {rsmText("粤B22222"), rsmText("粤C33333")}},
        {9, QStringLiteral("2026/11/01"), {rsmText("粤A11111"), rsmText("粤B22222")}},
        {12, rsmText("西"), {rsmText("粤C33333")}},
        {13, creator, {rsmText("粤A11111")}},
    };
    // The arguments start from the empty list in every round, so no condition stays on from the
    // case before, and the position is printed to tell which condition failed.
    for (const auto& c : cases) {
        QVariantList args = noClientConditions();
        args[c.at] = c.value;
        EXPECT_EQ(column(run(10076, args), "LicensePlate"), c.plates) << c.at;
    }
}

TEST_F(RepairStatsMoreMethods, TheRankingStatisticsGroupTheListsVehiclesByMode)
{
    QVariantList args = noClientConditions();
    // The mode goes in front of the ranking's own conditions, which moves each of them up by one
    // position.
    args.prepend(0);
    wire::Packet p = run(10102, args);
    EXPECT_EQ(column(p, "StatType"), (QStringList{rsmText("王五"), rsmText("赵六")}));
    EXPECT_EQ(column(p, "StatCount"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // Mode 0 groups by owner. 王五 has cars A and B, so the visits are 3 + 1 = 4 and the money is
    // 450 + 80 = 530. Car C still gives 赵六 a group, with zeros.
    EXPECT_EQ(column(p, "HisRepairQty"), (QStringList{QStringLiteral("4"), QStringLiteral("0")}));
    EXPECT_EQ(column(p, "HisRepairSumTo"), (QStringList{QStringLiteral("530"), QStringLiteral("0")}));
    // Mode 3 groups by maker: cars A and C fall together, car B stands alone.
    args[0] = 3;
    p = run(10102, args);
    EXPECT_EQ(column(p, "StatType"), (QStringList{rsmText("大众"), rsmText("丰田")}));
    EXPECT_EQ(column(p, "StatCount"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // By vehicle, with its owner and car type; the list's conditions hold.
    args[0] = 4;
    // Position 3 of the ranking is the maker, and the 1 makes room for the mode. Car B is thereby
    // left out of the groups by vehicle.
    args[1 + 3] = rsmText("大众");
    p = run(10102, args);
    EXPECT_EQ(column(p, "StatType"), (QStringList{rsmText("粤A11111"), rsmText("粤C33333")}));
    EXPECT_EQ(column(p, "ClientName"), (QStringList{rsmText("王五"), rsmText("赵六")}));
    EXPECT_EQ(column(p, "CarTypeName"), (QStringList{rsmText("帕萨特"), rsmText("高尔夫")}));
    qint64 result = 0;
    // Mode 5 lies past the last grouping. The call itself succeeds, with an empty packet and -103
    // as its result, unlike a missing right, which comes back as an error.
    args[0] = 5;
    EXPECT_TRUE(run(10102, args, &result).rows.isEmpty());
    EXPECT_EQ(result, -103);
}

TEST_F(RepairStatsMoreMethods, TheSettledItemsAreTheLinesOfSettledLiveOrdersByEveryGivenCondition)
{
    // The list has one row for each item, not for each order, so WX-2 appears twice. WX-3 is
    // missing because it is not settled yet.
    wire::Packet p = run(10077, noItemConditions());
    EXPECT_EQ(column(p, "Number"), (QStringList{QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("WX-2"),
                                                QStringLiteral("WX-4")}));
    // Two rows carry this name. The first belongs to WX-2, so the checks that follow expect that
    // order's warranty account, worker and check-out time.
    const int row = rowWith(p, "RepairName", rsmText("换刹车片"));
    ASSERT_GE(row, 0);
    // CodeName is the account class's code here; in the ranking the same field name holds the
    // client's code.
    EXPECT_EQ(cell(p, row, "CodeName"), QStringLiteral("W"));
    EXPECT_EQ(cell(p, row, "WorkMan1"), rsmText("王师傅"));
    // The helper stored twice the 3 worked hours.
    EXPECT_EQ(cell(p, row, "PlanQuantity"), QStringLiteral("6"));
    EXPECT_EQ(cell(p, row, "OverDate"), QStringLiteral("2026-12-02 17:00:00"));
    EXPECT_EQ(cell(p, row, "RepairType"), rsmText("大修"));
    EXPECT_EQ(cell(p, row, "BillType"), QStringLiteral("251"));
    // A condition on the order, such as 大修 at position 5, keeps both lines of WX-2, while one on
    // the item, such as 美容 at position 4, keeps a single line. The last day at position 10 counts
    // in full: 2026-12-02 still includes the check-out at 17:00. Client 赵六 gives no rows because
    // his car C has no order in this workshop.
    const struct {
        int at;
        QVariant value;
        QStringList numbers;
    } cases[] = {
        {0, QStringLiteral("X-4"), {QStringLiteral("WX-4")}},
        {1, zhao, {}},
        {1, wang, {QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("WX-2"), QStringLiteral("WX-4")}},
        {2, carB, {QStringLiteral("WX-4")}},
        {3, brakes, {QStringLiteral("WX-2"), QStringLiteral("WX-4")}},
        {4, rsmText("美容"), {QStringLiteral("WX-2")}},
        {5, rsmText("大修"), {QStringLiteral("WX-2"), QStringLiteral("WX-2")}},
        {6, rsmText("保养"), {QStringLiteral("WX-1")}},
        {9, QStringLiteral("2026-12-01"), {QStringLiteral("WX-2"), QStringLiteral("WX-2"), QStringLiteral("WX-4")}},
        {10, QStringLiteral("2026-12-02"), {QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("WX-2")}},
        {11, rsmText("一组"), {QStringLiteral("WX-1"), QStringLiteral("WX-4")}},
        {12, rsmText("王师傅"), {QStringLiteral("WX-2"), QStringLiteral("WX-4")}},
        {14, customerAcc, {QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("WX-4")}},
    };
    for (const auto& c : cases) {
        QVariantList args = noItemConditions();
        args[c.at] = c.value;
        EXPECT_EQ(column(run(10077, args), "Number"), c.numbers) << c.at;
    }
}

// Asked for its first rows, the settled items give the whole list's first items with the count of
// all of them, under an order's condition, the car's owner and an item's (orders without such an
// item listed no row).
TEST_F(RepairStatsMoreMethods, TheSettledItemsGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    // Each list starts empty and gets one condition, so the row count is checked for the whole
    // list as well as for narrowed ones; the group 一组, for example, leaves 2 of the 4 items.
    QVariantList byCar = noItemConditions(), byOwner = noItemConditions(), byGroup = noItemConditions();
    byCar[2] = carB;
    byOwner[1] = wang;
    byGroup[11] = rsmText("一组");
    for (const QVariantList& values : {noItemConditions(), byCar, byOwner, byGroup})
        expectFirstRowsOfWhole(*admin, 10077, values, kRsmAdmin, kRsmCompany);
}

TEST_F(RepairStatsMoreMethods, TheItemStatisticsAddUpToTheSettledItemsInEveryMode)
{
    // The statistics take the list's conditions without the client and the main repairman.
    QVariantList args = noItemConditions();
    // Position 12 has to go before position 1, since removing the lower one first would move the
    // repairman to 11. With the mode in front, the repair item is then back at 3, the group at 11,
    // and the account class moves from 14 to 13.
    args.removeAt(12);
    args.removeAt(1);
    args.prepend(0);
    // Each mode splits the same four items worth 480. By work type, 机修 has 100 + 240 + 80 = 420
    // and 美容 60; by group the split is 180 and 300; by repairman, 160 and 320.
    const struct {
        int mode;
        QStringList groups;
        QStringList sums;
        QStringList counts;
    } cases[] = {
        {0, {rsmText("机修"), rsmText("美容")}, {QStringLiteral("420"), QStringLiteral("60")}, {QStringLiteral("3"), QStringLiteral("1")}},
        {1, {rsmText("一组"), rsmText("二组")}, {QStringLiteral("180"), QStringLiteral("300")}, {QStringLiteral("2"), QStringLiteral("2")}},
        {3, {rsmText("张师傅"), rsmText("王师傅")}, {QStringLiteral("160"), QStringLiteral("320")}, {QStringLiteral("2"), QStringLiteral("2")}},
    };
    for (const auto& c : cases) {
        args[0] = c.mode;
        const wire::Packet p = run(10107, args);
        QStringList groups = column(p, "StatType"), sums = column(p, "SumTo"), counts = column(p, "StatCount");
        // Compare as sets of group → figures: the order of Chinese texts is the collation's.
        ASSERT_EQ(groups.size(), c.groups.size()) << c.mode;
        // With equal sizes asserted first, finding every expected group also shows that there is
        // no additional one. The figures are read at the row where the group was found.
        for (int i = 0; i < c.groups.size(); ++i) {
            const int r = int(groups.indexOf(c.groups[i]));
            // indexOf gives -1 for a missing group, and the assertion stops the test before that
            // is used as an index.
            ASSERT_GE(r, 0) << c.mode << " " << c.groups[i].toStdString();
            EXPECT_EQ(sums[r], c.sums[i]) << c.mode;
            EXPECT_EQ(counts[r], c.counts[i]) << c.mode;
        }
    }
    // Mode 2 groups by the item's name, which brings the brake jobs of WX-2 and WX-4 together: 3 +
    // 2 worked hours and 6 + 4 planned ones.
    args[0] = 2;
    const wire::Packet byItem = run(10107, args);
    const int r = rowWith(byItem, "StatType", rsmText("换刹车片"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(cell(byItem, r, "Quantity"), QStringLiteral("5"));
    EXPECT_EQ(cell(byItem, r, "PlanQuantity"), QStringLiteral("10"));
    // The item condition by id and the account class narrow the statistics as the list.
    args[0] = 0;
    // Both brake jobs are of work type 机修, so one group remains, with 240 + 80 = 320.
    args[3] = brakes;
    EXPECT_EQ(column(run(10107, args), "SumTo"), QStringList{QStringLiteral("320")});
    // The item condition is cleared again so that the account class works alone. WX-2's brake job
    // is the one warranty item, with 240.
    args[3] = 0;
    args[13] = warrantyAcc;
    EXPECT_EQ(column(run(10107, args), "SumTo"), QStringList{QStringLiteral("240")});
    qint64 result = 0;
    args[0] = 4;
    EXPECT_TRUE(run(10107, args, &result).rows.isEmpty());
    EXPECT_EQ(result, -103);
}

TEST_F(RepairStatsMoreMethods, AnOperatorWithoutTheWindowsRightGetsNothingPrepared)
{
    auto clerkCh = login(kRsmClerkOp, QStringLiteral("pw"));
    // The argument lists are complete and use a valid mode, so a refusal comes from the clerk's
    // right and not from a wrong count or grouping.
    QVariantList stat = noClientConditions();
    stat.prepend(0);
    QVariantList itemStat = noItemConditions();
    itemStat.removeAt(12);
    itemStat.removeAt(1);
    itemStat.prepend(0);
    const std::pair<int, QVariantList> refused[] = {
        {10076, noClientConditions()}, {10102, stat}, {10077, noItemConditions()}, {10107, itemStat}};
    // The calls are put together by hand because run signs them as the admin and expects no error.
    for (const auto& [disp, values] : refused) {
        QVariantList args = values;
        args.prepend(kRsmCompany);
        args.prepend(kRsmClerkOp);
        args << 0;
        const wire::Reply reply = call(*clerkCh, disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << disp;
        // Pulling over the clerk's own channel shows that the refused call left no rows behind to
        // be fetched.
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
        // The same call with too few arguments is refused too.
        const wire::Reply shortCall = call(*admin, disp, {kRsmAdmin, kRsmCompany, 0});
        // The short call goes over the admin's channel, which gets its rows with full arguments in
        // the other tests, so what differs is the number of arguments.
        EXPECT_FALSE(shortCall.error.isEmpty()) << disp;
    }
}

// ---- settled orders by payer class

class RepairAccountClassMethods : public RepairStatsMoreMethods {
protected:
    // Adds orders with sums split by payer to the base workshop. The base orders stay, and since
    // they carry no payer sums they turn up in the list of all classes but in none of the single
    // ones.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RepairStatsMoreMethods::SetUp());
        settler = tree(QStringLiteral("AAAAADG"), QStringLiteral("E05"), rsmText("钱结算"));
        insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("P01"), rsmText("平安保险"));
        // The account's CodeName and AccountCode differ on purpose: its hours must be found under
        // the client class by the code C1, while KZ gives no hint of it.
        const qint64 payC = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                  {{QStringLiteral("CodeName"), QStringLiteral("KZ")}, {QStringLiteral("AccountCode"), QStringLiteral("C1")}});
        // The code w2 is in lower case, and its hours still have to count for the claim class W.
        const qint64 payW = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                  {{QStringLiteral("CodeName"), QStringLiteral("SP")}, {QStringLiteral("AccountCode"), QStringLiteral("w2")}});
        // Client and claim accounts, settled by 钱结算; hours and parts cost by payer.
        const qint64 ac1 = order("AC-1", carA, {{"BillStep", 9}, {"InDate", "2026-12-09 08:00:00"}, {"CheckOutDate", "2026-12-10 10:00:00"},
                                                 {"CRepairSumTo", 100.0}, {"CPartSumTo", 50.0}, {"CSumTo", 150.0}, {"WRepairSumTo", 30.0},
                                                 {"WSumTo", 30.0}, {"IncSumTo", 5.0}, {"CheckOuterID", settler}, {"ServiceType", rsmText("保养")}},
                                 185);
        // The two item lines split the order's hours by payer: 2 for the client and 1.5 for the
        // claim, 3.5 in all. The line after them adds a cost of 20 to the client's side.
        repairseed::addLine(*db, 2, ac1, {{QStringLiteral("Quantity"), 2.0}, {QStringLiteral("AccountTypeID"), payC}});
        repairseed::addLine(*db, 2, ac1, {{QStringLiteral("Quantity"), 1.5}, {QStringLiteral("AccountTypeID"), payW}});
        repairseed::addLine(*db, 4, ac1, {{QStringLiteral("CostSumTo"), 20.0}, {QStringLiteral("AccountTypeID"), payC}});
        order("AC-2", carB, {{"BillStep", 5}, {"InDate", "2026-12-10 08:00:00"}, {"CheckOutDate", "2026-12-11 09:00:00"},
                             {"PRepairSumTo", 200.0}, {"PSumTo", 200.0}, {"PClientID", insurer}, {"InsureNo", QStringLiteral("BX-9")}},
              200);
        // AC-3 and AC-4 are both internal orders on car C. AC-4 differs by its repair type and by
        // an item marked as rework, and that puts the two in different lists.
        order("AC-3", carC, {{"BillStep", 5}, {"InDate", "2026-12-10 08:00:00"}, {"CheckOutDate", "2026-12-11 15:00:00"},
                             {"IRepairSumTo", 40.0}, {"ISumTo", 40.0}},
              40);
        const qint64 ac4 = order("AC-4", carC, {{"BillStep", 5}, {"InDate", "2026-12-12 08:00:00"}, {"CheckOutDate", "2026-12-12 15:00:00"},
                                                 {"IRepairSumTo", 60.0}, {"ISumTo", 60.0}, {"RepairType", rsmText("返修")}},
                                 60);
        repairseed::addLine(*db, 2, ac4, {{QStringLiteral("Quantity"), 1.0}, {QStringLiteral("IsReRepair"), QStringLiteral("1")}});
    }
    // Empty conditions of each argument layout.
    static QVariantList rsmEmpty(int texts, bool car)
    {
        // Builds the given number of empty texts and, with car set, a closing 0 for the car's id.
        // For 8 texts the car is therefore at position 8. The client list and the mode statistics
        // of clients and of all classes take 10 texts, the list of all classes takes 11.
        QVariantList v;
        for (int i = 0; i < texts; ++i)
            v << QString();
        if (car)
            v << 0;
        return v;
    }
    QString settler, insurer;
};

TEST_F(RepairAccountClassMethods, EachFamilyListsItsSettledOrdersWithTheClassesHoursAndCosts)
{
    // An order belongs to each class it has sums for, so AC-1 is in both the client and the claim
    // list. The list of all classes gives it once.
    const struct {
        int disp;
        QVariantList args;
        QStringList numbers;
    } cases[] = {
        {10070, rsmEmpty(10, false), {QStringLiteral("AC-1")}},
        {10071, rsmEmpty(8, true), {QStringLiteral("AC-1")}},
        {10072, rsmEmpty(8, true), {QStringLiteral("AC-2")}},
        {10073, rsmEmpty(8, true), {QStringLiteral("AC-3")}},
        {10074, rsmEmpty(8, true), {QStringLiteral("AC-4")}},
        {10075, rsmEmpty(11, false),
         {QStringLiteral("WX-1"), QStringLiteral("WX-2"), QStringLiteral("WX-4"), QStringLiteral("AC-1"), QStringLiteral("AC-2"),
          QStringLiteral("AC-3"), QStringLiteral("AC-4")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(run(c.disp, c.args), "Number"), c.numbers) << c.disp;
    wire::Packet p = run(10070, rsmEmpty(10, false));
    // The client list counts the client's 2 hours alone, not the order's 3.5.
    EXPECT_EQ(cell(p, 0, "Quantity"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "CCostPrice"), QStringLiteral("20"));
    EXPECT_EQ(cell(p, 0, "CSumTo"), QStringLiteral("150"));
    EXPECT_EQ(cell(p, 0, "IncSumTo"), QStringLiteral("5"));
    EXPECT_EQ(cell(p, 0, "CheckOuterName"), rsmText("钱结算"));
    p = run(10071, rsmEmpty(8, true));
    // The same order seen from the claim side: 1.5 hours, and a sum of 30 in place of 150.
    EXPECT_EQ(cell(p, 0, "Quantity"), QStringLiteral("1.5"));
    EXPECT_EQ(cell(p, 0, "WSumTo"), QStringLiteral("30"));
    p = run(10072, rsmEmpty(8, true));
    // Insurer is the name behind the order's PClientID, not the owner of the car.
    EXPECT_EQ(cell(p, 0, "Insurer"), rsmText("平安保险"));
    EXPECT_EQ(cell(p, 0, "InsureNo"), QStringLiteral("BX-9"));
    p = run(10075, rsmEmpty(11, false));
    const int row = rowWith(p, "Number", QStringLiteral("AC-1"));
    ASSERT_GE(row, 0);
    // The repair money of all payers on AC-1: 100 from the client and 30 from the claim.
    EXPECT_EQ(cell(p, row, "AggregateRepairSumTo"), QStringLiteral("130"));
    EXPECT_EQ(cell(p, row, "WQuantity"), QStringLiteral("1.5"));
    EXPECT_EQ(cell(p, row, "Quantity"), QStringLiteral("3.5"));
}

// Asked for their first rows, the lists give the whole list's first orders with its count.
TEST_F(RepairAccountClassMethods, TheAccountListsGiveTheirFirstRowsWithTheCountOfTheWhole)
{
    const std::pair<int, QVariantList> lists[] = {{10070, rsmEmpty(10, false)}, {10071, rsmEmpty(8, true)}, {10072, rsmEmpty(8, true)},
                                                  {10073, rsmEmpty(8, true)},   {10074, rsmEmpty(8, true)}, {10075, rsmEmpty(11, false)}};
    for (const auto& [disp, values] : lists)
        expectFirstRowsOfWhole(*admin, disp, values, kRsmAdmin, kRsmCompany);
}

TEST_F(RepairAccountClassMethods, TheAccountListsKeepTheOrdersOfEveryGivenCondition)
{
    // These lists take the last day at position 1 and the first day at position 2, the reverse of
    // the settled items' order. The days are those of the check-out: AC-2 came in on 2026-12-10
    // but is kept from 2026-12-11 on. The same position can differ between lists: 9 is the repair
    // type for all classes and the service type for clients.
    const struct {
        int disp;
        QVariantList base;
        int at;
        QVariant value;
        QStringList numbers;
    } cases[] = {
        {10075, rsmEmpty(11, false), 10, settler, {QStringLiteral("AC-1")}},
        {10075, rsmEmpty(11, false), 2, QStringLiteral("2026-12-11"), {QStringLiteral("AC-2"), QStringLiteral("AC-3"), QStringLiteral("AC-4")}},
        {10075, rsmEmpty(11, false), 1, QStringLiteral("2026-11-30"), {QStringLiteral("WX-1")}},
        {10075, rsmEmpty(11, false), 9, rsmText("返修"), {QStringLiteral("AC-4")}},
        {10075, rsmEmpty(11, false), 6, QStringLiteral("AC-"), {QStringLiteral("AC-1"), QStringLiteral("AC-2"), QStringLiteral("AC-3"), QStringLiteral("AC-4")}},
        {10070, rsmEmpty(10, false), 9, rsmText("保养"), {QStringLiteral("AC-1")}},
        {10070, rsmEmpty(10, false), 4, rsmText("丰田"), {}},
        {10073, rsmEmpty(8, true), 8, carA, {}},
        {10074, rsmEmpty(8, true), 8, carC, {QStringLiteral("AC-4")}},
    };
    // The base brings the right number of arguments for each method, and one condition is laid
    // over a copy of it.
    for (const auto& c : cases) {
        QVariantList args = c.base;
        args[c.at] = c.value;
        EXPECT_EQ(column(run(c.disp, args), "Number"), c.numbers) << c.disp << " " << c.at;
    }
}

TEST_F(RepairAccountClassMethods, TheAccountStatisticsGroupTheFamiliesOrdersByModeOrByMethod)
{
    QVariantList clientStat = rsmEmpty(10, false);
    // Mode 1 groups by the month of the check-out, where AC-1 is the client class's one order.
    clientStat.prepend(1);
    wire::Packet p = run(10111, clientStat);
    EXPECT_EQ(column(p, "StatType"), QStringList{QStringLiteral("2026-12")});
    EXPECT_EQ(cell(p, 0, "StatCount"), QStringLiteral("1"));
    EXPECT_EQ(cell(p, 0, "CSumTo"), QStringLiteral("150"));
    EXPECT_EQ(cell(p, 0, "IncSumTo"), QStringLiteral("5"));
    QVariantList allStat = rsmEmpty(10, false);
    // Mode 0 groups by day. Row 4 is 2026-12-11, when AC-2 and AC-3 were both settled, hence a
    // count of 2 with 200 for the P class and 40 for the internal one.
    allStat.prepend(0);
    p = run(10088, allStat);
    EXPECT_EQ(column(p, "StatType"), (QStringList{QStringLiteral("2026-11-20"), QStringLiteral("2026-12-02"), QStringLiteral("2026-12-05"),
                                                  QStringLiteral("2026-12-10"), QStringLiteral("2026-12-11"), QStringLiteral("2026-12-12")}));
    EXPECT_EQ(cell(p, 4, "StatCount"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 4, "PSumTo"), QStringLiteral("200"));
    EXPECT_EQ(cell(p, 4, "ISumTo"), QStringLiteral("40"));
    // The rework statistics choose their grouping by the method.
    const QVariantList single = rsmEmpty(8, true);
    // These three methods take no mode: 10100 groups by repair type, 10101 by month and 10099 by
    // day, each with AC-4 as the single order.
    p = run(10100, single);
    EXPECT_EQ(column(p, "RepairType"), QStringList{rsmText("返修")});
    EXPECT_EQ(cell(p, 0, "FinanceCount"), QStringLiteral("1"));
    EXPECT_EQ(cell(p, 0, "ISumTo"), QStringLiteral("60"));
    EXPECT_EQ(column(run(10101, single), "CheckOutDate"), QStringList{QStringLiteral("2026-12")});
    EXPECT_EQ(column(run(10099, single), "CheckOutDate"), QStringList{QStringLiteral("2026-12-12")});
    QVariantList claimStat = single;
    // Mode 2 groups the claim orders by the person on the order, whom the order helper sets to the
    // same clerk each time.
    claimStat.prepend(2);
    EXPECT_EQ(column(run(10091, claimStat), "StatType"), QStringList{rsmText("李接车")});
    // Modes beyond the family's are refused.
    const std::pair<int, int> beyond[] = {{10097, 2}, {10091, 3}, {10111, 7}, {10088, 3}};
    for (const auto& [disp, mode] : beyond) {
        // The argument count has to fit the method, so that the mode is what gets refused.
        QVariantList args = disp == 10111 || disp == 10088 ? rsmEmpty(10, false) : single;
        args.prepend(mode);
        qint64 result = 0;
        EXPECT_TRUE(run(disp, args, &result).rows.isEmpty()) << disp;
        EXPECT_EQ(result, -103) << disp;
    }
}

TEST_F(RepairAccountClassMethods, AnItemMarkedReworkInWordsMakesTheCarAReworkCar)
{
    // Changes the stored mark from 1 to the word 是 directly in the table. If the statement failed,
    // the checks would run on the old mark and pass without testing the word, so the test stops
    // there.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABXQ SET IsReRepair = '是' WHERE IsReRepair = '1'")));
    EXPECT_EQ(column(run(10074, rsmEmpty(8, true)), "Number"), QStringList{QStringLiteral("AC-4")});
    // The order must also stay out of the list of own cars, or its 60 would count in both.
    EXPECT_EQ(column(run(10073, rsmEmpty(8, true)), "Number"), QStringList{QStringLiteral("AC-3")});
}

TEST_F(RepairAccountClassMethods, ThePayerClassesAddUpToTheAllClassTotal)
{
    const auto total = [](const wire::Packet& p, const char* field) {
        double sum = 0;
        for (int r = 0; r < p.rows.size(); ++r)
            sum += cell(p, r, field).toDouble();
        return sum;
    };
    const wire::Packet all = run(10075, rsmEmpty(11, false));
    // Each class over its family's list is that class over all settled orders; the internal
    // account is split between the own and the rework cars.
    const QVariantList single = rsmEmpty(8, true);
    // The client list's total must equal the client column over all orders, 150 here, so no order
    // with client money may be missing from its list.
    EXPECT_DOUBLE_EQ(total(run(10070, rsmEmpty(10, false)), "CSumTo"), total(all, "CSumTo"));
    EXPECT_DOUBLE_EQ(total(run(10071, single), "WSumTo"), total(all, "WSumTo"));
    EXPECT_DOUBLE_EQ(total(run(10072, single), "PSumTo"), total(all, "PSumTo"));
    // The internal sums are 40 for AC-3 and 60 for AC-4. Together they must give 100, which fails
    // if an order is in both lists or in neither.
    const double own = total(run(10073, single), "ISumTo");
    const double rework = total(run(10074, single), "ISumTo");
    EXPECT_DOUBLE_EQ(own + rework, total(all, "ISumTo"));
    // Every order's four classes add up to its totals of each kind.
    for (const char* kind : {"Repair", "Part", "Material", "OutBuy", "Entrust", "Other"})
        for (int r = 0; r < all.rows.size(); ++r) {
            // For AC-1 and Repair the fields CRepairSumTo, IRepairSumTo, WRepairSumTo and
            // PRepairSumTo give 100 + 0 + 30 + 0, the 130 of AggregateRepairSumTo. The field name
            // is a temporary byte array that lives until the end of the statement, long enough for
            // the call to cell.
            double classes = 0;
            for (const char* payer : {"C", "I", "W", "P"})
                classes += cell(all, r, QStringLiteral("%1%2SumTo").arg(QLatin1String(payer), QLatin1String(kind)).toUtf8().constData()).toDouble();
            EXPECT_DOUBLE_EQ(classes, cell(all, r, QStringLiteral("Aggregate%1SumTo").arg(QLatin1String(kind)).toUtf8().constData()).toDouble())
                << kind << " " << r;
        }
    // The all-class statistics of each mode keep the list's class totals.
    for (int mode = 0; mode <= 2; ++mode) {
        QVariantList args = rsmEmpty(10, false);
        args.prepend(mode);
        const wire::Packet stat = run(10088, args);
        for (const char* field : {"CSumTo", "ISumTo", "WSumTo", "PSumTo"})
            EXPECT_DOUBLE_EQ(total(stat, field), total(all, field)) << mode << " " << field;
        // The group counts must add up to the 7 listed orders, so every order falls into exactly
        // one group, whatever the mode.
        EXPECT_DOUBLE_EQ(total(stat, "StatCount"), double(all.rows.size())) << mode;
    }
}

TEST_F(RepairAccountClassMethods, AnOperatorWithoutTheAccountWindowsRightGetsNothing)
{
    auto clerkCh = login(kRsmClerkOp, QStringLiteral("pw"));
    for (int disp : {10070, 10071, 10075, 10100}) {
        // Each method gets its full set of arguments, so the operator is what sets these calls
        // apart from the ones that succeed as the admin.
        QVariantList args = disp == 10070 ? rsmEmpty(10, false) : disp == 10075 ? rsmEmpty(11, false) : rsmEmpty(8, true);
        args.prepend(kRsmCompany);
        args.prepend(kRsmClerkOp);
        args << 0;
        const wire::Reply reply = call(*clerkCh, disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << disp;
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
    }
}

} // namespace repairstatsmoretest
