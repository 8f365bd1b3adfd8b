// Posting the stock adjustment bills through the numbered methods: each type moves own stock,
// partner stock (lent, borrowed, repair goods) or off-book stock as its rule says, at cost, with
// its account rows; the red reversal restores every figure exactly; a refusal stores nothing.
#include "PostingFixture.h"
#include "Ledger.h"
#include "server/schema/SqlText.h"

#include <functional>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

class StockPosting : public PostingFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(2, {0, 1}));
        // The books are opened through the server, as the opening dialog does.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        ASSERT_EQ(client->call(1035, {kAdmin, kCompany, year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                              {{QStringLiteral("LongName"), QStringLiteral("分仓")}}, &second);
        // Opening stock by a purchase: 10 x 5.00 of each goods in the main warehouse.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {md.goods[1], 10, 5, 50}}).code, 0);
    }

    // A stock bill as its window sends it: master with both warehouses, lines, post.
    PostResult send(int type, const QString& partner, const QString& stock, const QString& stock2, const QList<GoodsLine>& lines,
                    qint64* idOut = nullptr, const std::function<void(QVariantList&)>& editLine = {})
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
        m[12] = stock;
        m[13] = stock2;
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
        for (const GoodsLine& g : lines) {
            QVariantList a = client->goodsLineArgs(id, type, partner, stock, g);
            a[7] = stock2;
            if (editLine)
                editLine(a);
            const qint64 r = client->call(1007, a).value(71).toLongLong();
            if (r < 0)
                return {r};
        }
        return client->post(id, type);
    }

    struct Holding {
        double qty = 0, sum = 0;
    };
    Holding partnerStock(const QString& pseudo, const QString& partner, int g = 0)
    {
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(SUM(Quantity), 0), IFNULL(SUM(SumTo), 0) FROM AAAAAED "
                                                   "WHERE StockID = ? AND ClientID = ? AND WareID = ?"));
        q.bindAll({pseudo, partner, md.goods[g]});
        q.step();
        return {q.real(0), cents(q.real(1))};
    }
    Holding offBook(const QString& partner)
    {
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(SUM(Quantity), 0), IFNULL(SUM(SumTo), 0) FROM AAAAAEQ WHERE ClientID = ?"));
        q.bind(1, partner);
        q.step();
        return {q.real(0), cents(q.real(1))};
    }

    // Partner and off-book stock equal their journal rows, as the lots do (expectInvariants).
    void expectHoldingsFollowTheJournal()
    {
        for (const auto& [table, key, kind] :
             {std::tuple{"AAAAAED", "StockID", 1}, std::tuple{"AAAAAEQ", "printf('%05d', ReplaceType)", 2}}) {
            store::Stmt s(db->handle(), QStringLiteral(
                "SELECT h.w, h.c, h.q, h.s, IFNULL(j.q, 0), IFNULL(j.s, 0) FROM "
                "(SELECT WareID w, %2 k, ClientID c, SUM(Quantity) q, SUM(SumTo) s FROM %1 GROUP BY 1, 2, 3) h LEFT JOIN "
                "(SELECT WareID w, StockID k, ClientID c, SUM(Quantity) q, SUM(SumTo) s FROM SRV_StockMove WHERE StockKind = %3 "
                "GROUP BY 1, 2, 3) j ON j.w = h.w AND j.k = h.k AND j.c = h.c")
                                            .arg(QLatin1String(table), QLatin1String(key))
                                            .arg(kind));
            while (s.step()) {
                EXPECT_NEAR(s.real(2), s.real(4), 1e-6) << table << " quantity of " << s.text(0).toStdString();
                EXPECT_DOUBLE_EQ(cents(s.real(3)), cents(s.real(5))) << table << " value of " << s.text(0).toStdString();
            }
        }
    }

    QString snapshot()
    {
        QStringList parts;
        for (const char* sql : {"SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2", "SELECT COUNT(*) FROM SRV_StockMove",
                                "SELECT COUNT(*) FROM AAAAAAN", "SELECT IFNULL(SUM(Quantity), 0) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAEY",
                                "SELECT IFNULL(SUM(ABS(SumTo)), 0) FROM AAAAAAC", "SELECT COUNT(*) FROM AAAAAAT",
                                "SELECT COUNT(*) || '/' || IFNULL(SUM(Quantity), 0) FROM AAAAAED",
                                "SELECT COUNT(*) || '/' || IFNULL(SUM(Quantity), 0) FROM AAAAAEQ"})
            parts << store::scalar(db->handle(), QString::fromLatin1(sql)).toString();
        return parts.join(u'|');
    }

    QString second;
};

