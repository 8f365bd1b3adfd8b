// The quick order's settle-and-cash and the order deposit over in-process connections: the money
// one call books (each payer's receivable, the pay accounts, the advance the deposit sits on, the
// member card), that undoing the release gives all of it back, and the refusals that store nothing.
#include "RepairMethodsFixture.h"
#include "server/methods/repair/repair_order.h"
#include "server/methods/MasterDataCommon.h"
#include <QDate>

namespace repairquicktest {

// Ids used throughout: the admin logs in with an empty password and makes the calls that should
// succeed, while the clerk is added in SetUp to be refused. The last two are ledger accounts; a
// customer line on kQuickAdvance stands for money drawn from the stored-value card.
const QString kQuickAdmin = QStringLiteral("00000");
const QString kQuickClerk = QStringLiteral("00001");
const QString kQuickCompany = QStringLiteral("00001");
const QString kQuickCash = QStringLiteral("0000100003");
const QString kQuickAdvance = QStringLiteral("0000200007");

// Seeds one order with three payers and wraps the numbered calls as helpers. Money moves in two
// stages: payLine leaves waiting lines on the order in AAAABXI, then deposit or settleCash books
// what is waiting, so the lines must be sent first. The value helpers read the tables directly,
// which lets a test compare the order, the client balances, the ledger and the card after each
// call.
class RepairQuickMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startServer returns from that function alone. The macro carries
        // it out to SetUp, so the seeding below does not run against a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("quick")));
        // The clerk takes payments but may not settle a quick order.
        addOperator(kQuickClerk, QStringLiteral("pw"), {{1006, 1}, {255, 1}});
        employee = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("技师甲"));
        // The three payers are rows of the same client table, so owed and advanceOf can read each
        // of them by its id.
        customer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        internal = tree(QStringLiteral("AAAAABY"), QStringLiteral("C02"), QStringLiteral("本厂"));
        insurer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C03"), QStringLiteral("平安保险"));
        // Each row ties a class code to a payer letter. An order line carries the id of such a row
        // as its AccountTypeID, and that id decides whether the customer (C), the internal account
        // (I) or the insurer (P) is charged.
        const auto accountClass = [&](const char* code, const char* letter) {
            return repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                         {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                                          {QStringLiteral("AccountCode"), QString::fromLatin1(letter)}});
        };
        const qint64 cClass = accountClass("01", "C"), iClass = accountClass("02", "I"), pClass = accountClass("04", "P");
        const qint64 type = repairseed::insertRow(*db, QStringLiteral("AAAAACZ"), {{QStringLiteral("IsSaveCard"), 1}});
        // The balance of 500 is chosen to cover the 100 paid by card in one test and to fall short
        // of the 600 tried in the refusals.
        card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                     {{QStringLiteral("CardNo"), QStringLiteral("K001")},
                                      {QStringLiteral("MemberTypeID"), type},
                                      {QStringLiteral("BalanceMoney"), 500.0}});
        // The order starts at BillStep 2, the step an undone release must return to and the one
        // the refusal tests look for. The last list holds columns of AAAABYW, among them one
        // client id per payer.
        order = repairseed::addOrder(*db, 255,
                                     {{QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:01")},
                                      {QStringLiteral("Number"), QStringLiteral("KX-1")},
                                      {QStringLiteral("ClientID"), customer},
                                      {QStringLiteral("Draft"), 2}},
                                     {{QStringLiteral("BillStep"), 2},
                                      {QStringLiteral("CClientID"), customer},
                                      {QStringLiteral("IClientID"), internal},
                                      {QStringLiteral("PClientID"), insurer}});
        using namespace server::repairorder;
        // Customer: labour 100 and parts 50; internal: an additional item of 30; insurer: labour 200.
        repairseed::addLine(*db, kRepairItems, order, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});
        repairseed::addLine(*db, kIssuedParts, order, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 50.0}});
        // An additional item carries its amount in SumTo, whereas the labour and parts lines carry
        // theirs in DiscountSumTo.
        repairseed::addLine(*db, kPlusItems, order, {{QStringLiteral("AccountTypeID"), iClass}, {QStringLiteral("SumTo"), 30.0}});
        repairseed::addLine(*db, kRepairItems, order, {{QStringLiteral("AccountTypeID"), pClass}, {QStringLiteral("DiscountSumTo"), 200.0}});
        // Takes the first leaf account (NodeSum = 0) below the configured expense account. The
        // underscore in the pattern demands at least one more character, so the parent account
        // itself never matches.
        expense = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE (SELECT AccountID FROM AAAAAAF WHERE "
                                        "LongName = 'ACCOUNT_EXPENSE_SUM_ID') || '_%' AND NodeSum = 0 AND deleted = 0 "
                                        "ORDER BY SelfID LIMIT 1"))
                      .toString();
        // With an empty subject the internal payer's line would have no account to go to, so the
        // setup stops here instead of failing later with a misleading code.
        ASSERT_FALSE(expense.isEmpty());
        admin = login(kQuickAdmin, QString());
    }

    // Sends one payment line and returns the call's result code; nothing reaches the ledger yet. A
    // first of 1 starts a new set and drops lines still waiting, 0 adds to the set. Lines for a
    // settlement go with orientation 9, those for a deposit with 0. The client is filled in for
    // letter C alone. The bill type is fixed at 255, so the reception test has to make this call
    // itself.
    qint64 payLine(const QString& letter, const QString& account, double amount, int first = 0, int orientation = 9)
    {
        return code(call(*admin, 10027,
                         {kQuickAdmin, kQuickCompany, 0, order, first, 0, letter, QStringLiteral("2026-12-15 14:00:00"), account,
                          letter == QLatin1String("C") ? customer : QString(), employee, amount, 255, orientation, 0}));
    }
    // Sends the lines, the first of them flagged as the start of a new set, and then books the set
    // as the order's deposit. The result is that of the booking.
    qint64 deposit(const QList<QPair<QString, double>>& lines, wire::Channel* ch = nullptr)
    {
        bool first = true;
        for (const auto& [account, sum] : lines) {
            // The -999 is a marker of this helper, kept apart from the codes the tests expect.
            // When a test sees -102 from deposit, it therefore knows the booking refused and not
            // one of the lines.
            if (payLine(QStringLiteral("C"), account, sum, first ? 1 : 0, 0) != 0)
                return -999;
            first = false;
        }
        return code(call(ch ? *ch : *admin, 10028, {kQuickAdmin, kQuickCompany, order, 255, 0}));
    }
    // The inputs a test varies. The share is the customer's percentage of the insurer's charges:
    // 30 of 200 gives 60. customerTotal must equal the sum of the customer's waiting lines, and
    // cardAmount is a part of that total, not an addition to it: 80 in cash and 100 by card make
    // 180.
    struct Settle {
        double share = 30, inc = 10, manage = 5, deduction = 5;
        double customerTotal = 0, internalTotal = 30, cardAmount = 0;
        // Left invalid, it is replaced by the seeded employee. A QVariant holding an empty QString
        // is still valid, which is how a test sends a missing cashier.
        QVariant cashier;
        int billType = 255;
    };
    // Lays the inputs out in the positional order the call expects, so a value moved here silently
    // changes its meaning. The 12345.0 near the end comes back as OutMileage.
    QVariantList settleArgs(const Settle& s, const QString& user = kQuickAdmin)
    {
        // A card amount above zero also switches on the card id and the card flag further down the
        // list; at zero both are sent as 0, so the three cannot disagree.
        return {user, kQuickCompany, order, s.billType, 0.0, s.share, s.inc, s.manage, s.deduction, QString(),
                QStringLiteral("人民币"), 0.0, s.cashier.isValid() ? s.cashier : QVariant(employee),
                QStringLiteral("2026-12-15 14:00:00"), QString(), customer, QString(), QString(), QString(), s.customerTotal, 0,
                0, s.internalTotal, s.cardAmount, QStringLiteral("+"), QStringLiteral("FP-9"), s.cardAmount > 0 ? card : 0, 0,
                s.cardAmount > 0 ? 1 : 0, 100, 12345.0, 0};
    }
    qint64 settleCash(const Settle& s) { return code(call(*admin, 10186, settleArgs(s))); }
    // Call 10020 is shared by several operations on an order, chosen by the number after the order
    // id. Here 4 undoes the release, and the same 4 un-confirms a claim.
    qint64 undoRelease() { return code(call(*admin, 10020, {kQuickAdmin, kQuickCompany, order, 4, 0})); }

    // The column name is spliced into the statement, as a name cannot be bound, so pass literals.
    // A NULL column reads as 0.
    double orderValue(const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAABYW WHERE STBillID = ?").arg(QString::fromLatin1(column)), {order}).toDouble();
    }
    double owed(const QString& client)
    {
        return scalar(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {client}).toDouble();
    }
    // This balance is signed: it goes below zero when more is drawn from the advance than the
    // client has paid in.
    double advanceOf(const QString& client)
    {
        return scalar(QStringLiteral("SELECT IFNULL(PreReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {client}).toDouble();
    }
    // Adds up the account's signed entries over the whole ledger, not just this order's, so a
    // booking and its reversal come to 0.
    double booked(const QString& account)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = ?"), {account}).toDouble();
    }
    double cardBalance() { return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = ?"), {card}).toDouble(); }

    // GoogleTest builds a new fixture object for each test, and SetUp fills these ids anew, so no
    // test sees another's order or card.
    QString employee, customer, internal, insurer, expense;
    qint64 card = 0, order = 0;
};

// Customer charges 150, his 30 % of the insurer's 200 (60), sundry 10, management 5, deduction 5:
// he owes 220, of which his deposit of 40 is already paid. The internal account owes 30 and the
// insurer the remaining 140.
TEST_F(RepairQuickMethods, SettleAndCashBooksEveryPayerAndTheDepositAndTheUndoGivesItAllBack)
{
    ASSERT_EQ(deposit({{kQuickCash, 40}}), 0);
    // One deposit shows in three places, which must agree: on the order, on the customer's advance
    // and in the cash account.
    EXPECT_DOUBLE_EQ(orderValue("BookSumTo"), 40);
    EXPECT_DOUBLE_EQ(advanceOf(customer), 40);
    EXPECT_DOUBLE_EQ(booked(kQuickCash), 40);

    // 80 in cash and 100 from the stored-value card, the internal 30 to an expense subject.
    ASSERT_EQ(payLine(QStringLiteral("C"), kQuickCash, 80, 1), 0);
    // No first flag here, so the card's line joins the cash line instead of replacing it.
    ASSERT_EQ(payLine(QStringLiteral("C"), kQuickAdvance, 100), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    Settle s;
    // The total is what he pays now: 220 due less the deposit of 40, which equals the 80 and 100
    // just sent.
    s.customerTotal = 180;
    s.cardAmount = 100;
    ASSERT_EQ(settleCash(s), 0);
    // A single call takes the order from step 2 straight to 9.
    EXPECT_EQ(int(orderValue("BillStep")), 9);
    // CSumTo is the due after the deposit, 220 - 40 = 180, while ShouldSumTo keeps the full 220.
    EXPECT_DOUBLE_EQ(orderValue("CSumTo"), 180);
    EXPECT_DOUBLE_EQ(orderValue("ShouldSumTo"), 220);
    EXPECT_DOUBLE_EQ(orderValue("CPayPSumTo"), 60);
    // The insurer's charge stays at the full 200 on the order; the customer's 60 is taken off only
    // in what the insurer owes, 200 - 60 = 140.
    EXPECT_DOUBLE_EQ(orderValue("PSumTo"), 200);
    EXPECT_DOUBLE_EQ(orderValue("CPaySumTo"), 180);
    EXPECT_DOUBLE_EQ(orderValue("OutMileage"), 12345);
    // His due and his payment are both booked by the call, so the balance ends at 0. The
    // comparison allows a tiny rounding error left by adding and subtracting doubles.
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_NEAR(owed(internal), 0, 1e-9);
    EXPECT_DOUBLE_EQ(owed(insurer), 140);
    // The deposit's 40 and the card's 100 leave his advance receipt.
    EXPECT_DOUBLE_EQ(advanceOf(customer), -100);
    // The deposit's 40 and the 80 paid now. The card's 100 does not pass through cash.
    EXPECT_DOUBLE_EQ(booked(kQuickCash), 120);
    EXPECT_DOUBLE_EQ(cardBalance(), 400);
    // All three payers' dues are repair income.
    const QString income = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_MAINTAIN_INCOME_ID'")).toString();
    // 220 from the customer, 30 internal and 140 from the insurer. The customer counts with his
    // full due, so the deposit does not lessen the income.
    EXPECT_DOUBLE_EQ(booked(income), 390);
    posttest::expectBillsBalance(*db);

    // Undoing the release undoes the whole settle-and-cash: back to check-in, the deposit kept.
    ASSERT_EQ(undoRelease(), 0);
    // One undo goes back over the whole way from 9 to 2, just as one call went forward.
    EXPECT_EQ(int(orderValue("BillStep")), 2);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_NEAR(owed(insurer), 0, 1e-9);
    EXPECT_NEAR(owed(internal), 0, 1e-9);
    // The deposit was booked by a call of its own before the settlement, so its 40 stays on the
    // advance and in cash.
    EXPECT_DOUBLE_EQ(advanceOf(customer), 40);
    EXPECT_DOUBLE_EQ(booked(kQuickCash), 40);
    EXPECT_NEAR(booked(expense), 0, 1e-9);
    EXPECT_NEAR(booked(income), 0, 1e-9);
    EXPECT_DOUBLE_EQ(cardBalance(), 500);
    // The settlement's totals are cleared from the order as well, whereas BookSumTo below belongs
    // to the deposit and remains.
    EXPECT_DOUBLE_EQ(orderValue("CSumTo"), 0);
    EXPECT_DOUBLE_EQ(orderValue("BookSumTo"), 40);

    // And the order settles again, this time all in cash.
    ASSERT_EQ(payLine(QStringLiteral("C"), kQuickCash, 180, 1), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    // The customer's total stays at 180, since the cash line now covers what the card paid before.
    s.cardAmount = 0;
    EXPECT_EQ(settleCash(s), 0);
    // The kept deposit of 40 and the 180 paid now. An undo that had left the first 80 behind would
    // show as 300.
    EXPECT_DOUBLE_EQ(booked(kQuickCash), 220);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
}

// A deposit is a state of the order, not a running sum: each booking takes back the previous one,
// even when the accounts differ.
TEST_F(RepairQuickMethods, ADepositEnteredAgainReplacesTheOneBefore)
{
    ASSERT_EQ(deposit({{kQuickCash, 100}}), 0);
    // Entered again over two accounts: the deposit is now 60 in all.
    const QString bank = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE '00001000040%' AND NodeSum = 0 "
                                               "AND deleted = 0 ORDER BY SelfID LIMIT 1"))
                             .toString();
    ASSERT_FALSE(bank.isEmpty());
    ASSERT_EQ(deposit({{kQuickCash, 20}, {bank, 40}}), 0);
    // 20 + 40 = 60. Were the second deposit added to the first, this would be 160.
    EXPECT_DOUBLE_EQ(orderValue("BookSumTo"), 60);
    EXPECT_DOUBLE_EQ(advanceOf(customer), 60);
    // The earlier 100 has left the cash account, so just the new 20 is there.
    EXPECT_DOUBLE_EQ(booked(kQuickCash), 20);
    EXPECT_DOUBLE_EQ(booked(bank), 40);

    // A refused attempt leaves its lines waiting; the next one replaces them.
    ASSERT_EQ(payLine(QStringLiteral("C"), kQuickCash, 500, 1, 0), 0);
    ASSERT_EQ(deposit({{kQuickCash, 30}}), 0);
    // The 500 was sent but never booked, and the first flag inside deposit drops it. Without that
    // flag the deposit would come to 530.
    EXPECT_DOUBLE_EQ(orderValue("BookSumTo"), 30);
    // The two accounts are summed because the replaced deposit was spread over both: the 20 and
    // the 40 must be gone, leaving 30.
    EXPECT_DOUBLE_EQ(booked(kQuickCash) + booked(bank), 30);

    // Nothing once the order is settled.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 5 WHERE STBillID = %1").arg(order));
    // The step was set by SQL, so nothing but BillStep can cause the refusal.
    EXPECT_EQ(deposit({{kQuickCash, 10}}), -102);
    EXPECT_DOUBLE_EQ(orderValue("BookSumTo"), 30);
}

// The two lines are sent once and must outlive each refusal, because the successful settlement
// near the end uses these same lines.
TEST_F(RepairQuickMethods, RefusalsStoreNothing)
{
    ASSERT_EQ(payLine(QStringLiteral("C"), kQuickCash, 220, 1), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    // Besides the order, the balances and the card, this counts the waiting lines. Both must still
    // be there, or a refused call would force the user to enter the payments again.
    const auto untouched = [&](const std::string& what) {
        EXPECT_EQ(int(orderValue("BillStep")), 2) << what;
        EXPECT_NEAR(owed(customer), 0, 1e-9) << what;
        EXPECT_NEAR(owed(insurer), 0, 1e-9) << what;
        EXPECT_NEAR(booked(kQuickCash), 0, 1e-9) << what;
        EXPECT_DOUBLE_EQ(cardBalance(), 500) << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXI WHERE BillID = ? AND LineState = 0"), {order}).toInt(), 2)
            << what;
    };
    // There is no deposit in this test, so the customer pays the full 220; the internal total
    // keeps its default of 30.
    Settle good;
    good.customerTotal = 220;
    // Each row copies the accepted input and changes one field, so the code it gets can be put
    // down to that field. The total of 200 is refused because the line sent says 220, and the 600
    // because the card holds 500.
    const struct {
        const char* what;
        Settle s;
        qint64 expected;
    } bad[] = {
        {"share beyond 100", [&] { Settle s = good; s.share = 150; return s; }(), -103},
        {"no cashier", [&] { Settle s = good; s.cashier = QString(); return s; }(), -103},
        {"cashier too long", [&] { Settle s = good; s.cashier = QString(41, QLatin1Char('x')); return s; }(), -103},
        {"customer total not the lines sent", [&] { Settle s = good; s.customerTotal = 200; return s; }(), -103},
        {"another bill type", [&] { Settle s = good; s.billType = 251; return s; }(), -1},
        {"card that cannot pay", [&] { Settle s = good; s.cardAmount = 600; return s; }(), -1001},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(settleCash(b.s), b.expected) << b.what;
        untouched(b.what);
    }
    // Rights are the server's: the clerk may take payments but not settle the quick order.
    auto clerk = login(kQuickClerk, QStringLiteral("pw"));
    // A missing right comes back as an error on the reply, not as a result code, so the test looks
    // at the error text instead of calling code().
    EXPECT_FALSE(call(*clerk, 10186, settleArgs(good, kQuickClerk)).error.isEmpty());
    untouched("no right");
    // A settled order is not settled again, and a reception order is not one to settle so.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 5 WHERE STBillID = %1").arg(order));
    EXPECT_EQ(settleCash(good), -102);
    // The settlement below needs the step back at 2, or it would get the same -102.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 2 WHERE STBillID = %1").arg(order));
    // Undo in a month since closed is refused.
    ASSERT_EQ(settleCash(good), 0);
    // The old row is deleted first so that a single StartDate remains. The date is moved only
    // after the settlement has gone through, so the undo is what meets the closed period.
    db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'StartDate'"));
    db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('StartDate', '2027-01-01')"));
    EXPECT_EQ(undoRelease(), -14);
    // The refused undo leaves the order released.
    EXPECT_EQ(int(orderValue("BillStep")), 9);
}

} // namespace repairquicktest

namespace repairquicktest {

// A released reception order whose insurer pays 200 of labour, and the insurance claim extracted
// from it; the claim is confirmed at 180 and un-confirmed again.
class RepairClaimMethods : public RepairQuickMethods {
protected:
    // Returns the id of the new bill when it is above zero. The letter chooses the kind: P gives
    // the insurance claim, an empty one the reimbursement.
    qint64 extractClaim(const char* letter, const char* number)
    {
        return code(call(*admin, 10041, {kQuickAdmin, kQuickCompany, order, QString::fromLatin1(letter), QString::fromLatin1(number), 0}));
    }
    // Mode 0 confirms and mode 1 rejects. As with the cashier, an invalid operatorId means the
    // seeded employee, and an empty QString is passed on as a missing operator.
    qint64 confirm(qint64 claim, int type, int mode, const QVariant& operatorId = QVariant())
    {
        return code(call(*admin, 10042, {kQuickAdmin, kQuickCompany, claim, type, QStringLiteral("2026-12-15 16:00:00"),
                                         operatorId.isValid() ? operatorId : QVariant(employee), mode, 0}));
    }
    qint64 undo(qint64 claim) { return code(call(*admin, 10020, {kQuickAdmin, kQuickCompany, claim, 4, 0})); }
    // The quick order settled and paid by the customer alone, and the insurance claim extracted
    // from it to be confirmed at 180; its id, 0 when a step failed.
    qint64 claimOfSettledOrder(const char* number)
    {
        Settle s;
        if (payLine(QStringLiteral("C"), kQuickCash, 210, 1) != 0 || payLine(QStringLiteral("I"), expense, 30) != 0)
            return 0;
        // With a share of 0 the customer takes over none of the insurer's 200.
        s.share = 0;
        // Repeats the 210 of the line sent above, because a total that differs from the lines is
        // refused.
        s.customerTotal = 210;
        if (settleCash(s) != 0)
            return 0;
        const qint64 claim = extractClaim("P", number);
        // The confirmed amount is written straight into the claim. At 180 it differs from the 200
        // charged, so a test can tell which of the two reaches the source order.
        if (claim > 0)
            db->exec(QStringLiteral("UPDATE AAAABYW SET ConfirmSumTo = 180 WHERE STBillID = %1").arg(claim));
        // A negative result code is turned into 0, so callers need just one check for a claim
        // above zero.
        return claim > 0 ? claim : 0;
    }
    // Reads the source order's whole AAAABYW row, with the column names taken from the table
    // itself. A column that a confirmation changes and its reversal forgets shows up without being
    // named here.
    QVariantList sourceRow()
    {
        QVariantList row;
        const QStringList cols = server::md::columnsOf(*db, QStringLiteral("AAAABYW"));
        for (const QString& col : cols)
            row << scalar(QStringLiteral("SELECT \"%1\" FROM AAAABYW WHERE STBillID = ?").arg(col), {order});
        return row;
    }
    double claimValue(qint64 claim, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAABYW WHERE STBillID = ?").arg(QString::fromLatin1(column)), {claim}).toDouble();
    }
};

TEST_F(RepairClaimMethods, ConfirmThenUnconfirmRestoresTheSourceOrder)
{
    const qint64 claim = claimOfSettledOrder("BX-1");
    ASSERT_GT(claim, 0);
    // Taken after the settlement and before the first confirmation, so it is the state that both
    // reversals below must reach.
    const QVariantList before = sourceRow();

    ASSERT_EQ(confirm(claim, 254, 0), 0);
    EXPECT_EQ(int(claimValue(claim, "BillStep")), 9);
    // The source order receives the confirmed 180, not the 200 charged.
    EXPECT_DOUBLE_EQ(orderValue("PPaySumTo"), 180);
    // Confirmed once only.
    EXPECT_EQ(confirm(claim, 254, 0), -102);
    EXPECT_DOUBLE_EQ(orderValue("PPaySumTo"), 180);

    ASSERT_EQ(undo(claim), 0);
    EXPECT_EQ(int(claimValue(claim, "BillStep")), 2);
    EXPECT_EQ(sourceRow(), before);

    // A rejection puts nothing on the source, and its reversal too leaves the source as it was.
    ASSERT_EQ(confirm(claim, 254, 1), 0);
    // A rejection also ends at step 9, so it too has to be undone before the claim can be decided
    // again.
    EXPECT_EQ(int(claimValue(claim, "BillStep")), 9);
    EXPECT_EQ(sourceRow(), before);
    ASSERT_EQ(undo(claim), 0);
    EXPECT_EQ(sourceRow(), before);
}

// The claim comes from an order still at check-in, so PPaySumTo starts at 0 and must stay there
// through each refusal.
TEST_F(RepairClaimMethods, AConfirmationNeedsItsPayerAmountAndOperator)
{
    const qint64 claim = extractClaim("P", "BX-2");
    ASSERT_GT(claim, 0);
    // Changes stay on the claim from one case to the next, as nothing resets it in between.
    const auto set = [&](const char* assignments) {
        db->exec(QStringLiteral("UPDATE AAAABYW SET %1 WHERE STBillID = %2").arg(QString::fromLatin1(assignments)).arg(claim));
    };
    // The order of the rows matters. The second sets the amount to 50 and empties the insurer; the
    // third fills the insurer again with 'x' and relies on that 50, so the operator is the one
    // thing missing. From then on payer and amount are present, and the later rows fail on type or
    // mode alone.
    const struct {
        const char* what;
        const char* assignments;
        int type, mode;
        QVariant operatorId;
        qint64 expected;
    } cases[] = {
        {"no amount confirmed", "ConfirmSumTo = 0", 254, 0, QVariant(), -103},
        {"no insurer", "ConfirmSumTo = 50, PClientID = ''", 254, 0, QVariant(), -302},
        {"no operator", "PClientID = '" "x" "'", 254, 0, QString(), -103},
        {"the wrong type", "ConfirmSumTo = 50", 253, 0, QVariant(), -1},
        {"a warranty claim rejected", "ConfirmSumTo = 50", 253, 1, QVariant(), -1},
        {"an unknown mode", "ConfirmSumTo = 50", 254, 2, QVariant(), -1},
    };
    for (const auto& k : cases) {
        set(k.assignments);
        EXPECT_EQ(confirm(claim, k.type, k.mode, k.operatorId), k.expected) << k.what;
        // Step 2 shows that the claim itself did not move, and the check below that nothing
        // reached its source order.
        EXPECT_EQ(int(claimValue(claim, "BillStep")), 2) << k.what;
        EXPECT_DOUBLE_EQ(orderValue("PPaySumTo"), 0) << k.what;
    }
    // Un-confirming what is not confirmed is refused.
    EXPECT_EQ(undo(claim), -102);
}

TEST_F(RepairClaimMethods, AReimbursementKeepsTheSettlementDataItIsGiven)
{
    const qint64 repay = extractClaim("", "BX-3");
    ASSERT_GT(repay, 0);
    // The third value is a QVariant so that a case can send text where a number belongs. The fixed
    // sums differ from one another, so two swapped columns would be noticed.
    const auto save = [&](qint64 bill, const QVariant& inc, const QString& invoice) {
        return code(call(*admin, 10040, {kQuickAdmin, kQuickCompany, bill, QStringLiteral("2026-12-15 12:00:00"), inc, 5.0, 8.0,
                                         20.0, 200.0, QStringLiteral("2026-12-15 13:00:00"), invoice, QStringLiteral("+"), 0}));
    };
    ASSERT_EQ(save(repay, 10.0, QStringLiteral("FP-1")), 0);
    EXPECT_DOUBLE_EQ(claimValue(repay, "IncSumTo"), 10);
    EXPECT_DOUBLE_EQ(claimValue(repay, "BookSumTo"), 20);
    EXPECT_DOUBLE_EQ(claimValue(repay, "CPaySumTo"), 200);
    // The invoice number is kept in AAAAABG, the sums in AAAABYW, so one save has to write both
    // tables.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvoiceNo FROM AAAAABG WHERE BillID = ?"), {repay}).toString(), QStringLiteral("FP-1"));
    // Bad input and another type's order store nothing.
    EXPECT_EQ(save(repay, QStringLiteral("zehn"), QStringLiteral("FP-2")), -103);
    EXPECT_EQ(save(repay, 11.0, QString(41, QLatin1Char('x'))), -103);
    // The order exists but has type 255, so this is refused for its type, not for an unknown id.
    EXPECT_EQ(save(order, 11.0, QStringLiteral("FP-2")), -1);
    // The refused saves carried 11 where the amount was readable, so a 10 here means they wrote
    // nothing, not even the fields that were in order.
    EXPECT_DOUBLE_EQ(claimValue(repay, "IncSumTo"), 10);
    EXPECT_DOUBLE_EQ(orderValue("IncSumTo"), 0);
    // No money moves with it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ?"), {repay}).toInt(), 0);
}

} // namespace repairquicktest

namespace repairquicktest {

// The reception order's settlement takes the deposit off the customer's due by exactly itself,
// and its reversal puts the deposit back on his advance.
TEST_F(RepairQuickMethods, TheReceptionSettlementTakesTheDepositOffTheDue)
{
    // SetUp seeds a quick order of type 255; the calls below name type 251, so the stored bill is
    // switched to match before they run.
    db->exec(QStringLiteral("UPDATE AAAAABG SET BillType = 251 WHERE BillID = %1").arg(order));
    // Made directly because payLine sends 255. The arguments are otherwise those of a deposit:
    // first is 1 and orientation is 0.
    ASSERT_EQ(code(call(*admin, 10027, {kQuickAdmin, kQuickCompany, 0, order, 1, 0, QStringLiteral("C"),
                                        QStringLiteral("2026-12-15 09:00:00"), kQuickCash, customer, employee, 40.0, 251, 0, 0})),
              0);
    ASSERT_EQ(code(call(*admin, 10028, {kQuickAdmin, kQuickCompany, order, 251, 0})), 0);
    ASSERT_EQ(code(call(*admin, 10019, {kQuickAdmin, kQuickCompany, order, QStringLiteral("2026-12-15 12:00:00"), employee,
                                        employee, 1, 0})),
              0);
    const double charges = orderValue("CSumTo");
    // Labour 100 and parts 50, before the deposit is considered. The insurer's 200 and the
    // internal 30 are not the customer's.
    ASSERT_DOUBLE_EQ(charges, 150);
    // Just the deduction varies; the other sums are 0, so the due can be worked out from the
    // charges, the deduction and the deposit.
    const auto settle = [&](double deduction) {
        return code(call(*admin, 10021, {kQuickAdmin, kQuickCompany, order, 0, QString(), 0, QString(), 0.0, 0.0, 0.0, 0.0,
                                          deduction, employee, QStringLiteral("2026-12-15 13:00:00"), QStringLiteral("+"),
                                          QString(), QString(), 0}));
    };
    ASSERT_EQ(settle(0), 0);
    // 150 - 40 = 110. Unlike the quick order, this settlement takes no payment, so the due stays
    // open on his account.
    EXPECT_DOUBLE_EQ(owed(customer), 110);
    EXPECT_DOUBLE_EQ(orderValue("CSumTo"), 110);
    EXPECT_NEAR(advanceOf(customer), 0, 1e-9);
    // Operation 2 reverses the settlement alone: CSumTo goes back to the charges of 150, not to 0
    // as it does when the release is undone.
    ASSERT_EQ(code(call(*admin, 10020, {kQuickAdmin, kQuickCompany, order, 2, 0})), 0);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_DOUBLE_EQ(orderValue("CSumTo"), 150);
    EXPECT_DOUBLE_EQ(advanceOf(customer), 40);
    // Settled again with a deduction of 10: due 140, less the deposit 100.
    ASSERT_EQ(settle(10), 0);
    // 150 - 10 - 40 = 100. A deposit lost by the reversal would leave 140 here.
    EXPECT_DOUBLE_EQ(owed(customer), 100);
}

} // namespace repairquicktest

namespace repairquicktest {

// Findings that name a repair item become repair-item lines, each item once, before settlement.
TEST_F(RepairQuickMethods, FindingsBecomeRepairItemsOnce)
{
    using namespace server::repairorder;
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J07")},
                                               {QStringLiteral("LongName"), QStringLiteral("四轮定位")}});
    const qint64 other = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                               {{QStringLiteral("CodeName"), QStringLiteral("J08")},
                                                {QStringLiteral("LongName"), QStringLiteral("动平衡")}});
    // The quantity and sum differ from what an untouched new line would be likely to hold, so the
    // copy can be checked: 2 at 40 makes 80.
    repairseed::addLine(*db, kCheckIn, order, {{QStringLiteral("RepairID"), item}, {QStringLiteral("Quantity"), 2.0},
                                               {QStringLiteral("Price"), 40.0}, {QStringLiteral("SumTo"), 80.0}});
    // This finding has a name but no RepairID, so there is no repair item to make a line from.
    repairseed::addLine(*db, kCheckIn, order, {{QStringLiteral("CheckInName"), QStringLiteral("轮胎")}});
    // The same item is also found at completion, which tests the rule of one line per item across
    // both sources.
    repairseed::addLine(*db, kCompletion, order, {{QStringLiteral("RepairID"), item}});
    repairseed::addLine(*db, kCompletion, order, {{QStringLiteral("RepairID"), other}});
    // The parameter hides the fixture's function of the same name, hence the this-> in front of
    // the call.
    const auto op = [&](int code) { return this->code(call(*admin, 10020, {kQuickAdmin, kQuickCompany, order, code, 0})); };
    const auto lines = [&](qint64 repair) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXQ WHERE BillID = ? AND RepairID = ?"), {order, repair}).toInt();
    };
    // Operation 5 takes the findings of the check-in, operation 6 further down those of the
    // completion.
    ASSERT_EQ(op(5), 0);
    EXPECT_EQ(lines(item), 1);
    // The name comes from the repair item and the quantity and sum from the finding. SQLite writes
    // a real number as text with a decimal point, hence 2.0 and 80.0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairName || ':' || Quantity || ':' || SumTo FROM AAAABXQ WHERE BillID = ? AND "
                                    "RepairID = ?"),
                     {order, item})
                  .toString(),
              QStringLiteral("四轮定位:2.0:80.0"));
    // Again, and from the completion: the item already there is not added twice, the other comes in.
    ASSERT_EQ(op(5), 0);
    ASSERT_EQ(op(6), 0);
    EXPECT_EQ(lines(item), 1);
    EXPECT_EQ(lines(other), 1);
    // A settled order takes no new items.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 5 WHERE STBillID = %1").arg(order));
    // The line is removed so that operation 6 would have something to add. Were it still there,
    // the count could not tell a refusal from an item skipped as already present.
    db->exec(QStringLiteral("DELETE FROM AAAABXQ WHERE BillID = %1 AND RepairID = %2").arg(order).arg(other));
    EXPECT_EQ(op(6), -102);
    EXPECT_EQ(lines(other), 0);
}

} // namespace repairquicktest

