// A stock query window built on the base query form against a real in-process server: the
// whole opening sequence, filling by design column index, the class tree and the drill-down,
// the flat list, sorting, the posted refresh, export and printing to PDF.
#include "QueryFixture.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "forms/ModalHook.h"
#include "forms/MessageForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

using namespace queryfixture;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Names in grid row order (design column 2), up to the first empty row.
QStringList names(const TfrmBaseQueryForm& w)
{
    QStringList out;
    // The grid is padded with empty rows, so the walk ends at the first row without a number in
    // column 0.
    for (int r = 1; r < w.MainGrid->RowCount() && !w.MainGrid->GetGridCell(0, r).isEmpty(); ++r)
        out << w.MainGrid->GetGridCell(2, r);
    return out;
}

// Returns -1 when the name is not in the grid. Rows count from 1, because row 0 is the header.
int rowOf(const TfrmBaseQueryForm& w, const QString& name)
{
    for (int r = 1; r < w.MainGrid->RowCount(); ++r)
        if (w.MainGrid->GetGridCell(2, r) == name)
            return r;
    return -1;
}

QTreeWidgetItem* nodeNamed(QTreeWidget* tree, const QString& text)
{
    // Searches at all depths and takes the first match, so the class names in the seed data must
    // differ from each other.
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Answers the period dialog with January 2024.
struct PeriodAnswer {
    int asked = 0;
    QString caption;
    // The callback keeps this, so the object must stay where it was made for as long as the hook
    // lives. Dialogs of other kinds are passed over without an answer.
    ScopedModalHook hook{[this](QDialog& d) {
        auto* w = dynamic_cast<TfrmSelectDateWindow*>(&d);
        if (!w)
            return;
        ++asked;
        caption = w->windowTitle();
        w->dtpStartDate->setDate(QDate(2024, 1, 1));
        w->dtpEndDate->setDate(QDate(2024, 1, 31));
        w->btnOK->click();
    }};
};

class QueryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running against a half-built session.
        // Each test has a session of its own, so an UPDATE in one does not reach the next.
        ASSERT_TRUE(session.ready()) << session.seedError.toStdString();
        // The remembered period is shared by the whole process; without this reset a test could
        // start with the dates of the one before.
        SavedDateRange() = TSavedDateRange();
    }
    ServerSession session;
};

} // namespace

TEST_F(QueryWindow, OpensThroughThePeriodDialogAndFillsTheRootClassByDesignIndex)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    // The last argument is the class to open, here the root.
    EXPECT_EQ(w.ShowQuery(0, QString(), QString(), u("00000")), 1);
    EXPECT_EQ(period.asked, 1);
    EXPECT_EQ(period.caption, u("请输入统计时间段"));
    EXPECT_EQ(w.StartDateText, u("2024-01-01"));
    EXPECT_EQ(w.EndDateText, u("2024-01-31"));
    EXPECT_EQ(w.windowTitle(), u("库存状况"));
    EXPECT_EQ(w.lblCaption->text(), u("库存状况"));
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(w.fills, 1);

    // Class mode at the root: the classes and goods whose parent is 00000.
    EXPECT_EQ(names(w), (QStringList{u("配件"), u("轮胎")}));
    EXPECT_EQ(w.MainGrid->RowCount(), 28) << "a short result still gives 28 rows";
    EXPECT_EQ(w.MainGrid->GetGridCell(0, 1), u("1 ↓")) << "a class row is marked";
    EXPECT_EQ(w.MainGrid->GetGridCell(0, 2), u("2"));
    // The row is looked up by name, so the checks below do not depend on where sorting puts it.
    const int tyre = rowOf(w, u("轮胎"));
    EXPECT_EQ(w.MainGrid->GetGridCell(1, tyre), u("G003"));
    EXPECT_EQ(w.MainGrid->GetGridCell(3, tyre), u("7.5")) << "quantity rounded by its decimals";
    EXPECT_EQ(w.MainGrid->GetGridCell(4, tyre), u("420"));
    EXPECT_EQ(w.MainGrid->GetGridCell(5, tyre), u("3150")) << "the column the window computes";
    // Row 1 is a class, which FormatCell leaves alone, so the cell shows what the base does by
    // itself.
    EXPECT_TRUE(w.MainGrid->GetGridCell(5, 1).isEmpty()) << "the base writes nothing into a column without field";
    EXPECT_EQ(w.MainGrid->LinkGrid()->Cells(1, tyre), u("00002")) << "link column 1 holds the SelfID";
    EXPECT_FALSE(w.MainGrid->LinkGrid()->Cells(2, tyre).isEmpty());

    // Design index 6 is turned into the current grid column first, since the column calls below
    // count by position and not by design.
    const int selfCol = w.MainGrid->GetColByColIndex(6);
    EXPECT_TRUE(w.MainGrid->GridCol(selfCol)->IsSystemID);
    EXPECT_LE(w.MainGrid->GetColWidths(selfCol), 0) << "a system column is hidden";
    EXPECT_EQ(w.MainGrid->GridCol(w.MainGrid->GetColByColIndex(3))->Caption(), u("数量|库存数量"));
    EXPECT_GE(w.MainGrid->HeaderHeight(), 2 * w.MainGrid->fontMetrics().height())
        << "a grouped caption gets a header of two lines";
}