// One row per type group: the quantity and value left in each stock after the post, the
// counter account's balance; the reversal puts every figure back.
TEST_F(StockPosting, EachTypeMovesItsStockAtCostAndTheReversalRestoresIt)
{
    enum Where { Main, Second, None };
    const struct Case {
        int type;
        int partner; // 0 none, 1 customer, 2 supplier
        Where stock, stock2;
        double qty, amount;
        double mainQty, mainSum, secondQty, secondSum;
        const char* pseudo; // partner stock that takes the goods, or null
        double pseudoQty, pseudoSum;
        const char* counter; // account that balances the stock account, or null
        double counterBalance;
    } cases[] = {
        {133, 0, Main, None, 4, 0, 6, 30, 0, 0, nullptr, 0, 0, "000040000300008", 20},       // loss at cost to expenses
        {134, 0, Main, None, 3, 18, 13, 68, 0, 0, nullptr, 0, 0, "000030000300004", 18},     // gain at its stated value
        {132, 1, Main, None, 2, 0, 8, 40, 0, 0, nullptr, 0, 0, "000040000300008", 10},       // gift given
        {131, 2, Main, None, 2, 12, 12, 62, 0, 0, nullptr, 0, 0, "000030000300004", 12},     // gift received
        {141, 0, Main, None, 5, 0, 5, 25, 0, 0, nullptr, 0, 0, "000040000300008", 25},       // material issued
        {149, 0, Main, None, 1, 0, 9, 45, 0, 0, nullptr, 0, 0, "000040000300008", 5},        // consumable written off
        {136, 0, Second, Main, 4, 0, 6, 30, 4, 20, nullptr, 0, 0, nullptr, 0},          // transfer main -> second at cost
        {164, 1, Main, None, 3, 0, 7, 35, 0, 0, "9999999999", 3, 15, "0000100006", 15}, // lent out
        {161, 2, Main, None, 2, 14, 12, 64, 0, 0, "9999999998", 2, 14, "0000200002", 14}, // borrowed in
        {167, 1, Main, None, 1, 0, 10, 50, 0, 0, "9999999996", 1, 0, nullptr, 0},       // repair goods taken in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString partner = c.partner == 1 ? md.customer : c.partner == 2 ? md.supplier : QString();
        auto wh = [&](Where w) { return w == Main ? md.warehouse : w == Second ? second : QString(); };
        const double stockAccount = accountBalance(*db, kStockAccount);
        const double counterBefore = c.counter ? accountBalance(*db, QString::fromLatin1(c.counter)) : 0;
        qint64 id = 0;
        GoodsLine line{md.goods[0], c.qty, 0, c.amount};
        const PostResult r = send(c.type, partner, wh(c.stock), wh(c.stock2), {line}, &id);
        ASSERT_EQ(r.code, 0) << r.goods.toStdString() << r.account.toStdString();
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, c.mainQty);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, c.mainSum);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], second).qty, c.secondQty);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], second).sum, c.secondSum);
        if (c.pseudo) {
            const Holding h = partnerStock(QString::fromLatin1(c.pseudo), partner);
            EXPECT_DOUBLE_EQ(h.qty, c.pseudoQty);
            EXPECT_DOUBLE_EQ(h.sum, c.pseudoSum);
        }
        if (c.counter)
            EXPECT_DOUBLE_EQ(accountBalance(*db, QString::fromLatin1(c.counter)) - counterBefore, c.counterBalance);
        // Stock account moved by the change of the warehouses' value.
        EXPECT_DOUBLE_EQ(accountBalance(*db, kStockAccount) - stockAccount, cents(c.mainSum + c.secondSum - 50));
        // Posted lines are in the stock family's table, signed by the direction of the goods.
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAT WHERE BillID = ?"), {id}), 1);
        expectInvariants(*db);
        expectHoldingsFollowTheJournal();

        ASSERT_EQ(client->reverse(id).code, 0);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, 50);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], second).qty, 0);
        EXPECT_DOUBLE_EQ(accountBalance(*db, kStockAccount), stockAccount);
        if (c.counter)
            EXPECT_DOUBLE_EQ(accountBalance(*db, QString::fromLatin1(c.counter)), counterBefore);
        if (c.pseudo)
            EXPECT_DOUBLE_EQ(partnerStock(QString::fromLatin1(c.pseudo), partner).qty, 0);
        expectInvariants(*db);
        expectHoldingsFollowTheJournal();
    }
}

