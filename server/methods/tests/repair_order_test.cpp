// The repair-order loads over an in-process connection: the master row with the car, owner and
// the names of the picked people; the lines of each grid kind with the names of their records;
// orders of another type, missing orders and operators without the type's right.
#include "RepairMethodsFixture.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

namespace {

// The administrator. SetUp logs it in with an empty password and gives it no rights, yet its loads
// of type 251 and its record kinds are expected to succeed. It is the counterpart to the clerk,
// whose rights are listed one by one.
const QString kRoAdmin = QStringLiteral("00000");
const QString kRoClerk = QStringLiteral("00001");
const QString kRoPassword = QStringLiteral("pw");
// The same text as the clerk's id, but in another role: calls take the operator first and the
// company second. Swapping the two would not show in the clerk's calls, while in the
// administrator's it would.
const QString kRoCompany = QStringLiteral("00001");

// Before each test SetUp starts a server, seeds the records and one order of type 251 that points
// at them, and opens an administrator channel. The order starts without any lines, so a test adds
// those it counts. A check takes two steps: call() runs a numbered method and gives its result
// code or error, then pulled() fetches the rows that call prepared on the same channel.
class RepairOrderMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startServer would leave just that function. The macro ends SetUp
        // as well, so the seeding below does not go on with a database that was never opened.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("ro")));
        // The clerk may open quick-service orders (255) only.
        addOperator(kRoClerk, kRoPassword, {{255, 1}});
        owner = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        // Owner and insurer are rows of the same table, reached from the order through ClientID
        // and PClientID. The telephone is given to the insurer alone, so the PTelephone of 95511
        // has to come from this row and not from the owner's.
        insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("I01"), QStringLiteral("平安保险"),
                       {{QStringLiteral("Telephone"), QStringLiteral("95511")}});
        employee = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("接车员甲"));
        part = tree(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), QStringLiteral("机油滤清器"),
                    {{QStringLiteral("Standard"), QStringLiteral("W712")}});
        stock = tree(QStringLiteral("AAAAAEO"), QStringLiteral("K01"), QStringLiteral("配件库"));
        // The car's ClientID and the order's ClientID both name the owner, so mLongName is 王五 by
        // either path.
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                     {QStringLiteral("VINNumber"), QStringLiteral("LSV123")},
                                     {QStringLiteral("ClientID"), owner},
                                     {QStringLiteral("CarTypeName"), QStringLiteral("帕萨特")}});
        item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                     {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                      {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
        fault = repairseed::insertRow(*db, QStringLiteral("AAAACAR"),
                                      {{QStringLiteral("CodeName"), QStringLiteral("Q01")},
                                       {QStringLiteral("LongName"), QStringLiteral("漏油")}});
        accountClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                             {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                              {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                              {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        // addOrder takes two lists of fields, first those of the bill in general, then those of
        // the repair. PlanOverDate and CardNo are left out of both, and the master-row test relies
        // on that when it expects them empty.
        order = repairseed::addOrder(*db, 251,
                                     {{QStringLiteral("Number"), QStringLiteral("WX-0001")},
                                      {QStringLiteral("Date"), QStringLiteral("2026-03-01 08:30:00")},
                                      {QStringLiteral("PersonID"), employee},
                                      {QStringLiteral("ClientID"), owner},
                                      {QStringLiteral("SumTo"), 388.5}},
                                     {{QStringLiteral("CarID"), QString::number(car)},
                                      {QStringLiteral("BillStep"), 3},
                                      {QStringLiteral("InMileage"), 12345.5},
                                      {QStringLiteral("PClientID"), insurer},
                                      {QStringLiteral("CRepairSumTo"), 120.0},
                                      {QStringLiteral("GuestMemo"), QStringLiteral("异响")}});
        admin = login(kRoAdmin, QString());
    }

    // Ids of tree records are texts, ids of the other rows are integers. The car's id goes through
    // QString::number because the order stores CarID as text.
    QString owner, insurer, employee, part, stock;
    qint64 car = 0, item = 0, fault = 0, accountClass = 0, order = 0;
};

// The row is checked by column name, so the order of the columns does not matter. The prefixes
// tell the joins apart: c is the car, m the owner, ad the employee from PersonID and p the insurer
// from PClientID.
TEST_F(RepairOrderMethods, MasterRowCarriesTheOrderItsCarAndTheNamesOfItsPeople)
{
    // 10008 takes the operator, the company, the order id, the type and a last 0. A code of 0
    // means the order was found. ASSERT stops here on failure, since the rows pulled next would
    // mean nothing.
    ASSERT_EQ(code(call(*admin, 10008, {kRoAdmin, kRoCompany, order, 251, 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1u);
    // Cells are compared as text, so numbers must match in their printed form: 120.0 was stored
    // and "120" is expected, while 388.5 and 12345.5 keep their one decimal.
    const struct {
        const char* field;
        QString value;
    } expected[] = {
        {"Number", QStringLiteral("WX-0001")},  {"BillStep", QStringLiteral("3")},
        {"cLongName", QStringLiteral("沪A12345")}, {"VINNumber", QStringLiteral("LSV123")},
        {"mLongName", QStringLiteral("王五")},     {"CarTypeName", QStringLiteral("帕萨特")},
        {"adLongName", QStringLiteral("接车员甲")}, {"pLongName", QStringLiteral("平安保险")},
        {"PTelephone", QStringLiteral("95511")},  {"InMileage", QStringLiteral("12345.5")},
        {"CRepairSumTo", QStringLiteral("120")},  {"SumTo", QStringLiteral("388.5")},
        {"GuestMemo", QStringLiteral("异响")},     {"CarID", QString::number(car)},
        // Not kept for this order: empty, never missing.
        {"PlanOverDate", QString()},              {"wLongName", QString()},
        {"CardNo", QString()},
    };
    for (const auto& e : expected)
        EXPECT_EQ(cell(p, 0, e.field), e.value) << e.field;

    // The type 0 of the master-record loader finds the order of any repair type.
    ASSERT_EQ(code(call(*admin, 10008, {kRoAdmin, kRoCompany, order, 0, 0})), 0);
    EXPECT_EQ(pulled(*admin).rows.size(), 1u);
}

TEST_F(RepairOrderMethods, MissingOrdersAndOtherTypesGiveNoRow)
{
    // A bill of type 11 in the table of bills. Type 0 accepts an order of any repair type, so this
    // case shows that it still does not accept a bill outside those types.
    const qint64 sale = repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), 11}});
    const struct {
        const char* what;
        qint64 billId;
        int billType;
    } cases[] = {
        {"no such order", 987654, 251},
        {"an order asked as another repair type", order, 252},
        {"a bill that is no repair order", sale, 0},
        {"bill id 0", 0, 251},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code(call(*admin, 10008, {kRoAdmin, kRoCompany, c.billId, c.billType, 0})), -1) << c.what;
        EXPECT_EQ(pulled(*admin).rows.size(), 0u) << c.what;
        // 10009 has one argument more than 10008: the grid kind, here 2, stands between the type
        // and the last 0.
        EXPECT_EQ(code(call(*admin, 10009, {kRoAdmin, kRoCompany, c.billId, c.billType, 2, 0})), -1) << c.what;
        EXPECT_EQ(pulled(*admin).rows.size(), 0u) << c.what;
    }
}

// Two kinds of refusal are told apart. Asking for a type without its right gives an error text;
// asking with a permitted type for an order of another type gives code -1 and no row, just as if
// the order did not exist.
TEST_F(RepairOrderMethods, TheTypesRightDecidesOnTheServer)
{
    // The clerk gets a channel of its own, because the operator named in a call is checked against
    // the one logged in on that channel.
    auto clerk = login(kRoClerk, kRoPassword);
    EXPECT_FALSE(call(*clerk, 10008, {kRoClerk, kRoCompany, order, 251, 0}).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 10009, {kRoClerk, kRoCompany, order, 251, 2, 0}).error.isEmpty());
    // Asking as 255 does not pass the right of 255 on to an order of 251.
    EXPECT_EQ(code(call(*clerk, 10008, {kRoClerk, kRoCompany, order, 255, 0})), -1);
    EXPECT_EQ(pulled(*clerk).rows.size(), 0u);
    // Another operator's id in the first argument is refused.
    EXPECT_FALSE(call(*clerk, 10008, {kRoAdmin, kRoCompany, order, 255, 0}).error.isEmpty());

    // The counterpart to the refusals: an order that really is of type 255 loads for the same
    // clerk. Without it the test would also pass if the clerk could load nothing at all.
    const qint64 quick = repairseed::addOrder(*db, 255, {{QStringLiteral("Number"), QStringLiteral("KX-1")}}, {});
    EXPECT_EQ(code(call(*clerk, 10008, {kRoClerk, kRoCompany, quick, 255, 0})), 0);
    EXPECT_EQ(cell(pulled(*clerk), 0, "Number"), QStringLiteral("KX-1"));
}

