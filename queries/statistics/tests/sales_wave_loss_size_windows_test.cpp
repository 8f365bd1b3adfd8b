// The price fluctuation table, the sales loss report and the colour/size ranking and
// distribution as a user drives them: opened from their menu items against an in-process server
// whose bills real postings of another workstation wrote, the dialogs answered through the modal
// hook; the grids, masks, chart, filters and drill-downs.
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uFilterInPriceSelect.h"
#include "queries/statistics/uQueryColorSizeSaleOrderBy.h"
#include "queries/statistics/uQueryDeficientCost.h"
#include "queries/statistics/uQuerySalsColorSizeDistrbutStat.h"
#include "queries/statistics/uQueryWarePricepopple.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"
#include "server/schema/Schema.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace pricelosssizewin {

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the period with today, confirms the other condition dialogs (or refuses the one named
// by its class), and the message boxes with OK.
struct Answers {
    QString refuse;
    QStringList asked, messages;
    ScopedModalHook hook{[this](QDialog& d) {
        const QString name = QString::fromLatin1(d.metaObject()->className());
        asked << name;
        if (name == refuse)
            return d.reject();
        if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
            dates->dtpStartDate->setDate(QDate::currentDate());
            dates->dtpEndDate->setDate(QDate::currentDate());
            return dates->btnOK->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == u("确定") || b->text() == u("确认"))
                return b->click();
        d.reject();
    }};
};

class PriceLossSizeWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        savedRefer = SysOption(24);
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("统计")));
        md = posttest::seedAccountSet(*db, 2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Bought at 5 and 2, then the first goods again at 6; sold: the first 2 at 4 (below cost),
        // the second 1 at 2 (at cost) and 1 at 3 (above).
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 6, 6}}).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 4, 8}, {md.goods[1], 1, 2, 2}, {md.goods[1], 1, 3, 3}}).code,
                  0);
    }

    void TearDown() override
    {
        AppInfo().IndustryCode = savedIndustry;
        SetSysOption(24, savedRefer);
        for (const auto& w : windows<TfrmQueryDetailAccountBook>())
            delete w.data();
        other.reset();
        stopWorkstation();
    }

    static int filledRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !cell(w, 0, n + 1).isEmpty())
            ++n;
        return n;
    }

    // Colours 红 and 黑, sizes M and L, a shirt bought in both and sold: 红 M 3 and 黑 L 1 from the
    // main warehouse, 红 M 2 from the second.
    void postColourSizeSales()
    {
        for (const char* name : {"红", "黑"}) {
            QString id;
            schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
            colours << id;
        }
        for (const char* name : {"M", "L"}) {
            QString id;
            schema::insertTreeRow(*db, QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
            sizes << id;
        }
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &second);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("衬衫")}, {QStringLiteral("CodeName"), u("S1")}},
                              &shirt);
        for (const QString& stock : {md.warehouse, second})
            ASSERT_EQ(other->sendCellBill(112, md.supplier, stock, shirt, 5, {{colours[0], sizes[0], 5}, {colours[1], sizes[1], 5}}), 0);
        ASSERT_EQ(other->sendCellBill(115, md.customer, md.warehouse, shirt, 9, {{colours[0], sizes[0], 3}, {colours[1], sizes[1], 1}}), 0);
        ASSERT_EQ(other->sendCellBill(115, md.customer, second, shirt, 9, {{colours[0], sizes[0], 2}}), 0);
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> other;
    bool savedRefer = false;
    QString savedIndustry, second, shirt;
    QStringList colours, sizes;
};

