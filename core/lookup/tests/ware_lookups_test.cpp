// Goods serial numbers, shelf life, positions and the colour-size family against a seeded
// account set, and the line position a bill takes.
#include "LookupFixture.h"

#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/WareLookups.h"
#include "core/server/ClientDataSet.h"

#include <memory>

using namespace ycb;

namespace {

// Sets the industry profile for the test and puts the previous one back.
struct ScopedProfile {
    // The initializer copies the current code into saved before the body overwrites it, so the
    // order of these two steps is what makes the restore possible.
    explicit ScopedProfile(const QString& code) : saved(AppInfo().IndustryCode) { AppInfo().IndustryCode = code; }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
    // changed profile does not reach the next test.
    ~ScopedProfile() { AppInfo().IndustryCode = saved; }
    QString saved;
};

// Seeds two goods, a stock and a shelf position. The goods differ in StrictSerial, and only the
// first has a shelf life, a position and a stock, so each lookup can be checked with and without
// data.
class WareLookups : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The macro turns it
        // into a return here too, before treeRow works on a half-prepared database.
        ASSERT_NO_FATAL_FAILURE(LookupTest::SetUp());
        // treeRow hands back the new row's key, which the tests later pass as the goods ID.
        strict = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                         {{QStringLiteral("CodeName"), QStringLiteral("S1")}, {QStringLiteral("LongName"), QStringLiteral("手机")},
                          {QStringLiteral("StrictSerial"), 1}, {QStringLiteral("UsefulLifeDay"), 365}});
        // No UsefulLifeDay is given here, and the shelf-life test expects that to read as 0.
        loose = treeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                        {{QStringLiteral("CodeName"), QStringLiteral("S2")}, {QStringLiteral("LongName"), QStringLiteral("手机壳")},
                         {QStringLiteral("StrictSerial"), 2}});
        stock = treeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"),
                        {{QStringLiteral("CodeName"), QStringLiteral("K1")}, {QStringLiteral("LongName"), QStringLiteral("总库")}});
        shelf = treeRow(QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                        {{QStringLiteral("CodeName"), QStringLiteral("A-01")}, {QStringLiteral("LongName"), QStringLiteral("一号架")}});
        // Has to come last, since it needs the keys of all three rows. GetWarePosition finds the
        // shelf for this goods through this link.
        exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = ?, StockID = ? WHERE SelfID = ?"), {shelf, stock, strict});
    }
    void TearDown() override
    {
        // The parameter cache and the session settings outlive a test, so both are reset before
        // the base class tears down the rest.
        ClearSysParamCache();
        SessionSettings().PosMode = 0;
        LookupTest::TearDown();
    }

    // Replaces the whole parameter set instead of adding to it: a name missing from the list is
    // gone, even if an earlier call in the same test had set it. The list index serves as the
    // entry's slot.
    void setParams(const QList<QPair<QString, QString>>& params)
    {
        ClearSysParamCache();
        for (int i = 0; i < params.size(); ++i)
            SetSysParamEntry(i, params[i].first, params[i].second);
    }

    // Keys of the seeded rows, filled anew by SetUp for each test.
    QString strict, loose, stock, shelf;
};

TEST_F(WareLookups, StrictSerialAndShelfLife)
{
    EXPECT_TRUE(IsStrictSerialWare(strict));
    EXPECT_FALSE(IsStrictSerialWare(loose)); // 2 is not strict
    // The quote in the ID would end a string literal in a query built without escaping. An unknown
    // goods simply counts as not strict.
    EXPECT_FALSE(IsStrictSerialWare(QStringLiteral("no'such")));
    EXPECT_EQ(GetWareUsefulLifeDays(strict), 365);
    EXPECT_EQ(GetWareUsefulLifeDays(loose), 0);
    // An unknown goods gives the same 0 as one without a shelf life, so the result alone cannot
    // tell the two apart.
    EXPECT_EQ(GetWareUsefulLifeDays(QStringLiteral("nothing")), 0);
}

