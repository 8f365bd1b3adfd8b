// 销售单据统计 and 商品明细汇总表 as a user drives them from the menu: the period and the customer
// asked, the sales bills with what is settled and open, a state filter, bills ticked and their
// goods summed for the invoice.
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "queries/statistics/uQuerySellBillStat.h"
#include "queries/statistics/uQueryWareSellBillDetail.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace invoicingwin {

QString u(const char* s) { return QString::fromUtf8(s); }

// Bills go in through a separate client session, so the windows under test list documents that
// their own workstation did not enter.
class InvoicingWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function only returns from that function, so without this
        // wrapper the set-up would carry on after a failed start.
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("开票")));
        md = posttest::seedAccountSet(*db, 2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // The purchase brings in 50 of each goods, well above the 3 of each that the two sales
        // take together.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 50, 5, 250}, {md.goods[1], 50, 2, 100}}).code, 0);
        // Open: 32 with 10 paid; settled: 10 paid in full.
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 2, 10, 20}, {md.goods[1], 3, 4, 12}}, 10).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 10).code, 0);
        openMainWindow();
    }
    void TearDown() override
    {
        // The client talks over a session opened from srv, so it is released before the
        // workstation is stopped.
        other.reset();
        stopWorkstation();
    }
    // A row counts only when both LinkGrid column 2 and the shown column 0 hold text; rows blank
    // in either, and row 0, are left out.
    static int billRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            n += !w.MainGrid->LinkGrid()->Cells(2, r).isEmpty() && !cell(w, 0, r).isEmpty();
        return n;
    }

    // The period of today, the customer 客户甲 picked, messages confirmed into `messages`.
    static TModalHook answers(QStringList* messages)
    {
        // The hook keeps only the pointer, so the caller's list must outlive it.
        return [messages](QDialog& d) {
            if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                EXPECT_EQ(dates->windowTitle(), u("商品开票查询"));
                dates->dtpStartDate->setDate(QDate::currentDate());
                dates->dtpEndDate->setDate(QDate::currentDate());
                return dates->btnOK->click();
            }
            if (auto* c = qobject_cast<TfrmQuerySellBillCondition*>(&d)) {
                // The customer picker opens inside this call and is answered by the
                // TfrmSelectBasic branch of the same hook, so the customer is set before btnOk is
                // clicked.
                c->edtCustomerButtonClick();
                return c->btnOk->click();
            }
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                    if (s->MainGrid->GetGridCell(3, r) == u("客户甲")) {
                        s->MainGrid->SetRow(r);
                        return QTest::keyClick(s->MainGrid, Qt::Key_Return);
                    }
                // Without the customer in the list the picker is cancelled, and the check of
                // lab_dw in the test then shows it.
                return s->reject();
            }
            if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                *messages << msg->Text();
                return msg->OkBtn->click();
            }
            // Any other dialog is cancelled, so an unexpected one cannot leave the test waiting.
            d.reject();
        };
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> other;
};

