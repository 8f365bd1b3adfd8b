/*
 * Switches a bill's detail grid between its colour/size modes. The form methods at the top choose
 * a mode and lay out the columns; that layout is state of ycb::bills outside the form, and
 * BillColumn and ColorSizeColumn answer from it. ConvertBillGridMode therefore copies the grid,
 * the row records and the old column positions into a Scratch before it changes the layout, then
 * lets Converter write the lines back by folding them into merged rows or unfolding them.
 * ChangeBillGridMode wraps this for a user's switch, and the last two functions look up
 * colour/size barcodes.
 */
#include "bills/framework/BillGridModeConvert.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRowRecalc.h"
#include "bills/framework/BillTypeFamilies.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QHash>
#include <cmath>

using ycb::bills::BillColumn;

// ============================================================================ the form's layout

void TfrmBaseBillForm::SetupColorSizeGridMode(int billType)
{
    // Returning here leaves GridMode, SizeHeaderMode and the column layout as they were.
    if (!ycb::bills::IsColorSizeProfile() || ycb::bills::IsMoneyBillType(billType))
        return;
    const bool fz = AppInfo().IndustryCode == QLatin1String("FZ");
    // The system parameter only supplies the default. A value outside 1 to 4, or text that is no
    // number and so reads as 0, falls back to 1: a parameter of "7" gives fallback 1, and a stored
    // client setting of "3" still wins below.
    const int byParam = GetSysParam(QStringLiteral("GridInputMode"), fz ? QStringLiteral("2") : QStringLiteral("1")).toInt();
    const int fallback = byParam >= 1 && byParam <= 4 ? byParam : 1;
    // The key must stay the same as the one ChangeBillGridMode writes, or the mode last chosen for
    // a bill type is not found again.
    int mode = ReadClientIni(QStringLiteral("GridSizeColorMode_") + QString::number(billType), QString::number(fallback),
                             QStringLiteral("ClientConfig"))
                   .toInt();
    if (mode < 1 || mode > 4)
        mode = fallback;
    GridMode = mode;
    SizeHeaderMode = GetSysParam(QStringLiteral("SizeHeaderMode"), QStringLiteral("1")).toInt();
    ApplyColorSizeLayout(GridMode);
}

void TfrmBaseBillForm::ApplyColorSizeLayout(int gridMode)
{
    // Number of columns the block needs: one per size in mode 2, one per colour in mode 3, none
    // where quantities are not spread across.
    const int across = !ycb::bills::IsColorSizeProfile() ? 0
                       : gridMode == 2                   ? ycb::GetMaxSizeCount()
                       : gridMode == 3                   ? ycb::GetMaxColorCount()
                                                         : 0;
    // The block stands either behind the logical columns, with a layout that reserves no room for
    // it, or inside the layout itself. Both calls of a branch belong together, since they replace
    // whatever the previous mode had set.
    if (ColorSizeBlockAtEnd) {
        ycb::bills::SetBillGridColumnLayout(gridMode, 0);
        ycb::bills::SetColorSizeBlock(ycb::bills::kBillLogicalColumns, across);
    } else {
        ycb::bills::SetBillGridColumnLayout(gridMode, -1, across);
        ycb::bills::ResetColorSizeBlock();
    }
    SizeColorColumnCount = ycb::bills::ColorSizeBlockCount();
}

