// Goods labels on the TSC printer: the TSPL a bill's labels become (against a golden job), how
// lines turn into labels and sheets, and the settings dialog's files and printer commands.
#include "devices/tests/DeviceTestSupport.h"
#include "devices/uTSCLibFunction.h"
#include "devices/uTSCPrintSetup.h"

#include <QtCore/QSettings>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace {

using devicetest::Workstation;

// Runs the label code against a plain file that stands in for the USB port, so a print job can be
// read back as text. The header and grid are those of a sales bill, with row 0 holding the
// captions.
class TscLabelTest : public Workstation {
protected:
    void SetUp() override
    {
        Workstation::SetUp();
        ResetTscLibrary();
        printer = file(QStringLiteral("label-printer"));
        // Opening the temporary for writing creates the empty file, and its destructor closes it
        // at once.
        QFile(printer).open(QIODevice::WriteOnly);
        mapPort("USB", printer);
        header.LabelName = QStringLiteral("销售出库单");
        header.BillNumber = QStringLiteral("XS-0001");
        header.BillDate = QStringLiteral("2026-12-16");
        header.PartnerName = QStringLiteral("华北汽配");
        header.HandlerName = QStringLiteral("张三");
        grid.captions = {QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral(" 条码 "),
                         QStringLiteral("数量"), QString()};
        // Columns count from 0, so 2 is 商品名称 and 4 is 数量 in the captions above.
        grid.goodsNameCol = 2;
        grid.quantityCol = 4;
        grid.cells = {grid.captions};
        // Runs parallel to the rows of cells, starting with an empty entry for the caption row;
        // addRow has to extend both together.
        grid.serials = {QString()};
    }
    void TearDown() override
    {
        ResetTscLibrary();
        Workstation::TearDown();
    }
    void addRow(const QString& code, const QString& name, const QString& barcode, const QString& quantity,
                const QString& serials = {})
    {
        grid.cells.push_back({QString::number(grid.rowCount()), code, name, barcode, quantity, QStringLiteral("x")});
        grid.serials.push_back(serials);
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. Settings not passed
    // stay out of the ini, which leaves the printing code on its defaults; a second call for the
    // same style replaces the template but keeps ini keys it does not name.
    void writeStyle(const QString& templ, const std::map<QString, QString>& settings = {}, const QString& style = QStringLiteral("一"))
    {
        // QFile::open does not create directories, so the folder has to exist first.
        QDir().mkpath(file(QStringLiteral("Report")));
        QFile t(TscTemplateFile(header.LabelName, style));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(ToDeviceText(templ));
        t.close();
        // The values reach the disk at the latest when this object is destroyed at the end of the
        // function, which is before the caller starts printing.
        QSettings ini(TscSettingsFile(header.LabelName, style), QSettings::IniFormat);
        for (const auto& [key, value] : settings)
            ini.setValue(key, value);
    }
    // Empty parts are skipped so that the CRLF after the last command does not add an empty line
    // at the end.
    QStringList job() const { return FromDeviceText(contents(printer)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    QString printer;
    TTscBillHeader header;
    TTscBillGrid grid;
};

TEST_F(TscLabelTest, TwoAcrossLabelsOfABillEqualTheGoldenJob)
{
    // Three labels two across: the third sits alone on the second sheet at the first column;
    // both QR codes of a sheet stand at the QR column; "@" alone sends an empty barcode.
    writeStyle(QStringLiteral("单号:[单据编号] [购买单位]\r\n    [商品名称]\r\n@[条码]\r\n$[商品编号]-[商品序列号]\r\n"
                              "#序列:[商品序列号] [序列备注]\r\n@\r\n[经手人][摘要][没有的列]\r\n"));
    // The quantity -2 counts as two labels and the C03 row adds one, which makes the three. The
    // serial text lists a number, a remark line and a second number.
    addRow(QStringLiteral("A01"), QStringLiteral("机油滤清器"), QStringLiteral("6901234567892"), QStringLiteral("-2"),
           QStringLiteral("SN1\n第一只\nSN2"));
    // No goods name: this row adds no label in spite of its quantity of 5.
    addRow(QStringLiteral("B02"), QString(), QStringLiteral("1"), QStringLiteral("5"));
    // TSPL encloses text in double quotes, so a name that contains them puts the quoting of the
    // command to the test.
    addRow(QStringLiteral("C03"), QStringLiteral("刹车片\"前\""), QStringLiteral("C03"), QStringLiteral("1"));
    PrintTSCLabels(header, grid, 0, false);
    EXPECT_EQ(contents(printer), contents(QStringLiteral(YCB_DEVICES_LABEL_GOLDEN "/tsc_two_across.tspl")));
}

TEST_F(TscLabelTest, LinesBecomeLabelsAndSheets)
{
    struct Case {
        const char* name;
        const char* multiColumn;
        QStringList quantities;
        int row;
        int clears, prints;
        QList<int> textXs; // x of each label's first line
    };
    // Sheets are the labels divided by the columns, rounded up: three labels two across need two
    // sheets, so CLS and PRINT come twice and the x positions run 30, 550, 30. Labels of different
    // rows share a sheet, as 1 + 3 fills two. Row 0 prints the whole bill, while row 2 in the last
    // case prints just the one label of that line.
    const Case cases[] = {
        {"three one across", "0", {QStringLiteral("3")}, 0, 3, 3, {30, 30, 30}},
        {"three two across", "1", {QStringLiteral("3")}, 0, 2, 2, {30, 550, 30}},
        {"four two across", "1", {QStringLiteral("1"), QStringLiteral("3")}, 0, 2, 2, {30, 550, 30, 550}},
        {"negative quantity", "0", {QStringLiteral("-2")}, 0, 2, 2, {30, 30}},
        {"no whole number", "1", {QStringLiteral("2.5"), QStringLiteral("0"), QString(), QStringLiteral("abc")}, 0, 0, 0, {}},
        {"one row of several", "0", {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4")}, 2, 1, 1, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the previous case's job; the resize calls then cut the grid back to its caption
        // row.
        QFile(printer).open(QIODevice::WriteOnly | QIODevice::Truncate);
        grid.cells.resize(1);
        grid.serials.resize(1);
        for (const QString& q : c.quantities)
            addRow(QStringLiteral("A"), QStringLiteral("货"), QStringLiteral("1"), q);
        // With FontStyle 0 each label puts out a single TEXT command, so the x list has one entry
        // for each label. The dialog test below leaves the style alone and gets the text twice, at
        // 30 and 31.
        writeStyle(QStringLiteral("[商品名称]\r\n"), {{QStringLiteral("TextParam/MultiColumn"), QLatin1String(c.multiColumn)},
                                                       {QStringLiteral("TextParam/FontStyle"), QStringLiteral("0")}});
        PrintTSCLabels(header, grid, c.row, false);
        const QStringList lines = job();
        EXPECT_EQ(lines.count(QStringLiteral("CLS")), c.clears);
        EXPECT_EQ(lines.count(QStringLiteral("PRINT 1,1")), c.prints);
        QList<int> xs;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("TEXT ")))
                xs << l.mid(5).section(QLatin1Char(','), 0, 0).toInt();
        EXPECT_EQ(xs, c.textXs);
        // The feed closes the job even when no label was printed, as in the case without whole
        // numbers. value() gives an empty string for a missing index, so an empty job fails here
        // without crashing.
        EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("FEED 100"));
    }
}

TEST_F(TscLabelTest, MissingTemplateOrPrinterPrintsNothingAndSaysWhy)
{
    addRow(QStringLiteral("A"), QStringLiteral("货"), QStringLiteral("1"), QStringLiteral("1"));
    {
        // No style has been written yet, so the template file is missing. Each block has its own
        // Answerer, which keeps the counts from adding up across the steps.
        devicetest::Answerer answers;
        PrintTSCLabels(header, grid, 0, false);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("错误"));
        EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("销售出库单(一).TSC.txt")));
    }
    // Now the template exists and the stored printer name is what fails, which brings up a
    // different caption and text.
    writeStyle(QStringLiteral("[商品名称]\r\n"), {{QStringLiteral("Printer/PrinterName"), QStringLiteral("/no/such/printer")}});
    {
        devicetest::Answerer answers;
        PrintTSCLabels(header, grid, 0, false);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("打印机名称不正确或打印驱动未安装!"));
    }
    EXPECT_TRUE(contents(printer).isEmpty());
    // Without a printer library every call is silent.
    ResetTscLibrary();
    TscLibraryLoader() = [] { return std::unique_ptr<TTscLibrary>(); };
    {
        devicetest::Answerer answers;
        PrintTSCLabels(header, grid, 0, false);
        EXPECT_TRUE(answers.shown().isEmpty());
    }
    // The loader is shared by the whole process and the fixture's teardown only resets the
    // library, so without this line later tests would print nothing.
    TscLibraryLoader() = [] { return MakeTsplPortLibrary(); };
}

