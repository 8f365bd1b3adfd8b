// Goods saves over an in-process connection: the master record with its refusals, the costing
// method kept once bills use the goods, the base prices with their formulas, the extended
// attributes and the auxiliary units, which a refused row never leaves half replaced.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

// The name of the data set that startServer creates for these tests.
const QString kSet = QStringLiteral("gd");
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

using methodtest::rightsText;

// Tests here go through the server's methods, whose argument lists are long and positional. The
// builders wareArgs, priceArgs and unitArgs fill a valid list, and a test overrides just the
// positions it is about. Results are then read from the database or pulled from the channel. The
// builders always enter the admin as the operator.
class Goods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        admin = login(kAdmin, QString());
        // The units are added through the server, not by SQL, because goods refer to them by the
        // ID that the save returns.
        box = addUnit(QStringLiteral("箱"));
        piece = addUnit(QStringLiteral("个"));
        pack = addUnit(QStringLiteral("包"));
        // box is the base unit in every list that wareArgs builds; without it the goods saves
        // would fail for a reason that has nothing to do with the test.
        ASSERT_FALSE(box.isEmpty());
    }

    // A clerk who may add and modify goods, and holds the given further rights.
    std::unique_ptr<wire::Channel> clerk(const QList<QPair<int, int>>& more)
    {
        // The three grants under 308 cover the goods themselves; prices need further ones, which
        // the caller passes in `more`.
        QList<QPair<int, int>> grants{{308, 1}, {308, 2}, {308, 3}};
        grants.append(more);
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword), rightsText(grants)});
        ins.step();
        EXPECT_TRUE(ins.error().isEmpty());
        return login(kClerk, kPassword);
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // Adds a unit under the root 00000 and gives its ID, which the server writes back into
    // position 9 of the arguments. A refused save gives an empty text.
    QString addUnit(const QString& name)
    {
        const wire::Reply r = call(*admin, 1338, {kAdmin, QString(), 0, QStringLiteral("00000"), name, name, QString(),
                                                  QString(), 1, QString(), 0});
        return code(r) >= 0 ? r.args[9].toString() : QString();
    }

    // The 44 values of the goods dialog; `set` overrides positions (0-based).
    QVariantList wareArgs(int modify, const QString& key, const QString& name, const QString& codeText,
                          const QMap<int, QVariant>& set = {}) const
    {
        // Position 4, the key, depends on position 3: with `modify` 0 it is the parent of the new
        // goods, with 1 the goods to change.
        QVariantList a;
        a << kAdmin << QStringLiteral("00001") << QStringLiteral("QX") << modify << key << QStringLiteral("AAAAAFT")
          << name << name.left(4) << codeText;
        // Unnamed positions are 0 first, and those that hold text are blanked after that. Among
        // the latter, 25 is the barcode. Among the numbers, 17 and 18 are discounts and 22 is the
        // costing method.
        while (a.size() < 44)
            a << 0;
        for (int i : {9, 10, 11, 12, 13, 14, 23, 24, 25, 36, 37, 39})
            a[i] = QString();
        a[15] = box;
        a[16] = QStringLiteral("0");
        a[31] = QVariant();
        // The server writes the SelfID of the saved goods here; after a refusal it is still empty.
        a[42] = QString();
        // The overrides come last so that they win over every default, the base unit in position
        // 15 included. Keys must lie within 0 to 43.
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // Adds goods under the root and gives the new SelfID, or an empty text if the save was
    // refused.
    QString addWare(const QString& name, const QString& codeText, const QMap<int, QVariant>& set = {})
    {
        const wire::Reply r = call(*admin, 1002, wareArgs(0, QStringLiteral("00000"), name, codeText, set));
        return code(r) >= 0 ? r.args[42].toString() : QString();
    }

    // The 64 values of the price save; `set` overrides positions.
    static QVariantList priceArgs(const QString& goods, const QMap<int, QVariant>& set = {})
    {
        // The prices begin at position 4: 4 is PriceRetail, 5 prepPrice1, 15 IntoPrice and 19
        // StandardPrice.
        QVariantList a{kAdmin, QStringLiteral("00001"), goods, 0};
        while (a.size() < 64)
            a << 0.0;
        // Twelve formula rows follow the prices. Row n has its base at 25+n, its operator at 37+n
        // and its value at 49+n, so row 1 uses 26, 38 and 50 and row 4 uses 29, 41 and 53. Bases
        // and operators are whole numbers, the values stay real.
        for (int i = 26; i < 50; ++i)
            a[i] = 0;
        a[62] = QString();
        a[63] = 0;
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // The 32 values of one unit row.
    static QVariantList unitArgs(const QString& op, const QString& goods, const QString& unit, int row, double rate,
                                 const QMap<int, QVariant>& set = {})
    {
        // `op` is "I" to store a row and "D" to remove the rows of the goods; a "D" is sent with
        // an empty unit and zeros. Position 6 is the bill default, 8 PriceRetail, 15 IntoPrice, 19
        // the barcode and 22 StandardPrice.
        QVariantList a{kAdmin, QStringLiteral("00001"), op, goods, unit, row, 0, rate};
        while (a.size() < 32)
            a << 0.0;
        a[19] = QString();
        a[30] = QString();
        a[31] = 0;
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // The auxiliary units as name/row/rate in row order, straight from the table. The base unit
    // belongs to the goods record and does not appear here.
    QStringList storedUnits(const QString& goods)
    {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT UnitName, UnitRowNumber, UnitRate FROM AAAAADK "
                                                   "WHERE WareID = ? ORDER BY UnitRowNumber"));
        s.bind(1, goods);
        while (s.step())
            out << QStringLiteral("%1/%2/%3").arg(s.text(0)).arg(s.integer(1)).arg(s.real(2));
        return out;
    }

    // The rows prepared on `provider`, each as its values joined by "|".
    static QStringList pulled(wire::Channel& ch, const QString& provider)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        const wire::Reply r = ch.call(q);
        QStringList out;
        if (!r.packet)
            return out;
        for (const QVariantList& row : r.packet->rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Unit IDs as the server returned them: box serves as the base unit, piece and pack as
    // auxiliary ones.
    QString box, piece, pack;
};

TEST_F(Goods, SaveAddsAndModifiesTheRecord)
{
    // The blanks around the barcode are there to be trimmed; the stored text is compared without
    // them.
    const QString id = addWare(QStringLiteral("矿泉水"), QStringLiteral("W01"),
                               {{25, QStringLiteral(" 690123 ")}, {22, 2}, {17, 0.95}});
    ASSERT_FALSE(id.isEmpty());
    // The call sent the ID of the unit, and the record holds its name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UnitName FROM AAAAAFT WHERE SelfID = ?"), {id}).toString(),
              QStringLiteral("箱"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM AAAAAFT WHERE SelfID = ?"), {id}).toString(),
              QStringLiteral("690123"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = ?"), {id}).toInt(), 2);

    // Modifying keeps its own barcode and code.
    const wire::Reply r = call(*admin, 1002, wareArgs(1, id, QStringLiteral("矿泉水大瓶"), QStringLiteral("W01"),
                                                      {{25, QStringLiteral("690123")}, {15, piece}}));
    // The goods' own barcode and code do not count as taken, so saving them again is no conflict.
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(r.args[42].toString(), id);
    // The base unit may be changed from 箱 to 个 here; no auxiliary unit or bill of these goods
    // stands in the way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '/' || UnitName FROM AAAAAFT WHERE SelfID = ?"), {id})
                  .toString(),
              QStringLiteral("矿泉水大瓶/个"));
}

TEST_F(Goods, SaveRefusals)
{
    // The refusals below collide with this record: its code C01, its name and its barcode 111.
    const QString first = addWare(QStringLiteral("可乐"), QStringLiteral("C01"), {{25, QStringLiteral("111")}});
    ASSERT_FALSE(first.isEmpty());
    // This barcode is stored with the unit and not in the goods record, so a check of the goods
    // table alone would miss it.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), first, piece, 1, 24,
                                               {{19, QStringLiteral("222")}}))),
              0);
    struct Case {
        const char* what;
        QString name, codeText;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    // Each case differs from a valid save in one respect, so its code has a single cause: -4 for
    // the code or name, -5 for a barcode, -3 for the parent and -1 for other bad values. " 222"
    // has a leading blank to show that barcodes are trimmed before they are compared.
    const QList<Case> cases{
        {"code of other goods", QStringLiteral("雪碧"), QStringLiteral("C01"), {}, -4},
        {"name of other goods", QStringLiteral("可乐"), QStringLiteral("C02"), {}, -4},
        {"blank name", QStringLiteral("  "), QStringLiteral("C03"), {}, -4},
        {"barcode of other goods", QStringLiteral("雪碧"), QStringLiteral("C04"), {{25, QStringLiteral("111")}}, -5},
        {"barcode of another goods' unit", QStringLiteral("雪碧"), QStringLiteral("C05"),
         {{25, QStringLiteral(" 222")}}, -5},
        {"costing method out of range", QStringLiteral("雪碧"), QStringLiteral("C06"), {{22, 4}}, -1},
        {"unknown unit", QStringLiteral("雪碧"), QStringLiteral("C07"), {{15, QStringLiteral("99999")}}, -1},
        {"negative discount", QStringLiteral("雪碧"), QStringLiteral("C08"), {{18, -0.1}}, -1},
        {"parent missing", QStringLiteral("雪碧"), QStringLiteral("C09"), {{4, QStringLiteral("0000900001")}}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = call(*admin, 1002, wareArgs(0, QStringLiteral("00000"), c.name, c.codeText, c.set));
        EXPECT_EQ(code(r), c.expected);
        // The ID position stays empty, so a caller cannot mistake a refusal for new goods.
        EXPECT_EQ(r.args[42].toString(), QString());
    }
    // The one record left is the first; none of the nine refused saves added goods.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID <> '00000'")).toInt(), 1);
}

// A goods becomes a class while nothing but its own description names it: its units, extra
// barcode and stock limits are no use of it; a line of an order or a bill is.
TEST_F(Goods, AGoodsNeverOnABillCanBecomeAClass)
{
    // One way in which goods can be in use, with the code expected when they are to become a
    // class.
    struct Case {
        const char* what;
        const char* use; // SQL naming the goods %1, or nothing
        qint64 code;
    };
    const Case cases[] = {
        {"described only", nullptr, 0},
        {"on an order", "INSERT INTO AAAAAAX(BillID, BillType, WareID, Quantity) VALUES(1, 111, '%1', 1)", -5},
        {"on a bill", "INSERT INTO AAAAAAP(BillID, BillType, WareID, Quantity) VALUES(1, 112, '%1', 1)", -5},
    };
    // The goods of earlier cases stay in the database, so the number keeps name, code and barcode
    // unique.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString id = addWare(QStringLiteral("矿泉水%1").arg(n), QStringLiteral("K%1").arg(n));
        ASSERT_FALSE(id.isEmpty());
        // Together with the stock limits below, this gives even the first case rows in other
        // tables that name the goods, which must not count as use.
        ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, piece, 1, 12,
                                                   {{19, QStringLiteral("69%1").arg(n)}}))),
                  0);
        exec(QStringLiteral("INSERT INTO AAAAAFE(StockID, WareID, WarningUp, WarningDown) VALUES('00001', '%1', 10, 1)").arg(id));
        // A null `use` leaves the goods with nothing but their description.
        if (c.use)
            exec(QString::fromUtf8(c.use).arg(id));
        EXPECT_EQ(code(call(*admin, 1068, {kAdmin, QString(), QStringLiteral("P"), id, 0})), c.code);
    }
}

