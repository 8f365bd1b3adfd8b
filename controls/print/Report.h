#pragma once
// The report engine's model: a layout of lines and cells over named in-memory tables.
// Widths and heights are screen pixels at 96 per inch (what the designer shows); margins and
// the page size are millimetres. Templates are JSON files (see README.md for the format).
#include <QColor>
#include <QString>
#include <vector>

#include "controls/print/PrintTypes.h"

enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };
enum class TPenKind { None, Solid, Dot };
enum TBorderSide { bsLeft = 0, bsTop = 1, bsRight = 2, bsBottom = 3 };

struct TCellBorder {
    int Width = 0;
    TPenKind Pen = TPenKind::None;
    bool operator==(const TCellBorder&) const = default;
};

struct TReportCell {
    QString Text;  // literal text, or an expression after "="
    QString FontName = QStringLiteral("宋体");
    int FontSize = 9;  // points
    bool Bold = false;
    bool Italic = false;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Center;
    TCellBorder Borders[4];
    QColor Fill = Qt::white;
    int Width = 0;      // 0: shares what the line's fixed cells leave
    int ColSpan = 1;    // a merged block's first cell carries its size ...
    int RowSpan = 1;
    bool Covered = false;  // ... and the other cells of the block are covered
    bool Barcode = false;  // Code 128 of the cell's text
    int Decimals = -1;     // fixed decimals of a number; -1: as many as it has (at most 4)

    void SetAllBorders(int width, TPenKind pen);
};

struct TReportLine {
    int Height = 22;
    std::vector<TReportCell> Cells;
};

enum class TReportStyle { List, Label };

struct TReportLayout {
    std::vector<TReportLine> Lines;
    double PageWidth = 210, PageHeight = 297;  // mm
    bool Landscape = false;
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;  // mm
    TReportStyle Style = TReportStyle::List;
    // List style roles, line numbers (-1: none): the page head is lines 0..PageHead on every
    // page; the detail band runs from Detail to ReportFoot - 1 once per record of DetailTable;
    // the report foot from ReportFoot follows the last record once; a page foot (from PageFoot
    // to the end) closes every page. The label style repeats all lines once per record.
    int PageHead = -1;
    int Detail = -1;
    int ReportFoot = -1;
    int PageFoot = -1;
    QString DetailTable;
    int LabelGap = 0;  // pixels between labels
};

// A report: named data sets (not owned) and a layout, with the layout operations the print
// framework builds its default layout with.
class TReport {
public:
    // Adds a table under a name; a name already listed (without regard to case) is replaced.
    void AddDataSet(const QString& name, const TPrintTable* table);
    const TPrintTable* DataSet(const QString& name) const;
    const std::vector<TPrintDataSet>& DataSets() const { return dataSets_; }
    void ClearDataSets() { dataSets_.clear(); }

    // Loads a template; on failure the layout is left as it was and error tells why.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    QByteArray ToJson() const;
    bool FromJson(const QByteArray& json, QString* error = nullptr);

    TReportLayout& Layout() { return layout_; }
    const TReportLayout& Layout() const { return layout_; }

    // --- layout operations ---------------------------------------------------------------
    void ClearLayout();
    void NewTable();         // starts an empty layout keeping page settings
    int AppendLine();        // one cell; returns the line number
    void SelectReportLine(int line);
    void SplitCells(int count);  // the selected line gets count cells in place of its cells
    // Merges the block whose top-left cell is (col, line) spanning lines × cols.
    void MergeReportCells(int col, int line, int lines, int cols);
    TReportCell& Cell(int col, int line);
    int LineCount() const { return int(layout_.Lines.size()); }
    int CellCount(int line) const;
    void SetLineHeight(int line, int height);
    void SetMargins(double left, double top, double right, double bottom);
    // Width in pixels the cells of a line share: the page width less the margins.
    int PrintableWidth() const;

private:
    std::vector<TPrintDataSet> dataSets_;
    TReportLayout layout_;
    QString fileName_;
    int selectedLine_ = -1;
};
