// The department and area sales statistics over an in-process connection, on bills that real
// postings wrote: the sums per department and per partner against the posted lines, the row of
// the lines without a department, the period and company bounds, a reversal, the refused
// requests and the costs kept back without the cost right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>

namespace salesstatsmoretest {

using posttest::BillClient;

QString u(const char* s) { return QString::fromUtf8(s); }

class SalesStatsMore : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("销售一部")}, {QStringLiteral("CodeName"), u("01")}}, &dep1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABS"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("销售二部")}, {QStringLiteral("CodeName"), u("02")}}, &dep2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAAJ"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("华东")}}, &east);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("东方客户")}, {QStringLiteral("AreaID"), east}}, &eastern);
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        admin = login(posttest::kAdmin, QString());
        // Bought at 5 and 2; sold by the first department (one sale reversed), returned, sold
        // without a department; a purchase by the department does not count.
        client->department = dep1;
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40, 6.8}, {md.goods[1], 3, 4, 12}}).code, 0);
        ASSERT_EQ(client->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(client->sendBill(115, eastern, md.warehouse, {{md.goods[0], 5, 10, 50}}, 0, &reversed).code, 0);
        ASSERT_EQ(client->reverse(reversed).code, 0);
        client->department.clear();
        ASSERT_EQ(client->sendBill(115, eastern, md.warehouse, {{md.goods[1], 2, 5, 10}}).code, 0);
    }

    using Result = Rows;

    Result run(wire::Channel& ch, const QString& name, const QVariantList& args, const QString& provider)
    {
        return withRows(ch, named(ch, name, args), provider);
    }

    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    Result departments(wire::Channel& ch, const QString& company = QString(), const QString& begin = today(), const QString& end = today())
    {
        return run(ch, QStringLiteral("SrvDepartmentSaleStat"), {user(ch), company, begin, end, 0}, QStringLiteral("QueryProvider2"));
    }
    QVariantList areaArgs(const QString& who, const QString& code = QStringLiteral("Z"), const QString& begin = today()) const
    {
        QVariantList a{who, QString(), 1, code};
        for (int i = 0; i < 9; ++i)
            a << 0;
        a << QStringLiteral("0000100001");
        for (int i = 0; i < 5; ++i)
            a << QStringLiteral("00000");
        a << QStringLiteral("00000") << QString() << QStringLiteral("00000") << begin << today() << -1 << 0 << 0;
        return a;
    }
    QString user(wire::Channel& ch) const { return &ch == clerkChannel ? QStringLiteral("00001") : posttest::kAdmin; }

    static QVariantMap rowBy(const Result& r, const char* field, const QString& value)
    {
        for (const QVariantMap& m : r.rows)
            if (m.value(QLatin1String(field)).toString() == value)
                return m;
        return {};
    }

    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& rights)
    {
        auto ch = loginClerk(rights);
        clerkChannel = ch.get();
        return ch;
    }

    posttest::MasterData md;
    QString dep1, dep2, east, eastern;
    std::unique_ptr<BillClient> client;
    wire::Channel* clerkChannel = nullptr;
};

