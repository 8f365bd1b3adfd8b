// Posting the money bills through the numbered methods: every type's lines land in the account
// journal in their accounts' natural signs with the type's counter account balancing the bill,
// a bill that cannot balance is refused and leaves nothing, and the settlement of receipts and
// payments against a partner's open bills never goes beyond what a bill has open.
#include "PostingFixture.h"
#include "Ledger.h"
#include "server/store/Password.h"

#include <gtest/gtest.h>

using namespace posttest;

namespace {

// Account codes are built from groups of five digits, and a longer code extends its parent's: this
// one lies under 0000100004, which RefusedBillsLeaveNothing sends as "a class as account" and
// expects to be refused with -1.
const QString kBank = QStringLiteral("000010000400501");
const QString kAsset = QStringLiteral("0000100002");
const QString kWaitExpense = QStringLiteral("0000100007");
const QString kWages = QStringLiteral("0000200005");
const QString kAdvanceReceived = QStringLiteral("0000200007");
const QString kPrepaid = QStringLiteral("0000100011");
const QString kIncome = QStringLiteral("0000300002");
const QString kExpense = QStringLiteral("000040000300005");
const QString kDiscount = QStringLiteral("000040000300006");

// A default-constructed Row has an empty account, and sendMoneyBill takes that as "no paid line",
// so cases without one simply pass {}.
struct Row {
    QString account;
    double amount = 0;
};

// Shared base of the money tests: it opens the books in SetUp, sends and posts a complete money
// bill, and reads back what that bill wrote to one account. The voucher and settlement fixtures
// build on it.
class MoneyPosting : public PostingFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only returns from that function, so the macro
        // is needed to stop SetUp here instead of going on with a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(1));
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        // Opens the books on January 1 of the current year. Bills dated today then post, while the
        // dates tested in RefusedBillsLeaveNothing fall on either side of this year and are
        // refused.
        ASSERT_EQ(client->call(1035, {kAdmin, kCompany, year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
    }

    // Master (with the advance flag at position 46), the detail rows, the paid amount and the
    // discount, then the post, as the money bill window sends them.
    PostResult sendMoneyBill(int type, const QString& partner, const QList<Row>& rows, const Row& paid = {}, double discount = 0,
                             bool advance = false, qint64* idOut = nullptr, const QDate& date = QDate::currentDate())
    {
        // The bill's total is its rows plus the discount; the paid amount is not part of it. For
        // the first receipt case that is 70 + 30 + 5 = 105, the sum by which the customer's
        // receivable falls. For the partly paid expense it is 50, of which 20 is paid and 30 stays
        // payable.
        double total = discount;
        for (const Row& r : rows)
            total += r.amount;
        // The call takes 60 values by position. Each starts as an empty string, so a position not
        // set below goes out as an empty string and not as an invalid QVariant.
        QVariantList a(60);
        for (int i = 0; i < 60; ++i)
            a[i] = QString();
        a[0] = kAdmin;
        a[1] = kCompany;
        a[2] = 0;
        a[3] = date.toString(Qt::ISODate);
        a[5] = 0;
        a[6] = type;
        a[9] = partner;
        a[10] = partner;
        a[18] = kAdmin;
        a[19] = 3;
        a[20] = QStringLiteral("F");
        a[24] = 0;
        a[26] = 0;
        a[27] = false;
        a[28] = false;
        a[29] = 0;
        a[35] = total;
        // Index 45 is position 46 when counting from 1. With the flag set, the partner's share
        // goes to the advance accounts (kAdvanceReceived or kPrepaid) and the partner's own
        // receivable or payable stays at 0.
        a[45] = advance ? 1 : 0;
        a[59] = 0;
        // The last value is the new bill's id, or a code of 0 or less when the master is refused.
        // It is handed to idOut before the check, so the caller's variable is set in both cases.
        const qint64 id = client->call(1006, a).last().toLongLong();
        if (idOut)
            *idOut = id;
        if (id <= 0)
            return {id};
        // The kinds tell the lines apart: 1001 for the detail rows, 1010 for the paid amount, 1011
        // for the discount. A negative code from any of them ends the sending and is returned as
        // the result, so the bill is never posted with a line absent.
        for (const Row& r : rows)
            if (const qint64 code = client->saveMoneyLine(id, type, 1001, r.account, partner, r.amount); code < 0)
                return {code};
        if (!paid.account.isEmpty())
            if (const qint64 code = client->saveMoneyLine(id, type, 1010, paid.account, partner, paid.amount); code < 0)
                return {code};
        // A discount of 0 sends no line at all, as a paid row without an account does.
        if (std::fabs(discount) > 0.00001)
            if (const qint64 code = client->saveMoneyLine(id, type, 1011, kDiscount, partner, discount); code < 0)
                return {code};
        return client->post(id, type);
    }

    // Sums what one bill wrote to one account. SUM over no rows is NULL and IFNULL makes it 0, so
    // an account the bill never touched and one whose lines cancel out both read as 0.
    double journal(qint64 billId, const QString& account)
    {
        return cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE BillID = ? AND AccountID = ?"), {billId, account}));
    }
};

// One case per money type family: the journal of the posted bill on each account it touches.
struct TypeCase {
    const char* name;
    int type;
    // Whether the bill carries a partner. When it does, it is md.customer, for the payable types
    // as well.
    bool partner;
    QList<Row> rows;
    Row paid;
    double discount;
    bool advance;
    // Natural sign means that an increase is positive on either side of the books: a payment gives
    // cash -80, while other income gives both cash and income +60.
    QList<Row> expected; // account -> natural-sign journal sum of the bill
    bool partnerReceivable; // the counter is the partner's receivable (else payable) when given
    // Checked for every case, so a 0 also proves that a bill without a partner, or one paid in
    // full, leaves no net amount on the receivable or payable account.
    double partnerAmount;   // the partner's journal row, 0 when none
};

TEST_F(MoneyPosting, EveryTypePostsBalancedWithItsCounterAccount)
{
    // Where a type sends no paid line, the counter account comes from the type: depreciation of 10
    // lowers kAsset and raises 000040000300008 without that account being sent. Where part is
    // paid, the partner takes the rest: an asset of 300 with 100 paid leaves 200 payable. The
    // sales invoice has no rows and must post with nothing in the journal.
    const QList<TypeCase> cases = {
        {"receipt", 171, true, {{kCash, 70}, {kBank, 30}}, {}, 5, false, {{kCash, 70}, {kBank, 30}, {kDiscount, 5}}, true, -105},
        {"receipt in advance", 171, true, {{kCash, 40}}, {}, 0, true, {{kCash, 40}, {kAdvanceReceived, 40}}, true, 0},
        {"payment", 172, true, {{kCash, 80}}, {}, 2, false, {{kCash, -80}, {kDiscount, -2}}, false, -82},
        {"payment in advance", 172, true, {{kCash, 25}}, {}, 0, true, {{kCash, -25}, {kPrepaid, 25}}, false, 0},
        {"cash expense", 173, false, {{kExpense, 12}}, {kCash, 12}, 0, false, {{kExpense, 12}, {kCash, -12}}, false, 0},
        {"general expense partly paid", 174, true, {{kExpense, 50}}, {kCash, 20}, 0, false, {{kExpense, 50}, {kCash, -20}}, false, 30},
        {"other income", 175, true, {{kIncome, 60}}, {kCash, 60}, 0, false, {{kIncome, 60}, {kCash, 60}}, true, 0},
        {"bank deposit", 176, false, {{kBank, 90}}, {kCash, 90}, 0, false, {{kBank, 90}, {kCash, -90}}, false, 0},
        {"staff loan", 177, true, {{kCash, 15}}, {}, 0, false, {{kCash, -15}}, true, 15},
        {"staff repayment", 178, true, {{kCash, 15}}, {}, 0, false, {{kCash, 15}}, true, -15},
        {"fixed asset bought on credit", 182, true, {{kAsset, 300}}, {kCash, 100}, 0, false, {{kAsset, 300}, {kCash, -100}}, false, 200},
        {"fixed asset sold", 183, true, {{kAsset, 120}}, {kCash, 120}, 0, false, {{kAsset, -120}, {kCash, 120}}, true, 0},
        {"depreciation", 184, false, {{kAsset, 10}}, {}, 0, false, {{kAsset, -10}, {QStringLiteral("000040000300008"), 10}}, false, 0},
        {"prepaid expense paid", 185, false, {{kCash, 36}}, {}, 0, false, {{kCash, -36}, {kWaitExpense, 36}}, false, 0},
        {"prepaid expense spread", 186, false, {{kExpense, 3}}, {}, 0, false, {{kExpense, 3}, {kWaitExpense, -3}}, false, 0},
        {"receivable raised", 187, true, {{kIncome, 9}}, {}, 0, false, {{kIncome, 9}}, true, 9},
        {"receivable lowered", 188, true, {{kExpense, 4}}, {}, 0, false, {{kExpense, 4}}, true, -4},
        {"payable raised", 189, true, {{kExpense, 7}}, {}, 0, false, {{kExpense, 7}}, false, 7},
        {"payable lowered", 190, true, {{kIncome, 6}}, {}, 0, false, {{kIncome, 6}}, false, -6},
        {"funds raised", 191, false, {{kIncome, 11}}, {kCash, 11}, 0, false, {{kIncome, 11}, {kCash, 11}}, false, 0},
        {"funds lowered", 192, false, {{kExpense, 13}}, {kCash, 13}, 0, false, {{kExpense, 13}, {kCash, -13}}, false, 0},
        {"salary paid", 193, false, {{kWages, 500}}, {kCash, 500}, 0, false, {{kWages, -500}, {kCash, -500}}, false, 0},
        {"salary allocated", 194, false, {{kExpense, 500}}, {kWages, 500}, 0, false, {{kExpense, 500}, {kWages, 500}}, false, 0},
        {"sales invoice", 197, true, {}, {}, 0, false, {}, true, 0},
    };
    // The cases share one database and their bills pile up. They don't disturb each other, because
    // each check reads the journal by the bill's own id.
    for (const TypeCase& t : cases) {
        SCOPED_TRACE(t.name);
        qint64 id = 0;
        const PostResult r = sendMoneyBill(t.type, t.partner ? md.customer : QString(), t.rows, t.paid, t.discount, t.advance, &id);
        // Fatal on purpose: without a posted bill, the checks below would only report follow-on
        // failures. The message names the account that came back with the refusal.
        ASSERT_EQ(r.code, 0) << r.account.toStdString();
        // Draft = 2 is the posted state; RefusedBillsLeaveNothing counts the same value to prove
        // that nothing was posted.
        EXPECT_EQ(num(*db, QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), {id}), 2);
        for (const Row& e : t.expected)
            EXPECT_DOUBLE_EQ(journal(id, e.account), e.amount) << e.account.toStdString();
        EXPECT_DOUBLE_EQ(journal(id, t.partnerReceivable ? kReceive : kPayable), t.partnerAmount);
        // The client's own lines keep their kinds, so the loaders find them again.
        EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ? AND Orientation = 1001"), {id}), t.rows.size());
    }
    // Run once after the loop, so it judges the books with the bills of all types in them
    // together.
    expectInvariants(*db);
}

TEST_F(MoneyPosting, RefusedBillsLeaveNothing)
{
    struct Refusal {
        const char* name;
        int type;
        bool partner;
        QList<Row> rows;
        Row paid;
        qint64 code;
    };
    // The two -8 cases with a paid amount fall short with no partner to carry the rest: 90 against
    // 80 leaves 10 open, 50 against 20 leaves 30. The same expense of 50 and 20 posts in the test
    // above, where the partner takes the 30 as payable.
    const QList<Refusal> cases = {
        {"receipt without partner", 171, false, {{kCash, 10}}, {}, -133},
        {"bank move paid short", 176, false, {{kBank, 90}}, {kCash, 80}, -8},
        {"cash expense without cash line", 173, false, {{kExpense, 5}}, {}, -8},
        {"general expense without partner, paid short", 174, false, {{kExpense, 50}}, {kCash, 20}, -8},
        {"a class as account", 171, true, {{QStringLiteral("0000100004"), 10}}, {}, -1},
    };
    // Compared with the count at the end instead of with 0, so the check does not depend on what
    // the setup itself put into the journal.
    const double before = num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN"));
    for (const Refusal& t : cases) {
        SCOPED_TRACE(t.name);
        const PostResult r = sendMoneyBill(t.type, t.partner ? md.customer : QString(), t.rows, t.paid);
        // Not fatal, so one wrong code does not hide the cases after it.
        EXPECT_EQ(r.code, t.code);
    }
    // A bill dated before the books' current period, or outside the fiscal year.
    const int year = QDate::currentDate().year();
    // December 31 is the last day before the opening date set in SetUp, so this tests the boundary
    // itself. The two dates must give different codes, -12 for too early and -13 for after the
    // year.
    EXPECT_EQ(sendMoneyBill(171, md.customer, {{kCash, 10}}, {}, 0, false, nullptr, QDate(year - 1, 12, 31)).code, -12);
    EXPECT_EQ(sendMoneyBill(171, md.customer, {{kCash, 10}}, {}, 0, false, nullptr, QDate(year + 1, 1, 2)).code, -13);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), before);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2 AND BillType BETWEEN 171 AND 197")), 0);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 0);
}

