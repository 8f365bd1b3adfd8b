// The administrator's tools from the main menu: the work log listed and cleared, console text run
// and refused, the about box, the factory reset tools and the system accounts' window.
#include "OpeningSetFixture.h"
#include "admin/tools/AdminTools.h"
#include "admin/tools/uFactorySetup.h"
#include "admin/tools/uQueryAccountOppositeSetup.h"
#include "admin/tools/uQueryExeSQLDebug.h"
#include "admin/tools/uSystemWorkLog.h"
#include "app/MenuTargets.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/money/uQueryFinancePortSetup.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

// The fixture opens the real main window over the opening data set, with the program's home folder
// moved to a temporary directory. Tests reach the tools through menu item names, as a user would,
// and then look at the MDI windows, the message texts and the database rows.
class AdminToolsMenu : public admintest::OpeningSetTest {
protected:
    void SetUp() override
    {
        // The old value is kept and the variable changed before the base SetUp, so that anything
        // the base reads from YCB_HOME already points to the temporary folder.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal failure in the base returns from here with main still null. TearDown runs all
        // the same, and resetting a null pointer there does no harm.
        ASSERT_NO_FATAL_FAILURE(admintest::OpeningSetTest::SetUp());
        InstallMessageForms();
        RegisterMenuTargets();
        main = std::make_unique<TfrmMainWindow>();
        main->FormCreate();
        main->show();
        // Stopped so that its timeouts cannot fire in the middle of a test, since the modal
        // dialogs and the QTRY macros below run the event loop.
        main->Timer1->stop();
    }
    void TearDown() override
    {
        // The window goes while the base fixture's data is still there. The registered MDI area is
        // cleared next, because the area belonged to the window just destroyed.
        main.reset();
        SetMainMdiArea(nullptr);
        admintest::OpeningSetTest::TearDown();
        // qgetenv gives an empty array both for an unset and for an empty variable, so in either
        // case YCB_HOME goes back to the value of YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }
    template <class W>
    W* shown()
    {
        // Takes the first sub-window whose content is a W. Null means that no such window is open,
        // which some tests expect and others assert against before they use the pointer.
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            if (auto* w = qobject_cast<W*>(sub->widget()))
                return w;
        return nullptr;
    }
    // Runs a menu item, answering its dialogs with `answer` and the message boxes with OK; the
    // texts of the boxes shown.
    QStringList run(const char* item, std::function<void(QDialog&)> answer = {})
    {
        QStringList texts;
        // The hook and the list are local, so only dialogs raised before RunItemCommand returns
        // are answered here. A test that triggers buttons later has to install its own hook.
        // Message boxes and the period dialog are taken first and never reach `answer`.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
            } else if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                dates->dtpStartDate->setDate(QDate(2026, 1, 1));
                dates->dtpEndDate->setDate(QDate(2026, 12, 31));
                dates->btnOK->click();
            } else if (answer) {
                answer(d);
            }
        });
        main->RunItemCommand(QLatin1String(item));
        return texts;
    }
    QTemporaryDir home;
    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> main;
};

TEST_F(AdminToolsMenu, TheWorkLogListsThePeriodAndIsClearedOnConfirmation)
{
    WorkLogState().Enabled = true;
    // The test supplies its own line, because an empty period would close the window, as the next
    // test shows. The assertion stops here if nothing was written.
    ASSERT_TRUE(WriteWorkLog(QStringLiteral("单据"), QStringLiteral("红冲单据"), QStringLiteral("管理员红冲单据 XS-0001")));
    run("menu_bz_554");
    TfrmSystemWorkLog* w = shown<TfrmSystemWorkLog>();
    ASSERT_TRUE(w) << "the window lists the lines";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("系统日志查询"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28) << "fewer lines still give 28 rows";
    EXPECT_EQ(w->MainGrid->GridCol(0)->Caption(), QStringLiteral("行号"));
    bool found = false;
    // Row 0 is the header, so the search starts at 1. GetGridCell takes the column first and the
    // row second: column 9 holds the content of the line.
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        found = found || w->MainGrid->GetGridCell(9, r) == QStringLiteral("管理员红冲单据 XS-0001");
    EXPECT_TRUE(found);
    QAction* del = w->ToolItem(QStringLiteral("tbDel"));
    EXPECT_EQ(del->text(), QStringLiteral("全部删除"));
    ASSERT_TRUE(del->isEnabled());
    QStringList asked;
    {
        // The same hook answers two boxes in turn: the confirmation, then the message of the
        // refresh that follows the deletion. Their order in `asked` is checked below.
        ScopedModalHook hook([&](QDialog& d) {
            auto* m = qobject_cast<TfrmMessageForm*>(&d);
            ASSERT_TRUE(m);
            asked << m->Lines().join(QString());
            m->OkBtn->click();
        });
        del->trigger();
        // Waiting here runs the event loop, so the second box may also come after trigger() has
        // returned. The wait has to stay inside the hook's scope, or that box would go unanswered.
        QTRY_VERIFY(asked.size() >= 2);
    }
    EXPECT_EQ(asked.value(0), QStringLiteral("您确定要删除全部日志吗？"));
    EXPECT_EQ(asked.value(1), QStringLiteral("对不起，找不到符合条件的日志！")) << "the refresh finds nothing left";
    // The delete step's own line is the only one left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_WorkLog WHERE WorkContent LIKE '%红冲%'")).toInt(), 0);
}

