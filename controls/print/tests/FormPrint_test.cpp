// Print runs: the tables built from a window, the template chosen, and the four actions.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "controls/print/Report.h"
#include "controls/print/ReportDesigner.h"
#include "controls/print/ReportRender.h"
#include "PrintTestSupport.h"

namespace {

// Catches preview and print: what was asked and, optionally, a PDF of it.
struct OutputLog {
    std::vector<TReportOutput> kinds;
    QString pdf;
    // Name and line count are copied out because the report is handed over by reference for the
    // length of the hook call.
    QString lastFile;
    int lines = 0;
    TReportOutputHook previous;
    explicit OutputLog(QString pdfFile = {}) : pdf(std::move(pdfFile))
    {
        // The hook captures this object, so it has to be taken out again before the object goes;
        // the destructor does so by putting the previous hook back.
        previous = SetReportOutputHook([this](TReportOutput k, TReport& r) {
            kinds.push_back(k);
            lastFile = r.FileName();
            lines = r.LineCount();
            // The PDF is made inside the hook, while the report is at hand. A second output in the
            // same test writes to the same file name.
            if (!pdf.isEmpty())
                RenderReportToPdf(r, pdf);
        });
    }
    ~OutputLog() { SetReportOutputHook(previous); }
};

// Takes the place of a user at the designer: counts the calls, checks the window title and hands
// the designer to work, which a test may set after construction because it is looked up when the
// hook runs. The previous hook returns on destruction.
struct DesignerLog {
    int shown = 0;
    std::function<void(TfrmReportDesigner&)> work;
    TDesignerHook previous;
    DesignerLog()
    {
        previous = SetDesignerHook([this](TfrmReportDesigner& d) {
            ++shown;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("报表编辑器"));
            if (work)
                work(d);
        });
    }
    ~DesignerLog() { SetDesignerHook(previous); }
};

TPrintIDInfo billInfo()
{
    TPrintIDInfo info;
    info.PartnerID = QStringLiteral("00001");
    info.OperatorName = QStringLiteral("李会计");
    info.CanDesign = info.CanRestore = true;
    return info;
}

void writeFile(const QString& file, const QByteArray& body)
{
    QFile f(file);
    // A failed assertion leaves this helper alone; the calling test goes on and fails later, where
    // it needs the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body);
}

// A bill template: header values, the rows with their total, the company and the partner.
void writeBillTemplate(const QString& file)
{
    TReport r;
    // Adds a line with one cell per text and returns its index. The new line must be selected
    // before SplitCells, which is given a count but no line. Texts are UTF-8 literals.
    auto line = [&](std::initializer_list<const char*> texts) {
        const int l = r.AppendLine();
        r.SelectReportLine(l);
        r.SplitCells(int(texts.size()));
        int k = 0;
        for (const char* t : texts)
            r.Cell(k++, l).Text = QString::fromUtf8(t);
        return l;
    };
    line({"=公司信息.公司全名"});
    line({"电话：", "=公司信息.电话号码"});
    line({"单号：", "=主项数据.单据编号：", "日期：", "=主项数据.日期："});
    line({"客户：", "=单位信息.单位全名", "应收：", "=单位信息.应收应付"});
    // Four lines come before this one, so detail is 4 and the total line, set as the report foot
    // below, is 5. Inserting a line between the two would break the detail + 1.
    const int detail = line({"=明细数据.商品名称", "=明细数据.数量", "=明细数据.单价", "=明细数据.金额"});
    line({"合计金额：", "=sum(明细数据,明细数据.金额)", "操作员：", "=主项数据.操作员"});
    r.Layout().PageHead = 0;
    r.Layout().Detail = detail;
    r.Layout().ReportFoot = detail + 1;
    r.Layout().DetailTable = QStringLiteral("明细数据");
    ASSERT_TRUE(r.SaveToFile(file));
}

}  // namespace

