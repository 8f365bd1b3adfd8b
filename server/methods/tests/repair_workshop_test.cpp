// The workshop's list of repair orders by the repair filter and the vehicle progress its foreman
// sets: which orders each filter value keeps, the header columns a list row carries, and the
// refusals that store nothing; the account class kept per line of an auto-parts bill.
#include "RepairMethodsFixture.h"

namespace {

// The clerk's operator id and the company id are the same text, "00001". Only the argument
// position tells them apart: the calls below pass the operator first and the company second.
const QString kShopAdmin = QStringLiteral("00000");
const QString kShopClerk = QStringLiteral("00001");
const QString kShopCompany = QStringLiteral("00001");

// Each test starts from fresh members filled by SetUp: one customer, one car, and three orders of
// type 251, two at step 2 (inShop, inShop2) and one at step 3 (done). Expected lists and row
// positions in the tests depend on these rows, so another seeded order of type 251 would change
// several expectations.
class RepairWorkshopMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer returns from startServer alone. The macro makes
        // SetUp stop as well, so the seeding below does not run against a server that failed to
        // start.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("shop")));
        // The clerk may read repair orders but holds no workshop right.
        addOperator(kShopClerk, QStringLiteral("pw"), {{251, 1}});
        // The customer comes first because its returned id is stored in both the car and each
        // order.
        customer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("SelfID"), QStringLiteral("car-1")},
                                                  {QStringLiteral("LongName"), QStringLiteral("粤A12345")},
                                                  {QStringLiteral("VINNumber"), QStringLiteral("LVS1234")},
                                                  {QStringLiteral("ClientID"), customer}});
        // Adds an order of type 251 with its main row in the first map and its repair fields in
        // the second. The entries of more go in after the defaults, so a BillStep or CarID given
        // there would replace the default. The car's row id is stored as text.
        const auto order = [&](const char* number, int step, const char* date, const QVariantMap& more = {}) {
            QVariantMap ext{{QStringLiteral("BillStep"), step}, {QStringLiteral("CarID"), QString::number(car)}};
            for (auto it = more.begin(); it != more.end(); ++it)
                ext.insert(it.key(), it.value());
            return repairseed::addOrder(*db, 251,
                                        {{QStringLiteral("Date"), QString::fromLatin1(date)},
                                         {QStringLiteral("Number"), QString::fromLatin1(number)},
                                         {QStringLiteral("ClientID"), customer},
                                         {QStringLiteral("Draft"), 2}},
                                        ext);
        };
        // The dates run against the numbers: WX-1 is on the 10th, WX-2 on the 12th and WX-3 on the
        // 11th. Newest first therefore gives WX-2, WX-3, WX-1, which neither insertion order nor
        // number order would produce.
        inShop = order("WX-1", 2, "2026-12-10 09:00:00", {{QStringLiteral("RepairStep"), QStringLiteral("在修")}});
        inShop2 = order("WX-2", 2, "2026-12-12 09:00:00", {{QStringLiteral("OwnNumber"), QStringLiteral("Z-7")}});
        done = order("WX-3", 3, "2026-12-11 09:00:00");
        // An order of type 255 at the same step 2. KX-1 appears in no expected list, so a query
        // that ignored the bill type would fail the list tests.
        repairseed::addOrder(*db, 255, {{QStringLiteral("Number"), QStringLiteral("KX-1")}}, {{QStringLiteral("BillStep"), 2}});
        admin = login(kShopAdmin, QString());
    }

    // Builds the 17 positional arguments of method 10030. The keys of given are names local to
    // this helper, and a misspelt key is silently ignored, leaving that filter unset. Tests that
    // need another operator or bill type overwrite index 0 or index 2 of the result.
    QVariantList filter(int step, const QVariantMap& given = {})
    {
        // A filter that is not given goes out as an empty text; the car, a number, goes out as 0
        // instead.
        const auto v = [&](const char* key) { return given.value(QString::fromLatin1(key), QString()); };
        return {kShopAdmin, kShopCompany, 251, given.value(QStringLiteral("car"), 0), v("client"), v("person"),
                v("from"), v("to"), v("vin"), v("plate"), v("number"), v("own"), v("progress"), step, v("service"),
                v("repair"), 0};
    }
    // Keeps the rows in the order received, so comparing the result with a list checks the sorting
    // as well as the selection. A packet without rows gives an empty list.
    QStringList numbers(const wire::Packet& p)
    {
        QStringList out;
        for (int r = 0; r < p.rows.size(); ++r)
            out << cell(p, r, "Number");
        return out;
    }

    QString customer;
    qint64 inShop = 0, inShop2 = 0, done = 0;
};

