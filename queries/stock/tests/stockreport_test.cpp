// The stock status report driven as a user would, against an in-process server whose stock was
// written by real purchase and sale postings: the figures per goods and warehouse, class rows
// and drilling down, history, price modes and their masks, the zero filter, alarm colours, the
// warehouse choice, the batch refusals, the search, the saved price mode and the per-warehouse
// distribution window.
#include "tests/support/InProcessLogin.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/MoneyStyle.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "bills/framework/StockLinks.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/StockStatus.h"
#include "queries/stock/uQueryStockWare.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uQuerySingleWareAnaly.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"
#include "queries/stock/uQueryWareInfoPositionEquip.h"
#include "queries/stock/uSelectGetPriceOption.h"
#include "forms/uSelectOneDate.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }

using gridalltexts::inkPixels;

// The zero defaults carry meaning in the expected tables: `{}` stands for a goods that is listed
// but holds nothing, and `{4}` for a quantity of 4 whose price and amount are both 0.
struct Figures {
    double qty = 0, price = 0, amount = 0;
};

// Answers the warehouse picker with `stockId` (empty: cancels it) and passes other dialogs on.
class PickWarehouse {
public:
    // The hook answers dialogs for as long as the object lives, so the window under test has to be
    // opened in the same scope. The lambda captures `this`, which means the object must stay where
    // it was built and must not be copied or moved.
    explicit PickWarehouse(QString stockId, QString name = QString())
        : m_hook([this, stockId, name](QDialog& d) {
              auto* pick = dynamic_cast<TfrmSelectBasic*>(&d);
              if (!pick) {
                  // Hooks nest. A dialog that is not the picker goes to the hook installed before
                  // this one, so an outer answerer in the same test still gets its turn.
                  if (m_hook.previous())
                      m_hook.previous()(d);
                  return;
              }
              // Counts picker dialogs only, and counts a cancelled one too, so a test can tell a
              // cancelled choice from a picker that was not shown.
              ++asked;
              if (stockId.isEmpty())
                  return pick->reject();
              ycb::TBaseRecord rec;
              rec.SelfID = stockId;
              rec.LongName = name;
              // The result is put in place before accept(), because accepting ends the modal
              // dialog and the caller reads the choice from it afterwards.
              pick->Picked = {rec};
              pick->Chosen = true;
              pick->accept();
          })
    {
    }
    int asked = 0;

private:
    // Declared after `asked`, so the counter is initialised before the hook is installed, and on
    // destruction the hook goes first.
    ScopedModalHook m_hook;
};

// Each test gets its own fixture with a fresh account set. Three goods and the class 配件 stand at
// the root, with the oil inside the class. Both views therefore start with 4 rows, but not the
// same ones: class mode shows the class and the three goods, while the flat list shows the three
// goods and the oil.
class StockReport : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the login so that the client finds the temporary directory from the start.
        // The directory is deleted together with the fixture object, so nothing written there
        // reaches the next test.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // An ASSERT inside a called function leaves only that function. The wrapper makes its
        // failure end SetUp as well, instead of seeding a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("测试")));
        md = posttest::seedAccountSet(*db, 3);
        QString err;
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}},
                                        &second, &err),
                  0);
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("配件")}},
                                        &partsClass, &err),
                  0);
        // The oil is the one goods here given costing mode 1. Batch details open for it, whereas
        // the seeded goods are refused as weighted average.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass,
                                        {{QStringLiteral("LongName"), u("机油")}, {QStringLiteral("CostingMode"), 1}}, &oil, &err),
                  0);
        // Only goods 0 gets selling prices. With 10 in stock the retail value is 10 x 12.5 = 125
        // and the first preset price gives 10 x 11 = 110, while the other goods are worth 0 at
        // those prices.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 12.5, prepPrice1 = 11 WHERE SelfID = '%1'").arg(ware(0)), &err));
        // Bills are posted through a session of their own, apart from the client's login. They
        // therefore go on posting after actAsClerk has taken rights away from the client.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // The links are shared by the whole process, so each test starts from empty ones and sets
        // just those it wants to observe.
        StockReportLinks() = TStockReportLinks();
    }
    void TearDown() override
    {
        // Handlers set by a test capture its local variables by reference. Those are gone once the
        // test body has returned, so the handlers must not outlive it.
        StockReportLinks() = TStockReportLinks();
        // No event loop runs between tests, so objects waiting for deleteLater() would stay alive.
        // They are destroyed here, while the client they may still use is up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
    }

    QString ware(int i) const { return md.goods[i]; }

    // A purchase into the main warehouse on the second of January, one into the second
    // warehouse and a sale out of the main one today: goods 0 ends at 8 worth 48 in the main
    // warehouse and 2 worth 14 in the second.
    void postBills()
    {
        // The dates follow the current year, so the history cases can ask for the day before this
        // purchase and for the day itself in whatever year the tests run.
        const QString jan2 = QDate(QDate::currentDate().year(), 1, 2).toString(Qt::ISODate);
        // This bill is put together step by step because it needs a date in the past. The two
        // bills below go through sendBill, which is given no date.
        const qint64 id = bills->saveMaster(112, 3, md.supplier, md.warehouse, 118, 0, jan2);
        ASSERT_GT(id, 0);
        // Goods 0 comes in at two prices to make the average visible: 50 + 40 = 90 for 15 pieces
        // is 6 each. The sale of 7 then costs 42 and leaves 8 worth 48. With the 2 worth 14 of the
        // second warehouse that makes 10 worth 62, or 6.2 each.
        for (const GoodsLine& g : QList<GoodsLine>{{ware(0), 10, 5, 50}, {ware(0), 5, 8, 40}, {ware(1), 4, 2.5, 10}, {oil, 6, 3, 18}})
            ASSERT_GE(bills->saveGoodsLine(id, 112, md.supplier, md.warehouse, g), 0);
        ASSERT_EQ(bills->post(id, 112).code, 0);
        ASSERT_EQ(bills->sendBill(112, md.supplier, second, {{ware(0), 2, 7, 14}}).code, 0);
        ASSERT_EQ(bills->sendBill(115, md.customer, md.warehouse, {{ware(0), 7, 10, 70}}).code, 0);
    }

    // Keyed by goods ID, so the order of the rows is lost and a second row for the same goods
    // would replace the first. Tests that care about order or the number of rows check the list
    // itself.
    static QMap<QString, Figures> byGoods(const QList<TStockStatusRow>& rows)
    {
        QMap<QString, Figures> out;
        for (const TStockStatusRow& r : rows)
            out.insert(r.GoodsID, {r.Quantity(), r.Price(), r.Amount()});
        return out;
    }

    // A fatal failure ends only this helper. The calling test goes on, and the trace names the
    // goods whose figures differ.
    static void expectFigures(const QMap<QString, Figures>& got, const QMap<QString, Figures>& expected)
    {
        // The keys are compared first because reading a missing key from a const QMap gives
        // default figures. A goods missing from the report would otherwise pass wherever zeros are
        // expected.
        ASSERT_EQ(got.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_DOUBLE_EQ(got[it.key()].qty, it->qty);
            EXPECT_DOUBLE_EQ(got[it.key()].price, it->price);
            EXPECT_DOUBLE_EQ(got[it.key()].amount, it->amount);
        }
    }

    // Finds a goods by the ID kept in the link grid, since its visible row depends on mode, filter
    // and class level. Row 0 holds the captions and is skipped. The result is -1 when the goods is
    // not shown, and it goes stale as soon as the grid is refilled.
    int rowOf(const TfrmQueryStockWare& w, const QString& goodsId) const
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->LinkGrid()->Cells(slSelfID, r) == goodsId)
                return r;
        return -1;
    }

    // An operator other than the administrator with the given rights (positions f x 7 + k).
    void actAsClerk(const QList<QPair<int, int>>& grants)
    {
        // The text holds one character per right, '1' for granted. Positions count from 1 and
        // string indexes from 0, hence the minus one: right 421 with k = 1 is position 2948, index
        // 2947.
        QString text(8000, QLatin1Char('0'));
        for (const auto& g : grants)
            text[g.first * 7 + g.second - 1] = QLatin1Char('1');
        // The context is switched in place without a new login, so it also applies to a window
        // that is already open, at its next check of a right.
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = text;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    QString second, partsClass, oil;
    std::unique_ptr<posttest::BillClient> bills;
};

