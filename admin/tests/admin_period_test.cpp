// The period-work dialogs against a real server, from an opening-period account set whose books
// are opened through their dialog: the month close with its questions, refusals and undo, the
// twelfth close leading into the year close, the year close with the backup before it, the
// rebuild's flags and the recalculation's refusal of goods not costed by weighted average.
#include "admin/period/PeriodDialogs.h"
#include "admin/period/uEditInitOver.h"
#include "OpeningSetFixture.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using admintest::kToday;
// Runs the month close, year close, recalculation and rebuild through their dialogs, answering
// message boxes from a list in turn and comparing the texts shown with the expected sequence. The
// account set starts in the opening period, so tests call openBooks first, except the one that
// checks the refusals. Results are read from the stored parameters: PERIOD counts the months,
// FiscalYear the year and INIOVER the opening. GetSysParam gives the client's own copy of them,
// which has to be reloaded after each piece of work.
const QString kMonthConfirm = QStringLiteral(
    "月结存后，为适应您的查询效率和习惯，本系统将所有查询的起始\r日期自动设置为新的月份的起始日。当然，如果您将时间段放宽，\r"
    "您依然可以查询到以前所有的账本。请确认!");
// Belongs to the first close alone: the twelfth close below shows its two boxes without this one.
const QString kNotJanuary =
    QStringLiteral("你这是第一次做月结存，但是本月结束日期不是一月底。\r这样将造成实际月与会计月不相同，请确定是否强制结存！");
const QString kMonthDone = QStringLiteral("月结存已正确完成, 请确认退出!");
// The placeholder takes the name of the work. The year close and the recalculation put this
// question; the rebuild does not.
const QString kPeriodBackupQuestion = QStringLiteral("    在做%1之前，系统提醒你做好数据备份工作!\r选择“确定”系统将自动备份数据，“取消”将忽略此步。");

class PeriodDialogs : public admintest::OpeningSetTest {
protected:
    // 开账 pressed in its dialog, dated today.
    void openBooks()
    {
        TfrmEditInitOver dialog;
        ScopedMessageAnswers shown;
        dialog.bbOpen->click();
        // No answer is supplied because this box only informs. An extra question would change the
        // list and fail here, so the opening figures must be in order.
        ASSERT_EQ(shown.texts(), QStringList{QStringLiteral("系统期初建账已经结束，可以开始过账了！")});
    }
    // A month close ending on `end`, the message boxes answered in turn; their texts.
    QStringList closeMonth(const QDate& end, const QStringList& answers)
    {
        TfrmEditmonth_close dialog;
        // prepare loads the current month into the dialog and has to succeed before the other
        // fields mean anything.
        EXPECT_TRUE(dialog.prepare());
        // Set after prepare, so that the test's date is the one in force.
        dialog.DateTimePicker1->setDate(end);
        // Answers are used up in the order of the boxes. The closing notice needs none, so a list
        // may be shorter than the texts returned.
        ScopedMessageAnswers shown(answers);
        dialog.start_button->click();
        EXPECT_TRUE(dialog.start_button->isEnabled()) << "the buttons come back";
        return shown.texts();
    }
    // The texts of the boxes the show function put up (its own dialogs are left open and rejected).
    QStringList shownBy(void (*show)(), QStringList* dialogs = nullptr)
    {
        // The hook has to exist before show is called, as a dialog opened by it would run inside
        // that call.
        ScopedModalHook seen([dialogs](QDialog& d) {
            if (dialogs)
                *dialogs << d.windowTitle();
        });
        ScopedMessageAnswers shown;
        show();
        return shown.texts();
    }
};

