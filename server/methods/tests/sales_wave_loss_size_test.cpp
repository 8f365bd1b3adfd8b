// The price fluctuation, the sales loss report, the colour/size ranking and distribution and the
// payments collected on delivery over an in-process connection, on bills that real postings
// wrote: which lines count, the sums per level, the cells per colour and size, the refused
// requests and what is kept back without the cost right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>

namespace saleswavelosssizetest {

using posttest::BillClient;

QString u(const char* s) { return QString::fromUtf8(s); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

class SalesWaveLossSize : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("配件类")}}, &parts);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parts, {{QStringLiteral("LongName"), u("机油")}, {QStringLiteral("CodeName"), u("Y1")}},
                              &oil);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
    }

    Rows run(wire::Channel& ch, int disp, const QVariantList& args) { return withRows(ch, call(ch, disp, args), QStringLiteral("QueryProvider")); }

    Rows loss(wire::Channel& ch, const QString& who, const QString& cls = QString(), const QString& partner = QString())
    {
        return run(ch, 1329, {who, QString(), cls, partner, QString(), QString(), QString(), today(), today(), 0});
    }

    static QVariantMap rowBy(const Rows& r, const char* field, const QString& value)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(QLatin1String(field)).toString() == value)
                return m;
        return {};
    }
    static double num(const QVariantMap& m, const char* field) { return m.value(QString::fromUtf8(field)).toDouble(); }

    void postWithCells(int type, const QString& partner, const QString& stock, const QString& goods, double price,
                       const QList<std::tuple<QString, QString, double>>& cells)
    {
        EXPECT_EQ(client->sendCellBill(type, partner, stock, goods, price, cells), 0) << type;
    }

    posttest::MasterData md;
    QString parts, oil;
    std::unique_ptr<BillClient> client;
};

// Bought at 5, 2 and 3: exactly the lines sold below their cost are listed; a line at cost (also
// when its tax makes up the cost), above cost, a return and a reversed sale are not. The class
// row sums its goods; the class as condition lists its goods.
TEST_F(SalesWaveLossSize, TheLossReportListsExactlyTheLinesSoldBelowCost)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}, {oil, 10, 3, 30}}).code, 0);
    // Below cost: 2 at 4 (cost 10) and the oil 1 at 2.5 (cost 3); at cost: 1 at 2, and 1 at 4.5
    // with 0.5 tax; above cost: 1 at 3.
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse,
                               {{md.goods[0], 2, 4, 8}, {md.goods[1], 1, 2, 2}, {md.goods[1], 1, 3, 3}, {md.goods[0], 1, 4.5, 4.5, 0.5}})
                  .code,
              0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{oil, 1, 2.5, 2.5}}).code, 0);
    ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 4, 4}}).code, 0);
    qint64 reversed = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 3, 1, 3}}, 0, &reversed).code, 0);
    ASSERT_EQ(client->reverse(reversed).code, 0);

    const Rows root = loss(*admin, posttest::kAdmin);
    ASSERT_EQ(root.code, 2) << root.error.toStdString();
    const QVariantMap goods = rowBy(root, "SelfID", md.goods[0]), cls = rowBy(root, "SelfID", parts);
    EXPECT_DOUBLE_EQ(num(goods, "Quantity"), 2);
    EXPECT_DOUBLE_EQ(num(goods, "SumTo"), 8);
    EXPECT_DOUBLE_EQ(num(goods, "TaxSumTo"), 8);
    EXPECT_DOUBLE_EQ(num(goods, "CostSumTo"), 10);
    EXPECT_EQ(goods.value(QStringLiteral("NodeSum")).toInt(), 0);
    EXPECT_TRUE(rowBy(root, "SelfID", md.goods[1]).isEmpty());
    EXPECT_GE(cls.value(QStringLiteral("NodeSum")).toInt(), 1);
    EXPECT_DOUBLE_EQ(num(cls, "Quantity"), 1);
    EXPECT_DOUBLE_EQ(num(cls, "CostSumTo"), 3);
    // In tree order: the goods made first come first.
    EXPECT_EQ(root.rows[0].value(QStringLiteral("SelfID")).toString(), md.goods[0]);

    const Rows inClass = loss(*admin, posttest::kAdmin, parts);
    ASSERT_EQ(inClass.code, 1);
    EXPECT_EQ(inClass.rows[0].value(QStringLiteral("SelfID")).toString(), oil);
    EXPECT_EQ(inClass.rows[0].value(QStringLiteral("CodeName")).toString(), u("Y1"));
    EXPECT_DOUBLE_EQ(num(inClass.rows[0], "SumTo"), 2.5);
    // Another customer bought nothing below cost.
    QString other;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("客户丙")}}, &other);
    EXPECT_EQ(loss(*admin, posttest::kAdmin, QString(), other).code, 0);

    // The report right is the server's; the cost only with the cost right; a bad date is refused.
    auto none = loginClerk({{431, 1}});
    EXPECT_FALSE(loss(*none, u("00001")).error.isEmpty());
    auto clerk = loginClerk({{484, 1}});
    const Rows masked = loss(*clerk, u("00001"));
    ASSERT_EQ(masked.code, 2);
    EXPECT_DOUBLE_EQ(num(rowBy(masked, "SelfID", md.goods[0]), "CostSumTo"), 0);
    EXPECT_DOUBLE_EQ(num(rowBy(masked, "SelfID", md.goods[0]), "TaxSumTo"), 8);
    EXPECT_EQ(run(*admin, 1329, {posttest::kAdmin, QString(), QString(), QString(), QString(), QString(), QString(), u("2024-13-01"), today(), 0}).code,
              -1);
}

