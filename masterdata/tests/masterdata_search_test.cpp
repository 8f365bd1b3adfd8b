// The master-data list's search box, dragging rows onto the class tree, saved column layouts
// per kind and the work-log line of an opened list, against an in-process server.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/uBasicInfoSearchBox.h"
#include "server/store/Db.h"
#include "masterdata/tests/DialogScripts.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

// Lives in the global namespace beside QString, because gtest finds PrintTo by argument-dependent
// lookup. Inside the anonymous namespace below it would not be found, and a failed comparison
// would not print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSet = QStringLiteral("TovraQX0013");

// Each test starts with a logged-in client on a small partner tree. Every modal dialog ends up in
// the hook set by SetUp: message boxes leave their text in `messages`, and other dialogs use up
// one entry of `scripts`. A script therefore has to be queued before the call that opens its
// dialog.
class ListSearch : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the client starts, to a directory of this test alone. TearDown replaces it
        // with the value of YCB_TEST_HOME.
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("主数据")));
        InstallMessageForms();
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (auto* box = dynamic_cast<TfrmMessageForm*>(&d)) {
                messages << box->Lines().join(QLatin1Char(' '));
                d.reject();
                // Returns before the script queue is touched, so an unexpected message box cannot
                // use up the script meant for the next dialog.
                return;
            }
            RunNextScript(scripts, d);
        });
        // 华东区 with 甲公司 and 乙公司, 华北区 with 丙公司.
        exec(QStringLiteral(
            "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeIndex, NodeSum) VALUES"
            "('00001', '00000', 'E', '华东区', 1, 2), ('0000100001', '00001', 'E1', '甲公司', 2, 0), "
            "('0000100002', '00001', 'E2', '乙公司', 2, 0), ('00002', '00000', 'N', '华北区', 1, 1), "
            "('0000200001', '00002', 'N1', '丙公司', 2, 0)"));
        // NodeSum counts direct children, as in the rows above (华东区 2, 华北区 1). The root row is
        // only updated here, to 2 for the two regions.
        exec(QStringLiteral("UPDATE AAAAABY SET NodeSum = 2 WHERE SelfID = '00000'"));
    }
    void TearDown() override
    {
        // The hook's lambda writes to this fixture's members, so it goes before the client is
        // stopped.
        dialogs.reset();
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // The names shown, top to bottom. Row 0 is the heading, and a row whose link cell in column 0
    // is empty holds no record and is skipped.
    static QStringList names(TfrmBasicInfo& w)
    {
        QStringList out;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (!w.LinkCell(0, r).isEmpty())
                out << w.Cell(2, r);
        return out;
    }
    static int rowOf(TfrmBasicInfo& w, const QString& name)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.Cell(2, r) == name)
                return r;
        return -1;
    }

    // Drops the list's current row on the tree node named `node`, as the mouse would.
    static void dropOn(TfrmBasicInfo& w, const QString& node)
    {
        // value(0) yields a null pointer when no node matches, which the assertion below catches
        // before the item's rectangle is asked for.
        QTreeWidgetItem* item = w.TreeView->findItems(node, Qt::MatchRecursive).value(0);
        ASSERT_TRUE(item);
        const QPoint at = w.TreeView->visualItemRect(item).center();
        QMimeData mime;
        // The payload is the link cell of the grid's current row, so the test has to call
        // SelectRow before dropping.
        mime.setData(QStringLiteral("application/x-ycb-basicinfo-row"), w.LinkCell(1, w.MainGrid->Row()).toUtf8());
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt sends drag events of a scrolling view to its viewport, and visualItemRect is in
        // viewport coordinates too, so `at` fits without conversion. The enter event has to be
        // accepted first, as in a real drag.
        QApplication::sendEvent(w.TreeView->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.TreeView->viewport(), &drop);
    }

    QString parentOf(const QString& name)
    {
        return scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE LongName = '%1' AND deleted = 0").arg(name))
            .toString();
    }

    QTemporaryDir home;
    std::unique_ptr<ScopedModalHook> dialogs;
    DialogScriptQueue scripts;
    QStringList messages;
};

