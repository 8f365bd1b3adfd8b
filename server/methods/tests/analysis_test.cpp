// The sales and purchase analysis (1273) over an in-process connection, on bills that real
// postings wrote: the detail lines and their totals, the returns, bill-type and class sums of the
// statistics, the distributions over warehouses with their object limit, the replenishment and
// overstock lists, the purchase money kept back without the cost right and the refusals.
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>

namespace server::analysis {
bool& detailNameMaps();
int& detailFastGaveUp();
bool& billsTestedOnce();
}

namespace {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }

class Analysis : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        g0 = md.goods[0];
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("饮料")}}, &drinks);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("可乐")}}, &g1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("雪碧")}}, &g2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &w2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Purchases into both warehouses and a return of two; sales out of both and a return of one.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{g0, 10, 5, 50}, {g1, 20, 2, 40}, {g2, 5, 4, 20}}).code, 0);
        ASSERT_EQ(client->sendBill(112, md.supplier, w2, {{g1, 6, 2, 12}}).code, 0);
        ASSERT_EQ(client->sendBill(113, md.supplier, md.warehouse, {{g1, 2, 2, 4}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{g0, 4, 10, 40}, {g1, 8, 3, 24}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, w2, {{g1, 3, 3, 9}}).code, 0);
        ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{g0, 1, 10, 10}}).code, 0);
    }

    struct Result {
        qint64 code = -999;
        QString error;
        QList<QVariantMap> rows;
        QStringList fields;
    };

    struct Ask {
        QString kind, classId, stock, goods, employee, partner;
        int planNumber = 0;
        QString basis, planDate, cardNo;
        QString begin = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        QString end = QDate::currentDate().toString(Qt::ISODate);
    };

    Result analyse(wire::Channel& ch, const QString& user, const Ask& a)
    {
        Result out;
        const wire::Reply r = call(ch, 1273, {user, QString(), 0, a.classId, a.kind, a.begin, a.end, a.stock, a.goods, a.employee,
                                              a.partner, a.planNumber, a.basis, a.planDate, a.cardNo, 0});
        out.error = r.error;
        out.code = r.args.isEmpty() ? -999 : r.args.last().toLongLong();
        if (!r.error.isEmpty() || out.code != 0)
            return out;
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = ch.call(pull);
        if (!p.packet)
            return out;
        for (const wire::Field& f : p.packet->fields)
            out.fields << f.name;
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out.rows << m;
        }
        return out;
    }
    Result analyse(const Ask& a) { return analyse(*admin, posttest::kAdmin, a); }

    static QVariantMap rowOf(const Result& r, const QString& key, const QString& id)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(key).toString() == id)
                return m;
        return {};
    }

    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& rights)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(rights)});
        ins.step();
        return login(QStringLiteral("00001"), QStringLiteral("pw"));
    }

    // Each kind's detail list with its names read from the maps gives the packet of the joined
    // statement, at least `lines` long, and the fast read never gives up.
    void expectNamesFromMapsAsJoined(std::initializer_list<const char*> kinds, const QString& from, const QString& to, int lines)
    {
        bool& maps = server::analysis::detailNameMaps();
        const int gaveUp = server::analysis::detailFastGaveUp();
        for (const char* kind : kinds) {
            SCOPED_TRACE(kind);
            maps = false;
            const QStringList joined = detailPacket(kind, from, to);
            maps = true;
            const QStringList here = detailPacket(kind, from, to);
            EXPECT_EQ(here, joined);
            EXPECT_GT(joined.size(), lines);
        }
        EXPECT_EQ(server::analysis::detailFastGaveUp(), gaveUp);
        maps = true;
    }

    // The pulled packet of a detail list as text: each field with its type and size, each value
    // with its type.
    QStringList detailPacket(const char* kind, const QString& from, const QString& to)
    {
        QStringList out;
        const wire::Reply r = call(*admin, 1273, {posttest::kAdmin, QString(), 0, QString(), QLatin1String(kind), from, to, QString(),
                                                  QString(), QString(), QString(), 0, QString(), QString(), QString(), 0});
        out << r.error;
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = admin->call(pull);
        if (!p.packet)
            return out << QStringLiteral("no packet");
        for (const wire::Field& f : p.packet->fields)
            out << QStringLiteral("%1:%2:%3").arg(f.name).arg(int(f.type)).arg(f.size);
        for (const QVariantList& row : p.packet->rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << QString::fromLatin1(v.typeName()) + QLatin1Char('=') + v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    posttest::MasterData md;
    QString g0, g1, g2, drinks, w2;
    std::unique_ptr<BillClient> client;
};

// The detail lists: one row per posted line of the side, grouped by the kind's object, with sales
// counted positive and returns negative, so the totals are those of the posted bills.
TEST_F(Analysis, DetailListsHoldEveryPostedLineOfTheirSideGroupedByTheirObject)
{
    struct Case {
        const char* kind;
        const char* group;
        int lines;
        double quantity, amount;
    } cases[] = {
        {"M", "WareID", 4, 4 - 1 + 8 + 3, 40 - 10 + 24 + 9},
        {"7", "StockID", 4, 14, 63},
        {"N", "ClientID", 4, 14, 63},
        {"0", "WareID", 5, 10 + 20 + 5 + 6 - 2, 50 + 40 + 20 + 12 - 4},
        {"V", "StockID", 5, 39, 118},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        const Result r = analyse({QLatin1String(k.kind)});
        ASSERT_EQ(r.code, 0) << r.error.toStdString();
        ASSERT_EQ(r.rows.size(), k.lines);
        double q = 0, a = 0;
        QStringList order;
        for (const QVariantMap& m : r.rows) {
            q += m.value(QStringLiteral("Quantity")).toDouble();
            a += m.value(QStringLiteral("TaxSumTo")).toDouble();
            EXPECT_GT(m.value(QStringLiteral("BillID")).toLongLong(), 0);
            EXPECT_FALSE(m.value(QStringLiteral("BillTypeLongName")).toString().isEmpty());
            order << m.value(QLatin1String(k.group)).toString();
        }
        EXPECT_DOUBLE_EQ(q, k.quantity);
        EXPECT_DOUBLE_EQ(a, k.amount);
        QStringList sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(order, sorted) << "the lines of one object stand together";
        // Within an object the lines follow their day and bill; the list's own ordering column
        // does not travel.
        for (int i = 1; i < r.rows.size(); ++i) {
            const QVariantMap& before = r.rows[i - 1];
            const QVariantMap& after = r.rows[i];
            if (before.value(QLatin1String(k.group)) != after.value(QLatin1String(k.group)))
                continue;
            const auto day = [](const QVariantMap& m) {
                return qMakePair(m.value(QStringLiteral("SellDATE")).toString(), m.value(QStringLiteral("BillID")).toLongLong());
            };
            EXPECT_LE(day(before), day(after)) << i;
        }
        EXPECT_FALSE(r.fields.contains(QStringLiteral("DetailRank")));
    }
    // A warehouse condition keeps only that warehouse's lines; the return shows negative.
    Ask one{QStringLiteral("M")};
    one.stock = md.warehouse;
    const Result r = analyse(one);
    ASSERT_EQ(r.rows.size(), 3);
    const QVariantMap back = rowOf(r, QStringLiteral("BillType"), QStringLiteral("116"));
    EXPECT_DOUBLE_EQ(back.value(QStringLiteral("Quantity")).toDouble(), -1);
    EXPECT_DOUBLE_EQ(back.value(QStringLiteral("Price")).toDouble(), 10);
    EXPECT_EQ(back.value(QStringLiteral("BillTypeLongName")).toString(), u("销售退货单"));
    // A period before the bills holds nothing.
    Ask early{QStringLiteral("M")};
    early.begin = early.end = QDate::currentDate().addDays(-10).toString(Qt::ISODate);
    EXPECT_TRUE(analyse(early).rows.isEmpty());
}

// A goods list walks the lines in goods order and a warehouse list walks the bills: both must hold
// the same lines with the same values, on the sales and on the purchase side.
TEST_F(Analysis, GoodsDetailListsHoldTheLinesTheWarehouseListsHold)
{
    const auto lines = [](const Result& r) {
        QStringList out;
        for (const QVariantMap& m : r.rows) {
            QStringList cells;
            for (const char* f : {"BillID", "BillType", "SellDATE", "Number", "WareCodeName", "StockLongName", "UnitName", "Quantity",
                                  "ReferQuantity", "Price", "TaxSumTo", "DiscountSumTo", "Memo"})
                cells << m.value(QLatin1String(f)).toString();
            out << cells.join(QLatin1Char('|'));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const auto& pair : {std::pair{"M", "7"}, std::pair{"0", "V"}}) {
        SCOPED_TRACE(pair.first);
        const Result byGoods = analyse({QLatin1String(pair.first)}), byStock = analyse({QLatin1String(pair.second)});
        ASSERT_EQ(byGoods.code, 0) << byGoods.error.toStdString();
        ASSERT_EQ(byStock.code, 0) << byStock.error.toStdString();
        EXPECT_FALSE(byGoods.rows.isEmpty());
        EXPECT_EQ(lines(byGoods), lines(byStock));
    }
}

// Statistics: a row per object of the class level, classes summing what lies under them; the list
// view lists the goods without classes.
TEST_F(Analysis, StatisticsSumReturnsAndBillTypesPerObjectAndClass)
{
    Ask sales{QStringLiteral("W")};
    sales.classId = QStringLiteral("00000");
    Result r = analyse(sales);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2);
    const QVariantMap own = rowOf(r, QStringLiteral("SelfID"), g0), cls = rowOf(r, QStringLiteral("SelfID"), drinks);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("SQuantity")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("STaxSumTo")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("TQuantity")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("TTaxSumTo")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("CJSumTo")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("TProportion")).toDouble(), 25);
    EXPECT_EQ(cls.value(QStringLiteral("NodeSum")).toInt(), 2);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("STaxSumTo")).toDouble(), 33);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("TTaxSumTo")).toDouble(), 0);
    // Into the class: its two goods, one of them never sold.
    sales.classId = drinks;
    r = analyse(sales);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].value(QStringLiteral("SelfID")).toString(), g1);
    // The list view: every goods with business, no class.
    Ask list{QStringLiteral("B")};
    list.classId = QStringLiteral("ALL_LIST");
    r = analyse(list);
    QStringList ids;
    for (const QVariantMap& m : r.rows)
        ids << m.value(QStringLiteral("SelfID")).toString();
    std::sort(ids.begin(), ids.end());
    QStringList expected{g0, g1, g2};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    const QVariantMap cola = rowOf(r, QStringLiteral("SelfID"), g1);
    EXPECT_DOUBLE_EQ(cola.value(QStringLiteral("BQuantity")).toDouble(), 26);
    EXPECT_DOUBLE_EQ(cola.value(QStringLiteral("TQuantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(cola.value(QStringLiteral("CJSumTo")).toDouble(), 48);
    // Bill-type groups: the total is the sum of the groups, a return counts negative.
    struct Group {
        const char* kind;
        const char* field;
        double value;
    } groups[] = {{"X", "TOSumJe", 68}, {"X", "RSumJe", 72}, {"X", "CTSumJe", -4}, {"X", "CTQuantity", -2},
                  {"S", "TOSumJe", 33}, {"S", "XTSumJe", 0},  {"S", "SQuantity", 11}};
    for (const Group& g : groups) {
        SCOPED_TRACE(std::string(g.kind) + " " + g.field);
        Ask t{QLatin1String(g.kind)};
        t.classId = QStringLiteral("00000");
        const QVariantMap m = rowOf(analyse(t), QStringLiteral("SelfID"), drinks);
        EXPECT_DOUBLE_EQ(m.value(QLatin1String(g.field)).toDouble(), g.value);
    }
    // Warehouses and partners as rows.
    Ask stocks{QStringLiteral("3")};
    stocks.classId = QStringLiteral("00000");
    r = analyse(stocks);
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("SelfID"), md.warehouse).value(QStringLiteral("CSumTo")).toDouble(), 64);
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("SelfID"), md.warehouse).value(QStringLiteral("DSumTo")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("SelfID"), w2).value(QStringLiteral("CSumTo")).toDouble(), 9);
    Ask partners{QStringLiteral("T")};
    partners.classId = QStringLiteral("00000");
    r = analyse(partners);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("CJSumTo")).toDouble(), 63);
}

