// The stock queries of the week: the batch tracking of the brake pads from its menu item, its
// period confirmed and the goods typed and picked by keys, lists the purchase and the sale of the
// first day with their quantities and the stock left in the warehouse; the off-book stock, with
// no collection type made yet, says so and opens nothing. Last, the shelves in a set of their own
// (WeekShelves).
#include "NewcomerDriver.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "admin/options/SystemConfig.h"
#include "bills/stock/uBill_StockChange.h"
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "bills/stocktake/uStockCheckNumber.h"
#include "masterdata/StockCapacitySetup.h"
#include "queries/stock/uQueryGraphPositionCapacity.h"
#include "queries/stock/uQueryPositionWareDetail.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uEditWareBatTrack.h"
#include "queries/stock/uQueryStockReplace.h"
#include "queries/stock/uQueryWareBlockTrackpas.h"

namespace newcomer {

void WeekStock(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    d.scripts.push_back([](QDialog& dialog) {
        auto* filter = qobject_cast<TfrmEditWareBatTrack*>(&dialog);
        ASSERT_TRUE(filter) << dialog.metaObject()->className();
        // The code typed and Enter: the one goods of that code is taken without a list.
        fill(filter->peProduct, QStringLiteral("P02"));
        QTest::keyClick(filter->peProduct, Qt::Key_Return);
        EXPECT_EQ(filter->peProduct->text(), QStringLiteral("刹车片"));
        click(filter->btnOk);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_238"));
    auto* track = d.lastWindow<TfrmQueryWareBlockTrack>();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->lblWare->text(), QStringLiteral("刹车片"));
    QStringList numbers, quantities;
    for (int r = 1; r < track->MainGrid->RowCount() && !track->MainGrid->GetGridCell(0, r).isEmpty(); ++r) {
        numbers << track->MainGrid->GetGridCell(2, r);
        quantities << QString::number(ParseFloat(track->MainGrid->GetGridCell(6, r)));
    }
    EXPECT_TRUE(quantities.contains(QStringLiteral("20"))) << quantities.join(u' ').toStdString();
    EXPECT_TRUE(quantities.contains(QStringLiteral("6"))) << quantities.join(u' ').toStdString();
    for (const QString& n : numbers)
        EXPECT_FALSE(n.trimmed().isEmpty());
    EXPECT_FALSE(track->lblStock->text().isEmpty());
    EXPECT_GT(ParseFloat(track->lblQuantity->text()), 0);
    track->parentWidget()->close();

    const int before = int(d.messages.size());
    const int windows = int(d.main->MdiArea()->subWindowList().size());
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_199"));
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("代收代付类型未建立，请先建立类型再查询！")});
    EXPECT_EQ(int(d.main->MdiArea()->subWindowList().size()), windows);
}

