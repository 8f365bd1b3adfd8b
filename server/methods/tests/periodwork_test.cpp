// Period work over an in-process connection: month closes with their refusals and undo, the
// recalculation rebuilding every cache posting wrote, the year close carrying the year into the
// openings (and surviving a SIGKILL half-way), the multi-year close and the rebuild.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/tests/Ledger.h"
#include "server/store/Password.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <sqlite3.h>

namespace {

using posttest::kAdmin;
using posttest::kCompany;

// Fixture for the period methods. The admin connection runs them, client posts bills over a
// session of its own, and db reads and alters the tables behind the server's back, which is how
// the tests stage damage and check results.
class PeriodWork : public methodtest::SessionTest {
protected:
    // The account set is seeded before the two logins, and the bill client has its own in-process
    // session on the same server.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        admin = login(kAdmin, QString());
        client = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
    }

    // A purchase of both goods, a partly paid sale and a second purchase: stock, cost, payable,
    // receivable and cash all move.
    void postSomeBills()
    {
        // Each line is goods, quantity, price and amount, so 10 at 5 is 50. With the 10 for the
        // second goods the supplier is owed 60.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {md.goods[1], 4, 2.5, 10}}).code, 0);
        // The sale brings 70 + 4 = 74, of which 30 is paid, leaving 44 receivable. It costs 7 x 5
        // = 35 and 1 x 2.50.
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 7, 10, 70}, {md.goods[1], 1, 4, 4}}, 30).code, 0);
        // This purchase must follow the sale. Then 3 at 5 and 5 at 8 remain, 8 pieces worth 55.
        // Posted before the sale, it would raise the average to 90 / 15 = 6 and the sale's cost
        // from 35 to 42, which the expected figures below do not allow for.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 5, 8, 40}}, 20).code, 0);
    }

    // Gives the result code alone. Tests that need an output argument or the error text use call
    // directly.
    qint64 run(int disp, const QVariantList& args) { return code(call(*admin, disp, args)); }
    // Reads the table itself each time, so it shows what a method stored and not what a session
    // may remember.
    QString param(const char* name)
    {
        return scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ?"), {QLatin1String(name)}).toString();
    }
    // The assertion leaves this helper alone: after a failed statement the test is marked as
    // failed, but its caller goes on.
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }
    // Tells whether the statement ran, not whether it changed something: a name with no row also
    // gives true, so the row has to exist.
    bool setParamRow(const char* name, const QString& value)
    {
        store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"));
        up.bindAll({value, QLatin1String(name)});
        up.step();
        return up.error().isEmpty();
    }

    // Every cache posting keeps, as one text.
    QString caches()
    {
        QStringList parts;
        // The inner selects sort by key because group_concat promises no order of its own.
        // Rounding to cents, and to four places for quantities and prices, keeps tiny
        // floating-point differences from counting as a change.
        for (const char* sql :
             {"SELECT group_concat(IndexID || ':' || ROUND(Quantity, 4) || ':' || ROUND(SumTo, 2) || ':' || ROUND(Price, 4), ' ') "
              "FROM (SELECT * FROM AAAAAEY ORDER BY IndexID)",
              "SELECT group_concat(SelfID || ':' || ROUND(SumTo, 2), ' ') FROM (SELECT * FROM AAAAAAC ORDER BY SelfID)",
              "SELECT group_concat(CompanyID || AccountID || ':' || ROUND(SumTo, 2), ' ') FROM (SELECT * FROM AAAAAAA "
              "ORDER BY CompanyID, AccountID)",
              "SELECT group_concat(SelfID || ':' || ROUND(ReceiveSumTo, 2) || ':' || ROUND(PayableSumTo, 2) || ':' || "
              "ROUND(PreReceiveSumTo, 2) || ':' || ROUND(PrePayableSumTo, 2), ' ') FROM (SELECT * FROM AAAAABY ORDER BY SelfID)",
              "SELECT group_concat(ClientID || CompanyID || ':' || ROUND(ReceiveSumTo, 2) || ':' || ROUND(PayableSumTo, 2), ' ') "
              "FROM (SELECT * FROM AAAAABW ORDER BY ClientID, CompanyID)"})
            parts << scalar(QString::fromLatin1(sql)).toString();
        return parts.join(u'|');
    }

    void runKilledChild(const char* work, int killAfter);
    void expectResultCarriedToTheProfit(int disp, const QVariantList& args);

    // Rows hanging off the posted bills (lines, serials, attachment, memo grid, settlement link),
    // a draft with its line and attachment, and orders: one completed with its line, cell and
    // serial, one open whose key equals a posted bill's and whose memo row must not follow it.
    void addBillLinks()
    {
        // Needs the posted bills: the first and last of them anchor the links made below.
        const qint64 first = scalar(QStringLiteral("SELECT MIN(BillID) FROM AAAAABG")).toLongLong();
        const qint64 last = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toLongLong();
        exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID) SELECT BillID, BillType, 1 FROM AAAAABG"));
        exec(QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) SELECT BillID, BillType, 'memo' FROM AAAAABG"));
        // Ties two posted bills together, so a close that removes one and keeps the other has to
        // deal with a link whose ends part.
        exec(QStringLiteral("INSERT INTO AAAAADD(BillID, BillType, GatheringBillID) VALUES(%1, 115, %2)").arg(first).arg(last));
        exec(QStringLiteral("INSERT INTO AAAAABN(BillID, LineNumber) VALUES(%1, 1)").arg(first));
        // The draft's date lies long before a closing date, so whether it survives has to depend
        // on the draft flag and not on the date.
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date) VALUES(112, 1, '2000-01-01')"));
        // The draft was inserted last, so the highest number is its own.
        const qint64 draft = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toLongLong();
        exec(QStringLiteral("INSERT INTO AAAAAAR(BillID, BillType, WareID, Quantity) VALUES(%1, 112, '%2', 1)").arg(draft).arg(md.goods[1]));
        exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID) VALUES(%1, 112, 1)").arg(draft));
        // The completed order gets last + 100 to stay clear of the draft's number. The open one
        // reuses the first bill's number, which is possible because orders have a master table of
        // their own.
        exec(QStringLiteral("INSERT INTO AAAAABJ(BillID, BillType, Draft, OrderOver) VALUES(%1, 151, 0, 1), (%2, 151, 0, 0)")
                 .arg(last + 100)
                 .arg(first));
        exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, WareID) VALUES(%1, '%2'), (%3, '%2')").arg(last + 100).arg(md.goods[0]).arg(first));
        exec(QStringLiteral("INSERT INTO AAAAAAY(BillID) VALUES(%1)").arg(last + 100));
        exec(QStringLiteral("INSERT INTO AAAAABO(BillID) VALUES(%1)").arg(last + 100));
        // This row shares its BillID with a posted bill and differs in BillType. A delete that
        // went by the number alone would take it along.
        exec(QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) VALUES(%1, 151, 'open order')").arg(first));
        // Till bills: one settled into the first bill, with its line, and one not yet settled.
        exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, BakBillID, Date) VALUES(117, 3, %1, '2000-01-01'), (117, 3, 0, '2000-01-01')")
                 .arg(first));
        // Both till bills get a line. The line of the settled one has to go when the bill it was
        // settled into goes, the other has to stay.
        exec(QStringLiteral("INSERT INTO AAAAAAZ(BillID, BillType, WareID) SELECT BillID, 117, '%1' FROM AAAAABK").arg(md.goods[0]));
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> client;
};

