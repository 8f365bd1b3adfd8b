// The trade journals, the goods sales statistics by year, month and day, the business analysis,
// the sales distribution, the partner and deliverer results and the single goods or partner
// lookup as a user drives them: opened from their menu items against an in-process server whose
// bills another workstation posted, the dialogs answered through the modal hook.
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/ReportRender.h"
#include "forms/BaseQueryForm.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/DataModule.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/uFilterRadioListType.h"
#include "queries/statistics/uFilterWorkReportClause.h"
#include "queries/statistics/uFilterWorkReportCol.h"
#include "queries/statistics/uQueryGoodsSaleStat.h"
#include "queries/statistics/uQuerySalsDistrbutStat.h"
#include "queries/statistics/uQuerySalsYearMonthDayAnalyse.h"
#include "queries/statistics/uQuerySellWasteBook.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "queries/statistics/uQuerySingleWareClient.h"
#include "queries/statistics/uQueryUnitFareInstanceNubo.h"
#include "queries/statistics/uQueryWorkReportChart.h"
#include "queries/statistics/uQueryYMDsale.h"
#include "queries/statistics/uSelectGoodsSaleStat.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/tests/BillClient.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

namespace salesreportswin {

QString u(const char* s) { return QString::fromUtf8(s); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// Answers the opening dialogs as a user confirming them: the period today to today, the filter
// and search dialogs as they come, the message boxes with OK (recorded). `custom` sees every
// dialog first and answers it by returning true.
class Answers {
public:
    std::function<bool(QDialog&)> custom;
    QStringList messages;
    QStringList asked; // class names, in order

    Answers()
        : m_hook([this](QDialog& d) {
              asked << QString::fromLatin1(d.metaObject()->className());
              if (custom && custom(d))
                  return;
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return dates->btnOK->click();
              }
              if (auto* f = qobject_cast<TfrmFilterSelectType*>(&d))
                  return f->Ok_Button->click();
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  return msg->OkBtn->click();
              }
              if (auto* c = qobject_cast<TfrmFilterWorkReportClause*>(&d))
                  return c->btnOK->click();
              if (auto* g = qobject_cast<TfrmSelectGoodsSaleStat*>(&d))
                  return g->bbYes->click();
              if (auto* r = qobject_cast<TfrmFilterRadioListType*>(&d))
                  return r->frmFilterListType->click();
              // The goods search box: confirmed as it is.
              if (d.windowTitle() == u("基础信息搜索框"))
                  for (QPushButton* b : d.findChildren<QPushButton*>())
                      if (b->text() == u("确定"))
                          return b->click();
              if (m_hook.previous())
                  return m_hook.previous()(d);
              d.reject();
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

class SalesReportWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("报表")));
        md = posttest::seedAccountSet(*db, 2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Another workstation: bought at 5 and 2; a sale paid in part, a return, a sale
        // reversed, a second sale.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {md.goods[1], 3, 4, 12}}, 20).code, 0);
        ASSERT_EQ(other->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 5, 10, 50}}, 0, &reversed).code, 0);
        ASSERT_EQ(other->reverse(reversed).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[1], 2, 5, 10}}).code, 0);
        // The parameters as the login reads them (the fiscal year of the books).
        LoadSysParams();
        openMainWindow();
    }

    void TearDown() override
    {
        other.reset();
        stopWorkstation();
    }

    // The sales journal from its menu item, over today (the period its title names), narrowed to
    // 销售退货单; the opening dialogs answered by the caller's Answers.
    QPointer<TfrmQuerySellWasteBook> journalOfReturns()
    {
        QPointer<TfrmQuerySellWasteBook> w = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
        if (!w)
            return w;
        EXPECT_EQ(w->windowTitle(), journalTitle());
        pick(w->CB_BillType, u("销售退货单"));
        return w;
    }
    static QString journalTitle() { return u("销售流水报表【日期：") + today() + u(" 至 ") + today() + u("】"); }

    static int filledRows(TfrmBaseQueryForm& w, int col = 1)
    {
        int n = 0;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            n += !cell(w, col, r).trimmed().isEmpty();
        return n;
    }
    static void pick(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
    static void choose(TfrmSelectBasic& s, const QString& name)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(3, r) == name) {
                s.MainGrid->SetRow(r);
                QTest::keyClick(s.MainGrid, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
        s.reject();
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> other;
};

// 销售流水报表 from its menu, the user's way: the period and the filter confirmed, every posted
// sales line one row (the reversed bill and its red copy in red), a bill type or the red filter
// narrowing it on the server, the custom columns added; 进货流水报表 lists the purchase lines.
TEST_F(SalesReportWindows, SalesJournalFromTheMenuListsThePostedLines)
{
    Answers answers;
    QPointer<TfrmQuerySellWasteBook> w = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.asked.mid(0, 2), (QStringList{u("TfrmSelectDateWindow"), u("TfrmFilterSelectType")}));
    EXPECT_EQ(w->windowTitle(), u("销售流水报表【日期：") + today() + u(" 至 ") + today() + u("】"));
    EXPECT_EQ(w->MainGrid->ColCount() >= 59, true);
    EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(7))->Caption(), u("单位信息|客户编号"));
    // 2 + 1 + the reversed line and its red copy + 1.
    ASSERT_EQ(filledRows(*w, 17), 6);
    TStringExGrid* link = w->MainGrid->LinkGrid();
    int red = 0;
    for (int r = 1; r <= 6; ++r)
        if (link->Cells(2, r) == u("是")) {
            ++red;
            EXPECT_EQ(w->MainGrid->GetRowFontColor(r), QColor(Qt::red)) << r;
        }
    EXPECT_EQ(red, 2);
    const int ret = rowWith(*w, 3, u("销售退货单"));
    ASSERT_GT(ret, 0);
    EXPECT_EQ(cell(*w, 24, ret), u("-1"));
    EXPECT_EQ(cell(*w, 17, ret), u("商品1"));
    // 毛利率％ is the profit over the amount: 商品1 bought at 5 and sold at 10, 商品2 bought at 2
    // and sold at 4 and at 5.
    const struct {
        const char* goods;
        double price, cost;
    } margins[] = {{"商品1", 10, 5}, {"商品2", 4, 2}, {"商品2", 5, 2}};
    for (const auto& m : margins) {
        int row = -1;
        for (int r = 1; r < w->MainGrid->RowCount() && row < 0; ++r)
            if (cell(*w, 17, r) == u(m.goods) && cell(*w, 3, r) == u("销售出库单") && ParseFloat(cell(*w, 28, r)) == m.price)
                row = r;
        ASSERT_GT(row, 0) << m.goods << " at " << m.price;
        EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 40, row)), (m.price - m.cost) * 100 / m.price) << m.goods << " at " << m.price;
    }
    // Bill type and red filter: asked of the server again.
    pick(w->CB_BillType, u("销售退货单"));
    EXPECT_EQ(filledRows(*w, 17), 1);
    pick(w->CB_BillType, u("全部销售类"));
    pick(w->cbRed, u("不显示红冲单据"));
    EXPECT_EQ(filledRows(*w, 17), 4);
    // The custom columns follow an empty column, which nobody sees.
    for (bool custom : {false, true}) {
        if (custom)
            w->cbxShowMemoField->click();
        const int empty = w->MainGrid->GetColByColIndex(59);
        EXPECT_EQ(w->MainGrid->GridCol(empty)->Caption(), QString());
        EXPECT_TRUE(w->MainGrid->GridCol(empty)->IsSystemID) << custom;
        EXPECT_LT(w->MainGrid->GetColWidths(empty), 1) << custom;
    }
    const int first = w->MainGrid->GetColByColIndex(60);
    EXPECT_EQ(w->MainGrid->GridCol(first)->Caption(), u("自定义|自定义1"));
    EXPECT_GT(w->MainGrid->GetColWidths(first), 0);
    EXPECT_EQ(filledRows(*w, 17), 4);
    w->close();

    QPointer<TfrmQuerySellWasteBook> buys = openItem<TfrmQuerySellWasteBook>("menu_bz_364");
    ASSERT_TRUE(buys);
    EXPECT_EQ(buys->QueryTitle, u("进货流水报表"));
    ASSERT_EQ(filledRows(*buys, 17), 2);
    EXPECT_EQ(cell(*buys, 29, rowWith(*buys, 17, u("商品1"))), u("100"));
    EXPECT_EQ(buys->MainGrid->GridCol(buys->MainGrid->GetColByColIndex(38))->Caption(), u("明细数据|应付款"));
}

