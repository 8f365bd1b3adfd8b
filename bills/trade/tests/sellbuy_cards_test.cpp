// A member card on the trading bill window, end to end: the card read onto a sale prices its
// rows, the stored value pays the bill and the post moves the card's balance and points; a
// return gives the value back; a refused post leaves the card as it was.
#include "TradeFixture.h"

#include "forms/EditInputBox.h"
#include "controls/print/PrintTypes.h"
#include "masterdata/cards/MemberCardData.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using tradetest::TradeFixture;

// The card's 500 is seeded in three places: its balance in AAAAACW, the movement log in AAAAABV
// and the holder's advance receipt in AAAAABW. A change to one of them in SetUp has to be made in
// the others, or the balance checks start from a contradiction.
class SellBuyCardsTest : public TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("cards")));
        option(11); // the discount columns
        // A stored-value card type at 90 % with member prices in MemberPrice1; a point for every
        // 1 of goods that earn points. The holder's advance receipt holds the card's money.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = '2';"
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberIntegralMode', '1') ON CONFLICT(SubName) DO UPDATE SET SubValue = '1';"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, CanIntegral, PriceFieldName) "
            "VALUES(1, '储值金卡', 90, 1, 1, 'MemberPrice1');"
            "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 1, 1, 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney, PassWord) "
            "VALUES(1, 1, 'V001', 0, '%1', 500, 0, '123');"
            "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(1, 2, 'V001', 500, 0, 500);"
            "INSERT INTO AAAAABW(ClientID, CompanyID, PreReceiveSumTo) VALUES('%1', '00001', 500);"
            "UPDATE AAAAAFT SET MemberPrice1 = 8, IsWareIntegral = 1, WareIntegralValue = 1 WHERE SelfID = '%2';"
            "INSERT INTO AAAAAEY(CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
            "VALUES('00001', '%2', '%3', '', 100, 500, 5, 1);")
                                 .arg(customer, goods[0], warehouse)));
        // The rows above change system parameters directly in the table, so they have to be loaded
        // again before a bill uses them.
        ASSERT_TRUE(LoadSysParams());
    }

    // Answers the card number box with the card and the password box with its password.
    std::unique_ptr<ScopedModalHook> cardDialogs(const QString& password = QStringLiteral("123"))
    {
        // The hook works for as long as the caller keeps the pointer, which lets one call cover
        // several card reads. It tells the two boxes apart by type and leaves any other dialog
        // unanswered.
        return std::make_unique<ScopedModalHook>([password](QDialog& d) {
            if (auto* box = qobject_cast<TfrmEditInputBox*>(&d)) {
                box->Edit1->setText(QStringLiteral("V001"));
                box->accept();
            } else if (auto* pw = qobject_cast<ycb::members::TfrmEditVIPCardPassWord*>(&d)) {
                pw->edtPassword->setText(password);
                pw->accept();
            }
        });
    }

    double card(const char* column)
    {
        // The column name becomes part of the SQL text, since a name cannot be bound as a value;
        // pass only fixed column names.
        return one(QStringLiteral("SELECT %1 FROM AAAAACW WHERE CardID = 1").arg(QLatin1String(column))).toDouble();
    }

    void expectBalanceIsLogged()
    {
        // Two rules of the log: its movements add up to the card's balance, and the newest row
        // carries that balance as its closing value. After a sale of 14.4 the movements 500 and
        // -14.4 give 485.6.
        EXPECT_DOUBLE_EQ(card("BalanceMoney"), one(QStringLiteral("SELECT SUM(SaveSumTo) FROM AAAAABV WHERE CardID = 1")).toDouble());
        EXPECT_DOUBLE_EQ(card("BalanceMoney"),
                         one(QStringLiteral("SELECT NextSaveSumTo FROM AAAAABV WHERE CardID = 1 ORDER BY IndexID DESC LIMIT 1"))
                             .toDouble());
    }
};

