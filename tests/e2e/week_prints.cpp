// Paper and files, from the menus and the windows' own print and export commands: the stock
// report and a sale printed to PDF through 打印预览 (the preview prints to a file, as a user
// chooses a PDF printer), their rows found in the PDF's text; the sale's number shown on the bill,
// in its print and in the journal; the journal exported with 导出 and its workbook read back.
#include "NewcomerDriver.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "bills/journal/uQueryFareCourse.h"
#include "controls/grid/GridCol.h"
#include "controls/print/PrintMenu.h"
#include "core/util/XlsxSheet.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace newcomer {

namespace {

// 打印预览 chosen from the window's print menu by keys; the preview prints itself into `pdf`
// and closes. The preview's title, empty when none came.
QString previewToPdf(NewcomerDriver& d, TPrintPopupMenu* menu, const QString& pdf)
{
    QString title;
    [&] {
        ASSERT_TRUE(menu);
        d.scripts.push_back([&title, pdf](QDialog& dlg) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dlg);
            ASSERT_TRUE(preview) << dlg.metaObject()->className();
            title = preview->windowTitle();
            preview->printer()->setOutputFileName(pdf);
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(pages);
            pages->print();
            preview->accept();
        });
        menu->popup(QPoint(200, 200));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QAction* item = menu->Item(QStringLiteral("MenuPreview"));
        ASSERT_TRUE(item && item->isEnabled());
        for (int i = 0; i < 8 && menu->activeAction() != item; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), item) << "the keys reach 打印预览";
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d.scripts.empty(); })) << "no print preview came";
    }();
    d.scripts.clear();
    return title;
}

void expectIn(const QString& text, const QStringList& wanted, const char* what)
{
    for (const QString& w : wanted)
        EXPECT_TRUE(text.contains(w)) << what << " lacks " << w.toStdString() << ":\n" << text.toStdString();
}

// The toolbar button of a list window's command, clicked on its main part.
void clickToolItem(TfrmBaseQueryForm& w, const char* name)
{
    QAction* a = w.ToolItem(QLatin1String(name));
    ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << name;
    QWidget* button = nullptr;
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o))
            button = b;
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

} // namespace

