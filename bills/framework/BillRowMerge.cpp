/*
 * Applies whole-bill changes to two parallel stores, the grid's cell texts and the row records,
 * which must stay in step by row number. A quantity change goes through the grid first: the
 * quantity cell is written, recalcLine derives the amounts from the cells, and the rounded
 * quantity is read back into the record. recalcLine leaves the record's other amounts alone;
 * ReadGridIntoRows is what copies them over. Finding same lines compares records as well as cell
 * texts, so both must be current before a merge.
 */
#include "bills/framework/BillRowMerge.h"

#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowRecalc.h"
#include "core/util/NumberUtils.h"

#include <cmath>

namespace ycb::bills {

namespace rowmerge {

// The last row present in both stores: 30 grid rows and 25 records give 24. If either store is
// empty the result is -1, so loops that start at row 1 do nothing.
int lastLine(const BillRowGrid& grid, const BillRows& rows)
{
    return std::min<int>(grid.rowCount(), int(rows.size())) - 1;
}

QString at(const BillRowGrid& grid, int logical, int row) { return grid.cell(BillColumn(logical), row); }
double num(const BillRowGrid& grid, int logical, int row) { return ParseFloat(at(grid, logical, row)); }

void put(BillRowGrid& grid, int logical, int row, const QString& text)
{
    if (grid.hasColumn(BillColumn(logical)))
        grid.setCell(BillColumn(logical), row, text);
}

// The sum is rounded to the quantity decimals at each addition, so the cell holds what the next
// addition starts from.
void addQuantity(BillRowGrid& grid, int logical, int row, double more)
{
    put(grid, logical, row, RoundByKindText(dkQuantity, num(grid, logical, row) + more));
}

// The price chain of the line after its quantity changed.
void recalcLine(BillRowGrid& grid, int row)
{
    BillRowCells cells;
    for (int k = 1; k < kBillLogicalColumns; ++k) {
        if (!grid.hasColumn(BillColumn(k)))
            cells.absent.insert(k);
        else
            cells.set(k, at(grid, k, row));
    }
    if (grid.columnHidden(BillColumn(25)))
        cells.priceWithoutTax();
    // With a column other than 24 the discount rate is an input and the discounted amount a
    // result, so the line keeps its rate while its amounts follow the new quantity.
    RecalcRowAmounts(cells, 17);
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (at(grid, it.key(), row) != it.value())
            put(grid, it.key(), row, it.value());
}

// The joined text is cut at the limit by characters, so the last serial in an overlong list can be
// cut in the middle.
QString joinSerials(const QString& a, const QString& b) { return (a + b).left(kSerialTextLimit); }

void swapLines(BillRowGrid& grid, BillRows& rows, int a, int b)
{
    // Row a's texts are held first because the next call overwrites them. The link row and the
    // record must move too, or the three would describe different lines.
    const QStringList ta = grid.rowTexts(a);
    grid.setRowTexts(a, grid.rowTexts(b));
    grid.setRowTexts(b, ta);
    if (grid.hasLinkGrid()) {
        const QStringList la = grid.linkRowTexts(a);
        grid.setLinkRowTexts(a, grid.linkRowTexts(b));
        grid.setLinkRowTexts(b, la);
    }
    std::swap(rows[a], rows[b]);
}

// A grid of text rows kept aside while the lines are rebuilt.
class ScratchGrid final : public BillRowGrid {
public:
    ScratchGrid(const BillRowGrid& from, int last) : texts(last + 1), links(last + 1), link(from.hasLinkGrid())
    {
        // Row 0 stays empty, so row numbers here equal those of the source grid and can be used
        // with the same record index.
        for (int r = 1; r <= last; ++r) {
            texts[r] = from.rowTexts(r);
            if (link)
                links[r] = from.linkRowTexts(r);
        }
        positions.reserve(BillColumnCount());
        for (int c = 0; c < BillColumnCount(); ++c)
            positions.push_back(from.hasColumn(c) ? from.columnPosition(c) : -1);
    }
    int rowCount() const override { return int(texts.size()); }
    QStringList rowTexts(int r) const override { return texts[r]; }
    void setRowTexts(int r, const QStringList& t) override { texts[r] = t; }
    void clearRow(int r) override { texts[r].clear(); }
    // The texts keep the source grid's column order.
    int columnPosition(int c) const override { return c >= 0 && c < int(positions.size()) ? positions[c] : -1; }
    // A stored row may be shorter than the column's position, as after clearRow; the cell then
    // reads as empty instead of running past the end.
    QString cell(int c, int r) const override
    {
        const int at = columnPosition(c);
        return at < 0 ? QString() : texts[r].value(at);
    }
    bool hasColumn(int c) const override { return columnPosition(c) >= 0; }
    bool hasLinkGrid() const override { return link; }
    QStringList linkRowTexts(int r) const override { return links[r]; }

