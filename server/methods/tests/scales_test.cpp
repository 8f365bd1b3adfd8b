// The barcode scales and their goods, the goods' PLU numbers and the goods lists of the barcode
// window: what each method takes, what it refuses, and that a refusal stores nothing.
#include "MethodsFixture.h"

namespace {

// The quoted values below are test data; a check further down that expects "11", "07" or a SelfID
// refers to the rows SetUp writes under this set.
const QString kScaleSet = QStringLiteral("scales");
const QString kScaleAdmin = QStringLiteral("00000");

// Calls go through the admin session, while db reaches the same tables directly: SetUp seeds
// through it, and the tests read stored rows back through it, so a refusal is judged by the tables
// as well as by its return code.
class ScaleMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes SetUp stop
        // as well, before it logs in to a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(kScaleSet));
        admin = login(kScaleAdmin, QString());
        // One class (00001, NodeSum 2) holds two goods whose SelfIDs start with the class's own,
        // and the towel 00002 sits directly under the root. Listing class 00001 therefore gives
        // two goods and listing the root gives three. The pork alone is weighed and alone has a
        // PLU number, 11; the duplicate check and the ticked row both rely on that.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, IsWeighWare, WeighPluID, BarCode) VALUES "
            "('00001', '00000', 'C1', '生鲜', 2, 0, 0, '', ''), ('0000100001', '00001', 'A01', '猪肉', 0, 25.5, 1, '11', '2100001'), "
            "('0000100002', '00001', 'A02', '苹果', 0, 8, 0, '', '6900002'), ('00002', '00000', 'B01', '毛巾', 0, 12, 0, '', '')")));
        // Deleting first leaves exactly one NetworkID row whether or not the started database came
        // with one, so the lists have only 07 to report.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'NetworkID'")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('NetworkID', '07')")));
    }
    // Gives back the call's own code: the new scale's IndexID when positive, otherwise the
    // negative reason for the refusal.
    qint64 addScale(wire::Channel& ch, int type, int mode, const QString& ip, const QString& memo = QString())
    {
        return code(call(ch, 30621, {kScaleAdmin, QString(), type, mode, ip, memo, 0}));
    }
    // The table name is joined into the SQL because a name cannot be a bound parameter; callers
    // pass literals.
    qint64 count(const char* table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }
    // One scale-goods row of fourteen values, read by position: goods id at 0, PLU at 2, code at
    // 3, price at 7, weigh mode at 8, memo at 13. Price is text so that a test can send "abc" or
    // "inf". The remaining values stay those of the pork even when another goods id is given.
    static QVariantList goodsRow(const QString& ware, const QString& plu, const QString& code, const QString& price = QStringLiteral("25.5"))
    {
        return {ware, QStringLiteral("1"), plu, code, QStringLiteral("猪肉"), QString(), QStringLiteral("kg"), price,
                QStringLiteral("称重"), QStringLiteral("3"), QStringLiteral("07"), QString(), QStringLiteral("2100001"), QStringLiteral("冷藏")};
    }
};

