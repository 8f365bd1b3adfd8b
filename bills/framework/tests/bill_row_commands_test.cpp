// The bill row helpers against an in-process server: goods looked up for a line with the bill
// type's unit, stock and the kind of code scanned; unit texts, partner balances, the audit-done
// check and typed dates; goods scanned into a bill through 条码 and placed by the merge rules;
// the scale, insert, merge, multi-unit and supplier commands of the base form.
#include "bills/entry/lines/uMoreUnitQtyInput.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillGridUtils.h"
#include "bills/framework/BillPayNumber.h"
#include "bills/framework/BillRowChecks.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"
#include "devices/uTSCPrintSetup.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QMap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

using ycb::bills::BillColumn;

namespace {

// A family as the bill families fill a line from a chosen goods: ids, unit, name and the price,
// and the row arithmetic amount = quantity x price.
class RowsBillForm : public TfrmBaseBillForm {
public:
    // Rows for which AssignRowBatch ran, in call order. The tests read it to tell a line whose
    // batch came from the scanned number (list empty) from one where the base form fell back to
    // the family's batch choice (list holds the row).
    QList<int> batchAsked;
    QList<int> familyKeys; // the Enter keys that reached the family's own grid key handler

    // Hooks the grid's key handler so a test can tell whether Enter got through to the family.
    // Other keys are ignored, and the key is passed on unchanged because the handler never writes
    // to it.
    RowsBillForm()
    {
        MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                familyKeys << key;
        };
    }

    // Runs the base part first, then sets up the bill type, lays out the grid columns for it and
    // opens the bill by its mode. Cells are addressed by column numbers of that layout, so goods
    // can be put into lines only after this has run.
    void OpenBill(int billType, int billId, QChar state, QChar mode) override
    {
        TfrmBaseBillForm::OpenBill(billType, billId, state, mode);
        SetupBillType(billType);
        InitBillGridColumns(billType);
        OpenBillByMode(billType, billId, state, mode);
    }
    // Fills both halves of a line: the hidden values in BillRows and the visible texts in the
    // grid, which have to describe the same goods. The line takes the form's StockID, not a
    // warehouse from the record. No quantity is written here, so the tests that read column 17 see
    // what AddWareToBill and the commands put there.
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& w) override
    {
        ycb::bills::BillRow& r = BillRows[size_t(row)];
        r.SelfID = w.SelfID;
        r.UnitID = w.UnitID;
        r.UnitRate = w.UnitRate;
        r.UnitNo = w.UnitRowNumber;
        r.CostingMode = w.CostingMode;
        r.StockID = StockID;
        grid->SetGridCell(BillColumn(1), row, w.CodeName);
        grid->SetGridCell(BillColumn(2), row, w.LongName);
        grid->SetGridCell(BillColumn(11), row, w.UnitName);
        grid->SetGridCell(BillColumn(20), row, RoundByKindText(dkPrice, w.PriceRetail));
    }
    // Works on CurRow and ignores the rows and the row number it is handed, so the form's current
    // row must be the changed line when this runs. It reads quantity and price back from the cell
    // texts: 3 in column 17 and 19 in column 20 give 57 in column 21.
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows&, int, bool) override
    {
        const double amount = ParseFloat(Cell(BillColumn(17), CurRow)) * ParseFloat(Cell(BillColumn(20), CurRow));
        grid->SetGridCell(BillColumn(21), CurRow, RoundByKindText(dkAmount, amount));
    }
    // Stands in for a family's batch choice. It only notes the row, so the line keeps whatever
    // batch number it had.
    void AssignRowBatch(int row) override { batchAsked << row; }
};

