// 发卡统计表 through the in-process server: the cards issued in the period by buying unit and par
// value, the amount as count times par value, the rows of an empty period, and a refused period
// closing the window.
#include "members/manage/uQuerySendCarStat.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>

using namespace ycb::members;

namespace {

// Seeds cards for two buying units, then drives the statistics window through its period dialog.
// period() makes the hook that answers the dialog, and rows() reads the resulting grid as text for
// comparison.
class CardIssueStat : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardissue"), QStringLiteral("发卡")));
        // Dates are relative to the current day, so the period can be today and K5, a year older,
        // falls outside it.
        const QString today = QDate::currentDate().toString(Qt::ISODate), old = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
        // K1 and K2 carry a time of day and K3 does not; a period of a single day must take in
        // both forms.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, Linkman, Telephone, Address) VALUES"
            "('00001', '00000', 'U1', '甲公司', '张三', '0755-1', '深圳'), ('00002', '00000', 'U2', '乙公司', '李四', '0755-2', '广州');"
            "INSERT INTO AAAAACW(CardNo, ClientID, HandOutDate, CardMemberParValue, LargessSumTo) VALUES"
            "('K1', '00001', '%1 10:00:00', 100, 10), ('K2', '00001', '%1 11:00:00', 100, 5), ('K3', '00001', '%1', 50, 0),"
            "('K4', '00002', '%1', 200, 20), ('K5', '00002', '%2', 200, 20);")
                                 .arg(today, old)));
    }
    static TModalHook period(const QDate& from, const QDate& to)
    {
        // The dates are captured by value because the hook runs after period() has returned.
        return [from, to](QDialog& d) {
            auto* p = dynamic_cast<TfrmSelectDateWindow*>(&d);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("请选择统计时间"));
            p->dtpStartDate->setDate(from);
            p->dtpEndDate->setDate(to);
            p->btnOK->click();
        };
    }
    static QList<QStringList> rows(TfrmQuerySendCarStat* w)
    {
        QList<QStringList> out;
        for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->GetGridCell(1, r).isEmpty(); ++r) {
            QStringList cells;
            // Grid column 1 lands at index 0, so the count in column 5 is got[i][4].
            for (int c = 1; c <= 8; ++c)
                cells << w->MainGrid->GetGridCell(c, r);
            out << cells;
        }
        return out;
    }
};

TEST_F(CardIssueStat, CardsOfThePeriodByBuyingUnitAndParValue)
{
    QPointer<TfrmQuerySendCarStat> w;
    {
        // The hook has to be in place before the window is shown, because the period is asked for
        // during that call.
        ScopedModalHook hook(period(QDate::currentDate(), QDate::currentDate()));
        w = ShowCardIssueStat(321);
    }
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("发卡统计表【日期:")));
    const QList<QStringList> got = rows(w);
    ASSERT_EQ(got.size(), 3) << "a unit with two par values has two rows; last year's card is left out";
    EXPECT_EQ(got[0].mid(0, 4), (QStringList{QStringLiteral("乙公司"), QStringLiteral("李四"), QStringLiteral("0755-2"), QStringLiteral("广州")}));
    const auto number = [](QString t) { return t.remove(QLatin1Char(',')).toDouble(); };
    // In grid order: K4 is 1 × 200 with bonus 20, K3 is 1 × 50 with none, and K1 with K2 make 2 ×
    // 100 = 200 with bonus 10 + 5 = 15.
    struct Want {
        double count, par, amount, bonus;
    } wants[] = {{1, 200, 200, 20}, {1, 50, 50, 0}, {2, 100, 200, 15}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(number(got[i][4]), wants[i].count);
        EXPECT_DOUBLE_EQ(number(got[i][5]), wants[i].par);
        EXPECT_DOUBLE_EQ(number(got[i][6]), wants[i].amount);
        EXPECT_DOUBLE_EQ(number(got[i][7]), wants[i].bonus);
    }

    // 日期: a period without cards leaves the 28 rows of an empty grid.
    {
        ScopedModalHook hook(period(QDate(2001, 1, 1), QDate(2001, 1, 2)));
        w->tbDateClick();
    }
    // Polls for up to ten seconds, so the test does not depend on the grid being empty as soon as
    // tbDateClick() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(w).isEmpty(); }, 10000));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    w->close();
}

TEST_F(CardIssueStat, CancellingThePeriodClosesTheWindow)
{
    // Rejecting the period dialog is the whole input; the caller then gets a null pointer instead
    // of a window.
    ScopedModalHook hook([](QDialog& d) { d.reject(); });
    EXPECT_EQ(ShowCardIssueStat(321), nullptr);
}

} // namespace
