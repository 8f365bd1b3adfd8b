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

} // namespace
