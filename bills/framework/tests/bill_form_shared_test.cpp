// The steps the bill windows share through the base form: the header edits' events, the save
// before a print, the operator as a new bill's handler, the stored master's opening and the save
// switch with its answers to a draft changed elsewhere, the grid's cell entry and the default unit
// of goods put into a line.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillDefaultUnit.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRow.h"
#include "core/lookup/BaseRecord.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QDir>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>

namespace {

// Records what the header-edit hooks are told; the key hook consumes Enter only.
class HeaderHookForm : public TfrmBaseBillForm {
public:
    // The hooks append to one list, so a test can check the order of the calls as well as what
    // each was given.
    QStringList calls;
    void HeaderEditEnter(QWidget* e) override { calls << QStringLiteral("enter ") + e->objectName(); }
    void HeaderEditExit(QWidget* e) override { calls << QStringLiteral("exit ") + e->objectName(); }
    void HeaderEditDblClick(QWidget* e) override { calls << QStringLiteral("dbl ") + e->objectName(); }
    // The answer matters to the caller: FilterHeaderEditEvent returns true for the key that is
    // consumed here and false for the other, so the edit still gets a key the window has no use
    // for. The modifiers are recorded as a number, to show that they arrive unchanged.
    bool HeaderEditKeyDown(QWidget* e, int key, Qt::KeyboardModifiers m) override
    {
        calls << QStringLiteral("key %1 %2 %3").arg(e->objectName()).arg(key).arg(int(m));
        return key == Qt::Key_Return;
    }
};

// Records the reloads InitBill is asked for.
class ReloadRecordingForm : public TfrmBaseBillForm {
public:
    QStringList reloads;
    // The base InitBill is not called, so nothing is loaded and the form keeps the BillID and
    // OpenMode the test gave it. A reload is seen only as the text "type id state", for example
    // "115 77 D".
    void InitBill(int billType, int billId, QChar state) override
    {
        reloads << QStringLiteral("%1 %2 %3").arg(billType).arg(billId).arg(state);
    }
};

// Records the row recalculations and total sums a left cell causes.
class CellEntryForm : public TfrmBaseBillForm {
public:
    // Both overrides write here, so "recalc 17|sum" also proves that the row is recalculated
    // before the totals are summed.
    QStringList calls;
    // Replaces the calculation itself: the cells keep the text the test put in, and only the
    // column that caused the recalculation is recorded.
    void RecalcBillRow(TStringExGrid*, ycb::bills::BillRows&, int col, bool) override
    {
        calls << QStringLiteral("recalc %1").arg(col);
    }
    void SumBillTotals(TStringExGrid*, ycb::bills::BillRows&) override { calls << QStringLiteral("sum"); }
};

// Counts the checks before a save; `refuse` stops the save.
class SaveCheckForm : public TfrmBaseBillForm {
public:
    QStringList calls;
    bool refuse = false;
    // The sense is inverted: true means that the check objects and the save must stop, false lets
    // it go on. The kind is recorded because a post and a draft ask with different letters.
    bool CheckBillBeforeSave(QChar kind) override
    {
        calls << QStringLiteral("check %1").arg(kind);
        return refuse;
    }
};

// Gives each test a logged-in client of its own over the in-process server. Forms, options and the
// login context are used directly by the tests, so whatever a test changes in the shared state has
// to be put back, here or in the test itself.
class BillFormSharedTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The home directory is set and created before the login, so that the client already finds
        // it when it starts.
        qputenv("YCB_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("shared"), QStringLiteral("单据")));
    }
    void TearDown() override
    {
        // The table tests leave these options as their last row set them, so they are switched off
        // here for the next test. Options 10 and 188 are not in the list; the test that uses them
        // clears them itself.
        for (int n : {13, 41, 46, 48, 89})
            SetSysOption(n, false);
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }

    // Runs one statement straight on the server's database, past the client. A failed ASSERT
    // leaves this helper only: the failure is recorded, but the calling test goes on to its next
    // line.
    void exec(const QString& sql)
    {
        store::Stmt st(db->handle(), sql);
        st.step();
        ASSERT_TRUE(st.error().isEmpty()) << st.error().toStdString();
    }
};

