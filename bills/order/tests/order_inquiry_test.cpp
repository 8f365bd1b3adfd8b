// The order inquiry against an in-process server: orders typed in the order window are listed
// by delivery period and completion, completed by hand and reopened, opened, copied from a
// template and deleted, each step answered as a user answers it.
#include "bills/order/OrderBills.h"
#include "bills/order/uBill_OrderForm.h"
#include "bills/order/tests/OrderSteps.h"
#include "bills/order/uQueryOrderSee.h"
#include "bills/trade/tests/TradeFixture.h"
#include "forms/DateRangeDialog.h"
#include "core/lookup/BillTypes.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

using namespace tradetest;

namespace {

// Each test drives the order inquiry as a user would: typeOrder stores orders through the real
// order window, openInquiry answers the period dialog and returns the inquiry window, and query
// fills its list, which listed turns into comparable strings. Results are checked twice, in the
// grid and by SQL on the stored bill. Modal dialogs and messages would block, so a scoped hook or
// answer list has to be in place before the step that raises them. Windows found through shownBy
// stay open until TearDown deletes them.
class OrderInquiryTest : public TradeFixture {
protected:
    // When startTrade fails fatally, SetUp returns before the order bills are installed; gtest
    // then skips the test body but still runs TearDown.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraDD0052")));
        InstallOrderBills();
    }

    void TearDown() override
    {
        // Deleting one window may take others with it: each is looked at through a guard.
        QList<QPointer<QWidget>> windows;
        // The list is collected first and deleted afterwards, because deleting a widget changes
        // what topLevelWidgets returns.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBillOrderForm*>(w) || qobject_cast<TfrmQueryOrderSee*>(w))
                windows << QPointer<QWidget>(w);
        for (const QPointer<QWidget>& w : windows)
            if (w) {
                // With delete-on-close cleared, a close during teardown cannot schedule a second
                // deletion of the window deleted here.
                w->setAttribute(Qt::WA_DeleteOnClose, false);
                if (auto* f = qobject_cast<TfrmBillOrderForm*>(w.data()))
                    f->KeepOpen = false;
                delete w.data();
            }
        // The base fixture is torn down last, when no order or inquiry window is left.
        TradeFixture::TearDown();
    }

    // The visible window of class T that `step` brings up.
    template <class T>
    static T* shownBy(const std::function<void()>& step)
    {
        // The snapshot holds every top-level widget, hidden ones too, so a window that existed
        // before the step is never returned, even if the step merely shows it again. The result is
        // null when nothing new of class T is visible, which callers check with ASSERT_TRUE.
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        step();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && !before.contains(w))
                return t;
        return nullptr;
    }

    // An order typed and stored in the order window: partner, delivery date, one goods row.
    void typeOrder(int type, const QString& partner, const QString& deliver, double qty, bool asTemplate = false)
    {
        // The ASSERTs here only leave this helper, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. An empty partner leaves the partner field
        // untouched, as for the template of type 107.
        TfrmBillOrderForm* f = OpenOrderBill(type, 0, QLatin1Char('B'), QLatin1Char('E'));
        ASSERT_TRUE(f);
        if (!partner.isEmpty())
            pick(f->Client_Edit, partner);
        f->Edit_ToDate->setText(deliver);
        ordersteps::codeIntoRow(*f, 1, goodsCode(0));
        f->MainGrid->SetGridCell(ordcol::Qty, 1, QString::number(qty));
        ScopedMessageAnswers none;
        (asTemplate ? f->tbDraft : f->tbSave)->trigger();
        // Saving as a template reports one message and posting an order reports none; any other
        // text, such as a refused save, fails here. The form then stays open and is deleted in
        // TearDown.
        ASSERT_EQ(none.texts(), asTemplate ? QStringList{QStringLiteral("草稿保存成功！")} : QStringList()) << none.texts().join(u'|').toStdString();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        delete f;
    }

    // The inquiry for `billType`, the period dialog answered with the period.
    TfrmQueryOrderSee* openInquiry(int billType, const QString& from, const QString& to)
    {
        // The hook must exist before ShowOrderInquiry runs, as the period dialog is answered from
        // inside that call. It ignores dialogs of other classes and lives until the return
        // expression has been evaluated.
        ScopedModalHook period([&](QDialog& d) {
            if (auto* w = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                w->dtpStartDate->setDate(QDate::fromString(from, Qt::ISODate));
                w->dtpEndDate->setDate(QDate::fromString(to, Qt::ISODate));
                w->btnOK->click();
            }
        });
        return shownBy<TfrmQueryOrderSee>([billType] {
            EXPECT_EQ(ShowOrderInquiry(billType == 221 ? 405 : 497, QLatin1Char('Q'), billType, 0, QString(), 0, QString()), 0);
        });
    }

    // The listed rows as "订单 partner|delivery|done|type name".
    static QStringList listed(TfrmQueryOrderSee& q)
    {
        QStringList rows;
        // Grid rows count from 1 to RowCount. A sales order for C01 due on 2030-03-10 and still
        // open reads "客户甲|2030-03-10|否|销售订货单".
        for (int r = 1; r <= q.RowCount; ++r)
            rows << QStringList{q.MainGrid->GetGridCell(3, r), q.MainGrid->GetGridCell(5, r), q.MainGrid->GetGridCell(6, r),
                                q.MainGrid->GetGridCell(9, r)}
                        .join(u'|');
        return rows;
    }

    static void query(TfrmQueryOrderSee& q) { q.sbStartQuery->trigger(); }

    // Any column can be searched, not only the partner's: the delete test passes 5 to find a
    // delivery date. The first match wins; without one the failure is recorded, the test goes on
    // and the current row stays as it was.
    static void selectRow(TfrmQueryOrderSee& q, int partnerCol, const QString& partner)
    {
        for (int r = 1; r <= q.RowCount; ++r)
            if (q.MainGrid->GetGridCell(partnerCol, r) == partner) {
                q.MainGrid->SetRow(r);
                return;
            }
        ADD_FAILURE() << "no row of " << partner.toStdString();
    }
};

