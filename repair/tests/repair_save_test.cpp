// Saving repair orders the user's way through the in-process server: the row checks of every
// grid kind, a new order typed into an empty window and saved with its save type, a stored order
// of every grid kind saved unchanged and read back identical, edits and deletions of lines, a
// refused save that keeps the window's input and the stored order, the reversal and the walk over
// the stored orders.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "bills/framework/BillOpener.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairOrderSave_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace repairtest;

// A grid of the kind with its link grid, as a window lays it out.
struct KindGrid {
    // The link grid is asked for together with the columns because fill() puts hidden cells
    // through LinkGrid(). The bill type must match the one given later to CheckGridRows_QX, as the
    // give-back cases do with 251, 252 and 255.
    explicit KindGrid(int kind, int billType = 251)
    {
        grid.SetCreateLinkGrid(true);
        InitBillGridColumns_QX(&grid, billType, kind);
    }
    // Cells "c<design>" and hidden cells "h<n>" of row 1 (hidden 0 "0" makes it a line).
    void fill(int row, std::initializer_list<std::pair<const char*, const char*>> cells)
    {
        // The first character picks the grid and the digits after it the column: "h21" goes to
        // column 21 of the link grid, "c14" to column 14 of the visible one. Any letter other than
        // h lands in the visible grid, and text that is no number gives column 0, as toInt() does.
        for (const auto& [where, text] : cells) {
            const int col = QString::fromLatin1(where + 1).toInt();
            (where[0] == 'h' ? grid.LinkGrid() : &grid)->SetGridCell(col, row, QString::fromUtf8(text));
        }
    }
    // Held by value, so the pointer handed to the checks is good just as long as this KindGrid
    // lives.
    TStringExGrid grid;
};

// Each test gets its own started client with one car and one reception clerk, the two that
// receive() types. The static helpers work on a window passed to them and keep no state;
// answerSaveType() is the exception, as it queues a script that the next dialog consumes. A test
// therefore queues its answers before it triggers the save.
class RepairOrderSave : public RepairBillWindowTest {
protected:
    // The car and the clerk inserted here must keep the texts that receive() types, otherwise a
    // new order finds neither. A fatal failure while the client starts ends SetUp at once, before
    // rows are added to a database that may not be there.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("rsv")));
        addCar(QStringLiteral("沪C777"));
        addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员乙"));
        installBillWindows();
    }
    // The windows are closed while the client still runs, and the base class tears down last.
    // Options 16, 61 and 204 are put back here and not just in the test, so that a test left early
    // by an ASSERT does not hand them to the next one. Options that other tests switch on are
    // reset at the end of those tests.
    void TearDown() override
    {
        closeBillWindows();
        for (int n : {16, 61, 204})
            SetSysOption(n, false);
        RepairBillWindowTest::TearDown();
    }

    // Finds the order window among the application's top-level widgets. Hidden ones are passed
    // over and the first visible one wins, so a test that opens a second order window has to get
    // rid of the first, as the number test does with delete. Returns null when none is shown,
    // hence the ASSERT after each call in the test bodies.
    static TfrmRepairOrder_QX* window()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmRepairOrder_QX*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Types a cell as the user does: enter the grid on the cell, type, leave.
    static void typeCell(TfrmBaseBillForm_QX* w, TStringExGrid* g, int col, int row, const QString& text)
    {
        // Row and column are chosen before AllGridEnter, so that the window's enter and exit
        // handlers find the typed cell as the current one.
        g->SetRow(row);
        g->SetColByColIndex(col);
        w->AllGridEnter(g);
        // The text is put into the cell without key events; it is the AllGridEnter and AllGridExit
        // around it that tell the window about an edit. Tests that call SetGridCell alone bypass
        // these two handlers and have to fill hidden cells themselves.
        g->SetGridCell(col, row, text);
        w->AllGridExit(g);
    }

    // The car, in-mileage and clerk every new reception order is saved with.
    void receive(TfrmBaseBillForm_QX* w) { receiveCar(w, QStringLiteral("沪C777"), QStringLiteral("接车员乙")); }

    // The save-type dialog answered with the item of that caption.
    void answerSaveType(const QString& item)
    {
        // Queued now and run later, when the save opens its dialog, so the caption is captured by
        // copy. An ASSERT in here ends just this script, which then leaves the dialog without a
        // choice.
        scripts.push_back([item](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), QStringLiteral("选择"));
            // Captions are compared whole, with their shortcut mark: "工单(&R)" matches and "工单"
            // would not. Without a match the dialog keeps whatever item it had preselected.
            for (QRadioButton* r : d.findChildren<QRadioButton*>())
                if (r->text() == item)
                    r->setChecked(true);
            // Clicked last, once the item is checked, since the click confirms the choice standing
            // at that moment.
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("确定(&S)"))
                    b->click();
        });
    }

    // Every cell and hidden cell of the window's grids, by kind, row and column.
    static QStringList gridTexts(TfrmBaseBillForm_QX* w)
    {
        // Builds one text per cell in the form kind:row:c<column>=text or kind:row:h<column>=text.
        // Two lists taken from the same window can then be compared position by position, and a
        // difference names its own cell.
        QStringList out;
        // Slots without a grid are skipped, as an order window need not fill each of them.
        for (int k = 0; k < TfrmBaseBillForm_QX::kGridSlots; ++k) {
            const TStringExGrid* g = w->Grid(k);
            if (!g)
                continue;
            // Row 0 is left out, and so is visible column 0 below; lines start at row 1.
            for (int r = 1; r < g->RowCount(); ++r) {
                // A blank hidden cell 0 means the row is no line. A new line holds "0" there,
                // which is not blank, so it is listed too.
                if (IsBlankCell(g->LinkGrid()->GetGridCell(0, r)))
                    continue;
                for (int c = 1; c < g->ColCount(); ++c)
                    out << QStringLiteral("%1:%2:c%3=%4").arg(k).arg(r).arg(c).arg(g->GetGridCell(c, r));
                // Hidden cells are read from column 0, so the line's own number is part of the
                // comparison. A save that dropped a line and wrote it again under another number
                // would show up as a change.
                for (int c = 0; c < g->LinkGrid()->ColCount(); ++c)
                    out << QStringLiteral("%1:%2:h%3=%4").arg(k).arg(r).arg(c).arg(g->LinkGrid()->GetGridCell(c, r));
            }
        }
        return out;
    }
    // Spaces count as blank.
    static bool IsBlankCell(const QString& t) { return t.trimmed().isEmpty(); }
    // Whether a grid text of gridTexts() is `cell` ("c<n>=text" or "h<n>=text").
    static bool shows(const QStringList& texts, const char* cell)
    {
        // Cuts off everything up to the second colon and compares the rest. From "4:1:c7=10:00:00"
        // the first colon is at 1, the second at 3, and "c7=10:00:00" remains, so colons inside
        // the cell text do no harm. Kind and row are dropped, which means a match in any grid and
        // any row counts.
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
            return t.mid(t.indexOf(QLatin1Char(':'), t.indexOf(QLatin1Char(':')) + 1) + 1) == QString::fromUtf8(cell);
        });
    }
    // The stored order shown in `w` saved as it is, without a message.
    static void saveUnchanged(TfrmBaseBillForm_QX* w)
    {
        // An opened stored order is not yet in edit state, so editing is switched on first. No
        // save type is queued either: a stored order keeps its type and must not ask for one.
        w->tbEdit->trigger();
        {
            // Lives just around the save, so the texts it collects are those of the save and not
            // of switching to edit.
            ScopedMessageAnswers answers;
            w->tbSave->trigger();
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        }
        // 0 is the state after a save that went through; a refused one leaves 1.
        EXPECT_EQ(w->EditState, 0);
    }
    // The differences of two gridTexts(), one "before -> after" each.
    static QStringList changesOf(const QStringList& before, const QStringList& after)
    {
        // Compares by position, so one line missing in the middle shifts what follows and reports
        // many differences at once.
        QStringList changed;
        // Runs to the longer list. value(i) past the end gives an empty string instead of failing,
        // so a lost cell appears as "text -> " and an added one as " -> text".
        for (int i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i))
                changed << before.value(i) + QStringLiteral(" -> ") + after.value(i);
        return changed;
    }

    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

};

