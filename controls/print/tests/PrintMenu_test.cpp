// The print menu, the print button and the settings dialog over WinPrint.Dat.
#include <gtest/gtest.h>

#include <QFile>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"

#include "controls/print/PrintMenu.h"
#include "controls/print/PrintSetup.h"
#include "controls/print/Report.h"
#include "controls/print/ReportDesigner.h"
#include "controls/print/ReportRender.h"
#include "core/util/IniFile.h"
#include "PrintTestSupport.h"

namespace {

// Every run of the menu ends in a preview, a print, a designer or a restore message: log them.
struct Runs {
    QStringList log;  // "preview:<file name>", "print:...", "design:...", "setup:<section>"
    MessageLog messages;
    TReportOutputHook prevOut;
    TDesignerHook prevDesign;
    TPrintSetupHook prevSetup;
    // Puts logging hooks in place of the current ones and keeps those for the destructor. With
    // them a run ends in a log entry and not in a window or on a printer.
    Runs()
    {
        prevOut = SetReportOutputHook([this](TReportOutput k, TReport& r) {
            log << (k == TReportOutput::Preview ? QStringLiteral("preview:") : QStringLiteral("print:"))
                       + QFileInfo(r.FileName()).fileName();
        });
        prevDesign = SetDesignerHook([this](TfrmReportDesigner& d) {
            log << QStringLiteral("design:") + QFileInfo(d.Report()->FileName()).fileName();
        });
        prevSetup = SetPrintSetupHook([this](TfrmPrintSetup& s) { log << QStringLiteral("setup:") + s.SectionName; });
    }
    // The hooks capture this object, so they have to be taken out before it goes; a later call
    // would otherwise reach a dead log.
    ~Runs()
    {
        SetReportOutputHook(prevOut);
        SetDesignerHook(prevDesign);
        SetPrintSetupHook(prevSetup);
    }
};

struct Window {
    QWidget form;
    TPrintPopupMenu* menu;
    int before = 0, after = 0;
    bool allow = true;
    // The default caption ends in a part in brackets, which the tests expect to be missing from
    // the section and file names: 销售出库单_0 and 销售出库单(2).APT.
    explicit Window(const QString& caption = QStringLiteral("销售出库单【草稿】"), TFormMode mode = fmBill)
    {
        form.setWindowTitle(caption);
        // The form is the parent and deletes the menu, so there is no delete here.
        menu = new TPrintPopupMenu(&form);
        menu->SetFormMode(mode);
        // Both handlers count their calls and capture this, so a Window must stay where it was
        // created. What a test puts in allow is handed back as the answer to the menu.
        menu->OnBeforePrint = [this](QObject*, bool& can) {
            ++before;
            can = allow;
        };
        menu->OnAfterPrint = [this](QObject*, bool ok) {
            EXPECT_TRUE(ok);
            ++after;
        };
    }
    // Passes the item straight to the click handler, without opening the menu on screen.
    void click(const QString& item) { menu->PrintMenuClick(menu->Item(item)); }
};

// Shows a separator as "-", so that its place in the menu is compared too.
QStringList styleCaptions(const TPrintPopupMenu& m)
{
    QStringList out;
    for (QAction* a : m.StyleMenu()->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

TEST(PrintMenu, ItemsAndDefaultStylesWithoutSettingsFile)
{
    TempHome home;
    Window w;
    QStringList top;
    for (QAction* a : w.menu->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, (QStringList{"开始打印", "打印预览", "样式设计", "-", "恢复默认", "打印样式"}));
    // No style is chosen yet. DoPopup fills the style menu and sets the index, to 1 when nothing
    // is stored.
    EXPECT_EQ(w.menu->StyleIndex(), 0);
    w.menu->DoPopup();
    EXPECT_EQ(styleCaptions(*w.menu),
              (QStringList{"打印样式（1）", "打印样式（2）", "打印样式（3）", "打印样式（4）", "打印样式（5）", "-",
                           "打印菜单设置..."}));
    EXPECT_EQ(w.menu->StyleIndex(), 1);
    EXPECT_TRUE(w.menu->Item(QStringLiteral("MenuManner1"))->isChecked());
    // False as long as there is no settings file. The next test shows it turning true once a file
    // exists, even if the key itself was not written.
    EXPECT_FALSE(w.menu->SelectAfterPrint());
    // Opening the menu must not create the file, because its mere existence changes what choosing
    // a style does.
    EXPECT_FALSE(QFileInfo::exists(WinPrintFileName()));
}

// Follows the two meanings of a click on a style: without a settings file it stores the choice,
// with one it also previews the report.
TEST(PrintMenu, ChoosingAStyleFirstOnlyRemembersItThenPreviews)
{
    TempHome home;
    Runs runs;
    Window w;
    w.menu->DoPopup();
    w.click(QStringLiteral("MenuManner3"));
    EXPECT_TRUE(runs.log.isEmpty());
    // Storing a style is not a print run, so neither event is raised.
    EXPECT_EQ(w.before, 0);
    EXPECT_EQ(w.after, 0);
    EXPECT_TRUE(w.menu->Item(QStringLiteral("MenuManner3"))->isChecked());
    EXPECT_FALSE(w.menu->Item(QStringLiteral("MenuManner1"))->isChecked());
    {
        // The block closes this reader before the menu opens the file again.
        TIniFile ini(WinPrintFileName());
        EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("销售出库单_0")});
        EXPECT_EQ(ini.ReadSection(QStringLiteral("销售出库单_0")), QStringList{QStringLiteral("PrintMenuIndex")});
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("销售出库单_0"), QStringLiteral("PrintMenuIndex"), 0), 3);
    }
    // Now the file exists: SelectAfterPrint reads as true and a choice previews that style.
    w.menu->DoPopup();
    EXPECT_TRUE(w.menu->SelectAfterPrint());
    EXPECT_EQ(w.menu->StyleIndex(), 3);
    // The number of the style chosen now, not the stored 3, ends up in the report's file name.
    w.click(QStringLiteral("MenuManner2"));
    EXPECT_EQ(runs.log, QStringList{QStringLiteral("preview:销售出库单(2).APT")});
    // One in total: the first choice raised no event, this one did.
    EXPECT_EQ(w.after, 1);
}