// Reads the report's rows without a window. Goods with no stock are expected too, with zeros,
// because the report lists every goods and leaves hiding empty ones to the zero filter.
TEST_F(StockReport, ShowsPerGoodsAndWarehouseWhatPostingWrote)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        const char* what;
        TStockStatusRequest request;
        QMap<QString, Figures> expected; // quantity, cost price, cost amount
    };
    // The requests start from the default one, which asks for the current stock of all warehouses
    // at cost, and each changes only what its case is about.
    TStockStatusRequest main;
    main.StockID = md.warehouse;
    TStockStatusRequest other;
    other.StockID = second;
    TStockStatusRequest retail;
    // Only the valuation changes, not the quantities. Goods 1 and the oil have no retail price, so
    // they keep their 4 and 6 pieces with price and amount 0.
    retail.PriceMode = 5;
    TStockStatusRequest jan1;
    jan1.Mode = QLatin1Char('H');
    // The day before the purchase must show nothing at all. The day of the purchase must include
    // it: 15 pieces worth 90, untouched by the sale and the second purchase, which are posted with
    // today's date.
    jan1.HistoryDate = QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate);
    TStockStatusRequest jan2 = jan1;
    jan2.HistoryDate = QDate(QDate::currentDate().year(), 1, 2).toString(Qt::ISODate);
    const QList<Case> cases{
        {"all warehouses", {}, {{ware(0), {10, 6.2, 62}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"the main warehouse", main, {{ware(0), {8, 6, 48}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
        {"the second warehouse", other, {{ware(0), {2, 7, 14}}, {ware(1), {}}, {ware(2), {}}, {oil, {}}}},
        {"valued at the retail price", retail, {{ware(0), {10, 12.5, 125}}, {ware(1), {4}}, {ware(2), {}}, {oil, {6}}}},
        {"history before the first bill", jan1, {{ware(0), {}}, {ware(1), {}}, {ware(2), {}}, {oil, {}}}},
        {"history after the January purchase", jan2, {{ware(0), {15, 6, 90}}, {ware(1), {4, 2.5, 10}}, {ware(2), {}}, {oil, {6, 3, 18}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<TStockStatusRow> rows = ReadStockStatus(c.request);
        expectFigures(byGoods(rows), c.expected);
        for (const TStockStatusRow& r : rows)
            if (r.GoodsID == ware(0) && c.request.Mode == QLatin1Char('K') && c.request.StockID == QLatin1String("%")) {
                // The condition holds for the first case and for the retail one, so it also shows
                // that the retail columns stay the same whichever price mode values the stock.
                EXPECT_EQ(r.Cell(swName), u("商品1"));
                EXPECT_DOUBLE_EQ(r.RetailPrice(), 12.5);
                EXPECT_DOUBLE_EQ(r.RetailAmount(), 125);
            }
    }
}

// The expected figures are summed from the list of purchases and not typed in, so goods, class and
// nested class are all checked against the same lots.
TEST_F(StockReport, ClassRowsCarryTheirGoodsTotalsAndOpenToTheirMembers)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Inside the class: the oil of postBills, a filter bought into both warehouses at two prices,
    // and a class below holding brake pads in the second warehouse.
    QString err, filter, brakes, pads;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass, {{QStringLiteral("LongName"), u("滤芯")}}, &filter, &err), 0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass, {{QStringLiteral("LongName"), u("刹车")}}, &brakes, &err), 0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), brakes, {{QStringLiteral("LongName"), u("刹车片")}}, &pads, &err), 0);
    struct Buy {
        QString goods, stock;
        double qty, price;
    };
    const QList<Buy> buys{{oil, md.warehouse, 6, 3}, {filter, md.warehouse, 3, 4}, {filter, second, 2, 5.5}, {pads, second, 4, 9}};
    // The first entry, the oil, was already posted by postBills and is listed only for the sums.
    // Posting it again would double its stock.
    for (const Buy& b : buys.mid(1))
        ASSERT_EQ(bills->sendBill(112, md.supplier, b.stock, {{b.goods, b.qty, b.price, b.qty * b.price}}).code, 0);
    // What the row of a goods or class carries: the quantity and the value of the lots bought
    // below it, and for a goods the value over the quantity as its price.
    const auto bought = [&](const QString& prefix, bool isClass = false) {
        // An ID begins with the ID of the class above it, so a prefix match gathers goods at any
        // depth. For 配件 that is 6 + 5 + 4 = 15 pieces worth 18 + 23 + 36 = 77. For the filter it
        // is 5 pieces worth 12 + 11 = 23, so 4.6 each.
        Figures f;
        for (const Buy& b : buys)
            if (b.goods.startsWith(prefix)) {
                f.qty += b.qty;
                f.amount += b.qty * b.price;
            }
        // A class mixes goods at different prices, so its row is expected to carry no price. A
        // goods passed in must have at least one purchase in the list, since the price divides by
        // its quantity.
        f.price = isClass ? 0 : f.amount / f.qty;
        return f;
    };

    // The QPointer turns null when the window is destroyed, so it cannot be left dangling by a
    // window that goes away on closing.
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->ClassMode);
    QList<TStockStatusRow> rows = StockStatusRows(*w);
    // The class and the three root goods. The oil has no row of its own here and is counted in the
    // class row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].IsClass);
    EXPECT_EQ(rows[0].Cell(swName), u("配件"));
    EXPECT_TRUE(rows[0].Cell(swRowNo).endsWith(u(" ↓")));
    EXPECT_DOUBLE_EQ(rows[0].Quantity(), bought(partsClass, true).qty);
    EXPECT_DOUBLE_EQ(rows[0].Amount(), bought(partsClass, true).amount);

    // Grid row 1 is the first data row and matches rows[0], which is the class.
    w->MainGrid->SetRow(1);
    w->OpenRow();
    EXPECT_EQ(w->CurClassID, partsClass);
    rows = StockStatusRows(*w);
    ASSERT_EQ(rows.size(), 3);
    // Classes come before goods: the brake class was inserted after the oil and the filter, yet it
    // takes the first row.
    EXPECT_TRUE(rows[0].IsClass);
    EXPECT_EQ(rows[0].GoodsID, brakes);
    expectFigures(byGoods(rows), {{brakes, bought(brakes, true)}, {oil, bought(oil)}, {filter, bought(filter)}});

    // The class below opens to its goods with the same figures.
    w->MainGrid->SetRow(1);
    w->OpenRow();
    EXPECT_EQ(w->CurClassID, brakes);
    expectFigures(byGoods(StockStatusRows(*w)), {{pads, bought(pads)}});
    // Two steps, because the window stands two levels down: from the brake class to 配件, then to
    // the root with its 4 rows.
    w->ClassUp();
    w->ClassUp();
    EXPECT_EQ(StockStatusRows(*w).size(), 4);
    w->close();

}

