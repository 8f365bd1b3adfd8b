/*
 * Handles colour and size entry on the rows of a bill according to the form's GridMode.
 * ColorSizeCellPick and ColorSizeCellEnter send column 17 to the matrix dialog and other columns
 * to PickColorOrSize, which fills the row and may spread several choices over the rows below. The
 * remaining functions prepare a row for its ware, guide the cursor, turn an edit in the block into
 * a quantity change and load stored quantities. They work together through the form's BillRows,
 * CurRow, CellText and BillChanged.
 */
#include "bills/framework/BillGridModes.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillRowOps.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/lookup/WareLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"

namespace ycb::bills {

namespace gridmodes_detail {
constexpr int kGridModesQty = 17;

// The row's size (or colour) and its column in the ware's colour x size matrix.
void setRowColorOrSize(BillRow& r, bool size, const QString& id)
{
    if (size) {
        r.SizeID = id;
        r.SizeColumn = ycb::GetSizeColumn(r.SelfID, id);
    } else {
        r.ColorID = id;
        r.ColorColumn = ycb::GetColorColumn(r.SelfID, id);
    }
}
} // namespace gridmodes_detail

// Prepares a row for the ware it now holds, so SelfID must be set first. Colour, size and matrix
// are dropped because they belong to one ware's own lists; quantities across are emptied for the
// same reason.
void FillRowColorSize(TfrmBaseBillForm& f, int row)
{
    if (!IsColorSizeProfile() || !f.RowHasWare(row))
        return;
    BillRow& r = f.BillRows[size_t(row)];
    r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
    r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
    r.ColorID.clear();
    r.SizeID.clear();
    r.ColorColumn = r.SizeColumn = 0;
    r.SizeColorCells.reset();
    if (f.GridMode == 2 || f.GridMode == 3) {
        for (int k = 1; k <= ColorSizeBlockCount(); ++k)
            f.MainGrid->SetGridCell(ColorSizeColumn(k), row, QString());
        LoadWareColorSizeIds(f.GridMode, f.MainGrid, r.SelfID, row);
        RefreshColorSizeColumns(f.MainGrid, f.BillRows, f.GridMode, row, 1);
        LockColorSizeColumns(f.MainGrid, f.BillRows, f.GridMode, row);
    }
}

// NotHere means the dialog does not apply and the callers report the cell as unhandled. Cancelled
// still counts as handled, so the key or click goes no further.
ColorSizeQtyDialog EnterColorSizeQuantity(TfrmBaseBillForm& f, int row)
{
    if (!IsColorSizeProfile() || f.GridMode != 1 || !f.RowHasWare(row))
        return ColorSizeQtyDialog::NotHere;
    BillRow& r = f.BillRows[size_t(row)];
    const bool viewing = f.OpenMode == QLatin1Char('I');
    // A stock set on the row takes precedence over that of the bill.
    const QString stock = r.StockID.isEmpty() ? f.StockID : r.StockID;
    double total = 0;
    // While viewing, the dialog is still shown, but its result is ignored and the row stays as it
    // is.
    if (!InputColorSizeQuantity(QLatin1Char('W'), viewing ? 2 : 1, r.SelfID, stock, QString(), r.UnitRate,
                                r.SizeColorCells, total)
        || viewing)
        return ColorSizeQtyDialog::Cancelled;
    const QString text = RoundByKindText(dkQuantity, total);
    // The rounded texts are compared, so confirming an unchanged total does not mark the bill as
    // changed.
    if (f.Cell(gridmodes_detail::kGridModesQty, row) != text)
        f.BillChanged = true;
    f.SetCell(gridmodes_detail::kGridModesQty, row, text);
    r.Quantity = ParseFloat(text);
    // The row follows its new quantity: compared with an empty text it counts as changed.
    f.CurRow = row;
    f.CellText = QString();
    f.RecalcBillRow(f.MainGrid, f.BillRows, gridmodes_detail::kGridModesQty, false);
    // Set again after the recalculation, so that the form's cell text agrees with the quantity now
    // shown.
    f.CellText = text;
    return ColorSizeQtyDialog::Confirmed;
}

// False means that the column or mode does not fit. A picker closed without a choice returns true,
// since the request was dealt with, and leaves the row alone.
bool PickColorOrSize(TfrmBaseBillForm& f, int designColumn, int row, QChar searchMode, const QString& text,
                     bool shortcut, const ColorSizeNextStep& next)
{
    if (!IsColorSizeProfile() || !f.RowHasWare(row) || (designColumn != 14 && designColumn != 15))
        return false;
    if (designColumn == 14 && f.GridMode != 4)
        return false;
    BillRow& r = f.BillRows[size_t(row)];
    // Column 14 is the colour (mode 4); column 15 the colour in mode 2, the size in modes 3 and 4.
    const bool sizes = designColumn == 15 && (f.GridMode == 3 || f.GridMode == 4);
    auto take = [&](int at, const QString& id, const QString& name) {
        BillRow& t = f.BillRows[size_t(at)];
        f.SetCell(designColumn, at, name);
        gridmodes_detail::setRowColorOrSize(t, sizes, id);
        // FillColorSizeCells writes nothing until both ids are known, so in mode 4 the barcode
        // appears with the second of the two choices.
        if (f.GridMode == 4)
            FillColorSizeCells(t.SelfID, t.ColorID, t.SizeID, f.MainGrid, at);
        f.CellText = name;
        f.BillChanged = true;
    };
    auto moveOn = [&] {
        if (next)
            next(designColumn);
    };
    QString id, name;
    // On the shortcut, a ware with just one size or colour takes it without opening the picker.
    if (shortcut && (sizes ? ycb::GetSingleWareSize(r.SelfID, id, name) : ycb::GetSingleWareColor(r.SelfID, id, name))) {
        take(row, id, name);
        moveOn();
        return true;
    }
    ycb::TBaseArray picks;
    const quint16 options = quint16(f.PickerOptions | (shortcut ? 0x0027 : 0x0025));
    if (!SelectBasic(sizes ? QLatin1Char('S') : QLatin1Char('L'), searchMode, text, QString(), r.StockID, f.BillType,
                     options, picks, 0, r.SelfID)
        || picks.isEmpty())
        return true;
    // Each further choice goes into a copy of the row below, while there is one.
    const QString ware = r.SelfID;
    int at = row;
    for (int i = 0; i < picks.size(); ++i) {
        // Three choices on row 5 fill rows 5, 6 and 7: each copy is made from the row filled just
        // before, then gets its own colour or size. At the last grid row the remaining choices are
        // dropped.
        if (i > 0) {
            if (at + 1 >= f.MainGrid->RowCount())
                break;
            CopyBillRow(f.RowGrid(), f.BillRows, at, at + 1);
            // If the row below does not hold the ware after the copy, the copy did not take place,
            // and writing on would put a colour or size on another ware's line.
            if (f.BillRows[size_t(at + 1)].SelfID != ware)
                break;
            ++at;
            f.MainGrid->SetRow(at);
        }
        take(at, picks[i].SelfID, picks[i].LongName);
    }
    // Called once after the last choice, when the grid already stands on the last row filled.
    moveOn();
    return true;
}

bool ColorSizeCellPick(TfrmBaseBillForm& f, int designColumn, int row, const ColorSizeNextStep& next)
{
    if (designColumn == gridmodes_detail::kGridModesQty)
        return EnterColorSizeQuantity(f, row) != ColorSizeQtyDialog::NotHere;
    return PickColorOrSize(f, designColumn, row, QChar(48), QString(), true, next);
}

// An empty cell acts like a pick. Text in the cell becomes the search text, and a successful
// search continues with nextAfterSearch instead of next.
bool ColorSizeCellEnter(TfrmBaseBillForm& f, int designColumn, int row, bool empty, const ColorSizeNextStep& next,
                        const ColorSizeNextStep& nextAfterSearch)
{
    if (designColumn == gridmodes_detail::kGridModesQty) {
        const ColorSizeQtyDialog done = EnterColorSizeQuantity(f, row);
        // The cursor moves on only after a confirmed quantity; a cancelled dialog is handled but
        // stays on the cell.
        if (done == ColorSizeQtyDialog::Confirmed && next)
            next(designColumn);
        return done != ColorSizeQtyDialog::NotHere;
    }
    if (empty)
        return ColorSizeCellPick(f, designColumn, row, next);
    return PickColorOrSize(f, designColumn, row, QChar(50), f.Cell(designColumn, row), false, nextAfterSearch);
}

// Asks for the one value a row needs before quantities are entered across: the colour in mode 2,
// the size in mode 3.
void PickWareColorOrSize(TfrmBaseBillForm& f, int row)
{
    if (!IsColorSizeProfile() || (f.GridMode != 2 && f.GridMode != 3) || !f.RowHasWare(row))
        return;
    // Done before the picker opens, so the cursor stays on column 15 if nothing is chosen.
    f.MainGrid->SetColByColIndex(15);
    BillRow& r = f.BillRows[size_t(row)];
    const bool colors = f.GridMode == 2;
    QString id, name;
    if (!(colors ? ycb::GetSingleWareColor(r.SelfID, id, name) : ycb::GetSingleWareSize(r.SelfID, id, name))) {
        ycb::TBaseArray picks;
        if (!SelectBasic(colors ? QLatin1Char('L') : QLatin1Char('S'), QChar(48), QString(), QString(), f.StockID,
                         f.BillType, quint16(f.PickerOptions | 0x0007), picks, GetBillStockKind(f.BillType),
                         f.ClientID, r.SelfID)
            || picks.isEmpty())
            return;
        id = picks.first().SelfID;
        name = picks.first().LongName;
    }
    f.SetCell(15, row, name);
    gridmodes_detail::setRowColorOrSize(r, !colors, id);
    f.BillChanged = true;
    RefreshColorSizeColumns(f.MainGrid, f.BillRows, f.GridMode, row, 1);
}

// Must run while CurRow still names the row being left; otherwise the comparison finds no change
// and the captions stay with the previous ware.
void ColorSizeEnterCell(TfrmBaseBillForm& f, int row)
{
    if (!IsColorSizeProfile())
        return;
    // Captions by the row (size-header mode 2): another row shows its own ware's sizes or colours.
    if (row != f.CurRow && f.SizeHeaderMode == 2 && (f.GridMode == 2 || f.GridMode == 3) && f.RowHasWare(row))
        RefreshColorSizeColumns(f.MainGrid, f.BillRows, f.GridMode, row, 2);
    // The merged mode takes its quantity from the colour x size cells only.
    const int qty = f.MainGrid->GetColByColIndex(gridmodes_detail::kGridModesQty);
    if (qty >= 0 && f.GridMode == 1)
        f.MainGrid->GridCol(qty)->EditReadOnly = true;
    if (f.GridMode == 2 || f.GridMode == 3)
        LockColorSizeColumns(f.MainGrid, f.BillRows, f.GridMode, row);
}

bool ColorSizeNextCell(TfrmBaseBillForm& f, int currentPosition)
{
    if (!IsColorSizeProfile())
        return false;
    TStringExGrid* g = f.MainGrid;
    int target = -1;
    if (f.GridMode == 4)
        target = g->GetColByColIndex(14);
    else if ((f.GridMode == 2 || f.GridMode == 3) && ColorSizeBlockCount() > 0)
        target = g->GetColByColIndex(ColorSizeColumn(1));
    // Only a visible column to the right of the cursor is taken. If the target is at position 6
    // and the cursor at 9, the result is false and the cursor stays put.
    if (target < 0 || target <= currentPosition || g->GetColWidths(target) <= 0)
        return false;
    g->SetCol(target);
    return true;
}

// Returns the column the caller should treat as edited. A change in a block column is summed into
// the quantity and reported as 17; other columns come back unchanged.
int ColorSizeEditedColumn(TfrmBaseBillForm& f, int designColumn, int row)
{
    if (!IsColorSizeColumn(designColumn) || !SumColorSizeQuantity(f.MainGrid, row, designColumn))
        return designColumn;
    if (f.RowHasWare(row))
        f.BillRows[size_t(row)].Quantity = ParseFloat(f.Cell(gridmodes_detail::kGridModesQty, row));
    f.CellText = QString(); // the quantity changed with the cell: the row follows it
    return gridmodes_detail::kGridModesQty;
}

void LoadColorSizeRows(TfrmBaseBillForm& f, int billId, int storedMode, const QString& tableTag,
                       const std::function<void(int row)>& readRow)
{
    if (!IsColorSizeProfile() || billId <= 0)
        return;
    TStringExGrid* g = f.MainGrid;
    for (int row = 1; row < g->RowCount() && size_t(row) < f.BillRows.size(); ++row) {
        BillRow& r = f.BillRows[size_t(row)];
        if (r.SelfID.isEmpty())
            continue;
        // Counts already present on the row are kept; only missing ones are looked up.
        if (r.MaxColorCount <= 0)
            r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
        if (r.MaxSizeCount <= 0)
            r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
        if (f.GridMode == 2 || f.GridMode == 3)
            LoadWareColorSizeIds(f.GridMode, g, r.SelfID, row);
    }
    // A line of one mode need not fit a row of another: a bill stored in another mode is read
    // as merged rows and converted.
    const int stored = std::max(1, storedMode);
    // A stored mode of 0 or less counts as merged. A bill stored in mode 2 and shown in mode 4 is
    // loaded as mode 1 and then converted from 1 to 4.
    if (stored == f.GridMode) {
        LoadBillColorSizes(f.GridMode, billId, tableTag, 0, 1001, 1, f.BillRows, g);
        RefreshColorSizeColumns(g, f.BillRows, f.GridMode, 0, 1);
        return;
    }
    LoadBillColorSizes(1, billId, tableTag, 0, 1001, 1, f.BillRows, g);
    if (f.GridMode == 1)
        return;
    // The form's setting is put back after the conversion, whatever the grid rebuild did to it.
    const bool suspended = f.SuspendRecalc;
    ConvertBillGridMode(f, f.BillType, f.GridMode, 1);
    f.SuspendRecalc = suspended;
    for (int row = 1; row < g->RowCount(); ++row) {
        // The conversion does not carry column 0 over, so the row numbers are written again for
        // each grid row.
        g->SetCells(0, row, QString::number(row));
        if (readRow && f.RowHasWare(row))
            readRow(row);
    }
}

} // namespace ycb::bills