// Table of menu items with rights and message answers. Each case lists the log and the messages it
// must leave, so an action that runs when it should not also fails the test.
TEST(PrintMenu, ItemsRunTheirActionsWithTheCurrentStyle)
{
    TempHome home;
    struct Case {
        const char* item;
        bool canDesign, canRestore;
        const char* answer;
        QStringList log;
        QStringList messages;
    } cases[] = {
        {"MenuPrint", true, true, "myok", {"print:销售出库单(2).APT"}, {}},
        {"MenuPreview", true, true, "myok", {"preview:销售出库单(2).APT"}, {}},
        {"MenuDesign", true, false, "myok", {"design:销售出库单(2).APT"}, {}},
        {"MenuDesign", false, true, "myok", {}, {"对不起，您没有此操作的权限！"}},
        {"MenuResume", true, true, "mycancel", {}, {"此操作会造成当前的打印样式丢失！请确认是否继续？"}},
        {"MenuResume", true, true, "myok", {},
         {"此操作会造成当前的打印样式丢失！请确认是否继续？", "成功恢复默认打印样式！"}},
        {"MenuResume", true, false, "myok", {}, {"对不起，您没有此操作的权限！"}},
        {"MenuResume", false, true, "myok", {}, {"对不起，您没有此操作的权限！"}},
        {"PrintMenu_Setup", true, true, "myok", {"setup:销售出库单_0"}, {}},
    };
    // Style 2 is stored up front, which is why the file names below end in (2) and not in the
    // default (1).
    TIniFile(WinPrintFileName()).WriteInteger(QStringLiteral("销售出库单_0"), QStringLiteral("PrintMenuIndex"), 2);
    for (const auto& c : cases) {
        Runs runs;
        // The answer given to questions. Restoring asks first: mycancel stops after the question,
        // myok goes on to the success message. It needs both rights, while designing needs just
        // CanDesign.
        runs.messages.answer = QString::fromUtf8(c.answer);
        Window w;
        TPrintIDInfo info;
        info.CanDesign = c.canDesign;
        info.CanRestore = c.canRestore;
        // The rights are set before the click, since the handler checks them at that point.
        w.menu->SetPrintIDInfo(info);
        w.menu->DoPopup();
        w.click(QString::fromUtf8(c.item));
        EXPECT_EQ(runs.log, c.log) << c.item;
        EXPECT_EQ(runs.messages.texts, c.messages) << c.item;
        // The after event comes once in each case, also when the user cancels or lacks the right.
        // It tells that the click was handled, not that something was printed.
        EXPECT_EQ(w.after, 1) << c.item;
    }
}

