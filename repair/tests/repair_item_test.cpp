// The repair-item dialog driven from the repair-item list over an in-process server: the header
// with its account and fault picks, work-hour rows per car series with their parts, saved and
// reopened with each row's parts; the checks and the grid aids.
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "repair/SysPublic_QX.h"
#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/BasicInfoRepair_QX.h"
#include "repair/RepairPicker_QX.h"
#include "server/schema/Schema.h"
#include "repair/tests/RepairClientFixture.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// Each test queues functions in scripts before it calls something that opens a modal dialog,
// because that call does not return until the dialog has closed. Scripts for later top-level
// dialogs go to the back. A picker opened from inside a running script gets its script pushed to
// the front, so that it is served before anything still waiting.
class RepairItemDialog : public RepairClientTest {
protected:
    // The account, the two parts and the two faults must exist before a dialog opens, since the
    // tests pick them by name. A fatal failure in the start-up call ends SetUp here, before db is
    // used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0293")));
        // The returned ids are kept because the dialog shows names but holds ids. Later checks
        // compare these strings with AccountID, the linked parts grid and the PartID column.
        account = addTreeRow(QStringLiteral("AAAAAAC"), QStringLiteral("00003"), QStringLiteral("6009"), QStringLiteral("机修收入"));
        oil = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机油滤芯"));
        plug = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P02"), QStringLiteral("火花塞"));
        QString err;
        // One fault name is the beginning of the other, so a search for 漏油 that matched by prefix
        // would find two rows instead of one.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAR(CodeName, LongName) VALUES('Q1', '漏油'), ('Q2', '漏油严重')"), &err))
            << err.toStdString();
    }
    // Wraps a body that works on the repair-item dialog itself, so the tests can use its fields
    // without casting the QDialog each time.
    static Script item(std::function<void(TfrmBasicInfoRepair_QX&)> body) { return formScript<TfrmBasicInfoRepair_QX>(std::move(body)); }
    // Reads the cell with the same coordinates in the linked grid. The visible grid shows a name
    // where the linked one holds the code or id, and column 0 there holds the row's id.
    static QString twin(TStringExGrid* g, int col, int row) { return g->LinkGrid()->GetGridCell(col, row); }
    // A work-hour row of a car series typed in, as the series drop-down leaves it.
    static void typeHours(TfrmBasicInfoRepair_QX& f, int row, const QString& code, const QString& name, const QString& hours)
    {
        // The cell is focused before it is filled so that the later move to column 2 counts as
        // leaving it.
        focusCell(f.gridRepair, 1, row);
        f.gridRepair->SetGridCell(1, row, name);
        f.gridRepair->LinkGrid()->SetGridCell(1, row, code);
        // Column 10 is the discount, and 1 is the highest value it keeps.
        for (int c : {9, 11, 10})
            f.gridRepair->SetGridCell(c, row, QStringLiteral("1"));
        // Hours go to column 2 and the price to column 7. Column 8, the amount, is left alone so
        // that the tests can see the dialog work it out.
        f.gridRepair->SetGridCell(2, row, hours);
        f.gridRepair->SetGridCell(7, row, QStringLiteral("80"));
        focusCell(f.gridRepair, 2, row); // leaving the series cell gives the row its id
    }
    // A part picked into the parts grid of the selected work-hour row.
    void pickPart(TfrmBasicInfoRepair_QX& f, int row, const QString& name, const QString& qty)
    {
        // The part lands in the focused row of the parts grid, and that grid shows only the parts
        // of the current work-hour row. Select the work-hour row before calling this.
        focusCell(f.GridPart, 1, row);
        // Queued before the click, because the click opens the picker and returns only after the
        // picker is closed.
        scripts.push_front(pick(name));
        f.GridPartButtonClick(false);
        f.GridPart->SetGridCell(2, row, qty);
        focusCell(f.GridPart, 2, row);
    }

    QString account, oil, plug;
};

