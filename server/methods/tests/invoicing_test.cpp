// Invoicing of sales bills over an in-process connection: the bills with their paid, discounted
// and open amounts, the ticked bills under an operator's key and their goods summed for the
// invoice, two operators with the same key kept apart, refused bills and rights.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"

#include <QDate>

namespace invoicingtest {

using posttest::BillClient;

class Invoicing : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 50, 5, 250}, {md.goods[1], 50, 2, 100}}).code, 0);
        // Open: 32 of goods, 10 paid, 2 discount; settled: 10 paid in full.
        open = client->saveMaster(115, 3, md.customer, md.warehouse, 32);
        ASSERT_GE(client->saveGoodsLine(open, 115, md.customer, md.warehouse, {md.goods[0], 2, 10, 20}), 0);
        ASSERT_GE(client->saveGoodsLine(open, 115, md.customer, md.warehouse, {md.goods[1], 3, 4, 12}), 0);
        ASSERT_GE(client->saveMoneyLine(open, 115, 1010, posttest::kCash, md.customer, 10), 0);
        ASSERT_GE(client->saveMoneyLine(open, 115, 1011, QStringLiteral("000040000300006"), md.customer, 2), 0);
        ASSERT_EQ(client->post(open, 115).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 10, &settled).code, 0);
        ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &returned).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &reversed).code, 0);
        ASSERT_EQ(client->reverse(reversed).code, 0);
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
    qint64 mark(wire::Channel& ch, const QString& user, int key, qint64 bill) { return code(call(ch, 1302, {user, QString(), key, double(bill), 0})); }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
    qint64 open = 0, settled = 0, returned = 0;
};

