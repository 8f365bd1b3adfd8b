// The repair queries and statistics on a small workshop: which orders each list keeps, what a row
// carries, the groups of the statistics, that the days of a month add up to the month, and the
// refusals that prepare nothing.
#include "RepairMethodsFixture.h"
#include "server/methods/repair/repair_queries.h"

#include <QRegularExpression>

#include <chrono>

namespace {

// The first two arguments that run puts before a method's own are the operator and then the
// company. The clerk operator and the company share the text 00001, so swapping those two
// arguments would go unnoticed in a clerk's call but not in an administrator's.
const QString kRqAdmin = QStringLiteral("00000");
const QString kRqClerkOp = QStringLiteral("00001");
const QString kRqCompany = QStringLiteral("00001");

// The texts in this file are UTF-8 bytes in narrow literals, so they have to be decoded as UTF-8.
// QString::fromLatin1, used for plain column names and numbers, would turn each byte into a
// character of its own.
QString rq(const char* s) { return QString::fromUtf8(s); }

// Reads every list of workshop items in parts, however short, while it lives.
struct ItemsInParts {
    // The threshold is set through a free function and belongs to no single database, so it
    // outlives the test unless the destructor puts it back. The destructor restores the default
    // constant and not the value found here. If two of these were nested, the end of the inner one
    // would also end the reading in parts for the outer one.
    ItemsInParts() { server::setRepairItemsInPartsFrom(1); }
    ~ItemsInParts() { server::setRepairItemsInPartsFrom(server::kRepairItemsInPartsFrom); }
};

// SetUp seeds five orders on two cars, and the tests state their expected lists, counts and sums
// as literals worked out from those rows. Changing a step, date, sum or item there means reworking
// the numbers in many tests. The tests add further orders of their own where they need awkward
// data.
class RepairQueryMethods : public repairmethodtest::RepairMethodsTest {
protected:
    // Steps decide most of the lists: WX-1 is at 2, WX-2 at 5, WX-3 and WX-0 at 9, and the quote
    // KX-1 at 1. The people come before the cars, and the cars before the orders, because car
    // reads owner, order reads clerk and item reads worker while they insert their rows.
    void SetUp() override
    {
        // A fatal failure inside startServer leaves that function alone. Without this wrapper
        // SetUp would go on and use a database that was never opened.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("rq")));
        // May read repair orders, but holds none of the query windows' rights.
        addOperator(kRqClerkOp, QStringLiteral("pw"), {{251, 1}});
        owner = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), rq("王五"));
        clerk = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), rq("李接车"));
        worker = tree(QStringLiteral("AAAAADG"), QStringLiteral("E02"), rq("张师傅"));
        carA = car("car-a", rq("粤A11111"), rq("大众"), rq("帕萨特"));
        carB = car("car-b", rq("粤B22222"), rq("丰田"), rq("凯美瑞"));
        // In the workshop; two items.
        inShop = order(251, "WX-1", carA, {{"BillStep", 2}, {"InDate", "2026-12-01 08:00:00"}}, 0);
        // The items add up to 150 while the bill's own sum is seeded as 0. The step list test
        // relies on that gap to show that an unsettled order takes its charges from its lines.
        item(inShop, rq("换机油"), rq("机修"), rq("一组"), 2, 120);
        item(inShop, rq("洗车"), rq("美容"), rq("二组"), 1, 30);
        // Settled on the 2nd: customer labour and parts, a warranty share.
        settled = order(251, "WX-2", carB,
                        {{"BillStep", 5}, {"InDate", "2026-12-02 08:00:00"}, {"CheckOutDate", "2026-12-02 17:00:00"},
                         {"CRepairSumTo", 100.0}, {"CPartSumTo", 50.0}, {"WRepairSumTo", 30.0}, {"CSumTo", 150.0},
                         {"WSumTo", 30.0}, {"IncSumTo", 5.0}},
                        185);
        // This item is worth 100, but the stored labour of the order is 100 for the customer plus
        // 30 for the warranty. The difference shows whether a method reads the lines or the
        // settled charges.
        item(settled, rq("换刹车片"), rq("机修"), rq("一组"), 3, 100);
        // Released on the 3rd, and one released in November: both of car A.
        released = order(251, "WX-3", carA,
                         {{"BillStep", 9}, {"InDate", "2026-12-03 08:00:00"}, {"CheckOutDate", "2026-12-03 10:00:00"},
                          {"OutDate", "2026-12-03 11:00:00"}, {"CRepairSumTo", 200.0}, {"CSumTo", 200.0}},
                         200);
        item(released, rq("四轮定位"), rq("机修"), rq("二组"), 1, 200);
        older = order(251, "WX-0", carA,
                      {{"BillStep", 9}, {"InDate", "2026-11-30 08:00:00"}, {"CheckOutDate", "2026-11-30 10:00:00"},
                       {"OutDate", "2026-11-30 12:00:00"}, {"CRepairSumTo", 80.0}, {"CSumTo", 80.0}},
                      80);
        item(older, rq("补胎"), rq("美容"), rq("二组"), 1, 80);
        // The quote has type 255 and gets no items, so it counts wherever orders are counted but
        // adds no row to the lists of workshop items.
        quote = order(255, "KX-1", carB, {{"BillStep", 1}, {"InDate", "2026-12-04 08:00:00"}}, 0);
        admin = login(kRqAdmin, QString());
    }

    // Returns the id under which an order refers to the car; the queries match it against the
    // car's IndexID. The car gets the shared owner as its client, so owner must already be set.
    qint64 car(const char* self, const QString& plate, const QString& maker, const QString& type)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                     {{QStringLiteral("SelfID"), QString::fromLatin1(self)}, {QStringLiteral("LongName"), plate},
                                      {QStringLiteral("FactoryName"), maker}, {QStringLiteral("CarTypeName"), type},
                                      {QStringLiteral("ClientID"), owner}});
    }
    // Writes one order as two rows: the bill itself and its extension, which takes everything in
    // ext. The bill's Date is copied from InDate, so orders made here have the same in-date and
    // bill date. Tests that need the two to differ, or one to be absent, call addOrder directly.
    qint64 order(int type, const char* number, qint64 carId, std::initializer_list<std::pair<const char*, QVariant>> ext,
                 double sum)
    {
        // The car id is stored as text, which is why the statements cast CarID to an integer
        // before joining the cars. A CarID given in ext would replace this one, because the loop
        // inserts after it.
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, type,
                                    {{QStringLiteral("Date"), y.value(QStringLiteral("InDate"))},
                                     {QStringLiteral("Number"), QString::fromLatin1(number)},
                                     {QStringLiteral("PersonID"), clerk},
                                     {QStringLiteral("SumTo"), sum},
                                     {QStringLiteral("Draft"), 2}},
                                    y);
    }
    // Adds one line to a bill, with the discounted sum equal to the plain one, so these lines
    // cannot tell the two columns apart. The seeded worker does every item: the id goes into
    // Work1AID and the name into Work1ANAME, and a query may filter by one and display the other.
    void item(qint64 bill, const QString& name, const QString& workType, const QString& group, double hours, double sum)
    {
        repairseed::addLine(*db, 2, bill,
                            {{QStringLiteral("RepairName"), name}, {QStringLiteral("WorkTypeName"), workType},
                             {QStringLiteral("GroupAName"), group}, {QStringLiteral("Work1AID"), worker},
                             {QStringLiteral("Work1ANAME"), rq("张师傅")}, {QStringLiteral("Quantity"), hours},
                             {QStringLiteral("SumTo"), sum}, {QStringLiteral("DiscountSumTo"), sum}});
    }

    // Calls the method with user and company first and the result last; the rows it left.
    wire::Packet run(int disp, QVariantList args, qint64* result = nullptr, wire::Channel* ch = nullptr)
    {
        // The company goes in first and the operator second, so the operator ends up in front:
        // run(10168, {251, 5}) sends operator, company, 251, 5, 0.
        args.prepend(kRqCompany);
        // A channel passed in is taken to be logged in as the clerk operator. Passing a channel of
        // another operator would send an id that does not match its login.
        args.prepend(ch ? kRqClerkOp : kRqAdmin);
        // The trailing 0 is the place of the result. The server returns the arguments in its
        // reply, and the last of them is read as the result code.
        args << 0;
        const wire::Reply r = call(ch ? *ch : *admin, disp, args);
        // A refusal reported as an error fails the test here, so calls that are expected to be
        // refused that way must use call directly. It is an EXPECT because the ASSERT macros
        // return without a value and cannot be used in a function that returns a packet.
        EXPECT_TRUE(r.error.isEmpty()) << disp << " " << r.error.toStdString();
        // The value -999 marks a reply without arguments. It differs from 0 for success and from
        // the -103 that the tests expect for bad input.
        if (result)
            *result = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        // The rows are fetched separately from the reply, on the same channel that made the call.
        // Each run pulls its own rows before the next call is made.
        return pulled(ch ? *ch : *admin, QStringLiteral("QueryProvider"));
    }
    // The workshop items for `args` carry every field, kind, width and value that the single
    // statement of rqItemsInOneStatement(where) gives, in `rows` rows.
    void expectItemsOfOneStatement(const char* what, const QVariantList& args, const QString& where, const QVariantList& binds,
                                   int rows);
    // A packet without rows adds up to 0, so a class without orders in the period, such as class 2
    // in the seeded December, compares 0 with 0 between the day and month methods.
    static double total(const wire::Packet& p, const char* field)
    {
        double sum = 0;
        for (int r = 0; r < p.rows.size(); ++r)
            sum += cell(p, r, field).toDouble();
        return sum;
    }

    // People and clients are referred to by text keys, cars and bills by integer ids. The two
    // kinds are not interchangeable in the arguments: a main worker is passed as a text and a car
    // as a number.
    QString owner, clerk, worker;
    qint64 carA = 0, carB = 0, inShop = 0, settled = 0, released = 0, older = 0, quote = 0;
    // The administrator's channel, opened at the end of SetUp. A call to run without a channel
    // goes through it, so it has to exist before any test body calls run.
    std::unique_ptr<wire::Channel> admin;
};

