// The trading bill window's process commands against an in-process server: the receipt process
// of a posted sale, the golden-tax export file byte for byte, the save before printing, the
// default tax-rate picker and the barcode label data.
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillPrintData.h"
#include "bills/trade/tests/TradeFixture.h"
#include "bills/trade/uBillProgress.h"
#include "bills/trade/uTaxExport.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/ReportRender.h"
#include "core/login/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>

using namespace tradetest;

namespace {

// Expected export bytes are built in GBK, where a Chinese character takes two bytes. The encoder
// is a temporary, so its lazy result must become a QByteArray within this same statement.
QByteArray gbk(const QString& s) { return QStringEncoder("GBK").encode(s); }

// Stock, receipts and settlement links are written straight into the tables, which lets a test set
// up states without going through other windows; sales go through the real bill window. All ids
// come from the data that startTrade creates.
class SellBuyProcessTest : public TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0031"))); }

    // The ASSERT leaves only this helper: after a failed statement the test is marked as failed
    // but its body goes on.
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    // Puts `qty` pieces worth `value` in the test warehouse. The unit price is derived by
    // division, so `qty` must not be zero; 10 pieces worth 300 are stored at 30.
    void stock(int i, double qty, double value)
    {
        exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                            "VALUES ('00001', '%1', '%2', '', %3, %4, %5, 1)")
                 .arg(goods[i], warehouse)
                 .arg(qty)
                 .arg(value)
                 .arg(value / qty));
    }

    // A sale of 2 x 50 to the customer, `paid` of it paid on the bill; the posted bill's id.
    int postedSale(const QString& paid)
    {
        // Ten pieces are on hand first, so the sale of two is covered when it is posted.
        stock(0, 10, 300);
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("50"));
        // An empty `paid` leaves the payment fields untouched, which gives a sale with nothing
        // settled.
        if (!paid.isEmpty())
            pay(*f, paid);
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        // Gives 0 when posting stored nothing, so callers check for a positive id before they go
        // on.
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    }

    // A receipt bill of `total`, posted or a draft; its id.
    int receipt(const QString& number, double total, int draft = 2)
    {
        // Each arg() call fills the lowest markers left: the draft flag takes %1, number and
        // customer take %2 and %3, and the total takes %4. Changing the order of the calls would
        // shift values into other columns.
        exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Draft, Number, Date, CompanyID, ClientID, SumTo) "
                            "VALUES (171, %1, '%2', '2026-12-15', '00001', '%3', %4)")
                 .arg(draft)
                 .arg(number, customer)
                 .arg(total));
        // Draft is not part of the condition, so the id is right for a draft receipt as well. It
        // relies on the new row having the highest id.
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171")).toInt();
    }

    // Settles `amount` of the sale `bill` with the voucher `gathering`. The amount may be less
    // than the voucher's own total, and a link in mode "M" counts as money received while one in
    // mode "I" does not.
    void link(int bill, int gathering, double amount, const char* mode = "M")
    {
        exec(QStringLiteral("INSERT INTO AAAAADD (BillID, BillType, GatheringBillID, InvMode, SumTo) VALUES (%1, 115, %2, '%3', %4)")
                 .arg(bill)
                 .arg(gathering)
                 .arg(QString::fromLatin1(mode))
                 .arg(amount));
    }
};

// Reads the first five columns: row number, voucher number, date, voucher total and the part
// settled on this bill.
QStringList gridRow(TStringExGrid* g, int row)
{
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << g->Cells(c, row);
    return cells;
}