// Follows one item through its whole life: refused saves, the header, two series rows with one
// part each, the stored tables, and a second save without changes. The later steps depend on what
// the earlier ones stored.
TEST_F(RepairItemDialog, ItemWithHoursPerSeriesAndTheirPartsSavesAndReopens)
{
    // Records the message boxes shown while it is in scope, so the checks can read the text of the
    // last one.
    ScopedMessageAnswers answers;
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("维修项目工时"));
        // The checks, in order.
        const struct {
            // The first case lacks both the code and the account, yet expects the message about
            // the code. That fixes the order of the checks as well as their texts.
            QString code, name;
            bool pickAccount;
            QString message;
        } refusals[] = {
            {QString(), QStringLiteral("换机油"), false, QStringLiteral("请输入项目代码！")},
            {QStringLiteral("J01"), QString(), false, QStringLiteral("请输入项目名称！")},
            {QStringLiteral("J01"), QStringLiteral("换机油"), false, QStringLiteral("请选择对应科目！")},
        };
        for (const auto& r : refusals) {
            f.edtItemNO->setText(r.code);
            f.edtItemName->setText(r.name);
            f.Ok_Button->click();
            EXPECT_TRUE(f.isVisible());
            // Fatal on purpose, since last() must not be called on an empty list.
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, r.message);
        }
        // Entering the parts grid before a work-hour row exists.
        const int before = int(answers.shown().size());
        // The count taken beforehand must rise by exactly one, so a doubled message fails just as
        // a missing one does.
        f.GridPart->setFocus();
        f.gridPartEnter();
        ASSERT_EQ(answers.shown().size(), before + 1);
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("请先设置项目工时！"));

        f.edtItemName->setText(QStringLiteral("换机油"));
        // Qt does not emit editingFinished for setText, so the signal that fills the pinyin field
        // is sent by hand.
        emit f.edtItemName->editingFinished();
        EXPECT_FALSE(f.edtPinyin->text().isEmpty());
        scripts.push_front(pick(QStringLiteral("机修收入")));
        f.edtAccountIdButtonClick(false);
        // The pick has to bring the id of the tree row, not just the name shown in the edit.
        EXPECT_EQ(f.AccountID, account);
        // Enter with a fault's full name finds just that fault.
        f.edtTroubleNO->setText(QStringLiteral("漏油"));
        scripts.push_front([](QDialog& d) {
            auto* q = qobject_cast<TfrmSelectBasic_QX*>(&d);
            ASSERT_TRUE(q);
            EXPECT_EQ(q->MainGrid->GetGridCell(2, 1), QStringLiteral("漏油"));
            // Row 2 would hold 漏油严重 if the search took the typed text as a prefix.
            EXPECT_TRUE(q->MainGrid->GetGridCell(2, 2).isEmpty());
            // Return takes the current row, so the row is set first. The picker must close here,
            // or the button call below would not come back.
            q->MainGrid->SetRow(1);
            QTest::keyClick(q->MainGrid, Qt::Key_Return);
        });
        f.edtTroubleNOButtonClick(true);
        EXPECT_EQ(f.edtTroubleNO->text(), QStringLiteral("漏油"));
        f.edtWorkerClass->setText(QStringLiteral("机修"));
        // The text and the selected value are set separately. The value JX is what the reopened
        // dialog is later asked for.
        f.edtWorkerClass->SetSelectedValue(QStringLiteral("JX"));
        f.chkFitAll->setChecked(true);

        typeHours(f, 1, QStringLiteral("DZ"), QStringLiteral("大众"), QStringLiteral("1.5"));
        // An unsaved row carries an id of its own that starts with INDEXID. It ties the parts to
        // their row until the save, after which the stored parts refer to the IndexID of the
        // stored row.
        EXPECT_TRUE(twin(f.gridRepair, 0, 1).startsWith(QLatin1String("INDEXID")));
        pickPart(f, 1, QStringLiteral("机油滤芯"), QStringLiteral("2"));
        EXPECT_EQ(twin(f.GridPart, 1, 1), oil);
        typeHours(f, 2, QStringLiteral("BK"), QStringLiteral("别克"), QStringLiteral("2"));
        // The two ids must differ, or the parts of both series would fall under one row.
        EXPECT_NE(twin(f.gridRepair, 0, 2), twin(f.gridRepair, 0, 1));
        // Priced by the hour: the first row's amount shows once the row is left.
        EXPECT_DOUBLE_EQ(ParseFloat(f.gridRepair->GetGridCell(8, 1)), 1.5 * 80);
        // The second row shows no parts of the first.
        EXPECT_TRUE(f.GridPart->GetGridCell(1, 1).isEmpty());
        // Row 1 of the parts grid again, because the grid now belongs to the second series and
        // starts empty.
        pickPart(f, 1, QStringLiteral("火花塞"), QStringLiteral("4"));
        // Back on the first row: only its part.
        focusCell(f.gridRepair, 3, 1);
        EXPECT_EQ(f.GridPart->GetGridCell(1, 1), QStringLiteral("机油滤芯"));
        EXPECT_TRUE(f.GridPart->GetGridCell(1, 2).isEmpty());
        // A discount above 1 is taken as 1 when its cell is left.
        focusCell(f.gridRepair, 10, 1);
        // The cell and the text of an open in-place editor are both set, so that leaving the cell
        // finds 1.5 whichever of the two it reads.
        f.gridRepair->SetGridCell(10, 1, QStringLiteral("1.5"));
        if (TInplaceEdit* e = f.gridRepair->InplaceEditor())
            e->SetTextSilently(QStringLiteral("1.5"));
        focusCell(f.gridRepair, 12, 1);
        EXPECT_EQ(f.gridRepair->GetGridCell(10, 1), QStringLiteral("1"));
        f.Ok_Button->click();
        // The streamed text is evaluated only when the check fails. By then the list holds the
        // earlier refusals, so last() has something to return.
        EXPECT_TRUE(f.Saved) << answers.shown().last().text.toStdString();
    }));
    // After a saved item the add button offers a fresh dialog. This second script turns it down,
    // which ends the round of adding.
    scripts.push_back([](QDialog& d) { d.reject(); }); // the next new item

    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(803, QLatin1Char('J'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    list->tbAdd->trigger();
    // An empty queue proves that both dialogs really opened, and so that the checks inside the
    // scripts ran at all.
    ASSERT_TRUE(scripts.empty());
    // One record only: the rejected second dialog must add nothing.
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Cell(QStringLiteral("AccountName"), 1), QStringLiteral("机修收入"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAN")).toInt(), 2);
    // Each part hangs under the server's id of its own work-hour row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT h.CarClassName || ':' || p.PartName || '*' || p.Quantity FROM AAAACAK p "
                                    "JOIN AAAACAN h ON h.IndexID = p.RepairTimeID WHERE p.PartID = '%1'")
                         .arg(plug))
                  .toString(),
              QStringLiteral("别克:火花塞*4.0"));
    // The discount typed as 1.5 must be stored as the 1 it was cut to, not merely shown that way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Discount FROM AAAACAN WHERE CarClassName = '大众'")).toDouble(), 1.0);
    // Each row's amount is its hours × price, the row still in hand at 确定 too.
    for (const auto& [series, hours] : {std::pair{"大众", 1.5}, std::pair{"别克", 2.0}})
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAACAN WHERE CarClassName = '%1'").arg(QString::fromUtf8(series))).toDouble(),
                         hours * 80)
            << series;

    // Reopened: the header, the rows and the parts of the selected row; saved again, nothing doubles.
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        EXPECT_EQ(f.edtItemName->text(), QStringLiteral("换机油"));
        EXPECT_EQ(f.edtAccountId->text(), QStringLiteral("机修收入"));
        EXPECT_EQ(f.edtTroubleNO->text(), QStringLiteral("漏油"));
        EXPECT_EQ(f.edtWorkerClass->GetSelectedValue(), QStringLiteral("JX"));
        EXPECT_TRUE(f.chkFitAll->isChecked());
        EXPECT_EQ(f.gridRepair->GetGridCell(1, 1), QStringLiteral("大众"));
        // The visible cell shows the series name, so the code BK is looked up in the linked grid.
        EXPECT_EQ(twin(f.gridRepair, 1, 2), QStringLiteral("BK"));
        EXPECT_EQ(f.gridRepair->GetGridCell(2, 2), QStringLiteral("2"));
        EXPECT_EQ(f.GridPart->GetGridCell(1, 1), QStringLiteral("机油滤芯"));
        EXPECT_TRUE(f.GridPart->GetGridCell(1, 2).isEmpty());
        // Moving to the second row has to swap the parts grid from the filter to the spark plug.
        focusCell(f.gridRepair, 3, 2);
        EXPECT_EQ(f.GridPart->GetGridCell(1, 1), QStringLiteral("火花塞"));
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    ASSERT_TRUE(scripts.empty());
    // Two rows with one part each went back to the server. A save that added them afresh would
    // leave four of each.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAN")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAK")).toInt(), 2);
    // The list was opened without a parent, so the test deletes it itself.
    delete list;
}