TEST_F(Goods, BillsKeepTheCostingMethodAndTheEntry)
{
    // Three kinds of goods: `used` is named by a bill row, `unused` by nothing, and `stocked` has
    // a quantity in stock but no bill.
    const QString used = addWare(QStringLiteral("面粉"), QStringLiteral("F01"), {{22, 1}});
    const QString unused = addWare(QStringLiteral("大米"), QStringLiteral("F02"), {{22, 1}});
    const QString stocked = addWare(QStringLiteral("食盐"), QStringLiteral("F03"));
    exec(QStringLiteral("INSERT INTO AAAAAAN(BillID, WareID) VALUES(7, '%1')").arg(used));
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, Quantity) VALUES('%1', 5)").arg(stocked));

    // The save succeeds although the costing method differs. The change from 1 to 3 is left out
    // for goods that a bill names, as the stored values below show.
    EXPECT_EQ(code(call(*admin, 1002, wareArgs(1, used, QStringLiteral("面粉"), QStringLiteral("F01"), {{22, 3}}))), 0);
    EXPECT_EQ(code(call(*admin, 1002, wareArgs(1, unused, QStringLiteral("大米"), QStringLiteral("F02"), {{22, 3}}))),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = ?"), {used}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = ?"), {unused}).toInt(), 3);

    // A child under an entry turns it into a class: refused while bills or stock name it.
    EXPECT_EQ(code(call(*admin, 1002, wareArgs(0, used, QStringLiteral("高筋面粉"), QStringLiteral("F04")))), -8);
    // Stock gives its own code, -2, and a bill gives -8, so a caller can tell the user which of
    // the two is in the way.
    EXPECT_EQ(code(call(*admin, 1002, wareArgs(0, stocked, QStringLiteral("海盐"), QStringLiteral("F05")))), -2);
    // The same step is allowed for goods without bills or stock.
    EXPECT_EQ(code(call(*admin, 1002, wareArgs(0, unused, QStringLiteral("香米"), QStringLiteral("F06")))), 0);
}

