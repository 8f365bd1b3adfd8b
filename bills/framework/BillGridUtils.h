#pragma once
// A bill grid as plain texts (row 0 the captions) for sorting and grouping, the first empty row
// of a grid and the sign of goods movement of a bill type.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

namespace ycb::bills {

class BillRowGrid;

struct PlainStringGrid {
    int fixedRows = 1;
    std::vector<QStringList> rows;

    int rowCount() const { return int(rows.size()); }
    QString cell(int col, int row) const { return row >= 0 && row < rowCount() ? rows[row].value(col) : QString(); }
};

// Every row of the bill grid (row 0 its captions) as texts.
void CopyToStringGrid(PlainStringGrid& target, const BillRowGrid& grid);
// The first column whose row-0 text is `caption`, case ignored; -1 for none or an empty caption.
int FindGridColumnByCaption(const PlainStringGrid& grid, const QString& caption);
// The rows below the fixed rows by the texts of `col`, compared by character codes (so "10"
// sorts before "9" and "C" before "a").
void SortStringGridRows(PlainStringGrid& grid, int col, bool ascending);
void SwapStringGridRows(PlainStringGrid& grid, int a, int b);

// The first row from 1 whose design columns 1, 2 and 3 are all empty; 1 when every row is used.
int FindEmptyGridRow(const BillRowGrid& grid);

// -1 for the bill types that take goods out to a customer (115, 117, 121, 226), else 1.
int GetSaleOutSign(int billType);

} // namespace ycb::bills
