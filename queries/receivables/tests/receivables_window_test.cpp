// The receivables windows driven as a user would, against an in-process server whose journal real
// postings wrote: the four modes with their columns, the class walk with Enter and Esc where a
// class row holds the sum of its partners, the balance filter, the ledger and the list of a
// row, the refusals of the reconciliation on a class; the openings typed in (netted) and imported
// from a workbook, and refused once the books are open.
#include "tests/support/InProcessLogin.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryClientReceivePayCheck.h"
#include "server/posting/tests/BillClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

// Decodes a narrow literal as UTF-8, so the Chinese captions in this file compare correctly only
// while the source itself is stored as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the dialogs of the receivables windows in turn: the option dialog with an option, the
// opening dialog with four amounts, the period with a range, a question with Yes, a file dialog
// with a file; records what it saw.
class Answers {
public:
    // The hook tries the branches in order, and the first dialog kind that matches is answered and
    // returned from. The lambda captures this, so the answers are read when a dialog opens: a test
    // may fill the fields after construction, but the object must stay where it was built.
    Answers()
        : m_hook([this](QDialog& d) {
              if (auto* opt = dynamic_cast<TfrmSelectAccountType*>(&d)) {
                  options << opt->RadioGroup1->title();
                  // Each option dialog consumes one entry from the front, and an empty list means
                  // option 1. Options count from 1 and 0 cancels, so an entry of 2 clicks
                  // RadioButton[1] and then confirms.
                  const int pick = option.isEmpty() ? 1 : option.takeFirst();
                  if (pick == 0)
                      return opt->BitBtn2->click();
                  opt->RadioButton[size_t(pick - 1)]->click();
                  return opt->BitBtn1->click();
              }
              if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                  // The whole current calendar year is chosen, so the range does not depend on the
                  // day the test runs.
                  period->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
                  period->dtpEndDate->setDate(QDate(QDate::currentDate().year(), 12, 31));
                  return period->btnOK->click();
              }
              // This dialog is recognised by its object name and its fields are found by name,
              // edtAmount1 to edtAmount4, so renaming them breaks the tests that edit openings.
              if (d.objectName() == QLatin1String("frmEditOpeningBalance")) {
                  ++openingDialogs;
                  for (int i = 0; i < 4; ++i) {
                      auto* e = d.findChild<TExEdit*>(QStringLiteral("edtAmount%1").arg(i + 1));
                      // The offered text is recorded before it is overwritten. A field that is not
                      // found adds an empty string, which keeps the positions in shownAmounts
                      // aligned with the field numbers.
                      shownAmounts << (e ? e->text() : QString());
                      if (e && i < amounts.size())
                          e->setText(amounts[i]);
                  }
                  // The button is found by its caption: with no amounts given the dialog is
                  // cancelled, otherwise it is confirmed. If no caption matches, control falls
                  // through to the branches below and finally to the previous hook.
                  for (QPushButton* b : d.findChildren<QPushButton*>())
                      if (b->text() == (amounts.isEmpty() ? u("取消") : u("确定")))
                          return b->click();
              }
              if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                  questions << box->text();
                  // The box must have a Yes button, since button() returns null for one it does
                  // not hold.
                  return box->button(QMessageBox::Yes)->click();
              }
              if (auto* files = qobject_cast<QFileDialog*>(&d)) {
                  if (file.isEmpty())
                      return files->reject();
                  files->selectFile(file);
                  // QFileDialog declares accept() protected while QDialog has it public, hence the
                  // cast. The call is virtual, so the file dialog's own accept() still runs and
                  // takes the selected file.
                  return static_cast<QDialog*>(files)->accept();
              }
              // A dialog of another kind is passed to the hook that was active before, so an outer
              // set of answers can still handle it.
              if (m_hook.previous())
                  m_hook.previous()(d);
          })
    {
    }
    // The script: option, amounts and file are set by the test, while shownAmounts, options,
    // questions and openingDialogs are filled by the hook.
    QList<int> option;
    QStringList amounts, shownAmounts, options, questions;
    QString file;
    int openingDialogs = 0;

