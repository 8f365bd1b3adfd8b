// The workshop's people, profit, assays and claims on a small workshop whose days are counted
// back from today: the profit of each order as its charges less its line costs, the commission
// shared between an item's workers with their parts profit, the car-wash staff's shares, the
// timeliness and rework assays by way, the claim bills and the orders still without one, and the
// refusals of bad values and missing rights.
#include "RepairMethodsFixture.h"

#include <QtCore/QDate>

namespace repairstaffassaytest {

// Operators and companies are both known by five-digit text ids, and the two sets are independent:
// "00001" is this workshop's company here and, in later tests, also the id of an operator with few
// rights.
const QString kSaAdmin = QStringLiteral("00000");
const QString kSaCompany = QStringLiteral("00001");

// Chinese text goes through fromUtf8 because the literals are plain char strings; fromLatin1, used
// below for keys and plain numbers, would garble it.
QString saText(const char* s) { return QString::fromUtf8(s); }
// A larger number lies further in the past and 0 is today, so a period's start takes the larger
// number: saDay(10) to saDay(0) covers the last ten days and today.
QString saDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }
// The text has the form "yyyy-MM-dd HH:mm:ss", so its first ten characters are the day, the form
// in which the lists are expected to give dates back. Without a clock the time is eight in the
// morning, which is also when each order comes in.
QString saTime(int back, const char* clock = "08:00:00") { return saDay(back) + QLatin1Char(' ') + QLatin1String(clock); }

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// Every test starts from the same three orders and three claims, and the expected figures below
// are worked out by hand from them. A changed amount, date or worker in SetUp therefore moves
// results in several tests at once.
class RepairStaffAssayMethods : public repairmethodtest::RepairMethodsTest {
protected:
    // The order of steps matters: people come before cars, which store the owner's id, cars before
    // orders, orders before their items, and the brake item before the part line that refers to
    // it.
    void SetUp() override
    {
        // A fatal failure inside startServer would otherwise end just that function; the macro
        // ends SetUp too, before anything is written through db.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rsa")));
        wang = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), saText("王五"));
        insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("P01"), saText("平安保险"));
        maker = tree(QStringLiteral("AAAAABY"), QStringLiteral("P02"), saText("大众厂家"));
        clerk = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), saText("李接车"));
        // SaleBounty is a percentage: 10.0 gives Zhang 10 % and Li 20 %. The rates differ so that
        // a mix-up of the two workers shows in the commission.
        zhang = tree(QStringLiteral("AAAAADG"), QStringLiteral("E02"), saText("张师傅"), {{QStringLiteral("SaleBounty"), 10.0}});
        li = tree(QStringLiteral("AAAAADG"), QStringLiteral("E03"), saText("李师傅"), {{QStringLiteral("SaleBounty"), 20.0}});
        // The two cars differ in what the conditions ask for: car A is marked as sold here and has
        // a brand name, car B has a broker instead.
        carA = car("car-a", saText("粤A11111"), saText("帕萨特"), {{"IsSelfSale", 1}, {"BrandName", saText("大众")}});
        // The broker's name is two characters long and the tests search for the second alone, so
        // the condition has to match part of a name.
        carB = car("car-b", saText("粤B22222"), saText("凯美瑞"), {{"EconomyMan", saText("老周")}});
        // Car A: settled five days ago; its brake item worked by Zhang (60) and Li (40) with a
        // part of profit 30 on it, its wash by Zhang alone.
        settled = order("SA-1", carA, 7, 5,
                        {{"CheckOutDate", saTime(5, "17:00:00")}, {"AccountDate", saTime(5, "18:00:00")}, {"OutDate", saTime(5, "18:00:00")},
                         {"PlanOverDate", saTime(5, "20:00:00")}, {"CRepairSumTo", 200.0}, {"CPartSumTo", 100.0}, {"COtherSumTo", 40.0},
                         {"CSumTo", 340.0}, {"PSumTo", 500.0}, {"WSumTo", 80.0}, {"IncSumTo", 5.0}});
        // The id is kept because the part line below is tied to this item through RepairDetailID.
        // The item is finished an hour before its plan and bears a rework mark, so it counts as a
        // hit in the timeliness assay and in the rework assay alike.
        const qint64 brake = item(settled, saText("换刹车片"), saText("一组"),
                                  {{"Work1AID", zhang}, {"Work1ANAME", saText("张师傅")}, {"Work1AQuantity", 60.0},
                                   {"Work2AID", li}, {"Work2AQuantity", 40.0}, {"DiscountSumTo", 200.0},
                                   {"PlanOverDate", saTime(5, "12:00:00")}, {"OverDate", saTime(5, "11:00:00")}, {"IsReRepair", "1"}});
        // WorkTypeName replaces the default that item() sets and makes this a wash. It is finished
        // an hour after its plan, which gives the timeliness assay its late item.
        item(settled, saText("洗车"), saText("二组"),
             {{"Work1AID", zhang}, {"Work1ANAME", saText("张师傅")}, {"WorkTypeName", saText("洗车")}, {"DiscountSumTo", 20.0},
              {"PlanOverDate", saTime(5, "09:00:00")}, {"OverDate", saTime(5, "10:00:00")}});
        // The profit of this part is 100 - 70 = 30. Since the line names the brake item, that
        // profit follows the item's 60 to 40 split: 18 for Zhang and 12 for Li.
        repairseed::addLine(*db, 4, settled,
                            {{QStringLiteral("RepairDetailID"), brake}, {QStringLiteral("DiscountSumTo"), 100.0},
                             {QStringLiteral("CostSumTo"), 70.0}});
        // A part taken back (abolished) costs nothing.
        repairseed::addLine(*db, 4, settled,
                            {{QStringLiteral("DiscountSumTo"), 10.0}, {QStringLiteral("CostSumTo"), 900.0}, {QStringLiteral("OldAbolish"), "T"}});
        // A line of kind 5 feeds the additional costs: its 15 comes back as PlusCost, apart from
        // the 70 of the parts.
        repairseed::addLine(*db, 5, settled, {{QStringLiteral("CostSumTo"), 15.0}, {QStringLiteral("DiscountSumTo"), 40.0}});
        // Car A again, two days ago: back for rework, released the next day; a wash by Li and Zhang.
        back = order("SA-2", carA, 9, 2, {{"OutDate", saTime(1)}, {"PlanOverDate", saTime(2, "12:00:00")}, {"CSumTo", 60.0},
                                          {"CRepairSumTo", 60.0}, {"CheckOutDate", saTime(1)}});
        // Neither worker has a quantity, so the 60 is split evenly, 30 each. The rework mark is a
        // word here and "1" on the brake item, and the assays must count both forms. There is no
        // OverDate, which keeps this wash out of the timeliness count of finished items.
        item(back, saText("洗车"), saText("二组"),
             {{"Work1AID", li}, {"Work2AID", zhang}, {"WorkTypeName", saText("洗车")}, {"DiscountSumTo", 60.0}, {"IsReRepair", saText("是")}});
        // Car B: in the workshop since a day, not settled; its item counts for no commission.
        open = order("SA-3", carB, 2, 1, {{"CRepairSumTo", 30.0}, {"CSumTo", 30.0}});
        // The quantity of 30 is there to be ignored: if an unsettled order counted, Zhang's
        // allotted sum would be 90 and not 60. The rework assay does count this item, as one
        // without a mark.
        item(open, saText("检查"), saText("一组"), {{"Work1AID", zhang}, {"Work1AQuantity", 30.0}, {"DiscountSumTo", 30.0}});
        // An insurance claim made from the settled order, confirmed; a warranty claim not yet.
        claim(254, "BX-1", settled, 9, {{"PClientID", insurer}, {"ConfirmSumTo", 480.0}, {"InsureState", saText("已结案")}, {"WarnNo", "R-7"},
                                        {"ShouldSumTo", 500.0}, {"PPaySumTo", 300.0}, {"InsureReceiverDate", saDay(4)},
                                        {"CheckOutDate", saDay(3)}});
        // This claim covers the released order SA-2, so that order must not appear among those
        // still waiting for a warranty claim.
        claim(253, "SB-1", back, 3, {{"WClientID", maker}, {"ConfirmSumTo", 70.0}});
        // A reversed claim does not count.
        claim(253, "SB-0", settled, 9, {{"WClientID", maker}}, {{"Abolish", "T"}});
        // The channel stays open for the whole test, and run() uses it whenever no other is given.
        admin = login(kSaAdmin, QString());
    }

    // Every car belongs to the same client, so wang must be set before the first call. The VIN is
    // built from the SelfID and so differs between cars.
    qint64 car(const char* self, const QString& plate, const QString& type, Fields more)
    {
        QVariantMap row{{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                        {QStringLiteral("VINNumber"), QStringLiteral("VIN-") + QString::fromLatin1(self)},
                        {QStringLiteral("FactoryName"), saText("大众")}, {QStringLiteral("CarTypeName"), type},
                        {QStringLiteral("ClientID"), wang}};
        // QVariantMap::insert replaces a value already under the key, so the caller's fields win
        // over the defaults above.
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"), row);
    }
    // The fields go to two places: y holds the repair data with car, step and dates, while the
    // list passed straight to addOrder holds the bill's head. The fields in ext reach y alone.
    qint64 order(const char* number, qint64 carId, int step, int inDaysBack, Fields ext)
    {
        // The car's id is stored as text, although the tests hold it as a number.
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step},
                      {QStringLiteral("InDate"), saTime(inDaysBack)}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251,
                                    {{QStringLiteral("Date"), saTime(inDaysBack)}, {QStringLiteral("Number"), QString::fromLatin1(number)},
                                     {QStringLiteral("PersonID"), clerk}, {QStringLiteral("Draft"), 2},
                                     {QStringLiteral("CompanyID"), kSaCompany}},
                                    y);
    }
    // Returns the new line's id, which a part line needs to refer to the item. Worker, plan and
    // finish fields are absent unless the caller gives them, and several expectations rest on that
    // absence.
    qint64 item(qint64 bill, const QString& name, const QString& group, Fields more)
    {
        QVariantMap row{{QStringLiteral("RepairName"), name}, {QStringLiteral("WorkTypeName"), saText("机修")},
                        {QStringLiteral("GroupAName"), group}, {QStringLiteral("Quantity"), 1.0}};
        // A later value replaces the default, which is how the washes get their own work type in
        // place of the general one.
        for (const auto& [k, v] : more)
            row.insert(QString::fromLatin1(k), v);
        return repairseed::addLine(*db, 2, bill, row);
    }
    // As with orders, the values are split: ext goes with the repair data, bill with the head,
    // where the Abolish mark of a reversed claim belongs.
    void claim(int type, const char* number, qint64 source, int step, Fields ext, Fields bill = {})
    {
        // The claim takes its car from the order it is made for, so that order must be stored
        // first. A claim without an order, source 0, needs its car set separately.
        const qint64 carId = store::scalar(db->handle(), QStringLiteral("SELECT CarID FROM AAAABYW WHERE STBillID = %1").arg(source)).toLongLong();
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step},
                      {QStringLiteral("RepairBillID"), source}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        // Every claim has yesterday's date as its bill date, whatever the age of its order, so a
        // period that tells claims apart must go by another date.
        QVariantMap b{{QStringLiteral("Date"), saTime(1)}, {QStringLiteral("Number"), QString::fromLatin1(number)},
                      {QStringLiteral("PersonID"), clerk}, {QStringLiteral("Draft"), 2}, {QStringLiteral("CompanyID"), kSaCompany}};
        // Applied after the defaults, so a caller can override the head's fields as well as add to
        // them.
        for (const auto& [k, v] : bill)
            b.insert(QString::fromLatin1(k), v);
        repairseed::addOrder(*db, type, b, y);
    }

    // A null ch means the administrator's channel. The user id is passed separately from the
    // channel, so a call for another operator has to name both, as the viewer with right 529
    // missing does.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr, wire::Channel* ch = nullptr, const QString& user = kSaAdmin,
                     const QString& company = kSaCompany)
    {
        return runStat(ch ? *ch : *admin, disp, std::move(args), user, company, result);
    }
    static double number(const wire::Packet& p, int row, const char* field) { return cell(p, row, field).toDouble(); }
    // Gives n empty conditions, which leave a list unrestricted; the count must match what the
    // called method expects.
    static QVariantList texts(int n) { return QVariantList(n, QString()); }

    // People are identified by text ids and cars and bills by numbers, so a bill's id needs
    // QString::number before it is compared with a cell.
    QString wang, insurer, maker, clerk, zhang, li;
    qint64 carA = 0, carB = 0, settled = 0, back = 0, open = 0;
    std::unique_ptr<wire::Channel> admin;
};

