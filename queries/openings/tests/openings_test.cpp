// The opening windows driven as a user would against an in-process server while the opening is
// pending: a goods line entered in the opening stock list and read back in it, the batch list
// for batch-costed goods, the refusals for all warehouses and after the books were opened; the
// grid entry window saving its lines, refusing a half line and asking before it closes; the
// subjects' openings with their class sums, the refused rows, the trial balance and the capital
// check; the consignment openings per partner with their refusals and the cost by kind; the lent
// goods and the off-book openings entered in their partner's window, changed and deleted in
// their lists.
#include "tests/support/InProcessLogin.h"
#include "tests/support/SheetFile.h"

#include "bills/entry/checks/uEditCustomerPriceModify.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uBillInitLendBorrowBill.h"
#include "queries/openings/uBillInitReplaceBill.h"
#include "queries/openings/uBillInitStockWareBill.h"
#include "queries/openings/uEditStockNumberIni.h"
#include "queries/openings/uQueryIniDataImport.h"
#include "queries/openings/uQueryIniStockEntrust.h"
#include "queries/openings/uQueryStockWareInit.h"
#include "queries/openings/uQueryWareStockBorrow.h"
#include "queries/openings/uQueryWareStockReplace.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"

#include <QSet>
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uEditAccountIniQuantity.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "core/login/LoginContext.h"

#include <QtWidgets/QApplication>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Decodes a UTF-8 literal, so Chinese captions and messages can be written in place and compared
// with the text the windows show.
QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the dialogs in turn: a picker takes the given record, the opening value dialog the
// given quantity and amount, the amount box the given amount, the batch list is only counted.
// Message boxes go on to the answers installed after it.
class Dialogs {
public:
    // The handler tries the dialog types in turn and each branch ends the call. An empty queue
    // means reject, so a dialog the test did not prepare for ends as a cancel and stores nothing.
    // The handler holds a pointer to this object, which therefore must not be copied or moved
    // while the hook is in place.
    Dialogs()
        : m_hook([this](QDialog& d) {
              if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                  // One record is used up per picker. What is left in picks afterwards tells a
                  // test whether a picker came up at all.
                  if (picks.isEmpty())
                      return pick->reject();
                  pick->Picked = {picks.takeFirst()};
                  // Chosen is set along with Picked and the accept, so the dialog looks the same
                  // to its caller as after a user's choice.
                  pick->Chosen = true;
                  return pick->accept();
              }
              if (auto* value = dynamic_cast<TfrmEditCustomerPriceModify*>(&d)) {
                  ++valueDialogs;
                  // Noted before the queue is checked, so the serial text is recorded even when
                  // the test gives no values and the dialog is rejected.
                  serials << value->SerialText;
                  if (values.isEmpty())
                      return value->reject();
                  const auto [qty, amount] = values.takeFirst();
                  value->Edit3->setText(QString::number(qty));
                  value->Edit5->setText(QString::number(amount));
                  // Setting the text moves no focus, so the handler for leaving the amount field
                  // is called by hand before OK is pressed. With 4 and 100 entered, the list later
                  // shows a price of 25.
                  value->AmountExit();
                  return value->btnOKClick();
              }
              if (auto* box = dynamic_cast<TfrmEditAccountIniQuantity*>(&d)) {
                  if (amounts.isEmpty())
                      return box->reject();
                  box->SumTo_Edit->setText(QString::number(amounts.takeFirst()));
                  return box->OkActionExecute();
              }
              if (auto* line = dynamic_cast<TfrmEditStockNumberIni*>(&d)) {
                  // isVisibleTo asks whether the field is hidden inside its dialog, which has an
                  // answer even while the dialog itself is not on the screen.
                  consignDialogs << line->edtCostSumTo->isVisibleTo(line);
                  if (consigned.isEmpty())
                      return line->reject();
                  const QList<double> v = consigned.takeFirst();
                  // Each entry must hold four numbers in the order quantity, tax-inclusive amount,
                  // cost, tax rate. The cost is written even when its field is hidden, which is
                  // why the consigned-in case passes 0 there.
                  line->edtQuantity->setText(QString::number(v[0]));
                  line->edtTaxSumTo->setText(QString::number(v[1]));
                  line->edtCostSumTo->setText(QString::number(v[2]));
                  line->edtTax->setText(QString::number(v[3]));
                  line->btnOKClick();
                  // When the OK handler refuses the input, the dialog's result is not Accepted. It
                  // is then rejected here, so a refused line ends as a cancel instead of leaving
                  // the dialog open with the same wrong values.
                  if (line->result() != QDialog::Accepted)
                      line->reject();
                  return;
              }
              // Takes its quantity and cost price from the same queue as the off-book dialog
              // below; a test fills it for whichever of the two it is about to open.
              if (auto* lent = dynamic_cast<TfrmEditModifyIniStock*>(&d)) {
                  if (lines.isEmpty())
                      return lent->reject();
                  const auto [qty, price] = lines.takeFirst();
                  lent->edtQuantity->setText(QString::number(qty));
                  lent->Edit4->setText(QString::number(price));
                  lent->btnOKClick();
                  if (lent->result() != QDialog::Accepted)
                      lent->reject();
                  return;
              }
              if (auto* off = dynamic_cast<TfrmEditReplaceIniStock*>(&d)) {
                  if (lines.isEmpty())
                      return off->reject();
                  // This dialog gets the quantity alone; the second number of the pair is dropped,
                  // so {7, 0} means a quantity of 7.
                  off->Edit6->setText(QString::number(lines.takeFirst().first));
                  off->btnOKClick();
                  if (off->result() != QDialog::Accepted)
                      off->reject();
                  return;
              }
              if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                  boxes << box->text();
                  // A box without the chosen button is left as it is, since button() then returns
                  // null.
                  if (QAbstractButton* b = box->button(boxAnswer))
                      b->click();
                  return;
              }
              if (dynamic_cast<TfrmQueryWareStockBlock*>(&d)) {
                  // Rejected after counting: the test needs to know that the batch list came up,
                  // not what is entered in it.
                  ++batchLists;
                  return d.reject();
              }
              // Dialogs of other types go to the hook that was in place before this one. The
              // import test relies on it: its file chooser is answered by a hook installed ahead
              // of this object.
              if (m_hook.previous())
                  return m_hook.previous()(d);
              d.reject();
          })
    {
    }
    // Builds what a picker hands back. Fields not given here stay at their defaults, so anything
    // else a window shows about the record must come from its own lookup.
    static ycb::TBaseRecord record(const QString& id, const QString& name, const QString& code = QString(), int costing = 0)
    {
        ycb::TBaseRecord r;
        r.SelfID = id;
        r.LongName = name;
        r.CodeName = code;
        r.CostingMode = costing;
        return r;
    }
    // The queues are used from the front. Tests mostly assign a fresh list just before the step
    // that needs it, which also drops entries left from an earlier step.
    QList<ycb::TBaseRecord> picks;
    // Quantity and amount for the opening value dialog.
    QList<std::pair<double, double>> values;
    QList<double> amounts;
    QList<QList<double>> consigned; // quantity, tax-inclusive amount, cost, tax rate
    QList<bool> consignDialogs;     // whether each showed the cost fields
    QList<std::pair<double, double>> lines; // a line dialog's quantity and cost price
    QStringList boxes;
    QStringList serials; // the serial text each opening value dialog was given
    // A setting, not a queue: it answers each QMessageBox until it is changed. The lent goods test
    // sets Cancel and then No to close the same window twice.
    QMessageBox::StandardButton boxAnswer = QMessageBox::No;
    int valueDialogs = 0, batchLists = 0;

