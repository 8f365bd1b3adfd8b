// The bill auditing set-up window against a real server: the bill-type tree without the retail
// types, the levels set in their dialog, the auditors of a level picked once each, the set-up
// stored and shown again by a new window; the level dialog's checks.
#include "OpeningSetFixture.h"
#include "admin/period/uQueryBillAuditingSet.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Works the set-up window through its own widgets and checks both what it displays and what lands
// in table AAAAAAL. A test opens the window, picks a bill type with choose, then triggers toolbar
// items by name; the level dialog and the employee picker open modally inside those clicks. A
// ScopedModalHook therefore has to exist before the click, since it fills in the dialog while the
// click is still running. SetUp adds one department with two employees for the picker. The window
// sits in a QPointer because either the test or TearDown may delete it.
class AuditingSetup : public admintest::OpeningSetTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(admintest::OpeningSetTest::SetUp());
        exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00002', '00000', '02', '财务部', 1)"));
        // Each row holds four values that are already quoted, and arg puts them before the NodeSum
        // of 0. The employee ids start with the id of their department, 00002, and the names go
        // through fromUtf8 because they are plain char literals.
        for (const char* row : {"'0000200001', '00002', '0201', '张会计'", "'0000200002', '00002', '0202', '李出纳'"})
            exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES(%1, 0)").arg(QString::fromUtf8(row)));
    }
    void TearDown() override
    {
        // The pointer is null when the test opened no window or has deleted it. The window goes
        // before the base fixture is torn down, so it does not outlive what that fixture set up.
        if (window)
            delete window.data();
        admintest::OpeningSetTest::TearDown();
    }
    // The tree's node of the bill type, or null.
    static QTreeWidgetItem* billNode(QTreeWidget* tree, int billType)
    {
        // Walks the whole tree at every depth, so a bill type is found under whichever group holds
        // it. The first test counts on the null result to show that a type is absent.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (TfrmBaseQueryForm::TreeRecord(*it).IndexID == billType)
                return *it;
        return nullptr;
    }
    void choose(int billType)
    {
        QTreeWidgetItem* node = billNode(window->TreeView, billType);
        // A failed assertion leaves only this helper, before the null node is used. Callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_TRUE(node) << billType;
        window->TreeView->setCurrentItem(node);
        // Called directly, so the bill type has been chosen by the time choose returns, with no
        // event loop needed.
        window->ChooseTreeNode();
    }
    QPointer<TfrmQueryBillAuditingSet> window;
};

TEST_F(AuditingSetup, LevelsAndAuditorsAreSetStoredAndShownAgain)
{
    window = ShowBillAuditingSetup();
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("请先选择要审核的单据！"));
    for (int hidden : {3, 117, 118})
        EXPECT_FALSE(billNode(window->TreeView, hidden)) << hidden;
    EXPECT_FALSE(window->ToolItem(QStringLiteral("tbSave"))->isEnabled());
    ASSERT_NO_FATAL_FAILURE(choose(112));
    EXPECT_EQ(window->gbFlow->title(), QStringLiteral("[") + window->BillName + QStringLiteral("] 审核流程设置"));
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("请设置审查等级！"));

    {
        // Three levels; the dialog offers the default names.
        QStringList offered;
        ScopedModalHook hook([&offered](QDialog& d) {
            // The cast gives null for another kind of dialog, so this also checks that the toolbar
            // item opened the right one.
            auto* levels = qobject_cast<TfrmEditSetCheckLevel*>(&d);
            ASSERT_TRUE(levels);
            // The names are read before one of them is changed, so the list holds the defaults of
            // all five edits although three levels will be used.
            for (QLineEdit* e : levels->Edits)
                offered << e->text();
            // The index is one less than the number of levels: 2 gives the AuditLevelCount of 3
            // checked below.
            levels->ComboBox1->setCurrentIndex(2);
            // Edits, Labels, Setup, Names and Ids count from 0, so index 1 is level 2 in each of
            // them.
            levels->Edits[1]->setText(QStringLiteral("主管"));
            levels->bbOk->click();
        });
        window->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("审查人一"), QStringLiteral("审查人二"), QStringLiteral("审查人三"),
                                        QStringLiteral("审查人四"), QStringLiteral("审查人五")}));
    }
    EXPECT_EQ(window->AuditLevelCount, 3);
    EXPECT_EQ(window->Labels[1]->text(), QStringLiteral("主管"));
    EXPECT_FALSE(window->Setup[0]->isEnabled()) << "level 1 is the maker";
    // With three levels, indexes 1 and 2 can be given auditors; index 3 lies beyond the count and
    // stays disabled.
    EXPECT_TRUE(window->Setup[2]->isEnabled());
    EXPECT_FALSE(window->Setup[3]->isEnabled());
    EXPECT_TRUE(window->Modified);
    {
        // Level 2: the whole department, picked twice, each employee once.
        ScopedModalHook hook([](QDialog& d) {
            auto* picker = qobject_cast<TfrmSelectCheckMan*>(&d);
            ASSERT_TRUE(picker);
            // A department id adds the employees below it, here both. The next call names one of
            // them again, and the id list must still be 0000200001,0000200002.
            picker->addEmployees(QStringLiteral("00002"));
            picker->addEmployees(QStringLiteral("0000200001"));
            picker->bbOk->click();
        });
        window->Setup[1]->click();
    }
    EXPECT_EQ(window->Names[1]->toPlainText(), QStringLiteral("张会计,李出纳"));
    // Names and Ids run in parallel: the first name belongs to the first id.
    EXPECT_EQ(window->Ids[1]->toPlainText(), QStringLiteral("0000200001,0000200002"));
    {
        ScopedMessageAnswers shown;
        window->ToolItem(QStringLiteral("tbSave"))->trigger();
        // The message is a notice and not a refusal, as the three rows counted next have been
        // stored all the same.
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("必须在录账配置里选择后才能使用!")}) << "option 40 is off";
    }
    // One row is stored per level, including level 1, which has no auditors to set.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAL WHERE BillType = 112")).toInt(), 3);
    // The first window has to go, so that what the second one shows can come only from the server.
    // Deleting it also clears the QPointer.
    delete window.data();

    window = ShowBillAuditingSetup();
    ASSERT_NO_FATAL_FAILURE(choose(112));
    EXPECT_EQ(window->AuditLevelCount, 3);
    EXPECT_EQ(window->Labels[0]->text(), QStringLiteral("审查人一"));
    EXPECT_EQ(window->Labels[1]->text(), QStringLiteral("主管"));
    EXPECT_EQ(window->Names[1]->toPlainText(), QStringLiteral("张会计,李出纳"));
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("请设置审查等级或重新设置审核职员！"));
    // Loading a stored set-up fills the same fields as editing does, but must not count as a
    // change.
    EXPECT_FALSE(window->Modified);
}