// Gives each test a logged-in client on an in-process server with a small goods catalogue, plus
// helpers that open a bill and read it back by logical column number.
class BillRowCommandsTest : public testsupport::InProcessLogin {
protected:
    // Points YCB_HOME at a folder of this test before the login, then seeds the tables. If the
    // login fails, the fatal failure ends the set-up before any insert is tried.
    void SetUp() override
    {
        qputenv("YCB_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("rows"), QStringLiteral("单据行")));
        // The numbers the tests rest on: 矿泉水 (W1) sells by the 瓶 at 2, the 盒 of 10 at 19 and the 箱
        // of 100 at 180, with 250 瓶 in stock. 螺丝 (W2) has costing mode 3, the manual batch, and
        // one batch LOT-5 with order 7 and 3 pieces. Serial SN-77 shares IndexID 42 with that
        // batch, so both numbers lead to the same stock row. 手机 (W3) has only a serial number,
        // SN-88.
        for (const char* sql : {
                 "INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00009', '00000', 'K9', '总仓')",
                 "INSERT INTO AAAAAFN(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'P', '瓶'), "
                 "('00002', '00000', 'H', '盒'), ('00003', '00000', 'X', '箱')",
                 "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, UnitID, PriceRetail, CostingMode) "
                 "VALUES('0000100001', '00001', 'W1', '矿泉水', '6901', '00001', 2, 0), "
                 "('0000100002', '00001', 'W2', '螺丝', '6902', '', 1, 3), ('0000100003', '00001', 'W3', '手机', '6903', '', 900, 0)",
                 "UPDATE AAAAAFT SET UnitName0 = CASE SelfID WHEN '0000100001' THEN '瓶' ELSE '个' END",
                 "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRate, UnitRowNumber, BillDefault, PriceRetail) VALUES"
                 "('0000100001', '00002', '盒', 10, 1, 2, 19), ('0000100001', '00003', '箱', 100, 2, 3, 180)",
                 "INSERT INTO AAAAAEY(IndexID, WareID, StockID, WareOrder, BlockNumber, ProduceDate, OverdueDate, Price, "
                 "GermNumber, Quantity) VALUES(41, '0000100001', '00009', 1, '', NULL, NULL, 1.2, '', 250), "
                 "(42, '0000100002', '00009', 7, 'LOT-5', '2026-01-02 00:00:00', '2027-01-02 00:00:00', 0.8, 'G5', 3)",
                 "INSERT INTO AAAAAEW(IndexID, SerialNo, WareID, StockID) VALUES(42, 'SN-77', '0000100002', '00009'), "
                 "(43, 'SN-88', '0000100003', '00009')",
             })
            exec(QString::fromUtf8(sql));
    }
    // Options, industry code and scale reader are reached without a form, so they outlive the form
    // a test opened. They are put back here so that the next test does not start with settings
    // left by this one; an option newly used by a test belongs in the list as well.
    void TearDown() override
    {
        for (int n : {39, 40, 146, 147, 164, 167, 172, 173})
            SetSysOption(n, false);
        AppInfo().IndustryCode = QStringLiteral("QX");
        TfrmBaseBillForm::ScaleReader() = {};
        ClearSysParamCache();
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }

    // Runs one statement with its bound values directly on the server's database. The ASSERT
    // leaves only this helper, so after a failed statement the calling test is marked as failed
    // but goes on.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // Opens a new bill (id 0) of the given type and hands the form to the caller, who owns it.
    // StockID is set after the window is open and before any goods are added, because
    // FillRowFromWare copies it into each line it fills.
    std::unique_ptr<RowsBillForm> open(int billType)
    {
        auto form = std::make_unique<RowsBillForm>();
        form->FormCreate();
        form->OpenBillWindow(billType, 0, QLatin1Char('B'), QLatin1Char('E'));
        form->StockID = QStringLiteral("00009");
        return form;
    }

    // Takes the logical column number and maps it through BillColumn at the moment of reading. The
    // same number therefore stays right when size columns are inserted: logical 17 sits at 20 once
    // three of them stand before it.
    static QString cell(const TfrmBaseBillForm& f, int logical, int row)
    {
        return f.MainGrid->GetGridCell(BillColumn(logical), row);
    }
    // Counts lines by their BillRows entry, not by cell texts, so a line that shows text but has
    // no goods is not counted.
    static int usedRows(const TfrmBaseBillForm& f)
    {
        int n = 0;
        // Row 0 is the heading line of the grid, so counting begins at 1.
        for (size_t r = 1; r < f.BillRows.size(); ++r)
            n += f.BillRows[r].isUsed() ? 1 : 0;
        return n;
    }
    // Looks a code up the way a line of that bill type would, in warehouse 00009. The bill type
    // given here decides the unit of the record and may differ from the type of the open form;
    // several tests pass 117 to get single 瓶 into a sales bill. EXPECT is used because a function
    // that returns a value cannot use ASSERT.
    static ycb::TBaseArray ware(int billType, const QString& code)
    {
        ycb::TBaseArray w;
        EXPECT_TRUE(ycb::bills::LoadWareIntoRow(billType, QString(), code, QStringLiteral("00009"), 1, w)) << code.toStdString();
        return w;
    }
};

TEST_F(BillRowCommandsTest, WareLookupTakesTheBillTypesUnitAndTheKindOfCode)
{
    // For a code that is not found, the expected unit, rate, price and numbers are placeholders
    // and are not compared.
    struct Case {
        int billType;
        const char* code;
        bool found;
        const char* unit;
        double rate;
        double retail;
        const char* serial;
        const char* batch;
    };
    // How the unit falls out of the seeded rows: the 箱 carries BillDefault 3 and is taken by 112,
    // giving rate 100 and price 180; the 盒 carries 2 and is taken by 115, giving 10 and 19. 螺丝 has
    // no extra units, so its serial and batch codes come back in 个 at rate 1. The last code
    // contains quotes and must match nothing, like any other unknown text.
    const Case cases[] = {
        {117, "6901", true, "瓶", 1, 2, "", ""},         // retail: no unit qualifies, the goods' own stays
        {112, "6901", true, "箱", 100, 180, "", ""},     // purchase: the unit marked for purchases
        {115, "W1", true, "盒", 10, 19, "", ""},         // sales: the unit marked for sales
        {0, "6901", true, "瓶", 1, 2, "", ""},           // no bill type: nothing looked up
        {115, "SN-77", true, "个", 1, 1, "SN-77", ""},   // a serial number of the goods
        {115, "LOT-5", true, "个", 1, 1, "", "LOT-5"},   // a stock batch number
        {115, "nothing", false, "", 0, 0, "", ""},
        {115, "x' OR '1'='1", false, "", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ycb::TBaseArray w;
        // An ASSERT, because the checks below index w[0]; a record that was expected but not
        // delivered has to end the test here.
        ASSERT_EQ(ycb::bills::LoadWareIntoRow(c.billType, QString(), QString::fromUtf8(c.code), QStringLiteral("00009"), 1, w),
                  c.found);
        if (!c.found)
            continue;
        // One code gives exactly one record, even for 矿泉水, which has three units.
        ASSERT_EQ(w.size(), 1);
        EXPECT_EQ(w[0].UnitName, QString::fromUtf8(c.unit));
        EXPECT_DOUBLE_EQ(w[0].UnitRate, c.rate);
        EXPECT_DOUBLE_EQ(w[0].PriceRetail, c.retail);
        EXPECT_EQ(w[0].SerialNo, QLatin1String(c.serial));
        EXPECT_EQ(w[0].BlockNumber, QLatin1String(c.batch));
        EXPECT_DOUBLE_EQ(w[0].StockQuantity, 0) << "option 172 off";
    }

    // With option 172 the stock comes along in the goods' own unit; a unit rate of 0 divides by 1.
    SetSysOption(172, true);
    // The line itself would be in 箱 of 100, yet the stock is given as 250 and not as 2.5.
    const ycb::TBaseArray w = ware(112, QStringLiteral("6901"));
    EXPECT_DOUBLE_EQ(w[0].StockQuantity, 250);
    EXPECT_DOUBLE_EQ(w[0].AvailableQuantity, 250);
    double stock = 0, available = 0;
    // With an empty warehouse id the stock lying in 00009 is still found. The unit rate is passed
    // as 10, so 250 瓶 come back as 25.
    ASSERT_TRUE(ycb::bills::GetWareStockQuantities(QStringLiteral("0000100001"), QString(), QString(), 0, 0, 0, 10, stock,
                                                   available));
    EXPECT_DOUBLE_EQ(stock, 25);
    ASSERT_TRUE(ycb::bills::GetWareStockQuantities(QStringLiteral("0000100001"), QStringLiteral("00009"), QString(), 0, 0,
                                                   0, 0, stock, available));
    EXPECT_DOUBLE_EQ(stock, 250);
}

TEST_F(BillRowCommandsTest, UnitTextsSpellTheGoodsUnits)
{
    // The text runs from the largest unit down, each figure being the largest rate divided by the
    // unit's own: 100/100 箱, 100/10 盒, 100/1 瓶.
    EXPECT_EQ(ycb::bills::GetWareUnitRelationText(QStringLiteral("0000100001")), QStringLiteral("1箱=10盒=100瓶"));
    // Goods without extra units still give a text, made of their own unit alone.
    EXPECT_EQ(ycb::bills::GetWareUnitRelationText(QStringLiteral("0000100002")), QStringLiteral("1个"));
    EXPECT_EQ(ycb::bills::GetWareUnitRelationText(QStringLiteral("none")), QString());
    // The quantity is counted in the smallest unit and split from the largest down: 125 is 1 x
    // 100, then 2 x 10, then 5 left over.
    EXPECT_EQ(ycb::bills::GetAuxQuantityText(QStringLiteral("0000100001"), 0, 125), QStringLiteral("1箱2盒5瓶"));
    EXPECT_EQ(ycb::bills::GetAuxQuantityText(QStringLiteral("none"), 0, 125), QString());
}

// A company counts together with the branches whose id begins with its own: 00001 takes in 0000101
// but not 00002, and 00000 takes in all three.
TEST_F(BillRowCommandsTest, ClientBalancesCoverTheLoginCompanyAndItsBranches)
{
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, ReceiveSumTo, PayableSumTo, PreReceiveSumTo, PrePayableSumTo) "
                        "VALUES('C1', '00001', 100, 30, 20, 5), ('C1', '0000101', 50, 0, 0, 0), ('C1', '00002', 1000, 0, 7, 0), "
                        "('C2', '00001', 9, 0, 0, 0)"));
    struct Case {
        const char* company;
        const char* client;
        double receivable, advance;
    };
    // For 00001 the receivable is 100 + 50 - 30 = 120 and the advance 20 - 5 = 15. For 00000 the
    // rows of 00002 join in: 1150 - 30 = 1120 and 27 - 5 = 22. A client without rows is a success
    // with two zeros, not a failure.
    for (const Case& c : {Case{"00001", "C1", 120, 15}, Case{"00000", "C1", 1120, 22}, Case{"00001", "C3", 0, 0},
                          Case{"00001", "C1' OR ''='", 0, 0}}) {
        LoginContext().CompanyID = QLatin1String(c.company);
        // Starting from -1 shows that the function really writes zeros for an unknown client
        // instead of leaving the variables alone.
        double receivable = -1, advance = -1;
        EXPECT_TRUE(ycb::bills::GetClientBalances(QLatin1String(c.client), receivable, advance)) << c.client;
        EXPECT_DOUBLE_EQ(receivable, c.receivable) << c.company << " " << c.client;
        EXPECT_DOUBLE_EQ(advance, c.advance) << c.company << " " << c.client;
    }
}

TEST_F(BillRowCommandsTest, AuditDoneCheckNamesTheBillWhileALevelIsUnsigned)
{
    // Bill type 112 asks for three levels. The bill below has the first two signed, so the result
    // hangs on the third signature alone.
    exec(QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(112, 3)"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, AuditingMan, AuditingMan2) VALUES(112, 1, 'JH-1', '00000', '00000')"));
    const int bill = int(db->lastInsertRowId());
    const QString message = QStringLiteral("编号为:[JH-1]的单据启用了多级审核，该张单据未审核完成！");
    // The third signature decides only while option 40 is on; with it off, the same unsigned bill
    // counts as done.
    struct Case {
        bool option40;
        const char* third; // the third level's signer
        bool done;
    };
    for (const Case& c : {Case{false, "", true}, Case{true, "", false}, Case{true, "00000", true}}) {
        SetSysOption(40, c.option40);
        exec(QStringLiteral("UPDATE AAAAABG SET AuditingMan3 = ? WHERE BillID = ?"), {QLatin1String(c.third), bill});
        // Collects the messages shown during one case. It is created anew in each pass, so a text
        // from an earlier case cannot be taken for one of this case.
        ScopedMessageAnswers answers;
        EXPECT_EQ(ycb::bills::CheckBillAuditDone(QStringLiteral("00001"), 112, bill, QStringLiteral("JH-1")), c.done);
        // A refusal shows exactly one message, and a pass must show none.
        EXPECT_EQ(answers.texts(), c.done ? QStringList() : QStringList{message}) << c.option40 << c.third;
    }
    // A bill type without levels is done.
    SetSysOption(40, true);
    EXPECT_TRUE(ycb::bills::CheckBillAuditDone(QStringLiteral("00001"), 115, bill, QStringLiteral("JH-1")));
}