// Method 10168 takes an order type and a step. The test first checks which numbers come back, then
// the charges of a settled and of an open order, because the two get their sums from different
// places.
TEST_F(RepairQueryMethods, TheStepListKeepsTheOrdersOfOneTypeAtOneStepWithTheirCarAndCharges)
{
    // The order of the expected numbers matters: WX-0 of November stands before WX-3 although it
    // was added after it. The last case has no orders at its step, and the method must still
    // answer 0, since an empty list is no failure.
    const struct {
        int type, step;
        QStringList numbers;
    } cases[] = {
        {251, 2, {QStringLiteral("WX-1")}},
        {251, 5, {QStringLiteral("WX-2")}},
        {251, 9, {QStringLiteral("WX-0"), QStringLiteral("WX-3")}},
        {255, 1, {QStringLiteral("KX-1")}},
        {251, 1, {}},
    };
    for (const auto& c : cases) {
        qint64 result = -1;
        const wire::Packet p = run(10168, {c.type, c.step}, &result);
        EXPECT_EQ(result, 0) << c.type << "/" << c.step;
        EXPECT_EQ(column(p, "Number"), c.numbers) << c.type << "/" << c.step;
    }
    const wire::Packet p = run(10168, {251, 5});
    // The rows are read by index below, so a missing row has to end the test here.
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "LicensePlate"), rq("粤B22222"));
    EXPECT_EQ(cell(p, 0, "AuditingMan"), rq("李接车"));
    EXPECT_EQ(cell(p, 0, "ClientName"), rq("王五"));
    // The stored shares are 100 for the customer and 30 under warranty, which makes 130. The
    // order's one item is worth 100, so a sum taken from the lines would fail.
    EXPECT_DOUBLE_EQ(cell(p, 0, "RepairSumTo").toDouble(), 130.0); // every payer's labour
    // No part line was ever added to this order, so the 50 can come only from the stored charge.
    EXPECT_DOUBLE_EQ(cell(p, 0, "PartSumTo").toDouble(), 50.0);
    EXPECT_EQ(cell(p, 0, "BillID").toLongLong(), settled);
    EXPECT_EQ(cell(p, 0, "BillType"), QStringLiteral("251"));
    // Not settled yet: the order's charges are its lines' (its two items, 120 + 30), not the
    // nothing stored before the settlement writes them.
    const wire::Packet open = run(10168, {251, 2});
    ASSERT_EQ(open.rows.size(), 1);
    EXPECT_DOUBLE_EQ(cell(open, 0, "RepairSumTo").toDouble(), 120.0 + 30.0);
    EXPECT_DOUBLE_EQ(cell(open, 0, "PartSumTo").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(cell(open, 0, "SumTo").toDouble(), 120.0 + 30.0);
    // The 185 is the bill's own sum: 150 for the customer, 30 under warranty and 5 of extra
    // charge.
    EXPECT_DOUBLE_EQ(cell(p, 0, "SumTo").toDouble(), 185.0) << "a settled order keeps what its settlement wrote";
}

// Method 10130 takes fifteen conditions of its own, and a row must meet all that are given. The
// test varies three of them and leaves the rest empty.
TEST_F(RepairQueryMethods, TheWorkshopItemsAreTheLinesOfOrdersStillInTheWorkshopByEveryGivenValue)
{
    // The group is at position 5, the main worker's id at 6 and the car at 12, counted from 0. An
    // empty text or a car of 0 sets no condition, as the first case shows.
    const auto args = [&](qint64 carId, const QString& mainWorker, const QString& group) {
        return QVariantList{QString(), QString(), QString(), QString(), QString(), group, mainWorker, QString(),
                            QString(), QString(), QString(), QString(), carId, QString(), QString()};
    };
    // WX-3 and WX-0 also have items of the second group, of the same worker and of car A, but both
    // orders are at step 9 and count as out of the workshop. That is why the group case yields one
    // item and not three. WX-2 is settled at step 5 and still listed.
    const struct {
        const char* what;
        QVariantList args;
        QStringList items;
    } cases[] = {
        {"all", args(0, {}, {}), {rq("换机油"), rq("洗车"), rq("换刹车片")}},
        {"car A", args(carA, {}, {}), {rq("换机油"), rq("洗车")}},
        {"group", args(0, {}, rq("二组")), {rq("洗车")}},
        {"main worker", args(0, worker, {}), {rq("换机油"), rq("洗车"), rq("换刹车片")}},
        {"nobody's", args(0, QStringLiteral("none"), {}), {}},
    };
    for (const auto& c : cases) {
        qint64 result = -1;
        const wire::Packet p = run(10130, c.args, &result);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(column(p, "RepairName"), c.items) << c.what;
    }
    // Car A has three orders, of which WX-1 alone is still in the workshop. Both rows must
    // therefore be its two items, in the order in which they were added.
    const wire::Packet p = run(10130, args(carA, {}, {}));
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(cell(p, 0, "WorkMan1"), rq("张师傅"));
    EXPECT_EQ(cell(p, 0, "BillID").toLongLong(), inShop);
}

// The workshop items as one statement gave them before the orders were read apart from their
// lines: `where` after the live orders' condition.
QString rqItemsInOneStatement(const QString& where)
{
    // The reference the method is compared with. The company is bound first and the binds of the
    // added condition follow, because %1 stands after the company's question mark. The inner joins
    // drop orders without an extension row or without lines; the left joins keep lines whose car,
    // fault or account is not found and give them empty texts. InDate is the exception: it has no
    // empty text to fall back on and can be null.
    return QStringLiteral(
               "SELECT B.BillID AS BillID, B.BillType AS BillType, IFNULL(B.Number, '') AS Number, "
               "IFNULL(CAR.LongName, '') AS LicensePlate, IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(Y.OwnNumber, '') AS OwnNumber, "
               "COALESCE(NULLIF(L.RepairName, ''), R.LongName, '') AS RepairName, IFNULL(AC.CodeName, '') AS AccountCode, "
               "IFNULL(L.Quantity, 0) AS Quantity, IFNULL(L.Price, 0) AS Price, IFNULL(L.Discount, 1) AS Discount, "
               "IFNULL(L.SumTo, 0) AS SumTo, IFNULL(L.PlanQuantity, 0) AS PlanQuantity, IFNULL(L.UseQuantity, 0) AS UseQuantity, "
               "IFNULL(L.RepairStep, '') AS RepairStep, IFNULL(F.LongName, '') AS Trouble, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
               "IFNULL(CAR.FactoryName, '') AS FactoryName, IFNULL(AD.LongName, '') AS AuditingMan, "
               "IFNULL(L.GroupAName, '') AS GroupName, IFNULL(L.Work1ANAME, '') AS WorkMan1, IFNULL(L.WorkTypeName, '') AS WorkTypeName, "
               "IFNULL(Y.RepairStep, '') AS CarStep, COALESCE(NULLIF(Y.InDate, ''), B.Date) AS InDate, IFNULL(L.StartDate, '') AS StartDate, "
               "IFNULL(L.PlanOverDate, '') AS PlanOverDate, IFNULL(L.OverDate, '') AS OverDate, "
               "IFNULL(Y.CheckOutDate, '') AS CheckOutDate, IFNULL(CAR.LinkMan, '') AS Linkman, IFNULL(CAR.Telephone, '') AS Telephone, "
               "IFNULL(VC.CardNo, '') AS CardNo, IFNULL(L.Work2ANAME, '') AS WorkMan2, IFNULL(L.Work3ANAME, '') AS WorkMan3, "
               "IFNULL(L.Work4ANAME, '') AS WorkMan4 FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
               "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
               "JOIN AAAABXQ L ON L.BillID = B.BillID LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID "
               "LEFT JOIN AAAABXD AC ON AC.IndexID = L.AccountTypeID LEFT JOIN AAAACAR F ON F.IndexID = L.TroubleID "
               "LEFT JOIN AAAAACW VC ON VC.CardID = B.VipCardID "
               "WHERE B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
               "AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(Y.BillStep, 0) BETWEEN 1 AND 8 "
               "AND (IFNULL(B.CompanyID, '') IN ('', ?)) %1 ORDER BY B.Date, B.BillID, L.BillDetailID")
        .arg(where);
}