// 多单位模式 on and off rebuilds the journal's columns: the bill type chosen, the rows it narrows
// to and the period in the title stay as they were.
TEST_F(SalesReportWindows, TheJournalKeepsItsBillTypeAndPeriodAcrossTheMultiUnitSwitch)
{
    Answers answers;
    QPointer<TfrmQuerySellWasteBook> w = journalOfReturns();
    ASSERT_TRUE(w);
    const QString title = journalTitle();
    // The one return posted: 1 of 商品1, shown with its sign.
    const auto rows = [&] {
        QStringList out;
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (!cell(*w, 17, r).trimmed().isEmpty())
                out << cell(*w, 3, r) + u(" ") + cell(*w, 17, r) + u(" ") + cell(*w, 24, r);
        return out;
    };
    const QStringList returned{u("销售退货单 商品1 ") + QString::number(-1)};
    ASSERT_EQ(rows(), returned);
    const bool was = w->cbxManyUnits->isChecked();
    for (const bool many : {!was, was}) {
        w->cbxManyUnits->click();
        ASSERT_EQ(w->cbxManyUnits->isChecked(), many);
        EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(23))->Caption(),
                  many ? u("商品信息|多单位") : u("商品信息|基本单位"));
        EXPECT_EQ(w->CB_BillType->currentText(), u("销售退货单")) << many;
        EXPECT_EQ(rows(), returned) << many;
        EXPECT_EQ(w->windowTitle(), title) << many;
    }
    pick(w->CB_BillType, u("全部销售类"));
    EXPECT_EQ(rows().size(), 6);
    w->close();
}

