// Posting through the numbered methods: trade bills move stock, costs, the partner and the
// payment account; refusals leave nothing behind; reversal restores everything; concurrent
// sessions keep every identity.
#include "PostingFixture.h"
#include "Ledger.h"

#include "server/core/Connection.h"
#include "server/core/Log.h"
#include "server/posting/Posting.h"
#include "server/store/Password.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace posttest;

namespace {

class Posting : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(3, costingModes());
    }

    virtual QList<int> costingModes() const { return {}; }

    // Runs `body` on `sessions` threads at once, each with a session of its own logged in; a login
    // that fails counts in `failed`.
    template <class Body>
    void inSessions(int sessions, std::atomic<int>& failed, Body body)
    {
        std::vector<std::thread> threads;
        for (int s = 0; s < sessions; ++s)
            threads.emplace_back([&, s] {
                BillClient c(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
                if (c.login())
                    body(c, s);
                else
                    ++failed;
            });
        for (auto& t : threads)
            t.join();
    }

    // Everything a refused bill must leave untouched.
    QString snapshot()
    {
        QStringList parts;
        for (const char* sql : {"SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2", "SELECT COUNT(*) FROM SRV_StockMove",
                                "SELECT COUNT(*) FROM AAAAAAN", "SELECT COUNT(*) + IFNULL(SUM(Quantity), 0) FROM AAAAAEY",
                                "SELECT IFNULL(SUM(ABS(SumTo)), 0) FROM AAAAAAC", "SELECT COUNT(*) FROM AAAAABB",
                                "SELECT COUNT(*) FROM AAAAAAP", "SELECT IFNULL(SUM(ABS(ReceiveSumTo)) + SUM(ABS(PayableSumTo)), 0) FROM AAAAABW"})
            parts << store::scalar(db->handle(), QString::fromLatin1(sql)).toString();
        return parts.join(u'|');
    }

    QString ware(int i) const { return md.goods[i]; }

};

TEST_F(Posting, PurchaseThenPartlyPaidSaleMovesStockCostAndReceivableAndReversalRestoresThem)
{
    // Two receipt lines of the first goods average 90 / 15 = 6 a unit.
    const PostResult buy = client->sendBill(112, md.supplier, md.warehouse,
                                            {{ware(0), 10, 5, 50}, {ware(0), 5, 8, 40}, {ware(1), 4, 2.5, 10}, {ware(2), 3, 3.33, 9.99}});
    ASSERT_EQ(buy.code, 0) << buy.goods.toStdString();
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).qty, 15);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).sum, 90);
    EXPECT_DOUBLE_EQ(payable(*db, md.supplier), 109.99);
    expectInvariants(*db);

    const QString before = snapshot();
    const double stockAccountBefore = accountBalance(*db, kStockAccount);
    qint64 saleId = 0;
    const PostResult sale = client->sendBill(115, md.customer, md.warehouse, {{ware(0), 7, 10, 70, 11.9}, {ware(1), 3, 4, 12}}, 50,
                                             &saleId);
    ASSERT_EQ(sale.code, 0) << sale.goods.toStdString();
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).sum, 48);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(1), md.warehouse).sum, 2.5);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(2), md.warehouse).qty, 3);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 43.9); // 81.90 + 12 - 50 paid
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), 50);
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000400001")), 49.5); // 42 + 7.50 sales cost
    EXPECT_DOUBLE_EQ(accountBalance(*db, QStringLiteral("0000300001")), 82);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kStockAccount), stockAccountBefore - 49.5);
    // Posted lines are signed out of stock and carry their cost.
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT SUM(Quantity) FROM AAAAABB WHERE BillID = ?"), {saleId}), -10);
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT CostSumTo FROM AAAAABB WHERE BillID = ? AND WareID = ?"), {saleId, ware(0)}), -42);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {saleId}), 2);
    expectInvariants(*db);

    // A repeated post call answers 0 and posts nothing more.
    const QString afterSale = snapshot();
    EXPECT_EQ(client->post(saleId, 115).code, 0);
    EXPECT_EQ(snapshot(), afterSale);

    const PostResult red = client->reverse(saleId);
    ASSERT_EQ(red.code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).qty, 15);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).sum, 90);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(1), md.warehouse).sum, 10);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kStockAccount), stockAccountBefore);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE RedOfBillID = ? AND Abolish = 'T'"), {saleId}), 1);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = ?"), {saleId}).toString(),
              QStringLiteral("T"));
    expectInvariants(*db);
    EXPECT_EQ(client->reverse(saleId).code, -116);
    EXPECT_NE(snapshot(), before); // the pair stays in the journal, yet every balance is back
}