// Per department the sales less the return, the reversed sale gone; a department without sales
// has zeros; the sale without a department is the row "其他"; the purchase counts nowhere.
TEST_F(SalesStatsMore, DepartmentSalesSumThePostedSalesLines)
{
    const Result r = departments(*admin);
    ASSERT_EQ(r.code, 3) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    const QVariantMap one = rowBy(r, "SelfID", dep1), two = rowBy(r, "SelfID", dep2), rest = rowBy(r, "SelfID", u("000"));
    EXPECT_EQ(one.value(QStringLiteral("LongName")).toString(), u("销售一部"));
    EXPECT_DOUBLE_EQ(one.value(QStringLiteral("Quantity")).toDouble(), 6);  // 4 + 3 - 1
    EXPECT_DOUBLE_EQ(one.value(QStringLiteral("SumTo")).toDouble(), 42);    // 40 + 12 - 10
    EXPECT_DOUBLE_EQ(one.value(QStringLiteral("TaxAtion")).toDouble(), 6.8);
    EXPECT_DOUBLE_EQ(one.value(QStringLiteral("TaxSumTo")).toDouble(), 48.8);
    EXPECT_DOUBLE_EQ(one.value(QStringLiteral("costSumTo")).toDouble(), 21); // 3 x 5 + 3 x 2
    EXPECT_DOUBLE_EQ(two.value(QStringLiteral("Quantity")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(two.value(QStringLiteral("SumTo")).toDouble(), 0);
    EXPECT_EQ(rest.value(QStringLiteral("CodeName")).toString(), u("000"));
    EXPECT_EQ(rest.value(QStringLiteral("LongName")).toString(), u("其他"));
    EXPECT_DOUBLE_EQ(rest.value(QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(rest.value(QStringLiteral("SumTo")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rest.value(QStringLiteral("costSumTo")).toDouble(), 4);
}

// The period and the company bound the lines; the head office's ID takes the companies whose
// IDs begin with it. Every department still has its row, "其他" too, with zeros.
TEST_F(SalesStatsMore, DepartmentSalesBoundedByPeriodAndCompany)
{
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const struct {
        const char* what;
        QString company, begin, end;
        double qty;
    } cases[] = {
        {"login company", posttest::kCompany, today(), today(), 6},
        {"head office prefix", QStringLiteral("0000"), today(), today(), 6},
        {"other company", QStringLiteral("00002"), today(), today(), 0},
        {"later period", QString(), tomorrow, tomorrow, 0},
        {"times of day", QString(), today() + u(" 00:00:00"), today() + u(" 23:59:59"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = departments(*admin, c.company, c.begin, c.end);
        ASSERT_EQ(r.rows.size(), 3);
        EXPECT_DOUBLE_EQ(rowBy(r, "SelfID", dep1).value(QStringLiteral("Quantity")).toDouble(), c.qty);
        EXPECT_FALSE(rowBy(r, "SelfID", u("000")).isEmpty());
    }
    EXPECT_EQ(departments(*admin, QString(), u("not a date")).code, -1);
}

// Per partner with its area: the reversed sale is gone, the partner without an area has an
// empty AreaID; profit is the amount less the cost.
TEST_F(SalesStatsMore, AreaSalesPerPartnerWithItsArea)
{
    const Result r = run(*admin, QStringLiteral("SrvAreaSaleStat"), areaArgs(posttest::kAdmin), QStringLiteral("QueryProvider"));
    ASSERT_EQ(r.code, 2) << r.error.toStdString();
    const QVariantMap own = rowBy(r, "LongName", u("客户甲")), far = rowBy(r, "LongName", u("东方客户"));
    EXPECT_EQ(own.value(QStringLiteral("AreaID")).toString(), QString());
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("Quantity")).toDouble(), 6);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("SumTo")).toDouble(), 42);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("TaxSumTo")).toDouble(), 48.8);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("COSTSumTo")).toDouble(), 21);
    EXPECT_DOUBLE_EQ(own.value(QStringLiteral("PROFITSumTo")).toDouble(), 21);
    EXPECT_EQ(far.value(QStringLiteral("AreaID")).toString(), east);
    EXPECT_DOUBLE_EQ(far.value(QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(far.value(QStringLiteral("PROFITSumTo")).toDouble(), 6);
    // Nothing sold tomorrow: no rows, but a good answer; another code is refused.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    QVariantList later = areaArgs(posttest::kAdmin);
    later[22] = tomorrow;
    later[23] = tomorrow;
    EXPECT_EQ(run(*admin, QStringLiteral("SrvAreaSaleStat"), later, QStringLiteral("QueryProvider")).code, 0);
    EXPECT_EQ(run(*admin, QStringLiteral("SrvAreaSaleStat"), areaArgs(posttest::kAdmin, u("S")), QStringLiteral("QueryProvider")).code, -1);
}

// Without the report right both are refused; without the cost right costs and profits are 0.
TEST_F(SalesStatsMore, RightsAreDecidedOnTheServer)
{
    {
        auto ch = clerk({{529, 1}});
        EXPECT_FALSE(departments(*ch).error.isEmpty());
        EXPECT_FALSE(run(*ch, QStringLiteral("SrvAreaSaleStat"), areaArgs(u("00001")), QStringLiteral("QueryProvider")).error.isEmpty());
    }
    auto ch = clerk({{431, 1}});
    const Result d = departments(*ch);
    ASSERT_EQ(d.code, 3) << d.error.toStdString();
    EXPECT_DOUBLE_EQ(rowBy(d, "SelfID", dep1).value(QStringLiteral("SumTo")).toDouble(), 42);
    EXPECT_DOUBLE_EQ(rowBy(d, "SelfID", dep1).value(QStringLiteral("costSumTo")).toDouble(), 0);
    const Result a = run(*ch, QStringLiteral("SrvAreaSaleStat"), areaArgs(u("00001")), QStringLiteral("QueryProvider"));
    ASSERT_EQ(a.code, 2) << a.error.toStdString();
    for (const QVariantMap& m : a.rows) {
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("COSTSumTo")).toDouble(), 0);
        EXPECT_DOUBLE_EQ(m.value(QStringLiteral("PROFITSumTo")).toDouble(), 0);
    }
    // Another operator's ID is not taken.
    EXPECT_FALSE(run(*ch, QStringLiteral("SrvDepartmentSaleStat"), {posttest::kAdmin, QString(), today(), today(), 0},
                     QStringLiteral("QueryProvider2"))
                     .error.isEmpty());
}

