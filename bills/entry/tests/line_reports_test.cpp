// The line reports of a bill window's grid menu against an in-process account set: 查看商城评价
// of a posted line, and 打印本单检验报告 / 打印商品增强图片 with the window that marks the bill's
// goods and exports or prints their pictures.
#include "app/MenuTargets.h"
#include "bills/entry/EntryLinks.h"
#include "bills/entry/drafts/uEditBillWareContrast.h"
#include "bills/journal/uQueryFareCourse.h"
#include "bills/entry/pictures/uEditBillDetailReviews.h"
#include "bills/entry/pictures/uQueryExaminingPicture.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/tests/HideInColumnSetup.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/util/FileUtils.h"
#include "online/sms/uEditSMSSendSmall.h"
#include "server/store/Db.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Draws a 16 by 8 picture in one colour and returns its JPEG bytes. Equal colours give equal
// bytes, so a test can encode the colour again and compare that with what came back from the
// database.
QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// Adds to the trade fixture what the line menus need: the registered windows, seeded batches and
// pictures, and a ready posted sale. The helpers use fatal assertions, which leave only the helper
// itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE where a failed step must end the test.
class LineReportsTest : public tradetest::TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0057")));
        RegisterMenuTargets();
        InstallBillEntryLinks();
    }
    void TearDown() override
    {
        // The picture windows are not modal and outlive the menu call that opened them, so they go
        // before the base class tears down. The list holds QPointers: a window that died along
        // with another reads as null, and deleting null does nothing.
        for (const QPointer<TfrmQueryExaminingPicture>& w : pictureWindows())
            delete w.data();
        // These hooks are static and would carry over into the next test. The editor in particular
        // may hold a lambda that refers to a local variable of a test that has ended.
        TfrmBaseBillForm::LineReportServices() = {};
        TfrmBaseBillForm::InspectionReportEditor() = nullptr;
        TfrmBaseBillForm::AnnexServices() = {};
        tradetest::TradeFixture::TearDown();
    }

    // Binds the values in the order of the question marks and runs the statement with a single
    // step, which is enough for an INSERT or UPDATE. An error fails the test with the database's
    // text, but the caller goes on unless it checks.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }

    static QList<QPointer<TfrmQueryExaminingPicture>> pictureWindows()
    {
        // Looks through all widgets of the application, hidden ones included. Qt promises no order
        // here, so the tests first check that there is exactly one window and only then take
        // element 0.
        QList<QPointer<TfrmQueryExaminingPicture>> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<TfrmQueryExaminingPicture*>(w))
                out << p;
        return out;
    }

    // Two receipt lines of goods 0, each with the stock batch it brought in (batch orders 1, 2);
    // the first has two inspection pictures, one of them empty. Goods 0 is costed by batch.
    void seedBatches()
    {
        exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3, Standard = '4L', UnitName0 = '只' WHERE SelfID = ?"), {goods[0]});
        // k is the receipt line, the batch order and the suffix in one: k = 2 gives BillDetailID
        // 2, WareOrder 2, JC-2 and B2. The stock row points back to its receipt line through (71,
        // 111, k), the same key that the pictures below are stored under.
        for (int k = 1; k <= 2; ++k) {
            exec(QStringLiteral("INSERT INTO AAAAAAP(BillID, BillType, BillDetailID, WareID, InspectNO, BlockNumber) "
                                "VALUES (71, 111, ?, ?, ?, ?)"),
                 {k, goods[0], QStringLiteral("JC-%1").arg(k), QStringLiteral("B%1").arg(k)});
            exec(QStringLiteral("INSERT INTO AAAAAEY(CompanyID, WareID, StockID, PositionID, WareOrder, BlockNumber, InspectNO, "
                                "Quantity, SumTo, Price, InBillID, InBillType, InBillDetailID) "
                                "VALUES ('00001', ?, ?, '', ?, ?, ?, 5, 50, 10, 71, 111, ?)"),
                 {goods[0], warehouse, k, QStringLiteral("B%1").arg(k), QStringLiteral("JC-%1").arg(k), k});
        }
        exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName, PictureImg) VALUES (71, 111, 1, '第1页', ?)"),
             {jpeg(Qt::gray)});
        exec(QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName, PictureImg) VALUES (71, 111, 1, '空页', ?)"),
             {QByteArray()});
    }

    // A receipt of five of goods 1, then a posted sale of two of them; the sale's BillID.
    int postSale()
    {
        // The receipt has to come first so that the sale finds stock: five come in, two go out,
        // three remain.
        for (const auto& [type, partner] : {std::pair{112, "S01"}, std::pair{115, "C01"}}) {
            TfrmBillSellBuy* f = open(type);
            EXPECT_TRUE(f);
            // ASSERT_ macros return without a value and cannot be used in a function that returns
            // int. Hence the EXPECT with a plain return of 0, which callers catch by requiring an
            // id above 0.
            if (!f)
                return 0;
            header(*f, QLatin1String(partner));
            goodsRow(*f, 1, goodsCode(1), type == 112 ? QStringLiteral("5") : QStringLiteral("2"), QStringLiteral("15"));
            ScopedMessageAnswers answers;
            f->tbSave->trigger();
            // Any message shown while saving counts as a failure, and its text is printed.
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        }
        // The highest BillID among the posted sales is the one just saved, even if a test had
        // posted others before.
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    }

    // A sale of goods 0 from batch order `batch` on row `row`, the batch chosen in its list.
    void batchRow(TfrmBillSellBuy& f, int row, int batch)
    {
        // The hook must stand before the goods are entered, because the batch list opens modally
        // inside goodsRow. Row 0 of the list is the title and the seeded batches follow in order,
        // so batch 2 is on row 2.
        ScopedModalHook hook([batch](QDialog& d) {
            auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(list) << d.metaObject()->className();
            list->MainGrid->SetRow(batch);
            list->tbSelect->trigger();
        });
        goodsRow(f, row, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        // A failed assertion inside the hook leaves only the hook, so the chosen batch is checked
        // once more on the bill row itself.
        ASSERT_EQ(f.BillRows[size_t(row)].WareNumber, batch);
    }
};