TEST_F(AdminToolsMenu, AnEmptyPeriodClosesTheWorkLogWithItsMessage)
{
    // No line is written first, so the period dialog is confirmed, the search finds nothing and
    // one box appears. The window must then be gone from the MDI area, not left there empty.
    const QStringList texts = run("menu_bz_554");
    EXPECT_EQ(texts, QStringList{QStringLiteral("对不起，找不到符合条件的日志！")});
    EXPECT_FALSE(shown<TfrmSystemWorkLog>());
}

TEST_F(AdminToolsMenu, TheConsoleRunsTheSelectionAndShowsTheServersRefusal)
{
    run("menu_bz_188");
    TfrmQueryExeSQLDebug* w = shown<TfrmQueryExeSQLDebug>();
    ASSERT_TRUE(w);
    // The UPDATE in the first line is there to be skipped: if the console ran the whole text, Memo
    // of row 00001 would become 'y', and the comparison after the run would catch it.
    w->Memo1->setPlainText(QStringLiteral("UPDATE AAAAAAC SET Memo = 'y' WHERE SelfID = '00001'\nSELECT SelfID, LongName FROM AAAAAAC WHERE NodeIndex = 1"));
    // Only the selected second line runs: a query, its rows in the grid.
    QTextCursor c = w->Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    w->Memo1->setTextCursor(c);
    EXPECT_EQ(w->sbFoot0->text(), QStringLiteral("行：2,列：1"));
    EXPECT_EQ(w->acRun->shortcut(), QKeySequence(Qt::Key_F5));
    w->acRun->trigger();
    // isVisibleTo asks whether the grid would show if w did, so the check does not depend on the
    // state of the windows around it. On failure the footer text is printed as the likely reason.
    ASSERT_TRUE(w->DBGrid1->isVisibleTo(w)) << w->sbFoot1->text().toStdString();
    EXPECT_GE(w->DBGrid1->rowCount(), 5);
    ASSERT_EQ(w->DBGrid1->columnCount(), 2);
    EXPECT_EQ(w->DBGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("LongName"));
    EXPECT_NE(scalar(QStringLiteral("SELECT Memo FROM AAAAAAC WHERE SelfID = '00001'")).toString(), QStringLiteral("y"));
    // The whole text without a selection: a batch of a command and a query, the query's rows shown.
    c.clearSelection();
    // textCursor() returned a copy, so clearing its selection has no effect on the editor until
    // the cursor is set back.
    w->Memo1->setTextCursor(c);
    w->Memo1->setPlainText(QStringLiteral("UPDATE AAAAAAC SET Memo = 'y' WHERE SelfID = '00001'"));
    w->acRun->trigger();
    // The text run here is a single UPDATE. It yields no rows, so the footer reports success, the
    // grid shown by the earlier query is hidden again, and this time the change does reach the
    // table.
    EXPECT_EQ(w->sbFoot1->text(), QStringLiteral("命令执行成功"));
    EXPECT_FALSE(w->DBGrid1->isVisibleTo(w));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Memo FROM AAAAAAC WHERE SelfID = '00001'")).toString(), QStringLiteral("y"));
    // The journal is the posting's: the server refuses and says why.
    w->Memo1->setPlainText(QStringLiteral("DELETE FROM AAAAAAN"));
    QStringList texts;
    {
        ScopedMessageAnswers answers;
        w->acRun->trigger();
        // Copied out before the scope ends, because `answers` is gone when the texts are checked.
        texts = answers.texts();
    }
    ASSERT_EQ(texts.size(), 1);
    // Only the table name is looked for, so the server's wording may change without breaking the
    // test.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("AAAAAAN"))) << texts[0].toStdString();
    // The success text of the earlier UPDATE must not stay in the footer after a refusal.
    EXPECT_TRUE(w->sbFoot1->text().isEmpty());
    // Find and replace: one match each press, and a message when none is left.
    w->Memo1->setPlainText(QStringLiteral("select a; select b"));
    // Traced: "select a; select b" becomes "SELECT a; select b", then "SELECT a; SELECT b". The
    // third call finds nothing because the search is case-sensitive and the replaced words no
    // longer match.
    EXPECT_TRUE(w->ReplaceOne(QStringLiteral("select"), QStringLiteral("SELECT")));
    EXPECT_TRUE(w->ReplaceOne(QStringLiteral("select"), QStringLiteral("SELECT")));
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(w->ReplaceOne(QStringLiteral("select"), QStringLiteral("SELECT")));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("没有找到相匹配的字符串。")});
    }
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("SELECT a; SELECT b"));
    // Files: saved and loaded again.
    const QString file = home.filePath(QStringLiteral("q.sql"));
    ASSERT_TRUE(w->SaveToFile(file));
    // The editor is emptied between saving and loading, so the text compared at the end can only
    // have come from the file.
    w->acNewExecute();
    EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
    ASSERT_TRUE(w->OpenFile(file));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("SELECT a; SELECT b"));
}

