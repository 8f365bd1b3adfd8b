// The money reports over an in-process connection, on bills real postings wrote: the cash and bank
// daily report's opening, receipts and payments close every day and carry over to the next, agree
// with the receipt and payment journals and follow the red filter; its adjustments are kept per
// account, company and period and refused for what cannot hold them; collections and employee
// receivables per partner and employee add up to their details; the cashiers' collections and
// their bills; the expenses per employee, per account and per month; rights and bad arguments.
#include "MethodsFixture.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>
#include <cmath>
#include <functional>

namespace {

using posttest::BillClient;
using posttest::GoodsLine;

// An account's id begins with the id of the class above it, five digits a level: Alipay and WeChat
// lie below the bank class 0000100004, and freight below 0000400003, which lies below 00004. The
// prefix sums in these tests depend on this.
const QString kBank = QStringLiteral("0000100004");
const QString kAlipay = QStringLiteral("000010000400501");
const QString kWechat = QStringLiteral("000010000400502");
const QString kFreight = QStringLiteral("000040000300005");

// Works with two sessions on one server: `client` saves and posts the bills, `admin` reads the
// reports. The expected figures are worked out by hand from postWeek, so a change to its amounts
// or days touches most of the tests.
class MoneyReports : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        // The class goes in first because the two employees are inserted below the id it returns.
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("销售部")}},
                              &staffClass);
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), staffClass, {{QStringLiteral("LongName"), QStringLiteral("张三")}}, &clerk);
        // Handles no bill at all, which gives the reports an employee whose figures must be 0 or
        // absent.
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), staffClass, {{QStringLiteral("LongName"), QStringLiteral("李四")}}, &idle);
        // The receivables detail returns this number in its Address column, where a later test
        // looks for it.
        store::Stmt phone(db->handle(), QStringLiteral("UPDATE AAAAABY SET Telephone = '021-555' WHERE SelfID = ?"));
        phone.bind(1, md.customer);
        phone.step();
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
    }

    // The days lie in March of the current year, the year that the yearly report is asked for. For
    // example, day(3) is the 3rd of March as yyyy-03-03.
    static QString day(int d) { return QDate(QDate::currentDate().year(), 3, d).toString(Qt::ISODate); }

    // Stock on March 1st; on the 2nd a sale of 300 paid 100 in cash and a receipt of 120 into
    // Alipay, both handled by the clerk; on the 3rd a purchase of 500 paid 200 in cash, a
    // receipt of 40 into WeChat that is then reversed, and 50 of freight paid in cash.
    void postWeek()
    {
        // `person` stays set on the client until it is changed, so it is cleared before each bill
        // that must not count for the clerk and cleared again at the end for the tests that post
        // more.
        client->person.clear();
        post(day(1), 112, md.supplier, 1000, 0);
        client->person = clerk;
        saleId = post(day(2), 115, md.customer, 300, 100);
        money(day(2), 171, md.customer, kAlipay, 120);
        client->person.clear();
        post(day(3), 112, md.supplier, 500, 200);
        // Saved without an employee, so neither this receipt nor its reversal enters the clerk's
        // figures.
        redId = money(day(3), 171, md.customer, kWechat, 40);
        ASSERT_EQ(client->reverse(redId).code, 0);
        client->person = clerk;
        money(day(3), 173, QString(), kFreight, 50);
        client->person.clear();
    }
    qint64 post(const QString& date, int type, const QString& partner, double amount, double paid)
    {
        // The quantity only serves to give a plain price: the purchase of 1000 is 20 pieces at 50,
        // the sale of 300 is one piece at 300. The stock bought on the 1st has to be there before
        // the sale.
        const double qty = type == 112 ? 20 : 1;
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, amount, 0, date);
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], qty, amount / qty, amount}), 0);
        if (paid > 0)
            EXPECT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        // Posting comes last, after the goods and money lines are saved. A bill with `paid` 0 gets
        // no money line and stays owed in full.
        EXPECT_EQ(client->post(id, type).code, 0);
        return id;
    }
    // For a receipt (171) `account` is the money account that takes the amount. For an expense
    // (173) it is the outlay account, and the cash that pays it needs a second line.
    qint64 money(const QString& date, int type, const QString& partner, const QString& account, double amount)
    {
        const qint64 id = client->saveMaster(type, 3, partner, QString(), amount, 0, date);
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveMoneyLine(id, type, 1001, account, partner, amount), 0);
        // An expense is paid from the header's account.
        if (type == 173)
            EXPECT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, partner, amount), 0);
        EXPECT_EQ(client->post(id, type).code, 0);
        return id;
    }

    // Reading ('R') and writing an adjustment ('W') are one method, 1180. Here the fourth argument
    // is the account class whose members are listed and the two amounts are unused zeros; an empty
    // company stands for all companies.
    Rows cash(wire::Channel& ch, const QString& from, const QString& to, const QString& red = QString(),
              const QString& company = QString(), const QString& root = QStringLiteral("00001"))
    {
        return withRows(ch, call(ch, 1180, {posttest::kAdmin, company, QStringLiteral("R"), root, 0.0, 0.0, from, to, red, 0}),
                        QStringLiteral("QueryProvider"));
    }
    // In the slots where a read passes its root and zeros, the write passes the account to adjust,
    // the amount added to its closing and the amount taken off it.
    wire::Reply adjust(wire::Channel& ch, const QString& user, const QString& company, const QString& account, const QVariant& ar,
                       const QVariant& ap, const QString& from, const QString& to)
    {
        return call(ch, 1180, {user, company, QStringLiteral("W"), account, ar, ap, from, to, QString(), 0});
    }
    // Kind "S" lists receipts and "F" payments. `filters` must hold four entries, since they are
    // read by index without a check; the first is the partner and the second the employee.
    Rows journal(const QString& kind, const QString& from, const QString& to, const QString& red = QStringLiteral("All"),
                 const QStringList& filters = {QString(), QString(), QString(), QString()})
    {
        return withRows(*admin,
                        call(*admin, 30035, {posttest::kAdmin, QString(), kind, from, to, filters[0], filters[1], filters[2], filters[3], red, 0}),
                        QStringLiteral("QueryProvider"));
    }
    // The pointer leads into r.rows, so it is good only as long as `r` lives. A temporary Rows may
    // be passed where the result is used up within the same expression, as in
    // figures(row(cash(...), ...)).
    static const QVariantMap* row(const Rows& r, const QString& field, const QVariant& value)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(field) == value)
                return &m;
        return nullptr;
    }
    // A missing row gives NaN, which equals nothing, so a check for 0 fails when the row is absent
    // and passes only when it is listed with 0.
    static double num(const QVariantMap* m, const char* field) { return m ? m->value(QString::fromUtf8(field)).toDouble() : NAN; }
    struct Figures {
        double opening, receipts, payments, closing;
    };
    // The report gives running debit and credit totals before the period and at its end, so
    // receipts and payments are differences. Cash on the 3rd has 100 debited before and none
    // after, and credits growing from 0 to 250: opening 100, receipts 0, payments 250, closing
    // -150. Adjustments enter the closing alone.
    static Figures figures(const QVariantMap* m)
    {
        const double ini = num(m, "INISumTo"), db = num(m, "DEBITBEGIN"), lb = num(m, "LENDBEGIN"), de = num(m, "DEBITEND"),
                     le = num(m, "LENDEND"), ar = num(m, "ReceiveSumTo"), ap = num(m, "PayableSumTo");
        return {ini + db - lb, de - db, le - lb, ini + de - le + ar - ap};
    }
    // Sums the journal rows of the account and of those below it by id prefix, independently of
    // the report. For the bank class this takes in Alipay and WeChat; an account without rows
    // gives 0.
    double balance(const QString& account)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE substr(AccountID, 1, length(?)) = ?"), {account, account})
            .toDouble();
    }
    // The clerk's row of a tree of employee totals (IndexID, SumTo); 0 without one.
    double clerksTotal(int disp, const QVariantList& args)
    {
        const Rows r = withRows(*admin, call(*admin, disp, args), QStringLiteral("QueryProvider"));
        const QVariantMap* m = row(r, QStringLiteral("IndexID"), scalar(QStringLiteral("SELECT IndexID FROM AAAAADG WHERE SelfID = ?"), {clerk}));
        return m ? m->value(QStringLiteral("SumTo")).toDouble() : 0.0;
    }
    qint64 adjustments() { return scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_CashAdjust")).toLongLong(); }

    posttest::MasterData md;
    std::unique_ptr<BillClient> client;
    QString staffClass, clerk, idle;
    qint64 saleId = 0, redId = 0;
};