// The colour/size grid-mode buttons and 显示自定义列 rebuild the journal's columns as well: the
// bill type chosen, the rows it narrows to and the period in the title stay through each.
TEST_F(SalesReportWindows, TheJournalKeepsItsBillTypeAndPeriodAcrossTheGridModeAndMemoSwitches)
{
    const QString trade = DataModule1->TradeCode;
    const auto restore = qScopeGuard([trade] { DataModule1->TradeCode = trade; });
    DataModule1->TradeCode = QStringLiteral("FZ"); // the grid modes are the clothing trade's
    Answers answers;
    QPointer<TfrmQuerySellWasteBook> w = journalOfReturns();
    ASSERT_TRUE(w);
    const QString title = journalTitle();
    // The one return posted: 1 of 商品1 (its bill type, goods and quantity wherever the mode puts them).
    const auto returned = [&] {
        int n = 0;
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            n += cell(*w, 3, r) == u("销售退货单");
        return n;
    };
    ASSERT_EQ(returned(), 1);
    ASSERT_TRUE(w->sbMoreSizeGrid->isVisible());
    const struct {
        const char* what;
        QAbstractButton* button;
    } switches[] = {{"尺码多列模式", w->sbMoreSizeGrid},     {"颜色多列模式", w->sbMoreColorGrid},
                    {"颜色尺码明细模式", w->sbColorSzieGrid}, {"合并数量模式", w->sbStandardGrid},
                    {"显示自定义列 on", w->cbxShowMemoField}, {"显示自定义列 off", w->cbxShowMemoField}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.what);
        s.button->click();
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_EQ(w->CB_BillType->currentText(), u("销售退货单"));
        EXPECT_EQ(returned(), 1);
    }
    EXPECT_FALSE(w->sbStandardGrid->isEnabled()) << "back in the merged mode";
    w->close();
}

// A journal longer than its first part shows those rows at once and the rest, red marks and
// totals alike, as the whole list does; masked columns stay masked beyond the first part.
TEST_F(SalesReportWindows, ALongSalesJournalShowsTheRowsBeyondItsFirstPartAsTheWholeListDoes)
{
    Answers answers;
    QPointer<TfrmQuerySellWasteBook> whole = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1);
    const QStringList texts = gridalltexts::allTexts(*whole->MainGrid, true);
    const QList<QColor> colors = gridalltexts::rowFontColors(*whole->MainGrid, 6);
    EXPECT_EQ(colors.count(QColor(Qt::red)), 2);
    const QStringList wholeFooters = gridalltexts::footerTexts(*whole->MainGrid);
    EXPECT_GT(wholeFooters.count(QString()), 0);
    EXPECT_LT(wholeFooters.count(QString()), wholeFooters.size()) << "some columns have totals";
    whole->close();
    ScopedQueryListFirstRows firstRows(1);
    QPointer<TfrmQuerySellWasteBook> parted = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
    ASSERT_TRUE(parted);
    EXPECT_EQ(parted->ListRows, 6);
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1);
    // The totals of the rows not yet read are the whole list's, red bills and signs alike.
    EXPECT_EQ(gridalltexts::footerTexts(*parted->MainGrid), wholeFooters);
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), texts), "");
    EXPECT_EQ(gridalltexts::rowFontColors(*parted->MainGrid, 6), colors);
    parted->close();
    {
        // A long journal's totals are read in ranges of its bills at once: the same totals.
        const server::md::ScopedBillRangesFrom ranges(1);
        QPointer<TfrmQuerySellWasteBook> ranged = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
        ASSERT_TRUE(ranged);
        EXPECT_EQ(ranged->ListRows, 6);
        EXPECT_EQ(gridalltexts::footerTexts(*ranged->MainGrid), wholeFooters);
        ranged->close();
    }

    restrictRights({431, 558, 591});
    QPointer<TfrmQuerySellWasteBook> masked = ShowSellWasteBook(431, 1, QString());
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->ListRows, 6);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(cell(*masked, 38, r), u("...")) << r;
}

