// The order window in the apparel profile "FZ" with one row per goods: the row's quantity is
// entered as a colour x size matrix in its dialog, stored with the order, shown again when the
// order is opened, and carried into the sales issue that takes the order over.
#include "bills/framework/BillColorSize.h"
#include "bills/framework/tests/ColorSizeAnswers.h"
#include "bills/order/OrderBills.h"
#include "bills/order/tests/OrderSteps.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/GridCol.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include <QtWidgets/QPushButton>

namespace ordercolorsizetest {

using tradetest::TradeFixture;

class OrderColorSizeTest : public TradeFixture {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraOC0001")));
        InstallOrderBills();
        for (int type : {114, 115})
            WriteClientIni(QStringLiteral("GridSizeColorMode_%1").arg(type), QStringLiteral("1"), QStringLiteral("ClientConfig"));
        for (const char* n : {"红", "蓝"})
            colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", n}, {"LongName", QString::fromUtf8(n)}});
        for (const char* n : {"S", "M"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}});
        for (int i = 0; i < 2; ++i) {
            db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3)").arg(shirt, colors[i]).arg(i + 1));
            db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)").arg(shirt, sizes[i]).arg(i + 1));
        }
    }
    void TearDown() override
    {
        ordersteps::closeOrders(orderWindows);
        TradeFixture::TearDown();
        AppInfo().IndustryCode = savedIndustry;
        ycb::bills::ResetColorSizeBlock();
    }

    // Opens the quantity dialog through `open`; with `cells` types them and saves, else reads
    // the cells shown ("红/S:2") and closes. The dialog's mode, 0 when none opened.
    int throughDialog(const std::function<void()>& open, const billtest::ColorSizeCells* cells, QStringList* shown = nullptr)
    {
        int mode = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillColorSizeInput*>(&d);
            ASSERT_TRUE(dlg) << d.metaObject()->className();
            mode = dlg->Mode;
            if (cells) {
                billtest::TypeColorSizeCells(*dlg, *cells);
                dlg->bbYes->click();
                return;
            }
            TStringExGrid* g = dlg->InputGrid;
            for (int r = 1; r < g->RowCount(); ++r)
                for (int c = 1; c < g->ColCount(); ++c)
                    if (ParseFloat(g->Cells(c, r)) != 0 && !g->Cells(0, r).isEmpty() && g->GridCol(c)
                        && g->GridCol(c)->Caption() != QStringLiteral("合计"))
                        *shown << g->Cells(0, r) + QLatin1Char('/') + g->GridCol(c)->Caption() + QLatin1Char(':') + g->Cells(c, r);
            d.reject();
        });
        open();
        return mode;
    }

    // The stored colour/size quantities of the order's lines ("红/S:2").
    QStringList storedCells(qint64 order)
    {
        QStringList out;
        TClientDataSet ds;
        PrepareSQLInto(ds, QStringLiteral("SELECT C.LongName AS CN, S.LongName AS SN, Y.Quantity FROM AAAAAAY Y JOIN AAAAACC C ON "
                                          "C.SelfID = Y.ColorID JOIN AAAAAEC S ON S.SelfID = Y.SizeID WHERE Y.BillID = %1 "
                                          "ORDER BY C.LongName DESC, S.LongName DESC")
                               .arg(order));
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("CN")).AsString() + QLatin1Char('/') + ds.FieldByName(QStringLiteral("SN")).AsString()
                       + QLatin1Char(':') + QString::number(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
        return out;
    }

    QString savedIndustry;
    QStringList colors, sizes;
    QString shirt;
    QList<QPointer<TfrmBillOrderForm>> orderWindows;
};

TEST_F(OrderColorSizeTest, QuantityIsEnteredAsAMatrixStoredAndCarriedIntoTheIssue)
{
    TfrmBillOrderForm* f = ordersteps::openOrder(orderWindows, 114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    ordersteps::orderRow(*f, 1, QStringLiteral("T01"), QString(), QStringLiteral("20"));
    // The quantity cell takes no typing: Enter (and a double click) open the matrix.
    f->MainGrid->SetRow(1);
    f->MainGrid->SetColByColIndex(ordcol::Qty);
    f->MainGridSelectCell(ordcol::Qty, 1);
    EXPECT_TRUE(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(ordcol::Qty))->EditReadOnly);
    const billtest::ColorSizeCells cells{{QStringLiteral("红/S"), 2}, {QStringLiteral("蓝/M"), 3}};
    EXPECT_EQ(throughDialog(
                  [&] {
                      int key = Qt::Key_Return;
                      f->MainGridKeyDown(key, Qt::NoModifier);
                  },
                  &cells),
              1);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Qty, 1)), 5);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Amount, 1)), 100);
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    const qint64 order = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABJ WHERE BillType = 114")).toLongLong();
    ASSERT_GT(order, 0);
    EXPECT_EQ(storedCells(order), (QStringList{QStringLiteral("蓝/M:3"), QStringLiteral("红/S:2")}));

    // Opened again (a stored sales order is read-only) the dialog shows the stored matrix.
    TfrmBillOrderForm* again = ordersteps::openOrder(orderWindows, 114, int(order));
    ASSERT_TRUE(again);
    again->MainGrid->SetRow(1);
    again->MainGrid->SetColByColIndex(ordcol::Qty);
    QStringList shown;
    EXPECT_EQ(throughDialog([&] { again->MainGridDblClick(); }, nullptr, &shown), 2);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("红/S:2"), QStringLiteral("蓝/M:3")}));

    // The issue takes the order's line with its matrix.
    TfrmBillSellBuy* issue = open(115);
    ASSERT_TRUE(issue);
    header(*issue, QStringLiteral("C01"));
    {
        const QStringList shown = ordersteps::takeAllOpenLines(issue->SourceBillItem(105));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    }
    ASSERT_EQ(issue->BillRows[1].SelfID, shirt);
    EXPECT_DOUBLE_EQ(ParseFloat(issue->Cell(sbcol::Qty, 1)), 5);
    QStringList carried;
    if (const auto& m = issue->BillRows[1].SizeColorCells)
        for (const ycb::bills::ColorSizeCell& c : m->cells)
            if (c.Quantity != 0)
                carried << c.ColorName + QLatin1Char('/') + c.SizeName + QLatin1Char(':') + QString::number(c.Quantity);
    carried.sort();
    EXPECT_EQ(carried, (QStringList{QStringLiteral("红/S:2"), QStringLiteral("蓝/M:3")}));
}

} // namespace ordercolorsizetest
