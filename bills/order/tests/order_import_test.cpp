// Orders typed and stored in the order window, then taken over by the bills that deliver them
// through 调单据 and its pickers, twice: the first bill delivers part, the second is offered only
// what is still open and completes the order, after which the order is offered no more.
#include "bills/order/OrderBills.h"
#include "bills/order/tests/OrderSteps.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/source/uQueryOrderBillSelect.h"
#include "bills/trade/tests/TradeFixture.h"

namespace orderimporttest {

using tradetest::TradeFixture;

class OrderImportTest : public TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraDD0053")));
        InstallOrderBills();
    }

    void TearDown() override
    {
        ordersteps::closeOrders(orderWindows);
        TradeFixture::TearDown();
    }

    // The goods in stock, so that outgoing bills have them and their cost.
    void receiveStock()
    {
        TfrmBillSellBuy* r = open(112);
        ASSERT_TRUE(r);
        header(*r, QStringLiteral("S01"));
        goodsRow(*r, 1, goodsCode(0), QStringLiteral("20"), QStringLiteral("4"));
        goodsRow(*r, 2, goodsCode(1), QStringLiteral("20"), QStringLiteral("6"));
        post(*r);
    }

    // An order of `type` for the partner of that code, typed and stored (保存) in the order
    // window: goods 1 × 10 at 5 and goods 2 × 4 at 8. Its BillID.
    qint64 typeOrder(int type, const QString& partner)
    {
        TfrmBillOrderForm* f = ordersteps::openOrder(orderWindows, type);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        pick(f->Client_Edit, partner);
        if (!f->stock_edit->isHidden())
            pick(f->stock_edit, QStringLiteral("K01"));
        f->base_edit->setText(QStringLiteral("订货"));
        ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("5"));
        ordersteps::orderRow(*f, 2, goodsCode(1), QStringLiteral("4"), QStringLiteral("8"));
        {
            ScopedMessageAnswers answers;
            f->tbSave->trigger();
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
        }
        return one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABJ WHERE BillType = %1 AND Draft = 0").arg(type))
            .toLongLong();
    }

    // The 调单据 item of `tag`, which shows no message.
    static void runItem(TfrmBillSellBuy& f, int tag)
    {
        ScopedMessageAnswers answers;
        QAction* item = f.SourceBillItem(tag);
        EXPECT_TRUE(item && item->isVisible());
        if (item)
            item->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }

    // The line import of `tag`: the picker's first bill, then every listed line. What it listed:
    // the bill numbers, and "code:open quantity" of each line.
    QStringList importLines(TfrmBillSellBuy& f, int tag, QStringList* bills)
    {
        PickerSeen seen = importThrough(f, tag);
        *bills << seen.bills;
        return seen.lines;
    }

    // The whole-bill import of `tag`: the order picker's row of `number` chosen, or nothing when
    // it is not listed. The numbers listed.
    QStringList importWhole(TfrmBillSellBuy& f, int tag, const QString& number)
    {
        QStringList listed;
        ScopedModalHook picker([&](QDialog& d) {
            auto* p = qobject_cast<TfrmQueryOrderBillSelect*>(&d);
            if (!p)
                return;
            for (int r = 1; r <= p->ListedRows(); ++r) {
                listed << p->MainGrid->GetGridCell(2, r);
                if (listed.last() == number) {
                    p->MainGrid->SetRow(r);
                    p->tbSelectClick();
                    return;
                }
            }
            p->tbExit->trigger();
        });
        runItem(f, tag);
        return listed;
    }

    void post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
        EXPECT_EQ(f.BillID, 0) << "the window begins a new bill after a post";
    }

    // Delivered quantity of each goods line of the order, and its finished mark.
    QString delivered(qint64 order)
    {
        return one(QStringLiteral("SELECT GROUP_CONCAT(printf('%g', ToQuantity), ',') || '|' || (SELECT OrderOver FROM AAAAABJ WHERE BillID = %1) "
                                  "FROM (SELECT ToQuantity FROM AAAAAAX WHERE BillID = %1 AND IFNULL(WareID, '') <> '' "
                                  "ORDER BY BillDetailID)")
                       .arg(order))
            .toString();
    }

    double stockOf(int goodsIndex)
    {
        return one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[goodsIndex])).toDouble();
    }

    QList<QPointer<TfrmBillOrderForm>> orderWindows;
};

