// Card money bills from the client: a top-up or withdrawal is numbered, saved and posted as a
// bill of the card, and the card transaction then names that bill; the card and the holder's
// advance receipt move by the same amount, and a refused post leaves neither a bill nor a draft.
#include "MemberCardsFixture.h"

#include "members/cards/CardMoneyBills.h"

#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "bills/framework/PostErrors.h"
#include "core/lookup/RecordLookups.h"

#include <QDate>

using namespace membercardstest;
using ycb::SetSystemAccountID;
using ycb::SystemAccountID;

namespace {

// Bookings made on the stored-value card V001 or on a freshly issued card N009. The book() helper
// leaves the type and ID of its bill in billType and billId, where the test picks them up after
// checking the result code.
class CardMoneyBills : public MemberCards {
protected:
    void SetUp() override
    {
        MemberCards::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this test the
        // parameters would be written to a half-built fixture.
        if (HasFatalFailure())
            return;
        // Taken from the clock, so that the fiscal year and its start on 1 January fit the day on
        // which the test runs.
        const QString year = QString::number(QDate::currentDate().year());
        ASSERT_NO_FATAL_FAILURE(setParam("INIOVER", QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(setParam("FiscalYear", year));
        ASSERT_NO_FATAL_FAILURE(setParam("StartDate", year + QStringLiteral("-01-01")));
    }

    // Books a bill of card V001 as the top-up dialog does; the result code.
    int book(int mode, double amount, double gift)
    {
        TClientDataSet ds;
        // Cleared so that a check such as billId > 0 cannot pass on the bill of an earlier call.
        billType = billId = 0;
        return members::SaveCardMoneyBill(ds, 1, QStringLiteral("V001"), QString(), customer,
                                          SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")), amount, gift, mode, billType,
                                          billId);
    }
    double balance() { return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")).toDouble(); }
    double advance()
    {
        // SUM over no rows is NULL; IFNULL makes a customer without advance receipts start at 0.
        return scalar(QStringLiteral("SELECT IFNULL(SUM(PreReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = '%1'").arg(customer)).toDouble();
    }
    // The row of card N009 as the card editor has just stored it, before its bills.
    members::CardIssueBill issuedCard()
    {
        // EXPECT is used because ASSERT can return only from a void function, and this one returns
        // the card.
        EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID) "
                                            "VALUES(9, 1, 'N009', 0, '%1')")
                                 .arg(customer)));
        members::CardIssueBill card;
        card.cardId = 9;
        card.cardNo = QStringLiteral("N009");
        card.partnerId = customer;
        card.employeeId = GetUserID();
        return card;
    }
    // Draft is not filtered, so a draft left behind by a refused booking would be counted as well.
    int bills() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (171, 172)")).toInt(); }

    int billType = 0, billId = 0;
};

TEST_F(CardMoneyBills, TopUpAndWithdrawalPostTheirBillAndTheTransactionNamesIt)
{
    struct Case {
        int mode, type;
        double amount, gift, change;
        const char* summary;
    };
    const Case cases[] = {
        {members::CardTopUp, 171, 100, 20, 120, "【会员卡充值】收款，为卡号：[V001]充值100.00元，赠送20.00元"},
        {members::CardWithdrawal, 172, 50, 0, -50, "【会员卡取款】支出，从卡号：[V001]取款50.00元，扣赠0.00元"},
    };
    // The order matters: the second case runs on the state the first one left. The card goes from
    // 30 to 150 by the top-up and then to 100; a withdrawal of 50 from the original 30 with 10 of
    // overdraft would be refused. Hence the checks compare differences, not fixed balances.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const double cardBefore = balance(), advanceBefore = advance();
        ASSERT_EQ(book(c.mode, c.amount, c.gift), 0);
        EXPECT_EQ(billType, c.type);
        ASSERT_GT(billId, 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1").arg(billId)).toInt(), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABG WHERE BillID = %1").arg(billId)).toString(),
                  QString::fromUtf8(c.summary));
        EXPECT_DOUBLE_EQ(balance() - cardBefore, c.change);
        EXPECT_DOUBLE_EQ(advance() - advanceBefore, c.change);

        members::CardTransaction t;
        t.kind = c.mode == members::CardTopUp ? 3 : 4;
        t.billType = billType;
        t.billId = billId;
        t.cardId = 1;
        t.partnerId = customer;
        t.accountId = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
        t.employeeId = GetUserID();
        t.gift = c.mode == members::CardTopUp ? c.gift : -c.gift;
        // The change already contains the gift: 100 paid and 20 given are sent as 120, with the 20
        // repeated in the gift field.
        t.change = c.change;
        t.payerName = QStringLiteral("李四");
        const qint64 row = members::SrvMemberCardTransaction(t);
        ASSERT_GE(row, 0);
        // Joining both columns checks kind and payer in one query, for example 3李四 for the top-up.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Type || PayerName FROM AAAAABV WHERE IndexID = %1").arg(row)).toString(),
                  QString::number(t.kind) + QStringLiteral("李四"));
        // Posting has already moved the balance, so recording the transaction must not add the
        // change again: 120 in all, not 240.
        EXPECT_DOUBLE_EQ(balance() - cardBefore, c.change);
    }
}