TEST_F(MoneyReports, EveryMoneyAccountClosesEachDayAndTheNextDayOpensWithIt)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    // Cash takes 100 from the sale on the 2nd and pays 200 for the purchase and 50 for freight on
    // the 3rd. The bank class opens the 3rd with Alipay's 120 and ends it unchanged, because
    // WeChat's 40 and its reversal cancel out.
    struct Expect {
        const char* account;
        int day;
        double opening, receipts, payments;
    } cases[] = {
        {"0000100003", 2, 0, 100, 0},   {"0000100003", 3, 100, 0, 250}, {"000010000400501", 2, 0, 120, 0},
        {"000010000400501", 3, 120, 0, 0}, {"0000100004", 3, 120, 40 - 40, 0},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(std::string(e.account) + " day " + std::to_string(e.day));
        const Rows r = cash(*admin, day(e.day), day(e.day));
        ASSERT_GE(r.code, 0);
        const Figures f = figures(row(r, QStringLiteral("SelfID"), QString::fromLatin1(e.account)));
        EXPECT_DOUBLE_EQ(f.opening, e.opening);
        EXPECT_DOUBLE_EQ(f.receipts, e.receipts);
        EXPECT_DOUBLE_EQ(f.payments, e.payments);
        // Holds as long as no adjustment is stored; with one, the closing would also move by its
        // two amounts.
        EXPECT_DOUBLE_EQ(f.closing, f.opening + f.receipts - f.payments);
    }
    // Day by day, each account's closing is the next day's opening and the last one its balance.
    for (const QString& account : {posttest::kCash, kBank, kAlipay, kWechat}) {
        SCOPED_TRACE(account.toStdString());
        // Nothing is posted before the 1st, so the first opening must be 0.
        double carried = 0;
        // Goes one day past the last bill, so that a day without movement is seen to pass its
        // opening on unchanged.
        for (int d = 1; d <= 4; ++d) {
            const Figures f = figures(row(cash(*admin, day(d), day(d)), QStringLiteral("SelfID"), account));
            EXPECT_DOUBLE_EQ(f.opening, carried);
            carried = f.closing;
        }
        EXPECT_DOUBLE_EQ(carried, balance(account));
    }
    // The bank class carries its branch: its own lines and those of every account below it.
    const Rows week = cash(*admin, day(1), day(31));
    // The class has members, shown by NodeSum above 0, and its figures must include theirs: the
    // sale and receipts post to Alipay and WeChat, never to the class itself.
    const QVariantMap* bank = row(week, QStringLiteral("SelfID"), kBank);
    ASSERT_TRUE(bank);
    EXPECT_GT(bank->value(QStringLiteral("NodeSum")).toInt(), 0);
    EXPECT_DOUBLE_EQ(figures(bank).closing, balance(kBank));
    // Only money accounts are listed, and a row's parent lists the level that holds it.
    EXPECT_FALSE(row(week, QStringLiteral("SelfID"), QStringLiteral("0000100005")));
    // With the bank class as root the report goes one level down and lists Alipay itself instead
    // of its total within the class.
    const Rows level = cash(*admin, day(1), day(31), QString(), QString(), kBank);
    EXPECT_EQ(level.rows.size(), 5);
    EXPECT_TRUE(row(level, QStringLiteral("SelfID"), kAlipay));
}

