// Receivables and statements over an in-process connection, on bills real postings wrote: the
// partner balances are the opening plus the partner's journal rows and the class rows the sum of
// their partners; partner openings are kept before the books open and refused after; the
// reconciliation lines carry the marks, groups and invoiced amounts saved for them; a seeded
// year's balance sheet balances; the periods and monthly books; refusals store nothing.
#include "MethodsFixture.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"
#include "server/schema/Schema.h"

#include <QDate>
#include <algorithm>
#include <QMap>

namespace {

using posttest::BillClient;
using posttest::GoodsLine;

// Bills go in through client and results come back through admin, two separate in-process sessions
// on one server. A test posts with stockUp, postOn, tillSale or receipt, then reads with balances,
// collate or pulled and compares with sums taken straight from the database through scalar.
// Because the expected figures come from the stored rows, a method is checked against what posting
// really wrote.
class Receivables : public methodtest::SessionTest {
protected:
    // The order matters: the server has to run before rows can be seeded or sessions opened, and
    // the class row has to exist before the two partners that are put under it.
    void SetUp() override
    {
        // An ASSERT in a called function returns from that function alone, so the wrapper is what
        // stops SetUp when the server did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        // A second customer in a class of its own, beside the seeded partners.
        QString cls;
        // The new row's ID comes back through the last argument. It serves as the parent of the
        // next two rows and is kept as partnerClass, so the class and its partners belong to one
        // branch.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("批发客户")}},
                              &cls);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls, {{QStringLiteral("LongName"), QStringLiteral("客户丙")}}, &inClass);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls, {{QStringLiteral("LongName"), QStringLiteral("客户丁")}}, &inClass2);
        partnerClass = cls;
        // The client owns its channel. Reads go over admin instead, because a pull has to run on
        // the session whose call produced the result.
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        // The account IDs are looked up by their setting's name, so the tests follow the seeded
        // chart of accounts instead of repeating its IDs.
        receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        admin = login(posttest::kAdmin, QString());
    }

    // Goods in stock for the sales of a test, bought from the supplier on New Year's Day.
    void stockUp()
    {
        // The head is saved first because the goods line and the posting need its ID. The line's
        // 20 units at 5 make the head's 100, and each sale posted by a test takes one of these
        // units.
        const qint64 id = client->saveMaster(112, 3, md.supplier, md.warehouse, 100, 0, day(1, 1));
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveGoodsLine(id, 112, md.supplier, md.warehouse, GoodsLine{md.goods[0], 20, 5, 100}), 0);
        ASSERT_EQ(client->post(id, 112).code, 0);
    }

    // ISO text with padded month and day sorts as the dates do, which the BETWEEN comparisons in
    // the queries rely on. The year is the current one, so day(2, 5) is 5 February of this year
    // whenever the tests run.
    static QString day(int month, int d) { return QDate(QDate::currentDate().year(), month, d).toString(Qt::ISODate); }

    // Saves, fills and posts a bill of one unit whose price is the whole amount, so the line total
    // equals the head's. The checks are EXPECT because an ASSERT cannot be used in a function that
    // returns a value; a failure is recorded and the method runs on.
    qint64 postOn(const QString& date, int type, const QString& partner, double amount, double paid = 0)
    {
        const qint64 id = client->saveMaster(type, 3, partner, md.warehouse, amount, 0, date);
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        // With nothing paid there is no money line at all and the whole amount stays on the
        // partner. A sale of 300 with 100 paid leaves 200 to receive.
        if (paid > 0)
            EXPECT_GE(client->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        EXPECT_EQ(client->post(id, type).code, 0);
        return id;
    }
    // A retail sale of the till (mode 0), completed: it books its cash at once.
    qint64 tillSale(const QString& date, double amount)
    {
        // The reply is a list whose last element is the new bill's ID, hence last().
        const qint64 id = client->call(1006, client->masterArgs(117, 3, inClass, md.warehouse, amount, -100, date)).last().toLongLong();
        EXPECT_GT(id, 0);
        EXPECT_GE(client->saveGoodsLine(id, 117, inClass, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        EXPECT_GE(client->saveMoneyLine(id, 117, 1010, posttest::kCash, inClass, amount), 0);
        // The sale is completed by its own call instead of post. It ends in Draft 3 where the
        // posted bills are read with Draft 2, so queries on Draft 2 do not count it although its
        // journal rows exist.
        EXPECT_EQ(client->call(3052, {posttest::kAdmin, posttest::kCompany, 117, id, 0}).last().toLongLong(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABK WHERE BillID = ?"), {id}).toInt(), 3);
        return id;
    }
    // A receipt has a money line but no goods and no warehouse, so it needs no stock. It lowers
    // what the partner owes by the amount: 120 received on an open 200 leaves 80. Its ASSERTs end
    // this helper, not the test that called it.
    void receipt(const QString& date, const QString& partner, double amount)
    {
        const qint64 id = client->saveMaster(171, 3, partner, QString(), amount, 0, date);
        ASSERT_GT(id, 0);
        ASSERT_GE(client->saveMoneyLine(id, 171, 1001, posttest::kCash, partner, amount), 0);
        ASSERT_EQ(client->post(id, 171).code, 0);
    }

    // A reply's code together with the rows pulled after it. The starting code differs from every
    // code the tests expect.
    struct Rows {
        qint64 code = -999;
        QList<QVariantMap> rows;
    };
    // The call that produced r has already run on admin when this is entered, since arguments are
    // evaluated first; the pull then fetches what that call left under the provider's name. Pass
    // replies of admin's session only, because the pull goes over admin in any case.
    Rows pulled(const wire::Reply& r, const QString& provider)
    {
        Rows out;
        out.code = code(r);
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = provider;
        const wire::Reply p = admin->call(pull);
        // Without a packet the code is still returned and the rows stay empty, so a test of a
        // refusal can read the code.
        if (!p.packet)
            return out;
        // Cells arrive by position and are stored under their field's name, so tests do not depend
        // on the column order. The map loses order, types and widths; the test that compares those
        // pulls the packet itself.
        for (const QVariantList& row : p.packet->rows) {
            QVariantMap m;
            for (int i = 0; i < p.packet->fields.size(); ++i)
                m.insert(p.packet->fields[i].name, row.value(i));
            out.rows << m;
        }
        return out;
    }
    // The pointer leads into r.rows, so it is valid only while that Rows object lives unchanged.
    // It is null when no row has the ID.
    static const QVariantMap* find(const Rows& r, const QString& id)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(QStringLiteral("SelfID")).toString() == id)
                return &m;
        return nullptr;
    }
    // An empty company asks for all companies together.
    Rows balances(const QString& company = QString())
    {
        return pulled(call(*admin, 1110, {posttest::kAdmin, company, 0}), QStringLiteral("QueryProvider"));
    }
    // Reads the statement's lines for the whole current year. The partner may be a single one, a
    // class or the root "00000", and the mark is the filter: "DoNotCare" for none, or "0", "1" and
    // "3". These lines are pulled from SubProvider, while the balances come from QueryProvider.
    Rows collate(const QString& partner, const QString& mark)
    {
        return pulled(call(*admin, 1141, {posttest::kAdmin, QString(), partner, day(1, 1), day(12, 31), mark, 0}), QStringLiteral("SubProvider"));
    }
    // Takes the channel as an argument so that a clerk's session can try it too, and returns the
    // raw reply because some tests read its code and others its error text.
    wire::Reply opening(wire::Channel& ch, const QString& account, const QString& partner, double amount)
    {
        // The method reads its arguments by position, so the empty ones have to stay. The amount
        // stands in two places.
        QVariantList a{posttest::kAdmin, posttest::kCompany, 0, 0, account, QString(), partner, QString(), QString(), QString(),
                       QStringLiteral("00"), amount, 0, 0, amount, QString(), QString(), QString(), QString(), QString(), 0,
                       QString(), QString(), 0.0, 0};
        return call(ch, 1032, a);
    }
    // Sums the partner's posted rows on one account. It goes by the partner on the journal row,
    // not on the bill, counts bills of Draft 2, and gives 0 where there are no rows. It has no
    // company filter.
    double journal(const QString& partner, const QString& account)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(L.SumTo), 0) FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                                     "WHERE M.Draft = 2 AND L.ClientID = ? AND L.AccountID = ?"),
                      {partner, account})
            .toDouble();
    }
    // Writes the setting straight into the table. It updates an existing name and adds nothing, so
    // an unknown name leaves the settings as they were.
    void setParam(const char* name, const QString& v)
    {
        store::Stmt s(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"));
        s.bindAll({v, QLatin1String(name)});
        s.step();
    }
    // Gives person 00001 a login with just the listed rights and returns that person's session; an
    // empty list makes a user without any. The row has to be stored before login can check the
    // password against its hash.
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& rights)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(rights)});
        ins.step();
        return login(QStringLiteral("00001"), QStringLiteral("pw"));
    }

    posttest::MasterData md;
    // The class row and the two partners under it, then the receivable and payable account IDs.
    // The seeded md.customer and md.supplier are outside this class.
    QString partnerClass, inClass, inClass2, receive, payable;
    std::unique_ptr<BillClient> client;
    std::unique_ptr<wire::Channel> admin;
};

