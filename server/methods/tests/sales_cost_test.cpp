// The sales cost statistics over an in-process connection, on bills real postings wrote: one row
// per sales bill with its amount, cost and discount, reversed bills marked, the conditions
// narrowing the lines, the cost right and the bill's goods lines.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>

namespace salescosttest {

using posttest::BillClient;

QString u(const char* s) { return QString::fromUtf8(s); }

class SalesCost : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Bought at 5 and 2; a sale with a discount of 3, a return, a sale reversed.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        sale = client->saveMaster(115, 3, md.customer, md.warehouse, 32);
        ASSERT_GT(sale, 0);
        ASSERT_GE(client->saveGoodsLine(sale, 115, md.customer, md.warehouse, {md.goods[0], 2, 10, 20}), 0);
        ASSERT_GE(client->saveGoodsLine(sale, 115, md.customer, md.warehouse, {md.goods[1], 3, 4, 12}), 0);
        ASSERT_GE(client->saveMoneyLine(sale, 115, 1011, QStringLiteral("000040000300006"), md.customer, 3), 0);
        ASSERT_EQ(client->post(sale, 115).code, 0);
        ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &reversed).code, 0);
        ASSERT_EQ(client->reverse(reversed).code, 0);
    }

    QVariantList args(const QString& user, const QString& partner = {}, const QString& goods = {}, const QString& begin = today()) const
    {
        return {user, QString(), 1, 0, 2, begin, today(), partner, QString(), QString(), goods, QString(), 0};
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
    qint64 sale = 0, reversed = 0;
};

TEST_F(SalesCost, OneRowPerSalesBillWithCostAndDiscount)
{
    const Rows r = withRows(*admin, call(*admin, 1124, args(posttest::kAdmin)), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.code, 4);
    ASSERT_EQ(r.rows.size(), 4); // the sale, the return, the reversed sale and its red copy
    const QVariantMap& s = r.rows[0];
    EXPECT_EQ(s.value("BillID").toLongLong(), sale);
    EXPECT_EQ(s.value("BillType").toInt(), 115);
    EXPECT_DOUBLE_EQ(s.value(u("销售金额")).toDouble(), 32.0);
    EXPECT_DOUBLE_EQ(s.value(u("销售成本")).toDouble(), 2 * 5 + 3 * 2);
    EXPECT_DOUBLE_EQ(s.value(u("优惠金额")).toDouble(), 3.0);
    EXPECT_EQ(s.value(u("往来单位")).toString(), u("客户甲"));
    EXPECT_EQ(s.value("OldAbolish").toString(), QStringLiteral("F"));
    // The return counts against the sales.
    EXPECT_EQ(r.rows[1].value("BillType").toInt(), 116);
    EXPECT_DOUBLE_EQ(r.rows[1].value(u("销售金额")).toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(r.rows[1].value(u("销售成本")).toDouble(), -5.0);
    // The reversed sale and its red copy cancel out, both marked.
    double amount = 0;
    for (int i : {2, 3}) {
        EXPECT_EQ(r.rows[i].value("OldAbolish").toString(), QStringLiteral("T")) << i;
        amount += r.rows[i].value(u("销售金额")).toDouble();
    }
    EXPECT_DOUBLE_EQ(amount, 0.0);
}

TEST_F(SalesCost, ConditionsRightsAndRefusals)
{
    // A goods narrows the lines summed; a partner, a period without bills.
    struct Case {
        const char* what;
        QString partner, goods, begin;
        int rows;
        double firstAmount;
    } cases[] = {
        {"goods 2 only", {}, md.goods[1], today(), 1, 12},
        {"the customer", md.customer, {}, today(), 4, 32},
        {"the supplier sold nothing", md.supplier, {}, today(), 0, 0},
        {"the root means all", QStringLiteral("00000"), QStringLiteral("00000"), today(), 4, 32},
    };
    for (const Case& t : cases) {
        const Rows r = withRows(*admin, call(*admin, 1124, args(posttest::kAdmin, t.partner, t.goods, t.begin)), QStringLiteral("QueryProvider"));
        ASSERT_EQ(r.rows.size(), t.rows) << t.what;
        if (t.rows)
            EXPECT_DOUBLE_EQ(r.rows[0].value(u("销售金额")).toDouble(), t.firstAmount) << t.what;
    }
    EXPECT_EQ(code(call(*admin, 1124, args(posttest::kAdmin, {}, {}, QStringLiteral("2026-13-40")))), -1);

    // The bill's goods lines with prices as sold.
    Rows lines = withRows(*admin, call(*admin, 1125, {posttest::kAdmin, QString(), 115, sale, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_DOUBLE_EQ(lines.rows[0].value(u("销售数量")).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(lines.rows[0].value(u("销售单价")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(lines.rows[0].value(u("成本单价")).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(lines.rows[1].value(u("成本金额")).toDouble(), 6.0);
    EXPECT_EQ(lines.rows[0].value(u("仓库")).toString(), u("总仓"));
    // Not a sales bill of that type, or none at all.
    EXPECT_EQ(code(call(*admin, 1125, {posttest::kAdmin, QString(), 116, sale, 0})), -1);
    EXPECT_EQ(code(call(*admin, 1125, {posttest::kAdmin, QString(), 115, 0, 0})), -1);

    // Right 431 without 529: the rows without costs; without 431 nothing.
    auto clerk = loginClerk({{431, 1}});
    const Rows c = withRows(*clerk, call(*clerk, 1124, args(QStringLiteral("00001"))), QStringLiteral("QueryProvider"));
    ASSERT_EQ(c.rows.size(), 4);
    EXPECT_DOUBLE_EQ(c.rows[0].value(u("销售成本")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(c.rows[0].value(u("销售金额")).toDouble(), 32.0);
    lines = withRows(*clerk, call(*clerk, 1125, {QStringLiteral("00001"), QString(), 115, sale, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_DOUBLE_EQ(lines.rows[0].value(u("成本金额")).toDouble(), 0.0);
    auto none = loginClerk({{453, 1}});
    EXPECT_FALSE(call(*none, 1124, args(QStringLiteral("00001"))).error.isEmpty());
    EXPECT_FALSE(call(*none, 1125, {QStringLiteral("00001"), QString(), 115, sale, 0}).error.isEmpty());
}

} // namespace salescosttest
