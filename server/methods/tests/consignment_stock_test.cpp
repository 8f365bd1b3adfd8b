// The consignment stock read back after real consignment postings: the stock per partner and
// goods with class rows, the partners' delivered, settled and returned amounts (opening +
// delivered - settled - returned = unsettled), the ledger of a goods or class with its balances
// at the period end, the stock-check list, and the rights the server decides.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>
#include <QVariantMap>

#include <array>

namespace consignstocktest {

using methodtest::rightsText;
using posttest::BillClient;
using posttest::kAdmin;
using posttest::kCompany;

const QString kConsignOut = QStringLiteral("9999900002");
const QString kConsignIn = QStringLiteral("9999900003");

class ConsignmentStockMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        QString err;
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), QStringLiteral("配件类")}}, &goodsClass, &err),
                  0);
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), goodsClass, {{QStringLiteral("LongName"), QStringLiteral("机油")}},
                                        &oil, &err),
                  0);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {oil, 10, 5, 50}}).code, 0);
        // To the agent: 4 of goods 0 at 10.00 and 3 of the oil at 20.00; 1 of goods 0 settled
        // for 10.00 and 1 back at 10.00. From the principal: 5 of goods 1 at 8.00.
        ASSERT_EQ(client->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {oil, 3, 20, 60}}).code, 0);
        ASSERT_EQ(client->sendBill(152, md.customer, QString(), {{md.goods[0], 1, 10, 10}}).code, 0);
        ASSERT_EQ(client->sendBill(153, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &returnBill).code, 0);
        ASSERT_EQ(client->sendBill(155, md.supplier, md.warehouse, {{md.goods[1], 5, 8, 40}}).code, 0);
    }

    // The rows prepared on QueryProvider by the call, as field maps.
    QList<QVariantMap> rows(wire::Channel& ch, int disp, const QVariantList& args, qint64* result = nullptr)
    {
        return pulledRows(ch, call(ch, disp, args), result);
    }
    static QVariantMap rowOf(const QList<QVariantMap>& list, const QString& field, const QString& value, int nodeSum = 0)
    {
        for (const QVariantMap& m : list)
            if (m.value(field).toString() == value && (m.value(QStringLiteral("NodeSum")).toInt() > 0) == (nodeSum > 0))
                return m;
        return {};
    }
    void addOperator(const QString& id, const QList<QPair<int, int>>& grants)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(QStringLiteral("pw")), rightsText(grants)});
        ins.step();
    }
    QList<QVariantMap> stock(wire::Channel& ch, int kind, const QString& partner = QString(), const QString& user = kAdmin)
    {
        return rows(ch, 1172, {user, kCompany, kind, partner, 0});
    }
    QList<QVariantMap> partners(wire::Channel& ch, int kind, const QString& user = kAdmin)
    {
        return rows(ch, 1177, {user, kCompany, kind, 0});
    }

    posttest::MasterData md;
    QString goodsClass, oil;
    qint64 returnBill = 0;
    std::unique_ptr<BillClient> client;
};

double num(const QVariantMap& m, const char* field)
{
    return m.value(QString::fromUtf8(field)).toDouble();
}

