/*
 * Writes cells of a grid and of its linked twin, and keeps an open cell editor in step with them.
 * The twin stores hidden values at the same column and row numbers as the visible cells. Reading
 * or writing it is harmless when a grid has no twin, but setupRowGrid creates one and uses it at
 * once.
 */
#include "repair/RepairGridCells.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"

#include <QStringList>

namespace repairgrid {

void setCell(TStringExGrid* g, int col, int row, const QString& text)
{
    g->SetGridCell(col, row, text);
    if (TInplaceEdit* e = g->InplaceEditor(); e && g->Row() == row && g->GetCurColIndex() == col)
        e->SetTextSilently(text);
}

QString twin(const TStringExGrid* g, int col, int row)
{
    return g->LinkGrid() ? g->LinkGrid()->GetGridCell(col, row) : QString();
}

void setTwin(TStringExGrid* g, int col, int row, const QString& text)
{
    if (g->LinkGrid())
        g->LinkGrid()->SetGridCell(col, row, text);
}

void clearRow(TStringExGrid* g, int row)
{
    // Column 0 of the visible grid is left out, as setupRowGrid makes it the row-number column.
    for (int c = 1; c < g->ColCount(); ++c) {
        setCell(g, c, row, QString());
        setTwin(g, c, row, QString());
    }
    setTwin(g, 0, row, QString());
}

void syncEditor(TStringExGrid* g)
{
    if (TInplaceEdit* e = g->InplaceEditor())
        e->SetTextSilently(g->GetGridCell(g->GetCurColIndex(), g->Row()));
}

void setupRowGrid(TStringExGrid* g, int rows, const QStringList& captions, const QStringList& twinCaptions,
                  int firstTwinCaption)
{
    // Must come first: LinkGrid() is used below without a null test.
    g->SetCreateLinkGrid(true);
    g->SetColCount(int(captions.size()));
    g->SetRowCount(rows);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (int c = 0; c < captions.size(); ++c)
        g->GridCol(c)->SetCaption(captions[c]);
    g->GridCol(0)->SetDataTypePro(dpOrderNo);
    TStringExGrid* t = g->LinkGrid();
    t->SetColCount(int(captions.size()));
    t->SetRowCount(rows);
    // With firstTwinCaption 1 the first caption goes to column 1. The offset plus the number of
    // twin captions must not exceed the column count set above.
    for (int c = 0; c < twinCaptions.size(); ++c)
        t->GridCol(c + firstTwinCaption)->SetCaption(twinCaptions[c]);
}

} // namespace repairgrid