// Lent goods come back at the cost they left with; borrowed goods go back and the difference to
// their carried value goes to the cost of sales; repair goods go to the factory and back.
TEST_F(StockPosting, ReturnsComeBackAtTheCarriedValue)
{
    ASSERT_EQ(send(164, md.customer, md.warehouse, {}, {{md.goods[0], 4}}).code, 0);
    // Another receipt changes the average; the return still comes back at 5.00.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 4, 8, 32}}).code, 0);
    ASSERT_EQ(send(165, md.customer, md.warehouse, {}, {{md.goods[0], 3}}).code, 0);
    EXPECT_DOUBLE_EQ(partnerStock(QStringLiteral("9999999999"), md.customer).qty, 1);
    EXPECT_DOUBLE_EQ(partnerStock(QStringLiteral("9999999999"), md.customer).sum, 5);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 13);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, 77); // 30 + 32 + 15
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000100006")), 5);
    // More than is out on loan does not come back.
    const QString before = snapshot();
    EXPECT_EQ(send(165, md.customer, md.warehouse, {}, {{md.goods[0], 2}}).code, -1);
    EXPECT_EQ(snapshot(), before);

    ASSERT_EQ(send(161, md.supplier, md.warehouse, {}, {{md.goods[1], 2, 0, 30}}).code, 0);
    ASSERT_EQ(send(162, md.supplier, md.warehouse, {}, {{md.goods[1], 2}}).code, 0);
    EXPECT_DOUBLE_EQ(partnerStock(QStringLiteral("9999999998"), md.supplier, 1).qty, 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000200002")), 0);
    // FIFO goods: 10 x 5 and 2 x 15 in lots; the first two out at 5 each.
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).sum, 70);

    ASSERT_EQ(send(167, md.customer, md.warehouse, {}, {{md.goods[0], 2}}).code, 0);
    ASSERT_EQ(send(169, md.supplier, md.warehouse, {}, {{md.goods[0], 2}}).code, -1); // the factory has no customer's goods named
    expectInvariants(*db);
    expectHoldingsFollowTheJournal();
}

TEST_F(StockPosting, OffBookAndToolStockMoveByPartnerAndAreNeverReversed)
{
    qint64 id = 0;
    ASSERT_EQ(send(139, md.supplier, QStringLiteral("00001"), {}, {{md.goods[0], 5, 0, 20}}, &id).code, 0);
    ASSERT_EQ(send(140, md.supplier, QStringLiteral("00001"), {}, {{md.goods[0], 2}}).code, 0);
    EXPECT_DOUBLE_EQ(offBook(md.supplier).qty, 3);
    EXPECT_DOUBLE_EQ(offBook(md.supplier).sum, 12);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10); // own stock untouched
    EXPECT_EQ(send(140, md.supplier, QStringLiteral("00001"), {}, {{md.goods[0], 4}}).code, -1);
    EXPECT_EQ(client->reverse(id).code, -101);
    expectHoldingsFollowTheJournal();
}