// Per partner and goods what the agent holds, valued at the delivery price and at cost, with the
// class row summing its goods; the principal's goods apart under kind 5.
TEST_F(ConsignmentStockMethods, StockPerPartnerAndGoodsFollowsThePostings)
{
    auto ch = login(kAdmin, QString());
    const QList<QVariantMap> out = stock(*ch, 1);
    const struct {
        QString id;
        int nodeSum;
        double qty, amount, cost;
    } expected[] = {
        {md.goods[0], 0, 2, 20, 10},  // 4 out - 1 settled - 1 back, 40 - 10 - 10, cost 5.00 each
        {oil, 0, 3, 60, 15},
        {goodsClass, 1, 3, 60, 15},   // the class row sums the oil
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id.toStdString());
        const QVariantMap r = rowOf(out, QStringLiteral("SelfID"), e.id, e.nodeSum);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_DOUBLE_EQ(num(r, "数量"), e.qty);
        EXPECT_DOUBLE_EQ(num(r, "结算金额"), e.amount);
        EXPECT_DOUBLE_EQ(num(r, "成本金额"), e.cost);
        if (e.nodeSum == 0)
            EXPECT_EQ(r.value(QStringLiteral("ClientName")).toString(), QStringLiteral("客户甲"));
    }
    // The quantities are the consignment stock the posting keeps.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEK WHERE StockID = ?"), {kConsignOut}).toDouble(), 5);
    const QList<QVariantMap> in = stock(*ch, 5);
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(in[0].value(QStringLiteral("SelfID")).toString(), md.goods[1]);
    EXPECT_DOUBLE_EQ(num(in[0], "数量"), 5);
    EXPECT_DOUBLE_EQ(num(in[0], "结算金额"), 40);
    // A partner filter keeps that partner's goods; kind 4 has nothing posted.
    EXPECT_TRUE(stock(*ch, 1, md.supplier).isEmpty());
    qint64 rc = 0;
    EXPECT_TRUE(rows(*ch, 1172, {kAdmin, kCompany, 4, QString(), 0}, &rc).isEmpty());
    EXPECT_EQ(rc, 0);
}

// Opening + delivered - settled - returned = unsettled, for amounts and costs; the red copy of
// the return takes it out of the returned figures again.
TEST_F(ConsignmentStockMethods, PartnerFiguresAddUpAndFollowARedCopy)
{
    auto ch = login(kAdmin, QString());
    // An opening carried in from the year before (the year close writes both tables).
    db->exec(QStringLiteral("INSERT INTO AAAAAEM(WareID, ClientID, CompanyID, StockID, Quantity, SumTo, CostSumTo, TaxSumTo) "
                            "VALUES('%1', '%2', '%3', '%4', 2, 8, 8, 12);"
                            "INSERT INTO AAAAAEK(WareID, ClientID, CompanyID, StockID, Quantity, SumTo) VALUES('%1', '%2', '%3', '%4', 2, 8)")
                .arg(md.goods[0], md.customer, kCompany, kConsignOut));
    const auto check = [&](double quit, double quitCost, double adjust = 0) {
        const QVariantMap p = rowOf(partners(*ch, 1), QStringLiteral("SelfID"), md.customer);
        ASSERT_FALSE(p.isEmpty());
        EXPECT_DOUBLE_EQ(num(p, "InitTaxSumTo"), 12);
        EXPECT_DOUBLE_EQ(num(p, "SendTaxSumTo"), 100);
        EXPECT_DOUBLE_EQ(num(p, "CheckSumTo"), 10);
        EXPECT_DOUBLE_EQ(num(p, "QuitSumTo"), quit);
        EXPECT_DOUBLE_EQ(num(p, "AdjustSumTo"), adjust);
        EXPECT_DOUBLE_EQ(num(p, "NotCheckOutSumTo"), 12 + 100 - 10 - quit + adjust);
        EXPECT_DOUBLE_EQ(num(p, "InitCostSumTo"), 8);
        EXPECT_DOUBLE_EQ(num(p, "SendCostSumTo"), 35);
        EXPECT_DOUBLE_EQ(num(p, "CheckOutCostSumTo"), 5);
        EXPECT_DOUBLE_EQ(num(p, "QuitCostSumTo"), quitCost);
        EXPECT_DOUBLE_EQ(num(p, "NotCheckOutCostSumTo"), 8 + 35 - 5 - quitCost);
        EXPECT_EQ(p.value(QStringLiteral("LongName")).toString(), QStringLiteral("客户甲"));
    };
    ASSERT_NO_FATAL_FAILURE(check(10, 5));
    ASSERT_EQ(client->reverse(returnBill).code, 0);
    ASSERT_NO_FATAL_FAILURE(check(0, 0));
    // A price change of the consigned goods raises what they settle at, not their cost; its red
    // copy takes it back.
    qint64 adjustBill = 0;
    ASSERT_EQ(client->sendBill(154, md.customer, QString(), {{md.goods[0], 0, 0, 6}}, 0, &adjustBill).code, 0);
    ASSERT_NO_FATAL_FAILURE(check(0, 0, 6));
    ASSERT_EQ(client->reverse(adjustBill).code, 0);
    ASSERT_NO_FATAL_FAILURE(check(0, 0));
    // The supplier is a partner of kind 5 only.
    EXPECT_TRUE(rowOf(partners(*ch, 1), QStringLiteral("SelfID"), md.supplier).isEmpty());
    EXPECT_DOUBLE_EQ(num(rowOf(partners(*ch, 5), QStringLiteral("SelfID"), md.supplier), "NotCheckOutSumTo"), 40);
}

