#pragma once
// Switching the detail grid of a colour/size bill between its four grid modes: merged lines
// with a colour x size matrix (1), sizes across (2), colours across (3) and one line per colour
// and size (4). Only mode 1 and one other are converted directly; two other modes go through 1.
#include <QtCore/QString>
#include <functional>

class TfrmBaseBillForm;
class TStringExGrid;

namespace ycb::bills {

// Rebuilds the form's grid for `newMode` and redistributes its lines; the quantities stay.
// A bill needing more rows than the grid holds keeps the rows made so far.
void ConvertBillGridMode(TfrmBaseBillForm& form, int billType, int newMode, int oldMode);

// The window's grid switched to `newMode`: the cells read into the row records first (`readRow`
// per used row, else the base form's reading), two modes other than 1 converted through 1, the
// type's own captions (退货数量 ...) kept, `readRow` again on every rebuilt row, the totals summed
// and the mode remembered for the bill type. False when nothing changed (outside the apparel
// profiles, an unknown or the current mode).
bool ChangeBillGridMode(TfrmBaseBillForm& form, int newMode, const std::function<void(int row)>& readRow);

// The colour/size barcode of a ware; empty when the ware, colour or size is not found.
QString GetColorSizeBarcode(const QString& wareId, const QString& colorId, const QString& sizeId);
// Colour name into column 14, size name into 15 and the colour/size barcode into 6 of the row.
bool FillColorSizeCells(const QString& wareId, const QString& colorId, const QString& sizeId,
                        TStringExGrid* grid, int row);

} // namespace ycb::bills
