// Bill-wide row work on a plain grid: reading the cells back into the records, merging same
// lines, the warehouse of every line, scaling, sorting by goods, and the plain string grid helpers.
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridUtils.h"
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowMerge.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

// Rows of design-index cells; row 0 is the header. Hidden columns by design index.
class WideGrid : public BillRowGrid {
public:
    // Round brackets pick the count-and-value constructor: rows copies of a blank row, each at
    // full width, the header included.
    explicit WideGrid(int rows) : texts(rows, blank()) {}
    static QStringList blank() { return QStringList(kBillLogicalColumns); }
    int rowCount() const override { return int(texts.size()); }
    // The list comes back in stored order, which is the order of positions, while cell() takes a
    // design index and maps it first. The two orders agree only while reversed is false, so code
    // that indexes this list by column has to go through columnPosition().
    QStringList rowTexts(int r) const override { return texts[r]; }
    void setRowTexts(int r, const QStringList& t) override { texts[r] = t; }
    void clearRow(int r) override { texts[r] = blank(); }
    // A grid that shows its columns in reverse design order, as a saved layout may.
    int columnPosition(int c) const override { return reversed ? kBillLogicalColumns - 1 - c : c; }
    // value() gives an empty string for a position outside the row, so a short list passed to
    // setRowTexts reads as blank cells at its end.
    QString cell(int c, int r) const override { return texts[r].value(columnPosition(c)); }
    bool columnHidden(int c) const override { return hidden.contains(c); }

    std::vector<QStringList> texts;
    QList<int> hidden;
    bool reversed = false;
};

struct Lines {
    WideGrid grid{8};
    BillRows rows = BillRows(8);

    Lines() { SetBillGridColumnLayout(1, 0); }

    // A goods line: ware, warehouse, quantity and price; the amounts follow.
    void put(int r, const QString& ware, double qty, double price, const QString& stock = QStringLiteral("K1"))
    {
        // Both halves of the line are written, record and cells, since the functions under test
        // read from both. For quantity 3 at price 10 the cells become "3", "10", "30", discount
        // "1" and discounted amount "30". Cells and record fields not named here keep what they
        // held, so a second put on a row is not a reset.
        BillRow& b = rows[r];
        b.SelfID = ware;
        b.StockID = stock;
        b.Price = price;
        b.Quantity = qty;
        set(2, r, QStringLiteral("名称") + ware);
        set(11, r, QStringLiteral("个"));
        set(17, r, QString::number(qty));
        set(20, r, QString::number(price));
        set(21, r, QString::number(qty * price));
        set(22, r, QStringLiteral("1"));
        set(24, r, QString::number(qty * price));
    }
    // Tests name columns by logical number; BillColumn turns it into the grid's index here and in
    // at(), so a test reads back the cell it wrote.
    void set(int logical, int r, const QString& text) { grid.setCell(BillColumn(logical), r, text); }
    QString at(int logical, int r) const { return grid.cell(BillColumn(logical), r); }
    QStringList wares() const
    {
        // Taken from the records, not the cells, and with empty lines kept as empty strings. The
        // list thus has seven entries, and an entry's place shows which row the line ended up on.
        QStringList out;
        for (int r = 1; r < 8; ++r)
            out << rows[r].SelfID;
        return out;
    }
};

