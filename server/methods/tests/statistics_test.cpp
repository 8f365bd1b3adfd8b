// The statistics methods over an in-process connection, on bills that real postings wrote: the
// bill-type sums of stock-side bills, the supplier of a goods, the ranking's level and order,
// the store receivable limits, the refused requests and the money kept back without the cost
// right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>
#include <QSet>

#include <cmath>

namespace statmethodstest {

using posttest::BillClient;

QString u(const char* s) { return QString::fromUtf8(s); }

class StatMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {md.goods[1], 8, 3, 24}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {md.goods[1], 1, 6, 6}}).code, 0);
        ASSERT_EQ(client->sendBill(133, QString(), md.warehouse, {{md.goods[0], 2, 5, 10}}).code, 0);
    }

    using Result = Rows;

    Result run(wire::Channel& ch, int disp, const QVariantList& args, const QString& provider = QStringLiteral("QueryProvider"))
    {
        return withRows(ch, call(ch, disp, args), provider);
    }

    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    // 1109 with the code, the nine types and the goods class, for today.
    QVariantList trade(const QString& user, const QString& code, QList<int> types, const QString& begin = today(), int flat = 1)
    {
        while (types.size() < 9)
            types << 0;
        QVariantList a{user, QString(), 1, code};
        for (int t : types)
            a << t;
        a << QString() << u("00000") << QString() << QString() << QString() << QString() << QString() << u("00000") << QString() << begin
          << today() << -1 << flat << 0;
        return a;
    }
    QVariantList ranking(const QString& user, const QString& basis, int taxMode = 0) const
    {
        return {user, QString(), 1, basis, u("00000"), u("00000"), u("00000"), u("00000"), u("00000"), today(), today(), taxMode, 1, 0, 0};
    }

    static QVariantMap rowOf(const Result& r, const QString& id)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(QStringLiteral("SelfID")).toString() == id)
                return m;
        return {};
    }

    // The operator 00001 with only `rights` (set again on each call).
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& rights)
    {
        return loginClerk(rights);
    }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
};