// 10009 returns the number of lines as its code, so 2, 1 and 0 are good answers here and -1 is the
// refusal. The rows carry the line's own fields beside the names looked up from the records it
// points to.
TEST_F(RepairOrderMethods, GridLinesComeWithTheNamesOfTheirRecordsInSavedOrder)
{
    using namespace server::repairorder;
    repairseed::addLine(*db, kRepairItems, order,
                        {{QStringLiteral("RepairID"), item}, {QStringLiteral("AccountTypeID"), accountClass},
                         {QStringLiteral("TroubleID"), fault}, {QStringLiteral("Quantity"), 1.5},
                         {QStringLiteral("Price"), 80.0}, {QStringLiteral("SumTo"), 120.0},
                         {QStringLiteral("RepairName"), QStringLiteral("换机油(全合成)")},
                         {QStringLiteral("Work2BNAME"), QStringLiteral("技师乙")}});
    // A line that points to no record must still be listed, with empty names. A lookup that
    // dropped lines without a match would turn the expected 2 into 1.
    repairseed::addLine(*db, kRepairItems, order, {{QStringLiteral("Quantity"), 2.0}});
    repairseed::addLine(*db, kIssuedParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("StockID"), stock},
                         {QStringLiteral("AccountTypeID"), accountClass}, {QStringLiteral("Quantity"), 2.0},
                         {QStringLiteral("Price"), 35.0}, {QStringLiteral("STBillID"), 77},
                         {QStringLiteral("STBillDETAILID"), 3}});
    // Lines of another order stay out.
    const qint64 other = repairseed::addOrder(*db, 251, {}, {});
    // If the order were not part of the condition, this line would raise the count of repair items
    // from 2 to 3.
    repairseed::addLine(*db, kRepairItems, other, {{QStringLiteral("Quantity"), 9.0}});

    ASSERT_EQ(code(call(*admin, 10009, {kRoAdmin, kRoCompany, order, 251, kRepairItems, 0})), 2);
    wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(cell(p, 0, "rCodeName"), QStringLiteral("J01"));
    EXPECT_EQ(cell(p, 0, "rLongName"), QStringLiteral("更换机油"));
    // The order's own wording and the record's name stay in separate columns here: RepairName is
    // 换机油(全合成) while rLongName is 更换机油. Record kind D in the next test merges them instead.
    EXPECT_EQ(cell(p, 0, "RepairName"), QStringLiteral("换机油(全合成)"));
    EXPECT_EQ(cell(p, 0, "acLongName"), QStringLiteral("客户付费"));
    EXPECT_EQ(cell(p, 0, "acAccountCode"), QStringLiteral("C"));
    EXPECT_EQ(cell(p, 0, "tLongName"), QStringLiteral("漏油"));
    EXPECT_EQ(cell(p, 0, "Quantity"), QStringLiteral("1.5"));
    EXPECT_EQ(cell(p, 0, "Work2BNAME"), QStringLiteral("技师乙"));
    EXPECT_EQ(cell(p, 1, "Quantity"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 1, "rLongName"), QString());
    // The ids are compared as numbers, since as text "10" would sort before "9". A smaller id in
    // the first row means the lines come in the order they were saved.
    EXPECT_LT(cell(p, 0, "BillDetailID").toLongLong(), cell(p, 1, "BillDetailID").toLongLong());

    ASSERT_EQ(code(call(*admin, 10009, {kRoAdmin, kRoCompany, order, 251, kIssuedParts, 0})), 1);
    p = pulled(*admin);
    EXPECT_EQ(cell(p, 0, "pCodeName"), QStringLiteral("P01"));
    EXPECT_EQ(cell(p, 0, "Standard"), QStringLiteral("W712"));
    EXPECT_EQ(cell(p, 0, "sLongName"), QStringLiteral("配件库"));
    // The line stores the part under WareID, and the grid gives it back under PartID.
    EXPECT_EQ(cell(p, 0, "PartID"), part);
    EXPECT_EQ(cell(p, 0, "STBillDETAILID"), QStringLiteral("3"));

    // Every detail kind answers with its columns, also without lines; others keep no lines.
    const struct {
        int kind;
        const char* column;
    } kinds[] = {{kCheckIn, "CheckInName"},      {kRequiredParts, "RequestQuantity"}, {kPlusItems, "PlusCode"},
                 {kAccessories, "AdjunctName"}, {kCompletion, "AdviseMileage"},    {kFreeItems, "FreeQuantity"}};
    // The order has no lines of these kinds, so the code is 0. The packet must still describe its
    // columns, which is why a column of each kind is looked up although there is no row.
    for (const auto& k : kinds) {
        EXPECT_EQ(code(call(*admin, 10009, {kRoAdmin, kRoCompany, order, 251, k.kind, 0})), 0) << k.kind;
        EXPECT_GE(pulled(*admin).fieldIndex(QString::fromLatin1(k.column)), 0) << k.kind;
    }
    EXPECT_EQ(code(call(*admin, 10009, {kRoAdmin, kRoCompany, order, 251, 8, 0})), -1);
}