// Each partner's receivable is its journal rows, for all companies and for the bills' company;
// a class row is the sum of its partners and the partners outside it are not in it.
TEST_F(Receivables, PartnerBalanceIsItsRowsAndAClassIsTheSumOfItsPartners)
{
    ASSERT_NO_FATAL_FAILURE(stockUp());
    // The first partner is left with 300 - 100 - 120 = 80 once the receipt is posted, the second
    // with 80 from its sale. The 999 goes to a customer outside the class and is large enough to
    // show at once if it slipped into the class sum, which should be 160.
    postOn(day(1, 5), 115, inClass, 300, 100);
    postOn(day(2, 5), 115, inClass2, 80);
    postOn(day(2, 6), 112, inClass2, 50);
    receipt(day(3, 1), inClass, 120);
    postOn(day(3, 2), 115, md.customer, 999);

    // All these bills belong to one company, so the totals for every company and for that one have
    // to agree, and journal can serve both without a company filter.
    for (const QString& company : {QString(), posttest::kCompany}) {
        const Rows r = balances(company);
        ASSERT_GE(r.code, 0);
        for (const QString& p : {inClass, inClass2, md.customer}) {
            const QVariantMap* row = find(r, p);
            ASSERT_TRUE(row) << p.toStdString();
            // The opening is added because it lives on the partner's row and not in the journal.
            EXPECT_NEAR(row->value(QStringLiteral("ReceiveSumTo")).toDouble(),
                        row->value(QStringLiteral("InitReceiveSumTo")).toDouble() + journal(p, receive), 1e-6)
                << p.toStdString() << " company " << company.toStdString();
            // No opening is added here, so this check holds as long as these partners have no
            // payable opening.
            EXPECT_NEAR(row->value(QStringLiteral("PayableSumTo")).toDouble(), journal(p, payable), 1e-6) << p.toStdString();
        }
        EXPECT_NEAR(find(r, inClass)->value(QStringLiteral("ReceiveSumTo")).toDouble(), 300 - 100 - 120, 1e-6);
        const QVariantMap* cls = find(r, partnerClass);
        ASSERT_TRUE(cls);
        // NodeSum counts what is below a row: above zero it is a class, at zero a single partner
        // or account. The later tests pick out the leaves by the same field.
        EXPECT_GT(cls->value(QStringLiteral("NodeSum")).toInt(), 0);
        for (const char* f : {"ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo"})
            EXPECT_NEAR(cls->value(QLatin1String(f)).toDouble(),
                        find(r, inClass)->value(QLatin1String(f)).toDouble() + find(r, inClass2)->value(QLatin1String(f)).toDouble(), 1e-6)
                << f;
    }
    // No bill belongs to this company, yet the partner's row is still expected in the list, with a
    // balance of 0. This shows that the company argument really filters.
    const Rows other = balances(QStringLiteral("00009"));
    EXPECT_DOUBLE_EQ(find(other, inClass)->value(QStringLiteral("ReceiveSumTo")).toDouble(), 0) << "another company's balance";
}

// Partner openings before the books open: each save replaces the partner's opening and moves
// the account's opening by the difference; the refusals change nothing.
TEST_F(Receivables, PartnerOpeningsAreKeptUntilTheBooksOpen)
{
    // INIOVER at 0 means the books are not open yet, the state in which openings are accepted.
    setParam("INIOVER", QStringLiteral("0"));
    const auto accOpening = [&](const QString& acc) {
        return scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = ?"), {acc}).toDouble();
    };
    // The account may already have an opening from the seeding, so the test measures changes from
    // this figure and not absolute sums.
    const double before = accOpening(receive);
    // The second save must move the account by 300 - 500 = -200, from 500 down to 300. Adding the
    // new figure instead of the difference would leave 800.
    ASSERT_EQ(code(opening(*admin, receive, inClass, 500)), 0);
    ASSERT_EQ(code(opening(*admin, receive, inClass, 300)), 0);
    ASSERT_EQ(code(opening(*admin, payable, inClass, 40)), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {inClass}).toDouble(), 300);
    EXPECT_DOUBLE_EQ(accOpening(receive) - before, 300) << "the account's opening follows the partners'";
    // The starting figure is the receivable account's own, so this line also relies on the root
    // having held the same opening before the saves.
    EXPECT_DOUBLE_EQ(accOpening(QStringLiteral("00001")) - before, 300 - 0) << "and so does its class";
    // The temporary Rows lives to the end of the full expression, so the pointer from find is
    // still valid when its value is read.
    EXPECT_DOUBLE_EQ(find(balances(), inClass)->value(QStringLiteral("InitPayableSumTo")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(find(balances(), partnerClass)->value(QStringLiteral("InitReceiveSumTo")).toDouble(), 300);

    // Each case is wrong in one respect only: the class and the unknown ID come with a good
    // amount, and the negative amount comes with a real partner. The code therefore shows which
    // check refused it.
    const struct {
        const char* what;
        QString partner;
        double amount;
        qint64 expected;
    } refused[] = {
        {"a class", partnerClass, 10, -200},
        {"no such partner", QStringLiteral("0009999999"), 10, -201},
        {"a negative amount", inClass2, -5, -3},
    };
    for (const auto& r : refused)
        EXPECT_EQ(code(opening(*admin, receive, r.partner, r.amount)), r.expected) << r.what;
    EXPECT_DOUBLE_EQ(accOpening(receive) - before, 300) << "the refusals stored nothing";

    // The arguments still name the administrator while the session is the clerk's, so the refusal
    // has to come from the rights of the session.
    auto noRight = clerk({});
    EXPECT_FALSE(opening(*noRight, receive, inClass2, 10).error.isEmpty()) << "the opening right is needed";
    // Once the books are open, the same call that succeeded above is refused with -100, and the
    // partner keeps the 300.
    setParam("INIOVER", QStringLiteral("1"));
    EXPECT_EQ(code(opening(*admin, receive, inClass, 1)), -100);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {inClass}).toDouble(), 300);
}