TEST(BillRowMerge, ReadGridIntoRowsTakesCellsAndTheHiddenColumnsRules)
{
    Lines l;
    l.put(1, QStringLiteral("W1"), 3, 10);
    // The cells form one consistent priced line: 10 * 0.9 = 9, 3 * 9 = 27, 13 percent of 27 is
    // 3.51, 9 * 1.13 = 10.17 and 27 + 3.51 = 30.51. The rate is a percentage in the cell and a
    // fraction, 0.13, in the record.
    l.set(22, 1, QStringLiteral("0.9"));
    l.set(23, 1, QStringLiteral("9"));
    l.set(24, 1, QStringLiteral("27"));
    l.set(25, 1, QStringLiteral("13"));
    l.set(26, 1, QStringLiteral("3.51"));
    l.set(27, 1, QStringLiteral("10.17"));
    l.set(28, 1, QStringLiteral("30.51"));
    l.set(13, 1, QString(60, QLatin1Char('B')));
    l.set(46, 1, QStringLiteral("x"));
    // Set on the record alone, with no cell written for it: the expected cost of 12 is this 4
    // times the quantity 3.
    l.rows[1].CostPrice = 4;
    ReadGridIntoRows(112, l.grid, l.rows, false);
    const BillRow& r = l.rows[1];
    EXPECT_DOUBLE_EQ(r.Quantity, 3);
    EXPECT_DOUBLE_EQ(r.Discount, 0.9);
    EXPECT_DOUBLE_EQ(r.DiscountSumTo, 27);
    EXPECT_DOUBLE_EQ(r.Tax, 0.13);
    EXPECT_DOUBLE_EQ(r.TaxSumTo, 30.51);
    EXPECT_EQ(r.BlockNumber.size(), 40); // cut to the record's width
    EXPECT_EQ(r.EligibleProve, 0);
    EXPECT_DOUBLE_EQ(r.CostSumTo, 12);

    // Discount and tax-rate columns hidden: the discount the hidden cells were priced with (the
    // bill's total sums them), no tax.
    l.grid.hidden = {BillColumn(22), BillColumn(25)};
    // The cells still hold their texts, so this shows what hiding does: the "13" in the hidden
    // rate cell is ignored, and the amount with tax falls back from 30.51 to the discounted 27.
    ReadGridIntoRows(112, l.grid, l.rows, false);
    EXPECT_DOUBLE_EQ(l.rows[1].Discount, 0.9);
    EXPECT_DOUBLE_EQ(l.rows[1].DiscountPrice, 9);
    EXPECT_DOUBLE_EQ(l.rows[1].DiscountSumTo, 27);
    EXPECT_DOUBLE_EQ(l.rows[1].Tax, 0);
    EXPECT_DOUBLE_EQ(l.rows[1].TaxSumTo, 27);
    // Hidden discount cells never priced: no discount.
    for (int c : {22, 23, 24})
        l.set(c, 1, QString());
    // The record still holds 0.9 from the read before, so the expected 1.0 shows that the old
    // discount is not carried over when the cells are blank.
    ReadGridIntoRows(112, l.grid, l.rows, false);
    EXPECT_DOUBLE_EQ(l.rows[1].Discount, 1.0);
    EXPECT_DOUBLE_EQ(l.rows[1].DiscountPrice, 10);
    EXPECT_DOUBLE_EQ(l.rows[1].DiscountSumTo, 30);
    EXPECT_DOUBLE_EQ(l.rows[1].TaxSumTo, 30);

    // Prices hidden from the user: the record keeps them.
    l.set(20, 1, QStringLiteral("99"));
    // The last argument marks prices as hidden from the user. The cell's 99 is then not taken, and
    // the 10 that put stored stays.
    ReadGridIntoRows(112, l.grid, l.rows, true);
    EXPECT_DOUBLE_EQ(l.rows[1].Price, 10);
}

TEST(BillRowMerge, ReadGridIntoRowsByBillType)
{
    struct Case {
        int type;
        double price;
        int giftFlag;
        double costSumTo;
    };
    // 144 takes its cost from the price; a retail line (117, 118) at price 0 is a gift.
    for (const Case& c : {Case{144, 5, 0, 10}, Case{117, 0, 1, 0}, Case{118, 0, 1, 0}, Case{115, 0, 0, 0}}) {
        // A new fixture for each case, so a gift flag set by one read cannot leak into the next.
        Lines l;
        l.put(1, QStringLiteral("W1"), 2, c.price);
        // For 144 the cost is 2 * 5 = 10, though no CostPrice was set. 115 at price 0 is the
        // counterexample: a zero price alone does not make a gift.
        ReadGridIntoRows(c.type, l.grid, l.rows, false);
        EXPECT_EQ(l.rows[1].GiftFlag, c.giftFlag) << c.type;
        EXPECT_DOUBLE_EQ(l.rows[1].CostSumTo, c.costSumTo) << c.type;
    }
}