// Distributions: three values per object in the window's object order, the total over all
// objects; more than 200 objects are refused with 2.
TEST_F(Analysis, DistributionsSpreadGoodsOverTheObjectsOfAClass)
{
    Ask d{QStringLiteral("C")};
    d.classId = QStringLiteral("00000");
    Result r = analyse(d);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    const int first = int(r.fields.indexOf(QStringLiteral("O1Quantity")));
    ASSERT_EQ(first, 12) << "twelve fixed fields come first";
    EXPECT_EQ(r.fields.mid(first, 6), QStringList({QStringLiteral("O1Quantity"), QStringLiteral("O1ReferQuantity"), QStringLiteral("O1SumTo"),
                                                   QStringLiteral("O2Quantity"), QStringLiteral("O2ReferQuantity"), QStringLiteral("O2SumTo")}));
    EXPECT_EQ(r.fields.mid(first + 6), QStringList({QStringLiteral("TotalQuantity"), QStringLiteral("TotalReferQuantity"),
                                                    QStringLiteral("TotalSumTo")}));
    const QVariantMap cls = rowOf(r, QStringLiteral("WareID1"), drinks);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("O1Quantity")).toDouble(), 8); // 总仓 before 分仓 by SelfID
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("O2Quantity")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("TotalSumTo")).toDouble(), 33);
    // One warehouse as the object class: its column only, the total still over every warehouse.
    d.stock = w2;
    r = analyse(d);
    ASSERT_EQ(r.code, 0);
    EXPECT_FALSE(r.fields.contains(QStringLiteral("O2Quantity")));
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("WareID1"), drinks).value(QStringLiteral("O1Quantity")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("WareID1"), drinks).value(QStringLiteral("TotalQuantity")).toDouble(), 11);
    // 201 warehouses are too many columns.
    for (int i = 0; i < 200; ++i) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("W%1").arg(i)}}, &id);
    }
    d.stock.clear();
    EXPECT_EQ(analyse(d).code, 2);
}

