// The stock status reads over an in-process connection, on stock that real purchase and sale
// postings wrote: quantities, lot values and prices per goods, narrowed by warehouse, company,
// class and search texts; class rows summed from their goods; the stock at the end of a past
// day; the cost figures withheld without the cost right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>
#include <QMap>

#include <cmath>

namespace {

using methodtest::rightsText;
using posttest::BillClient;
using posttest::GoodsLine;

// The one operator besides the administrator. clerk() stores this ID and password, and a test that
// logs the clerk in again after changing the rights has to use the same pair.
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

// The figures of one result row that the tests compare. The zero defaults carry meaning in the
// expected tables: {} is a goods without stock, and {4, 2.5, 10} leaves sum1 and sum4 at 0 for a
// goods without sale prices.
struct Row {
    double qty = 0, cost = 0, sum = 0, sum1 = 0, sum4 = 0;
    int nodeSum = 0;
};

// Fixture with two warehouses, three goods at the root and one more goods inside a class. Bills go
// in through client; the tests log admin in themselves, after postBills, and read through that
// second session. The expected figures in the tests rest on postBills and on the prices set in
// SetUp, so a change to either moves them.
class StockQuery : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper. The wrapper turns it into a
        // failure that also ends SetUp, so nothing below runs without a server.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 3);
        QString err;
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), QStringLiteral("分仓")}}, &second, &err),
                  0)
            << err.toStdString();
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), QStringLiteral("配件")}}, &partsClass, &err),
                  0);
        // The class has to be inserted first, since its new ID is the parent here. This puts the
        // goods one level below the root: a list shows it by itself, while the root level shows it
        // only through its class.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass,
                                        {{QStringLiteral("LongName"), QStringLiteral("机油")}}, &oil, &err),
                  0);
        // Only goods 0 gets sale prices. Its 10 units then come to 110 at price 1 and 125 at
        // retail, and the other goods are expected to show 0 in both amounts.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 12.5, prepPrice1 = 11 WHERE SelfID = '%1'")
                                 .arg(md.goods[0]),
                             &err));
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
    }

    // A purchase into the main warehouse dated the second of January, a purchase into the
    // second warehouse and a sale out of the main one today. Goods 0 ends at 8 in the main
    // warehouse worth 48 (90 / 15 a unit taken out) and 2 in the second worth 14.
    void postBills()
    {
        // The second of January gives the history tests a day before the first stock and a day on
        // which only this purchase counts.
        const QString jan2 = QDate(QDate::currentDate().year(), 1, 2).toString(Qt::ISODate);
        // The bill total is the sum of the four lines below: 50 + 40 + 10 + 18 = 118.
        const qint64 id = client->saveMaster(112, 3, md.supplier, md.warehouse, 118, 0, jan2);
        ASSERT_GT(id, 0);
        // Goods 0 comes in at two prices, so its average of 90 / 15 = 6 equals neither of them. A
        // read that took the last or the first purchase price would give 8 or 5 and fail.
        for (const GoodsLine& g : QList<GoodsLine>{{ware(0), 10, 5, 50}, {ware(0), 5, 8, 40}, {ware(1), 4, 2.5, 10}, {oil, 6, 3, 18}})
            ASSERT_GE(client->saveGoodsLine(id, 112, md.supplier, md.warehouse, g), 0);
        ASSERT_EQ(client->post(id, 112).code, 0);
        // The second warehouse buys at 7, away from the 6 of the main one. Over both, goods 0
        // stands at 10 worth 48 + 14 = 62, a cost price of 6.2 that has to come from the sums and
        // not from averaging 6 and 7.
        ASSERT_EQ(client->sendBill(112, md.supplier, second, {{ware(0), 2, 7, 14}}).code, 0);
        // The sale price of 10 must not reach the stock value: 7 units leave at the cost of 6,
        // which takes 42 off the 90.
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(0), 7, 10, 70}}).code, 0);
    }

    // The index runs from 0 to 2 and is not checked here. Goods 2 is not on any bill of postBills,
    // so it stands for the goods that is listed with zeros.
    QString ware(int i) const { return md.goods[i]; }
    // A goods four class levels deep: its ID is longer than the short IDs.
    inline static const QString kDeepGoods = QStringLiteral("00001000010000100001");

    // Journal rows stored out of the goods and warehouse index's order, with figures whose sum
    // depends on the order, both directions of one bill type, a zero quantity, another company
    // and stock kind, rows outside the dates or without one, a goods ID of several-byte
    // characters and one of a deep class tree, longer than a short ID. Returns the warehouse that
    // comes first in ID order.
    QString addAwkwardJournal()
    {
        const QString co = posttest::kCompany;
        // The IDs are compared as text, as the index orders them, so lo comes first whichever
        // warehouse was given the smaller ID. The rows below rely on that to be out of order.
        const QString hi = second > md.warehouse ? second : md.warehouse, lo = second > md.warehouse ? md.warehouse : second;
        const int year = QDate::currentDate().year();
        const QString mar = QDate(year, 3, 10).toString(Qt::ISODate) + QStringLiteral(" 10:00:00"),
                      jan = QDate(year, 1, 5).toString(Qt::ISODate), dec31 = QDate(year, 12, 31).toString(Qt::ISODate);
        // The date is a variant so that a row can go without one: an empty variant is bound where
        // the others bind text.
        struct Move {
            QString goods, stock, company;
            int kind, type;
            QVariant date;
            double qty, refer, sum;
        };
        const QString wide = QStringLiteral("商品甲");
        // Doubles near 1e17 are 16 apart, so a 1 added to 1e17 is lost, while a 1 added after 1e17
        // and -1e17 have cancelled survives. That makes the order of adding visible in the total.
        // Moving a row or rounding a figure here can take that property away without failing
        // anything at this point.
        const QList<Move> moves{
            {kDeepGoods, hi, co, 0, 112, mar, 4, 0.5, 8},
            {ware(1), hi, co, 0, 112, mar, 1e17, 0.1, 1e17},
            {ware(1), hi, co, 0, 112, mar, -1e17, 0.2, -1e17}, // out: its own direction
            {ware(1), hi, co, 0, 112, mar, 1e17, 0.3, 1e17},
            {ware(1), lo, co, 0, 112, mar, 1, 0.7, 0.5}, // first in index order: 1 + 1e17 is 1e17
            {ware(1), lo, co, 0, 112, mar, -1e17, 0, -1e17},
            {ware(1), lo, co, 0, 115, jan, 0, 0, 0}, // zero: with the outs
            {ware(1), lo, QStringLiteral("00002"), 0, 112, mar, 50, 0, 50},
            {ware(1), lo, co, 1, 112, mar, 60, 0, 60},
            {ware(0), hi, co, 0, 115, mar, 0.1, 0.1, 0.3},
            {ware(0), lo, co, 0, 115, QVariant(), 0.2, 0.2, 0.7}, // undated: only in the closing stock
            {ware(0), lo, co, 0, 115, dec31, 0.3, 0.3, -0.1},
            {ware(0), hi, co, 0, 115, mar, 0.7, 0.3, -0.1},
            {wide, lo, co, 0, 112, mar, 2.5, 0, 2.5},
            {wide, hi, co, 0, 116, mar, -1.5, 0, -1.5},
            {kDeepGoods, lo, co, 0, 112, mar, 1, 0, 2},
            {kDeepGoods, hi, co, 0, 115, mar, -2, 0, -4},
        };
        for (const Move& m : moves) {
            // The rows go straight into the journal, past posting, because no bill would write
            // such figures in such an order. Lots and balances kept elsewhere are not touched, so
            // only reads of the journal see these rows.
            store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO SRV_StockMove(WareID, StockID, CompanyID, StockKind, BillType, Date, "
                                                         "Quantity, ReferQuantity, SumTo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            ins.bindAll({m.goods, m.stock, m.company, m.kind, m.type, m.date, m.qty, m.refer, m.sum});
            ins.step();
            // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and
            // this method has to return the warehouse ID.
            EXPECT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        }
        return lo;
    }

    // Builds the argument list for both status reports. Without a history date it has the 17
    // values of 1201; with one it has the 16 of 1309, where the date takes the place of two
    // values. The search name thus sits at index 10 or at index 9, so a test should pass it here
    // and not patch it in later.
    static QVariantList args(const QString& classId, const QString& stock, const QString& company = posttest::kCompany,
                             const QString& name = QString(), const QString& history = QString())
    {
        // The first six slots are the same for both reports. Slot 0 is the operator, which the
        // clerk test overwrites, and slot 5 is the position, which the position test fills in.
        QVariantList a{posttest::kAdmin, company, 1, classId, stock, QString()};
        if (history.isEmpty())
            a << QString() << 1;
        else
            a << history;
        a << QString() << QString() << name << QString() << QString() << QString() << QString() << QString() << 0;
        return a;
    }

    // Rows by SelfID after a call of `disp`; the result code goes to `result`.
    QMap<QString, Row> fetch(wire::Channel& ch, int disp, const QVariantList& a, qint64* result = nullptr)
    {
        // The call itself answers with a result code only; the rows are fetched with a second
        // request on the same channel, so nothing may be called in between.
        const wire::Reply r = call(ch, disp, a);
        const qint64 rc = code(r);
        if (result)
            *result = rc;
        const wire::Reply p = pull(ch);
        QMap<QString, Row> out;
        // Without a packet the map is empty and the row count check below is skipped. This is how
        // a failed call with result -1 gets through, and why callers that expect a failure look at
        // the result.
        if (!p.packet)
            return out;
        const wire::Packet& pk = *p.packet;
        // The columns are found by name, so the reports may order them as they like. Both reports
        // go through this, so both need these six fields.
        const int self = pk.fieldIndex(QStringLiteral("SelfID")), qty = pk.fieldIndex(QStringLiteral("Quantity")),
                  cost = pk.fieldIndex(QStringLiteral("CostPrice")), sum = pk.fieldIndex(QStringLiteral("SumTo")),
                  sum1 = pk.fieldIndex(QStringLiteral("SumTo1")), sum4 = pk.fieldIndex(QStringLiteral("SumTo4")),
                  node = pk.fieldIndex(QStringLiteral("NodeSum"));
        for (const QVariantList& row : pk.rows)
            out.insert(row[self].toString(), {row[qty].toDouble(), row[cost].toDouble(), row[sum].toDouble(),
                                              row[sum1].toDouble(), row[sum4].toDouble(), row[node].toInt()});
        // The count is compared with the packet and not with the map, because rows with the same
        // SelfID would fall together in the map.
        EXPECT_EQ(rc, pk.rows.size()) << "the result is the row count";
        return out;
    }

    // Stores the clerk with the given rights and opens a session for him. The row has to be there
    // before the login. The ID is fixed, so a test calls this once and changes the rights with an
    // UPDATE afterwards.
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& grants)
    {
        // LIMIT is an SQL keyword, so the column name has to stay in double quotes.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword), rightsText(grants)});
        ins.step();
        EXPECT_TRUE(ins.error().isEmpty());
        return login(kClerk, kPassword);
    }

    posttest::MasterData md;
    // IDs handed out by SetUp: the second warehouse, the goods class, and the goods inside that
    // class.
    QString second, partsClass, oil;
    std::unique_ptr<BillClient> client;
};

