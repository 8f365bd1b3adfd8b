// 会员免费项目次数编辑 through the in-process server: a raise and a lower of a card's free counts,
// a lower past zero refused at the screen, and no card loaded.
#include "members/manage/uEditMemberFreeWareItem.h"
#include "members/manage/uQueryMemberFreeWare.h"

#include "controls/grid/StringExGrid.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace ycb::members;

namespace {

// Every test here starts from two card types, of which type 1 has counted goods and type 2 has
// none. AAAACFF holds the counts that come with a type, and AAAACFG holds what a card has gained
// or lost on top of them.
class FreeItems : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        // A fatal check inside a called function returns from that function alone, so the wrapper
        // is what stops SetUp before db is used.
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("freeitems"), QStringLiteral("计次")));
        // F001 is of type 1 and gets two goods, 洗车 with 2 and 打蜡 with 0; these become grid rows 0
        // and 1. F002 is of type 2, which has no AAAACFF row, and the empty-grid checks rely on
        // that.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '洗车卡'), (2, '普通卡');"
            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'X1', '洗车'), ('00002', '00000', 'X2', '打蜡');"
            "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(1, '00001', 2), (1, '00002', 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, HolderName, CardState) VALUES(1, 1, 'F001', '王五', 0), (2, 2, 'F002', '赵六', 0);")));
    }
    static QString cell(TfrmEditMemberFreeWareItem& d, int row, int col)
    {
        // QTableWidget::item() gives null for a cell that was never filled, so a missing item and
        // an empty text both read as an empty string.
        const QTableWidgetItem* item = d.MemberGrid->item(row, col);
        return item ? item->text() : QString();
    }
    // GROUP_CONCAT over no rows is NULL, which becomes an empty string, so an empty result means
    // that no card has counts of its own.
    QString ownCounts() { return scalar(QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || FreeCount) FROM AAAACFG")).toString(); }
};

TEST_F(FreeItems, RaiseAndLowerTheCountsOfOneCard)
{
    {
        // The edit dialog is driven from inside ShowMemberFreeItemEdit, so the hook has to exist
        // before that call. The block ends its life before the second hook is made.
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("免费项目次数增加"));
            EXPECT_EQ(e->edtLinkMan->text(), QStringLiteral("王五"));
            ASSERT_EQ(cell(*e, 1, 1), QStringLiteral("打蜡"));
            EXPECT_EQ(cell(*e, 1, 2), QStringLiteral("0"));
            // Column 2 shows the current count and column 3 takes the amount to change it by: 0 +
            // 5 gives 5.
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
    // The row left blank, 洗车, gets no entry here; its 2 still comes from the card type.
    EXPECT_EQ(ownCounts(), QStringLiteral("00002:5"));

    ScopedModalHook hook([&](QDialog& d) {
        auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->btnOK->text(), QStringLiteral("减少(&D)"));
        // Row 0 asks for 2 - 3 = -1 and is refused, while row 1 goes from 5 to 4. Both are sent
        // with one click, which shows that a refusal stops its own row and not the others.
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

// Two ways to have nothing to send: a number that matches no card, then a real card whose type has
// no counted goods. The whole sequence may raise one message.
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
            // The grid keeps 13 rows even with no goods loaded, so its row count does not tell
            // whether anything was found.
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

// 计次商品消费统计 after a raise made in the edit dialog: the raise shows under 增加次数, an unused
// goods under 减少次数 as 0; a card of a type without counted goods has no rows.
TEST_F(FreeItems, UsageStatisticsShowTheRaiseAndTheRemainingCounts)
{
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = qobject_cast<TfrmEditMemberFreeWareItem*>(&d);
            ASSERT_NE(e, nullptr);
            e->MemberGrid->item(1, 3)->setText(QStringLiteral("3"));
            e->btnOK->click();
            e->btnCancel->click();
        });
        ShowMemberFreeItemEdit(QStringLiteral("F001"), QLatin1Char('A'));
    }
    // This window is not modal: the call returns it, and the test reads its grid directly without
    // a hook.
    TfrmQueryMemberFreeWare* w = ShowMemberFreeItemQuery(322, QLatin1Char('L'));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("计次商品消费统计"));
    EXPECT_EQ(w->MainGrid->ColCount(), 15);
    EXPECT_EQ(w->MainGrid->GetGridCell(12, 0), QStringLiteral("增加次数"));
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    QList<QStringList> rows;
    // Row 0 is the header, and the grid is padded with blank rows up to 28, so the first row
    // without a card number ends the data.
    for (int r = 1; !w->MainGrid->GetGridCell(1, r).isEmpty(); ++r) {
        QStringList cells;
        for (int c : {0, 1, 3, 10, 11, 12, 13, 14})
            cells << w->MainGrid->GetGridCell(c, r);
        rows << cells;
    }
    QStringList shown;
    for (const QStringList& r : rows)
        shown << r.join(u'|');
    // Remaining is the type's count plus the raise: 2 stays 2 for 洗车, and 0 + 3 = 3 for 打蜡. The
    // extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(rows, (QList<QStringList>{{"1", "F001", "正常", "洗车", "2", "", "0", "2"}, {"2", "F001", "正常", "打蜡", "0", "3", "", "3"}}))
        << shown.join(u'/').toStdString();
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    w->close();
}