// The statement's lines: the goods and money lines of the partner's posted bills; the group,
// the mark and the invoiced amount saved for a line come back with it and drive the filters.
TEST_F(Receivables, ReconciliationLinesCarryTheirMarksGroupsAndInvoicedAmounts)
{
    ASSERT_NO_FATAL_FAILURE(stockUp());
    // The paid sale gives two lines, its goods and its payment, and the purchase gives one, which
    // makes three for this partner. The 70 sold to the second partner must appear only when the
    // class or the root is asked for.
    postOn(day(1, 5), 115, inClass, 300, 100);
    postOn(day(2, 5), 112, inClass, 50);
    postOn(day(2, 6), 115, inClass2, 70);
    Rows all = collate(inClass, QStringLiteral("DoNotCare"));
    ASSERT_EQ(all.rows.size(), 3) << "two goods lines and the payment on the sales bill";
    const QVariantMap* goods = nullptr;
    const QVariantMap* money = nullptr;
    // A money line has no product name, which is how the two kinds are told apart. The goods test
    // also asks for type 115, because the purchase has a goods line as well. Both pointers lead
    // into all.rows.
    for (const QVariantMap& m : all.rows) {
        EXPECT_EQ(m.value(QStringLiteral("ClientID")).toString(), inClass);
        if (m.value(QStringLiteral("BILLTYPE")).toInt() == 115 && !m.value(QStringLiteral("PLongName")).toString().isEmpty())
            goods = &m;
        if (m.value(QStringLiteral("PLongName")).toString().isEmpty())
            money = &m;
    }
    // Fatal, because both pointers are read right below.
    ASSERT_TRUE(goods && money);
    EXPECT_LT(goods->value(QStringLiteral("Quantity")).toDouble(), 0) << "a sale's goods leave the warehouse";
    EXPECT_DOUBLE_EQ(std::abs(goods->value(QStringLiteral("TaxSumTo")).toDouble()), 300);
    EXPECT_EQ(money->value(QStringLiteral("AccountID")).toString(), posttest::kCash);
    EXPECT_EQ(goods->value(QStringLiteral("AccountID")).toString(),
              server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_STOCK_GOODS_ID")))
        << "a goods line stands on the stock goods account";

    // These values are copied out now because goods points into all.rows, and all is replaced by a
    // new reading further down. A line is known by its table and detail ID together, since IDs of
    // different tables can coincide.
    const qint64 line = goods->value(QStringLiteral("BillDetailID")).toLongLong();
    const qint64 bill = goods->value(QStringLiteral("BillID")).toLongLong();
    const QString table = goods->value(QStringLiteral("table")).toString().toLower();
    // The first call stores group 7 with one memo, the second marks 120 of the line's 300 as
    // invoiced with another memo. Both write to the same line's mark, so the group must survive
    // the second call while the memo is replaced.
    EXPECT_EQ(code(call(*admin, 1015, {posttest::kAdmin, QString(), line, 7, QStringLiteral("对过"), table, 0})), 0);
    EXPECT_EQ(code(call(*admin, 1044, {posttest::kAdmin, QString(), 115, bill, line, 120.0, QStringLiteral("开票"), 1, 0})), 0);

    // Each case spoils one argument of a call that just worked: 300.5 is more than the line's 300,
    // the bill does not own the line, the line does not exist, or the table is the one that holds
    // the logins. The values read back afterwards show that none of them was stored.
    const struct {
        const char* what;
        QVariantList args;
        int disp;
        qint64 expected;
    } refused[] = {
        {"more invoiced than the line", {posttest::kAdmin, QString(), 115, bill, line, 300.5, QString(), 1, 0}, 1044, -3},
        {"a line of another bill", {posttest::kAdmin, QString(), 115, bill + 999, line, 1.0, QString(), 1, 0}, 1044, -1},
        {"a group on no line", {posttest::kAdmin, QString(), 999999, 3, QString(), table, 0}, 1015, -1},
        {"a table that holds no lines", {posttest::kAdmin, QString(), line, 3, QString(), QStringLiteral("aaaaacv"), 0}, 1015, -1},
    };
    for (const auto& r : refused)
        EXPECT_EQ(code(call(*admin, r.disp, r.args)), r.expected) << r.what;

    // Read again after the refusals, so the loop checks both that the saved mark came back and
    // that the refused calls did not change it. The seen flag fails the test if the line is not in
    // the list at all.
    all = collate(inClass, QStringLiteral("DoNotCare"));
    bool seen = false;
    for (const QVariantMap& m : all.rows)
        if (m.value(QStringLiteral("BillDetailID")).toLongLong() == line) {
            seen = true;
            EXPECT_EQ(m.value(QStringLiteral("CurrentAccount")).toInt(), 7);
            EXPECT_EQ(m.value(QStringLiteral("dInvoiceTag")).toInt(), 1);
            EXPECT_DOUBLE_EQ(m.value(QStringLiteral("InvoiceSumTo")).toDouble(), 120);
            EXPECT_EQ(m.value(QStringLiteral("Memo")).toString(), QStringLiteral("开票")) << "the last memo saved";
        }
    EXPECT_TRUE(seen);
    // Of the three lines one carries the mark, so "1" gives one and "0" gives two. Filter "3"
    // keeps lines with an amount still to invoice: 300 - 120 = 180 on the sale's goods, plus the
    // untouched purchase and payment.
    EXPECT_EQ(collate(inClass, QStringLiteral("1")).rows.size(), 1);
    EXPECT_EQ(collate(inClass, QStringLiteral("0")).rows.size(), 2);
    EXPECT_EQ(collate(inClass, QStringLiteral("3")).rows.size(), 3) << "180 of 300 is still to invoice";
    // Three lines of the first partner and the one of the second make four; the root adds the line
    // bought by stockUp and makes five.
    EXPECT_EQ(collate(partnerClass, QStringLiteral("DoNotCare")).rows.size(), 4) << "a class takes its partners";
    EXPECT_EQ(collate(QStringLiteral("00000"), QStringLiteral("DoNotCare")).rows.size(), 5) << "and the supplier's stock purchase";

    auto noRight = clerk({});
    EXPECT_FALSE(call(*noRight, 1141, {QStringLiteral("00001"), QString(), inClass, day(1, 1), day(12, 31), QStringLiteral("DoNotCare"), 0})
                     .error.isEmpty());
    // This would clear the mark if it were accepted. The count taken after it proves that the line
    // is still marked.
    EXPECT_FALSE(call(*noRight, 1044, {QStringLiteral("00001"), QString(), 115, bill, line, 0.0, QString(), 0, 0}).error.isEmpty());
    EXPECT_EQ(collate(inClass, QStringLiteral("1")).rows.size(), 1) << "the refused clear changed nothing";
}

// A year opened with balanced openings and then posted: the balance sheet's assets equal its
// liabilities and equity at the start and at the end, and the profit statement's result is the
// year's profit that closes the gap.
TEST_F(Receivables, ASeededYearsBalanceSheetBalances)
{
    // The steps depend on this order: openings are taken only while INIOVER is 0, the capital is
    // set against them next, and call 1035 then opens the books from 1 January. Bills are posted
    // after that. Opening the books first would have the 400 refused.
    setParam("INIOVER", QStringLiteral("0"));
    ASSERT_EQ(code(opening(*admin, receive, inClass, 400)), 0);
    // The owners' capital that stands against it.
    ASSERT_EQ(code(call(*admin, 3065, {posttest::kAdmin, posttest::kCompany, 0})), 0);
    const qint64 year = QDate::currentDate().year();
    ASSERT_EQ(code(call(*admin, 1035, {posttest::kAdmin, posttest::kCompany, year, day(1, 1), 1, 0})), 0);
    // Takes the place of stockUp: it buys the one unit that the sale below gives out.
    postOn(day(1, 5), 112, md.supplier, 500);
    postOn(day(2, 5), 115, inClass, 300, 100);
    receipt(day(3, 1), inClass, 120);

    // The letter chooses the statement: T is the balance sheet and S the profit statement. The 5
    // is the depth, and the range runs from the books' start, written as 期初, to the end of the
    // year.
    const auto statement = [&](const char* letter, const QString& company = QString()) {
        return pulled(call(*admin, 1104, {posttest::kAdmin, company, QLatin1String(letter), 5, QString(), QString::number(year), 1,
                                          0, 0, QStringLiteral("期初"), day(12, 31), 0}),
                      QStringLiteral("QueryProvider"));
    };
    const Rows t = statement("T");
    ASSERT_EQ(t.code, 0);
    // A missing row gives -99999 instead of a null pointer. The balance check fails even if all
    // three roots are missing, since -99999 is then compared with -199998.
    const auto root = [&](const Rows& r, const char* id, const char* field) {
        const QVariantMap* m = find(r, QLatin1String(id));
        return m ? m->value(QLatin1String(field)).toDouble() : -99999.0;
    };
    for (const QString& company : {QString(), posttest::kCompany}) {
        const Rows sheet = statement("T", company);
        // SumTo00 is the opening and EndSumTo the closing. Root 00001 holds the assets and has to
        // equal roots 00002 and 00005, liabilities and equity, at both ends.
        for (const char* field : {"SumTo00", "EndSumTo"})
            EXPECT_NEAR(root(sheet, "00001", field), root(sheet, "00002", field) + root(sheet, "00005", field), 1e-6)
                << field << " company " << company.toStdString();
    }
    // The partner's opening of 400 is the sole asset at the start, as the first bill is dated 5
    // January.
    EXPECT_NEAR(root(t, "00001", "SumTo00"), 400, 1e-6);
    for (const QVariantMap& m : t.rows)
        EXPECT_FALSE(m.value(QStringLiteral("SelfID")).toString().startsWith(QStringLiteral("00003"))) << "income stays off the sheet";
    const Rows s = statement("S");
    // Income is root 00003 and expense root 00004. The balance sheet shows neither, so their
    // difference has to appear as the movement of equity row 0000500002, or the closing side would
    // not balance.
    const double profit = root(s, "00003", "EndSumTo") - root(s, "00004", "EndSumTo");
    EXPECT_GT(root(s, "00003", "EndSumTo"), 0) << "the sale's income";
    EXPECT_NEAR(root(t, "0000500002", "EndSumTo") - root(t, "0000500002", "SumTo00"), profit, 1e-6);
    const Rows shallow = pulled(call(*admin, 1104, {posttest::kAdmin, QString(), QStringLiteral("T"), 1, QString(), QString::number(year), 1,
                                                    0, 0, QStringLiteral("期初"), day(12, 31), 0}),
                                QStringLiteral("QueryProvider"));
    EXPECT_EQ(shallow.rows.size(), 3) << "depth 1 keeps the three roots";

    // Before the opening is finished only the opening balance sheet answers.
    setParam("INIOVER", QStringLiteral("0"));
    EXPECT_EQ(statement("T").code, -100);
    EXPECT_EQ(statement("B").code, 0);
    // The books are still marked as not open here, and yet the unknown letter gets -1 and not
    // -100, so the letter is judged first.
    EXPECT_EQ(code(call(*admin, 1104, {posttest::kAdmin, QString(), QStringLiteral("X"), 5, QString(), QString::number(year), 1, 0, 0,
                                       QString(), QString(), 0})),
              -1);
}

// The statements read the posted journal of both families on their bills' days, for any range: the
// till's retail sale books its cash at once, and a range inside the year leaves out the bills
// before and after it, in total and for the company, whether it is read from the bills in it or
// from the caches less the bills outside it.
TEST_F(Receivables, StatementsCountTheTillsSalesAndReadAnyRange)
{
    stockUp();
    // Three cash movements on three different days, so a range can hold one of them and leave out
    // the others.
    postOn(day(2, 5), 115, inClass, 300, 100);
    tillSale(day(3, 10), 50);
    receipt(day(4, 1), inClass, 120);

    const auto statement = [&](const char* letter, const QString& company, const QString& from, const QString& to) {
        return pulled(call(*admin, 1104, {posttest::kAdmin, company, QLatin1String(letter), 5, QString(),
                                          QString::number(QDate::currentDate().year()), 1, 0, 0, from, to, 0}),
                      QStringLiteral("QueryProvider"));
    };
    const Rows year = statement("T", QString(), QStringLiteral("期初"), day(12, 31));
    ASSERT_EQ(year.code, 0);
    const QVariantMap* cash = find(year, posttest::kCash);
    ASSERT_TRUE(cash);
    // Adds up to 270. The till's 50 is the part that would be missing if the statement read bills
    // of Draft 2 only.
    EXPECT_NEAR(cash->value(QStringLiteral("EndSumTo")).toDouble(), 100 + 50 + 120, 1e-6) << "the sale's, the till's and the receipt's cash";
    const auto root = [&](const char* id) { return find(year, QLatin1String(id))->value(QStringLiteral("EndSumTo")).toDouble(); };
    EXPECT_NEAR(root("00001"), root("00002") + root("00005"), 1e-6) << "the sheet balances with the till's sale";

    // Each leaf against the journal summed on its days.
    const auto journal = [&](const QString& account, const QString& company, const QString& from, const QString& to) {
        // Unlike the fixture's journal, which it hides here, this one sums by the row's own date
        // and company and does not look at Draft, so the till's rows count. The company is bound
        // twice: an empty one makes the first comparison true and lets all companies through.
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = ? AND Date BETWEEN ? AND ? "
                                     "AND (? = '' OR CompanyID = ?)"),
                      {account, from, to, company, company})
            .toDouble();
    };
    // From month/day (0/0 the books' start) to month/day.
    const struct {
        // The ranges end just before, fall exactly on, or begin just after a day with a posting:
        // 9, 10 and 11 March around the till's sale, 1 and 2 April around the receipt. An end day
        // wrongly left out or taken in changes a sum.
        int fromMonth, fromDay, toMonth, toDay;
    } ranges[] = {{0, 0, 12, 31}, {2, 1, 2, 28}, {0, 0, 3, 9}, {3, 10, 3, 10}, {3, 11, 12, 31}, {4, 2, 12, 31}, {1, 1, 1, 31}, {4, 1, 4, 1}};
    int moved = 0;
    // Eight ranges, two statements and two company choices make 32 readings.
    for (const auto& r : ranges)
        for (const char* letter : {"T", "S"})
            for (const QString& company : {QString(), posttest::kCompany}) {
                // Month 0 stands for the books' start. The method gets 期初 for it, while the
                // journal query gets "0000", which as text sorts before any real date.
                const bool start = r.fromMonth == 0;
                const QString from = start ? QStringLiteral("期初") : day(r.fromMonth, r.fromDay), to = day(r.toMonth, r.toDay);
                SCOPED_TRACE(QStringLiteral("%1 %2..%3 company '%4'").arg(QLatin1String(letter), from, to, company).toStdString());
                const Rows st = statement(letter, company, from, to);
                ASSERT_EQ(st.code, 0);
                const QString profit = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_GAIN_MARGIN_ID"));
                for (const QVariantMap& m : st.rows) {
                    const QString id = m.value(QStringLiteral("SelfID")).toString();
                    // Class rows are skipped because the query asks for one exact account and
                    // would not find what is summed from below. The profit account is skipped
                    // because the statement puts the result there, which the account's own journal
                    // rows do not show.
                    if (m.value(QStringLiteral("NodeSum")).toInt() != 0 || profit.startsWith(id))
                        continue;
                    SCOPED_TRACE(id.toStdString());
                    const double inRange = journal(id, company, start ? QStringLiteral("0000") : from, to);
                    EXPECT_NEAR(m.value(QStringLiteral("NowSumTo")).toDouble(), inRange, 1e-6);
                    // SumTo00 is the opening of the books and not of the range, so closing less
                    // opening covers everything up to the end day. For cash on 10 March alone,
                    // NowSumTo is 50 but this difference is 100 + 50 = 150.
                    EXPECT_NEAR(m.value(QStringLiteral("EndSumTo")).toDouble() - m.value(QStringLiteral("SumTo00")).toDouble(),
                                journal(id, company, QStringLiteral("0000"), to), 1e-6);
                    moved += inRange != 0 ? 1 : 0;
                }
            }
    // Rows without movement match trivially as 0 against 0, so the test also asks that enough of
    // them really moved.
    EXPECT_GT(moved, 20) << "the ranges hold movements of several accounts";
}

