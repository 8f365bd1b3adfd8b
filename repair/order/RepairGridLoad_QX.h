#pragma once
// The grids of a repair order filled from the server: a list of orders from a dataset the
// caller queried, one detail grid of an order through its grid-row load, and a detail grid
// emptied before it is loaded again. Issued parts also merge equal lines in the merged view and
// bring in each line's serial numbers.
class QString;
class TClientDataSet;
class TStringExGrid;
struct TBillMasterRecord;

// Rows from 1 in dataset order with their ids in the link grid; at least 20 rows, two spare.
// `lazyCells` false writes every cell at once (otherwise they are made when first read).
bool FillBillListGrid_QX(TStringExGrid* grid, TClientDataSet& dataSet, bool lazyCells = true);
// The rows of one grid kind of an order (10009) in the data module's order dataset; closed when
// the call failed.
TClientDataSet& PullRepairGridRows_QX(int billId, int billType, int gridKind);
// Kinds 1 to 7 and 11; other kinds load nothing.
void LoadBillGridRows_QX(TStringExGrid* grid, int billId, int billType, int gridKind);
// Every row from 1 emptied (its link row too) and numbered again; row 0 and the row count stay.
void ClearBillGridRows_QX(TStringExGrid* grid, int billId = 0, int billType = 0, int gridKind = 0,
                          const TBillMasterRecord* master = nullptr);
// The serial numbers of one stock-bill line ('D') or of one index ('P') appended, number and memo
// each ended by a carriage return, to link column 27 of the rows of that line (link column 12).
void LoadLineSerialNumbers_QX(TStringExGrid* grid, int stockBillId, int lineNumber, char source);
// The text of a part attribute (PartTypeID 0 to 4); `known` false for other values, which leave a
// cell as it was.
QString PartTypeName_QX(int id, bool* known);