// Declared ahead because the comparison below needs it and its definition comes later in the file.
void expectSamePacket(const wire::Packet& after, const wire::Packet& before, const std::string& what);

// Runs the reference statement directly on the database and the method over the wire, then
// compares the two packets cell by cell. The caller must express one condition twice: as method
// arguments in args and as SQL in where with its binds. The explicit row count catches a pair that
// agrees but selects the wrong rows, such as two empty lists.
void RepairQueryMethods::expectItemsOfOneStatement(const char* what, const QVariantList& args, const QString& where,
                                                   const QVariantList& binds, int rows)
{
    wire::Packet before;
    QString error;
    // The order of the binds follows the statement: company first, then the values of the added
    // condition.
    ASSERT_TRUE(store::queryPacket(db->handle(), rqItemsInOneStatement(where), QVariantList{kRqCompany} + binds, &before, &error))
        << error.toStdString();
    qint64 result = -1;
    const wire::Packet after = run(10130, args, &result);
    EXPECT_EQ(result, 0) << what;
    // On a wrong count the message lists the order numbers that came back, which shows which order
    // is missing or too many.
    EXPECT_EQ(after.rows.size(), rows) << what << " " << column(after, "Number").join(QLatin1Char(',')).toStdString();
    expectSamePacket(after, before, what);
}

// Awkward orders: the earliest has no date at all and a first line without quantity or name (its
// name from the repair item), so the first row decides no kind; negative and fractional sums,
// texts empty and not (a byte order mark, a character of four bytes), account classes and faults
// found and not, a repair item without a name, an account code that is no text, a fault id that
// is no number, an empty name of the line's own, two orders of one date, one with no car, one
// without lines, a reversed one.
// For each set of conditions the items carry every field, kind, width and value the single
// statement gave.
TEST_F(RepairQueryMethods, TheWorkshopItemsReadByOrderAreThoseOfTheSingleStatement)
{
    // A catalogue entry that lends its name to lines without a name of their own.
    const qint64 repairItem = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("LongName"), rq("保养套餐")}});
    // Neither the bill's date nor the in-date is given, so the date is null. SQLite sorts nulls
    // before texts in ascending order, which puts this order at the front of the list.
    const qint64 undated = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-9")}, {QStringLiteral("Draft"), 2}},
                                                {{QStringLiteral("BillStep"), 3}, {QStringLiteral("CarID"), QString::number(carB)},
                                                 {QStringLiteral("OwnNumber"), QStringLiteral("Z-1")}});
    const qint64 account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("KZ")}});
    const qint64 fault = repairseed::insertRow(*db, QStringLiteral("AAAACAR"), {{QStringLiteral("LongName"), rq("异响")}});
    // This first row tries the fallbacks: its name comes from the repair item, its quantity from
    // the default of 0. The account and the fault both exist, so their names are filled in.
    repairseed::addLine(*db, 2, undated, {{QStringLiteral("RepairID"), repairItem}, {QStringLiteral("SumTo"), -12.5},
                                          {QStringLiteral("GroupAName"), rq("一组")}, {QStringLiteral("AccountTypeID"), account},
                                          {QStringLiteral("TroubleID"), fault}});
    // The line's own name wins although a repair item is linked, and account 9999 matches no row,
    // so its code is empty. The sum needs the full precision of a double to survive. The literal
    // with the byte order mark is split before the A because a hexadecimal escape would take that
    // letter as one more digit.
    repairseed::addLine(*db, 2, undated, {{QStringLiteral("RepairName"), QStringLiteral("Wash")}, {QStringLiteral("Quantity"), 1.5},
                                          {QStringLiteral("Price"), 0.1}, {QStringLiteral("SumTo"), 0.30000000000000004},
                                          {QStringLiteral("Work2ANAME"), QString()}, {QStringLiteral("Discount"), 0.85},
                                          {QStringLiteral("AccountTypeID"), 9999}, {QStringLiteral("RepairID"), repairItem},
                                          {QStringLiteral("Work3ANAME"), rq("\xEF\xBB\xBF" "A\xEF\xBF\xBD")},
                                          {QStringLiteral("Work4ANAME"), rq("\xF0\x9F\x98\x80 \xC3\xA9")}});
    // The date equals that of WX-1, so the bill id has to decide which of the two comes first.
    // Step 8 is the last one that still counts as in the workshop, and the sums are negative.
    const qint64 sameDay = order(251, "WX-7", carA, {{"BillStep", 8}, {"InDate", "2026-12-01 08:00:00"}}, -40);
    item(sameDay, rq("拆装"), rq("钣金"), rq("二组"), -1, -40);
    // Without a CarID the join finds no car, yet the lines must stay in the list with empty car
    // columns. There is no in-date either, so the bill's date is shown in its place. Step 1 is the
    // lowest one listed.
    const qint64 noCar = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-8")}, {QStringLiteral("Draft"), 2},
                                                         {QStringLiteral("Date"), QStringLiteral("2026-12-05 09:00:00")}},
                                              {{QStringLiteral("BillStep"), 1}});
    item(noCar, QStringLiteral("x"), rq("机修"), rq("一组"), 0.25, 7.125);
    // The name given here is an empty string and not null. The statement treats both alike: NULLIF
    // turns the empty one into null and the repair item's name is taken.
    repairseed::addLine(*db, 2, noCar, {{QStringLiteral("RepairName"), QString::fromLatin1("")}, {QStringLiteral("RepairID"), repairItem},
                                        {QStringLiteral("TroubleID"), fault}, {QStringLiteral("AccountTypeID"), account}});
    // A repair item without a name, and an account class whose code is no text.
    const qint64 unnamed = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("LongName"), QVariant()}});
    const qint64 odd = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QByteArray("\x01K", 2)}});
    // With neither a name of its own nor one in the repair item, the line ends with the empty text
    // that closes the COALESCE. The fault id is a text that equals no IndexID, so the fault is
    // empty as well.
    repairseed::addLine(*db, 2, noCar, {{QStringLiteral("RepairName"), QVariant()}, {QStringLiteral("RepairID"), unnamed},
                                        {QStringLiteral("AccountTypeID"), odd}, {QStringLiteral("TroubleID"), QStringLiteral("x")}});
    repairseed::addLine(*db, 2, noCar, {{QStringLiteral("RepairID"), unnamed}, {QStringLiteral("AccountTypeID"), account}});
    // An order in the workshop without lines must add no row, not a row with empty item columns.
    order(251, "WX-6", carA, {{"BillStep", 2}, {"InDate", "2026-12-06 08:00:00"}}, 0);
    // This one has a line and a step in range; the reversal flag alone keeps it out of the list.
    const qint64 reversed = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-5")}, {QStringLiteral("Draft"), 2},
                                                            {QStringLiteral("Abolish"), QStringLiteral("T")}},
                                                 {{QStringLiteral("BillStep"), 2}});
    item(reversed, rq("作废"), rq("机修"), rq("一组"), 1, 1);
    // Another selection of the fifteen conditions: the number is at position 3, the group at 5,
    // the first day at 7 and the car at 12.
    const auto args = [](qint64 carId, const QString& group, const QString& number, const QString& from) {
        return QVariantList{QString(), QString(), QString(), number, QString(), group, QString(), from,
                            QString(), QString(), QString(), QString(), carId, QString(), QString()};
    };
    // The 10 rows are two of WX-9, two of WX-1, one of WX-7, one of WX-2 and four of WX-8. Car A
    // keeps WX-1 and WX-7, so 3. From 2 December on there remain WX-2 and WX-8, so 1 + 4 = 5; the
    // undated order compares as an empty text and falls out.
    const struct {
        const char* what;
        QVariantList args;
        QString where;
        QVariantList binds;
        int rows;
    } cases[] = {
        {"all", args(0, {}, {}, {}), QString(), {}, 10},
        {"car A", args(carA, {}, {}, {}), QStringLiteral("AND CAST(Y.CarID AS INTEGER) = ?"), {carA}, 3},
        {"group", args(0, rq("一组"), {}, {}), QStringLiteral("AND IFNULL(L.GroupAName, '') = ?"), {rq("一组")}, 4},
        {"number", args(0, {}, QStringLiteral("WX-"), {}), QStringLiteral("AND IFNULL(B.Number, '') LIKE ?"),
         {QStringLiteral("%WX-%")}, 10},
        {"from a day", args(0, {}, {}, QStringLiteral("2026-12-02")),
         QStringLiteral("AND substr(IFNULL(COALESCE(NULLIF(Y.InDate, ''), B.Date), ''), 1, 10) >= ?"),
         {QStringLiteral("2026-12-02")}, 5},
        {"none", args(0, QStringLiteral("nobody"), {}, {}), QStringLiteral("AND IFNULL(L.GroupAName, '') = ?"),
         {QStringLiteral("nobody")}, 0},
    };
    // Again after a line far down the table, of an order that is not listed.
    const auto compare = [&](const char* path) {
        for (const auto& c : cases) {
            // The same cases run several times, and a failure inside the comparison names just the
            // case. The trace adds which way of reading was in use.
            SCOPED_TRACE(path);
            expectItemsOfOneStatement(c.what, c.args, c.where, c.binds, c.rows);
        }
    };
    compare("the lines as written");
    // The order of this line is at step 9, so the expected counts stay as they are while the
    // highest line id jumps to 100000. A reader that goes by ranges of line ids then has a wide
    // gap to cross.
    repairseed::addLine(*db, 2, released, {{QStringLiteral("BillDetailID"), 100000}, {QStringLiteral("RepairName"), QStringLiteral("far")}});
    compare("a line far down the table");
    {
        // The inner block ends the reading in parts before the last call of this test, which reads
        // with the default threshold again.
        const ItemsInParts parts;
        compare("read in parts");
    }
    // The undated order comes first; its first line has neither quantity nor a name of its own.
    const wire::Packet all = run(10130, args(0, {}, {}, {}));
    ASSERT_GE(all.rows.size(), 2);
    EXPECT_EQ(cell(all, 0, "RepairName"), rq("保养套餐"));
    EXPECT_EQ(cell(all, 0, "BillID").toLongLong(), undated);
    // The in-date must arrive as a null and not as an empty text, as the reference statement has
    // no fallback behind the bill's date.
    EXPECT_TRUE(all.rows[0][all.fieldIndex(QStringLiteral("InDate"))].isNull());
}