// The reconciliation lines as one statement over the four line tables sorted by day, bill and
// line (the not-invoiced filter by partner first): the reference the bill-by-bill reading of
// the method must give back cell for cell.
QString rcvSingleStatement(const QString& mark, const QString& company, const QString& partner, QVariantList* binds)
{
    // The bill types that can be invoiced. The list decides the CanCheck column and limits filter
    // "3".
    const QString invoiceable = QStringLiteral("112,113,115,116,119,120,121,122,152,156,163,166,171,172,177,178,180,224,225,226,227,228,229");
    // The common first columns of all four parts; %1 is the expression for the line's ID and %2
    // the table's name. UNION ALL matches columns by position, so head, middle and tail must keep
    // the same order and count in each part.
    const QString head = QStringLiteral(
        "SELECT substr(M.Date, 1, 10) AS DATE, M.Number AS NUMBER, IFNULL(y.LongName, '') AS BillTypeName, M.BillType AS BILLTYPE, "
        "M.BillID AS BillID, %1 AS BillDetailID, '%2' AS \"table\", IFNULL(K.GroupNo, 0) AS CurrentAccount, IFNULL(K.Memo, '') AS Memo, "
        "IFNULL(M.SumTo, 0) AS BillSumTo, IFNULL(e.LongName, '') AS eLongName, IFNULL(b.CodeName, '') AS bCodeName, "
        "IFNULL(b.LongName, '') AS bLongName, IFNULL(pb.CodeName, '') AS PayeeCode, IFNULL(pb.LongName, '') AS PayeeName, '' AS FreightName, "
        "IFNULL(s.LongName, '') AS StockName, '' AS InvoiceType, '' AS InvoiceNo, IFNULL(K.InvoiceTag, 0) AS dInvoiceTag, "
        "IFNULL(M.Memo, '') AS Summary, ");
    // The common last columns; %1 is the list of invoiceable types and %2 the line's account.
    // CanCheck is 1 for such a type unless the bill is marked as abolished, so an abolished bill
    // keeps its lines but cannot be checked.
    const QString tail = QStringLiteral(
        "IFNULL(a.LongName, '') AS ALongName, %2 AS AccountID, IFNULL(K.InvoiceSumTo, 0) AS InvoiceSumTo, "
        "CASE WHEN M.BillType IN (%1) AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') THEN 1 ELSE 0 END AS CanCheck, "
        "M.ClientID AS ClientID, L.Orientation AS Orientation, "
        "CASE WHEN IFNULL(M.OldAbolish, 'F') IN ('T', '1') THEN 'T' ELSE 'F' END AS OldAbolish");
    // The names are left-joined, so a line stays in the result when its partner, person, warehouse
    // or account is not found. The bill itself is an inner join, because its day and partner
    // decide whether the line belongs here.
    const QString joins = QStringLiteral(
        " JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAABY b ON b.SelfID = M.ClientID LEFT JOIN AAAAABY pb ON pb.SelfID = M.PayeeID "
        "LEFT JOIN AAAAADG e ON e.SelfID = M.PersonID LEFT JOIN AAAAAEO s ON s.SelfID = M.StockID LEFT JOIN AAAAAAC a ON a.SelfID = L.AccountID "
        "LEFT JOIN AAAAABQ y ON y.BillType = M.BillType ");
    QString where = QStringLiteral(" WHERE M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) BETWEEN ? AND ?");
    // The period's two dates, taken in their order.
    QVariantList whereBinds;
    // The list is used both ways: the caller passes the two dates and the stock goods account,
    // which are taken off the front. The emptied list is then filled with the values for the
    // statement, in the order of its question marks.
    whereBinds << binds->takeFirst();
    whereBinds << binds->takeFirst();
    if (!company.isEmpty()) {
        where += QStringLiteral(" AND M.CompanyID = ?");
        whereBinds << company;
    }
    // A class's ID is the beginning of its partners' IDs, so comparing the prefix serves a partner
    // and a class alike. The root takes every partner but leaves out bills that have none.
    if (partner != QLatin1String("00000")) {
        where += QStringLiteral(" AND substr(M.ClientID, 1, length(?)) = ?");
        whereBinds << partner << partner;
    } else {
        where += QStringLiteral(" AND IFNULL(M.ClientID, '') <> ''");
    }
    // Any other mark, such as "DoNotCare", adds no condition. The word @AMOUNT@ is filled in later
    // because the goods tables call the amount TaxSumTo and the journal SumTo. The small margin
    // keeps a fully invoiced line from passing on a rounding rest.
    if (mark == QLatin1String("0"))
        where += QStringLiteral(" AND IFNULL(K.InvoiceTag, 0) = 0");
    else if (mark == QLatin1String("1"))
        where += QStringLiteral(" AND IFNULL(K.InvoiceTag, 0) = 1");
    else if (mark == QLatin1String("3"))
        where += QStringLiteral(" AND M.BillType IN (%1) AND abs(L.@AMOUNT@) - IFNULL(K.InvoiceSumTo, 0) > 0.00001").arg(invoiceable);
    const QString stockGoods = binds->takeFirst().toString();
    QStringList parts;
    // The question mark for the account stands in the select list, before those of the where
    // clause, so the account is bound first and then the where values, once for each table. A
    // goods line with an empty or null account shows the stock goods account instead.
    for (const char* table : {"AAAAABB", "AAAAAAP", "AAAAAAT"}) {
        parts << head.arg(QStringLiteral("L.BillDetailID"), QLatin1String(table)) +
                     QStringLiteral("IFNULL(g.CodeName, '') AS PCodeName, IFNULL(g.LongName, '') AS PLongName, IFNULL(g.Standard, '') AS Standard, "
                                    "IFNULL(g.WareType, '') AS WareType, IFNULL(g.BarCode, '') AS BarCode, L.Quantity AS Quantity, "
                                    "IFNULL(g.UnitName, '') AS UnitName, L.TaxPrice AS TaxPrice, L.TaxSumTo AS TaxSumTo, L.Price AS PRICE, "
                                    "L.FigureLength AS FigureLength, L.FigureWidth AS FigureWidth, L.FigureHeight AS FigureHeight, "
                                    "L.FigureColor AS FigureColor, L.FigureCustom1 AS FigureCustom1, L.FigureCustom2 AS FigureCustom2, ") +
                     tail.arg(invoiceable, QStringLiteral("IFNULL(NULLIF(L.AccountID, ''), ?)")) + QStringLiteral(" FROM %1 L").arg(QLatin1String(table)) +
                     joins +
                     QStringLiteral("LEFT JOIN AAAAAFT g ON g.SelfID = L.WareID LEFT JOIN SRV_CollateMark K ON K.TableName = '%1' "
                                    "AND K.BillDetailID = L.BillDetailID")
                         .arg(QLatin1String(table)) +
                     QString(where).replace(QLatin1String("@AMOUNT@"), QLatin1String("TaxSumTo"));
        *binds << stockGoods;
        *binds += whereBinds;
    }
    // Journal rows have no product, so empty texts and zeros fill those columns and keep the union
    // aligned. The account is shown as stored, with no substitute, and therefore needs no extra
    // bind. Rows of orientation 0 are left out.
    parts << head.arg(QStringLiteral("L.IndexID"), QStringLiteral("AAAAAAN")) +
                 QStringLiteral("'' AS PCodeName, '' AS PLongName, '' AS Standard, '' AS WareType, '' AS BarCode, 0 AS Quantity, '' AS UnitName, "
                                "0 AS TaxPrice, L.SumTo AS TaxSumTo, 0 AS PRICE, 0 AS FigureLength, 0 AS FigureWidth, 0 AS FigureHeight, "
                                "'' AS FigureColor, '' AS FigureCustom1, '' AS FigureCustom2, ") +
                 tail.arg(invoiceable, QStringLiteral("L.AccountID")) + QStringLiteral(" FROM AAAAAAN L") + joins +
                 QStringLiteral("LEFT JOIN SRV_CollateMark K ON K.TableName = 'AAAAAAN' AND K.BillDetailID = L.IndexID") +
                 QString(where).replace(QLatin1String("@AMOUNT@"), QLatin1String("SumTo")) + QStringLiteral(" AND L.Orientation <> 0");
    *binds += whereBinds;
    // Filter "3" lists by partner first; the others go by day, bill and line. DATE is the day cut
    // to ten characters, so a time of day does not affect the order.
    return parts.join(QStringLiteral(" UNION ALL ")) + (mark == QLatin1String("3") ? QStringLiteral(" ORDER BY ClientID, DATE, BillID, BillDetailID")
                                                                                  : QStringLiteral(" ORDER BY DATE, BillID, BillDetailID"));
}

