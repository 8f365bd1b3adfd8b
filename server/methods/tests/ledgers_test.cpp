// The detail ledgers over an in-process connection, on bills that real postings wrote: the lines
// of a period per account and partner, and the closing balances of the ledger form of 1066,
// which must step back over the period's lines to the balance of the day before; bad periods,
// kinds and missing rights are refused without rows.
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

#include <QCborStreamReader>
#include <QDate>
#include <QtEndian>

#include <array>
#include <bit>
#include <map>

namespace {

using posttest::BillClient;
using posttest::GoodsLine;

// Bills go in through `client`, which has a session of its own; a test then logs in a second
// session and reads the lines with 1107 and the balances with 1066. The expected figures follow
// from the amounts and dates in postBills(), so a change there means working out the counts and
// sums again in the tests that call it, including those of LedgerKinds below.
class Ledgers : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // This has to come first: the seed and the account lookups go through `db`, and the
        // client's session is opened on `server`. A fatal assertion inside a called function
        // leaves that function alone, so the wrapper is what stops SetUp after a failed start.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        // The accounts are looked up by key, so the tests do not depend on the IDs the account set
        // gave them. An empty ID would turn a ledger request into one without an account, which is
        // a different request and, for kind A, a refused one.
        receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        preReceive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        ASSERT_FALSE(receive.isEmpty());
    }

    // The dates lie in the current year and come as ISO text, so comparing two of them as strings
    // compares them as dates. A day that does not exist in the month would give an empty string;
    // February therefore ends at 28 in these tests, which is valid in every year, and no bill is
    // put on the 29th.
    static QString day(int month, int d) { return QDate(QDate::currentDate().year(), month, d).toString(Qt::ISODate); }

    // A bill of `type` dated `date` with one goods line, paid `paid` in cash on the bill.
    void postOn(const QString& date, int type, const QString& partner, double amount, double paid = 0)
    {
        // One unit at a price of `amount`, so the quantity moves by exactly one per bill and the
        // line's sum equals the price. The master must be saved first because its ID ties the
        // goods and money lines to it, and posting comes last, when the lines are there to be
        // read.
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        // With `paid` left at 0 no cash line is written and the bill stays wholly open. A sale of
        // 40 with 15 paid gets a cash line of 15, which leaves 25 on the receivable and puts 15 on
        // the cash account.
        if (paid > 0)
            ASSERT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        ASSERT_EQ(client->post(id, type).code, 0);
    }

    // Purchases from and sales to the customer over three months, one of them paid in part on the bill,
    // and a purchase from the supplier that must not show in the customer's ledgers.
    void postBills()
    {
        // The bills are posted in date order. With one unit in on each purchase and one out on
        // each sale, the stock runs 1, 0, -1, -2, -1, -2 over the six bills, so the tests also
        // cover a warehouse below zero. For the customer the net receivable runs -300, -200, -175,
        // -105, -80.
        ASSERT_NO_FATAL_FAILURE(postOn(day(1, 5), 112, md.customer, 300));
        ASSERT_NO_FATAL_FAILURE(postOn(day(1, 20), 115, md.customer, 100));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 10), 115, md.customer, 40, 15));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 25), 115, md.customer, 70));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 26), 112, md.supplier, 55));
        ASSERT_NO_FATAL_FAILURE(postOn(day(3, 3), 115, md.customer, 25));
    }

    struct Lines {
        // The start value is neither 0, the code of an answered request, nor -1, the code of a
        // refused one, so a result that was never filled in cannot pass for either.
        qint64 code = -999;
        QList<QVariantMap> rows;
    };

    // Two calls on one channel: 1107 prepares the ledger and answers with a code, and the pull
    // from MemoProvider then fetches the rows. Both must use the same session. The code is kept
    // separately from the rows, so a test can tell an answered but empty period (code 0, no rows)
    // from a refused request (code -1, no rows).
    Lines ledger(wire::Channel& ch, const QString& kind, const QString& account, const QString& partner, const QString& from,
                 const QString& to)
    {
        Lines out;
        // The arguments go by position: 2 is the kind, 4 the account, 5 the goods, 6 the partner,
        // 7 the employee, 8 the warehouse, 9 the position, 10 the department, 13 and 14 the first
        // and last day. An empty string leaves a selector open.
        out.code = code(call(ch, 1107, {posttest::kAdmin, QString(), kind, QStringLiteral("0"), account, QString(), partner, QString(),
                                        QString(), QString(), QString(), QStringLiteral("00000"), QStringLiteral("00000"), from, to, 0}));
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = ch.call(pull);
        if (!p.packet)
            return out;
        // Each row becomes a map from field name to cell, so the tests do not depend on the column
        // order. The keys keep their case: BILLTYPE and BillType are two different entries, and a
        // misspelt name reads as an invalid value, which converts to 0 or an empty text instead of
        // failing.
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out.rows << m;
        }
        return out;
    }

    // The three balances come back in the places of the last three arguments, 10 to 12, and
    // `output` picks one of them: 0 for the net balance of a partner, 1 for the advances, 2 for
    // the balance of an account.
    double balance(wire::Channel& ch, const QString& word, const QString& account, const QString& partner, const QString& date,
                   int output)
    {
        const wire::Reply r = call(ch, 1066, {posttest::kAdmin, QString(), word, account, QString(), partner, QString(), QString(),
                                              QString(), date, 0.0, 0.0, 0.0});
        // EXPECT is used here because the function returns a value, and a fatal assertion can
        // stand only in a function returning void. After an error the test is marked as failed but
        // still goes on with whatever number is read below.
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.value(10 + output).toDouble();
    }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
    QString receive, payable, preReceive;
};

// What the client's backward walk needs: closing − Σ the period's lines = the day before's
// closing, for every ledger and period, also for a period with no lines.
TEST_F(Ledgers, ClosingLessThePeriodsLinesIsTheBalanceOfTheDayBefore)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* name;
        QString kind, word, account;
        int output;  // which 1066 output carries the balance
        double sign; // the ledger's view of the output (payables negate the net receivable)
        QString from, to;
        int lines;
    };
    // The payables row shows the netting. In January the customer has a purchase of 300 and a sale
    // of 100, so 1066 gives a net receivable of -200; with the sign of -1 that is a payable of
    // 200, and the two lines, 300 and -100, add up to it from 0. Both bills are lines of the
    // payable ledger, although only one is a purchase.
    const QList<Case> cases{
        {"receivables in February", "B", "Client", receive, 0, 1, day(2, 1), day(2, 28), 2},
        {"receivables over the year", "B", "Client", receive, 0, 1, day(1, 1), day(12, 31), 5},
        {"payables in January", "B", "Client", payable, 0, -1, day(1, 1), day(1, 31), 2},
        {"receivables of an empty month", "B", "Client", receive, 0, 1, day(4, 1), day(4, 30), 0},
        {"pre-receipts", "B", "Client", preReceive, 1, 1, day(1, 1), day(12, 31), 0},
        {"cash account in February", "A", "Account", posttest::kCash, 2, 1, day(2, 1), day(2, 28), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The customer is passed for the cash ledger too. The one cash payment in February is on
        // the customer's own bill, so the expected single line holds with or without a partner.
        const Lines l = ledger(*admin, k.kind, k.account, md.customer, k.from, k.to);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        double sum = 0;
        QString last;
        for (const QVariantMap& r : l.rows) {
            // Receivables and payables split a line into increases (SumToA) and decreases (SumToB,
            // kept negative), so the two are added, not subtracted. The ledgers of advances and of
            // an account have the single field SumTo. The test tells the layouts apart by the
            // field, not by the kind, because kind B uses both.
            sum += r.contains(QStringLiteral("SumToA")) ? r.value(QStringLiteral("SumToA")).toDouble() + r.value(QStringLiteral("SumToB")).toDouble()
                                                        : r.value(QStringLiteral("SumTo")).toDouble();
            const QString date = r.value(QStringLiteral("DATE")).toString();
            // `last` starts as an empty string, which sorts before any date, so the first line
            // passes. Equal dates are allowed, as several bills may fall on one day.
            EXPECT_GE(date, last) << "lines come in date order";
            EXPECT_GE(date, k.from);
            EXPECT_LE(date, k.to);
            last = date;
        }
        // The balance of an account is asked without a partner, since it covers the whole account;
        // the word Client needs one.
        const QString partner = k.word == QLatin1String("Client") ? md.customer : QString();
        const double closing = k.sign * balance(*admin, k.word, k.account, partner, k.to, k.output);
        const double before = k.sign * balance(*admin, k.word, k.account, partner, QDate::fromString(k.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate), k.output);
        // A tolerance, not equality, because the two sides add the same amounts in a different
        // order and doubles may then differ in the last digits.
        EXPECT_NEAR(closing - sum, before, 1e-6);
    }
}

// A balance up to a day reads the bills after it where they are fewer than the accounts' lines,
// else the lines: both give the same figures, a bill of the day itself counted as up to it.
TEST_F(Ledgers, BalancesFromTheBillsAfterTheDayAgreeWithThoseFromTheLines)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Eight bills on consecutive days give a run of dates to cut in the middle or at its end. The
    // amounts 10 to 80 all differ, so a bill counted twice or left out changes the receivable,
    // while the fixed payment of 5 keeps the cash figures easy to follow.
    for (int i = 1; i <= 8; ++i)
        ASSERT_NO_FATAL_FAILURE(postOn(day(4, i), 115, md.customer, 10 * i, 5));
    // A lone bill late in the year, so a balance up to 19 December has exactly one bill after it,
    // while one up to 31 January has nearly all of them after it. The two ends push the choice
    // between the two ways of reading in opposite directions.
    ASSERT_NO_FATAL_FAILURE(postOn(day(12, 20), 115, md.customer, 33, 3));
    auto admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* word;
        QString account, partner;
        int output;
    };
    const QList<Case> cases{{"Client", receive, md.customer, 0}, {"Account", receive, QString(), 2}, {"Account", posttest::kCash, QString(), 2}};
    // 8 April is the day of the last April bill and tests the boundary; 30 April has no bill near
    // it and must give the same as the 8th. Each date is checked for a partner and for two whole
    // accounts.
    for (const QString& date : {day(4, 8), day(4, 30), day(12, 19), day(1, 31)})
        for (const Case& k : cases) {
            SCOPED_TRACE((date + QLatin1Char(' ') + QLatin1String(k.word) + QLatin1Char(' ') + k.account).toStdString());
            const double chosen = balance(*admin, QLatin1String(k.word), k.account, k.partner, date, k.output);
            // Declared after `chosen` is read, so the first figure comes from the way the server
            // picks by itself and the second with the setting in force. The object ends with the
            // loop body, so the next round again starts without it. This works because the server
            // runs in the same process as the test.
            server::md::ScopedBillRangesFrom linesOnly(0);
            EXPECT_NEAR(chosen, balance(*admin, QLatin1String(k.word), k.account, k.partner, date, k.output), 1e-6);
        }
    // The cash taken on the bills up to the day: 15 in February and 5 on each April bill.
    EXPECT_NEAR(balance(*admin, QStringLiteral("Account"), posttest::kCash, QString(), day(4, 8), 2), 55, 1e-6);
    // One day earlier the eighth April bill falls out: 15 + 7 × 5 = 50 against 15 + 8 × 5 = 55. An
    // error of one day at the boundary would show in one of the two figures.
    EXPECT_NEAR(balance(*admin, QStringLiteral("Account"), posttest::kCash, QString(), day(4, 7), 2), 50, 1e-6);
}