// 10194 S/D: mode, item, group, settlement from, to, employee.
QVariantList saAllot(const char* mode, const QString& person = QString(), const QString& group = QString())
{
    // Mode "S" gives a row per employee and "D" the orders of one employee. "D" needs the person:
    // without one it is refused with -103.
    return {QString::fromLatin1(mode), 0, group, QString(), QString(), person};
}
// 10195: in-dates, cashing dates, car, car type, clerk, broker.
const QVariantList kSaGain{QString(), QString(), QString(), QString(), 0, QString(), QString(), QString()};

TEST_F(RepairStaffAssayMethods, TheProfitOfAnOrderIsItsChargesLessItsLineCosts)
{
    const wire::Packet p = run(10195, kSaGain);
    // The assertion is fatal because the checks below read rows by position: 0 is SA-1 and 2 is
    // SA-3.
    ASSERT_EQ(column(p, "Number"), (QStringList{QStringLiteral("SA-1"), QStringLiteral("SA-2"), QStringLiteral("SA-3")}));
    // These checks relate the reported columns to each other, so they hold for every order
    // whatever its amounts; the fixed figures after the loop then pin down SA-1.
    for (int r = 0; r < p.rows.size(); ++r) {
        SCOPED_TRACE(cell(p, r, "Number").toStdString());
        EXPECT_DOUBLE_EQ(number(p, r, "TotalGain"), number(p, r, "SumTo") - number(p, r, "PartsCost") - number(p, r, "PlusCost"));
        EXPECT_DOUBLE_EQ(number(p, r, "PartsGain"), number(p, r, "PartSumTo") - number(p, r, "PartsCost"));
        EXPECT_DOUBLE_EQ(number(p, r, "PlusGain"), number(p, r, "AppendSumTo") - number(p, r, "PlusCost"));
    }
    // The settled order's charges over every payer; the abolished part costs nothing.
    EXPECT_DOUBLE_EQ(number(p, 0, "SumTo"), 340.0 + 500.0 + 80.0);
    // Were the part taken back counted, this would be 970.
    EXPECT_DOUBLE_EQ(number(p, 0, "PartsCost"), 70.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "PlusCost"), 15.0);
    // 920 less 70 for parts and 15 for the rest leaves 835. The 5 of IncSumTo is reported in its
    // own column and is not taken off here.
    EXPECT_DOUBLE_EQ(number(p, 0, "TotalGain"), 920.0 - 85.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "IncSumTo"), 5.0);
    EXPECT_EQ(cell(p, 2, "EconomyMan"), saText("老周"));
    // Conditions: a car, a broker, a cashing period.
    QVariantList byCar = kSaGain;
    // Place 4 takes the car's id as an int, and its default of 0 means any car.
    byCar[4] = int(carB);
    EXPECT_EQ(column(run(10195, byCar), "Number"), QStringList{QStringLiteral("SA-3")});
    QVariantList byBroker = kSaGain;
    byBroker[7] = saText("周");
    EXPECT_EQ(column(run(10195, byBroker), "Number"), QStringList{QStringLiteral("SA-3")});
    QVariantList cashed = kSaGain;
    // Place 2 starts the cashing period and the end stays empty. SA-1 was cashed five days ago and
    // falls inside; SA-2 has a check-out date but no AccountDate, so it drops out although it is
    // more recent.
    cashed[2] = saDay(6);
    EXPECT_EQ(column(run(10195, cashed), "Number"), QStringList{QStringLiteral("SA-1")});
    // Without right 529 the costs and profits stay away, the charges do not.
    addOperator(QStringLiteral("00007"), QStringLiteral("pw"), {{968, 1}});
    auto viewer = login(QStringLiteral("00007"), QStringLiteral("pw"));
    // Right 968 opens the list itself, so the call succeeds and the missing right shows in single
    // columns, not as a refusal.
    const wire::Packet seen = run(10195, kSaGain, nullptr, viewer.get(), QStringLiteral("00007"));
    ASSERT_EQ(seen.rows.size(), 3);
    // Row 0 is SA-1, which does have costs, so an empty cell here means withheld and not merely
    // zero. The text is compared because number() would read both as 0.
    for (const char* f : {"PartsCost", "PartsGain", "PlusCost", "PlusGain", "TotalGain"})
        EXPECT_EQ(cell(seen, 0, f), QString()) << f;
    EXPECT_EQ(cell(seen, 0, "SumTo"), QStringLiteral("920"));
}