// The last seven prices per goods and partner, the latest first, with their lowest, highest
// and average; purchase prices stay 0 without the cost right, sale prices do not.
TEST_F(SalesWaveLossSize, ThePriceWaveListsTheLastSevenPricesPerGoodsAndPartner)
{
    for (double price : {5.0, 6.0, 7.0})
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 2, price, 2 * price}}).code, 0);
    for (int i = 1; i <= 8; ++i)
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 0.5, double(i), 0.5 * i}}).code, 0);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 1, 2, 2}}).code, 0);
    const auto wave = [this](wire::Channel& ch, const QString& who, const char* kind, const QString& goods, const QString& partner) {
        return run(ch, 1200, {who, QString(), QLatin1String(kind), goods, partner, 0});
    };
    const Rows buy = wave(*admin, posttest::kAdmin, "B", md.goods[0] + u("%"), u("%"));
    ASSERT_EQ(buy.code, 1) << buy.error.toStdString();
    const QVariantMap b = buy.rows[0];
    EXPECT_EQ(b.value(QStringLiteral("WareId")).toString(), md.goods[0]);
    EXPECT_EQ(b.value(QStringLiteral("ClientID")).toString(), md.supplier);
    EXPECT_EQ(b.value(QStringLiteral("ClientName")).toString(), u("供应商乙"));
    const double expected[] = {7, 6, 5, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(num(b, QStringLiteral("P%1").arg(i + 1).toLatin1().constData()), expected[i]) << i;
    EXPECT_DOUBLE_EQ(num(b, "PMin"), 5);
    EXPECT_DOUBLE_EQ(num(b, "PMax"), 7);
    EXPECT_DOUBLE_EQ(num(b, "PAvg"), 6);
    // Eight sales: the first falls out of the seven.
    const Rows sell = wave(*admin, posttest::kAdmin, "S", u("%"), md.customer + u("%"));
    ASSERT_EQ(sell.code, 1);
    EXPECT_DOUBLE_EQ(num(sell.rows[0], "P1"), 8);
    EXPECT_DOUBLE_EQ(num(sell.rows[0], "P7"), 2);
    EXPECT_DOUBLE_EQ(num(sell.rows[0], "PAvg"), 5);
    // All goods and partners: both goods bought.
    EXPECT_EQ(wave(*admin, posttest::kAdmin, "B", u("%"), u("%")).code, 2);
    // Nothing found, a malformed pattern or kind, and the rights.
    EXPECT_EQ(wave(*admin, posttest::kAdmin, "B", u("%"), md.customer + u("%")).code, -1);
    EXPECT_EQ(wave(*admin, posttest::kAdmin, "B", md.goods[0], u("%")).code, -1);
    EXPECT_EQ(wave(*admin, posttest::kAdmin, "X", u("%"), u("%")).code, -1);
    auto none = loginClerk({{484, 1}});
    EXPECT_FALSE(wave(*none, u("00001"), "B", u("%"), u("%")).error.isEmpty());
    auto clerk = loginClerk({{461, 1}});
    EXPECT_DOUBLE_EQ(num(wave(*clerk, u("00001"), "B", md.goods[0] + u("%"), u("%")).rows.value(0), "P1"), 0);
    EXPECT_DOUBLE_EQ(num(wave(*clerk, u("00001"), "S", md.goods[0] + u("%"), u("%")).rows.value(0), "P1"), 8);
}

