#pragma once
// The drop-down lists of a repair order's grid cells: check-in and completion inspections,
// accessories, work types, job steps and teams, each from the auto-repair lookup lists. Choosing
// a code fills the paired name (and the other way round) where the list pairs them.
class TClientDataSet;
class TExComboBox;
class TGridHelper;
class TStringExGrid;

// Registers the drop-down cells of the kind for every row.
void InitGridHelper_QX(TGridHelper* helper, int billType, int gridKind);
// The list of the current column into the combo; false for a column without one.
bool LoadGridHelperData_QX(TStringExGrid* grid, TExComboBox* combo, int billType, int gridKind);
// The chosen value into the paired column of the current row, then on to the next cell.
void ApplyGridHelperSelection_QX(TStringExGrid* grid, TExComboBox* combo, int billType, int gridKind);
// Enter's move: the next column, or the first input column of the next row after the last.
void MoveToNextGridCell_QX(TStringExGrid* grid);
// The combo lists `data` (the shared lookup dataset; null lists nothing).
void SetComboLookupData_QX(TExComboBox* combo, TClientDataSet* data);
