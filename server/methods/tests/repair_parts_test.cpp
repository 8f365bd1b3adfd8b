// The workshop's parts on a small workshop whose days are counted back from today: the parts
// issued to the live orders and their sums by model and goods, the requested parts still wanting,
// the stock below and above its limits with and without the lent parts, the sales per day and the
// moves in and out per part by kind, warehouse and term, and the refusals of bad values and
// missing rights.
#include "RepairMethodsFixture.h"

#include <QtCore/QDate>

#include <tuple>

namespace repairpartstest {

// The administrator, logged in by SetUp with an empty password. It is also the default user of
// run(), so a test that passes another channel has to pass that channel's operator too.
const QString kRpAdmin = QStringLiteral("00000");
const QString kRpCompany = QStringLiteral("00001");

// Turns a UTF-8 literal into a QString, for the Chinese names in seeds and expectations.
QString rpText(const char* s) { return QString::fromUtf8(s); }
// The day that lies the given number of days before today, as text. On 2026-03-10, rpDay(0) is
// "2026-03-10" and rpDay(3) is "2026-03-07". Seeds and expected values both go through it, so they
// keep the same distance whatever day the tests run.
QString rpDay(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

// SetUp builds one small workshop that all the tests share in form, though each gets its own fresh
// copy. The helpers order(), issue() and move() write bills, issued lines and stock movements;
// run() asks for a report and number() reads a figure from it. The orders and the stock journal
// are seeded separately: issue() adds no movement. The expected figures are sums over these seeds,
// so changing one quantity or date here moves results in several tests.
class RepairPartsMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rpm")));
        engineClass = tree(QStringLiteral("AAAAAFT"), QStringLiteral("01"), rpText("发动机件"));
        QString err;
        // The filter is placed under the class 01, which the reports show as ClassCode and can
        // narrow by. The call gives a positive result on success and writes the new row's id into
        // filter, which the seeds below need, so a failure must end SetUp here.
        ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), engineClass,
                                        {{QStringLiteral("CodeName"), QStringLiteral("P001")}, {QStringLiteral("LongName"), rpText("机油滤清器")},
                                         {QStringLiteral("WareType"), QStringLiteral("T-1")}, {QStringLiteral("ClientCode"), QStringLiteral("S01")},
                                         {QStringLiteral("WarningDown"), 8.0}},
                                        &filter, &err),
                  0)
            << err.toStdString();
        // The plug has an upper limit of 2 and no lower one, the filter a lower limit of 8 and no
        // upper one. That way each assay can find just one of the two parts.
        plug = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P002"), rpText("火花塞"),
                    {{QStringLiteral("WareType"), QStringLiteral("T-2")}, {QStringLiteral("WarningUP"), 2.0}});
        drawer = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), rpText("张师傅"));
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("SelfID"), QStringLiteral("car-a")}, {QStringLiteral("LongName"), rpText("粤A11111")},
                                     {QStringLiteral("EngineNo"), QStringLiteral("EN-1")}});
        other = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("SelfID"), QStringLiteral("car-b")},
                                                                       {QStringLiteral("LongName"), rpText("粤B22222")}});
        // Order 1, three days ago: two filters and a plug issued, a part taken back; two filters
        // requested of which one was taken.
        first = order(251, "RP-1", car, 3);
        // The arguments are quantity, sum of the line, cost of the line and days back: two filters
        // sold for 100 that cost 60.
        issue(first, filter, 2.0, 100.0, 60.0, 3);
        issue(first, plug, 1.0, 50.0, 20.0, 3);
        // A line marked OldAbolish has to stay out of the lists and sums. Its figures are large so
        // that a leak shows at once: model T-2 would count 11 instead of 2 and sum to 990 instead
        // of 90.
        repairseed::addLine(*db, 4, first, {{QStringLiteral("WareID"), plug}, {QStringLiteral("Quantity"), 9.0},
                                            {QStringLiteral("DiscountSumTo"), 900.0}, {QStringLiteral("OldAbolish"), "T"}});
        // Three requested and one taken leave 2 wanted, at 50 each, so the wanting list shows 2
        // for a sum of 100.
        repairseed::addLine(*db, 3, first, {{QStringLiteral("WareID"), filter}, {QStringLiteral("RequestQuantity"), 3.0},
                                            {QStringLiteral("TakeQuantity"), 1.0}, {QStringLiteral("DiscountPrice"), 50.0},
                                            {QStringLiteral("RequestDate"), rpDay(3)}});
        // Requested and taken are both 1, so nothing is left and the wanting list must skip this
        // line.
        repairseed::addLine(*db, 3, first, {{QStringLiteral("WareID"), plug}, {QStringLiteral("RequestQuantity"), 1.0},
                                            {QStringLiteral("TakeQuantity"), 1.0}, {QStringLiteral("RequestDate"), rpDay(3)}});
        // Order 2 of the other car, a day ago: a plug; a claim made from it repeats the line.
        second = order(251, "RP-2", other, 1);
        issue(second, plug, 1.0, 40.0, 20.0, 1);
        // The claim, type 254, carries the same plug, sum and day as the line of RP-2. The issue
        // list expects no BX-1, and the statistics would count this plug twice if claims were
        // included.
        issue(order(254, "BX-1", other, 1), plug, 1.0, 40.0, 20.0, 1);
        // Stock: seven filters in S1 and one lent out, three plugs; the journal of the last days.
        for (const auto& [ware, stock, qty, sum] : {std::tuple{filter, "S1", 7.0, 70.0}, std::tuple{filter, "9999999999", 1.0, 10.0},
                                                    std::tuple{plug, "S1", 3.0, 60.0}})
            repairseed::insertRow(*db, QStringLiteral("AAAAAEY"), {{QStringLiteral("WareID"), ware}, {QStringLiteral("StockID"), QString::fromLatin1(stock)},
                                                                   {QStringLiteral("Quantity"), qty}, {QStringLiteral("SumTo"), sum},
                                                                   {QStringLiteral("CompanyID"), kRpCompany}});
        // The journal agrees with the stock rows above for warehouse S1. The filter has 10 - 2 - 1
        // = 7 for 100 - 20 - 10 = 70, the plug 4 - 1 = 3 for 80 - 20 = 60. Change the two
        // together, or the reports that read one of them no longer fit the other.
        move(filter, 112, 10.0, 100.0, 5);
        move(filter, 251, -2.0, -20.0, 3);
        // The lent filter: it leaves S1 here and stands in the stock rows as the single piece in
        // warehouse 9999999999.
        move(filter, 164, -1.0, -10.0, 2);
        // The plug's opening and its one sale lie 30 and 20 days back, outside the ten-day range
        // of the in-out report. This is what makes it the part without movement there.
        move(plug, 0, 4.0, 80.0, 30);
        move(plug, 115, -1.0, -20.0, 20);
        admin = login(kRpAdmin, QString());
    }

    // Adds an order of the given type whose bill date and car's arrival both lie back days ago at
    // eight o'clock. Draft 2 is the value the posted issue bill further down has as well, and step
    // 5 is what a condition on the car's step is tested against.
    qint64 order(int type, const char* number, qint64 carId, int back)
    {
        return repairseed::addOrder(*db, type,
                                    {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("Draft"), 2},
                                     {QStringLiteral("Date"), rpDay(back) + QStringLiteral(" 08:00:00")}, {QStringLiteral("CompanyID"), kRpCompany}},
                                    {{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), 5},
                                     {QStringLiteral("InDate"), rpDay(back) + QStringLiteral(" 08:00:00")}});
    }
    // Adds an issued line. sum and cost are for the whole line and the unit cost is derived from
    // them: 60 for 2 filters gives a CostPrice of 30. The quantity must therefore not be 0. No
    // unit is set, so the line counts in the goods' base unit.
    void issue(qint64 bill, const QString& ware, double qty, double sum, double cost, int back)
    {
        repairseed::addLine(*db, 4, bill, {{QStringLiteral("WareID"), ware}, {QStringLiteral("Quantity"), qty},
                                           {QStringLiteral("DiscountSumTo"), sum}, {QStringLiteral("CostSumTo"), cost},
                                           {QStringLiteral("CostPrice"), cost / qty}, {QStringLiteral("EmployeeID"), drawer},
                                           {QStringLiteral("Date"), rpDay(back)}});
    }
    // Adds a stock movement in warehouse S1. Quantity and sum carry the sign: positive comes in,
    // negative goes out.
    void move(const QString& ware, int type, double qty, double sum, int back)
    {
        repairseed::insertRow(*db, QStringLiteral("SRV_StockMove"),
                              {{QStringLiteral("WareID"), ware}, {QStringLiteral("BillType"), type}, {QStringLiteral("Quantity"), qty},
                               {QStringLiteral("SumTo"), sum}, {QStringLiteral("StockID"), QStringLiteral("S1")},
                               {QStringLiteral("CompanyID"), kRpCompany}, {QStringLiteral("Date"), rpDay(back)}});
    }

    // Runs a report with its own values alone; the operator and the company are passed along
    // separately. Without a channel it uses the administrator's, and result, if given, receives
    // the method's code.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr, wire::Channel* ch = nullptr, const QString& user = kRpAdmin)
    {
        return runStat(ch ? *ch : *admin, disp, std::move(args), user, kRpCompany, result);
    }
    // Reads a cell as a number. An empty cell becomes 0 as well, so where a value must be hidden
    // rather than zero the tests compare the text of cell() instead.
    static double number(const wire::Packet& p, int row, const char* field) { return cell(p, row, field).toDouble(); }

    QString engineClass, filter, plug, drawer;
    qint64 car = 0, other = 0, first = 0, second = 0;
    std::unique_ptr<wire::Channel> admin;
};