// Rows of the set's tables that name a bill no bill master holds, as "table:count"; the
// journals, card log, messages and upload record keep their own history and are left out.
QStringList danglingBillRows(sqlite3* h)
{
    // Left out of the search for stray numbers: the three bill masters themselves and the tables
    // that may keep the numbers of deleted bills.
    static const QStringList kHistory{QStringLiteral("AAAAABG"), QStringLiteral("AAAAABJ"), QStringLiteral("AAAAABK"),
                                      QStringLiteral("AAAAAAN"), QStringLiteral("SRV_StockMove"), QStringLiteral("AAAAABV"),
                                      QStringLiteral("AAAACGE"), QStringLiteral("SRV_OfflineUpload"), QStringLiteral("AAAAAHR"),
                                      QStringLiteral("AAAAAHO")};
    QStringList out, tables;
    {
        // The tables come from the database's own catalogue, so a table added later with one of
        // the searched columns is checked without a change here.
        store::Stmt q(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (q.step())
            tables << q.text(0);
    }
    for (const QString& t : tables) {
        if (kHistory.contains(t))
            continue;
        store::Stmt cols(h, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name IN ('BillID', 'STBillID', 'GatheringBillID')"));
        cols.bind(1, t);
        while (cols.step()) {
            const QString col = cols.text(0);
            // Zero and NULL mean that the row names no bill. The number may stand in any of the
            // three masters, so a row of a deleted bill passes when an order has the same number;
            // the tests count such rows separately.
            const int n = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM \"%1\" r WHERE IFNULL(r.%2, 0) <> 0 AND r.%2 NOT IN "
                                                          "(SELECT BillID FROM AAAAABG UNION SELECT BillID FROM AAAAABJ "
                                                          "UNION SELECT BillID FROM AAAAABK)")
                                                   .arg(t, col))
                              .toInt();
            if (n > 0)
                out << QStringLiteral("%1.%2:%3").arg(t, col).arg(n);
        }
    }
    // The till master is skipped in the loop above, yet its BakBillID names a posted bill. It is
    // checked here against the posted bills alone.
    const int settled = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE IFNULL(BakBillID, 0) <> 0 "
                                                      "AND BakBillID NOT IN (SELECT BillID FROM AAAAABG)"))
                            .toInt();
    if (settled > 0)
        out << QStringLiteral("AAAAABK.BakBillID:%1").arg(settled);
    return out;
}

// The whole account set as one text: what a killed year close must leave untouched.
QString setDigest(sqlite3* h)
{
    // Two equal texts stand for an unchanged set: row counts of the bill tables, journal and stock
    // sums, the openings and the parameters a close moves. The sums are wrapped in IFNULL because
    // SUM over no rows is NULL, which would turn its whole text into NULL.
    QStringList parts;
    for (const char* sql :
         {"SELECT (SELECT COUNT(*) FROM AAAACIC) || ':' || (SELECT COUNT(*) FROM SRV_BillMemoRows) || ':' || "
          "(SELECT COUNT(*) FROM AAAAADD) || ':' || (SELECT COUNT(*) FROM AAAAABN) || ':' || (SELECT COUNT(*) FROM AAAAABJ) || ':' || "
          "(SELECT COUNT(*) FROM AAAAAAX) || ':' || (SELECT COUNT(*) FROM AAAAAAY) || ':' || (SELECT COUNT(*) FROM AAAAABO) || ':' || "
          "(SELECT COUNT(*) FROM AAAAABK) || ':' || (SELECT COUNT(*) FROM AAAAAAZ)",
          "SELECT COUNT(*) || ':' || IFNULL(SUM(SumTo), 0) FROM AAAAAAN", "SELECT COUNT(*) FROM AAAAABG",
          "SELECT COUNT(*) FROM AAAAAAR", "SELECT COUNT(*) || ':' || IFNULL(SUM(Quantity), 0) FROM SRV_StockMove",
          "SELECT COUNT(*) || ':' || IFNULL(SUM(Quantity), 0) || ':' || IFNULL(SUM(SumTo), 0) FROM AAAAAFB",
          "SELECT group_concat(SelfID || '=' || SumTo || '/' || SumTo00, ' ') FROM (SELECT * FROM AAAAAAC ORDER BY SelfID)",
          "SELECT group_concat(SelfID || '=' || InitReceiveSumTo || '/' || InitPayableSumTo, ' ') FROM (SELECT * FROM AAAAABY "
          "ORDER BY SelfID)",
          "SELECT group_concat(SubName || '=' || SubValue, ' ') FROM (SELECT * FROM AAAAAFH WHERE SubName IN "
          "('FiscalYear', 'StartDate', 'PERIOD', 'INIOVER') ORDER BY SubName)"})
        parts << store::scalar(h, QString::fromLatin1(sql)).toString();
    return parts.join(u'|');
}

TEST_F(PeriodWork, RecalculationReproducesTheCachesPostingWrote)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    posttest::expectInvariants(*db);
    // What posting itself wrote is the yardstick; the recalculation is compared with it and not
    // with figures worked out here.
    const QString posted = caches();
    // Every cache wrong in its own way; the journals stay.
    exec(QStringLiteral("UPDATE AAAAAEY SET Quantity = Quantity + 3, SumTo = 0, Price = 99"));
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo = SumTo * 2 + 1"));
    exec(QStringLiteral("UPDATE AAAAAAA SET SumTo = -7"));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 1, PayableSumTo = 2"));
    exec(QStringLiteral("UPDATE AAAAABW SET ReceiveSumTo = 3, PayableSumTo = 4"));
    // Makes sure the damage can be seen in the text, or the comparison after the recalculation
    // would prove nothing.
    ASSERT_NE(caches(), posted);
    // With the date left empty, 1330 just recalculates. Given a date, as in later tests, it also
    // moves the time before that date into the openings.
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    EXPECT_EQ(caches(), posted);
    posttest::expectInvariants(*db);
    // A second recalculation of sound caches changes nothing.
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    EXPECT_EQ(caches(), posted);
}

