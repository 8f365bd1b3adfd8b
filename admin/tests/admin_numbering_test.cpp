// The bill numbering window against a real server: the default style of a bill type without
// one, the question before leaving an edited style, the counter set by hand and reset for all,
// and the machine number kept in the client ini alone.
#include "OpeningSetFixture.h"
#include "admin/period/uEditBillNumberMode.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Works the numbering window through its widgets and compares it with two tables: AAAAABQ, with
// the number style of each bill type, and AAAACEH, with a counter for each machine number and bill
// type. Tests prepare the rows first, then open the window and pick a type with choose. A style is
// shown as ten combo boxes, one per part, and stored as one text with the parts joined by carriage
// returns. What the save button writes depends on the page in front.
class NumberingWindow : public admintest::OpeningSetTest {
protected:
    void TearDown() override
    {
        if (window)
            delete window.data();
        admintest::OpeningSetTest::TearDown();
    }
    void choose(int billType)
    {
        for (QTreeWidgetItemIterator it(window->TreeView); *it; ++it)
            if (TfrmBaseQueryForm::TreeRecord(*it).IndexID == billType) {
                window->TreeView->setCurrentItem(*it);
                // The handler of the tree's timer is called directly, so the choice has taken
                // effect on return without waiting for the timer.
                window->TimerTreeTimer();
                return;
            }
        // Leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        FAIL() << "no node of bill type " << billType;
    }
    // The ten parts in order; an unused part gives an empty string, so the position in the list is
    // that of the combo box.
    QStringList fields() const
    {
        QStringList out;
        for (QComboBox* cb : window->Fields)
            out << cb->currentText();
        return out;
    }
    QPointer<TfrmEditBillNumberMode> window;
};

TEST_F(NumberingWindow, ABillTypeWithoutStyleShowsTheDefaultAndAnEditedStyleIsOfferedForSaving)
{
    exec(QStringLiteral("UPDATE AAAAABQ SET SNFormat = '' WHERE BillType IN (112, 115)"));
    window = ShowBillNumberMode();
    EXPECT_EQ(window->PageCtrl->currentWidget(), window->TabSheet2) << "the rules page first";
    ASSERT_NO_FATAL_FAILURE(choose(115));
    // The default has nine parts: a quoted prefix, the date parts with dashes between them, and a
    // counter of four digits. The tenth stays empty and is the one edited below.
    EXPECT_EQ(fields(), (QStringList{QStringLiteral("\"XSCKD\""), QStringLiteral("-"), QStringLiteral("yyyy"), QStringLiteral("-"),
                                     QStringLiteral("mm"), QStringLiteral("-"), QStringLiteral("dd"), QStringLiteral("-"),
                                     QStringLiteral("[0000]"), QString()}));
    EXPECT_TRUE(window->lblSample->text().endsWith(QStringLiteral("0001"))) << window->lblSample->text().toStdString();
    // Filling the boxes for a chosen type must not count as an edit, or leaving it would raise the
    // question for nothing.
    EXPECT_FALSE(window->Changed);

    // The literal contains a single quote, which has to survive being stored by SQL and read back.
    window->Fields[9]->setEditText(QStringLiteral("\"'A\""));
    EXPECT_TRUE(window->Changed);
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        ASSERT_NO_FATAL_FAILURE(choose(112));
        // The question concerns 115, the type being left. Its style is saved before 112 is shown,
        // as the stored row below confirms.
        EXPECT_EQ(shown.texts(), (QStringList{QStringLiteral("保存当前单据的编号样式吗？"), QStringLiteral("保存成功！")}));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SNFormat FROM AAAAABQ WHERE BillType = 115")).toString(),
              QStringLiteral("\"XSCKD\"\r-\ryyyy\r-\rmm\r-\rdd\r-\r[0000]\r\"'A\""));
    ASSERT_NO_FATAL_FAILURE(choose(115));
    EXPECT_EQ(fields().value(9), QStringLiteral("\"'A\"")) << "the stored style comes back without the prefix";
    EXPECT_EQ(fields().value(0), QStringLiteral("\"XSCKD\""));
}

TEST_F(NumberingWindow, CountersAreSetByHandAndResetForEveryType)
{
    // Two counters under different machine numbers, so the reset at the end can be seen to reach
    // beyond one machine and one type.
    exec(QStringLiteral("INSERT INTO AAAACEH(MachineNum, BillType, CountMax) VALUES('', 115, 12), ('07', 112, 30)"));
    window = ShowBillNumberMode();
    ASSERT_NO_FATAL_FAILURE(choose(115));
    EXPECT_EQ(window->edtCounter->text(), QStringLiteral("12"));
    window->edtCounter->setText(QStringLiteral("100"));
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        window->sbNumberMax->click();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("手动改变当前单据的流水号，请谨慎修改，确定要继续吗？")});
    }
    // The number typed in is stored less one: 100 becomes 99.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CountMax FROM AAAACEH WHERE MachineNum = '' AND BillType = 115")).toInt(), 99);

    // The tree's selection and the window's BillType are separate, so both are cleared to leave no
    // type chosen.
    window->TreeView->setCurrentItem(nullptr);
    window->BillType = 0;
    {
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        window->ToolItem(QStringLiteral("tbClear"))->trigger();
    }
    // 99 from the counter set by hand and 30 from machine 07.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(CountMax) FROM AAAACEH")).toInt(), 129) << "No changes nothing";
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        window->ToolItem(QStringLiteral("tbClear"))->trigger();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(CountMax) FROM AAAACEH")).toInt(), 0) << "no bill type: every counter";
}

TEST_F(NumberingWindow, SavingOnTheLocalPageWritesOnlyTheMachineNumber)
{
    window = ShowBillNumberMode();
    // Read before saving, so the last check can show that the rules of the other page were not
    // written.
    const QString rules = param("BillNumberSeries");
    // The page in front decides what the save button stores; here it is the local page.
    window->PageCtrl->setCurrentWidget(window->TabSheet3);
    window->edtMachine->setText(QStringLiteral("A7"));
    ScopedMessageAnswers shown;
    window->ToolItem(QStringLiteral("tbSave"))->trigger();
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("保存成功！")});
    // The default passed is empty, so a missing entry would not pass for the saved value.
    EXPECT_EQ(ReadClientIni(QStringLiteral("MachineNumber"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("A7"));
    EXPECT_EQ(param("BillNumberSeries"), rules);
}

} // namespace