// Goods counted in 个 and in 箱 of 12: the journal's quantity total is in base units, and in
// 多单位模式 (each line in its own unit) it adds unit by unit, never 箱 and 个 as one figure: on the
// footer, on a list longer than its first part and on the printed totals line, whether the second
// unit is switched on now or only was when the lines were posted.
TEST_F(SalesReportWindows, TheJournalTotalsLinesInTwoUnitsUnitByUnit)
{
    constexpr double kCase = 12;
    ASSERT_TRUE(posttest::giveCases(*db, md.goods[0], kCase));
    struct Line {
        int bill;
        double qty;
        bool cases;
    };
    // Two 销售组合单, the only lines of their type: 2 箱 and 5 个 on one, 1 箱 on the other.
    const Line lines[] = {{0, 2, true}, {0, 5, false}, {1, 1, true}};
    double cases = 0, pieces = 0;
    for (int bill = 0; bill < 2; ++bill) {
        QList<posttest::GoodsLine> goods;
        for (const Line& l : lines)
            if (l.bill == bill) {
                posttest::GoodsLine g{md.goods[0], l.qty, 6, l.qty * 6};
                g.unitRate = l.cases ? kCase : 1;
                g.unitNo = l.cases ? 1 : 0;
                goods << g;
                (l.cases ? cases : pieces) += l.qty;
            }
        ASSERT_EQ(other->sendBill(121, md.customer, md.warehouse, goods).code, 0);
    }
    const QString base = QString::number(cases * kCase + pieces);
    const QString perUnit = QString::number(cases) + u("箱") + QString::number(pieces) + u("个");
    const auto totalsLine = [](TfrmQuerySellWasteBook& w) {
        const QString pdf = QDir(qEnvironmentVariable("YCB_HOME")).filePath(u("journal.pdf"));
        QFile::remove(pdf);
        const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) { RenderReportToPdf(r, pdf); });
        // A print takes at most 50 columns: the bill, the goods, the unit and the quantity, as the
        // user sets them up.
        for (int c = 1; c < w.MainGrid->ColCount(); ++c)
            if (!QList<int>{1, 17, 23, 24}.contains(w.MainGrid->GridCol(c)->ColIndex))
                w.MainGrid->HideCol(c);
        w.ToolItem(u("tbPrint"))->trigger();
        SetReportOutputHook(previous);
        QProcess text;
        text.start(u("pdftotext"), {u("-layout"), pdf, u("-")});
        text.waitForFinished(30000);
        for (const QString& l : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(u("合")))
                return l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QStringList();
    };
    for (const bool option : {true, false}) {
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE \"Order\" = 29;").arg(option ? 1 : 0)));
        LoadSysParams();
        for (const int firstRows : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "option " << option << ", first rows " << firstRows);
            std::optional<ScopedQueryListFirstRows> parted;
            if (firstRows > 0)
                parted.emplace(firstRows);
            Answers answers;
            QPointer<TfrmQuerySellWasteBook> w = openItem<TfrmQuerySellWasteBook>("menu_bz_365");
            ASSERT_TRUE(w);
            for (const bool many : {false, true}) {
                if (w->cbxManyUnits->isChecked() != many)
                    w->cbxManyUnits->click();
                pick(w->CB_BillType, u("销售组合单"));
                ASSERT_EQ(filledRows(*w, 17), 3) << many;
                const int qty = w->MainGrid->GetColByColIndex(24);
                EXPECT_EQ(w->MainGrid->GetColSumText(qty), many ? perUnit : base) << many;
                QStringList units, wanted;
                for (int r = 1; r <= 3; ++r)
                    units << cell(*w, 23, r);
                for (const Line& l : lines)
                    wanted << (many && l.cases ? u("箱") : u("个"));
                EXPECT_EQ(units, wanted) << many;
                const QStringList printed = totalsLine(*w);
                EXPECT_TRUE(printed.contains(many ? perUnit : base)) << many << ": " << printed.join(u(" ")).toStdString();
            }
            w->cbxManyUnits->click();
            w->close();
        }
    }
}

