// Posting the on-site service bill through the numbered methods: the visit uses one free service
// of each sales bill it is booked against (or counts as charged), the materials leave at cost,
// the money lands against the service income, a refused line or post leaves neither a bill nor a
// changed counter, and the red reversal gives the service back.
#include "PostingFixture.h"
#include "Ledger.h"

#include <gtest/gtest.h>

using namespace posttest;

namespace {

constexpr int kService = 179;
const QString kServiceIncome = QStringLiteral("000030000300003");

struct Counters {
    int done = 0, sum = 0, charge = 0;
    bool operator==(const Counters& o) const { return done == o.done && sum == o.sum && charge == o.charge; }
};

std::ostream& operator<<(std::ostream& os, const Counters& c)
{
    return os << "done " << c.done << " sum " << c.sum << " charge " << c.charge;
}

class ServicePosting : public PostingFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(2));
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        ASSERT_EQ(client->call(1035, {kAdmin, kCompany, year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83")); // no negative stock
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 3, 30}}).code, 0);
    }

    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

    // A posted sales bill of the customer promising `count` free services until `term`.
    qint64 salesBill(int count, const QString& term, int done = 0)
    {
        QVariantList a(60);
        for (int i = 0; i < 60; ++i)
            a[i] = QString();
        a[0] = kAdmin;
        a[1] = kCompany;
        a[2] = 0;
        a[3] = day(0);
        a[6] = 115;
        a[9] = md.customer;
        a[10] = md.customer;
        a[12] = md.warehouse;
        a[18] = kAdmin;
        a[19] = 3;
        a[20] = QStringLiteral("F");
        a[27] = false;
        a[28] = false;
        a[35] = 100.0;
        a[38] = term;
        a[39] = count;
        a[40] = done;
        const qint64 id = client->call(1006, a).last().toLongLong();
        EXPECT_GT(id, 0);
        GoodsLine g{md.goods[0], 1, 100, 100};
        EXPECT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, g), 0);
        EXPECT_EQ(client->post(id, 115).code, 0);
        return id;
    }

    Counters counters(qint64 sellId)
    {
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(ServeDone, 0), IFNULL(SumServeCount, 0), IFNULL(ServeCharge, 0) "
                                                   "FROM AAAAABG WHERE BillID = ?"));
        q.bind(1, sellId);
        EXPECT_TRUE(q.step());
        return {int(q.integer(0)), int(q.integer(1)), int(q.integer(2))};
    }

    struct Visit {
        QList<qint64> sells;
        QList<double> money;  // cash lines
        double materialQty = 0; // of goods 0 out of the warehouse
        QString materialWare;   // default goods 0
        QString date;           // default today
        QStringList serials;    // of the material line
    };

    // The calls of the window's post, in its order; the first refusal removes the staged bill as
    // the window does. Returns the post's code (or the refused call's) and the bill's ID.
    qint64 postVisit(const Visit& v, qint64* idOut = nullptr)
    {
        double total = 0;
        for (double m : v.money)
            total += m;
        const qint64 id = client->saveMaster(kService, 3, md.customer, QString(), total, 0, v.date.isEmpty() ? day(0) : v.date);
        if (idOut)
            *idOut = id;
        if (id <= 0)
            return id;
        auto fail = [&](qint64 code) {
            client->deleteDraft(id, kService);
            return code;
        };
        if (const qint64 r = client->call(1258, {id, QStringLiteral("不开机"), QStringLiteral("换电源"), QStringLiteral("满意"), QString(), 0})
                                 .last()
                                 .toLongLong();
            r < 0)
            return fail(r);
        client->call(1259, {QStringLiteral("D"), id, 0, 0, 0, 0, 0});
        for (qint64 sell : v.sells)
            if (const qint64 r = client->call(1259, {QStringLiteral("I"), id, sell, 0, 0, 0, 0}).last().toLongLong(); r < 0)
                return fail(r);
        for (double m : v.money)
            if (const qint64 r = client->saveMoneyLine(id, kService, 1001, kCash, md.customer, m); r < 0)
                return fail(r);
        if (v.money.isEmpty())
            if (const qint64 r = client->saveMoneyLine(id, kService, 1010, kCash, md.customer, 0); r < 0)
                return fail(r);
        if (const qint64 r = client->saveMoneyLine(id, kService, 1013, kServiceIncome, md.customer, total); r < 0)
            return fail(r);
        if (v.materialQty > 0) {
            QVariantList a = client->goodsLineArgs(id, kService, md.customer, md.warehouse,
                                                   {v.materialWare.isEmpty() ? md.goods[0] : v.materialWare, v.materialQty, 5,
                                                    5 * v.materialQty});
            a[30] = 1002;
            for (const QString& sn : v.serials)
                a[35] = a[35].toString() + sn + QStringLiteral("\r\r");
            if (const qint64 r = client->call(1007, a).value(71).toLongLong(); r < 0)
                return fail(r);
        }
        const qint64 posted = client->post(id, kService).code;
        return posted == 0 ? 0 : fail(posted);
    }

    int links(qint64 serviceId)
    {
        return int(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADT WHERE ServiceID = ?"), {serviceId}));
    }
    int serviceBills()
    {
        return int(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 179")));
    }
};

// Which counter one visit moves, by what the sales bill still promises on the day of the visit.
TEST_F(ServicePosting, AVisitUsesAFreeServiceWhileOneIsLeftWithinTheTerm)
{
    const struct {
        const char* what;
        int count, done;
        QString term;
        Counters after;
    } cases[] = {
        {"free left, term ahead", 2, 0, day(30), {1, 1, 0}},
        {"term ends today", 1, 0, day(0), {1, 1, 0}},
        {"all free used", 2, 2, day(30), {2, 1, 1}},
        {"term passed", 2, 0, day(-1), {0, 1, 1}},
        {"no term", 2, 0, QString(), {0, 1, 1}},
        {"no free services", 0, 0, day(30), {0, 1, 1}},
    };
    for (const auto& c : cases) {
        const qint64 sell = salesBill(c.count, c.term, c.done);
        qint64 id = 0;
        ASSERT_EQ(postVisit({{sell}, {}, 0, {}}, &id), 0) << c.what;
        EXPECT_EQ(counters(sell), c.after) << c.what;
        EXPECT_EQ(links(id), 1) << c.what;
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ServeRequire FROM AAAAABG WHERE BillID = ?"), {id}).toString(),
                  QStringLiteral("不开机"));
    }
}