TEST(PrintRun, StyleFileNamesFollowTheCaption)
{
    TempHome home;
    struct Case {
        const char* caption;
        TFormMode mode;
        int style;
        const char* file;
        const char* defaults;
    } cases[] = {
        {"销售出库单【草稿】", fmBill, 2, "销售出库单(2).APT", "销售出库单(模板).APT"},
        {"销售出库单【草稿】", fmBarCode, 2, "销售出库单条码打印(2).APT", "销售出库单条码打印(模板).APT"},
        {" 报表 【月】", fmQuery, 1, "报表 (1).APT", "报表 (模板).APT"},
        {"  库存查询  ", fmQuery, 12, "库存查询(12).APT", "库存查询(模板).APT"},
    };
    for (const auto& c : cases) {
        TPrintFormData f;
        f.Caption = QString::fromUtf8(c.caption);
        TFormPrintClass run(f, paPreview, c.style, c.mode, tmStandard, nullptr, {}, {});
        EXPECT_EQ(run.GetStyleFileName(false), home.path(QStringLiteral("Report/") + QString::fromUtf8(c.file)));
        EXPECT_EQ(run.GetStyleFileName(true), home.path(QStringLiteral("Report/") + QString::fromUtf8(c.defaults)));
    }
}

TEST(PrintRun, BillPrintsHeaderRowsTotalsCompanyAndPartnerToPdf)
{
    TempHome home;
    MessageLog messages;
    QDir().mkpath(home.path(QStringLiteral("Report")));
    // Just the default template is written, so style 1 has no file of its own and the run has to
    // fall back to this one.
    writeBillTemplate(home.path(QStringLiteral("Report/销售出库单(模板).APT")));
    FakePrintServer server;
    OutputLog out(home.path(QStringLiteral("bill.pdf")));
    PrintFormData(billForm(12), paPreview, 1, fmBill, tmStandard, &server, billInfo(), {});
    ASSERT_EQ(out.kinds, std::vector<TReportOutput>{TReportOutput::Preview});
    // A default template is shown under the style's name, so the designer saves a new style.
    EXPECT_EQ(out.lastFile, home.path(QStringLiteral("Report/销售出库单(1).APT")));
    EXPECT_FALSE(QFileInfo::exists(out.lastFile));
    EXPECT_TRUE(messages.texts.isEmpty());

    const QString text = pdfText(out.pdf);
    QStringList expected = {QStringLiteral("易车宝汽车服务有限公司"), QStringLiteral("020-12345678"),
                            QStringLiteral("XS-2024-0001"), QStringLiteral("2024-05-06"),
                            QStringLiteral("华南汽配商行有限公司"), QStringLiteral("300"),
                            QStringLiteral("李会计")};
    double total = 0;
    for (int r = 1; r <= 12; ++r) {
        expected << QStringLiteral("刹车片%1").arg(r, 4, 10, QLatin1Char('0'));
        // Repeats the amounts of the form's rows, quantity times 12.5. The twelve quantities add
        // up to 48, so the expected total is 600.
        total += (r % 7 + 1) * 12.5;
    }
    expected << QStringLiteral("合计金额：") << QString::number(total);
    // Looks for the words anywhere in the PDF's text; where they stand on the page is not checked.
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
}