TEST(BillRowChecks, ExpandDateTextCompletesTypedDates)
{
    // The flag endOfMonth matters for a typed year and month, where it picks the last day instead
    // of the first. Option 167 leaves such a text without a day.
    struct Case {
        const char* typed;
        bool endOfMonth, option167;
        const char* expanded;
    };
    // Kept in a named variable because the last case stores a bare pointer into it; the bytes must
    // live as long as the table.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    // February 2024 shows the month length being worked out: its end is the 29th. A two-digit year
    // 99 becomes 1999. Text that is no number gives an empty result, while eight digits that form
    // no date, here month 13, give today's date.
    const Case cases[] = {
        {"20240315", false, false, "2024-03-15"}, {"2024-03-15", false, false, "2024-03-15"},
        {"202402", true, false, "2024-02-29"},    {"202402", false, false, "2024-02-01"},
        {"2024-02", true, false, "2024-02-29"},   {"2024-02", false, false, "2024-02-01"},
        {"2024-02", true, true, "2024-02"},       {"990315", false, false, "1999-03-15"},
        {"2024-3-5", false, false, "2024-03-05"}, {"abc", false, false, ""},
        {"20241345", false, false, today.constData()},
    };
    for (const Case& c : cases) {
        SetSysOption(167, c.option167);
        EXPECT_EQ(ycb::bills::ExpandDateText(QLatin1String(c.typed), c.endOfMonth, QLatin1Char('-')), QLatin1String(c.expanded))
            << c.typed << " end " << c.endOfMonth << " 167 " << c.option167;
    }
    // This test runs without the fixture, so no TearDown switches the option off again.
    SetSysOption(167, false);
}

TEST_F(BillRowCommandsTest, DateCellsAreCheckedAndWrittenWithTheSeparator)
{
    auto f = open(115);
    const int col = BillColumn(12);
    // The last field is what the cell holds after the check, since the check also rewrites the
    // cell: slashes and dots become hyphens, and a refused text is wiped.
    struct Case {
        const char* typed;
        bool option167, ok;
        const char* stored;
    };
    // An empty cell passes silently, as a date is not compulsory. 2023-02-29 fails because 2023 is
    // not a leap year, so the calendar is checked and not just the shape of the text.
    const Case cases[] = {
        {"", false, true, ""},
        {"2024/03/05", false, true, "2024-03-05"},
        {"2024.02", true, true, "2024-02"},     // a year-month where the day is not asked
        {"2023-02-29", false, false, ""},       // no such day
        {"2024-13-01", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetSysOption(167, c.option167);
        f->MainGrid->SetGridCell(col, 1, QLatin1String(c.typed));
        ScopedMessageAnswers answers;
        // The check goes through RowGrid, and the result is read back from MainGrid on the next
        // line, which shows that both lead to the same cells.
        EXPECT_EQ(ycb::bills::CheckGridDateCell(f->RowGrid(), 1, col), c.ok);
        EXPECT_EQ(f->MainGrid->GetGridCell(col, 1), QLatin1String(c.stored));
        EXPECT_EQ(answers.texts(), c.ok ? QStringList() : QStringList{QStringLiteral("日期输入错误，正确格式应该是：2000-01-01")});
    }
}

// 条码 (F3) opens the barcode window; each code entered there lands in the bill: merged into
// its line with option 147, refused when unknown, a serial number counted on its line.
TEST_F(BillRowCommandsTest, ScannedCodesGoIntoTheBillThroughTheBarcodeWindow)
{
    // Merging has to be on before the first scan, otherwise the second scan of the same goods
    // would open a line of its own.
    SetSysOption(147, true);
    auto f = open(115);
    f->show();
    QApplication::setActiveWindow(f.get());
    // Qt matches shortcuts against the active window, so F3 is pressed only once the form has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F3);
    // The window is found by its object name among the form's children, so the form must be its
    // parent and the name must stay as it is.
    auto* window = f->findChild<QDialog*>(QStringLiteral("frmBillBarCodeInput"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isVisible());
    auto* code = window->findChild<QLineEdit*>(QStringLiteral("edtBarCode"));
    auto* qty = window->findChild<QLineEdit*>(QStringLiteral("edtQuantity"));
    // Puts the quantity in before the code, because Enter in the code field submits both at once.
    const auto scan = [&](const QString& text, const QString& quantity = QStringLiteral("1")) {
        qty->setText(quantity);
        code->setText(text);
        QTest::keyClick(code, Qt::Key_Return);
    };
    // A sales bill takes the 盒 at 19. The barcode with 2 and the goods code with 1 name the same
    // goods and unit, so one line with 3 remains, and 3 x 19 makes the 57 checked below.
    scan(QStringLiteral("6901"), QStringLiteral("2"));
    scan(QStringLiteral("W1"));
    EXPECT_EQ(usedRows(*f), 1);
    EXPECT_EQ(cell(*f, 2, 1), QStringLiteral("矿泉水"));
    EXPECT_EQ(cell(*f, 11, 1), QStringLiteral("盒"));
    EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 21, 1)), 57);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblLast"))->text().contains(QStringLiteral("矿泉水")));
    {
        ScopedMessageAnswers answers;
        scan(QStringLiteral("nothing"));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("没有找到该商品！")});
    }
    scan(QStringLiteral("SN-88"));
    EXPECT_EQ(usedRows(*f), 2);
    // The stored form of the serial list ends each number with two carriage returns; the cell in
    // column 59 shows the same list with a bar instead.
    EXPECT_EQ(f->BillRows[2].SerialText, QStringLiteral("SN-88\r\r"));
    EXPECT_EQ(cell(*f, 17, 2), QStringLiteral("1"));
    EXPECT_EQ(cell(*f, 59, 2), QStringLiteral("SN-88|")); // as every family shows a serial list
    {
        ScopedMessageAnswers answers;
        // The same serial a second time is turned away before anything is counted, so the line
        // still shows 1 afterwards.
        scan(QStringLiteral("SN-88"));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("序列号已存在，请检查后重新输入。")});
    }
    EXPECT_EQ(cell(*f, 17, 2), QStringLiteral("1"));
    // The code field is emptied even though the last scan was refused, so the next scan does not
    // append to the old text.
    EXPECT_TRUE(code->text().isEmpty());
    // A posted bill takes no scans.
    f->tbInputBarCode->setEnabled(false);
    // Closed first, so that a visible window after the call below could only have come from that
    // call.
    window->close();
    // The handler is called directly because a disabled button would not fire it. This checks that
    // the handler itself respects the disabled state.
    f->tbInputBarCodeClick();
    // Goes through all windows of that name, so it makes no difference whether the form would
    // reuse the old one or create another.
    for (QDialog* d : f->findChildren<QDialog*>(QStringLiteral("frmBillBarCodeInput")))
        EXPECT_FALSE(d->isVisible());
}