TEST_F(BillFormSharedTest, HeaderEditEventsReachTheHooksAndViewModeLeavesWithoutExit)
{
    HeaderHookForm form;
    auto* edit = new TExEdit(&form);
    edit->setObjectName(QStringLiteral("stock_edit"));
    auto* label = new QLabel(&form);

    // The events are built here and handed to the filter directly, so no event loop, visible
    // window or real focus is needed.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // Shift is held so that the expected text carries a modifier other than 0; a filter that
    // dropped the modifiers would fail.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);

    form.OpenMode = QLatin1Char('E');
    // Focus events are reported to the hook but not consumed, because the edit must still handle
    // its own focus. The double click below is consumed, although its hook returns nothing.
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &in, false));
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &out, false));
    EXPECT_TRUE(form.FilterHeaderEditEvent(edit, &dbl, false));
    EXPECT_TRUE(form.FilterHeaderEditEvent(edit, &enter, false));
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &other, false));
    EXPECT_EQ(form.calls, (QStringList{QStringLiteral("enter stock_edit"), QStringLiteral("exit stock_edit"),
                                       QStringLiteral("dbl stock_edit"),
                                       QStringLiteral("key stock_edit %1 %2").arg(Qt::Key_Return).arg(int(Qt::ShiftModifier)),
                                       QStringLiteral("key stock_edit %1 0").arg(Qt::Key_A)}));

    // Viewing a stored bill: leaving an edit checks nothing, unless the window asks for it.
    form.calls.clear();
    form.OpenMode = QLatin1Char('I');
    form.FilterHeaderEditEvent(edit, &out, false);
    EXPECT_TRUE(form.calls.isEmpty());
    // The third argument is the window's request to get the exit even while viewing. The same
    // event with false was swallowed just above.
    form.FilterHeaderEditEvent(edit, &out, true);
    EXPECT_EQ(form.calls, QStringList{QStringLiteral("exit stock_edit")});

    // Other widgets and the grid are not header edits.
    form.calls.clear();
    // Back to edit mode first, since otherwise an empty list could come from the viewing rule and
    // not from the kind of widget.
    form.OpenMode = QLatin1Char('E');
    EXPECT_FALSE(form.FilterHeaderEditEvent(label, &dbl, false));
    if (form.MainGrid)
        EXPECT_FALSE(form.FilterHeaderEditEvent(form.MainGrid, &dbl, false));
    EXPECT_TRUE(form.calls.isEmpty());
}