TEST(PrintMenu, RefusingBeforePrintStopsEveryActionAndTheAfterEvent)
{
    TempHome home;
    Runs runs;
    Window w;
    w.allow = false;
    w.menu->DoPopup();
    for (const char* item : {"MenuPrint", "MenuPreview", "MenuDesign", "MenuResume", "PrintMenu_Setup"})
        w.click(QString::fromUtf8(item));
    // A null sender counts as a plain print and must ask for permission too. With the five items
    // that makes the six calls checked below.
    w.menu->PrintMenuClick(nullptr);
    EXPECT_TRUE(runs.log.isEmpty());
    // Not even the question for the restore item may appear: the refusal comes before any message.
    EXPECT_TRUE(runs.messages.texts.isEmpty());
    EXPECT_EQ(w.before, 6);
    EXPECT_EQ(w.after, 0);
}

// The program shows its windows in the main window's frame: a print takes the window's own
// caption, header and grid rows, not the main window's status labels around it.
TEST(PrintMenu, AWindowInTheMainFramePrintsItsOwnRows)
{
    TempHome home;
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("驿车宝"));
    // Belongs to the main window, outside the printed form. Its text is the one that must not turn
    // up in the PDF.
    auto* status = new QLabel(QStringLiteral("操作员：管理员"), &main);
    status->setObjectName(QStringLiteral("lblOperator"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* form = new QWidget;
    form->setWindowTitle(QStringLiteral("商品库存状况"));
    auto* caption = new QLabel(QStringLiteral("仓库"), form);
    caption->setObjectName(QStringLiteral("lblStock"));
    // Ends at 10 + 40 = 50, two to the left of the edit and level with it, so it can serve as the
    // edit's caption.
    caption->setGeometry(10, 10, 40, 20);
    auto* stock = new QLineEdit(QStringLiteral("主仓库"), form);
    stock->setObjectName(QStringLiteral("edtStock"));
    stock->setGeometry(52, 10, 100, 20);
    auto* grid = new TStringExGrid(form);
    grid->setObjectName(QStringLiteral("MainGrid"));
    grid->setToolTip(QStringLiteral("明细数据"));
    grid->setGeometry(10, 40, 400, 200);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    const char* captions[] = {"行号", "商品名称", "库存数量"};
    for (int p = 0; p < 3; ++p)
        grid->GridCol(p)->SetCaption(QString::fromUtf8(captions[p]));
    grid->PrintFixCols = 1;
    const char* rows[][3] = {{"1", "机油滤清器", "6"}, {"2", "刹车片", "14"}};
    for (int r = 0; r < 2; ++r)
        for (int p = 0; p < 3; ++p)
            grid->SetCells(p, r + 1, QString::fromUtf8(rows[r][p]));
    // The menu belongs to the inner form. That form, not the main window around it, is expected to
    // give the title and the rows.
    auto* menu = new TPrintPopupMenu(form);
    menu->SetFormMode(fmQuery);
    // addSubWindow gives the form a new parent, so from here on it is inside the main window's
    // widget tree.
    area->addSubWindow(form)->show();
    main.show();

    const QString pdf = home.path(QStringLiteral("out.pdf"));
    QString file;
    // Renders inside the hook, while the report passed by reference is still there, and keeps the
    // file name for the check below.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        file = QFileInfo(r.FileName()).fileName();
        RenderReportToPdf(r, pdf);
    });
    MessageLog messages;
    menu->DoPopup();
    menu->PrintMenuClick(menu->Item(QStringLiteral("MenuPreview")));
    // Taken out before the checks, because the hook refers to local variables of this test.
    SetReportOutputHook(previous);

    EXPECT_EQ(file, QStringLiteral("商品库存状况(1).APT"));
    const QString text = pdfText(pdf, false);
    for (const char* expected : {"商品库存状况", "主仓库", "商品名称", "机油滤清器", "刹车片", "14"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("操作员：管理员"))) << text.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A grid with a footer prints its totals line: every column the footer adds up (quantities and
// amounts, not prices) carries the sum of its rows, whole and in its column's place, on a narrow
// report and on one so wide that it prints scaled down.
TEST(PrintMenu, AGridsFooterTotalsPrintInTheirColumns)
{
    // Per group the quantities add up to 3.75 and the amounts to 120 + 30 + 10 = 160, each times
    // the group number: group 1 gives 3.75 and 160, group 9 gives 33.75 and 1440. These values are
    // exact in binary, so the sums need no tolerance.
    const double quantities[] = {1.5, 2, 0.25};
    const double prices[] = {80, 15, 40};
    for (const int groups : {1, 9}) {
        TempHome home;
        QWidget form;
        form.setWindowTitle(QStringLiteral("维修项目汇总"));
        auto* grid = new TStringExGrid(&form);
        grid->setObjectName(QStringLiteral("MainGrid"));
        grid->setToolTip(QStringLiteral("明细数据"));
        grid->setGeometry(10, 10, 600, 200);
        // Two leading columns, three for each group and one empty quantity column at the end: 6
        // columns for one group, 30 for nine.
        grid->SetColCount(3 + 3 * groups);
        grid->SetRowCount(4);
        // The totals line comes from the footer, so it has to be switched on.
        grid->SetDrawFooter(true);
        grid->GridCol(0)->SetCaption(QStringLiteral("行号"));
        grid->GridCol(1)->SetCaption(QStringLiteral("项目名称"));
        QStringList totals;  // in column order: each group's quantity, then its amount
        for (int k = 0; k < groups; ++k) {
            // First column of the group: 2, 5, 8 and so on, up to 26 for the ninth. Price and
            // amount follow at q + 1 and q + 2.
            const int q = 2 + 3 * k;
            grid->GridCol(q)->SetCaption(QStringLiteral("工时%1").arg(k + 1));
            grid->GridCol(q)->SetDataTypePro(dpQuantity);
            grid->GridCol(q + 1)->SetCaption(QStringLiteral("单价%1").arg(k + 1));
            grid->GridCol(q + 1)->SetDataTypePro(dpPrice);
            grid->GridCol(q + 2)->SetCaption(QStringLiteral("金额%1").arg(k + 1));
            // The amount is marked by its control type, the quantity by its data type; both ways
            // must lead to a total. The price column gets dpPrice and none.
            grid->GridCol(q + 2)->SetControlType(ctCurrency);
            double quantity = 0, amount = 0;
            for (int r = 0; r < 3; ++r) {
                const double qty = quantities[r] * (k + 1);
                grid->SetCells(q, r + 1, QString::number(qty));
                grid->SetCells(q + 1, r + 1, QString::number(prices[r]));
                grid->SetCells(q + 2, r + 1, QString::number(qty * prices[r], 'f', 2));
                quantity += qty;
                amount += qty * prices[r];
            }
            // The cells hold two decimals, such as 120.00, but the total is expected in its
            // shortest form, 160.
            totals << QString::number(quantity) << QString::number(amount);
        }
        // A quantity column left empty has no total on the footer, so none on paper.
        grid->GridCol(2 + 3 * groups)->SetCaption(QStringLiteral("考核工时"));
        grid->GridCol(2 + 3 * groups)->SetDataTypePro(dpQuantity);
        for (int r = 0; r < 3; ++r) {
            grid->SetCells(0, r + 1, QString::number(r + 1));
            grid->SetCells(1, r + 1, QStringLiteral("项目%1").arg(r + 1));
        }
        auto* menu = new TPrintPopupMenu(&form);
        menu->SetFormMode(fmQuery);

        const QString pdf = home.path(QStringLiteral("totals.pdf"));
        const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) { RenderReportToPdf(r, pdf); });
        MessageLog messages;
        menu->DoPopup();
        menu->PrintMenuClick(menu->Item(QStringLiteral("MenuPreview")));
        SetReportOutputHook(previous);

        const QString text = pdfText(pdf);
        QStringList printed;
        // Picks the totals lines by their first character and keeps the words that are plain
        // numbers, which drops the label.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QStringLiteral("合")))
                continue;
            for (const QString& word : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (QRegularExpression(QStringLiteral("^-?[0-9.]+$")).match(word).hasMatch())
                    printed << word;
        }
        // Compares the whole list: a total that is missing, split, out of order or printed for a
        // price or empty column makes it differ.
        EXPECT_EQ(printed, totals) << groups << " groups:\n" << text.toStdString();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    }
}