TEST_F(StockQuery, ListShowsWhatPostingWrotePerGoodsAndWarehouse)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* what;
        QString stock;
        QString company;
        QMap<QString, Row> expected; // qty, cost price, cost amount, amount at price 1, retail amount
    };
    // Amounts follow from the quantity: in the main warehouse goods 0 has 8 × 11 = 88 at price 1
    // and 8 × 12.5 = 100 at retail, in the second 2 × 11 = 22 and 2 × 12.5 = 25. A goods without
    // stock in the chosen warehouse or company stays in the list with zeros, so those cases expect
    // empty rows and not fewer rows.
    const QList<Case> cases{
        {"all warehouses", QStringLiteral("%"), posttest::kCompany,
         {{ware(0), {10, 6.2, 62, 110, 125}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"main warehouse", md.warehouse, posttest::kCompany,
         {{ware(0), {8, 6, 48, 88, 100}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"second warehouse", second, posttest::kCompany,
         {{ware(0), {2, 7, 14, 22, 25}}, {ware(1), {}}, {ware(2), {}}, {oil, {}}}},
        {"warehouse root means all", QStringLiteral("00000"), posttest::kCompany,
         {{ware(0), {10, 6.2, 62, 110, 125}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"all companies", QStringLiteral("%"), QString(),
         {{ware(0), {10, 6.2, 62, 110, 125}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"another company holds nothing", QStringLiteral("%"), QStringLiteral("00002"),
         {{ware(0), {}}, {ware(1), {}}, {ware(2), {}}, {oil, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, Row> rows = fetch(*admin, 1201, args(QStringLiteral("ALL_LIST"), c.stock, c.company));
        // The keys are checked before any figure, because reading an ID that is not in the map
        // yields a zero row, which would pass for a goods without stock. QMap sorts its keys, so
        // the order of the report's rows is not tested here.
        ASSERT_EQ(rows.keys(), c.expected.keys()) << "a list holds every goods and no class";
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const Row& got = rows[it.key()];
            EXPECT_DOUBLE_EQ(got.qty, it->qty);
            EXPECT_DOUBLE_EQ(got.cost, it->cost);
            EXPECT_DOUBLE_EQ(got.sum, it->sum);
            EXPECT_DOUBLE_EQ(got.sum1, it->sum1);
            EXPECT_DOUBLE_EQ(got.sum4, it->sum4);
            EXPECT_EQ(got.nodeSum, 0);
        }
    }
}

TEST_F(StockQuery, ClassLevelShowsItsGoodsAndClassRowsSummedFromTheGoodsBelow)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    QMap<QString, Row> root = fetch(*admin, 1201, args(QStringLiteral("00000"), QStringLiteral("%")));
    // The root level holds its direct children only: the oil does not appear, its class does. The
    // expected list must be in ascending ID order, as keys() returns it.
    ASSERT_EQ(root.keys(), (QList<QString>{ware(0), ware(1), ware(2), partsClass}));
    EXPECT_GT(root[partsClass].nodeSum, 0);
    // The oil is the one goods in the class so far, so the class row shows exactly its 6 worth 18.
    EXPECT_DOUBLE_EQ(root[partsClass].qty, 6);
    EXPECT_DOUBLE_EQ(root[partsClass].sum, 18);

    // A second goods in the class adds to the class row.
    QString err;
    QString filter;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass, {{QStringLiteral("LongName"), QStringLiteral("滤芯")}},
                                    &filter, &err),
              0);
    // Adds 3 worth 12 to the class, which makes 6 + 3 = 9 and 18 + 12 = 30 below. The same session
    // reads again, so the second answer has to come from the current stock and not from the first
    // one.
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{filter, 3, 4, 12}}).code, 0);
    root = fetch(*admin, 1201, args(QStringLiteral("00000"), QStringLiteral("%")));
    EXPECT_DOUBLE_EQ(root[partsClass].qty, 9);
    EXPECT_DOUBLE_EQ(root[partsClass].sum, 30);

    // One level down: the class's own goods with their figures, and a class below it summing its
    // goods, narrowed by warehouse and by the end of a day like the root.
    QString brakes, pads;
    // A class inside the class, with one goods in it. Reading partsClass must then show the brakes
    // as a row of their own, while the pads appear only in that row's sums.
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass, {{QStringLiteral("LongName"), QStringLiteral("刹车")}},
                                    &brakes, &err),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), brakes, {{QStringLiteral("LongName"), QStringLiteral("刹车片")}},
                                    &pads, &err),
              0);
    ASSERT_EQ(client->sendBill(112, md.supplier, second, {{pads, 2, 9, 18}}).code, 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString jan1 = QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate);
    // disp and day belong together: 1201 goes with an empty day and 1309 with a date, since args()
    // picks the length of the argument list by the day.
    struct Case {
        const char* what;
        int disp;
        QString stock, company, day;
        QMap<QString, Row> expected; // qty, cost price, cost amount
    };
    // The brakes hold 2 worth 18 and still expect a cost price of 0: a class row carries quantity
    // and amount but no price. The pads were bought into the second warehouse, so in the main one
    // the class row stays, with zeros.
    const QList<Case> cases{
        {"every warehouse", 1201, QStringLiteral("%"), posttest::kCompany, QString(),
         {{brakes, {2, 0, 18}}, {oil, {6, 3, 18}}, {filter, {3, 4, 12}}}},
        {"every company", 1201, QStringLiteral("%"), QString(), QString(), {{brakes, {2, 0, 18}}, {oil, {6, 3, 18}}, {filter, {3, 4, 12}}}},
        {"main warehouse", 1201, md.warehouse, posttest::kCompany, QString(), {{brakes, {}}, {oil, {6, 3, 18}}, {filter, {3, 4, 12}}}},
        {"second warehouse", 1201, second, posttest::kCompany, QString(), {{brakes, {2, 0, 18}}, {oil, {}}, {filter, {}}}},
        {"end of today", 1309, QStringLiteral("%"), posttest::kCompany, today,
         {{brakes, {2, 0, 18}}, {oil, {6, 3, 18}}, {filter, {3, 4, 12}}}},
        {"end of the first of January", 1309, md.warehouse, posttest::kCompany, jan1, {{brakes, {}}, {oil, {}}, {filter, {}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QMap<QString, Row> rows = fetch(*admin, k.disp, args(partsClass, k.stock, k.company, QString(), k.day));
        // Fails when the pads themselves, or the class that was asked for, show up among its
        // children.
        ASSERT_EQ(rows.keys(), k.expected.keys());
        for (auto it = k.expected.begin(); it != k.expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_DOUBLE_EQ(rows[it.key()].qty, it->qty);
            EXPECT_DOUBLE_EQ(rows[it.key()].cost, it->cost);
            EXPECT_DOUBLE_EQ(rows[it.key()].sum, it->sum);
        }
    }
}

TEST_F(StockQuery, SearchNarrowsTheGoodsAndAnEmptyResultPreparesNoRows)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    // The text matches the name of the second goods, and the other goods drop out altogether
    // instead of staying with zeros as they do when a warehouse is chosen.
    const QMap<QString, Row> found = fetch(*admin, 1201, args(QStringLiteral("ALL_LIST"), QStringLiteral("%"), posttest::kCompany,
                                                              QStringLiteral("商品2")));
    ASSERT_EQ(found.keys(), QList<QString>{ware(1)});
    EXPECT_DOUBLE_EQ(found[ware(1)].qty, 4);

    // In class mode a search keeps only the classes that hold a goods it found.
    const QMap<QString, Row> classes = fetch(*admin, 1201, args(QStringLiteral("00000"), QStringLiteral("%"), posttest::kCompany,
                                                                QStringLiteral("机油")));
    ASSERT_EQ(classes.keys(), QList<QString>{partsClass});

    // Starts at a value no assertion expects, so the 0 checked below must have been written by
    // fetch.
    qint64 result = -9;
    // A typed % is a character, not a wildcard.
    const QMap<QString, Row> none = fetch(*admin, 1201, args(QStringLiteral("ALL_LIST"), QStringLiteral("%"), posttest::kCompany,
                                                             QStringLiteral("%")),
                                          &result);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(result, 0);
}

TEST_F(StockQuery, HistoryIsTheStockAtTheEndOfTheDay)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    const int year = QDate::currentDate().year();
    struct Case {
        QDate day;
        QString stock;
        Row goods0;
    };
    // On the second of January goods 0 has 10 + 5 = 15 worth 90, before today's sale. The second
    // warehouse is empty that day because its purchase is today's. Today's rows repeat the figures
    // of the current status report, which ties the two reports together.
    const QList<Case> cases{
        {QDate(year, 1, 1), QStringLiteral("%"), {}},
        {QDate(year, 1, 2), QStringLiteral("%"), {15, 6, 90}},
        {QDate(year, 1, 2), second, {}},
        {QDate::currentDate(), QStringLiteral("%"), {10, 6.2, 62}},
        {QDate::currentDate(), md.warehouse, {8, 6, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + " " + c.stock.toStdString());
        const QMap<QString, Row> rows = fetch(*admin, 1309, args(QStringLiteral("ALL_LIST"), c.stock, posttest::kCompany, QString(),
                                                                 c.day.toString(Qt::ISODate)));
        // On the first of January the goods is still expected as a row with zeros. Without this
        // check a report that left it out would pass, as the map gives zeros for an unknown ID.
        ASSERT_TRUE(rows.contains(ware(0)));
        EXPECT_DOUBLE_EQ(rows[ware(0)].qty, c.goods0.qty);
        EXPECT_DOUBLE_EQ(rows[ware(0)].cost, c.goods0.cost);
        EXPECT_DOUBLE_EQ(rows[ware(0)].sum, c.goods0.sum);
    }
    qint64 result = 0;
    // The text is no date at all, and the call is expected to say so with -1 instead of reading it
    // as an open date. No packet may come with it, or the row count check in fetch would fail.
    fetch(*admin, 1309, args(QStringLiteral("ALL_LIST"), QStringLiteral("%"), posttest::kCompany, QString(), QStringLiteral("2月30日")),
          &result);
    EXPECT_EQ(result, -1) << "a date that is not one";
}

TEST_F(StockQuery, CostFiguresNeedTheCostRightAndTheReportItsOwnRight)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // This grant is enough to open the report, but it does not show cost figures.
    auto clerkCh = clerk({{421, 1}});
    QVariantList a = args(QStringLiteral("ALL_LIST"), QStringLiteral("%"));
    // args() fills in the administrator. The clerk has to send his own ID, or the call is refused
    // before it gets to the cost right, as the last assertion of this test shows.
    a[0] = kClerk;
    const QMap<QString, Row> rows = fetch(*clerkCh, 1201, a);
    ASSERT_TRUE(rows.contains(ware(0)));
    // The quantity is the real one. The zeros in the next two checks therefore mean that the cost
    // was held back, not that the report was empty.
    EXPECT_DOUBLE_EQ(rows[ware(0)].qty, 10);
    EXPECT_DOUBLE_EQ(rows[ware(0)].cost, 0);
    EXPECT_DOUBLE_EQ(rows[ware(0)].sum, 0);
    EXPECT_DOUBLE_EQ(rows[ware(0)].sum4, 125) << "sale prices are not withheld";

    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"));
    // The new text replaces the stored rights, so the grant that opened the report is gone and
    // this other one must not stand in for it.
    up.bindAll({rightsText({{529, 1}}), kClerk});
    up.step();
    // A new session is opened after the change, so what is tested are the rights as they stand at
    // login.
    auto without = login(kClerk, kPassword);
    // The refusal arrives as an error text of the reply. It is not a result code, which is why
    // fetch is not used here.
    EXPECT_FALSE(call(*without, 1201, a).error.isEmpty());
    a[0] = posttest::kAdmin;
    EXPECT_FALSE(call(*without, 1201, a).error.isEmpty()) << "another operator's ID is refused";
}

