#pragma once
// Evaluation of report cells over the report's tables, pagination, and painting to a paged
// device (QPrinter, QPdfWriter); preview and print go through a hook that tests answer.
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QImage;
class TReport;
struct TReportLine;

// The text a cell shows: a literal as it stands; after "=" terms joined by "&": "quoted text",
// 页码#, 总页数#, table.field, sum(table,table.field). A field of detailTable reads record
// `record`, a field of any other table its first record; an unknown table or field is empty.
QString EvaluateCellText(const TReport& report, const QString& text, int page, int pageCount,
                         const QString& detailTable = {}, int record = 0, int decimals = -1);

// Widths of a line's cells when they share `total` pixels: fixed widths as set, the rest
// spread over the cells of width 0.
std::vector<int> ReportCellWidths(const TReportLine& line, int total);

// Where each line lands: the pages of a report with the lines placed on them.
struct TPlacedLine {
    int Line = 0;
    int Record = -1;  // record of the detail table; -1 outside the detail band
    int X = 0, Y = 0; // pixels from the printable area's top-left corner
    int Width = 0;    // width the line's cells share
};
struct TReportPage {
    std::vector<TPlacedLine> Lines;
};
// Pagination, rendering and page images print the report fitted to its page, so that no value
// is cut: columns as wide as their widest text, the room left shared by the cells that share the
// page; a report too wide for a portrait page is turned to landscape, and one too wide for that
// too is shrunk by `scale` (the pages are laid out in pixels divided by it).
TReport FittedReport(const TReport& report, double* scale = nullptr);
std::vector<TReportPage> PaginateReport(const TReport& report);
// The table the detail band (list) or the label repeats over: the style's table, else the
// first table a cell of the band names.
QString ReportDetailTable(const TReport& report);

// Paints every page on the device (page layout set from the report); returns the page count.
int RenderReport(const TReport& report, QPagedPaintDevice& device);
bool RenderReportToPdf(const TReport& report, const QString& fileName, QString* error = nullptr);
// One page as an image at the given resolution (the designer's and the tests' look at a page).
QImage RenderReportPage(const TReport& report, int page, int dpi = 96);

enum class TReportOutput { Preview, Print };
// Installed by tests (and headless runs): called in place of the preview dialog or the printer.
using TReportOutputHook = std::function<void(TReportOutput, TReport&)>;
TReportOutputHook SetReportOutputHook(TReportOutputHook hook);
void PreviewReport(TReport& report);  // QPrintPreviewDialog on the default printer
void PrintReport(TReport& report);    // straight to the default printer (CUPS)