// Without right 529 the sales journal shows "..." in cost, profit, margin and profit commission
// but not in the sales commission; a refused period closes the window.
TEST_F(SalesReportWindows, JournalMasksAndRefusal)
{
    Answers answers;
    restrictRights({431, 558, 591});
    QPointer<TfrmQuerySellWasteBook> w = ShowSellWasteBook(431, 1, QString());
    ASSERT_TRUE(w);
    ASSERT_GT(filledRows(*w, 17), 0);
    for (int c : {38, 39, 40, 41})
        EXPECT_EQ(cell(*w, c, 1), u("...")) << c;
    EXPECT_NE(cell(*w, 42, 1), u("..."));
    EXPECT_NE(cell(*w, 29, 1), u("..."));
    answers.custom = [](QDialog& d) {
        if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
            dates->bthCancel->click();
            return true;
        }
        return false;
    };
    const auto before = windows<TfrmQuerySellWasteBook>().size();
    EXPECT_EQ(ShowSellWasteBook(431, 3, QString()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows<TfrmQuerySellWasteBook>().size(), before);
}

// 商品年销售统计 asks no date; the twelve months stand with zeros but the current one, which holds
// the income, cost and profit of the posted sales and the whole profit share.
TEST_F(SalesReportWindows, GoodsYearSalesByMonth)
{
    Answers answers;
    QPointer<TfrmQueryGoodsSaleStat> w = openItem<TfrmQueryGoodsSaleStat>("menu_bz_212");
    ASSERT_TRUE(w);
    EXPECT_FALSE(answers.asked.contains(u("TfrmSelectGoodsSaleStat")));
    EXPECT_EQ(w->edtDate->text(), QString::number(QDate::currentDate().year()) + u("年"));
    EXPECT_EQ(w->edtClient->text(), u("所有单位"));
    ASSERT_EQ(filledRows(*w), 12);
    const int m = QDate::currentDate().month();
    EXPECT_EQ(cell(*w, 1, m), QString::number(m));
    // Income 40 + 12 - 10 + 10, cost 20 + 6 - 5 + 4.
    EXPECT_EQ(ParseFloat(cell(*w, 3, m)), 52);
    EXPECT_EQ(ParseFloat(cell(*w, 4, m)), 25);
    EXPECT_EQ(cell(*w, 5, m), u("27"));
    EXPECT_EQ(cell(*w, 6, m), u("51.9231%"));
    EXPECT_EQ(cell(*w, 7, m), u("100.00%"));
    EXPECT_EQ(ParseFloat(cell(*w, 2, m)), 20);
    for (int r = 1; r <= 12; ++r)
        if (r != m)
            EXPECT_EQ(cell(*w, 6, r), QString()) << r; // no income, no rate
    EXPECT_EQ(w->edtAvgBillTotal->text(), RoundByKindText(dkAmount, 52.0 / m));
}

