// The trade journals, the period analysis, the sales distribution, the business results and the
// single goods and partner lookups over an in-process connection, on bills that real postings
// wrote: the journals list exactly the posted lines, the months of a year sum to the year, the
// reversed bills, filters, operator and cost rights, and the refused requests.
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>

namespace salesreportstest {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }

class SalesReports : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("二号仓")}}, &second);
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("张三")}, {QStringLiteral("SaleBounty"), 10}}, &clerkEmployee);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Bought at 5 and 2 into both warehouses; sold on the first of the year and today (one
        // sale reversed, one return), one sale from the second warehouse, a sale on credit.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}, 30).code, 0);
        ASSERT_EQ(client->sendBill(112, md.supplier, second, {{md.goods[0], 10, 5, 50}}).code, 0);
        ASSERT_EQ(postOn(firstDay(), 115, md.customer, md.warehouse, {{md.goods[0], 2, 10, 20}}), 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40, 6.8}, {md.goods[1], 3, 4, 12}}, 20).code, 0);
        ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 5, 10, 50}}, 0, &reversed).code, 0);
        ASSERT_EQ(client->reverse(reversed).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, second, {{md.goods[0], 3, 9, 27}}).code, 0);
    }

    qint64 postOn(const QString& date, int type, const QString& partner, const QString& stock, const QList<GoodsLine>& lines)
    {
        double total = 0;
        for (const GoodsLine& g : lines)
            total += g.amount;
        const qint64 id = client->saveMaster(type, 3, partner, stock, total, 0, date);
        if (id <= 0)
            return id;
        for (const GoodsLine& g : lines)
            if (const qint64 r = client->saveGoodsLine(id, type, partner, stock, g); r < 0)
                return r;
        return client->post(id, type).code;
    }

    using Result = Rows;

    Result run(wire::Channel& ch, const QString& name, const QVariantList& args, const QString& provider = QStringLiteral("QueryProvider"))
    {
        return withRows(ch, named(ch, name, args), provider);
    }

    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
    static QString firstDay() { return QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate); }
    static double sum(const Result& r, const char* field)
    {
        double s = 0;
        for (const QVariantMap& m : r.rows)
            s += m.value(QLatin1String(field)).toDouble();
        return s;
    }

    QVariantList journalArgs(const QString& who, const char* kind, int billType = 0, const char* red = "All", const QString& op = posttest::kAdmin,
                             const QString& begin = firstDay()) const
    {
        return {who, QString(), 1, QString::fromLatin1(kind), begin, today(), QString(), QString(), QString(), QString(), billType, -1,
                QString::fromLatin1(red), op, 0};
    }
    // Copies of a sold line of the first goods, each with the next BillDetailID and the ID of a
    // goods that is not in the goods table: before, between and after the goods sold.
    void addOrphanLines()
    {
        ASSERT_LT(md.goods[0], md.goods[1]);
        for (const QString& orphan : {QStringLiteral("0"), md.goods[0] + QStringLiteral("5"), md.goods[1] + QStringLiteral("5")}) {
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS orphan_line AS SELECT * FROM AAAAABB WHERE 0")));
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM orphan_line")));
            store::Stmt keep(db->handle(), QStringLiteral("INSERT INTO orphan_line SELECT * FROM AAAAABB WHERE BillDetailID = "
                                                          "(SELECT MIN(BillDetailID) FROM AAAAABB WHERE WareID = ? AND Orientation = 1001)"));
            keep.bindAll({md.goods[0]});
            ASSERT_FALSE(keep.step());
            store::Stmt set(db->handle(), QStringLiteral("UPDATE orphan_line SET BillDetailID = NULL, WareID = ?"));
            set.bindAll({orphan});
            ASSERT_FALSE(set.step());
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABB SELECT * FROM orphan_line")));
        }
    }
    double scalar(const QString& sql) const
    {
        store::Stmt q(db->handle(), sql);
        return q.step() ? q.real(0) : -1;
    }

    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& rights)
    {
        return loginClerk(rights);
    }

    posttest::MasterData md;
    QString second, clerkEmployee;
    std::unique_ptr<BillClient> client;
    std::unique_ptr<wire::Channel> admin;
};