TEST_F(BillFormSharedTest, SaveBeforePrintFollowsOptions46And48AndTheOpenMode)
{
    // One row gives the two options, the open mode, the grid mode and the result of the save, then
    // what must follow: whether to print, which save is asked for and which reload comes after it.
    struct Case {
        bool opt46, opt48;
        QChar mode;
        int gridMode;
        bool saved;
        bool expectPrint;
        QString expectSave;  // "post", "draft" or empty when no save is asked
        QString expectReload;
    };
    // Without an option, or when viewing, the print goes ahead with no save. Option 46 asks for a
    // post and wins when 48 is on too; 48 alone asks for a draft. The post with grid mode 1 and
    // option 48 off reloads nothing, while the one with grid mode 2 and both on reloads the bill.
    // A failed save stops both the print and the reload.
    const Case cases[] = {
        {false, false, QLatin1Char('E'), 2, true, true, QString(), QString()},
        {true, false, QLatin1Char('I'), 2, true, true, QString(), QString()},
        {true, false, QLatin1Char('E'), 1, true, true, QStringLiteral("post"), QString()},
        {true, true, QLatin1Char('E'), 2, true, true, QStringLiteral("post"), QStringLiteral("115 77 D")},
        {false, true, QLatin1Char('E'), 3, true, true, QStringLiteral("draft"), QStringLiteral("115 77 B")},
        {false, true, QLatin1Char('E'), 3, false, false, QStringLiteral("draft"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("46=%1 48=%2 mode=%3 grid=%4 saved=%5")
                         .arg(c.opt46).arg(c.opt48).arg(c.mode).arg(c.gridMode).arg(c.saved).toStdString());
        SetSysOption(46, c.opt46);
        SetSysOption(48, c.opt48);
        ReloadRecordingForm form;
        form.BillType = 115;
        form.OpenMode = c.mode;
        form.GridMode = c.gridMode;
        QString asked;
        // The callback stands for the window's own save: it is told whether to post, and on
        // success it leaves the new number in BillID, as the reload and the print read it from
        // there. The two letters are the states for the reload, D after a post and B after a
        // draft.
        const bool print = form.SaveBeforePrint(
            [&](bool post) {
                asked = post ? QStringLiteral("post") : QStringLiteral("draft");
                if (c.saved)
                    form.BillID = 77;
                return c.saved;
            },
            QLatin1Char('D'), QLatin1Char('B'));
        EXPECT_EQ(print, c.expectPrint);
        EXPECT_EQ(asked, c.expectSave);
        EXPECT_EQ(form.reloads.join(QLatin1Char('|')), c.expectReload);
        // The print names the stored bill.
        EXPECT_EQ(form.PrintPopupMenu->PrintIDInfo().BillID, c.saved && !c.expectSave.isEmpty() ? 77 : 0);
    }
}

TEST_F(BillFormSharedTest, ANewBillFollowsOnlyASuccessfulPrintThatSavedFirst)
{
    struct Case {
        bool opt46, opt48;
        QChar mode;
        bool succeeded;
        bool expectNew;
    };
    // Either option is enough, but the print must have succeeded and the bill must be open for
    // editing. The last row has both options on and a good print, and still gets no new bill
    // because it is only viewed.
    const Case cases[] = {
        {true, false, QLatin1Char('E'), true, true},  {false, true, QLatin1Char('E'), true, true},
        {false, false, QLatin1Char('E'), true, false}, {true, false, QLatin1Char('E'), false, false},
        {true, true, QLatin1Char('I'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("46=%1 48=%2 mode=%3 ok=%4").arg(c.opt46).arg(c.opt48).arg(c.mode).arg(c.succeeded).toStdString());
        SetSysOption(46, c.opt46);
        SetSysOption(48, c.opt48);
        ReloadRecordingForm form;
        form.BillType = 149;
        // A number other than 0 is set so that the expected "149 0 B" shows a fresh bill being
        // asked for, not a reload of bill 12.
        form.BillID = 12;
        form.OpenMode = c.mode;
        EXPECT_EQ(form.NewBillAfterSavedPrint(c.succeeded), c.expectNew);
        EXPECT_EQ(form.reloads, c.expectNew ? QStringList{QStringLiteral("149 0 B")} : QStringList{});
    }
}

TEST_F(BillFormSharedTest, OptionFortyOneMakesTheOperatorTheHandlerAndEightyNineHisDepartment)
{
    // The department has to be there for the name lookup: operator 00007 belongs to it through
    // BranchID, and 00008 has an empty BranchID.
    exec(QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, CodeName, LongName) VALUES('00003', '00000', 'B3', '销售部')"));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, BranchID) VALUES('00007', '00000', 'E7', '张三', '00003')"));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, BranchID) VALUES('00008', '00000', 'E8', '李四', '')"));
    struct Case {
        const char* user;
        bool opt41, opt89, clearWhenNone;
        bool expectApplied;
        const char* expectPerson;
        const char* expectProject; // id | name
    };
    // Option 89 takes effect only together with 41: in the second row it is on alone and the
    // handler stays P0. With 41 alone the handler changes and the department stays. With both,
    // 00007 brings 00003 and its name.
    const Case cases[] = {
        {"00000", true, true, true, false, "P0", "X|旧部门"},      // the administrator picks his own
        {"00007", false, true, true, false, "P0", "X|旧部门"},
        {"00007", true, false, true, true, "00007", "X|旧部门"},
        {"00007", true, true, false, true, "00007", "00003|销售部"},
        // No department: the server answers an empty query with -2, which changes nothing.
        {"00008", true, true, false, true, "00008", "X|旧部门"},
        {"00008", true, true, true, true, "00008", "X|旧部门"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("user %1 41=%2 89=%3 clear=%4").arg(QLatin1String(c.user)).arg(c.opt41).arg(c.opt89).arg(c.clearWhenNone).toStdString());
        SetSysOption(41, c.opt41);
        SetSysOption(89, c.opt89);
        // The form takes the operator from the login context, so the context and the options must
        // be set before SetOperatorAsHandler is called.
        LoginContext().UserID = QLatin1String(c.user);
        LoginContext().UserName = QStringLiteral("操作员") + QLatin1String(c.user);
        TfrmBaseBillForm form;
        TExEdit person(&form), project(&form);
        // Old values are put in first, so that "left alone" can be told from "emptied". With blank
        // fields the rows for an operator without a department would prove nothing.
        form.PersonID = QStringLiteral("P0");
        form.projectid = QStringLiteral("X");
        project.setText(QStringLiteral("旧部门"));
        EXPECT_EQ(form.SetOperatorAsHandler(&person, &project, c.clearWhenNone), c.expectApplied);
        EXPECT_EQ(form.PersonID, QLatin1String(c.expectPerson));
        // Once the operator is the handler the edit is locked, so the user cannot pick another
        // one. When the rule does not apply it stays open and its text is untouched.
        EXPECT_EQ(person.isEnabled(), !c.expectApplied);
        EXPECT_EQ(person.text(), c.expectApplied ? QStringLiteral("操作员") + QLatin1String(c.user) : QString());
        EXPECT_EQ(form.projectid + QLatin1Char('|') + project.text(), QString::fromUtf8(c.expectProject));
        // HandlerIsOperator is static and reads no form, so its answer must follow from the login
        // and option 41 alone and agree with what was applied above.
        EXPECT_EQ(TfrmBaseBillForm::HandlerIsOperator(), c.expectApplied);
    }
    // The login context outlives the forms, so the administrator is put back.
    LoginContext().UserID = QStringLiteral("00000");
}