// Two links to one sales bill count one service; two sales bills one each; the money lands on
// cash against the service income, the rest becomes the client's debt, the material leaves at
// cost; the red copy puts every counter and figure back, free services included.
TEST_F(ServicePosting, MoneyMaterialAndLinksPostAndTheRedCopyGivesTheServiceBack)
{
    const qint64 a = salesBill(3, day(30));
    const qint64 b = salesBill(1, day(30));
    const double cash = accountBalance(*db, kCash);
    const double debt = receivable(*db, md.customer);
    const double income = accountBalance(*db, kServiceIncome);
    const StockState stock = stockOf(*db, md.goods[0], md.warehouse);

    qint64 id = 0;
    ASSERT_EQ(postVisit({{a, a, b}, {50, 30}, 2, {}}, &id), 0);
    EXPECT_EQ(counters(a), (Counters{1, 1, 0}));
    EXPECT_EQ(counters(b), (Counters{1, 1, 0}));
    EXPECT_EQ(links(id), 2);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), cash + 80);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kServiceIncome), income + 80);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), debt);
    const StockState out = stockOf(*db, md.goods[0], md.warehouse);
    EXPECT_NEAR(out.qty, stock.qty - 2, 1e-9);
    EXPECT_DOUBLE_EQ(out.sum, stock.sum - 6); // two at the cost of 3.00
    expectInvariants(*db);

    ASSERT_EQ(client->reverse(id).code, 0);
    EXPECT_EQ(counters(a), (Counters{0, 0, 0}));
    EXPECT_EQ(counters(b), (Counters{0, 0, 0}));
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), cash);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kServiceIncome), income);
    EXPECT_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, stock.qty);
    expectInvariants(*db);
    // A second reversal is refused and gives nothing back twice.
    EXPECT_NE(client->reverse(id).code, 0);
    EXPECT_EQ(counters(a), (Counters{0, 0, 0}));

    // The service given back is free again: the next visit uses it.
    ASSERT_EQ(postVisit({{b}, {}, 0, {}}), 0);
    EXPECT_EQ(counters(b), (Counters{1, 1, 0}));
}