TEST_F(SellBuyProcessTest, PartlyPaidSaleSettledByAReceiptListsBothPaymentsAndTheirSum)
{
    // The sale comes to 100, with 30 paid on the bill itself; the receipt below settles the other
    // 70.
    const int sale = postedSale(QStringLiteral("30"));
    ASSERT_GT(sale, 0);
    const QString saleNumber = one(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(sale)).toString();
    // Ten characters keep the yyyy-MM-dd part, the form in which the grid shows dates.
    const QString saleDate = one(QStringLiteral("SELECT Date FROM AAAAABG WHERE BillID = %1").arg(sale)).toString().left(10);
    // The receipt is for 80 but just 70 of it is linked, so a grid that mixed up the voucher total
    // and the settled part would be noticed.
    const int settling = receipt(QStringLiteral("SK-2026-12-15-001"), 80);
    link(sale, settling, 70);
    // Neither an invoicing link nor a receipt still in draft is money received.
    link(sale, receipt(QStringLiteral("FP-1"), 100), 100, "I");
    // The fourth column of the table, Draft = 1, marks this receipt as not posted. Counting it
    // would raise the paid sum from 100 to 120, and counting the invoicing link would raise it to
    // 200.
    link(sale, receipt(QStringLiteral("SK-draft"), 20, 1), 20);

    TfrmBillSellBuy* v = OpenSellBuyBill(115, sale, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(v);
    windows << QPointer<TfrmBillSellBuy>(v);

    // The opener is a global function object. It is replaced by one that records type and id
    // without opening a window, and put back before the final checks so that later tests get the
    // real one.
    const auto savedOpener = ycb::bills::OpenBillProc;
    QList<QPair<int, int>> opened;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        EXPECT_EQ(mode, QLatin1Char('I'));
        opened << qMakePair(type, id);
        return true;
    };
    bool shown = false;
    // Must be in place before the process command runs, since the dialog is handled while that
    // command is still executing. A failed ASSERT in the lambda leaves the lambda only; `shown`
    // then stays false and fails the test outside it.
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = qobject_cast<TfrmQueryGatheringProc*>(&d);
        ASSERT_TRUE(w);
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("收款过程"));
        EXPECT_EQ(w->labCustomer->text(), QStringLiteral("客  户:"));
        EXPECT_EQ(w->lCustomerName->text(), QStringLiteral("客户甲"));
        EXPECT_EQ(w->lVchNumber->text(), saleNumber);
        EXPECT_EQ(w->lSumTo->text(), QStringLiteral("¥100.00"));
        EXPECT_EQ(w->lPayed->text(), QStringLiteral("¥100.00"));
        // The count includes the heading row: two payments fill rows 1 and 2, and the rest stay
        // blank up to the minimum of ten.
        EXPECT_EQ(w->MainGrid->RowCount(), 10);
        EXPECT_EQ(gridRow(w->MainGrid, 1), (QStringList{"1", saleNumber, saleDate, "¥30.00", "¥30.00"}));
        EXPECT_EQ(gridRow(w->MainGrid, 2), (QStringList{"2", "SK-2026-12-15-001", "2026-12-15", "¥80.00", "¥70.00"}));
        EXPECT_TRUE(w->MainGrid->Cells(1, 3).isEmpty());
        // The payment taken on the sale itself has no voucher to open; the receipt has.
        for (int row : {1, 2, 3}) {
            // Row 1 is the payment made on the sale and row 3 is blank, so of the three clicks
            // just the one on row 2 may reach the opener.
            w->MainGrid->SetRow(row);
            w->btnGatheringVchClick();
        }
        w->btnClose->click();
    });
    v->tbProgressClick();
    ycb::bills::OpenBillProc = savedOpener;
    EXPECT_TRUE(shown);
    // One pair proves both things: the receipt was opened with its own type, 171, and the other
    // two rows opened nothing.
    EXPECT_EQ(opened, (QList<QPair<int, int>>{{171, settling}}));
}

TEST_F(SellBuyProcessTest, VoucherGridKeepsTenRowsUntilMoreVouchersNeedThem)
{
    const int sale = postedSale(QString());
    ASSERT_GT(sale, 0);
    // The grid needs one row per voucher plus the heading and never has fewer than ten. Three
    // vouchers need 4 rows and still get 10; twelve need 13 and get 13.
    const struct {
        const char* what;
        int vouchers;
        int rows;
        const char* payed;
    } cases[] = {{"nothing settled", 0, 10, "¥0.00"}, {"three", 3, 10, "¥3.00"}, {"twelve", 12, 13, "¥12.00"}};
    for (const auto& c : cases) {
        // Removes the links of the previous case. Its receipts stay in their table, but without a
        // link they do not count for the sale.
        exec(QStringLiteral("DELETE FROM AAAAADD"));
        for (int i = 0; i < c.vouchers; ++i)
            link(sale, receipt(QStringLiteral("SK-%1").arg(i), 5), 1);
        TfrmQueryGatheringProc w(0);
        // The window is filled without being shown; 0 means the bill was found and read.
        EXPECT_EQ(w.FillProcess(sale, false), 0) << c.what;
        EXPECT_EQ(w.MainGrid->RowCount(), c.rows) << c.what;
        EXPECT_EQ(w.lPayed->text(), QString::fromUtf8(c.payed)) << c.what;
    }
    // Constructed with 1 the window carries the title for payments made. For an unknown bill
    // FillProcess returns a non-zero code and leaves the paid label empty, which is different from
    // the 0.00 of a bill with nothing settled.
    TfrmQueryGatheringProc missing(1);
    EXPECT_NE(missing.FillProcess(999999, false), 0);
    EXPECT_TRUE(missing.lPayed->text().isEmpty());
    EXPECT_EQ(missing.windowTitle(), QStringLiteral("付款过程"));
}

TEST_F(SellBuyProcessTest, ProcessOfAnUnsavedBillIsRefused)
{
    TfrmBillSellBuy* f = open(115);
    ScopedMessageAnswers answers;
    // The bill has not been stored yet, so there is no id to look up; the command answers with
    // this one message.
    f->tbProgressClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("只有先保存数据后才能查看。")});
}

