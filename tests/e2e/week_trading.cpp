// A trading day, and the month's close at the end of the week.
// The day: a sales order of brake pads typed and saved; the sales issue takes it through
// 调单据 ▸ 销售订货单, the customer takes fewer than ordered, and the line's amount follows the
// quantity typed over it into the post; the order keeps the rest open. Then the options of the
// trading bills switched on in 系统配置 under their names: a payment to the supplier lists its
// open purchase, 自动分配 settles part of it, and the payable falls by what was paid. Then double
// units: a goods of 个 with a box of 12, ordered in boxes, the order taken with fewer boxes, the
// stock report showing the rest in boxes and pieces.
#include "NewcomerDriver.h"
#include "CardSteps.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "admin/options/SystemConfig.h"
#include "admin/period/PeriodDialogs.h"
#include "bills/money/uBillMoneyExes.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/order/uBill_OrderForm.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/stock/uBill_StockChange.h"
#include "queries/receivables/uQueryAccountSubject.h"
#include "queries/statistics/uQueryUnsaleList.h"
#include "core/lookup/BillTypes.h"
#include "forms/BillMessageBox.h"
#include "repair/tests/RepairPick.h"
#include "shell/uCheckLoginUser.h"

#include <QMenu>
#include <QTimer>

namespace newcomer {

namespace {

double number(NewcomerDriver& d, const QString& sql) { return readSet(d, sql).value(0).toDouble(); }

// A dialog closed: keys go to the main window again, as on a desktop.
void activateMain(NewcomerDriver& d)
{
    d.main->activateWindow();
    QApplication::setActiveWindow(d.main);
    QTest::qWaitFor([&d] { return QApplication::activeWindow() == d.main; }, 5000);
    ASSERT_EQ(QApplication::activeWindow(), d.main);
}

// The bill window of `item`, of bill type `type`, active in the main window; null (a failure
// recorded) when the item opened none.
template <class Form>
Form* openBill(NewcomerDriver& d, const char* item, int type)
{
    QApplication::setActiveWindow(d.main);
    if (!QTest::qWaitForWindowActive(d.main))
        ADD_FAILURE() << "the main window is not active";
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu(item)); }();
    auto* f = d.lastWindow<Form>();
    if (!f || f->BillType != type) {
        ADD_FAILURE() << item << " opened no bill of type " << type;
        return nullptr;
    }
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    return f;
}

QWidget* saveButton(TfrmBaseBillForm& f) { return f.TBToolbar1->widgetForAction(f.tbSave); }

// 调单据 on the bill's toolbar, then the menu's entry of `caption`.
void chooseSourceItem(TfrmBillSellBuy& f, const QString& caption)
{
    QWidget* button = f.TBToolbar1->widgetForAction(f.tbInputBill);
    ASSERT_TRUE(button);
    QTimer::singleShot(0, [caption] {
        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == caption && a->isVisible())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
    click(button);
}

// The sales issue of part of the order: the order's lines taken in, the quantity typed over.
void issueFromTheOrder(NewcomerDriver& d, double ordered, double price, const QString& taken)
{
    const double stockBefore = number(d, QStringLiteral("SELECT SUM(Y.Quantity) FROM AAAAAEY Y JOIN AAAAAFT G ON G.SelfID = Y.WareID "
                                                        "WHERE G.CodeName = 'P02'"));
    auto* f = openBill<TfrmBillSellBuy>(d, "menu_qx_3307", 115);
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("C01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->stock_edit, QStringLiteral("01")));
    QStringList listed;
    d.scripts.push_back([&listed](QDialog& dialog) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&dialog);
        ASSERT_TRUE(p) << dialog.metaObject()->className();
        ASSERT_GE(p->ListedRows(), 1);
        QTest::mouseClick(p->MainGrid->viewport(), Qt::LeftButton, {}, p->MainGrid->CellRect(1, 1).center());
        click(p->ToolBar->widgetForAction(p->tbSelect));
    });
    d.scripts.push_back([&listed](QDialog& dialog) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&dialog);
        ASSERT_TRUE(p) << dialog.metaObject()->className();
        for (int r = 1; r <= p->ListedRows(); ++r)
            listed << p->MainGrid->Cells(2, r) + u':' + p->MainGrid->Cells(7, r);
        click(p->ToolBar->widgetForAction(p->tbAll));
        click(p->ToolBar->widgetForAction(p->tbOpen));
    });
    ASSERT_NO_FATAL_FAILURE(chooseSourceItem(*f, QStringLiteral("销售订货单")));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(listed, QStringList{QStringLiteral("P02:") + QString::number(ordered)});
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Amount, 1).toDouble(), ordered * price);

    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.clickBillCell(*f, sbcol::Qty, 1));
    d.keys(taken);
    d.key(Qt::Key_Tab);
    const double qty = taken.toDouble();
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Amount, 1).toDouble(), qty * price) << "the amount follows the quantity typed over";
    EXPECT_EQ(d.post(*f), QStringList());
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT ABS(L.Quantity) || '|' || ABS(L.SumTo) FROM AAAAABG M JOIN AAAAABB L ON L.BillID = M.BillID "
                                        "WHERE M.BillType = 115 AND M.Draft = 2 AND L.SourceBillType = 114")),
              QStringList{QString::number(qty, 'f', 1) + u'|' + QString::number(qty * price, 'f', 1)});
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT SUM(Y.Quantity) FROM AAAAAEY Y JOIN AAAAAFT G ON G.SelfID = Y.WareID "
                                              "WHERE G.CodeName = 'P02'")),
                     stockBefore - qty);
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT L.ToQuantity FROM AAAAABJ M JOIN AAAAAAX L ON L.BillID = M.BillID "
                                              "WHERE M.BillType = 114")),
                     qty);
    f->parentWidget()->close();
}