TEST_F(MoneyPosting, AdvanceFlagIsStoredAndReadBack)
{
    qint64 id = 0;
    ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 40}}, {}, 0, true, &id).code, 0);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT IsPrepareBill FROM AAAAABG WHERE BillID = ?"), {id}), 1);
    // 1066: the advance received is the second amount on the receipt side.
    const QVariantList b = client->call(1066, {kAdmin, kCompany, QStringLiteral("Client"), kPayable, QString(), md.customer,
                                                QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0});
    // Index 11 is the middle one of the three amounts that were sent as 0.0 at the end of the
    // call.
    EXPECT_DOUBLE_EQ(b.value(11).toDouble(), 40);
}

// A voucher's lines as the voucher window sends them: subject, partner and the signed amount.
struct VoucherLine {
    QString subject, partner;
    // The amount is in the subject's natural sign, so debits and credits are both positive here:
    // kReceive 80 is a debit, kIncome 60 and kPayable 20 are credits, and the voucher balances at
    // 80 = 60 + 20.
    double amount = 0;
};

// Sends type 181 through the same calls as the other money bills, but with partners on the lines
// instead of on the master, no total, and neither a paid nor a discount line. The lines must
// balance among themselves.
class VoucherPosting : public MoneyPosting {
protected:
    PostResult sendVoucher(const QList<VoucherLine>& lines, qint64* idOut = nullptr)
    {
        QVariantList a(60);
        for (int i = 0; i < 60; ++i)
            a[i] = QString();
        a[0] = kAdmin;
        a[1] = kCompany;
        a[2] = 0;
        a[3] = QDate::currentDate().toString(Qt::ISODate);
        a[5] = 0;
        a[6] = 181;
        a[14] = QStringLiteral("1");
        a[15] = QStringLiteral("checke");
        a[17] = QStringLiteral("accounte");
        a[18] = kAdmin;
        a[19] = 3;
        a[20] = QStringLiteral("F");
        a[27] = false;
        a[28] = false;
        a[59] = 0;
        const qint64 id = client->call(1006, a).last().toLongLong();
        if (idOut)
            *idOut = id;
        if (id <= 0)
            return {id};
        for (const VoucherLine& l : lines)
            if (const qint64 code = client->saveMoneyLine(id, 181, 1001, l.subject, l.partner, l.amount); code < 0)
                return {code};
        // Reached only when the master and all lines were accepted, so a negative code in the
        // tests may come from saving a line or from posting.
        return client->post(id, 181);
    }
};