// Each case opens a new window, posts one more purchase behind its back and then changes the price
// mode. A changed caption beside an unchanged quantity of goods 2 shows that the window reused the
// rows it had.
TEST_F(StockReport, PriceModesChangeTheColumnWithoutFetchingAndMaskCostsWithoutTheCostRight)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        int mode;
        bool costRight;
        const char* caption;
        QString price, amount; // of goods 0
    };
    // Modes 1 and 6 show purchase prices, so without the cost right both price and amount are
    // masked. The amount has to be hidden as well, since dividing it by the quantity would give
    // the price away. Selling prices stay readable without the right, and one that is not set
    // shows 0.
    const QList<Case> cases{
        {1, true, "成本均价", "6.2", "62"},       {1, false, "成本均价", "...", "..."},
        {2, false, "预设售价1", "11", "110"},     {3, false, "预设售价2", "0", "0"},
        {5, false, "零售价", "12.5", "125"},      {6, false, "最近折后进价", "...", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QList<QPair<int, int>> grants{{421, 1}, {586, 1}};
        if (c.costRight)
            grants.append({529, 1});
        // The operator is switched before the window opens, and right 586 is granted so that no
        // warehouse picker gets in the way.
        actAsClerk(grants);
        QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
        ASSERT_TRUE(w);
        w->tbListClick();
        // Stock that arrives after the fetch stays out: a price change only refills.
        const int before = int(&c - &cases[0]);
        // Each case adds one piece of goods 2 after its window has fetched. The case's index is
        // therefore the number of pieces seen at opening: 0 in the first case, 5 in the sixth. The
        // loop variable has to stay a reference into the list, or the pointer difference means
        // nothing.
        ASSERT_EQ(bills->sendBill(112, md.supplier, md.warehouse, {{ware(2), 1, 5, 5}}).code, 0);
        {
            ScopedModalHook answer([&](QDialog& d) {
                if (auto* dlg = dynamic_cast<TfrmSelectGetPriceOption*>(&d)) {
                    // The buttons count from 0 and the modes from 1, so mode 5 is button 4. For
                    // mode 1 the window first goes to mode 5, so that coming back is a real change
                    // and not the same mode confirmed again.
                    dlg->rbMode[size_t(c.mode == 1 ? 4 : c.mode - 1)]->setChecked(true);
                    dlg->btnOK->click();
                }
            });
            w->tbPriceClick();
        }
        if (c.mode == 1) { // back from mode 5 to mode 1
            ScopedModalHook answer([&](QDialog& d) {
                if (auto* dlg = dynamic_cast<TfrmSelectGetPriceOption*>(&d)) {
                    dlg->rbMode[0]->setChecked(true);
                    dlg->btnOK->click();
                }
            });
            w->tbPriceClick();
        }
        EXPECT_EQ(w->PriceMode, c.mode);
        // swPrice names the column itself. Its place in the grid can differ, so the position is
        // looked up before the caption is read.
        EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(swPrice))->Caption(), u(c.caption));
        const int row = rowOf(*w, ware(0));
        ASSERT_GT(row, 0);
        // A new fetch would show one piece more than `before`, because the purchase above is
        // already posted.
        EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->GetGridCell(swQuantity, rowOf(*w, ware(2)))), before);
        // A masked cell is compared as text, since "..." is no number. The others are compared as
        // numbers, so the display format of the cell does not matter.
        if (c.price == QLatin1String("...")) {
            EXPECT_EQ(w->MainGrid->GetGridCell(swPrice, row), c.price);
            EXPECT_EQ(w->MainGrid->GetGridCell(swAmount, row), c.amount);
        } else {
            EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->GetGridCell(swPrice, row)), ParseFloat(c.price));
            EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->GetGridCell(swAmount, row)), ParseFloat(c.amount));
        }
        w->close();
        // The closed window is really destroyed before the next case changes rights and opens
        // another one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StockReport, ThePriceModeIsKeptPerOperatorWhenTheWindowCloses)
{
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    // Nothing has been saved for this operator yet, so the window starts in mode 1, the cost
    // price.
    EXPECT_EQ(w->PriceMode, 1);
    {
        ScopedModalHook answer([](QDialog& d) {
            if (auto* dlg = dynamic_cast<TfrmSelectGetPriceOption*>(&d)) {
                EXPECT_EQ(dlg->CheckedMode(), 1) << "preset to the current mode";
                dlg->rbMode[3]->setChecked(true);
                dlg->btnOK->click();
            }
        });
        w->tbPriceClick();
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Read only after the window has been closed and destroyed, as the mode is kept when the
    // window closes. Button 3 was chosen, which is mode 4, and it is stored under the ID of the
    // operator logged in, here 00000.
    EXPECT_EQ(ReadClientIni(QStringLiteral("00000"), QString(), QStringLiteral("STOCK_PRICE_SET")), QStringLiteral("4"));
    w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->PriceMode, 4);
    EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(swPrice))->Caption(), u("预设售价3"));
    {
        ScopedModalHook cancel([](QDialog& d) {
            if (auto* dlg = dynamic_cast<TfrmSelectGetPriceOption*>(&d)) {
                // Another mode is ticked before cancelling, so the check below would notice if the
                // ticked button were taken over regardless of how the dialog ended.
                dlg->rbMode[0]->setChecked(true);
                dlg->btnCancel->click();
            }
        });
        w->tbPriceClick();
    }
    EXPECT_EQ(w->PriceMode, 4) << "放弃 keeps the mode";
    w->close();
}

