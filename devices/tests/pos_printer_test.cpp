// Text receipts: the GBK template filled segment by segment, the copies with their control
// lines, the job on its worker thread to a port or file and as one raw job a line, and the
// refusals and the retry when the port fails.
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "devices/uPosPrinter.h"
#include "devices/tests/DeviceTestSupport.h"
#include "wire/Packet.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;

// Receipts are printed on a worker thread, so a test has to wait for its jobs before it looks at
// the output.
class PosPrinterTest : public devicetest::Workstation {
protected:
    void SetUp() override
    {
        Workstation::SetUp();
        loadRows();
    }
    // Called again wherever a test prints a second time, because printing closes the rows. The two
    // sums, 4.00 and 23.00, make up the 27.00 that fill() gives as the bill total.
    void loadRows()
    {
        wire::Packet p;
        for (const char* f : {"LineNO", "LongName", "Quantity", "SumTo"})
            p.fields.push_back({QLatin1String(f), wire::FieldType::Text, 40});
        p.rows = {{QStringLiteral("1"), QStringLiteral("矿泉水"), QStringLiteral("2"), QStringLiteral("4.00")},
                  {QStringLiteral("2"), QStringLiteral("特级长名称的进口矿泉水饮料"), QStringLiteral("1"), QStringLiteral("23.00")}};
        rows.SetData(p);
    }
    // A job still running would go on using the workstation while it is being taken down, so the
    // wait comes first. It is an EXPECT so that the base class cleans up even after a timeout.
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return TPrintThread::RunningJobs() == 0; }, 20000));
        Workstation::TearDown();
    }
    // The till's receipt: two copies of the golden template.
    void fill(TPosPrinter& printer)
    {
        // The printer gets a pointer to the fixture's rows, which outlive the printers the tests
        // create.
        printer.SetDataSet(&rows);
        printer.SetTemplateFile(QStringLiteral(YCB_DEVICES_GOLDEN "/POSMODAL.TXT"));
        printer.Copies = 2;
        // Each entry is a placeholder, a semicolon and the text to print.
        printer.HeaderVariables << QStringLiteral("[BillNumber];LS-20261215-00017") << QStringLiteral("[BillDate];2026-12-15")
                                << QStringLiteral("[OperatorName];张三") << QStringLiteral("[BillTotal];27.00");
        // Here the part after the semicolon is a field name, looked up in each row, and not the
        // text itself.
        printer.DetailVariables << QStringLiteral("[LineNO];LineNO") << QStringLiteral("[LongName];LongName")
                                << QStringLiteral("[Quantity];Quantity") << QStringLiteral("[SumTo];SumTo");
    }
    // qWaitFor keeps handling events while it waits, so messages and questions raised during a job
    // can still appear on the main thread.
    void waitForJobs() { EXPECT_TRUE(QTest::qWaitFor([] { return TPrintThread::RunningJobs() == 0; }, 20000)); }

    TClientDataSet rows;
};

TEST_F(PosPrinterTest, PortReceiptMatchesTheGoldenBytes)
{
    Answerer answers;
    {
        // The printer is destroyed as soon as PrintReceipt returns, perhaps before the job has
        // finished, so the job must carry all it needs and never reach back to the printer.
        TPosPrinter printer;
        fill(printer);
        printer.SetPrinterPort(QStringLiteral("C:\\Print.txt"));
        printer.PrintReceipt();
    }
    waitForJobs();
    EXPECT_TRUE(answers.shown().isEmpty());
    // The name given was "C:\Print.txt"; the file appears under its bare name in the workstation
    // folder.
    EXPECT_EQ(contents(file(QStringLiteral("Print.txt"))), golden("receipt_port.bin"));
    // The printer closes the rows it was given.
    EXPECT_FALSE(rows.Active());
}

TEST_F(PosPrinterTest, RawReceiptIsOneJobPerLineEndingInLineFeed)
{
    fakeLp();
    {
        TPosPrinter printer;
        fill(printer);
        // In raw mode the port text is the name of a print queue and not of a device or file.
        printer.RawMode = true;
        printer.SetPrinterPort(QStringLiteral("till58"));
        printer.PrintReceipt();
    }
    waitForJobs();
    const QList<QByteArray> sent = jobs();
    // Two copies of eight lines each. Jobs 6 and 7 are the drawer kick and the cut that end the
    // first copy, after six lines of text.
    EXPECT_EQ(sent.size(), 16);
    EXPECT_EQ(sent.join(), golden("receipt_raw.bin"));
    EXPECT_EQ(sent.value(6), QByteArray("\x1b\x70\x00\x3c\xff\x0d", 6));
    EXPECT_EQ(sent.value(7), QByteArray("\x1bi"));
}