TEST_F(VoucherPosting, OnlyABalancedVoucherWithItsPartnersPosts)
{
    struct Case {
        const char* name;
        QList<VoucherLine> lines;
        qint64 code;
    };
    // Each case breaks one rule. From "a line of 0" on, the amounts themselves balance, so the
    // code must come from the zero line, the missing partner or the subject and not from the
    // balance check (-137).
    const QList<Case> cases = {
        {"debit 100 alone", {{kCash, {}, 100}}, -137},
        {"debit and credit differ by a cent", {{kCash, {}, 100}, {kIncome, {}, 99.99}}, -137},
        {"a line of 0", {{kCash, {}, 100}, {kIncome, {}, 100}, {kExpense, {}, 0}}, -161},
        {"receivable without partner", {{kReceive, {}, 50}, {kIncome, {}, 50}}, -182},
        {"a barred subject", {{QStringLiteral("0000100001"), {}, 10}, {kIncome, {}, 10}}, -5002},
        {"a subject of no class", {{QStringLiteral("00006"), {}, 10}, {kIncome, {}, 10}}, -5002},
        {"an unknown subject", {{QStringLiteral("0000600001"), {}, 10}, {kIncome, {}, 10}}, -1},
    };
    const double before = num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sendVoucher(c.lines).code, c.code);
    }
    // Must come before the good voucher below, which does add journal rows.
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), before);

    // Receivable 80 from the customer (debit), income 60 and a payable of 20 to the supplier
    // (credits): each on its subject, the partners' balances with them.
    qint64 id = 0;
    ASSERT_EQ(sendVoucher({{kReceive, md.customer, 80}, {kIncome, {}, 60}, {kPayable, md.supplier, 20}}, &id).code, 0);
    EXPECT_DOUBLE_EQ(journal(id, kReceive), 80);
    EXPECT_DOUBLE_EQ(journal(id, kIncome), 60);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 80);
    EXPECT_DOUBLE_EQ(payable(*db, md.supplier), 20);
    expectInvariants(*db);
}

