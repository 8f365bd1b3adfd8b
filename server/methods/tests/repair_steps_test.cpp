// The step workflow of a repair order over in-process connections: which operation each stored
// step accepts, the money a full cycle books (receivables, pay accounts, the member card) and
// that all the reversals give it back, and the refusals that store nothing.
#include "RepairMethodsFixture.h"
#include "server/methods/repair/repair_order.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include <QDate>
#include <cmath>
#include <limits>

namespace {

const QString kStepAdmin = QStringLiteral("00000");
const QString kStepClerk = QStringLiteral("00001");
const QString kStepCompany = QStringLiteral("00001");
const QString kCash = QStringLiteral("0000100003");
const QString kAdvance = QStringLiteral("0000200007");

class RepairStepMethods : public repairmethodtest::RepairMethodsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("steps")));
        // The clerk may complete orders and nothing more of the workflow.
        addOperator(kStepClerk, QStringLiteral("pw"), {{1004, 1}, {251, 1}});
        employee = tree(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("技师甲"));
        customer = tree(QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("王五"));
        internal = tree(QStringLiteral("AAAAABY"), QStringLiteral("C02"), QStringLiteral("本厂"));
        const qint64 cClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                    {{QStringLiteral("CodeName"), QStringLiteral("01")},
                                                     {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        const qint64 iClass = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                    {{QStringLiteral("CodeName"), QStringLiteral("02")},
                                                     {QStringLiteral("AccountCode"), QStringLiteral("I")}});
        // A stored-value card of its own member type.
        const qint64 type = repairseed::insertRow(*db, QStringLiteral("AAAAACZ"), {{QStringLiteral("IsSaveCard"), 1}});
        card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                     {{QStringLiteral("CardNo"), QStringLiteral("K001")},
                                      {QStringLiteral("MemberTypeID"), type},
                                      {QStringLiteral("BalanceMoney"), 500.0}});
        order = repairseed::addOrder(*db, 251,
                                     // Today: the books start on the day the account set was made.
                                     {{QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:01")},
                                      {QStringLiteral("Number"), QStringLiteral("WX-1")},
                                      {QStringLiteral("ClientID"), customer},
                                      {QStringLiteral("Draft"), 2}},
                                     {{QStringLiteral("BillStep"), 2},
                                      {QStringLiteral("CClientID"), customer},
                                      {QStringLiteral("IClientID"), internal}});
        using namespace server::repairorder;
        repairseed::addLine(*db, kRepairItems, order,
                            {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});
        repairseed::addLine(*db, kIssuedParts, order,
                            {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 50.0}});
        repairseed::addLine(*db, kPlusItems, order,
                            {{QStringLiteral("AccountTypeID"), iClass}, {QStringLiteral("SumTo"), 30.0}});
        receivable = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_SHOULD_RECEIVE_ID'"))
                         .toString();
        income = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_MAINTAIN_INCOME_ID'")).toString();
        ASSERT_FALSE(income.isEmpty());
        // An expense subject below the expense class takes the internal account's payment.
        expense = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE (SELECT AccountID FROM AAAAAAF WHERE "
                                        "LongName = 'ACCOUNT_EXPENSE_SUM_ID') || '_%' AND NodeSum = 0 AND deleted = 0 "
                                        "ORDER BY SelfID LIMIT 1"))
                      .toString();
        ASSERT_FALSE(expense.isEmpty());
        admin = login(kStepAdmin, QString());
    }

    qint64 complete(wire::Channel& ch, const QString& user = kStepAdmin)
    {
        return code(call(ch, 10019, {user, kStepCompany, order, QStringLiteral("2026-12-15 12:00:00"), employee, employee, 1, 0}));
    }
    qint64 settle(double share = 0, double inc = 10, double deduction = 5, const QVariant& settler = QVariant())
    {
        return code(call(*admin, 10021,
                         {kStepAdmin, kStepCompany, order, 0, QString(), 0, QString(), share, 0.0, inc, 0.0, deduction,
                          settler.isValid() ? settler : QVariant(employee), QStringLiteral("2026-12-15 13:00:00"),
                          QStringLiteral("+"), QStringLiteral("FP-1"), QString(), 0}));
    }
    // `first` marks the first line of a cashier run.
    qint64 payLine(const QString& letter, const QString& account, double amount, int first = 0)
    {
        return code(call(*admin, 10027,
                         {kStepAdmin, kStepCompany, 0, order, first, 0, letter, QStringLiteral("2026-12-15 14:00:00"), account,
                          letter == QLatin1String("C") ? customer : QString(), employee, amount, 251, 9, 0}));
    }
    qint64 cashier(double customerTotal, double internalTotal, double cardAmount)
    {
        return code(call(*admin, 10022,
                         {kStepAdmin, kStepCompany, order, QString(), QStringLiteral("人民币"), customerTotal, employee,
                          QStringLiteral("2026-12-15 14:00:00"), QString(), customer, QString(), QString(), QString(),
                          customerTotal, 0, 0, internalTotal, cardAmount, QStringLiteral("+"), QStringLiteral("FP-1"),
                          cardAmount > 0 ? card : 0, 0, cardAmount > 0 ? 1 : 0, 100, 0}));
    }
    qint64 release()
    {
        return code(call(*admin, 10023,
                         {kStepAdmin, kStepCompany, order, 251, QStringLiteral("2026-12-15 15:00:00"), 12500.0, employee,
                          QString(), QStringLiteral("好"), 0}));
    }
    qint64 stepOp(int op) { return code(call(*admin, 10020, {kStepAdmin, kStepCompany, order, op, 0})); }

    int storedStep() { return scalar(QStringLiteral("SELECT BillStep FROM AAAABYW WHERE STBillID = ?"), {order}).toInt(); }
    void putStep(int step) { db->exec(QStringLiteral("UPDATE AAAABYW SET BillStep = %1 WHERE STBillID = %2").arg(step).arg(order)); }
    double owed(const QString& client)
    {
        return scalar(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {client}).toDouble();
    }
    double booked(const QString& account)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = ?"), {account}).toDouble();
    }
    double cardBalance()
    {
        return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = ?"), {card}).toDouble();
    }

    QString employee, customer, internal, receivable, expense, income;
    qint64 card = 0, order = 0;
};

