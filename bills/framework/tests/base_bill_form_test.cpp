// The base bill window against an in-process server: opening new and stored bills in each mode,
// stepping through the stored bills, the read-only view, the save checks and the save order of
// the hooks, printing rights and the delete-row command.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRelatedReports.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "core/server/Prompt.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "bills/framework/PostErrors.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

using ycb::bills::BillColumn;

namespace {

// A family window as the bill families build theirs on the base form: the right test, the
// columns and the mode steps in OpenBill; the stored bill loaded in InitBill.
class TestBillForm : public TfrmBaseBillForm {
public:
    // The hooks that fired, in firing order, each with its arguments. The save test compares the
    // whole list and clears it between its cases.
    QStringList calls;

    // The type and its columns are set up before OpenBillByMode, so the mode step, which comes
    // last, finds the grid ready for the rows of the bill.
    void OpenBill(int billType, int billId, QChar state, QChar mode) override
    {
        TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
        SetupBillType(billType);
        InitBillGridColumns(billType);
        OpenBillByMode(billType, billId, state, mode);
    }
    // A new bill has id 0 and skips the loading. The lines are read only after the master row was
    // found, while AfterInitBill runs in either case.
    void InitBill(int billType, int billId, QChar state) override
    {
        TfrmBaseBillForm::InitBill(billType, billId, state);
        if (billId > 0 && LoadBillMasterRow(billId))
            LoadBillLineRows(billId, state);
        AfterInitBill(billType);
    }
    void SaveBillExtras(int billId) override { calls << QStringLiteral("extras %1").arg(billId); }
    // Logs bill, line id and row, then lets the base form do its work, so "rekey 700 2 2" is line
    // id 2 stored for grid row 2 of bill 700.
    int RekeyRowAttachments(int billId, int lineId, int row, int flag,
                            ycb::bills::BillRows& rows) override
    {
        calls << QStringLiteral("rekey %1 %2 %3").arg(billId).arg(lineId).arg(row);
        return TfrmBaseBillForm::RekeyRowAttachments(billId, lineId, row, flag, rows);
    }
    // Answers 0 without calling the base form; the save tests need just the moment at which it is
    // called.
    int AfterSaveBill(int billId) override
    {
        calls << QStringLiteral("saved %1").arg(billId);
        return 0;
    }
    // Goes on to the base form, because PostingALoadedDraftRemovesTheDraft calls this method
    // directly and checks what the base does with the draft.
    int AfterPostBill(int billId) override
    {
        calls << QStringLiteral("posted %1").arg(billId);
        return TfrmBaseBillForm::AfterPostBill(billId);
    }
    // Swallows the failure after logging its code, so the save test sees the message of the save
    // protocol and nothing added by a hook.
    int OnPostFailed(int code) override
    {
        calls << QStringLiteral("failed %1").arg(code);
        return 0;
    }
};

// Answers the standard question boxes by the button given, in turn.
class QuestionAnswers {
public:
    // The hook captures `this`, so the object must stay where it was built. `shown` and m_answers
    // are declared before m_scope and therefore exist before the hook is installed; they are also
    // destroyed after it is removed.
    explicit QuestionAnswers(QList<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers)), m_scope([this](QDialog& d) {
              // The hook sees other modal dialogs too; those that are not message boxes are left
              // alone.
              auto* box = qobject_cast<QMessageBox*>(&d);
              if (!box)
                  return;
              shown << box->text();
              // Each box takes the next answer. With the list used up, or with a button the box
              // does not have, the box is recorded but not clicked, so a test must supply an
              // answer for each box it expects.
              if (!m_answers.isEmpty())
                  if (QAbstractButton* b = box->button(m_answers.takeFirst()))
                      b->click();
          })
    {
    }
    QStringList shown;

private:
    QList<QMessageBox::StandardButton> m_answers;
    ScopedModalHook m_scope;
};

// A rights text granting exactly the given (function, kind) pairs.
QString rightsText(std::initializer_list<std::pair<int, int>> grants)
{
    // Seven places belong to each function number, and 5000 characters hold all seven for
    // functions up to 713.
    QString text(5000, QLatin1Char('0'));
    // Kinds count from 1: (115, 1) sets place 115 * 7 + 0 = 805, (115, 5) place 809 and (558, 1)
    // place 3906. Whatever is not named stays '0', a right not held.
    for (const auto& [function, kind] : grants)
        text[function * 7 + kind - 1] = QLatin1Char('1');
    return text;
}

// Logs in to an in-process server whose account set holds one warehouse, 00009, and one goods,
// 00008; addBill adds stored bills that refer to both. Tests that need restricted rights change
// LoginContext after this login.
class BaseBillFormTest : public testsupport::InProcessLogin {
protected:
    // The home folder is set before the login, so whatever the login or a window keeps there
    // already lands in this test's folder and not in that of another test.
    void SetUp() override
    {
        // Grid layouts and ini files go to this test's own workstation folder.
        qputenv("YCB_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        // A fatal failure inside startAndLogin would only leave that function; the macro makes
        // SetUp stop as well instead of running SQL on a database that did not open.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("bill"), QStringLiteral("单据")));
        // addBill writes the ids '00009' and '00008' as constants, so these two rows have to keep
        // them.
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00009', '00000', 'K9', '总仓')"));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, UnitName0) "
                            "VALUES('00008', '00000', 'W8', '螺丝', '690123', '个')"));
    }
    void TearDown() override
    {
        // The options that tests here switch on and do not switch off themselves. A test that sets
        // another one must reset it on its own, as the draft removal test does with 85, or add it
        // here.
        for (int n : {13, 25, 32, 72})
            SetSysOption(n, false);
        // The lookup is static and outlives the window and the test that set it, so it is emptied
        // for the next one.
        TfrmBaseBillForm::MemberCardLookup() = {};
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }

    // Runs one statement with its binds. The ASSERT marks the test as failed but leaves only this
    // function, so the caller carries on with its next line.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // A stored sales bill (Draft 2 posted, 1 draft) with one goods line of `qty` screws.
    int addBill(int draft, const QString& number, double qty = 3, const QString& date = QStringLiteral("2026-12-01"))
    {
        exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date, AuditingMan, CompanyID, ClientID, StockID) "
                            "VALUES(115, ?, ?, ?, '00000', '00001', 'C1', '00009')"),
             {draft, number, date});
        // Taken before the line is inserted, since that insert would replace the last row id with
        // its own.
        const int id = int(db->lastInsertRowId());
        // Posted lines carry the stock direction's sign; drafts keep the values as sent.
        const double sign = draft == 2 ? -1 : 1;
        // The price is fixed at 2. A posted bill of 3 gets a line in AAAAABB with quantity -3 and
        // sums of -6; a draft of 3 gets one in AAAAAAR with 3 and 6. The tests expect the window
        // to show 3 in both cases.
        exec(QStringLiteral("INSERT INTO %1(BillID, BillType, WareID, StockID, Quantity, PRICE, SumTo, DiscountSumTo, "
                            "TaxSumTo, DISCOUNT, TAX, UnitRate, Orientation) VALUES(?, 115, '00008', '00009', ?, 2, ?, ?, ?, 1, 0, 1, 1001)")
                 .arg(draft == 2 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAR")),
             {id, sign * qty, sign * qty * 2, sign * qty * 2, sign * qty * 2});
        return id;
    }

    // The caller owns the window, usually through a unique_ptr. FormCreate has to come before
    // OpenBillWindow. The result of the opening is dropped, so modes that close the window at once
    // cannot use this helper: the returned pointer would dangle.
    TestBillForm* open(int billType, int billId, QChar state, QChar mode)
    {
        auto* form = new TestBillForm;
        form->FormCreate();
        form->OpenBillWindow(billType, billId, state, mode);
        return form;
    }

    // Goes through BillColumn, so tests name a column by its logical number and do not depend on
    // where the grid places it.
    QString cell(TfrmBaseBillForm* f, int logical, int row)
    {
        return f->MainGrid->GetGridCell(BillColumn(logical), row);
    }
};

// Opens a bill without an id and checks what the window fills in by itself: number, state, lock
// and empty rows.
TEST_F(BaseBillFormTest, NewBillOpensEditableWithNumberAndEditLock)
{
    // Replaces whatever number format the account set has for sales bills, so the first number
    // drawn is known: four digits, 0001.
    exec(QStringLiteral("DELETE FROM AAAAABQ WHERE BillType = 115"));
    exec(QStringLiteral("INSERT INTO AAAAABQ(BillType, SNFormat) VALUES(115, '[0000]')"));
    SetSysOption(13, true);
    SetSysOption(25, true);
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    EXPECT_EQ(f->BillID, 0);
    EXPECT_EQ(f->OpenMode, QLatin1Char('E'));
    EXPECT_EQ(f->BillState, QLatin1Char('B'));
    EXPECT_FALSE(f->MainGrid->ReadOnly());
    EXPECT_TRUE(f->InitDone);
    EXPECT_EQ(f->edtBillNumber->text(), QStringLiteral("0001"));
    // The bill has no id to lock yet, so its lock goes under a negative number; the two checks
    // together pin it to the range from -109998 to -100000.
    EXPECT_LE(f->EditLockID, -100000);
    EXPECT_GE(f->EditLockID, -109998);
    EXPECT_FALSE(f->edtOperatorName->isVisibleTo(f.get()));
    // One heading row and 50 lines. BillRows has the same length, so grid row n and BillRows[n]
    // are the same line and the first goods stands at 1, not 0.
    EXPECT_EQ(f->MainGrid->RowCount(), 51);
    EXPECT_EQ(f->BillRows.size(), 51u);
    EXPECT_EQ(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(BillColumn(17)))->Caption(),
              QStringLiteral("数量"));
    // The counterpart of the stored bills below, whose key starts with '@'.
    EXPECT_TRUE(f->AnnexKey.isEmpty());
}