TEST_F(Invoicing, SalesBillsWithWhatIsSettledAndOpen)
{
    const Rows r = withRows(*admin, call(*admin, 1301, {posttest::kAdmin, QString(), md.customer, today(), today(), 0}), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2); // no return, no reversed sale or its red copy
    const QVariantMap& a = r.rows[0];
    EXPECT_EQ(a.value("BillID").toLongLong(), open);
    EXPECT_DOUBLE_EQ(a.value("VchSumTo").toDouble(), 32.0);
    EXPECT_DOUBLE_EQ(a.value("IgnoreSumTo").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(a.value("GatheringSumTo").toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(a.value("BalanceSumTo").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(r.rows[1].value("BalanceSumTo").toDouble(), 0.0);
    EXPECT_EQ(withRows(*admin, call(*admin, 1301, {posttest::kAdmin, QString(), md.supplier, today(), today(), 0}), QStringLiteral("QueryProvider")).rows.size(), 0);
    EXPECT_EQ(code(call(*admin, 1301, {posttest::kAdmin, QString(), QString(), QStringLiteral("x"), today(), 0})), -1);
}

// Several money lines of one kind on a bill are summed, each bill stays one row, and the
// amounts are the bill's own lines summed one by one.
TEST_F(Invoicing, ABillPaidInPartsSumsEveryPart)
{
    const qint64 parts = client->saveMaster(115, 3, md.customer, md.warehouse, 12);
    ASSERT_GE(client->saveGoodsLine(parts, 115, md.customer, md.warehouse, {md.goods[0], 1, 12, 12}), 0);
    ASSERT_GE(client->saveMoneyLine(parts, 115, 1010, posttest::kCash, md.customer, 4), 0);
    ASSERT_GE(client->saveMoneyLine(parts, 115, 1010, posttest::kCash, md.customer, 6), 0);
    ASSERT_GE(client->saveMoneyLine(parts, 115, 1011, QStringLiteral("000040000300006"), md.customer, 1), 0);
    ASSERT_EQ(client->post(parts, 115).code, 0);
    const Rows r = withRows(*admin, call(*admin, 1301, {posttest::kAdmin, QString(), md.customer, today(), today(), 0}), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    const QVariantMap& p = r.rows[2];
    EXPECT_EQ(p.value("BillID").toLongLong(), parts);
    EXPECT_DOUBLE_EQ(p.value("VchSumTo").toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(p.value("IgnoreSumTo").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(p.value("GatheringSumTo").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(p.value("BalanceSumTo").toDouble(), 1.0);
    for (const QVariantMap& row : r.rows) {
        const QVariantList b{row.value("BillID")};
        const auto sum = [&](int orientation) {
            return scalar(QStringLiteral("SELECT IFNULL(SUM(ABS(SumTo)), 0.0) FROM AAAAAAN WHERE BillID = ? AND Orientation = %1").arg(orientation), b).toDouble();
        };
        EXPECT_DOUBLE_EQ(row.value("InComeSumTo").toDouble(), sum(1014));
        EXPECT_DOUBLE_EQ(row.value("IgnoreSumTo").toDouble(), sum(1011));
        EXPECT_DOUBLE_EQ(row.value("GatheringSumTo").toDouble(), sum(1010) + sum(1011));
    }
}

// The expense bills booked against a sales bill show beside it, posted ones only, and lower
// what is open on it; the whole list's sums carry them too.
TEST_F(Invoicing, ExpenseBillsBookedAgainstASalesBill)
{
    const QString expenseAccount = QStringLiteral("000040000300005");
    const auto expenseBill = [&](int type, double amount, bool posted) {
        QVariantList a = client->masterArgs(type, 3, type == 174 ? md.customer : QString(), QString(), amount);
        a[5] = open; // the sales bill it belongs to
        a[24] = 0;
        a[29] = 0;
        const qint64 id = client->call(1006, a).last().toLongLong();
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveMoneyLine(id, type, 1001, expenseAccount, QString(), amount), 0);
        EXPECT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, QString(), amount), 0);
        if (posted)
            EXPECT_EQ(client->post(id, type).code, 0);
        return id;
    };
    expenseBill(174, 3, true);
    expenseBill(173, 1.5, true);
    expenseBill(174, 100, false);
    ASSERT_EQ(client->reverse(expenseBill(173, 7, true)).code, 0);

    const Rows r = withRows(*admin, call(*admin, 1301, {posttest::kAdmin, QString(), md.customer, today(), today(), 0}), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value("BillID").toLongLong(), open);
    EXPECT_DOUBLE_EQ(r.rows[0].value("ExpenseSumTo").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(r.rows[0].value("BalanceSumTo").toDouble(), 32.0 - 4.5 - 12.0);
    EXPECT_DOUBLE_EQ(r.rows[1].value("ExpenseSumTo").toDouble(), 0.0);

    // The first row alone, with the whole list's sums beside it.
    ASSERT_EQ(code(call(*admin, 1301, {posttest::kAdmin, QString(), md.customer, today(), today(), 1, 0})), 0);
    const wire::Reply p = pullFirstPart(*admin, 1);
    ASSERT_TRUE(p.packet);
    ASSERT_EQ(p.packet->rows.size(), 1);
    ASSERT_EQ(p.sums.size(), 12);
    EXPECT_DOUBLE_EQ(p.sums[6].toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(p.sums[9].toDouble(), 32.0 + 10.0 - 4.5 - 12.0 - 10.0);
}

TEST_F(Invoicing, TickedBillsSummedPerGoodsUnderTheOperatorsKey)
{
    for (qint64 b : {open, settled, open})
        EXPECT_EQ(mark(*admin, posttest::kAdmin, 77, b), 0);
    // Not a sales bill that is invoiced, a key out of range.
    EXPECT_LT(mark(*admin, posttest::kAdmin, 77, returned), 0);
    EXPECT_LT(mark(*admin, posttest::kAdmin, 77, 99999), 0);
    EXPECT_LT(mark(*admin, posttest::kAdmin, 10000, open), 0);
    Rows s = withRows(*admin, call(*admin, 1303, {posttest::kAdmin, QString(), 77, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(s.rows[0].value("SelfID").toString(), md.goods[0]);
    EXPECT_DOUBLE_EQ(s.rows[0].value("Quantity").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(s.rows[0].value("DiscountSumTo").toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(s.rows[1].value("TaxSumTo").toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(s.rows[0].value("UnitRate0").toDouble(), 1.0);

    // Another operator with the same key has a selection of its own.
    auto clerk = loginClerk({{483, 1}});
    EXPECT_EQ(mark(*clerk, QStringLiteral("00001"), 77, settled), 0);
    Rows theirs = withRows(*clerk, call(*clerk, 1303, {QStringLiteral("00001"), QString(), 77, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(theirs.rows.size(), 1);
    EXPECT_DOUBLE_EQ(theirs.rows[0].value("Quantity").toDouble(), 1.0);
    // A new run clears the key first.
    EXPECT_EQ(mark(*admin, posttest::kAdmin, 77, 0), 0);
    EXPECT_EQ(withRows(*admin, call(*admin, 1303, {posttest::kAdmin, QString(), 77, 0}), QStringLiteral("QueryProvider")).rows.size(), 0);
    auto none = loginClerk({{431, 1}});
    EXPECT_FALSE(call(*none, 1302, {QStringLiteral("00001"), QString(), 5, double(open), 0}).error.isEmpty());
    EXPECT_FALSE(call(*none, 1301, {QStringLiteral("00001"), QString(), QString(), today(), today(), 0}).error.isEmpty());
}

} // namespace invoicingtest