TEST_F(ScaleMethods, ScalesAreAddedWithTheirTypeNameAndRefusedWhenBad)
{
    // The id is kept because the deletion at the end of the test needs this very row.
    const qint64 id = addScale(*admin, 3, 1, QStringLiteral("192.168.1.87"), QStringLiteral("生鲜区"));
    ASSERT_GT(id, 0);
    // Joining the columns checks five of them in one comparison, and a NULL in one of them would
    // make the whole text NULL. ScaleName was not among the arguments: the method derives it from
    // type 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ScaleType || '|' || ScalePluMode || '|' || ScaleName || '|' || ScaleIP || '|' || ScaleMemo "
                                    "FROM AAAACGU WHERE IndexID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("3|1|TMA_07年新版条码秤|192.168.1.87|生鲜区"));
    // Types 0 and 4 lie just outside the accepted range, as mode 3 does for modes, and all give
    // -1. An address without three dots gives -2, and one already stored gives -3, even though
    // that case asks for type 1 and the stored scale has type 3. A memo of 251 characters gives
    // -4.
    struct Case {
        int type, mode;
        QString ip, memo;
        qint64 want;
    } cases[] = {
        {0, 0, QStringLiteral("10.0.0.1"), {}, -1},
        {4, 0, QStringLiteral("10.0.0.1"), {}, -1},
        {1, 3, QStringLiteral("10.0.0.1"), {}, -1},
        {1, 0, QStringLiteral("scale-1"), {}, -2},
        {1, 0, QStringLiteral("10.0.1"), {}, -2},
        {1, 0, QStringLiteral("192.168.1.87"), {}, -3},
        {1, 0, QStringLiteral("10.0.0.2"), QString(251, QLatin1Char('x')), -4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(addScale(*admin, k.type, k.mode, k.ip, k.memo), k.want) << k.ip.toStdString();
    // The one row is the scale added first, so none of the seven refusals left anything behind.
    EXPECT_EQ(count("AAAACGU"), 1);
    EXPECT_GT(addScale(*admin, 1, 0, QStringLiteral("a.b.c.d")), 0) << "any text with three dots is an address";

    // Two scales are stored by now. The first deletion removes the one named by id, the repeat
    // finds nothing and gives -2, and the row still counted afterwards is "a.b.c.d".
    EXPECT_EQ(code(call(*admin, 30622, {kScaleAdmin, QString(), id, 0})), 0);
    EXPECT_EQ(code(call(*admin, 30622, {kScaleAdmin, QString(), id, 0})), -2) << "gone already";
    EXPECT_EQ(count("AAAACGU"), 1);
}

TEST_F(ScaleMethods, ScaleGoodsAreReplacedWholeAndABadRowStoresNothing)
{
    const qint64 scale = addScale(*admin, 1, 1, QStringLiteral("10.0.0.5"));
    ASSERT_GT(scale, 0);
    // The explicit QVariant makes the row a single element of the outer list. A bare list in
    // braces could be taken as a copy, leaving fourteen loose values instead of one row.
    const QVariantList first{QVariant(goodsRow(QStringLiteral("0000100001"), QStringLiteral("11"), QStringLiteral("A01")))};
    const wire::Reply saved = call(*admin, 30623, {kScaleAdmin, QString(), scale, QVariant(first), 0});
    ASSERT_EQ(code(saved), 0) << saved.message.toStdString();
    const QVariantList two{QVariant(goodsRow(QStringLiteral("0000100001"), QStringLiteral("11"), QStringLiteral("A01"))),
                           QVariant(goodsRow(QStringLiteral("0000100002"), QStringLiteral("12"), QStringLiteral("A02"), QStringLiteral("8")))};
    // The pork is sent again together with a second goods. Had the save appended to the earlier
    // list, three rows would be stored; the two found below show that the new list took its place.
    ASSERT_EQ(code(call(*admin, 30623, {kScaleAdmin, QString(), scale, QVariant(two), 0})), 0);
    // The inner ORDER BY gives GROUP_CONCAT its rows in goods order. The price sent as the text
    // "8" comes back as 8.0 because it is held as a number, which is why the expected text differs
    // from what was sent.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || PLU_ID || ':' || PriceRetail || ':' || WeighMode || ':' || Memo, ',') "
                                    "FROM (SELECT * FROM AAAACGV WHERE ScaleID = ? ORDER BY WareID)"),
                     {scale})
                  .toString(),
              QStringLiteral("0000100001:11:25.5:称重:冷藏,0000100002:12:8.0:称重:冷藏"));

    struct Case {
        const char* what;
        QVariantList row;
    } cases[] = {
        {"PLU over 4", goodsRow(QStringLiteral("0000100001"), QStringLiteral("12345"), QStringLiteral("A01"))},
        {"code over 5", goodsRow(QStringLiteral("0000100001"), QStringLiteral("1"), QStringLiteral("A0001X"))},
        {"a class", goodsRow(QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("C1"))},
        {"no goods", goodsRow(QStringLiteral("09999"), QStringLiteral("1"), QStringLiteral("Z"))},
        {"negative price", goodsRow(QStringLiteral("0000100001"), QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("-1"))},
        {"price not a number", goodsRow(QStringLiteral("0000100001"), QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("abc"))},
        {"price not finite", goodsRow(QStringLiteral("0000100001"), QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("inf"))},
        {"too few values", QVariantList{QStringLiteral("0000100001")}},
    };
    for (const Case& k : cases) {
        // The bad row follows a good one on purpose. A save that cleared the old list and wrote
        // row by row until the error would leave one row, and the count of 2 would fail.
        const QVariantList rows{two[0], QVariant(k.row)};
        EXPECT_EQ(code(call(*admin, 30623, {kScaleAdmin, QString(), scale, QVariant(rows), 0})), -2) << k.what;
        EXPECT_EQ(count("AAAACGV"), 2) << k.what << ": the stored list stays";
    }
    // The rows sent here are good, so -1 can only come from the scale id; a bad row gives -2
    // instead.
    EXPECT_EQ(code(call(*admin, 30623, {kScaleAdmin, QString(), 999, QVariant(first), 0})), -1) << "no such scale";
    EXPECT_EQ(count("AAAACGV"), 2);
}

