// The batch list of a goods (1094 'R') over an in-process connection: each live lot with the
// supplier, date and figures of the purchase that brought it in.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"

namespace stockblockstest {

using posttest::BillClient;

// Every test gets a fresh server and account set from SetUp and works over two sessions: client
// saves and posts the bills, admin reads the lots back. The bills therefore have to be posted
// before the read.
class StockBlocks : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1, {1}); // first in, first out: a lot per arrival
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
    }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
};

TEST_F(StockBlocks, ALotShowsTheFiguresOfTheLineThatBroughtItIn)
{
    const qint64 bill = client->saveMaster(112, 3, md.supplier, md.warehouse, 60);
    // The line comes as a full argument list, so the figures can be put into slots 52 to 55 before
    // the call. 12 at 5 make the 60 the bill was saved with.
    QVariantList line = client->goodsLineArgs(bill, 112, md.supplier, md.warehouse, {md.goods[0], 12, 5, 60});
    line[52] = 2.0;  // length
    line[53] = 1.5;  // width
    line[54] = 0.5;  // height
    line[55] = QStringLiteral("红");
    ASSERT_GE(client->call(1007, line).value(71).toLongLong(), 0);
    ASSERT_EQ(client->post(bill, 112).code, 0);
    // Same goods, supplier, warehouse and price, but no figures. Figures looked up per goods
    // instead of per lot would show up on these 3 too.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 3, 5, 15}}).code, 0);

    const Rows r = withRows(*admin,
                            call(*admin, 1094, {posttest::kAdmin, QString(), QStringLiteral("R"), QStringLiteral("AAAAAEY"), md.goods[0],
                                                QString(), md.warehouse, QString(), QString(), 0}),
                            QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Quantities are summed per kind, so neither the row order nor the number of rows matters. An
    // empty result still fails, because figured stays 0 instead of 12.
    double figured = 0, plain = 0;
    for (const QVariantMap& m : r.rows) {
        EXPECT_EQ(m.value("SupplierID").toString(), md.supplier);
        if (m.value("FigureLength").toDouble() > 0) {
            figured += m.value("Quantity").toDouble();
            EXPECT_DOUBLE_EQ(m.value("FigureWidth").toDouble(), 1.5);
            EXPECT_DOUBLE_EQ(m.value("FigureHeight").toDouble(), 0.5);
            EXPECT_EQ(m.value("FigureColor").toString(), QStringLiteral("红"));
        } else {
            plain += m.value("Quantity").toDouble();
            EXPECT_DOUBLE_EQ(m.value("FigureHeight").toDouble(), 0.0);
        }
    }
    EXPECT_DOUBLE_EQ(figured, 12);
    EXPECT_DOUBLE_EQ(plain, 3);
}

} // namespace stockblockstest
