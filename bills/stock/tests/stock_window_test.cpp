// The stock adjustment window against an in-process server: the header of each type, rows that
// take their cost from the warehouse, posting and drafts, the checks with their messages, the
// batch list of a batch-costed goods.
#include <QGridLayout>
#include <QLabel>
#include "StockFixture.h"
#include "bills/framework/tests/StoredDraftFaults.h"

#include "bills/trade/tests/MemoPick.h"
#include "masterdata/goods/GoodsEdit.h"
#include "core/util/NumberUtils.h"

#include "bills/entry/lines/uEditWareJobPrice.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"

#include "controls/grid/GridCol.h"
#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"
#include "core/login/WorkLog.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace stocktest;

namespace {

class StockWindowTest : public StockFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("TovraST0071"))); }

    // 审核; the texts of the messages it showed.
    QStringList post(TfrmBillStockChange& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        return answers.texts();
    }
};

// The text of the visible caption in the header cell left of `edit`.
QString labelBefore(QWidget* edit)
{
    auto* grid = qobject_cast<QGridLayout*>(edit->parentWidget()->layout());
    if (!grid)
        return QString();
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(edit), &row, &col, &rs, &cs);
    for (int i = 0; i < grid->count(); ++i) {
        int r = 0, k = 0;
        grid->getItemPosition(i, &r, &k, &rs, &cs);
        auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
        if (r == row && k == col - 1 && label && !label->isHidden())
            return label->text();
    }
    return QString();
}

TEST_F(StockWindowTest, HeaderFollowsTheBillType)
{
    const struct {
        int type;
        const char* caption;
        bool partner, second;
        const char* stockLabel;
        int layout;
        const char* personLabel;
    } cases[] = {
        {133, "报 损 单", false, false, "发货仓库", 1, "经手人"},
        {134, "报 溢 单", false, false, "收货仓库", 1, "经手人"},
        {136, "同 价 调 拨 单", false, true, "收货仓库", 2, "经手人"},
        {141, "领 料 单", false, false, "发货仓库", 1, "领料人"},
        {164, "借 出 单", true, false, "发货仓库", 0, "经手人"},
        {231, "工具借出单", true, false, "库存类型", 0, "经手人"},
        {222, "自营店同价配送单", true, true, "收货仓库", 5, "经手人"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillStockChange* f = openStock(c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(!f->Client_Edit->isHidden(), c.partner);
        EXPECT_EQ(!f->begin_stock_edit->isHidden(), c.second);
        EXPECT_EQ(f->Label_Stock->text(), QString::fromUtf8(c.stockLabel));
        EXPECT_EQ(f->FHeaderLayout, c.layout);
        EXPECT_EQ(f->Label_Person->text(), QString::fromUtf8(c.personLabel));
        EXPECT_EQ(f->BillID, 0);
        // Each field of the row stands beside its own caption.
        if (c.partner)
            EXPECT_EQ(labelBefore(f->Client_Edit), c.type == 222 ? QStringLiteral("配送门店") : f->Label_Supplier->text());
        if (c.second)
            EXPECT_EQ(labelBefore(f->begin_stock_edit), QStringLiteral("发货仓库"));
        EXPECT_EQ(labelBefore(f->person_edit), QString::fromUtf8(c.personLabel));
    }
    // A tool lending bill starts on the tool stock kind.
    TfrmBillStockChange* tools = openStock(231);
    EXPECT_EQ(tools->StockID, QStringLiteral("00002"));
    EXPECT_EQ(tools->stock_edit->text(), QStringLiteral("工具库存"));
}

TEST_F(StockWindowTest, LossTakesTheWarehouseCostPostsAndReopensPosted)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillStockChange* f = openStock(133);
    ASSERT_TRUE(f);
    pick(f->stock_edit, QStringLiteral("K01"));
    EXPECT_EQ(f->StockID, warehouse);
    stockRow(*f, 1, goodsCode(0), QStringLiteral("4"));
    EXPECT_EQ(f->Cell(stcol::Name, 1), QStringLiteral("机油滤清器"));
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Price, 1).toDouble(), 8);
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Amount, 1).toDouble(), 32);
    // The records as the server reads them: a post, the type, the warehouse, the goods row.
    const QVariantList master = f->BuildMaster(true);
    EXPECT_EQ(master.value(6).toInt(), 133);
    EXPECT_EQ(master.value(12).toString(), warehouse);
    EXPECT_EQ(master.value(19).toInt(), 3);
    const QList<QVariantList> lines = f->BuildLines(0, true);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(3).toString(), QStringLiteral("0000100001"));
    EXPECT_EQ(lines[0].value(6).toString(), warehouse);
    EXPECT_EQ(lines[0].value(8).toString(), goods[0]);
    EXPECT_DOUBLE_EQ(lines[0].value(11).toDouble(), 4);
    EXPECT_EQ(lines[0].value(30).toInt(), 1001);
    EXPECT_EQ(lines[0].value(36).toInt(), 3);

    EXPECT_EQ(post(*f), QStringList());
    const Stock s = stockOf(0, warehouse);
    EXPECT_DOUBLE_EQ(s.qty, 6);
    EXPECT_DOUBLE_EQ(s.value, 48);
    const int id = lastPosted(133);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAT WHERE BillID = %1").arg(id)).toDouble(), -4);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT CostSumTo FROM AAAAAAT WHERE BillID = %1").arg(id)).toDouble(), -32);
    // The window is a new bill of the same type again.
    EXPECT_EQ(f->BillID, 0);
    EXPECT_EQ(f->BillType, 133);
    EXPECT_FALSE(f->RowHasWare(1));

    TfrmBillStockChange* view = openStock(133, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->StockID, warehouse);
    EXPECT_EQ(view->stock_edit->text(), QStringLiteral("总仓"));
    EXPECT_EQ(view->Cell(stcol::Code, 1), goodsCode(0));
    EXPECT_EQ(view->Cell(stcol::Qty, 1), QStringLiteral("4"));
    EXPECT_EQ(view->Cell(stcol::Stock, 1), QStringLiteral("总仓"));
    EXPECT_EQ(view->OpenMode, QLatin1Char('I'));
    EXPECT_FALSE(view->tbSave->isEnabled());
    // 科目详情: what the post booked on each account.
    ASSERT_TRUE(view->tbAccount->isVisible());
    ScopedMessageAnswers answers;
    view->tbAccount->trigger();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("科目"));
    EXPECT_EQ(answers.texts()[0], QStringLiteral("库存商品：-32\n其它费用：32"));
}