// 10118's twenty values, one set by its position.
QVariantList rpIssued(int at = -1, const QVariant& value = {})
{
    QVariantList v(20, QString());
    // Positions 2 and 11 hold numbers and start as 0, the others as empty text; in this form no
    // value narrows the list. Position 2 is the car, where 0 stands for all of them.
    v[2] = 0;
    v[11] = 0;
    // With the default of -1 no position is changed and the whole list is asked for.
    if (at >= 0)
        v[at] = value;
    return v;
}

// First the full list is checked, then one condition at a time against it. Setting a single
// position per case shows which one is at fault when a case fails.
TEST_F(RepairPartsMethods, TheIssueListShowsEachLiveIssuedPartNarrowedByItsConditions)
{
    const wire::Packet all = run(10118, rpIssued());
    // Three rows out of five seeded lines: the line marked OldAbolish and the one of the claim are
    // missing. Within RP-1 the filter comes before the plug.
    ASSERT_EQ(column(all, "RepairNumber"), (QStringList{QStringLiteral("RP-1"), QStringLiteral("RP-1"), QStringLiteral("RP-2")}));
    EXPECT_EQ(column(all, "WareCode"), (QStringList{QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P002")}));
    EXPECT_EQ(cell(all, 0, "ClassCode"), QStringLiteral("01"));
    EXPECT_EQ(cell(all, 0, "LicensePlate"), rpText("粤A11111"));
    EXPECT_EQ(cell(all, 0, "EngineNo"), QStringLiteral("EN-1"));
    EXPECT_EQ(cell(all, 0, "DrawMan"), rpText("张师傅"));
    EXPECT_EQ(cell(all, 0, "OutNumber"), QStringLiteral("RP-1"));
    EXPECT_EQ(cell(all, 0, "OutDate"), rpDay(3));
    EXPECT_DOUBLE_EQ(number(all, 0, "OutQuantity"), 2.0);
    EXPECT_DOUBLE_EQ(number(all, 0, "SumTo"), 100.0);
    EXPECT_DOUBLE_EQ(number(all, 0, "CostSumTo"), 60.0);
    EXPECT_EQ(cell(all, 0, "BillID"), QString::number(first));
    // at is the position in the values. The day conditions use rpDay(2), which lies between the
    // orders of three days ago and one day ago: as a start day it keeps RP-2, as an end day the
    // two rows of RP-1. Position 19 is the car's step; the orders stand at 5, so asking for 9
    // finds none.
    const struct {
        int at;
        QVariant value;
        QStringList numbers;
    } cases[] = {
        {1, QStringLiteral("RP-2"), {QStringLiteral("RP-2")}},
        {2, int(car), {QStringLiteral("RP-1"), QStringLiteral("RP-1")}},
        {3, rpDay(2), {QStringLiteral("RP-2")}},
        {4, rpDay(2), {QStringLiteral("RP-1"), QStringLiteral("RP-1")}},
        {6, drawer, {QStringLiteral("RP-1"), QStringLiteral("RP-1"), QStringLiteral("RP-2")}},
        {8, QStringLiteral("P001"), {QStringLiteral("RP-1")}},
        {9, plug, {QStringLiteral("RP-1"), QStringLiteral("RP-2")}},
        {10, QStringLiteral("01"), {QStringLiteral("RP-1")}},
        {12, QStringLiteral("T-2"), {QStringLiteral("RP-1"), QStringLiteral("RP-2")}},
        {14, QStringLiteral("S01"), {QStringLiteral("RP-1")}},
        {15, rpDay(2), {QStringLiteral("RP-2")}},
        {19, QStringLiteral("9"), {}},
    };
    for (const auto& c : cases) {
        // Adds the position to the message of a failed comparison, as the repeated call looks the
        // same for all cases.
        SCOPED_TRACE(c.at);
        EXPECT_EQ(column(run(10118, rpIssued(c.at, c.value)), "RepairNumber"), c.numbers);
    }
}

// Only the first rows are read when those are asked for: they are the whole list's, with its count.
TEST_F(RepairPartsMethods, TheIssueListGivesItsFirstRowsWithTheCountOfTheWhole)
{
    expectFirstRowsOfWhole(*admin, 10118, rpIssued(), kRpAdmin, kRpCompany);
}

// A part issued in a unit of its own counts in the goods' base unit: 1 箱 of 12 filters is 12.
TEST_F(RepairPartsMethods, TheIssueStatisticsCountAPartIssuedInCasesInBaseUnits)
{
    const qint64 third = order(251, "RP-3", other, 1);
    // One case at a rate of 12. Count and rate are stored side by side, so a report that summed
    // Quantity alone would give 1 instead of 12.
    repairseed::addLine(*db, 4, third, {{QStringLiteral("WareID"), filter}, {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("UnitNo"), 1},
                                        {QStringLiteral("UnitRate"), 12.0}, {QStringLiteral("DiscountSumTo"), 600.0},
                                        {QStringLiteral("CostSumTo"), 360.0}, {QStringLiteral("Date"), rpDay(1)}});
    QVariantList byGoods = rpIssued();
    // 10119 takes the values of 10118 without the last one and with a mode in front, here 1 for
    // goods. Everything else moves up by one place, so the car is at 3 instead of 2.
    byGoods.removeLast();
    byGoods.prepend(1);
    // Narrowing to the other car leaves out the two filters of RP-1, which would make the count
    // 14.
    byGoods[3] = int(other);
    const wire::Packet goods = run(10119, byGoods);
    const QStringList codes = column(goods, "StatType");
    // The plug of RP-2 is on the same car and has a row too, so the filter's row is looked up by
    // its code. This check comes first because indexOf gives -1 for a missing code, which is no
    // valid row.
    ASSERT_TRUE(codes.contains(QStringLiteral("P001")));
    EXPECT_DOUBLE_EQ(number(goods, int(codes.indexOf(QStringLiteral("P001"))), "StatCount"), 12.0);
}

// The issue list, the requests still wanting and an order's parts to issue or take back give a
// part in 箱 in the goods' base unit, priced per base unit and with the unit named, as a part in 个
// beside it.
TEST_F(RepairPartsMethods, PartsInCasesAndPiecesListInBaseUnitsWithTheirUnit)
{
    constexpr double kCase = 12;
    // SetUp gives the filter no unit name. Without this the UnitName checks below would have
    // nothing to find.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UnitName = '个' WHERE SelfID = '%1'").arg(filter)));
    const qint64 third = order(251, "RP-3", other, 1);
    // Two cases at 120 the case and five pieces at 11 the piece. In base units that is 24 pieces
    // at 10 and 5 pieces at 11; the sums of 240 and 55 do not depend on the unit.
    const struct {
        double qty;
        bool cases;
        double price;
    } lines[] = {{2, true, 120}, {5, false, 11}};
    for (const auto& l : lines) {
        const double rate = l.cases ? kCase : 1;
        repairseed::addLine(*db, 4, third, {{QStringLiteral("WareID"), filter}, {QStringLiteral("Quantity"), l.qty},
                                            {QStringLiteral("UnitNo"), l.cases ? 1 : 0}, {QStringLiteral("UnitRate"), rate},
                                            {QStringLiteral("DiscountPrice"), l.price}, {QStringLiteral("DiscountSumTo"), l.qty * l.price},
                                            {QStringLiteral("Date"), rpDay(1)}});
        // One more than the issued quantity is requested and 1 is taken, so exactly qty is still
        // wanted. The same expected figures then hold for the issued, the requested and the
        // wanting lists.
        repairseed::addLine(*db, 3, third, {{QStringLiteral("WareID"), filter}, {QStringLiteral("RequestQuantity"), l.qty + 1},
                                            {QStringLiteral("TakeQuantity"), 1.0}, {QStringLiteral("UnitNo"), l.cases ? 1 : 0},
                                            {QStringLiteral("UnitRate"), rate}, {QStringLiteral("DiscountPrice"), l.price},
                                            {QStringLiteral("RequestDate"), rpDay(1)}});
    }
    // The posted issue bill (141) that gave them out, its stock lines negative.
    const qint64 issue = repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), 141}, {QStringLiteral("Draft"), 2},
                                                                                 {QStringLiteral("Number"), QStringLiteral("LL-1")},
                                                                                 {QStringLiteral("Date"), rpDay(1)}});
    // QXBillID links the issue bill to its repair order. Lists that start from the order reach the
    // stock lines below through this row.
    repairseed::insertRow(*db, QStringLiteral("PartsBillExtra"), {{QStringLiteral("BillID"), issue}, {QStringLiteral("QXBillID"), third}});
    // The quantities are negative because the parts leave the stock, but the list of parts to take
    // back is expected to show them as positive. The cost is set to half the price so that the two
    // cannot be confused.
    for (const auto& l : lines)
        repairseed::insertRow(*db, QStringLiteral("AAAAAAT"), {{QStringLiteral("BillID"), issue}, {QStringLiteral("WareID"), filter},
                                                               {QStringLiteral("StockID"), QStringLiteral("S1")}, {QStringLiteral("Quantity"), -l.qty},
                                                               {QStringLiteral("UnitNo"), l.cases ? 1 : 0}, {QStringLiteral("UnitRate"), l.cases ? kCase : 1},
                                                               {QStringLiteral("Price"), l.price}, {QStringLiteral("CostPrice"), l.price / 2}});
    const wire::Packet issued = run(10118, rpIssued(1, QStringLiteral("RP-3")));
    ASSERT_EQ(issued.rows.size(), 2);
    // 10199 takes the order id, a text that chooses the list and a flag. XQPJ is expected to give
    // the requested parts, XCD below those the order holds.
    const wire::Packet wanted = runStat(*admin, 10199, {QVariant(int(third)), QStringLiteral("XQPJ"), 0}, kRpAdmin, kRpCompany);
    ASSERT_EQ(wanted.rows.size(), 2);
    // The requests still wanting, of every order: this order's two.
    const wire::Packet wanting = run(10143, {rpDay(5), rpDay(0)});
    // The wanting list covers all orders, and the filter of RP-1 is in it too, so the rows of RP-3
    // are picked by their number before they are compared.
    QList<int> wantingRows;
    for (int r = 0; r < wanting.rows.size(); ++r)
        if (cell(wanting, r, "RepairNumber") == QStringLiteral("RP-3"))
            wantingRows << r;
    ASSERT_EQ(wantingRows.size(), 2);
    // Row i is compared with lines[i], which expects the three lists to keep the order in which
    // the lines were added.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const double rate = lines[i].cases ? kCase : 1;
        EXPECT_DOUBLE_EQ(number(issued, i, "OutQuantity"), lines[i].qty * rate);
        EXPECT_EQ(cell(issued, i, "UnitName"), rpText("个"));
        EXPECT_DOUBLE_EQ(number(issued, i, "Price"), lines[i].price / rate);
        EXPECT_DOUBLE_EQ(number(wanted, i, "Quantity"), lines[i].qty * rate);
        EXPECT_EQ(cell(wanted, i, "UnitName"), rpText("个"));
        EXPECT_DOUBLE_EQ(number(wanting, wantingRows[i], "OutQuantity"), lines[i].qty * rate);
        EXPECT_EQ(cell(wanting, wantingRows[i], "UnitName"), rpText("个"));
        EXPECT_DOUBLE_EQ(number(wanting, wantingRows[i], "Price"), lines[i].price / rate);
        // The sum stays that of the original line: 24 pieces at 10 are the same 240 as 2 cases at
        // 120. Only quantity and price are converted.
        EXPECT_DOUBLE_EQ(number(wanting, wantingRows[i], "SumTo"), lines[i].qty * lines[i].price);
    }
    // What the order holds to take back: each line per base unit, or merged into one quantity of 个.
    double held = 0;
    // 2 x 12 + 5 = 29 pieces, the total that both the separate and the merged list must reach.
    for (const auto& l : lines)
        held += l.qty * (l.cases ? kCase : 1);
    // With 0 the two lines stay apart, with 1 they become a single row. The total is checked in
    // both cases.
    for (const int merged : {0, 1}) {
        SCOPED_TRACE(merged);
        const wire::Packet back = runStat(*admin, 10199, {QVariant(int(third)), QStringLiteral("XCD"), merged}, kRpAdmin, kRpCompany);
        ASSERT_EQ(back.rows.size(), merged ? 1 : 2);
        double listed = 0;
        for (int i = 0; i < back.rows.size(); ++i) {
            listed += number(back, i, "Quantity");
            EXPECT_EQ(cell(back, i, "UnitName"), rpText("个"));
        }
        EXPECT_DOUBLE_EQ(listed, held);
        // Prices are compared for separate lines only, since a merged row stands for both and
        // matches neither. For the cases the cost is 120 / 2 / 12 = 5 a piece. This list names its
        // column price, with a small p, where the others use Price.
        for (int i = 0; !merged && i < 2; ++i) {
            const double rate = lines[i].cases ? kCase : 1;
            EXPECT_DOUBLE_EQ(number(back, i, "Quantity"), lines[i].qty * rate);
            EXPECT_DOUBLE_EQ(number(back, i, "price"), lines[i].price / rate);
            EXPECT_DOUBLE_EQ(number(back, i, "CostPrice"), lines[i].price / 2 / rate);
        }
    }
}

