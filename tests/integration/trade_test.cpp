// A purchase and a sale entered in the trading bill window against an in-process server: three
// goods received into a warehouse, two of them sold to a customer who pays part; the server's
// stock, costs and receivable follow (also in the stock status report), and the red reversal of the sale puts them back exactly.
#include "bills/trade/tests/TradeFixture.h"
#include "core/server/ClientDataSet.h"
#include "queries/stock/StockCalls.h"
#include "forms/BaseForm.h"
#include "shell/MainWindow_QX.h"

#include <QApplication>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <array>


using namespace tradetest;

namespace {

class TradeE2ETest : public TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0041"))); }

    struct Stock {
        double qty = 0;
        double value = 0;
    };
    Stock stockOf(int i)
    {
        Stock s;
        s.qty = one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1' AND StockID = '%2'")
                        .arg(goods[i], warehouse))
                    .toDouble();
        s.value = one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAEY WHERE WareID = '%1' AND StockID = '%2'")
                          .arg(goods[i], warehouse))
                      .toDouble();
        return s;
    }
    // The stock status report's rows of the warehouse: goods -> (quantity, amount).
    QHash<QString, Stock> report()
    {
        TClientDataSet ds;
        QHash<QString, Stock> out;
        EXPECT_GE(SrvStockStatus(GetUserID(), GetCompanyID(), 1, QStringLiteral("ALL_LIST"), warehouse, QString(), 1,
                                 TStockSearch(), ds),
                  0);
        if (!ds.Active())
            return out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.insert(ds.FieldByName(QStringLiteral("SelfID")).AsString(),
                       {ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), ds.FieldByName(QStringLiteral("SumTo")).AsFloat()});
        return out;
    }
    void expectReport(const QList<std::array<double, 3>>& rows)
    {
        const QHash<QString, Stock> r = report();
        for (const auto& row : rows) {
            const Stock s = r.value(goods[int(row[0])]);
            EXPECT_DOUBLE_EQ(s.qty, row[1]) << "report, goods " << row[0];
            EXPECT_DOUBLE_EQ(s.value, row[2]) << "report, goods " << row[0];
        }
    }

    double receivable()
    {
        return one(QStringLiteral("SELECT IFNULL(SUM(ReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = '%1'").arg(customer))
            .toDouble();
    }
    double payable()
    {
        return one(QStringLiteral("SELECT IFNULL(SUM(PayableSumTo), 0) FROM AAAAABW WHERE ClientID = '%1'").arg(supplier))
            .toDouble();
    }
    int lastBill(int type)
    {
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(type)).toInt();
    }

    // Posts the window's bill through its 审核 command; no message may come up.
    void post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(TradeE2ETest, ReceiptThenPartlyPaidSaleMoveStockCostAndReceivableAndTheReversalRestoresThem)
{
    // Purchase receipt: 10 x 8.00, 20 x 3.50, 5 x 12.00 into the warehouse, nothing paid.
    TfrmBillSellBuy* in = open(112);
    header(*in, QStringLiteral("S01"));
    goodsRow(*in, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("8"));
    goodsRow(*in, 2, goodsCode(1), QStringLiteral("20"), QStringLiteral("3.5"));
    goodsRow(*in, 3, goodsCode(2), QStringLiteral("5"), QStringLiteral("12"));
    ASSERT_NO_FATAL_FAILURE(post(*in));
    ASSERT_GT(lastBill(112), 0);
    const struct {
        int goods;
        double qty, value;
    } received[] = {{0, 10, 80}, {1, 20, 70}, {2, 5, 60}};
    for (const auto& r : received) {
        const Stock s = stockOf(r.goods);
        EXPECT_DOUBLE_EQ(s.qty, r.qty) << r.goods;
        EXPECT_DOUBLE_EQ(s.value, r.value) << r.goods;
    }
    EXPECT_DOUBLE_EQ(payable(), 210);

    // Sale of two of them: 4 x 15.00 and 6 x 6.00 = 96.00, of which 40.00 paid in cash.
    TfrmBillSellBuy* out = open(115);
    header(*out, QStringLiteral("C01"));
    goodsRow(*out, 1, goodsCode(0), QStringLiteral("4"), QStringLiteral("15"));
    goodsRow(*out, 2, goodsCode(1), QStringLiteral("6"), QStringLiteral("6"));
    pay(*out, QStringLiteral("40"));
    ASSERT_NO_FATAL_FAILURE(post(*out));
    const int sale = lastBill(115);
    ASSERT_GT(sale, 0);
    const struct {
        int goods;
        double qty, value;
    } left[] = {{0, 6, 48}, {1, 14, 49}, {2, 5, 60}};
    for (const auto& r : left) {
        const Stock s = stockOf(r.goods);
        EXPECT_DOUBLE_EQ(s.qty, r.qty) << r.goods;
        EXPECT_DOUBLE_EQ(s.value, r.value) << r.goods;
    }
    EXPECT_DOUBLE_EQ(receivable(), 56);
    expectReport({{0, 6, 48}, {1, 14, 49}, {2, 5, 60}});
    // The cost of the sale is the average cost of what left: 4 x 8 + 6 x 3.5.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT -SUM(COSTSumTo) FROM AAAAABB WHERE BillID = %1").arg(sale)).toDouble(), 53);

    // The posted sale opened for viewing shows what was stored.
    TfrmBillSellBuy* view = OpenSellBuyBill(115, sale, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    windows << QPointer<TfrmBillSellBuy>(view);
    EXPECT_EQ(view->ClientID, customer);
    EXPECT_EQ(view->Cell(sbcol::Qty, 1), QStringLiteral("4"));
    EXPECT_EQ(view->Cell(sbcol::Qty, 2), QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(view->TotalWithTax, 96);
    EXPECT_EQ(view->AccountID, QStringLiteral("0000100003"));
    EXPECT_EQ(view->Money_edit->text(), QStringLiteral("40"));
    EXPECT_EQ(view->OpenMode, QLatin1Char('I'));

    // The red reversal of the sale.
    const QVariantList r = CallServer(1037, {GetUserID(), GetCompanyID(), sale, QString(), QString(), QString(), QString(), 0});
    ASSERT_GE(r.value(7).toInt(), 0);
    for (const auto& rr : received) {
        const Stock s = stockOf(rr.goods);
        EXPECT_DOUBLE_EQ(s.qty, rr.qty) << rr.goods;
        EXPECT_DOUBLE_EQ(s.value, rr.value) << rr.goods;
    }
    EXPECT_DOUBLE_EQ(receivable(), 0);
    EXPECT_DOUBLE_EQ(payable(), 210);
    expectReport({{0, 10, 80}, {1, 20, 70}, {2, 5, 60}});
}

// The freight advanced for the customer and the discount come back as they were entered, from a
// draft (its own lines) and from a posted sale (its money lines live in the account journal).
TEST_F(TradeE2ETest, SaleWithCarriageAndDiscountReopensShowingBoth)
{
    TfrmBillSellBuy* in = open(112);
    header(*in, QStringLiteral("S01"));
    goodsRow(*in, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("8"));
    ASSERT_NO_FATAL_FAILURE(post(*in));
    const struct {
        bool posted;
        const char* state;
    } cases[] = {{false, "B"}, {true, "D"}};
    for (const auto& k : cases) {
        TfrmBillSellBuy* out = open(115);
        header(*out, QStringLiteral("C01"));
        goodsRow(*out, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
        ASSERT_FALSE(out->edtCarriage->isHidden());
        EXPECT_EQ(out->lblCarriage->text(), QStringLiteral("代垫运费"));
        out->edtCarriage->setText(QStringLiteral("5"));
        out->Preferential_Edit->setText(QStringLiteral("2"));
        if (k.posted) {
            ASSERT_NO_FATAL_FAILURE(post(*out));
        } else {
            ScopedMessageAnswers answers;
            out->tbDraft->trigger();
        }
        const int sale = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = %1").arg(k.posted ? 2 : 1)).toInt();
        ASSERT_GT(sale, 0) << k.state;
        TfrmBillSellBuy* view = OpenSellBuyBill(115, sale, QLatin1Char(k.state[0]), k.posted ? QLatin1Char('I') : QLatin1Char('E'));
        ASSERT_TRUE(view) << k.state;
        windows << QPointer<TfrmBillSellBuy>(view);
        EXPECT_EQ(view->edtCarriage->text(), QStringLiteral("5")) << k.state;
        EXPECT_EQ(view->Preferential_Edit->text(), QStringLiteral("2")) << k.state;
        EXPECT_EQ(view->Cell(sbcol::Qty, 1), QStringLiteral("2")) << k.state;
    }
    // The posted sale's receivable holds the goods and the freight less the discount.
    EXPECT_DOUBLE_EQ(receivable(), 30 + 5 - 2);
}

// The main window's trading items are enabled once the trading bills are installed and open a
// new bill of their type; the auto-parts twins do the same while they have no window of their own.
TEST_F(TradeE2ETest, MenuItemsOpenNewTradingBillsInTheMainWindow)
{
    TfrmMainWindow_QX main;
    main.FormCreate();
    main.Timer1->stop(); // the session is already logged in
    SetMainMdiArea(main.MdiArea());
    const struct {
        const char* item;
        int type;
    } items[] = {{"menu_bz_356", 150}, {"menu_bz_243", 112}, {"menu_bz_303", 115}};
    for (const auto& it : items) {
        QAction* a = main.FindItem(QString::fromLatin1(it.item));
        ASSERT_TRUE(a) << it.item;
        EXPECT_TRUE(a->isEnabled()) << it.item;
        const int before = int(main.MdiArea()->subWindowList().size());
        main.RunItemCommand(QString::fromLatin1(it.item));
        const QList<QMdiSubWindow*> subs = main.MdiArea()->subWindowList();
        ASSERT_EQ(int(subs.size()), before + 1) << it.item;
        auto* f = qobject_cast<TfrmBillSellBuy*>(subs.last()->widget());
        ASSERT_TRUE(f) << it.item;
        EXPECT_EQ(f->BillType, it.type) << it.item;
        EXPECT_EQ(f->BillID, 0) << it.item;
    }
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        delete sub;
    SetMainMdiArea(nullptr);
}

} // namespace
