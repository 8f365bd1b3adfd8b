// The sales and purchase statistics as a user drives them: opened from their menu items against
// an in-process server whose bills real postings wrote, the condition and date dialogs answered
// through the modal hook. The bill statistics' 49 layouts and masks are checked as a table.
#include "app/MenuTargets.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/HideInColumnSetup.h"
#include "forms/BaseQueryForm.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/BillStatKinds.h"
#include "queries/statistics/uEditInputComboBox.h"
#include "queries/statistics/uQueryBillStatisticsList.h"
#include "queries/statistics/uQueryDrawBarCompare.h"
#include "queries/statistics/uQueryProvideClientSell.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/uQuerySalsOrderList.h"
#include "queries/statistics/uQueryWareSaleStatList.h"
#include "queries/statistics/uQueryYearChart.h"
#include "queries/statistics/uSelectBuySaleVch.h"
#include "queries/statistics/uSelectLeastPriceList.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <map>

#include <sys/stat.h>

namespace statstest {

QString u(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------------------- bill-type table

struct BillStatCase {
    int type;
    int cols;
    const char* col8;       // caption of column 8
    const char* amount;     // caption of the amount column (11; 15 in layout O)
    std::vector<int> masked; // without the cost right
    std::vector<int> hidden; // without reference quantities
    char ledger;
    int page;
};

// Every served type: its column count, two captions, the masked and hidden columns, its ledger
// and the condition page.
const BillStatCase kBillStatCases[] = {
    {112, 15, "进货数据|进货数量", "进货数据|进货金额", {11, 13, 14}, {10}, 'I', 1},
    {113, 15, "进货退货数据|退货数量", "进货退货数据|退货金额", {11, 13, 14}, {10}, 'I', 1},
    {115, 15, "销售数据|销售数量", "销售数据|销售金额", {}, {10}, 'S', 1},
    {116, 15, "销售退货数据|退货数量", "销售退货数据|退货金额", {}, {10}, 'S', 1},
    {119, 15, "进货换货数据|换货数量", "进货换货数据|换货金额", {11, 13, 14}, {10}, 'I', 1},
    {120, 15, "销售换货数据|换货数量", "销售换货数据|换货金额", {}, {10}, 'S', 1},
    {121, 15, "销售数据|销售数量", "销售数据|销售金额", {}, {10}, 'S', 1},
    {122, 15, "估价入库数据|估价入库数量", "估价入库数据|估价入库金额", {11, 13, 14}, {10}, 'I', 1},
    {131, 14, "获赠数据|获赠数量", "获赠数据|获赠金额", {11}, {10}, '2', 1},
    {132, 14, "赠送数据|赠送数量", "赠送数据|赠送金额", {11}, {10}, '2', 1},
    {133, 12, "报损数据|报损数量", "报损数据|报损金额", {11}, {10}, '2', 1},
    {134, 12, "报溢数据|报溢数量", "报溢数据|报溢金额", {11}, {10}, '2', 1},
    {138, 14, "调价数据|调价数量", "调价数据|调价前金额", {11, 12, 13}, {10}, 0, 1},
    {141, 14, "领料数据|领料数量", "领料数据|领料金额", {11}, {10}, 0, 1},
    {142, 14, "退料数据|退料数量", "退料数据|退料金额", {11}, {10}, 0, 1},
    {144, 12, "其它入库数据|其它入库数量", "其它入库数据|其它入库金额", {11}, {10}, '2', 1},
    {145, 12, "其它出库数据|其它出库数量", "其它出库数据|其它出库金额", {11}, {10}, '2', 1},
    {146, 12, "领用数据|领用数量", "领用数据|领用金额", {}, {10}, 0, 1},
    {147, 12, "退还数据|退还数量", "退还数据|退还金额", {11}, {10}, 0, 1},
    {148, 12, "赔偿数据|赔偿数量", "赔偿数据|赔偿金额", {11}, {10}, 0, 1},
    {149, 12, "报损数据|报损数量", "报损数据|报损金额", {11}, {10}, 0, 1},
    {150, 15, "分摊数据|分摊数量", "分摊数据|分摊金额", {11, 13, 14}, {10}, 'I', 1},
    {161, 12, "借进数据|借进数量", "借进数据|借进金额", {11}, {10}, 0, 1},
    {162, 12, "借进还出数据|还出数量", "借进还出数据|还出金额", {11}, {10}, 0, 1},
    {163, 12, "借进转进货数据|进货数量", "借进转进货数据|进货金额", {11}, {10}, 0, 3},
    {164, 12, "借出数据|借出数量", "借出数据|借出金额", {11}, {10}, 0, 1},
    {165, 12, "借出还回数据|还回数量", "借出还回数据|还回金额", {11}, {10}, 0, 1},
    {166, 12, "借出转销售数据|销售数量", "借出转销售数据|销售金额", {11}, {10}, 0, 3},
    {167, 12, "维修数据|入库数量", "维修数据|入库金额", {}, {10}, 0, 0},
    {168, 12, "维修数据|出库数量", "维修数据|出库金额", {}, {10}, 0, 0},
    {169, 12, "待修数据|待修数量", "待修数据|待修金额", {}, {10}, 0, 0},
    {170, 12, "待修返回数据|待修返回数量", "待修返回数据|待修返回金额", {}, {10}, 0, 0},
    {224, 15, "配送入库数据|配送入库数量", "配送入库数据|配送入库金额", {11, 13, 14}, {10}, 'I', 1},
    {225, 15, "配送入库退货数据|退货数量", "配送入库退货数据|退货金额", {11, 13, 14}, {10}, 'I', 1},
    {226, 15, "配送出库数据|配送出库数量", "配送出库数据|配送出库金额", {}, {10}, 'S', 1},
    {227, 15, "配送出库退货数据|退货数量", "配送出库退货数据|退货金额", {}, {10}, 'S', 1},
    {105, 18, "询价数据|询价进价", "询价数据|询价金额", {8, 15, 16, 17}, {10, 12, 14}, 'Z', 1},
    {106, 18, "计划数据|计划进价", "计划数据|计划金额", {8, 15, 16, 17}, {10, 12, 14}, 'Z', 1},
    {107, 18, "报价数据|报价进价", "报价数据|报价金额", {}, {10, 12, 14}, 'Z', 1},
    {111, 18, "订货数据|订货进价", "订货数据|订货金额", {}, {10, 12, 14}, 'Z', 1},
    {114, 18, "订货数据|订货售价", "订货数据|订货金额", {}, {10, 12, 14}, 'Z', 1},
    {220, 18, "计划数据|计划进价", "计划数据|计划金额", {}, {10, 12, 14}, 'Z', 1},
    {221, 18, "请货数据|请货进价", "请货数据|请货金额", {}, {10, 12, 14}, 'Z', 1},
    {135, 20, "入库数据|入库数量", "入库数据|入库金额", {11, 16, 18}, {10, 15}, '2', 2},
    {136, 20, "入库数据|入库数量", "入库数据|入库金额", {11, 16, 18}, {10, 15}, 0, 2},
    {137, 20, "入库数据|入库数量", "入库数据|入库金额", {11, 16, 18}, {10, 15}, 0, 2},
    {143, 20, "入库数据|入库数量", "入库数据|入库金额", {11, 16, 18}, {10, 15}, 0, 4},
    {222, 20, "入库数据|入库数量", "入库数据|入库金额", {}, {10, 15}, 0, 2},
    {223, 20, "入库数据|入库数量", "入库数据|入库金额", {}, {10, 15}, 0, 2},
};

TEST(BillStatTypes, EachTypeHasItsLayoutCaptionsMasksAndLedger)
{
    EXPECT_EQ(BillStatTypes().size(), 49);
    EXPECT_EQ(std::size(kBillStatCases), size_t(49));
    for (const BillStatCase& c : kBillStatCases) {
        SCOPED_TRACE(c.type);
        const TBillStatType* t = FindBillStatType(c.type);
        ASSERT_TRUE(t);
        std::array<TQueryColumn, kMaxQueryColumns> cols;
        const int n = DefineBillStatColumns(*t, false, false, 1, cols.data());
        EXPECT_EQ(n, c.cols);
        EXPECT_EQ(cols[8].ColCaption, u(c.col8));
        const int amountCol = t->layout == TBillStatLayout::Order ? 15 : 11;
        EXPECT_EQ(cols[size_t(amountCol)].ColCaption, u(c.amount));
        EXPECT_EQ(cols[size_t(amountCol)].ColControlType, ctCurrency);
        std::vector<int> masked, hidden;
        for (int i = 0; i < n; ++i) {
            if (cols[size_t(i)].ColMasked)
                masked.push_back(i);
            if (cols[size_t(i)].ColSystem)
                hidden.push_back(i);
        }
        EXPECT_EQ(masked, c.masked);
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_EQ(t->ledger, c.ledger);
        EXPECT_EQ(t->page, c.page);
        // With the cost right and reference quantities nothing is masked or hidden.
        DefineBillStatColumns(*t, true, true, 1, cols.data());
        for (int i = 0; i < n; ++i)
            EXPECT_FALSE(cols[size_t(i)].ColMasked || cols[size_t(i)].ColSystem) << i;
    }
    EXPECT_EQ(FindBillStatType(117), nullptr);
}

TEST(BillStatTypes, TitlesRightsAndQuantityFilters)
{
    EXPECT_EQ(BillStatTitle(*FindBillStatType(115), u("QX"), u("货位")), u("单据统计表-销售出库单统计"));
    EXPECT_EQ(BillStatTitle(*FindBillStatType(107), u("YY"), u("货位")), u("单据统计表-处方单统计"));
    EXPECT_EQ(BillStatTitle(*FindBillStatType(107), u("QX"), u("货位")), u("单据统计表-销售报价单统计"));
    EXPECT_EQ(BillStatTitle(*FindBillStatType(135), u("QX"), u("货位")), u("单据统计表-生产组装单统计"));
    EXPECT_EQ(BillStatTitle(*FindBillStatType(143), u("QX"), u("库位")), u("单据统计表-库位调拨单统计"));
    const std::map<int, int> rights{{105, 459}, {106, 459}, {111, 459}, {107, 460}, {114, 460}, {221, 481}, {115, 434}, {220, 434}};
    for (const auto& [type, right] : rights)
        EXPECT_EQ(BillStatMenuRight(type), right) << type;
    EXPECT_EQ(FindBillStatType(111)->startFilter, 2);
    EXPECT_EQ(FindBillStatType(114)->startFilter, 2);
    EXPECT_EQ(FindBillStatType(105)->startFilter, 0);
    const struct {
        int type, item;
        const char* filter;
    } filters[] = {{136, 1, "QUANTITYIN = 0 AND QUANTITYOUT = 0"}, {116, 2, "QUANTITYIN <> 0"},
                   {114, 2, "Quantity1 <> 0 OR Quantity2 <> 0 OR Quantity3 <> 0"}, {164, 1, "QUANTITYOUT = 0"},
                   {115, 2, "QuantityIn <> 0"}, {115, 0, ""}};
    for (const auto& f : filters)
        EXPECT_EQ(BillStatQuantityFilter(f.type, f.item), u(f.filter)) << f.type << " " << f.item;
    // 138 compares the amounts before and after; the order layout hides the delivered columns
    // in the colour/size grid modes.
    std::array<TQueryColumn, kMaxQueryColumns> cols;
    DefineBillStatColumns(*FindBillStatType(138), true, true, 1, cols.data());
    EXPECT_EQ(cols[11].ColField, u("SumToOut"));
    EXPECT_EQ(cols[12].ColCaption, u("调价数据|调价后金额"));
    EXPECT_EQ(cols[13].ColCaption, u("调价数据|调价差额"));
    DefineBillStatColumns(*FindBillStatType(114), true, true, 2, cols.data());
    for (int c : {11, 13, 16, 17})
        EXPECT_TRUE(cols[size_t(c)].ColSystem) << c;
}

// ---------------------------------------------------------------------------- the windows

// Answers the date dialog with yesterday to today and the condition dialog as it comes (or with
// a partner), records the messages; `cancel` refuses the named dialog kind.
class StatAnswers {
public:
    QDate from = QDate::currentDate().addDays(-1), to = QDate::currentDate();
    QString partnerId;
    bool cancelFilter = false, cancelDates = false;
    int filterAsks = 0, dateAsks = 0;
    QStringList messages;
    // The bill-type picker: the captions of the boxes to uncheck before 确定; null keeps them.
    QStringList uncheckTypes;
    bool cancelTypes = false;
    int typeAsks = 0;
    std::function<bool(QDialog&)> other;

    StatAnswers()
        : m_hook([this](QDialog& d) {
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  ++dateAsks;
                  dates->dtpStartDate->setDate(from);
                  dates->dtpEndDate->setDate(to);
                  return (cancelDates ? dates->bthCancel : dates->btnOK)->click();
              }
              if (auto* f = dynamic_cast<TfrmFilterSelectType*>(&d)) {
                  ++filterAsks;
                  if (cancelFilter)
                      return f->Cancel_Button->click();
                  if (!partnerId.isEmpty()) {
                      f->EditB->setText(u("客户"));
                      f->Slots[TfrmFilterSelectType::sPartner] = partnerId;
                  }
                  return f->Ok_Button->click();
              }
              if (auto* v = dynamic_cast<TfrmSelectBuySaleVch*>(&d)) {
                  ++typeAsks;
                  for (QCheckBox* box : v->VchSelect_Box)
                      if (uncheckTypes.contains(box->text()))
                          box->setChecked(false);
                  return (cancelTypes ? v->Cancel_Button : v->Ok_Button)->click();
              }
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  return msg->OkBtn->click();
              }
              if (other && other(d))
                  return;
              if (m_hook.previous())
                  return m_hook.previous()(d);
              d.reject();
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

class StatWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("统计")));
        md = posttest::seedAccountSet(*db, 1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("饮料")}}, &drinks);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("可乐")}}, &cola);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("雪碧")}}, &soda);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("二号客户")}}, &customer2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Another workstation posts: purchases, sales to two customers (one taxed) and a return.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {cola, 20, 2, 40}, {soda, 5, 4, 20}}).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40, 6.8}, {cola, 8, 3, 24}}).code, 0);
        ASSERT_EQ(other->sendBill(115, customer2, md.warehouse, {{cola, 2, 3, 6}}).code, 0);
        ASSERT_EQ(other->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        openMainWindow();
    }

    void TearDown() override
    {
        closeAll<TfrmQueryDetailAccountBook>();
        other.reset();
        stopWorkstation();
    }

    template <class W>
    static void closeAll()
    {
        for (const auto& w : windows<W>())
            delete w.data();
    }

    static int rowOf(TfrmBaseQueryForm& w, const QString& selfId, int linkCol = 1)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->LinkGrid()->Cells(linkCol, r) == selfId)
                return r;
        return -1;
    }
    static int filledRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !cell(w, 0, n + 1).isEmpty())
            ++n;
        return n;
    }
    static QString period()
    {
        return u("【日期:") + QDate::currentDate().addDays(-1).toString(Qt::ISODate) + u("至") + QDate::currentDate().toString(Qt::ISODate) +
               u("】");
    }
    posttest::MasterData md;
    QString drinks, cola, soda, customer2;
    std::unique_ptr<posttest::BillClient> other;
};