// 销售亏损报表 from its menu: only the line sold below cost, with its average prices and loss; the
// class tree, the refused period and the cost right.
TEST_F(PriceLossSizeWindows, TheLossReportShowsTheLinesSoldBelowCost)
{
    openMainWindow();
    Answers answers;
    QPointer<TfrmQueryDeficientCost> w = openItem<TfrmQueryDeficientCost>("menu_bz_562");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.asked, QStringList{u("TfrmSelectDateWindow")});
    EXPECT_EQ(w->windowTitle(), u("销售亏损报表"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), md.goods[0]);
    const struct {
        int col;
        const char* text;
    } expected[] = {{0, "1"}, {9, "2"}, {11, "4"}, {12, "8"}, {15, "8"}, {16, "10.1"}, {17, "2.1"}}; // cost (100 + 6) / 21 each
    for (const auto& e : expected)
        EXPECT_EQ(cell(*w, e.col, 1).toDouble(), u(e.text).toDouble()) << e.col;
    EXPECT_TRUE(cell(*w, 8, 1).isEmpty()); // one unit only: no relation

    // 明细账 and a double click: the goods' sales ledger.
    const auto ledgers = windows<TfrmQueryDetailAccountBook>().size();
    w->MainGrid->SetRow(1);
    w->MainGrid->OnDblClick(w->MainGrid);
    const auto opened = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(opened.size(), ledgers + 1);
    EXPECT_EQ(opened.last()->Request.GoodsID, md.goods[0]);
    // A blank row opens nothing.
    w->MainGrid->SetRow(5);
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(windows<TfrmQueryDetailAccountBook>().size(), ledgers + 1);

    // A partner that bought nothing below cost, through 查询条件: no rows; the refresh is posted.
    QString quiet;
    schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("客户丙")}}, &quiet);
    w->ClientID = quiet;
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    QTRY_COMPARE(filledRows(*w), 0);

    // Without the cost right the prices, amounts, cost and loss read "...", the quantity does not.
    restrictRights({484, 496});
    SetSysOption(24, false);
    QPointer<TfrmQueryDeficientCost> masked = ShowSaleLossReport(484, QString());
    ASSERT_TRUE(masked);
    EXPECT_EQ(cell(*masked, 9, 1).toDouble(), 2.0);
    for (int c = 11; c <= 17; ++c)
        EXPECT_EQ(cell(*masked, c, 1), u("...")) << c;
    EXPECT_TRUE(masked->MainGrid->GridCol(masked->MainGrid->GetColByColIndex(10))->IsSystemID);

    answers.refuse = u("TfrmSelectDateWindow");
    const auto before = windows<TfrmQueryDeficientCost>().size();
    EXPECT_EQ(ShowSaleLossReport(484, QString()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows<TfrmQueryDeficientCost>().size(), before);
}

