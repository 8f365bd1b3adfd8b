// Numbers no real bill can hold, sent through the wire as a careless or hostile client would: each
// posting family refuses them with -1 and a message naming the line and field, and the books
// (stock, journal, balances, cards and their log) stay exactly as they were.
#include "server/posting/tests/Ledger.h"
#include "server/posting/tests/PostingFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

using namespace posttest;

namespace {

const QString kCardGift = QStringLiteral("000040000300006");
constexpr qint64 kCard = 7;

struct Refusal {
    qint64 code = 0;
    QString message;
};

class HostileNumbers : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(2);
        if (HasFatalFailure())
            return;
        // Stock to sell from: 10 of the first goods at 3.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 3, 30}}).code, 0);
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '储值卡', 100, 1);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, IntegralFirst, IntegralSumTo) "
            "VALUES(%1, 1, 'V007', 0, '%2', 0, 40, 40);")
                                 .arg(kCard)
                                 .arg(md.customer)));
    }

    // Everything a refused call must leave alone: own and held stock, accounts, partners, the
    // counts of posted bills, journal and line rows, the cards and their log, and the bills kept.
    QString books()
    {
        QStringList parts{postedFigures(*db, QStringLiteral("AAAAAED"))};
        for (const char* sql : {"SELECT group_concat(CardID || ':' || IFNULL(BalanceMoney, 'null') || '/' || IFNULL(LargessSumTo, 0) || '/' "
                                "|| IFNULL(IntegralSumTo, 'null') || '/' || IFNULL(IntegralIncSumTo, 0) || '/' || IFNULL(IntegralDecSumTo, 0), ';') "
                                "FROM AAAAACW",
                                "SELECT COUNT(*) FROM AAAAABV", "SELECT COUNT(*) FROM AAAAABG", "SELECT COUNT(*) FROM AAAAABK",
                                "SELECT COUNT(*) FROM AAAAAAR", "SELECT COUNT(*) FROM AAAAAAZ",
                                "SELECT COUNT(*) FROM AAAAAFB", "SELECT group_concat(SelfID || '=' || IFNULL(SumTo00, 0), ';') FROM AAAAAAC"})
            parts << store::scalar(db->handle(), QString::fromLatin1(sql)).toString();
        return parts.join(u'|');
    }

    Refusal send(int disp, const QVariantList& args)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = disp;
        q.args = args;
        const wire::Reply r = client->channel().call(q);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return {r.args.isEmpty() ? 0 : r.args.last().toLongLong(), r.message};
    }

    // A staged bill's line: refused as the client sends it, then the bill removed as the client's
    // save-error report does. Nothing is left of the bill.
    Refusal sendLine(qint64 billId, int billType, const QVariantList& line)
    {
        const Refusal r = send(1007, line);
        if (r.code < 0) {
            EXPECT_EQ(client->deleteDraft(billId, billType), 0);
            EXPECT_EQ(client->post(billId, billType).code, -102) << "a refused bill never posts";
            EXPECT_FALSE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = ?"), {billId}).isValid())
                << "no staged bill is left";
        }
        return r;
    }

    // A goods line of `billType` with one value replaced; the line comes second, after a good one.
    Refusal goodsLine(int billType, const QString& partner, int at, const QVariant& v)
    {
        const qint64 id = client->saveMaster(billType, 3, partner, md.warehouse, 30);
        EXPECT_GT(id, 0);
        EXPECT_EQ(client->saveGoodsLine(id, billType, partner, md.warehouse, {md.goods[0], 1, 3, 3}), 0);
        QVariantList a = client->goodsLineArgs(id, billType, partner, md.warehouse, {md.goods[0], 2, 3, 6, 0, 3});
        a[at] = v;
        return sendLine(id, billType, a);
    }

    // A money bill's account line with the amount `v`.
    Refusal moneyLine(int billType, const QVariant& v)
    {
        const qint64 id = client->saveMaster(billType, 3, md.customer, QString(), 100);
        EXPECT_GT(id, 0);
        QVariantList a = client->moneyLineArgs(id, billType, 1001, kCash, md.customer, 100);
        a[21] = v;
        return sendLine(id, billType, a);
    }

    // A till bill of save mode 0 with a goods line's value replaced.
    Refusal tillLine(int at, const QVariant& v)
    {
        QVariantList m = client->masterArgs(117, 3, md.customer, md.warehouse, 6.0, -100);
        const qint64 id = client->call(1006, m).last().toLongLong();
        EXPECT_GT(id, 0);
        QVariantList a = client->goodsLineArgs(id, 117, md.customer, md.warehouse, {md.goods[0], 2, 3, 6});
        a[at] = v;
        const Refusal r = send(1007, a);
        if (r.code < 0) {
            EXPECT_EQ(client->call(1059, {kAdmin, kCompany, id, QVariant()}).last().toLongLong(), 0);
            EXPECT_FALSE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAABK WHERE BillID = ?"), {id}).isValid());
        }
        return r;
    }

    // The card dialogs' money bill (state 2, the card in the header): the account line and the gift,
    // then its post.
    Refusal cardLine(int billType, const QVariant& amount, const QVariant& gift)
    {
        QVariantList m = client->masterArgs(billType, 2, md.customer, QString(), 100.0);
        m[26] = kCard;
        m[45] = 1;
        const qint64 id = client->call(1006, m).last().toLongLong();
        EXPECT_GT(id, 0);
        QVariantList a = client->moneyLineArgs(id, billType, 1001, kCash, md.customer, 0);
        a[21] = amount;
        Refusal r = sendLine(id, billType, a);
        if (r.code < 0 || !gift.isValid())
            return r;
        QVariantList g = client->moneyLineArgs(id, billType, 1011, kCardGift, md.customer, 0);
        g[21] = gift;
        r = sendLine(id, billType, g);
        return r.code < 0 ? r : post(id, billType);
    }

    // The post (1033) of a staged bill: its result and message; a refused one leaves no bill.
    Refusal post(qint64 billId, int billType)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = 1033;
        q.args = {kAdmin, kCompany, QStringLiteral("QX"), billId, billType, 1, 0, -9999, QString(), QString(), QString(), QString()};
        const wire::Reply r = client->channel().call(q);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (r.args.value(7).toLongLong() < 0)
            EXPECT_FALSE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = ?"), {billId}).isValid())
                << "no staged bill is left";
        return {r.args.value(7).toLongLong(), r.message};
    }

    // A points transaction of the card (1346 kinds 10, 13, 14).
    Refusal points(int kind, const QVariant& v)
    {
        return send(1346, {kAdmin, kCompany, QString(), kind, 0, 0, QString(), kCard, md.customer, kCash, kAdmin, kAdmin, 0, 0, v,
                           0, 0, QDate::currentDate().toString(Qt::ISODate), 1, QStringLiteral("张三"), QString(), QString(), 0});
    }

    // An opening stock line (1032) of the first goods with one value replaced, in the opening period.
    Refusal openingLine(int at, const QVariant& v)
    {
        QVariantList a{kAdmin, kCompany, 0, -1, kStockAccount, md.goods[1], QString(), QString(), md.warehouse, QString(),
                       QStringLiteral("00"), 4.0, 0.0, 2.5, 10.0, QString(), QString(), QString(), QString(), QString(), 0,
                       QString(), QString(), 0.0, 0};
        a[at] = v;
        return send(1032, a);
    }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST_F(HostileNumbers, EveryPostingFamilyRefusesNumbersNoBillCanHoldAndLeavesTheBooksAlone)
{
    using Send = std::function<Refusal(const QVariant&)>;
    // Goods line positions: quantity 11, price 20, amount 21.
    const struct Family {
        const char* what;
        const char* field;
        Send send;
        bool signed_; // a negative value is a real one here (money rows, openings answer -3 for it)
    } families[] = {
        {"sale quantity", "数量", [&](const QVariant& v) { return goodsLine(115, md.customer, 11, v); }, false},
        {"sale price", "单价", [&](const QVariant& v) { return goodsLine(115, md.customer, 20, v); }, false},
        {"sale amount", "金额", [&](const QVariant& v) { return goodsLine(115, md.customer, 21, v); }, false},
        {"sales return quantity", "数量", [&](const QVariant& v) { return goodsLine(116, md.customer, 11, v); }, false},
        {"purchase amount", "金额", [&](const QVariant& v) { return goodsLine(112, md.supplier, 21, v); }, false},
        {"purchase tax", "税额", [&](const QVariant& v) { return goodsLine(112, md.supplier, 27, v); }, false},
        {"stock loss quantity", "数量", [&](const QVariant& v) { return goodsLine(132, QString(), 11, v); }, false},
        {"stock gain cost", "成本价", [&](const QVariant& v) { return goodsLine(131, QString(), 17, v); }, false},
        {"transfer quantity", "数量", [&](const QVariant& v) { return goodsLine(136, QString(), 11, v); }, false},
        {"production quantity", "数量", [&](const QVariant& v) { return goodsLine(135, QString(), 11, v); }, false},
        {"receipt amount", "金额", [&](const QVariant& v) { return moneyLine(171, v); }, true},
        {"payment amount", "金额", [&](const QVariant& v) { return moneyLine(174, v); }, true},
        {"till quantity", "数量", [&](const QVariant& v) { return tillLine(11, v); }, false},
        {"till amount", "金额", [&](const QVariant& v) { return tillLine(21, v); }, false},
        {"card top-up", "金额", [&](const QVariant& v) { return cardLine(171, v, QVariant()); }, false},
        {"card top-up gift", "金额", [&](const QVariant& v) { return cardLine(171, 100.0, v); }, false},
        {"card withdrawal", "金额", [&](const QVariant& v) { return cardLine(172, v, QVariant()); }, false},
        {"points added", "Points", [&](const QVariant& v) { return points(13, v); }, false},
        {"points set", "Points", [&](const QVariant& v) { return points(10, v); }, false},
        {"bill total", "金额",
         [&](const QVariant& v) {
             const QVariantList m = client->masterArgs(115, 3, md.customer, md.warehouse, v);
             return send(1006, m);
         },
         true},
    };
    const struct {
        const char* what;
        QVariant value;
        bool negative;
    } hostile[] = {
        {"NaN", kNaN, false},          {"+inf", kInf, false},           {"-inf", -kInf, false},
        {"1e300", 1e300, false},       {"-1e18", -1e18, false},         {"1e18", 1e18, false},
        {"a text", QStringLiteral("15元"), false}, {"-5", -5.0, true},
    };
    const QString before = books();
    for (const Family& f : families) {
        for (const auto& h : hostile) {
            if (h.negative && f.signed_)
                continue;
            SCOPED_TRACE(std::string(f.what) + " of " + h.what);
            const Refusal r = f.send(h.value);
            EXPECT_EQ(r.code, -1);
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(f.field))) << r.message.toStdString();
            EXPECT_EQ(books().toStdString(), before.toStdString());
        }
    }
    // 0 where the kind allows none: a top-up or withdrawal of nothing, no points added or taken.
    for (int type : {171, 172}) {
        const Refusal nothing = cardLine(type, 0.0, 0.0);
        EXPECT_EQ(nothing.code, -1) << type;
        EXPECT_TRUE(nothing.message.contains(QStringLiteral("金额："))) << nothing.message.toStdString();
    }
    EXPECT_EQ(points(13, 0.0).code, -1);
    EXPECT_EQ(points(14, 0.0).code, -1);
    // Points taken are negative: a positive "decrease" would add.
    EXPECT_EQ(points(14, 5.0).code, -1);
    EXPECT_EQ(books().toStdString(), before.toStdString());
    expectInvariants(*db);
    // A card given a gift alone tops up 0 and still posts; so does an ordinary top-up.
    EXPECT_EQ(cardLine(171, 0.0, 20.0).code, 0);
    EXPECT_EQ(cardLine(171, 100.0, 0.0).code, 0);
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = ?"), {kCard}), 120);

    // The books open again for their openings: those refuse the same numbers.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    const QString opening = books();
    for (const auto& [at, field] : {std::pair{11, "数量"}, std::pair{13, "单价"}, std::pair{14, "金额"}}) {
        for (const auto& h : hostile) {
            if (h.negative)
                continue; // the opening's own rule: -3
            SCOPED_TRACE(std::string("opening ") + field + " of " + h.what);
            const Refusal r = openingLine(at, h.value);
            EXPECT_EQ(r.code, -1);
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(field))) << r.message.toStdString();
            EXPECT_EQ(books().toStdString(), opening.toStdString());
        }
    }
    EXPECT_EQ(openingLine(11, -5.0).code, -3);
    EXPECT_EQ(books().toStdString(), opening.toStdString());
    EXPECT_GT(openingLine(11, 4.0).code, 0) << "a real opening line still goes in";
}