// The stock ledger of a goods: the period's moves of the warehouse, and the stock at the period
// end in quantity and amount less those moves is the stock the day before.
TEST_F(Ledgers, StockLedgerStepsBackFromTheStockAtThePeriodEnd)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    // The stock ledger is asked by goods and warehouse, which ledger() has no parameters for, so
    // the request is built here with kind P. No partner is given, therefore the supplier's
    // purchase counts as well: February has three lines, two sales out and one purchase in.
    const auto lines = [&](const QString& from, const QString& to) {
        Lines out;
        out.code = code(call(*admin, 1107, {posttest::kAdmin, QString(), QStringLiteral("P"), QStringLiteral("0"), QString(), md.goods[0],
                                            QString(), QString(), md.warehouse, QString(), QString(), QStringLiteral("00000"),
                                            QStringLiteral("00000"), from, to, 0}));
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = admin->call(pull);
        if (p.packet)
            for (const QVariantList& row : p.packet->rows) {
                QVariantMap m;
                for (int i = 0; i < p.packet->fields.size(); ++i)
                    m.insert(p.packet->fields[i].name, row.value(i));
                out.rows << m;
            }
        return out;
    };
    // Takes the quantity from output 10 and the amount from output 12; output 11, the reference
    // quantity, is left out because these bills are checked by quantity and amount only.
    const auto stock = [&](const QString& date) {
        const wire::Reply r = call(*admin, 1066, {posttest::kAdmin, QString(), QStringLiteral("Ware"), QString(), md.goods[0], QString(),
                                                  QString(), md.warehouse, QString(), date, 0.0, 0.0, 0.0});
        return std::pair{r.args.value(10).toDouble(), r.args.value(12).toDouble()};
    };
    struct Case {
        const char* name;
        QString from, to;
        int lines;
    };
    // For February the quantities are -1, -1 and +1, in all -1. The stock on 28 February is -1 and
    // on 31 January 0, so -1 - (-1) = 0. The empty month checks that the stock carries over
    // unchanged when there is nothing to take off.
    for (const Case& k : QList<Case>{{"February", day(2, 1), day(2, 28), 3}, {"the year", day(1, 1), day(12, 31), 6},
                                     {"an empty month", day(5, 1), day(5, 31), 0}}) {
        SCOPED_TRACE(k.name);
        const Lines l = lines(k.from, k.to);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        double qty = 0, amount = 0;
        for (const QVariantMap& r : l.rows) {
            qty += r.value(QStringLiteral("Quantity")).toDouble();
            amount += r.value(QStringLiteral("SumTo")).toDouble();
            EXPECT_EQ(r.value(QStringLiteral("PLongName")).toString(), QStringLiteral("商品1"));
        }
        const auto end = stock(k.to);
        const auto before = stock(QDate::fromString(k.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
        EXPECT_NEAR(end.first - qty, before.first, 1e-6);
        // The sale lines and the stock must be valued alike for this to hold, at cost and not at
        // the selling price. Quantities alone would not show a mix of the two.
        EXPECT_NEAR(end.second - amount, before.second, 1e-6);
    }
    // Purchases of 300 and 55 in, four sales out: one unit each way.
    EXPECT_NEAR(stock(day(12, 31)).first, 2 - 4, 1e-6);
}

TEST_F(Ledgers, ReceivablesShowTheSaleAndItsPaymentOnOneLineAndTheRightBalances)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    // Lines come by date, so row 0 is the sale of 10 February with 15 paid and row 1 the unpaid
    // sale of 25 February. The supplier's purchase of the 26th belongs to another partner and is
    // not among them.
    const Lines feb = ledger(*admin, QStringLiteral("B"), receive, md.customer, day(2, 1), day(2, 28));
    // The sale paid in part on the bill: only what stays open moves the receivable.
    EXPECT_DOUBLE_EQ(feb.rows[0].value(QStringLiteral("SumToA")).toDouble(), 25);
    // The payment does not appear as a decrease of its own: had the sale and the cash been shown
    // apart, the line would read 40 and -15 instead of 25 and 0.
    EXPECT_DOUBLE_EQ(feb.rows[0].value(QStringLiteral("SumToB")).toDouble(), 0);
    EXPECT_EQ(feb.rows[0].value(QStringLiteral("BILLTYPE")).toInt(), 115);
    EXPECT_EQ(feb.rows[0].value(QStringLiteral("OldAbolish")).toString(), QStringLiteral("F"));
    EXPECT_GT(feb.rows[0].value(QStringLiteral("BillID")).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(feb.rows[1].value(QStringLiteral("SumToA")).toDouble(), 70);
    // Net receivable: sales 100 + 25 + 70 + 25 less the purchase of 300.
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.customer, day(12, 31), 0), -80, 1e-6);
    // On 10 January only the purchase of the 5th has happened, so the figure is -300. This checks
    // that the date cuts off the later sales and that money owed to a partner comes out negative.
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.customer, day(1, 10), 0), -300, 1e-6);
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.supplier, day(12, 31), 0), -55, 1e-6);
    // The money bills' form (no date) still answers as before.
    const wire::Reply r = call(*admin, 1066, {posttest::kAdmin, QString(), QStringLiteral("Client"), receive, QString(), md.customer,
                                              QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0});
    // In the form with an empty date the net receivable is read from the third output, index 12,
    // while the dated form above gives it in the first, index 10. Callers of the two forms must
    // not be mixed up.
    EXPECT_NEAR(r.args.value(12).toDouble(), -80, 1e-6);
}

// A sale with a discount and carriage: the receivable moves by what the customer owes, and the
// line shows the discount and the carriage beside it.
TEST_F(Ledgers, AReceivableLineCarriesTheBillsDiscountAndCarriage)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    const qint64 id = client->saveMaster(115, 3, md.customer, md.warehouse, 90, 0, day(4, 10));
    ASSERT_GT(id, 0);
    ASSERT_GE(client->saveGoodsLine(id, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 90, 90}), 0);
    // The discount goes in as a 1011 line of 6 and the carriage as a 1014 line of 4, on two
    // different accounts. Unlike amounts let the checks below tell whether the two ended up in
    // each other's columns.
    ASSERT_GE(client->saveMoneyLine(id, 115, 1011, QStringLiteral("000040000300006"), md.customer, 6), 0);
    ASSERT_GE(client->saveMoneyLine(id, 115, 1014, QStringLiteral("000040000300005"), md.customer, 4), 0);
    ASSERT_EQ(client->post(id, 115).code, 0);
    auto admin = login(posttest::kAdmin, QString());
    // The bill is the only one of the customer between these two dates, so `after - before` is
    // exactly what it did to the receivable. The expected amount is thus taken from the balances
    // and not written down, and the ledger line is measured against an independent reading.
    const double before = balance(*admin, QStringLiteral("Client"), receive, md.customer, day(4, 9), 0);
    const double after = balance(*admin, QStringLiteral("Client"), receive, md.customer, day(4, 10), 0);
    const Lines apr = ledger(*admin, QStringLiteral("B"), receive, md.customer, day(4, 1), day(4, 30));
    ASSERT_EQ(apr.rows.size(), 1);
    const QVariantMap& r = apr.rows[0];
    EXPECT_NEAR(r.value(QStringLiteral("SumToA")).toDouble() + r.value(QStringLiteral("SumToB")).toDouble(), after - before, 1e-9);
    // Only the size of the discount and of the carriage is fixed here; the sign the ledger gives
    // them is not part of the check.
    EXPECT_DOUBLE_EQ(std::fabs(r.value(QStringLiteral("SumToC")).toDouble()), 6);
    EXPECT_DOUBLE_EQ(std::fabs(r.value(QStringLiteral("SumToD")).toDouble()), 4);
    // Over the whole year most bills are in the period, so the lines are summed in one pass: the
    // same figures.
    const Lines year = ledger(*admin, QStringLiteral("B"), receive, md.customer, day(1, 1), day(12, 31));
    // Stays empty if the bill is not found in the yearly ledger. All its fields would then read as
    // 0, and the comparison below would fail on SumToC and SumToD, which are 6 and 4 in size, so
    // no separate check that the row exists is needed.
    QVariantMap inYear;
    for (const QVariantMap& row : year.rows)
        if (row.value(QStringLiteral("BillID")).toLongLong() == id)
            inYear = row;
    for (const char* f : {"SumToA", "SumToB", "SumToC", "SumToD"})
        EXPECT_DOUBLE_EQ(inYear.value(QLatin1String(f)).toDouble(), r.value(QLatin1String(f)).toDouble()) << f;
    // The supplier's ledger does not take the customer's discount.
    for (const QVariantMap& row : ledger(*admin, QStringLiteral("B"), receive, md.supplier, day(1, 1), day(12, 31)).rows)
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("SumToC")).toDouble(), 0);
}

TEST_F(Ledgers, BadRequestsAreRefusedWithoutLines)
{
    // The bills are posted so that there is something to leak: with data in the period, an empty
    // result shows that the request was refused, not that it happened to find nothing.
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* name;
        QString kind, account, partner, from, to;
    };
    // The first two cases break the period and the others the kind or a selector that the kind
    // cannot do without. A new kind of ledger needs its own entry here if one of its selectors is
    // required.
    const QList<Case> cases{
        {"period ends before it starts", "B", receive, md.customer, day(3, 1), day(2, 1)},
        {"no period", "B", receive, md.customer, QString(), QString()},
        {"kind without a ledger here", "K", receive, md.customer, day(1, 1), day(12, 31)},
        {"partner ledger without a partner", "B", receive, QString(), day(1, 1), day(12, 31)},
        {"account ledger without an account", "A", QString(), QString(), day(1, 1), day(12, 31)},
        {"collections without a partner", "B", posttest::kCash, QString(), day(1, 1), day(12, 31)},
        {"kind of two letters", "AB", posttest::kCash, QString(), day(1, 1), day(12, 31)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Lines l = ledger(*admin, k.kind, k.account, k.partner, k.from, k.to);
        EXPECT_EQ(l.code, -1);
        EXPECT_TRUE(l.rows.isEmpty());
    }
    // An operator without the ledger right is refused by the server.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    // The empty list of rights makes an operator who can log in but may not open the ledger. The
    // password is stored as a hash, so the login below has to go through the normal check, and the
    // row must exist before that login.
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    // A missing right shows as an error on the reply itself, unlike a bad request, which is
    // answered with code -1. Here the error is what counts and no pull follows.
    const wire::Reply r = call(*clerk, 1107, {QStringLiteral("00001"), QString(), QStringLiteral("B"), QStringLiteral("0"), receive, QString(),
                                              md.customer, QString(), QString(), QString(), QString(), QString(), QString(), day(1, 1),
                                              day(12, 31), 0});
    EXPECT_FALSE(r.error.isEmpty());
}

