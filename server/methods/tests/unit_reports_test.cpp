// The reports over goods counted in two units (个, and 箱 of 12): a line holds its quantity in
// its own unit with the unit's rate beside it, so every sum and average is taken in base units,
// and a line shown on its own names its own unit. The figures are computed here from the lines
// posted, never read back from the server.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>
#include <QMap>

namespace unitreportstest {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

constexpr double kCase = 12; // 个 in one 箱

struct Posted {
    int type;
    double qty; // in the line's unit
    bool cases; // the line counts in 箱
    double price;
};

// The parameter: the second unit switched on (option 29). The server sums by the rate each line
// carries, so a line in 箱 stored while it was on counts the same after it is switched off.
class UnitReports : public methodtest::SessionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        goods = md.goods[0];
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UnitName = '个', UnitName0 = '个' WHERE SelfID = '%1';"
                                            "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', 'X', '箱', 1, %2);"
                                            "UPDATE AAAAAFQ SET STATS = %3 WHERE \"Order\" = 29;")
                                 .arg(goods)
                                 .arg(kCase)
                                 .arg(GetParam() ? 1 : 0)));
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Bought in both units; sold 6 箱, 1 箱 back, 2 箱 distributed and 1 个 sold.
        for (const Posted& p : kPosted) {
            SCOPED_TRACE(p.type);
            qint64 id = 0;
            ASSERT_EQ(client->sendBill(p.type, p.type == 112 ? md.supplier : md.customer, md.warehouse, {line(p)}, 0, &id).code, 0);
            if (p.type != 112)
                salesBills << QString::number(id);
            if (p.type == 115)
                invoiced << id;
        }
    }

    static GoodsLine lineOf(const QString& ware, const Posted& p)
    {
        GoodsLine g{ware, p.qty, p.price, p.qty * p.price};
        g.unitRate = p.cases ? kCase : 1;
        g.unitNo = p.cases ? 1 : 0;
        return g;
    }
    GoodsLine line(const Posted& p) const { return lineOf(goods, p); }

    // The base quantity and amount of the posted lines of `types`, a return counted against them.
    static std::pair<double, double> expected(const QList<int>& types)
    {
        double q = 0, amount = 0;
        for (const Posted& p : kPosted)
            if (types.contains(p.type)) {
                const double sign = p.type == 116 ? -1 : 1;
                q += sign * p.qty * (p.cases ? kCase : 1);
                amount += sign * p.qty * p.price;
            }
        return {q, amount};
    }

    QVariantList trade(const QString& code, QList<int> types) const
    {
        while (types.size() < 9)
            types << 0;
        QVariantList a{posttest::kAdmin, QString(), 1, code};
        for (int t : types)
            a << t;
        a << QString() << u("00000") << QString() << QString() << QString() << QString() << QString() << u("00000") << QString() << today()
          << today() << -1 << 1 << 0;
        return a;
    }
    QVariantList area() const
    {
        QVariantList a{posttest::kAdmin, QString(), 1, u("Z")};
        for (int i = 0; i < 9; ++i)
            a << 0;
        a << posttest::kStockAccount;
        for (int i = 0; i < 6; ++i)
            a << u("00000");
        a << QString() << u("00000") << today() << today() << -1 << 0 << 0;
        return a;
    }

    Rows run(int disp, const QVariantList& args, const QString& provider = QStringLiteral("QueryProvider"))
    {
        return withRows(*admin, call(*admin, disp, args), provider);
    }
    Rows runNamed(const char* name, const QVariantList& args, const QString& provider)
    {
        return withRows(*admin, named(*admin, QLatin1String(name), args), provider);
    }
    static QVariantMap rowWhere(const Rows& r, const char* field, const QString& value)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(QLatin1String(field)).toString() == value)
                return m;
        return {};
    }

    static inline const QList<Posted> kPosted{
        {112, 10, true, 120}, {112, 24, false, 11}, {115, 6, true, 22}, {116, 1, true, 22}, {121, 2, true, 24}, {115, 1, false, 2.5},
    };
    posttest::MasterData md;
    QString goods;
    QStringList salesBills;
    QList<qint64> invoiced; // the sales bills ticked for an invoice
    std::unique_ptr<BillClient> client;
};

