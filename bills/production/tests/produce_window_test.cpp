// The production and exchange window against an in-process server: the layout per bill type,
// materials that take their cost from the warehouse, the material cost carried onto the
// products, posting and drafts, the checks with their messages.
#include "ProduceFixture.h"
#include "bills/framework/tests/StoredDraftFaults.h"
#include "server/posting/tests/Ledger.h"
#include "bills/entry/checks/uBillCheckScarcityWare.h"
#include "bills/framework/BillRelatedReports.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"

#include "forms/BillMessageBox.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/ReportRender.h"
#include "forms/EditInputBox.h"
#include "core/login/Rights.h"
#include "server/store/Password.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QTest>

using namespace producetest;

namespace {

class ProduceWindowTest : public ProduceFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startProduce(QStringLiteral("TovraPR0135"))); }

    // 审核 or 草稿; the texts of the messages it showed.
    QStringList press(QAction* item)
    {
        ScopedMessageAnswers answers;
        item->trigger();
        return answers.texts();
    }
    QStringList press(QAbstractButton* button)
    {
        ScopedMessageAnswers answers;
        button->click();
        return answers.texts();
    }

    // A production bill of two materials (2 x 8.00 and 3 x 3.50 out of K01) and one product
    // (3 into K02), typed as the user types it.
    TfrmBillProduce* typedProduction()
    {
        TfrmBillProduce* f = openProduce(135);
        if (!f)
            return nullptr;
        pick(f->stock_edit, QStringLiteral("K01"));
        pick(f->end_stock_edit, QStringLiteral("K02"));
        goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"));
        goodsLine(*f, 1, 2, goodsCode(1), QStringLiteral("3"));
        goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("3"));
        return f;
    }
};

TEST_F(ProduceWindowTest, LayoutFollowsTheBillType)
{
    const struct {
        int type;
        const char *caption, *stockLabel, *endStockLabel, *qty1, *qty2, *payLabel;
        bool partner;
    } cases[] = {
        {135, "生产组装单", "发货仓库", "入货仓库", "出库数量", "入库数量", nullptr, false},
        {119, "进 货 换 货 单", "换出仓库", "换入仓库", "换出数量", "换入数量", "付款账户", true},
        {120, "销 售 换 货 单", "换入仓库", "换出仓库", "换入数量", "换出数量", "收款账户", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillProduce* f = openProduce(c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Label_In_Stock->text(), QString::fromUtf8(c.stockLabel));
        EXPECT_EQ(f->Label_Out_Stock->text(), QString::fromUtf8(c.endStockLabel));
        auto qtyCaption = [&](int g) { return f->GridOf(g)->GetCells(f->GridOf(g)->GetColByColIndex(prdcol::Qty), 0); };
        EXPECT_EQ(qtyCaption(1), QString::fromUtf8(c.qty1));
        EXPECT_EQ(qtyCaption(2), QString::fromUtf8(c.qty2));
        EXPECT_EQ(!f->Client_Edit->isHidden(), c.partner);
        EXPECT_EQ(!f->edtMarginTotal->isHidden(), c.partner);
        EXPECT_EQ(!f->account_edit->isHidden(), c.partner);
        if (c.payLabel)
            EXPECT_EQ(f->Label_PayAccount->text(), QString::fromUtf8(c.payLabel));
        EXPECT_EQ(f->cbxChangeType->count(), 2);
        EXPECT_EQ(f->MainGrid1->Tag, 11);
        EXPECT_EQ(f->MainGrid2->Tag, 12);
    }
}

// The user's way through a production bill: materials costed by the warehouse, 原料分配 puts
// their cost on the product, the post moves stock and cost and the window starts a new bill.
TEST_F(ProduceWindowTest, TypedProductionPostsMovingStockAndCost)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = typedProduction();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->StockID, warehouse);
    EXPECT_EQ(f->StockID2, second);
    EXPECT_EQ(f->GridCell(1, prdcol::Name, 1), QStringLiteral("机油滤清器"));
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Price, 1).toDouble(), 8);
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Amount, 1).toDouble(), 16);
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Amount, 2).toDouble(), 10.5);
    EXPECT_EQ(f->GridCell(2, prdcol::Stock, 1), QStringLiteral("分仓"));

    // The product has no price yet: the post is refused and stores nothing.
    const QString before = books();
    EXPECT_EQ(press(f->tbSave), QStringList{QStringLiteral("表格二第 1 行单价录入错误!")});
    EXPECT_EQ(books(), before);

    f->tbStuffAllot->trigger();
    EXPECT_NEAR(f->GridCell(2, prdcol::Price, 1).toDouble(), 8.8333, 1e-9);
    EXPECT_DOUBLE_EQ(f->GridCell(2, prdcol::Amount, 1).toDouble(), 26.5);
    const QList<QVariantList> lines = f->BuildLines(0, true);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].value(30).toInt(), 1001);
    EXPECT_EQ(lines[0].value(6).toString(), warehouse);
    EXPECT_EQ(lines[2].value(30).toInt(), 1002);
    EXPECT_EQ(lines[2].value(6).toString(), second);
    EXPECT_EQ(lines[2].value(8).toString(), goods[2]);

    EXPECT_EQ(press(f->tbSave), QStringList());
    const int id = lastPosted(135);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).value, 64);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 17);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).value, 59.5);
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 3);
    EXPECT_DOUBLE_EQ(stockOf(2, second).value, 26.5);
    const double material =
        -one(QStringLiteral("SELECT ROUND(SUM(CostSumTo), 2) FROM AAAAAAT WHERE BillID = %1 AND Orientation = 1001").arg(id)).toDouble();
    const double product =
        one(QStringLiteral("SELECT ROUND(SUM(CostSumTo), 2) FROM AAAAAAT WHERE BillID = %1 AND Orientation = 1002").arg(id)).toDouble();
    EXPECT_DOUBLE_EQ(material, 26.5);
    EXPECT_DOUBLE_EQ(product, material);
    // The window is a new bill of the same type again.
    EXPECT_EQ(f->BillID, 0);
    EXPECT_EQ(f->BillType, 135);
    EXPECT_FALSE(f->GridRowUsed(1, 1));
    EXPECT_FALSE(f->GridRowUsed(2, 1));

    // The posted bill opens again with both grids.
    TfrmBillProduce* view = openProduce(135, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->StockID, warehouse);
    EXPECT_EQ(view->StockID2, second);
    EXPECT_EQ(view->GridCell(1, prdcol::Code, 1), goodsCode(0));
    EXPECT_EQ(view->GridCell(1, prdcol::Code, 2), goodsCode(1));
    EXPECT_EQ(view->GridCell(2, prdcol::Code, 1), goodsCode(2));
    EXPECT_EQ(view->GridCell(2, prdcol::Qty, 1), QStringLiteral("3"));
    EXPECT_EQ(view->OpenMode, QLatin1Char('I'));
    EXPECT_FALSE(view->tbSave->isEnabled());
}

