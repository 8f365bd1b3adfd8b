// Promotions on the trading bill window, driven as a user does against an in-process server
// whose clock is pinned: the promotion price of a filled row, 促销 adding its gift rows once, the
// rows it leaves alone (special prices, gifts set by hand), a member card's free items and what
// 促销 does to them, and a posted sale whose gift row takes stock at no amount.
#include "TradeFixture.h"

#include "bills/framework/BillWareLookup.h"

#include "forms/EditInputBox.h"
#include "masterdata/cards/MemberCardData.h"
#include "server/methods/retail/promotions.h"

namespace {

using tradetest::TradeFixture;

// A test that needs a scheme stores it with scheme() and line() before it types the bill's rows,
// then compares the window's cells and BillRows, or the tables once the bill is posted. Schemes,
// special prices and cards go straight into the database, past the windows that would enter them.
class SellBuyPromotionsTest : public TradeFixture {
protected:
    void SetUp() override
    {
        // startTrade() uses ASSERT macros, which return from that function alone; this wrapper
        // makes SetUp stop as well when the fixture did not come up.
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("promos")));
        option(11); // the discount columns
        // The lambda fixes the time at noon but asks for the date at each call, so promotions see
        // the same current day that scheme() writes into BeginDate and EndDate.
        server::promotions::clockOverride() = [] { return QDateTime(QDate::currentDate(), QTime(12, 0, 0)); };
    }
    void TearDown() override
    {
        // The override lives outside the fixture object, so it is emptied here, before the base
        // class tears down, or the next test in this process would still run at noon.
        server::promotions::clockOverride() = {};
        TradeFixture::TearDown();
    }

    // A scheme for every warehouse and partner, active all day today, as the editor saves it;
    // its Index.
    int scheme(double consume = 0, double largess = 0)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // arg() fills the lowest marker left, so the first call puts today into each %1 (record,
        // begin and end date) and the next two set ConsumeSumTo and LargessSumTo. With both at 0
        // the scheme works through its lines alone.
        const int index = SrvPrepareSQL(
            QStringLiteral("Insert Into AAAAAFM(LongName,RecordDate,ClientID,StockID,HandID,BeginDate,EndDate,BeginTime,EndTime,"
                           "Memo,RecordID,ConsumeSumTo,LargessSumTo,DefDiscount,IsTemplate,IsActivities,IsWebShop, IsExclusive,"
                           "IsNotSpecial,IsPresentAdd, OrderNo) Values ('买二送一','%1','','','','%1','%1','00:00:00','23:59:59',"
                           "'','00000',%2,%3,1,0,0,0,0,0,0,0 )")
                .arg(today)
                .arg(consume)
                .arg(largess));
        // ASSERT macros need a void function, so a failed insert is recorded here and the test
        // goes on with the number it got.
        EXPECT_GE(index, 1);
        return index;
    }
    // One goods line of a scheme. `price` goes into both SalePrice and RetailPrice through the
    // repeated %3; `buy` 2 with `give` 1 means one gift unit for two bought, and 0 with 0 leaves a
    // line that changes the price without a gift.
    void line(int index, int goodsNo, double price, double discount, double buy, double give)
    {
        EXPECT_GE(SrvPrepareSQL(QStringLiteral("Insert Into AAAAAFL([Index],WareID,SalePrice,RetailPrice,Discount,BuyQuantity,"
                                               "GiveQuantity, IsGiveOne, FinityQuantity, UnitID, UnitRate) "
                                               "Values(%1,'%2',%3,%3,%4,%5,%6,0,0,'',1)")
                                    .arg(index)
                                    .arg(goods[goodsNo])
                                    .arg(price)
                                    .arg(discount)
                                    .arg(buy)
                                    .arg(give)),
                  0);
    }

    // Counts the rows that hold a goods ID, from row 1 because row 0 is no goods line. Gaps
    // between rows do not show in the count, so the tests also check which goods stands in which
    // row.
    static int wareRows(const TfrmBillSellBuy& f)
    {
        int n = 0;
        for (size_t r = 1; r < f.BillRows.size(); ++r)
            n += f.BillRows[r].SelfID.isEmpty() ? 0 : 1;
        return n;
    }
    // Reads the text the grid shows, not a number behind it, so the formatting of the cell is part
    // of what is compared.
    static double num(const TfrmBillSellBuy& f, int col, int row) { return ParseFloat(f.Cell(col, row)); }

    // A member card (CardID 1, "V001") whose type gives three free units of goods 1.
    void freeItemCard()
    {
        // The two-argument arg() puts the customer and the goods ID in with one pass. The card's
        // number and password here are the ones cardDialogs() types, and FreeCount 3 is what the
        // free row later shows in cell 56.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = '2';"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, CanIntegral) VALUES(1, '计次卡', 100, 1, 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney, PassWord) "
            "VALUES(1, 1, 'V001', 0, '%1', 500, 0, '123');"
            "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(1, 2, 'V001', 500, 0, 500);"
            "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(1, '%2', 3);")
                                 .arg(customer, goods[1])));
        // The system parameter was written straight into its table, so the parameters are loaded
        // again before a window relies on it.
        ASSERT_TRUE(LoadSysParams());
    }
    // The hook answers dialogs for as long as the returned object lives, so the caller has to hold
    // it until its last card button has been pressed.
    std::unique_ptr<ScopedModalHook> cardDialogs()
    {
        return std::make_unique<ScopedModalHook>([](QDialog& d) {
            // The number box and the password box are told apart by their class; a dialog of
            // another class is left as it is.
            if (auto* box = qobject_cast<TfrmEditInputBox*>(&d)) {
                box->Edit1->setText(QStringLiteral("V001"));
                box->accept();
            } else if (auto* pw = qobject_cast<ycb::members::TfrmEditVIPCardPassWord*>(&d)) {
                pw->edtPassword->setText(QStringLiteral("123"));
                pw->accept();
            }
        });
    }
};

