/*
 * Keeps grid row, link row and record together while lines are cleared, copied or shifted, and
 * searches the lines by goods id. Shifts are built from moveRow, which copies and leaves its
 * source filled, so the callers clear what should become empty. Searches cover rows 1 up to the
 * last one that both grid and records have.
 */
#include "bills/framework/BillRowOps.h"

#include "bills/framework/BillRow.h"
#include "core/util/NumberUtils.h"

namespace ycb::bills {

namespace {

// Rows the grid has and the array holds.
int lastRow(const BillRowGrid& grid, const BillRows& rows)
{
    return std::min<int>(grid.rowCount(), int(rows.size())) - 1;
}

void moveRow(BillRowGrid& grid, BillRows& rows, int from, int to)
{
    grid.setRowTexts(to, grid.rowTexts(from));
    if (grid.hasLinkGrid())
        grid.setLinkRowTexts(to, grid.linkRowTexts(from));
    rows[to] = rows[from];
}

} // namespace

// The record and the grid row have separate range checks, so a row that exists in only one of them
// is still cleared there.
void ClearBillRow(BillRows& rows, BillRowGrid& grid, int row)
{
    if (row >= 0 && row < int(rows.size()))
        rows[row].clear();
    if (row < 0 || row >= grid.rowCount())
        return;
    if (grid.hasLinkGrid())
        grid.clearLinkRow(row);
    grid.clearRow(row);
}

// A null `rows` clears the grid alone. Grid rows beyond the end of the records are cleared as
// well.
void ClearBillRows(BillRows* rows, BillRowGrid& grid)
{
    if (rows)
        for (int r = 1; r < grid.rowCount() && r < int(rows->size()); ++r)
            (*rows)[r].clear();
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (grid.hasLinkGrid())
            grid.clearLinkRow(r);
        grid.clearRow(r);
    }
}

void CopyBillRow(BillRowGrid& grid, BillRows& rows, int from, int to)
{
    const int last = lastRow(grid, rows);
    // The target counts as free when its goods id is empty.
    if (from < 1 || to < 2 || from > last || to > last || !rows[to].SelfID.isEmpty())
        return;
    moveRow(grid, rows, from, to);
}

void InsertBillRow(BillRows& rows, BillRowGrid& grid, int row)
{
    const int last = lastRow(grid, rows);
    if (row <= 0 || row > last)
        return;
    // Works from the bottom up so that no row is overwritten before it has been copied. With five
    // rows and an insert at 3, row 4 goes to 5 and 3 to 4, then 3 is cleared.
    for (int r = last; r > row; --r)
        moveRow(grid, rows, r - 1, r);
    ClearBillRow(rows, grid, row);
}

void DeleteBillRow(BillRows& rows, BillRowGrid& grid, int row)
{
    const int last = lastRow(grid, rows);
    if (row < 1 || row > last)
        return;
    ClearBillRow(rows, grid, row);
    // `free` is the next row to fill and stays above `r`, so a move never lands on an unread line.
    // With rows 1, 2, 4 and 5 used, deleting 2 moves 4 to 2 and 5 to 3, which also closes the old
    // gap.
    int free = row;
    for (int r = row + 1; r <= last; ++r) {
        if (!rows[r].isUsed())
            continue;
        moveRow(grid, rows, r, free);
        ClearBillRow(rows, grid, r);
        ++free;
    }
}

bool HasBillRows(const BillRowGrid& grid, const BillRows& rows)
{
    for (int r = 1; r <= lastRow(grid, rows); ++r)
        if (rows[r].isUsed())
            return true;
    return false;
}

// An empty `selfId` finds nothing, as lines without a goods id are passed over first.
int FindBillWareRow(const BillRowGrid& grid, const BillRows& rows, const QString& selfId)
{
    for (int r = 1; r <= lastRow(grid, rows); ++r)
        if (!rows[r].SelfID.isEmpty() && rows[r].SelfID == selfId)
            return r;
    return -1;
}

double SumBillWareColumn(const BillRowGrid& grid, const BillRows& rows, const QString& selfId,
                         int designColumn)
{
    double sum = 0;
    for (int r = 1; r <= lastRow(grid, rows); ++r)
        if (!rows[r].SelfID.isEmpty() && rows[r].SelfID == selfId)
            sum += ParseFloat(grid.cell(designColumn, r));
    return sum;
}

// Old contents of `ids` are dropped; the ids come out once each, in the order of their first line.
void ListBillWareIds(const BillRowGrid& grid, const BillRows& rows, QStringList& ids)
{
    ids.clear();
    for (int r = 1; r <= lastRow(grid, rows); ++r)
        if (!rows[r].SelfID.isEmpty() && !ids.contains(rows[r].SelfID))
            ids.append(rows[r].SelfID);
}

} // namespace ycb::bills
