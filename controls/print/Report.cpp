/*
 * Holds a print layout in memory, edits it by line and cell number, and turns it into a JSON
 * template and back. Building goes in order: AppendLine adds a line, SelectReportLine picks it,
 * SplitCells gives it its cells, and MergeReportCells joins blocks once those cells exist. Saving
 * runs from the layout through ToJson to a file. Loading runs through FromJson, which fills a
 * separate layout and puts it in place only after the whole text was accepted. The selected line
 * is state shared between calls; ClearLayout, NewTable and a successful load reset it to -1.
 */
#include "controls/print/Report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
// ToJson writes this tag and FromJson requires it, so JSON of another kind is refused before its
// fields are read.
const char* const kFormat = "ycb-report";

// Each name function pairs with the reader below it. A word changed in one must change in the
// other, or saved templates lose that setting when loaded.
QString halignName(THAlign a)
{
    return a == THAlign::Center ? QStringLiteral("center")
         : a == THAlign::Right  ? QStringLiteral("right")
                                : QStringLiteral("left");
}
// A missing or unknown word gives Left, the default of a new cell. ToJson depends on this when it
// leaves the default alignment out.
THAlign halignOf(const QString& s)
{
    return s == QLatin1String("center") ? THAlign::Center
         : s == QLatin1String("right")  ? THAlign::Right
                                        : THAlign::Left;
}
QString valignName(TVAlign a)
{
    return a == TVAlign::Top ? QStringLiteral("top")
         : a == TVAlign::Bottom ? QStringLiteral("bottom")
                                : QStringLiteral("center");
}
// The fallback is Center here, again the cell's default, so an omitted "valign" reads back
// unchanged.
TVAlign valignOf(const QString& s)
{
    return s == QLatin1String("top") ? TVAlign::Top
         : s == QLatin1String("bottom") ? TVAlign::Bottom
                                        : TVAlign::Center;
}
QString penName(TPenKind p)
{
    return p == TPenKind::Solid ? QStringLiteral("solid")
         : p == TPenKind::Dot   ? QStringLiteral("dot")
                                : QStringLiteral("none");
}
// Anything but the two known words means no line, which is also the result for a side the file
// does not list.
TPenKind penOf(const QString& s)
{
    return s == QLatin1String("solid") ? TPenKind::Solid
         : s == QLatin1String("dot")   ? TPenKind::Dot
                                       : TPenKind::None;
}
// Indexed like TReportCell::Borders, so the order must stay that of TBorderSide: 0 left, 1 top, 2
// right, 3 bottom.
const char* const kSides[4] = {"left", "top", "right", "bottom"};
}

void TReportCell::SetAllBorders(int width, TPenKind pen)
{
    for (auto& b : Borders)
        b = {width, pen};
}

void TReport::AddDataSet(const QString& name, const TPrintTable* table)
{
    for (auto& d : dataSets_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the pointer changes; the entry keeps its place in the list and the spelling it
            // was first added with.
            d.DataSet = table;
            return;
        }
    dataSets_.push_back({table, name});
}