// A same-price transfer and a distribution to an own shop move stock at the sending warehouse's
// cost, and their rows show that cost as price and amount, also once posted.
TEST_F(StockWindowTest, TransferMovesStockBetweenWarehousesAtCost)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    // The opening stock: 20 at 3.5 in K01.
    struct Case {
        int type;
        double sent, leftInFirst, inSecond;
    };
    for (const Case& c : {Case{136, 5, 15, 5}, Case{222, 4, 11, 9}}) {
        SCOPED_TRACE(c.type);
        TfrmBillStockChange* f = openStock(c.type);
        pick(f->begin_stock_edit, QStringLiteral("K01"));
        if (c.type == 136) {
            // The receiving warehouse may not be the sending one.
            ScopedMessageAnswers answers;
            pick(f->stock_edit, QStringLiteral("K01"));
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("同价调拨单发货仓库和收货仓库不能相同,请重新选择！")});
            EXPECT_TRUE(f->StockID.isEmpty());
        }
        pick(f->stock_edit, QStringLiteral("K02"));
        ASSERT_EQ(f->StockID, second);
        stockRow(*f, 1, goodsCode(1), QString::number(c.sent));
        EXPECT_DOUBLE_EQ(f->Cell(stcol::Price, 1).toDouble(), 3.5);
        EXPECT_DOUBLE_EQ(f->Cell(stcol::Amount, 1).toDouble(), c.sent * 3.5);
        EXPECT_EQ(post(*f), QStringList());
        EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, c.leftInFirst);
        EXPECT_DOUBLE_EQ(stockOf(1, warehouse).value, c.leftInFirst * 3.5);
        EXPECT_DOUBLE_EQ(stockOf(1, second).qty, c.inSecond);
        EXPECT_DOUBLE_EQ(stockOf(1, second).value, c.inSecond * 3.5);
        TfrmBillStockChange* view = openStock(c.type, lastPosted(c.type), QLatin1Char('D'), QLatin1Char('I'));
        ASSERT_TRUE(view);
        EXPECT_DOUBLE_EQ(view->Cell(stcol::Amount, 1).toDouble(), c.sent * 3.5);
    }
}