// 计次商品消费明细: the filter refuses a begin after the end and keeps its dialog, then the free goods
// of the chosen card in the period; cancelling the filter closes the window.
TEST_F(FreeItems, UsageDetailAsksItsConditions)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    // Both bills are dated today and differ in their card, so the card type chosen in the filter
    // is what separates XS-51 from XS-52.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date, VipCardID, CompanyID) VALUES(51, 115, 2, 'XS-51', '%1', 1, '%2'), "
        "(52, 115, 2, 'XS-52', '%1', 2, '%2');"
        "INSERT INTO AAAAABB(BillID, BillType, WareID, Quantity, IsCardFreeWare) VALUES(51, 115, '00001', 2, 10000002), (52, 115, '00002', 1, 10000001);")
                             .arg(day, GetCompanyID())));
    QStringList shown;
    int asked = 0;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmFilterMemberFreeWare*>(&d);
        ASSERT_NE(f, nullptr);
        // Counts the times the dialog opens. It must end at 1, since a refused period is corrected
        // in the same dialog and not in a new one.
        ++asked;
        EXPECT_EQ(f->BeginDate->date(), QDate::currentDate().addDays(-30));
        EXPECT_EQ(f->cbmCardType->count(), 2);
        // Tomorrow lies after the end date, which the test leaves at its default. Today is
        // accepted further down, so a period of a single day is valid.
        f->BeginDate->setDate(QDate::currentDate().addDays(1));
        {
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            f->OKBt->click();
            shown = answers.texts();
        }
        EXPECT_TRUE(f->isVisible()) << "the dialog stays";
        f->BeginDate->setDate(QDate::currentDate());
        f->cbmCardType->setCurrentIndex(f->cbmCardType->findText(QStringLiteral("洗车卡")));
        f->OKBt->click();
    });
    TfrmQueryMemberFreeWare* w = ShowMemberFreeItemQuery(322, QLatin1Char('C'));
    ASSERT_TRUE(w);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("开始时间不能大于结束时间!")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("计次商品消费明细"));
    EXPECT_EQ(w->MainGrid->ColCount(), 11);
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbQuery"))->isVisible());
    EXPECT_EQ(w->MainGrid->GetGridCell(0, 1), QString());
    EXPECT_EQ((QStringList{w->MainGrid->GetGridCell(1, 1), w->MainGrid->GetGridCell(3, 1), w->MainGrid->GetGridCell(9, 1),
                           w->MainGrid->GetGridCell(10, 1)}),
              (QStringList{QStringLiteral("XS-51"), QStringLiteral("F001"), QStringLiteral("洗车"), QStringLiteral("2")}));
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 2), QString()) << "the other type's card is left out";
    w->close();

    // The earlier hook is still alive here and would accept the dialog; the null result shows that
    // the newer one answers. Callers have to expect null when the filter is cancelled.
    ScopedModalHook cancel([](QDialog& d) { d.reject(); });
    EXPECT_EQ(ShowMemberFreeItemQuery(322, QLatin1Char('C')), nullptr);
}

} // namespace