TEST(PrintRun, GeneratedLayoutPrintsWhenNoTemplateExists)
{
    TempHome home;
    OutputLog out(home.path(QStringLiteral("gen.pdf")));
    // Neither a template nor a server: the layout and the values come from the window alone.
    PrintFormData(billForm(3), paPrint, 1, fmBill, tmStandard, nullptr, billInfo(), {});
    ASSERT_EQ(out.kinds, std::vector<TReportOutput>{TReportOutput::Print});
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Report"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(out.lastFile)) << "printing writes no style";
    // Spacing is the layout's business; the words and numbers are what must be there.
    QString text = pdfText(out.pdf);
    // The ideographic space is listed by itself because \s does not cover it here. With all
    // spacing gone the cells of a row run together: 刹车片0001212.525 is the name 刹车片0001, quantity
    // 2, price 12.5 and amount 25. The totals line reads 9 and 112.5 in the same way.
    text.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    for (const char* e : {"销售出库单", "单据编号：XS-2024-0001", "日期：2024-05-06", "购买单位：华南汽配商行",
                          "商品名称数量单价金额", "刹车片0001212.525", "刹车片0003412.550", "合计9112.5",
                          "第1页共1页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
    // The bracketed status in the window's caption must not reach the printed title.
    EXPECT_FALSE(text.contains(QStringLiteral("草稿")));
}

// A two-sided statement: row number, then name and year-end balance of each side; `rows` below
// the header row.
static TPrintFormData sheetForm(const std::vector<QStringList>& rows)
{
    // Starts from an empty bill and replaces the caption, columns and cells. Rows passed in need
    // five texts, in column order.
    TPrintFormData f = billForm(0);
    f.Caption = QStringLiteral("资产负债表");
    TPrintGridData& g = f.Grids[0];
    g.Hint = QStringLiteral("明细数据");
    g.Columns = {column(QStringLiteral("行号"), TPrintColumnType::String, 30),
                 column(QStringLiteral("资产类"), TPrintColumnType::String, 120),
                 column(QStringLiteral("期末余额"), TPrintColumnType::Currency),
                 column(QStringLiteral("负债及权益类"), TPrintColumnType::String, 120),
                 column(QStringLiteral("　期末余额"), TPrintColumnType::Currency)};
    // The first row of cells is the header, so a table's record 0 is the first of the rows added
    // after it.
    g.Cells = {{QString(), QStringLiteral("资产类"), QStringLiteral("期末余额"), QStringLiteral("负债及权益类"), QStringLiteral("　期末余额")}};
    g.Cells.insert(g.Cells.end(), rows.begin(), rows.end());
    return f;
}

// A statement sets its second columns of one caption apart with an ideographic space ("　期末余额"):
// each prints its own values, not the first column's under both captions.
TEST(PrintRun, ColumnsOfOneCaptionSetApartByAnIdeographicSpacePrintTheirOwnValues)
{
    TempHome home;
    TPrintFormData f = sheetForm({{QStringLiteral("1"), QStringLiteral("库存商品"), QStringLiteral("150"), QStringLiteral("应付账款"), QStringLiteral("250")},
                                  {QStringLiteral("2"), QStringLiteral("应收账款"), QStringLiteral("160"), QStringLiteral("利润"), QStringLiteral("60")}});

    TFormPrintClass run(f, paPreview, 1, fmQuery, tmStandard, nullptr, {}, {});
    // Looks at the bound table before anything is printed, so that two columns falling together
    // under one name shows up apart from any layout trouble. The two names differ in the leading
    // ideographic space alone.
    run.BindTables();
    const TPrintTable* t = run.Table(QStringLiteral("明细数据"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Value(0, QStringLiteral("期末余额")).toDouble(), 150.0);
    EXPECT_EQ(t->Value(0, QStringLiteral("　期末余额")).toDouble(), 250.0);

    OutputLog out(home.path(QStringLiteral("sheet.pdf")));
    PrintFormData(f, paPrint, 1, fmQuery, tmStandard, nullptr, billInfo(), {});
    ASSERT_EQ(out.kinds, std::vector<TReportOutput>{TReportOutput::Print});
    QString text = pdfText(out.pdf);
    text.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    // Both balances add up to 310 (150 + 160 and 250 + 60), so the total line cannot tell the
    // columns apart; the two row texts do that.
    for (const char* e : {"库存商品150应付账款250", "应收账款160利润60", "合计310310"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
}

// A footer the window gave (a statement's own totals, or none) prints as given: the rows' sum
// would count a total with its parts.
TEST(PrintRun, AFooterTheWindowGavePrintsAsGivenNotAsTheRowsSum)
{
    TempHome home;
    TPrintFormData f = sheetForm({{QStringLiteral("1"), QStringLiteral("资产"), QStringLiteral("150"), QStringLiteral("负债"), QStringLiteral("90")},
                                  {QStringLiteral("2"), QStringLiteral("　库存商品"), QStringLiteral("150"), QStringLiteral("权益"), QStringLiteral("60")}});
    std::vector<TPrintGridColumn>& columns = f.Grids[0].Columns;
    // Both balance columns are fixed but just the left one gets a text, which covers a given total
    // and a given blank in one run.
    columns[2].FixedTotal = columns[4].FixedTotal = true;
    columns[2].Total = QStringLiteral("150.00");

    OutputLog out(home.path(QStringLiteral("sheet.pdf")));
    PrintFormData(f, paPrint, 1, fmQuery, tmStandard, nullptr, billInfo(), {});
    ASSERT_EQ(out.kinds, std::vector<TReportOutput>{TReportOutput::Print});
    QString text = pdfText(out.pdf);
    text.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    // 第 opens the page number line, so nothing may stand between the left total and it. A sum on
    // the right, 90 + 60 = 150, would appear there and break the match.
    EXPECT_TRUE(text.contains(QStringLiteral("合计150.00第"))) << text.toStdString();
    // 300 is what adding up the left column, 150 + 150, would print.
    EXPECT_FALSE(text.contains(QStringLiteral("300"))) << "no sum of the rows on either side";
}

TEST(PrintRun, RefusedLookupsAreReportedOnceAndThePrintGoesOn)
{
    TempHome home;
    MessageLog messages;
    FakePrintServer server;
    server.refuseWith = QStringLiteral("refused");
    // A refusal left over from before this run. It must be gone from the message, so the run has
    // to empty the server's list before its own lookups.
    server.pending = QStringLiteral("an earlier run's refusal");
    OutputLog out;
    PrintFormData(billForm(2), paPrint, 1, fmBill, tmStandard, &server, billInfo(), {});
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("服务器拒绝了部分打印数据的读取"))) << messages.texts[0].toStdString();
    // The refusal follows directly after the colon and ends the text, which leaves no room for the
    // older one or for a repeat.
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("：\nGetSystemValue5000：refused"))) << messages.texts[0].toStdString();
    EXPECT_EQ(out.kinds.size(), 1u);

    // Without refusals nothing is said.
    server.refuseWith.clear();
    messages.texts.clear();
    PrintFormData(billForm(2), paPrint, 1, fmBill, tmStandard, &server, billInfo(), {});
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(out.kinds.size(), 2u);
}

TEST(PrintRun, DamagedTemplateFallsBackToTheDefaultLayoutWithAMessage)
{
    TempHome home;
    MessageLog messages;
    QDir().mkpath(home.path(QStringLiteral("Report")));
    const QString style = home.path(QStringLiteral("Report/销售出库单(1).APT"));
    // JSON that breaks off in the middle, under the style's own name, which is tried before the
    // default template.
    writeFile(style, "{\"format\":\"ycb-report\",\"lines\":[{");
    OutputLog out(home.path(QStringLiteral("fallback.pdf")));
    PrintFormData(billForm(2), paPreview, 1, fmBill, tmStandard, nullptr, billInfo(), {});
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(style));
    // Stops here if nothing was output, since the next line reads the PDF.
    ASSERT_EQ(out.kinds.size(), 1u);
    EXPECT_TRUE(pdfText(out.pdf).contains(QStringLiteral("刹车片0002")));
    // The damaged file is left for the user to restore or redesign.
    EXPECT_TRUE(QFileInfo::exists(style));

    // A damaged default template gives way to the generated layout just the same.
    QFile::remove(style);
    writeFile(home.path(QStringLiteral("Report/销售出库单(模板).APT")), "garbage");
    messages.texts.clear();
    PrintFormData(billForm(2), paPreview, 1, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(messages.texts.size(), 1);
    // The log was not reset, so 2 means one more preview after the first.
    EXPECT_EQ(out.kinds.size(), 2u);
}

TEST(PrintRun, RestoreDefaultDeletesTheStyle)
{
    TempHome home;
    MessageLog messages;
    OutputLog out;
    const QString style = home.path(QStringLiteral("Report/销售出库单(3).APT"));

    // No style file: the same message, and the folder Report is made on the way.
    PrintFormData(billForm(1), paRestore, 3, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("成功恢复默认打印样式！")});
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Report"))).isDir());

    writeFile(style, "{}");
    messages.texts.clear();
    PrintFormData(billForm(1), paRestore, 3, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("成功恢复默认打印样式！")});
    EXPECT_FALSE(QFileInfo::exists(style));
    // Restoring neither previews nor prints, in both calls.
    EXPECT_TRUE(out.kinds.empty());
}