// Each case is a grid with a single line, a bill type of 251 and the message expected from
// CheckGridRows_QX. The check either returns true and says nothing, or returns false with exactly
// one message. The texts carry the row number and the grid's title, so they are compared in full.
TEST_F(RepairOrderSave, RowChecksOfEveryKindStopAtTheFirstWrongRow)
{
    // An aggregate on purpose: the initializer lists inside do not own their pairs, and the arrays
    // behind them live as long as this table because aggregate initialization extends their
    // lifetime. Giving the struct a constructor would end that.
    const struct {
        int kind;
        // The cells left out matter as much as those given, since they fix the order of the
        // checks. A required part with h6 "P" and price c11 "5" lacks both its quantity and its
        // account type h9, and the message names the quantity. With c10 "1" alone, part, price and
        // account type are missing, and the message names the part.
        std::initializer_list<std::pair<const char*, const char*>> cells;
        const char* message; // empty: the grid passes
    } cases[] = {
        {rgCheckIn, {{"h0", "0"}, {"h4", "3"}}, "进厂检测信息,第 1 行录入错误,进厂检测代码、名称不能同时为空！"},
        {rgCheckIn, {{"h0", "0"}, {"c2", "刹车"}}, "进厂检测信息,第 1 行录入错误,请选择账类！"},
        {rgCheckIn, {{"h0", "0"}, {"c1", "K1"}, {"h4", "3"}}, ""},
        {rgRepairItems, {{"h0", "0"}, {"h4", "3"}}, "维修项目信息,第 1 行录入错误,请选择维修项目！"},
        {rgRepairItems, {{"h0", "0"}, {"h2", "7"}, {"c13", "1"}, {"h4", "3"}}, "维修项目信息,第 1 行录入错误,请录入数量！"},
        // A fixed amount needs no hours.
        {rgRepairItems, {{"h0", "0"}, {"h2", "7"}, {"c13", "0"}, {"h4", "3"}}, ""},
        {rgRepairItems, {{"h0", "5"}, {"h2", "7"}, {"c6", "1"}, {"c13", "1"}}, "维修项目信息,第 1 行录入错误,请选择账类！"},
        {rgFreeItems, {{"h0", "0"}, {"h2", "7"}}, "会员免费项目信息,第 1 行录入错误,请录入免费次数！"},
        {rgFreeItems, {{"h0", "0"}, {"c4", "2"}}, "会员免费项目信息,第 1 行录入错误,请选择会员免费项目！"},
        {rgRequiredParts, {{"h0", "0"}, {"h6", "P"}, {"c10", "1"}, {"h9", "3"}}, "需求配件信息,第 1 行录入错误,请录入单价！"},
        {rgRequiredParts, {{"h0", "0"}, {"h6", "P"}, {"c11", "5"}}, "需求配件信息,第 1 行录入错误,请录入需求数量！"},
        {rgRequiredParts, {{"h0", "0"}, {"c10", "1"}}, "需求配件信息,第 1 行录入错误,请选择配件！"},
        {rgPlusItems, {{"h0", "0"}, {"h2", "4"}, {"c6", "1"}, {"c9", "8"}}, "附加项目信息,第 1 行录入错误,请选择账类！"},
        {rgPlusItems, {{"h0", "0"}, {"h2", "4"}, {"c6", "-1"}}, "附加项目信息,第 1 行录入错误,请录入数量！"},
        {rgAccessories, {{"h0", "0"}, {"c1", "F1"}}, "随车附件信息,第 1 行录入错误,请录入数量！"},
        {rgAccessories, {{"h0", "0"}, {"c4", "1"}}, "随车附件信息,第 1 行录入错误,随车附件代码、名称不能同时为空！"},
        {rgCompletion, {{"h0", "0"}, {"c1", "W1"}}, ""},
        {rgCompletion, {{"h0", "0"}, {"c3", "好"}}, "完工检测信息,第 1 行录入错误,完工检测代码、名称不能同时为空！"},
        {rgIssuedParts, {{"h0", "0"}, {"c14", "1"}}, "领用配件信息,第 1 行录入错误,请选择账类！"},
        {rgIssuedParts, {{"h0", "0"}, {"h9", "3"}}, "领用配件信息,第 1 行录入错误,请录入数量！"},
        // Parts given back pass; rows without a line are never checked.
        {rgIssuedParts, {{"h0", "0"}, {"h9", "3"}, {"c14", "-2"}}, ""},
        {rgIssuedParts, {{"c14", "0"}}, ""},
    };
    // A fresh grid and a fresh message recorder for each case, so no cell or text of one case
    // reaches the next.
    for (const auto& c : cases) {
        KindGrid g(c.kind);
        g.fill(1, c.cells);
        ScopedMessageAnswers answers;
        // The first character of the expected message decides the expected result: its end mark
        // means the check must return true, any other character means false.
        EXPECT_EQ(CheckGridRows_QX(&g.grid, 0, 251, c.kind, nullptr), *c.message == 0) << c.message;
        EXPECT_EQ(answers.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.message;
    }
    // The second wrong row is never reached once the first fails.
    KindGrid two(rgAccessories);
    // Both rows have a code in c1 and no quantity in c4, so a check that ran on past row 1 would
    // leave two messages.
    two.fill(1, {{"h0", "0"}, {"c1", "F1"}});
    two.fill(2, {{"h0", "0"}, {"c1", "F2"}});
    ScopedMessageAnswers answers;
    EXPECT_FALSE(CheckGridRows_QX(&two.grid, 0, 251, rgAccessories, nullptr));
    EXPECT_EQ(answers.texts().size(), 1);
}

// Goes through the rules particular to issued parts. The first half uses one grid with two
// different troubles, a price below cost in row 1 and a zero quantity in row 2, so that the number
// of messages tells how far the check came. The second half is about parts given back.
TEST_F(RepairOrderSave, IssuedPartsBelowCostMergedAndGivenBack)
{
    // Below cost: option 16 refuses, option 61 asks and only yes goes on.
    const auto belowCost = [] {
        // Built anew for each use and handed out by pointer, so the grid inside is never copied or
        // moved.
        auto g = std::make_unique<KindGrid>(rgIssuedParts);
        // The price in c15 is 8 and the cost in hidden 21 is 10, so this row sells below cost.
        // Account type and quantity are filled in, so nothing else in it can fail.
        g->fill(1, {{"h0", "0"}, {"h9", "3"}, {"c14", "1"}, {"c15", "8"}, {"h21", "10"}});
        // Quantity 0 is refused for an issued part, while a negative one would pass as given back.
        g->fill(2, {{"h0", "0"}, {"h9", "3"}, {"c14", "0"}});
        return g;
    };
    // With both options on, the refusal of 16 wins over the question of 61: there is one message,
    // worded as a statement, and nothing to answer.
    SetSysOption(16, true);
    SetSysOption(61, true);
    {
        auto g = belowCost();
        ScopedMessageAnswers answers;
        EXPECT_FALSE(CheckGridRows_QX(&g->grid, 0, 251, rgIssuedParts, nullptr));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("领用配件信息,第 1 行售价低于成本价！")});
    }
    SetSysOption(16, false);
    // Both answers end in false but for different reasons. "mycancel" stops at the question, which
    // leaves one message; "myok" accepts the price and then fails on the quantity of row 2, which
    // leaves two.
    for (const char* answer : {"mycancel", "myok"}) {
        auto g = belowCost();
        ScopedMessageAnswers answers({QString::fromLatin1(answer)});
        EXPECT_FALSE(CheckGridRows_QX(&g->grid, 0, 251, rgIssuedParts, nullptr));
        // Fatal, because the lines below read the first entry.
        ASSERT_GE(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("领用配件信息,第 1 行售价低于成本价，是否继续保存！"));
        EXPECT_EQ(answers.shown()[0].buttons, QStringLiteral("myyesno"));
        // Yes goes on to the quantities, where row 2 fails; in the merged view it passes.
        EXPECT_EQ(answers.shown().size(), QString::fromLatin1(answer) == QLatin1String("myok") ? 2 : 1);
    }
    {
        auto g = belowCost();
        // The merged view. Yes to the price question is now enough, as the zero quantity of row 2
        // is no longer refused and the check returns true.
        g->grid.GradingTag = 1;
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        EXPECT_TRUE(CheckGridRows_QX(&g->grid, 0, 251, rgIssuedParts, nullptr));
    }
    // With 16 and 61 off, 204 is the one of the three options in force for the cases below.
    SetSysOption(61, false);

    // Option 204: a part given back beyond what the order holds of it, on repair orders only.
    SetSysOption(204, true);
    // Two pieces go back in each case. With 1 held the order would end at 1 - 2 = -1, which types
    // 251 and 255 refuse; with 2 held it ends at 0 and passes. Type 252 lets the same -1 through.
    const struct {
        const char* stored;
        int billType;
        bool passes;
    } returns[] = {{"1", 251, false}, {"2", 251, true}, {"1", 252, true}, {"1", 255, false}};
    for (const auto& r : returns) {
        KindGrid g(rgIssuedParts, r.billType);
        // Row 1 has the number 41 in hidden cell 0 and so stands for a line already stored; the
        // rows after it have "0" and are new.
        g.fill(1, {{"h0", "41"}, {"h6", "P1"}, {"h9", "3"}, {"c14", r.stored}});
        g.fill(2, {{"h0", "0"}, {"h6", "P1"}, {"h9", "3"}, {"c14", "-2"}});
        // One piece of another part, P2. If quantities were added up across parts, 1 - 2 + 1 would
        // give 0 and hide the shortage of P1.
        g.fill(3, {{"h0", "0"}, {"h6", "P2"}, {"h9", "3"}, {"c14", "1"}});
        ScopedMessageAnswers answers;
        EXPECT_EQ(CheckGridRows_QX(&g.grid, 0, r.billType, rgIssuedParts, nullptr), r.passes) << r.stored << " " << r.billType;
        // The message names row 2, the row that gives back, and not the stored row 1.
        if (!r.passes)
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("领用配件信息,第 2 行录入错误,配件数量小于0！")});
    }
}