TEST_F(RepairStepMethods, EachOperationRunsOnlyFromItsStep)
{
    enum Op { Convert, Complete, Settle, Cashier, Release, UndoComplete, UndoSettle, UndoCashier, UndoRelease };
    const char* names[] = {"convert", "complete", "settle", "cashier", "release", "undo completion", "undo settlement",
                           "undo cashier", "undo release"};
    // The step each operation leaves on success; every other start gives -102 and keeps the step.
    const struct {
        Op op;
        std::vector<int> from;
        std::vector<int> to;
    } table[] = {
        {Convert, {1}, {2}},          {Complete, {1, 2}, {3, 3}}, {Settle, {3}, {5}},
        {Cashier, {5}, {7}},          {Release, {5, 7}, {9, 9}},  {UndoComplete, {3}, {2}},
        {UndoSettle, {5}, {3}},       {UndoCashier, {7}, {5}},    {UndoRelease, {9}, {5}},
    };
    for (const auto& row : table) {
        for (int start : {0, 1, 2, 3, 5, 7, 9}) {
            putStep(start);
            qint64 got = 0;
            switch (row.op) {
            case Convert: got = stepOp(0); break;
            case Complete: got = complete(*admin); break;
            case Settle: got = settle(); break;
            case Cashier: got = cashier(0, 0, 0); break;
            case Release: got = release(); break;
            default: got = stepOp(int(row.op) - int(UndoComplete) + 1); break;
            }
            const auto at = std::find(row.from.begin(), row.from.end(), start);
            const bool accepted = at != row.from.end();
            const std::string what = std::string(names[row.op]) + " from " + std::to_string(start);
            EXPECT_EQ(got, accepted ? 0 : -102) << what;
            EXPECT_EQ(storedStep(), accepted ? row.to[at - row.from.begin()] : start) << what;
        }
    }
    // Unknown operations and orders refuse.
    EXPECT_EQ(stepOp(9), -1);
    EXPECT_EQ(code(call(*admin, 10020, {kStepAdmin, kStepCompany, order + 100, 1, 0})), -1);
}