// The ledgers of goods held by partners, consignment, discounts, expenses, orders and the goods
// movement kinds, on bills the numbered methods posted (and a small fixture of consignment
// journal lines beside them).
class LedgerKinds : public Ledgers {
protected:
    // (kind, value, account, goods, partner, employee, warehouse, department) of a 1107 request.
    struct Ask {
        // The order of the members is the order of the braces in the tables below, and whatever is
        // left off at the end stays empty, which means the selector is open. `value` defaults to
        // 0; for the kinds that list one type of bill it carries that type, such as 114 for sales
        // orders.
        QString kind, value = QStringLiteral("0"), account, goods, partner, employee, stock, department;
    };

    // The same pair of calls as ledger(), with every selector of an Ask put in its place. The code
    // and the rows are returned unchecked, so the tests for refused requests can use it too.
    Lines lines(wire::Channel& ch, const Ask& a, const QString& from, const QString& to)
    {
        Lines out;
        out.code = code(call(ch, 1107, {posttest::kAdmin, QString(), a.kind, a.value, a.account, a.goods, a.partner, a.employee, a.stock,
                                        QString(), a.department, QStringLiteral("00000"), QStringLiteral("00000"), from, to, 0}));
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = ch.call(pull);
        if (p.packet)
            for (const QVariantList& row : p.packet->rows) {
                QVariantMap m;
                for (int i = 0; i < p.packet->fields.size(); ++i)
                    m.insert(p.packet->fields[i].name, row.value(i));
                out.rows << m;
            }
        return out;
    }

    // Sends the selectors of the same Ask to 1066, so lines and balance are asked for the same
    // goods, partner, employee and warehouse. The kind is not sent: 1066 knows the balance by
    // `word`, and a case has to pair the two properly, for example L with BorrowLend and C with
    // Send.
    std::array<double, 3> closing(wire::Channel& ch, const QString& word, const Ask& a, const QString& date)
    {
        const wire::Reply r = call(ch, 1066, {posttest::kAdmin, QString(), word, a.account, a.goods, a.partner, a.employee, a.stock, QString(),
                                              date, 0.0, 0.0, 0.0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return {r.args.value(10).toDouble(), r.args.value(11).toDouble(), r.args.value(12).toDouble()};
    }

    // A master as the bill windows send it, with the handler; its ID.
    qint64 master(int type, int draft, const QString& partner, const QString& person, const QString& date)
    {
        // The request takes 60 arguments by position. They are first filled with empty strings, so
        // a place not set below goes out as an empty text and not as an invalid value. Needed
        // beside saveMaster() because the listing tests want an employee on the bill, which goes
        // in place 11.
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = posttest::kAdmin;
        m[1] = posttest::kCompany;
        m[2] = 0;
        m[3] = date;
        m[5] = 0;
        m[6] = type;
        m[9] = partner;
        m[10] = partner;
        m[11] = person;
        m[12] = md.warehouse;
        m[18] = posttest::kAdmin;
        m[19] = draft;
        m[20] = QStringLiteral("F");
        m[26] = 0;
        m[27] = false;
        m[28] = false;
        m[59] = 0;
        // The last argument goes in as 0 and comes back as the ID of the saved bill, so the
        // callers take it from the end of the reply.
        return client->call(1006, m).last().toLongLong();
    }

    // A stock bill of one goods line moving `qty` for `partner`, posted.
    void stockBill(int type, const QString& date, const QString& partner, double qty)
    {
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, 0, 0, date);
        ASSERT_GT(id, 0);
        // The goods line carries a price of 10 and an amount of 10 × qty, but the tests on lent,
        // borrowed and repair goods look at the quantity. The sign of the move comes from the bill
        // type: 164 and 165 both get a positive `qty`, yet one lends and the other takes back.
        ASSERT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], qty, 10, 10 * qty}), 0);
        ASSERT_EQ(client->post(id, type).code, 0) << type;
    }

    QString employee()
    {
        QString id;
        // Adds one employee under the root class and returns the new ID. The name is what the
        // listing tests expect in ETYPENAME and ELongName, so it has to stay the same in both
        // places.
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("张三")}}, &id);
        return id;
    }

    // Journal lines of a consignment bill as posting would keep them: the entrust account with
    // the partner, the stock on the other side.
    void consignment(int type, const QString& date, const QString& entrustKey, double amount)
    {
        // The master is written with Draft 2, the state the ledgers treat as posted, so no posting
        // call follows. SumTo on the master holds the size of the amount, while its sign is kept
        // in the journal lines.
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date, CompanyID, ClientID, SumTo) "
                                                   "VALUES(?, 2, ?, ?, ?, ?, ?)"));
        m.bindAll({type, QStringLiteral("WT-%1").arg(date), date, posttest::kCompany, md.customer, std::abs(amount)});
        m.step();
        // To be read directly after the master is inserted: the journal insert below would change
        // the last row ID, and its lines would then point to the wrong bill.
        const qint64 id = db->lastInsertRowId();
        const QString entrust = server::bills::systemAccount(db->handle(), entrustKey);
        ASSERT_FALSE(entrust.isEmpty());
        store::Stmt j(db->handle(), QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, CompanyID, AccountID, ClientID, WareID, SumTo, "
                                                   "Orientation) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 0), (?, ?, ?, ?, ?, '', ?, ?, 0)"));
        // Two lines that add up to zero, `amount` on the entrust account and `-amount` on the
        // stock. The partner stands on the first line only; the second has an empty partner, so a
        // ledger selected by partner meets each bill once. A settlement passes a negative amount,
        // which turns both sides round.
        j.bindAll({id, type, date, posttest::kCompany, entrust, md.customer, md.goods[0], amount, id, type, date, posttest::kCompany,
                   posttest::kStockAccount, md.goods[0], -amount});
        j.step();
    }
};