// Asked for its first rows, the profit list gives the whole list's first orders, their costs
// among them, with its count; under a condition, those of the orders it keeps.
TEST_F(RepairStaffAssayMethods, TheProfitListGivesItsFirstRowsWithTheCountOfTheWhole)
{
    expectFirstRowsOfWhole(*admin, 10195, kSaGain, kSaAdmin, kSaCompany);
    // The one order with this broker is the last of the whole list, so cutting the list to its
    // first rows before applying the condition could lose it.
    QVariantList byBroker = kSaGain;
    byBroker[7] = saText("周");
    expectFirstRowsOfWhole(*admin, 10195, byBroker, kSaAdmin, kSaCompany);
}

TEST_F(RepairStaffAssayMethods, TheCommissionSharesEachSettledItemAndItsPartsBetweenItsWorkers)
{
    const wire::Packet p = run(10194, saAllot("S"));
    // The table below addresses the rows by position, so Zhang must come first.
    ASSERT_EQ(column(p, "PersonName"), (QStringList{saText("张师傅"), saText("李师傅")}));
    // Zhang: 60 % of the brake item (200) and of its parts profit (30), the whole first wash (20)
    // and half the second (60), which was allotted no quantity; Li: 40 % of the brake item and
    // half the second wash. The open order's item counts for nobody.
    const struct {
        // Worked out from SetUp: Zhang's amount is 120 + 20 + 30 = 170 and Li's 80 + 30 = 110. The
        // allotted sums are the stored quantities of the brake item, 60 and 40; the washes add
        // nothing to them.
        int row;
        double allot, amount, parts, bounty;
    } expected[] = {{0, 60.0, 170.0, 18.0, 10.0}, {1, 40.0, 110.0, 12.0, 20.0}};
    double total = 0, total2 = 0, share = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_DOUBLE_EQ(number(p, e.row, "RepairAllotSumTo"), e.allot);
        EXPECT_DOUBLE_EQ(number(p, e.row, "RepairSumTo"), e.amount);
        EXPECT_DOUBLE_EQ(number(p, e.row, "PartSumTo"), e.parts);
        EXPECT_DOUBLE_EQ(number(p, e.row, "SaleBounty"), e.bounty);
        EXPECT_DOUBLE_EQ(number(p, e.row, "SaleBountySumTo"), e.amount * e.bounty / 100);
        EXPECT_DOUBLE_EQ(number(p, e.row, "PartAllotSumTo"), e.parts * e.bounty / 100);
        // Two ways of paying are reported. SumTo adds the allotted sum and the rate on the parts
        // profit: 60 + 1.8 = 61.8 for Zhang, 40 + 2.4 = 42.4 for Li. SumTo2 applies the rate to
        // work and parts together: 18.8 and 24.4.
        EXPECT_DOUBLE_EQ(number(p, e.row, "SumTo"), e.allot + e.parts * e.bounty / 100);
        EXPECT_DOUBLE_EQ(number(p, e.row, "SumTo2"), (e.amount + e.parts) * e.bounty / 100);
        total += number(p, e.row, "SumTo");
        total2 += number(p, e.row, "SumTo2");
        share += number(p, e.row, "SumToPer");
    }
    // Each share may be off by 0.01 through rounding, hence 0.02 for the two together.
    EXPECT_NEAR(share, 100.0, 0.02);
    // The second share has its own base, the sum of SumTo2: 24.4 of 43.2 is about 56.48 %, while
    // Li's share by SumTo is about 40.69 %.
    EXPECT_NEAR(number(p, 1, "SumToPer2"), 100.0 * number(p, 1, "SumTo2") / total2, 0.01);
    EXPECT_EQ(cell(p, 0, "PersonID"), zhang);
    // The group narrows to its items; the detail of one employee goes per order.
    const wire::Packet group = run(10194, saAllot("S", QString(), saText("一组")));
    ASSERT_EQ(column(group, "PersonName"), (QStringList{saText("张师傅"), saText("李师傅")}));
    // The first group did the brake item alone, so Zhang keeps 60 % of 200 and both washes, done
    // by the second group, fall away.
    EXPECT_DOUBLE_EQ(number(group, 0, "RepairSumTo"), 120.0);
    const wire::Packet d = run(10194, saAllot("D", li));
    ASSERT_EQ(column(d, "Number"), (QStringList{QStringLiteral("SA-1"), QStringLiteral("SA-2")}));
    EXPECT_EQ(cell(d, 0, "BillID"), QString::number(settled));
    EXPECT_EQ(cell(d, 0, "BillType"), QStringLiteral("251"));
    // The order is stored with a time of day, but the list gives the day alone.
    EXPECT_EQ(cell(d, 0, "Date"), saDay(5));
    // Li's 110 split by order: 40 % of 200 on SA-1 and half of 60 on SA-2.
    EXPECT_EQ(column(d, "RepairSumTo"), (QStringList{QStringLiteral("80"), QStringLiteral("30")}));
    // In the detail the shares are parts of this employee's own total, so Li's two orders make up
    // 100 by themselves.
    EXPECT_NEAR(number(d, 0, "SumToPer") + number(d, 1, "SumToPer"), 100.0, 0.02);
    // total holds the sum over both employees from the loop above, 104.2, of which Zhang's 61.8 is
    // about 59.31 %.
    EXPECT_NEAR(number(p, 0, "SumToPer"), 100.0 * number(p, 0, "SumTo") / total, 0.01);
}