// Both rows have a line in the scheme, but goods 1 is marked SpecialPrice: its row keeps a price
// other than 7 and PromotionIndex 0, while row 1 carries the scheme's index.
TEST_F(SellBuyPromotionsTest, FilledRowTakesThePromotionPriceUnlessItsPriceIsSpecial)
{
    const int index = scheme();
    line(index, 0, 9, 0.9, 0, 0);
    line(index, 1, 7, 0.5, 0, 0);
    db->exec(QStringLiteral("UPDATE AAAAAFT SET SpecialPrice = 1 WHERE SelfID = '%1'").arg(goods[1]));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // The empty price argument leaves the price to the window, which is how the promotion price
    // gets into the cell.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QString());
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("2"), QString());
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Price, 1), 9);
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Discount, 1), 0.9);
    // 2 units at 9 with discount 0.9 make 16.2.
    EXPECT_DOUBLE_EQ(num(*f, sbcol::DiscAmount, 1), 16.2);
    EXPECT_EQ(f->BillRows[1].Extra.PromotionIndex, index);
    EXPECT_NE(num(*f, sbcol::Price, 2), 7);
    EXPECT_EQ(f->BillRows[2].Extra.PromotionIndex, 0);

    // A purchase is no promotion type.
    TfrmBillSellBuy* p = open(112);
    header(*p, QStringLiteral("S01"));
    goodsRow(*p, 1, goodsCode(0), QStringLiteral("2"), QString());
    // The scheme is still active and has a line for this goods, so the index 0 comes from the bill
    // type alone.
    EXPECT_EQ(p->BillRows[1].Extra.PromotionIndex, 0);
}

