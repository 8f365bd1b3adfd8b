// Colour/size quantities of bill lines: the captions of the size (colour) columns built from the
// wares on the bill, the columns a row may fill, the sums, and the profile gate of the saves.
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

// One row of the caption table. `rows` holds (column order, name) pairs, ware after ware, `lines`
// the expected return value and `captions` the texts expected from column 1 on. A case whose
// `captions` is empty checks the line count alone.
struct CaptionCase {
    const char* name;
    int mode;
    int n;
    std::vector<ColorSizeCaptionRow> rows;
    int lines;
    std::vector<const char*> captions; // 1 .. n
};

TEST(ColorSizeCaptions, BuiltFromTheWaresSizesInColumnOrder)
{
    // The rows carry no ware ID, so in this table a new ware shows by its order number starting at
    // 1 again: (1, S), (2, M), (1, M), (2, L), (3, XL) splits before the second 1. Column k joins
    // the k-th name of the lines with semicolons, and a line too short for the column still gives
    // its empty place. Modes 1 and 4 return 0 and leave the captions empty.
    const std::vector<CaptionCase> cases = {
        // Two wares whose sizes are (S, M) and (M, L, XL): the third column has no first line.
        {"two wares", 2, 3, {{1, "S"}, {2, "M"}, {1, "M"}, {2, "L"}, {3, "XL"}}, 2, {"尺码|S;M", "尺码|M;L", "尺码|;XL"}},
        {"a later line shorter than N is padded", 2, 4, {{1, "S"}, {2, "M"}, {3, "L"}, {1, "F"}}, 2,
         {"尺码|S;F", "尺码|M;", "尺码|L;", "尺码|;"}},
        {"one ware", 2, 3, {{1, "S"}, {2, "M"}, {3, "L"}}, 1, {"尺码|S", "尺码|M", "尺码|L"}},
        {"colours across", 3, 2, {{1, "红"}, {2, "蓝"}}, 1, {"颜色|红", "颜色|蓝"}},
        // Each ware begins its own line, also when it has one column only.
        {"one-size wares", 2, 1, {{1, "X"}, {1, "Y"}}, 2, {"尺码|X;Y"}},
        {"no wares, sizes", 2, 2, {}, 1, {"尺码|均码", "尺码|"}},
        {"no wares, colours", 3, 1, {}, 1, {"颜色|均色"}},
        {"no columns", 2, 0, {{1, "S"}}, 0, {}},
        {"merged mode", 1, 3, {{1, "S"}}, 0, {"", "", ""}},
        {"detail mode", 4, 3, {{1, "S"}}, 0, {"", "", ""}},
    };
    for (const CaptionCase& c : cases) {
        // Captions are numbered from 1, so the vector needs n + 1 entries; entry 0 is not checked.
        std::vector<QString> captions(size_t(c.n + 1));
        EXPECT_EQ(BuildColorSizeCaptionsFromRows(c.mode, c.n, c.rows, captions), c.lines) << c.name;
        for (size_t k = 0; k < c.captions.size(); ++k)
            EXPECT_EQ(captions[k + 1], QString::fromUtf8(c.captions[k])) << c.name << " column " << k + 1;
    }
}

// The four cells set add up to 1.5 + 2.25 + 0.1 + 0.2 = 4.05, and the two left alone count as 0.
// The comparison allows for rounding because 0.1 and 0.2 have no exact binary form.
TEST(ColorSizeMatrixSum, AddsEveryCellAndNothingForNone)
{
    EXPECT_EQ(SumColorSizeCells(nullptr), 0);
    ColorSizeMatrix m(2, 3);
    m.at(0, 0).Quantity = 1.5;
    m.at(1, 2).Quantity = 2.25;
    m.at(0, 1).Quantity = 0.1;
    m.at(1, 1).Quantity = 0.2;
    EXPECT_DOUBLE_EQ(SumColorSizeCells(&m), 4.05);
}