// An income above the money taken is owed by the client.
TEST_F(ServicePosting, IncomeBeyondTheMoneyTakenIsReceivable)
{
    const qint64 sell = salesBill(0, day(30));
    const double debt = receivable(*db, md.customer);
    qint64 id = client->saveMaster(kService, 3, md.customer, QString(), 0);
    ASSERT_GT(id, 0);
    ASSERT_GE(client->call(1259, {QStringLiteral("I"), id, sell, 0, 0, 1, 0}).last().toLongLong(), 0);
    ASSERT_GE(client->saveMoneyLine(id, kService, 1001, kCash, md.customer, 20), 0);
    ASSERT_GE(client->saveMoneyLine(id, kService, 1013, kServiceIncome, md.customer, 60), 0);
    ASSERT_EQ(client->post(id, kService).code, 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), debt + 40);
    EXPECT_EQ(counters(sell), (Counters{0, 1, 1}));
    expectInvariants(*db);
}

// A refused link, line or post: no service bill stays, no counter moved, no link written.
TEST_F(ServicePosting, ARefusedCallLeavesNoBillAndTheCountersUnchanged)
{
    const qint64 sell = salesBill(2, day(30));
    // Another client's sales bill.
    QString other;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("客户丙")}},
                          &other);
    const Counters before = counters(sell);
    const struct {
        const char* what;
        Visit visit;
    } cases[] = {
        {"more material than in stock", {{sell}, {50}, 11, {}}},
        {"material of unknown goods", {{sell}, {50}, 1, QStringLiteral("99999")}},
        {"a sales bill that does not exist", {{sell + 1000}, {50}, 0, {}}},
        {"a date before the books' period", {{sell}, {50}, 0, {}, QStringLiteral("%1-12-31").arg(QDate::currentDate().year() - 1)}},
    };
    for (const auto& c : cases) {
        const qint64 code = postVisit(c.visit);
        EXPECT_LT(code, 0) << c.what;
        EXPECT_EQ(serviceBills(), 0) << c.what;
        EXPECT_EQ(counters(sell), before) << c.what;
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADT")), 0) << c.what;
    }
    // A sales bill of another client is refused by the link call itself.
    const qint64 id = client->saveMaster(kService, 3, other, QString(), 0);
    ASSERT_GT(id, 0);
    EXPECT_LT(client->call(1259, {QStringLiteral("I"), id, sell, 0, 0, 0, 0}).last().toLongLong(), 0);
    client->deleteDraft(id, kService);
    EXPECT_EQ(serviceBills(), 0);
    expectInvariants(*db);
}