// 商品进价波动表 and 商品售价波动表 from their menus with nothing chosen: every goods and partner;
// 图形 draws the seven prices of the row, the oldest first and red, and 表格 goes back.
TEST_F(PriceLossSizeWindows, ThePriceWaveTablesAndTheirChart)
{
    openMainWindow();
    Answers answers;
    QPointer<TfrmQueryWarePricepopple> buy = openItem<TfrmQueryWarePricepopple>("menu_bz_285");
    ASSERT_TRUE(buy);
    EXPECT_EQ(answers.asked, QStringList{u("TfrmFilterInPriceSelect")});
    EXPECT_EQ(buy->windowTitle(), u("商品进价波动表"));
    EXPECT_EQ(buy->MainGrid->RowCount(), 28);
    ASSERT_EQ(filledRows(*buy), 2);
    const int first = rowWith(*buy, 2, u("商品1"));
    ASSERT_GT(first, 0);
    ASSERT_EQ(buy->MainGrid->LinkGrid()->Cells(1, first), md.goods[0]);
    EXPECT_EQ(buy->MainGrid->LinkGrid()->Cells(2, first), md.supplier);
    EXPECT_EQ(cell(*buy, 6, first), u("供应商乙"));
    EXPECT_EQ(cell(*buy, 8, first).toDouble(), 6.0);
    EXPECT_EQ(cell(*buy, 9, first).toDouble(), 5.0);
    EXPECT_EQ(cell(*buy, 17, first).toDouble(), 5.5);

    buy->MainGrid->SetRow(first);
    QAction* graph = buy->ToolItem(QStringLiteral("tbGraph"));
    graph->trigger();
    EXPECT_EQ(graph->text(), u("表格"));
    EXPECT_TRUE(buy->Main_Chart->isVisible());
    EXPECT_FALSE(buy->MainGrid->isVisible());
    EXPECT_FALSE(buy->ToolItem(QStringLiteral("tbQuery"))->isEnabled());
    ASSERT_EQ(buy->Main_Chart->Points.size(), 7);
    EXPECT_EQ(buy->Main_Chart->Points[0].label, u("最近进价7"));
    EXPECT_EQ(buy->Main_Chart->Points[0].color, QColor(Qt::red));
    EXPECT_EQ(buy->Main_Chart->Points[6].label, u("最近进价1"));
    EXPECT_DOUBLE_EQ(buy->Main_Chart->Points[6].value, 6);
    EXPECT_DOUBLE_EQ(buy->Main_Chart->Points[5].value, 5);
    EXPECT_TRUE(buy->Main_Chart->Title.startsWith(u("【")));
    graph->trigger();
    EXPECT_EQ(graph->text(), u("图形"));
    EXPECT_TRUE(buy->MainGrid->isVisible());
    EXPECT_TRUE(buy->ToolItem(QStringLiteral("tbQuery"))->isEnabled());

    QPointer<TfrmQueryWarePricepopple> sell = openItem<TfrmQueryWarePricepopple>("menu_bz_57");
    ASSERT_TRUE(sell);
    EXPECT_EQ(sell->windowTitle(), u("商品售价波动表"));
    EXPECT_EQ(ColumnOfCaption(*sell->MainGrid, u("售货价格|最近售价1")), 8);
    EXPECT_EQ(ColumnOfCaption(*sell->MainGrid, u("购货单位")), 6);
    ASSERT_EQ(filledRows(*sell), 2);
    EXPECT_EQ(cell(*sell, 6, 1), u("客户甲"));

    // A focus goods lists that goods alone; without the cost right the prices read "...".
    QPointer<TfrmQueryWarePricepopple> focus = ShowWarePriceWave(461, QLatin1Char('B'), md.goods[1]);
    ASSERT_TRUE(focus);
    ASSERT_EQ(filledRows(*focus), 1);
    EXPECT_EQ(focus->MainGrid->LinkGrid()->Cells(1, 1), md.goods[1]);
    restrictRights({461});
    QPointer<TfrmQueryWarePricepopple> masked = ShowWarePriceWave(461, QLatin1Char('S'), QString());
    ASSERT_TRUE(masked);
    for (int c = 8; c <= 17; ++c)
        EXPECT_EQ(cell(*masked, c, 1), u("...")) << c;
    // Nothing found: the message, the window stays; a refused dialog closes it.
    answers.messages.clear();
    masked->ClientPattern = md.supplier + u("%");
    masked->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    QTRY_COMPARE(answers.messages, QStringList{u("没有找到符合条件的记录！")});
    answers.refuse = u("TfrmFilterInPriceSelect");
    EXPECT_EQ(ShowWarePriceWave(461, QLatin1Char('B'), QString()), nullptr);
}

// The dialog's labels and notes by kind, and the goods it hands back only when confirmed.
TEST_F(PriceLossSizeWindows, ThePriceConditionDialogByKind)
{
    for (const char kind : {'B', 'S'}) {
        TfrmFilterInPriceSelect d{QLatin1Char(kind)};
        EXPECT_EQ(d.lblWareInfo->text(), kind == 'B' ? u("进货商品：") : u("销售商品："));
        EXPECT_EQ(d.lblClientInfo->text(), kind == 'B' ? u("供货单位：") : u("购货单位："));
        EXPECT_EQ(d.MemoShowStr->toPlainText().split(QLatin1Char('\n')).size(), 3);
    }
    QString goods = u("keep"), partner = u("keep");
    Answers answers;
    answers.refuse = u("TfrmFilterInPriceSelect");
    EXPECT_FALSE(SelectPriceWaveCondition(QLatin1Char('B'), goods, partner));
    EXPECT_EQ(goods, u("keep"));
    answers.refuse.clear();
    EXPECT_TRUE(SelectPriceWaveCondition(QLatin1Char('B'), goods, partner));
    EXPECT_TRUE(goods.isEmpty());
}

