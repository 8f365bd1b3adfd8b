// The books of the bill families through the numbered methods on a fresh account set: each
// posted bill balances, every journal row lies on a leaf of the chart, the stock of each goods
// and warehouse is what a model kept here from the rules says, partner balances follow their
// journal, and a refusal leaves every figure and row count as it was.
#include "Ledger.h"
#include "PostingFixture.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

const QString kOtherExpense = QStringLiteral("000040000300008");
const QString kOtherGain = QStringLiteral("000030000300004");
const QString kSalesCost = QStringLiteral("0000400001");

// The stock each goods and warehouse must hold, kept by the test from the rules.
class StockModel {
public:
    void move(const QString& ware, const QString& stock, double qty, double value)
    {
        StockState& s = m_stock[{ware, stock}];
        s.qty += qty;
        s.sum = cents(s.sum + value);
    }
    void expectHeldBy(store::Db& db) const
    {
        for (auto it = m_stock.cbegin(); it != m_stock.cend(); ++it) {
            const StockState got = stockOf(db, it.key().first, it.key().second);
            EXPECT_NEAR(got.qty, it.value().qty, 1e-6) << "quantity of " << it.key().first.toStdString();
            EXPECT_DOUBLE_EQ(got.sum, it.value().sum) << "value of " << it.key().first.toStdString();
        }
    }

private:
    QMap<std::pair<QString, QString>, StockState> m_stock;
};

class BillFamilies : public PostingFixture {
protected:
    void SetUp() override
    {
        // Goods 0 and 2 by moving average, goods 1 first in, first out.
        ASSERT_NO_FATAL_FAILURE(startServer(3, {0, 1, 0}));
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    }

    // A purchase into the warehouse, kept in the model.
    void buy(int goods, double qty, double price)
    {
        const double amount = cents(qty * price);
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[goods], qty, price, amount}}).code, 0);
        model.move(md.goods[goods], md.warehouse, qty, amount);
    }

    QString secondWarehouse()
    {
        QString id;
        EXPECT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), QStringLiteral("分仓")}}, &id),
                  0);
        return id;
    }

    // What must hold after every step.
    void expectBooks()
    {
        expectInvariants(*db);
        expectLeafAccounts(*db);
        model.expectHeldBy(*db);
    }

    double journal(qint64 billId, const QString& account)
    {
        return cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE BillID = ? AND AccountID = ?"), {billId, account}));
    }

    // A draft posted as the draft list posts it: copied into a staged bill (1021), then posted.
    PostResult postDraft(qint64 draft, int type, qint64* postedId)
    {
        const qint64 id = client->call(1021, {kAdmin, kCompany, draft, -99, QString(), QString(), 0}).value(6).toLongLong();
        *postedId = id;
        if (id <= 0)
            return {id};
        return client->post(id, type);
    }

    StockModel model;
};

