// The trading bill window in the apparel profile "FZ": a shirt in one colour and three sizes
// entered with the sizes across (grid mode 2), its cells stored with the line at the post or at
// once for a draft, loaded back, converted between the grid modes; nothing of it elsewhere.
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "core/login/AppInfo.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/GridCol.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"

#include <QtWidgets/QToolButton>

using namespace tradetest;
using namespace ycb::bills;

namespace {

// Fixture that seeds one shirt and drives the bill window through its own handlers. The industry
// code, the size block and the column layout are process-wide, so whatever a test changes there
// has to be put back in TearDown.
class SellBuyColorSizeTest : public TradeFixture {
protected:
    // The profile is set before startTrade, so everything started and every window opened
    // afterwards sees "FZ". A fatal failure in startTrade ends SetUp at once, and the inserts
    // below do not run against a database that is not there.
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraFZ0001")));
        red = insert(QStringLiteral("AAAAACC"), {{"CodeName", "01"}, {"LongName", "红"}});
        for (const char* n : {"S", "M", "L"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}});
        // One colour for the shirt is what lets shirtRow take it with a bare double-click, with no
        // choice to answer.
        db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1)").arg(shirt, red));
        // ColOrder runs from 1 in the order of `sizes`, so S, M and L become size columns 1, 2 and
        // 3. The tests address the columns by these numbers.
        for (int i = 0; i < sizes.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)")
                         .arg(shirt, sizes[i])
                         .arg(i + 1));
        // A lot of 100 pieces at 8, hence SumTo 800, gives the sales something to draw on.
        db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                                "WareOrder) VALUES ('00001', '%1', '%2', '', 100, 800, 8, 1)")
                     .arg(shirt, warehouse));
    }
    void TearDown() override
    {
        // The base teardown runs while the profile is still "FZ"; the saved code and the shared
        // grid state are put back after it, so that the next test does not start with this one's
        // size columns.
        TradeFixture::TearDown();
        AppInfo().IndustryCode = savedIndustry;
        ResetColorSizeBlock();
        SetBillGridColumnLayout(1, 0);
    }

    // The shirt in row 1: its colour taken by a double-click (it has only one), sizes S and L.
    void shirtRow(TfrmBillSellBuy& f, const QString& s, const QString& l)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(1);
        g->SetColByColIndex(sbcol::Code);
        // Writing the code into the cell does not fill the row by itself; the Return key sent
        // below makes the window look up the goods.
        g->SetGridCell(sbcol::Code, 1, QStringLiteral("T01"));
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
        // MainGridDblClick takes no position and works on the current cell, so the column must be
        // selected first. In grid mode 2 column 15 is the colour.
        g->SetColByColIndex(15);
        f.MainGridDblClick();
        // ColorSizeColumn counts from 1, so 1 is S and 3 is L. M is left untouched on purpose: the
        // tests check that an empty size yields no stored cell.
        type(f, 1, ColorSizeColumn(1), s);
        type(f, 1, ColorSizeColumn(3), l);
        // The quantity is not typed, since it comes from the sizes. With "2" and "3" the row has 5
        // pieces, and the price of 10 makes the amount 50.
        type(f, 1, sbcol::Price, QStringLiteral("10"));
    }

    // Returns the window filled in but not saved; each test decides whether to post it, store it
    // as a draft or convert it first.
    TfrmBillSellBuy* sale(const QString& s, const QString& l)
    {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        shirtRow(*f, s, l);
        return f;
    }

    // Reads a cell table as "size index=quantity" texts, so that expectations need no generated
    // ids: 4 pieces of S read "0=4", and a size unknown to the fixture would show as -1. There is
    // no filter by bill, so leftover rows of an earlier save show up too.
    QStringList cells(const QString& table)
    {
        TClientDataSet ds;
        PrepareSQLInto(ds, QStringLiteral("SELECT SizeID, Quantity FROM %1 ORDER BY SizeID").arg(table));
        QStringList out;
        // The Active test makes a query that did not open give an empty list instead of a loop
        // over nothing.
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            out << QStringLiteral("%1=%2").arg(sizes.indexOf(ds.FieldByName(QStringLiteral("SizeID")).AsString()))
                       .arg(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
        return out;
    }

    QString savedIndustry;
    // Record ids as returned by insert, not codes or names.
    QString red, shirt;
    // Size ids in the order S, M, L. The position here is the index printed by cells() and the
    // second index of the matrix, and one less than the size column's number.
    QStringList sizes;
};