TEST_F(RepairWorkshopMethods, TheListKeepsTheOrdersThatMatchEveryGivenValue)
{
    // Both orders at step 2 share the car, so a part of its plate, A123 out of 粤A12345, finds
    // both. The one-day range of the 11th still keeps WX-3, dated 09:00 that day, so the end date
    // is not cut off at midnight. As a LIKE pattern WX_ would match WX-1 and WX-2; the empty
    // expectation requires the underscore to be taken literally.
    const struct {
        const char* what;
        // Step 2 leaves out WX-3, which stands at step 3; step 0 puts no condition on the step.
        int step;
        QVariantMap given;
        QStringList expected;
    } rows[] = {
        {"the workshop", 2, {}, {QStringLiteral("WX-2"), QStringLiteral("WX-1")}},
        {"every step", 0, {}, {QStringLiteral("WX-2"), QStringLiteral("WX-3"), QStringLiteral("WX-1")}},
        {"a part of the plate", 2, {{QStringLiteral("plate"), QStringLiteral("A123")}}, {QStringLiteral("WX-2"), QStringLiteral("WX-1")}},
        {"own number", 2, {{QStringLiteral("own"), QStringLiteral("Z-")}}, {QStringLiteral("WX-2")}},
        {"progress", 2, {{QStringLiteral("progress"), QStringLiteral("在修")}}, {QStringLiteral("WX-1")}},
        {"dates", 0, {{QStringLiteral("from"), QStringLiteral("2026-12-11")}, {QStringLiteral("to"), QStringLiteral("2026-12-11")}},
         {QStringLiteral("WX-3")}},
        {"a wildcard typed is a character", 2, {{QStringLiteral("number"), QStringLiteral("WX_")}}, {}},
        {"the customer", 2, {{QStringLiteral("client"), QStringLiteral("nobody")}}, {}},
    };
    for (const auto& r : rows) {
        // The call returns only a code. The rows are fetched afterwards under the name
        // QueryProvider, so the pull has to follow its own call before the next filter runs.
        const qint64 result = code(call(*admin, 10030, filter(r.step, r.given)));
        const wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
        // A filter that matches nothing answers -2 rather than 0, and the pulled packet must then
        // hold no rows.
        EXPECT_EQ(result, r.expected.isEmpty() ? -2 : 0) << r.what;
        EXPECT_EQ(numbers(p), r.expected) << r.what;
    }
}

// A list row carries what the lists show; the board saves an order from the header its pick reads
// (10008).
TEST_F(RepairWorkshopMethods, ARowCarriesTheOrderAndItsCarAndThePickReadsTheWholeHeader)
{
    ASSERT_EQ(code(call(*admin, 10030, filter(2, {{QStringLiteral("number"), QStringLiteral("WX-1")}}))), 0);
    const wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
    // Fatal, because the checks below read row 0.
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "BillID"), QString::number(inShop));
    EXPECT_EQ(cell(p, 0, "BillStep"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "cLongName"), QStringLiteral("粤A12345"));
    EXPECT_EQ(cell(p, 0, "mLongName"), QStringLiteral("王五"));
    // The fixture's cell text for an absent column is compared here, so this asks only that the
    // list has a CarID column, whatever its value.
    EXPECT_NE(cell(p, 0, "CarID"), QStringLiteral("<missing>"));
    // Method 10008 takes the bill id and leaves its result under the default pull name, not under
    // QueryProvider.
    ASSERT_EQ(code(call(*admin, 10008, {kShopAdmin, kShopCompany, inShop, 0, 0})), 0);
    const wire::Packet header = pulled(*admin);
    ASSERT_EQ(header.rows.size(), 1);
    // SetUp gives several of these fields no value, so the loop checks that the columns are
    // present and not what they hold.
    for (const char* field : {"ClientID", "PersonID", "CClientID", "VipCardID", "ShouldSumTo", "RepairState", "CarID"})
        EXPECT_NE(cell(header, 0, field), QStringLiteral("<missing>")) << field;
}