// The stock lists: the plan buys up to the chosen basis, the overstock is what lies above it.
TEST_F(Analysis, ReplenishmentAndOverstockFollowTheirBasis)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFE(StockID, WareId, WarningUp, WarningDown) VALUES('%1', '%2', 20, 3)")
                             .arg(md.warehouse, g0)));
    Ask plan{QStringLiteral("D")};
    plan.begin = plan.end = QString();
    plan.basis = u("库存上限");
    plan.planNumber = 7;
    plan.planDate = QDate::currentDate().toString(Qt::ISODate);
    plan.goods = g0;
    Result r = analyse(plan);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("Quantity")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("NeedQuantity")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("PlanQuantity")).toDouble(), 13);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("PlanMoney")).toDouble(), 65);
    // Today's sales times seven days: 3 sold, 21 needed, 14 to buy.
    plan.basis = u("当日销量");
    r = analyse(plan);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("NeedQuantity")).toDouble(), 21);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("PlanQuantity")).toDouble(), 14);
    Ask over{QStringLiteral("E")};
    over.begin = over.end = QString();
    over.basis = u("自定义");
    over.planNumber = 2;
    over.goods = g0;
    r = analyse(over);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("OverStockQuantity")).toDouble(), 5);
    EXPECT_NEAR(r.rows[0].value(QStringLiteral("OverStockMoney")).toDouble(), 25, 1e-6);
    over.basis = u("库存下限");
    EXPECT_DOUBLE_EQ(analyse(over).rows.value(0).value(QStringLiteral("OverStockQuantity")).toDouble(), 4);
    over.basis = u("不存在");
    EXPECT_EQ(analyse(over).code, -1);
}