// 汽配库存盘点单 over the whole stock of 主仓库: the brake pads counted, two fewer than the books
// hold, typed into their cell and saved while the cell is still being edited; the oil filters left
// without a count. The loss draft posted from 草稿单据 leaves the brake pads at their count and the
// filters at their stock: a row nobody counted is no count of zero.
void WeekStockCount(NewcomerDriver& d)
{
    const QString counted = QStringLiteral("刹车片"), uncounted = QStringLiteral("机油滤清器");
    const double countedBefore = reportedStock(d, counted), uncountedBefore = reportedStock(d, uncounted);
    ASSERT_GE(countedBefore, 2);
    ASSERT_GT(uncountedBefore, 0);
    const double count = countedBefore - 2;

    d.scripts.push_back([&d](QDialog& dialog) {
        auto* options = qobject_cast<TfrmEditCheckOptions*>(&dialog);
        ASSERT_TRUE(options) << dialog.metaObject()->className();
        d.scripts.push_front(pick(d, QStringLiteral("主仓库")));
        click(options->btnPickStock);
        if (!options->cbAll->isChecked())
            QTest::mouseClick(options->cbAll, Qt::LeftButton, {}, QPoint(6, options->cbAll->height() / 2));
        EXPECT_TRUE(options->cbAll->isChecked()) << "全部商品";
        // The whole stock asks which quantities to list: all of them, as it offers.
        d.scripts.push_front([](QDialog& numbers) {
            auto* filter = qobject_cast<TfrmStockCheckNumber*>(&numbers);
            ASSERT_TRUE(filter) << numbers.metaObject()->className();
            EXPECT_EQ(filter->rgpNumberItems->checkedId(), 0);
            click(filter->bbYes);
        });
        click(options->bbYes);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_3414"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    auto* sheet = d.lastWindow<TfrmQueryStockCheckedBill>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->lblStock->text(), QStringLiteral("主仓库"));
    TStringExGrid* g = sheet->MainGrid;
    const auto rowOf = [g](const QString& name) {
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->GetGridCell(chk::vName, r) == name)
                return r;
        return 0;
    };
    const int row = rowOf(counted);
    ASSERT_GT(row, 0);
    ASSERT_GT(rowOf(uncounted), 0);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(chk::vCounted), row));
    d.keys(QString::number(count));
    const int saved = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*sheet, sheet->tbSave));
    EXPECT_EQ(d.messages.mid(saved), QStringList());
    EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(chk::vCounted, row)), count);
    EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(chk::vDiff, row)), -2.0);
    const int drafted = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*sheet, sheet->tbDraft));
    EXPECT_TRUE(d.messages.mid(drafted).contains(QStringLiteral("当前仓库的盘点数据成功生成草稿！共1张。")))
        << d.messages.mid(drafted).join(u'|').toStdString();
    sheet->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(postTheDraft(d, QStringLiteral("报 损 单")));
    EXPECT_DOUBLE_EQ(reportedStock(d, counted), count);
    EXPECT_DOUBLE_EQ(reportedStock(d, uncounted), uncountedBefore) << "not counted: no count of zero";
}

namespace {

// A tree node clicked by its text.
void clickNode(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    tree->scrollToItem(found.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->isVisible() && !tree->visualItemRect(found.first()).isEmpty(); }, 5000));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    ASSERT_EQ(tree->currentItem(), found.first()) << text.toStdString();
}

// 更换账套 → 创建: a second set, and the administrator logged into it.
void intoANewSet(NewcomerDriver& d)
{
    for (QMdiSubWindow* sub : d.main->MdiArea()->subWindowList())
        sub->close();
    d.scripts.push_back([&d](QDialog& dialog) {
        auto& w = static_cast<TfrmLogin&>(dialog);
        QTest::keyClick(&w, Qt::Key_Return);
        ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage) << w.lblErrMsg->text().toStdString();
        d.scripts.push_front([](QDialog& cd) {
            auto& c = static_cast<TfrmCreateDataBase&>(cd);
            fill(c.ztname_Edit, QStringLiteral("货架账套"));
            QTest::mouseClick(c.dbname_edit, Qt::LeftButton);
            fill(c.dbname_edit, QStringLiteral("shelfdb"));
            click(c.bbYes);
        });
        click(w.btnCreate);
        int row = -1;
        for (int r = 0; r < w.MainGrid->rowCount(); ++r)
            if (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("shelfdb"))
                row = r;
        ASSERT_GE(row, 0) << d.messages.join(u'|').toStdString();
        QTest::mouseClick(w.MainGrid->viewport(), Qt::LeftButton, {}, w.MainGrid->visualItemRect(w.MainGrid->item(row, 1)).center());
        click(w.btnNext);
        ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage) << w.lblErrMsg->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(w.cbxUserList, QStringLiteral("系统管理员")));
        QTest::keyClick(w.edtPassword, Qt::Key_Return);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_177"));
    QTest::qWaitFor([&d] { return d.scripts.empty(); }, 20000);
    ASSERT_TRUE(d.scripts.empty()) << "the wizard did not come";
    ASSERT_EQ(GetAccountDBName(), QStringLiteral("shelfdb"));
}

