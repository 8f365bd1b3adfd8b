// The report engine: cell expressions, templates on disk, pagination and the PDF it writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "controls/print/Code128.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "PrintTestSupport.h"

namespace {

// Amounts are 0.1, 0.2, 0.3 and so on, which doubles cannot hold exactly. Adding them up plainly
// would leave stray digits, so the sums expected in the tests also check the rounding.
TPrintTable detailTable(int rows)
{
    TPrintTable t;
    t.AddField(QStringLiteral("商品名称"), TPrintFieldType::Text, 256);
    t.AddField(QStringLiteral("金额"), TPrintFieldType::Float);
    for (int r = 0; r < rows; ++r) {
        const int i = t.AppendRecord();
        t.SetValue(i, 0, QStringLiteral("机油%1").arg(r + 1));
        t.SetValue(i, 1, 0.1 * (r + 1));
    }
    return t;
}

// A list report: title on every page, a detail line per record, a total and a page foot.
void buildList(TReport& r, const QString& table)
{
    // Clearing first lets a test call this twice on one report; the registered tables are not part
    // of what is rebuilt here.
    r.ClearLayout();
    int l = r.AppendLine();
    r.Cell(0, l).Text = QStringLiteral("商品清单");
    l = r.AppendLine();
    // The split works on the selected line, so the selection has to come first. Without the two
    // cells there would be no Cell(1, l) to fill; Cell takes the column first, then the line.
    r.SelectReportLine(l);
    r.SplitCells(2);
    r.Cell(0, l).Text = QLatin1Char('=') + table + QStringLiteral(".商品名称");
    r.Cell(1, l).Text = QLatin1Char('=') + table + QStringLiteral(".金额");
    l = r.AppendLine();
    r.Cell(0, l).Text = QStringLiteral("=\"合计：\" & sum(") + table + QLatin1Char(',') + table + QStringLiteral(".金额)");
    l = r.AppendLine();
    r.Cell(0, l).Text = QStringLiteral("=\"页 \" & 页码# & \"/\" & 总页数#");
    // The bands are line numbers and must match the order of the AppendLine calls above: 0 title,
    // 1 detail, 2 total, 3 page foot. Putting a line in between means renumbering them here and in
    // the pagination test, which looks for these numbers.
    auto& L = r.Layout();
    L.PageHead = 0;
    L.Detail = 1;
    L.ReportFoot = 2;
    L.PageFoot = 3;
    L.DetailTable = table;
}

}  // namespace