TEST(TaxExportFields, TextAndNumberFieldsAreQuotedCutAndSeparated)
{
    // The width counts GBK bytes after quoting and leaves out the ~~ separator. Empty text and
    // text with a space are quoted. "AB CD" becomes seven bytes with its quotes and is cut to
    // five, while 甲乙丙 is six bytes and keeps four, because a cut at five would split the third
    // character.
    const struct {
        const char* text;
        int width;
        const char* expected;
    } texts[] = {
        {"客户甲", 50, "客户甲~~"},
        {"A B", 50, "\"A B\"~~"},
        {"   ", 8, "\"   \"~~"},
        {"", 8, "\"\"~~"},
        {"ABCDEFGH", 5, "ABCDE~~"},
        {"AB CD", 5, "\"AB C~~"},  // the closing quote is cut off
        {"甲乙丙", 5, "甲乙~~"},   // never half a character
    };
    for (const auto& c : texts) {
        // The field functions append to the line they are given, so each case starts with an empty
        // one.
        QByteArray line;
        AppendTaxTextField(line, c.width, QString::fromUtf8(c.text));
        EXPECT_EQ(line, gbk(QString::fromUtf8(c.expected))) << c.text;
    }
    // Trailing zeros are dropped, so 100 with two decimals is written as 100. The width cuts
    // characters off the end without rounding: 1234567.89 in five characters becomes 12345, a
    // different number, so widths must be large enough for the values.
    const struct {
        double value;
        int width, decimals;
        const char* expected;
    } numbers[] = {{2.5, 16, 6, "2.5~~"}, {100, 14, 2, "100~~"}, {0.17, 4, 2, "0.17~~"}, {1234567.891, 5, 2, "12345~~"}};
    for (const auto& c : numbers) {
        QByteArray line;
        AppendTaxNumberField(line, c.width, c.decimals, c.value);
        EXPECT_EQ(line, QByteArray(c.expected)) << c.value;
    }
    // The letters and dashes go and the digits stay in order. The export of a posted bill uses
    // this short form; the on-screen export writes the number as it stands.
    EXPECT_EQ(CompressTaxBillNumber(QStringLiteral("XS-2026-12-15-007")), QStringLiteral("20261215007"));
}

TEST_F(SellBuyProcessTest, TaxLinesAcceptOnlyTheThreeRatesAndHeadsNeedTheBuyersTaxData)
{
    // Rates are fractions here, not the percentages typed in the bill grid. Zero is refused just
    // like 16%.
    const struct {
        double rate;
        bool ok;
    } rates[] = {{0.17, true}, {0.13, true}, {0.06, true}, {0.16, false}, {0, false}};
    for (const auto& c : rates) {
        ScopedMessageAnswers answers;
        TaxLineRecord rec;
        rec.WareName = QStringLiteral("刹车片");
        rec.TaxRate = c.rate;
        // The line is not empty at the start, to show that a refused record leaves what was
        // already collected unchanged.
        QByteArray line = "kept";
        EXPECT_EQ(FormatTaxLine(line, rec), c.ok) << c.rate;
        EXPECT_EQ(answers.texts(), c.ok ? QStringList() : QStringList{QStringLiteral("商品的税率不合法，只能是17%，13%，6%！")});
        if (!c.ok)
            EXPECT_EQ(line, QByteArray("kept"));
    }
    // All four required fields are filled, so blanking one of them in a copy leaves exactly one
    // reason for the refusal.
    TaxHeadRecord full;
    full.BillNumber = QStringLiteral("1");
    full.TaxNumber = QStringLiteral("2");
    full.Address = QStringLiteral("3");
    full.BankAccount = QStringLiteral("4");
    const struct {
        QString TaxHeadRecord::*field;
        const char* message;
    } blanks[] = {{&TaxHeadRecord::BillNumber, "单据编号不能为空！"},
                  {&TaxHeadRecord::TaxNumber, "购货单位的纳税登记号不能为空！"},
                  {&TaxHeadRecord::Address, "购货单位的地址电话不能为空！"},
                  {&TaxHeadRecord::BankAccount, "购货单位的开户银行及账号不能为空！"}};
    for (const auto& b : blanks) {
        TaxHeadRecord head = full;
        // Two spaces count as empty, although the same text would be a valid quoted field for the
        // field writer.
        head.*b.field = QStringLiteral("  ");
        ScopedMessageAnswers answers;
        QByteArray line;
        EXPECT_FALSE(FormatTaxHeadLine(line, head));
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(b.message)});
    }
}