TEST_F(ScaleMethods, GoodsPluNumbersAreUniqueAndNeedTheBarcodeRight)
{
    const auto plu = [&](wire::Channel& ch, const QString& user, const char* ware, const QString& number) {
        return code(call(ch, 30624, {user, QString(), QLatin1String(ware), number, 0}));
    };
    // This number is the one later read back: the three refused calls after it must leave 12 in
    // place.
    EXPECT_EQ(plu(*admin, kScaleAdmin, "0000100002", QStringLiteral("12")), 0);
    EXPECT_EQ(plu(*admin, kScaleAdmin, "0000100002", QStringLiteral("11")), -3) << "the pork's number";
    EXPECT_EQ(plu(*admin, kScaleAdmin, "0000100002", QStringLiteral("12345")), -2);
    EXPECT_EQ(plu(*admin, kScaleAdmin, "00001", QStringLiteral("13")), -1) << "a class";
    EXPECT_EQ(scalar(QStringLiteral("SELECT WeighPluID FROM AAAAAFT WHERE SelfID = '0000100002'")).toString(), QStringLiteral("12"));
    // Uniqueness does not cover the empty number: 00001 and 00002 have held it since SetUp, and it
    // is still accepted for a third row.
    EXPECT_EQ(plu(*admin, kScaleAdmin, "0000100002", QString()), 0) << "an empty number is saved as empty";
    // In Qt a null QString equals an empty one, so the comparison holds for an empty text and for
    // NULL alike.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WeighPluID FROM AAAAAFT WHERE SelfID = '0000100002'")).toString(), QString());

    // Right 320 alone opens neither call. The two refusals look different: setting a number
    // returns an error text, while the list answers with code -1.
    auto clerk = loginClerk({{320, 1}});
    EXPECT_FALSE(call(*clerk, 30624, {QStringLiteral("00001"), QString(), QStringLiteral("0000100002"), QStringLiteral("9"), 0}).error.isEmpty());
    EXPECT_EQ(withRows(*clerk, call(*clerk, 30014, {QStringLiteral("00001"), QString(), 1, QStringLiteral("E"), QString(), 0}),
                       QStringLiteral("QueryProvider2"))
                  .code,
              -1);
}

TEST_F(ScaleMethods, BarcodeListsTheGoodsUnderTheChosenClassByMode)
{
    // 30014 prepares its rows on QueryProvider2, and withRows then fetches them from there, so the
    // result carries both the call's code and the rows.
    const auto list = [&](const char* mode, const char* chosen) {
        return withRows(*admin, call(*admin, 30014, {kScaleAdmin, QString(), 1, QLatin1String(mode), QLatin1String(chosen), 0}),
                        QStringLiteral("QueryProvider2"));
    };
    const auto download = list("E", "00001");
    ASSERT_EQ(download.code, 0) << download.error.toStdString();
    // The size must be a fatal check, since the lines below index rows[0] and rows[1].
    ASSERT_EQ(download.rows.size(), 2) << "the class's goods, not the class";
    EXPECT_EQ(download.rows[0].value(QStringLiteral("CodeName")).toString(), QStringLiteral("A01"));
    EXPECT_EQ(download.rows[0].value(QStringLiteral("Choose")).toString(), QStringLiteral("1")) << "weighed goods are ticked";
    EXPECT_EQ(download.rows[1].value(QStringLiteral("Choose")).toString(), QStringLiteral("0"));
    EXPECT_EQ(download.rows[0].value(QStringLiteral("WeighPluID")).toString(), QStringLiteral("11"));
    // No goods row was seeded with this value: it is the system setting from SetUp, repeated on
    // the listed row.
    EXPECT_EQ(download.rows[0].value(QStringLiteral("NetworkID")).toString(), QStringLiteral("07"));
    EXPECT_EQ(download.rows[0].value(QStringLiteral("SelfID")).toString(), QStringLiteral("0000100001"));

    // Mode P returns the barcode as CSBarcode. Four goods rows exist under the root, but class C1
    // is left out, so the towel is the third and last.
    const auto printing = list("P", "00000");
    ASSERT_EQ(printing.code, 0);
    ASSERT_EQ(printing.rows.size(), 3) << "the root lists every goods";
    EXPECT_EQ(printing.rows[2].value(QStringLiteral("LongName")).toString(), QStringLiteral("毛巾"));
    EXPECT_EQ(printing.rows[0].value(QStringLiteral("CSBarcode")).toString(), QStringLiteral("2100001"));
    EXPECT_EQ(list("P", "0000100002").rows.size(), 1) << "one goods chosen";
}