private:
    // Declared last so that it is destroyed first: the queues and counters its handler uses
    // outlive the hook.
    ScopedModalHook m_hook;
};

// Gives each test a fresh login with the opening still pending, one warehouse, two goods and one
// partner. The oil has no costing mode given, the tyre has mode 1 and so goes through the batch
// list. The stored rows are checked with SQL beside the windows, so a display that is right over
// wrong data still fails.
class Openings : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the login, so whatever reads it from here on works in the test's own
        // temporary directory.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // A failed assertion inside startAndLogin returns from that function alone; the wrapper
        // makes it end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0059"), u("期初")));
        ASSERT_TRUE(LoadSysParams());
        // The tests start from a pending opening; those about opened books end it themselves with
        // call 1035.
        ASSERT_TRUE(IsOpeningPending());
        QString err;
        // The master rows are written straight into the database, and the ID given to each new row
        // comes back in the fixture's member for use in picks and queries.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("总仓")}},
                                        &warehouse, &err),
                  0);
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), u("机油")}, {QStringLiteral("CodeName"), QStringLiteral("P1")}}, &oil, &err),
                  0);
        // Costing mode 1 is what makes the list open the batch list for this goods where the oil
        // gets the value dialog.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("LongName"), u("轮胎")}, {QStringLiteral("CodeName"), QStringLiteral("P2")},
                                         {QStringLiteral("CostingMode"), 1}},
                                        &tyre, &err),
                  0);
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("客户甲")}},
                                        &client, &err),
                  0);
    }
    void TearDown() override
    {
        // Deferred deletes wait for the event loop, so they are sent here by hand. Windows the
        // test has closed are then destroyed while the client still runs, not after stopClient.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The parameters are cached outside the fixture. Without this, a test that opened the
        // books could leave that state to the next one.
        ClearSysParamCache();
        stopClient();
    }
    // Runs the event loop three times, so that work posted by a handler, and work posted by that
    // in turn, is done before the test looks at the windows again.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The opening stock stored for a goods: "quantity/amount".
    QString stored(const QString& goods)
    {
        // The text tells a missing line from a stored one: the sum over no rows is null and
        // becomes a whole 0, giving "0/0", while stored amounts come out with decimals, as in
        // "4.0/100.0". The sum runs over every warehouse and company that holds the goods.
        return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAFB WHERE WareID = '%1'")
                          .arg(goods))
            .toString();
    }
    // Finds the first row whose cell equals the text exactly, or gives -1. The search starts at 1
    // because row 0 is the heading, so callers test for above 0 or below 0. Rows must be looked up
    // again after a reload, which can move them.
    static int rowOf(TStringExGrid* grid, int col, const QString& text)
    {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->GetGridCell(col, r) == text)
                return r;
        return -1;
    }
    QTemporaryDir home;
    QString warehouse, oil, tyre, client;
    // Finds a window that a button opened without handing it back. The first match is taken and
    // hidden windows count too, so an earlier window of the same type must be gone, not just
    // closed, before the next search.
    template <class W>
    static W* openWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<W*>(w))
                return found;
        return nullptr;
    }
};

TEST_F(Openings, TheOpeningStockListEntersALineOfOneWarehouseAndShowsItBack)
{
    Dialogs dialogs;
    // With true the list starts on all warehouses if the operator may see them; with false it asks
    // for a warehouse first, as the next test does.
    QPointer<TfrmQueryStockWareInit> list = ShowOpeningStock(407, true, QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), u("期初库存状况表"));
    // The flag comes first, then the list is laid out for it and then loaded. Out of class mode
    // the goods have rows of their own, which the searches by name need.
    list->ClassMode = false;
    list->ResetListMode();
    list->tbRefreshClick();
    settle();
    EXPECT_EQ(list->LabelCk->text(), u("全部仓库"));
    EXPECT_FALSE(list->tbEdit->isEnabled()) << "all warehouses: nothing is edited per line";
    EXPECT_FALSE(list->tbJob->isEnabled());
    int row = rowOf(list->MainGrid, siName, u("机油"));
    ASSERT_GT(row, 0);
    list->MainGrid->SetRow(row);
    {
        ScopedMessageAnswers shown;
        // The record 00000 stands for all warehouses, so even a picker answered with it leaves the
        // list on the totals and leads to no value dialog.
        dialogs.picks = {Dialogs::record(QStringLiteral("00000"), u("全部仓库"))};
        // The handler is called directly although the button is disabled, which shows that it
        // checks the warehouse itself and does not lean on the button's state.
        list->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("现在为所有仓库合计值, 请先选择某一仓库!")});
    }
    EXPECT_EQ(dialogs.valueDialogs, 0);

    dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
    list->tbStockClick();
    settle();
    EXPECT_EQ(list->LabelCk->text(), u("总仓"));
    EXPECT_TRUE(list->tbEdit->isEnabled());
    // Ticked before the edit, so that the entry is followed by a reload and the checks below read
    // stored values.
    list->cbxThenRefresh->setChecked(true);
    row = rowOf(list->MainGrid, siName, u("机油"));
    ASSERT_GT(row, 0);
    list->MainGrid->SetRow(row);
    dialogs.values = {{4, 100}};
    {
        ScopedMessageAnswers shown;
        list->tbEditClick();
        settle();
        EXPECT_EQ(shown.texts(), QStringList());
    }
    EXPECT_EQ(stored(oil), QStringLiteral("4.0/100.0"));
    row = rowOf(list->MainGrid, siName, u("机油"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siQuantity, row)), 4) << "the list reloads with the stored line";
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siAmount, row)), 100);
    // The price was not typed in: 100 / 4 = 25.
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siPrice, row)), 25);

    // A batch-costed goods opens its opening batches instead of the value dialog.
    row = rowOf(list->MainGrid, siName, u("轮胎"));
    ASSERT_GT(row, 0);
    list->MainGrid->SetRow(row);
    list->tbEditClick();
    EXPECT_EQ(dialogs.batchLists, 1);
    // Still 1 from the oil's edit above, so the tyre opened no value dialog.
    EXPECT_EQ(dialogs.valueDialogs, 1);

    // The zero filter.
    list->cbDisplayZero->setCurrentIndex(1);
    EXPECT_GT(rowOf(list->MainGrid, siName, u("机油")), 0);
    // The tyre has no opening stock, as its batch list was cancelled, so the filter drops it while
    // the oil with 4 stays.
    EXPECT_LT(rowOf(list->MainGrid, siName, u("轮胎")), 0);
    list->close();
}