TEST_F(BillFormSharedTest, AStoredMasterThatIsGoneIsToldAndAFoundOneIsMadeCurrent)
{
    // Collects the texts of the message boxes and answers them, so no box waits for a user.
    ScopedMessageAnswers answers;
    // A data set that was never opened counts as a missing master, just as a query without rows
    // would.
    TClientDataSet none;
    EXPECT_FALSE(TfrmBaseBillForm::StoredMasterFound(none));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("这张单据不存在,可能已经被其他用户删除！")});

    TClientDataSet found;
    ASSERT_EQ(PrepareSQLInto(AttachToServer(found), QStringLiteral("select 5 as BillID union all select 6")), 0);
    // The cursor is moved to the second row, with BillID 6, on purpose: reading 5 afterwards shows
    // that StoredMasterFound goes back to the first row itself.
    found.Last();
    EXPECT_TRUE(TfrmBaseBillForm::StoredMasterFound(found));
    EXPECT_EQ(found.FieldByName(QStringLiteral("BillID")).AsInteger(), 5);
    // The count still includes the box from the missing master, so 1 means that the found one
    // showed nothing.
    EXPECT_EQ(answers.texts().size(), 1);
}

TEST_F(BillFormSharedTest, TheSaveActionFollowsTheCommandAndTheTimedMode)
{
    ReloadRecordingForm form;
    form.OpenMode = QLatin1Char('E');
    // In edit mode the command decides: 0 gives action 1, a post, and 1 gives action 2, a draft.
    // Command 3 gives -1, which is neither.
    EXPECT_EQ(form.ChooseSaveAction(0, QLatin1Char('A')), 1);
    EXPECT_EQ(form.ChooseSaveAction(1, QLatin1Char('A')), 2);
    EXPECT_EQ(form.ChooseSaveAction(3, QLatin1Char('A')), -1);
    form.OpenMode = QLatin1Char('T');
    // In the timed mode the command is ignored, so even 3, which gave -1 above, ends in a post.
    for (int action : {0, 1, 2, 3})
        EXPECT_EQ(form.ChooseSaveAction(action, QLatin1Char('A')), 1) << action;
}

TEST_F(BillFormSharedTest, AThrowingSaveKeepsTheBillOnScreenInEditMode)
{
    ReloadRecordingForm form;
    form.OpenMode = QLatin1Char('T');
    int back = 0;
    // A save that returns normally passes its result through: the mode stays T and the callback
    // for going back is not run.
    EXPECT_TRUE(form.RunGuardedSave([] { return true; }, [&] { ++back; }));
    EXPECT_EQ(form.OpenMode, QLatin1Char('T'));
    EXPECT_EQ(back, 0);

    ScopedMessageAnswers answers;
    // The exception does not leave RunGuardedSave. Its text is shown, the mode changes from T to
    // E, and the callback runs once before false is returned. The lambda needs its written return
    // type, since a body that only throws would be deduced as void.
    EXPECT_FALSE(form.RunGuardedSave([]() -> bool { throw std::runtime_error("连接已断开"); }, [&] { ++back; }));
    EXPECT_EQ(form.OpenMode, QLatin1Char('E'));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("连接已断开")});
}

