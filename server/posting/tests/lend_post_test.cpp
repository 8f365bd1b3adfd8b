// Lent goods turned into a sale and borrowed goods into a purchase, through the numbered methods:
// the goods leave the partner's lent or borrowed stock at the value they carry, the loan account
// gives it up, and the bill books income and the receivable as a sale, or the payable as a
// purchase; more than the partner holds is refused without trace; each red copy gives back
// exactly what its bill did.
#include "HeldStockFixture.h"

#include <gtest/gtest.h>

namespace lendposttest {

using namespace posttest;

const QString kLent = QStringLiteral("9999999999");
const QString kBorrowed = QStringLiteral("9999999998");
const QString kLentAccount = QStringLiteral("0000100006");
const QString kBorrowedAccount = QStringLiteral("0000200002");
const QString kSalesCost = QStringLiteral("0000400001");
const QString kSalesIncome = QStringLiteral("0000300001");

class LendConversion : public HeldStockFixture {
protected:
    LendConversion() : HeldStockFixture(QStringLiteral("AAAAAED")) {}

    // The lent and borrowed stock equals its stock-journal rows, and each loan account equals
    // the value its stock carries.
    void expectLoansFollowTheJournal()
    {
        expectHeldFollowsTheJournal(*db, QStringLiteral("AAAAAED"), 1);
        for (const auto& [account, pseudo] : {std::pair{kLentAccount, kLent}, std::pair{kBorrowedAccount, kBorrowed}})
            EXPECT_DOUBLE_EQ(accountBalance(*db, account),
                             cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAED WHERE StockID = ?"), {pseudo})))
                << account.toStdString();
    }
};

// Lent to a customer, part sold to them, the rest back; borrowed from a supplier, part bought,
// the rest returned. After each step the warehouse, the partner's lent or borrowed stock and the
// accounts hold what the step's row says; the red copies, last first, bring back each state.
TEST_F(LendConversion, EachStepMovesItsStocksAndAccountsAndTheRedCopiesRestoreThem)
{
    enum Who { Customer, Supplier };
    const struct Step {
        int type;
        Who partner;
        bool warehouse; // the lines name the warehouse (a conversion does not)
        int goods;
        double qty, amount, tax;
        double ownQty, ownSum;   // the goods in the warehouse after the step
        double heldQty, heldSum; // in the partner's lent or borrowed stock
        double loan;             // the balance of the lent or borrowed goods account
        double costDelta, incomeDelta, receiveDelta, payDelta;
        const char* lineTable;
        double lineQty; // the posted line's signed quantity
    } steps[] = {
        // 4 lent at cost 5.00.
        {164, Customer, true, 0, 4, 0, 0, 6, 30, 4, 20, 20, 0, 0, 0, 0, "AAAAAAT", -4},
        // 1 of them sold to the borrower for 12 + 2 tax: its carried cost goes to the cost of sales.
        {166, Customer, false, 0, 1, 12, 2, 6, 30, 3, 15, 15, 5, 12, 14, 0, "AAAAABB", -1},
        // The other 3 come back at the cost they left with.
        {165, Customer, true, 0, 3, 0, 0, 9, 45, 0, 0, 0, 0, 0, 0, 0, "AAAAAAT", 3},
        // 5 borrowed at 8.00.
        {161, Supplier, true, 1, 5, 40, 0, 15, 90, 5, 40, 40, 0, 0, 0, 0, "AAAAAAT", 5},
        // 2 of them bought for 18 + 3 tax: 16 of borrowed value, 2 more is a cost, 21 owed.
        {163, Supplier, false, 1, 2, 18, 3, 15, 90, 3, 24, 24, 2, 0, 0, 21, "AAAAAAP", 2},
        // The other 3 go back: first in, first out they leave at 5.00 (15) against 24 carried.
        {162, Supplier, true, 1, 3, 0, 0, 12, 75, 0, 0, 0, -9, 0, 0, 0, "AAAAAAT", -3},
    };
    std::vector<std::pair<qint64, QString>> posted; // bill, figures before it
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        const QString partner = s.partner == Customer ? md.customer : md.supplier;
        const bool lent = s.type >= 164;
        const double cost = accountBalance(*db, kSalesCost), income = accountBalance(*db, kSalesIncome);
        const double receive = receivable(*db, partner), pay = payable(*db, partner);
        const QString before = figures();
        qint64 id = 0;
        const PostResult r = client->sendBill(s.type, partner, s.warehouse ? md.warehouse : QString(),
                                              {{md.goods[s.goods], s.qty, s.amount / s.qty, s.amount, s.tax}}, 0, &id);
        ASSERT_EQ(r.code, 0) << r.goods.toStdString() << " " << r.warehouse.toStdString();
        posted.emplace_back(id, before);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[s.goods], md.warehouse).qty, s.ownQty);
        EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[s.goods], md.warehouse).sum, s.ownSum);
        const StockState h = held(lent ? kLent : kBorrowed, partner, s.goods);
        EXPECT_DOUBLE_EQ(h.qty, s.heldQty);
        EXPECT_DOUBLE_EQ(h.sum, s.heldSum);
        EXPECT_DOUBLE_EQ(accountBalance(*db, lent ? kLentAccount : kBorrowedAccount), s.loan);
        EXPECT_DOUBLE_EQ(cents(accountBalance(*db, kSalesCost) - cost), s.costDelta);
        EXPECT_DOUBLE_EQ(cents(accountBalance(*db, kSalesIncome) - income), s.incomeDelta);
        EXPECT_DOUBLE_EQ(cents(receivable(*db, partner) - receive), s.receiveDelta);
        EXPECT_DOUBLE_EQ(cents(payable(*db, partner) - pay), s.payDelta);
        // The conversions keep their lines with the sales and the purchases, signed as those are.
        const QString table = QLatin1String(s.lineTable);
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(table), {id}), 1);
        EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT Quantity FROM %1 WHERE BillID = ?").arg(table), {id}), s.lineQty);
        expectInvariants(*db);
        expectLoansFollowTheJournal();
    }
    EXPECT_DOUBLE_EQ(accountBalance(*db, kLentAccount), 0);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kBorrowedAccount), 0);

    expectRedCopiesRestore(posted, [this] { expectLoansFollowTheJournal(); });
}