// A save is all or nothing. The edit changes the name, adds a row and adds a part that the server
// refuses, and none of the three may remain.
TEST_F(RepairItemDialog, ARefusedPartLeavesTheItemAsItWas)
{
    ScopedMessageAnswers answers;
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        f.edtItemNO->setText(QStringLiteral("J2"));
        f.edtItemName->setText(QStringLiteral("换刹车片"));
        scripts.push_front(pick(QStringLiteral("机修收入")));
        f.edtAccountIdButtonClick(false);
        typeHours(f, 1, QStringLiteral("DZ"), QStringLiteral("大众"), QStringLiteral("1"));
        pickPart(f, 1, QStringLiteral("机油滤芯"), QStringLiteral("1"));
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    }));
    // True reports that the dialog saved. This item is the stored state to which the refused edit
    // is later compared.
    EXPECT_TRUE(ShowRepairItemEdit(0, 0, QLatin1Char('F'), nullptr));
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAN")).toInt(), 1);

    // The edit dialog takes its record from this list's BasicDataSet, so the list must be loaded
    // first and must outlive the dialog.
    TfrmBasicInfo_QX list(803, QLatin1Char('J'), QStringLiteral("00000"));
    ASSERT_TRUE(list.LoadList());
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        // A second row whose part is deleted elsewhere before the save.
        f.edtItemName->setText(QStringLiteral("换刹车片和油"));
        typeHours(f, 2, QStringLiteral("BK"), QStringLiteral("别克"), QStringLiteral("3"));
        pickPart(f, 1, QStringLiteral("火花塞"), QStringLiteral("2"));
        QString err;
        // The part is marked deleted after it was picked and before the save. The dialog still
        // holds a valid-looking id, so the refusal has to come from the save.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '%1'").arg(plug), &err));
        f.Ok_Button->click();
        EXPECT_FALSE(f.Saved);
        // A failed save keeps the dialog open with its input, which is why the script has to
        // cancel it at the end.
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("数据库操作失败！"));
        // Nothing of the refused save is stored; the item keeps its name, row and part.
        EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAACAI WHERE CodeName = 'J2'")).toString(),
                  QStringLiteral("换刹车片"));
        // Read while the dialog is still open, so the counts show what the refused save left and
        // not an effect of closing. With a partial save there would be two rows.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAN")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAK")).toInt(), 1);
        f.Cancel_Button->click();
    }));
    EXPECT_FALSE(ShowRepairItemEdit(1, 0, QLatin1Char('M'), &list.BasicDataSet));
}