// 1192 by year, month and day: the sales income and cost of the posted sales lines (the
// reversed sale gone, the return deducted), the money received on the bills split into cash
// and the other accounts; the filters narrow the bills; a malformed request is refused.
TEST_F(SalesStatsMore, GoodsSaleStatByYearMonthAndDay)
{
    qint64 paidBill = 0;
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 10, &paidBill).code, 0);
    ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 8, 8}}, 8, nullptr, QStringLiteral("000010000400501")).code, 0);
    const QDate d = QDate::currentDate();
    const auto stat = [&](wire::Channel& ch, const QString& who, const char* kind, const QString& partner = QString()) {
        return run(ch, QStringLiteral("SrvGoodsSaleStat"),
                   {who, QString(), 1, QString::fromLatin1(kind) == QLatin1String("D") ? today() : QString::number(d.year()),
                    QString::fromLatin1(kind), d.year(), d.month(), partner, QString(), QString(), QString(), 0},
                   QStringLiteral("QueryProvider"));
    };
    // Income 40 + 12 - 10 + 10 (no department) + 10 + 8; cost 3 x 5 + 3 x 2 + 2 x 2 + 2 x 5.
    const Result y = stat(*admin, posttest::kAdmin, "Y");
    ASSERT_EQ(y.code, 1) << y.error.toStdString();
    EXPECT_EQ(y.rows[0].value(QStringLiteral("Month1")).toInt(), d.month());
    EXPECT_DOUBLE_EQ(y.rows[0].value(QStringLiteral("XSSumTo")).toDouble(), 70);
    EXPECT_DOUBLE_EQ(y.rows[0].value(QStringLiteral("CBSumTo")).toDouble(), 35);
    EXPECT_DOUBLE_EQ(y.rows[0].value(QStringLiteral("HKSumTo")).toDouble(), 18);
    const Result m = stat(*admin, posttest::kAdmin, "M");
    ASSERT_EQ(m.code, 1);
    EXPECT_EQ(m.rows[0].value(QStringLiteral("Date1")).toString(), today());
    EXPECT_DOUBLE_EQ(m.rows[0].value(QStringLiteral("XSSumTo")).toDouble(), 70);
    const Result day = stat(*admin, posttest::kAdmin, "D");
    ASSERT_EQ(day.code, 5); // the reversed sale and its red copy are not bills of the day's sales
    double cash = 0, bank = 0, received = 0;
    for (const QVariantMap& r : day.rows) {
        cash += r.value(QStringLiteral("XJHKSumTo")).toDouble();
        bank += r.value(QStringLiteral("YHHKSumTo")).toDouble();
        received += r.value(QStringLiteral("HKSumTo")).toDouble();
    }
    EXPECT_DOUBLE_EQ(cash, 10);
    EXPECT_DOUBLE_EQ(bank, 8);
    EXPECT_DOUBLE_EQ(received, 18);
    EXPECT_EQ(rowBy(day, "XSSumTo", QStringLiteral("10")).value(QStringLiteral("LongName")).toString().isEmpty(), false);
    // One partner only: the eastern customer's sale without a department.
    const Result east = stat(*admin, posttest::kAdmin, "D", eastern);
    ASSERT_EQ(east.code, 1);
    EXPECT_EQ(east.rows[0].value(QStringLiteral("LongName")).toString(), u("东方客户"));
    EXPECT_DOUBLE_EQ(east.rows[0].value(QStringLiteral("XSSumTo")).toDouble(), 10);
    // A month outside 1 to 12 and an unknown kind are refused; no right 445, no answer.
    EXPECT_EQ(run(*admin, QStringLiteral("SrvGoodsSaleStat"), {posttest::kAdmin, QString(), 1, QString(), u("M"), d.year(), 13, QString(),
                                                              QString(), QString(), QString(), 0}, QStringLiteral("QueryProvider")).code, -1);
    EXPECT_EQ(run(*admin, QStringLiteral("SrvGoodsSaleStat"), {posttest::kAdmin, QString(), 1, today(), u("W"), d.year(), 1, QString(),
                                                              QString(), QString(), QString(), 0}, QStringLiteral("QueryProvider")).code, -1);
    auto ch = clerk({{431, 1}});
    EXPECT_FALSE(stat(*ch, u("00001"), "Y").error.isEmpty());
}