// The colour/size rankings belong to the FZ edition's menus: shown and opened there, each basis
// with its columns, the most sold first; the filter list and the goods basis's list switch.
TEST_F(PriceLossSizeWindows, TheColourAndSizeRankingsFromTheEditionMenu)
{
    ASSERT_NO_FATAL_FAILURE(postColourSizeSales());
    AppInfo().IndustryCode = QStringLiteral("FZ");
    openMainWindow();
    // What the login applies: the edition's menus.
    window->WMApplyOptionMenus();
    Answers answers;
    const struct {
        const char* item;
        const char* title;
        int qtyCol;
        double top;
    } cases[] = {
        {"menu_bz_FZ012", "颜色销售排行榜", 2, 5},         {"menu_bz_FZ015", "尺码销售排行榜", 2, 5},
        {"menu_bz_FZ016", "颜色尺码销售排行榜", 3, 5},     {"menu_bz_FZ017", "商品颜色销售排行榜", 4, 5},
        {"menu_bz_FZ013", "商品尺码销售排行榜", 4, 5},     {"menu_bz_FZ014", "商品颜色尺码销售排行榜", 5, 5},
        {"menu_bz_FZ011", "商品销售排行榜", 9, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(window->FindItem(QLatin1String(c.item))->isVisible());
        answers.asked.clear();
        QPointer<TfrmQueryColorSizeSaleOrderBy> w = openItem<TfrmQueryColorSizeSaleOrderBy>(c.item);
        ASSERT_TRUE(w);
        EXPECT_EQ(answers.asked, (QStringList{u("TfrmSelectDateWindow"), u("TfrmFilterSelectType")}));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        EXPECT_EQ(w->windowTitle(), u(c.title) + u("【日期:") + today + u("至") + today + u("】"));
        EXPECT_EQ(w->ClientInfo_Label->text(), u("全部单位"));
        EXPECT_EQ(w->MainGrid->GetGridCell(c.qtyCol, 1).toDouble(), c.top);
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbList"))->isVisible(), QByteArray(c.item) == "menu_bz_FZ011");
        w->close();
    }
    // 颜色销售排行榜: 红 5, 黑 1; "显示等于0" keeps none, "显示所有" brings them back.
    QPointer<TfrmQueryColorSizeSaleOrderBy> c = openItem<TfrmQueryColorSizeSaleOrderBy>("menu_bz_FZ012");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->MainGrid->GetGridCell(1, 1), u("红"));
    EXPECT_EQ(c->MainGrid->GetGridCell(1, 2), u("黑"));
    EXPECT_EQ(c->MainGrid->GetGridCell(2, 2).toDouble(), 1.0);
    c->cbx_gl->setCurrentIndex(2);
    emit c->cbx_gl->activated(2);
    EXPECT_EQ(filledRows(*c), 0);
    c->cbx_gl->setCurrentIndex(0);
    emit c->cbx_gl->activated(0);
    EXPECT_EQ(filledRows(*c), 2);

    // 商品销售排行榜II: the goods by quantity with amounts; 列表 toggles and reloads; 明细账.
    QPointer<TfrmQueryColorSizeSaleOrderBy> p = openItem<TfrmQueryColorSizeSaleOrderBy>("menu_bz_FZ011");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MainGrid->LinkGrid()->Cells(1, 1), shirt);
    EXPECT_EQ(p->MainGrid->GetGridCell(10, 1).toDouble(), 54.0);
    EXPECT_EQ(p->MainGrid->GetGridCell(12, 1).toDouble(), 30.0);
    QAction* list = p->ToolItem(QStringLiteral("tbList"));
    list->trigger();
    EXPECT_EQ(list->text(), u("标准"));
    EXPECT_EQ(p->ListFlag, 1);
    list->trigger();
    EXPECT_EQ(list->text(), u("列表"));
    const auto ledgers = windows<TfrmQueryDetailAccountBook>().size();
    p->MainGrid->SetRow(1);
    p->ToolItem(QStringLiteral("tbDetail"))->trigger();
    const auto opened = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(opened.size(), ledgers + 1);
    EXPECT_EQ(opened.last()->Request.Kind, QLatin1Char('S'));
    EXPECT_EQ(opened.last()->Request.GoodsID, shirt);

    // A refused condition leaves the empty window open.
    answers.refuse = u("TfrmFilterSelectType");
    QPointer<TfrmQueryColorSizeSaleOrderBy> empty = openItem<TfrmQueryColorSizeSaleOrderBy>("menu_bz_FZ016");
    ASSERT_TRUE(empty);
    EXPECT_EQ(filledRows(*empty), 0);
}