// One window goes through four saves: refused for a wrong row, given up at the save type, stored
// as a quote, then edited and stored again. The database is counted after each, so a save that
// wrote something before it was refused would be noticed.
TEST_F(RepairOrderSave, ANewOrderTypedIntoTheWindowIsSavedWithItsTypeAndReadBack)
{
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    // 1 means the order is being edited and can take input; a successful save turns it to 0.
    ASSERT_EQ(w->EditState, 1);
    ASSERT_NO_FATAL_FAILURE(receive(w));
    // Field 1001 is the order number and 1011 the customer's complaint; they come back below as
    // Master.Number and Master.GuestMemo.
    typeHeaderField(w, 1001, QStringLiteral("WX-NEW-1"));
    typeHeaderField(w, 1011, QStringLiteral("刹车异响"));
    TStringExGrid* acc = w->Grid(rgAccessories);
    TStringExGrid* done = w->Grid(rgCompletion);
    ASSERT_TRUE(acc && done);
    typeCell(w, acc, 1, 1, QStringLiteral("F01"));
    typeCell(w, acc, 2, 1, QStringLiteral("备胎"));
    typeCell(w, acc, 4, 1, QStringLiteral("1"));
    typeCell(w, acc, 5, 1, QStringLiteral("完好"));
    // Row 2 gets a name but no quantity on purpose; the first save has to stop at it.
    typeCell(w, acc, 2, 2, QStringLiteral("千斤顶"));
    typeCell(w, done, 1, 1, QStringLiteral("W01"));
    typeCell(w, done, 9, 1, QStringLiteral("15000"));

    // A wrong row: its message, nothing sent, the window keeps its input.
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("随车附件信息,第 2 行录入错误,请录入数量！")});
    }
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")), 0);

    // Cancelling the save type stores nothing either.
    typeCell(w, acc, 4, 2, QStringLiteral("1"));
    // The missing quantity is now there, so the row checks pass and the save reaches its type
    // dialog. No answer has been queued for it, so it ends without a type.
    w->tbSave->trigger();
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")), 0);

    // This item stores the order with BillStep 1. The item "工单(&R)", used in other tests, gives
    // BillStep 2.
    answerSaveType(QStringLiteral("预约/报价单(&Q)"));
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // Fatal, since the rest of the test depends on a stored order.
    ASSERT_GT(w->BillID, 0);
    EXPECT_EQ(w->EditState, 0);
    EXPECT_EQ(w->Master.BillStep, 1);
    EXPECT_EQ(w->Master.Number, QStringLiteral("WX-NEW-1"));
    // Not typed anywhere in this test; the save itself supplies the step.
    EXPECT_EQ(w->Master.RepairStep, QStringLiteral("在修"));
    EXPECT_EQ(w->Master.GuestMemo, QStringLiteral("刹车异响"));
    // The grid pointers fetched before the save are still used here, so the window must refill its
    // grids and not replace them.
    EXPECT_EQ(acc->GetGridCell(2, 1), QStringLiteral("备胎"));
    EXPECT_EQ(acc->GetGridCell(5, 1), QStringLiteral("完好"));
    EXPECT_EQ(acc->GetGridCell(2, 2), QStringLiteral("千斤顶"));
    // A new line carries "0" in hidden cell 0. A number above 0 shows that the grid was read back
    // from the stored order and does not just keep the typed input.
    EXPECT_GT(acc->LinkGrid()->GetGridCell(0, 1).toInt(), 0);
    EXPECT_EQ(done->GetGridCell(1, 1), QStringLiteral("W01"));
    EXPECT_EQ(done->GetGridCell(9, 1), QStringLiteral("15000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")), 1);

    // Edit again: a changed line and an erased one, saved without asking the type.
    w->tbEdit->trigger();
    typeCell(w, acc, 5, 1, QStringLiteral("有划痕"));
    typeCell(w, acc, 2, 2, QString());
    // Two rows were touched, yet the list has one entry. The save below has to empty it, otherwise
    // the same entry would be sent again with the next save.
    EXPECT_EQ(w->GetGridRowList(rgAccessories).size(), 1);
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(w->EditState, 0);
    EXPECT_EQ(acc->GetGridCell(5, 1), QStringLiteral("有划痕"));
    EXPECT_TRUE(acc->GetGridCell(2, 2).isEmpty());
    EXPECT_TRUE(w->GetGridRowList(rgAccessories).isEmpty());
    EXPECT_EQ(done->GetGridCell(1, 1), QStringLiteral("W01"));
    // The table of the accessories is down to one line: the erased row is gone from the store and
    // not merely from the screen. The completion line, which was not touched, is still there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAABYK")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAABYO")), 1);
    // The step chosen at the first save survives the second, which did not ask for it.
    EXPECT_EQ(w->Master.BillStep, 1);
}