// The sales journal lists every posted goods line of the sales types once, as sold (returns
// negative), the reversed bill and its red copy marked "T" and left out with "nored"; one bill
// type narrows it; the purchase journal lists the purchase lines.
TEST_F(SalesReports, JournalLinesAreThePostedLines)
{
    const QString sales = QStringLiteral(
        "SELECT %1 FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID WHERE M.Draft = 2 AND L.Orientation = 1001 "
        "AND M.BillType IN (115, 116, 120, 121, 152, 166, 226, 227)%2");
    const Result all = run(*admin, QStringLiteral("SrvTradeJournal"), journalArgs(posttest::kAdmin, "S"));
    ASSERT_EQ(all.code, 0) << all.error.toStdString();
    EXPECT_EQ(all.rows.size(), int(scalar(sales.arg(QStringLiteral("COUNT(*)"), QString()))));
    EXPECT_EQ(all.rows.size(), 7); // 1 + 2 + 1 + the reversed one and its red copy + 1
    EXPECT_DOUBLE_EQ(sum(all, "Quantity"), -scalar(sales.arg(QStringLiteral("SUM(L.Quantity)"), QString())));
    EXPECT_DOUBLE_EQ(sum(all, "Quantity"), 2 + 4 + 3 - 1 + 3);
    int red = 0;
    for (const QVariantMap& m : all.rows)
        red += m.value(QStringLiteral("OldAbolish")).toString() == QLatin1String("T");
    EXPECT_EQ(red, 2);
    const Result noRed = run(*admin, QStringLiteral("SrvTradeJournal"), journalArgs(posttest::kAdmin, "S", 0, "nored"));
    ASSERT_EQ(noRed.code, 0);
    EXPECT_EQ(noRed.rows.size(), 5);
    EXPECT_DOUBLE_EQ(sum(noRed, "DiscountSumTo"), 20 + 40 + 12 - 10 + 27);
    // The profit of each line: its amount less its cost at 5 and 2.
    EXPECT_DOUBLE_EQ(sum(noRed, "Profit"), (20 - 10) + (40 - 20) + (12 - 6) - (10 - 5) + (27 - 15));
    const Result returns = run(*admin, QStringLiteral("SrvTradeJournal"), journalArgs(posttest::kAdmin, "S", 116));
    ASSERT_EQ(returns.code, 0);
    ASSERT_EQ(returns.rows.size(), 1);
    EXPECT_DOUBLE_EQ(returns.rows[0].value(QStringLiteral("Quantity")).toDouble(), -1);
    EXPECT_EQ(returns.rows[0].value(QStringLiteral("ClientName")).toString(), u("客户甲"));
    const Result ofToday = run(*admin, QStringLiteral("SrvTradeJournal"), journalArgs(posttest::kAdmin, "S", 0, "nored", posttest::kAdmin, today()));
    EXPECT_EQ(ofToday.rows.size(), noRed.rows.size() - (firstDay() == today() ? 0 : 1));
    const Result buys = run(*admin, QStringLiteral("SrvTradeJournal"), journalArgs(posttest::kAdmin, "B"));
    ASSERT_EQ(buys.code, 0);
    EXPECT_EQ(buys.rows.size(), int(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAP L JOIN AAAAABG M ON M.BillID = L.BillID "
                                                          "WHERE M.Draft = 2 AND L.Orientation = 1001"))));
    EXPECT_DOUBLE_EQ(sum(buys, "Quantity"), 50);
    EXPECT_DOUBLE_EQ(sum(buys, "SumTo"), 190);
}