// Asks for reviews on an unposted line first, which is refused, then on a posted line whose
// reviews were stored out of order.
TEST_F(LineReportsTest, ReviewsOfAPostedLineInTheirOrder)
{
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("2"), QStringLiteral("15"));
    // The menu item is enabled on an unposted bill too; the refusal comes as a message once it is
    // triggered.
    ASSERT_TRUE(f->nWeiXinReviews->isEnabled());
    f->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers;
        f->nWeiXinReviews->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该功能只能用于已过账单据！")});
    }
    const int billId = postSale();
    ASSERT_GT(billId, 0);
    // The sale has a single line, so the smallest detail id is that line's.
    const int detailId = one(QStringLiteral("SELECT MIN(BillDetailID) FROM AAAAABB WHERE BillID = %1").arg(billId)).toInt();
    ASSERT_GT(detailId, 0);
    // The mall writes the reviews, in its own order.
    for (const auto& [order, text] : {std::pair{2, "物流很快"}, std::pair{1, "质量不错"}})
        exec(QStringLiteral("INSERT INTO AAAACHW(BillID, BillType, BillDetailID, OrderBy, GoodsComment, CommentImage, CommentVideo) "
                            "VALUES (?, 115, ?, ?, ?, ?, '')"),
             {billId, detailId, order, QString::fromUtf8(text), order == 1 ? QStringLiteral("a.jpg") : QString()});
    // The bill is opened again from the database, so its rows carry the stored detail ids that the
    // reviews are keyed by.
    TfrmBillSellBuy* posted = OpenSellBuyBill(115, billId, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(posted);
    windows << QPointer<TfrmBillSellBuy>(posted);
    ASSERT_EQ(posted->BillRows[1].BillDetailID, detailId);
    QStringList listed;
    int rowCount = 0;
    {
        // The hook only collects the rows; they are compared after the window has closed. If no
        // window opened, the list would stay empty and the comparison below would fail.
        ScopedModalHook hook([&](QDialog& d) {
            auto* r = qobject_cast<TfrmEditBillDetailReviews*>(&d);
            ASSERT_TRUE(r) << d.metaObject()->className();
            EXPECT_EQ(r->windowTitle(), QStringLiteral("单据明细评价表"));
            EXPECT_EQ(r->MainGrid->Cells(1, 0), QStringLiteral("评价内容"));
            EXPECT_FALSE(r->tbPrint->isVisible());
            rowCount = r->MainGrid->RowCount();
            // Stops at the first row with an empty order number, since the grid is padded with
            // blank rows after the reviews.
            for (int k = 1; k < rowCount && !r->MainGrid->Cells(0, k).isEmpty(); ++k)
                listed << r->MainGrid->Cells(0, k) + QLatin1Char('|') + r->MainGrid->Cells(1, k) + QLatin1Char('|')
                              + r->MainGrid->Cells(2, k);
            // The window is modal: without this exit the trigger below would not return.
            r->tbExit->trigger();
        });
        posted->MainGrid->SetRow(1);
        posted->nWeiXinReviews->trigger();
    }
    // The review with order 2 was inserted first, so this result shows sorting by OrderBy and not
    // by insertion. Only order 1 was given an image.
    EXPECT_EQ(listed, (QStringList{"1|质量不错|a.jpg", "2|物流很快|"}));
    // One title row and 24 rows below it, although only two are filled.
    EXPECT_EQ(rowCount, 25);
    // A line without reviews: 24 empty rows under the title.
    TfrmEditBillDetailReviews none(billId, 115, detailId + 100);
    EXPECT_EQ(none.LoadReviews(), 0);
    EXPECT_EQ(none.MainGrid->RowCount(), 25);
}