private:
    // Declared last on purpose: members are destroyed in reverse order, so the hook is gone before
    // the lists its lambda writes to.
    ScopedModalHook m_hook;
};

class ReceivablesWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The home is a temporary directory owned by the fixture, and the variable is set before
        // the login so that code reading it from then on finds the test's own directory.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes it end
        // SetUp as well, before the account lookup below runs without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("测试")));
        ycb::LoadSystemAccountIDs();
        receive = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        ASSERT_FALSE(receive.isEmpty());
    }
    void TearDown() override
    {
        // A test may have stored a lambda here that captures its locals by reference. Resetting
        // the links keeps a later test from calling into a stack frame that no longer exists.
        ReceivableLinks() = TReceivableLinks();
        // Objects waiting for deleteLater() are destroyed now, while the client is still running,
        // and not at some point after stopClient().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
        // The tests set INIOVER in this cache. Left there, the next test would start with the
        // books open, and the edit tool that the openings test needs would be disabled.
        ClearSysParamCache();
    }

    // Two customers in a class and the seeded partners; the books opened; goods bought.
    void seedAndPost()
    {
        // The master data must exist before the bills, which take their supplier, warehouse and
        // goods from md.
        md = posttest::seedAccountSet(*db, 1);
        addClass();
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        SetSysParamEntry(0, QStringLiteral("INIOVER"), QStringLiteral("1"));
        // Type 112 buys and 115 sells. The purchase of 20 pieces comes first, then each customer
        // buys one piece. The first customer then owes 300, and the second owes 80 and is owed 30,
        // so their class shows 380 and 30.
        post(112, md.supplier, 100, 20);
        post(115, first, 300);
        post(115, second, 80);
        post(112, second, 30);
    }
    void addClass()
    {
        // The class goes in first because its new id, written to cls, is the parent under which
        // the two partners are inserted.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("批发客户")}}, &cls);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls,
                              {{QStringLiteral("LongName"), u("客户丙")}, {QStringLiteral("CodeName"), QStringLiteral("C-3")}}, &first);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), cls,
                              {{QStringLiteral("LongName"), u("客户丁")}, {QStringLiteral("CodeName"), QStringLiteral("C-4")}}, &second);
    }
    // Saves the master, then one goods line, then posts. The unit price is derived from the total,
    // so qty must not be zero: 100 for 20 pieces gives 5 each. A failed assertion leaves only this
    // helper, which is why the tests wrap seedAndPost() in ASSERT_NO_FATAL_FAILURE.
    void post(int type, const QString& partner, double amount, double qty = 1)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, amount);
        ASSERT_GT(id, 0);
        ASSERT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, posttest::GoodsLine{md.goods[0], qty, amount / qty, amount}), 0);
        ASSERT_EQ(bills->post(id, type).code, 0);
    }

    // Searches only the level now on display, starting below the heading row, and returns -1 when
    // the id is not there. Row numbers may change when the grid is refilled, so the tests look
    // them up again after a change of level or a save.
    static int rowOf(const TfrmQueryClientReceivePay& w, const QString& id)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.RowSelfID(r) == id)
                return r;
        return -1;
    }
    // Counts rows up to the first empty leading cell. RowCount() would not do, as short levels are
    // padded: with two partners the grid has 20 rows, but only rows 1 and 2 are filled and the
    // result is 2.
    static int listed(const TfrmBaseQueryForm& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !w.MainGrid->Cells(0, n + 1).isEmpty())
            ++n;
        return n;
    }
    // Reads the stored opening straight from the database, so a check does not depend on what the
    // window displays. A missing row or a NULL also reads as 0.
    double init(const QString& partner, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAAABY WHERE SelfID = '%2'").arg(QLatin1String(column), partner)).toDouble();
    }

    QTemporaryDir home;
    posttest::MasterData md;
    // A session of its own on the same server, apart from the login that the windows use.
    std::unique_ptr<posttest::BillClient> bills;
    QString receive, cls, first, second;
};