TEST_F(PeriodDialogs, NoPeriodDialogShowsInTheOpeningPeriod)
{
    const struct {
        void (*show)();
        const char* refusal;
    } cases[] = {
        {ShowMonthClose, "尚在期初，不能做月结存！"},
        {ShowYearClose, "尚在期初，不能做年结存！"},
        {ShowSystemRecalc, "尚在期初，不能做此操作！"},
    };
    for (const auto& c : cases) {
        QStringList dialogs;
        // The refusal is the one text, and the empty list of titles shows that the dialog itself
        // was never put up.
        EXPECT_EQ(shownBy(c.show, &dialogs), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_TRUE(dialogs.isEmpty()) << c.refusal;
    }
}

TEST_F(PeriodDialogs, MonthCloseAsksConfirmsClosesAndUndoes)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // This dialog is only looked at; the closes below use dialogs of their own.
    TfrmEditmonth_close dialog;
    ASSERT_TRUE(dialog.prepare());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("月结存"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("12月"));
    EXPECT_EQ(dialog.Label6->text(), QStringLiteral("本月开始: 2026-12-15")) << "the first month starts at the opening";

    // Not January: Cancel at the first question changes nothing.
    EXPECT_EQ(closeMonth(kToday.addDays(10), {QStringLiteral("mycancel")}), QStringList{kNotJanuary});
    // Month 1 is still open, so the next attempt meets the January question again.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    // An end before the month's first day is refused after the January question, before the confirmation.
    EXPECT_EQ(closeMonth(kToday.addDays(-1), {QStringLiteral("myok")}),
              (QStringList{kNotJanuary, QStringLiteral("月结存时结束时间小于开始时间")}));
    // Cancel at the confirmation.
    EXPECT_EQ(closeMonth(kToday.addDays(10), {QStringLiteral("myok"), QStringLiteral("mycancel")}),
              (QStringList{kNotJanuary, kMonthConfirm}));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));

    // Two answers for three boxes: the last one only reports success.
    EXPECT_EQ(closeMonth(kToday.addDays(10), {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{kNotJanuary, kMonthConfirm, kMonthDone}));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
    EXPECT_EQ(GetSysParam(QStringLiteral("PERIOD"), QString()), QStringLiteral("2")) << "the parameters are reloaded";
    {
        TfrmEditmonth_close next;
        ASSERT_TRUE(next.prepare());
        // The close ended on 25 December, ten days after the opening, so the next month begins on
        // the 26th.
        EXPECT_EQ(next.monthStart(), QStringLiteral("2026-12-26")) << "the day after the last close";
    }

    // The question and the success notice are kept together, because the failing undo further down
    // starts with the same question.
    const QStringList undone{QStringLiteral("反月结存是月结存的反向工程，该操作将从会计本月的上月开始，取消有关月结存标记。\r"
                                            "一次反月结存操作只能处理一个会计月标记，你可以做多次反月结存来回到第一会计月。\r请确定是否要做反月结存操作？"),
                             QStringLiteral("反结存成功, 请确认退出!")};
    {
        TfrmEditmonth_close again;
        ASSERT_TRUE(again.prepare());
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        again.bbUnStart->click();
        EXPECT_EQ(shown.texts(), undone);
    }
    // One undo goes back one month, from 2 to 1.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    TfrmEditmonth_close none;
    ASSERT_TRUE(none.prepare());
    ScopedMessageAnswers shown({QStringLiteral("myok")});
    none.bbUnStart->click();
    // In month 1 there is nothing to undo. The question is still asked, and the failure is
    // reported after it.
    EXPECT_EQ(shown.texts(), (QStringList{undone[0], QStringLiteral("反结存失败, 未开账或者没有做过月结过！")}));
}

TEST_F(PeriodDialogs, AMonthCloseBeforeAPostedBillShowsTheServersReason)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // A posted bill dated 20 December, two days after the end chosen below.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Date) VALUES(112, 2, '2026-12-20')"));
    // Both questions come before the refusal, so the bill is found during the close itself and not
    // by an earlier check of the dialog.
    EXPECT_EQ(closeMonth(QDate(2026, 12, 18), {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{kNotJanuary, kMonthConfirm, QStringLiteral("月结存时发现错误，不能继续进行。\r原因：结存日期小于已过账单据的日期！")}));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
}