// A detail grid of the logical layout with N colour/size columns after column 15.
class ColorSizeGrid : public ::testing::Test {
protected:
    // The layout is set before the grid is sized, so BillColumnCount() is read with five
    // colour/size columns in force. Layout, block and industry code are program-wide and would
    // carry over into the next test if they were not put back.
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        SetBillGridColumnLayout(2, 5);
        ResetColorSizeBlock();
        grid.SetCreateLinkGrid(true);
        grid.SetColCount(BillColumnCount());
        grid.SetRowCount(4);
        for (int i = 0; i < grid.ColCount(); ++i)
            grid.GridCol(i)->ColIndex = i;
        rows.assign(4, BillRow());
        rows[1].SelfID = QStringLiteral("W1");
        rows[1].MaxSizeCount = 3;
    }
    void TearDown() override
    {
        SetBillGridColumnLayout(1, 0);
        AppInfo().IndustryCode = savedIndustry;
    }
    bool readOnly(int design) { return grid.GridCol(grid.GetColByColIndex(design))->ReadOnly(); }

    QString savedIndustry;
    TStringExGrid grid;
    BillRows rows;
};

// The block begins at 16, directly after column 15, and pushes logical column 17 to 17 + 5 = 22.
// The ware's three sizes leave block columns 1 to 3 open and lock 4 and 5. Logical column 17 is
// locked too, as it holds the quantity that SumColorSizeQuantity computes from the cells.
TEST_F(ColorSizeGrid, ColumnsBeyondTheWaresSizesAreLocked)
{
    ASSERT_EQ(ColorSizeColumn(1), 16);
    ASSERT_EQ(BillColumn(17), 22);
    LockColorSizeColumns(&grid, rows, 2, 1);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(readOnly(ColorSizeColumn(k)), k > 3) << "column " << k;
    EXPECT_TRUE(readOnly(BillColumn(16)));
    EXPECT_TRUE(readOnly(BillColumn(17)));
}

TEST_F(ColorSizeGrid, ColoursAcrossFollowTheColourCount)
{
    // Mode 3 puts colours across. MaxSizeCount is still 3 from SetUp, so a lock that went by the
    // sizes would leave column 2 open; with one colour it has to be closed.
    rows[1].MaxColorCount = 1;
    LockColorSizeColumns(&grid, rows, 3, 1);
    EXPECT_FALSE(readOnly(ColorSizeColumn(1)));
    EXPECT_TRUE(readOnly(ColorSizeColumn(2)));
}

TEST_F(ColorSizeGrid, QuantityIsTheSumOfTheRowsCells)
{
    grid.SetGridCell(ColorSizeColumn(1), 1, QStringLiteral("2"));
    grid.SetGridCell(ColorSizeColumn(3), 1, QStringLiteral("1.5"));
    grid.SetGridCell(ColorSizeColumn(2), 2, QStringLiteral("7")); // another row
    // The column passed is one of the block, not the quantity: column 3 is named, yet the 2 in
    // column 1 is added as well, giving 2 + 1.5 = 3.5. The 7 belongs to row 2 and stays out.
    EXPECT_TRUE(SumColorSizeQuantity(&grid, 1, ColorSizeColumn(3)));
    EXPECT_EQ(grid.GetGridCell(BillColumn(17), 1).toDouble(), 3.5);

    // A cell outside the block changes nothing.
    grid.SetGridCell(BillColumn(17), 1, QStringLiteral("9"));
    // False means that the cell is no colour/size cell and no sum was made. The 9 planted in the
    // quantity would turn into 3.5 if the sum ran all the same.
    EXPECT_FALSE(SumColorSizeQuantity(&grid, 1, BillColumn(20)));
    EXPECT_FALSE(SumColorSizeQuantity(&grid, 1, 15));
    EXPECT_EQ(grid.GetGridCell(BillColumn(17), 1), QStringLiteral("9"));
}

TEST_F(ColorSizeGrid, ABlockAfterTheLogicalColumnsLeavesThemInPlace)
{
    SetBillGridColumnLayout(2, 0);
    SetColorSizeBlock(kBillLogicalColumns, 3);
    EXPECT_EQ(BillColumn(17), 17);
    EXPECT_EQ(ColorSizeColumn(1), 62);
    EXPECT_TRUE(IsColorSizeColumn(64));
    EXPECT_FALSE(IsColorSizeColumn(65));
    EXPECT_FALSE(IsColorSizeColumn(17));
    // TearDown puts back the layout and the industry code but not the block, so the test resets it
    // itself.
    ResetColorSizeBlock();
}

// Against the server: the caption query and the profile gate of the saves.
class ColorSizeServer : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("cs"), QStringLiteral("服装")));
    }
    void TearDown() override
    {
        stopClient();
        AppInfo().IndustryCode = savedIndustry;
        SetBillGridColumnLayout(1, 0);
    }
    QString insert(const QString& table, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0)
            << error.toStdString();
        return id;
    }
    QString savedIndustry;
};

