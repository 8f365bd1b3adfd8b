// The money query windows opened from their menu items against an in-process server whose bills
// another workstation posted, the dialogs answered through the modal hook: the cash and bank daily
// report with its adjustments and red filter, the receipt and payment journals opening their
// bills, the collection and employee receivable trees with their details, the cashiers'
// collections with their bills and the employee and yearly expenses.
#include "controls/grid/tests/HideInColumnSetup.h"
#include "queries/statistics/tests/StatWindowFixture.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/receivables/uEditCashDateReport2.h"
#include "queries/receivables/uQueryAccountWasteBook.h"
#include "queries/receivables/uQueryCashDateReport.h"
#include "queries/receivables/uQueryComeClientReceiveAnalyse.h"
#include "queries/receivables/uQueryDetailGathering.h"
#include "queries/receivables/uQueryPersonnelCharge.h"
#include "queries/receivables/uQueryPersonnelPayDetail.h"
#include "queries/receivables/uQueryPersonnelReceiveCashStat.h"
#include "queries/receivables/uQueryPersonnelReceiveDetail.h"
#include "queries/receivables/uQueryYearChargeStat.h"
#include "queries/stock/uFilterSelectType.h"
#include "server/schema/Schema.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace moneywindows {

QString u(const char* s) { return QString::fromUtf8(s); }

// The opening dialogs answered as a user confirming them: the period today to today, the filter
// dialog as it comes, the messages with OK (recorded); `custom` sees every dialog first.
class Answers {
public:
    std::function<bool(QDialog&)> custom;
    QStringList messages;
    bool cancelDates = false;

    Answers()
        : m_hook([this](QDialog& d) {
              if (custom && custom(d))
                  return;
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return (cancelDates ? dates->bthCancel : dates->btnOK)->click();
              }
              if (auto* f = qobject_cast<TfrmFilterSelectType*>(&d))
                  return f->Ok_Button->click();
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  return msg->OkBtn->click();
              }
              d.reject();
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

class MoneyWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("资金")));
        md = posttest::seedAccountSet(*db, 1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("销售部")}}, &staffClass);
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), staffClass, {{QStringLiteral("LongName"), u("张三")}}, &clerk);
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), staffClass, {{QStringLiteral("LongName"), u("李四")}}, &idle);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Another workstation: stock bought; the clerk sells for 300 with 100 paid in cash,
        // takes a receipt of 120 into Alipay and pays 50 of freight in cash.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 10, 100}}).code, 0);
        other->person = clerk;
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 300, 300}}, 100, &saleId).code, 0);
        ASSERT_NO_FATAL_FAILURE(money(171, md.customer, QStringLiteral("000010000400501"), 120));
        ASSERT_NO_FATAL_FAILURE(money(173, QString(), QStringLiteral("000040000300005"), 50));
        LoadSysParams();
        ycb::LoadSystemAccountIDs();
        openMainWindow();
        savedOpener = ycb::bills::OpenBillProc;
        ycb::bills::OpenBillProc = [this](QObject*, int type, int id, QChar, QChar mode, int, const ycb::bills::BillChangeCallback&) {
            opened << QStringLiteral("%1:%2:%3").arg(type).arg(id).arg(mode);
            return true;
        };
    }
    void TearDown() override
    {
        ycb::bills::OpenBillProc = savedOpener;
        other.reset();
        stopWorkstation();
    }
    void money(int type, const QString& partner, const QString& account, double amount)
    {
        const qint64 id = other->saveMaster(type, 3, partner, QString(), amount);
        ASSERT_GT(id, 0);
        ASSERT_GE(other->saveMoneyLine(id, type, 1001, account, partner, amount), 0);
        // An expense is paid from the header's account.
        if (type == 173)
            ASSERT_GE(other->saveMoneyLine(id, type, 1010, posttest::kCash, partner, amount), 0);
        ASSERT_EQ(other->post(id, type).code, 0);
    }
    static void key(TfrmBaseQueryForm& w, int k)
    {
        int code = k;
        w.MainGrid->OnKeyDown(w.MainGrid, code, Qt::NoModifier);
    }
    static double amount(TfrmBaseQueryForm& w, int col, int row) { return ParseFloat(cell(w, col, row)); }
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    posttest::MasterData md;
    QString staffClass, clerk, idle;
    qint64 saleId = 0;
    std::unique_ptr<posttest::BillClient> other;
    ycb::bills::OpenBillProcType savedOpener;
    QStringList opened;
};