// Depends on ApplyColorSizeLayout having run for the current GridMode, because the number of block
// columns and their design indexes come from there. Without a block, or in modes 1 and 4, it does
// nothing.
void TfrmBaseBillForm::BuildColorSizeColumns()
{
    const int n = ycb::bills::ColorSizeBlockCount();
    if (!MainGrid || n <= 0 || (GridMode != 2 && GridMode != 3))
        return;
    MainGrid->BeginUpdate();
    // With the block at the end the grid may be too narrow. The appended columns get the block's
    // design indexes here, because the loop below finds its columns by design index and skips
    // those it cannot find.
    if (ColorSizeBlockAtEnd && MainGrid->ColCount() < ycb::bills::ColorSizeColumn(n) + 1) {
        const int first = MainGrid->ColCount();
        MainGrid->SetColCount(ycb::bills::ColorSizeColumn(n) + 1);
        for (int k = 1; k <= n; ++k)
            MainGrid->GridCol(first + k - 1)->ColIndex = ycb::bills::ColorSizeColumn(k);
    }
    for (int k = 1; k <= n; ++k) {
        // A column's position can differ from its design index, so the position is looked up
        // before the column is touched.
        const int pos = MainGrid->GetColByColIndex(ycb::bills::ColorSizeColumn(k));
        if (pos < 0)
            continue;
        TGridCol* col = MainGrid->GridCol(pos);
        col->DoubleHeaderHeight = 14;
        col->SaveColCustom = false;
        col->SetDataTypePro(dpQuantity);
        col->IsFixedVisible = true;
        col->IsSystemID = false;
        col->Width = 26;
        MainGrid->ShowCol(pos);
        MainGrid->SetColWidths(pos, 26);
    }
    // The link grid keeps the id behind each block cell: block column k uses link column 10 + k,
    // so n columns reach index n + 10 and need n + 11 columns. With n = 6 that is 17. The grid is
    // never narrowed here.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(std::max(link->ColCount(), n + 11));
    MainGrid->EndUpdate();
    ycb::bills::RefreshColorSizeColumns(MainGrid, BillRows, GridMode, 0, 1);
}

namespace ycb::bills {

namespace {

// The grid as it stood before the conversion.
struct Scratch {
    TStringExGrid grid;
    BillRows rows;
    int oldN = 0;
    // Design index of the first block column in the old layout; csCell counts from it.
    int oldFirst = 16;
    int oldShift = 0; // design index of logical column c (c > 15) is c + oldShift
    // Reads by logical column under the old layout. Columns up to 15 sit at their own index and
    // later ones are shifted: if BillColumn(17) was 27, oldShift is 10 and cell(17, row) reads
    // index 27.
    QString cell(int logical, int row) const
    {
        return grid.GetGridCell(logical <= 15 ? logical : logical + oldShift, row);
    }
    // k counts from 1, so k = 1 reads oldFirst itself.
    QString csCell(int k, int row) const { return grid.GetGridCell(oldFirst + k - 1, row); }
    // A missing link grid or a position outside it reads as empty text, so callers need no range
    // check.
    QString link(int col, int row) const
    {
        const TStringExGrid* l = grid.LinkGrid();
        return l && col < l->ColCount() && row < l->RowCount() ? l->Cells(col, row) : QString();
    }
};

// Looks up colour and size names by id and remembers them for the length of one conversion, so
// that many cells of the same size cost one query.
class Names {
public:
    QString color(const QString& id) { return lookup(QStringLiteral("AAAAACC"), id, colors); }
    QString size(const QString& id) { return lookup(QStringLiteral("AAAAAEC"), id, sizes); }

private:
    QString lookup(const QString& table, const QString& id, QHash<QString, QString>& cache)
    {
        if (id.isEmpty())
            return QString();
        auto it = cache.find(id);
        if (it != cache.end())
            return *it;
        TClientDataSet ds;
        QString name;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = %2").arg(table, QuotedSql(id))) >= 0
            && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            name = ds.FieldByName(QStringLiteral("LongName")).AsString();
        }
        // An empty name is remembered too, so an id that was not found is not queried again for
        // each cell.
        cache.insert(id, name);
        return name;
    }
    QHash<QString, QString> colors, sizes;
};

// Grows the link grid to reach the cell before writing; without a link grid the id is dropped.
void setLink(TStringExGrid* grid, int col, int row, const QString& text)
{
    TStringExGrid* link = grid->LinkGrid();
    if (!link)
        return;
    if (col >= link->ColCount())
        link->SetColCount(col + 1);
    if (row >= link->RowCount())
        link->SetRowCount(row + 1);
    link->SetCells(col, row, text);
}

// Moves lines from the Scratch into the cleared grid. Reads go through s, which knows the old
// layout; writes go through BillColumn and ColorSizeColumn, which already answer for the new one.
// It holds references, so it must not outlive the conversion.
struct Converter {
    TStringExGrid* grid;
    BillRows& rows;
    Scratch& s;
    Names names;

