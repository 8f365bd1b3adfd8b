#pragma once
// Cells of the auto-repair dialogs' grids written by the program. A cell editor standing on the
// written cell takes the text too; it would write its old text back when the cell is left.
#include <QString>

class TStringExGrid;

namespace repairgrid {
void setCell(TStringExGrid* g, int col, int row, const QString& text);
QString twin(const TStringExGrid* g, int col, int row);
void setTwin(TStringExGrid* g, int col, int row, const QString& text);
// Empties columns 1.. of the row and of its twin (the twin's column 0, the row's id, too).
void clearRow(TStringExGrid* g, int row);
// After a load filled the cells: the editor shows what its cell now holds.
void syncEditor(TStringExGrid* g);
// A row grid of the dialogs: captions, the row-number column, a twin grid with its captions.
void setupRowGrid(TStringExGrid* g, int rows, const QStringList& captions, const QStringList& twinCaptions,
                  int firstTwinCaption);
} // namespace repairgrid
