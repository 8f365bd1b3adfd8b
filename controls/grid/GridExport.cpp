// Grid exports. The workbook keeps the cell types: numbers of the numeric columns as numbers,
// dates as dates, everything else as text, the header row as text.
#include "controls/grid/GridExport.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStringEncoder>
#include <map>
#include <memory>
#include <xlsxwriter.h>
#include <zip.h>

TGridProgressHook& gridProgressHook();

namespace {

void cannotWrite(const QString& path)
{
    GridMessage(QStringLiteral("提示"), QStringLiteral("不能建立文件") + path, TGridMsgKind::Error);
}

bool rowBlank(const TStringExGrid& g, int r)
{
    if (r >= g.RowCount())
        return true;
    for (int c = 0; c < g.ColCount(); ++c)
        if (!g.GetCells(c, r).trimmed().isEmpty())
            return false;
    return true;
}

// Visible columns in position order (hidden ones sit at the end, but are never exported).
std::vector<int> exportCols(const TStringExGrid& g)
{
    std::vector<int> cols;
    for (int c = 0; c < g.ColCount(); ++c)
        if (g.GetColWidths(c) > 0)
            cols.push_back(c);
    return cols;
}

QString cellText(const TStringExGrid& g, int c, int r)
{
    QString t = g.GetCells(c, r);
    t.remove(QLatin1Char('\r'));
    return t;
}

TDataTypePro typeOf(const TStringExGrid& g, int c)
{
    return c < g.GridCols().Count() ? g.GridCol(c)->DataTypePro() : dpString;
}

bool numericType(TDataTypePro t) { return (t >= dpInteger && t <= dpTaxRate) || t == dpOrderNo; }

QString safeFileName(QString name)
{
    for (QChar& ch : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("表格") : name;
}

QString xmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// Progress of a long export; none for a short one.
class Progress {
public:
    Progress(int total, bool on) : total_(total)
    {
        if (!on || total < 2000)
            return;
        dlg_ = std::make_unique<QProgressDialog>(QStringLiteral("正在导出表格数据..."), QStringLiteral("取消"), 0, total);
        dlg_->setWindowModality(Qt::ApplicationModal);
        dlg_->setMinimumDuration(500);
    }
    // False once the user cancelled.
    bool step(int done)
    {
        if (!dlg_ || done % 1000 != 0)
            return true;
        dlg_->setValue(done);
        if (gridProgressHook())
            gridProgressHook()(*dlg_, done, total_);
        return !dlg_->wasCanceled();
    }

private:
    int total_;
    std::unique_ptr<QProgressDialog> dlg_;
};

class CursorGuard {
public:
    CursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace gridexport {

int ExportRowCount(const TStringExGrid& g)
{
    int r = 0;
    bool prevBlank = false;
    for (int row = 0; row < g.RowCount(); ++row) {
        const bool blank = row == 0 ? rowBlank(g, 0) : prevBlank;
        const bool nextBlank = rowBlank(g, row + 1);
        if (!blank || !nextBlank)
            ++r;
        prevBlank = nextBlank;
    }
    // Only the first R rows go out: the counted rows, whichever they are.
    return r;
}

QString DefaultExportPath(const QString& name, const QString& suffix)
{
    QFileInfo fi(name);
    if (fi.isAbsolute())
        return fi.suffix().isEmpty() ? name + suffix : name;
    const QString dir = GetWorkstationFolder() + QStringLiteral("Export/");
    QDir().mkpath(dir);
    QString base = safeFileName(name);
    if (!base.endsWith(suffix, Qt::CaseInsensitive))
        base += suffix;
    return dir + base;
}

bool WriteTextSheet(const QString& path, const QStringList& header, const QList<QStringList>& rows)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    for (int c = 0; c < 256; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, text);
    const auto put = [&](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[c].toUtf8().constData(), text);
    };
    put(0, header);
    for (int r = 0; r < rows.size(); ++r)
        put(r + 1, rows[r]);
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool WriteXlsx(const TStringExGrid& g, const QString& path, const QString& sheetName, bool withProgress)
{
    const int rows = ExportRowCount(g);
    const std::vector<int> cols = exportCols(g);
    const QByteArray file = QFile::encodeName(path);
    // A large export streams its rows to disk instead of holding every cell in memory; the
    // texts then stand in the cells rather than in a shared table.
    lxw_workbook_options options{};
    options.constant_memory = rows > 20000 ? 1 : 0;
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        return false;
    QString sheet = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    for (QChar& ch : sheet)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    const QByteArray sheetUtf8 = sheet.left(31).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetUtf8.constData());
    lxw_format* text = workbook_add_format(wb);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* head = workbook_add_format(wb);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bold(head);
    lxw_format* date = workbook_add_format(wb);
    format_set_border(date, LXW_BORDER_THIN);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_border(dateTime, LXW_BORDER_THIN);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    // One number format per column: its decimals, fixed when the column keeps trailing zeros.
    std::vector<lxw_format*> numFmt(cols.size(), nullptr);
    std::map<QString, lxw_format*> byPattern;
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = cols[i];
        if (!numericType(typeOf(g, c)))
            continue;
        int dec = 0;
        bool fixed = false;
        g.ColumnPattern(c, dec, fixed);
        QString pattern = QStringLiteral("0");
        if (dec > 0)
            pattern += QLatin1Char('.') + QString(dec, fixed ? QLatin1Char('0') : QLatin1Char('#'));
        if (!fixed && dec > 0)
            pattern = QStringLiteral("General");
        auto it = byPattern.find(pattern);
        if (it == byPattern.end()) {
            lxw_format* f = workbook_add_format(wb);
            format_set_border(f, LXW_BORDER_THIN);
            format_set_num_format(f, pattern.toUtf8().constData());
            it = byPattern.emplace(pattern, f).first;
        }
        numFmt[i] = it->second;
        (void)fixed;
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        // Pixels to the sheet's character widths (7 pixels a character, 5 of padding).
        const double chars = qMax(1.0, (g.GetColWidths(cols[i]) - 5) / 7.0);
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), chars, nullptr);
    }
    Progress progress(rows, withProgress);
    bool cancelled = false;
    QByteArray utf8;
    for (int r = 0; r < rows && !cancelled; ++r) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const QString t = cellText(g, c, r);
            const lxw_row_t xr = lxw_row_t(r);
            const lxw_col_t xc = lxw_col_t(i);
            if (r == 0) {
                utf8 = t.toUtf8();
                worksheet_write_string(ws, xr, xc, utf8.constData(), head);
                continue;
            }
            if (t.isEmpty()) {
                worksheet_write_blank(ws, xr, xc, text);
                continue;
            }
            const TDataTypePro type = typeOf(g, c);
            double v = 0;
            if (numFmt[i] && gridnum::textToFloat(t, v)) {
                worksheet_write_number(ws, xr, xc, v, numFmt[i]);
                continue;
            }
            QDate d;
            QTime tm;
            if ((type == dpDate || type == dpDateTime) && TCustomExGrid::ParseDateTimeParts(t, d, tm) && d.year() >= 1900) {
                lxw_datetime x{d.year(), d.month(), d.day(), tm.hour(), tm.minute(), double(tm.second())};
                worksheet_write_datetime(ws, xr, xc, &x, type == dpDate ? date : dateTime);
                continue;
            }
            utf8 = t.toUtf8();
            worksheet_write_string(ws, xr, xc, utf8.constData(), text);
        }
        cancelled = !progress.step(r + 1);
    }
    const lxw_error err = workbook_close(wb);
    if (cancelled) {
        QFile::remove(path);
        return false;
    }
    return err == LXW_NO_ERROR;
}