// The latest line is the one of the latest day, then of the latest bill, then the bill's last.
TEST_F(SalesWaveLossSize, ThePriceWaveTakesTheLatestByDateThenBillThenLine)
{
    qint64 older = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 3, 3}, {md.goods[0], 1, 4, 4}}).code, 0);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 9, 9}}, 0, &older).code, 0);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 6, 6}}).code, 0);
    // The second bill is dated a day earlier than the others.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET Date = date(Date, '-1 day') WHERE BillID = %1").arg(older)));
    const Rows buy = run(*admin, 1200, {posttest::kAdmin, QString(), QStringLiteral("B"), md.goods[0] + u("%"), u("%"), 0});
    ASSERT_EQ(buy.code, 1) << buy.error.toStdString();
    const double expected[] = {6, 4, 3, 9, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(num(buy.rows[0], QStringLiteral("P%1").arg(i + 1).toLatin1().constData()), expected[i]) << i;
    EXPECT_DOUBLE_EQ(num(buy.rows[0], "PMin"), 3);
    EXPECT_DOUBLE_EQ(num(buy.rows[0], "PAvg"), 5.5);
}

// Colour/size cells of the sales: ranked per colour, size and goods by the quantity, a return
// taken off; the goods basis ranks the goods by quantity with amounts and profit; the
// distribution gives a quantity field per warehouse and the lent goods turned into sales apart.
TEST_F(SalesWaveLossSize, ColourAndSizeSalesRankAndDistribute)
{
    QStringList colours, sizes;
    for (const char* name : {"红", "黑"}) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
        colours << id;
    }
    for (const char* name : {"M", "L"}) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
        sizes << id;
    }
    QString second;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &second);
    const QString shirt = md.goods[0];
    for (const QString& stock : {md.warehouse, second})
        postWithCells(112, md.supplier, stock, shirt, 5,
                      {{colours[0], sizes[0], 10}, {colours[0], sizes[1], 10}, {colours[1], sizes[0], 10}, {colours[1], sizes[1], 10}});
    // Main: red M 3, red L 1, black M 2; second: red M 4; a return of red M 1 to the main one.
    postWithCells(115, md.customer, md.warehouse, shirt, 8, {{colours[0], sizes[0], 3}, {colours[0], sizes[1], 1}, {colours[1], sizes[0], 2}});
    postWithCells(115, md.customer, second, shirt, 8, {{colours[0], sizes[0], 4}});
    postWithCells(116, md.customer, md.warehouse, shirt, 8, {{colours[0], sizes[0], 1}});
    // Lent out and turned into a sale: black L 2.
    postWithCells(164, md.customer, md.warehouse, shirt, 8, {{colours[1], sizes[1], 2}});
    postWithCells(166, md.customer, QString(), shirt, 8, {{colours[1], sizes[1], 2}});
    // Without cells: counted by the goods basis only.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 20, 1, 20}}).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[1], 20, 1, 20}}).code, 0);

    const auto rank = [this](const char* basis, int list = 0, const QString& goods = QStringLiteral("00000")) {
        return run(*admin, 30013, {posttest::kAdmin, QString(), 1, QLatin1String(basis), goods, QString(), QString(), QString(), today(), today(),
                                   QString(), QString(), 0, list, 0});
    };
    const Rows byColour = rank("C");
    ASSERT_EQ(byColour.code, 2) << byColour.error.toStdString();
    // Red 3 + 1 + 4 - 1 = 7, black 2 + 2 = 4: the most first.
    EXPECT_EQ(byColour.rows[0].value(QStringLiteral("ColorName")).toString(), u("红"));
    EXPECT_DOUBLE_EQ(num(byColour.rows[0], "Quantity"), 7);
    EXPECT_DOUBLE_EQ(num(byColour.rows[1], "Quantity"), 4);
    const Rows cs = rank("PCS");
    ASSERT_EQ(cs.code, 4);
    EXPECT_EQ(cs.rows[0].value(QStringLiteral("ColorName")).toString(), u("红"));
    EXPECT_EQ(cs.rows[0].value(QStringLiteral("SizeName")).toString(), u("M"));
    EXPECT_DOUBLE_EQ(num(cs.rows[0], "Quantity"), 6);
    const Rows bySize = rank("S");
    ASSERT_EQ(bySize.code, 2);
    EXPECT_DOUBLE_EQ(num(rowBy(bySize, "SizeName", u("L")), "Quantity"), 3);
    // A goods condition narrows the colour bases.
    EXPECT_EQ(rank("C", 0, md.goods[1]).code, 0);
    // The goods basis: the other goods sold 20, the shirt 3 + 1 + 2 + 4 - 1 + 2 = 11.
    const Rows goods = rank("P");
    ASSERT_EQ(goods.code, 2);
    EXPECT_EQ(goods.rows[0].value(QStringLiteral("SelfID")).toString(), md.goods[1]);
    EXPECT_DOUBLE_EQ(num(goods.rows[1], "Quantity"), 11);
    EXPECT_DOUBLE_EQ(num(goods.rows[1], "SumTo"), 88);
    EXPECT_DOUBLE_EQ(num(goods.rows[1], "CostSumTo"), 55);
    EXPECT_DOUBLE_EQ(num(goods.rows[1], "ProfitSumTo"), 33);
    EXPECT_EQ(rank("X").code, -1);

    const Rows dist = run(*admin, 3081, {posttest::kAdmin, QString(), today(), today(), 0});
    ASSERT_EQ(dist.code, 4) << dist.error.toStdString();
    const auto cell = [&](const QString& colour, const QString& size) {
        for (const QVariantMap& m : dist.rows)
            if (m.value(QStringLiteral("CS_ColorName")).toString() == colour && m.value(QStringLiteral("CS_SizeName")).toString() == size)
                return m;
        return QVariantMap();
    };
    const QVariantMap redM = cell(u("红"), u("M")), blackL = cell(u("黑"), u("L"));
    EXPECT_DOUBLE_EQ(num(redM, "总仓数量"), 2);
    EXPECT_DOUBLE_EQ(num(redM, "分仓数量"), 4);
    EXPECT_DOUBLE_EQ(num(blackL, "jzxQuantity"), 2);
    EXPECT_DOUBLE_EQ(num(blackL, "总仓数量"), 0);
    EXPECT_EQ(blackL.value(QStringLiteral("WareID")).toString(), shirt);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(run(*admin, 3081, {posttest::kAdmin, QString(), tomorrow, tomorrow, 0}).code, -100);
    auto clerk = loginClerk({{494, 1}});
    EXPECT_FALSE(run(*clerk, 3081, {u("00001"), QString(), today(), today(), 0}).error.isEmpty());
    const Rows masked = run(*clerk, 30013, {u("00001"), QString(), 1, u("P"), u("00000"), QString(), QString(), QString(), today(), today(),
                                            QString(), QString(), 0, 0, 0});
    ASSERT_EQ(masked.code, 2);
    EXPECT_DOUBLE_EQ(num(masked.rows[1], "CostSumTo"), 0);
    EXPECT_DOUBLE_EQ(num(masked.rows[1], "ProfitSumTo"), 0);
}