// Runs the four ways of opening a stored bill through one list of checks. Number and quantity
// differ between the draft and the posted bill, so loading the wrong one shows.
TEST_F(BaseBillFormTest, StoredBillOpensInEachEditMode)
{
    const int posted = addBill(2, QStringLiteral("XS-1"));
    const int draft = addBill(1, QStringLiteral("XS-2"), 5);
    // `mode` is what the caller asks for and `openMode` what the window ends up in; they differ
    // when a draft is asked for with 'D' and opens as 'I'.
    struct Case {
        int billId;
        QChar state;
        QChar mode;
        QChar openMode;
        bool readOnly;
        const char* number;
        const char* qty;
    };
    // The state has to fit the bill: 'B' goes with the draft and 'D' with the posted one.
    const Case cases[] = {
        {draft, 'B', 'E', 'E', false, "XS-2", "5"},
        {posted, 'D', 'I', 'I', true, "XS-1", "3"},
        // Loaded as for editing, then shown read-only.
        {draft, 'B', 'D', 'I', true, "XS-2", "5"},
        // Loaded and posted at once by the family's timer.
        {draft, 'B', 'T', 'T', false, "XS-2", "5"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestBillForm> f(open(115, c.billId, c.state, c.mode));
        const std::string what = std::string("mode ") + char(c.mode.unicode());
        EXPECT_EQ(f->BillID, c.billId) << what;
        EXPECT_EQ(f->OpenedBillID, c.billId) << what;
        EXPECT_EQ(f->OpenMode, c.openMode) << what;
        EXPECT_EQ(f->MainGrid->ReadOnly(), c.readOnly) << what;
        // The header panel is locked together with the grid, so a read-only bill cannot be changed
        // through its header fields either.
        EXPECT_EQ(f->pnlTopBottom->isEnabled(), !c.readOnly) << what;
        EXPECT_EQ(f->edtBillNumber->text(), QLatin1String(c.number)) << what;
        EXPECT_EQ(f->ClientID, QStringLiteral("C1")) << what;
        EXPECT_EQ(f->BillRows[1].SelfID, QStringLiteral("00008")) << what;
        // For the posted bill this also checks the sign: the table holds -3 and the row must read
        // 3.
        EXPECT_DOUBLE_EQ(f->BillRows[1].Quantity, QString::fromLatin1(c.qty).toDouble()) << what;
        EXPECT_EQ(cell(f.get(), 2, 1), QStringLiteral("螺丝")) << what;
        EXPECT_EQ(cell(f.get(), 17, 1).toDouble(), QString::fromLatin1(c.qty).toDouble()) << what;
        // Each bill has one line, so the next slot must be free; a leftover row here would be
        // taken for a second line.
        EXPECT_TRUE(f->BillRows[2].SelfID.isEmpty()) << what;
        EXPECT_EQ(f->AnnexKey.startsWith(QLatin1Char('@')), true) << what;
        // Armed is all that is checked. Posting itself would need the timer to fire, and the
        // window is destroyed at the end of the round.
        EXPECT_EQ(f->Timer1->isActive(), c.mode == QLatin1Char('T')) << what;
        // The mode asked for is kept beside OpenMode, so 'D' can still be told from a plain 'I'
        // after opening.
        EXPECT_EQ(f->RequestedMode, c.mode) << what;
    }
}

TEST_F(BaseBillFormTest, PostedBillShowsMakerAndDisablesBarcodeInput)
{
    const int posted = addBill(2, QStringLiteral("XS-1"));
    std::unique_ptr<TestBillForm> f(open(115, posted, QLatin1Char('D'), QLatin1Char('I')));
    // isVisibleTo answers for a window that was never shown: it tells whether the field would
    // appear once the window does. isVisible would be false here whatever the form had set.
    EXPECT_TRUE(f->edtOperatorName->isVisibleTo(f.get()));
    EXPECT_TRUE(f->edtSaveTimes->isVisibleTo(f.get()));
    EXPECT_FALSE(f->tbInputBarCode->isEnabled());
    EXPECT_FALSE(f->tbSave->isEnabled());
    // 3 pieces at 2.00 make 6, positive although the stored sums are -6.
    EXPECT_DOUBLE_EQ(f->AmountTotal, 6);
}

// Types into the memo cell of the same draft, once read-only and once editable. The editable pass
// proves that the keys reach the grid; without it the read-only pass would succeed even if no key
// arrived.
TEST_F(BaseBillFormTest, ViewOnlyBillRefusesCellEdits)
{
    const int draft = addBill(1, QStringLiteral("XS-2"), 5);
    for (QChar mode : {QLatin1Char('I'), QLatin1Char('E')}) {
        std::unique_ptr<TestBillForm> f(open(115, draft, QLatin1Char('B'), mode));
        // Key events need a shown window with the focus in the grid, unlike the other tests, which
        // read a hidden window.
        f->show();
        f->activateWindow();
        f->MainGrid->setFocus();
        f->MainGrid->SetColByColIndex(BillColumn(45));
        f->MainGrid->SetRow(1);
        QTest::keyClick(f->MainGrid, Qt::Key_A);
        // The first key may open a cell editor that takes the focus, so Return goes to whatever
        // has it now and falls back to the grid when nothing has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->MainGrid, Qt::Key_Return);
        const QString memo = cell(f.get(), 45, 1);
        if (mode == QLatin1Char('I'))
            EXPECT_TRUE(memo.isEmpty()) << "a view-only bill took an edit: " << memo.toStdString();
        else
            EXPECT_EQ(memo, QStringLiteral("a"));
        // Closing already deletes the window, so the unique_ptr has to give it up next or it would
        // delete it a second time.
        f->close();
        f.release(); // deleted on close
    }
}

// Walks one window through the stored bills. Posted bills and drafts are stored alternately, so a
// step that failed to skip the other kind would land on the wrong bill.
TEST_F(BaseBillFormTest, NavigationStepsThroughStoredBillsAndStopsAtTheEnds)
{
    const int p1 = addBill(2, QStringLiteral("P1"));
    const int d1 = addBill(1, QStringLiteral("D1"));
    const int p2 = addBill(2, QStringLiteral("P2"));
    const int p3 = addBill(2, QStringLiteral("P3"));
    const int d2 = addBill(1, QStringLiteral("D2"));
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));

    struct Step {
        int tag; // 1 previous, 0 next, 3 previous draft, 2 next draft
        int billId;
        QChar state;
        QChar mode;
        const char* number;
    };
    // Each step starts where the one before ended, so the rows cannot be reordered or left out.
    // For example, "next" on P3 leads to a new bill, and that is the start the following draft
    // steps need.
    const Step steps[] = {
        {0, 0, 'B', 'E', ""},     // next on a new bill: nothing follows
        {1, p3, 'D', 'I', "P3"},  // previous on a new bill: the newest posted bill
        {1, p2, 'D', 'I', "P2"},
        {1, p1, 'D', 'I', "P1"},
        {1, p1, 'D', 'I', "P1"},  // stops at the first
        {0, p2, 'D', 'I', "P2"},
        {0, p3, 'D', 'I', "P3"},
        {0, 0, 'B', 'E', ""},     // past the newest: a new bill
        {3, d2, 'B', 'E', "D2"},  // drafts from a new bill
        {3, d1, 'B', 'E', "D1"},
        {3, d1, 'B', 'E', "D1"},  // stops at the first draft
        {2, d2, 'B', 'E', "D2"},
    };
    int i = 0;
    for (const Step& s : steps) {
        // The tag selects direction and kind, as listed at Step::tag.
        f->tbLastClick(s.tag);
        EXPECT_EQ(f->BillID, s.billId) << "step " << i;
        EXPECT_EQ(f->BillState, s.state) << "step " << i;
        EXPECT_EQ(f->OpenMode, s.mode) << "step " << i;
        // Posted bills are reached read-only and drafts editable, so the grid must switch back and
        // forth within the one window.
        EXPECT_EQ(f->MainGrid->ReadOnly(), s.mode == QLatin1Char('I')) << "step " << i;
        EXPECT_EQ(f->edtBillNumber->text(), QLatin1String(s.number)) << "step " << i;
        // On a new bill the first row must be free again, which shows that the lines of the bill
        // left behind were cleared.
        EXPECT_EQ(f->BillRows[1].isUsed(), s.billId != 0) << "step " << i;
        ++i;
    }
}