TEST_F(WareLookups, StockSerialNumbersByKind)
{
    // S1 and S2 belong to company 00001 and S3 to 00002, which lets the company argument be seen
    // in the result. Only S1 has a memo.
    exec(QStringLiteral("INSERT INTO AAAAAEX(SerialNo, Memo, WareID, StockID, CompanyID) VALUES('S1', 'M1', ?, ?, '00001')"), {strict, stock});
    exec(QStringLiteral("INSERT INTO AAAAAEX(SerialNo, Memo, WareID, StockID, CompanyID) VALUES('S2', '', ?, ?, '00001')"), {strict, stock});
    exec(QStringLiteral("INSERT INTO AAAAAEX(SerialNo, Memo, WareID, StockID, CompanyID) VALUES('S3', '', ?, ?, '00002')"), {strict, stock});
    // The same goods and stock in a second table: flag 1 reads this one, flag 0 the one above.
    exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID, CompanyID) VALUES('W1', '', ?, ?, '00001')"), {strict, stock});
    // E1 and E2 differ in StockType, so asking for type 1 must return E1 alone.
    exec(QStringLiteral("INSERT INTO AAAACDW(SerialNo, Memo, WareID, StockID, ClientID, StockType) VALUES('E1', 'e', ?, ?, 'C1', 1)"), {strict, stock});
    exec(QStringLiteral("INSERT INTO AAAACDW(SerialNo, Memo, WareID, StockID, ClientID, StockType) VALUES('E2', '', ?, ?, 'C1', 2)"), {strict, stock});
    // The doubled quote is SQL escaping; the stored client is C'2, and the lookup must find it by
    // that plain value.
    exec(QStringLiteral("INSERT INTO AAAACDU(SerialNo, Memo, WareID, StockID, ClientID) VALUES('L1', '', ?, ?, 'C''2')"), {strict, stock});
    const struct {
        const char* kind;
        int flag;
        const char* client;
        int stockType;
        // An empty company means no company filter: the second case returns S3 as well, the first
        // does not.
        const char* company;
        bool ok;
        // Every serial and every memo is followed by a carriage return, an empty memo included. S1
        // with memo M1 and S2 without one thus give "S1\rM1\rS2\r\r", and a reader can take the
        // parts in pairs.
        const char* text;
    } cases[] = {
        {"StockWare", 0, "", 0, "00001", true, "S1\rM1\rS2\r\r"},
        {"StockWare", 0, "", 0, "", true, "S1\rM1\rS2\r\rS3\r\r"},
        {"StockWare", 1, "", 0, "", true, "W1\r\r"},
        {"StockEntrust", 0, "C1", 1, "", true, "E1\re\r"},
        {"StockEntrust", 0, "C1", 3, "", false, ""},
        {"StockBorrow", 0, "C'2", 0, "", true, "L1\r\r"},
        {"StockBorrow", 0, "C1", 0, "", false, ""},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty text proves that it is replaced and not appended to, and that
        // a lookup without rows empties it.
        QString text = QStringLiteral("old");
        EXPECT_EQ(LoadStockSerialNos(QLatin1String(c.kind), c.flag, stock, strict, QLatin1String(c.client), c.stockType,
                                     QLatin1String(c.company), 0, text),
                  c.ok)
            << c.kind << c.client << c.stockType;
        EXPECT_EQ(text, QLatin1String(c.text)) << c.kind << c.client << c.stockType;
    }
}

TEST_F(WareLookups, WarePositionFollowsUsePosAndPosMode)
{
    // Marker values that show whether the call wrote to its output arguments at all.
    QString id = QStringLiteral("keep"), name = QStringLiteral("keep");
    setParams({{QStringLiteral("UsePos"), QStringLiteral("False")}});
    // With UsePos off the call returns false and leaves both outputs as they were.
    EXPECT_FALSE(GetWarePosition(stock, strict, id, name));
    EXPECT_EQ(id, QStringLiteral("keep"));
    EXPECT_EQ(name, QStringLiteral("keep"));

    setParams({{QStringLiteral("UsePos"), QStringLiteral("True")}, {QStringLiteral("PosMode"), QStringLiteral("1")}});
    // In mode 1 the position comes from the goods' own record whatever the stock, so a stock that
    // does not exist still yields the shelf.
    EXPECT_TRUE(GetWarePosition(QStringLiteral("another stock"), strict, id, name));
    EXPECT_EQ(id, shelf);
    EXPECT_EQ(name, QStringLiteral("一号架"));

    setParams({{QStringLiteral("UsePos"), QStringLiteral("True")}, {QStringLiteral("PosMode"), QStringLiteral("0")}});
    // In mode 0 the stock counts: the goods is tied to this stock, so the shelf is found.
    EXPECT_TRUE(GetWarePosition(stock, strict, id, name));
    EXPECT_EQ(id, shelf);
    // The result is still true, so true does not mean that a position was found; callers have to
    // look at the ID. The shelf left over from the previous call must be cleared.
    EXPECT_TRUE(GetWarePosition(QStringLiteral("another stock"), strict, id, name));
    EXPECT_EQ(id, QString()); // no position in that stock
    EXPECT_EQ(name, QString());
}