// Three rows meet the scheme in three ways: 5 units of goods 0 earn gifts, goods 1 has a special
// price, and goods 2 is made a gift by hand. Only the first adds a row, and a second run must end
// in the same four rows.
TEST_F(SellBuyPromotionsTest, PromotionTwiceLeavesOneSetAndSkipsSpecialPricesAndHandSetGifts)
{
    const int index = scheme();
    line(index, 0, 10, 1, 2, 1); // buy 2 get 1
    line(index, 1, 10, 1, 1, 1);
    line(index, 2, 10, 1, 1, 1);
    db->exec(QStringLiteral("UPDATE AAAAAFT SET SpecialPrice = 1 WHERE SelfID = '%1'").arg(goods[1]));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    ASSERT_TRUE(f->tbGiveLargess->isVisible());
    EXPECT_EQ(f->tbGiveLargess->text(), QStringLiteral("促销"));
    EXPECT_EQ(f->tbGiveLargess->toolTip(), QStringLiteral("增加促销赠品"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("5"), QStringLiteral("10"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("3"), QStringLiteral("10"));
    goodsRow(*f, 3, goodsCode(2), QStringLiteral("1"), QStringLiteral("6"));
    // F4 works on the current cell, so the cursor is put on row 3 first; that the column is still
    // Qty afterwards shows the key moved nothing.
    f->MainGrid->SetRow(3);
    f->MainGrid->SetColByColIndex(sbcol::Qty);
    QTest::keyClick(f->MainGrid, Qt::Key_F4); // 设置为赠品, not the member card of the form's F4
    EXPECT_EQ(f->MainGrid->GetCurColIndex(), sbcol::Qty);
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Price, 3), 0);
    EXPECT_DOUBLE_EQ(num(*f, sbcol::TaxAmount, 3), 0);
    EXPECT_EQ(f->BillRows[3].GiftFlag, 1);
    // GiftFlag2 separates the two kinds of gift: 0 for one set by hand, 1 for one the program
    // added. A run of 促销 may replace only the second kind.
    EXPECT_EQ(f->BillRows[3].GiftFlag2, 0);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        f->tbGiveLargess->trigger();
        ASSERT_EQ(wareRows(*f), 4);
        EXPECT_EQ(f->BillRows[3].SelfID, goods[2]) << "the hand-set gift stays";
        EXPECT_EQ(f->BillRows[4].SelfID, goods[0]);
        // 5 bought at two per set are 2 whole sets, the odd unit earning nothing, so the gift row
        // holds 2.
        EXPECT_DOUBLE_EQ(num(*f, sbcol::Qty, 4), 2);
        for (int col : {sbcol::Price, sbcol::Amount, sbcol::DiscPrice, sbcol::DiscAmount, sbcol::TaxPrice, sbcol::TaxAmount})
            EXPECT_DOUBLE_EQ(num(*f, col, 4), 0) << col;
        EXPECT_EQ(f->BillRows[4].GiftFlag, 1);
        EXPECT_EQ(f->BillRows[4].GiftFlag2, 1);
    }

    // Option 170: a changed quantity re-runs the promotion for the bill.
    option(170);
    type(*f, 1, sbcol::Qty, QStringLiteral("6"));
    ASSERT_EQ(wareRows(*f), 4);
    EXPECT_EQ(f->BillRows[4].SelfID, goods[0]);
    // 6 units are 3 sets. The old gift row of 2 was replaced without 促销 being pressed, and the row
    // count stayed at four.
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Qty, 4), 3);
}

TEST_F(SellBuyPromotionsTest, AmountOffGoesToTheDiscountAmount)
{
    // From 100 of consumption the scheme takes 15 off; its one line names goods 0 with no price
    // and no gift.
    const int index = scheme(100, 15);
    line(index, 0, 0, 1, 0, 0);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("12"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("10"), QStringLiteral("50"));
    f->tbGiveLargessClick();
    // Goods 0 comes to 10 × 12 = 120, which reaches the 100 once. The 15 goes into the bill's
    // discount amount, and the rows stay the two that were typed.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Preferential_Edit->text()), 15);
    EXPECT_EQ(wareRows(*f), 2);
}