// 销售出库单统计: the root level lists the goods and the class " ↓" with the sales of the period;
// the tax-inclusive price is the total over the quantity; down into the class and back; the
// quantity filter works without the server.
TEST_F(StatWindows, BillStatisticsSumTheBillTypePerGoodsAndClass)
{
    StatAnswers answers;
    QPointer<TfrmQueryBillStatisticsList> w = openItem<TfrmQueryBillStatisticsList>("menu_bz_102");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.filterAsks, 1);
    EXPECT_EQ(w->windowTitle(), u("单据统计表-销售出库单统计") + period());
    EXPECT_EQ(w->lab_dw->text(), u("所有单位"));
    EXPECT_TRUE(w->lab_dw->isVisible());
    EXPECT_FALSE(w->lab_rkck->isVisible());
    const int own = rowOf(*w, md.goods[0]), cls = rowOf(*w, drinks);
    ASSERT_GT(own, 0);
    ASSERT_GT(cls, 0);
    EXPECT_EQ(cell(*w, 0, cls), QString::number(cls) + u(" ↓"));
    EXPECT_DOUBLE_EQ(cell(*w, 8, own).toDouble(), 4);  // the return is another bill type
    EXPECT_DOUBLE_EQ(cell(*w, 11, own).toDouble(), 40);
    EXPECT_DOUBLE_EQ(cell(*w, 12, own).toDouble(), 6.8);
    EXPECT_DOUBLE_EQ(cell(*w, 14, own).toDouble(), 46.8);
    EXPECT_DOUBLE_EQ(cell(*w, 13, own).toDouble(), 11.7); // 46.8 / 4
    EXPECT_DOUBLE_EQ(cell(*w, 8, cls).toDouble(), 10);
    EXPECT_DOUBLE_EQ(cell(*w, 11, cls).toDouble(), 30);
    // Down into the class: its goods; Esc goes back up.
    w->MainGrid->SetRow(cls);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(w->CurClassID, drinks);
    EXPECT_EQ(filledRows(*w), 1); // soda sold nothing
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), cola);
    int esc = Qt::Key_Escape;
    w->MainGrid->OnKeyDown(w->MainGrid, esc, Qt::NoModifier);
    EXPECT_EQ(w->CurClassID, u("00000"));
    // "数量为0" keeps nothing here, "数量不为0" both rows again.
    w->cbxFilter->setCurrentIndex(1);
    emit w->cbxFilter->activated(1);
    EXPECT_EQ(filledRows(*w), 0);
    w->cbxFilter->setCurrentIndex(2);
    emit w->cbxFilter->activated(2);
    EXPECT_EQ(filledRows(*w), 2);
    // 统计条件 with a partner: only that customer's sale.
    answers.partnerId = customer2;
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lab_dw->text(), u("二号客户"));
    EXPECT_EQ(filledRows(*w), 1);
    EXPECT_DOUBLE_EQ(cell(*w, 8, rowOf(*w, drinks)).toDouble(), 2);
}