TEST_F(Openings, OnceTheBooksAreOpenedTheListRefusesOnceAndLocksItsEditing)
{
    Dialogs dialogs;
    // Prepared before the list is opened, because opening it with false brings up the warehouse
    // picker.
    dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
    QPointer<TfrmQueryStockWareInit> list = ShowOpeningStock(407, false, QString());
    ASSERT_TRUE(list);
    list->ClassMode = false;
    list->ResetListMode();
    list->tbRefreshClick();
    settle();
    // Editing must be possible at this point, or the lock checked at the end would prove nothing.
    ASSERT_TRUE(list->tbEdit->isEnabled());
    // Opens the books through the server while the list stays on the screen, as if it had been
    // done elsewhere. The list's buttons still show the pending state.
    ASSERT_EQ(ResultCode(CallServer(1035, {QStringLiteral("00000"), QStringLiteral("00001"), 2026, QStringLiteral("2026-03-01"), 1, 0})), 0);
    // The client answers from its cached parameters, so they are loaded again for the next edit to
    // find the opening finished.
    ASSERT_TRUE(LoadSysParams());
    const int row = rowOf(list->MainGrid, siName, u("机油"));
    ASSERT_GT(row, 0);
    list->MainGrid->SetRow(row);
    ScopedMessageAnswers shown;
    list->tbEditClick();
    EXPECT_EQ(shown.texts(), QStringList{u("系统期初建账已经完成，不能再修改期初了！")});
    EXPECT_EQ(dialogs.valueDialogs, 0);
    // The refused edit is what locks the buttons; the list was not refreshed in between.
    EXPECT_FALSE(list->tbEdit->isEnabled());
    EXPECT_FALSE(list->tbBillMode->isEnabled());
    EXPECT_EQ(stored(oil), QStringLiteral("0/0"));
    list->close();
}

TEST_F(Openings, TheEntryWindowSavesItsLinesAndRefusesAHalfLine)
{
    Dialogs dialogs;
    dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
    bool closed = false;
    // The callback reports that the window has really closed, so a close that was turned down can
    // be told from one that went through. It writes to a local variable, which must still exist
    // when the window goes.
    QPointer<TfrmBillInitStockWareBill> entry = OpenOpeningStockEntry(QLatin1Char('P'), QStringLiteral("00001"), [&closed] { closed = true; });
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->windowTitle(), u("库存商品期初数量录入"));
    EXPECT_EQ(entry->edtStock->text(), u("总仓"));

    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    // The last argument is the search text; the picker is answered by the prepared record, so it
    // stays empty.
    entry->PickGoods(1, TfrmBillInitStockWareBill::cCode, QString());
    EXPECT_EQ(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cName, 1), u("机油"));
    EXPECT_EQ(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cCosting, 1), GetCostingMethodName(0));
    // Typed search text is discarded when the cell is left; the picked code stays.
    entry->MainGrid->SetRow(1);
    // The cursor has to stand in the code column first: it is the move to the quantity column
    // below that counts as leaving the cell.
    entry->MainGrid->SetColByColIndex(TfrmBillInitStockWareBill::cCode);
    entry->MainGrid->SetGridCell(TfrmBillInitStockWareBill::cCode, 1, QStringLiteral("typed"));
    entry->MainGrid->SetColByColIndex(TfrmBillInitStockWareBill::cQuantity);
    EXPECT_EQ(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cCode, 1), QStringLiteral("P1"));
    dialogs.values = {{3, 60}};
    entry->EnterValues(1, TfrmBillInitStockWareBill::cQuantity);
    // Entered values mark the window as unsaved, which decides whether closing asks.
    EXPECT_FALSE(entry->Saved);

    // The same goods picked again: focus to its row, the new row stays empty.
    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    entry->PickGoods(2, TfrmBillInitStockWareBill::cCode, QString());
    // The second pick was meant for row 2; the cursor is sent back to the row that already holds
    // the oil.
    EXPECT_EQ(entry->MainGrid->Row(), 1);
    EXPECT_EQ(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cName, 2), QString());
    EXPECT_EQ(ParseFloat(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cQuantity, 1)), 3) << "its entered values stay";

    {
        ScopedMessageAnswers shown;
        entry->tbSaveClick();
        EXPECT_EQ(shown.texts(), QStringList{u("保存成功，请继续录入数据！")});
    }
    EXPECT_EQ(stored(oil), QStringLiteral("3.0/60.0"));
    EXPECT_EQ(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cName, 1), QString()) << "the rows are cleared";

    // The line comes back with its stored values; a quantity without an amount is refused.
    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    entry->PickGoods(1, TfrmBillInitStockWareBill::cName, QString());
    EXPECT_EQ(ParseFloat(entry->MainGrid->GetGridCell(TfrmBillInitStockWareBill::cAmount, 1)), 60);
    // Makes the half line: a quantity of 3 with an amount of 0. The cell is written directly, past
    // the value dialog.
    entry->MainGrid->SetGridCell(TfrmBillInitStockWareBill::cAmount, 1, QStringLiteral("0"));
    // Set by hand so that the save and the later close both treat the window as changed.
    entry->Saved = false;
    {
        ScopedMessageAnswers shown;
        entry->tbSaveClick();
        // Two messages come in this order: the reason found in the line, then the result of the
        // whole save.
        EXPECT_EQ(shown.texts(), (QStringList{u("数量或金额不合法，不允许只有一个为零！"), u("保存失败，请检查录入数据是否正确！")}));
    }
    EXPECT_EQ(stored(oil), QStringLiteral("3.0/60.0"));

    // Closing asks; a failing save keeps the window, No closes it without saving.
    {
        // Yes to the question starts a save, and that fails on the same half line, so the window
        // has to stay.
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        entry->close();
        settle();
        ASSERT_TRUE(entry);
        // Just the first text is compared, because the failing save can add its own messages
        // behind the question.
        EXPECT_EQ(shown.texts().first(), u("你修改了数据，还未保存，是否保存后退出！"));
        EXPECT_FALSE(closed);
    }
    {
        // Declining the save closes the window, and the stored line keeps its 3 and 60.
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        entry->close();
        settle();
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(stored(oil), QStringLiteral("3.0/60.0"));
}