TEST_F(RepairStaffAssayMethods, TheWashersCountTheirWashesAndShares)
{
    // The three conditions are start, end and employee.
    const QVariantList all{QString(), QString(), QString()};
    const wire::Packet p = run(10188, all);
    ASSERT_EQ(column(p, "PersonName"), (QStringList{saText("张师傅"), saText("李师傅")}));
    EXPECT_EQ(column(p, "RepairCount"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // Zhang washed alone once and shared one wash equally with Li.
    EXPECT_EQ(column(p, "Quotient"), (QStringList{QStringLiteral("1.5"), QStringLiteral("0.5")}));
    // Narrowing to one employee must not change how a wash was shared: Li still gets 0.5, not a
    // whole wash for being the one left in the list.
    EXPECT_EQ(column(run(10188, {QString(), QString(), li}), "Quotient"), QStringList{QStringLiteral("0.5")});
    // A start three days back leaves just the shared wash of SA-2, so each of the two has one
    // wash.
    EXPECT_EQ(column(run(10188, {saDay(3), QString(), QString()}), "RepairCount"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // All companies (empty) and the orders' own company see them; another company does not.
    EXPECT_EQ(run(10188, all, nullptr, nullptr, kSaAdmin, QString()).rows.size(), 2);
    EXPECT_TRUE(run(10188, all, nullptr, nullptr, kSaAdmin, QStringLiteral("00002")).rows.isEmpty());
}

TEST_F(RepairStaffAssayMethods, TheAssaysCountByEveryWay)
{
    const QString from = saDay(10), to = saDay(0);
    // The first seven characters of a day are its year and month, the form in which the monthly
    // way takes its period.
    const QString monthFrom = from.left(7), monthTo = to.left(7);
    // Each case is a call with its expected columns. The four lists run in parallel, one entry per
    // row: by group in time, the second group has totals 2, hits 1 and rate 50.00%, since it
    // worked on both released orders and SA-1 alone was in time. SA-3 is not released, so its item
    // adds nothing to the first group there.
    const struct {
        const char* what;
        int disp;
        QVariantList args;
        // The column naming each row differs between calls, and even between two ways of 10145:
        // GroupAName by group, ItemDate by day.
        const char* group;
        QStringList groups, totals, hits, rates;
    } cases[] = {
        // Finished items by their plan: the brake item in time, the wash late.
        {"items by day", 10148, {0, 0, from, to}, "ItemName", {saDay(5)}, {QStringLiteral("2")}, {QStringLiteral("1")},
         {QStringLiteral("50.00%")}},
        {"items by item", 10148, {2, 0, from, to}, "ItemName", {saText("换刹车片"), saText("洗车")},
         {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("1"), QStringLiteral("0")},
         {QStringLiteral("100.00%"), QStringLiteral("0.00%")}},
        {"items by month", 10148, {1, 0, monthFrom, monthTo}, "ItemName", {saDay(5).left(7)}, {QStringLiteral("2")},
         {QStringLiteral("1")}, {QStringLiteral("50.00%")}},
        // Released orders: SA-1 the same day and in time, SA-2 the next day and late.
        {"same day by car type", 10147, {1, 3, 0, from, to}, "ItemName", {saText("帕萨特")}, {QStringLiteral("2")},
         {QStringLiteral("1")}, {QStringLiteral("50.00%")}},
        {"in time by release day", 10147, {0, 0, 1, from, to}, "ItemName", {saDay(5), saDay(1)},
         {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("1"), QStringLiteral("0")},
         {QStringLiteral("100.00%"), QStringLiteral("0.00%")}},
        {"in time by group", 10147, {0, 4, 0, from, to}, "ItemName", {saText("一组"), saText("二组")},
         {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("1"), QStringLiteral("1")},
         {QStringLiteral("100.00%"), QStringLiteral("50.00%")}},
        // Items marked as reworked among all items.
        {"rework before out by group", 10145, {4, from, to}, "GroupAName", {saText("一组"), saText("二组")},
         {QStringLiteral("2"), QStringLiteral("2")}, {QStringLiteral("1"), QStringLiteral("1")},
         {QStringLiteral("50.00%"), QStringLiteral("50.00%")}},
        {"rework before out by day", 10145, {0, from, to}, "ItemDate", {saDay(5), saDay(2), saDay(1)},
         {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")},
         {QStringLiteral("50.00%"), QStringLiteral("100.00%"), QStringLiteral("0.00%")}},
        // Back for rework after a release: SA-2, car A's second visit.
        {"rework after out by car type", 10146, {from, to, QString(), 3, 0}, "Statistic", {saText("凯美瑞"), saText("帕萨特")},
         {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("0"), QStringLiteral("1")},
         {QStringLiteral("0.00%"), QStringLiteral("50.00%")}},
        {"rework after out of one car type, merged", 10146, {from, to, saText("帕萨特"), 0, 1}, "Statistic", {saDay(5), saDay(2)},
         {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("0"), QStringLiteral("1")},
         {QStringLiteral("0.00%"), QStringLiteral("100.00%")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Packet p = run(c.disp, c.args);
        // The calls report the same three kinds of figure under different column names. 10147 and
        // 10148 share theirs, so the last branch serves both.
        const char* total = c.disp == 10146 ? "InCount" : c.disp == 10145 ? "ItemCounter" : "CarCounter";
        const char* hit = c.disp == 10146 ? "ITypeCount" : c.disp == 10145 ? "ReRepairItemCounter" : "CarCounterOnSchedule";
        const char* rate = c.disp == 10146 ? "SecRepairRate" : c.disp == 10145 ? "ReRepairPercent" : "PercentOnSchedule";
        QStringList groups = column(p, c.group), expectedGroups = c.groups;
        // The lists are compared in order, so this also fixes the sequence of the rows, on which
        // the three checks below depend.
        EXPECT_EQ(groups, expectedGroups);
        EXPECT_EQ(column(p, total), c.totals);
        EXPECT_EQ(column(p, hit), c.hits);
        EXPECT_EQ(column(p, rate), c.rates);
    }
}

// 10179: kind, car, VIN, brand, claim no., order no., claim dates, two empty, sold here, state,
// report no., insured.
QVariantList saClaims(const char* kind)
{
    // Builds the fourteen conditions by place: kind at 0, car at 1, eight texts at 2 to 9, sold
    // here at 10, then state, report number and insured at 11 to 13. The tests overwrite single
    // places, so the positions must stay as they are.
    QVariantList v{QString::fromLatin1(kind), 0};
    v += QVariantList(8, QString());
    // Here 0 for sold here means no condition and not "sold elsewhere": car A is marked as sold
    // here, and its claim is still found with it.
    v << 0 << QString() << QString() << QString();
    return v;
}

TEST_F(RepairStaffAssayMethods, TheClaimBillsAndTheOrdersWithoutOneGoByKind)
{
    // Kind "B" reads the insurance claims, bills of type 254, and "S" the warranty claims, type
    // 253.
    wire::Packet p = run(10179, saClaims("B"));
    ASSERT_EQ(column(p, "BXNumber"), QStringList{QStringLiteral("BX-1")});
    EXPECT_EQ(cell(p, 0, "WXNumber"), QStringLiteral("SA-1"));
    EXPECT_EQ(cell(p, 0, "CLongName"), saText("平安保险"));
    EXPECT_EQ(cell(p, 0, "BillStep"), QStringLiteral("9"));
    EXPECT_EQ(cell(p, 0, "BillType"), QStringLiteral("254"));
    EXPECT_EQ(cell(p, 0, "WarnNO"), QStringLiteral("R-7"));
    p = run(10179, saClaims("S"));
    ASSERT_EQ(column(p, "BXNumber"), QStringList{QStringLiteral("SB-1")});
    // The same column names the paying party of either kind: the insurer for "B", the maker for
    // "S".
    EXPECT_EQ(cell(p, 0, "CLongName"), saText("大众厂家"));
    // Conditions: the car, sold here, the state, the report number.
    const struct {
        // The place in the list built by saClaims that the case overwrites.
        int at;
        QVariant value;
        QStringList numbers;
    } narrowed[] = {
        {1, int(carB), {}}, {1, int(carA), {QStringLiteral("BX-1")}}, {10, 1, {QStringLiteral("BX-1")}},
        {11, saText("未结案"), {}}, {12, QStringLiteral("R-"), {QStringLiteral("BX-1")}}, {5, QStringLiteral("SA-2"), {}},
    };
    for (const auto& n : narrowed) {
        // Each case starts from a fresh list, so one condition is tried at a time. "R-" finds R-7,
        // so part of a report number is enough; SA-2 finds nothing, as its claim is of the other
        // kind.
        QVariantList args = saClaims("B");
        args[n.at] = n.value;
        EXPECT_EQ(column(run(10179, args), "BXNumber"), n.numbers) << n.at;
    }
    // The settled order has its insurance claim but its warranty claim was reversed; the
    // released one has a warranty claim and nothing for the insurer.
    const QVariantList none{QString(), QString(), QString(), QString(), QString(), 0};
    QVariantList b{QStringLiteral("B")}, s{QStringLiteral("S")};
    b += none;
    s += none;
    // SA-1 already has BX-1, and neither of the other orders has an amount for an insurer.
    EXPECT_TRUE(run(10178, b).rows.isEmpty());
    p = run(10178, s);
    ASSERT_EQ(column(p, "Number"), QStringList{QStringLiteral("SA-1")});
    // The 80 is what SA-1 charges to the warranty, its WSumTo, not an amount from the reversed
    // claim.
    EXPECT_DOUBLE_EQ(number(p, 0, "ConfirmSumTo"), 80.0);
    EXPECT_EQ(cell(p, 0, "BrandName"), saText("大众"));
}

TEST_F(RepairStaffAssayMethods, BadValuesAndMissingRightsGetNothing)
{
    // Each entry has the right number of values with one outside its range, or, for mode "D", the
    // employee missing. Ranges can depend on another value: way 2 is refused for the same-day kind
    // of 10147.
    const std::pair<int, QVariantList> bad[] = {
        {10194, saAllot("X")}, {10194, saAllot("D")}, {10148, {6, 0, QString(), QString()}}, {10148, {0, 2, QString(), QString()}},
        {10147, {2, 0, 0, QString(), QString()}}, {10147, {1, 2, 0, QString(), QString()}}, {10145, {-1, QString(), QString()}},
        {10146, {QString(), QString(), QString(), 0, 2}}, {10146, {QString(), QString(), QString(), 2, 0}},
        {10179, saClaims("Q")}, {10178, {QStringLiteral("P"), QString(), QString(), QString(), QString(), QString(), 0}},
    };
    for (const auto& [disp, values] : bad) {
        // A good list is fetched first, so that any rows left over from it would show up in the
        // answer to the bad call.
        run(10195, kSaGain);
        // Starts at 0 so that -103 can come from the call alone.
        qint64 result = 0;
        EXPECT_TRUE(run(disp, values, &result).rows.isEmpty()) << disp;
        EXPECT_EQ(result, -103) << disp;
    }
    // The operator has a right, just not one that opens these lists, so the refusals below are not
    // due to a login without any rights.
    addOperator(QStringLiteral("00001"), QStringLiteral("pw"), {{251, 1}});
    auto clerkCh = login(QStringLiteral("00001"), QStringLiteral("pw"));
    const std::pair<int, QVariantList> refused[] = {
        {10188, texts(3)}, {10194, saAllot("S")}, {10195, kSaGain}, {10145, {0, QString(), QString()}},
        {10146, {QString(), QString(), QString(), 0, 0}}, {10147, {1, 0, 0, QString(), QString()}},
        {10147, {0, 0, 0, QString(), QString()}}, {10148, {0, 0, QString(), QString()}}, {10179, saClaims("B")},
        {10179, saClaims("S")}, {10178, {QStringLiteral("S"), QString(), QString(), QString(), QString(), QString(), 0}},
    };
    for (const auto& [disp, values] : refused) {
        QVariantList args = values;
        // The values are prepended in reverse, company first and then user, so that the user ends
        // up in front. call() is used here in place of run() because the reply's error is what is
        // tested.
        args.prepend(kSaCompany);
        args.prepend(QStringLiteral("00001"));
        args << 0;
        const wire::Reply reply = call(*clerkCh, disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << disp;
        // An error is not enough: the provider must hold no rows for this operator after the
        // refusal.
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
        // The administrator sends the user, the company and the closing 0 with no conditions
        // between them. Since the administrator has the rights, the error must come from the
        // missing values.
        const wire::Reply shortCall = call(*admin, disp, {kSaAdmin, kSaCompany, 0});
        EXPECT_FALSE(shortCall.error.isEmpty()) << disp;
    }
    // The right of one claim kind does not open the other.
    addOperator(QStringLiteral("00002"), QStringLiteral("pw"), {{964, 1}});
    auto insureCh = login(QStringLiteral("00002"), QStringLiteral("pw"));
    // Right 964 opens the insurance claims and finds BX-1; the same operator is then refused the
    // warranty claims.
    EXPECT_EQ(run(10179, saClaims("B"), nullptr, insureCh.get(), QStringLiteral("00002")).rows.size(), 1);
    QVariantList warranty = saClaims("S");
    warranty.prepend(kSaCompany);
    warranty.prepend(QStringLiteral("00002"));
    warranty << 0;
    EXPECT_FALSE(call(*insureCh, 10179, warranty).error.isEmpty());
}

TEST_F(RepairStaffAssayMethods, TheInsuranceStatisticsReadTheAgencyRecordsAndTheInsuranceClaims)
{
    // Agency records: one settled with the client, one with nobody.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAAABY SET IdentityNumber = '440101199001011234' WHERE SelfID = '%1'").arg(wang)).step();
    // A clientDay of -1 stands for a record not settled with the client and is stored as an empty
    // date.
    for (const auto& [record, type, clientDay] : {std::tuple{"DA-1", "商业险", 2}, std::tuple{"DA-2", "交强险", -1}})
        repairseed::insertRow(*db, QStringLiteral("AAAABZM"),
                              {{QStringLiteral("RecordNo"), QString::fromLatin1(record)}, {QStringLiteral("CarID"), QString::number(carA)},
                               {QStringLiteral("TypeName"), saText(type)}, {QStringLiteral("InsurePersonID"), wang},
                               {QStringLiteral("InsureID"), insurer}, {QStringLiteral("SignDate"), saTime(3)},
                               {QStringLiteral("CCheckOutDate"), clientDay < 0 ? QString() : saDay(clientDay)},
                               {QStringLiteral("InsureSumTo"), 1200.0}});
    const QVariantList agencyAll = texts(7);
    wire::Packet p = run(10200, agencyAll);
    ASSERT_EQ(column(p, "RecordNo"), (QStringList{QStringLiteral("DA-1"), QStringLiteral("DA-2")}));
    // The record holds only the person's id, so the number has to be looked up among the clients.
    EXPECT_EQ(cell(p, 0, "InsurePersonIDNumber"), QStringLiteral("440101199001011234"));
    EXPECT_EQ(cell(p, 0, "InsureName"), saText("平安保险"));
    EXPECT_EQ(cell(p, 0, "CarPlateNo"), saText("粤A11111"));
    // An unsettled record keeps an empty cell here and does not get a made-up date.
    EXPECT_EQ(column(p, "CCheckOutDate"), (QStringList{saDay(2), QString()}));
    QVariantList byType = agencyAll;
    byType[0] = saText("交强险");
    EXPECT_EQ(column(run(10200, byType), "RecordNo"), QStringList{QStringLiteral("DA-2")});
    QVariantList settledFrom = agencyAll;
    // Place 3 starts the period of settlement with the client. DA-1, settled two days ago, is
    // inside; DA-2 has no such date and drops out, although both were signed on the same day.
    settledFrom[3] = saDay(5);
    EXPECT_EQ(column(run(10200, settledFrom), "RecordNo"), QStringList{QStringLiteral("DA-1")});

    // A second insurance claim for a repair elsewhere, not settled.
    store::Stmt memo(db->handle(), QStringLiteral("UPDATE AAAAABY SET Memo = ? WHERE SelfID = ?"));
    // The values are bound in the order of the question marks: the memo first, then the id.
    memo.bindAll({saText("月结，联系人李"), insurer});
    memo.step();
    // Source 0 means there is no repair order behind the claim, which makes it count as outside
    // work below.
    claim(254, "BX-9", 0, 3, {{"PClientID", insurer}, {"ShouldSumTo", 100.0}, {"InsureReceiverDate", saDay(2)}});
    // claim() takes the car from the source order, and there is none here, so the car is written
    // afterwards, found by the bill's number.
    store::Stmt(db->handle(), QStringLiteral("UPDATE AAAABYW SET CarID = '%1' WHERE STBillID = (SELECT BillID FROM AAAAABG WHERE Number = 'BX-9')").arg(carB)).step();
    p = run(10203, {QString(), QString(), QString()});
    ASSERT_EQ(column(p, "InsureName"), QStringList{saText("平安保险")});
    EXPECT_EQ(cell(p, 0, "CarCount"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "BillCount"), QStringLiteral("2"));
    // BX-1 asks for 500 and BX-9 for 100. The inside and outer sums split them by whether the
    // claim has a repair order, and the average is 600 / 2 = 300.
    EXPECT_DOUBLE_EQ(number(p, 0, "ShouldSumTo"), 600.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "InsideShouldSumTo"), 500.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "OuterShouldSumTo"), 100.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "BillAvgSumto"), 300.0);
    // BX-1 alone has a check-out date, so the 100 of BX-9 is left out.
    EXPECT_DOUBLE_EQ(number(p, 0, "CheckShouldSumTo"), 500.0);
    EXPECT_EQ(cell(p, 0, "Memo"), saText("月结，联系人李"));
    // Both claims have the same bill date, so a period on that date would keep both or neither;
    // the count of 1 shows that another date decides.
    EXPECT_EQ(column(run(10203, {QString(), saDay(3), QString()}), "BillCount"), QStringList{QStringLiteral("1")});
    // The maker appears on warranty claims, which do not enter the insurance statistics.
    EXPECT_TRUE(run(10203, {maker, QString(), QString()}).rows.isEmpty());

    // Accidents per car; the owner and the car narrow them.
    p = run(10204, {QString(), QString(), QString(), 0});
    // Each car has one insurance claim: BX-1 for car A and BX-9 for car B. Car A's warranty claims
    // are not counted as accidents.
    EXPECT_EQ(column(p, "PCount"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(cell(p, 0, "ClientName"), saText("王五"));
    EXPECT_EQ(column(run(10204, {QString(), QString(), QString(), int(carB)}), "CarName"), QStringList{saText("粤B22222")});
    // The third condition is the owner. Both cars belong to the client wang, so asking for the
    // insurer there finds nothing.
    EXPECT_TRUE(run(10204, {QString(), QString(), insurer, 0}).rows.isEmpty());

    // The closing list: the claim with its order, its amounts and the order's costs.
    p = run(10205, texts(5));
    ASSERT_EQ(column(p, "Number"), (QStringList{QStringLiteral("BX-1"), QStringLiteral("BX-9")}));
    EXPECT_EQ(cell(p, 0, "RepairNumber"), QStringLiteral("SA-1"));
    EXPECT_EQ(cell(p, 0, "RepairBillID"), QString::number(settled));
    EXPECT_EQ(cell(p, 0, "RepairBillType"), QStringLiteral("251"));
    EXPECT_EQ(cell(p, 0, "BillType"), QStringLiteral("254"));
    // The balance is what was confirmed less what was paid, 480 - 300, and the margin what was
    // asked less what was confirmed, 500 - 480.
    EXPECT_DOUBLE_EQ(number(p, 0, "BalanceSumTo"), 180.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "MarginSumTo"), 20.0);
    // The costs come from the order's lines, again without the 900 of the part taken back.
    EXPECT_DOUBLE_EQ(number(p, 0, "PartCostSumTo"), 70.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "PlusCostSumTo"), 15.0);
    // A claim with no repair order reports the text "0" here, not an empty cell.
    EXPECT_EQ(cell(p, 1, "RepairBillID"), QStringLiteral("0"));
    QVariantList closed = texts(5);
    // Place 4 is the claim's state. BX-9 was stored without one, so it does not match.
    closed[4] = saText("已结案");
    EXPECT_EQ(column(run(10205, closed), "Number"), QStringList{QStringLiteral("BX-1")});

    // Items by kind: the repair orders' items, none on the claims.
    p = run(10201, {0, QString(), QString()});
    // The item done most often comes first. The order does not go by amount: in the shorter period
    // below, the check at 30 stands before the wash at 60, with a count of one each.
    EXPECT_EQ(column(p, "LongName"), (QStringList{saText("洗车"), saText("换刹车片"), saText("检查")}));
    EXPECT_EQ(column(p, "RepairCount"), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}));
    // The two washes bring 20 and 60.
    EXPECT_DOUBLE_EQ(number(p, 0, "DiscountSumTo"), 80.0);
    EXPECT_TRUE(run(10201, {1, QString(), QString()}).rows.isEmpty());
    // A start three days back drops SA-1, so the brake item disappears and the wash counts once.
    EXPECT_EQ(column(run(10201, {0, saDay(3), QString()}), "LongName"), (QStringList{saText("检查"), saText("洗车")}));
    qint64 result = 0;
    // Kind 4 lies outside the accepted range, and this gets the same -103 as the bad values of the
    // other lists.
    EXPECT_TRUE(run(10201, {4, QString(), QString()}, &result).rows.isEmpty());
    EXPECT_EQ(result, -103);

    // Each needs its window's right.
    addOperator(QStringLiteral("00001"), QStringLiteral("pw"), {{251, 1}});
    auto clerkCh = login(QStringLiteral("00001"), QStringLiteral("pw"));
    const std::pair<int, QVariantList> refused[] = {{10200, texts(7)}, {10201, {0, QString(), QString()}}, {10203, texts(3)},
                                                    {10204, {QString(), QString(), QString(), 0}}, {10205, texts(5)}};
    // The argument layout is the one used for the refusals above: user, company, the conditions
    // and a closing 0.
    for (const auto& [disp, values] : refused) {
        QVariantList args = values;
        args.prepend(kSaCompany);
        args.prepend(QStringLiteral("00001"));
        args << 0;
        EXPECT_FALSE(call(*clerkCh, disp, args).error.isEmpty()) << disp;
        // The same call number without its conditions must fail for the administrator too, which
        // separates the check on the number of values from the check on rights.
        EXPECT_FALSE(call(*admin, disp, {kSaAdmin, kSaCompany, 0}).error.isEmpty()) << disp;
    }
}

} // namespace repairstaffassaytest
