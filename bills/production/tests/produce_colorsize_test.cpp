// The production window in the apparel profile "FZ" with merged rows (grid mode 1): a product's
// quantity comes from its colour x size dialog, the post moves the colour/size stock by the
// cells, and the grid-mode buttons give every row its colour/size barcode back.
#include "ProduceFixture.h"

#include "bills/framework/BillColorSize.h"
#include "controls/grid/GridCol.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"
#include "bills/framework/tests/ColorSizeAnswers.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <cmath>
#include <map>

using namespace producetest;
using namespace ycb::bills;

namespace {

using CsCells = std::map<QString, double>; // "红/S" -> quantity

class ProduceColourSizeTest : public ProduceFixture {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(startProduce(QStringLiteral("TovraPC0135")));
        for (int type : {112, 135})
            WriteClientIni(QStringLiteral("GridSizeColorMode_%1").arg(type), QStringLiteral("1"), QStringLiteral("ClientConfig"));
        const char* colourCodes[] = {"R", "B"};
        const char* colourNames[] = {"红", "蓝"};
        for (int i = 0; i < 2; ++i)
            colours << insert(QStringLiteral("AAAAACC"), {{"CodeName", colourCodes[i]}, {"LongName", QString::fromUtf8(colourNames[i])}});
        for (const char* n : {"S", "M"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}, {"BarCode", "690"}});
        for (int i = 0; i < 2; ++i)
            db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3);"
                                    "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%4', %3)")
                         .arg(shirt, colours[i])
                         .arg(i + 1)
                         .arg(sizes[i]));
    }
    void TearDown() override
    {
        ProduceFixture::TearDown();
        AppInfo().IndustryCode = savedIndustry;
        ResetColorSizeBlock();
    }

    // Runs `open` with a dialog answer that types `cells` and saves, or cancels when `cells` is
    // empty; returns how many colour/size dialogs opened.
    int answerCells(const CsCells& cells, const std::function<void()>& open, int mode = 1)
    {
        int opened = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillColorSizeInput*>(&d);
            ASSERT_TRUE(dlg) << d.metaObject()->className();
            ++opened;
            EXPECT_EQ(dlg->Mode, mode);
            if (cells.empty()) {
                d.reject();
                return;
            }
            billtest::TypeColorSizeCells(*dlg, cells);
            if (::testing::Test::HasFatalFailure())
                return;
            dlg->bbYes->click();
        });
        open();
        return opened;
    }

    static void enterQty(TfrmBillProduce& f, int g, int row)
    {
        TStringExGrid* grid = f.GridOf(g);
        grid->SetRow(row);
        grid->SetColByColIndex(prdcol::Qty);
        f.MainGridSelectCell(g, prdcol::Qty, row);
    }

    // A production bill: 2 of the first goods out of K01, the shirt into K02 by `cells` entered
    // with a double-click on its quantity.
    TfrmBillProduce* shirtProduction(const CsCells& cells)
    {
        TfrmBillProduce* f = openProduce(135);
        if (!f)
            return nullptr;
        EXPECT_EQ(f->GridMode, 1);
        pick(f->stock_edit, QStringLiteral("K01"));
        pick(f->end_stock_edit, QStringLiteral("K02"));
        goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"));
        TStringExGrid* grid = f->GridOf(2);
        grid->SetRow(1);
        grid->SetColByColIndex(prdcol::Code);
        f->MainGridSelectCell(2, prdcol::Code, 1);
        grid->SetGridCell(prdcol::Code, 1, QStringLiteral("T01"));
        int key = Qt::Key_Return;
        f->MainGridKeyDown(2, key, Qt::NoModifier);
        enterQty(*f, 2, 1);
        EXPECT_EQ(answerCells(cells, [&] { f->MainGridDblClick(2); }), 1);
        return f;
    }

    // 原料分配, then 审核 without a message.
    void allotAndPost(TfrmBillProduce& f)
    {
        f.tbStuffAllot->trigger();
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_GT(lastPosted(135), 0);
    }

    using DetailRows = std::map<std::string, std::pair<std::string, double>>; // colour/size -> barcode, quantity
    // Grid two in the colour and size detail mode, row by row.
    static DetailRows detailRows(TfrmBillProduce& f)
    {
        DetailRows out;
        for (int row = 1; row < f.GridOf(2)->RowCount(); ++row)
            if (f.GridRowUsed(2, row))
                out[(f.GridCell(2, prdcol::Colour, row) + QLatin1Char('/') + f.GridCell(2, prdcol::ColourSize, row)).toStdString()] =
                    {f.GridCell(2, prdcol::Barcode, row).toStdString(), ParseFloat(f.GridCell(2, prdcol::Qty, row))};
        return out;
    }

    QString cellName(const QString& colourId, const QString& sizeId) const
    {
        static const QStringList colourNames{QStringLiteral("红"), QStringLiteral("蓝")};
        return colourNames.value(int(colours.indexOf(colourId)), colourId) + QLatin1Char('/')
               + QStringList{"S", "M"}.value(int(sizes.indexOf(sizeId)), sizeId);
    }

    // The shirt's colour/size stock in a warehouse, summed over its lots (zeros left out).
    CsCells shirtStock(const QString& stock)
    {
        CsCells out;
        TClientDataSet ds;
        PrepareSQLInto(ds, QStringLiteral("SELECT B.ColorID, B.SizeID, SUM(B.Quantity) AS Quantity FROM AAAAAEY A INNER JOIN "
                                          "AAAAAFA B ON A.IndexID = B.IndexID WHERE A.WareID = '%1' AND A.StockID = '%2' "
                                          "GROUP BY B.ColorID, B.SizeID")
                               .arg(shirt, stock));
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next()) {
            const double q = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            if (std::abs(q) > 1e-9)
                out[cellName(ds.FieldByName(QStringLiteral("ColorID")).AsString(), ds.FieldByName(QStringLiteral("SizeID")).AsString())] = q;
        }
        return out;
    }

    QString savedIndustry;
    QStringList colours, sizes;
    QString shirt;
};