TEST_F(SellBuyColorSizeTest, SizesAcrossPostOneCellRowPerFilledSizeTimesTheUnitRateAndLoadBack)
{
    TfrmBillSellBuy* f = sale(QStringLiteral("2"), QStringLiteral("3"));
    ASSERT_EQ(f->GridMode, 2);
    ASSERT_EQ(ColorSizeBlockCount(), 3);
    // Row numbers of BillRows and of the grid agree: row 0 is the heading, the first line is 1.
    const BillRow& r = f->BillRows[1];
    EXPECT_EQ(r.ColorID, red);
    EXPECT_EQ(f->Cell(15, 1), QStringLiteral("红"));
    EXPECT_EQ(r.MaxSizeCount, 3);
    // The quantity is the sum of the sizes, 2 + 3, and the amount follows from it: 5 * 10 = 50.
    EXPECT_EQ(f->Cell(sbcol::Qty, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 50);
    // The size columns stand after the colour column, captioned by the shirt's sizes.
    const int pos = f->MainGrid->GetColByColIndex(15);
    const QStringList names{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(f->MainGrid->GetColByColIndex(ColorSizeColumn(k)), pos + k);
        EXPECT_EQ(f->MainGrid->GridCol(pos + k)->Caption(), QStringLiteral("尺码|") + names[k - 1]);
    }
    // Two pieces per unit of the line (the shirt's second unit): the cells go out in pieces.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '双', 1, 2)").arg(shirt)));
    // The unit is put straight into the row after the sizes were typed, so the grid still shows 2
    // and 3 and the rate takes effect in the post alone.
    f->BillRows[1].UnitNo = 1;
    f->BillRows[1].UnitRate = 2;

    // Collects the message texts shown while it is in scope. An empty list after the save means
    // that the window had nothing to object to.
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    ASSERT_GT(id, 0);
    // The cells are multiplied by the unit rate: 2 * 2 = 4 for S and 3 * 2 = 6 for L. M was left
    // empty and gets no row.
    EXPECT_EQ(cells(QStringLiteral("AAAAABC")), (QStringList{"0=4", "2=6"}));
    // A cell belongs to its line by bill and detail id together. Joining on both proves that the
    // two cells hang on the shirt's line and carry its colour.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABC c JOIN AAAAABB d ON d.BillDetailID = c.DetailID "
                                 "AND d.BillID = c.BillID WHERE d.WareID = '%1' AND c.ColorID = '%2'")
                      .arg(shirt, red))
                  .toInt(),
              2);
    // Cells of drafts go to a table of their own, which a direct post must leave empty.
    EXPECT_EQ(count(QStringLiteral("AAAAAAS")), 0);

    // Loading divides by the rate again: the stored 4 and 6 must come back as 2 and 3, in units of
    // the line.
    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    // Windows opened past the fixture's open() are added to its list by hand. The QPointer turns
    // null if the window is deleted earlier.
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->Cell(15, 1), QStringLiteral("红"));
    EXPECT_EQ(g->BillRows[1].ColorID, red);
    EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(1), 1), QStringLiteral("2"));
    // An unfilled size loads as an empty cell, not as "0".
    EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(2), 1), QString());
    EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(3), 1), QStringLiteral("3"));
}

TEST_F(SellBuyColorSizeTest, CellsThatDoNotAddUpToTheQuantityRefuseThePost)
{
    TfrmBillSellBuy* f = sale(QStringLiteral("2"), QStringLiteral("3"));
    // SetCell writes the quantity without touching the sizes, so the row claims 6 while its cells
    // still add up to 2 + 3 = 5.
    f->SetCell(sbcol::Qty, 1, QStringLiteral("6"));
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    ASSERT_FALSE(answers.texts().isEmpty());
    // The texts are joined and searched, so the test does not depend on how many messages appear
    // or what else they say.
    EXPECT_TRUE(answers.texts().join(QLatin1Char('|')).contains(QStringLiteral("商品数量和尺码数量不相等")))
        << answers.texts().join(QLatin1Char('|')).toStdString();
    // The refusal must leave nothing half done: neither cells nor a posted bill.
    EXPECT_EQ(count(QStringLiteral("AAAAABC")), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2")).toInt(), 0);
}

TEST_F(SellBuyColorSizeTest, DraftKeepsItsCellsAndSavingAgainReplacesThem)
{
    TfrmBillSellBuy* f = sale(QStringLiteral("1"), QStringLiteral("4"));
    ScopedMessageAnswers answers;
    // SaveBill(1) stores the bill as a draft; its cells are written at once instead of waiting for
    // the post.
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;
    EXPECT_EQ(cells(QStringLiteral("AAAAAAS")), (QStringList{"0=1", "2=4"}));

    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(3), 1), QStringLiteral("4"));
    // Filling M in the reloaded draft recalculates the quantity from all three sizes: 1 + 2 + 4 =
    // 7.
    type(*g, 1, ColorSizeColumn(2), QStringLiteral("2"));
    EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("7"));
    ASSERT_TRUE(g->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    // The same id shows that the draft was overwritten and not stored a second time.
    EXPECT_EQ(g->BillID, id);
    // Three rows, not five: had the second save added to the first, S and L would be listed twice.
    EXPECT_EQ(cells(QStringLiteral("AAAAAAS")), (QStringList{"0=1", "1=2", "2=4"}));
}