TEST_F(ProduceWindowTest, AutoAssignPutsTheMaterialAmountOnTheFirstProductWithAQuantity)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K02"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("0"));
    goodsLine(*f, 2, 2, goodsCode(2), QStringLiteral("4"));
    f->tbAutoAssign->trigger();
    EXPECT_DOUBLE_EQ(f->GridCell(2, prdcol::Price, 1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(f->GridCell(2, prdcol::Price, 2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(f->GridCell(2, prdcol::Amount, 2).toDouble(), 8);
}

// Each refusal shows its message and stores nothing.
TEST_F(ProduceWindowTest, ChecksRefuseWithTheirMessages)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const QString before = books();
    struct Case {
        const char* name;
        std::function<void(TfrmBillProduce&)> type;
        bool draft;
        const char* message;
    };
    const Case cases[] = {
        {"no out warehouse", [this](TfrmBillProduce& f) { goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1")); }, false,
         "必须输入出货仓库!"},
        {"no in warehouse",
         [this](TfrmBillProduce& f) {
             pick(f.stock_edit, QStringLiteral("K01"));
             goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1"));
         },
         false, "必须输入入货仓库!"},
        {"no products",
         [this](TfrmBillProduce& f) {
             pick(f.stock_edit, QStringLiteral("K01"));
             pick(f.end_stock_edit, QStringLiteral("K02"));
             goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1"));
         },
         false, "表格二没有有效数据!"},
        {"draft of one grid",
         [this](TfrmBillProduce& f) { goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1")); }, true, "表格无有效数据!"},
        {"negative material",
         [this](TfrmBillProduce& f) {
             pick(f.stock_edit, QStringLiteral("K01"));
             pick(f.end_stock_edit, QStringLiteral("K02"));
             goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("-2"));
             goodsLine(f, 2, 1, goodsCode(2), QStringLiteral("1"), QStringLiteral("5"));
         },
         false, "表格一第 1 行数量录入错误!"},
        {"product without quantity",
         [this](TfrmBillProduce& f) {
             pick(f.stock_edit, QStringLiteral("K01"));
             pick(f.end_stock_edit, QStringLiteral("K02"));
             goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1"));
             goodsLine(f, 2, 1, goodsCode(2), QStringLiteral("0"), QStringLiteral("5"));
         },
         false, "表格二第 1 行数量录入错误!"},
        {"paid without account",
         [this](TfrmBillProduce& f) {
             goodsLine(f, 1, 1, goodsCode(0), QStringLiteral("1"));
             f.money_edit->setText(QStringLiteral("5"));
         },
         true, "录入了收付款金额，必须选择收付款账户！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillProduce* f = openProduce(135);
        ASSERT_TRUE(f);
        c.type(*f);
        EXPECT_EQ(press(c.draft ? f->tbDraft : f->tbSave), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(books(), before);
        EXPECT_TRUE(f->GridRowUsed(1, 1)) << "a refused bill stays on the screen";
    }
}

TEST_F(ProduceWindowTest, DraftKeepsBothGridsAndIsOverwrittenBySavingAgain)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = typedProduction();
    ASSERT_TRUE(f);
    const QString stockBefore = one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY")).toString();
    EXPECT_EQ(press(f->tbDraft), QStringList{QStringLiteral("草稿保存成功！")});
    const int draft = lastDraft(135);
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY")).toString(), stockBefore);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1 AND Orientation = 1001").arg(draft)).toInt(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1 AND Orientation = 1002").arg(draft)).toInt(), 1);

    TfrmBillProduce* d = openProduce(135, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->BillID, draft);
    EXPECT_EQ(d->GridCell(1, prdcol::Code, 2), goodsCode(1));
    EXPECT_EQ(d->GridCell(2, prdcol::Code, 1), goodsCode(2));
    EXPECT_EQ(d->GridCell(2, prdcol::Qty, 1), QStringLiteral("3"));
    // A second save of the same draft replaces its lines.
    typeCell(*d, 2, 1, prdcol::Qty, QStringLiteral("4"));
    ASSERT_TRUE(d->SaveBill(1));
    EXPECT_EQ(d->BillID, draft);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(draft)).toInt(), 3);
    EXPECT_DOUBLE_EQ(
        one(QStringLiteral("SELECT Quantity FROM AAAAAAR WHERE BillID = %1 AND Orientation = 1002").arg(draft)).toDouble(), 4);
    // Posting the draft's window moves the stock.
    d->tbStuffAllot->trigger();
    EXPECT_EQ(press(d->tbSave), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 4);
    EXPECT_DOUBLE_EQ(stockOf(2, second).value, 26.5);
}

// A stored draft saved again that the server cannot finish (a line it refuses, old lines it will
// not clear under the new header) stays as it was stored, both grids' lines with it: the message
// says the save failed and the stored draft is unchanged, the window keeps the draft and stores
// the change once the fault is gone.
TEST_F(ProduceWindowTest, AStoredDraftWhoseSaveTheServerCannotFinishStaysAsStored)
{
    using billtest::StoredSaveFault;
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const QString lines = QStringLiteral("SELECT GROUP_CONCAT(Orientation || ':' || WareID || ':' || Quantity, ',') FROM (SELECT * FROM AAAAAAR "
                                         "WHERE BillID = %1 ORDER BY BillDetailID)");
    for (const StoredSaveFault fault : {StoredSaveFault::RefusedLine, StoredSaveFault::LinesStay}) {
        SCOPED_TRACE(billtest::faultName(fault));
        TfrmBillProduce* f = typedProduction();
        ASSERT_TRUE(f);
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
        const int id = f->BillID;
        ASSERT_GT(id, 0);
        const QString stored = one(lines.arg(id)).toString();
        typeCell(*f, 2, 1, prdcol::Qty, QStringLiteral("4"));
        const QStringList said = billtest::failedStoredSave(*db, fault, id, goods[0], [f] { return f->SaveBill(1); });
        billtest::expectSaysTheStoredBillStands(fault, said);
        EXPECT_EQ(one(lines.arg(id)).toString(), stored);
        EXPECT_EQ(f->BillID, id);
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->BillID, id);
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAR WHERE BillID = %1 AND Orientation = 1002").arg(id)).toDouble(), 4);
        f->ClearAllBillRows();
    }
}

// A purchase exchange returns goods to the supplier and takes others in; without a partner the
// limit is 0, so the post asks first.
TEST_F(ProduceWindowTest, PurchaseExchangeAsksAboveTheLimitAndPostsBothWays)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(119);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("8"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("4"), QStringLiteral("4"));
    EXPECT_EQ(f->edtMarginTotal->text(), QStringLiteral("0"));
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        f->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("换货金额超过允许换货金额！是否继续操作？")});
    }
    EXPECT_EQ(lastPosted(119), 0);
    pick(f->Client_Edit, QStringLiteral("S01"));
    EXPECT_EQ(f->ClientID, supplier);
    // The supplier sold us 8.00 x 10 and more: the exchange of 16.00 is within the limit.
    EXPECT_GE(f->edtChangeSumTo->text().toDouble(), 16);
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_GT(lastPosted(119), 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 24);
}