// A purchase line of goods into a position, as the bill window sends it.
qint64 buyIntoPosition(BillClient& client, const posttest::MasterData& md, const QString& ware, const QString& stock,
                       const QString& position, double qty, double price)
{
    // The bill total equals its single line, quantity times price.
    const qint64 id = client.saveMaster(112, 3, md.supplier, stock, qty * price);
    // The line call takes 72 values by position. They are filled in three passes whose order
    // matters: numbers get 0, then the text slots get an empty string, then the real values go in.
    // Slots 3, 4, 6, 8 and 9 are in the text list and are set again below, so running the text
    // pass last would wipe the account, partner, warehouse, goods and position.
    QVariantList a(72);
    for (int i = 0; i < 70; ++i)
        a[i] = 0;
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 18, 22, 23, 24, 25, 28, 35, 40, 55, 56, 57, 58, 66, 68, 69})
        a[i] = QString();
    a[0] = posttest::kAdmin;
    a[1] = posttest::kCompany;
    a[2] = id;
    a[3] = posttest::kStockAccount;
    a[4] = md.supplier;
    a[6] = stock;
    a[8] = ware;
    // Goods and position sit next to each other. The position slot is the reason this list is
    // built by hand: a GoodsLine as used elsewhere here carries goods, quantity, price and amount
    // only. An empty position is allowed and buys into the warehouse alone.
    a[9] = position;
    a[11] = qty;
    a[19] = -9999;
    a[20] = price;
    // The amount is repeated in slots 32, 34 and 36's neighbours below as the same product, so the
    // line carries no discount or tax difference between its amounts.
    a[21] = qty * price;
    a[29] = QDate::currentDate().toString(Qt::ISODate);
    a[30] = 1001;
    a[32] = qty * price;
    a[34] = qty * price;
    a[36] = 3;
    a[37] = 112;
    a[41] = 1.0;
    a[70] = 0;
    a[71] = 0;
    // The call writes its result back into the last slot, and a negative one means the line was
    // not saved. Posting is then skipped and -1 returned, which the callers' comparison with 0
    // catches.
    if (client.call(1007, a).value(71).toLongLong() < 0)
        return -1;
    return client.post(id, 112).code;
}

// Every cell as the reference statement gave it: its type, and its value to the last bit.
void expectSameRows(const wire::Packet& pk, const wire::Packet& want)
{
    // Ends only this function when the counts differ, which keeps the loops below inside both row
    // lists. The calling test goes on.
    ASSERT_EQ(pk.rows.size(), want.rows.size());
    for (qsizetype i = 0; i < want.rows.size(); ++i)
        for (qsizetype f = 0; f < want.rows[i].size(); ++f) {
            const QVariant &got = pk.rows[i][f], &exp = want.rows[i][f];
            // The type is compared as well as the value, since an integer 0 and a double 0 would
            // look the same after conversion.
            EXPECT_EQ(got.typeId(), exp.typeId()) << i << ' ' << f;
            // Plain equality is intended: EXPECT_DOUBLE_EQ would accept neighbouring values and
            // hide a sum that was added up in another order.
            if (exp.typeId() == QMetaType::Double)
                EXPECT_EQ(got.toDouble(), exp.toDouble()) << i << ' ' << f;
            else
                EXPECT_EQ(got.toString(), exp.toString()) << i << ' ' << f;
        }
}