// Every column of a list row is the order header's own value of it, awkward values included: a
// negative charge, a fraction, empty texts and numbers, an order without a car; a reversed order
// is left out. The list's columns are those the order lists fill and the query totals.
TEST_F(RepairWorkshopMethods, AListRowHoldsTheHeadersValueOfEachOfItsColumns)
{
    // Writes directly to the order's extra row, keyed by STBillID, to get values the seeding does
    // not produce. 1e-7 would turn into zero if a sum were rounded to a few decimals on the way,
    // and the NULL in RepairStep removes the progress SetUp gave WX-1.
    store::Stmt awkward(db->handle(), QStringLiteral("UPDATE AAAABYW SET CRepairSumTo = -12.345, IPartSumTo = 0.1, "
                                                     "CPayPSumTo = 1e-7, InMileage = NULL, OwnNumber = NULL, "
                                                     "RepairStep = NULL WHERE STBillID = ?"));
    awkward.bindAll({inShop});
    awkward.step();
    // Has neither a car nor a customer, so a list query that required a match for either would
    // drop it. Its date, the 13th, is the newest and puts it in row 0.
    const qint64 noCar = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Date"), QStringLiteral("2026-12-13 09:00:00")},
                                               {QStringLiteral("Number"), QStringLiteral("WX-4")},
                                               {QStringLiteral("Draft"), 2}},
                                              {{QStringLiteral("BillStep"), 2}, {QStringLiteral("ManageSumTo"), -3.5}});
    // Matches the filter in type and step and differs from the listed orders by its Abolish mark,
    // so its absence below is owed to that mark.
    repairseed::addOrder(*db, 251,
                         {{QStringLiteral("Number"), QStringLiteral("WX-5")}, {QStringLiteral("Draft"), 2},
                          {QStringLiteral("Abolish"), QStringLiteral("T")}},
                         {{QStringLiteral("BillStep"), 2}});
    // Step 0 is used so that the completed WX-3 is compared too.
    ASSERT_EQ(code(call(*admin, 10030, filter(0))), 0);
    const wire::Packet list = pulled(*admin, QStringLiteral("QueryProvider"));
    // Fixes the row positions the last checks rely on: WX-4 is row 0 and WX-1 is row 3.
    EXPECT_EQ(numbers(list), (QStringList{QStringLiteral("WX-4"), QStringLiteral("WX-2"), QStringLiteral("WX-3"),
                                          QStringLiteral("WX-1")}));
    // The comparison further down walks the columns the list happens to have, so a column dropped
    // from the list would go unnoticed there. This loop names the ones that must be present.
    for (const char* field : {"Number", "OwnNumber", "cLongName", "mLongName", "Telephone", "FactoryName",
                              "ServiceType", "RepairType", "adLongName", "RepairStep", "CarTypeName", "InMileage",
                              "InDate", "PlanOverDate", "CheckOverDate", "OutDate", "SumTo", "RepairBillNumber",
                              "InsureNO", "InsurePersonName", "IsWWWUpload", "WWWNumber", "BillID", "BillStep",
                              "CarID", "BillType", "CRepairSumTo", "PPartSumTo", "WOtherSumTo", "CPayPSumTo",
                              "ManageSumTo", "IncSumTo", "DeductionSumTo"})
        EXPECT_GE(list.fieldIndex(QString::fromLatin1(field)), 0) << field;
    // Reads the full header of each listed order through 10008 and compares it with the list row,
    // so the two queries are held to the same values without repeating each value here.
    for (int r = 0; r < list.rows.size(); ++r) {
        const qint64 id = cell(list, r, "BillID").toLongLong();
        ASSERT_EQ(code(call(*admin, 10008, {kShopAdmin, kShopCompany, id, 0, 0})), 0) << id;
        const wire::Packet header = pulled(*admin);
        ASSERT_EQ(header.rows.size(), 1);
        // The list has to stay narrower than the header; returning the whole header for each row
        // would satisfy the value checks but fail here.
        EXPECT_LT(list.fields.size(), header.fields.size());
        for (int f = 0; f < list.fields.size(); ++f) {
            // Columns are matched by name because the two packets may place them differently. The
            // assertion after it is fatal, since a column missing from the header gives a negative
            // index that must not be used below.
            const int h = header.fieldIndex(list.fields[f].name);
            ASSERT_GE(h, 0) << list.fields[f].name.toStdString();
            // The type is compared apart from the value, so a NULL or a whole number cannot arrive
            // under a different column type in the two packets.
            EXPECT_EQ(list.fields[f].type, header.fields[h].type) << list.fields[f].name.toStdString();
            EXPECT_EQ(list.rows[r][f], header.rows[0][h]) << id << " " << list.fields[f].name.toStdString();
        }
    }
    // The loop above proves only that list and header agree. These last checks compare with the
    // seeded numbers themselves, -12.345 in row 3 and -3.5 in row 0, and would catch both being
    // wrong in the same way.
    const int sum = list.fieldIndex(QStringLiteral("CRepairSumTo"));
    EXPECT_DOUBLE_EQ(list.rows[3][sum].toDouble(), -12.345);
    EXPECT_EQ(cell(list, 0, "BillID"), QString::number(noCar));
    EXPECT_DOUBLE_EQ(list.rows[0][list.fieldIndex(QStringLiteral("ManageSumTo"))].toDouble(), -3.5);
}