// Header entry: a typed name without a pick goes back, an emptied edit clears its value, the
// whole-bill discount re-prices grid two only.
TEST_F(ProduceWindowTest, HeaderEditsRestoreClearAndRepriceTheIncomingGrid)
{
    TfrmBillProduce* f = openProduce(120);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    pick(f->stock_edit, QStringLiteral("K01"));
    f->edtBillDateEnter(f->stock_edit);
    f->stock_edit->setText(QStringLiteral("别的仓库"));
    f->edtBillDateExit(f->stock_edit);
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("总仓"));
    EXPECT_EQ(f->StockID, warehouse);
    f->Client_Edit->clear();
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_TRUE(f->ClientID.isEmpty());
    EXPECT_EQ(f->ClientPriceMode, 0);
    EXPECT_EQ(f->edtReceive->text(), QStringLiteral("0"));

    pick(f->end_stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("2"), QStringLiteral("10"));
    f->edtBillDateEnter(f->edt_DefDiscount);
    f->edt_DefDiscount->setText(QStringLiteral("0.9"));
    f->edtBillDateExit(f->edt_DefDiscount);
    EXPECT_DOUBLE_EQ(f->GridCell(2, prdcol::DiscountAmount, 1).toDouble(), 18);
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Discount, 1).toDouble(), 1) << "grid one keeps its discount";
    EXPECT_DOUBLE_EQ(f->FTotal2, 18);
    EXPECT_EQ(f->edtMarginTotal->text(), QStringLiteral("8"));
}