// The moves of the period in order, signed as the stock moved, and the balances at its end; a
// class takes all its goods; before the first move the balance is nothing.
TEST_F(ConsignmentStockMethods, LedgerMovesAndBalances)
{
    auto ch = login(kAdmin, QString());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    qint64 rc = 0;
    const QList<QVariantMap> moves =
        rows(*ch, 1173, {kAdmin, kCompany, 1, md.goods[0] + QLatin1Char('%'), QString(), kConsignOut, today, today, 0}, &rc);
    ASSERT_EQ(rc, 3);
    const double qty[] = {4, -1, -1}, sum[] = {40, -10, -10}, cost[] = {20, -5, -5};
    const int types[] = {151, 152, 153};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i].value(QStringLiteral("BillType")).toInt(), types[i]);
        EXPECT_DOUBLE_EQ(num(moves[i], "Quantity"), qty[i]);
        EXPECT_DOUBLE_EQ(num(moves[i], "SumTo"), sum[i]);
        EXPECT_DOUBLE_EQ(num(moves[i], "CostSumTo"), cost[i]);
        EXPECT_EQ(moves[i].value(QStringLiteral("BName")).toString(), QStringLiteral("客户甲"));
        EXPECT_TRUE(moves[i].contains(QStringLiteral("Number"))) << moves[i].keys().join(u',').toStdString();
    }
    const auto balance = [&](const QString& goods, const QString& last) {
        const wire::Reply r = call(*ch, 1167, {kAdmin, kCompany, 0, goods, QString(), kConsignOut, last, 1, 0.0, 0.0, 0.0, 0});
        EXPECT_EQ(code(r), 0);
        return std::array<double, 3>{r.args.value(8).toDouble(), r.args.value(9).toDouble(), r.args.value(10).toDouble()};
    };
    EXPECT_EQ(balance(md.goods[0], today), (std::array<double, 3>{2, 10, 20}));
    EXPECT_EQ(balance(md.goods[0], yesterday), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(balance(goodsClass, today), (std::array<double, 3>{3, 15, 60}));
    // The class ledger lists the oil's move; a period before the bills has none.
    EXPECT_EQ(rows(*ch, 1173, {kAdmin, kCompany, 1, goodsClass + QLatin1Char('%'), QString(), kConsignOut, today, today, 0}).size(), 1);
    rows(*ch, 1173, {kAdmin, kCompany, 1, md.goods[0] + QLatin1Char('%'), QString(), kConsignOut, yesterday, yesterday, 0}, &rc);
    EXPECT_EQ(rc, 0);
}

