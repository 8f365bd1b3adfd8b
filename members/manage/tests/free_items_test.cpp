// 会员免费项目次数编辑 through the in-process server: a raise and a lower of a card's free counts,
// a lower past zero refused at the screen, and no card loaded.
#include "members/manage/uEditMemberFreeWareItem.h"

#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "ManageFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ycb::members;

namespace {

class FreeItems : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("freeitems"), QStringLiteral("计次")));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '洗车卡'), (2, '普通卡');"
            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'X1', '洗车'), ('00002', '00000', 'X2', '打蜡');"
            "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(1, '00001', 2), (1, '00002', 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderName, CardState) VALUES(1, 1, 'F001', '王五', 0), (2, 2, 'F002', '赵六', 0);")));
    }
    static QString cell(TfrmEditMemberFreeWareItem& d, int row, int col)
    {
        const QTableWidgetItem* item = d.MemberGrid->item(row, col);
        return item ? item->text() : QString();
    }
    QString ownCounts() { return scalar(QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || FreeCount) FROM AAAACFG")).toString(); }
};

TEST_F(FreeItems, RaiseAndLowerTheCountsOfOneCard)
{
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("免费项目次数增加"));
            EXPECT_EQ(e->edtLinkMan->text(), QStringLiteral("王五"));
            ASSERT_EQ(cell(*e, 1, 1), QStringLiteral("打蜡"));
            EXPECT_EQ(cell(*e, 1, 2), QStringLiteral("0"));
            e->MemberGrid->item(1, 3)->setText(QStringLiteral("5"));
            e->btnOK->click();
            EXPECT_EQ(cell(*e, 1, 2), QStringLiteral("5")) << "the card is loaded again";
            EXPECT_EQ(cell(*e, 1, 3), QString());
            e->btnCancel->click();
        });
        ScopedMessageAnswers none;
        ShowMemberFreeItemEdit(QStringLiteral("F001"), QLatin1Char('A'));
        EXPECT_TRUE(none.texts().isEmpty());
    }
    EXPECT_EQ(ownCounts(), QStringLiteral("00002:5"));

    ScopedModalHook hook([&](QDialog& d) {
        auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->btnOK->text(), QStringLiteral("减少(&D)"));
        e->MemberGrid->item(0, 3)->setText(QStringLiteral("3"));
        e->MemberGrid->item(1, 3)->setText(QStringLiteral("1"));
        e->btnOK->click();
        EXPECT_EQ(cell(*e, 0, 2), QStringLiteral("2"));
        EXPECT_EQ(cell(*e, 1, 2), QStringLiteral("4"));
        e->btnCancel->click();
    });
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    ShowMemberFreeItemEdit(QStringLiteral("F001"), QLatin1Char('D'));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("[洗车]减少数量已经小于发卡数量.请重新录入！")});
    EXPECT_EQ(ownCounts(), QStringLiteral("00002:4")) << "the refused row sent nothing";
}

TEST_F(FreeItems, WithoutACardNothingIsSent)
{
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d)) {
            e->edtCardNo->setText(QStringLiteral("NOPE"));
            e->spbQuery->click();
            e->btnOK->click();
            e->edtCardNo->setText(QStringLiteral("F002"));
            e->spbQuery->click();
            EXPECT_EQ(cell(*e, 0, 1), QString()) << "a type without counted goods";
            EXPECT_EQ(e->MemberGrid->rowCount(), 13);
            e->btnOK->click();
            e->btnCancel->click();
        }
    });
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    ShowMemberFreeItemEdit(QString(), QLatin1Char('A'));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请录入正确的会员卡后点搜索！")});
    EXPECT_EQ(ownCounts(), QString());
}

} // namespace