// Adds open bills to settle against: two sales and one posted receipt of the same customer, not
// yet linked to each other.
class MoneySettlement : public MoneyPosting {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MoneyPosting::SetUp());
        // The purchase comes first, so the sales have stock to draw on: 10 pieces come in, 2 and 1
        // go out. The sales leave 100 and 40 open, and the receipt of 120 can settle the first in
        // full and the second only in part.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 3, 30}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 50, 100}}, 0, &sale).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 40, 40}}, 0, &sale2).code, 0);
        ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 120}}, {}, 0, false, &receipt).code, 0);
    }

    // Fetches the rows that the call just before it produced, so it must follow that call
    // directly, with no other listing in between. If the reply carries no packet, an empty one is
    // returned and the caller sees zero rows.
    wire::Packet pulled()
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        return client->channel().call(q).packet.value_or(wire::Packet{});
    }

    // An unknown field or a row past the end gives an invalid QVariant, which converts to 0 or an
    // empty string instead of reading out of range. Tests that rely on a row therefore check the
    // row count too.
    static QVariant cell(const wire::Packet& p, int row, const char* field)
    {
        const int i = p.fieldIndex(QString::fromUtf8(field));
        return i < 0 || row >= p.rows.size() ? QVariant() : p.rows[row][i];
    }

    // The open bills of the customer on the receipt side, as 1159 lists them: id -> balance.
    QMap<qint64, double> openBills()
    {
        const QVariantList r = client->call(1159, {kAdmin, kCompany, md.customer, QString(), QString(), QString(), 171, 0, 1,
                                                   QStringLiteral("M"), 0});
        EXPECT_EQ(r.last().toInt(), 0);
        // A bill settled in full is not listed, so the tests expect its id to be absent from the
        // map, not present with 0.
        const wire::Packet p = pulled();
        QMap<qint64, double> out;
        for (int i = 0; i < p.rows.size(); ++i)
            out.insert(cell(p, i, "BillID").toLongLong(), cents(cell(p, i, "BalanceSumTo").toDouble()));
        return out;
    }

    // Links a money bill to an open bill; the result is 0 on success and -1 on refusal. The call
    // takes the open bill before the money bill, the reverse of the order here. Direction 1 is the
    // receiving side and 2 the paying side; kind is 2 for a posted money bill and 1 for a draft.
    // The balance is just what the sender believes is open: the tests pass 0 or an outdated 20 and
    // the limit still holds.
    qint64 settle(qint64 bill, qint64 reference, double amount, double balance, int direction = 1, int kind = 2)
    {
        return client->call(1019, {kAdmin, kCompany, QStringLiteral("M"), kind, md.customer, reference, bill, amount, balance, direction,
                                   QStringLiteral("备注"), 0})
            .last()
            .toLongLong();
    }

    // The same call with no partner, reference 0 and amount 0 removes all links of the money bill.
    // It also returns 0 when there are none, as the first test does before settling.
    qint64 clear(qint64 bill)
    {
        return client->call(1019, {kAdmin, kCompany, QStringLiteral("M"), 2, QString(), 0, bill, 0.0, 0.0, 0, QString(), 0}).last().toLongLong();
    }

    qint64 sale = 0, sale2 = 0, receipt = 0;
};