// The recalculation replays no cost from the bills: with a purchase line's stored amount changed
// behind the journal, the stock value and the sale's cost stay as they were posted.
TEST_F(PeriodWork, RecalculationRebuildsFromTheJournalsAndReplaysNoCost)
{
    // Posting has already fixed the costs here, so a later change to a bill line should reach
    // neither the caches nor the sale.
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    const QString posted = caches();
    // Lines without goods are passed over, as they carry no cost of goods.
    const QString saleCosts = scalar(QStringLiteral("SELECT group_concat(CostSumTo, ';') FROM AAAAABB WHERE IFNULL(WareID, '') <> ''")).toString();
    // The first purchase now reads 10 at 10 = 100. A recalculation that replayed it would cost the
    // sale's 7 pieces at 70 instead of 35.
    exec(QStringLiteral("UPDATE AAAAAAP SET Price = Price * 2, SumTo = SumTo * 2, DiscountSumTo = DiscountSumTo * 2, CostSumTo = CostSumTo * 2"));
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    EXPECT_EQ(caches(), posted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CostSumTo, ';') FROM AAAAABB WHERE IFNULL(WareID, '') <> ''")).toString(), saleCosts);
    posttest::expectInvariants(*db);
}

TEST_F(PeriodWork, RecalculationIsRefusedForGoodsNotCostedByWeightedAverageAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    // The stock value is spoiled first, so that a recalculation that ran in part before refusing
    // would show as a repair.
    exec(QStringLiteral("UPDATE AAAAAEY SET SumTo = 0"));
    const QString broken = caches();
    // One of the two goods is enough: the whole recalculation must be refused, with the goods
    // still on weighted average left alone too.
    exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 1 WHERE SelfID = '%1'").arg(md.goods[1]));
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), -139);
    EXPECT_EQ(caches(), broken);
}

// Walks through a whole year of closes and then one undo. PERIOD is the number of the open month:
// 1 before the first close, 2 after January, 13 after December.
TEST_F(PeriodWork, MonthClosesCountToTwelveAndUndoOneAtATime)
{
    const QString year = param("FiscalYear");
    // The month's first day, one month on and one day back, gives its last day. February becomes 1
    // March less a day, so 28 or 29, and December runs through 1 January of the next year.
    auto monthEnd = [&year](int m) { return QDate(year.toInt(), m, 1).addMonths(1).addDays(-1).toString(Qt::ISODate); };
    // A close is sent with the month's name, its last day and the day after.
    auto close = [&](int m) {
        const QDate end = QDate::fromString(monthEnd(m), Qt::ISODate);
        return run(1034, {kAdmin, kCompany, QStringLiteral("%1月").arg(m), end.toString(Qt::ISODate),
                          end.addDays(1).toString(Qt::ISODate), 0});
    };
    // Method 1070 writes its date into the empty string at position 2: the start of the books
    // while nothing is closed, afterwards the last closed day.
    QVariantList begin{kAdmin, kCompany, QString(), 0};
    EXPECT_EQ(call(*admin, 1070, begin).args.value(2).toString(), year + QStringLiteral("-01-01")) << "no close yet: the start";
    // The undo answers how many months it reopened: 0 here, 1 after a close.
    EXPECT_EQ(run(1266, {kAdmin, kCompany, 0}), 0) << "nothing to undo";

    ASSERT_EQ(close(1), 0);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
    EXPECT_EQ(call(*admin, 1070, begin).args.value(2).toString(), monthEnd(1));
    // A bill in the closed month no longer posts; one after it does.
    posttest::BillClient& c = *client;
    // Saving a bill dated in the closed month still works; it is the posting that must be refused.
    const qint64 early = c.saveMaster(112, 3, md.supplier, md.warehouse, 10, 0, year + QStringLiteral("-01-20"));
    ASSERT_GT(early, 0);
    EXPECT_EQ(c.post(early, 112).code, -12);

    for (int m = 2; m <= 12; ++m)
        ASSERT_EQ(close(m), 0) << m;
    EXPECT_EQ(param("PERIOD"), QStringLiteral("13"));
    EXPECT_EQ(close(12), -21) << "a thirteenth close";
    // The refused thirteenth close must leave no row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_MonthClose")).toInt(), 12);

    // The undo takes back the latest close alone: December opens again, and the last closed day
    // falls back to the end of November.
    EXPECT_EQ(run(1266, {kAdmin, kCompany, 0}), 1);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("12"));
    EXPECT_EQ(call(*admin, 1070, begin).args.value(2).toString(), monthEnd(11));
}

// A till sale of the month left unsettled keeps the month open until it is settled; one after
// the month's end does not.
TEST_F(PeriodWork, AMonthWithAnUnsettledTillSaleIsNotClosed)
{
    // The month is made to end today, so the result does not depend on the day the test runs.
    const QDate today = QDate::currentDate();
    const QString day = today.toString(Qt::ISODate), next = today.addDays(1).toString(Qt::ISODate);
    // Two till bills with BakBillID 0, meaning not settled: one of today, inside the month, and
    // one dated two days later, outside it.
    exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, BakBillID, Date) VALUES(117, 3, 0, '%1'), (118, 3, 0, '%2')")
             .arg(day, today.addDays(2).toString(Qt::ISODate)));
    EXPECT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("本月"), day, next, 0}), -24);
    // After the refusal both traces of a close are checked: the open period has not moved and no
    // close was recorded.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_MonthClose")).toInt(), 0);
    // Just the bill inside the month is settled. The other stays open, and the close must go
    // through all the same.
    exec(QStringLiteral("UPDATE AAAAABK SET BakBillID = 1 WHERE BillType = 117"));
    EXPECT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("本月"), day, next, 0}), 0);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
}

// Three refusals in turn: posted bills dated after the month's end, a request without its name and
// next day, and books that are not open.
TEST_F(PeriodWork, AMonthCloseBeforeAPostedBillOrOutsideTheOpenBooksIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills()); // dated today
    const QDate today = QDate::currentDate();
    const QDate before = today.addDays(-1);
    // The bills carry today's date, so a month ending yesterday would be closed with posted bills
    // already lying beyond it.
    EXPECT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("本月"), before.toString(Qt::ISODate), today.toString(Qt::ISODate), 0}), -23);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    // Incomplete arguments fail the call itself with an error, unlike the other refusals, which
    // answer a code.
    EXPECT_FALSE(call(*admin, 1034, {kAdmin, kCompany, QString(), today.toString(Qt::ISODate), QString(), 0}).error.isEmpty())
        << "no name, no next day";
    // INIOVER 0 means that the books are still in their opening period. The dates sent next would
    // otherwise do, as they end on the day of the bills.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    EXPECT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("本月"), today.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate), 0}),
              -11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_MonthClose")).toInt(), 0);
}

