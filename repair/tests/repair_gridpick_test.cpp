// A double-click on a repair-order cell picks through the auto-repair or the general picker
// and writes the record into the row: the columns and links of each kind, the account classes a
// claim may use, the warehouse of a line issued from stock, and an unsaved order's item pick.
#include "forms/MessageForm.h"
#include "repair/RepairGridCells.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridPick_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;
using Cells = QList<QPair<int, QString>>;

// Every test starts from the same small set of records, each found by its code or long name: two
// account classes, one fault, one repair item, one employee and one warehouse. A test that needs
// more adds it itself, so the counts the others rely on stay the same.
class RepairGridPick : public RepairClientTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper only returns from the helper; the wrapper makes SetUp
        // stop too, before db is used.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("gridpick")));
        QString err;
        // The two account classes differ in AccountCode, C against W, which lets the claim case
        // tell an allowed class from one that must be left out.
        for (const char* sql : {"INSERT INTO AAAABXD(CodeName, LongName, AccountCode) VALUES('C1', '客户账', 'C')",
                                "INSERT INTO AAAABXD(CodeName, LongName, AccountCode) VALUES('W1', '索赔账', 'W')",
                                "INSERT INTO AAAACAR(CodeName, LongName) VALUES('Q1', '异响')",
                                "INSERT INTO AAAACAI(CodeName, LongName) VALUES('J1', '更换机油')"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &err)) << err.toStdString();
        // The returned ids are kept as text because the link test compares them directly with what
        // the pick stores in the row.
        employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("赵六"));
        stock = addTreeRow(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), QStringLiteral("K01"), QStringLiteral("总仓"));
    }
    int id(const char* table, const char* code)
    {
        return scalar(QStringLiteral("SELECT IndexID FROM %1 WHERE CodeName = '%2'").arg(QLatin1String(table), QLatin1String(code)))
            .toInt();
    }
    QString employee, stock;
};