// The partner's open bills are asked for a period: the one offered is taken.
Script takeTheOfferedPeriod()
{
    return [](QDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("确定"))) {
                click(b);
                return;
            }
        ADD_FAILURE() << "no 确定 on " << dialog.metaObject()->className();
    };
}

// The money bill's first row: the cash account by its code and `amount`, typed into the grid.
void typeCashRow(NewcomerDriver& d, TfrmBillMoneyExes& f, const QString& amount)
{
    TStringExGrid* g = f.MainGrid;
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(mncol::Code), 1));
    d.keys(QStringLiteral("0000100003"));
    d.key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(mncol::Amount), 1));
    d.keys(amount);
    d.key(Qt::Key_Tab);
}

// A payment of `paid` to the supplier: its open purchases listed, 自动分配 settles the oldest.
void payTheSupplier(NewcomerDriver& d, const QString& paid)
{
    const double payable = number(d, QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE CodeName = 'S01'"));
    ASSERT_GT(payable, paid.toDouble());
    auto* f = openBill<TfrmBillMoneyExes>(d, "menu_bz_297", 172);
    ASSERT_TRUE(f);
    d.scripts.push_back(takeTheOfferedPeriod());
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("S01")));
    d.scripts.clear();
    TStringExGrid* settle = f->JieSuanGrid;
    double open = 0;
    int rows = 0;
    for (int r = 1; r < settle->RowCount() && !settle->GetGridCell(2, r).isEmpty(); ++r, ++rows)
        open += settle->GetGridCell(9, r).toDouble();
    ASSERT_GT(rows, 0) << "the supplier's open purchases are listed";
    EXPECT_DOUBLE_EQ(open, payable);
    ASSERT_NO_FATAL_FAILURE(typeCashRow(d, *f, paid));
    ASSERT_NO_FATAL_FAILURE(click(f->TBToolbar1->widgetForAction(f->tbAutoAssign)));
    double settled = 0;
    for (int r = 1; r <= rows; ++r)
        settled += settle->GetGridCell(10, r).toDouble();
    EXPECT_DOUBLE_EQ(settled, paid.toDouble());
    const QStringList said = [&] {
        const int before = int(d.messages.size());
        [&] { ASSERT_NO_FATAL_FAILURE(click(saveButton(*f))); }();
        return d.messages.mid(before);
    }();
    EXPECT_EQ(said, QStringList());
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE CodeName = 'S01'")), payable - paid.toDouble());
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT SUM(D.SumTo) FROM AAAAADD D JOIN AAAAABG M ON M.BillID = D.GatheringBillID "
                                              "WHERE M.BillType = 172 AND M.Draft = 2")),
                     paid.toDouble());
    f->parentWidget()->close();
}

// What a partner owes (收款单, 171) or is owed (付款单, 172) as the books hold it.
double openOf(NewcomerDriver& d, int type, const QString& partner)
{
    return number(d, QStringLiteral("SELECT %1 FROM AAAAABY WHERE CodeName = '%2'")
                         .arg(type == 171 ? QStringLiteral("ReceiveSumTo") : QStringLiteral("PayableSumTo"), partner));
}

// A receipt (171) or payment (172) of the partner settled by bill: `cash` typed on the cash
// account and `discount` into 优惠, 自动分配 spreading both over the partner's open bills (the
// period asked for there when the partner's pick listed none), 审核 clicked. The messages of the
// post; the open amount settled is checked against what the books said was open.
QStringList settleByBill(NewcomerDriver& d, int type, const QString& partner, double cash, double discount)
{
    QStringList said;
    const double open = openOf(d, type, partner);
    const double posted = number(d, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(type));
    auto* f = openBill<TfrmBillMoneyExes>(d, type == 171 ? "menu_bz_305" : "menu_bz_297", type);
    if (!f)
        return said;
    [&] {
        TStringExGrid* settle = f->JieSuanGrid;
        const bool listedOnPick = readSet(d, QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = 136")) == QStringList{QStringLiteral("1")};
        if (listedOnPick)
            d.scripts.push_back(takeTheOfferedPeriod());
        ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, partner));
        EXPECT_TRUE(d.scripts.empty());
        d.scripts.clear();
        EXPECT_EQ(settle->GetGridCell(stlcol::Number, 1).isEmpty(), !listedOnPick);
        ASSERT_NO_FATAL_FAILURE(typeCashRow(d, *f, QString::number(cash)));
        if (discount != 0) {
            ASSERT_NO_FATAL_FAILURE(fill(f->Preferential_Edit, QString::number(discount)));
            d.key(Qt::Key_Tab);
        }
        if (!listedOnPick)
            d.scripts.push_back(takeTheOfferedPeriod());
        ASSERT_NO_FATAL_FAILURE(click(f->TBToolbar1->widgetForAction(f->tbAutoAssign)));
        EXPECT_TRUE(d.scripts.empty()) << "the period is asked once";
        d.scripts.clear();
        double balance = 0, settled = 0;
        for (int r = 1; r < settle->RowCount() && !settle->GetGridCell(stlcol::Number, r).isEmpty(); ++r) {
            balance += settle->GetGridCell(stlcol::Balance, r).toDouble();
            settled += settle->GetGridCell(stlcol::Settled, r).toDouble();
        }
        EXPECT_DOUBLE_EQ(balance, open) << "the partner's open bills are listed";
        EXPECT_DOUBLE_EQ(settled, cash + discount);
        const int before = int(d.messages.size());
        ASSERT_NO_FATAL_FAILURE(click(saveButton(*f)));
        said = d.messages.mid(before);
    }();
    f->parentWidget()->close();
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(type)), posted + 1)
        << "posted once";
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT SUM(D.SumTo) FROM AAAAADD D WHERE D.GatheringBillID = "
                                              "(SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2)")
                                   .arg(type)),
                     cash + discount)
        << "the settlement is kept with the bill";
    EXPECT_NEAR(openOf(d, type, partner), open - cash - discount, 1e-9);
    return said;
}