TEST_F(RepairWorkshopMethods, TheListRefusesAnotherTypeAndAnOperatorWithoutTheRight)
{
    QVariantList args = filter(2);
    // Index 2 is the bill type. The administrator is refused for 112, so here the type and not the
    // operator is the cause.
    args[2] = 112;
    EXPECT_FALSE(call(*admin, 10030, args).error.isEmpty());
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    args = filter(2);
    args[0] = kShopClerk;
    // The clerk's one right, given in SetUp, is for type 251; asking for 254 must fail. The
    // refusal arrives as an error text on the reply, not as a result code.
    args[2] = 254;
    EXPECT_FALSE(call(*clerk, 10030, args).error.isEmpty());
}

TEST_F(RepairWorkshopMethods, TheProgressIsSetOnlyOnAnOrderInTheWorkshop)
{
    // Reads the stored progress from the table and not through a server method, so a refusal can
    // be shown to have left the row alone. A NULL reads as an empty text.
    const auto progress = [&](qint64 id) {
        return scalar(QStringLiteral("SELECT RepairStep FROM AAAABYW WHERE STBillID = ?"), {id}).toString();
    };
    // A text with a quote is stored as it is.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetRepairCarStep"), {kShopAdmin, kShopCompany, inShop2, QStringLiteral("待'料"), 0})), 0);
    EXPECT_EQ(progress(inShop2), QStringLiteral("待'料"));
    // An order outside the workshop step and an unknown id both answer -1, while a text of 51
    // characters on a valid order answers -2. Callers can thus tell a bad text from a bad order.
    const struct {
        const char* what;
        qint64 id;
        QString text;
        qint64 expected;
    } refused[] = {
        {"completed", done, QStringLiteral("待料"), -1},
        {"no order", 99999, QStringLiteral("待料"), -1},
        {"too long", inShop, QString(51, QLatin1Char('x')), -2},
    };
    for (const auto& r : refused)
        EXPECT_EQ(code(named(*admin, QStringLiteral("SetRepairCarStep"), {kShopAdmin, kShopCompany, r.id, r.text, 0})), r.expected)
            << r.what;
    // Codes alone would not show that nothing was written: the completed order still has no
    // progress, and WX-1 keeps 在修 after the overlong text.
    EXPECT_EQ(progress(done), QString());
    EXPECT_EQ(progress(inShop), QStringLiteral("在修"));
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    // Being allowed to read orders of type 251 does not allow setting their progress, even on an
    // order that is in the workshop.
    EXPECT_FALSE(named(*clerk, QStringLiteral("SetRepairCarStep"), {kShopClerk, kShopCompany, inShop, QStringLiteral("待料"), 0}).error.isEmpty());
    EXPECT_EQ(progress(inShop), QStringLiteral("在修"));
}