TEST(PrintMenu, NilSenderRebuildsAndPrints)
{
    TempHome home;
    Runs runs;
    // The caption has a blank at the start and one before the bracket. The first is removed; the
    // second stays in the section name, as 报表 _1, because it is not at the end until the bracket
    // part is cut off.
    Window w(QStringLiteral(" 报表 【月】"), fmQuery);
    TIniFile(WinPrintFileName()).WriteInteger(QStringLiteral("报表 _1"), QStringLiteral("PrintMenuIndex"), 4);
    EXPECT_EQ(w.menu->Section(), QStringLiteral("报表 _1"));
    // DoPopup was not called, so the stored style 4 has to be read during this call.
    w.menu->PrintMenuClick(nullptr);
    EXPECT_EQ(runs.log, QStringList{QStringLiteral("print:报表 (4).APT")});
}

TEST(PrintMenu, StyleCountAndNamesComeFromTheSection)
{
    TempHome home;
    Runs runs;
    {
        TIniFile ini(WinPrintFileName());
        // A count of 0 is a valid setting and not replaced by the default of five: the style list
        // is empty, yet the stored style 2 is still used for the preview.
        ini.WriteInteger(QStringLiteral("销售出库单_0"), QStringLiteral("PrintMenuCount"), 0);
        ini.WriteInteger(QStringLiteral("销售出库单_0"), QStringLiteral("PrintMenuIndex"), 2);
        // Same caption, other form mode: the suffix _1 keeps the settings of the query window
        // apart from those of the bill. Just the first style has a stored name, so the second
        // falls back to the default one.
        ini.WriteInteger(QStringLiteral("销售出库单_1"), QStringLiteral("PrintMenuCount"), 2);
        ini.WriteString(QStringLiteral("销售出库单_1"), QStringLiteral("MenuManner1"), QStringLiteral("横版"));
    }
    Window bill;
    bill.menu->DoPopup();
    EXPECT_EQ(styleCaptions(*bill.menu), (QStringList{"-", "打印菜单设置..."}));
    bill.click(QStringLiteral("MenuPreview"));
    EXPECT_EQ(runs.log, QStringList{QStringLiteral("preview:销售出库单(2).APT")});

    Window query(QStringLiteral("销售出库单"), fmQuery);
    query.menu->DoPopup();
    EXPECT_EQ(styleCaptions(*query.menu), (QStringList{"横版", "打印样式（2）", "-", "打印菜单设置..."}));
}