// Each mode has its caption and amount columns; the top level lists the class with its partners'
// sums; Enter opens the class, Esc goes back, and a level of few rows still shows 20 rows.
TEST_F(ReceivablesWindow, ModesAndTheClassWalk)
{
    ASSERT_NO_FATAL_FAILURE(seedAndPost());
    // The two-sided modes have 11 columns and the one-sided ones 9. Columns 7 and 8 carry the
    // amounts in each mode, which is why the later checks read those two.
    const struct {
        char mode;
        const char* caption;
        int cols;
        const char* col7;
        const char* col8;
    } modes[] = {
        {'B', "应收应付查询", 11, "应收应付|累计应收款", "应收应付|累计应付款"},
        {'I', "期初应收应付", 11, "期初应收应付|期初应收款", "期初应收应付|期初应付款"},
        {'R', "单位应收查询", 9, "累计应收款", "累计预收款"},
        {'P', "单位应付查询", 9, "累计应付款", "累计预付款"},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // QPointer becomes null if the window is deleted, so it can be tested after a close or a
        // key press without touching a dead object.
        QPointer<TfrmQueryClientReceivePay> w = ShowClientReceivePay(438, QLatin1Char(m.mode), QString());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), u(m.caption));
        EXPECT_EQ(w->lblCaption->text(), u(m.caption));
        EXPECT_EQ(w->MainGrid->ColCount(), m.cols);
        EXPECT_EQ(w->MainGrid->GridCol(7)->Caption(), u(m.col7));
        EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u(m.col8));
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbEdit"))->isVisible(), m.mode == 'I');
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbAdd"))->isVisible(), m.mode == 'I');
        EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled()) << "the books are open";
        EXPECT_EQ(w->ToolItem(QStringLiteral("tbDetail"))->isVisible(), m.mode != 'I');
        w->close();
    }

    QPointer<TfrmQueryClientReceivePay> w = ShowClientReceivePay(438, QLatin1Char('B'), QString());
    ASSERT_TRUE(w);
    // The row number is kept so that the return by Esc can be checked to put the class back in the
    // same place.
    const int c = rowOf(*w, cls);
    ASSERT_GT(c, 0);
    EXPECT_TRUE(w->MainGrid->Cells(0, c).endsWith(u(" ↓")));
    // 300 + 80 sold, 30 bought from the second customer.
    EXPECT_EQ(w->MainGrid->Cells(7, c), RoundByKindText(3, 380));
    // Cells hold formatted text, so the expected figure goes through RoundByKindText and is
    // compared as text.
    EXPECT_EQ(w->MainGrid->Cells(8, c), RoundByKindText(3, 30));
    EXPECT_EQ(rowOf(*w, first), -1) << "the class's partners are one level down";
    EXPECT_EQ(w->MainGrid->RowCount(), 20);

    // Enter acts on the current row, so the class row has to be selected first.
    w->MainGrid->SetRow(c);
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    EXPECT_EQ(w->Level, 2);
    EXPECT_EQ(listed(*w), 2);
    ASSERT_GT(rowOf(*w, second), 0);
    // Posted balances are not netted: the second customer keeps 80 receivable beside 30 payable,
    // not a single 50.
    EXPECT_EQ(w->MainGrid->Cells(7, rowOf(*w, second)), RoundByKindText(3, 80));
    EXPECT_EQ(w->MainGrid->Cells(8, rowOf(*w, second)), RoundByKindText(3, 30));
    EXPECT_EQ(w->MainGrid->RowCount(), 20);
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_EQ(w->Level, 1);
    EXPECT_EQ(rowOf(*w, cls), c);
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_TRUE(w) << "Esc on the top level keeps the window";

    // The balance filter of the payables mode looks at the payable it does not show.
    QPointer<TfrmQueryClientReceivePay> r = ShowClientReceivePay(470, QLatin1Char('R'), QString());
    ASSERT_TRUE(r);
    r->ComboBox1->setCurrentIndex(4); // 应付款 <> 0
    // The handler is called directly, so the list has been filtered by the time the rows are
    // looked up.
    r->BalanceFilterChanged();
    // The 30 bought from the second customer is the payable that keeps the class in the list,
    // although this mode shows receivables and advances received.
    EXPECT_GT(rowOf(*r, cls), 0) << "the class holds a payable";
    EXPECT_EQ(rowOf(*r, md.customer), -1) << "the seeded customer owes and is owed nothing";
    r->close();
    w->close();
}

