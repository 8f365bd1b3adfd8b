// Posting the consignment bills through the numbered methods: goods sent to an agent, settled
// and returned; a principal's goods taken in, settled and returned. Own stock, the consignment
// stock of the partner and the journal move as the rules say; a settlement or return beyond what
// the partner holds is refused without trace; each red copy gives back exactly what its bill did.
#include "HeldStockFixture.h"

#include <gtest/gtest.h>

namespace consignposttest {

using namespace posttest;

const QString kOut = QStringLiteral("9999900002");
const QString kIn = QStringLiteral("9999900003");
const QString kEntrustOut = QStringLiteral("0000100008");
const QString kEntrustIn = QStringLiteral("0000200003");
const QString kSalesCost = QStringLiteral("0000400001");
const QString kSalesIncome = QStringLiteral("0000300001");

class ConsignPosting : public HeldStockFixture {
protected:
    ConsignPosting() : HeldStockFixture(QStringLiteral("AAAAAEK")) {}

    // The consignment stock equals its stock-journal rows; the entrust accounts name the partner
    // on every row, and each partner's rows sum to the value of its consignment stock.
    void expectConsignmentFollowsTheJournal()
    {
        expectHeldFollowsTheJournal(*db, QStringLiteral("AAAAAEK"), 3);
        for (const auto& [account, pseudo] : {std::pair{kEntrustOut, kOut}, std::pair{kEntrustIn, kIn}}) {
            EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE AccountID = ? AND IFNULL(ClientID, '') = ''"), {account}), 0)
                << account.toStdString();
            for (const QString& partner : {md.customer, md.supplier})
                EXPECT_DOUBLE_EQ(cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = ? AND ClientID = ?"),
                                           {account, partner})),
                                 cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAEK WHERE StockID = ? AND ClientID = ?"),
                                           {pseudo, partner})))
                    << account.toStdString() << " of " << partner.toStdString();
        }
    }
};

// Out to an agent, part settled, the rest back; in from a principal, part settled, the rest
// back. After each step the warehouse, the partner's consignment stock and the accounts hold
// what the step's row says; the red copies, last first, bring back each state before.
TEST_F(ConsignPosting, EachTypeMovesItsStocksAndAccountsAndTheRedCopiesRestoreThem)
{
    enum Who { Customer, Supplier };
    const struct Step {
        int type;
        Who partner;
        bool warehouse; // the lines name the warehouse (a settlement does not)
        int goods;
        double qty, amount, tax;
        double ownQty, ownSum;      // the goods in the warehouse after the step
        double heldQty, heldSum;    // in the partner's consignment stock
        double entrust;             // the balance of the entrust account
        double costDelta;           // the cost of sales moved by
        double incomeDelta;         // sales income moved by
        double receiveDelta, payDelta;
        double lineQty;             // the posted line's signed quantity
    } steps[] = {
        // 4 out at cost 5.00 to the agent.
        {151, Customer, true, 0, 4, 0, 0, 6, 30, 4, 20, 20, 0, 0, 0, 0, -4},
        // 1 of them sold by the agent for 12 + 2 tax: its carried cost goes to the cost of sales.
        {152, Customer, false, 0, 1, 12, 2, 6, 30, 3, 15, 15, 5, 12, 14, 0, -1},
        // The other 3 come back at the cost they left with.
        {153, Customer, true, 0, 3, 0, 0, 9, 45, 0, 0, 0, 0, 0, 0, 0, 3},
        // 5 of a principal's goods taken in at 8.00.
        {155, Supplier, true, 1, 5, 40, 0, 15, 90, 5, 40, 40, 0, 0, 0, 0, 5},
        // 2 settled for 18 + 3 tax: 16 of entrust value, 2 more is a cost, 21 owed.
        {156, Supplier, false, 1, 2, 18, 3, 15, 90, 3, 24, 24, 2, 0, 0, 21, 2},
        // The other 3 go back: first in, first out they leave at 5.00 (15) against 24 carried.
        {157, Supplier, true, 1, 3, 0, 0, 12, 75, 0, 0, 0, -9, 0, 0, 0, -3},
    };
    std::vector<std::pair<qint64, QString>> posted; // bill, figures before it
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        const QString partner = s.partner == Customer ? md.customer : md.supplier;
        const QString entrustAccount = s.type <= 153 ? kEntrustOut : kEntrustIn;
        const double cost = accountBalance(*db, kSalesCost), income = accountBalance(*db, kSalesIncome);
        const double receive = receivable(*db, partner), pay = payable(*db, partner);
        const QString before = figures();
        qint64 id = 0;
        const PostResult r = client->sendBill(s.type, partner, s.warehouse ? md.warehouse : QString(),
                                              {{md.goods[s.goods], s.qty, s.qty > 0 ? s.amount / s.qty : 0, s.amount, s.tax}}, 0, &id);
        ASSERT_EQ(r.code, 0) << r.goods.toStdString() << " " << r.warehouse.toStdString();
        posted.emplace_back(id, before);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[s.goods], md.warehouse).qty, s.ownQty);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[s.goods], md.warehouse).sum, s.ownSum);
        const StockState h = held(s.type <= 153 ? kOut : kIn, partner, s.goods);
        EXPECT_DOUBLE_EQ(h.qty, s.heldQty);
        EXPECT_DOUBLE_EQ(h.sum, s.heldSum);
        EXPECT_DOUBLE_EQ(accountBalance(*db, entrustAccount), s.entrust);
        EXPECT_DOUBLE_EQ(cents(accountBalance(*db, kSalesCost) - cost), s.costDelta);
        EXPECT_DOUBLE_EQ(cents(accountBalance(*db, kSalesIncome) - income), s.incomeDelta);
        EXPECT_DOUBLE_EQ(cents(receivable(*db, partner) - receive), s.receiveDelta);
        EXPECT_DOUBLE_EQ(cents(payable(*db, partner) - pay), s.payDelta);
        // The settlements keep their lines with the sales and the purchases, signed as those are;
        // the others with the stock bills, signed by the warehouse's side.
        const char* table = s.type == 152 ? "AAAAABB" : s.type == 156 ? "AAAAAAP" : "AAAAAAT";
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {id}), 1);
        EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT Quantity FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {id}), s.lineQty);
        expectInvariants(*db);
        expectConsignmentFollowsTheJournal();
    }
    // Both consignments are closed: nothing held, both entrust accounts at 0.
    EXPECT_DOUBLE_EQ(accountBalance(*db, kEntrustOut), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kEntrustIn), 0);

    expectRedCopiesRestore(posted, [this] { expectConsignmentFollowsTheJournal(); });
}