// An operator without right 558 sees only his own bills whatever he sends; without right 529
// the costs and profits of sales and the prices of purchases stay back.
TEST_F(SalesReports, JournalOperatorAndCostRights)
{
    auto ch = clerk({{431, 1}, {432, 1}});
    const Result mine = run(*ch, QStringLiteral("SrvTradeJournal"), journalArgs(QStringLiteral("00001"), "S"));
    ASSERT_EQ(mine.code, 0) << mine.error.toStdString();
    EXPECT_TRUE(mine.rows.isEmpty());
    // Every operator's with 558; the costs stay 0 without 529.
    auto seer = clerk({{431, 1}, {432, 1}, {558, 1}});
    const Result all = run(*seer, QStringLiteral("SrvTradeJournal"), journalArgs(QStringLiteral("00001"), "S"));
    ASSERT_EQ(all.code, 0);
    EXPECT_EQ(all.rows.size(), 7);
    EXPECT_DOUBLE_EQ(sum(all, "CostSumTo"), 0);
    EXPECT_DOUBLE_EQ(sum(all, "Profit"), 0);
    EXPECT_NE(sum(all, "DiscountSumTo"), 0);
    const Result buys = run(*seer, QStringLiteral("SrvTradeJournal"), journalArgs(QStringLiteral("00001"), "B"));
    ASSERT_EQ(buys.code, 0);
    EXPECT_DOUBLE_EQ(sum(buys, "Price") + sum(buys, "SumTo") + sum(buys, "TaxSumTo"), 0);
    EXPECT_DOUBLE_EQ(sum(buys, "Quantity"), 50);
}

