// Importing source bills into a trading bill through 调单据 and the source-bill picker, against
// an in-process server: the rows take the open quantities and keep their source line, posting
// them delivers that much of the source, and a second import sees only what is still open.
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/source/uQueryOrderBillSelect.h"
#include "bills/trade/tests/TradeFixture.h"

#include "server/store/Db.h"

#include <QToolBar>
#include <tuple>

using namespace tradetest;

namespace {

// Stores source bills with storeOrder, imports them into TfrmBillSellBuy windows, posts, and
// checks what was delivered on the source lines and whether the source is marked finished. There
// are two ways in: importThrough and answerPicker go through a picker that lists bills with their
// open lines, while importWholeThrough runs an item that takes a whole bill and answers the order
// picker. Where the partner limits the offer, the header is filled before the import. An import
// alone changes nothing on the source; the post does, and a further import then shows what is
// still open.
class SellBuyImportTest : public TradeFixture {
protected:
    // Passes on a fatal failure in startTrade, so that googletest skips the test body when the
    // fixture can't be set up.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0041"))); }

    // Runs the whole-bill item of `tag` and answers the order picker with the order `number`
    // (nothing chosen when it is not listed); the numbers the picker listed.
    QStringList importWholeThrough(TfrmBillSellBuy& f, int tag, const QString& number, QStringList* messages = nullptr)
    {
        QStringList listed;
        // Installed before the item is triggered, because the picker opens and closes within that
        // trigger. Dialogs of other classes are left alone here.
        ScopedModalHook picker([&](QDialog& d) {
            auto* p = qobject_cast<TfrmQueryOrderBillSelect*>(&d);
            if (!p)
                return;
            // Row 0 is the heading, so ListedRows itself is the last row to read. The walk ends at
            // the wanted number, and rows after it don't reach listed.
            for (int r = 1; r <= p->ListedRows(); ++r) {
                listed << p->MainGrid->GetGridCell(2, r);
                if (listed.last() == number) {
                    // The selection takes the current row, so it is set first. The return keeps
                    // the exit below for the case that no row matched.
                    p->MainGrid->SetRow(r);
                    p->tbSelectClick();
                    return;
                }
            }
            // Reached when the number was not found. By then listed holds all the rows, and the
            // picker is left without a choice.
            p->tbExit->trigger();
        });
        ScopedMessageAnswers answers;
        QAction* item = f.SourceBillItem(tag);
        // EXPECT and not ASSERT, because this function returns a value and ASSERT would need void.
        // The condition below therefore guards against a null item.
        EXPECT_TRUE(item && item->isVisible());
        if (item)
            item->trigger();
        // A caller that passes messages judges them itself, and its list is replaced even when
        // nothing was said. Without it any message counts as a failure.
        if (messages)
            *messages = answers.texts();
        else
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        return listed;
    }

    // A shop partner of the given kind (4 franchised, 5 run by the firm).
    QString shopPartner(const QString& code, int kind)
    {
        // The kind goes into isClient. The name is built from the code, so M05 becomes 门店M05.
        return insert(QStringLiteral("AAAAABY"), {{"CodeName", code}, {"LongName", QStringLiteral("门店") + code}, {"isClient", kind}});
    }

    // 1037, the red reversal of a posted bill; its result code.
    int reverse(qint64 billId)
    {
        // The tests expect 0 for a reversal that went through and -101 for one refused because
        // lines were returned.
        return ResultCode(CallServer(1037, {GetUserID(), GetCompanyID(), billId, QString(), QString(), QString(), QString(), 0}));
    }

    // Posts and expects no message. Its checks are not fatal, so a failed post is recorded and the
    // test runs on. Afterwards the same window is empty again, so callers fill in the header anew
    // and can't read the posted id from BillID.
    void post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f.BillID, 0) << "the window begins a new bill after a post";
    }
};