// Rows of a tree read (1100, 1298) by SelfID: quantity and value.
QMap<QString, QPair<double, double>> treeRows(wire::Channel& ch, int disp, const QVariantList& a)
{
    // An error and a reply without a packet both give an empty map. The callers compare with maps
    // that have at least one row, so either one fails there.
    QMap<QString, QPair<double, double>> out;
    wire::Request q;
    q.kind = wire::Request::Kind::Call;
    q.disp = disp;
    q.args = a;
    if (!ch.call(q).error.isEmpty())
        return out;
    // As with the status reports, the call only prepares the rows and a second request on the same
    // channel brings them.
    const wire::Reply p = methodtest::SessionTest::pull(ch);
    if (!p.packet)
        return out;
    const int self = p.packet->fieldIndex(QStringLiteral("SelfID")), qty = p.packet->fieldIndex(QStringLiteral("Quantity")),
              sum = p.packet->fieldIndex(QStringLiteral("SumTo"));
    for (const QVariantList& row : p.packet->rows)
        out.insert(row[self].toString(), {row[qty].toDouble(), row[sum].toDouble()});
    return out;
}

TEST_F(StockQuery, OneGoodsAlongTheWarehouseAndPositionTrees)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QString err, shelfA, shelfB, region, branch;
    // Positions: A in the main warehouse, B in the second; a warehouse class with one member.
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), QStringLiteral("A架")}, {QStringLiteral("StockID"), md.warehouse}}, &shelfA, &err),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), QStringLiteral("B架")}, {QStringLiteral("StockID"), second}}, &shelfB, &err),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("片区")}},
                                    &region, &err),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), region, {{QStringLiteral("LongName"), QStringLiteral("门店仓")}}, &branch, &err),
              0);
    // 3 at 4 go onto shelf A, which belongs to the main warehouse. They count twice in the
    // expected tables: as 3 worth 12 at the position, and in the warehouse's 8 + 3 = 11 worth 48 +
    // 12 = 60.
    ASSERT_EQ(buyIntoPosition(*client, md, ware(0), md.warehouse, shelfA, 3, 4), 0);
    // 5 at 2 go into the warehouse below the region, without a position. The region has no stock
    // of its own, so its 5 worth 10 can only come from its member.
    ASSERT_EQ(buyIntoPosition(*client, md, ware(0), branch, QString(), 5, 2), 0);
    // An opening row, read only in the opening mode.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, Quantity, SumTo, CompanyID, PositionID) "
                                        "VALUES('%1', '%2', 7, 70, '%3', '')")
                             .arg(ware(0), second, posttest::kCompany),
                         &err));
    admin = login(posttest::kAdmin, QString());
    using Rows = QMap<QString, QPair<double, double>>;
    struct Case {
        const char* what;
        int disp;
        QVariantList args;
        Rows expected;
    };
    const QString goods = ware(0);
    // The two opening and current cases keep the sources apart: the second warehouse shows 7 worth
    // 70 at the opening and 2 worth 14 now, never 9 worth 84. Shelf B is listed with zeros when
    // every warehouse is asked for, and is absent when the main one is, so the warehouse narrows
    // the positions and not just their figures.
    const QList<Case> cases{
        {"per warehouse now", 1100, {posttest::kAdmin, posttest::kCompany, goods, QString(), 0},
         {{md.warehouse, {11, 60}}, {second, {2, 14}}, {region, {5, 10}}, {branch, {5, 10}}}},
        {"per warehouse at the opening", 1100, {posttest::kAdmin, posttest::kCompany, goods, QStringLiteral("I"), 0},
         {{md.warehouse, {0, 0}}, {second, {7, 70}}, {region, {0, 0}}, {branch, {0, 0}}}},
        {"positions of the main warehouse", 1298, {posttest::kAdmin, posttest::kCompany, md.warehouse, goods, QString(), 0},
         {{shelfA, {3, 12}}}},
        {"positions of all warehouses", 1298, {posttest::kAdmin, posttest::kCompany, QStringLiteral("%"), goods, QString(), 0},
         {{shelfA, {3, 12}}, {shelfB, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole maps are compared, so an extra or absent row fails as well. Exact equality works
        // because the figures are whole numbers.
        EXPECT_EQ(treeRows(*admin, c.disp, c.args), c.expected);
    }
    // The status report narrowed to a position.
    QVariantList a = args(QStringLiteral("ALL_LIST"), md.warehouse);
    // Slot 5 is the position, which args() leaves empty. Of the 11 in the main warehouse only the
    // 3 bought onto the shelf may remain.
    a[5] = shelfA;
    const QMap<QString, Row> rows = fetch(*admin, 1201, a);
    EXPECT_DOUBLE_EQ(rows[goods].qty, 3);
    EXPECT_DOUBLE_EQ(rows[goods].sum, 12);
}

// The in/out summary groups the journal per warehouse, goods and batch text in one ordered pass;
// a grouped query of the same journal is the reference. Batches share a text across lots, come
// unsorted, with no lot, a lot without a number, reversals, a row of another company, another
// stock kind, rows outside the period, a group that nets to nothing, rows of a goods and a
// warehouse that are gone, and a goods of a long ID.
TEST_F(StockQuery, ClassSummaryMatchesAGroupedQueryOfTheJournal)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    const int year = QDate::currentDate().year();
    // The journal text holds date and time, so a row can be placed on the last second of the
    // period or on the first second after it.
    auto on = [&](int m, int d, const char* time = "10:00:00") {
        return QDate(year, m, d).toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
    };
    // Creates a lot with quantity 0 and returns its row ID, by which the journal rows refer to it.
    // The summary takes its figures from the journal, so the lot only lends its batch text.
    auto lot = [&](const QString& goods, const QString& stock, const QString& batch) {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, BlockNumber, Quantity) VALUES(?, ?, ?, 0)"));
        ins.bindAll({goods, stock, batch});
        ins.step();
        EXPECT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        return db->lastInsertRowId();
    };
    // Two lots carry the text B2 and have to end up in one group. They are created with B10
    // between them, and B10 sorts before B2 as text, so neither creation order nor numeric order
    // gives the expected rows.
    const qint64 b2a = lot(ware(1), md.warehouse, QStringLiteral("B2")), b10 = lot(ware(1), md.warehouse, QStringLiteral("B10")),
                 b2b = lot(ware(1), md.warehouse, QStringLiteral("B2")), unnamed = lot(ware(1), second, QString()),
                 gone = lot(ware(2), second, QStringLiteral("Z"));
    struct Move {
        QString date, company, stock;
        int kind;
        QString goods;
        QVariant lotId;
        double qty, sum;
    };
    const QString co = posttest::kCompany;
    // For batch B2 in the main warehouse these rows give an opening of 3, 2.33335 in, 3 out and
    // 2.33335 at the end. In the second warehouse the row without a lot, the one with lot 0 and
    // the lot without a number share the empty batch: 4 in, 1.25 + 0.5 = 1.75 out, 2.25 at the
    // end, worth 10 - 3.333 - 1.2 = 5.467.
    const QList<Move> moves{
        {on(2, 20), co, md.warehouse, 0, ware(1), b2a, 3, 7.5},
        {on(3, 3), co, md.warehouse, 0, ware(1), b2b, 2.33335, 5.555},
        {on(3, 4), co, md.warehouse, 0, ware(1), b2a, -3, -7.5}, // a red copy of the first
        {on(3, 5), co, md.warehouse, 0, ware(1), b10, 1, 0},
        {on(3, 31, "23:59:59"), co, second, 0, ware(1), QVariant(), -1.25, -3.333},
        {on(3, 6), co, second, 0, ware(1), unnamed, 4, 10},
        {on(3, 6), co, second, 0, ware(1), 0, -0.5, -1.2},
        {on(4, 1, "00:00:00"), co, second, 0, ware(1), unnamed, 100, 100}, // after the period
        {on(3, 7), QStringLiteral("00002"), md.warehouse, 0, ware(1), b10, 50, 50},
        {on(3, 7), co, md.warehouse, 1, ware(1), b10, 60, 60},
        {on(2, 1), co, second, 0, ware(2), gone, 1, 2},
        {on(2, 2), co, second, 0, ware(2), gone, -1, -2}, // nets to nothing before the period
        {on(3, 8), co, QStringLiteral("99999"), 0, ware(1), b10, 5, 5}, // a warehouse that is gone
        {on(3, 8), co, md.warehouse, 0, QStringLiteral("9999999999"), 0, 5, 5}, // a goods that is gone
        {on(3, 9), co, md.warehouse, 0, kDeepGoods, QVariant(), 2, 4}, // an ID too long for the short keys
        {on(3, 9), co, md.warehouse, 0, kDeepGoods + QLatin1Char('9'), QVariant(), 7, 7}, // and one gone
    };
    // The goods needs this exact ID, so the row is written directly instead of through
    // insertTreeRow, which hands out IDs itself. Its parent is the ID without the last five
    // digits. The ID with a 9 added gets no row: the two share their first 20 characters, so a
    // cut-off comparison would count its 7 under this goods.
    store::Stmt deep(db->handle(), QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                                  "VALUES(?, '000010000100001', 'DEEP', '深层商品', 0, 4)"));
    deep.bindAll({kDeepGoods});
    deep.step();
    ASSERT_TRUE(deep.error().isEmpty()) << deep.error().toStdString();
    for (const Move& m : moves) {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO SRV_StockMove(Date, CompanyID, StockID, StockKind, WareID, "
                                                     "LotID, Quantity, SumTo) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        ins.bindAll({m.date, m.company, m.stock, m.kind, m.goods, m.lotId, m.qty, m.sum});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }
    const QString from = QDate(year, 3, 1).toString(Qt::ISODate), to = QDate(year, 3, 31).toString(Qt::ISODate);
    // The number of decimals comes from the account set, so the expected values are rounded with
    // the same settings the server works with.
    const server::bills::Decimals dec = server::bills::Decimals::read(db->handle());
    // Reference rows: stock ID, goods ID, batch, then open, in, out, end as quantity and amount.
    QList<QVariantList> want;
    {
        // A row before the first day goes to the opening; later ones go in or out by the sign,
        // with the outs turned positive. The upper bound is the day after the period with a plain
        // less-than, because a text with 23:59:59 sorts after the bare date of that day. TOTAL
        // gives 0 where SUM would give NULL for a column without rows. The outer condition drops a
        // group like batch Z, whose 1 and -1 leave nothing anywhere.
        store::Stmt q(db->handle(), QStringLiteral(
            "SELECT * FROM (SELECT m.StockID, m.WareID, IFNULL(l.BlockNumber, '') AS B, "
            "TOTAL(CASE WHEN substr(m.Date, 1, 10) < ?1 THEN m.Quantity END) AS OQ, TOTAL(CASE WHEN substr(m.Date, 1, 10) < ?1 THEN m.SumTo END) AS OS, "
            "TOTAL(CASE WHEN substr(m.Date, 1, 10) >= ?1 AND m.Quantity > 0 THEN m.Quantity END) AS IQ, "
            "TOTAL(CASE WHEN substr(m.Date, 1, 10) >= ?1 AND m.Quantity > 0 THEN m.SumTo END) AS I_S, "
            "TOTAL(CASE WHEN substr(m.Date, 1, 10) >= ?1 AND m.Quantity <= 0 THEN -m.Quantity END) AS XQ, "
            "TOTAL(CASE WHEN substr(m.Date, 1, 10) >= ?1 AND m.Quantity <= 0 THEN -m.SumTo END) AS XS, "
            "TOTAL(m.Quantity) AS EQ, TOTAL(m.SumTo) AS ES "
            "FROM SRV_StockMove m JOIN AAAAAFT g ON g.SelfID = m.WareID JOIN AAAAAEO s ON s.SelfID = m.StockID "
            "LEFT JOIN AAAAAEY l ON l.IndexID = m.LotID "
            "WHERE m.StockKind = 0 AND m.Date < ?2 AND m.CompanyID = ?3 GROUP BY 1, 2, 3) "
            "WHERE NOT (OQ = 0 AND IQ = 0 AND XQ = 0 AND EQ = 0 AND ES = 0) ORDER BY 1, 2, 3"));
        q.bindAll({from, QDate(year, 4, 1).toString(Qt::ISODate), co});
        while (q.step()) {
            QVariantList r{q.text(0), q.text(1), q.text(2)};
            for (int i = 3; i < 11; ++i)
                r << q.real(i);
            want << r;
        }
        ASSERT_TRUE(q.error().isEmpty()) << q.error().toStdString();
    }
    // Makes sure the reference found the prepared groups; two empty results would agree as well.
    ASSERT_GE(want.size(), 6);
    ASSERT_EQ(code(call(*admin, 3401, {posttest::kAdmin, co, from, to, 0})), want.size());
    const wire::Reply p = pull(*admin);
    ASSERT_TRUE(p.packet);
    const wire::Packet& pk = *p.packet;
    ASSERT_EQ(pk.rows.size(), want.size());
    auto col = [&](const char* name) { return pk.fieldIndex(QString::fromUtf8(name)); };
    // The rows are compared by position, so the report must also sort by warehouse, goods and
    // batch text, as the reference does.
    const int stockCol = col("StockID"), goodsCol = col("WareID"), batchCol = col("批号");
    const char* groups[] = {"期初库存", "本期入库", "本期出库", "期末库存"};
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QVariantList& r = pk.rows[i];
        const QVariantList& w = want[i];
        SCOPED_TRACE((w[0].toString() + QLatin1Char(' ') + w[1].toString() + QLatin1Char(' ') + w[2].toString()).toStdString());
        EXPECT_EQ(r[stockCol].toString(), w[0].toString());
        EXPECT_EQ(r[goodsCol].toString(), w[1].toString());
        EXPECT_EQ(r[batchCol].toString(), w[2].toString());
        // Group k reads its quantity from 3 + 2k and its amount from 4 + 2k: for the outs, k = 2,
        // that is 7 and 8.
        for (int k = 0; k < 4; ++k) {
            const QString g = QString::fromUtf8(groups[k]);
            const double qty = server::bills::roundTo(w[3 + 2 * k].toDouble(), dec.qty);
            const double sum = server::bills::roundTo(w[4 + 2 * k].toDouble(), dec.sum);
            EXPECT_EQ(r[pk.fieldIndex(g + QString::fromUtf8("数量"))].toDouble(), qty) << groups[k];
            EXPECT_EQ(r[pk.fieldIndex(g + QString::fromUtf8("金额"))].toDouble(), sum) << groups[k];
            // The average price is the rounded amount divided by the rounded quantity, and then
            // rounded itself. Dividing the raw figures could differ in the last decimal. A
            // quantity of 0 gives a price of 0, not a division by zero.
            EXPECT_EQ(r[pk.fieldIndex(g + QString::fromUtf8("均价"))].toDouble(),
                      std::abs(qty) > 1e-12 ? server::bills::roundTo(sum / qty, dec.price) : 0.0)
                << groups[k];
        }
    }
}

