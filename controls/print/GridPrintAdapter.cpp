/*
 * Copies a live grid widget into a plain TPrintGridData. ReadStringExGridForPrint checks the
 * widget's type and hands it to readGrid, which takes the grid's settings, then its columns, then
 * its cells. A linked grid goes through the same function into a nested record.
 */
#include "controls/print/GridPrintAdapter.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintSource.h"

namespace {

TPrintColumnType typeOf(TDataTypePro t)
{
    switch (t) {
    case dpString: return TPrintColumnType::String;
    case dpInteger: return TPrintColumnType::Integer;
    case dpDecimal: return TPrintColumnType::Decimal;
    case dpQuantity: return TPrintColumnType::Quantity;
    case dpPrice: return TPrintColumnType::Price;
    case dpCurrency: return TPrintColumnType::Currency;
    default: return TPrintColumnType::Other;
    }
}

int alignmentOf(TAlignment a)
{
    return a == taRightJustify ? int(Qt::AlignRight) : a == taCenter ? int(Qt::AlignHCenter)
                                                                     : int(Qt::AlignLeft);
}

void readGrid(const TStringExGrid& g, TPrintGridData& out, bool withLink)
{
    out.Name = g.objectName();
    out.Hint = g.toolTip();
    out.Font = g.font();
    out.PrintFixCols = g.PrintFixCols;
    out.DrawFooter = g.DrawFooter();
    out.PrintFlag = g.PrintFlag;
    const int cols = g.ColCount();
    const TGridCols& gc = g.GridCols();
    out.Columns.clear();
    for (int p = 0; p < cols; ++p) {
        TPrintGridColumn c;
        c.Width = g.GetColWidths(p);
        // A position past the end of the column list keeps only its width and default members, so
        // Columns still has one entry per grid position.
        if (p < gc.Count()) {
            const TGridCol* col = gc.GetItem(p);
            c.Caption = col->Caption();
            c.Upper = col->GetCaption1Text(QStringLiteral(";"));
            c.Lower = col->GetCaption2Text(QStringLiteral(";"));
            c.Alignment = alignmentOf(col->Alignment);
            c.Type = typeOf(col->DataTypePro());
            c.IsSystemID = col->IsSystemID;
            c.SaveColCustom = col->SaveColCustom;
            c.PrintFlag = col->PrintFlag;
            // The totals line shows what the window's footer shows: a total it gave, or nothing
            // for a column it does not add up (a running balance).
            c.FixedTotal = col->FixColSumValue || !col->ColSumFooter;
            // With FixColSumValue the column is fixed and carries the footer's text; with
            // ColSumFooter off it is fixed but Total stays empty; otherwise FixedTotal is false
            // and no total is taken.
            if (col->FixColSumValue)
                c.Total = g.GetColSumText(p);
        }
        out.Columns.push_back(std::move(c));
    }
    out.Cells.clear();
    out.Cells.reserve(size_t(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        row.reserve(cols);
        for (int p = 0; p < cols; ++p)
            row << g.GetCells(p, r);
        out.Cells.push_back(std::move(row));
    }
    // Dropped first, so a reused record keeps no old link. The nested call passes withLink false,
    // which ends the reading after one level even if two grids link to each other.
    out.LinkGrid.reset();
    if (withLink && g.LinkGrid()) {
        out.LinkGrid = std::make_shared<TPrintGridData>();
        readGrid(*g.LinkGrid(), *out.LinkGrid, false);
    }
}

}  // namespace

// Returns false and leaves out untouched when the widget is null or not a TStringExGrid.
bool ReadStringExGridForPrint(QWidget* widget, TPrintGridData& out)
{
    const auto* grid = qobject_cast<const TStringExGrid*>(widget);
    if (!grid)
        return false;
    readGrid(*grid, out, true);
    return true;
}