TEST_F(SellBuyProcessTest, OnScreenExportAppendsTheBlockByteForByte)
{
    option(12); // the tax columns
    // The tax number has 20 digits and the export keeps the first 15. Address and bank account
    // contain a space, which makes the export put them in quotes.
    exec(QStringLiteral("UPDATE AAAAABY SET TaxNumber = '91330100000000012345', Address = '杭州市 西湖区', "
                        "BankACount = '工行 1202' WHERE SelfID = '%1'").arg(customer));
    exec(QStringLiteral("UPDATE AAAAAFT SET Standard = '5W-30' WHERE SelfID = '%1'").arg(goods[0]));
    // This name comes from the client settings and is expected as the last field of the exported
    // head.
    WriteClientIni(QStringLiteral("SpaceTaxCheckMan"), QStringLiteral("张三"), QStringLiteral("ClientConfig"));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    f->edtBillNumber->setText(QStringLiteral("XS-2026-001"));
    f->base_edit->setText(QStringLiteral("本月货款"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2.5"), QStringLiteral("40"));
    // Typed as a percentage; the file is expected to hold the fraction 0.13.
    type(*f, 1, sbcol::TaxRate, QStringLiteral("13"));

    const QString path = dir.filePath(QStringLiteral("golden.txt"));
    QList<bool> boxShownChecked;
    // One export opens two dialogs, first the settings and then the file choice, and the hook
    // tells them apart by type. The state of the box is noted before OK is clicked, because OK
    // saves it.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmEditSpaceTaxSetup*>(&d)) {
            boxShownChecked << setup->cbxUseMemo->isChecked();
            setup->btnOK->click();
        } else if (auto* file = qobject_cast<QFileDialog*>(&d)) {
            file->selectFile(path);
            d.accept();
        }
    });
    // The memo setting is missing: the export takes the memo, the dialog shows the box off,
    // and saving the dialog so leaves the memo out of both exports.
    TaxHeadRecord before;
    // Has to run before the first export: once the settings dialog has been saved, the memo
    // setting is no longer missing.
    FillTaxHeadFromBill(before, *f, 1);
    EXPECT_EQ(before.Memo, QStringLiteral("本月货款"));
    ScopedMessageAnswers answers;
    f->tbTaxExportClick();
    // The second run goes to the same file, which shows that a block is appended and the earlier
    // one kept.
    f->tbTaxExportClick();

    // The amount is 2.5 x 40 = 100. The empty second field is written as a pair of quotes, and the
    // line still ends with a separator before the line break.
    const QByteArray line = gbk(QStringLiteral("机油滤清器~~\"\"~~5W-30~~2.5~~100~~0.13~~1234~~\r\n"));
    const QByteArray head = gbk(QStringLiteral("XS-2026-001~~1~~客户甲~~913301000000000~~\"杭州市 西湖区\"~~\"工行 1202\"~~"));
    const QByteArray marker = gbk(QStringLiteral("\r\n//单据：\r\n"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // With the memo off its field is left out altogether, not written as an empty pair of quotes,
    // so the checker's name follows the bank account directly.
    EXPECT_EQ(written.readAll(), QByteArray(marker + head + gbk(QStringLiteral("张三~~\r\n")) + line + marker + head
                                            + gbk(QStringLiteral("张三~~\r\n")) + line));
    // The first false comes from the missing setting, the second from the value saved by the first
    // run.
    EXPECT_EQ(boxShownChecked, (QList<bool>{false, false}));
    const QString done = QStringLiteral("数据已经成功转出！\r文件名称：") + path + QStringLiteral("\r");
    EXPECT_EQ(answers.texts(), (QStringList{done, done}));
}

TEST_F(SellBuyProcessTest, ExportWithMemoOnWritesTheSummaryAndStopsAtAnIllegalRate)
{
    option(12);
    exec(QStringLiteral("UPDATE AAAAABY SET TaxNumber = 'T1', Address = 'A1', BankACount = 'B1' WHERE SelfID = '%1'").arg(customer));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    f->edtBillNumber->setText(QStringLiteral("N1"));
    f->base_edit->setText(QStringLiteral("本月货款"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    type(*f, 1, sbcol::TaxRate, QStringLiteral("17"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("1"), QStringLiteral("10"));
    // The first line has a legal rate and the second does not, so the export gets past the head
    // and one line before it stops.
    type(*f, 2, sbcol::TaxRate, QStringLiteral("16"));
    const QString path = dir.filePath(QStringLiteral("stopped.txt"));
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmEditSpaceTaxSetup*>(&d)) {
            // Turned on here because the dialog shows the box off as long as the setting is
            // missing.
            setup->cbxUseMemo->setChecked(true);
            setup->btnOK->click();
        } else if (auto* file = qobject_cast<QFileDialog*>(&d)) {
            file->selectFile(path);
            d.accept();
        }
    });
    ScopedMessageAnswers answers;
    f->tbTaxExportClick();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The lines before the refused one stay in the file.
    EXPECT_EQ(written.readAll(), gbk(QStringLiteral("\r\n//单据：\r\nN1~~2~~客户甲~~T1~~A1~~B1~~本月货款~~\r\n"
                                                    "机油滤清器~~\"\"~~\"\"~~1~~10~~0.17~~1234~~\r\n")));
    // The refusal is the single message; a stopped export does not also report success.
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("商品的税率不合法，只能是17%，13%，6%！")});
    // The setting is stored when the dialog is confirmed, so it stays even though the export
    // itself was stopped.
    EXPECT_EQ(ReadClientIni(QStringLiteral("SpaceTaxUseBillMemo"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("True"));
}

TEST_F(SellBuyProcessTest, PostedSaleExportDropsTheLastSeparatorOfEachLine)
{
    option(12);
    // This sale is really posted, so the goods must be on stock before it is saved.
    stock(0, 10, 300);
    exec(QStringLiteral("UPDATE AAAAABY SET TaxNumber = 'T1', Address = '杭州市 西湖区', Telephone = '0571-1', "
                        "BankACount = 'B1' WHERE SelfID = '%1'").arg(customer));
    exec(QStringLiteral("UPDATE AAAAAFT SET Standard = '5W-30' WHERE SelfID = '%1'").arg(goods[0]));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // The posted export takes its memo from this field, while the on-screen export above takes it
    // from base_edit.
    f->comment_edit->setText(QStringLiteral("附言"));
    f->edtBillNumber->setText(QStringLiteral("XS-2026-12-15-007"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2.5"), QStringLiteral("40"));
    type(*f, 1, sbcol::TaxRate, QStringLiteral("13"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int sale = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    const QString path = dir.filePath(QStringLiteral("posted.txt"));
    // Just the file dialog is answered: this export is expected to go without the settings dialog
    // that the on-screen command shows first.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* file = qobject_cast<QFileDialog*>(&d)) {
            file->selectFile(path);
            d.accept();
        }
    });
    ScopedMessageAnswers answers;
    // False comes back from a run that wrote the file and reported success, so a caller must not
    // take it as a sign of failure.
    EXPECT_FALSE(ExportSpaceTaxBill(sale));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The memo setting is missing, so the bill's memo is written; the address carries the
    // telephone.
    EXPECT_EQ(written.readAll(), gbk(QStringLiteral("\r\n//单据：\r\n20261215007"
                                                     "~~1~~客户甲~~T1~~\"杭州市 西湖区0571-1\"~~B1~~附言\r\n"
                                                     "机油滤清器~~\"\"~~5W-30~~2.5~~100~~0.13~~1234\r\n")));
    // The size is checked fatally because the next two checks read the first element.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("成功"));
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("数据已经成功转出！\r\n文件名称：") + path);
}

TEST_F(SellBuyProcessTest, ExportIsRefusedWithoutItsRight)
{
    TfrmBillSellBuy* f = open(115);
    // One character per right, with 1 for granted. All are granted except one, so the refusal can
    // come from no other right.
    QString rights(4000, QLatin1Char('1'));
    // The position is counted from 1 and the string from 0: 548 * 7 + 1 is position 3837, index
    // 3836, well inside the 4000 characters.
    rights[548 * 7 + 1 - 1] = QLatin1Char('0');
    LoginContext().UserID = QStringLiteral("00002");
    LoginContext().RightsText = rights;
    ScopedMessageAnswers answers;
    f->tbTaxExportClick();
    // The login is shared by the whole process, so it is put back before the check and before the
    // fixture is taken down.
    LoginContext().UserID = QStringLiteral("00000");
    LoginContext().RightsText.clear();
    // Refused before the settings dialog: the fixture records any other dialog as unexpected.
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("您没有使用此项功能的权限！")});
}

