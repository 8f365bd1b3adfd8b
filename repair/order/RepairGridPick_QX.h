#pragma once
// A double-click on a repair-order grid cell opens the picker of its column and writes the
// picked record into the row: account classes, faults, repair items, employees, warehouses, the
// repair items of this order, and the current time into the work-time cells.
class TStringExGrid;
struct TBillMasterRecord;

// True when a value was written into the current row.
// `master` gives the order's car class and member card to the row fills (none: no card).
bool PickGridCell_QX(TStringExGrid* grid, int billId, int billType, int gridKind,
                     const TBillMasterRecord* master = nullptr);
// Enter on a cell: a blank cell picks as a double-click, a typed one searches the picker with
// its text; the last cell of the last row moves down instead. True when a value was written.
bool EnterGridCell_QX(TStringExGrid* grid, int billId, int billType, int gridKind,
                      const TBillMasterRecord* master = nullptr);