TEST_F(MoneySettlement, SettlingNeverGoesBeyondTheOpenAmount)
{
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale, 100}, {sale2, 40}}));
    // Nothing is linked yet, so this shows that clearing an unsettled bill is accepted.
    EXPECT_EQ(clear(receipt), 0);
    EXPECT_EQ(settle(receipt, sale, 100, 100), 0);
    EXPECT_EQ(settle(receipt, sale2, 20, 40), 0);
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale2, 20}}));

    // A second receipt can take only what is left, in one row or in several.
    qint64 second = 0;
    // At 50, this receipt is larger than anything tried below, so the refusals come from what the
    // sales have open and not from the receipt's own amount.
    ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 50}}, {}, 0, false, &second).code, 0);
    struct Over {
        const char* name;
        qint64 reference;
        double amount;
    };
    // The first sale has 0 left, so even 0.01 is too much. The second has 40 - 20 = 20 left, so
    // 20.01 fails by one cent. A negative amount would widen the open balance and is refused as
    // well.
    for (const Over& o : {Over{"settled bill", sale, 0.01}, Over{"beyond the rest", sale2, 20.01}, Over{"the other way", sale2, -5}}) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(settle(second, o.reference, o.amount, 0), -1);
    }
    EXPECT_EQ(settle(second, sale2, 15, 20), 0);
    EXPECT_EQ(settle(second, sale2, 6, 20), -1); // 15 + 6 is more than the 20 open
    // The refused 6 must leave no row behind, so the accepted 15 is the single link of this
    // receipt.
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADD WHERE GatheringBillID = ?"), {second}), 1);
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale2, 5}}));

    // Clearing gives the amounts back.
    EXPECT_EQ(clear(receipt), 0);
    // Only the first receipt's links are gone: the second sale has 40 - 15 = 25 open, since the 15
    // of the second receipt still counts.
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale, 100}, {sale2, 25}}));
}

TEST_F(MoneySettlement, WrongPartnerDirectionOrStageIsRefused)
{
    EXPECT_EQ(settle(receipt, sale, 10, 100, 2), -1);                 // a receipt settles on the receiving side
    // Sent directly because settle() has the customer built in, and here the partner must differ
    // from the owner of the sale.
    EXPECT_EQ(client->call(1019, {kAdmin, kCompany, QStringLiteral("M"), 2, md.supplier, sale, receipt, 10.0, 100.0, 1, QString(), 0})
                  .last()
                  .toLongLong(),
              -1);                                                   // another partner's bill
    qint64 expense = 0;
    ASSERT_EQ(sendMoneyBill(173, QString(), {{kExpense, 5}}, {kCash, 5}, 0, false, &expense).code, 0);
    EXPECT_EQ(settle(expense, sale, 5, 100), -1);                     // a type without settlement
    // SetUp creates no links, so the whole table can be counted to show that none of the three
    // attempts was kept.
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADD")), 0);
}

