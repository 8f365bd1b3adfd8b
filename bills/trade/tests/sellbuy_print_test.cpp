// A posted trading bill printed the user's way (打印 on the opened bill) through the print run,
// its lookups on the in-process server and a small template, into a PDF whose text is compared
// with a golden file: partner, employee, company and goods fields come from the server.
#include "bills/trade/tests/TradeFixture.h"
#include "controls/print/FormPrint.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/ReportRender.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace tradetest;

namespace {

// Head: company, partner, employee; one detail line per goods; foot: the partner's payable.
const char kTemplate[] = R"({"format": "ycb-report", "version": 1,
 "page": {"width": 210, "height": 297, "landscape": false,
          "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10},
 "style": {"kind": "list", "pageHead": 2, "detail": 3, "reportFoot": 4, "pageFoot": -1,
           "detailTable": "明细数据"},
 "lines": [
  {"height": 24, "cells": [{"text": "=公司信息.公司全名", "size": 12}]},
  {"height": 20, "cells": [{"text": "=\"单位：\" & 单位信息.单位全名 & \"  联系人：\" & 单位信息.联系人 & \"  电话：\" & 单位信息.单位电话", "size": 9}]},
  {"height": 20, "cells": [{"text": "=\"经手人：\" & 职员信息.职员全名 & \"  部门：\" & 职员信息.所属部门", "size": 9}]},
  {"height": 20, "cells": [{"text": "=明细数据.W商品编号 & \" \" & 明细数据.W商品全名 & \" \" & 明细数据.W商品规格 & \" \" & 明细数据.W商品条码 & \" \" & 明细数据.W基本单位", "size": 9}]},
  {"height": 20, "cells": [{"text": "=\"应付款：\" & 单位信息.应付款", "size": 9}]}
 ]})";

// Gives the text of a PDF by running pdftotext with "-" as its target, which sends the text to
// standard output. Lines are trimmed and blank ones dropped, so page spacing does not take part in
// the comparison. If the tool cannot be started, the result is a single newline and the comparison
// that uses it fails.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // Blocks until the tool ends, for at most 30 seconds; reading earlier could give only part of
    // the text.
    p.waitForFinished(30000);
    QStringList lines;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString readGolden(const char* name)
{
    // The golden files are found through YCB_TEST_SOURCE, which must hold the source root. A
    // failed open is recorded but does not stop the caller, who then gets an empty string.
    QFile f(qEnvironmentVariable("YCB_TEST_SOURCE") + QStringLiteral("/bills/trade/tests/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

class SellBuyPrintTest : public TradeFixture {
protected:
    // A fatal failure inside startTrade leaves only that function; the wrapper passes it on, so
    // the test body is skipped.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0031"))); }
    void TearDown() override
    {
        // The switches go back to their defaults before the base class takes the fixture down, so
        // that a goods-info setting turned on for one test does not reach the next.
        GoodsInfoSwitches() = TGoodsInfoSwitches();
        TradeFixture::TearDown();
    }
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }
};

TEST_F(SellBuyPrintTest, PostedReceiptPrintsPartnerEmployeeCompanyAndGoodsFromTheServer)
{
    // The department comes first because its id becomes the employee's BranchID, the link behind
    // the department in the employee line of the template.
    const QString department = insert(QStringLiteral("AAAAABS"), {{"CodeName", "D01"}, {"LongName", "采购部"}});
    insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张采购"}, {"BranchID", department}});
    // These values are never typed into the bill, so they can reach the PDF only through lookups.
    // The three-argument arg() fills %1 with the supplier and %2 and %3 with the two goods.
    exec(QStringLiteral("UPDATE AAAAABY SET Linkman = '王经理', Telephone = '020-88886666' WHERE SelfID = '%1';"
                        "UPDATE AAAAAFT SET Standard = '大号', BarCode = '6901001', UnitName = '个' WHERE SelfID = '%2';"
                        "UPDATE AAAAAFT SET Standard = '陶瓷', BarCode = '6901002', UnitName = '套' WHERE SelfID = '%3';"
                        "INSERT INTO AAAACHN (SUBNAME, SUBVALUE) VALUES ('CO_LongName', '易车宝汽车服务有限公司');")
             .arg(supplier, goods[0], goods[1]));

    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    pick(f->person_edit, QStringLiteral("E01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("12.5"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("4"), QStringLiteral("8"));
    {
        // The block ends this message recorder before the one around the print is created, so
        // messages from posting and from printing are checked separately.
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // MAX over no rows is null, which toInt() turns into 0, so the check below catches a bill that
    // was not posted.
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toInt();
    ASSERT_GT(id, 0);

    TfrmBillSellBuy* g = OpenSellBuyBill(112, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    // The goods-info switch of the bills, and the style the user chose for this bill's caption.
    TPrintIni(WinPrintFileName()).WriteBool(QStringLiteral("打印公用设置"), QStringLiteral("BillShowWareInfo"), true);
    QDir().mkpath(GetPrintExePath() + QStringLiteral("Report"));
    // The style is found by file name, built from the caption of the opened window; that is why
    // the file is written after the bill is opened and before the print.
    QFile style(GetPrintExePath() + QStringLiteral("Report/") + PrintBaseCaption(g->windowTitle()) + QStringLiteral("(1).APT"));
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write(kTemplate);
    // Closing flushes the template to disk, where the print run has to find it.
    style.close();

    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    int printed = 0;
    // The lambda holds references to locals of this test, so the earlier hook must be back in
    // place before the test returns. That happens right after the trigger, ahead of the ASSERT
    // that could leave early.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput kind, TReport& r) {
        EXPECT_EQ(kind, TReportOutput::Print);
        ++printed;
        QString error;
        EXPECT_TRUE(RenderReportToPdf(r, pdf, &error)) << error.toStdString();
    });
    ScopedMessageAnswers answers;
    g->tbPrint->trigger();
    SetReportOutputHook(previous);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    // Without this count a print run that never reached the hook would show up merely as a missing
    // PDF.
    ASSERT_EQ(printed, 1);
    EXPECT_EQ(pdfText(pdf).toStdString(), readGolden("printed_receipt.txt").toStdString());
}

} // namespace

namespace {

// Without a style of its own a sale prints the default layout: its header fields with their
// values (the number, the customer, the warehouse) and its lines.
TEST_F(SellBuyPrintTest, ASalePrintsItsHeaderValuesAndLinesInTheDefaultLayout)
{
    option(13);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("3"), QStringLiteral("9"));
    // Taken before the print, while the window still shows this bill.
    const QString number = f->edtBillNumber->text();
    ASSERT_FALSE(number.isEmpty());

    const QString pdf = dir.filePath(QStringLiteral("sale.pdf"));
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        QString error;
        EXPECT_TRUE(RenderReportToPdf(r, pdf, &error)) << error.toStdString();
    });
    ScopedMessageAnswers answers;
    f->tbPrint->trigger();
    SetReportOutputHook(previous);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    const QString text = pdfText(pdf);
    // The 27 is the line amount, 3 x 9. Since every string contains the empty one, an empty
    // expected value has to be refused explicitly or it would pass unnoticed.
    for (const QString& want : {number, f->Client_Edit->text(), f->stock_edit->text(), f->Cell(sbcol::Name, 1),
                                QStringLiteral("单据编号"), QStringLiteral("27")})
        EXPECT_TRUE(!want.isEmpty() && text.contains(want)) << want.toStdString() << " not in\n" << text.toStdString();
}

} // namespace