// A purchase exchange whose difference is paid in cash: the cash shortcut, the paid amount
// carried as a payment line, loaded back with the posted bill.
TEST_F(ProduceWindowTest, ExchangeDifferencePaidInCashIsPostedAndLoadedBack)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(119);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("8"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("5"), QStringLiteral("4"));
    EXPECT_EQ(f->edtMarginTotal->text(), QStringLiteral("4"));
    f->Label_PayAccountDblClick();
    EXPECT_EQ(f->PayAccountID, QStringLiteral("0000100003"));
    EXPECT_EQ(f->account_edit->text(), QStringLiteral("现金"));
    f->money_edit->setText(QStringLiteral("4"));
    const QList<QVariantList> lines = f->BuildLines(0, true);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].value(30).toInt(), 1010);
    EXPECT_EQ(lines[2].value(3).toString(), QStringLiteral("0000100003"));
    EXPECT_DOUBLE_EQ(lines[2].value(21).toDouble(), 4);
    EXPECT_EQ(press(f->tbSave), QStringList());
    const int id = lastPosted(119);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 25);

    TfrmBillProduce* view = openProduce(119, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ClientID, supplier);
    EXPECT_EQ(view->PayAccountID, QStringLiteral("0000100003"));
    EXPECT_DOUBLE_EQ(view->money_edit->text().toDouble(), 4);
    // Account details only after the bill is posted.
    ScopedMessageAnswers answers;
    f->tbAccount->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("只有先保存数据后才能查看科目详情。")});
}

// The menus reach the window through the bill opener, the auto-parts item too.
TEST_F(ProduceWindowTest, TheBillOpenerOpensTheWindowForTheProductionTypes)
{
    const QSet<QWidget*> before(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend());
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 135, variant));
        TfrmBillProduce* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBillProduce*>(w); f && !before.contains(w) && !produceWindows.contains(f))
                opened = f;
        ASSERT_TRUE(opened);
        produceWindows << QPointer<TfrmBillProduce>(opened);
        EXPECT_EQ(opened->BillType, 135);
        EXPECT_EQ(opened->BillID, 0);
        EXPECT_EQ(opened->OpenMode, QLatin1Char('E'));
    }
}

// New rows take the bill's default unit (option 52) and, in an exchange, the default price of
// the partner's price level (option 2); a material in a larger unit costs that many base units.
TEST_F(ProduceWindowTest, NewRowsTakeTheDefaultUnitAndPrice)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    db->exec(QStringLiteral("UPDATE AAAAAFT SET prepPrice1 = 9 WHERE SelfID = '%1'").arg(goods[0]));
    db->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PriceRetail, PrepPrice1, BarCode, "
                            "BillDefault) VALUES ('%1', 'U2', '盒', 1, 12, 130, 100, '6901', 1)")
                 .arg(goods[1]));
    option(52);
    option(2);
    TfrmBillProduce* x = openProduce(120);
    ASSERT_TRUE(x);
    pick(x->Client_Edit, QStringLiteral("C01"));
    goodsLine(*x, 1, 1, goodsCode(0), QStringLiteral("1"));
    goodsLine(*x, 2, 1, goodsCode(1), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(x->GridCell(1, prdcol::Price, 1).toDouble(), 9);
    EXPECT_EQ(x->GridCell(2, prdcol::Unit, 1), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(x->RowsOf(2)[1].UnitRate, 12);
    EXPECT_DOUBLE_EQ(x->GridCell(2, prdcol::Price, 1).toDouble(), 100);

    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(1), QStringLiteral("1"));
    EXPECT_EQ(f->GridCell(1, prdcol::Unit, 1), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Price, 1).toDouble(), 42) << "12 x 3.50";
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Amount, 1).toDouble(), 42);
}

// A draft opened with the letter 'T' posts itself as the window closes.
TEST_F(ProduceWindowTest, ADraftOpenedToPostPostsWhenTheWindowClosesItself)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = typedProduction();
    ASSERT_TRUE(f);
    f->tbStuffAllot->trigger();
    ASSERT_EQ(press(f->tbDraft), QStringList{QStringLiteral("草稿保存成功！")});
    const int draft = lastDraft(135);
    ASSERT_GT(draft, 0);
    ScopedMessageAnswers answers;
    TfrmBillProduce* t = openProduce(135, draft, QLatin1Char('B'), QLatin1Char('T'));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->OpenMode, QLatin1Char('T'));
    QPointer<TfrmBillProduce> alive(t);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, 20000));
    EXPECT_EQ(answers.texts(), QStringList());
    EXPECT_GT(lastPosted(135), 0);
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 3);
}