TEST_F(ColorSizeServer, CaptionsOfTwoWaresComeFromTheirSizeOrder)
{
    AppInfo().IndustryCode = QStringLiteral("FZ");
    QHash<QString, QString> size;
    for (const char* n : {"S", "M", "L", "XL"})
        size[QString::fromLatin1(n)] = insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
    const QString a = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "A"}, {"LongName", "衬衫"}});
    const QString b = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "B"}, {"LongName", "长裤"}});
    // ColOrder is i + 1, counted from 1 like the caption columns: ware b gets M at 1, L at 2 and
    // XL at 3. The server rows then give the same two lines as the first case of the caption
    // table.
    auto sizes = [&](const QString& ware, const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)")
                         .arg(ware, size[names[i]])
                         .arg(i + 1));
    };
    sizes(a, {"S", "M"});
    sizes(b, {"M", "L", "XL"});
    SetBillGridColumnLayout(2, 3);
    ResetColorSizeBlock();
    std::vector<QString> captions(4);
    EXPECT_EQ(BuildColorSizeCaptions(2, {a, b}, captions), 2);
    EXPECT_EQ(captions[1], QStringLiteral("尺码|S;M"));
    EXPECT_EQ(captions[2], QStringLiteral("尺码|M;L"));
    EXPECT_EQ(captions[3], QStringLiteral("尺码|;XL"));
}

TEST_F(ColorSizeServer, SavesSendNothingOutsideTheApparelProfiles)
{
    BillRows rows(2);
    rows[1].SelfID = QStringLiteral("W1");
    rows[1].ColorID = QStringLiteral("C1");
    rows[1].SizeID = QStringLiteral("S1");
    auto matrix = std::make_shared<ColorSizeMatrix>(1, 1);
    matrix->at(0, 0) = {QStringLiteral("C1"), QStringLiteral("S1"), {}, {}, 2};
    rows[1].SizeColorCells = matrix;
    TStringExGrid grid;
    grid.SetColCount(BillColumnCount());
    grid.SetRowCount(2);
    for (int i = 0; i < grid.ColCount(); ++i)
        grid.GridCol(i)->ColIndex = i;
    grid.SetGridCell(BillColumn(17), 1, QStringLiteral("2"));

    // The bill does not exist: a call that reaches the server is refused.
    AppInfo().IndustryCode = QStringLiteral("FZ");
    EXPECT_LT(SaveBillRowColorSize(QLatin1Char('D'), 1, 999, rows, &grid, 1, 5), 0);
    EXPECT_LT(SaveBillRowColorSize(QLatin1Char('D'), 4, 999, rows, &grid, 1, 5), 0);
    // The same row save gave a negative code under FZ because the server was asked about bill 999.
    // A 0 under these codes therefore shows that the gate stopped the call before it was sent, in
    // all four modes; the retail and stock saves have to stop in the same way.
    for (const char* code : {"QX", "YY", ""}) {
        AppInfo().IndustryCode = QString::fromLatin1(code);
        for (int mode : {1, 2, 3, 4})
            EXPECT_EQ(SaveBillRowColorSize(QLatin1Char('D'), mode, 999, rows, &grid, 1, 5), 0) << code << mode;
        EXPECT_EQ(SaveRetailRowColorSize(QLatin1Char('R'), 999, 5, rows, &grid, 1), 0) << code;
        EXPECT_EQ(SaveStockColorSizes(QLatin1Char('W'), 999, matrix.get()), 0) << code;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAS")).toInt(), 0);
}

TEST_F(ColorSizeServer, OpeningStockCellsAreStoredAndReadBackIntoTheWaresMatrix)
{
    AppInfo().IndustryCode = QStringLiteral("FZ");
    const QString red = insert(QStringLiteral("AAAAACC"), {{"CodeName", "01"}, {"LongName", "红"}});
    const QString blue = insert(QStringLiteral("AAAAACC"), {{"CodeName", "02"}, {"LongName", "蓝"}});
    const QString s = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "S"}, {"LongName", "S"}});
    const QString m = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "M"}, {"LongName", "M"}});
    const QString ware = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "A"}, {"LongName", "衬衫"}});
    const QString stock = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
    db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1), ('%1', '%3', 2);"
                            "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%4', 1), ('%1', '%5', 2);"
                            "INSERT INTO AAAAAFB(WareID, StockID, Quantity) VALUES('%1', '%6', 5);")
                 .arg(ware, red, blue, s, m, stock));
    const int record = scalar(QStringLiteral("SELECT MAX(IndexID) FROM AAAAAFB")).toInt();

    // Indexes follow ColOrder: colour 0 is red, size 1 is M. Two of the four cells are filled and
    // the save stores two rows, so the cells without a quantity leave none behind.
    ColorSizeMatrix cells(2, 2);
    cells.at(0, 1) = {red, m, {}, {}, 2};
    cells.at(1, 0) = {blue, s, {}, {}, 3};
    EXPECT_EQ(SaveStockColorSizes(QLatin1Char('W'), record, &cells), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFC WHERE IndexID = %1").arg(record)).toInt(), 2);
    // A record that does not exist is refused.
    EXPECT_LT(SaveStockColorSizes(QLatin1Char('W'), record + 1, &cells), 0);

    std::shared_ptr<ColorSizeMatrix> loaded;
    // The pointer starts out null and the load creates the matrix, sized from the ware's two
    // colours and two sizes. The colour name comes from the load, since the cells were saved
    // without one.
    LoadStockColorSizes(QLatin1Char('W'), stock, QString(), loaded, ware);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->colors, 2);
    EXPECT_EQ(loaded->sizes, 2);
    EXPECT_DOUBLE_EQ(loaded->at(0, 1).Quantity, 2);
    EXPECT_EQ(loaded->at(0, 1).ColorName, QStringLiteral("红"));
    EXPECT_DOUBLE_EQ(loaded->at(1, 0).Quantity, 3);
    EXPECT_DOUBLE_EQ(SumColorSizeCells(loaded.get()), 5);
    // Another warehouse has none of them.
    LoadStockColorSizes(QLatin1Char('W'), QStringLiteral("other"), QString(), loaded, ware);
    // `loaded` still held the first warehouse's 5 before this call, so a sum of 0 shows that the
    // old cells do not survive a second load into the same pointer.
    EXPECT_DOUBLE_EQ(SumColorSizeCells(loaded.get()), 0);
}