TEST_F(Goods, ClerkRights)
{
    const QString id = addWare(QStringLiteral("酱油"), QStringLiteral("S01"));
    auto noPrices = clerk({});
    // The builder enters the admin, so the clerk's own ID has to replace it before the clerk's
    // session sends the list.
    QVariantList a = wareArgs(1, id, QStringLiteral("酱油"), QStringLiteral("S01"));
    a[0] = kClerk;
    EXPECT_EQ(code(call(*noPrices, 1002, a)), 0);
    EXPECT_FALSE(call(*noPrices, 1334, priceArgs(id)).error.isEmpty());
    EXPECT_FALSE(call(*noPrices, 1343, unitArgs(QStringLiteral("D"), id, QString(), 0, 0)).error.isEmpty());
}

TEST_F(Goods, PricesAndFormulas)
{
    const QString id = addWare(QStringLiteral("牛奶"), QStringLiteral("M01"));
    // Stored directly, so that the price save meets existing purchase prices to replace and a
    // picture URL that it must leave alone.
    exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 3, StandardPrice = 3.5, OssPicUrl = 'http://x/p.jpg' "
                        "WHERE SelfID = '%1'").arg(id));
    // Row 1 on 零售价 乘 0.9; row 4 without a base but with a stale operator and value.
    const QMap<int, QVariant> set{{4, 5.0},  {5, 4.5}, {15, 3.2}, {19, 3.3}, {26, 2}, {38, 2},
                                  {50, 0.9}, {29, 0},  {41, 3},   {53, 7.0}};
    // The save is accepted in spite of row 4: with base 0 its operator 3 and value 7.0 have no
    // meaning and are not stored.
    ASSERT_EQ(code(call(*admin, 1334, priceArgs(id, set))), 0);
    // In the expected text "22" is base 2 followed by operator 2 of prepPrice1. "00" and "0.0" are
    // the cleared row 4, which belongs to PriceRetail.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || prepPrice1 || '|' || IntoPrice || '|' || "
                                    "StandardPrice || '|' || prepPrice1Formula || prepPrice1Symbol || '|' || "
                                    "prepPrice1Add || '|' || PriceRetailFormula || PriceRetailSymbol || '|' || "
                                    "PriceRetailAdd || '|' || OssPicUrl FROM AAAAAFT WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("5.0|4.5|3.2|3.3|22|0.9|00|0.0|http://x/p.jpg"));

    // One bad value per call: a base of 9, an operator of 4, a negative price and a formula value
    // that is no number.
    struct Bad { int pos; QVariant v; };
    const Bad bad[] = {{26, 9}, {40, 4}, {4, -1.0}, {50, QStringLiteral("x")}};
    for (const Bad& b : bad)
        EXPECT_EQ(code(call(*admin, 1334, priceArgs(id, {{b.pos, b.v}}))), -1) << b.pos;
    // The refused lists carried PriceRetail 0 or -1, so a 5.0 here shows that none of them was
    // stored in part.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail FROM AAAAAFT WHERE SelfID = ?"), {id}).toDouble(), 5.0);

    // Without the purchase-price right the masked prices come back as they are shown: the stored
    // ones stay.
    auto seller = clerk({{521, 1}, {521, 3}});
    // The purchase prices go out as 0, which is what this seller's screen holds. Stored as sent,
    // they would wipe out 3.2 and 3.3.
    QVariantList a = priceArgs(id, {{4, 6.0}, {15, 0.0}, {19, 0.0}});
    a[0] = kClerk;
    ASSERT_EQ(code(call(*seller, 1334, a)), 0);
    // The retail price, which the seller may change, is the new 6.0; both purchase prices are the
    // old ones.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || IntoPrice || '|' || StandardPrice FROM AAAAAFT "
                                    "WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("6.0|3.2|3.3"));
}