TEST_F(AdminToolsMenu, TheAboutBoxShowsTheCompanyInformation)
{
    // INSERT OR REPLACE works whether or not the data set already holds this key. It runs before
    // the box opens, because the box reads the values while it is being built.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT OR REPLACE INTO AAAACHN(SUBNAME, SUBVALUE) VALUES('CO_LongName', '驿车宝汽车服务有限公司')")));
    QString title, company;
    // The dialog is a local object of ShowAbout and is destroyed before run() returns, so its
    // texts are copied while the hook holds it. accept() then ends the modal loop.
    run("menu_bz_78", [&](QDialog& d) {
        title = d.windowTitle();
        if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblCO_LongName")))
            company = l->text();
        d.accept();
    });
    EXPECT_EQ(title, QStringLiteral("关于信息"));
    EXPECT_EQ(company, QStringLiteral("驿车宝汽车服务有限公司"));
}

TEST_F(AdminToolsMenu, FactoryResetToolsRepairCountersAndRemoveEmptyRows)
{
    // A dummy settings file gives the grid reset something to delete. It is closed before the
    // button is pressed, as some platforms refuse to remove an open file.
    QFile grid(GetExePath() + QStringLiteral("WinGrid.Dat"));
    ASSERT_TRUE(grid.open(QIODevice::WriteOnly));
    grid.write("x");
    grid.close();
    // Puts a wrong child count into the table: 7 for every row but the root. The repair has to
    // bring each one back to its real number of children.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("UPDATE AAAAAEO SET NodeSum = 7 WHERE SelfID <> '00000'")));
    // A stock row with quantity and amount both 0 is what the deletion looks for. IndexID 991 lets
    // the test find this one row again.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT INTO AAAAAEY(IndexID, WareID, StockID, Quantity, SumTo) VALUES(991, 'w', 's', 0, 0)")));
    QStringList texts;
    run("menu_bz_112", [&](QDialog& d) {
        auto* f = qobject_cast<TfrmFactorySetup*>(&d);
        ASSERT_TRUE(f);
        // While the factory dialog is open, the boxes raised by its buttons go to this inner hook,
        // which collects them in the order of the clicks.
        ScopedModalHook inner([&](QDialog& m) {
            auto* box = qobject_cast<TfrmMessageForm*>(&m);
            ASSERT_TRUE(box);
            texts << box->Lines().join(QString());
            box->OkBtn->click();
        });
        // The order of this list is the order of the expected texts. Seven buttons give eight
        // texts, because the grid reset asks before it reports.
        for (QPushButton* b : {f->bbFactoryGrid, f->bbBasicClassCheck, f->bbDeleteWareCheck, f->bbDelOfflineData,
                               f->bbRetryMonthFinish, f->bbUpLoadOSSPicture, f->bbClearLog})
            b->click();
        // Without this the modal dialog would stay open and run() would not return.
        d.reject();
    });
    // Two of these texts depend on the setup: no offline cache was dropped, and the option for
    // picture upload is off, so that button stops at its first check.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("你确定要恢复所有表格列配置到默认配置？"), QStringLiteral("已成功恢复所有表格列配置到默认配置！"),
                                  QStringLiteral("已成功修复基本信息分类错误！"), QStringLiteral("已成功修复不能删除商品错误！"),
                                  QStringLiteral("没有找到清除离线数据缓存,不需要清除！"),
                                  QStringLiteral("重新计算月结存报表值完成，请校队资产负载表和利润表数据！"),
                                  QStringLiteral("系统配置中没有启动商品图片同步阿里OSS云存储！"), QStringLiteral("已成功清除SQLServer数据库日志！")}));
    EXPECT_FALSE(grid.exists());
    // Counts the rows whose stored counter differs from the children actually found, the root
    // included, so 0 means that the whole table is consistent.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEO a WHERE a.NodeSum <> (SELECT COUNT(*) FROM AAAAAEO b WHERE b.ParentID = a.SelfID)")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY WHERE IndexID = 991")).toInt(), 0);
}