// Per bill type: a stock-out bill shows its quantity positive, the purchases their amount and
// tax-inclusive figures, the sales negated back to positive.
TEST_F(StatMethods, BillTypeStatisticsShowEachTypeInItsOwnDirection)
{
    const struct {
        int type;
        double qty, amount;
    } cases[] = {{133, 2, 10}, {112, 10, 50}, {115, 4, 40}, {116, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Result r = run(*admin, 1109, trade(posttest::kAdmin, u("A"), {c.type}));
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const QVariantMap g = rowOf(r, md.goods[0]);
        EXPECT_DOUBLE_EQ(g.value(QStringLiteral("QuantityIn")).toDouble(), c.qty);
        EXPECT_DOUBLE_EQ(g.value(QStringLiteral("SumToIn")).toDouble(), c.amount);
        EXPECT_DOUBLE_EQ(g.value(QStringLiteral("QuantityOut")).toDouble(), c.qty);
    }
    // The sales statistics of the goods: quantity, amount and the number of bills per partner.
    Result partners = run(*admin, 1109, trade(posttest::kAdmin, u("O"), {115, 116}));
    ASSERT_EQ(partners.code, 1);
    EXPECT_EQ(partners.rows[0].value(QStringLiteral("SelfID")).toString(), md.customer);
    EXPECT_DOUBLE_EQ(partners.rows[0].value(QStringLiteral("Quantity")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(partners.rows[0].value(QStringLiteral("NCOUNT")).toDouble(), 1);
    // The summary: bought, sold, and the stock now (10 in, 4 sold, 2 written off).
    const Result all = run(*admin, 1109, trade(posttest::kAdmin, u("ALL"), {}));
    const QVariantMap g = rowOf(all, md.goods[0]);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("BuyQuantity")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("SaleQuantity")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("StockQuantity")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("SaleProfit")).toDouble(), 40 - g.value(QStringLiteral("SaleCostSumTo")).toDouble());
}

// Bad requests give -1 and prepare nothing; a missing right is refused by the server.
TEST_F(StatMethods, RefusesBadRequestsAndMissingRights)
{
    const QString a = posttest::kAdmin;
    const struct {
        const char* name;
        int disp;
        QVariantList args;
    } cases[] = {
        {"unknown statistics code", 1109, trade(a, u("X"), {115})},
        {"a bill type the statistics do not serve", 1109, trade(a, u("A"), {117})},
        {"two bill types per bill type", 1109, trade(a, u("A"), {115, 116})},
        {"a period that is no date", 1109, trade(a, u("S"), {115}, u("2026-13-45"))},
        {"unknown comparison kind", 1140, {a, QString(), u("Z"), u("00000"), u("00000"), u("00000"), u("00000"), u("00000"), 2026, 0}},
        {"a year out of range", 1140, {a, QString(), u("S"), u("00000"), u("00000"), u("00000"), u("00000"), u("00000"), 99999, 0}},
        {"month analysis of another mode", 30046, {a, QString(), 1, u("S"), 0, 115, 0, 0, 0, 0, 0, 0, 0, 0, u("00000"), u("00000"), QString(), QString(), QString(), 0, 0}},
        {"lowest prices without a goods", 1147, {a, QString(), u("B"), QString(), today(), today(), 0}},
        {"supplier goods without a supplier", 1321, {a, QString(), 1, u("00000"), today(), today(), 0}},
        {"unknown ranking basis", 1097, ranking(a, u("Q"))},
        {"a tax mode out of range", 1097, ranking(a, u("P"), 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(*admin, c.disp, c.args, c.disp == 1147 ? QStringLiteral("SubProvider") : QStringLiteral("QueryProvider"));
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.code, -1);
    }
    const wire::Reply limit = named(*admin, QStringLiteral("SrvStoreReceiveLimit"), {a, QString(), md.warehouse, u("abc"), 0});
    EXPECT_EQ(limit.args.value(4).toLongLong(), -1);
    // A clerk with the sales statistics only: purchases, bill statistics and the ranking refused;
    // the sales seen; another operator's ID is not the clerk's to send.
    auto ch = clerk({{431, 1}});
    EXPECT_FALSE(run(*ch, 1109, trade(u("00001"), u("B"), {112})).error.isEmpty());
    EXPECT_FALSE(run(*ch, 1109, trade(u("00001"), u("A"), {115})).error.isEmpty());
    EXPECT_FALSE(run(*ch, 1097, ranking(u("00001"), u("P"))).error.isEmpty());
    EXPECT_FALSE(run(*ch, 1109, trade(a, u("S"), {115})).error.isEmpty());
    EXPECT_DOUBLE_EQ(rowOf(run(*ch, 1109, trade(u("00001"), u("S"), {115})), md.goods[0]).value(QStringLiteral("SumTo")).toDouble(), 40);
    // The purchases without the cost right: quantities, no money.
    auto buyer = clerk({{432, 1}, {434, 1}});
    const QVariantMap bought = rowOf(run(*buyer, 1109, trade(u("00001"), u("B"), {112})), md.goods[0]);
    EXPECT_DOUBLE_EQ(bought.value(QStringLiteral("Quantity")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(bought.value(QStringLiteral("SumTo")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rowOf(run(*buyer, 1109, trade(u("00001"), u("A"), {112})), md.goods[0]).value(QStringLiteral("SumToIn")).toDouble(), 0);
}

// The ranking by goods comes by amount; the suppliers' ranking carries each goods' sales to the
// partner it was bought from; the lowest prices come lowest first.
TEST_F(StatMethods, RankingOrdersByAmountAndFindsTheSupplierOfTheGoods)
{
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[1], 5, 20, 100}}).code, 0);
    const Result goods = run(*admin, 1097, ranking(posttest::kAdmin, u("P")));
    ASSERT_EQ(goods.code, 2);
    EXPECT_EQ(goods.rows[0].value(QStringLiteral("SelfID")).toString(), md.goods[1]);
    EXPECT_DOUBLE_EQ(goods.rows[0].value(QStringLiteral("SumTo")).toDouble(), 106);
    EXPECT_DOUBLE_EQ(goods.rows[1].value(QStringLiteral("SumTo")).toDouble(), 40);
    const Result suppliers = run(*admin, 1097, ranking(posttest::kAdmin, u("G")));
    ASSERT_EQ(suppliers.code, 1);
    EXPECT_EQ(suppliers.rows[0].value(QStringLiteral("SelfID")).toString(), md.supplier);
    EXPECT_DOUBLE_EQ(suppliers.rows[0].value(QStringLiteral("SumTo")).toDouble(), 146);
    // Every basis answers: its rows of the period (no sale on a member card here, and the bills
    // name the administrator, who is no employee record).
    const struct {
        const char* basis;
        qint64 rows;
    } bases[] = {{"B", 1}, {"E", 0}, {"K", 1}, {"C", 0}, {"T", 1}};
    for (const auto& b : bases) {
        SCOPED_TRACE(b.basis);
        const Result r = run(*admin, 1097, ranking(posttest::kAdmin, QLatin1String(b.basis)));
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.code, b.rows);
        if (b.rows > 0)
            EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("SumTo")).toDouble(), 146);
    }
    EXPECT_EQ(run(*admin, 1097, ranking(posttest::kAdmin, u("K"))).rows.value(0).value(QStringLiteral("SelfID")).toString(), md.warehouse);
    // Commissioned suppliers deliver on consignment: none here.
    EXPECT_EQ(run(*admin, 1097, ranking(posttest::kAdmin, u("S"))).code, 0);
    const Result sold = run(*admin, 1321, {posttest::kAdmin, QString(), 1, md.supplier, today(), today(), 0});
    ASSERT_EQ(sold.code, 2);
    EXPECT_DOUBLE_EQ(rowOf(sold, md.goods[1]).value(QStringLiteral("Quantity")).toDouble(), 6);
    const Result prices = run(*admin, 1147, {posttest::kAdmin, QString(), u("S"), md.goods[1], today(), today(), 0}, QStringLiteral("SubProvider"));
    ASSERT_EQ(prices.code, 2);
    EXPECT_DOUBLE_EQ(prices.rows[0].value(QStringLiteral("PRICE")).toDouble(), 6);
    EXPECT_DOUBLE_EQ(prices.rows[1].value(QStringLiteral("PRICE")).toDouble(), 20);
}