// A counted sheet against a snapshot makes a loss and a gain draft (30012); posted, each books
// its difference at cost against an expense and a gain item, not against an account that is none.
TEST_F(BillFamilies, StockTakingBooksItsDifferencesToTheExpenseAndGainItems)
{
    ASSERT_NO_FATAL_FAILURE(buy(0, 10, 2.73));
    ASSERT_NO_FATAL_FAILURE(buy(2, 5, 3.30));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    ASSERT_EQ(client->call(30009, {kAdmin, kCompany, QStringLiteral("A"), today, md.warehouse, 0}).last().toLongLong(), 0);
    // The stock-taking bill: 7 of goods 0 and 9 of goods 2 counted.
    QVariantList m(60, 0);
    m[0] = kAdmin;
    m[1] = kCompany;
    m[3] = today;
    m[6] = 300;
    m[12] = md.warehouse;
    m[20] = QStringLiteral("F");
    m[59] = QVariant();
    const qint64 sheet = client->call(1006, m).last().toLongLong();
    ASSERT_GT(sheet, 0);
    for (const auto& [goods, counted] : {std::pair{0, 7.0}, std::pair{2, 9.0}}) {
        QVariantList a = client->goodsLineArgs(sheet, 300, QString(), md.warehouse, {md.goods[goods], counted}, 7);
        a[71] = QVariant();
        ASSERT_EQ(client->call(1007, a).value(71).toLongLong(), 0);
    }
    ASSERT_EQ(client->call(30012, {kAdmin, kCompany, QString(), 1, QString(), md.warehouse, today, 0, 1, 1, 0}).last().toLongLong(), 2);

    struct Difference {
        int type;
        QString item;
        double stock; // the stock account's journal, natural sign
    };
    for (const Difference& d : {Difference{133, kOtherExpense, -8.19}, Difference{134, kOtherGain, 13.20}}) {
        SCOPED_TRACE(d.type);
        const qint64 draft = num(*db, QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = ? AND Draft = 1"), {d.type});
        ASSERT_GT(draft, 0);
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT IfCheck FROM AAAAABG WHERE BillID = ?"), {draft}).toString(), d.item);
        qint64 posted = 0;
        ASSERT_EQ(postDraft(draft, d.type, &posted).code, 0);
        EXPECT_DOUBLE_EQ(journal(posted, kStockAccount), d.stock);
        EXPECT_DOUBLE_EQ(journal(posted, d.item), d.type == 133 ? 8.19 : 13.20);
    }
    // 3 of goods 0 lost at 2.73, 4 of goods 2 found at 3.30.
    model.move(md.goods[0], md.warehouse, -3, -8.19);
    model.move(md.goods[2], md.warehouse, 4, 13.20);
    expectBooks();
}

// A post that would write a journal row to an account that is a class or deleted is refused with the bill and the account named, and stores nothing.
TEST_F(BillFamilies, NoPostWritesAJournalRowOffTheLeavesOfTheChart)
{
    ASSERT_NO_FATAL_FAILURE(buy(0, 10, 5));
    QString gone;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAAC"), QStringLiteral("0000400003"),
                                    {{QStringLiteral("LongName"), QStringLiteral("停用费用")}}, &gone),
              0);
    db->exec(QStringLiteral("UPDATE AAAAAAC SET deleted = 1 WHERE SelfID = '%1'").arg(gone));
    struct Case {
        const char* name;
        int type;
        QString subject;
        QString named; // in the message
    };
    const QList<Case> cases = {
        {"a loss against the expense class", 133, QStringLiteral("0000400003"), QStringLiteral("一般费用")},
        {"a gain against a deleted account", 134, gone, QStringLiteral("停用费用")},
        {"a gift against the root of the expenses", 132, QStringLiteral("00004"), QStringLiteral("费用")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot(*db);
        client->subject = c.subject;
        qint64 id = 0;
        const PostResult r = client->sendBill(c.type, QString(), md.warehouse, {{md.goods[0], 2, 5, 10, 0, 5}}, 0, &id);
        EXPECT_EQ(r.code, -1099);
        EXPECT_TRUE(r.account.contains(QString::number(id)) && r.account.contains(c.named)) << r.account.toStdString();
        EXPECT_EQ(booksSnapshot(*db), before);
    }
    // The flag "1" the stock-check window sends there names no account: the expense item takes it.
    client->subject = QStringLiteral("1");
    qint64 id = 0;
    ASSERT_EQ(client->sendBill(133, QString(), md.warehouse, {{md.goods[0], 2, 5, 10, 0, 5}}, 0, &id).code, 0);
    client->subject.clear();
    EXPECT_DOUBLE_EQ(journal(id, kOtherExpense), 10);
    model.move(md.goods[0], md.warehouse, -2, -10);
    expectBooks();
}