// A list asked for while another connection writes is read in one loop at once: it neither
// waits for the writer nor holds what the writer has not committed.
TEST_F(RepairQueryMethods, TheWorkshopItemsReadInPartsDoNotWaitForAWriter)
{
    // The threshold of 1 is in force for the whole test, so even this short list qualifies for
    // reading in parts and the writer is what should change the way it is read.
    const ItemsInParts parts;
    const QVariantList args{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), 0, QString(), QString()};
    // Counted before the writer starts, so the number covers committed lines only. It is the count
    // expected again while the writer is active.
    const int rows = int(run(10130, args).rows.size());
    ASSERT_GT(rows, 0);
    QString error;
    // A second connection to the same database file. A transaction on the server's own connection
    // would not do, since a connection sees its own uncommitted rows.
    const std::unique_ptr<store::Db> writer = store::Db::open(db->path(), &error);
    ASSERT_TRUE(writer) << error.toStdString();
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. The list is thus asked for while the lock is surely held.
    ASSERT_TRUE(writer->exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) << error.toStdString();
    // The new line belongs to WX-1, which is in the workshop. If uncommitted data leaked into the
    // list, it would show up as one row more.
    repairseed::addLine(*writer, 2, inShop, {{QStringLiteral("RepairName"), QStringLiteral("uncommitted")}});
    const auto start = std::chrono::steady_clock::now();
    expectItemsOfOneStatement("beside a writer", args, QString(), {}, rows);
    // The writer does not finish until the rollback below, so a read that waited for it could not
    // succeed by waiting. The limit covers the reference statement and the method together and
    // leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    writer->exec(QStringLiteral("ROLLBACK"));
}

// A line's empty cells are written as the single statement's IFNULL gives them, whichever kind
// the column has taken by then: nulls before and after numbers, in a number column that holds a
// text, and in a text column that holds numbers. Each order is listed alone, so that its lines
// alone decide the kinds.
TEST_F(RepairQueryMethods, TheLinesEmptyCellsAreThoseOfTheSingleStatementWhateverTheColumnsKind)
{
    // A null written explicitly into a column, as opposed to a column that the line does not
    // mention.
    const QVariant null;
    // Each case is one order with its lines in reading order, because the position of the nulls
    // relative to the numbers is what matters. The defaults differ by column: an empty quantity or
    // price reads as 0, an empty discount as 1, an empty step or date as an empty text.
    const struct {
        const char* what;
        QList<QVariantMap> lines;
    } cases[] = {
        {"nulls before numbers", {{{QStringLiteral("Quantity"), null}, {QStringLiteral("Discount"), null}, {QStringLiteral("Price"), null}},
                                  {{QStringLiteral("Quantity"), 2.5}, {QStringLiteral("Discount"), 0.9}, {QStringLiteral("Price"), 40}}}},
        {"nulls after numbers", {{{QStringLiteral("Quantity"), 1.5}, {QStringLiteral("Discount"), 2}, {QStringLiteral("UseQuantity"), 3}},
                                 {{QStringLiteral("Quantity"), null}, {QStringLiteral("Discount"), null}, {QStringLiteral("UseQuantity"), null}}}},
        {"a text in a number column", {{{QStringLiteral("Quantity"), QStringLiteral("abc")}, {QStringLiteral("PlanQuantity"), QStringLiteral("-")}},
                                       {{QStringLiteral("Quantity"), null}, {QStringLiteral("PlanQuantity"), null}},
                                       {{QStringLiteral("SumTo"), QStringLiteral("x")}, {QStringLiteral("Discount"), QStringLiteral("")}}}},
        {"numbers in a text column", {{{QStringLiteral("RepairStep"), 7}, {QStringLiteral("StartDate"), null}},
                                      {{QStringLiteral("RepairStep"), null}, {QStringLiteral("StartDate"), 20261201}},
                                      {{QStringLiteral("RepairStep"), 1.25}, {QStringLiteral("Work2ANAME"), 0}}}},
    };
    // The first counts the orders, for their numbers NQ-1 to NQ-4. The second adds up their lines,
    // 2 + 2 + 3 + 3 = 10, for the comparison of all orders at the end.
    int n = 0, lines = 0;
    for (const auto& c : cases) {
        lines += int(c.lines.size());
        const QString number = QStringLiteral("NQ-%1").arg(++n);
        // The pointer comes from a temporary byte array that lives until the end of this
        // statement. That is long enough, because order makes its own string of it before
        // returning.
        const qint64 bill = order(251, number.toLatin1().constData(), carA, {{"BillStep", 3}, {"InDate", "2026-12-07 08:00:00"}}, 0);
        // Taken by value, since the cases are constant and the line gets a name added. The same
        // name everywhere keeps the name column out of the comparison of kinds.
        for (QVariantMap line : c.lines) {
            line.insert(QStringLiteral("RepairName"), QStringLiteral("x"));
            repairseed::addLine(*db, 2, bill, line);
        }
        // The order's number at position 3 is the one condition given, so the order seeded for
        // this case is listed by itself.
        const QVariantList args{QString(), QString(), QString(), number, QString(), QString(), QString(), QString(),
                                QString(), QString(), QString(), QString(), 0, QString(), QString()};
        expectItemsOfOneStatement(c.what, args, QStringLiteral("AND IFNULL(B.Number, '') LIKE ?"), {QStringLiteral("%") + number + QStringLiteral("%")},
                                  int(c.lines.size()));
    }
    // All at once, read in parts: the parts give columns other kinds than one loop does, and the
    // list is still the statement's.
    const ItemsInParts parts;
    const QVariantList all{QString(), QString(), QString(), QStringLiteral("NQ-"), QString(), QString(), QString(), QString(),
                           QString(), QString(), QString(), QString(), 0, QString(), QString()};
    // The common beginning NQ- selects the four orders together. They share one date, so the bill
    // id alone keeps their lines in the sequence in which they were added.
    expectItemsOfOneStatement("all in parts", all, QStringLiteral("AND IFNULL(B.Number, '') LIKE ?"), {QStringLiteral("%NQ-%")}, lines);
}