// Each refusal shows the one message and stores nothing.
TEST_F(StockWindowTest, RefusedBillsShowTheirMessageAndStoreNothing)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const struct {
        int type;
        bool stock, partner, sameWarehouses;
        const char* qty; // null: no row
        const char* message;
    } cases[] = {
        {133, false, false, false, "1", "必须输入仓库!"},
        {133, true, false, false, "0", "第 1 行数量录入错误!"},
        {133, true, false, false, nullptr, "没有有效数据!"},
        {164, true, false, false, "1", "必须输入往来单位!"},
        {136, true, false, true, "1", "出入的仓库相同，请重新选择!"},
        {134, true, false, false, "12345678901234567890", "第1行 数量：超出允许的范围（绝对值不超过1000000000）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.message).toStdString());
        const QString before = books();
        TfrmBillStockChange* f = openStock(c.type);
        if (c.stock)
            pick(f->stock_edit, QStringLiteral("K01"));
        if (c.sameWarehouses) {
            f->StockID2 = f->StockID;
            f->begin_stock_edit->setText(f->stock_edit->text());
        }
        if (c.qty)
            stockRow(*f, 1, goodsCode(0), QString::fromUtf8(c.qty));
        EXPECT_EQ(post(*f), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(books(), before);
        f->ClearAllBillRows(); // nothing to ask when the window closes
    }
    // A loss beyond the stock: the server refuses with negative stock forbidden, and the message
    // names the goods.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    const QString before = books();
    TfrmBillStockChange* f = openStock(133);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("11"));
    const QStringList shown = post(*f);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("机油滤清器"))) << shown[0].toStdString();
    EXPECT_EQ(books(), before);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 10);
    f->ClearAllBillRows();
}

TEST_F(StockWindowTest, DraftIsKeptReopenedAndPosted)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillStockChange* f = openStock(134);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(2), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Price, 1).toDouble(), 12);
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 134 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(draft)).toInt(), 1);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 5); // a draft moves nothing

    TfrmBillStockChange* again = openStock(134, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Cell(stcol::Qty, 1), QStringLiteral("2"));
    EXPECT_EQ(again->StockID, warehouse);
    QList<int> told;
    again->FOnBillSaved = [&told](TfrmBaseBillForm*, int billType, int openedBillId, int saveAction) {
        told = {billType, openedBillId, saveAction};
    };
    EXPECT_EQ(post(*again), QStringList());
    EXPECT_EQ(told, (QList<int>{134, draft, 1})) << "the opener hears the draft it opened, posted";
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 7);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).value, 84);
}

// A stored draft of any stock bill saved again that the server cannot finish (a line it refuses,
// old lines it will not clear under the new header) stays as it was stored: the message says the
// save failed and the stored draft is unchanged, the window keeps the draft and stores the change
// once the fault is gone.
TEST_F(StockWindowTest, AStoredDraftWhoseSaveTheServerCannotFinishStaysAsStored)
{
    using billtest::StoredSaveFault;
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const struct {
        int type;
        bool twoWarehouses;
    } types[] = {{136, true}, {133, false}, {134, false}, {145, false}};
    const QString lines = QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || Quantity, ',') FROM (SELECT * FROM AAAAAAR WHERE BillID = %1 "
                                         "ORDER BY BillDetailID)");
    for (const auto& t : types)
        for (const StoredSaveFault fault : {StoredSaveFault::RefusedLine, StoredSaveFault::LinesStay}) {
            SCOPED_TRACE(std::to_string(t.type) + " " + billtest::faultName(fault));
            TfrmBillStockChange* f = openStock(t.type);
            if (t.twoWarehouses)
                pick(f->begin_stock_edit, QStringLiteral("K01"));
            pick(f->stock_edit, QString::fromLatin1(t.twoWarehouses ? "K02" : "K01"));
            if (!f->Client_Edit->isHidden())
                pick(f->Client_Edit, QStringLiteral("C01"));
            stockRow(*f, 1, goodsCode(1), QStringLiteral("2"));
            ScopedMessageAnswers answers;
            ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
            const int id = f->BillID;
            ASSERT_GT(id, 0);
            const QString stored = one(lines.arg(id)).toString();
            typeCell(*f, 1, stcol::Qty, QStringLiteral("3"));
            const QStringList said = billtest::failedStoredSave(*db, fault, id, goods[1], [f] { return f->SaveBill(1); });
            billtest::expectSaysTheStoredBillStands(fault, said);
            EXPECT_EQ(one(lines.arg(id)).toString(), stored);
            EXPECT_EQ(f->BillID, id);
            ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(f->BillID, id);
            EXPECT_EQ(one(lines.arg(id)).toString(), goods[1] + QStringLiteral(":3.0"));
            f->ClearAllBillRows();
        }
}

} // namespace