TEST(PrintButton, MainPartPrintsWithoutTheWindowEvents)
{
    TempHome home;
    Runs runs;
    QWidget form;
    form.setWindowTitle(QStringLiteral("客户资料"));
    auto* button = new TPrintButton(&form);
    ASSERT_NE(button->DropDownMenu(), nullptr);
    EXPECT_EQ(button->DropDownMenu()->FormMode(), fmInfo);
    EXPECT_EQ(button->text(), QStringLiteral("打　印"));
    bool asked = false;
    // Would refuse the print if it were called. The log entry below shows that the main part goes
    // past this event.
    button->DropDownMenu()->OnBeforePrint = [&](QObject*, bool& can) { asked = true; can = false; };
    button->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(runs.log, QStringList{QStringLiteral("print:客户资料(1).APT")});
    // The menu was never opened, so the click itself has to settle on the default style.
    EXPECT_EQ(button->DropDownMenu()->StyleIndex(), 1);

    // The arrow part sits at the right of the main part and opens the menu under its left edge.
    form.show();  // a hidden widget gets its move and resize events only when shown
    button->setGeometry(20, 30, 65, 24);
    ASSERT_NE(button->ArrowPart(), nullptr);
    // The left edge is 20 + 65 = 85, right behind the main part, with the same top and height. The
    // offset of -65 takes the menu back to the main part's left edge.
    EXPECT_EQ(button->ArrowPart()->geometry(), QRect(85, 30, 12, 24));
    EXPECT_EQ(button->ArrowPart()->MenuOffset(), -65);
    FakePrintServer server;
    // The button keeps no connection apart from the menu's: what is set here must be readable
    // there.
    button->SetSotcketConnet(&server);
    EXPECT_EQ(button->DropDownMenu()->SotcketConnet(), &server);
}

TEST(PrintButton, ArrowOpensTheMenuByMouseAndThenByKeyboard)
{
    TempHome home;
    Runs runs;
    QWidget form;
    auto* button = new TPrintButton(&form);
    form.show();
    button->setGeometry(20, 30, 65, 24);
    TCustomMenuButton* arrow = button->ArrowPart();
    ASSERT_NE(arrow, nullptr);
    int drops = 0;
    // The zero timer fires when events are next processed, after this handler has returned, and
    // closes a popup that is open by then. Nobody is there to close it by hand during a test.
    arrow->OnDropDown = [&](QObject*) {
        ++drops;
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
    };
    // A press without a release: the menu opens as soon as the mouse button goes down.
    QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    EXPECT_EQ(drops, 1);
    arrow->click(); // the space bar on the focused arrow part
    // The second drop shows that the arrow still answers after the first popup was opened by mouse
    // and closed.
    EXPECT_EQ(drops, 2);
}