TEST_F(BillFormSharedTest, ADraftPostedOrDeletedElsewhereStopsOrStartsANewDraft)
{
    // The result is the code the failed or finished draft save gave back; the answer is what the
    // user presses if a box appears.
    struct Case {
        QChar state;
        int billId, result;
        const char* answer;
        TfrmBaseBillForm::DraftOverwrite expect;
        int expectBillId;
        const char* expectText; // the box shown, if any
    };
    using D = TfrmBaseBillForm::DraftOverwrite;
    const char* posted = "该单据已经过账不能再保存草稿，请退出！";
    const char* deleted = "保存草稿失败,该单据可能已经删除,保存为新的草稿单？";
    // Only a stored draft, state B with a BillID other than 0, is asked about. Code -5 means
    // posted elsewhere and can only stop. Code -1 means deleted: accepting clears BillID from 9 to
    // 0, so the retry stores a new draft, and cancelling keeps 9. The other rows show no box and
    // proceed.
    const Case cases[] = {
        {QLatin1Char('B'), 9, 15, "", D::Proceed, 9, ""},
        {QLatin1Char('B'), 9, -5, "myok", D::Stop, 9, posted},
        {QLatin1Char('B'), 9, -1, "myok", D::Retry, 0, deleted},
        {QLatin1Char('B'), 9, -1, "mycancel", D::Stop, 9, deleted},
        {QLatin1Char('B'), 0, -5, "", D::Proceed, 0, ""},   // a new draft: the caller's own failure
        {QLatin1Char('O'), 9, -1, "", D::Proceed, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.state).arg(c.billId).arg(c.result).arg(QLatin1String(c.answer)).toStdString());
        ScopedMessageAnswers answers({QLatin1String(c.answer)});
        ReloadRecordingForm form;
        form.BillState = c.state;
        form.BillID = c.billId;
        EXPECT_EQ(form.AnswerDraftOverwrite(c.result), c.expect);
        EXPECT_EQ(form.BillID, c.expectBillId);
        // The texts are joined, so a second box would make the result longer and fail, and no box
        // gives the empty string.
        EXPECT_EQ(answers.texts().join(QString()), QString::fromUtf8(c.expectText));
    }
}

TEST_F(BillFormSharedTest, ASavedBillIsFollowedByANewOneAndAPostedOneIsNotSavedAgain)
{
    ReloadRecordingForm form;
    form.BillType = 34;
    form.BillID = 5;
    int saves = 0;
    // State D is a posted bill: the save callback must not run at all, which is why saves is still
    // 0 afterwards.
    form.BillState = QLatin1Char('D');
    EXPECT_FALSE(form.SaveAndBeginNewBill([&] { ++saves; return true; }));
    EXPECT_EQ(saves, 0);
    form.BillState = QLatin1Char('B');
    // A save that fails leaves the bill as it is. A new one begun here would throw away what the
    // user has typed.
    EXPECT_FALSE(form.SaveAndBeginNewBill([&] { ++saves; return false; }));
    EXPECT_TRUE(form.reloads.isEmpty());
    EXPECT_TRUE(form.SaveAndBeginNewBill([&] { ++saves; return true; }));
    // Two of the three calls reached the callback, the failed save and the good one; the call on
    // the posted bill did not.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(form.reloads, QStringList{QStringLiteral("34 0 B")});

    TStringExGrid grid;
    // Four rows are the header and three lines. Numbering starts below the header, so rows 1 to 3
    // get 1 to 3 in column 0 and the corner stays empty.
    grid.SetRowCount(4);
    TfrmBaseBillForm::NumberGridRows(&grid);
    EXPECT_EQ(grid.Cells(0, 1) + grid.Cells(0, 2) + grid.Cells(0, 3), QStringLiteral("123"));
    EXPECT_TRUE(grid.Cells(0, 0).isEmpty());
}