namespace {

TEST_F(StockWindowTest, OpenActionsCommandsAndPostedTransfers)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    // A draft opened with action T posts without a question and the window closes itself.
    TfrmBillStockChange* f = openStock(134);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(2), QStringLiteral("1"));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        ASSERT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 134 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    {
        ScopedMessageAnswers answers;
        QPointer<TfrmBillStockChange> timed = openStock(134, draft, QLatin1Char('B'), QLatin1Char('T'));
        ASSERT_TRUE(timed);
        EXPECT_EQ(timed->OpenMode, QLatin1Char('T'));
        EXPECT_TRUE(QTest::qWaitFor([&] { return timed.isNull() || !timed->isVisible(); }, 20000));
        EXPECT_EQ(answers.texts(), QStringList());
    }
    EXPECT_GT(lastPosted(134), 0);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 6);

    // Without the two-unit option the unit picker says so and changes nothing (the column is
    // hidden then, unless the user's layout shows it).
    TfrmBillStockChange* units = openStock(133);
    pick(units->stock_edit, QStringLiteral("K01"));
    stockRow(*units, 1, goodsCode(0), QStringLiteral("1"));
    {
        ScopedMessageAnswers answers;
        units->MainGrid->SetRow(1);
        units->PickRowUnit();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("系统配置中没有启动双单位功能！")});
    }
    units->ClearAllBillRows();

    // A lending return imports lent goods; a gift imports nothing.
    TfrmBillStockChange* back = openStock(165);
    ASSERT_TRUE(back->SourceBillItem(304));
    EXPECT_TRUE(back->SourceBillItem(304)->isVisible());
    TfrmBillStockChange* gift = openStock(131);
    EXPECT_FALSE(gift->SourceBillItem(304) && gift->SourceBillItem(304)->isVisible());

    // A posted transfer shows the sending warehouse on its rows.
    TfrmBillStockChange* t = openStock(136);
    pick(t->begin_stock_edit, QStringLiteral("K01"));
    pick(t->stock_edit, QStringLiteral("K02"));
    stockRow(*t, 1, goodsCode(0), QStringLiteral("2"));
    EXPECT_EQ(post(*t), QStringList());
    TfrmBillStockChange* view = openStock(136, lastPosted(136), QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Cell(stcol::Stock, 1), QStringLiteral("总仓"));
    EXPECT_EQ(view->StockID2, warehouse);
    EXPECT_EQ(view->StockID, second);
}

} // namespace

namespace {

// The questions before a post: a transfer that would leave negative stock (option 83) and a
// bill dated other than the business date (option 37); answering Cancel posts nothing.
TEST_F(StockWindowTest, QuestionsBeforeThePostCanStopIt)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    option(83);
    TfrmBillStockChange* t = openStock(136);
    pick(t->begin_stock_edit, QStringLiteral("K01"));
    pick(t->stock_edit, QStringLiteral("K02"));
    stockRow(*t, 1, goodsCode(0), QStringLiteral("12"));
    const QString before = books();
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        t->tbSave->trigger();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001")))
            << answers.texts()[0].toStdString();
        EXPECT_TRUE(answers.texts()[0].endsWith(QStringLiteral("当前库存：10"))) << answers.texts()[0].toStdString();
    }
    EXPECT_EQ(books(), before);
    t->ClearAllBillRows();

    option(37);
    TfrmBillStockChange* f = openStock(133);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    f->edtBillDate->setReadOnly(false);
    f->edtBillDate->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        f->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？")});
    }
    EXPECT_EQ(f->edtBillDate->text(), GetBusinessDateText());
    EXPECT_EQ(books(), before);
    f->ClearAllBillRows();
}