TEST_F(RepairStepMethods, AFullCycleBooksTheMoneyAndAllReversalsGiveItBack)
{
    db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo) VALUES('P1', 'K1', '%1', 8, 40)")
                 .arg(kStepCompany));
    const auto onHand = [&] { return scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(); };

    ASSERT_EQ(complete(*admin), 0);
    posttest::expectBillsBalance(*db);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT CSumTo FROM AAAABYW WHERE STBillID = ?"), {order}).toDouble(), 150);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ISumTo FROM AAAABYW WHERE STBillID = ?"), {order}).toDouble(), 30);

    // Charges 150, sundry 10, deduction 5: the customer owes 155, the internal account 30.
    ASSERT_EQ(settle(), 0);
    posttest::expectBillsBalance(*db);
    EXPECT_DOUBLE_EQ(owed(customer), 155);
    EXPECT_DOUBLE_EQ(owed(internal), 30);
    // What both payers owe is repair income, which rises by it.
    EXPECT_DOUBLE_EQ(booked(income), 185);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ShouldSumTo FROM AAAABYW WHERE STBillID = ?"), {order}).toDouble(), 155);

    // 55 in cash, 100 from the stored-value card, the internal 30 to an expense subject.
    ASSERT_EQ(payLine(QStringLiteral("C"), kCash, 55), 0);
    ASSERT_EQ(payLine(QStringLiteral("C"), kAdvance, 100), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    ASSERT_EQ(cashier(155, 30, 100), 0);
    posttest::expectBillsBalance(*db);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_NEAR(owed(internal), 0, 1e-9);
    EXPECT_DOUBLE_EQ(booked(kCash), 55);
    // The card's 100 leaves the advance receipt it was held on.
    EXPECT_DOUBLE_EQ(booked(kAdvance), -100);
    EXPECT_DOUBLE_EQ(cardBalance(), 400);

    ASSERT_EQ(release(), 0);
    posttest::expectBillsBalance(*db);
    EXPECT_EQ(storedStep(), 9);
    EXPECT_DOUBLE_EQ(booked(income), 185);

    const struct {
        int op;
        int step;
        double customerOwes, card, income;
    } back[] = {{4, 7, 0, 400, 185}, {3, 5, 155, 500, 185}, {2, 3, 0, 500, 0}, {1, 2, 0, 500, 0}};
    for (const auto& b : back) {
        EXPECT_EQ(stepOp(b.op), 0) << b.op;
        posttest::expectBillsBalance(*db);
        EXPECT_EQ(storedStep(), b.step) << b.op;
        EXPECT_NEAR(owed(customer), b.customerOwes, 1e-9) << b.op;
        EXPECT_DOUBLE_EQ(cardBalance(), b.card) << b.op;
        EXPECT_NEAR(booked(income), b.income, 1e-9) << b.op;
    }
    EXPECT_NEAR(owed(internal), 0, 1e-9);
    for (const QString& account : {kCash, kAdvance, expense, receivable, income})
        EXPECT_NEAR(booked(account), 0, 1e-9) << account.toStdString();
    EXPECT_DOUBLE_EQ(onHand(), 8);
    // The reversals are red copies beside the rows they undo.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ? AND IFNULL(OldAbolish, 'F') = 'F'"), {order})
                  .toInt(),
              0);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = ?"), {order}).toInt(), 0);

    // The cycle runs again on the same order.
    EXPECT_EQ(complete(*admin), 0);
    EXPECT_EQ(settle(0, 0, 0), 0);
    posttest::expectBillsBalance(*db);
    EXPECT_DOUBLE_EQ(owed(customer), 150);
    EXPECT_DOUBLE_EQ(booked(income), 180);
}