// The month dialog refuses a month outside 1 to 12 with its message and stays; the month lists
// every day of the period, and 图形 draws their income; the day lists the day's sales bills.
TEST_F(SalesReportWindows, GoodsMonthAndDaySalesWithTheChart)
{
    Answers answers;
    const QStringList badMonths{u("13"), u("0"), u(""), u("五")};
    int tries = 0;
    answers.custom = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectGoodsSaleStat*>(&d)) {
            for (const QString& bad : badMonths) {
                s->edMonth->setText(bad);
                s->bbYes->click();
                ++tries;
                EXPECT_NE(s->result(), QDialog::Accepted) << bad.toStdString();
                EXPECT_EQ(s->edMonth->text(), QString()) << bad.toStdString();
            }
            s->edMonth->setText(QString::number(QDate::currentDate().month()));
            s->bbYes->click();
            return true;
        }
        return false;
    };
    QPointer<TfrmQueryGoodsSaleStat> w = openItem<TfrmQueryGoodsSaleStat>("menu_bz_213");
    ASSERT_TRUE(w);
    EXPECT_EQ(tries, badMonths.size());
    EXPECT_EQ(answers.messages.count(u("请输入正确的月！")), badMonths.size());
    const QDate d = QDate::currentDate();
    ASSERT_EQ(filledRows(*w), d.daysInMonth());
    const int r = rowWith(*w, 1, today());
    ASSERT_EQ(r, d.day());
    EXPECT_EQ(ParseFloat(cell(*w, 3, r)), 52);
    EXPECT_EQ(cell(*w, 3, 1 == r ? 2 : 1), u("0"));
    QPointer<TfrmQueryYMDsale> chart;
    answers.custom = [&](QDialog& dlg) {
        if (auto* c = qobject_cast<TfrmQueryYMDsale*>(&dlg)) {
            chart = c;
            EXPECT_EQ(c->ChartTitle, u("销售收入 月报 统计"));
            EXPECT_EQ(c->Label2->text(), u("横坐标: 日期"));
            EXPECT_EQ(c->Values.size(), d.daysInMonth());
            EXPECT_EQ(c->Values.value(d.day() - 1), 52);
            c->tbExit->trigger();
            return true;
        }
        return false;
    };
    w->ToolItem(QStringLiteral("tbGraph"))->trigger();
    EXPECT_TRUE(answers.asked.contains(u("TfrmQueryYMDsale")));
    w->close();

    answers.custom = nullptr;
    QPointer<TfrmQueryGoodsSaleStat> day = openItem<TfrmQueryGoodsSaleStat>("menu_bz_221");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->MainGrid->ColCount(), 14);
    // The three unreversed bills of the day; the paid sale in cash.
    ASSERT_EQ(filledRows(*day, 0), 3);
    const int paid = rowWith(*day, 3, u("52"));
    ASSERT_GT(paid, 0);
    EXPECT_EQ(cell(*day, 9, paid), u("客户甲"));
    EXPECT_EQ(ParseFloat(cell(*day, 10, paid)), 20);
    EXPECT_EQ(ParseFloat(cell(*day, 13, paid)), 52);
}

// 业务年分析统计: the month with business; 图形 offers the columns, a percentage column draws no
// chart, the income one bar; the month dialog's bad months are refused with their message.
TEST_F(SalesReportWindows, BusinessAnalysisAndItsChart)
{
    Answers answers;
    QPointer<TfrmQuerySalsYearMonthDayAnalyse> w = openItem<TfrmQuerySalsYearMonthDayAnalyse>("menu_bz_229");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("业务年报分析"));
    EXPECT_EQ(w->edt_Date->text(), u("全年"));
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 1, 1), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(ParseFloat(cell(*w, 3, 1)), 52);
    EXPECT_EQ(ParseFloat(cell(*w, 10, 1)), 3);
    EXPECT_EQ(cell(*w, 7, 1), u("100.00%"));
    EXPECT_EQ(ParseFloat(cell(*w, 16, 1)), 140);
    const auto chartOf = [&](const QString& column) {
        int charts = 0;
        answers.custom = [&](QDialog& d) {
            if (auto* c = qobject_cast<TfrmFilterWorkReportCol*>(&d)) {
                c->cbColName->setCurrentIndex(c->cbColName->findText(column));
                c->Button1->click();
                return true;
            }
            if (auto* chart = qobject_cast<TfrmQueryWorkReportChart*>(&d)) {
                ++charts;
                EXPECT_EQ(chart->ChartTitle, column + u("年报统计"));
                EXPECT_EQ(chart->Values.size(), 1);
                chart->tbExit->trigger();
                return true;
            }
            return false;
        };
        w->ToolItem(QStringLiteral("tbGraph"))->trigger();
        return charts;
    };
    EXPECT_EQ(chartOf(u("销售收入")), 1);
    EXPECT_EQ(chartOf(u("毛利率")), 0);
    EXPECT_EQ(chartOf(u("毛利占比率")), 0);

    const struct {
        const char* typed;
        bool refused;
    } months[] = {{"0", true}, {"13", true}, {"x", true}, {"", true}, {"0", false}};
    for (const auto& m : months) {
        answers.messages.clear();
        answers.custom = [&](QDialog& d) {
            if (auto* c = qobject_cast<TfrmFilterWorkReportClause*>(&d)) {
                // The valid case: the current month with a leading zero.
                c->cbxMonth->setCurrentText(m.refused ? u(m.typed) : u("0") + QString::number(QDate::currentDate().month()));
                c->btnOK->click();
                if (m.refused)
                    EXPECT_EQ(c->cbxMonth->currentText(), QString()) << m.typed;
                if (d.result() != QDialog::Accepted)
                    c->btnCancel->click();
                return true;
            }
            return false;
        };
        QPointer<TfrmQuerySalsYearMonthDayAnalyse> month = ShowSalePeriodAnalyse(469, QLatin1Char('M'), QString());
        EXPECT_EQ(answers.messages.contains(u("请输入正确的会计月份！")), m.refused) << m.typed;
        if (!m.refused) {
            const int now = QDate::currentDate().month();
            EXPECT_EQ(month ? month->DateText : QString(), QString::number(now));
            EXPECT_EQ(month ? month->MonthNo : 0, now);
            EXPECT_EQ(month ? month->edt_Date->text() : QString(), QString::number(now) + u("月"));
        }
        if (month)
            month->close();
    }
}