// The limits are picked around the stock: goods 0 holds 10 with limit 10, goods 1 holds 4 with
// limit 4, and the oil holds 6 with limit 6.5. Only the oil is below its limit. Goods 2 holds
// nothing but has no limit, so it stays black as well.
TEST_F(StockReport, ZeroFilterAndAlarmColours)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Goods 1 holds 4 and goods 2 nothing; goods 0 holds 10.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET WarningDown = 10 WHERE SelfID = '%1';"
                                        "UPDATE AAAAAFT SET WarningDown = 4 WHERE SelfID = '%2';"
                                        "UPDATE AAAAAFT SET WarningDown = 6.5 WHERE SelfID = '%3';")
                             .arg(ware(0), ware(1), oil)));
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    // The flat list gives the oil a row of its own. In class mode it would be inside 配件 and rowOf
    // would not find it.
    w->tbListClick();
    struct Colour {
        QString goods;
        QColor colour;
    };
    for (const Colour& c : QList<Colour>{{ware(0), Qt::black}, {ware(1), Qt::black}, {ware(2), Qt::black}, {oil, Qt::red}}) {
        SCOPED_TRACE(c.goods.toStdString());
        const int row = rowOf(*w, c.goods);
        ASSERT_GT(row, 0);
        EXPECT_EQ(w->MainGrid->GetRowFontColor(row), c.colour) << "red only below a set limit";
    }
    struct Filter {
        int item;
        QStringList goods;
    };
    // Item 0 keeps only goods without stock, item 1 only goods with stock, and item 2 shows both.
    // The list is read straight after the change, so the filter has to take effect at once.
    for (const Filter& f : QList<Filter>{{0, {ware(2)}}, {1, {ware(0), ware(1), oil}}, {2, {ware(0), ware(1), ware(2), oil}}}) {
        SCOPED_TRACE(f.item);
        w->cbDisplayZero->setCurrentIndex(f.item);
        QStringList shown;
        for (const TStockStatusRow& r : StockStatusRows(*w))
            shown << r.GoodsID;
        // Compared as a list and not through byGoods, so the order of the rows counts here too.
        EXPECT_EQ(shown, f.goods);
    }
    w->close();
}

// Without right 586 the window asks for a warehouse before it opens. The three blocks cover
// cancelling, picking the root and picking a single warehouse.
TEST_F(StockReport, WarehouseChoiceAtOpening)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    actAsClerk({{421, 1}, {529, 1}});
    {
        PickWarehouse cancel{QString()};
        EXPECT_EQ(ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString()), nullptr)
            << "without right 586 a cancelled warehouse choice opens no window";
        EXPECT_EQ(cancel.asked, 1);
    }
    {
        // Picking the root of the warehouse tree means all warehouses. The ID 00000 becomes the
        // pattern % in the window, and the label gets its own text because this record has no
        // name.
        PickWarehouse root{QStringLiteral("00000")};
        QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->StockID, QStringLiteral("%"));
        EXPECT_EQ(w->lblStock->text(), u("全部仓库"));
        w->close();
    }
    {
        // For a single warehouse the label shows the name of the picked record, and goods 0 shows
        // only the 2 pieces held there instead of 10.
        PickWarehouse one{second, u("分仓")};
        QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->lblStock->text(), u("分仓"));
        w->tbListClick();
        EXPECT_DOUBLE_EQ(byGoods(StockStatusRows(*w))[ware(0)].qty, 2);
        w->close();
    }
}

// Two ways to an empty window, each of which must leave it open and usable: a preset search that
// matches nothing, and a history whose date was cancelled.
TEST_F(StockReport, EmptyResultsAndTheSearchBox)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // A bill's goods menu presets code and name; nothing matches them here.
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), ware(1), QStringLiteral("X-404"), u("无此商品"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << "an empty result leaves the window open";
    EXPECT_TRUE(StockStatusRows(*w).isEmpty());
    EXPECT_FALSE(w->ClassMode) << "a focus goods lists";

    QString asked;
    // Stands in for the search box. The strings are both input and output: on entry they hold the
    // window's current search, and what is left in them on return becomes the new one. Returning
    // true confirms the box.
    StockReportLinks().ShowBasicInfoSearch = [&](QChar kind, QString& all, QString& code, QString& name, QString&, QString&,
                                                 QString&, QString&, QString&, bool showSupplier) {
        asked = QString(kind) + code + QLatin1Char('|') + name + (showSupplier ? QStringLiteral("+") : QString());
        // The preset code has to be emptied. X-404 matches no goods, so together with the new name
        // the result would still be empty.
        code.clear();
        all.clear();
        name = u("商品2");
        return true;
    };
    w->tbQueryClick();
    // The events waiting for the window are delivered by hand, as no event loop runs here. The new
    // rows are there only after this call.
    QCoreApplication::sendPostedEvents(w, 0);
    // P is the kind passed in, followed by the preset code and name. A trailing + would mean that
    // the box had been asked to offer the supplier.
    EXPECT_EQ(asked, u("PX-404|无此商品"));
    const QList<TStockStatusRow> rows = StockStatusRows(*w);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].GoodsID, ware(1));
    EXPECT_DOUBLE_EQ(rows[0].Quantity(), 4);
    w->close();

    // A history whose date is cancelled stays open and empty.
    {
        // The history asks for its date while opening, so the hook has to be in place before the
        // window is shown.
        ScopedModalHook cancel([](QDialog& d) {
            if (auto* dlg = dynamic_cast<TfrmSelectOneDate*>(&d))
                dlg->btnCancel->click();
        });
        w = ShowStockStatus(421, true, QLatin1Char('H'), QString(), QString(), QString());
    }
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(StockStatusRows(*w).isEmpty());
    EXPECT_TRUE(w->lblHint->isVisibleTo(w));
    EXPECT_EQ(w->windowTitle(), u("历史库存状况表"));
    w->close();
}

