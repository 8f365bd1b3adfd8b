// Goods kept in two units (个, and 箱 of 12) through the bill families that carry goods, each on a
// fresh account set with the second unit switched on: every family's bill with its lines in the
// base unit, in the second unit and mixed on one bill. The stock in base units and its value,
// each posted line's cost, the accounts and the partner balances equal a model the test keeps
// from the rules; a refusal leaves every table as it was.
#include "Ledger.h"
#include "PostingFixture.h"

#include "server/core/Log.h"
#include "tests/support/NewSetCopy.h"

#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

const QString kIncome = QStringLiteral("0000300001");
const QString kSalesCost = QStringLiteral("0000400001");
const QString kOtherExpense = QStringLiteral("000040000300008");
const QString kOtherGain = QStringLiteral("000030000300004");
const QString kEntrustOut = QStringLiteral("0000100008");
const QString kAdvance = QStringLiteral("0000200007");
const QString kConsigned = QStringLiteral("9999900002");
const QString kEntrustIn = QStringLiteral("0000200003");
const QString kConsignedIn = QStringLiteral("9999900003");
constexpr double kBox = 12; // 个 in one 箱

// One goods line as the bill window sends it: a quantity in a unit of `rate` base units, its price
// per that unit, and for a return without a source the cost per that unit.
struct Qty {
    double qty = 0, rate = 1, price = 0, costPrice = 0;
    double base() const { return qty * rate; }
    double amount() const { return cents(qty * price); }
    int unitNo() const { return rate == 1 ? 0 : 1; } // the 箱 is the goods' unit row 1
};
using Lines = QList<Qty>;

Qty ge(double qty, double price = 0, double costPrice = 0) { return {qty, 1, price, costPrice}; }
Qty xiang(double qty, double price = 0, double costPrice = 0) { return {qty, kBox, price, costPrice}; }

// The books as the rules make them: stock per warehouse of the one goods (moving average), the
// balance of every account, the partners' balances and what the agent holds on consignment.
struct Books {
    QMap<QString, StockState> stock;
    QMap<QString, double> accounts;
    double receivable = 0, payable = 0;
    StockState consigned;

    void book(const QString& account, double amount) { accounts[account] = cents(accounts.value(account) + amount); }
    void in(const QString& warehouse, double q, double value)
    {
        StockState& s = stock[warehouse];
        s.qty += q;
        s.sum = cents(s.sum + value);
        book(kStockAccount, value);
    }
    // An issue at the moving average; the whole stock takes its whole value.
    double out(const QString& warehouse, double q)
    {
        StockState& s = stock[warehouse];
        const double cost = std::fabs(q - s.qty) < 1e-9 ? s.sum : cents(q * s.sum / s.qty);
        s.qty -= q;
        s.sum = cents(s.sum - cost);
        book(kStockAccount, -cost);
        return cost;
    }
};