namespace repairquicktest {

// 导入 brings the accessory list onto the order once (an accessory already there by code or name
// stays as it is), only before settlement. 转下次提醒 makes a plan of the car for each finding
// that names an item and advises a date, once, and needs the right to add plans.
TEST_F(RepairQuickMethods, TheAccessoryListAndTheNextRemindersComeFromTheOrderOnce)
{
    using namespace server::repairorder;
    const auto listed = [&](const char* code, const char* name) {
        repairseed::insertRow(*db, QStringLiteral("AAAAADX"),
                              {{QStringLiteral("TableName"), QStringLiteral("AdjunctInfo")},
                               {QStringLiteral("CodeName"), QString::fromUtf8(code)}, {QStringLiteral("LongName"), QString::fromUtf8(name)}});
    };
    listed("F1", "备胎");
    listed("F2", "千斤顶");
    listed("F3", "点烟器");
    // An entry in the same table under another TableName. It must not appear among the imported
    // accessories.
    repairseed::insertRow(*db, QStringLiteral("AAAAADX"), {{QStringLiteral("TableName"), QStringLiteral("CheckInInfo")},
                                                           {QStringLiteral("CodeName"), QStringLiteral("K1")},
                                                           {QStringLiteral("LongName"), QStringLiteral("外观")}});
    // Matches F2 by name and has no code. Its mark of 1 and quantity of 2 differ from what an
    // import writes, so an overwritten line would show.
    repairseed::addLine(*db, kAccessories, order, {{QStringLiteral("AdjunctName"), QStringLiteral("千斤顶")},
                                                   {QStringLiteral("IsAdjunct"), QStringLiteral("1")}, {QStringLiteral("Quantity"), 2.0}});
    const auto op = [&](int code) { return this->code(call(*admin, 10020, {kQuickAdmin, kQuickCompany, order, code, 0})); };
    // Gives one text per line in the order of the line ids, so the expected list also fixes the
    // sequence in which the import adds its lines.
    const auto accessories = [&] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT AdjunctCode, AdjunctName, IsAdjunct, Quantity FROM AAAABYK WHERE "
                                                   "BillID = ? ORDER BY BillDetailID"));
        q.bind(1, order);
        while (q.step())
            out << QStringLiteral("%1|%2|%3|%4").arg(q.text(0), q.text(1), q.text(2)).arg(q.real(3));
        return out;
    };
    // The line already there comes first and keeps its empty code. F1 and F3 follow, marked 0 with
    // quantity 1; neither a second F2 nor K1 is present.
    const QStringList imported{QStringLiteral("|千斤顶|1|2"), QStringLiteral("F1|备胎|0|1"), QStringLiteral("F3|点烟器|0|1")};
    ASSERT_EQ(op(7), 0);
    EXPECT_EQ(accessories(), imported);
    ASSERT_EQ(op(7), 0);
    EXPECT_EQ(accessories(), imported);

    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                                                            {QStringLiteral("VINNumber"), QStringLiteral("VIN-1")}});
    // The order is seeded without a car, and a plan belongs to a car, so it is linked before any
    // reminder is made.
    db->exec(QStringLiteral("UPDATE AAAABYW SET CarID = %1 WHERE STBillID = %2").arg(car).arg(order));
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("J07")},
                                                                             {QStringLiteral("LongName"), QStringLiteral("更换刹车片")}});
    // The one finding with both an item and a date, and so the one that becomes a plan.
    repairseed::addLine(*db, kCompletion, order, {{QStringLiteral("RepairID"), item}, {QStringLiteral("CheckOverName"), QStringLiteral("刹车片磨损")},
                                                  {QStringLiteral("AdviseDate"), QStringLiteral("2027-03-01")},
                                                  {QStringLiteral("AdviseMileage"), 20000.0}});
    // No item, or no date: nothing to remind of.
    repairseed::addLine(*db, kCompletion, order, {{QStringLiteral("AdviseDate"), QStringLiteral("2027-03-01")}});
    // An advised mileage does not stand in for the missing date.
    repairseed::addLine(*db, kCompletion, order, {{QStringLiteral("RepairID"), item}, {QStringLiteral("AdviseMileage"), 30000.0}});
    // Reads the whole plan table, not just this car's rows, so a plan made for a wrong car or
    // without an item would be seen too.
    const auto plans = [&] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT CarID, RepairID, PlanDate, PlanMileage, Memo, rLongName, VinNumber, "
                                                   "Number FROM AAAABZQ ORDER BY IndexID"));
        while (q.step())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(q.text(0)).arg(q.integer(1)).arg(q.text(2)).arg(q.real(3)).arg(q.text(4), q.text(5), q.text(6), q.text(7));
        return out;
    };
    // The plan is gathered from four places: date, mileage and memo from the finding, the name
    // from the repair item, the VIN from the car and the number from the order.
    const QStringList planned{QStringLiteral("%1|%2|2027-03-01|20000|刹车片磨损|更换刹车片|VIN-1|KX-1").arg(car).arg(item)};
    auto clerk = login(kQuickClerk, QStringLiteral("pw"));
    // The clerk tries first, while the table is still empty. After the admin's call the plan would
    // exist, and an empty list could no longer prove the refusal.
    EXPECT_FALSE(call(*clerk, 10020, {kQuickClerk, kQuickCompany, order, 8, 0}).error.isEmpty());
    EXPECT_TRUE(plans().isEmpty());
    ASSERT_EQ(op(8), 0);
    EXPECT_EQ(plans(), planned);
    ASSERT_EQ(op(8), 0);
    EXPECT_EQ(plans(), planned);

    // A settled order takes no accessories, and reminders still; a plan already taken is no
    // reminder any more.
    db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = 5 WHERE STBillID = %1").arg(order));
    // A new entry gives operation 7 something to import, so the unchanged list below is the effect
    // of the refusal.
    listed("F4", "灭火器");
    EXPECT_EQ(op(7), -102);
    EXPECT_EQ(accessories(), imported);
    // Marks the plan as taken. It then no longer counts as the existing reminder, so the same
    // finding makes a second one.
    db->exec(QStringLiteral("UPDATE AAAABZQ SET ApplyBillID = 99"));
    ASSERT_EQ(op(8), 0);
    // The taken plan and the new one; success at step 5 also shows that settlement does not block
    // reminders.
    EXPECT_EQ(plans().size(), 2);
    // A number that stands for no operation gets -1.
    EXPECT_EQ(op(9), -1);
}

} // namespace repairquicktest

