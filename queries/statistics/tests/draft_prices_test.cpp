// 草稿单价编辑 as a user drives it from the menu: the draft sales bills another workstation saved,
// a new price typed into the grid and saved into every draft line of that goods; a cleared price
// is not sent (rather than written as 0) and is named in the message.
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uFilterEditDraftBillPrice.h"
#include "queries/statistics/uQueryEditDraftBillPrice.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace draftpriceswin {

QString u(const char* s) { return QString::fromUtf8(s); }

class DraftPriceWindow : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("改价")));
        md = posttest::seedAccountSet(*db, 2);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        for (const QList<posttest::GoodsLine>& lines :
             {QList<posttest::GoodsLine>{{md.goods[0], 2, 10, 20}, {md.goods[1], 1, 4, 4}}, QList<posttest::GoodsLine>{{md.goods[0], 3, 10, 30}}}) {
            const qint64 id = other->saveMaster(115, 1, md.customer, md.warehouse, 0);
            ASSERT_GT(id, 0);
            for (const posttest::GoodsLine& g : lines)
                ASSERT_GE(other->saveGoodsLine(id, 115, md.customer, md.warehouse, g, nullptr, 1), 0);
            drafts << id;
        }
        openMainWindow();
    }
    void TearDown() override
    {
        other.reset();
        stopWorkstation();
    }
    // Types `text` over the price of `row` as a user does in the always-shown editor.
    static void typePrice(TfrmQueryEditDraftBillPrice& w, int row, const QString& text)
    {
        w.MainGrid->SetRow(row);
        w.MainGrid->SetCol(w.MainGrid->GetColByColIndex(7));
        w.MainGrid->setFocus();
        w.MainGrid->SetEditorMode(true);
        TInplaceEdit* e = w.MainGrid->InplaceEditor();
        ASSERT_TRUE(e);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
        w.MainGrid->SetRow(row + 1);
    }

    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> other;
    QList<qint64> drafts;
};

TEST_F(DraftPriceWindow, TypedPricesAreSavedIntoTheDrafts)
{
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterEditDraftBillPrice*>(&d)) {
            EXPECT_EQ(f->StartDate->date(), QDate::currentDate().addDays(-1));
            EXPECT_EQ(f->EditBillType->text(), u("销售出库单"));
            return f->cmdEnsure->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    });
    QPointer<TfrmQueryEditDraftBillPrice> w = openItem<TfrmQueryEditDraftBillPrice>("menu_bz_715");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edt_BillType->text(), u("销售出库单"));
    const int g1 = rowWith(*w, 2, u("商品1")), g2 = rowWith(*w, 2, u("商品2"));
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, 0);
    EXPECT_EQ(cell(*w, 6, g1).toDouble(), 5.0);
    EXPECT_EQ(cell(*w, 7, g1).toDouble(), 10.0);

    // Leaving the row brings its amount up to the typed price.
    typePrice(*w, g1, QStringLiteral("12"));
    EXPECT_EQ(cell(*w, 7, g1), QStringLiteral("12"));
    EXPECT_EQ(cell(*w, 8, g1).toDouble(), 60.0);
    // The price editor takes digits only; a cleared price is no number.
    typePrice(*w, g2, QStringLiteral("4x"));
    EXPECT_EQ(cell(*w, 7, g2), QStringLiteral("4"));
    typePrice(*w, g2, QString());
    EXPECT_EQ(w->tbSaveClick(), 1);
    EXPECT_EQ(messages, QStringList{u("以下商品的单价不是有效的数字，未更新：\r\n商品2")});
    const auto amount = [&](qint64 bill, const QString& ware) {
        return std::abs(scalar(QStringLiteral("SELECT SUM(DiscountSumTo) FROM AAAAAAR WHERE BillID = %1 AND WareID = '%2'").arg(bill).arg(ware)).toDouble());
    };
    EXPECT_DOUBLE_EQ(amount(drafts[0], md.goods[0]), 24.0);
    EXPECT_DOUBLE_EQ(amount(drafts[1], md.goods[0]), 36.0);
    EXPECT_DOUBLE_EQ(amount(drafts[0], md.goods[1]), 4.0);

    // A valid price for every row: the success message; a refresh shows the stored prices.
    messages.clear();
    typePrice(*w, g2, QStringLiteral("4.5"));
    EXPECT_EQ(w->tbSaveClick(), 2);
    EXPECT_EQ(messages, QStringList{u("更新所有显示商品草稿单价成功！")});
    EXPECT_DOUBLE_EQ(amount(drafts[0], md.goods[1]), 4.5);
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cell(*w, 7, rowWith(*w, 2, u("商品1"))).toDouble() == 12.0; }));
}

TEST_F(DraftPriceWindow, OrdersKindAndARefusedDialog)
{
    QStringList asked;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterEditDraftBillPrice*>(&d)) {
            asked << f->EditBillType->text();
            return asked.size() == 1 ? f->cmdCancel->click() : f->cmdEnsure->click();
        }
        d.reject();
    });
    EXPECT_EQ(ShowDraftPriceEdit(416, 1, QString()), nullptr);
    QPointer<TfrmQueryEditDraftBillPrice> orders = ShowDraftPriceEdit(416, 2, QString());
    ASSERT_TRUE(orders);
    EXPECT_EQ(asked.last(), u("销售订货单"));
    EXPECT_EQ(orders->QueryTitle, u("批量订单单价编辑"));
    // No stored sales order: an empty grid.
    EXPECT_EQ(rowWith(*orders, 2, u("商品1")), -1);
}

} // namespace draftpriceswin
