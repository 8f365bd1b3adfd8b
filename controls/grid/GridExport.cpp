// Grid exports. The workbook keeps the cell types: numbers of the numeric columns as numbers,
// dates as dates, everything else as text, the header row as text.
#include "controls/grid/GridExport.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/FileUtils.h"
#include "core/util/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStringEncoder>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <xlsxwriter.h>
#include <zip.h>

// Writes a grid's visible columns to an xlsx, docx or HTML file and, through the three grid
// methods at the end, reports a failure or announces the finished file. The workbook and Word
// writers take their row count from ExportRowCount and build zip packages with libzip, while the
// HTML export writes all the grid's rows. For the workbook, styles are settled first, then the
// sheet is added before the shared texts, because both are generated only while zip_close reads
// them and the sheet fills the table that the second one prints. Progress and cancelling therefore
// also run inside zip_close. Plain text sheets that come from string lists take a separate route
// through libxlsxwriter.
TGridProgressHook& gridProgressHook();

namespace {

void cannotWrite(const QString& path)
{
    GridMessage(QStringLiteral("提示"), QStringLiteral("不能建立文件") + path, TGridMsgKind::Error);
}

// A row past the end counts as blank, so a caller may look one row ahead without a bounds check.
// Hidden columns are examined too: a row whose only text sits in a zero-width column is not blank.
bool rowBlank(const TStringExGrid& g, int r)
{
    if (r >= g.RowCount())
        return true;
    for (int c = 0; c < g.ColCount(); ++c)
        if (!(r == 0 ? QStringView(g.GetCells(c, 0)).trimmed() : g.CellView(c, r).trimmed()).isEmpty())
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

// Drops carriage returns, so a line break stored as CR LF goes out as a single LF.
QString cellText(const TStringExGrid& g, int c, int r)
{
    QString t = g.GetCells(c, r);
    t.remove(QLatin1Char('\r'));
    return t;
}

// A column beyond the grid's column definitions is treated as text, which keeps its cells out of
// the number and date handling.
TDataTypePro typeOf(const TStringExGrid& g, int c)
{
    return c < g.GridCols().Count() ? g.GridCol(c)->DataTypePro() : dpString;
}

// The range test relies on the numeric types standing next to each other in the enum, from
// dpInteger to dpTaxRate; a type inserted between them becomes numeric here.
bool numericType(TDataTypePro t) { return (t >= dpInteger && t <= dpTaxRate) || t == dpOrderNo; }

QString safeFileName(const QString& name) { return FileNamePart(name, QStringLiteral("表格")); }

QString xmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// Progress of a long export; none for a short one.
class Progress {
public:
    // Without a dialog, step() lets every row pass, so callers need not ask whether progress is
    // shown. With 1999 rows there is none; with 2000 there is one if progress is on.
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
        // Only every thousandth row touches the dialog, which keeps its cost low; a cancel is thus
        // noticed at the next multiple of 1000.
        if (!dlg_ || done % 1000 != 0)
            return true;
        // For a modal dialog Qt processes pending events inside setValue, and that is how a click
        // on the cancel button arrives during the loop. It has to come before the wasCanceled
        // query.
        dlg_->setValue(done);
        if (gridProgressHook())
            gridProgressHook()(*dlg_, done, total_);
        return !dlg_->wasCanceled();
    }

private:
    int total_;
    std::unique_ptr<QProgressDialog> dlg_;
};

// Ties the wait cursor to a scope. Qt keeps override cursors on a stack, so each set needs one
// restore, and the destructor provides it on every return path.
class CursorGuard {
public:
    CursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
};

// --- The workbook, written directly: the sheet's XML is made a block of rows at a time while
// the zip deflates it, so a large export holds neither its XML nor a temporary file, and each
// text goes once into the shared table.

constexpr int kXlsxMaxText = 32767; // the longest text a cell holds

// XML text in UTF-8: literals as they stand, numbers in their shortest exact form, texts escaped.
struct XmlOut {
    std::string s;
    // Takes the length from the array type and drops the terminating zero, with no escaping. A
    // partly filled char buffer would also match this overload and be appended with its unused
    // tail, so such a buffer must go through s.append with its length.
    template <size_t N>
    XmlOut& operator<<(const char (&literal)[N])
    {
        s.append(literal, N - 1);
        return *this;
    }
    XmlOut& operator<<(const std::string& t)
    {
        s += t;
        return *this;
    }
    // std::to_chars ignores the locale, so the decimal sign is a point as XML numbers require. The
    // 32 bytes hold the longest shortest-form double as well as a 64-bit integer.
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    XmlOut& operator<<(T v)
    {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        s.append(buf, size_t(res.ptr - buf));
        return *this;
    }
    // The only overload that escapes, so text from the grid must come in as a QStringView. It
    // encodes UTF-16 to UTF-8 straight into the buffer without a temporary QByteArray for each
    // cell.
    XmlOut& operator<<(QStringView t)
    {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < 0x80) {
                switch (c) {
                case u'&': s += "&amp;"; break;
                case u'<': s += "&lt;"; break;
                case u'>': s += "&gt;"; break;
                case u'"': s += "&quot;"; break;
                default: s += char(c);
                }
            } else if (c < 0x800) {
                s += char(0xC0 | (c >> 6));
                s += char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) {
                // The increment consumes the second half of the pair. D83D DE00 gives U+1F600 and
                // is written as F0 9F 98 80.
                const char32_t u = QChar::surrogateToUcs4(c, t[++i].unicode());
                s += char(0xF0 | (u >> 18));
                s += char(0x80 | ((u >> 12) & 0x3F));
                s += char(0x80 | ((u >> 6) & 0x3F));
                s += char(0x80 | (u & 0x3F));
            } else {
                // A surrogate without its partner has no UTF-8 form, so it becomes the replacement
                // character U+FFFD. An ordinary character such as U+4E2D yields E4 B8 AD.
                const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
                s += char(0xE0 | (v >> 12));
                s += char(0x80 | ((v >> 6) & 0x3F));
                s += char(0x80 | (v & 0x3F));
            }
        }
        return *this;
    }
};

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kSheetNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The sheet's serial day number of a date and time, with the sheet's leap day 1900-02-29.
double excelSerial(QDate d, QTime t)
{
    // Day 1 is 1900-01-01. 1900-02-28 gives 59 and 1900-03-01 gives 61, because the sheet's
    // calendar reserves 60 for the leap day that never existed. Noon adds 0.5; milliseconds are
    // dropped.
    const qint64 days = d.toJulianDay() - QDate(1899, 12, 31).toJulianDay() + (d >= QDate(1900, 3, 1) ? 1 : 0);
    return double(days) + (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

// Turns a zero-based column index into letters. This is base 26 without a zero digit, hence the
// subtraction of 1 in each round: 0 gives A, 25 gives Z, and 26 starts as 27, yields A, leaves 1
// and yields A again, so AA.
std::string columnLetters(int i)
{
    std::string s;
    for (++i; i > 0; i = (i - 1) / 26)
        s.insert(s.begin(), char('A' + (i - 1) % 26));
    return s;
}

// The cell styles: each a number format and bold or not, all with thin borders; style 0 is the
// sheet's default. Built-in formats go by their ids, the others are numbered from 164.
class XlsxStyles {
public:
    // Returns the style index for a cell's s attribute; asking again for the same format and
    // weight returns the same index. The result is at least 1, so callers can use 0 for "no
    // style".
    int add(const QString& code, bool bold = false)
    {
        int fmt = code == QLatin1String("General") ? 0 : code == QLatin1String("0") ? 1 : code == QLatin1String("0.00") ? 2 : -1;
        if (fmt < 0) {
            qsizetype i = custom_.indexOf(code);
            if (i < 0) {
                i = custom_.size();
                custom_ << code;
            }
            // Custom ids follow the order of first use, and xml() numbers them by the same rule:
            // the first custom code gets 164, the second 165.
            fmt = 164 + int(i);
        }
        const std::pair<int, bool> xf{fmt, bold};
        qsizetype i = xfs_.indexOf(xf);
        if (i < 0) {
            i = xfs_.size();
            xfs_ << xf;
        }
        // Shifted by one because xml() writes the default style ahead of the stored ones.
        return int(i) + 1;
    }
    // To be called after the last add(), since a style added later would be missing from the text
    // while cells already refer to its index.
    std::string xml() const
    {
        XmlOut x;
        x << kXmlHead << "<styleSheet xmlns=\"" << kSheetNs << "\">";
        if (!custom_.isEmpty()) {
            x << "<numFmts count=\"" << custom_.size() << "\">";
            for (int i = 0; i < custom_.size(); ++i)
                x << "<numFmt numFmtId=\"" << 164 + i << "\" formatCode=\"" << QStringView(custom_[i]) << "\"/>";
            x << "</numFmts>";
        }
        // Font 0 is regular and font 1 bold, so the bold flag doubles as the font id below. Border
        // 0 is empty and border 1 thin; only the default style uses the empty one.
        constexpr char font[] = "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
        x << "<fonts count=\"2\"><font>" << font << "<font><b/>" << font << "</fonts>"
          << "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
             "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border><border>"
             "<left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>"
             "<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          << "<cellXfs count=\"" << xfs_.size() + 1 << "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        for (const auto& [fmt, bold] : xfs_) {
            // The flag is cast to int because std::to_chars does not accept bool.
            x << "<xf numFmtId=\"" << fmt << "\" fontId=\"" << int(bold) << "\" fillId=\"0\" borderId=\"1\" xfId=\"0\"";
            if (fmt)
                x << " applyNumberFormat=\"1\"";
            if (bold)
                x << " applyFont=\"1\"";
            x << " applyBorder=\"1\"/>";
        }
        x << "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
             "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
        return x.s;
    }

private:
    QStringList custom_;
    QList<std::pair<int, bool>> xfs_; // (number format id, bold)
};

// The shared texts in the order of their first use, found by an open-addressed table of
// (hash, index + 1): a lookup compares texts only where the hashes agree.
class SharedStrings {
public:
    // Returns the zero-based position of the text in the table, adding it when new. The text is
    // copied on insertion, so the view only has to live through the call.
    int index(QStringView s)
    {
        ++uses_;
        // Keeps the table at most half full, so the probe loop below always meets an empty slot
        // and ends. The first call grows it from nothing to 1024 slots; the 513th distinct text
        // makes it 2048.
        if ((texts_.size() + 1) * 2 > qsizetype(slots_.size()))
            grow();
        const uint32_t h = uint32_t(qHash(s));
        // Works as a modulus because the slot count is a power of two.
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            // The high half holds the hash and the low half the index plus one. The plus one keeps
            // a used slot from being 0, the mark of an empty one, even for index 0 with hash 0.
            const uint64_t e = slots_[i];
            if (!e) {
                texts_ << s.toString();
                hashes_.push_back(h);
                slots_[i] = uint64_t(h) << 32 | uint64_t(texts_.size());
                return int(texts_.size()) - 1;
            }
            if (uint32_t(e >> 32) == h && texts_[qsizetype(uint32_t(e)) - 1] == s)
                return int(uint32_t(e)) - 1;
        }
    }
    // The table's XML in blocks: `next` is where the following block starts, -1 after the last.
    void block(XmlOut& x, qsizetype& next) const
    {
        if (next == 0)
            x << kXmlHead << "<sst xmlns=\"" << kSheetNs << "\" count=\"" << uses_ << "\" uniqueCount=\"" << texts_.size() << "\">";
        // XML readers may strip white space at the ends of a text unless xml:space tells them to
        // preserve it.
        const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
        for (const qsizetype end = qMin(texts_.size(), next + 4096); next < end; ++next) {
            const QString& t = texts_[next];
            x.s += !t.isEmpty() && (space(t.front()) || space(t.back())) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            // The length limit applies here and not in index(), so two texts that differ only
            // beyond it remain separate entries and the indices already handed out stay valid.
            x << QStringView(t).left(kXlsxMaxText) << "</t></si>";
        }
        if (next == texts_.size()) {
            x << "</sst>";
            next = -1;
        }
    }

private:
    void grow()
    {
        // Doubling keeps the size a power of two. The old slots are discarded and refilled from
        // the stored hashes; no texts are compared, since those in the table are already distinct.
        slots_.assign(qMax<size_t>(1024, slots_.size() * 2), 0);
        const size_t mask = slots_.size() - 1;
        for (size_t k = 0; k < hashes_.size(); ++k) {
            size_t i = hashes_[k] & mask;
            while (slots_[i])
                i = (i + 1) & mask;
            slots_[i] = uint64_t(hashes_[k]) << 32 | uint64_t(k + 1);
        }
    }
    QStringList texts_;
    std::vector<uint32_t> hashes_;
    std::vector<uint64_t> slots_;
    // Counts every reference, repeats included, for the count attribute; the size of texts_ gives
    // the number of distinct ones.
    qint64 uses_ = 0;
};

