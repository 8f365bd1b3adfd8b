// The timed promotion lookups against an in-process server whose clock is pinned: which schemes
// are active for a bill (warehouse, partner, dates, daily window, templates), the line's unit,
// the daily limit, the buy-N-get-M arithmetic and the whole-bill amount off. Schemes are written
// through the server the way the scheme editor writes them.
#include "bills/framework/TimePromotions.h"

#include "core/login/WorkLog.h"
#include "server/methods/retail/promotions.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QDate>

using namespace ycb::promotions;

namespace {

// The server's clock is pinned to this day and to kNow, so the date and window cases give the same
// result whenever the tests run.
const QDate kToday(2026, 6, 15);
const QTime kNow(10, 0, 0);

// Scheme dates are offsets from kToday: day(-1) is 2026-06-14 and day(1) is 2026-06-16.
QString day(int offset) { return kToday.addDays(offset).toString(Qt::ISODate); }

// One scheme header. At its defaults it names no warehouse and no partner, runs through kToday
// from the first to the last second and is no template, so a case that changes one field tests
// that field alone.
struct Scheme {
    QString stock, client;
    QString begin = day(0), end = day(0);
    QString beginTime = QStringLiteral("00:00:00"), endTime = QStringLiteral("23:59:59");
    int isTemplate = 0;
    double consume = 0, largess = 0;
};

// One goods line of a scheme. buy, give and limit go into the table unchanged, so they are base
// quantities even when unit and unitRate name a box.
struct Line {
    QString ware;
    double salePrice = 0, retailPrice = 0, discount = 1;
    double buy = 0, give = 0;
    int once = 0;
    double limit = 0;
    QString unit;
    double unitRate = 1;
};

class TimePromotionsTest : public testsupport::InProcessLogin {
protected:
    // The login comes first because the inserts below need the running server's database. The
    // wrapper ends SetUp if the login fails, so no insert runs without it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("PromoQX0001"), QStringLiteral("促销")));
        // The override is shared by the whole process, not held by the fixture, which is why
        // TearDown has to clear it.
        server::promotions::clockOverride() = [] { return QDateTime(kToday, kNow); };
        stockW = insert("AAAAAEO", "K01", "总仓");
        stockV = insert("AAAAAEO", "K02", "分仓");
        clientC = insert("AAAAABY", "C01", "客户甲");
        clientD = insert("AAAAABY", "C02", "客户乙");
        ware = insert("AAAAAFT", "P001", "机油");
        ware2 = insert("AAAAAFT", "P002", "滤芯");
        box = insert("AAAAAFN", "U01", "箱");
        // One box holds 12 base units and is the goods' unit row 2. The price test expects these
        // same numbers back as UnitRate 12 and UnitNo 2.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFX (WareID, UnitID, UnitRate, UnitRowNumber) VALUES ('%1', '%2', 12, 2)")
                                 .arg(ware, box)));
    }
    void TearDown() override
    {
        // Without this reset the pinned time would leak into whatever test runs next in the
        // process.
        server::promotions::clockOverride() = {};
        stopClient();
    }

    // Adds one master record directly under the root and returns its new id. The check is an
    // EXPECT because GoogleTest's fatal assertions cannot be used in a function that returns a
    // value.
    QString insert(const char* table, const char* code, const char* name)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, QLatin1String(table), QStringLiteral("00000"),
                                        {{"CodeName", QString::fromUtf8(code)}, {"LongName", QString::fromUtf8(name)}}, &id,
                                        &error),
                  0)
            << error.toStdString();
        return id;
    }

    // Makes an SQL text literal and doubles inner quotes, so O'K becomes 'O''K'.
    static QString q(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

    // The scheme's header and its lines as the editor saves them; the scheme's Index.
    int addScheme(const Scheme& s, const QList<Line>& lines)
    {
        // The order must match the first eleven columns of the insert below, LongName to RecordID,
        // since the joined list fills one placeholder.
        const QStringList texts{q(QStringLiteral("春季促销")), q(day(0)),      q(s.client),   q(s.stock),
                                q(QString()),                q(s.begin),       q(s.end),      q(s.beginTime),
                                q(s.endTime),                q(QString()),     q(QStringLiteral("00000"))};
        // The result of the insert is used as the new scheme's Index, which the goods lines then
        // carry to tie them to their header.
        const int index = SrvPrepareSQL(
            QStringLiteral("Insert Into AAAAAFM(LongName,RecordDate,ClientID,StockID,HandID,BeginDate,EndDate,BeginTime,EndTime,"
                           "Memo,RecordID,ConsumeSumTo,LargessSumTo,DefDiscount,IsTemplate,IsActivities,IsWebShop, IsExclusive,"
                           "IsNotSpecial,IsPresentAdd, OrderNo) Values (%1,%2,%3,1,%4,0,0,0,0,0,0 )")
                .arg(texts.join(QLatin1Char(',')))
                .arg(s.consume)
                .arg(s.largess)
                .arg(s.isTemplate));
        EXPECT_GE(index, 1);
        for (const Line& l : lines)
            EXPECT_GE(SrvPrepareSQL(QStringLiteral("Insert Into AAAAAFL([Index],WareID,SalePrice,RetailPrice,Discount,BuyQuantity,"
                                                   "GiveQuantity, IsGiveOne, FinityQuantity, UnitID, UnitRate) "
                                                   "Values(%1,'%2',%3,%4,%5,%6,%7,%8,%9,'%10',%11)")
                                        .arg(index)
                                        .arg(l.ware)
                                        .arg(l.salePrice)
                                        .arg(l.retailPrice)
                                        .arg(l.discount)
                                        .arg(l.buy)
                                        .arg(l.give)
                                        .arg(l.once)
                                        .arg(l.limit)
                                        .arg(l.unit)
                                        .arg(l.unitRate)),
                      0);
        return index;
    }

    // Lines are deleted along with headers, so that lines of an earlier case cannot stay behind
    // under a reused Index.
    void clearSchemes() { ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAFL; DELETE FROM AAAAAFM;"))); }

    QString stockW, stockV, clientC, clientD, ware, ware2, box;
};

TEST_F(TimePromotionsTest, ActiveSchemeFollowsWarehousePartnerDatesAndWindow)
{
    enum Bill { W, V, NoStock };
    enum Partner { C, D, NoPartner };
    // Each case changes one condition on the scheme or on the bill. applies is the expected answer
    // of the price lookup and also decides whether a gift is expected.
    struct Case {
        const char* what;
        Scheme scheme;
        Bill bill;
        Partner partner;
        bool applies;
    };
    auto stockOf = [&](Bill b) { return b == W ? stockW : b == V ? stockV : QString(); };
    auto clientOf = [&](Partner p) { return p == C ? clientC : p == D ? clientD : QString(); };
    Scheme anyWhere;
    Scheme atW = anyWhere;
    // "W" and "C" are marks in the table of cases, not ids. The loop replaces them with the real
    // warehouse and partner before the scheme is written.
    atW.stock = QStringLiteral("W");
    Scheme forC = anyWhere;
    forC.client = QStringLiteral("C");
    auto dated = [](const QString& b, const QString& e) {
        Scheme s;
        s.begin = b;
        s.end = e;
        return s;
    };
    auto timed = [](const char* b, const char* e) {
        Scheme s;
        s.beginTime = QLatin1String(b);
        s.endTime = QLatin1String(e);
        return s;
    };
    Scheme templ = anyWhere;
    templ.isTemplate = 1;
    const QList<Case> cases{
        {"no warehouse, no partner: everywhere", anyWhere, V, D, true},
        {"warehouse W on a bill of W", atW, W, C, true},
        {"warehouse W on a bill of V", atW, V, C, false},
        {"warehouse W on a bill without warehouse", atW, NoStock, C, true},
        {"partner C buying", forC, W, C, true},
        {"partner C, another partner buying", forC, W, D, false},
        {"partner C, bill without partner", forC, W, NoPartner, true},
        {"ended yesterday", dated(day(-10), day(-1)), W, C, false},
        {"begins tomorrow", dated(day(1), day(10)), W, C, false},
        {"last day included", dated(day(-10), day(0)), W, C, true},
        {"first day included", dated(day(0), day(10)), W, C, true},
        {"window ending now, included", timed("09:00:00", "10:00:00"), W, C, true},
        {"window starting a second later", timed("10:00:01", "11:00:00"), W, C, false},
        {"window ending at midnight", timed("00:00:00", "00:00:00"), W, C, false},
        {"window across midnight never matches", timed("22:00:00", "02:00:00"), W, C, false},
        {"a template never applies", templ, W, C, false},
    };
    // Each case starts from empty scheme tables, because a scheme left from the case before could
    // match the same goods and hide a wrong answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSchemes();
        Scheme s = c.scheme;
        if (s.stock == QLatin1String("W"))
            s.stock = stockW;
        if (s.client == QLatin1String("C"))
            s.client = clientC;
        Line l;
        l.ware = ware;
        l.salePrice = 8.5;
        l.retailPrice = 9.5;
        l.discount = 0.9;
        l.buy = 2;
        l.give = 1;
        const int index = addScheme(s, {l});
        TimePromotionPrice p;
        ASSERT_EQ(GetTimePromotionPrice(stockOf(c.bill), ware, clientOf(c.partner), p), c.applies);
        // The start value -1 shows that the call writes its result. With buy 2, give 1 and a
        // quantity of 2 the gift is 1. When no scheme applies the call still succeeds and reports
        // 0.
        double gift = -1;
        ASSERT_TRUE(GetTimePromotionGift(stockOf(c.bill), ware, clientOf(c.partner), 1, 2, gift));
        EXPECT_EQ(gift, c.applies ? 1.0 : 0.0);
        if (!c.applies)
            continue;
        EXPECT_EQ(p.Index, index);
        EXPECT_DOUBLE_EQ(p.SalePrice, 8.5);
        EXPECT_DOUBLE_EQ(p.RetailPrice, 9.5);
        EXPECT_DOUBLE_EQ(p.DisCount, 0.9);
        EXPECT_FALSE(GetTimePromotionPrice(stockOf(c.bill), ware2, clientOf(c.partner), p)) << "a goods the scheme lacks";
    }
}