TEST_F(Goods, ExtendedAttributes)
{
    const QString id = addWare(QStringLiteral("茶叶"), QStringLiteral("T01"));
    QVariantList a{kAdmin, QStringLiteral("00001"), id};
    // This list has 43 values: three leading ones, then the attributes. 21 and 22 are the upper
    // and lower stock warning, and 32 to 41 are the ten custom fields.
    while (a.size() < 43)
        a << 0;
    a[3] = QStringLiteral("OC-1");
    a[4] = QStringLiteral("龙井");
    a[5] = QStringLiteral("特级"); // the grade is a text
    a[21] = 100.0;
    a[22] = 10.0;
    a[32] = QStringLiteral("自定义一");
    a[41] = QStringLiteral("自定义十");
    ASSERT_EQ(code(call(*admin, 1339, a)), 0);
    // First and last custom field are both read, so a shift by one position in the list would
    // show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OCodeName || BrandName || Levels || WarningUP || CustomField1 || "
                                    "CustomField10 FROM AAAAAFT WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("OC-1龙井特级100.0自定义一自定义十"));
    // 200 as the lower limit against 100 as the upper one: the pair is refused, though each number
    // alone would do.
    a[22] = 200.0; // the lower warning above the upper one
    EXPECT_EQ(code(call(*admin, 1339, a)), -1);
    a[2] = QStringLiteral("0000900009");
    // The lower warning is made valid again, so the missing goods are the sole reason for this
    // refusal.
    a[22] = 0.0;
    EXPECT_EQ(code(call(*admin, 1339, a)), -1);
}

// A part's data beside its goods record (10196): the kinds within their lists, a part kind
// named by its index, nothing for goods that are not there.
TEST_F(Goods, PartsDataKeepsItsKindsInRange)
{
    const QString id = addWare(QStringLiteral("刹车片"), QStringLiteral("P09"));
    // Saves the parts data with fixed texts; the tests vary the goods and the two kinds.
    const auto parts = [&](const QString& goods, int partKind, int repairKind) {
        return code(call(*admin, 10196, {kAdmin, QStringLiteral("00001"), goods, QStringLiteral("博世"), QStringLiteral("BOSCH"),
                                         QStringLiteral("轿车,SUV"), QStringLiteral("T1,T2"), partKind, repairKind,
                                         QStringLiteral("TY-01"), QStringLiteral("轿车"), 1, 0}));
    };
    // Part kind 5 and repair kind 3 lie past the end of their lists, and -1 lies before the start.
    // A kind used as an index without a check would read outside the list.
    const struct {
        const char* what;
        QString goods;
        int partKind, repairKind;
    } refused[] = {{"a part kind past the list", id, 5, 0},
                   {"a repair kind past the list", id, 1, 3},
                   {"a negative kind", id, -1, 0},
                   {"goods missing", QStringLiteral("0000900009"), 1, 1}};
    for (const auto& r : refused)
        EXPECT_EQ(parts(r.goods, r.partKind, r.repairKind), -1) << r.what;
    // The texts in the refused calls were valid, so an empty FactoryName shows that they were not
    // stored on their own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FactoryName FROM AAAAAFT WHERE SelfID = ?"), {id}).toString(), QString());
    ASSERT_EQ(parts(id, 2, 1), 0);
    // The call sent the part kind as 2; the name 副厂 beside it was looked up by the server.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FactoryName || '/' || FactoryCode || '/' || CarTypeCode || '/' || PartTypeID || '/' || "
                                    "PartTypeName || '/' || RepairTypeID || '/' || CurrencyCarType FROM AAAAAFT WHERE SelfID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("博世/BOSCH/T1,T2/2/副厂/1/轿车"));
}

