#pragma once
// Workbooks for the import tests: rows (the first the header) written as Sheet1 of an .xlsx, and
// the open-file dialog of an import answered with that file.
#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QFileDialog>

namespace testsupport {

inline bool WriteSheetFile(const QString& path, const QList<QStringList>& rows, const QString& sheet = QStringLiteral("Sheet1"))
{
    TStringExGrid grid;
    int width = 1;
    for (const QStringList& r : rows)
        width = qMax(width, int(r.size()));
    grid.SetColCount(width);
    grid.SetRowCount(qMax(2, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.SetCells(c, r, rows[r][c]);
    return gridexport::WriteXlsx(grid, path, sheet, false);
}

// True when `d` was the file dialog and got `file`.
inline bool ChooseFileIn(QDialog& d, const QString& file)
{
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    if (!dialog)
        return false;
    dialog->selectFile(file);
    d.accept();
    return true;
}

} // namespace testsupport