TEST(PrintRun, RestoreThatCannotDeleteSaysNothing)
{
    TempHome home;
    MessageLog messages;
    OutputLog out;
    // A folder in the style file's place cannot be removed as a file (not even by root).
    const QString style = home.path(QStringLiteral("Report/销售出库单(1).APT"));
    // Creating a folder inside makes the style's path a folder that is not empty.
    QDir().mkpath(style + QStringLiteral("/inside"));
    PrintFormData(billForm(1), paRestore, 1, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_TRUE(QFileInfo::exists(style));
    // Success must not be announced when the file is still there; the run ends without a message
    // and without an exception.
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(out.kinds.empty());
}

TEST(PrintRun, MissingReportFolderThatCannotBeMadeRaises)
{
    TempHome home;
    // A plain file where the folder should be.
    writeFile(home.path(QStringLiteral("Report")), "x");
    // The folder is needed by all four actions, so each of them has to raise, restoring included,
    // and before anything is output.
    for (int action : {paPrint, paPreview, paDesign, paRestore}) {
        OutputLog out;
        try {
            PrintFormData(billForm(1), action, 1, fmBill, tmStandard, nullptr, billInfo(), {});
            // Reached only when the call returned normally, which would otherwise let the test
            // pass unnoticed.
            ADD_FAILURE() << "no error for action " << action;
        } catch (const EPrintError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("不能创建目录") + home.path(QStringLiteral("Report")));
        }
        EXPECT_TRUE(out.kinds.empty());
    }
}