// The department on the bill's header is on every journal row of the post and of its red copy,
// so the department tables see real postings; a bill without one books under no department.
TEST_F(Posting, JournalRowsCarryTheBillsDepartmentThroughTheRedCopy)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 10, 5, 50}}).code, 0);
    client->department = QStringLiteral("00001");
    qint64 saleId = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 2, 10, 20}}, 5, &saleId).code, 0);
    const auto branches = [&](qint64 billId) {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT DISTINCT IFNULL(BranchID, '') FROM AAAAAAN WHERE BillID = ? ORDER BY 1"));
        q.bind(1, billId);
        while (q.step())
            out << q.text(0);
        return out;
    };
    EXPECT_GE(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ?"), {saleId}), 3);
    EXPECT_EQ(branches(saleId), QStringList{QStringLiteral("00001")});
    ASSERT_EQ(client->reverse(saleId).code, 0);
    const auto redId = qint64(num(*db, QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = ?"), {saleId}));
    EXPECT_EQ(branches(redId), QStringList{QStringLiteral("00001")});
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE BranchID = '00001' AND AccountID = ?"),
                         {kCash}),
                     0);

    client->department.clear();
    qint64 plain = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 1, 10, 10}}, 0, &plain).code, 0);
    EXPECT_EQ(branches(plain), QStringList{QString()});
    expectInvariants(*db);
}

// A payment taken from the customer's advance lowers that advance, account and partner alike,
// and leaves only the rest receivable.
TEST_F(Posting, PaymentFromTheAdvanceReceiptLowersThePartnersAdvance)
{
    const QString advance = QStringLiteral("0000200007");
    auto preReceive = [&] {
        return cents(num(*db, QStringLiteral("SELECT IFNULL(PreReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {md.customer}));
    };
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 10, 5, 50}}).code, 0);
    qint64 saleId = 0;
    const PostResult sale = client->sendBill(115, md.customer, md.warehouse, {{ware(0), 10, 10, 100}}, 30, &saleId, advance);
    ASSERT_EQ(sale.code, 0) << sale.goods.toStdString();
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 70);
    EXPECT_DOUBLE_EQ(preReceive(), -30);
    EXPECT_DOUBLE_EQ(accountBalance(*db, advance), -30);
    expectInvariants(*db);

    ASSERT_EQ(client->reverse(saleId).code, 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 0);
    EXPECT_DOUBLE_EQ(preReceive(), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, advance), 0);
    expectInvariants(*db);
}

