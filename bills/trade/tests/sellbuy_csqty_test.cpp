// The trading bill in the apparel profile "FZ" with one row per goods (grid mode 1): the row's
// quantity is entered as a colour x size matrix in its dialog, the post moves the colour/size
// stock of the lots by the cells, and a red reversal gives exactly that back.
#include "bills/framework/BillColorSize.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/GridCol.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"
#include "bills/framework/tests/ColorSizeAnswers.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include <QtWidgets/QPushButton>
#include <cmath>
#include <map>

using namespace tradetest;
using namespace ycb::bills;

namespace {

using Cells = std::map<QString, double>; // "红/S" -> quantity

// Fixture with a shirt in two colours and two sizes and no opening stock: the tests buy it first,
// so every cell in stock comes from a bill they posted. The dialog is answered by a hook, and the
// helpers turn stock and bills into maps that can be compared directly.
class SellBuyCsQtyTest : public TradeFixture {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraCQ0001")));
        // The grid mode is read from the workstation's settings per bill type, so it is fixed at 1
        // for the types concerned before a window opens.
        for (int type : {112, 115, 116})
            WriteClientIni(QStringLiteral("GridSizeColorMode_%1").arg(type), QStringLiteral("1"), QStringLiteral("ClientConfig"));
        for (const char* n : {"红", "蓝"})
            colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", n}, {"LongName", QString::fromUtf8(n)}});
        for (const char* n : {"S", "M"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}});
        // The order numbers follow the lists, red before blue and S before M; the dialog test
        // relies on M being the second size column.
        for (int i = 0; i < colors.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3)")
                         .arg(shirt, colors[i])
                         .arg(i + 1));
        for (int i = 0; i < sizes.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)")
                         .arg(shirt, sizes[i])
                         .arg(i + 1));
    }
    void TearDown() override
    {
        // The base teardown runs under "FZ"; the profile and the shared size block are put back
        // afterwards for the next test.
        TradeFixture::TearDown();
        AppInfo().IndustryCode = savedIndustry;
        ResetColorSizeBlock();
    }

    // The shirt in row 1, its quantity entered in the dialog as `cells` (colour/size names).
    // Returns how many colour/size dialogs opened.
    int shirtBill(TfrmBillSellBuy& f, const Cells& cells, const QString& price)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(1);
        g->SetColByColIndex(sbcol::Code);
        g->SetGridCell(sbcol::Code, 1, QStringLiteral("T01"));
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
        // The double-click handler works on the current cell, so the quantity must be selected for
        // the matrix dialog to open.
        g->SetColByColIndex(sbcol::Qty);
        const int opened = enterCells(cells, [&] { f.MainGridDblClick(); });
        // The price follows once the dialog has set the quantity: red S 3 and blue M 2 give 5, and
        // at 10 an amount of 50.
        type(f, 1, sbcol::Price, price);
        return opened;
    }

    // Runs `open` with a dialog answer that types `cells` and saves.
    int enterCells(const Cells& cells, const std::function<void()>& open)
    {
        int opened = 0;
        // The hook is called for a dialog that opens while it is in scope. A dialog of another
        // class fails the cast, and the assertion then leaves just this lambda, not the test.
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillColorSizeInput*>(&d);
            ASSERT_TRUE(dlg) << d.metaObject()->className();
            ++opened;
            // Mode 1 is the dialog for entry; a posted bill opens it in mode 2.
            EXPECT_EQ(dlg->Mode, 1);
            billtest::TypeColorSizeCells(*dlg, cells);
            // A fatal failure inside TypeColorSizeCells returns from that helper alone. Without
            // this check the lambda would go on and confirm a half-filled matrix.
            if (::testing::Test::HasFatalFailure())
                return;
            dlg->bbYes->click();
        });
        // The dialog runs and closes within this call, so the counter is final when it returns; 0
        // means that nothing opened.
        open();
        return opened;
    }

    int post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        // The highest id is the newest posted bill of the type. With none posted MAX gives NULL,
        // which reads as 0, hence the callers' check for an id above 0.
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(f.BillType)).toInt();
    }

    // Asks the server directly to reverse the posted bill, without a window. The result is the
    // server's code, 0 for success.
    int reverse(int billId)
    {
        return ResultCode(CallServer(1037, {GetUserID(), GetCompanyID(), billId, QString(), QString(), QString(), QString(), 0}));
    }

    QString cellName(const QString& colorId, const QString& sizeId) const
    {
        // The names stand in the order in which SetUp inserted the records: the second colour with
        // the first size gives "蓝/S". An id that is not in the lists appears as itself in the key,
        // so a stray cell shows up in a failed comparison.
        static const QStringList colourNames{QStringLiteral("红"), QStringLiteral("蓝")};
        return colourNames.value(int(colors.indexOf(colorId)), colorId) + QLatin1Char('/')
               + QStringList{"S", "M"}.value(int(sizes.indexOf(sizeId)), sizeId);
    }

    // The colour/size stock of the shirt in the warehouse, summed over its lots (zeros left out).
    Cells stock(const QString& where = QString())
    {
        Cells out;
        TClientDataSet ds;
        // `where` is appended to the condition as SQL text, so a caller would have to begin it
        // with AND; the tests here use the default and see all lots.
        PrepareSQLInto(ds, QStringLiteral("SELECT B.ColorID, B.SizeID, SUM(B.Quantity) AS Quantity FROM AAAAAEY A INNER JOIN "
                                          "AAAAAFA B ON A.IndexID = B.IndexID WHERE A.WareID = '%1' AND A.StockID = '%2' %3 "
                                          "GROUP BY B.ColorID, B.SizeID")
                               .arg(shirt, warehouse, where));
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next()) {
            const double q = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            // Sold-out cells may remain as rows with 0. Leaving them out lets the tests list just
            // what is in stock, and the tolerance absorbs rounding.
            if (std::abs(q) > 1e-9)
                out[cellName(ds.FieldByName(QStringLiteral("ColorID")).AsString(), ds.FieldByName(QStringLiteral("SizeID")).AsString())] = q;
        }
        return out;
    }

    // The posted cells of the shirt, signed by the stock direction of their bill.
    Cells postedCells()
    {
        // Rebuilds from the bills what the stock should be. Buying 3 red S and selling 1 gives 3 -
        // 1 = 2, the figure stock() must report as well.
        Cells out;
        TClientDataSet ds;
        // UNION ALL matters: a plain UNION would merge rows with equal colour, size and
        // quantities, and two identical purchases would count once.
        PrepareSQLInto(ds, QStringLiteral(
                               "SELECT C.ColorID, C.SizeID, C.Quantity, D.Quantity AS LineQty FROM AAAAABC C INNER JOIN AAAAABB D ON "
                               "D.BillID = C.BillID AND D.BillDetailID = C.DetailID WHERE D.WareID = '%1' "
                               "UNION ALL SELECT C.ColorID, C.SizeID, C.Quantity, D.Quantity FROM AAAAAAQ C INNER JOIN AAAAAAP D "
                               "ON D.BillID = C.BillID AND D.BillDetailID = C.DetailID WHERE D.WareID = '%1'")
                               .arg(shirt));
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next()) {
            // The line's signed quantity carries the direction (a red copy's lines are negated).
            const double sign = ds.FieldByName(QStringLiteral("LineQty")).AsFloat() < 0 ? -1 : 1;
            const double q = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            const QString k = cellName(ds.FieldByName(QStringLiteral("ColorID")).AsString(), ds.FieldByName(QStringLiteral("SizeID")).AsString());
            // The cell's own sign is dropped because the line already gives the direction. A red
            // copy stores negative cells, and using both signs would count it the wrong way round.
            out[k] += std::abs(q) * sign;
            // A cell that balances to 0 is removed, as stock() leaves it out too; a later row for
            // it simply starts again from 0.
            if (std::abs(out[k]) < 1e-9)
                out.erase(k);
        }
        return out;
    }

    // Every lot of the shirt: its quantity and the sum of its cells.
    std::vector<std::pair<double, double>> lots()
    {
        std::vector<std::pair<double, double>> out;
        TClientDataSet ds;
        // ISNULL gives 0 for a lot without cells. The order by IndexID makes two snapshots
        // comparable position by position.
        PrepareSQLInto(ds, QStringLiteral("SELECT A.Quantity, (SELECT ISNULL(SUM(B.Quantity), 0) FROM AAAAAFA B WHERE B.IndexID = "
                                          "A.IndexID) AS Cells FROM AAAAAEY A WHERE A.WareID = '%1' ORDER BY A.IndexID")
                               .arg(shirt));
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            out.emplace_back(ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), ds.FieldByName(QStringLiteral("Cells")).AsFloat());
        return out;
    }

    // Opens a window of the type and fills its header; the tests pass S01 for purchases and C01
    // for sales.
    TfrmBillSellBuy* bill(int type, const QString& partner)
    {
        TfrmBillSellBuy* f = open(type);
        header(*f, partner);
        return f;
    }

    QString savedIndustry;
    // Record ids in the order of insertion, on which cellName depends when it turns a position
    // into a name.
    QStringList colors, sizes;
    QString shirt;
};