// A goods row opens the sales ledger of that goods; a type without a ledger hides 明细账 and a
// double click opens nothing; the refused conditions close the window.
TEST_F(StatWindows, BillStatisticsDrillDownAndRefusals)
{
    StatAnswers answers;
    QPointer<TfrmQueryBillStatisticsList> w = openItem<TfrmQueryBillStatisticsList>("menu_bz_102");
    ASSERT_TRUE(w);
    w->MainGrid->SetRow(rowOf(*w, md.goods[0]));
    const auto ledgers = windows<TfrmQueryDetailAccountBook>().size();
    w->MainGrid->OnDblClick(w->MainGrid);
    const auto opened = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(opened.size(), ledgers + 1);
    EXPECT_EQ(opened.last()->Request.Kind, QLatin1Char('S'));
    EXPECT_EQ(opened.last()->Request.GoodsID, md.goods[0]);
    EXPECT_EQ(opened.last()->Request.Value, 115);
    // 领料单统计 has no ledger.
    QPointer<TfrmQueryBillStatisticsList> issue = openItem<TfrmQueryBillStatisticsList>("menu_bz_386");
    ASSERT_TRUE(issue);
    EXPECT_FALSE(issue->ToolItem(QStringLiteral("tbDetail"))->isVisible());
    EXPECT_EQ(issue->windowTitle(), u("单据统计表-领料单统计") + period());
    // Refused conditions or dates: the window closes, at opening and from 统计条件.
    answers.cancelFilter = true;
    QAction* a = window->FindItem(QStringLiteral("menu_bz_102"));
    const auto before = windows<TfrmQueryBillStatisticsList>().size();
    a->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows<TfrmQueryBillStatisticsList>().size(), before);
    answers.cancelFilter = false;
    answers.cancelDates = true;
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