// Malformed requests answer -1 and prepare nothing; a report right missing is refused.
TEST_F(SalesReports, RefusedRequests)
{
    const QString a = posttest::kAdmin;
    const QDate d = QDate::currentDate();
    struct Case {
        const char* what;
        const char* method;
        QVariantList args;
    } cases[] = {
        {"journal of an unknown kind", "SrvTradeJournal", {a, QString(), 1, u("X"), today(), today(), QString(), QString(), QString(), QString(), 0, -1, u("All"), a, 0}},
        {"journal without a first day", "SrvTradeJournal", {a, QString(), 1, u("S"), u(""), today(), QString(), QString(), QString(), QString(), 0, -1, u("All"), a, 0}},
        {"journal of a bill type not its own", "SrvTradeJournal", {a, QString(), 1, u("S"), today(), today(), QString(), QString(), QString(), QString(), 112, -1, u("All"), a, 0}},
        {"analysis of month 13", "SrvSalePeriodAnalyse", {a, QString(), u("M"), d.year(), 13, u("13"), QString(), QString(), QString(), 0}},
        {"analysis of an unknown kind", "SrvSalePeriodAnalyse", {a, QString(), u("Q"), d.year(), 1, u(""), QString(), QString(), QString(), 0}},
        {"analysis of a day that is no date", "SrvSalePeriodAnalyse", {a, QString(), u("D"), d.year(), 1, u("2024-02-30"), QString(), QString(), QString(), 0}},
        {"distribution without a last day", "SrvSaleDistribute", {a, QString(), 1, today(), u("x"), 0}},
        {"results of an unknown mode", "SrvBusinessResult", {a, QString(), u("00000"), today(), today(), u("Z"), 0}},
        {"lookup of a goods class", "SrvSingleWareLookup", {a, QString(), 1, u("00000"), 0, 0}},
        {"lookup of an unknown goods", "SrvSingleWareLookup", {a, QString(), 1, u("nope"), 0, 0}},
        {"lookup of an unknown partner", "SrvSingleClientLookup", {a, QString(), u("nope"), 0, 0, 0, 0}},
        {"lookup of no partner", "SrvSingleClientLookup", {a, QString(), u(""), 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Result r = run(*admin, QLatin1String(c.method), c.args);
        EXPECT_TRUE(r.error.isEmpty()) << c.what;
        EXPECT_EQ(r.code, -1) << c.what;
        EXPECT_TRUE(r.rows.isEmpty()) << c.what;
    }
    // Each report's right, decided here.
    auto ch = clerk({{529, 1}});
    const QString who = QStringLiteral("00001");
    const struct {
        const char* method;
        QVariantList args;
    } refused[] = {
        {"SrvTradeJournal", journalArgs(who, "S")},
        {"SrvTradeJournal", journalArgs(who, "O")},
        {"SrvSalePeriodAnalyse", {who, QString(), u("Y"), d.year(), 1, u(""), QString(), QString(), QString(), 0}},
        {"SrvSaleDistribute", {who, QString(), 1, today(), today(), 0}},
        {"SrvBusinessResult", {who, QString(), u("00000"), today(), today(), u("B"), 0}},
        {"SrvSingleWareLookup", {who, QString(), 1, md.goods[0], 0, 0}},
        {"SrvSingleClientLookup", {who, QString(), md.customer, 0, 0, 0, 0}},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(run(*ch, QLatin1String(c.method), c.args).error.isEmpty()) << c.method;
    // Nor another operator's ID.
    EXPECT_FALSE(run(*ch, QStringLiteral("SrvTradeJournal"), journalArgs(a, "S")).error.isEmpty());
}

// The months of the year sum to the year and each month to its days, in the goods sales
// statistics and in the business analysis; a day lists its sales bills.
TEST_F(SalesReports, MonthsSumToTheYear)
{
    const QDate d = QDate::currentDate();
    const auto goods = [&](const char* kind, int month) {
        return run(*admin, QStringLiteral("SrvGoodsSaleStat"), {posttest::kAdmin, QString(), 1, QString::number(d.year()), u(kind), d.year(), month,
                                                              QString(), QString(), QString(), QString(), 0});
    };
    const auto analysis = [&](const char* kind, int month, const QString& day = QString()) {
        return run(*admin, QStringLiteral("SrvSalePeriodAnalyse"), {posttest::kAdmin, QString(), u(kind), d.year(), month,
                                                                  kind == QByteArray("M") ? QString::number(month) : day, QString(), QString(), QString(), 0});
    };
    const Result year = goods("Y", 1);
    ASSERT_GE(year.code, 1);
    const Result yearAnalysis = analysis("Y", 1);
    ASSERT_GE(yearAnalysis.code, 1);
    const double income = 20 + 40 + 12 - 10 + 27;
    EXPECT_DOUBLE_EQ(sum(year, "XSSumTo"), income);
    EXPECT_DOUBLE_EQ(sum(yearAnalysis, "SumTo"), income);
    double months = 0, monthsAnalysis = 0;
    for (int m = 1; m <= 12; ++m) {
        const Result month = goods("M", m);
        ASSERT_GE(month.code, 0) << m;
        months += sum(month, "XSSumTo");
        double inYear = 0;
        for (const QVariantMap& r : year.rows)
            if (r.value(QStringLiteral("Month1")).toInt() == m)
                inYear = r.value(QStringLiteral("XSSumTo")).toDouble();
        EXPECT_DOUBLE_EQ(sum(month, "XSSumTo"), inYear) << m;
        const Result a = analysis("M", m);
        ASSERT_GE(a.code, 0) << m;
        monthsAnalysis += sum(a, "SumTo");
        double aYear = 0;
        for (const QVariantMap& r : yearAnalysis.rows)
            if (r.value(QStringLiteral("Period")).toInt() == m)
                aYear = r.value(QStringLiteral("SumTo")).toDouble();
        EXPECT_DOUBLE_EQ(sum(a, "SumTo"), aYear) << m;
    }
    EXPECT_DOUBLE_EQ(months, income);
    EXPECT_DOUBLE_EQ(monthsAnalysis, income);
    // Today: the three unreversed bills of the day, each once with its number; the purchases
    // and what was paid on them, the sales receipts; the goods and bills counted.
    // The bill window numbers its bills; these were posted without.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET Number = 'XS' || BillID")));
    const Result day = analysis("D", 1, today());
    const int todaysBills = firstDay() == today() ? 4 : 3;
    ASSERT_EQ(day.code, todaysBills);
    for (const QVariantMap& r : day.rows)
        EXPECT_TRUE(r.value(QStringLiteral("Period")).toString().startsWith(QLatin1String("XS")));
    const Result month = analysis("M", d.month());
    ASSERT_GE(month.code, 1);
    QVariantMap t;
    for (const QVariantMap& r : month.rows)
        if (r.value(QStringLiteral("Period")).toString() == today())
            t = r;
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("ClientCount")).toDouble(), todaysBills);
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("WareCount")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("BuyCostSumTo")).toDouble(), 190);
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("BuyPayment")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("SellGathering")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(t.value(QStringLiteral("ProfitSumTo")).toDouble(),
                     t.value(QStringLiteral("SumTo")).toDouble() - t.value(QStringLiteral("CostSumTo")).toDouble());
}

