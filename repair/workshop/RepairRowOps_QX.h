#pragma once
// Row operations of the repair-order grids that add or reshape several rows at once: the parts of
// a repair item offered as required parts, a required part issued, the items or parts of a
// package added, and rows of the same part merged.
#include <QString>
#include <QStringList>

class TStringExGrid;
struct TBillMasterRecord;

// The first row (from 1) whose link column 0 is blank, made the current row; 0 when there is
// none (the current row stays).
int SelectFirstEmptyRow_QX(TStringExGrid* grid);
// Rows of the required-parts (3) or issued-parts (4) grid with the same part, account class,
// line keys, price and discount texts become one row with the quantities added; rows without a
// part go. A stored row absorbed by another joins `deletedLines`. Another grid only shows its
// message; false then.
bool MergeSameGridRows_QX(TStringExGrid* grid, int gridKind, QStringList* deletedLines = nullptr);
// The required-parts row `row` copied into a new issued-parts row of the order's grid with its
// whole quantity, price, discount and amounts; false when there is no empty row or the part is
// not found (nothing written).
bool IssueRequiredPart_QX(TStringExGrid* required, int billId, int billType, const TBillMasterRecord& master, int row);
// The items (kind 2) or parts (kinds 3 and 4) of the package below the rows in use; the number
// of rows added.
int AddRowsFromPackage_QX(TStringExGrid* grid, int billType, int gridKind, const QString& packageId,
                          const TBillMasterRecord* master);
// On a repair order (251) with system option 207: the parts of the item's work-hour price row
// offered into the order's required-parts grid after a question; the number of rows filled.
int OfferItemRequiredParts_QX(int billType, int priceRowId, const TBillMasterRecord& master);
// Puts the merge behind the order windows' 合并相同行, 领用配件 and 从套餐提取 into their grids'
// row menus and the extraction behind the source-order button of the claims and reimbursements.
void InstallRepairRowCommands();