TEST_F(RepairOrderSave, AStoredOrderOfEveryGridKindSavedUnchangedReadsBackIdentical)
{
    using namespace server::repairorder;
    // Employee, part, account type and item are real rows, because the lines below refer to them
    // by key and the window reads names through those keys.
    const QString employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
    const qint64 account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                 {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                  {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                  {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                               {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("LongName"), QStringLiteral("沪A12345")}});
    // The first map goes into the general order header and the second into the repair part of it.
    // The values to be compared after the save are spread over both.
    const qint64 order = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Number"), QStringLiteral("WX-0100")},
                                               {QStringLiteral("Date"), day + QStringLiteral(" 08:30:00")},
                                               {QStringLiteral("PersonID"), employee}},
                                              {{QStringLiteral("CarID"), QString::number(car)},
                                               {QStringLiteral("BillStep"), 2},
                                               {QStringLiteral("RepairStep"), QStringLiteral("在修")},
                                               {QStringLiteral("InMileage"), 12345.5},
                                               {QStringLiteral("GuestMemo"), QStringLiteral("异响")}});
    const QVariantMap times{{QStringLiteral("StartDate"), day + QStringLiteral(" 09:00:00")},
                            {QStringLiteral("PlanOverDate"), day + QStringLiteral(" 10:00:00")},
                            {QStringLiteral("OverDate"), day + QStringLiteral(" 11:00:00")}};
    // The amounts agree with each other: 1.5 x 80 = 120, 80 x 0.9 = 72 and 120 x 0.9 = 108. A
    // window that works them out again on the way gets the same figures; amounts that did not fit
    // would turn up as changes after the save.
    QVariantMap repair{{QStringLiteral("RepairID"), item}, {QStringLiteral("AccountTypeID"), account},
                       {QStringLiteral("RepairName"), QStringLiteral("换机油(全合成)")}, {QStringLiteral("Quantity"), 1.5},
                       {QStringLiteral("Price"), 80.0}, {QStringLiteral("SumTo"), 120.0}, {QStringLiteral("Discount"), 0.9},
                       {QStringLiteral("DiscountPrice"), 72.0}, {QStringLiteral("DiscountSumTo"), 108.0},
                       {QStringLiteral("PriceFlag"), QStringLiteral("1")}, {QStringLiteral("NoDiscount"), QStringLiteral("0")},
                       {QStringLiteral("GuestConfirm"), QStringLiteral("1")}, {QStringLiteral("AddWork"), QStringLiteral("0")},
                       {QStringLiteral("IsReRepair"), QStringLiteral("0")}, {QStringLiteral("Work1AID"), employee},
                       {QStringLiteral("Work1ANAME"), QStringLiteral("技师甲")}, {QStringLiteral("Work1AQuantity"), 0.5},
                       {QStringLiteral("WorkTypeName"), QStringLiteral("机修")}, {QStringLiteral("Memo"), QStringLiteral("备注")},
                       {QStringLiteral("ItemSequence"), 4}};
    // Merges the three times into the line; keys already present would be overwritten.
    repair.insert(times);
    repairseed::addLine(*db, kRepairItems, order, repair);
    // A part the order issues itself, with its serial numbers.
    const QString stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("配件库"));
    // The serial text holds four fields, each closed by \r: "SN-1", "新", "SN-2" and an empty one.
    // The empty last field is there to show that a save does not trim it.
    repairseed::addLine(*db, kIssuedParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("AccountTypeID"), account},
                         {QStringLiteral("StockID"), stock}, {QStringLiteral("Quantity"), 2.0}, {QStringLiteral("Price"), 35.0},
                         {QStringLiteral("SumTo"), 70.0}, {QStringLiteral("Discount"), 1.0}, {QStringLiteral("UnitRate"), 1.0},
                         {QStringLiteral("SerialText"), QStringLiteral("SN-1\r新\rSN-2\r\r")}});

    repairseed::addLine(*db, kCheckIn, order,
                        {{QStringLiteral("CheckInCode"), QStringLiteral("K1")}, {QStringLiteral("CheckInName"), QStringLiteral("外观")},
                         {QStringLiteral("AccountTypeID"), account}, {QStringLiteral("PriceFlag"), QStringLiteral("1")},
                         {QStringLiteral("Quantity"), 1.0}, {QStringLiteral("Price"), 20.0}, {QStringLiteral("SumTo"), 20.0},
                         {QStringLiteral("Discount"), 1.0}});
    // As with the issued part, the sum fits the quantity: 2 x 35 = 70. This line keeps its
    // quantity under RequestQuantity instead of Quantity.
    repairseed::addLine(*db, kRequiredParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("AccountTypeID"), account},
                         {QStringLiteral("RequestQuantity"), 2.0}, {QStringLiteral("Price"), 35.0},
                         {QStringLiteral("SumTo"), 70.0}, {QStringLiteral("Discount"), 1.0},
                         {QStringLiteral("TakeQuantity"), 2.0}, {QStringLiteral("RequestDate"), day + QStringLiteral(" 12:00:00")},
                         {QStringLiteral("IsOrder"), QStringLiteral("0")}, {QStringLiteral("AffirmFlag"), QStringLiteral("1")},
                         {QStringLiteral("UnitRate"), 1.0}});
    // This line names no item; it is held up by its account type, amounts and unit. The free items
    // are the kind not seeded here, and they have a test of their own with a quote.
    repairseed::addLine(*db, kPlusItems, order,
                        {{QStringLiteral("AccountTypeID"), account}, {QStringLiteral("Quantity"), 1.0},
                         {QStringLiteral("Price"), 15.0}, {QStringLiteral("SumTo"), 15.0}, {QStringLiteral("Discount"), 1.0},
                         {QStringLiteral("DiscountSumTo"), 15.0}, {QStringLiteral("Unit"), QStringLiteral("瓶")},
                         {QStringLiteral("OriginAdd"), QStringLiteral("0")}});
    repairseed::addLine(*db, kAccessories, order,
                        {{QStringLiteral("AdjunctCode"), QStringLiteral("F1")}, {QStringLiteral("AdjunctName"), QStringLiteral("备胎")},
                         {QStringLiteral("IsAdjunct"), QStringLiteral("1")}, {QStringLiteral("Quantity"), 1.0}});
    repairseed::addLine(*db, kCompletion, order,
                        {{QStringLiteral("CheckOverCode"), QStringLiteral("W1")}, {QStringLiteral("AdviseMileage"), 15000.0},
                         {QStringLiteral("AdviseDate"), QStringLiteral("2027-06-01")}});

    ASSERT_TRUE(OpenBillByType_QX(nullptr, 251, int(order), QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    // Taken before the save, as the save loads the order into the same window and these texts
    // would be lost.
    const QStringList before = gridTexts(w);
    // A copy and not a reference, for the same reason: w->Master is filled again by the save.
    const TBillMasterRecord master = w->Master;
    ASSERT_FALSE(before.isEmpty());
    // Makes sure that the values most easily lost are in the first reading at all, since two
    // readings that both lack them would compare as equal. The serial text appears twice: as
    // stored, with \r closing each of its four fields, and joined with | between the fields, so
    // with three bars.
    for (const char* shown : {"h1=4", "h27=SN-1\r新\rSN-2\r\r", "h2=SN-1|新|SN-2|"})
        EXPECT_TRUE(shows(before, shown)) << shown;
    ASSERT_NO_FATAL_FAILURE(saveUnchanged(w));
    // Saved in place, under the number it was opened with.
    EXPECT_EQ(w->BillID, int(order));
    const QStringList changed = changesOf(before, gridTexts(w));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    // Header fields are not part of gridTexts(), so they are compared here as texts, one by one,
    // and a failure prints the field's name.
    for (const char* field : {"Number", "Date", "PersonID", "BillStep", "RepairStep", "InMileage", "GuestMemo"})
        EXPECT_EQ(BillMasterFieldText(w->Master, QString::fromLatin1(field)), BillMasterFieldText(master, QString::fromLatin1(field)))
            << field;
    // Still one order of this type, so the save changed the stored one and did not add another.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251")), 1);
}

// A part line in a unit of its own shows that unit and its quantity spelt in the goods' units,
// as entered, when the order is read back and after a save: 1 箱 and 1 个 of a goods of 个 with a
// 箱 of 12, whether the second unit is switched on or off.
TEST_F(RepairOrderSave, PartLinesInEitherUnitKeepTheirUnitAndAuxiliaryQuantity)
{
    using namespace server::repairorder;
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机油"));
    // Both statements use %1 and a single arg() fills each occurrence with the part's key. The
    // base unit 个 sits in the part's own row; 箱 is an extra row with row number 1 and rate 12.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '个', UnitName0 = '个' WHERE SelfID = '%1';"
                                        "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', 'U2', '箱', 1, 12);")
                             .arg(part)));
    const qint64 account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                 {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                  {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                  {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const QString stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("配件库"));
    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("LongName"), QStringLiteral("沪A54321")}});
    const QString employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E02"), QStringLiteral("技师丙"));
    const qint64 order = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Number"), QStringLiteral("WX-0200")},
                                               {QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:30:00")},
                                               {QStringLiteral("PersonID"), employee}},
                                              {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2},
                                               {QStringLiteral("RepairStep"), QStringLiteral("在修")}});
    // unitNo 1 matches the UnitRowNumber of 箱 and 0 stands for the base unit. The last two texts
    // are what the window has to show: one box stays "1箱" and is not turned into 12 个.
    const struct {
        int unitNo;
        const char* unitId;
        double rate;
        const char *unit, *aux;
    } lines[] = {{1, "U2", 12, "箱", "1箱"}, {0, "U1", 1, "个", "1个"}};
    // Each entry becomes one line in the required parts and one in the issued parts, so row 1 of
    // both grids is in 箱 and row 2 in 个.
    for (const auto& l : lines) {
        const QVariantMap unit{{QStringLiteral("WareID"), part}, {QStringLiteral("AccountTypeID"), account},
                               {QStringLiteral("UnitNo"), l.unitNo}, {QStringLiteral("UnitID"), QString::fromLatin1(l.unitId)},
                               {QStringLiteral("UnitRate"), l.rate}, {QStringLiteral("Price"), 30.0}, {QStringLiteral("SumTo"), 30.0},
                               {QStringLiteral("Discount"), 1.0}};
        // Two separate copies of the common fields. They part here because the quantity has a
        // different name in each kind and an issued part also needs its stock.
        QVariantMap required = unit, issued = unit;
        required.insert(QStringLiteral("RequestQuantity"), 1.0);
        issued.insert({{QStringLiteral("Quantity"), 1.0}, {QStringLiteral("StockID"), stock}});
        repairseed::addLine(*db, kRequiredParts, order, required);
        repairseed::addLine(*db, kIssuedParts, order, issued);
    }
    // Set before the window opens, so the first reading already works with it.
    SetSysOption(29, true);
    ASSERT_TRUE(OpenBillByType_QX(nullptr, 251, int(order), QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    TStringExGrid* required = w->Grid(rgRequiredParts);
    TStringExGrid* issued = w->Grid(rgIssuedParts);
    ASSERT_TRUE(required && issued);
    // 单位 and 辅助数量 of both grids, as the window shows them.
    const auto shown = [&] {
        // Reads the grids anew at each call, so the same lambda serves before and after a save.
        // Unit and auxiliary quantity are columns 5 and 16 in the required parts, 11 and 20 in the
        // issued parts.
        QStringList out;
        for (int row = 1; row <= 2; ++row)
            out << required->GetGridCell(5, row) + QLatin1Char('/') + required->GetGridCell(16, row)
                << issued->GetGridCell(11, row) + QLatin1Char('/') + issued->GetGridCell(20, row);
        return out.join(QLatin1Char(' ')).toStdString();
    };
    QStringList want;
    // Same order as in shown(): rows outside, grids inside. The result reads "箱/1箱 箱/1箱 个/1个
    // 个/1个".
    for (const auto& l : lines)
        for (int grid = 0; grid < 2; ++grid)
            want << QString::fromUtf8(l.unit) + QLatin1Char('/') + QString::fromUtf8(l.aux);
    EXPECT_EQ(shown(), want.join(QLatin1Char(' ')).toStdString());
    // The second round saves what the first one stored, so a unit lost in the first save would
    // fail in both.
    for (const bool secondUnit : {true, false}) {
        SCOPED_TRACE(secondUnit);
        SetSysOption(29, secondUnit);
        ASSERT_NO_FATAL_FAILURE(saveUnchanged(w));
        EXPECT_EQ(shown(), want.join(QLatin1Char(' ')).toStdString());
    }
    SetSysOption(29, false);
}

// A quote of a member's car: its free item shows the kind and count of the card's free-item
// record and what the card's other orders used of it, before and after a save.
TEST_F(RepairOrderSave, AQuotesFreeItemsShowTheirRecordsCountsAgainAfterASave)
{
    using namespace server::repairorder;
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J01")},
                                               {QStringLiteral("LongName"), QStringLiteral("更换机油")}});
    // The record behind the free item: FreeType 2 is shown as "每月次" in c3 and the quantity 6 in
    // c6.
    const qint64 free = repairseed::insertRow(*db, QStringLiteral("AAAABZS"),
                                              {{QStringLiteral("MemberTypeID"), 7}, {QStringLiteral("RepairID"), item},
                                               {QStringLiteral("FreeType"), 2}, {QStringLiteral("Quantity"), 6.0}});
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    // Another order on card 501. Its date is fixed and differs from the quote's, so c7 can be
    // traced to this order and not to the quote.
    const qint64 earlier = repairseed::addOrder(*db, 251,
                                                {{QStringLiteral("VipCardID"), 501},
                                                 {QStringLiteral("Date"), QStringLiteral("2026-12-01 10:00:00")}},
                                                {{QStringLiteral("BillStep"), 2}});
    // The quick order is saved only with its car, in-mileage and reception clerk.
    const QString clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("LongName"), QStringLiteral("沪A12345")}});
    // The quote itself, of type 255 and on the same card. The card number is what ties the two
    // orders together.
    const qint64 order = repairseed::addOrder(*db, 255,
                                              {{QStringLiteral("Number"), QStringLiteral("BJ-0001")},
                                               {QStringLiteral("Date"), day + QStringLiteral(" 08:30:00")},
                                               {QStringLiteral("VipCardID"), 501},
                                               {QStringLiteral("PersonID"), clerk}},
                                              {{QStringLiteral("BillStep"), 1},
                                               {QStringLiteral("CarID"), QString::number(car)},
                                               {QStringLiteral("InMileage"), 100.0}});
    // Both orders get the same line on the same free record, one use each. The window shows c5=1
    // and not 2, so the quote's own line is not counted as used.
    for (qint64 bill : {earlier, order})
        repairseed::addLine(*db, kFreeItems, bill,
                            {{QStringLiteral("RepairID"), item}, {QStringLiteral("FreeID"), free},
                             {QStringLiteral("FreeQuantity"), 1.0}, {QStringLiteral("Quantity"), 1.0}});

    ASSERT_TRUE(OpenBillByType_QX(nullptr, 255, int(order), QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    const QStringList before = gridTexts(w);
    for (const char* shown : {"c3=每月次", "c5=1", "c6=6", "c7=2026-12-01 10:00:00"})
        EXPECT_TRUE(shows(before, shown)) << shown;
    ASSERT_NO_FATAL_FAILURE(saveUnchanged(w));
    // The save stores the quote's line again. A count that then took it in would show here as c5=1
    // turning into c5=2.
    const QStringList changed = changesOf(before, gridTexts(w));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
}

// First stores a proper order, then moves the start of the books past its date and tries to save a
// change. What is typed must stay in the window for another try, while the store keeps the first
// version.
TEST_F(RepairOrderSave, ARefusedSaveKeepsTheInputAndTheStoredOrder)
{
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(receive(w));
    typeHeaderField(w, 1001, QStringLiteral("WX-1"));
    typeCell(w, w->Grid(rgAccessories), 1, 1, QStringLiteral("F01"));
    typeCell(w, w->Grid(rgAccessories), 4, 1, QStringLiteral("1"));
    answerSaveType(QStringLiteral("工单(&R)"));
    w->tbSave->trigger();
    const int id = w->BillID;
    ASSERT_GT(id, 0);
    // The order was saved as a repair order and not as a quote, which gives step 2.
    EXPECT_EQ(w->Master.BillStep, 2);

    // The books now start after the order's date: the closing call refuses, nothing changes.
    db->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue) VALUES('StartDate', '2999-01-01')"));
    w->tbEdit->trigger();
    // One change in the header and one in a line, so that a save which wrote one of them before
    // the refusal would be caught by the two queries at the end.
    typeHeaderField(w, 1001, QStringLiteral("WX-1-CHANGED"));
    typeCell(w, w->Grid(rgAccessories), 2, 1, QStringLiteral("改过"));
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        // One message is expected; its wording is left open.
        EXPECT_EQ(answers.texts().size(), 1);
    }
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(w->HeaderText(1001), QStringLiteral("WX-1-CHANGED"));
    EXPECT_EQ(w->Grid(rgAccessories)->GetGridCell(2, 1), QStringLiteral("改过"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(id)).toString(), QStringLiteral("WX-1"));
    // The name in column 2 had not been typed before the first save, so the stored line must still
    // be without one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdjunctName FROM AAAABYK")).toString(), QString());
}