TEST_F(Openings, SubjectOpeningsAreEnteredPerLeafAndWeighedBeforeOpening)
{
    Dialogs dialogs;
    QPointer<TfrmQueryIniDataImport> w = ShowOpeningAccounts(407, QLatin1Char('Z'));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("期初建账账务数据"));
    EXPECT_TRUE(w->tbEdit->isEnabled());
    TStringExGrid* grid = w->MainGrid;
    // Subjects are found by ID, since the names are indented and would not match exactly. An ID
    // grows by five digits per level, so 0000100003 lies below 00001.
    const int cash = rowOf(grid, 1, QStringLiteral("0000100003"));
    const int assets = rowOf(grid, 1, QStringLiteral("00001"));
    const int capital = rowOf(grid, 1, QStringLiteral("0000500001"));
    ASSERT_GT(cash, 0);
    ASSERT_GT(assets, 0);
    ASSERT_GT(capital, 0);
    EXPECT_EQ(grid->GetGridCell(2, cash), u("  现金")) << "indented by its level";

    // The first row is a class, refused as a sum. The other three lie below a class and are
    // refused with a different message, so being below a class is not enough to be editable.
    const struct {
        const char* subject;
        const char* message;
    } refused[] = {
        {"00001", "本行为合计值, 不能直接修改!"},
        {"0000100001", "本行金额不能直接的修改！"},
        {"0000100005", "本行金额不能直接的修改！"},
        {"0000300001", "本行金额不能直接的修改！"},
    };
    for (const auto& r : refused) {
        grid->SetRow(rowOf(grid, 1, QLatin1String(r.subject)));
        // Made anew for each row, so the texts compared belong to that row alone.
        ScopedMessageAnswers shown;
        w->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u(r.message)}) << r.subject;
    }

    dialogs.amounts = {500};
    grid->SetRow(cash);
    w->tbEditClick();
    EXPECT_EQ(ParseFloat(grid->GetGridCell(3, cash)), 500);
    // 500 in cash is the one amount entered below the class, so its sum is 500 too.
    EXPECT_EQ(ParseFloat(grid->GetGridCell(3, assets)), 500) << "the class shows the sum below it";
    EXPECT_TRUE(w->tbGraph->isEnabled());
    QStringList charted;
    // Puts a function in place of the chart so the test sees which subject is asked for. It refers
    // to the local list and is shared beyond this window, so it is emptied right after the click.
    ycb::openings::AccountMonthChart() = [&](const QString& id, const QString&) { charted << id; };
    w->tbGraphClick();
    ycb::openings::AccountMonthChart() = {};
    EXPECT_EQ(charted, QStringList{QStringLiteral("0000100003")}) << "图形比较 shows the subject's months";
    {
        ScopedMessageAnswers shown;
        // Cash of 500 stands against no capital. The comparison just reports this; the check below
        // offers to post the difference.
        w->tbCompareClick();
        EXPECT_EQ(shown.texts(), QStringList{u("你的期初资本不平，请把它作为实收资本处理！")});
    }
    {
        // Agreeing lets the check book the missing 500 as paid-in capital, which makes both sides
        // 500.
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        w->tbCheckClick();
        EXPECT_EQ(shown.texts(), QStringList{u("您的期初资本不平，是否把它作为实收资本处理！")});
    }
    EXPECT_EQ(ParseFloat(grid->GetGridCell(3, capital)), 500) << "the difference went to the paid-in capital";
    {
        ScopedMessageAnswers shown;
        // Run again on balanced figures, both now end in their good message and neither asks
        // anything.
        w->tbCompareClick();
        w->tbCheckClick();
        EXPECT_EQ(shown.texts(), (QStringList{u("期初资产和负债、权益类科目金额相等，可以开账！"), u("检查完成,可以开帐！")}));
    }
    w->close();

    ASSERT_EQ(ResultCode(CallServer(1035, {QStringLiteral("00000"), QStringLiteral("00001"), 2026, QStringLiteral("2026-03-01"), 1, 0})), 0);
    ASSERT_TRUE(LoadSysParams());
    QPointer<TfrmQueryIniDataImport> opened = ShowOpeningAccounts(407, QLatin1Char('C'));
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->tbEdit->isEnabled()) << "after opening the amounts only show";
    const int openedCash = rowOf(opened->MainGrid, 1, QStringLiteral("0000100003"));
    ASSERT_GT(openedCash, 0);
    EXPECT_EQ(ParseFloat(opened->MainGrid->GetGridCell(3, openedCash)), 500);
    opened->MainGrid->SetRow(openedCash);
    // An amount is ready in case the dialog should open after all: 900 would then reach the table,
    // so the 500 read back shows that the edit did nothing.
    dialogs.amounts = {900};
    opened->tbEditClick();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAC WHERE SelfID = '0000100003'")).toDouble(), 500);
    opened->close();
}

