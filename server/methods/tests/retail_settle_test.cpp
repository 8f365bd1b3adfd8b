// Retail settlement and the promotion scheme writes through the numbered methods: till bills
// completed at the till move no stock until they are settled into sales bills, which then move
// it once and pay from the advance receipt the till booked; a refused post settles nothing; a
// scheme's header and lines are written together or not at all.
#include "MethodsFixture.h"
#include "server/posting/tests/Ledger.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

// IDs shared by the rows SetUp and clerk() insert and by the bills the tests send. kSettleClerk
// stands both for the login in AAAAACV and for the employee in AAAAADG, so the two inserts in
// clerk() must use the same value.
const QString kSettleClerk = QStringLiteral("00001");
const QString kSettlePassword = QStringLiteral("pw");
const QString kSettleWare = QStringLiteral("W0001");
const QString kSettleBuyer = QStringLiteral("B0001");
const QString kSettleStock = QStringLiteral("K0001");
const QString kSettleCash = QStringLiteral("0000100003");

using methodtest::rightsText;

// Fixture for the tests below. SetUp starts a server and inserts one ware, one buyer and one
// stock, but no stock quantity, so a test that settles a sale must first decide through
// negativeStock() whether the stock may go below zero.
class RetailSettle : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startServer would return from startServer alone; the macro makes
        // SetUp stop too, before anything touches a database that isn't there.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("settle")));
        today = QDate::currentDate().toString(Qt::ISODate);
        const QString year = QString::number(QDate::currentDate().year());
        // The three settings put today inside the open accounting period, which the settlement
        // checks: ARefusedPostSettlesNothing gets -12 for a date outside it. An UPDATE that
        // matches no row is no SQL error, so run() would not notice a missing setting.
        run(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
        run(QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'FiscalYear'"), {year});
        run(QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'StartDate'"), {year + QStringLiteral("-01-01")});
        run(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted, IntoPrice) "
                           "VALUES(?, '00000', 'G1', '矿泉水', 0, 0, 4)"),
            {kSettleWare});
        run(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES(?, '00000', 'C1', '零售客户', 0)"),
            {kSettleBuyer});
        run(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES(?, '00000', 'K1', '门店仓', 0)"),
            {kSettleStock});
        admin = login(QStringLiteral("00000"), QString());
        // Rights for both till bill types, 117 and 118, and nothing else. The refusals expected of
        // this channel, for settling, for listing everyone's bills and for saving a scheme, depend
        // on this list staying that short.
        ch = clerk({{117, 1}, {117, 2}, {117, 3}, {118, 1}, {118, 2}, {118, 3}});
    }

    // Binds the values, steps the statement once and checks its error. The ASSERT needs a void
    // function and leaves run() alone on failure: the test is marked failed, but its caller
    // carries on with the next line.
    void run(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // Writes the login row before logging in, since the password is checked against the stored
    // hash. A second call replaces that row, and with it the rights, while OR IGNORE leaves an
    // employee already there as it is.
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& grants)
    {
        run(QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
            {kSettleClerk, store::hashPassword(kSettlePassword), rightsText(grants)});
        run(QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, '收银员')"),
            {kSettleClerk, kSettleClerk});
        return login(kSettleClerk, kSettlePassword);
    }

    // Option 83 decides whether a post may take stock below zero: on, three sold from nothing
    // leave -3; off, the settlement answers -1. The insert makes sure there is a row for the
    // UPDATE to change.
    void negativeStock(bool on)
    {
        run(QStringLiteral("INSERT OR IGNORE INTO AAAAAFQ(\"Order\", STATS) VALUES(83, 0)"));
        run(QStringLiteral("UPDATE AAAAAFQ SET STATS = ? WHERE \"Order\" = 83"), {on ? 1 : 0});
    }

    // A till bill of `qty` × 10 (on each of `lines` goods lines) to `buyer` at the `discount`
    // rate (a card's), paid in cash, completed as the till's save mode 0 does; the completion's
    // result to `completion`, else it must succeed.
    qint64 tillBill(int type, double qty, int lines = 1, const QString& buyer = kSettleBuyer, qint64* completion = nullptr,
                    double discount = 1.0)
    {
        // What the buyer pays for the whole bill, after the discount: 4.5 × 10 × 0.9 on one line
        // is 40.5. The header and the payment line both carry this sum.
        const double paid = qty * 10 * discount * lines;
        // Arguments go by position, so the list is created at full length with zeros and just the
        // places that matter here are overwritten. The last one is left null.
        QVariantList m(60, 0);
        m[0] = kSettleClerk;
        m[1] = QStringLiteral("00001");
        m[2] = -100;
        m[3] = today;
        // googletest builds a new fixture object for each test, so the count starts again and a
        // test's first bill is LS-1. ARefusedGroupLeavesTheOthersToSettle expects that number in
        // the server's message.
        m[4] = QStringLiteral("LS-%1").arg(++numbers);
        m[6] = type;
        m[7] = QStringLiteral("零售业务：");
        m[8] = QString();
        m[9] = buyer;
        m[10] = buyer;
        m[11] = kSettleClerk;
        m[12] = kSettleStock;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[23] = today;
        m[35] = paid;
        m[59] = QVariant();
        // The header goes first because its answer is the bill ID that the lines and the
        // completion refer to.
        const qint64 id = code(call(*ch, 1006, m));
        EXPECT_GT(id, 0);
        // Builds a goods line or the payment line, told apart by the quantity. For 4.5 pieces at
        // rate 0.9 a goods line carries list price 10 in a[20], list amount 45 in a[21], price
        // paid 9 in a[15] and amount paid 40.5 in a[34].
        auto line = [&](const QString& ware, double quantity, double amount, int orientation, const QString& account) {
            QVariantList a(72, 0);
            a[0] = kSettleClerk;
            a[1] = QStringLiteral("00001");
            a[2] = id;
            a[3] = account;
            a[4] = buyer;
            a[5] = kSettleClerk;
            a[6] = kSettleStock;
            a[8] = ware;
            a[11] = quantity;
            a[14] = quantity > 0 ? discount : 1.0;
            // The quantity test also guards the division: the payment line has quantity 0 and gets
            // price 0.
            a[15] = quantity > 0 ? amount / quantity * discount : 0.0;
            a[20] = quantity > 0 ? amount / quantity : 0.0;
            a[21] = amount;
            a[29] = today;
            a[30] = orientation;
            a[31] = 1;
            // The payment line's amount is already net of the discount. Applying the rate again
            // would turn 40.5 into 36.45, and the payment would no longer match the goods.
            a[34] = quantity > 0 ? amount * discount : amount;
            a[35] = QString();
            a[36] = 3;
            a[37] = type;
            a[41] = 1.0;
            a[70] = QVariant();
            a[71] = QVariant();
            return a;
        };
        // Every goods line is a call of its own with the same ware and amount. A return sends
        // positive quantities as well; its direction comes from the bill type, 118 instead of 117.
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(code(call(*ch, 1007, line(kSettleWare, qty, qty * 10, 1001, QStringLiteral("0000100001")))), 0);
        // One payment line covers all goods lines, with no ware, the cash account and orientation
        // 1010 where goods have 1001.
        EXPECT_EQ(code(call(*ch, 1007, line(QString(), 0, paid, 1010, kSettleCash))), 0);
        // Until this call the bill is just a header and lines. Completing it books the buyer's
        // advance receipt, and it is here that a bill without a valid buyer is turned down.
        const qint64 completed = code(call(*ch, 3052, {kSettleClerk, QStringLiteral("00001"), type, id, QVariant()}));
        // A caller that passes `completion` takes over the check, so a refusal doesn't fail the
        // test here. The ID is returned either way, even when the bill was refused.
        if (completion)
            *completion = completed;
        else
            EXPECT_EQ(completed, 0);
        return id;
    }

    // Settles today's till bills. `merge` 0 makes one sales bill per till bill, 1 groups them by
    // operator, 2 by handling employee; `saveMode` 0 posts and 1 keeps drafts; `dateMode` 1 dates
    // the result `setDate`. The empty strings near the end are places the server fills on a
    // refusal: 11 the ware, 12 the partner, 14 the stock.
    wire::Reply settleAs(wire::Channel& on, const QString& user, int merge, int saveMode, int dateMode = 0,
                         const QString& setDate = QString())
    {
        return call(on, 1042, {user, QStringLiteral("00001"), today, today, dateMode, setDate.isEmpty() ? today : setDate, 0, 0, merge,
                               saveMode, 0, QString(), QString(), QString(), QString(), QVariant()});
    }

    // The stock balance, while journalQty() sums the recorded moves. They come from different
    // tables, so comparing both with the same number catches a post that changes one without the
    // other. Both give 0 when the ware has no rows.
    double stockQty() { return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = ?"), {kSettleWare}).toDouble(); }
    double journalQty() { return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM SRV_StockMove WHERE WareID = ?"), {kSettleWare}).toDouble(); }
    double buyerAdvance() { return scalar(QStringLiteral("SELECT IFNULL(PreReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {kSettleBuyer}).toDouble(); }
    // Returns the first column as an integer, so the tests also use it to read a single BakBillID.
    // A null reads as 0, which is how a till bill not yet settled shows up.
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
    // Σ sign × amount of every posted bill's journal rows, per bill; 0 when all balance.
    double unbalanced()
    {
        // Taking the absolute value per bill before the maximum keeps errors from cancelling: one
        // bill off by 5 and another by -5 give 5, not 0. An empty journal gives 0 too, so this
        // proves something only beside a check that bills were posted.
        return scalar(QStringLiteral("SELECT IFNULL(MAX(ABS(t)), 0) FROM (SELECT SUM(CASE WHEN substr(AccountID, 1, 5) IN ('00001', '00004') "
                                     "THEN SumTo ELSE -SumTo END) AS t FROM AAAAAAN GROUP BY BillID)"))
            .toDouble();
    }

    QString today;
    int numbers = 0;
    // The clerk's channel, over which tillBill() sends its calls; the settlements mostly run over
    // `admin`.
    std::unique_ptr<wire::Channel> ch;
};

// Sales and a return at the till move no stock; the settlement turns each into a posted sales
// or sales return bill that moves it once, pays it from the advance receipt, and a second run
// finds nothing left to settle.
TEST_F(RetailSettle, SettlementMovesTheTillsStockOnceAndPaysFromTheAdvance)
{
    negativeStock(true);
    const qint64 a = tillBill(117, 3), b = tillBill(117, 2), r = tillBill(118, 1);
    EXPECT_DOUBLE_EQ(stockQty(), 0) << "the till moves no stock";
    // The advance the till booked: 30 + 20 for the sales less 10 for the return.
    EXPECT_DOUBLE_EQ(buyerAdvance(), 40);

    wire::Reply listed = call(*admin, 1138, {QStringLiteral("00000"), QStringLiteral("00001"), today, today, QString(), 1, false, QVariant()});
    EXPECT_EQ(code(listed), 0);

    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    // Sales take 3 and 2, the return brings 1 back: -5 + 1 = -4, in the balance and in the move
    // journal alike.
    EXPECT_DOUBLE_EQ(stockQty(), -4);
    EXPECT_DOUBLE_EQ(journalQty(), -4);
    // The advance of 40 is used up exactly. Compared with a tolerance, as sums of doubles may
    // leave a tiny remainder.
    EXPECT_NEAR(buyerAdvance(), 0, 1e-9);
    EXPECT_NEAR(unbalanced(), 0, 1e-6);
    // Draft 2 marks a posted bill, Draft 1 one kept as a draft. With merge 0 the two sales stay
    // two bills.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2 AND Number = ''")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 116 AND Draft = 2")), 1);
    // BakBillID on the till bill names the sales bill it was settled into. It is the mark that
    // keeps the bill out of the next run.
    for (qint64 id : {a, b, r})
        EXPECT_GT(count(QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = %1").arg(id)), 0) << id;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Number = '' AND BillID IN (SELECT BakBillID FROM AAAAABK)")), 3);

    // A run with nothing to settle also answers 0, so the result code alone proves nothing; the
    // unchanged stock and the count of three bills do.
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_DOUBLE_EQ(stockQty(), -4) << "a settled retail bill is never settled again";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 3);
    // The list leaves settled bills out unless asked for them.
    EXPECT_EQ(code(call(*admin, 1138, {QStringLiteral("00000"), QStringLiteral("00001"), today, today, QString(), 1, false, QVariant()})), -2);
    EXPECT_EQ(code(call(*admin, 1138, {QStringLiteral("00000"), QStringLiteral("00001"), today, today, QString(), 1, true, QVariant()})), 0);
}

// A day of a busy till settles in one transaction, which takes more line IDs than one
// reservation holds; each settled line keeps an ID of its own.
TEST_F(RetailSettle, ABusyDaySettlesBeyondOneReservationOfLineIds)
{
    negativeStock(true);
    constexpr int kLines = 1100; // more IDs than a reservation holds
    tillBill(117, 1, kLines);
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_DOUBLE_EQ(stockQty(), -kLines);
    // The two counts belong together: the total shows that no line was lost, the distinct count
    // that no two share an ID. The payment line isn't in this table, so the goods lines alone make
    // up the 1100.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT BillDetailID) FROM AAAAABB")), kLines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABB")), kLines);
    EXPECT_NEAR(unbalanced(), 0, 1e-6);
    // The till goes on with IDs clear of the settled lines.
    tillBill(117, 1);
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT BillDetailID) FROM AAAAABB")), kLines + 1);
}

// The statistics sum the completed till bills by goods, department and day, and before the
// settlement set the unsettled quantities against the stock; a settled period leaves the last
// view empty.
TEST_F(RetailSettle, StatisticsSumSalesAndReturnsAndTheShortageBeforeSettlement)
{
    negativeStock(true);
    tillBill(117, 3);
    tillBill(117, 2);
    tillBill(118, 1);
    // Runs one statistic and returns its rows as text, the chosen fields joined by "|". The method
    // call prepares the result on the server and the pull then fetches it over the same channel,
    // so nothing may be called on `admin` in between.
    auto stat = [&](const char* kind, const QString& filter, QStringList fields) {
        const wire::Reply r = call(*admin, 1323, {QStringLiteral("00000"), QStringLiteral("00001"), QString::fromLatin1(kind), filter,
                                                  QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"), today, today,
                                                  QVariant()});
        EXPECT_GE(code(r), 0) << kind;
        const wire::Reply p = admin->call([] {
            wire::Request q;
            q.kind = wire::Request::Kind::Pull;
            q.provider = QStringLiteral("QueryProvider");
            return q;
        }());
        QStringList rows;
        // An answer without a packet counts as no rows, which is what the last check of kind "Y"
        // expects.
        if (!p.packet)
            return rows;
        for (const QVariantList& row : p.packet->rows) {
            QStringList cells;
            for (const QString& f : fields) {
                int i = 0;
                // compare() gives 0 on a match, so the loop stops at the first field of that name,
                // whatever its case. A field that isn't there runs to the end and yields "?",
                // which makes the comparison fail visibly instead of reading past the row.
                while (i < int(p.packet->fields.size()) && p.packet->fields[i].name.compare(f, Qt::CaseInsensitive))
                    ++i;
                cells << (i < row.size() ? QString::number(row[i].toDouble()) : QStringLiteral("?"));
            }
            rows << cells.join(u'|');
        }
        return rows;
    };
    const QStringList sums{QStringLiteral("SellQuantity"), QStringLiteral("SellSumTo"), QStringLiteral("ReturnQuantity"),
                           QStringLiteral("ReturnSumTo"), QStringLiteral("SumTo")};
    struct Case {
        const char* kind;
        QString filter;
        QStringList extra;
        QStringList rows;
    };
    // The bills add up to 3 + 2 = 5 sold for 50 and 1 returned for 10, net 40. Kind "Y" adds the
    // stock, 0, and the shortage: 5 - 1 = 4 still to be taken from it.
    const Case cases[] = {
        {"P", QString(), {}, {QStringLiteral("5|50|1|10|40")}},
        {"P", QStringLiteral("00000"), {QStringLiteral("NodeSum")}, {QStringLiteral("5|50|1|10|40|0")}},
        {"D", QString(), {}, {QStringLiteral("5|50|1|10|40")}},
        {"S", QString(), {QStringLiteral("PerferSumTo")}, {QStringLiteral("5|50|1|10|40|0")}},
        {"Y", QString(), {QStringLiteral("StockQuantity"), QStringLiteral("Scarcity")}, {QStringLiteral("5|50|1|10|40|0|4")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stat(c.kind, c.filter, sums + c.extra), c.rows) << c.kind << " " << c.filter.toStdString();
    // Must come after the cases above, since "Y" covers unsettled bills and would have no row for
    // them once this has run.
    ASSERT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_EQ(stat("Y", QString(), sums), QStringList()) << "nothing is left to settle";
    EXPECT_EQ(stat("P", QString(), sums), QStringList{QStringLiteral("5|50|1|10|40")}) << "settled bills still count as retail sales";
}

// A card sale at the till settled into a sales bill: the goods sales statistics count what the
// buyer paid after the card's discount, as the profit does, not the line's list amount.
TEST_F(RetailSettle, SalesStatisticsCountASettledCardSaleAtWhatTheBuyerPaid)
{
    negativeStock(true);
    // Here the two readings differ clearly: list amount 45 at price 10, paid 40.5 at price 9. With
    // a rate of 1 a statistic that summed the wrong column would still pass.
    const double listed = 4.5 * 10, discount = 0.9;
    tillBill(117, 4.5, 1, kSettleBuyer, nullptr, discount);
    ASSERT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    // Runs the goods sales statistic of one kind over bill types 115 and 116 for today and returns
    // its single row by field name. If there is no row, value(0) gives an empty map, so the checks
    // that follow read 0 and fail rather than crash.
    const auto trade = [&](const char* kind) {
        QVariantList a{QStringLiteral("00000"), QStringLiteral("00001"), 1, QString::fromLatin1(kind), 115, 116, 0, 0, 0, 0, 0, 0, 0};
        a << QString() << QStringLiteral("00000") << QString() << QString() << QString() << QString() << QString() << QStringLiteral("00000")
          << QString() << today << today << -1 << 1 << 0;
        const Rows r = withRows(*admin, call(*admin, 1109, a), QStringLiteral("QueryProvider"));
        EXPECT_TRUE(r.error.isEmpty()) << kind << " " << r.error.toStdString();
        EXPECT_EQ(r.rows.size(), 1) << kind;
        return r.rows.value(0);
    };
    // Kind "ALL" names its sales columns with a "Sale" prefix, hence the field names held per
    // case.
    const struct {
        const char* kind;
        const char* amount;
        const char* price;
    } cases[] = {{"S", "SumTo", "Price"}, {"O", "SumTo", "Price"}, {"ALL", "SaleSumTo", "SalePrice"}};
    for (const auto& c : cases) {
        const QVariantMap row = trade(c.kind);
        EXPECT_DOUBLE_EQ(row.value(QString::fromLatin1(c.amount)).toDouble(), listed * discount) << c.kind;
        EXPECT_DOUBLE_EQ(row.value(QString::fromLatin1(c.price)).toDouble(), 10 * discount) << c.kind;
    }
    const QVariantMap all = trade("ALL");
    // The cost is read from the same row, so this ties the profit to the amount paid without
    // fixing how the cost is worked out.
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("SaleProfit")).toDouble(), listed * discount - all.value(QStringLiteral("SaleCostSumTo")).toDouble());
}

// How the options merge and keep the retail bills.
TEST_F(RetailSettle, MergeModesAndDrafts)
{
    negativeStock(true);
    struct Case {
        const char* what;
        int merge, saveMode, dateMode;
        qint64 bills, drafts;
        double stock;
        QStringList amounts; // the header amounts of the sales bills made, what the buyers paid
    };
    // Both till bills have the same operator and the same employee, so either way of merging gives
    // one bill of 30 + 20 = 50. The draft case makes that same bill but leaves the stock alone.
    const Case cases[] = {
        {"one sales bill per retail bill", 0, 0, 0, 2, 0, -5, {QStringLiteral("30.0"), QStringLiteral("20.0")}},
        {"merged by operator", 1, 0, 0, 1, 0, -5, {QStringLiteral("50.0")}},
        {"merged by handling employee, on the set date", 2, 0, 1, 1, 0, -5, {QStringLiteral("50.0")}},
        {"kept as drafts: no stock moves yet", 1, 1, 0, 1, 1, 0, {QStringLiteral("50.0")}},
    };
    for (const Case& c : cases) {
        // Removes the till bills of the case before. Their links go with them, so the subqueries
        // on BakBillID below find just the sales bills of this case.
        run(QStringLiteral("DELETE FROM AAAAABK; DELETE FROM AAAAAAZ;"));
        tillBill(117, 3);
        tillBill(117, 2);
        // Sales bills and stock from earlier cases stay, so this case is measured by the
        // difference from here.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG"));
        const double stock = stockQty();
        const QString setDate = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), c.merge, c.saveMode, c.dateMode, c.dateMode ? setDate : QString())), 0)
            << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")) - before, c.bills) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND BillID IN (SELECT BakBillID FROM AAAAABK)")), c.drafts)
            << c.what;
        EXPECT_DOUBLE_EQ(stockQty() - stock, c.stock) << c.what;
        QStringList amounts;
        // Sorting by BillID fixes the order of the amounts, 30.0 before 20.0 in the first case.
        // They are compared as text with one decimal, which leaves rounding noise out.
        store::Stmt q(db->handle(), QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID IN (SELECT BakBillID FROM AAAAABK) ORDER BY BillID"));
        while (q.step())
            amounts << QString::number(q.real(0), 'f', 1);
        EXPECT_EQ(amounts, c.amounts) << c.what;
        // Counts over the whole table, so the 1 holds as long as just one case uses the set date
        // and makes one bill with it.
        if (c.dateMode)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE substr(Date, 1, 10) = '%1'").arg(setDate)), 1) << c.what;
        // A draft's lines are kept in AAAAAAR. Merging joins bills, not lines: the 3 and the 2
        // remain two goods lines. Lines without a ware are left out of the count.
        if (c.drafts)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID IN (SELECT BakBillID FROM AAAAABK) AND IFNULL(WareID, '') <> ''")), 2)
                << c.what;
    }
}