// Each refusal names its cause and stores nothing.
TEST_F(Posting, RefusedBillsLeaveNothingPostedOrStaged)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 5, 2, 10}}).code, 0);
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" IN (83, 28)"));
    db->exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '%1'").arg(ware(2)));
    db->exec(QStringLiteral("UPDATE AAAAABY SET ReceiveLimit = 100 WHERE SelfID = '%1'").arg(md.customer));

    struct Case {
        const char* name;
        int billType;
        QString partner;
        QList<GoodsLine> lines;
        QString date;
        qint64 code;
        QString goodsOut;
        QString warehouseOut;
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString lastYear = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
    const QList<Case> cases = {
        {"quantity 0", 115, md.customer, {{ware(0), 1, 3, 3}, {ware(1), 0, 3, 0}}, today, -3, ware(1), {}},
        {"stock short, negative stock off", 115, md.customer, {{ware(0), 6, 3, 18}}, today, -1, ware(0), md.warehouse},
        {"goods never received", 115, md.customer, {{ware(1), 1, 3, 3}}, today, -1, ware(1), md.warehouse},
        {"dated before the month start", 115, md.customer, {{ware(0), 1, 3, 3}}, lastYear, -12, {}, {}},
        {"over the credit limit", 115, md.customer, {{ware(0), 4, 30, 120}}, today, -1099, {}, {}},
        {"purchase without a cost", 112, md.supplier, {{ware(1), 2, 0, 0}}, today, -5, ware(1), {}},
        {"deleted goods", 112, md.supplier, {{ware(2), 2, 1, 2}}, today, -132, ware(2), {}},
        {"unknown partner", 115, QStringLiteral("9999900001"), {{ware(0), 1, 3, 3}}, today, -133, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        double total = 0;
        for (const GoodsLine& g : c.lines)
            total += g.amount;
        const qint64 id = client->saveMaster(c.billType, 3, c.partner, md.warehouse, total, 0, c.date);
        ASSERT_GT(id, 0);
        qint64 code = 0;
        QString goodsOut, warehouseOut;
        for (const GoodsLine& g : c.lines) {
            code = client->saveGoodsLine(id, c.billType, c.partner, md.warehouse, g);
            if (code < 0) {
                goodsOut = g.ware;
                client->deleteDraft(id, c.billType);
                break;
            }
        }
        if (code >= 0) {
            const PostResult r = client->post(id, c.billType);
            code = r.code;
            goodsOut = r.goods;
            warehouseOut = r.warehouse;
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(goodsOut, c.goodsOut);
        if (!c.warehouseOut.isEmpty())
            EXPECT_EQ(warehouseOut, c.warehouseOut);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {id}), 0);
        // The stage is gone: posting it again finds nothing.
        EXPECT_EQ(client->post(id, c.billType).code, -102);
    }
    // The books not open yet.
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    const QString before = snapshot();
    EXPECT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 1, 2, 2}}).code, -11);
    EXPECT_EQ(snapshot(), before);
    expectInvariants(*db);
}

// The post works every goods line out again from its quantity, price, discount and tax rate:
// amounts that follow from them pass whichever figure was typed (the client rounds the others
// from it), amounts left from another quantity or rate are refused and store nothing.
TEST_F(Posting, LineAmountsMustFollowFromQuantityPriceDiscountAndTax)
{
    struct Case {
        const char* name;
        double qty, price, sum, discount, discounted, rate, tax, withTax;
        qint64 code;
    };
    // Decimals: prices 4, amounts 2, discounts 2.
    const Case cases[] = {
        {"typed amount over many units", 10000, 1.2346, 12345.67, 1, 12345.67, 0, 0, 12345.67, 0},
        {"amount truncated", 3, 0.3333, 0.99, 1, 0.99, 0, 0, 0.99, 0},
        {"typed discounted amount", 3, 10, 30, 0.83, 25, 0, 0, 25, 0},
        {"typed tax-inclusive price", 3, 8.85, 26.55, 1, 26.55, 0.13, 3.45, 30, 0},
        {"discount and tax", 2, 10, 20, 0.9, 18, 0.13, 2.34, 20.34, 0},
        {"gift", 4, 0, 0, 1, 0, 0, 0, 0, 0},
        {"amount of the order's quantity", 90, 2.5, 375, 1, 375, 0, 0, 375, -1099},
        {"discounted amount of the order's quantity", 90, 2.5, 225, 1, 375, 0, 0, 375, -1099},
        {"tax of another rate", 10, 10, 100, 1, 100, 0.13, 17, 117, -1099},
        {"tax-inclusive amount not the sum", 10, 10, 100, 1, 100, 0.13, 13, 120, -1099},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        const qint64 id = client->saveMaster(112, 3, md.supplier, md.warehouse, c.withTax);
        ASSERT_GT(id, 0);
        QVariantList a = client->goodsLineArgs(id, 112, md.supplier, md.warehouse, {ware(0), c.qty, c.price, c.sum});
        a[14] = c.discount;
        a[15] = c.qty != 0 ? c.discounted / c.qty : 0.0;
        a[27] = c.tax;
        a[32] = c.withTax;
        a[33] = c.rate;
        a[34] = c.discounted;
        a[64] = 1; // a gift's zero cost is meant
        ASSERT_EQ(client->call(1007, a).value(71).toLongLong(), 0);
        const PostResult r = client->post(id, 112);
        EXPECT_EQ(r.code, c.code);
        if (c.code == 0)
            continue;
        EXPECT_TRUE(r.account.contains(QStringLiteral("金额与数量、单价不符"))) << r.account.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {id}), 0);
    }
    expectInvariants(*db);
}

