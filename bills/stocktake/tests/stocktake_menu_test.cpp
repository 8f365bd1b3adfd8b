// The stock-check windows from the main window's menu, as a user opens them: 汽配库存盘点单 and
// 商品盘点查询 open the sheet after its options, 开始盘点准备 takes the snapshot, 自动盘盈盘亏 and
// 历史盘点查询 open their lists.
#include "StocktakeDialogs.h"
#include "app/MenuTargets.h"
#include "bills/stock/tests/StockFixture.h"
#include "bills/stocktake/StocktakePick.h"
#include "bills/stocktake/uAutoCheckProfitLoss.h"
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "bills/stocktake/uFilterStockCheckPrepare.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "masterdata/select/uSelectBasic.h"
#include "shell/MainWindow_QX.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace stocktest;

namespace {

class StocktakeMenuTest : public MenuWindowFixture<TfrmMainWindow_QX> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startMenus(QStringLiteral("TovraSE0062"))); }

    // The item clicked with its dialogs answered: pickers take their first row, the options and
    // filters the main warehouse, the preparation 确定; the messages shown.
    QStringList click(const char* item)
    {
        QAction* a = main->FindItem(QString::fromLatin1(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a)
            return {QStringLiteral("no item")};
        QStringList messages;
        ScopedModalHook hook([&](QDialog& d) {
            if (AnswerStocktakeDialog(d))
                return;
            if (auto* p = qobject_cast<TfrmFilterStockCheckPrepare*>(&d)) {
                p->stock_edit->Button->click();
                ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
                p->bbYes->click();
                messages << answers.texts();
            }
        });
        a->trigger();
        return messages;
    }
};

TEST_F(StocktakeMenuTest, TheStockCheckItemsOpenTheirWindows)
{
    click("menu_qx_3414");
    auto* sheet = topWindow<TfrmQueryStockCheckedBill>();
    ASSERT_TRUE(sheet) << "汽配库存盘点单";
    EXPECT_FALSE(sheet->ViewMode);
    EXPECT_EQ(sheet->StockID, warehouse);

    click("menu_bz_485");
    auto* view = topWindow<TfrmQueryStockCheckedBill>();
    ASSERT_TRUE(view && view != sheet) << "商品盘点查询";
    EXPECT_TRUE(view->ViewMode);

    EXPECT_EQ(click("menu_bz_701").value(1), QStringLiteral("盘点数据备份成功，可以开始录入盘点单据了！"));
    EXPECT_GT(one(QStringLiteral("SELECT COUNT(*) FROM SRV_CheckSnapshot")).toInt(), 0);

    for (const auto& [item, mode] : {std::pair{"menu_bz_703", 0}, std::pair{"menu_bz_705", 1}}) {
        click(item);
        auto* list = topWindow<TfrmAutoCheckProfitLoss>();
        ASSERT_TRUE(list) << item;
        EXPECT_EQ(list->Mode, mode) << item;
        EXPECT_EQ(list->StockID, warehouse) << item;
    }
}

} // namespace