// Lent-out goods: what was lent, and what is still out.
TEST_F(StatMethods, LentGoodsStatisticsKeepWhatIsStillOut)
{
    const auto posted = client->sendBill(164, md.customer, md.warehouse, {{md.goods[1], 3, 3, 9}});
    ASSERT_EQ(posted.code, 0);
    const Result r = run(*admin, 1109, trade(posttest::kAdmin, u("AL"), {}));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QVariantMap g = rowOf(r, md.goods[1]);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("QuantityLend")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("QuantityLendBack")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(g.value(QStringLiteral("QuantityLendStock")).toDouble(), 3);
    EXPECT_TRUE(rowOf(r, md.goods[0]).isEmpty());
    EXPECT_EQ(run(*admin, 1109, trade(posttest::kAdmin, u("AB"), {})).code, 0);
}

// The store limits: the partners bound to the warehouse get the limit, others keep theirs.
TEST_F(StatMethods, StoreReceiveLimitsGoToThePartnersOfTheWarehouse)
{
    QString error;
    // The postings left a balance row for both partners; the customer is bound to the warehouse.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET StockID = '%1' WHERE SelfID = '%2';").arg(md.warehouse, md.customer), &error))
        << error.toStdString();
    const wire::Reply r = named(*admin, QStringLiteral("SrvStoreReceiveLimit"), {posttest::kAdmin, QString(), md.warehouse, 121.5, 0});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_GE(r.args.value(4).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '%1'").arg(md.customer)).toDouble(), 121.5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '%1'").arg(md.supplier)).toDouble(), 0);
}

} // namespace statmethodstest