// The distribution reads the lots in their stored order and sums them per goods in the order of
// the goods and warehouse index, which the reference reads them in. The lots are stored out of
// that order, with figures whose sum depends on it, a class and a removed warehouse as stock,
// another company, a goods that is gone, lots without a goods and a goods whose only lot is in
// no warehouse.
TEST_F(StockQuery, DistributionSumsTheLotsInTheirIndexOrder)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    const QString co = posttest::kCompany;
    struct Lot {
        QString goods, stock, company;
        double qty, sum;
    };
    const QString hi = second > md.warehouse ? second : md.warehouse, lo = second > md.warehouse ? md.warehouse : second;
    // Goods 0 ends at 0.1 + 0.3 in one warehouse and 0.2 in the other, 0.6 in total worth 0.3 -
    // 0.1 + 0.7 = 0.9. The 9 booked on the root must not get into it, since the root is a class
    // and has no column.
    const QList<Lot> lots{
        {ware(1), hi, co, 1e17, 1e17},
        {ware(1), hi, co, -1e17, -1e17},
        {ware(1), lo, co, 1, 0.5}, // first in index order: 1 + 1e17 - 1e17 is 0, stored order gives 1
        {ware(2), QStringLiteral("99999"), co, 4, 4}, // a warehouse that is gone: the goods' row is all zeros
        {ware(1), lo, QStringLiteral("00002"), 50, 50},
        {ware(0), lo, co, 0.1, 0.3},
        {QStringLiteral("9999999999"), lo, co, 5, 5},
        {QString(), lo, co, 6, 6},
        {ware(0), hi, co, 0.2, 0.7},
        {ware(0), QStringLiteral("00000"), co, 9, 9}, // the warehouse root, a class
        {ware(0), lo, co, 0.3, -0.1},
    };
    // The lots that postBills made would add to the figures, so they go. The journal stays,
    // because the reference quantity is read from there.
    db->exec(QStringLiteral("DELETE FROM AAAAAEY"));
    for (const Lot& l : lots) {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES(?, ?, ?, ?, ?)"));
        ins.bindAll({l.goods, l.stock, l.company, l.qty, l.sum});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }
    // The bills of this test leave it to this update to put a known reference quantity on the
    // journal rows of goods 0, so the last column has something to show.
    store::Stmt refer(db->handle(), QStringLiteral("UPDATE SRV_StockMove SET ReferQuantity = 1.5 WHERE WareID = ?"));
    refer.bindAll({ware(0)});
    refer.step();
    // The reference: the lots walked in index order, as the goods and warehouse index gives them.
    std::vector<QString> stocks;
    {
        // One column per warehouse, in ID order. Classes, the root and deleted warehouses get
        // none, and the position in this list decides the column in the rows below.
        store::Stmt s(db->handle(), QStringLiteral("SELECT SelfID FROM AAAAAEO WHERE SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0 "
                                                   "AND IFNULL(deleted, 0) = 0 ORDER BY SelfID"));
        while (s.step())
            stocks.push_back(s.text(0));
    }
    ASSERT_GE(stocks.size(), 2u);
    const server::bills::Decimals dec = server::bills::Decimals::read(db->handle());
    QList<QVariantList> want;
    {
        // INDEXED BY makes SQLite walk this index or refuse the statement, so the order of adding
        // is fixed and cannot change with the query planner. The joined goods row drops lots whose
        // goods is gone, while a goods without a parent row stays with 0 as its class.
        store::Stmt q(db->handle(), QStringLiteral(
            "SELECT l.WareID, g.IndexID, IFNULL(p.IndexID, 0), l.StockID, l.Quantity, l.SumTo, "
            "(SELECT TOTAL(ReferQuantity) FROM SRV_StockMove m WHERE m.WareID = l.WareID AND m.StockKind = 0 AND m.CompanyID = ?1) "
            "FROM AAAAAEY l INDEXED BY ix_AAAAAEY_WareStock JOIN AAAAAFT g ON g.SelfID = l.WareID "
            "LEFT JOIN AAAAAFT p ON p.SelfID = g.ParentID WHERE l.CompanyID = ?1 ORDER BY l.WareID, l.StockID"));
        q.bindAll({co});
        QString at;
        std::vector<double> v;
        double amount = 0, referred = 0;
        // Turns the sums of the finished goods into a row: goods, class, one quantity per
        // warehouse, total, price, amount, reference quantity. Rounding comes after the adding.
        // The price divides the unrounded amount by the rounded total, unlike the in/out summary,
        // which divides two rounded figures.
        auto flush = [&] {
            if (at.isEmpty())
                return;
            const double total = server::bills::roundTo(v.back(), dec.qty);
            QVariantList r{v[0], v[1]};
            for (size_t i = 2; i + 1 < v.size(); ++i)
                r << server::bills::roundTo(v[i], dec.qty);
            r << total << (std::abs(total) > 1e-12 ? server::bills::roundTo(amount / total, dec.price) : 0.0)
              << server::bills::roundTo(amount, dec.sum) << server::bills::roundTo(referred, dec.qty);
            want << r;
        };
        while (q.step()) {
            if (q.text(0) != at) {
                flush();
                at = q.text(0);
                // The goods' slots are set up before its warehouse is looked at. A goods whose
                // single lot lies in a warehouse that is gone therefore still gets its row, with
                // zeros. The size is two IDs, one slot per warehouse and the total at the end.
                v.assign(stocks.size() + 3, 0.0);
                v[0] = double(q.integer(1));
                v[1] = double(q.integer(2));
                amount = 0;
                referred = q.real(6);
            }
            const auto s = std::find(stocks.cbegin(), stocks.cend(), q.text(3));
            // A stock without a column counts neither in the total nor in the amount, so the total
            // stays the sum of the columns shown.
            if (s == stocks.cend())
                continue;
            v[size_t(s - stocks.cbegin()) + 2] += q.real(4);
            v.back() += q.real(4);
            amount += q.real(5);
        }
        // The loop writes a goods when the next one begins, so the last one has to be written
        // here.
        flush();
        ASSERT_TRUE(q.error().isEmpty()) << q.error().toStdString();
    }
    // Goods 0, 1 and 2. The lots without a goods and with an unknown one leave no row.
    ASSERT_EQ(want.size(), 3);
    ASSERT_EQ(code(call(*admin, 1102, {posttest::kAdmin, co, QStringLiteral("AAAACGL('')"), QString(), 0})), want.size());
    const wire::Reply p = pull(*admin);
    ASSERT_TRUE(p.packet);
    const wire::Packet& pk = *p.packet;
    ASSERT_EQ(pk.rows.size(), want.size());
    // Two IDs, then the warehouses, then four sums; the loop below relies on this to stay inside
    // the reference rows.
    ASSERT_EQ(pk.fields.size(), qsizetype(stocks.size()) + 6);
    for (qsizetype i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        for (qsizetype k = 0; k < pk.fields.size(); ++k)
            EXPECT_EQ(pk.rows[i][k].toDouble(), want[i][k].toDouble()) << pk.fields[k].name.toStdString();
    }
    // Row 1 is goods 1, and the slot after the two IDs and the warehouses is its total. If the
    // data were changed so that both orders gave the same sum, the comparison above would prove
    // nothing about the order.
    EXPECT_EQ(want[1][qsizetype(stocks.size()) + 2].toDouble(), 0.0) << "the awkward order is in the data";
}