TEST_F(PeriodWork, YearCloseCarriesTheYearIntoTheOpeningsAndStartsTheNextYear)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    const int year = param("FiscalYear").toInt();
    // Taken before the close, because the bills and journals these figures come from are gone
    // afterwards.
    const posttest::StockState stock0 = posttest::stockOf(*db, md.goods[0], md.warehouse);
    const double receivable = posttest::receivable(*db, md.customer), payable = posttest::payable(*db, md.supplier);
    const double cash = posttest::accountBalance(*db, posttest::kCash);
    // Without income or cost in the journal, the later check that those accounts are back at 0
    // would pass for a close that did nothing.
    ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE substr(AccountID, 1, 5) NOT IN ('00001', '00002', '00005') "
                                    "AND SumTo <> 0"))
                  .toInt(),
              0)
        << "the sale made income and cost";

    ASSERT_EQ(run(1215, {kAdmin, kCompany, 1, 1, 0}), 0);
    EXPECT_EQ(param("FiscalYear").toInt(), year + 1);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    EXPECT_EQ(param("StartDate"), QStringLiteral("%1-01-01").arg(year + 1));
    // Bills and journal are emptied, so the figures checked next can come from the openings and
    // the kept caches alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toInt(), 0);
    // The live figures stay and are the new openings.
    EXPECT_DOUBLE_EQ(posttest::stockOf(*db, md.goods[0], md.warehouse).qty, stock0.qty);
    EXPECT_DOUBLE_EQ(posttest::stockOf(*db, md.goods[0], md.warehouse).sum, stock0.sum);
    // The opening stock must hold the same value as the live stock: for the first goods 8 pieces
    // worth 55.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAFB WHERE WareID = ?"), {md.goods[0]}).toDouble(), stock0.sum);
    EXPECT_DOUBLE_EQ(posttest::receivable(*db, md.customer), receivable);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitPayableSumTo FROM AAAAABY WHERE SelfID = ?"), {md.supplier}).toDouble(), payable);
    EXPECT_DOUBLE_EQ(posttest::accountBalance(*db, posttest::kCash), cash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE NodeSum = 0 AND substr(SelfID, 1, 5) NOT IN "
                                    "('00001', '00002', '00005') AND ROUND(SumTo, 2) <> 0"))
                  .toInt(),
              0)
        << "income and expenses restart at 0";
    // The openings balance: Σ sign × opening of the leaves is 0, so the profit took the year's result.
    EXPECT_DOUBLE_EQ(posttest::cents(scalar(QStringLiteral(
                                                "SELECT SUM(CASE WHEN substr(SelfID, 1, 5) IN ('00001', '00004', '00006') THEN 1 ELSE -1 END "
                                                "* SumTo00) FROM AAAAAAC WHERE NodeSum = 0 AND length(SelfID) > 5"))
                                         .toDouble()),
                     0.0);
    // Every cache is its opening now: recalculating from the emptied journals changes none.
    const QString after = caches();
    // The recalculation builds on openings and journals. With no journal left, a difference here
    // would mean that an opening disagrees with its cache.
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    EXPECT_EQ(caches(), after);
}

// Goods at an agent go into the next year's consignment openings at the value they carry, the
// cost the entrust account opens with, so opening that year's books gives the same value again.
TEST_F(PeriodWork, YearCloseCarriesConsignedGoodsAtTheirCost)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    // Two of the first goods go to the agent. At the average cost of 55 / 8 = 6.875 they are worth
    // 13.75, while the bill says 18, so carrying the bill's price would show.
    ASSERT_EQ(client->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 2, 9, 18}}).code, 0);
    const double carried = scalar(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAEK WHERE StockID = '9999900002'")).toDouble();
    // A carried value of 0 would let the comparisons after the close pass with nothing carried.
    ASSERT_GT(carried, 0);
    ASSERT_EQ(run(1215, {kAdmin, kCompany, 1, 1, 0}), 0);
    // The opening is looked up under the customer who holds the goods, so the close has to keep
    // the agent as well as the amount.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(CostSumTo) FROM AAAAAEM WHERE StockID = '9999900002' AND ClientID = ?"),
                            {md.customer})
                         .toDouble(),
                     carried);
    // The entrust account must open with the same amount as the goods, or the next year's books
    // would start out of balance.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = '0000100008'")).toDouble(), carried);
}

TEST_F(PeriodWork, ClosingToADateCarriesWhatCameBeforeIntoTheOpeningsAndMovesNoCache)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    const QDate today = QDate::currentDate();
    const QString yesterday = today.addDays(-1).toString(Qt::ISODate);
    // The first purchase and the sale were yesterday's.
    const qint64 last = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG")).toLongLong();
    // Bill, journal and stock move have a date each, so the three tables are moved together. The
    // newest bill, the second purchase, keeps today's date; rows with BillID 0 belong to no bill
    // and are left alone.
    for (const char* table : {"AAAAABG", "AAAAAAN", "SRV_StockMove"})
        exec(QStringLiteral("UPDATE %1 SET Date = '%2' WHERE BillID < %3 AND BillID <> 0").arg(QLatin1String(table), yesterday).arg(last));
    const QString posted = caches();
    // Added up before the close, because the close deletes these rows. It is the first purchase,
    // unpaid, so 60, and must come back as the supplier's opening payable.
    const double payableRows = scalar(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAN WHERE AccountID = ? AND ClientID = ? AND Date < ?"),
                                      {posttest::kPayable, md.supplier, today.toString(Qt::ISODate)})
                                   .toDouble();

    // The cut is at the start of the given day: rows dated before today go into the openings,
    // today's stay in the journal.
    EXPECT_EQ(run(1330, {kAdmin, kCompany, 1, 1, today.toString(Qt::ISODate), 0}), 0);
    EXPECT_EQ(caches(), posted) << "opening + journal is what it was";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 1) << "only today's bill stays";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE Date < ?"), {today.toString(Qt::ISODate)}).toInt(), 0);
    // The books now begin on the given day, so the days carried into the openings lie before their
    // start.
    EXPECT_EQ(param("StartDate"), today.toString(Qt::ISODate));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitPayableSumTo FROM AAAAABY WHERE SelfID = ?"), {md.supplier}).toDouble(), payableRows);
    // The first goods: 10 bought, 7 sold yesterday; 3 at 5 carried.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAFB WHERE WareID = ?"), {md.goods[0]}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAFB WHERE WareID = ?"), {md.goods[0]}).toDouble(), 15);
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    EXPECT_EQ(caches(), posted) << "a recalculation from the new openings agrees";
}