// The lines read bill by bill are those of the single sorted statement, with its fields' kinds
// and widths: bills of one day in bill order and with a time of day, lines in three goods tables
// and money lines whose IDs meet the goods lines' IDs, money rows of orientation 0, a red copy,
// a draft, lines without an account or a quantity, marks, texts beyond ASCII, each mark filter,
// one partner, a class, every partner and one company.
TEST_F(Receivables, ReconciliationLinesAreThoseOfTheSingleSortedStatement)
{
    stockUp();
    // Both sales fall on one day, so their order comes from the bill ID. The purchase and the
    // receipt are posted later but dated earlier, which separates ordering by day from ordering by
    // ID.
    const qint64 sale = postOn(day(3, 5), 115, inClass, 300, 100);
    const qint64 later = postOn(day(3, 5), 115, inClass2, 80, 80);
    const qint64 other = postOn(day(2, 9), 112, inClass, 40);
    receipt(day(3, 1), inClass, 120);
    // Saved with a head only and never posted, so it must not appear in the results.
    const qint64 draft = client->saveMaster(115, 3, inClass, md.warehouse, 50, 0, day(3, 6));
    ASSERT_GT(draft, 0);
    // A statement that writes returns no row from step, so success is read from done().
    const auto exec = [this](const QString& sql, const QVariantList& binds) {
        store::Stmt q(db->handle(), sql);
        q.bindAll(binds);
        q.step();
        ASSERT_TRUE(q.done()) << q.error().toStdString();
    };
    // The sale's day with a time, and a number beyond ASCII; the purchase a red copy.
    exec(QStringLiteral("UPDATE AAAAABG SET Date = ?, Number = ? WHERE BillID = ?"), {day(3, 5) + QStringLiteral(" 18:30:00"), QStringLiteral("销-001"), sale});
    // The purchase keeps its lines in the result but should come back with CanCheck 0 and
    // OldAbolish 'T'.
    exec(QStringLiteral("UPDATE AAAAABG SET OldAbolish = 'T' WHERE BillID = ?"), {other});
    const qint64 line = scalar(QStringLiteral("SELECT min(BillDetailID) FROM AAAAABB WHERE BillID = ?"), {sale}).toLongLong();
    // A goods line of the sale in the third goods table without an account or a quantity, and
    // money lines whose IDs are the goods lines' IDs.
    const qint64 top = std::max(scalar(QStringLiteral("SELECT max(IndexID) FROM AAAAAAN")).toLongLong(),
                                scalar(QStringLiteral("SELECT max(BillDetailID) FROM AAAAABB")).toLongLong()) + 1000;
    // The ID lies 1000 above the highest in the journal and in the first goods table, which leaves
    // room for the rows around it. The empty account has to come back as the stock goods account,
    // and the missing quantity has to be read as the statement reads it.
    exec(QStringLiteral("INSERT INTO AAAAAAT (BillDetailID, BillID, BillType, WareID, AccountID, Quantity, TaxPrice, TaxSumTo, Price, FigureColor, "
                        "Orientation) VALUES (?, ?, 115, ?, '', NULL, 2.5, -7.125, 2.5, '红', 1001)"),
         {top, sale, md.goods[0]});
    // Has the same ID as the goods line just added, on the same bill. Only the table's name tells
    // them apart, so a mark looked up by ID alone would land on both.
    exec(QStringLiteral("INSERT INTO AAAAAAN (IndexID, BillID, BillType, AccountID, SumTo, Orientation) VALUES (?, ?, 115, ?, 12.5, 1001)"), {top, sale, receive});
    // Orientation 0, so neither reading may show the 99.
    exec(QStringLiteral("INSERT INTO AAAAAAN (IndexID, BillID, BillType, AccountID, SumTo, Orientation) VALUES (?, ?, 115, ?, 99, 0)"), {top + 1, sale, receive});
    exec(QStringLiteral("INSERT INTO AAAAAAN (IndexID, BillID, BillType, AccountID, SumTo, Orientation) VALUES (?, ?, 115, ?, 1, 1001)"), {top + 2, later, receive});
    // Added last but with a lower ID than the others, so reading in the order of insertion would
    // give the wrong sequence.
    exec(QStringLiteral("INSERT INTO AAAAAAN (IndexID, BillID, BillType, AccountID, SumTo, Orientation) VALUES (?, ?, 115, ?, 2, 1001)"), {top - 1, sale, receive});
    // Marks: a group and an invoiced amount on a goods line, a mark on a money line.
    exec(QStringLiteral("INSERT INTO SRV_CollateMark (TableName, BillDetailID, GroupNo, InvoiceTag, InvoiceSumTo, Memo) VALUES ('AAAAABB', ?, 3, 1, 100, '对账')"),
         {line});
    // Marks the journal row and not the goods line that shares its ID. It has the tag but no
    // amount, so filters "1" and "3" can be told apart.
    exec(QStringLiteral("INSERT INTO SRV_CollateMark (TableName, BillDetailID, GroupNo, InvoiceTag, InvoiceSumTo, Memo) VALUES ('AAAAAAN', ?, 0, 1, 0, '')"),
         {top});
    const QString stockGoods = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    int compared = 0;
    // Four marks, three partner choices and two company choices give 24 comparisons.
    for (const QString& mark : {QStringLiteral("DoNotCare"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")})
        for (const QString& partner : {inClass, partnerClass, QStringLiteral("00000")})
            for (const QString& company : {QString(), posttest::kCompany}) {
                SCOPED_TRACE((mark + QLatin1Char(' ') + partner + QLatin1Char(' ') + company).toStdString());
                // Must be in this order, because rcvSingleStatement takes the values off the front
                // and leaves the finished statement's binds in the list.
                QVariantList binds{day(1, 1), day(12, 31), stockGoods};
                const QString sql = rcvSingleStatement(mark, company, partner, &binds);
                wire::Packet expected;
                QString error;
                ASSERT_TRUE(store::queryPacket(db->handle(), sql, binds, &expected, &error)) << error.toStdString();
                const wire::Reply r = call(*admin, 1141, {posttest::kAdmin, company, partner, day(1, 1), day(12, 31), mark, 0});
                ASSERT_EQ(code(r), 0);
                // Pulled by hand and not through pulled, because the maps built there would lose
                // the columns' order, kinds and widths, which are compared here.
                wire::Request pull;
                pull.kind = wire::Request::Kind::Pull;
                pull.provider = QStringLiteral("SubProvider");
                const wire::Reply p = admin->call(pull);
                ASSERT_TRUE(p.packet);
                // Fatal, like the row count below, because the loops index both packets by the
                // expected size.
                ASSERT_EQ(p.packet->fields.size(), expected.fields.size());
                for (int i = 0; i < expected.fields.size(); ++i) {
                    SCOPED_TRACE(expected.fields[i].name.toStdString());
                    EXPECT_EQ(p.packet->fields[i].name, expected.fields[i].name);
                    EXPECT_EQ(int(p.packet->fields[i].type), int(expected.fields[i].type));
                    EXPECT_EQ(p.packet->fields[i].size, expected.fields[i].size);
                }
                ASSERT_EQ(p.packet->rows.size(), expected.rows.size());
                for (qsizetype row = 0; row < expected.rows.size(); ++row)
                    EXPECT_EQ(p.packet->rows[row], expected.rows[row]) << "row " << row;
                compared += int(expected.rows.size());
            }
    // Guards against empty results agreeing with each other.
    EXPECT_GT(compared, 40);
}

// The statements' journal sums and the department table against the grouped queries they were
// read with before, on journal rows beside real postings: a bill before the period, a draft,
// rows without a department, with an empty, a deleted and an unknown one, negative amounts, a
// row without an amount, a generated row (type 2), a row dated outside the period, two companies.
TEST_F(Receivables, StatementSumsAndDepartmentTableMatchTheGroupedQueries)
{
    stockUp();
    const qint64 sale = postOn(day(3, 5), 115, inClass, 300, 100);
    const qint64 draft = client->saveMaster(115, 3, inClass, md.warehouse, 50, 0, day(3, 6));
    ASSERT_GT(draft, 0);
    // The earliest purchase is the one stockUp dated 1 January, before the period that begins on 1
    // February.
    const qint64 early = scalar(QStringLiteral("SELECT min(BillID) FROM AAAAABG WHERE BillType = 112")).toLongLong();
    QString deptA, deptB;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("销售部")}}, &deptA);
    schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("撤销部")}}, &deptB);
    // The rows booked on this department remain, but the join finds no live department for them.
    // Their sum has to come back under the ID with an empty name.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABS SET deleted = 1 WHERE SelfID = '%1'").arg(deptB)));
    // The first account under the expense root that has nothing below it, so that its statement
    // row is a leaf and gets compared.
    const QString expense = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE '00004%' AND IFNULL(NodeSum, 0) = 0 ORDER BY SelfID")).toString();
    ASSERT_FALSE(expense.isEmpty());
    // For the department table, the rows of company 00001 give deptA 12.345 - 2.005 = 10.34; the 8
    // is dated too early, the 100 is type 2, and the draft and January bills do not count. The
    // null and the empty department fall together as 7.5 + 1.25 = 8.75. For all companies deptA
    // gains the 16 of company 00002.
    const struct {
        qint64 bill;
        const char* date;
        const char* company;
        QString account;
        QVariant branch;
        QVariant sum;
        int type;
    } rows[] = {
        {sale, "03-05", "00001", expense, deptA, 12.345, 0},       {sale, "03-05", "00001", expense, deptA, -2.005, 0},
        {sale, "03-05", "00001", expense, QVariant(), 7.5, 0},     {sale, "03-05", "00001", expense, QString(), 1.25, 0},
        {sale, "03-05", "00001", expense, deptB, 4.0, 0},          {sale, "03-05", "00001", expense, QStringLiteral("99999"), 3.0, 0},
        {sale, "03-05", "00001", expense, deptA, QVariant(), 0},   {sale, "03-05", "00001", expense, deptA, 100.0, 2},
        {sale, "01-15", "00001", expense, deptA, 8.0, 0},          {sale, "03-05", "00002", expense, deptA, 16.0, 0},
        {sale, "03-05", "00002", receive, QVariant(), -33.3, 0},   {draft, "03-06", "00001", expense, deptA, 64.0, 0},
        {draft, "03-06", "00001", receive, QVariant(), 64.0, 0},   {early, "01-01", "00001", expense, deptA, 128.0, 0},
        {early, "01-01", "00001", receive, deptA, -5.5, 0},
    };
    for (const auto& r : rows) {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, BranchID, SumTo, type) "
                                                     "VALUES (?, 115, ?, ?, ?, ?, ?, ?)"));
        ins.bindAll({r.bill, QStringLiteral("%1-%2").arg(QDate::currentDate().year()).arg(QLatin1String(r.date)), QLatin1String(r.company),
                     r.account, r.branch, r.sum, r.type});
        // An insert yields no row, so step alone does not tell whether it worked; ok() does.
        ASSERT_TRUE(ins.step() || ins.ok()) << ins.error().toStdString();
    }
    // Journal rows move their account caches, in total and per company, as posting moves them.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "UPDATE AAAAAAC SET SumTo = IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n WHERE n.AccountID = AAAAAAC.SelfID), 0);"
        "INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo) SELECT DISTINCT n.CompanyID, n.AccountID, 0 FROM AAAAAAN n "
        "WHERE NOT EXISTS (SELECT 1 FROM AAAAAAA a WHERE a.CompanyID = n.CompanyID AND a.AccountID = n.AccountID);"
        "UPDATE AAAAAAA SET SumTo = IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n WHERE n.AccountID = AAAAAAA.AccountID "
        "AND n.CompanyID = AAAAAAA.CompanyID), 0);")));
    const QString from = day(2, 1), to = day(12, 31);
    // Runs a query of four columns and files columns three and four under "first|second". Both the
    // department table and the statement sums use this shape, the latter with an empty second
    // part.
    const auto grouped = [&](const QString& sql, const QVariantList& binds) {
        QMap<QString, QVariantList> out;
        store::Stmt q(db->handle(), sql);
        q.bindAll(binds);
        while (q.step())
            out.insert(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString(), {q.value(2), q.value(3)});
        // A failing step ends the loop just as the last row does, so without this check an error
        // would look like a short result.
        EXPECT_TRUE(q.done()) << q.error().toStdString();
        return out;
    };
    for (const QString& company : {QString(), posttest::kCompany}) {
        SCOPED_TRACE(company.toStdString());
        // The company's condition comes last in the queries below, which is why its value is
        // appended after all the others.
        const QString co = company.isEmpty() ? QString() : QStringLiteral(" AND L.CompanyID = ?");
        QVariantList coBind;
        if (!company.isEmpty())
            coBind << company;

        // The department table of the expense root and the receivables' root.
        QVariantList binds{QStringLiteral("00004"), QStringLiteral("00004"), QStringLiteral("00001"), QStringLiteral("00001"), from, to};
        // Each root is bound twice, for the length and for the comparison. The day tested here is
        // the journal row's own, and an unknown or deleted department gives an empty name through
        // the left join.
        const QMap<QString, QVariantList> before = grouped(
            QStringLiteral("SELECT L.AccountID, IFNULL(L.BranchID, '') AS BranchID, IFNULL(d.LongName, '') AS LongName, SUM(L.SumTo) AS feeSumTo "
                           "FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAABS d ON d.SelfID = L.BranchID "
                           "AND IFNULL(d.deleted, 0) = 0 WHERE (substr(L.AccountID, 1, length(?)) = ? OR substr(L.AccountID, 1, length(?)) = ?) "
                           "AND substr(L.Date, 1, 10) BETWEEN ? AND ? AND IFNULL(L.type, 0) <> 2 AND M.Draft = 2 AND M.StageID IS NULL%1 "
                           "GROUP BY L.AccountID, IFNULL(L.BranchID, '') ORDER BY L.AccountID")
                .arg(co),
            binds + coBind);
        // The expense account alone has four groups: the live department, none, the deleted one
        // and the unknown one.
        ASSERT_GE(before.size(), 4);
        // This method is given "00000" for all companies, where the others take an empty text.
        const wire::Reply r = named(*admin, QStringLiteral("SrvDepartmentTable"),
                                    {posttest::kAdmin, QStringLiteral("O"), QStringLiteral("00004"), QStringLiteral("00001"), from, to,
                                     company.isEmpty() ? QStringLiteral("00000") : company, 0});
        const Rows table = pulled(r, QStringLiteral("SubProvider"));
        ASSERT_EQ(table.code, 0);
        // With equal counts, finding each returned key in the reference leaves no group missing
        // unless one came twice.
        ASSERT_EQ(table.rows.size(), before.size());
        QString lastAccount;
        for (const QVariantMap& m : table.rows) {
            const QString account = m.value(QStringLiteral("AccountID")).toString();
            const QString key = account + QLatin1Char('|') + m.value(QStringLiteral("BranchID")).toString();
            SCOPED_TRACE(key.toStdString());
            // The rows need to be ordered by account only; the departments within an account may
            // come in any order.
            EXPECT_LE(lastAccount, account) << "by account";
            lastAccount = account;
            ASSERT_TRUE(before.contains(key));
            EXPECT_EQ(m.value(QStringLiteral("LongName")).toString(), before[key][0].toString());
            EXPECT_NEAR(m.value(QStringLiteral("feeSumTo")).toDouble(), before[key][1].toDouble(), 1e-9);
        }

        // The statements: each leaf's movement in the period and its closing less its opening.
        const QString sums = QStringLiteral("SELECT L.AccountID, '', SUM(L.SumTo), 0 FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID "
                                            "WHERE M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) <= ?%1%2 GROUP BY L.AccountID");
        // These sums go by the bill's day and take rows of any type, unlike the department table.
        // On the expense account the added rows of company 00001 bring 134.09 into the period, now
        // with the 8 and the 100, and 262.09 up to its end with January's 128.
        const QMap<QString, QVariantList> closing = grouped(sums.arg(QString(), co), QVariantList{to} + coBind);
        const QMap<QString, QVariantList> period = grouped(sums.arg(QStringLiteral(" AND substr(M.Date, 1, 10) >= ?"), co),
                                                           QVariantList{to, from} + coBind);
        const QString profit = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_GAIN_MARGIN_ID"));
        int compared = 0;
        for (const char* letter : {"T", "S"}) {
            const Rows st = pulled(call(*admin, 1104, {posttest::kAdmin, company, QLatin1String(letter), 5, QString(),
                                                       QString::number(QDate::currentDate().year()), 1, 0, 0, from, to, 0}),
                                   QStringLiteral("QueryProvider"));
            ASSERT_EQ(st.code, 0) << letter;
            for (const QVariantMap& m : st.rows) {
                const QString id = m.value(QStringLiteral("SelfID")).toString();
                if (m.value(QStringLiteral("NodeSum")).toInt() != 0 || profit.startsWith(id))
                    continue;
                SCOPED_TRACE(id.toStdString());
                const QString key = id + QLatin1Char('|');
                // The tolerances leave room for half a cent of rounding on one figure and a cent
                // on the difference of two, as some of the amounts have three decimals.
                EXPECT_NEAR(m.value(QStringLiteral("NowSumTo")).toDouble(), period.value(key).value(0).toDouble(), 0.006);
                EXPECT_NEAR(m.value(QStringLiteral("EndSumTo")).toDouble() - m.value(QStringLiteral("SumTo00")).toDouble(),
                            closing.value(key).value(0).toDouble(), 0.011);
                compared += closing.contains(key) ? 1 : 0;
            }
        }
        // Counts leaves that have journal sums, so a statement without them could not pass
        // unnoticed.
        EXPECT_GE(compared, 2) << "the receivable and the expense account at least";
    }
}