TEST_F(QueryWindow, TreeClickRefillsAfterTheTimerAndEnterEscWalkTheClasses)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    w.ShowQuery(0, QString(), QString(), u("00000"));
    ASSERT_TRUE(w.TreeLoaded);
    ASSERT_TRUE(w.TreeReady);
    ASSERT_TRUE(w.TreeView->isVisible());
    QTreeWidgetItem* top = w.TreeView->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), u("商品资料"));
    EXPECT_EQ(w.TreeView->topLevelItemCount(), 1) << "every class hangs below the root";
    ASSERT_NE(nodeNamed(w.TreeView, u("滤芯")), nullptr);
    EXPECT_EQ(nodeNamed(w.TreeView, u("滤芯"))->parent()->text(0), u("配件"));
    EXPECT_EQ(nodeNamed(w.TreeView, u("机油")), nullptr) << "goods are not tree nodes";

    // Counts are compared with the value before the step, so the fill done while opening does not
    // matter.
    const int fillsBefore = w.fills;
    w.TreeView->setCurrentItem(nodeNamed(w.TreeView, u("配件")));
    // Selecting a node just starts the timer, so a refill at this point would mean the delay is
    // gone.
    EXPECT_EQ(w.fills, fillsBefore) << "the refill waits for the tree timer";
    EXPECT_TRUE(w.TimerTree->isActive());
    // Runs the event loop so that the timer can fire. The 20 seconds are an upper limit; the wait
    // ends as soon as the count is reached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.fills == fillsBefore + 1; }, 20000)) << w.fills;
    EXPECT_EQ(w.CurClassID, u("00001"));
    EXPECT_EQ(names(w), (QStringList{u("机油"), u("滤芯")}));
    EXPECT_EQ(w.lblStatus->text(), u("\\商品资料\\配件"));

    // Enter on a class goes in; the tree follows without starting its timer.
    w.MainGrid->SetRow(rowOf(w, u("滤芯")));
    // key is set again before each call, so no step depends on what the handler left in it.
    int key = Qt::Key_Return;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.CurClassID, u("0000100002"));
    EXPECT_EQ(names(w), QStringList{u("空气滤芯")});
    EXPECT_EQ(w.TreeView->currentItem()->text(0), u("滤芯"));
    // If moving the tree along started the timer, the same class would be filled a second time.
    EXPECT_FALSE(w.TimerTree->isActive());

    // Enter on goods opens the detail; Esc goes up one level, then to the root.
    w.MainGrid->SetRow(1);
    key = Qt::Key_Return;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.details, QStringList{u("空气滤芯")});
    key = Qt::Key_Escape;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.CurClassID, u("00001"));
    key = Qt::Key_Escape;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.CurClassID, u("00000"));
    EXPECT_EQ(names(w), (QStringList{u("配件"), u("轮胎")}));
    const int fillsAtRoot = w.fills;
    key = Qt::Key_Escape;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.fills, fillsAtRoot) << "Esc at the root does nothing";

    // An empty row opens nothing.
    w.MainGrid->SetRow(20);
    key = Qt::Key_Return;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.details.size(), 1);
}