// A partner row opens its ledger of the chosen kind; the reconciliation refuses a class row and
// opens the partner's; the list of a class shows its partners and no class.
TEST_F(ReceivablesWindow, RowsOpenTheLedgerTheReconciliationAndTheList)
{
    ASSERT_NO_FATAL_FAILURE(seedAndPost());
    QStringList collated;
    // Replaces the link that would open the reconciliation with a recorder of its arguments. It
    // refers to the local list, so it must not outlive the test; TearDown() clears it.
    ReceivableLinks().ShowComeAndGoClientCollate = [&](int right, const QString& partner, const QString&, const QString&) {
        collated << QStringLiteral("%1:%2").arg(right).arg(partner);
    };
    QPointer<TfrmQueryClientReceivePay> w = ShowClientReceivePay(438, QLatin1Char('B'), QString());
    ASSERT_TRUE(w);
    Answers answers;
    ScopedMessageAnswers messages({QStringLiteral("myok")});
    w->MainGrid->SetRow(rowOf(*w, cls));
    w->ToolItem(QStringLiteral("tbBalance"))->trigger();
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u("往来对账必须选择一个单位, 现在选择的是某一类单位!"));
    EXPECT_TRUE(collated.isEmpty());

    answers.option = {2}; // 部分列表
    w->ToolItem(QStringLiteral("tbCheck"))->trigger();
    auto* list = w->findChild<TfrmQueryClientReceivePayCheck*>();
    QPointer<TfrmQueryClientReceivePayCheck> shown;
    // The list is looked for among the top-level windows first, and the child found above serves
    // only as a fallback, so the test holds whichever way the window is parented.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryClientReceivePayCheck*>(top))
            shown = l;
    if (!shown && list)
        shown = list;
    ASSERT_TRUE(shown);
    EXPECT_EQ(listed(*shown), 2) << "the class's partners, not the class";
    shown->cbOption->setCurrentIndex(2); // 只显示为零
    // The call refills the list and returns how many rows it holds. Both partners have balances,
    // 300 for one and 80 with 30 for the other, so the zero-only filter leaves none.
    EXPECT_EQ(shown->FillClientReceivePayList(), 0);
    shown->close();

    w->MainGrid->SetRow(rowOf(*w, cls));
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    // The partner can be found only after Enter has opened its class; on the top level rowOf()
    // would give -1.
    w->MainGrid->SetRow(rowOf(*w, first));
    w->ToolItem(QStringLiteral("tbBalance"))->trigger();
    // Exactly one entry proves two things: the partner's row reached the link with its id, and the
    // earlier try on the class row did not.
    EXPECT_EQ(collated, QStringList{QStringLiteral("437:") + first});

    answers.option = {1}; // 应收款明细账
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    TfrmQueryDetailAccountBook* ledger = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryDetailAccountBook*>(top))
            ledger = l;
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->Request.PartnerID, first);
    EXPECT_EQ(ledger->Request.AccountID, receive);
    EXPECT_EQ(ledger->Request.Kind, QLatin1Char('B'));
    ledger->close();
    w->close();
}