// 商品资料 ▸ 增加: a goods counted in 个 with a second unit 箱 of `rate`, typed into its units grid
// (each new unit name is saved when asked).
void addBoxedGoods(NewcomerDriver& d, const QString& name, const QString& code, const QString& rate)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0100"));
    TfrmBasicInfo* goods = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(goods);
    d.scripts.push_back(d.saveRecord({{"LongNameEdit", name}, {"CodeNameEdit", code}}, [rate, &d](QDialog& dialog) {
        auto* g = dialog.findChild<TStringExGrid*>(QStringLiteral("WarePriceGrid"));
        ASSERT_TRUE(g);
        const struct {
            int col, row;
            QString text;
        } cells[] = {{1, 2, QStringLiteral("箱")}, {3, 2, rate}, {1, 1, QStringLiteral("个")}};
        // The record dialog does not take the activation here: keys go to its focus directly.
        for (const auto& c : cells) {
            ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(c.col), c.row));
            QApplication::processEvents();
            typeKeys(dialog.focusWidget(), c.text);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(4), 1));
        EXPECT_EQ(g->GetGridCell(g->GetColByColIndex(1), 1), QStringLiteral("个"));
        EXPECT_EQ(g->GetGridCell(g->GetColByColIndex(1), 2), QStringLiteral("箱"));
        EXPECT_DOUBLE_EQ(g->GetGridCell(g->GetColByColIndex(3), 2).toDouble(), rate.toDouble());
    }));
    d.scripts.push_back(d.cancel());
    d.clickTool(*goods, goods->tbAdd);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_GT(rowWith(*goods, name), 0);
    goods->parentWidget()->close();
}

// The unit picker of a line's 单位 cell: the row of `unit` chosen.
Script chooseUnit(const QString& unit)
{
    return [unit](QDialog& dialog) {
        auto* picker = qobject_cast<TfrmSelectPrePrice*>(&dialog);
        ASSERT_TRUE(picker) << dialog.metaObject()->className();
        int row = 0;
        for (int r = 1; r < picker->MainGrid->RowCount() && !row; ++r)
            if (picker->MainGrid->GetGridCell(1, r).trimmed() == unit)
                row = r;
        ASSERT_GT(row, 0) << unit.toStdString();
        QTest::mouseClick(picker->MainGrid->viewport(), Qt::LeftButton, {}, picker->MainGrid->CellRect(1, row).center());
        click(picker->Btn_OK);
    };
}

// A sales order of `code` typed and saved: `qty` at `price`, in `unit` when one is named (its 单位
// cell double-clicked and the unit chosen in the picker).
void saveOrder(NewcomerDriver& d, const QString& code, const QString& qty, const QString& price, const QString& unit = {})
{
    auto* f = openBill<TfrmBillOrderForm>(d, "menu_qx_3305", 114);
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("C01")));
    TStringExGrid* g = f->MainGrid;
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Code), 1));
    d.keys(code);
    d.key(Qt::Key_Return);
    if (!unit.isEmpty()) {
        d.scripts.push_back(chooseUnit(unit));
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Unit), 1, true));
        EXPECT_TRUE(d.scripts.empty()) << "the 单位 cell opens the unit picker";
        d.scripts.clear();
        EXPECT_EQ(f->Cell(ordcol::Unit, 1), unit);
        ASSERT_NO_FATAL_FAILURE(activateMain(d));
    }
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Qty), 1));
    d.keys(qty);
    d.key(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Price), 1));
    d.keys(price);
    d.key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(f->Cell(ordcol::Amount, 1).toDouble(), qty.toDouble() * price.toDouble());
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(saveButton(*f)));
    EXPECT_EQ(d.messages.mid(before), QStringList());
    f->parentWidget()->close();
}

// The sales order: P02 ordered at its price, typed and saved.
void typeTheOrder(NewcomerDriver& d, const QString& qty, const QString& price)
{
    ASSERT_NO_FATAL_FAILURE(saveOrder(d, QStringLiteral("P02"), qty, price));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT L.Quantity || '|' || L.Price FROM AAAAABJ M JOIN AAAAAAX L ON L.BillID = M.BillID "
                                        "WHERE M.BillType = 114")),
              QStringList{QString::number(qty.toDouble(), 'f', 1) + u'|' + QString::number(price.toDouble(), 'f', 1)});
}