// Mode 0 groups by model and mode 1 by goods. The issued lines are the same ones the issue list
// shows, so the sums here can be checked against its rows.
TEST_F(RepairPartsMethods, TheIssueStatisticsSumByModelOrGoodsWithTheirProfit)
{
    QVariantList byModel = rpIssued();
    byModel.removeLast(); // no car step
    byModel.prepend(0);
    const wire::Packet models = run(10119, byModel);
    ASSERT_EQ(column(models, "StatType"), (QStringList{QStringLiteral("T-1"), QStringLiteral("T-2")}));
    // T-1 is the two filters of RP-1. T-2 joins the plugs of both orders: count 1 + 1 = 2, cost 20
    // + 20 = 40 and sum 50 + 40 = 90, which leaves a profit of 50.
    const struct {
        int row;
        double count, cost, sum;
    } expected[] = {{0, 2.0, 60.0, 100.0}, {1, 2.0, 40.0, 90.0}};
    for (const auto& e : expected) {
        EXPECT_DOUBLE_EQ(number(models, e.row, "StatCount"), e.count) << e.row;
        EXPECT_DOUBLE_EQ(number(models, e.row, "CostSumTo"), e.cost) << e.row;
        EXPECT_DOUBLE_EQ(number(models, e.row, "SumTo"), e.sum) << e.row;
        EXPECT_DOUBLE_EQ(number(models, e.row, "Profit"), e.sum - e.cost) << e.row;
    }
    QVariantList byGoods = byModel;
    byGoods[0] = 1;
    // With the mode in front the car is at position 3. The other car has only the plug of RP-2, so
    // a single row of 40 is left.
    byGoods[3] = int(other);
    const wire::Packet goods = run(10119, byGoods);
    ASSERT_EQ(column(goods, "StatType"), QStringList{QStringLiteral("P002")});
    EXPECT_EQ(cell(goods, 0, "WareName"), rpText("火花塞"));
    EXPECT_DOUBLE_EQ(number(goods, 0, "SumTo"), 40.0);
    // A mode it does not know prepares nothing.
    byGoods[0] = 2;
    // An unknown mode is answered with the code -103 and no rows, not with the figures of one of
    // the known modes.
    qint64 result = 0;
    EXPECT_TRUE(run(10119, byGoods, &result).rows.isEmpty());
    EXPECT_EQ(result, -103);
}