TEST_F(ColorSizeServer, ColourSizeBarcodeFollowsTheWaresBarcodeMode)
{
    AppInfo().IndustryCode = QStringLiteral("FZ");
    const QString red = insert(QStringLiteral("AAAAACC"), {{"CodeName", "01"}, {"LongName", "红"}});
    const QString m = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "M"}, {"LongName", "中码"}});
    // Mode 0 appends the colour code and then the size code to the ware's barcode: 690 + 01 + M.
    // Mode 1 puts the size first: 690 + M + 01. Mode 2 uses the ware's barcode alone.
    const struct {
        int mode;
        const char* barcode;
    } cases[] = {{0, "69001M"}, {1, "690M01"}, {2, "690"}};
    for (const auto& c : cases) {
        const QString ware = insert(QStringLiteral("AAAAAFT"), {{"CodeName", QStringLiteral("W%1").arg(c.mode)},
                                                                 {"LongName", "衬衫"},
                                                                 {"BarCode", "690"},
                                                                 {"BarCodeMode", c.mode}});
        EXPECT_EQ(ycb::bills::GetColorSizeBarcode(ware, red, m), QString::fromLatin1(c.barcode)) << c.mode;
        TStringExGrid grid;
        grid.SetColCount(20);
        grid.SetRowCount(2);
        for (int i = 0; i < grid.ColCount(); ++i)
            grid.GridCol(i)->ColIndex = i;
        // The cells show the long names while the barcode uses the codes, which is why size M has
        // the different long name 中码 here.
        EXPECT_TRUE(FillColorSizeCells(ware, red, m, &grid, 1));
        EXPECT_EQ(grid.GetGridCell(14, 1), QStringLiteral("红"));
        EXPECT_EQ(grid.GetGridCell(15, 1), QStringLiteral("中码"));
        EXPECT_EQ(grid.GetGridCell(6, 1), QString::fromLatin1(c.barcode));
        // Without a size nothing is written.
        TStringExGrid empty;
        empty.SetColCount(20);
        empty.SetRowCount(2);
        for (int i = 0; i < empty.ColCount(); ++i)
            empty.GridCol(i)->ColIndex = i;
        // True is answered although no cell was filled, so the return value does not tell whether
        // the row changed.
        EXPECT_TRUE(FillColorSizeCells(ware, red, QString(), &empty, 1));
        EXPECT_TRUE(empty.GetGridCell(14, 1).isEmpty());
    }
    EXPECT_TRUE(ycb::bills::GetColorSizeBarcode(QStringLiteral("none"), red, m).isEmpty());
}

} // namespace