// A partner (on the bills) and a warehouse (on the lines, whose sums come first in the
// statement) both set: each keeps its own value, so only the partner's sales from that
// warehouse count. A second warehouse holds a sale of its own to the eastern customer.
TEST_F(SalesStatsMore, GoodsSaleStatNarrowedByPartnerAndWarehouseTogether)
{
    QString second;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &second);
    ASSERT_EQ(client->sendBill(112, md.supplier, second, {{md.goods[0], 5, 5, 25}}).code, 0);
    ASSERT_EQ(client->sendBill(115, eastern, second, {{md.goods[0], 2, 9, 18}}).code, 0);
    const QDate d = QDate::currentDate();
    const struct {
        const char* what;
        QString partner, warehouse;
        int rows;
        double income, cost;
    } cases[] = {
        {"eastern from the second warehouse", eastern, second, 1, 18, 10},     // 2 x 9, cost 2 x 5
        {"eastern from the first warehouse", eastern, md.warehouse, 1, 10, 4}, // 2 x 5, cost 2 x 2
        {"the other customer from the second warehouse", md.customer, second, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(*admin, QStringLiteral("SrvGoodsSaleStat"),
                             {posttest::kAdmin, QString(), 1, QString::number(d.year()), u("M"), d.year(), d.month(), c.partner, QString(),
                              QString(), c.warehouse, 0},
                             QStringLiteral("QueryProvider"));
        ASSERT_EQ(r.code, c.rows) << r.error.toStdString();
        if (c.rows == 0)
            continue;
        EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("XSSumTo")).toDouble(), c.income);
        EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("CBSumTo")).toDouble(), c.cost);
    }
}

} // namespace salesstatsmoretest
