// The member-card services against an in-process server: check messages, member prices and
// discounts by mode, the points of a bill, the card's print data and the stored-value payment
// with and without the simulated reader.
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberPrices.h"

#include "members/cards/tests/MemberCardsFixture.h"

#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace members = ycb::members;

namespace {

using membercardstest::MemberCards;

// Each row passes a suffix, but the expected text carries it just for codes -42 and -52. The other
// rows pass ",x", which would show up in the text if their message took it.
TEST(MemberCardMessages, EachCodeHasItsTextAndOnlyDiscountCodesTakeTheSuffix)
{
    struct Case {
        int code;
        const char* suffix;
        double limit;
        const char* text;
    };
    // The limits also pin the number format: 500 prints without decimals and 12.5 keeps its one.
    // Code -9 gets the general failure text, with the code itself in it.
    const Case cases[] = {
        {-41, ",x", 500, "该卡的每单最高消费金额超过 500 的限制,不能再使用,请用其它方式付款!"},
        {-42, ",会员卡折扣失效!", 12.5, "该卡的每单最高优惠金额超过 12.5 的限制,会员卡折扣失效!"},
        {-52, ",请修改折扣后再审核!", 80, "该卡在本月的最高优惠金额超过 80 的限制,请修改折扣后再审核!"},
        {-71, ",x", 1000, "该卡在本年的最高消费金额超过 1000 的限制,不能再使用,请与会员卡管理中心联系!"},
        {-5, ",x", 3, "该卡在本月的使用次数超过 3 次的限制,不能再使用,请与会员卡管理中心联系!"},
        {-1, ",x", 0, "该卡已经过期或停用,如有疑问,请与会员卡管理中心联系!"},
        {-9, ",x", 0, "读取卡折扣失败!\r错误类型：-9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(members::MemberCardCheckMessage(c.code, QString::fromUtf8(c.suffix), c.limit), QString::fromUtf8(c.text))
            << c.code;
}


// Mode 0 asks for a price, mode 1 for a discount in percent. The default passed in is what comes
// back when the card, its type or the day has nothing to give.
TEST_F(MemberCards, MemberPriceAndDiscountFollowTheCardTypeByMode)
{
    struct Case {
        const char* name;
        qint64 card;
        int ware;
        int mode;
        double defaultValue, expected;
    };
    // With card 1, goods 0 turns a price of 10 into 8. Goods 1 has a member discount of 100, which
    // counts as none set, so the type's 90 applies. Card id 0 stands for no card.
    const Case cases[] = {
        {"member price of the goods", 1, 0, 0, 10, 8},
        {"no member price keeps the bill's", 1, 1, 0, 10, 10},
        {"member discount of the goods", 1, 0, 1, 100, 95},
        {"discount 100 falls back to the type's", 1, 1, 1, 100, 90},
        {"goods without a column value take the type's discount", 1, 2, 1, 100, 90},
        {"price only on member days, today is none", 2, 0, 0, 10, 10},
        {"discount only on member days, today is none", 2, 0, 1, 100, 100},
        {"type without price columns keeps the price", 3, 0, 0, 10, 10},
        {"no card", 0, 0, 0, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(members::GetMemberWarePrice(c.card, goods[c.ware], QString(), c.mode, c.defaultValue), c.expected)
            << c.name;
}

// Card 2 got the unchanged defaults 10 and 100 in the table above. Here the two updates make today
// a member day for it, and the same calls give 8 and 95.
TEST_F(MemberCards, OnAMemberDayTheDayCardGetsItsPricesAndPointsScaled)
{
    // The day card's type: a member day in the holder's birthday month, twice the points then.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACZ SET BirthMonthIsVip = 1, VipDayIntegral = 2 WHERE MemberTypeID = 2;"
                                        "UPDATE AAAAACW SET HolderBirth = '%1' WHERE CardID = 2;")
                             .arg(QDate::currentDate().addYears(-30).toString(Qt::ISODate))));
    setParam("MemberIntegralMode", "0");
    const members::TVipDayState day = members::SrvVipDayState(2);
    EXPECT_EQ(day.dayCode, 10);
    EXPECT_DOUBLE_EQ(day.factor, 2);
    EXPECT_DOUBLE_EQ(members::GetMemberWarePrice(2, goods[0], QString(), 0, 10), 8);
    EXPECT_DOUBLE_EQ(members::GetMemberWarePrice(2, goods[0], QString(), 1, 100), 95);
    // Three pieces of goods 0 earn 6 and goods 2 adds nothing; the day's factor of 2 makes 12.
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(2, {{goods[0], 3, 30}, {goods[2], 1, 10}}), 12);
    // Card 1 has no member days: its points stay as earned.
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(1, {{goods[0], 3, 30}}), 6);
}