// The bills' workshop index is read by the statements that ask for a bill "BillID > 0" alone: the
// workshop items' orders in date order read it without the bill rows; the lists in date order
// without that condition, and a bill sought by its id, keep their plans.
TEST_F(RepairQueryMethods, TheWorkshopOrdersIndexIsReadOnlyByStatementsAskingForABill)
{
    // The unary plus before BillType and StageID changes no value, but it stops SQLite from using
    // an index for those conditions. That leaves the choice to the date order and to the BillID
    // condition put in at %1, which is what the test compares.
    const QString from = QStringLiteral(
        " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
        "WHERE %1+B.BillType BETWEEN 251 AND 255 AND +B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
        "AND IFNULL(B.OldAbolish, 'F') <> 'T' AND (IFNULL(B.CompanyID, '') IN ('', '00001')) ORDER BY B.Date, B.BillID");
    // The plan says COVERING only while the index holds every column of the bill that the
    // statement reads. Adding a further bill column here would lose that word unless the index has
    // it too.
    const QString items = QStringLiteral("SELECT B.BillID, B.BillType, IFNULL(B.Number, ''), IFNULL(AD.LongName, ''), "
                                         "COALESCE(NULLIF(Y.InDate, ''), B.Date)");
    // The first two cases differ in nothing but the condition on BillID, and that alone moves the
    // plan from the date index to the workshop index. The last two guard other lookups: a bill
    // sought by its id must go by the row id even with the extra condition, and a type in date
    // order must keep its own index.
    const struct {
        const char* what;
        QString sql;
        const char* plan; // the line of the bills' plan
    } cases[] = {
        {"the workshop items' orders", items + from.arg(QStringLiteral("B.BillID > 0 AND ")),
         "SCAN B USING COVERING INDEX ix_AAAAABG_WorkshopOrders"},
        {"the same without the bill", items + from.arg(QString()), "SCAN B USING INDEX ix_AAAAABG_Date"},
        {"a bill by its id", QStringLiteral("SELECT B.Number FROM AAAAABG B WHERE B.BillID = 5 AND B.BillID > 0"),
         "SEARCH B USING INTEGER PRIMARY KEY (rowid=?)"},
        {"the bills of a type by date", QStringLiteral("SELECT B.Number FROM AAAAABG B WHERE B.BillType = 251 ORDER BY B.Date"),
         "SEARCH B USING INDEX ix_AAAAABG_BillTypeDate (BillType=?)"},
    };
    for (const auto& c : cases) {
        // EXPLAIN QUERY PLAN describes the plan without running the statement, so the test needs
        // no particular rows. The readable text of each step is in the fourth column, index 3.
        store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql);
        ASSERT_TRUE(plan.ok()) << c.what << ": " << plan.error().toStdString();
        QStringList lines;
        while (plan.step())
            lines << plan.text(3);
        // The plan has a step for each table and possibly one for sorting. The pattern keeps the
        // step of alias B, and the word boundary keeps out other names that merely begin with that
        // letter.
        const QStringList bills = lines.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) B\\b")));
        ASSERT_EQ(bills.size(), 1) << c.what << ": " << lines.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(bills[0].contains(QLatin1String(c.plan))) << c.what << ": " << bills[0].toStdString();
    }
}

// Method 10026 takes an order and a number of visits, and lists the items of other orders of the
// same car. WX-1 is not part of its own history.
TEST_F(RepairQueryMethods, TheItemHistoryShowsTheCarsEarlierVisitsNewestFirst)
{
    // One visit yields WX-3, the most recent; five yield WX-3 and then WX-0, as car A has no more.
    // WX-3 came in two days after WX-1 and is listed all the same, so the date of the order asked
    // for sets no limit here.
    EXPECT_EQ(column(run(10026, {inShop, 1}), "riLongName"), QStringList{rq("四轮定位")});
    EXPECT_EQ(column(run(10026, {inShop, 5}), "riLongName"), (QStringList{rq("四轮定位"), rq("补胎")}));
    // A count of 0 reads as one visit; an order of no car has no history.
    EXPECT_EQ(run(10026, {inShop, 0}).rows.size(), 1);
    // No order has this id. Since run expects no error, the method has to answer an unknown order
    // with an empty list and not with a refusal.
    EXPECT_EQ(run(10026, {qint64(999999), 5}).rows.size(), 0);
    const wire::Packet p = run(10026, {inShop, 1});
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("WX-3"));
    EXPECT_DOUBLE_EQ(cell(p, 0, "DiscountSumTo").toDouble(), 200.0);
}