TEST_F(BaseBillFormTest, OpenAndCopyTakeTheBillPickedFromTheJournal)
{
    const int posted = addBill(2, QStringLiteral("P1"));
    // Captured by reference, so each case sets its pick after the window is open and the one
    // callback serves them all.
    int picked = 0;
    TfrmBaseBillForm::PostedBillPicker() = [&](TfrmBaseBillForm*, int billType) {
        EXPECT_EQ(billType, 115);
        return picked;
    };
    struct Case {
        const char* what;
        int pick;
        int tag;
        int billId;
        QChar state;
        QChar mode;
        QStringList messages;
    };
    // A pick of 0 means the user chose nothing and leaves the new bill as it is, without a
    // message. The id 4242 belongs to no bill and brings the message instead. The tag tells
    // opening (0) from copying (100).
    const Case cases[] = {
        {"nothing picked", 0, 0, 0, 'B', 'E', {}},
        {"a bill that is gone", 4242, 0, 0, 'B', 'E', {QStringLiteral("这张凭证不存在！")}},
        {"open", posted, 0, posted, 'D', 'I', {}},
        {"copy", posted, 100, 0, 'B', 'E', {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
        picked = c.pick;
        ScopedMessageAnswers answers;
        f->tbOpenClick(c.tag);
        EXPECT_EQ(answers.texts(), c.messages) << c.what;
        EXPECT_EQ(f->BillID, c.billId) << c.what;
        EXPECT_EQ(f->BillState, c.state) << c.what;
        EXPECT_EQ(f->OpenMode, c.mode) << c.what;
        EXPECT_EQ(f->MainGrid->ReadOnly(), c.mode == QLatin1Char('I')) << c.what;
        EXPECT_EQ(f->tbSave->isEnabled(), c.mode == QLatin1Char('E')) << c.what;
        EXPECT_EQ(f->tbDraft->isEnabled(), c.mode == QLatin1Char('E')) << c.what;
        // The window may have no such button, so it is checked only when it exists.
        if (f->bbSave)
            EXPECT_EQ(f->bbSave->isEnabled(), c.mode == QLatin1Char('E')) << c.what;
        // Holds for the cases "open" and "copy". A copy is a new bill with id 0 and state 'B', but
        // OpenedBillID still names its source.
        if (c.pick == posted) {
            // A copy keeps the rows and the number of the bill it was taken from.
            EXPECT_EQ(f->edtBillNumber->text(), QStringLiteral("P1")) << c.what;
            EXPECT_TRUE(f->BillRows[1].isUsed()) << c.what;
            EXPECT_EQ(f->OpenedBillID, posted) << c.what;
        }
    }
    // The callback is static and refers to locals of this test, so it must not outlive them.
    TfrmBaseBillForm::PostedBillPicker() = {};
}

// 打开 has no command of its own: a click on its button, or the command run otherwise, opens its
// menu, whose 打开单据 takes a bill from the journal.
TEST_F(BaseBillFormTest, OpenButtonOpensItsMenu)
{
    // The one bill there is, so the id the picker returns can be told from the new bill's 0 after
    // the click.
    const int posted = addBill(2, QStringLiteral("P1"));
    int asked = 0;
    TfrmBaseBillForm::PostedBillPicker() = [&](TfrmBaseBillForm*, int) {
        ++asked;
        return posted;
    };
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    // The button needs a laid-out, visible tool bar before it can be found and clicked at a
    // position.
    f->resize(1000, 600);
    f->show();
    QApplication::setActiveWindow(f.get());
    QWidget* button = f->TBToolbar1->widgetForAction(f->tbOpenBill);
    ASSERT_TRUE(button);
    QStringList items;
    // The menu runs its own event loop: it is read and its first item clicked from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, f->tbOpenBillMenu);
        for (QAction* a : menu->actions())
            items << a->text();
        // The click goes to the centre of the item's own rectangle, so it follows the item if the
        // menu's fonts or margins change.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(f->tbOpen).center());
    });
    // Returns only once the menu is closed again, which is why the timer above has to be set
    // first.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(items, (QStringList{"打开单据", "复制单据", "前一张", "后一张", "前一张草稿", "后一张草稿"}));
    // One click on the item must ask for a bill exactly once; a button that also ran a command of
    // its own would raise the count.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f->BillID, posted);
    // The command itself, as a bottom button or a shortcut runs it, shows the same menu.
    f->tbOpenBill->trigger();
    // trigger() comes back with the menu still open, so no timer is needed here and the test
    // closes the menu itself.
    EXPECT_EQ(QApplication::activePopupWidget(), f->tbOpenBillMenu);
    f->tbOpenBillMenu->close();
    TfrmBaseBillForm::PostedBillPicker() = {};
}

// Uses a second session as a probe: it tries to take the lock on the draft each time the window
// has moved, and the code it gets tells whether the window holds it.
TEST_F(BaseBillFormTest, EditLockHoldsTheBillWhileTheWindowIsOpen)
{
    const int draft = addBill(1, QStringLiteral("D1"));
    SetSysOption(25, true);
    // A second workstation of the administrator, on its own session.
    wire::InProcessChannel other(srv->openInProcessSession());
    // Calls a server function by name on the second session and returns the last argument, where
    // these functions leave their result code. The list passed must therefore end with a place for
    // it.
    auto named = [&](const QString& name, const QVariantList& args) {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        return other.call(q).args.value(args.size() - 1).toInt();
    };
    // The second session has to connect, choose the account set and log in, in this order, before
    // it can ask for a lock; 0 is success in each.
    ASSERT_EQ(named(QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}), 0);
    ASSERT_EQ(named(QStringLiteral("ChangeDataBase"), {QStringLiteral("bill"), QString(), QString(), 0}), 0);
    ASSERT_EQ(named(QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0}), 0);
    // Asks for the draft's lock with "L" and reads the code at position 10: -2 while the window
    // holds it, 0 when it was free. A lock obtained is returned with "B", otherwise the probe
    // itself would keep the window from taking the draft again further down.
    auto lockFromOther = [&] {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = 3392;
        q.args = {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("L"), -100000, 115, draft,
                  QString(), QString(), QVariant(), QString(), 0};
        const wire::Reply r = other.call(q);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const int code = r.args.value(10).toInt();
        if (code == 0) { // give it back at once
            q.args[2] = QStringLiteral("B");
            other.call(q);
        }
        return code;
    };

    // A plain pointer, because close() further down deletes the window.
    auto* f = open(115, draft, QLatin1Char('B'), QLatin1Char('E'));
    // A negative id and an empty holder mean that this window has the lock and nobody else is
    // named as having it.
    EXPECT_LT(f->EditLockID, 0);
    EXPECT_TRUE(f->EditLockHolder.isEmpty());
    EXPECT_EQ(lockFromOther(), -2);
    // Stepping to a new bill gives the draft up.
    f->tbLastClick(0);
    EXPECT_EQ(f->BillID, 0);
    EXPECT_EQ(lockFromOther(), 0);
    // Stepping back to the draft has to take the lock anew, not just load the bill.
    f->tbLastClick(3);
    EXPECT_EQ(f->BillID, draft);
    EXPECT_EQ(lockFromOther(), -2);
    f->close(); // deleted on close
    // The deletion is only queued by close(); it is carried out here, so that the lock is checked
    // after the window has really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lockFromOther(), 0);
}

// Counts the dialogs that the filter and the column set-up bring up, for several bill states and
// rights.
TEST_F(BaseBillFormTest, FilterAndSetUpDialogsFollowStateAndRights)
{
    const int posted = addBill(2, QStringLiteral("P1"));
    const int draft = addBill(1, QStringLiteral("D1"));
    QStringList dialogs;
    // Notes the class of each grid dialog and rejects it, so none is shown and waited for.
    const TGridDialogHook previous = SetGridDialogHook([&](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    struct Case {
        const char* what;
        int billId;
        QChar state;
        bool filter; // else the column set-up
        QString rights; // empty: the administrator
        int shown;
    };
    // The filter opens for a posted bill and stays shut for drafts and new bills. The column
    // set-up depends on the rights instead: the administrator gets it, a user holding just the two
    // listed pairs does not.
    const Case cases[] = {
        {"filter of a draft", draft, 'B', true, {}, 0},
        {"filter of a new bill", 0, 'B', true, {}, 0},
        {"filter of a posted bill", posted, 'D', true, {}, 1},
        {"set-up with the right", draft, 'B', false, {}, 1},
        {"set-up without the right", draft, 'B', false, rightsText({{115, 1}, {558, 1}}), 0},
    };
    for (const Case& c : cases) {
        // The window is opened as the administrator and the user is switched afterwards, so the
        // restricted rights bear on the click alone and not on the opening.
        LoginContext().UserID = QStringLiteral("00000");
        std::unique_ptr<TestBillForm> f(open(115, c.billId, c.state, QLatin1Char('I')));
        if (!c.rights.isEmpty()) {
            LoginContext().UserID = QStringLiteral("00001");
            LoginContext().RightsText = c.rights;
        }
        // Cleared after the opening, so that only dialogs caused by the click are counted.
        dialogs.clear();
        // Agrees to whatever the command asks or tells, so a message cannot hold up the run.
        ScopedMessagePrompt prompt([](const QString&, const QString&, const QString&, const QString&,
                                      const QString&) { return QStringLiteral("myok"); });
        if (c.filter)
            f->tbFiltrateClick();
        else
            f->tbSetupClick();
        EXPECT_EQ(dialogs.size(), c.shown) << c.what << " " << dialogs.join(QLatin1Char(',')).toStdString();
    }
    // The hook in place refers to the local list, so the former one has to return before the test
    // ends.
    SetGridDialogHook(previous);
}

// For type 240 the grid must still have the full number of logical columns, and a value written
// through a logical number must be found there again.
TEST_F(BaseBillFormTest, TypeWithoutColumnsLeavesAUsableGrid)
{
    std::unique_ptr<TestBillForm> f(open(240, 0, QLatin1Char('B'), QLatin1Char('E')));
    EXPECT_EQ(f->MainGrid->ColCount(), ycb::bills::BillColumnCount());
    f->MainGrid->SetGridCell(BillColumn(17), 1, QStringLiteral("2"));
    EXPECT_EQ(cell(f.get(), 17, 1), QStringLiteral("2"));
}

TEST_F(BaseBillFormTest, NewBillPastTheNewestNeedsTheEntryRight)
{
    const int p1 = addBill(2, QStringLiteral("P1"));
    // The two pairs are enough to open the posted bill; the right to enter bills is missing.
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rightsText({{115, 1}, {558, 1}});
    std::unique_ptr<TestBillForm> f(open(115, p1, QLatin1Char('D'), QLatin1Char('I')));
    ScopedMessageAnswers answers;
    // P1 is the newest bill, so "next" would open a new one. The refusal has to come before
    // anything is cleared: the window still shows P1 afterwards.
    f->tbLastClick(0);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("你没有录入单据的权限，请与管理员联系！")});
    EXPECT_EQ(f->BillID, p1);
}