// Stores three orders through one window, walks between them from the middle one, then reverses
// the middle one and walks again. The order of the steps matters: the walk at the end is about the
// gap the reversal leaves.
TEST_F(RepairOrderSave, TheWalkOverStoredOrdersAndTheReversal)
{
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    QList<int> ids;
    for (const char* number : {"N1", "N2", "N3"}) {
        ASSERT_NO_FATAL_FAILURE(receive(w));
        typeHeaderField(w, 1001, QString::fromLatin1(number));
        typeCell(w, w->Grid(rgAccessories), 1, 1, QStringLiteral("F01"));
        typeCell(w, w->Grid(rgAccessories), 4, 1, QStringLiteral("2"));
        answerSaveType(QStringLiteral("工单(&R)"));
        w->tbSave->trigger();
        ASSERT_GT(w->BillID, 0) << number;
        // Kept in the order of saving, which is also the order of the walk: ids[0] is the
        // earliest.
        ids << w->BillID;
        // A new order again; cancelling it shows the latest stored order.
        w->LoadBill(0, 251, QLatin1Char('E'));
        // Loading order 0 gives an empty one; the edit state has to be set by hand, as
        // OpenNewBill_QX is not involved here.
        w->SetEditState(1);
        w->tbClear->trigger();
        // Cancelling does not leave the window empty but falls back to the order stored last.
        EXPECT_EQ(w->BillID, ids.back());
        w->LoadBill(0, 251, QLatin1Char('E'));
        // Prepares the window for the next round. After the third round it leaves an empty order,
        // which the LoadBill below replaces.
        w->SetEditState(1);
    }
    w->LoadBill(ids[1], 251, QLatin1Char('E'));
    // The middle order has a neighbour on both sides, so both walk buttons must be enabled.
    ASSERT_TRUE(w->tbLast->isEnabled() && w->tbNext->isEnabled() && w->tbDel->isEnabled());
    w->tbLast->trigger();
    EXPECT_EQ(w->BillID, ids[0]);
    {
        ScopedMessageAnswers answers;
        // Already at the first order: the walk says so and the window stays where it is.
        w->tbLast->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("没有找到符合条件的单据！")});
        EXPECT_EQ(w->BillID, ids[0]);
    }
    w->tbNext->trigger();
    EXPECT_EQ(w->BillID, ids[1]);

    // Reversing asks first; no keeps the order.
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbDel->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("你确定要删除单据吗？")});
    }
    // The reversing order points back to the original through RedOfBillID, so 0 such rows means
    // that nothing was reversed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE RedOfBillID = %1").arg(ids[1])), 0);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbDel->trigger();
    }
    // After a reversal the window shows neither the original nor the reversing order.
    EXPECT_EQ(w->BillID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE RedOfBillID = %1").arg(ids[1])), 1);
    // The reversal copies the lines with the sign turned: the accessory typed with quantity 2 is
    // booked again with -2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAABYK WHERE Quantity = -2")), 1);
    // The walk passes over the reversed order.
    w->LoadBill(ids[0], 251, QLatin1Char('E'));
    // From the first order the next one is now the third; neither the reversed order nor the one
    // that reverses it is stopped at.
    w->tbNext->trigger();
    EXPECT_EQ(w->BillID, ids[2]);

    // A second reversal of the same order is refused with its message.
    w->LoadBill(ids[1], 251, QLatin1Char('E'));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbDel->trigger();
        // The first entry is the question, answered with yes, and the second the refusal, which
        // needs no answer of its own. Fatal because entry 1 is read below.
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown()[1].caption, QStringLiteral("反冲错误"));
        EXPECT_EQ(answers.shown()[1].text, QStringLiteral("对不起，这张单据已经是红冲单据，不能再反冲！"));
    }
}