// The supplier field needs both conditions: 'B' shows nothing extra even with the supplier flag
// on, 'P' without the flag shows three fields, and 'P' with it shows all four.
TEST_F(ListSearch, TheSearchBoxShowsTheRowsOfItsKind)
{
    struct Case {
        QChar kind;
        bool supplier;
        QList<bool> shown; // barcode, standard, model, supplier
    };
    const QList<Case> cases{{'B', true, {false, false, false, false}},
                            {'P', false, {true, true, true, false}},
                            {'P', true, {true, true, true, true}},
                            {'E', false, {false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.kind).toStdString() + (c.supplier ? "+supplier" : ""));
        QList<bool> shown;
        scripts.push_back([&](QDialog& d) {
            // isHidden reports the widget's own flag as set by setVisible. isVisible would also
            // depend on the dialog being on screen.
            for (const char* name : {"edtBarCode", "edtStandard", "edtWareType", "edtClientID"})
                shown << !d.findChild<QLineEdit*>(QLatin1String(name))->isHidden();
            d.findChild<QPushButton*>(QStringLiteral("bbYes"))->click();
        });
        // The supplier starts with an old id on purpose: only if the box overwrites it on
        // confirmation does the last check below hold.
        QString all, code, name, barcode, standard, model, supplier = QStringLiteral("00009"), memo;
        EXPECT_TRUE(ShowBasicInfoSearch(c.kind, all, code, name, barcode, standard, model, supplier, memo, c.supplier));
        EXPECT_EQ(shown, c.shown);
        // Confirmed without picking a supplier: none.
        EXPECT_EQ(supplier, QString());
    }
}

// The list stands at the root, where only the two regions show, yet searching for 乙 finds 乙公司 one
// level down. Entry 2 of SearchCriteria holds the full name.
TEST_F(ListSearch, SearchNarrowsTheListAndKeepsItsCriteria)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("华东区"), QStringLiteral("华北区")}));

    scripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基础信息搜索框"));
        d.findChild<QLineEdit*>(QStringLiteral("edtLongName"))->setText(QStringLiteral("乙"));
        d.findChild<QPushButton*>(QStringLiteral("bbYes"))->click();
    });
    w.tbQueryClick();
    EXPECT_EQ(names(w), QStringList{QStringLiteral("乙公司")});
    EXPECT_EQ(w.SearchCriteria.value(2), QStringLiteral("乙"));

    // The box opens on the kept criteria; cancelling changes neither them nor the list.
    QString shownName;
    scripts.push_back([&](QDialog& d) {
        shownName = d.findChild<QLineEdit*>(QStringLiteral("edtLongName"))->text();
        d.findChild<QLineEdit*>(QStringLiteral("edtLongName"))->setText(QStringLiteral("丙"));
        d.findChild<QPushButton*>(QStringLiteral("bbCancel"))->click();
    });
    w.tbQueryClick();
    EXPECT_EQ(shownName, QStringLiteral("乙"));
    EXPECT_EQ(w.SearchCriteria.value(2), QStringLiteral("乙"));
    EXPECT_EQ(names(w), QStringList{QStringLiteral("乙公司")});
    // An empty queue proves that both clicks really opened the box; otherwise the second script
    // would still be waiting.
    EXPECT_TRUE(scripts.empty());
}

// With option 137 on, ShowBasicInfoData opens the search box first. Dismissing the box does not
// count as a failure: the call still returns true, and the list stays empty.
TEST_F(ListSearch, OptionOpensTheLongListsOnTheSearchBox)
{
    SetSysOption(137, true);
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    bool searched = false;
    scripts.push_back([&](QDialog& d) {
        searched = d.windowTitle() == QStringLiteral("基础信息搜索框");
        d.reject();
    });
    const bool shown = w.ShowBasicInfoData();
    // Switched off right after the call, ahead of the checks, so that the option does not carry
    // over into later tests.
    SetSysOption(137, false);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(searched);
    EXPECT_TRUE(names(w).isEmpty());
}

