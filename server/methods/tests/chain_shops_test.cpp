// The head office's chain settings on the server: shop prices written and copied for one shop
// only, with the prices checked; the assisted-allotment records and the period settings with
// their refusals; the stock of a franchise shop from its movements; the transfer-task list; and
// the rights each asks for.
#include "MethodsFixture.h"

namespace chainshops {

// The two goods IDs begin with the class ID 00001, which the price read relies on: asking for the
// class ID followed by a percent sign brings back both goods. The partner IDs share the parent
// 00000 instead.
const QString kShopA = QStringLiteral("0000400001");
const QString kShopB = QStringLiteral("0000400002");
const QString kShopC = QStringLiteral("0000400003");
const QString kSupplier = QStringLiteral("0000200001");
const QString kOilClass = QStringLiteral("00001");
const QString kOil = QStringLiteral("0000100001");
const QString kFilter = QStringLiteral("0000100002");

// SetUp runs before each test and seeds shops, a supplier and goods, after which the tests send
// numbered calls through the server and check both the returned code and the stored rows. Several
// tests count whole tables, so they rely on starting with no price, period or allotment rows. The
// call builders exist because the arguments go by position, and one shifted slot would test
// something else.
class ChainShopMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // The server has to be up before the login and before db is used. The wrapper matters
        // because a fatal assertion inside startServer would return from that function alone and
        // let SetUp carry on.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("chainshops")));
        admin = login(QStringLiteral("00000"), QString());
        // Shop B differs from A and C in isClient, 5 against 4, and is the shop whose stock is
        // read later. The class has NodeSum 2 for its two goods, while the goods have 0. The
        // goods' own prices here are what a copy must reproduce: 30, 28, 20 and 35 for the oil,
        // 12, 11, 8 and 14 for the filter.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, NodeSum) VALUES "
            "('0000400001', '00000', 'MD1', '东门店', 4, 0), ('0000400002', '00000', 'MD2', '西门店', 5, 0), "
            "('0000400003', '00000', 'MD3', '南门店', 4, 0), ('0000200001', '00000', 'GY1', '恒通配件', 2, 0);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, prepPrice1, AllotPrice, MemberPrice5) VALUES "
            "('00001', '00000', 'C1', '油品', 2, 0, 0, 0, 0), "
            "('0000100001', '00001', 'P1', '机油', 0, 30, 28, 20, 35), ('0000100002', '00001', 'P2', '滤芯', 0, 12, 11, 8, 14);")));
    }

    // Builds the 33 arguments of call 1319. The operation is W to write, C to copy or R to read.
    // With no prices given, the price slots stay 0, which is how the read and copy calls use it.
    QVariantList priceCall(const QString& op, const QString& ware, const QString& shop, const QList<double>& prices = {})
    {
        // The parentheses give 33 elements of 0; braces would give a list of the two elements 33
        // and 0.
        QVariantList a(33, 0);
        a[0] = QString();
        a[1] = QStringLiteral("00001");
        a[2] = op;
        a[3] = ware;
        a[4] = shop;
        for (int i = 5; i <= 10; ++i)
            a[i] = QString();
        // The two dates sit in the middle of the price slots, at 18 and 19, so the prices cannot
        // be laid down as one run.
        a[18] = QStringLiteral("2026-12-01");
        a[19] = QStringLiteral("2026-12-31");
        // The first seven prices go to slots 11 to 17 and the other twelve to 20 to 31, stepping
        // over the dates. Price index 6 lands in slot 17, index 7 in slot 20 and index 18 in slot
        // 31.
        for (int i = 0; i < prices.size(); ++i)
            a[i < 7 ? 11 + i : 20 + (i - 7)] = prices[i];
        return a;
    }
    // Gives consecutive values so that each price differs from the others and a swapped column
    // shows. Starting from 1, the price at index i is i + 1.
    static QList<double> nineteen(double first)
    {
        QList<double> p;
        for (int i = 0; i < 19; ++i)
            p << first + i;
        return p;
    }
    // Builds the 25 arguments of call 1328. An id of 0 with W adds a setting, and another id edits
    // that row. In these tests kind 1 goes with a supplier as partner and kind 2 with a shop.
    QVariantList periodCall(const QString& op, qint64 id, int kind, const QString& partner, const QString& ware, int days = 7,
                            const QString& memo = QString())
    {
        QVariantList a{QString(), QStringLiteral("00001"), op, id, kind, partner, ware, days, 2};
        // Slots 9 to 22 hold fourteen weekday marks, set at indexes 0, 3, 6, 9 and 12. As seven is
        // not a multiple of three, the two weeks get different patterns, so a read that mixed them
        // up would fail. The memo follows in slot 23.
        for (int i = 0; i < 14; ++i)
            a << (i % 3 == 0 ? 1 : 0);
        a << memo << 0;
        return a;
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
};