TEST_F(SellBuyPromotionsTest, CardFreeItemsComeWithTheDiscountCardAndGoWithALaterPromotion)
{
    ASSERT_NO_FATAL_FAILURE(freeItemCard());
    const int index = scheme();
    line(index, 0, 10, 1, 2, 1);
    auto dialogs = cardDialogs();

    // 储值卡消费 brings no free items.
    TfrmBillSellBuy* s = open(115);
    header(*s, QString());
    {
        // The stored-value card asks a question on its way, which is answered with OK; the
        // discount card further down has to pass without any message.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->tbSaveValueCard->trigger();
    }
    ASSERT_EQ(s->VIPCardID, QStringLiteral("1"));
    EXPECT_EQ(wareRows(*s), 0);

    TfrmBillSellBuy* f = open(115);
    header(*f, QString());
    {
        ScopedMessageAnswers answers;
        f->tbDiscountCard->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    ASSERT_EQ(f->VIPCardID, QStringLiteral("1"));
    ASSERT_EQ(wareRows(*f), 1);
    EXPECT_EQ(f->BillRows[1].SelfID, goods[1]);
    // The free row starts with 1 unit although the card grants 3; the 3 stands beside it in cell
    // 56.
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Qty, 1), 1);
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Price, 1), 0);
    EXPECT_EQ(f->Cell(56, 1), QStringLiteral("3"));
    EXPECT_EQ(f->Cell(sbcol::Memo, 1), QStringLiteral("会员赠送"));
    EXPECT_EQ(f->BillRows[1].GiftFlag, 1);
    EXPECT_EQ(f->BillRows[1].GiftFlag2, 1);
    EXPECT_EQ(f->BillRows[1].Extra.IsCardFreeWare, 10000003);
    // The list counts from 0, so value(62) is position 63 of the line record, where the row's card
    // mark is sent.
    EXPECT_EQ(f->BuildLineRecords(7, true).value(0).value(62).toInt(), 10000003);

    goodsRow(*f, 2, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
    f->BillRows[2].Extra.ZeroCostConfirmed = 7; // marks the row's extras, which follow it up
    f->tbGiveLargessClick();
    // 促销 takes out the card's free row, since its GiftFlag2 is 1, moves the typed row up to row 1,
    // and adds one gift for the 2 units bought. That makes two rows again, both of goods 0.
    ASSERT_EQ(wareRows(*f), 2);
    EXPECT_EQ(f->BillRows[1].SelfID, goods[0]);
    EXPECT_EQ(f->BillRows[1].Extra.ZeroCostConfirmed, 7);
    // Row 1 used to hold the free item, so a mark left here would turn the moved row into a card
    // gift.
    EXPECT_EQ(f->BillRows[1].Extra.IsCardFreeWare, 0);
    EXPECT_EQ(f->BillRows[2].SelfID, goods[0]);
    EXPECT_EQ(f->BillRows[2].GiftFlag2, 1);
    EXPECT_EQ(f->BillRows[2].Extra.IsCardFreeWare, 0);
}

// Deleting a line from the grid menu moves the lines below up with their promotion marks.
TEST_F(SellBuyPromotionsTest, DeletedRowTakesItsValuesAndTheRowsBelowKeepTheirs)
{
    TfrmBillSellBuy* f = open(115);
    for (int r = 1; r <= 3; ++r) {
        goodsRow(*f, r, goodsCode(r - 1), QStringLiteral("1"), QStringLiteral("10"));
        // The marks 11, 22 and 33 differ, so after the deletion each row's mark tells which line
        // it came from.
        f->BillRows[size_t(r)].Extra.PromotionIndex = r * 11;
    }
    f->MainGrid->SetRow(2);
    f->nMenuDeleteRow->trigger();
    ASSERT_EQ(wareRows(*f), 2);
    EXPECT_EQ(f->BillRows[1].SelfID, goods[0]);
    EXPECT_EQ(f->BillRows[1].Extra.PromotionIndex, 11);
    EXPECT_EQ(f->BillRows[2].SelfID, goods[2]);
    EXPECT_EQ(f->BillRows[2].Extra.PromotionIndex, 33);
    // The row that became free at the end has to be cleared, or the next goods typed there would
    // inherit 33.
    EXPECT_EQ(f->BillRows[3].Extra.PromotionIndex, 0);
    EXPECT_EQ(f->BuildLineRecords(7, true).value(1).value(63).toInt(), 33);
}

TEST_F(SellBuyPromotionsTest, PostedSaleWithAGiftRowTakesTheGiftsStockAtNoAmount)
{
    option(6); // lines of no amount may be posted
    // An opening lot of 100 units worth 500, so 5 each.
    db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                            "VALUES ('00001', '%1', '%2', '', 100, 500, 5, 1)")
                 .arg(goods[0], warehouse));
    const int index = scheme();
    line(index, 0, 10, 1, 2, 1);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // 4 units at the scheme's price 10 make 40 and earn 2 gift units.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("4"), QString());
    f->tbGiveLargessClick();
    ASSERT_EQ(wareRows(*f), 2);
    f->SumBillTotals(f->MainGrid, f->BillRows);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        f->tbSave->trigger();
    }
    const qint64 bill = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toLongLong();
    ASSERT_GT(bill, 0);
    // Both rows leave the stock: 100 − 4 − 2 = 94.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 94);
    // Posted sale lines carry signed values, hence the ABS in the queries built on this;
    // Orientation 1001 keeps the money lines out.
    const QString lines = QStringLiteral("FROM AAAAABB WHERE BillID = %1 AND WareID = '%2' AND Orientation = 1001 ").arg(bill).arg(goods[0]);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) ") + lines).toInt(), 2);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ABS(Quantity) ") + lines + QStringLiteral("AND GiftFlag = 1")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ABS(TaxSumTo) + ABS(SumTo) ") + lines + QStringLiteral("AND GiftFlag = 1")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ABS(TaxSumTo) ") + lines + QStringLiteral("AND GiftFlag = 0")).toDouble(), 40);
    EXPECT_EQ(one(QStringLiteral("SELECT PromotionIndex ") + lines + QStringLiteral("AND GiftFlag = 0")).toInt(), index);
}