// The check list holds the goods the partners hold now, the whole stock or one class.
TEST_F(ConsignmentStockMethods, CheckListOfTheWholeStockOrOneClass)
{
    auto ch = login(kAdmin, QString());
    qint64 rc = 0;
    const QList<QVariantMap> all = rows(*ch, 1195, {kAdmin, kCompany, QStringLiteral("%"), QString(), 1, 0}, &rc);
    EXPECT_EQ(rc, 2);
    EXPECT_DOUBLE_EQ(num(rowOf(all, QStringLiteral("SelfID"), md.goods[0]), "Quantity"), 2);
    EXPECT_DOUBLE_EQ(num(rowOf(all, QStringLiteral("SelfID"), md.goods[0]), "TaxAtion"), 20);
    const QList<QVariantMap> cls = rows(*ch, 1195, {kAdmin, kCompany, goodsClass + QLatin1Char('%'), md.customer, 1, 0}, &rc);
    ASSERT_EQ(cls.size(), 1);
    EXPECT_EQ(cls[0].value(QStringLiteral("SelfID")).toString(), oil);
    rows(*ch, 1195, {kAdmin, kCompany, QStringLiteral("%"), md.supplier, 1, 0}, &rc);
    EXPECT_EQ(rc, 0);
}

// Right 449 for kinds 1 and 4, 450 for kind 5; without 529 the costs are 0.
TEST_F(ConsignmentStockMethods, RightsAreDecidedOnTheServer)
{
    addOperator(QStringLiteral("00001"), {{450, 1}});
    addOperator(QStringLiteral("00002"), {{449, 1}});
    addOperator(QStringLiteral("00003"), {{449, 1}, {529, 1}});
    auto inOnly = login(QStringLiteral("00001"), QStringLiteral("pw"));
    for (const auto& [disp, args] : QList<std::pair<int, QVariantList>>{
             {1172, {QStringLiteral("00001"), kCompany, 1, QString(), 0}},
             {1177, {QStringLiteral("00001"), kCompany, 4, 0}},
             {1173, {QStringLiteral("00001"), kCompany, 1, QStringLiteral("%"), QString(), kConsignOut, QString(), QString(), 0}},
             {1167, {QStringLiteral("00001"), kCompany, 0, QString(), QString(), kConsignOut, QString(), 1, 0.0, 0.0, 0.0, 0}},
             {1195, {QStringLiteral("00001"), kCompany, QStringLiteral("%"), QString(), 1, 0}}}) {
        EXPECT_FALSE(call(*inOnly, disp, args).error.isEmpty()) << disp;
    }
    EXPECT_EQ(stock(*inOnly, 5, QString(), QStringLiteral("00001")).size(), 1);
    auto noCost = login(QStringLiteral("00002"), QStringLiteral("pw"));
    const QVariantMap masked = rowOf(stock(*noCost, 1, QString(), QStringLiteral("00002")), QStringLiteral("SelfID"), md.goods[0]);
    EXPECT_DOUBLE_EQ(num(masked, "成本金额"), 0);
    EXPECT_DOUBLE_EQ(num(masked, "结算金额"), 20);
    EXPECT_DOUBLE_EQ(num(rowOf(partners(*noCost, 1, QStringLiteral("00002")), QStringLiteral("SelfID"), md.customer), "SendCostSumTo"), 0);
    // Naming the principal's pseudo stock in a kind 1 ledger still reads the agents' stock only.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const QVariantMap& m : rows(*noCost, 1173, {QStringLiteral("00002"), kCompany, 1, QStringLiteral("%"), QString(), kConsignIn,
                                                      today, today, 0}))
        EXPECT_NE(m.value(QStringLiteral("WareId")).toString(), md.goods[1]);
    auto withCost = login(QStringLiteral("00003"), QStringLiteral("pw"));
    EXPECT_DOUBLE_EQ(num(rowOf(stock(*withCost, 1, QString(), QStringLiteral("00003")), QStringLiteral("SelfID"), md.goods[0]), "成本金额"),
                     10);
    // Another operator's ID in the first value is refused too.
    EXPECT_FALSE(call(*withCost, 1172, {kAdmin, kCompany, 1, QString(), 0}).error.isEmpty());
}

// ---- the settlement statistics (1171) and their bill lines (1174)