TEST_F(ChainShopMethods, APriceWriteAndACopyTouchTheNamedShopOnly)
{
    // Shop B and C have prices of their own that no call to A may change.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAGB (ShopID, WareID, AllotPrice, PriceRetail) VALUES "
                                        "('0000400002', '0000100001', 19, 31), ('0000400003', '0000100002', 7, 13)")));
    // The inner SELECT sorts the rows before they are joined, so the text taken before and after
    // the calls can be compared as a whole. It leaves out shop A, whose rows are meant to change.
    const QString others = QStringLiteral("SELECT group_concat(ShopID || ':' || WareID || ':' || AllotPrice || ':' || PriceRetail, ',') "
                                          "FROM (SELECT * FROM AAAAAGB WHERE ShopID <> '0000400001' ORDER BY ShopID, WareID)");
    const QString before = scalar(others).toString();

    // The prices 1 to 19 come back by column: PriceRetail is index 0 and gives 1, PrepPrice6 is
    // index 6 and gives 7, MINPRICE is index 7 and gives 8. The last two straddle the dates in the
    // argument list, so this also proves the gap is handled.
    EXPECT_EQ(code(call(*admin, 1319, priceCall(QStringLiteral("W"), kOil, kShopA, nineteen(1)))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || PrepPrice6 || '|' || MINPRICE || '|' || AllotPrice || '|' || MemberPrice5 "
                                    "FROM AAAAAGB WHERE ShopID = ? AND WareID = ?"),
                     {kShopA, kOil})
                  .toString(),
              QStringLiteral("1.0|7.0|8.0|10.0|19.0"));
    // Written again: still one row for the shop and goods.
    EXPECT_EQ(code(call(*admin, 1319, priceCall(QStringLiteral("W"), kOil, kShopA, nineteen(2)))), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAGB WHERE ShopID = '0000400001'")), 1);

    // The copy names no goods and fills the shop from the goods' own prices. It replaces the oil
    // price of 2 written just before with 30 and adds a row for the filter, but none for the
    // class.
    EXPECT_EQ(code(call(*admin, 1319, priceCall(QStringLiteral("C"), QString(), kShopA))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID || ':' || PriceRetail || ':' || PrepPrice1 || ':' || AllotPrice || ':' || MemberPrice5, ',') "
                                    "FROM (SELECT * FROM AAAAAGB WHERE ShopID = '0000400001' ORDER BY WareID)"))
                  .toString(),
              QStringLiteral("0000100001:30.0:28.0:20.0:35.0,0000100002:12.0:11.0:8.0:14.0"));
    EXPECT_EQ(scalar(others).toString(), before);

    // The read shows the chosen shop's prices, classes first; the goods item alone by its ID.
    const auto rows = pulledRows(*admin, call(*admin, 1319, priceCall(QStringLiteral("R"), kOilClass + u'%', kShopB + u'%')));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("WareID")).toString(), kOil);
    EXPECT_EQ(rows[0].value(QStringLiteral("AllotPrice")).toDouble(), 19);
    EXPECT_EQ(rows[1].value(QStringLiteral("AllotPrice")).toDouble(), 0);
    // A bare percent sign gives the top level alone: one row, the class, known by its NodeSum
    // above 0, and not the two goods below it.
    const auto top = pulledRows(*admin, call(*admin, 1319, priceCall(QStringLiteral("R"), QStringLiteral("%"), kShopA + u'%')));
    ASSERT_EQ(top.size(), 1);
    EXPECT_GT(top[0].value(QStringLiteral("NodeSum")).toInt(), 0);
    EXPECT_EQ(pulledRows(*admin, call(*admin, 1319, priceCall(QStringLiteral("R"), kFilter + u'%', kShopA + u'%'))).size(), 1);
}