// A draft keeps its texts and links at once and moves no counter; re-saving the links replaces
// them as a whole.
TEST_F(ServicePosting, ADraftStoresLinksWithoutTouchingTheCounters)
{
    const qint64 sell = salesBill(2, day(30));
    const qint64 id = client->saveMaster(kService, 1, md.customer, md.warehouse, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(client->call(1258, {id, QStringLiteral("漏水"), QString(), QString(), QStringLiteral("下周回访"), 0}).last().toLongLong(), 0);
    ASSERT_EQ(client->call(1259, {QStringLiteral("I"), id, sell, 2, 0, 0, 0}).last().toLongLong(), 0);
    ASSERT_GE(client->saveMoneyLine(id, kService, 1010, kCash, md.customer, 0, 1), 0);
    client->call(1223, {QStringLiteral("SELECT SelfID FROM AAAAABY"), 0}); // a read commits the draft
    EXPECT_EQ(links(id), 1);
    EXPECT_EQ(counters(sell), (Counters{0, 0, 0}));
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ServeMemo FROM AAAAABG WHERE BillID = ?"), {id}).toString(),
              QStringLiteral("下周回访"));
    // Saved again over itself: the links are replaced, not doubled.
    ASSERT_EQ(client->saveMaster(kService, 1, md.customer, md.warehouse, 0, id), id);
    ASSERT_EQ(client->call(1259, {QStringLiteral("D"), id, 0, 0, 0, 0, 0}).last().toLongLong(), 0);
    ASSERT_EQ(client->call(1259, {QStringLiteral("I"), id, sell, 2, 0, 0, 0}).last().toLongLong(), 0);
    ASSERT_GE(client->saveMoneyLine(id, kService, 1010, kCash, md.customer, 0, 1), 0);
    client->call(1223, {QStringLiteral("SELECT SelfID FROM AAAAABY"), 0});
    EXPECT_EQ(links(id), 1);
    ASSERT_EQ(client->call(1259, {QStringLiteral("D"), id, 0, 0, 0, 0, 0}).last().toLongLong(), 0);
    EXPECT_EQ(links(id), 0);
    // Over-long texts are refused and change nothing.
    EXPECT_LT(client->call(1258, {id, QString(257, u'x'), QString(), QString(), QString(), 0}).last().toLongLong(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ServeRequire FROM AAAAABG WHERE BillID = ?"), {id}).toString(),
              QStringLiteral("漏水"));
}

// The serials of a strict-serial material line leave the warehouse with it, one not in stock
// there is refused with nothing left behind, and the red copy brings them back.
TEST_F(ServicePosting, SerialsOfAMaterialLineLeaveTheStockAndTheRedCopyBringsThemBack)
{
    QString strict;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                          {{QStringLiteral("LongName"), QStringLiteral("串号机")}, {QStringLiteral("StrictSerial"), 1}}, &strict);
    const auto inStock = [&] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo FROM AAAAAEW WHERE WareID = ? AND StockID = ? ORDER BY SerialNo"));
        q.bindAll({strict, md.warehouse});
        while (q.step())
            out << q.text(0);
        return out;
    };
    const qint64 buy = client->saveMaster(112, 3, md.supplier, md.warehouse, 60);
    QVariantList a = client->goodsLineArgs(buy, 112, md.supplier, md.warehouse, {strict, 2, 30, 60});
    a[35] = QStringLiteral("S1\r\rS2\r\r");
    ASSERT_GE(client->call(1007, a).value(71).toLongLong(), 0);
    ASSERT_EQ(client->post(buy, 112).code, 0);
    ASSERT_EQ(inStock(), (QStringList{"S1", "S2"}));

    const int before = serviceBills();
    EXPECT_NE(postVisit({{}, {50}, 1, strict, QString(), {QStringLiteral("S9")}}), 0);
    EXPECT_EQ(serviceBills(), before);
    EXPECT_EQ(inStock(), (QStringList{"S1", "S2"}));

    qint64 id = 0;
    ASSERT_EQ(postVisit({{}, {50}, 1, strict, QString(), {QStringLiteral("S1")}}, &id), 0);
    EXPECT_EQ(inStock(), QStringList{"S2"});
    ASSERT_EQ(client->reverse(id).code, 0);
    EXPECT_EQ(inStock(), (QStringList{"S1", "S2"}));
}

} // namespace