TEST_F(QueryWindow, ListToggleShowsEveryLeafAndSortsByColumn)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    w.ShowQuery(0, QString(), QString(), u("00000"));
    QAction* list = w.ToolItem(u("tbList"));
    ASSERT_NE(list, nullptr);
    // The item is captioned with the mode it switches to: "列表" while classes show, "标准" while the
    // list shows.
    EXPECT_EQ(list->text(), u("列表"));
    list->trigger();
    EXPECT_FALSE(w.ClassMode);
    EXPECT_EQ(list->text(), u("标准"));
    EXPECT_TRUE(w.TreeView->isHidden()) << "list mode hides the tree";
    EXPECT_EQ(w.QueryDataSet.Filter(), u("NodeSum=0"));
    // Goods from all levels in SelfID order: 0000100001, 000010000200001, 00002. The classes 配件
    // and 滤芯 drop out because their NodeSum is not 0.
    EXPECT_EQ(names(w), (QStringList{u("机油"), u("空气滤芯"), u("轮胎")}));
    EXPECT_EQ(w.MainGrid->GetGridCell(0, 1), u("1")) << "no class marks in list mode";

    // Esc does nothing in list mode.
    int key = Qt::Key_Escape;
    const QString cls = w.CurClassID;
    w.MainGridKeyDown(key);
    EXPECT_EQ(w.CurClassID, cls);

    // As texts the order would be 12, 3, 7.5, so the result tells a sort by number from a sort by
    // text.
    w.MainGrid->SortByCol(w.MainGrid->GetColByColIndex(3));
    EXPECT_EQ(names(w), (QStringList{u("空气滤芯"), u("轮胎"), u("机油")})) << "3 < 7.5 < 12 as numbers";

    list->trigger();
    EXPECT_TRUE(w.ClassMode);
    EXPECT_EQ(list->text(), u("列表"));
    EXPECT_TRUE(w.TreeView->isVisible());
}

TEST_F(QueryWindow, FilterTextsOfClassListAndOutsideFilter)
{
    struct Case {
        const char* base;
        bool classMode;
        int options;
        const char* cur;
        const char* field;
        const char* value;
        const char* expected;
    };
    // Class mode asks for direct children. List mode asks for goods, and with qoClassLike below
    // the root also for a prefix of ParentID: '0000100002%' covers that class and everything under
    // it. Without qoClassTree neither applies. The outside filter needs a value as well as a
    // field, as the last row shows. The parts are joined with AND, the base filter first.
    const Case cases[] = {
        {"", true, qoClassTree, "00000", "", "", "ParentID='00000'"},
        {"A=1", false, qoClassTree | qoClassLike, "0000100002", "", "",
         "A=1 AND NodeSum=0 AND ParentID LIKE '0000100002%'"},
        {"A=1", false, qoClassTree | qoClassLike, "0000100002", "SelfID", "00007",
         "A=1 AND NodeSum=0 AND ParentID LIKE '0000100002%' AND SelfID='00007'"},
        {"", false, qoClassTree | qoClassLike, "00000", "", "", "NodeSum=0"},
        {"", false, qoClassTree, "00001", "", "", "NodeSum=0"},
        {"", true, 0, "00001", "", "", ""},
        {"", true, 0, "00001", "SelfID", "", ""},
    };
    // The window is not opened: the filter is built from the members set below, so no dialog and
    // no data are needed.
    TfrmSampleStockQuery w;
    for (const Case& c : cases) {
        w.BaseFilter = u(c.base);
        w.ClassMode = c.classMode;
        w.QueryOptions = c.options;
        w.CurClassID = u(c.cur);
        w.FilterField = u(c.field);
        w.FilterValue = u(c.value);
        // Starts from a foreign filter, so the rows that expect an empty text prove it was
        // replaced and not just left alone.
        w.QueryDataSet.SetFilter(u("x=1"));
        w.ApplyGridFilter();
        EXPECT_EQ(w.QueryDataSet.Filter(), u(c.expected)) << c.expected;
        // Tests the first character: an empty expected text means filtering must be switched off
        // too.
        EXPECT_EQ(w.QueryDataSet.Filtered(), *c.expected != 0) << c.expected;
    }
}

TEST_F(QueryWindow, RefreshRunsFromThePostedMessageAfterTheRequestingEvent)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    w.ShowQuery(0, QString(), QString(), u("00000"));
    // Changes the data on the server behind the open window, so the new name can reach the grid
    // through a reload alone.
    ASSERT_EQ(SrvPrepareSQL(u("UPDATE AAAAAFT SET LongName = '雪地轮胎' WHERE SelfID = '00002'")), 0);
    const int loads = w.loads;
    w.PostRefresh();
    w.PostRefresh();
    EXPECT_EQ(w.loads, loads) << "nothing runs inside the requesting event";
    // Delivers what is waiting for this window now, without running the event loop.
    QCoreApplication::sendPostedEvents(&w);
    // Requests are not merged, so each one costs a full load.
    EXPECT_EQ(w.loads, loads + 2) << "two requests, two refills";
    EXPECT_GE(rowOf(w, u("雪地轮胎")), 1);

    // F5 in the grid posts the same request; the hidden refresh item posts nothing.
    int key = Qt::Key_F5;
    w.MainGridKeyDown(key);
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.loads, loads + 3);
    w.tbRefreshClick();
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.loads, loads + 3);
}

