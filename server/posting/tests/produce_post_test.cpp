// Posting productions and exchanges through the numbered methods: materials leave at cost and
// that cost arrives with the products to the cent, exchanged goods leave at cost and arrive at
// their amounts with the margin on the partner, and the red reversal restores every figure.
#include "PostingFixture.h"
#include "Ledger.h"

#include "server/posting/Posting.h"

#include <gtest/gtest.h>

using namespace posttest;

namespace {

class ProducePosting : public PostingFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(4, {0, 1, 0, 0}));
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        ASSERT_EQ(client->call(1035, {kAdmin, kCompany, year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                              {{QStringLiteral("LongName"), QStringLiteral("成品仓")}}, &second);
        // Materials: 10 x 3.00 of goods 0 (average) and two FIFO receipts of goods 1, 5 x 1.00 and 5 x 2.00.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 3, 30}}).code, 0);
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 5, 1, 5}}).code, 0);
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 5, 2, 10}}).code, 0);
    }

    struct Row {
        int grid; // 1001 or 1002
        QString ware, stock;
        GoodsLine g;
    };
    // A two-grid bill as the window sends it: both warehouses on the master, the goods lines of
    // both grids, the payment and discount lines, then the post.
    PostResult send(int type, const QString& partner, const QList<Row>& rows, double paid = 0, double discount = 0,
                    qint64* idOut = nullptr)
    {
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = kAdmin;
        m[1] = kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[6] = type;
        m[9] = partner;
        m[10] = partner;
        m[12] = md.warehouse;
        m[13] = second;
        m[18] = kAdmin;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[27] = false;
        m[28] = false;
        const qint64 id = client->call(1006, m).last().toLongLong();
        if (idOut)
            *idOut = id;
        if (id <= 0)
            return {id};
        for (const Row& r : rows) {
            QVariantList a = client->goodsLineArgs(id, type, partner, r.stock, r.g);
            a[30] = r.grid;
            const qint64 code = client->call(1007, a).value(71).toLongLong();
            if (code < 0)
                return {code};
        }
        if (paid != 0 && client->saveMoneyLine(id, type, 1010, kCash, partner, paid) < 0)
            return {-7777};
        if (discount != 0 && client->saveMoneyLine(id, type, 1011, QStringLiteral("000040000300006"), partner, discount) < 0)
            return {-7777};
        return client->post(id, type);
    }

    double productCost(qint64 billId)
    {
        return cents(num(*db, QStringLiteral("SELECT SUM(CostSumTo) FROM AAAAAAT WHERE BillID = ? AND Orientation = 1002"), {billId}));
    }
    double materialCost(qint64 billId)
    {
        return cents(-num(*db, QStringLiteral("SELECT SUM(CostSumTo) FROM AAAAAAT WHERE BillID = ? AND Orientation = 1001"), {billId}));
    }

    QString second;
};

// The split of a material cost over products, each case the weights and the shares expected.
TEST(ProduceCostSplit, SharesAddUpToTheTotalTheLastTakingTheRemainder)
{
    const struct {
        double total;
        std::vector<double> weights, shares;
    } cases[] = {
        {100.00, {1, 1, 1}, {33.33, 33.33, 33.34}},
        {10.00, {3, 1}, {7.50, 2.50}},
        {0.05, {1, 1, 1, 1}, {0.01, 0.01, 0.01, 0.02}},
        {57.30, {2}, {57.30}},
        {12.00, {0, 0}, {0, 12.00}}, // no weight at all: the last product takes everything
    };
    for (const auto& c : cases) {
        const std::vector<double> s = server::bills::producepost::splitCost(c.total, c.weights, 2);
        ASSERT_EQ(s.size(), c.shares.size());
        double sum = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_DOUBLE_EQ(cents(s[i]), c.shares[i]) << c.total << " share " << i;
            sum += s[i];
        }
        EXPECT_DOUBLE_EQ(cents(sum), c.total);
    }
}

// Materials at their costing modes' cost; products share that cost by their amounts to the
// cent; the stock account does not move; the reversal gives everything back.
TEST_F(ProducePosting, ProductsReceiveTheMaterialCostToTheCent)
{
    const double stockAccount = accountBalance(*db, kStockAccount);
    qint64 id = 0;
    // 4 x 3.00 of goods 0 = 12.00 and 7 of FIFO goods 1 = 5 x 1.00 + 2 x 2.00 = 9.00: 21.00 over
    // three products whose amounts weigh 1 : 1 : 1.
    const PostResult r = send(135, {},
                              {{1001, md.goods[0], md.warehouse, {md.goods[0], 4}},
                               {1001, md.goods[1], md.warehouse, {md.goods[1], 7}},
                               {1002, md.goods[2], second, {md.goods[2], 1, 10, 10}},
                               {1002, md.goods[3], second, {md.goods[3], 2, 5, 10}},
                               {1002, md.goods[2], md.warehouse, {md.goods[2], 1, 10, 10}}},
                              0, 0, &id);
    ASSERT_EQ(r.code, 0) << r.goods.toStdString();
    EXPECT_DOUBLE_EQ(materialCost(id), 21.00);
    EXPECT_DOUBLE_EQ(productCost(id), 21.00);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 6);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, 18);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).qty, 3);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).sum, 6);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], second).sum, 7.00);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[3], second).qty, 2);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[3], second).sum, 7.00);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], md.warehouse).sum, 7.00);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kStockAccount), stockAccount);
    expectInvariants(*db);

    ASSERT_EQ(client->reverse(id).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).sum, 15);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], second).qty, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[3], second).qty, 0);
    expectInvariants(*db);
}