// The position transfers name their filters with the position word; the same-price transfers
// show the in-warehouse beside the out-warehouse.
TEST_F(StatWindows, TransferStatisticsLabelTheirTwoSides)
{
    StatAnswers answers;
    TfrmQueryBillStatisticsList* pos = ShowBillStatistics(434, 143, QString());
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->windowTitle(), u("单据统计表-货位调拨单统计") + period());
    EXPECT_EQ(pos->Label_ck->text(), u("出货货位"));
    EXPECT_EQ(pos->lab_ck->text(), u("所有货位"));
    EXPECT_EQ(pos->Label_rkck->text(), u("收货货位"));
    EXPECT_TRUE(pos->lab_rkck->isVisible());
    EXPECT_EQ(pos->MainGrid->GetGridCell(0, 1), QString());
    TfrmQueryBillStatisticsList* same = ShowBillStatistics(434, 136, QString());
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Label_ck->text(), u("出库仓库"));
    EXPECT_EQ(same->lab_rkck->text(), u("所有仓库"));
    EXPECT_EQ(same->FilterPage, 2);
}

// Without the cost right the purchase statistics show "..." in the amount, the tax-inclusive
// price and the total of every row; the sales statistics show all. Reference quantities stay
// hidden without option 24.
TEST_F(StatWindows, BillStatisticsMaskPurchaseMoneyAndHideReferenceQuantities)
{
    restrictRights({434, 591});
    ASSERT_FALSE(CheckRight(529, 1, false));
    SetSysOption(24, false);
    StatAnswers answers;
    TfrmQueryBillStatisticsList* buy = ShowBillStatistics(434, 112, QString());
    ASSERT_TRUE(buy);
    const int row = rowOf(*buy, md.goods[0]);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(cell(*buy, 8, row).toDouble(), 10);
    for (int c : {11, 13, 14})
        for (int r : {row, rowOf(*buy, drinks), 27})
            EXPECT_EQ(cell(*buy, c, r), u("...")) << c << " " << r;
    EXPECT_NE(cell(*buy, 12, row), u("..."));
    const int refPos = buy->MainGrid->GetColByColIndex(10);
    EXPECT_TRUE(buy->MainGrid->GridCol(refPos)->IsSystemID);
    EXPECT_LT(buy->MainGrid->GetColWidths(refPos), 1);
    TfrmQueryBillStatisticsList* sale = ShowBillStatistics(434, 115, QString());
    ASSERT_TRUE(sale);
    EXPECT_DOUBLE_EQ(cell(*sale, 11, rowOf(*sale, md.goods[0])).toDouble(), 40);
}