TEST_F(SellBuyColorSizeTest, ModeConversionKeepsTheQuantities)
{
    TfrmBillSellBuy* f = sale(QStringLiteral("2"), QStringLiteral("3"));
    // Counts the grid rows that hold goods. Row 0 is the heading, and an empty SelfID marks a
    // blank line.
    auto used = [&] {
        int n = 0;
        for (int row = 1; row < f->MainGrid->RowCount(); ++row)
            n += f->BillRows[size_t(row)].SelfID.isEmpty() ? 0 : 1;
        return n;
    };

    // Merged: one row, its matrix holding the two sizes.
    f->ChangeColorSizeGridMode(1);
    ASSERT_EQ(used(), 1);
    EXPECT_EQ(f->Cell(sbcol::Qty, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 50);
    // The row owns the matrix and `m` is just borrowed, so it is not used past the next mode
    // change, which may rebuild the rows.
    const ColorSizeMatrix* m = f->BillRows[1].SizeColorCells.get();
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(SumColorSizeCells(m), 5);
    // The matrix is indexed from 0 by colour, then size: at(0, 2) is red in L, shown in size
    // column 3 of the grid.
    EXPECT_DOUBLE_EQ(m->at(0, 0).Quantity, 2);
    EXPECT_DOUBLE_EQ(m->at(0, 2).Quantity, 3);
    EXPECT_EQ(m->at(0, 2).SizeID, sizes[2]);

    // One row per colour and size.
    f->ChangeColorSizeGridMode(4);
    // Two rows and not three, because the empty M gets none.
    ASSERT_EQ(used(), 2);
    // The meaning of the columns depends on the mode: here 14 is the colour and 15 the size, while
    // with sizes across 15 was the colour.
    EXPECT_EQ(f->Cell(14, 1), QStringLiteral("红"));
    EXPECT_EQ(f->Cell(15, 1), QStringLiteral("S"));
    EXPECT_EQ(f->Cell(sbcol::Qty, 1), QStringLiteral("2"));
    EXPECT_EQ(f->Cell(15, 2), QStringLiteral("L"));
    EXPECT_EQ(f->Cell(sbcol::Qty, 2), QStringLiteral("3"));

    // Colours across: a row per size, the colour's cell holding its quantity.
    f->ChangeColorSizeGridMode(3);
    ASSERT_EQ(used(), 2);
    // The block now has one column per colour, and the shirt has a single colour.
    ASSERT_EQ(ColorSizeBlockCount(), 1);
    EXPECT_EQ(f->Cell(15, 1), QStringLiteral("S"));
    EXPECT_EQ(f->MainGrid->GetGridCell(ColorSizeColumn(1), 1), QStringLiteral("2"));
    EXPECT_EQ(f->Cell(15, 2), QStringLiteral("L"));
    EXPECT_EQ(f->MainGrid->GetGridCell(ColorSizeColumn(1), 2), QStringLiteral("3"));
    EXPECT_EQ(f->Cell(sbcol::Qty, 2), QStringLiteral("3"));

    // Back to sizes across, through the merged mode.
    f->ChangeColorSizeGridMode(2);
    // The rows for S and L must fold back into one line with both cells, not stay as two lines of
    // the same goods.
    ASSERT_EQ(used(), 1);
    EXPECT_EQ(f->MainGrid->GetGridCell(ColorSizeColumn(1), 1), QStringLiteral("2"));
    EXPECT_EQ(f->MainGrid->GetGridCell(ColorSizeColumn(3), 1), QStringLiteral("3"));
    EXPECT_EQ(f->Cell(sbcol::Qty, 1), QStringLiteral("5"));

    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    // After all the conversions the post stores what was typed at the start. No unit rate is set
    // here, so 2 and 3 go out unchanged.
    EXPECT_EQ(cells(QStringLiteral("AAAAABC")), (QStringList{"0=2", "2=3"}));
}

TEST_F(SellBuyColorSizeTest, BillStoredWithSizesAcrossOpensInItsOwnModeWhateverTheWorkstationsMode)
{
    TfrmBillSellBuy* f = sale(QStringLiteral("2"), QStringLiteral("3"));
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;
    const QString key = QStringLiteral("GridSizeColorMode_115");
    // Reads the setting anew at each call; the "?" default tells a missing entry from a stored
    // mode.
    auto workstationMode = [&] { return ReadClientIni(key, QStringLiteral("?"), QStringLiteral("ClientConfig")); };

    TfrmBillSellBuy* g = nullptr;
    // Every mode these tests use except 2, the one the bill was stored in, so that a window
    // following the workstation would show.
    for (int mode : {1, 3, 4}) {
        SCOPED_TRACE(mode);
        WriteClientIni(key, QString::number(mode), QStringLiteral("ClientConfig"));
        g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
        ASSERT_TRUE(g);
        windows << QPointer<TfrmBillSellBuy>(g);
        ASSERT_EQ(g->GridMode, 2);
        // The button of the current mode is disabled and the other two can be pressed.
        EXPECT_FALSE(g->sbMoreSizeGrid->isEnabled());
        EXPECT_TRUE(g->sbStandardGrid->isEnabled());
        EXPECT_TRUE(g->sbColorSzieGrid->isEnabled());
        ASSERT_EQ(ColorSizeBlockCount(), 3);
        EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(1), 1), QStringLiteral("2"));
        EXPECT_EQ(g->MainGrid->GetGridCell(ColorSizeColumn(3), 1), QStringLiteral("3"));
        EXPECT_EQ(g->Cell(15, 1), QStringLiteral("红"));
        EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("5"));
        // The first window `f` is still open and supplies the caption to compare with.
        EXPECT_EQ(g->MainGrid->GridCol(g->MainGrid->GetColByColIndex(sbcol::Qty))->Caption(),
                  f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(sbcol::Qty))->Caption())
            << "the bill type's captions stay";
        EXPECT_EQ(workstationMode(), QString::number(mode)) << "opening a bill leaves the workstation's mode";
        // The window of the last round stays open, because the steps after the loop go on with it.
        if (mode != 4)
            delete g;
    }

    // Switched to the merged mode, the row's matrix holds the cells and stores them again.
    g->ChangeColorSizeGridMode(1);
    ASSERT_EQ(g->GridMode, 1);
    const ColorSizeMatrix* m = g->BillRows[1].SizeColorCells.get();
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->at(0, 0).Quantity, 2);
    EXPECT_DOUBLE_EQ(m->at(0, 2).Quantity, 3);
    EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("5"));
    ASSERT_TRUE(g->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cells(QStringLiteral("AAAAAAS")), (QStringList{"0=2", "2=3"}));

    // Posting keeps the mode it was posted in as the workstation's for the type.
    WriteClientIni(key, QStringLiteral("4"), QStringLiteral("ClientConfig"));
    TfrmBillSellBuy* p = OpenSellBuyBill(115, g->BillID, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(p);
    windows << QPointer<TfrmBillSellBuy>(p);
    ASSERT_EQ(p->GridMode, 1) << "kept from the merged mode";
    p->tbSave->trigger();
    ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt(), 1)
        << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(workstationMode(), QStringLiteral("1"));
    EXPECT_EQ(cells(QStringLiteral("AAAAABC")), (QStringList{"0=2", "2=3"}));
}