TEST_F(MoneyWindows, CashDailyReportKeepsItsAdjustmentsAndFollowsTheRedFilter)
{
    Answers answers;
    bool cancelEdit = false;
    answers.custom = [&](QDialog& d) {
        auto* edit = qobject_cast<TfrmEditCashDateReport2*>(&d);
        if (!edit)
            return false;
        // The dialog opens with the row's adjustments.
        EXPECT_EQ(ParseFloat(edit->Ar_Edit->text()), cancelEdit ? 30 : 0);
        edit->Ar_Edit->setText(QStringLiteral("30"));
        edit->Ap_Edit->setText(QStringLiteral("12.5"));
        (cancelEdit ? edit->CloseAction : edit->OkAction)->click();
        return true;
    };
    QPointer<TfrmQueryCashDateReport> w = openItem<TfrmQueryCashDateReport>("menu_bz_490");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("现金银行经营日报表"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->Time_Label->text(), u("日期：") + today + u(" 至 ") + today);
    int cash = rowWith(*w, 1, QStringLiteral("0000100003"));
    ASSERT_GT(cash, 0);
    // Receipts 100, payments the purchase's nothing and the freight's 50: closing 50.
    EXPECT_DOUBLE_EQ(amount(*w, 4, cash), 100);
    EXPECT_DOUBLE_EQ(amount(*w, 6, cash), 50);
    EXPECT_DOUBLE_EQ(amount(*w, 3, cash) + amount(*w, 4, cash) - amount(*w, 6, cash), amount(*w, 8, cash));
    const int bank = rowWith(*w, 1, QStringLiteral("0000100004"));
    ASSERT_GT(bank, 0);
    EXPECT_TRUE(cell(*w, 0, bank).endsWith(u(" ↓")));
    EXPECT_DOUBLE_EQ(amount(*w, 4, bank), 120);

    // 修改 on the cash row: the adjustments go to the server and come back with the new closing.
    w->MainGrid->SetRow(cash);
    key(*w, Qt::Key_Return);
    cash = rowWith(*w, 1, QStringLiteral("0000100003"));
    ASSERT_GT(cash, 0);
    EXPECT_DOUBLE_EQ(amount(*w, 5, cash), 30);
    EXPECT_DOUBLE_EQ(amount(*w, 7, cash), 12.5);
    EXPECT_DOUBLE_EQ(amount(*w, 8, cash), 50 + 30 - 12.5);
    // 退出 in the dialog stores nothing.
    cancelEdit = true;
    w->MainGrid->SetRow(cash);
    w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowWith(*w, 1, QStringLiteral("0000100003")) > 0; }));
    EXPECT_DOUBLE_EQ(amount(*w, 5, rowWith(*w, 1, QStringLiteral("0000100003"))), 30);
    // 收款金额 hidden by the user through 自定义 (moved to the end): after a refresh each figure stands
    // under its caption, and 修改 opens with the row's adjustments.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(u("收款金额"));
        w->MainGrid->ShowColCustom();
    }
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    QCoreApplication::sendPostedEvents(w.data()); // the refresh it posts
    cash = rowWith(*w, 1, QStringLiteral("0000100003"));
    ASSERT_GT(cash, 0);
    const auto shown = [&](const char* caption) {
        const int pos = w->MainGrid->GetColByCaption(u(caption));
        return pos < 0 || w->MainGrid->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : w->MainGrid->Cells(pos, cash);
    };
    EXPECT_EQ(shown("收款金额"), QStringLiteral("not shown"));
    EXPECT_DOUBLE_EQ(ParseFloat(shown("应收调整金额")), 30);
    EXPECT_DOUBLE_EQ(ParseFloat(shown("付款金额")), 50);
    EXPECT_DOUBLE_EQ(ParseFloat(shown("应付调整金额")), 12.5);
    w->MainGrid->SetRow(cash);
    w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    // Only red bills: none here, so no receipts.
    choose(w->cbRedMode, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int r = rowWith(*w, 1, QStringLiteral("0000100003"));
        return r > 0 && amount(*w, 4, r) == 0;
    }));
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('|')).toStdString();
    // Esc in the grid closes the window.
    key(*w, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }));
}