    // Last row that both the grid and the records have. Row 0 is not a line: with 21 grid rows and
    // 30 records the usable rows are 1 to 20.
    int lastRow() const { return std::min(grid->RowCount(), int(rows.size())) - 1; }

    void copyRow(int i, int q)
    {
        // The copied record shares its matrix pointer with the Scratch row. Callers must replace
        // or reset that pointer before they write, otherwise they would change the source they are
        // still reading.
        rows[size_t(q)] = s.rows[size_t(i)];
        for (int c = 1; c < kBillLogicalColumns; ++c)
            grid->SetGridCell(BillColumn(c), q, s.cell(c, i));
        // Link columns from 11 on hold the ids of the block, whose meaning changes with the mode,
        // so they are not carried over.
        for (int c = 1; c <= 10; ++c)
            setLink(grid, c, q, s.link(c, i));
    }

    // Finds the row already written that line i may join. Everything except colour, size and
    // quantity that is compared here must be equal, with prices compared exactly: the same ware at
    // 10 and at 10.5 stays on two rows. The first match wins, and -1 asks for a new row.
    int findMatch(int i) const
    {
        const BillRow& a = s.rows[size_t(i)];
        for (int r = 1; r <= lastRow(); ++r) {
            const BillRow& b = rows[size_t(r)];
            if (b.SelfID.isEmpty())
                continue;
            if (b.SelfID == a.SelfID && b.StockID == a.StockID && b.PositionID == a.PositionID && b.Price == a.Price
                && b.Discount == a.Discount && b.Tax == a.Tax && b.GiftFlag == a.GiftFlag
                && grid->GetGridCell(11, r) == s.cell(11, i) && grid->GetGridCell(12, r) == s.cell(12, i)
                && grid->GetGridCell(13, r) == s.cell(13, i))
                return r;
        }
        return -1;
    }

    // A merged row gets its own matrix: the unfolded rows of one line must not share one.
    void newMatrix(int q, int extra)
    {
        BillRow& r = rows[size_t(q)];
        // The extra applies to both directions: 3 colours and 4 sizes with extra 5 give a matrix
        // of 8 by 9. MaxColorCount and MaxSizeCount must be final before this runs.
        r.SizeColorCells = std::make_shared<ColorSizeMatrix>(r.MaxColorCount + extra, r.MaxSizeCount + extra);
    }

    // Adds a mode 2 line, one colour with its sizes across, to colour row j of the matrix.
    // Quantities are added, not replaced, so two lines of the same colour with 3 and 2 in one size
    // give 5.
    void addSizes(int r, int i, int j)
    {
        ColorSizeMatrix* m = rows[size_t(r)].SizeColorCells.get();
        const BillRow& src = s.rows[size_t(i)];
        for (int k = 0; m && k < m->sizes && k < s.oldN; ++k) {
            if (!m->contains(j, k))
                break;
            ColorSizeCell& c = m->at(j, k);
            // The colour goes into each cell visited, even one without a quantity, because
            // colorIndex recognises a colour by the cell in size column 0.
            c.ColorID = src.ColorID;
            c.ColorName = s.cell(15, i);
            const QString text = s.csCell(k + 1, i);
            // An empty cell leaves the size already recorded here alone, so a later line without
            // this size does not wipe the id an earlier line brought.
            if (!text.isEmpty()) {
                c.SizeID = s.link(11 + k, i);
                c.SizeName = names.size(c.SizeID);
            }
            c.Quantity += ParseFloat(text);
        }
    }