namespace statmethodstest {

// The supplier of a goods is the partner of its latest posted receipt. Each goods below gets a
// real receipt from the fixture's supplier and a second receipt written beside it, so that the
// ties and the bills that do not count decide; the supplier goods sales must list each goods
// under the supplier the grouped query over the receipt lines names.
TEST_F(StatMethods, SupplierOfAGoodsIsThePartnerOfItsLatestPostedReceipt)
{
    QString other, secondStock;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("供应商丙")}}, &other);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &secondStock);
    ASSERT_LT(md.warehouse, secondStock);
    const auto exec = [this](const QString& sql, const QVariantList& binds) {
        store::Stmt q(db->handle(), sql);
        q.bindAll(binds);
        q.step();
        return q.ok();
    };
    // The second receipt: its bill (type, date, draft state, stage) and one line of the goods.
    struct Second {
        const char* what;
        int type;
        const char* date; // "same": the date of the real receipt; nullptr: none
        int draft;
        bool staged;
        int stock; // 0 none, 1 the first warehouse, 2 the second
        bool otherWins;
    };
    const Second cases[] = {
        {"a later receipt", 112, "2999-01-01", 2, false, 2, true},
        {"the same day in a later warehouse", 112, "same", 2, false, 2, false},
        {"the same day without a warehouse", 112, "same", 2, false, 0, true},
        {"the same day and warehouse, a later line", 112, "same", 2, false, 1, false},
        {"an undated receipt", 112, nullptr, 2, false, 2, false},
        {"a later draft", 112, "2999-01-01", 1, false, 2, false},
        {"a later staged receipt", 224, "2999-01-01", 2, true, 2, false},
        {"a later bill of another type", 115, "2999-01-01", 2, false, 2, false},
        {"a later purchase of another supply type", 163, "2999-01-01", 2, false, 2, true},
        {"both undated: the later line", 112, nullptr, 2, false, 1, true},
    };
    QStringList goods;
    for (const Second& s : cases) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QLatin1String(s.what)}}, &id);
        goods << id;
        qint64 bill = 0;
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{id, 5, 2, 10}}, 0, &bill).code, 0) << s.what;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{id, 1, 4, 4}}).code, 0) << s.what;
        if (&s == &cases[std::size(cases) - 1])
            ASSERT_TRUE(exec(QStringLiteral("UPDATE AAAAABG SET Date = NULL WHERE BillID = ?"), {bill}));
        const QVariant sameDay = store::scalar(db->handle(), QStringLiteral("SELECT Date FROM AAAAABG WHERE BillID = ?"), {bill});
        const QVariant date = !s.date ? QVariant() : QByteArray(s.date) == "same" ? sameDay : QVariant(QString::fromLatin1(s.date));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Date, ClientID, Draft, StageID) VALUES (?, ?, ?, ?, ?)"),
                         {s.type, date, other, s.draft, s.staged ? QVariant(1) : QVariant()}));
        const qint64 second = store::scalar(db->handle(), QStringLiteral("SELECT max(BillID) FROM AAAAABG")).toLongLong();
        const QVariant stock = s.stock == 0 ? QVariant() : s.stock == 1 ? QVariant(md.warehouse) : QVariant(secondStock);
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO AAAAAAP (BillID, BillType, WareID, StockID, Quantity) VALUES (?, ?, ?, ?, 1)"),
                         {second, s.type, id, stock}));
    }
    // The grouped query the suppliers were read with before: max(Date) with its bare column.
    QHash<QString, QString> grouped;
    {
        store::Stmt q(db->handle(), QStringLiteral("SELECT L.WareID, M.ClientID, MAX(M.Date) FROM AAAAAAP L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                                                   "WHERE M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (112, 122, 155, 156, 163, 224) "
                                                   "AND IFNULL(L.WareID, '') <> '' AND IFNULL(M.ClientID, '') <> '' GROUP BY L.WareID"));
        while (q.step())
            grouped.insert(q.value(0).toString(), q.value(1).toString());
    }
    QSet<QString> ofSupplier, ofOther;
    for (const QString& partner : {md.supplier, other}) {
        const Result r = run(*admin, 1321, {posttest::kAdmin, QString(), 1, partner, today(), today(), 0});
        ASSERT_GE(r.code, 0) << r.error.toStdString();
        for (const QVariantMap& row : r.rows)
            (partner == other ? ofOther : ofSupplier).insert(row.value(QStringLiteral("SelfID")).toString());
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString expected = cases[i].otherWins ? other : md.supplier;
        EXPECT_EQ(grouped.value(goods[int(i)]), expected);
        EXPECT_EQ(ofOther.contains(goods[int(i)]), cases[i].otherWins);
        EXPECT_EQ(ofSupplier.contains(goods[int(i)]), !cases[i].otherWins);
    }
}

} // namespace statmethodstest

