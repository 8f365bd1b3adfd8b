// The inquiry price comparison over an in-process connection: each supplier's latest quote of
// each goods from the stored inquiry bills, the latest purchase beside them, the conditions and
// the rights.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>

namespace inquirycomparetest {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }

// Fixture whose figures the tests below assert by value. Goods 1 has a purchase and quotes from
// two suppliers, goods 2 a single quote, and goods 3 neither, so a changed line here shifts the
// expected rows, prices and counts.
class InquiryCompare : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // startServer asserts internally, and a fatal failure there only leaves that function. The
        // wrapper stops SetUp too, before db and server are used.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 3);
        // The order matters: suppliers[0] is 丙 and suppliers[1] is 丁 in the quotes and
        // expectations below.
        for (const char* name : {"供应商丙", "供应商丁"}) {
            QString id;
            schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
            suppliers << id;
        }
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Bought goods 1 from the seeded supplier at 9.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 9, 90}}).code, 0);
        // Quotes: 丙 goods 1 at 8 then (later) 7, goods 2 at 5; 丁 goods 1 at 7.5, numbered XJ-2.
        ASSERT_GT(inquiry(suppliers[0], {{md.goods[0], 4, 8, 32}, {md.goods[1], 2, 5, 10}}, today(-1)), 0);
        // Dated one day after the quote at 8, so for goods 1 this price of 7 is the one to be
        // shown. Goods 2 is not quoted again, so yesterday's 5 stays its latest.
        ASSERT_GT(inquiry(suppliers[0], {{md.goods[0], 6, 7, 42}}, today()), 0);
        ASSERT_GT(inquiry(suppliers[1], {{md.goods[0], 3, 7.5, 22.5}}, today(), QStringLiteral("XJ-2")), 0);
    }

    // Stores one inquiry bill, header first because the lines need its id, and returns that id, or
    // -1 as soon as a line is refused. It makes no post call.
    qint64 inquiry(const QString& supplier, const QList<GoodsLine>& lines, const QString& date, const QString& number = {})
    {
        QVariantList m = client->masterArgs(105, 0, supplier, md.warehouse, 0, 0, date);
        m[4] = number;
        const qint64 id = client->call(1006, m).last().toLongLong();
        for (const GoodsLine& g : lines)
            if (client->saveGoodsLine(id, 105, supplier, md.warehouse, g, nullptr, 7) < 0)
                return -1;
        return id;
    }
    static QString today(int days = 0) { return QDate::currentDate().addDays(days).toString(Qt::ISODate); }
    // The default begin date of two days ago takes in yesterday's quotes as well as today's. The
    // end date is fixed to today.
    QVariantList args(const QString& user, const QString& goods = {}, const QString& supplier = {}, const QString& begin = today(-2),
                      const QString& number = {}) const
    {
        return {user, QString(), goods, supplier, begin, today(), number, 0};
    }

    posttest::MasterData md;
    QStringList suppliers;
    std::unique_ptr<BillClient> client;
};

TEST_F(InquiryCompare, EachSuppliersLatestQuoteBesideTheLatestPurchase)
{
    const Rows r = withRows(*admin, call(*admin, 1311, args(posttest::kAdmin)), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The code counts the suppliers compared, here 丙 and 丁, not the goods rows. Both happen to be
    // 2 here; the today-only case below separates them.
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(r.rows.size(), 2);
    const QVariantMap& g1 = r.rows[0];
    EXPECT_EQ(g1.value("SelfID").toString(), md.goods[0]);
    EXPECT_EQ(g1.value("IntoClientID").toString(), md.supplier);
    EXPECT_EQ(g1.value("IntoClient").toString(), u("供应商乙"));
    EXPECT_DOUBLE_EQ(g1.value("IntoPrice").toDouble(), 9.0);
    EXPECT_EQ(g1.value("C1ClientName").toString(), u("供应商丙"));
    EXPECT_DOUBLE_EQ(g1.value("C1Price").toDouble(), 7.0); // the later quote
    EXPECT_DOUBLE_EQ(g1.value("C1Quantity").toDouble(), 6.0);
    EXPECT_EQ(g1.value("C2ClientID").toString(), suppliers[1]);
    EXPECT_DOUBLE_EQ(g1.value("C2Price").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(g1.value("AccordCount").toDouble(), 6.0);
    // Goods 2: one quote, no purchase; the second group empty.
    const QVariantMap& g2 = r.rows[1];
    // An absent purchase reads as an empty id, just as an unused supplier group reads as an empty
    // id and price 0.
    EXPECT_EQ(g2.value("IntoClientID").toString(), QString());
    EXPECT_DOUBLE_EQ(g2.value("C1Price").toDouble(), 5.0);
    EXPECT_EQ(g2.value("C2ClientID").toString(), QString());
    EXPECT_DOUBLE_EQ(g2.value("C2Price").toDouble(), 0.0);
}

TEST_F(InquiryCompare, ConditionsAndRights)
{
    struct Case {
        const char* what;
        QString goods, supplier, begin, number;
        // Expected reply code, the number of suppliers with a matching quote; rows is the number
        // of goods. From today on, goods 1 alone is left but both suppliers quoted it, hence 2 and
        // 1.
        qint64 n;
        int rows;
    } cases[] = {
        {"one goods", md.goods[1], {}, today(-2), {}, 1, 1},
        {"one supplier", {}, suppliers[1], today(-2), {}, 1, 1},
        {"today only: 丙's earlier quote of goods 2 drops", {}, {}, today(), {}, 2, 1},
        {"by bill number", {}, {}, today(-2), QStringLiteral("XJ"), 1, 1},
        {"a supplier without quotes", {}, md.customer, today(-2), {}, 0, 0},
        {"a goods without quotes", md.goods[2], {}, today(-2), {}, 0, 0},
    };
    for (const Case& t : cases) {
        const Rows r = withRows(*admin, call(*admin, 1311, args(posttest::kAdmin, t.goods, t.supplier, t.begin, t.number)),
                                QStringLiteral("QueryProvider"));
        EXPECT_EQ(r.code, t.n) << t.what;
        EXPECT_EQ(r.rows.size(), t.rows) << t.what;
    }
    // A date that does not exist is refused with -1, unlike a search that finds nothing, which
    // answers 0.
    EXPECT_EQ(code(call(*admin, 1311, args(posttest::kAdmin, {}, {}, QStringLiteral("2026-02-31")))), -1);
    // Right 562 without 529: no prices; without 562 nothing.
    auto clerk = loginClerk({{562, 1}});
    const Rows r = withRows(*clerk, call(*clerk, 1311, args(QStringLiteral("00001"))), QStringLiteral("QueryProvider"));
    ASSERT_EQ(r.rows.size(), 2);
    // The administrator sees 7 and 9 in this same row, so the zeros come from the missing right
    // and not from the data.
    EXPECT_DOUBLE_EQ(r.rows[0].value("C1Price").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.rows[0].value("IntoPrice").toDouble(), 0.0);
    // This clerk holds some other right, so the call fails for want of 562 and not for an empty
    // rights list. The refusal arrives as an error text instead of a result code.
    auto none = loginClerk({{431, 1}});
    EXPECT_FALSE(call(*none, 1311, args(QStringLiteral("00001"))).error.isEmpty());
}

} // namespace inquirycomparetest