// What the backward walk needs of every kind with a balance: closing − Σ the period's lines =
// the balance of the day before, in quantity for the goods held by partners, in amount for
// consignment.
TEST_F(LedgerKinds, HeldAndConsignedGoodsStepBackToTheDayBefore)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Lent 4 in February, 3 back in March; repair goods 2 in, 2 out in March; borrowed 5 in March.
    ASSERT_NO_FATAL_FAILURE(stockBill(164, day(2, 12), md.customer, 4));
    ASSERT_NO_FATAL_FAILURE(stockBill(165, day(3, 2), md.customer, 3));
    ASSERT_NO_FATAL_FAILURE(stockBill(167, day(2, 14), md.customer, 2));
    ASSERT_NO_FATAL_FAILURE(stockBill(168, day(3, 20), md.customer, 2));
    ASSERT_NO_FATAL_FAILURE(stockBill(161, day(3, 5), md.supplier, 5));
    // Goods for 50 sent on consignment in February, 20 of them settled in March; 30 taken in.
    ASSERT_NO_FATAL_FAILURE(consignment(151, day(2, 3), QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"), 50));
    ASSERT_NO_FATAL_FAILURE(consignment(152, day(3, 8), QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"), -20));
    ASSERT_NO_FATAL_FAILURE(consignment(155, day(2, 9), QStringLiteral("ACCOUNT_ENTRUST_IN_ID"), 30));
    auto admin = login(posttest::kAdmin, QString());
    const QString lent = QStringLiteral("9999999999");
    struct Case {
        const char* name;
        Ask ask;
        QString word;
        double sign; // the lines' view of the balance: C and W lines lower it with a positive amount
        const char* field;
        QString from, to;
        int lines;
        double closing;
    };
    // The case without a warehouse adds both holdings: in March 3 units come back and 5 are
    // borrowed, a change of +2. The closing balance is 1 + 5 = 6, and 6 - 2 = 4 is what was lent
    // at the end of February. No partner is given, so the customer and the supplier both count.
    const QList<Case> cases{
        {"lent, February", {"L", "0", QString(), md.goods[0], md.customer, QString(), lent}, "BorrowLend", 1, "Quantity", day(2, 1), day(2, 28), 1, 4},
        {"lent, the year", {"L", "0", QString(), md.goods[0], md.customer, QString(), lent}, "BorrowLend", 1, "Quantity", day(1, 1), day(12, 31), 2, 1},
        // No warehouse: the lent and the borrowed goods of the partner; the balance comes with the
        // stock account, as the window asks it.
        {"lent and borrowed, no warehouse", {"L", "0", server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_STOCK_GOODS_ID")),
                                              md.goods[0]},
         "BorrowLend", 1, "Quantity", day(3, 1), day(3, 31), 2, 6},
        {"borrowed from the supplier", {"L", "0", QString(), md.goods[0], md.supplier, QString(), QStringLiteral("9999999998")}, "BorrowLend", 1,
         "Quantity", day(3, 1), day(3, 31), 1, 5},
        {"lent, an empty month", {"L", "0", QString(), md.goods[0], md.customer, QString(), lent}, "BorrowLend", 1, "Quantity", day(5, 1), day(5, 31), 0, 1},
        {"repair goods, March", {"X", "0", QString(), md.goods[0], QString(), QString(), QStringLiteral("9999999996")}, "Maintain", 1, "Quantity",
         day(3, 1), day(3, 31), 1, 0},
        {"consignment out, March", {"C", "0", QString(), QString(), md.customer}, "Send", -1, "SumTo", day(3, 1), day(3, 31), 1, 30},
        {"consignment out by goods", {"W", "0", QString(), QString(), md.customer}, "WeiTuo", -1, "SumTo", day(1, 1), day(12, 31), 2, 30},
        {"consigned in", {"R", "0", QString(), QString(), md.customer}, "ShouTuo", 1, "SumTo", day(2, 1), day(2, 28), 1, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Lines l = lines(*admin, k.ask, k.from, k.to);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        double sum = 0;
        for (const QVariantMap& r : l.rows)
            sum += k.sign * r.value(QLatin1String(k.field)).toDouble();
        const double end = closing(*admin, k.word, k.ask, k.to)[0];
        // The step back alone would also hold if lines and balances were all zero or wrong by the
        // same amount. The figure written in the case rules that out.
        EXPECT_NEAR(end, k.closing, 1e-6);
        const QString before = QDate::fromString(k.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
        EXPECT_NEAR(end - sum, closing(*admin, k.word, k.ask, before)[0], 1e-6);
    }
    // The goods of each consignment line are named for the layouts that show them by goods.
    const Lines w = lines(*admin, {"W", "0", QString(), QString(), md.customer}, day(1, 1), day(12, 31));
    ASSERT_EQ(w.rows.size(), 2);
    EXPECT_EQ(w.rows[0].value(QStringLiteral("WareID")).toString(), md.goods[0]);
    // Goods sent show with a negative amount in this kind, the opposite of their effect on the
    // balance: the 50 sent in February reads -50 here and the settlement of 20 reads 20.
    EXPECT_DOUBLE_EQ(w.rows[0].value(QStringLiteral("SumTo")).toDouble(), -50);
    // The consigned-in settlement relations: the receipt carries its amount.
    const Lines n = lines(*admin, {"N", "0", QString(), QString(), md.customer}, day(1, 1), day(12, 31));
    // The customer also has two consignment-out bills in the year, 151 and 152, and neither may
    // appear among the consigned-in settlements.
    ASSERT_EQ(n.rows.size(), 1);
    EXPECT_EQ(n.rows[0].value(QStringLiteral("BillType")).toInt(), 155);
    EXPECT_DOUBLE_EQ(n.rows[0].value(QStringLiteral("SumTo")).toDouble(), 30);
}

// The consignment ledgers over consignment bills the engine posted: goods for 20 sent to the
// customer, 5 of it settled, the rest back; goods for 40 taken in from the supplier, 16 settled,
// the rest back. closing − Σ the period's lines = the balance of the day before.
TEST_F(LedgerKinds, ConsignmentLedgersOfPostedBillsStepBackToTheDayBefore)
{
    const QString& goods = md.goods[1];
    // Settlements, 152 and 156, are saved without a warehouse, on the master and on the goods line
    // alike, because the goods they settle are already with the partner or already taken in. The
    // price is worked out from the amount, so `qty` must not be 0; an amount of 0 gives a price of
    // 0.
    const auto post = [&](int type, const QString& date, const QString& partner, double qty, double amount) {
        const bool settles = type == 152 || type == 156;
        const qint64 id = client->saveMaster(type, 3, partner, settles ? QString() : md.warehouse, amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveGoodsLine(id, type, partner, settles ? QString() : md.warehouse,
                                        GoodsLine{goods, qty, amount / qty, amount}),
                  0);
        const posttest::PostResult r = client->post(id, type);
        ASSERT_EQ(r.code, 0) << type << " " << r.goods.toStdString() << " " << r.partner.toStdString();
    };
    // The purchase sets a cost of 50 / 10 = 5, and the consigned goods are carried at it whatever
    // the bill says: 4 sent are worth 20, 1 settled takes off 5 although it is sold for 12, and 3
    // returned take off the last 15. The taken-in goods stand at 40 / 5 = 8, so 2 settled take off
    // 16 and 3 returned take off 24.
    ASSERT_NO_FATAL_FAILURE(post(112, day(1, 10), md.supplier, 10, 50));
    ASSERT_NO_FATAL_FAILURE(post(151, day(2, 3), md.customer, 4, 0));
    ASSERT_NO_FATAL_FAILURE(post(152, day(3, 8), md.customer, 1, 12));
    ASSERT_NO_FATAL_FAILURE(post(153, day(4, 2), md.customer, 3, 0));
    ASSERT_NO_FATAL_FAILURE(post(155, day(2, 9), md.supplier, 5, 40));
    ASSERT_NO_FATAL_FAILURE(post(156, day(3, 10), md.supplier, 2, 18));
    ASSERT_NO_FATAL_FAILURE(post(157, day(4, 20), md.supplier, 3, 0));
    auto admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* name;
        Ask ask;
        QString word;
        double sign; // C and W lines lower the balance with a positive amount
        QString from, to;
        int lines;
        double closing;
    };
    const Ask out{"C", "0", QString(), QString(), md.customer};
    const Ask byGoods{"W", "0", QString(), QString(), md.customer};
    const Ask in{"R", "0", QString(), QString(), md.supplier};
    const QList<Case> cases{
        {"sent in February", out, "Send", -1, day(2, 1), day(2, 28), 1, 20},
        {"settled in March", out, "Send", -1, day(3, 1), day(3, 31), 1, 15},
        {"out, the year", out, "Send", -1, day(1, 1), day(12, 31), 3, 0},
        {"out by goods, March to April", byGoods, "WeiTuo", -1, day(3, 1), day(4, 30), 2, 0},
        {"taken in, February", in, "ShouTuo", 1, day(2, 1), day(2, 28), 1, 40},
        {"in, returned in April", in, "ShouTuo", 1, day(4, 1), day(4, 30), 1, 0},
        {"in, the year", in, "ShouTuo", 1, day(1, 1), day(12, 31), 3, 0},
        {"nothing consigned out to the supplier", {"C", "0", QString(), QString(), md.supplier}, "Send", -1, day(1, 1), day(12, 31), 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Lines l = lines(*admin, k.ask, k.from, k.to);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        double sum = 0;
        for (const QVariantMap& r : l.rows) {
            sum += k.sign * r.value(QStringLiteral("SumTo")).toDouble();
            if (k.ask.kind == QLatin1String("W"))
                EXPECT_EQ(r.value(QStringLiteral("WareID")).toString(), goods);
        }
        const double end = closing(*admin, k.word, k.ask, k.to)[0];
        EXPECT_NEAR(end, k.closing, 1e-6);
        const QString before = QDate::fromString(k.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
        EXPECT_NEAR(end - sum, closing(*admin, k.word, k.ask, before)[0], 1e-6);
    }
    // The settlement relations of the principal: the receipt, its settlement and the return.
    const Lines n = lines(*admin, {"N", "0", QString(), QString(), md.supplier}, day(1, 1), day(12, 31));
    ASSERT_EQ(n.rows.size(), 3);
    const int types[] = {155, 156, 157};
    // The settlement shows its own amount of 18, not the 16 by which it lowers the balance, and
    // the return shows 0 because it was saved without an amount. The rows come by date, which here
    // is also the order of the types.
    const double amounts[] = {40, -18, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(n.rows[i].value(QStringLiteral("BillType")).toInt(), types[i]);
        EXPECT_DOUBLE_EQ(n.rows[i].value(QStringLiteral("SumTo")).toDouble(), amounts[i]);
    }
}

// The listing kinds: each finds its own bills with the amounts its layout reads, and no others.
TEST_F(LedgerKinds, ListingKindsFindTheirBillsWithTheirAmounts)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    const QString clerk = employee();
    auto admin = login(posttest::kAdmin, QString());
    // A sale of 100 handled by the clerk with a discount of 10, and one at a profit (no discount).
    const qint64 sale = master(115, 3, md.customer, clerk, day(4, 2));
    ASSERT_GT(sale, 0);
    ASSERT_GE(client->saveGoodsLine(sale, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 100, 100}), 0);
    // A discount of 10 on goods for 100 leaves 90 to receive; the three figures appear together in
    // the discount listing as TaxAtion, SPSumTo and RECEIVESumTo.
    ASSERT_GE(client->saveMoneyLine(sale, 115, 1011, server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PREFERENTIAL_ID")),
                                    md.customer, 10),
              0);
    ASSERT_EQ(client->post(sale, 115).code, 0);
    // A sale without a discount by the same partner from the same warehouse. It must stay out of
    // the discount listings, and its price of 1000 keeps it out of the sales below cost.
    ASSERT_NO_FATAL_FAILURE(postOn(day(4, 3), 115, md.customer, 1000));
    // An expense of 12 the clerk paid in cash.
    const qint64 expense = master(173, 3, QString(), clerk, day(4, 5));
    // The expense has two money lines of 12, one on the expense account and one on cash. The
    // listing goes by the first: asked for the cash account it finds nothing, although the bill
    // has a line there.
    ASSERT_GE(client->saveMoneyLine(expense, 173, 1001, QStringLiteral("000040000300005"), QString(), 12), 0);
    ASSERT_GE(client->saveMoneyLine(expense, 173, 1010, posttest::kCash, QString(), 12), 0);
    ASSERT_EQ(client->post(expense, 173).code, 0);
    // A sales order of 3 at 10, one of them delivered.
    const qint64 order = master(114, 0, md.customer, clerk, day(4, 6));
    qint64 orderLine = 0;
    ASSERT_GE(client->saveGoodsLine(order, 114, md.customer, md.warehouse, GoodsLine{md.goods[0], 3, 10, 30}, &orderLine, 7), 0);
    ASSERT_GT(orderLine, 0);
    const qint64 delivery = client->saveMaster(115, 3, md.customer, md.warehouse, 10, 0, day(4, 7));
    QVariantList a = client->goodsLineArgs(delivery, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 10, 10});
    // The three places tie the delivery line to the order: its bill type, its bill ID and the ID
    // of its line. Without them the sale would be an ordinary one, and the order would still show
    // 3 open instead of 1 delivered and 2 open.
    a[42] = 114;
    a[43] = order;
    a[44] = orderLine;
    ASSERT_GE(client->call(1007, a).value(71).toLongLong(), 0);
    // The order's delivered quantity is expected only after the sale is posted, so this has to
    // come before the ledgers are read.
    ASSERT_EQ(client->post(delivery, 115).code, 0);

    const QString year1 = day(1, 1), year2 = day(12, 31);
    struct Case {
        const char* name;
        Ask ask;
        int lines;
        QVariantMap first; // fields of the first line
    };
    // The amounts of a sale below cost are those of the sale, negative because the goods go out:
    // the first line reads -100, not the cost of 300. The purchases in kind 2 read 300 and count
    // the goods from both partners, as no partner is given.
    const QList<Case> cases{
        {"discounts by partner", {"F", "0", QString(), QString(), md.customer}, 1,
         {{"BillID", sale}, {"ClientNAME", QStringLiteral("客户甲")}, {"TaxAtion", 100.0}, {"SPSumTo", 10.0}, {"RECEIVESumTo", 90.0}}},
        {"discounts by handler", {"M", "0", QString(), QString(), QString(), clerk}, 1, {{"BillID", sale}, {"ETYPENAME", QStringLiteral("张三")}}},
        {"discounts by warehouse", {"H", "0", QString(), QString(), QString(), QString(), md.warehouse}, 1, {{"KTYPENAME", QStringLiteral("总仓")}}},
        {"discounts of another partner", {"F", "0", QString(), QString(), md.supplier}, 0, {}},
        {"expenses of the clerk", {"g", "0", QString(), QString(), QString(), clerk}, 1,
         {{"BillID", expense}, {"SumTo", 12.0}, {"ELongName", QStringLiteral("张三")}}},
        {"expenses under the expense account", {"g", "0", QStringLiteral("000040000300005"), QString(), QString(), clerk}, 1, {{"SumTo", 12.0}}},
        {"expenses under another account", {"g", "0", posttest::kCash, QString(), QString(), clerk}, 0, {}},
        {"sales orders", {"Z", "114", QString(), md.goods[0]}, 1,
         {{"BillID", order}, {"Price", 10.0}, {"Quantity1", 3.0}, {"Quantity2", 1.0}, {"Quantity3", 2.0}, {"SumTo1", 30.0}, {"SumTo2", 10.0},
          {"SumTo3", 20.0}}},
        {"purchase orders", {"Z", "111", QString(), md.goods[0]}, 0, {}},
        // The callers' root class stands for every partner.
        {"sales orders of every partner", {"Z", "114", QString(), md.goods[0], QStringLiteral("00000")}, 1, {{"BillID", order}}},
        {"expenses of every employee", {"g", "0", QString(), QString(), QString(), QStringLiteral("00000")}, 1, {{"BillID", expense}}},
        // The purchases of the goods from both partners: in at their cost.
        {"stock moves of purchases", {"2", "112", QString(), md.goods[0]}, 2, {{"Quantity", 1.0}, {"SumTo", 300.0}, {"BILLTYPE", 112}}},
        // The sales below their cost (300, then 55 after the supplier's purchase): the four of
        // the first quarter and the delivery at 10, not the April sales at 100 and 1000.
        {"sales below cost", {"0", "0", QString(), md.goods[0]}, 5, {{"Quantity", -1.0}, {"SumTo", -100.0}}},
        {"paid on delivery", {"Y", "0", QString(), md.goods[0]}, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Lines l = lines(*admin, k.ask, year1, year2);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        // Numbers given as doubles are compared with a tolerance, everything else as text, so an
        // ID matches whether the field holds a 32-bit or a 64-bit integer. A case that expects no
        // lines has no fields to check, so row 0 is not touched there.
        for (auto it = k.first.begin(); it != k.first.end(); ++it) {
            const QVariant v = l.rows[0].value(it.key());
            if (it.value().typeId() == QMetaType::Double)
                EXPECT_NEAR(v.toDouble(), it.value().toDouble(), 1e-6) << it.key().toStdString();
            else
                EXPECT_EQ(v.toString(), it.value().toString()) << it.key().toStdString();
        }
    }
}

TEST_F(LedgerKinds, RequestsTheKindsCannotAnswerAreRefused)
{
    auto admin = login(posttest::kAdmin, QString());
    // Each request lacks a selector or has the wrong one for its kind. They must give -1 and not
    // 0: an answered request without lines would tell the window that there is nothing to show,
    // when in fact nothing was looked up.
    const QList<std::pair<const char*, Ask>> cases{
        {"lent goods of an own warehouse", {"L", "0", QString(), QString(), QString(), QString(), md.warehouse}},
        {"repair goods of the lent stock", {"X", "0", QString(), QString(), QString(), QString(), QStringLiteral("9999999999")}},
        {"orders without a bill type", {"Z", "0", QString(), md.goods[0]}},
        {"orders of nothing", {"Z", "114"}},
        {"discounts of no partner", {"F"}},
        {"expenses of no employee", {"g"}},
        {"consignment of no partner", {"C"}},
        {"consigned-in settlements of no partner", {"N"}},
        {"stock moves of nothing", {"2", "112"}},
    };
    for (const auto& [name, ask] : cases) {
        SCOPED_TRACE(name);
        const Lines l = lines(*admin, ask, day(1, 1), day(12, 31));
        EXPECT_EQ(l.code, -1);
        EXPECT_TRUE(l.rows.isEmpty());
    }
}

// The retail ledger reads the completed till bills (not drafts), with the signs the till kept;
// the cash-on-delivery ledger the sales that a posted 代收货款单 collects.
TEST_F(LedgerKinds, TillAndCashOnDeliveryLinesComeFromTheirOwnBills)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Writes a till bill straight into its own two tables, a master and one goods line, in place
    // of a till session. The ID is read before the line is inserted, as in consignment(), and
    // returned so that the test can recognise the bill in the ledger.
    const auto till = [&](int type, int draft, const QString& date, double qty, double amount) {
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, Number, Date, CompanyID, ClientID) VALUES(?, ?, ?, ?, ?, ?)"));
        m.bindAll({type, draft, QStringLiteral("LS-%1").arg(date), date, posttest::kCompany, md.customer});
        m.step();
        const qint64 id = db->lastInsertRowId();
        store::Stmt l(db->handle(), QStringLiteral("INSERT INTO AAAAAAZ(BillID, BillType, Date, CompanyID, WareID, StockID, Quantity, SumTo, "
                                                   "Orientation) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 1001)"));
        l.bindAll({id, type, date, posttest::kCompany, md.goods[0], md.warehouse, qty, amount});
        l.step();
        return id;
    };
    const qint64 sold = till(117, 3, day(5, 2), 2, 20);
    // A return, type 118, is stored with a negative quantity and amount. The ledger must pass
    // these on as they are; turning the sign once more because of the type would show it as a
    // sale.
    const qint64 back = till(118, 3, day(5, 3), -1, -10);
    till(117, 1, day(5, 4), 5, 50); // a parked till bill
    // The sale of 40 on 10 February, collected by a cash-on-delivery bill.
    const qint64 sale = scalar(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 AND substr(Date, 1, 10) = ?"), {day(2, 10)}).toLongLong();
    ASSERT_GT(sale, 0);
    const qint64 cod = master(180, 3, md.customer, QString(), day(2, 11));
    // Of the 40 the customer paid 15 on the bill, so 25 remained to be collected on delivery, and
    // the link row below carries the same 25.
    ASSERT_GE(client->saveMoneyLine(cod, 180, 1001, posttest::kCash, md.customer, 25), 0);
    ASSERT_EQ(client->post(cod, 180).code, 0);
    store::Stmt link(db->handle(), QStringLiteral("INSERT INTO AAAAADD(BillID, BillType, GatheringBillID, SumTo) VALUES(?, 115, ?, 25)"));
    link.bindAll({sale, cod});
    link.step();

    auto admin = login(posttest::kAdmin, QString());
    const Lines retail = lines(*admin, {"Q", "0", QString(), md.goods[0]}, day(1, 1), day(12, 31));
    ASSERT_EQ(retail.code, 0);
    // Two of the three till bills: the one with Draft 1 is left out even though it lies in the
    // period and has the same goods.
    ASSERT_EQ(retail.rows.size(), 2);
    EXPECT_EQ(retail.rows[0].value(QStringLiteral("BillID")).toLongLong(), sold);
    EXPECT_DOUBLE_EQ(retail.rows[0].value(QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_EQ(retail.rows[1].value(QStringLiteral("BillID")).toLongLong(), back);
    EXPECT_EQ(retail.rows[1].value(QStringLiteral("BillType")).toInt(), 118);
    EXPECT_DOUBLE_EQ(retail.rows[1].value(QStringLiteral("SumTo")).toDouble(), -10);
    const Lines paidOnDelivery = lines(*admin, {"Y", "0", QString(), QString(), md.customer}, day(1, 1), day(12, 31));
    ASSERT_EQ(paidOnDelivery.code, 0);
    ASSERT_EQ(paidOnDelivery.rows.size(), 1);
    EXPECT_EQ(paidOnDelivery.rows[0].value(QStringLiteral("BillID")).toLongLong(), sale);
    // The line shows the whole sale, -40, not the 25 collected, so the link serves to find the
    // sale and does not supply its amount.
    EXPECT_DOUBLE_EQ(paidOnDelivery.rows[0].value(QStringLiteral("SumTo")).toDouble(), -40);
}

// The stock ledger's rows against the joined query it answers for: the same fields (types and
// widths), cells and order, on a journal with the awkward cases: bills of one day whose IDs run
// against their times, moves of several bills interleaved, reversed, draft, staged and
// out-of-period bills, a bill without moves but a long memo, goods, warehouses and partners
// missing or without names, a name with a byte order mark, negatives and inexact sums, opening
// and partner-stock moves; periods wide (one pass over the journal) and narrow (bill by bill).
class StockLedgerRows : public methodtest::SessionTest {
protected:
    // Fixed dates and IDs are written straight into the tables, as real postings would not produce
    // such cases. Bills 2 and 3 are on one day with the later time on the lower ID; the ledger
    // orders by day and then by ID, so 2 comes first. Bill 0 stands for the opening stock, which
    // has no master and no line in the ledger but counts in the balance.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        QString error;
        ASSERT_TRUE(db->exec(QStringLiteral(
                                 "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, Standard, WareType, UnitName0, NodeSum) VALUES "
                                 "('G1', '00000', 'C-1', '商品一', NULL, 'T1', '个', 0), ('G2', '00000', NULL, 'Goods two', '10kg', NULL, 'box', 0), "
                                 "('G3', '00000', 'C-3', '\xEF\xBB\xBF带标记', '', '', NULL, 0), ('G101', '00000', 'C-101', 'Sub', 'S', 'W', 'u', 0);"
                                 "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES "
                                 "('K1', '00000', 'k1', '一号库', 0), ('K2', '00000', 'k2', NULL, 0), ('K10', '00000', 'k10', 'Ten', 0);"
                                 "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('C1', '00000', 'c1', '客户甲', 0);"
                                 "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, StageID, OldAbolish, Memo, summary) VALUES "
                                 "(2, 112, 2, 'JH-1', '2026-03-05 10:00:00', '00001', 'C1', NULL, 'F', NULL, '摘要一'), "
                                 "(3, 115, 2, 'XS-2', '2026-03-05 08:00:00', '00001', 'C2', NULL, 'T', 'm', NULL), "
                                 "(1, 112, 2, 'JH-0', '2026-03-01', '00001', NULL, NULL, '1', '', ''), "
                                 "(4, 112, 1, 'D-4', '2026-03-02', '00001', 'C1', NULL, 'F', NULL, NULL), "
                                 "(5, 112, 2, 'S-5', '2026-03-02', '00001', 'C1', 7, 'F', NULL, NULL), "
                                 "(6, 112, 2, 'A-6', '2026-04-10', '00001', 'C1', NULL, NULL, NULL, NULL), "
                                 "(7, 112, 2, 'E-7', '2026-03-20', '00001', 'C1', NULL, 'F', '这张单据没有库存变动但是备注很长很长很长很长很长很长很长很长很长很长', NULL), "
                                 "(8, 112, 2, 'B-8', '2026-03-20', '00002', 'C1', NULL, 'F', NULL, NULL), "
                                 "(9, 112, 2, 'X-9', '2026-01-09', '00001', 'C1', NULL, 'F', NULL, NULL), "
                                 "(10, 112, 2, 'X-10', '2026-02-09', '00001', 'C1', NULL, 'F', NULL, NULL), "
                                 "(11, 112, 2, 'X-11', '2026-05-09', '00001', 'C1', NULL, 'F', NULL, NULL), "
                                 "(12, 112, 2, 'X-12', '2026-07-09', '00001', 'C1', NULL, 'F', NULL, NULL);"
                                 "INSERT INTO SRV_StockMove (BillID, Date, CompanyID, StockID, PositionID, StockKind, WareID, Quantity, ReferQuantity, SumTo) VALUES "
                                 "(1, '2026-03-01', '00001', 'K1', '', 0, 'G1', 10, 0, 50.5), "
                                 "(2, '2026-03-05', '00001', 'K2', '', 0, 'G2', -3, -0.5, -15.15), "
                                 "(3, '2026-03-05', '00001', 'K1', '', 0, 'G1', 1, 0, 0.1 + 0.2), "
                                 "(2, '2026-03-05', '00001', 'K9', '', 0, 'G9', 2, 0, 1e-9), "
                                 "(1, '2026-03-01', '00001', 'K2', '', 0, 'G3', -1, NULL, -7.125), "
                                 "(2, '2026-03-05', '00001', 'K1', '', 0, NULL, 0, 0, 0), "
                                 "(3, '2026-03-05', '00001', 'K1', '', 1, 'G2', 5, 1, 25), "
                                 "(0, '2026-01-01', '00001', 'K1', '', 0, 'G1', 100, 0, 500), "
                                 "(4, '2026-03-02', '00001', 'K1', '', 0, 'G1', 1, 0, 5), "
                                 "(5, '2026-03-02', '00001', 'K1', '', 0, 'G1', 1, 0, 5), "
                                 "(6, '2026-04-10', '00001', 'K1', '', 0, 'G1', -1, 0, -5), "
                                 "(8, '2026-03-20', '00002', 'K1', 'P1', 0, 'G1', 4, 2, 20), "
                                 "(3, '2026-03-05', '00001', 'K10', '', 0, 'G101', 7, 0, 70.07), "
                                 "(1, '2026-03-01', '00001', 'K10', '', 0, 'G2', -2, 0, -11), "
                                 "(9, '2026-01-09', '00001', 'K1', '', 0, 'G1', 1, 0, 5), "
                                 "(10, '2026-02-09', '00001', 'K1', '', 0, 'G1', 1, 0, 5), "
                                 "(11, '2026-05-09', '00001', 'K1', '', 0, 'G1', 1, 0, 5), "
                                 "(12, '2026-07-09', '00001', 'K1', '', 0, 'G1', 1, 0, 5);"),
                             &error))
            << error.toStdString();
    }

    // The rows the joined query gives, as the wire carries them. Empty selectors take every row.
    static wire::Packet stockLedgerJoined(sqlite3* h, const QString& company, const QString& goods, const QString& stock,
                                          const QString& position, const QString& from, const QString& to)
    {
        // The master is joined strictly, which drops the opening moves, while goods, warehouse and
        // partner are joined loosely: goods G9, warehouse K9 and partner C2 have no record, and
        // their moves must still give a row. The goods' code and name are left null in that case,
        // while the other texts become empty.
        const QString sql = QStringLiteral(
            "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, "
            "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
            "M.BillType AS BILLTYPE, IFNULL(p.LongName, '') AS ClientName, "
            "IFNULL(M.Memo, '') AS BillMemo, IFNULL(M.summary, '') AS Summary, g.CodeName AS PCodeName, g.LongName AS PLongName, "
            "IFNULL(g.Standard, '') AS Standard, IFNULL(g.WareType, '') AS WareType, IFNULL(g.UnitName0, '') AS UnitName0, "
            "IFNULL(k.LongName, '') AS StockName, s.Quantity AS Quantity, s.ReferQuantity AS ReferQuantity, s.SumTo AS SumTo "
            "FROM SRV_StockMove s JOIN AAAAABG M ON M.BillID = s.BillID LEFT JOIN AAAAAFT g ON g.SelfID = s.WareID "
            "LEFT JOIN AAAAAEO k ON k.SelfID = s.StockID LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID "
            "WHERE M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) BETWEEN ? AND ? AND s.StockKind = 0 "
            "AND (? = '' OR s.CompanyID = ?) AND (? = '' OR substr(s.WareID, 1, length(?)) = ?) "
            "AND (? = '' OR substr(s.StockID, 1, length(?)) = ?) AND (? = '' OR s.PositionID = ?) ORDER BY DATE, M.BillID");
        wire::Packet p;
        QString error;
        EXPECT_TRUE(store::queryEncodedPacket(h, sql, {from, to, company, company, goods, goods, goods, stock, stock, stock, position, position},
                                              &p, &error))
            << error.toStdString();
        // The reference goes through the same encoding and decoding as a reply from the server.
        // Types and nulls are thus compared as a client receives them, not as the database holds
        // them.
        QCborStreamReader r(p.encoded);
        return wire::Packet::read(r);
    }

    // `closingInPass` states whether the ledger call itself is expected to return the closing
    // stock, and `linesApart` whether it returns the binary form of the lines. Both default to the
    // commoner case of the table, so an entry names them only where it differs.
    struct StockLedgerCase {
        const char* name;
        QString company, goods, stock, position, from, to;
        int rows;
        bool closingInPass = false; // the stock at the period end comes with the lines
        bool linesApart = true;     // the lines' amounts and red flags come apart from the rows
    };

    // The ledger's packet, field by field and cell by cell, and the stock at the period end it
    // walks back from, to the last bit, against the joined queries.
    void expectJoined(wire::Channel& ch, const StockLedgerCase& k)
    {
        // Asks for the same ledger five times, each time with more arguments before the closing 0:
        // plain, with the closing stock in 15 to 17, with the binary lines in 18, with a number of
        // first rows in 19, and with the data on the later rows in 20 to 22. After every form the
        // rows are pulled again, as asking for more must not change them.
        SCOPED_TRACE(k.name);
        const wire::Reply r = call(ch, 1107, {posttest::kAdmin, k.company, QStringLiteral("P"), QStringLiteral("0"), QString(), k.goods,
                                              QString(), QString(), k.stock, k.position, QString(), QStringLiteral("00000"),
                                              QStringLiteral("00000"), k.from, k.to, 0});
        ASSERT_EQ(code(r), 0);
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = ch.call(pull);
        ASSERT_TRUE(p.packet);
        // The reference queries know only an empty selector as "everything", so the root class
        // 00000 is turned into an empty string for them. The request to the server keeps it as it
        // is.
        const auto all = [](const QString& id) { return id == QLatin1String("00000") ? QString() : id; };
        const wire::Packet want = stockLedgerJoined(db->handle(), k.company, all(k.goods), all(k.stock), k.position, k.from, k.to);
        ASSERT_EQ(p.packet->fields.size(), want.fields.size());
        for (int i = 0; i < want.fields.size(); ++i) {
            SCOPED_TRACE(want.fields[i].name.toStdString());
            EXPECT_EQ(p.packet->fields[i].name, want.fields[i].name);
            EXPECT_EQ(p.packet->fields[i].type, want.fields[i].type);
            // The width is part of the promise. Bill 7 has a long memo but no stock move, so it
            // gives no row, and its text must not widen the memo field.
            EXPECT_EQ(p.packet->fields[i].size, want.fields[i].size);
        }
        ASSERT_EQ(p.packet->rows.size(), k.rows);
        ASSERT_EQ(want.rows.size(), k.rows);
        for (int row = 0; row < k.rows; ++row)
            for (int i = 0; i < want.fields.size(); ++i) {
                const QVariant& got = p.packet->rows[row].value(i);
                const QVariant& exp = want.rows[row].value(i);
                // The type is compared as well because QVariant treats an integer 0 and a double
                // 0.0 as equal. A null reference quantity must also stay null and not become 0.
                EXPECT_TRUE(got.typeId() == exp.typeId() && got == exp)
                    << "row " << row << " " << want.fields[i].name.toStdString() << ": " << got.toString().toStdString() << " vs "
                    << exp.toString().toStdString();
            }
        const wire::Reply b = call(ch, 1066, {posttest::kAdmin, k.company, QStringLiteral("Ware"), QString(), k.goods, QString(), QString(),
                                              k.stock, k.position, k.to, 0.0, 0.0, 0.0});
        ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
        // The moves of bill 0 are let in beside the posted bills, and the loose join keeps them
        // although they have no master. Drafts and staged bills fall out here just as in the
        // lines, otherwise the walk back from this figure would not meet the ledger.
        store::Stmt q(db->handle(), QStringLiteral("SELECT IFNULL(SUM(s.Quantity), 0), IFNULL(SUM(s.ReferQuantity), 0), IFNULL(SUM(s.SumTo), 0) "
                                                   "FROM SRV_StockMove s LEFT JOIN AAAAABG M ON M.BillID = s.BillID "
                                                   "WHERE (s.BillID = 0 OR (M.Draft = 2 AND M.StageID IS NULL)) AND substr(s.Date, 1, 10) <= ? "
                                                   "AND s.StockKind = 0 AND (? = '' OR s.CompanyID = ?) AND (? = '' OR substr(s.WareID, 1, length(?)) = ?) "
                                                   "AND (? = '' OR substr(s.StockID, 1, length(?)) = ?) AND (? = '' OR s.PositionID = ?)"));
        const QString goods = all(k.goods), stock = all(k.stock);
        q.bindAll({k.to, k.company, k.company, goods, goods, goods, stock, stock, stock, k.position, k.position});
        ASSERT_TRUE(q.step());
        // Compared exactly, not within a tolerance. Amounts such as 0.1 + 0.2 and 1e-9 in the
        // journal make a different way of adding show in the last bits. The statement stays on its
        // one row, since its three values are used again further down.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.args.value(10 + i).toDouble(), q.real(i)) << "output " << i;
        // Asked for with the lines, the same stock to the last bit (or nothing, left to 1066).
        const wire::Reply withClosing = call(ch, 1107, {posttest::kAdmin, k.company, QStringLiteral("P"), QStringLiteral("0"), QString(), k.goods,
                                                        QString(), QString(), k.stock, k.position, QString(), QStringLiteral("00000"),
                                                        QStringLiteral("00000"), k.from, k.to, QVariant(), QVariant(), QVariant(), 0});
        ASSERT_EQ(code(withClosing), 0);
        // A null in the first output means the server did not work the closing stock out along
        // with the lines, and the caller has to ask 1066 for it. Which case gives which answer is
        // fixed by the table.
        const bool given = !withClosing.args.value(15).isNull();
        EXPECT_EQ(given, k.closingInPass);
        for (int i = 0; i < 3 && given; ++i) {
            const QVariant v = withClosing.args.value(15 + i);
            // The sums may come as integers: where all the added values are whole numbers, the
            // database gives an integer sum. The value is therefore compared as a double.
            EXPECT_TRUE(v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) << v.typeName();
            EXPECT_EQ(v.toDouble(), q.real(i)) << "closing " << i;
        }
        const wire::Reply again = ch.call(pull);
        ASSERT_TRUE(again.packet);
        EXPECT_EQ(again.packet->rows, p.packet->rows);
        // Asked for apart from the rows too: each line's amounts as its cells read (a null as 0),
        // to the last bit, and its bill's red flag; the rows as they were.
        const wire::Reply withLines = call(ch, 1107, {posttest::kAdmin, k.company, QStringLiteral("P"), QStringLiteral("0"), QString(), k.goods,
                                                      QString(), QString(), k.stock, k.position, QString(), QStringLiteral("00000"),
                                                      QStringLiteral("00000"), k.from, k.to, QVariant(), QVariant(), QVariant(), QVariant(), 0});
        ASSERT_EQ(code(withLines), 0);
        EXPECT_EQ(!withLines.args.value(15).isNull(), k.closingInPass);
        const QVariant lines = withLines.args.value(18);
        EXPECT_EQ(lines.typeId() == QMetaType::QByteArray, k.linesApart && k.rows > 0) << lines.typeName();
        if (lines.typeId() == QMetaType::QByteArray) {
            const QByteArray b = lines.toByteArray();
            // The layout is three little-endian doubles per row, 24 bytes, for all rows, followed
            // by one flag byte per row. For the 14 rows of the year that is 350 bytes, with the
            // flags starting at 336; the second amount of row 2 is at 2 × 24 + 8 = 56.
            ASSERT_EQ(b.size(), qsizetype(k.rows) * 25);
            // The three amounts are read as quantity + 0, 1 and 2, so Quantity, ReferQuantity and
            // SumTo must stay next to each other, in this order, in the reference query.
            const int oldAbolish = want.fieldIndex(QStringLiteral("OldAbolish")), quantity = want.fieldIndex(QStringLiteral("Quantity"));
            for (int row = 0; row < k.rows; ++row) {
                for (int i = 0; i < 3; ++i) {
                    const QVariant& cell = want.rows[row].value(quantity + i);
                    const double got = std::bit_cast<double>(qFromLittleEndian<quint64>(b.constData() + row * 24 + i * 8));
                    EXPECT_EQ(got, cell.isNull() ? 0.0 : cell.toDouble()) << "row " << row << " amount " << i;
                }
                EXPECT_EQ(b.at(qsizetype(k.rows) * 24 + row), want.rows[row].value(oldAbolish).toString() == QLatin1String("T") ? 1 : 0)
                    << "row " << row;
            }
        }
        const wire::Reply third = ch.call(pull);
        ASSERT_TRUE(third.packet);
        EXPECT_EQ(third.packet->rows, p.packet->rows);
        // Asked for its first rows alone: those rows in the whole ledger's fields, with the whole
        // ledger's count beside them and the lines of every row.
        constexpr int kFirst = 3;
        const wire::Reply parted = call(ch, 1107, {posttest::kAdmin, k.company, QStringLiteral("P"), QStringLiteral("0"), QString(), k.goods,
                                                   QString(), QString(), k.stock, k.position, QString(), QStringLiteral("00000"),
                                                   QStringLiteral("00000"), k.from, k.to, QVariant(), QVariant(), QVariant(), QVariant(), kFirst, 0});
        ASSERT_EQ(code(parted), 0);
        // The binary lines still cover the whole ledger although the rows will be fetched in
        // parts, so they must equal those of the request before.
        EXPECT_EQ(parted.args.value(18), lines);
        wire::Request head = pull;
        head.part = 0;
        head.limit = kFirst;
        const wire::Reply part = ch.call(head);
        ASSERT_TRUE(part.packet);
        // The total counts all rows of the ledger, not the three sent, so that the window can size
        // its list before it has the rest.
        EXPECT_EQ(part.total, k.rows);
        ASSERT_EQ(part.packet->fields.size(), p.packet->fields.size());
        for (int i = 0; i < p.packet->fields.size(); ++i) {
            EXPECT_EQ(part.packet->fields[i].name, p.packet->fields[i].name);
            EXPECT_EQ(part.packet->fields[i].type, p.packet->fields[i].type);
            // Widths have to be those of the whole ledger. If they came from the first three rows
            // alone, the fields would change their size when a later part is fetched.
            EXPECT_EQ(part.packet->fields[i].size, p.packet->fields[i].size) << p.packet->fields[i].name.toStdString();
        }
        EXPECT_EQ(part.packet->rows, p.packet->rows.mid(0, kFirst));

        // Asked for with what the window needs of the later lines: a ledger longer than its first
        // rows read in one pass comes with the lines of those rows alone, the stock after them
        // (the closing stock walked back over the later lines, to the last bit), the later red
        // lines and how many later lines carry each quantity and reference quantity.
        const wire::Reply later = call(ch, 1107, {posttest::kAdmin, k.company, QStringLiteral("P"), QStringLiteral("0"), QString(), k.goods,
                                                  QString(), QString(), k.stock, k.position, QString(), QStringLiteral("00000"),
                                                  QStringLiteral("00000"), k.from, k.to, QVariant(), QVariant(), QVariant(), QVariant(), kFirst,
                                                  QVariant(), QVariant(), QVariant(), 0});
        ASSERT_EQ(code(later), 0);
        // A byte array in output 20 marks the form in which only the first rows have lines. It is
        // expected where the ledger is read in one pass and has more than 3 rows: the year, the
        // goods class and the warehouse class, but not the single row of company 00002.
        const bool inPart = later.args.value(20).typeId() == QMetaType::QByteArray;
        if (k.linesApart)
            EXPECT_EQ(inPart, k.closingInPass && k.rows > kFirst);
        const wire::Reply laterPart = ch.call(head);
        ASSERT_TRUE(laterPart.packet);
        EXPECT_EQ(laterPart.total, k.rows);
        EXPECT_EQ(laterPart.packet->rows, p.packet->rows.mid(0, kFirst));
        if (!inPart)
            return;
        const int oldAbolish = want.fieldIndex(QStringLiteral("OldAbolish")), quantity = want.fieldIndex(QStringLiteral("Quantity"));
        const auto amount = [&](int row, int i) {
            const QVariant& cell = want.rows[row].value(quantity + i);
            return cell.isNull() ? 0.0 : cell.toDouble();
        };
        const auto isRed = [&](int row) { return want.rows[row].value(oldAbolish).toString() == QLatin1String("T"); };
        const QByteArray firstLines = later.args.value(18).toByteArray();
        // Three rows at 25 bytes make 75. The flags start right after the third row's amounts, at
        // 72, so the offset depends on the rows sent and not on the length of the ledger.
        ASSERT_EQ(firstLines.size(), kFirst * 25);
        for (int row = 0; row < kFirst; ++row) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(firstLines.constData() + row * 24 + i * 8)), amount(row, i));
            EXPECT_EQ(firstLines.at(kFirst * 24 + row), isRed(row) ? 1 : 0) << "row " << row;
        }
        // Starts from the closing stock and takes off the later rows from the last one upwards.
        // The order matters for the last bit of the result. For goods class G1 in March one row
        // lies beyond the third, a quantity of 4, so the closing 124 goes back to 120.
        double walked[3] = {q.real(0), q.real(1), q.real(2)};
        for (int row = k.rows - 1; row >= kFirst; --row)
            for (int i = 0; i < 3; ++i)
                walked[i] -= amount(row, i);
        const QByteArray after = later.args.value(20).toByteArray();
        ASSERT_EQ(after.size(), 24);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(after.constData() + i * 8)), walked[i]) << "after " << i;
        QList<int> redRows, sentRed;
        for (int row = kFirst; row < k.rows; ++row)
            if (isRed(row))
                redRows << row;
        // Red rows come as runs of two 32-bit numbers, the first row and the length. In the year's
        // ledger the later red rows are 3, 4, 8 and 9, which fit in the runs (3, 2) and (8, 2).
        // The runs are unrolled before the comparison, so it does not matter how they are cut, but
        // they must come in ascending order.
        const QByteArray runs = later.args.value(21).toByteArray();
        for (qsizetype at = 0; at + 8 <= runs.size(); at += 8)
            for (quint32 i = 0; i < qFromLittleEndian<quint32>(runs.constData() + at + 4); ++i)
                sentRed << int(qFromLittleEndian<quint32>(runs.constData() + at) + i);
        EXPECT_EQ(sentRed, redRows);
        // Counts how often each value occurs among the later rows, kept apart for the quantity (0)
        // and the reference quantity (1); the amount has no such count. A null counts as 0, in
        // line with the binary form.
        std::map<std::pair<int, double>, int> counts, sentCounts;
        for (int row = kFirst; row < k.rows; ++row)
            for (int i = 0; i < 2; ++i)
                ++counts[{i, amount(row, i)}];
        const QByteArray sent = later.args.value(22).toByteArray();
        ASSERT_EQ(sent.size() % 16, 0);
        // An entry has 16 bytes: the value as a double, then how many rows carry it, then which of
        // the two columns it belongs to. The counts are added up, so one value may be spread over
        // several entries.
        for (qsizetype at = 0; at < sent.size(); at += 16)
            sentCounts[{int(qFromLittleEndian<quint32>(sent.constData() + at + 12)),
                        std::bit_cast<double>(qFromLittleEndian<quint64>(sent.constData() + at))}] +=
                int(qFromLittleEndian<quint32>(sent.constData() + at + 8));
        EXPECT_EQ(sentCounts, counts);
    }

    static QList<StockLedgerCase> ledgerCases()
    {
        // Selectors match by the start of the ID: G1 also takes G101, and K1 also takes K10, which
        // is why these cases have 4 and 6 rows. The year has 14 of the 18 moves; the opening move,
        // the draft, the staged bill and the move of another stock kind are left out.
        return {
            {"the year, all goods", "", "00000", "00000", "", "2026-01-01", "2026-12-31", 14, true},
            {"one day", "", "00000", "", "", "2026-03-05", "2026-03-05", 5},
            {"a goods class", "", "G1", "", "", "2026-03-01", "2026-03-31", 4, true},
            {"a warehouse class", "", "00000", "K1", "", "2026-03-01", "2026-03-31", 6, true},
            {"a company and position", "00002", "00000", "", "P1", "2026-01-01", "2026-12-31", 1, true},
            {"an empty month", "", "00000", "", "", "2026-06-01", "2026-06-30", 0},
        };
    }
};