TEST_F(PeriodDialogs, AMonthCloseWithAnUnsettledTillSaleSaysToSettleItFirst)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // The sale is dated on the last day of the month being closed, so that day counts as part of
    // it.
    exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, BakBillID, Date) VALUES(117, 3, 0, '2026-12-18')"));
    EXPECT_EQ(closeMonth(QDate(2026, 12, 18), {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{kNotJanuary, kMonthConfirm,
                           QStringLiteral("月结存时发现错误，不能继续进行。\r原因：本月还有零售单据没有做零售业务结存，请先结存！")}));
    // The refused close leaves the month where it was.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
}

// Drafts dated up to the close's end could never be posted after it: the close names them and
// goes on only when told to; a draft dated after the end stays postable and is not named.
TEST_F(PeriodDialogs, AMonthCloseNamesTheDraftsItLeavesBehindAndAsks)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // Three drafts around an end of 18 December: one before it with a time of day, one on the day
    // itself and one two days later. Both the time and the equal date test the limit.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date) VALUES(133, 1, 'BS-0001', '2026-12-16 09:30:00'), "
                        "(112, 1, 'JH-0002', '2026-12-18'), (133, 1, 'BS-0003', '2026-12-20')"));
    // The first two are named with their type and number in order of date, the time left off;
    // BS-0003 is missing as it can still be posted.
    const QString question = QStringLiteral("以下草稿单据的日期在本月结束日期及以前，月结存后将不能再过账：\r"
                                            "2026-12-16 报损单 BS-0001、2026-12-18 进货入库单 JH-0002\r"
                                            "选择“确定”继续月结存，“取消”先去过账这些草稿。");
    // The third answer goes to the question about the drafts. Cancel there stops the close
    // although both earlier questions were agreed to.
    EXPECT_EQ(closeMonth(QDate(2026, 12, 18), {QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("mycancel")}),
              (QStringList{kNotJanuary, kMonthConfirm, question}));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("1"));
    // The same close with the drafts unchanged: agreeing is enough, they need not be posted or
    // deleted.
    EXPECT_EQ(closeMonth(QDate(2026, 12, 18), {QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{kNotJanuary, kMonthConfirm, question, kMonthDone}));
    EXPECT_EQ(param("PERIOD"), QStringLiteral("2"));
}

TEST_F(PeriodDialogs, TheTwelfthMonthCloseLeadsIntoTheYearClose)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // Eleven closes ending on 16 to 26 December: the first month covers the 15th and 16th, the
    // later ones a single day each. The first uses both answers for questions; later ones have
    // just the confirmation to answer.
    for (int m = 1; m <= 11; ++m)
        ASSERT_EQ(closeMonth(kToday.addDays(m), {QStringLiteral("myok"), QStringLiteral("myok")}).last(), kMonthDone) << m;
    ASSERT_EQ(param("PERIOD"), QStringLiteral("12"));
    QStringList dialogs;
    // In place before the close, because agreeing to the last question opens the year-close dialog
    // within the same click.
    ScopedModalHook seen([&dialogs](QDialog& d) { dialogs << d.windowTitle(); });
    const QStringList texts = closeMonth(kToday.addDays(12), {QStringLiteral("myok"), QStringLiteral("myok")});
    EXPECT_EQ(texts.size(), 2) << "the confirmation and the last-close question, no success message";
    // This box takes the second answer and stands where the success notice would be. Agreeing both
    // completes the close and leads on to the year close.
    EXPECT_TRUE(texts.value(1).startsWith(QStringLiteral("系统最多只能做12次月结存")));
    // 13 means that all twelve months are closed.
    EXPECT_EQ(param("PERIOD"), QStringLiteral("13"));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("年结存")});
    // The user may still confirm a thirteenth close, but it is then refused.
    EXPECT_EQ(closeMonth(kToday.addDays(13), {QStringLiteral("myok")}).last(),
              QStringLiteral("月结存时发现错误，不能继续进行。\r原因：一年只能结存12次！"));
}

