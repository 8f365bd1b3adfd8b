// After-sale service: 启用上门服务 ticked in 系统配置 and the program started again, a department typed, a sale with two free
// services (of a term that ends today), the on-site service bill for it posted from 上门服务单, and 服务状况查询 showing one
// free service fewer; then a complaint about the visit typed into 投诉反馈记录 through its dialog.
#include "NewcomerDriver.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "admin/options/SystemConfig.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/service/uEditCallService.h"
#include "bills/service/uQueryCallService.h"
#include "bills/service/uQueryServiceComplexion.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/select/uSelectBasic.h"

#include <QPlainTextEdit>

namespace newcomer {

namespace {


} // namespace

// 系统配置's first option page: the row of 启用上门服务 double-clicked on, then 确定. The menu
// items the option brings stay hidden until the program starts again.
void WeekServiceSwitchOn(NewcomerDriver& d)
{
    TfrmSystemConfig* config = openSystemConfig(d);
    ASSERT_TRUE(config);
    QTableWidget* grid = config->OptionGrids[0];
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1) && grid->item(r, 1)->text() == QStringLiteral("启用上门服务"))
            row = r;
    ASSERT_GE(row, 0);
    config->ConBook->setCurrentIndex(config->ConBook->indexOf(grid->parentWidget()));
    const QRect cell = grid->visualItemRect(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(grid->item(row, 2) ? grid->item(row, 2)->text() : QString(), QStringLiteral("True"));
    click(config->OK_Button);
    QAction* status = d.main->FindItem(QStringLiteral("menu_bz_368"));
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->isVisible()) << "shown only after a restart";
}

namespace {

// The cells of a status row from column 1, numbers as plain numbers.
QString statusRow(TfrmQueryServiceComplexion& w, int row)
{
    QStringList out;
    for (int c = 1; c < w.MainGrid->ColCount(); ++c) {
        const QString t = w.MainGrid->GetGridCell(c, row);
        bool number = false;
        const double v = t.toDouble(&number);
        out << (number ? QString::number(v) : t);
    }
    return out.join(u'|');
}

QString statusOfTheClient(NewcomerDriver& d)
{
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_368")); }();
    auto* w = d.lastWindow<TfrmQueryServiceComplexion>();
    if (!w) {
        ADD_FAILURE() << "服务状况查询 opened no window";
        return {};
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("客户服务情况统计"));
    const QString shown = statusRow(*w, 1);
    w->parentWidget()->close();
    return shown;
}

} // namespace

