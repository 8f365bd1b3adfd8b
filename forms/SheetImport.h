#pragma once
// What the Excel imports of the lists and bills share: the question before the file is chosen,
// the file choice, the worksheet "Sheet1" read with its first row as the header, cells found by
// header caption, the progress window and the texts of the master-data save codes.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>

class QWidget;

// The open-file filter of the imports: the legacy and the 2007+ workbook.
extern const char* const kExcelImportFilter;
// The three lines every master-data import asks before the file is chosen.
QString MasterImportQuestion();

// The rows of "Sheet1": the first row names the columns, the others are the data rows.
class TImportSheet {
public:
    explicit TImportSheet(Qt::CaseSensitivity headerCase = Qt::CaseSensitive) : m_case(headerCase) {}
    // False when the file is not a workbook or has no sheet "Sheet1".
    bool Open(const QString& file);
    // For rows already in memory (the first is the header).
    void SetRows(QList<QStringList> rows);
    int RowCount() const { return m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }
    const QStringList& Header() const { return m_rows.first(); }
    // The column of a caption (the first of equal ones), -1 when the sheet lacks it.
    int Column(const QString& caption) const;
    bool Has(const QString& caption) const { return Column(caption) >= 0; }
    // Data row `row` (0 = the first under the header); empty for a missing column or cell.
    QString Cell(int row, const QString& caption) const;
    QString CellAt(int row, int column) const;

private:
    Qt::CaseSensitivity m_case;
    QList<QStringList> m_rows;
    QHash<QString, int> m_columns;
};

// Asks `question` (caption "提示", question icon, Yes/No); true for Yes.
bool AskImportQuestion(const QString& question);
// The open-file dialog of an import (default extension "xls"); empty when cancelled.
QString ChooseImportWorkbook(QWidget* owner, const QString& filter = QString::fromUtf8(kExcelImportFilter));
// Opens Sheet1 of the file; says why not when it cannot.
bool OpenImportWorkbook(const QString& file, TImportSheet& sheet);
// The whole opening of an import: `question` asked first (none when empty), the file chosen and
// its Sheet1 read into `sheet`. False when the user stopped or the file could not be read.
bool AskAndOpenImportSheet(QWidget* owner, const QString& question, TImportSheet& sheet,
                           const QString& filter = QString::fromUtf8(kExcelImportFilter));

// The text of a master-data save's refusal (-1, -2, -3, -4, -5, -8); empty for any other code.
QString MasterSaveCodeText(int code);
// That text with caption "提示信息"; nothing for a code without one.
void ShowMasterSaveCode(int code);

// The progress window of a long import: `maximum` steps, shown from the first; steps beyond the
// maximum are not counted.
class TImportProgress {
public:
    TImportProgress(const QString& title, int maximum);
    ~TImportProgress();
    TImportProgress(const TImportProgress&) = delete;
    TImportProgress& operator=(const TImportProgress&) = delete;
    void Step();
    int Position() const { return m_position; }

private:
    struct Impl;
    Impl* d;
    int m_position = 0, m_maximum = 0;
};
// For tests and the benchmark: called with (position, maximum) whenever the window shows a step.
using TImportProgressHook = std::function<void(int position, int maximum)>;
TImportProgressHook SetImportProgressHook(TImportProgressHook hook);
