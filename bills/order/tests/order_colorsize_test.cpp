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
#include "forms/EditInputBox.h"

#include <QtWidgets/QToolButton>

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

// The lines of the table's mode-2 case typed into an order opened with sizes across.
TfrmBillOrderForm* orderColorSizeSizesAcross(QList<QPointer<TfrmBillOrderForm>>& windows,
                                             const std::function<void(TExEdit*, const QString&)>& pickHeader)
{
    WriteClientIni(QStringLiteral("GridSizeColorMode_114"), QStringLiteral("2"), QStringLiteral("ClientConfig"));
    TfrmBillOrderForm* f = ordersteps::openOrder(windows, 114);
    if (!f)
        return nullptr;
    pickHeader(f->Client_Edit, QStringLiteral("C01"));
    pickHeader(f->stock_edit, QStringLiteral("K01"));
    const std::pair<QString, std::vector<std::pair<int, QString>>> lines[] = {
        {QStringLiteral("红"), {{1, QStringLiteral("2")}, {2, QStringLiteral("3")}}}, {QStringLiteral("蓝"), {{2, QStringLiteral("4")}}}};
    int row = 1;
    for (const auto& [colour, cells] : lines) {
        OrderColorSizePicks picks;
        picks.choices = QStringList{colour};
        f->MainGrid->SetRow(row);
        f->MainGrid->SetColByColIndex(ordcol::Code);
        f->MainGridSelectCell(ordcol::Code, row);
        f->MainGrid->SetGridCell(ordcol::Code, row, QStringLiteral("T01"));
        int key = Qt::Key_Return;
        f->MainGridKeyDown(key, Qt::NoModifier);
        for (const auto& [k, text] : cells)
            ordersteps::typeCell(*f, row, ycb::bills::ColorSizeColumn(k), text);
        ordersteps::typeCell(*f, row, ordcol::Price, QStringLiteral("10"));
        ++row;
    }
    return f;
}

// The grid-mode buttons: two modes other than the merged one go through it, and every mode
// shows the same quantities; the button of the current mode is the one disabled; in the detail
// mode the barcode cells name colour and size.
TEST_F(OrderColorSizeTest, GridModeButtonsShowTheSameLinesInEveryMode)
{
    // Colours across need a colour on every goods: the trading fixture's goods get one too.
    for (const QString& g : goods)
        db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1)").arg(g, colors[0]));
    db->exec(QStringLiteral("UPDATE AAAAAFT SET BarCode = '690' WHERE SelfID = '%1'").arg(shirt));
    TfrmBillOrderForm* f = orderColorSizeSizesAcross(orderWindows, [](TExEdit* e, const QString& t) { pick(e, t); });
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->sbStandardGrid && !f->sbStandardGrid->isHidden());
    QStringList expected{QStringLiteral("红/S:2"), QStringLiteral("红/M:3"), QStringLiteral("蓝/M:4")};
    expected.sort();
    ASSERT_EQ(shownCells(*f), expected);
    QToolButton* const buttons[] = {f->sbStandardGrid, f->sbMoreSizeGrid, f->sbMoreColorGrid, f->sbColorSzieGrid};
    for (int mode : {3, 4, 1, 2}) {
        SCOPED_TRACE(mode);
        ScopedMessageAnswers answers;
        buttons[mode - 1]->click();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
        ASSERT_EQ(f->GridMode, mode);
        EXPECT_EQ(shownCells(*f), expected);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(buttons[k - 1]->isEnabled(), k != mode) << k;
        double qty = 0;
        for (int r = 1; r < f->MainGrid->RowCount(); ++r)
            qty += ParseFloat(f->Cell(ordcol::Qty, r));
        EXPECT_DOUBLE_EQ(qty, 9);
        if (mode == 4) {
            QStringList codes;
            for (int r = 1; r <= 3; ++r)
                codes << f->Cell(ordcol::Barcode, r);
            codes.sort();
            EXPECT_EQ(codes, (QStringList{QStringLiteral("690红M"), QStringLiteral("690红S"), QStringLiteral("690蓝M")}));
        }
    }
    EXPECT_EQ(ReadClientIni(QStringLiteral("GridSizeColorMode_114"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("2"));
}

// An order opens in the grid mode it was stored in, whatever the workstation's mode; the
// workstation's mode stays as it was.
TEST_F(OrderColorSizeTest, OrderStoredWithSizesAcrossOpensInItsOwnModeWhateverTheWorkstationsMode)
{
    option(94);
    TfrmBillOrderForm* f = orderColorSizeSizesAcross(orderWindows, [](TExEdit* e, const QString& t) { pick(e, t); });
    ASSERT_TRUE(f);
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    const qint64 order = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABJ WHERE BillType = 114")).toLongLong();
    ASSERT_GT(order, 0);
    const QString key = QStringLiteral("GridSizeColorMode_114");
    const QString qtyCaption = f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(ordcol::Qty))->Caption();
    QStringList expected{QStringLiteral("红/S:2"), QStringLiteral("红/M:3"), QStringLiteral("蓝/M:4")};
    expected.sort();
    TfrmBillOrderForm* again = nullptr;
    for (int mode : {1, 3, 4}) {
        SCOPED_TRACE(mode);
        WriteClientIni(key, QString::number(mode), QStringLiteral("ClientConfig"));
        again = ordersteps::openOrder(orderWindows, 114, int(order));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->GridMode, 2);
        EXPECT_FALSE(again->sbMoreSizeGrid->isEnabled());
        EXPECT_TRUE(again->sbStandardGrid->isEnabled());
        EXPECT_TRUE(again->sbColorSzieGrid->isEnabled());
        EXPECT_EQ(shownCells(*again), expected);
        EXPECT_EQ(again->Cell(ordcol::Qty, 1), QStringLiteral("5"));
        EXPECT_EQ(again->MainGrid->GridCol(again->MainGrid->GetColByColIndex(ordcol::Qty))->Caption(), qtyCaption)
            << "the bill type's captions stay";
        EXPECT_EQ(ReadClientIni(key, QString(), QStringLiteral("ClientConfig")), QString::number(mode))
            << "opening an order leaves the workstation's mode";
        if (mode != 4)
            delete again;
    }
    // Stored again from the mode it opened in, it keeps its mode and cells.
    ordersteps::typeCell(*again, 2, ycb::bills::ColorSizeColumn(2), QStringLiteral("6"));
    {
        ScopedMessageAnswers answers;
        again->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT SizeGridMode FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 2);
    QStringList stored = storedCells(order);
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("红/M:3"), QStringLiteral("红/S:2"), QStringLiteral("蓝/M:6")}));
}