// 商品销售统计: asks the filter, the period and the bill types; sales net of returns per goods
// and class; the types left out are remembered for the next window of the mode.
TEST_F(StatWindows, GoodsSalesStatisticsCountTheChosenBillTypes)
{
    StatAnswers answers;
    TfrmQueryWareSaleStatList* w = openItem<TfrmQueryWareSaleStatList>("menu_bz_55");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.typeAsks, 1);
    EXPECT_EQ(w->windowTitle(), u("商品销售统计表") + period());
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbPrice"))->text(), u("售价分析"));
    const int own = rowOf(*w, md.goods[0]), cls = rowOf(*w, drinks);
    ASSERT_GT(own, 0);
    ASSERT_GT(cls, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 12, own).toDouble(), 3); // 4 sold, 1 returned
    EXPECT_DOUBLE_EQ(cell(*w, 16, own).toDouble(), 30);
    EXPECT_DOUBLE_EQ(cell(*w, 19, own).toDouble(), 36.8);
    EXPECT_EQ(cell(*w, 8, own), u("供应商乙")); // the partner it was bought from
    EXPECT_TRUE(cell(*w, 8, cls).isEmpty());
    EXPECT_DOUBLE_EQ(cell(*w, 12, cls).toDouble(), 10);
    EXPECT_EQ(cell(*w, 0, cls), QString::number(cls) + u(" ↓"));
    // Without 销售退货单 the return no longer counts, in this window and the next one.
    answers.uncheckTypes = {u("销售退货单")};
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    EXPECT_DOUBLE_EQ(cell(*w, 12, rowOf(*w, md.goods[0])).toDouble(), 4);
    EXPECT_EQ(w->BillTypes[1], 0);
    answers.uncheckTypes.clear();
    TfrmQueryWareSaleStatList* again = openItem<TfrmQueryWareSaleStatList>("menu_bz_55");
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(cell(*again, 12, rowOf(*again, md.goods[0])).toDouble(), 4);
    // A cancelled picker keeps the window open and empty.
    answers.cancelTypes = true;
    TfrmQueryWareSaleStatList* empty = openItem<TfrmQueryWareSaleStatList>("menu_bz_55");
    ASSERT_TRUE(empty);
    EXPECT_EQ(filledRows(*empty), 0);
}

// The bill-type picker keeps its boxes in the settings file, which a write replaces (a new file
// takes its name): only a box whose kept state changes is written, a picker closed as it was
// leaves the file alone, and the changed state is what the next picker shows.
TEST_F(StatWindows, BillTypePickerWritesItsSettingsOnlyWhenABoxChanges)
{
    const auto fileId = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(GetClientIniPath()).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    const auto pick = [](const QStringList& uncheck) {
        StatAnswers answers;
        answers.uncheckTypes = uncheck;
        std::array<int, 9> types{};
        EXPECT_TRUE(SelectStatBillTypes(QLatin1Char('S'), types));
        return types;
    };
    const struct {
        const char* what;
        QStringList uncheck;
        bool written;
        int returns; // the type the 销售退货单 box gives
    } steps[] = {
        {"the first picker keeps its boxes", {}, true, 116},
        {"closed as it was", {}, false, 116},
        {"a box unchecked", {u("销售退货单")}, true, 0},
        {"closed as it was again", {}, false, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const qint64 before = fileId();
        EXPECT_EQ(pick(step.uncheck)[1], step.returns);
        ASSERT_GE(fileId(), 0);
        EXPECT_EQ(fileId() != before, step.written);
    }
}

// 单位销售统计: the partners with their sales and the number of bills; 商品销售月分析 asks no
// period and puts the sales into the month of the bills.
TEST_F(StatWindows, PartnerSalesAndMonthAnalysis)
{
    StatAnswers answers;
    TfrmQueryWareSaleStatList* w = openItem<TfrmQueryWareSaleStatList>("menu_bz_250");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("单位销售统计表") + period());
    const int first = rowOf(*w, md.customer, 3), second = rowOf(*w, customer2, 3);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 8, first).toDouble(), 11); // 12 sold, 1 returned
    EXPECT_DOUBLE_EQ(cell(*w, 11, first).toDouble(), 54);
    EXPECT_DOUBLE_EQ(cell(*w, 16, first).toDouble(), 2); // two bills
    EXPECT_DOUBLE_EQ(cell(*w, 8, second).toDouble(), 2);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbGraph"))->isVisible());
    answers.dateAsks = 0;
    TfrmQueryWareSaleStatList* months = openItem<TfrmQueryWareSaleStatList>("menu_bz_176");
    ASSERT_TRUE(months);
    EXPECT_EQ(answers.dateAsks, 0);
    EXPECT_TRUE(months->cbxPriceMode->isVisible());
    const int own = rowOf(*months, md.goods[0]);
    ASSERT_GT(own, 0);
    const int m = QDate::currentDate().month();
    EXPECT_DOUBLE_EQ(cell(*months, 7 + 2 * m, own).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*months, 8 + 2 * m, own).toDouble(), 30);
    EXPECT_DOUBLE_EQ(cell(*months, 7, own).toDouble(), 3);
    // 税后金额: the amounts with tax.
    months->cbxPriceMode->setCurrentIndex(1);
    emit months->cbxPriceMode->activated(1);
    EXPECT_DOUBLE_EQ(cell(*months, 8 + 2 * m, rowOf(*months, md.goods[0])).toDouble(), 36.8);
}

