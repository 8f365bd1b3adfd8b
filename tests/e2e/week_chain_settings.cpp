// The head office's chain settings after the shop was added: 门店物价管理 copies the goods'
// prices into 东门店 and takes a new franchise delivery price typed into 售价编辑; 传送任务管理
// forbids and allows again the delivery the shop's request made; 加盟店库存变动表 offers the
// franchise shops and closes when none is taken. (This main window keeps 商品协配管理 and the cycle settings out of its menus.)
#include "ShopSteps.h"
#include "WeekStages.h"

#include "chain/uClientAllotAndBackChangeList.h"
#include "chain/uQueryAllotTask.h"
#include "chain/uQueryShopPriceManage.h"
#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "queries/statistics/uQuerySellBillCondition.h"

namespace newcomer {

namespace {

const QString kEastShop = QStringLiteral("东门店");

// Opens a menu item and returns the window of type T that it brings up, or null when none comes.
// Waiting for the window allows for one that appears only after the menu call returns.
template <class T>
T* openedWindow(NewcomerDriver& d, const char* item)
{
    // ASSERT_ macros return void, so they cannot stand directly in a function that returns a
    // pointer; the lambda gives them a void body. A failure leaves only the lambda, and the caller
    // still has to check the pointer.
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu(item)); }();
    T* w = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (w = d.lastWindow<T>()) != nullptr; })) << item;
    return w;
}

void clickItem(TfrmBaseQueryForm& w, const char* item)
{
    QAction* a = w.ToolItem(QLatin1String(item));
    ASSERT_TRUE(a && a->isVisible()) << item;
    ASSERT_NO_FATAL_FAILURE(click(w.TBToolbar1->widgetForAction(a)));
}

// Searches below the heading row 0 and gives the first match, or -1, so callers test for a result
// above 0. The column is the grid's column index, which GetColByColIndex turns into the position
// that clickCell needs.
int rowWithText(TStringExGrid& g, int col, const QString& text)
{
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.GetGridCell(col, r) == text)
            return r;
    return -1;
}

void shopPrices(NewcomerDriver& d, const QString& shopId)
{
    // The shop picker comes up while the window opens, so its answer has to be queued before the
    // menu is chosen.
    d.scripts.push_back(pick(d, kEastShop));
    auto* w = openedWindow<TfrmQueryShopPriceManage>(d, "menu_qx_3C0A");
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->BName_Label->text() == kEastShop; }));
    // Messages pile up over the whole week; remembering the count lets mid(at) compare just those
    // this command raises.
    const int at = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickItem(*w, "tbCopy"));
    EXPECT_EQ(d.messages.mid(at), QStringList{QStringLiteral("您确定要复制所有商品物价到本门店吗？")});
    // The copy must leave one price row for the shop per goods row counted here; rows with a
    // non-zero NodeSum and the row 00000 are left out.
    const QString goods = readSet(d, QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE NodeSum = 0 AND SelfID <> '00000'")).value(0);
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT COUNT(*) FROM AAAAAGB WHERE ShopID = '%1'").arg(shopId)).value(0), goods);
    int row = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = rowWithText(*w->MainGrid, 2, QStringLiteral("机油滤清器"))) > 0; }));
    d.scripts.push_back([](QDialog& dialog) {
        ASSERT_EQ(dialog.windowTitle(), QStringLiteral("售价编辑"));
        fill(child<QLineEdit>(dialog, "edtAllotPrice"), QStringLiteral("9.5"));
        click(child<QPushButton>(dialog, "btnOK"));
    });
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*w->MainGrid, w->MainGrid->GetColByColIndex(2), row, true));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_EQ(w->MainGrid->GetGridCell(16, row).toDouble(), 9.5);
    // The query names no shop, so the single expected row also shows that no other shop got a
    // price for P01.
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT P.ShopID || '|' || P.AllotPrice FROM AAAAAGB P JOIN AAAAAFT G ON G.SelfID = P.WareID "
                                        "WHERE G.CodeName = 'P01'")),
              QStringList{shopId + QStringLiteral("|9.5")});
    w->parentWidget()->close();
}

// Needs the type 223 delivery that WeekChain made with AllotFlag 1. The flag goes from 1 to 0 and
// back to 1, so the delivery ends as it began.
void transferTasks(NewcomerDriver& d)
{
    // Scripts are taken from the front: the date range is answered first, then the query
    // condition, both with the values they open with.
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmQuerySellBillCondition&>(dialog).btnOk); });
    auto* w = openedWindow<TfrmQueryAllotTask>(d, "menu_qx_3C0D");
    ASSERT_TRUE(w);
    const int row = rowWithText(*w->MainGrid, 4, QStringLiteral("自营店变价配送单"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->MainGrid->GetGridCell(1, row), QStringLiteral("是"));
    EXPECT_EQ(w->MainGrid->GetGridCell(10, row), kEastShop);
    // The batch commands work on the selected rows, so the delivery's row is clicked first.
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*w->MainGrid, w->MainGrid->GetColByColIndex(3), row));
    int at = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickItem(*w, "tbClear"));
    EXPECT_EQ(d.messages.mid(at), (QStringList{QStringLiteral("取消传送所有选择的单据行吗？"), QStringLiteral("批量修改禁止传送成功！")}));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT AllotFlag FROM AAAAABG WHERE BillType = 223")), QStringList{QStringLiteral("0")});
    at = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickItem(*w, "tbAdd"));
    // One success and no failures means that just this row was selected.
    EXPECT_EQ(d.messages.mid(at), (QStringList{QStringLiteral("允许传送所有选择的单据行吗？"),
                                               QStringLiteral("批量修改允许传送完成,成功[1]张,失败[0]张,失败单据请查看失败原因！")}));
    EXPECT_EQ(w->MainGrid->GetGridCell(11, row), QStringLiteral("成功"));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT AllotFlag FROM AAAAABG WHERE BillType = 223")), QStringList{QStringLiteral("1")});
    w->parentWidget()->close();
}

// The picker lists franchise shops only; cancelling it closes the window.
void franchiseStock(NewcomerDriver& d)
{
    QString listed;
    d.scripts.push_back([&listed](QDialog& dialog) {
        auto& picker = static_cast<TfrmSelectBasic&>(dialog);
        listed = picker.MainGrid->Cells(2, 1).trimmed();
        dialog.reject();
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_553"));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_NE(listed, kEastShop) << "a self-operated shop is not a franchise shop";
    // Either outcome counts as closed: the window is gone from the main window, or it is still
    // found there but hidden.
    EXPECT_TRUE(QTest::qWaitFor([&d] {
        TfrmClientAllotAndBackChangeList* w = d.lastWindow<TfrmClientAllotAndBackChangeList>();
        return !w || !w->isVisible();
    }));
}

} // namespace

void WeekChainSettings(NewcomerDriver& d)
{
    // The value is an empty string when no row matches, so the check below stops the stage before
    // the later queries run with a blank shop.
    const QString shopId = readSet(d, QStringLiteral("SELECT SelfID FROM AAAAABY WHERE CodeName = 'MD1'")).value(0);
    ASSERT_FALSE(shopId.isEmpty()) << "the chain stage adds the shop";
    ASSERT_NO_FATAL_FAILURE(shopPrices(d, shopId));
    ASSERT_NO_FATAL_FAILURE(transferTasks(d));
    ASSERT_NO_FATAL_FAILURE(franchiseStock(d));
}

} // namespace newcomer