TEST_F(SellBuyProcessTest, PrintWithPostBeforePrintingPostsFirstAndARefusedCheckStopsThePrint)
{
    option(46);
    int printed = 0;
    // The hook counts the prints and renders nothing, since this test is about the saving and not
    // the page.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport&) { ++printed; });
    stock(0, 10, 300);
    {
        // No customer: the checks before posting refuse, and nothing is printed or stored.
        TfrmBillSellBuy* f = open(115);
        // The warehouse is picked by itself, without the header helper, so the customer is the one
        // thing left out.
        pick(f->stock_edit, QStringLiteral("K01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("50"));
        ScopedMessageAnswers answers;
        f->tbPrint->trigger();
        EXPECT_FALSE(answers.texts().isEmpty());
        EXPECT_EQ(printed, 0);
        // An empty table shows that the refused bill was not kept as a draft either.
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0);
        EXPECT_EQ(f->BillRows[1].SelfID, goods[0]); // the bill stays on the screen
    }
    // Starts from a new window with the customer filled in; the refused bill is still open in the
    // first one.
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("50"));
    ScopedMessageAnswers answers;
    f->tbPrint->trigger();
    SetReportOutputHook(previous);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printed, 1);
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    EXPECT_GT(posted, 0);
    // The print menu holds the id of the stored bill, although the window itself has already gone
    // back to 0. The id must therefore be handed over after posting and before the new bill
    // begins.
    EXPECT_EQ(f->PrintPopupMenu->PrintIDInfo().BillID, posted);
    QStringList names;
    for (const TPrintDataSet& s : f->PrintPopupMenu->PrintDataSets)
        names << s.Name;
    // The order matters as well as the names, since the lists are compared element by element.
    EXPECT_EQ(names, (QStringList{"应收应付", "门店信息", "运输单位"}));
    // After the print the window begins a new bill.
    EXPECT_EQ(f->BillID, 0);
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
}