// The repair collections statistics book a paid order to the cashier picked at the cashier step,
// not to the order's maker, for what its payers were charged (the order's master holds no total);
// until the cashier step the order stays with its maker.
TEST_F(RepairStepMethods, CollectionsGoToTheOrdersCashierForItsCharges)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET AuditingMan = '%1' WHERE BillID = %2").arg(kStepAdmin).arg(order)));
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const auto stat = [&] {
        return withRows(*admin, call(*admin, 1316, {kStepAdmin, QString(), QStringLiteral("X"), 0, QString(), day, day, 1, 0}),
                        QStringLiteral("QueryProvider"));
    };
    const auto value = [](const Rows& r, const QString& who, const char* caption) {
        for (const QVariantMap& m : r.rows)
            if (m.value(QStringLiteral("SelfID")).toString() == who)
                return m.value(QString::fromUtf8(caption)).toDouble();
        return -1.0;
    };
    // Charged: the customer's item 100 and parts 50, the internal account's 30.
    const double charged = 100 + 50 + 30;
    ASSERT_EQ(complete(*admin), 0);
    ASSERT_EQ(settle(), 0);
    const Rows settled = stat();
    ASSERT_GE(settled.code, 0);
    EXPECT_DOUBLE_EQ(value(settled, kStepAdmin, "收款次数"), 1);
    EXPECT_DOUBLE_EQ(value(settled, kStepAdmin, "单据金额"), charged);
    EXPECT_DOUBLE_EQ(value(settled, employee, "收款次数"), -1) << "no row without bills";

    // The customer's 155 (charges, sundry 10, deduction 5): 55 in cash, 100 from the card.
    const double cash = 55, fromCard = 100;
    ASSERT_EQ(payLine(QStringLiteral("C"), kCash, cash), 0);
    ASSERT_EQ(payLine(QStringLiteral("C"), kAdvance, fromCard), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    ASSERT_EQ(cashier(cash + fromCard, 30, fromCard), 0);
    const Rows paid = stat();
    ASSERT_GE(paid.code, 0);
    ASSERT_EQ(paid.rows.size(), 1);
    EXPECT_DOUBLE_EQ(value(paid, employee, "收款次数"), 1);
    EXPECT_DOUBLE_EQ(value(paid, employee, "单据金额"), charged);
    EXPECT_DOUBLE_EQ(value(paid, employee, "收款账户|现金"), cash);
    EXPECT_DOUBLE_EQ(value(paid, employee, "收款账户|卡消费额"), fromCard);
    EXPECT_DOUBLE_EQ(value(paid, employee, "收款合计"), cash + fromCard);

    // The cashier's bill list: the order with its amount and its cashier; the maker's is empty.
    const Rows bills = withRows(*admin, call(*admin, 1317, {kStepAdmin, QString(), QStringLiteral("X"), employee, day, day, 0}),
                                QStringLiteral("QueryProvider"));
    ASSERT_EQ(bills.rows.size(), 1);
    EXPECT_DOUBLE_EQ(bills.rows[0].value(QStringLiteral("BillTotal")).toDouble(), charged);
    EXPECT_EQ(bills.rows[0].value(QStringLiteral("ShroffMan")).toString(), QStringLiteral("技师甲"));
    EXPECT_TRUE(withRows(*admin, call(*admin, 1317, {kStepAdmin, QString(), QStringLiteral("X"), kStepAdmin, day, day, 0}),
                         QStringLiteral("QueryProvider"))
                    .rows.isEmpty());
}