// Each statistic sums the lines in base units: 72 - 12 + 24 + 1 = 85 个 sold, not 8, and the
// average price is the amount over those 85.
TEST_P(UnitReports, StatisticsSumTheLinesInBaseUnits)
{
    const QList<int> sales{115, 116, 121}, buys{112};
    const auto [soldQty, soldAmount] = expected(sales);
    const auto [boughtQty, boughtAmount] = expected(buys);
    ASSERT_DOUBLE_EQ(soldQty, 85);
    const double stock = boughtQty - soldQty;
    for (qint64 bill : invoiced)
        ASSERT_EQ(call(*admin, 1302, {posttest::kAdmin, QString(), 77, double(bill), 0}).args.last().toLongLong(), 0);
    const struct {
        const char* name;
        Rows rows;
        const char* key;
        QString id;
        const char* qtyField;
        double qty;
        const char* priceField;
        double price;
    } cases[] = {
        {"goods sales", run(1109, trade(u("S"), sales)), "SelfID", goods, "Quantity", soldQty, "Price", soldAmount / soldQty},
        {"goods purchases", run(1109, trade(u("B"), buys)), "SelfID", goods, "Quantity", boughtQty, "Price", boughtAmount / boughtQty},
        {"partner sales", run(1109, trade(u("O"), sales)), "SelfID", md.customer, "Quantity", soldQty, "Price", soldAmount / soldQty},
        {"one bill type", run(1109, trade(u("A"), {121})), "SelfID", goods, "QuantityOut", expected({121}).first, "Price",
         expected({121}).second / expected({121}).first},
        {"summary", run(1109, trade(u("ALL"), {})), "SelfID", goods, "SaleQuantity", soldQty, "SalePrice", soldAmount / soldQty},
        {"summary stock", run(1109, trade(u("ALL"), {})), "SelfID", goods, "StockQuantity", stock, "BuyQuantity", boughtQty},
        {"ranking", run(1097, {posttest::kAdmin, QString(), 1, u("P"), u("00000"), u("00000"), u("00000"), u("00000"), u("00000"), today(),
                               today(), 0, 1, 0, 0}),
         "SelfID", goods, "Quantity", soldQty, "SumTo", soldAmount},
        {"departments", runNamed("SrvDepartmentSaleStat", {posttest::kAdmin, QString(), today(), today(), 0}, QStringLiteral("QueryProvider2")),
         "SelfID", u("000"), "Quantity", soldQty, "SumTo", soldAmount},
        {"areas", runNamed("SrvAreaSaleStat", area(), QStringLiteral("QueryProvider")), "LongName", u("客户甲"), "Quantity", soldQty, "SumTo",
         soldAmount},
        {"quantity ranking", run(30013, {posttest::kAdmin, QString(), 1, u("P"), u("00000"), QString(), QString(), QString(), today(), today(),
                                         QString(), QString(), 0, 0, 0}),
         "SelfID", goods, "Quantity", soldQty, "SumTo", soldAmount},
        {"sales discounts", run(1155, {posttest::kAdmin, QString(), 1, today(), today(), u("SalesDiscount"), QString(), QString(), QString(),
                                       QString(), 1, 0}),
         "LongName", u("商品1"), "Quantity", soldQty, "SumTo", soldAmount},
        {"ticked for an invoice", run(1303, {posttest::kAdmin, QString(), 77, 0}), "SelfID", goods, "Quantity", expected({115}).first,
         "DiscountSumTo", expected({115}).second},
        {"chosen bills", run(30034, {posttest::kAdmin, posttest::kCompany, 1, u("C"), salesBills.join(QLatin1Char(',')), 0}), "SelfID", goods,
         "Quantity", soldQty, "Price", soldAmount / soldQty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.rows.error.isEmpty()) << c.rows.error.toStdString();
        const QVariantMap row = rowWhere(c.rows, c.key, c.id);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_NEAR(row.value(QLatin1String(c.qtyField)).toDouble(), c.qty, 1e-9);
        EXPECT_NEAR(row.value(QLatin1String(c.priceField)).toDouble(), c.price, 1e-9);
    }
}