TEST_F(BillRowCommandsTest, AddedGoodsFollowTheMergeRules)
{
    struct Case {
        const char* what;
        bool option147, noMerge;
        const char* secondCode; // the same goods in another unit or batch when not 6901
        int rows;
        const char* firstQty;
    };
    const Case cases[] = {
        {"merged", true, false, "6901", 1, "3"},
        {"option 147 off", false, false, "6901", 2, "1"},
        {"no merge", true, true, "6901", 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(147, c.option147);
        // A fresh form for each case, so the lines of one case cannot be merged with those of
        // another.
        auto f = open(115);
        const ycb::TBaseArray w = ware(115, QStringLiteral("6901"));
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), false));
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(115, QLatin1String(c.secondCode)), 2, c.noMerge, false,
                                     false, 0, QString(), false));
        EXPECT_EQ(usedRows(*f), c.rows);
        EXPECT_EQ(cell(*f, 17, 1), QLatin1String(c.firstQty));
    }
    // Another unit or another batch is another line.
    SetSysOption(147, true);
    auto f = open(115);
    ycb::TBaseArray w = ware(115, QStringLiteral("6901"));
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), false));
    // Looked up as a retail line, the same goods come back in 瓶 instead of 盒, so only the unit
    // differs from the line already there.
    ycb::TBaseArray bottle = ware(117, QStringLiteral("6901"));
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, bottle, 1, false, false, false, 0, QString(), false));
    // The record is in 盒 again, as on the first line; now the batch number is the only difference
    // and has to be enough to keep the lines apart.
    w[0].BlockNumber = QStringLiteral("B2");
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), false));
    EXPECT_EQ(usedRows(*f), 3);

    // A free line and a member's free item.
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, true, true, true, 4, QString(), false));
    const int gift = 4;
    EXPECT_EQ(f->BillRows[gift].GiftFlag, 1);
    EXPECT_EQ(f->BillRows[gift].GiftFlag2, 1);
    EXPECT_EQ(f->BillRows[gift].CardFreeItemNo, 4);
    // The money columns of a free line hold the text 0 and are not left blank, whatever price the
    // record carried.
    for (int col : {20, 21, 23, 24, 26, 27, 28})
        EXPECT_EQ(cell(*f, col, gift), QStringLiteral("0")) << col;
    EXPECT_EQ(cell(*f, 45, gift), QStringLiteral("会员赠送"));
    EXPECT_EQ(cell(*f, 56, gift), QStringLiteral("4"));

    // An empty record places nothing and is no failure.
    EXPECT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ycb::TBaseArray{ycb::TBaseRecord()}, 1, false, false, false, 0,
                                 QString(), false));
    EXPECT_EQ(usedRows(*f), 4);

    // The colour/size profiles take no scan in the merged-quantity mode.
    AppInfo().IndustryCode = QStringLiteral("FZ");
    ScopedMessageAnswers answers;
    // Two refusals but one message: the first call shows it, while the second passes true as its
    // last argument and is refused silently. Neither adds a line.
    EXPECT_FALSE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), false));
    EXPECT_FALSE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 1, false, false, false, 0, QString(), true));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("合并数量模式，不能使用条码直接录入数量。")});
    EXPECT_EQ(usedRows(*f), 4);
}

// Goods of an outgoing bill costed by manual batch take the batch their scanned number names;
// without one the family's own batch choice runs.
TEST_F(BillRowCommandsTest, OutgoingLinesTakeTheScannedBatch)
{
    SetSysOption(164, true); // the scanned quantity still stands on the line
    // LOT-5 names the batch, SN-77 reaches it through the serial number, and 6902 is the plain
    // barcode of the same goods and names no batch.
    for (const char* code : {"LOT-5", "SN-77", "6902"}) {
        SCOPED_TRACE(code);
        auto f = open(115);
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(115, QLatin1String(code)), 2, false, false, false, 0,
                                     QString(), false));
        const ycb::bills::BillRow& r = f->BillRows[1];
        // The batch holds 3 pieces and option 164 can copy that number into the line, but a scan
        // has its own quantity, so the 2 must stay.
        EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("2"));
        if (QLatin1String(code) == QLatin1String("6902")) {
            EXPECT_EQ(f->batchAsked, QList<int>{1});
            EXPECT_EQ(r.WareNumber, -9999);
            continue;
        }
        // The batch was settled by the code, so the family must not be asked as well. All values
        // below come from stock row 42, including the cost price 0.8, and the dates appear without
        // their time.
        EXPECT_TRUE(f->batchAsked.isEmpty());
        EXPECT_EQ(r.WareNumber, 7);
        EXPECT_EQ(r.BlockNumber, QStringLiteral("LOT-5"));
        EXPECT_DOUBLE_EQ(r.CostPrice, 0.8);
        EXPECT_EQ(cell(*f, 13, 1), QStringLiteral("LOT-5"));
        EXPECT_EQ(cell(*f, 12, 1), QStringLiteral("2026-01-02"));
        EXPECT_EQ(cell(*f, 51, 1), QStringLiteral("2027-01-02"));
        EXPECT_EQ(cell(*f, 52, 1), QStringLiteral("G5"));
    }
    // Incoming bills look no batch up.
    auto purchase = open(112);
    // The batch code still finds the goods, but on a purchase the line neither takes the stock
    // batch nor asks the family for one, although the goods are costed by batch.
    ASSERT_TRUE(purchase->AddWareToBill(purchase->MainGrid, purchase->BillRows, ware(112, QStringLiteral("LOT-5")), 1, false,
                                        false, false, 0, QString(), false));
    EXPECT_EQ(purchase->BillRows[1].WareNumber, -9999);
    EXPECT_TRUE(purchase->batchAsked.isEmpty());
}

TEST_F(BillRowCommandsTest, StockBatchLookupByNumberSerialAndDates)
{
    auto f = open(115);
    // Prepares a line of batch-costed goods without a batch: the barcode names none, and the
    // family's batch choice only records the call.
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6902")), 1, false, false, false, 0,
                                 QString(), false));
    // The field by selects the search: B takes the number as a batch number, S as a serial number,
    // and U compares the dates along with the batch number. Any other letter finds nothing.
    struct Case {
        char by;
        const char* stock;
        const char* number;
        const char* produced;
        bool option164, found;
        const char* qty;
    };
    // The stored batch was produced on 2026-01-02 and holds 3. With option 164 on, a search by
    // batch number turns the line's 1 into 3, while a search by serial leaves it at 1. A
    // production date one day off makes the U search fail.
    const Case cases[] = {
        {'B', "", "LOT-5", "", true, true, "3"},           // any warehouse; option 164 takes the batch's quantity
        {'B', "00009", "LOT-5", "", false, true, "1"},
        {'S', "00009", "SN-77", "", true, true, "1"},      // by serial: the quantity stays
        {'U', "00009", "LOT-5", "2026-01-02", false, true, "1"},
        {'U', "00009", "LOT-5", "2026-01-03", false, false, "1"},
        {'B', "00001", "LOT-5", "", false, false, "1"},    // another warehouse
        {'B', "", "LOT-5' OR ''='", "", false, false, "1"},
        {'X', "", "LOT-5", "", false, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        SetSysOption(164, c.option164);
        // All cases share one line, so its quantity and batch are put back first; otherwise a hit
        // from an earlier case would look like a hit here.
        f->SetCell(BillColumn(17), 1, QStringLiteral("1"));
        f->BillRows[1].WareNumber = -9999;
        double q = 0;
        EXPECT_EQ(ycb::bills::LoadStockBatchIntoRow(QLatin1Char(c.by), QLatin1String(c.stock), QStringLiteral("0000100002"), q,
                                                    f->BillRows, f->RowGrid(), 1, QStringLiteral("2027-01-02"),
                                                    QLatin1String(c.produced), QLatin1String(c.number)),
                  c.found);
        // A failed search leaves the line untouched, both in its batch number and in its quantity.
        EXPECT_EQ(f->BillRows[1].WareNumber, c.found ? 7 : -9999);
        EXPECT_EQ(cell(*f, 17, 1), QLatin1String(c.qty));
    }
    // Only goods costed by manual batch.
    f->BillRows[1].CostingMode = 0;
    double q = 0;
    EXPECT_FALSE(ycb::bills::LoadStockBatchIntoRow(QLatin1Char('B'), QString(), QStringLiteral("0000100002"), q, f->BillRows,
                                                   f->RowGrid(), 1, QString(), QString(), QStringLiteral("LOT-5")));
}