TEST_F(MoneySettlement, StoredSettlementReadsBackAsTyped)
{
    ASSERT_EQ(settle(receipt, sale, 70, 100), 0);
    // Reads back the single settlement row of a money bill as amount and memo. 1069 has to run
    // before pulled(), which takes that call's rows. The Chinese memo also proves that text beyond
    // ASCII survives storing and reading.
    auto stored = [this](qint64 bill) {
        EXPECT_EQ(client->call(1069, {kAdmin, kCompany, bill, 1, QStringLiteral("M"), 0}).last().toInt(), 0);
        const wire::Packet p = pulled();
        EXPECT_EQ(p.rows.size(), 1);
        return std::pair{cell(p, 0, "JieSumTo").toDouble(), cell(p, 0, "MoenyMemo").toString()};
    };
    // The receiving side's window turns the stored amount with -1.
    EXPECT_EQ(stored(receipt), (std::pair{-70.0, QStringLiteral("备注")}));

    // A payment sends its amounts negated and reads them back positive.
    qint64 purchase = 0, payment = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 30, 30}}, 0, &purchase).code, 0);
    ASSERT_EQ(sendMoneyBill(172, md.supplier, {{kCash, 30}}, {}, 0, false, &payment).code, 0);
    // The purchase of 30 is settled in full by the payment of 30: amount and balance go out as
    // -30, with direction 2 for the paying side.
    EXPECT_EQ(client->call(1019, {kAdmin, kCompany, QStringLiteral("M"), 2, md.supplier, purchase, payment, -30.0, -30.0, 2, QString(), 0})
                  .last()
                  .toLongLong(),
              0);
    // Nothing is left on either bill after the 30, so a further 0.50 must be refused, which shows
    // that the limit holds for negated amounts too.
    EXPECT_EQ(client->call(1019, {kAdmin, kCompany, QStringLiteral("M"), 2, md.supplier, purchase, payment, -0.5, -30.0, 2, QString(), 0})
                  .last()
                  .toLongLong(),
              -1);
    EXPECT_DOUBLE_EQ(stored(payment).first, 30);
    expectInvariants(*db);
}

} // namespace