// From the purchase statistics: the lowest prices of a goods (five at most, equal prices once)
// and the monthly comparison of the current goods with its year chart.
TEST_F(StatWindows, LowestPricesAndTheMonthlyComparison)
{
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 2, 4, 8}}).code, 0);
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 3, 4, 12}}).code, 0);
    StatAnswers answers;
    QStringList prices;
    QList<double> chart;
    QString chartTitle;
    bool hideNext = false, dateShown = true;
    answers.other = [&](QDialog& d) {
        if (auto* l = dynamic_cast<TfrmSelectLeastPriceList*>(&d)) {
            if (std::exchange(hideNext, false)) {
                l->MainGrid->ShowColCustom();
                d.accept();
                return true;
            }
            // What the user sees: the prices under their caption.
            const int price = l->MainGrid->GetColByCaption(u("最低进货单价")), date = l->MainGrid->GetColByCaption(u("日期"));
            dateShown = date >= 0 && l->MainGrid->GetColWidths(date) > 0;
            for (int r = 1; r < l->MainGrid->RowCount() && !l->MainGrid->Cells(0, r).isEmpty(); ++r)
                prices << l->MainGrid->Cells(price, r);
            prices << l->windowTitle();
            d.accept();
            return true;
        }
        if (auto* o = dynamic_cast<TfrmSelectAccountType*>(&d)) {
            o->RadioButton[1]->click();
            o->BitBtn1->click();
            return true;
        }
        if (auto* c = dynamic_cast<TfrmQueryYearChart*>(&d)) {
            chart = c->Values;
            chartTitle = c->ChartTitle;
            d.accept();
            return true;
        }
        return false;
    };
    TfrmQueryWareSaleStatList* w = openItem<TfrmQueryWareSaleStatList>("menu_bz_479");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbJob"))->isVisible());
    const int own = rowOf(*w, md.goods[0]);
    ASSERT_GT(own, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 12, own).toDouble(), 15);
    w->MainGrid->SetRow(own);
    w->ToolItem(QStringLiteral("tbPrice"))->trigger();
    ASSERT_EQ(prices.size(), 3);
    EXPECT_DOUBLE_EQ(prices[0].toDouble(), 4);
    EXPECT_DOUBLE_EQ(prices[1].toDouble(), 5);
    EXPECT_EQ(prices[2], u("最低进价列表"));
    EXPECT_TRUE(dateShown);
    {
        // With 日期 hidden by the user through 自定义 (moved to the end at the next opening).
        const gridtest::ScopedHideInColumnSetup hideInSetup(u("日期"));
        hideNext = true;
        w->ToolItem(QStringLiteral("tbPrice"))->trigger();
        const QStringList before = std::exchange(prices, {});
        w->ToolItem(QStringLiteral("tbPrice"))->trigger();
        EXPECT_EQ(prices, before);
        EXPECT_FALSE(dateShown);
    }
    // 图形: the current goods over the months, then its chart.
    const auto before = windows<TfrmQueryDrawBarCompare>();
    w->ToolItem(QStringLiteral("tbGraph"))->trigger();
    TfrmQueryDrawBarCompare* graph = nullptr;
    for (const auto& g : windows<TfrmQueryDrawBarCompare>())
        if (!before.contains(g))
            graph = g;
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->Kind, QLatin1Char('B'));
    EXPECT_EQ(graph->lblCaption->text(), u("图形比较-进货图形"));
    EXPECT_EQ(graph->WareInfo_Label->text(), u("商 品 : 商品1"));
    EXPECT_EQ(cell(*graph, 1, 1), u("进货数量"));
    const int m = QDate::currentDate().month();
    EXPECT_DOUBLE_EQ(graph->MainGrid->Cells(1 + m, 1).toDouble(), 15);
    EXPECT_DOUBLE_EQ(graph->MainGrid->Cells(1 + m, 2).toDouble(), 70);
    graph->GridTemp->SetRow(2);
    graph->ToolItem(QStringLiteral("tbGraph"))->trigger();
    ASSERT_EQ(chart.size(), 12);
    EXPECT_DOUBLE_EQ(chart[m - 1], 70);
    EXPECT_EQ(chartTitle, u("月进货比较"));
}

// The account comparison of the statements: one row "发生金额"; a year without bills is empty.
TEST_F(StatWindows, MonthlyComparisonOfAnAccount)
{
    StatAnswers answers;
    TfrmQueryDrawBarCompare* w = ShowGraphCompare(QLatin1Char('A'), QString(), u("00000"), u("00000"), u("00000"), u("00000"), QString());
    ASSERT_TRUE(w);
    EXPECT_EQ(cell(*w, 1, 1), u("发生金额"));
    EXPECT_TRUE(cell(*w, 1, 2).isEmpty());
    EXPECT_EQ(w->WareInfo_Label->text(), u("会计科目 : 全部科目"));
    EXPECT_EQ(w->ChartTitle(), u("会计科目比较"));
    // Sales to a partner: the title goes to the window caption.
    TfrmQueryDrawBarCompare* o = ShowGraphCompare(QLatin1Char('O'), u("00000"), u("00000"), customer2, u("00000"), u("00000"), QString());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowTitle(), u("图形比较-销售图形"));
    EXPECT_EQ(o->WareInfo_Label->text(), u("单 位 : 二号客户"));
    EXPECT_DOUBLE_EQ(o->MainGrid->Cells(1 + QDate::currentDate().month(), 1).toDouble(), 2);
}

TEST(SaleRankingShares, ZeroAmountsZeroTotalsAndPercentages)
{
    const struct {
        double amount, total;
        const char* text;
    } cases[] = {{0, 100, "0.00%"}, {0.000001, 100, "0.00%"}, {25, 100, "25.00%"}, {1, 3, "33.33%"}, {-10, 40, "-25.00%"}};
    for (const auto& c : cases)
        EXPECT_EQ(SaleRankingShare(c.amount, c.total), QString::fromUtf8(c.text)) << c.amount << " " << c.total;
    // A total of exactly 0: the amount itself, no percentage.
    EXPECT_FALSE(SaleRankingShare(12.5, 0).contains(QLatin1Char('%')));
    EXPECT_DOUBLE_EQ(SaleRankingShare(12.5, 0).toDouble(), 12.5);
}