TEST_F(PeriodWork, MultiYearCloseKeepsTheBillsAndBalancesIncomeAgainstTheProfit)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    // Unlike the carry forward, method 1248 must leave the bills in place, so their number is
    // noted first.
    const int bills = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt();
    const int year = param("FiscalYear").toInt();
    ASSERT_EQ(run(1248, {kAdmin, kCompany, 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), bills);
    EXPECT_EQ(param("FiscalYear").toInt(), year + 1);
    // With the journal kept, the accounts of income and expense still have to end at 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE NodeSum = 0 AND substr(SelfID, 1, 5) NOT IN "
                                    "('00001', '00002', '00005') AND ROUND(SumTo, 2) <> 0"))
                  .toInt(),
              0);
    posttest::expectInvariants(*db);
}

// Both year closes carry the year's result into the profit account (利润, by its role) to the
// cent and leave paid-in capital alone; a chart without a profit account refuses them, and
// nothing changes.
void PeriodWork::expectResultCarriedToTheProfit(int disp, const QVariantList& args)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    // The sale: 74.00 income against 7 x 5.00 and 1 x 2.50 of cost.
    const double result = 74 - 35 - 2.5;
    // The accounts under 00003 count as income, those under 00004 and 00006 as cost and are taken
    // off. The sum shows that the books agree with the result worked out by hand before a close
    // touches them.
    EXPECT_DOUBLE_EQ(posttest::cents(scalar(QStringLiteral(
                         "SELECT SUM(CASE WHEN substr(SelfID, 1, 5) IN ('00004', '00006') THEN -SumTo ELSE SumTo END) FROM AAAAAAC "
                         "WHERE NodeSum = 0 AND substr(SelfID, 1, 5) IN ('00003', '00004', '00006')")).toDouble()),
                     result);
    // Two charts that must be refused: one with no account in the profit's role, one where the
    // role names 00005, a heading and not an account that takes postings. The order matters, since
    // the second statement adds back the row the first deleted.
    for (const char* chart : {"DELETE FROM AAAAAAF WHERE LongName = 'ACCOUNT_GAIN_MARGIN_ID'",
                              "INSERT INTO AAAAAAF(LongName, AccountID) VALUES('ACCOUNT_GAIN_MARGIN_ID', '00005')"}) {
        exec(QString::fromLatin1(chart));
        // The fiscal year is added to the snapshot so that a close that moved nothing but the year
        // would also be noticed.
        const QString before = posttest::booksSnapshot(*db) + param("FiscalYear");
        const wire::Reply r = call(*admin, disp, args);
        EXPECT_EQ(code(r), -134) << chart;
        EXPECT_EQ(posttest::booksSnapshot(*db) + param("FiscalYear"), before);
    }
    // Corrects the row the loop inserted last; an UPDATE would find nothing if the loop ended with
    // the deletion.
    exec(QStringLiteral("UPDATE AAAAAAF SET AccountID = '0000500002' WHERE LongName = 'ACCOUNT_GAIN_MARGIN_ID'"));
    ASSERT_EQ(run(disp, args), 0);
    // The profit account takes the full 36.50 and the capital account beside it stays at 0, so the
    // result is not booked to the first account under 00005.
    EXPECT_DOUBLE_EQ(posttest::accountBalance(*db, QStringLiteral("0000500002")), result);
    EXPECT_DOUBLE_EQ(posttest::accountBalance(*db, QStringLiteral("0000500001")), 0);
    posttest::expectLeafAccounts(*db);
}

TEST_F(PeriodWork, CarryForwardBooksTheYearsResultIntoTheProfit)
{
    expectResultCarriedToTheProfit(1215, {kAdmin, kCompany, 1, 1, 0});
}

TEST_F(PeriodWork, MultiYearCloseBooksTheYearsResultIntoTheProfit)
{
    expectResultCarriedToTheProfit(1248, {kAdmin, kCompany, 0});
}