// A settlement or return of more than the partner holds, or of goods another partner holds, is
// refused with the goods and the partner named, and stores nothing; so is the red copy of a
// consignment whose goods have partly been settled.
TEST_F(ConsignPosting, MoreThanThePartnerHoldsIsRefusedWithoutTrace)
{
    qint64 sent = 0;
    ASSERT_EQ(client->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 2}}, 0, &sent).code, 0);
    ASSERT_EQ(client->sendBill(155, md.supplier, md.warehouse, {{md.goods[1], 2, 8, 16}}).code, 0);
    const QString before = everything();
    const struct {
        const char* name;
        int type;
        bool customer;
        bool warehouse;
        int goods;
        double qty;
    } cases[] = {
        {"settles more than was sent", 152, true, false, 0, 3},
        {"takes back more than was sent", 153, true, true, 0, 3},
        {"settles what another partner holds", 152, false, false, 0, 1},
        {"settles goods never sent", 152, true, false, 1, 1},
        {"settles more than was taken in", 156, false, false, 1, 3},
        {"returns more than was taken in", 157, false, true, 1, 3},
        {"returns to a partner that consigned nothing", 157, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString partner = c.customer ? md.customer : md.supplier;
        const PostResult r = client->sendBill(c.type, partner, c.warehouse ? md.warehouse : QString(), {{md.goods[c.goods], c.qty, 10, 10 * c.qty}});
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.goods, md.goods[c.goods]);
        EXPECT_EQ(r.partner, partner);
        EXPECT_EQ(everything(), before);
    }
    // Once part of it is settled the consignment cannot be taken back whole; after the
    // settlement's red copy it can.
    qint64 settled = 0;
    ASSERT_EQ(client->sendBill(152, md.customer, QString(), {{md.goods[0], 1, 12, 12}}, 0, &settled).code, 0);
    const QString afterSettling = everything();
    EXPECT_EQ(client->reverse(sent).code, -1);
    EXPECT_EQ(everything(), afterSettling);
    ASSERT_EQ(client->reverse(settled).code, 0);
    ASSERT_EQ(client->reverse(sent).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kEntrustOut), 0);
    expectInvariants(*db);
    expectConsignmentFollowsTheJournal();
}