// Bad requests and rights: the server decides, whatever the window shows.
TEST_F(Analysis, RefusesBadRequestsAndKeepsPurchaseMoneyWithoutTheCostRight)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* begin;
    } cases[] = {{"letter O is no kind", "O", "2026-01-01"}, {"two letters", "MM", "2026-01-01"}, {"no letter", "", "2026-01-01"},
                 {"a period that is no date", "M", "yesterday"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Ask a{QLatin1String(k.kind)};
        a.begin = QLatin1String(k.begin);
        const Result r = analyse(a);
        EXPECT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.code, -1);
    }
    auto ch = clerk({{475, 1}, {477, 1}});
    Result r = analyse(*ch, QStringLiteral("00001"), {QStringLiteral("W")});
    EXPECT_FALSE(r.error.isEmpty()) << "sales returns need right 474";
    // Purchases without right 529: quantities as they are, money kept back.
    Ask list{QStringLiteral("B")};
    list.classId = QStringLiteral("ALL_LIST");
    r = analyse(*ch, QStringLiteral("00001"), list);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    const QVariantMap cola = rowOf(r, QStringLiteral("SelfID"), g1);
    EXPECT_DOUBLE_EQ(cola.value(QStringLiteral("BQuantity")).toDouble(), 26);
    EXPECT_DOUBLE_EQ(cola.value(QStringLiteral("BTaxSumTo")).toDouble(), 0);
    r = analyse(*ch, QStringLiteral("00001"), {QStringLiteral("0")});
    ASSERT_FALSE(r.rows.isEmpty());
    for (const QVariantMap& m : r.rows) {
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("TaxSumTo")).toDouble(), 0);
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Price")).toDouble(), 0);
    }
    // Another operator's ID is not the clerk's to send.
    EXPECT_FALSE(analyse(*ch, posttest::kAdmin, {QStringLiteral("0")}).error.isEmpty());
}

// Exchanges: the lines of a sales exchange counted by their stock direction, goods taken back as
// 销售换入 and goods given out as 销售换出, with the totals of all exchanges.
TEST_F(Analysis, ExchangeStatisticsCountTheExchangedGoodsByDirection)
{
    // The first grid takes goods back from the customer, the second gives others out.
    const qint64 id = client->saveMaster(120, 3, md.customer, md.warehouse, 0);
    ASSERT_GT(id, 0);
    ASSERT_GE(client->saveGoodsLine(id, 120, md.customer, md.warehouse, GoodsLine{g0, 2, 10, 20}), 0);
    QVariantList in = client->goodsLineArgs(id, 120, md.customer, md.warehouse, GoodsLine{g1, 1, 3, 3});
    in[30] = 1002;
    ASSERT_GE(client->call(1007, in).value(71).toLongLong(), 0);
    ASSERT_EQ(client->post(id, 120).code, 0);
    Ask a{QStringLiteral("G")};
    a.classId = QStringLiteral("00000");
    const Result r = analyse(a);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    const QVariantMap own = rowOf(r, QStringLiteral("SelfID"), g0), cls = rowOf(r, QStringLiteral("SelfID"), drinks);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("BQuantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("BTaxSumTo")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("CQuantity")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("BDQuantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("CQuantity")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("CETaxSumTo")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("DQuantity")).toDouble() + cls.value(QStringLiteral("EQuantity")).toDouble(), 0);
    // The type analysis of sales counts the exchange under 换货销售: goods taken back reduce the sales.
    Ask t{QStringLiteral("S")};
    t.classId = QStringLiteral("00000");
    const QVariantMap types = rowOf(analyse(t), QStringLiteral("SelfID"), g0);
    EXPECT_DOUBLE_EQ(types.value(QStringLiteral("HQuantity")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(types.value(QStringLiteral("TOQuantity")).toDouble(),
                     types.value(QStringLiteral("SQuantity")).toDouble() + types.value(QStringLiteral("XTQuantity")).toDouble() +
                         types.value(QStringLiteral("HQuantity")).toDouble());
}

// The employee of a bill and its member card group the employee and card kinds.
TEST_F(Analysis, EmployeeAndMemberCardKindsGroupByTheBillsEmployeeAndCard)
{
    QString clerk;
    schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("张三")}}, &clerk);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(CardNo, HolderName, CardState) VALUES('C001', '%1', 1)").arg(u("李四"))));
    const qint64 card = scalar(QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = 'C001'")).toLongLong();
    // A sale of the clerk's on the card; the fixture's master carries neither, so the draft gets
    // them before it is posted.
    const qint64 id = client->saveMaster(115, 3, md.customer, md.warehouse, 30);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET PersonID = '%1', VipCardID = %2 WHERE BillID = %3").arg(clerk).arg(card).arg(id)));
    ASSERT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, GoodsLine{g0, 3, 10, 30}), 0);
    ASSERT_EQ(client->post(id, 115).code, 0);
    Ask byClerk{QStringLiteral("6")};
    byClerk.employee = clerk;
    Result r = analyse(byClerk);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].value(QStringLiteral("PersonLongName")).toString(), u("张三"));
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("Quantity")).toDouble(), 3);
    Ask stat{QStringLiteral("Y")};
    stat.classId = QStringLiteral("00000");
    r = analyse(stat);
    EXPECT_DOUBLE_EQ(rowOf(r, QStringLiteral("SelfID"), clerk).value(QStringLiteral("CSumTo")).toDouble(), 30);
    Ask cards{QStringLiteral("K")};
    r = analyse(cards);
    ASSERT_EQ(r.rows.size(), 1) << "only the lines of card sales";
    EXPECT_EQ(r.rows[0].value(QStringLiteral("CardName")).toString(), u("C001 李四"));
    cards.cardNo = QStringLiteral("C002");
    EXPECT_TRUE(analyse(cards).rows.isEmpty());
}