// 商品销售排行榜: rows by amount, shares that add up to 100 %, profit with its share; down into
// the class and up again; without the cost right cost, profit and its share are masked.
TEST_F(StatWindows, SalesRankingOrdersByAmountWithSharesOfTheWhole)
{
    ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{soda, 1, 7, 7}}).code, 0);
    StatAnswers answers;
    QPointer<TfrmQuerySalsOrderList> w = openItem<TfrmQuerySalsOrderList>("menu_bz_157");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("商品销售排行榜") + period());
    ASSERT_EQ(filledRows(*w), 2);
    // 商品1 30 before the class with 30 + 7 = 37.
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), drinks);
    EXPECT_EQ(cell(*w, 0, 1), u("1 ↓"));
    EXPECT_DOUBLE_EQ(cell(*w, w->ColSum, 1).toDouble(), 37);
    EXPECT_DOUBLE_EQ(cell(*w, w->ColSum, 2).toDouble(), 30);
    double shares = 0, profitShares = 0;
    for (int r = 1; r <= 2; ++r) {
        shares += cell(*w, w->ColSaleShare, r).chopped(1).toDouble();
        profitShares += cell(*w, w->ColProfitShare, r).chopped(1).toDouble();
        EXPECT_DOUBLE_EQ(cell(*w, w->ColProfit, r).toDouble(), cell(*w, w->ColSum, r).toDouble() - cell(*w, w->ColCost, r).toDouble());
    }
    EXPECT_NEAR(shares, 100, 0.01);
    EXPECT_NEAR(profitShares, 100, 0.01);
    EXPECT_EQ(cell(*w, w->ColSaleShare, 1), u("55.22%"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    // Down into the class, then Esc back to the root; Esc at the root does nothing.
    w->MainGrid->SetRow(1);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(w->WareID, drinks);
    EXPECT_EQ(filledRows(*w), 2);
    EXPECT_NEAR(cell(*w, w->ColSaleShare, 1).chopped(1).toDouble() + cell(*w, w->ColSaleShare, 2).chopped(1).toDouble(), 100, 0.01);
    int esc = Qt::Key_Escape;
    w->MainGrid->OnKeyDown(w->MainGrid, esc, Qt::NoModifier);
    EXPECT_EQ(w->WareID, u("00000"));
    EXPECT_EQ(filledRows(*w), 2);
    esc = Qt::Key_Escape;
    w->MainGrid->OnKeyDown(w->MainGrid, esc, Qt::NoModifier);
    EXPECT_TRUE(w);
    EXPECT_EQ(filledRows(*w), 2);
    // The quantity filter "显示  =  0" keeps nothing, without the server.
    w->cbx_gl->setCurrentIndex(4);
    emit w->cbx_gl->activated(4);
    EXPECT_EQ(filledRows(*w), 0);
    // Without the cost right.
    restrictRights({494, 591});
    TfrmQuerySalsOrderList* masked = ShowSaleRanking(494, QLatin1Char('B'), QString());
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->windowTitle(), u("客户销售排行榜") + period());
    for (int c : {masked->ColCost, masked->ColProfit, masked->ColProfitShare})
        EXPECT_EQ(cell(*masked, c, 1), u("...")) << c;
    EXPECT_TRUE(cell(*masked, masked->ColSaleShare, 1).endsWith(u("%")));
}

// The goods sales of a partner that supplies nothing open empty: the list still has every field
// the window reads.
TEST_F(StatWindows, TheGoodsSalesOfAPartnerWithoutGoodsOpenEmpty)
{
    StatAnswers answers;
    QPointer<TfrmQueryProvideClientSell> goods;
    ASSERT_NO_THROW(goods = ShowSupplierWareSaleStat(431, md.customer, QString()));
    ASSERT_TRUE(goods);
    EXPECT_EQ(filledRows(*goods), 0);
    goods->close();
}