// With option 83 a sales exchange that would take the stock below zero asks first; Cancel
// stores nothing.
TEST_F(ProduceWindowTest, SalesExchangeAsksBeforeNegativeStock)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    option(83);
    TfrmBillProduce* f = openProduce(120);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("1"));
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("7"), QStringLiteral("1"));
    const QString before = books();
    // The customer bought nothing yet: the limit question comes first, then the stock question.
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("mycancel")});
    f->tbSave->trigger();
    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_EQ(answers.texts()[0], QStringLiteral("换货金额超过允许换货金额！是否继续操作？"));
    EXPECT_TRUE(answers.texts()[1].startsWith(QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P003")))
        << answers.texts()[1].toStdString();
    EXPECT_TRUE(answers.texts()[1].endsWith(QStringLiteral("当前库存：5")));
    EXPECT_EQ(books(), before);
}

// A production that consumes more material than the stock holds asks as a sale does (option
// 83); Cancel stores nothing.
TEST_F(ProduceWindowTest, ProductionConsumingBeyondTheStockAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    option(83);
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K02"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("12"));
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("1"));
    f->tbStuffAllot->trigger();
    const QString before = books();
    ScopedMessageAnswers answers({QStringLiteral("mycancel")});
    f->tbSave->trigger();
    ASSERT_EQ(answers.texts().size(), 1) << answers.texts().join(u'|').toStdString();
    EXPECT_EQ(answers.texts()[0], QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001\r商品全名：机油滤清器\r当前库存：10"));
    EXPECT_EQ(books(), before);
}

// Goods received free in an exchange have no value: the server asks for their cost (-5), the
// cost typed values them and the bill is sent again.
TEST_F(ProduceWindowTest, FreeIncomingGoodsAskForTheirCostAndPostAtIt)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(119);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K02"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("8"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("2"), QStringLiteral("0"));
    QStringList prompts;
    ScopedModalHook input([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box) << d.metaObject()->className();
        prompts << box->windowTitle();
        box->Edit1->setText(QStringLiteral("3"));
        box->ok_button->click();
    });
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_EQ(prompts, QStringList{QStringLiteral("请输入成本价")});
    EXPECT_GT(lastPosted(119), 0);
    EXPECT_DOUBLE_EQ(stockOf(1, second).qty, 2);
    EXPECT_DOUBLE_EQ(stockOf(1, second).value, 6);
}

// An operator without right 529 never sees what the materials cost, also after typing.
TEST_F(ProduceWindowTest, MaterialCostsStayHiddenWithoutTheCostRight)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    QString rights(8000, QLatin1Char('1'));
    for (int k = 1; k <= 7; ++k)
        rights[529 * 7 + k - 1] = QLatin1Char('0');
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00021"), store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    ASSERT_FALSE(CheckRight(529, 1, false));
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K02"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"));
    typeCell(*f, 1, 1, prdcol::Qty, QStringLiteral("3"));
    EXPECT_EQ(f->GridCell(1, prdcol::Name, 1), QStringLiteral("机油滤清器"));
    EXPECT_TRUE(f->GridCell(1, prdcol::Price, 1).isEmpty());
    EXPECT_TRUE(f->GridCell(1, prdcol::Amount, 1).isEmpty());
    EXPECT_NE(f->GridCell(1, prdcol::CostPrice, 1), QStringLiteral("8"));
    // The server still costs the materials it hands over to the product.
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("1"), QStringLiteral("10"));
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);
    EXPECT_DOUBLE_EQ(stockOf(2, second).value, 24);
}

// The multi-account dialog: two accounts make 现金银行多账户 with their sum, the bill posts one
// payment line per account; back to one account the window is single-account again.
TEST_F(ProduceWindowTest, MultiAccountPaymentOfTheExchangeDifference)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(119);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K01"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("8"));
    goodsLine(*f, 2, 1, goodsCode(1), QStringLiteral("3"), QStringLiteral("4"));
    QMap<int, QString> amounts{{1, QStringLiteral("1")}, {2, QStringLiteral("3")}};
    ScopedModalHook hook([&](QDialog& d) {
        auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
        ASSERT_TRUE(dlg) << d.metaObject()->className();
        for (int r = 1; r < dlg->MainGrid->RowCount(); ++r)
            dlg->MainGrid->SetCells(3, r, amounts.value(r));
        dlg->bbYes->click();
    });
    f->sbMultiPayClick();
    EXPECT_TRUE(f->MultiPay);
    EXPECT_EQ(f->PayAccountID, QStringLiteral("00001Multi"));
    EXPECT_EQ(f->account_edit->text(), QStringLiteral("现金银行多账户"));
    EXPECT_DOUBLE_EQ(f->money_edit->text().toDouble(), 4);
    EXPECT_FALSE(f->money_edit->isEnabled());
    int payLines = 0;
    for (const QVariantList& l : f->BuildLines(0, true))
        payLines += l.value(30).toInt() == 1010 ? 1 : 0;
    EXPECT_EQ(payLines, 2);

    amounts = {{1, QStringLiteral("4")}};
    f->sbMultiPayClick();
    EXPECT_FALSE(f->MultiPay);
    EXPECT_TRUE(f->money_edit->isEnabled());
    EXPECT_DOUBLE_EQ(f->money_edit->text().toDouble(), 4);
    EXPECT_NE(f->PayAccountID, QStringLiteral("00001Multi"));
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_GT(lastPosted(119), 0);
}