TEST_F(StockLedgerRows, RowsAreThoseOfTheJoinedQuery)
{
    auto admin = login(posttest::kAdmin, QString());
    for (const StockLedgerCase& k : ledgerCases())
        expectJoined(*admin, k);
}

// A long book is read in ranges of its bills and journal at once: the ranges here split the
// bills of one day and one bill's moves (bill 1 has the journal's first, fifth and
// fourteenth), and the rows, their order and the closing stock are still the joined query's.
TEST_F(StockLedgerRows, RowsReadInRangesAreThoseOfTheJoinedQuery)
{
    // In force for the whole test, so every form of the request in expectJoined() is read in
    // ranges. The table is the same as in the test before, including which cases bring the closing
    // stock along.
    const server::md::ScopedBillRangesFrom ranges(1);
    auto admin = login(posttest::kAdmin, QString());
    for (const StockLedgerCase& k : ledgerCases())
        expectJoined(*admin, k);
}

// A goods ID kept as bytes (never equal to a goods' text ID): the joined query answers as it is.
TEST_F(StockLedgerRows, AGoodsIDOfBytesStillGivesTheJoinedRows)
{
    QString error;
    // The move hangs on bill 2 of 5 March, so the year grows from 14 to 15 rows and the day from 5
    // to 6. The database never takes a byte value as equal to a text, so the joined row has no
    // goods name.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_StockMove (BillID, Date, CompanyID, StockID, PositionID, StockKind, WareID, Quantity, "
                                        "ReferQuantity, SumTo) VALUES (2, '2026-03-05', '00001', 'K1', '', 0, X'4731', 1, 0, 5)"),
                         &error))
        << error.toStdString();
    auto admin = login(posttest::kAdmin, QString());
    // With such an ID neither the closing stock nor the binary lines come with the ledger; the
    // caller gets plain rows and has to fetch the balance from 1066. The last two values of each
    // entry say so.
    for (const StockLedgerCase& k : QList<StockLedgerCase>{{"the year", "", "00000", "00000", "", "2026-01-01", "2026-12-31", 15, false, false},
                                                           {"one day", "", "00000", "", "", "2026-03-05", "2026-03-05", 6, false, false}})
        expectJoined(*admin, k);
}