// The business analysis of a year or a month adds the sales lines up in one pass: per period
// the same sums and counts as the statement that joined the bill and the goods to each line,
// for all warehouses and for one.
TEST_F(SalesReports, PeriodSalesMatchTheStatementThatJoinedEachLine)
{
    // Lines of goods missing from the goods table count as goods of no class.
    ASSERT_NO_FATAL_FAILURE(addOrphanLines());
    const QDate d = QDate::currentDate();
    const struct {
        const char* kind;
        const char* key;
        QString begin, end, stock;
    } cases[] = {{"Y", "CAST(substr(M.Date, 6, 2) AS INTEGER)", firstDay(), QDate(d.year(), 12, 31).toString(Qt::ISODate), QString()},
                 {"Y", "CAST(substr(M.Date, 6, 2) AS INTEGER)", firstDay(), QDate(d.year(), 12, 31).toString(Qt::ISODate), second},
                 {"M", "substr(M.Date, 1, 10)", QDate(d.year(), d.month(), 1).toString(Qt::ISODate),
                  QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1).toString(Qt::ISODate), QString()}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.stock.toStdString());
        store::Stmt q(db->handle(), QStringLiteral("SELECT %1, 0.0 + SUM(0.0 - L.TaxSumTo), 0.0 + SUM(0.0 - L.DiscountSumTo), 0.0 + SUM(0.0 - L.CostSumTo), "
                                                   "COUNT(DISTINCT M.BillID), COUNT(DISTINCT W.ParentID), COUNT(DISTINCT L.WareID) "
                                                   "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID "
                                                   "WHERE M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') "
                                                   "AND M.BillType IN (115, 116, 120, 121, 152, 166, 226, 227) AND IFNULL(L.WareID, '') <> '' "
                                                   "AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120)) AND M.Date >= ? AND M.Date < ? "
                                                   "AND (? = '' OR L.StockID = ?) GROUP BY 1 ORDER BY 1")
                                        .arg(QLatin1String(k.key)));
        q.bindAll({k.begin, QDate::fromString(k.end, Qt::ISODate).addDays(1).toString(Qt::ISODate), k.stock, k.stock});
        const Result r = run(*admin, QStringLiteral("SrvSalePeriodAnalyse"),
                             {posttest::kAdmin, QString(), u(k.kind), d.year(), d.month(), QString(), QString(), QString(), k.stock, 0});
        ASSERT_GE(r.code, 1) << r.error.toStdString();
        int periods = 0;
        for (; q.step(); ++periods) {
            QVariantMap row;
            for (const QVariantMap& m : r.rows)
                if (m.value(QStringLiteral("Period")).toString() == q.text(0))
                    row = m;
            SCOPED_TRACE(q.text(0).toStdString());
            ASSERT_FALSE(row.isEmpty());
            EXPECT_EQ(row.value(QStringLiteral("TaxSumTo")).toDouble(), q.real(1));
            EXPECT_EQ(row.value(QStringLiteral("SumTo")).toDouble(), q.real(2));
            EXPECT_EQ(row.value(QStringLiteral("CostSumTo")).toDouble(), q.real(3));
            EXPECT_EQ(row.value(QStringLiteral("ClientCount")).toLongLong(), q.integer(4));
            EXPECT_EQ(row.value(QStringLiteral("ClassCount")).toLongLong(), q.integer(5));
            EXPECT_EQ(row.value(QStringLiteral("WareCount")).toLongLong(), q.integer(6));
        }
        EXPECT_GE(periods, 1);
    }
}

