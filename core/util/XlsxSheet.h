#pragma once
// Reading one worksheet of an .xlsx workbook, or of a legacy .xls one, without spreadsheet
// automation.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The rows of the worksheet named `sheetName` (case-insensitive) as texts, the first row its
// header; a cell left out of the sheet reads empty. False when the file is not such a workbook
// or has no sheet of that name. A legacy workbook is told by its compound-file signature, not by
// the file's name, so a renamed file still reads.
bool ReadXlsxSheet(const QString& file, const QString& sheetName, QList<QStringList>& rows);