// A detail list asked for its first rows: those are the whole list's first rows, with the whole
// list's lines and groups beside them; a list no longer than asked for comes whole.
TEST_F(Analysis, ADetailListsFirstRowsAreTheWholeListsFirstWithItsLinesAndGroups)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, w2, {{g0, 1, 5, 5}, {g2, 2, 4.5, 9}}).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, w2, {{g2, 1, 6, 6}}).code, 0);
    const auto ask = [&](const char* kind, qint64 firstRows, qint64* whole, qint64* groups) {
        const QString from = QDate::currentDate().addDays(-1).toString(Qt::ISODate), to = QDate::currentDate().toString(Qt::ISODate);
        QVariantList args{posttest::kAdmin, QString(), 0, QString(), QLatin1String(kind), from, to, QString(), QString(), QString(),
                          QString(), 0, QString(), QString(), QString()};
        if (firstRows > 0)
            args << firstRows << 0;
        const wire::Reply r = call(*admin, 1273, args << 0);
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.args.value(r.args.size() - 1).toLongLong(), 0);
        if (groups)
            *groups = r.args.value(16).toLongLong();
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider");
        if (firstRows > 0) {
            pull.part = 0;
            pull.limit = firstRows;
        }
        const wire::Reply p = admin->call(pull);
        QStringList rows;
        if (!p.packet)
            return rows;
        QStringList fields;
        for (const wire::Field& f : p.packet->fields)
            fields << QStringLiteral("%1:%2").arg(f.name).arg(int(f.type));
        rows << fields.join(u'|');
        for (const QVariantList& row : p.packet->rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << QStringLiteral("%1:%2").arg(v.typeName(), v.toString());
            rows << cells.join(u'|');
        }
        if (whole)
            *whole = firstRows > 0 ? p.total : qint64(p.packet->rows.size());
        return rows;
    };
    const struct {
        const char* kind;
        const char* group;
    } kinds[] = {{"0", "WareID"}, {"4", "ClientID"}, {"9", "PersonID"}, {"V", "StockID"},
                 {"M", "WareID"}, {"N", "ClientID"}, {"6", "PersonID"}, {"7", "StockID"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        qint64 lines = 0;
        const QStringList whole = ask(k.kind, 0, &lines, nullptr);
        ASSERT_GT(lines, 3);
        // The groups as the window makes them: a run of lines of one object.
        const Result listed = analyse({QLatin1String(k.kind)});
        qint64 groups = 0;
        for (int i = 0; i < listed.rows.size(); ++i)
            groups += i == 0 || listed.rows[i].value(QLatin1String(k.group)) != listed.rows[i - 1].value(QLatin1String(k.group));
        for (const qint64 first : {qint64(1), qint64(3), lines, lines + 5}) {
            SCOPED_TRACE(first);
            qint64 told = -1, toldGroups = -1;
            const QStringList part = ask(k.kind, first, &told, &toldGroups);
            EXPECT_EQ(told, lines);
            EXPECT_EQ(toldGroups, groups);
            EXPECT_EQ(part, whole.mid(0, int(std::min(first, lines)) + 1));
        }
    }
}