TEST_F(MoneyWindows, ReceiptAndPaymentJournalsListTheirLinesAndOpenTheBills)
{
    Answers answers;
    QPointer<TfrmQueryAccountWasteBook> s = openItem<TfrmQueryAccountWasteBook>("menu_bz_713");
    ASSERT_TRUE(s);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(s->windowTitle(), u("收款流水报表【日期：") + today + u(" 至 ") + today + u("】"));
    EXPECT_EQ(s->MainGrid->GridCol(10)->Caption(), u("收款金额"));
    const int sale = rowWith(*s, 3, u("销售出库单"));
    ASSERT_GT(sale, 0);
    EXPECT_DOUBLE_EQ(amount(*s, 10, sale), 100);
    EXPECT_EQ(cell(*s, 9, sale), u("现金"));
    EXPECT_EQ(s->MainGrid->LinkGrid()->Cells(2, sale), u("不是"));
    EXPECT_GT(rowWith(*s, 9, u("支付宝")), 0);
    s->MainGrid->SetRow(sale);
    s->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("115:%1:I").arg(saleId)});
    // A row without a bill opens nothing.
    s->MainGrid->SetRow(s->MainGrid->RowCount() - 1);
    s->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(opened.size(), 1);

    QPointer<TfrmQueryAccountWasteBook> f = openItem<TfrmQueryAccountWasteBook>("menu_bz_714");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->windowTitle().startsWith(u("付款流水报表")));
    EXPECT_EQ(f->MainGrid->GridCol(10)->Caption(), u("付款金额"));
    const int freight = rowWith(*f, 9, u("现金"));
    ASSERT_GT(freight, 0);
    EXPECT_DOUBLE_EQ(amount(*f, 10, freight), 50);
    EXPECT_EQ(rowWith(*f, 9, u("支付宝")), -1);

    // A cancelled period leaves no window.
    answers.cancelDates = true;
    const auto before = windows<TfrmQueryAccountWasteBook>().size();
    window->FindItem(QStringLiteral("menu_bz_713"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int visible = 0;
    for (const auto& x : windows<TfrmQueryAccountWasteBook>())
        visible += x && x->isVisible();
    EXPECT_EQ(visible, int(before));
}

// A journal longer than its first part shows those rows at once and the rest as soon as a row
// beyond them is read: the same cells, bill links and red marks as the whole list gives.
TEST_F(MoneyWindows, ALongJournalShowsTheRowsBeyondItsFirstPartAsTheWholeListDoes)
{
    // A receipt into WeChat, reversed: its line and its red copy's are drawn red.
    const qint64 wechat = other->saveMaster(171, 3, md.customer, QString(), 40);
    ASSERT_GT(wechat, 0);
    ASSERT_GE(other->saveMoneyLine(wechat, 171, 1001, QStringLiteral("000010000400502"), md.customer, 40), 0);
    ASSERT_EQ(other->post(wechat, 171).code, 0);
    ASSERT_EQ(other->reverse(wechat).code, 0);
    Answers answers;
    struct FirstRows {
        int saved = JournalFirstRows();
        ~FirstRows() { JournalFirstRows() = saved; }
    } restore;
    QPointer<TfrmQueryAccountWasteBook> whole = openItem<TfrmQueryAccountWasteBook>("menu_bz_713");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1) << "a list shorter than its first part comes whole";
    JournalFirstRows() = 1;
    QPointer<TfrmQueryAccountWasteBook> parted = openItem<TfrmQueryAccountWasteBook>("menu_bz_713");
    ASSERT_TRUE(parted);
    const int rows = whole->QueryDataSet.RecordCount();
    ASSERT_EQ(rows, 4) << "the sale's cash, the Alipay receipt, the reversed receipt and its red copy";
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the first part alone";
    EXPECT_EQ(parted->ListRows, rows);
    int red = 0;
    for (int r = 1; r <= rows + 1; ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < whole->MainGrid->ColCount(); ++c)
            EXPECT_EQ(cell(*parted, c, r), cell(*whole, c, r)) << c;
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(parted->MainGrid->LinkGrid()->Cells(c, r), whole->MainGrid->LinkGrid()->Cells(c, r)) << c;
        EXPECT_EQ(parted->MainGrid->GetRowFontColor(r), whole->MainGrid->GetRowFontColor(r));
        red += whole->MainGrid->LinkGrid()->Cells(2, r) == u("是");
    }
    EXPECT_EQ(red, 2);
    // The bill of a row beyond the first part opens.
    parted->MainGrid->SetRow(rows);
    parted->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MoneyWindows, CollectionTreesShowClassTotalsAndOpenTheirDetails)
{
    Answers answers;
    QPointer<TfrmQueryComeClientReceiveAnalyse> w = openItem<TfrmQueryComeClientReceiveAnalyse>("menu_bz_96");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(u("职员回款分析【日期: ")));
    EXPECT_EQ(w->MainGrid->GridCol(3)->Caption(), u("回款总数"));
    // The class holds its member's collections: the sale's 100 and the receipt's 120.
    const int cls = rowWith(*w, 2, u("销售部"));
    ASSERT_GT(cls, 0);
    EXPECT_TRUE(cell(*w, 0, cls).endsWith(u(" ↓")));
    EXPECT_DOUBLE_EQ(amount(*w, 3, cls), 220);
    w->MainGrid->SetRow(cls);
    key(*w, Qt::Key_Return);
    const int zhang = rowWith(*w, 2, u("张三"));
    ASSERT_GT(zhang, 0);
    EXPECT_DOUBLE_EQ(amount(*w, 3, zhang), 220);
    EXPECT_DOUBLE_EQ(amount(*w, 3, rowWith(*w, 2, u("李四"))), 0);
    // The code column hidden by the user through 自定义 (moved to the end): up a level and down
    // again, the names and totals stand under their captions.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(w->MainGrid->GridCol(1)->Caption());
        w->MainGrid->ShowColCustom();
    }
    key(*w, Qt::Key_Escape);
    const int sales = rowWith(*w, 2, u("销售部"));
    ASSERT_GT(sales, 0);
    w->MainGrid->SetRow(sales);
    key(*w, Qt::Key_Return);
    {
        TStringExGrid* g = w->MainGrid;
        const int name = g->GetColByCaption(u("职员全名")), total = g->GetColByCaption(u("回款总数"));
        ASSERT_GE(name, 0);
        ASSERT_GE(total, 0);
        ASSERT_GT(g->GetColWidths(name), 0);
        int r = 1;
        while (r < g->RowCount() && g->Cells(name, r) != u("张三"))
            ++r;
        ASSERT_LT(r, g->RowCount());
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cells(total, r)), 220);
    }
    // 明细账 of the employee: the partners collected from.
    w->MainGrid->SetRow(zhang);
    const auto before = windows<TfrmQueryPersonnelReceiveDetail>();
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    TfrmQueryPersonnelReceiveDetail* detail = nullptr;
    for (const auto& d : windows<TfrmQueryPersonnelReceiveDetail>())
        if (!before.contains(d))
            detail = d;
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->LB_Recorder->text(), u("张三"));
    EXPECT_EQ(cell(*detail, 3, 1), QStringLiteral("220.00"));
    EXPECT_EQ(detail->MainGrid->LinkGrid()->Cells(1, 1), md.customer);
    // 单位编号 hidden by the user through 自定义 (moved to the end), then 刷新: the amount stays
    // under 金额.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(u("单位编号"));
        detail->MainGrid->ShowColCustom();
    }
    detail->RefreshMessage();
    const int money = detail->MainGrid->GetColByCaption(u("金额"));
    ASSERT_GE(money, 0);
    EXPECT_EQ(detail->MainGrid->Cells(money, 1), QStringLiteral("220.00"));
    EXPECT_EQ(detail->MainGrid->Cells(detail->MainGrid->GetColByCaption(u("单位名称")), 1),
              ycb::GetLongNameByID(QStringLiteral("AAAAABY"), md.customer));
    // Esc goes up a level, and at the top closes the window.
    key(*w, Qt::Key_Escape);
    EXPECT_GT(rowWith(*w, 2, u("销售部")), 0);
    key(*w, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }));

    // Per partner, and the list of every partner without classes.
    QPointer<TfrmQueryComeClientReceiveAnalyse> b = openItem<TfrmQueryComeClientReceiveAnalyse>("menu_bz_99");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->MainGrid->GridCol(1)->Caption(), u("单位编号"));
    b->ToolItem(QStringLiteral("tbList"))->trigger();
    EXPECT_EQ(b->ToolItem(QStringLiteral("tbList"))->text(), u("树型"));
    int listed = 0;
    for (int r = 1; r < b->MainGrid->RowCount(); ++r)
        if (!cell(*b, 0, r).isEmpty()) {
            ++listed;
            EXPECT_FALSE(cell(*b, 0, r).contains(u("↓")));
        }
    EXPECT_GE(listed, 2);
    const QString customer = ycb::GetLongNameByID(QStringLiteral("AAAAABY"), md.customer);
    EXPECT_DOUBLE_EQ(amount(*b, 3, rowWith(*b, 2, customer)), 220);
    b->ToolItem(QStringLiteral("tbList"))->trigger();
    EXPECT_EQ(b->ToolItem(QStringLiteral("tbList"))->text(), u("列表"));
}

