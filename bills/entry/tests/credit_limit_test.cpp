// The credit-limit and advance-receipt checks before posting, against the partner's limits and
// balances on the in-process server: no limit, under, exactly at and over the limit, system
// option 28 deciding whether the user may allow the posting, the payable side's texts, and the
// advance taken from the partner's advance receipt.
#include "EntryFixture.h"

#include "bills/trade/TradeCalls.h"
#include "bills/trade/uEditPayAndReceiveLimit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QLabel>
#include <QPushButton>

namespace creditlimittest {

// Creates one partner before each test. What the checks compare against is not passed to them but
// read from that partner's AAAAABW row, so a test must call balances() before it calls a check.
class CreditLimitTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startEntry ends that function alone; this wrapper also ends
        // SetUp, so that no partner is inserted into an entry that did not start.
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0054"), QStringLiteral("信用")));
        partner = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
        ycb::bills::TradeSystemAccounts(true);
    }

    // Replaces the partner's row instead of adding to it, so a case starts from its own figures
    // and a loop can call this repeatedly. A limit of 0 stands for no limit. %1 appears twice and
    // one arg(partner) fills both places.
    void balances(double receiveLimit, double receivable, double payableLimit, double payable, double advance)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAABW WHERE ClientID = '%1';"
                                            "INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveLimit, ReceiveSumTo, PayableLimit, "
                                            "PayableSumTo, PreReceiveSumTo) VALUES ('%1', '00001', %2, %3, %4, %5, %6)")
                                 .arg(partner)
                                 .arg(receiveLimit)
                                 .arg(receivable)
                                 .arg(payableLimit)
                                 .arg(payable)
                                 .arg(advance)));
    }

    QString partner;
};

// The amount is added to the balance and compared with the limit: 50 + 49.99 = 99.99 stays under
// 100 and passes, while 50 + 50 = 100 already opens the window.
TEST_F(CreditLimitTest, TheWarningShowsAtTheLimitAndOption28DecidesWhetherThePostingMayGoOn)
{
    // Close has no branch in the hook below: no button is pressed, and the check must then answer
    // as for a refusal.
    enum Press { None, Allow, Refuse, Close };
    const struct {
        const char* name;
        double limit, balance, amount;
        bool option28;
        Press press;     // None: no window is expected
        bool goesOn;
    } cases[] = {
        {"no limit", 0, 500, 150, false, None, true},
        {"under the limit", 100, 50, 49.99, false, None, true},
        {"exactly at the limit", 100, 50, 50, false, Refuse, false},
        {"over, option 28 off: only refusing", 100, 50, 80, false, Refuse, false},
        {"over, option 28 on, allowed", 100, 50, 80, true, Allow, true},
        {"over, option 28 on, refused", 100, 50, 80, true, Refuse, false},
        {"over, the window closed", 100, 50, 80, true, Close, false},
        {"a zero amount asks nothing", 1, 500, 0, false, None, true},
        {"a negative amount asks nothing", 1, 500, -5, false, None, true},
    };
    for (const auto& c : cases) {
        balances(c.limit, c.balance, 0, 0, 0);
        SetSysOption(28, c.option28);
        options << 28;
        bool shown = false, allowEnabled = false;
        QStringList labels;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = qobject_cast<TfrmEditPayAndReceiveLimit*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            shown = true;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("应收应付限制"));
            for (QLabel* l : {w->Label1, w->Label2, w->Label3, w->Label4, w->Label5})
                labels << l->text();
            // BitBtn1 allows and BitBtn2 refuses. QAbstractButton::click() does nothing on a
            // disabled button, so the state is recorded here and compared with option 28 after the
            // call.
            allowEnabled = w->BitBtn1->isEnabled();
            EXPECT_TRUE(w->BitBtn2->isEnabled());
            if (c.press == Allow)
                w->BitBtn1->click();
            else if (c.press == Refuse)
                w->BitBtn2->click();
        });
        EXPECT_EQ(CheckReceivePayLimit(partner, QStringLiteral("客户甲"), QLatin1Char('R'), c.amount, QString()), c.goesOn)
            << c.name;
        EXPECT_EQ(shown, c.press != None) << c.name;
        if (!shown)
            continue;
        EXPECT_EQ(allowEnabled, c.option28) << c.name;
        ASSERT_EQ(labels.size(), 5) << c.name;
        EXPECT_EQ(labels[0], QStringLiteral("客户：客户甲")) << c.name;
        // The amount differs between the cases, so its label, labels[3], is left out here and the
        // excess is matched by its caption; the payable test compares the five texts in full.
        EXPECT_TRUE(labels[1].startsWith(QStringLiteral("应收限额：100"))) << c.name;
        EXPECT_TRUE(labels[2].startsWith(QStringLiteral("当前应收额：50"))) << c.name;
        EXPECT_TRUE(labels[4].startsWith(QStringLiteral("应收超额："))) << c.name;
    }
}

TEST_F(CreditLimitTest, ThePayableSideHasItsOwnLimitAndTexts)
{
    // Only the payable pair is filled; the receivable limit stays 0, which lets the last check of
    // this test pass.
    balances(0, 0, 300, 250, 0);
    QStringList labels;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = qobject_cast<TfrmEditPayAndReceiveLimit*>(&d);
        ASSERT_TRUE(w);
        for (QLabel* l : {w->Label1, w->Label2, w->Label3, w->Label4, w->Label5})
            labels << l->text();
        w->BitBtn2->click();
    });
    EXPECT_FALSE(CheckReceivePayLimit(partner, QStringLiteral("供应商乙"), QLatin1Char('P'), 60, QString()));
    // The caption for customer or supplier follows the kind letter, and the name is the one passed
    // in, not the stored 客户甲. The excess is 250 + 60 - 300 = 10.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("供应商：供应商乙"), QStringLiteral("应付限额：300"),
                                   QStringLiteral("当前应付额：250"), QStringLiteral("本次应付额：60"),
                                   QStringLiteral("应付超额：10")}));
    // The hook is still installed and would append again, so an empty list below proves that no
    // window came.
    labels.clear();
    // The receivable side of the same partner has no limit.
    EXPECT_TRUE(CheckReceivePayLimit(partner, QStringLiteral("客户甲"), QLatin1Char('R'), 60, QString()));
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(CreditLimitTest, AnAdvanceOverThePartnersAdvanceBalanceStopsThePosting)
{
    balances(0, 0, 0, 0, 20);
    const QString advance = QStringLiteral("0000200007");
    const struct {
        const char* name;
        QString account;
        double amount;
        bool over;
    } cases[] = {
        {"equal to the advance", advance, 20, false},
        {"one cent more", advance, 20.01, true},
        {"another account", QStringLiteral("0000100001"), 500, false},
        {"nothing taken", advance, 0, false},
    };
    for (const auto& c : cases) {
        ScopedMessageAnswers answers;
        // Equality passes here, unlike at the credit limit: 20 of 20 is accepted and 20.01 is
        // refused. The 500 on 0000100001 is not compared with the advance balance at all.
        EXPECT_EQ(IsPreReceiveOverBalance(partner, c.account, c.amount), c.over) << c.name;
        EXPECT_EQ(answers.texts().size(), c.over ? 1 : 0) << c.name;
        if (c.over)
            EXPECT_EQ(answers.texts().first(), QStringLiteral("单据的预收金额[20.01]大于单位的预收余额[20]！")) << c.name;
    }
}

} // namespace creditlimittest