TEST_F(Posting, ZeroCostAsksForAPriceUntilConfirmed)
{
    EXPECT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(1), 2, 0, 0}}).code, -5);
    GoodsLine confirmed{ware(1), 2, 0, 0};
    confirmed.zeroCostConfirmed = 1;
    EXPECT_EQ(client->sendBill(112, md.supplier, md.warehouse, {confirmed}).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(1), md.warehouse).qty, 2);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(1), md.warehouse).sum, 0);
}

TEST_F(Posting, SalesReturnComesBackAtTheCostOfTheSaleItNames)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 3, 4, 12}}).code, 0);
    qint64 saleId = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 2, 9, 18}}, 0, &saleId).code, 0);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 1, 10, 10}}).code, 0); // average now 7
    const qint64 saleLine = qint64(num(*db, QStringLiteral("SELECT BillDetailID FROM AAAAABB WHERE BillID = ?"), {saleId}));
    GoodsLine ret{ware(0), 1, 9, 9};
    ret.sourceDetailId = saleLine;
    ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {ret}).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).qty, 3);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).sum, 4 + 10 + 4); // returned at 4, not at 7
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 9);
    expectInvariants(*db);
}

class LotPosting : public Posting {
protected:
    QList<int> costingModes() const override { return {1, 2, 0}; }
};

// FIFO and LIFO take their lots in order; reversing a receipt whose goods have left is refused.
TEST_F(LotPosting, FirstAndLastInAcrossThreeLots)
{
    for (int i = 0; i < 2; ++i)
        for (double price : {1.0, 2.0, 3.0})
            ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(i), 2, price, 2 * price}}).code, 0);
    struct Case {
        int goods;
        double expectedCost;
    } cases[] = {{0, 2 * 1 + 1 * 2}, {1, 2 * 3 + 1 * 2}};
    for (const Case& c : cases) {
        qint64 id = 0;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(c.goods), 3, 10, 30}}, 0, &id).code, 0);
        EXPECT_DOUBLE_EQ(-num(*db, QStringLiteral("SELECT CostSumTo FROM AAAAABB WHERE BillID = ?"), {id}), c.expectedCost);
    }
    // Lot goods never go below 0, whatever the negative-stock option says.
    EXPECT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 4, 1, 4}}).code, -1);
    // The first FIFO receipt has left, so its reversal is refused.
    const qint64 first = qint64(num(*db, QStringLiteral("SELECT MIN(BillID) FROM AAAAABG WHERE BillType = 112")));
    EXPECT_EQ(client->reverse(first).code, -1);
    expectInvariants(*db);
}