// The cases run against one window and build on each other. The warehouse picked in the second
// case stays chosen, which is why the third gets past the warehouse check without a picker, and
// why the batches open in the main warehouse at the end.
TEST_F(StockReport, BatchDetailsRefusals)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QStringList opened;
    // Writes each call down as one comma-separated text, so that the refusals can be checked by an
    // empty list and the final call by a single comparison.
    StockReportLinks().SelectWareStockBlock = [&](const QString& goods, const QString& stock, const QString& position,
                                                  const QString& company, QChar v1, QChar v2, int costing) {
        opened << QStringList{goods, stock, position, company, QString(v1) + v2, QString::number(costing)}.join(QLatin1Char(','));
    };
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    struct Case {
        const char* what;
        QString stockPick; // answer to the picker the first refusal opens; empty cancels
        int row;           // grid row (the class row is 1 at the root level)
        QStringList messages;
        int opened;
    };
    // The warehouse is checked first, then whether the row is a class, then the costing method.
    // The second case therefore collects two messages from one click: the missing warehouse, which
    // the picker fills in, and then the class row.
    const QList<Case> cases{
        {"all warehouses, picker cancelled", QString(), 2, {u("当查看批次详情时，必须选择一个仓库！")}, 0},
        {"a class row", md.warehouse, 1, {u("当查看批次详情时，必须选择一个仓库！"), u("不能查看某类商品的批次详情！")}, 0},
        {"a weighted-average goods", QString(), 2, {u("该商品成本算法是加权平均法，不能查看批次！")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedMessageAnswers answers;
        PickWarehouse pick{c.stockPick};
        // At the root, row 2 is the first goods after the class, a weighted-average one.
        w->MainGrid->SetRow(c.row);
        w->tbJobClick();
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(opened.size(), c.opened);
    }
    // The FIFO goods inside the class opens its batches in the chosen warehouse.
    w->MainGrid->SetRow(1);
    // Opens the class. The oil is its only member in this test, so it takes row 1 of the new
    // level.
    w->OpenRow();
    w->MainGrid->SetRow(1);
    ScopedMessageAnswers none;
    w->tbJobClick();
    EXPECT_TRUE(none.texts().isEmpty());
    // The position is empty because none was chosen, and the closing 1 is the costing mode with
    // which the oil was created.
    const QString expected = QStringList{oil, md.warehouse, QString(), posttest::kCompany, QStringLiteral("GR"), QStringLiteral("1")}
                                 .join(QLatin1Char(','));
    EXPECT_EQ(opened, QStringList{expected});
    w->close();
}

// The distribution dialog is modal and closes before tbDist1Click returns. Everything is therefore
// read inside the hook and checked afterwards.
TEST_F(StockReport, StockOfOneGoodsPerWarehouse)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    w->MainGrid->SetRow(rowOf(*w, ware(0)));
    QStringList seen;
    QString caption, label;
    QList<int> inkInAmount;
    {
        ScopedModalHook read([&](QDialog& d) {
            auto* dlg = dynamic_cast<TfrmQueryStockWareInfoEquip*>(&d);
            if (!dlg)
                return;
            caption = dlg->windowTitle();
            label = dlg->lblName->text();
            // The amount is read where its caption stands: a hidden column moves to the end.
            const int amount = dlg->MainGrid->GetColByCaption(u("库存金额"));
            // The grid has blank rows below the data, so reading stops at the first one without a
            // row number. Passing the figures through ParseFloat and back drops their display
            // format, which lets them be compared as plain numbers.
            for (int r = 1; r < dlg->MainGrid->RowCount() && !dlg->MainGrid->Cells(0, r).isEmpty(); ++r)
                seen << QStringList{dlg->MainGrid->Cells(0, r), dlg->MainGrid->Cells(1, r),
                                    QString::number(ParseFloat(dlg->MainGrid->Cells(2, r))),
                                    QString::number(ParseFloat(dlg->MainGrid->Cells(amount, r)))}
                            .join(QLatin1Char('|'));
            // Row 2 is not selected, so its figures are dark in both the plain and the digit-box style.
            for (bool digitBoxes : {false, true}) {
                // The cell is measured once per style, because plain figures and digit boxes are
                // drawn differently and either could come out blank while the cell text is right.
                dlg->MainGrid->CurrencyStyle()->SetDrawCurrency(digitBoxes);
                inkInAmount.append(inkPixels(dlg->MainGrid, amount, 2));
            }
            dlg->btnExit->click();
        });
        w->tbDist1Click();
    }
    EXPECT_EQ(caption, u("库存商品分布表"));
    // The amount must be drawn, not only its digit-box lines.
    ASSERT_EQ(inkInAmount.size(), 2);
    // The size check above makes sure that the hook really ran. Without it, a dialog that did not
    // open would lead to reads past the end of the list.
    EXPECT_GT(inkInAmount[0], 0);
    EXPECT_GT(inkInAmount[1], 0);
    EXPECT_TRUE(label.contains(u("【商品1】")));
    // The first row totals the others: 8 + 2 = 10 pieces and 48 + 14 = 62. The warehouses below it
    // show what postBills left in each.
    EXPECT_EQ(seen, (QStringList{u("1 ☆|全部仓库|10|62"), u("2|总仓|8|48"), u("3|分仓|2|14")}));
    w->close();
}