TEST_F(PeriodWork, RebuildReturnsToTheOpeningPeriodKeepingTheOpenings)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    // An opening row of 2 at 3 = 6, put in by hand so that there is something to keep or to clear.
    exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, CompanyID, Quantity, Price, SumTo) VALUES('%1', '%2', '%3', 2, 3, 6)")
             .arg(md.goods[0], md.warehouse, kCompany));
    // With the six flags at -1, bills, journal and stock go and the openings stay. INIOVER falls
    // back to 0, so the books have to be opened again.
    ASSERT_EQ(run(1213, {kAdmin, kCompany, -1, -1, -1, -1, -1, -1, 0}), 0);
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toInt() + scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFB")).toInt(), 1) << "the openings stay";
    EXPECT_DOUBLE_EQ(posttest::receivable(*db, md.customer), 0);
    // The second rebuild runs on books that are already back in the opening period, and with the
    // first flag set it clears the openings too.
    ASSERT_EQ(run(1213, {kAdmin, kCompany, 1, -1, -1, -1, -1, -1, 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFB")).toInt(), 0) << "flag 1 clears them";
}

// Runs three ways of deleting bills over the same set of linked rows. After each, no row may name
// a bill that is gone, and the rows of bills that stay must still be there.
TEST_F(PeriodWork, YearClosesLeaveNoRowNamingABillTheyDeleted)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // In the two carry forwards the third argument decides about drafts: -1 keeps the one draft, 1
    // deletes it. The close to a date keeps the draft and today's bill, so 2 are left.
    const struct {
        const char* name;
        int disp;
        QVariantList args;
        int billsLeft; // the draft, and for the close to a date today's bills
    } cases[] = {
        {"carry forward keeping drafts", 1215, {kAdmin, kCompany, -1, 1, 0}, 1},
        {"carry forward clearing drafts", 1215, {kAdmin, kCompany, 1, 1, 0}, 0},
        {"close to a date", 1330, {kAdmin, kCompany, -1, 1, today, 0}, 2},
    };
    // The closes and the rebuild change these four parameters. They are noted here and written
    // back after each case, so that the next one posts into the same open year.
    const char* const kept[] = {"FiscalYear", "StartDate", "PERIOD", "INIOVER"};
    QStringList before;
    for (const char* name : kept)
        before << param(name);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(postSomeBills());
        ASSERT_NO_FATAL_FAILURE(addBillLinks());
        // Picks the posted bills except the newest: sorted downwards, OFFSET 1 skips the first,
        // and LIMIT -1 means no limit. Draft = 2 keeps the draft out, which has a higher number
        // than the posted bills.
        if (k.disp == 1330) // the first purchase and the sale were yesterday's
            for (const char* table : {"AAAAABG", "AAAAAAN", "SRV_StockMove"})
                exec(QStringLiteral("UPDATE %1 SET Date = date('now', '-1 day') WHERE BillID IN (SELECT BillID FROM AAAAABG "
                                    "WHERE Draft = 2 ORDER BY BillID DESC LIMIT -1 OFFSET 1)")
                         .arg(QLatin1String(table)));
        // Checked before the close as well, so that a stray row found afterwards is the close's
        // doing and not the test data's.
        ASSERT_TRUE(danglingBillRows(db->handle()).isEmpty()) << danglingBillRows(db->handle()).join(u' ').toStdString();
        ASSERT_EQ(run(k.disp, k.args), 0);
        EXPECT_EQ(danglingBillRows(db->handle()).join(u' ').toStdString(), std::string());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), k.billsLeft);
        // What stays keeps its rows: the draft's line and the open order's line and memo row.
        const bool draftKept = k.billsLeft > 0;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR r JOIN AAAAABG b ON b.BillID = r.BillID WHERE b.Draft = 1")).toInt(),
                  draftKept ? 1 : 0);
        // The open order shares its number with a deleted bill, and the search for stray numbers
        // would not notice the loss of its memo row, so it is counted by its text.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_BillMemoRows WHERE Col1 = 'open order'")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX x JOIN AAAAABJ o ON o.BillID = x.BillID WHERE o.OrderOver = 0")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ z JOIN AAAAABK k ON k.BillID = z.BillID WHERE k.BakBillID = 0")).toInt(), 1)
            << "the unsettled till bill stays with its line";
        // The next case starts from an empty set of bills again.
        ASSERT_EQ(run(1213, {kAdmin, kCompany, 1, 1, -1, 1, -1, -1, 0}), 0);
        exec(QStringLiteral("DELETE FROM AAAAABJ"));
        EXPECT_EQ(danglingBillRows(db->handle()).join(u' ').toStdString(), std::string()) << "nor does the rebuild";
        // Among other things this sets INIOVER back to 1; the rebuild left it at 0, with the books
        // not open.
        for (int i = 0; i < int(std::size(kept)); ++i)
            ASSERT_TRUE(setParamRow(kept[i], before[i]));
    }
}

// Covers what happens to month closes when a close to a date swallows some of them: those left are
// numbered from 1 again, and the monthly columns of the account balances move down with them.
TEST_F(PeriodWork, ClosingToADateRenumbersTheMonthClosesLeft)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    const QDate today = QDate::currentDate();
    auto day = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
    // The bills are put 20 days back, before the first month end at 15 days, because a month
    // cannot be closed with posted bills after its end.
    for (const char* table : {"AAAAABG", "AAAAAAN", "SRV_StockMove"})
        exec(QStringLiteral("UPDATE %1 SET Date = '%2' WHERE BillID <> 0").arg(QLatin1String(table), day(-20)));
    // The start of the books goes back 30 days, so that the moved bills and the month ends all lie
    // inside the open books.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'StartDate'").arg(day(-30)));
    // Three closes, ending 15, 12 and 6 days ago; PERIOD is then 4.
    for (int end : {-15, -12, -6})
        ASSERT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("月%1").arg(end), day(end), day(end + 1), 0}), 0) << end;
    ASSERT_EQ(param("PERIOD"), QStringLiteral("4"));
    // Marks two columns that no close has filled, so that their move can be followed by value.
    exec(QStringLiteral("UPDATE AAAAAAA SET SumTo04 = 44, SumTo05 = 55"));
    // The third month's balances, noted before the close; they must turn up in the first column.
    const QString third = scalar(QStringLiteral("SELECT group_concat(AccountID || '=' || SumTo03) FROM AAAAAAA")).toString();

    // The two closes ending before the date go; the third becomes the first.
    ASSERT_EQ(run(1330, {kAdmin, kCompany, -1, 1, day(-10), 0}), 0);
    // Two closes end before the cut 10 days ago and drop out, so PERIOD goes from 4 to 2 and the
    // close that ended 6 days ago becomes number 1.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Period || ':' || EndDate) FROM SRV_MonthClose")).toString(),
              QStringLiteral("1:%1").arg(day(-6)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(AccountID || '=' || SumTo01) FROM AAAAAAA")).toString(), third);
    // Each column takes the value from two places on: 44 moves from the fourth to the second and
    // 55 from the fifth to the third. The last two have nothing to take and become 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAA WHERE SumTo02 <> 44 OR SumTo03 <> 55 OR SumTo11 <> 0 OR SumTo12 <> 0"))
                  .toInt(),
              0)
        << "the later columns move down with them, the last ones empty";
    // The next close and the undo work on the renumbered periods.
    ASSERT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("月-3"), day(-3), day(-2), 0}), 0);
    // The new close gets number 2. Had the old numbers been kept, it would be 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Period) FROM SRV_MonthClose")).toInt(), 2);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("3"));
    // Two undos take back both the new close and the renumbered one, so the latter is still a
    // close that can be undone.
    ASSERT_EQ(run(1266, {kAdmin, kCompany, 0}), 1);
    ASSERT_EQ(run(1266, {kAdmin, kCompany, 0}), 1);
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_MonthClose")).toInt(), 0);
    // A close to a date before every month close keeps them and their numbers.
    ASSERT_EQ(run(1034, {kAdmin, kCompany, QStringLiteral("月-4"), day(-4), day(-3), 0}), 0);
    ASSERT_EQ(run(1330, {kAdmin, kCompany, -1, 1, day(-5), 0}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Period) FROM SRV_MonthClose")).toString(), QStringLiteral("1"));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
}

