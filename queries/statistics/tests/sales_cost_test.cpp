// 销售成本统计 as a user drives it: opened from its menu item against an in-process server whose
// bills another workstation posted, the period and filter dialogs answered through the modal
// hook, the bill types narrowed in the window, the costs masked without the cost right and a
// bill's goods lines opened.
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/ClientDataSet.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uQuerySalsCostList.h"
#include "queries/statistics/uQuerySalsCostListDetial.h"
#include "queries/stock/uFilterSelectType.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace salescostwin {

QString u(const char* s) { return QString::fromUtf8(s); }

class SalesCostWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("成本")));
        md = posttest::seedAccountSet(*db, 2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Bought at 5 and 2; a sale of both with a discount of 3, a return, a sale reversed.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        sale = other->saveMaster(115, 3, md.customer, md.warehouse, 32);
        ASSERT_GT(sale, 0);
        ASSERT_GE(other->saveGoodsLine(sale, 115, md.customer, md.warehouse, {md.goods[0], 2, 10, 20}), 0);
        ASSERT_GE(other->saveGoodsLine(sale, 115, md.customer, md.warehouse, {md.goods[1], 3, 4, 12}), 0);
        ASSERT_GE(other->saveMoneyLine(sale, 115, 1011, QStringLiteral("000040000300006"), md.customer, 3), 0);
        ASSERT_EQ(other->post(sale, 115).code, 0);
        ASSERT_EQ(other->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}).code, 0);
        qint64 reversed = 0;
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &reversed).code, 0);
        ASSERT_EQ(other->reverse(reversed).code, 0);
        openMainWindow();
    }
    void TearDown() override
    {
        other.reset();
        stopWorkstation();
    }
    // Rows with a bill ID in the list; rows with a goods name in the detail.
    static int filledRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        const bool detail = qobject_cast<TfrmQuerySalsCostListDetial*>(&w);
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            n += !(detail ? cell(w, 3, r) : w.MainGrid->LinkGrid()->Cells(2, r)).trimmed().isEmpty();
        return n;
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> other;
    qint64 sale = 0;
};

// Answers the period with today and the filter as it comes; `refuse` names a dialog to cancel.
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
        if (auto* f = qobject_cast<TfrmFilterSelectType*>(&d))
            return f->Ok_Button->click();
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    }};
};

TEST_F(SalesCostWindows, ListsBillsFiltersByTypeAndOpensTheLines)
{
    Answers answers;
    QPointer<TfrmQuerySalsCostList> w = openItem<TfrmQuerySalsCostList>("menu_bz_63");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.asked, (QStringList{u("TfrmSelectDateWindow"), u("TfrmFilterSelectType")}));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->windowTitle(), u("销售成本统计【日期:") + today + u("至") + today + u("】"));
    EXPECT_EQ(w->lab_dw->text(), u("单位: 所有单位"));
    ASSERT_EQ(filledRows(*w), 4);
    EXPECT_EQ(cell(*w, 4, 1).toDouble(), 32.0);
    EXPECT_EQ(cell(*w, 5, 1).toDouble(), 16.0);
    EXPECT_EQ(cell(*w, 6, 1).toDouble(), 3.0);
    EXPECT_EQ(cell(*w, 7, 1).toDouble(), 13.0); // 32 - 16 - 3
    EXPECT_EQ(cell(*w, 8, 1), u("客户甲"));
    // The reversed sale and its red copy in red, the others black.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(w->MainGrid->GetRowFontColor(r), r >= 3 ? QColor(Qt::red) : QColor(Qt::black)) << r;

    // 销售退货单 narrows the rows held (a return posted meanwhile shows only after 刷新);
    // 全部单据 brings them back.
    ASSERT_EQ(other->sendBill(116, md.customer, md.warehouse, {{md.goods[1], 1, 4, 4}}).code, 0);
    w->cbBillType->setCurrentIndex(w->cbBillType->findText(u("销售退货单")));
    emit w->cbBillType->activated(w->cbBillType->currentIndex());
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), QStringLiteral("116"));
    EXPECT_EQ(cell(*w, 4, 1).toDouble(), -10.0);
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return filledRows(*w) == 2; }));
    w->cbBillType->setCurrentIndex(0);
    emit w->cbBillType->activated(0);
    EXPECT_EQ(filledRows(*w), 5);

    // 明细账 of the first bill: its goods lines with the bill's date.
    w->MainGrid->SetRow(1);
    const auto before = windows<TfrmQuerySalsCostListDetial>();
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    QPointer<TfrmQuerySalsCostListDetial> d;
    for (const auto& x : windows<TfrmQuerySalsCostListDetial>())
        if (!before.contains(x))
            d = x;
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), u("销售成本统计明细账"));
    ASSERT_EQ(filledRows(*d), 2);
    EXPECT_EQ(cell(*d, 1, 1), today);
    EXPECT_EQ(cell(*d, 3, 1), u("商品1"));
    EXPECT_EQ(cell(*d, 7, 1).toDouble(), 2.0);
    EXPECT_EQ(cell(*d, 6, 1).toDouble(), 5.0);
    EXPECT_EQ(cell(*d, 11, 2).toDouble(), 6.0); // 12 - 6
    EXPECT_GE(d->MainGrid->RowCount(), 20);
    d->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d; }));

    // A blank row opens neither the lines nor the bill.
    w->MainGrid->SetRow(6);
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(windows<TfrmQuerySalsCostListDetial>().size(), before.size());
}