// The statistics and distributions test each bill's conditions once, apart from its lines: every
// kind gives the packet the joined statement gave, on lines of an exchange bill and of another
// bill in both orientations, lines without a bill or of a missing one, a retail number in lower
// case, a stamp with a time, and with a partner, warehouse, goods or time condition; read whole
// or in ranges of the lines at once.
TEST_F(Analysis, StatisticsAndDistributionsTestEachBillOnceAsTheJoinDid)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString company = scalar(QStringLiteral("SELECT CompanyID FROM AAAAABG LIMIT 1")).toString();
    const QString sql = QStringLiteral(
        "INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, DateTimes, ClientID, PersonID, CompanyID) VALUES"
        " (9201, 119, 2, 'X-1', '%1', NULL, '%3', '00001', '%2'),"
        " (9202, 112, 2, 'P-2', '%1', '%1 08:30:00', '%3', NULL, '%2'),"
        " (9203, 115, 2, 'ls-3', '%1', '%1 23:59:59', '%4', '', '%2'),"
        " (9204, 120, 2, 'X-4', '%1', NULL, '%4', '00001', '%2'),"
        " (9205, 112, 1, 'D-5', '%1', NULL, '%3', NULL, '%2');"
        "INSERT INTO AAAAAAP(BillID, BillType, Date, WareID, StockID, Orientation, Quantity, ReferQuantity, SumTo, TaxSumTo) VALUES"
        " (9201, 119, '%1', '%5', '%6', 1002, -2, 1, -4, -4.5),"
        " (9201, 119, '%1', '%7', '%6', 1001, 3, 0, 6, 6.5),"
        " (9202, 112, '%1', '%5', '%6', 1002, 9, 0, 9, 9),"
        " (9202, 112, '%1', '%7', '%8', 1001, 1.25, 2, 2.5, 2.75),"
        " (NULL, 112, '%1', '%5', '%6', 1001, 100, 0, 100, 100),"
        " (9999, 112, '%1', '%5', '%6', 1001, 100, 0, 100, 100),"
        " (9202, 112, '%1', '', '%6', 1001, 100, 0, 100, 100),"
        " (9205, 112, '%1', '%5', '%6', 1001, 100, 0, 100, 100),"
        " (9202, 112, '%1', '%5', '%6', '1001', 0.5, 0, 0.5, 0.5);"
        "INSERT INTO AAAAABB(BillID, BillType, Date, WareID, StockID, Orientation, Quantity, ReferQuantity, SumTo, TaxSumTo) VALUES"
        " (9203, 115, '%1', '%5', '%6', 1001, -1, 0, -10, -11),"
        " (9204, 120, '%1', '%7', '%8', 1002, 2, 0, 8, 8),"
        " (9204, 120, '%1', '%5', '%6', 1001, -1, 0, -3, -3),"
        " (9203, 115, '%1', '%7', '%8', 1002, -5, 0, -5, -5);")
                            .arg(day, company, md.supplier, md.customer, g0, md.warehouse, g1, w2);
    QString error;
    ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    const auto packet = [&](const Ask& a) {
        const Result res = analyse(a);
        QStringList out{res.error, QString::number(res.code), res.fields.join(QLatin1Char(','))};
        for (const QVariantMap& m : res.rows) {
            QStringList cells;
            for (auto it = m.begin(); it != m.end(); ++it)
                cells << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value().typeName()) + QLatin1Char(':') + it.value().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    const char* const kinds[] = {"1", "2", "A", "B", "3", "T", "W", "Y", "I", "U", "X", "L", "S", "Z", "G", "P", "Q", "R",
                                 "5", "H", "J", "8", "C", "F"};
    const struct {
        QString stock, goods, partner, begin;
    } conditions[] = {{}, {md.warehouse, {}, {}, {}}, {{}, g1, {}, {}}, {{}, {}, md.supplier, {}}, {{}, {}, md.customer, day + u(" 08:30:00")}};
    bool& once = server::analysis::billsTestedOnce();
    for (const auto& cond : conditions)
        for (const char* kind : kinds) {
            SCOPED_TRACE(std::string(kind) + " " + cond.stock.toStdString() + "/" + cond.goods.toStdString() + "/" +
                         cond.partner.toStdString() + "/" + cond.begin.toStdString());
            Ask a{QLatin1String(kind)};
            a.classId = QStringLiteral("ALL_LIST");
            a.stock = cond.stock;
            a.goods = cond.goods;
            a.partner = cond.partner;
            if (!cond.begin.isEmpty())
                a.begin = cond.begin;
            once = false;
            const QStringList joined = packet(a);
            once = true;
            EXPECT_EQ(packet(a), joined);
            {
                // Read in ranges of the lines at once, ranges that split the bills and the goods.
                const server::md::ScopedBillRangesFrom ranges(1);
                EXPECT_EQ(packet(a), joined) << "in ranges";
            }
            // Rows for all but the employee kinds: the set has no employee records.
            if (cond.stock.isEmpty() && cond.goods.isEmpty() && cond.partner.isEmpty() && cond.begin.isEmpty() && !strchr("1YIZP", kind[0]))
                EXPECT_GT(joined.size(), 3) << joined.join(QLatin1Char('\n')).toStdString();
        }
    once = true;
}