TEST_F(Openings, ConsignmentOpeningsAreEnteredPerPartnerWithTheCostOfTheirKind)
{
    Dialogs dialogs;
    // The second argument picks the kind: 1 gives the goods consigned out, 5 below the goods
    // consigned in, as the captions show.
    QPointer<TfrmQueryIniStockEntrust> out = ShowOpeningConsignmentStock(407, 1, QString());
    ASSERT_TRUE(out);
    settle();
    EXPECT_EQ(out->lblCaption->text(), u("委托代销期初库存状况"));
    EXPECT_EQ(out->edtClientInfo->text(), u("所有单位"));
    int row = rowOf(out->MainGrid, eiName, u("机油"));
    ASSERT_GT(row, 0);
    out->MainGrid->SetRow(row);
    {
        ScopedMessageAnswers shown;
        // This pick is for the partner picker that follows the refusal, so one click both refuses
        // and moves the list to the partner.
        dialogs.picks = {Dialogs::record(client, u("客户甲"))};
        out->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("所有单位时不能修改。请先选择某一单位后再修改！")});
    }
    settle();
    EXPECT_EQ(out->edtClientInfo->text(), u("客户甲")) << "the refusal opens the partner picker";
    EXPECT_TRUE(dialogs.consignDialogs.isEmpty());

    row = rowOf(out->MainGrid, eiName, u("机油"));
    out->MainGrid->SetRow(row);
    // A quantity of 2 without an amount fails the rule that both are zero or both above zero.
    dialogs.consigned = {{2, 0, 0, 0}};
    {
        ScopedMessageAnswers shown;
        out->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("[期初数量]和[库存金额]必须都为零或者都大于零！")});
    }
    // Now quantity and amount agree, so the input gets past the first rule and is stopped by the
    // missing cost.
    dialogs.consigned = {{2, 100, 0, 0}};
    {
        ScopedMessageAnswers shown;
        out->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("必须输入成本单价或金额！")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEM")).toInt(), 0) << "refused lines send nothing";
    dialogs.consigned = {{2, 100, 80, 0}};
    out->tbEditClick();
    settle();
    row = rowOf(out->MainGrid, eiName, u("机油"));
    EXPECT_EQ(ParseFloat(out->MainGrid->GetGridCell(eiQuantity, row)), 2);
    EXPECT_EQ(ParseFloat(out->MainGrid->GetGridCell(eiAmount, row)), 100);
    EXPECT_EQ(ParseFloat(out->MainGrid->GetGridCell(eiCost, row)), 80);
    // Three dialogs were opened, two refused and one accepted, and each showed the cost fields.
    EXPECT_EQ(dialogs.consignDialogs, (QList<bool>{true, true, true}));
    out->close();

    // Consigned in: no cost fields; the cost is the amount without tax.
    QPointer<TfrmQueryIniStockEntrust> in = ShowOpeningConsignmentStock(407, 5, QString());
    ASSERT_TRUE(in);
    settle();
    EXPECT_EQ(in->lblCaption->text(), u("受托代销期初库存状况"));
    dialogs.picks = {Dialogs::record(client, u("客户甲"))};
    ASSERT_TRUE(in->PickPartner());
    settle();
    row = rowOf(in->MainGrid, eiName, u("机油"));
    ASSERT_GT(row, 0);
    in->MainGrid->SetRow(row);
    // The amount includes 13 percent tax, so the cost is worked out as 113 / 1.13 = 100. The 0 in
    // the cost place is not refused here as it was for goods consigned out.
    dialogs.consigned = {{4, 113, 0, 13}};
    in->tbEditClick();
    EXPECT_EQ(dialogs.consignDialogs.last(), false);
    // The table also holds the line consigned out with its cost of 80, so the query names the
    // stock ID of the consigned-in lines.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT CostSumTo FROM AAAAAEM WHERE StockID = '9999900003'")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT TaxSumTo FROM AAAAAEM WHERE StockID = '9999900003'")).toDouble(), 113);
    in->close();
}

