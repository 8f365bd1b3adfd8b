// 委托结算统计 and 受托结算统计 as a user drives them from the menu: the goods consigned to an agent
// that another workstation posted, the classes summing their goods, the levels walked down and
// up, the settlement filter, the bill lines with a reversed bill and the flat list.
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uFilterSelsConsignment.h"
#include "queries/statistics/uQueryInvoice.h"
#include "queries/statistics/uQueryInvoiceDetail.h"
#include "queries/statistics/uQueryaddtionLine.h"
#include "queries/stock/uSelectCheckedType.h"
#include "server/schema/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace consignsettlewin {

QString u(const char* s) { return QString::fromUtf8(s); }

class ConsignmentSettleWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("代销")));
        md = posttest::seedAccountSet(*db, 2);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("配件类")}}, &parts);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parts, {{QStringLiteral("LongName"), u("机油")}}, &oil);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parts, {{QStringLiteral("LongName"), u("滤芯")}}, &filter);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {oil, 20, 5, 100}, {filter, 20, 2, 40}}).code, 0);
        // To the agent: goods 1 4 at 10, oil 3 at 20, filter 2 at 6 (all settled); one goods 1
        // settled, one back; a delivery reversed.
        ASSERT_EQ(other->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {oil, 3, 20, 60}, {filter, 2, 6, 12}}).code, 0);
        ASSERT_EQ(other->sendBill(152, md.customer, QString(), {{md.goods[0], 1, 10, 10}, {filter, 2, 6, 12}}).code, 0);
        ASSERT_EQ(other->sendBill(153, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(other->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 2, 10, 20}}, 0, &reversed).code, 0);
        ASSERT_EQ(other->reverse(reversed).code, 0);
        openMainWindow();
    }
    void TearDown() override
    {
        other.reset();
        stopWorkstation();
    }
    static void pick(QComboBox* box, int item)
    {
        box->setCurrentIndex(item);
        emit box->activated(item);
    }

    posttest::MasterData md;
    QString parts, oil, filter;
    std::unique_ptr<posttest::BillClient> other;
};

