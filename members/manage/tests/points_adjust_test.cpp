// The points adjustment through the in-process server, as a user drives it: the card's figures,
// the conversion by the rebate rule, an increase and a decrease with their log rows and memo,
// and the refusals (more than remains, a missing right, a stopped card).
#include "members/manage/uEditIntegralDispose.h"

#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "server/store/Password.h"
#include "ManageFixture.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace ycb::members;

namespace {

class PointsAdjust : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("adjust"), QStringLiteral("积分处理")));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '金卡');"
            "INSERT INTO AAAAACR(PerIntegral, Money) VALUES(100, 5);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, IntegralFirst, HolderName) VALUES(1, 1, 'J001', 0, 100, '王五'),"
            "(2, 1, 'J002', 1, 50, '');"
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('INIOVER', '1') ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;")));
        ASSERT_TRUE(LoadSysParams());
    }
    // Opens the dialog for `card`, runs `act` inside it and closes it; the messages shown.
    QStringList adjust(const char* card, const std::function<void(TfrmEditIntegralDispose&)>& act)
    {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditIntegralDispose*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers answers;
            act(*w);
            shown = answers.texts();
            w->tbnCancel->click();
        });
        ScopedMessageAnswers outer;
        ShowPointsAdjust(1, QLatin1String(card));
        return outer.texts() + shown;
    }
    double remaining() { return scalar(QStringLiteral("SELECT IntegralFirst + IntegralIncSumTo - IntegralDecSumTo FROM AAAAACW WHERE CardID = 1")).toDouble(); }

};

TEST_F(PointsAdjust, IncreaseAndDecreaseMoveThePointsWithTheirLogRows)
{
    QString shownFigure, money, back;
    const QStringList shown = adjust("J001", [&](TfrmEditIntegralDispose& w) {
        shownFigure = w.edtIntegalSumto->text();
        // 250 points at 100 points = 5 元 are worth 12 (cut), and 12 元 are 240 points.
        w.edtDisposeIntegral->setText(QStringLiteral("250"));
        w.PointsToMoney();
        money = w.edtDisposeMoney->text();
        w.MoneyToPoints();
        back = w.edtDisposeIntegral->text();
        w.edtDisposeIntegral->setText(QStringLiteral("40"));
        w.rbIntegralAdd->setChecked(true);
        w.ModalMemo->setPlainText(QStringLiteral("活动赠送"));
        w.tbnSave->click();
        // All that remains may go; one more may not.
        w.rbIntegralDec->setChecked(true);
        w.edtIntegalSumto->setText(QStringLiteral("140"));
        w.edtDisposeIntegral->setText(QStringLiteral("141"));
        w.tbnSave->click();
        w.edtDisposeIntegral->setText(QStringLiteral("140"));
        w.tbnSave->click();
    });
    EXPECT_EQ(shownFigure, QStringLiteral("100"));
    EXPECT_EQ(money, QStringLiteral("12"));
    EXPECT_NEAR(back.toDouble(), 240, 1e-6);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("积分变动完成，请点取消退出!"), QStringLiteral("超出可处理积分数量，请重试!"),
                                  QStringLiteral("积分变动完成，请点取消退出!")}));
    EXPECT_DOUBLE_EQ(remaining(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(Type || ':' || IntegralSumTo || ':' || IFNULL(ModalMemo, ''), ' ') FROM "
                                    "(SELECT * FROM AAAAABV ORDER BY IndexID)")).toString(),
              QStringLiteral("13:40.0:活动赠送 14:-140.0:活动赠送")); // the dialog keeps its input
}

TEST_F(PointsAdjust, StoppedCardsAndMissingRightsChangeNothing)
{
    EXPECT_EQ(adjust("J002", [](TfrmEditIntegralDispose& w) { EXPECT_TRUE(w.edtIntegalSumto->text().isEmpty()); }),
              QStringList{QStringLiteral("该卡[J002]已经停用或挂失，请在会员卡资料中检查！")});
    EXPECT_EQ(adjust("J999", [](TfrmEditIntegralDispose&) {}), QStringList{QStringLiteral("没有查找到该卡的数据，请检查卡号是否录入正确！")});
    // An operator who may add points but not take them.
    QString rights(8000, QLatin1Char('0'));
    rights[327 * 7] = QLatin1Char('1');
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00021', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    bool takeEnabled = true;
    const QStringList shown = adjust("J001", [&](TfrmEditIntegralDispose& w) {
        takeEnabled = w.rbIntegralDec->isEnabled();
        w.edtDisposeIntegral->setText(QStringLiteral("10"));
        w.tbnSave->click(); // 减少 is still chosen
    });
    EXPECT_FALSE(takeEnabled);
    EXPECT_EQ(shown.size(), 1); // the right's refusal
    EXPECT_NE(shown.value(0), QStringLiteral("积分变动完成，请点取消退出!"));
    EXPECT_DOUBLE_EQ(remaining(), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")).toInt(), 0);
}

} // namespace
