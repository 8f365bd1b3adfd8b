#pragma once
// Free functions many forms use on their data grids and tables: the last filled row, masking a
// column the user may not see, a master-data class tree with values rolled up into every class,
// the program-wide position and class stacks of drill-down navigation, tables built from field
// definitions or from a grid's columns, and the colour and size columns of a goods. Cells are
// addressed by the column's design index.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

class TClientDataSet;
class TPrintTable;
class TStringExGrid;
struct TPrintField;

namespace ycb {

// An unknown stack command; what() is "参数错误。" (UTF-8).
struct EStackCommandError : std::range_error {
    EStackCommandError();
};

// The last row (from RowCount - 1 down to 1) whose cell in the column is not blank; 0 when none.
int GetLastFilledRow(const TStringExGrid& grid, int colIndex);
// Makes the column plain text and writes "..." (MaskGridColumn) or empty texts (ClearGridColumn)
// from `firstRow` to the last row: for values the user has no right to see.
void MaskGridColumn(TStringExGrid& grid, int colIndex, int firstRow);
void ClearGridColumn(TStringExGrid& grid, int colIndex, int firstRow);

// Employee filter of FillBasicTreeGrid: 1 only current employees, 2 only those who left (the
// classes stay).
// Lists the class rows in the grid (columns 0..6 and the kind's columns) and adds each value row
// into its own row and every class above it (columns 18 onward, one per value field).
// `parentRows`, when given, gets each grid row's parent row by its ParentIndexID (index 0 unused;
// 0 for a row whose parent is not listed).
void FillBasicTreeGrid(QChar kind, TClientDataSet& classRows, TClientDataSet& valueRows, TStringExGrid& grid,
                       int valueFieldCount, const QStringList& valueFieldNames, int employeeFilter,
                       bool excludeServices, std::vector<int>* parentRows = nullptr);

// "INIT", "PUSH" or "POP" in any letter case; up to five saved entries, further pushes and pops
// at depth 0 are ignored; any other command raises EStackCommandError. Both stacks are shared by
// every form.
void StackGridPosition(TStringExGrid& grid, const QString& command);
void StackParentID(QString& classId, const QString& command);

// A new, empty table with exactly those fields; null when there are none.
std::unique_ptr<TPrintTable> CreateDataSetFromDefs(const std::vector<TPrintField>& fields);
// A new, empty table whose fields mirror the grid's columns: generated colour and size columns
// and number columns become float fields, the rest texts (1000 bytes for "备注", else 100).
std::unique_ptr<TPrintTable> CreateDataSetFromGrid(const TStringExGrid& grid);
// 1 plus the columns before the one with both captions that share its upper caption but have
// another lower one.
int GetColumnOccurrence(const TStringExGrid& grid, const QString& upperCaption, const QString& lowerCaption);

// One column per size (colour) of the goods from position `firstColumn` on, captioned
// "尺码|name" ("颜色|name"), 26 wide.
void AddSizeColumns(TStringExGrid& grid, const QString& wareId, int firstColumn);
void AddColorColumns(TStringExGrid& grid, const QString& wareId, int firstColumn);

} // namespace ycb
