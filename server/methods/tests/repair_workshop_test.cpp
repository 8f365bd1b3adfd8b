// The workshop's list of repair orders by the repair filter and the vehicle progress its foreman
// sets: which orders each filter value keeps, the header columns a list row carries, and the
// refusals that store nothing.
#include "RepairMethodsFixture.h"

namespace {

const QString kShopAdmin = QStringLiteral("00000");
const QString kShopClerk = QStringLiteral("00001");
const QString kShopCompany = QStringLiteral("00001");

class RepairWorkshopMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("shop")));
        // The clerk may read repair orders but holds no workshop right.
        addOperator(kShopClerk, QStringLiteral("pw"), {{251, 1}});
        customer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("SelfID"), QStringLiteral("car-1")},
                                                  {QStringLiteral("LongName"), QStringLiteral("粤A12345")},
                                                  {QStringLiteral("VINNumber"), QStringLiteral("LVS1234")},
                                                  {QStringLiteral("ClientID"), customer}});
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
        inShop = order("WX-1", 2, "2026-12-10 09:00:00", {{QStringLiteral("RepairStep"), QStringLiteral("在修")}});
        inShop2 = order("WX-2", 2, "2026-12-12 09:00:00", {{QStringLiteral("OwnNumber"), QStringLiteral("Z-7")}});
        done = order("WX-3", 3, "2026-12-11 09:00:00");
        repairseed::addOrder(*db, 255, {{QStringLiteral("Number"), QStringLiteral("KX-1")}}, {{QStringLiteral("BillStep"), 2}});
        admin = login(kShopAdmin, QString());
    }

    QVariantList filter(int step, const QVariantMap& given = {})
    {
        const auto v = [&](const char* key) { return given.value(QString::fromLatin1(key), QString()); };
        return {kShopAdmin, kShopCompany, 251, given.value(QStringLiteral("car"), 0), v("client"), v("person"),
                v("from"), v("to"), v("vin"), v("plate"), v("number"), v("own"), v("progress"), step, v("service"),
                v("repair"), 0};
    }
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
    const struct {
        const char* what;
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
        const qint64 result = code(call(*admin, 10030, filter(r.step, r.given)));
        const wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
        EXPECT_EQ(result, r.expected.isEmpty() ? -2 : 0) << r.what;
        EXPECT_EQ(numbers(p), r.expected) << r.what;
    }
}

// A list row is a whole header: the board saves an order from it.
TEST_F(RepairWorkshopMethods, ARowCarriesTheOrderHeaderAndItsCar)
{
    ASSERT_EQ(code(call(*admin, 10030, filter(2, {{QStringLiteral("number"), QStringLiteral("WX-1")}}))), 0);
    const wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "BillID"), QString::number(inShop));
    EXPECT_EQ(cell(p, 0, "BillStep"), QStringLiteral("2"));
    EXPECT_EQ(cell(p, 0, "cLongName"), QStringLiteral("粤A12345"));
    EXPECT_EQ(cell(p, 0, "mLongName"), QStringLiteral("王五"));
    for (const char* field : {"ClientID", "PersonID", "CClientID", "VipCardID", "ShouldSumTo", "RepairState", "CarID"})
        EXPECT_NE(cell(p, 0, field), QStringLiteral("<missing>")) << field;
}

TEST_F(RepairWorkshopMethods, TheListRefusesAnotherTypeAndAnOperatorWithoutTheRight)
{
    QVariantList args = filter(2);
    args[2] = 112;
    EXPECT_FALSE(call(*admin, 10030, args).error.isEmpty());
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    args = filter(2);
    args[0] = kShopClerk;
    args[2] = 254;
    EXPECT_FALSE(call(*clerk, 10030, args).error.isEmpty());
}