namespace statmethodstest {

// The goods sums find the lines of the passing bills through a list of those bills; they must
// equal the grouped query that joined the bill to every line, on lines the conditions split:
// money lines of exchanges and of other types, lines without goods, drafts, staged bills, other
// periods, lines without a bill, and amounts that do not add up exactly in binary.
TEST_F(StatMethods, GoodsSumsEqualTheQueryThatJoinedTheBillToEachLine)
{
    QStringList goods;
    for (int i = 0; i < 3; ++i) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("拆分%1").arg(i)}}, &id);
        goods << id;
    }
    const auto exec = [this](const QString& sql, const QVariantList& binds) {
        store::Stmt q(db->handle(), sql);
        q.bindAll(binds);
        q.step();
        return q.ok();
    };
    const QString now = today(), old = QDate::currentDate().addYears(-2).toString(Qt::ISODate);
    struct Bill {
        int type, draft;
        bool staged;
        QString date;
    };
    const Bill bills[] = {{112, 2, false, now}, {119, 2, false, now + u(" 10:30:00")}, {112, 1, false, now}, {112, 2, true, now},
                          {112, 2, false, old}, {113, 2, false, now},                   {115, 2, false, now}, {120, 2, false, now}};
    QList<qint64> ids;
    for (const Bill& b : bills) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Date, ClientID, Draft, StageID) VALUES (?, ?, ?, ?, ?)"),
                         {b.type, b.date, md.supplier, b.draft, b.staged ? QVariant(1) : QVariant()}));
        ids << store::scalar(db->handle(), QStringLiteral("SELECT max(BillID) FROM AAAAABG")).toLongLong();
    }
    ids << ids.last() + 1000; // a bill that is not there
    const struct {
        int bill, orientation;
        QVariant ware;
        double qty, sum;
    } lines[] = {{0, 1001, goods[0], 0.1, 0.7},  {0, 1001, goods[0], 0.2, 0.1},  {0, 1002, goods[0], 5, 11},   {0, 1001, QString(), 3, 3},
                 {0, 1001, QVariant(), 4, 4},   {1, 1001, goods[1], 0.3, 0.2},  {1, 1002, goods[1], -0.1, 0.3}, {1, 0, goods[1], 9, 9},
                 {2, 1001, goods[0], 7, 7},      {3, 1001, goods[1], 8, 8},      {4, 1001, goods[2], 6, 6},     {5, 1002, goods[2], 0.7, 0.9},
                 {5, 1001, goods[2], 0.1, 0.2},  {6, 1001, goods[0], -0.3, -0.6}, {6, 1002, goods[1], -1, -2},   {7, 1002, goods[2], -0.2, -0.4},
                 {7, 1001, goods[0], 0.3, 0.1},  {8, 1001, goods[1], 5, 5}};
    for (const auto& l : lines) {
        const Bill& b = bills[std::min<size_t>(size_t(l.bill), std::size(bills) - 1)];
        const char* table = b.type == 115 || b.type == 120 ? "AAAAABB" : "AAAAAAP";
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 (BillID, BillType, WareID, StockID, Quantity, SumTo, DiscountSumTo, TaxSumTo, Orientation) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(table)),
                         {ids[l.bill], b.type, l.ware, md.warehouse, l.qty, l.sum, l.sum, l.sum * 1.1, l.orientation}));
    }
    // The grouped query with the bill joined to each line, per goods: quantity and amount.
    const auto joined = [this](const char* table, const QString& types, const QString& orientation, double sign, const char* key = "L.WareID") {
        QHash<QString, QPair<double, double>> out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT %4, SUM(L.Quantity), SUM(L.SumTo) FROM %1 L CROSS JOIN AAAAABG M ON M.BillID = L.BillID "
                                                   "WHERE M.Draft = 2 AND M.StageID IS NULL AND M.BillType IN (%2) AND IFNULL(L.WareID, '') <> '' "
                                                   "AND %3 AND M.Date >= ? AND M.Date < ? GROUP BY 1")
                                        .arg(QLatin1String(table), types, orientation, QLatin1String(key)));
        q.bindAll({today(), QDate::currentDate().addDays(1).toString(Qt::ISODate)});
        while (q.step())
            out.insert(q.text(0), {sign * q.real(1), sign * q.real(2)});
        return out;
    };
    const QString side = u("(L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType IN (119, 120)))");
    const QString buyTypes = u("112, 113, 119, 122, 150, 156, 163, 224, 225"), saleTypes = u("115, 116, 120, 121, 152, 166, 226, 227");
    const struct {
        const char* what;
        QString code;
        QList<int> types;
        const char* qty;
        const char* sum;
        QHash<QString, QPair<double, double>> expected;
    } cases[] = {
        {"purchase bills", u("A"), {112}, "QuantityIn", "SumToIn", joined("AAAAAAP", u("112"), u("L.Orientation IN (1001, 1002)"), 1)},
        {"purchases", u("B"), {112, 113, 119}, "Quantity", "SumTo", joined("AAAAAAP", u("112, 113, 119"), side, 1)},
        {"purchases without exchanges", u("B"), {112, 113}, "Quantity", "SumTo", joined("AAAAAAP", u("112, 113"), side, 1)},
        {"sales", u("S"), {115, 120}, "Quantity", "SumTo", joined("AAAAABB", u("115, 120"), side, -1)},
        {"summary bought", u("ALL"), {}, "BuyQuantity", "BuySumTo", joined("AAAAAAP", buyTypes, side, 1)},
        {"summary sold", u("ALL"), {}, "SaleQuantity", "SaleSumTo", joined("AAAAABB", saleTypes, side, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.expected.isEmpty());
        const Result r = run(*admin, 1109, trade(posttest::kAdmin, c.code, c.types));
        ASSERT_GE(r.code, 0) << r.error.toStdString();
        for (const QString& g : goods) {
            SCOPED_TRACE(g.toStdString());
            const QVariantMap row = rowOf(r, g);
            const auto e = c.expected.find(g);
            if (e == c.expected.end()) {
                // The summary lists every goods of another side; the others only goods with lines.
                if (c.code != u("ALL"))
                    EXPECT_TRUE(row.isEmpty());
                else if (!row.isEmpty())
                    EXPECT_EQ(row.value(QLatin1String(c.qty)).toDouble(), 0);
                continue;
            }
            ASSERT_FALSE(row.isEmpty());
            EXPECT_EQ(row.value(QLatin1String(c.qty)).toDouble(), e->first);
            EXPECT_EQ(row.value(QLatin1String(c.sum)).toDouble(), e->second);
        }
    }
    // The sales ranking reads the same lines: by goods and by warehouse in the goods index's
    // order, by partner through each bill's sums (added up in another order: within rounding).
    const struct {
        const char* basis;
        const char* key;
        bool exact;
    } rankings[] = {{"P", "L.WareID", true}, {"K", "L.StockID", false}, {"B", "M.ClientID", false}};
    for (const auto& k : rankings) {
        SCOPED_TRACE(k.basis);
        const QHash<QString, QPair<double, double>> sold = joined("AAAAABB", saleTypes, side, -1, k.key);
        const Result r = run(*admin, 1097, ranking(posttest::kAdmin, QLatin1String(k.basis)));
        ASSERT_EQ(r.code, sold.size()) << r.error.toStdString();
        for (auto e = sold.cbegin(); e != sold.cend(); ++e) {
            SCOPED_TRACE(e.key().toStdString());
            const QVariantMap row = rowOf(r, e.key());
            ASSERT_FALSE(row.isEmpty());
            if (k.exact) {
                EXPECT_EQ(row.value(QStringLiteral("Quantity")).toDouble(), e->first);
                EXPECT_EQ(row.value(QStringLiteral("SumTo")).toDouble(), e->second);
            } else {
                EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Quantity")).toDouble(), e->first);
                EXPECT_DOUBLE_EQ(row.value(QStringLiteral("SumTo")).toDouble(), e->second);
            }
        }
    }
    // The monthly comparison of all goods reads them too, each line in its bill's month.
    const int month = QDate::currentDate().month(), year = QDate::currentDate().year();
    const QString key = QString::number(month);
    const struct {
        const char* kind;
        QHash<QString, QPair<double, double>> expected;
    } compares[] = {{"S", joined("AAAAABB", saleTypes, side, -1, "CAST(substr(M.Date, 6, 2) AS INTEGER)")},
                    {"B", joined("AAAAAAP", buyTypes, side, 1, "CAST(substr(M.Date, 6, 2) AS INTEGER)")}};
    for (const auto& k : compares) {
        SCOPED_TRACE(k.kind);
        ASSERT_EQ(k.expected.size(), 1);
        const Result r = run(*admin, 1140, {posttest::kAdmin, QString(), QLatin1String(k.kind), u("00000"), u("00000"), u("00000"), u("00000"),
                                            u("00000"), year, 0});
        ASSERT_EQ(r.code, 1) << r.error.toStdString();
        for (int m = 1; m <= 12; ++m) {
            const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            EXPECT_DOUBLE_EQ(r.rows[0].value(u("Quantity") + mm).toDouble(), m == month ? k.expected.value(key).first : 0) << m;
            EXPECT_DOUBLE_EQ(r.rows[0].value(u("SumTo") + mm).toDouble(), m == month ? k.expected.value(key).second : 0) << m;
        }
    }
}

} // namespace statmethodstest

