// The trading bill window in the apparel profiles: colour and size of the rows, the quantity
// columns of the sizes (or colours) of the row's ware, and the stored quantities of a bill.
// This window reads its logical columns at fixed design indexes, so its colour/size block sits
// after column 61 and is shown after column 15.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridModeConvert.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/uSelectBasic.h"

using namespace ycb::bills;

void TfrmBillSellBuy::SetupSellBuyColorSize(int billType)
{
    ColorSizeBlockAtEnd = true;
    ResetColorSizeBlock();
    if (!IsColorSizeProfile())
        return;
    SetupColorSizeGridMode(billType);
}

void TfrmBillSellBuy::FillRowColorSize(int row)
{
    if (!IsColorSizeProfile() || !RowHasWare(row))
        return;
    BillRow& r = BillRows[size_t(row)];
    r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
    r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
    r.ColorID.clear();
    r.SizeID.clear();
    r.ColorColumn = r.SizeColumn = 0;
    r.SizeColorCells.reset();
    if (GridMode == 2 || GridMode == 3) {
        for (int k = 1; k <= ColorSizeBlockCount(); ++k)
            MainGrid->SetGridCell(ColorSizeColumn(k), row, QString());
        LoadWareColorSizeIds(GridMode, MainGrid, r.SelfID, row);
        RefreshColorSizeColumns(MainGrid, BillRows, GridMode, row, 1);
        LockColorSizeColumns(MainGrid, BillRows, GridMode, row);
    }
}

namespace {

enum class QtyDialog { NotHere, Cancelled, Confirmed };

// The merged row's quantity is the total of its colour x size matrix, entered in the dialog
// (viewed only in a bill opened for viewing).
QtyDialog colorSizeQuantity(TfrmBillSellBuy& f, int row)
{
    if (!IsColorSizeProfile() || f.GridMode != 1 || row <= 0 || size_t(row) >= f.BillRows.size()
        || f.BillRows[size_t(row)].SelfID.isEmpty())
        return QtyDialog::NotHere;
    BillRow& r = f.BillRows[size_t(row)];
    const int mode = f.OpenMode == QLatin1Char('I') ? 2 : 1;
    const QString stock = r.StockID.isEmpty() ? f.StockID : r.StockID;
    double total = 0;
    if (!InputColorSizeQuantity(QLatin1Char('W'), mode, r.SelfID, stock, QString(), r.UnitRate, r.SizeColorCells, total))
        return QtyDialog::Cancelled;
    const QString text = RoundByKindText(dkQuantity, total);
    if (f.Cell(sbcol::Qty, row) != text)
        f.BillChanged = true;
    f.SetCell(sbcol::Qty, row, text);
    r.Quantity = ParseFloat(text);
    f.CellText = text;
    f.RecalcBillRow(f.MainGrid, f.BillRows, sbcol::Qty, false);
    return QtyDialog::Confirmed;
}

} // namespace

bool TfrmBillSellBuy::ColorSizeCellPick(int designColumn, int row)
{
    if (designColumn == sbcol::Qty)
        return colorSizeQuantity(*this, row) != QtyDialog::NotHere;
    return pickColorOrSize(designColumn, row, QChar(48), QString(), true);
}

bool TfrmBillSellBuy::ColorSizeCellEnter(int designColumn, int row, bool empty)
{
    if (designColumn == sbcol::Qty) {
        const QtyDialog done = colorSizeQuantity(*this, row);
        if (done == QtyDialog::Confirmed)
            NextEntryCell();
        return done != QtyDialog::NotHere;
    }
    if (empty)
        return ColorSizeCellPick(designColumn, row);
    return pickColorOrSize(designColumn, row, QChar(50), Cell(designColumn, row), false);
}

bool TfrmBillSellBuy::pickColorOrSize(int designColumn, int row, QChar searchMode, const QString& text, bool shortcut)
{
    if (!IsColorSizeProfile() || !RowHasWare(row) || (designColumn != 14 && designColumn != 15))
        return false;
    if (designColumn == 14 && GridMode != 4)
        return false;
    BillRow& r = BillRows[size_t(row)];
    // Column 14 is the colour (mode 4); column 15 the colour in mode 2, the size in modes 3 and 4.
    const bool sizes = designColumn == 15 && (GridMode == 3 || GridMode == 4);
    auto take = [&](int at, const QString& id, const QString& name) {
        BillRow& t = BillRows[size_t(at)];
        SetCell(designColumn, at, name);
        if (sizes) {
            t.SizeID = id;
            t.SizeColumn = ycb::GetSizeColumn(t.SelfID, id);
        } else {
            t.ColorID = id;
            t.ColorColumn = ycb::GetColorColumn(t.SelfID, id);
        }
        if (GridMode == 4)
            FillColorSizeCells(t.SelfID, t.ColorID, t.SizeID, MainGrid, at);
        CellText = name;
    };
    QString id, name;
    if (shortcut && (sizes ? ycb::GetSingleWareSize(r.SelfID, id, name) : ycb::GetSingleWareColor(r.SelfID, id, name))) {
        take(row, id, name);
        NextEntryCell();
        return true;
    }
    ycb::TBaseArray picks;
    const quint16 options = quint16(PickerOptions | (shortcut ? 0x0027 : 0x0025));
    if (!SelectBasic(sizes ? QLatin1Char('S') : QLatin1Char('L'), searchMode, text, QString(), r.StockID, BillType,
                     options, picks, 0, r.SelfID)
        || picks.isEmpty())
        return true;
    // Each further choice goes into a copy of the row below, while there is one.
    int at = row;
    for (int i = 0; i < picks.size(); ++i) {
        if (i > 0) {
            if (at + 1 >= MainGrid->RowCount())
                break;
            CopyBillRow(RowGrid(), BillRows, at, at + 1);
            if (BillRows[size_t(at + 1)].SelfID != r.SelfID)
                break;
            ++at;
            MainGrid->SetRow(at);
        }
        take(at, picks[i].SelfID, picks[i].LongName);
    }
    NextEntryCell();
    return true;
}