// The bill dated 2026-12-01 is the last posting; the window's date is moved around it and
// CheckBeforePost called directly, with no save behind it.
TEST_F(BaseBillFormTest, PostDateCheckAsksFromSevenDaysOn)
{
    addBill(2, QStringLiteral("P1"), 1, QStringLiteral("2026-12-01"));
    SetSysOption(32, true);
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    struct Case {
        const char* date;
        const char* answer;
        bool asked;
        bool goesOn;
    };
    // 2026-12-08 is 7 days after the last posting and asks; 2026-12-07 is 6 days after and does
    // not, nor does a date before it. The cases without a question carry "mycancel", so a question
    // that did appear would stop the check and fail the case.
    const Case cases[] = {
        {"2026-12-08", "mycancel", true, false},
        {"2026-12-08", "myok", true, true},
        {"2026-12-07", "mycancel", false, true},
        {"2026-11-20", "mycancel", false, true},
    };
    for (const Case& c : cases) {
        f->edtBillDate->setText(QLatin1String(c.date));
        ScopedMessageAnswers answers({QLatin1String(c.answer)});
        EXPECT_EQ(f->CheckBeforePost(QString()), c.goesOn) << c.date;
        // The first entry is read below, so a missing question has to end the test here.
        ASSERT_EQ(answers.shown().size(), c.asked ? 1 : 0) << c.date;
        if (c.asked) {
            EXPECT_EQ(answers.shown()[0].text,
                      QStringLiteral("这张单据的日期比上次的过账日期超过7天，是否还要继续过账？"));
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
            // The prompt must start on the cancelling button, so that confirming without reading
            // does not post.
            EXPECT_EQ(answers.shown()[0].defaults, QStringLiteral("initiatcancel"));
        }
    }
}

// Sets the number of one open window to a posted one and gives each of the three answers in turn.
TEST_F(BaseBillFormTest, DuplicateNumberOffersANewOne)
{
    // Yes draws a new number, so the format is fixed to four digits for the pattern tested below.
    exec(QStringLiteral("DELETE FROM AAAAABQ WHERE BillType = 115"));
    exec(QStringLiteral("INSERT INTO AAAAABQ(BillType, SNFormat) VALUES(115, '[0000]')"));
    addBill(2, QStringLiteral("XS-1"));
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    struct Case {
        const char* number;
        QMessageBox::StandardButton answer;
        bool asked;
        bool goesOn;
        bool renumbered;
    };
    // No keeps the number and goes on, Cancel keeps it and stops. Yes puts in a new number and
    // stops as well, so this run does not post under it. A free or an empty number raises no
    // question; the Cancel listed there would show up as a stop.
    const Case cases[] = {
        {"XS-1", QMessageBox::No, true, true, false},
        {"XS-1", QMessageBox::Cancel, true, false, false},
        {"XS-1", QMessageBox::Yes, true, false, true},
        {"XS-7", QMessageBox::Cancel, false, true, false},
        {"", QMessageBox::Cancel, false, true, false},
    };
    for (const Case& c : cases) {
        // Set again in each round, because the Yes case leaves another number in the field.
        f->edtBillNumber->setText(QLatin1String(c.number));
        QuestionAnswers questions({c.answer});
        EXPECT_EQ(f->CheckBeforePost(QString()), c.goesOn) << c.number << " " << int(c.answer);
        EXPECT_EQ(questions.shown.size(), c.asked ? 1 : 0) << c.number;
        if (c.asked)
            EXPECT_EQ(questions.shown.value(0),
                      QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？"));
        if (c.renumbered) // a freshly drawn number of the type's pattern
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}$")).match(f->edtBillNumber->text()).hasMatch())
                << f->edtBillNumber->text().toStdString();
        else
            EXPECT_EQ(f->edtBillNumber->text(), QLatin1String(c.number));
    }
    // Order bills go on without asking.
    f->BillType = 114;
    f->edtBillNumber->setText(QStringLiteral("XS-1"));
    // No answers are given: a box would still be recorded in `shown` and fail the check below.
    QuestionAnswers none({});
    EXPECT_TRUE(f->CheckBeforePost(QString()));
    EXPECT_TRUE(none.shown.isEmpty());
}

// Feeds card data through the static lookup and checks the answer, the message and the partner
// that CheckBillBeforeSave leaves.
TEST_F(BaseBillFormTest, StoredValueCardChecksStopTheSaveWithTheirMessages)
{
    SetSysOption(72, true);
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    f->ClientID = QStringLiteral("C1");
    // No card command on this window: the checks meet the card the lookup gives.
    f->tbMemberCard->setVisible(false);
    struct Case {
        const char* what;
        // Built by position. The first two flags say whether the card was found and whether it is
        // a stored-value card; the last member is the holder compared with the bill's partner.
        TfrmBaseBillForm::TCardInfo card;
        QChar kind;
        const char* answer;
        bool stops;
        const char16_t* message;
        const char* clientAfter;
    };
    // The cases share one window and build on each other: "holder taken" changes the partner from
    // C1 to C2, and for that reason "own card" with holder C2 passes without a question.
    const Case cases[] = {
        {"unknown card", {}, 'A', "myok", true, u"不能找到会员卡,请核实！", "C1"},
        {"not a stored-value card", {true, false}, 'A', "myok", true, u"该卡不是储值卡，不能自动付款！", "C1"},
        {"holder refused", {true, true, 10, 0, QStringLiteral("C2")}, 'A', "mycancel", true,
         u"储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！", "C1"},
        {"holder taken", {true, true, 10, 0, QStringLiteral("C2")}, 'A', "myok", false,
         u"储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！", "C2"},
        {"own card", {true, true, 10, 0, QStringLiteral("C2")}, 'P', "myok", false, nullptr, "C2"},
    };
    for (const Case& c : cases) {
        // The card is copied into the lookup, which remains installed after the round and its loop
        // variable are over.
        TfrmBaseBillForm::MemberCardLookup() = [card = c.card](const QString&) { return card; };
        ScopedMessageAnswers answers({QLatin1String(c.answer)});
        // True means stop here, the reverse of CheckBeforePost, where true means go on.
        EXPECT_EQ(f->CheckBillBeforeSave(c.kind), c.stops) << c.what;
        if (c.message)
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.message)}) << c.what;
        else
            EXPECT_TRUE(answers.texts().isEmpty()) << c.what;
        EXPECT_EQ(f->ClientID, QLatin1String(c.clientAfter)) << c.what;
    }
    // Purchases are not paid by card.
    f->BillType = 112;
    // With an empty lookup, as with no card, a purchase must pass without any message.
    TfrmBaseBillForm::MemberCardLookup() = {};
    ScopedMessageAnswers answers;
    EXPECT_FALSE(f->CheckBillBeforeSave(QLatin1Char('A')));
    EXPECT_TRUE(answers.texts().isEmpty());
}

TEST_F(BaseBillFormTest, SaveRunsTheHooksInOrderAndReportsFailures)
{
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    // A line needs both its BillRows entry and its grid cell; the two rows give the two "rekey"
    // entries expected below.
    for (int row : {1, 2}) {
        f->BillRows[size_t(row)].SelfID = QStringLiteral("00008");
        f->MainGrid->SetGridCell(BillColumn(2), row, QStringLiteral("螺丝"));
    }
    QList<std::pair<int, int>> notices;
    // Stands for the listener that is told about a saved bill; type and action are kept for the
    // check at the end of each round.
    f->OnBillChanged = [&](TfrmBaseBillForm*, int type, int opened, int action) {
        notices.append({type, action});
        EXPECT_EQ(opened, 0);
    };
    struct Case {
        const char* what;
        int saveAction;
        int refusedRow;  // 0: every line is stored
        int postCode;
        int result;
        QStringList calls;
        const char16_t* caption; // of the one message, or none
    };
    // The hooks run as extras, one rekey for each stored line, saved, then posted. Refusing row 2
    // ends the run after "rekey 700 1 1", with neither "saved" nor "posted". A refused post comes
    // after "saved" and calls the failure hook with the code.
    const Case cases[] = {
        {"post", 1, 0, 0, 700, {"extras 700", "rekey 700 1 1", "rekey 700 2 2", "saved 700", "posted 700"}, nullptr},
        {"draft", 2, 0, 0, 700, {"extras 700", "rekey 700 1 1", "rekey 700 2 2", "saved 700"}, nullptr},
        {"refused line", 1, 2, 0, -1, {"extras 700", "rekey 700 1 1"}, u"保存错误"},
        {"refused post", 1, 0, -1, -1, {"extras 700", "rekey 700 1 1", "rekey 700 2 2", "saved 700", "failed -1"}, u"过账错误"},
    };
    for (const Case& c : cases) {
        f->calls.clear();
        notices.clear();
        TfrmBaseBillForm::TBillSaveSteps steps;
        // Gives each save the id 700, which the hooks and the result must then carry.
        steps.saveMaster = [](int) { return 700; };
        // Returns the row number as the line's id, hence equal numbers in "rekey 700 2 2"; a
        // negative value refuses the line.
        steps.saveLine = [&](int, int row) { return row == c.refusedRow ? -1 : row; };
        // A post reports details in `values` besides its code; the first one here is the goods
        // concerned.
        steps.post = [&](int, QStringList& values) {
            values = QStringList{QStringLiteral("00008"), QString(), QString(), QString()};
            return c.postCode;
        };
        ScopedMessageAnswers answers;
        EXPECT_EQ(f->RunSaveProtocol(c.saveAction, steps), c.result) << c.what;
        EXPECT_EQ(f->calls, c.calls) << c.what;
        if (c.caption) {
            ASSERT_EQ(answers.shown().size(), 1) << c.what;
            EXPECT_EQ(answers.shown()[0].caption, QString::fromUtf16(c.caption)) << c.what;
        } else {
            EXPECT_TRUE(answers.shown().isEmpty()) << c.what;
        }
        const bool saved = c.result > 0;
        // The listener hears of a successful save once and of a failed one not at all. The action
        // it gets is the save action, 1 for a post and 2 for a draft.
        EXPECT_EQ(notices.size(), saved ? 1 : 0) << c.what;
        if (saved)
            EXPECT_EQ(notices[0], std::make_pair(115, c.saveAction)) << c.what;
    }
    // A refused line of a new bill names the reason (the header the steps claim to store is
    // discarded here).
    f->BillID = 0;
    TfrmBaseBillForm::TBillSaveSteps steps;
    steps.saveMaster = [](int) { return 700; };
    steps.saveLine = [](int, int) { return -1; };
    ScopedMessageAnswers answers;
    // Copied as a whole before one member is replaced, so the original set can be put back.
    const ycb::bills::ErrorReportHooks hooks = ycb::bills::ErrorHooks();
    // There is no header 700 in the database to discard, so the answer "removed" is given
    // directly; the message text depends on it.
    ycb::bills::ErrorHooks().discard = [](ycb::bills::SaveDiscard, int, int) { return ycb::bills::Discarded::Removed; };
    f->RunSaveProtocol(2, steps);
    ycb::bills::ErrorHooks() = hooks;
    // The lines are separated by a carriage return alone, and the text ends with one.
    EXPECT_EQ(answers.texts().value(0),
              QStringLiteral("在保存单据时发生下列错误，不能保存。\r错误类型：保存单据行失败！\r"))
        << answers.texts().value(0).toStdString();
}