// A claim takes the source's header and the lines its payer pays, once per payer letter; the
// reimbursement takes every line.
TEST_F(RepairWorkshopMethods, ExtractingAClaimCopiesTheOrderOncePerPayer)
{
    // Lines refer to their payer by the id of an account class, while the extract call names the
    // payer by the letter in AccountCode. These two rows connect the ids with the letters C and W.
    const qint64 cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const qint64 wClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("AccountCode"), QStringLiteral("W")}});
    using namespace server::repairorder;
    // One repair item for C, one for W, and one issued part for W. A claim for W must therefore
    // take one line of each kind, and a copy of the whole order would take two repair items.
    repairseed::addLine(*db, kRepairItems, inShop, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("SumTo"), 100.0}});
    repairseed::addLine(*db, kRepairItems, inShop, {{QStringLiteral("AccountTypeID"), wClass}, {QStringLiteral("SumTo"), 60.0}});
    repairseed::addLine(*db, kIssuedParts, inShop, {{QStringLiteral("AccountTypeID"), wClass}, {QStringLiteral("Quantity"), 2.0}});
    // A positive result is the id of the new bill and -1 is a refusal, so the one value serves
    // both kinds of check below.
    const auto extract = [&](const char* letter, const char* number) {
        return code(call(*admin, 10041, {kShopAdmin, kShopCompany, inShop, QString::fromLatin1(letter), QString::fromLatin1(number), 0}));
    };
    // The table name cannot be bound as a parameter and is put into the SQL text; the bill id is
    // bound.
    const auto lines = [&](qint64 id, const char* table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {id}).toInt();
    };
    const qint64 claim = extract("W", "SP-1");
    ASSERT_GT(claim, 0);
    // Joins three columns into one text, so a single comparison covers the claim's type 253, the
    // number given in the call and the customer taken over from the source.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType || '/' || Number || '/' || ClientID FROM AAAAABG WHERE BillID = ?"), {claim}).toString(),
              QStringLiteral("253/SP-1/") + customer);
    // The claim remembers its source and payer letter: with a source id of 7 the joined text would
    // be 7W.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairBillID || RepairAccountCode FROM AAAABYW WHERE STBillID = ?"), {claim}).toString(),
              QString::number(inShop) + QStringLiteral("W"));
    // Of the two repair items only the one for W is copied; the C line of 100 stays with the
    // source.
    EXPECT_EQ(lines(claim, "AAAABXQ"), 1);
    EXPECT_EQ(lines(claim, "AAAABYC"), 1);
    // A new number does not help: the pair of source order and letter W already has a claim.
    EXPECT_EQ(extract("W", "SP-2"), -1) << "a second warranty claim of the same order";
    const qint64 repay = extract("", "BX-1");
    ASSERT_GT(repay, 0);
    // The reimbursement is a bill of type 252, and the count below shows it takes both repair
    // items, the C one and the W one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {repay}).toInt(), 252);
    EXPECT_EQ(lines(repay, "AAAABXQ"), 2);
    const struct {
        const char* what;
        qint64 source;
        const char* letter;
        const char* number;
    } refused[] = {{"a completed claim is no source", claim, "P", "SP-3"},
                   {"no number", inShop, "P", ""},
                   {"an unknown letter", inShop, "X", "SP-4"},
                   {"no order", 99999, "P", "SP-5"}};
    // Taken after the two successful extractions. The equal count after the loop shows that a
    // refused extraction leaves no bill header behind.
    const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong();
    for (const auto& r : refused)
        EXPECT_EQ(code(call(*admin, 10041, {kShopAdmin, kShopCompany, r.source, QString::fromLatin1(r.letter),
                                            QString::fromLatin1(r.number), 0})),
                  -1)
            << r.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong(), before);
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    EXPECT_FALSE(call(*clerk, 10041, {kShopClerk, kShopCompany, inShop, QStringLiteral("P"), QStringLiteral("SP-6"), 0}).error.isEmpty());
}