TEST_F(SellBuyCardsTest, CardSaleTakesMemberPricesIsPaidFromStoredValueAndAReturnGivesItBack)
{
    TfrmBillSellBuy* f = open(115);
    // No partner is given, so the customer found further down can only have come from the card.
    header(*f, QString());
    // Kept to the end of the test, because the sale and the return each read the card again.
    auto dialogs = cardDialogs();
    {
        ScopedMessageAnswers answers;
        f->tbDiscountCard->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    ASSERT_TRUE(f->VIPDiscFlag);
    EXPECT_EQ(f->VIPCardID, QStringLiteral("1"));
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_FALSE(f->Client_Edit->isEnabled());
    // The card holds its discount as a percentage, while the row's Discount cell below holds the
    // factor 0.9.
    EXPECT_DOUBLE_EQ(f->VIPDisCount, 90);

    // The price is left empty so that the row takes the member price 8: 2 x 8 x 0.9 = 14.4.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QString());
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), 8);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Discount, 1)), 0.9);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::DiscAmount, 1)), 14.4);
    // The totals are brought up to date before the card pays, since the payment is expected to
    // equal the bill's 14.4.
    f->SumBillTotals(f->MainGrid, f->BillRows);

    // A discount card after goods is refused; the stored-value card pays the whole bill.
    {
        ScopedMessageAnswers answers;
        f->tbDiscountCardClick(4);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("录入商品数据后，不能再刷打折卡，请先刷会员卡！")});
    }
    f->tbSaveValueCard->trigger();
    ASSERT_TRUE(f->VIPSaveFlag);
    // A stored-value payment is entered as a split: the whole amount sits in the advance receipt
    // row, because that is where the card's money is kept.
    ASSERT_TRUE(f->MultiPay);
    EXPECT_EQ(f->AccountID, QStringLiteral("00001Multi"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Money_edit->text()), 14.4);
    EXPECT_DOUBLE_EQ(ParseFloat(f->MultiPayGrid->Cells(2, f->AdvanceReceiptRow)), 14.4);
    // The member print set carries the points of this bill and what the card pays.
    std::unique_ptr<TPrintTable> print = f->CreateMemberCardPrintSet();
    ASSERT_TRUE(print);
    ASSERT_EQ(print->RecordCount(), 1);
    // One point for each 1 spent: 14.4 earns 14, the fraction earns nothing. The running total is
    // also 14, as the card starts without points and the bill is not yet posted.
    EXPECT_DOUBLE_EQ(print->Value(0, print->FieldIndex(QStringLiteral("本单积分"))).toDouble(), 14);
    EXPECT_DOUBLE_EQ(print->Value(0, print->FieldIndex(QStringLiteral("储值消费金额"))).toDouble(), 14.4);
    EXPECT_DOUBLE_EQ(print->Value(0, print->FieldIndex(QStringLiteral("累计积分"))).toDouble(), 14);

    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSave->trigger();
    }
    const qint64 saleId = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toLongLong();
    ASSERT_GT(saleId, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT VipCardID FROM AAAAABG WHERE BillID = %1").arg(saleId)).toInt(), 1);
    // 500 - 14.4 = 485.6. The points follow the print set's figure of 14.
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 485.6);
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 14);
    expectBalanceIsLogged();

    // The return of one unit at the member price: the card gets 8 back, the points go down.
    TfrmBillSellBuy* r = open(116);
    header(*r, QStringLiteral("C01"));
    // The price 8 is typed in and no discount card is read, so the return is worth the full 8, not
    // the 7.2 paid for one unit.
    goodsRow(*r, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("8"));
    r->SumBillTotals(r->MainGrid, r->BillRows);
    r->tbSaveValueCard->trigger();
    ASSERT_TRUE(r->VIPSaveFlag);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        r->tbSave->trigger();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 116 AND Draft = 2")).toInt(), 1);
    // 485.6 + 8 = 493.6, and the points fall from 14 to 14 - 8 = 6.
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 493.6);
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 6);
    expectBalanceIsLogged();
}