TEST_F(QueryWindow, CancelledPeriodLeavesTheGridEmptyAndLoadsNothing)
{
    // Presses Cancel in the period dialog, which makes AskQueryCondition return false.
    ScopedModalHook cancel([](QDialog& d) {
        if (auto* w = dynamic_cast<TfrmSelectDateWindow*>(&d))
            w->bthCancel->click();
    });
    TfrmSampleStockQuery w;
    // The result is 1 even though the period was cancelled, so a caller cannot tell the two apart
    // by it; loads shows that nothing was fetched.
    EXPECT_EQ(w.ShowQuery(0, QString(), QString(), u("00000")), 1);
    EXPECT_EQ(w.loads, 0);
    EXPECT_TRUE(w.MainGrid->GetGridCell(0, 1).isEmpty());
}

TEST_F(QueryWindow, PrintsThePeriodClassPathAndGoodsIdsToPdf)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    w.ShowQuery(0, QString(), QString(), u("00000"));
    w.TreeView->setCurrentItem(nodeNamed(w.TreeView, u("配件")));
    // Waits for the class to change, because the tree timer has to fire before the printed path
    // can be the new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurClassID == u("00001"); }, 20000)) << w.CurClassID.toStdString();

    // Written to the session's temporary folder, which is removed with the session.
    const QString pdf = session.home.filePath(u("query.pdf"));
    int outputs = 0;
    // Stands in for the real output, so the report goes to a file and no printer or preview is
    // involved. The earlier hook is put back right after printing.
    TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        ++outputs;
        RenderReportToPdf(r, pdf);
    });
    // Collects message boxes that printing might raise, so one of them would fail the check below
    // instead of waiting for a click.
    ScopedMessageAnswers messages;
    w.ToolItem(u("tbPrint"))->trigger();
    SetReportOutputHook(previous);

    EXPECT_EQ(outputs, 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u("|")).toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF")) << "a PDF was written";
    // The table has its values in row 0, and the class path there follows the class chosen in the
    // tree.
    const TPrintTable* dates = w.PrintDateTable();
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->Value(0, u("开始日期")).toString(), u("2024-01-01"));
    EXPECT_EQ(dates->Value(0, u("结束日期")).toString(), u("2024-01-31"));
    EXPECT_EQ(dates->Value(0, u("分类路径")).toString(), u("\\商品资料\\配件"));
    // Only rows with a SelfID in link column 1: the two rows of the class, none of the empties.
    EXPECT_EQ(w.PrintPopupMenu->PrintIDInfo().WareIDs.split(u(",")).size(), 2);
}

TEST_F(QueryWindow, ExportsTheGridToHtmlWhenTheUserChoosesAFile)
{
    PeriodAnswer period;
    TfrmSampleStockQuery w;
    w.ShowQuery(0, QString(), QString(), u("00000"));
    const QString file = session.home.filePath(u("out.htm"));
    QString suggested;
    // Plays the save dialog: notes the suggested name and returns the file chosen.
    TGridSaveNameHook previous = SetGridSaveNameHook([&](const QString& s, const QString&) {
        suggested = s;
        return file;
    });
    QStringList opened;
    TGridOpenHook previousOpen = SetGridOpenHook([&](const QString& path) {
        opened << path;
        return true;
    });
    QStringList said;
    const TGridMessageHook previousMessage = SetGridMessageHook([&](const QString&, const QString& text, TGridMsgKind, bool) {
        said << text;
        return true; // open it
    });
    w.mSaveToHTMLClick();
    // An empty name is how a cancelled save dialog looks to the export.
    SetGridSaveNameHook([](const QString&, const QString&) { return QString(); });
    w.mSaveToHTMLClick(); // a cancelled save dialog writes and opens nothing
    // All three hooks are put back before the checks, so a failed ASSERT cannot leave them set for
    // later tests.
    SetGridSaveNameHook(previous);
    SetGridOpenHook(previousOpen);
    SetGridMessageHook(previousMessage);

    EXPECT_TRUE(suggested.endsWith(u("导出表格.Htm")));
    // One entry proves that the cancelled export said nothing. The message shows the path with the
    // separators of the platform, while the open hook gets the path as it was chosen.
    EXPECT_EQ(said, QStringList{u("导出成功，文件保存在：\n") + QDir::toNativeSeparators(file) + u("\n\n现在打开这个文件吗？")});
    EXPECT_EQ(opened, QStringList{file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(u("轮胎")));
    EXPECT_TRUE(html.contains(u("配件")));
}
