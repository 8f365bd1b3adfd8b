// Member-card effects of posting: the stored value a bill pays or gives back, points and counted
// free items, each written once with its log row; a refused effect rolls the whole post back.
#include "PostingFixture.h"

#include "server/core/Log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

const QString kAdvance = QStringLiteral("0000200007");

// Each test starts from card 7 of type 1, with a balance of 100, an overdraft limit of 10 and no
// points. It sends whole bills with cardBill and then reads the card and its log straight from the
// database. The expected figures follow from that start, so a change to SetUp changes them too.
class CardEffects : public PostingFixture {
protected:
    // The opening log row of 100 has to match the card's balance of 100, because
    // expectBalanceIsLogged compares the sum of the log with the balance.
    void SetUp() override
    {
        startServer(2);
        // An ASSERT that fails inside startServer ends just that function, so without this test
        // the inserts would run on a fixture that did not start.
        if (HasFatalFailure())
            return;
        // Points by amount: one point for every 10 from 20 on; the first goods earns points.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberIntegralMode', '1') "
            "ON CONFLICT(SubName) DO UPDATE SET SubValue = '1';"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, CanIntegral) VALUES(1, '金卡', 90, 1, 1);"
            "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 10, 1, 20);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney) "
            "VALUES(7, 1, 'V001', 0, '%1', 100, 10);"
            "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(7, 2, 'V001', 100, 0, 100);"
            "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(1, '%2', 2);"
            "UPDATE AAAAAFT SET IsWareIntegral = 1, WareIntegralValue = 1 WHERE SelfID = '%3';")
                                 .arg(md.customer, md.goods[1], md.goods[0])));
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 50, 5, 250}, {md.goods[1], 50, 5, 250}}).code, 0);
    }

    // A bill of the card: goods lines, the part paid from the card on the advance-receipt
    // account, then the post.
    PostResult cardBill(int billType, double amount, double fromCard, int freeItemQty = 0)
    {
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = kAdmin;
        m[1] = kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[5] = 0;
        m[6] = billType;
        m[9] = m[10] = md.customer;
        m[12] = md.warehouse;
        m[18] = kAdmin;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[26] = 7;     // the card
        m[27] = false;
        m[28] = true;  // stored value used
        m[35] = amount;
        m[59] = 0;
        const qint64 id = client->call(1006, m).last().toLongLong();
        if (id <= 0)
            return {id};
        QList<std::pair<int, QVariantList>> batch;
        batch.append({1007, client->goodsLineArgs(id, billType, md.customer, md.warehouse, {md.goods[0], 1, amount, amount})});
        if (freeItemQty > 0) {
            QVariantList free = client->goodsLineArgs(id, billType, md.customer, md.warehouse, {md.goods[1], double(freeItemQty), 0, 0});
            free[61] = 7;
            free[62] = 10000001;
            free[64] = 1; // a free item costs nothing to the customer
            batch.append({1007, free});
        }
        if (fromCard > 0)
            batch.append({1007, client->moneyLineArgs(id, billType, 1010, kAdvance, md.customer, fromCard)});
        // A line's result code stands in slot 71 of its reply. The first negative one is returned
        // and the bill is not posted, so a test sees it in code like a refusal by the post itself.
        for (const QVariantList& r : client->callBatch(batch))
            if (r.value(71).toLongLong() < 0)
                return {r.value(71).toLongLong()};
        return client->post(id, billType);
    }

    double cardValue(const char* column)
    {
        return store::scalar(db->handle(), QStringLiteral("SELECT %1 FROM AAAAACW WHERE CardID = 7").arg(QLatin1String(column))).toDouble();
    }
    double logged(const QString& sql) { return store::scalar(db->handle(), sql).toDouble(); }

    // Must hold after a refused post as well as after a completed one. With 100 at the start and
    // 45 paid from the card, the log rows 100 and -45 add up to the balance of 55, and the newest
    // row must give 55 as the value after it. Points must equal the first ones plus those gained
    // less those taken.
    void expectBalanceIsLogged()
    {
        const double balance = cardValue("BalanceMoney");
        EXPECT_DOUBLE_EQ(balance, logged(QStringLiteral("SELECT SUM(SaveSumTo) FROM AAAAABV WHERE CardID = 7")));
        EXPECT_DOUBLE_EQ(balance, logged(QStringLiteral("SELECT NextSaveSumTo FROM AAAAABV WHERE CardID = 7 ORDER BY IndexID DESC LIMIT 1")));
        EXPECT_DOUBLE_EQ(cardValue("IntegralSumTo"),
                         cardValue("IntegralFirst") + cardValue("IntegralIncSumTo") - cardValue("IntegralDecSumTo"));
    }

};