// Openings typed in are netted per pair and saved; the window shows what the server kept.
TEST_F(ReceivablesWindow, OpeningsTypedInAreNettedAndSaved)
{
    // No bills are posted and INIOVER is not set here, so the books are still unopened and the
    // openings can be edited.
    addClass();
    // Amounts are typed as receivable, payable, advance received, advance paid. Each pair keeps
    // only its difference, on the larger side: 500 against 200 leaves 300 receivable, 80 against
    // 20 leaves 60 received in advance, and 100 against 100 leaves nothing. The order matters,
    // since each case overwrites the last and the final one leaves the zeros that the checks after
    // the loop expect.
    const struct {
        const char* a[4];
        double receivable, payable, pre, prePaid;
    } cases[] = {
        {{"500", "200", "0", "50"}, 300, 0, 0, 50},
        {{"200", "500", "80", "20"}, 0, 300, 60, 0},
        {{"100", "100", "0", "0"}, 0, 0, 0, 0},
    };
    QPointer<TfrmQueryClientReceivePay> w = ShowClientReceivePay(407, QLatin1Char('I'), QString());
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
    w->MainGrid->SetRow(rowOf(*w, cls));
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.a[0]);
        // A fresh object for each case, so openingDialogs starts at 0 and the count of 1 belongs
        // to this edit alone.
        Answers answers;
        answers.amounts = {u(k.a[0]), u(k.a[1]), u(k.a[2]), u(k.a[3])};
        const int row = rowOf(*w, first);
        ASSERT_GT(row, 0);
        w->MainGrid->SetRow(row);
        w->MainGrid->OnDblClick(w->MainGrid); // a double-click on a partner edits its openings
        EXPECT_EQ(answers.openingDialogs, 1);
        EXPECT_DOUBLE_EQ(init(first, "InitReceiveSumTo"), k.receivable);
        EXPECT_DOUBLE_EQ(init(first, "InitPayableSumTo"), k.payable);
        EXPECT_DOUBLE_EQ(init(first, "InitPreReceiveSumTo"), k.pre);
        EXPECT_DOUBLE_EQ(init(first, "InitPrePayableSumTo"), k.prePaid);
        // Looked up again because saving may refill the grid; finding the partner also proves that
        // the window did not jump back to the top level.
        const int again = rowOf(*w, first);
        ASSERT_GT(again, 0) << "the list stays on the class's level";
        EXPECT_EQ(w->MainGrid->Cells(7, again), RoundByKindText(3, k.receivable));
        EXPECT_EQ(w->MainGrid->Cells(8, again), RoundByKindText(3, k.payable));
    }
    // The dialog offers what the row shows; cancelling it saves nothing.
    {
        // With amounts left empty the hook presses the cancel button, after noting what the fields
        // offered.
        Answers cancel;
        w->MainGrid->SetRow(rowOf(*w, first));
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_EQ(cancel.shownAmounts.value(0), RoundByKindText(3, 0));
        EXPECT_DOUBLE_EQ(init(first, "InitReceiveSumTo"), 0);
    }
    // A class row is not edited.
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    {
        Answers none;
        w->MainGrid->SetRow(rowOf(*w, cls));
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
        EXPECT_EQ(none.openingDialogs, 0);
    }

    // The books opened elsewhere: a stale window refuses with its message and stores nothing.
    bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
    ASSERT_TRUE(bills->login());
    // The books are opened on the server through the second session, so the window on screen gets
    // no notice of it. The last element of the reply is the result code, 0 for success.
    const QVariantList opened = bills->call(1035, {QStringLiteral("00000"), QStringLiteral("00001"), QDate::currentDate().year(),
                                                   QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate), 1, 0});
    ASSERT_EQ(opened.last().toInt(), 0);
    SetSysParamEntry(0, QStringLiteral("INIOVER"), QStringLiteral("1"));
    // The class row is still selected from the step above, so Enter goes back down to its
    // partners.
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    Answers refused;
    // If the dialog did open, it would be confirmed with a receivable of 1, and both the dialog
    // count and the stored amount below would show it.
    refused.amounts = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    ScopedMessageAnswers messages({QStringLiteral("myok")});
    w->MainGrid->SetRow(rowOf(*w, first));
    // The handler is called directly, so its own check is exercised whatever state the tool item
    // is in.
    w->tbEditClick();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u("已不在期初状态, 不能再修改期初!"));
    EXPECT_EQ(refused.openingDialogs, 0);
    EXPECT_DOUBLE_EQ(init(first, "InitReceiveSumTo"), 0);
    w->close();
}