TEST_F(Openings, LentGoodsAreEnteredPerPartnerInTheirWindowAndChangedInTheList)
{
    Dialogs dialogs;
    EXPECT_EQ(ShowLendBorrowStock(407, QStringLiteral("9999999990"), true, QString()), nullptr) << "an unknown pseudo partner";
    {
        ScopedMessageAnswers shown;
        // Opened with false the window is just for viewing: it tells that nothing was found and
        // has no button for adding.
        QPointer<TfrmQueryWareStockBorrow> status = ShowLendBorrowStock(427, QStringLiteral("9999999999"), false, QString());
        ASSERT_TRUE(status);
        EXPECT_EQ(shown.texts(), QStringList{u("在当前库存商品中没有查询到相关记录！")});
        EXPECT_FALSE(status->tbAdd->isVisible());
        status->close();
    }
    QPointer<TfrmQueryWareStockBorrow> list = ShowLendBorrowStock(407, QStringLiteral("9999999999"), true, QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblCaption->text(), u("期初借出商品状况"));
    EXPECT_TRUE(list->tbAdd->isEnabled());

    dialogs.picks = {Dialogs::record(client, u("客户甲"))};
    list->tbAddClick();
    // The button does not hand its window back, so it is looked up among the open ones.
    QPointer<TfrmBillInitLendBorrowBill> bill = openWindow<TfrmBillInitLendBorrowBill>();
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->windowTitle(), u("期初建账【借出商品】"));
    EXPECT_EQ(bill->edtClient->text(), u("客户甲"));
    EXPECT_EQ(bill->MainGrid->RowCount(), 28);
    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    bill->AddGoods(TfrmBillInitLendBorrowBill::cCode, QString());
    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    bill->AddGoods(TfrmBillInitLendBorrowBill::cName, QString());
    ASSERT_EQ(bill->Lines.size(), 1u) << "a goods already in the bill is not added again";
    {
        ScopedMessageAnswers shown;
        // The line has goods but no quantity yet, so the save is refused and the bill stays open
        // for the steps below.
        bill->tbSaveClick();
        EXPECT_EQ(shown.texts(), QStringList{u("商品的期初数量不能为零。")});
    }
    bill->MainGrid->SetGridCell(TfrmBillInitLendBorrowBill::cQuantity, 1, QStringLiteral("-2"));
    // Writing into the grid does not leave the cell, so the handler is called by hand. It turns -2
    // into 2 and works out the amount once a price is there: 2 * 25 = 50.
    bill->LeaveCell(TfrmBillInitLendBorrowBill::cQuantity, 1);
    EXPECT_EQ(ParseFloat(bill->MainGrid->GetGridCell(TfrmBillInitLendBorrowBill::cQuantity, 1)), 2) << "made positive";
    bill->MainGrid->SetGridCell(TfrmBillInitLendBorrowBill::cPrice, 1, QStringLiteral("25"));
    bill->LeaveCell(TfrmBillInitLendBorrowBill::cPrice, 1);
    EXPECT_EQ(ParseFloat(bill->MainGrid->GetGridCell(TfrmBillInitLendBorrowBill::cAmount, 1)), 50);
    bill->tbSaveClick();
    settle();
    // The pointer clears itself when the window is destroyed, so this checks more than that the
    // window is hidden.
    EXPECT_FALSE(bill) << "a saved bill closes";
    int row = rowOf(list->MainGrid, bcName, u("机油"));
    ASSERT_GT(row, 0) << "the list reloads";
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(bcQuantity, row)), 2);
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(bcAmount, row)), 50);

    // The line dialog: a zero cost is refused, then the line is written anew.
    list->MainGrid->SetRow(row);
    // The second number is the cost price here, so this is a quantity of 3 at no cost.
    dialogs.lines = {{3, 0}};
    {
        ScopedMessageAnswers shown;
        list->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("[期初数量]或[成本单价]都不能为零或为负数!")});
    }
    dialogs.lines = {{3, 10}};
    list->tbEditClick();
    settle();
    row = rowOf(list->MainGrid, bcName, u("机油"));
    ASSERT_GT(row, 0);
    // 3 * 10 = 30 in place of the former 50: the change replaced the line instead of adding to it.
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(bcAmount, row)), 30);

    // The window shows the partner's lines again; closing unsaved asks, No keeps the stored lines.
    dialogs.picks = {Dialogs::record(client, u("客户甲"))};
    list->tbAddClick();
    bill = openWindow<TfrmBillInitLendBorrowBill>();
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->Lines.size(), 1u);
    // The price of 10 was entered in the list's dialog, so the window has read the stored line and
    // not kept its own earlier state.
    EXPECT_EQ(ParseFloat(bill->MainGrid->GetGridCell(TfrmBillInitLendBorrowBill::cPrice, 1)), 10);
    // Changed in the window but not saved, to make closing ask. The 9 must not turn up in the
    // table below.
    bill->MainGrid->SetGridCell(TfrmBillInitLendBorrowBill::cQuantity, 1, QStringLiteral("9"));
    bill->LeaveCell(TfrmBillInitLendBorrowBill::cQuantity, 1);
    dialogs.boxAnswer = QMessageBox::Cancel;
    bill->close();
    settle();
    ASSERT_TRUE(bill) << "Cancel keeps the window";
    dialogs.boxAnswer = QMessageBox::No;
    bill->close();
    settle();
    EXPECT_FALSE(bill);
    // Two closes, two questions: Cancel does not count as an answer for the next attempt.
    EXPECT_EQ(dialogs.boxes, (QStringList{u("保存 期初建账【借出商品】 的数据吗？"), u("保存 期初建账【借出商品】 的数据吗？")}));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAAAEF WHERE StockID = '9999999999'")).toDouble(), 3);

    row = rowOf(list->MainGrid, bcName, u("机油"));
    list->MainGrid->SetRow(row);
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        list->tbDelClick();
        // The question names the partner, since the list can show the same goods for several of
        // them.
        EXPECT_EQ(shown.texts(), QStringList{u("确定要删除该商品吗？(客户甲)")});
    }
    settle();
    EXPECT_LT(rowOf(list->MainGrid, bcName, u("机油")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEF")).toInt(), 0);
    list->close();
}

TEST_F(Openings, OffBookOpeningsAreEnteredPerPartnerWithTheirStockTypeAndChangedInTheList)
{
    QString type, err;
    // The stock type is made here because the fixture has none. Its flag is read back through the
    // bill further down.
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAADM"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), u("代收")}, {QStringLiteral("NEGATIVE"), QStringLiteral("0")}}, &type, &err),
              0);
    Dialogs dialogs;
    QPointer<TfrmQueryWareStockReplace> list = ShowOpeningOffBookStock(407, QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblCaption->text(), u("期初账外商品状况"));
    dialogs.picks = {Dialogs::record(client, u("客户甲"))};
    list->tbAddClick();
    QPointer<TfrmBillInitReplaceBill> bill = openWindow<TfrmBillInitReplaceBill>();
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->windowTitle(), u("期初建账【账外商品】"));
    {
        ScopedMessageAnswers shown;
        bill->tbSaveClick();
        EXPECT_EQ(shown.texts(), QStringList()) << "an empty bill saves nothing and says nothing";
    }
    dialogs.picks = {Dialogs::record(oil, u("机油"), QStringLiteral("P1"))};
    // The same method serves the goods and the stock type; the column decides which picker opens.
    bill->PickForColumn(TfrmBillInitReplaceBill::cName, 1);
    ASSERT_EQ(bill->Lines.size(), 1u);
    {
        ScopedMessageAnswers shown;
        bill->tbSaveClick();
        EXPECT_EQ(shown.texts(), QStringList{u("【库存类型】不能为空。")});
    }
    // The prepared record carries an ID and a name but no flag, so the bill has to fetch it from
    // the stored stock type.
    dialogs.picks = {Dialogs::record(type, u("代收"))};
    bill->PickForColumn(TfrmBillInitReplaceBill::cType, 1);
    EXPECT_EQ(bill->Lines[0].Negative, QStringLiteral("0")) << "the stock type's flag read from its record";
    bill->MainGrid->SetGridCell(TfrmBillInitReplaceBill::cBatch, 1, QStringLiteral("B7"));
    bill->MainGrid->SetGridCell(TfrmBillInitReplaceBill::cQuantity, 1, QStringLiteral("-5"));
    bill->LeaveCell(TfrmBillInitReplaceBill::cQuantity, 1);
    EXPECT_EQ(ParseFloat(bill->MainGrid->GetGridCell(TfrmBillInitReplaceBill::cQuantity, 1)), 5);
    bill->tbSaveClick();
    settle();
    EXPECT_FALSE(bill);
    int row = rowOf(list->MainGrid, rcName, u("机油"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->MainGrid->GetGridCell(rcBatch, row), QStringLiteral("B7"));
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(rcQuantity, row)), 5);

    list->MainGrid->SetRow(row);
    // The quantity alone is used by this dialog, so the zero in first place is what gets refused.
    dialogs.lines = {{0, 0}};
    {
        ScopedMessageAnswers shown;
        list->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{u("【期初数量】不能为零!")});
    }
    dialogs.lines = {{7, 0}};
    list->tbEditClick();
    settle();
    row = rowOf(list->MainGrid, rcName, u("机油"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(rcQuantity, row)), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEU")).toInt(), 1) << "the old line was replaced";

    list->MainGrid->SetRow(row);
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        list->tbDelClick();
    }
    settle();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEU")).toInt(), 0);
    list->close();

    ASSERT_EQ(ResultCode(CallServer(1035, {QStringLiteral("00000"), QStringLiteral("00001"), 2026, QStringLiteral("2026-03-01"), 1, 0})), 0);
    ASSERT_TRUE(LoadSysParams());
    // A new list is opened after the parameters were loaded again, so its buttons are locked from
    // the start and not by a refused click.
    QPointer<TfrmQueryWareStockReplace> opened = ShowOpeningOffBookStock(407, QString());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->tbAdd->isEnabled());
    EXPECT_FALSE(opened->tbEdit->isEnabled());
    EXPECT_FALSE(opened->tbDel->isEnabled());
    opened->close();
}