TEST_F(SellBuyCsQtyTest, QuantityOfAMergedRowComesFromTheMatrixAndThePostMovesTheColourSizeStock)
{
    TfrmBillSellBuy* buy = bill(112, QStringLiteral("S01"));
    ASSERT_EQ(buy->GridMode, 1);
    // The 1 is the number of dialogs: one double-click opens the matrix once.
    ASSERT_EQ(shirtBill(*buy, {{"红/S", 3}, {"蓝/M", 2}}, QStringLiteral("10")), 1);
    EXPECT_EQ(buy->Cell(sbcol::Qty, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(ParseFloat(buy->Cell(sbcol::Amount, 1)), 50);
    // The dialog's cells stay on the row as its matrix, and the post stores them from there; the
    // quantity cell shows no more than their sum.
    const ColorSizeMatrix* m = buy->BillRows[1].SizeColorCells.get();
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(SumColorSizeCells(m), 5);
    ASSERT_GT(post(*buy), 0);
    EXPECT_EQ(stock(), (Cells{{"红/S", 3}, {"蓝/M", 2}}));

    TfrmBillSellBuy* sale = bill(115, QStringLiteral("C01"));
    ASSERT_EQ(shirtBill(*sale, {{"红/S", 1}, {"蓝/M", 2}}, QStringLiteral("20")), 1);
    EXPECT_EQ(sale->Cell(sbcol::Qty, 1), QStringLiteral("3"));
    const int saleId = post(*sale);
    ASSERT_GT(saleId, 0);
    // One stored row per filled cell, not one per combination: two out of four.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABC WHERE BillID = %1").arg(saleId)).toInt(), 2);
    // Red S drops from 3 to 2. Blue M goes from 2 to 0 and so vanishes from the map.
    EXPECT_EQ(stock(), (Cells{{"红/S", 2}}));
    // Cross-check by two independent ways: the cells kept with the lots against the sum of all
    // posted bills.
    EXPECT_EQ(stock(), postedCells());
    // A lot's quantity must equal the sum of its cells; here 5 - 3 = 2 on both sides.
    for (const auto& [qty, cells] : lots())
        EXPECT_DOUBLE_EQ(qty, cells);
}

TEST_F(SellBuyCsQtyTest, RedReversalGivesEachLotItsCellsBackAndWritesTheRedCopysCells)
{
    // FIFO goods in two lots: the sale takes all of the first and part of the second.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 1 WHERE SelfID = '%1'").arg(shirt));
    // The two purchases differ in price, 10 and 12, and leave lots of 3 and 4 pieces.
    TfrmBillSellBuy* buy1 = bill(112, QStringLiteral("S01"));
    shirtBill(*buy1, {{"红/S", 2}, {"蓝/S", 1}}, QStringLiteral("10"));
    ASSERT_GT(post(*buy1), 0);
    TfrmBillSellBuy* buy2 = bill(112, QStringLiteral("S01"));
    shirtBill(*buy2, {{"红/M", 4}}, QStringLiteral("12"));
    ASSERT_GT(post(*buy2), 0);
    const Cells bought{{"红/S", 2}, {"蓝/S", 1}, {"红/M", 4}};
    ASSERT_EQ(stock(), bought);
    const auto lotsBefore = lots();
    ASSERT_EQ(lotsBefore.size(), 2u);
    // A text of all cell rows with their lots. stock() adds up over the lots and would not notice
    // a cell given back to the wrong one; the sorted subquery keeps the text comparable.
    const QString cellsBefore = one(QStringLiteral("SELECT GROUP_CONCAT(IndexID || ':' || ColorID || ':' || SizeID || '=' || Quantity, ',') "
                                                   "FROM (SELECT * FROM AAAAAFA ORDER BY IndexID, ColorID, SizeID)"))
                                    .toString();

    TfrmBillSellBuy* sale = bill(115, QStringLiteral("C01"));
    shirtBill(*sale, {{"红/S", 1}, {"红/M", 3}}, QStringLiteral("20"));
    const int saleId = post(*sale);
    ASSERT_GT(saleId, 0);
    // What remains by cell: red S 2 - 1, blue S untouched, red M 4 - 3.
    EXPECT_EQ(stock(), (Cells{{"红/S", 1}, {"蓝/S", 1}, {"红/M", 1}}));
    // The rule must hold lot by lot also when a sale spreads over both of them.
    for (const auto& [qty, cells] : lots())
        EXPECT_NEAR(qty, cells, 1e-9);

    ASSERT_EQ(reverse(saleId), 0);
    EXPECT_EQ(stock(), bought);
    // Quantities are back per lot as well, not just in total.
    EXPECT_EQ(lots(), lotsBefore);
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(IndexID || ':' || ColorID || ':' || SizeID || '=' || Quantity, ',') "
                                 "FROM (SELECT * FROM AAAAAFA ORDER BY IndexID, ColorID, SizeID)"))
                  .toString()
                  .toStdString(),
              cellsBefore.toStdString());
    // The red copy's cells: the sale's, negated, on the red copy's own lines.
    const int redId = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE RedOfBillID = %1").arg(saleId)).toInt();
    // A missing red copy would read as id 0 and make the queries below pass or fail for the wrong
    // reason, so the test stops here.
    ASSERT_GT(redId, 0);
    // The sale had 1 + 3 = 4 pieces, so the copy's cells sum to -4.
    EXPECT_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAABC WHERE BillID = %1").arg(redId)).toDouble(), -4);
    // Counts the copy's cells whose detail id exists among the copy's own lines; cells still
    // pointing at the sale's lines would not be counted.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABC C WHERE C.BillID = %1 AND EXISTS (SELECT 1 FROM AAAAABB D "
                                 "WHERE D.BillID = %1 AND D.BillDetailID = C.DetailID)")
                      .arg(redId))
                  .toInt(),
              2);
    // With purchases, sale and red copy all included, the sale cancels out: red S is 2 - 1 + 1 = 2
    // again.
    EXPECT_EQ(stock(), postedCells());
}