// Returns nullptr for a name that is not listed. The table is not owned, so the pointer is good
// only as long as the caller's table lives.
const TPrintTable* TReport::DataSet(const QString& name) const
{
    for (const auto& d : dataSets_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            return d.DataSet;
    return nullptr;
}

void TReport::ClearLayout()
{
    layout_ = TReportLayout();
    selectedLine_ = -1;
}

void TReport::NewTable()
{
    // Only the lines go. The style, the band line numbers and DetailTable stay as well as the page
    // settings, whereas ClearLayout resets them all.
    layout_.Lines.clear();
    selectedLine_ = -1;
}

int TReport::AppendLine()
{
    TReportLine line;
    line.Cells.resize(1);
    layout_.Lines.push_back(std::move(line));
    return LineCount() - 1;
}

void TReport::SelectReportLine(int line)
{
    // A number out of range clears the selection, which turns a following SplitCells into a no-op.
    selectedLine_ = (line >= 0 && line < LineCount()) ? line : -1;
}

void TReport::SplitCells(int count)
{
    if (selectedLine_ < 0 || count < 1)
        return;
    auto& cells = layout_.Lines[size_t(selectedLine_)].Cells;
    // The first cell serves as the pattern for font, borders, fill and alignment. It has to be a
    // copy, because assign destroys the cells it would otherwise refer to.
    const TReportCell proto = cells.empty() ? TReportCell() : cells.front();
    cells.assign(size_t(count), proto);
    for (auto& c : cells) {
        // What belongs to one cell alone is reset: the text, the fixed width and any part in a
        // merged block. With Width 0 the new cells share the line.
        c.Text.clear();
        c.Width = 0;
        c.ColSpan = c.RowSpan = 1;
        c.Covered = false;
    }
}

void TReport::MergeReportCells(int col, int line, int lines, int cols)
{
    if (lines < 1 || cols < 1 || line < 0 || line + lines > LineCount())
        return;
    // Lines may differ in their number of cells, so every line of the block is checked before the
    // first one is changed. A block that does not fit leaves the layout untouched.
    for (int l = line; l < line + lines; ++l)
        if (col < 0 || col + cols > CellCount(l))
            return;
    for (int l = line; l < line + lines; ++l)
        for (int c = col; c < col + cols; ++c)
            layout_.Lines[size_t(l)].Cells[size_t(c)].Covered = !(l == line && c == col);
    TReportCell& first = Cell(col, line);
    first.RowSpan = lines;
    first.ColSpan = cols;
}

// Takes the column first, then the line. Both go through at(), so a bad index throws
// std::out_of_range, unlike the methods here that ignore one.
TReportCell& TReport::Cell(int col, int line)
{
    return layout_.Lines.at(size_t(line)).Cells.at(size_t(col));
}

int TReport::CellCount(int line) const
{
    return (line >= 0 && line < LineCount()) ? int(layout_.Lines[size_t(line)].Cells.size()) : 0;
}

void TReport::SetLineHeight(int line, int height)
{
    if (line >= 0 && line < LineCount())
        layout_.Lines[size_t(line)].Height = height;
}

void TReport::SetMargins(double left, double top, double right, double bottom)
{
    layout_.MarginLeft = left;
    layout_.MarginTop = top;
    layout_.MarginRight = right;
    layout_.MarginBottom = bottom;
}

int TReport::PrintableWidth() const
{
    // Landscape exchanges the page sides but not the margins, which stay with the side they are
    // named for.
    const double w = (layout_.Landscape ? layout_.PageHeight : layout_.PageWidth)
                   - layout_.MarginLeft - layout_.MarginRight;
    // Millimetres to pixels at 96 per inch, cut to a whole number. The default page gives 210 - 10
    // - 10 = 190 mm, 190 / 25.4 * 96 = 718.1, so 718. Margins wider than the page still give 1,
    // never zero or less.
    return qMax(1, int(w / 25.4 * 96.0));
}

QByteArray TReport::ToJson() const
{
    const TReportLayout& L = layout_;
    QJsonObject page{{"width", L.PageWidth}, {"height", L.PageHeight}, {"landscape", L.Landscape},
                     {"marginLeft", L.MarginLeft}, {"marginTop", L.MarginTop},
                     {"marginRight", L.MarginRight}, {"marginBottom", L.MarginBottom}};
    QJsonObject style{{"kind", L.Style == TReportStyle::Label ? "label" : "list"},
                      {"pageHead", L.PageHead}, {"detail", L.Detail},
                      {"reportFoot", L.ReportFoot}, {"pageFoot", L.PageFoot},
                      {"detailTable", L.DetailTable}, {"labelGap", L.LabelGap}};
    // A default cell to compare with: attributes equal to it are left out, and FromJson fills the
    // same values in for absent keys. Changing a default in TReportCell therefore changes how
    // existing templates read.
    const TReportCell def;
    QJsonArray lines;
    for (const auto& line : L.Lines) {
        QJsonArray cells;
        for (const auto& c : line.Cells) {
            QJsonObject o{{"text", c.Text}, {"font", c.FontName}, {"size", c.FontSize}};
            if (c.Bold) o["bold"] = true;
            if (c.Italic) o["italic"] = true;
            if (c.HAlign != def.HAlign) o["align"] = halignName(c.HAlign);
            if (c.VAlign != def.VAlign) o["valign"] = valignName(c.VAlign);
            QJsonObject borders;
            // Only sides with a pen are written; the width of a side without one is not stored.
            for (int s = 0; s < 4; ++s)
                if (c.Borders[s].Pen != TPenKind::None)
                    borders[kSides[s]] = QJsonObject{{"width", c.Borders[s].Width},
                                                     {"pen", penName(c.Borders[s].Pen)}};
            if (!borders.isEmpty()) o["borders"] = borders;
            if (c.Fill != def.Fill) o["fill"] = c.Fill.name();
            if (c.Width) o["width"] = c.Width;
            if (c.ColSpan != 1) o["colSpan"] = c.ColSpan;
            if (c.RowSpan != 1) o["rowSpan"] = c.RowSpan;
            if (c.Covered) o["covered"] = true;
            if (c.Barcode) o["barcode"] = true;
            // Zero is a real setting, no decimals at all, so the test is for -1 and not for zero
            // as with Width.
            if (c.Decimals >= 0) o["decimals"] = c.Decimals;
            cells.append(o);
        }
        lines.append(QJsonObject{{"height", line.Height}, {"cells", cells}});
    }
    QJsonObject root{{"format", kFormat}, {"version", 1}, {"page", page}, {"style", style},
                     {"lines", lines}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Missing or wrongly typed fields mostly fall back to defaults and numbers are clamped. Only a
// broken structure, format, version or page size fails.
bool TReport::FromJson(const QByteArray& json, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        return fail(pe.errorString());
    // A document whose root is an array gives an empty object here and then fails the format test.
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != QLatin1String(kFormat))
        return fail(QStringLiteral("not a report template"));
    if (root.value("version").toInt() != 1)
        return fail(QStringLiteral("unknown template version"));

    // Filled apart from layout_, so each early return below leaves the current layout and
    // selection as they were. Its initial values double as the defaults for the page fields.
    TReportLayout L;
    const QJsonObject page = root.value("page").toObject();
    L.PageWidth = page.value("width").toDouble(L.PageWidth);
    L.PageHeight = page.value("height").toDouble(L.PageHeight);
    L.Landscape = page.value("landscape").toBool();
    L.MarginLeft = page.value("marginLeft").toDouble(L.MarginLeft);
    L.MarginTop = page.value("marginTop").toDouble(L.MarginTop);
    L.MarginRight = page.value("marginRight").toDouble(L.MarginRight);
    L.MarginBottom = page.value("marginBottom").toDouble(L.MarginBottom);
    if (L.PageWidth <= 1 || L.PageHeight <= 1)
        return fail(QStringLiteral("bad page size"));
    const QJsonObject style = root.value("style").toObject();
    L.Style = style.value("kind").toString() == QLatin1String("label") ? TReportStyle::Label
                                                                        : TReportStyle::List;
    // An absent band must read as -1, since 0 is a valid line number.
    L.PageHead = style.value("pageHead").toInt(-1);
    L.Detail = style.value("detail").toInt(-1);
    L.ReportFoot = style.value("reportFoot").toInt(-1);
    L.PageFoot = style.value("pageFoot").toInt(-1);
    L.DetailTable = style.value("detailTable").toString();
    L.LabelGap = style.value("labelGap").toInt(0);

    const QJsonValue linesValue = root.value("lines");
    if (!linesValue.isArray())
        return fail(QStringLiteral("no lines"));
    for (const QJsonValue& lv : linesValue.toArray()) {
        if (!lv.isObject())
            return fail(QStringLiteral("bad line"));
        const QJsonObject lo = lv.toObject();
        TReportLine line;
        // The bounds keep a line visible and the sum of heights moderate: 0 becomes 1, and 20000
        // becomes 10000.
        line.Height = qBound(1, lo.value("height").toInt(line.Height), 10000);
        for (const QJsonValue& cv : lo.value("cells").toArray()) {
            if (!cv.isObject())
                return fail(QStringLiteral("bad cell"));
            const QJsonObject o = cv.toObject();
            TReportCell c;
            c.Text = o.value("text").toString();
            c.FontName = o.value("font").toString(c.FontName);
            c.FontSize = qBound(1, o.value("size").toInt(c.FontSize), 500);
            c.Bold = o.value("bold").toBool();
            c.Italic = o.value("italic").toBool();
            c.HAlign = halignOf(o.value("align").toString());
            c.VAlign = valignOf(o.value("valign").toString());
            const QJsonObject borders = o.value("borders").toObject();
            for (int s = 0; s < 4; ++s) {
                const QJsonObject b = borders.value(kSides[s]).toObject();
                c.Borders[s] = {qBound(0, b.value("width").toInt(0), 50),
                                penOf(b.value("pen").toString())};
            }
            if (o.contains("fill"))
                c.Fill = QColor(o.value("fill").toString());
            // QColor is invalid when it cannot read the name, so an unknown colour ends up white
            // like an absent one.
            if (!c.Fill.isValid())
                c.Fill = Qt::white;
            c.Width = qBound(0, o.value("width").toInt(0), 100000);
            c.ColSpan = qMax(1, o.value("colSpan").toInt(1));
            c.RowSpan = qMax(1, o.value("rowSpan").toInt(1));
            c.Covered = o.value("covered").toBool();
            c.Barcode = o.value("barcode").toBool();
            c.Decimals = qBound(-1, o.value("decimals").toInt(-1), 10);
            line.Cells.push_back(std::move(c));
        }
        L.Lines.push_back(std::move(line));
    }
    // Spans that reach past the layout are cut back, so a hand-edited file cannot draw outside.
    for (size_t l = 0; l < L.Lines.size(); ++l)
        for (size_t c = 0; c < L.Lines[l].Cells.size(); ++c) {
            auto& cell = L.Lines[l].Cells[c];
            cell.RowSpan = qMin(cell.RowSpan, int(L.Lines.size() - l));
            cell.ColSpan = qMin(cell.ColSpan, int(L.Lines[l].Cells.size() - c));
        }
    layout_ = std::move(L);
    // The old selection was an index into the replaced lines.
    selectedLine_ = -1;
    return true;
}

bool TReport::LoadFromFile(const QString& fileName, QString* error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!FromJson(f.readAll(), error))
        return false;
    // The name is remembered only after a successful load, so a failed one does not redirect a
    // later save to the file that could not be read.
    fileName_ = fileName;
    return true;
}

bool TReport::SaveToFile(const QString& fileName, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed save
    // leaves the earlier template in place. The remembered file name is not changed here.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(ToJson()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