// Only posted sales bills marked for collection with a carrier are listed: the goods with tax,
// the freight advanced, what was paid with the bill and what is open; customer and carrier
// narrow the list; the right is the server's.
TEST_F(SalesWaveLossSize, CollectedPaymentsPerMarkedBill)
{
    QString carrier, other;
    schema::insertTreeRow(*db, QStringLiteral("AAAAACL"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("顺风物流")}, {QStringLiteral("CodeName"), u("F1")}},
                          &carrier);
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("客户丙")}}, &other);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}}).code, 0);
    const auto sale = [&](const QString& partner, bool marked, double carriage, double paid) {
        QVariantList m = client->masterArgs(115, 3, partner, md.warehouse, 20 + carriage);
        m[36] = carrier;
        m[50] = marked ? 1 : 0;
        const qint64 id = client->call(1006, m).last().toLongLong();
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveGoodsLine(id, 115, partner, md.warehouse, {md.goods[0], 2, 10, 20}), 0);
        if (carriage > 0)
            EXPECT_GE(client->saveMoneyLine(id, 115, 1014, QStringLiteral("0000100005"), partner, carriage), 0);
        if (paid > 0)
            EXPECT_GE(client->saveMoneyLine(id, 115, 1010, posttest::kCash, partner, paid), 0);
        EXPECT_EQ(client->post(id, 115).code, 0);
        return id;
    };
    const qint64 open = sale(md.customer, true, 5, 8);
    const qint64 settled = sale(other, true, 0, 20);
    sale(md.customer, false, 0, 0);
    const auto query = [this](wire::Channel& ch, const QString& who, const QString& partner = QString(), const QString& freight = QString()) {
        return run(ch, 1312, {who, QString(), today(), today(), partner, freight, 0});
    };
    const Rows all = query(*admin, posttest::kAdmin);
    ASSERT_EQ(all.code, 2) << all.error.toStdString();
    const QVariantMap a = rowBy(all, "BillID", QString::number(open)), b = rowBy(all, "BillID", QString::number(settled));
    EXPECT_EQ(a.value(QStringLiteral("BILLTYPE")).toInt(), 115);
    EXPECT_EQ(a.value(QStringLiteral("FreightName")).toString(), u("顺风物流"));
    EXPECT_EQ(a.value(QStringLiteral("FreightCode")).toString(), u("F1"));
    EXPECT_EQ(a.value(QStringLiteral("FreightDate")).toString(), today());
    EXPECT_DOUBLE_EQ(num(a, "ReplaceSumTo"), 20);
    EXPECT_DOUBLE_EQ(num(a, "Carriage"), 5);
    EXPECT_DOUBLE_EQ(num(a, "SumTo"), 25);
    EXPECT_DOUBLE_EQ(num(a, "Gathering"), 8);
    EXPECT_DOUBLE_EQ(num(a, "NotGathering"), 17);
    EXPECT_DOUBLE_EQ(num(b, "NotGathering"), 0);
    EXPECT_EQ(query(*admin, posttest::kAdmin, other).code, 1);
    EXPECT_EQ(query(*admin, posttest::kAdmin, QString(), carrier + u("99")).code, 0);
    EXPECT_EQ(query(*admin, posttest::kAdmin, QString(), carrier).code, 2);
    auto clerk = loginClerk({{484, 1}});
    EXPECT_FALSE(query(*clerk, u("00001")).error.isEmpty());
    EXPECT_EQ(run(*admin, 1312, {posttest::kAdmin, QString(), u("x"), today(), QString(), QString(), 0}).code, -1);
}

} // namespace saleswavelosssizetest