// The movement table's sums per goods, bill type and direction are made in memory from the
// journal in stored order; they must be what the grouping statement over the goods and warehouse
// index gave, to the last bit and with its field types. The rows are stored out of index order,
// with figures whose sum depends on the order, both directions of one bill type, a zero
// quantity, another company and stock kind, rows outside the dates or without one, and a goods
// ID of several-byte characters.
TEST_F(StockQuery, MovementsMatchTheGroupingStatement)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    admin = login(posttest::kAdmin, QString());
    const QString co = posttest::kCompany;
    const QString lo = addAwkwardJournal();
    const int year = QDate::currentDate().year();
    const QString mar = QDate(year, 3, 10).toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
    // The statement the method ran before, with its conditions.
    auto reference = [&](const QString& start, const QString& end, const QString& stock) {
        QVariantList binds{co};
        // The conditions use unnumbered placeholders, so every piece added to the text has to add
        // its values in the same order.
        QString where = QStringLiteral("m.StockKind = 0 AND m.CompanyID = ?");
        // The warehouse is matched as a prefix, which takes in the warehouses below a class as
        // well. It needs the value twice, once for the length and once for the comparison.
        if (stock.isEmpty()) {
            where += QStringLiteral(" AND 1");
        } else {
            where += QStringLiteral(" AND substr(m.StockID, 1, length(?)) = ?");
            binds << stock << stock;
        }
        // The start date picks one of three readings: the marker asks for the days after the end,
        // an empty one for everything up to the end, and a real date for the days between. Rows
        // without a date count only in the second, where IFNULL lets them through; in the others
        // the comparison yields NULL and drops them.
        if (start == QLatin1String("9999999999")) {
            where += QStringLiteral(" AND substr(m.Date, 1, 10) > ?");
            binds << end;
        } else if (start.isEmpty()) {
            where += QStringLiteral(" AND IFNULL(substr(m.Date, 1, 10) <= ?, 1)");
            binds << end;
        } else {
            where += QStringLiteral(" AND substr(m.Date, 1, 10) BETWEEN ? AND ?");
            binds << start << end;
        }
        wire::Packet pk;
        QString error;
        // The sign of the quantity is a grouping key but not a column. Goods 1 thus gets two rows
        // for bill type 112, ins and outs, instead of one in which they cancel. A zero falls in
        // with the outs.
        EXPECT_TRUE(store::queryPacket(db->handle(),
                                       QStringLiteral("SELECT m.WareID AS WareID, m.BillType AS BILLTYPE, SUM(m.Quantity) AS Quantity, "
                                                      "SUM(m.ReferQuantity) AS ReferQuantity, SUM(m.SumTo) AS SumTo FROM SRV_StockMove m "
                                                      "WHERE %1 GROUP BY m.WareID, m.BillType, m.Quantity > 0 ORDER BY m.WareID, m.BillType")
                                           .arg(where),
                                       binds, &pk, &error))
            << error.toStdString();
        return pk;
    };
    const QString from = QDate(year, 3, 1).toString(Qt::ISODate), to = QDate(year, 11, 30).toString(Qt::ISODate);
    const struct {
        const char* what;
        QString start, end, stock;
    } cases[] = {
        {"the period", from, to, QString()},
        {"up to the end day", QString(), to, QString()},
        {"after the end day", QStringLiteral("9999999999"), to, QString()},
        {"one warehouse", from, to, lo},
        {"nothing", from, from, QStringLiteral("88888")},
    };
    // The assertions in here end this lambda only, so after one failed case the others still run.
    auto compare = [&](const auto& k) {
        SCOPED_TRACE(k.what);
        const wire::Packet want = reference(k.start, k.end, k.stock);
        ASSERT_EQ(code(call(*admin, 1122, {posttest::kAdmin, co, 1, k.start, k.end, k.stock, 1})), want.rows.size());
        const wire::Reply p = pull(*admin);
        ASSERT_TRUE(p.packet);
        const wire::Packet& pk = *p.packet;
        // The description of the columns has to match too, including for the case that finds
        // nothing, where there are no rows to tell the types from.
        ASSERT_EQ(pk.fields.size(), want.fields.size());
        for (qsizetype f = 0; f < pk.fields.size(); ++f) {
            EXPECT_EQ(pk.fields[f].name, want.fields[f].name);
            EXPECT_EQ(pk.fields[f].type, want.fields[f].type) << want.fields[f].name.toStdString();
            EXPECT_EQ(pk.fields[f].size, want.fields[f].size) << want.fields[f].name.toStdString();
        }
        expectSameRows(pk, want);
    };
    for (const auto& k : cases)
        compare(k);
    // A figure that is not a number is summed by SQL as it was.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_StockMove(WareID, StockID, CompanyID, StockKind, BillType, Date, Quantity, SumTo) "
                                        "VALUES('%1', '%2', '%3', 0, 112, '%4', NULL, 1)")
                             .arg(ware(2), lo, co, mar)));
    // The row just added has no quantity, so its sum is NULL and not 0. The type check in
    // expectSameRows tells the two apart.
    compare(cases[0]);
    // The awkward order is in the data: in stored order goods 1's ins in the period come to 2e17.
    const wire::Packet period = reference(from, to, QString());
    bool seen = false;
    for (const QVariantList& r : period.rows)
        if (r[0].toString() == ware(1) && r[1].toInt() == 112 && r[2].toDouble() > 0) {
            // In index order this is 1 + 1e17 + 1e17, where the 1 is lost. The rows of the other
            // company and stock kind, 50 and 60, are filtered out, and the -1e17 rows belong to
            // the outs.
            EXPECT_EQ(r[2].toDouble(), 2e17);
            seen = true;
        }
    // Without this, a period in which the row was never found would pass the loop unnoticed.
    EXPECT_TRUE(seen);
}