// The grid commands of the toolbar need a grid to act on: the one the user was last in.
TEST_F(ProduceWindowTest, GridCommandsNeedTheGridTheUserIsIn)
{
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    const struct {
        QAction* item;
        const char* message;
    } cases[] = {
        {f->tbSetup, "请先选择表格再点配置！"},
        {f->tbFind, "请先选择表格再点查找！"},
        {f->tbFiltrate, "请先选择表格再点过滤！"},
        {f->mSaveToExcel, "请先选择表格再点导出！"},
        {f->mSaveToDoc, "请先选择表格再点导出！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(c.item);
        EXPECT_EQ(press(c.item), QStringList{QString::fromUtf8(c.message)});
    }
    // Typing in grid two makes it the grid the commands act on.
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("1"));
    EXPECT_EQ(f->FLastControl, f->MainGrid2);
    EXPECT_EQ(f->ActiveGrid(), 2);
}

// A right click on either grid goes to the same menus as in the trading bills: the goods reports
// on the code and name cells, for the goods of the grid clicked even while the other one is
// active, and the production bill's own row menu on the other cells.
TEST_F(ProduceWindowTest, RightClickOnEitherGridOpensTheGoodsReportsOfThatGrid)
{
    std::vector<QString> opened;
    ycb::bills::SetRelatedReportOpener(QStringLiteral("ShowStockStatus"),
                                       [&opened](const ycb::bills::RelatedReportCall& c) { opened.push_back(c.args.value(4)); });
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    f->show();
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"));
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("1"));
    const auto rightClick = [](TStringExGrid* grid, int col) {
        const QRect r = grid->CellRect(col, 1);
        QContextMenuEvent click(QContextMenuEvent::Mouse, r.center(), grid->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(grid->viewport(), &click);
    };
    const auto stockStatus = [f]() -> QAction* {
        if (!f->RelatedReportMenu || !f->RelatedReportMenu->isVisible())
            return nullptr;
        for (QAction* a : f->RelatedReportMenu->actions())
            if (a->text() == QStringLiteral("商品库存状况"))
                return a;
        return nullptr;
    };
    for (const auto& [grid, goodsIndex] : {std::pair{2, 2}, std::pair{1, 0}, std::pair{2, 2}}) {
        SCOPED_TRACE(grid);
        rightClick(grid == 2 ? f->MainGrid2 : f->MainGrid1, 1);
        QAction* item = stockStatus();
        ASSERT_TRUE(item);
        item->trigger();
        f->RelatedReportMenu->hide();
        EXPECT_EQ(f->ActiveGrid(), grid);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), goods[size_t(goodsIndex)]);
    }
    EXPECT_EQ(opened.size(), 3u);
    const QMenu* before = f->RelatedReportMenu;
    rightClick(f->MainGrid2, f->MainGrid2->GetColByColIndex(17));
    EXPECT_EQ(f->RelatedReportMenu, before);
    EXPECT_TRUE(f->GridPopupMenu->isVisible());
    f->GridPopupMenu->hide();
    ycb::bills::SetRelatedReportOpener(QStringLiteral("ShowStockStatus"), {});
}

} // namespace

