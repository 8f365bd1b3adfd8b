// The detail ledgers over an in-process connection, on bills that real postings wrote: the lines
// of a period per account and partner, and the closing balances of the ledger form of 1066,
// which must step back over the period's lines to the balance of the day before; bad periods,
// kinds and missing rights are refused without rows.
#include "MethodsFixture.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

using posttest::BillClient;
using posttest::GoodsLine;

class Ledgers : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        preReceive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        ASSERT_FALSE(receive.isEmpty());
    }

    static QString day(int month, int d) { return QDate(QDate::currentDate().year(), month, d).toString(Qt::ISODate); }

    // A bill of `type` dated `date` with one goods line, paid `paid` in cash on the bill.
    void postOn(const QString& date, int type, const QString& partner, double amount, double paid = 0)
    {
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        if (paid > 0)
            ASSERT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        ASSERT_EQ(client->post(id, type).code, 0);
    }

    // Purchases from and sales to the customer over three months, one of them paid in part on the bill,
    // and a purchase from the supplier that must not show in the customer's ledgers.
    void postBills()
    {
        ASSERT_NO_FATAL_FAILURE(postOn(day(1, 5), 112, md.customer, 300));
        ASSERT_NO_FATAL_FAILURE(postOn(day(1, 20), 115, md.customer, 100));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 10), 115, md.customer, 40, 15));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 25), 115, md.customer, 70));
        ASSERT_NO_FATAL_FAILURE(postOn(day(2, 26), 112, md.supplier, 55));
        ASSERT_NO_FATAL_FAILURE(postOn(day(3, 3), 115, md.customer, 25));
    }

    struct Lines {
        qint64 code = -999;
        QList<QVariantMap> rows;
    };

    Lines ledger(wire::Channel& ch, const QString& kind, const QString& account, const QString& partner, const QString& from,
                 const QString& to)
    {
        Lines out;
        out.code = code(call(ch, 1107, {posttest::kAdmin, QString(), kind, QStringLiteral("0"), account, QString(), partner, QString(),
                                        QString(), QString(), QString(), QStringLiteral("00000"), QStringLiteral("00000"), from, to, 0}));
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("MemoProvider");
        const wire::Reply p = ch.call(pull);
        if (!p.packet)
            return out;
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out.rows << m;
        }
        return out;
    }

    double balance(wire::Channel& ch, const QString& word, const QString& account, const QString& partner, const QString& date,
                   int output)
    {
        const wire::Reply r = call(ch, 1066, {posttest::kAdmin, QString(), word, account, QString(), partner, QString(), QString(),
                                              QString(), date, 0.0, 0.0, 0.0});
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
        const Lines l = ledger(*admin, k.kind, k.account, md.customer, k.from, k.to);
        ASSERT_EQ(l.code, 0);
        ASSERT_EQ(l.rows.size(), k.lines);
        double sum = 0;
        QString last;
        for (const QVariantMap& r : l.rows) {
            sum += r.contains(QStringLiteral("SumToA")) ? r.value(QStringLiteral("SumToA")).toDouble() + r.value(QStringLiteral("SumToB")).toDouble()
                                                        : r.value(QStringLiteral("SumTo")).toDouble();
            const QString date = r.value(QStringLiteral("DATE")).toString();
            EXPECT_GE(date, last) << "lines come in date order";
            EXPECT_GE(date, k.from);
            EXPECT_LE(date, k.to);
            last = date;
        }
        const QString partner = k.word == QLatin1String("Client") ? md.customer : QString();
        const double closing = k.sign * balance(*admin, k.word, k.account, partner, k.to, k.output);
        const double before = k.sign * balance(*admin, k.word, k.account, partner, QDate::fromString(k.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate), k.output);
        EXPECT_NEAR(closing - sum, before, 1e-6);
    }
}

// The stock ledger of a goods: the period's moves of the warehouse, and the stock at the period
// end in quantity and amount less those moves is the stock the day before.
TEST_F(Ledgers, StockLedgerStepsBackFromTheStockAtThePeriodEnd)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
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
        EXPECT_NEAR(end.second - amount, before.second, 1e-6);
    }
    // Purchases of 300 and 55 in, four sales out: one unit each way.
    EXPECT_NEAR(stock(day(12, 31)).first, 2 - 4, 1e-6);
}

TEST_F(Ledgers, ReceivablesShowTheSaleAndItsPaymentOnOneLineAndTheRightBalances)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    const Lines feb = ledger(*admin, QStringLiteral("B"), receive, md.customer, day(2, 1), day(2, 28));
    // The sale paid in part on the bill: only what stays open moves the receivable.
    EXPECT_DOUBLE_EQ(feb.rows[0].value(QStringLiteral("SumToA")).toDouble(), 25);
    EXPECT_DOUBLE_EQ(feb.rows[0].value(QStringLiteral("SumToB")).toDouble(), 0);
    EXPECT_EQ(feb.rows[0].value(QStringLiteral("BILLTYPE")).toInt(), 115);
    EXPECT_EQ(feb.rows[0].value(QStringLiteral("OldAbolish")).toString(), QStringLiteral("F"));
    EXPECT_GT(feb.rows[0].value(QStringLiteral("BillID")).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(feb.rows[1].value(QStringLiteral("SumToA")).toDouble(), 70);
    // Net receivable: sales 100 + 25 + 70 + 25 less the purchase of 300.
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.customer, day(12, 31), 0), -80, 1e-6);
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.customer, day(1, 10), 0), -300, 1e-6);
    EXPECT_NEAR(balance(*admin, QStringLiteral("Client"), receive, md.supplier, day(12, 31), 0), -55, 1e-6);
    // The money bills' form (no date) still answers as before.
    const wire::Reply r = call(*admin, 1066, {posttest::kAdmin, QString(), QStringLiteral("Client"), receive, QString(), md.customer,
                                              QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0});
    EXPECT_NEAR(r.args.value(12).toDouble(), -80, 1e-6);
}

TEST_F(Ledgers, BadRequestsAreRefusedWithoutLines)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    auto admin = login(posttest::kAdmin, QString());
    struct Case {
        const char* name;
        QString kind, account, partner, from, to;
    };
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
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({})});
    ins.step();
    auto clerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    const wire::Reply r = call(*clerk, 1107, {QStringLiteral("00001"), QString(), QStringLiteral("B"), QStringLiteral("0"), receive, QString(),
                                              md.customer, QString(), QString(), QString(), QString(), QString(), QString(), day(1, 1),
                                              day(12, 31), 0});
    EXPECT_FALSE(r.error.isEmpty());
}

} // namespace