TEST_F(SellBuyImportTest, PurchaseOrderFillsTheReceiptWithOpenQuantitiesAndPostingDeliversThem)
{
    // Each entry is the ware's index, the quantity and the price: 10 of the first ware at 5 and 4
    // of the second at 8.
    const qint64 order = storeOrder(111, supplier, QStringLiteral("JHD-1"), {{0, 10, 5}, {1, 4, 8}});
    // Not offered: another partner's purchase order, and the supplier's sales order.
    storeOrder(111, customer, QStringLiteral("JHD-2"), {{0, 3, 5}});
    // The right partner but a sales order, so only the bill type keeps it out of the purchase
    // import.
    storeOrder(114, supplier, QStringLiteral("SHD-1"), {{0, 2, 9}});

    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->tbInputBill->isVisible());
    header(*f, QStringLiteral("S01"));
    // Returns what the picker showed: the bill numbers, and each line as the ware code, a colon
    // and the open quantity.
    PickerSeen seen = importThrough(*f, 103);
    EXPECT_EQ(seen.bills, QStringList{QStringLiteral("JHD-1")});
    EXPECT_EQ(seen.lines, (QStringList{goodsCode(0) + QStringLiteral(":10"), goodsCode(1) + QStringLiteral(":4")}));
    EXPECT_EQ(f->BillRows[1].SelfID, goods[0]);
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 10);
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), 5);
    // The import also works out the amount: 10 × 5 = 50.
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 50);
    EXPECT_EQ(f->BillRows[2].SelfID, goods[1]);
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 4);
    EXPECT_EQ(f->BillRows[1].SourceBillType, 111);
    EXPECT_EQ(f->BillRows[1].SourceMasterID, order);
    // The link goes down to the single source line, which lets a post credit the right line of an
    // order that has several.
    EXPECT_EQ(f->BillRows[1].SourceDetailID,
              one(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1 AND WareID = '%2'").arg(order).arg(goods[0])).toInt());
    // The window also keeps the ids of the bills it took from, as text and here with one entry.
    EXPECT_EQ(f->SourceBillIDs, QStringList{QString::number(order)});
    EXPECT_TRUE(f->base_edit->text().endsWith(QStringLiteral(" 选:JHD-1"))) << f->base_edit->text().toStdString();

    // Half of the first line arrives now.
    type(*f, 1, sbcol::Qty, QStringLiteral("6"));
    post(*f);
    // The first line is now 6 of 10 and the second 4 of 4. One line is still open, so OrderOver
    // must stay 0.
    EXPECT_DOUBLE_EQ(delivered(order, 0), 6);
    EXPECT_DOUBLE_EQ(delivered(order, 1), 4);
    EXPECT_EQ(one(QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 0);

    // The second import offers only the rest.
    header(*f, QStringLiteral("S01"));
    // The open quantity is what was ordered less what was delivered: 10 - 6 = 4. The second line
    // has nothing left and is not listed.
    seen = importThrough(*f, 103);
    EXPECT_EQ(seen.bills, QStringList{QStringLiteral("JHD-1")});
    EXPECT_EQ(seen.lines, QStringList{goodsCode(0) + QStringLiteral(":4")});
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 4);
    // Row 2 was used by the first import. That it is empty shows both that the post cleared the
    // window and that the finished line did not come again.
    EXPECT_TRUE(f->BillRows[2].SelfID.isEmpty());
    post(*f);
    EXPECT_DOUBLE_EQ(delivered(order, 0), 10);
    // 6 + 4 = 10 completes the last open line, and with it the order.
    EXPECT_EQ(one(QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 1);

    // Delivered in full: no longer offered.
    header(*f, QStringLiteral("S01"));
    seen = importThrough(*f, 103);
    EXPECT_TRUE(seen.bills.isEmpty()) << seen.bills.join(u',').toStdString();
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
}

// A draft keeps the rows' links; only the post of the draft delivers.
TEST_F(SellBuyImportTest, DraftOfAnImportDeliversWhenItIsPosted)
{
    const qint64 order = storeOrder(111, supplier, QStringLiteral("JHD-8"), {{0, 5, 5}});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    importThrough(*f, 103);
    {
        ScopedMessageAnswers answers;
        // Saving with 1 stores a draft. The bill stays in the window, so its id can be read below,
        // unlike after a post.
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int draft = f->BillID;
    ASSERT_GT(draft, 0);
    // The draft holds the full quantity, yet the order still counts nothing as delivered.
    EXPECT_DOUBLE_EQ(delivered(order, 0), 0);
    // The draft is opened in a second window, so the source link checked below must have come back
    // from the database and not from the first window's memory.
    TfrmBillSellBuy* g = OpenSellBuyBill(112, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->BillRows[1].SourceMasterID, order);
    post(*g);
    // The whole 5 is credited at this point, and not twice for the draft and its post.
    EXPECT_DOUBLE_EQ(delivered(order, 0), 5);
}

// The bill already has a line and a comment. The import must go to row 2 and may fill only what is
// still empty.
TEST_F(SellBuyImportTest, ImportFillsOnlyEmptyRowsAndKeepsHeaderValuesAlreadyThere)
{
    // A different ware from the one typed by hand, so the checks can tell the imported row from
    // the existing one.
    storeOrder(111, supplier, QStringLiteral("JHD-7"), {{1, 3, 8}});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    f->comment_edit->setText(QStringLiteral("已有说明"));
    goodsRow(*f, 1, goodsCode(2), QStringLiteral("1"), QStringLiteral("2"));
    importThrough(*f, 103);
    // The typed line is still on row 1, and the order's line follows it on row 2.
    EXPECT_EQ(f->BillRows[1].SelfID, goods[2]);
    EXPECT_EQ(f->BillRows[2].SelfID, goods[1]);
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 3);
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("已有说明"));
    EXPECT_EQ(f->ClientID, supplier);
}

// The order is worth 2 × 50 = 100, with 30 paid and a discount of 10. The discount rate in the
// window is then 10 / 100 = 0.1.
TEST_F(SellBuyImportTest, OrderPaymentAndDiscountComeAlongWithItsLines)
{
    const qint64 order = storeOrder(111, supplier, QStringLiteral("JHD-9"), {{0, 2, 50}});
    // Payment and discount are stored as further rows of the order, told apart from the goods
    // lines by Orientation. The discount row has no account.
    for (const auto& [orientation, account, sum] :
         {std::tuple{1010, QStringLiteral("0000100003"), 30.0}, std::tuple{1011, QString(), 10.0}}) {
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, Orientation, AccountID, SumTo) "
                                                   "VALUES (?, 111, ?, ?, ?)"));
        s.bindAll({order, orientation, account, sum});
        s.step();
    }
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    const PickerSeen seen = importThrough(*f, 103);
    // The two money rows must not show up as goods to choose from.
    EXPECT_EQ(seen.lines, QStringList{goodsCode(0) + QStringLiteral(":2")});
    EXPECT_EQ(f->AccountID, QStringLiteral("0000100003"));
    EXPECT_FALSE(f->Account_edit->text().isEmpty());
    EXPECT_EQ(ParseFloat(f->Money_edit->text()), 30);
    // The discount boxes are checked only when the window shows them; isVisibleTo answers for the
    // widget within f, whether or not f itself is on screen.
    if (f->Preferential_Edit->isVisibleTo(f)) {
        EXPECT_EQ(ParseFloat(f->Preferential_Edit->text()), 10);
        EXPECT_EQ(ParseFloat(f->edtPreferentialRate->text()), 0.1);
    }
    // The bill must also be postable with the payment and discount it took over.
    post(*f);
    EXPECT_DOUBLE_EQ(delivered(order, 0), 2);
}