// A list longer than its first part shows the same rows, profits, red marks and footers as the
// whole list, with the costs shown or masked; narrowing it by bill type pulls the whole list.
TEST_F(SalesCostWindows, AListPulledInPartShowsWhatTheWholeListShows)
{
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "shown");
        Answers answers;
        if (masked)
            restrictRights({431, 591});
        const auto open = [] { return QPointer<TfrmQuerySalsCostList>(ShowSaleCostStat(431, QString())); };
        QPointer<TfrmQuerySalsCostList> whole = open();
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->ListRows, -1);
        const QStringList texts = gridalltexts::allTexts(*whole->MainGrid, true);
        const QList<QColor> colors = gridalltexts::rowFontColors(*whole->MainGrid, 4);
        whole->close();
        ScopedQueryListFirstRows firstRows(1);
        QPointer<TfrmQuerySalsCostList> parted = open();
        ASSERT_TRUE(parted);
        EXPECT_EQ(parted->ListRows, 4);
        EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1);
        // The footers before any row beyond the first part is read.
        for (int c = 4; c <= 7; ++c)
            EXPECT_EQ(parted->MainGrid->GetColSumText(parted->MainGrid->GetColByColIndex(c)),
                      texts[texts.size() - parted->MainGrid->ColCount() + parted->MainGrid->GetColByColIndex(c)]) << c;
        EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), texts), "");
        EXPECT_EQ(gridalltexts::rowFontColors(*parted->MainGrid, 4), colors);
        parted->close();

        QPointer<TfrmQuerySalsCostList> narrowed = open();
        ASSERT_TRUE(narrowed);
        narrowed->cbBillType->setCurrentIndex(narrowed->cbBillType->findText(u("销售退货单")));
        emit narrowed->cbBillType->activated(narrowed->cbBillType->currentIndex());
        EXPECT_EQ(filledRows(*narrowed), 1);
        EXPECT_EQ(narrowed->MainGrid->LinkGrid()->Cells(1, 1), QStringLiteral("116"));
        narrowed->close();
    }
}

TEST_F(SalesCostWindows, CostsMaskedAndRefusedDialogsClose)
{
    {
        Answers answers;
        restrictRights({431, 591});
        QPointer<TfrmQuerySalsCostList> w = ShowSaleCostStat(431, QString());
        ASSERT_TRUE(w) << answers.asked.join(u',').toStdString() << answers.messages.join(u',').toStdString();
        ASSERT_EQ(filledRows(*w), 4);
        EXPECT_EQ(cell(*w, 4, 1).toDouble(), 32.0);
        for (int c : {5, 6, 7})
            EXPECT_EQ(cell(*w, c, 1), QStringLiteral("...")) << c;
        w->MainGrid->SetRow(1);
        w->tbDetailClick();
        QPointer<TfrmQuerySalsCostListDetial> d = windows<TfrmQuerySalsCostListDetial>().value(0);
        ASSERT_TRUE(d);
        for (int c : {6, 10, 11})
            EXPECT_EQ(cell(*d, c, 1), QStringLiteral("...")) << c;
        EXPECT_EQ(cell(*d, 5, 1).toDouble(), 10.0);
        d->close();
        w->close();
    }
    for (const char* refused : {"TfrmSelectDateWindow", "TfrmFilterSelectType"}) {
        Answers answers;
        answers.refuse = QString::fromLatin1(refused);
        EXPECT_EQ(ShowSaleCostStat(431, QString()), nullptr) << refused;
    }
    // A bill that is no sales bill gives no detail window and no message.
    Answers answers;
    EXPECT_EQ(ShowSaleCostBillDetail(112, QString(), int(sale) + 1000), nullptr);
    EXPECT_TRUE(answers.messages.isEmpty());
}

} // namespace salescostwin