TEST_F(ConsignmentStockMethods, SettlementPerGoodsWithItsClassesAndBillLines)
{
    admin = login(kAdmin, QString());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    qint64 result = -999;
    const auto stat = [&](wire::Channel& ch, const QString& user, int mode, const QString& code, const QString& partner = {}) {
        return rows(ch, 1171, {user, kCompany, 1, today, today, partner, QString(), code, mode, 0, 0}, &result);
    };
    QList<QVariantMap> out = stat(*admin, kAdmin, 1, kConsignOut);
    ASSERT_EQ(result, 3);
    // The class first, with no values of its own, then its goods; the level from the ID.
    const QVariantMap cls = rowOf(out, QStringLiteral("SelfID"), goodsClass, 1);
    ASSERT_FALSE(cls.isEmpty());
    EXPECT_EQ(cls.value("NodeIndex").toInt(), 1);
    EXPECT_DOUBLE_EQ(cls.value(QStringLiteral("发货总数量")).toDouble(), 0.0);
    const QVariantMap o = rowOf(out, QStringLiteral("SelfID"), oil);
    EXPECT_EQ(o.value("NodeIndex").toInt(), 2);
    EXPECT_EQ(o.value("ParentID").toString(), goodsClass);
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("发货总数量")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("发货均价")).toDouble(), 20.0);
    const QVariantMap g = rowOf(out, QStringLiteral("SelfID"), md.goods[0]);
    struct Field {
        const char* name;
        double value;
    } fields[] = {{"发货总数量", 4}, {"发货总金额", 40}, {"退货数量", 1}, {"退货金额", 10}, {"结算数量", 1},
                  {"结算均价", 10},  {"结算金额", 10},   {"结余数量", 2}, {"未结算金额", 20}};
    for (const Field& f : fields)
        EXPECT_DOUBLE_EQ(g.value(QString::fromUtf8(f.name)).toDouble(), f.value) << f.name;
    // Mode 2 reads the principal's goods; another partner nothing.
    out = stat(*admin, kAdmin, 2, kConsignIn);
    ASSERT_EQ(out.size(), 1);
    EXPECT_DOUBLE_EQ(out[0].value(QStringLiteral("发货总金额")).toDouble(), 40.0);
    EXPECT_TRUE(stat(*admin, kAdmin, 1, kConsignOut, md.supplier).isEmpty());
    // The code must be the mode's.
    EXPECT_FALSE(call(*admin, 1171, {kAdmin, kCompany, 1, today, today, QString(), QString(), kConsignIn, 1, 0, 0}).error.isEmpty());

    // The bill lines of a goods, and of a class (its goods).
    const auto detail = [&](const QString& ware) {
        return rows(*admin, 1174, {kAdmin, kCompany, today, today, ware, QString(), QString(), kConsignOut, 1, 0, 0}, &result);
    };
    out = detail(md.goods[0]);
    ASSERT_EQ(result, 3);
    EXPECT_EQ(out[0].value("BillType").toInt(), 151);
    EXPECT_DOUBLE_EQ(out[0].value("Quantity").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(out[0].value("TaxSumTo").toDouble(), 40.0);
    EXPECT_EQ(out[0].value("KName").toString(), QStringLiteral("总仓"));
    EXPECT_EQ(out[0].value("OldAbolish").toString(), QStringLiteral("F"));
    out = detail(goodsClass);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].value("pName").toString(), QStringLiteral("机油"));
    detail(md.goods[1]);
    EXPECT_EQ(result, 0);

    // Without right 529 the cost stays back; without 449 nothing.
    auto clerk = loginClerk({{449, 1}});
    out = stat(*clerk, QStringLiteral("00001"), 1, kConsignOut);
    EXPECT_DOUBLE_EQ(rowOf(out, QStringLiteral("SelfID"), md.goods[0]).value(QStringLiteral("成本金额")).toDouble(), 0.0);
    auto none = loginClerk({{450, 1}});
    EXPECT_FALSE(call(*none, 1171, {QStringLiteral("00001"), kCompany, 1, today, today, QString(), QString(), kConsignOut, 1, 0, 0}).error.isEmpty());
    EXPECT_EQ(stat(*admin, kAdmin, 1, kConsignOut).size(), 3);
}

} // namespace consignstocktest