// A zip entry whose data is made as the zip reads it: `more` appends the next block, sets `done`
// with the last one, and returns false to fail the write.
struct LazyEntry {
    // Each call must append something or set done; otherwise the read loop would never end.
    std::function<bool(XmlOut& x, bool& done)> more;
    XmlOut buf;
    // Start of the bytes in buf not yet handed to the zip.
    size_t pos = 0;
    bool done = false;
    // Tells a failure of the producer itself from other zip errors, once zip_close has reported
    // one.
    bool failed = false;

    // The callback libzip drives during zip_close. The entry must stay at its address until then,
    // because libzip holds only the pointer. Opening does not rewind, so the data can be read
    // through once.
    static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* e = static_cast<LazyEntry*>(user);
        switch (cmd) {
        case ZIP_SOURCE_READ: {
            // Collects blocks until the request can be met in full or the data ends. Bytes already
            // delivered are removed before the next block is appended, so the buffer stays near
            // the size of one block plus one request.
            while (!e->done && e->buf.s.size() - e->pos < len) {
                e->buf.s.erase(0, e->pos);
                e->pos = 0;
                if (!e->more(e->buf, e->done)) {
                    e->failed = true;
                    return -1;
                }
            }
            // After the last block this is the remainder, and at the very end 0, which libzip
            // takes as the end of the data.
            const size_t n = qMin(size_t(len), e->buf.s.size() - e->pos);
            memcpy(data, e->buf.s.data() + e->pos, n);
            e->pos += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT:
            // Leaves every field unset, the size among them, as it is not known before the data
            // has been made.
            zip_stat_init(static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        // libzip asks for this after a command has returned -1; the two ints are its own error
        // code and the system error.
        case ZIP_SOURCE_ERROR: {
            int* err = static_cast<int*>(data);
            err[0] = ZIP_ER_INTERNAL;
            err[1] = 0;
            return 2 * sizeof(int);
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
        default:
            return -1;
        }
    }
};

// Adds the entry at deflate level 1: on the sheet's repetitive XML it takes half the time of the
// default level for a file about a third larger.
bool addZipEntry(zip_t* za, const char* name, zip_source_t* src)
{
    if (!src)
        return false;
    const zip_int64_t i = zip_file_add(za, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        // The archive owns the source only after a successful add; until then it has to be freed
        // here.
        zip_source_free(src);
        return false;
    }
    return zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 1) == 0;
}

// The zip does not copy the data, and the final 0 tells it not to free it either. The string must
// therefore outlive zip_close.
bool addZipText(zip_t* za, const char* name, const std::string& data)
{
    return addZipEntry(za, name, zip_source_buffer(za, data.data(), zip_uint64_t(data.size()), 0));
}

bool addZipLazy(zip_t* za, const char* name, LazyEntry& e)
{
    return addZipEntry(za, name, zip_source_function(za, &LazyEntry::callback, &e));
}

} // namespace