// Here the source is a posted bill and not an order, so the quantity taken is recorded on the
// receipt's own line in AAAAAAP.
TEST_F(SellBuyImportTest, PostedReceiptImportedIntoAReturnLeavesOnlyTheRestOpen)
{
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("5"));
    post(*f);
    // This test has posted only one bill of type 112, so the query needs no further condition.
    const qint64 receipt = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toLongLong();
    ASSERT_GT(receipt, 0);

    TfrmBillSellBuy* r = open(113);
    ASSERT_TRUE(r);
    header(*r, QStringLiteral("S01"));
    // Item 201 offers posted receipts. None of the 10 has been returned yet, so all of it is open.
    PickerSeen seen = importThrough(*r, 201);
    ASSERT_EQ(seen.bills.size(), 1);
    EXPECT_EQ(seen.lines, QStringList{goodsCode(0) + QStringLiteral(":10")});
    EXPECT_EQ(r->BillRows[1].SourceBillType, 112);
    // The return's row points at the receipt, which is what lets the post count against it.
    EXPECT_EQ(r->BillRows[1].SourceMasterID, receipt);
    type(*r, 1, sbcol::Qty, QStringLiteral("3"));
    post(*r);
    // Returning 3 marks 3 of the receipt's 10 as taken. The stock falls by the same amount, to 10
    // - 3 = 7.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ToQuantity FROM AAAAAAP WHERE BillID = %1").arg(receipt)).toDouble(), 3);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 7);

    header(*r, QStringLiteral("S01"));
    seen = importThrough(*r, 201);
    // The part already returned can't be taken again: 10 - 3 leaves 7 on offer.
    EXPECT_EQ(seen.lines, QStringList{goodsCode(0) + QStringLiteral(":7")});
}