TEST_F(RepairWorkshopMethods, TheProgressIsSetOnlyOnAnOrderInTheWorkshop)
{
    const auto progress = [&](qint64 id) {
        return scalar(QStringLiteral("SELECT RepairStep FROM AAAABYW WHERE STBillID = ?"), {id}).toString();
    };
    // A text with a quote is stored as it is.
    EXPECT_EQ(code(named(*admin, QStringLiteral("SetRepairCarStep"), {kShopAdmin, kShopCompany, inShop2, QStringLiteral("待'料"), 0})), 0);
    EXPECT_EQ(progress(inShop2), QStringLiteral("待'料"));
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
    EXPECT_EQ(progress(done), QString());
    EXPECT_EQ(progress(inShop), QStringLiteral("在修"));
    auto clerk = login(kShopClerk, QStringLiteral("pw"));
    EXPECT_FALSE(named(*clerk, QStringLiteral("SetRepairCarStep"), {kShopClerk, kShopCompany, inShop, QStringLiteral("待料"), 0}).error.isEmpty());
    EXPECT_EQ(progress(inShop), QStringLiteral("在修"));
}

// A claim takes the source's header and the lines its payer pays, once per payer letter; the
// reimbursement takes every line.
TEST_F(RepairWorkshopMethods, ExtractingAClaimCopiesTheOrderOncePerPayer)
{
    const qint64 cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const qint64 wClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("AccountCode"), QStringLiteral("W")}});
    using namespace server::repairorder;
    repairseed::addLine(*db, kRepairItems, inShop, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("SumTo"), 100.0}});
    repairseed::addLine(*db, kRepairItems, inShop, {{QStringLiteral("AccountTypeID"), wClass}, {QStringLiteral("SumTo"), 60.0}});
    repairseed::addLine(*db, kIssuedParts, inShop, {{QStringLiteral("AccountTypeID"), wClass}, {QStringLiteral("Quantity"), 2.0}});
    const auto extract = [&](const char* letter, const char* number) {
        return code(call(*admin, 10041, {kShopAdmin, kShopCompany, inShop, QString::fromLatin1(letter), QString::fromLatin1(number), 0}));
    };
    const auto lines = [&](qint64 id, const char* table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {id}).toInt();
    };
    const qint64 claim = extract("W", "SP-1");
    ASSERT_GT(claim, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType || '/' || Number || '/' || ClientID FROM AAAAABG WHERE BillID = ?"), {claim}).toString(),
              QStringLiteral("253/SP-1/") + customer);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairBillID || RepairAccountCode FROM AAAABYW WHERE STBillID = ?"), {claim}).toString(),
              QString::number(inShop) + QStringLiteral("W"));
    EXPECT_EQ(lines(claim, "AAAABXQ"), 1);
    EXPECT_EQ(lines(claim, "AAAABYC"), 1);
    EXPECT_EQ(extract("W", "SP-2"), -1) << "a second warranty claim of the same order";
    const qint64 repay = extract("", "BX-1");
    ASSERT_GT(repay, 0);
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
    const qint64 bill = repairseed::insertRow(*db, QStringLiteral("AAAAABG"), {{QStringLiteral("BillType"), 141},
                                                                               {QStringLiteral("Draft"), 2}});
    const auto save = [&](qint64 id, qint64 order, const QString& who, const QString& back = QString()) {
        return code(call(*admin, 15002, {kShopAdmin, kShopCompany, 1, id, order, who, QString(), QString(), QString(),
                                         QString(), 0.0, back, QString(), 0, 0}));
    };
    const auto rows = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM PartsBillExtra")).toInt(); };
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
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(save(bill, inShop, worker, QStringLiteral("质量问题")), 0);
    ASSERT_EQ(save(bill, inShop2, worker, QStringLiteral("质量问题")), 0) << "saved again, the row is replaced";
    EXPECT_EQ(rows(), 1);
    ASSERT_EQ(code(call(*admin, 15001, {kShopAdmin, kShopCompany, bill, 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "QXBillID"), QString::number(inShop2));
    EXPECT_EQ(cell(p, 0, "Number"), QStringLiteral("WX-2"));
    EXPECT_EQ(cell(p, 0, "WorkerName"), QStringLiteral("业务员甲"));
    EXPECT_EQ(cell(p, 0, "QX_OwnNumber"), QStringLiteral("Z-7"));
    EXPECT_EQ(cell(p, 0, "QX_cLongName"), QStringLiteral("粤A12345"));
    EXPECT_EQ(code(call(*admin, 15001, {kShopAdmin, kShopCompany, 99999, 0})), -1);
    EXPECT_EQ(code(call(*admin, 10199, {kShopAdmin, kShopCompany, 99999, QStringLiteral("BXCD"), 0, 0})), -1);
}

} // namespace