TEST(ReportExpressions, EvaluateAgainstRegisteredTables)
{
    TReport r;
    TPrintTable detail = detailTable(3);
    TPrintTable master;
    master.AddField(QStringLiteral("单据编号"), TPrintFieldType::Text, 1000);
    master.SetValue(master.AppendRecord(), 0, QStringLiteral("XS-001"));
    r.AddDataSet(QStringLiteral("明细数据"), &detail);
    r.AddDataSet(QStringLiteral("主项数据"), &master);

    // `record` is the current record of the detail table, counted from 0. With `decimals` at -1
    // the number keeps the digits it needs, as in "0.2"; with 2 it is padded to "0.20".
    struct Case {
        const char* text;
        int record;
        int decimals;
        const char* expected;
    } cases[] = {
        {"单据编号", 0, -1, "单据编号"},                        // literal
        {"=主项数据.单据编号", 0, -1, "XS-001"},
        {"=主项数据.单据编号", 2, -1, "XS-001"},              // other tables read record 0
        {"=明细数据.商品名称", 2, -1, "机油3"},
        {"=明细数据.金额", 1, -1, "0.2"},
        {"=明细数据.金额", 1, 2, "0.20"},
        {"=sum(明细数据,明细数据.金额)", 0, -1, "0.6"},       // exact, not 0.6000000001
        {"=SUM(明细数据, 明细数据.金额)", 0, 2, "0.60"},
        {"=sum(明细数据,主项数据.单据编号)", 0, -1, ""},        // the field must be of the table
        {"=页码#", 0, -1, "2"},
        {"=总页数#", 0, -1, "5"},
        {"=页码# & \"/\" & 总页数#", 0, -1, "2/5"},
        {"=\"a&b\" & 主项数据.单据编号", 0, -1, "a&bXS-001"},
        {"=无此表.字段", 0, -1, ""},
        {"=主项数据.", 0, -1, ""},
        {"=主项数据.无此字段", 0, -1, ""},
        {"=明细数据.商品名称", 7, -1, ""},                     // past the last record
    };
    // The 2 and 5 are the page number and page count that the page marks print. Expressions that
    // cannot be resolved are expected to give an empty text, not an error or the expression
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateCellText(r, QString::fromUtf8(c.text), 2, 5, QStringLiteral("明细数据"),
                                   c.record, c.decimals),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// The second table goes in under the same name in other capitals and takes the place of the first,
// so one entry is left. The report hands back the very pointer it was given, so a registered table
// has to outlive its use by the report.
TEST(ReportExpressions, DataSetNamesIgnoreCaseAndReplace)
{
    TReport r;
    TPrintTable a = detailTable(1), b = detailTable(4);
    r.AddDataSet(QStringLiteral("Detail"), &a);
    r.AddDataSet(QStringLiteral("DETAIL"), &b);
    ASSERT_EQ(r.DataSets().size(), 1u);
    EXPECT_EQ(r.DataSet(QStringLiteral("detail")), &b);
}

// The check symbol is the start code plus each symbol times its position, modulo 103. For "1234"
// that is 105 + 1 * 12 + 2 * 34 = 185, which leaves 82; for "AB" it is 104 + 33 + 2 * 34 = 205,
// which leaves 102. In "A1234" the 99 switches from set B to set C, so that the four digits take
// two symbols, and it counts in the sum like the others.
TEST(Code128, SymbolsAndChecksum)
{
    struct Case {
        const char* text;
        std::vector<int> symbols;
    } cases[] = {
        {"1234", {105, 12, 34, 82, 106}},        // all digits: code set C
        {"AB", {104, 33, 34, 102, 106}},         // code set B
        {"A1234", {104, 33, 99, 12, 34, (104 + 33 + 2 * 99 + 3 * 12 + 4 * 34) % 103, 106}},
        {"", {}},
        {"条码", {}},                             // not encodable
    };
    // Five symbols, as for "1234", must add up to 4 * 11 + 13 = 57 modules, the same as 5 * 11 +
    // 2. A text without symbols must give no modules at all.
    for (const auto& c : cases) {
        EXPECT_EQ(Code128Symbols(QString::fromUtf8(c.text)), c.symbols) << c.text;
        const auto modules = Code128Modules(QString::fromUtf8(c.text));
        int sum = 0;
        for (int m : modules)
            sum += m;
        // 11 modules a symbol, 13 for the stop.
        EXPECT_EQ(sum, c.symbols.empty() ? 0 : int(c.symbols.size()) * 11 + 2) << c.text;
    }
}

TEST(ReportTemplates, SaveAndLoadKeepTheLayout)
{
    TempHome home;
    TReport r;
    TPrintTable t = detailTable(1);
    buildList(r, QStringLiteral("明细数据"));
    r.Cell(0, 0).Bold = true;
    r.Cell(0, 0).HAlign = THAlign::Center;
    r.Cell(0, 0).Fill = QColor(216, 224, 224);
    r.Cell(1, 1).Borders[bsLeft] = {1, TPenKind::Dot};
    r.Cell(1, 1).Width = 77;
    r.Cell(0, 2).Barcode = true;
    // Four different values, so that sides swapped while saving or loading would show.
    r.SetMargins(1, 2, 3, 4);
    const QString file = home.path(QStringLiteral("a(1).APT"));
    ASSERT_TRUE(r.SaveToFile(file));

    TReport back;
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(back.FileName(), file);
    // Equal JSON would not reveal a setting that ToJson leaves out on both sides. The checks on
    // single fields after this one cover that for a border, a margin and the detail line.
    EXPECT_EQ(back.ToJson(), r.ToJson());
    EXPECT_EQ(back.Cell(1, 1).Borders[bsLeft], (TCellBorder{1, TPenKind::Dot}));
    EXPECT_EQ(back.Layout().MarginBottom, 4);
    EXPECT_EQ(back.Layout().Detail, 1);
}

// The bodies go from no JSON at all, through a text cut off in the middle, to valid JSON with a
// wrong format name, version, type of `lines`, type of a line, or page width. Loading must be all
// or nothing: the report that was there before stays as it was and a reason is given.
TEST(ReportTemplates, DamagedFilesAreRefusedAndLeaveTheLayout)
{
    TempHome home;
    const char* bodies[] = {
        "",
        "not json at all",
        "{\"format\":\"ycb-report\",\"version\":1,\"lines\":[{\"height\":20,\"cells\":[{\"text\":",
        "{\"format\":\"other\",\"version\":1,\"lines\":[]}",
        "{\"format\":\"ycb-report\",\"version\":9,\"lines\":[]}",
        "{\"format\":\"ycb-report\",\"version\":1,\"lines\":5}",
        "{\"format\":\"ycb-report\",\"version\":1,\"lines\":[7]}",
        "{\"format\":\"ycb-report\",\"version\":1,\"page\":{\"width\":0},\"lines\":[]}",
    };
    for (const char* body : bodies) {
        const QString file = home.path(QStringLiteral("bad.APT"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
        // Closing writes out the buffer; without it the load below could find an empty or shorter
        // file and fail for the wrong reason.
        f.close();
        TReport r;
        r.AppendLine();
        r.Cell(0, 0).Text = QStringLiteral("kept");
        QString why;
        EXPECT_FALSE(r.LoadFromFile(file, &why)) << body;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(r.LineCount(), 1);
        EXPECT_EQ(r.Cell(0, 0).Text, QStringLiteral("kept"));
    }
}

// The first cell claims nine columns and nine lines in a layout of two cells and one line, so its
// spans are cut to 2 and 1. Drawing the page afterwards checks that the result can also be
// rendered.
TEST(ReportTemplates, SpansReachingPastTheLayoutAreCut)
{
    TReport r;
    ASSERT_TRUE(r.FromJson(R"({"format":"ycb-report","version":1,"lines":[
        {"height":20,"cells":[{"text":"a","colSpan":9,"rowSpan":9},{"text":"b"}]}]})"));
    EXPECT_EQ(r.Cell(0, 0).ColSpan, 2);
    EXPECT_EQ(r.Cell(0, 0).RowSpan, 1);
    EXPECT_GT(RenderReportPage(r, 1).width(), 0);
}

TEST(ReportPagination, DetailFlowsOverPagesWithHeadAndFootOnEach)
{
    TReport r;
    TPrintTable t = detailTable(100);
    r.AddDataSet(QStringLiteral("明细数据"), &t);
    buildList(r, QStringLiteral("明细数据"));
    const auto pages = PaginateReport(r);
    // At least two pages are needed, or the checks for head and foot would not show that they
    // repeat.
    ASSERT_GE(pages.size(), 2u);
    int details = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].Lines.front().Line, 0) << "page head on page " << p + 1;
        EXPECT_EQ(pages[p].Lines.back().Line, 3) << "page foot on page " << p + 1;
        // Collects the lowest edge of the lines on this page. The limit below is the height of an
        // A4 sheet less 20 mm of margins, at 96 pixels an inch: 277 / 25.4 * 96, cut down to 1046.
        int bottom = 0;
        for (const auto& pl : pages[p].Lines) {
            if (pl.Line == 1)
                ++details;
            bottom = std::max(bottom, pl.Y + r.Layout().Lines[size_t(pl.Line)].Height);
        }
        EXPECT_LE(bottom, int((297 - 20) / 25.4 * 96));
    }
    // Counted over all pages, so a record lost or printed twice at a page break changes the
    // number.
    EXPECT_EQ(details, 100);
    // The total follows the last record, on the last page.
    int totals = 0;
    for (const auto& pl : pages.back().Lines)
        totals += pl.Line == 2;
    EXPECT_EQ(totals, 1);
}