namespace repairquicktest {

// A confirmed claim that a posted receipt settles stays confirmed (-306) and the source order
// keeps the confirmed amount; a draft, a reversed receipt or an invoice link does not hold it.
TEST_F(RepairClaimMethods, AClaimSettledByAReceiptIsNotUnconfirmed)
{
    const qint64 claim = claimOfSettledOrder("BX-2");
    ASSERT_GT(claim, 0);
    // The rows vary what a link needs to hold the claim: a receipt that is posted (draft 2) and
    // not reversed (oldAbolish F), and a link of mode M. The first two rows make the same link
    // through different tables, as either one is enough; each later row breaks one condition.
    const struct {
        const char* what;
        int draft;
        const char* oldAbolish;
        const char* invMode;
        const char* table;
        qint64 result;
    } cases[] = {
        {"a posted receipt", 2, "F", "M", "AAAAADD", -306},
        {"a posted receipt by its lines", 2, "F", "M", "AAAACDH", -306},
        {"a draft receipt", 1, "F", "M", "AAAAADD", 0},
        {"a reversed receipt", 2, "T", "M", "AAAAADD", 0},
        {"an invoice", 2, "F", "I", "AAAAADD", 0},
    };
    // The rows share one claim, so each pass must leave it un-confirmed, or the next confirmation
    // would get -102.
    for (const auto& c : cases) {
        ASSERT_EQ(confirm(claim, 254, 0), 0) << c.what;
        const qint64 receipt = repairseed::addOrder(*db, 171, {{QStringLiteral("Draft"), c.draft},
                                                              {QStringLiteral("OldAbolish"), QString::fromLatin1(c.oldAbolish)}},
                                                   {});
        // The link names the claim as the settled bill and the receipt as the one that collects,
        // for the confirmed 180.
        db->exec(QStringLiteral("INSERT INTO %1(BillID, BillType, GatheringBillID, InvMode, SumTo) VALUES(%2, 254, %3, '%4', 180)")
                     .arg(QLatin1String(c.table)).arg(claim).arg(receipt).arg(QLatin1String(c.invMode)));
        EXPECT_EQ(undo(claim), c.result) << c.what;
        // Refused, the claim stays at 9 and the source order keeps its 180; allowed, they return
        // to 2 and 0. A mixed result would mean a reversal done by half.
        EXPECT_EQ(int(claimValue(claim, "BillStep")), c.result == 0 ? 2 : 9) << c.what;
        EXPECT_DOUBLE_EQ(orderValue("PPaySumTo"), c.result == 0 ? 0 : 180) << c.what;
        db->exec(QStringLiteral("DELETE FROM %1 WHERE GatheringBillID = %2").arg(QLatin1String(c.table)).arg(receipt));
        // With the link gone the same undo succeeds. This proves the receipt was what held the
        // claim and brings it back to step 2 for the next row.
        if (c.result != 0)
            ASSERT_EQ(undo(claim), 0) << c.what;
    }
}

} // namespace repairquicktest