// The detail lists read their names from maps made once per call; with the name tables joined
// as before, every kind gives the same packet (fields, their types and sizes, values and their
// types) on lines whose names are missing, null, a number, or fall back to the goods' unit, on
// an exchange bill's lines of both orientations and on lines left out by their orientation or
// their missing bill.
TEST_F(Analysis, DetailListsReadTheirNamesAsTheJoinedTablesGiveThem)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString company = scalar(QStringLiteral("SELECT CompanyID FROM AAAAABG LIMIT 1")).toString();
    const QString sql = QStringLiteral(
        "INSERT INTO AAAAAFT(SelfID, ParentID, LongName, CodeName, UnitName0) VALUES('77001', '00000', NULL, 'C-77', '%3');"
        "INSERT INTO AAAAABS(SelfID, LongName) VALUES('00077', 12);"
        "UPDATE AAAAABY SET CodeName = NULL WHERE SelfID = '%4';"
        "DELETE FROM AAAAABQ WHERE BillType = 150;"
        "INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, ClientID, PersonID, BranchID, CompanyID) VALUES"
        " (9101, 112, 2, 'N-1', '%1', '%4', NULL, '00077', '%2'),"
        " (9102, 150, 2, 'N-2', '%1', '99999', '88888', '', '%2'),"
        " (9103, 115, 2, 'LS-3', '%1', '%5', '', NULL, '%2'),"
        " (9104, 112, 2, 'N-4', NULL, NULL, '', '00077', '%2'),"
        " (9105, 115, 2, 'N-5', '2001-01-01', NULL, NULL, '', '%2'),"
        " (9106, 119, 2, 'X-6', '%1', '%4', '', '', '%2');"
        "INSERT INTO AAAAAAP(BillID, BillType, Date, WareID, StockID, UnitID, Orientation, Quantity, Price, SumTo, Memo) VALUES"
        " (9101, 112, '%1', '77001', '%6', '', 1001, 1.5, 2.25, 3.375, NULL),"
        " (9101, 112, '%1', '77002', NULL, NULL, 1001, 2, 1, 2, 'm'),"
        " (9102, 150, '%1', '77001', '99999', 'kg', 1001, -1, 3, -3, ''),"
        " (9104, 112, NULL, '77002', '%6', '', 1001, 4, 1, 4, 'n'),"
        " (9104, 112, NULL, '77001', '99999', '', 1001, 1, 1, 1, NULL),"
        " (9106, 119, '%1', '77001', '%6', '', 1002, -1, 1, -1, 'out'),"
        " (9106, 119, '%1', '77002', '%6', '', 1001, 1, 1, 1, 'in'),"
        " (9101, 112, '%1', '77002', '%6', '', 1002, 7, 1, 7, 'skip'),"
        " (9998, 112, '%1', '77002', '%6', '', 1001, 7, 1, 7, 'none');"
        "INSERT INTO AAAAABB(BillID, BillType, Date, WareID, StockID, UnitID, Orientation, Quantity, Price, SumTo) VALUES"
        " (9103, 115, '%1', '77001', '%6', NULL, 1001, -2, 4, -8),"
        " (9103, 115, '%1', '77002', '', '', 1001, -1, 1, -1),"
        " (9105, 115, '2001-01-01', '77002', NULL, '', 1001, -3, 1, -3);")
                            .arg(day, company, u("箱"), md.supplier, md.customer, md.warehouse);
    QString error;
    ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    const auto packet = [&](const char* kind, const QString& from, const QString& to) { return detailPacket(kind, from, to); };
    // Without a period the bills without a date come first and the old one next, for the lines
    // sorted here as for the statement's sort; none of these lists is left to the statement.
    bool& maps = server::analysis::detailNameMaps();
    const int gaveUp = server::analysis::detailFastGaveUp();
    for (const QString& from : {day, QString()})
        for (const char* kind : {"0", "4", "9", "V", "M", "N", "6", "7", "K"}) {
            SCOPED_TRACE(std::string(kind) + " from " + from.toStdString());
            const QString to = from.isEmpty() ? QString() : day;
            maps = false;
            const QStringList joined = packet(kind, from, to);
            maps = true;
            const QStringList looked = packet(kind, from, to);
            EXPECT_EQ(looked, joined);
            EXPECT_GT(joined.size(), kind[0] == 'K' ? 1 : 10) << joined.join(QLatin1Char('\n')).toStdString();
        }
    EXPECT_EQ(server::analysis::detailFastGaveUp(), gaveUp);
    maps = true;
    // The lines written here are among them, with their fallbacks.
    const Result byGoods = analyse({QStringLiteral("0")});
    const QVariantMap boxed = rowOf(byGoods, QStringLiteral("Number"), QStringLiteral("N-1"));
    EXPECT_EQ(boxed.value(QStringLiteral("UnitName")).toString(), u("箱"));
    EXPECT_EQ(rowOf(byGoods, QStringLiteral("Number"), QStringLiteral("N-2")).value(QStringLiteral("BillTypeLongName")).toString(), QString());
    const Result byPartner = analyse({QStringLiteral("4")});
    EXPECT_EQ(rowOf(byPartner, QStringLiteral("Number"), QStringLiteral("N-1")).value(QStringLiteral("BranchLongName")).toString(),
              QStringLiteral("12"));
    for (const char* memo : {"out", "in"})
        EXPECT_FALSE(rowOf(byPartner, QStringLiteral("Memo"), QLatin1String(memo)).isEmpty()) << memo;
    for (const char* memo : {"skip", "none"})
        EXPECT_TRUE(rowOf(byPartner, QStringLiteral("Memo"), QLatin1String(memo)).isEmpty()) << memo;
}