// The oil's 2 pieces cost 6 and sell for 10, so the profit is 4 and the margin 40 %. All goods
// together sell 9 pieces for 80 at a profit of 32. The oil's shares are 2 / 9 = 22.22 %, 10 / 80 =
// 12.5 % and 4 / 32 = 12.5 %.
TEST_F(StockReport, SingleGoodsAnalysisOfTheYearAndItsMonths)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // The oil sells one pack of 2 for 10 at a cost of 3 each; all goods sell 9 for 80 at a cost
    // of 48. Quantities count in base units, as the cost behind the profit does.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '包', 1, 2)").arg(oil)));
    GoodsLine pack{oil, 1, 10, 10};
    // One pack counts as 2 base units. If packs were counted instead, the quantity would be 1 and
    // would no longer fit the cost of 2 x 3 = 6.
    pack.unitRate = 2;
    pack.unitNo = 1;
    ASSERT_EQ(bills->sendBill(115, md.customer, md.warehouse, {pack}).code, 0);
    const QDate today = QDate::currentDate();
    // The report covers the fiscal year, so it is set to the year in which the sales have just
    // been posted.
    SetSysParamEntry(0, QStringLiteral("FiscalYear"), QString::number(today.year()));
    // Column 1 holds the items, column 2 the year's total and column 3 January, so a month stands
    // at 2 plus its number: March is column 5.
    const int month = 2 + today.month();
    struct Case {
        bool costRight;
        QStringList items; // column 1, top down
        QMap<QString, QPair<QString, QString>> values; // item -> (全年合计, the current month)
    };
    // Without the cost right the five lines on profit and margin are left out entirely, not
    // masked, which leaves 8 of 13. The remaining lines move up, so values are looked up by item
    // name and not by row.
    const QList<Case> cases{
        {true,
         {u("销售数量"), u("销售金额"), u("销售利润"), u("销售毛利率(%)"), u("销售数量占本类商品的百分比(%)"),
          u("销售金额占本类商品的百分比(%)"), u("销售利润占本类商品的百分比(%)"), u("销售数量占全部商品的百分比(%)"),
          u("销售金额占全部商品的百分比(%)"), u("销售利润占全部商品的百分比(%)"), u("当月销售量占全年销售量的百分比(%)"),
          u("当月销售额占全年销售额的百分比(%)"), u("当月销售毛利占全年销售毛利的百分比(%)")},
         {{u("销售数量"), {"2", "2"}},
          {u("销售利润"), {"4", "4"}},
          {u("销售毛利率(%)"), {"40", "40"}},
          {u("销售数量占本类商品的百分比(%)"), {"100", "100"}},
          {u("销售数量占全部商品的百分比(%)"), {"22.22", "22.22"}},
          {u("销售金额占全部商品的百分比(%)"), {"12.5", "12.5"}},
          {u("销售利润占全部商品的百分比(%)"), {"12.5", "12.5"}},
          {u("当月销售量占全年销售量的百分比(%)"), {"100", "100"}}}},
        {false,
         {u("销售数量"), u("销售金额"), u("销售数量占本类商品的百分比(%)"), u("销售金额占本类商品的百分比(%)"),
          u("销售数量占全部商品的百分比(%)"), u("销售金额占全部商品的百分比(%)"), u("当月销售量占全年销售量的百分比(%)"),
          u("当月销售额占全年销售额的百分比(%)")},
         {{u("销售金额"), {"10", "10"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costRight);
        // The first case runs as the administrator from SetUp. The switch to a clerk is not
        // undone, so the case without the right has to come last.
        if (!c.costRight)
            actAsClerk({{439, 1}, {421, 1}});
        QPointer<TfrmQuerySingleWareAnaly> w = ShowSingleWareAnalyse(439, oil, posttest::kCompany);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), u("单品分析"));
        EXPECT_EQ(w->lblWare->text(), u("商品:机油"));
        QStringList items;
        for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->Cells(1, r).isEmpty(); ++r) {
            items << w->MainGrid->Cells(1, r);
            const auto it = c.values.find(items.last());
            if (it != c.values.end()) {
                SCOPED_TRACE(items.last().toStdString());
                EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->Cells(2, r)), ParseFloat(it->first));
                EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->Cells(month, r)), ParseFloat(it->second));
                // Any month other than the current one will do. January is used, and in January
                // itself February in column 4.
                const int otherMonth = today.month() == 1 ? 4 : 3;
                EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->Cells(otherMonth, r)), 0) << "a month without sales shows 0";
            }
        }
        EXPECT_EQ(items, c.items);
        // The row count stays at 28 whether 13 or 8 items are shown, which is why the loop above
        // stops at the first empty item.
        EXPECT_EQ(w->MainGrid->RowCount(), 28);
        w->close();
    }
    // The class of a goods is its ID without the last five characters. For a goods directly at the
    // root that would leave nothing, and 0 is returned instead.
    EXPECT_EQ(TfrmQuerySingleWareAnaly::ClassOf(QStringLiteral("0000100002")), QStringLiteral("00001"));
    EXPECT_EQ(TfrmQuerySingleWareAnaly::ClassOf(QStringLiteral("00001")), QStringLiteral("0"));
}

TEST_F(StockReport, MenuItemsOpenTheReports)
{
    QMap<QString, std::function<void()>> items;
    // The registration hands over a name and an opener for each menu entry. Collecting them in a
    // map lets the test start an entry without a main window.
    RegisterStockQueryMenus([&](const QString& name, std::function<void()> open) { items.insert(name, std::move(open)); });
    for (const char* item : {"menu_bz_50", "menu_bz_534", "menu_bz_60", "menu_bz_64", "menu_bz_FZ018", "menu_bz_48", "menu_bz_724",
                             "menu_bz_240", "menu_bz_59"})
        EXPECT_TRUE(items.contains(QLatin1String(item))) << item;
    // Nine names are checked above, so a size of nine also rules out an entry that the test does
    // not know.
    EXPECT_EQ(items.size(), 9);
    // The history entry asks for a date first. Confirming the preset date lets the window open,
    // and the hook is not called for the entry without a dialog.
    ScopedModalHook dates([](QDialog& d) {
        if (auto* dlg = dynamic_cast<TfrmSelectOneDate*>(&d))
            dlg->btnOK->click();
    });
    struct Case {
        const char* item;
        const char* title;
    };
    for (const Case& c : QList<Case>{{"menu_bz_50", "库存状况表"}, {"menu_bz_534", "历史库存状况表"}}) {
        SCOPED_TRACE(c.item);
        items[QLatin1String(c.item)]();
        QStringList titles;
        // The openers return nothing, so the window is looked for among the application's
        // top-level widgets. Collecting every visible one also catches an entry that opens two.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TfrmQueryStockWare*>(top); w && w->isVisible()) {
                titles << w->windowTitle();
                w->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(titles, QStringList{u(c.title)});
    }
}

// With option 137 on, the box appears while the window is opening. Confirming it lists the one
// match, the oil. Cancelling it leaves the usual class view with 4 rows, the same as with the
// option off.
TEST_F(StockReport, OptionOpensTheSearchBoxAtOnceAndItsAnswerLists)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        bool option;
        bool confirm;
        int boxes;
        bool listMode;
        int rows;
    };
    for (const Case& c : QList<Case>{{true, true, 1, true, 1}, {true, false, 1, false, 4}, {false, true, 0, false, 4}}) {
        SCOPED_TRACE((QString::number(c.option) + QString::number(c.confirm)).toStdString());
        SetSysOption(137, c.option);
        int boxes = 0;
        ScopedModalHook answer([&](QDialog& d) {
            auto* box = dynamic_cast<TfrmBasicInfoSearch*>(&d);
            if (!box)
                return;
            ++boxes;
            EXPECT_EQ(box->windowTitle(), u("基础信息搜索框"));
            EXPECT_TRUE(box->edtSupplier->isHidden()) << "the stock reports offer no supplier";
            // The name is typed in the cancelled case as well, so the check of Search.Name below
            // shows that cancelled input is dropped.
            box->edtName->setText(u("机油"));
            (c.confirm ? box->btnOK : box->btnCancel)->click();
        });
        // The hook must already be installed here, since the box is shown before ShowStockStatus
        // returns.
        QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
        ASSERT_TRUE(w);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(!w->ClassMode, c.listMode);
        EXPECT_EQ(StockStatusRows(*w).size(), c.rows);
        EXPECT_EQ(w->Search.Name, c.option && c.confirm ? u("机油") : QString());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetSysOption(137, false);
}