// Option 57: a receipt may not bring more than its order still has open; the refused post
// delivers nothing.
TEST_F(SellBuyImportTest, DeliveryBeyondTheOrderIsRefusedWithOption57)
{
    // The server keeps the option; posting reads it there.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 57"));
    // An UPDATE that finds no row is no error, so the option's row is added when it is not there.
    // Order is an SQL keyword and has to be quoted as a column name.
    if (one(QStringLiteral("SELECT COUNT(*) FROM AAAAAFQ WHERE \"Order\" = 57")).toInt() == 0)
        db->exec(QStringLiteral("INSERT INTO AAAAAFQ (\"Order\", STATS) VALUES (57, 1)"));
    const qint64 order = storeOrder(111, supplier, QStringLiteral("JHD-3"), {{0, 2, 5}});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    importThrough(*f, 103);
    // One more than the 2 ordered, which is the smallest excess in whole units.
    type(*f, 1, sbcol::Qty, QStringLiteral("3"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_FALSE(answers.texts().isEmpty());
        // Only the last message is examined, since others may come before it, and contains allows
        // for text around the reason.
        EXPECT_TRUE(answers.texts().last().contains(QStringLiteral("系统配置为单据数量不允许超过调用订单数量！")))
            << answers.texts().last().toStdString();
    }
    // The refusal must leave no trace: nothing delivered on the order and no posted bill.
    EXPECT_DOUBLE_EQ(delivered(order, 0), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toInt(), 0);
    // The refused bill is still in the window with its link, so correcting the quantity to 2,
    // exactly what is open, is enough for the post to go through.
    type(*f, 1, sbcol::Qty, QStringLiteral("2"));
    post(*f);
    EXPECT_DOUBLE_EQ(delivered(order, 0), 2);
}

// Reversing the receipt takes the order back to its state before the post: delivered from 5 to 0,
// and OrderOver from 1 to 0.
TEST_F(SellBuyImportTest, RedReversalGivesTheDeliveredQuantityBackToTheOrder)
{
    const qint64 order = storeOrder(111, supplier, QStringLiteral("JHD-4"), {{0, 5, 5}});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    importThrough(*f, 103);
    post(*f);
    ASSERT_DOUBLE_EQ(delivered(order, 0), 5);
    // Checked first, so that the 0 after the reversal is a real change and not the value it always
    // had.
    ASSERT_EQ(one(QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 1);
    const qint64 receipt = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toLongLong();
    EXPECT_EQ(reverse(receipt), 0);
    EXPECT_DOUBLE_EQ(delivered(order, 0), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = %1").arg(order)).toInt(), 0);
    header(*f, QStringLiteral("S01"));
    // The order is offered again with its full 5, so the picker agrees with the figures on the
    // order.
    EXPECT_EQ(importThrough(*f, 103).lines, QStringList{goodsCode(0) + QStringLiteral(":5")});
}

// Once 3 of the receipt's goods have gone back through a linked return, reversing the receipt
// would leave that return without its source.
TEST_F(SellBuyImportTest, ReceiptWhoseLinesWereReturnedCannotBeReversed)
{
    // Negative stock allowed, so that only the link refuses the reversal.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("5"));
    post(*f);
    const qint64 receipt = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toLongLong();
    TfrmBillSellBuy* r = open(113);
    ASSERT_TRUE(r);
    header(*r, QStringLiteral("S01"));
    importThrough(*r, 201);
    type(*r, 1, sbcol::Qty, QStringLiteral("3"));
    post(*r);
    // The refusal must change nothing: the 3 returned stay counted, and OldAbolish keeps its F.
    EXPECT_EQ(reverse(receipt), -101);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ToQuantity FROM AAAAAAP WHERE BillID = %1").arg(receipt)).toDouble(), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT OldAbolish FROM AAAAABG WHERE BillID = %1").arg(receipt)).toString(), QStringLiteral("F"));
}