// A refused post settles nothing: no sales bill, no stock move, every retail bill still open;
// without the settlement right the server refuses the call.
TEST_F(RetailSettle, ARefusedPostSettlesNothing)
{
    negativeStock(false);
    const qint64 a = tillBill(117, 3);
    const wire::Reply r = settleAs(*admin, QStringLiteral("00000"), 0, 0);
    EXPECT_EQ(code(r), -1) << "no stock to sell from";
    // The refusal names the ware and the stock that fell short in the reply's arguments.
    EXPECT_EQ(r.args.value(11).toString(), kSettleWare);
    EXPECT_EQ(r.args.value(14).toString(), kSettleStock);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = %1").arg(a)), 0);
    // The advance of 30 was booked when the till bill was completed, so a failed settlement must
    // leave it standing.
    EXPECT_DOUBLE_EQ(buyerAdvance(), 30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ErrorMess FROM AAAAABK WHERE BillID = ?"), {a}).toString(), QStringLiteral("商品库存不足：矿泉水"));
    // A set date outside the open period is refused the same way.
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0, 1, QStringLiteral("2000-01-01"))), -12) << "before the current month";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ErrorMess FROM AAAAABK WHERE BillID = ?"), {a}).toString(), QStringLiteral("单据日期不在会计期间内"));
    // Once it can be settled, the reason goes.
    negativeStock(true);
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ErrorMess FROM AAAAABK WHERE BillID = ?"), {a}).toString(), QString());

    // A missing right is reported through `error`, unlike a refused post, which answers with a
    // negative code and leaves the reason on the till bill.
    const wire::Reply refused = settleAs(*ch, kSettleClerk, 0, 0);
    EXPECT_FALSE(refused.error.isEmpty()) << "the clerk lacks the settlement right";
    EXPECT_FALSE(call(*ch, 1138, {kSettleClerk, QStringLiteral("00001"), today, today, QStringLiteral("00000"), 1, false, QVariant()})
                     .error.isEmpty())
        << "everyone's bills need right 558";
}