TEST(BillRowMerge, SameLinesMergeAndDifferentOnesStay)
{
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "columns reordered" : "design order");
    Lines l;
    // Must be set before the first put: cell() looks at the mirrored position, so switching later
    // would make the same column read a different cell.
    l.grid.reversed = reversed;
    l.put(1, QStringLiteral("W1"), 2, 10);
    l.put(2, QStringLiteral("W2"), 1, 5);
    l.put(3, QStringLiteral("W1"), 3, 10);
    l.put(4, QStringLiteral("W1"), 4, 10, QStringLiteral("K2")); // another warehouse
    l.put(5, QStringLiteral("W1"), 1, 11);                       // another price
    l.rows[1].SerialText = QStringLiteral("S1\r\r");
    l.rows[3].SerialText = QStringLiteral("S2\r\r");
    l.set(19, 1, QStringLiteral("1"));
    l.set(19, 3, QStringLiteral("2"));
    // Asked before the merge, while the rows are still where put placed them. The result is the
    // row number of the matching line, or -1 when there is none.
    EXPECT_EQ(FindSameBillRow(3, l.grid, l.rows), 1);
    EXPECT_EQ(FindSameBillRow(4, l.grid, l.rows), -1);
    MergeSameBillRows(l.grid, l.rows, {});
    // Row 3 was added to row 1 and the lines below moved up: the K2 line from row 4 to 3, the
    // price 11 line from 5 to 4. The sums are 2 + 3 = 5 for quantity, 1 + 2 = 3 in column 19 and
    // 20 + 30 = 50 for the amount.
    EXPECT_EQ(l.wares(), (QStringList{"W1", "W2", "W1", "W1", "", "", ""}));
    EXPECT_EQ(l.at(17, 1), QStringLiteral("5"));
    EXPECT_EQ(l.at(19, 1), QStringLiteral("3"));
    EXPECT_EQ(l.at(21, 1), QStringLiteral("50"));
    // Serial texts are joined in line order; each ends with its own separator, so plain appending
    // keeps them apart.
    EXPECT_EQ(l.rows[1].SerialText, QStringLiteral("S1\r\rS2\r\r"));
    EXPECT_EQ(l.rows[3].StockID, QStringLiteral("K2"));
    EXPECT_EQ(l.at(20, 4), QStringLiteral("11"));
  }
}

TEST(BillRowMerge, CellTextsThatDifferKeepLinesApart)
{
    // Unit, batch, dates, batch numbers and the colour/size text each make another line.
    for (int logical : {11, 12, 13, 15, 51, 52, 53}) {
        Lines l;
        l.put(1, QStringLiteral("W1"), 1, 10);
        l.put(2, QStringLiteral("W1"), 1, 10);
        l.set(logical, 2, QStringLiteral("x"));
        EXPECT_EQ(FindSameBillRow(2, l.grid, l.rows), -1) << logical;
        // Column 15 is the one difference that can be waived: with true as the last argument the
        // same two lines match again.
        if (logical == 15)
            EXPECT_EQ(FindSameBillRowIn(2, l.grid, l.rows, l.grid, l.rows, true), 1);
    }
    Lines gift;
    gift.put(1, QStringLiteral("W1"), 1, 10);
    gift.put(2, QStringLiteral("W1"), 1, 10);
    // The flag lives in the record only. The cells of both lines are equal, so comparing cells
    // alone would wrongly match them.
    gift.rows[2].GiftFlag = 1;
    EXPECT_EQ(FindSameBillRow(2, gift.grid, gift.rows), -1);
}

TEST(BillRowMerge, ZeroLinesGoWithOption173AndWeightsAddInFigureMode2)
{
    Lines l;
    l.put(1, QStringLiteral("W1"), 2, 10);
    l.put(2, QStringLiteral("W2"), 1, 5);
    l.put(3, QStringLiteral("W1"), -2, 10);
    l.set(39, 2, QStringLiteral("1.5"));
    l.put(4, QStringLiteral("W2"), 1, 5);
    l.set(39, 4, QStringLiteral("2"));
    // W1 sums to 2 - 2 = 0 and its line is dropped, so W2 moves up to row 1 with quantity 1 + 1 =
    // 2 and 1.5 + 2 = 3.5 in column 39.
    MergeSameBillRows(l.grid, l.rows, {true, true});
    EXPECT_EQ(l.wares(), (QStringList{"W2", "", "", "", "", "", ""}));
    EXPECT_EQ(l.at(17, 1), QStringLiteral("2"));
    EXPECT_EQ(l.at(39, 1), QStringLiteral("3.5"));
}