TEST_F(SellBuyImportTest, ViewOnlyBillImportsNothing)
{
    // An order of the same supplier that could be imported, so the empty result below is not due
    // to a lack of source bills.
    storeOrder(111, supplier, QStringLiteral("JHD-5"), {{0, 2, 5}});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("1"), QStringLiteral("3"));
    post(*f);
    const int receipt = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toInt();
    // The posted receipt is opened for viewing only, with the same state and mode a user would get
    // from a list.
    TfrmBillSellBuy* v = OpenSellBuyBill(112, receipt, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(v);
    windows << QPointer<TfrmBillSellBuy>(v);
    EXPECT_FALSE(v->tbInputBill->isEnabled());
    int shown = 0;
    ScopedModalHook picker([&](QDialog&) { ++shown; });
    // Called directly, because the disabled button would hold back a click. The handler itself
    // must refuse on a view-only bill.
    v->tbInputBuyInClick(103);
    EXPECT_EQ(shown, 0);
    // The receipt has one line, so an import would have shown up on row 2.
    EXPECT_TRUE(v->BillRows[2].SelfID.isEmpty());
}

// The items of 调单据 follow the bill type.
TEST_F(SellBuyImportTest, EachTypeOffersItsSourceItems)
{
    const struct {
        int type;
        QList<int> shown;
    } cases[] = {
        {112, {101, 102, 103}},
        {113, {101, 102, 103, 201}},
        {116, {104, 105, 202}},
        {150, {201, 202}},
        {227, {104, 105, 204}},
        {115, {104, 105}},
        {223, {106, 107}},
        {224, {101, 102, 103, 106, 107, 204}},
        {226, {104, 105, 106, 107}},
    };
    // Each type gets a window of its own, since the items shown are a matter of the bill type.
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->tbInputBill->isVisible()) << c.type;
        // Goes through the whole list of tags and not just the expected ones, so an item shown too
        // many is found as well. Items 203 and 301 to 306 are expected for none of these types.
        for (int tag : {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 301, 302, 303, 304, 305, 306})
            EXPECT_EQ(f->SourceBillItem(tag)->isVisible(), c.shown.contains(tag)) << c.type << " item " << tag;
    }
}