// Sets one flag of the rebuild at a time, then none and all, and compares what is empty afterwards
// with what the case says should be. Each check works both ways: data must go when its flag is set
// and stay when it is not.
TEST_F(PeriodWork, RebuildFlagsClearWhatTheyName)
{
    // Each case from posted bills, an opening row, an open order, a member card with its log, free
    // counts and a draft naming it, and two deleted goods, one of them named by that draft's line.
    const struct {
        // The case name serves the failure trace. The flags stand in the order in which the call
        // takes them: openings, drafts, deleted records, orders, cards, price tracking.
        const char* name;
        QVariantList flags; // positions 1..6
        bool openings, drafts, deleted, orders, cards, tracking; // what is cleared
    } cases[] = {
        {"none", {-1, -1, -1, -1, -1, -1}, false, false, false, false, false, false},
        {"deleted master data", {-1, -1, 1, -1, -1, -1}, false, false, true, false, false, false},
        {"member cards", {-1, -1, -1, -1, 1, -1}, false, false, false, false, true, false},
        {"price tracking", {-1, -1, -1, -1, -1, 1}, false, false, false, false, false, true},
        {"orders", {-1, -1, -1, 1, -1, -1}, false, false, false, true, false, false},
        {"all", {1, 1, 1, 1, 1, 1}, true, true, true, true, true, true},
    };
    // Both goods are marked as deleted; the second is also named by the draft's line, which is the
    // one difference between them.
    const QString gone = QStringLiteral("0000100901"), named = QStringLiteral("0000100902");
    const int liveGoods = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE IFNULL(deleted, 0) = 0")).toInt();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(postSomeBills());
        // Makes sure there is tracking to clear, so that the check of the last flag does not pass
        // on a table that was empty from the start.
        ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_PriceTrack")).toInt(), 0) << "posting tracks the prices";
        // Cases that keep deleted records leave these two rows behind, and the clean-up does not
        // remove them, so a second insert has to be ignored.
        exec(QStringLiteral("INSERT OR IGNORE INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, deleted) "
                            "VALUES('%1', '00001', 'GONE', '已删', 0, 1), ('%2', '00001', 'NAMED', '草稿用', 0, 1)")
                 .arg(gone, named));
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date, VipCardID) VALUES(112, 1, '2000-01-01', 0)"));
        exec(QStringLiteral("INSERT INTO AAAAAAR(BillID, BillType, WareID) SELECT MAX(BillID), 112, '%1' FROM AAAAABG").arg(named));
        exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, CompanyID, Quantity, Price, SumTo) VALUES('%1', '%2', '%3', 1, 1, 1)")
                 .arg(md.goods[0], md.warehouse, kCompany));
        exec(QStringLiteral("INSERT INTO AAAAABJ(BillType, Draft, OrderOver) VALUES(151, 0, 0)"));
        exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, WareID) SELECT MAX(BillID), '%1' FROM AAAAABJ").arg(md.goods[0]));
        exec(QStringLiteral("INSERT INTO AAAAACW(CardNo, MemberTypeID) VALUES('VIP-1', 1)"));
        // The card's number is given by the database and read back here, since the log, the free
        // counts and the draft all refer to it.
        const qint64 card = scalar(QStringLiteral("SELECT MAX(CardID) FROM AAAAACW")).toLongLong();
        exec(QStringLiteral("INSERT INTO AAAAABV(CardID, CardNo) VALUES(%1, 'VIP-1')").arg(card));
        exec(QStringLiteral("INSERT INTO AAAACFG(VipCardID, WareID, FreeCount) VALUES(%1, '%2', 2)").arg(card).arg(md.goods[0]));
        exec(QStringLiteral("UPDATE AAAAABG SET VipCardID = %1 WHERE Draft = 1").arg(card));

        // Person and company come first, then the six flags appended as separate arguments, then
        // the place for the result.
        QVariantList args{kAdmin, kCompany};
        args << k.flags << 0;
        ASSERT_EQ(run(1213, args), 0);
        auto count = [this](const char* sql) { return scalar(QString::fromUtf8(sql)).toInt(); };
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAAFB") == 0, k.openings);
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1") == 0, k.drafts);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ?"), {gone}).toInt() == 0, k.deleted);
        // The record goes when both flags are set. With the deleted flag alone the draft stays,
        // and its line would otherwise name goods that no longer exist.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = ?"), {named}).toInt() == 0, k.deleted && k.drafts)
            << "a deleted record a kept draft names stays";
        // Compared with the count taken before the cases, in which the two deleted goods had no
        // part.
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAAFT WHERE IFNULL(deleted, 0) = 0"), liveGoods) << "live goods always stay";
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAABJ") == 0, k.orders);
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAAAX") == 0, k.orders);
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAACW") == 0, k.cards);
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAABV") + count("SELECT COUNT(*) FROM AAAACFG") == 0, k.cards);
        // When the cards go but the draft stays, the draft must lose its card number. The count is
        // also 0 when the draft itself is gone.
        EXPECT_EQ(count("SELECT COUNT(*) FROM AAAAABG WHERE VipCardID <> 0") == 0, k.cards || k.drafts) << "no kept row names a gone card";
        EXPECT_EQ(count("SELECT COUNT(*) FROM SRV_PriceTrack") == 0, k.tracking);
        EXPECT_EQ(danglingBillRows(db->handle()).join(u' ').toStdString(), std::string());
        // Back to a clean, open set for the next case.
        for (const char* sql : {"DELETE FROM AAAAABG", "DELETE FROM AAAAAAR", "DELETE FROM AAAAAFB", "DELETE FROM AAAAABJ", "DELETE FROM AAAAAAX",
                                "DELETE FROM AAAAACW", "DELETE FROM AAAAABV", "DELETE FROM AAAACFG", "DELETE FROM SRV_PriceTrack",
                                "UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"})
            exec(QString::fromLatin1(sql));
    }
}

// A clerk with right 524 alone may ask for the last closed day, but none of the methods that
// close, recalculate or rebuild.
TEST_F(PeriodWork, EachPeriodMethodNeedsItsRight)
{
    store::Stmt add(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00099', ?, ?)"));
    add.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{524, 1}})});
    add.step();
    ASSERT_TRUE(add.error().isEmpty());
    auto clerk = login(QStringLiteral("00099"), QStringLiteral("pw"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(call(*clerk, 1070, {QStringLiteral("00099"), kCompany, QString(), 0}).error.isEmpty()) << "524 is held";
    // The last request names the administrator in its arguments though it comes over the clerk's
    // connection. It must still be refused, so the right goes by who is logged in and not by who
    // is named.
    const struct {
        int disp;
        QVariantList args;
    } refused[] = {
        {1215, {QStringLiteral("00099"), kCompany, 1, 1, 0}},
        {1248, {QStringLiteral("00099"), kCompany, 0}},
        {1330, {QStringLiteral("00099"), kCompany, -1, 1, QString(), 0}},
        {1213, {QStringLiteral("00099"), kCompany, -1, -1, -1, -1, -1, -1, 0}},
        {1034, {kAdmin, kCompany, QStringLiteral("本月"), today, today, 0}},
    };
    // The digest before and after shows that a refused call did not do its work before answering.
    const QString before = setDigest(db->handle());
    for (const auto& r : refused)
        EXPECT_FALSE(call(*clerk, r.disp, r.args).error.isEmpty()) << r.disp;
    EXPECT_EQ(setDigest(db->handle()), before);
}

// The child's side of the kill test: a year close on the named data folder that kills its own
// process with SIGKILL when the year close starts its given statement.
int gKillAfter = 0;
// Off until the login is done, so that the statements of server start and login are not counted.
bool gArmed = false;

// Called by SQLite as a statement begins to run. With a count of 5, four statements get through
// and the process dies at the start of the fifth.
int killAtStatement(unsigned, void*, void*, void*)
{
    // SIGKILL cannot be caught, so no destructor runs and nothing is rolled back in the process.
    // What remains is what the database file and its journal hold.
    if (gArmed && --gKillAfter <= 0)
        std::raise(SIGKILL);
    return 0;
}

// Has the form of an SQLite extension's entry point, so that it can be run for each connection as
// it opens. Returning SQLITE_OK lets the opening go on.
int installKillHandler(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, killAtStatement, nullptr);
    return SQLITE_OK;
}