TEST_F(PosPrinterTest, PrintingDoesNotWaitForThePrinter)
{
    fakeLp();
    QFile hold(file(QStringLiteral("hold")));
    ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
    hold.close();
    TPosPrinter printer;
    fill(printer);
    printer.RawMode = true;
    printer.SetPrinterPort(QStringLiteral("till58"));
    printer.PrintReceipt();
    // Back at once while the queue still holds the first line.
    EXPECT_EQ(TPrintThread::RunningJobs(), 1);
    EXPECT_TRUE(jobs().isEmpty());
    // Removing the file lets the first line through, and the rest of the job follows.
    hold.remove();
    waitForJobs();
    EXPECT_EQ(jobs().size(), 16);
}

// One copy is eight lines, hence eight messages: a refused line is reported and the next one is
// still sent. Raw jobs get no retry question, unlike a failing port.
TEST_F(PosPrinterTest, RefusedRawLinesAreEachReportedAndTheJobGoesOn)
{
    fakeLp();
    qputenv("LP_EXIT", "1");
    TPosPrinter printer;
    fill(printer);
    printer.Copies = 1;
    printer.RawMode = true;
    printer.SetPrinterPort(QStringLiteral("gone"));
    // Set up before printing and kept until the wait is over, since messages may come at any time
    // while the job runs.
    Answerer answers;
    printer.PrintReceipt();
    waitForJobs();
    EXPECT_EQ(answers.texts(), QStringList(8, QStringLiteral("API打印出错，错误代码:1")));
}

TEST_F(PosPrinterTest, MissingRowsOrTemplatePrintNothing)
{
    // A null templateFile stands for the path that does not exist, which is only known at run
    // time.
    struct Case {
        const char* name;
        bool emptyRows;
        const char* templateFile;
        QStringList messages;
    };
    const QString missing = file(QStringLiteral("REPORT/none.txt"));
    const Case cases[] = {
        {"empty rows", true, YCB_DEVICES_GOLDEN "/POSMODAL.TXT", {QStringLiteral("零售单没有明细数据,不能打印！")}},
        {"missing template", false, nullptr, {QStringLiteral("Pos打印模板不存在,请检查:") + missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.emptyRows) {
            // A field but no rows: the data set is there and holds nothing, which earns a message.
            // A printer with no data set at all, as at the end of this test, stays silent.
            wire::Packet empty;
            empty.fields.push_back({QStringLiteral("LineNO"), wire::FieldType::Text, 4});
            rows.SetData(empty);
        } else {
            loadRows();
        }
        TPosPrinter printer;
        fill(printer);
        printer.SetPrinterPort(QStringLiteral("C:\\Print.txt"));
        Answerer answers;
        // The file passed here takes precedence over the template that fill() has set.
        printer.PrintReceipt(c.templateFile ? QString::fromLatin1(c.templateFile) : missing);
        EXPECT_EQ(TPrintThread::RunningJobs(), 0);
        EXPECT_EQ(answers.texts(), c.messages);
        // value(0) gives a default entry when nothing was shown, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(answers.shown().value(0).caption, QStringLiteral("提示"));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("Print.txt"))));
    }
    // Without any rows at all nothing happens, not even a message.
    TPosPrinter printer;
    Answerer answers;
    printer.PrintReceipt(QStringLiteral(YCB_DEVICES_GOLDEN "/POSMODAL.TXT"));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(PosPrinterTest, FailedPortAsksAndRetriesTheWholeJob)
{
    TPosPrinter printer;
    fill(printer);
    printer.Copies = 1;
    // A port whose folder is not there yet: the first attempt fails.
    printer.SetPrinterPort(file(QStringLiteral("spool/receipt.txt")));
    // Counts every dialog, so a second question after the retry would show up in the check below.
    int asked = 0;
    {
        // While the question is up the folder appears, so the retry finds the port writable.
        ScopedModalHook makeWritable([&](QDialog& d) {
            if (++asked == 1)
                QDir(dir.path()).mkpath(QStringLiteral("spool"));
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                EXPECT_EQ(box->text(), QStringLiteral("打印收银条时出现错误"));
                EXPECT_EQ(box->standardButtons(), QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Retry));
                // The click closes the box with Retry as its answer, by which time the folder has
                // already been made.
                box->button(QMessageBox::Retry)->click();
            }
        });
        printer.PrintReceipt();
        waitForJobs();
    }
    EXPECT_EQ(asked, 1);
    // The golden file holds two equal copies, so its first half is one copy. An exact match also
    // shows that the failed attempt left nothing behind and the retry began at the first line.
    EXPECT_EQ(contents(file(QStringLiteral("spool/receipt.txt"))), golden("receipt_port.bin").first(golden("receipt_port.bin").size() / 2));

    // Ignore ends the job after one question.
    TPosPrinter again;
    // The first receipt closed the rows, so they are loaded again; without them no job would
    // start.
    loadRows();
    fill(again);
    again.SetPrinterPort(file(QStringLiteral("nowhere/receipt.txt")));
    Answerer ignore({QMessageBox::Ignore});
    again.PrintReceipt();
    waitForJobs();
    EXPECT_EQ(ignore.texts(), QStringList{QStringLiteral("打印收银条时出现错误")});
}