TEST_F(SellBuyProcessTest, HeaderLabelsOpenTheirRecordsAndTheExpenseBillOpensForViewing)
{
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    QStringList opened;
    {
        // The hook lives in its own block, so it records the windows opened by the labels and is
        // gone before the expense bill is tried.
        ScopedModalHook hook([&](QDialog& d) { opened << d.windowTitle(); });
        // Four clicks give three titles. The payee label opens the same kind of partner record as
        // the customer label, which explains the repeated title.
        for (QLabel* label : {f->Label_Supplier, f->LabelPayeeName, f->Label_Person, f->Label_Stock})
            QTest::mouseClick(label, Qt::LeftButton);
    }
    // No employee was chosen: that label opens nothing.
    EXPECT_EQ(opened, (QStringList{"基本信息--往来单位录入框", "基本信息--往来单位录入框", "基本信息--仓库录入框"}));

    const auto savedOpener = ycb::bills::OpenBillProc;
    QStringList bills;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        bills << QStringLiteral("%1/%2/%3%4").arg(type).arg(id).arg(state).arg(mode);
        return true;
    };
    // No expense bill has been set yet, so this call must open nothing; the single entry expected
    // below covers it.
    f->lblExpenseBillNoClick();
    f->ExpenseBillType = 174;
    f->ExpenseBillID = 42;
    // This time through a real mouse click, which also checks that the label is connected to its
    // handler.
    QTest::mouseClick(f->lblExpenseBillNo, Qt::LeftButton);
    ycb::bills::OpenBillProc = savedOpener;
    EXPECT_EQ(bills, QStringList{QStringLiteral("174/42/DI")});
}

TEST_F(SellBuyProcessTest, MemoButtonTogglesTheMemoLinesAndTheHeightOfTheHeader)
{
    TfrmBillSellBuy* f = open(115);
    // Both lines are hidden first, so the toggle starts from a known state whatever the window's
    // own settings say.
    f->edt_MemoOne->hide();
    f->edt_MemoTwo->hide();
    const int base = f->pnlTopBottom->minimumHeight();
    f->sbShowMemoClick();
    EXPECT_EQ(f->sbShowMemo->property("ycbTag").toInt(), 2);
    // isHidden() reports the widget's own state, whereas isVisible() would also depend on its
    // parents being shown.
    EXPECT_FALSE(f->edt_MemoOne->isHidden());
    EXPECT_FALSE(f->edt_MemoTwo->isHidden());
    // The two memo lines together add 50 to the minimum height, and closing them must take off
    // exactly as much, or the header would grow with every toggle.
    EXPECT_EQ(f->pnlTopBottom->minimumHeight(), base + 50);
    f->sbShowMemoClick();
    EXPECT_EQ(f->sbShowMemo->property("ycbTag").toInt(), 1);
    EXPECT_TRUE(f->edt_MemoOne->isHidden());
    EXPECT_EQ(f->pnlTopBottom->minimumHeight(), base);
}

TEST_F(SellBuyProcessTest, ToBuyButtonFollowsItsToolbarItemAndClicksIt)
{
    TfrmBillSellBuy* f = open(112);
    EXPECT_TRUE(f->bbToBuy->isHidden());
    int triggered = 0;
    // The window is the context object, so the connection ends with it and cannot touch the local
    // counter later.
    QObject::connect(f->tbToBuy, &QAction::triggered, f, [&] { ++triggered; });
    // The button has no switch of its own here: showing the toolbar action must show the button
    // too.
    f->tbToBuy->setVisible(true);
    EXPECT_FALSE(f->bbToBuy->isHidden());
    f->bbToBuy->click();
    // Exactly one trigger per click; a button connected twice would give 2.
    EXPECT_EQ(triggered, 1);
}