// The sales, the purchases and the money of the business analysis are summed apart and then
// added up per period: every column of the year is the sum of its months, a period is one row
// however many of the parts it has, and read in ranges at once on the session's spare
// connections the rows are the same, for all warehouses and for one.
TEST_F(SalesReports, PeriodAnalysisAddsItsPartsUpPerPeriod)
{
    const QDate d = QDate::currentDate();
    // The goods and class counts are of distinct goods, which a month does not add up from its days.
    const char* const columns[] = {"TaxSumTo",     "SumTo",      "CostSumTo", "ProfitSumTo", "SellGathering", "Gathering", "ClientCount",
                                   "BuyCostSumTo", "BuyPayment", "Payment",   "SellFee",     "Earning",       "PayOut"};
    const auto once = [](QSet<QString>& seen, const QString& period) {
        const bool fresh = !seen.contains(period);
        seen.insert(period);
        return fresh;
    };
    for (const QString& stock : {QString(), second}) {
        SCOPED_TRACE(stock.toStdString());
        const auto analysis = [&](const char* kind, int month) {
            return run(*admin, QStringLiteral("SrvSalePeriodAnalyse"),
                       {posttest::kAdmin, QString(), u(kind), d.year(), month, QString(), QString(), QString(), stock, 0});
        };
        const Result year = analysis("Y", 1);
        ASSERT_GE(year.code, 1) << year.error.toStdString();
        QSet<QString> periods;
        for (const QVariantMap& r : year.rows)
            EXPECT_TRUE(once(periods, r.value(QStringLiteral("Period")).toString()));
        std::vector<double> months(std::size(columns), 0.0);
        for (int m = 1; m <= 12; ++m) {
            const Result month = analysis("M", m);
            ASSERT_GE(month.code, 0) << m;
            QSet<QString> days;
            for (const QVariantMap& r : month.rows)
                EXPECT_TRUE(once(days, r.value(QStringLiteral("Period")).toString())) << m;
            EXPECT_EQ(month.rows.isEmpty(), !periods.contains(QString::number(m))) << m;
            for (size_t i = 0; i < std::size(columns); ++i)
                months[i] += sum(month, columns[i]);
        }
        for (size_t i = 0; i < std::size(columns); ++i)
            EXPECT_NEAR(sum(year, columns[i]), months[i], 1e-9) << columns[i];
        EXPECT_NE(sum(year, "BuyCostSumTo"), 0);
        EXPECT_NE(sum(year, "SumTo"), 0);
        // Read in ranges that split the bills and the goods, row for row the same.
        const Result month = analysis("M", d.month());
        const server::md::ScopedBillRangesFrom ranges(1);
        EXPECT_EQ(analysis("Y", 1).rows, year.rows);
        EXPECT_EQ(analysis("M", d.month()).rows, month.rows);
    }
}