TEST_F(Posting, DraftIsStoredVisiblyAndReplacedInPlace)
{
    const qint64 id = client->saveMaster(115, 1, md.customer, md.warehouse, 10);
    ASSERT_GT(id, 0);
    EXPECT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, {ware(0), 1, 10, 10}, nullptr, 1), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {id}), 1);
    // Re-saving: same ID, old lines cleared first.
    EXPECT_EQ(client->saveMaster(115, 1, md.customer, md.warehouse, 20, id), id);
    EXPECT_EQ(client->call(1060, {kAdmin, kCompany, QStringLiteral("AAAAAAR"), id, 0}).last().toLongLong(), 0);
    EXPECT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, {ware(1), 2, 10, 20}, nullptr, 1), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ? AND WareID = ?"), {id, ware(1)}), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {id}), 1);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")), 0);
    EXPECT_EQ(client->call(1060, {kAdmin, kCompany, QStringLiteral("AAAAABB"), id, 0}).last().toLongLong(), -1);
    EXPECT_EQ(client->deleteDraft(id, 115), 0);
    EXPECT_EQ(client->saveMaster(115, 1, md.customer, md.warehouse, 20, id), -1); // deleted meanwhile
}

TEST_F(Posting, AnotherOperatorsDraftNeedsTheRightToSeeOthersBills)
{
    const qint64 id = client->saveMaster(115, 1, md.customer, md.warehouse, 10);
    ASSERT_GT(id, 0);
    ASSERT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, {ware(0), 1, 10, 10}, nullptr, 1), 0);
    const auto addClerk = [&](const QString& who, bool seesOthers) {
        QString text(8000, QLatin1Char('0'));
        for (int kind = 1; kind <= 4; ++kind)
            text[115 * 7 + kind - 1] = QLatin1Char('1');
        if (seesOthers)
            text[558 * 7] = QLatin1Char('1');
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({who, store::hashPassword(QStringLiteral("pw")), text});
        op.step();
        auto c = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        EXPECT_TRUE(c->login(who, QStringLiteral("pw")));
        return c;
    };
    const auto lines = [&] { return num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {id}); };

    auto clerk = addClerk(QStringLiteral("00031"), false);
    EXPECT_THROW(clerk->call(1060, {QStringLiteral("00031"), kCompany, QStringLiteral("AAAAAAR"), id, 0}), wire::Error);
    EXPECT_THROW(clerk->call(1054, {QStringLiteral("00031"), kCompany, QString(), 115, id, 0}), wire::Error);
    EXPECT_EQ(lines(), 1);

    auto senior = addClerk(QStringLiteral("00032"), true);
    EXPECT_EQ(senior->call(1054, {QStringLiteral("00032"), kCompany, QString(), 115, id, 0}).last().toLongLong(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {id}), 0);
}

TEST_F(Posting, LastPricesAndIssueCostAreAnsweredWithoutWriting)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 4, 2.5, 10}}).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 1, 7, 7}}).code, 0);
    const QVariantList p = client->call(1112, {kAdmin, kCompany, ware(0), md.customer, QString(), 0.0, 0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(p[6].toDouble(), 7);
    const QString before = snapshot();
    auto cost = [&](double qty, const QString& marker) {
        return client->call(1083, {kAdmin, kCompany, ware(0), md.warehouse, QString(), qty, -9999, QString(), marker,
                                   QString(), QString(), QString(), 0, 0.0, 0});
    };
    QVariantList r = cost(-2, QString());
    EXPECT_EQ(r[14].toLongLong(), 0);
    EXPECT_DOUBLE_EQ(r[13].toDouble(), 2.5);
    r = cost(-4, QStringLiteral("9999999999"));
    EXPECT_EQ(r[14].toLongLong(), -1);
    EXPECT_DOUBLE_EQ(r[13].toDouble(), 3); // the current stock
    EXPECT_EQ(snapshot(), before);
}

// The bill window sends its lines in one batch: the server stages them in the order sent, and a
// refused line still removes the whole staged bill, the lines after it included.
TEST_F(Posting, BatchedLinesKeepTheirOrderAndARefusedLineRemovesTheStagedBill)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '%1'").arg(ware(2))));
    server->listen(QHostAddress::LocalHost, 0);
    auto tcp = std::make_unique<wire::TcpChannel>();
    ASSERT_TRUE(tcp->open(QStringLiteral("127.0.0.1"), server->serverPort()));
    BillClient overTcp(std::move(tcp));
    ASSERT_TRUE(overTcp.login());
    const struct {
        const char* name;
        BillClient* c;
        int lines; // many lines make the batch larger than the socket buffers
    } cases[] = {{"in process", client.get(), 6}, {"over TCP", &overTcp, 6}, {"over TCP, large", &overTcp, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<GoodsLine> lines;
        for (int i = 0; i < c.lines; ++i)
            lines.append({ware(i % 2), double(i + 1), 2, 2.0 * (i + 1)});
        QList<GoodsLine> refused = lines;
        refused.insert(1, {ware(2), 1, 2, 2});
        const QString before = snapshot();
        qint64 id = 0;
        const PostResult r = c.c->sendBill(112, md.supplier, md.warehouse, refused, 0, &id);
        EXPECT_EQ(r.code, -132);
        EXPECT_EQ(r.goods, ware(2));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {id}), 0);
        EXPECT_EQ(c.c->post(id, 112).code, -102);

        ASSERT_EQ(c.c->sendBill(112, md.supplier, md.warehouse, lines, 0, &id).code, 0);
        store::Stmt q(db->handle(), QStringLiteral("SELECT WareID, Quantity FROM AAAAAAP WHERE BillID = ? ORDER BY BillDetailID"));
        q.bind(1, id);
        int at = 0;
        while (q.step()) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(q.text(0), lines[at].ware);
            EXPECT_DOUBLE_EQ(q.real(1), lines[at].qty);
            ++at;
        }
        EXPECT_EQ(at, lines.size());
    }
    expectInvariants(*db);
}

