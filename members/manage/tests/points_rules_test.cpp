// The points rules dialog against the in-process server: every card type listed with its rule
// (zeros without one), the rules and the rebate replaced as a whole, too long input refused with
// its row, and the dialog read-only once points were processed unless the user insists.
#include "members/manage/uEditIntegralSet.h"

#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "ManageFixture.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ycb::members;

namespace {

// Type 1 has the rule 100/2/50, type 2 has none, and the rebate is 1000 points for 10. The one
// card matters to the last test alone, which gives it processed points.
class PointsRules : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("points"), QStringLiteral("积分")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '金卡'), (2, '银卡');"
                                            "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 100, 2, 50);"
                                            "INSERT INTO AAAAACR(PerIntegral, Money) VALUES(1000, 10);"
                                            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(1, 1, 'P001');")));
    }
    static QString at(const TfrmEditIntegralSet& d, int row, int col) { return d.MainGrid->item(row, col)->text(); }
    // Joins the stored rules into one text in type order, for example 1:100.0/2.0/50.0, so a
    // single comparison shows a changed, missing or extra row. The inner query sorts the rows
    // before they are joined.
    QString rules()
    {
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(MemberTypeID || ':' || PerMoney || '/' || Integral || '/' || BaseMoney, ' ') "
                                     "FROM (SELECT * FROM AAAAACS ORDER BY MemberTypeID)"))
            .toString();
    }

};

// The hook runs while ShowPointsSetup holds the dialog open, so the dialog is read and filled
// inside it, and the stored result is checked after the call has returned.
TEST_F(PointsRules, RulesOfEveryTypeAreStoredAsAWhole)
{
    QStringList listed;
    ScopedModalHook hook([&](QDialog& d) {
        auto* p = dynamic_cast<TfrmEditIntegralSet*>(&d);
        ASSERT_TRUE(p);
        for (int r = 0; r < p->MainGrid->rowCount(); ++r)
            listed << at(*p, r, 1) + QLatin1Char(':') + at(*p, r, 2) + QLatin1Char('/') + at(*p, r, 3) + QLatin1Char('/') + at(*p, r, 4);
        EXPECT_EQ(p->edtIntegral->text(), QStringLiteral("1000"));
        p->rgpMemberIntegralMode->button(1)->setChecked(true);
        EXPECT_FALSE(p->btnAllGoods->isEnabled()); // by bill amount, goods settings do not matter
        // Type 2 gets a rule for the first time; its column 4 is left at 0, which gives
        // 2:1000.0/1.0/0.0 beside the untouched rule of type 1.
        p->MainGrid->item(1, 2)->setText(QStringLiteral("1000"));
        p->MainGrid->item(1, 3)->setText(QStringLiteral("1"));
        // Six digits are still accepted for the rebate; the next test has seven refused.
        p->edtReturnMoney->setText(QStringLiteral("999999"));
        p->tbSave->click();
    });
    EXPECT_EQ(ShowPointsSetup(), QDialog::Accepted);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("金卡:100/2/50"), QStringLiteral("银卡:0/0/0")}));
    EXPECT_EQ(rules(), QStringLiteral("1:100.0/2.0/50.0 2:1000.0/1.0/0.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PerIntegral || '/' || Money FROM AAAAACR")).toString(), QStringLiteral("1000.0/999999.0"));
    EXPECT_EQ(GetSysParam(QStringLiteral("MemberIntegralMode"), QString()), QStringLiteral("1"));
}

TEST_F(PointsRules, TooLongInputIsRefusedWithItsRow)
{
    // Rows count from 0 here and from 1 in the message, so row 1 is reported as 第2行. Row -1 stands
    // for the rebate box, which lies outside the grid.
    const struct {
        int row, col;
        const char *text, *message;
    } cases[] = {
        {1, 2, "10000", "第2行,第2列,数据超过最大长度4位！"},
        {0, 2, "1000.5", "第1行,第2列,数据超过最大长度4位！"},
        {1, 4, "1234567", "第2行,第2列,数据超过最大长度6位！"},
        {-1, 0, "9999999", "返利,数据超过最大长度6位！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = dynamic_cast<TfrmEditIntegralSet*>(&d);
            ASSERT_TRUE(p);
            if (c.row < 0)
                p->edtReturnMoney->setText(QLatin1String(c.text));
            else
                p->MainGrid->item(c.row, c.col)->setText(QLatin1String(c.text));
            ScopedMessageAnswers answers;
            p->tbSave->click();
            shown = answers.texts();
            // A refused save leaves the dialog open, so it is cancelled here, which is also why
            // the call below gives Rejected.
            p->btnCancel->click();
        });
        EXPECT_EQ(ShowPointsSetup(), QDialog::Rejected);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rules(), QStringLiteral("1:100.0/2.0/50.0"));
    }
}

TEST_F(PointsRules, ProcessedPointsMakeTheDialogReadOnlyUnlessConfirmed)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET IntegralIncSumTo = 5 WHERE CardID = 1")));
    // One card with 5 points added counts as processed, so loading asks exactly one question; its
    // answer decides whether saving and editing are enabled.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        ScopedMessageAnswers answers({confirm ? QStringLiteral("myok") : QStringLiteral("mycancel")});
        TfrmEditIntegralSet d;
        d.LoadPointsRules();
        EXPECT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(d.tbSave->isEnabled(), confirm);
        EXPECT_EQ(d.edtIntegral->isEnabled(), confirm);
    }
}

} // namespace