// The message names the line and the field in the user's words: the second line of a sale, its quantity.
TEST_F(HostileNumbers, TheMessageNamesTheLineAndTheField)
{
    const Refusal r = goodsLine(115, md.customer, 11, -5.0);
    EXPECT_EQ(r.code, -1);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("第2行 数量："))) << r.message.toStdString();
    const Refusal p = points(13, kNaN);
    EXPECT_TRUE(p.message.startsWith(QStringLiteral("Points"))) << p.message.toStdString();
}

// Values are rounded to the account set's decimals when written (quantities 4, prices 4, amounts
// 2 by default), so the journal and every sum the queries make are exact to the cent; the bills
// that really hold negative values (a cost adjustment's difference) still post.
TEST_F(HostileNumbers, NumbersAreRoundedWhenWrittenAndRealBillsStillPost)
{
    qint64 id = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 1.234567, 3.333333, 4.115}}, 0, &id).code, 0);
    store::Stmt q(db->handle(), QStringLiteral("SELECT Quantity, Price, SumTo FROM AAAAAAP WHERE BillID = ?"));
    q.bind(1, id);
    ASSERT_TRUE(q.step());
    EXPECT_DOUBLE_EQ(q.real(0), 1.2346);
    EXPECT_DOUBLE_EQ(q.real(1), 3.3333);
    EXPECT_DOUBLE_EQ(q.real(2), 4.12);
    q.reset();
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAN WHERE BillID = ? AND AccountID = ?"), {id, kPayable}),
                     4.12);
    // A sale, its return and the red reversal of the return: signs come from the bill kind.
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 5, 15, 75}}).code, 0);
    qint64 back = 0;
    ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 2, 15, 30}}, 0, &back).code, 0);
    EXPECT_EQ(client->reverse(back).code, 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 75);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 5);
    expectInvariants(*db);
}

} // namespace