// The list gives the open rest of a request, not what was requested. Of the two seeded requests
// just the filter's has a rest: 3 - 1 = 2, and 2 x 50 = 100.
TEST_F(RepairPartsMethods, TheWantingListShowsWhatIsStillWantedOfEachRequest)
{
    const wire::Packet p = run(10143, {rpDay(5), rpDay(0)});
    ASSERT_EQ(column(p, "WareCode"), QStringList{QStringLiteral("P001")});
    EXPECT_DOUBLE_EQ(number(p, 0, "OutQuantity"), 2.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "SumTo"), 100.0);
    EXPECT_EQ(cell(p, 0, "ClientCode"), QStringLiteral("S01"));
    EXPECT_EQ(cell(p, 0, "RepairNumber"), QStringLiteral("RP-1"));
    // The request was made three days ago, so a range that starts two days ago no longer has it.
    EXPECT_TRUE(run(10143, {rpDay(2), rpDay(0)}).rows.isEmpty());
}

// 10165 finds parts below their lower limit, 10164 those above their upper one. The percentage is
// the distance from the limit relative to the limit: (8 - 7) / 8 = 12.5 for the filter and (3 - 2)
// / 2 = 50 for the plug.
TEST_F(RepairPartsMethods, TheAssaysFindTheStockBeyondItsLimitsWithOrWithoutTheLentParts)
{
    // The values are goods code, model, part of a name and whether lent parts count. With the lent
    // filter the stock is 7 + 1 = 8, no longer below 8, so the second case is empty. 发动机 finds
    // P001 through the name of its class, 发动机件, as the part itself is called 机油滤清器.
    const struct {
        int disp;
        QVariantList values;
        QStringList codes;
        double percent;
    } cases[] = {
        {10165, {QString(), QString(), QString(), 0}, {QStringLiteral("P001")}, 12.5},
        {10165, {QString(), QString(), QString(), 1}, {}, 0},
        {10164, {QString(), QString(), QString(), 0}, {QStringLiteral("P002")}, 50.0},
        {10164, {QStringLiteral("P001"), QString(), QString(), 0}, {}, 0},
        {10164, {QString(), QStringLiteral("T-2"), QString(), 1}, {QStringLiteral("P002")}, 50.0},
        {10165, {QString(), QString(), rpText("发动机"), 0}, {QStringLiteral("P001")}, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disp << " " << c.values.value(3).toInt());
        const wire::Packet p = run(c.disp, c.values);
        ASSERT_EQ(column(p, "CodeName"), c.codes);
        // An empty list has no first row to read, so the percentage is compared only where a part
        // is expected.
        if (!c.codes.isEmpty())
            EXPECT_DOUBLE_EQ(number(p, 0, "UpPercent"), c.percent);
    }
    const wire::Packet want = run(10165, {QString(), QString(), QString(), 0});
    EXPECT_DOUBLE_EQ(number(want, 0, "Quantity"), 7.0);
    EXPECT_DOUBLE_EQ(number(want, 0, "WarningDown"), 8.0);
    EXPECT_DOUBLE_EQ(number(want, 0, "SumTo"), 70.0);
    // The price follows from the stock: 70 / 7 = 10.
    EXPECT_DOUBLE_EQ(number(want, 0, "Price"), 10.0);
    EXPECT_EQ(cell(want, 0, "ClassCode"), QStringLiteral("01"));
    // An alarm limit for all warehouses goes before the goods' own.
    repairseed::insertRow(*db, QStringLiteral("AAAAAFE"), {{QStringLiteral("WareId"), filter}, {QStringLiteral("StockID"), QString()},
                                                           {QStringLiteral("WarningDown"), 6.0}});
    // The new limit of 6 replaces the part's own 8, and 7 is not below 6, so nothing is short any
    // more. This has to stay at the end, as the cases above count on the limit of 8.
    EXPECT_TRUE(run(10165, {QString(), QString(), QString(), 0}).rows.isEmpty());
}