// The stock status report's row of a goods: its quantity in base units and as the units spell it.
std::pair<double, QString> reportedUnits(NewcomerDriver& d, const QString& name)
{
    std::pair<double, QString> out{-1, QString()};
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_50")); }();
    TfrmQueryStockWare* report = d.lastWindow<TfrmQueryStockWare>();
    if (!report)
        return out;
    for (const TStockStatusRow& r : StockStatusRows(*report))
        if (!r.IsClass && r.Cell(swName) == name)
            out = {r.Quantity(), r.Cell(swMixedQty)};
    report->parentWidget()->close();
    return out;
}

// A quantity of pieces as boxes of `rate` and the pieces left over, as the stock report spells it.
QString inBoxes(double pieces, int rate)
{
    const int whole = int(pieces);
    const int boxes = whole / rate, rest = whole % rate;
    if (boxes == 0)
        return QString::number(rest) + QStringLiteral("个");
    return QString::number(boxes) + QStringLiteral("箱") + (rest ? QString::number(rest) + QStringLiteral("个") : QString());
}

// Double units switched on; a goods of 个 with a box of 12; 65 pieces bought; an order of 3 boxes
// at 72 taken as 2 boxes in the sales issue: amount 144, 24 pieces out, the stock shown in boxes
// and pieces.
void sellInBoxes(NewcomerDriver& d)
{
    const int rate = 12;
    const double bought = 65, boxPrice = 72, ordered = 3, taken = 2;
    const QString name = QStringLiteral("火花塞"), code = QStringLiteral("P03");
    ASSERT_NO_FATAL_FAILURE(switchOn(d, QStringLiteral("启动双单位功能")));
    ASSERT_NO_FATAL_FAILURE(addBoxedGoods(d, name, code, QString::number(rate)));
    TfrmBillSellBuy* purchase = d.typeBill("menu_qx_3201", 112, QStringLiteral("S01"), {{code, QString::number(bought), QStringLiteral("5")}});
    ASSERT_TRUE(purchase);
    EXPECT_EQ(d.post(*purchase), QStringList());
    purchase->parentWidget()->close();
    EXPECT_EQ(reportedUnits(d, name), std::make_pair(bought, inBoxes(bought, rate)));

    ASSERT_NO_FATAL_FAILURE(saveOrder(d, code, QString::number(ordered), QString::number(boxPrice), QStringLiteral("箱")));
    auto* f = openBill<TfrmBillSellBuy>(d, "menu_qx_3307", 115);
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("C01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->stock_edit, QStringLiteral("01")));
    d.scripts.push_back([](QDialog& dialog) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&dialog);
        ASSERT_TRUE(p) << dialog.metaObject()->className();
        ASSERT_GE(p->ListedRows(), 1);
        // The order of boxes is the last one listed.
        QTest::mouseClick(p->MainGrid->viewport(), Qt::LeftButton, {}, p->MainGrid->CellRect(1, p->ListedRows()).center());
        click(p->ToolBar->widgetForAction(p->tbSelect));
    });
    d.scripts.push_back([](QDialog& dialog) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&dialog);
        ASSERT_TRUE(p) << dialog.metaObject()->className();
        click(p->ToolBar->widgetForAction(p->tbAll));
        click(p->ToolBar->widgetForAction(p->tbOpen));
    });
    ASSERT_NO_FATAL_FAILURE(chooseSourceItem(*f, QStringLiteral("销售订货单")));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(f->Cell(sbcol::Unit, 1), QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Qty, 1).toDouble(), ordered);
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Price, 1).toDouble(), boxPrice);
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Amount, 1).toDouble(), ordered * boxPrice);
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.clickBillCell(*f, sbcol::Qty, 1));
    d.keys(QString::number(taken));
    d.key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Amount, 1).toDouble(), taken * boxPrice);
    EXPECT_EQ(d.post(*f), QStringList());
    f->parentWidget()->close();
    // What the customer owes for it, and the stock in pieces and in boxes and pieces.
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT ABS(L.Quantity) || '|' || ABS(L.SumTo) FROM AAAAABG M JOIN AAAAABB L ON L.BillID = M.BillID "
                                        "WHERE M.BillType = 115 AND M.Draft = 2 AND L.SourceBillType = 114 AND L.UnitRate = %1").arg(rate)),
              QStringList{QString::number(taken, 'f', 1) + u'|' + QString::number(taken * boxPrice, 'f', 1)});
    const double left = bought - taken * rate;
    EXPECT_EQ(reportedUnits(d, name), std::make_pair(left, inBoxes(left, rate)));
}