    // The mirror of addSizes for a mode 3 line: one size in matrix column k, the colours across.
    // The size is written for each colour visited, since sizeIndex looks only at colour row 0.
    void addColors(int r, int i, int k)
    {
        ColorSizeMatrix* m = rows[size_t(r)].SizeColorCells.get();
        const BillRow& src = s.rows[size_t(i)];
        for (int j = 0; m && j < m->colors && j < s.oldN; ++j) {
            if (!m->contains(j, k))
                break;
            ColorSizeCell& c = m->at(j, k);
            c.SizeID = src.SizeID;
            c.SizeName = s.cell(15, i);
            const QString text = s.csCell(j + 1, i);
            if (!text.isEmpty()) {
                c.ColorID = s.link(11 + j, i);
                c.ColorName = names.color(c.ColorID);
            }
            c.Quantity += ParseFloat(text);
        }
    }

    // A mode 4 line fills a single cell: its quantity is in logical column 17, its colour name in
    // 14 and its size name in 15.
    void addDetail(int r, int i, int j, int k)
    {
        ColorSizeMatrix* m = rows[size_t(r)].SizeColorCells.get();
        const BillRow& src = s.rows[size_t(i)];
        if (!m || !m->contains(j, k))
            return;
        ColorSizeCell& c = m->at(j, k);
        c.ColorID = src.ColorID;
        c.SizeID = src.SizeID;
        c.ColorName = s.cell(14, i);
        c.SizeName = s.cell(15, i);
        c.Quantity += ParseFloat(s.cell(17, i));
    }

    // Row of the merged matrix that already carries this colour, else the line's own index. This
    // keeps one colour on one matrix row even if the line's index differs.
    int colorIndex(int m, const QString& colorId, int fallback) const
    {
        const ColorSizeMatrix* x = rows[size_t(m)].SizeColorCells.get();
        int found = fallback;
        for (int j = 0; x && j < x->colors; ++j)
            if (x->sizes > 0 && x->at(j, 0).ColorID == colorId)
                found = j;
        return found;
    }

    int sizeIndex(int m, const QString& sizeId, int fallback) const
    {
        const ColorSizeMatrix* x = rows[size_t(m)].SizeColorCells.get();
        // With a single colour row there is no search; the line's own size index is used.
        if (!x || x->colors <= 1)
            return fallback;
        int found = fallback;
        for (int k = 0; k < x->sizes; ++k)
            if (x->at(0, k).SizeID == sizeId)
                found = k;
        return found;
    }

    // Modes 2, 3, 4 into merged rows.
    void fold(int oldMode)
    {
        // Next free grid row. It falls behind i as lines merge: three mode 4 lines of one ware at
        // the same price, with quantities 2, 3 and 1, become one row with three filled cells and
        // leave q at 2.
        int q = 1;
        for (int i = 1; i < int(s.rows.size()); ++i) {
            const BillRow& src = s.rows[size_t(i)];
            if (src.SelfID.isEmpty())
                continue;
            const int m = findMatch(i);
            if (m < 0) {
                if (q > lastRow())
                    return;
                copyRow(i, q);
                BillRow& r = rows[size_t(q)];
                // The column indexes count from 0, so a matrix that holds index 4 needs a count of
                // 5. In the direction that ran across, the old block width is the lower limit
                // instead.
                r.MaxColorCount = std::max(r.MaxColorCount, (oldMode == 3 ? s.oldN : src.ColorColumn + 1));
                r.MaxSizeCount = std::max(r.MaxSizeCount, (oldMode == 2 ? s.oldN : src.SizeColumn + 1));
                if (oldMode == 2) {
                    newMatrix(q, 0);
                    addSizes(q, i, src.ColorColumn);
                } else if (oldMode == 3) {
                    newMatrix(q, 0);
                    addColors(q, i, src.SizeColumn);
                } else {
                    // Later mode 4 lines join at their own indexes and the matrix is not resized,
                    // so it starts with five spare rows and columns. With 3 colours it has 8
                    // colour rows and takes indexes up to 7.
                    newMatrix(q, 5);
                    addDetail(q, i, src.ColorColumn, src.SizeColumn);
                }
                // The merged row holds no colour or size of its own.
                grid->SetGridCell(14, q, QString());
                grid->SetGridCell(15, q, QString());
                ++q;
            } else if (oldMode == 2) {
                addSizes(m, i, colorIndex(m, src.ColorID, src.ColorColumn));
            } else if (oldMode == 3) {
                addColors(m, i, sizeIndex(m, src.SizeID, src.SizeColumn));
            } else {
                addDetail(m, i, src.ColorColumn, src.SizeColumn);
            }
        }
    }