// 销售分布统计II from the FZ menu: a warehouse column each, the row's total, a period without sales
// gives its message and no rows; a search for other goods leaves the shirt out.
TEST_F(PriceLossSizeWindows, TheColourSizeDistributionPerWarehouse)
{
    ASSERT_NO_FATAL_FAILURE(postColourSizeSales());
    AppInfo().IndustryCode = QStringLiteral("FZ");
    openMainWindow();
    // What the login applies: the edition's menus.
    window->WMApplyOptionMenus();
    Answers answers;
    QPointer<TfrmQuerySalsColorSizeDistrbutStat> w = openItem<TfrmQuerySalsColorSizeDistrbutStat>("menu_bz_FZ166");
    ASSERT_TRUE(w);
    ASSERT_EQ(answers.asked.size(), 2);
    EXPECT_EQ(answers.asked[0], u("TfrmSelectDateWindow"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->windowTitle(), u("销售分布统计【日期:") + today + u("至") + today + u("】"));
    TStringExGrid* g = w->MainGrid;
    EXPECT_EQ(g->ColCount(), 10);
    EXPECT_EQ(ColumnOfCaption(*g, u("仓库|总仓")), 8);
    EXPECT_EQ(ColumnOfCaption(*g, u("仓库|分仓")), 9);
    EXPECT_EQ(g->RowCount(), 12);
    ASSERT_EQ(filledRows(*w), 2);
    const int red = rowWith(*w, 3, u("红")), black = rowWith(*w, 3, u("黑"));
    ASSERT_GT(red, 0);
    ASSERT_GT(black, 0);
    EXPECT_EQ(cell(*w, 4, red), u("M"));
    EXPECT_EQ(cell(*w, 8, red).toDouble(), 3.0);
    EXPECT_EQ(cell(*w, 9, red).toDouble(), 2.0);
    EXPECT_EQ(cell(*w, 5, red).toDouble(), 5.0);
    EXPECT_EQ(cell(*w, 5, black).toDouble(), 1.0);
    EXPECT_EQ(cell(*w, 6, red).toDouble(), 0.0);
    EXPECT_EQ(g->LinkGrid()->Cells(1, red), shirt);

    // The goods search for another goods's code: the shirt's rows are left out.
    w->CodeName = u("NOSUCH");
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    EXPECT_EQ(filledRows(*w), 0);
    w->CodeName.clear();
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    EXPECT_EQ(filledRows(*w), 2);

    // No sales in the period: the message, and the grid stays empty.
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 1, 2, 2}}).code, 0);
    w->BeginDate = w->EndDate = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    w->Reload();
    EXPECT_EQ(answers.messages, QStringList{u("在你所选择的日期范围内，无销售记录。")});
    EXPECT_EQ(filledRows(*w), 0);

    answers.refuse = u("TfrmSelectDateWindow");
    EXPECT_EQ(ShowSaleColorSizeDistribute(495, QString()), nullptr);
}

} // namespace pricelosssizewin