TEST_F(MoneyWindows, EmployeeReceivablesRefuseClassesAndShowWhatAnEmployeeCarries)
{
    Answers answers;
    QPointer<TfrmQueryPersonnelPanAndReceive> w = openItem<TfrmQueryPersonnelPanAndReceive>("menu_bz_95");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(u("职员应收应付【日期:")));
    const int cls = rowWith(*w, 2, u("销售部"));
    ASSERT_GT(cls, 0);
    // The sale left 200 open and the receipt took 120 of it.
    EXPECT_DOUBLE_EQ(amount(*w, 3, cls), 80);
    w->MainGrid->SetRow(cls);
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(answers.messages, QStringList{u("不能查看某类职员的详情！")});
    key(*w, Qt::Key_Return);
    w->MainGrid->SetRow(rowWith(*w, 2, u("张三")));
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    TfrmQueryPersonnelPayDetail* detail = windows<TfrmQueryPersonnelPayDetail>().value(0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->windowTitle(), u("职员应收款详情【张三】"));
    EXPECT_DOUBLE_EQ(amount(*detail, 4, 1), 80);
    // 单位编号 hidden by the user through 自定义 (moved to the end), then read again: the amount stays
    // under 应收款金额.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(u("单位编号"));
        detail->MainGrid->ShowColCustom();
    }
    ASSERT_TRUE(detail->LoadData());
    const int owed = detail->MainGrid->GetColByCaption(u("应收款金额"));
    ASSERT_GE(owed, 0);
    EXPECT_DOUBLE_EQ(ParseFloat(detail->MainGrid->Cells(owed, 1)), 80);
    // An employee without receivables is told so and gets no window.
    w->MainGrid->SetRow(rowWith(*w, 2, u("李四")));
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(answers.messages.value(1), u("李四没有应收应付款明细，按确认后退出"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows<TfrmQueryPersonnelPayDetail>().size(), 1);
}