TEST_F(TscLabelTest, CommandTexts)
{
    // The error-correction choice is passed as its list text, "Q 25%", and only the letter Q
    // reaches the command.
    EXPECT_EQ(TscQrCodeCommand(100, 40, QStringLiteral("Q 25%"), 7, 0, QStringLiteral("M1"), QStringLiteral("S7"),
                               QStringLiteral("ABC")),
              QStringLiteral("QRCODE 100,40,Q,7,A,0,M1,S7,\"ABC\""));
    ASSERT_TRUE(TscOpenPort(QStringLiteral("USB")));
    // Only 0 and 1 are directions; 2 and -1 send nothing. The feeds below act alike: 0 and -5 are
    // dropped, and just FEED 12 arrives in the job.
    for (int n : {0, 1, 2, -1})
        TscDirection(n);
    TscFeed(0);
    TscFeed(-5);
    TscFeed(12);
    TscReference(3, 4);
    // The port is closed before the file behind it is read back.
    TscClosePort();
    EXPECT_EQ(job(), (QStringList{QStringLiteral("DIRECTION 0"), QStringLiteral("DIRECTION 1"), QStringLiteral("FEED 12"),
                                  QStringLiteral("REFERENCE 3,4")}));
}

TEST_F(TscLabelTest, SettingsDialogKeepsTheStyleFilesAndDrivesThePrinter)
{
    addRow(QStringLiteral("A01"), QStringLiteral("机油"), QStringLiteral("690"), QStringLiteral("1"));
    TfrmTSCPrintSetup dialog;
    // Row 1 is the only goods line, the one the print button will turn into a label.
    dialog.Prepare(header, grid, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TSC打印机设置"));
    // Nothing stored yet: the dialog defaults and the first template.
    EXPECT_EQ(dialog.cbxPrintFileNum->currentText(), QStringLiteral("一"));
    // control() finds a widget by its setting's name and the cast is unchecked, so name and widget
    // class have to agree here and in the lines below.
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(QStringLiteral("Text2StartX")))->text(), QStringLiteral("450"));
    EXPECT_EQ(static_cast<QComboBox*>(dialog.control(QStringLiteral("Direction")))->currentIndex(), 1);
    EXPECT_TRUE(static_cast<QCheckBox*>(dialog.control(QStringLiteral("NoBackFeed")))->isChecked());
    EXPECT_TRUE(dialog.mmTemplate->toPlainText().startsWith(QStringLiteral("产品名称:\n    [商品名称]\n")));

    // A new style, one label across, a QR width that is no number.
    dialog.cbxPrintFileNum->setCurrentText(QStringLiteral("40-40二列"));
    static_cast<QComboBox*>(dialog.control(QStringLiteral("MultiColumn")))->setCurrentIndex(0);
    static_cast<QComboBox*>(dialog.control(QStringLiteral("Direction")))->setCurrentIndex(0);
    // Neither "wide" nor the "x" for ReferenceX is a number: the width is saved as 7, and the
    // reference point goes out as 0,0 in the setup job.
    static_cast<QLineEdit*>(dialog.control(QStringLiteral("QrCodeWidth")))->setText(QStringLiteral("wide"));
    static_cast<QLineEdit*>(dialog.control(QStringLiteral("ReferenceX")))->setText(QStringLiteral("x"));
    dialog.mmTemplate->setPlainText(QStringLiteral("[商品名称]\n$[商品编号]"));
    {
        // Printing from the dialog shows the filled-in template once, with the $ marker still in
        // front of the code; the answerer has to be in place before the click.
        devicetest::Answerer answers;
        dialog.btnPrint->click();
        ASSERT_EQ(answers.texts(), (QStringList{QStringLiteral("机油\n$A01")}));
    }
    // The print button also saves: the chosen style goes to the client ini under a key that ends
    // in the label name, the settings to that style's own file.
    EXPECT_EQ(ReadClientIni(QStringLiteral("FileNum销售出库单"), QString(), QStringLiteral("TSCPrintConfig")), QStringLiteral("40-40二列"));
    // Opened only after the click, so it reads what the dialog has just written.
    QSettings saved(TscSettingsFile(header.LabelName, QStringLiteral("40-40二列")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("TextParam/MultiColumn")).toString(), QStringLiteral("0"));
    EXPECT_EQ(saved.value(QStringLiteral("QrCodeParam/QrCodeWidth")).toString(), QStringLiteral("7"));
    EXPECT_EQ(saved.value(QStringLiteral("SetupParam/NoBackFeed")).toString(), QStringLiteral("1"));
    // The face is the one the dialog showed (宋体 only where installed).
    const QString face = static_cast<QComboBox*>(dialog.control(QStringLiteral("FontName")))->currentText();
    // The name goes out twice, one dot apart, and the line starting with $ became a QR code
    // instead of text.
    EXPECT_EQ(job(), (QStringList{QStringLiteral("CLS"), QStringLiteral("TEXT 30,0,\"%1\",0,30,30,\"机油\"").arg(face),
                                  QStringLiteral("TEXT 31,0,\"%1\",0,30,30,\"机油\"").arg(face),
                                  QStringLiteral("QRCODE 100,34,Q,7,A,0,M1,S7,\"A01\""), QStringLiteral("PRINT 1,1"),
                                  QStringLiteral("FEED 100")}));

    // Clears the file so that the next check sees the setup commands alone.
    QFile(printer).open(QIODevice::WriteOnly | QIODevice::Truncate);
    dialog.btnSetup->click();
    EXPECT_EQ(job(), (QStringList{QStringLiteral("DIRECTION 0"), QStringLiteral("REFERENCE 0,0"), QStringLiteral("SIZE 100 mm, 32 mm"),
                                  QStringLiteral("SPEED 3"), QStringLiteral("DENSITY 9"), QStringLiteral("GAP 0 mm, 0 mm"),
                                  QStringLiteral("SET TEAR OFF")}));
    QFile(printer).open(QIODevice::WriteOnly | QIODevice::Truncate);
    dialog.btnHome->click();
    EXPECT_EQ(job(), QStringList{QStringLiteral("HOME")});

    // Back to the first style: its own (missing) files leave the memo as it was; reopening the
    // saved style shows what was saved.
    dialog.cbxPrintFileNum->setCurrentText(QStringLiteral("一"));
    // Unlike the memo, the controls do fall back to their defaults when the style has no stored
    // settings, so the column choice returns to 1.
    EXPECT_EQ(static_cast<QComboBox*>(dialog.control(QStringLiteral("MultiColumn")))->currentIndex(), 1);
    dialog.cbxPrintFileNum->setCurrentText(QStringLiteral("40-40二列"));
    EXPECT_EQ(static_cast<QComboBox*>(dialog.control(QStringLiteral("MultiColumn")))->currentIndex(), 0);
    // Shows the number that was stored, not the "wide" that had been typed.
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(QStringLiteral("QrCodeWidth")))->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.mmTemplate->toPlainText(), QStringLiteral("[商品名称]\n$[商品编号]"));
    dialog.bbCancel->click();
}

} // namespace