TEST_F(PeriodDialogs, YearCloseRunsAfterTheOfferedBackupAndStopsWhenTheBackupFails)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    TfrmEditSystemYearRebuild dialog;
    EXPECT_TRUE(dialog.type[0]->isChecked());
    // Asked relative to the dialog, since the dialog is never shown and isVisible would be false
    // for its children in both states.
    EXPECT_FALSE(dialog.GroupBox3->isVisibleTo(&dialog));
    dialog.type[2]->click();
    EXPECT_TRUE(dialog.GroupBox3->isVisibleTo(&dialog));
    // Back to the first choice, so that the runs below do a plain year close.
    dialog.type[0]->click();
    {
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        dialog.Ok_Button->click();
        // Cancel at the first question ends the work before the backup is offered.
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("请再次确认<<年结存>>!")});
    }
    EXPECT_EQ(param("FiscalYear"), QStringLiteral("2026"));
    {
        // The backup taken, then the year closed.
        ScopedMessageAnswers shown({QStringLiteral("myok"), QStringLiteral("myok")});
        // One answer confirms the work and the other agrees to the backup; the year is closed
        // after that.
        dialog.Ok_Button->click();
        EXPECT_EQ(shown.texts(), (QStringList{QStringLiteral("请再次确认<<年结存>>!"), kPeriodBackupQuestion.arg(QStringLiteral("年结存")),
                                              QStringLiteral("年结存已正确完成, 确认退出!")}));
    }
    // The year moves on by one, from 2026 to 2027.
    EXPECT_EQ(param("FiscalYear"), QStringLiteral("2027"));
    EXPECT_EQ(GetSysParam(QStringLiteral("FiscalYear"), QString()), QStringLiteral("2027")) << "the parameters are reloaded";
    // A second backup of the day clashes with the first: the year close does not run.
    TfrmEditSystemYearRebuild again;
    // Enough answers for the further boxes a failed backup puts up; only the last text is checked.
    ScopedMessageAnswers shown({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    again.Ok_Button->click();
    EXPECT_EQ(shown.texts().value(shown.texts().size() - 1), QStringLiteral("自动备份不成功，请确定退出自动备份！"));
    // Still the year reached by the first close, so the failed backup kept the second from
    // running.
    EXPECT_EQ(param("FiscalYear"), QStringLiteral("2027"));
    // A stopped run leaves the dialog usable, so the user can try again.
    EXPECT_TRUE(again.Ok_Button->isEnabled());
}

TEST_F(PeriodDialogs, RecalculationRefusesGoodsNotCostedByWeightedAverage)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // Both runs begin with these two questions, and differ in the text that follows.
    const QStringList asked{QStringLiteral("请再次确认<<系统重算>>!"), kPeriodBackupQuestion.arg(QStringLiteral("系统重算"))};
    {
        TfrmEditSystemAverageRebuild dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统重算"));
        // Cancel at the backup question skips the backup and goes on with the recalculation,
        // unlike Cancel at the first question, which gives up the work.
        ScopedMessageAnswers shown({QStringLiteral("myok"), QStringLiteral("mycancel")});
        dialog.Ok_Button->click();
        EXPECT_EQ(shown.texts(), asked + QStringList{QStringLiteral("系统重算已正确完成, 确认退出!")});
    }
    // A single item with CostingMode 1 is enough to have the whole recalculation refused.
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, CostingMode) "
                        "VALUES('0000100077', '00000', 'FIFO', '先进先出', 0, 1)"));
    TfrmEditSystemAverageRebuild dialog;
    ScopedMessageAnswers shown({QStringLiteral("myok"), QStringLiteral("mycancel")});
    dialog.Ok_Button->click();
    // The refusal comes after both questions, so the goods are checked when the work starts and
    // not when the dialog opens.
    EXPECT_EQ(shown.texts(), asked + QStringList{QStringLiteral("系统中有成本算法不是加权平均法的商品，不能执行此操作！")});
    EXPECT_TRUE(dialog.Ok_Button->isEnabled());
}