// Operators with the opening right only: without 586 the list asks for a warehouse first, with
// it the list shows every warehouse; without 529 the costs show as "..." and come as 0.
TEST_F(Openings, TheListAsksAnOperatorWithoutTheAllWarehousesRightAndHidesCostsWithoutTheCostRight)
{
    // Stores 2 pieces at 20, together 40, before the operators change, so both of them look at the
    // same line.
    ASSERT_GE(ResultCode(CallServer(1032, {QStringLiteral("00000"), QStringLiteral("00001"), 0, 0, QStringLiteral("0000100001"), oil,
                                           QString(), QString(), warehouse, QString(), QStringLiteral("00"), 2.0, 0.0, 20.0, 40.0,
                                           QString(), QString(), QString(), QString(), QString(), 0, QString(), QString(), 0.0, 0})),
              0);
    // The rights are one long text of flags, where the flag of function f stands at position f *
    // 7. 407 is at 2849 and 586 at 4102; with 5000 characters the highest function that fits is
    // 714.
    const auto rights = [](std::initializer_list<int> functions) {
        QString text(5000, QLatin1Char('0'));
        for (int f : functions)
            text[f * 7] = QLatin1Char('1');
        return text;
    };
    const struct {
        const char* id;
        QString rights;
        // Whether this operator is expected to be asked for a warehouse. The first has 407 alone,
        // the second also 586 and 529.
        bool asked;
    } operators[] = {{"00002", rights({407}), true}, {"00003", rights({407, 586, 529}), false}};
    for (const auto& o : operators) {
        const QString id = QLatin1String(o.id);
        QString err;
        // The operator is written straight into the table with a hashed password, as the login
        // compares against the stored hash. Limit is a word of SQL itself and needs the quotes.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('%1', '%2', '%3')")
                                 .arg(id, store::hashPassword(QStringLiteral("pw")), o.rights),
                             &err))
            << err.toStdString();
        ASSERT_EQ(LoginOperator(id, QStringLiteral("pw")), 0);
        // The client keeps its own record of who is logged in and with which rights. It is set to
        // match, or the window would go on using the administrator's rights.
        LoginContext().UserID = id;
        LoginContext().RightsText = o.rights;
        Dialogs dialogs;
        dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
        QPointer<TfrmQueryStockWareInit> list = ShowOpeningStock(407, true, QString());
        ASSERT_TRUE(list) << o.id;
        // One pick is prepared for both operators. It is used up when the picker opened and is
        // still there when it did not.
        EXPECT_EQ(dialogs.picks.isEmpty(), o.asked) << o.id;
        EXPECT_EQ(list->LabelCk->text(), o.asked ? u("总仓") : u("全部仓库")) << o.id;
        list->ClassMode = false;
        list->ResetListMode();
        list->tbRefreshClick();
        settle();
        const int row = rowOf(list->MainGrid, siName, u("机油"));
        ASSERT_GT(row, 0) << o.id;
        EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siQuantity, row)), 2) << o.id;
        // Quantities are shown to both; the amount is replaced by dots for the first and reads 2 *
        // 20 = 40 for the second.
        if (o.asked)
            EXPECT_EQ(list->MainGrid->GetGridCell(siAmount, row), QStringLiteral("...")) << o.id;
        else
            EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siAmount, row)), 40) << o.id;
        list->close();
    }
}

TEST_F(Openings, TheOpeningFormsShowTheSerialNumbersStoredWithTheOpeningLines)
{
    // A serial is stored as two parts, the number and its note, each ended by a carriage return.
    // The lent line below has an empty note, hence the two returns in a row.
    const QString serial = QStringLiteral("SN-1\rfirst\r");
    ASSERT_GE(ResultCode(CallServer(1032, {QStringLiteral("00000"), QStringLiteral("00001"), 0, 0, QStringLiteral("0000100001"), oil,
                                           QString(), QString(), warehouse, QString(), QStringLiteral("00"), 1.0, 0.0, 5.0, 5.0,
                                           QString(), QString(), QString(), QString(), QString(), 0, QString(), serial, 0.0, 0})),
              0);
    // Stores the lent line directly through the server, so the bill opened later can have its
    // serials from nowhere but the stored line.
    ASSERT_GT(ResultCode(CallServer(1012, {QStringLiteral("00000"), QStringLiteral("00001"), client, oil, 1.0, 0.0, 8.0,
                                           QStringLiteral("9999999999"), 8.0, QStringLiteral("LN-1\r\r"), 0})),
              0);
    Dialogs dialogs;
    dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
    QPointer<TfrmQueryStockWareInit> list = ShowOpeningStock(407, false, QString());
    ASSERT_TRUE(list);
    list->ClassMode = false;
    list->ResetListMode();
    list->tbRefreshClick();
    settle();
    list->MainGrid->SetRow(rowOf(list->MainGrid, siName, u("机油")));
    // No values are prepared, so the dialog is rejected once its serial text has been noted, and
    // the stored line stays as it was.
    list->tbEditClick();
    EXPECT_EQ(dialogs.serials, QStringList{serial}) << "the line's opening serials go into the value dialog";
    list->close();

    QPointer<TfrmBillInitLendBorrowBill> bill =
        OpenOpeningLendBorrowBill(u("客户甲"), client, QStringLiteral("9999999999"), QStringLiteral("00001"), {});
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->Lines.size(), 1u);
    EXPECT_EQ(bill->Lines[0].SerialText, QStringLiteral("LN-1\r\r")) << "sent again with the line when saved";
    // Marked as saved so that closing does not ask.
    bill->Saved = true;
    bill->close();
}

// With another company selected the administrator may open the entry window, but a line's change
// or deletion is refused before anything is sent.
TEST_F(Openings, AnotherCompanysLentLinesAreOnlyAddedNeverChangedOrDeleted)
{
    QString branch, err;
    ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAACD"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分公司")}},
                                    &branch, &err),
              0);
    // The line is stored for the branch, while the login stays with its own company 00001.
    ASSERT_GT(ResultCode(CallServer(1012, {QStringLiteral("00000"), branch, client, oil, 1.0, 0.0, 8.0, QStringLiteral("9999999999"), 8.0,
                                           QString(), 0})),
              0);
    Dialogs dialogs;
    QPointer<TfrmQueryWareStockBorrow> list = ShowLendBorrowStock(407, QStringLiteral("9999999999"), true, QString());
    ASSERT_TRUE(list);
    // The IDs run parallel to the entries of the company box, so a position in one is the same
    // position in the other.
    const int index = int(list->CompanyIDs->indexOf(branch));
    ASSERT_GE(index, 0);
    list->cbxCompany->setCurrentIndex(index);
    settle();
    const int row = rowOf(list->MainGrid, bcName, u("机油"));
    ASSERT_GT(row, 0) << "the other company's line";
    list->MainGrid->SetRow(row);

    const QString refusal = u("不可以操作其他公司资料，请选择本公司再试！");
    // Valid numbers, which the dialog's own check would accept, so the refusal can come from
    // nothing but the foreign company.
    dialogs.lines = {{5, 10}};
    {
        ScopedMessageAnswers shown;
        list->tbEditClick();
        EXPECT_EQ(shown.texts(), QStringList{refusal});
    }
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        list->tbDelClick();
        // Deleting asks first and refuses after the yes, so both texts are expected, in this
        // order.
        EXPECT_EQ(shown.texts(), (QStringList{u("确定要删除该商品吗？(客户甲)"), refusal}));
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAAAEF")).toDouble(), 1) << "nothing changed";
    dialogs.picks = {Dialogs::record(client, u("客户甲"))};
    list->tbAddClick();
    QPointer<TfrmBillInitLendBorrowBill> bill = openWindow<TfrmBillInitLendBorrowBill>();
    ASSERT_TRUE(bill) << "adding opens the other company's window";
    // The window takes over the company selected in the list, not the one of the login.
    EXPECT_EQ(bill->CompanyID, branch);
    bill->close();
    list->close();
}

