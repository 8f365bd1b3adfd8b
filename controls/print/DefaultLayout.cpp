// The layout generated from the window when no template exists: a title, one line per visual
// line of header controls, a band for every printable grid and a page-number line.
#include "controls/print/FormPrint.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/Report.h"

#include <algorithm>

namespace {
const QColor kHeaderFill(216, 224, 224);
const QColor kTotalFill(200, 224, 224);

void applyFont(TReportCell& cell, const QFont& f)
{
    cell.FontName = f.family();
    // A font set in pixels has no positive point size, so its pixels are converted at 96 to the
    // inch: 16 px gives 16 * 72 / 96 = 12 points. The lower bound of 1 keeps tiny fonts from
    // rounding down to 0.
    cell.FontSize = f.pointSize() > 0 ? f.pointSize() : qMax(1, f.pixelSize() * 72 / 96);
    cell.Bold = f.bold();
    cell.Italic = f.italic();
}

void setBorders(TReportCell& c, TPenKind left, TPenKind top, TPenKind right, TPenKind bottom)
{
    // The loop index is also the index into Borders, so this order must match the order of the
    // border sides there. A side without a pen gets width 0 as well.
    const TPenKind pens[4] = {left, top, right, bottom};
    for (int s = 0; s < 4; ++s)
        c.Borders[s] = {pens[s] == TPenKind::None ? 0 : 1, pens[s]};
}

// Cells line up as the grid's column does on screen.
THAlign cellAlign(int alignment)
{
    // Right is tested first and wins if both flags are set; with neither flag the cell goes left.
    if (alignment & Qt::AlignRight)
        return THAlign::Right;
    if (alignment & Qt::AlignHCenter)
        return THAlign::Center;
    return THAlign::Left;
}

bool isTextColumn(const TPrintGridData& g, int position)
{
    // A position past the last column counts as not text, so callers may ask for column 1 of a
    // grid that has only one.
    return position < g.ColCount() && g.Columns[size_t(position)].Type == TPrintColumnType::String;
}

// The kinds of column the grid's footer adds up: the totals line adds up the same ones.
bool isTotalledColumn(const TPrintGridColumn& col)
{
    switch (col.Type) {
    case TPrintColumnType::Integer:
    case TPrintColumnType::Decimal:
    case TPrintColumnType::Quantity:
    case TPrintColumnType::Currency:
        return true;
    // Price columns land here with the text ones: their totals cell gets no sum.
    default:
        return false;
    }
}
}

// Picks the printable named controls and numbers them into visual lines from 1, sorted by line and
// then left to right. Sorting comes first because the grouping pass compares a control just with
// the line that is open at that moment.
std::vector<TFormPrintClass::TControlRow> TFormPrintClass::BuildControlList() const
{
    std::vector<TControlRow> list;
    for (size_t i = 0; i < form_.Controls.size(); ++i) {
        const TPrintControl& c = form_.Controls[i];
        if (c.Kind == TPrintControlKind::CheckBox || !c.Printable || c.Name.isEmpty())
            continue;
        list.push_back({int(i), -1});
    }
    // Y is copied so that the grouping can level the controls of a line without touching the form.
    // byPlace reads this copy by reference, so the second sort sees the levelled values.
    std::vector<int> y(form_.Controls.size());
    for (size_t i = 0; i < form_.Controls.size(); ++i)
        y[i] = form_.Controls[i].Y;
    auto byPlace = [&](const TControlRow& a, const TControlRow& b) {
        const TPrintControl& ca = form_.Controls[size_t(a.Control)];
        const TPrintControl& cb = form_.Controls[size_t(b.Control)];
        const int ya = y[size_t(a.Control)], yb = y[size_t(b.Control)];
        return ya != yb ? ya < yb : ca.X < cb.X;
    };
    std::stable_sort(list.begin(), list.end(), byPlace);

    int row = 0, centre = 0, lineY = 0;
    QString parent;
    for (TControlRow& r : list) {
        const TPrintControl& c = form_.Controls[size_t(r.Control)];
        const int own = c.Top + c.Height / 2;
        // The distance is taken from the centre of the control that opened the line, not from the
        // previous one, so a line cannot creep downwards: with centres 100, 104 and 108 the second
        // joins the first and the third opens a new line. A centre of 0 stands for no line yet. A
        // different parent or a grid also starts a new line.
        if (centre != 0 && own - centre <= 5 && own - centre >= -5 && c.ParentName == parent
            && c.Kind != TPrintControlKind::Grid) {
            y[size_t(r.Control)] = lineY;
        } else {
            ++row;
            centre = own;
            lineY = y[size_t(r.Control)];
            parent = c.ParentName;
        }
        r.Row = row;
    }
    // Controls that joined a line took its Y, so they now sort together, left to right.
    std::stable_sort(list.begin(), list.end(), [&](const TControlRow& a, const TControlRow& b) {
        return a.Row != b.Row ? a.Row < b.Row : byPlace(a, b);
    });
    return list;
}