    std::vector<QStringList> texts, links;
    std::vector<int> positions;
    bool link = false;
};

} // namespace rowmerge

// Price and SumTo must already be set in the record, since the no-discount case copies them. With
// a hidden column, discount 0.9 and amount 90 are taken as they are, while discount 0.9 with a
// blank amount gives discount 1 and the undiscounted price and amount.
void TakeRowDiscount(BillRow& r, const QString& discount, const QString& price, const QString& amount, bool hidden)
{
    const double d = ParseFloat(discount);
    if (hidden && (d < 0.00001 || amount.trimmed().isEmpty())) {
        r.Discount = 1.0;
        r.DiscountPrice = r.Price;
        r.DiscountSumTo = r.SumTo;
        return;
    }
    r.Discount = d;
    r.DiscountPrice = ParseFloat(price);
    r.DiscountSumTo = ParseFloat(amount);
}

void ReadGridIntoRows(int billType, const BillRowGrid& grid, BillRows& rows, bool pricesHidden)
{
    using rowmerge::at;
    using rowmerge::num;
    for (int i = 1; i <= rowmerge::lastLine(grid, rows); ++i) {
        BillRow& r = rows[i];
        // Rows without a goods id keep their record untouched, whatever their cells hold.
        if (r.SelfID.isEmpty())
            continue;
        r.Quantity = num(grid, 17, i);
        r.ReferUnitRate = num(grid, 18, i);
        r.ReferQuantity = num(grid, 19, i);
        if (!pricesHidden) {
            r.Price = num(grid, 20, i);
            r.SumTo = num(grid, 21, i);
            // Comes after Price and SumTo are read, because TakeRowDiscount may fall back to them,
            // and before the tax part, which may copy the discounted values.
            TakeRowDiscount(r, at(grid, 22, i), at(grid, 23, i), at(grid, 24, i), grid.columnHidden(BillColumn(22)));
            if (grid.columnHidden(BillColumn(25))) {
                r.Tax = 0;
                r.TaxAtion = 0;
                r.TaxPrice = r.DiscountPrice;
                r.TaxSumTo = r.DiscountSumTo;
            } else {
                // The cell holds a percent and the record a fraction: 13 becomes 0.13.
                r.Tax = num(grid, 25, i) / 100;
                r.TaxPrice = num(grid, 27, i);
                r.TaxAtion = num(grid, 26, i);
                r.TaxSumTo = num(grid, 28, i);
            }
        }
        // This and the gift test below also run with hidden prices and then use the price already
        // in the record.
        if (billType == 144) {
            r.CostPrice = r.Price;
            r.CostSumTo = r.SumTo;
        }
        // The flag is only raised here; a line with a price keeps the flag it had.
        if ((billType == 117 || billType == 118) && std::abs(r.Price) < SmallestSignificant())
            r.GiftFlag = 1;
        r.ProduceDate = at(grid, 12, i).left(12);
        r.OverdueDate = at(grid, 51, i).left(12);
        r.GermNumber = at(grid, 52, i).left(20);
        r.InspectNO = at(grid, 53, i).left(50);
        r.BlockNumber = at(grid, 13, i).left(40);
        bool ok = false;
        const int eligible = at(grid, 46, i).trimmed().toInt(&ok);
        r.EligibleProve = ok ? eligible : 0;
        // Computed after the block for type 144, which may have just replaced CostPrice.
        r.CostSumTo = RoundByKind(dkAmount, r.Quantity * r.CostPrice);
    }
}

// Compares the record fields first and then the cell texts, and returns the lowest matching row.
// Texts must be identical, so 1.5 and 1.50 in a compared cell make two different lines. The source
// grid must contain `row`, as only the record array's size is checked.
int FindSameBillRowIn(int row, const BillRowGrid& source, const BillRows& sourceRows, const BillRowGrid& target,
                      const BillRows& targetRows, bool ignoreColorSize)
{
    if (row < 0 || row >= int(sourceRows.size()))
        return -1;
    const BillRow& s = sourceRows[row];
    // The grids are compared by address. Within one grid a line would otherwise match itself.
    const bool sameGrid = &source == &target;
    for (int t = 1; t <= rowmerge::lastLine(target, targetRows); ++t) {
        const BillRow& r = targetRows[t];
        if (!r.isUsed() || (sameGrid && t == row))
            continue;
        if (r.SelfID != s.SelfID || r.StockID != s.StockID || r.PositionID != s.PositionID || r.Price != s.Price
            || r.Discount != s.Discount || r.Tax != s.Tax || r.GiftFlag != s.GiftFlag)
            continue;
        bool same = true;
        for (int k : {11, 20, 22, 12, 13, 51, 52, 53})
            same = same && rowmerge::at(target, k, t) == rowmerge::at(source, k, row);
        if (same && !ignoreColorSize)
            same = rowmerge::at(target, 15, t) == rowmerge::at(source, 15, row);
        if (same)
            return t;
    }
    return -1;
}

int FindSameBillRow(int row, const BillRowGrid& grid, const BillRows& rows)
{
    return FindSameBillRowIn(row, grid, rows, grid, rows);
}

// Takes a copy of the lines, clears them and refills the grid from the top. A line either opens
// the next row or is added into a matching row already placed, so quantities A 2, B 1, A 3 become
// A 5, B 1. Unused rows between the lines disappear on the way.
void MergeSameBillRows(BillRowGrid& grid, BillRows& rows, const MergeSettings& settings)
{
    const int last = std::min(rowmerge::lastLine(grid, rows), kMergeRowLimit);
    if (last < 1)
        return;
    // Both copies must be taken before the clearing loop, as they are then the only place the old
    // lines exist. Record 0 is copied too, to keep the numbering.
    const rowmerge::ScratchGrid scratch(grid, last);
    const BillRows kept(rows.begin(), rows.begin() + last + 1);
    for (int r = 1; r <= last; ++r) {
        rows[r].clear();
        if (grid.hasLinkGrid())
            grid.clearLinkRow(r);
        grid.clearRow(r);
    }
    int filled = 0;
    for (int i = 1; i <= last; ++i) {
        if (!kept[i].isUsed())
            continue;
        const int r = filled > 0 ? FindSameBillRowIn(i, scratch, kept, grid, rows) : -1;
        if (r < 0) {
            ++filled;
            grid.setRowTexts(filled, scratch.rowTexts(i));
            if (grid.hasLinkGrid())
                grid.setLinkRowTexts(filled, scratch.linkRowTexts(i));
            rows[filled] = kept[i];
            continue;
        }
        rowmerge::addQuantity(grid, 17, r, rowmerge::num(scratch, 17, i));
        rows[r].SerialText = rowmerge::joinSerials(rows[r].SerialText, kept[i].SerialText);
        rowmerge::addQuantity(grid, 19, r, rowmerge::num(scratch, 19, i));
        if (settings.measureColumns)
            for (int k : {39, 40, 42})
                rowmerge::addQuantity(grid, k, r, rowmerge::num(scratch, k, i));
        // The quantity cell has to be updated before this call, since the amounts are derived from
        // it.
        rowmerge::recalcLine(grid, r);
        rows[r].Quantity = rowmerge::num(grid, 17, r);
    }
    if (!settings.dropZeroLines)
        return;
    // Runs from the bottom up because DeleteBillRow pulls lower lines upwards; going down, the
    // line moved into the freed row would be skipped.
    for (int r = filled; r >= 1; --r)
        if (rows[r].isUsed() && std::abs(rowmerge::num(grid, 17, r)) < SmallestSignificant())
            DeleteBillRow(rows, grid, r);
}

// The row's quantity and serials are read before it is cleared at the end. Clearing leaves an
// empty row in place; the lines below don't move up.
void MergeIntoSameBillRow(BillRowGrid& grid, BillRows& rows, int row)
{
    const int r = FindSameBillRow(row, grid, rows);
    if (r < 0)
        return;
    rowmerge::addQuantity(grid, 17, r, rowmerge::num(grid, 17, row));
    rows[r].SerialText = rowmerge::joinSerials(rows[row].SerialText, rows[r].SerialText);
    rowmerge::recalcLine(grid, r);
    rows[r].Quantity = rowmerge::num(grid, 17, r);
    ClearBillRow(rows, grid, row);
}

// `warehouseDesignColumn` goes to the grid as a design column, whereas the name is written through
// logical column 3. If that column is absent, only the records change.
void SetRowsStock(BillRowGrid& grid, BillRows& rows, int warehouseDesignColumn, const QString& stockId,
                  const QString& stockName, const std::function<bool()>& confirm)
{
    const int last = rowmerge::lastLine(grid, rows);
    if (!grid.columnHidden(warehouseDesignColumn)) {
        bool any = false;
        for (int r = 1; r <= last && !any; ++r)
            any = rows[r].isUsed() && !rows[r].StockID.isEmpty();
        // `confirm` is called only when a line already has a warehouse. An empty callback counts
        // as a refusal.
        if (!any || !confirm || !confirm())
            return;
    }
    for (int r = 1; r <= last; ++r) {
        if (!rows[r].isUsed())
            continue;
        rows[r].StockID = stockId;
        rowmerge::put(grid, 3, r, stockName);
    }
}

// The sign selects the operation: factor 2 turns 5 into 10, and factor -4 turns 10 into 2.5. Lines
// without a goods id are skipped.
void ScaleBillQuantities(BillRowGrid& grid, BillRows& rows, double factor)
{
    if (std::abs(factor) < 1e-12)
        return;
    for (int r = 1; r <= rowmerge::lastLine(grid, rows); ++r) {
        if (rows[r].SelfID.isEmpty())
            continue;
        const double q = rowmerge::num(grid, 17, r);
        const double scaled = factor > 0 ? q * factor : q / std::abs(factor);
        rowmerge::put(grid, 17, r, RoundByKindText(dkQuantity, scaled));
        rowmerge::recalcLine(grid, r);
        rows[r].Quantity = rowmerge::num(grid, 17, r);
    }
}

// A bubble sort in which an empty goods id blocks the exchange: ids B, A, empty, A become A, B,
// empty, A. The strict comparison keeps lines of equal goods in their order. The passes are not
// cut short, so the work grows with the square of the row count.
void SortBillRowsByGroup(BillRowGrid& grid, BillRows& rows)
{
    const int last = rowmerge::lastLine(grid, rows);
    for (int pass = 1; pass < last; ++pass)
        for (int a = 1; a < last; ++a)
            if (!rows[a].SelfID.isEmpty() && !rows[a + 1].SelfID.isEmpty() && rows[a].SelfID > rows[a + 1].SelfID)
                rowmerge::swapLines(grid, rows, a, a + 1);
}

QStringList WaresOffSupplierPosition(const BillRowGrid& grid, const BillRows& rows, const QString& position,
                                     const std::function<QString(const QString& wareId)>& warePosition)
{
    QStringList names;
    // Goods on two lines are named twice. `warePosition` must be callable as soon as one line has
    // a goods id, because calling an empty std::function throws.
    for (int r = 1; r <= rowmerge::lastLine(grid, rows); ++r)
        if (!rows[r].SelfID.isEmpty() && warePosition(rows[r].SelfID) != position)
            names.append(rowmerge::at(grid, 2, r));
    return names;
}

} // namespace ycb::bills
