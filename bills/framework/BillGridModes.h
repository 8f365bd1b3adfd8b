#pragma once
// The grid handlers of the colour/size grid modes that the trading and order windows share: a
// line's colour and size picked into the colour (14) and colour/size (15) columns, the merged
// line's colour x size matrix entered in its dialog, the size or colour columns of grid modes
// 2 and 3 locked and summed into the quantity, and a stored bill's quantities shown in the
// window's mode. Every entry point does nothing outside the apparel profiles.
//
// The windows using them keep their logical columns at the design indexes (the colour/size
// block after column 61), so the quantity is column 17.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <functional>

class TfrmBaseBillForm;

namespace ycb::bills {

// The window's own cursor step after a pick; it gets the column that was picked into.
using ColorSizeNextStep = std::function<void(int pickedColumn)>;

// A ware just put into `row`: its colour and size counts; in grid modes 2 and 3 the ids and
// captions of its size (colour) columns, the cells beyond its own locked.
void FillRowColorSize(TfrmBaseBillForm& form, int row);

// The merged line's (grid mode 1) quantity as its colour x size matrix in the dialog, viewed
// only in a bill opened for viewing. On OK the quantity cell gets the total and the row is
// recalculated from it.
enum class ColorSizeQtyDialog { NotHere, Cancelled, Confirmed };
ColorSizeQtyDialog EnterColorSizeQuantity(TfrmBaseBillForm& form, int row);

// The colour (column 14, grid mode 4) or colour/size column (15: the colour in mode 2, the size
// in modes 3 and 4) of a row with a ware. `shortcut` takes a ware's only colour or size without
// asking; several choices go into copies of the row below. False when the cell is not such a
// cell; `next` runs after a pick.
bool PickColorOrSize(TfrmBaseBillForm& form, int designColumn, int row, QChar searchMode, const QString& text,
                     bool shortcut, const ColorSizeNextStep& next);
// Double click: the quantity dialog (17) or the colour/size pick with its shortcut. True when
// the cell was one of them.
bool ColorSizeCellPick(TfrmBaseBillForm& form, int designColumn, int row, const ColorSizeNextStep& next);
// Enter: the quantity dialog (`next` after OK), or an empty colour/size cell as a double click,
// else the picker searching the typed text without the shortcut.
bool ColorSizeCellEnter(TfrmBaseBillForm& form, int designColumn, int row, bool empty, const ColorSizeNextStep& next,
                        const ColorSizeNextStep& nextAfterSearch);
// In grid modes 2 and 3 after a ware was picked into `row`: the cursor on the colour/size column
// and the colour (mode 2) or size (mode 3), the ware's only one directly, else from the picker.
void PickWareColorOrSize(TfrmBaseBillForm& form, int row);

// A cell entered: in mode 1 the quantity takes no typing, in modes 2 and 3 the row's cells
// beyond its sizes (colours) are locked and, with captions by row (size-header mode 2), another
// row's captions show its own ware's sizes (colours). Runs before the form takes the new row.
void ColorSizeEnterCell(TfrmBaseBillForm& form, int row);
// The next entry cell of the modes: the colour column in mode 4, the first colour/size column in
// modes 2 and 3, when right of `currentPosition` and shown. True when the cursor moved.
bool ColorSizeNextCell(TfrmBaseBillForm& form, int currentPosition);
// A colour/size column edited: the quantity := the row's sum and the column the row follows is
// the quantity (17); any other column is returned as it is.
int ColorSizeEditedColumn(TfrmBaseBillForm& form, int designColumn, int row);

// A stored bill's quantities into its loaded rows. A bill stored in another grid mode
// (`storedMode`) is read as merged rows and shown in the window's mode; `readRow` then takes
// each rebuilt row's cells into its record.
void LoadColorSizeRows(TfrmBaseBillForm& form, int billId, int storedMode, const QString& tableTag,
                       const std::function<void(int row)>& readRow);

} // namespace ycb::bills