// A mixed quantity is split by the larger unit first: 10 pieces with 4 to a 箱 give 2 箱, and the
// remaining 2 are counted in 个.
TEST_F(StockReport, UnitColumnsSpellTheStockInTheGoodsUnits)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // Goods 0 counts in 个 with a 箱 of 4; its 10 are 2箱2个.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UnitName0 = '个' WHERE SelfID = '%1';"
                                        "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', 'X', '箱', 1, 4);")
                             .arg(ware(0))));
    TStockStatusRequest all;
    for (const TStockStatusRow& r : ReadStockStatus(all)) {
        if (r.GoodsID == ware(0)) {
            EXPECT_EQ(r.Cell(swUnitName), u("个"));
            EXPECT_EQ(r.Cell(swUnitRelation), u("1箱=4个"));
            EXPECT_EQ(r.Cell(swMixedQty), u("2箱2个"));
        } else if (r.GoodsID == ware(1)) {
            EXPECT_EQ(r.Cell(swUnitRelation), QString()) << "no unit, no relation";
        }
    }
}

TEST_F(StockReport, CompanyAndPositionChangesFetchAgain)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QString err, branchCompany, shelf;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAACD"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分公司")}},
                                    &branchCompany, &err),
              0);
    // The shelf is tied to the main warehouse through StockID. It exists but no bill has booked
    // anything into it, so narrowing to it must empty the figures.
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), u("A架")}, {QStringLiteral("StockID"), md.warehouse}}, &shelf, &err),
              0);
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    w->tbListClick();
    // The seeded company and the one added above, which is why the insert has to come before the
    // window is opened. Index 0 is the company that holds the stock, index 1 the new one.
    ASSERT_EQ(w->cbxCompany->count(), 2);
    EXPECT_DOUBLE_EQ(byGoods(StockStatusRows(*w))[ware(0)].qty, 10);

    w->cbxCompany->setCurrentIndex(1);
    // Changing the company only schedules the fetch. Until the window's events are delivered, the
    // grid would still show the old 10.
    QCoreApplication::sendPostedEvents(w, 0);
    EXPECT_DOUBLE_EQ(byGoods(StockStatusRows(*w))[ware(0)].qty, 0) << "the other company holds none of it";
    w->cbxCompany->setCurrentIndex(0);
    QCoreApplication::sendPostedEvents(w, 0);

    // Nothing was received into the shelf: narrowed to it, the goods hold nothing.
    {
        PickWarehouse notAsked{QString()};
        // Installed last, so this hook sees the dialog first. It insists on kind O, which shows
        // that the button asks for a position and not for a warehouse.
        ScopedModalHook position([&](QDialog& d) {
            auto* pick = dynamic_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(pick);
            EXPECT_EQ(pick->Kind, QLatin1Char('O'));
            ycb::TBaseRecord rec;
            rec.SelfID = shelf;
            rec.LongName = u("A架");
            pick->Picked = {rec};
            pick->Chosen = true;
            pick->accept();
        });
        w->tbClientClick();
    }
    QCoreApplication::sendPostedEvents(w, 0);
    // The picked record supplies both the ID used to narrow the stock and the name shown in the
    // label.
    EXPECT_EQ(w->PositionID, shelf);
    EXPECT_EQ(w->lblPosition->text(), u("A架"));
    EXPECT_DOUBLE_EQ(byGoods(StockStatusRows(*w))[ware(0)].qty, 0);
    w->close();
}

// The links are replaced by recorders, so the test can check which goods, warehouse, company and
// right each button passes on without opening the windows behind them.
TEST_F(StockReport, RowActionsHandTheRowsGoodsToTheirWindows)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QStringList calls;
    StockReportLinks().ShowDetailAccountBook = [&](int right, QChar kind, const QString& account, const QString& goods,
                                                   const QString& stock, const QString&, const QString& position,
                                                   const QString& company) {
        calls << QStringList{QStringLiteral("ledger"), QString::number(right), QString(kind), account, goods, stock, position, company}
                     .join(QLatin1Char(','));
    };
    // Returning false tells the window that the memo was not changed.
    StockReportLinks().SelectBasicInfoMemo = [&](const QString& goods, QString&) {
        calls << QStringLiteral("memo,") + goods;
        return false;
    };
    StockReportLinks().ShowSerialNoSelect = [&](const QString& kind, const QString& goods, const QString& company,
                                                const QString& stock) {
        calls << QStringList{QStringLiteral("serial"), kind, goods, company, stock}.join(QLatin1Char(','));
    };
    QPointer<TfrmQueryStockWare> w = ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString());
    ASSERT_TRUE(w);
    w->tbListClick();
    w->MainGrid->SetRow(rowOf(*w, ware(1)));
    w->tbDetailClick();
    w->tbMemoClick();
    w->tbSerialNoClick();
    const QString g = ware(1), c = posttest::kCompany;
    // With all warehouses chosen, the ledger is given the root 00000 while the serial numbers are
    // given the pattern %. The two receivers expect different forms, so neither can simply be
    // passed the other's value.
    EXPECT_EQ(calls, (QStringList{u("ledger,421,P,0000100001,") + g + u(",00000,,") + c, u("memo,") + g,
                                  u("serial,StockWare,") + g + u(",") + c + u(",%")}));

    // A double-click on a goods row opens its ledger; an empty row opens nothing.
    calls.clear();
    w->OpenRow();
    EXPECT_EQ(calls.size(), 1);
    // The last grid row lies below the data and holds no goods. Both ways of opening the ledger
    // must ignore it, so the count stays at 1.
    w->MainGrid->SetRow(w->MainGrid->RowCount() - 1);
    w->OpenRow();
    w->tbDetailClick();
    EXPECT_EQ(calls.size(), 1);

    // Without right 587 the serial numbers show only the rights message.
    calls.clear();
    // The window stays open while the rights change, so the refusal shows that right 587 is
    // checked at the click and not just when the window opens.
    actAsClerk({{421, 1}, {586, 1}});
    // The selection still stands on the empty row from above. It goes back to a goods, so that
    // nothing but the missing right can stop the click.
    w->MainGrid->SetRow(rowOf(*w, ware(1)));
    ScopedMessageAnswers answers;
    w->tbSerialNoClick();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(answers.texts(), QStringList{u("您没有使用此项功能的权限！")});
    w->close();
}