// A sale to C01 with 价格跟踪 ticked by a click: the line of P02 takes the price C01 last paid for
// it, not one of the goods' own prices, and posts.
void sellAtTheTrackedPrice(NewcomerDriver& d)
{
    const QString last = readSet(d, QStringLiteral("SELECT ABS(L.Price) FROM AAAAABB L JOIN AAAAABG M ON M.BillID = L.BillID "
                                                   "WHERE M.BillType = 115 AND M.Draft = 2 AND IFNULL(L.UnitRate, 1) = 1 "
                                                   "AND M.ClientID = (SELECT SelfID FROM AAAAABY WHERE CodeName = 'C01') "
                                                   "AND L.WareID = (SELECT SelfID FROM AAAAAFT WHERE CodeName = 'P02') "
                                                   "ORDER BY M.BillID DESC, L.BillDetailID DESC LIMIT 1"))
                             .value(0);
    ASSERT_GT(last.toDouble(), 0);
    const QStringList own = readSet(d, QStringLiteral("SELECT PriceRetail || '|' || PrepPrice1 || '|' || PrepPrice2 || '|' || PrepPrice3 "
                                                      "FROM AAAAAFT WHERE CodeName = 'P02'"))
                                .value(0)
                                .split(u'|');
    for (const QString& p : own)
        ASSERT_NE(p.toDouble(), last.toDouble()) << "the goods' own price would not tell the tracked one";
    auto* f = openBill<TfrmBillSellBuy>(d, "menu_qx_3307", 115);
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("C01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->stock_edit, QStringLiteral("01")));
    EXPECT_FALSE(f->cbxPricePursue->isChecked()) << "a new set does not tick it as the bill opens";
    QTest::mouseClick(f->cbxPricePursue, Qt::LeftButton, {}, QPoint(6, f->cbxPricePursue->height() / 2));
    ASSERT_TRUE(f->cbxPricePursue->isChecked());
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.clickBillCell(*f, sbcol::Code, 1));
    d.keys(QStringLiteral("P02"));
    d.key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Price, 1).toDouble(), last.toDouble());
    ASSERT_NO_FATAL_FAILURE(d.clickBillCell(*f, sbcol::Qty, 1));
    d.keys(QStringLiteral("1"));
    d.key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(f->Cell(sbcol::Amount, 1).toDouble(), last.toDouble());
    EXPECT_EQ(d.post(*f), QStringList());
    f->parentWidget()->close();
}

// 更换用户 given up after a wrong password: the administrator is still the one logged in, on the
// status bar and for the server, and the menus still work.
void switchOperatorRefused(NewcomerDriver& d)
{
    const QString status = d.main->lblOperator->text();
    const int before = int(d.messages.size());
    d.scripts.push_back([](QDialog& dialog) {
        auto* w = qobject_cast<TfrmEditCheckLoginUser*>(&dialog);
        ASSERT_TRUE(w) << dialog.metaObject()->className();
        if (!w->nameMode())
            click(w->sbModeChange);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(w->cbxUser, QStringLiteral("系统管理员")));
        fill(w->edtPassword, QStringLiteral("wrong"));
        click(w->bbYes);
        click(w->bbCancel);
    });
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_30"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("密码输入错误,请重输一次!")});
    EXPECT_EQ(GetUserID(), QStringLiteral("00000"));
    EXPECT_EQ(d.main->lblOperator->text(), status);
    auto* f = openBill<TfrmBillMoneyExes>(d, "menu_bz_297", 172);
    ASSERT_TRUE(f) << "the commands still open";
    EXPECT_EQ(d.messages.mid(before + 1), QStringList());
    d.scripts.push_back(takeTheOfferedPeriod());
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("S01")));
    d.scripts.clear();
    EXPECT_FALSE(f->ClientID.isEmpty()) << "the server still serves the administrator";
    EXPECT_FALSE(f->JieSuanGrid->GetGridCell(stlcol::Number, 1).isEmpty()) << "and lists the supplier's open bills";
    f->parentWidget()->close();
}

// 系统月结存 for the month up to today: the questions answered OK, 月结存 clicked; the dialog is
// left by 退出 when it stays open. The messages it gave.
QStringList closeTheMonth(NewcomerDriver& d)
{
    const int before = int(d.messages.size());
    d.scripts.push_back([](QDialog& dialog) {
        auto* close = qobject_cast<TfrmEditmonth_close*>(&dialog);
        ASSERT_TRUE(close) << dialog.metaObject()->className();
        click(close->start_button);
        if (close->isVisible())
            click(close->close_button);
    });
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_67")); }();
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    return d.messages.mid(before);
}

// 报损单 of one `code` typed and kept as a draft by 存草稿; the draft's number.
QString draftALoss(NewcomerDriver& d, const QString& code)
{
    [&] {
        ASSERT_NO_FATAL_FAILURE(activateMain(d));
        ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_3408"));
    }();
    auto* loss = d.lastWindow<TfrmBillStockChange>();
    if (!loss || loss->BillType != 133) {
        ADD_FAILURE() << "报损单 opened no bill of type 133";
        return {};
    }
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(loss->parentWidget()));
    [&] {
        ASSERT_NO_FATAL_FAILURE(d.pickByCode(loss->stock_edit, QStringLiteral("01")));
        TStringExGrid* g = loss->MainGrid;
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(stcol::Code), 1));
        d.keys(code);
        d.key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(stcol::Qty), 1));
        d.keys(QStringLiteral("1"));
        d.key(Qt::Key_Tab);
        const int before = int(d.messages.size());
        ASSERT_NO_FATAL_FAILURE(click(loss->TBToolbar1->widgetForAction(loss->tbDraft)));
        EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("草稿保存成功！")});
    }();
    loss->parentWidget()->close();
    return readSet(d, QStringLiteral("SELECT Number FROM AAAAABG WHERE BillType = 133 AND Draft = 1 ORDER BY BillID DESC LIMIT 1")).value(0);
}