// Sets id, state and rights on one open window; the bill with id 5 is not loaded, since the check
// works on the window's own fields.
TEST_F(BaseBillFormTest, PrintRightFollowsTheBillState)
{
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    LoginContext().UserID = QStringLiteral("00001");
    struct Case {
        const char* what;
        int billId;
        QChar state;
        QString rights;
        bool allowed;
    };
    // Two rights are needed together: kind 5 of the bill type, and 556 for a draft or 557 for a
    // posted bill. Neither of 556 and 557 stands in for the other, and 556 alone does not cover a
    // new bill either.
    const Case cases[] = {
        {"draft with 556", 5, 'B', rightsText({{556, 1}, {115, 5}}), true},
        {"draft with 557 only", 5, 'B', rightsText({{557, 1}, {115, 5}}), false},
        {"posted with 557", 5, 'D', rightsText({{557, 1}, {115, 5}}), true},
        {"new bill with 556 only", 0, 'B', rightsText({{556, 1}, {115, 5}}), false},
        {"posted without the type's print right", 5, 'D', rightsText({{557, 1}}), false},
    };
    for (const Case& c : cases) {
        LoginContext().RightsText = c.rights;
        f->BillID = c.billId;
        f->BillState = c.state;
        ScopedMessageAnswers answers;
        EXPECT_EQ(f->PrintPopupMenuBeforePrint(), c.allowed) << c.what;
        // Each refusal gives the same single message, whichever of the two rights is missing; a
        // permitted print gives none.
        EXPECT_EQ(answers.texts(),
                  c.allowed ? QStringList()
                            : QStringList{QStringLiteral("您没有打印草稿或打印单据的权限，请与管理员联系!")})
            << c.what;
    }
}

// Deletes the middle one of three lines and checks that grid and BillRows move together.
TEST_F(BaseBillFormTest, DeletingALinePacksTheLinesAndRefreshesTotals)
{
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    const char* names[] = {"甲", "乙", "丙"};
    // Each line is entered in both places, with amounts of 10, 20 and 30 in three amount columns,
    // so the totals show which line went.
    for (int row = 1; row <= 3; ++row) {
        f->BillRows[size_t(row)].SelfID = QString::number(row);
        f->MainGrid->SetGridCell(BillColumn(1), row, QString::number(row));
        f->MainGrid->SetGridCell(BillColumn(2), row, QString::fromUtf8(names[row - 1]));
        f->MainGrid->SetGridCell(BillColumn(21), row, QString::number(row * 10));
        f->MainGrid->SetGridCell(BillColumn(24), row, QString::number(row * 10));
        f->MainGrid->SetGridCell(BillColumn(28), row, QString::number(row * 10));
    }
    // The command works on the current row.
    f->MainGrid->SetRow(2);
    f->nMenuDeleteRowClick();
    EXPECT_EQ(cell(f.get(), 2, 1), QStringLiteral("甲"));
    // The third line moves up into row 2 and leaves row 3 empty, so no gap remains between the
    // lines.
    EXPECT_EQ(cell(f.get(), 2, 2), QStringLiteral("丙"));
    EXPECT_TRUE(cell(f.get(), 2, 3).isEmpty());
    // BillRows must shift by the same step; otherwise row 2 would show the name of one goods and
    // carry the id of another.
    EXPECT_EQ(f->BillRows[2].SelfID, QStringLiteral("3"));
    EXPECT_FALSE(f->BillRows[3].isUsed());
    // 10 + 30 = 40: the total is recalculated by the deletion itself, without a further call.
    EXPECT_DOUBLE_EQ(f->AmountTotal, 40);
    EXPECT_DOUBLE_EQ(f->TotalWithTax, 40);
}

// Opens a posted bill in the two modes that do their work and close the window again.
TEST_F(BaseBillFormTest, PrintAndGetWindowsCloseAfterOpening)
{
    const int posted = addBill(2, QStringLiteral("XS-1"));
    // Printing is refused here (no print right), so nothing reaches a printer.
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rightsText({{115, 1}, {558, 1}});
    const struct {
        QChar mode;
        QStringList messages;
    } cases[] = {
        {'G', {}},
        {'P', {QStringLiteral("您没有打印草稿或打印单据的权限，请与管理员联系!")}},
    };
    for (const auto& c : cases) {
        ScopedMessageAnswers answers;
        // Built by hand instead of through open(), because the window deletes itself; the QPointer
        // turns null when that happens and can be tested without touching freed memory.
        QPointer<TestBillForm> f = new TestBillForm;
        f->FormCreate();
        // False tells the caller that no window was left open.
        EXPECT_FALSE(f->OpenBillWindow(115, posted, QLatin1Char('D'), c.mode));
        // Carries out the queued deletion, after which the pointer must be null. Mode 'P' has to
        // get here too, although its printing was refused.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << char(c.mode.unicode());
        EXPECT_EQ(answers.texts(), c.messages) << char(c.mode.unicode());
    }
}

// Calls AfterPostBill on a loaded draft as if it had just been posted under another id, and looks
// for the draft in the table.
TEST_F(BaseBillFormTest, PostingALoadedDraftRemovesTheDraft)
{
    struct Case {
        bool option85;
        const char* answer;
        bool removed;
    };
    // Without option 85 the draft goes without a question. With it the user is asked, and
    // cancelling keeps the draft while the bill still counts as posted.
    const Case cases[] = {{false, "", true}, {true, "myok", true}, {true, "mycancel", false}};
    for (const Case& c : cases) {
        // A new draft for each round, since the round before may have removed its own.
        const int draft = addBill(1, QStringLiteral("D1"));
        SetSysOption(85, c.option85);
        std::unique_ptr<TestBillForm> f(open(115, draft, QLatin1Char('B'), QLatin1Char('E')));
        ScopedMessageAnswers answers({QLatin1String(c.answer)});
        // draft + 100 stands for the id of the posted bill; no such bill exists, and the window
        // takes over the number it is given.
        EXPECT_EQ(f->AfterPostBill(draft + 100), 0);
        EXPECT_EQ(f->BillID, draft + 100);
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("已过账"));
        EXPECT_EQ(answers.texts(), c.option85 ? QStringList{QStringLiteral("过账后删除草稿单据吗？")} : QStringList());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = %1").arg(draft)).toInt(),
                  c.removed ? 0 : 1) << c.option85 << c.answer;
    }
    // TearDown does not reset this option.
    SetSysOption(85, false);
}

// Reads back the log entry written when a window opens.
TEST_F(BaseBillFormTest, WorkLogNamesHowTheBillWasOpened)
{
    const int posted = addBill(2, QStringLiteral("P1"));
    const int draft = addBill(1, QStringLiteral("D1"));
    // Switched on after the two bills are in place, since the entries wanted here are those of the
    // windows.
    WorkLogState().Enabled = true;
    const struct {
        int billId;
        QChar state;
        const char16_t* action;
    } cases[] = {{0, 'B', u"新建"}, {draft, 'B', u"编辑"}, {posted, 'D', u"打开"}};
    for (const auto& c : cases) {
        // Emptied before each opening, so the row read afterwards belongs to this window.
        exec(QStringLiteral("DELETE FROM SRV_WorkLog"));
        // The mode is 'E' each time, so the word in the log can only follow from id and state: 新建
        // for id 0, 编辑 for the draft, 打开 for the posted bill.
        std::unique_ptr<TestBillForm> f(open(115, c.billId, c.state, QLatin1Char('E')));
        EXPECT_EQ(scalar(QStringLiteral("SELECT ModuleEvent FROM SRV_WorkLog")).toString(),
                  QString::fromUtf16(c.action)) << c.billId;
        EXPECT_TRUE(scalar(QStringLiteral("SELECT WorkContent FROM SRV_WorkLog")).toString().contains(
            QStringLiteral("，编号") + f->edtBillNumber->text()));
    }
    // The log state is shared by the program, so it is turned off again for the tests that follow.
    WorkLogState().Enabled = false;
}