// Periods are the fiscal year's months; the months before the current period are closed; the
// monthly books count the month's posted bills and journal lines.
// Books opened in mid-December: the first accounting month begins with them, so the cash and
// bank statement of period 1 reads December's cash, this month's and the running total; once
// the month is closed the next period begins the day the close names.
TEST_F(Receivables, TheCashStatementOfTheFirstPeriodReadsTheMonthTheBooksWereOpenedIn)
{
    setParam("INIOVER", QStringLiteral("0"));
    const qint64 year = QDate::currentDate().year();
    // Opens the books on 15 December. Receipts need no stock, so no goods are bought here, and
    // cash starts from nothing.
    ASSERT_EQ(code(call(*admin, 1035, {posttest::kAdmin, posttest::kCompany, year, day(12, 15), 1, 0})), 0);
    receipt(day(12, 16), inClass, 135);
    // Statement C is asked by period numbers, so the two dates are left empty and the year and
    // period arguments choose the range.
    const auto cash = [&](int from, int to, const char* field) {
        const Rows r = pulled(call(*admin, 1104, {posttest::kAdmin, QString(), QStringLiteral("C"), 5, QString(), QString::number(year), 0,
                                                  from, to, QString(), QString(), 0}),
                              QStringLiteral("QueryProvider"));
        EXPECT_EQ(r.code, 0);
        const QVariantMap* m = find(r, posttest::kCash);
        return m ? m->value(QLatin1String(field)).toDouble() : -99999.0;
    };
    EXPECT_NEAR(cash(1, 1, "NowSumTo"), 135, 1e-6) << "this month's movement";
    EXPECT_NEAR(cash(1, 1, "EndSumTo"), 135, 1e-6) << "the running total";

    // Closes the month on the 20th and lets the next one begin on the 21st. The receipt of the
    // 22nd therefore belongs to period 2, though the calendar still says December.
    ASSERT_EQ(code(call(*admin, 1034, {posttest::kAdmin, posttest::kCompany, QStringLiteral("12月"), day(12, 20), day(12, 21), 0})), 0);
    receipt(day(12, 22), inClass, 10);
    EXPECT_NEAR(cash(1, 1, "NowSumTo"), 135, 1e-6) << "the closed month keeps its movement";
    EXPECT_NEAR(cash(2, 2, "NowSumTo"), 10, 1e-6) << "the next month begins after the close";
    // The running total carries the closed period's 135 and adds the 10, while the movement of
    // period 2 is the 10 alone.
    EXPECT_NEAR(cash(2, 2, "EndSumTo"), 145, 1e-6);
}