namespace gridexport {

int ExportRowCount(const TStringExGrid& g)
{
    int r = 0;
    bool prevBlank = false;
    for (int row = 0; row < g.RowCount(); ++row) {
        // The blank state of a row is carried over from the previous round's look ahead, so each
        // row is scanned only once.
        const bool blank = row == 0 ? rowBlank(g, 0) : prevBlank;
        const bool nextBlank = rowBlank(g, row + 1);
        // A blank row counts only when a filled one follows it, so blank rows at the end add
        // nothing: a header, two filled rows and three blank ones give 3.
        if (!blank || !nextBlank)
            ++r;
        prevBlank = nextBlank;
    }
    // Only the first R rows go out: the counted rows, whichever they are.
    return r;
}

QString DefaultExportPath(const QString& name, const QString& suffix)
{
    // An absolute path is kept as given and gets the suffix only if it has no extension at all.
    // Any other name is reduced to a file name in the workstation's Export folder, which is
    // created when needed; an ending such as .XLSX is recognised there despite its case.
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
    // The column format also covers cells that hold nothing yet, so something typed there later is
    // kept as text, leading zeros included.
    for (int c = 0; c < 256; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, text);
    const auto put = [&](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[c].toUtf8().constData(), text);
    };
    put(0, header);
    for (int r = 0; r < rows.size(); ++r)
        put(r + 1, rows[r]);
    // Closing is what writes the file, and it also frees the workbook with its sheet and format,
    // so none of them may be used afterwards.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// Settles styles and columns, registers producers for the sheet and the shared texts, then lets
// zip_close pull the data through them. Returns false when the file cannot be written or the user
// cancels. The grid is read during zip_close and must not change before it returns.
bool WriteXlsx(const TStringExGrid& g, const QString& path, const QString& sheetName, bool withProgress)
{
    const int rows = ExportRowCount(g);
    const std::vector<int> cols = exportCols(g);
    XlsxStyles styles;
    const int text = styles.add(QStringLiteral("General"));
    const int head = styles.add(QStringLiteral("General"), true);
    // Per column: its number style (its decimals, fixed when the column keeps trailing zeros)
    // when its cells are numbers, its date style when they are dates.
    struct Col {
        // The column's index in the grid; letters come from its position in the export, so hidden
        // columns leave no gaps. A style of 0 means the column has none of that kind.
        int grid, number = 0, date = 0;
        std::string letters;
    };
    std::vector<Col> out;
    for (size_t i = 0; i < cols.size(); ++i) {
        Col c{cols[i]};
        c.letters = columnLetters(int(i));
        const TDataTypePro type = typeOf(g, c.grid);
        if (numericType(type)) {
            int dec = 0;
            bool fixed = false;
            g.ColumnPattern(c.grid, dec, fixed);
            // Two fixed decimals give 0.00, three give 0.000. With optional decimals General shows
            // just the digits present. The repeated zeros are used only when dec is not 0, so the
            // pattern never ends in a bare point.
            c.number = styles.add(dec == 0 ? QStringLiteral("0")
                                  : fixed  ? QStringLiteral("0.") + QString(dec, QLatin1Char('0'))
                                           : QStringLiteral("General"));
        } else if (type == dpDate || type == dpDateTime) {
            c.date = styles.add(type == dpDate ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("yyyy-mm-dd hh:mm:ss"));
        }
        out.push_back(c);
    }

    SharedStrings shared;
    Progress progress(rows, withProgress);
    // The next row to write. It lives outside the producer because each call continues where the
    // previous one stopped.
    int row = 0;
    LazyEntry sheet;
    sheet.more = [&](XmlOut& x, bool& done) {
        if (row == 0) {
            // The opening part goes out once, with the first block. Three columns and five rows
            // give the range A1:C5; without rows or columns it stays A1.
            x << kXmlHead << "<worksheet xmlns=\"" << kSheetNs << "\" xmlns:r=\"" << kRelNs << "\"><dimension ref=\"A1";
            if (rows > 0 && !out.empty())
                x << ":" << out.back().letters << rows;
            x << "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                 "<sheetFormatPr defaultRowHeight=\"15\"/>";
            if (!out.empty()) {
                x << "<cols>";
                for (size_t i = 0; i < out.size(); ++i) {
                    // Pixels to the sheet's character widths: 7 pixels a character, 5 of padding.
                    const int px = qMax(12, g.GetColWidths(out[i].grid));
                    // Rounded down to 1/256 of a character: 75 pixels give 2742.86 / 256ths, cut
                    // to 2742, so 10.7109375. Columns narrower than 12 pixels are written as 12.
                    x << "<col min=\"" << i + 1 << "\" max=\"" << i + 1 << "\" width=\"" << std::floor(px * 256.0 / 7) / 256
                      << "\" customWidth=\"1\"/>";
                }
                x << "</cols>";
            }
            x << "<sheetData>";
        }
        // Declared outside the loops because the view t may point into it until the cell is
        // finished.
        QString clean;
        for (const int end = qMin(rows, row + 256); row < end; ++row) {
            char ref[16];
            // The row number is the same for all cells of a row, so it is turned into digits once
            // and appended to each column's letters, as in B12.
            const size_t refLen = size_t(std::to_chars(ref, ref + sizeof ref, row + 1).ptr - ref);
            x << "<row r=\"" << row + 1 << "\">";
            for (const Col& c : out) {
                // The header row's captions are no texts of the cell store.
                const QString caption = row == 0 ? g.GetCells(c.grid, 0) : QString();
                // Data cells are viewed in place, without a copy; a caption comes as a QString and
                // needs the named variable above to keep the view valid.
                QStringView t = row == 0 ? QStringView(caption) : g.CellView(c.grid, row);
                if (t.contains(u'\r')) {
                    clean = t.toString().remove(u'\r');
                    t = clean;
                }
                x << "<c r=\"" << c.letters;
                // Appended by length, as the buffer has no terminating zero and is only partly
                // filled.
                x.s.append(ref, refLen);
                x << "\" s=\"";
                double v = 0;
                QDate d;
                QTime tm;
                // An empty cell is still written, without a value, so that it gets its border.
                if (t.isEmpty()) {
                    x << (row == 0 ? head : text) << "\"/>";
                    continue;
                }
                // The column type alone does not decide: a text that does not parse, such as a
                // note in an amount column, falls through to the shared texts. The row test keeps
                // a caption like 2024 a text.
                if (row > 0 && c.number && gridnum::textToFloat(t, v)) {
                    x << c.number;
                } else if (row > 0 && c.date && TCustomExGrid::ParseDateTimeParts(t.toString(), d, tm) && d.year() >= 1900) {
                    x << c.date;
                    // The year test in the condition above keeps out dates before day 1 of the
                    // sheet's calendar; those are written as text.
                    v = excelSerial(d, tm);
                } else {
                    // With t="s" the value is an index into the shared table, not the text itself.
                    x << (row == 0 ? head : text) << "\" t=\"s\"><v>" << shared.index(t) << "</v></c>";
                    continue;
                }
                x << "\"><v>" << v << "</v></c>";
            }
            x << "</row>";
            // Returning false makes the zip's read fail, which in turn makes zip_close fail; this
            // is the way a cancel leaves the export.
            if (!progress.step(row + 1))
                return false;
        }
        // Also true in the first call when there are no rows, so an empty grid gives a complete
        // sheet.
        if (row == rows) {
            x << "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                 "footer=\"0.3\"/></worksheet>";
            done = true;
        }
        return true;
    };
    qsizetype nextShared = 0;
    LazyEntry strings;
    strings.more = [&](XmlOut& x, bool& done) {
        // The table is complete once the sheet is written: the zip writes its entries in order.
        if (!sheet.done)
            return false;
        // Sets nextShared to -1 with the final block, and that ends the entry.
        shared.block(x, nextShared);
        done = nextShared < 0;
        return true;
    };

    QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    // These characters are not allowed in a sheet name. The length limit of 31 characters is
    // applied where the name is written.
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    XmlOut workbook, types, rels, bookRels;
    workbook << kXmlHead << "<workbook xmlns=\"" << kSheetNs << "\" xmlns:r=\"" << kRelNs
             << "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" << QStringView(name).left(31)
             << "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    constexpr char kTypeBase[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    types << kXmlHead << "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          << "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          << "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          << "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" << kTypeBase << "sheet.main+xml\"/>"
          << "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" << kTypeBase << "worksheet+xml\"/>"
          << "<Override PartName=\"/xl/styles.xml\" ContentType=\"" << kTypeBase << "styles+xml\"/>"
          << "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" << kTypeBase << "sharedStrings+xml\"/></Types>";
    constexpr char kRels[] = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    rels << kXmlHead << kRels << "<Relationship Id=\"rId1\" Type=\"" << kRelNs
         << "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    bookRels << kXmlHead << kRels;
    int id = 0;
    // Each piece is spliced into the middle of a tag: it ends the Type value, closes its quote and
    // begins the Target. The worksheet must come first, because the workbook part refers to it as
    // rId1.
    for (const char* part : {"worksheet\" Target=\"worksheets/sheet1.xml", "styles\" Target=\"styles.xml",
                             "sharedStrings\" Target=\"sharedStrings.xml"}) {
        bookRels << "<Relationship Id=\"rId" << ++id << "\" Type=\"" << kRelNs << "/";
        bookRels.s += part;
        bookRels << "\"/>";
    }
    bookRels << "</Relationships>";
    // Kept in a variable of its own because the zip reads it only at zip_close; a temporary would
    // be gone by then.
    const std::string stylesXml = styles.xml();

    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    // Nothing is compressed yet, these calls only register the sources. The sheet has to precede
    // the shared texts, whose producer fails if the sheet is not finished.
    const bool added = addZipText(za, "[Content_Types].xml", types.s) && addZipText(za, "_rels/.rels", rels.s) &&
                       addZipText(za, "xl/workbook.xml", workbook.s) && addZipText(za, "xl/_rels/workbook.xml.rels", bookRels.s) &&
                       addZipText(za, "xl/styles.xml", stylesXml) && addZipLazy(za, "xl/worksheets/sheet1.xml", sheet) &&
                       addZipLazy(za, "xl/sharedStrings.xml", strings);
    // All the work happens in zip_close. When it fails the archive is still open, so it has to be
    // discarded, just as after a failed add.
    if (!added || zip_close(za) != 0) {
        zip_discard(za);
        // A cancelled export leaves no file behind.
        if (sheet.failed)
            QFile::remove(path);
        return false;
    }
    return true;
}

// Builds the whole document in memory as one table and stores it with the two parts that a Word
// package needs to be opened. Columns and row count follow the same rules as the workbook, but
// every cell goes out as text.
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
    // Widths are in twentieths of a point; at 96 dots per inch a pixel is 15 of them, so 80 pixels
    // become 1200.
    for (int c : cols)
        body += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(qMax(1, g.GetColWidths(c)) * 15);
    body += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("<w:tr>");
        for (int c : cols) {
            // Columns without a definition are left aligned, which needs no paragraph property.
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
    // The zip reads these arrays in place when it is closed, so they must live until the end of
    // the method.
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
    // In the same order as the parts above, since both are addressed by one index.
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

// Returns the path written, or an empty string after a failure or a cancel. Without a file name
// the caption of the parent form names the file.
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

// Like the Excel export, but without a progress dialog, so it cannot be cancelled. The title
// serves only as the file name and does not appear in the document.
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

// Uses the file name exactly as given, with no default folder or extension. The page is assembled
// in memory and written in one go, and blank rows at the end of the grid are included.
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
    // A grid without fixed rows gets no caption line; its row 0 then goes out as data in the loop
    // below.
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
    // QFile buffers its output, so a full disk may show only at the flush; that is why its result
    // counts as well as the byte counts.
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