// Takes the general right to edit the grid away and grants parts of it, one at a time.
TEST_F(BaseBillFormTest, PartialEditSchemeOpensOnlyTheAllowedColumns)
{
    std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
    struct Case {
        const char* what;
        bool qty, price, position;
        QList<int> editable;
    };
    // The numbers are logical columns. Each flag opens its own group, and the groups do not
    // overlap.
    const Case cases[] = {
        {"price only", false, true, false, {20}},
        {"positions only", false, false, true, {4, 5}},
        {"quantity and batch", true, false, false, {11, 12, 13, 14, 17, 51, 52, 53}},
    };
    for (const Case& c : cases) {
        f->CanEditGrid = false;
        f->CanEditQty = c.qty;
        f->CanEditPrice = c.price;
        f->CanEditPosition = c.position;
        // Applies the flags set above, so it has to follow them; false asks for an editable bill,
        // within what the flags allow.
        f->SetBillReadOnly(false);
        // Goes through the whole range of logical columns, so a column opened by mistake fails as
        // surely as one wrongly left shut.
        for (int k = 1; k < ycb::bills::kBillLogicalColumns; ++k) {
            const bool ro = f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(BillColumn(k)))->ReadOnly();
            EXPECT_EQ(ro, !c.editable.contains(k)) << c.what << " column " << k;
        }
        EXPECT_TRUE(f->MainGrid->Options().has(goEditing)) << c.what;
    }
    // With no part granted, the same call must turn the grid into one that selects rows and does
    // not edit.
    f->CanEditQty = f->CanEditPrice = f->CanEditPosition = false;
    f->SetBillReadOnly(false);
    EXPECT_TRUE(f->MainGrid->Options().has(goRowSelect));
    EXPECT_FALSE(f->MainGrid->Options().has(goEditing));
}

// Sets the two size parameters and counts the rows of windows opened afterwards.
TEST_F(BaseBillFormTest, RowCapacityAndMemoGridFollowTheParameters)
{
    struct Case {
        const char* rowCount;
        const char* memoRows;
        int gridRows;
        bool memoShown;
        int memoGridRows;
    };
    // A row count of 200 gives 201 grid rows with the heading; text that is not a number and an
    // empty value both fall back to 50 lines, 51 rows. The memo grid also has one row more than
    // its parameter, 25 giving 26, and 0 hides it.
    const Case cases[] = {
        {"abc", "0", 51, false, 0},
        {"200", "25", 201, true, 26},
        {"", "3", 51, true, 4},
    };
    for (const Case& c : cases) {
        // Empties what the round before, or the login, left in the cache; the entries set next are
        // then the ones the window reads.
        ClearSysParamCache();
        SetSysParamEntry(0, QStringLiteral("BillRowCount"), QLatin1String(c.rowCount));
        SetSysParamEntry(1, QStringLiteral("MemoGridRowCount"), QLatin1String(c.memoRows));
        std::unique_ptr<TestBillForm> f(open(115, 0, QLatin1Char('B'), QLatin1Char('E')));
        EXPECT_EQ(f->MainGrid->RowCount(), c.gridRows) << c.rowCount;
        // The rows kept in memory must grow with the grid, as both are addressed by the same row
        // number.
        EXPECT_EQ(int(f->BillRows.size()), c.gridRows) << c.rowCount;
        EXPECT_EQ(f->MemoTextGrid->isVisibleTo(f.get()), c.memoShown) << c.memoRows;
        if (c.memoShown) {
            EXPECT_EQ(f->MemoTextGrid->RowCount(), c.memoGridRows) << c.memoRows;
            EXPECT_EQ(f->MemoTextGrid->GetCells(1, 0), QStringLiteral("　1"));
        }
        // The memo grid belongs to sales issues and returns only.
        std::unique_ptr<TestBillForm> purchase(open(112, 0, QLatin1Char('B'), QLatin1Char('E')));
        EXPECT_FALSE(purchase->MemoTextGrid->isVisibleTo(purchase.get()));
    }
    // The entries set here must not reach the next test.
    ClearSysParamCache();
}

// Checks the start of the summary line for a bill whose first goods and partner both have names in
// the tables.
TEST_F(BaseBillFormTest, SummaryNamesTheFirstWareThePartnerAndTheHandler)
{
    // addBill stores the partner as 'C1'; the summary needs a row with that id to show the name
    // 客户一.
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('C1', '00000', 'C1', '客户一')"));
    const int posted = addBill(2, QStringLiteral("P1"));
    std::unique_ptr<TestBillForm> f(open(115, posted, QLatin1Char('D'), QLatin1Char('I')));
    // With no handler set, the text has to begin directly with 销售. The summary is not tied to the
    // field, so it is rebuilt by the next call.
    f->PersonID.clear();
    f->UpdateBillSummary();
    EXPECT_TRUE(f->lblSummary->text().startsWith(QStringLiteral("销售【螺丝】等给【客户一】:")))
        << f->lblSummary->text().toStdString();
}

// Exports a posted bill through the real command, with the file dialog answered by a hook.
TEST_F(BaseBillFormTest, HtmlExportWritesTheLinesWhereTheDialogSays)
{
    const int posted = addBill(2, QStringLiteral("P1"));
    std::unique_ptr<TestBillForm> f(open(115, posted, QLatin1Char('D'), QLatin1Char('I')));
    const QString target = dir.filePath(QStringLiteral("bill.htm"));
    // The written file is not opened on the desktop here.
    const TGridOpenHook previousOpen = SetGridOpenHook([](const QString&) { return true; });
    QStringList said;
    // Collects what the grid tools announce; the list is counted over all three cases, of which
    // one writes a file.
    const TGridMessageHook previousMessage = SetGridMessageHook([&said](const QString&, const QString& text, TGridMsgKind, bool) {
        said << text;
        return false; // not opened
    });
    struct Case {
        const char* what;
        bool confirm;
        QString rights; // empty: the administrator
        bool written;
    };
    // The case with restricted rights has to stay last, because the user is not switched back
    // inside the loop.
    const Case cases[] = {
        {"confirmed", true, {}, true},
        {"cancelled", false, {}, false},
        {"without the export right", true, rightsText({{115, 1}}), false},
    };
    for (const Case& c : cases) {
        // A file left by an earlier case would make a later one look as if it had written
        // something.
        QFile::remove(target);
        if (!c.rights.isEmpty()) {
            LoginContext().UserID = QStringLiteral("00001");
            LoginContext().RightsText = c.rights;
        }
        // In the case "cancelled" the hook leaves the dialog without choosing a name, and the
        // export must then write nothing.
        ScopedModalHook hook([&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            if (!dialog || !c.confirm)
                return;
            dialog->selectFile(target);
            d.accept(); // through QDialog: the file dialog checks the chosen name first
        });
        // Returns the name of the written file, or an empty text when none was written.
        const QString written = f->mSaveToHTMLClick();
        EXPECT_EQ(!written.isEmpty(), c.written) << c.what;
        EXPECT_EQ(QFile::exists(target), c.written) << c.what;
        if (c.written) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("螺丝"))) << c.what;
        }
    }
    // Both hooks are global, and the message hook refers to the local list, so the former ones are
    // put back before it goes.
    SetGridOpenHook(previousOpen);
    SetGridMessageHook(previousMessage);
    EXPECT_EQ(said.size(), 1) << "the written file is announced once";
}

} // namespace

// ---- related-report menus of the goods cells and the header things