TEST_F(ListSearch, DraggingARowOntoAClassMovesIt)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    // The tree needs a size and a layout before visualItemRect can give a usable point for dropOn.
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(w.ShowBasicInfoData());
    w.SelectClass(QStringLiteral("00001"));
    ASSERT_EQ(names(w), (QStringList{QStringLiteral("甲公司"), QStringLiteral("乙公司")}));
    w.SelectRow(rowOf(w, QStringLiteral("甲公司")));
    // An ASSERT inside dropOn only leaves dropOn itself; this wrapper also ends the test, so the
    // checks below do not run after a drop that never happened.
    ASSERT_NO_FATAL_FAILURE(dropOn(w, QStringLiteral("华北区")));
    EXPECT_EQ(parentOf(QStringLiteral("甲公司")), QStringLiteral("00002"));
    EXPECT_EQ(names(w), QStringList{QStringLiteral("乙公司")});
    // 华北区 began with one child (丙公司), and the moved row makes it two, so the target's count is
    // kept up along with ParentID.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeSum FROM AAAAABY WHERE SelfID = '00002'")).toInt(), 2);
    EXPECT_TRUE(messages.isEmpty());

    // A class row does not move.
    w.SelectClass(QStringLiteral("00000"));
    w.SelectRow(rowOf(w, QStringLiteral("华东区")));
    ASSERT_NO_FATAL_FAILURE(dropOn(w, QStringLiteral("华北区")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("已分类的基础资料不能移动！")});
    EXPECT_EQ(parentOf(QStringLiteral("华东区")), QStringLiteral("00000"));
}

TEST_F(ListSearch, EachKindKeepsItsOwnColumnLayout)
{
    // Widths of design column 3 (hidden columns move to the end of the grid).
    auto width = [](TfrmBasicInfo& w) { return w.MainGrid->GetColWidths(w.MainGrid->GetColByColIndex(3)); };
    {
        // The first list is destroyed at the end of this block, so the next one can only know of
        // the hidden column from the saved layout.
        TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
        ASSERT_GT(width(w), 0);
        w.MainGrid->HideCol(3);
        w.MainGrid->SaveColCustom();
    }
    TfrmBasicInfo again(304, 'B', QStringLiteral("00000"), 0);
    // A hidden column reports a negative width; the employee list below still has its column 3
    // visible, so the layout was not shared.
    EXPECT_LT(width(again), 0);
    TfrmBasicInfo employees(305, 'E', QStringLiteral("00000"), 0);
    EXPECT_GT(width(employees), 0);
}

TEST_F(ListSearch, OpeningAListAndItsCommandsWriteWorkLogLines)
{
    // Turned on before the list is built, so that the opening is logged too, and off again before
    // the lines are read.
    WorkLogState().Enabled = true;
    {
        TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
        ASSERT_TRUE(w.ShowBasicInfoData());
        w.SelectClass(QStringLiteral("00002"));
        w.SelectRow(rowOf(w, QStringLiteral("丙公司")));
        w.tbEditClick(); // the dialog is cancelled
        w.tbCutClick();
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        w.SelectRow(rowOf(w, QStringLiteral("丙公司")));
        w.tbDelClick();
    }
    WorkLogState().Enabled = false;
    QStringList lines;
    // rowid order is the order of writing, which lets the expected lines follow the order of the
    // clicks.
    store::Stmt s(db->handle(), QStringLiteral("SELECT ModuleName, ModuleEvent, WorkContent FROM SRV_WorkLog ORDER BY rowid"));
    while (s.step())
        lines << s.text(0) + QLatin1Char('|') + s.text(1) + QLatin1Char('|') + s.text(2);
    const QString caption = QStringLiteral("基本信息-往来单位|");
    const QString user = GetUserName();
    // The content is the user name followed by the action. Opening also repeats the list's
    // caption, and deleting adds the record's name in brackets.
    EXPECT_EQ(lines, (QStringList{caption + QStringLiteral("打开|") + user + QStringLiteral("打开基本信息-往来单位"),
                                  caption + QStringLiteral("修改|") + user + QStringLiteral("修改"),
                                  caption + QStringLiteral("剪切|") + user + QStringLiteral("剪切"),
                                  caption + QStringLiteral("删除|") + user + QStringLiteral("删除[丙公司]")}));
}

} // namespace