// Two schemes carry the same goods. The one with the lower Index is taken although the other has
// the smaller price: 96 for a box of 12 is returned, not 7.
TEST_F(TimePromotionsTest, PriceLineNamesItsUnitAndTheLowestSchemeWins)
{
    Line inBoxes;
    inBoxes.ware = ware;
    inBoxes.salePrice = 96;
    inBoxes.unit = box;
    inBoxes.unitRate = 12;
    const int first = addScheme({}, {inBoxes});
    Line plain;
    plain.ware = ware;
    plain.salePrice = 7;
    plain.unit = QStringLiteral("U99"); // a unit the goods has no row for
    addScheme({}, {plain});
    TimePromotionPrice p;
    ASSERT_TRUE(GetTimePromotionPrice(stockW, ware, clientC, p));
    EXPECT_EQ(p.Index, first);
    EXPECT_DOUBLE_EQ(p.SalePrice, 96);
    EXPECT_EQ(p.UnitID, box);
    EXPECT_EQ(p.UnitName, QStringLiteral("箱"));
    EXPECT_EQ(p.UnitNo, 2);
    EXPECT_DOUBLE_EQ(p.UnitRate, 12);
    // With only the second scheme left, its unit has no row for the goods. The price is still
    // found, with unit number 0 and an empty unit name.
    clearSchemes();
    addScheme({}, {plain});
    ASSERT_TRUE(GetTimePromotionPrice(stockW, ware, clientC, p));
    EXPECT_EQ(p.UnitNo, 0);
    EXPECT_EQ(p.UnitName, QString());
}