// The refusals of the grid-mode switch: colours across with a goods that has no colour, and
// leaving the merged mode while a line has no quantity. Nothing changes.
TEST_F(OrderColorSizeTest, GridModeSwitchRefusals)
{
    TfrmBillOrderForm* f = ordersteps::openOrder(orderWindows, 114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    ordersteps::orderRow(*f, 1, QStringLiteral("T01"), QString(), QStringLiteral("20"));
    ASSERT_EQ(f->GridMode, 1);
    const struct {
        QToolButton* button;
        const char16_t* message;
    } cases[] = {
        {f->sbMoreColorGrid, u"要使用颜色多列模式，必须所有商品资料选入颜色，["},
        {f->sbMoreSizeGrid, u"选择商品后立刻切换尺码多列模式，请先录入数量！"},
        {f->sbColorSzieGrid, u"选择商品后立刻切换颜色尺码明细模式，请先录入数量！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        ScopedMessageAnswers answers;
        c.button->click();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().first().startsWith(QString::fromUtf16(c.message))) << answers.texts().first().toStdString();
        EXPECT_EQ(f->GridMode, 1);
        EXPECT_EQ(f->BillRows[1].SelfID, shirt);
    }
}

// Activating a bill window lays the one program-wide column layout out for its own grid mode.
TEST_F(OrderColorSizeTest, ActivatedWindowLaysOutItsOwnColorSizeColumns)
{
    colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", "绿"}, {"LongName", "绿"}});
    db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 3)").arg(shirt, colors.last()));
    WriteClientIni(QStringLiteral("GridSizeColorMode_114"), QStringLiteral("2"), QStringLiteral("ClientConfig"));
    TfrmBillOrderForm* sizesAcross = ordersteps::openOrder(orderWindows, 114);
    ASSERT_TRUE(sizesAcross);
    const int sizeColumns = ycb::bills::ColorSizeBlockCount();
    WriteClientIni(QStringLiteral("GridSizeColorMode_114"), QStringLiteral("3"), QStringLiteral("ClientConfig"));
    TfrmBillOrderForm* coloursAcross = ordersteps::openOrder(orderWindows, 114);
    ASSERT_TRUE(coloursAcross);
    const int colourColumns = ycb::bills::ColorSizeBlockCount();
    ASSERT_NE(sizeColumns, colourColumns);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(sizesAcross, &activate);
    EXPECT_EQ(ycb::bills::ColorSizeBlockCount(), sizeColumns);
    QCoreApplication::sendEvent(coloursAcross, &activate);
    EXPECT_EQ(ycb::bills::ColorSizeBlockCount(), colourColumns);
}

} // namespace ordercolorsizetest
