// The order window in the apparel profile "FZ". With one row per goods the row's quantity is
// entered as a colour x size matrix in its dialog; with sizes or colours across, or one row per
// colour and size, in the grid. Either way the quantities are stored with the order, shown again
// when the order is opened, and carried into the sales issue that takes the order over.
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
#include "masterdata/select/uSelectBasic.h"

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

    // The colour/size quantities a bill window shows ("红/S:2"), sorted: the rows' matrices
    // (mode 1), the cells across with the colour or size of the row (modes 2, 3), the rows'
    // colour, size and quantity (mode 4).
    static QStringList shownCells(TfrmBaseBillForm& f)
    {
        QStringList out;
        TStringExGrid* g = f.MainGrid;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (!f.RowHasWare(r))
                continue;
            if (f.GridMode == 1) {
                if (const auto& m = f.BillRows[size_t(r)].SizeColorCells)
                    for (const ycb::bills::ColorSizeCell& cell : m->cells)
                        if (cell.Quantity != 0)
                            out << cell.ColorName + QLatin1Char('/') + cell.SizeName + QLatin1Char(':')
                                       + QString::number(cell.Quantity);
                continue;
            }
            if (f.GridMode == 4) {
                out << f.Cell(14, r) + QLatin1Char('/') + f.Cell(15, r) + QLatin1Char(':')
                           + QString::number(ParseFloat(f.Cell(ordcol::Qty, r)));
                continue;
            }
            for (int k = 1; k <= ycb::bills::ColorSizeBlockCount(); ++k) {
                const int pos = g->GetColByColIndex(ycb::bills::ColorSizeColumn(k));
                const double q = pos >= 0 ? ParseFloat(g->GetGridCell(ycb::bills::ColorSizeColumn(k), r)) : 0;
                if (q == 0)
                    continue;
                const QString across = g->GridCol(pos)->Caption().section(QLatin1Char('|'), 1);
                out << (f.GridMode == 2 ? f.Cell(15, r) + QLatin1Char('/') + across : across + QLatin1Char('/') + f.Cell(15, r))
                           + QLatin1Char(':') + QString::number(q);
            }
        }
        out.sort();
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

// The colour and size pickers answered in turn with the names of `choices`; the names left.
struct OrderColorSizePicks {
    QStringList choices;
    QStringList unmatched;
    std::unique_ptr<ScopedModalHook> hook;
    OrderColorSizePicks()
    {
        hook = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            ASSERT_FALSE(choices.isEmpty()) << "a picker more than the steps";
            const QString want = choices.takeFirst();
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->Cells(c, r) == want) {
                        s->MainGrid->SetRow(r);
                        s->tbSelectClick();
                        return;
                    }
            unmatched << want;
            d.reject();
        });
    }
};

// One line as the user enters it: the goods code and Enter; in mode 4 a double click on the colour
// and on the colour/size column; the picks answered; then the cells typed (column 0 the quantity,
// k > 0 the k-th colour/size column) and the price.
struct OrderModeLine {
    QStringList picks;
    std::vector<std::pair<int, QString>> cells;
};

struct OrderModeCase {
    int mode;
    std::vector<OrderModeLine> lines;
};