TEST_F(MoneyWindows, CashierCollectionsShowTheServersColumnsAndTheirBills)
{
    Answers answers;
    QPointer<TfrmQueryPersonnelReceiveCashStat> w = openItem<TfrmQueryPersonnelReceiveCashStat>("menu_bz_559");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("销售收款统计表"));
    EXPECT_FALSE(w->cbxSettle->isVisible());
    QStringList captions;
    for (int c = 3; c < w->MainGrid->ColCount(); ++c)
        captions << w->MainGrid->GridCol(c)->Caption();
    EXPECT_TRUE(captions.contains(u("收款合计")));
    EXPECT_TRUE(captions.contains(u("收款账户|现金")));
    const int total = int(captions.indexOf(u("收款合计"))) + 3;
    const int admin = rowWith(*w, 1, QStringLiteral("00000"));
    ASSERT_GT(admin, 0);
    EXPECT_DOUBLE_EQ(amount(*w, total, admin), 220);
    // Only cashiers with data.
    choose(w->cbxDataFilter, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(*w, 0, 2).isEmpty() && !cell(*w, 0, 1).isEmpty(); }));
    w->MainGrid->SetRow(1);
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    TfrmQueryDetailGathering* detail = windows<TfrmQueryDetailGathering>().value(0);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->windowTitle().startsWith(u("销售收款明细表【日期:")));
    double sum = 0;
    int bills = 0;
    for (int r = 1; r < detail->MainGrid->RowCount() && !cell(*detail, 0, r).isEmpty(); ++r, ++bills) {
        sum += amount(*detail, 5, r);
        // Numbered as listed, each row linked to its record, amounts rounded as money.
        EXPECT_EQ(cell(*detail, 0, r), QString::number(r));
        EXPECT_EQ(detail->MainGrid->LinkGrid()->Cells(1, r), QString::number(r));
        EXPECT_EQ(cell(*detail, 5, r), RoundByKindText(3, amount(*detail, 5, r)));
    }
    EXPECT_EQ(bills, 2);
    EXPECT_DOUBLE_EQ(sum, 220);
    EXPECT_DOUBLE_EQ(detail->MainGrid->GetColSumText(5).remove(u',').toDouble(), 220);
    detail->MainGrid->SetRow(rowWith(*detail, 1, u("销售出库单")));
    detail->ToolItem(QStringLiteral("tbEdit"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("115:%1:I").arg(saleId)});
}