TEST(RowPosition, HeaderOnPurchaseSideInPositionModeOne)
{
    const struct {
        // Only 112 and 113 take the header's position, and only in mode 1. Bill type 112 gives H
        // in mode 1 but R in mode 0, while 115 gives R in both.
        int billType;
        int posMode;
        const char* result;
    } cases[] = {
        {112, 1, "H"}, // purchase receipt
        {113, 1, "H"}, // purchase return
        {112, 0, "R"},
        {115, 1, "R"}, // sales
        {115, 0, "R"},
        {999, 1, "R"},
    };
    for (const auto& c : cases) {
        SessionSettings().PosMode = c.posMode;
        // A value that is neither H nor R, so a call that wrote nothing would fail the comparison.
        QString result = QStringLiteral("x");
        ChooseRowPosition(c.billType, QStringLiteral("H"), QStringLiteral("R"), result);
        EXPECT_EQ(result, QLatin1String(c.result)) << c.billType << " " << c.posMode;
    }
    // This test has no fixture whose TearDown would reset the mode, so it does so itself.
    SessionSettings().PosMode = 0;
}

// Adds two colours and two sizes to the goods of the base fixture. The first goods gets both
// colours and one size, the second a single colour and no size, which covers the none, one and
// several cases.
class ColorSizeLookups : public WareLookups {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WareLookups::SetUp());
        // Leaf colours and sizes in classes of their own, so that the class rows must be left out.
        const QString colors = treeRow(QStringLiteral("AAAAACC"), QStringLiteral("00000"),
                                       {{QStringLiteral("CodeName"), QStringLiteral("C")}, {QStringLiteral("LongName"), QStringLiteral("基本色")}});
        red = treeRow(QStringLiteral("AAAAACC"), colors, {{QStringLiteral("CodeName"), QStringLiteral("C1")}, {QStringLiteral("LongName"), QStringLiteral("红")}});
        blue = treeRow(QStringLiteral("AAAAACC"), colors, {{QStringLiteral("CodeName"), QStringLiteral("C2")}, {QStringLiteral("LongName"), QStringLiteral("蓝")}});
        const QString sizes = treeRow(QStringLiteral("AAAAAEC"), QStringLiteral("00000"),
                                      {{QStringLiteral("CodeName"), QStringLiteral("Z")}, {QStringLiteral("LongName"), QStringLiteral("尺码组")}});
        s38 = treeRow(QStringLiteral("AAAAAEC"), sizes, {{QStringLiteral("CodeName"), QStringLiteral("38")}, {QStringLiteral("LongName"), QStringLiteral("38")}});
        s39 = treeRow(QStringLiteral("AAAAAEC"), sizes, {{QStringLiteral("CodeName"), QStringLiteral("39")}, {QStringLiteral("LongName"), QStringLiteral("39")}});
        // Blue goes in before red but has the higher ColOrder, so a list that comes back red first
        // does not merely follow the order of insertion.
        exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES(?, ?, 3)"), {strict, blue});
        // A ColOrder of 0 counts as not set; the grid column test relies on it.
        exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES(?, ?, 0)"), {strict, red});
        exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES(?, ?, 1)"), {strict, s39});
        exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES(?, ?, 1)"), {loose, red});
        // IndexID is not among the values seeded above, so it is read back and the expectations
        // are worked out from it.
        redIndex = scalar(QStringLiteral("SELECT IndexID FROM AAAAACC WHERE SelfID = '%1'").arg(red)).toInt();
        blueIndex = scalar(QStringLiteral("SELECT IndexID FROM AAAAACC WHERE SelfID = '%1'").arg(blue)).toInt();
    }

    // Flattens a data set to one "WareID/SelfID/LongName" string per row, in row order, so that a
    // comparison checks order as well as content. It takes ownership of ds, which the caller must
    // not use afterwards.
    QStringList ids(TClientDataSet* ds)
    {
        // Takes ownership before the early return below, so the data set is freed on both paths.
        std::unique_ptr<TClientDataSet> owned(ds);
        QStringList out;
        // A null or closed data set gives the same empty list as one without rows.
        if (!ds || !ds->Active())
            return out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("WareID")).AsString() + QLatin1Char('/') +
                       ds->FieldByName(QStringLiteral("SelfID")).AsString() + QLatin1Char('/') +
                       ds->FieldByName(QStringLiteral("LongName")).AsString();
        return out;
    }

    QString red, blue, s38, s39;
    int redIndex = 0, blueIndex = 0;
};