// A consignment price change needs no warehouse and no quantity, only an amount per row.
// A loss or a loan beyond the stock asks as a sale does while negative stock is allowed (option
// 83): Cancel stores nothing, OK posts and leaves the stock below zero.
TEST_F(StockWindowTest, EveryStockOutBeyondTheStockAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    option(83);
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    struct Case {
        const char* what;
        int type;
        const char* answer;
        double before, after;
    };
    const Case cases[] = {
        {"a loss, cancelled", 133, "mycancel", 10, 10},
        {"a loss, confirmed", 133, "myok", 10, -2},
        {"goods lent, cancelled", 164, "mycancel", -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillStockChange* f = openStock(c.type);
        if (c.type == 164)
            pick(f->Client_Edit, QStringLiteral("C01"));
        pick(f->stock_edit, QStringLiteral("K01"));
        stockRow(*f, 1, goodsCode(0), QStringLiteral("12"));
        const QString before = books();
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->tbSave->trigger();
        ASSERT_GE(answers.texts().size(), 1);
        EXPECT_EQ(answers.texts()[0], QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001\r商品全名：机油滤清器\r当前库存：")
                                          + QString::number(c.before));
        EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, c.after);
        if (c.before == c.after)
            EXPECT_EQ(books(), before);
        f->ClearAllBillRows();
    }
}

TEST_F(StockWindowTest, ConsignmentPriceChangeTakesAnAmountWithoutWarehouse)
{
    TfrmBillStockChange* f = openStock(154);
    EXPECT_TRUE(f->stock_edit->isHidden());
    pick(f->Client_Edit, QStringLiteral("C01"));
    stockRow(*f, 1, goodsCode(0), QString());
    typeCell(*f, 1, stcol::Amount, QStringLiteral("6"));
    EXPECT_EQ(post(*f), QStringList());
    const int id = lastPosted(154);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAAAT WHERE BillID = %1").arg(id)).toDouble(), 6);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAAAC WHERE SelfID = '0000100008'")).toDouble(), 6);
}

} // namespace

namespace {

// Enter moves through the header in the order of the type's layout; a typed name that was never
// picked goes back to the last pick when the edit is left, an emptied one clears its value.
TEST_F(StockWindowTest, HeaderOrderAndUnconfirmedNames)
{
    const struct {
        int type;
        const char* afterNumber;
        const char* afterPartner;
    } cases[] = {
        {133, "person_edit", nullptr},
        {136, "begin_stock_edit", "person_edit"},
        {164, "Client_Edit", "person_edit"},
        {222, "Client_Edit", "begin_stock_edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillStockChange* f = openStock(c.type);
        QWidget *previous = nullptr, *next = nullptr;
        int kind = 0;
        f->GetNextHeaderEdit(f->edtBillNumber, previous, kind, next);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->objectName(), QString::fromLatin1(c.afterNumber));
        if (c.afterPartner) {
            f->GetNextHeaderEdit(next, previous, kind, next);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->objectName(), QString::fromLatin1(c.afterPartner));
        }
        f->GetNextHeaderEdit(f->stock_edit, previous, kind, next);
        EXPECT_EQ(next, f->MainGrid);
    }

    TfrmBillStockChange* f = openStock(164);
    pick(f->Client_Edit, QStringLiteral("C01"));
    ASSERT_EQ(f->ClientID, customer);
    f->Client_Edit->setFocus();
    f->edtBillDateEnter(f->Client_Edit);
    f->Client_Edit->setText(QStringLiteral("客户乙"));
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(f->ClientID, customer);
    f->Client_Edit->clear();
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_TRUE(f->ClientID.isEmpty());
}

} // namespace

namespace {

// A gain of goods that have no cost anywhere: the server asks for one (-5), the cost typed into
// the prompt goes onto the rows and the whole bill is sent again.
TEST_F(StockWindowTest, GainWithoutCostAsksForItAndPostsAtTheTypedCost)
{
    TfrmBillStockChange* f = openStock(134);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Price, 1).toDouble(), 0);
    QStringList prompts;
    ScopedModalHook input([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box);
        prompts << box->windowTitle() + QLatin1Char('|') + box->Label1->text();
        box->Edit1->setText(QStringLiteral("7"));
        box->ok_button->click();
    });
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(prompts, QStringList{QStringLiteral("请输入成本价|编号：P001；商品：机油滤清器")});
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 134")).toInt(), 1);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 2);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).value, 14);
}