TEST_F(Goods, UnitRowsAreCheckedBeforeTheyAreStored)
{
    // The barcodes 900 and 901 are there for the barcode cases: the first belongs to the goods
    // being edited, the second to other goods.
    const QString id = addWare(QStringLiteral("啤酒"), QStringLiteral("B01"), {{25, QStringLiteral("900")}});
    const QString other = addWare(QStringLiteral("白酒"), QStringLiteral("B02"), {{25, QStringLiteral("901")}});
    // The valid first row takes the unit 个 and the row number 1, which two of the cases below try
    // to take again.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, piece, 1, 6))), 0);
    struct Case {
        const char* what;
        QVariantList args;
        qint64 expected;
    };
    // Barcode conflicts give -5, and the goods' own barcode is one of them, since a scan must lead
    // to one unit. The other cases give -1. Row numbers go up to 3; row 4 would be a fourth
    // auxiliary unit.
    const QList<Case> cases{
        {"rate zero", unitArgs(QStringLiteral("I"), id, pack, 2, 0), -1},
        {"the base unit", unitArgs(QStringLiteral("I"), id, box, 2, 2), -1},
        {"a unit already in a row", unitArgs(QStringLiteral("I"), id, piece, 2, 2), -1},
        {"a row number taken", unitArgs(QStringLiteral("I"), id, pack, 1, 2), -1},
        {"a fourth auxiliary unit", unitArgs(QStringLiteral("I"), id, pack, 4, 2), -1},
        {"unknown unit", unitArgs(QStringLiteral("I"), id, QStringLiteral("99999"), 2, 2), -1},
        {"barcode of other goods", unitArgs(QStringLiteral("I"), id, pack, 2, 2, {{19, QStringLiteral("901")}}), -5},
        {"the goods' own barcode", unitArgs(QStringLiteral("I"), id, pack, 2, 2, {{19, QStringLiteral("900")}}), -5},
        {"bill default out of range", unitArgs(QStringLiteral("I"), id, pack, 2, 2, {{6, 5}}), -1},
        {"goods missing", unitArgs(QStringLiteral("I"), QStringLiteral("0000900009"), pack, 2, 2), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(code(call(*admin, 1343, c.args)), c.expected);
    }
    // Ten refusals later the first row is still the one stored, with its rate of 6.
    EXPECT_EQ(storedUnits(id), QStringList{QStringLiteral("个/1/6")});
    EXPECT_TRUE(storedUnits(other).isEmpty());
}

// The dialog saves units as one "D" followed by an "I" for each row. These calls belong together:
// a refused row undoes the whole save, back to what was stored before the "D".
TEST_F(Goods, ARefusedUnitRowKeepsTheStoredUnits)
{
    const QString id = addWare(QStringLiteral("饼干"), QStringLiteral("K01"));
    addWare(QStringLiteral("薯片"), QStringLiteral("K02"), {{25, QStringLiteral("777")}});
    const QString carton = addUnit(QStringLiteral("件"));
    // Two rows make up the state to come back to: 个 at rate 10 and 包 at rate 20.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, piece, 1, 10))), 0);
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, pack, 2, 20))), 0);
    const QStringList before = storedUnits(id);

    // A new save: the second row's barcode belongs to other goods.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("D"), id, QString(), 0, 0))), 0);
    // This row is valid and stored when it arrives, so the refusal after it has to take out the
    // new carton as well as bring back the old rows.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, carton, 1, 12))), 0);
    EXPECT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, pack, 2, 24, {{19, QStringLiteral("777")}}))),
              -5);
    // 件 is gone again, and 个/1/10 and 包/2/20 are back.
    EXPECT_EQ(storedUnits(id), before);

    // A save that goes through replaces them whole.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("D"), id, QString(), 0, 0))), 0);
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, carton, 1, 12))), 0);
    // No closing call is needed: after the last accepted row the new unit stands and both old ones
    // are gone.
    EXPECT_EQ(storedUnits(id), QStringList{QStringLiteral("件/1/12")});
}

TEST_F(Goods, UnitPurchasePricesStayWithoutTheirRight)
{
    const QString id = addWare(QStringLiteral("毛巾"), QStringLiteral("J01"));
    // The admin stores the purchase prices 30 and 28, which the seller's save must carry over.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, piece, 1, 10, {{15, 30.0}, {22, 28.0}}))), 0);
    auto seller = clerk({{521, 1}, {521, 3}});
    QVariantList d = unitArgs(QStringLiteral("D"), id, QString(), 0, 0);
    // The seller may set the retail price in position 8; the purchase prices in 15 and 22 go out
    // as 0.
    QVariantList i = unitArgs(QStringLiteral("I"), id, piece, 1, 10, {{8, 50.0}, {15, 0.0}, {22, 0.0}});
    d[0] = kClerk;
    i[0] = kClerk;
    // The "D" removes the row that holds the purchase prices. They have to be remembered beyond it
    // for the "I" that follows.
    ASSERT_EQ(code(call(*seller, 1343, d)), 0);
    ASSERT_EQ(code(call(*seller, 1343, i)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || IntoPrice || '|' || StandardPrice FROM AAAAADK "
                                    "WHERE WareID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("50.0|30.0|28.0"));
}

TEST_F(Goods, UnitsLoadInRowOrderWithPurchasePricesOnlyForTheirRight)
{
    const QString id = addWare(QStringLiteral("纸巾"), QStringLiteral("N01"));
    // Row 2 is stored before row 1, so a list in order of storage would come out the wrong way
    // round.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, pack, 2, 40, {{15, 80.0}, {6, 2}}))), 0);
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), id, piece, 1, 10, {{15, 20.0}, {19,
                                                                                         QStringLiteral("6911")}}))),
              0);
    ASSERT_EQ(code(call(*admin, 1342, {kAdmin, QStringLiteral("00001"), id, 0})), 0);
    // UnitName, BillDefault, UnitRate, IntoPrice, BarCode, UnitRowNumber of each row.
    auto brief = [](const QStringList& rows) {
        // Picks the six cells named above out of each row, so the other columns do not clutter the
        // comparison.
        QStringList out;
        for (const QString& r : rows) {
            const QStringList c = r.split(QLatin1Char('|'));
            out << QStringList{c[0], c[1], c[2], c[10], c[14], c[27]}.join(QLatin1Char('/'));
        }
        return out;
    };
    // The 包 row has no barcode, hence the two slashes in a row before its number.
    EXPECT_EQ(brief(pulled(*admin, QStringLiteral("QueryProvider"))),
              (QStringList{QStringLiteral("个/0/10/20/6911/1"), QStringLiteral("包/2/40/80//2")}));

    auto viewer = clerk({{521, 1}, {521, 3}});
    ASSERT_EQ(code(call(*viewer, 1342, {kClerk, QStringLiteral("00001"), id, 0})), 0);
    // The purchase price is empty and not 0, so a viewer is not shown a price that looks real. The
    // other cells are the same as the admin's.
    EXPECT_EQ(brief(pulled(*viewer, QStringLiteral("QueryProvider"))),
              (QStringList{QStringLiteral("个/0/10//6911/1"), QStringLiteral("包/2/40///2")}));
    // Unknown goods are no error for this method: it succeeds with an empty list.
    EXPECT_EQ(code(call(*admin, 1342, {kAdmin, QStringLiteral("00001"), QStringLiteral("0000900009"), 0})), 0);
    EXPECT_TRUE(pulled(*admin, QStringLiteral("QueryProvider")).isEmpty());
}