TEST_F(SellBuyCsQtyTest, ViewedBillShowsTheRowsMatrixAndChangesNothing)
{
    TfrmBillSellBuy* buy = bill(112, QStringLiteral("S01"));
    shirtBill(*buy, {{"蓝/M", 2}}, QStringLiteral("10"));
    const int id = post(*buy);
    ASSERT_GT(id, 0);
    TfrmBillSellBuy* g = OpenSellBuyBill(112, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    // Counted in the hook and checked afterwards, because the checks inside the hook prove nothing
    // if no dialog opens.
    int shown = 0;
    QString blueM;
    {
        // The inner block limits the hook to the one double-click.
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillColorSizeInput*>(&d);
            ASSERT_TRUE(dlg);
            ++shown;
            EXPECT_EQ(dlg->Mode, 2);
            // isVisibleTo asks whether the button would show together with its dialog, so the
            // answer does not depend on the dialog being on screen yet.
            EXPECT_FALSE(dlg->bbYes->isVisibleTo(dlg));
            // Column 0 holds the colour names, so S is column 1 and M column 2; the row is found
            // by its text and not by a fixed number.
            blueM = dlg->InputGrid->Cells(2, dlg->InputGrid->FindRowByText(0, QStringLiteral("蓝")));
            // The button is hidden, so its handler is called directly. Even leaving the dialog by
            // way of confirmation must not alter the viewed bill.
            dlg->bbYesClick();
        });
        g->MainGrid->SetRow(1);
        g->MainGrid->SetColByColIndex(sbcol::Qty);
        g->MainGridDblClick();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(blueM, QStringLiteral("2"));
    // The quantity is unchanged and the bill is not marked as edited.
    EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("2"));
    EXPECT_FALSE(g->BillChanged);
}

TEST_F(SellBuyCsQtyTest, OutsideTheApparelProfilesTheQuantityIsTypedAndNoColourSizeStockMoves)
{
    // The shirt still has its colours and sizes from SetUp; the profile alone decides that the new
    // window ignores them.
    AppInfo().IndustryCode = QStringLiteral("QX");
    TfrmBillSellBuy* buy = bill(112, QStringLiteral("S01"));
    ASSERT_EQ(buy->GridMode, 1);
    goodsRow(*buy, 1, QStringLiteral("T01"), QStringLiteral("5"), QStringLiteral("10"));
    // A double-click on the quantity opens nothing (the fixture records any dialog).
    buy->MainGrid->SetRow(1);
    buy->MainGrid->SetColByColIndex(sbcol::Qty);
    buy->MainGridDblClick();
    ASSERT_GT(post(*buy), 0);
    // The post succeeds with the typed 5 pieces, yet neither the lots nor the purchase lines get
    // any cells.
    EXPECT_EQ(count(QStringLiteral("AAAAAFA")), 0);
    EXPECT_EQ(count(QStringLiteral("AAAAAAQ")), 0);
}

} // namespace