TEST_F(ChainShopMethods, ABadPriceOrTargetStoresNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case starts from a valid write and replaces the one argument at index at. In the last
    // three cases the value 1.0 equals what slot 11 already holds, so the goods or the shop is the
    // sole reason for the refusal.
    const struct {
        const char* name;
        QString ware, shop;
        int at;
        QVariant value;
    } cases[] = {
        {"a negative retail price", kOil, kShopA, 11, -1.0},
        {"an endless market price", kOil, kShopA, 31, inf},
        {"a member price that is not a number", kOil, kShopA, 25, nan},
        {"a price in words", kOil, kShopA, 20, QStringLiteral("abc")},
        {"a goods class", kOilClass, kShopA, 11, 1.0},
        {"a shop that is not there", kOil, QStringLiteral("0000499999"), 11, 1.0},
        {"no shop", kOil, QString(), 11, 1.0},
    };
    for (const auto& t : cases) {
        QVariantList a = priceCall(QStringLiteral("W"), t.ware, t.shop, nineteen(1));
        a[t.at] = t.value;
        EXPECT_EQ(code(call(*admin, 1319, a)), -1) << t.name;
    }
    EXPECT_EQ(code(call(*admin, 1319, priceCall(QStringLiteral("C"), QString(), QStringLiteral("0000499999")))), -1);
    // The count covers the whole table, so a refused write that had already stored part of its
    // prices would show here too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAGB")), 0);
}