namespace statmethodstest {

// The supplier goods sales write the goods' fields straight from the goods statement: each
// must be what the goods record read as text gave, names in any script, a missing text empty
// and a rate the number its text reads as (not the stored double, which may carry more digits).
TEST_F(StatMethods, SupplierGoodsSalesCarryTheGoodsFieldsAsTheirTextsRead)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET Standard = NULL, WareType = 'X-1', ProducingArea = '%1', unit2 = '%2', "
                                        "unitRate1 = 0.1 + 0.2, DeductRate = '12.5' WHERE SelfID = '%3'")
                             .arg(u("产地é"), u("箱"), md.goods[0])));
    const Result r = run(*admin, 1321, {posttest::kAdmin, QString(), 1, md.supplier, today(), today(), 0});
    ASSERT_EQ(r.code, 2) << r.error.toStdString();
    for (const QString& g : {md.goods[0], md.goods[1]}) {
        SCOPED_TRACE(g.toStdString());
        const QVariantMap row = rowOf(r, g);
        ASSERT_FALSE(row.isEmpty());
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(NodeSum, 0), IFNULL(CodeName, ''), IFNULL(LongName, ''), IFNULL(Standard, ''), "
                                                   "IFNULL(WareType, ''), IFNULL(ProducingArea, ''), IFNULL(UnitName0, ''), IFNULL(unit2, ''), "
                                                   "IFNULL(unitRate1, ''), IFNULL(DeductRate, '') FROM AAAAAFT WHERE SelfID = ?"));
        q.bindAll({g});
        ASSERT_TRUE(q.step());
        EXPECT_EQ(row.value(QStringLiteral("NodeSum")).toLongLong(), q.integer(0));
        const char* const texts[] = {"CodeName", "LongName", "STANDARD", "WareTYPE", "ProducingArea", "UNIT1", "UNIT2"};
        for (int i = 0; i < int(std::size(texts)); ++i) {
            EXPECT_EQ(row.value(QLatin1String(texts[i])).typeId(), QMetaType::QString) << texts[i];
            EXPECT_EQ(row.value(QLatin1String(texts[i])).toString(), q.text(1 + i)) << texts[i];
        }
        EXPECT_EQ(row.value(QStringLiteral("UNITRATE1")).toDouble(), q.text(8).toDouble());
        EXPECT_EQ(row.value(QStringLiteral("DeductRate")).toDouble(), q.text(9).toDouble());
    }
    EXPECT_EQ(rowOf(r, md.goods[0]).value(QStringLiteral("UNITRATE1")).toDouble(), 0.3);
    EXPECT_EQ(rowOf(r, md.goods[0]).value(QStringLiteral("ProducingArea")).toString(), u("产地é"));
    // A whole number is sent as it is stored, anything else as its text reads: each stored rate
    // must come out as the number of its IFNULL(rate, '') text.
    const char* const rates[] = {"NULL", "12", "-3", "12.0", "-0.0", "0.1 + 0.2", "1.0 / 3", "2.5e-7", "999999999.0", "1e9",
                                 "123456789012.0", "1e20", "'12.5'", "'x'", "''", "9007199254740993"};
    for (const char* rate : rates) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET unitRate1 = %1, DeductRate = %1 WHERE SelfID = '%2'")
                                 .arg(QLatin1String(rate), md.goods[1])));
        const Result again = run(*admin, 1321, {posttest::kAdmin, QString(), 1, md.supplier, today(), today(), 0});
        const QVariantMap row = rowOf(again, md.goods[1]);
        ASSERT_FALSE(row.isEmpty());
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(unitRate1, '') FROM AAAAAFT WHERE SelfID = ?"));
        q.bindAll({md.goods[1]});
        ASSERT_TRUE(q.step());
        const double expected = q.text(0).toDouble();
        for (const char* field : {"UNITRATE1", "DeductRate"}) {
            const double got = row.value(QLatin1String(field)).toDouble();
            EXPECT_EQ(got, expected) << field;
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << field;
        }
    }
}

} // namespace statmethodstest