// Selling or buying more than the partner holds, goods another partner holds, or goods held the
// other way round is refused with the goods, the partner and the pseudo stock named, and stores
// nothing; so is the red copy of a loan part of which was sold since.
TEST_F(LendConversion, MoreThanThePartnerHoldsIsRefusedWithoutTrace)
{
    qint64 lentBill = 0;
    ASSERT_EQ(client->sendBill(164, md.customer, md.warehouse, {{md.goods[0], 2}}, 0, &lentBill).code, 0);
    ASSERT_EQ(client->sendBill(161, md.supplier, md.warehouse, {{md.goods[1], 2, 8, 16}}).code, 0);
    const QString before = everything();
    const struct {
        const char* name;
        int type;
        bool customer;
        int goods;
        double qty;
    } cases[] = {
        {"sells more than was lent", 166, true, 0, 3},
        {"sells what another partner holds", 166, false, 0, 1},
        {"sells goods that were borrowed, not lent", 166, false, 1, 1},
        {"buys more than was borrowed", 163, false, 1, 3},
        {"buys from a partner that lent nothing", 163, true, 1, 1},
        {"buys goods that were lent, not borrowed", 163, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString partner = c.customer ? md.customer : md.supplier;
        const PostResult r = client->sendBill(c.type, partner, QString(), {{md.goods[c.goods], c.qty, 10, 10 * c.qty}});
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.goods, md.goods[c.goods]);
        EXPECT_EQ(r.partner, partner);
        EXPECT_EQ(r.warehouse, c.type == 166 ? kLent : kBorrowed);
        EXPECT_EQ(everything(), before);
    }
    // Once part of it is sold the loan cannot be taken back whole; after the sale's red copy it can.
    qint64 sold = 0;
    ASSERT_EQ(client->sendBill(166, md.customer, QString(), {{md.goods[0], 1, 12, 12}}, 0, &sold).code, 0);
    const QString afterSelling = everything();
    EXPECT_EQ(client->reverse(lentBill).code, -1);
    EXPECT_EQ(everything(), afterSelling);
    ASSERT_EQ(client->reverse(sold).code, 0);
    ASSERT_EQ(client->reverse(lentBill).code, 0);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 10);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kLentAccount), 0);
    expectInvariants(*db);
    expectLoansFollowTheJournal();
}