    // Merged rows into modes 2, 3, 4.
    void unfold(int newMode)
    {
        int q = 0;
        // Steps to the next row before it is used, which is why q starts at 0. False means the
        // grid is full, and unfold ends there.
        auto next = [&]() { return ++q <= lastRow(); };
        for (int i = 1; i < int(s.rows.size()); ++i) {
            const BillRow& src = s.rows[size_t(i)];
            if (src.SelfID.isEmpty())
                continue;
            const ColorSizeMatrix* m = src.SizeColorCells.get();
            bool any = false;
            QString previous;
            double sum = 0;
            for (int j = 0; m && j < m->colors; ++j) {
                sum = 0;
                for (int k = 0; k < m->sizes; ++k) {
                    const ColorSizeCell& c = m->at(j, k);
                    // A quantity this close to zero counts as an empty cell and neither starts a
                    // row nor fills one.
                    if (std::abs(c.Quantity) < kZero)
                        continue;
                    const QString key = newMode == 2 ? c.ColorID : c.SizeID;
                    // Mode 4 starts a row for each filled cell, the others when the key changes.
                    // In mode 2, red 2 and 3 followed by blue 1 gives two rows: column 17 of the
                    // first reads 2, then 5, and the second reads 1.
                    const bool begin = newMode == 4 || !any || key != previous;
                    if (begin) {
                        if (!next())
                            return;
                        copyRow(i, q);
                        BillRow& r = rows[size_t(q)];
                        // These modes keep their quantities in grid cells, so the matrix that came
                        // along with copyRow is released from the new row.
                        r.SizeColorCells.reset();
                        sum = 0;
                        if (newMode == 2 || newMode == 4) {
                            r.ColorID = c.ColorID;
                            r.ColorColumn = j;
                        }
                        if (newMode == 3 || newMode == 4) {
                            r.SizeID = c.SizeID;
                            r.SizeColumn = k;
                        }
                        if (newMode == 4) {
                            grid->SetGridCell(14, q, c.ColorName);
                            grid->SetGridCell(15, q, c.SizeName);
                        } else {
                            grid->SetGridCell(15, q, newMode == 2 ? c.ColorName : c.SizeName);
                        }
                    }
                    any = true;
                    previous = key;
                    if (newMode == 2) {
                        grid->SetGridCell(ColorSizeColumn(k + 1), q, RoundByKindText(dkQuantity, c.Quantity));
                        // Link column 11 + k for the zero-based size k is where addSizes reads the
                        // id when the row is folded again; the two must stay in step.
                        setLink(grid, 11 + k, q, c.SizeID);
                    } else if (newMode == 3) {
                        grid->SetGridCell(ColorSizeColumn(j + 1), q, RoundByKindText(dkQuantity, c.Quantity));
                        setLink(grid, 11 + j, q, c.ColorID);
                    }
                    sum += c.Quantity;
                    // Written again after each cell, so the last write of a row leaves its running
                    // total.
                    grid->SetGridCell(BillColumn(17), q, RoundByKindText(dkQuantity, newMode == 4 ? c.Quantity : sum));
                }
            }
            // A line without a matrix or without quantities still gets one row, with an empty
            // quantity, so that its ware and prices survive the switch.
            if (!any) {
                if (!next())
                    return;
                copyRow(i, q);
                rows[size_t(q)].SizeColorCells.reset();
                grid->SetGridCell(BillColumn(17), q, QString());
                grid->SetGridCell(15, q, QString());
            }
        }
    }
};

// Recalculates one row from its quantity. Columns that the grid lacks are reported as absent
// instead of empty, and only texts that differ are written back.
void recalcAmounts(TStringExGrid* grid, int row)
{
    BillRowCells cells;
    for (int c = 1; c < kBillLogicalColumns; ++c) {
        if (grid->GetColByColIndex(BillColumn(c)) < 0)
            cells.absent.insert(c);
        else
            cells.set(c, grid->GetGridCell(BillColumn(c), row));
    }
    RecalcRowAmounts(cells, 17);
    for (auto it = cells.text.cbegin(); it != cells.text.cend(); ++it)
        if (grid->GetGridCell(BillColumn(it.key()), row) != it.value())
            grid->SetGridCell(BillColumn(it.key()), row, it.value());
}

} // namespace