// With negative stock allowed, a purchase return of goods that never came into its warehouse is
// refused (-55, the goods named) and stores nothing; goods that came in once go back.
TEST_F(BillFamilies, APurchaseReturnNeedsGoodsThatCameIntoItsWarehouse)
{
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    const QString second = secondWarehouse();
    ASSERT_NO_FATAL_FAILURE(buy(0, 2, 5));
    struct Case {
        const char* name;
        int type;
        int goods;
        bool fromSecond;
        qint64 code;
    };
    const QList<Case> cases = {
        {"goods never bought", 113, 2, false, -55},
        {"goods bought into the other warehouse", 113, 0, true, -55},
        {"a distribution return of goods never received", 225, 2, false, -55},
        {"more than is left of goods that came in", 113, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = booksSnapshot(*db);
        const PostResult r = client->sendBill(c.type, md.supplier, c.fromSecond ? second : md.warehouse, {{md.goods[c.goods], 3, 5, 15}});
        EXPECT_EQ(r.code, c.code);
        if (c.code < 0) {
            EXPECT_EQ(r.goods, md.goods[c.goods]);
            EXPECT_EQ(booksSnapshot(*db), before);
        }
    }
    // 3 returned of the 2 bought: the whole value leaves with the first 2, the third at the last cost.
    model.move(md.goods[0], md.warehouse, -3, -15);
    expectBooks();
}

// A return naming its receipt line leaves from that line's lot at its cost, not from the oldest
// lot: the purchase return (113) of 4 bought at 3.60, the return of a principal's goods (157).
TEST_F(BillFamilies, AReturnNamingItsReceiptLineTakesThatLinesLot)
{
    ASSERT_NO_FATAL_FAILURE(buy(1, 10, 2));
    const auto lineOf = [this](qint64 bill, const char* table) {
        return qint64(num(*db, QStringLiteral("SELECT BillDetailID FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {bill}));
    };
    qint64 bought = 0, consigned = 0, returned = 0, sentBack = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 4, 3.6, 14.4}}, 0, &bought).code, 0);
    model.move(md.goods[1], md.warehouse, 4, 14.4);
    ASSERT_EQ(client->sendBill(113, md.supplier, md.warehouse, {{md.goods[1], 4, 3.6, 14.4, 0, 0, 0, lineOf(bought, "AAAAAAP")}}, 0,
                               &returned)
                  .code,
              0);
    model.move(md.goods[1], md.warehouse, -4, -14.4);
    EXPECT_DOUBLE_EQ(journal(returned, kStockAccount), -14.4);
    EXPECT_DOUBLE_EQ(journal(returned, kSalesCost), 0);
    // A principal's 5 at 4.00 taken in, and sent back.
    ASSERT_EQ(client->sendBill(155, md.customer, md.warehouse, {{md.goods[1], 5, 4, 20}}, 0, &consigned).code, 0);
    model.move(md.goods[1], md.warehouse, 5, 20);
    ASSERT_EQ(client->sendBill(157, md.customer, md.warehouse, {{md.goods[1], 5, 4, 20, 0, 0, 0, lineOf(consigned, "AAAAAAT")}}, 0,
                               &sentBack)
                  .code,
              0);
    model.move(md.goods[1], md.warehouse, -5, -20);
    EXPECT_DOUBLE_EQ(journal(sentBack, kStockAccount), -20);
    EXPECT_DOUBLE_EQ(journal(sentBack, kSalesCost), 0);
    expectBooks();
    // The first lot is whole.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT group_concat(ROUND(Quantity, 4) || '/' || ROUND(SumTo, 2), ' ') FROM "
                                                         "(SELECT * FROM AAAAAEY WHERE WareID = ? AND Quantity <> 0 ORDER BY WareOrder)"),
                            {md.goods[1]})
                  .toString(),
              QStringLiteral("10.0/20.0"));
}

// The value and price changes of the trade window: a transfer at a changed price (137, 223) takes
// the goods out of the sending warehouse at cost and in at the stated value, the difference to
// the cost of sales; a cost adjustment (138) sets the value of the stock its quantity names; an
// expense allocation (150) adds a supplier's charge to the stock's value. Each posts, and its
// red copy gives back every figure.
TEST_F(BillFamilies, ValueAndPriceChangesPostByTheirRules)
{
    const QString second = secondWarehouse();
    // Goods 0: 54 at 221.00 by moving average; goods 1: 10 at 2.00 and 10 at 3.00, first in first out.
    ASSERT_NO_FATAL_FAILURE(buy(0, 50, 4));
    ASSERT_NO_FATAL_FAILURE(buy(0, 4, 5.25));
    ASSERT_NO_FATAL_FAILURE(buy(1, 10, 2));
    ASSERT_NO_FATAL_FAILURE(buy(1, 10, 3));
    struct Move {
        int goods;
        bool second;
        double qty, value;
    };
    struct Case {
        const char* name;
        int type;
        bool partner, intoSecond;
        int goods;
        double qty, amount;
        QList<std::pair<QString, double>> journal; // account, natural-sign sum of the bill
        QList<Move> moves;
    };
    const QList<Case> cases = {
        {"goods 0 revalued: 54 x 5.00 = 270.00", 138, false, false, 0, 54, 270, {{kStockAccount, 49}, {kSalesCost, -49}}, {{0, false, 0, 49}}},
        {"a charge of 12.00 on goods 0", 150, true, false, 0, 54, 12, {{kStockAccount, 12}, {kPayable, 12}}, {{0, false, 0, 12}}},
        // 6 of 54 at 282.00 leave at 31.33 and arrive at 36.00.
        {"6 of goods 0 to the second warehouse at 6.00", 137, false, true, 0, 6, 36, {{kStockAccount, 4.67}, {kSalesCost, -4.67}},
         {{0, false, -6, -31.33}, {0, true, 6, 36}}},
        // The first lot at 2.00.
        {"5 of goods 1 delivered to the shop at 3.50", 223, false, true, 1, 5, 17.5, {{kStockAccount, 7.5}, {kSalesCost, -7.5}},
         {{1, false, -5, -10}, {1, true, 5, 17.5}}},
        // 5 left at 2.00 and 10 at 3.00: 40.00 become 60.00.
        {"goods 1 revalued: 15 x 4.00", 138, false, false, 1, 15, 60, {{kStockAccount, 20}, {kSalesCost, -20}}, {{1, false, 0, 20}}},
    };
    std::vector<std::pair<qint64, QString>> posted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = balanceFigures(*db, QStringLiteral("AAAAAED"));
        client->stock2 = c.intoSecond ? md.warehouse : QString();
        qint64 id = 0;
        const PostResult r = client->sendBill(c.type, c.partner ? md.supplier : QString(), c.intoSecond ? second : md.warehouse,
                                              {{md.goods[c.goods], c.qty, std::round(c.amount / c.qty * 1e4) / 1e4, c.amount}}, 0, &id);
        client->stock2.clear();
        ASSERT_EQ(r.code, 0) << r.account.toStdString();
        for (const auto& [account, sum] : c.journal)
            EXPECT_DOUBLE_EQ(journal(id, account), sum) << account.toStdString();
        for (const Move& mv : c.moves)
            model.move(md.goods[mv.goods], mv.second ? second : md.warehouse, mv.qty, mv.value);
        expectBooks();
        posted.emplace_back(id, before);
    }
    // Each lot of goods 1 carries its share of the revaluation: 5 of 15 and 10 of 15.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT group_concat(ROUND(SumTo, 2), '/') FROM (SELECT SumTo FROM AAAAAEY "
                                                         "WHERE WareID = ? AND StockID = ? ORDER BY WareOrder)"),
                            {md.goods[1], md.warehouse})
                  .toString(),
              QStringLiteral("16.67/43.33"));
    for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
        ASSERT_EQ(client->reverse(it->first).code, 0);
        EXPECT_EQ(balanceFigures(*db, QStringLiteral("AAAAAED")), it->second);
    }
    expectInvariants(*db);
    expectLeafAccounts(*db);
}