namespace {

// Records every opener call of the named reports while installed.
class RecordedReportOpeners {
public:
    // Each opener captures `this`, so the recorder must not be moved and must outlive the calls;
    // the destructor takes the openers out again.
    explicit RecordedReportOpeners(QStringList names) : m_names(std::move(names))
    {
        for (const QString& n : m_names)
            ycb::bills::SetRelatedReportOpener(n, [this](const ycb::bills::RelatedReportCall& c) { calls.push_back(c); });
    }
    // Installs empty openers and not the former ones, so after the recorder has gone these names
    // have no opener.
    ~RecordedReportOpeners()
    {
        for (const QString& n : m_names)
            ycb::bills::SetRelatedReportOpener(n, {});
    }
    // The calls in the order they came. Tests clear the list between cases and expect one entry
    // each.
    std::vector<ycb::bills::RelatedReportCall> calls;

private:
    QStringList m_names;
};

// With these installed, a case of the tag tables finds its opener and is recorded instead of
// opening a window.
const QStringList kEveryRelatedOpener = {
    "ShowWareShelfLife", "ShowStockStatus", "ShowStockWareDistribute", "ShowLendBorrowStock", "ShowWarePriceManage",
    "ShowStockCheckSheet", "ShowWareCustomerPrice", "ShowWareMultiNumber", "ShowStockWarning", "ShowWareSerialNo",
    "ShowWareSaleStatList", "ShowSellAndBuyAnalyse", "ShowGoodsSaleStat", "ShowWareChangeList", "ShowSaleRanking",
    "ShowWareWorkingDayReport", "ShowBillStatistics", "ShowConsignmentSettleStat", "ShowVirtualStock",
    "ShowConsignmentStock", "ShowSerialNoStatus", "ShowWarePriceWave", "ShowSellWasteBook", "ShowSaleDistributeStat",
    "ShowStockColorSizeDistribute", "ShowFareCourse", "ShowDraftBills", "ShowClientProfitStat",
    "ShowSalePreferentialStat", "ShowAccountAging", "ShowClientReceiveAnalyse", "ShowClientReceivePay",
    "ShowComeAndGoAnalyse", "ShowPersonnelReceivePay", "ShowPersonnelChargeStat", "ShowDepartmentSaleStat",
    "ShowDepartmentFareDetail"};

// Separators have no caption to compare and would add empty entries, so they are skipped.
QStringList menuCaptions(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Finds an item by its exact caption, the first if there were two; null when the menu does not
// list it, so a caller that uses the result directly relies on the item being there.
QAction* menuItem(const QMenu* m, const QString& caption)
{
    for (QAction* a : m->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

// Runs menu tags without any menu or window and checks opener, right and arguments against a
// table.
TEST_F(BaseBillFormTest, RelatedReportTagsCallTheirOpenerWithTheTablesArguments)
{
    using ycb::bills::RelatedMenu;
    RecordedReportOpeners rec(kEveryRelatedOpener);
    ycb::bills::RelatedReportTarget ware;
    ware.billType = 115;
    ware.id = QStringLiteral("00008");
    ware.wareName = QStringLiteral("螺丝");
    ware.wareCode = QStringLiteral("W8");
    ware.clientId = QStringLiteral("C1");
    // A target that is not a goods needs type and id only, so the goods fields stay empty.
    auto thing = [](int billType, const QString& id) {
        ycb::bills::RelatedReportTarget t;
        t.billType = billType;
        t.id = id;
        return t;
    };
    // Same goods in a bill of another type, for the tags whose report depends on the bill type.
    auto wareOfType = [ware](int billType) {
        ycb::bills::RelatedReportTarget t = ware;
        t.billType = billType;
        return t;
    };
    struct Case {
        const char* name;
        RelatedMenu menu;
        int tag;
        ycb::bills::RelatedReportTarget target;
        QString opener;
        int right;
        QStringList args;
    };
    // One opener can serve several tags, told apart by argument and right: tags 4 and 36 both open
    // ShowLendBorrowStock, under 427 and 463. Tag 30 goes the other way and chooses by bill type:
    // 115 and 106 open ShowBillStatistics under 434 and 459, while 152 and 156 open
    // ShowConsignmentSettleStat.
    const std::vector<Case> cases = {
        {"stock status", RelatedMenu::Ware, 2, ware, "ShowStockStatus", 421, {"1", "K", "螺丝", "W8", "00008"}},
        {"lent goods", RelatedMenu::Ware, 4, ware, "ShowLendBorrowStock", 427, {"9999999999", "0", "00008"}},
        {"waiting repair", RelatedMenu::Ware, 36, ware, "ShowLendBorrowStock", 463, {"9999999997", "0", "00008"}},
        {"price tracking names the partner", RelatedMenu::Ware, 8, ware, "ShowWareCustomerPrice", 522, {"00008", "C1"}},
        {"lower alarm", RelatedMenu::Ware, 13, ware, "ShowStockWarning", 422, {"C", "1", "00008"}},
        {"goods summary under 421", RelatedMenu::Ware, 29, ware, "ShowWareSaleStatList", 421, {"A", "00008"}},
        {"bill statistics of a sale", RelatedMenu::Ware, 30, ware, "ShowBillStatistics", 434, {"115"}},
        {"bill statistics of type 106", RelatedMenu::Ware, 30, wareOfType(106), "ShowBillStatistics", 459, {"106"}},
        {"consignment settlement 152", RelatedMenu::Ware, 30, wareOfType(152), "ShowConsignmentSettleStat", 449, {"1"}},
        {"consignment settlement 156", RelatedMenu::Ware, 30, wareOfType(156), "ShowConsignmentSettleStat", 450, {"2"}},
        {"daily stat without an item", RelatedMenu::Ware, 19, ware, "ShowGoodsSaleStat", 445, {"M", "00008"}},
        {"partner profit", RelatedMenu::Client, 5, thing(115, "C1"), "ShowClientProfitStat", 433, {"B", "C1", "0", "00000"}},
        {"partner receivables", RelatedMenu::Client, 15, thing(115, "C1"), "ShowClientReceivePay", 438, {"B", "C1"}},
        {"aging", RelatedMenu::Client, 13, thing(115, "C1"), "ShowAccountAging", 447, {"101", "C1"}},
        {"handler sales", RelatedMenu::Employee, 3, thing(115, "E1"), "ShowClientProfitStat", 433, {"E", "E1", "0", "00000"}},
        {"warehouse ranking", RelatedMenu::Stock, 5, thing(115, "00009"), "ShowSaleRanking", 494, {"K", "00009"}},
        {"department expenses", RelatedMenu::Department, 3, thing(115, "D1"), "ShowDepartmentFareDetail", 452, {"D1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.calls.clear();
        ASSERT_TRUE(ycb::bills::RunRelatedReport(c.menu, c.tag, c.target));
        // The first call is read next, so a count other than one ends the test.
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].opener, c.opener);
        EXPECT_EQ(rec.calls[0].rightNo, c.right);
        EXPECT_EQ(rec.calls[0].args, c.args);
    }
    rec.calls.clear();
    // An unknown tag has to be reported as false and must not reach an opener.
    EXPECT_FALSE(ycb::bills::RunRelatedReport(RelatedMenu::Ware, 10, ware)) << "a tag outside the table does nothing";
    EXPECT_FALSE(ycb::bills::RunRelatedReport(RelatedMenu::Department, 4, thing(115, "D1")));
    EXPECT_TRUE(rec.calls.empty());
}

// Tag 101 opens the journal and 102 the drafts; both pass a filter instead of an id among the
// arguments.
TEST_F(BaseBillFormTest, RelatedJournalAndDraftsFilterByTheThingUnlessItIsBlank)
{
    using ycb::bills::RelatedMenu;
    RecordedReportOpeners rec({"ShowFareCourse", "ShowDraftBills"});
    struct Case {
        const char* name;
        RelatedMenu menu;
        int tag;
        QString id;
        QString opener;
        int right;
        QString mode;
        bool blank;
        QString ware, client, person, stock, branch;
        int filterType;
    };
    // The menu decides which filter field takes the id: goods, partner, handler, warehouse or
    // department, with the others left empty. An empty goods cell sets blankId and leaves even the
    // bill type at 0, so the list is not narrowed to 115.
    const std::vector<Case> cases = {
        {"journal of a goods", RelatedMenu::Ware, 101, "00008", "ShowFareCourse", 405, "O", false, "00008", "", "", "", "", 115},
        {"journal of an empty goods cell", RelatedMenu::Ware, 101, "", "ShowFareCourse", 405, "O", true, "", "", "", "", "", 0},
        {"drafts of a partner", RelatedMenu::Client, 102, "C1", "ShowDraftBills", 401, "1", false, "", "C1", "", "", "", 115},
        {"journal of a handler", RelatedMenu::Employee, 101, "E1", "ShowFareCourse", 405, "O", false, "", "", "E1", "", "", 115},
        {"drafts of a warehouse", RelatedMenu::Stock, 102, "00009", "ShowDraftBills", 401, "1", false, "", "", "", "00009", "", 115},
        {"journal of a department", RelatedMenu::Department, 101, "D1", "ShowFareCourse", 405, "O", false, "", "", "", "", "D1", 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.calls.clear();
        ycb::bills::RelatedReportTarget t;
        t.billType = 115;
        t.id = c.id;
        ASSERT_TRUE(ycb::bills::RunRelatedReport(c.menu, c.tag, t));
        ASSERT_EQ(rec.calls.size(), 1u);
        const auto& call = rec.calls[0];
        EXPECT_EQ(call.opener, c.opener);
        EXPECT_EQ(call.rightNo, c.right);
        // The mode is the one argument; the id must not appear here a second time.
        EXPECT_EQ(call.args, QStringList{c.mode});
        EXPECT_EQ(call.blankId, c.blank);
        EXPECT_EQ(call.filter.BillType, c.filterType);
        EXPECT_EQ(call.filter.WareID, c.ware);
        EXPECT_EQ(call.filter.ClientID, c.client);
        EXPECT_EQ(call.filter.PersonID, c.person);
        EXPECT_EQ(call.filter.StockID, c.stock);
        EXPECT_EQ(call.filter.BranchID, c.branch);
    }
}

// Switches to an ordinary user and checks that a missing right stops the report before its opener
// is called.
TEST_F(BaseBillFormTest, RelatedReportRefusedWithoutItsRightsOpensNothing)
{
    using ycb::bills::RelatedMenu;
    RecordedReportOpeners rec(kEveryRelatedOpener);
    ycb::bills::RelatedReportTarget ware;
    ware.billType = 115;
    ware.id = QStringLiteral("00008");
    struct Case {
        const char* name;
        int tag;
        QString rights;
        bool opens;
    };
    // Tag 29 needs 421, 431 and 432 together; with one of 431 and 421 missing it is refused. In
    // the last case the user holds 459, which serves bills of type 106, and that does not help
    // with a bill of type 115.
    const std::vector<Case> cases = {
        {"lent goods without 427", 4, rightsText({{421, 1}}), false},
        {"lent goods with 427", 4, rightsText({{427, 1}}), true},
        {"summary without 431", 29, rightsText({{421, 1}, {432, 1}}), false},
        {"summary without 421", 29, rightsText({{432, 1}, {431, 1}}), false},
        {"summary with all three", 29, rightsText({{421, 1}, {432, 1}, {431, 1}}), true},
        {"bill statistics without 434", 30, rightsText({{459, 1}}), false},
    };
    InstallMessageForms();
    LoginContext().UserID = QStringLiteral("00001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginContext().RightsText = c.rights;
        rec.calls.clear();
        ScopedMessageAnswers answers;
        EXPECT_EQ(ycb::bills::RunRelatedReport(RelatedMenu::Ware, c.tag, ware), c.opens);
        EXPECT_EQ(rec.calls.size(), c.opens ? 1u : 0u);
        // A message and an opened report exclude each other: one of the two must happen in each
        // case.
        EXPECT_EQ(answers.texts().isEmpty(), c.opens) << "a refusal says why";
    }
    // The user is switched back to the administrator the login started with.
    LoginContext().UserID = QStringLiteral("00000");
}

// Opens the menus as a user does and reads their items. Since an item needs an installed opener,
// the short list below also fixes which captions can appear.
TEST_F(BaseBillFormTest, RightClickMenusByCellKindListTheInstalledReports)
{
    const int posted = addBill(2, QStringLiteral("XS-9"));
    RecordedReportOpeners rec({"ShowStockStatus", "ShowLendBorrowStock", "ShowClientReceivePay", "ShowSaleRanking",
                               "ShowFareCourse", "ShowDraftBills", "ShowDepartmentFareDetail"});
    std::unique_ptr<TestBillForm> f(open(115, posted, QLatin1Char('D'), QLatin1Char('E')));
    f->show();
    ASSERT_EQ(f->ClientID, QStringLiteral("C1"));
    // addBill stores neither handler nor department, so both are put into the window for the
    // header menus further down.
    f->PersonID = QStringLiteral("E1");
    f->projectid = QStringLiteral("D1");

    // The code cell of the goods row, clicked as the user does.
    const QRect r = f->MainGrid->CellRect(1, 1);
    // The event carries the position inside the viewport and the same point on the screen; the
    // first finds the cell, the second places the menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, r.center(), f->MainGrid->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(f->MainGrid->viewport(), &click);
    QMenu* ware = f->RelatedReportMenu;
    ASSERT_NE(ware, nullptr);
    EXPECT_TRUE(ware->isVisible());
    // Eight items from five openers: ShowLendBorrowStock alone stands behind four of them, the
    // lent, borrowed, repaired and waiting goods.
    EXPECT_EQ(menuCaptions(ware), (QStringList{"商品库存状况", "借出商品状况", "借进商品状况", "商品销售排行榜", "维修商品库存",
                                               "待修商品库存", "经营历程查询", "草稿单据查询"}));
    menuItem(ware, QStringLiteral("商品库存状况"))->trigger();
    ASSERT_EQ(rec.calls.size(), 1u);
    // The menu takes the goods from the clicked row: name, code and id are those of the fixture's
    // screw.
    EXPECT_EQ(rec.calls[0].args, (QStringList{"1", "K", "螺丝", "W8", "00008"}));
    ware->hide();

    // A right click elsewhere in the grid keeps the row menu.
    QMenu* before = f->RelatedReportMenu;
    // Column 17 holds the quantity, a cell that names no goods.
    const QRect qty = f->MainGrid->CellRect(f->MainGrid->GetColByColIndex(BillColumn(17)), 1);
    QContextMenuEvent other(QContextMenuEvent::Mouse, qty.center(), f->MainGrid->viewport()->mapToGlobal(qty.center()));
    QApplication::sendEvent(f->MainGrid->viewport(), &other);
    // The pointer to the last report menu must not change, which shows that no new one was built
    // for this click.
    EXPECT_EQ(f->RelatedReportMenu, before);
    EXPECT_TRUE(f->GridPopupMenu->isVisible());
    f->GridPopupMenu->hide();

    struct Case {
        int headerTag;
        QStringList captions;
        QString clicked;
        QStringList args;
    };
    // The tags stand for partner, handler, warehouse and department. The first argument tells the
    // ranking reports apart, "E" for the handler and "K" for the warehouse; the id comes from the
    // bill shown.
    const std::vector<Case> cases = {
        {2, {"客户销售排行榜", "单位应收应付", "经营历程查询", "草稿单据查询"}, "单位应收应付", {"B", "C1"}},
        {4, {"职员销售排行榜", "经营历程查询", "草稿单据查询"}, "职员销售排行榜", {"E", "E1"}},
        {3, {"仓库销售排行榜"}, "仓库销售排行榜", {"K", "00009"}},
        {7, {"部门费用统计"}, "部门费用统计", {"D1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headerTag);
        rec.calls.clear();
        // Fetched directly instead of by a right click, so the header fields need not exist in
        // this window.
        QMenu* m = f->HeaderReportMenu(c.headerTag);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(menuCaptions(m), c.captions);
        menuItem(m, c.clicked)->trigger();
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].args, c.args);
    }
    EXPECT_EQ(f->HeaderReportMenu(6), nullptr) << "the account field has no report menu";
}

// Builds the goods menu under several industry codes and looks for the second distribution item.
TEST_F(BaseBillFormTest, ColourSizeDistributionItemShowsOnlyInTheApparelProfiles)
{
    LoginContext().UserID = QStringLiteral("00000");
    RecordedReportOpeners rec({"ShowStockWareDistribute", "ShowStockColorSizeDistribute"});
    // The code is a global setting, so it is kept and put back after the loop.
    const QString previous = AppInfo().IndustryCode;
    struct Case {
        const char* profile;
        bool shown;
    };
    // The comparison is exact: "FZ" shows the item and "fz" does not.
    const Case cases[] = {{"FZ", true}, {"MY", true}, {"", false}, {"YY", false}, {"SP", false}, {"fz", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        AppInfo().IndustryCode = QString::fromLatin1(c.profile);
        // Built without a parent, so the unique_ptr is its sole owner. The function passed last
        // supplies the goods the items work on.
        std::unique_ptr<QMenu> m(ycb::bills::BuildRelatedReportMenu(nullptr, ycb::bills::RelatedMenu::Ware, 115, [] {
            ycb::bills::RelatedReportTarget t;
            t.billType = 115;
            t.id = QStringLiteral("00008");
            return t;
        }));
        const QStringList expected = c.shown ? QStringList{"商品库存分布", "库存商品分布II"} : QStringList{"商品库存分布"};
        EXPECT_EQ(menuCaptions(m.get()), expected);
    }
    AppInfo().IndustryCode = previous;
    // The tag still dispatches, so a caller that holds the item opens the report.
    ycb::bills::RelatedReportTarget t;
    t.billType = 115;
    t.id = QStringLiteral("00008");
    // The profile governs whether the item is listed, not whether the tag works.
    EXPECT_TRUE(ycb::bills::RunRelatedReport(ycb::bills::RelatedMenu::Ware, 45, t));
    // The menus above were built but none of their items was triggered, so this is the first
    // recorded call.
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].args, (QStringList{"P", "00008"}));
}

// Follows one item the whole way, from the right click on the partner field to the rows of the
// real receivables window.
TEST_F(BaseBillFormTest, PartnerMenuOpensTheReceivablesOfTheBillsPartner)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('C1', '00000', 'KH1', '东方五金')"));
    const int posted = addBill(2, QStringLiteral("XS-7"));
    // The opener as the application installs it.
    ycb::bills::SetRelatedReportOpener(QStringLiteral("ShowClientReceivePay"), [](const ycb::bills::RelatedReportCall& c) {
        // The opener gets texts: the first character of the first argument is the mode and the
        // second argument the partner. at(0) needs a first argument that is not empty, which "B"
        // provides.
        ShowClientReceivePay(c.rightNo, c.args.value(0).at(0), c.args.value(1));
    });
    std::unique_ptr<TestBillForm> f(open(115, posted, QLatin1Char('D'), QLatin1Char('E')));
    // The test window has no partner field of its own, so one is added with tag 2, the tag of the
    // partner menu in the test above.
    TExEdit* partner = f->NewHeaderEdit(f.get(), "Client_Edit", 2, [](TExEdit*) {});
    ASSERT_NE(f->edtBillNumber, nullptr);
    EXPECT_EQ(f->edtBillNumber->contextMenuPolicy(), Qt::DefaultContextMenu) << "other fields keep the edit's own menu";
    f->show();
    // Sent to the edit itself; without the report menu the field would show its standard editing
    // menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), partner->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(partner, &click);
    QMenu* menu = f->RelatedReportMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* item = menuItem(menu, QStringLiteral("单位应收应付"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Taken out as soon as the item has run, so that a failing check below cannot leave it
    // installed.
    ycb::bills::SetRelatedReportOpener(QStringLiteral("ShowClientReceivePay"), {});
    QPointer<TfrmQueryClientReceivePay> shown;
    // The opener returns nothing, so the window is looked for among the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TfrmQueryClientReceivePay*>(w))
            shown = q;
    ASSERT_FALSE(shown.isNull());
    // Right, mode and partner are the values the tag table lists for "partner receivables", now
    // found in the opened window.
    EXPECT_EQ(shown->RightNo, 438);
    EXPECT_EQ(shown->Mode, QLatin1Char('B'));
    EXPECT_EQ(shown->FilterValue, QStringLiteral("C1"));
    bool listed = false;
    // Starts below the heading row and looks in each column, so the check does not depend on where
    // the partner's name is shown.
    for (int r = 1; r < shown->MainGrid->RowCount(); ++r)
        for (int c = 0; c < shown->MainGrid->ColCount(); ++c)
            listed = listed || shown->MainGrid->Cells(c, r) == QStringLiteral("东方五金");
    EXPECT_TRUE(listed) << "the window lists the bill's partner";
    // The window belongs to nobody here and is deleted while the client is still connected, before
    // TearDown stops it.
    delete shown.data();
}