// Appends the lines of one grid in print order: one or two header lines, the data line and, if the
// grid has a footer, the totals line. The number of the data line goes back through lastDataLine
// for the caller's band settings.
void TFormPrintClass::addGridBand(const TPrintGridData& g, int& lastDataLine)
{
    TReport& R = *report_;
    const bool bill = mode_ == fmBill;
    // The columns shown on screen print, one cell each in their order: a hidden column between
    // them takes no cell (it shifted every cell after it, and the last ones fell off the line).
    std::vector<int> visited;
    for (int p = g.PrintFixCols; p < g.ColCount(); ++p)
        if (g.Columns[size_t(p)].Width > 0 && !g.Columns[size_t(p)].IsSystemID)
            visited.push_back(p);
    bool doubleHeader = false;
    // A single caption with a bar gives the whole grid two header lines; columns without an upper
    // text then merge theirs into one.
    for (int p : visited)
        doubleHeader = doubleHeader || g.Columns[size_t(p)].Caption.contains(QLatin1Char('|'));
    // A line needs at least one cell, even when no column is left to print.
    const int cells = qMax(1, int(visited.size()));
    auto newLine = [&]() {
        const int l = R.AppendLine();
        R.SelectReportLine(l);
        R.SplitCells(cells);
        return l;
    };
    const int head1 = newLine();
    const int head2 = doubleHeader ? newLine() : -1;
    const int data = newLine();
    const int total = g.DrawFooter ? newLine() : -1;
    lastDataLine = data;

    const int lastVisited = visited.empty() ? -1 : visited.back();

    int cut = 1;
    for (size_t i = 0; i < visited.size(); ++i) {
        const int p = visited[i];
        const int k = int(i);
        const TPrintGridColumn& col = g.Columns[size_t(p)];
        const QString upper = TrimBlanks(StripLineMarks(col.Upper));
        const QString lower = StripLineMarks(col.Lower);
        QString field;
        // The cell finds its data by name, so this name must come out as BuildGridTable names the
        // field. Change the naming in both places or in neither.
        if (col.SaveColCustom) {
            field = titleMode_ == tmStandard ? TrimBlanks(lower) : TrimBlanks(col.Caption).remove(QLatin1Char('|'));
            // Names are held to 31 as GbkLength measures them: one of 40 is cut to 29 and gets ~1,
            // which is 31 again. The running number keeps two long names with the same beginning
            // apart.
            if (GbkLength(field) > 31)
                field = GbkLeft(field, 29) + QLatin1Char('~') + QString::number(cut++);
        } else {
            // Columns of a group are named by the upper text and their number within it, so the
            // third column under 尺码 becomes 尺码3.
            field = upper + QString::number(GetGroupIndex(g, p));
        }

        TReportCell& d = R.Cell(k, data);
        d.Text = QLatin1Char('=') + g.Hint + QLatin1Char('.') + field;
        applyFont(d, g.Font);
        d.HAlign = cellAlign(col.Alignment);
        d.SetAllBorders(1, bill ? TPenKind::Dot : TPenKind::Solid);
        // Here p is the position in the grid, while k counts the printed cells; the two differ
        // once a column is hidden or fixed.
        if (bill && p == 1)
            d.Borders[bsLeft].Pen = TPenKind::Solid;
        if (bill && p == lastVisited)
            d.Borders[bsRight].Pen = TPenKind::Solid;

        if (!doubleHeader) {
            TReportCell& h = R.Cell(k, head1);
            h.Text = lower;
            applyFont(h, g.Font);
            h.Fill = kHeaderFill;
            setBorders(h, TPenKind::Solid, TPenKind::Solid, TPenKind::Solid, TPenKind::None);
        } else if (upper.isEmpty()) {
            // The merge takes rows before columns: two lines high, one cell wide. The text then
            // goes to the upper cell, and head2 is not filled for this column.
            R.MergeReportCells(k, head1, 2, 1);
            TReportCell& h = R.Cell(k, head1);
            h.Text = lower;
            applyFont(h, g.Font);
            h.Fill = kHeaderFill;
            setBorders(h, TPenKind::Solid, TPenKind::Solid, TPenKind::Solid,
                       bill ? TPenKind::Dot : TPenKind::Solid);
        } else {
            TReportCell& h = R.Cell(k, head2);
            if (col.SaveColCustom) {
                // A semicolon in the caption marks a line break, which this cell keeps; the
                // single-line texts have it stripped.
                h.Text = QString(col.Lower).replace(QLatin1Char(';'), QLatin1Char('\n'));
            } else {
                // The lower header of a group column is read from the size header table when
                // printing. The three names must equal those BuildGridTable gives in
                // SizeHeaderName, or the cell finds no table.
                const QString table = g.Hint == QStringLiteral("明细数据1") ? QStringLiteral("尺码表头1")
                                    : g.Hint == QStringLiteral("明细数据2") ? QStringLiteral("尺码表头2")
                                                                            : QStringLiteral("尺码表头");
                h.Text = QLatin1Char('=') + table + QLatin1Char('.') + upper
                       + QString::number(GetGroupIndex(g, p));
            }
            applyFont(h, g.Font);
            h.Fill = kHeaderFill;
            h.VAlign = TVAlign::Top;
            setBorders(h, TPenKind::Solid, TPenKind::Solid, TPenKind::Solid, TPenKind::None);
        }

        if (total >= 0) {
            TReportCell& t = R.Cell(k, total);
            applyFont(t, g.Font);
            t.Fill = kTotalFill;
            t.SetAllBorders(1, TPenKind::Solid);
            t.HAlign = cellAlign(col.Alignment);
            // A fixed total is fetched from the grid's totals table, anything else is summed over
            // the rows, as in =sum(明细数据,明细数据.数量). Cells that get neither stay empty, which the
            // search for the caption's place below relies on.
            if (col.FixedTotal)
                t.Text = QLatin1Char('=') + GridTotalsTable(g.Hint) + QLatin1Char('.') + field;
            else if (isTotalledColumn(col))
                t.Text = QStringLiteral("=sum(") + g.Hint + QLatin1Char(',') + g.Hint
                       + QLatin1Char('.') + field + QLatin1Char(')');
        }
    }

    if (doubleHeader) {
        // The upper line groups runs of adjacent columns under one upper text.
        size_t i = 0;
        while (i < visited.size()) {
            const int p = visited[i];
            const int k = int(i);
            const QString upper = TrimBlanks(StripLineMarks(g.Columns[size_t(p)].Upper));
            if (upper.isEmpty()) {
                ++i;
                continue;
            }
            // With the upper texts A, A, B and an empty one, cells 0 and 1 merge under A, B stands
            // alone and the last is skipped, as the loop above has already merged it downwards.
            // Equal texts with another column between them form two separate groups.
            size_t j = i + 1;
            while (j < visited.size() && TrimBlanks(StripLineMarks(g.Columns[size_t(visited[j])].Upper)) == upper)
                ++j;
            const int run = int(j - i);
            if (run > 1)
                R.MergeReportCells(k, head1, 1, run);
            TReportCell& h = R.Cell(k, head1);
            h.Text = upper;
            applyFont(h, g.Font);
            h.HAlign = THAlign::Center;
            h.VAlign = TVAlign::Center;
            h.Fill = kHeaderFill;
            h.SetAllBorders(1, TPenKind::Solid);
            i = j;
        }
    }

    if (total >= 0) {
        int at = -1;
        if (isTextColumn(g, 0))
            at = 0;
        else if (isTextColumn(g, 1))
            at = 1;
        // The caption never takes the place of a sum: it moves to the first empty cell. A text
        // column's fixed total (a totals table's date or number, mostly empty) it may cover.
        if (at >= 0 && at < cells && R.Cell(at, total).Text.startsWith(QLatin1String("=sum("))) {
            // If no cell is empty, the place stays -1 and the line prints without a caption.
            at = -1;
            for (int k = 0; k < cells && at < 0; ++k)
                if (R.Cell(k, total).Text.isEmpty())
                    at = k;
        }
        if (at >= 0 && at < cells) {
            TReportCell& t = R.Cell(at, total);
            t.Text = QStringLiteral("合　计");
            t.HAlign = THAlign::Center;
            t.Fill = kTotalFill;
            applyFont(t, g.Font);
        }
    }
}