// The session's connection keeps its statements between calls; they may not leak into what the
// connection does afterwards.
TEST_F(Posting, KeptStatementsLeaveTheConnectionAsTheyFoundIt)
{
    auto endpoint = server->openInProcessSession();
    auto* conn = dynamic_cast<server::Connection*>(endpoint.get());
    ASSERT_NE(conn, nullptr);
    BillClient c(std::make_unique<wire::InProcessChannel>(std::move(endpoint)));
    ASSERT_TRUE(c.login());
    store::Db& own = *conn->session().db();
    const qint64 id = c.saveMaster(112, 3, md.supplier, md.warehouse, 4);
    ASSERT_GT(id, 0);
    ASSERT_GE(c.saveGoodsLine(id, 112, md.supplier, md.warehouse, {ware(0), 2, 2, 4}), 0);
    ASSERT_EQ(c.post(id, 112).code, 0);

    // A goods deleted by another connection after the session's line calls read it: the next
    // line call sees the change, so no kept statement holds an old read open.
    const qint64 id2 = c.saveMaster(112, 3, md.supplier, md.warehouse, 8);
    ASSERT_GE(c.saveGoodsLine(id2, 112, md.supplier, md.warehouse, {ware(1), 2, 2, 4}), 0);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '%1'").arg(ware(1))));
    EXPECT_EQ(c.saveGoodsLine(id2, 112, md.supplier, md.warehouse, {ware(1), 2, 2, 4}), -132);
    EXPECT_EQ(c.deleteDraft(id2, 112), 0);
    // And the kept statements carry no old bindings: a statement's unbound values read as null.
    {
        server::bills::StatementScope scope(own);
        store::Stmt& q = server::bills::cachedStmt(own.handle(), QStringLiteral("SELECT ?1 IS NULL"));
        q.bind(1, 5);
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.integer(0), 0);
        store::Stmt& again = server::bills::cachedStmt(own.handle(), QStringLiteral("SELECT ?1 IS NULL"));
        EXPECT_EQ(&again, &q);
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.integer(0), 1);
    }
}