TEST_F(RepairQueryMethods, CarsOutOfTheWorkshopAreListedAndCountedPerDayAndMonth)
{
    // Eleven empty conditions, the basis of the calls below. The copies change one position each,
    // so this list stays unconditional.
    const QVariantList none{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0,
                            QString(), QString()};
    // The list needs an out-date: WX-2 is settled but has none, so it is missing, and the two
    // released orders appear with the older one first.
    EXPECT_EQ(column(run(10068, none), "Number"), (QStringList{QStringLiteral("WX-0"), QStringLiteral("WX-3")}));
    QVariantList fromDec = none;
    // Position 3 is the first day of the period. It drops WX-0, which left in November, and keeps
    // WX-3.
    fromDec[3] = QStringLiteral("2026-12-01");
    EXPECT_EQ(column(run(10068, fromDec), "Number"), QStringList{QStringLiteral("WX-3")});
    QVariantList byDay = none;
    // The counting method takes the same conditions with the grouping in front: 0 groups by day, 1
    // by month. Prepending moves the other positions up by one.
    byDay.prepend(0);
    wire::Packet p = run(10197, byDay);
    EXPECT_EQ(column(p, "OutDate"), (QStringList{QStringLiteral("2026-11-30"), QStringLiteral("2026-12-03")}));
    EXPECT_EQ(column(p, "InCount"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // The grouping is overwritten in place; a second prepend would shift all the conditions again.
    byDay[0] = 1;
    p = run(10197, byDay);
    EXPECT_EQ(column(p, "OutDate"), (QStringList{QStringLiteral("2026-11"), QStringLiteral("2026-12")}));
}

// Method 10069 lists the orders and method 10080 groups them by a mode given as the last argument.
// With no conditions both must cover the same five orders.
TEST_F(RepairQueryMethods, TheOverviewCarriesAColumnPerPaymentAccountAndItsStatisticsGroupByMode)
{
    const QVariantList list{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), 0, QString(), QString(), QString(), QString(), 0, 0, QString()};
    qint64 result = -1;
    wire::Packet p = run(10069, list, &result);
    EXPECT_EQ(result, 0);
    // All five seeded orders are listed, whatever their step, including the quote.
    EXPECT_EQ(p.rows.size(), 5);
    // The fixed columns come first; every further field is a payment account's.
    EXPECT_GE(p.fieldIndex(QStringLiteral("CBillPaySumTo")), 0);
    const QVariantList stat{QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0,
                            QString(), QString(), QString(), QString(), 0, 0, QString()};
    // Each set of counts adds up to 5. Car A has WX-1, WX-3 and WX-0, car B has WX-2 and KX-1, so
    // the plates give 3 and 2. The makers give the same numbers in the other order, because the
    // groups are sorted by name. By month, WX-0 is alone in November.
    const struct {
        int mode;
        QStringList groups;
        QStringList counts;
    } cases[] = {
        {0, {rq("粤A11111"), rq("粤B22222")}, {QStringLiteral("3"), QStringLiteral("2")}},
        {1, {rq("李接车")}, {QStringLiteral("5")}},
        {3, {rq("丰田"), rq("大众")}, {QStringLiteral("2"), QStringLiteral("3")}},
        {6, {QStringLiteral("2026-11"), QStringLiteral("2026-12")}, {QStringLiteral("1"), QStringLiteral("4")}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, because the mode is appended at the end and would otherwise
        // pile up.
        QVariantList args = stat;
        args << c.mode;
        p = run(10080, args);
        EXPECT_EQ(column(p, "StatType"), c.groups) << c.mode;
        EXPECT_EQ(column(p, "StatCount"), c.counts) << c.mode;
    }
    QVariantList bad = stat;
    bad << 8;
    // An unknown mode comes back as a result code and not as an error, which is why this call can
    // go through run and its check for an empty error.
    run(10080, bad, &result);
    EXPECT_EQ(result, -103);
}

// The day methods and the month methods are asked for the same December, and their sums must agree
// for every class from 0 to 4. Fixed numbers follow afterwards, since two methods with the same
// mistake would still agree with each other.
TEST_F(RepairQueryMethods, TheDaysOfAPeriodAddUpToItsMonthInEveryPeriodStatistic)
{
    // (day method, month method, summed field)
    const struct {
        int day, month;
        const char* field;
    } cases[] = {
        {10149, 10153, "SumTo"},      {10149, 10153, "RepairSumTo"}, {10151, 10154, "Amount"},
        {10151, 10154, "TotalGain"},  {10151, 10154, "PartsGain"},
    };
    for (const auto& c : cases)
        for (int cls = 0; cls <= 4; ++cls) {
            qint64 result = -1;
            // Day methods take full dates and month methods take year and month. The days from 1
            // to 31 cover exactly the month asked for in the second call.
            const wire::Packet days = run(c.day, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), cls}, &result);
            EXPECT_EQ(result, 0);
            const wire::Packet month = run(c.month, {QStringLiteral("2026-12"), QStringLiteral("2026-12"), cls});
            // A single month gives one row, or none when the class has no orders in it.
            EXPECT_LE(month.rows.size(), 1);
            // The two sides add the same amounts in a different sequence, so they may differ in
            // the last digits. EXPECT_DOUBLE_EQ allows for that small difference.
            EXPECT_DOUBLE_EQ(total(days, c.field), total(month, c.field)) << c.day << " " << c.field << " class " << cls;
        }
    // The settled orders of December by class: labour of every payer, of the customer, of the claim.
    const struct {
        int cls;
        QStringList days;
        double labour, total;
    } classes[] = {
        {0, {QStringLiteral("2026-12-02"), QStringLiteral("2026-12-03")}, 330, 385},
        {1, {QStringLiteral("2026-12-02"), QStringLiteral("2026-12-03")}, 300, 350},
        {3, {QStringLiteral("2026-12-02")}, 30, 30},
        {2, {}, 0, 0},
    };
    // All payers: labour 130 of WX-2 plus 200 of WX-3 is 330, and the totals 185 + 200 are 385.
    // The customer alone: 100 + 200 = 300 and 150 + 200 = 350, without the 5 of extra charge. The
    // claim has the 30 of WX-2, so the day of WX-3 disappears from class 3. WX-0 was settled in
    // November and counts nowhere.
    for (const auto& c : classes) {
        const wire::Packet p = run(10149, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), c.cls});
        EXPECT_EQ(column(p, "CheckOutDate"), c.days) << c.cls;
        EXPECT_DOUBLE_EQ(total(p, "RepairSumTo"), c.labour) << c.cls;
        EXPECT_DOUBLE_EQ(total(p, "SumTo"), c.total) << c.cls;
    }
    // The settlement statistics by in-date: the days of December add up to December.
    const wire::Packet d = run(10193, {QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31")});
    const wire::Packet m = run(10193, {QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("2026-12"), QStringLiteral("2026-12")});
    ASSERT_EQ(m.rows.size(), 1);
    // Only counts and amounts are compared. Averages and rates of single days do not add up to
    // those of the month.
    for (const char* f : {"AllNum", "CheckOutNum", "AllTimesAmount", "PartTimesAmount", "AllAmount", "PartAmount"})
        EXPECT_DOUBLE_EQ(total(d, f), total(m, f)) << f;
    EXPECT_EQ(cell(m, 0, "AllNum"), QStringLiteral("4"));       // WX-1, WX-2, WX-3, KX-1 came in
    EXPECT_EQ(cell(m, 0, "CheckOutNum"), QStringLiteral("2"));  // WX-2 and WX-3 settled
    // Labour of the settled orders: 130 of WX-2 and 200 of WX-3.
    EXPECT_DOUBLE_EQ(cell(m, 0, "PartTimesAmount").toDouble(), 330.0);
    // Two settled orders out of the four that came in, 2 * 100 / 4 = 50.
    EXPECT_DOUBLE_EQ(cell(m, 0, "CheckOutRate").toDouble(), 50.0);
}

// Every field, kind, width and value of `before` in `after`.
void expectSamePacket(const wire::Packet& after, const wire::Packet& before, const std::string& what)
{
    // The size checks are fatal because the loops index both packets by the size of the first.
    // Being fatal, they leave this function only; the calling test goes on.
    ASSERT_EQ(after.fields.size(), before.fields.size()) << what;
    for (int f = 0; f < before.fields.size(); ++f) {
        EXPECT_EQ(after.fields[f].name, before.fields[f].name) << what;
        // The kind is cast to int so that a failure prints a number that can be compared.
        EXPECT_EQ(int(after.fields[f].type), int(before.fields[f].type)) << what << " " << before.fields[f].name.toStdString();
        EXPECT_EQ(after.fields[f].size, before.fields[f].size) << what << " " << before.fields[f].name.toStdString();
    }
    ASSERT_EQ(after.rows.size(), before.rows.size()) << what;
    for (int r = 0; r < before.rows.size(); ++r)
        for (int f = 0; f < before.fields.size(); ++f) {
            const QVariant& a = after.rows[r][f];
            const QVariant& b = before.rows[r][f];
            // The types are compared first because two variants of different numeric types can be
            // equal, such as the integer 1 and the double 1.0. With equal types the values must
            // match exactly, so a sum that differs in its last digit fails.
            EXPECT_TRUE(a.metaType() == b.metaType() && a == b)
                << what << " row " << r << " " << before.fields[f].name.toStdString() << ": " << a.toString().toStdString()
                << " / " << b.toString().toStdString();
        }
}

// The settlement statistic as one statement over the orders' whole rows, for class `cls` (0 all,
// 1-4 C I W P) and a period of `len` characters; binds company, from, to.
QString rqSettlementOverWholeOrders(int cls, int len)
{
    // The position follows the class numbers: class 1 is the first letter, class 4 the last, hence
    // cls - 1 wherever the list is indexed.
    static const char* const payers[] = {"C", "I", "W", "P"};
    // Gives the SQL for one kind of charge. Class 3 and Repair make IFNULL(Y.WRepairSumTo, 0);
    // class 0 makes the sum of that column over the four payers. Each part has its own IFNULL,
    // because one null would otherwise make the whole sum null.
    const auto payerSum = [&](const char* kind) {
        if (cls >= 1)
            return QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(payers[cls - 1]), QLatin1String(kind));
        QStringList parts;
        for (const char* p : payers)
            parts << QStringLiteral("IFNULL(Y.%1%2SumTo, 0)").arg(QLatin1String(p), QLatin1String(kind));
        return QStringLiteral("(") + parts.join(QStringLiteral(" + ")) + QStringLiteral(")");
    };
    // The extra charges have no payer in their column name. They count for all orders and for
    // class 1, and are a constant 0 for the other classes, so the columns exist in every result.
    const auto extra = [&](const char* col) { return cls <= 1 ? QStringLiteral("IFNULL(Y.%1, 0)").arg(QLatin1String(col)) : QStringLiteral("0"); };
    // For class 0 the total is the bill's own SumTo and is not added up from the payers, so it can
    // differ from the sum of the single charges.
    const QString total = cls >= 1 ? QStringLiteral("IFNULL(Y.%1SumTo, 0)").arg(QLatin1String(payers[cls - 1])) : QStringLiteral("IFNULL(Y.SumTo, 0)");
    const std::pair<const char*, QString> charges[] = {
        {"TimesAmount", payerSum("Repair")},  {"PartsAmount", payerSum("Part")},     {"EntrusAmount", payerSum("Entrust")},
        {"OutBuyAmount", payerSum("OutBuy")}, {"MaterielAmount", payerSum("Material")}, {"OtherAmount", payerSum("Other")},
        {"IncSumTo", extra("IncSumTo")},      {"ManageAmount", extra("ManageSumTo")}, {"Deductin", extra("DeductionSumTo")},
        {"Amount", total}};
    // Each charge yields two sums, All for the orders that came in and Part for the settled ones
    // among them, and then a rate of Part to All in percent. An All of 0 gives the rate 0 and
    // avoids a division by zero, whose result would be null in SQLite.
    QStringList inner, outer;
    for (const auto& [key, charge] : charges) {
        inner << QStringLiteral("SUM(%1) AS All%2, SUM(CASE WHEN Y.Settled THEN %1 ELSE 0 END) AS Part%2").arg(charge, QLatin1String(key));
        outer << QStringLiteral("All%1, Part%1, CASE WHEN All%1 = 0 THEN 0 ELSE ROUND(Part%1 * 100.0 / All%1, 2) END AS %1Rate")
                     .arg(QLatin1String(key));
    }
    // The day an order came in, or the bill's date if the in-date is null or empty.
    const QString inDay = QStringLiteral("COALESCE(NULLIF(Y.InDate, ''), B.Date)");
    // Dates are compared as texts cut to the length of the period, 7 characters for a month and 10
    // for a day. That works because year, month and day stand in this order with leading zeros.
    // The bounds must have the same length, or the last month or day would be cut off.
    QString where = QStringLiteral("(IFNULL(B.CompanyID, '') IN ('', ?)) AND substr(IFNULL(%1, ''), 1, %2) >= ? AND "
                                   "substr(IFNULL(%1, ''), 1, %2) <= ?")
                        .arg(inDay)
                        .arg(len);
    // A class takes part only in orders where its payer's total is not 0. An order with a single
    // charge of that payer but no total for it is left out.
    if (cls >= 1)
        where += QStringLiteral(" AND IFNULL(Y.%1SumTo, 0) <> 0").arg(QLatin1String(payers[cls - 1]));
    return QStringLiteral(
               "WITH O AS MATERIALIZED (SELECT B.*, Y.*, %1 AS InDay, (IFNULL(Y.BillStep, 0) >= 5 AND "
               "IFNULL(Y.CheckOutDate, '') <> '') AS Settled, substr(IFNULL(Y.CheckOutDate, ''), 1, 10) AS OutDay "
               "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE B.BillType BETWEEN 251 AND 255 AND "
               "B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' AND IFNULL(B.OldAbolish, 'F') <> 'T' AND %2), "
               "D AS MATERIALIZED (SELECT substr(InDay, 1, %3) AS Per, OutDay, COUNT(*) AS N FROM O WHERE Settled GROUP BY 1, 2), "
               "I AS MATERIALIZED (SELECT substr(InDay, 1, %3) AS Per, substr(InDay, 1, 10) AS Day, COUNT(*) AS N FROM O GROUP BY 1, 2), "
               "P AS (SELECT substr(Y.InDay, 1, %3) AS InDate, COUNT(DISTINCT substr(Y.InDay, 1, 10)) AS DayCount, "
               "COUNT(*) AS AllNum, SUM(Y.Settled) AS CheckOutNum, %4 FROM O Y GROUP BY 1) "
               "SELECT InDate, DayCount, "
               "(SELECT OutDay FROM D WHERE D.Per = P.InDate ORDER BY N DESC, OutDay LIMIT 1) AS MaxCheckOutDate, "
               "IFNULL((SELECT N FROM D WHERE D.Per = P.InDate ORDER BY N DESC LIMIT 1), 0) AS MaxCheckOutNum, AllNum, "
               "(SELECT Day FROM I WHERE I.Per = P.InDate ORDER BY N DESC, Day LIMIT 1) AS MaxInDate, "
               "(SELECT N FROM I WHERE I.Per = P.InDate ORDER BY N DESC LIMIT 1) AS MaxAllNum, "
               "ROUND(CheckOutNum * 1.0 / DayCount, 2) AS CheckOutAvg, ROUND(AllNum * 1.0 / DayCount, 2) AS AllNumAvg, "
               "ROUND(PartAmount / DayCount, 2) AS PartAmountAvg, CheckOutNum, "
               "ROUND(CheckOutNum * 100.0 / AllNum, 2) AS CheckOutRate, %5 FROM P ORDER BY InDate")
        .arg(inDay, where)
        .arg(len)
        .arg(inner.join(QStringLiteral(", ")), outer.join(QStringLiteral(", ")));
}