// The quantities sold per way out: each warehouse the operator sees in its pair, in SelfID
// order; a period without sales answers -100.
TEST_F(SalesReports, SaleDistributionPerWarehouse)
{
    const Result r = run(*admin, QStringLiteral("SrvSaleDistribute"), {posttest::kAdmin, QString(), 1, firstDay(), today(), 0});
    ASSERT_EQ(r.code, 2) << r.error.toStdString();
    const int first = md.warehouse < second ? 1 : 2;
    const QString q1 = QStringLiteral("Q%1").arg(first), q2 = QStringLiteral("Q%1").arg(3 - first);
    double mainQty = 0, secondQty = 0;
    for (const QVariantMap& m : r.rows) {
        mainQty += m.value(q1).toDouble();
        secondQty += m.value(q2).toDouble();
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("jzxQuantity")).toDouble(), 0);
    }
    EXPECT_DOUBLE_EQ(mainQty, 2 + 4 + 3 - 1);
    EXPECT_DOUBLE_EQ(secondQty, 3);
    // Row for row what the statement that joined the bill and the goods to each line summed.
    store::Stmt q(db->handle(), QStringLiteral("SELECT W.IndexID, 0.0 - SUM(CASE WHEN M.BillType = 166 THEN L.Quantity ELSE 0 END), "
                                               "0.0 - SUM(CASE WHEN M.BillType NOT IN (152, 166) AND L.StockID = ?1 THEN L.Quantity ELSE 0 END), "
                                               "0.0 - SUM(CASE WHEN M.BillType NOT IN (152, 166) AND L.StockID = ?1 THEN L.ReferQuantity ELSE 0 END) "
                                               "FROM AAAAABB L CROSS JOIN AAAAABG M ON M.BillID = L.BillID JOIN AAAAAFT W ON W.SelfID = L.WareID "
                                               "WHERE M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') "
                                               "AND M.BillType IN (115, 116, 120, 121, 152, 166, 226, 227) AND IFNULL(L.WareID, '') <> '' "
                                               "AND (L.Orientation = 1001 OR (L.Orientation = 1002 AND M.BillType = 120)) AND M.Date >= ?2 AND M.Date < ?3 "
                                               "GROUP BY W.IndexID ORDER BY W.IndexID"));
    q.bindAll({md.warehouse, firstDay(), QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    int i = 0;
    for (; q.step(); ++i) {
        ASSERT_LT(i, r.rows.size());
        const QVariantMap& m = r.rows[i];
        EXPECT_EQ(m.value(QStringLiteral("IndexID")).toLongLong(), q.integer(0)) << i;
        EXPECT_EQ(m.value(QStringLiteral("jzxQuantity")).toDouble(), q.real(1)) << i;
        EXPECT_EQ(m.value(q1).toDouble(), q.real(2)) << i;
        EXPECT_EQ(m.value(QStringLiteral("R%1").arg(first)).toDouble(), q.real(3)) << i;
    }
    EXPECT_EQ(i, r.rows.size());
    // Lines of goods that are not in the goods table, before, between and after the goods sold,
    // join nothing: the rows stay what they were and every goods sold still finds its own.
    ASSERT_NO_FATAL_FAILURE(addOrphanLines());
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABB L LEFT JOIN AAAAAFT W ON W.SelfID = L.WareID WHERE W.SelfID IS NULL")), 3);
    const Result again = run(*admin, QStringLiteral("SrvSaleDistribute"), {posttest::kAdmin, QString(), 1, firstDay(), today(), 0});
    ASSERT_EQ(again.code, r.code);
    EXPECT_EQ(again.rows, r.rows);
    EXPECT_EQ(run(*admin, QStringLiteral("SrvSaleDistribute"), {posttest::kAdmin, QString(), 1, u("2001-01-01"), u("2001-01-31"), 0}).code, -100);
}

// Per partner and per employee the sales, their cost and the receipts; per deliverer one row per
// bill that names them; the commissions at the employee's rate.
TEST_F(SalesReports, BusinessResultsPerPartnerEmployeeAndDeliverer)
{
    const auto results = [&](const char* mode) {
        return run(*admin, QStringLiteral("SrvBusinessResult"), {posttest::kAdmin, QString(), u("00000"), firstDay(), today(), u(mode), 0});
    };
    const Result partners = results("B");
    ASSERT_EQ(partners.code, 1) << partners.error.toStdString();
    EXPECT_DOUBLE_EQ(partners.rows[0].value(QStringLiteral("Sell")).toDouble(), 89);
    EXPECT_DOUBLE_EQ(partners.rows[0].value(QStringLiteral("xscb")).toDouble(), 10 + 20 + 6 - 5 + 15);
    EXPECT_DOUBLE_EQ(partners.rows[0].value(QStringLiteral("hkSumTo")).toDouble(), 20);
    // The day's sale on credit handled by the employee, carried by two deliverers.
    store::Stmt set(db->handle(), QStringLiteral("UPDATE AAAAABG SET PersonID = ?, MemoOne = ? WHERE BillID = (SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115)"));
    set.bindAll({clerkEmployee, u("李四,王五")});
    set.step();
    const Result employees = results("E");
    ASSERT_GE(employees.code, 1);
    const int index = int(scalar(QStringLiteral("SELECT IndexID FROM AAAAADG WHERE SelfID = '%1'").arg(clerkEmployee)));
    QVariantMap e;
    for (const QVariantMap& m : employees.rows)
        if (m.value(QStringLiteral("IndexID")).toInt() == index)
            e = m;
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("Sell")).toDouble(), 27);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("SaleSumBounty")).toDouble(), 2.7);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("ProfitSumBounty")).toDouble(), 1.2);
    const Result deliverers = results("M");
    ASSERT_EQ(deliverers.code, 1);
    EXPECT_EQ(deliverers.rows[0].value(QStringLiteral("MemoOne")).toString(), u("李四,王五"));
    EXPECT_DOUBLE_EQ(deliverers.rows[0].value(QStringLiteral("Sell")).toDouble(), 27);
    EXPECT_GT(deliverers.rows[0].value(QStringLiteral("BillID")).toLongLong(), 0);

    // Without the cost right: no cost, no profit commission, the other commissions as they are.
    auto clerk = loginClerk({{433, 1}});
    for (const char* mode : {"E", "M"}) {
        const Result r = run(*clerk, QStringLiteral("SrvBusinessResult"), {u("00001"), QString(), u("00000"), firstDay(), today(), u(mode), 0});
        ASSERT_GE(r.code, 1) << mode;
        QVariantMap m = r.rows[0];
        for (const QVariantMap& row : r.rows)
            if (*mode == 'M' || row.value(QStringLiteral("IndexID")).toInt() == index)
                m = row;
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("xscb")).toDouble(), 0) << mode;
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("ProfitSumBounty")).toDouble(), 0) << mode;
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("SaleSumBounty")).toDouble(), 2.7) << mode;
    }
}