// Every type the trade, stock and production windows post reaches its posting rule: none is
// answered as a type that cannot post there, and whatever posts leaves the books whole.
TEST_F(BillFamilies, EveryTypeTheBillWindowsPostReachesItsRule)
{
    const QString second = secondWarehouse();
    ASSERT_NO_FATAL_FAILURE(buy(0, 100, 5));
    const int windowTypes[] = {
        // the trade window
        112, 122, 113, 115, 116, 121, 137, 138, 150, 151, 152, 153, 155, 156, 157, 163, 166, 223, 224, 225, 226, 227,
        // the stock adjustment window
        131, 132, 133, 134, 136, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 154, 158, 161, 162, 164, 165,
        167, 168, 169, 170, 195, 222, 231, 232,
        // production and the exchanges
        119, 120, 135};
    for (int type : windowTypes) {
        SCOPED_TRACE(type);
        client->stock2 = second;
        const PostResult r = client->sendBill(type, md.customer, md.warehouse, {{md.goods[0], 1, 5, 5, 0, 5}});
        client->stock2.clear();
        EXPECT_NE(r.account, QStringLiteral("该类单据不能在此过账！"));
        expectBillsBalance(*db);
        expectLeafAccounts(*db);
    }
}

// A delivery made for a shop is a transfer task (its draft's AllotFlag and ToShopID): posted
// from its own window, which saves a new bill naming the draft, the posted bill is that task
// still; a bill naming no draft, or a draft of another type, takes no marks.
TEST_F(BillFamilies, ADeliveryPostedFromItsDraftStaysTheShopsTransferTask)
{
    ASSERT_NO_FATAL_FAILURE(buy(0, 10, 4));
    const GoodsLine line{md.goods[0], 2, 4, 8};
    const auto draftOf = [&](int type) {
        const qint64 id = client->saveMaster(type, 1, md.customer, md.warehouse, 8);
        EXPECT_GT(id, 0);
        EXPECT_EQ(client->saveGoodsLine(id, type, md.customer, md.warehouse, line, nullptr, 1), 0);
        EXPECT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET AllotFlag = 1, ToShopID = '%1' WHERE BillID = %2").arg(md.customer).arg(id)));
        return id;
    };
    const qint64 delivery = draftOf(226), other = draftOf(223);
    const struct {
        const char* name;
        qint64 draft;
        QString marks;
    } cases[] = {
        {"posted from its draft", delivery, QStringLiteral("1|") + md.customer},
        {"posted from no draft", 0, QStringLiteral("0|")},
        {"naming a draft of another type", other, QStringLiteral("0|")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = client->saveMaster(226, 3, md.customer, md.warehouse, 8, c.draft);
        ASSERT_GT(id, 0);
        ASSERT_EQ(client->saveGoodsLine(id, 226, md.customer, md.warehouse, line), 0);
        ASSERT_EQ(client->post(id, 226).code, 0);
        model.move(md.goods[0], md.warehouse, -2, -8);
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(AllotFlag, 0) || '|' || IFNULL(ToShopID, '') FROM AAAAABG "
                                                             "WHERE BillID = ? AND Draft = 2"),
                                {id})
                      .toString(),
                  c.marks);
    }
    expectBooks();
}

} // namespace