// Money on the bill: a sale of lent goods paid in part leaves only the rest receivable, a
// purchase of borrowed goods paid in part only the rest owed, and the purchase price becomes the
// goods' purchase price. Serials of strict-serial goods leave the lent stock with the sale.
TEST_F(LendConversion, PaymentsAndSerialsFollowTheBill)
{
    ASSERT_EQ(client->sendBill(164, md.customer, md.warehouse, {{md.goods[0], 3}}).code, 0);
    ASSERT_EQ(client->sendBill(161, md.supplier, md.warehouse, {{md.goods[1], 3, 6, 18}}).code, 0);
    const double cash = accountBalance(*db, kCash);
    const double owed = payable(*db, md.supplier);
    ASSERT_EQ(client->sendBill(166, md.customer, QString(), {{md.goods[0], 2, 15, 30}}, 10).code, 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 20);
    ASSERT_EQ(client->sendBill(163, md.supplier, QString(), {{md.goods[1], 2, 7, 14}}, 4).code, 0);
    EXPECT_DOUBLE_EQ(cents(payable(*db, md.supplier) - owed), 10);
    EXPECT_DOUBLE_EQ(accountBalance(*db, kCash), cents(cash + 10 - 4));
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT IntoPrice FROM AAAAAFT WHERE SelfID = ?"), {md.goods[1]}), 7);
    expectInvariants(*db);
    expectLoansFollowTheJournal();

    QString strict;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                          {{QStringLiteral("LongName"), QStringLiteral("串号表")}, {QStringLiteral("StrictSerial"), 1}}, &strict);
    const auto withSerials = [&](int type, const QString& partner, const QString& stock, const QStringList& serials) {
        const qint64 id = client->saveMaster(type, 3, partner, stock, 0);
        QVariantList a = client->goodsLineArgs(id, type, partner, stock, {strict, double(serials.size()), 100, 100.0 * serials.size()});
        for (const QString& sn : serials)
            a[35] = a[35].toString() + sn + QStringLiteral("\r\r");
        EXPECT_GE(client->call(1007, a).value(71).toLongLong(), 0);
        return client->post(id, type).code;
    };
    const auto lentSerials = [&] {
        return num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAACDT WHERE WareID = ? AND StockID = ?"), {strict, kLent});
    };
    ASSERT_EQ(withSerials(112, md.supplier, md.warehouse, {QStringLiteral("LS-1"), QStringLiteral("LS-2")}), 0);
    ASSERT_EQ(withSerials(164, md.customer, md.warehouse, {QStringLiteral("LS-1")}), 0);
    EXPECT_EQ(lentSerials(), 1);
    // A serial the customer was not lent is not sold to them.
    EXPECT_EQ(withSerials(166, md.customer, QString(), {QStringLiteral("LS-2")}), -51);
    ASSERT_EQ(withSerials(166, md.customer, QString(), {QStringLiteral("LS-1")}), 0);
    EXPECT_EQ(lentSerials(), 0);
    expectLoansFollowTheJournal();
}

// Colour/size cells leave the lot with the goods lent, sit with the customer's lent stock, and
// leave it with the sale, whose cells are kept beside the sales lines; the sale's red copy gives
// them back to the lent stock.
TEST_F(LendConversion, ColourAndSizeCellsFollowTheLentGoodsIntoTheSale)
{
    QString colour, size, shirt;
    schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("蓝")}}, &colour);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("M")}}, &size);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("外套")}}, &shirt);
    const auto withCells = [&](int type, const QString& partner, const QString& stock, double qty, double amount, qint64* idOut) {
        const qint64 id = client->saveMaster(type, 3, partner, stock, amount);
        *idOut = id;
        qint64 line = 0;
        EXPECT_GE(client->saveGoodsLine(id, type, partner, stock, {shirt, qty, amount / qty, amount}, &line), 0);
        EXPECT_EQ(client->call(1504, {kAdmin, kCompany, id, line, colour, size, qty, QString(), 0}).last().toLongLong(), 0);
        return client->post(id, type).code;
    };
    const auto lotCells = [&] {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(c.Quantity), 0) FROM AAAAAFA c JOIN AAAAAEY l ON l.IndexID = c.IndexID "
                                       "WHERE l.WareID = ?"),
                   {shirt});
    };
    const auto lentCells = [&] {
        return num(*db, QStringLiteral("SELECT IFNULL(SUM(c.Quantity), 0) FROM AAAAAEE c JOIN AAAAAED k ON k.IndexID = c.IndexID "
                                       "WHERE k.WareID = ? AND k.StockID = ? AND k.ClientID = ? AND c.ColorID = ? AND c.SizeID = ?"),
                   {shirt, kLent, md.customer, colour, size});
    };
    qint64 bought = 0, lentBill = 0, sold = 0;
    ASSERT_EQ(withCells(112, md.supplier, md.warehouse, 10, 60, &bought), 0);
    ASSERT_EQ(withCells(164, md.customer, md.warehouse, 4, 24, &lentBill), 0);
    EXPECT_DOUBLE_EQ(lotCells(), 6);
    EXPECT_DOUBLE_EQ(lentCells(), 4);
    ASSERT_EQ(withCells(166, md.customer, QString(), 1, 15, &sold), 0);
    EXPECT_DOUBLE_EQ(lotCells(), 6);
    EXPECT_DOUBLE_EQ(lentCells(), 3);
    EXPECT_DOUBLE_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABC WHERE BillID = ?"),
                         {sold}),
                     1);
    ASSERT_EQ(client->reverse(sold).code, 0);
    EXPECT_DOUBLE_EQ(lentCells(), 4);
    EXPECT_DOUBLE_EQ(lotCells(), 6);
}

} // namespace lendposttest