// The windows that stage their lines under a save's tag: saves made in one millisecond (two
// workstations, or one saving twice) each get a tag of their own, which the off-book save cannot
// take for a partner and the server takes (at most 25 characters).
TEST(OpeningSaveTags, EverySaveGetsATagOfItsOwn)
{
    // The set drops duplicates, so its size equals the number of rounds just when all tags differ.
    // The loop has no pause, so that many tags fall into the same millisecond.
    QSet<QString> tags;
    for (int i = 0; i < 2000; ++i) {
        const QString tag = ycb::openings::NewSaveTag();
        EXPECT_LE(tag.size(), 25) << tag.toStdString();
        bool digits = false;
        // The flag turns true when the whole tag reads as a number, the form in which it could be
        // taken for a partner.
        tag.toLongLong(&digits);
        EXPECT_FALSE(digits) << tag.toStdString();
        tags.insert(tag);
    }
    EXPECT_EQ(tags.size(), 2000);
}

} // namespace

// 导入 of the opening stock list: the sheet's lines of the chosen warehouse go in together, or
// none when one is refused, and the refusal names the sheet row.
TEST_F(Openings, TheStockListImportsAWorkbookWholeOrNotAtAll)
{
    const QString book = home.filePath(QStringLiteral("openings.xlsx"));
    // Must be installed before the Dialogs object: that one hands dialogs it does not know to the
    // hook before it, and so the file chooser arrives here. A dialog that is not a file chooser is
    // rejected.
    ScopedModalHook files([&](QDialog& d) {
        if (!testsupport::ChooseFileIn(d, book))
            d.reject();
    });
    Dialogs dialogs;
    QPointer<TfrmQueryStockWareInit> list = ShowOpeningStock(407, true, QString());
    ASSERT_TRUE(list);
    list->ClassMode = false;
    list->ResetListMode();
    list->tbRefreshClick();
    settle();
    EXPECT_FALSE(list->tbAdd->isEnabled()) << "all warehouses: nothing to import into";
    {
        ScopedMessageAnswers shown;
        // Called directly, since triggering a disabled action does nothing and the check inside
        // the handler would not be reached.
        list->tbAddClick();
        EXPECT_EQ(shown.texts(), QStringList{u("必须先选择仓库再执行导入操作！")});
    }
    dialogs.picks = {Dialogs::record(warehouse, u("总仓"))};
    list->tbStockClick();
    settle();
    ASSERT_TRUE(list->tbAdd->isEnabled());

    // A refused second line (a reference quantity the goods does not keep) leaves the first out too.
    ASSERT_TRUE(testsupport::WriteSheetFile(book, {{u("商品编号"), u("商品名称"), u("库存数量"), u("库存总额"), u("参考数量")},
                                                   {QStringLiteral("P1"), u("机油"), QStringLiteral("4"), QStringLiteral("100"), QString()},
                                                   {QStringLiteral("P2"), u("轮胎"), QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("1")}}));
    {
        // Two answers: the first message comes before the import, the second is the refusal.
        ScopedMessageAnswers shown({u("myok"), u("myok")});
        list->tbAdd->trigger();
        ASSERT_EQ(shown.texts().size(), 2);
        // The heading is row 1 of the sheet and P1 is row 2, so the refused P2 is named as row 3.
        EXPECT_EQ(shown.texts()[1], u("商品[P2|轮胎]不可以使用参考数量功能！\r出错行：第3行，本次导入的数据均未保存。"));
    }
    EXPECT_EQ(stored(oil), QStringLiteral("0/0"));
    EXPECT_EQ(stored(tyre), QStringLiteral("0/0"));

    // Price from the amount, the amount from a given price, unknown goods and empty quantities
    // skipped; a barcode that finds nothing is not tried as a code.
    const struct {
        const char* what;
        QList<QStringList> rows;
        // The stock expected after the case. The cases build on each other: the second one still
        // expects the oil's 4 and 100 from the first.
        QString oil, tyre;
    } cases[] = {
        {"cost from the amount",
         {{u("商品编号"), u("库存数量"), u("库存总额")}, {QStringLiteral("P1"), QStringLiteral("4"), QStringLiteral("100")},
          {QStringLiteral("P9"), QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("P2"), QStringLiteral("0"), QStringLiteral("9")}},
         QStringLiteral("4.0/100.0"), QStringLiteral("0/0")},
        {"price wins over the amount",
         {{u("条码"), u("商品名称"), u("库存数量"), u("成本均价"), u("库存总额")},
          {QString(), u("轮胎"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("99")},
          {QStringLiteral("NOSUCH"), u("机油"), QStringLiteral("1"), QStringLiteral("1"), QString()}},
         QStringLiteral("4.0/100.0"), QStringLiteral("3.0/30.0")},
    };
    // In the first case P1 is stored, while the unknown P9 and the tyre with quantity 0 are passed
    // over. In the second the tyre, found by its name, gets 3 * 10 = 30 instead of the 99 given.
    // The row with the unknown barcode is passed over although its name is the oil's, which would
    // otherwise now be 1 at 1.
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteSheetFile(book, c.rows));
        ScopedMessageAnswers shown({u("myok")});
        list->tbAdd->trigger();
        settle();
        // A single message means that no refusal followed; the skipped rows do not stop the
        // import.
        EXPECT_EQ(shown.texts().size(), 1) << c.what << ": " << shown.texts().join(u("/")).toStdString();
        EXPECT_EQ(stored(oil), c.oil) << c.what;
        EXPECT_EQ(stored(tyre), c.tyre) << c.what;
    }
    EXPECT_EQ(ParseFloat(list->MainGrid->GetGridCell(siQuantity, rowOf(list->MainGrid, siName, u("轮胎")))), 3) << "the list reloads";

    // Once the books are opened the import is refused and stores nothing.
    ASSERT_EQ(ResultCode(CallServer(1035, {QStringLiteral("00000"), QStringLiteral("00001"), 2026, QStringLiteral("2026-03-01"), 1, 0})), 0);
    // The parameters are not loaded again here, so the window still takes the opening as pending
    // and starts the import. The refusal then comes as the second message.
    ASSERT_TRUE(testsupport::WriteSheetFile(book, {{u("商品编号"), u("库存数量")}, {QStringLiteral("P1"), QStringLiteral("9")}}));
    {
        ScopedMessageAnswers shown({u("myok"), u("myok")});
        list->tbAdd->trigger();
        // value(1) gives an empty text when there is no second message, so the check fails cleanly
        // instead of reading past the list.
        EXPECT_TRUE(shown.texts().value(1).startsWith(u("期初建账已经完成，不能修改期初！"))) << shown.texts().join(u("/")).toStdString();
    }
    EXPECT_EQ(stored(oil), QStringLiteral("4.0/100.0"));
    list->close();
}