// With option 55 a stock-in adjustment of a batch-costed goods opens the batch list in its
// choose-or-enter mode: an existing lot takes the gain, a batch entered there (增加, or Insert)
// comes in as a lot of its own. Without the option no list opens. The list's price is the row's
// until its quantity is left; then the gain is valued at the stock's cost.
TEST_F(StockWindowTest, GainOfABatchCostedGoodsChoosesOrEntersItsBatch)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = '%1'").arg(goods[0])));
    {
        TfrmBillSellBuy* in = open(112);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(0), QStringLiteral("5"), QStringLiteral("10"));
        type(*in, 1, sbcol::Block, QStringLiteral("B-10"));
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const struct {
        const char* name;
        bool option55;
        const char* choose; // the lot chosen; null: a new batch entered in the batch line dialog
        const char* qty;    // typed; null: option 164 takes the batch's quantity
        double listPrice;   // the row's price right after the list
        int wareOrder;      // the row's batch order
        const char* block;  // the lot the gain lands in
        double lotQty, lotValue;
    } cases[] = {
        {"without option 55", false, nullptr, "1", 0, 0, "", 0, 0},
        {"an existing lot", true, "B-10", "2", 10, 1, "B-10", 7, 70},
        {"a new batch", true, nullptr, nullptr, 6, -9999, "G-NEW", 3, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.option55)
            option(55);
        if (!c.qty)
            option(164);
        QStringList lists;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* job = qobject_cast<TfrmEditWareJobPrice*>(&d)) {
                job->Edit1->setText(QStringLiteral("3"));
                job->Edit2->setText(QStringLiteral("6"));
                job->Edit2Exit();
                job->edtJobNumber->setText(QStringLiteral("G-NEW"));
                job->Ok_Button->click();
                return;
            }
            auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(list) << d.metaObject()->className();
            lists << QString(list->Mode);
            EXPECT_TRUE(list->tbSelect->isEnabled());
            EXPECT_TRUE(list->tbAdd->isEnabled());
            if (c.choose) {
                const int row = list->MainGrid->FindRowByText(list->MainGrid->GetColByColIndex(7), QString::fromUtf8(c.choose));
                ASSERT_GT(row, 0);
                list->MainGrid->SetRow(row);
                list->tbSelect->trigger();
            } else {
                list->MainGrid->SetRow(list->MainGrid->RowCount() - 1);
                QTest::keyClick(list->MainGrid, Qt::Key_Insert);
            }
        });
        TfrmBillStockChange* f = openStock(134);
        pick(f->stock_edit, QStringLiteral("K01"));
        TStringExGrid* g = f->MainGrid;
        g->SetRow(1);
        g->SetColByColIndex(stcol::Code);
        g->SetGridCell(stcol::Code, 1, goodsCode(0));
        int key = Qt::Key_Return;
        f->MainGridKeyDown(key, Qt::NoModifier);
        if (!c.option55) {
            EXPECT_EQ(lists, QStringList());
            f->ClearAllBillRows(); // nothing to ask when the window closes
            continue;
        }
        EXPECT_EQ(lists, QStringList{QStringLiteral("A")});
        EXPECT_EQ(f->Cell(stcol::Block, 1), QString::fromUtf8(c.block));
        EXPECT_DOUBLE_EQ(f->Cell(stcol::Price, 1).toDouble(), c.listPrice);
        EXPECT_EQ(f->BillRows[1].WareNumber, c.wareOrder);
        g->SetColByColIndex(stcol::Qty);
        f->MainGridSelectCell(stcol::Qty, 1);
        if (c.qty)
            g->SetGridCell(stcol::Qty, 1, QString::fromUtf8(c.qty));
        g->SetColByColIndex(stcol::Memo);
        f->MainGridSelectCell(stcol::Memo, 1);
        EXPECT_EQ(post(*f), QStringList());
        const QString lot = QStringLiteral(" FROM AAAAAEY WHERE WareID = '%1' AND BlockNumber = '%2'").arg(goods[0], QString::fromUtf8(c.block));
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity)") + lot).toDouble(), c.lotQty);
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ROUND(SUM(SumTo), 2)") + lot).toDouble(), c.lotValue);
    }
}

} // namespace