TEST_F(BillRowCommandsTest, ScaleReadingsFillTheCurrentLine)
{
    // The line is in 瓶 at price 2, a price the two scale modes below treat differently.
    auto f = open(115);
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6901")), 1, false, false, false, 0,
                                 QString(), false));
    {
        // No reader is set at this point, so the command reports the failure and leaves the
        // quantity at 1.
        ScopedMessageAnswers answers;
        f->tbScaleNet->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("读取电子称数量失败，请检查电子称是否正确连接!")});
        EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("1"));
    }
    // The reader belongs to the class and not to one form, so it would serve every form opened
    // later; TearDown removes it. It delivers a weight of 2.5 and an amount of 10.
    TfrmBaseBillForm::ScaleReader() = [](double& weight, double& amount) {
        weight = 2.5;
        amount = 10;
        return true;
    };
    struct Case {
        const char* mode;
        const char* price;
        const char* amount;
    };
    // Mode 0 trusts the scale's amount and works the price out: 10 / 2.5 = 4. Mode 1 keeps the
    // line's price and works the amount out: 2.5 x 2 = 5.
    for (const Case& c : {Case{"0", "4", "10"}, Case{"1", "2", "5"}}) {
        WriteClientIni(QStringLiteral("ElectronicScaleMode"), QLatin1String(c.mode), QStringLiteral("ClientConfig"));
        // The first case leaves the price at 4, so it is set back to 2; otherwise mode 1 would
        // give 10, the same amount as the scale itself.
        f->SetCell(BillColumn(20), 1, QStringLiteral("2"));
        // A reading goes to the grid's current row, so that row has to be chosen before the
        // command runs.
        f->MainGrid->SetRow(1);
        f->tbScaleNet->trigger();
        EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("2.5")) << c.mode;
        EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 20, 1)), ParseFloat(QLatin1String(c.price))) << c.mode;
        EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 21, 1)), ParseFloat(QLatin1String(c.amount))) << c.mode;
    }
    // The gross weight has its own column, 39, so it does not replace the net weight in the
    // quantity column.
    f->tbScaleGross->trigger();
    EXPECT_EQ(cell(*f, 39, 1), QStringLiteral("2.5"));
    // The set-up item waits for the device drivers.
    EXPECT_FALSE(f->tbSetElectronicScale->isEnabled());
}

TEST_F(BillRowCommandsTest, InsertAndMergeRowCommands)
{
    // With merging on, the two equal goods below would become one line and there would be nothing
    // left for the merge command to do.
    SetSysOption(147, false);
    auto f = open(115);
    const ycb::TBaseArray w = ware(117, QStringLiteral("6901"));
    for (double q : {1.0, 2.0})
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, q, false, false, false, 0, QString(), false));
    // A line's hidden ids in the link grid move with it.
    TStringExGrid* link = f->MainGrid->LinkGrid();
    ASSERT_TRUE(link);
    // The link grid is addressed by plain column number, and column 11 exists only from a column
    // count of 12.
    if (link->ColCount() < 12)
        link->SetColCount(12);
    // Marks each line's hidden cell with its row number, so that after a move it is plain which
    // line the cell came from.
    for (int r : {1, 2})
        link->SetCells(11, r, QStringLiteral("S%1").arg(r));
    // 插入一新行 opens a row at a used line only.
    f->MainGrid->SetRow(2);
    f->nMenuInsertRow->trigger();
    // The line from row 2 now stands in row 3 in all three places: BillRows, the main grid and the
    // link grid. Row 2 is empty in each of them; a hidden id left behind there would belong to the
    // wrong goods.
    EXPECT_FALSE(f->BillRows[2].isUsed());
    EXPECT_EQ(cell(*f, 17, 3), QStringLiteral("2"));
    EXPECT_EQ(link->Cells(11, 3), QStringLiteral("S2"));
    EXPECT_TRUE(link->Cells(11, 2).isEmpty());
    f->MainGrid->SetRow(5);
    // Row 5 is unused, so nothing is moved, and the second line is still found in row 3.
    f->nMenuInsertRow->trigger();
    EXPECT_EQ(usedRows(*f), 2);
    EXPECT_TRUE(f->BillRows[3].isUsed());

    // 合并相同行 from the grid menu: one line, the quantities and amounts added.
    ASSERT_TRUE(f->GridPopupMenu->actions().contains(f->tbUniteSameRow));
    EXPECT_TRUE(f->TBToolbar1->actions().contains(f->tbUniteSameRow));
    EXPECT_TRUE(f->tbUniteSameRow->isVisible());
    // The equal lines stand in rows 1 and 3 with a free row between them. The first one survives
    // with 1 + 2 = 3 pieces and 2 + 4 = 6 as its amount; it keeps its own hidden id, and the id of
    // the absorbed line is cleared.
    f->tbUniteSameRow->trigger();
    EXPECT_EQ(usedRows(*f), 1);
    EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 21, 1)), 6);
    EXPECT_EQ(link->Cells(11, 1), QStringLiteral("S1"));
    EXPECT_TRUE(link->Cells(11, 3).isEmpty());

    // A read-only bill keeps its lines.
    f->SetBillReadOnly(true);
    f->MainGrid->SetRow(1);
    // The commands must be disabled, and triggering them anyway must change nothing, since Qt
    // ignores trigger on a disabled action.
    for (QAction* a : {f->nMenuInsertRow, f->tbUniteSameRow, f->nMoreUnitQtyInput, f->tbScaleNet}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger();
    }
    EXPECT_TRUE(f->BillRows[1].isUsed());
    EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("3"));
}

// 录入辅助数量 (F9): a line in boxes gets two more packs; it then counts in bottles.
TEST_F(BillRowCommandsTest, MoreUnitQuantityPutsTheLineIntoTheBaseUnit)
{
    // A purchase takes the 箱 of 100, so the line starts as 1 箱.
    auto f = open(112);
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(112, QStringLiteral("6901")), 1, false, false, false, 0,
                                 QString(), false));
    // 200 for a 箱 replaces the price from the catalogue, so the 2 for a 瓶 expected below can be
    // seen to come from the line: 200 / 100.
    f->SetCell(BillColumn(20), 1, QStringLiteral("200"));
    f->MainGrid->SetRow(1);
    // Installed before the command is triggered, because the dialog is modal and trigger returns
    // only after it has been closed.
    ScopedModalHook hook([](QDialog& d) {
        auto* dlg = qobject_cast<TfrmMoreUnitQtyInput*>(&d);
        if (!dlg)
            return;
        // Looks for the unit by its name in column 1, so the test does not depend on the order of
        // units, and enters 2 packs in column 3.
        for (int r = 1; r < dlg->MainGrid->RowCount(); ++r)
            if (dlg->MainGrid->Cells(1, r) == QStringLiteral("盒"))
                dlg->MainGrid->SetCells(3, r, QStringLiteral("2"));
        // The cells were written by code, so the sums are brought up to date by hand before Yes
        // hands them to the line.
        dlg->Recompute();
        dlg->bbYes->click();
    });
    f->nMoreUnitQtyInput->trigger();
    // 1 箱 of 100 and 2 盒 of 10 make 120 瓶. The price falls to 2, so the amount is 120 x 2 = 240.
    // Name, id and rate of the unit have to change together with the quantity, or 120 would be
    // read as 箱.
    EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 20, 1)), 2);
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 21, 1)), 240);
    EXPECT_EQ(cell(*f, 11, 1), QStringLiteral("瓶"));
    EXPECT_EQ(f->BillRows[1].UnitID, QStringLiteral("00001"));
    EXPECT_DOUBLE_EQ(f->BillRows[1].UnitRate, 1);
}