// One of the two modes must be 1: with any other pair the rows are cleared and no line is written
// back. oldMode must name the mode the grid is really laid out in.
void ConvertBillGridMode(TfrmBaseBillForm& form, int billType, int newMode, int oldMode)
{
    TStringExGrid* grid = form.MainGrid;
    BillRows& rows = form.BillRows;
    if (!grid)
        return;
    grid->BeginUpdate();
    Scratch s;
    // These three describe the old layout and must be taken before ApplyColorSizeLayout, after
    // which the same calls answer for the new one.
    s.oldN = ColorSizeBlockCount();
    s.oldFirst = ColorSizeColumn(1);
    s.oldShift = BillColumn(17) - 17;
    CopyGrid(&s.grid, grid);
    s.rows.assign(rows.size(), BillRow());
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].isUsed())
            s.rows[i] = rows[i];

    // Clearing comes after the copies. The matrices live on because the Scratch rows hold their
    // own shared pointers.
    ClearBillRows(&rows, form.RowGrid());
    form.GridMode = newMode;
    // The layout comes first because the column setup builds on it, and the block columns come
    // last because they adjust columns of the rebuilt grid.
    form.ApplyColorSizeLayout(newMode);
    form.InitBillGridColumns(billType);
    form.BuildColorSizeColumns();

    Converter conv{grid, rows, s, {}};
    if (newMode == 1 && oldMode >= 2 && oldMode <= 4)
        conv.fold(oldMode);
    else if (oldMode == 1 && newMode >= 2 && newMode <= 4)
        conv.unfold(newMode);

    const int last = std::min(grid->RowCount(), int(rows.size()));
    if (newMode == 1) {
        for (int r = 1; r < last; ++r)
            if (!rows[size_t(r)].SelfID.isEmpty())
                grid->SetGridCell(BillColumn(17), r,
                                  RoundByKindText(dkQuantity, SumColorSizeCells(rows[size_t(r)].SizeColorCells.get())));
    } else if (newMode == 2 || newMode == 3) {
        RefreshColorSizeColumns(grid, rows, newMode, 0, 1);
    }
    for (int r = 1; r < last; ++r) {
        if (rows[size_t(r)].SelfID.isEmpty())
            continue;
        // The order matters: the block is summed into the quantity, the amounts are recalculated
        // from it, and the record takes the resulting quantity last.
        if (ColorSizeBlockCount() > 0)
            SumColorSizeQuantity(grid, r, ColorSizeColumn(1));
        recalcAmounts(grid, r);
        rows[size_t(r)].Quantity = ParseFloat(grid->GetGridCell(BillColumn(17), r));
    }
    grid->EndUpdate();
}