// Lives in the same test program as the parent test and skips itself unless the environment names
// a data folder, so an ordinary run passes it by.
TEST(PeriodWorkKillChild, RunUntilKilled)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString dataDir = env.value(QStringLiteral("YCB_PERIOD_KILL_DATA"));
    if (dataDir.isEmpty())
        GTEST_SKIP() << "run by the kill tests only";
    gKillAfter = env.value(QStringLiteral("YCB_PERIOD_KILL_AFTER")).toInt();
    const bool recalc = env.value(QStringLiteral("YCB_PERIOD_KILL_WORK")) == QLatin1String("recalc");
    // Has to come before the server is created: connections opened earlier would carry no trace,
    // and the process would never be killed.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(installKillHandler));
    server::setLogEnabled(false);
    server::Server s(dataDir);
    posttest::BillClient c(std::make_unique<wire::InProcessChannel>(s.openInProcessSession()));
    ASSERT_TRUE(c.login());
    // Counting begins here, right before the one call that is to be interrupted.
    gArmed = true;
    const QVariantList r = recalc ? c.call(1330, {kAdmin, kCompany, -1, 1, QString(), 0}) : c.call(1215, {kAdmin, kCompany, 1, 1, 0});
    gArmed = false;
    // Reached when the work needs fewer statements than the given count. The parent then fails,
    // and the count left over shows by how much its number is too high.
    std::fprintf(stderr, "the work finished before the kill: %s, %d statements to spare\n", qPrintable(r.value(r.size() - 1).toString()),
                 gKillAfter);
}

// Runs the work ("year" or "recalc") in a child process that kills itself with SIGKILL when the
// work starts its `killAfter`-th statement; the child must really die.
void PeriodWork::runKilledChild(const char* work, int killAfter)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child works on the very data folder that the parent's server has open, so the parent
    // sees whatever the killed process left in the file.
    env.insert(QStringLiteral("YCB_PERIOD_KILL_DATA"), tmp.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("YCB_PERIOD_KILL_AFTER"), QString::number(killAfter));
    env.insert(QStringLiteral("YCB_PERIOD_KILL_WORK"), QLatin1String(work));
    child.setProcessEnvironment(env);
    // Passes the child's error output through, so the message about statements to spare shows up
    // in the parent's run.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same test program again through Linux's /proc, with a filter that picks the
    // child's test alone.
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=PeriodWorkKillChild.RunUntilKilled")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Qt reports CrashExit for a process ended by a signal. A normal exit means that the kill
    // never came, and the comparison after it would prove nothing.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child ran to the end instead of being killed";
}

TEST_F(PeriodWork, AYearCloseKilledHalfWayLeavesTheSetAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    ASSERT_NO_FATAL_FAILURE(addBillLinks());
    // The same digest serves all the rounds: each kill must leave the set as it was, so the next
    // round starts from the same state.
    const QString before = setDigest(db->handle());
    // Early, middle and late among the year close's statements (some 225, its commit the last),
    // among them the stretch that deletes the bills' linked rows.
    for (int killAfter : {5, 30, 60, 88, 120, 160, 200, 225}) {
        // The number shows in a failure which point of the close was hit. At the last one the
        // process dies as the commit starts, with the work done but not yet in force.
        SCOPED_TRACE(killAfter);
        ASSERT_NO_FATAL_FAILURE(runKilledChild("year", killAfter));
        EXPECT_EQ(setDigest(db->handle()), before);
        // Looks at the links row by row, where the digest mostly has counts, in case the kill left
        // bills and their linked rows apart.
        EXPECT_EQ(danglingBillRows(db->handle()).join(u' ').toStdString(), std::string());
        posttest::expectInvariants(*db);
    }
    // And the year close itself still runs to its end afterwards.
    EXPECT_EQ(run(1215, {kAdmin, kCompany, 1, 1, 0}), 0);
    // A finished close must change the digest; this shows that the equal digests above were not
    // due to a text that misses the close's work.
    EXPECT_NE(setDigest(db->handle()), before);
    EXPECT_EQ(danglingBillRows(db->handle()).join(u' ').toStdString(), std::string());
}

TEST_F(PeriodWork, ARecalculationKilledHalfWayLeavesTheCachesAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(postSomeBills());
    const QString posted = caches();
    // The caches are spoiled first, because a recalculation of sound ones changes nothing, and a
    // half-finished run could then not be told from none.
    exec(QStringLiteral("UPDATE AAAAAEY SET SumTo = 0"));
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo = SumTo + 1"));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 1"));
    // Kept apart from the posted state: after each kill the caches must still be wrong in just
    // this way, and only the full run at the end may bring the posted figures back.
    const QString broken = caches();
    // Some 33 statements, the commit the last.
    for (int killAfter : {4, 15, 25, 32}) {
        SCOPED_TRACE(killAfter);
        // The child's work is now the plain recalculation, which deletes no bills and takes far
        // fewer statements than a year close, hence the smaller counts.
        ASSERT_NO_FATAL_FAILURE(runKilledChild("recalc", killAfter));
        EXPECT_EQ(caches(), broken) << "all of it or none";
    }
    EXPECT_EQ(run(1330, {kAdmin, kCompany, -1, 1, QString(), 0}), 0);
    // The full run repairs the caches after four killed ones, so the kills left neither a lock nor
    // a half-written state that stands in its way.
    EXPECT_EQ(caches(), posted);
}

} // namespace
