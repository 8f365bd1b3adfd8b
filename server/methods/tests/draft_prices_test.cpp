// Batch price editing over an in-process connection: the draft sales bills' and stored sales
// orders' lines per goods and unit, a new price written into exactly those lines with their
// amounts and the bills' totals, posted bills untouched, bad prices and requests refused.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"

#include <QDate>
#include <limits>

namespace draftpricestest {

using posttest::BillClient;
using posttest::GoodsLine;

// Sets up documents of three kinds that hold the same goods, so that a test can tell which of them
// a call touches: a posted sale (1 at 10), two draft sales (2 and 3 at 10, the first also with 1
// of the second goods at 4) and a sales order (4 at 12). The tests send 30039 through the admin
// session, then read the tables directly to see what changed and what stayed.
class DraftPrices : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 50, 5, 250}, {md.goods[1], 50, 2, 100}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &posted).code, 0);
        // These are saved through stored and not sent with sendBill like the sale above; state and
        // line state are 1 and 1 for the drafts, 0 and 7 for the order.
        drafts << stored(115, 1, 1, {{md.goods[0], 2, 10, 20}, {md.goods[1], 1, 4, 4}}) << stored(115, 1, 1, {{md.goods[0], 3, 10, 30}});
        order = stored(114, 0, 7, {{md.goods[0], 4, 12, 48}});
    }
    // Saves the master first, since the lines need its ID, and so has to sum the line amounts
    // beforehand: 20 + 4 gives 24 for the first draft.
    qint64 stored(int type, int state, int lineState, const QList<GoodsLine>& lines)
    {
        double total = 0;
        for (const GoodsLine& g : lines)
            total += g.amount;
        const qint64 id = client->saveMaster(type, state, md.customer, md.warehouse, total);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        for (const GoodsLine& g : lines)
            EXPECT_GE(client->saveGoodsLine(id, type, md.customer, md.warehouse, g, nullptr, lineState), 0);
        return id;
    }
    // The values go by position, and tests overwrite single ones: index 3 is the first date, 7 the
    // unit, 9 the price. The default price of 0.0 serves the reads, which set none.
    QVariantList args(const char* op, const QString& ware = {}, int type = 115, const QVariant& price = 0.0, const QString& user = posttest::kAdmin) const
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        return {user, QString(), QString::fromLatin1(op), today, today, md.customer, ware, QString(), type, price, 0};
    }
    // The sign is dropped, so expectations are written as positive numbers. Table and field names
    // are put into the text because SQL cannot bind identifiers. With "Price" the sum is the price
    // itself only while the bill has a single line of the goods.
    double lineSum(const char* table, qint64 bill, const QString& ware, const char* field = "DiscountSumTo")
    {
        return std::abs(scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE BillID = ? AND WareID = ?").arg(QLatin1String(field), QLatin1String(table)),
                               {bill, ware})
                            .toDouble());
    }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
    QList<qint64> drafts;
    qint64 posted = 0, order = 0;
};

TEST_F(DraftPrices, DraftLinesReadAndRepricedWithTheirTotals)
{
    Rows r = withRows(*admin, call(*admin, 30039, args("RD")), QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value("SelfID").toString(), md.goods[0]);
    // 2 + 3 from the drafts; the posted sale would make it 6.
    EXPECT_DOUBLE_EQ(r.rows[0].value("Quantity").toDouble(), 5.0); // both drafts, not the posted sale
    EXPECT_DOUBLE_EQ(r.rows[0].value("Price").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(r.rows[0].value("SumTo").toDouble(), 50.0);

    // The result counts the lines rewritten, here one in each draft.
    EXPECT_EQ(code(call(*admin, 30039, args("UD", md.goods[0], 115, 11.5))), 2);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[0], md.goods[0]), 23.0);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[1], md.goods[0], "Price"), 11.5);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[0], md.goods[1]), 4.0); // the other goods keeps its price
    // The total is built from both lines of the draft: 2 x 11.5 = 23 for the repriced goods plus
    // the untouched 4.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID = ?"), {drafts[0]}).toDouble(), 27.0);
    // The posted sale and the order hold the same goods for the same customer, so a reprice that
    // reached too far would show here.
    EXPECT_DOUBLE_EQ(lineSum("AAAAABB", posted, md.goods[0]), 10.0);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAX", order, md.goods[0]), 48.0);

    // The sales orders on their own.
    r = withRows(*admin, call(*admin, 30039, args("RO", {}, 114)), QStringLiteral("QueryProvider"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value("Price").toDouble(), 12.0);
    EXPECT_EQ(code(call(*admin, 30039, args("UO", md.goods[0], 114, 13))), 1);
    // 4 x 13 = 52, and as the order has no other line its total is the same.
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAX", order, md.goods[0]), 52.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAABJ WHERE BillID = ?"), {order}).toDouble(), 52.0);
}