// A cashier's detail longer than its first part shows the same rows, links and footers as the
// whole list, and the bill of a row beyond the part opens.
TEST_F(MoneyWindows, ACashierDetailInPartShowsWhatTheWholeListShows)
{
    Answers answers;
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const auto open = [&] { return QPointer<TfrmQueryDetailGathering>(ShowDetailGathering(433, QLatin1Char('S'), 0, QString(), day, day, QString())); };
    QPointer<TfrmQueryDetailGathering> whole = open();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1);
    ScopedQueryListFirstRows firstRows(1);
    QPointer<TfrmQueryDetailGathering> parted = open();
    ASSERT_TRUE(parted);
    ASSERT_EQ(whole->QueryDataSet.RecordCount(), 2);
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the first part alone";
    EXPECT_EQ(parted->ListRows, 2);
    // The footers before any row beyond the part is read.
    for (int c = 4; c <= 9; ++c)
        EXPECT_EQ(parted->MainGrid->GetColSumText(c), whole->MainGrid->GetColSumText(c)) << c;
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < whole->MainGrid->ColCount(); ++c)
            EXPECT_EQ(cell(*parted, c, r), cell(*whole, c, r)) << c;
        EXPECT_EQ(parted->MainGrid->LinkGrid()->Cells(1, r), whole->MainGrid->LinkGrid()->Cells(1, r));
    }
    for (TfrmQueryDetailGathering* w : {whole.data(), parted.data()}) {
        w->MainGrid->SetRow(2);
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], opened[0]);
}