// The account and partner ledgers' rows against the grouped queries they answer for: the same
// fields, cells (to the last bit of every sum) and order, on a journal with bills whose lines
// interleave, inexact and null amounts, lines on other accounts and partners, a partner class,
// reversed, draft, staged and out-of-period bills, a bill with no name for its partner and a bill
// of only positive lines (an integer zero for its decreases); periods wide (one pass over the
// journal) and narrow (bill by bill).
class MoneyLedgerRows : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        h = db->handle();
        receive = server::bills::systemAccount(h, QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = server::bills::systemAccount(h, QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        preReceive = server::bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        prePayable = server::bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"));
        // All four accounts are needed, as the ledgers work in pairs: receivable with payable,
        // advances received with advances paid. Two empty IDs would also merge rows in the journal
        // below.
        ASSERT_FALSE(receive.isEmpty() || payable.isEmpty() || preReceive.isEmpty() || prePayable.isEmpty());
        QString error;
        ASSERT_TRUE(db->exec(QStringLiteral(
                                 "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES "
                                 "('P1', '00000', 'p1', '客户甲', 0), ('P101', '00000', 'p101', NULL, 0), ('P2', '00000', 'p2', 'Two', 0);"
                                 "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, StageID, OldAbolish, Memo) VALUES "
                                 "(3, 115, 2, 'XS-3', '2026-03-05 10:00:00', '00001', 'P1', NULL, 'F', 'm3'), "
                                 "(2, 171, 2, 'SK-2', '2026-03-05 08:00:00', '00001', 'P101', NULL, 'T', NULL), "
                                 "(1, 112, 2, 'JH-1', '2026-03-01', '00002', 'P1', NULL, '1', ''), "
                                 "(4, 115, 1, 'D-4', '2026-03-02', '00001', 'P1', NULL, 'F', NULL), "
                                 "(5, 115, 2, 'S-5', '2026-03-02', '00001', 'P1', 7, 'F', NULL), "
                                 "(6, 115, 2, 'A-6', '2026-04-10', '00001', 'P1', NULL, NULL, NULL), "
                                 "(7, 115, 2, 'N-7', '2026-03-20', '00001', 'P9', NULL, 'F', NULL), "
                                 "(8, 115, 2, 'X-8', '2026-01-09', '00001', 'P1', NULL, 'F', NULL), "
                                 "(9, 115, 2, 'X-9', '2026-02-09', '00001', 'P1', NULL, 'F', NULL), "
                                 "(10, 115, 2, 'X-10', '2026-05-09', '00001', 'P1', NULL, 'F', NULL), "
                                 "(11, 115, 2, 'X-11', '2026-07-09', '00001', 'P1', NULL, 'F', NULL), "
                                 "(12, 115, 2, 'X-12', '2026-08-09', '00001', 'P1', NULL, 'F', NULL);"),
                             &error))
            << error.toStdString();
        // (bill, company, account, partner, amount): the accounts by their place in `accounts`.
        struct Line {
            int bill;
            const char* company;
            int account;
            const char* partner;
            // Kept as text because it is placed in the SQL as an expression: NULL and 0.1 + 0.2
            // are worked out by the database, which gives a true null and an inexact sum that a
            // bound decimal would not show as clearly.
            const char* amount;
        };
        const QString accounts[] = {receive, payable, preReceive, prePayable, posttest::kCash};
        // The lines of bills 1, 2 and 3 are mixed on purpose, so a bill's sum cannot be closed
        // when the next line belongs to another. Bill 2 has 1e16 beside 1: doubles of that size
        // lie 2 apart, so a plain sum loses the 1, and a different way of adding would show.
        const Line lines[] = {
            {3, "00001", 0, "P1", "100.1"}, {2, "00001", 0, "P101", "-0.1"}, {3, "00001", 1, "P1", "0.2"}, {1, "00002", 0, "P1", "0.3"},
            {3, "00001", 4, "P1", "0.1 + 0.2"}, {2, "00001", 1, "P101", "NULL"}, {3, "00001", 0, "P1", "-7.125"}, {1, "00002", 2, "P1", "5"},
            {2, "00001", 3, "P101", "-2.5"}, {3, "00001", 0, "P2", "9"}, {4, "00001", 0, "P1", "1"}, {5, "00001", 0, "P1", "1"},
            {6, "00001", 0, "P1", "1"}, {7, "00001", 0, "P1", "1e-9"}, {7, "00001", 0, "P1", "3"}, {2, "00001", 0, "P101", "1e16"},
            {2, "00001", 0, "P101", "1"}, {3, "00001", 4, "P1", "NULL"}, {8, "00001", 0, "P1", "1"}, {9, "00001", 0, "P1", "1"},
            {10, "00001", 0, "P1", "1"}, {11, "00001", 0, "P1", "1"}, {12, "00001", 0, "P1", "1"}, {7, "00001", 2, "P1", "0"},
        };
        for (const Line& l : lines) {
            // The amount is put into the statement as text, while the other values are bound. The
            // error is checked per line, so a bad amount stops the set-up at its own line.
            store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAAAN (BillID, CompanyID, AccountID, ClientID, SumTo) VALUES (?, ?, ?, ?, %1)")
                                   .arg(QLatin1String(l.amount)));
            ins.bindAll({l.bill, QLatin1String(l.company), accounts[l.account], QLatin1String(l.partner)});
            ins.step();
            ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        }
    }

    // The rows the grouped queries give, as the wire carries them.
    wire::Packet grouped(const QString& kind, const QString& company, const QString& account, const QString& partner, const QString& from,
                         const QString& to)
    {
        const QString head = QStringLiteral(
            "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, IFNULL(M.Memo, '') AS Memo, "
            "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish, M.BillID AS BillID, "
            "M.BillType AS BILLTYPE, M.BillType AS BillType, 0 AS IsSaveCard");
        const QString posted = QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) BETWEEN ? AND ?");
        QString sql;
        QVariantList binds;
        if (kind == QLatin1String("A")) {
            // One row per bill for the given account. The sum is null when all of a bill's lines
            // on it are null, as for bill 2 on the payable account, and the ledger must return
            // that null and not 0.
            sql = head + QStringLiteral(", a.LongName AS LongName, SUM(L.SumTo) AS SumTo FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                                        "LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID WHERE %1 AND (? = '' OR L.CompanyID = ?) "
                                        "AND L.AccountID = ? GROUP BY M.BillID, L.AccountID")
                             .arg(posted);
            binds = {from, to, company, company, account};
        } else {
            const bool advances = account == preReceive || account == prePayable;
            // The pair is first taken from the receivable side and then turned round for the
            // payables. Bill 3 has 100.1 and -7.125 on the receivable and 0.2 on the payable
            // account for P1: as a receivable that is 100.1 up and -7.325 down, as a payable 7.325
            // up and -100.1 down. Its line of 9 for P2 is left out.
            const bool negate = account == payable || account == prePayable;
            // The name comes from the partner on the master, not from the one on the lines. Bill 7
            // has lines for P1 but a master for P9, which has no record, so its name stays null
            // although the line is found under P1.
            sql = head + QStringLiteral(", p.LongName AS BLongName, %1 FROM (SELECT L.BillID, %2(CASE WHEN L.AccountID = ? THEN L.SumTo "
                                        "ELSE -L.SumTo END) AS Amt FROM AAAAAAN L WHERE L.AccountID IN (?, ?) AND (? = '' OR L.CompanyID = ?) "
                                        "AND substr(L.ClientID, 1, length(?)) = ?) x JOIN AAAAABG M ON M.BillID = x.BillID "
                                        "LEFT JOIN AAAAABY p ON p.SelfID = M.ClientID WHERE %3 GROUP BY M.BillID")
                             .arg(advances ? QStringLiteral("SUM(x.Amt) AS SumTo")
                                           : QStringLiteral("SUM(CASE WHEN x.Amt > 0 THEN x.Amt ELSE 0 END) AS SumToA, "
                                                            "SUM(CASE WHEN x.Amt < 0 THEN x.Amt ELSE 0 END) AS SumToB, 0.0 AS SumToC, 0.0 AS SumToD"),
                                  negate ? QStringLiteral("-") : QString(), posted);
            const QString plus = advances ? preReceive : receive, minus = advances ? prePayable : payable;
            // The values must follow the order of the question marks in the finished text: the
            // account in the CASE, the two of the IN list, company, partner, and the period last.
            // In the account ledger above, the period comes first.
            binds = {plus, plus, minus, company, company, partner, partner, from, to};
        }
        wire::Packet p;
        QString error;
        EXPECT_TRUE(store::queryEncodedPacket(h, sql + QStringLiteral(" ORDER BY DATE, M.BillID"), binds, &p, &error)) << error.toStdString();
        QCborStreamReader r(p.encoded);
        return wire::Packet::read(r);
    }

    // `partner` stands for a class, so P1 also takes P101. `account` decides which pair of
    // accounts is read and in which direction; an empty company takes all of them.
    struct Case {
        const char* name;
        QString kind, company, account, partner, from, to;
        int rows;
    };

    void expectGrouped(wire::Channel& ch, const Case& k)
    {
        SCOPED_TRACE(k.name);
        // The cells are compared with the grouped query and not with figures written here, so the
        // amounts in the journal can be changed freely. Only the number of rows per case is fixed
        // by hand.
        const wire::Reply r = call(ch, 1107, {posttest::kAdmin, k.company, k.kind, QStringLiteral("0"), k.account, QString(), k.partner,
                                              QString(), QString(), QString(), QString(), QStringLiteral("00000"), QStringLiteral("00000"),
                                              k.from, k.to, 0});
        ASSERT_EQ(code(r), 0);
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = ch.call(pull);
        ASSERT_TRUE(p.packet);
        const wire::Packet want = grouped(k.kind, k.company, k.account, k.partner, k.from, k.to);
        ASSERT_EQ(p.packet->fields.size(), want.fields.size());
        for (int i = 0; i < want.fields.size(); ++i) {
            SCOPED_TRACE(want.fields[i].name.toStdString());
            EXPECT_EQ(p.packet->fields[i].name, want.fields[i].name);
            EXPECT_EQ(p.packet->fields[i].type, want.fields[i].type);
            EXPECT_EQ(p.packet->fields[i].size, want.fields[i].size);
        }
        // The reference is counted first: a wrong number here means the test data or the case
        // changed, a wrong one on the next line that the server's ledger did.
        ASSERT_EQ(want.rows.size(), k.rows);
        ASSERT_EQ(p.packet->rows.size(), k.rows);
        for (int row = 0; row < k.rows; ++row)
            for (int i = 0; i < want.fields.size(); ++i) {
                const QVariant& got = p.packet->rows[row].value(i);
                const QVariant& exp = want.rows[row].value(i);
                // Both type and value again: a bill with only increases has an integer 0 as its
                // decreases, because the CASE gives a whole 0 for each line, whereas a bill with a
                // decrease has a double there.
                EXPECT_TRUE(got.typeId() == exp.typeId() && got == exp)
                    << "row " << row << " " << want.fields[i].name.toStdString() << ": " << got.toString().toStdString() << " vs "
                    << exp.toString().toStdString();
            }
    }

    // Borrowed from `db`, which owns the connection; it is not closed here.
    sqlite3* h = nullptr;
    QString receive, payable, preReceive, prePayable;
};