TEST_F(SellBuyProcessTest, PrintWithDraftBeforePrintingStoresADraftAndAViewedBillIsNotSaved)
{
    // Set before the bill window is opened and left on for the whole test, so the viewed bill
    // below is printed under the same option.
    option(48);
    int printed = 0;
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport&) { ++printed; });
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("50"));
    ScopedMessageAnswers answers;
    f->tbPrint->trigger();
    EXPECT_EQ(printed, 1);
    // Draft = 1 is a stored draft, where a posted bill has 2.
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toInt();
    EXPECT_GT(draft, 0);
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 1);
    // A bill opened for viewing prints as it is and stays on the screen.
    TfrmBillSellBuy* v = OpenSellBuyBill(115, draft, QLatin1Char('B'), QLatin1Char('I'));
    ASSERT_TRUE(v);
    windows << QPointer<TfrmBillSellBuy>(v);
    v->tbPrint->trigger();
    SetReportOutputHook(previous);
    EXPECT_EQ(printed, 2);
    // Still one bill although the option is on: the viewed draft was neither saved again nor
    // copied.
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 1);
    EXPECT_EQ(v->BillID, draft);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SellBuyProcessTest, DefaultTaxRatePickerWritesTheRateWithoutItsPercentSign)
{
    TfrmBillSellBuy* f = open(115);
    f->edt_DefTaxRate->setText(QStringLiteral("0"));
    f->edt_DefTaxRateButtonClick();
    EXPECT_TRUE(f->cbx_DefTaxRate->isVisible());
    f->cbx_DefTaxRate->setCurrentIndex(f->cbx_DefTaxRate->findText(QStringLiteral("13%")));
    // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so the test
    // emits it by hand.
    emit f->cbx_DefTaxRate->activated(f->cbx_DefTaxRate->currentIndex());
    EXPECT_EQ(f->edt_DefTaxRate->text(), QStringLiteral("13"));
    EXPECT_FALSE(f->cbx_DefTaxRate->isVisible());
    // Leaving the list writes nothing.
    f->edt_DefTaxRateButtonClick();
    f->cbx_DefTaxRate->setCurrentIndex(1);
    // Changing the selection without activating it is not a choice: leaving the list hides it and
    // the 13 stays.
    f->cbx_DefTaxRateExit();
    EXPECT_EQ(f->edt_DefTaxRate->text(), QStringLiteral("13"));
    EXPECT_FALSE(f->cbx_DefTaxRate->isVisible());
}

TEST_F(SellBuyProcessTest, BarcodeLabelsArePiecesWithTheirSerialsAndTheGoodsPrices)
{
    // Two different prices show which column feeds which label field: PriceRetail becomes 零售价 and
    // MemberPrice5 becomes 市场价.
    exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 88, MemberPrice5 = 99 WHERE SelfID = '%1'").arg(goods[0]));
    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2.7"), QStringLiteral("10"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("3"), QStringLiteral("8"));
    // One serial entry takes two lines of text, the serial number first and its memo after the
    // line break.
    f->BillRows[2].SerialText = QStringLiteral("SN-1\r\n首件");
    ASSERT_TRUE(f->pmBarCodeBeforePrint());
    ASSERT_EQ(f->pmBarCode->PrintDataSets.size(), 1u);
    EXPECT_EQ(f->pmBarCode->PrintDataSets[0].Name, QStringLiteral("打印条码"));
    // A reference into the data set held by the print menu, valid as long as the menu keeps that
    // set.
    const TPrintTable& t = *f->pmBarCode->PrintDataSets[0].DataSet;
    ASSERT_EQ(t.RecordCount(), 5); // 2.7 gives 2 labels, 3 gives 3
    // The one serial goes to the first label of its goods and the other two stay without. The
    // second goods has no prices set and gives 0.
    const struct {
        const char* name;
        QVariant retail, market, serial, serialMemo;
    } expected[] = {{"机油滤清器", 88.0, 99.0, {}, {}},
                    {"机油滤清器", 88.0, 99.0, {}, {}},
                    {"刹车片", 0.0, 0.0, "SN-1", "首件"},
                    {"刹车片", 0.0, 0.0, {}, {}},
                    {"刹车片", 0.0, 0.0, {}, {}}};
    for (int r = 0; r < 5; ++r) {
        const auto& e = expected[r];
        EXPECT_EQ(t.Value(r, QStringLiteral("商品名称")).toString(), QString::fromUtf8(e.name)) << r;
        EXPECT_DOUBLE_EQ(t.Value(r, QStringLiteral("零售价")).toDouble(), e.retail.toDouble()) << r;
        EXPECT_DOUBLE_EQ(t.Value(r, QStringLiteral("市场价")).toDouble(), e.market.toDouble()) << r;
        EXPECT_EQ(t.Value(r, QStringLiteral("序列号")).toString(), e.serial.toString()) << r;
        EXPECT_EQ(t.Value(r, QStringLiteral("序列备注")).toString(), e.serialMemo.toString()) << r;
    }
    // The quantity field repeats the 2.7 of the bill line and is not the number of labels made
    // from it.
    EXPECT_DOUBLE_EQ(t.Value(0, QStringLiteral("数量")).toDouble(), 2.7);
    EXPECT_EQ(t.FieldIndex(QStringLiteral("商品种类")), -1); // drug fields only in the pharmacy profile
}