// The tool stock is the consumables' pseudo type: a return brings tools in, a lending takes them
// out and can't take more than is there; neither touches the own stock.
TEST_F(StockPosting, ToolLendingTakesFromTheToolStockAndTheReturnBringsBack)
{
    const QString tools = QStringLiteral("9999999995");
    ASSERT_EQ(send(232, md.customer, tools, {}, {{md.goods[0], 5, 0, 20}}).code, 0);
    ASSERT_EQ(send(231, md.customer, tools, {}, {{md.goods[0], 2}}).code, 0);
    EXPECT_DOUBLE_EQ(offBook(md.customer).qty, 3);
    EXPECT_DOUBLE_EQ(offBook(md.customer).sum, 12);
    EXPECT_EQ(send(231, md.customer, tools, {}, {{md.goods[0], 4}}).code, -1);
    EXPECT_DOUBLE_EQ(offBook(md.customer).qty, 3);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAEQ WHERE ReplaceType = 9999999995")), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAT WHERE BillType = 231 AND Quantity < 0")), 1);
    expectHoldingsFollowTheJournal();

    // A set that booked them the other way round is mended by its migration to the same books.
    auto books = [&] {
        return store::scalar(db->handle(), QStringLiteral(
            "SELECT (SELECT group_concat(ReplaceType || ':' || Quantity || ':' || SumTo) FROM AAAAAEQ) || '|' || "
            "(SELECT group_concat(Quantity || ':' || SumTo) FROM SRV_StockMove WHERE StockKind = 2) || '|' || "
            "(SELECT group_concat(Quantity || ':' || CostSumTo) FROM AAAAAAT WHERE BillType IN (231, 232))")).toString().toStdString();
    };
    const std::string mended = books();
    ASSERT_TRUE(db->exec(QStringLiteral(
        "UPDATE AAAAAEQ SET ReplaceType = 0, Quantity = Quantity - 2 * (SELECT SUM(Quantity) FROM SRV_StockMove m WHERE m.StockKind = 2 AND m.LotID = AAAAAEQ.IndexID), "
        "SumTo = SumTo - 2 * (SELECT SUM(SumTo) FROM SRV_StockMove m WHERE m.StockKind = 2 AND m.LotID = AAAAAEQ.IndexID);"
        "UPDATE SRV_StockMove SET Quantity = -Quantity, SumTo = -SumTo WHERE StockKind = 2;"
        "UPDATE AAAAAAT SET Quantity = -Quantity, CostSumTo = -CostSumTo WHERE BillType IN (231, 232);")));
    ASSERT_NE(books(), mended);
    ASSERT_TRUE(db->exec(QString::fromUtf8(schema::sqltext::s0068_tool_stock_direction)));
    EXPECT_EQ(books(), mended);
}

// A loss beyond the stock with negative stock forbidden gives -1 and stores nothing; with
// option 83 on it posts for average-costed goods, never for lot-costed ones.
TEST_F(StockPosting, LossBeyondStockIsRefusedUnlessNegativeStockIsAllowed)
{
    const QString before = snapshot();
    const PostResult r = send(133, {}, md.warehouse, {}, {{md.goods[0], 11}});
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.goods, md.goods[0]);
    EXPECT_EQ(r.warehouse, md.warehouse);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 133")), 0);

    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    EXPECT_EQ(send(133, {}, md.warehouse, {}, {{md.goods[1], 11}}).code, -1); // FIFO goods
    ASSERT_EQ(send(133, {}, md.warehouse, {}, {{md.goods[0], 11}}).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, -1);
    expectInvariants(*db);
}

// Every posting that takes goods out of own stock follows the one negative-stock option, as a
// sale does: beyond the stock it is refused with the goods and warehouse while option 83 is off,
// and posts, leaving the stock below zero, while it is on. The client asks before it sends.
TEST_F(StockPosting, EveryStockOutFollowsTheNegativeStockOption)
{
    ASSERT_EQ(send(136, {}, second, md.warehouse, {{md.goods[0], 4}}).code, 0); // 6 left here, 4 there
    qint64 intoSecond = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, second, {{md.goods[0], 3, 5, 15}}, 0, &intoSecond).code, 0);
    ASSERT_EQ(send(133, {}, second, {}, {{md.goods[0], 5}}).code, 0); // 2 left there, less than that purchase
    struct Case {
        const char* what;
        std::function<PostResult()> post;
        QString stock;
        double after; // the stock left when negative stock is allowed
    };
    const Case cases[] = {
        {"the red reversal of a purchase", [&] { return client->reverse(intoSecond); }, second, -1},
        {"a sale", [&] { return client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 7, 9, 63}}); }, md.warehouse, -1},
        {"a return to the supplier", [&] { return client->sendBill(113, md.supplier, md.warehouse, {{md.goods[0], 7, 5, 35}}); },
         md.warehouse, -1},
        {"a loss", [&] { return send(133, {}, md.warehouse, {}, {{md.goods[0], 7}}); }, md.warehouse, -1},
        {"a transfer out", [&] { return send(136, {}, second, md.warehouse, {{md.goods[0], 7}}); }, md.warehouse, -1},
        {"goods lent", [&] { return send(164, md.customer, md.warehouse, {}, {{md.goods[0], 7, 5, 35}}); }, md.warehouse, -1},
    };
    for (const bool allowed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (allowed ? " with negative stock allowed" : ""));
            db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE \"Order\" = 83").arg(allowed ? 1 : 0));
            const double before = stockOf(*db, md.goods[0], c.stock).qty;
            const QString books = snapshot();
            const PostResult r = c.post();
            if (!allowed) {
                EXPECT_EQ(r.code, -1);
                EXPECT_EQ(r.goods, md.goods[0]);
                EXPECT_EQ(r.warehouse, c.stock);
                EXPECT_EQ(snapshot(), books);
                continue;
            }
            ASSERT_EQ(r.code, 0);
            EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], c.stock).qty, c.after);
            // The next case starts from the same stock again.
            const double back = before - c.after;
            ASSERT_EQ(client->sendBill(112, md.supplier, c.stock, {{md.goods[0], back, 5, 5 * back}}).code, 0);
        }
    }
    expectInvariants(*db);
    expectHoldingsFollowTheJournal();
}