TEST_F(Goods, UsedGoodsAndTheirStockFigures)
{
    const QString fresh = addWare(QStringLiteral("牙刷"), QStringLiteral("T01"));
    const QString billed = addWare(QStringLiteral("牙膏"), QStringLiteral("T02"));
    const QString stocked = addWare(QStringLiteral("牙线"), QStringLiteral("T03"));
    // A bill row makes the goods used without giving them any stock, so the two questions get
    // different answers below.
    exec(QStringLiteral("INSERT INTO AAAAABB(BillID, WareID) VALUES(9, '%1')").arg(billed));
    // The quantities 10 and 5 add up to the stock of 15. The 2 under stock 9999999999 are not in
    // it; they are the lent quantity, the last figure.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, Quantity) VALUES('%1', '00001', 10), "
                        "('%1', '00002', 5), ('%1', '9999999999', 2)")
             .arg(stocked));
    // Open sales orders 15 (one line in boxes of 6: 2 boxes ordered, 1 delivered) and purchase
    // orders 4; a closed order, a draft and a template count nothing.
    exec(QStringLiteral("INSERT INTO AAAAABJ(BillID, BillType, Draft, OrderOver) VALUES(1, 114, 0, 0), "
                        "(2, 114, 0, 0), (3, 111, 0, 0), (4, 114, 0, 1), (5, 114, 1, 0), (6, 111, 8, 0)"));
    // Sales orders give 9 from bill 1 and (2 - 1) x 6 = 6 from bill 2, together 15. Bill 3 gives
    // the purchase figure 4. The bills that must not count have 50 each, so including one would be
    // plain to see.
    exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, WareID, Quantity, ToQuantity, UnitRate) VALUES"
                        "(1, '%1', 9, 0, 1), (2, '%1', 2, 1, 6), (3, '%1', 4, 0, 1), (4, '%1', 50, 0, 1), "
                        "(5, '%1', 50, 0, 1), (6, '%1', 50, 0, 1)")
             .arg(stocked));

    struct Case {
        QString goods;
        qint64 used;
        QString figures; // stock|sales orders|purchase orders|borrowed|lent
    };
    const QList<Case> cases{{fresh, 0, QStringLiteral("0|0|0|0|0")},
                            {billed, -1, QStringLiteral("0|0|0|0|0")},
                            {stocked, -1, QStringLiteral("15|15|4|0|2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods.toStdString());
        // Stock alone is enough to count as used, just as a bill is.
        EXPECT_EQ(code(call(*admin, 1065, {kAdmin, QStringLiteral("00001"), c.goods, 0})), c.used);
        ASSERT_EQ(code(call(*admin, 1345, {kAdmin, QStringLiteral("00001"), c.goods, 0})), 0);
        EXPECT_EQ(pulled(*admin, QStringLiteral("QueryProvider")), QStringList{c.figures});
    }
    // Unknown goods give -1 here, whereas unused goods give a row of zeros.
    EXPECT_EQ(code(call(*admin, 1345, {kAdmin, QStringLiteral("00001"), QStringLiteral("0000900009"), 0})), -1);
}

// The 14 values of one combo row.
QVariantList comboArgs(const QString& op, const QString& combo, const QString& part, const QString& unit, double rate,
                       double quantity, double price, int row, const QString& memo = QString())
{
    // The second price is 1.5 times the first and the amount is quantity times price, so each of
    // the three has its own value in most tests and a mix-up of columns shows. For quantity 4 at
    // 1.5 they are 1.5, 2.25 and 6.
    return {kAdmin, QStringLiteral("00001"), op, combo, part, unit, rate, quantity, price, price * 1.5,
            quantity * price, memo, row, 0};
}

TEST_F(Goods, ComboRowsAreStoredAndReadBackInRowOrder)
{
    const QString set = addWare(QStringLiteral("早餐套装"), QStringLiteral("C01"));
    const QString milk = addWare(QStringLiteral("牛奶"), QStringLiteral("C02"));
    const QString bread = addWare(QStringLiteral("面包"), QStringLiteral("C03"));
    // Bread needs 个 as an auxiliary unit first, because a combo row may only use a unit of its
    // component.
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("D"), bread, QString(), 0, 0))), 0);
    ASSERT_EQ(code(call(*admin, 1343, unitArgs(QStringLiteral("I"), bread, piece, 1, 0.25))), 0);

    // Emptying a combo that has no rows yet is accepted, so a first save can run like any later
    // one.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("D"), set, QString(), QString(), 0, 0, 0, 0))), 0);
    // Grid rows 3 and 1: the row number orders them, gaps stay.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, bread, piece, 0.25, 4, 1.5, 3))), 0);
    // Row 1 is sent after row 3. The load must sort by the row number and not by the order in
    // which the rows came.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, milk, box, 1, 2, 3, 1, QStringLiteral("冷藏")))),
              0);
    ASSERT_EQ(code(call(*admin, 3073, {kAdmin, QStringLiteral("00001"), set, 0})), 0);
    QStringList rows = pulled(*admin, QStringLiteral("QueryProvider"));
    // The test stops unless there are two rows, since the rows are compared by position.
    ASSERT_EQ(rows.size(), 2);
    // The row IDs differ from run to run: compare the rows without them.
    for (QString& r : rows) {
        QStringList cells = r.split(QLatin1Char('|'));
        ASSERT_EQ(cells.size(), 12);
        // Cell 9 is the row ID.
        cells.removeAt(9);
        r = cells.join(QLatin1Char('|'));
    }
    // The milk costs 3, with 4.5 as the second price and an amount of 2 x 3 = 6. The names of
    // goods and units are read from their own records; the call sent just the IDs, which end each
    // row.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("C02|牛奶|箱|1|2|3|4.5|6|冷藏|%1|%2").arg(milk, box),
                                 QStringLiteral("C03|面包|个|0.25|4|1.5|2.25|6||%1|%2").arg(bread, piece)}));

    // A delete empties the combo; other combos keep theirs.
    const QString other = addWare(QStringLiteral("午餐套装"), QStringLiteral("C04"));
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), other, milk, box, 1, 1, 3, 1))), 0);
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("D"), set, QString(), QString(), 0, 0, 0, 0))), 0);
    // The "D" is limited to its own combo: the row of the other set, with the same milk in it, is
    // still counted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACWC WHERE ParentWareID = ?"), {set}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACWC WHERE ParentWareID = ?"), {other}).toInt(), 1);
}

