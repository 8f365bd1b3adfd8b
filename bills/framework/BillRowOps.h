#pragma once
// Copying, clearing, inserting and deleting bill lines in the detail grid and the row records
// together, and the searches over the lines. The grid is reached through BillRowGrid so that
// these rules stay free of widgets.
#include <QtCore/QStringList>
#include <vector>

namespace ycb::bills {

struct BillRow;

// A detail grid as the row operations see it: rows 1 .. rowCount() - 1 hold lines.
class BillRowGrid {
public:
    virtual ~BillRowGrid() = default;
    virtual int rowCount() const = 0;
    // A row's texts in the grid's column order (see columnPosition).
    virtual QStringList rowTexts(int row) const = 0;
    virtual void setRowTexts(int row, const QStringList& texts) = 0;
    virtual void clearRow(int row) = 0;
    virtual QString cell(int designColumn, int row) const = 0;
    // Where a design column stands in rowTexts() (the grid's own column order); -1 for a column
    // the layout lacks.
    virtual int columnPosition(int designColumn) const { return designColumn; }
    virtual void setCell(int designColumn, int row, const QString& text)
    {
        const int at = columnPosition(designColumn);
        if (at < 0)
            return;
        QStringList texts = rowTexts(row);
        while (texts.size() <= at)
            texts.append(QString());
        texts[at] = text;
        setRowTexts(row, texts);
    }
    // A column of negative width counts as hidden (the bill does not use it).
    virtual bool columnHidden(int) const { return false; }
    // A column the grid's layout lacks.
    virtual bool hasColumn(int) const { return true; }
    // The hidden link grid beside the detail grid, when there is one.
    virtual bool hasLinkGrid() const { return false; }
    virtual QStringList linkRowTexts(int) const { return {}; }
    virtual void setLinkRowTexts(int, const QStringList&) {}
    virtual void clearLinkRow(int) {}
};

// Record i belongs to grid row i; record 0 is never used.
using BillRows = std::vector<BillRow>;

void ClearBillRow(BillRows& rows, BillRowGrid& grid, int row);
// Clears every record first when `rows` is given, then every grid row.
void ClearBillRows(BillRows* rows, BillRowGrid& grid);
// Only from a line row (>= 1) onto a free row below the first (>= 2).
void CopyBillRow(BillRowGrid& grid, BillRows& rows, int from, int to);
// Opens an empty row at `row`; the last row's content falls off.
void InsertBillRow(BillRows& rows, BillRowGrid& grid, int row);
// Clears the row and packs the used rows below it upwards, keeping their order.
void DeleteBillRow(BillRows& rows, BillRowGrid& grid, int row);
bool HasBillRows(const BillRowGrid& grid, const BillRows& rows);
int FindBillWareRow(const BillRowGrid& grid, const BillRows& rows, const QString& selfId);
double SumBillWareColumn(const BillRowGrid& grid, const BillRows& rows, const QString& selfId,
                         int designColumn);
// Goods lines only: a money line has no ware to list.
void ListBillWareIds(const BillRowGrid& grid, const BillRows& rows, QStringList& ids);

} // namespace ycb::bills