bool WriteDocx(const TStringExGrid& g, const QString& path)
{
    const int rows = ExportRowCount(g);
    const std::vector<int> cols = exportCols(g);
    QString body;
    body += QStringLiteral(
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" "
        "w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV "
        "w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tblGrid>");
    for (int c : cols)
        body += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(qMax(1, g.GetColWidths(c)) * 15);
    body += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("<w:tr>");
        for (int c : cols) {
            const TAlignment a = c < g.GridCols().Count() ? g.GridCol(c)->Alignment : taLeftJustify;
            body += QStringLiteral("<w:tc><w:p>");
            if (a == taRightJustify)
                body += QStringLiteral("<w:pPr><w:jc w:val=\"right\"/></w:pPr>");
            else if (a == taCenter)
                body += QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>");
            body += QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + xmlEscape(cellText(g, c, r)) +
                    QStringLiteral("</w:t></w:r></w:p></w:tc>");
        }
        body += QStringLiteral("</w:tr>");
    }
    body += QStringLiteral("</w:tbl>");
    const QByteArray parts[3] = {
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                          "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                          "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"),
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"),
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                        "<w:body>") +
         body + QStringLiteral("<w:p/></w:body></w:document>"))
            .toUtf8()};
    const char* const names[3] = {"[Content_Types].xml", "_rels/.rels", "word/document.xml"};
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (int i = 0; i < 3; ++i) {
        zip_source_t* src = zip_source_buffer(za, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
        if (!src || zip_file_add(za, names[i], src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

} // namespace gridexport

QString TStringExGrid::ExportToExcel(const QString& fileName, const QString& sheetName)
{
    CursorGuard cursor;
    const QString path = gridexport::DefaultExportPath(fileName.isEmpty() ? ParentFormCaption() : fileName,
                                                       QStringLiteral(".xlsx"));
    if (!gridexport::WriteXlsx(*this, path, sheetName, true)) {
        cannotWrite(path);
        return QString();
    }
    AnnounceExportedFile(path, QStringLiteral("没有找到Excel，请确认是否正确安装Excel！"));
    return path;
}

QString TStringExGrid::ExportToWord(const QString& title)
{
    CursorGuard cursor;
    const QString path =
        gridexport::DefaultExportPath(title.isEmpty() ? ParentFormCaption() : title, QStringLiteral(".docx"));
    if (!gridexport::WriteDocx(*this, path)) {
        cannotWrite(path);
        return QString();
    }
    AnnounceExportedFile(path, QStringLiteral("Word OLE server not found"));
    return path;
}

bool TStringExGrid::ExportToHtml(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        cannotWrite(fileName);
        return false;
    }
    const std::vector<int> cols = exportCols(*this);
    QString out;
    auto line = [&out](const QString& s) { out += s + QStringLiteral("\r\n"); };
    line(QStringLiteral("<HTML>"));
    line(QStringLiteral("<HEAD>"));
    line(QStringLiteral("<B><FONT SIZE=5><P>标题：导出表格数据</P></B></FONT>"));
    line(QStringLiteral("</HEAD>"));
    line(QStringLiteral("<BODY>"));
    line(QStringLiteral("<TABLE CELLSPACING=0 BORDER=1 CELLPADDING=1 WIDTH= 100%>"));
    line(QStringLiteral("<TR>"));
    line(QStringLiteral("<FONT><FONT FACE=\"宋体\" SIZE=3>"));
    if (FixedRows() > 0)
        for (int c : cols) {
            const QString t = GetCells(c, 0);
            line(QStringLiteral("<TD VALIGN=\"TOP\" height=\"23\" bgcolor=\"#CCCCFF\" ><B><P>") +
                 (t.isEmpty() ? QStringLiteral("&nbsp;") : t) + QStringLiteral("</P></B></TD>"));
        }
    line(QStringLiteral("</TR>"));
    for (int r = FixedRows(); r < RowCount(); ++r) {
        line(QStringLiteral("<TR>"));
        for (int c : cols) {
            line(QStringLiteral("<TD VALIGN=\"TOP\">"));
            line(QStringLiteral("<P>") + GetCells(c, r) + QStringLiteral("</TD>"));
        }
        line(QStringLiteral("</TR>"));
    }
    line(QStringLiteral("</FONT>"));
    line(QStringLiteral("</TABLE>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    // UTF-8 with a byte-order mark, so that a browser reads the Chinese texts without a charset tag.
    const QByteArray bytes = out.toUtf8();
    const bool written = f.write("\xEF\xBB\xBF") == 3 && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!written) {
        cannotWrite(fileName);
        return false;
    }
    if (!QFile::exists(fileName)) {
        GridMessage(QStringLiteral("提示"), QStringLiteral("错误:没有找到文件"), TGridMsgKind::Error);
        return false;
    }
    AnnounceExportedFile(fileName, QStringLiteral("执行") + fileName + QStringLiteral("出错！"));
    return true;
}