class TwoUnits : public ::testing::Test {
public:
    // A fresh account set: the second unit on, goods 个 with 箱 = 12 (by moving average unless
    // `costingMode` says otherwise), two warehouses, negative stock forbidden, and the opening
    // purchase of 5 箱 at 120.00 and 24 个 at 11.00 (84 个 at 864.00) into the first.
    void fresh(int costingMode = 0)
    {
        client.reset();
        db.reset();
        server.reset();
        tmp = std::make_unique<QTemporaryDir>();
        server::setLogEnabled(false);
        QString err;
        db = testsupport::CopyNewSet(tmp->filePath(QStringLiteral("data")), kSet, kSet, &err);
        ASSERT_TRUE(db) << err.toStdString();
        server = std::make_unique<server::Server>(tmp->filePath(QStringLiteral("data")));
        ASSERT_TRUE(server->ok());
        md = seedAccountSet(*db, 2, {costingMode, 0});
        ware = md.goods[0];
        product = md.goods[1];
        ASSERT_TRUE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                                          {{QStringLiteral("LongName"), QStringLiteral("分仓")}}, &second) >= 0);
        exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 29"));
        exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        for (const QString& goods : md.goods) {
            exec(QStringLiteral("UPDATE AAAAAFT SET UnitName = '个' WHERE SelfID = ?"), {goods});
            exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES(?, '箱', 1, ?)"), {goods, kBox});
        }
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        books = Books{};
        ASSERT_NO_FATAL_FAILURE(opening = buy({xiang(5, 120), ge(24, 11)}));
        // The purchase price the till's returns come back at, per 个.
        exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 11 WHERE SelfID = ?"), {ware});
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }

    QList<GoodsLine> goodsLines(const Lines& lines, qint64 source = 0)
    {
        QList<GoodsLine> out;
        for (const Qty& l : lines) {
            GoodsLine g{ware, l.qty, l.price, l.amount(), 0, l.costPrice};
            g.unitRate = l.rate;
            g.unitNo = l.unitNo();
            g.sourceDetailId = source;
            out << g;
        }
        return out;
    }

    // The goods lines of a posted bill, in their order.
    QList<qint64> lineIds(qint64 billId)
    {
        QList<qint64> ids;
        store::Stmt q(db->handle(), QStringLiteral("SELECT BillDetailID FROM (SELECT BillDetailID, WareID FROM AAAAABB WHERE BillID = ?1 "
                                                   "UNION ALL SELECT BillDetailID, WareID FROM AAAAAAP WHERE BillID = ?1 "
                                                   "UNION ALL SELECT BillDetailID, WareID FROM AAAAAAT WHERE BillID = ?1) "
                                                   "WHERE IFNULL(WareID, '') <> '' ORDER BY BillDetailID"));
        q.bind(1, billId);
        while (q.step())
            ids << q.integer(0);
        return ids;
    }

    // Posts a bill of `lines`; its ID, after a failure of the test when the post is refused.
    qint64 send(int type, const QString& partner, const QString& warehouse, const Lines& lines, qint64 source = 0)
    {
        qint64 id = 0;
        const PostResult r = client->sendBill(type, partner, warehouse, goodsLines(lines, source), 0, &id);
        EXPECT_EQ(r.code, 0) << "bill type " << type;
        return r.code == 0 ? id : 0;
    }

    // A transfer of `type` from the first warehouse into the second.
    qint64 transfer(int type, const Lines& lines)
    {
        client->stock2 = md.warehouse;
        const qint64 id = send(type, QString(), second, lines);
        client->stock2.clear();
        return id;
    }

    // Each posted goods line's cost, and that cost per base unit, are the model's.
    void expectLineCosts(qint64 billId, const QList<double>& costs)
    {
        store::Stmt q(db->handle(), QStringLiteral("SELECT ABS(CostSumTo), ABS(Quantity) * (CASE WHEN UnitRate > 0 THEN UnitRate ELSE 1 END), "
                                                   "ABS(CostPrice) / (CASE WHEN UnitRate > 0 THEN UnitRate ELSE 1 END) FROM "
                                                   "(SELECT BillDetailID, WareID, CostSumTo, Quantity, UnitRate, CostPrice FROM AAAAABB WHERE BillID = ?1 "
                                                   "UNION ALL SELECT BillDetailID, WareID, CostSumTo, Quantity, UnitRate, CostPrice FROM AAAAAAP WHERE BillID = ?1 "
                                                   "UNION ALL SELECT BillDetailID, WareID, CostSumTo, Quantity, UnitRate, CostPrice FROM AAAAAAT WHERE BillID = ?1) "
                                                   "WHERE IFNULL(WareID, '') <> '' ORDER BY BillDetailID"));
        q.bind(1, billId);
        QList<double> got;
        while (q.step()) {
            got << cents(q.real(0));
            if (q.real(1) > 1e-9 && costs.value(got.size() - 1) > 0)
                EXPECT_NEAR(q.real(2), costs.value(got.size() - 1) / q.real(1), 0.01) << "cost per 个 of line " << got.size();
        }
        EXPECT_EQ(got, costs) << "line costs of bill " << billId;
    }

    // A till bill of `lines` paid in cash, sent and completed as the till does; the completion's
    // result, the bill to `billId`.
    qint64 tillBill(int type, const QString& buyer, const Lines& lines, qint64* billId = nullptr)
    {
        double total = 0;
        for (const Qty& l : lines)
            total += l.amount();
        const qint64 id = client->call(1006, client->masterArgs(type, 3, buyer, md.warehouse, total, -100)).last().toLongLong();
        if (billId)
            *billId = id;
        if (id <= 0)
            return id;
        for (const GoodsLine& g : goodsLines(lines))
            EXPECT_EQ(client->saveGoodsLine(id, type, buyer, md.warehouse, g), 0);
        EXPECT_EQ(client->saveMoneyLine(id, type, 1010, kCash, buyer, total), 0);
        return client->call(3052, {kAdmin, kCompany, type, id, QVariant()}).last().toLongLong();
    }
    qint64 settleTill()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        return client->call(1042, {kAdmin, kCompany, today, today, 0, today, 0, 0, 0, 0, 0, QString(), QString(), QString(), QString(),
                                   QVariant()})
            .last()
            .toLongLong();
    }
    qint64 settledInto(qint64 tillBillId)
    {
        return qint64(num(*db, QStringLiteral("SELECT IFNULL(BakBillID, 0) FROM AAAAABK WHERE BillID = ?"), {tillBillId}));
    }

    // A purchase order of `lines` stored as the order form stores it; its line IDs.
    QList<qint64> purchaseOrder(const Lines& lines, qint64* orderId)
    {
        QVariantList m = client->masterArgs(111, 0, md.supplier, md.warehouse, 0);
        m[59] = QVariant();
        *orderId = client->call(1006, m).last().toLongLong();
        QList<qint64> ids;
        if (*orderId <= 0)
            return ids;
        for (const Qty& l : lines) {
            GoodsLine g{ware, l.qty, l.price, l.amount()};
            g.unitRate = l.rate;
            g.unitNo = l.unitNo();
            QVariantList a = client->goodsLineArgs(*orderId, 111, md.supplier, md.warehouse, g, 7);
            a[70] = QVariant();
            a[71] = QVariant();
            const QVariantList r = client->call(1007, a);
            EXPECT_EQ(r.value(71).toLongLong(), 0);
            ids << r.value(70).toLongLong();
        }
        EXPECT_EQ(client->call(30571, {kAdmin, kCompany, *orderId, 1, QVariant()}).last().toLongLong(), 0);
        return ids;
    }

    void buyInto(Books& b, const Lines& lines)
    {
        for (const Qty& l : lines) {
            b.in(md.warehouse, l.base(), l.amount());
            b.payable = cents(b.payable + l.amount());
            b.book(kPayable, l.amount());
        }
    }
    qint64 buy(const Lines& lines)
    {
        const qint64 id = send(112, md.supplier, md.warehouse, lines);
        buyInto(books, lines);
        return id;
    }
    // A sale from the first warehouse; the model's cost of each line.
    QList<double> sellFrom(Books& b, const Lines& lines)
    {
        QList<double> costs;
        for (const Qty& l : lines) {
            const double c = b.out(md.warehouse, l.base());
            costs << c;
            b.book(kSalesCost, c);
            b.book(kIncome, l.amount());
            b.book(kReceive, l.amount());
            b.receivable = cents(b.receivable + l.amount());
        }
        return costs;
    }
    // Goods a customer brings back at `costs`, one per line.
    void takeBack(Books& b, const Lines& lines, const QList<double>& costs)
    {
        for (int i = 0; i < lines.size(); ++i) {
            b.in(md.warehouse, lines[i].base(), costs[i]);
            b.book(kSalesCost, -costs[i]);
            b.book(kIncome, -lines[i].amount());
            b.book(kReceive, -lines[i].amount());
            b.receivable = cents(b.receivable - lines[i].amount());
        }
    }

    // The books equal the model, and hold together.
    void expectBooks()
    {
        for (auto it = books.stock.cbegin(); it != books.stock.cend(); ++it) {
            const StockState got = stockOf(*db, ware, it.key());
            EXPECT_NEAR(got.qty, it.value().qty, 1e-6) << "个 in " << it.key().toStdString();
            EXPECT_DOUBLE_EQ(got.sum, it.value().sum) << "value in " << it.key().toStdString();
            if (std::fabs(it.value().qty) > 1e-9)
                EXPECT_NEAR(num(*db, QStringLiteral("SELECT SUM(SumTo) / SUM(Quantity) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"),
                                {ware, it.key()}),
                            it.value().sum / it.value().qty, 1e-6)
                    << "value per 个 in " << it.key().toStdString();
        }
        QMap<QString, double> accounts;
        store::Stmt a(db->handle(), QStringLiteral("SELECT SelfID, SumTo FROM AAAAAAC WHERE ROUND(IFNULL(SumTo, 0), 2) <> 0"));
        while (a.step())
            accounts.insert(a.text(0), cents(a.real(1)));
        QMap<QString, double> expected;
        for (auto it = books.accounts.cbegin(); it != books.accounts.cend(); ++it)
            if (std::fabs(it.value()) > 0.001)
                expected.insert(it.key(), it.value());
        EXPECT_EQ(accounts, expected) << "the balances of the accounts";
        EXPECT_DOUBLE_EQ(receivable(*db, md.customer), books.receivable);
        EXPECT_DOUBLE_EQ(payable(*db, md.supplier), books.payable);
        const StockState held = heldStockOf(*db, QStringLiteral("AAAAAEK"), kConsigned, md.customer, ware);
        EXPECT_NEAR(held.qty, books.consigned.qty, 1e-6) << "个 at the agent";
        EXPECT_DOUBLE_EQ(held.sum, books.consigned.sum) << "value at the agent";
        expectInvariants(*db);
        expectLeafAccounts(*db);
    }

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<BillClient> client;
    MasterData md;
    QString ware, product, second;
    qint64 opening = 0;
    Books books;
};