// Days on which nothing was issued get no row: of the range from five days ago until today just
// two days appear, the older one first.
TEST_F(RepairPartsMethods, TheSalesByDaySumTheIssuedPartsOfEachDay)
{
    const wire::Packet p = run(10167, {rpDay(5), rpDay(0)});
    ASSERT_EQ(column(p, "OutDate"), (QStringList{rpDay(3), rpDay(1)}));
    // The day had two issued lines with three pieces in all, both on RP-1, and counts as 1.
    EXPECT_DOUBLE_EQ(number(p, 0, "OutCount"), 1.0);
    // 100 + 50 = 150 sold at a cost of 60 + 20 = 80 gives a gain of 70. The rate is 70 / 150 in
    // percent, rounded to two decimals: 46.67.
    EXPECT_DOUBLE_EQ(number(p, 0, "SaleAmount"), 150.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "CostAmount"), 80.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "GainAmount"), 70.0);
    EXPECT_DOUBLE_EQ(number(p, 0, "GainRate"), 46.67);
    EXPECT_EQ(column(run(10167, {rpDay(2), rpDay(0)}), "OutDate"), QStringList{rpDay(1)});
}

// The report reads the stock journal, not the orders. The plugs issued on RP-1 and RP-2 have no
// movement there, so the plug's RepairOutQty is 0.
TEST_F(RepairPartsMethods, TheInOutReportCountsEachPartsMovesByKindWarehouseAndTerm)
{
    // Term 0 lists parts that moved within the days, term 1 those that did not, and term 2 both.
    // In the last ten days only the filter moved. The warehouse 00000 stands for all of them, and
    // S2 has no stock or movement at all.
    const struct {
        const char* stock;
        int term;
        QStringList codes;
    } cases[] = {
        {"00000", 2, {QStringLiteral("P001"), QStringLiteral("P002")}},
        {"00000", 0, {QStringLiteral("P001")}},
        {"00000", 1, {QStringLiteral("P002")}},
        {"S1", 0, {QStringLiteral("P001")}},
        {"S2", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.term);
        EXPECT_EQ(column(run(10166, {QString::fromLatin1(c.stock), rpDay(10), rpDay(0), c.term}), "CodeName"), c.codes);
    }
    const wire::Packet p = run(10166, {QStringLiteral("00000"), rpDay(10), rpDay(0), 2});
    // Outgoing quantities are shown as positive although the journal holds them as negative. For
    // the filter OutQty is 2 + 1 = 3 and the stock 10 - 3 = 7. The plug's opening lies before the
    // range, so its IniInQty is 0 while its stock of 3 still counts it.
    const struct {
        const char* field;
        double filter, plug;
    } figures[] = {{"BuyInQty", 10.0, 0.0}, {"RepairOutQty", 2.0, 0.0}, {"JYOutQty", 1.0, 0.0}, {"SaleOutQty", 0.0, 0.0},
                   {"OutQty", 3.0, 0.0},    {"StockQty", 7.0, 3.0},     {"StockCost", 70.0, 60.0}, {"IniInQty", 0.0, 0.0}};
    for (const auto& f : figures) {
        EXPECT_DOUBLE_EQ(number(p, 0, f.field), f.filter) << f.field;
        EXPECT_DOUBLE_EQ(number(p, 1, f.field), f.plug) << f.field;
    }
    // The stock at an end day before the purchase; the opening counts from its day.
    const wire::Packet before = run(10166, {QStringLiteral("00000"), rpDay(40), rpDay(6), 2});
    // The range ends six days ago and the filter was bought five days ago, so its stock is still
    // 0. The plug's opening and sale, 30 and 20 days back, now fall inside the range.
    EXPECT_DOUBLE_EQ(number(before, 0, "StockQty"), 0.0);
    EXPECT_DOUBLE_EQ(number(before, 1, "IniInQty"), 4.0);
    EXPECT_DOUBLE_EQ(number(before, 1, "SaleOutQty"), 1.0);
    qint64 result = 0;
    EXPECT_TRUE(run(10166, {QStringLiteral("00000"), rpDay(10), rpDay(0), 3}, &result).rows.isEmpty());
    // Terms end at 2; 3 gets the same code as an unknown mode of the issue statistics.
    EXPECT_EQ(result, -103);
}