TEST_F(MoneyReports, TheJournalsAgreeWithTheDailyReportAndTheRedFilter)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    // A reversed receipt stays a receipt: its red copy nets it out there, not among the payments.
    struct Case {
        // The amount is 0 in each mode, either because 40 and -40 cancel or because both are left
        // out. It is the number of journal lines, 2 or 0, that shows whether the filter took
        // effect.
        const char* cashMode;
        const char* journalMode;
        double wechatReceipts;
        int wechatLines;
    } cases[] = {{"", "All", 0, 2}, {"F", "nored", 0, 0}, {"T", "All", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cashMode);
        const Rows r = cash(*admin, day(3), day(3), QLatin1String(c.cashMode));
        EXPECT_DOUBLE_EQ(figures(row(r, QStringLiteral("SelfID"), kWechat)).receipts, c.wechatReceipts);
        const Rows s = journal(QStringLiteral("S"), day(3), day(3), QLatin1String(c.journalMode));
        int wechatLines = 0;
        // The loop's reference to `rows` is used for counting: a comparison adds 1 for a line on
        // WeChat and 0 for another account.
        for (const QVariantMap& m : s.rows)
            wechatLines += m.value(QStringLiteral("SelfID")).toString() == kWechat;
        EXPECT_EQ(wechatLines, c.wechatLines);
    }
    // Receipts of the report equal the journal's receipt lines, payments its payment lines.
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        const Rows r = cash(*admin, day(d), day(d));
        // Compared on the cash account, which has movement of both kinds: 100 received on the 2nd
        // and 250 paid on the 3rd. The 1st checks that both sides are 0.
        for (const char* kind : {"S", "F"}) {
            double lines = 0;
            // The temporary returned by journal() lives for the whole loop, because the loop binds
            // a reference to its member.
            for (const QVariantMap& m : journal(QLatin1String(kind), day(d), day(d)).rows)
                if (m.value(QStringLiteral("SelfID")).toString() == posttest::kCash)
                    lines += m.value(QStringLiteral("SumTo")).toDouble();
            const Figures f = figures(row(r, QStringLiteral("SelfID"), posttest::kCash));
            EXPECT_DOUBLE_EQ(lines, kind[0] == 'S' ? f.receipts : f.payments);
        }
    }
    // A payment line shows its bill, partner, account and amount as paid.
    const Rows paid = journal(QStringLiteral("F"), day(3), day(3));
    // Type 112 singles out the purchase's 200 from the freight's 50, which was paid on the same
    // day by a bill of type 173.
    const QVariantMap* p = row(paid, QStringLiteral("BillType"), 112);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(num(p, "SumTo"), 200);
    EXPECT_EQ(p->value(QStringLiteral("LongName")).toString(), QStringLiteral("现金"));
    EXPECT_EQ(p->value(QStringLiteral("BillTypeName")).toString(), QStringLiteral("进货入库单"));
    EXPECT_FALSE(p->value(QStringLiteral("ClientName")).toString().isEmpty());
    // The filters narrow the lines to the bills of that partner or employee.
    EXPECT_EQ(journal(QStringLiteral("S"), day(1), day(31), QStringLiteral("All"), {md.supplier, QString(), QString(), QString()}).rows.size(), 0);
    const Rows byClerk = journal(QStringLiteral("S"), day(1), day(31), QStringLiteral("All"), {QString(), clerk, QString(), QString()});
    // The sale's 100 in cash and the 120 into Alipay. The reversed WeChat receipt and its red copy
    // were saved without an employee and so drop out.
    EXPECT_EQ(byClerk.rows.size(), 2);
    const Rows redLines = journal(QStringLiteral("S"), day(3), day(3));
    EXPECT_EQ(redLines.rows.value(0).value(QStringLiteral("OldAbolish")).toString(), QStringLiteral("T"));
}

// A long journal comes in two parts: the first rows alone, in the whole list's order, with the
// count of the whole list; 0 rows wanted is the whole list, fewer than none is refused.
TEST_F(MoneyReports, TheJournalGivesItsFirstRowsWithTheCountOfTheWhole)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    for (const char* kind : {"S", "F"}) {
        SCOPED_TRACE(kind);
        const Rows whole = journal(QLatin1String(kind), day(1), day(31));
        ASSERT_EQ(whole.code, 0);
        ASSERT_GE(whole.rows.size(), 2) << "two lines or more, so that the first part leaves some out";
        // Covers a part of one and two rows, the exact length, a length beyond the end and 0.
        // Asking for 5 more than there are must give the whole list, as mid() does on the expected
        // side.
        for (int first : {1, 2, int(whole.rows.size()), int(whole.rows.size()) + 5, 0}) {
            SCOPED_TRACE(first);
            const Rows part = withRows(*admin,
                                       call(*admin, 30035, {posttest::kAdmin, QString(), QLatin1String(kind), day(1), day(31), QString(), QString(),
                                                            QString(), QString(), QStringLiteral("All"), first, 0, 0}),
                                       QStringLiteral("QueryProvider"));
            ASSERT_EQ(part.code, 0);
            // The reply returns the 13 arguments, with the count written into index 11. The
            // shorter call made by journal() passes 11 arguments and has no such slot.
            ASSERT_EQ(part.reply.size(), 13);
            EXPECT_EQ(part.reply[11].toLongLong(), whole.rows.size()) << "the count of the whole list";
            EXPECT_EQ(part.rows, first > 0 ? whole.rows.mid(0, first) : whole.rows);
        }
    }
    // A negative number of rows is answered with an error in the reply, unlike the bad values that
    // other reports answer with -1.
    const wire::Reply refused = call(*admin, 30035, {posttest::kAdmin, QString(), QStringLiteral("S"), day(1), day(31), QString(), QString(),
                                                     QString(), QString(), QStringLiteral("All"), -1, 0, 0});
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST_F(MoneyReports, AdjustmentsAreKeptPerAccountCompanyAndPeriodAndRefusedWhereTheyCannotHold)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    ASSERT_EQ(code(adjust(*admin, posttest::kAdmin, posttest::kCompany, posttest::kCash, 30.0, 12.5, day(3), day(3))), 0);
    const Rows r = cash(*admin, day(3), day(3), QString(), posttest::kCompany);
    const Figures f = figures(row(r, QStringLiteral("SelfID"), posttest::kCash));
    // The receipts side is added and the payments side taken off: 100 - 250 + 30 - 12.5 = -132.5.
    EXPECT_DOUBLE_EQ(f.closing, 100 - 250 + 30 - 12.5);
    // Another period does not see them; saving again replaces them, two zeros remove them.
    EXPECT_DOUBLE_EQ(num(row(cash(*admin, day(2), day(3)), QStringLiteral("SelfID"), posttest::kCash), "ReceiveSumTo"), 0);
    ASSERT_EQ(code(adjust(*admin, posttest::kAdmin, posttest::kCompany, posttest::kCash, 5.0, 0.0, day(3), day(3))), 0);
    // Read for all companies, yet the adjustment saved for one company is included. The 5 has
    // replaced the 30 and was not added to it.
    EXPECT_DOUBLE_EQ(num(row(cash(*admin, day(3), day(3)), QStringLiteral("SelfID"), posttest::kCash), "ReceiveSumTo"), 5);
    ASSERT_EQ(code(adjust(*admin, posttest::kAdmin, posttest::kCompany, posttest::kCash, 0.0, 0.0, day(3), day(3))), 0);
    // Zeros must delete the row, not store one with zeros, which is why the table itself is
    // counted.
    EXPECT_EQ(adjustments(), 0);

    const qint64 before = adjustments();
    // Each case departs from a valid save in one value, with 0 as the payments side, so the -1 can
    // come only from that value. A class such as the bank account is refused although the report
    // lists it, and NaN is a double and has to be caught apart from text.
    struct Bad {
        const char* why;
        QString company, account;
        QVariant ar;
        QString from, to;
    } bad[] = {
        {"all companies", QString(), posttest::kCash, 1.0, day(3), day(3)},
        {"unknown company", QStringLiteral("99999"), posttest::kCash, 1.0, day(3), day(3)},
        {"a class account", posttest::kCompany, kBank, 1.0, day(3), day(3)},
        {"not a money account", posttest::kCompany, QStringLiteral("0000100005"), 1.0, day(3), day(3)},
        {"not a number", posttest::kCompany, posttest::kCash, QStringLiteral("abc"), day(3), day(3)},
        {"not finite", posttest::kCompany, posttest::kCash, std::nan(""), day(3), day(3)},
        {"beyond any amount", posttest::kCompany, posttest::kCash, 1e15, day(3), day(3)},
        {"a period backwards", posttest::kCompany, posttest::kCash, 1.0, day(4), day(3)},
        {"no date", posttest::kCompany, posttest::kCash, 1.0, QStringLiteral("2026-02-30"), day(3)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_EQ(code(adjust(*admin, posttest::kAdmin, b.company, b.account, b.ar, 0.0, b.from, b.to)), -1);
    }
    // A code of -1 alone would not show that nothing was written, so the rows are counted again.
    EXPECT_EQ(adjustments(), before);

    // A clerk without the report's right is refused, and with it may not change another company's.
    store::Stmt company(db->handle(), QStringLiteral("INSERT INTO AAAAACD(SelfID, ParentID, CodeName, LongName) VALUES('00002', '00000', '00002', '分公司')"));
    company.step();
    auto none = loginClerk({});
    // Without the right both the write and the read are refused, with an error in the reply
    // instead of a code.
    EXPECT_FALSE(adjust(*none, QStringLiteral("00001"), posttest::kCompany, posttest::kCash, 1.0, 0.0, day(3), day(3)).error.isEmpty());
    EXPECT_FALSE(call(*none, 1180, {QStringLiteral("00001"), QString(), QStringLiteral("R"), QStringLiteral("00001"), 0.0, 0.0, day(3), day(3),
                                    QString(), 0})
                     .error.isEmpty());
    auto cashier = loginClerk({{442, 1}});
    EXPECT_FALSE(adjust(*cashier, QStringLiteral("00001"), QStringLiteral("00002"), posttest::kCash, 1.0, 0.0, day(3), day(3)).error.isEmpty());
    // The same right and the same amount as in the refused call, with only the company changed to
    // one the clerk may write for.
    EXPECT_EQ(code(adjust(*cashier, QStringLiteral("00001"), posttest::kCompany, posttest::kCash, 1.0, 0.0, day(3), day(3))), 0);
    // One row more: the accepted save is stored, and the refused ones before it stored nothing.
    EXPECT_EQ(adjustments(), before + 1);
}