TEST(PrintRun, DesignEditsAndSavesUnderTheStyleNameNeverTheDefaultTemplate)
{
    TempHome home;
    QDir().mkpath(home.path(QStringLiteral("Report")));
    const QString def = home.path(QStringLiteral("Report/销售出库单(模板).APT"));
    writeBillTemplate(def);
    // Keeps the template's bytes, so the comparison at the end notices any rewrite, even one with
    // equal content but another form.
    const QByteArray defBefore = [&] { QFile f(def); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    DesignerLog designer;
    designer.work = [](TfrmReportDesigner& d) {
        ASSERT_TRUE(d.SelectCell(2, 0));
        ASSERT_TRUE(d.MoveCell(1));
        // The selection follows the moved cell, so the width and text set next go to the caption
        // in its new place and not to the value now at 0.
        EXPECT_EQ(d.SelectedCell(), 1);
        d.SetCellWidth(90);
        d.SetCellText(QStringLiteral("单据号："));
        // The line has four cells, so there is no such place and the move is refused.
        EXPECT_FALSE(d.MoveCell(5));
        // An assertion in this function ends the function and not the test; loading the style
        // below then fails if nothing was saved.
        ASSERT_TRUE(d.Save());
    };
    PrintFormData(billForm(1), paDesign, 2, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(designer.shown, 1);
    const QString style = home.path(QStringLiteral("Report/销售出库单(2).APT"));
    TReport saved;
    ASSERT_TRUE(saved.LoadFromFile(style));
    // Caption and value have changed places in the saved file, and the new text and width went
    // with the caption.
    EXPECT_EQ(saved.Cell(0, 2).Text, QStringLiteral("=主项数据.单据编号："));
    EXPECT_EQ(saved.Cell(1, 2).Text, QStringLiteral("单据号："));
    EXPECT_EQ(saved.Cell(1, 2).Width, 90);
    QFile f(def);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), defBefore);

    // The next preview uses the saved style.
    OutputLog out(home.path(QStringLiteral("styled.pdf")));
    // Same style number as the design run, so its file now comes before the default template.
    PrintFormData(billForm(1), paPreview, 2, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(out.lastFile, style);
    EXPECT_TRUE(pdfText(out.pdf).contains(QStringLiteral("单据号：")));
}

TEST(PrintRun, DesignWithoutTemplateStartsFromTheGeneratedLayout)
{
    TempHome home;
    DesignerLog designer;
    int lines = 0;
    designer.work = [&](TfrmReportDesigner& d) {
        lines = d.Report()->LineCount();
        // The report carries the style's name although no such file exists yet, so saving would
        // have a target from the start.
        EXPECT_EQ(d.Report()->FileName(), home.path(QStringLiteral("Report/销售出库单(1).APT")));
    };
    PrintFormData(billForm(1), paDesign, 1, fmBill, tmStandard, nullptr, billInfo(), {});
    EXPECT_EQ(designer.shown, 1);
    // More than four lines shows that the designer got the generated layout and not an empty
    // report.
    EXPECT_GT(lines, 4);
    // Closing without saving writes nothing.
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("Report/销售出库单(1).APT"))));
}
