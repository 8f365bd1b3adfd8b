#pragma once
// Colour and size quantities of bill lines in the apparel profiles ("FZ", "MY"): the colour x
// size matrix of a line, the N quantity columns of grid modes 2 and 3 with their captions and
// ids, and the loading and saving of the quantities. Outside those profiles every load and save
// here does nothing and the saves return 0.
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowOps.h"
#include "masterdata/colorsize/ColorSizeMatrix.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <algorithm>
#include <memory>
#include <vector>

class TStringExGrid;

namespace ycb::bills {

// True in the profiles "FZ" and "MY".
bool IsColorSizeProfile();

// Where the N colour/size columns of the detail grid sit: design indexes first .. first + N - 1.
// Unless a form places them itself they follow the logical layout (after column 15).
int ColorSizeColumn(int k); // k is 1-based
int ColorSizeBlockCount();
bool IsColorSizeColumn(int designColumn);
// A form whose logical columns keep their design indexes puts the block after them (first 62).
void SetColorSizeBlock(int first, int count);
void ResetColorSizeBlock();

// Caption building from the rows of the caption query (ColOrder and name, in query order):
// captions[k] (k = 1 .. n) becomes the word, "|", then one name line per group of wares,
// lines after the first separated by ";". Returns the number of name lines.
struct ColorSizeCaptionRow {
    int colOrder = 0;
    QString name;
};
int BuildColorSizeCaptionsFromRows(int gridMode, int n, const std::vector<ColorSizeCaptionRow>& rows,
                                   std::vector<QString>& captions);
// The same, the rows read from the server for the given wares; captions has n + 1 entries.
int BuildColorSizeCaptions(int gridMode, const QStringList& wareIds, std::vector<QString>& captions);
// The server text of the caption query.
QString ColorSizeCaptionSql(int gridMode, const QStringList& wareIds);

// The ware's size (mode 2) or colour (mode 3) ids into link-grid columns ColOrder + 10 of the row.
void LoadWareColorSizeIds(int gridMode, TStringExGrid* grid, const QString& wareId, int row);
// 1-based colour/size column whose link-grid id in that row is `selfId`; -1 when none.
int FindColorSizeColumn(TStringExGrid* grid, int row, const QString& selfId);

// The colour/size table of a line-table placeholder ("<BILL_SALE>" ...); empty when none.
QString ColorSizeTableOfTag(const QString& placeholder);
// A stored bill's quantities into rows firstRow... (one grid row per stored line, in order).
void LoadBillColorSizes(int gridMode, int billId, const QString& placeholder, int remainingOnly, int orientation,
                        int firstRow, BillRows& rows, TStringExGrid* grid);
// One row's non-zero quantities (times the unit rate) through the colour/size call; the first
// negative result is returned, else 0.
int SaveBillRowColorSize(QChar state, int gridMode, int billId, BillRows& rows, TStringExGrid* grid, int row,
                         int lineId);
void LoadRetailRowColorSize(int billId, int detailId, BillRows& rows, TStringExGrid* grid, int row);
int SaveRetailRowColorSize(QChar state, int billId, int lineId, BillRows& rows, TStringExGrid* grid, int row);
// Kind letters W, B, E, R, C; `matrix` is replaced when the ware has colours and sizes.
void LoadStockColorSizes(QChar kind, const QString& stockOrTypeId, const QString& partnerId,
                         std::shared_ptr<ColorSizeMatrix>& matrix, const QString& wareId);
int SaveStockColorSizes(QChar state, int recordId, const ColorSizeMatrix* matrix);

// Captions, place, width and visibility of the colour/size columns from the wares of one row
// (scope 2) or of every row.
void RefreshColorSizeColumns(TStringExGrid* grid, const BillRows& rows, int gridMode, int row, int scope);
// When `designColumn` is a colour/size column: quantity cell := the sum of the row's cells; true.
bool SumColorSizeQuantity(TStringExGrid* grid, int row, int designColumn);
double SumColorSizeCells(const ColorSizeMatrix* matrix);
// Columns beyond the row's size (mode 2) or colour (mode 3) count become read-only.
void LockColorSizeColumns(TStringExGrid* grid, const BillRows& rows, int gridMode, int row);

// Copies counts, columns (index, caption, flags, editor, type, width) and texts, and the link grid.
void CopyGrid(TStringExGrid* target, const TStringExGrid* source);
void CopyRowRecordFrom(BillRows& target, const BillRows& source, int targetRow, int sourceRow);

} // namespace ycb::bills