void TfrmBillSellBuy::ColorSizeEnterCell(int row)
{
    if (!IsColorSizeProfile())
        return;
    // The merged mode takes its quantity from the colour x size cells only.
    const int qty = MainGrid->GetColByColIndex(sbcol::Qty);
    if (qty >= 0 && GridMode == 1)
        MainGrid->GridCol(qty)->EditReadOnly = true;
    if (GridMode == 2 || GridMode == 3)
        LockColorSizeColumns(MainGrid, BillRows, GridMode, row);
}

bool TfrmBillSellBuy::ColorSizeNextCell(int currentPosition)
{
    if (!IsColorSizeProfile())
        return false;
    int target = -1;
    if (GridMode == 4)
        target = MainGrid->GetColByColIndex(14);
    else if ((GridMode == 2 || GridMode == 3) && ColorSizeBlockCount() > 0)
        target = MainGrid->GetColByColIndex(ColorSizeColumn(1));
    if (target < 0 || target <= currentPosition || MainGrid->GetColWidths(target) <= 0)
        return false;
    MainGrid->SetCol(target);
    return true;
}

int TfrmBillSellBuy::ColorSizeEditedColumn(int designColumn, int row)
{
    if (!IsColorSizeColumn(designColumn) || !SumColorSizeQuantity(MainGrid, row, designColumn))
        return designColumn;
    if (RowHasWare(row))
        BillRows[size_t(row)].Quantity = ParseFloat(Cell(sbcol::Qty, row));
    CellText = QString(); // the quantity changed with the cell: the row follows it
    return sbcol::Qty;
}

void TfrmBillSellBuy::LoadColorSizeRows(int billId)
{
    if (!IsColorSizeProfile() || billId <= 0)
        return;
    for (int row = 1; row < MainGrid->RowCount() && size_t(row) < BillRows.size(); ++row) {
        BillRow& r = BillRows[size_t(row)];
        if (r.SelfID.isEmpty())
            continue;
        if (r.MaxColorCount <= 0)
            r.MaxColorCount = ycb::GetWareColorCount(r.SelfID, true);
        if (r.MaxSizeCount <= 0)
            r.MaxSizeCount = ycb::GetWareSizeCount(r.SelfID);
        if (GridMode == 2 || GridMode == 3)
            LoadWareColorSizeIds(GridMode, MainGrid, r.SelfID, row);
    }
    const QString tag = ycb::GetBillTableTag(QString(BillState), BillType);
    // A bill stored in another grid mode is read as merged rows and shown in this window's mode:
    // a line of one mode need not fit a row of another.
    int stored = GridMode;
    TClientDataSet master;
    if (PrepareSQLInto(master, QStringLiteral("SELECT SizeGridMode FROM AAAAABG WHERE BillID = %1").arg(billId)) >= 0
        && master.Active() && !master.IsEmpty()) {
        master.First();
        stored = std::max(1, int(master.FieldByName(QStringLiteral("SizeGridMode")).AsInteger()));
    }
    if (stored == GridMode) {
        LoadBillColorSizes(GridMode, billId, tag, 0, 1001, 1, BillRows, MainGrid);
        RefreshColorSizeColumns(MainGrid, BillRows, GridMode, 0, 1);
        return;
    }
    LoadBillColorSizes(1, billId, tag, 0, 1001, 1, BillRows, MainGrid);
    if (GridMode != 1) {
        const bool suspended = SuspendRecalc;
        ConvertBillGridMode(*this, BillType, GridMode, 1);
        SuspendRecalc = suspended;
        for (int row = 1; row < MainGrid->RowCount(); ++row) {
            MainGrid->SetCells(0, row, QString::number(row));
            if (RowHasWare(row))
                readCellsIntoRow(row);
        }
    }
}

void TfrmBillSellBuy::ChangeColorSizeGridMode(int newMode)
{
    if (!IsColorSizeProfile() || newMode < 1 || newMode > 4 || newMode == GridMode)
        return;
    CollectRows(true);
    // The type's own captions (退货数量 ...) outlive the rebuilt columns; 14 and 15 follow the mode.
    QHash<int, QString> captions;
    for (int c = 1; c <= sbcol::Last; ++c) {
        const int pos = MainGrid->GetColByColIndex(c);
        if (pos >= 0 && c != 14 && c != 15)
            captions.insert(c, MainGrid->GridCol(pos)->Caption());
    }
    int old = GridMode;
    if (old != 1 && newMode != 1) {
        ConvertBillGridMode(*this, BillType, 1, old);
        old = 1;
    }
    ConvertBillGridMode(*this, BillType, newMode, old);
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (const int pos = MainGrid->GetColByColIndex(it.key()); pos >= 0 && MainGrid->GridCol(pos)->Caption() != it.value())
            MainGrid->GridCol(pos)->SetCaption(it.value());
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (RowHasWare(row))
            readCellsIntoRow(row);
    NumberGridRows(MainGrid);
    SumBillTotals(MainGrid, BillRows);
    WriteClientIni(QStringLiteral("GridSizeColorMode_") + QString::number(BillType), QString::number(newMode),
                   QStringLiteral("ClientConfig"));
}
