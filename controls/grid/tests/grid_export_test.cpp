// Exports: the workbook read back cell by cell with its types, the Word table, the HTML lines.
#include "GridToolsFixture.h"
#include "controls/grid/GridExport.h"
#include "core/util/XlsxSheet.h"

#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMainWindow>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <zip.h>

namespace {

// Gives the unpacked bytes of one entry of a zip archive, or an empty array when the archive
// cannot be opened or has no such entry. A caller that needs the entry to exist must check for
// empty.
QByteArray zipEntry(const QString& path, const char* name)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(za, name, 0)) {
        char buf[65536];
        zip_int64_t n;
        // zip_fread returns 0 at the end and a negative number on failure; both end the loop, and
        // what was read so far is returned.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(za);
    return out;
}

// A cell as the tests compare it. The style is an index into the workbook's own formats, so it
// says something only when set against the style of another cell in the same file.
struct Cell {
    QString type;  // "s" text, "n" number
    QString value;
    int style = 0;
};

// Cells of the first sheet by reference ("B3"), strings resolved through the shared table.
std::map<QString, Cell> readSheet(const QString& path, QStringList* widths = nullptr)
{
    QStringList shared;
    // The shared strings are read first, because the cells of the sheet refer to them by position.
    QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
    QString cur;
    bool inSi = false;
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == QLatin1String("si")) {
            inSi = true;
            cur.clear();
        } else if (ss.isStartElement() && ss.name() == QLatin1String("t") && inSi)
            cur += ss.readElementText();
        else if (ss.isEndElement() && ss.name() == QLatin1String("si")) {
            shared << cur;
            inSi = false;
        }
    }
    std::map<QString, Cell> cells;
    QXmlStreamReader x(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    Cell c;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // Widths are gathered only for a caller that passed a list, one entry for each col element
        // in file order.
        if (x.name() == QLatin1String("col") && widths)
            *widths << x.attributes().value(QLatin1String("width")).toString();
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            c = Cell();
            // In the sheet format a cell without a type attribute is a number, so an empty cell is
            // also reported as n.
            c.type = x.attributes().hasAttribute(QLatin1String("t")) ? x.attributes().value(QLatin1String("t")).toString()
                                                                      : QStringLiteral("n");
            c.style = x.attributes().value(QLatin1String("s")).toInt();
            // The cell is stored before its value is seen, so one that is empty but present can be
            // told from one that was not written.
            cells[ref] = c;
        } else if (x.name() == QLatin1String("t") && cells[ref].type == QLatin1String("inlineStr")) {
            // Text held inside the cell is reported as s, like shared text, so the tests do not
            // depend on which of the two forms the writer chose.
            cells[ref].value = x.readElementText();
            cells[ref].type = QStringLiteral("s");
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // For shared text the v element holds a position in the list: 0 means its first
            // string. A position outside the list gives an empty string.
            cells[ref].value = cells[ref].type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

} // namespace

class GridExport : public GridToolsFixture {
protected:
    void SetUp() override
    {
        GridToolsFixture::SetUp();
        define({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("内部"), QStringLiteral("数量"),
                QStringLiteral("日期"), QStringLiteral("条码")},
               {{"001", "机油滤清器", "x", "12.5", "2024-03-05", "6901234"},
                {"002", "刹车片\r", "y", "abc", "", "007"},
                {"", "", "", "", "", ""},
                {"", "", "", "", "", ""},
                {"004", "被截掉", "", "1", "", ""}});
        // The types are set while the column numbers still match define(). HideCol moves 内部 to the
        // end, which makes 数量 column 2 from then on.
        grid->GridCol(3)->SetDataTypePro(dpQuantity);
        grid->GridCol(4)->SetDataTypePro(dpDate);
        grid->GridCol(5)->SetDataTypePro(dpCode);
        grid->HideCol(2);
    }
};

// A report window inside the program's frame names its file, not the frame's title.
TEST_F(GridExport, AReportInTheFrameIsExportedUnderItsOwnCaption)
{
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("驿车宝汽修管理系统"));
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    // addSubWindow makes the sub-window the owner of the form, so the fixture has to release it or
    // it would be destroyed twice.
    QMdiSubWindow* sub = area->addSubWindow(form.release());
    sub->show();
    const struct {
        const char* suffix;
        QString (*run)(TStringExGrid&);
    } exports[] = {{".xlsx", [](TStringExGrid& g) { return g.ExportToExcel(); }},
                   {".docx", [](TStringExGrid& g) { return g.ExportToWord(); }}};
    for (const auto& e : exports) {
        const QString path = e.run(*grid);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/Export/销售单【新增】") + QLatin1String(e.suffix))) << path.toStdString();
    }
    // This takes the form down as well, which is why it comes after the last export.
    delete sub;
}