// One goods: its stock over the warehouses, the sale prices before the purchase prices; one
// partner: its receivable and its bills; the purchase figures stay back without right 529.
TEST_F(SalesReports, SingleGoodsAndPartner)
{
    // The bill window sends the price after discount with each line.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAAP SET DiscountPrice = Price; UPDATE AAAAABB SET DiscountPrice = Price")));
    const Result w = run(*admin, QStringLiteral("SrvSingleWareLookup"), {posttest::kAdmin, QString(), 1, md.goods[0], 0, 0});
    ASSERT_EQ(w.code, 0) << w.error.toStdString();
    EXPECT_DOUBLE_EQ(w.reply.value(4).toDouble(), 30 - (2 + 4 - 1 + 3));
    ASSERT_EQ(w.rows.size(), 8);
    // Six sales lines (the reversed sale and its red copy among them), then the two purchases.
    for (int i = 0; i < w.rows.size(); ++i)
        EXPECT_EQ(w.rows[i].value(QStringLiteral("jglx")).toString(), i < 6 ? u("售价") : u("进价")) << i;
    EXPECT_DOUBLE_EQ(w.rows.last().value(QStringLiteral("Discountprice")).toDouble(), 5);
    const Result p = run(*admin, QStringLiteral("SrvSingleClientLookup"), {posttest::kAdmin, QString(), md.customer, 0, 0, 0, 0});
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.reply.value(4).toInt(), 0);
    EXPECT_GT(p.reply.value(5).toDouble(), 0);
    EXPECT_EQ(p.rows.size(), 6);
    auto ch = clerk({{453, 1}});
    const Result masked = run(*ch, QStringLiteral("SrvSingleWareLookup"), {QStringLiteral("00001"), QString(), 1, md.goods[0], 0, 0});
    ASSERT_EQ(masked.code, 0);
    EXPECT_DOUBLE_EQ(masked.rows.last().value(QStringLiteral("Discountprice")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(masked.rows.last().value(QStringLiteral("SumTo")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(masked.rows.first().value(QStringLiteral("Discountprice")).toDouble(),
                     w.rows.first().value(QStringLiteral("Discountprice")).toDouble());
}

} // namespace salesreportstest
