// The maintenance standard and plan dialogs over an in-process server: their checks, the
// interval in days, the pickers, the plan's hidden values, and Esc without a question.
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/MaintDialogs_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// Supplies one repair item and one car, which the dialogs pick by name. Scripts for the dialogs
// are queued before the call that opens them.
class MaintDialogs : public RepairClientTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0295")));
        QString err;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAI(CodeName, LongName) VALUES('J7', '四轮定位')"), &err))
            << err.toStdString();
        // The database assigns the item's id, so it is read back here to be compared with the id
        // the dialog picks.
        item = scalar(QStringLiteral("SELECT IndexID FROM AAAACAI WHERE CodeName = 'J7'")).toInt();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZI(SelfID, ParentID, CodeName, LongName, VINNumber) "
                                            "VALUES('0000100001', '00000', 'F1', '沪M88', 'LSV1')"),
                             &err))
            << err.toStdString();
    }
    int item = 0;
};

// Walks through the refusals of a new standard, saves it, and then opens the stored record for
// viewing. The interval is the thread through it: entered in a unit of choice, stored in days,
// shown again in days.
TEST_F(MaintDialogs, StandardIsCheckedSentInDaysAndReopens)
{
    ScopedMessageAnswers answers;
    scripts.push_back([&](QDialog& d) {
        // A cast to a reference throws if some other dialog has opened, so the script cannot go on
        // with the wrong one.
        auto& f = dynamic_cast<TfrmBasicInfoMainDefault_QX&>(d);
        EXPECT_EQ(f.cbBreakTime->currentText(), QStringLiteral("天"));
        EXPECT_EQ(f.edtFirstDate->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Each input repairs what the step before was refused for and keeps the rest, so the next
        // check in line answers. The steps cannot be reordered.
        const struct {
            std::function<void()> input;
            QString message;
        } steps[] = {
            {[] {}, QStringLiteral("请选择车系！")},
            {[&] { f.edtCarClass->setText(QStringLiteral("大众")); }, QStringLiteral("请选择维修项目！")},
            {[&] {
                 // Enter in the blank code edit opens the repair-item picker.
                 scripts.push_front(pick(QStringLiteral("四轮定位")));
                 f.edtRepairCode->setFocus();
                 QTest::keyClick(f.edtRepairCode, Qt::Key_Return);
                 EXPECT_EQ(f.RepairID, item);
                 // Decimals count 0 in the check.
                 f.edtBreakMileage->setText(QStringLiteral("0.5"));
             },
             QStringLiteral("相隔里程和相隔时间不能同时为空！")},
            {[&] {
                 // With an interval given, the missing mileage no longer matters, and the check
                 // moves on to the months, where 0 counts as not entered.
                 f.edtBreakTime->setText(QStringLiteral("2"));
                 f.cbBreakTime->setCurrentIndex(1);
                 f.edtSaledMonth->setText(QStringLiteral("0"));
             },
             QStringLiteral("请输入售后月数！")},
        };
        for (const auto& s : steps) {
            s.input();
            f.Ok_Button->click();
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, s.message);
            EXPECT_EQ(answers.shown().last().caption, QStringLiteral("警告！"));
        }
        // The second unit counts 31 days, so 2 gives 62. The first one counts 365, so 1 gives 365
        // below.
        EXPECT_EQ(f.IntervalDays(), 62);
        f.cbBreakTime->setCurrentIndex(0);
        f.edtBreakTime->setText(QStringLiteral("1"));
        EXPECT_EQ(f.IntervalDays(), 365);
        f.edtSaledMonth->setText(QStringLiteral("12"));
        // The button's id in the group is the value stored, here 2.
        f.rgExeStandard->button(2)->setChecked(true);
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    });
    EXPECT_TRUE(ShowMaintStandardEdit(0, 0, QLatin1Char('F'), nullptr));
    // Only the days are stored, not the unit. That is why the reopened dialog shows 365 with 天 and
    // not 1 with the unit chosen at entry.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BreakTime || '/' || BreakMileage || '/' || ExeStandard || '/' || rLongName FROM AAAABZO"))
                  .toString(),
              QStringLiteral("365/0.5/2/四轮定位"));

    // The viewing dialog reads its record from this list's data set, so the list is loaded after
    // the save.
    TfrmBasicInfo_QX list(811, QLatin1Char('3'), QStringLiteral("00000"));
    ASSERT_TRUE(list.LoadList());
    ASSERT_EQ(list.RecordCount(), 1);
    scripts.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmBasicInfoMainDefault_QX&>(d);
        EXPECT_EQ(f.edtBreakTime->text(), QStringLiteral("365"));
        EXPECT_EQ(f.cbBreakTime->currentText(), QStringLiteral("天"));
        EXPECT_EQ(f.edtRepairName->text(), QStringLiteral("四轮定位"));
        EXPECT_TRUE(f.rgExeStandard->button(2)->isChecked());
        EXPECT_TRUE(f.edtRepairCode->isReadOnly());
        // Esc in view mode closes without a question.
        QTest::keyClick(f.edtMemo, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    // Taken before the dialog opens, so an unchanged count proves that Esc raised no question.
    const int before = int(answers.shown().size());
    // Returns false because nothing was saved, although the dialog was closed normally.
    EXPECT_FALSE(ShowMaintStandardEdit(1, 0, QLatin1Char('R'), &list.BasicDataSet));
    EXPECT_EQ(answers.shown().size(), before);
}