TEST_F(MoneyReports, CollectionsAndEmployeeReceivablesAddUpToTheirDetails)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    // The totals per partner and per employee identify their rows by IndexID, in the partner table
    // or the employee table, so the number is fetched by SelfID first.
    const auto indexOf = [&](const QString& table, const QString& id) {
        return scalar(QStringLiteral("SELECT IndexID FROM %1 WHERE SelfID = ?").arg(table), {id});
    };
    // An absent row counts as 0, so the supplier below may be left out of the list or be shown
    // with 0.
    const auto total = [](const Rows& r, const QVariant& index) {
        const QVariantMap* m = row(r, QStringLiteral("IndexID"), index);
        return m ? m->value(QStringLiteral("SumTo")).toDouble() : 0.0;
    };
    const QString from = day(1), to = day(31);
    // Collected: the sale's 100 in cash and the receipt's 120; the reversed receipt nets to 0.
    const Rows byPartner = withRows(*admin, call(*admin, 1117, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, QStringLiteral("B"), 0}),
                                    QStringLiteral("QueryProvider"));
    // 100 + 120 + 40 is 260, less the 40 reversed.
    EXPECT_DOUBLE_EQ(total(byPartner, indexOf(QStringLiteral("AAAAABY"), md.customer)), 260 - 40);
    // The supplier was paid 200 for the purchase, and money going out is not a collection.
    EXPECT_DOUBLE_EQ(total(byPartner, indexOf(QStringLiteral("AAAAABY"), md.supplier)), 0);
    const Rows byEmployee = withRows(*admin, call(*admin, 1117, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, QStringLiteral("E"), 0}),
                                     QStringLiteral("QueryProvider"));
    // The same 220 as per partner, though by another route: the sale and the Alipay receipt carry
    // the clerk, while the reversed receipt carries no employee.
    EXPECT_DOUBLE_EQ(total(byEmployee, indexOf(QStringLiteral("AAAAADG"), clerk)), 220);
    const Rows collected = withRows(*admin, call(*admin, 1184, {posttest::kAdmin, QString(), clerk, from, to, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(collected.code, 0);
    ASSERT_EQ(collected.rows.size(), 1);
    EXPECT_EQ(collected.rows[0].value(QStringLiteral("SelfID")).toString(), md.customer);
    // This report gives the amount as text with two decimals in the field `s`, so the text is
    // compared and not a number.
    EXPECT_EQ(collected.rows[0].value(QStringLiteral("s")).toString(), QStringLiteral("220.00"));
    // Receivables the clerk carries: the sale's 200 less the receipt's 120.
    const Rows receivable = withRows(*admin, call(*admin, 1118, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, 0}),
                                     QStringLiteral("QueryProvider"));
    // The sale of 300 with 100 paid leaves 200 owed, and the receipt of 120 brings it to 80.
    EXPECT_DOUBLE_EQ(total(receivable, indexOf(QStringLiteral("AAAAADG"), clerk)), 80);
    const Rows detail = withRows(*admin, call(*admin, 1121, {posttest::kAdmin, QString(), clerk, from, to, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(detail.code, 0);
    ASSERT_EQ(detail.rows.size(), 1);
    EXPECT_DOUBLE_EQ(detail.rows[0].value(QStringLiteral("SumTo")).toDouble(), 80);
    EXPECT_EQ(detail.rows[0].value(QStringLiteral("Address")).toString(), QStringLiteral("021-555"));
    // An employee who carries none is told so; the period limits the lines.
    EXPECT_EQ(code(call(*admin, 1121, {posttest::kAdmin, QString(), idle, from, to, 0})), -2);
    EXPECT_EQ(code(call(*admin, 1121, {posttest::kAdmin, QString(), clerk, day(4), to, 0})), -2);
    // Bad arguments and a missing right.
    for (const QVariantList& args : {QVariantList{posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, QStringLiteral("X"), 0},
                                     QVariantList{posttest::kAdmin, QString(), QStringLiteral("00000"), to, from, QStringLiteral("B"), 0},
                                     QVariantList{posttest::kAdmin, QString(), QStringLiteral("00000"), QStringLiteral("x"), to, QStringLiteral("B"), 0}})
        EXPECT_EQ(code(call(*admin, 1117, args)), -1);
    auto clerkSession = loginClerk({});
    EXPECT_FALSE(call(*clerkSession, 1184, {QStringLiteral("00001"), QString(), clerk, from, to, 0}).error.isEmpty());
}

TEST_F(MoneyReports, CashiersSeeTheirCollectionsSplitAsTheirBillsAre)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    const QString from = day(1), to = day(31);
    // The argument after the dates is the data filter: 1 keeps the cashiers with bills, 2 those
    // without, and 0 sets no such limit.
    const Rows stat = withRows(*admin, call(*admin, 1316, {posttest::kAdmin, QString(), QStringLiteral("S"), 0, QString(), from, to, 1, 0}),
                               QStringLiteral("QueryProvider"));
    ASSERT_GE(stat.code, 0);
    // Only cashiers with bills (the data filter 1); the maker of every bill here is the administrator.
    ASSERT_EQ(stat.rows.size(), 1);
    // Refers into stat.rows, so `stat` must stay unchanged while the figures are checked.
    const QVariantMap& admin0 = stat.rows[0];
    EXPECT_EQ(admin0.value(QStringLiteral("SelfID")).toString(), posttest::kAdmin);
    // The sale and two receipts, the reversed one with its red copy.
    EXPECT_DOUBLE_EQ(admin0.value(QStringLiteral("收款次数")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(admin0.value(QStringLiteral("收款账户|现金")).toDouble(), 100);
    // Collections are split by account class: the 120 into Alipay shows under bank deposits, and
    // WeChat's 40 and -40 cancel out within the same column.
    EXPECT_DOUBLE_EQ(admin0.value(QStringLiteral("收款账户|银行存款")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(admin0.value(QStringLiteral("收款合计")).toDouble(), 220);
    // The detail's bills sum to the row.
    const Rows bills = withRows(*admin, call(*admin, 1317, {posttest::kAdmin, QString(), QStringLiteral("S"), posttest::kAdmin, from, to, 0}),
                                QStringLiteral("QueryProvider"));
    // One row per bill: the sale, the Alipay receipt, the WeChat receipt and its red copy. Their
    // amounts 100, 120, 40 and -40 make the 220.
    ASSERT_EQ(bills.rows.size(), 4);
    double sum = 0;
    for (const QVariantMap& b : bills.rows)
        sum += b.value(QStringLiteral("SumTo")).toDouble();
    EXPECT_DOUBLE_EQ(sum, 220);
    EXPECT_TRUE(row(bills, QStringLiteral("BillTypeName"), QStringLiteral("销售出库单")));
    // The data filter 2 leaves out the cashier with bills; repair bills there are none.
    const Rows without = withRows(*admin, call(*admin, 1316, {posttest::kAdmin, QString(), QStringLiteral("S"), 0, QString(), from, to, 2, 0}),
                                  QStringLiteral("QueryProvider"));
    EXPECT_FALSE(row(without, QStringLiteral("SelfID"), posttest::kAdmin));
    // The clerk handled the sale and a receipt but made no bill, and this report goes by the
    // maker, so he is among those without bills.
    EXPECT_TRUE(row(without, QStringLiteral("SelfID"), clerk));
    const Rows repair = withRows(*admin, call(*admin, 1316, {posttest::kAdmin, QString(), QStringLiteral("X"), 0, QString(), from, to, 1, 0}),
                                 QStringLiteral("QueryProvider"));
    EXPECT_EQ(repair.rows.size(), 0);
    // The business day's family 'S' of the employee statistics counts the same bills on that day.
    const Rows today = withRows(*admin, call(*admin, 1146, {posttest::kAdmin, QString(), QStringLiteral("S"), QString(), day(2), day(2), 0}),
                                QStringLiteral("QueryProvider"));
    const QVariantMap* adminToday = row(today, QStringLiteral("SelfID"), posttest::kAdmin);
    // One day gives the same 220 as the whole month, because the 100 and the 120 both fall on the
    // 2nd and the reversed pair on the 3rd comes to 0.
    EXPECT_DOUBLE_EQ(num(adminToday, "收款合计"), 220);
    // A cashier without right 456 is given only his own row, whatever he asks for.
    auto cashier = loginClerk({{433, 1}});
    // Asks for no particular cashier and with data filter 0, the widest request there is, so the
    // limit to his own row must come from his rights.
    const Rows own = withRows(*cashier, call(*cashier, 1316, {QStringLiteral("00001"), QString(), QStringLiteral("S"), 0, QString(), from, to, 0, 0}),
                              QStringLiteral("QueryProvider"));
    for (const QVariantMap& m : own.rows)
        EXPECT_EQ(m.value(QStringLiteral("SelfID")).toString(), QStringLiteral("00001"));
    // An unknown kind of bill, an undefined value of 7 after the kind, and a data filter of 5,
    // outside the values 0, 1 and 2.
    for (const QVariantList& args : {QVariantList{posttest::kAdmin, QString(), QStringLiteral("Q"), 0, QString(), from, to, 0, 0},
                                     QVariantList{posttest::kAdmin, QString(), QStringLiteral("R"), 7, QString(), from, to, 0, 0},
                                     QVariantList{posttest::kAdmin, QString(), QStringLiteral("R"), 0, QString(), from, to, 5, 0}})
        EXPECT_EQ(code(call(*admin, 1316, args)), -1);

    // A sale paid partly in cash and partly into the bank, with a discount, keeps each part on
    // its one row, and the cashier's figures grow by exactly them.
    const qint64 split = client->saveMaster(115, 3, md.customer, md.warehouse, 80, 0, day(4));
    ASSERT_GT(split, 0);
    ASSERT_GE(client->saveGoodsLine(split, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 80, 80}), 0);
    ASSERT_GE(client->saveMoneyLine(split, 115, 1010, posttest::kCash, md.customer, 30), 0);
    ASSERT_GE(client->saveMoneyLine(split, 115, 1010, kAlipay, md.customer, 40), 0);
    ASSERT_GE(client->saveMoneyLine(split, 115, 1011, QStringLiteral("000040000300006"), md.customer, 10), 0);
    ASSERT_EQ(client->post(split, 115).code, 0);
    const Rows after = withRows(*admin, call(*admin, 1317, {posttest::kAdmin, QString(), QStringLiteral("S"), posttest::kAdmin, from, to, 0}),
                                QStringLiteral("QueryProvider"));
    ASSERT_EQ(after.rows.size(), 5);
    // Looks the bill up by its id, so the checks do not depend on where it stands in the list. Its
    // three money lines must not turn into three rows, which the count of 5 above confirms.
    const QVariantMap* splitRow = row(after, QStringLiteral("BillID"), split);
    ASSERT_TRUE(splitRow);
    EXPECT_DOUBLE_EQ(num(splitRow, "CashSumTo"), 30);
    EXPECT_DOUBLE_EQ(num(splitRow, "DepositSumTo"), 40);
    // The sign of the discount is left open and only its size is checked, here and in the
    // cashier's row.
    EXPECT_DOUBLE_EQ(std::fabs(num(splitRow, "PreferSumTo")), 10);
    // SumTo is the money received, 30 + 40 = 70, without the discount; BillTotal is the full 80.
    EXPECT_DOUBLE_EQ(num(splitRow, "SumTo"), 70);
    EXPECT_DOUBLE_EQ(num(splitRow, "BillTotal"), 80);
    const Rows grown = withRows(*admin, call(*admin, 1316, {posttest::kAdmin, QString(), QStringLiteral("S"), 0, QString(), from, to, 1, 0}),
                                QStringLiteral("QueryProvider"));
    ASSERT_EQ(grown.rows.size(), 1);
    // The earlier figures grow by the split sale: 4 + 1 bills, 100 + 30 in cash, 120 + 40 in the
    // bank and 220 + 70 in total.
    EXPECT_DOUBLE_EQ(num(&grown.rows[0], "收款次数"), 5);
    EXPECT_DOUBLE_EQ(num(&grown.rows[0], "收款账户|现金"), 130);
    EXPECT_DOUBLE_EQ(num(&grown.rows[0], "收款账户|银行存款"), 160);
    EXPECT_DOUBLE_EQ(std::fabs(num(&grown.rows[0], "收款账户|优惠金额")), 10);
    EXPECT_DOUBLE_EQ(num(&grown.rows[0], "收款合计"), 290);

    // The window's first part: the first bills of the whole list, in its order and with its
    // figures, and the whole list's count and sums beside them; parts that end within a day
    // (two bills on the 2nd) and between days.
    for (const int n : {1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(code(call(*admin, 1317, {posttest::kAdmin, QString(), QStringLiteral("S"), posttest::kAdmin, from, to, n, 0})), 0);
        // The call before it prepares the list with n as its limit, and this fetches the first
        // part on the same session, so the two belong together in this order.
        const wire::Reply first = pullFirstPart(*admin, n);
        ASSERT_TRUE(first.packet);
        const wire::Packet& part = *first.packet;
        ASSERT_EQ(part.rows.size(), n);
        EXPECT_EQ(first.total, after.rows.size());
        for (const char* name : {"BillID", "Date", "BillTotal", "SumTo", "CashSumTo", "DepositSumTo", "PreferSumTo", "BankCarSumTo"}) {
            const int at = part.fieldIndex(QLatin1String(name));
            ASSERT_GE(at, 0) << name;
            double whole = 0;
            for (const QVariantMap& b : after.rows)
                whole += b.value(QLatin1String(name)).toDouble();
            // The part's rows are lists read by column position and the whole list's rows are maps
            // read by name, so the cells are compared as text.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(part.rows[i][at].toString(), after.rows[i].value(QLatin1String(name)).toString()) << name << " " << i;
            // A sum over bill ids or dates has no meaning, so these two columns are compared row
            // by row but not in the sums.
            if (qstrcmp(name, "BillID") != 0 && qstrcmp(name, "Date") != 0)
                EXPECT_NEAR(first.sums.value(at).toDouble(), whole, 1e-6) << name;
        }
    }
}

// The year's expenses: every outlay account and class per month, summed from the journal rows of
// the posted bills of both families in the year, for every company or one; a draft's rows, another
// year's and another company's stay out where they should.
TEST_F(MoneyReports, YearExpensesSumThePostedRowsOfEachMonth)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    const int year = QDate::currentDate().year();
    // Saved but never posted, so the 100 booked to it below must not appear in the report.
    const qint64 draft = client->saveMaster(173, 3, QString(), QString(), 9, 0, day(4));
    ASSERT_GT(draft, 0);
    // Lies well above the ids in AAAAABG, so the row booked to it can count only through the bill
    // inserted into AAAAABK.
    const qint64 till = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toLongLong() + 100;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABK(BillID, BillType, Draft, Date, CompanyID) VALUES(%1, 117, 3, '%2-07-01', '00001')")
                             .arg(till)
                             .arg(year)));
    // The dates probe the edges of months: 31 May and 1 June must land in different columns, and
    // 31 December still belongs to the year. The June row is the other company's, and the 2.25 is
    // booked directly on the class above freight.
    const struct {
        qint64 bill;
        const char* date;
        const char* company;
        QString account;
        double sum;
    } rows[] = {
        {saleId, "-05-10", "00001", kFreight, 7.5},          {saleId, "-05-31", "00001", QStringLiteral("0000400003"), 2.25},
        {saleId, "-06-01", "00002", kFreight, 11},            {draft, "-05-10", "00001", kFreight, 100},
        {saleId, "-12-31", "00001", QStringLiteral("0000400001"), 4}, {till, "-07-01", "00001", kFreight, 3},
    };
    for (const auto& r : rows) {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, CompanyID, AccountID, SumTo) VALUES(?, 0, ?, ?, ?, ?)"));
        ins.bindAll({r.bill, QString::number(year) + QLatin1String(r.date), QLatin1String(r.company), r.account, r.sum});
        // An INSERT yields no row, so step() may return false without having failed; ok() tells
        // the two apart.
        ASSERT_TRUE(ins.step() || ins.ok()) << ins.error().toStdString();
    }
    store::Stmt last(db->handle(), QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, CompanyID, AccountID, SumTo) VALUES(?, 0, ?, '00001', ?, 70)"));
    // The same account and day as the 7.5, one year earlier, so only the year can keep the 70 out.
    last.bindAll({saleId, QStringLiteral("%1-05-10").arg(year - 1), kFreight});
    ASSERT_TRUE(last.step() || last.ok()) << "a row of last year";
    for (const QString& company : {QString(), QStringLiteral("00001")}) {
        SCOPED_TRACE(company.toStdString());
        const Rows got = withRows(*admin, call(*admin, 1179, {posttest::kAdmin, company, QStringLiteral("YEAR"), QStringLiteral("00000"), QString(),
                                                             QString(), year, 0}),
                                  QStringLiteral("QueryProvider"));
        ASSERT_GE(got.code, 3);
        int compared = 0;
        for (const QVariantMap& m : got.rows) {
            // The report's rows carry the account's CodeName, while the journal rows hold its
            // SelfID, which the prefix sum needs.
            const QString id = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE CodeName = ?"), {m.value(QStringLiteral("CodeName"))}).toString();
            SCOPED_TRACE(id.toStdString());
            for (int month = 1; month <= 12; ++month) {
                // Works out the figure straight from the journal: the account and everything below
                // it by id prefix, one month, and every company when ?3 is empty. The bill must be
                // posted, which is Draft 2 in AAAAABG but Draft 3 in AAAAABK, and have no StageID.
                const double expected =
                    scalar(QStringLiteral("SELECT IFNULL(SUM(L.SumTo), 0) FROM AAAAAAN L WHERE substr(L.AccountID, 1, length(?1)) = ?1 "
                                          "AND substr(L.Date, 1, 7) = ?2 AND (?3 = '' OR L.CompanyID = ?3) AND L.BillID IN "
                                          "(SELECT BillID FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL "
                                          "UNION ALL SELECT BillID FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL)"),
                           {id, QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0')), company})
                        .toDouble();
                // The month fields are numbered with two digits, SumTo01 to SumTo12, so the month
                // is padded with a zero.
                EXPECT_NEAR(num(&m, QStringLiteral("SumTo%1").arg(month, 2, 10, QLatin1Char('0')).toUtf8().constData()), expected, 1e-9) << month;
                // Counts the months that hold an amount, so that the comparison cannot succeed on
                // zeros alone.
                compared += expected != 0 ? 1 : 0;
            }
        }
        EXPECT_GE(compared, 8) << "the months of several accounts and their classes";
        EXPECT_NEAR(num(row(got, QStringLiteral("CodeName"), kFreight), "SumTo05"), 7.5, 1e-9) << "not the draft's 100 nor last year's 70";
        // The 11 belongs to company 00002, so it appears for all companies and gives way to 0 when
        // 00001 is chosen.
        EXPECT_NEAR(num(row(got, QStringLiteral("CodeName"), kFreight), "SumTo06"), company.isEmpty() ? 11 : 0, 1e-9);
        EXPECT_NEAR(num(row(got, QStringLiteral("CodeName"), kFreight), "SumTo07"), 3, 1e-9) << "the till's bill";
    }
}

TEST_F(MoneyReports, ExpensesPerEmployeeClassPerAccountAndPerMonth)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    const QString outlay = QStringLiteral("00004");
    // t1 and t2 change their meaning with `kind`: for "EMP" they are the first and last day, for
    // "FEE" t1 holds the IndexIDs of the chosen employees, or nothing for no choice.
    const auto charges = [&](const QString& kind, const QString& parent, const QString& t1, const QString& t2, const QString& account,
                             const QString& mode) {
        return withRows(*admin, call(*admin, 1178, {posttest::kAdmin, QString(), kind, parent, t1, t2, account, mode, 0}),
                        QStringLiteral("QueryProvider"));
    };
    // The freight the clerk paid, under the expense account chosen: the class holds its member.
    const Rows top = charges(QStringLiteral("EMP"), QStringLiteral("00000"), day(1), day(31), QStringLiteral("0000400003"), QStringLiteral("TREE"));
    const QVariantMap* cls = row(top, QStringLiteral("SelfID"), staffClass);
    ASSERT_TRUE(cls);
    // NodeSum above 0 marks the row as a class that can be opened, and its 50 comes from the clerk
    // below it.
    EXPECT_GT(cls->value(QStringLiteral("NodeSum")).toInt(), 0);
    EXPECT_DOUBLE_EQ(num(cls, "FYSumTo"), 50);
    const Rows members = charges(QStringLiteral("EMP"), staffClass, day(1), day(31), QStringLiteral("0000400003"), QStringLiteral("TREE"));
    EXPECT_DOUBLE_EQ(num(row(members, QStringLiteral("SelfID"), clerk), "FYSumTo"), 50);
    // The employee without expenses has to be listed with 0; a missing row would give NaN and
    // fail.
    EXPECT_DOUBLE_EQ(num(row(members, QStringLiteral("SelfID"), idle), "FYSumTo"), 0);
    // "FLAT" drops the classes and lists the employees straight from the root, so the clerk is
    // found without opening his class.
    const Rows flat = charges(QStringLiteral("EMP"), QStringLiteral("00000"), day(1), day(31), QStringLiteral("0000400003"), QStringLiteral("FLAT"));
    EXPECT_FALSE(row(flat, QStringLiteral("SelfID"), staffClass));
    EXPECT_DOUBLE_EQ(num(row(flat, QStringLiteral("SelfID"), clerk), "FYSumTo"), 50);
    // Before the freight's day nothing.
    const Rows before = charges(QStringLiteral("EMP"), staffClass, day(1), day(2), QStringLiteral("0000400003"), QStringLiteral("TREE"));
    EXPECT_DOUBLE_EQ(num(row(before, QStringLiteral("SelfID"), clerk), "FYSumTo"), 0);
    // The accounts charged to the clerk, and to nobody chosen.
    const QString clerkIndex = scalar(QStringLiteral("SELECT IndexID FROM AAAAADG WHERE SelfID = ?"), {clerk}).toString();
    const Rows fee = charges(QStringLiteral("FEE"), outlay, clerkIndex, QString(), outlay, QStringLiteral("TREE"));
    EXPECT_DOUBLE_EQ(num(row(fee, QStringLiteral("SelfID"), QStringLiteral("0000400003")), "FYSumTo"), 50);
    const QString idleIndex = scalar(QStringLiteral("SELECT IndexID FROM AAAAADG WHERE SelfID = ?"), {idle}).toString();
    // Choosing the other employee leaves the account in the list but empties its amount, which
    // shows that t1 limits the sums and not the rows.
    EXPECT_DOUBLE_EQ(num(row(charges(QStringLiteral("FEE"), outlay, idleIndex, QString(), outlay, QStringLiteral("TREE")), QStringLiteral("SelfID"),
                             QStringLiteral("0000400003")),
                         "FYSumTo"),
                     0);
    // With no employee chosen the amounts of all count, and "FLAT" goes down to the freight
    // account itself, two levels below the class asked for.
    const Rows feeFlat = charges(QStringLiteral("FEE"), outlay, QString(), QString(), outlay, QStringLiteral("FLAT"));
    EXPECT_DOUBLE_EQ(num(row(feeFlat, QStringLiteral("SelfID"), kFreight), "FYSumTo"), 50);
    // Per month: March holds the freight on its account and on every class above it.
    const Rows year = withRows(*admin, call(*admin, 1179, {posttest::kAdmin, QString(), QStringLiteral("YEAR"), QStringLiteral("00000"), QString(),
                                                          QString(), QDate::currentDate().year(), 0}),
                               QStringLiteral("QueryProvider"));
    ASSERT_GE(year.code, 0);
    const QVariantMap* freight = row(year, QStringLiteral("CodeName"), kFreight);
    EXPECT_DOUBLE_EQ(num(freight, "SumTo03"), 50);
    EXPECT_DOUBLE_EQ(num(freight, "SumTo04"), 0);
    // The level in the account tree: 00004, then 0000400003, then 000040000300005, which makes
    // freight the third.
    EXPECT_EQ(freight ? freight->value(QStringLiteral("NodeIndex")).toInt() : 0, 3);
    EXPECT_DOUBLE_EQ(num(row(year, QStringLiteral("CodeName"), QStringLiteral("0000400003")), "SumTo03"), 50);
    // Bad arguments prepare nothing.
    EXPECT_EQ(charges(QStringLiteral("FEE"), outlay, QStringLiteral("1,abc"), QString(), outlay, QStringLiteral("TREE")).code, -1);
    EXPECT_EQ(charges(QStringLiteral("EMP"), QStringLiteral("00000"), QStringLiteral("x"), day(3), outlay, QStringLiteral("TREE")).code, -1);
    // Cash is a real account but not one of the outlay class, so it is refused as the account of
    // an expense report.
    EXPECT_EQ(charges(QStringLiteral("EMP"), QStringLiteral("00000"), day(1), day(3), posttest::kCash, QStringLiteral("TREE")).code, -1);
    EXPECT_EQ(charges(QStringLiteral("XXX"), QStringLiteral("00000"), day(1), day(3), outlay, QStringLiteral("TREE")).code, -1);
    EXPECT_EQ(code(call(*admin, 1179, {posttest::kAdmin, QString(), QStringLiteral("YEAR"), QStringLiteral("00000"), QString(), QString(), 12, 0})), -1);
    // This right does not open the yearly report, and the refusal is an error in the reply rather
    // than a -1.
    auto clerkSession = loginClerk({{428, 1}});
    EXPECT_FALSE(call(*clerkSession, 1179, {QStringLiteral("00001"), QString(), QStringLiteral("YEAR"), QStringLiteral("00000"), QString(), QString(),
                                            2026, 0})
                     .error.isEmpty());
}

// A journal line counts when its bill is posted, whatever day the bill itself carries: the
// reports find the period's posted bills by their date first, and a line whose bill is dated
// elsewhere is still its posted bill's; a bill no longer posted takes its lines out.
TEST_F(MoneyReports, ALineCountsByItsBillBeingPostedWhateverTheBillsDay)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    const QString from = day(1), to = day(31);
    const int year = QDate::currentDate().year();
    // Adds up the cash lines of the 3rd by hand, so that the journal can be held against the daily
    // report's payments of the same day.
    const auto journalSum = [&](const char* kind) {
        double sum = 0;
        for (const QVariantMap& m : journal(QLatin1String(kind), day(3), day(3)).rows)
            if (m.value(QStringLiteral("SelfID")).toString() == posttest::kCash)
                sum += m.value(QStringLiteral("SumTo")).toDouble();
        return sum;
    };
    // The week's figures (see postWeek): what the clerk collected and carries, the freight he
    // paid, by employee and in its month, and the cash paid on the 3rd.
    const struct {
        const char* what;
        std::function<double()> figure;
        double week;
    } checks[] = {
        {"collected", [&] { return clerksTotal(1117, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, QStringLiteral("E"), 0}); }, 220},
        {"receivable", [&] { return clerksTotal(1118, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, 0}); }, 80},
        {"freight by employee",
         [&] {
             const Rows r = withRows(*admin, call(*admin, 1178, {posttest::kAdmin, QString(), QStringLiteral("EMP"), staffClass, from, to,
                                                                 QStringLiteral("0000400003"), QStringLiteral("TREE"), 0}),
                                     QStringLiteral("QueryProvider"));
             // A clerk missing from the list gives NaN, so he must still be listed with 0 once the
             // bills no longer count.
             return num(row(r, QStringLiteral("SelfID"), clerk), "FYSumTo");
         },
         50},
        {"freight in March",
         [&] {
             const Rows r = withRows(*admin, call(*admin, 1179, {posttest::kAdmin, QString(), QStringLiteral("YEAR"), QStringLiteral("00000"), QString(),
                                                                 QString(), year, 0}),
                                     QStringLiteral("QueryProvider"));
             return num(row(r, QStringLiteral("CodeName"), kFreight), "SumTo03");
         },
         50},
        {"cash paid on the 3rd", [&] { return figures(row(cash(*admin, day(3), day(3)), QStringLiteral("SelfID"), posttest::kCash)).payments; }, 250},
        {"cash payment lines on the 3rd", [&] { return journalSum("F"); }, 250},
    };
    // The changes build on one another: the bills are still dated the year before when they stop
    // being posted. Only the bills are altered; the dates of their journal lines stay in March,
    // which is why the figures hold in the second state.
    const struct {
        const char* what;
        QString change;
        bool counted;
    } states[] = {
        {"as posted", QString(), true},
        {"the bills dated the year before", QStringLiteral("UPDATE AAAAABG SET Date = '%1-06-30' WHERE Draft = 2").arg(year - 1), true},
        {"the bills no longer posted", QStringLiteral("UPDATE AAAAABG SET Draft = 1 WHERE Draft = 2"), false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        if (!s.change.isEmpty())
            ASSERT_TRUE(db->exec(s.change));
        // Once the bills are no longer posted, each figure must drop to exactly 0, with no line
        // left over from the date search or from the lookup of bills dated elsewhere.
        for (const auto& f : checks)
            EXPECT_DOUBLE_EQ(f.figure(), s.counted ? f.week : 0) << f.what;
    }
}

// The collections per employee count a line only when its bill has a partner, in the period or
// dated apart from it: the sale's cash (100 of the clerk's 220) goes when the sale loses its
// partner and comes back with it.
TEST_F(MoneyReports, CollectionsPerEmployeeCountTheBillsThatHaveAPartner)
{
    ASSERT_NO_FATAL_FAILURE(postWeek());
    const QString from = day(1), to = day(31);
    // Runs the report again at each call, so it sees the change made just before.
    const auto collected = [&] {
        return clerksTotal(1117, {posttest::kAdmin, QString(), QStringLiteral("00000"), from, to, QStringLiteral("E"), 0});
    };
    const double sale = 100, receipt = 120;
    // The changes add up from state to state. When the bills are redated the sale's partner is
    // still NULL, so 120 stays expected; in the last state the partner is back while the dates
    // remain a year off, and the full 220 must return.
    const struct {
        const char* what;
        QString change;
        bool salesPartner;
    } states[] = {
        {"as posted", QString(), true},
        {"the sale's partner blank", QStringLiteral("UPDATE AAAAABG SET ClientID = '' WHERE BillID = %1").arg(saleId), false},
        {"the sale's partner null", QStringLiteral("UPDATE AAAAABG SET ClientID = NULL WHERE BillID = %1").arg(saleId), false},
        {"every bill dated the year before",
         QStringLiteral("UPDATE AAAAABG SET Date = '%1-06-30' WHERE Draft = 2").arg(QDate::currentDate().year() - 1), false},
        {"the sale's partner back", QStringLiteral("UPDATE AAAAABG SET ClientID = '%1' WHERE BillID = %2").arg(md.customer).arg(saleId), true},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        if (!s.change.isEmpty())
            ASSERT_TRUE(db->exec(s.change));
        // The receipt keeps its partner throughout, so its 120 counts in each state and only the
        // sale's 100 comes and goes.
        EXPECT_DOUBLE_EQ(collected(), receipt + (s.salesPartner ? sale : 0));
    }
}

} // namespace