// A shop request comes into the distribution issue whole: its partner, warehouse and summary, its
// open quantities linked to its lines; posting delivers them and the request is then finished.
TEST_F(SellBuyImportTest, StoreRequestImportedWholeFillsTheIssueAndPostingDeliversIt)
{
    // The goods in stock first, so that the issue has their cost.
    TfrmBillSellBuy* receipt = open(112);
    ASSERT_TRUE(receipt);
    header(*receipt, QStringLiteral("S01"));
    goodsRow(*receipt, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("4"));
    goodsRow(*receipt, 2, goodsCode(1), QStringLiteral("10"), QStringLiteral("6"));
    post(*receipt);
    // Two partners that differ in kind. Only the firm's own shop is to be offered in an issue of
    // type 226.
    const QString shop = shopPartner(QStringLiteral("M05"), 5);
    const QString franchise = shopPartner(QStringLiteral("M04"), 4);
    // Of the first ware 3 will already count as delivered, so the open quantities are 10 - 3 = 7
    // and 4.
    const qint64 request = storeOrder(221, shop, QStringLiteral("QH-1"), {{0, 10, 5}, {1, 4, 8}});
    db->exec(QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 3 WHERE BillID = %1 AND WareID = '%2'").arg(request).arg(goods[0]));
    // Not offered to an issue of the firm's own shops: a franchised shop's request, a finished one.
    storeOrder(221, franchise, QStringLiteral("QH-2"), {{0, 1, 5}});
    // Same shop and same type as the wanted request, so only the finished mark set below keeps it
    // out.
    const qint64 finished = storeOrder(221, shop, QStringLiteral("QH-3"), {{0, 1, 5}});
    db->exec(QStringLiteral("UPDATE AAAAABJ SET OrderOver = 1 WHERE BillID = %1").arg(finished));

    TfrmBillSellBuy* f = open(226);
    ASSERT_TRUE(f);
    // No header is typed before this import; partner, warehouse and summary must all come from the
    // request.
    EXPECT_EQ(importWholeThrough(*f, 106, QStringLiteral("QH-1")), QStringList{QStringLiteral("QH-1")});
    EXPECT_EQ(f->ClientID, shop);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("门店M05"));
    EXPECT_EQ(f->StockID, warehouse);
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("总仓"));
    EXPECT_EQ(f->base_edit->text(), QStringLiteral("订:订货"));
    const struct {
        int row, goods;
        double quantity, price, amount;
    } rows[] = {{1, 0, 7, 5, 35}, {2, 1, 4, 8, 32}};
    for (const auto& r : rows) {
        EXPECT_EQ(f->BillRows[size_t(r.row)].SelfID, goods[r.goods]) << r.row;
        EXPECT_EQ(f->Cell(sbcol::Code, r.row), goodsCode(r.goods)) << r.row;
        EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, r.row)), r.quantity) << r.row;
        EXPECT_EQ(ParseFloat(f->Cell(sbcol::Price, r.row)), r.price) << r.row;
        EXPECT_EQ(ParseFloat(f->Cell(sbcol::Amount, r.row)), r.amount) << r.row;
        EXPECT_EQ(f->BillRows[size_t(r.row)].SourceBillType, 221) << r.row;
        EXPECT_EQ(f->BillRows[size_t(r.row)].SourceMasterID, request) << r.row;
        // The line id is looked up by request and ware, so the two rows can't have their links
        // swapped.
        EXPECT_EQ(f->BillRows[size_t(r.row)].SourceDetailID,
                  one(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1 AND WareID = '%2'")
                          .arg(request)
                          .arg(goods[r.goods]))
                      .toInt())
            << r.row;
    }
    // The request has two lines, so the third row must stay empty.
    EXPECT_TRUE(f->BillRows[3].SelfID.isEmpty());
    EXPECT_EQ(f->SourceBillIDs, QStringList{QString::number(request)});

    post(*f);
    // The 3 delivered before and the 7 posted now make 10. Posting the full 10 again would have
    // given 13.
    EXPECT_DOUBLE_EQ(delivered(request, 0), 10);
    EXPECT_DOUBLE_EQ(delivered(request, 1), 4);
    EXPECT_EQ(one(QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = %1").arg(request)).toInt(), 1);
    // 10 received less 4 issued. The stock moves by what this issue delivers.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[1])).toDouble(), 6);

    // Delivered in full: the request is no longer offered.
    EXPECT_TRUE(importWholeThrough(*f, 106, QStringLiteral("QH-1")).isEmpty());
    // With nothing offered and nothing chosen, the window keeps the empty rows it had after the
    // post.
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
}

// The serials of an order line come into the row that imports it, by either import, and the post
// takes exactly those serials out of stock.
TEST_F(SellBuyImportTest, ImportedOrderLineBringsItsSerialsAndPostingMovesThem)
{
    // The ware in stock first; it is tracked by serial from then on.
    TfrmBillSellBuy* receipt = open(112);
    ASSERT_TRUE(receipt);
    header(*receipt, QStringLiteral("S01"));
    goodsRow(*receipt, 1, goodsCode(2), QStringLiteral("10"), QStringLiteral("4"));
    post(*receipt);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods[2])));
    const QString shop = shopPartner(QStringLiteral("M05"), 5);
    struct Case {
        const char* what;
        int orderType, billType, tag;
        QString partnerCode;
        bool whole;
    };
    // One case for each way of importing. They differ in order type, bill type and item, and run
    // through the same checks.
    const QList<Case> cases{
        {"sales order, line import into a sale", 114, 115, 105, QStringLiteral("C01"), false},
        {"shop request, whole-bill import into an issue", 221, 226, 106, QStringLiteral("M05"), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The case number is part of the serials: SN-1A, SN-1B and SN-1K in the first case, SN-2A
        // and so on in the second. The stock query at the end uses it to look at one case only.
        const QString a = QStringLiteral("SN-%1A").arg(n), b = QStringLiteral("SN-%1B").arg(n), kept = QStringLiteral("SN-%1K").arg(n);
        for (const QString& serial : {a, b, kept})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEW (SerialNo, WareID, StockID, CompanyID) VALUES ('%1', '%2', '%3', '00001')")
                                     .arg(serial, goods[2], warehouse)));
        const QString number = QStringLiteral("SER-%1").arg(n);
        const qint64 order = storeOrder(c.orderType, c.whole ? shop : customer, number, {{2, 2, 50}});
        // The order has a single line, so its id can be read without naming the ware.
        const qint64 line = one(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1").arg(order)).toLongLong();
        // Another order's line of the same ware keeps its own serial out of this bill.
        const qint64 other = storeOrder(c.orderType, c.whole ? shop : customer, number + QStringLiteral("X"), {{2, 1, 50}});
        const qint64 otherLine = one(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1").arg(other)).toLongLong();
        // Serials hang on the order's line through its BillDetailID. One has a memo and the other
        // none, so the check of the row's text also covers an empty memo.
        for (const auto& [bill, detail, serial, memo] : {std::tuple{order, line, a, QStringLiteral("红")}, std::tuple{order, line, b, QString()},
                                                         std::tuple{other, otherLine, kept, QString()}}) {
            store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAABO (BillID, LineNumber, SerialNo, Memo, Tag) VALUES (?, ?, ?, ?, 0)"));
            s.bindAll({bill, detail, serial, memo});
            s.step();
            // The statement reports a failure through error() and not by stopping, so it is read
            // after each step.
            ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        }

        TfrmBillSellBuy* f = open(c.billType);
        ASSERT_TRUE(f) << c.what;
        // The whole-bill import brings the partner itself. The line import needs the header first,
        // because its picker lists by partner.
        if (c.whole) {
            importWholeThrough(*f, c.tag, number);
        } else {
            header(*f, c.partnerCode);
            // Only this order is chosen; the other one's line stays where it is.
            PickerSeen seen;
            // answerPicker is given the order's number, so the second order stays unchosen
            // although it belongs to the same customer and ware.
            ScopedModalHook picker([&](QDialog& d) { answerPicker(d, seen, number); });
            ScopedMessageAnswers answers;
            f->SourceBillItem(c.tag)->trigger();
            EXPECT_TRUE(answers.texts().isEmpty()) << c.what << answers.texts().join(u'|').toStdString();
        }
        ASSERT_EQ(f->BillRows[1].SourceMasterID, order) << c.what;
        // Each serial is followed by its memo, and each of the two ends with a carriage return:
        // SN-1A, 红, SN-1B and an empty memo. The grid cell shows the same text with bars and
        // without the last separator.
        EXPECT_EQ(f->BillRows[1].SerialText, a + QStringLiteral("\r红\r") + b + QStringLiteral("\r\r")) << c.what;
        EXPECT_EQ(f->Cell(sbcol::Serial, 1), a + QStringLiteral("|红|") + b + QStringLiteral("|")) << c.what;
        EXPECT_TRUE(f->BillRows[2].SelfID.isEmpty()) << c.what;

        post(*f);
        // The newest posted bill of this type is the one from this case.
        const qint64 posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(c.billType)).toLongLong();
        ASSERT_GT(posted, 0) << c.what;
        // The inner query sorts the serials before they are joined, so the text can be compared
        // with a fixed order.
        EXPECT_EQ(one(QStringLiteral("SELECT group_concat(SerialNo, ',') FROM (SELECT SerialNo FROM AAAAABN WHERE BillID = %1 "
                                     "ORDER BY SerialNo)").arg(posted)).toString(),
                  a + u',' + b)
            << c.what;
        // Of the three serials in stock the two on the order have gone. The one tied to the other
        // order remains.
        EXPECT_EQ(one(QStringLiteral("SELECT group_concat(SerialNo, ',') FROM (SELECT SerialNo FROM AAAAAEW WHERE WareID = '%1' "
                                     "AND SerialNo LIKE 'SN-%2%' ORDER BY SerialNo)").arg(goods[2]).arg(n)).toString(),
                  kept)
            << c.what;
    }
}