// Covers two separate rules: which keys a numeric cell lets through, and how the account's text
// and id stay together when the text is edited by hand.
TEST_F(RepairItemDialog, NumberCellsTakeDigitsAndAClearedAccountIsAskedFor)
{
    ScopedMessageAnswers answers;
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        // One key per case. The grid matters as well as the column: a letter is dropped in column
        // 2 of both grids but passes in column 12 of one and column 4 of the other.
        const struct {
            TStringExGrid* grid;
            int col;
            QChar key;
            bool kept;
        } keys[] = {
            {f.gridRepair, 2, QLatin1Char('a'), false}, {f.gridRepair, 8, QLatin1Char('5'), true},
            {f.gridRepair, 10, QLatin1Char('.'), true}, {f.gridRepair, 15, QLatin1Char('x'), false},
            {f.gridRepair, 12, QLatin1Char('x'), true}, {f.GridPart, 2, QLatin1Char('q'), false},
            {f.GridPart, 4, QLatin1Char('q'), true},
        };
        for (const auto& k : keys) {
            // The handler receives only the grid and the key, so the column under test has to be
            // the grid's current one.
            k.grid->FocusCell(k.col, 1, true);
            // A local copy, because the handler takes the key by reference and sets it to 0 to
            // swallow it.
            QChar key = k.key;
            f.gridRepairKeyPress(k.grid, key);
            EXPECT_EQ(key != QChar(0), k.kept) << k.grid->objectName().toStdString() << "/" << k.col;
        }
        // An account typed over is not an account; emptied and left, it is gone.
        auto focus = [&](bool in) {
            // Focus events are sent straight to the edit, so the enter and leave handling runs at
            // once and does not depend on the test window being active.
            QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(f.edtAccountId, &e);
        };
        f.edtItemNO->setText(QStringLiteral("J9"));
        f.edtItemName->setText(QStringLiteral("四轮定位"));
        scripts.push_front(pick(QStringLiteral("机修收入")));
        f.edtAccountIdButtonClick(false);
        focus(true);
        f.edtAccountId->setText(QStringLiteral("随便"));
        focus(false);
        // Text that was not picked is replaced by the name of the account still held, and the id
        // stays as it was.
        EXPECT_EQ(f.edtAccountId->text(), QStringLiteral("机修收入"));
        EXPECT_EQ(f.AccountID, account);
        focus(true);
        f.edtAccountId->clear();
        focus(false);
        EXPECT_TRUE(f.AccountID.isEmpty());
        // The code and name are filled in, so the account check is the one that answers.
        f.Ok_Button->click();
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("请选择对应科目！"));
    }));
    EXPECT_FALSE(ShowRepairItemEdit(0, 0, QLatin1Char('F'), nullptr));
}