// Follows one window from its list of batches through export, refusal to replace, replacement and
// printing, and ends with a selection that has nothing to give.
TEST_F(LineReportsTest, InspectionPicturesOfTheBillsBatchesAreExportedAndPrinted)
{
    ASSERT_NO_FATAL_FAILURE(seedBatches());
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    // Two lines of batch 1 give one row; batch 2 has no pictures.
    ASSERT_NO_FATAL_FAILURE(batchRow(*f, 1, 1));
    ASSERT_NO_FATAL_FAILURE(batchRow(*f, 2, 1));
    ASSERT_NO_FATAL_FAILURE(batchRow(*f, 3, 2));
    // The bill is not saved, so the number is typed in; the export uses it as the name of the
    // folder and of the zip.
    f->edtBillNumber->setText(QStringLiteral("XS-2026-01-05-001"));
    f->nMenuPrintReport->trigger();
    // The window stays open beside the bill, so it is found among the widgets and not through a
    // modal hook.
    ASSERT_EQ(pictureWindows().size(), 1);
    TfrmQueryExaminingPicture* w = pictureWindows()[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("打印单据检测报告"));
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbConversion"))->text(), QStringLiteral("导出所选检验报告图片"));
    EXPECT_EQ(w->MainGrid->Cells(9, 0), QStringLiteral("检验报告编号"));
    EXPECT_EQ(w->MainGrid->RowCount(), 18);
    QStringList rows;
    // Joins mark, goods name, unit, report number and batch number of each filled row, and stops
    // at the blank rows that pad the grid to 18.
    for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->Cells(0, r).isEmpty(); ++r)
        rows << w->MainGrid->Cells(1, r) + QLatin1Char('|') + w->MainGrid->Cells(3, r) + QLatin1Char('|') + w->MainGrid->Cells(4, r)
                    + QLatin1Char('|') + w->MainGrid->Cells(9, r) + QLatin1Char('|') + w->MainGrid->Cells(11, r);
    // Rows arrive already marked, so the export below needs no click on them.
    EXPECT_EQ(rows, (QStringList{"√|机油滤清器|只|JC-1|B1", "√|机油滤清器|只|JC-2|B2"}));
    EXPECT_TRUE(QDir(GetExePath() + QStringLiteral("检验报告导出")).exists());

    const QString out = dir.filePath(QStringLiteral("export"));
    QDir().mkpath(out + QStringLiteral("/XS-2026-01-05-001"));
    // A file in the bill's folder before the export is what brings up the question.
    QFile old(out + QStringLiteral("/XS-2026-01-05-001/旧.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    w->edtExportPath->setText(QDir::toNativeSeparators(out));
    const QString target = out + QStringLiteral("/XS-2026-01-05-001");
    // The question names both the folder and the zip, though at this point only the folder exists.
    const QString question = QStringLiteral("导出文件夹") + QDir::toNativeSeparators(target) + QStringLiteral("或压缩文件")
                             + QDir::toNativeSeparators(target + QStringLiteral(".zip"))
                             + QStringLiteral("已存在，是否替换其中的同名文件？");
    {
        // The bill's folder holds a file already: the user is asked, and a no writes nothing.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->ToolItem(QStringLiteral("tbConversion"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{question});
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"旧.jpg"});
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".zip")));
    }
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->ToolItem(QStringLiteral("tbConversion"))->trigger();
        // The count is 1: batch 1 has two pictures, one of them empty, and batch 2 has none. The
        // message spells the ending .Zip, while the file is looked up as .zip.
        EXPECT_EQ(answers.texts(), (QStringList{question, QStringLiteral("成功导出1张检验报告图片到文件")
                                                              + QDir::toNativeSeparators(target) + QStringLiteral(".Zip")}));
    }
    // The user's file stays and goes into no zip; the empty picture is not written.
    QStringList files = QDir(target).entryList(QDir::Files);
    // Sorting here fixes the order by character code, independent of how the directory listing
    // sorts Chinese names.
    files.sort();
    EXPECT_EQ(files, (QStringList{"旧.jpg", "机油滤清器_1_第1页.jpg"}));
    const QString unzipped = dir.filePath(QStringLiteral("unzipped"));
    ASSERT_TRUE(UnzipFiles(target + QStringLiteral(".zip"), unzipped));
    EXPECT_EQ(QDir(unzipped).entryList(QDir::Files), QStringList{"机油滤清器_1_第1页.jpg"});
    // Printing counts the empty picture too.
    ASSERT_TRUE(w->pmBarCodeBeforePrint());
    ASSERT_EQ(w->pmBarCode->PrintDataSets.size(), 1u);
    EXPECT_EQ(w->pmBarCode->PrintDataSets[0].Name, QStringLiteral("批次图片"));
    // The table is read after pmBarCodeBeforePrint has returned true, as that call prepares the
    // print data.
    const TPrintTable* data = w->PrintData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->RecordCount(), 2);
    EXPECT_EQ(data->Value(0, QStringLiteral("图片名称")).toString(), QStringLiteral("第1页"));
    EXPECT_EQ(data->Value(0, QStringLiteral("批次图片")).toByteArray(), jpeg(Qt::gray));
    // The record of the empty picture is kept, with a null in the picture field.
    EXPECT_TRUE(data->Value(1, QStringLiteral("批次图片")).isNull());

    // Only the row without pictures marked: nothing to export or print.
    w->ToolItem(QStringLiteral("tbClear"))->trigger();
    w->MainGrid->SetRow(2);
    // The double click acts on the current row, so SetRow comes first. The marks were cleared
    // before because the rows start out marked.
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(w->MainGrid->Cells(1, 1), QString());
    EXPECT_EQ(w->MainGrid->Cells(1, 2), QStringLiteral("√"));
    // Export and print must refuse with the same message. The two lambdas have different types, so
    // std::function gives them a common one for the loop.
    for (const auto& act : {std::function<void()>([w] { w->ToolItem(QStringLiteral("tbConversion"))->trigger(); }),
                            std::function<void()>([w] { EXPECT_FALSE(w->pmBarCodeBeforePrint()); })}) {
        ScopedMessageAnswers answers;
        act();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("没有勾选或没有可供导出的检验报告图片，请检查！")});
    }
    w->ToolItem(QStringLiteral("tbAll"))->trigger();
    EXPECT_EQ(w->MainGrid->Cells(1, 1), QStringLiteral("√"));
    EXPECT_EQ(w->MainGrid->Cells(1, 3), QString()) << "rows without goods stay unmarked";
}