TEST_F(ChainShopMethods, RightsAreDecidedHere)
{
    // A refusal for lack of rights is seen in the call's error text, whereas bad values in the
    // other tests come back as a negative code. The clerk may read prices but neither write nor
    // copy them.
    auto reader = loginClerk({{566, 1}, {564, 1}, {335, 1}});
    EXPECT_EQ(code(call(*reader, 1319, priceCall(QStringLiteral("R"), QStringLiteral("%"), kShopA))), 0);
    EXPECT_FALSE(call(*reader, 1319, priceCall(QStringLiteral("W"), kOil, kShopA, nineteen(1))).error.isEmpty());
    EXPECT_FALSE(call(*reader, 1319, priceCall(QStringLiteral("C"), QString(), kShopA)).error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAGB")), 0);
    // The shop cycles but not the suppliers'.
    EXPECT_EQ(code(call(*reader, 1328, periodCall(QStringLiteral("W"), 0, 2, kShopA, QString()))), 0);
    EXPECT_FALSE(call(*reader, 1328, periodCall(QStringLiteral("W"), 0, 1, kSupplier, QString())).error.isEmpty());
    // The one row is the shop cycle; the refused supplier cycle left nothing behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod")), 1);
    // Both calls take the same argument shape except for the third, a partner text for 1320 and a
    // number for 1325. Both branches are wrapped in QVariant so that the conditional has a single
    // type.
    for (int disp : {1320, 1325})
        EXPECT_FALSE(call(*reader, disp, {QString(), QString(), disp == 1320 ? QVariant(QString()) : QVariant(1), kShopB,
                                          QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0})
                         .error.isEmpty())
            << disp;
}

TEST_F(ChainShopMethods, AssistedAllotmentRecords)
{
    // Returns the bare code of call 1314: 0 for done, -1 for values that are refused and -2 for an
    // ID with no record. The arguments after id are supplier, shop and goods, and an empty one
    // means that part is not named.
    const auto assist = [this](const QString& op, qint64 id, const QString& s, const QString& shop, const QString& w) {
        return code(call(*admin, 1314, {QString(), QStringLiteral("00001"), op, id, s, shop, w, 0}));
    };
    // One named part is enough, here a goods class alone. The shop 00000 does not count as a named
    // part, so a record with nothing else is refused just like an empty one.
    EXPECT_EQ(assist(QStringLiteral("W"), 0, QString(), QString(), kOilClass), 0);
    EXPECT_EQ(assist(QStringLiteral("W"), 0, kSupplier, kShopA, QString()), 0);
    EXPECT_EQ(assist(QStringLiteral("W"), 0, QString(), QStringLiteral("00000"), QString()), -1) << "the root names nothing";
    EXPECT_EQ(assist(QStringLiteral("W"), 0, QStringLiteral("0000299999"), QString(), QString()), -1);
    EXPECT_EQ(assist(QStringLiteral("W"), 77, kSupplier, QString(), QString()), -2);
    auto rows = pulledRows(*admin, call(*admin, 1314, {QString(), QStringLiteral("00001"), QStringLiteral("R"), 0, QString(), QString(), QString(), 0}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("WareName")).toString(), QStringLiteral("油品"));
    // Keys of a QVariantMap are case-sensitive and a missing key also reads as an empty text, so
    // this line alone would not notice a renamed column. The next line, which expects a name under
    // the same key, does.
    EXPECT_EQ(rows[0].value(QStringLiteral("CLientName")).toString(), QString());
    EXPECT_EQ(rows[1].value(QStringLiteral("CLientName")).toString(), QStringLiteral("恒通配件"));
    EXPECT_EQ(rows[1].value(QStringLiteral("ShopName")).toString(), QStringLiteral("东门店"));
    const qint64 second = rows[1].value(QStringLiteral("IndexID")).toLongLong();
    // A write with an existing ID replaces the shop and goods in that row instead of adding
    // another; the final count of 1 depends on this.
    EXPECT_EQ(assist(QStringLiteral("W"), second, kSupplier, kShopB, kOil), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShopID || '|' || WareID FROM SRV_AllotAssist WHERE IndexID = ?"), {second}).toString(),
              kShopB + u'|' + kOil);
    EXPECT_EQ(assist(QStringLiteral("D"), second, QString(), QString(), QString()), 0);
    // Deleting the same ID again reports -2, as a write to an unknown ID does, and leaves the
    // first record in place.
    EXPECT_EQ(assist(QStringLiteral("D"), second, QString(), QString(), QString()), -2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_AllotAssist")), 1);
}

TEST_F(ChainShopMethods, PeriodSettingsKeepTheirKindAndRefuseBadValues)
{
    EXPECT_EQ(code(call(*admin, 1328, periodCall(QStringLiteral("W"), 0, 1, kSupplier, QString(), 7, QStringLiteral("周一下单")))), 0);
    EXPECT_EQ(code(call(*admin, 1328, periodCall(QStringLiteral("W"), 0, 2, QString(), kOilClass))), 0);
    // All of these are sent with id 0, so one wrongly accepted would add a row and break the count
    // of 2 below. The memo is 257 characters long, just one past the limit.
    const struct {
        const char* name;
        QVariantList args;
    } bad[] = {
        {"neither partner nor goods", periodCall(QStringLiteral("W"), 0, 1, QString(), QString())},
        {"an unknown kind", periodCall(QStringLiteral("W"), 0, 3, kSupplier, QString())},
        {"negative days", periodCall(QStringLiteral("W"), 0, 1, kSupplier, QString(), -1)},
        {"a memo over 256 characters", periodCall(QStringLiteral("W"), 0, 1, kSupplier, QString(), 7, QString(257, u'记'))},
        {"goods that are not there", periodCall(QStringLiteral("W"), 0, 1, QString(), QStringLiteral("0000199999"))},
    };
    for (const auto& t : bad)
        EXPECT_EQ(code(call(*admin, 1328, t.args)), -1) << t.name;
    QVariantList flag = periodCall(QStringLiteral("W"), 0, 1, kSupplier, QString());
    // Slot 12 is the fourth weekday mark. The rest of the call is valid, so the refusal comes from
    // the value 2, which is neither 0 nor 1.
    flag[12] = 2;
    EXPECT_EQ(code(call(*admin, 1328, flag)), -1) << "a weekday mark of 2";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod")), 2);

    // Two settings are stored, but the read asks for kind 1 and must leave out the one of kind 2.
    const auto suppliers = pulledRows(*admin, call(*admin, 1328, periodCall(QStringLiteral("R"), 0, 1, QString(), QString(), 0)));
    ASSERT_EQ(suppliers.size(), 1);
    const QVariantMap& s = suppliers[0];
    EXPECT_EQ(s.value(QStringLiteral("ClientName")).toString(), QStringLiteral("恒通配件"));
    EXPECT_EQ(s.value(QStringLiteral("Memo")).toString(), QStringLiteral("周一下单"));
    // The marks at indexes 0 to 6 are the SendWeek days and 7 to 13 the BillWeek days. SendWeek1
    // is index 0 and set, BillWeek1 is index 7 and clear, BillWeek3 is index 9 and set.
    EXPECT_EQ(s.value(QStringLiteral("SendWeek1")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("SendWeek2")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("BillWeek1")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("BillWeek3")).toInt(), 1);
    const qint64 id = s.value(QStringLiteral("IndexID")).toLongLong();
    // An edit keeps the row; an ID of the other kind is not this kind's setting.
    EXPECT_EQ(code(call(*admin, 1328, periodCall(QStringLiteral("W"), id, 1, kSupplier, kOil, 10))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PeriodCount || '|' || WareID FROM SRV_WarePeriod WHERE IndexID = ?"), {id}).toString(),
              QStringLiteral("10|") + kOil);
    EXPECT_EQ(code(call(*admin, 1328, periodCall(QStringLiteral("W"), id, 2, kShopA, QString()))), -2);
    // The delete passes kind 0 and still removes the setting, so it goes by ID, unlike the write
    // above, where the kind must match the row.
    EXPECT_EQ(code(call(*admin, 1328, periodCall(QStringLiteral("D"), id, 0, QString(), QString()))), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod WHERE Kind = 1")), 0);
}

TEST_F(ChainShopMethods, FranchiseStockFromDeliveriesAndTheShopsOwnBills)
{
    // Before the range: 12 delivered, 2 sold (opening 10). In the range: delivered 5, 1 of it
    // returned, 6 sold, 2 brought back, 1 lost: closing 9. Another shop's delivery is not counted.
    int bill = 100;
    // Adds one bill with a single line of the oil, at 10 for each unit. Deliveries and their
    // returns name the shop as client and keep draft 2, which puts the line in AAAAABB; the shop's
    // own bills name it as shop with draft 1 and go to AAAAAAR. The assertions return from the
    // lambda alone, so it has to return nothing.
    const auto move = [&](int type, const QString& date, double qty, const QString& client, const QString& shop, int draft = 2) {
        ++bill;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, ShopID) "
                                            "VALUES (%1, %2, %3, 'N%1', '%4', '00001', '%5', '%6')")
                                 .arg(bill).arg(type).arg(draft).arg(date, client, shop)));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (BillID, BillType, Date, WareID, Quantity, SumTo) VALUES (%2, %3, '%4', '%5', %6, %7)")
                                 .arg(draft == 2 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAR"))
                                 .arg(bill).arg(type).arg(date, kOil).arg(qty).arg(qty * 10)));
    };
    move(226, QStringLiteral("2026-11-20"), 12, kShopB, QString());
    // This sale carries its quantity as -2, while the type 115 sale below carries 6 as a positive
    // number. The stock must take both as goods going out: 12 less 2 opens at 10, and 6 is
    // reported as 6 sold.
    move(117, QStringLiteral("2026-11-25"), -2, QString(), kShopB, 1);
    move(226, QStringLiteral("2026-12-02"), 5, kShopB, QString());
    move(227, QStringLiteral("2026-12-03"), 1, kShopB, QString());
    move(115, QStringLiteral("2026-12-04"), 6, QStringLiteral("0000300001"), kShopB, 1);
    move(118, QStringLiteral("2026-12-05"), 2, QString(), kShopB, 1);
    move(133, QStringLiteral("2026-12-06"), 1, QString(), kShopB, 1);
    // Two deliveries of 50 must stay out: this one belongs to shop A, and the next is dated after
    // the range ends. They are large so that a wrong count stands out.
    move(226, QStringLiteral("2026-12-06"), 50, kShopA, QString());
    move(226, QStringLiteral("2027-01-02"), 50, kShopB, QString());
    const auto rows = pulledRows(*admin, call(*admin, 1325, {QString(), QStringLiteral("00001"), 1, kShopB, QStringLiteral("2026-12-01"),
                                                             QStringLiteral("2026-12-31"), 0}));
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows[0];
    EXPECT_EQ(r.value(QStringLiteral("ClientName")).toString(), QStringLiteral("西门店"));
    EXPECT_EQ(r.value(QStringLiteral("WareName")).toString(), QStringLiteral("机油"));
    QStringList got;
    // The order of the fields fixes the order of the expected text: opening, delivered, returned,
    // sold, brought back, lost, and a last kind with no movement. The opening sum is 120 less 20,
    // so 100, and the delivered sum is 5 times 10, so 50.
    for (const char* f : {"LastQuantity", "AQuantity", "BQuantity", "CQuantity", "DQuantity", "EQuantity", "FQuantity", "LastSumTo", "ASumTo"})
        got << QString::number(r.value(QLatin1String(f)).toDouble());
    EXPECT_EQ(got.join(u','), QStringLiteral("10,5,1,6,2,1,0,100,50"));
    EXPECT_EQ(code(call(*admin, 1325, {QString(), QString(), 1, QString(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0})), -1);
}