TEST_F(MoneyLedgerRows, RowsAreThoseOfTheGroupedQuery)
{
    auto admin = login(posttest::kAdmin, QString());
    const QString year0 = QStringLiteral("2026-01-01"), year1 = QStringLiteral("2026-12-31");
    // The receivables of class P1 have 10 rows: the 12 bills less the draft and the staged one.
    // Limited to company 00001 the payables lose bill 1 and have 9. Bill 7 stays in the advances
    // although its line there is 0, so a row depends on a line being there, not on its amount.
    const QList<Case> cases{
        {"receivables of a partner class, the year", "B", "", receive, "P1", year0, year1, 10},
        {"receivables of a partner, one day", "B", "", receive, "P101", "2026-03-05", "2026-03-05", 1},
        {"payables of a company", "B", "00001", payable, "P1", year0, year1, 9},
        {"pre-receipts", "B", "", preReceive, "P1", year0, year1, 3},
        {"pre-payments", "B", "", prePayable, "P1", "2026-03-01", "2026-03-31", 3},
        {"an empty month", "B", "", receive, "P1", "2026-06-01", "2026-06-30", 0},
        {"the receivable account, the year", "A", "", receive, "", year0, year1, 10},
        {"the cash account, March", "A", "", posttest::kCash, "", "2026-03-01", "2026-03-31", 1},
        {"the receivable account of a company", "A", "00002", receive, "", year0, year1, 1},
        {"the payable account, one day", "A", "", payable, "", "2026-03-05", "2026-03-05", 2},
    };
    for (const Case& k : cases)
        expectGrouped(*admin, k);
}

} // namespace