TEST_F(CardEffects, SalesAndReturnsMoveTheBalanceAndPointsAndEveryChangeIsLogged)
{
    // The fields balance and points are the card's totals after the step, not the change it makes,
    // so the steps depend on their order.
    struct Step {
        const char* name;
        int billType;
        double amount, fromCard;
        qint64 code;
        double balance, points;
    };
    // One point is given per full 10 from 20 on: 45 gives 4, 30 gives 3, the return of 25 takes 2,
    // 70 gives 7 and 15 gives none. With a balance of 60 and a limit of 10 the card can pay 70 at
    // most, so 71 is refused and 70 leaves -10.
    const Step steps[] = {
        {"sale paid from the card", 115, 45, 45, 0, 55, 4},
        {"sale paid partly from the card", 115, 30, 20, 0, 35, 7},
        {"return given back to the card", 116, 25, 25, 0, 60, 5},
        {"sale beyond balance and overdraft", 115, 80, 71, -1099, 60, 5},
        {"sale into the overdraft", 115, 70, 70, 0, -10, 12},
        {"sale below the points base", 115, 15, 0, 0, -10, 12},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const PostResult r = cardBill(s.billType, s.amount, s.fromCard);
        EXPECT_EQ(r.code, s.code);
        if (s.code == -1099)
            EXPECT_EQ(r.account, QStringLiteral("储值卡余额不足！"));
        EXPECT_DOUBLE_EQ(cardValue("BalanceMoney"), s.balance);
        EXPECT_DOUBLE_EQ(cardValue("IntegralSumTo"), s.points);
        expectBalanceIsLogged();
    }
    // The refused sale left no bill, no stock movement and no log row of its own.
    EXPECT_EQ(logged(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (115, 116) AND Draft = 2")), 5);
    // The four rows are the 45, 20, 25 and 70 moved by posted bills. The opening row has Type 2
    // and is not counted, and the sale of 15 took nothing from the card.
    EXPECT_EQ(logged(QStringLiteral("SELECT COUNT(*) FROM AAAAABV WHERE CardID = 7 AND Type IN (0, 1)")), 4);
    EXPECT_EQ(logged(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE CardApplied = 1")), 5);
    // Spending: four sales less the return; the return is no use of the card.
    EXPECT_DOUBLE_EQ(cardValue("NowSumTo"), 45 + 30 + 70 + 15 - 25);
    EXPECT_EQ(cardValue("UsedCount"), 4);
    EXPECT_DOUBLE_EQ(cardValue("LastSumTo"), 15);
}

TEST_F(CardEffects, FreeItemsCountDownFromTheCardTypeAndAShortCountRefusesThePost)
{
    // SetUp writes a free count of 2 for the card type and none for the card. This bill uses one
    // piece, so the card's own count must read 1.
    ASSERT_EQ(cardBill(115, 30, 0, 1).code, 0);
    EXPECT_EQ(logged(QStringLiteral("SELECT FreeCount FROM AAAACFG WHERE VipCardID = 7")), 1);
    const double pointsBefore = cardValue("IntegralSumTo");
    // Two pieces are asked for and one is left. The bill would also take 10 from the balance and
    // add 3 points, so the checks below show whether those are undone together with the count.
    const PostResult short_ = cardBill(115, 30, 10, 2);
    EXPECT_EQ(short_.code, -1099);
    EXPECT_EQ(short_.account, QStringLiteral("会员免费项目不足"));
    // Nothing of the refused bill stays: count, balance and points as before.
    EXPECT_EQ(logged(QStringLiteral("SELECT FreeCount FROM AAAACFG WHERE VipCardID = 7")), 1);
    EXPECT_DOUBLE_EQ(cardValue("BalanceMoney"), 100);
    EXPECT_DOUBLE_EQ(cardValue("IntegralSumTo"), pointsBefore);
    expectBalanceIsLogged();
}

TEST_F(CardEffects, RedReversalTakesBackWhatTheBillDidToTheCard)
{
    ASSERT_EQ(cardBill(115, 30, 10, 1).code, 0);
    const qint64 sale = qint64(logged(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")));
    ASSERT_DOUBLE_EQ(cardValue("BalanceMoney"), 90);
    ASSERT_DOUBLE_EQ(cardValue("IntegralSumTo"), 3);
    // The reversal has to bring the balance from 90 to 100, the points from 3 to 0 and the free
    // count from 1 to 2, and the log must still add up to the balance.
    ASSERT_EQ(client->reverse(sale).code, 0);
    EXPECT_DOUBLE_EQ(cardValue("BalanceMoney"), 100);
    EXPECT_DOUBLE_EQ(cardValue("IntegralSumTo"), 0);
    EXPECT_DOUBLE_EQ(cardValue("NowSumTo"), 0);
    EXPECT_EQ(cardValue("UsedCount"), 0);
    EXPECT_EQ(logged(QStringLiteral("SELECT FreeCount FROM AAAACFG WHERE VipCardID = 7")), 2);
    expectBalanceIsLogged();
}

} // namespace
