/*
 * Turns a report's layout and tables into positioned lines and paints them on a paged device or an
 * image. FittedReport first makes a copy with settled column widths, orientation and a shrink
 * factor. The paginate function then places line indexes and record numbers on pages, and Painter
 * evaluates each cell's expression as it draws. The copy and its factor belong together:
 * pagination and painting must both use the same pair, or widths and page breaks disagree. Lengths
 * stay in pixels of 1/96 inch until the QPainter is scaled. An installed output hook replaces
 * preview and printing altogether.
 */
#include "controls/print/ReportRender.h"

#include "controls/print/Code128.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/Report.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Layout pixels per millimetre at 96 to the inch, so 210 mm is about 793.7 pixels.
constexpr double kPxPerMm = 96.0 / 25.4;

// Splits on a separator outside quotes and parentheses.
QStringList splitTerms(const QString& s, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    int depth = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && c == sep) {
            out << TrimBlanks(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << TrimBlanks(cur);
    return out;
}

// With decimals of 0 or more the number has exactly that many places. A negative count means as
// many as needed, up to four: 12.5 goes from "12.5000" to "12.5", and 100 from "100.0000" to
// "100". The loop stops once the point is gone, so the zeros of 100 itself survive.
QString formatNumber(double v, int decimals)
{
    if (decimals >= 0)
        return QString::number(v, 'f', decimals);
    QString s = QString::number(v, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0"; it is shown as
    // plain zero.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString formatValue(const QVariant& v, const TPrintField& f, int decimals)
{
    if (v.isNull())
        return {};
    if (f.Type == TPrintFieldType::Float)
        return formatNumber(v.toDouble(), decimals);
    // Picture bytes never appear as text; paintCell draws them through cellPicture instead.
    if (f.Type == TPrintFieldType::Picture)
        return {};
    return v.toString();
}

// The outcome of looking up "table.field". A null table or a negative field means the lookup
// failed, and callers test both before reading a value.
struct FieldRef {
    const TPrintTable* table = nullptr;
    QString tableName;
    int field = -1;
};

FieldRef resolve(const TReport& report, const QString& term)
{
    FieldRef r;
    // The split is at the first dot, so a later dot belongs to the field name. A term without a
    // dot leaves the reference unresolved.
    const int dot = term.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return r;
    r.tableName = TrimBlanks(term.left(dot));
    r.table = report.DataSet(r.tableName);
    if (r.table)
        r.field = r.table->FieldIndex(TrimBlanks(term.mid(dot + 1)));
    return r;
}

// Totals in millionths so that sums of money come out exact. A text field (a quantity as the
// grid shows it) adds up its filled values; with none filled there is no total, as on the grid.
bool sumField(const TPrintTable& t, int field, double& sum)
{
    long long micros = 0;
    bool any = false;
    for (int r = 0; r < t.RecordCount(); ++r) {
        const QVariant v = t.Value(r, field);
        if (v.isNull())
            continue;
        double value = 0;
        if (v.typeId() == QMetaType::QString) {
            QString text = v.toString().trimmed();
            if (text.isEmpty())
                continue;
            // Commas are taken out before conversion, so a displayed "1,234.50" adds 1234.5.
            value = text.remove(QLatin1Char(',')).toDouble();
        } else {
            value = v.toDouble();
        }
        any = true;
        // Each value is rounded to whole millionths before adding: 0.1 and 0.2 become 100000 and
        // 200000, and their sum 300000 gives 0.3 without binary drift.
        micros += std::llround(value * 1e6);
    }
    sum = double(micros) / 1e6;
    // A Float field with no filled record still has a total of 0, while for other types the false
    // result makes evalTerm print nothing.
    return any || t.Field(field).Type == TPrintFieldType::Float;
}

// Tries a quoted literal first, then the two page terms, then sum(), and last a table field. The
// order matters: a quoted text may contain a dot or look like a sum and must not be looked up.
// Whatever can't be resolved gives an empty string, so the other terms of the cell still print.
QString evalTerm(const TReport& report, const QString& term, int page, int pages,
                 const QString& detailTable, int record, int decimals)
{
    if (term.size() >= 2 && term.startsWith(QLatin1Char('"')) && term.endsWith(QLatin1Char('"')))
        return term.mid(1, term.size() - 2);
    if (term == QStringLiteral("页码#"))
        return QString::number(page);
    if (term == QStringLiteral("总页数#"))
        return QString::number(pages);
    if (term.startsWith(QLatin1String("sum("), Qt::CaseInsensitive) && term.endsWith(QLatin1Char(')'))) {
        // Cuts off the four characters of "sum(" and the closing parenthesis: "sum(T,T.F)" has 10
        // characters, and the 5 from position 4 are "T,T.F".
        const QStringList args = splitTerms(term.mid(4, term.size() - 5), QLatin1Char(','));
        if (args.size() != 2)
            return {};
        const FieldRef ref = resolve(report, args[1]);
        const TPrintTable* t = report.DataSet(args[0]);
        // Both arguments must lead to the same table; a sum over one table of another one's field
        // gives nothing.
        if (!t || ref.table != t || ref.field < 0)
            return {};
        double sum = 0;
        return sumField(*t, ref.field, sum) ? formatNumber(sum, decimals) : QString();
    }
    const FieldRef ref = resolve(report, term);
    if (!ref.table || ref.field < 0)
        return {};
    // Only the table being repeated follows the record number; a field of another table reads its
    // first record.
    const int row = ref.tableName.compare(detailTable, Qt::CaseInsensitive) == 0 ? record : 0;
    return formatValue(ref.table->Value(row, ref.field), ref.table->Field(ref.field), decimals);
}

// The picture a cell shows when its whole expression names a picture field.
QByteArray cellPicture(const TReport& report, const QString& text, const QString& detailTable,
                       int record)
{
    if (!text.startsWith(QLatin1Char('=')))
        return {};
    // The whole text after "=" is looked up as one reference, so a picture field joined to other
    // terms by "&" isn't drawn as a picture.
    const FieldRef ref = resolve(report, TrimBlanks(text.mid(1)));
    if (!ref.table || ref.field < 0 || ref.table->Field(ref.field).Type != TPrintFieldType::Picture)
        return {};
    const int row = ref.tableName.compare(detailTable, Qt::CaseInsensitive) == 0 ? record : 0;
    return ref.table->Value(row, ref.field).toByteArray();
}

}  // namespace

std::vector<int> ReportCellWidths(const TReportLine& line, int total)
{
    std::vector<int> w(line.Cells.size(), 0);
    int fixed = 0, autos = 0;
    for (const auto& c : line.Cells) {
        if (c.Width > 0)
            fixed += c.Width;
        else
            ++autos;
    }
    // When the fixed widths already exceed the total, nothing remains and the cells without a
    // width get 0.
    const int rest = qMax(0, total - fixed);
    int given = 0, seen = 0;
    for (size_t i = 0; i < line.Cells.size(); ++i) {
        if (line.Cells[i].Width > 0) {
            w[i] = line.Cells[i].Width;
        } else {
            ++seen;
            const int upto = rest * seen / autos;  // spreads the remainder over the auto cells
            // Each cell gets the difference between two running shares, so rounding never loses a
            // pixel. With 100 pixels over three cells the shares end at 33, 66 and 100, giving
            // widths of 33, 33 and 34.
            w[i] = upto - given;
            given = upto;
        }
    }
    return w;
}

namespace {

// One cell without a set width makes the line take the full printable width, as that cell
// stretches to fill it.
int lineFixedWidth(const TReportLine& line, int printable)
{
    int w = 0;
    for (const auto& c : line.Cells) {
        if (c.Width <= 0)
            return printable;
        w += c.Width;
    }
    return w;
}

struct Geometry {
    int pageW = 0, pageH = 0;  // printable area in pixels
};

// Page width and height are kept as for portrait and swapped here for landscape, while the margins
// stay on their named sides. Portrait paper 210 mm wide with 10 mm margins gives 190 mm, or 718
// pixels. The minimum of 1 keeps later divisions by the page width valid.
Geometry geometryOf(const TReportLayout& L)
{
    const double w = (L.Landscape ? L.PageHeight : L.PageWidth) - L.MarginLeft - L.MarginRight;
    const double h = (L.Landscape ? L.PageWidth : L.PageHeight) - L.MarginTop - L.MarginBottom;
    return {qMax(1, int(w * kPxPerMm)), qMax(1, int(h * kPxPerMm))};
}

// Searches the lines from `from` up to but not including `to`. Quoted text and sum() terms are
// passed over: a dot in a literal names no table, and a total doesn't ask for its line to be
// repeated.
QString firstTableNamed(const TReport& report, int from, int to)
{
    const auto& lines = report.Layout().Lines;
    for (int l = qMax(0, from); l < to && l < int(lines.size()); ++l)
        for (const auto& c : lines[size_t(l)].Cells) {
            if (!c.Text.startsWith(QLatin1Char('=')))
                continue;
            for (const QString& term : splitTerms(c.Text.mid(1), QLatin1Char('&'))) {
                const int dot = term.indexOf(QLatin1Char('.'));
                if (dot > 0 && !term.startsWith(QLatin1Char('"'))
                    && !term.startsWith(QLatin1String("sum("), Qt::CaseInsensitive))
                    return TrimBlanks(term.left(dot));
            }
        }
    return {};
}

struct Bands {
    std::vector<int> head, reportHead, detail, reportFoot, foot;
};

// PageHead is the index of the last head line, with -1 for none; Detail, ReportFoot and PageFoot
// are the first lines of their bands. With six lines and PageHead 0, Detail 2, ReportFoot 3 and
// PageFoot 5, the bands are 0, 1, 2, 3 to 4, and 5. An index out of order drops its band: without
// a valid Detail the whole body becomes reportHead, and without a valid ReportFoot the detail band
// is one line.
Bands bandsOf(const TReportLayout& L)
{
    Bands b;
    const int n = int(L.Lines.size());
    const int headEnd = qBound(-1, L.PageHead, n - 1);
    const int bodyEnd = (L.PageFoot > headEnd && L.PageFoot < n) ? L.PageFoot : n;
    for (int l = 0; l <= headEnd; ++l)
        b.head.push_back(l);
    for (int l = bodyEnd; l < n; ++l)
        b.foot.push_back(l);
    if (L.Detail > headEnd && L.Detail < bodyEnd) {
        const int detailEnd = (L.ReportFoot > L.Detail && L.ReportFoot <= bodyEnd) ? L.ReportFoot
                                                                                   : L.Detail + 1;
        for (int l = headEnd + 1; l < L.Detail; ++l)
            b.reportHead.push_back(l);
        for (int l = L.Detail; l < detailEnd; ++l)
            b.detail.push_back(l);
        for (int l = detailEnd; l < bodyEnd; ++l)
            b.reportFoot.push_back(l);
    } else {
        for (int l = headEnd + 1; l < bodyEnd; ++l)
            b.reportHead.push_back(l);
    }
    return b;
}

// The table a line outside the detail band repeats over: the one table its fields name when that
// table has more than one record (the rows of a window's other grids); empty for a line that
// prints once.
QString repeatedTable(const TReport& report, int line, const QString& detail)
{
    const TReportLine& l = report.Layout().Lines[size_t(line)];
    // A cell merged downwards ties this line to the next ones, so the line can't be repeated by
    // itself.
    for (const auto& c : l.Cells)
        if (c.RowSpan > 1)
            return {};
    const QString table = firstTableNamed(report, line, line + 1);
    if (table.isEmpty() || table.compare(detail, Qt::CaseInsensitive) == 0)
        return {};
    const TPrintTable* t = report.DataSet(table);
    return t && t->RecordCount() > 1 ? table : QString();
}

int heightOf(const TReportLayout& L, const std::vector<int>& lines)
{
    int h = 0;
    for (int l : lines)
        h += L.Lines[size_t(l)].Height;
    return h;
}

// Lines joined by cells merged downwards stay on one page.
std::vector<std::vector<int>> blocksOf(const TReportLayout& L, const std::vector<int>& lines)
{
    std::vector<std::vector<int>> out;
    int reach = -1;
    for (int l : lines) {
        if (out.empty() || l > reach)
            out.emplace_back();
        out.back().push_back(l);
        for (const auto& c : L.Lines[size_t(l)].Cells)
            if (!c.Covered)
                reach = qMax(reach, l + c.RowSpan - 1);
        reach = qMax(reach, l);
    }
    return out;
}

// The size is set in pixels, with 12 points becoming 16, so that only the painter's scale enlarges
// it and not the device's resolution as well. Measuring in cellNeed and painting both use this
// font, which keeps the fitted widths valid.
QFont cellFont(const TReportCell& c)
{
    QFont f;
    f.setFamilies({c.FontName, QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(qMax(1, int(std::lround(c.FontSize * 96.0 / 72.0))));
    f.setBold(c.Bold);
    f.setItalic(c.Italic);
    return f;
}

// Paints placed lines for one rendering run. It keeps references to the report and the QPainter,
// so both must outlive it, and the report must be the fitted copy that the pages were built from.
// The detail table is looked up once, in the constructor.
class Painter {
public:
    Painter(const TReport& report, QPainter& p, int pages)
        : report_(report), p_(p), pages_(pages), detail_(ReportDetailTable(report)) {}

    void paintPage(const TReportPage& page, int number)
    {
        const auto& L = report_.Layout();
        for (const auto& placed : page.Lines) {
            const TReportLine& line = L.Lines[size_t(placed.Line)];
            // A record outside the detail band is one of the table its line repeats over.
            QString table = detail_;
            if (placed.Record >= 0)
                if (const QString own = repeatedTable(report_, placed.Line, detail_); !own.isEmpty())
                    table = own;
            const std::vector<int> widths = ReportCellWidths(line, placed.Width);
            int x = placed.X;
            for (size_t c = 0; c < line.Cells.size(); ++c) {
                const TReportCell& cell = line.Cells[c];
                // A covered cell isn't painted, as the merged cell over it takes its area, but x
                // still moves on by its width so that the following cells keep their columns.
                if (!cell.Covered) {
                    int w = 0;
                    for (int k = 0; k < cell.ColSpan && c + size_t(k) < widths.size(); ++k)
                        w += widths[c + size_t(k)];
                    int h = 0;
                    for (int k = 0; k < cell.RowSpan && placed.Line + k < int(L.Lines.size()); ++k)
                        h += L.Lines[size_t(placed.Line + k)].Height;
                    paintCell(cell, QRect(x, placed.Y, w, h), number, placed.Record, table);
                }
                x += widths[c];
            }
        }
    }

private:
    // Returns a cached font for each combination of name, size, bold and italic. The references
    // stay valid as more fonts are added, because std::map doesn't move its elements.
    const QFont& font(const TReportCell& c)
    {
        const QString key = c.FontName + QLatin1Char('|') + QString::number(c.FontSize)
                          + (c.Bold ? QLatin1Char('b') : QLatin1Char('-'))
                          + (c.Italic ? QLatin1Char('i') : QLatin1Char('-'));
        auto it = fonts_.find(key);
        if (it == fonts_.end())
            it = fonts_.emplace(key, cellFont(c)).first;
        return it->second;
    }

    // Works from back to front: fill, then picture or text, then borders, so a cell's own fill and
    // picture can't hide its lines.
    void paintCell(const TReportCell& cell, const QRect& r, int page, int record, const QString& table)
    {
        if (cell.Fill.isValid() && cell.Fill != Qt::white)
            p_.fillRect(r, cell.Fill);
        const QByteArray picture = cellPicture(report_, cell.Text, table, record);
        if (!picture.isEmpty()) {
            QImage img = QImage::fromData(picture);
            if (!img.isNull()) {
                // Fits the picture into the cell less one pixel on each side, keeping its
                // proportions, and centres it. Data that doesn't decode leaves the cell without
                // content.
                const QSize s = img.size().scaled(r.size() - QSize(2, 2), Qt::KeepAspectRatio);
                p_.drawImage(QRect(r.center() - QPoint(s.width() / 2, s.height() / 2), s), img);
            }
        } else {
            const QString text = EvaluateCellText(report_, cell.Text, page, pages_, table,
                                                  record, cell.Decimals);
            p_.setFont(font(cell));
            p_.setPen(Qt::black);
            QRect tr = r.adjusted(2, 1, -2, -1);
            if (cell.Barcode) {
                const int textH = p_.fontMetrics().height();
                const QRect bars(tr.left(), tr.top(), tr.width(), qMax(1, tr.height() - textH));
                // The bottom strip, one text line high, is kept for the readable text: of 40
                // pixels with a 15 pixel font the bars get 25. If the bars can't be drawn, tr is
                // unchanged and the text uses the whole cell.
                if (DrawCode128(p_, bars, text))
                    tr = QRect(tr.left(), bars.bottom() + 1, tr.width(), textH);
            }
            if (!text.isEmpty()) {
                int flags = cell.HAlign == THAlign::Center ? Qt::AlignHCenter
                          : cell.HAlign == THAlign::Right  ? Qt::AlignRight
                                                           : Qt::AlignLeft;
                flags |= cell.VAlign == TVAlign::Top ? Qt::AlignTop
                       : cell.VAlign == TVAlign::Bottom ? Qt::AlignBottom
                                                        : Qt::AlignVCenter;
                // Only text with a line break may wrap; other text stays on one line, even when it
                // is wider than the cell.
                if (text.contains(QLatin1Char('\n')))
                    flags |= Qt::TextWordWrap;
                p_.drawText(tr, flags, text);
            }
        }
        paintBorders(cell, r);
    }

    void paintBorders(const TReportCell& cell, const QRect& r)
    {
        // QRect's right and bottom are the last pixels inside it, so 1 is added to reach the true
        // edge. Neighbouring cells then draw their common border at the same place.
        const QPointF tl = r.topLeft(), tr(r.right() + 1, r.top()), bl(r.left(), r.bottom() + 1),
                      br(r.right() + 1, r.bottom() + 1);
        // The order has to match the Borders array: left, top, right, bottom.
        const QPointF ends[4][2] = {{tl, bl}, {tl, tr}, {tr, br}, {bl, br}};
        for (int s = 0; s < 4; ++s) {
            const TCellBorder& b = cell.Borders[s];
            if (b.Pen == TPenKind::None || b.Width <= 0)
                continue;
            QPen pen(Qt::black, b.Width * 0.75, b.Pen == TPenKind::Dot ? Qt::DotLine : Qt::SolidLine);
            // A flat cap ends each stroke at the corner point instead of extending it by half the
            // pen width.
            pen.setCapStyle(Qt::FlatCap);
            p_.setPen(pen);
            p_.drawLine(ends[s][0], ends[s][1]);
        }
    }

    const TReport& report_;
    QPainter& p_;
    int pages_;
    QString detail_;
    std::map<QString, QFont> fonts_;
};

void applyPageLayout(const TReportLayout& L, QPagedPaintDevice& device)
{
    // The size is the portrait one and the orientation does the turning; passing swapped sides as
    // well would turn the page twice.
    const QPageSize size(QSizeF(L.PageWidth, L.PageHeight), QPageSize::Millimeter);
    device.setPageLayout(QPageLayout(size, L.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(L.MarginLeft, L.MarginTop, L.MarginRight, L.MarginBottom),
                                     QPageLayout::Millimeter));
}

// One hook for the whole process, made on first use and empty until SetReportOutputHook fills it.
TReportOutputHook& outputHook()
{
    static TReportOutputHook hook;
    return hook;
}

}  // namespace

// Terms are evaluated one by one and joined with nothing between them, so any spacing must come
// from quoted literals. A text of "=" alone gives an empty string.
QString EvaluateCellText(const TReport& report, const QString& text, int page, int pageCount,
                         const QString& detailTable, int record, int decimals)
{
    if (!text.startsWith(QLatin1Char('=')))
        return text;
    QString out;
    for (const QString& term : splitTerms(text.mid(1), QLatin1Char('&')))
        out += evalTerm(report, term, page, pageCount, detailTable, record, decimals);
    return out;
}

QString ReportDetailTable(const TReport& report)
{
    const auto& L = report.Layout();
    // The layout's own table counts only if the report has it; otherwise the cells decide. A label
    // searches its whole layout, a list only the detail band, and when no cell names a table the
    // layout's name is returned even if it is empty or unknown.
    if (!L.DetailTable.isEmpty() && report.DataSet(L.DetailTable))
        return L.DetailTable;
    if (L.Style == TReportStyle::Label)
        return firstTableNamed(report, 0, int(L.Lines.size()));
    const Bands b = bandsOf(L);
    if (b.detail.empty())
        return L.DetailTable;
    const QString named = firstTableNamed(report, b.detail.front(), b.detail.back() + 1);
    return named.isEmpty() ? L.DetailTable : named;
}

namespace {

// The widest text a cell shows, in pixels with its padding: over every record of the detail
// table on a detail line, once elsewhere. Pictures and bar codes take what they are given.
int cellNeed(const TReport& report, const TReportCell& cell, const QString& detail, int records)
{
    // A result of 0 means the cell makes no demand on its column. Cells merged across columns are
    // left out because their text doesn't belong to a single column.
    if (cell.Covered || cell.ColSpan != 1 || cell.Barcode || cell.Text.isEmpty())
        return 0;
    const QFontMetrics fm(cellFont(cell));
    int widest = 0;
    // With no records the loop makes one pass with record -1, the number that paginate gives to
    // lines printed once.
    for (int r = records > 0 ? 0 : -1; r < qMax(records, 0); ++r) {
        if (!cellPicture(report, cell.Text, detail, r).isEmpty())
            return 0;
        const QString text = EvaluateCellText(report, cell.Text, 1, 1, detail, r, cell.Decimals);
        for (const QString& part : text.split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(part));
        if (records <= 0)
            break;
    }
    return widest > 0 ? widest + 8 : 0;
}

} // namespace

// Works on a copy and leaves the given report as it is. Labels come back unchanged with a scale of
// 1, since their size is set by the label and not by the page. For a list, each column first gets
// the larger of its set width and its widest text, then orientation and scale follow from the
// widest group of lines, and last the spare room is handed out.
TReport FittedReport(const TReport& report, double* scale)
{
    TReport out = report;
    if (scale)
        *scale = 1;
    TReportLayout& L = out.Layout();
    if (L.Style != TReportStyle::List || L.Lines.empty())
        return out;
    const QString detail = ReportDetailTable(report);
    const TPrintTable* table = report.DataSet(detail);
    const int records = table ? table->RecordCount() : 0;
    const Bands b = bandsOf(L);
    const auto inDetail = [&](int l) { return std::find(b.detail.begin(), b.detail.end(), l) != b.detail.end(); };

    // Consecutive lines of as many cells are columns of one table (a grid's captions, rows and
    // totals): they share their columns' widths.
    struct Group {
        int first = 0, last = 0;
        std::vector<int> base;
        // True for a column as long as no line of the group sets a width for it; only such columns
        // share the spare room.
        std::vector<bool> autos;
        int need = 0;
    };
    std::vector<Group> groups;
    for (int l = 0; l < int(L.Lines.size()); ++l) {
        const TReportLine& line = L.Lines[size_t(l)];
        const size_t n = line.Cells.size();
        // A line with fewer than two cells always forms its own group, so a title's width doesn't
        // influence the columns of a table next to it.
        if (groups.empty() || n < 2 || L.Lines[size_t(groups.back().last)].Cells.size() != n || groups.back().last != l - 1)
            groups.push_back({l, l, std::vector<int>(n, 0), std::vector<bool>(n, true), 0});
        Group& g = groups.back();
        g.last = l;
        const QString repeated = inDetail(l) ? QString() : repeatedTable(report, l, detail);
        const QString over = repeated.isEmpty() ? detail : repeated;
        // Measures as many records as will be printed: those of the detail table, those of the
        // line's own repeated table, or 0 for a line that appears once.
        const int rows = inDetail(l) ? records : repeated.isEmpty() ? 0 : report.DataSet(repeated)->RecordCount();
        for (size_t c = 0; c < n; ++c) {
            const TReportCell& cell = line.Cells[c];
            if (cell.Width > 0)
                g.autos[c] = false;
            g.base[c] = qMax(g.base[c], qMax(cell.Width, cellNeed(report, cell, over, rows)));
        }
    }
    int widest = 0;
    for (Group& g : groups) {
        for (int w : g.base)
            g.need += w;
        widest = qMax(widest, g.need);
    }
    // Too wide for the page: turned to landscape, and shrunk when even that is too narrow.
    Geometry geometry = geometryOf(L);
    if (widest > geometry.pageW && !L.Landscape) {
        L.Landscape = true;
        geometry = geometryOf(L);
    }
    const double s = widest > geometry.pageW ? double(geometry.pageW) / widest : 1.0;
    if (scale)
        *scale = s;
    // Page width in unshrunk pixels. If the widest group needs 2000 and the landscape page has
    // 1000, the scale is 0.5 and the room is 2000.
    const int room = int(geometry.pageW / s);
    for (const Group& g : groups) {
        // A line of cells that share the page keeps filling it: the room left goes to them.
        int shared = 0;
        for (bool a : g.autos)
            shared += a ? 1 : 0;
        const int spare = qMax(0, room - g.need);
        std::vector<int> widths = g.base;
        int given = 0, seen = 0;
        for (size_t c = 0; c < widths.size(); ++c)
            if (g.autos[c] && shared > 0) {
                ++seen;
                // With 700 pixels of room and base widths of 100, 100 and 200, the first two being
                // auto, the spare 300 is split to give 250, 250 and 200.
                const int upto = spare * seen / shared;
                widths[c] += upto - given;
                given = upto;
            }
        for (int l = g.first; l <= g.last; ++l)
            for (size_t c = 0; c < widths.size(); ++c)
                L.Lines[size_t(l)].Cells[c].Width = qMax(1, widths[c]);
    }
    return out;
}

namespace {

// Expects a fitted report and the scale that came with it. Both sides of the page are divided by
// the scale, since painting will shrink everything by the same factor. The result has at least one
// page, even without records.
std::vector<TReportPage> paginate(const TReport& report, double scale)
{
    const TReportLayout& L = report.Layout();
    Geometry g = geometryOf(L);
    g.pageW = int(g.pageW / scale);
    g.pageH = int(g.pageH / scale);
    std::vector<TReportPage> pages;
    const TPrintTable* detailTable = report.DataSet(ReportDetailTable(report));
    const int records = detailTable ? detailTable->RecordCount() : 0;

    if (L.Style == TReportStyle::Label) {
        int labelW = 1, labelH = 0;
        for (const auto& line : L.Lines) {
            labelW = qMax(labelW, lineFixedWidth(line, g.pageW));
            labelH += line.Height;
        }
        labelH = qMax(1, labelH);
        // The last label needs no gap after it, so one gap is added to the page as well: a 718
        // pixel page with labels of 230 and a gap of 10 gives 728 / 240, or 3 across.
        const int across = qMax(1, (g.pageW + L.LabelGap) / (labelW + L.LabelGap));
        const int down = qMax(1, (g.pageH + L.LabelGap) / (labelH + L.LabelGap));
        const int count = detailTable ? records : 1;
        for (int r = 0; r < count; ++r) {
            // Labels fill a row from left to right, then go down. With 3 across and 4 down, record
            // 16 falls in slot 4 of the second page, at column 1 and row 1 counted from 0. Slot 0
            // opens a page, so record 0 makes one before anything is placed.
            const int slot = r % (across * down);
            if (slot == 0)
                pages.emplace_back();
            const int x = (slot % across) * (labelW + L.LabelGap);
            int y = (slot / across) * (labelH + L.LabelGap);
            for (size_t l = 0; l < L.Lines.size(); ++l) {
                pages.back().Lines.push_back({int(l), r, x, y, labelW});
                y += L.Lines[l].Height;
            }
        }
        if (pages.empty())
            pages.emplace_back();
        return pages;
    }

    const Bands b = bandsOf(L);
    const int headH = heightOf(L, b.head);
    const int footH = heightOf(L, b.foot);
    int bottom = g.pageH - footH;
    if (bottom - headH < 20)  // head and foot leave no room: they give way to the body
        bottom = g.pageH;
    int y = 0;
    bool bodyOnPage = false;
    // Closes the current page with its foot and opens the next one with its head. The final page
    // has no successor to close it, which is why its foot is added after the body.
    auto startPage = [&]() {
        if (!pages.empty() && !b.foot.empty()) {
            int fy = g.pageH - footH;
            for (int l : b.foot) {
                pages.back().Lines.push_back({l, -1, 0, fy, g.pageW});
                fy += L.Lines[size_t(l)].Height;
            }
        }
        pages.emplace_back();
        y = 0;
        for (int l : b.head) {
            pages.back().Lines.push_back({l, -1, 0, y, g.pageW});
            y += L.Lines[size_t(l)].Height;
        }
        bodyOnPage = false;
    };
    auto place = [&](const std::vector<int>& block, int record) {
        const int h = heightOf(L, block);
        // A block moves to a new page as a whole, and only if the page already holds body lines.
        // One taller than a page is therefore placed directly under the head and runs past the
        // limit, instead of leaving a page with no body. With bottom at 1000 and y at 980, a
        // height of 20 still fits and 30 doesn't.
        if (bodyOnPage && y + h > bottom)
            startPage();
        for (int l : block) {
            pages.back().Lines.push_back({l, record, 0, y, g.pageW});
            y += L.Lines[size_t(l)].Height;
        }
        bodyOnPage = true;
    };
    // Must come before any placing, because place adds to the last page.
    startPage();
    const QString detail = ReportDetailTable(report);
    // Only a block of a single line can repeat over its own table; each record is then placed
    // separately and may start a new page. Other blocks are placed once with record -1.
    const auto placeOnce = [&](const std::vector<int>& block) {
        const QString table = block.size() == 1 ? repeatedTable(report, block.front(), detail) : QString();
        if (table.isEmpty()) {
            place(block, -1);
            return;
        }
        for (int r = 0; r < report.DataSet(table)->RecordCount(); ++r)
            place(block, r);
    };
    for (const auto& block : blocksOf(L, b.reportHead))
        placeOnce(block);
    if (!b.detail.empty())
        for (int r = 0; r < records; ++r)
            place(b.detail, r);
    for (const auto& block : blocksOf(L, b.reportFoot))
        placeOnce(block);
    // The last page gets its foot too.
    if (!b.foot.empty()) {
        int fy = g.pageH - footH;
        for (int l : b.foot) {
            pages.back().Lines.push_back({l, -1, 0, fy, g.pageW});
            fy += L.Lines[size_t(l)].Height;
        }
    }
    return pages;
}

} // namespace

// Line indexes in the result also suit the source layout, as fitting keeps the lines and their
// order, but the placed widths and positions belong to the fitted copy.
std::vector<TReportPage> PaginateReport(const TReport& report)
{
    double scale = 1;
    const TReport fitted = FittedReport(report, &scale);
    return paginate(fitted, scale);
}

int RenderReport(const TReport& source, QPagedPaintDevice& device)
{
    double fit = 1;
    const TReport report = FittedReport(source, &fit);
    // The layout has to be on the device before the painter begins, so that the first page already
    // has the right size and orientation.
    applyPageLayout(report.Layout(), device);
    const std::vector<TReportPage> pages = paginate(report, fit);
    QPainter p;
    if (!p.begin(&device))
        return 0;
    // Converts layout pixels to device units and applies the shrink: at 300 dpi with a fit of 0.5
    // the factor is 300 / 96 * 0.5 = 1.5625. The device places its origin at the margins, so no
    // translation is needed here.
    const double scale = device.logicalDpiX() / 96.0 * fit;
    Painter painter(report, p, int(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        // Beginning to paint already provides the first page, so newPage is called only from the
        // second one on.
        if (i > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        painter.paintPage(pages[i], int(i) + 1);
        p.restore();
    }
    p.end();
    return int(pages.size());
}

bool RenderReportToPdf(const TReport& report, const QString& fileName, QString* error)
{
    QPdfWriter writer(fileName);
    // RenderReport reads the resolution for its scale, so it is set beforehand.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("yichebao"));
    // Pagination yields at least one page, so a count of 0 means that painting couldn't begin on
    // the file.
    if (RenderReport(report, writer) <= 0) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(fileName);
        return false;
    }
    return true;
}

QImage RenderReportPage(const TReport& source, int page, int dpi)
{
    double fit = 1;
    const TReport report = FittedReport(source, &fit);
    const TReportLayout& L = report.Layout();
    const double pw = L.Landscape ? L.PageHeight : L.PageWidth;
    const double ph = L.Landscape ? L.PageWidth : L.PageHeight;
    // The image covers the whole sheet with its margins, using the fitted orientation: 210 mm at
    // 96 dpi is 793 pixels. Pages count from 1, and a number out of range returns the blank white
    // sheet.
    QImage img(int(pw / 25.4 * dpi), int(ph / 25.4 * dpi), QImage::Format_RGB32);
    img.fill(Qt::white);
    const std::vector<TReportPage> pages = paginate(report, fit);
    if (page < 1 || page > int(pages.size()))
        return img;
    QPainter p(&img);
    // An image has no margins of its own, so the origin is moved by hand. This comes before
    // scaling because the margins are already in image pixels and must not shrink with the report.
    p.translate(L.MarginLeft / 25.4 * dpi, L.MarginTop / 25.4 * dpi);
    p.scale(dpi / 96.0 * fit, dpi / 96.0 * fit);
    Painter painter(report, p, int(pages.size()));
    painter.paintPage(pages[size_t(page - 1)], page);
    return img;
}

// Hands back the previous hook so that the caller can restore it. An empty function brings back
// the real dialog and printer.
TReportOutputHook SetReportOutputHook(TReportOutputHook hook)
{
    TReportOutputHook old = std::move(outputHook());
    outputHook() = std::move(hook);
    return old;
}

void PreviewReport(TReport& report)
{
    if (outputHook()) {
        outputHook()(TReportOutput::Preview, report);
        return;
    }
    // Declared before the dialog, which keeps a pointer to it, so the printer is destroyed last.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The dialog can ask for painting more than once, for instance after a page setup change; each
    // request fits, paginates and paints the report anew.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* target) { RenderReport(report, *target); });
    ExecPrintDialog(dialog);
}

namespace {
// A workstation without a printer still gets its paper: the same pages go to a PDF file.
void PrintToPdfInstead(const TReport& report)
{
    // Any answer other than "myok" ends here without writing a file.
    if (PrintMessage(QStringLiteral("没有找到可用的打印机！是否将打印内容保存为PDF文件？"), QStringLiteral("提示"),
                     QStringLiteral("myokcancel")) != QLatin1String("myok"))
        return;
    // The suggested name is the report's file name without its last extension, in the home
    // directory.
    QString base = QFileInfo(report.FileName()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("打印");
    // The print code's own modal runner, so that a program's dialog hook (and a test's) answers it.
    QFileDialog dialog(nullptr, QStringLiteral("保存为PDF文件"), QString(), QStringLiteral("PDF文件 (*.pdf)"));
    dialog.setObjectName(QStringLiteral("SavePdfDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QDir::home().filePath(base + QStringLiteral(".pdf")));
    if (ExecPrintDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    if (file.isEmpty())
        return;
    // The check ignores case, so "a.PDF" is kept and "a" becomes "a.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    QString error;
    if (RenderReportToPdf(report, file, &error))
        PrintMessage(QStringLiteral("已保存为PDF文件：\n") + QDir::toNativeSeparators(file));
    else
        PrintMessage(QStringLiteral("保存PDF文件失败！") + error);
}
} // namespace

void PrintReport(TReport& report)
{
    // The hook is asked before the printer lookup, so a hooked run behaves the same whether or not
    // the machine has a printer.
    if (outputHook()) {
        outputHook()(TReportOutput::Print, report);
        return;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        PrintToPdfInstead(report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    RenderReport(report, printer);
}