TEST_F(Goods, ComboRowRefusals)
{
    const QString set = addWare(QStringLiteral("礼盒"), QStringLiteral("K01"));
    const QString tea = addWare(QStringLiteral("茶叶"), QStringLiteral("K02"));
    const QString inner = addWare(QStringLiteral("小礼盒"), QStringLiteral("K03"));
    // The row makes `inner` a combo, which is what rules it out as a component in the second case.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), inner, tea, box, 1, 1, 1, 1))), 0);
    struct Case {
        const char* what;
        QVariantList args;
    };
    // Apart from the one bad value, each row would be accepted. Tea has 箱 as its only unit, so 包
    // does not belong to it, although it is a known unit.
    const QList<Case> cases{
        {"itself", comboArgs(QStringLiteral("I"), set, set, box, 1, 1, 1, 1)},
        {"a combo as component", comboArgs(QStringLiteral("I"), set, inner, box, 1, 1, 1, 1)},
        {"missing component", comboArgs(QStringLiteral("I"), set, QStringLiteral("0000900009"), box, 1, 1, 1, 1)},
        {"the root as component", comboArgs(QStringLiteral("I"), set, QStringLiteral("00000"), box, 1, 1, 1, 1)},
        {"unit not of the component", comboArgs(QStringLiteral("I"), set, tea, pack, 1, 1, 1, 1)},
        {"zero rate", comboArgs(QStringLiteral("I"), set, tea, box, 0, 1, 1, 1)},
        {"zero quantity", comboArgs(QStringLiteral("I"), set, tea, box, 1, 0, 1, 1)},
        {"negative price", comboArgs(QStringLiteral("I"), set, tea, box, 1, 1, -2, 1)},
        {"missing combo goods", comboArgs(QStringLiteral("I"), QStringLiteral("0000900009"), tea, box, 1, 1, 1, 1)},
        {"remark too long", comboArgs(QStringLiteral("I"), set, tea, box, 1, 1, 1, 1, QString(201, QLatin1Char('x')))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(code(call(*admin, 3072, c.args)), -1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACWC WHERE ParentWareID = ?"), {set}).toInt(), 0);

    // A save refused at its second row leaves the components stored before it.
    const QString milk = addWare(QStringLiteral("牛奶"), QStringLiteral("K04"));
    // Two valid rows are the state that the refused save must bring back.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, tea, box, 1, 2, 1, 1))), 0);
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, milk, box, 1, 3, 1, 2))), 0);
    // Reads the stored rows of `set` anew at each call, so the states before and after a save can
    // be compared.
    auto stored = [&] {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT WareID || '/' || Quantity || '/' || RowNo FROM AAAACWC "
                                                   "WHERE ParentWareID = ? ORDER BY RowNo"));
        s.bind(1, set);
        while (s.step())
            out << s.text(0);
        return out;
    };
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 2);
    // The same sequence as for units: the delete, one good row with quantity 5, then a row that is
    // refused because `inner` is a combo.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("D"), set, QString(), QString(), 0, 0, 0, 0))), 0);
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, milk, box, 1, 5, 1, 1))), 0);
    EXPECT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, inner, box, 1, 1, 1, 2))), -1);
    // The good row with quantity 5 has gone together with the delete, and tea and milk are back
    // with quantities 2 and 3.
    EXPECT_EQ(stored(), before);
    // The next save starts from what is stored then.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("D"), set, QString(), QString(), 0, 0, 0, 0))), 0);
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("I"), set, milk, box, 1, 5, 1, 1))), 0);
    // The refused save leaves no trace in this one: the combo holds the one row just sent.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("%1/5.0/1").arg(milk)});
    // The combo is emptied so that the count at the end can be compared with 0.
    ASSERT_EQ(code(call(*admin, 3072, comboArgs(QStringLiteral("D"), set, QString(), QString(), 0, 0, 0, 0))), 0);

    // A clerk without the goods rights writes nothing.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    // An empty grant list gives the clerk an account that can log in but holds no rights.
    ins.bindAll({kClerk, store::hashPassword(kPassword), rightsText({})});
    ins.step();
    auto ch = login(kClerk, kPassword);
    QVariantList a = comboArgs(QStringLiteral("I"), set, tea, box, 1, 1, 1, 1);
    // The list carries the clerk's own ID, so the refusal is about the missing rights and not
    // about a foreign operator.
    a[0] = kClerk;
    const wire::Reply r = call(*ch, 3072, a);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACWC WHERE ParentWareID = ?"), {set}).toInt(), 0);
}