// With shelf positions in use, goods off the supplier's position are named and, on Yes, take the
// supplier; Cancel stops the save.
TEST_F(BillRowCommandsTest, SupplierPositionsAskAndWriteTheSupplierBack)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, PositionID) VALUES('00007', '00000', 'S7', "
                        "'供应商', 'P1')"));
    // 螺丝 is already at the supplier's position while 矿泉水 has none, so only the latter should be
    // named in the question.
    exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = 'P1' WHERE SelfID = '0000100002'"));
    auto f = open(112);
    for (const char* code : {"6901", "6902"})
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(112, QLatin1String(code)), 1, false, false, false, 0,
                                     QString(), false));
    // Starts as true to show that the check clears the flag itself when positions are not in use.
    bool writeBack = true;
    EXPECT_TRUE(f->CheckWareSupplierPositions(QStringLiteral("00007"), writeBack)) << "positions not in use";
    EXPECT_FALSE(writeBack);

    // Both entries are set before the check asks anything; without them the same call just above
    // passed silently.
    SetSysParamEntry(0, QStringLiteral("UsePos"), QStringLiteral("True"));
    SetSysParamEntry(1, QStringLiteral("PosMode"), QStringLiteral("1"));
    struct Case {
        QMessageBox::StandardButton answer;
        bool result, writeBack;
    };
    // Cancel gives false. No lets the save go on without a write-back. Yes comes last, so the flag
    // is set when the supplier is written below.
    for (const Case& c : {Case{QMessageBox::Cancel, false, false}, Case{QMessageBox::No, true, false},
                          Case{QMessageBox::Yes, true, true}}) {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            // Dialogs other than a message box are left alone, so the list holds only real
            // questions.
            auto* box = qobject_cast<QMessageBox*>(&d);
            if (!box)
                return;
            shown << box->text();
            box->button(c.answer)->click();
        });
        EXPECT_EQ(f->CheckWareSupplierPositions(QStringLiteral("00007"), writeBack), c.result);
        EXPECT_EQ(writeBack, c.writeBack);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("以下商品的货位和当前供应商不同，\r\n是否将当前供应商反写到商品资料库中？\r\n\r\n矿泉水"));
    }
    // The check only reports the answer; the goods records change here. 矿泉水 receives both the
    // supplier and its position, while 螺丝, which was not off position, keeps an empty supplier.
    f->UpdateWareSupplier(QStringLiteral("00007"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '/' || PositionID FROM AAAAAFT WHERE SelfID = '0000100001'")).toString(),
              QStringLiteral("00007/P1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(ClientID, '') FROM AAAAAFT WHERE SelfID = '0000100002'")).toString(), QString());
}

TEST_F(BillRowCommandsTest, PrintCountAndSummaryReachTheStoredBill)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number) VALUES(116, 2, 'S1')"));
    const int bill = int(db->lastInsertRowId());
    // A negative id is accepted here and reaches the stored bill with that number; the final check
    // finds the count 2 there.
    EXPECT_EQ(SetBillPrintCount(-bill, 116, 2), 0);
    EXPECT_EQ(SetBillPrintCount(0, 116, 5), 0); // no bill: nothing sent
    // The text contains quotes, which must arrive in the table unchanged.
    const QString text = QStringLiteral("退货 'A' 单");
    EXPECT_EQ(SetBillSummary(bill, 116, text), 0);
    EXPECT_EQ(SetBillSummary(-bill, 116, QStringLiteral("x")), 0); // only a stored id
    // A text of 201 characters is refused with a negative result, and the summary stored before
    // stays.
    EXPECT_LT(SetBillSummary(bill, 116, QString(201, QLatin1Char('x'))), 0);
    // Reads count and text in one go. 2 shows that the call with id 0 did not write its 5, and the
    // unchanged text shows that neither the negative id nor the overlong text got through.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintCount || '/' || summary FROM AAAAABG WHERE BillID = %1").arg(bill)).toString(),
              QStringLiteral("2/") + text);
}

TEST_F(BillRowCommandsTest, GridCopiesAsPlainTexts)
{
    auto f = open(117);
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6901")), 1, false, false, false, 0,
                                 QString(), false));
    ycb::bills::PlainStringGrid plain;
    ycb::bills::CopyToStringGrid(plain, f->RowGrid());
    ASSERT_EQ(plain.rowCount(), f->MainGrid->RowCount());
    // Translates the column's index into its present position in the grid, which is how the plain
    // copy is addressed.
    const int name = f->MainGrid->GetColByColIndex(BillColumn(2));
    EXPECT_EQ(plain.cell(name, 1), QStringLiteral("矿泉水"));
    // Row 0 of the copy holds the captions. An empty one would make the search by caption below
    // meaningless, so the test stops here in that case.
    ASSERT_FALSE(plain.cell(name, 0).isEmpty());
    EXPECT_EQ(ycb::bills::FindGridColumnByCaption(plain, plain.cell(name, 0).toLower()), name);
}

// A member card re-prices every line: the smallest non-zero of card, line and period discount,
// or line x card with option 39; lines without discount (option 146) take none, special-price
// lines stay as they are.
TEST_F(BillRowCommandsTest, MemberPricesTakeTheDiscountByTheRules)
{
    struct Case {
        const char* what;
        bool option39, option146;
        double wareDiscount, period, card;
        int noDiscount, special;
        const char* discount;
    };
    // A period discount of 0 means there is none and is left out of the comparison; otherwise it
    // would always be the smallest. With option 39 on, the line's 0.8 and the card's 0.9 multiply
    // to 0.72. The no-discount mark counts only together with option 146.
    const Case cases[] = {
        {"card", false, false, 1.0, 0, 0.9, 0, 0, "0.9"},
        {"period smaller", false, false, 1.0, 0.8, 0.9, 0, 0, "0.8"},
        {"line smaller", false, false, 0.7, 0.8, 0.9, 0, 0, "0.7"},
        {"option 39", true, false, 0.8, 0, 0.9, 0, 0, "0.72"},
        {"no discount mark", false, true, 1.0, 0, 0.9, 1, 0, "1"},
        {"mark without 146", false, false, 1.0, 0, 0.9, 1, 0, "0.9"},
        {"special price", false, false, 1.0, 0, 0.9, 0, 1, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(39, c.option39);
        SetSysOption(146, c.option146);
        auto f = open(115);
        ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6901")), 3, false, false, false, 0,
                                     QString(), false));
        // A value that no discount rule here would produce, so the special-price case can show
        // that its line was not touched.
        f->SetCell(BillColumn(22), 1, QStringLiteral("0.5"));
        // The discount and the two marks are set after the goods were added, as placing goods
        // fills the line anew.
        f->BillRows[1].WareDiscount = c.wareDiscount;
        f->BillRows[1].NoDiscountMark = c.noDiscount;
        f->BillRows[1].SpecialPrice = c.special;
        f->ApplyMemberPrices(c.period, c.card);
        EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, 22, 1)), ParseFloat(QLatin1String(c.discount)));
        EXPECT_EQ(cell(*f, 20, 1), QStringLiteral("2")); // no card: the line's own price
    }
}

// A colour/size bill switched from merged lines into sizes across, colours across and detail
// lines and back keeps every colour x size quantity and the line totals; the cells across sum
// to their line, scans land in their size column and Ctrl+Enter leaves the block for the price.
class ColorSizeRowsTest : public BillRowCommandsTest {
protected:
    void SetUp() override
    {
        // Ends the set-up if the login or the base rows failed, since the rows below refer to
        // those goods.
        ASSERT_NO_FATAL_FAILURE(BillRowCommandsTest::SetUp());
        // 矿泉水 comes in two colours and three sizes, 手机 only in blue and the smallest size.
        // ColOrder gives the position of a colour or size within the goods, which is what decides
        // the column it stands in.
        for (const char* sql : {
                 "INSERT INTO AAAAACC(SelfID, ParentID, CodeName, LongName) VALUES('C1', '00000', 'R', '红'), "
                 "('C2', '00000', 'B', '蓝')",
                 "INSERT INTO AAAAAEC(SelfID, ParentID, CodeName, LongName) VALUES('S1', '00000', 'S', 'S'), "
                 "('S2', '00000', 'M', 'M'), ('S3', '00000', 'L', 'L')",
                 "INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('0000100001', 'C1', 1), ('0000100001', 'C2', 2), "
                 "('0000100003', 'C2', 1)",
                 "INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('0000100001', 'S1', 1), ('0000100001', 'S2', 2), "
                 "('0000100001', 'S3', 3), ('0000100003', 'S1', 1)",
             })
            exec(QString::fromUtf8(sql));
        // Switches to the colour/size profile after the base set-up; the base TearDown sets the
        // code back.
        AppInfo().IndustryCode = QStringLiteral("FZ");
    }
    void TearDown() override
    {
        // Layout and colour/size block are set through free functions and not on a form, so they
        // are reset here; with size columns left in, BillColumn would point later tests at shifted
        // columns.
        ycb::bills::SetBillGridColumnLayout(1, 0);
        ycb::bills::ResetColorSizeBlock();
        BillRowCommandsTest::TearDown();
    }