// The close's question about the drafts a close to `end` leaves behind, from the set's drafts:
// the first three by date named, the rest counted.
QString draftsQuestion(NewcomerDriver& d, const QString& end)
{
    const QStringList drafts = readSet(d, QStringLiteral("SELECT substr(Date, 1, 10), BillType, Number FROM AAAAABG WHERE Draft = 1 "
                                                         "AND StageID IS NULL AND substr(Date, 1, 10) <= '%1' ORDER BY Date, BillID")
                                              .arg(end));
    QStringList named;
    for (const QString& row : drafts.mid(0, 3)) {
        const QStringList f = row.split(u'|');
        named << f[0] + u' ' + ycb::GetBillTypeName(f[1].toInt()).remove(u' ') + u' ' + f[2];
    }
    QString list = named.join(QStringLiteral("、"));
    if (drafts.size() > 3)
        list += QStringLiteral(" 等%1张").arg(drafts.size());
    return QStringLiteral("以下草稿单据的日期在本月结束日期及以前，月结存后将不能再过账：\r%1\r选择“确定”继续月结存，“取消”先去过账这些草稿。")
        .arg(list);
}

} // namespace

void WeekMonthClose(NewcomerDriver& d)
{
    // The week's card sale at the till is not settled yet: the close waits for it.
    const double unsettled = number(d, QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Draft = 3 AND IFNULL(BakBillID, 0) = 0"));
    ASSERT_GT(unsettled, 0);
    const double tillQty = number(d, QStringLiteral("SELECT SUM(L.Quantity) FROM AAAAABK K JOIN AAAAAAZ L ON L.BillID = K.BillID "
                                                    "WHERE K.Draft = 3 AND IFNULL(K.BakBillID, 0) = 0 AND L.WareID = "
                                                    "(SELECT SelfID FROM AAAAAFT WHERE CodeName = 'P02')"));
    const double stock = number(d, QStringLiteral("SELECT SUM(Y.Quantity) FROM AAAAAEY Y JOIN AAAAAFT G ON G.SelfID = Y.WareID "
                                                  "WHERE G.CodeName = 'P02'"));
    const QStringList refused = closeTheMonth(d);
    EXPECT_TRUE(refused.contains(QStringLiteral("月结存时发现错误，不能继续进行。\r原因：本月还有零售单据没有做零售业务结存，请先结存！")))
        << refused.join(u'|').toStdString();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'PERIOD'")), QStringList{QStringLiteral("1")});

    ASSERT_NO_FATAL_FAILURE(settleTheTill(d));
    // What the buyers paid at the till for the sales settled this week: each line with tax, else net.
    const double paid = number(d, QStringLiteral("SELECT SUM(ABS(CASE WHEN ABS(IFNULL(L.TaxSumTo, 0)) > 0.00001 THEN L.TaxSumTo "
                                                 "ELSE L.DiscountSumTo END)) FROM AAAAABK K JOIN AAAAAAZ L ON L.BillID = K.BillID "
                                                 "WHERE K.Draft = 3 AND IFNULL(K.BakBillID, 0) <> 0 AND K.BillType = 117 "
                                                 "AND IFNULL(L.WareID, '') <> ''"));
    ASSERT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(number(d, QStringLiteral("SELECT SUM(Y.Quantity) FROM AAAAAEY Y JOIN AAAAAFT G ON G.SelfID = Y.WareID "
                                              "WHERE G.CodeName = 'P02'")),
                     stock - tillQty)
        << "the settled till sale takes its goods out of stock";
    // 经营历程 shows the sales bill the settlement made with what the buyers paid.
    TfrmQueryFareCourse* journal = openTheJournal(d);
    ASSERT_TRUE(journal);
    double shown = 0;
    for (int r = 1; r < journal->MainGrid->RowCount(); ++r)
        if (journal->MainGrid->GetGridCell(6, r) == QStringLiteral("零售结存") && journal->MainGrid->GetGridCell(4, r) == ycb::GetBillTypeName(115))
            shown += journal->MainGrid->GetGridCell(11, r).toDouble();
    EXPECT_DOUBLE_EQ(shown, paid);
    journal->parentWidget()->close();

    // A loss kept as a draft in the month: the close names the drafts it would leave behind and
    // goes on only when told to.
    const QString loss = draftALoss(d, QStringLiteral("P02"));
    ASSERT_FALSE(loss.isEmpty());
    const QString question = draftsQuestion(d, QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(question.contains(loss)) << question.toStdString();
    d.answers.insert(question, QStringLiteral("mycancel"));
    const QStringList asked = closeTheMonth(d);
    EXPECT_TRUE(asked.contains(question)) << asked.join(u'|').toStdString();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'PERIOD'")), QStringList{QStringLiteral("1")});
    const QStringList closed = closeTheMonth(d);
    EXPECT_TRUE(closed.contains(question)) << closed.join(u'|').toStdString();
    EXPECT_TRUE(closed.contains(QStringLiteral("月结存已正确完成, 请确认退出!"))) << closed.join(u'|').toStdString();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'PERIOD'")), QStringList{QStringLiteral("2")});

    // As the close's confirmation said, a report's period now begins with the new month: the day
    // after the end date the close kept, the business date the dialog offered.
    QDate offered;
    d.scripts.push_back([&offered](QDialog& dialog) {
        auto* range = qobject_cast<TfrmSelectDateWindow*>(&dialog);
        ASSERT_TRUE(range) << dialog.metaObject()->className();
        offered = range->dtpStartDate->date();
        click(range->bthCancel);
    });
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_167"));
    EXPECT_TRUE(d.scripts.empty()) << "滞销商品统计 asks for its period";
    d.scripts.clear();
    EXPECT_EQ(offered.toString(Qt::ISODate), QDate::currentDate().addDays(1).toString(Qt::ISODate));

    // 资产负债表's 选择月 lists the month as it was closed: the name the close offered (the business
    // date's month), from the books' opening to the end date kept.
    const QString opened = readSet(d, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'StartDate'")).value(0).left(10);
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_46"));
    auto* sheet = d.lastWindow<TfrmQueryAccountSubject>();
    ASSERT_TRUE(sheet);
    QStringList listed;
    d.scripts.push_back([&listed](QDialog& dialog) {
        auto* months = qobject_cast<TfrmSelectAccountMonth*>(&dialog);
        ASSERT_TRUE(months) << dialog.metaObject()->className();
        TStringExGrid* g = months->MainGrid1;
        for (int c = 1; c <= 3; ++c) {
            listed << g->Cells(c, 1);
            EXPECT_GE(g->GetColWidths(c), g->fontMetrics().horizontalAdvance(g->Cells(c, 1))) << "shown whole: " << c;
        }
        click(months->tbExit);
    });
    ASSERT_NO_FATAL_FAILURE(clickTool(*sheet, sheet->ToolItem(QStringLiteral("tbLog"))));
    EXPECT_TRUE(d.scripts.empty()) << "选择月 offers the closed months";
    d.scripts.clear();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("%1月").arg(QDate::currentDate().month()), opened,
                                   QDate::currentDate().toString(Qt::ISODate)}));
    sheet->parentWidget()->close();

    // 滞销商品统计 of 主仓库, its 查询条件 confirmed as they stand: the same rows come back in
    // columns as wide as before, not cut to the grid's default width.
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    d.scripts.push_back(repairtest::pickRow(QStringLiteral("主仓库")));
    ASSERT_NO_FATAL_FAILURE(activateMain(d));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_167"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    auto* unsold = d.lastWindow<TfrmQueryUnsaleList>();
    ASSERT_TRUE(unsold);
    TStringExGrid* g = unsold->MainGrid;
    ASSERT_TRUE(QTest::qWaitFor([g] { return !g->Cells(1, 1).isEmpty(); })) << "the unsold list shows its goods";
    const auto widths = [g] {
        QApplication::processEvents();
        QList<int> w;
        for (int c = 0; c < g->ColCount(); ++c)
            w << g->GetColWidths(c);
        return w;
    };
    const QList<int> before = widths();
    d.scripts.push_back([](QDialog& dialog) { click(child<QPushButton>(dialog, "Ok_Button")); });
    ASSERT_NO_FATAL_FAILURE(clickTool(*unsold, unsold->ToolItem(QStringLiteral("tbQuery"))));
    EXPECT_TRUE(d.scripts.empty()) << "查询条件 opens its configuration";
    d.scripts.clear();
    const QList<int> after = widths();
    ASSERT_EQ(after.size(), before.size());
    for (int c = 1; c < g->ColCount(); ++c) {
        if (before[c] <= 0)
            continue;
        // The figures' columns keep their width; a text column at least shows its texts whole
        // (the width the grid leaves over is shared out among those as it fits).
        const TDataTypePro type = g->GridCol(c)->DataTypePro();
        if (type == dpQuantity || type == dpPrice) {
            EXPECT_EQ(after[c], before[c]) << g->GridCol(c)->Caption().toStdString();
            continue;
        }
        for (int r = 1; r < g->RowCount(); ++r)
            EXPECT_GE(after[c], g->fontMetrics().horizontalAdvance(g->Cells(c, r))) << g->Cells(c, r).toStdString();
    }
    unsold->parentWidget()->close();
}