// With automatic stored-value payment a post runs the card command itself and the bill becomes
// the card holder's; a partner changed after the card asks first, and the screen follows.
TEST_F(SellBuyCardsTest, AutomaticStoredValuePaymentMakesTheBillTheCardHolders)
{
    option(72);
    TfrmBillSellBuy* f = open(115);
    // The bill starts with a partner who is not the card holder, so the change made by the card
    // can be seen.
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    f->SumBillTotals(f->MainGrid, f->BillRows);
    auto dialogs = cardDialogs();
    {
        ScopedMessageAnswers answers;
        // The check returns false when it has just rewritten the partner, here and in the last
        // call below, and true when the partner stays as it is. A true result is therefore what
        // lets the post go on.
        EXPECT_FALSE(f->CheckBillBeforeSave(QLatin1Char('A')));
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(f->VIPSaveFlag);
    EXPECT_EQ(f->ClientID, customer);

    const QString question = QStringLiteral("储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！");
    // Sets the partner behind the screen's back, as if it had been changed after the card was
    // read; the card itself stays on the bill.
    f->ClientID = supplier;
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        // Refusing the question keeps the other partner and does not hold up the post.
        EXPECT_TRUE(f->CheckBillBeforeSave(QLatin1Char('A')));
        EXPECT_EQ(answers.texts(), QStringList{question});
    }
    EXPECT_EQ(f->ClientID, supplier);
    // The edit is given the supplier's name first, so the last check proves that the text is
    // rewritten along with ClientID.
    f->Client_Edit->setText(QStringLiteral("供应商乙"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        EXPECT_FALSE(f->CheckBillBeforeSave(QLatin1Char('A')));
        EXPECT_EQ(answers.texts(), QStringList{question});
    }
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
}

TEST_F(SellBuyCardsTest, ARefusedPostLeavesTheCardAsItWas)
{
    // The second goods has no stock: the post is refused after the card was checked.
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("3"), QStringLiteral("10"));
    // The bill comes to 30, well within the card's 500, so the refusal cannot come from the
    // balance.
    f->SumBillTotals(f->MainGrid, f->BillRows);
    auto dialogs = cardDialogs();
    f->tbSaveValueCard->trigger();
    ASSERT_TRUE(f->VIPSaveFlag);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSave->trigger();
        // Only the fact that something was reported is checked, not its wording.
        EXPECT_FALSE(answers.texts().isEmpty());
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2")).toInt(), 0);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 500);
    EXPECT_DOUBLE_EQ(card("IntegralSumTo"), 0);
    // The one row is the opening entry from SetUp: the refused post must not have logged a
    // movement.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")).toInt(), 1);
}

TEST_F(SellBuyCardsTest, AWrongPasswordOrAnUnknownCardLeavesNoCardOnTheBill)
{
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    f->SumBillTotals(f->MainGrid, f->BillRows);
    {
        // The hook lives in this block only, so it is gone before the one with the right password
        // is installed further down.
        auto dialogs = cardDialogs(QStringLiteral("999"));
        ScopedMessageAnswers answers;
        f->tbSaveValueCard->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("储值卡刷卡失败,请输入正确的密码！")});
    }
    // A failed read has to undo everything a card sets on the bill: the flag, the split, the card
    // ID, the locked partner and the grid's read-only state.
    EXPECT_FALSE(f->VIPSaveFlag);
    EXPECT_FALSE(f->MultiPay);
    EXPECT_TRUE(f->VIPCardID.isEmpty());
    EXPECT_TRUE(f->Client_Edit->isEnabled());
    EXPECT_FALSE(f->MainGrid->ReadOnly());

    // The hook still types V001, which no card has after this. The second attempt uses the same
    // bill, so the first failure must not have blocked it.
    db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V009'"));
    auto dialogs = cardDialogs();
    ScopedMessageAnswers answers;
    f->tbSaveValueCard->trigger();
    // The member input box refuses the unknown number before the bill looks for it.
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("此会员不存在或者已挂失，请重试!")});
    EXPECT_TRUE(f->VIPCardID.isEmpty());
}