TEST_F(RepairGridPick, WritesThePickIntoTheColumnsAndLinksOfItsKind)
{
    // Cells holds pairs of column number and text, all for row 1. An empty list checks nothing, so
    // a case states only the columns and links it cares about.
    struct Case {
        const char* what;
        int billType, billId, kind, col;
        QString picked; // the row to choose; empty: cancel
        // Link 11 set to 700 equals the billId of that case, so the warehouse may still be
        // changed; GuardedCellsOpenNoPicker uses 900 for the opposite result.
        Cells links;    // before
        bool written;
        Cells cells, expectLinks;
    } cases[] = {
        {"check-in account class", 251, 0, rgCheckIn, 4, "客户账", {}, true, {{3, "C1"}, {4, "客户账"}}, {{5, "C"}}},
        {"check-in fault", 251, 0, rgCheckIn, 6, "异响", {}, true, {{6, "Q1"}, {7, "异响"}}, {}},
        {"completion repair item", 251, 0, rgCompletion, 8, "更换机油", {}, true, {{7, "J1"}, {8, "更换机油"}}, {}},
        {"a claim's account classes", 253, 0, rgRepairItems, 3, "索赔账", {}, true, {{3, "W1"}}, {{5, "W"}}},
        {"main mechanic", 251, 0, rgRepairItems, 22, "赵六", {}, true, {{22, "赵六"}}, {}},
        {"additional item's user", 251, 0, rgPlusItems, 13, "赵六", {}, true, {{13, "赵六"}}, {}},
        {"warehouse", 251, 700, rgIssuedParts, 5, "总仓", {}, true, {{5, "总仓"}}, {{19, "总仓"}}},
        {"warehouse of this order's own issue", 251, 700, rgIssuedParts, 5, "总仓", {{11, "700"}}, true, {{5, "总仓"}}, {}},
        {"a cancelled pick", 251, 0, rgCheckIn, 4, "", {}, false, {{3, ""}, {4, ""}}, {{4, ""}}},
        {"a column without a picker", 251, 0, rgRepairItems, 7, "", {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, c.billType, c.kind);
        for (const auto& [col, text] : c.links)
            repairgrid::setTwin(&g, col, 1, text);
        g.SetRow(1);
        g.SetColByColIndex(c.col);
        int shown = 0;
        // The script captures c and shown by reference, so it must not outlive this pass of the
        // loop.
        scripts.push_back([&](QDialog& d) {
            ++shown;
            // The cast is unchecked: a new case with bill type 253 must also open this selection
            // window.
            if (c.billType == 253) {
                // A claim offers only the claim account classes.
                const TStringExGrid* list = static_cast<TfrmSelectBasic_QX&>(d).MainGrid;
                for (int r = 1; r < list->RowCount(); ++r)
                    EXPECT_NE(list->GetGridCell(2, r), QStringLiteral("客户账"));
            }
            if (c.picked.isEmpty())
                d.reject();
            else
                pick(c.picked)(d);
        });
        EXPECT_EQ(PickGridCell_QX(&g, c.billId, c.billType, c.kind), c.written) << c.what;
        for (const auto& [col, text] : c.cells)
            EXPECT_EQ(g.GetGridCell(col, 1), text) << c.what << ", column " << col;
        for (const auto& [col, text] : c.expectLinks)
            EXPECT_EQ(repairgrid::twin(&g, col, 1), text) << c.what << ", link " << col;
        // The unwritten cases are left out because they differ: a cancelled pick has a window to
        // reject, while a column without a picker has none.
        if (c.written) {
            EXPECT_EQ(shown, 1) << c.what;
        }
        // A script whose window never opened would stay queued, answer the next case's window and
        // refer to variables that are gone.
        scripts.clear();
    }
}

// Checks the ids behind the visible text. The array is built inside the test body, after SetUp has
// inserted the rows, so id() and the two members already have their values.
TEST_F(RepairGridPick, LinksTakeTheIdsOfThePickedRecords)
{
    const struct {
        int kind, col;
        const char* picked;
        int link;
        QString id;
    } cases[] = {
        {rgRepairItems, 24, "异响", 7, QString::number(id("AAAACAR", "Q1"))},
        {rgRepairItems, 15, "赵六", 6, employee},
        {rgIssuedParts, 5, "总仓", 13, stock},
        {rgCheckIn, 9, "更换机油", 3, QString::number(id("AAAACAI", "J1"))},
    };
    for (const auto& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, c.kind);
        g.SetRow(1);
        g.SetColByColIndex(c.col);
        scripts.push_back(pick(QString::fromUtf8(c.picked)));
        // A failed pick ends the whole test here, since the link check after it would say nothing
        // useful.
        ASSERT_TRUE(PickGridCell_QX(&g, 700, 251, c.kind)) << c.picked;
        EXPECT_EQ(repairgrid::twin(&g, c.link, 1), c.id) << c.picked;
    }
}

TEST_F(RepairGridPick, GuardedCellsOpenNoPicker)
{
    // A line that stock bill 900 issued on repair order 700 keeps its warehouse.
    TStringExGrid parts;
    InitBillGridColumns_QX(&parts, 251, rgIssuedParts);
    // 900 differs from the order id 700 passed below, which is what locks the warehouse cell.
    repairgrid::setTwin(&parts, 11, 1, QStringLiteral("900"));
    parts.SetRow(1);
    parts.SetColByColIndex(5);
    int shown = 0;
    // Rejecting closes a window that opens by mistake, so the count reports the failure.
    scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
    EXPECT_FALSE(PickGridCell_QX(&parts, 700, 251, rgIssuedParts));
    EXPECT_EQ(shown, 0);
    scripts.clear();

    // The items of a new, unsaved order cannot be picked yet.
    TStringExGrid required;
    InitBillGridColumns_QX(&required, 251, rgRequiredParts);
    required.SetRow(1);
    required.SetColByColIndex(26);
    // Must exist before the pick, so that the message is recorded for the checks below.
    ScopedMessageAnswers answers;
    // Bill id 0 stands for the order that has not been saved.
    EXPECT_FALSE(PickGridCell_QX(&required, 0, 251, rgRequiredParts));
    // Fatal, because the next lines read element 0.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("必须保存接车单后.才能选择此维修项目！"));
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("错误"));
    EXPECT_TRUE(required.GetGridCell(26, 1).isEmpty());
}