// The reconciliation statement lists each line as it was billed: 6 箱 at 22, not 6 个 at 22.
TEST_P(UnitReports, ReconciliationShowsEachLineInItsOwnUnit)
{
    const Rows r = withRows(*admin, call(*admin, 1141, {posttest::kAdmin, QString(), md.customer, today(), today(), u("DoNotCare"), 0}),
                            QStringLiteral("SubProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    QStringList seen;
    for (const QVariantMap& m : r.rows)
        if (!m.value(QStringLiteral("PLongName")).toString().isEmpty())
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(m.value(QStringLiteral("BILLTYPE")).toString())
                        .arg(std::abs(m.value(QStringLiteral("Quantity")).toDouble()))
                        .arg(m.value(QStringLiteral("UnitName")).toString())
                        .arg(m.value(QStringLiteral("PRICE")).toDouble());
    QStringList want;
    for (const Posted& p : kPosted)
        if (p.type != 112)
            want << QStringLiteral("%1 %2 %3 %4").arg(p.type).arg(p.qty).arg(p.cases ? u("箱") : u("个")).arg(p.price);
    seen.sort();
    want.sort();
    EXPECT_EQ(seen.join(QStringLiteral("; ")).toStdString(), want.join(QStringLiteral("; ")).toStdString());
}

// The sales journal and the goods' sales ledger show each line in base units (数量, 单价) and in its
// own unit beside them (多单位: 单位, 数量, 单价), whichever unit it was billed in.
TEST_P(UnitReports, JournalAndLedgerShowEachLineInBaseUnitsAndItsOwnUnit)
{
    const Rows journal = run(1256, {posttest::kAdmin, QString(), 1, u("S"), today(), today(), QString(), QString(), QString(), QString(), 0,
                                    -1, u("All"), posttest::kAdmin, 0});
    ASSERT_TRUE(journal.error.isEmpty()) << journal.error.toStdString();
    const Rows ledger = withRows(*admin,
                                 call(*admin, 1107, {posttest::kAdmin, QString(), u("S"), u("0"), QString(), goods, QString(), QString(),
                                                     QString(), QString(), QString(), u("00000"), u("00000"), today(), today(), 0}),
                                 QStringLiteral("MemoProvider"));
    ASSERT_TRUE(ledger.error.isEmpty()) << ledger.error.toStdString();
    QStringList want;
    for (const Posted& p : kPosted)
        if (p.type != 112)
            want << QStringLiteral("%1 %2 %3%4").arg(p.qty * (p.cases ? kCase : 1)).arg(p.price / (p.cases ? kCase : 1)).arg(p.qty).arg(p.cases ? u("箱") : u("个"));
    const auto seen = [](const Rows& r, bool prices) {
        QStringList out;
        for (const QVariantMap& m : r.rows) {
            const double q = std::abs(m.value(QStringLiteral("Quantity")).toDouble());
            const double price = prices ? m.value(QStringLiteral("Price")).toDouble()
                                        : std::abs(m.value(QStringLiteral("SumTo")).toDouble()) / q;
            out << QStringLiteral("%1 %2 %3%4").arg(q).arg(price).arg(std::abs(m.value(QStringLiteral("UnitQuantity")).toDouble()))
                       .arg(m.value(QStringLiteral("UnitName")).toString());
        }
        out.sort();
        return out.join(QStringLiteral("; ")).toStdString();
    };
    want.sort();
    EXPECT_EQ(seen(journal, true), want.join(QStringLiteral("; ")).toStdString());
    EXPECT_EQ(seen(ledger, false), want.join(QStringLiteral("; ")).toStdString());
}

// A goods line's invoice link names the line's unit beside the line's quantity and price.
TEST_P(UnitReports, InvoiceLinksOfGoodsLinesNameTheLinesUnit)
{
    for (const Posted& p : kPosted) {
        if (p.type != 115)
            continue;
        SCOPED_TRACE(p.qty);
        qint64 bill = 0;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {line(p)}, 0, &bill).code, 0);
        const qint64 invoice = client->saveMaster(197, 1, md.customer, md.warehouse, p.qty * p.price);
        ASSERT_GT(invoice, 0);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACDH(BillID, BillType, BillDetailID, GatheringBillID, InvMode, SumTo, NoSumTo, "
                                            "Quantity, WareID) SELECT BillID, 115, BillDetailID, %2, 'I', %3, %3, %4, WareID FROM AAAAABB "
                                            "WHERE BillID = %1 AND WareID <> ''")
                                 .arg(bill)
                                 .arg(invoice)
                                 .arg(p.qty * p.price)
                                 .arg(p.qty)));
        const Rows r = runNamed("SrvSettlementDetails", {posttest::kAdmin, QString(), u("I"), u("W"), bill, 115, QString(), QString(), 0},
                                QStringLiteral("QueryProvider2"));
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0].value(QStringLiteral("UnitName")).toString(), p.cases ? u("箱") : u("个"));
        EXPECT_DOUBLE_EQ(std::abs(r.rows[0].value(QStringLiteral("SaleQuantity")).toDouble()), p.qty);
        EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("YesPrice")).toDouble(), p.price);
    }
}