// The in-out report asked for its first parts gives the whole report's first rows with its count,
// by every term and warehouse that lists a part; the parts after them are counted, not read.
TEST_F(RepairPartsMethods, TheInOutReportGivesItsFirstRowsWithTheCountOfTheWhole)
{
    // The three terms over all warehouses, then one warehouse with the early range whose end lies
    // before the filter's purchase.
    for (const QVariantList& values : {QVariantList{QStringLiteral("00000"), rpDay(10), rpDay(0), 2},
                                       QVariantList{QStringLiteral("00000"), rpDay(10), rpDay(0), 0},
                                       QVariantList{QStringLiteral("00000"), rpDay(10), rpDay(0), 1},
                                       QVariantList{QStringLiteral("S1"), rpDay(40), rpDay(6), 2}})
        expectFirstRowsOfWhole(*admin, 10166, values, kRpAdmin, kRpCompany);
    // A -1 after the report's own values is refused with an error, not taken as a request for all
    // rows.
    EXPECT_FALSE(call(*admin, 10166, {kRpAdmin, kRpCompany, QStringLiteral("00000"), QString(), QString(), 2, -1, 0, 0}).error.isEmpty());
}

// Three things are checked: a report without its right gives an error and leaves no rows to pull,
// a call with missing values is refused even for the administrator, and an operator who may see a
// report but not costs gets the cost cells empty.
TEST_F(RepairPartsMethods, EachReportNeedsItsRightAndCostsNeedTheirs)
{
    const std::pair<int, QVariantList> reports[] = {
        {10118, rpIssued()}, {10143, {QString(), QString()}}, {10164, {QString(), QString(), QString(), 0}},
        {10165, {QString(), QString(), QString(), 0}}, {10166, {QStringLiteral("00000"), QString(), QString(), 2}},
        {10167, {QString(), QString()}},
    };
    // The clerk holds the right of orders of type 251. It must not open any of the reports below,
    // even though they are built from such orders.
    addOperator(QStringLiteral("00001"), QStringLiteral("pw"), {{251, 1}});
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    for (const auto& [disp, values] : reports) {
        // call() takes the complete list, unlike run(), so operator and company are added by hand.
        // Each goes to the front, which is why the company comes first: the operator then ends up
        // before it.
        QVariantList args = values;
        args.prepend(kRpCompany);
        args.prepend(QStringLiteral("00001"));
        args << 0;
        EXPECT_FALSE(call(*clerk, disp, args).error.isEmpty()) << disp;
        EXPECT_TRUE(pulled(*clerk, QStringLiteral("QueryProvider")).rows.isEmpty()) << disp;
        // Three arguments in all, without the report's own values.
        EXPECT_FALSE(call(*admin, disp, {kRpAdmin, kRpCompany, 0}).error.isEmpty()) << disp;
    }
    // The issue list without right 529 shows the amounts but not the costs.
    addOperator(QStringLiteral("00002"), QStringLiteral("pw"), {{915, 1}, {963, 1}});
    auto viewer = login(QStringLiteral("00002"), QStringLiteral("pw"));
    // run() needs both the viewer's channel and the viewer's id; its defaults would ask as the
    // administrator, who sees the costs.
    const wire::Packet seen = run(10118, rpIssued(), nullptr, viewer.get(), QStringLiteral("00002"));
    ASSERT_EQ(seen.rows.size(), 3);
    EXPECT_EQ(cell(seen, 0, "SumTo"), QStringLiteral("100"));
    // Compared as text on purpose of the check: a hidden cost is an empty cell, and number() would
    // read it as 0.
    EXPECT_EQ(cell(seen, 0, "CostSumTo"), QString());
    EXPECT_EQ(cell(seen, 0, "CostPrice"), QString());
    const wire::Packet day = run(10167, {QString(), QString()}, nullptr, viewer.get(), QStringLiteral("00002"));
    ASSERT_EQ(day.rows.size(), 2);
    // The gain is hidden along with the cost, because the two give each other away: 150 sold less
    // a gain of 70 is the cost of 80.
    EXPECT_EQ(cell(day, 0, "GainAmount"), QString());
}

} // namespace repairpartstest