TEST_F(RepairGridPick, WorkTimeCellsTakeTheCurrentTime)
{
    TStringExGrid g;
    InitBillGridColumns_QX(&g, 251, rgRepairItems);
    g.SetRow(1);
    g.SetColByColIndex(19);
    // The cell keeps whole seconds only. A pick at 10:00:05.700 is written as 10:00:05, which is
    // earlier than the moment the test began; one second of slack moves the lower bound to
    // 10:00:04.700. The upper bound needs none, as cutting off the fraction never makes a time
    // later.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // No script is queued, as this cell is filled without a window.
    ASSERT_TRUE(PickGridCell_QX(&g, 0, 251, rgRepairItems));
    const QDateTime stamped = QDateTime::fromString(g.GetGridCell(19, 1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(stamped.isValid()) << g.GetGridCell(19, 1).toStdString();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime());
}

} // namespace

namespace {

using namespace repairtest;

TEST_F(RepairGridPick, EnterSearchesWithTheTypedTextOrOpensThePicker)
{
    QString err;
    // With Q1 from SetUp, this second fault makes the text decide the outcome: Q2 and 漏 each leave
    // one row, Q leaves two.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAR(CodeName, LongName) VALUES('Q2', '漏油')"), &err));
    struct Case {
        const char* what;
        int kind, col;
        QString typed;
        QString picked; // the row the shown picker chooses; empty: no window expected
        bool written;
        Cells cells;
    } cases[] = {
        {"a typed fault code that leaves one row", rgCheckIn, 6, "Q2", "", true, {{6, "Q2"}, {7, "漏油"}}},
        {"a typed fault name", rgCompletion, 5, "漏", "", true, {{4, "Q2"}, {5, "漏油"}}},
        {"a blank cell opens the picker", rgCheckIn, 6, "", "异响", true, {{6, "Q1"}, {7, "异响"}}},
        {"a typed text that leaves two rows", rgCheckIn, 6, "Q", "漏油", true, {{6, "Q2"}}},
        {"the account class ignores the text", rgCheckIn, 3, "zz", "客户账", true, {{3, "C1"}, {4, "客户账"}}},
        {"a column without a picker", rgRepairItems, 7, "5", "", false, {{7, "5"}}},
    };
    for (const Case& c : cases) {
        TStringExGrid g;
        InitBillGridColumns_QX(&g, 251, c.kind);
        // The text is put in the cell first because the search reads it from there.
        g.SetGridCell(c.col, 1, c.typed);
        g.SetRow(1);
        g.SetColByColIndex(c.col);
        int shown = 0;
        scripts.push_back([&](QDialog& d) {
            ++shown;
            if (c.picked.isEmpty())
                d.reject();
            else
                pick(c.picked)(d);
        });
        EXPECT_EQ(EnterGridCell_QX(&g, 0, 251, c.kind), c.written) << c.what;
        // Typing Q2 leaves one row, which is written with no window, so the count is 0; typing Q
        // leaves two, so the window opens once for the choice.
        EXPECT_EQ(shown, c.picked.isEmpty() ? 0 : 1) << c.what;
        for (const auto& [col, text] : c.cells)
            EXPECT_EQ(g.GetGridCell(col, 1), text) << c.what << ", column " << col;
        scripts.clear();
    }

    // Enter in the last cell of the last row moves on instead of picking.
    TStringExGrid g;
    InitBillGridColumns_QX(&g, 251, rgCompletion);
    // Rows and columns count from 0, so count minus one is the last of each.
    g.SetRow(g.RowCount() - 1);
    g.SetCol(g.ColCount() - 1);
    int shown = 0;
    scripts.push_back([&](QDialog& d) { ++shown, d.reject(); });
    EXPECT_FALSE(EnterGridCell_QX(&g, 0, 251, rgCompletion));
    EXPECT_EQ(shown, 0);
}

} // namespace
