// The points query through the in-process server: every visible card with its points figures,
// the adjustment refused for a stopped card, and the super user's clear of one or all cards with
// the former figures noted on the log row.
#include "members/manage/uQueryMemberIntegrallStat.h"

#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "server/store/Password.h"
#include "ManageFixture.h"

#include <QtWidgets/QApplication>

using namespace ycb::members;

namespace {

// Card 1 is in use with 100 + 50 - 30 = 120 points, card 2 is stopped with 10, and the rebate row
// turns 100 points into 5 in money; the figures expected below follow from these rows.
class PointsQuery : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("pointsquery"), QStringLiteral("积分查询")));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '金卡');"
            "INSERT INTO AAAAACR(PerIntegral, Money) VALUES(100, 5);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, IntegralFirst, IntegralIncSumTo, IntegralDecSumTo) VALUES"
            "(1, 1, 'Q001', 0, 100, 50, 30), (2, 1, 'Q002', 1, 10, 0, 0);")));
    }
    // Reads the figure from the card row itself, not the grid, so a clear that only changed the
    // display would fail the test.
    double remaining(int card)
    {
        return scalar(QStringLiteral("SELECT IntegralFirst + IntegralIncSumTo - IntegralDecSumTo FROM AAAAACW WHERE CardID = %1").arg(card)).toDouble();
    }

};

// The steps build on each other: the refusal and the cancelled question must leave card 1 at 120,
// because the log note checked later quotes the figures as they stood before the clear.
TEST_F(PointsQuery, ListsThePointsAndClearsThemForTheSuperUser)
{
    TfrmQueryMemberIntegrallStat* w = ShowPointsQuery(325);
    EXPECT_EQ(w->MainGrid->RowCount(), 18);
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("Q001"));
    // Cells are addressed column first, then row: column 14 of row 1 holds 100 + 50 - 30.
    EXPECT_EQ(w->MainGrid->GetGridCell(14, 1).toDouble(), 120);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(15, 1).toDouble(), 6); // 120 points at 100 = 5 元
    w->MainGrid->SetRow(2);
    {
        ScopedMessageAnswers answers;
        w->tbnSetIntegalClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("会员卡已停用或挂失，不能处理积分，请联系管理员！")});
    }
    w->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbDelClick();
    }
    EXPECT_DOUBLE_EQ(remaining(1), 120);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbDelClick();
        // Index 0 is the question answered with myok, index 1 the notice after the clear; value()
        // gives an empty text, not a crash, when no second message came.
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("清空积分完成！"));
    }
    EXPECT_DOUBLE_EQ(remaining(1), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type || ':' || ModalMemo FROM AAAAABV WHERE CardID = 1")).toString(),
              QStringLiteral("15:清空积分 原数据 初始[100]增加[50]减少[30]剩余[120]"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbAllClick();
    }
    EXPECT_DOUBLE_EQ(remaining(2), 0); // a stopped card is cleared too
}

TEST_F(PointsQuery, OnlyTheSuperUserClears)
{
    QString rights(8000, QLatin1Char('1'));
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00021', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    TfrmQueryMemberIntegrallStat* w = ShowPointsQuery(325);
    w->MainGrid->SetRow(1);
    // Three answers are queued for two expected messages, so a confirmation asked by mistake would
    // be answered with myok and show up in the count and in the points left.
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    w->tbAllClick();
    EXPECT_EQ(answers.texts().size(), 2); // the right's message and the super-user notice
    EXPECT_EQ(answers.texts().value(1), QStringLiteral("只能管理员能使用积分清空功能！"));
    EXPECT_DOUBLE_EQ(remaining(1), 120);
}

} // namespace