// A distribution plan into a bill that already has a row and a partner: the plan's lines go
// after the last used row, the header keeps what it had, and a payment on the plan comes along.
TEST_F(SellBuyImportTest, DistributionPlanGoesAfterTheRowsAlreadyThere)
{
    const QString shop = shopPartner(QStringLiteral("M05"), 5);
    // Two of the second ware. The typed line below uses the third ware, so the rows can be told
    // apart.
    const qint64 plan = storeOrder(220, shop, QStringLiteral("PS-1"), {{1, 2, 8}});
    // A payment row without goods, stored beside the plan's goods line and told apart by
    // Orientation.
    store::Stmt pay(db->handle(), QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, Orientation, AccountID, SumTo) "
                                                 "VALUES (?, 220, 1010, '0000100003', 6)"));
    pay.bindAll({plan});
    pay.step();
    TfrmBillSellBuy* f = open(224);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("M05"));
    goodsRow(*f, 1, goodsCode(2), QStringLiteral("1"), QStringLiteral("2"));
    // Entered before the import, so that a comment overwritten by the plan's would be noticed.
    f->comment_edit->setText(QStringLiteral("已有说明"));
    EXPECT_EQ(importWholeThrough(*f, 107, QStringLiteral("PS-1")), QStringList{QStringLiteral("PS-1")});
    EXPECT_EQ(f->BillRows[1].SelfID, goods[2]);
    // Row 1 is taken, so the plan's line starts on row 2 with its own source link.
    EXPECT_EQ(f->BillRows[2].SelfID, goods[1]);
    EXPECT_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 2);
    EXPECT_EQ(f->BillRows[2].SourceBillType, 220);
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("已有说明"));
    // The bill had no account yet, so the one on the plan is taken over together with its sum of
    // 6.
    EXPECT_EQ(f->AccountID, QStringLiteral("0000100003"));
    EXPECT_EQ(ParseFloat(f->Money_edit->text()), 6);
    post(*f);
    // The typed line on row 1 has no source, so only the plan's 2 count as delivered.
    EXPECT_DOUBLE_EQ(delivered(plan, 1), 2);
}

// A request without goods lines cannot be loaded: the message names the item, nothing is filled;
// cancelling the picker fills nothing either.
TEST_F(SellBuyImportTest, WholeBillImportRefusesARequestItCannotLoad)
{
    const QString shop = shopPartner(QStringLiteral("M05"), 5);
    // The empty list stores a request with no goods lines. The picker still offers it, and the
    // failure comes only when it is loaded.
    storeOrder(221, shop, QStringLiteral("QH-9"), {});
    TfrmBillSellBuy* f = open(226);
    ASSERT_TRUE(f);
    QStringList messages;
    // messages is passed because a message is expected; without it the helper would count the text
    // as a failure.
    importWholeThrough(*f, 106, QStringLiteral("QH-9"), &messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral("调门店请货单出错，请检查该门店请货单是否录入正确！")});
    // The partner is checked too, so a failed load doesn't leave a half-filled header.
    EXPECT_TRUE(f->ClientID.isEmpty());
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
    // No request has this number, so the picker is left by its exit. The helper replaces the
    // messages of the first call, and the empty list shows that cancelling says nothing.
    importWholeThrough(*f, 106, QStringLiteral("none"), &messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(f->ClientID.isEmpty());
}

} // namespace