// 修改 on the row of `name` in the list of `item`; `script` works in its dialog.
void editListRow(NewcomerDriver& d, const char* item, const QString& name, Script script)
{
    ASSERT_NO_FATAL_FAILURE(d.menu(item));
    TfrmBasicInfo* list = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(list);
    const int row = rowWith(*list, name);
    ASSERT_GT(row, 0) << name.toStdString();
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*list->MainGrid, 2, row));
    d.scripts.push_back(std::move(script));
    d.clickTool(*list, list->tbEdit);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    list->parentWidget()->close();
}

// The goods' 零售价 typed, and typed over: the cell clicked until its editor shows the price, a
// click on that, and the digits typed replace the price as in a spreadsheet.
void typeOverARetailPrice(NewcomerDriver& d)
{
    // The boxed goods of sellInBoxes, which no later stage sells.
    const QString goods = QStringLiteral("火花塞");
    const auto retail = [&d] {
        return number(d, QStringLiteral("SELECT PriceRetail FROM AAAAAFT WHERE CodeName = 'P03'"));
    };
    for (const QString& price : {QStringLiteral("30"), QStringLiteral("28")}) {
        ASSERT_NO_FATAL_FAILURE(editListRow(d, "menu_qx_0100", goods, [&d, price](QDialog& dialog) {
            auto* g = dialog.findChild<TStringExGrid*>(QStringLiteral("WarePriceGrid"));
            ASSERT_TRUE(g);
            const int col = g->GetColByColIndex(4);
            for (int i = 0; i < 3; ++i) {
                // Where the user sees the cell: on its editor once it shows.
                const QPoint at = g->viewport()->mapTo(&dialog, g->CellRect(col, 1).center());
                QWidget* w = dialog.childAt(at);
                ASSERT_TRUE(w);
                QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(&dialog, at));
                QApplication::processEvents();
            }
            typeKeys(dialog.focusWidget(), price);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(g->GetGridCell(4, 1).toDouble(), price.toDouble());
            click(child<QPushButton>(dialog, "Ok_Button"));
        }));
        EXPECT_DOUBLE_EQ(retail(), price.toDouble());
    }
}