namespace {

// Adds settlement by goods line to the by-bill one, so the tests can mix both on the same sales
// and check that they share one limit.
class GoodsSettlement : public MoneySettlement {
protected:
    // Finds the goods line of a bill by its kind 1001. It relies on the bill having a single such
    // line, as the fixture's sales do. num yields a double, hence the cast back to an id.
    qint64 lineOf(qint64 bill)
    {
        return qint64(num(*db, QStringLiteral("SELECT BillDetailID FROM AAAAABB WHERE BillID = ? AND Orientation = 1001"), {bill}));
    }
    // Writes off a quantity and an amount of one sale line against a posted receipt. Bill type
    // 115, the customer and the first goods are fixed, so it fits the fixture's sales only.
    qint64 settleLine(qint64 money, qint64 bill, double qty, double amount)
    {
        return client->call(30018, {kAdmin, kCompany, QStringLiteral("M"), 2, md.customer, bill, lineOf(bill), 115, md.goods[0], money, qty,
                                    amount, 0.0, 0.0, 1, QStringLiteral("按商品"), 0})
            .last()
            .toLongLong();
    }
    // The open goods lines of the customer as 30019 lists them: line -> (open quantity, open amount).
    QMap<qint64, std::pair<double, double>> openLines()
    {
        const QVariantList r = client->call(30019, {kAdmin, kCompany, QStringLiteral("%"), 171, md.customer, 0, 0, QString(), QString(), 0,
                                                    QStringLiteral("M"), 0});
        EXPECT_EQ(r.last().toInt(), 0);
        // As with openBills, a line settled in full drops out of the list instead of showing as 0.
        const wire::Packet p = pulled();
        QMap<qint64, std::pair<double, double>> out;
        for (int i = 0; i < p.rows.size(); ++i)
            out.insert(cell(p, i, "BillDetailID").toLongLong(),
                       {cell(p, i, "NoQuantity").toDouble(), cents(cell(p, i, "NoSumTo").toDouble())});
        return out;
    }
};

// What one money bill writes off, by bill and by goods line together, is at most its own amount
// (its rows and its discount): beyond it the row is refused, nothing is kept, the bill stays open.
TEST_F(GoodsSettlement, AMoneyBillWritesOffNoMoreThanItsAmount)
{
    // Three receipts with limits of 1.00, 1.00 + 0.50 = 1.50 and 2.00. All are far below what the
    // sales have open, so here the receipt's own amount is what refuses a row.
    qint64 small = 0, discounted = 0, draft = 0;
    ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 1}}, {}, 0, false, &small).code, 0);
    ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 1}}, {}, 0.5, false, &discounted).code, 0);
    // A draft receipt of 2.00: its rows as the draft holds them.
    draft = client->saveMaster(171, 1, md.customer, QString(), 2);
    ASSERT_GT(draft, 0);
    ASSERT_GE(client->saveMoneyLine(draft, 171, 1001, kCash, md.customer, 2, 1), 0);
    struct Case {
        const char* name;
        qint64 money;
        bool byGoods;
        // The id of the sale to write off against, not an amount.
        qint64 open;
        double amount;
        qint64 code;
    };
    // The order matters, because each case builds on the links kept before it: 0.01 on the other
    // sale is refused only because the 1.00 has already been used up, and the goods row of 0.01
    // only because 1.50 went by bill. That second pair shows both ways of settling drawing on one
    // limit.
    const QList<Case> cases = {
        {"1.00 received, 55.00 written off", small, false, sale, 55, -1},
        {"1.00 received, a goods line of 50.00 written off", small, true, sale, 50, -1},
        {"1.00 received, 1.00 written off", small, false, sale, 1, 0},
        {"one cent more on the other sale", small, false, sale2, 0.01, -1},
        {"1.00 received with 0.50 discount, 1.50 written off", discounted, false, sale2, 1.5, 0},
        {"and one cent more by goods", discounted, true, sale, 0.01, -1},
        {"a draft of 2.00, 2.01 written off", draft, false, sale2, 2.01, -1},
        {"a draft of 2.00, 2.00 written off", draft, false, sale2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since an accepted case changes the state that the next refusal
        // is compared with.
        const QString before = booksSnapshot(*db);
        const QMap<qint64, double> open = openBills();
        const int kind = c.money == draft ? 1 : 2;
        const qint64 code = c.byGoods ? settleLine(c.money, c.open, 1, c.amount) : settle(c.money, c.open, c.amount, 0, 1, kind);
        EXPECT_EQ(code, c.code);
        if (c.code < 0) {
            EXPECT_EQ(booksSnapshot(*db), before);
            EXPECT_EQ(openBills(), open);
        }
    }
    // The draft's link counts once it posts; the posted ones took 1.00 and 1.50.
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale, 99}, {sale2, 38.5}}));
}

TEST_F(GoodsSettlement, ByGoodsStaysWithinTheLineAndItsBill)
{
    const qint64 l1 = lineOf(sale), l2 = lineOf(sale2);
    EXPECT_EQ(openLines(), (QMap<qint64, std::pair<double, double>>{{l1, {2, 100}}, {l2, {1, 40}}}));
    EXPECT_EQ(settleLine(receipt, sale, 1, 50), 0);
    // Of the line's 2 pieces and 100, the row above took 1 and 50, so both the quantity 1.2 and
    // the amount 50.01 go beyond the rest.
    EXPECT_EQ(settleLine(receipt, sale, 1.2, 50.01), -1); // beyond the 50 left of the line
    EXPECT_EQ(settleLine(receipt, sale2, 1, 40), 0);
    // The second sale's line is settled in full and gone; the first keeps 1 piece and 50.
    EXPECT_EQ(openLines(), (QMap<qint64, std::pair<double, double>>{{l1, {1, 50}}}));
    // The bill-level view sees the goods links too.
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale, 50}}));

    // Read back as the receipt stored them.
    EXPECT_EQ(client->call(30019, {kAdmin, kCompany, QStringLiteral("%"), 171, QString(), receipt, 0, QString(), QString(), 0,
                                   QStringLiteral("M"), 0})
                  .last()
                  .toInt(),
              0);
    const wire::Packet p = pulled();
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_DOUBLE_EQ(cell(p, 0, "JieSumTo").toDouble(), 50);
    EXPECT_DOUBLE_EQ(cell(p, 0, "JieQuantity").toDouble(), 1);
    EXPECT_EQ(cell(p, 0, "MoenyMemo").toString(), QStringLiteral("按商品"));

    // A by-bill link of another receipt may take only what the goods links left.
    qint64 second = 0;
    // With 60 received, the receipt could cover 50.01, so the refusal has to come from the 50 that
    // the goods link left on the sale.
    ASSERT_EQ(sendMoneyBill(171, md.customer, {{kCash, 60}}, {}, 0, false, &second).code, 0);
    EXPECT_EQ(settle(second, sale, 50.01, 50), -1);
    EXPECT_EQ(settle(second, sale, 50, 50), 0);
    // Clearing by goods gives the lines back.
    EXPECT_EQ(client->call(30018, {kAdmin, kCompany, QStringLiteral("M"), 2, QString(), 0, 0, 0, QString(), receipt, 0.0, 0.0, 0.0, 0.0, 0,
                                   QString(), 0})
                  .last()
                  .toInt(),
              0);
    // The second receipt's by-bill link of 50 on the first sale still stands, yet its line shows
    // the full 2 pieces and 100: this list takes off goods links, not by-bill ones.
    EXPECT_EQ(openLines(), (QMap<qint64, std::pair<double, double>>{{l1, {2, 100}}, {l2, {1, 40}}}));
}

} // namespace