namespace {

// With multi-level audit a production bill posts only once its levels are signed: a new bill of
// a type of two levels is refused, its draft records the maker as level 1, and the post of the
// draft signed on its strip carries the level-2 signature onto the posted bill.
TEST_F(ProduceWindowTest, MultiLevelAuditHoldsThePostAndCarriesTheSignatures)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    option(40);
    db->exec(QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(135, 2)"));
    const QString refused = QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！");
    TfrmBillProduce* f = typedProduction();
    ASSERT_TRUE(f);
    f->tbStuffAllot->trigger();
    const QString before = books();
    EXPECT_EQ(press(f->tbSave), QStringList{refused});
    EXPECT_EQ(books(), before);
    ASSERT_EQ(press(f->tbDraft), QStringList{QStringLiteral("草稿保存成功！")});
    const int draft = lastDraft(135);
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT AuditingMan FROM AAAAABG WHERE BillID = %1").arg(draft)).toString(), GetUserID());

    TfrmBillProduce* d = openProduce(135, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(d);
    EXPECT_EQ(press(d->tbSave), QStringList{refused}) << "level 2 is not signed yet";
    EXPECT_EQ(lastPosted(135), 0);
    // Level 2 is signed on the strip by its auditor.
    db->exec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(135, 2, '%1')").arg(GetUserID()));
    ASSERT_FALSE(d->btnInput[1]->isHidden());
    EXPECT_EQ(press(d->btnInput[1]), QStringList());
    EXPECT_FALSE(d->edtCheckInput[1]->text().isEmpty());
    EXPECT_EQ(d->AuditLock, 999);
    // A signed draft is no longer changed as a draft, so the signature covers what is posted.
    const int draftLines = count(QStringLiteral("AAAAAAR"));
    EXPECT_EQ(press(d->tbDraft), QStringList{QStringLiteral("这张单据已经审核过，不能修改！")});
    EXPECT_EQ(count(QStringLiteral("AAAAAAR")), draftLines);
    EXPECT_EQ(press(d->tbSave), QStringList());
    const int posted = lastPosted(135);
    ASSERT_GT(posted, 0);
    EXPECT_NE(posted, draft);
    EXPECT_EQ(one(QStringLiteral("SELECT AuditingMan || '/' || AuditingMan2 FROM AAAAABG WHERE BillID = %1").arg(posted)).toString(),
              GetUserID() + QLatin1Char('/') + GetUserID());
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 3);
}

} // namespace

namespace {

// A production bill dated in a closed month, or before the books' year, is refused by the post
// with the server's reason and moves nothing.
TEST_F(ProduceWindowTest, APostIntoAClosedPeriodIsRefusedAndMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct {
        const char* name;
        std::function<void(TfrmBillProduce&)> arrange;
        const char* message;
    } cases[] = {
        {"the month is closed",
         [&](TfrmBillProduce&) {
             db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SRV_MonthClose (EndDate TEXT);"
                                     "DELETE FROM SRV_MonthClose; INSERT INTO SRV_MonthClose (EndDate) VALUES ('%1')")
                          .arg(today));
         },
         "在过账时发生下列错误，不能过账。\r错误类型：单据日期在本月开始日期之前，不能过账!"},
        {"a date before the books",
         [&](TfrmBillProduce& f) {
             db->exec(QStringLiteral("DELETE FROM SRV_MonthClose"));
             f.edtBillDate->setText(QDate::currentDate().addYears(-1).toString(Qt::ISODate));
         },
         "在过账时发生下列错误，不能过账。\r错误类型：单据日期在本月开始日期之前，不能过账!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillProduce* f = typedProduction();
        ASSERT_TRUE(f);
        f->tbStuffAllot->trigger();
        c.arrange(*f);
        const QString before = books();
        EXPECT_EQ(press(f->tbSave), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(books(), before);
        EXPECT_EQ(lastPosted(135), 0);
        EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 10);
    }
}

} // namespace

namespace {

// The grid-mode buttons switch both grids and keep the family's captions; in the colour and size
// detail mode a goods of one colour and one size takes them from a double-click, the cells of a
// row left are checked, and the bill posts as typed.
TEST_F(ProduceWindowTest, GridModeButtonsSwitchBothGridsAndTheColourSizeCellsPick)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const QString colour = insert(QStringLiteral("AAAAACC"), {{"CodeName", "R"}, {"LongName", "红"}});
    const QString size = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "M"}, {"LongName", "中码"}});
    db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1);"
                            "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%3', 1)")
                 .arg(goods[0], colour, size));
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GridMode, 1);
    f->sbColorSzieGrid->click();
    EXPECT_EQ(f->GridMode, 4);
    EXPECT_EQ(f->GridCell(1, prdcol::Name, 0), QStringLiteral("出库商品")) << "the family's captions come back";
    EXPECT_EQ(f->GridCell(2, prdcol::Name, 0), QStringLiteral("入库商品"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->end_stock_edit, QStringLiteral("K02"));
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("2"));
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("3"));
    for (int col : {prdcol::Colour, prdcol::ColourSize}) {
        TStringExGrid* grid = f->GridOf(1);
        grid->SetRow(1);
        grid->SetColByColIndex(col);
        f->MainGridSelectCell(1, col, 1);
        f->MainGridDblClick(1);
    }
    EXPECT_EQ(f->GridCell(1, prdcol::Colour, 1), QStringLiteral("红"));
    EXPECT_EQ(f->GridCell(1, prdcol::ColourSize, 1), QStringLiteral("中码"));
    EXPECT_EQ(f->RowsOf(1)[1].ColorID, colour);
    EXPECT_EQ(f->RowsOf(1)[1].SizeID, size);
    EXPECT_EQ(f->GridCell(1, prdcol::Qty, 1), QStringLiteral("2"));
    f->tbStuffAllot->trigger();
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 3);

    f->sbStandardGrid->click();
    EXPECT_EQ(f->GridMode, 1);
    EXPECT_EQ(f->GridCell(2, prdcol::Name, 0), QStringLiteral("入库商品"));

    // In the size column mode a goods of one colour takes it as soon as it is picked.
    TfrmBillProduce* s = openProduce(135);
    ASSERT_TRUE(s);
    s->sbMoreSizeGrid->click();
    EXPECT_EQ(s->GridMode, 2);
    goodsLine(*s, 1, 1, goodsCode(0), QStringLiteral("1"));
    EXPECT_EQ(s->GridCell(1, prdcol::ColourSize, 1), QStringLiteral("红"));
    EXPECT_EQ(s->RowsOf(1)[1].ColorID, colour);
    // Any other goods asks for its colour; cancelled, the row keeps none.
    int pickers = 0;
    {
        ScopedModalHook cancel([&](QDialog& d) {
            ++pickers;
            d.reject();
        });
        goodsLine(*s, 1, 2, goodsCode(1), QStringLiteral("1"));
    }
    EXPECT_EQ(pickers, 1);
    EXPECT_TRUE(s->GridCell(1, prdcol::ColourSize, 2).isEmpty());
    EXPECT_EQ(s->GridCell(1, prdcol::Qty, 2), QStringLiteral("1"));
}

} // namespace