// Hours are kept per car series: a row with hours and no series is refused with its message
// instead of being dropped, and the series that 辅助资料 keeps is offered by the drop-down.
TEST_F(RepairItemDialog, HoursWithoutACarSeriesAreRefusedNotDropped)
{
    // The arguments are positional: six leading values, twelve texts, six numbers, then a text and
    // an integer, 26 in all. Keep the count, order and types if one is added.
    QVariantList series{GetUserID(), GetCompanyID(), 0, QStringLiteral("CarClassInfo"), QStringLiteral("DZ"), QStringLiteral("大众")};
    for (int i = 0; i < 12; ++i)
        series << QString();
    for (int i = 0; i < 6; ++i)
        series << 0.0;
    series << QString() << 0;
    // The series is stored through a server call instead of SQL, so the drop-down is checked
    // against data saved the way a client saves it.
    ASSERT_EQ(ResultCode(CallServer(10007, series)), 0);
    ScopedMessageAnswers answers;
    scripts.push_back(item([&](TfrmBasicInfoRepair_QX& f) {
        f.edtItemNO->setText(QStringLiteral("J01"));
        f.edtItemName->setText(QStringLiteral("换机油"));
        scripts.push_front(pick(QStringLiteral("机修收入")));
        f.edtAccountIdButtonClick(false);
        // Starts in column 3 so that the series cell is not entered. The row ends up with hours
        // and nothing in column 1.
        focusCell(f.gridRepair, 3, 1);
        f.gridRepair->SetGridCell(2, 1, QStringLiteral("1.5"));
        focusCell(f.gridRepair, 7, 1);
        f.Ok_Button->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("请选择车系！"));
        // The refusal leaves the grid on the offending row with the hours still in it, so the user
        // can complete the row.
        EXPECT_EQ(f.gridRepair->Row(), 1);
        EXPECT_EQ(f.gridRepair->GetGridCell(2, 1), QStringLiteral("1.5"));
        // The header must not be stored either, although its own fields were complete.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAI")).toLongLong(), 0);

        // The series drop-down lists the series kept.
        TClientDataSet* list = LoadBasicInfo_QX(QStringLiteral("CarClassInfo"));
        ASSERT_TRUE(list && list->Active());
        ASSERT_EQ(list->RecordCount(), 1);
        EXPECT_EQ(list->FieldByName(QStringLiteral("车系名称")).AsString(), QStringLiteral("大众"));
        // Fills the series into the same row. With that one gap closed, the same save goes through
        // and the dialog closes.
        typeHours(f, 1, QStringLiteral("DZ"), QStringLiteral("大众"), QStringLiteral("1.5"));
        f.Ok_Button->click();
        EXPECT_FALSE(f.isVisible());
    }));
    EXPECT_TRUE(ShowRepairItemEdit(0, 0, QLatin1Char('F'), nullptr));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarClassName || '/' || CQuantity FROM AAAACAN")).toString(), QStringLiteral("大众/1.5"));
}

} // namespace