// The same window, opened for pictures stored by goods instead of by batch. Goods 1 has two
// pictures and goods 2 has none, yet both are listed.
TEST_F(LineReportsTest, EnhancedGoodsPicturesOfTheBillsGoods)
{
    exec(QStringLiteral("INSERT INTO AAAACIF(WareID, PictureName, PictureImg) VALUES (?, '正面', ?), (?, '侧面', ?)"),
         {goods[1], jpeg(Qt::red), goods[1], jpeg(Qt::blue)});
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("1"), QStringLiteral("15"));
    goodsRow(*f, 2, goodsCode(2), QStringLiteral("1"), QStringLiteral("15"));
    f->edtBillNumber->setText(QStringLiteral("XS-9"));
    f->nMenuPrintWarePic->trigger();
    ASSERT_EQ(pictureWindows().size(), 1);
    TfrmQueryExaminingPicture* w = pictureWindows()[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("打印商品增强图片"));
    // This kind has only columns 0 to 8; the report number in column 9 and the batch number in
    // column 11 belong to the inspection list.
    EXPECT_EQ(w->MainGrid->ColCount(), 9);
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbEdit"))->text(), QStringLiteral("商品资料"));
    EXPECT_EQ(w->MainGrid->Cells(3, 1) + QLatin1Char('|') + w->MainGrid->Cells(3, 2), QStringLiteral("刹车片|火花塞"));
    const QString out = dir.filePath(QStringLiteral("ware"));
    w->edtExportPath->setText(out);
    {
        ScopedMessageAnswers answers;
        // Called directly because it returns the number of pictures written. The bill's folder
        // does not exist yet, so no question is asked and the first message is the result.
        EXPECT_EQ(w->tbConversionClick(), 2);
        EXPECT_EQ(answers.texts().value(0).left(6), QStringLiteral("成功导出2张"));
    }
    QStringList files = QDir(out + QStringLiteral("/XS-9")).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"刹车片_1_侧面.jpg", "刹车片_1_正面.jpg"}));
    ASSERT_TRUE(w->pmBarCodeBeforePrint());
    // The data set name depends on the kind of window: here 增强图片, for inspection pictures 批次图片.
    EXPECT_EQ(w->pmBarCode->PrintDataSets[0].Name, QStringLiteral("增强图片"));
    EXPECT_EQ(w->PrintData()->RecordCount(), 2);
    // 商品编号 hidden by the user through 自定义 (moved to the end): the files keep the goods' name.
    {
        const gridtest::ScopedHideInColumnSetup hideInSetup(QStringLiteral("商品编号"));
        w->MainGrid->ShowColCustom();
    }
    // Hiding moves the column, so it is looked up by caption. A hidden column still exists, with a
    // width of zero or less.
    const int code = w->MainGrid->GetColByCaption(QStringLiteral("商品编号"));
    ASSERT_GE(code, 0);
    EXPECT_LE(w->MainGrid->GetColWidths(code), 0);
    // A new folder avoids the question about replacing files and shows the names of this export
    // alone.
    const QString again = dir.filePath(QStringLiteral("ware-again"));
    w->edtExportPath->setText(again);
    {
        ScopedMessageAnswers answers;
        EXPECT_EQ(w->tbConversionClick(), 2);
    }
    files = QDir(again + QStringLiteral("/XS-9")).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"刹车片_1_侧面.jpg", "刹车片_1_正面.jpg"}));
}