// Stores one order with a known price and discount for a client, then asks for the price of an
// item under different options. The stored order is the history from which GetTrackedItemPrice_QX
// draws its answer.
TEST_F(RepairOrderSave, TrackedItemPriceTakesTheClientsLastPriceAndDiscountByTheOptions)
{
    // The client's last order of the item: price 66, discount 0.8.
    ASSERT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(receive(w));
    const QString client = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    // Put straight into the master record and not typed into the header; it has to be there before
    // the save so that the order is stored for this client.
    w->Master.ClientID = client;
    TStringExGrid* items = w->Grid(rgRepairItems);
    items->SetGridCell(2, 1, QStringLiteral("换机油"));
    items->SetGridCell(6, 1, QStringLiteral("1"));
    items->SetGridCell(7, 1, QStringLiteral("66"));
    items->SetGridCell(10, 1, QStringLiteral("0.8"));
    items->SetGridCell(13, 1, QStringLiteral("1"));
    // These cells are written without typeCell(), so the hidden ones are set by hand: "0" makes
    // the row a line, column 2 names item 7 and column 4 the account type. Without the last two
    // the row checks would refuse the save.
    items->LinkGrid()->SetGridCell(0, 1, QStringLiteral("0"));
    items->LinkGrid()->SetGridCell(2, 1, QStringLiteral("7"));
    items->LinkGrid()->SetGridCell(4, 1, QStringLiteral("3"));
    answerSaveType(QStringLiteral("工单(&R)"));
    w->tbSave->trigger();
    ASSERT_GT(w->BillID, 0);

    // Option 8 takes over the last price and option 47 the last discount, each without the other.
    // Item 8 was not sold to this client, so the call still succeeds but both values stay. A
    // client of blanks makes it return false, again with both values untouched.
    const struct {
        bool option8, option47;
        int item;
        QString client;
        bool answered;
        double discount, price;
    } cases[] = {
        {true, true, 7, client, true, 0.8, 66},
        {true, false, 7, client, true, 1, 66},
        {false, true, 7, client, true, 0.8, 50},
        {true, true, 8, client, true, 1, 50},
        {true, true, 7, QStringLiteral("  "), false, 1, 50},
    };
    for (const auto& c : cases) {
        SetSysOption(8, c.option8);
        SetSysOption(47, c.option47);
        // Both values go in and out. They start at 1 and 50, which differ from the stored 0.8 and
        // 66, so an unchanged value shows that the history was not used.
        double discount = 1, price = 50;
        EXPECT_EQ(GetTrackedItemPrice_QX(c.item, c.client, discount, price), c.answered);
        EXPECT_DOUBLE_EQ(discount, c.discount) << c.option8 << c.option47 << c.item;
        EXPECT_DOUBLE_EQ(price, c.price) << c.option8 << c.option47 << c.item;
    }
    SetSysOption(8, false);
    SetSysOption(47, false);
}