// 系统配置: positions in use, in the standard mode, while the books are not open yet.
void usePositions(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_90"));
    auto* config = d.lastWindow<TfrmSystemConfig>();
    ASSERT_TRUE(config);
    auto* usePos = config->findChild<QCheckBox*>(QStringLiteral("UsePos"));
    auto* mode = config->findChild<QComboBox*>(QStringLiteral("PosSimpleMode"));
    ASSERT_TRUE(usePos && mode);
    int page = -1;
    for (int i = 0; i < config->ConBook->count(); ++i)
        if (config->ConBook->widget(i)->isAncestorOf(usePos))
            page = i;
    ASSERT_GE(page, 0);
    QTabBar* tabs = config->ConBook->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return usePos->isVisible(); }, 5000));
    // Ticked by its box at the left: the row is wider than the box and its caption.
    if (!usePos->isChecked())
        QTest::mouseClick(usePos, Qt::LeftButton, {}, QPoint(6, usePos->height() / 2));
    ASSERT_TRUE(usePos->isChecked());
    ASSERT_TRUE(mode->isEnabled());
    mode->setFocus();
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(mode, QStringLiteral("标准货位")));
    const int before = int(d.messages.size());
    click(config->OK_Button);
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT SubName || '=' || SubValue FROM AAAAAFH WHERE SubName IN ('UsePos', "
                                        "'PosSimpleMode') ORDER BY SubName"), QStringLiteral("shelfdb")),
              (QStringList{QStringLiteral("PosSimpleMode=1"), QStringLiteral("UsePos=True")}))
        << d.messages.mid(before).join(u'|').toStdString();
    for (QMdiSubWindow* sub : d.main->MdiArea()->subWindowList())
        sub->close();
}

} // namespace