// A line in a unit of its own (2 箱 of 12 at 130) is read and repriced in that unit: its quantity
// and price are the 箱's, as the line holds them.
TEST_F(DraftPrices, ALineInCasesIsReadAndRepricedInItsUnit)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', 'U2', '箱', 1, 12)")
                             .arg(md.goods[1])));
    const qint64 id = client->saveMaster(115, 1, md.customer, md.warehouse, 260);
    GoodsLine cases{md.goods[1], 2, 130, 260};
    cases.unitRate = 12;
    cases.unitNo = 1;
    // The argument list is built here and not sent by saveGoodsLine, so that the unit ID can be
    // put in at index 40 before the call.
    QVariantList line = client->goodsLineArgs(id, 115, md.customer, md.warehouse, cases, 1);
    line[40] = QStringLiteral("U2");
    ASSERT_GE(client->call(1007, line).value(71).toLongLong(), 0);
    const Rows r = withRows(*admin, call(*admin, 30039, args("RD")), QStringLiteral("QueryProvider"));
    // The goods also has a base-unit line in the first draft, so the row is picked by goods and
    // unit together.
    QVariantMap row;
    for (const QVariantMap& m : r.rows)
        if (m.value("SelfID").toString() == md.goods[1] && m.value("UnitID").toString() == QStringLiteral("U2"))
            row = m;
    ASSERT_FALSE(row.isEmpty());
    // 2 and not 24: the rate of 12 is not applied to the quantity, nor is the price divided by it.
    EXPECT_DOUBLE_EQ(row.value("Quantity").toDouble(), cases.qty);
    EXPECT_DOUBLE_EQ(row.value("Price").toDouble(), cases.price);
    QVariantList reprice = args("UD", md.goods[1], 115, 140.0);
    reprice[7] = QStringLiteral("U2");
    // One line, although two drafts hold this goods: the unit in the request leaves the base-unit
    // line out.
    EXPECT_EQ(code(call(*admin, 30039, reprice)), 1);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", id, md.goods[1], "Price"), 140.0);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", id, md.goods[1]), cases.qty * 140);
    // 2 x 140 = 280, up from the 260 saved with the master.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID = ?"), {id}).toDouble(), cases.qty * 140);
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[0], md.goods[1]), 4.0) << "the line in the base unit keeps its price";
}

TEST_F(DraftPrices, RefusedRequestsChangeNothing)
{
    // The price is a QVariant so that a text can be sent as well as a number. In the last three
    // rows the price is valid, so only the type or the operation can be the reason for the
    // refusal.
    struct Bad {
        const char* what;
        const char* op;
        int type;
        QVariant price;
    } bad[] = {
        {"negative price", "UD", 115, -1.0},
        {"not a number", "UD", 115, QStringLiteral("abc")},
        {"infinite", "UD", 115, std::numeric_limits<double>::infinity()},
        {"an order type for drafts", "UD", 114, 1.0},
        {"a draft type for orders", "UO", 115, 1.0},
        {"unknown operation", "XD", 115, 1.0},
    };
    for (const Bad& b : bad) {
        EXPECT_LT(code(call(*admin, 30039, args(b.op, md.goods[0], b.type, b.price))), 0) << b.what;
        // Checked after each request, so a failure names the case that wrote. A price of 1 let
        // through would turn 30 into 3 here, or 48 into 4 in the order.
        EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[1], md.goods[0]), 30.0) << b.what;
        EXPECT_DOUBLE_EQ(lineSum("AAAAAAX", order, md.goods[0]), 48.0) << b.what;
    }
    QVariantList badDate = args("RD");
    badDate[3] = QStringLiteral("yesterday");
    EXPECT_EQ(code(call(*admin, 30039, badDate)), -1);
    auto clerk = loginClerk({{431, 1}});
    // The clerk gives its own ID, so the refusal comes from its rights. It arrives as an error of
    // the call, not as a negative result like the cases above.
    EXPECT_FALSE(call(*clerk, 30039, args("UD", md.goods[0], 115, 1.0, QStringLiteral("00001"))).error.isEmpty());
    EXPECT_DOUBLE_EQ(lineSum("AAAAAAR", drafts[1], md.goods[0]), 30.0);
}

} // namespace draftpricestest