// A class of warehouses with one member is added and 5 pieces worth 10 are bought into that
// member. Goods 0 thus totals 10 + 5 = 15 pieces worth 62 + 10 = 72, spread over two levels of the
// tree.
TEST_F(StockReport, DistributionWindowsWalkTheirTreesAndFillAnotherGrid)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QString err, region, branch, shelf;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("片区")}},
                                    &region, &err),
              0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), region, {{QStringLiteral("LongName"), u("门店仓")}}, &branch, &err), 0);
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), u("A架")}, {QStringLiteral("CodeName"), u("A01")}, {QStringLiteral("StockID"), md.warehouse}},
                                    &shelf, &err),
              0);
    ASSERT_EQ(bills->sendBill(112, md.supplier, branch, {{ware(0), 5, 2, 10}}).code, 0);
    // Joins the first `cols` cells of each filled row, stopping at the first row without a number.
    // A whole level can then be compared at once, and a failure prints it readably.
    auto rows = [](TStringExGrid* g, int cols) {
        QStringList out;
        for (int r = 1; r < g->RowCount() && !g->Cells(0, r).isEmpty(); ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << g->Cells(c, r);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // Per warehouse: the class row opens to its member, Esc goes back to the root.
    QList<QStringList> levels;
    int rowCount = 0;
    {
        ScopedModalHook walk([&](QDialog& d) {
            auto* dlg = dynamic_cast<TfrmQueryStockWareInfoEquip*>(&d);
            if (!dlg)
                return;
            levels << rows(dlg->MainGrid, 2);
            rowCount = dlg->MainGrid->RowCount();
            // The class row is found by the arrow in its row number, so the test does not depend
            // on where the class is sorted in.
            for (int r = 1; r < dlg->MainGrid->RowCount(); ++r)
                if (dlg->MainGrid->Cells(0, r).endsWith(u(" ↓")))
                    dlg->MainGrid->SetRow(r);
            dlg->OpenCurrentRow();
            levels << rows(dlg->MainGrid, 2);
            // Back at the root, the rows must be the same as at the start, so the third entry of
            // `levels` is compared with the same list as the first.
            dlg->LevelUp();
            levels << rows(dlg->MainGrid, 2);
            dlg->btnExit->click();
        });
        ShowWareStockByWarehouse(ware(0), u("商品1"), QString(), QString(), posttest::kCompany);
    }
    const QStringList root{u("1 ☆|全部仓库"), u("2|总仓"), u("3|分仓"), u("4 ↓|片区")};
    EXPECT_EQ(levels, (QList<QStringList>{root, {u("1|门店仓")}, root}));
    EXPECT_EQ(rowCount, 7);

    // The goods form's stock page: the same root level in its own grid, totals first.
    TStringExGrid grid;
    // A bare grid stands in for the one on the goods form. Its link grid is switched on before
    // loading, so it is there when the rows are filled in.
    grid.SetCreateLinkGrid(true);
    LoadWareStockByWarehouse(ware(0), u("商品1"), QString(), QString(), &grid, posttest::kCompany);
    const QStringList filled = rows(&grid, 3);
    ASSERT_EQ(filled.size(), 4);
    EXPECT_TRUE(filled[0].startsWith(u("1 ☆|全部仓库|")));
    // The total includes the 5 pieces of 门店仓, although that warehouse has no row of its own at
    // this level.
    EXPECT_DOUBLE_EQ(ParseFloat(grid.Cells(2, 1)), 15);
    EXPECT_DOUBLE_EQ(ParseFloat(grid.Cells(grid.GetColByCaption(u("库存金额")), 1)), 72);

    // Per position of the main warehouse: its shelf, with the warehouse named in the label.
    QString label, caption;
    QStringList shelves;
    {
        ScopedModalHook read([&](QDialog& d) {
            auto* dlg = dynamic_cast<TfrmQueryWareInfoPositionEquip*>(&d);
            if (!dlg)
                return;
            label = dlg->lblName->text();
            caption = dlg->windowTitle();
            shelves = rows(dlg->MainGrid, 3);
            dlg->btnExit->click();
        });
        ShowWareStockByPosition(md.warehouse, ware(0), u("商品1"), QString(), QString(), posttest::kCompany);
    }
    EXPECT_EQ(caption, u("库存商品货位分布表"));
    EXPECT_EQ(label, u("仓库名称：【总仓】    商品名称：【商品1】           "));
    // The shelf is listed although nothing was booked into it, so the window shows the warehouse's
    // positions and not just those with stock.
    EXPECT_EQ(shelves, QStringList{u("1|A01|A架")});
}

// Needs no server, as the dialog only works on the text passed in. The text is rewritten even when
// the dialog is cancelled, so a caller can tell the two endings apart only by the returned bool.
TEST(SelectOneDate, PresetAndWriteBack)
{
    struct Case {
        QString in;
        bool confirm;
        QDate pick; // invalid: leave the preset
        QString out;
        bool result;
    };
    // The second case shows the time of day being dropped even on cancel, and the third a date
    // that was picked and then cancelled but still written back. An empty text is preset with the
    // business date.
    const QList<Case> cases{
        {QStringLiteral("2024-03-05"), true, {}, QStringLiteral("2024-03-05"), true},
        {QStringLiteral("2024-03-05 10:20:30"), false, {}, QStringLiteral("2024-03-05"), false},
        {QStringLiteral("2024-03-05"), false, QDate(2024, 4, 1), QStringLiteral("2024-04-01"), false},
        {QString(), true, {}, GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString caption, label;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = dynamic_cast<TfrmSelectOneDate*>(&d);
            ASSERT_TRUE(dlg);
            caption = dlg->windowTitle();
            label = dlg->Label1->text();
            if (c.pick.isValid())
                dlg->dtpDate->setDate(c.pick);
            (c.confirm ? dlg->btnOK : dlg->btnCancel)->click();
        });
        // The function changes its argument, so it works on a copy and the case keeps its input.
        QString text = c.in;
        EXPECT_EQ(SelectOneDate(text), c.result);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(caption, u("选择日期"));
        EXPECT_EQ(label, u("请选择日期："));
    }
}

// The fills read figures and bill types straight from the values, as ParseFloat and ParseInt
// read the texts the values give: the same number, also where the text's fifteen digits round
// the double.
TEST(StockReportFigures, ReadAsTheirTextsRead)
{
    // The values sit where a shortcut could differ from the text. 0.1 + 0.2 prints as 0.3 at
    // fifteen digits, so the figure must be the double nearest 0.3 and not the stored sum. The
    // others cover both zeros, the smallest doubles, infinity, both sides of the 32-bit integer
    // range, text with trailing letters, a null and a bool.
    const QVariant values[] = {QVariant(0.1 + 0.2), QVariant(1e17 + 8), QVariant(-0.0), QVariant(0.0), QVariant(123.25),
                               QVariant(-7.5e-5), QVariant(1e300), QVariant(5e-324), QVariant(2.2250738585072014e-308),
                               QVariant(std::numeric_limits<double>::infinity()), QVariant(1.0 / 3), QVariant(qint64(112)),
                               QVariant(qint64(-2147483648LL)), QVariant(qint64(2147483648LL)), QVariant(QStringLiteral(" 12.5x")),
                               QVariant(QStringLiteral("abc")), QVariant(), QVariant(true), QVariant(99999999999999.99)};
    for (const QVariant& v : values) {
        SCOPED_TRACE(TField::ValueText(v).toStdString());
        const double want = ParseFloat(TField::ValueText(v)), got = FigureOfValue(v);
        // Compared bit by bit because == treats 0.0 and -0.0 as equal and would let a lost sign
        // pass.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << want << ' ' << got;
        EXPECT_EQ(IntegerOfValue(v), ParseInt(TField::ValueText(v)));
    }
}

} // namespace