// 销售分布统计: the goods of the root with their quantities per warehouse; 列表 lists them all
// flat; a period without sales is told.
TEST_F(SalesReportWindows, SaleDistributionPerWarehouseAndItsList)
{
    Answers answers;
    QPointer<TfrmQuerySalsDistrbutStat> w = openItem<TfrmQuerySalsDistrbutStat>("menu_bz_166");
    ASSERT_TRUE(w);
    ASSERT_EQ(filledRows(*w, 2), 2);
    const int g1 = rowWith(*w, 2, u("商品1")), g2 = rowWith(*w, 2, u("商品2"));
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, 0);
    EXPECT_EQ(ParseFloat(cell(*w, 3, g1)), 3);
    EXPECT_EQ(ParseFloat(cell(*w, 3, g2)), 5);
    int mainStock = -1;
    for (int c = 9; c < w->MainGrid->ColCount(); ++c)
        if (w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(c))->Caption() == u("仓库|总仓"))
            mainStock = c;
    ASSERT_GT(mainStock, 0);
    EXPECT_EQ(ParseFloat(cell(*w, mainStock, g2)), 5);
    EXPECT_EQ(ParseFloat(cell(*w, mainStock, g1)), 3);
    // What the user sees, before and after a reload sets the columns up again over the reference
    // columns hidden (and moved to the end) without their option: each figure under its caption.
    for (const char* step : {"as opened", "reloaded"}) {
        SCOPED_TRACE(step);
        if (QLatin1String(step) == QLatin1String("reloaded"))
            w->Reload();
        TStringExGrid* g = w->MainGrid;
        const auto shown = [g](const QString& caption, int row) {
            const int pos = g->GetColByCaption(caption);
            return pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, row);
        };
        const auto rowOfName = [&](const QString& name) {
            for (int r = 1; r < g->RowCount(); ++r)
                if (shown(u("商品名称"), r) == name)
                    return r;
            return -1;
        };
        const int r1 = rowOfName(u("商品1")), r2 = rowOfName(u("商品2"));
        ASSERT_GT(r1, 0);
        ASSERT_GT(r2, 0);
        EXPECT_EQ(ParseFloat(shown(u("总销售数量"), r1)), 3);
        EXPECT_EQ(ParseFloat(shown(u("总销售数量"), r2)), 5);
        EXPECT_EQ(ParseFloat(shown(u("仓库|总仓"), r1)), 3);
        EXPECT_EQ(ParseFloat(shown(u("仓库|总仓"), r2)), 5);
        for (int p = 0; p < g->ColCount(); ++p)
            if (g->GridCol(p)->Caption().contains(u("参考")))
                EXPECT_LE(g->GetColWidths(p), 0) << g->GridCol(p)->Caption().toStdString();
    }
    const auto before = windows<TfrmQuerySalsDistrbutStat>();
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    QPointer<TfrmQuerySalsDistrbutStat> list;
    for (const auto& x : windows<TfrmQuerySalsDistrbutStat>())
        if (!before.contains(x))
            list = x;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), u("商品销售分布列表"));
    EXPECT_EQ(filledRows(*list, 2), 2);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(list); // it keeps its own copy
    EXPECT_EQ(ParseFloat(cell(*list, 3, rowWith(*list, 2, u("商品2")))), 5);

    answers.custom = [](QDialog& d) {
        if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
            dates->dtpStartDate->setDate(QDate(2001, 1, 1));
            dates->dtpEndDate->setDate(QDate(2001, 1, 31));
            dates->btnOK->click();
            return true;
        }
        return false;
    };
    QPointer<TfrmQuerySalsDistrbutStat> empty = ShowSaleDistributeStat(495, QString());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(answers.messages.contains(u("在你所选择的日期范围内，无销售记录。")));
    EXPECT_EQ(filledRows(*empty, 2), 0);
}