TEST_F(RepairOrderSave, NumbersComeFromTheNumberServiceAtOpenOrAtSave)
{
    // On before the window opens, since in the first case the number is drawn at that point.
    SetSysOption(13, true);
    const auto saveNew = [&](int numberAtSave) {
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion can be
        // used just in functions returning void. The check for null below takes over the early
        // exit.
        EXPECT_TRUE(OpenNewBill_QX(nullptr, 251, 0));
        TfrmRepairOrder_QX* w = window();
        EXPECT_TRUE(w);
        if (!w)
            return QPair<QString, QString>();
        // Read before the save, so that the number shown at opening can be compared with the one
        // stored.
        const QString shown = w->HeaderText(1001);
        receive(w);
        // Set after opening, so it governs what the save does with the number and not what the
        // header showed at first.
        w->NumberAtSave = numberAtSave;
        w->NumberEffect = 1;
        typeCell(w, w->Grid(rgAccessories), 1, 1, QStringLiteral("F01"));
        typeCell(w, w->Grid(rgAccessories), 4, 1, QStringLiteral("1"));
        answerSaveType(QStringLiteral("工单(&R)"));
        w->tbSave->trigger();
        const QString stored =
            scalar(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(w->BillID)).toString();
        EXPECT_EQ(w->HeaderText(1001), stored);
        // The window has to go before the next call, as window() returns the first visible one and
        // would find this order again.
        delete w;
        return qMakePair(shown, stored);
    };
    // Drawn when the new order opens (the window's number parameter is 0 by default) ...
    const auto first = saveNew(0);
    EXPECT_TRUE(first.first.startsWith(QStringLiteral("251"))) << first.first.toStdString();
    // Drawn at opening and stored unchanged: the save must not draw a second number.
    EXPECT_EQ(first.second, first.first);
    // ... or at the save; the first number took effect, so the next one differs.
    const auto second = saveNew(1);
    // Drawn at the save, so it is the stored number that is checked here and not the one shown at
    // opening.
    EXPECT_TRUE(second.second.startsWith(QStringLiteral("251"))) << second.second.toStdString();
    EXPECT_NE(second.second, first.second);
    SetSysOption(13, false);
}