TEST(PrintSetup, StartsWithFiveDefaultStylesWithoutFile)
{
    TempHome home;
    TfrmPrintSetup d;
    // Has to be set before FormShow, which reads the styles of this section.
    d.SectionName = QStringLiteral("销售出库单_0");
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("打印设置"));
    EXPECT_EQ(d.size(), QSize(302, 405));
    // One heading row and five styles, so the row index is also the style number.
    EXPECT_EQ(d.RowCount(), 6);
    EXPECT_EQ(d.Cell(0), QStringLiteral("　　　　样式名称"));
    EXPECT_EQ(d.Cell(5), QStringLiteral("打印样式（5）"));
    EXPECT_EQ(d.Edit_Count->text(), QStringLiteral("5"));
    // Without a file the dialog offers this option as checked, while the menu treats it as off
    // until a file has been saved.
    EXPECT_TRUE(d.cbxSelectAfterPrint->isChecked());
    EXPECT_FALSE(d.cbxBillShowWareInfo->isChecked());
}

TEST(PrintSetup, RaisingTheCountNamesOnlyTheLastRow)
{
    TempHome home;
    TfrmPrintSetup d;
    d.SectionName = QStringLiteral("销售出库单_0");
    d.FormShow();
    // The rows follow the text at once, without a confirmation: 7 styles and the heading make 8
    // rows. Row 6 is added too but stays blank.
    d.Edit_Count->setText(QStringLiteral("7"));
    EXPECT_EQ(d.RowCount(), 8);
    EXPECT_EQ(d.Cell(6), QString());
    EXPECT_EQ(d.Cell(7), QStringLiteral("打印样式（7）"));
    d.SetCell(2, QStringLiteral("窄版"));
    d.cbxBillShowWareInfo->setChecked(true);
    // Stops the test on failure, as everything below reads what this call wrote.
    ASSERT_TRUE(d.bbYesClick());
    TIniFile ini(WinPrintFileName());
    const QString s = QStringLiteral("销售出库单_0");
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("PrintMenuCount")), QStringLiteral("7"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("MenuManner2")), QStringLiteral("窄版"));
    // Blank names are written as well. The existing key together with the unused default "x"
    // proves an empty value, not a missing one.
    EXPECT_TRUE(ini.ValueExists(s, QStringLiteral("MenuManner6")));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("MenuManner6"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("MenuManner7")), QStringLiteral("打印样式（7）"));
    // The options of the check boxes go to a section shared by all windows, apart from the styles
    // of this one.
    const QString c = QStringLiteral("打印公用设置");
    EXPECT_EQ(ini.ReadString(c, QStringLiteral("SelectAfterPrint")), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(c, QStringLiteral("BillShowWareInfo")), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(c, QStringLiteral("FormShowWarePhoto")), QStringLiteral("0"));

    // Read back by a new dialog.
    TfrmPrintSetup again;
    again.SectionName = s;
    // A second dialog starts from the file alone, so this shows that what was saved can also be
    // read.
    again.FormShow();
    EXPECT_EQ(again.RowCount(), 8);
    EXPECT_EQ(again.Cell(2), QStringLiteral("窄版"));
    EXPECT_TRUE(again.cbxBillShowWareInfo->isChecked());
}

TEST(PrintSetup, CancelAndABadCountWriteNothing)
{
    TempHome home;
    MessageLog messages;
    TfrmPrintSetup d;
    d.SectionName = QStringLiteral("销售出库单_0");
    d.FormShow();
    d.Edit_Count->setText(QStringLiteral("9"));
    // The count was changed before, yet cancelling leaves no file behind.
    d.bbCancelClick();
    EXPECT_FALSE(QFileInfo::exists(WinPrintFileName()));
    // An empty count is refused: bbYesClick returns false, gives one message and stops before
    // anything is written.
    d.Edit_Count->setText(QString());
    EXPECT_FALSE(d.bbYesClick());
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(WinPrintFileName()));
}