// The request analysis shows a request line as it was asked, in its unit, and tells what is on the
// way and in stock in that unit too: 2 箱 asked, 24 个 ordered from the supplier (2 箱), 59 个 in
// stock (59 / 12 箱).
TEST_P(UnitReports, RequestAnalysisTellsTheOtherQuantitiesInTheLinesUnit)
{
    const auto storeOrder = [&](int type, const QString& partner, const Posted& p) {
        // Stored as the order window stores it: master, lines, the end of the store.
        QVariantList m = client->masterArgs(type, 0, partner, md.warehouse, p.qty * p.price);
        m[14] = u("0");
        m[46] = 1;
        const qint64 id = call(*admin, 1006, m).args.last().toLongLong();
        ASSERT_GT(id, 0);
        QVariantList l = client->goodsLineArgs(id, type, partner, md.warehouse, line(p), 7);
        l[14] = 1.0;
        l[15] = p.price;
        l[70] = QVariant();
        l[71] = QVariant();
        const wire::Reply saved = call(*admin, 1007, l);
        EXPECT_EQ(saved.args.last().toLongLong(), 0) << saved.error.toStdString();
        EXPECT_EQ(call(*admin, 30571, {QString(), posttest::kCompany, id, 1, 0}).args.last().toLongLong(), 0);
    };
    storeOrder(221, md.customer, {221, 2, true, 24});
    storeOrder(111, md.supplier, {111, 24, false, 11});
    const Rows r = withRows(*admin,
                            call(*admin, 1315, {QString(), posttest::kCompany, 0, QString(), today(), today(), QString(), QString(), QString(),
                                                QString(), 0}),
                            QStringLiteral("QueryProvider"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    const double stock = expected({112}).first - expected({115, 116, 121}).first;
    const QVariantMap& row = r.rows[0];
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("OnRoadQuantity")).toDouble(), 24 / kCase);
    EXPECT_NEAR(row.value(QStringLiteral("StockQuantity")).toDouble(), stock / kCase, 1e-9);
}