namespace {

// Closing a window that holds goods asks what to do: cancel keeps it open, draft keeps the bill.
TEST_F(StockWindowTest, ClosingABillWithGoodsAsksFirst)
{
    QPointer<TfrmBillStockChange> f = openStock(133);
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    {
        ScopedModalHook cancel([](QDialog& d) {
            auto* box = qobject_cast<TfrmBillMessageBox*>(&d);
            ASSERT_TRUE(box);
            box->bbCancel->click();
        });
        f->close();
        QApplication::processEvents();
    }
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    {
        ScopedModalHook draft([](QDialog& d) {
            auto* box = qobject_cast<TfrmBillMessageBox*>(&d);
            ASSERT_TRUE(box);
            box->bbSaveDraft->click();
        });
        ScopedMessageAnswers answers;
        f->close();
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), QStringList());
    }
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 133 AND Draft = 1")).toInt(), 1);
}

} // namespace

namespace {

// The row commands as the user gives them: F8 opens the row's goods in the goods dialog, in the
// stock bill as in the sale; F6 in the sale shows the row's stock cost price for a moment; 备忘 in
// the stock bill lists the memos of its goods and fills an empty bill from the one chosen.
TEST_F(StockWindowTest, RowCommandsOpenTheGoodsTheCostPriceAndTheMemos)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    InstallGoodsEditor();
    const QString memo = tradetest::writeMemo(QStringLiteral("滤清器报损"), QString(), goodsCode(0));
    TfrmBillStockChange* loss = openStock(133);
    ASSERT_TRUE(loss);
    pick(loss->stock_edit, QStringLiteral("K01"));
    stockRow(*loss, 1, goodsCode(0), QStringLiteral("1"));
    TfrmBillSellBuy* sale = open(115);
    ASSERT_TRUE(sale);
    header(*sale, QStringLiteral("C01"));
    goodsRow(*sale, 1, goodsCode(1), QStringLiteral("1"), QStringLiteral("9"));
    const struct {
        TfrmBaseBillForm* form;
        const char* goods;
    } windows[] = {{loss, "机油滤清器"}, {sale, "刹车片"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.goods);
        w.form->show();
        w.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.form));
        w.form->MainGrid->SetRow(1);
        w.form->MainGrid->setFocus();
        QStringList shown;
        ScopedModalHook hook([&shown](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"));
            shown << d.windowTitle() + QLatin1Char(':') + (name ? name->text() : QString());
            d.reject();
        });
        QTest::keyClick(w.form->MainGrid, Qt::Key_F8);
        EXPECT_EQ(shown, QStringList{QStringLiteral("基本信息--商品录入框:") + QString::fromUtf8(w.goods)});
    }
    // F6: 20 received at 3.50 each.
    QString hint;
    QTimer probe; // the hint lives while the key waits on it
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&hint] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TimedHint") && w->isVisible())
                hint = static_cast<QLabel*>(w)->text();
    });
    probe.start();
    sale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sale));
    sale->MainGrid->setFocus();
    QTest::keyClick(sale->MainGrid, Qt::Key_F6);
    probe.stop();
    EXPECT_EQ(hint, RoundByKindText(2, 3.5));

    // 备忘 on the loss: the memos of the row's goods; the one chosen fills the empty summary.
    ASSERT_TRUE(loss->tbMemo->isEnabled());
    loss->MainGrid->SetRow(1);
    {
        tradetest::MemoPick chosen{QStringLiteral("滤清器报损")};
        QTest::mouseClick(loss->TBToolbar1->widgetForAction(loss->tbMemo), Qt::LeftButton);
        EXPECT_EQ(chosen.listed, QStringList{QStringLiteral("滤清器报损")});
    }
    EXPECT_EQ(loss->base_edit->text(), QStringLiteral("滤清器报损"));
    EXPECT_EQ(loss->BillRows[2].SelfID, goods[0]) << "the memo's goods on the first free row";
}

} // namespace