TEST_F(InvoicingWindows, BillsTickedAndSummedForTheInvoice)
{
    QStringList messages;
    ScopedModalHook hook(answers(&messages));
    QPointer<TfrmQuerySellBillStat> w = openItem<TfrmQuerySellBillStat>("menu_bz_469");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lab_dw->text(), u("客户甲"));
    ASSERT_EQ(billRows(*w), 2);
    // The first bill comes to 20 + 12 = 32; 10 was paid with it, which leaves 32 - 10 = 22 open.
    EXPECT_EQ(cell(*w, 5, 1).toDouble(), 32.0);
    EXPECT_EQ(cell(*w, 9, 1).toDouble(), 10.0);
    EXPECT_EQ(cell(*w, 10, 1).toDouble(), 22.0);
    EXPECT_EQ(cell(*w, 11, 1), QStringLiteral("0"));
    // The state filter refills from the rows held.
    struct State {
        int item, rows;
        double first;
    } states[] = {{1, 1, 32}, {2, 1, 10}, {0, 2, 32}};
    // The last state, item 0, brings both bills back, which the ticking below relies on.
    for (const State& s : states) {
        w->cbInvoiceState->setCurrentIndex(s.item);
        // Setting the index from code does not emit activated, so the signal a user's choice would
        // send is emitted by hand.
        emit w->cbInvoiceState->activated(s.item);
        EXPECT_EQ(billRows(*w), s.rows) << s.item;
        EXPECT_EQ(cell(*w, 5, 1).toDouble(), s.first) << s.item;
    }

    // Nothing ticked: the message, no summary.
    w->tbCommitClick();
    EXPECT_EQ(messages.last(), u("请选择单据再试!"));
    EXPECT_TRUE(windows<TfrmQueryWareSellBillDetail>().isEmpty());
    // 全选, then one cleared by a double click: the summary of the open bill's goods.
    w->cbSelect->setCurrentIndex(0);
    emit w->cbSelect->activated(0);
    // Row 6 lies below the two bills: ticking all must leave a blank row without a mark.
    EXPECT_EQ(cell(*w, 11, 6), QString());
    // The double click acts on the current row, so the row is set first; this clears the settled
    // bill and leaves only the open one ticked.
    w->MainGrid->SetRow(2);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(cell(*w, 11, 2), QStringLiteral("0"));
    EXPECT_EQ(w->tbCommitClick(), 1);
    QPointer<TfrmQueryWareSellBillDetail> s = windows<TfrmQueryWareSellBillDetail>().value(0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lab_dw->text(), u("客户甲"));
    const int g1 = rowWith(*s, 1, u("商品1"));
    ASSERT_GT(g1, 0);
    // Goods 1 was sold 2 on the open bill and 1 on the settled one, so 3 here would mean the
    // cleared bill was still summed.
    EXPECT_EQ(cell(*s, 6, g1).toDouble(), 2.0);
    EXPECT_EQ(cell(*s, 7, g1).toDouble(), 10.0);
    EXPECT_EQ(cell(*s, 8, g1).toDouble(), 20.0);
    EXPECT_EQ(cell(*s, 8, rowWith(*s, 1, u("商品2"))).toDouble(), 12.0);
    // 反选 and a second run under a new key: only the settled bill's goods.
    w->cbSelect->setCurrentIndex(2);
    // Inverting turns the ticks 1, 0 into 0, 1.
    emit w->cbSelect->activated(2);
    // The first summary is still open, so the second is found as the window absent from this list.
    const auto before = windows<TfrmQueryWareSellBillDetail>();
    EXPECT_EQ(w->tbCommitClick(), 1);
    QPointer<TfrmQueryWareSellBillDetail> second;
    for (const auto& x : windows<TfrmQueryWareSellBillDetail>())
        if (!before.contains(x))
            second = x;
    ASSERT_TRUE(second);
    EXPECT_EQ(cell(*second, 6, rowWith(*second, 1, u("商品1"))).toDouble(), 1.0);
    EXPECT_EQ(rowWith(*second, 1, u("商品2")), -1);
}

// A list longer than its first part shows what the whole list shows, the footers before any row
// beyond it is read; the state filter lists from the whole list, and 全选 ticks every bill.
TEST_F(InvoicingWindows, AListInPartShowsWhatTheWholeListShows)
{
    QStringList messages;
    ScopedModalHook hook(answers(&messages));
    QPointer<TfrmQuerySellBillStat> whole = openItem<TfrmQuerySellBillStat>("menu_bz_469");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->ListRows, -1);
    const auto texts = [](TfrmQuerySellBillStat& w) { return gridalltexts::allTexts(*w.MainGrid, true); };
    const auto footers = [](TfrmQuerySellBillStat& w) {
        QStringList out;
        for (int c = 0; c < w.MainGrid->ColCount(); ++c)
            out << w.MainGrid->GetColSumText(c);
        return out;
    };
    const auto choose = [](TfrmQuerySellBillStat& w, QComboBox* box, int item) {
        box->setCurrentIndex(item);
        emit box->activated(item);
    };
    const QStringList all = texts(*whole), wholeFooters = footers(*whole);
    // Keeps the footer comparison below from passing on two blank totals.
    EXPECT_NE(wholeFooters[whole->MainGrid->GetColByColIndex(5)], QString());
    choose(*whole, whole->cbInvoiceState, 1);
    const QStringList open = texts(*whole);
    // The filter goes back to all bills before ticking, so that the ticked texts cover both.
    choose(*whole, whole->cbInvoiceState, 0);
    choose(*whole, whole->cbSelect, 0);
    const QStringList ticked = texts(*whole);
    whole->close();

    // Set only after the whole list was read; with a first part of one row, two bills are enough
    // to make a list in part.
    ScopedQueryListFirstRows firstRows(1);
    // Each step opens a new window, since rows fetched by one step would spoil the record count
    // checked in the next.
    for (const int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        QPointer<TfrmQuerySellBillStat> parted = openItem<TfrmQuerySellBillStat>("menu_bz_469");
        ASSERT_TRUE(parted && parted != whole);
        // The list already knows its 2 rows while the data set holds just 1.
        EXPECT_EQ(parted->ListRows, 2);
        EXPECT_EQ(footers(*parted), wholeFooters);
        // Must come before texts, which reads every row and so pulls in the rest.
        EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the footers fetched nothing";
        if (step == 1)
            choose(*parted, parted->cbInvoiceState, 1);
        if (step == 2)
            choose(*parted, parted->cbSelect, 0);
        EXPECT_EQ(gridalltexts::differences(texts(*parted), step == 0 ? all : step == 1 ? open : ticked), "");
        parted->close();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InvoicingWindows, ARefusedPeriodClosesTheWindow)
{
    ScopedModalHook hook([](QDialog& d) { d.reject(); });
    EXPECT_EQ(ShowSellBillStat(483, QString()), nullptr);
}

} // namespace invoicingwin