// A till bill without a buyer, or with one that is no partner, is refused at its completion and
// leaves every table as it was before it was sent; the till's next bills are taken and settle.
TEST_F(RetailSettle, ATillBillWithoutABuyerIsRefusedAndKeepsNothing)
{
    negativeStock(true);
    for (const QString& buyer : {QString(), QStringLiteral("B9999")}) {
        SCOPED_TRACE(buyer.toStdString());
        // Taken before the header is sent, so the comparison also covers the header and lines
        // stored by the earlier calls: the refused completion has to remove them again.
        const auto before = posttest::everyTable(*db);
        qint64 completed = 0;
        tillBill(117, 2, 1, buyer, &completed);
        EXPECT_EQ(completed, -133);
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
    }
    const qint64 named = tillBill(117, 1);
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_GT(count(QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = %1").arg(named)), 0);
    EXPECT_DOUBLE_EQ(stockQty(), -1);
    EXPECT_NEAR(buyerAdvance(), 0, 1e-9);
}

// A sales bill the post refuses leaves its retail bills open with the reason, and the other
// groups settle; the answer names each retail bill left open.
TEST_F(RetailSettle, ARefusedGroupLeavesTheOthersToSettle)
{
    negativeStock(true);
    const QString gone = QStringLiteral("B0002");
    run(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES(?, '00000', 'C2', '散客', 0)"), {gone});
    // Has to be the first bill of the test, because the message checked below calls it LS-1.
    const qint64 refused = tillBill(117, 3, 1, gone);
    const qint64 settled = tillBill(117, 2);
    const qint64 returned = tillBill(118, 1);
    // The buyer of the first is deleted before the settlement.
    run(QStringLiteral("UPDATE AAAAABY SET deleted = 1 WHERE SelfID = ?"), {gone});

    const wire::Reply r = settleAs(*admin, QStringLiteral("00000"), 0, 0);
    // One refused group is enough for a negative code, although the other two bills were settled
    // and stay so. Code 0 therefore means that no bill was refused.
    EXPECT_EQ(code(r), -133);
    EXPECT_EQ(r.args.value(12).toString(), gone);
    EXPECT_EQ(r.message, QStringLiteral("2张零售单已结存，1张未结存：LS-1（往来单位不存在）"));
    EXPECT_EQ(count(QStringLiteral("SELECT IFNULL(BakBillID, 0) FROM AAAAABK WHERE BillID = %1").arg(refused)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ErrorMess FROM AAAAABK WHERE BillID = ?"), {refused}).toString(), QStringLiteral("往来单位不存在"));
    for (qint64 id : {settled, returned})
        EXPECT_GT(count(QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = %1").arg(id)), 0) << id;
    EXPECT_DOUBLE_EQ(stockQty(), -1) << "2 sold, 1 back; the refused 3 still at the till";
    EXPECT_DOUBLE_EQ(journalQty(), -1);
    // The other buyer's advance, 20 - 10 = 10, is used up, while the refused bill's 30 stays with
    // its own buyer.
    EXPECT_NEAR(buyerAdvance(), 0, 1e-9);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PreReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {gone}).toDouble(), 30);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 2);
    EXPECT_NEAR(unbalanced(), 0, 1e-6);

    // With its buyer back the bill settles, alone.
    run(QStringLiteral("UPDATE AAAAABY SET deleted = 0 WHERE SelfID = ?"), {gone});
    EXPECT_EQ(code(settleAs(*admin, QStringLiteral("00000"), 0, 0)), 0);
    EXPECT_GT(count(QStringLiteral("SELECT BakBillID FROM AAAAABK WHERE BillID = %1").arg(refused)), 0);
    // The 3 held back now leave the stock as well: -1 - 3 = -4. The two bills settled before are
    // not touched again.
    EXPECT_DOUBLE_EQ(stockQty(), -4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 3);
}

// The scheme editor's save: bad values store nothing, a rewrite replaces the lines, the copy
// takes the lines along.
TEST_F(RetailSettle, SchemeSavesWholeOrNotAtAll)
{
    auto texts = [&](const QString& name, const QString& hand, const QString& begin, const QString& end, const QString& beginTime) {
        return QVariantList{name, today, QString(), QString(), hand, begin, end, beginTime, QStringLiteral("23:59:59"), QString()};
    };
    // Hides the fixture's counter of the same name for the rest of this test; save() captures this
    // list.
    const QVariantList numbers{0.0, 0.0, 1.0, 0, 0, 0, 0, 0, 0};
    // A list holding one line. The inner list is wrapped in a QVariant so that it stays a single
    // element; without it the braces could copy the ten values into the outer list.
    const QVariantList good{QVariant(QVariantList{kSettleWare, 9.0, 8.0, 0.9, 2.0, 1.0, 0, 0.0, QString(), 1.0})};
    // Index 0 creates a scheme and returns its new index; another index rewrites that scheme and
    // returns the same one. Bad values give -1, an index that doesn't exist -2.
    auto save = [&](qint64 index, const QVariantList& t, const QVariantList& lines) {
        return code(named(*admin, QStringLiteral("SrvSaveTimePromotion"), {QStringLiteral("00000"), QStringLiteral("00001"), index, 0, t, numbers, lines, 0}));
    };
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    struct Bad {
        const char* what;
        QVariantList texts, lines;
    };
    // Each case departs from a valid scheme in one point, so the -1 can be put down to that point.
    // Dates are reversed by starting tomorrow and ending today.
    const Bad bad[] = {
        {"no employee", texts(QStringLiteral("甲"), QString(), today, today, QStringLiteral("00:00:00")), good},
        {"reversed dates", texts(QStringLiteral("甲"), kSettleClerk, tomorrow, today, QStringLiteral("00:00:00")), good},
        {"no time", texts(QStringLiteral("甲"), kSettleClerk, today, today, QStringLiteral("8点")), good},
        {"over-long name", texts(QString(251, QLatin1Char('x')), kSettleClerk, today, today, QStringLiteral("00:00:00")), good},
        {"a line without goods", texts(QStringLiteral("甲"), kSettleClerk, today, today, QStringLiteral("00:00:00")),
         {QVariant(QVariantList{QString(), 9.0, 8.0, 0.9, 2.0, 1.0, 0, 0.0, QString(), 1.0})}},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(save(0, b.texts, b.lines), -1) << b.what;
        // No scheme has been saved yet, so both tables, headers and lines, must still be empty.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAFM")), 0) << b.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAFL")), 0) << b.what;
    }
    const qint64 index = save(0, texts(QStringLiteral("甲"), kSettleClerk, today, today, QStringLiteral("00:00:00")), good);
    ASSERT_GE(index, 1);
    // A failed rewrite keeps the old lines.
    EXPECT_EQ(save(index, texts(QStringLiteral("乙"), QString(), today, today, QStringLiteral("00:00:00")), {}), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAFL WHERE \"Index\" = %1").arg(index)), 1);
    // The same empty list with a valid header is accepted and clears the lines: a rewrite replaces
    // them and doesn't add to them.
    EXPECT_EQ(save(index, texts(QStringLiteral("乙"), kSettleClerk, today, today, QStringLiteral("00:00:00")), {}), index);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAFL")), 0);
    EXPECT_EQ(save(index + 99, texts(QStringLiteral("乙"), kSettleClerk, today, today, QStringLiteral("00:00:00")), good), -2);

    // Puts a line back so that the copy has one to take along.
    EXPECT_EQ(save(index, texts(QStringLiteral("乙"), kSettleClerk, today, today, QStringLiteral("00:00:00")), good), index);
    const qint64 copy = code(call(*admin, 1268, {QStringLiteral("00000"), QStringLiteral("00001"), index, kSettleBuyer, 1, QVariant()}));
    ASSERT_GT(copy, index);
    // In SQL, joining with a null gives null, so one comparison also catches a missing client,
    // template mark or name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '|' || IsTemplate || '|' || LongName FROM AAAAAFM WHERE \"Index\" = ?"), {copy}).toString(),
              kSettleBuyer + QStringLiteral("|1|乙"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAFL WHERE \"Index\" = %1").arg(copy)), 1);
    // An unknown source gives -1 here, where the save answers -2 for an unknown index.
    EXPECT_EQ(code(call(*admin, 1268, {QStringLiteral("00000"), QStringLiteral("00001"), copy + 50, QString(), 0, QVariant()})), -1);
    // The clerk holds no right of the promotions.
    EXPECT_FALSE(named(*ch, QStringLiteral("SrvSaveTimePromotion"),
                       {kSettleClerk, QStringLiteral("00001"), 0, 0, texts(QStringLiteral("丙"), kSettleClerk, today, today, QStringLiteral("00:00:00")),
                        numbers, good, 0})
                     .error.isEmpty());
}

} // namespace