TEST_F(ScaleMethods, BarcodeListsCarryTheGoodsMemoWeighModeAndColourSizeLabels)
{
    // The blue colour is inserted first yet has ColOrder 2, so a list that followed insertion
    // order instead of ColOrder would put blue before red and fail. The towel gets two colours and
    // two sizes, the apple one colour only.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "UPDATE AAAAAFT SET Memo = '配料：猪肉' WHERE SelfID = '0000100001';"
        "UPDATE AAAAAFT SET BarCode = '69003', BarCodeMode = 1 WHERE SelfID = '00002';"
        "INSERT INTO AAAAACC(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'R', '红'), ('00002', '00000', 'B', '蓝');"
        "INSERT INTO AAAAAEC(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'S', '小号'), ('00002', '00000', 'M', '中号');"
        "INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('00002', '00002', 2), ('00002', '00001', 1);"
        "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('00002', '00001', 1), ('00002', '00002', 2);"
        // A colour without sizes is no colour/size goods: its own label.
        "INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('0000100002', '00001', 1);")));
    // No class is chosen here; the empty id lists the same three goods as the root does.
    const auto list = [&](int gridMode, const char* mode) {
        return withRows(*admin, call(*admin, 30014, {kScaleAdmin, QString(), gridMode, QLatin1String(mode), QString(), 0}),
                        QStringLiteral("QueryProvider2"));
    };
    const auto download = list(1, "E");
    ASSERT_EQ(download.code, 0) << download.error.toStdString();
    QStringList modes, memos;
    for (const auto& row : download.rows) {
        modes << row.value(QStringLiteral("WeighMode")).toString();
        memos << row.value(QStringLiteral("Memo")).toString();
    }
    EXPECT_EQ(modes, (QStringList{QStringLiteral("称重"), QStringLiteral("计件"), QStringLiteral("计件")})) << "猪肉 is weighed";
    EXPECT_EQ(memos, (QStringList{QStringLiteral("配料：猪肉"), QString(), QString()}));

    // Joins code, colour, size and barcode with bars. Goods without colour and size leave those
    // places blank, as in "A01|||2100001".
    const auto labels = [](const auto& p) {
        QStringList out;
        for (const auto& row : p.rows)
            out << row.value(QStringLiteral("CodeName")).toString() + u'|' + row.value(QStringLiteral("ColorName")).toString() + u'|'
                       + row.value(QStringLiteral("SizeName")).toString() + u'|' + row.value(QStringLiteral("CSBarcode")).toString();
        return out;
    };
    // Mode 1 gives the towel one label and mode 2 gives it two colours times two sizes, four
    // labels. Each barcode is built from the goods' own plus the codes of size and colour: 69003,
    // M and R make 69003MR. The apple keeps a single label in both modes.
    EXPECT_EQ(labels(list(1, "P")), (QStringList{QStringLiteral("A01|||2100001"), QStringLiteral("A02|||6900002"), QStringLiteral("B01|||69003")}))
        << "mode 1 prints the goods' own barcodes";
    // 毛巾's barcode order is size then colour; colours and sizes in their column order.
    EXPECT_EQ(labels(list(2, "P")),
              (QStringList{QStringLiteral("A01|||2100001"), QStringLiteral("A02|||6900002"), QStringLiteral("B01|红|小号|69003SR"),
                           QStringLiteral("B01|红|中号|69003MR"), QStringLiteral("B01|蓝|小号|69003SB"), QStringLiteral("B01|蓝|中号|69003MB")}));
}

} // namespace