namespace {

TEST_F(MoneySettlement, RedReversalUndoesTheMoneyBillAndKeepsSettledBills)
{
    ASSERT_EQ(settle(receipt, sale, 100, 100), 0);
    ASSERT_EQ(settle(receipt, sale2, 20, 40), 0);
    const double receivableBefore = receivable(*db, md.customer);
    // The sale it settles stays while the receipt stands.
    EXPECT_EQ(client->reverse(sale).code, -101);
    // The receipt's red copy gives the customer's receivable back and drops its links.
    EXPECT_EQ(client->reverse(receipt).code, 0);
    // The receipt had lowered the receivable by 120, so its reversal raises it by the same amount,
    // and both sales are fully open again.
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), receivableBefore + 120);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADD WHERE GatheringBillID = ?"), {receipt}), 0);
    EXPECT_EQ(openBills(), (QMap<qint64, double>{{sale, 100}, {sale2, 40}}));
    // A bill can be reversed once; the second attempt is refused with -116.
    EXPECT_EQ(client->reverse(receipt).code, -116);
    // Now the sale may go.
    EXPECT_EQ(client->reverse(sale).code, 0);
    expectInvariants(*db);

    // A bank move without partner is reversed the same way.
    qint64 bankMove = 0;
    ASSERT_EQ(sendMoneyBill(176, QString(), {{kBank, 30}}, {kCash, 30}, 0, false, &bankMove).code, 0);
    EXPECT_EQ(client->reverse(bankMove).code, 0);
    // Summed over the account and not over one bill, so that the move and its reversal cancel: 30
    // - 30 = 0. This test posts nothing else to the bank account.
    EXPECT_DOUBLE_EQ(cents(num(*db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = ?"), {kBank})), 0);
    expectInvariants(*db);
}

} // namespace

namespace {

TEST_F(MoneySettlement, RightsAreDecidedOnTheServer)
{
    // A clerk who may open and keep drafts of receipts, but not post them.
    QString text(8000, QLatin1Char('0'));
    // The rights are one long string with seven characters per function: right k of function f is
    // at f * 7 + k - 1. For the receipts (171), rights 1 and 4 set indexes 1197 and 1200, while
    // right 3, at index 1199, stays '0'.
    for (const auto& [function, kind] : {std::pair{171, 1}, {171, 4}, {401, 1}})
        text[function * 7 + kind - 1] = QLatin1Char('1');
    // The user must be stored before the login below. The column name is quoted because LIMIT is
    // an SQL keyword.
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    op.bindAll({QStringLiteral("00009"), store::hashPassword(QStringLiteral("pw")), text});
    op.step();
    // The clerk gets a session of its own, so the administrator's login on the fixture's client
    // cannot lend it any rights.
    BillClient clerk(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
    ASSERT_TRUE(clerk.login(QStringLiteral("00009"), QStringLiteral("pw")));
    const double bills = num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG"));
    QVariantList master(60);
    for (int i = 0; i < 60; ++i)
        master[i] = QString();
    master[0] = QStringLiteral("00009");
    master[1] = kCompany;
    master[2] = 0;
    master[3] = QDate::currentDate().toString(Qt::ISODate);
    master[6] = 171;
    master[9] = md.customer;
    master[18] = QStringLiteral("00009");
    master[19] = 3;
    master[35] = 10.0;
    // A lack of rights comes back as an exception, not as a negative code like the refusals of the
    // bill's content.
    EXPECT_THROW(clerk.call(1006, master), wire::Error); // posting needs right 3 of the type
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), bills);
    // Only this value changes from 3 (post) to 1 (draft). The rest of the master is the same, so
    // the first refusal was about the right and not about the data.
    master[19] = 1;
    EXPECT_GT(clerk.call(1006, master).last().toLongLong(), 0); // a draft it may keep
    // Nor may it rewrite the settlement of a posted receipt.
    EXPECT_THROW(clerk.call(1019, {QStringLiteral("00009"), kCompany, QStringLiteral("M"), 2, md.customer, sale, receipt, 10.0, 100.0, 1,
                                   QString(), 0}),
                 wire::Error);
    EXPECT_EQ(num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAADD")), 0);
}

} // namespace