// 单位利润统计 per partner with the sales, cost, profit and receipts; 送货员提成统计表 shares a bill
// among the deliverers it names, and its list opens one row per bill and deliverer.
TEST_F(SalesReportWindows, PartnerProfitAndDelivererShares)
{
    Answers answers;
    QPointer<TfrmQueryUnitFareInstanceNubo> w = openItem<TfrmQueryUnitFareInstanceNubo>("menu_bz_98");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("单位利润统计【日期:") + today() + u("至") + today() + u("】"));
    const int c = rowWith(*w, 2, u("客户甲"));
    ASSERT_GT(c, 0);
    EXPECT_EQ(cell(*w, 3, c), u("52"));
    EXPECT_EQ(cell(*w, 4, c), u("25"));
    EXPECT_EQ(cell(*w, 5, c), u("27"));
    EXPECT_EQ(cell(*w, 8, c), u("20"));
    EXPECT_EQ(cell(*w, 9, c), u("27"));

    // The paid sale names two deliverers, the last sale one of them.
    ASSERT_TRUE(db->exec(u("UPDATE AAAAABG SET MemoOne = '李四,王五' WHERE BillType = 115 AND SumTo = 52; "
                           "UPDATE AAAAABG SET MemoOne = '李四' WHERE BillType = 115 AND SumTo = 10")));
    QPointer<TfrmQueryUnitFareInstanceNubo> m = openItem<TfrmQueryUnitFareInstanceNubo>("menu_bz_571");
    ASSERT_TRUE(m);
    ASSERT_EQ(filledRows(*m, 2), 2);
    const int li = rowWith(*m, 2, u("李四")), wang = rowWith(*m, 2, u("王五"));
    ASSERT_GT(li, 0);
    ASSERT_GT(wang, 0);
    EXPECT_EQ(cell(*m, 3, wang), u("26"));
    EXPECT_EQ(cell(*m, 3, li), u("36"));
    EXPECT_EQ(cell(*m, 1, wang), u("2"));
    const auto before = windows<TfrmQueryUnitFareInstanceNubo>();
    m->ToolItem(QStringLiteral("tbList"))->trigger();
    QPointer<TfrmQueryUnitFareInstanceNubo> list;
    for (const auto& x : windows<TfrmQueryUnitFareInstanceNubo>())
        if (!before.contains(x))
            list = x;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->QueryTitle, u("送货员提成列表"));
    EXPECT_EQ(filledRows(*list, 2), 3);
    EXPECT_TRUE(list->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    EXPECT_FALSE(list->ToolItem(QStringLiteral("tbList"))->isVisible());
}

// 单个商品查找: typing a name and Enter opens the picker preset with it; the goods' stock, the sale
// prices, one separator row, the purchase prices. 单个单位查找: the partner's receivable and bills.
TEST_F(SalesReportWindows, SingleGoodsAndPartnerLookup)
{
    Answers answers;
    QString searched;
    answers.custom = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            choose(*s, searched);
            return true;
        }
        return false;
    };
    QPointer<TfrmQuerySingleWareClient> w = openItem<TfrmQuerySingleWareClient>("menu_bz_144");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("单个商品查找"));
    searched = u("商品1");
    w->edtWare->setText(u("商品1"));
    QTest::keyClick(w->edtWare, Qt::Key_Return);
    EXPECT_EQ(w->lblStockCount->text(), u("库存数量：") + u("17"));
    // Sales 115, 116, the reversed one, its red copy; the separator; the purchase.
    ASSERT_EQ(filledRows(*w, 0), 6);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(cell(*w, 1, r), u("售价")) << r;
    EXPECT_EQ(cell(*w, 1, 5), QString());
    EXPECT_EQ(cell(*w, 0, 5), u("5"));
    EXPECT_EQ(cell(*w, 1, 6), u("进价"));
    EXPECT_EQ(cell(*w, 7, 6), u("100"));
    w->close();

    QPointer<TfrmQuerySingleWareClient> b = openItem<TfrmQuerySingleWareClient>("menu_bz_151");
    ASSERT_TRUE(b);
    searched = u("客户甲");
    b->edtWare->setText(u("客户"));
    QTest::keyClick(b->edtWare, Qt::Key_Return);
    EXPECT_TRUE(b->lblStockCount->text().startsWith(u("应收款:")));
    EXPECT_EQ(filledRows(*b, 0), 5);
    EXPECT_EQ(b->MainGrid->LinkGrid()->Cells(1, 1).isEmpty(), false);
}

} // namespace salesreportswin