void WeekService(NewcomerDriver& d)
{
    ASSERT_EQ(GetAccountDBName(), QStringLiteral("trialdb"));
    for (const char* item : {"menu_bz_366", "menu_bz_368"}) {
        QAction* a = d.main->FindItem(QLatin1String(item));
        ASSERT_TRUE(a && a->isVisible()) << item << " shows after the restart";
    }

    // A department, added through 增加 of 部门资料.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_193"));
    auto* departments = d.lastWindow<TfrmBasicInfoSimpleList>();
    ASSERT_TRUE(departments);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(departments->parentWidget()));
    d.scripts.push_back(d.saveRecord({{"EditName", QStringLiteral("售后部")}, {"EditCode", QStringLiteral("D01")}}));
    d.scripts.push_back(d.cancel());
    click(departments->TBToolbar1->widgetForAction(departments->tbAdd));
    d.scripts.clear();
    EXPECT_EQ(departments->FilledRows(), 1);
    departments->parentWidget()->close();

    // A sale with two free services in its term.
    TfrmBillSellBuy* sale = d.typeBill("menu_qx_3307", 115, QStringLiteral("C01"), {{QStringLiteral("P01"), QStringLiteral("1"), QStringLiteral("15")}});
    ASSERT_TRUE(sale);
    ASSERT_TRUE(sale->edtServeCount->isVisibleTo(sale)) << "the sale shows its services";
    ASSERT_NO_FATAL_FAILURE(fill(sale->edtServeCount, QStringLiteral("2")));
    EXPECT_EQ(d.post(*sale), QStringList());
    EXPECT_EQ(statusOfTheClient(d), QStringLiteral("张先生||2|0|2|0|0"));

    // 上门服务单: the client, the mechanic, the department and the warehouse by code; the sale's
    // line ticked; posted.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_366"));
    auto* visit = d.lastWindow<TfrmBillServiceCall>();
    ASSERT_TRUE(visit);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(visit->parentWidget()));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(visit->tx_Client, QStringLiteral("C01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(visit->tx_Person, QStringLiteral("E01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(visit->tx_Branch, QStringLiteral("D01")));
    // The warehouse's Enter always opens its picker.
    d.scripts.push_back([&d](QDialog& dialog) {
        ASSERT_TRUE(qobject_cast<TfrmSelectBasic*>(&dialog)) << dialog.metaObject()->className();
        pick(d, QStringLiteral("主仓库"))(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(visit->stock_edit, QStringLiteral("01")));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(visit->stock_edit->text(), QStringLiteral("主仓库"));
    EXPECT_EQ(visit->tx_Client->text(), QStringLiteral("张先生"));
    TStringExGrid& sales = *visit->SaleBillGrid;
    ASSERT_FALSE(sales.GetGridCell(svcol::SaleName, 1).isEmpty()) << "the sale's line is offered";
    ASSERT_NO_FATAL_FAILURE(activate(*visit->window()));
    reveal(sales, sales.GetColByColIndex(svcol::SaleChecked), 1);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(sales, sales.GetColByColIndex(svcol::SaleChecked), 1));
    // Space opens the cell's editor, and in it ticks the box.
    for (int i = 0; i < 3 && sales.GetGridCell(svcol::SaleChecked, 1) != QLatin1String("1"); ++i)
        d.key(Qt::Key_Space);
    ASSERT_EQ(sales.GetGridCell(svcol::SaleChecked, 1), QStringLiteral("1"));
    QTest::mouseClick(visit->tx_requir, Qt::LeftButton);
    typeKeys(visit->tx_requir, QStringLiteral("空调不制冷"));
    const int before = int(d.messages.size());
    QWidget* button = nullptr;
    for (QObject* o : visit->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != visit && !qobject_cast<QMenu*>(w))
            button = w;
    ASSERT_NO_FATAL_FAILURE(click(button));
    EXPECT_EQ(d.messages.mid(before), QStringList()) << d.messages.mid(before).join(u'|').toStdString();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")), QStringList{QStringLiteral("1")});
    visit->parentWidget()->close();

    // One free service fewer: used 1, left 1, one service in all.
    EXPECT_EQ(statusOfTheClient(d), QStringLiteral("张先生||2|1|1|0|1"));

    // 投诉反馈记录: 增加 opens the complaint dialog; the visit is picked from its edit.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_233"));
    auto* records = d.lastWindow<TfrmQueryCallService>();
    ASSERT_TRUE(records);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(records->parentWidget()));
    QAction* add = records->ToolItem(QStringLiteral("tbAdd"));
    ASSERT_TRUE(add->isEnabled());
    d.scripts.push_back([&d](QDialog& dialog) {
        auto* f = qobject_cast<TfrmEditCallService*>(&dialog);
        ASSERT_TRUE(f) << dialog.metaObject()->className();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        d.scripts.push_front([](QDialog& picker) {
            auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&picker);
            ASSERT_TRUE(p) << picker.metaObject()->className();
            QTest::mouseClick(p->MainGrid->viewport(), Qt::LeftButton, {}, p->MainGrid->CellRect(1, 1).center());
            click(p->ToolBar->widgetForAction(p->tbSelect));
        });
        QTest::mouseDClick(f->edtServiceBillID, Qt::LeftButton);
        EXPECT_EQ(f->edtClientName->text(), QStringLiteral("张先生"));
        EXPECT_EQ(f->memTrouble->toPlainText(), QStringLiteral("空调不制冷"));
        fill(f->edtWareName, QStringLiteral("P01"));
        QTest::keyClick(f->edtWareName, Qt::Key_Return);
        EXPECT_EQ(f->edtWareName->text(), QStringLiteral("机油滤清器"));
        click(f->Ok_Button);
    });
    click(records->TBToolbar1->widgetForAction(add));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT Kind || '|' || Trouble || '|' || (ServerBillID > 0) FROM SRV_ServiceRecord")),
              QStringList{QStringLiteral("C|空调不制冷|1")});
    // The list refreshes itself once the dialog is closed.
    EXPECT_TRUE(QTest::qWaitFor([records] { return records->MainGrid->GetGridCell(15, 1) == QStringLiteral("空调不制冷"); }, 10000))
        << "listed as unsolved";
    records->parentWidget()->close();
}

} // namespace newcomer