// The joint-sales supplier settlement: the supplier of the goods with the sales of its goods;
// opening a row shows the supplier's goods sales (rows with a quantity first, then all).
TEST_F(StatWindows, SupplierSettlementOpensTheSupplierGoodsSales)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UnitName0 = '%1', unit2 = '%2', unitRate1 = 12 WHERE SelfID = '%3'")
                             .arg(u("瓶"), u("箱"), md.goods[0])));
    StatAnswers answers;
    QPointer<TfrmQuerySalsOrderList> w = openItem<TfrmQuerySalsOrderList>("menu_bz_544");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->TreeView->isHidden());
    EXPECT_EQ(w->Label_Client->text(), u("供应商："));
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), md.supplier);
    EXPECT_DOUBLE_EQ(cell(*w, w->ColSum, 1).toDouble(), 60); // 40 + 24 + 6 - 10
    EXPECT_DOUBLE_EQ(cell(*w, w->ColPayable, 1).toDouble(), 60);
    const auto before = windows<TfrmQueryProvideClientSell>();
    w->MainGrid->SetRow(1);
    w->MainGrid->OnDblClick(w->MainGrid);
    TfrmQueryProvideClientSell* goods = nullptr;
    for (const auto& g : windows<TfrmQueryProvideClientSell>())
        if (!before.contains(g))
            goods = g;
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->windowTitle(), u("供应商商品销售统计表") + period());
    EXPECT_EQ(goods->cbxFilter->currentIndex(), 2);
    EXPECT_EQ(filledRows(*goods), 2);
    const auto rowOfGoods = [&](const QString& id) { return rowOf(*goods, id); };
    const int own = rowOfGoods(md.goods[0]);
    ASSERT_GT(own, 0);
    EXPECT_DOUBLE_EQ(cell(*goods, 10, own).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*goods, 12, own).toDouble(), 10);   // 30 / 3
    EXPECT_NEAR(cell(*goods, 15, own).toDouble(), 36.8 / 3, 0.0001);
    // The figures made when first read are the texts the fill wrote from the record's fields.
    for (int r = 1; r <= filledRows(*goods); ++r) {
        SCOPED_TRACE(r);
        TClientDataSet& ds = goods->QueryDataSet;
        ASSERT_TRUE(ds.Locate(QStringLiteral("SelfID"), goods->MainGrid->LinkGrid()->Cells(1, r)));
        const auto f = [&](const char* name) { return ds.FieldByName(QLatin1String(name)).AsFloat(); };
        const double q = f("Quantity"), sum = f("SumTo"), taxSum = f("TaxSumTo"), rate = f("DeductRate");
        const QString expected[] = {RoundByKindText(dkQuantity, rate),     RoundByKindText(dkQuantity, q),
                                    RoundByKindText(dkQuantity, f("ReferQuantity")), RoundByKindText(dkPrice, q != 0 ? sum / q : sum),
                                    RoundByKindText(dkAmount, sum),        RoundByKindText(dkAmount, f("TaxAtion")),
                                    RoundByKindText(dkPrice, q != 0 ? taxSum / q : taxSum), RoundByKindText(dkAmount, taxSum),
                                    RoundByKindText(dkAmount, sum * rate / 100.0)};
        for (int c = 9; c <= 17; ++c)
            EXPECT_EQ(cell(*goods, c, r), expected[c - 9]) << c;
        EXPECT_EQ(cell(*goods, 2, r), ds.FieldByName(QStringLiteral("LongName")).AsString());
        EXPECT_EQ(cell(*goods, 6, r), ds.FieldByName(QStringLiteral("UNIT1")).AsString());
        EXPECT_EQ(cell(*goods, 7, r), ds.FieldByName(QStringLiteral("UNIT2")).AsString());
        EXPECT_EQ(goods->MainGrid->LinkGrid()->Cells(2, r), ds.FieldByName(QStringLiteral("NodeSum")).AsString());
        EXPECT_EQ(goods->MainGrid->LinkGrid()->Cells(0, r), QString::number(ds.RecNo()));
    }
    EXPECT_EQ(cell(*goods, 6, own), u("瓶"));
    EXPECT_EQ(cell(*goods, 7, own), u("箱"));
    EXPECT_EQ(cell(*goods, 8, own), u("1箱=12瓶"));
    // What the user sees, before and after a refresh sets the columns up again over the reference
    // column hidden (and moved to the end) without its option: each figure under its caption.
    const QString code = scalar(QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = '%1'").arg(md.goods[0])).toString();
    for (const char* step : {"as opened", "refreshed"}) {
        SCOPED_TRACE(step);
        if (QLatin1String(step) == QLatin1String("refreshed"))
            goods->RefreshMessage();
        TStringExGrid* g = goods->MainGrid;
        const auto shown = [g](const char* caption, int row) {
            const int pos = g->GetColByCaption(u(caption));
            return pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, row);
        };
        int r = 1;
        while (r < g->RowCount() && shown("商品编号", r) != code)
            ++r;
        ASSERT_LT(r, g->RowCount());
        EXPECT_EQ(shown("商品单位", r), u("瓶"));
        EXPECT_EQ(shown("单位关系", r), u("1箱=12瓶"));
        EXPECT_EQ(ParseFloat(shown("销售数据|销售数量", r)), 3);
        EXPECT_EQ(shown("销售数据|参考销售数量", r), QStringLiteral("not shown"));
        EXPECT_EQ(ParseFloat(shown("销售数据|销售均价", r)), 10);
        EXPECT_NEAR(ParseFloat(shown("销售数据|含税单价", r)), 36.8 / 3, 0.0001);
        EXPECT_EQ(g->ColCount(), 18);
    }
    // 数量为0: soda sold nothing; 全部显示 would list the sold goods only as well.
    goods->cbxFilter->setCurrentIndex(1);
    emit goods->cbxFilter->activated(1);
    EXPECT_EQ(filledRows(*goods), 0);
}

// 仓库销售排行榜: 门店应收上限写入 sets the receivable limit of the partner bound to each warehouse
// with sales to the ratio times its amount; 查看对应门店 without a bound partner says so.
TEST_F(StatWindows, WarehouseRankingWritesTheStoreReceivableLimits)
{
    StatAnswers answers;
    answers.other = [](QDialog& d) {
        auto* box = dynamic_cast<TfrmEditInputCoomboBox*>(&d);
        if (!box)
            return false;
        box->ComboBoxText->setCurrentIndex(box->ComboBoxText->findText(u("1.10")));
        box->ok_button->click();
        return true;
    };
    TfrmQuerySalsOrderList* w = openItem<TfrmQuerySalsOrderList>("menu_bz_160");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbPrice"))->text(), u("门店应收上限写入"));
    ASSERT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), md.warehouse);
    EXPECT_DOUBLE_EQ(cell(*w, w->ColSum, 1).toDouble(), 60);
    w->MainGrid->SetRow(1);
    w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    EXPECT_EQ(answers.messages.value(0), u("没往来单位设置了该仓库，无对应单位！"));
    // The customer becomes the store of the warehouse (as its edit dialog would set it).
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET StockID = '%1' WHERE SelfID = '%2'").arg(md.warehouse, md.customer)));
    w->ToolItem(QStringLiteral("tbPrice"))->trigger();
    EXPECT_EQ(answers.messages.value(1), u("成功修改所有销售金额不为0的仓库对应的往来单位！"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '%1'").arg(md.customer)).toDouble(), 66);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveLimit FROM AAAAABW WHERE ClientID = '%1'").arg(customer2)).toDouble(), 0);
}

// The ratio box: a pick and Enter confirm it, Esc gives 0 with the value read all the same.
TEST_F(StatWindows, InputComboBoxReturnsThePickedRatio)
{
    StatAnswers answers;
    bool escape = false;
    answers.other = [&](QDialog& d) {
        auto* box = dynamic_cast<TfrmEditInputCoomboBox*>(&d);
        if (!box)
            return false;
        EXPECT_EQ(box->cancel_button->isHidden(), box->Mode == 1);
        box->ComboBoxText->setCurrentIndex(box->ComboBoxText->findText(u("1.21")));
        QTest::keyClick(box->ComboBoxText, escape ? Qt::Key_Escape : Qt::Key_Return);
        return true;
    };
    double value = 0;
    EXPECT_EQ(InputComboValue(2, u("修改所有单位应收上限"), u("请输入计算比率"), {u("0.81"), u("1.21")}, value), 1);
    EXPECT_DOUBLE_EQ(value, 1.21);
    escape = true;
    value = 0;
    EXPECT_EQ(InputComboValue(1, u("比率"), u("比率"), {u("1.21")}, value), 0);
    EXPECT_DOUBLE_EQ(value, 1.21);
}

} // namespace statstest