TEST_F(SellBuyCardsTest, AnAutomaticDiscountCardTakesTheBandOfTheBillAmount)
{
    // The bands meet at 99.99 and 100: below that 95 %, from there on 80 %. The type's own
    // Discount is set to 100 so that it cannot be taken for either band.
    db->exec(QStringLiteral("UPDATE AAAAACZ SET AutoDiscount = 1, Discount = 100 WHERE MemberTypeID = 1;"
                            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(1, 0, 99.99, 95);"
                            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(1, 100, 100000, 80);"));
    TfrmBillSellBuy* f = open(115);
    header(*f, QString());
    auto dialogs = cardDialogs();
    f->tbDiscountCard->trigger();
    ASSERT_TRUE(f->VIPDiscFlag);
    // With no goods yet the amount is 0, which falls into the first band.
    EXPECT_DOUBLE_EQ(f->VIPDisCount, 95);
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("5"), QString());
    f->SumBillTotals(f->MainGrid, f->BillRows);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Discount, 1)), 0.95); // 40 is in the first band
    // Row 1 is entered again rather than a second row added, so the amount is 20 x 8 = 160, not
    // 200.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("20"), QString());
    f->SumBillTotals(f->MainGrid, f->BillRows);
    EXPECT_DOUBLE_EQ(f->VIPDisCount, 80); // 160 reaches the second band and re-prices the row
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Discount, 1)), 0.8);
    // 160 x 0.8 = 128.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::DiscAmount, 1)), 128);
}

TEST_F(SellBuyCardsTest, ACardReadOntoASaleIsCheckedFirst)
{
    // A null message means that none may appear. The discount is compared only when the card stays
    // on the bill, so its value does not matter in the first case.
    struct Case {
        const char* name;
        const char* setup;
        const char* message;
        bool cardKept;
        double discount;
    };
    // An expired card is reported but stays on the bill at 100 %, that is without a reduction. A
    // type with discount 0 also counts as 100 %, since taken literally it would make the goods
    // free.
    const Case cases[] = {
        {"cards not configured", "UPDATE AAAAAFH SET SubValue = '-1' WHERE SubName = 'MemberCardUseIC'",
         "请先进行会员卡初始化配置或者重新配置！", false, 0},
        {"an expired card gives no discount", "UPDATE AAAAACW SET ValidDate = '2000-01-01'",
         "该卡已经过期或停用,如有疑问,请与会员卡管理中心联系!", true, 100},
        {"a card type without discount counts as 100 %", "UPDATE AAAAACZ SET Discount = 0", nullptr, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back every column a case changes, so each case differs from the normal card in one
        // point only and their order does not matter.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '2' WHERE SubName = 'MemberCardUseIC';"
                                "UPDATE AAAAACW SET ValidDate = NULL; UPDATE AAAAACZ SET Discount = 90;"));
        db->exec(QString::fromLatin1(c.setup));
        // Has to follow both updates: the first case changes a system parameter, which takes
        // effect only once it is loaded again.
        ASSERT_TRUE(LoadSysParams());
        TfrmBillSellBuy* f = open(115);
        header(*f, QString());
        auto dialogs = cardDialogs();
        ScopedMessageAnswers answers;
        f->tbDiscountCard->trigger();
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        EXPECT_EQ(f->VIPDiscFlag, c.cardKept);
        if (c.cardKept)
            EXPECT_DOUBLE_EQ(f->VIPDisCount, c.discount);
    }
}

TEST_F(SellBuyCardsTest, ADiscountAboveTheCardLimitRefusesThePostWithTheCardMessage)
{
    // The limit is 1 for each bill. Two units at 8 come to 16, and 90 % of that is 14.4, so the
    // discount of 1.6 is above it.
    db->exec(QStringLiteral("UPDATE AAAAACZ SET Extend = 'T', LimitPeriodTime = 0, MaxDiscountSum = 1 WHERE MemberTypeID = 1"));
    TfrmBillSellBuy* f = open(115);
    header(*f, QString());
    auto dialogs = cardDialogs();
    f->tbDiscountCard->trigger();
    ASSERT_TRUE(f->VIPDiscFlag);
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QString());
    f->SumBillTotals(f->MainGrid, f->BillRows);
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该卡的每单最高优惠金额超过 1 的限制,请修改折扣后再审核!")});
    // Counts bills in any state: the refusal comes before anything is stored, so not even a draft
    // is left.
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0);
    EXPECT_DOUBLE_EQ(card("BalanceMoney"), 500);
}

} // namespace