TEST_F(OrderInquiryTest, ListsTheOpenOrdersOfThePeriodAndCompletesThemByHand)
{
    ASSERT_NO_FATAL_FAILURE(typeOrder(114, QStringLiteral("C01"), QStringLiteral("2030-03-10"), 2));
    ASSERT_NO_FATAL_FAILURE(typeOrder(111, QStringLiteral("S01"), QStringLiteral("2030-03-20"), 5));
    ASSERT_NO_FATAL_FAILURE(typeOrder(114, QStringLiteral("C01"), QStringLiteral("2030-05-01"), 1)); // outside the period
    // Its date lies inside the period, so its absence from the first list shows that templates are
    // kept apart, not that the dates dropped it.
    ASSERT_NO_FATAL_FAILURE(typeOrder(107, QString(), QStringLiteral("2030-03-15"), 1, true));       // a template

    TfrmQueryOrderSee* q = openInquiry(0, QStringLiteral("2030-03-01"), QStringLiteral("2030-03-31"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("询价订货查询【日期:2030-03-01至2030-03-31】"));
    EXPECT_TRUE(q->cbxBillType->isVisible());
    EXPECT_EQ(q->cbxFiltrate->currentIndex(), 1);
    EXPECT_EQ(q->RowCount, 0) << "the list loads on 查询";
    query(*q);
    EXPECT_EQ(listed(*q), (QStringList{QStringLiteral("客户甲|2030-03-10|否|销售订货单"), QStringLiteral("供应商乙|2030-03-20|否|进货订货单")}));

    // 完成 on the sales order: asked once, stored by the server, told with the count.
    selectRow(*q, 3, QStringLiteral("客户甲"));
    {
        // Two answers are queued because the button raises two messages: the question, then the
        // count.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        q->ToolItem(QStringLiteral("tbCommit"))->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("强制完成后不可再恢复，是否将选中的单据中的订单全部设为完成状态？"),
                                                QStringLiteral("选中的单据中，有[1]张单据完成成功，请确认！")}));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT UserOver FROM AAAAABJ WHERE BillType = 114 AND ToDate = '2030-03-10'")).toInt(), 1);
    // The row changes to 是 in place; it leaves the list only with the next query, since the filter
    // still asks for open orders.
    EXPECT_EQ(q->MainGrid->GetGridCell(6, 1), QStringLiteral("是"));
    query(*q);
    EXPECT_EQ(listed(*q), QStringList{QStringLiteral("供应商乙|2030-03-20|否|进货订货单")});

    // The completed ones; 反完成 gives the order back.
    q->cbxFiltrate->setCurrentIndex(2);
    // Called directly, so the step does not depend on which combo box signal is connected to the
    // handler.
    q->cbxFiltrateChange();
    query(*q);
    ASSERT_EQ(listed(*q), QStringList{QStringLiteral("客户甲|2030-03-10|是|销售订货单")});
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        q->ToolItem(QStringLiteral("tbRed"))->trigger();
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("选中的单据中，有[1]张单据设为非完成成功，请确认！"));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT UserOver FROM AAAAABJ WHERE BillType = 114 AND ToDate = '2030-03-10'")).toInt(), 0);
    // 反完成 on a row already open calls nothing and counts none.
    {
        // The list was not queried again, so the order just reopened is still the row acted on.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        q->ToolItem(QStringLiteral("tbRed"))->trigger();
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("选中的单据中，有[0]张单据设为非完成成功，请确认！"));
    }

    // The type filter and the templates.
    q->cbxFiltrate->setCurrentIndex(0);
    // Both orders of the period are open again by now, so only the type filter can leave out the
    // sales order.
    q->cbxBillType->setCurrentIndex(3);
    q->cbxFiltrateChange();
    query(*q);
    EXPECT_EQ(listed(*q), QStringList{QStringLiteral("供应商乙|2030-03-20|否|进货订货单")});
    q->cbxBillType->setCurrentIndex(0);
    q->cbxFiltrateChange();
    q->cbxIsTemplate->setCurrentIndex(1);
    query(*q);
    // The template was typed without a partner, hence the empty text before the first bar.
    EXPECT_EQ(listed(*q), QStringList{QStringLiteral("|2030-03-15|否|销售报价单")});
}