TEST_F(BillFormSharedTest, ALeftCellRecalculatesItsRowAsTheWindowAsks)
{
    // The first two flags are the window's wishes handed to LeaveEnteredCell; the third says
    // whether the user changed the cell between entering and leaving it.
    struct Case {
        bool onlyWhenChanged, sumTotals, typed;
        const char* expectCalls;
    };
    // An unchanged cell is skipped only if the window asks for that. Otherwise it is recalculated
    // anyway, and summed when totals are wanted. The second row is the one case with no call at
    // all.
    const Case cases[] = {
        {true, true, true, "recalc 17|sum"},  {true, true, false, ""},
        {false, false, true, "recalc 17"},    {false, false, false, "recalc 17"},
        {false, true, false, "recalc 17|sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("only=%1 sum=%2 typed=%3").arg(c.onlyWhenChanged).arg(c.sumTotals).arg(c.typed).toStdString());
        CellEntryForm form;
        form.InitBillGridColumns(115);
        form.SetCell(17, 2, QStringLiteral("3"));
        // EnterCell keeps the cell's text in CellText, and leaving compares with that copy. The 3
        // must be in the grid before this call and the 4 written after it, or no change would be
        // seen.
        form.EnterCell(17, 2);
        EXPECT_EQ(form.CellText, QStringLiteral("3"));
        if (c.typed)
            form.SetCell(17, 2, QStringLiteral("4"));
        EXPECT_TRUE(form.LeaveEnteredCell(c.onlyWhenChanged, c.sumTotals));
        EXPECT_EQ(form.calls.join(QLatin1Char('|')), QLatin1String(c.expectCalls));
        // BillChanged follows the typing, not the recalculation: in the fourth row column 17 is
        // recalculated and the bill still counts as unchanged.
        EXPECT_EQ(form.BillChanged, c.typed);
    }
    // No cell entered yet (row 0, or the fixed column): nothing to leave.
    CellEntryForm form;
    form.InitBillGridColumns(115);
    // Arguments are column, then row, so this is the header row and the next call is the fixed
    // column 0. Neither is remembered as an entered cell, and leaving then returns false even
    // though a recalculation was asked for.
    form.EnterCell(17, 0);
    EXPECT_TRUE(form.CellText.isEmpty());
    EXPECT_FALSE(form.LeaveEnteredCell(false, true));
    form.EnterCell(0, 1);
    EXPECT_FALSE(form.LeaveEnteredCell(false, true));
    EXPECT_TRUE(form.calls.isEmpty());
}

TEST_F(BillFormSharedTest, ABadDateCellIsToldAndEmptiedAndTheGridRefusesEntryWhenViewing)
{
    CellEntryForm form;
    form.InitBillGridColumns(115);
    // The third text has the right shape but no such month or day, and the fourth is a real date
    // in another order. Both are refused, while an empty cell is accepted without a message.
    for (const char* text : {"2026-12-01", "", "2026-13-40", "12/01/2026"}) {
        SCOPED_TRACE(text);
        // Made anew for each text, so the boxes of an earlier round are not counted.
        ScopedMessageAnswers answers;
        form.SetCell(17, 1, QLatin1String(text));
        form.ClearBadDateCell(17, 1);
        const bool bad = QLatin1String(text).size() > 0 && QLatin1String(text) != QLatin1String("2026-12-01");
        EXPECT_EQ(form.Cell(17, 1), bad ? QString() : QLatin1String(text));
        EXPECT_EQ(answers.texts(), bad ? QStringList{QStringLiteral("日期输入错误，正确格式应该是：2000-01-01")} : QStringList{});
    }

    // Entry needs both an editable bill and an editable grid. Each condition is broken alone, with
    // the other one restored, to show that either is enough to refuse.
    form.OpenMode = QLatin1Char('E');
    form.MainGrid->SetReadOnly(false);
    EXPECT_FALSE(form.GridRefusesEntry());
    form.OpenMode = QLatin1Char('I');
    EXPECT_TRUE(form.GridRefusesEntry());
    form.OpenMode = QLatin1Char('E');
    form.MainGrid->SetReadOnly(true);
    EXPECT_TRUE(form.GridRefusesEntry());
}

TEST_F(BillFormSharedTest, TheBillDefaultUnitBringsItsOwnPricesAndTheBaseUnitKeepsTheGoods)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, UnitID, deleted) VALUES('00011', '00000', 'W11', '机油', 'U1', 0)"));
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, UnitID, deleted) VALUES('00012', '00000', 'W12', '滤芯', 'U1', 0)"));
    // 机油 is sold by the box of 12 (the sales default); 滤芯 has only its base unit.
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, BillDefault, UnitRate, PriceRetail, IntoPrice, BarCode) "
                        "VALUES('00011', 'U1', '瓶', 0, 0, 1, 10, 6, '690011'), "
                        "('00011', 'U2', '箱', 1, 2, 12, 110, 70, '690012'), "
                        "('00012', 'U1', '个', 0, 0, 1, 5, 3, '690021')"));
    {
        // The line names only its goods, and the record holds the base unit's prices. The call
        // must fill the line's unit and replace the prices. 110 is not 12 times 10, so it can only
        // come from the box's own row, not from multiplying by the rate.
        ycb::bills::BillRow r;
        r.SelfID = QStringLiteral("00011");
        ycb::TBaseRecord w;
        w.PriceRetail = 10;
        w.IntoPrice = 6;
        QString name, barcode;
        ASSERT_TRUE(ycb::bills::ReadDefaultTradeUnit(115, QString(), QString(), QString(), r, w, name, barcode));
        EXPECT_EQ(r.UnitID, QStringLiteral("U2"));
        EXPECT_EQ(r.UnitNo, 1);
        EXPECT_DOUBLE_EQ(r.UnitRate, 12);
        EXPECT_EQ(name, QStringLiteral("箱"));
        EXPECT_EQ(barcode, QStringLiteral("690012"));
        EXPECT_EQ(r.BarCode, QStringLiteral("690012"));
        EXPECT_DOUBLE_EQ(w.PriceRetail, 110);
        EXPECT_DOUBLE_EQ(w.IntoPrice, 70);
    }
    {
        ycb::bills::BillRow r;
        r.SelfID = QStringLiteral("00012");
        ycb::TBaseRecord w;
        // Differs from the 5 stored for the base unit, so a price read from the unit's row would
        // show up here.
        w.PriceRetail = 5.5;
        QString name, barcode;
        // Either answer is accepted for goods with just a base unit. If the unit is reported, it
        // must be number 0 and the price must still be the 5.5 of the goods.
        if (ycb::bills::ReadDefaultTradeUnit(115, QString(), QString(), QString(), r, w, name, barcode)) {
            EXPECT_EQ(r.UnitNo, 0);
            EXPECT_DOUBLE_EQ(w.PriceRetail, 5.5); // the base unit leaves the goods' prices
        }
    }
    // Goods without unit rows give false, and the line must be left without a unit.
    ycb::bills::BillRow unknown;
    unknown.SelfID = QStringLiteral("99999");
    ycb::TBaseRecord w;
    QString name, barcode;
    EXPECT_FALSE(ycb::bills::ReadDefaultTradeUnit(115, QString(), QString(), QString(), unknown, w, name, barcode));
    EXPECT_TRUE(unknown.UnitID.isEmpty());
}