TEST_F(ChainShopMethods, TransferTasksListBillsAndOrdersOfTheRange)
{
    // Bill 7 and order 7 share a number on purpose, in two tables, and the transfer record is for
    // the bill, with IsOrder 0. Matching on the number alone would give the order the bill's 2
    // transfers. Bill 9 is dated in October and must fall outside the range.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, AllotFlag, ToShopID) VALUES "
        "(7, 226, 1, 'PS-1', '2026-12-05', '00001', '0000400002', 1, '0000400002'), "
        "(8, 115, 2, 'XS-1', '2026-12-06', '00001', '0000200001', 0, ''), "
        "(9, 115, 2, 'XS-2', '2026-10-06', '00001', '0000200001', 0, '');"
        "INSERT INTO AAAAABJ (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, AllotFlag) VALUES "
        "(7, 111, 0, 'DH-1', '2026-12-07', '00001', '0000200001', 1);"
        "INSERT INTO SRV_BillTransfers (BillID, IsOrder, LastTransDate, TransCount) VALUES (7, 0, '2026-12-05 10:00:00', 2)")));
    const auto list = [this](const QString& partner) {
        return pulledRows(*admin, call(*admin, 1320, {QString(), QStringLiteral("00001"), partner, QString(), QStringLiteral("2026-12-01"),
                                                      QStringLiteral("2026-12-31"), 0}));
    };
    const auto rows = list(QString());
    ASSERT_EQ(rows.size(), 3);
    // The inserted rows hold no bill name and no shop name; the server derives the first from type
    // 226 and looks up the second from ToShopID.
    EXPECT_EQ(rows[0].value(QStringLiteral("BillName")).toString(), QStringLiteral("配送出库单"));
    EXPECT_EQ(rows[0].value(QStringLiteral("AllotFlag")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[0].value(QStringLiteral("ToShopName")).toString(), QStringLiteral("西门店"));
    EXPECT_EQ(rows[0].value(QStringLiteral("TransCount")).toInt(), 2);
    EXPECT_EQ(rows[2].value(QStringLiteral("BillType")).toInt(), 111);
    EXPECT_EQ(rows[2].value(QStringLiteral("TransCount")).toInt(), 0) << "an order's transfers are its own";
    // The supplier has bill 8 and the order within the range; bill 7 belongs to shop B.
    EXPECT_EQ(list(kSupplier).size(), 2);
    // An unknown partner is refused with -2 instead of giving an empty list.
    EXPECT_EQ(code(call(*admin, 1320, {QString(), QString(), QStringLiteral("0000299999"), QString(), QStringLiteral("2026-12-01"),
                                       QStringLiteral("2026-12-31"), 0})),
              -2);
}

} // namespace chainshops