// Rows go in many to a statement: every row lands once, in order, whatever the count and the
// largest statement; a row of the wrong width is refused before anything shifts.
TEST(InsertRows, EveryRowLandsOnceInOrder)
{
    QTemporaryDir tmp;
    QString err;
    auto db = store::Db::open(tmp.filePath(QStringLiteral("rows.db")), &err);
    ASSERT_TRUE(db) << err.toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE t(a INTEGER, b TEXT)")));
    const QString head = QStringLiteral("INSERT INTO t(a, b) VALUES");
    server::bills::StatementScope scope(*db);
    const struct {
        size_t rows, chunk;
    } cases[] = {{0, 8}, {1, 8}, {2, 8}, {7, 8}, {8, 8}, {9, 8}, {31, 32}, {32, 32}, {33, 32}, {70, 32}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.chunk << " at most");
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM t")));
        std::vector<QVariantList> rows;
        QStringList expected;
        for (size_t i = 0; i < c.rows; ++i) {
            rows.push_back({qint64(i), QStringLiteral("r%1").arg(i)});
            expected << QStringLiteral("%1:r%1").arg(i);
        }
        ASSERT_TRUE(server::bills::insertRows(db->handle(), head, 2, rows, c.chunk, &err)) << err.toStdString();
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(group_concat(a || ':' || b), '') FROM (SELECT a, b FROM t ORDER BY rowid)"))
                      .toString(),
                  expected.join(u','));
    }
    std::vector<QVariantList> bad{{1, QStringLiteral("x")}, {2}, {3, QStringLiteral("z")}};
    size_t failedAt = 99;
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM t")));
    EXPECT_FALSE(server::bills::insertRows(db->handle(), head, 2, bad, 1, &err, &failedAt));
    EXPECT_EQ(failedAt, 1u);
    EXPECT_FALSE(err.isEmpty());
}

// Eight sessions on their own threads post receipts and issues of the same goods at once.
TEST_F(Posting, ConcurrentSessionsKeepEveryIdentity)
{
    constexpr int kSessions = 8;
    constexpr int kBills = 25;
    // A first receipt gives the issues a cost basis.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), 5, 3, 15}}).code, 0);
    std::atomic<int> posted{0};
    std::atomic<int> failed{0};
    inSessions(kSessions, failed, [&](BillClient& c, int s) {
        QRandomGenerator rng(quint32(1000 + s));
        for (int i = 0; i < kBills; ++i) {
            const bool in = rng.bounded(3) != 0;
            const double q = 1 + rng.bounded(4);
            const PostResult r = in ? c.sendBill(112, md.supplier, md.warehouse, {{ware(0), q, 3.1, q * 3.1}, {ware(1), 1, 1.25, 1.25}})
                                    : c.sendBill(115, md.customer, md.warehouse, {{ware(0), q, 5, q * 5, q * 0.65}}, 2);
            if (r.code == 0)
                ++posted;
            else
                ++failed;
        }
    });
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(posted.load(), kSessions * kBills);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2")), kSessions * kBills + 1);
    const double lineQty = num(*db, QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAP WHERE WareID = ?"), {ware(0)}) +
                           num(*db, QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAABB WHERE WareID = ?"), {ware(0)});
    EXPECT_DOUBLE_EQ(stockOf(*db, ware(0), md.warehouse).qty, lineQty);
    expectInvariants(*db);
}

// Line IDs taken at once on connections of their own, the blocks raised with one another's
// writes: no ID twice, none skipped, and the line tables' sequences past every one, so that a
// plain insert into a line table never meets one.
TEST_F(Posting, LineIdsTakenAtOnceAreUniqueAndBelowTheSequences)
{
    constexpr int kThreads = 8, kEach = 700; // several blocks, each emptied while others wait
    const QString path = db->path();
    std::vector<std::vector<qint64>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            QString err;
            auto own = store::Db::open(path, &err);
            for (int i = 0; own && i < kEach; ++i)
                ids[t].push_back(server::bills::nextLineId(*own));
        });
    for (std::thread& th : threads)
        th.join();
    std::vector<qint64> all;
    for (const auto& v : ids)
        all.insert(all.end(), v.begin(), v.end());
    ASSERT_EQ(all.size(), size_t(kThreads * kEach));
    std::sort(all.begin(), all.end());
    EXPECT_GT(all.front(), 0);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an ID was handed out twice";
    // One session raises the next block while the others wait for it: none is raised twice.
    EXPECT_EQ(all.back() - all.front() + 1, qint64(all.size()));
    const qint64 lowestSeq = qint64(num(*db, QStringLiteral("SELECT MIN(seq) FROM sqlite_sequence WHERE name IN "
                                                            "('AAAAAAP', 'AAAAABB', 'AAAAAAZ', 'AAAABXQ')")));
    EXPECT_GE(lowestSeq, all.back());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAP(BillID) VALUES(0)")));
    EXPECT_GT(db->lastInsertRowId(), all.back());
}

