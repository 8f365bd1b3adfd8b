/*
 * Turns a bill grid into plain rows of text, sorts those rows in place, and answers small
 * questions about a grid or a bill type. Sorting works on the copied texts, so the BillRowGrid
 * they came from keeps its order. Whole rows are swapped, which keeps the cells of a row together.
 */
#include "bills/framework/BillGridUtils.h"

#include "bills/framework/BillRowOps.h"

#include <algorithm>

namespace ycb::bills {

namespace gridutils {

// Hoare's partition over rows lo .. hi, as the string grid's own sort did it.
void quickSortRows(PlainStringGrid& grid, int col, bool ascending, int lo, int hi)
{
    int left = lo, right = hi;
    // The pivot is held as a copy of its text, since the swaps below may move the row it came
    // from.
    const QString pivot = grid.cell(col, (lo + hi) / 2);
    const auto before = [&](const QString& a, const QString& b) { return ascending ? a < b : a > b; };
    do {
        while (before(grid.cell(col, left), pivot))
            ++left;
        while (before(pivot, grid.cell(col, right)))
            --right;
        // Equal texts stop both scans and are swapped as well, so rows with the same text may
        // change their order.
        if (left <= right) {
            SwapStringGridRows(grid, left, right);
            ++left;
            --right;
        }
    } while (left <= right);
    if (lo < right)
        quickSortRows(grid, col, ascending, lo, right);
    if (left < hi)
        quickSortRows(grid, col, ascending, left, hi);
}

} // namespace gridutils

void CopyToStringGrid(PlainStringGrid& target, const BillRowGrid& grid)
{
    target.rows.assign(size_t(std::max(0, grid.rowCount())), QStringList());
    for (int r = 0; r < grid.rowCount(); ++r)
        target.rows[size_t(r)] = grid.rowTexts(r);
}

int FindGridColumnByCaption(const PlainStringGrid& grid, const QString& caption)
{
    if (caption.isEmpty() || grid.rows.empty())
        return -1;
    const QStringList& header = grid.rows.front();
    for (int c = 0; c < header.size(); ++c)
        if (header[c].compare(caption, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void SortStringGridRows(PlainStringGrid& grid, int col, bool ascending)
{
    const int lo = grid.fixedRows, hi = grid.rowCount() - 1;
    // Fewer than two rows below the fixed ones need no sorting: with fixedRows 1 and three rows in
    // all, lo is 1 and hi is 2, and those two are sorted.
    if (col < 0 || hi - lo < 1)
        return;
    gridutils::quickSortRows(grid, col, ascending, lo, hi);
}

void SwapStringGridRows(PlainStringGrid& grid, int a, int b)
{
    if (a >= 0 && b >= 0 && a < grid.rowCount() && b < grid.rowCount() && a != b)
        std::swap(grid.rows[a], grid.rows[b]);
}

int FindEmptyGridRow(const BillRowGrid& grid)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.cell(1, r).isEmpty() && grid.cell(2, r).isEmpty() && grid.cell(3, r).isEmpty())
            return r;
    return 1;
}

int GetSaleOutSign(int billType)
{
    switch (billType) {
    case 115: case 117: case 121: case 226: return -1;
    default: return 1;
    }
}

} // namespace ycb::bills