TEST_F(AdminToolsMenu, ASystemAccountIsSetFromTheChart)
{
    run("menu_bz_605");
    TfrmuQueryAccountOppositeSetup* w = shown<TfrmuQueryAccountOppositeSetup>();
    ASSERT_TRUE(w);
    // Row 0 is the header, so 0 can stand for "not found" and the assertion after the loop needs
    // no separate flag.
    int row = 0;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (w->MainGrid->GetGridCell(1, r) == QStringLiteral("ACCOUNT_CASH_MONEY_ID"))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_FALSE(w->MainGrid->GetGridCell(4, row).isEmpty()) << "the cash account's name";
    // Added as a child of class 00001 while the window is already open, under a name the picker's
    // rows can be searched for.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT INTO AAAAAAC(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                                "VALUES('0000199999', '00001', '1099', '备用金', 0, 2)")));
    // The edit button works on the current row, so the row is chosen before it is triggered.
    w->MainGrid->SetRow(row);
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s);
            // The account is below the top level, so its class is opened first and the cells are
            // searched after that.
            s->OpenClass(QStringLiteral("00001"));
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->Cells(c, r) == QStringLiteral("备用金")) {
                        s->MainGrid->SetRow(r);
                        QTest::keyClick(s->MainGrid, Qt::Key_Return);
                        // Leaves before the reject() below. That call is reached only when the
                        // account is not listed; it closes the picker, so the test fails on the
                        // stored value and does not hang.
                        return;
                    }
            d.reject();
        });
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    // The choice must reach both places: the table here, and the row already on the screen in the
    // next check.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString(),
              QStringLiteral("0000199999"));
    EXPECT_EQ(w->MainGrid->GetGridCell(4, row), QStringLiteral("备用金"));
    // Saved as the template of 商品流通企业 (index 4).
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* m = qobject_cast<TfrmEditAccountOppositeSetup*>(&d);
            ASSERT_TRUE(m);
            // The id of the radio button is what gets stored as TradeID, so button 4 is looked up
            // below as '4'.
            m->rgAccountMode->button(4)->setChecked(true);
            m->btnOK->click();
        });
        w->ToolItem(QStringLiteral("tbCommit"))->trigger();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountID FROM AAAAAGD WHERE TradeID = '4' AND LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString(),
              QStringLiteral("0000199999"));
}

TEST_F(AdminToolsMenu, AccountsAreMappedToThePackagesChartAndTheSwitchKept)
{
    // A small package chart with one class and one leaf under it, so that the picker has a class
    // to open and an account to return.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT INTO AAAAAGE(SelfID, ParentID, CodeName, LongName, NodeSum) "
                                                "VALUES('00001', '00000', '1', '资产', 1), ('0000100001', '00001', '1001', '现金', 0)")));
    run("menu_bz_138");
    TfrmQueryFinancePortSetup* w = shown<TfrmQueryFinancePortSetup>();
    ASSERT_TRUE(w);
    EXPECT_GE(w->MainGrid->RowCount(), 30);
    const QString cash = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    int cashRow = 0, classRow = 0;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r) {
        // The link grid holds the hidden values behind the visible rows, under the same row
        // numbers. Its column 4 is the account's SelfID, which identifies a row where a name might
        // not.
        const QString id = w->MainGrid->LinkGrid()->Cells(4, r);
        if (id == cash)
            cashRow = r;
        else if (id == QStringLiteral("00001"))
            classRow = r;
    }
    ASSERT_GT(cashRow, 0);
    ASSERT_GT(classRow, 0);
    // A class is refused; a leaf takes the package account picked for it.
    w->MainGrid->SetRow(classRow);
    {
        ScopedMessageAnswers answers;
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该节点含子节点，不能对其设置！")});
    }
    w->MainGrid->SetRow(cashRow);
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s);
            s->OpenClass(QStringLiteral("00001"));
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->Cells(c, r) == QStringLiteral("现金")) {
                        s->MainGrid->SetRow(r);
                        QTest::keyClick(s->MainGrid, Qt::Key_Return);
                        return;
                    }
            d.reject();
        });
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT CWAccountID FROM AAAAAAC WHERE SelfID = '%1'").arg(cash)).toString(), QStringLiteral("0000100001"));
    EXPECT_EQ(w->MainGrid->GetGridCell(2, cashRow), QStringLiteral("现金"));
    EXPECT_EQ(w->MainGrid->GetGridCell(3, cashRow), QStringLiteral("1001"));
    // 删除 clears it; the switch is written when the window closes.
    w->ToolItem(QStringLiteral("tbDel"))->trigger();
    // A NULL column and an empty text both compare equal to QString() here, so either way of
    // clearing the mapping passes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CWAccountID FROM AAAAAAC WHERE SelfID = '%1'").arg(cash)).toString(), QString());
    EXPECT_TRUE(w->MainGrid->GetGridCell(2, cashRow).isEmpty());
    // Ticking the box is not the step that saves it. The value is read from the table after
    // close(), not from the window, which is done with by then.
    w->cbxStartCW->setChecked(true);
    w->close();
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = 90")).toInt(), 1);
}