TEST_F(ColorSizeLookups, CountsOnlyInColourSizeProfiles)
{
    for (const char* code : {"FZ", "MY"}) {
        // Lives for one round of the loop, so the earlier profile is back before the next code is
        // set.
        ScopedProfile profile{QLatin1String(code)};
        EXPECT_EQ(GetWareColorCount(strict, false), 2) << code;
        EXPECT_EQ(GetWareSizeCount(strict), 1) << code;
        EXPECT_EQ(GetWareColorCount(QStringLiteral("no colours"), false), 0) << code;
        // With true as second argument, a goods without colours falls back to the highest IndexID
        // among the leaf colours instead of 0.
        EXPECT_EQ(GetWareColorCount(QStringLiteral("no colours"), true), std::max(redIndex, blueIndex)) << code;
        EXPECT_EQ(GetMaxLeafColorIndex(), std::max(redIndex, blueIndex)) << code;
    }
    ScopedProfile profile(QStringLiteral("QX"));
    // Created after the loop, so that it counts nothing from the calls made there.
    lookuptest::CallCounter sql(1223);
    EXPECT_EQ(GetWareColorCount(strict, true), 0);
    EXPECT_EQ(GetWareSizeCount(strict), 0);
    EXPECT_EQ(GetMaxLeafColorIndex(), 0);
    // The zeros above come from the profile alone, without a call of the counted kind.
    EXPECT_EQ(sql.count(), 0);
}

TEST_F(ColorSizeLookups, ColourAndSizeDataSets)
{
    {
        ScopedProfile profile(QStringLiteral("FZ"));
        EXPECT_EQ(ids(LoadWareColors(strict)),
                  QStringList({strict + QStringLiteral("/") + red + QStringLiteral("/红"),
                               strict + QStringLiteral("/") + blue + QStringLiteral("/蓝")}));
        EXPECT_EQ(ids(LoadWareSizes(strict)), QStringList({strict + QStringLiteral("/") + s39 + QStringLiteral("/39")}));
        // This goods has a colour but no size row, so its list is empty.
        EXPECT_EQ(ids(LoadWareSizes(loose)), QStringList());
    }
    // Outside the profiles every leaf colour is listed, with WareID "00000".
    ScopedProfile profile(QStringLiteral("QX"));
    EXPECT_EQ(ids(LoadWareColors(strict)),
              QStringList({QStringLiteral("00000/") + red + QStringLiteral("/红"),
                           QStringLiteral("00000/") + blue + QStringLiteral("/蓝")}));
}

TEST_F(ColorSizeLookups, MaxCountsAndSingles)
{
    // The largest number for any one goods, not a total: the two goods have 2 and 1 colours.
    EXPECT_EQ(GetMaxColorCount(), 2);
    EXPECT_EQ(GetMaxSizeCount(), 1);
    // Also leaves the first goods without sizes, which the last check of this test builds on.
    exec(QStringLiteral("DELETE FROM AAAACHZ"));
    EXPECT_EQ(GetMaxSizeCount(), 0); // no goods has sizes

    QString id = QStringLiteral("x"), name = QStringLiteral("y");
    // On failure both outputs are cleared, so the old x and y do not survive.
    EXPECT_FALSE(GetSingleWareColor(strict, id, name)); // two colours
    EXPECT_EQ(id, QString());
    EXPECT_EQ(name, QString());
    EXPECT_TRUE(GetSingleWareColor(loose, id, name));
    EXPECT_EQ(id, red);
    EXPECT_EQ(name, QStringLiteral("红"));
    exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES(?, ?, 1)"), {loose, s38});
    EXPECT_TRUE(GetSingleWareSize(loose, id, name));
    EXPECT_EQ(id, s38);
    // Its only size was deleted above, so this is the case of none, where the colour check covered
    // the case of two.
    EXPECT_FALSE(GetSingleWareSize(strict, id, name));
}

TEST_F(ColorSizeLookups, GridColumns)
{
    ScopedProfile profile(QStringLiteral("FZ"));
    // Columns count from 0 and ColOrder from 1, so 3 becomes column 2.
    EXPECT_EQ(GetColorColumn(strict, blue), 2);             // ColOrder 3
    EXPECT_EQ(GetColorColumn(strict, red), redIndex - 1);   // no ColOrder: the colour's IndexID
    // A colour the goods does not have gives -1, which callers must check before using it as a
    // column.
    EXPECT_EQ(GetColorColumn(strict, QStringLiteral("none")), -1);
    // A goods without any colours of its own places each colour by its IndexID.
    EXPECT_EQ(GetColorColumn(QStringLiteral("no colours"), blue), blueIndex - 1);
    EXPECT_EQ(GetColorColumn(QString(), blue), -1);
    EXPECT_EQ(GetColorColumn(strict, QString()), -1);
    EXPECT_EQ(GetSizeColumn(strict, s39), 0);
    // The size exists, but this goods has sizes and it is not among them, so there is no column
    // for it.
    EXPECT_EQ(GetSizeColumn(strict, s38), -1);
    EXPECT_EQ(GetSizeColumn(QString(), s39), -1);
}

} // namespace