TEST_F(MoneyWindows, EmployeeAndYearlyExpenses)
{
    Answers answers;
    QString pickId;
    answers.custom = [&](QDialog& d) {
        auto* pick = dynamic_cast<TfrmSelectBasic*>(&d);
        if (!pick)
            return false;
        ycb::TBaseRecord rec;
        rec.SelfID = pickId;
        rec.LongName = u("现金");
        pick->Picked = {rec};
        pick->Chosen = true;
        pick->accept();
        return true;
    };
    QPointer<TfrmQueryPersonnelCharge> w = openItem<TfrmQueryPersonnelCharge>("menu_bz_476");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblCaption->text(), u("职员费用统计"));
    const int cls = rowWith(*w, 2, u("销售部"));
    ASSERT_GT(cls, 0);
    EXPECT_TRUE(cell(*w, 0, cls).endsWith(u(" ↓")));
    // The clerk's freight and the cost of his sale (one of the ten bought for 100), both
    // expenses; the other clerk spent nothing.
    const double spent = 50 + 1 * (100.0 / 10);
    EXPECT_DOUBLE_EQ(amount(*w, 4, cls), spent);
    w->MainGrid->SetRow(cls);
    w->OpenRow();
    EXPECT_DOUBLE_EQ(amount(*w, 4, rowWith(*w, 2, u("张三"))), spent);
    const int idleRow = rowWith(*w, 2, u("李四"));
    ASSERT_GT(idleRow, 0);
    EXPECT_DOUBLE_EQ(amount(*w, 4, idleRow), 0);
    // A right click below the header goes back up.
    w->ClassUp();
    EXPECT_GT(rowWith(*w, 2, u("销售部")), 0);
    // 费用科目 refuses an account outside the expenses and changes nothing.
    pickId = QStringLiteral("0000100003");
    w->ToolItem(QStringLiteral("tbStock"))->trigger();
    EXPECT_EQ(answers.messages, QStringList{u("请正确选择费用科目")});
    EXPECT_EQ(w->Account_edit->text(), u("【支出类】"));
    // A double-click in the account edit asks the same.
    QTest::mouseDClick(w->Account_edit, Qt::LeftButton);
    EXPECT_EQ(answers.messages.size(), 2);

    // The year: the freight in this month's column, blank cells elsewhere.
    QPointer<TfrmQueryYearChargeStat> y = openItem<TfrmQueryYearChargeStat>("menu_bz_245");
    ASSERT_TRUE(y);
    const int freight = rowWith(*y, 1, QStringLiteral("000040000300005"));
    ASSERT_GT(freight, 0);
    const int month = QDate::currentDate().month();
    EXPECT_EQ(cell(*y, 2 + month, freight), QStringLiteral("50.00"));
    EXPECT_EQ(cell(*y, 15, freight), QStringLiteral("50.00"));
    EXPECT_TRUE(cell(*y, 2 + (month % 12) + 1, freight).isEmpty());
    EXPECT_TRUE(cell(*y, 2, freight).startsWith(QStringLiteral("    ")));
    // 科目编号 hidden by the user through 自定义 (moved to the end), then read again: the month's and
    // the year's amounts stay under their captions.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(u("科目编号"));
        y->MainGrid->ShowColCustom();
    }
    y->RefreshMessage();
    {
        const char* const months[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};
        const int row = rowWith(*y, 1, QStringLiteral("000040000300005"));
        ASSERT_GT(row, 0);
        for (const char* caption : {months[month - 1], "合计"}) {
            const int pos = y->MainGrid->GetColByCaption(u(caption));
            ASSERT_GE(pos, 0) << caption;
            EXPECT_EQ(y->MainGrid->Cells(pos, row), QStringLiteral("50.00")) << caption;
        }
    }

    // The details of every employee (the root chosen): the accounts charged.
    pickId = QStringLiteral("00000");
    QPointer<TfrmQueryPersonnelCharge> fee = openItem<TfrmQueryPersonnelCharge>("menu_bz_252");
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->lblCaption->text(), u("职员费用明细"));
    EXPECT_FALSE(fee->ToolItem(QStringLiteral("tbStock"))->isVisible());
    EXPECT_DOUBLE_EQ(amount(*fee, 3, rowWith(*fee, 1, QStringLiteral("0000400003"))), 50);
}

} // namespace moneywindows
