// The card log through the in-process server: the stored-value and points logs of a period,
// limited to one card when opened from the card list, filtered by kind; 单据 of a row without a
// bill says so.
#include "controls/grid/GridCol.h"
#include "members/manage/uQueryMemberCardLog.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

using namespace ycb::members;

namespace {

// Seeds two cards and their log rows, then opens the log windows with today() answering the period
// dialog. column() reads one grid column back, so each expectation compares a whole column in row
// order.
class CardLog : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardlog"), QStringLiteral("日志")));
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString old = QDateTime::currentDateTime().addYears(-1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The rows share one table and are told apart by Type. Among the rows of today, 3 and 0
        // belong to the stored-value log and 13 to the points log, while the row of type 21 must
        // show up in neither. The L001 row of 999 is a year old and tests the period.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(1, '金卡');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(1, 1, 'L001'), (2, 1, 'L002');"
            "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, NextSaveSumTo, AccountName, DateTimes, BillID, BillType, IntegralSumTo, ModalMemo) VALUES"
            "(1, 3, 'L001', 100, 100, '0000100003', '%1', 7, 171, 0, ''), (1, 0, 'L001', -30, 70, '', '%1', 0, 0, 0, ''),"
            "(2, 3, 'L002', 50, 50, '0000100003', '%1', 8, 171, 0, ''), (1, 3, 'L001', 999, 999, '', '%2', 0, 0, 0, ''),"
            "(1, 13, 'L001', 0, 0, '', '%1', 0, 0, 40, '活动'), (1, 21, 'L001', 1, 0, '', '%1', 0, 0, 0, '');")
                                 .arg(now, old)));
    }
    static QStringList column(TfrmQueryMemberCardLog* w, int col)
    {
        QStringList out;
        // The end is found by the card number in column 1, not by `col`, because the column asked
        // for may have empty cells, such as the account of the card payment.
        for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->GetGridCell(1, r).isEmpty(); ++r)
            out << w->MainGrid->GetGridCell(col, r);
        return out;
    }
    // Answers the period dialog with today.
    std::unique_ptr<ScopedModalHook> today()
    {
        // The caller has to keep the returned pointer: the hook lasts as long as the object it
        // owns.
        return std::make_unique<ScopedModalHook>([](QDialog& d) {
            auto* p = dynamic_cast<TfrmSelectDateWindow*>(&d);
            ASSERT_TRUE(p);
            p->dtpStartDate->setDate(QDate::currentDate());
            p->dtpEndDate->setDate(QDate::currentDate());
            p->btnOK->click();
        });
    }

};

TEST_F(CardLog, StoredValueAndPointsLogsOfThePeriod)
{
    auto hook = today();
    // An empty card number sets no limit, so rows of both cards appear.
    TfrmQueryMemberCardLog* money = ShowStoredValueLog(320, QString());
    EXPECT_EQ(money->windowTitle(), QStringLiteral("储值卡日志"));
    EXPECT_EQ(column(money, 1), (QStringList{"L001", "L001", "L002"})); // last year's row stays out
    EXPECT_EQ(column(money, 6), (QStringList{QStringLiteral("【充值】"), QStringLiteral("【刷卡消费】"), QStringLiteral("【充值】")}));
    // The stored account code 0000100003 is shown by its name 现金; the payment has no account and
    // leaves the cell empty.
    EXPECT_EQ(column(money, 9), (QStringList{QStringLiteral("现金"), QString(), QStringLiteral("现金")}));
    EXPECT_EQ(column(money, 10), (QStringList{"100", "-30", "50"}));
    // The footer adds up what happened, not the balances before and after it.
    EXPECT_TRUE(money->MainGrid->GridCol(10)->ColSumFooter);
    for (int balance : {11, 12})
        EXPECT_FALSE(money->MainGrid->GridCol(balance)->ColSumFooter) << balance;
    // Index 0 comes last on purpose: after filter 4 has emptied the grid, the full list must come
    // back.
    const struct {
        int index;
        QStringList cards;
    } filters[] = {{1, {"L001"}}, {3, {"L001", "L002"}}, {4, {}}, {0, {"L001", "L001", "L002"}}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.index);
        money->cbxCardTypeFilter->setCurrentIndex(f.index);
        EXPECT_EQ(column(money, 1), f.cards);
    }
    // Of the five L001 rows just the adjustment of 40 points remains; the money rows carry no
    // points.
    TfrmQueryMemberCardLog* points = ShowPointsLog(321, QStringLiteral("L001"));
    EXPECT_EQ(points->windowTitle(), QStringLiteral("会员积分日志"));
    EXPECT_EQ(column(points, 6), QStringList{QStringLiteral("【调整积分增加】")});
    EXPECT_EQ(column(points, 9), QStringList{"40"});
    EXPECT_EQ(column(points, 10), QStringList{QStringLiteral("活动")});
}

TEST_F(CardLog, TheCardListOpensTheLogOfItsCardAndRowsWithoutBillSaySo)
{
    auto hook = today();
    TfrmQueryMemberCardLog* opened = nullptr;
    // The card list opens the log through this entry, so replacing it lets the test keep the
    // window that was opened.
    CardListOpeners().storedValueLog = [&](int right, const QString& cardNo) { opened = ShowStoredValueLog(right, cardNo); };
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // Row 2 of the card list is L002, which differs from the first row, so a log that ignored the
    // selection would be noticed.
    list->MainGrid->SetRow(2);
    list->item(QStringLiteral("tbList"))->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(column(opened, 1), QStringList{"L002"});
    TfrmQueryMemberCardLog* all = ShowStoredValueLog(320, QStringLiteral("L001"));
    // Sorted as in the test above, row 1 is the recharge with BillID 7 and row 2 the payment of
    // -30 with BillID 0.
    all->MainGrid->SetRow(2); // the card payment has no bill
    ScopedMessageAnswers answers;
    all->tbnBillDetailClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("可能没有对应的单据,请选择另外一条数据。")});
}

} // namespace
