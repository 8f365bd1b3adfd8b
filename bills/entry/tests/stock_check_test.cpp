// The stock check of a bill's lines against the stock of the in-process server: lines of one
// goods and place are judged together, per warehouse, per batch for hand-picked costing, and
// rows without goods are not listed; and the check of a sale typed into the trading window.
#include "EntryFixture.h"

#include "bills/entry/checks/uBillCheckScarcityWare.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"

#include <QPushButton>

namespace stockchecktest {

using ycb::bills::BillColumn;

// Members after qty have defaults, so a case spells out just what it varies. A single batch is
// judged when costing is 3 and wareOrder names a stored WareOrder: order 1 gives the batch of 2,
// while -9999 with the same costing gives the whole 6 at K1.
struct Line {
    const char* ware; // empty: a row without goods
    const char* name;
    const char* qty;
    const char* stock = "K1";
    const char* position = "";
    int wareOrder = -9999;
    int costing = 0;
};

class StockCheckTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper ends just that helper; the wrapper ends SetUp as well,
        // so the insert below does not run against a server that failed to start.
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0054"), QStringLiteral("库存检查")));
        // W1: 6 at K1 (two batches 2 and 4), 5 at K2. W2: 1 at K1 position P1.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) VALUES "
            "('00001', 'W1', 'K1', '', 2, 0, 0, 1), ('00001', 'W1', 'K1', '', 4, 0, 0, 2), "
            "('00001', 'W1', 'K2', '', 5, 0, 0, 3), ('00001', 'W2', 'K1', 'P1', 1, 0, 0, 4)")));
    }

    // A bill grid of `lines` with the link cells the bill window writes before the check.
    static void fill(TStringExGrid& bill, const std::vector<Line>& lines)
    {
        // Has to come before the loop, which writes through LinkGrid() without testing the
        // pointer.
        bill.SetCreateLinkGrid(true);
        bill.SetColCount(BillColumn(17) + 1);
        // Row 0 is the header, which leaves room for seven lines; a case with more lines needs a
        // larger count here.
        bill.SetRowCount(8);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int r = int(i) + 1;
            const Line& l = lines[i];
            bill.SetGridCell(BillColumn(1), r, QString::fromUtf8(l.ware));
            bill.SetGridCell(BillColumn(2), r, QString::fromUtf8(l.name));
            bill.SetGridCell(BillColumn(3), r, QString::fromUtf8(l.stock));
            bill.SetGridCell(BillColumn(17), r, QString::fromUtf8(l.qty));
            // The position, the batch order and the costing are written to the link grid alone, so
            // the cases per position and per batch depend on these cells and not on the visible
            // columns.
            TStringExGrid* link = bill.LinkGrid();
            link->SetCells(1, r, QString::fromUtf8(l.ware));
            link->SetCells(3, r, QString::fromUtf8(l.stock));
            link->SetCells(4, r, QString::fromUtf8(l.position));
            link->SetCells(5, r, QString::number(l.wareOrder));
            link->SetCells(6, r, QString::number(l.costing));
        }
    }

    // Per listed line "number code stock-quantity", with R when it is short.
    static QStringList check(const std::vector<Line>& lines)
    {
        // Declared before the dialog, so the grid outlives it: locals are destroyed in reverse
        // order.
        TStringExGrid bill;
        fill(bill, lines);
        TfrmBillCheckScarcityWare d;
        // K9 is the default warehouse here and SetUp stores nothing in it, so a line with a blank
        // warehouse shows 0 and is short.
        d.FillLines(QStringLiteral("K9"), QString(), bill);
        QStringList out;
        for (int line = 1; line <= d.LineCount(); ++line)
            out << d.MainGrid->Cells(0, line) + QLatin1Char(' ') + d.MainGrid->Cells(1, line) + QLatin1Char(' ')
                       + d.MainGrid->Cells(5, line) + (d.IsShort(line) ? QStringLiteral(" R") : QString());
        return out;
    }
};