TEST_F(Goods, EnhancedPicturesAreReplacedWhole)
{
    const QString goods = addWare(QStringLiteral("花瓶"), QStringLiteral("P01"));
    // The length is given because the bytes are no text: 4 bytes of header, 11 characters and the
    // closing zero byte make 16. The zero byte has to survive the way through the server too.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really", 16);
    // Sends one picture row for the goods; `bytes` is a QVariant so that a test can pass no
    // picture or a value of the wrong type.
    auto pic = [&](const QString& op, const QString& name, const QVariant& bytes) {
        return code(call(*admin, 3393, {kAdmin, QStringLiteral("00001"), op, goods, name, QString(), bytes, QString(), 0}));
    };
    ASSERT_EQ(pic(QStringLiteral("I"), QStringLiteral("旧图"), jpeg), 0);
    // The delete takes out 旧图, so the rows read at the end can come only from the new save.
    ASSERT_EQ(pic(QStringLiteral("D"), QString(), QVariant()), 0);
    ASSERT_EQ(pic(QStringLiteral("I"), QStringLiteral("图片1"), jpeg), 0);
    // A row without picture data is accepted as long as it has a name.
    ASSERT_EQ(pic(QStringLiteral("I"), QStringLiteral("图片2"), QVariant()), 0);
    EXPECT_EQ(pic(QStringLiteral("I"), QString(), jpeg), -1);
    // Text in place of the bytes is refused and not converted.
    EXPECT_EQ(pic(QStringLiteral("I"), QStringLiteral("文字"), QStringLiteral("not bytes")), -1);
    store::Stmt s(db->handle(), QStringLiteral("SELECT PictureName, PictureImg FROM AAAACIF WHERE WareID = ? ORDER BY IndexID"));
    s.bind(1, goods);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("图片1"));
    // The bytes must come back exactly as sent, beyond the zero byte at the end.
    EXPECT_EQ(s.value(1).toByteArray(), jpeg);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("图片2"));
    // A third row would be either the deleted picture or one of the two refused ones.
    EXPECT_FALSE(s.step());
}

TEST_F(Goods, SafetyStockFiguresFromTheSupplierCycleAndRecentSales)
{
    const QString goods = addWare(QStringLiteral("大米"), QStringLiteral("R01"));
    const QString loose = addWare(QStringLiteral("小米"), QStringLiteral("R02"));
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, LongName, PeriodCount) VALUES('0000100099', '00000', "
                        "'粮油公司', 7)"));
    // The cycle of 7 days belongs to the supplier; the goods reach it through their ClientID.
    exec(QStringLiteral("UPDATE AAAAAFT SET ClientID = '0000100099' WHERE SelfID = '%1'").arg(goods));
    // The dates are counted from the current day because the server looks at recent sales; fixed
    // dates would grow old and change the result.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString old = QDate::currentDate().addDays(-40).toString(Qt::ISODate);
    // Posted: a sale of 2 boxes of 10 and a retail sale of 10; not counted: a draft, an old
    // sale, an abolished one.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Date, OldAbolish) VALUES(1, 115, 2, '%1', 'F'), "
                        "(2, 115, 1, '%1', 'F'), (3, 115, 2, '%2', 'F'), (4, 115, 2, '%1', 'T')")
             .arg(today, old));
    // Bill 1 sells 2 x 10 = 20 pieces. The lines of bills 2 to 4 have 99 each, so counting one of
    // them would raise the figure.
    exec(QStringLiteral("INSERT INTO AAAAABB(BillID, WareID, Quantity, UnitRate) VALUES(1, '%1', 2, 10), "
                        "(2, '%1', 99, 1), (3, '%1', 99, 1), (4, '%1', 99, 1)")
             .arg(goods));
    exec(QStringLiteral("INSERT INTO AAAAABK(BillID, BillType, Draft, Date, OldAbolish) VALUES(5, 117, 3, '%1', 'F')")
             .arg(today));
    // This retail line has the unit rate 0 but still stands for 10 pieces, which brings the
    // counted sales to 30.
    exec(QStringLiteral("INSERT INTO AAAAAAZ(BillID, WareID, Quantity, UnitRate) VALUES(5, '%1', 10, 0)").arg(goods));

    struct Case {
        QString goods;
        QString row; // PeriodCount|NeedQuantit
    };
    // The second goods have neither a supplier nor sales: both figures are 0, and the call still
    // succeeds with a row.
    for (const Case& c : {Case{goods, QStringLiteral("7|1")}, Case{loose, QStringLiteral("0|0")}}) {
        SCOPED_TRACE(c.goods.toStdString());
        ASSERT_EQ(code(call(*admin, 1357, {kAdmin, QStringLiteral("00001"), c.goods, 0})), 0);
        EXPECT_EQ(pulled(*admin, QStringLiteral("QueryProvider")), QStringList{c.row});
    }
    // Goods that do not exist give -1, not a row of zeros.
    EXPECT_EQ(code(call(*admin, 1357, {kAdmin, QStringLiteral("00001"), QStringLiteral("0000900009"), 0})), -1);
}

} // namespace