TEST_F(MemberCards, PointsByAmountOrByGoodsAndTheirPrintData)
{
    // 199 + 30 = 229 gives 2.29, cut to 2. Cutting line by line would give 1 + 0 = 1, so the
    // amounts have to be summed first. The line of 30 counts here, because the base is held
    // against the whole bill.
    const members::TCardPointLines lines{{goods[0], 1, 199}, {goods[1], 1, 30}, {goods[2], 5, 500}};
    setParam("MemberIntegralMode", "1");
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(1, lines), 2);                       // 229 / 100, goods 2 earns none
    // -199 / 100 is -1.99 and becomes -1; rounding down would take back 2 points.
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(1, {{goods[0], -1, -199}}), -1);      // a return, toward zero
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(1, {{goods[1], 1, 30}}), 0);          // below the base of 50
    setParam("MemberIntegralMode", "0");
    EXPECT_DOUBLE_EQ(members::CalcBillPoints(1, {{goods[0], 3, 30}, {goods[2], 1, 10}}), 6);

    const members::TCardPointLines twelve{{goods[0], 6, 60}};
    // The flag tells whether the card's stored total of 100 already holds this bill's 12 points.
    // Not yet counted, 100 is the figure before the bill and 112 the one after it; counted, they
    // are 88 and 100.
    for (bool counted : {false, true}) {
        std::unique_ptr<TClientDataSet> p = members::GetMemberCardPrintData(counted, 0, 1, twelve, 25);
        ASSERT_TRUE(p);
        // Trimmed so that blanks kept in the stored number do not matter to the comparison.
        EXPECT_EQ(p->FieldByName(QStringLiteral("会员卡号")).AsString().trimmed(), QStringLiteral("V001"));
        EXPECT_DOUBLE_EQ(p->FieldByName(QStringLiteral("本单积分")).AsFloat(), 12);
        EXPECT_DOUBLE_EQ(p->FieldByName(QStringLiteral("储值消费金额")).AsFloat(), 25);
        EXPECT_DOUBLE_EQ(p->FieldByName(QStringLiteral("剩余积分")).AsFloat(), counted ? 88 : 100);
        EXPECT_DOUBLE_EQ(p->FieldByName(QStringLiteral("累计积分")).AsFloat(), counted ? 100 : 112);
    }
    // Card id 0 yields no data set at all, so a caller has to test the pointer before it reads
    // fields.
    EXPECT_FALSE(members::GetMemberCardPrintData(false, 0, 0, twelve, 0));
}

TEST_F(MemberCards, LookupTrimsTheStoredNumberAndThePasswordIsComparedOnTheServer)
{
    TClientDataSet ds;
    // Found although the stored number carries blanks; CheckMemberCardVisible, given the same
    // number a few lines down, does not find it.
    ASSERT_TRUE(members::LoadMemberCard(ds, QStringLiteral("V001")));
    EXPECT_EQ(ds.RecordCount(), 1);
    // the card's row comes with its figures but never with its password
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("BalanceMoney")).AsFloat(), 30);
    // The column can be read by name, but its value arrives empty; comparing passwords is left to
    // CheckMemberCardPassword.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PassWord")).AsString().isEmpty());
    EXPECT_FALSE(members::CheckMemberCardVisible(ds, QStringLiteral("V001"))); // compared exactly
    EXPECT_FALSE(members::CheckMemberCardVisible(ds, QStringLiteral("V003"))); // stopped
    EXPECT_TRUE(members::CheckMemberCardVisible(ds, QStringLiteral("V002")));
    // Lookup and visibility check part here: the stopped V003 is loaded, though the check refused
    // it two lines up. A successful load alone does not mean that the card may be used.
    ASSERT_TRUE(members::LoadMemberCard(ds, QStringLiteral("V003")));
    EXPECT_EQ(ds.RecordCount(), 1); // found in any state
    // A quote in the number stays inside the text: no card, not every card.
    EXPECT_FALSE(members::LoadMemberCard(ds, QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(ds.RecordCount(), 0);

    // Stores the number without blanks, so that an exact comparison can find card 1 from here on.
    db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001' WHERE CardID = 1"));
    for (const char* typed : {" 123 ", "124"}) {
        // The hook has to be in place before the call, because the password dialog opens inside
        // CheckMemberCardPassword. Each pass of the loop has its own.
        ScopedModalHook hook([typed](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QString::fromLatin1(typed));
            d.accept();
        });
        // The text with blanks around it is accepted, so they do not count as part of the
        // password.
        EXPECT_EQ(members::CheckMemberCardPassword(ds, QStringLiteral("V001")), QByteArray(typed) == " 123 ") << typed;
    }
    ScopedMessageAnswers answers;
    EXPECT_FALSE(members::CheckMemberCardPassword(ds, QStringLiteral("V003")));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("可能此已经挂失！")});
}