// The extra row of an auto-parts bill names an order in the workshop and a known salesperson;
// anything else stores nothing.
TEST_F(RepairWorkshopMethods, AnAutoPartsBillsExtraRowNamesAnOrderInTheWorkshop)
{
    const QString worker = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("业务员甲"));
    // A bill of type 141, the one the extra row belongs to. The repair order it names is a
    // separate argument of the save.
    const qint64 bill = repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), 141},
                                                                               {QStringLiteral("Draft"), 2}});
    // Fills the positions of method 15002 that these checks do not vary. The bill id comes before
    // the order id; both are qint64, so swapping them would compile without complaint.
    const auto save = [&](qint64 id, qint64 order, const QString& who, const QString& back = QString()) {
        return code(call(*admin, 15002, {kShopAdmin, kShopCompany, 1, id, order, who, QString(), QString(), QString(),
                                         QString(), 0.0, back, QString(), 0, 0}));
    };
    const auto rows = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM PartsBillExtra")).toInt(); };
    // Each case takes a save that would succeed and spoils one argument, so the -1 can be traced
    // to that argument.
    const struct {
        const char* what;
        qint64 bill, order;
        QString worker, back;
    } refused[] = {{"a completed order", bill, done, worker, {}},
                   {"no such bill", 99999, inShop, worker, {}},
                   {"an unknown salesperson", bill, inShop, QStringLiteral("nobody"), {}},
                   {"a return type too long", bill, inShop, worker, QString(51, QLatin1Char('x'))}};
    for (const auto& r : refused)
        EXPECT_EQ(save(r.bill, r.order, r.worker, r.back), -1) << r.what;
    // Checked before the first good save, while any row in the table could only come from a
    // refused one.
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(save(bill, inShop, worker, QStringLiteral("质量问题")), 0);
    // Names the other order this time, so the read below can tell a replaced row from an old one
    // that was kept.
    ASSERT_EQ(save(bill, inShop2, worker, QStringLiteral("质量问题")), 0) << "saved again, the row is replaced";
    EXPECT_EQ(rows(), 1);
    ASSERT_EQ(code(call(*admin, 15001, {kShopAdmin, kShopCompany, bill, 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1);
    // The row shows the second save's order. Its number, own number and plate were never sent with
    // the save; they come from the repair order and its car.
    EXPECT_EQ(cell(p, 0, "QXBillID"), QString::number(inShop2));
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("WX-2"));
    EXPECT_EQ(cell(p, 0, "WorkerName"), QStringLiteral("业务员甲"));
    EXPECT_EQ(cell(p, 0, "QX_OwnNumber"), QStringLiteral("Z-7"));
    EXPECT_EQ(cell(p, 0, "QX_cLongName"), QStringLiteral("粤A12345"));
    // Reading the extra row of an unknown bill is a refusal with -1, not an empty result.
    EXPECT_EQ(code(call(*admin, 15001, {kShopAdmin, kShopCompany, 99999, 0})), -1);
    EXPECT_EQ(code(call(*admin, 10199, {kShopAdmin, kShopCompany, 99999, QStringLiteral("BXCD"), 0, 0})), -1);
}

TEST_F(RepairWorkshopMethods, AnAutoPartsLineKeepsItsAccountClassWhileTheLineExists)
{
    const qint64 classC = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("C01")},
                                                                                {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                                                {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    // The lines below point to this part through its SelfID, part-1, and the list is expected to
    // show the part's columns beside each line.
    repairseed::insertRow(*db, QStringLiteral("AAAAAFT"), {{QStringLiteral("SelfID"), QStringLiteral("part-1")},
                                                          {QStringLiteral("OCodeName"), QStringLiteral("OE-77")},
                                                          {QStringLiteral("FactoryName"), QStringLiteral("博世")},
                                                          {QStringLiteral("PartTypeID"), QStringLiteral("2")},
                                                          {QStringLiteral("CurrencyCarType"), QStringLiteral("通用")}});
    // The second argument is stored as Draft: 1 makes the draft bill and 2 the posted one used
    // below.
    const auto bill = [&](int type, int draft) {
        return repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), type}, {QStringLiteral("Draft"), draft}});
    };
    const auto line = [&](const char* table, qint64 billId) {
        return repairseed::insertRow(*db, QLatin1String(table), {{QStringLiteral("BillID"), billId},
                                                                 {QStringLiteral("WareID"), QStringLiteral("part-1")},
                                                                 {QStringLiteral("Orientation"), 1001}});
    };
    const qint64 draft = bill(141, 1), posted = bill(141, 2);
    // Lines of the draft bill go into AAAAAAR and those of the posted bill into AAAAAAT. Two lines
    // on the draft allow one to have a class while the other has none.
    const qint64 draftLine = line("AAAAAAR", draft), draftLine2 = line("AAAAAAR", draft), postedLine = line("AAAAAAT", posted);
    const auto save = [&](qint64 type, qint64 billId, qint64 lineId, qint64 classId) {
        return code(call(*admin, 10176, {kShopAdmin, kShopCompany, 1, type, billId, lineId, classId, 0}));
    };
    const auto kept = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_BillLineAccountTypes")).toInt(); };
    // A posted bill answers -5 although its line and class are valid, which sets it apart from the
    // -1 given for arguments that do not fit together.
    const struct {
        const char* what;
        qint64 type, bill, line, cls;
        int code;
    } refused[] = {{"another bill type", 142, draft, draftLine, classC, -1},
                   {"no such bill", 141, 99999, draftLine, classC, -1},
                   {"a line of another bill", 141, draft, postedLine, classC, -1},
                   {"an unknown class", 141, draft, draftLine, 99999, -1},
                   {"a posted bill", 141, posted, postedLine, classC, -5}};
    for (const auto& r : refused)
        EXPECT_EQ(save(r.type, r.bill, r.line, r.cls), r.code) << r.what;
    EXPECT_EQ(kept(), 0);
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    EXPECT_FALSE(call(*clerk, 10176, {kShopClerk, kShopCompany, 1, 141, draft, draftLine, classC, 0}).error.isEmpty());
    // The clerk is refused the reading of the classes as well as the saving, here on the draft
    // bill the administrator reads below.
    EXPECT_FALSE(call(*clerk, 10177, {kShopClerk, kShopCompany, QStringLiteral("<BILL_DRAFT>"), draft, 0}).error.isEmpty());

    ASSERT_EQ(save(141, draft, draftLine, classC), 0);
    ASSERT_EQ(save(141, draft, draftLine, classC), 0) << "saved again, the row is replaced";
    // Two saves for the same line leave one stored row, so the table holds at most one class for
    // that line.
    EXPECT_EQ(kept(), 1);
    // The second text names the set of lines to read and the number after it is the bill; an
    // unknown name and an unknown bill are each refused with -1 further down.
    ASSERT_EQ(code(call(*admin, 10177, {kShopAdmin, kShopCompany, QStringLiteral("<BILL_DRAFT>"), draft, 0})), 0);
    const wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 2) << "every line, with or without a class";
    EXPECT_EQ(cell(p, 0, "BillDetailID"), QString::number(draftLine));
    EXPECT_EQ(cell(p, 0, "Orientation"), QStringLiteral("1001"));
    EXPECT_EQ(cell(p, 0, "acCodeName"), QStringLiteral("C01"));
    EXPECT_EQ(cell(p, 0, "acLongName"), QStringLiteral("客户付费"));
    EXPECT_EQ(cell(p, 0, "AccountTypeID"), QString::number(classC));
    EXPECT_EQ(cell(p, 0, "acAccountCode"), QStringLiteral("C"));
    EXPECT_EQ(cell(p, 0, "oCodeName"), QStringLiteral("OE-77"));
    EXPECT_EQ(cell(p, 0, "FactoryName"), QStringLiteral("博世"));
    EXPECT_EQ(cell(p, 0, "PartTypeID"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "CurrencyCarType"), QStringLiteral("通用"));
    // The line without a class is still listed, with 0 in place of a class id and its part columns
    // filled. That 0 is also the value that clears a class when saved.
    EXPECT_EQ(cell(p, 1, "AccountTypeID"), QStringLiteral("0"));
    EXPECT_EQ(cell(p, 1, "oCodeName"), QStringLiteral("OE-77"));
    EXPECT_EQ(code(call(*admin, 10177, {kShopAdmin, kShopCompany, QStringLiteral("<NO_TABLE>"), draft, 0})), -1);
    EXPECT_EQ(code(call(*admin, 10177, {kShopAdmin, kShopCompany, QStringLiteral("<BILL_DRAFT>"), 99999, 0})), -1);

    // A class of 0 clears it; a line or a bill that goes takes its class along.
    ASSERT_EQ(save(141, draft, draftLine2, classC), 0);
    ASSERT_EQ(save(141, draft, draftLine2, 0), 0);
    // Clearing removed the second line's row and left the first line's class in place.
    EXPECT_EQ(kept(), 1);
    ASSERT_EQ(save(141, draft, draftLine2, classC), 0);
    // Two rows are stored at this point. The line is deleted by plain SQL, past the server's
    // methods, so the removal of its class cannot depend on a method being called.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAAR WHERE BillDetailID = %1").arg(draftLine)));
    EXPECT_EQ(kept(), 1);
    // Only the bill row is deleted by this statement, yet the class of its remaining line must go
    // too.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAABG WHERE BillID = %1").arg(draft)));
    EXPECT_EQ(kept(), 0);
}

} // namespace