// Writes the layout from top to bottom, since each AppendLine adds the next printed line: title,
// header lines and grid bands in screen order, rule, page numbers. The band settings come last,
// when the data line is known.
void TFormPrintClass::BuildDefaultLayout()
{
    TReport& R = *report_;
    R.ClearLayout();
    const int title = R.AppendLine();
    {
        TReportCell& c = R.Cell(0, title);
        c.Text = PrintBaseCaption(form_.Caption);
        c.FontName = QStringLiteral("宋体");
        c.FontSize = 16;
        c.Bold = true;
        c.HAlign = THAlign::Center;
        c.VAlign = TVAlign::Center;
        R.SetLineHeight(title, 30);
    }
    const std::vector<TControlRow> list = BuildControlList();
    const TPenKind headerPen = mode_ == fmBill ? TPenKind::Solid : TPenKind::None;
    int lastRow = 0;
    int lastDataLine = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        // The list is sorted by row and rows count from 1, so a row is handled once, at its first
        // member, and the others are passed over here.
        if (list[i].Row <= lastRow)
            continue;
        lastRow = list[i].Row;
        const TPrintControl& first = form_.Controls[size_t(list[i].Control)];
        if (first.Kind == TPrintControlKind::Grid) {
            // Each grid overwrites lastDataLine, so with two grids the detail band below follows
            // the last one.
            addGridBand(form_.Grids[size_t(first.Grid)], lastDataLine);
            continue;
        }
        std::vector<int> members;
        for (const TControlRow& r : list)
            if (r.Row == lastRow)
                members.push_back(r.Control);
        const int line = R.AppendLine();
        R.SelectReportLine(line);
        R.SplitCells(int(members.size()));
        for (size_t k = 0; k < members.size(); ++k) {
            const TPrintControl& c = form_.Controls[size_t(members[k])];
            TReportCell& cell = R.Cell(int(k), line);
            applyFont(cell, c.Font);
            cell.HAlign = THAlign::Left;
            // A plain label prints its own words. Labels tagged 88 or 113 carry a value, as in
            // BuildMasterTable, so they are read from the master table like an edit field.
            if (c.Kind == TPrintControlKind::Label && c.Tag != 88 && c.Tag != 113) {
                cell.Text = c.Text;
                // The width grows with the text: a length of 10 gives 6 * 10 + 12 = 72.
                cell.Width = 6 * GbkLength(c.Text) + 12;
            } else {
                // FindCaptionLabel also names the fields of the master table, which is what makes
                // this reference meet its field.
                cell.Text = QStringLiteral("=主项数据.") + FindCaptionLabel(members[k]);
            }
            cell.SetAllBorders(headerPen == TPenKind::None ? 0 : 1, headerPen);
        }
    }

    const int rule = R.AppendLine();
    {
        TReportCell& c = R.Cell(0, rule);
        c.FontName = QStringLiteral("宋体");
        c.FontSize = 9;
        // The line has no text; its top border alone draws the rule.
        c.Borders[bsTop] = {1, TPenKind::Solid};
    }
    const int pageLine = R.AppendLine();
    R.SelectReportLine(pageLine);
    R.SplitCells(6);
    // The two numbers have cells of their own between the fixed words, because a cell starting
    // with = is a reference as a whole.
    const char* texts[6] = {"", "第", "=页码#", "页　共", "=总页数#", "页"};
    const int widths[6] = {0, 24, 30, 48, 30, 24};
    for (int k = 0; k < 6; ++k) {
        TReportCell& c = R.Cell(k, pageLine);
        c.FontName = QStringLiteral("宋体");
        c.FontSize = 9;
        c.SetAllBorders(0, TPenKind::None);
        c.Text = QString::fromUtf8(texts[k]);
        c.Width = widths[k];
        if (k == 2 || k == 4)
            c.HAlign = THAlign::Center;
    }

    TReportLayout& L = R.Layout();
    if (mode_ == fmInfo) {
        L.Style = TReportStyle::Label;
    } else {
        L.Style = TReportStyle::List;
        L.PageHead = 0;
        if (lastDataLine >= 0) {
            L.Detail = lastDataLine;
            L.ReportFoot = lastDataLine + 1;
        }
        L.DetailTable = QStringLiteral("明细数据");
    }
}

void TFormPrintClass::BuildBarcodeLayout()
{
    TReport& R = *report_;
    R.ClearLayout();
    R.Layout().Style = TReportStyle::Label;
    R.NewTable();
    const int line = R.AppendLine();
    R.SetMargins(1, 1, 1, 1);
    TReportCell& c = R.Cell(0, line);
    // BindTables builds no table of this name, so the caller has to pass it among its data sets.
    c.Text = QStringLiteral("=商品条码打印.商品条码");
    c.FontName = QStringLiteral("宋体");
    c.FontSize = 9;
    c.HAlign = THAlign::Center;
    c.VAlign = TVAlign::Center;
    c.SetAllBorders(0, TPenKind::None);
    c.Width = 178;
    c.Barcode = true;
    R.SetLineHeight(line, 82);
}