namespace statmethodstest {

// The goods sums add a goods' lines in its goods and warehouse index's order, warehouse by
// warehouse and each warehouse's lines in the order they were written, whatever index the plan
// takes. The lines below are written so that their bills' order is the reverse, with amounts
// whose total depends on the order: the window's sums must equal the grouping over that index.
TEST_F(StatMethods, GoodsSumsAddTheLinesInTheGoodsAndWarehouseIndexOrder)
{
    QString goods, second;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("次序")}}, &goods);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("二仓")}}, &second);
    QList<qint64> bills;
    for (int i = 0; i < 4; ++i) {
        store::Stmt q(db->handle(), QStringLiteral("INSERT INTO AAAAABG (BillType, Date, ClientID, Draft) VALUES (112, ?, ?, 2)"));
        q.bindAll({today(), md.supplier});
        q.step();
        ASSERT_TRUE(q.ok());
        bills << store::scalar(db->handle(), QStringLiteral("SELECT max(BillID) FROM AAAAABG")).toLongLong();
    }
    // Written last bill first; the second warehouse's lines before the first's.
    const struct {
        int bill;
        bool secondStock;
        double qty, sum;
    } lines[] = {{3, true, 0.1, 1e16}, {2, true, 0.7, 1},   {1, false, 1e16, 0.3}, {0, false, 1, -1e16},
                 {3, false, -1e16, 1}, {2, false, 1, 0.1},  {1, true, 0.2, -1e16}, {0, true, 1, 1}};
    for (const auto& l : lines) {
        store::Stmt q(db->handle(), QStringLiteral("INSERT INTO AAAAAAP (BillID, BillType, WareID, StockID, Quantity, SumTo, TaxSumTo, Orientation) "
                                                   "VALUES (?, 112, ?, ?, ?, ?, ?, 1001)"));
        q.bindAll({bills[l.bill], goods, l.secondStock ? second : md.warehouse, l.qty, l.sum, l.sum});
        q.step();
        ASSERT_TRUE(q.ok());
    }
    // The goods sums' index is read only by the statements that ask for it: a walk over the same
    // columns without its condition keeps the table's order.
    {
        store::Stmt plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN SELECT L.BillID, L.WareID, L.StockID, L.Orientation, L.Quantity, "
                                                      "L.SumTo FROM AAAAAAP L WHERE IFNULL(L.WareID, '') <> ''"));
        while (plan.step())
            EXPECT_FALSE(plan.text(3).contains(u("WareStockSums"))) << plan.text(3).toStdString();
    }
    store::Stmt ref(db->handle(), QStringLiteral("SELECT SUM(L.Quantity), SUM(L.SumTo) FROM AAAAAAP L INDEXED BY ix_AAAAAAP_WareStock "
                                                 "WHERE L.WareID = ? GROUP BY L.WareID"));
    ref.bindAll({goods});
    ASSERT_TRUE(ref.step());
    const double qty = ref.real(0), sum = ref.real(1);
    const struct {
        const char* what;
        QString code;
        const char* qty;
        const char* sum;
    } cases[] = {{"purchase bills", u("A"), "QuantityIn", "SumToIn"}, {"purchases", u("B"), "Quantity", "SumTo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(*admin, 1109, trade(posttest::kAdmin, c.code, {112}));
        ASSERT_GE(r.code, 0) << r.error.toStdString();
        const QVariantMap row = rowOf(r, goods);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value(QLatin1String(c.qty)).toDouble(), qty);
        EXPECT_EQ(row.value(QLatin1String(c.sum)).toDouble(), sum);
    }
}