// The quantity of a merged row is the total of its dialog; a cancelled dialog (here from Enter)
// keeps quantity and matrix; the post moves the product's colour/size stock by the cells.
TEST_F(ProduceColourSizeTest, ProductQuantityComesFromItsColourSizeDialogAndThePostMovesTheCells)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = shirtProduction({{"红/S", 3}, {"蓝/M", 2}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GridCell(2, prdcol::Qty, 1), QStringLiteral("5"));
    ASSERT_TRUE(f->RowsOf(2)[1].SizeColorCells);
    EXPECT_DOUBLE_EQ(SumColorSizeCells(f->RowsOf(2)[1].SizeColorCells.get()), 5);
    EXPECT_DOUBLE_EQ(f->RowsOf(2)[1].Quantity, 5);

    enterQty(*f, 2, 1);
    const int cancelled = answerCells({}, [&] {
        int key = Qt::Key_Return;
        f->MainGridKeyDown(2, key, Qt::NoModifier);
        EXPECT_EQ(key, 0) << "the dialog takes the key";
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(f->GridCell(2, prdcol::Qty, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(SumColorSizeCells(f->RowsOf(2)[1].SizeColorCells.get()), 5);

    ASSERT_NO_FATAL_FAILURE(allotAndPost(*f));
    EXPECT_EQ(shirtStock(second), (CsCells{{"红/S", 3}, {"蓝/M", 2}}));
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);

    // The posted bill opened for viewing opens the dialog to view only; nothing changes.
    TfrmBillProduce* view = openProduce(135, lastPosted(135), QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    enterQty(*view, 2, 1);
    EXPECT_EQ(answerCells({}, [&] { view->MainGridDblClick(2); }, 2), 1);
    EXPECT_EQ(view->GridCell(2, prdcol::Qty, 1), QStringLiteral("5"));
    // It shows the cells it posted.
    ASSERT_TRUE(view->RowsOf(2)[1].SizeColorCells);
    EXPECT_DOUBLE_EQ(SumColorSizeCells(view->RowsOf(2)[1].SizeColorCells.get()), 5);
}

// A draft keeps the product's cells: opened again the merged row has its matrix back, whether the
// draft was kept in the merged mode or as one row per colour and size; the switch to the detail
// mode shows each cell's row with its barcode, and the post moves the colour/size stock.
TEST_F(ProduceColourSizeTest, ADraftKeepsItsCellsInEitherGridModeAndPostsThem)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = shirtProduction({{"红/S", 3}, {"蓝/M", 2}});
    ASSERT_TRUE(f);
    f->tbStuffAllot->trigger();
    ASSERT_TRUE(f->SaveBill(1));
    const int draft = lastDraft(135);
    ASSERT_GT(draft, 0);

    // The shirt's cells over the rows of grid two in the merged mode, then in the detail mode
    // each colour and size's barcode and quantity.
    auto reopened = [&](const char* keptIn) {
        TfrmBillProduce* d = openProduce(135, draft, QLatin1Char('B'), QLatin1Char('E'));
        EXPECT_TRUE(d) << keptIn;
        if (!d)
            return d;
        EXPECT_EQ(d->GridMode, 1) << keptIn;
        double cells = 0, qty = 0;
        for (int row = 1; row < d->GridOf(2)->RowCount(); ++row)
            if (d->GridRowUsed(2, row)) {
                EXPECT_TRUE(d->RowsOf(2)[size_t(row)].SizeColorCells) << keptIn;
                cells += SumColorSizeCells(d->RowsOf(2)[size_t(row)].SizeColorCells.get());
                qty += ParseFloat(d->GridCell(2, prdcol::Qty, row));
            }
        EXPECT_DOUBLE_EQ(cells, 5) << keptIn;
        EXPECT_DOUBLE_EQ(qty, 5) << keptIn;
        d->sbColorSzieGrid->click();
        EXPECT_EQ(detailRows(*d), (DetailRows{{"红/S", {"690RS", 3}}, {"蓝/M", {"690BM", 2}}})) << keptIn;
        // The material has no colours: one row per colour and size gives it no quantity, the user types it.
        typeCell(*d, 1, 1, prdcol::Qty, QStringLiteral("2"));
        return d;
    };
    TfrmBillProduce* merged = reopened("merged");
    ASSERT_TRUE(merged);
    ASSERT_TRUE(merged->SaveBill(1)) << "kept again as one row per colour and size";
    EXPECT_EQ(lastDraft(135), draft);
    delete merged;

    TfrmBillProduce* detail = reopened("detail");
    ASSERT_TRUE(detail);
    ASSERT_NO_FATAL_FAILURE(allotAndPost(*detail));
    EXPECT_EQ(shirtStock(second), (CsCells{{"红/S", 3}, {"蓝/M", 2}}));
}

// Each switch of the grid mode refills the barcode cells: one row per colour and size shows the
// colour/size barcode (goods barcode, colour code, size code), the merged row the goods' own.
TEST_F(ProduceColourSizeTest, GridModeSwitchRefillsTheColourSizeBarcodes)
{
    TfrmBillProduce* f = shirtProduction({{"红/S", 3}, {"蓝/M", 2}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GridCell(2, prdcol::Barcode, 1), QStringLiteral("690"));
    f->sbColorSzieGrid->click();
    ASSERT_EQ(f->GridMode, 4);
    EXPECT_EQ(detailRows(*f), (DetailRows{{"红/S", {"690RS", 3}}, {"蓝/M", {"690BM", 2}}}));

    f->sbStandardGrid->click();
    ASSERT_EQ(f->GridMode, 1);
    EXPECT_EQ(f->GridCell(2, prdcol::Barcode, 1), QStringLiteral("690"));
    EXPECT_EQ(f->GridCell(2, prdcol::Qty, 1), QStringLiteral("5"));
}

} // namespace