// A partner's 对应仓库 typed by name and confirmed by Enter: the partner keeps that warehouse.
void typeAPartnersWarehouse(NewcomerDriver& d)
{
    const QString warehouse = QStringLiteral("主仓库");
    ASSERT_NO_FATAL_FAILURE(editListRow(d, "menu_bz_470", QStringLiteral("张先生"), [&](QDialog& dialog) {
        auto* box = child<QLineEdit>(dialog, "StockEdit");
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        QApplication::processEvents();
        typeKeys(box, warehouse);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), warehouse);
        click(child<QPushButton>(dialog, "Ok_Button"));
    }));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT K.LongName FROM AAAAABY B JOIN AAAAAEO K ON K.SelfID = B.StockID "
                                        "WHERE B.CodeName = 'C01'")),
              QStringList{warehouse});
}

// 收款单 from 张先生: the account picked in its picker from the empty 账户编号 cell, the amount
// typed straight after the picker closed, 审核. The partner owes that much less.
void receiptAfterAPick(NewcomerDriver& d)
{
    const auto owed = [&d] {
        return readSet(d, QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE CodeName = 'C01'")).value(0).toDouble();
    };
    const double before = owed(), paid = 50;
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_305"));
    auto* f = d.lastWindow<TfrmBillMoneyExes>();
    ASSERT_TRUE(f && f->BillType == 171);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    // The partner's open bills may be asked for a period: the one offered is taken.
    d.scripts.push_back([](QDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("确定"))) {
                click(b);
                return;
            }
        dialog.reject();
    });
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, QStringLiteral("C01")));
    d.scripts.clear();
    TStringExGrid* g = f->MainGrid;
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(mncol::Code), 1));
    d.scripts.push_back(repairtest::pickRow(QStringLiteral("现金")));
    d.key(Qt::Key_Return);
    ASSERT_TRUE(d.scripts.empty()) << "Enter on the empty cell opens the account picker";
    EXPECT_EQ(f->Cell(mncol::Name, 1), QStringLiteral("现金"));
    // The desktop gives the window back its activation once the picker is gone.
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    d.keys(QString::number(paid));
    EXPECT_DOUBLE_EQ(f->Cell(mncol::Amount, 1).toDouble(), paid) << "the keys after the picker go into the amount";
    const int said = int(d.messages.size());
    QWidget* post = nullptr;
    for (QObject* o : f->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != f && !qobject_cast<QMenu*>(w))
            post = w;
    ASSERT_NO_FATAL_FAILURE(click(post));
    EXPECT_EQ(d.messages.mid(said), QStringList()) << d.messages.mid(said).join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(owed(), before - paid);
    f->parentWidget()->close();
}


void WeekTrading(NewcomerDriver& d)
{
    const double ordered = 5, price = 6.5;
    ASSERT_NO_FATAL_FAILURE(typeTheOrder(d, QString::number(ordered), QString::number(price)));
    ASSERT_NO_FATAL_FAILURE(issueFromTheOrder(d, ordered, price, QStringLiteral("3")));
    // A new set lists no open bills on the partner's pick: 自动分配 lists them.
    const double received = 10;
    ASSERT_GT(openOf(d, 171, QStringLiteral("C01")), received);
    EXPECT_EQ(settleByBill(d, 171, QStringLiteral("C01"), received, 0), QStringList());
    ASSERT_NO_FATAL_FAILURE(switchOn(d, QStringLiteral("收付款单据按单结算往来单据")));
    ASSERT_NO_FATAL_FAILURE(payTheSupplier(d, QStringLiteral("50")));
    // Two brake pads sent back to the supplier: the return stands beside the purchases it is paid with.
    TfrmBillSellBuy* back = d.typeBill("menu_qx_3202", 113, QStringLiteral("S01"), {{QStringLiteral("P02"), QStringLiteral("2"), QStringLiteral("3.5")}});
    ASSERT_TRUE(back);
    EXPECT_EQ(d.post(*back), QStringList());
    back->parentWidget()->close();
    // The rest paid and received, part of it as a discount: the post says nothing went wrong and
    // nothing is left open.
    const double discount = 10;
    for (const auto& [type, partner] : {std::pair{172, QStringLiteral("S01")}, std::pair{171, QStringLiteral("C01")}}) {
        const double open = openOf(d, type, partner);
        ASSERT_GT(open, discount) << type;
        EXPECT_EQ(settleByBill(d, type, partner, open - discount, discount), QStringList()) << type;
    }
    ASSERT_NO_FATAL_FAILURE(sellInBoxes(d));
    ASSERT_NO_FATAL_FAILURE(sellAtTheTrackedPrice(d));
    ASSERT_NO_FATAL_FAILURE(switchOperatorRefused(d));
    ASSERT_NO_FATAL_FAILURE(typeOverARetailPrice(d));
    ASSERT_NO_FATAL_FAILURE(typeAPartnersWarehouse(d));
    ASSERT_NO_FATAL_FAILURE(receiptAfterAPick(d));
}

} // namespace newcomer