TEST_F(SellBuyProcessTest, ColourSizeLabelsArePiecesOfEveryColourAndSize)
{
    const QString red = insert(QStringLiteral("AAAAACC"), {{"CodeName", "R"}, {"LongName", "红色"}});
    const QString blue = insert(QStringLiteral("AAAAACC"), {{"CodeName", "B"}, {"LongName", "蓝色"}});
    const QString small = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "S"}, {"LongName", "小号"}});
    exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 66 WHERE SelfID = '%1'").arg(goods[0]));
    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    // Two colours by one size: the first index is the colour and the second the size.
    auto matrix = std::make_shared<ycb::bills::ColorSizeMatrix>(2, 1);
    matrix->at(0, 0) = {red, small, QString(), QString(), 2};
    matrix->at(1, 0) = {blue, small, QString(), QString(), 0.5}; // less than a piece: no label
    // The matrix is placed in the row directly, without the window's own colour and size input.
    f->BillRows[1].SizeColorCells = matrix;
    const auto t = ycb::bills::BuildColorSizeLabelData(*f->MainGrid, f->BillRows, 1);
    // The labels come from the matrix, not from the line: red gives 2 and blue gives none,
    // although the line itself has a quantity of 3.
    ASSERT_EQ(t->RecordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(t->Value(r, QStringLiteral("商品名称")).toString(), QStringLiteral("机油滤清器"));
        EXPECT_EQ(t->Value(r, QStringLiteral("颜色")).toString(), QStringLiteral("红色"));
        EXPECT_EQ(t->Value(r, QStringLiteral("尺码")).toString(), QStringLiteral("小号"));
        EXPECT_DOUBLE_EQ(t->Value(r, QStringLiteral("零售价")).toDouble(), 66);
    }
}

TEST_F(SellBuyProcessTest, MergedPrintDataSumsTheLinesOfOneKeyAndUnit)
{
    TfrmBillSellBuy* f = open(112);
    // The same goods appear in two units and one pair is not adjacent, so merging must look at
    // both name and unit and cannot rely on neighbouring rows.
    const struct {
        const char* name;
        const char* unit;
        const char* qty;
        const char* amount;
    } lines[] = {{"机油滤清器", "个", "2", "20"}, {"刹车片", "副", "1", "8"}, {"机油滤清器", "箱", "1", "100"},
                 {"机油滤清器", "个", "3", "30"}};
    int row = 1;
    for (const auto& l : lines) {
        // The cells are set directly, so the test needs no such goods or units in the database.
        f->SetCell(sbcol::Name, row, QString::fromUtf8(l.name));
        f->SetCell(sbcol::Unit, row, QString::fromUtf8(l.unit));
        f->SetCell(sbcol::Qty, row, QString::fromUtf8(l.qty));
        f->SetCell(sbcol::Amount, row, QString::fromUtf8(l.amount));
        ++row;
    }
    // A key column that the grid does not have gives a null pointer, not an empty table, so
    // callers must test the result before using it.
    EXPECT_EQ(ycb::bills::BuildMergedPrintData(*f->MainGrid, QStringLiteral("没有这列")), nullptr);
    const auto t = ycb::bills::BuildMergedPrintData(*f->MainGrid, QStringLiteral("商品名称"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->RecordCount(), 3);
    const struct {
        const char* key;
        const char* unit;
        double qty, amount;
    } expected[] = {{"刹车片", "副", 1, 8}, {"机油滤清器", "个", 5, 50}, {"机油滤清器", "箱", 1, 100}};
    for (int r = 0; r < 3; ++r) {
        // The key is read by position because it is always placed in the first column, whichever
        // grid column was chosen for it.
        EXPECT_EQ(t->Value(r, 0).toString(), QString::fromUtf8(expected[r].key)) << r;
        EXPECT_EQ(t->Value(r, QStringLiteral("单位")).toString(), QString::fromUtf8(expected[r].unit)) << r;
        EXPECT_DOUBLE_EQ(t->Value(r, QStringLiteral("数量")).toDouble(), expected[r].qty) << r;
        EXPECT_DOUBLE_EQ(t->Value(r, QStringLiteral("金额")).toDouble(), expected[r].amount) << r;
    }
}

} // namespace