// The lines of one goods spread over bills whose IDs run against their dates, goods keys whose
// texts sort otherwise than their numbers, and one goods line by line in the units and warehouses
// whose names are made once per distinct value: the list sorted here and its names made once per
// key give the packet of the sorted, joined statement.
TEST_F(Analysis, DetailListsSortedHereAndNamedOncePerKeyMatchTheStatement)
{
    const QString company = scalar(QStringLiteral("SELECT CompanyID FROM AAAAABG LIMIT 1")).toString();
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    QString sql = QStringLiteral(
        "INSERT INTO AAAAAFT(SelfID, ParentID, LongName, CodeName, UnitName0) VALUES"
        " ('9', '00000', 'nine', 'C9', 'u9'), ('10', '00000', 'ten', 'C10', NULL), ('a', '00000', 'lower', NULL, 'ua'),"
        " ('B', '00000', NULL, 'CB', 'uB');"
        "INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, ClientID, PersonID, BranchID, CompanyID) VALUES"
        " (9201, 112, 2, 'S-1', '%1', '%3', '', '', '%2'), (9202, 112, 2, 'S-2', '%4', '%3', '', '', '%2'),"
        " (9203, 113, 2, 'S-3', '%1 08:00:00', '%3', '', '', '%2'), (9204, 112, 2, 'S-4', '%4', '%3', '', '', '%2');")
                      .arg(day, company, md.supplier, yesterday);
    // Each bill holds every goods twice, in two units and two warehouses, in an order of its own.
    const QStringList goods{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("a")};
    const QStringList units{QString(), QStringLiteral("kg"), QStringLiteral("NULL")};
    QStringList lines;
    int n = 0;
    for (const int bill : {9204, 9201, 9203, 9202})
        for (int i = 0; i < 8; ++i, ++n) {
            const QString unit = units[(n + i / 4) % 3];
            lines << QStringLiteral("(%1, 112, '%2', '%3', %4, %5, 1001, %6, 1, %6)")
                         .arg(bill)
                         .arg(day, goods[(n * 3 + i) % 4], i % 2 ? QStringLiteral("'%1'").arg(md.warehouse) : QStringLiteral("'%1'").arg(w2),
                              unit == QLatin1String("NULL") ? unit : QLatin1Char('\'') + unit + QLatin1Char('\''))
                         .arg(n + 1);
        }
    sql += QStringLiteral("INSERT INTO AAAAAAP(BillID, BillType, Date, WareID, StockID, UnitID, Orientation, Quantity, Price, SumTo) VALUES ") +
           lines.join(QStringLiteral(", ")) + QLatin1Char(';');
    QString error;
    ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    expectNamesFromMapsAsJoined({"0", "4", "9", "V"}, yesterday, day, 32);
}

// The goods, warehouse and unit names of a line are made once per key from the maps without SQL:
// names that are empty, null, blobs, texts that are not UTF-8 or numbers written as text, goods
// and warehouses missing, units null, '' or their own, give the cells of the joined statement on
// both sides; so do the lines' numbers, read together, when one of them is null or a text.
TEST_F(Analysis, DetailListsMakeTheLinesNamesAsTheStatementGivesThem)
{
    const QString company = scalar(QStringLiteral("SELECT CompanyID FROM AAAAABG LIMIT 1")).toString();
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const struct {
        const char *longName, *unitName, *stockName, *unit; // SQL values; a null goods name leaves the goods out
        bool goods;
    } cases[] = {
        {"''", "''", "''", "NULL", true},
        {"NULL", "NULL", "NULL", "''", true},
        {"x'6869'", "x''", "x'00'", "NULL", true},
        {"CAST(x'ff41' AS TEXT)", "CAST(x'c0' AS TEXT)", "CAST(x'e4b8' AS TEXT)", "''", true},
        {"12.5", "7", "3", "''", true},
        {"'箱装'", "'件'", "'库'", "'kg'", true},
        {"'x'", "'u'", "'s'", "''", false},
        {"'y'", "NULL", "'t'", "'盒'", false},
    };
    QString sql = QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, ClientID, PersonID, BranchID, CompanyID) VALUES"
                                 " (9301, 112, 2, 'P-1', '%1', '%2', '', '', '%3'), (9302, 115, 2, 'S-1', '%1', '%4', '', '', '%3');")
                      .arg(day, md.supplier, company, md.customer);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QString goods = QStringLiteral("9%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString stock = QStringLiteral("8%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        if (c.goods)
            sql += QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, LongName, CodeName, UnitName0) VALUES('%1', '00000', %2, 'C', %3);"
                                  "INSERT INTO AAAAAEO(SelfID, ParentID, LongName) VALUES('%4', '00000', %5);")
                       .arg(goods, QLatin1String(c.longName), QLatin1String(c.unitName), stock, QLatin1String(c.stockName));
        for (const char* table : {"AAAAAAP", "AAAAABB"})
            sql += QStringLiteral("INSERT INTO %1(BillID, BillType, Date, WareID, StockID, UnitID, Orientation, Quantity, Price, SumTo) VALUES"
                                  " (%2, %3, '%4', '%5', '%6', %7, 1001, %8, 1, %8), (%2, %3, '%4', '%5', '%6', %7, 1001, 1, %9, 2);")
                       .arg(QLatin1String(table), QLatin1String(table[5] == 'A' ? "9301" : "9302"), QLatin1String(table[5] == 'A' ? "112" : "115"),
                            day, goods, stock, QLatin1String(c.unit))
                       .arg(i + 1)
                       .arg(QLatin1String(i % 3 == 0 ? "2" : i % 3 == 1 ? "NULL" : "'n/a'"));
    }
    QString error;
    ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    expectNamesFromMapsAsJoined({"0", "4", "9", "V", "M", "N", "6", "7"}, day, day, int(2 * std::size(cases)));
}

} // namespace