TEST_F(SellBuyPromotionsTest, WareAddedToTheBillMergesOnlyWithOption147AndNeverWhenToldNot)
{
    ycb::TBaseArray byCode;
    ASSERT_TRUE(ycb::bills::LoadWareIntoRow(115, QString(), QStringLiteral("P001"), warehouse, 1, byCode));
    ycb::TBaseArray w;
    ASSERT_TRUE(ycb::bills::LoadWareIntoRow(115, goods[0], QString(), warehouse, ycb::bills::kWareById, w));
    EXPECT_EQ(w.first().SelfID, byCode.first().SelfID);
    EXPECT_EQ(w.first().LongName, QStringLiteral("机油滤清器"));
    EXPECT_FALSE(ycb::bills::LoadWareIntoRow(115, QStringLiteral("nosuchware"), QString(), warehouse, ycb::bills::kWareById, w));
    // The failed load above was given `w` as its output, so the goods is loaded afresh before the
    // cases use it.
    ASSERT_TRUE(ycb::bills::LoadWareIntoRow(115, goods[0], QString(), warehouse, ycb::bills::kWareById, w));

    struct Case {
        bool option147, noMerge;
        int rows;
        double firstQty;
    };
    // Quantities 1 and 2 of the same goods: without option 147 they stay two rows, with it they
    // become one row of 3, and noMerge keeps them apart even then.
    for (const Case& c : {Case{false, false, 2, 1}, Case{true, false, 1, 3}, Case{true, true, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "option 147 " << c.option147 << " no merge " << c.noMerge);
        SetSysOption(147, c.option147);
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), false));
        // The price is set between the two calls, so the amount 30 shows that merging recalculates
        // the row as 3 × 10.
        f->SetCell(sbcol::Price, 1, QStringLiteral("10"));
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 2, c.noMerge, false, false, 0, QString(), false));
        EXPECT_EQ(wareRows(*f), c.rows);
        EXPECT_DOUBLE_EQ(num(*f, sbcol::Qty, 1), c.firstQty);
        if (c.rows == 1)
            EXPECT_DOUBLE_EQ(num(*f, sbcol::Amount, 1), 30);
    }

    // Serials on a merged row: a serial the row holds is refused, a new one counts. The cell
    // shows them as the serial dialog does, each one ended by "|".
    SetSysOption(147, true);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QStringLiteral("SN1"), false));
    EXPECT_EQ(f->Cell(sbcol::Serial, 1), QStringLiteral("SN1|"));
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QStringLiteral("SN1"), false));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("序列号已存在，请检查后重新输入。")});
    }
    // A serial the row does not hold yet raises the quantity by 1 and is appended to the cell.
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QStringLiteral("SN2"), false));
    EXPECT_EQ(wareRows(*f), 1);
    EXPECT_DOUBLE_EQ(num(*f, sbcol::Qty, 1), 2);
    EXPECT_EQ(f->Cell(sbcol::Serial, 1), QStringLiteral("SN1|SN2|"));
    SetSysOption(147, false);

    // A full grid takes nothing more.
    f->MainGrid->SetRowCount(2);
    ScopedMessageAnswers answers;
    EXPECT_FALSE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, true, false, false, 0, QString(), false));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。")});
    // The last argument suppresses the message, not the refusal: the call still returns false.
    EXPECT_FALSE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, true, false, false, 0, QString(), true));
    EXPECT_EQ(answers.texts().size(), 1) << "silent";
}

} // namespace