// Neither a table without records nor a detail table that was not registered may lead to zero
// pages. The second buildList replaces the layout, and the name it uses was not given to
// AddDataSet.
TEST(ReportPagination, EmptyDetailTableStillGivesOnePage)
{
    TReport r;
    TPrintTable t = detailTable(0);
    r.AddDataSet(QStringLiteral("明细数据"), &t);
    buildList(r, QStringLiteral("明细数据"));
    EXPECT_EQ(PaginateReport(r).size(), 1u);
    buildList(r, QStringLiteral("未登记"));
    EXPECT_EQ(PaginateReport(r).size(), 1u);
}

TEST(ReportPagination, LabelsFillThePageAcrossThenDown)
{
    TReport r;
    TPrintTable codes;
    codes.AddField(QStringLiteral("商品条码"), TPrintFieldType::Text, 120);
    // The number is padded to 11 digits, so each code has 13 characters: i = 7 gives
    // 6900000000007.
    for (int i = 0; i < 50; ++i)
        codes.SetValue(codes.AppendRecord(), 0, QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
    r.AddDataSet(QStringLiteral("商品条码打印"), &codes);
    r.AppendLine();
    r.Cell(0, 0).Text = QStringLiteral("=商品条码打印.商品条码");
    r.Cell(0, 0).Width = 178;
    r.Cell(0, 0).Barcode = true;
    r.SetLineHeight(0, 82);
    r.SetMargins(1, 1, 1, 1);
    r.Layout().Style = TReportStyle::Label;
    // No detail table is set in the layout, so the name has to come from the expression in the
    // cell.
    EXPECT_EQ(ReportDetailTable(r), QStringLiteral("商品条码打印"));
    const auto pages = PaginateReport(r);
    // With 1 mm margins the usable area is 208 by 295 mm, or 786 by 1114 pixels. That holds 4
    // labels of 178 across and 13 of 82 down, 52 in all, so the 50 codes fit on one page.
    const int across = int(208 / 25.4 * 96) / 178, down = int(295 / 25.4 * 96) / 82;
    ASSERT_EQ(int(pages.size()), (50 + across * down - 1) / (across * down));
    // The second label stands beside the first and carries record 1; the one numbered `across`,
    // the fifth, starts the second row.
    EXPECT_EQ(pages[0].Lines[1].X, 178);
    EXPECT_EQ(pages[0].Lines[1].Record, 1);
    EXPECT_EQ(pages[0].Lines[size_t(across)].Y, 82);
}

TEST(ReportPdf, MultiPageRunNumbersItsPages)
{
    TempHome home;
    TReport r;
    TPrintTable t = detailTable(130);
    r.AddDataSet(QStringLiteral("明细数据"), &t);
    buildList(r, QStringLiteral("明细数据"));
    const auto pages = PaginateReport(r);
    // The count must be exact, because the marks searched for below contain the total of 3.
    ASSERT_EQ(pages.size(), 3u);
    const QString pdf = home.path(QStringLiteral("list.pdf"));
    ASSERT_TRUE(RenderReportToPdf(r, pdf));
    const QString text = pdfText(pdf);
    for (const char* mark : {"页 1/3", "页 2/3", "页 3/3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(mark))) << mark;
    EXPECT_EQ(text.count(QStringLiteral("商品清单")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("机油130")));
    // 0.1 + 0.2 + ... + 13.0 = 851.5
    EXPECT_TRUE(text.contains(QStringLiteral("合计：851.5"))) << text.toStdString();
}

// Without a printer 打印 offers the same pages as a PDF; declining or giving no name writes nothing,
// and a file that cannot be written is reported, not announced as saved.
TEST(ReportPdf, NoPrinterOffersAPdfFile)
{
    // With a default printer PrintReport would not take the way through the PDF offer that is
    // tested here.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    TempHome home;
    TReport r;
    TPrintTable t = detailTable(3);
    r.AddDataSet(QStringLiteral("明细数据"), &t);
    buildList(r, QStringLiteral("明细数据"));
    struct Case {
        const char* answer;
        QString name;   // what the save dialog answers
        QString file;   // where the PDF must be, empty if none
        const char* last;  // the last message's start
    };
    // The name has no extension, and the expected file has: ".pdf" must be added when it is
    // missing.
    const QString saved = home.path(QStringLiteral("单据"));
    const QString bad = home.path(QStringLiteral("no/such/dir/x.pdf"));
    const Case cases[] = {
        {"mycancel", saved, {}, "没有找到可用的打印机！"},
        {"myok", {}, {}, "没有找到可用的打印机！"},
        {"myok", saved, saved + QStringLiteral(".pdf"), "已保存为PDF文件："},
        {"myok", bad, {}, "保存PDF文件失败！"},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so the PDF of an earlier case must go before its absence
        // can be checked.
        QFile::remove(saved + QStringLiteral(".pdf"));
        MessageLog log;
        log.answer = QString::fromLatin1(c.answer);
        // Answers the save dialog without showing it. In the "mycancel" case it would accept
        // `saved`, so a dialog opened in spite of the refusal would leave a file and fail the
        // check.
        const auto previous = SetPrintDialogExec([&](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda has to
            // return an int. The test for null that follows keeps a wrong dialog from being used.
            EXPECT_TRUE(f);
            if (!f || c.name.isEmpty())
                return int(QDialog::Rejected);
            EXPECT_TRUE(f->selectedFiles().value(0).endsWith(QStringLiteral(".pdf"))) << f->selectedFiles().value(0).toStdString();
            f->selectFile(c.name);
            return int(QDialog::Accepted);
        });
        PrintReport(r);
        // Put back before the first ASSERT, which would leave the test at once and keep a hook
        // that refers to dead locals.
        SetPrintDialogExec(previous);
        ASSERT_FALSE(log.texts.isEmpty());
        EXPECT_TRUE(log.texts.last().startsWith(QString::fromUtf8(c.last))) << log.texts.last().toStdString();
        if (c.file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(saved + QStringLiteral(".pdf"))) << c.answer;
        } else {
            ASSERT_TRUE(QFile::exists(c.file));
            EXPECT_TRUE(pdfText(c.file).contains(QStringLiteral("合计：0.6")));
        }
    }
}

// A report as wide as a window's grid of many columns: captions, three rows and the totals. Its
// PDF holds every caption, value and total whole, as words of their own: the columns take the
// width of their texts, the page turns to landscape and, where even that is too narrow, the page
// is shrunk to fit.
TEST(ReportPdf, AWideReportPrintsEveryValueWhole)
{
    TempHome home;
    // Six columns fit upright at full size; 32 and 60 need landscape and shrinking too.
    for (const int columns : {6, 32, 60}) {
        TPrintTable t;
        for (int c = 0; c < columns; ++c)
            t.AddField(QStringLiteral("列%1").arg(c + 1), TPrintFieldType::Float);
        QStringList expected;
        for (int r = 0; r < 3; ++r) {
            const int i = t.AppendRecord();
            for (int c = 0; c < columns; ++c) {
                const double v = 1000 * (r + 1) + 10.5 * c + 120;
                t.SetValue(i, c, v);
                // A text without a leading "=" is a literal and comes back as it is, so this
                // expects the plain value, such as 1130.5 for the second column of the first
                // record.
                expected << EvaluateCellText(TReport(), QString::number(v, 'f', 1), 1, 1);
            }
        }
        TReport r;
        r.AddDataSet(QStringLiteral("明细数据"), &t);
        r.ClearLayout();
        r.AppendLine();
        r.Cell(0, 0).Text = QStringLiteral("宽报表");
        for (int l = 1; l <= 3; ++l) {
            r.AppendLine();
            r.SelectReportLine(l);
            r.SplitCells(columns);
        }
        for (int c = 0; c < columns; ++c) {
            const QString field = QStringLiteral("列%1").arg(c + 1);
            r.Cell(c, 1).Text = QStringLiteral("合计金额") + QString::number(c + 1);
            r.Cell(c, 2).Text = QStringLiteral("=明细数据.") + field;
            r.Cell(c, 2).Decimals = 1;
            r.Cell(c, 3).Text = QStringLiteral("=sum(明细数据,明细数据.") + field + QLatin1Char(')');
            r.Cell(c, 3).Decimals = 1;
            // The thousands of the three records add up to 6000 and the rest counts three times:
            // the second column gives 6000 + 3 * 130.5 = 6391.5.
            expected << r.Cell(c, 1).Text
                     << QString::number(6000 + 3 * (10.5 * c + 120), 'f', 1);
        }
        auto& L = r.Layout();
        L.PageHead = 1;
        L.Detail = 2;
        L.ReportFoot = 3;
        L.DetailTable = QStringLiteral("明细数据");
        double scale = 0;
        const TReport fitted = FittedReport(r, &scale);
        EXPECT_EQ(fitted.Layout().Landscape, columns > 6) << columns;
        EXPECT_EQ(scale < 1, columns > 6) << columns << " columns, scale " << scale;
        const QString pdf = home.path(QStringLiteral("wide%1.pdf").arg(columns));
        // The PDF is made from `r`, not from `fitted`, so rendering has to do the fitting itself.
        ASSERT_TRUE(RenderReportToPdf(r, pdf));
        // Split at white space, so a value counts when it stands as a whole word. A number that
        // was cut off or ran into its neighbour matches nothing.
        const QStringList words = pdfText(pdf, false).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QStringList cut;
        for (const QString& e : expected)
            if (!words.contains(e))
                cut << e;
        EXPECT_TRUE(cut.isEmpty()) << columns << " columns, cut or missing: " << cut.mid(0, 8).join(u' ').toStdString();
    }
}