TEST_F(AdminToolsMenu, BillMappingsAreAddedListedByTheTreeAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT INTO AAAAAGE(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('0000100001', '00001', '1001', '现金', 0)")));
    run("menu_bz_603");
    TfrmQueryAccountLinkOpposite* w = shown<TfrmQueryAccountLinkOpposite>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("单据财务科目设置"));
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled()) << "no row yet";
    const QString cash = scalar(QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_CASH_MONEY_ID'")).toString();
    QStringList refusals;
    {
        // The one hook serves two levels: the edit dialog, and the message boxes raised while its
        // Save button is being clicked. For a box it is entered a second time and must return
        // before the cast to the edit dialog is asserted.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                refusals << m->Lines().join(QString());
                m->OkBtn->click();
                return;
            }
            auto* e = qobject_cast<TfrmEditAccountLinkOpposite*>(&d);
            ASSERT_TRUE(e);
            e->bbSave->click();  // nothing chosen yet
            // The fields are filled directly, without the pickers. The three clicks on Save are
            // refused for the bill type, refused for the package account, and accepted.
            e->BillType = QStringLiteral("115");
            e->BillTypeEdit->setText(QStringLiteral("销售出库单"));
            e->AccountID = cash;
            e->bbSave->click();  // no package account
            e->CWAccountID = QStringLiteral("0000100001");
            // Index 1 is the direction that the list shows as "-" in column 6.
            e->DirectionCmb->setCurrentIndex(1);
            e->bbSave->click();
        });
        w->ToolItem(QStringLiteral("tbAdd"))->trigger();
        // The new row may arrive only after the event loop has run, so the test waits for it
        // before it reads the other cells.
        QTRY_VERIFY(w->MainGrid->LinkGrid()->Cells(TfrmQueryAccountLinkOpposite::linkBillType, 1) == QStringLiteral("115"));
    }
    EXPECT_EQ(refusals, (QStringList{QStringLiteral("单据类型不能为空!"), QStringLiteral("财务科目不能为空")}));
    EXPECT_EQ(w->MainGrid->GetGridCell(4, 1), QStringLiteral("现金"));
    EXPECT_EQ(w->MainGrid->GetGridCell(6, 1), QStringLiteral("-"));
    // A bill type of another kind hides it; its own shows it.
    auto choose = [&](int billType) {
        for (QTreeWidgetItemIterator it(w->TreeView); *it; ++it)
            if (TfrmBaseQueryForm::TreeRecord(*it).IndexID == billType) {
                w->TreeView->setCurrentItem(*it);
                w->TimerTree->start(0);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(choose(112));
    // The row has to be seen to vanish first; otherwise the next wait could pass on the old
    // content, before the filter had run at all.
    QTRY_VERIFY(w->MainGrid->LinkGrid()->Cells(TfrmQueryAccountLinkOpposite::linkBillType, 1).isEmpty());
    ASSERT_TRUE(choose(115));
    QTRY_VERIFY(w->MainGrid->LinkGrid()->Cells(TfrmQueryAccountLinkOpposite::linkBillType, 1) == QStringLiteral("115"));
    // The list was filled again by the filter, so the row is chosen anew and the buttons are
    // recalculated before Delete is expected to be enabled.
    w->MainGrid->SetRow(1);
    w->UpdateButtons();
    ASSERT_TRUE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled());
    {
        // "myok" is the answer given to the confirmation, so the deletion goes ahead.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("真的要删除此对应关系吗，确定要删除吗？")});
    }
    QTRY_COMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAE")).toInt(), 0);
}

} // namespace