TEST_F(OrderInquiryTest, OpensCopiesAndDeletesTheChosenOrder)
{
    ASSERT_NO_FATAL_FAILURE(typeOrder(114, QStringLiteral("C01"), QStringLiteral("2030-03-10"), 2));
    ASSERT_NO_FATAL_FAILURE(typeOrder(114, QStringLiteral("C01"), QStringLiteral("2030-03-12"), 4, true));
    TfrmQueryOrderSee* q = openInquiry(0, QStringLiteral("2030-03-01"), QStringLiteral("2030-03-31"));
    ASSERT_TRUE(q);
    query(*q);
    ASSERT_EQ(q->RowCount, 1);
    // The template is not stored with Draft = 0, so this finds the one posted order.
    const qint64 order = one(QStringLiteral("SELECT BillID FROM AAAAABJ WHERE Draft = 0")).toLongLong();

    // 修改 opens the order in its window.
    q->MainGrid->SetRow(1);
    TfrmBillOrderForm* opened = shownBy<TfrmBillOrderForm>([q] {
        ScopedMessageAnswers none;
        q->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->BillID, int(order));
    EXPECT_EQ(opened->Cell(ordcol::Qty, 1), QStringLiteral("2"));

    // A delivered order opens for viewing only, after the message.
    db->exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 1 WHERE BillID = %1").arg(order));
    // The window from the first 修改 is still open and part of the snapshot, so this must be a
    // second window.
    TfrmBillOrderForm* viewed = shownBy<TfrmBillOrderForm>([q] {
        ScopedMessageAnswers answers;
        q->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("订单不存在或订单已经执行，您不能修改，只能查看订单。")});
    });
    ASSERT_TRUE(viewed);
    EXPECT_EQ(viewed->OpenMode, QLatin1Char('I'));
    EXPECT_FALSE(viewed->tbSave->isEnabled());
    // Takes the pretended delivery back, so the later steps work on an undelivered order again.
    db->exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 0 WHERE BillID = %1").arg(order));

    // 模版开单 from the template: a new order with its rows; posting it reloads the list.
    q->cbxIsTemplate->setCurrentIndex(1);
    query(*q);
    ASSERT_EQ(q->RowCount, 1);
    q->MainGrid->SetRow(1);
    TfrmBillOrderForm* copy = shownBy<TfrmBillOrderForm>([q] { q->ToolItem(QStringLiteral("tbAdd"))->trigger(); });
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->BillID, 0);
    EXPECT_EQ(copy->Cell(ordcol::Qty, 1), QStringLiteral("4"));
    // The inquiry goes back to orders before the post, so the reload counts the original and the
    // copy, not the template.
    q->cbxIsTemplate->setCurrentIndex(0);
    {
        ScopedMessageAnswers none;
        copy->tbSave->trigger();
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(q->RowCount, 2) << "the inquiry reloads after the post";

    // 删除: cancelled, then confirmed.
    selectRow(*q, 5, QStringLiteral("2030-03-10"));
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        q->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("订单删除后将不能被恢复，确定要删除吗？")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 1);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        q->ToolItem(QStringLiteral("tbDel"))->trigger();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = %1").arg(order)).toInt(), 0);
    // The list shrinks from 2 to 1 without another query; the posted copy remains.
    EXPECT_EQ(q->RowCount, 1);
}

TEST_F(OrderInquiryTest, RequisitionInquiryListsOnlyRequisitions)
{
    // A shop of the firm requests goods.
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "M01"}, {"LongName", "门店一"}, {"isClient", 5}});
    ASSERT_NO_FATAL_FAILURE(typeOrder(221, QStringLiteral("M01"), QStringLiteral("2030-03-10"), 3));
    // Same date and also open, so only the bill type can keep this order out of the list.
    ASSERT_NO_FATAL_FAILURE(typeOrder(114, QStringLiteral("C01"), QStringLiteral("2030-03-10"), 2));
    TfrmQueryOrderSee* q = openInquiry(221, QStringLiteral("2030-03-01"), QStringLiteral("2030-03-31"));
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->windowTitle().startsWith(QStringLiteral("门店请货单查询")));
    EXPECT_FALSE(q->cbxBillType->isVisible());
    query(*q);
    EXPECT_EQ(listed(*q), QStringList{QStringLiteral("门店一|2030-03-10|否|") + ycb::GetBillTypeName(221)});

    // A cancelled period closes the window before it shows.
    ScopedModalHook cancel([](QDialog& d) {
        if (auto* w = qobject_cast<TfrmSelectDateWindow*>(&d))
            w->bthCancel->click();
    });
    const int before = int(QApplication::topLevelWidgets().size());
    EXPECT_EQ(ShowOrderInquiry(497, QLatin1Char('Q'), 0, 0, QString(), 0, QString()), 0);
    QCoreApplication::processEvents();
    // Compared with "at most", since processing events may also remove other windows; what matters
    // is that none was added.
    EXPECT_LE(int(QApplication::topLevelWidgets().size()), before);
}

} // namespace