// Amounts are signed: negative pays, positive gives back. Without a reader the card table decides;
// with one, the card itself is checked and rewritten.
TEST_F(MemberCards, StoredValuePaymentChecksTheTableCoverAndWritesTheCardInTheReader)
{
    db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001' WHERE CardID = 1"));
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(members::ApplyIcCardPayment(QStringLiteral("V001"), -50)); // 30 + 10 overdraft
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("储值卡余额不足！")});
        // Exactly the cover of 40, so a strict comparison would wrongly refuse it. The table is
        // not debited by this: card 1 still shows 30 near the end of the test.
        EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), -40));
        EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), 500)); // a refund is always covered
        EXPECT_FALSE(members::ApplyIcCardPayment(QStringLiteral("V003"), -1)); // stopped card
    }

    // With the reader on the card must be this company's card of that number. A contactless
    // card keeps use count and spending total beside the balance.
    setParam("MemberCardUseIC", "0");
    setParam("MemberCardPassword", "123456");
    setParam("FactoryCardPassword", "FFFFFFFFFFFF");
    // issueCard writes this same mark to the card. A payment is refused when the two differ, as
    // the last part of the test shows.
    setParam("MemberCardCompanyID", "CORP01");
    ASSERT_TRUE(openReader(members::ReadICTypeSet::DH_MF_800));
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "CORP01"}, {members::cfBalance, "30"},
               {members::cfSpendTotal, "5"}, {members::cfUsedCount, "2"}});
    QString no;
    ASSERT_TRUE(members::ReadIcCardNo(no));
    EXPECT_EQ(no, QStringLiteral("V001"));
    // Paying 25 takes the balance from 30 to 5, raises the use count from 2 to 3 and the spending
    // total from 5 to 30.
    EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), -25));
    EXPECT_EQ(cardNumber(members::cfBalance), 5);
    EXPECT_EQ(cardNumber(members::cfUsedCount), 3);
    EXPECT_EQ(cardNumber(members::cfSpendTotal), 30);

    // A memory card keeps the balance alone; it takes writes only under the issue password.
    ASSERT_TRUE(openReader(members::ReadICTypeSet::MW_4428));
    // Issued with the figures the contactless card ended on. Use count and total must still be 3
    // and 30 after both payments, while the balance goes 5, 15, 14.
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "CORP01"}, {members::cfBalance, "5"},
               {members::cfSpendTotal, "30"}, {members::cfUsedCount, "3"}});
    EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), 10));
    EXPECT_EQ(cardNumber(members::cfBalance), 15);
    EXPECT_TRUE(members::ApplyIcCardPayment(QStringLiteral("V001"), -1));
    EXPECT_EQ(cardNumber(members::cfBalance), 14);
    EXPECT_EQ(cardNumber(members::cfUsedCount), 3);
    EXPECT_EQ(cardNumber(members::cfSpendTotal), 30);
    // the card table is the server's to change, when the bill posts
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")).toDouble(), 30);

    // Collects the messages of the four refusals that follow; the comparison at the end fixes
    // their order too.
    ScopedMessageAnswers answers;
    // The card object shared with the payment code. Fields written through it change the card
    // between two payments, as a swapped card would.
    members::TRestaurantMember& card = *members::GlobalCardComponent();
    card.WriteField(members::cfCompanyMark, QString());
    EXPECT_FALSE(members::ApplyIcCardPayment(QStringLiteral("V001"), -1));
    // The mark is put back first, so that the next refusal can come from the number alone.
    card.WriteField(members::cfCompanyMark, QStringLiteral("CORP01"));
    card.WriteField(members::cfCardNo, QStringLiteral("V002"));
    EXPECT_FALSE(members::ApplyIcCardPayment(QStringLiteral("V001"), -1));
    // Neither refused payment touched the balance: the checks come before the write.
    EXPECT_EQ(cardNumber(members::cfBalance), 14);
    // No card in the reader when it opens: the reader is not ready and nothing is read.
    members::SimulatedCard(members::ReadICTypeSet::MW_4428).present = false;
    EXPECT_FALSE(openReader(members::ReadICTypeSet::MW_4428));
    // Both start at 1, so the sum of 0 shows that a failed read clears its outputs instead of
    // leaving them as they were.
    double balance = 1, overdraft = 1;
    EXPECT_FALSE(members::ReadIcCardBalance(balance, overdraft));
    EXPECT_EQ(balance + overdraft, 0);
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("会员卡验证失败，请察看会员卡和对卡设备！！"),
                                            QStringLiteral("输入的卡号与卡本身号码不符，请核对！"),
                                            QStringLiteral("读卡器初始化失败，请检查是否正确连接读卡器或正确设置参数,如果不使用硬件读卡器。请更改会员配置。"),
                                            QStringLiteral("发卡设备或者IC卡没有就绪！！")}));
}

} // namespace