TEST_F(OrderColorSizeTest, EachGridModeEntersStoresShowsAgainAndCarriesTheSameQuantities)
{
    // Red S 2, red M 3, blue M 4, entered the way each mode lays them out.
    const OrderModeCase cases[] = {
        {2, {{{QStringLiteral("红")}, {{1, QStringLiteral("2")}, {2, QStringLiteral("3")}}},
             {{QStringLiteral("蓝")}, {{2, QStringLiteral("4")}}}}},
        {3, {{{QStringLiteral("S")}, {{1, QStringLiteral("2")}}},
             {{QStringLiteral("M")}, {{1, QStringLiteral("3")}, {2, QStringLiteral("4")}}}}},
        {4, {{{QStringLiteral("红"), QStringLiteral("S")}, {{0, QStringLiteral("2")}}},
             {{QStringLiteral("红"), QStringLiteral("M")}, {{0, QStringLiteral("3")}}},
             {{QStringLiteral("蓝"), QStringLiteral("M")}, {{0, QStringLiteral("4")}}}}},
    };
    QStringList expected{QStringLiteral("红/S:2"), QStringLiteral("红/M:3"), QStringLiteral("蓝/M:4")};
    expected.sort();
    for (const OrderModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteClientIni(QStringLiteral("GridSizeColorMode_114"), QString::number(c.mode), QStringLiteral("ClientConfig"));
        TfrmBillOrderForm* f = ordersteps::openOrder(orderWindows, 114);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->GridMode, c.mode);
        // A customer of its own: the issue takes over this order only.
        const QString partner = QStringLiteral("CM%1").arg(c.mode);
        insert(QStringLiteral("AAAAABY"), {{"CodeName", partner}, {"LongName", partner}});
        pick(f->Client_Edit, partner);
        pick(f->stock_edit, QStringLiteral("K01"));
        int row = 1;
        for (const OrderModeLine& line : c.lines) {
            OrderColorSizePicks picks;
            picks.choices = line.picks;
            TStringExGrid* g = f->MainGrid;
            g->SetRow(row);
            g->SetColByColIndex(ordcol::Code);
            f->MainGridSelectCell(ordcol::Code, row);
            g->SetGridCell(ordcol::Code, row, QStringLiteral("T01"));
            int key = Qt::Key_Return;
            f->MainGridKeyDown(key, Qt::NoModifier);
            ASSERT_EQ(f->BillRows[size_t(row)].SelfID, shirt);
            if (c.mode == 4) {
                // The cursor waits on the colour; the size column keeps it after its pick.
                EXPECT_EQ(g->GetCurColIndex(), 14);
                f->MainGridDblClick();
                g->SetColByColIndex(15);
                f->MainGridDblClick();
                EXPECT_EQ(g->GetCurColIndex(), 15);
                EXPECT_FALSE(f->Cell(ordcol::Barcode, row).isEmpty());
            } else {
                EXPECT_EQ(g->GetCurColIndex(), ycb::bills::ColorSizeColumn(1));
            }
            EXPECT_TRUE(picks.choices.isEmpty()) << picks.choices.join(u',').toStdString();
            EXPECT_TRUE(picks.unmatched.isEmpty()) << picks.unmatched.join(u',').toStdString();
            for (const auto& [k, text] : line.cells)
                ordersteps::typeCell(*f, row, k == 0 ? int(ordcol::Qty) : ycb::bills::ColorSizeColumn(k), text);
            ordersteps::typeCell(*f, row, ordcol::Price, QStringLiteral("10"));
            ++row;
        }
        EXPECT_EQ(shownCells(*f), expected);
        double qty = 0, amount = 0;
        for (int r = 1; r < row; ++r) {
            qty += ParseFloat(f->Cell(ordcol::Qty, r));
            amount += ParseFloat(f->Cell(ordcol::Amount, r));
        }
        EXPECT_DOUBLE_EQ(qty, 9);
        EXPECT_DOUBLE_EQ(amount, 90);
        {
            ScopedMessageAnswers answers;
            f->tbSave->trigger();
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
        }
        const qint64 order = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABJ WHERE BillType = 114")).toLongLong();
        ASSERT_GT(order, 0);
        EXPECT_EQ(one(QStringLiteral("SELECT SizeGridMode FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), c.mode);
        QStringList stored = storedCells(order);
        stored.sort();
        EXPECT_EQ(stored, expected);

        TfrmBillOrderForm* again = ordersteps::openOrder(orderWindows, 114, int(order));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GridMode, c.mode);
        EXPECT_EQ(shownCells(*again), expected);

        TfrmBillSellBuy* issue = open(115);
        ASSERT_TRUE(issue);
        header(*issue, partner);
        {
            const QStringList shown = ordersteps::takeAllOpenLines(issue->SourceBillItem(105));
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        }
        // The issue takes the lines in the mode they were stored in.
        EXPECT_EQ(issue->GridMode, c.mode);
        const QStringList carried = shownCells(*issue);
        EXPECT_EQ(carried, expected);
        ordersteps::closeOrders(orderWindows);
    }
}

} // namespace ordercolorsizetest
