// 代收货款查询 as a user drives it: opened from its menu item against an in-process server whose
// sales bills marked for collection another workstation posted; the proposed period, the
// filters by state, the cleared customer and the bill opened from a row.
#include "bills/framework/BillOpener.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "queries/money/uFilterReplaceReceive.h"
#include "queries/money/uQueryReplaceReceive.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "server/schema/Schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace collectondeliverywin {

QString u(const char* s) { return QString::fromUtf8(s); }

class CollectOnDelivery : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("代收")));
        md = posttest::seedAccountSet(*db, 1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAACL"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("顺风物流")}}, &carrier);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("客户丙")}}, &other);
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        ASSERT_EQ(bills->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}}).code, 0);
        // Open: 20 of goods and 5 of freight, 8 paid; cleared: 20 paid in full; overpaid: 30 paid.
        open = sale(md.customer, 5, 8);
        sale(other, 0, 20);
        sale(other, 0, 30);
        openMainWindow();
    }
    void TearDown() override
    {
        bills.reset();
        stopWorkstation();
    }

    qint64 sale(const QString& partner, double carriage, double paid)
    {
        QVariantList m = bills->masterArgs(115, 3, partner, md.warehouse, 20 + carriage);
        m[36] = carrier;
        m[50] = 1;
        const qint64 id = bills->call(1006, m).last().toLongLong();
        EXPECT_GE(bills->saveGoodsLine(id, 115, partner, md.warehouse, {md.goods[0], 2, 10, 20}), 0);
        if (carriage > 0)
            EXPECT_GE(bills->saveMoneyLine(id, 115, 1014, QStringLiteral("0000100005"), partner, carriage), 0);
        EXPECT_GE(bills->saveMoneyLine(id, 115, 1010, posttest::kCash, partner, paid), 0);
        EXPECT_EQ(bills->post(id, 115).code, 0);
        return id;
    }
    static int filledRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !cell(w, 0, n + 1).isEmpty())
            ++n;
        return n;
    }

    posttest::MasterData md;
    QString carrier, other;
    qint64 open = 0;
    std::unique_ptr<posttest::BillClient> bills;
};

// The first query proposes the last seven days; every marked bill is listed, 未清 keeps the open
// one, 已清 the cleared one, the overpaid bill only under 全部; 查看单据 opens the bill.
TEST_F(CollectOnDelivery, TheBillsByStateFromTheMenu)
{
    QString from, to;
    bool cancel = false;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterReplaceReceive*>(&d)) {
            from = f->dtpDateFrom->date().toString(Qt::ISODate);
            to = f->dtpDateTo->date().toString(Qt::ISODate);
            return (cancel ? f->btnCancel : f->btnOK)->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d))
            return msg->OkBtn->click();
        d.reject();
    });
    QPointer<TfrmQueryReplaceReceive> w = openItem<TfrmQueryReplaceReceive>("menu_bz_539");
    ASSERT_TRUE(w);
    EXPECT_EQ(from, QDate::currentDate().addDays(-7).toString(Qt::ISODate));
    EXPECT_EQ(to, QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(w->windowTitle(), u("代收货款查询表【日期:") + from + u("至") + to + u("】"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    ASSERT_EQ(filledRows(*w), 3);
    const int row = rowWith(*w, 2, u("客户甲"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(*w, 4, row), u("顺风物流"));
    const double amounts[] = {20, 5, 25, 8, 17};
    for (int c = 7; c <= 11; ++c)
        EXPECT_EQ(cell(*w, c, row).toDouble(), amounts[c - 7]) << c;
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, row), QString::number(open));
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(2, row), u("115"));

    const struct {
        int index;
        int rows;
    } states[] = {{2, 1}, {1, 1}, {0, 3}};
    for (const auto& s : states) {
        w->cbxShowMode->setCurrentIndex(s.index);
        emit w->cbxShowMode->activated(s.index);
        QTRY_COMPARE(filledRows(*w), s.rows);
    }
    w->cbxShowMode->setCurrentIndex(2);
    emit w->cbxShowMode->activated(2);
    QTRY_COMPARE(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("客户甲"));

    // 查看单据 (and a double click) open the row's bill to view.
    QList<std::pair<int, qint64>> openedBills;
    const ycb::bills::OpenBillProcType saved = ycb::bills::OpenBillProc;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        EXPECT_EQ(mode, QLatin1Char('I'));
        openedBills.append({type, id});
        return true;
    };
    w->MainGrid->SetRow(1);
    w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    w->MainGrid->SetRow(5);
    w->MainGrid->OnDblClick(w->MainGrid);
    ycb::bills::OpenBillProc = saved;
    EXPECT_EQ(openedBills, (QList<std::pair<int, qint64>>{{115, open}}));

    // Cancelling the first conditions leaves an empty window open.
    cancel = true;
    QPointer<TfrmQueryReplaceReceive> empty = ShowCollectionOnDelivery(563, QString());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(filledRows(*empty), 0);
}

// A customer chosen and then cleared before 确认 gives no customer condition.
TEST_F(CollectOnDelivery, AClearedCustomerEditRemovesItsCondition)
{
    TfrmFilterReplaceReceive d;
    d.ClientID = md.customer;
    d.edtClient->setText(u("客户甲"));
    d.edtClient->clear();
    d.btnOK->click();
    EXPECT_TRUE(d.ClientID.isEmpty());
}

} // namespace collectondeliverywin