// A settlement paid in part on the bill: the payment goes to its account and only the rest
// stays owed; serials of strict-serial goods go to the agent's consignment stock and leave it
// with the settlement.
TEST_F(ConsignPosting, SettlementPaymentsAndSerialsFollowTheGoods)
{
    ASSERT_EQ(client->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 3}}).code, 0);
    const double cash = accountBalance(*db, kCash);
    ASSERT_EQ(client->sendBill(152, md.customer, QString(), {{md.goods[0], 2, 15, 30}}, 10).code, 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 20);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), cents(cash + 10));
    expectInvariants(*db);

    QString strict;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                          {{QStringLiteral("LongName"), QStringLiteral("串号机")}, {QStringLiteral("StrictSerial"), 1}}, &strict);
    const auto withSerials = [&](int type, const QString& partner, const QString& stock, const QStringList& serials) {
        const qint64 id = client->saveMaster(type, 3, partner, stock, 0);
        QVariantList a = client->goodsLineArgs(id, type, partner, stock, {strict, double(serials.size()), 100, 100.0 * serials.size()});
        for (const QString& sn : serials)
            a[35] = a[35].toString() + sn + QStringLiteral("\r\r");
        EXPECT_GE(client->call(1007, a).value(71).toLongLong(), 0);
        return client->post(id, type).code;
    };
    ASSERT_EQ(withSerials(112, md.supplier, md.warehouse, {QStringLiteral("SN-1"), QStringLiteral("SN-2")}), 0);
    const auto where = [&](const char* table, const QString& stock) {
        return num(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WareID = ? AND StockID = ?").arg(QLatin1String(table)), {strict, stock});
    };
    ASSERT_EQ(withSerials(151, md.customer, md.warehouse, {QStringLiteral("SN-1")}), 0);
    EXPECT_EQ(where("AAAAAEW", md.warehouse), 1);
    EXPECT_EQ(where("AAAACDV", kOut), 1);
    // A serial the agent does not hold is not settled.
    EXPECT_EQ(withSerials(152, md.customer, QString(), {QStringLiteral("SN-2")}), -51);
    ASSERT_EQ(withSerials(152, md.customer, QString(), {QStringLiteral("SN-1")}), 0);
    EXPECT_EQ(where("AAAACDV", kOut), 0);
    expectConsignmentFollowsTheJournal();
}

// Colour/size cells leave the lot with the goods sent to an agent for the agent's consignment
// stock, and come back with the red copy; the consignment stock's row is no lot, so no lot's
// cells move for it. A transfer moves them from the sending lot to the receiving one.
TEST_F(ConsignPosting, ColourAndSizeCellsLeaveTheLotWithTheGoods)
{
    QString colour, size, shirt;
    schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("红")}}, &colour);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("L")}}, &size);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("衬衫")}}, &shirt);
    const auto withCells = [&](int type, const QString& partner, double qty, double amount, qint64* idOut) {
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, amount);
        *idOut = id;
        qint64 line = 0;
        EXPECT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, {shirt, qty, amount / qty, amount}, &line), 0);
        EXPECT_EQ(client->call(1504, {kAdmin, kCompany, id, line, colour, size, qty, QString(), 0}).last().toLongLong(), 0);
        return client->post(id, type).code;
    };
    const auto cells = [&](const QString& ware) {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(c.Quantity), 0) FROM AAAAAFA c JOIN AAAAAEY l ON l.IndexID = c.IndexID "
                                       "WHERE l.WareID = ?"),
                   {ware});
    };
    qint64 bought = 0, sent = 0;
    ASSERT_EQ(withCells(112, md.supplier, 10, 60, &bought), 0);
    ASSERT_DOUBLE_EQ(cells(shirt), 10);
    const auto agentCells = [&] {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(c.Quantity), 0) FROM AAAAAEL c JOIN AAAAAEK k ON k.IndexID = c.IndexID "
                                       "WHERE k.WareID = ? AND k.StockID = ? AND k.ClientID = ? AND c.ColorID = ? AND c.SizeID = ?"),
                   {shirt, kOut, md.customer, colour, size});
    };
    ASSERT_EQ(withCells(151, md.customer, 4, 0, &sent), 0);
    EXPECT_DOUBLE_EQ(cells(shirt), 6);
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFA")), 1) << "no other lot has cells";
    EXPECT_DOUBLE_EQ(agentCells(), 4);
    ASSERT_EQ(client->reverse(sent).code, 0);
    EXPECT_DOUBLE_EQ(cells(shirt), 10);
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAFA")), 1);
    EXPECT_DOUBLE_EQ(agentCells(), 0);

    // Three to a second warehouse: the receiving lot gets their cells.
    QString second;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("分仓")}}, &second);
    client->stock2 = md.warehouse;
    const qint64 transfer = client->saveMaster(136, 3, QString(), second, 0);
    client->stock2.clear();
    ASSERT_GT(transfer, 0);
    QVariantList a = client->goodsLineArgs(transfer, 136, QString(), second, {shirt, 3});
    a[7] = md.warehouse;
    const QVariantList saved = client->call(1007, a);
    ASSERT_GE(saved.value(71).toLongLong(), 0);
    ASSERT_EQ(client->call(1504, {kAdmin, kCompany, transfer, saved.value(70), colour, size, 3.0, QString(), 0}).last().toLongLong(), 0);
    ASSERT_EQ(client->post(transfer, 136).code, 0);
    const auto cellsIn = [&](const QString& stock) {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(c.Quantity), 0) FROM AAAAAFA c JOIN AAAAAEY l ON l.IndexID = c.IndexID "
                                       "WHERE l.WareID = ? AND l.StockID = ?"),
                   {shirt, stock});
    };
    EXPECT_DOUBLE_EQ(cellsIn(md.warehouse), 7);
    EXPECT_DOUBLE_EQ(cellsIn(second), 3);
}

} // namespace consignposttest