// A purchase order into receipts and a sales order into sales issues: the line import through
// the source-bill picker, twice.
TEST_F(OrderImportTest, OrderTypedInTheWindowIsDeliveredByTwoLineImports)
{
    ASSERT_NO_FATAL_FAILURE(receiveStock());
    const struct {
        int orderType;
        const char* partner;
        int tag;
        int billType;
        double stockAfter; // goods 1 in stock once the order is delivered
    } cases[] = {{111, "S01", 103, 112, 30}, {114, "C01", 105, 115, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderType);
        const QString partner = QString::fromLatin1(c.partner);
        const double stockBefore = stockOf(0);
        const qint64 order = typeOrder(c.orderType, partner);
        ASSERT_GT(order, 0);
        const QString number = one(QStringLiteral("SELECT Number FROM AAAAABJ WHERE BillID = %1").arg(order)).toString();
        EXPECT_DOUBLE_EQ(stockOf(0), stockBefore) << "an order moves no stock";
        EXPECT_EQ(delivered(order), QStringLiteral("0,0|0"));

        // The first bill takes both lines and delivers 6 of the 10 and all 4.
        TfrmBillSellBuy* f = open(c.billType);
        ASSERT_TRUE(f);
        header(*f, partner);
        QStringList bills;
        EXPECT_EQ(importLines(*f, c.tag, &bills), (QStringList{goodsCode(0) + QStringLiteral(":10"), goodsCode(1) + QStringLiteral(":4")}));
        EXPECT_EQ(bills, QStringList{number});
        EXPECT_EQ(f->BillRows[1].SourceMasterID, order);
        EXPECT_EQ(f->BillRows[1].SourceBillType, c.orderType);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), 5);
        type(*f, 1, sbcol::Qty, QStringLiteral("6"));
        post(*f);
        EXPECT_EQ(delivered(order), QStringLiteral("6,4|0"));

        // The second is offered only the 4 still open of the first line.
        header(*f, partner);
        bills.clear();
        EXPECT_EQ(importLines(*f, c.tag, &bills), QStringList{goodsCode(0) + QStringLiteral(":4")});
        EXPECT_EQ(bills, QStringList{number});
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 4);
        EXPECT_TRUE(f->BillRows[2].SelfID.isEmpty());
        post(*f);
        EXPECT_EQ(delivered(order), QStringLiteral("10,4|1"));
        EXPECT_DOUBLE_EQ(stockOf(0), c.stockAfter);

        // Delivered in full: no longer offered, and the order shows what arrived.
        header(*f, partner);
        bills.clear();
        EXPECT_TRUE(importLines(*f, c.tag, &bills).isEmpty());
        EXPECT_TRUE(bills.isEmpty()) << bills.join(u',').toStdString();
        EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
        TfrmBillOrderForm* again = ordersteps::openOrder(orderWindows, c.orderType, int(order));
        ASSERT_TRUE(again);
        EXPECT_DOUBLE_EQ(ParseFloat(again->Cell(ordcol::Delivered, 1)), 10);
        EXPECT_DOUBLE_EQ(ParseFloat(again->Cell(ordcol::Delivered, 2)), 4);
    }
}

// A shop request typed in the order window comes into the distribution issue whole through the
// order picker, twice: the second import brings the open quantities only.
TEST_F(OrderImportTest, ShopRequestTypedInTheWindowIsIssuedByTwoWholeImports)
{
    ASSERT_NO_FATAL_FAILURE(receiveStock());
    const QString shop = insert(QStringLiteral("AAAAABY"), {{"CodeName", "M05"}, {"LongName", "门店M05"}, {"isClient", 5}});
    const qint64 request = typeOrder(221, QStringLiteral("M05"));
    ASSERT_GT(request, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT ClientID FROM AAAAABJ WHERE BillID = %1").arg(request)).toString(), shop);
    const QString number = one(QStringLiteral("SELECT Number FROM AAAAABJ WHERE BillID = %1").arg(request)).toString();

    // The request names no warehouse: the issue's own comes first.
    TfrmBillSellBuy* f = open(226);
    ASSERT_TRUE(f);
    header(*f, QString());
    EXPECT_EQ(importWhole(*f, 106, number), QStringList{number});
    EXPECT_EQ(f->ClientID, shop);
    EXPECT_EQ(f->base_edit->text(), QStringLiteral("订:订货"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 10);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 4);
    EXPECT_EQ(f->BillRows[2].SourceMasterID, request);
    type(*f, 1, sbcol::Qty, QStringLiteral("3"));
    type(*f, 2, sbcol::Qty, QStringLiteral("1"));
    post(*f);
    EXPECT_EQ(delivered(request), QStringLiteral("3,1|0"));

    header(*f, QString());
    EXPECT_EQ(importWhole(*f, 106, number), QStringList{number});
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 7);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 3);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 35);
    post(*f);
    EXPECT_EQ(delivered(request), QStringLiteral("10,4|1"));
    EXPECT_DOUBLE_EQ(stockOf(1), 16);

    header(*f, QString());
    EXPECT_TRUE(importWhole(*f, 106, number).isEmpty());
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
}

// Without option 57 a bill may deliver beyond an order line; the next bill taking the order
// whole then gets nothing of that line rather than a negative quantity that would return goods.
TEST_F(OrderImportTest, LineDeliveredBeyondItsOrderIsNotTakenAgain)
{
    ASSERT_NO_FATAL_FAILURE(receiveStock());
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "M05"}, {"LongName", "门店M05"}, {"isClient", 5}});
    const qint64 request = typeOrder(221, QStringLiteral("M05"));
    ASSERT_GT(request, 0);
    const QString number = one(QStringLiteral("SELECT Number FROM AAAAABJ WHERE BillID = %1").arg(request)).toString();

    TfrmBillSellBuy* f = open(226);
    ASSERT_TRUE(f);
    header(*f, QString());
    importWhole(*f, 106, number);
    type(*f, 1, sbcol::Qty, QStringLiteral("12"));
    type(*f, 2, sbcol::Qty, QStringLiteral("1"));
    post(*f);
    EXPECT_EQ(delivered(request), QStringLiteral("12,1|0"));

    header(*f, QString());
    EXPECT_EQ(importWhole(*f, 106, number), QStringList{number});
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 0);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 2)), 3);
}

} // namespace orderimporttest