// Products without amounts share by quantity; a payment on a production goes against the
// bill's difference subject (here none: general expenses).
TEST_F(ProducePosting, ProductsWithoutAmountsShareByQuantity)
{
    qint64 id = 0;
    const PostResult r = send(135, {},
                              {{1001, md.goods[0], md.warehouse, {md.goods[0], 10}},
                               {1002, md.goods[2], second, {md.goods[2], 1}},
                               {1002, md.goods[3], second, {md.goods[3], 2}}},
                              5, 0, &id);
    ASSERT_EQ(r.code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], second).sum, 10.00);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[3], second).sum, 20.00);
    EXPECT_DOUBLE_EQ(productCost(id), 30.00);
    EXPECT_DOUBLE_EQ(cents(num(*db, QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAN WHERE BillID = ? AND AccountID = ?"), {id, kCash})), -5);
    expectInvariants(*db);
}

// Exchanges: the leaving grid at cost, the arriving one at its amounts, the margin less the
// payment on the supplier's payable or the customer's receivable.
TEST_F(ProducePosting, ExchangesPutTheMarginOnThePartner)
{
    const struct {
        int type;
        bool customer;
        double paid;
        double partnerChange; // payable for 119, receivable for 120
        double goods0Qty, goods2Qty;
    } cases[] = {
        // 119: 2 of goods 0 back to the supplier at 8.00, 3 of goods 2 in at 15.00: payable +7, 4 paid.
        {119, false, 4, 3, 8, 3},
        // 120: the customer brings 3 of goods 2 back at 15.00 and takes 2 of goods 0 at 8.00: receivable -7, 0 paid.
        {120, true, 0, -7, 8, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString partner = c.customer ? md.customer : md.supplier;
        const double before = c.customer ? receivable(*db, partner) : payable(*db, partner);
        const double stock0 = stockOf(*db, md.goods[0], md.warehouse).qty;
        qint64 id = 0;
        // Grid one of 119 leaves, grid one of 120 arrives.
        const Row out{c.type == 119 ? 1001 : 1002, md.goods[0], md.warehouse, {md.goods[0], 2, 4, 8}};
        const Row in{c.type == 119 ? 1002 : 1001, md.goods[2], md.warehouse, {md.goods[2], 3, 5, 15}};
        const PostResult r = send(c.type, partner, {out, in}, c.paid, 0, &id);
        ASSERT_EQ(r.code, 0) << r.goods.toStdString();
        const double after = c.customer ? receivable(*db, partner) : payable(*db, partner);
        EXPECT_DOUBLE_EQ(cents(after - before), c.partnerChange);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, stock0 - 2);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], md.warehouse).qty, 3);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], md.warehouse).sum, 15);
        const QString table = c.type == 119 ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB");
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(table), {id}), 2);
        expectInvariants(*db);
        ASSERT_EQ(client->reverse(id).code, 0);
        EXPECT_DOUBLE_EQ(cents((c.customer ? receivable(*db, partner) : payable(*db, partner)) - before), 0);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[2], md.warehouse).qty, 0);
        expectInvariants(*db);
    }
}

// Refusals store nothing: an exchange without partner, a production without products, a
// material beyond the stock of FIFO goods.
TEST_F(ProducePosting, RefusalsStoreNothing)
{
    auto snapshot = [&] {
        return num(*db, QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")) * 1000 +
               num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2"));
    };
    const auto before = snapshot();
    const struct {
        int type;
        QString partner;
        QList<Row> rows;
        qint64 code;
    } cases[] = {
        {119, {}, {{1001, md.goods[0], md.warehouse, {md.goods[0], 1, 3, 3}}, {1002, md.goods[2], md.warehouse, {md.goods[2], 1, 3, 3}}}, -133},
        {135, {}, {{1001, md.goods[0], md.warehouse, {md.goods[0], 1}}}, -3},
        {135, {}, {{1001, md.goods[1], md.warehouse, {md.goods[1], 11}}, {1002, md.goods[2], second, {md.goods[2], 1}}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(send(c.type, c.partner, c.rows).code, c.code);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).qty, 10);
}

} // namespace