TEST_F(GridExport, WorkbookKeepsTypesCaptionsAndVisibleColumns)
{
    const QString path = grid->ExportToExcel();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Export/销售单【新增】.xlsx"))) << path.toStdString();
    EXPECT_EQ(opened, QStringList{path});
    QStringList widths;
    const auto cells = readSheet(path, &widths);
    struct Expect {
        const char* ref;
        const char* type;
        const char* value;
    };
    // 12.5 and the date become numbers, 2024-03-05 being day 45356 of the sheet. abc stays text
    // although its column holds quantities, the codes 001 and 007 keep their zeros, and 刹车片 loses
    // its trailing carriage return.
    const Expect expected[] = {
        {"A1", "s", "编号"}, {"B1", "s", "名称"}, {"C1", "s", "数量"}, {"D1", "s", "日期"}, {"E1", "s", "条码"},
        {"A2", "s", "001"},  {"B2", "s", "机油滤清器"}, {"C2", "n", "12.5"}, {"D2", "n", "45356"}, {"E2", "s", "6901234"},
        {"A3", "s", "002"},  {"B3", "s", "刹车片"},     {"C3", "s", "abc"},  {"E3", "s", "007"},
    };
    for (const Expect& e : expected) {
        auto it = cells.find(QString::fromUtf8(e.ref));
        ASSERT_NE(it, cells.end()) << e.ref;
        EXPECT_EQ(it->second.type, QString::fromUtf8(e.type)) << e.ref;
        EXPECT_EQ(it->second.value, QString::fromUtf8(e.value)) << e.ref;
    }
    // Both cells are plain numbers, so only the style can make one of them show as a date.
    EXPECT_NE(cells.at(QStringLiteral("D2")).style, cells.at(QStringLiteral("C2")).style);  // a date format
    for (const auto& [ref, c] : cells) {
        EXPECT_FALSE(ref.startsWith(QLatin1Char('F'))) << "hidden column exported: " << ref.toStdString();
        EXPECT_FALSE(c.value.contains(QStringLiteral("x")) && ref.startsWith(QLatin1Char('C')));
        EXPECT_NE(c.value, QStringLiteral("被截掉"));  // after two blank rows
    }
    // Rows A, blank, blank, B: header and three rows, B left out.
    EXPECT_EQ(gridexport::ExportRowCount(*grid), 5);
    EXPECT_TRUE(cells.count(QStringLiteral("A5")));
    EXPECT_FALSE(cells.count(QStringLiteral("A6")));
    // The widths cover the five visible columns, so the hidden one leaves none behind.
    ASSERT_EQ(widths.size(), 5);
}