// First the refusals of a new plan in their order, then a copy of the stored plan, which must
// become a record of its own.
TEST_F(MaintDialogs, PlanNeedsACarAnItemALaterDateAndAType)
{
    ScopedMessageAnswers answers;
    scripts.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmBasicInfoMainPlan_QX&>(d);
        EXPECT_EQ(f.dtpPlanDate->date(), QDate::currentDate());
        EXPECT_FALSE(f.cbIsAppoint->isEnabled());
        // The inputs build on one another as the checks advance. The first two touch neither date
        // nor type, so the date is still today's when its check is reached.
        const struct {
            std::function<void()> input;
            QString message;
        } steps[] = {
            {[] {}, QStringLiteral("请选择车辆！")},
            {[&] {
                 scripts.push_front(pick(QStringLiteral("沪M88")));
                 f.PickCar();
                 // The edit shows the car's LongName, not the VINNumber LSV1 stored beside it.
                 EXPECT_EQ(f.edtVinNumber->text(), QStringLiteral("沪M88"));
             },
             QStringLiteral("请选择维修项目！")},
            {[&] {
                 scripts.push_front(pick(QStringLiteral("四轮定位")));
                 f.PickRepairItem();
             },
             QStringLiteral("计划日期必须大于当前日期！")},
            {[&] { f.dtpPlanDate->setDate(QDate::currentDate().addDays(1)); }, QStringLiteral("请选择计划类型！")},
        };
        for (const auto& s : steps) {
            s.input();
            f.Ok_Button->click();
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, s.message);
        }
        // The index of the chosen entry is the value stored as PlanType.
        f.cbxPlanType->setCurrentIndex(2);
        f.edtPlanMileage->setText(QStringLiteral("15000"));
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    });
    EXPECT_TRUE(ShowMaintPlanEdit(0, 0, QLatin1Char('F'), nullptr));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PlanType || '/' || PlanMileage || '/' || PlanDate || '/' || pLongName FROM AAAABZQ"))
                  .toString(),
              QStringLiteral("2/15000.0/%1/沪M88").arg(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))));

    // A copy takes the visible values but not the hidden ones of the plan copied.
    QString err;
    // The copied plan needs values in its hidden fields first, otherwise empty ones in the copy
    // would prove nothing. There is one plan in the table, so the update has no condition.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABZQ SET Memo = '已预约', StandMileage = 9"), &err));
    TfrmBasicInfo_QX list(812, QLatin1Char('N'), QStringLiteral("00000"));
    // Loaded after the update, so the data set given to the copy really contains the memo and the
    // mileage.
    ASSERT_TRUE(list.LoadList());
    scripts.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmBasicInfoMainPlan_QX&>(d);
        // An id of 0 marks a new record, so saving adds a plan instead of overwriting the one
        // copied.
        EXPECT_EQ(f.RecordID, 0);
        EXPECT_EQ(f.cbxPlanType->currentIndex(), 2);
        EXPECT_TRUE(f.Memo.isEmpty());
        EXPECT_EQ(f.StandMileage, 0.0);
        f.dtpPlanDate->setDate(QDate::currentDate().addDays(30));
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    });
    EXPECT_TRUE(ShowMaintPlanEdit(1, 1, QLatin1Char('A'), &list.BasicDataSet));
    // Exactly one blank memo: the copy has it, while the original keeps 已预约. A count of 0 would
    // mean that the memo was carried over.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZQ WHERE Memo = ''")).toInt(), 1);
}

} // namespace