// Sessions at once sell more than the stock holds, with negative stock off: the sales refused on
// the way (inside the groups their posts share) leave nothing, and those posted take exactly the
// stock there was, none of it twice.
TEST_F(Posting, ConcurrentSalesPastTheStockRefuseOnlyWhatIsShort)
{
    constexpr int kSessions = 8;
    constexpr int kBills = 12;
    constexpr double kStock = 40;
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" IN (83, 28)"));
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{ware(0), kStock, 2, 2 * kStock}}).code, 0);
    std::atomic<int> wrong{0}, refused{0}, posted{0}, purchases{0};
    std::atomic<long long> soldQty{0};
    inSessions(kSessions, wrong, [&](BillClient& c, int s) {
        for (int i = 0; i < kBills; ++i) {
            const int q = 1 + (s + i) % 3;
            if (i % 4 == 3) {
                // Another goods' receipt rides in the same groups.
                if (c.sendBill(112, md.supplier, md.warehouse, {{ware(1), 1, 1.5, 1.5}}).code == 0)
                    ++purchases;
                else
                    ++wrong;
                continue;
            }
            const PostResult r = c.sendBill(115, md.customer, md.warehouse, {{ware(0), double(q), 5, 5.0 * q}});
            if (r.code == 0) {
                ++posted;
                soldQty += q;
            } else if (r.code == -1 && r.goods == ware(0)) {
                ++refused;
            } else {
                ++wrong;
            }
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(refused.load(), 0);
    EXPECT_EQ(purchases.load(), kSessions * (kBills / 4));
    const StockState st = stockOf(*db, ware(0), md.warehouse);
    EXPECT_GE(st.qty, 0);
    EXPECT_DOUBLE_EQ(st.qty, kStock - double(soldQty.load()));
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")), posted.load());
    // A refused sale leaves no master, staged or not.
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 1 + posted.load() + purchases.load());
    expectInvariants(*db);
}

} // namespace

namespace {

// A lookup outside a posting leaves no read open on its connection: else another connection's
// commit makes this one's next write fail as busy.
TEST(PostingLookups, ALeafLookupLeavesNoReadOpenOnItsConnection)
{
    QTemporaryDir dir;
    QString err;
    const QString path = dir.filePath(QStringLiteral("leaf.db"));
    std::unique_ptr<store::Db> a = store::Db::open(path, &err);
    std::unique_ptr<store::Db> b = store::Db::open(path, &err);
    ASSERT_TRUE(a && b) << err.toStdString();
    ASSERT_TRUE(a->exec(QStringLiteral("CREATE TABLE T(SelfID TEXT, NodeSum INTEGER, deleted INTEGER); "
                                       "INSERT INTO T VALUES('00001', 0, 0), ('00002', 0, 0)"), &err));
    EXPECT_TRUE(server::bills::leafExists(a->handle(), QStringLiteral("T"), QStringLiteral("00001")));
    ASSERT_TRUE(b->exec(QStringLiteral("INSERT INTO T VALUES('00003', 0, 0)"), &err)) << err.toStdString();
    EXPECT_TRUE(a->exec(QStringLiteral("INSERT INTO T VALUES('00004', 0, 0)"), &err)) << err.toStdString();
}

} // namespace