TEST_F(GridExport, LargeWorkbookStreamsTheSameTypedCells)
{
    // Numbering every row also fills the two blank ones, which would otherwise end the export
    // early.
    grid->SetRowCount(25001);
    for (int r = 1; r <= 25000; ++r) {
        grid->SetCells(0, r, QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')));
        grid->SetCells(2, r, QString::number(r) + QStringLiteral(".25"));  // 数量: the hidden column went to the end
    }
    const QString path = grid->ExportToExcel(QStringLiteral("大表"));
    ASSERT_FALSE(path.isEmpty());
    const auto cells = readSheet(path);
    // D2 and B3 still come from the fixture's data, since the loop writes only columns 0 and 2.
    // Grid row 25000 lands in sheet row 25001, below the header.
    const std::pair<const char*, std::pair<const char*, const char*>> expected[] = {
        {"A1", {"s", "编号"}}, {"A2", {"s", "00001"}}, {"C2", {"n", "1.25"}}, {"D2", {"n", "45356"}},
        {"A25001", {"s", "25000"}}, {"C25001", {"n", "25000.25"}}, {"B3", {"s", "刹车片"}}};
    for (const auto& [ref, tv] : expected) {
        auto it = cells.find(QString::fromUtf8(ref));
        ASSERT_NE(it, cells.end()) << ref;
        EXPECT_EQ(it->second.type, QString::fromUtf8(tv.first)) << ref;
        EXPECT_EQ(it->second.value, QString::fromUtf8(tv.second)) << ref;
    }
}

// Texts to escape, with outer spaces, used twice or outside the basic plane; numbers; the dates
// around the sheet's leap day 1900-02-29 and a time of day; empty cells. Read back by the
// cells with their types and by the import's reader.
TEST_F(GridExport, WorkbookCellsOfEveryShapeReadBack)
{
    define({QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("日期"), QStringLiteral("时间")},
           {{"A&B <C> \"D\"", "-0.5", "1900-02-28", "2024-03-05 12:30:15"},
            {" 前后空格 ", "abc", "1900-03-01", "2024-03-05"},
            {"𠀀扩展字", "", "1899-12-31", ""},
            {"A&B <C> \"D\"", " 3 ", "", ""}});
    grid->GridCol(1)->SetDataTypePro(dpQuantity);
    grid->GridCol(2)->SetDataTypePro(dpDate);
    grid->GridCol(3)->SetDataTypePro(dpDateTime);
    const QString path = home.path() + QStringLiteral("/shapes.xlsx");
    ASSERT_TRUE(gridexport::WriteXlsx(*grid, path, QStringLiteral("A&B"), false));
    const auto cells = readSheet(path);
    // The time of day is a fraction of a day: 12:30:15 is 45015 seconds, and 45015 / 86400 is
    // about 0.521.
    const double noon = 45356 + (12 * 3600 + 30 * 60 + 15) / 86400.0;
    // The sheet counts a 29 February 1900 as day 60, so 28 February is 59 and 1 March is 61. The
    // date before 1900 stays text, and the 3 between spaces becomes a number.
    const struct {
        const char* ref;
        const char* type;
        const char* value; // a number compared as a number
    } expected[] = {
        {"A2", "s", "A&B <C> \"D\""}, {"B2", "n", "-0.5"}, {"C2", "n", "59"},          {"D2", "n", nullptr},
        {"A3", "s", " 前后空格 "},      {"B3", "s", "abc"},  {"C3", "n", "61"},          {"D3", "n", "45356"},
        {"A4", "s", "𠀀扩展字"},        {"B4", "n", ""},     {"C4", "s", "1899-12-31"}, {"D4", "n", ""},
        {"A5", "s", "A&B <C> \"D\""}, {"B5", "n", "3"},    {"C5", "n", ""},
    };
    for (const auto& e : expected) {
        auto it = cells.find(QString::fromUtf8(e.ref));
        ASSERT_NE(it, cells.end()) << e.ref;
        EXPECT_EQ(it->second.type, QString::fromUtf8(e.type)) << e.ref;
        // A null value marks the date with a time; its fraction has no exact decimal text, so it
        // is compared within a tolerance.
        if (e.value)
            EXPECT_EQ(it->second.value, QString::fromUtf8(e.value)) << e.ref;
        else
            EXPECT_NEAR(it->second.value.toDouble(), noon, 1e-9) << e.ref;
    }
    // Empty cells keep the bordered text style; dates and times have formats of their own.
    EXPECT_EQ(cells.at(QStringLiteral("B4")).style, cells.at(QStringLiteral("A4")).style);
    EXPECT_NE(cells.at(QStringLiteral("C2")).style, cells.at(QStringLiteral("A2")).style);
    EXPECT_NE(cells.at(QStringLiteral("D2")).style, cells.at(QStringLiteral("C2")).style);
    const QString table = QString::fromUtf8(zipEntry(path, "xl/sharedStrings.xml"));
    // The text stands in A2 and A5 but may appear only once in the table, with its special
    // characters escaped.
    EXPECT_EQ(table.count(QStringLiteral("A&amp;B &lt;C&gt;")), 1) << "a text used twice is shared";
    // Without the preserve attribute a reader may drop the outer spaces.
    EXPECT_TRUE(table.contains(QStringLiteral("<t xml:space=\"preserve\"> 前后空格 </t>")));

    QList<QStringList> rows;
    // Finding the sheet by the name A&B also shows that the name was escaped properly in the
    // workbook.
    ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("A&B"), rows));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], (QStringList{"名称", "数量", "日期", "时间"}));
    // This reader returns the stored numbers and not formatted dates, so 1900-03-01 comes back as
    // 61.
    EXPECT_EQ(rows[2], (QStringList{" 前后空格 ", "abc", "61", "45356"}));
    EXPECT_EQ(rows[3].mid(0, 3), (QStringList{"𠀀扩展字", "", "1899-12-31"}));
    EXPECT_EQ(rows[4], (QStringList{"A&B <C> \"D\"", "3", "", ""}));
}