TEST(BillRowMerge, MergeIntoSameRowAddsAndClearsTheRow)
{
    Lines l;
    l.put(1, QStringLiteral("W1"), 2, 10);
    l.put(2, QStringLiteral("W1"), 3, 10);
    l.rows[1].SerialText = QStringLiteral("A\r\r");
    l.rows[2].SerialText = QStringLiteral("B\r\r");
    // Row 2 is added to the row that matches it and then emptied. Here the moved row's serial text
    // goes in front, "B" before "A", the reverse of the order MergeSameBillRows gives.
    MergeIntoSameBillRow(l.grid, l.rows, 2);
    EXPECT_EQ(l.wares(), (QStringList{"W1", "", "", "", "", "", ""}));
    EXPECT_EQ(l.at(17, 1), QStringLiteral("5"));
    EXPECT_EQ(l.rows[1].SerialText, QStringLiteral("B\r\rA\r\r"));
    // Nothing like it: nothing changes.
    l.put(2, QStringLiteral("W9"), 1, 1);
    MergeIntoSameBillRow(l.grid, l.rows, 2);
    EXPECT_EQ(l.rows[2].SelfID, QStringLiteral("W9"));
}

TEST(BillRowMerge, SetRowsStockAsksOnlyWithTheColumnShownAndLinesWithWarehouses)
{
    const int col = BillColumn(3);
    int asked = 0;
    // Counts its calls, so a test can tell "agreed" from "never asked"; the lines alone would look
    // the same after either.
    const auto yes = [&] { ++asked; return true; };
    {
        Lines l; // one warehouse per bill: every line, no question
        // With the column hidden the warehouse is set even on a line that had none, the very case
        // that is left alone when the column is shown.
        l.grid.hidden = {col};
        l.put(1, QStringLiteral("W1"), 1, 1, QString());
        SetRowsStock(l.grid, l.rows, col, QStringLiteral("K7"), QStringLiteral("七仓"), yes);
        EXPECT_EQ(l.rows[1].StockID, QStringLiteral("K7"));
        EXPECT_EQ(l.at(3, 1), QStringLiteral("七仓"));
        EXPECT_EQ(asked, 0);
    }
    {
        Lines l; // shown, no line has a warehouse yet: nothing
        l.put(1, QStringLiteral("W1"), 1, 1, QString());
        SetRowsStock(l.grid, l.rows, col, QStringLiteral("K7"), QStringLiteral("七仓"), yes);
        EXPECT_TRUE(l.rows[1].StockID.isEmpty());
        EXPECT_EQ(asked, 0);
    }
    {
        Lines l; // shown with warehouses: asked; refused keeps them, agreed changes all
        l.put(1, QStringLiteral("W1"), 1, 1);
        l.put(2, QStringLiteral("W2"), 1, 1, QString());
        // This refusing answer does not touch the counter, which is why asked is 1, not 2, after
        // the second call.
        SetRowsStock(l.grid, l.rows, col, QStringLiteral("K7"), QStringLiteral("七仓"), [] { return false; });
        EXPECT_EQ(l.rows[1].StockID, QStringLiteral("K1"));
        SetRowsStock(l.grid, l.rows, col, QStringLiteral("K7"), QStringLiteral("七仓"), yes);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(l.rows[1].StockID, QStringLiteral("K7"));
        // One line with a warehouse is enough to raise the question, but the answer covers lines
        // without one too: row 2 had none and gets K7.
        EXPECT_EQ(l.rows[2].StockID, QStringLiteral("K7"));
    }
}

TEST(BillRowMerge, ScaleMultipliesOrDividesAndAmountsFollow)
{
    struct Case {
        double factor;
        const char* qty;
        const char* amount;
    };
    // The sign picks the operation: 3 gives 8 * 3 = 24, -4 gives 8 / 4 = 2, and 0 leaves the
    // quantity at 8. The amount is the new quantity times the price of 10.
    for (const Case& c : {Case{3, "24", "240"}, Case{-4, "2", "20"}, Case{0, "8", "80"}}) {
        Lines l;
        l.put(1, QStringLiteral("W1"), 8, 10);
        ScaleBillQuantities(l.grid, l.rows, c.factor);
        EXPECT_EQ(l.at(17, 1), QLatin1String(c.qty)) << c.factor;
        EXPECT_EQ(l.at(21, 1), QLatin1String(c.amount)) << c.factor;
    }
}