void WeekPrints(NewcomerDriver& d)
{
    // The stock report on paper: its own caption and rows, not the main window's status line.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_50"));
    TfrmQueryStockWare* report = d.lastWindow<TfrmQueryStockWare>();
    ASSERT_TRUE(report);
    const QString reportPdf = d.home.filePath(QStringLiteral("stock.pdf"));
    EXPECT_EQ(previewToPdf(d, report->PrintPopupMenu, reportPdf), QStringLiteral("打印预览"));
    const QString reportText = pdfText(reportPdf);
    expectIn(reportText, {QStringLiteral("库存状况表"), QStringLiteral("机油滤清器"), QStringLiteral("刹车片"),
                          QStringLiteral("P01"), QStringLiteral("P02")},
             "the stock report's print");
    // Every value the report's rows show is on the paper whole, none cut by a narrow column.
    {
        const QStringList words = reportText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        TStringExGrid* g = report->MainGrid;
        int values = 0;
        for (int r = 1; r < g->RowCount(); ++r)
            for (int c = 1; c < g->ColCount(); ++c) {
                const QString v = g->Cells(c, r).trimmed();
                if (v.isEmpty() || g->GetColWidths(c) <= 0 || v.contains(QLatin1Char(' ')))
                    continue;
                ++values;
                EXPECT_TRUE(words.contains(v)) << "the stock report's print cut or lacks " << v.toStdString() << " (row " << r
                                               << ", column " << c << ")";
            }
        EXPECT_GT(values, 4);
    }
    // Its totals line carries the sum of the rows of every shown column the footer adds up,
    // the quantities among them.
    {
        QProcess layout;
        layout.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), reportPdf, QStringLiteral("-")});
        ASSERT_TRUE(layout.waitForFinished(30000));
        std::vector<double> printed;
        for (const QString& line : QString::fromUtf8(layout.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QStringLiteral("合")))
                for (const QString& w : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const double n = w.toDouble(&ok);
                    if (ok)
                        printed.push_back(n);
                }
        TStringExGrid* g = report->MainGrid;
        int quantities = 0;
        for (int c = 1; c < g->ColCount(); ++c) {
            const TGridCol* col = g->GridCol(c);
            const TDataTypePro type = col->DataTypePro();
            if (g->GetColWidths(c) <= 0 || !col->ColSumFooter || col->FixColSumValue
                || (type != dpQuantity && type != dpCurrency && type != dpDecimal && type != dpInteger))
                continue;
            double sum = 0;
            bool any = false;
            for (int r = 1; r < g->RowCount(); ++r) {
                const QString v = g->Cells(c, r).trimmed();
                any = any || !v.isEmpty();
                sum += QString(v).remove(QLatin1Char(',')).toDouble();
            }
            if (!any)
                continue;
            quantities += type == dpQuantity;
            EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [sum](double n) { return std::abs(n - sum) < 1e-6; }))
                << "the stock report's totals line lacks " << sum << " (" << col->Caption().toStdString() << ")";
        }
        EXPECT_GT(quantities, 0) << "the stock report shows a quantity total";
    }
    report->parentWidget()->close();
    // The main window is the active one again after the preview, as on a desktop.
    d.main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.main));

    // A sale: its number is there when it opens, and the print carries it with the lines.
    TfrmBillSellBuy* sale = d.typeBill("menu_qx_3307", 115, QStringLiteral("C01"),
                                       {{QStringLiteral("P02"), QStringLiteral("1"), QStringLiteral("7")}});
    ASSERT_TRUE(sale);
    const QString number = sale->edtBillNumber->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("115-"))) << "a new sale shows its number: " << number.toStdString();
    const QString billPdf = d.home.filePath(QStringLiteral("sale.pdf"));
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sale->parentWidget()));
    previewToPdf(d, sale->PrintPopupMenu, billPdf);
    const QString billText = pdfText(billPdf);
    expectIn(billText, {QStringLiteral("销售出库单"), number, QStringLiteral("张先生"), QStringLiteral("刹车片"),
                        QStringLiteral("P02"), QStringLiteral("7")},
             "the sale's print");
    EXPECT_EQ(d.post(*sale), QStringList());
    sale->parentWidget()->close();

    // The journal shows the posted sale under its number.
    TfrmQueryFareCourse* journal = openTheJournal(d);
    ASSERT_TRUE(journal);
    QStringList numbers;
    for (int r = 1; r < journal->MainGrid->RowCount(); ++r)
        if (!journal->MainGrid->GetGridCell(3, r).isEmpty())
            numbers << journal->MainGrid->GetGridCell(3, r);
    EXPECT_TRUE(numbers.contains(number)) << numbers.join(u' ').toStdString();
    for (const QString& n : numbers)
        EXPECT_FALSE(n.trimmed().isEmpty());

    // 导出 writes the journal's workbook and says where; read back, it holds the journal's rows.
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(journal->parentWidget()));
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickToolItem(*journal, "tbExport"));
    const QStringList said = d.messages.mid(before);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("没有找到Excel"))) << said[0].toStdString();
    const QRegularExpressionMatch where = QRegularExpression(QStringLiteral("文件保存在：\\n(.+\\.xlsx)")).match(said[0]);
    ASSERT_TRUE(where.hasMatch()) << said[0].toStdString();
    const QString workbook = where.captured(1);
    EXPECT_TRUE(workbook.startsWith(d.home.path())) << "written into the workstation folder: " << workbook.toStdString();
    QList<QStringList> rows;
    ASSERT_TRUE(ReadXlsxSheet(workbook, QStringLiteral("Sheet1"), rows)) << workbook.toStdString();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows[0].contains(QStringLiteral("单据编号"))) << rows[0].join(u'|').toStdString();
    bool saleRow = false;
    for (const QStringList& r : rows)
        saleRow = saleRow || (r.contains(number) && r.contains(QStringLiteral("张先生")));
    EXPECT_TRUE(saleRow) << "the workbook holds the sale's row";
    EXPECT_EQ(rows.size() - 1, numbers.size()) << "a row for each bill of the journal";
    journal->parentWidget()->close();
}

} // namespace newcomer