TEST_F(GridExport, LongExportCanBeCancelled)
{
    grid->SetRowCount(5001);
    for (int r = 1; r <= 5000; ++r)
        grid->SetCells(0, r, QString::number(r));
    int steps = 0;
    // The total of 5001 counts the header with the 5000 rows. Cancelling from inside the hook must
    // end the export, so the number of steps has to stop at 2.
    SetGridProgressHook([&](QProgressDialog& d, int done, int total) {
        EXPECT_EQ(total, 5001);
        ++steps;
        if (done >= 2000)
            d.cancel();
    });
    EXPECT_TRUE(grid->ExportToExcel(QStringLiteral("大表")).isEmpty());
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(opened.isEmpty());
    // A cancelled export returns an empty path, opens nothing and leaves no partial file under its
    // name.
    EXPECT_FALSE(QFile::exists(gridexport::DefaultExportPath(QStringLiteral("大表"), QStringLiteral(".xlsx"))));
}

TEST_F(GridExport, WordTableHoldsTheCellsWithAlignment)
{
    grid->GridCol(3)->Alignment = taRightJustify;
    const QString path = grid->ExportToWord(QStringLiteral("报表 A/B"));
    ASSERT_FALSE(path.isEmpty());
    // The slash cannot be part of a file name and becomes an underscore; the space stays.
    EXPECT_TRUE(path.endsWith(QStringLiteral("报表 A_B.docx")));
    const QString doc = QString::fromUtf8(zipEntry(path, "word/document.xml"));
    EXPECT_EQ(doc.count(QStringLiteral("<w:tr>")), 5);
    // Five rows of five visible columns make 25 cells.
    EXPECT_EQ(doc.count(QStringLiteral("<w:tc>")), 25);
    EXPECT_TRUE(doc.contains(QStringLiteral("<w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">12.5<")));
    // The tags right against the text show that the carriage return was removed here too.
    EXPECT_TRUE(doc.contains(QStringLiteral(">刹车片<")));
    EXPECT_FALSE(doc.contains(QStringLiteral("被截掉")));
    EXPECT_FALSE(zipEntry(path, "[Content_Types].xml").isEmpty());
}

TEST_F(GridExport, HtmlFromTheMenuIsWrittenLineByLine)
{
    // The second caption is empty on purpose: its header cell must be filled with a non-breaking
    // space.
    define({QStringLiteral("编号"), QStringLiteral("")}, {{"1", "a&b"}});
    const QString file = home.path() + QStringLiteral("/t.htm");
    QString suggested;
    SetGridSaveNameHook([&](const QString& s, const QString& filter) {
        suggested = s;
        EXPECT_EQ(filter, QStringLiteral("Internet 超文本 (*.Htm,*.Html)|*.Htm;*.Html"));
        return file;
    });
    grid->HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem5"))->trigger();
    EXPECT_EQ(suggested, QStringLiteral("销售单【新增】.Htm"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first three bytes, the length of a UTF-8 byte order mark, are skipped before the text is
    // compared.
    const QString text = QString::fromUtf8(f.readAll().mid(3));
    // The lines are compared in exact order. The last, empty entry comes from the line break after
    // the closing HTML tag.
    const QStringList want = {
        "<HTML>", "<HEAD>", "<B><FONT SIZE=5><P>标题：导出表格数据</P></B></FONT>", "</HEAD>", "<BODY>",
        "<TABLE CELLSPACING=0 BORDER=1 CELLPADDING=1 WIDTH= 100%>", "<TR>", "<FONT><FONT FACE=\"宋体\" SIZE=3>",
        "<TD VALIGN=\"TOP\" height=\"23\" bgcolor=\"#CCCCFF\" ><B><P>编号</P></B></TD>",
        "<TD VALIGN=\"TOP\" height=\"23\" bgcolor=\"#CCCCFF\" ><B><P>&nbsp;</P></B></TD>", "</TR>",
        "<TR>", "<TD VALIGN=\"TOP\">", "<P>1</TD>", "<TD VALIGN=\"TOP\">", "<P>a&b</TD>", "</TR>",
        "</FONT>", "</TABLE>", "</BODY>", "</HTML>", ""};
    EXPECT_EQ(text.split(QStringLiteral("\r\n")), want);
    EXPECT_EQ(opened, QStringList{file});
}

TEST_F(GridExport, HtmlProblemsAreReported)
{
    // The folder does not exist, so the file cannot be created: the call returns false and a
    // message says so.
    EXPECT_FALSE(grid->ExportToHtml(home.path() + QStringLiteral("/no/such/dir/t.htm")));
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("不能建立文件")));
    SetGridOpenHook([](const QString&) { return false; });
    const QString file = home.path() + QStringLiteral("/t.htm");
    // The result is true although opening fails, because it reports on writing the file.
    EXPECT_TRUE(grid->ExportToHtml(file));
    // Message 0 is the failure above and 1 tells where the file was saved, so the opening error is
    // number 2.
    EXPECT_EQ(messages.value(2), QStringLiteral("执行") + file + QStringLiteral("出错！"));
}

// An export that worked says where the file is; where files can be opened it offers to open it,
// and a failure is told only when the user chose to open and the opening failed.
TEST_F(GridExport, AnExportThatWorkedSaysWhereItIsAndOffersToOpenIt)
{
    const QString html = home.path() + QStringLiteral("/t.htm");
    // For each format: how to run it, giving the path or an empty string, and the message expected
    // when the file cannot be opened.
    const struct Kind {
        const char* name;
        std::function<QString(TStringExGrid&)> run;
        QString openFailed;
    } kinds[] = {
        {"xlsx", [](TStringExGrid& g) { return g.ExportToExcel(); }, QStringLiteral("没有找到Excel，请确认是否正确安装Excel！")},
        {"docx", [](TStringExGrid& g) { return g.ExportToWord(); }, QStringLiteral("Word OLE server not found")},
        {"html", [html](TStringExGrid& g) { return g.ExportToHtml(html) ? html : QString(); },
         QStringLiteral("执行") + html + QStringLiteral("出错！")},
    };
    enum Desktop { Opens, Fails, None };
    // offered means the message ends with the question, opens that the hook is called with the
    // path, and failureTold that a second message follows.
    const struct Case {
        const char* what;
        Desktop desktop;
        bool open; // the answer to the offer
        bool offered, opens, failureTold;
    } cases[] = {
        {"opened", Opens, true, true, true, false},
        {"declined", Opens, false, true, false, false},
        {"opening fails", Fails, true, true, true, true},
        {"declined where opening would fail", Fails, false, true, false, false},
        {"no desktop to open it", None, true, false, false, false},
    };
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            messages.clear();
            opened.clear();
            answerOk = c.open;
            // With no hook there is nothing to open files with, so the message gives the place and
            // asks nothing.
            if (c.desktop == None)
                SetGridOpenHook(nullptr);
            else
                SetGridOpenHook([this, c](const QString& path) {
                    // The path is recorded before the answer is given, so a failed opening still
                    // counts as an attempt.
                    opened << path;
                    return c.desktop == Opens;
                });
            const QString path = k.run(*grid);
            ASSERT_FALSE(path.isEmpty()) << k.name << " " << c.what;
            ASSERT_TRUE(QFile::exists(path));
            const QString where = QStringLiteral("导出成功，文件保存在：\n") + QDir::toNativeSeparators(path);
            QStringList want{c.offered ? where + QStringLiteral("\n\n现在打开这个文件吗？") : where};
            if (c.failureTold)
                want << k.openFailed;
            EXPECT_EQ(messages, want) << k.name << " " << c.what;
            EXPECT_EQ(opened, c.opens ? QStringList{path} : QStringList{}) << k.name << " " << c.what;
        }
}

TEST_F(GridExport, HtmlWithoutFixedRowsHasAnEmptyFirstRow)
{
    grid->SetFixedRows(0);
    const QString file = home.path() + QStringLiteral("/n.htm");
    ASSERT_TRUE(grid->ExportToHtml(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"));
    // Even with no header row the first table row is opened and closed, because the font tag that
    // applies to the whole table is written inside it. The data starts with the next TR.
    EXPECT_EQ(lines.mid(6, 4), (QStringList{"<TR>", "<FONT><FONT FACE=\"宋体\" SIZE=3>", "</TR>", "<TR>"}));
}

TEST_F(GridExport, RefusedMenuCommandDoesNothing)
{
    // The handler clears the flag it is given, which must stop the command before any file is
    // exported or opened.
    grid->OnClickMenuEvent = [](QObject*, bool& can) { can = false; };
    grid->HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem3"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
}
