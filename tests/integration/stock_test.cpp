// Stock adjustment bills entered as a user enters them: opened from the main window's menu
// items, the warehouse and partner picked by typing their codes, goods picked by code, the
// quantity typed, posted with 审核. The stock status report and the server's stock follow every
// post (stock = opening + posted movements), and the red reversal of a loss puts it back.
#include "bills/stock/tests/StockFixture.h"
#include "core/server/ClientDataSet.h"
#include "queries/stock/StockCalls.h"
#include "shell/MainWindow_QX.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

using namespace stocktest;

namespace {

void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class StockE2ETest : public StockFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("TovraSE0072")));
        // Negative stock forbidden: a loss beyond the stock is refused.
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        main = std::make_unique<TfrmMainWindow_QX>();
        main->FormCreate();
        SetMainMdiArea(main->MdiArea());
        main->show();
        main->Timer1->stop(); // the session is already logged in
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            delete sub;
        SetMainMdiArea(nullptr);
        main.reset();
        StockFixture::TearDown();
    }

    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : main.get(); }
    void keys(const QString& text)
    {
        typeKeys(focused(), text);
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(focused(), k);
        QApplication::processEvents();
    }
    void pickByCode(TExEdit* edit, const QString& code)
    {
        ASSERT_TRUE(edit && edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus();
        keys(code);
        key(Qt::Key_Return);
    }
    void clickCell(TfrmBillStockChange& f, int col, int row)
    {
        TStringExGrid* g = f.MainGrid;
        const QRect r = g->CellRect(g->GetColByColIndex(col), row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }

    struct Line {
        QString code, qty;
    };
    // A bill from its menu item, typed and posted; the messages it showed.
    QStringList enterBill(const char* item, int type, const QString& partner, const QList<Line>& lines)
    {
        QAction* a = main->FindItem(QString::fromLatin1(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a)
            return {QStringLiteral("no menu item")};
        a->trigger();
        const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
        auto* f = subs.isEmpty() ? nullptr : qobject_cast<TfrmBillStockChange*>(subs.last()->widget());
        EXPECT_TRUE(f) << item;
        if (!f)
            return {QStringLiteral("no window")};
        EXPECT_EQ(f->BillType, type);
        main->MdiArea()->setActiveSubWindow(subs.last());
        if (!partner.isEmpty())
            pickByCode(f->Client_Edit, partner);
        pickByCode(f->stock_edit, QStringLiteral("K01"));
        EXPECT_EQ(f->StockID, warehouse) << item;
        for (int i = 0; i < lines.size(); ++i) {
            clickCell(*f, stcol::Code, i + 1);
            keys(lines[i].code);
            key(Qt::Key_Return);
            clickCell(*f, stcol::Qty, i + 1);
            keys(lines[i].qty);
            key(Qt::Key_Tab);
            EXPECT_EQ(f->Cell(stcol::Qty, i + 1).toDouble(), lines[i].qty.toDouble()) << item;
        }
        ScopedMessageAnswers answers;
        QWidget* button = f->TBToolbar1->widgetForAction(f->tbSave);
        EXPECT_TRUE(button && button->isEnabled());
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return answers.texts();
    }

    // The stock status report's quantity and amount of a goods in the main warehouse.
    Stock reported(int goodsIndex)
    {
        TClientDataSet ds;
        EXPECT_GE(SrvStockStatus(GetUserID(), GetCompanyID(), 1, QStringLiteral("ALL_LIST"), warehouse, QString(), 1,
                                 TStockSearch(), ds),
                  0);
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("SelfID")).AsString() == goods[goodsIndex])
                return {ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), ds.FieldByName(QStringLiteral("SumTo")).AsFloat()};
        return {};
    }
    // Stock = opening + Σ posted movements, for every goods of the main warehouse.
    void expectStockFollowsTheJournal()
    {
        for (int i = 0; i < goods.size(); ++i) {
            const Stock lots = stockOf(i, warehouse);
            const double moved =
                one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM SRV_StockMove WHERE WareID = '%1' AND StockID = '%2'")
                        .arg(goods[i], warehouse))
                    .toDouble();
            EXPECT_DOUBLE_EQ(lots.qty, moved) << i;
            const Stock r = reported(i);
            EXPECT_DOUBLE_EQ(r.qty, lots.qty) << "report, goods " << i;
            EXPECT_DOUBLE_EQ(r.value, lots.value) << "report, goods " << i;
        }
    }

    std::unique_ptr<TfrmMainWindow_QX> main;
};

TEST_F(StockE2ETest, LossGainAndLendingFromTheMenuMoveStockAtCostAndTheReversalRestoresIt)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock()); // 10 x 8.00, 20 x 3.50, 5 x 12.00
    expectStockFollowsTheJournal();

    // 报损单: 4 of the first goods leave at their cost of 8.00.
    EXPECT_EQ(enterBill("menu_bz_336", 133, {}, {{goodsCode(0), QStringLiteral("4")}}), QStringList());
    EXPECT_DOUBLE_EQ(reported(0).qty, 6);
    EXPECT_DOUBLE_EQ(reported(0).value, 48);
    expectStockFollowsTheJournal();
    const int loss = lastPosted(133);
    ASSERT_GT(loss, 0);

    // 报溢单: 2 of the third goods found, valued at its cost of 12.00.
    EXPECT_EQ(enterBill("menu_bz_337", 134, {}, {{goodsCode(2), QStringLiteral("2")}}), QStringList());
    EXPECT_DOUBLE_EQ(reported(2).qty, 7);
    EXPECT_DOUBLE_EQ(reported(2).value, 84);

    // 借出单 to the customer: 3 of the second goods go into the customer's lent stock at cost.
    EXPECT_EQ(enterBill("menu_bz_351", 164, QStringLiteral("C01"), {{goodsCode(1), QStringLiteral("3")}}), QStringList());
    EXPECT_DOUBLE_EQ(reported(1).qty, 17);
    EXPECT_DOUBLE_EQ(reported(1).value, 59.5);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAED WHERE StockID = '9999999999' AND ClientID = '%1'")
                             .arg(customer))
                         .toDouble(),
                     3);
    expectStockFollowsTheJournal();

    // A loss beyond what is left is refused with its message and stores nothing.
    const QString before = books();
    const QStringList refused = enterBill("menu_bz_336", 133, {}, {{goodsCode(0), QStringLiteral("7")}});
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QStringLiteral("库存数量不够"))) << refused[0].toStdString();
    EXPECT_EQ(books(), before);
    if (auto* f = qobject_cast<TfrmBillStockChange*>(main->MdiArea()->subWindowList().last()->widget()))
        f->ClearAllBillRows();

    // The red reversal of the loss brings the 4 back at 8.00.
    const QVariantList r = CallServer(1037, {GetUserID(), GetCompanyID(), loss, QString(), QString(), QString(), QString(), 0});
    ASSERT_EQ(r.value(7).toInt(), 0);
    EXPECT_DOUBLE_EQ(reported(0).qty, 10);
    EXPECT_DOUBLE_EQ(reported(0).value, 80);
    expectStockFollowsTheJournal();
}

} // namespace
