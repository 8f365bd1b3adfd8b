#pragma once
// Export of a grid's rows in place of spreadsheet and word-processor automation: an .xlsx
// workbook, a .docx document with one table, and the HTML table of the header menu.
#include <QList>
#include <QString>
#include <QStringList>

class TStringExGrid;

namespace gridexport {
// The number of rows exported from row 0: a blank row followed by a blank row ends the data.
int ExportRowCount(const TStringExGrid& grid);
// The file the export of a form writes when the caller names none: the workstation's
// "Export" folder, the name with the suffix.
QString DefaultExportPath(const QString& name, const QString& suffix);
// Writes the workbook; false when it could not be written or the user cancelled.
bool WriteXlsx(const TStringExGrid& grid, const QString& path, const QString& sheetName, bool withProgress);
bool WriteDocx(const TStringExGrid& grid, const QString& path);
// A workbook of one sheet whose every cell is text ("@"): the header row, then `rows`.
bool WriteTextSheet(const QString& path, const QStringList& header, const QList<QStringList>& rows);
}