TEST_F(PeriodDialogs, RebuildSendsItsFlagsAndReturnsToTheOpeningPeriod)
{
    ASSERT_NO_FATAL_FAILURE(openBooks());
    // 2 at 3 makes 6, so the row is in order and the second openBooks below will not be stopped by
    // the price repair question.
    exec(QStringLiteral("INSERT INTO AAAAAFB(WareID, StockID, CompanyID, Quantity, Price, SumTo) VALUES('W1', 'S1', '00001', 2, 3, 6)"));
    TfrmEditSystemReBuild dialog;
    // As the dialog is never shown, visibility is again asked relative to it.
    EXPECT_FALSE(dialog.Basic_Box->isVisibleTo(&dialog));
    // The boxes that remove data start unchecked, so a rebuild deletes these things only when told
    // to.
    for (QCheckBox* b : {dialog.Begin_Box, dialog.Draft_Box, dialog.OrderBill_Box, dialog.VipCard_Box, dialog.cbxPriceTracking})
        EXPECT_FALSE(b->isChecked());
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        // One answer is enough: there is a single question and then the notice of success.
        dialog.Ok_Button->click();
        EXPECT_EQ(shown.texts(), (QStringList{QStringLiteral("请再次确认做系统重建！"), QStringLiteral("系统重建已正确完成, 确认退出!")}));
    }
    EXPECT_EQ(param("INIOVER"), QStringLiteral("0"));
    EXPECT_TRUE(IsOpeningPending()) << "the parameters are reloaded";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFB")).toInt(), 1) << "no box checked keeps the openings";
    // The rebuild went back to the opening period, so the books are opened again for the second
    // run.
    ASSERT_NO_FATAL_FAILURE(openBooks());
    TfrmEditSystemReBuild clearing;
    clearing.Begin_Box->setChecked(true);
    ScopedMessageAnswers shown({QStringLiteral("myok")});
    clearing.Ok_Button->click();
    // With the box for the openings checked, the row that the first rebuild kept is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFB")).toInt(), 0);
}

TEST_F(PeriodDialogs, RebuildBoxesDecideWhetherCardsAndPriceTrackingGo)
{
    // The four combinations show that each box acts on its own table and leaves the other alone.
    const struct {
        bool cards, tracking;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards << c.tracking);
        // Each round ends in the opening period, so the next has to open the books first.
        ASSERT_NO_FATAL_FAILURE(openBooks());
        // A round with a box unchecked leaves its row behind, which would make the next round
        // count 2 instead of 1.
        exec(QStringLiteral("DELETE FROM AAAAACW; DELETE FROM SRV_PriceTrack"));
        exec(QStringLiteral("INSERT INTO AAAAACW(CardNo, MemberTypeID) VALUES('VIP-9', 1)"));
        exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Price) VALUES('W1', 'C1', 1, 2, 9.5)"));
        TfrmEditSystemReBuild dialog;
        dialog.VipCard_Box->setChecked(c.cards);
        dialog.cbxPriceTracking->setChecked(c.tracking);
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        dialog.Ok_Button->click();
        // The success notice is the second text. Without it the test stops, because the counts
        // below would say nothing about a rebuild that did not finish.
        ASSERT_EQ(shown.texts().value(1), QStringLiteral("系统重建已正确完成, 确认退出!"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")).toInt(), c.cards ? 0 : 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_PriceTrack")).toInt(), c.tracking ? 0 : 1);
    }
}

} // namespace