// A bill not saved yet has no number: its pictures go into a folder named after their kind, and
// the files already in the chosen folder stay. Names that are no file names are made into ones.
TEST_F(LineReportsTest, AnExportOfAnUnsavedBillLeavesTheChosenFolderAlone)
{
    // The goods name and both picture names hold characters that would split a path or climb out
    // of the folder if they were used as they stand.
    exec(QStringLiteral("UPDATE AAAAAFT SET LongName = '刹车/片..' WHERE SelfID = ?"), {goods[1]});
    exec(QStringLiteral("INSERT INTO AAAACIF(WareID, PictureName, PictureImg) VALUES (?, '../正面', ?), (?, 'a:b', ?)"),
         {goods[1], jpeg(Qt::red), goods[1], jpeg(Qt::blue)});
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("1"), QStringLiteral("15"));
    f->edtBillNumber->clear();
    f->nMenuPrintWarePic->trigger();
    ASSERT_EQ(pictureWindows().size(), 1);
    TfrmQueryExaminingPicture* w = pictureWindows()[0];
    const QString out = dir.filePath(QStringLiteral("mine"));
    QDir().mkpath(out);
    // With an empty bill number, adding .zip to the chosen folder's path would give exactly the
    // file .zip, so a user's file of that name shows whether it gets overwritten.
    for (const char* name : {"报表.xlsx", ".zip"}) {
        QFile mine(out + QLatin1Char('/') + QString::fromUtf8(name));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    w->edtExportPath->setText(out);
    {
        ScopedMessageAnswers answers;
        EXPECT_EQ(w->tbConversionClick(), 2);
        // No question comes up although the chosen folder holds files; neither the folder 增强图片 nor
        // its zip exists yet.
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("成功导出2张检验报告图片到文件")
                                               + QDir::toNativeSeparators(out + QStringLiteral("/增强图片")) + QStringLiteral(".Zip")});
    }
    // Names that start with a dot are hidden on Unix, so without QDir::Hidden the file .zip would
    // be missing from the list there.
    QStringList mine = QDir(out).entryList(QDir::Files | QDir::Hidden);
    mine.sort();
    EXPECT_EQ(mine, (QStringList{".zip", "增强图片.zip", "报表.xlsx"}));
    QFile kept(out + QStringLiteral("/.zip"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    QStringList files = QDir(out + QStringLiteral("/增强图片")).entryList(QDir::Files);
    files.sort();
    // Slash and colon each become an underscore, and so does a pair of dots: 刹车/片.. turns into
    // 刹车_片_, ../正面 into __正面, a:b into a_b. The parts are then joined with _1_.
    EXPECT_EQ(files, (QStringList{"刹车_片__1___正面.jpg", "刹车_片__1_a_b.jpg"}));
}

// 单据对比 picks a posted bill from the journal; this bill must be stored first. 短信 opens the
// SMS window to the bill's partner.
TEST_F(LineReportsTest, CompareWithAPostedBillAndSmsToThePartner)
{
    // The sale is posted before the hook below is installed, so none of its dialogs get into the
    // record.
    const int saleId = postSale();
    ASSERT_GT(saleId, 0);
    QStringList shown;
    // Answers every dialog for the rest of the test and records class names in the order of
    // opening, with the text or title where that matters.
    ScopedModalHook hook([&](QDialog& d) {
        shown << QString::fromLatin1(d.metaObject()->className());
        if (auto* j = qobject_cast<TfrmQueryFareCourse*>(&d)) {
            j->MainGrid->SetRow(1);
            j->MainGrid->OnDblClick(j->MainGrid);
        } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            shown.last() += QLatin1Char(':') + box->Text();
            box->OkBtn->click();
        } else if (auto* c = qobject_cast<TfrmEditBillWareContrast*>(&d)) {
            shown.last() += QLatin1Char(':') + c->windowTitle();
            d.reject();
        } else if (auto* sms = qobject_cast<ycb::sms::TfrmEditSMSSendSmall*>(&d)) {
            shown.last() += QLatin1Char(':') + sms->edtClient->text();
            d.reject();
        } else {
            // An unexpected dialog is closed so that the test does not hang. Its name is already
            // recorded, so the comparison still fails.
            d.reject();
        }
    });
    TfrmBillSellBuy* fresh = open(115);
    ASSERT_TRUE(fresh);
    header(*fresh, QStringLiteral("C01"));
    goodsRow(*fresh, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
    fresh->tbBillContrast->trigger();
    // The journal opens first; whether this bill is stored is checked only after a bill has been
    // picked.
    EXPECT_EQ(shown, (QStringList{"TfrmQueryFareCourse", "TfrmMessageForm:请先保存草稿或过账单据再进行比对！"}));
    shown.clear();
    TfrmBillSellBuy* posted = OpenSellBuyBill(115, saleId, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(posted);
    windows << QPointer<TfrmBillSellBuy>(posted);
    posted->tbBillContrast->trigger();
    EXPECT_EQ(shown, (QStringList{"TfrmQueryFareCourse", "TfrmEditBillWareContrast:单据明细对比"}));
    shown.clear();
    // The bill is still unsaved here, and the SMS window takes the partner from its header.
    fresh->tbSmall->trigger();
    EXPECT_EQ(shown, QStringList{"ycb::sms::TfrmEditSMSSendSmall:客户甲"});
}

// 录入商品检验报告 needs option 25 and a line whose batch is assigned by hand; otherwise it says
// which and opens nothing.
TEST_F(LineReportsTest, InspectionReportEntryIsRefusedWithoutTheOptionOrAHandAssignedBatch)
{
    // Only goods 0 is switched to batch costing, so row 1 of the receipt qualifies and row 2 does
    // not.
    exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = ?"), {goods[0]});
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("15"));
    int opened = 0;
    // Stands in for the editor: it counts the call and returns false. It refers to the local
    // counter, so TearDown has to remove it.
    TfrmBaseBillForm::InspectionReportEditor() = [&opened](TBillInspectionLine&) { return ++opened, false; };
    // The first case uses the qualifying row, so only the option can cause the refusal. A null
    // message means that the editor is expected to open.
    const struct {
        const char* name;
        bool option25;
        int row;
        const char* message;
    } cases[] = {
        {"option off", false, 1, "需要启动系统配置[单据明细行允许录入多图片(不推荐)],才能使用该功能"},
        {"batch not by hand", true, 2, "必须手工指定法商品才能使用,才能使用该功能"},
        {"batch by hand", true, 1, nullptr},
    };
    for (const auto& c : cases) {
        SetSysOption(25, c.option25);
        f->MainGrid->SetRow(c.row);
        ScopedMessageAnswers answers;
        opened = 0;
        // The item is visible in every case; a refusal shows only after the trigger.
        ASSERT_TRUE(f->nMenuInspectReport->isVisible()) << c.name;
        f->nMenuInspectReport->trigger();
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.name;
        EXPECT_EQ(opened, c.message ? 0 : 1) << c.name;
    }
    option(25);
}

} // namespace