TEST_F(SellBuyColorSizeTest, AReturnKeepsItsQuantityCaptionThroughAModeChange)
{
    TfrmBillSellBuy* f = open(116);
    // Finds the column by its logical number, since a mode change may move it to another position.
    auto caption = [&](int col) { return f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(col))->Caption(); };
    ASSERT_EQ(caption(sbcol::Qty), QStringLiteral("退货数量"));
    f->ChangeColorSizeGridMode(4);
    EXPECT_EQ(caption(sbcol::Qty), QStringLiteral("退货数量"));
    EXPECT_EQ(caption(sbcol::Price), QStringLiteral("退货结算价"));
    // One row per colour and size gives columns 14 and 15 their own captions, while the return's
    // wording for quantity and price has to survive the switch.
    EXPECT_EQ(caption(14), QStringLiteral("颜色"));
    EXPECT_EQ(caption(15), QStringLiteral("尺码"));
}

TEST_F(SellBuyColorSizeTest, OutsideTheApparelProfilesNothingOfItIsThere)
{
    // The profile changes after SetUp, so the shirt keeps its colour and sizes in the database;
    // what differs is the window opened from here on.
    AppInfo().IndustryCode = QStringLiteral("QX");
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    EXPECT_EQ(f->GridMode, 1);
    EXPECT_EQ(ColorSizeBlockCount(), 0);
    EXPECT_EQ(f->MainGrid->ColCount(), kBillLogicalColumns);
    goodsRow(*f, 1, QStringLiteral("T01"), QStringLiteral("5"), QStringLiteral("10"));
    // A colour on the row is not sent either.
    f->BillRows[1].ColorID = red;
    f->BillRows[1].SizeID = sizes[0];
    // The row writer is called directly as well: even with a colour and a size on the row it
    // reports 0, before the post confirms the same through the empty cell table.
    EXPECT_EQ(f->SaveBillRowColorSize(QLatin1Char('D'), 4, 999, 1, 1, f->MainGrid, f->BillRows, 0), 0);
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("AAAAABC")), 0);
}

} // namespace