TEST_F(ConsignmentSettleWindows, ClassesSumTheirGoodsAndOpenTheirLines)
{
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSelsConsignment*>(&d)) {
            EXPECT_EQ(f->windowTitle(), u("委托代销查询选择"));
            // An end before the start keeps the dialog open with its message.
            f->StartDate->setDate(QDate::currentDate().addDays(1));
            f->EndDate->setDate(QDate::currentDate());
            f->cmdEnsure->click();
            EXPECT_TRUE(f->isVisible());
            f->StartDate->setDate(QDate::currentDate());
            return f->cmdEnsure->click();
        }
        if (auto* s = qobject_cast<TfrmSelectCheckedType*>(&d)) {
            s->rbSome->setChecked(true);
            return s->cmdEnsure->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    });
    QPointer<TfrmQueryInvoice> w = openItem<TfrmQueryInvoice>("menu_bz_223");
    ASSERT_TRUE(w);
    EXPECT_EQ(messages, QStringList{u("起始日期应小于截止日期！")});
    EXPECT_EQ(w->windowTitle(), u("委托代销统计"));
    const int cls = rowWith(*w, 2, u("配件类")), g1 = rowWith(*w, 2, u("商品1"));
    ASSERT_GT(cls, 0);
    ASSERT_GT(g1, 0);
    EXPECT_TRUE(cell(*w, 0, cls).endsWith(u(" ↓")));
    // Goods 1: 4 (+2 and its red copy) delivered, 1 back, 1 settled, 2 held.
    struct Expect {
        int row, col;
        double value;
    } expects[] = {{g1, 5, 4}, {g1, 8, 1}, {g1, 10, 1}, {g1, 13, 2}, {g1, 14, 20},
                   // The class: oil and filter summed; its average is amount over quantity.
                   {cls, 5, 5}, {cls, 7, 72}, {cls, 6, 14.4}, {cls, 10, 2}, {cls, 13, 3}};
    for (const Expect& e : expects)
        EXPECT_DOUBLE_EQ(cell(*w, e.col, e.row).toDouble(), e.value) << e.row << "/" << e.col;

    // Down into the class, the settlement filter on that level, and up again.
    w->MainGrid->SetRow(cls);
    w->tbSelectClick();
    EXPECT_EQ(w->CurrentClass, parts);
    EXPECT_GT(rowWith(*w, 2, u("机油")), 0);
    pick(w->cbFilter, 2); // settled: the filter only
    EXPECT_EQ(rowWith(*w, 2, u("机油")), -1);
    EXPECT_GT(rowWith(*w, 2, u("滤芯")), 0);
    pick(w->cbFilter, 1); // not settled: the oil only
    EXPECT_GT(rowWith(*w, 2, u("机油")), 0);
    EXPECT_EQ(rowWith(*w, 2, u("滤芯")), -1);
    pick(w->cbFilter, 0);
    w->ClassLevelUp();
    EXPECT_EQ(w->CurrentClass, QStringLiteral("00000"));

    // The bill lines of goods 1: the reversed delivery and its copy in red, hidden on request.
    w->MainGrid->SetRow(rowWith(*w, 2, u("商品1")));
    w->tbDetailClick();
    QPointer<TfrmQueryInvoiceDetail> d = windows<TfrmQueryInvoiceDetail>().value(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), u("委托代销查询明细"));
    int lines = 0, red = 0;
    for (int r = 1; r < d->MainGrid->RowCount(); ++r)
        if (!cell(*d, 0, r).isEmpty()) {
            ++lines;
            red += d->MainGrid->GetRowFontColor(r) == QColor(Qt::red);
        }
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(red, 2);
    pick(d->ComboBoxSet, 1);
    EXPECT_EQ(rowWith(*d, 0, QStringLiteral("4")), -1);
    EXPECT_GT(rowWith(*d, 0, QStringLiteral("3")), 0);

    // The list of the class: its goods only.
    w->MainGrid->SetRow(rowWith(*w, 2, u("配件类")));
    w->tbListClick();
    QPointer<TfrmQueryAddtionLine> list = windows<TfrmQueryAddtionLine>().value(0);
    ASSERT_TRUE(list);
    EXPECT_GT(rowWith(*list, 2, u("机油")), 0);
    EXPECT_EQ(rowWith(*list, 2, u("商品1")), -1);
    EXPECT_EQ(rowWith(*list, 2, u("配件类")), -1);
    pick(list->cbFilter, 2);
    EXPECT_FALSE(list->ckbFilterZero->isEnabled());
    EXPECT_EQ(rowWith(*list, 2, u("机油")), -1);
    EXPECT_GT(rowWith(*list, 2, u("滤芯")), 0);
    pick(list->cbFilter, 0);
    EXPECT_TRUE(list->ckbFilterZero->isChecked());
    EXPECT_GT(rowWith(*list, 2, u("机油")), 0);

    // Esc at the top level closes the window.
    w->ClassLevelUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }));
}

TEST_F(ConsignmentSettleWindows, ReceivedGoodsWithoutTheCostRightAndNoLines)
{
    ASSERT_EQ(other->sendBill(155, md.supplier, md.warehouse, {{md.goods[1], 5, 8, 40}}).code, 0);
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSelsConsignment*>(&d)) {
            f->StartDate->setDate(QDate::currentDate());
            f->EndDate->setDate(QDate::currentDate());
            return f->cmdEnsure->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    });
    restrictRights({450, 591});
    ASSERT_TRUE(ShowConsignmentSettleStat(450, 2, QString(), QString(), QString()));
    QPointer<TfrmQueryInvoice> w = windows<TfrmQueryInvoice>().value(0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("受托代销统计"));
    EXPECT_EQ(w->MainGrid->ColCount(), 15);
    const int g2 = rowWith(*w, 2, u("商品2"));
    ASSERT_GT(g2, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 5, g2).toDouble(), 5.0);
    for (int c : {6, 7, 14})
        EXPECT_EQ(cell(*w, c, g2), QStringLiteral("...")) << c;
    // A goods without lines: the message, no window.
    EXPECT_FALSE(ShowConsignmentDetail(QDate::currentDate().toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate), QString(),
                                       QString(), QStringLiteral("9999900003"), md.goods[0], 2, QString()));
    EXPECT_EQ(messages.last(), u("该类商品无明细！"));
}

} // namespace consignsettlewin