TEST_F(TimePromotionsTest, DailyLimitCountsSalesAndReturnsOfTheDay)
{
    Line limited;
    limited.ware = ware;
    limited.salePrice = 5;
    limited.limit = 10;
    addScheme({}, {limited});
    // The stock movements are dated with the program's business date, whereas the scheme's dates
    // come from kToday.
    const QString today = GetBusinessDateText();
    // Writes one stock movement of the goods at warehouse W. The sign of qty is stored as given.
    auto sold = [&](const char* table, double qty, const QString& date) {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (Date, WareID, StockID, ClientID, Quantity) VALUES ('%2', '%3', '%4', '%5', %6)")
                                 .arg(QLatin1String(table), date, ware, stockW, clientC)
                                 .arg(qty)));
    };
    TimePromotionPrice p;
    // Quantities count by size whatever their sign: 6 and 3 make 9, which is below 10, and the
    // later 1 makes 10, which uses up the limit. The 50 of another day is left out.
    sold("AAAAABB", -6, today);           // a sale
    sold("AAAAAAZ", 3, today);            // a till return
    sold("AAAAABB", -50, QStringLiteral("2001-01-01")); // another day
    EXPECT_TRUE(GetTimePromotionPrice(stockW, ware, clientC, p)) << "9 of 10";
    sold("AAAAAAZ", -1, today);
    EXPECT_FALSE(GetTimePromotionPrice(stockW, ware, clientC, p)) << "10 of 10";
    EXPECT_TRUE(GetTimePromotionPrice(stockV, ware, clientC, p)) << "another warehouse's sales do not count";

    // The movements stay in place while the scheme is replaced, so this shows that a limit of 0
    // means unlimited even with sales already made.
    clearSchemes();
    limited.limit = 0;
    addScheme({}, {limited});
    EXPECT_TRUE(GetTimePromotionPrice(stockW, ware, clientC, p)) << "no limit";
}