// The lines of one family in the base unit, in the second unit and mixed on one bill.
struct Variants {
    Lines base, second, mixed;
};

class TwoUnitFamilies;
struct Family {
    const char* name;
    Variants lines;
    // Posts the family's bills of `lines` and keeps the model.
    std::function<void(TwoUnitFamilies&, const Lines&)> run;
};

class TwoUnitFamilies : public TwoUnits {
public:
    // Each family in each variant on a fresh account set.
    void runTable(const QList<Family>& families)
    {
        for (const Family& f : families) {
            const std::pair<const char*, const Lines*> variants[] = {
                {"个", &f.lines.base}, {"箱", &f.lines.second}, {"箱 and 个", &f.lines.mixed}};
            for (const auto& [unit, lines] : variants) {
                SCOPED_TRACE(std::string(f.name) + " in " + unit);
                ASSERT_NO_FATAL_FAILURE(fresh());
                ASSERT_NO_FATAL_FAILURE(f.run(*this, *lines));
                expectBooks();
            }
        }
    }
};

} // namespace

// Purchases, sales and their returns, with and without the line they return.
TEST_F(TwoUnitFamilies, TradeBillsBookBaseQuantitiesAndTheirCosts)
{
    const QList<Family> families = {
        {"purchase",
         {{ge(30, 10.5), ge(6, 11)}, {xiang(2, 126), xiang(1, 130)}, {xiang(2, 126), ge(6, 11)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.send(112, t.md.supplier, t.md.warehouse, lines);
             t.buyInto(t.books, lines);
             QList<double> costs;
             for (const Qty& l : lines)
                 costs << l.amount();
             t.expectLineCosts(id, costs);
         }},
        {"sale",
         {{ge(10, 15), ge(3, 15)}, {xiang(2, 170), xiang(1, 170)}, {xiang(2, 170), ge(5, 15)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.send(115, t.md.customer, t.md.warehouse, lines);
             t.expectLineCosts(id, t.sellFrom(t.books, lines));
         }},
        // 3 箱 sold at the average (36 个 for 370.29) and some brought back naming that line:
        // each 个 back at the line's cost of one 个, whatever unit either line is in.
        {"sales return naming the sale line",
         {{ge(5, 15)}, {xiang(1, 170), xiang(1, 170)}, {xiang(1, 170), ge(5, 15)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const Lines sold{xiang(3, 170)};
             const qint64 sale = t.send(115, t.md.customer, t.md.warehouse, sold);
             const double saleCost = t.sellFrom(t.books, sold).first();
             const QList<qint64> saleLines = t.lineIds(sale);
             ASSERT_EQ(saleLines.size(), 1);
             const qint64 id = t.send(116, t.md.customer, t.md.warehouse, lines, saleLines.first());
             QList<double> costs;
             for (const Qty& l : lines)
                 costs << cents(saleCost / sold.first().base() * l.base());
             t.takeBack(t.books, lines, costs);
             t.expectLineCosts(id, costs);
         }},
        // Without a source line a return comes in at the cost its line states per its unit.
        {"sales return without a source",
         {{ge(5, 15, 10.5)}, {xiang(1, 170, 126)}, {xiang(1, 170, 126), ge(5, 15, 10.5)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.send(116, t.md.customer, t.md.warehouse, lines);
             QList<double> costs;
             for (const Qty& l : lines)
                 costs << cents(l.costPrice * l.qty);
             t.takeBack(t.books, lines, costs);
             t.expectLineCosts(id, costs);
         }},
        // A distribution out is costed as a sale, and its return naming the line as a sales return.
        {"distribution and its return naming the line",
         {{ge(5, 15)}, {xiang(1, 170), xiang(1, 170)}, {xiang(1, 170), ge(5, 15)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const Lines sent{xiang(3, 170)};
             const qint64 out = t.send(226, t.md.customer, t.md.warehouse, sent);
             const double sentCost = t.sellFrom(t.books, sent).first();
             t.expectLineCosts(out, {sentCost});
             const qint64 id = t.send(227, t.md.customer, t.md.warehouse, lines, t.lineIds(out).value(0));
             QList<double> costs;
             for (const Qty& l : lines)
                 costs << cents(sentCost / sent.first().base() * l.base());
             t.takeBack(t.books, lines, costs);
             t.expectLineCosts(id, costs);
         }},
        // Goods by moving average go back to the supplier at the average, with or without the
        // receipt line named.
        {"purchase return",
         {{ge(10, 11)}, {xiang(1, 120)}, {xiang(1, 120), ge(6, 11)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             for (const qint64 source : {qint64(0), t.lineIds(t.opening).value(0)}) {
                 SCOPED_TRACE(source ? "naming the receipt line" : "without a source");
                 const qint64 id = t.send(113, t.md.supplier, t.md.warehouse, lines, source);
                 QList<double> costs;
                 for (const Qty& l : lines) {
                     const double c = t.books.out(t.md.warehouse, l.base());
                     costs << c;
                     t.books.book(kSalesCost, c - l.amount());
                     t.books.book(kPayable, -l.amount());
                     t.books.payable = cents(t.books.payable - l.amount());
                 }
                 t.expectLineCosts(id, costs);
             }
         }},
    };
    runTable(families);
}

// A purchase return of goods costed first in, first out that names its receipt line leaves from
// that line's lot at its price per 个, whatever unit the return is in.
TEST_F(TwoUnitFamilies, APurchaseReturnLeavesTheLotOfTheLineItNames)
{
    struct Case {
        const char* name;
        Lines lines;
    };
    const Case cases[] = {{"个", {ge(10, 11)}}, {"箱", {xiang(1, 132)}}, {"箱 and 个", {xiang(1, 132), ge(6, 11)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(fresh(1));
        // The opening's second line made the lot of 24 个 at 11.00; the first lot is at 10.00.
        const qint64 source = lineIds(opening).value(1);
        const qint64 id = send(113, md.supplier, md.warehouse, c.lines, source);
        QList<double> costs;
        double base = 0;
        for (const Qty& l : c.lines) {
            costs << cents(11 * l.base());
            base += l.base();
        }
        expectLineCosts(id, costs);
        EXPECT_NEAR(stockOf(*db, ware, md.warehouse).qty, 84 - base, 1e-9);
        EXPECT_DOUBLE_EQ(stockOf(*db, ware, md.warehouse).sum, cents(864 - 11 * base));
        EXPECT_NEAR(num(*db, QStringLiteral("SELECT Quantity FROM AAAAAEY WHERE InBillDetailID = ?"), {source}), 24 - base, 1e-9)
            << "the named lot gave the goods";
    }
}

// Transfers, losses and gains move base quantities at the average or at the value they state.
TEST_F(TwoUnitFamilies, StockBillsMoveBaseQuantities)
{
    const QList<Family> families = {
        {"same-price transfer",
         {{ge(20), ge(4)}, {xiang(2), xiang(1)}, {xiang(2), ge(4)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.transfer(136, lines);
             QList<double> costs;
             for (const Qty& l : lines) {
                 const double c = t.books.out(t.md.warehouse, l.base());
                 t.books.in(t.second, l.base(), c);
                 costs << c;
             }
             t.expectLineCosts(id, costs);
         }},
        // At a changed price: out at the average, in at the stated value, the difference against
        // the cost of sales.
        {"transfer at a changed price",
         {{ge(12, 11), ge(6, 11)}, {xiang(1, 130), xiang(1, 130)}, {xiang(1, 130), ge(6, 11)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.transfer(137, lines);
             QList<double> costs;
             for (const Qty& l : lines) {
                 const double c = t.books.out(t.md.warehouse, l.base());
                 t.books.in(t.second, l.base(), l.amount());
                 t.books.book(kSalesCost, -(l.amount() - c));
                 costs << c;
             }
             t.expectLineCosts(id, costs);
         }},
        {"loss",
         {{ge(4), ge(3)}, {xiang(1), xiang(2)}, {xiang(1), ge(4)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.send(133, QString(), t.md.warehouse, lines);
             QList<double> costs;
             for (const Qty& l : lines) {
                 costs << t.books.out(t.md.warehouse, l.base());
                 t.books.book(kOtherExpense, costs.last());
             }
             t.expectLineCosts(id, costs);
         }},
        {"gain at its stated value",
         {{ge(6, 10)}, {xiang(1, 125)}, {xiang(1, 125), ge(6, 10)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 id = t.send(134, QString(), t.md.warehouse, lines);
             QList<double> costs;
             for (const Qty& l : lines) {
                 t.books.in(t.md.warehouse, l.base(), l.amount());
                 t.books.book(kOtherGain, l.amount());
                 costs << l.amount();
             }
             t.expectLineCosts(id, costs);
         }},
    };
    runTable(families);
}

// A count against the frozen stock of 84 个, in any unit: the summary and the difference are in
// 个, which becomes a loss or a gain draft at the snapshot's cost per 个, posting the book to the
// count.
TEST_F(TwoUnitFamilies, StockTakingComparesTheCountInBaseUnits)
{
    struct Case {
        const char* name;
        Lines counted;
        double difference; // 个
    };
    const Case cases[] = {
        {"个", {ge(90)}, 6}, {"箱", {xiang(7)}, 0}, {"箱 and 个", {xiang(6), ge(10)}, -2}, {"箱 short", {xiang(4)}, -36},
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(fresh());
        ASSERT_EQ(client->call(30009, {kAdmin, kCompany, QStringLiteral("A"), today, md.warehouse, 0}).last().toLongLong(), 0);
        QVariantList m = client->masterArgs(300, 0, QString(), md.warehouse, 0);
        m[59] = QVariant();
        const qint64 sheet = client->call(1006, m).last().toLongLong();
        ASSERT_GT(sheet, 0);
        for (const Qty& l : c.counted) {
            GoodsLine g{ware, l.qty};
            g.unitRate = l.rate;
            g.unitNo = l.unitNo();
            QVariantList a = client->goodsLineArgs(sheet, 300, QString(), md.warehouse, g, 7);
            a[71] = QVariant();
            ASSERT_EQ(client->call(1007, a).value(71).toLongLong(), 0);
        }
        // 盘点汇总统计 sets the count against the snapshot in 个 too.
        ASSERT_GE(client->call(30011, {kAdmin, kCompany, 1, QStringLiteral("A"), today, today, md.warehouse, 0}).last().toLongLong(), 0);
        {
            wire::Request pull;
            pull.kind = wire::Request::Kind::Pull;
            pull.provider = QStringLiteral("QueryProvider");
            const wire::Reply r = client->channel().call(pull);
            ASSERT_TRUE(r.packet);
            ASSERT_EQ(r.packet->rows.size(), 1);
            const QVariantList& row = r.packet->rows.first();
            EXPECT_DOUBLE_EQ(row.value(r.packet->fieldIndex(QStringLiteral("StockQuantity"))).toDouble(), 84);
            EXPECT_DOUBLE_EQ(row.value(r.packet->fieldIndex(QStringLiteral("CheckQuantity"))).toDouble(), 84 + c.difference);
            EXPECT_DOUBLE_EQ(row.value(r.packet->fieldIndex(QStringLiteral("YinKuiQty"))).toDouble(), c.difference);
        }
        const qint64 made = client->call(30012, {kAdmin, kCompany, QString(), 1, QString(), md.warehouse, today, 0, 1, 1, 0}).last().toLongLong();
        if (std::fabs(c.difference) < 1e-9) {
            EXPECT_EQ(made, -2) << "counted as the book: no difference";
            expectBooks();
            continue;
        }
        ASSERT_EQ(made, 1);
        const int type = c.difference < 0 ? 133 : 134;
        const qint64 draft = qint64(num(*db, QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = ? AND Draft = 1"), {type}));
        ASSERT_GT(draft, 0);
        // The draft's line is in 个 at the snapshot's cost of one 个.
        const double perPiece = std::round(864.0 / 84 * 1e6) / 1e6;
        EXPECT_NEAR(num(*db, QStringLiteral("SELECT SUM(ABS(Quantity) * (CASE WHEN UnitRate > 0 THEN UnitRate ELSE 1 END)) FROM AAAAAAR "
                                            "WHERE BillID = ? AND WareID <> ''"),
                        {draft}),
                    std::fabs(c.difference), 1e-9);
        const qint64 posted = client->call(1021, {kAdmin, kCompany, draft, -99, QString(), QString(), 0}).value(6).toLongLong();
        ASSERT_GT(posted, 0);
        ASSERT_EQ(client->post(posted, type).code, 0);
        if (type == 133) {
            books.book(kOtherExpense, books.out(md.warehouse, -c.difference));
        } else {
            const double value = cents(c.difference * perPiece);
            books.in(md.warehouse, c.difference, value);
            books.book(kOtherGain, value);
        }
        expectBooks();
        EXPECT_NEAR(stockOf(*db, ware, md.warehouse).qty, 84 + c.difference, 1e-9);
    }
}

// Goods sent to an agent at the average and settled in either unit, and a principal's goods taken
// in, settled and given back: the consignment stocks and the entrust accounts carry base
// quantities and the values they moved at.
TEST_F(TwoUnitFamilies, ConsignmentCarriesBaseQuantities)
{
    const QList<Family> families = {
        // Sent to the agent at the average; half of each line settled at 20.00 a 个, 230.00 a 箱.
        {"consignment sent and settled",
         {{ge(12), ge(6)}, {xiang(2), xiang(4)}, {xiang(2), ge(6)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const qint64 out = t.send(151, t.md.customer, t.md.warehouse, lines);
             QList<double> sentCosts;
             for (const Qty& l : lines) {
                 const double c = t.books.out(t.md.warehouse, l.base());
                 t.books.consigned.qty += l.base();
                 t.books.consigned.sum = cents(t.books.consigned.sum + c);
                 t.books.book(kEntrustOut, c);
                 sentCosts << c;
             }
             t.expectLineCosts(out, sentCosts);
             Lines settled;
             for (const Qty& l : lines)
                 settled << Qty{l.qty / 2, l.rate, l.rate > 1 ? 230.0 : 20.0};
             const qint64 sold = t.send(152, t.md.customer, QString(), settled);
             QList<double> carriedCosts;
             for (const Qty& l : settled) {
                 StockState& held = t.books.consigned;
                 const double q = l.base();
                 const double carried = std::fabs(q - held.qty) < 1e-9 ? held.sum : cents(q * held.sum / held.qty);
                 held.qty -= q;
                 held.sum = cents(held.sum - carried);
                 t.books.book(kEntrustOut, -carried);
                 t.books.book(kSalesCost, carried);
                 t.books.book(kIncome, l.amount());
                 t.books.book(kReceive, l.amount());
                 t.books.receivable = cents(t.books.receivable + l.amount());
                 carriedCosts << carried;
             }
             t.expectLineCosts(sold, carriedCosts);
         }},
        // A principal's goods taken in at their consigned price, half of each line settled (130.00 a
        // 箱, 11.00 a 个) and the other half given back at the warehouse's average.
        {"consignment taken in, settled and returned",
         {{ge(12, 10), ge(6, 10)}, {xiang(2, 120), xiang(4, 120)}, {xiang(2, 120), ge(6, 10)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             StockState held;
             const qint64 in = t.send(155, t.md.supplier, t.md.warehouse, lines);
             QList<double> inCosts;
             for (const Qty& l : lines) {
                 t.books.in(t.md.warehouse, l.base(), l.amount());
                 t.books.book(kEntrustIn, l.amount());
                 held.qty += l.base();
                 held.sum = cents(held.sum + l.amount());
                 inCosts << l.amount();
             }
             t.expectLineCosts(in, inCosts);
             Lines half;
             for (const Qty& l : lines)
                 half << Qty{l.qty / 2, l.rate, l.rate > 1 ? 130.0 : 11.0};
             const auto carriedOf = [&held](double q) {
                 const double carried = std::fabs(q - held.qty) < 1e-9 ? held.sum : cents(q * held.sum / held.qty);
                 held.qty -= q;
                 held.sum = cents(held.sum - carried);
                 return carried;
             };
             const qint64 settled = t.send(156, t.md.supplier, QString(), half);
             QList<double> settledCosts;
             for (const Qty& l : half) {
                 const double carried = carriedOf(l.base());
                 t.books.book(kEntrustIn, -carried);
                 t.books.book(kSalesCost, l.amount() - carried);
                 t.books.book(kPayable, l.amount());
                 t.books.payable = cents(t.books.payable + l.amount());
                 settledCosts << carried;
             }
             t.expectLineCosts(settled, settledCosts);
             const qint64 back = t.send(157, t.md.supplier, t.md.warehouse, half);
             QList<double> backCosts;
             for (const Qty& l : half) {
                 const double carried = carriedOf(l.base());
                 const double c = t.books.out(t.md.warehouse, l.base());
                 t.books.book(kEntrustIn, -carried);
                 t.books.book(kSalesCost, c - carried);
                 backCosts << c;
             }
             t.expectLineCosts(back, backCosts);
             const StockState left = heldStockOf(*t.db, QStringLiteral("AAAAAEK"), kConsignedIn, t.md.supplier, t.ware);
             EXPECT_NEAR(left.qty, 0, 1e-9);
             EXPECT_DOUBLE_EQ(left.sum, 0);
         }},
    };
    runTable(families);
}

// Sold and taken back at the till, then settled: the sale leaves at the average, the return
// comes back at the purchase price of its base quantity (11.00 a 个), and the cash the till took
// pays the settled bills through the advance receipt.
TEST_F(TwoUnitFamilies, TillBillsSettleInBaseUnits)
{
    const QList<Family> families = {
        {"till sale and return settled",
         {{ge(3, 20), ge(2, 20)}, {xiang(1, 230), xiang(2, 230)}, {xiang(1, 230), ge(2, 20)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             // The whole bill sold, its first line brought back.
             const Lines returned{lines.first()};
             qint64 sale = 0, back = 0;
             ASSERT_EQ(t.tillBill(117, t.md.customer, lines, &sale), 0);
             ASSERT_EQ(t.tillBill(118, t.md.customer, returned, &back), 0);
             ASSERT_EQ(t.settleTill(), 0);
             QList<double> saleCosts, backCosts;
             for (const Qty& l : lines) {
                 saleCosts << t.books.out(t.md.warehouse, l.base());
                 t.books.book(kSalesCost, saleCosts.last());
                 t.books.book(kIncome, l.amount());
                 t.books.book(kCash, l.amount());
             }
             for (const Qty& l : returned) {
                 backCosts << cents(11 * l.base());
                 t.books.in(t.md.warehouse, l.base(), backCosts.last());
                 t.books.book(kSalesCost, -backCosts.last());
                 t.books.book(kIncome, -l.amount());
                 t.books.book(kCash, -l.amount());
             }
             t.expectLineCosts(t.settledInto(sale), saleCosts);
             t.expectLineCosts(t.settledInto(back), backCosts);
         }},
    };
    runTable(families);
}

// A purchase order in one unit received in another: the order line's delivered quantity is
// counted in its own unit, and the receipt books base quantities as any purchase.
TEST_F(TwoUnitFamilies, OrdersTurnedIntoBillsDeliverInTheOrderLinesUnit)
{
    const QList<Family> families = {
        {"purchase order received",
         {{ge(24, 10)}, {xiang(2, 120)}, {xiang(1, 120), ge(12, 10)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             qint64 order = 0;
             const QList<qint64> orderLines = t.purchaseOrder({xiang(3, 120)}, &order);
             ASSERT_EQ(orderLines.size(), 1);
             const qint64 id = t.client->saveMaster(112, 3, t.md.supplier, t.md.warehouse, 0);
             ASSERT_GT(id, 0);
             for (const Qty& l : lines) {
                 GoodsLine g{t.ware, l.qty, l.price, l.amount()};
                 g.unitRate = l.rate;
                 g.unitNo = l.unitNo();
                 QVariantList a = t.client->goodsLineArgs(id, 112, t.md.supplier, t.md.warehouse, g);
                 a[42] = 111;
                 a[43] = order;
                 a[44] = orderLines.first();
                 ASSERT_EQ(t.client->call(1007, a).value(71).toLongLong(), 0);
             }
             ASSERT_EQ(t.client->post(id, 112).code, 0);
             t.buyInto(t.books, lines);
             double base = 0;
             for (const Qty& l : lines)
                 base += l.base();
             EXPECT_DOUBLE_EQ(num(*t.db, QStringLiteral("SELECT ToQuantity FROM AAAAAAX WHERE BillDetailID = ?"), {orderLines.first()}),
                              base / kBox)
                 << "箱 delivered of the order's 3";
             EXPECT_EQ(num(*t.db, QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = ?"), {order}), 0);
         }},
    };
    runTable(families);
}

// Parts issued to a repair order (141) in either unit and some given back (142): the stock moves
// at the average, and the order's parts carry each line's unit with the price of that unit, so
// the order charges what the required line's price per 箱 (120.00, 10.00 a 个) says; the
// required line's taken quantity is counted in its own unit.
TEST_F(TwoUnitFamilies, RepairPartsChargeTheOrderInTheirLinesUnit)
{
    const QList<Family> families = {
        {"repair parts issued",
         {{ge(12), ge(6)}, {xiang(1), xiang(1)}, {xiang(1), ge(6)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             const QString today = QDate::currentDate().toString(Qt::ISODate);
             store::Db& db = *t.db;
             qint64 order = 0;
             {
                 store::Stmt b(db.handle(), QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date, CompanyID, ClientID) "
                                                           "VALUES(251, 2, 'XC-1', ?, ?, ?)"));
                 b.bindAll({today, kCompany, t.md.customer});
                 b.step();
                 order = db.lastInsertRowId();
                 store::Stmt y(db.handle(), QStringLiteral("INSERT INTO AAAABYW(STBillID, BillStep) VALUES(?, 2)"));
                 y.bind(1, order);
                 y.step();
                 // 2 箱 wanted at 120.00 a 箱.
                 store::Stmt r(db.handle(), QStringLiteral("INSERT INTO AAAABXU(BillID, WareID, RequestQuantity, UnitRate, Price, Discount, "
                                                           "DiscountPrice) VALUES(?, ?, 2, ?, 120, 1, 120)"));
                 r.bindAll({order, t.ware, kBox});
                 r.step();
                 ASSERT_TRUE(r.error().isEmpty()) << r.error().toStdString();
             }
             const qint64 id = t.client->saveMaster(141, 3, QString(), t.md.warehouse, 0);
             ASSERT_GT(id, 0);
             ASSERT_EQ(t.client->call(15002, {kAdmin, kCompany, 1, id, order, QString(), QString(), QString(), QString(), QString(), 0.0,
                                               QString(), QString(), 0, QVariant()})
                           .last()
                           .toLongLong(),
                       0);
             for (const GoodsLine& g : t.goodsLines(lines))
                 ASSERT_EQ(t.client->saveGoodsLine(id, 141, QString(), t.md.warehouse, g), 0);
             ASSERT_EQ(t.client->post(id, 141).code, 0);
             QList<double> costs;
             double base = 0, charged = 0;
             for (const Qty& l : lines) {
                 costs << t.books.out(t.md.warehouse, l.base());
                 t.books.book(kOtherExpense, costs.last());
                 base += l.base();
                 charged += cents(l.qty * 120 / kBox * l.rate);
             }
             t.expectLineCosts(id, costs);
             EXPECT_NEAR(num(db, QStringLiteral("SELECT SUM(Quantity * UnitRate) FROM AAAABYC WHERE BillID = ?"), {order}), base, 1e-9);
             EXPECT_DOUBLE_EQ(cents(num(db, QStringLiteral("SELECT SUM(SumTo) FROM AAAABYC WHERE BillID = ?"), {order})), cents(charged))
                 << "what the order charges for the parts";
             EXPECT_NEAR(num(db, QStringLiteral("SELECT TakeQuantity FROM AAAABXU WHERE BillID = ?"), {order}), base / kBox, 1e-9)
                 << "箱 taken of the 2 wanted";

             // 6 个 given back (142) at the price the order issued the part at, per 个, and into
             // the stock at its average.
             const qint64 back = t.client->saveMaster(142, 3, QString(), t.md.warehouse, 0);
             ASSERT_GT(back, 0);
             ASSERT_EQ(t.client->call(15002, {kAdmin, kCompany, 1, back, order, QString(), QString(), QString(), QString(), QString(), 0.0,
                                               QString(), QString(), 0, QVariant()})
                           .last()
                           .toLongLong(),
                       0);
             const Lines returned{ge(6)};
             for (const GoodsLine& g : t.goodsLines(returned))
                 ASSERT_EQ(t.client->saveGoodsLine(back, 142, QString(), t.md.warehouse, g), 0);
             ASSERT_EQ(t.client->post(back, 142).code, 0);
             const StockState& there = t.books.stock[t.md.warehouse];
             const double value = cents(6 * there.sum / there.qty);
             t.books.in(t.md.warehouse, 6, value);
             t.books.book(kOtherGain, value);
             t.expectLineCosts(back, {value});
             EXPECT_DOUBLE_EQ(cents(num(db, QStringLiteral("SELECT SUM(SumTo) FROM AAAABYC WHERE BillID = ?"), {order})), cents(charged - 60))
                 << "what the order charges after the return";
             EXPECT_NEAR(num(db, QStringLiteral("SELECT TakeQuantity FROM AAAABXU WHERE BillID = ?"), {order}), (base - 6) / kBox, 1e-9);
         }},
    };
    runTable(families);
}

// A production (135) of materials in either unit into products in either unit: the materials
// leave at the average and the products take their cost, shared by base quantity.
TEST_F(TwoUnitFamilies, ProductionCostsItsProductsInBaseUnits)
{
    const QList<Family> families = {
        {"production",
         {{ge(12), ge(6)}, {xiang(1), xiang(2)}, {xiang(1), ge(6)}},
         [](TwoUnitFamilies& t, const Lines& lines) {
             // The materials are the variant's lines; the products the same quantities of the
             // second goods, into the second warehouse.
             const qint64 id = t.client->saveMaster(135, 3, QString(), t.md.warehouse, 0);
             ASSERT_GT(id, 0);
             for (const GoodsLine& g : t.goodsLines(lines))
                 ASSERT_EQ(t.client->saveGoodsLine(id, 135, QString(), t.md.warehouse, g), 0);
             for (GoodsLine g : t.goodsLines(lines)) {
                 g.ware = t.product;
                 QVariantList a = t.client->goodsLineArgs(id, 135, QString(), t.second, g);
                 a[30] = 1002;
                 ASSERT_EQ(t.client->call(1007, a).value(71).toLongLong(), 0);
             }
             ASSERT_EQ(t.client->post(id, 135).code, 0);
             double material = 0, base = 0;
             QList<double> costs;
             for (const Qty& l : lines) {
                 costs << t.books.out(t.md.warehouse, l.base());
                 material += costs.last();
                 base += l.base();
             }
             double given = 0;
             for (int i = 0; i < lines.size(); ++i) {
                 const double share = i + 1 < lines.size() ? cents(material * lines[i].base() / base) : cents(material - given);
                 given += share;
                 costs << share;
             }
             t.books.book(kStockAccount, material);
             t.expectLineCosts(id, costs);
             const StockState made = stockOf(*t.db, t.product, t.second);
             EXPECT_NEAR(made.qty, base, 1e-9);
             EXPECT_DOUBLE_EQ(made.sum, cents(material));
         }},
    };
    runTable(families);
}

// What leaves the stock is compared with it in base units: one 个 beyond what is there, in 箱 and
// 个, is refused wherever it would leave, and the refusal leaves every table as it was.
TEST_F(TwoUnitFamilies, OneBaseUnitTooManyIsRefusedAndKeepsNothing)
{
    ASSERT_NO_FATAL_FAILURE(fresh());
    // 1 箱 at the agent, 72 个 left: 6 箱 and 1 个 are one too many, and so are 13 个 settled.
    ASSERT_GT(send(151, md.customer, md.warehouse, {xiang(1)}), 0);
    struct Case {
        const char* name;
        int type;
        QString partner, warehouse, from;
        Lines lines;
    };
    const Case cases[] = {
        {"sale", 115, md.customer, md.warehouse, QString(), {xiang(6, 130), ge(1, 11)}},
        {"purchase return", 113, md.supplier, md.warehouse, QString(), {xiang(6, 130), ge(1, 11)}},
        {"loss", 133, QString(), md.warehouse, QString(), {xiang(6), ge(1)}},
        {"transfer", 136, QString(), second, md.warehouse, {xiang(6), ge(1)}},
        {"consignment sent", 151, md.customer, md.warehouse, QString(), {xiang(6), ge(1)}},
        {"consignment settled", 152, md.customer, QString(), QString(), {ge(13, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = everyTable(*db);
        client->stock2 = c.from;
        const PostResult r = client->sendBill(c.type, c.partner, c.warehouse, goodsLines(c.lines));
        client->stock2.clear();
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(changedTables(before, everyTable(*db)), QStringList());
    }
    // Exactly what is there leaves.
    ASSERT_GT(send(133, QString(), md.warehouse, {xiang(5), ge(12)}), 0);
    EXPECT_NEAR(stockOf(*db, ware, md.warehouse).qty, 0, 1e-9);
    EXPECT_DOUBLE_EQ(stockOf(*db, ware, md.warehouse).sum, 0);
}

// The books take a line's quantity × its unit rate: the rate must be the rate of the unit the line
// names (the base unit's 1, the 箱's 12), on every path a goods line takes into the books, or the
// line is refused with the reason and nothing is kept. A rate sent for the base unit as 0 is read
// as 1, as every statement reads the column.
TEST_F(TwoUnitFamilies, ALineTakesOnlyItsUnitsRate)
{
    ASSERT_NO_FATAL_FAILURE(fresh());
    // The second goods has no second unit; 5 of it in stock for the paths that issue it.
    exec(QStringLiteral("DELETE FROM AAAAADK WHERE WareID = ?"), {product});
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{product, 5, 10, 50}}).code, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Rate {
        const char* name;
        bool plain; // the goods without a second unit
        int unitNo;
        double rate;
        bool good;
    };
    const Rate rates[] = {
        {"1 个", false, 0, 1, true},
        {"1 箱 of 12", false, 1, 12, true},
        {"1 个 sent without a rate", false, 0, 0, true},
        {"1 个 of goods without a second unit", true, 0, 1, true},
        {"1 箱 at 1000", false, 1, 1000, false},
        {"a 箱's rate on a line in 个", false, 0, 12, false},
        {"个's rate on a line in 箱", false, 1, 1, false},
        {"a 箱 of goods without a second unit", true, 1, 12, false},
        {"a rate on a line in 个 of goods without a second unit", true, 0, 12, false},
        {"a rate that is no number", false, 1, nan, false},
        {"an endless rate", false, 1, inf, false},
        {"a 箱 at rate 0", false, 1, 0, false},
        {"a negative rate", false, 1, -12, false},
    };
    // Each path sends one line as its window does (after a refused line the window removes what it
    // staged); the first refusal's code, 0 when all was taken.
    struct Path {
        const char* name;
        std::function<qint64(TwoUnitFamilies&, const GoodsLine&)> send;
    };
    const auto bill = [](int type, bool partner, bool second) {
        return [type, partner, second](TwoUnitFamilies& t, const GoodsLine& g) {
            if (second)
                t.client->stock2 = t.md.warehouse;
            const QString who = !partner ? QString() : type == 112 ? t.md.supplier : t.md.customer;
            const PostResult r = t.client->sendBill(type, who, second ? t.second : t.md.warehouse, {g});
            t.client->stock2.clear();
            return r.code;
        };
    };
    const QList<Path> paths = {
        {"sale", bill(115, true, false)},
        {"purchase", bill(112, true, false)},
        {"loss", bill(133, false, false)},
        {"transfer", bill(136, false, true)},
        {"production", [](TwoUnitFamilies& t, const GoodsLine& g) -> qint64 {
             const qint64 id = t.client->saveMaster(135, 3, QString(), t.md.warehouse, 0);
             if (const qint64 r = t.client->saveGoodsLine(id, 135, QString(), t.md.warehouse, g); r != 0) {
                 t.client->deleteDraft(id, 135);
                 return r;
             }
             GoodsLine made{t.product, 1};
             QVariantList a = t.client->goodsLineArgs(id, 135, QString(), t.second, made);
             a[30] = 1002;
             if (const qint64 r = t.client->call(1007, a).value(71).toLongLong(); r != 0)
                 return r;
             return t.client->post(id, 135).code;
         }},
        {"till sale", [](TwoUnitFamilies& t, const GoodsLine& g) -> qint64 {
             const qint64 id = t.client->call(1006, t.client->masterArgs(117, 3, t.md.customer, t.md.warehouse, g.amount, -100)).last().toLongLong();
             if (const qint64 r = t.client->saveGoodsLine(id, 117, t.md.customer, t.md.warehouse, g); r != 0) {
                 t.client->call(1059, {kAdmin, kCompany, id, 0});
                 return r;
             }
             EXPECT_EQ(t.client->saveMoneyLine(id, 117, 1010, kCash, t.md.customer, g.amount), 0);
             return t.client->call(3052, {kAdmin, kCompany, 117, id, QVariant()}).last().toLongLong();
         }},
        {"sales draft", [](TwoUnitFamilies& t, const GoodsLine& g) -> qint64 {
             const qint64 id = t.client->saveMaster(115, 1, t.md.customer, t.md.warehouse, g.amount);
             const qint64 r = t.client->saveGoodsLine(id, 115, t.md.customer, t.md.warehouse, g, nullptr, 1);
             if (r != 0)
                 t.client->deleteDraft(id, 115);
             return r;
         }},
        {"stock-taking sheet", [](TwoUnitFamilies& t, const GoodsLine& g) -> qint64 {
             QVariantList m = t.client->masterArgs(300, 0, QString(), t.md.warehouse, 0);
             m[59] = QVariant();
             const qint64 sheet = t.client->call(1006, m).last().toLongLong();
             QVariantList a = t.client->goodsLineArgs(sheet, 300, QString(), t.md.warehouse, g, 7);
             a[71] = QVariant();
             return t.client->call(1007, a).value(71).toLongLong();
         }},
        {"a stored draft posted", [](TwoUnitFamilies& t, const GoodsLine& g) -> qint64 {
             // A draft stored before its rate was checked (as an older server kept it) is posted.
             GoodsLine stored = g;
             stored.unitRate = 1;
             stored.unitNo = 0;
             const qint64 draft = t.client->saveMaster(115, 1, t.md.customer, t.md.warehouse, g.amount);
             EXPECT_EQ(t.client->saveGoodsLine(draft, 115, t.md.customer, t.md.warehouse, stored, nullptr, 1), 0);
             t.exec(QStringLiteral("UPDATE AAAAAAR SET UnitNo = ?, UnitRate = ? WHERE BillID = ? AND WareID <> ''"), {g.unitNo, g.unitRate, draft});
             const qint64 staged = t.client->call(1021, {kAdmin, kCompany, draft, -99, QString(), QString(), 0}).value(6).toLongLong();
             EXPECT_GT(staged, 0);
             const PostResult r = t.client->post(staged, 115);
             if (r.code < 0)
                 t.client->lastMessage = r.account; // the post's reason goes with its outs
             t.client->deleteDraft(draft, 115);
             return r.code;
         }},
    };
    for (const Path& p : paths)
        for (const Rate& r : rates) {
            SCOPED_TRACE(std::string(p.name) + ": " + r.name);
            GoodsLine g{r.plain ? product : ware, 1, 20, 20};
            g.unitRate = r.rate;
            g.unitNo = r.unitNo;
            const auto before = everyTable(*db);
            client->lastMessage.clear();
            const qint64 code = p.send(*this, g);
            if (r.good) {
                EXPECT_GE(code, 0);
                EXPECT_TRUE(client->lastMessage.isEmpty()) << client->lastMessage.toStdString();
                continue;
            }
            EXPECT_LT(code, 0);
            EXPECT_TRUE(client->lastMessage.contains(QStringLiteral("换算率"))) << client->lastMessage.toStdString();
            EXPECT_EQ(changedTables(before, everyTable(*db)), QStringList());
        }
}