TEST(BillRowMerge, SortGroupsByGoodsAndNeverCrossesAnEmptyRow)
{
    Lines l;
    l.put(1, QStringLiteral("0000200001"), 1, 1);
    l.put(2, QStringLiteral("0000100002"), 2, 1);
    l.put(4, QStringLiteral("0000100001"), 4, 1);
    // Row 3 was left empty and splits the lines into two runs. Rows 1 and 2 swap, while row 4
    // stays put although its code is the lowest of all. The differing quantities 1, 2 and 4 make
    // it visible which cells went where.
    SortBillRowsByGroup(l.grid, l.rows);
    EXPECT_EQ(l.wares(), (QStringList{"0000100002", "0000200001", "", "0000100001", "", "", ""}));
    EXPECT_EQ(l.at(17, 1), QStringLiteral("2")); // the cells moved with their records
}

TEST(BillRowMerge, WaresOffSupplierPositionNamesTheDifferentOnes)
{
    Lines l;
    l.put(1, QStringLiteral("W1"), 1, 1);
    l.put(2, QStringLiteral("W2"), 1, 1);
    // The callback gives each ware's own position. W1 matches the asked P1 and is left out; W2 is
    // reported by the name text in its cells, not by its ware code.
    const QStringList names = WaresOffSupplierPosition(l.grid, l.rows, QStringLiteral("P1"), [](const QString& w) {
        return w == QLatin1String("W1") ? QStringLiteral("P1") : QStringLiteral("P2");
    });
    EXPECT_EQ(names, QStringList{QStringLiteral("名称W2")});
}

TEST(BillGridUtils, CaptionsSortingAndEmptyRows)
{
    PlainStringGrid g;
    g.rows = {{"编号", "规格"}, {"1", "B"}, {"2", "a"}, {"3", "C"}, {"4", "10"}, {"5", "9"}};
    EXPECT_EQ(FindGridColumnByCaption(g, QStringLiteral("规格")), 1);
    EXPECT_EQ(FindGridColumnByCaption(g, QString()), -1);
    EXPECT_EQ(FindGridColumnByCaption(g, QStringLiteral("型号")), -1);
    // false sorts descending. Values compare as text, not as numbers: "9" comes before "10"
    // because '9' has a higher code than '1', and "a" leads because lower-case letters have higher
    // codes than capitals.
    SortStringGridRows(g, 1, false);
    QStringList order;
    for (int r = 1; r < g.rowCount(); ++r)
        order << g.cell(1, r);
    EXPECT_EQ(order, (QStringList{"a", "C", "B", "9", "10"})); // by character codes
    SortStringGridRows(g, 1, true);
    order.clear();
    // Joining both columns shows that whole rows move: "104" is value "10" next to its own number
    // "4". Reading starts at row 1 because the header keeps its place.
    for (int r = 1; r < g.rowCount(); ++r)
        order << g.cell(1, r) + g.cell(0, r);
    EXPECT_EQ(order, (QStringList{"104", "95", "B1", "C3", "a2"}));

    Lines l;
    l.put(1, QStringLiteral("W1"), 1, 1);
    EXPECT_EQ(FindEmptyGridRow(l.grid), 2);
    for (int r = 2; r < 8; ++r)
        l.put(r, QStringLiteral("W"), 1, 1);
    for (int r = 1; r < 8; ++r)
        l.set(1, r, QStringLiteral("x"));
    // With no empty row left the result is 1, not -1, so a returned 1 does not by itself prove
    // that row 1 is free.
    EXPECT_EQ(FindEmptyGridRow(l.grid), 1); // full

    for (int t : {115, 117, 121, 226})
        EXPECT_EQ(GetSaleOutSign(t), -1) << t;
    // Type 0 gets 1 as well, so the sign can be used as a factor without wiping out a quantity.
    for (int t : {116, 112, 0})
        EXPECT_EQ(GetSaleOutSign(t), 1) << t;
}

} // namespace