TEST_F(BillFormSharedTest, ANewLineTakesTheHeaderWarehouseOrWithOptions10And188TheGoodsOwn)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00021', '00000', 'K21', '总仓'), "
                        "('00022', '00000', 'K22', '配件仓')"));
    struct Case {
        bool opt10, opt188, defaultStock;
        const char* lineStock; // the line's own before
        const char* expectStock;
        const char* expectCell;
    };
    // The header's warehouse is 00021 and the goods' own is 00022. The goods' own wins only when
    // both options are on and the window allows it; if one of the three is missing, the header's
    // is used. A line that already has a warehouse is not touched.
    const Case cases[] = {
        {false, false, true, "", "00021", "总仓"},
        {true, true, true, "", "00022", "配件仓"},
        {true, true, false, "", "00021", "总仓"},   // a window without the goods' own warehouse
        {true, false, true, "", "00021", "总仓"},
        {false, false, true, "00009", "00009", ""}, // a line with a warehouse keeps it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("10=%1 188=%2 default=%3 line=%4").arg(c.opt10).arg(c.opt188).arg(c.defaultStock)
                         .arg(QLatin1String(c.lineStock)).toStdString());
        SetSysOption(10, c.opt10);
        SetSysOption(188, c.opt188);
        CellEntryForm form;
        form.InitBillGridColumns(115);
        // Row 1 is written below, so the rows must reach that far whatever number the form starts
        // with.
        if (form.BillRows.size() < 3)
            form.BillRows.resize(3);
        form.BillRows[1].StockID = QLatin1String(c.lineStock);
        ycb::TBaseRecord ware;
        ware.SelfID = QStringLiteral("00011");
        ware.DefaultStockID = QStringLiteral("00022");
        form.FillRowStockAndPosition(form.MainGrid, 1, ware, 3, 4, QStringLiteral("00021"), QStringLiteral("总仓"),
                                     c.defaultStock);
        EXPECT_EQ(form.BillRows[1].StockID, QLatin1String(c.expectStock));
        // In the last row 00009 stays and the cell is empty: neither the line nor its text in the
        // grid is written when a warehouse is already there.
        EXPECT_EQ(form.Cell(3, 1), QString::fromUtf8(c.expectCell));
    }
    // TearDown does not reset these two, so they are switched off here.
    SetSysOption(10, false);
    SetSysOption(188, false);
}

TEST_F(BillFormSharedTest, Option13CountsThePostedNumberByTheNumberingEffect)
{
    struct Case {
        int newBill, effect, openedId;
        bool typedNumber, anyNewBill, expect;
    };
    // With newBill 0, effect 1 counts for the opened bill 7, and effect 2 counts for a bill not
    // opened from the store but not for bill 7. With newBill 1 and effect 2, bill 7 counts if a
    // number was typed, and a new bill counts if anyNewBill is set. With effect 1 it does not
    // count, even with both set.
    const Case cases[] = {
        {0, 1, 7, false, false, true},  {0, 2, 0, false, false, true},  {0, 2, 7, false, false, false},
        {1, 2, 0, false, false, false}, {1, 2, 0, false, true, true},   {1, 2, 7, true, false, true},
        {1, 2, 7, false, false, false}, {1, 1, 0, true, true, false},   {0, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("newBill=%1 effect=%2 opened=%3 typed=%4 any=%5")
                         .arg(c.newBill).arg(c.effect).arg(c.openedId).arg(c.typedNumber).arg(c.anyNewBill).toStdString());
        ReloadRecordingForm form;
        form.BillNumberNewBill = c.newBill;
        form.BillNumberEffect = c.effect;
        form.OpenedBillID = c.openedId;
        form.edtBillNumber->setText(c.typedNumber ? QStringLiteral("XS-0001") : QString());
        SetSysOption(13, true);
        EXPECT_EQ(form.PostedBillNumberCounts(c.anyNewBill), c.expect);
        // The same form is asked again with nothing else changed, so every row also shows that the
        // option must be on.
        SetSysOption(13, false);
        EXPECT_FALSE(form.PostedBillNumberCounts(c.anyNewBill));
    }
}