// Catches the desktop's "open" of a file.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // The handler is found by the name "open", so the method has to be a slot and the class needs
    // its moc output, included at the end.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The registration holds for the whole process, so it is withdrawn together with the object
    // and later tests get the usual handling back.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

TEST_F(PosPrinterTest, EditTemplateOpensAnExistingFileOnly)
{
    OpenedFiles opened;
    TPosPrinter printer;
    const QString missing = file(QStringLiteral("REPORT/零售单.txt"));
    Answerer answers;
    // A path passed in is used directly; the call without one further down falls back on the
    // template set before it.
    printer.EditTemplate(missing);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Pos打印模板不存在,请检查:") + missing});
    EXPECT_TRUE(opened.paths.isEmpty());
    printer.SetTemplateFile(QStringLiteral(YCB_DEVICES_GOLDEN "/POSMODAL.TXT"));
    printer.EditTemplate();
    EXPECT_EQ(opened.paths, QStringList{QStringLiteral(YCB_DEVICES_GOLDEN "/POSMODAL.TXT")});
}

// These need neither rows nor a workstation, so they are plain TESTs under another suite name;
// googletest does not allow TEST and TEST_F in one suite.
TEST(PosPrinterText, SegmentsKeepTheirTemplateWidthInPrinterBytes)
{
    struct Case {
        const char* body;
        QStringList variables;
        const char* expected;
    };
    // Semicolons split the body into segments and are not printed; each segment is padded to the
    // width it has in the template. "[Unit]  " is 8 wide, so a two-byte value gets 6 spaces.
    // Placeholders match in any letter case, repeated ones are all filled, and an empty value
    // leaves just the padding.
    const Case cases[] = {
        // 单号: is five bytes, the bill number's segment 22.
        {"单号:;[BillNumber]          ", {QStringLiteral("[BillNumber];LS-20261215-00017")}, "单号:LS-20261215-00017     "},
        // A longer value is printed whole and pushes the next segment right.
        {"[LongName];[SumTo]", {QStringLiteral("[LongName];很长的名字"), QStringLiteral("[SumTo];9")}, "很长的名字9      "},
        {"[billnumber]", {QStringLiteral("[BillNumber];7")}, "7           "},
        // Chinese text counts two bytes a character, as the printer's columns do.
        {"[Unit]  ;|", {QStringLiteral("[Unit];瓶")}, "瓶      |"},
        {"[A][A];x", {QStringLiteral("[A];1"), QStringLiteral("[B];2")}, "11    x"},
        {"no fields", {}, "no fields"},
        {"[Gone]", {QStringLiteral("[Gone];")}, "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(TPosPrinter::FillBody(QString::fromUtf8(c.body), c.variables), QString::fromUtf8(c.expected));
    }
}

// Blanks around a control word are ignored, but its letter case counts, unlike that of the
// placeholders.
TEST(PosPrinterText, ControlLinesOnlyWhenTheyStandAlone)
{
    const QByteArray kick("\x1b\x70\x00\x3c\xff\x0d", 6);
    struct Case {
        const char* line;
        // On a port every line ends in CR LF, control lines included. As a raw job, text ends in a
        // single LF and a control sequence goes out bare.
        QByteArray port, raw;
    };
    const Case cases[] = {
        {"[CUTTING]", "\x1bi\r\n", "\x1bi"},
        {"   [CUTTING]  ", "\x1bi\r\n", "\x1bi"},
        {"[CUTTING]x", "[CUTTING]x\r\n", "[CUTTING]x\n"},
        {"[cutting]", "[cutting]\r\n", "[cutting]\n"},
        {" [OPENBOX] ", kick + "\r\n", kick},
        {"合计", "\xba\xcf\xbc\xc6\r\n", "\xba\xcf\xbc\xc6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // PortBytes takes a whole list of lines, here a list of one; RawLineBytes takes a single
        // line because each becomes its own job.
        EXPECT_EQ(TPrintThread::PortBytes({QString::fromUtf8(c.line)}), c.port);
        EXPECT_EQ(TPrintThread::RawLineBytes(QString::fromUtf8(c.line)), c.raw);
    }
}

TEST(PosPrinterText, FormatDecimalPadsButNeverCuts)
{
    struct Case {
        int decimals;
        double value;
        const char* expected;
    };
    // The first number is the least count of decimals: 3 becomes "3.00", while 1.125 keeps its
    // third digit. Large values are written out without an exponent.
    const Case cases[] = {{2, 3, "3.00"}, {2, 2.5, "2.50"}, {2, 1.125, "1.125"}, {3, -0.5, "-0.500"}, {1, 1234567.25, "1234567.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(TPosPrinter::FormatDecimal(c.decimals, c.value), QLatin1String(c.expected)) << c.value;
    // Zero decimals does not mean a whole number; the value is then formatted by the rounding rule
    // for amounts.
    EXPECT_EQ(TPosPrinter::FormatDecimal(0, 12.345), RoundByKindText(dkAmount, 12.345));
}

} // namespace

#include "pos_printer_test.moc"