// Every goods' stock in the virtual stock is summed in memory from the journal; the rows must be
// what the statement that summed it gave. Only the goods with drafts or orders are looked up for
// the virtual goods alone: the same rows as the statement that read every goods to find them, a
// goods whose drafts add up to nothing left out.
TEST_F(StockQuery, VirtualStockMatchesTheStatement)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // The bills here are saved in state 1 and never posted, so they stay drafts and leave the
    // stock alone. postBills used state 3 for the purchase it posted.
    const qint64 sale = client->saveMaster(115, 1, md.customer, md.warehouse, 20);
    ASSERT_GT(sale, 0);
    ASSERT_GE(client->saveGoodsLine(sale, 115, md.customer, md.warehouse, {ware(0), 2, 10, 20}), 0);
    ASSERT_GE(client->saveGoodsLine(sale, 115, md.customer, md.warehouse, {ware(1), 3, 2, 6}), 0);
    const qint64 buy = client->saveMaster(112, 1, md.supplier, md.warehouse, 6);
    ASSERT_GT(buy, 0);
    // This purchase of 3 offsets the 3 of goods 1 in the draft sale above. Goods 1 has drafts but
    // a draft sum of 0, so it belongs in the full list and not among the virtual goods.
    ASSERT_GE(client->saveGoodsLine(buy, 112, md.supplier, md.warehouse, {ware(1), 3, 2, 6}), 0);
    admin = login(posttest::kAdmin, QString());
    const QString co = posttest::kCompany;
    addAwkwardJournal();
    store::Stmt deep(db->handle(), QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                                  "VALUES(?, '000010000100001', 'DEEP', '深层商品', 0, 4)"));
    deep.bindAll({kDeepGoods});
    deep.step();
    ASSERT_TRUE(deep.error().isEmpty()) << deep.error().toStdString();
    // A number in a text column and a NULL: the report has to give both as the text the reference
    // reads from them.
    store::Stmt odd(db->handle(), QStringLiteral("UPDATE AAAAAFT SET CodeName = 17, Standard = NULL WHERE SelfID = ?"));
    odd.bindAll({ware(2)});
    odd.step();
    const auto reference = [&](bool all) {
        wire::Packet want;
        const QString rate = QStringLiteral("(CASE WHEN l.UnitRate > 0 THEN l.UnitRate ELSE 1 END)");
        // The drafts count by bill type, with the outgoing types negative, so the sale of 2 gives
        // goods 0 a draft quantity of -2. An order counts with what is still open, and never below
        // 0 when more was delivered than ordered. A unit rate that is NULL, 0 or negative counts
        // as 1.
        store::Stmt q(db->handle(), QStringLiteral(
            "WITH d AS (SELECT l.WareID, SUM(CASE WHEN l.BillType IN (113, 115, 121, 225, 226) THEN -1 ELSE 1 END * ABS(l.Quantity) * %1) AS Q, "
            "SUM(CASE WHEN l.BillType IN (113, 115, 121, 225, 226) THEN -1 ELSE 1 END * ABS(l.ReferQuantity)) AS R "
            "FROM AAAAAAR l JOIN AAAAABG m ON m.BillID = l.BillID WHERE m.Draft = 1 "
            "AND l.BillType IN (112, 113, 115, 116, 121, 122, 224, 225, 226, 227) AND m.CompanyID = ?1 GROUP BY l.WareID), "
            "o AS (SELECT l.WareID, SUM(CASE WHEN m.BillType = 111 THEN MAX(ABS(l.Quantity) - IFNULL(l.ToQuantity, 0), 0) * %1 ELSE 0 END) AS JQ, "
            "SUM(CASE WHEN m.BillType = 114 THEN MAX(ABS(l.Quantity) - IFNULL(l.ToQuantity, 0), 0) * %1 ELSE 0 END) AS XQ "
            "FROM AAAAAAX l JOIN AAAAABJ m ON m.BillID = l.BillID WHERE m.BillType IN (111, 114) AND m.Draft = 0 "
            "AND IFNULL(m.OldAbolish, '') <> 'T' AND IFNULL(l.OldAbolish, '') <> 'T' AND m.CompanyID = ?1 GROUP BY l.WareID), "
            "s AS (SELECT WareID, SUM(Quantity) AS Q, SUM(ReferQuantity) AS R FROM SRV_StockMove WHERE StockKind = 0 AND CompanyID = ?1 GROUP BY WareID) "
            "SELECT g.CodeName, g.LongName, g.Standard, g.WareType, g.BarCode, IFNULL(s.Q, 0), IFNULL(s.R, 0), IFNULL(d.Q, 0), "
            "IFNULL(d.R, 0), IFNULL(o.JQ, 0), 0.0, IFNULL(o.XQ, 0), 0.0, g.IndexID, g.SelfID FROM AAAAAFT g "
            "LEFT JOIN s ON s.WareID = g.SelfID LEFT JOIN d ON d.WareID = g.SelfID LEFT JOIN o ON o.WareID = g.SelfID "
            "WHERE g.SelfID <> '00000' AND IFNULL(g.NodeSum, 0) = 0 AND IFNULL(g.deleted, 0) = 0 AND IFNULL(g.IsServiceWare, 0) = 0 %2"
            "ORDER BY g.SelfID").arg(rate, all ? QString() : QStringLiteral("AND (IFNULL(d.Q, 0) <> 0 OR IFNULL(o.JQ, 0) <> 0 OR IFNULL(o.XQ, 0) <> 0) ")));
        q.bindAll({co});
        const server::bills::Decimals dec = server::bills::Decimals::read(db->handle());
        while (q.step()) {
            QVariantList row;
            for (int i = 0; i < 5; ++i)
                row << q.text(i);
            // Columns 5 to 12 are quantities and are rounded; the two constant 0.0 columns among
            // them keep their place and their type. After them come the numeric ID and the goods
            // ID, which the last check of this test reads at index 14.
            for (int i = 5; i < 13; ++i)
                row << server::bills::roundTo(q.real(i), dec.qty);
            row << q.integer(13) << q.text(14);
            want.rows.append(row);
        }
        EXPECT_TRUE(q.error().isEmpty()) << q.error().toStdString();
        return want;
    };
    const QString from = QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate);
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "every goods" : "the virtual goods");
        const wire::Packet want = reference(all);
        // A lower bound on the reference itself, so that two empty lists cannot pass as a match.
        ASSERT_GE(want.rows.size(), all ? 3 : 1);
        // The last argument but one switches between every goods and the virtual goods alone.
        ASSERT_EQ(code(call(*admin, 1155, {posttest::kAdmin, co, 1, from, from, QStringLiteral("VirtualInventory"), QString(), QString(),
                                           QString(), QString(), all ? 1 : 0, 0})),
                  want.rows.size());
        const wire::Reply p = pull(*admin);
        ASSERT_TRUE(p.packet);
        // The rows are compared in order as well, so the report has to come sorted by goods ID.
        expectSameRows(*p.packet, want);
        if (!all)
            EXPECT_EQ(want.rows[0].value(14).toString(), ware(0));
    }
}

} // namespace