// A cashier record refused (here by a card that cannot pay) leaves its lines waiting; the run
// that follows starts with its first line flagged and books only its own lines.
TEST_F(RepairStepMethods, ACashierRunAfterARefusedOneBooksItsLinesOnce)
{
    ASSERT_EQ(complete(*admin), 0);
    ASSERT_EQ(settle(0, 0, 0), 0);
    ASSERT_DOUBLE_EQ(owed(customer), 150);
    db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 20 WHERE CardID = %1").arg(card));
    ASSERT_EQ(payLine(QStringLiteral("C"), kCash, 50, 1), 0);
    ASSERT_EQ(payLine(QStringLiteral("C"), kAdvance, 100), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    ASSERT_EQ(cashier(150, 30, 100), -1001);

    // Paid in cash instead.
    ASSERT_EQ(payLine(QStringLiteral("C"), kCash, 150, 1), 0);
    ASSERT_EQ(payLine(QStringLiteral("I"), expense, 30), 0);
    ASSERT_EQ(cashier(150, 30, 0), 0);
    EXPECT_DOUBLE_EQ(booked(kCash), 150);
    EXPECT_DOUBLE_EQ(booked(kAdvance), 0);
    EXPECT_DOUBLE_EQ(booked(expense), 30);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_NEAR(owed(internal), 0, 1e-9);
    EXPECT_DOUBLE_EQ(cardBalance(), 20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXI WHERE BillID = ? AND Orientation = 9"), {order}).toInt(), 2);
}

TEST_F(RepairStepMethods, RefusalsStoreNothing)
{
    // Rights are the server's: the clerk completes but may not settle or undo.
    auto clerk = login(kStepClerk, QStringLiteral("pw"));
    EXPECT_FALSE(call(*clerk, 10021, {kStepClerk, kStepCompany, order, 0, QString(), 0, QString(), 0.0, 0.0, 0.0, 0.0, 0.0,
                                      employee, QString(), QString(), QString(), QString(), 0})
                     .error.isEmpty());
    EXPECT_EQ(complete(*clerk, kStepClerk), 0);
    EXPECT_FALSE(call(*clerk, 10020, {kStepClerk, kStepCompany, order, 1, 0}).error.isEmpty());
    EXPECT_EQ(storedStep(), 3);

    // Bad settlement input: no settler, a settler too long, a share beyond 100, a sum that is none.
    const struct {
        const char* what;
        double share;
        QVariant inc;
        QVariant settler;
    } bad[] = {
        {"no settler", 0, 0.0, QString()},
        {"settler too long", 0, 0.0, QString(41, QLatin1Char('x'))},
        {"share beyond 100", 120, 0.0, QVariant()},
        {"sundry not a number", 0, QStringLiteral("zehn"), QVariant()},
        {"sundry infinite", 0, std::numeric_limits<double>::infinity(), QVariant()},
        {"sundry not a finite number", 0, std::nan(""), QVariant()},
        {"sundry beyond any amount", 0, 1e300, QVariant()},
        {"sundry below zero", 0, -5.0, QVariant()},
    };
    for (const auto& b : bad) {
        const qint64 got = code(call(*admin, 10021,
                                     {kStepAdmin, kStepCompany, order, 0, QString(), 0, QString(), b.share, 0.0, b.inc, 0.0,
                                      0.0, b.settler.isValid() ? b.settler : QVariant(employee), QString(), QString(),
                                      QString(), QString(), 0}));
        EXPECT_EQ(got, -103) << b.what;
        EXPECT_EQ(storedStep(), 3) << b.what;
        EXPECT_NEAR(owed(customer), 0, 1e-9) << b.what;
    }

    // A card that cannot pay refuses the whole cashier record: the lines wait, nothing is booked.
    ASSERT_EQ(settle(0, 0, 0), 0);
    ASSERT_EQ(payLine(QStringLiteral("C"), kAdvance, 150), 0);
    db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 20 WHERE CardID = %1").arg(card));
    EXPECT_EQ(cashier(150, 30, 150), -1001);
    EXPECT_EQ(storedStep(), 5);
    EXPECT_DOUBLE_EQ(owed(customer), 150);
    EXPECT_DOUBLE_EQ(cardBalance(), 20);
    // A payment line to an account that does not exist is refused.
    EXPECT_EQ(payLine(QStringLiteral("C"), QStringLiteral("9999999999"), 5), -1);

    // A settlement of a month since closed is not undone.
    db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'StartDate'"));
    db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('StartDate', '2027-01-01')"));
    EXPECT_EQ(stepOp(2), -14);
    EXPECT_EQ(storedStep(), 5);
    EXPECT_DOUBLE_EQ(owed(customer), 150);
}

} // namespace