// A class row of the level sums the goods under it, at any depth; the goods of other classes
// (one whose ID starts like the class's without being under it) stay out.
TEST_F(StatMethods, ClassRowsSumTheGoodsUnderThem)
{
    QString cls, sub, a, b, other;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("类")}, {QStringLiteral("NodeSum"), 1}}, &cls);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), cls, {{QStringLiteral("LongName"), u("子类")}, {QStringLiteral("NodeSum"), 1}}, &sub);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), cls, {{QStringLiteral("LongName"), u("甲")}}, &a);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), sub, {{QStringLiteral("LongName"), u("乙")}}, &b);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("别类")}}, &other);
    ASSERT_EQ(b.left(cls.size()), cls);
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{a, 2, 5, 10}, {b, 3, 5, 15}, {other, 7, 1, 7}}).code, 0);
    const Result r = run(*admin, 1109, trade(posttest::kAdmin, u("B"), {112}, today(), 0));
    ASSERT_GE(r.code, 0) << r.error.toStdString();
    EXPECT_DOUBLE_EQ(rowOf(r, cls).value(QStringLiteral("Quantity")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(rowOf(r, cls).value(QStringLiteral("SumTo")).toDouble(), 25);
    EXPECT_DOUBLE_EQ(rowOf(r, other).value(QStringLiteral("Quantity")).toDouble(), 7);
    EXPECT_TRUE(rowOf(r, a).isEmpty()) << "the level shows the class, not its goods";
}

} // namespace statmethodstest