bool ChangeBillGridMode(TfrmBaseBillForm& form, int newMode, const std::function<void(int row)>& readRow)
{
    TStringExGrid* grid = form.MainGrid;
    if (!grid || !IsColorSizeProfile() || newMode < 1 || newMode > 4 || newMode == form.GridMode)
        return false;
    auto readRows = [&] {
        for (int row = 1; row < grid->RowCount(); ++row)
            if (form.RowHasWare(row))
                readRow(row);
    };
    // The conversion works from the row records and then clears the grid, so edits still standing
    // only in cells have to be read before it starts.
    if (readRow)
        readRows();
    else
        form.ReadGridIntoRows();
    // The rebuilt columns take the layout's captions; 14 and 15 follow the mode.
    QHash<int, QString> captions;
    for (int c = 1; c < kBillLogicalColumns; ++c) {
        const int pos = grid->GetColByColIndex(c);
        if (pos >= 0 && c != 14 && c != 15)
            captions.insert(c, grid->GridCol(pos)->Caption());
    }
    int old = form.GridMode;
    // Going from mode 2 to 3 runs as 2 to 1 and then 1 to 3. The first call leaves the form in
    // mode 1, which the second must be told.
    if (old != 1 && newMode != 1) {
        ConvertBillGridMode(form, form.BillType, 1, old);
        old = 1;
    }
    ConvertBillGridMode(form, form.BillType, newMode, old);
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (const int pos = grid->GetColByColIndex(it.key()); pos >= 0 && grid->GridCol(pos)->Caption() != it.value())
            grid->GridCol(pos)->SetCaption(it.value());
    if (readRow)
        readRows();
    TfrmBaseBillForm::NumberGridRows(grid);
    form.SumBillTotals(grid, form.BillRows);
    WriteClientIni(QStringLiteral("GridSizeColorMode_") + QString::number(form.BillType), QString::number(newMode),
                   QStringLiteral("ClientConfig"));
    return true;
}

// BarCodeMode sets the composition. With ware code 100, colour 02 and size L, mode 0 gives 10002L,
// mode 1 gives 100L02 and mode 2 gives 100. The cross join yields a row only if all three ids
// exist.
QString GetColorSizeBarcode(const QString& wareId, const QString& colorId, const QString& sizeId)
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT CASE W.BarCodeMode WHEN 0 THEN W.BarCode + C.CodeName + S.CodeName WHEN 1 "
                                       "THEN W.BarCode + S.CodeName + C.CodeName WHEN 2 THEN W.BarCode END AS SC_BarCode "
                                       "FROM AAAAAFT W CROSS JOIN AAAAACC C CROSS JOIN AAAAAEC S WHERE (W.SelfID = %1) "
                                       "AND (C.SelfID = %2) AND (S.SelfID = %3)")
                            .arg(QuotedSql(wareId), QuotedSql(colorId), QuotedSql(sizeId));
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return QString();
    ds.First();
    return ds.FieldByName(QStringLiteral("SC_BarCode")).AsString();
}

// Returns true on every path, so the result does not tell whether cells were written. With an id
// missing or no row found, the cells keep their old text.
bool FillColorSizeCells(const QString& wareId, const QString& colorId, const QString& sizeId, TStringExGrid* grid,
                        int row)
{
    if (wareId.isEmpty() || colorId.isEmpty() || sizeId.isEmpty() || !grid)
        return true;
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT C.LongName As ColorName, S.LongName As SizeName, CASE W.BarCodeMode WHEN "
                                       "0 THEN W.BarCode + C.CodeName + S.CodeName WHEN 1 THEN W.BarCode + S.CodeName + "
                                       "C.CodeName WHEN 2 THEN W.BarCode END AS SC_BarCode FROM AAAAAFT W CROSS JOIN "
                                       "AAAAACC C CROSS JOIN AAAAAEC S WHERE (W.SelfID = %1) AND (C.SelfID = %2) AND "
                                       "(S.SelfID = %3)")
                            .arg(QuotedSql(wareId), QuotedSql(colorId), QuotedSql(sizeId));
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return true;
    ds.First();
    grid->SetGridCell(14, row, ds.FieldByName(QStringLiteral("ColorName")).AsString());
    grid->SetGridCell(15, row, ds.FieldByName(QStringLiteral("SizeName")).AsString());
    grid->SetGridCell(6, row, ds.FieldByName(QStringLiteral("SC_BarCode")).AsString());
    return true;
}

} // namespace ycb::bills
