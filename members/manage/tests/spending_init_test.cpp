// The points initialisation from the card list's 初始积分, as a user drives it: the card's
// figures, the value of the typed points under the type's rule, the points set through the card
// transaction and shown by the reloaded list; refused points and card numbers change nothing.
#include "members/manage/uEditVIPCardNowSumto.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "ManageFixture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace ycb::members;

namespace {

// The type's rule gives 3 points per 10 in money; card 1 holds 300 in value and 5 initial points,
// card 2 has zeros.
class SpendingInit : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("spendinit"), QStringLiteral("初始积分")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '金卡');"
                                            "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 10, 3, 0);"
                                            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderName, NowSumTo, IntegralFirst) VALUES"
                                            "(1, 1, 'S001', '赵六', 300, 5), (2, 1, 'S002', '', 0, 0);")));
        // The list reaches the dialog through this opener, so it has to be set before the list's
        // btSetMember item is triggered.
        CardListOpeners().spendingInit = [](const QString& cardNo) { ShowSpendingInit(cardNo); };
    }
    double first(int card) { return scalar(QStringLiteral("SELECT IntegralFirst FROM AAAAACW WHERE CardID = %1").arg(card)).toDouble(); }

};

// The selected list row supplies the card number, the hook works the dialog while trigger() waits,
// and the table, the reloaded grid and the log row are checked after it has closed.
TEST_F(SpendingInit, ThePointsOfTheSelectedCardAreSetFromTheList)
{
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // Triggering a disabled action does nothing in Qt, so without this check a disabled item would
    // show only as empty texts further down.
    ASSERT_TRUE(list->item(QStringLiteral("btSetMember"))->isEnabled());
    list->MainGrid->SetRow(1);
    QString opened, value;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditVIPCardNowSumto*>(&d);
            ASSERT_TRUE(w);
            opened = w->edtHolderName->text() + QLatin1Char('/') + w->edtSumto->text() + QLatin1Char('/') + w->edtIntegral->text();
            w->edtIntegral->setText(QStringLiteral("12.5"));
            // Setting the text from code does not move the focus, so the conversion is called
            // directly before its result is read.
            w->IntegralLeft();
            value = w->edtIntegral->text() + QLatin1Char('/') + w->edtSumto->text();
            w->btnOK->click();
        });
        list->item(QStringLiteral("btSetMember"))->trigger();
    }
    EXPECT_EQ(opened, QStringLiteral("赵六/300/5"));
    EXPECT_EQ(value, QStringLiteral("12.5/41")); // 12.5 points × 10 / 3, cut
    EXPECT_DOUBLE_EQ(first(1), 12.5);
    EXPECT_EQ(list->MainGrid->GetGridCell(9, 1), QStringLiteral("12.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type FROM AAAAABV WHERE CardID = 1")).toInt(), 10);
}

// Zero, a negative number and a non-number share one message, and an unknown card number has its
// own. Each case starts from card 1's 5 points, so a case that stored other points would fail at
// once.
TEST_F(SpendingInit, RefusedPointsAndCardsChangeNothing)
{
    const struct {
        const char *card, *points, *message;
    } cases[] = {
        {"S001", "0", "积分只能输入大于零的数字,请正确输入数据！"},
        {"S001", "-3", "积分只能输入大于零的数字,请正确输入数据！"},
        {"S001", "abc", "积分只能输入大于零的数字,请正确输入数据！"},
        {"S999", "10", "会员卡号不正确,请录入正确的会员卡号！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditVIPCardNowSumto*>(&d);
            ASSERT_TRUE(w);
            w->edtCardNo->setText(QLatin1String(c.card));
            w->edtIntegral->setText(QLatin1String(c.points));
            ScopedMessageAnswers answers;
            w->btnOK->click();
            shown = answers.texts();
            // The refusal keeps the dialog open; cancelling it lets the call below return false.
            w->btnCancel->click();
        });
        EXPECT_FALSE(ShowSpendingInit(QStringLiteral("S001")));
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
        EXPECT_DOUBLE_EQ(first(1), 5);
    }
    // No modal hook is in place here, so the call has to return false without opening the dialog.
    EXPECT_FALSE(ShowSpendingInit(QString())); // no row selected in the list
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")).toInt(), 0);
}

} // namespace