// Awkward orders for the settlement statistic: one without an in-date (its bill date counts), one
// settled in step but without a settlement date, every payer and extra charge with fractions,
// nulls and negatives, another company's and a reversed one. Each class and period kind gives
// what the statement over the orders' whole rows gave.
TEST_F(RepairQueryMethods, TheSettlementStatisticIsThatOverTheOrdersWholeRows)
{
    // Unlike order, this leaves the bill's date and the in-date independent of each other, so an
    // order can lack an in-date. Values passed in replace the defaults of the same name.
    const auto add = [&](const char* number, std::initializer_list<std::pair<const char*, QVariant>> bill,
                         std::initializer_list<std::pair<const char*, QVariant>> ext) {
        QVariantMap b{{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("Draft"), 2},
                      {QStringLiteral("PersonID"), clerk}};
        for (const auto& [k, v] : bill)
            b.insert(QString::fromLatin1(k), v);
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carA)}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        repairseed::addOrder(*db, 251, b, y);
    };
    // There is no in-date, so it counts on 7 December. It has another customer charge of 2.05 but
    // no customer total, so class 1 leaves it out. It is also the one order here with a total for
    // payer P, which gives class 4 its rows.
    add("S-1", {{"Date", "2026-12-07 09:00:00"}, {"SumTo", 10.1}},
        {{"BillStep", 7}, {"CheckOutDate", "2026-12-08 10:00:00"}, {"IRepairSumTo", 0.1}, {"ISumTo", 0.2},
         {"PPartSumTo", 0.7}, {"PSumTo", 0.7}, {"ManageSumTo", 1.25}, {"DeductionSumTo", -3.3}, {"COtherSumTo", 2.05}});
    // Step 5 alone does not make an order settled; the settlement date is empty, so its amounts go
    // into the All sums and not into the Part sums. The in-date is given but empty and must fall
    // back to the bill's date like a missing one.
    add("S-2", {{"Date", "2026-12-07 15:00:00"}, {"SumTo", -4.4}},
        {{"BillStep", 5}, {"InDate", QString()}, {"CheckOutDate", QString()}, {"CRepairSumTo", -4.4}, {"CSumTo", -4.4},
         {"WEntrustSumTo", 1.0 / 3}, {"WSumTo", 1.0 / 3}});
    // Two payers share this order, so it counts in class 0 and in both classes 1 and 2, each with
    // its own part.
    add("S-3", {{"Date", "2026-12-09 08:00:00"}, {"SumTo", 7.77}},
        {{"BillStep", 9}, {"InDate", "2026-12-09 08:30:00"}, {"CheckOutDate", "2026-12-09 12:00:00"},
         {"CMaterialSumTo", 3.33}, {"IOutBuySumTo", 4.44}, {"CSumTo", 3.33}, {"ISumTo", 4.44}, {"IncSumTo", 0.01}});
    // The order of another company must not appear; its 99 would raise the sums of December
    // visibly.
    add("S-4", {{"Date", "2026-12-09 08:00:00"}, {"SumTo", 99.0}, {"CompanyID", QStringLiteral("00009")}},
        {{"BillStep", 9}, {"CheckOutDate", "2026-12-09 12:00:00"}, {"CSumTo", 99.0}});
    // Settled and dated, but reversed, so it has to stay out of counts and sums.
    add("S-5", {{"Date", "2026-12-10 08:00:00"}, {"SumTo", 5.0}, {"Abolish", QStringLiteral("T")}},
        {{"BillStep", 9}, {"CheckOutDate", "2026-12-10 12:00:00"}, {"CSumTo", 5.0}});
    for (const bool monthly : {false, true})
        for (int cls = 0; cls <= 4; ++cls) {
            // The period starts with the last day of November so that WX-0 is included and the
            // monthly run has two months to group.
            const QString from = monthly ? QStringLiteral("2026-11") : QStringLiteral("2026-11-30");
            const QString to = monthly ? QStringLiteral("2026-12") : QStringLiteral("2026-12-31");
            const std::string what = (monthly ? "month class " : "day class ") + std::to_string(cls);
            wire::Packet before;
            QString error;
            // The length passed here has to fit the bounds above: 7 for texts such as 2026-12, 10
            // for full dates.
            ASSERT_TRUE(store::queryPacket(db->handle(), rqSettlementOverWholeOrders(cls, monthly ? 7 : 10),
                                           {kRqCompany, from, to}, &before, &error))
                << error.toStdString();
            qint64 result = -1;
            // The class number picks its letter from ACIWP, so 0 sends A for all and 3 sends W.
            // The reference statement gets the number, the method the letter.
            const wire::Packet after = run(10193, {monthly ? QStringLiteral("M") : QStringLiteral("D"),
                                                   QString(QStringLiteral("ACIWP")[cls]), from, to}, &result);
            EXPECT_EQ(result, 0) << what;
            // Two empty packets would compare as equal, so the reference must have rows for each
            // class and period kind.
            EXPECT_FALSE(before.rows.isEmpty()) << what;
            expectSamePacket(after, before, what);
        }
}