TEST_F(BillFormSharedTest, EnteredSerialsGoIntoTheLineAndAStrictSerialLineCountsThem)
{
    // Both kinds of line get the same serials and start from quantity 5, so what differs
    // afterwards comes from StrictSerial alone.
    for (bool strict : {true, false}) {
        SCOPED_TRACE(strict);
        CellEntryForm form;
        form.InitBillGridColumns(115);
        if (form.BillRows.size() < 3)
            form.BillRows.resize(3);
        form.BillRows[2].SelfID = QStringLiteral("00011");
        form.BillRows[2].StrictSerial = strict ? 1 : 0;
        form.SetCell(17, 2, QStringLiteral("5"));
        // Each serial is followed by two carriage returns, and the count of 2 is passed beside the
        // text. A strict line takes that count as its quantity, so 5 becomes 2; another line keeps
        // its 5.
        form.ApplyRowSerials(2, QStringLiteral("SN1\r\rSN2\r\r"), 2, true);
        EXPECT_EQ(form.BillRows[2].SerialText, QStringLiteral("SN1\r\rSN2\r\r"));
        // The grid must show that the line has serials; what exactly is written in column 59 is
        // left open.
        EXPECT_FALSE(form.Cell(59, 2).isEmpty());
        EXPECT_EQ(form.Cell(17, 2), strict ? QStringLiteral("2") : QStringLiteral("5"));
        EXPECT_EQ(form.calls, strict ? QStringList{QStringLiteral("recalc 17")} : QStringList{});
        if (strict) {
            // The new quantity goes through the cell entry, so row 2 is current and the kept text
            // is already the 2. Leaving the cell later will then not take it for a change by the
            // user.
            EXPECT_EQ(form.CurRow, 2);
            EXPECT_EQ(form.CellText, QStringLiteral("2"));
        }
    }
}

TEST_F(BillFormSharedTest, TheChosenSaveChecksFirstAndARefusedPostGoesBackToEditing)
{
    struct Case {
        int chosen;
        bool refuse, stepOk, expect;
        const char* expectCalls;
        QChar expectMode;
    };
    // A post is checked with kind A, a draft with P. "stored" comes only after a step that
    // succeeded, and "back" after a refusal, a failed step or choice 0. A refused or failed post
    // changes the mode from T to E, while a failed draft leaves T. Choice 3 saves nothing, calls
    // nothing and still returns true.
    const Case cases[] = {
        {1, false, true, true, "check A|post|stored 1", QLatin1Char('T')},
        {1, true, true, false, "check A|back", QLatin1Char('E')},
        {1, false, false, false, "check A|post|back", QLatin1Char('E')},
        {2, false, true, true, "check P|draft|stored 2", QLatin1Char('T')},
        {2, false, false, false, "check P|draft|back", QLatin1Char('T')},
        {3, false, true, true, "", QLatin1Char('T')},
        {0, false, true, false, "back", QLatin1Char('T')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("chosen=%1 refuse=%2 ok=%3").arg(c.chosen).arg(c.refuse).arg(c.stepOk).toStdString());
        // One list takes the form's check and the four callbacks, so the expected text fixes their
        // order too.
        SaveCheckForm form;
        form.OpenMode = QLatin1Char('T');
        form.refuse = c.refuse;
        const bool saved = form.RunChosenSave(
            c.chosen, [&] { form.calls << QStringLiteral("post"); return c.stepOk; },
            [&] { form.calls << QStringLiteral("draft"); return c.stepOk; },
            [&](int action) { form.calls << QStringLiteral("stored %1").arg(action); },
            [&] { form.calls << QStringLiteral("back"); });
        EXPECT_EQ(saved, c.expect);
        EXPECT_EQ(form.calls.join(QLatin1Char('|')), QLatin1String(c.expectCalls));
        EXPECT_EQ(form.OpenMode, c.expectMode);
    }
}

} // namespace