// The monthly books count each month's posted bills and their journal rows, for every company or
// one: the month's first and last days belong to it, a draft, the till's retail sales and another
// company's bill stay out where they should.
TEST_F(Receivables, MonthlyBooksCountEachMonthsPostedBillsAndTheirJournalRows)
{
    const int year = QDate::currentDate().year();
    ASSERT_NO_FATAL_FAILURE(stockUp());
    // The dates sit on the edges of the months, 31 January beside 1 February and later 31 March,
    // so a month's first or last day that is left out or counted twice changes a figure.
    postOn(day(1, 31), 115, inClass, 30, 10);
    postOn(day(2, 1), 115, inClass, 40);
    const qint64 other = postOn(day(2, 28), 115, inClass2, 20, 20);
    receipt(day(3, 31), inClass, 15);
    tillSale(day(3, 12), 25);
    // Saved but not posted. March holds this draft, the till's sale and one receipt, and only the
    // receipt is to be counted.
    ASSERT_GT(client->saveMaster(115, 3, inClass, md.warehouse, 50, 0, day(3, 6)), 0);
    // Only the bill's company is changed and its journal rows keep theirs, so the counts for one
    // company have to go by the bill.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET CompanyID = '00002' WHERE BillID = %1").arg(other)));
    for (const QString& company : {QString(), posttest::kCompany}) {
        SCOPED_TRACE(company.toStdString());
        const Rows books = pulled(call(*admin, 1115, {posttest::kAdmin, company, year, 0}), QStringLiteral("QueryProvider"));
        ASSERT_EQ(books.rows.size(), 12);
        const QString co = company.isEmpty() ? QString() : QStringLiteral(" AND M.CompanyID = '%1'").arg(company);
        qint64 lines = 0;
        for (int m = 0; m < 12; ++m) {
            const QVariantMap& r = books.rows[m];
            // The range is taken from the row's own dates, so the counts are checked against the
            // very month that the method reports.
            const QVariantList range{r.value(QStringLiteral("StartDate")), r.value(QStringLiteral("EndDate"))};
            const QString posted = QStringLiteral(" WHERE M.Draft = 2 AND M.StageID IS NULL AND substr(M.Date, 1, 10) BETWEEN ? AND ?") + co;
            EXPECT_EQ(r.value(QStringLiteral("MasterCount")).toLongLong(),
                      scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG M") + posted, range).toLongLong())
                << m + 1;
            // A journal row is counted in the month and company of its bill, through the join, and
            // not by its own date.
            EXPECT_EQ(r.value(QStringLiteral("DetailCount")).toLongLong(),
                      scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN L JOIN AAAAABG M ON M.BillID = L.BillID") + posted, range).toLongLong())
                << m + 1;
            lines += r.value(QStringLiteral("DetailCount")).toLongLong();
        }
        // The sales of 1 and 28 February for all companies; for one company the second is gone,
        // because it now belongs to 00002.
        EXPECT_EQ(books.rows[1].value(QStringLiteral("MasterCount")).toInt(), company.isEmpty() ? 2 : 1) << "February's two sales";
        EXPECT_EQ(books.rows[2].value(QStringLiteral("MasterCount")).toInt(), 1) << "March's receipt, not the till's sale nor the draft";
        EXPECT_GT(lines, 8);
    }
}

// The period settings are written directly, so which months count as closed follows from them and
// not from an actual close. The bills are posted only after the period checks, for the monthly
// books at the end.
TEST_F(Receivables, PeriodsMonthClosesAndMonthlyBooks)
{
    const int year = QDate::currentDate().year();
    setParam("FiscalYear", QString::number(year));
    setParam("PERIOD", QStringLiteral("3"));
    const Rows periods = pulled(call(*admin, 1045, {posttest::kAdmin, posttest::kCompany, year, 0, QString(), QString(),
                                                     QStringLiteral("S"), 0}),
                                QStringLiteral("QueryProvider"));
    // On success the code is the number of rows, here the twelve months.
    ASSERT_EQ(periods.code, 12);
    ASSERT_EQ(periods.rows.size(), 12);
    EXPECT_EQ(periods.rows[1].value(QStringLiteral("StartDate")).toString(), day(2, 1));
    // The day before 1 March is the last of February in leap years and other years alike.
    EXPECT_EQ(periods.rows[1].value(QStringLiteral("EndDate")).toString(), QDate(year, 3, 1).addDays(-1).toString(Qt::ISODate));

    const Rows closed = pulled(call(*admin, 1145, {posttest::kAdmin, posttest::kCompany, year, 0}), QStringLiteral("SubProvider"));
    // With period 3 as the current one, periods 1 and 2 are closed, so two rows come back and the
    // last is 2.
    ASSERT_EQ(closed.code, 2);
    EXPECT_EQ(closed.rows.last().value(QStringLiteral("PERIOD")).toInt(), 2);
    EXPECT_EQ(pulled(call(*admin, 1145, {posttest::kAdmin, posttest::kCompany, year - 1, 0}), QStringLiteral("SubProvider")).rows.size(), 13)
        << "a past year has its twelve months and the year-end close";
    // A year that has not begun is refused with a negative code instead of an empty list.
    EXPECT_LT(code(call(*admin, 1145, {posttest::kAdmin, posttest::kCompany, year + 1, 0})), 0);

    ASSERT_NO_FATAL_FAILURE(stockUp());
    postOn(day(2, 5), 115, inClass, 300, 100);
    postOn(day(2, 9), 112, inClass, 50);
    const Rows books = pulled(call(*admin, 1115, {posttest::kAdmin, QString(), year, 0}), QStringLiteral("QueryProvider"));
    ASSERT_EQ(books.rows.size(), 12);
    EXPECT_EQ(books.rows[1].value(QStringLiteral("MasterCount")).toInt(), 2);
    // More than two, because posting writes several journal rows for a bill and the books count
    // those rows, not the bills' goods lines.
    EXPECT_GT(books.rows[1].value(QStringLiteral("DetailCount")).toInt(), 2);
    EXPECT_EQ(books.rows[0].value(QStringLiteral("MasterCount")).toInt(), 1) << "the stock bought on New Year's Day";
    EXPECT_EQ(books.rows[3].value(QStringLiteral("MasterCount")).toInt(), 0);
    // An unknown letter in the place of S is refused.
    EXPECT_LT(code(call(*admin, 1045, {posttest::kAdmin, posttest::kCompany, year, 0, QString(), QString(), QStringLiteral("X"), 0})), 0);
}

} // namespace