    using Cells = QMap<QString, double>; // "colour/size" -> quantity, non-zero cells only

    // A merged line of `ware` at `price` with its colour x size quantities.
    static void mergedLine(TfrmBaseBillForm& f, int row, const QString& ware, double price, int colors, int sizes,
                           const QList<std::tuple<int, int, double>>& quantities)
    {
        const char* colorIds[] = {"C1", "C2"};
        const char* colorNames[] = {"红", "蓝"};
        const char* sizeIds[] = {"S1", "S2", "S3"};
        // Fills the line directly and not through AddWareToBill, which refuses goods in merged
        // mode under this profile.
        ycb::bills::BillRow& r = f.BillRows[size_t(row)];
        r.SelfID = ware;
        r.StockID = QStringLiteral("00009");
        r.Price = price;
        r.MaxColorCount = colors;
        r.MaxSizeCount = sizes;
        // The matrix covers every colour and size of the goods, including those with no quantity,
        // so each cell gets its ids below before any quantity is entered.
        r.SizeColorCells = std::make_shared<ycb::bills::ColorSizeMatrix>(colors, sizes);
        const int first = ware == QLatin1String("0000100003") ? 1 : 0; // that goods is blue only
        for (int j = 0; j < colors; ++j)
            for (int k = 0; k < sizes; ++k) {
                ycb::bills::ColorSizeCell& c = r.SizeColorCells->at(j, k);
                c.ColorID = QLatin1String(colorIds[j + first]);
                c.ColorName = QString::fromUtf8(colorNames[j + first]);
                c.SizeID = QLatin1String(sizeIds[k]);
                c.SizeName = QLatin1String(sizeIds[k]).mid(1);
            }
        double total = 0;
        // Colour and size are counted from 0 here, while the size columns of the grid are counted
        // from 1.
        for (const auto& [j, k, q] : quantities) {
            r.SizeColorCells->at(j, k).Quantity = q;
            total += q;
        }
        // The texts must agree with the matrix, because the tests compare both: quantities 1, 2, 3
        // and 4 at price 2 show 10 and 20.
        f.MainGrid->SetGridCell(BillColumn(2), row, ware);
        f.MainGrid->SetGridCell(BillColumn(17), row, RoundByKindText(dkQuantity, total));
        f.MainGrid->SetGridCell(BillColumn(20), row, RoundByKindText(dkPrice, price));
        f.MainGrid->SetGridCell(BillColumn(21), row, RoundByKindText(dkAmount, total * price));
    }
    // Reads the matrices behind the lines and not the grid cells. Quantities are added up, so a
    // colour and size found on several lines would appear once with its sum.
    static Cells cellsOf(const TfrmBaseBillForm& f, const QString& ware)
    {
        Cells out;
        for (size_t r = 1; r < f.BillRows.size(); ++r) {
            const ycb::bills::BillRow& b = f.BillRows[r];
            if (b.SelfID != ware || !b.SizeColorCells)
                continue;
            const ycb::bills::ColorSizeMatrix& m = *b.SizeColorCells;
            for (int j = 0; j < m.colors; ++j)
                for (int k = 0; k < m.sizes; ++k)
                    if (std::abs(m.at(j, k).Quantity) > 1e-9)
                        out[m.at(j, k).ColorID + QLatin1Char('/') + m.at(j, k).SizeID] += m.at(j, k).Quantity;
        }
        return out;
    }
    // Adds up used lines only, so text in a free row does not count. BillRows is indexed by the
    // grid row and needs an entry for each of them.
    static double columnSum(const TfrmBaseBillForm& f, int logical)
    {
        double sum = 0;
        for (int r = 1; r < f.MainGrid->RowCount(); ++r)
            if (f.BillRows[size_t(r)].isUsed())
                sum += ParseFloat(f.MainGrid->GetGridCell(BillColumn(logical), r));
        return sum;
    }
};