TEST_F(StockPosting, BadHeadersAndLinesAreRefusedWithoutTrace)
{
    const QString before = snapshot();
    const struct {
        int type;
        QString partner, stock, stock2;
        GoodsLine line;
        int code;
    } cases[] = {
        {136, {}, md.warehouse, md.warehouse, {md.goods[0], 1}, -1099},  // same warehouse both ways
        {136, {}, md.warehouse, {}, {md.goods[0], 1}, -135},             // no sending warehouse
        {164, {}, md.warehouse, {}, {md.goods[0], 1}, -133},             // lending needs a partner
        {133, {}, md.warehouse, {}, {md.goods[0], 0}, -3},               // no quantity
        {133, {}, QStringLiteral("00000"), {}, {md.goods[0], 1}, -135},  // a class is no warehouse
        {134, {}, md.warehouse, {}, {QStringLiteral("00000"), 1}, -132}, // a class is no goods
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(send(c.type, c.partner, c.stock, c.stock2, {c.line}).code, c.code);
        EXPECT_EQ(snapshot(), before);
    }
}

// A position transfer moves goods between positions of one warehouse; a batch change moves them
// from the batch they were in to the new one; a shop distribution moves them from the sending
// warehouse to the shop's; a consignment price change moves value only. Each at its cost and
// back exactly on reversal.
TEST_F(StockPosting, PositionBatchShopAndValueChangesKeepTheStockAndItsValue)
{
    const auto lotOf = [&](const QString& column, const QString& value) {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ? AND %1 = ?").arg(column),
                   {md.goods[0], value});
    };
    qint64 id = 0;
    const auto sendWith = [&](int type, const QString& stock2, const GoodsLine& g, const std::function<void(QVariantList&)>& edit,
                              const QString& stock = QString()) {
        return send(type, {}, stock.isEmpty() ? md.warehouse : stock, stock2, {g}, &id, edit).code;
    };
    // Position transfer: from no position to the second position of the line.
    ASSERT_EQ(sendWith(143, {}, {md.goods[0], 4}, [](QVariantList& a) { a[10] = QStringLiteral("SHELF-A"); }), 0);
    EXPECT_DOUBLE_EQ(lotOf(QStringLiteral("PositionID"), QStringLiteral("SHELF-A")), 4);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, 50);
    const qint64 shelf = id;

    // Batch change: 3 of the goods get the batch "B2".
    ASSERT_EQ(sendWith(195, {}, {md.goods[0], 3}, [](QVariantList& a) { a[18] = QStringLiteral("B2"); }), 0);
    EXPECT_DOUBLE_EQ(lotOf(QStringLiteral("BlockNumber"), QStringLiteral("B2")), 3);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).sum, 50);
    expectInvariants(*db);
    ASSERT_EQ(client->reverse(id).code, 0);
    EXPECT_DOUBLE_EQ(lotOf(QStringLiteral("BlockNumber"), QStringLiteral("B2")), 0);
    ASSERT_EQ(client->reverse(shelf).code, 0);
    EXPECT_DOUBLE_EQ(lotOf(QStringLiteral("PositionID"), QStringLiteral("SHELF-A")), 0);

    // Shop distribution: from the main warehouse (the sending one) into the shop's warehouse.
    ASSERT_EQ(sendWith(222, md.warehouse, {md.goods[1], 2}, [](QVariantList&) {}, second), 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], second).qty, 2);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], second).sum, 10);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[1], md.warehouse).qty, 8);

    // Consignment price change: value only, against the cost of sales.
    const double cost = accountBalance(*db, QStringLiteral("0000400001"));
    ASSERT_EQ(sendWith(154, {}, {md.goods[0], 0, 0, 6}, [](QVariantList&) {}), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000400001")), cents(cost - 6));
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000100008")), 6);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    expectInvariants(*db);
    ASSERT_EQ(client->reverse(id).code, 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000400001")), cost);
}

// Serials of strict-serial goods follow their goods: a transfer moves them from the sending
// warehouse to the receiving one, a loss takes them out; the reversal puts them back.
TEST_F(StockPosting, SerialsMoveWithTransfersAndLosses)
{
    QString strict;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                          {{QStringLiteral("LongName"), QStringLiteral("串号机")}, {QStringLiteral("StrictSerial"), 1}}, &strict);
    const auto serials = [](const QStringList& list) {
        QString t;
        for (const QString& sn : list)
            t += sn + QStringLiteral("\r\r");
        return t;
    };
    const auto withSerials = [&](const QStringList& list) { return [&, list](QVariantList& a) { a[35] = serials(list); }; };
    const auto where = [&](const QString& stock) {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo FROM AAAAAEW WHERE WareID = ? AND StockID = ? ORDER BY SerialNo"));
        q.bindAll({strict, stock});
        while (q.step())
            out << q.text(0);
        return out;
    };
    ASSERT_EQ(send(134, {}, md.warehouse, {}, {{strict, 3, 0, 30}}, nullptr, withSerials({"S1", "S2", "S3"})).code, 0);
    EXPECT_EQ(where(md.warehouse), (QStringList{"S1", "S2", "S3"}));
    qint64 transfer = 0;
    ASSERT_EQ(send(136, {}, second, md.warehouse, {{strict, 1}}, &transfer, withSerials({"S2"})).code, 0);
    EXPECT_EQ(where(md.warehouse), (QStringList{"S1", "S3"}));
    EXPECT_EQ(where(second), QStringList{"S2"});
    // A serial that is not in the sending warehouse does not leave it.
    EXPECT_EQ(send(133, {}, md.warehouse, {}, {{strict, 1}}, nullptr, withSerials({"S2"})).code, -51);
    ASSERT_EQ(send(133, {}, md.warehouse, {}, {{strict, 1}}, nullptr, withSerials({"S3"})).code, 0);
    EXPECT_EQ(where(md.warehouse), QStringList{"S1"});
    ASSERT_EQ(client->reverse(transfer).code, 0);
    EXPECT_EQ(where(md.warehouse), (QStringList{"S1", "S2"}));
    EXPECT_TRUE(where(second).isEmpty());
}

// No stock bill posts before the books are opened.
TEST_F(StockPosting, NothingPostsBeforeTheBooksAreOpened)
{
    // Once bills are posted the books cannot go back to the opening period; the set is made one
    // whose books were never opened.
    ASSERT_EQ(client->call(1035, {kAdmin, kCompany, 0, QString(), 0, -1}).value(5).toInt(), -3);
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    const QString before = snapshot();
    EXPECT_EQ(send(134, {}, md.warehouse, {}, {{md.goods[0], 1, 0, 5}}).code, -11);
    EXPECT_EQ(snapshot(), before);
}

// A gain of goods with no stock, no stated value and no purchase price asks for a cost (-5).
TEST_F(StockPosting, GainWithoutAnyCostAsksForOne)
{
    QString fresh;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("新品")}}, &fresh);
    const PostResult r = send(134, {}, md.warehouse, {}, {{fresh, 2}});
    EXPECT_EQ(r.code, -5);
    EXPECT_EQ(r.goods, fresh);
    GoodsLine confirmed{fresh, 2};
    confirmed.zeroCostConfirmed = 1;
    EXPECT_EQ(send(134, {}, md.warehouse, {}, {confirmed}).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, fresh, md.warehouse).qty, 2);
}

} // namespace