TEST_F(AuditingSetup, ChoosingAnotherBillSavesTheChangesOnlyWhenConfirmed)
{
    window = ShowBillAuditingSetup();
    {
        ScopedMessageAnswers shown;
        window->sbSelC->click();
        EXPECT_TRUE(shown.texts().isEmpty()) << "no bill type chosen: nothing to ask";
    }
    ASSERT_NO_FATAL_FAILURE(choose(112));
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* levels = qobject_cast<TfrmEditSetCheckLevel*>(&d);
            ASSERT_TRUE(levels);
            // Index 1 asks for two levels, which become the two rows counted after the save.
            levels->ComboBox1->setCurrentIndex(1);
            levels->bbOk->click();
        });
        window->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    ASSERT_TRUE(window->Modified);
    const QString ask = QStringLiteral("你确定要保存当前修改并改变单据吗！");
    {
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        window->sbSelC->click();
        EXPECT_EQ(shown.texts(), QStringList{ask});
    }
    EXPECT_EQ(window->BillType, 112) << "Cancel keeps the bill type and its changes";
    EXPECT_TRUE(window->Modified);
    // No set-up was stored for this bill type before, so a count of 0 shows that Cancel wrote
    // nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAL WHERE BillType = 112")).toInt(), 0);
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        window->sbSelC->click();
        EXPECT_EQ(shown.texts(), QStringList{ask}) << "saved without asking again through the tree";
    }
    // The rows belong to 112, so the save ran while the window still had the old bill type, before
    // it was cleared to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAL WHERE BillType = 112")).toInt(), 2);
    EXPECT_EQ(window->BillType, 0);
    EXPECT_FALSE(window->Modified);
    EXPECT_FALSE(window->ToolItem(QStringLiteral("tbSave"))->isEnabled());
    EXPECT_EQ(window->gbFlow->title(), QStringLiteral("[] 审核流程设置"));
    EXPECT_EQ(window->Labels[1]->text(), QString());
    // The same bill type chosen again shows what was saved.
    ASSERT_NO_FATAL_FAILURE(choose(112));
    EXPECT_EQ(window->AuditLevelCount, 2);
}

TEST_F(AuditingSetup, TheLevelDialogRefusesABlankUsedNameAndItsCancelActsAsOkWhenAllAreFilled)
{
    // Row one empties edit 1 with three levels in use, so OK names level two in its refusal. Rows
    // two and three both empty edit 4 with two levels in use: OK looks at the used levels and
    // accepts, while Cancel looks at all five edits and refuses.
    const struct {
        int levels;
        int blank; // the edit emptied, -1 for none
        bool cancel;
        const char* message;
        bool accepted;
    } cases[] = {
        {3, 1, false, "级别名称二不能为空！", false},
        {2, 4, false, "", true}, // a blank edit of an unused level is no matter for OK
        {2, 4, true, "请输入审查级别名称! ", false},
        {2, -1, true, "", true},
    };
    for (const auto& c : cases) {
        TfrmEditSetCheckLevel dialog;
        for (QLineEdit* e : dialog.Edits)
            e->setText(QStringLiteral("名"));
        dialog.setLevels(c.levels);
        if (c.blank >= 0)
            dialog.Edits[size_t(c.blank)]->setText(QStringLiteral("  "));
        ScopedMessageAnswers shown;
        (c.cancel ? dialog.bbCancel : dialog.bbOk)->click();
        // Without a message box the joined text is empty, which matches the empty message of the
        // accepted rows.
        EXPECT_EQ(shown.texts().join(QString()), QString::fromUtf8(c.message)) << c.levels << c.blank << c.cancel;
        // The dialog is never executed; click runs the handlers directly, and a refused dialog has
        // simply not been accepted. In the last row Cancel ends with Accepted.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.levels << c.blank << c.cancel;
    }
}

} // namespace