// A part issued beyond the stock asks as a sale does (option 83): what the row issues over what
// the order already holds of it. Cancel keeps the stored order and the input, OK issues it.
TEST_F(RepairOrderSave, APartIssuedBeyondTheStockAsksFirst)
{
    using namespace server::repairorder;
    const QString part = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
    const QString stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("配件库"));
    const qint64 account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                 {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                  {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                  {QStringLiteral("AccountCode"), QStringLiteral("C")}});
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("LongName"), QStringLiteral("沪A12345")}});
    const qint64 order = repairseed::addOrder(*db, 251,
                                              {{QStringLiteral("Number"), QStringLiteral("WX-0200")},
                                               {QStringLiteral("Date"), day + QStringLiteral(" 08:30:00")},
                                               {QStringLiteral("PersonID"), addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"),
                                                                                       QStringLiteral("E01"), QStringLiteral("技师甲"))}},
                                              {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2}});
    // Two pieces are already held by the order, and no stock is seeded for the part. The line goes
    // straight into the table, so it has moved no stock either.
    repairseed::addLine(*db, kIssuedParts, order,
                        {{QStringLiteral("WareID"), part}, {QStringLiteral("AccountTypeID"), account},
                         {QStringLiteral("StockID"), stock}, {QStringLiteral("Quantity"), 2.0}, {QStringLiteral("Price"), 35.0},
                         {QStringLiteral("SumTo"), 70.0}, {QStringLiteral("Discount"), 1.0}, {QStringLiteral("UnitRate"), 1.0}});
    SetSysOption(83, true);
    // Option 83 is switched on in the stored options row as well as through SetSysOption.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    ASSERT_TRUE(OpenBillByType_QX(nullptr, 251, int(order), QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    TfrmRepairOrder_QX* w = window();
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    TStringExGrid* parts = w->Grid(rgIssuedParts);
    ASSERT_TRUE(parts);
    // From 2 to 3 pieces: the row issues 1 more than the order holds, and with a stock of 0 even
    // that one is too many.
    parts->SetGridCell(14, 1, QStringLiteral("3"));
    // Reads the stored quantity at each call and not the cell in the window.
    const auto held = [&] {
        return scalar(QStringLiteral("SELECT Quantity FROM AAAABYC WHERE BillID = %1").arg(order)).toDouble();
    };
    // The order of the answers matters. Cancel leaves the window in edit state with the 3 still
    // typed, so the second save can follow without editing again.
    for (const char* answer : {"mycancel", "myok"}) {
        SCOPED_TRACE(answer);
        const bool ok = QLatin1String(answer) == QLatin1String("myok");
        ScopedMessageAnswers answers({QString::fromLatin1(answer)});
        w->tbSave->trigger();
        ASSERT_GE(answers.texts().size(), 1);
        EXPECT_EQ(answers.texts()[0], QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P01\r商品全名：机油滤清器\r当前库存：0"));
        // After cancel the store keeps 2 and the window stays in edit; after OK the store has 3
        // and the edit is over.
        EXPECT_DOUBLE_EQ(held(), ok ? 3 : 2);
        EXPECT_EQ(w->EditState, ok ? 0 : 1);
    }
    // The stock goes from 0 to -1, the difference of 3 - 2. Booking the whole row again would give
    // -3. IFNULL turns a part without stock rows into 0.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(part)).toDouble(), -1);
    SetSysOption(83, false);
}

} // namespace