// The items per worker, group and work type give what the statement joining every car and person
// gave, two orders sharing a car and lines without a name of their own included.
TEST_F(RepairQueryMethods, TheItemStatisticIsThatOfTheStatementJoiningCarsAndPeople)
{
    const qint64 repairItem = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("LongName"), rq("保养套餐")}});
    // The line has no name, work type or group of its own. It takes its name from the repair item
    // and falls into the empty group for two of the three groupings.
    repairseed::addLine(*db, 2, released, {{QStringLiteral("RepairID"), repairItem}, {QStringLiteral("Quantity"), 0.1},
                                           {QStringLiteral("DiscountSumTo"), 0.2}, {QStringLiteral("Work1ANAME"), rq("张师傅")}});
    // The same item name as in WX-3, under another work type and order. By work type the two stay
    // apart, while by group and by main worker they merge into one row.
    item(settled, rq("四轮定位"), rq("美容"), rq("二组"), 0.7, 0.35);
    // Three orders whose extension rows were written in the reverse order of the bills: their
    // hours add up to another last digit in that order.
    const double hours[] = {0.1, 0.2, 0.3};
    for (int i = 0; i < 3; ++i) {
        // The bills get rising ids while IndexID falls from 9000 to 8998, so walking the extension
        // table by its key meets the three orders backwards.
        const qint64 id = repairseed::addOrder(
            *db, 251, {{QStringLiteral("Number"), QStringLiteral("R-%1").arg(i)}, {QStringLiteral("Draft"), 2},
                       {QStringLiteral("Date"), QStringLiteral("2026-12-05 08:00:00")}},
            {{QStringLiteral("IndexID"), 9000 - i}, {QStringLiteral("BillStep"), 9},
             {QStringLiteral("CheckOutDate"), QStringLiteral("2026-12-05 10:00:00")}});
        item(id, rq("补漆"), rq("钣金"), rq("三组"), hours[i], hours[i]);
    }
    // The joins to cars and people select nothing that is shown; they are left joins, so a missing
    // car or person drops no line. Rows are grouped by the expression at %1 and the item name. The
    // two rates are shares of the total over all groups, with 0 when that total is 0. The binds
    // are company, first day and last day.
    const QString joined = QStringLiteral(
        "WITH S AS (SELECT %1 AS Statistic, COALESCE(NULLIF(L.RepairName, ''), R.LongName, '') AS RLongName, COUNT(*) AS "
        "StatisticCount, SUM(IFNULL(L.Quantity, 0)) AS Quantity, SUM(IFNULL(L.DiscountSumTo, 0)) AS DiscountSumTo "
        "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
        "LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID "
        "LEFT JOIN AAAAABY PC ON PC.SelfID = Y.PClientID LEFT JOIN AAAAADG OP ON OP.SelfID = Y.ActionerID "
        "LEFT JOIN AAAAADG QC ON QC.SelfID = Y.CheckOverID JOIN AAAABXQ L ON L.BillID = B.BillID "
        "LEFT JOIN AAAACAI R ON R.IndexID = L.RepairID WHERE B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND "
        "IFNULL(B.Abolish, 'F') <> 'T' AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(Y.BillStep, 0) >= 5 AND "
        "IFNULL(Y.CheckOutDate, '') <> '' AND (IFNULL(B.CompanyID, '') IN ('', ?)) AND "
        "substr(IFNULL(Y.CheckOutDate, ''), 1, 10) >= ? AND substr(IFNULL(Y.CheckOutDate, ''), 1, 10) <= ? GROUP BY 1, 2) "
        "SELECT S.*, CASE WHEN (SELECT SUM(Quantity) FROM S) = 0 THEN 0 ELSE ROUND(Quantity * 100.0 / (SELECT SUM(Quantity) FROM S), 2) "
        "END AS QuantityRate, CASE WHEN (SELECT SUM(DiscountSumTo) FROM S) = 0 THEN 0 ELSE ROUND(DiscountSumTo * 100.0 / "
        "(SELECT SUM(DiscountSumTo) FROM S), 2) END AS DiscountSumToRate FROM S ORDER BY 1, 2");
    // The position is the value the method expects as its first argument: 0 for the work type, 1
    // for the group, 2 for the main worker.
    const char* const groups[] = {"IFNULL(L.WorkTypeName, '')", "IFNULL(L.GroupAName, '')", "IFNULL(L.Work1ANAME, '')"};
    for (int way = 0; way < 3; ++way) {
        wire::Packet before;
        QString error;
        ASSERT_TRUE(store::queryPacket(db->handle(), joined.arg(QLatin1String(groups[way])),
                                       {kRqCompany, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31")}, &before, &error))
            << error.toStdString();
        // Guards against a period or condition that selects next to nothing, which would make the
        // comparison below pass too easily.
        EXPECT_GE(before.rows.size(), 3) << way;
        const wire::Packet after = run(10198, {way, 0, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31")});
        expectSamePacket(after, before, "way " + std::to_string(way));
    }
}

// Each block calls one statistic and checks its groups with their counts, sums or percentages. The
// periods differ: released orders go by the out-date, arrivals by the in-date, labour and
// performance by the settlement.
TEST_F(RepairQueryMethods, TheGroupStatisticsCountAndShareTheirOrders)
{
    // Released per maker; taken in per day, one car's orders of a day merged or not.
    wire::Packet p = run(10160, {QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31"), 0, 3});
    // WX-3 and WX-0 are the released orders and both belong to car A, so its maker has 2 orders
    // and 100 percent. Car B's WX-2 is settled but has not left.
    EXPECT_EQ(column(p, "Statistic"), QStringList{rq("大众")});
    EXPECT_EQ(column(p, "OutCount"), QStringList{QStringLiteral("2")});
    EXPECT_DOUBLE_EQ(cell(p, 0, "OutCountPercent").toDouble(), 100.0);
    // Grouped by car type, WX-1 and WX-3 fall to one car, WX-2 and KX-1 to the other. Neither car
    // came in twice on one day, so merging the orders of a day leaves the counts at 2 and 2.
    p = run(10159, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, 4, 1});
    EXPECT_EQ(column(p, "Statistic"), (QStringList{rq("凯美瑞"), rq("帕萨特")}));
    EXPECT_DOUBLE_EQ(total(p, "OutCountPercent"), 100.0);
    EXPECT_EQ(column(p, "OutCount"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    // Labour per work type over the settled orders.
    p = run(10161, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0});
    EXPECT_EQ(column(p, "Statistic"), QStringList{rq("机修")});
    // Hours and sums come from the items here: 3 + 1 hours, and 100 + 200 in money. The stored
    // labour of the two orders would give 330.
    EXPECT_DOUBLE_EQ(cell(p, 0, "Quantity").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(cell(p, 0, "SumTo").toDouble(), 300.0);
    // Performance per clerk in the claim account: only the claim's charges.
    p = run(10158, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 3, 0});
    EXPECT_EQ(column(p, "Statistic"), QStringList{rq("李接车")});
    // The claim's share of WX-2 is 30. The extra charge of 5 on the same order does not belong to
    // that class, so it reads 0 on the next check.
    EXPECT_DOUBLE_EQ(cell(p, 0, "SumTo").toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(cell(p, 0, "IncSumTo").toDouble(), 0.0);
    // Items per main worker with their shares.
    p = run(10198, {2, 0, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31")});
    EXPECT_EQ(column(p, "RLongName").size(), 2);
    // December has two items worth 100 and 200. Their rounded shares of 33.33 and 66.67 still add
    // up to 100.
    EXPECT_DOUBLE_EQ(total(p, "DiscountSumToRate"), 100.0);
}

// Two kinds of refusal are told apart. A missing right comes back as an error in the reply with no
// rows to pull; a bad argument comes back without an error but with a negative result.
TEST_F(RepairQueryMethods, AnOperatorWithoutTheWindowsRightGetsNothingPrepared)
{
    auto clerkCh = login(kRqClerkOp, QStringLiteral("pw"));
    // The arguments are well formed and of the kind that other tests use with success, so the
    // operator's rights are the one reason left for a refusal.
    const struct {
        int disp;
        QVariantList args;
    } refused[] = {
        {10130, {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                 QString(), QString(), 0, QString(), QString()}},
        {10026, {inShop, 5}},
        {10149, {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0}},
        {10193, {QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("2026-12"), QStringLiteral("2026-12")}},
    };
    for (const auto& r : refused) {
        // The argument list is put together by hand because run would report the expected error as
        // a failure. It has to keep the same shape: operator, company, the method's own, and the
        // place for the result.
        QVariantList args = r.args;
        args.prepend(kRqCompany);
        args.prepend(kRqClerkOp);
        args << 0;
        const wire::Reply reply = call(*clerkCh, r.disp, args);
        EXPECT_FALSE(reply.error.isEmpty()) << r.disp;
        // An error alone is not enough: rows prepared before the refusal could still be fetched by
        // the client, so the provider must be empty as well.
        EXPECT_TRUE(pulled(*clerkCh, QStringLiteral("QueryProvider")).rows.isEmpty()) << r.disp;
    }
    // The step list needs only the order type's view right.
    EXPECT_EQ(run(10168, {251, 2}, nullptr, clerkCh.get()).rows.size(), 1);
    // A settlement letter that is no account class is refused with the input code.
    qint64 result = 0;
    // Sent on the administrator's channel, so rights play no part and the letter X is what is
    // refused. The result starts at 0, so -103 must have come from the reply.
    run(10193, {QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("2026-12"), QStringLiteral("2026-12")}, &result);
    EXPECT_EQ(result, -103);
}

} // namespace