namespace {

// The sales discount statistics read the passing bills first and then their lines in the goods
// index's order: the same rows as the statement that joined the bill and the goods to every
// line, over sales from two warehouses, a draft, a reversed sale and its red copy, and with the
// warehouse and partner conditions.
TEST_F(StockQuery, SalesDiscountMatchesTheStatementThatJoinedEachLine)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Goods 0 is sold in several places on purpose: 7 from postBills, 1 here and 0.5 in the next
    // bill. That makes 8.5 over every sale, 1 for the second warehouse and 8 for the one customer,
    // so each condition gives another figure.
    ASSERT_EQ(client->sendBill(115, md.customer, second, {{ware(0), 1, 9, 9}, {oil, 2, 4.5, 9}}).code, 0);
    // The supplier is the buyer here, which gives the partner condition a sale to leave out.
    ASSERT_EQ(client->sendBill(115, md.supplier, md.warehouse, {{ware(1), 3, 2, 6}, {ware(0), 0.5, 11, 5.5}}).code, 0);
    qint64 reversed = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{ware(1), 1, 3, 3}}, 0, &reversed).code, 0);
    // Reversing needs the ID that sendBill wrote into reversed.
    ASSERT_EQ(client->reverse(reversed).code, 0);
    // Saved but not posted, so it must not count. Its 2 units would lift goods 0 from 8.5 to 10.5.
    const qint64 draft = client->saveMaster(115, 1, md.customer, md.warehouse, 20);
    ASSERT_GT(draft, 0);
    ASSERT_GE(client->saveGoodsLine(draft, 115, md.customer, md.warehouse, {ware(0), 2, 10, 20}), 0);
    admin = login(posttest::kAdmin, QString());
    const QString co = posttest::kCompany, today = QDate::currentDate().toString(Qt::ISODate);
    const QString from = QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate);
    const struct {
        const char* what;
        QString partner, stock;
    } cases[] = {{"every sale", QString(), QString()}, {"one warehouse", QString(), second}, {"one partner", md.customer, QString()}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The first three values serve the dates and the company. The optional conditions go in
        // after them, partner before warehouse, in the order in which their placeholders appear in
        // the text.
        QVariantList b{from, today, co};
        QString w;
        if (!k.partner.isEmpty()) {
            w += QStringLiteral(" AND substr(M.ClientID, 1, length(?)) = ?");
            b << k.partner << k.partner;
        }
        if (!k.stock.isEmpty()) {
            w += QStringLiteral(" AND substr(L.StockID, 1, length(?)) = ?");
            b << k.stock << k.stock;
        }
        // The sums are negated because the lines of a sale carry negative figures, while the
        // report shows sales as positive.
        store::Stmt q(db->handle(),
                      QStringLiteral("SELECT g.CodeName, g.LongName, -SUM(L.Quantity), -SUM(L.ReferQuantity), -SUM(L.SumTo), -SUM(L.DiscountSumTo), "
                                     "-SUM(L.TaxAtion), -SUM(L.TaxSumTo), -SUM(L.CostSumTo) FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID "
                                     "JOIN AAAAAFT g ON g.SelfID = L.WareID WHERE M.Draft = 2 AND M.StageID IS NULL AND L.Orientation = 1001 "
                                     "AND IFNULL(L.WareID, '') <> '' AND substr(M.Date, 1, 10) BETWEEN ? AND ? AND M.CompanyID = ?%1 "
                                     "GROUP BY L.WareID ORDER BY g.SelfID")
                          .arg(w));
        q.bindAll(b);
        QList<QVariantList> want;
        while (q.step()) {
            QVariantList row{q.text(0), q.text(1)};
            for (int i = 2; i < 9; ++i)
                row << q.real(i);
            want << row;
        }
        ASSERT_TRUE(q.error().isEmpty()) << q.error().toStdString();
        // Each condition has to leave some sales, or the comparison would hold for nothing.
        ASSERT_FALSE(want.isEmpty());
        ASSERT_EQ(code(call(*admin, 1155, {posttest::kAdmin, co, 1, from, today, QStringLiteral("SalesDiscount"), k.partner, QString(),
                                           QString(), k.stock, 1, 0})),
                  want.size());
        const wire::Reply p = pull(*admin);
        ASSERT_TRUE(p.packet);
        ASSERT_EQ(p.packet->rows.size(), want.size());
        // The names are in the order of the reference columns, so index i stands for the same
        // figure on both sides.
        const QStringList names{QStringLiteral("CodeName"), QStringLiteral("LongName"), QStringLiteral("Quantity"), QStringLiteral("ReferQuantity"),
                                QStringLiteral("SumTo"), QStringLiteral("DiscountSumTo"), QStringLiteral("TaxAtion"), QStringLiteral("TaxSumTo"),
                                QStringLiteral("CostSumTo")};
        for (qsizetype r = 0; r < want.size(); ++r)
            for (int i = 0; i < names.size(); ++i) {
                // The field is searched by name, so the report is free to add columns or order
                // them differently. A name that is not found stops the test before the row is read
                // at that index.
                qsizetype f = 0;
                while (f < p.packet->fields.size() && p.packet->fields[f].name != names[i])
                    ++f;
                ASSERT_LT(f, p.packet->fields.size()) << names[i].toStdString();
                const QVariant got = p.packet->rows[r][f];
                // The two name columns are compared as text and the sums exactly, since the lines
                // are meant to be added up in the same order.
                if (i < 2)
                    EXPECT_EQ(got.toString(), want[r][i].toString()) << r << ' ' << i;
                else
                    EXPECT_EQ(got.toDouble(), want[r][i].toDouble()) << r << ' ' << i;
            }
    }
}

// 30588, the cost price of F6: the goods' stock quantity and book amount in one warehouse or in
// all; only for an operator with the cost right, and only as himself.
TEST_F(StockQuery, StockAmountOfOneGoodsNeedsTheCostRight)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // The call answers through its own arguments: the quantity comes back in slot 10 and the
    // amount in slot 12, both sent as 0. The user is a parameter so that a session can also be
    // tried with an ID that is not its own.
    const auto amount = [&](wire::Channel& ch, const QString& user, const QString& stock) {
        return call(ch, 30588, {user, QString(), posttest::kStockAccount, ware(0), QString(), QString(), stock, QString(),
                                QString(), QString(), 0.0, 0.0, 0.0, 0});
    };
    // An empty warehouse means all of them: 8 + 2 = 10 and 48 + 14 = 62.
    const struct {
        QString stock;
        double qty, amount;
    } cases[] = {{md.warehouse, 8, 48}, {second, 2, 14}, {QString(), 10, 62}};
    auto adminCh = login(posttest::kAdmin, QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock.toStdString());
        const wire::Reply r = amount(*adminCh, posttest::kAdmin, c.stock);
        // Success is 0 here, not a row count as with the reports.
        ASSERT_EQ(code(r), 0) << r.error.toStdString();
        EXPECT_DOUBLE_EQ(r.args.value(10).toDouble(), c.qty);
        EXPECT_DOUBLE_EQ(r.args.value(12).toDouble(), c.amount);
    }
    auto clerkCh = clerk({{421, 1}});
    const wire::Reply refused = amount(*clerkCh, kClerk, md.warehouse);
    // The two refusals differ: without the cost right the call runs and returns -1 with the amount
    // left at 0, while a foreign operator ID gives an error text.
    EXPECT_EQ(code(refused), -1);
    EXPECT_DOUBLE_EQ(refused.args.value(12).toDouble(), 0) << "no amount without the cost right";
    EXPECT_FALSE(amount(*clerkCh, posttest::kAdmin, md.warehouse).error.isEmpty()) << "another operator's ID is refused";
}

} // namespace