namespace {

// With option 46 the print posts the bill first, with option 48 it keeps it as a draft; the
// print carries the stored bill and its two data sets, and then the window is a new bill. A bill
// its checks refuse is neither stored nor printed.
TEST_F(ProduceWindowTest, PrintingSavesTheBillFirstUnderOptions46And48)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    int printed = 0;
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport&) { ++printed; });
    const struct {
        const char* name;
        int option;
        int draft; // the Draft value of the stored bill
        const char* refusal; // of a bill with one material and no warehouse
    } cases[] = {{"post before printing", 46, 2, "必须输入出货仓库!"}, {"draft before printing", 48, 1, "表格无有效数据!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        option(c.option);
        printed = 0;
        {
            TfrmBillProduce* f = openProduce(135);
            ASSERT_TRUE(f);
            goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("1"));
            const QString before = books();
            EXPECT_EQ(press(f->tbPrint), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(printed, 0);
            EXPECT_EQ(books(), before);
        }
        TfrmBillProduce* f = typedProduction();
        ASSERT_TRUE(f);
        f->tbStuffAllot->trigger();
        EXPECT_EQ(press(f->tbPrint), QStringList());
        EXPECT_EQ(printed, 1);
        const int stored =
            one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = 135 AND Draft = %1").arg(c.draft)).toInt();
        ASSERT_GT(stored, 0);
        EXPECT_EQ(f->PrintPopupMenu->PrintIDInfo().BillID, stored);
        QStringList names;
        for (const TPrintDataSet& s : f->PrintPopupMenu->PrintDataSets)
            names << s.Name;
        EXPECT_EQ(names, (QStringList{QStringLiteral("应收应付"), QStringLiteral("门店信息")}));
        EXPECT_EQ(f->BillID, 0) << "the window begins a new bill";
        EXPECT_FALSE(f->GridRowUsed(1, 1));
        SetSysOption(c.option, false);
    }
    SetReportOutputHook(previous);
}

} // namespace

namespace {

// 库存检查 lists the stock of the lines of the grid in use; with neither grid in use it says where
// to put the cursor first.
TEST_F(ProduceWindowTest, StockCheckListsTheLinesOfTheGridInUse)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProduce* f = openProduce(135);
    ASSERT_TRUE(f);
    f->show();
    ASSERT_TRUE(f->tbCheckQty->isEnabled());
    QWidget* button = f->TBToolbar1->widgetForAction(f->tbCheckQty);
    ASSERT_TRUE(button);
    {
        ScopedMessageAnswers answers;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请先将光标定位到需要查看数量的表格中！")});
    }
    goodsLine(*f, 1, 1, goodsCode(0), QStringLiteral("12"));
    goodsLine(*f, 2, 1, goodsCode(2), QStringLiteral("1"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (int g : {1, 2}) {
        SCOPED_TRACE(g);
        // The user clicks into the grid.
        f->GridOf(g)->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->FLastControl, f->GridOf(g));
        QStringList lines;
        ScopedModalHook hook([&lines](QDialog& d) {
            auto* check = qobject_cast<TfrmBillCheckScarcityWare*>(&d);
            ASSERT_TRUE(check) << d.metaObject()->className();
            for (int r = 1; r <= check->LineCount(); ++r)
                lines << check->MainGrid->GetGridCell(TfrmBillCheckScarcityWare::colName, r) + QLatin1Char(':') +
                             (check->IsShort(r) ? QStringLiteral("short") : QStringLiteral("ok"));
            d.reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // The material's 12 are short of the 10 in stock; the product's grid lists the product.
        ASSERT_EQ(lines.size(), 1);
        if (g == 1)
            EXPECT_EQ(lines[0], QStringLiteral("机油滤清器:short"));
        else
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("火花塞:"))) << lines[0].toStdString();
    }
}

} // namespace