// A workbook with the full names only still imports, by name; its amounts are saved as they
// stand (no netting); a row naming no partner is skipped.
TEST_F(ReceivablesWindow, OpeningsImportFromAWorkbookByCodeOrName)
{
    addClass();
    TStringExGrid sheet;
    sheet.SetColCount(5);
    sheet.SetRowCount(5);
    // There is no code column, so the partners can be matched only by full name. The middle data
    // row names nobody, and the row after it proves that the import goes on past it.
    const QList<QStringList> rows{{u("单位全名"), u("期初应收款"), u("期初应付款"), u("期初预收款"), u("期初预付款")},
                                  {u("客户丙"), QStringLiteral("120"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("5")},
                                  {u("无此单位"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")},
                                  {u("客户丁"), QStringLiteral("7.5"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.SetCells(c, r, rows[r][c]);
    const QString file = home.filePath(QStringLiteral("openings.xlsx"));
    ASSERT_TRUE(gridexport::WriteXlsx(sheet, file, QStringLiteral("Sheet1"), false));

    QPointer<TfrmQueryClientReceivePay> w = ShowClientReceivePay(407, QLatin1Char('I'), QString());
    ASSERT_TRUE(w);
    Answers answers;
    answers.file = file;
    w->ToolItem(QStringLiteral("tbAdd"))->trigger();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions[0].startsWith(u("该操作会从Excel文件中导入数据到期初应收应付中")));
    EXPECT_DOUBLE_EQ(init(first, "InitReceiveSumTo"), 120);
    // Typed in, 120 against 20 would be stored as 100 and 0; imported, both figures stay.
    EXPECT_DOUBLE_EQ(init(first, "InitPayableSumTo"), 20) << "the import does not net";
    EXPECT_DOUBLE_EQ(init(first, "InitPrePayableSumTo"), 5);
    EXPECT_DOUBLE_EQ(init(second, "InitReceiveSumTo"), 7.5);
    EXPECT_DOUBLE_EQ(init(second, "InitPreReceiveSumTo"), 3);
    // Delivers the events queued for the window, so a refresh posted by the import has run before
    // the class row is read. The sum is then 120 + 7.5 = 127.5.
    QCoreApplication::sendPostedEvents(w, 0);
    const int c = rowOf(*w, cls);
    ASSERT_GT(c, 0);
    EXPECT_EQ(w->MainGrid->Cells(7, c), RoundByKindText(3, 127.5)) << "the refreshed class sums the imported openings";

    // No file chosen: nothing happens.
    Answers cancelled;
    // The newer answers sit on top of the first ones, and their empty file rejects the file dialog
    // before the older hook, which still has a file, can see it. The question is asked even so,
    // which shows that it comes before the choice of file.
    w->ToolItem(QStringLiteral("tbAdd"))->trigger();
    EXPECT_EQ(cancelled.questions.size(), 1);
    EXPECT_DOUBLE_EQ(init(first, "InitReceiveSumTo"), 120);
    w->close();
}

} // namespace

namespace {

// The partner and area dialog hands back what was picked only when confirmed.
TEST(ReceivablesFilterDialog, ConfirmedHandsBackThePicksCancelledKeepsTheCallers)
{
    for (const bool confirm : {true, false}) {
        ScopedModalHook hook([confirm](QDialog& d) {
            auto* f = dynamic_cast<TfrmFilterQueryDefine*>(&d);
            // An unexpected dialog is rejected, so the test fails on its result and does not hang
            // in a modal loop.
            if (!f)
                return d.reject();
            EXPECT_EQ(f->windowTitle(), u("查询条件定义"));
            f->edtPickEdit1->setText(u("手工输入")); // typed text is not a pick
            (confirm ? f->btnOK : f->btnCancel)->click();
        });
        // The marker value tells an untouched string from one that was overwritten with nothing.
        // Confirming without a real pick must give empty strings, neither the typed text nor the
        // marker.
        QString partner = QStringLiteral("keep"), area = QStringLiteral("keep");
        EXPECT_EQ(AskFilterQueryDefine(partner, area), confirm);
        EXPECT_EQ(partner, confirm ? QString() : QStringLiteral("keep"));
        EXPECT_EQ(area, confirm ? QString() : QStringLiteral("keep"));
    }
}

} // namespace