TEST_F(ColorSizeRowsTest, GridModeRoundTripsKeepEveryCellAndTheTotals)
{
    // The expected cells add up to 10 for 矿泉水 and 5 for 手机, the quantities the two merged lines
    // show again at the end.
    const Cells water{{"C1/S1", 1}, {"C1/S2", 2}, {"C2/S2", 3}, {"C2/S3", 4}};
    const Cells phone{{"C2/S1", 5}};
    struct Case {
        int mode;
        int lines; // lines in that mode
    };
    // Sizes across needs a line per goods and colour: 2 + 1 = 3. Colours across needs one per
    // goods and size: 3 + 1 = 4. Detail lines need one per filled cell: 4 + 1 = 5.
    for (const Case& c : {Case{2, 3}, Case{3, 4}, Case{4, 5}}) {
        SCOPED_TRACE(c.mode);
        auto f = open(115);
        mergedLine(*f, 1, QStringLiteral("0000100001"), 2, 2, 3, {{0, 0, 1}, {0, 1, 2}, {1, 1, 3}, {1, 2, 4}});
        mergedLine(*f, 2, QStringLiteral("0000100003"), 10, 1, 1, {{0, 0, 5}});
        // The target mode comes before the present one; the way back below has the two swapped.
        ycb::bills::ConvertBillGridMode(*f, 115, c.mode, 1);
        EXPECT_EQ(f->GridMode, c.mode);
        EXPECT_EQ(usedRows(*f), c.lines);
        // No mode may change the totals: 10 + 5 = 15 pieces, and 10 x 2 + 5 x 10 = 70 as the
        // amount.
        EXPECT_DOUBLE_EQ(columnSum(*f, 17), 15);
        EXPECT_DOUBLE_EQ(columnSum(*f, 21), 70);
        if (c.mode == 2 || c.mode == 3) {
            // The cells across a line add up to its quantity.
            for (int r = 1; r <= c.lines; ++r) {
                double across = 0;
                for (int k = 1; k <= f->SizeColorColumnCount; ++k)
                    across += ParseFloat(f->MainGrid->GetGridCell(ycb::bills::ColorSizeColumn(k), r));
                EXPECT_DOUBLE_EQ(across, ParseFloat(cell(*f, 17, r))) << "line " << r;
            }
        }
        // The way back has to rebuild the two merged lines in their old order as well, since
        // quantities are checked by row number below.
        ycb::bills::ConvertBillGridMode(*f, 115, 1, c.mode);
        EXPECT_EQ(usedRows(*f), 2);
        EXPECT_EQ(cellsOf(*f, QStringLiteral("0000100001")), water);
        EXPECT_EQ(cellsOf(*f, QStringLiteral("0000100003")), phone);
        EXPECT_EQ(cell(*f, 17, 1), QStringLiteral("10"));
        EXPECT_EQ(cell(*f, 17, 2), QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(columnSum(*f, 21), 70);
    }
}

TEST_F(ColorSizeRowsTest, ScansLandInTheirSizeColumnAndCtrlEnterLeavesTheBlock)
{
    auto f = open(115);
    EXPECT_FALSE(f->tbUniteSameRow->isVisible()) << "the grid modes merge colour/size lines";
    ycb::bills::ConvertBillGridMode(*f, 115, 2, 1);
    // Three columns, as many as 矿泉水 has sizes. The column numbers used below rely on this.
    ASSERT_EQ(f->SizeColorColumnCount, 3);
    // Looked up by the plain barcode, the record has no colour or size of its own; both are set by
    // hand on the next lines.
    ycb::TBaseArray w = ware(117, QStringLiteral("6901"));
    w[0].ColorID = QStringLiteral("C1");
    w[0].SizeOrder = 2;
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 4, false, false, false, 0, QString(), false));
    EXPECT_EQ(f->MainGrid->GetGridCell(ycb::bills::ColorSizeColumn(2), 1), QStringLiteral("4"));
    EXPECT_EQ(cell(*f, 15, 1), QStringLiteral("红"));
    EXPECT_EQ(f->BillRows[1].ColorID, QStringLiteral("C1"));
    // A size outside the columns falls back to the quantity column.
    w[0].SizeOrder = 9;
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, w, 3, true, false, false, 0, QString(), false));
    EXPECT_EQ(cell(*f, 17, 2), QStringLiteral("3"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(f->MainGrid->GetGridCell(ycb::bills::ColorSizeColumn(k), 2).isEmpty()) << k;

    // A colour/size barcode names its colour and size itself.
    ASSERT_TRUE(f->AddWareByCode(QStringLiteral("6901BL"), 2));
    // The barcode ends in the colour code B and the size code L. L is the third size of these
    // goods, so the 2 goes to the third size column of a new blue line.
    EXPECT_EQ(f->MainGrid->GetGridCell(ycb::bills::ColorSizeColumn(3), 3), QStringLiteral("2"));
    EXPECT_EQ(cell(*f, 15, 3), QStringLiteral("蓝"));
    EXPECT_EQ(f->BillRows[3].ColorID, QStringLiteral("C2"));

    f->show();
    f->MainGrid->SetRow(1);
    f->MainGrid->SetColByColIndex(ycb::bills::ColorSizeColumn(2));
    QTest::keyClick(f->MainGrid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(f->MainGrid->GetCurColIndex(), BillColumn(20));
    // The base form used the key up itself; had the family seen it too, the key would have been
    // handled twice.
    EXPECT_TRUE(f->familyKeys.isEmpty());
    // From the quantity column, outside the block, the same key takes the ordinary way and reaches
    // the family.
    f->MainGrid->SetColByColIndex(BillColumn(17));
    QTest::keyClick(f->MainGrid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_NE(f->MainGrid->GetCurColIndex(), BillColumn(20)) << "only from the colour/size block";
    EXPECT_EQ(f->familyKeys, QList<int>{Qt::Key_Return});
}

// Lines taken from a purchase order through 调单据 land in the layout's own columns: with the
// size columns after column 15 every later column moves, and the size cells stay empty.
TEST_F(ColorSizeRowsTest, ImportedOrderLinesFillTheColumnsOfTheColourSizeLayout)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // An order stored in the size grid mode, so the bill keeps that mode when it takes it.
    exec(QStringLiteral("INSERT INTO AAAAABJ(BillType, Draft, Number, Date, ToDate, CompanyID, ClientID, PayeeID, StockID, "
                        "summary, SizeGridMode) VALUES(111, 0, 'JHD-9', ?, ?, '00001', '', '', '00009', '订货', 2)"),
         {today, today});
    const qint64 order = db->lastInsertRowId();
    // The order line names neither colour nor size, which is why its 6 pieces cannot go into a
    // size column. No amount is stored either; the expected 15 is 6 x 2.5.
    exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, BillType, Date, CompanyID, ClientID, StockID, WareID, Quantity, UnitRate, "
                        "Price, Discount, DiscountPrice, TaxPrice, TicketQuantity, Memo, Orientation) "
                        "VALUES(?, 111, ?, '00001', '', '00009', '0000100001', 6, 1, 2.5, 0.96, 2.4, 2.7, 5, '订单行', 1001)"),
         {order, today});

    auto f = open(112);
    // The bill is put into the size layout before the import, so the lines have to be written with
    // the shifted column numbers.
    ycb::bills::ConvertBillGridMode(*f, 112, 2, 1);
    ASSERT_EQ(f->SizeColorColumnCount, 3);
    f->ShowSourceBillItems({103});
    QAction* item = f->SourceBillItem(103);
    ASSERT_TRUE(item && item->isVisible());
    // The picker passes through here in two modes: in SELECT_BILL the one listed order is chosen,
    // and in the other mode all its lines are marked and taken over.
    ScopedModalHook picker([](QDialog& d) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
        ASSERT_TRUE(p) << d.metaObject()->className();
        if (p->Mode == QLatin1String("SELECT_BILL")) {
            ASSERT_EQ(p->ListedRows(), 1);
            p->tbSelectClick();
        } else {
            p->tbAllClick();
            p->tbOpenClick();
        }
    });
    ScopedMessageAnswers answers;
    item->trigger();
    // Any message shown during the import, such as a refusal, is printed with the failure.
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();

    ASSERT_EQ(f->BillRows[1].SelfID, QStringLiteral("0000100001"));
    // The line remembers the order it came from by the order's row id.
    EXPECT_EQ(f->BillRows[1].SourceMasterID, order);
    // Guards the checks below: 17 moved to 20 means the three size columns are still in place. Had
    // the import put the bill back into the merged layout, the texts would be in the right cells
    // without proving anything.
    ASSERT_EQ(ycb::bills::BillColumn(17), 20) << "still the size layout";
    struct Expected {
        int logical;
        const char* text;
        bool number;
    };
    // Columns 1 and 2 stand before the size columns and do not move; the others in the list do.
    // Numbers are compared by value, since the cell may show a different count of decimals.
    for (const Expected& e : {Expected{1, "W1", false}, Expected{2, "矿泉水", false}, Expected{17, "6", true},
                              Expected{20, "2.5", true}, Expected{21, "15", true}, Expected{23, "2.4", true},
                              Expected{27, "2.7", true}, Expected{31, "5", true}, Expected{45, "订单行", false}}) {
        SCOPED_TRACE(e.logical);
        if (e.number)
            EXPECT_DOUBLE_EQ(ParseFloat(cell(*f, e.logical, 1)), ParseFloat(QString::fromUtf8(e.text)));
        else
            EXPECT_EQ(cell(*f, e.logical, 1), QString::fromUtf8(e.text));
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(f->MainGrid->GetGridCell(ycb::bills::ColorSizeColumn(k), 1).isEmpty()) << "size column " << k;
}

} // namespace

// 标签 › TSC打印全部 prints a label per unit of every line with the bill's header; 一行 only the
// current line.
TEST_F(BillRowCommandsTest, TscLabelItemsPrintTheBillsLines)
{
    auto f = open(117);
    // The title carries the bill name 零售单, the same name under which the template and the settings
    // are stored below.
    f->setWindowTitle(QStringLiteral("零售单【新增】"));
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6901")), 1, false, false, false, 0,
                                 QString(), false));
    ASSERT_TRUE(f->AddWareToBill(f->MainGrid, f->BillRows, ware(117, QStringLiteral("6902")), 1, false, false, false, 0,
                                 QString(), false));
    // Quantities 2 and 1 differ, so printing all lines (3 labels) and printing the first line
    // alone (2 labels) cannot be confused.
    f->MainGrid->SetGridCell(BillColumn(17), 1, QStringLiteral("2"));
    f->MainGrid->SetGridCell(BillColumn(17), 2, QStringLiteral("1"));
    const QString printer = dir.filePath(QStringLiteral("home/label-printer")); // a file of the workstation folder
    QDir().mkpath(QFileInfo(printer).absolutePath());
    // Creates the file empty before any job is sent, so the first count starts from nothing.
    QFile(printer).open(QIODevice::WriteOnly);
    // Names an ordinary file as the USB port, so the print jobs can be read back without a device.
    WriteClientIni(QStringLiteral("USB"), printer, QStringLiteral("DevicePorts"));
    QDir().mkpath(QFileInfo(TscTemplateFile(QStringLiteral("零售单"), QStringLiteral("一"))).absolutePath());
    QFile t(TscTemplateFile(QStringLiteral("零售单"), QStringLiteral("一")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("[商品名称]\r\n");
    t.close();
    QSettings(TscSettingsFile(QStringLiteral("零售单"), QStringLiteral("一")), QSettings::IniFormat)
        .setValue(QStringLiteral("TextParam/MultiColumn"), QStringLiteral("0")); // one label a sheet
    // Counts the print commands in the jobs received so far and then empties the file, so each
    // call reports only the labels printed since the one before.
    const auto labels = [&] {
        QFile p(printer);
        p.open(QIODevice::ReadOnly);
        const QByteArray job = p.readAll();
        p.close();
        QFile(printer).open(QIODevice::WriteOnly | QIODevice::Truncate);
        return int(job.count("PRINT "));
    };
    QMenu* menu = f->tbBarCode->menu();
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("mBarTSCPrint2"))->trigger();
    EXPECT_EQ(labels(), 3) << "two of the first line, one of the second";
    // Printing one line goes by the grid's current row, so the first line is chosen here and gives
    // its 2 labels.
    f->MainGrid->SetRow(1);
    menu->findChild<QAction*>(QStringLiteral("mBarTSCPrint1"))->trigger();
    EXPECT_EQ(labels(), 2);
}