TEST_F(StockCheckTest, LinesOfOneGoodsAndPlaceAreJudgedTogether)
{
    // The verdict belongs to the group and is repeated on its lines: 3 + 4 = 7 is more than 6, so
    // both lines get R, while 2 + 4 = 6 is covered and neither does. Each expected text is the
    // line number, the code and the stock.
    const struct {
        const char* name;
        std::vector<Line> lines;
        QStringList expected;
    } cases[] = {
        {"3 and 4 against 6 are both short", {{"W1", "甲", "3"}, {"W1", "甲", "4"}}, {"1 W1 6 R", "2 W1 6 R"}},
        {"equal is not short", {{"W1", "甲", "2"}, {"W1", "甲", "4"}}, {"1 W1 6", "2 W1 6"}},
        {"per warehouse", {{"W1", "甲", "6"}, {"W1", "甲", "5", "K2"}}, {"1 W1 6", "2 W1 5"}},
        {"per position", {{"W2", "乙", "1", "K1", "P1"}, {"W2", "乙", "1"}}, {"1 W2 1", "2 W2 0 R"}},
        {"hand-picked costing counts its batch",
         {{"W1", "甲", "3", "K1", "", 1, 3}, {"W1", "甲", "3", "K1", "", 2, 3}},
         // One place, so the two lines add up to 6 against each line's own batch stock.
         {"1 W1 2 R", "2 W1 4 R"}},
        {"any batch counts the whole place", {{"W1", "甲", "6", "K1", "", -9999, 3}}, {"1 W1 6"}},
        {"rows without goods or name are not listed, the numbers have no gaps",
         {{"", "空", "9"}, {"W3", "", "1"}, {"W2", "乙", "1", "K1", "P1"}},
         {"1 W2 1"}},
        {"a blank warehouse takes the default", {{"W1", "甲", "1", ""}}, {"1 W1 0 R"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.lines), c.expected) << c.name;
}

TEST_F(StockCheckTest, TheListShowsModallyAndChangesNothing)
{
    TStringExGrid bill;
    fill(bill, {{"W1", "甲", "9"}});
    QString title;
    int listed = 0;
    bool red = false;
    // The hook has to exist before the dialog opens, because the call below blocks until the
    // dialog is closed. An ASSERT in here leaves just the lambda; the outer checks then fail on
    // the starting values, an empty title, 0 and false.
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmBillCheckScarcityWare*>(&d);
        ASSERT_TRUE(f);
        title = f->windowTitle();
        listed = f->LineCount();
        red = f->IsShort(1);
        f->btnExit->click();
    });
    ShowBillScarcityWare(QString(), QString(), bill);
    EXPECT_EQ(title, QStringLiteral("商品库存状况"));
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(red);
    // 2 + 4 + 5 + 1 from SetUp: listing a short line of 9 took nothing out of the stock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 12);
}

class BillStockCheckTest : public tradetest::TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0054"))); }
};

TEST_F(BillStockCheckTest, ASaleTypedIntoTheWindowIsCheckedLineByLine)
{
    // The first goods get 5 in stock and the second 1, both in the warehouse that fills %3 twice.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                                        "WareOrder) VALUES ('00001', '%1', '%3', '', 5, 40, 8, 1), "
                                        "('00001', '%2', '%3', '', 1, 8, 8, 2)")
                             .arg(goods[0], goods[1], warehouse)));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // Rows 1 and 3 hold the same goods, 3 each. Either row alone is covered by the stock of 5;
    // together they ask for 6, so both must come out short although another row stands between
    // them.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("15"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("1"), QStringLiteral("15"));
    goodsRow(*f, 3, goodsCode(0), QStringLiteral("3"), QStringLiteral("15"));
    QStringList lines;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = qobject_cast<TfrmBillCheckScarcityWare*>(&d);
        ASSERT_TRUE(w) << d.metaObject()->className();
        // Column 4 is the line's own quantity and column 5 the stock, which is why a short line
        // reads 3/5: the R comes from the sum of 6, not from the 3 shown.
        for (int line = 1; line <= w->LineCount(); ++line)
            lines << w->MainGrid->Cells(1, line) + QLatin1Char(' ') + w->MainGrid->Cells(3, line) + QLatin1Char(' ')
                         + w->MainGrid->Cells(4, line) + QLatin1Char('/') + w->MainGrid->Cells(5, line)
                         + (w->IsShort(line) ? QStringLiteral(" R") : QString());
        w->btnExit->click();
    });
    ASSERT_EQ(f->tbCheckQty->text(), QStringLiteral("库存检查"));
    f->tbCheckQty->trigger();
    // If no dialog had opened, the list would still be empty and this comparison would fail.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("P001 总仓 3/5 R"), QStringLiteral("P002 总仓 1/1"),
                                  QStringLiteral("P001 总仓 3/5 R")}));
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0) << "the check stores nothing";
}

} // namespace stockchecktest