// 10000 serves several record kinds, chosen by a letter or digit and narrowed by a filter text.
// The counts depend on what has been seeded so far, so a new row belongs after the checks it would
// disturb.
TEST_F(RepairOrderMethods, RecordKindsOfOrdersTheirItemsAndAllotments)
{
    using namespace server::repairorder;
    repairseed::addLine(*db, kRepairItems, order,
                        {{QStringLiteral("RepairID"), item}, {QStringLiteral("AccountTypeID"), accountClass},
                         {QStringLiteral("WorkTypeName"), QStringLiteral("机修")}});
    // This line has its own RepairName, the one before has none. Together they cover both ways
    // kind D fills rLongName.
    repairseed::addLine(*db, kRepairItems, order,
                        {{QStringLiteral("RepairID"), item}, {QStringLiteral("RepairName"), QStringLiteral("换机油(自带)")}});
    const qint64 other = repairseed::addOrder(*db, 255, {{QStringLiteral("Number"), QStringLiteral("KX-9")}}, {});
    repairseed::addLine(*db, kRepairItems, other, {{QStringLiteral("RepairID"), item}});
    // A bill of type 11 that kind 5 must leave out. With it the list would have three rows instead
    // of two.
    repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), 11}, {QStringLiteral("Number"), QStringLiteral("XS-1")}});
    // Only the first mechanic is set, and no share. The list is expected to give CheckOut1Per as 0
    // rather than empty.
    repairseed::insertRow(*db, QStringLiteral("AAAACAG"),
                          {{QStringLiteral("RepairID"), item}, {QStringLiteral("GroupName"), QStringLiteral("一组")},
                           {QStringLiteral("Work1ID"), employee}});
    // The filter is a piece of condition text that starts with AND and names columns through
    // aliases such as A and M. The rows are pulled from BasicProvider, not from the provider
    // pulled() uses by default.
    const auto records = [&](const char* kind, const QString& filter) {
        EXPECT_EQ(code(call(*admin, 10000, {kRoAdmin, kRoCompany, QString::fromLatin1(kind), 0, 4, filter, 0})), 0) << kind;
        return pulled(*admin, QStringLiteral("BasicProvider"));
    };

    // The repair items of one order, by the order's own name where it gave one.
    wire::Packet p = records("D", QStringLiteral(" AND A.BillID = %1").arg(order));
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(cell(p, 0, "rCodeName"), QStringLiteral("J01"));
    EXPECT_EQ(cell(p, 0, "rLongName"), QStringLiteral("更换机油"));
    EXPECT_EQ(cell(p, 0, "acLongName"), QStringLiteral("客户付费"));
    EXPECT_EQ(cell(p, 0, "WorkTypeName"), QStringLiteral("机修"));
    // The line's own name wins over the record's. The first row had none and so fell back to 更换机油.
    EXPECT_EQ(cell(p, 1, "rLongName"), QStringLiteral("换机油(自带)"));
    EXPECT_FALSE(cell(p, 0, "IndexID").isEmpty());

    // Repair orders only, with their car and owner.
    p = records("5", QString());
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("WX-0001"));
    EXPECT_EQ(cell(p, 0, "cLongName"), QStringLiteral("沪A12345"));
    EXPECT_EQ(cell(p, 0, "mLongName"), QStringLiteral("王五"));
    EXPECT_EQ(cell(p, 0, "BillStep"), QStringLiteral("3"));
    EXPECT_EQ(cell(p, 1, "Number"), QStringLiteral("KX-9"));
    EXPECT_EQ(records("5", QStringLiteral(" AND A.BillType = 255")).rows.size(), 1u);

    // Job allotments name their item and mechanics.
    p = records("A", QString());
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(cell(p, 0, "RepairName"), QStringLiteral("更换机油"));
    EXPECT_EQ(cell(p, 0, "Work1Name"), QStringLiteral("接车员甲"));
    EXPECT_EQ(cell(p, 0, "CheckOut1Per"), QStringLiteral("0"));

    // The free items of a member card's type, with what the card's orders used of them.
    const qint64 card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                              {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("CardNo"), QStringLiteral("VIP1")}});
    // A second card type with its own free quantity of 9. If the types were mixed up, CardQuantity
    // would be 9 or there would be a second row instead of the single 5.
    repairseed::insertRow(*db, QStringLiteral("AAAAACW"), {{QStringLiteral("MemberTypeID"), 8}});
    for (const auto& [type, quantity] : {std::pair{7, 5.0}, {8, 9.0}})
        repairseed::insertRow(*db, QStringLiteral("AAAABZS"),
                              {{QStringLiteral("MemberTypeID"), type}, {QStringLiteral("RepairID"), item},
                               {QStringLiteral("FreeType"), 0}, {QStringLiteral("Quantity"), quantity}});
    // VipCardID ties this order to the card, and its date is expected back as LastDate. It is
    // added after the checks of kind 5, as another order of type 255 would raise their counts from
    // 2 to 3 and from 1 to 2.
    const qint64 used = repairseed::addOrder(*db, 255, {{QStringLiteral("VipCardID"), card},
                                                        {QStringLiteral("Date"), QStringLiteral("2026-02-03 10:00:00")}}, {});
    repairseed::addLine(*db, kFreeItems, used, {{QStringLiteral("RepairID"), item}, {QStringLiteral("Quantity"), 2.0}});
    p = records("F", QStringLiteral(" AND M.CardID = %1 AND A.MemberTypeID = 7 ").arg(card));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(cell(p, 0, "rCodeName"), QStringLiteral("J01"));
    // The free quantity of type 7 and what was used of it stay separate: 5 granted, 2 taken by the
    // order above. The list does not give the remaining 3 in either column.
    EXPECT_EQ(cell(p, 0, "CardQuantity"), QStringLiteral("5"));
    EXPECT_EQ(cell(p, 0, "AlreadyQuantity"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "LastDate"), QStringLiteral("2026-02-03 10:00:00"));
    EXPECT_EQ(cell(p, 0, "RepairID"), QString::number(item));

    // A filter on a column the kind does not have is refused.
    EXPECT_FALSE(call(*admin, 10000, {kRoAdmin, kRoCompany, QStringLiteral("D"), 0, 4, QStringLiteral(" AND A.NoSuch = 1"), 0})
                     .error.isEmpty());
}

} // namespace