// Checks the arithmetic alone, so it needs no fixture and no server.
TEST(TimePromotionGiftQuantity, BuyNGetM)
{
    struct Case {
        double buy, give;
        bool once;
        double rate, qty, gift;
    };
    // Fractions are dropped after the multiplication: 3 / 2 x 3 is 4.5 and gives 4. With once set,
    // 5 bought at buy 2, give 1 yields a single gift instead of 2. A buy quantity of 0 yields
    // nothing, and a fractional one works: 3 / 0.3 gives 10.
    const Case cases[] = {
        {2, 1, false, 1, 1, 0}, {2, 1, false, 1, 2, 1}, {2, 1, false, 1, 5, 2},
        {2, 1, true, 1, 5, 1},  {2, 1, true, 1, 1, 0},  {2, 3, false, 1, 3, 4}, // 3 / 2 x 3, not 3
        {12, 1, false, 12, 3, 0}, // the line unit holds 12: buy 1, give 1/12
        {12, 12, false, 12, 3, 3}, {2, 1, false, 0, 4, 2}, // a rate of 0 counts as 1
        {0, 1, false, 1, 9, 0},   {0.3, 1, false, 1, 3, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TimePromotionGiftQuantity(c.buy, c.give, c.once, c.rate, c.qty), c.gift)
            << "buy " << c.buy << " give " << c.give << " once " << c.once << " rate " << c.rate << " qty " << c.qty;
}

// For 8 pieces the first scheme offers 8 / 2 x 1 = 4 and the second 8 / 4 x 3 = 6. The answer is
// the larger one, not the sum of 10.
TEST_F(TimePromotionsTest, GiftTakesTheLargestOfEachRuleSeparately)
{
    Line a;
    a.ware = ware;
    a.buy = 2;
    a.give = 1;
    Line b = a;
    b.buy = 4;
    b.give = 3;
    addScheme({}, {a});
    addScheme({}, {b});
    double gift = 0;
    ASSERT_TRUE(GetTimePromotionGift(stockW, ware, clientC, 1, 8, gift));
    EXPECT_DOUBLE_EQ(gift, 6); // buy 4, give 3
    // gift still holds 6 here, so the 0 expected below proves that it is overwritten for goods
    // without a scheme.
    ASSERT_TRUE(GetTimePromotionGift(stockW, ware2, clientC, 1, 8, gift));
    EXPECT_DOUBLE_EQ(gift, 0);
}

TEST_F(TimePromotionsTest, AmountOffOfTheLargestReachedThreshold)
{
    Line l;
    l.ware = ware;
    Scheme five;
    five.consume = 100;
    five.largess = 5;
    Scheme twenty = five;
    twenty.consume = 300;
    twenty.largess = 20;
    addScheme(five, {l});
    // This scheme has no goods lines, yet its threshold of 300 is still expected to count against
    // the promoted amount of the bill.
    addScheme(twenty, {});
    struct Case {
        double promoted, other;
        double amount;
    };
    // Reaching a threshold exactly is enough: 300 gives 20. Goods outside the promotion do not
    // help, so 99 promoted beside 500 of others gives nothing, and 150 beside 150 gives 5, not 20.
    for (const Case& c : {Case{250, 1000, 5}, Case{300, 0, 20}, Case{99, 500, 0}, Case{150, 150, 5}}) {
        double amount = -1;
        // The promoted amount is split over two rows to show that rows of the same goods are added
        // up. The row without a goods id must not count, or its 999 would lift every case over
        // both thresholds.
        const QList<PromotionBillRow> rows{{ware, c.promoted / 2}, {ware2, c.other}, {QString(), 999}, {ware, c.promoted / 2}};
        EXPECT_EQ(GetTimePromotionAmountOff(stockW, clientC, rows, amount), c.amount > 0) << c.promoted;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.promoted;
    }
    // An empty bill reports false and also sets the amount to 0, so the caller does not keep an
    // old value.
    double amount = -1;
    EXPECT_FALSE(GetTimePromotionAmountOff(stockV, clientD, {}, amount));
    EXPECT_DOUBLE_EQ(amount, 0);
}

} // namespace