// A franchise shop's stock counts the deliveries in base units: 2 箱 delivered are 24 个.
TEST_P(UnitReports, FranchiseStockCountsDeliveriesInBaseUnits)
{
    const Posted delivery{226, 2, true, 24};
    ASSERT_EQ(client->sendBill(226, md.customer, md.warehouse, {line(delivery)}).code, 0);
    const Rows r = run(1325, {posttest::kAdmin, posttest::kCompany, 1, md.customer, today(), today(), 0});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QVariantMap row = rowWhere(r, "SelfID", goods);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("AQuantity")).toDouble(), delivery.qty * kCase);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("ASumTo")).toDouble(), delivery.qty * delivery.price);
}

// The lists of single lines that total a quantity give it, and its prices, in the goods' base
// unit and name that unit: one sales bill's costs (a line in 箱 and one in 个 on the same bill),
// and the inquiry comparison, whose quotes in 箱 and in 个 must compare per 个.
TEST_P(UnitReports, SingleLineListsGiveBaseQuantitiesWithTheirUnit)
{
    const Posted sold[] = {{115, 2, true, 30}, {115, 5, false, 3}};
    qint64 bill = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {line(sold[0]), line(sold[1])}, 0, &bill).code, 0);
    const Rows costs = run(1125, {posttest::kAdmin, QString(), 115, bill, 0});
    ASSERT_TRUE(costs.error.isEmpty()) << costs.error.toStdString();
    ASSERT_EQ(costs.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const double base = sold[i].qty * (sold[i].cases ? kCase : 1);
        const QVariantMap& row = costs.rows[i];
        EXPECT_DOUBLE_EQ(row.value(u("销售数量")).toDouble(), base);
        EXPECT_EQ(row.value(u("单位")).toString(), u("个"));
        EXPECT_NEAR(row.value(u("销售单价")).toDouble(), sold[i].qty * sold[i].price / base, 1e-9);
    }

    // 供应商乙 quotes 1 箱 at 120 (10 a 个), 供应商丙 5 个 at 11.
    QString other;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("供应商丙")}}, &other);
    const struct {
        QString supplier;
        Posted quote;
    } quotes[] = {{md.supplier, {105, 1, true, 120}}, {other, {105, 5, false, 11}}};
    for (const auto& q : quotes) {
        const qint64 id = client->call(1006, client->masterArgs(105, 0, q.supplier, md.warehouse, 0)).last().toLongLong();
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveGoodsLine(id, 105, q.supplier, md.warehouse, line(q.quote), nullptr, 7), 0);
    }
    const Rows compared = run(1311, {posttest::kAdmin, QString(), goods, QString(), today(), today(), QString(), 0});
    ASSERT_TRUE(compared.error.isEmpty()) << compared.error.toStdString();
    ASSERT_EQ(compared.rows.size(), 1);
    const QVariantMap& row = compared.rows[0];
    EXPECT_EQ(row.value(QStringLiteral("UnitName0")).toString(), u("个"));
    QMap<QString, std::pair<double, double>> offered; // supplier: base quantity, price per 个
    for (int n = 1; n <= 2; ++n) {
        const QString c = QStringLiteral("C%1").arg(n);
        offered[row.value(c + QStringLiteral("ClientID")).toString()] = {row.value(c + QStringLiteral("Quantity")).toDouble(),
                                                                        row.value(c + QStringLiteral("Price")).toDouble()};
    }
    for (const auto& q : quotes) {
        const double rate = q.quote.cases ? kCase : 1;
        EXPECT_DOUBLE_EQ(offered.value(q.supplier).first, q.quote.qty * rate);
        EXPECT_DOUBLE_EQ(offered.value(q.supplier).second, q.quote.price / rate);
    }
}

INSTANTIATE_TEST_SUITE_P(SecondUnit, UnitReports, ::testing::Bool());

} // namespace unitreportstest