// The shelves in a set of their own, as a newcomer sets them up before opening its books: positions
// switched on in 系统配置, a warehouse and a goods, the warehouse's grid of 2 x 3 cells in 货位容量,
// a position on its cell (2,1) in 货位资料; after the opening brake pads are found on that position
// (报溢单), and 货位图形查询 shows them in that cell, its double-click their quantity.
void WeekShelves(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(intoANewSet(d));
    ASSERT_NO_FATAL_FAILURE(usePositions(d));
    ASSERT_NO_FATAL_FAILURE(d.addRecords("menu_bz_19", {d.saveRecord({{"EditFull", QStringLiteral("主仓库")},
                                                                      {"EditCode", QStringLiteral("01")}})}));
    ASSERT_NO_FATAL_FAILURE(d.addRecords("menu_qx_0100", {d.saveRecord({{"LongNameEdit", QStringLiteral("刹车片")},
                                                                        {"CodeNameEdit", QStringLiteral("P02")}})}));

    // 货位容量: 主仓库 two rows of three cells.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_440"));
    auto* shelves = dynamic_cast<TfrmQueryStockCapacitySetup*>(d.lastWindow<QWidget>());
    ASSERT_TRUE(shelves);
    ASSERT_NO_FATAL_FAILURE(clickNode(shelves->TreeView, QStringLiteral("主仓库")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelves->edtHeight->isEnabled(); }, 5000));
    fill(shelves->edtHeight, QStringLiteral("2"));
    fill(shelves->edtWidth, QStringLiteral("3"));
    ASSERT_EQ(shelves->Cells.size(), 6);
    const int saved = int(d.messages.size());
    click(shelves->TBToolbar1->widgetForAction(shelves->tbSave));
    EXPECT_EQ(d.messages.mid(saved), QStringList{QStringLiteral("仓库容量保存成功！")});
    shelves->parentWidget()->close();

    // 货位资料: the position A1 of 主仓库 on its cell X 2, Y 1.
    ASSERT_NO_FATAL_FAILURE(d.addRecords(
        "menu_bz_438", {d.saveRecord({{"edtLongName", QStringLiteral("A架一层")},
                                      {"edtCodeName", QStringLiteral("A1")},
                                      {"edtCapacityX", QStringLiteral("2")},
                                      {"edtCapacityY", QStringLiteral("1")}},
                                     [](QDialog& dialog) {
                                         auto* stock = child<QLineEdit>(dialog, "edtStock");
                                         fill(stock, QStringLiteral("01"));
                                         QTest::keyClick(stock, Qt::Key_Return);
                                         EXPECT_EQ(stock->text(), QStringLiteral("主仓库"));
                                     })}));

    // The books opened from their menu item.
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmEditInitOver&>(dialog).bbOpen); });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_164"));
    EXPECT_TRUE(d.messages.contains(QStringLiteral("系统期初建账已经结束，可以开始过账了！")));
    d.scripts.clear();

    // 报溢单: 5 brake pads found on A1, posted.
    QApplication::setActiveWindow(d.main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_3409"));
    auto* gain = d.lastWindow<TfrmBillStockChange>();
    ASSERT_TRUE(gain);
    ASSERT_EQ(gain->BillType, 134);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(gain->parentWidget()));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(gain->stock_edit, QStringLiteral("01")));
    const auto cell = [&](int col) {
        TStringExGrid* g = gain->MainGrid;
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(col), 1));
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(cell(stcol::Code));
    d.keys(QStringLiteral("P02"));
    d.key(Qt::Key_Return);
    ASSERT_EQ(gain->Cell(stcol::Name, 1), QStringLiteral("刹车片"));
    ASSERT_NO_FATAL_FAILURE(cell(stcol::Pos));
    d.scripts.push_back(pick(d, QStringLiteral("A架一层")));
    d.key(Qt::Key_Return);
    EXPECT_TRUE(d.scripts.empty()) << "Enter in the empty position cell opens the position picker";
    d.scripts.clear();
    EXPECT_EQ(gain->Cell(stcol::Pos, 1), QStringLiteral("A架一层"));
    // The picker closed: the grid takes the keys again, as a click into the window gives it them on a desktop.
    QApplication::setActiveWindow(d.main);
    gain->MainGrid->setFocus();
    // A goods with no cost yet: the bill asks for it once.
    d.scripts.push_back([](QDialog& dialog) {
        auto& box = static_cast<TfrmEditInputBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("请输入成本价"));
        fill(box.Edit1, QStringLiteral("12"));
        click(box.ok_button);
    });
    ASSERT_NO_FATAL_FAILURE(cell(stcol::Qty));
    d.keys(QStringLiteral("5"));
    d.key(Qt::Key_Tab);
    EXPECT_EQ(gain->Cell(stcol::Qty, 1), QStringLiteral("5"));
    const int posted = int(d.messages.size());
    click(gain->TBToolbar1->widgetForAction(gain->tbSave));
    EXPECT_TRUE(d.scripts.empty()) << "the cost was not asked";
    d.scripts.clear();
    EXPECT_EQ(d.messages.mid(posted), QStringList());
    gain->parentWidget()->close();

    // 货位图形查询: 主仓库 drawn with the brake pads in cell (2,1); its double-click lists them.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_439"));
    auto* graph = d.lastWindow<TfrmQueryGraphPositionCapacity>();
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("货位库存图形查询"));
    ASSERT_NO_FATAL_FAILURE(clickNode(graph->TreeView, QStringLiteral("主仓库")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph->Cells.size() == 6; }, 5000));
    EXPECT_EQ(graph->lbStock->text(), QStringLiteral("主仓库"));
    const auto& onShelf = graph->Cells[1];
    ASSERT_EQ(onShelf.X, 2);
    ASSERT_EQ(onShelf.Y, 1);
    ASSERT_TRUE(onShelf.Goods);
    EXPECT_EQ(onShelf.Goods->text(), QStringLiteral("刹车片"));
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_FALSE(graph->Cells[i].Goods) << i;
    QTest::mouseClick(onShelf.Goods, Qt::LeftButton);
    QTest::mouseDClick(onShelf.Goods, Qt::LeftButton);
    QApplication::processEvents();
    auto* list = d.lastWindow<TfrmQueryPositionWareDetail>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("货位商品明细"));
    QStringList row;
    for (int c = 1; c < TfrmQueryPositionWareDetail::cColCount; ++c)
        if (c != TfrmQueryPositionWareDetail::cAmount)
            row << list->MainGrid->Cells(c, 1);
    EXPECT_EQ(row.join(u'|'), QStringLiteral("A1|A架一层|P02|刹车片|5|X2,Y1|主仓库"));
    EXPECT_TRUE(list->MainGrid->Cells(1, 2).isEmpty());
}

} // namespace newcomer