TEST_F(CardMoneyBills, ARefusedBillLeavesNoBillNoDraftAndTheCardAsItWas)
{
    // 30 on the card and 10 of overdraft: 41 is more than it may pay out.
    EXPECT_EQ(book(members::CardWithdrawal, 41, 0), -1099);
    EXPECT_EQ(bills(), 0);
    EXPECT_DOUBLE_EQ(balance(), 30);
    // Without the money accounts no call is made at all.
    const QString cash = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    // An unusable cash account makes the check in SaveCardMoneyBill answer -1, distinct from the
    // posting code -1099 above. The real ID is put back afterwards, since the setting outlives the
    // call.
    SetSystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QStringLiteral("99999"));
    EXPECT_EQ(book(members::CardTopUp, 10, 0), -1);
    SetSystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"), cash);
    EXPECT_EQ(bills(), 0);
    EXPECT_DOUBLE_EQ(balance(), 30);
}

TEST_F(CardMoneyBills, IssueBillsBookTheInitialValueOnTheCardAndTheFeeAsIncome)
{
    members::CardIssueBill card = issuedCard();
    card.storedValueType = true;
    const double advanceBefore = advance();
    ASSERT_TRUE(members::SaveCardDepositBill(card, SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID")),
                                             QStringLiteral("【储值卡发卡收款】"), 171, 300, 0, 1, 2));
    // Kept aside because the fee bill below overwrites card.billId, while the log row at the end
    // has to name the deposit.
    const int deposit = card.billId;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = %1").arg(deposit)).toInt(), 2); // cash and advance
    ASSERT_TRUE(members::SaveCardFeeBill(card, QStringLiteral("000030000300003"), QStringLiteral("【购卡费用】 卡号：N009"), 175, 10, 0,
                                         0, 2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = %1 AND Draft = 2").arg(card.billId)).toInt(), 175);
    // The fee is the company's income: only the deposit is on the card.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 9")).toDouble(), 300);
    // 300 and not 310: the fee of 10 does not reach the holder's advance receipt.
    EXPECT_DOUBLE_EQ(advance() - advanceBefore, 300);
    members::CardTransaction t;
    t.kind = 2;
    t.billType = 171;
    t.billId = deposit;
    t.cardId = 9;
    t.partnerId = customer;
    t.change = 300;
    EXPECT_GE(members::SrvMemberCardTransaction(t), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABV WHERE CardID = 9 AND Type = 2")).toInt(), 1);
}

TEST_F(CardMoneyBills, ARefusedIssueBillTakesBackTheDraftAndTheNewCard)
{
    members::CardIssueBill card = issuedCard();
    QStringList shown;
    auto& hooks = ycb::bills::ErrorHooks();
    const auto saved = hooks.showMessage;
    // The hook captures the local list by reference and is reached through shared state, so it
    // must be restored before the test ends. The check in between is an EXPECT, which does not
    // return early and skip that step.
    hooks.showMessage = [&](const ycb::bills::ErrorMessage& m) { shown << m.text; };
    EXPECT_FALSE(members::SaveCardFeeBill(card, QStringLiteral("99999"), QStringLiteral("【购卡费用】 卡号：N009"), 175, 10, 0, 0, 2));
    hooks.showMessage = saved;
    EXPECT_EQ(shown.size(), 1);
    // Counted without regard to Draft, so this covers the draft too; the next check shows that the
    // row inserted by issuedCard is gone as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 175")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardID = 9")).toInt(), 0);
}

TEST_F(CardMoneyBills, LogKindsHaveTheirTextsAndOthersNone)
{
    // 15 is the last kind with a text; 16 and -1 lie just outside the range on either side.
    const std::pair<int, const char*> kinds[] = {{0, "【刷卡消费】"}, {3, "【充值】"}, {4, "【支取现金】"}, {15, "【清空积分】"},
                                                 {16, ""}, {-1, ""}};
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(members::CardLogKindText(kind), QString::fromUtf8(text)) << kind;
}

} // namespace
