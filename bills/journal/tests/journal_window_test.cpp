// The journal of posted bills driven the user's way: opened from 经营历程 through its condition
// dialog, a sale reversed by 红冲 with the stock back where it was, the reversed bill refused a
// second reversal, a reversal beyond the stock under the negative-stock option, a card-paid bill
// reversed with the card in the reader, deletion only of reversed bills, a posted bill copied
// into a draft; the condition dialog's own rules.
#include "app/MenuTargets.h"
#include "bills/entry/drafts/uEditBillWareContrast.h"
#include "bills/entry/drafts/uQueryAppointBillStat.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/drafts/uSelectGetBillType.h"
#include "bills/entry/drafts/uSelectGetOperator.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryBillMasterEdit.h"
#include "bills/journal/uQueryFareCourse.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/SimulatedCard.h"
#include "members/cards/tests/SimulatedReader.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/tests/Ledger.h"
#include "shell/MainWindow.h"
#include "core/lookup/OutsideLibraries.h"
#include "online/pay/tests/FakeGateway.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>

namespace {

using posttest::BillClient;

// Starts an in-process server with a seeded account set and drives the real main window against
// it. A second client posts a purchase of 10 at 5 and a sale of 4 at 10 of the same goods, which
// leaves a stock of 6; the row lookups and stock figures in the tests build on these two bills.
// The helpers act through menu items, tool buttons and dialogs, as a user does.
class JournalWindowTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // YCB_HOME is pointed at the test's own directory before anything starts, so that what is
        // read or written under it stays apart from other runs. The old value is kept for
        // TearDown.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, QStringLiteral("历程")));
        InstallMessageForms();
        md = posttest::seedAccountSet(*db, 2);
        // Another workstation posts the bills through the server.
        other = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // The purchase has to come before the sale, which draws on its stock: 10 in, 4 out, 6
        // left. The bill IDs are kept because rows in the journal are found by ID, not by
        // position.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}}, 0, &buyId).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}}, 0, &saleId).code, 0);
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        // The timer is stopped so that its tick cannot run while a test turns the event loop.
        // Waiting for the window to become active matters for the tests that move the keyboard
        // focus, since focus events depend on an active window.
        window->Timer1->stop();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // The windows are collected first and deleted afterwards, because deleting while walking
        // would change the set of widgets. QPointer covers the case that deleting one window
        // destroys another in the list: its pointer turns null, and deleting null does nothing.
        QList<QPointer<TfrmQueryFareCourse>> open;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* j = qobject_cast<TfrmQueryFareCourse*>(w))
                open << j;
        for (const auto& j : open)
            delete j.data();
        QList<QPointer<TfrmQueryDraftBill>> lists;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<TfrmQueryDraftBill*>(w))
                lists << l;
        for (const auto& l : lists)
            delete l.data();
        // The main window goes before the other client and before stopClient(), so no window of
        // the program is left to call the server once the connection is down.
        window.reset();
        other.reset();
        stopClient();
        // An unset or empty YCB_HOME is not put back as such; the value of YCB_TEST_HOME takes its
        // place, so later tests in the process still have a home directory named.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // 经营历程 from the menu, its condition dialog confirmed as it comes.
    TfrmQueryFareCourse* openJournal()
    {
        // The condition dialog is modal and opens inside item->trigger(), so the hook that
        // confirms it must exist before the trigger and stay alive until it returns. Dialogs of
        // another class are left alone by the cast.
        ScopedModalHook confirm([](QDialog& d) {
            if (auto* f = qobject_cast<TfrmFilterFnostrum*>(&d))
                f->btnOk->click();
        });
        QAction* item = window->FindItem(QStringLiteral("menu_bz_27"));
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        item->trigger();
        // The first journal window found is returned. A test that needs a fresh one deletes the
        // old window first; otherwise this search could hand back the old one.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* j = qobject_cast<TfrmQueryFareCourse*>(w))
                return j;
        return nullptr;
    }

    // Finds a bill by the ID kept in the link grid behind the visible one. Row 0 is skipped as the
    // heading, and -1 means that the bill is not listed. Row numbers do not outlive a reload, so
    // the tests look a bill up again after an action that reloads the list.
    static int rowOf(TfrmQueryFareCourse& j, qint64 billId)
    {
        for (int r = 1; r < j.MainGrid->RowCount(); ++r)
            if (j.MainGrid->LinkGrid()->Cells(TfrmQueryFareCourse::lBill, r).toLongLong() == billId)
                return r;
        return -1;
    }

    // Makes `row` the current row, triggers the named action and returns the texts of the message
    // boxes it raised. `answers` are used up in the order of the boxes, so the list has to follow
    // the dialogue: the question first, the closing message last.
    static QStringList run(TfrmQueryFareCourse& j, const char* item, int row, const QStringList& answers)
    {
        j.MainGrid->SetRow(row);
        ScopedMessageAnswers box(answers);
        QAction* a = j.ToolItem(QLatin1String(item));
        // Some actions are not found as tool items by name, so the search falls back to any child
        // action with that object name.
        if (!a)
            a = j.findChild<QAction*>(QLatin1String(item));
        a->trigger();
        return box.texts();
    }

    double stock() { return posttest::stockOf(*db, md.goods[0], md.warehouse).qty; }

    // The last open window of the class, or null.
    template <class W>
    static W* openWindow()
    {
        // The search runs through to the end and keeps overwriting `found`, unlike openJournal(),
        // which stops at its first match.
        W* found = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<W*>(w))
                found = f;
        return found;
    }

    // 草稿单据 from the menu.
    TfrmQueryDraftBill* openDraftList()
    {
        QAction* item = window->FindItem(QStringLiteral("menu_bz_24"));
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        item->trigger();
        return openWindow<TfrmQueryDraftBill>();
    }

    QByteArray savedHome;
    posttest::MasterData md;
    std::unique_ptr<BillClient> other;
    std::unique_ptr<TfrmMainWindow> window;
    // IDs of the posted purchase and sale, filled by sendBill in SetUp.
    qint64 buyId = 0, saleId = 0;
};

TEST_F(JournalWindowTest, MenuOpensTheJournalAndRedReversalRestoresTheStock)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->windowTitle().startsWith(QStringLiteral("经营历程查询【日期:")));
    const int sale = rowOf(*j, saleId);
    ASSERT_GT(sale, 0);
    ASSERT_GT(rowOf(*j, buyId), 0);
    // The sale's amount is 4 * 10 = 40. Column 22 is empty for it because it is not an order.
    EXPECT_DOUBLE_EQ(j->MainGrid->GetGridCell(11, sale).toDouble(), 40);
    EXPECT_EQ(j->MainGrid->GetGridCell(22, sale), QString()) << "not an order";
    ASSERT_DOUBLE_EQ(stock(), 6);

    // Two boxes are expected, the question and the closing count, so two answers are given. The
    // reversal brings the 4 sold pieces back: 6 + 4 = 10.
    EXPECT_EQ(run(*j, "tbRed", sale, {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{QStringLiteral("你真的要对这张单据进行红字反冲吗？"), QStringLiteral("共有1张单据红字反冲完毕，按确认继续!")}));
    EXPECT_DOUBLE_EQ(stock(), 10);
    // The list reloads: the sale marked reversed and its red copy beside it.
    const int reversed = rowOf(*j, saleId);
    ASSERT_GT(reversed, 0);
    EXPECT_EQ(j->MainGrid->LinkGrid()->Cells(TfrmQueryFareCourse::lRed, reversed), QStringLiteral("是"));
    // The red copy is told from the bill it reverses by lAbolish, which reads True for the copy.
    // Adding the comparisons counts the copies; a second one would mean that the bill was reversed
    // twice.
    int copies = 0;
    for (int r = 1; r < j->MainGrid->RowCount(); ++r)
        copies += j->MainGrid->LinkGrid()->Cells(TfrmQueryFareCourse::lAbolish, r) == QLatin1String("True");
    EXPECT_EQ(copies, 1);

    // A reversed bill ends the walk without a message, and nothing moves.
    EXPECT_EQ(run(*j, "tbRed", reversed, {QStringLiteral("myok")}), QStringList{QStringLiteral("你真的要对这张单据进行红字反冲吗？")});
    // A second reversal of the sale would have added 4 more pieces and shown 14.
    EXPECT_DOUBLE_EQ(stock(), 10);
    // Answering no sends nothing.
    const int buy = rowOf(*j, buyId);
    // A single text means that the question was the last box: no closing message follows a
    // refusal, and the stock checked next stays at 10.
    EXPECT_EQ(run(*j, "tbRed", buy, {QStringLiteral("mycancel")}).size(), 1);
    EXPECT_DOUBLE_EQ(stock(), 10);
}

// A long journal comes its first rows first; the others, numbered, coloured and totalled from
// what came with them, read as the journal listed whole once a cell of theirs is read.
TEST_F(JournalWindowTest, ALongJournalComesItsFirstRowsFirstAndReadsAsTheWholeList)
{
    // Four more sales at 10, 11, 12 and 13 give amounts that differ, so rows in the wrong order or
    // with the wrong text show up in the comparison. With the purchase, the first sale and its red
    // copy the journal lists seven bills.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 1, 10.0 + i, 10.0 + i}}, 0).code, 0);
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    ASSERT_EQ(run(*j, "tbRed", rowOf(*j, saleId), {QStringLiteral("myok"), QStringLiteral("myok")}).size(), 2);
    // openJournal() returns the first journal it finds, so the window used for the reversal has to
    // go before the next one is opened.
    delete j;
    // FareCourseFirstRows() hands out a reference to a program-wide setting. The guard puts it
    // back also when an assertion leaves the test early.
    const int kept = FareCourseFirstRows();
    const auto restore = qScopeGuard([kept] { FareCourseFirstRows() = kept; });
    struct Shown {
        QStringList texts;
        QList<QColor> colours;
        int pending = 0;
    };
    // The order of reading matters. The pending count is taken first, since reading a waiting cell
    // fetches the rest of the list. The colours come next, so that they are still those worked out
    // from the marks, and the texts last, because they touch the cells themselves.
    const auto shown = [&](int firstRows) {
        FareCourseFirstRows() = firstRows;
        Shown out;
        TfrmQueryFareCourse* w = openJournal();
        if (!w)
            return out;
        out.pending = w->MainGrid->Store().PendingCells();
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            out.colours << w->MainGrid->GetRowFontColor(r);
        out.texts = gridalltexts::allTexts(*w->MainGrid, true);
        delete w;
        return out;
    };
    // 0 turns the split off and lists the journal whole, so nothing is pending; 2 leaves the rows
    // after the second waiting. Both windows must then read alike, in text and in colour.
    const Shown whole = shown(0), parted = shown(2);
    EXPECT_EQ(whole.pending, 0);
    EXPECT_GT(parted.pending, 0) << "the rows after the first two wait for the whole list";
    // Keeps the comparison below from passing on two nearly empty lists.
    ASSERT_GT(whole.texts.size(), 8);
    EXPECT_EQ(gridalltexts::differences(parted.texts, whole.texts), "");
    EXPECT_EQ(parted.colours, whole.colours);
    EXPECT_EQ(whole.colours.count(QColor(Qt::red)), 2) << "the reversed sale and its red copy";
}

TEST_F(JournalWindowTest, OnlyReversedBillsAreDeleted)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    const int buy = rowOf(*j, buyId);
    ASSERT_GT(buy, 0);
    // The bill number is read beforehand because the refusal begins with it.
    const QString number = j->MainGrid->GetGridCell(3, buy);
    EXPECT_EQ(run(*j, "tbDel", buy, {QStringLiteral("myok")}),
              (QStringList{QStringLiteral("将从系统中永久删除选中单据并不可恢复，你确定要删除选中单据吗？"),
                           number + QStringLiteral("只能删除已红冲单据，请先红冲该单据后再使用该功能！")}));
    // The refusal has to come without a trace in the books: the purchase is still stored.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {buyId}), 1);
}

// A reversed sale and its red copy read red; deleting them, both marked, removes the pair once
// and counts both, with the stock where the reversal left it. The bill not reversed stays black.
TEST_F(JournalWindowTest, AReversedBillGoesWithItsRedCopyAndReadsRed)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    ASSERT_EQ(run(*j, "tbRed", rowOf(*j, saleId), {QStringLiteral("myok"), QStringLiteral("myok")}).size(), 2);
    const double stockAfterReversal = stock();
    // lRed reads 是 for the reversed sale as well as for its red copy, so this collects two rows.
    // Both are marked for the deletion below, which must cope with the second one when the pair
    // has already gone with the first.
    QList<int> pair;
    for (int r = 1; r < j->MainGrid->RowCount(); ++r)
        if (j->MainGrid->LinkGrid()->Cells(TfrmQueryFareCourse::lRed, r) == QStringLiteral("是"))
            pair << r;
    ASSERT_EQ(pair.size(), 2);
    for (int r : pair)
        EXPECT_EQ(j->MainGrid->GetRowFontColor(r), QColor(Qt::red)) << r;
    EXPECT_EQ(j->MainGrid->GetRowFontColor(rowOf(*j, buyId)), QColor(Qt::black));

    for (int r : pair)
        j->MainGrid->SetRowSelected(r, true);
    EXPECT_EQ(run(*j, "tbDel", pair.front(), {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{QStringLiteral("将从系统中永久删除选中单据并不可恢复，你确定要删除选中单据吗？"),
                           QStringLiteral("已成功删除2张红冲单据！")}));
    // RedOfBillID links a red copy to the bill it reverses, so the query covers both halves of the
    // pair. The stock must not move: the reversal already brought the goods back, and deleting the
    // records books nothing more.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? OR RedOfBillID = ?"), {saleId, saleId}), 0);
    EXPECT_DOUBLE_EQ(stock(), stockAfterReversal);
    posttest::expectInvariants(*db);
    // Lets events still waiting in the queue run before the list is read again.
    QApplication::processEvents();
    EXPECT_EQ(rowOf(*j, saleId), -1);
    EXPECT_GT(rowOf(*j, buyId), 0);
}

TEST_F(JournalWindowTest, CopyPutsThePostedBillIntoTheDraftsButNotItsRedCopy)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    EXPECT_EQ(run(*j, "tbCopy", rowOf(*j, buyId), {QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{QStringLiteral("是否将选中的单据复制到草稿中去？"), QStringLiteral("选中的草稿有1张单据复制成功，请确认！")}));
    // Draft = 1 marks a draft, and 112 is the type of the purchase: the copy is a new draft, and
    // the posted bill stays as it is.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND BillType = 112")), 1);

    ASSERT_EQ(run(*j, "tbRed", rowOf(*j, saleId), {QStringLiteral("myok"), QStringLiteral("myok")}).size(), 2);
    int copy = -1;
    for (int r = 1; r < j->MainGrid->RowCount(); ++r)
        if (j->MainGrid->LinkGrid()->Cells(TfrmQueryFareCourse::lAbolish, r) == QLatin1String("True"))
            copy = r;
    ASSERT_GT(copy, 0);
    // Column 0 shows the row number, which the refusal quotes. It is read before the copy is
    // tried.
    const QString no = j->MainGrid->GetGridCell(0, copy);
    // Three boxes appear: the question, the refusal of the red copy and the closing message, which
    // counts 0 copies. The run goes on to its end after the refusal, and the one draft in the
    // books is still the copy of the purchase.
    EXPECT_EQ(run(*j, "tbCopy", copy, {QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")}),
              (QStringList{QStringLiteral("是否将选中的单据复制到草稿中去？"),
                           QStringLiteral("第“") + no + QStringLiteral("”行单据是红冲产生的副本，不能复制，按确认将继续！"),
                           QStringLiteral("选中的草稿有0张单据复制成功，请确认！")}));
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")), 1);
}

TEST_F(JournalWindowTest, ConditionDialogKeepsPickedValuesAndItsPeriod)
{
    TFilterRecord f;
    f.Number = QStringLiteral("XS-1");
    f.BillType = 0;
    // Typed text in a picker edit is put back on leaving; a cleared edit drops the condition.
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* dlg = qobject_cast<TfrmFilterFnostrum*>(&d);
            ASSERT_TRUE(dlg);
            // The ID and the accepted text are set by hand, as if a picker had filled them in.
            // `Entered` is what the edit falls back to when other text is typed without picking,
            // so the name and the ID cannot drift apart.
            dlg->Ids[TfrmFilterFnostrum::pClient] = QStringLiteral("00001");
            dlg->Entered[TfrmFilterFnostrum::pClient] = QStringLiteral("客户甲");
            QLineEdit* e = dlg->Picks[TfrmFilterFnostrum::pClient];
            e->setText(QStringLiteral("客户甲"));
            e->setFocus();
            // The focus change has to be handled before the text is altered, and again after the
            // focus moves on, because it is the leaving of the edit that puts the accepted text
            // back.
            QApplication::processEvents();
            e->setText(QStringLiteral("随手打的"));
            dlg->edtVchNumber->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(e->text(), QStringLiteral("客户甲"));
            dlg->cbxPresetDate->setCurrentIndex(1);
            // The handler is called directly as well, so the dates are set whether or not changing
            // the index in code would have reached it. Preset 1 is yesterday: begin and end are
            // both one day back.
            dlg->PresetChosen(1);
            dlg->btnOk->click();
        });
        ASSERT_TRUE(AskBillFilter(f));
    }
    EXPECT_EQ(f.ClientID, QStringLiteral("00001"));
    EXPECT_EQ(f.ClientName, QStringLiteral("客户甲"));
    EXPECT_EQ(f.Number, QStringLiteral("XS-1"));
    EXPECT_EQ(f.BeginDate, QDate::currentDate().addDays(-1));
    EXPECT_EQ(f.EndDate, QDate::currentDate().addDays(-1));
    EXPECT_EQ(f.BillType, 0);
    // Cancelling keeps the record.
    {
        // The edit is changed and the dialog then cancelled. AskBillFilter answers false, and the
        // number in the record is still XS-1, so edits reach the record on confirming and not
        // while typing.
        ScopedModalHook hook([](QDialog& d) {
            auto* dlg = qobject_cast<TfrmFilterFnostrum*>(&d);
            dlg->edtVchNumber->setText(QStringLiteral("changed"));
            dlg->btnCancel->click();
        });
        EXPECT_FALSE(AskBillFilter(f));
    }
    EXPECT_EQ(f.Number, QStringLiteral("XS-1"));
    // A saved period comes back at the next opening, whatever the caller put into the record.
    {
        // With cbxSaveDate checked the period is stored along with the confirmation. The record is
        // then given another begin date by hand, and the next opening still comes up with March
        // 2026: the stored period wins over the caller's.
        ScopedModalHook hook([](QDialog& d) {
            auto* dlg = qobject_cast<TfrmFilterFnostrum*>(&d);
            dlg->cbxSaveDate->setChecked(true);
            dlg->dtpStartDate->setDate(QDate(2026, 3, 1));
            dlg->dtpEndDate->setDate(QDate(2026, 3, 31));
            dlg->btnOk->click();
        });
        ASSERT_TRUE(AskBillFilter(f));
    }
    f.BeginDate = QDate(2020, 1, 1);
    {
        ScopedModalHook hook([](QDialog& d) { qobject_cast<TfrmFilterFnostrum*>(&d)->btnOk->click(); });
        ASSERT_TRUE(AskBillFilter(f));
    }
    EXPECT_EQ(f.BeginDate, QDate(2026, 3, 1));
    EXPECT_EQ(f.EndDate, QDate(2026, 3, 31));
}

// 采集 of the journal: without a marked row it asks for one; with the sale and the purchase marked
// the statistics window shows the sale alone and both numbers in its drop-down, the reference
// quantity hidden without option 24. 单据对比 sets the purchase beside the sale, the differing
// goods drawn red.
TEST_F(JournalWindowTest, CollectShowsTheMarkedBillsSalesAndCompareSetsTwoBillsSideBySide)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    const int buy = rowOf(*j, buyId), sale = rowOf(*j, saleId);
    ASSERT_GT(buy, 0);
    ASSERT_GT(sale, 0);
    // Walks down to the first row without a number in column 0, which lies below the listed bills.
    // Standing there with nothing marked is what makes the collection ask for a selection.
    int empty = 1;
    while (!j->MainGrid->GetGridCell(0, empty).isEmpty())
        ++empty;
    EXPECT_EQ(run(*j, "tbAnalyse", empty, {QStringLiteral("myok")}),
              QStringList{QStringLiteral("请先选中要统计的单据，按Ctrl或Shift可以多选！")});

    j->MainGrid->SetRowSelected(buy, true);
    j->MainGrid->SetRowSelected(sale, true);
    EXPECT_TRUE(run(*j, "tbAnalyse", sale, {}).isEmpty());
    TfrmQueryAppointBillStat* stat = openWindow<TfrmQueryAppointBillStat>();
    ASSERT_TRUE(stat);
    // Guards the pointer used for the delete further down: if the window has gone by then, the
    // pointer is null and the delete does nothing.
    const QPointer<TfrmQueryAppointBillStat> guard(stat);
    // One line of statistics is expected for the goods: quantity 4 and amount 40, taken from the
    // sale. If the purchase were counted, its 10 pieces would show in the quantity or a second row
    // would be filled.
    EXPECT_EQ(stat->MainGrid->GetGridCell(2, 1),
              store::scalar(db->handle(), QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = ?"), {md.goods[0]}).toString());
    EXPECT_DOUBLE_EQ(ParseFloat(stat->MainGrid->GetGridCell(10, 1)), 4);
    EXPECT_DOUBLE_EQ(ParseFloat(stat->MainGrid->GetGridCell(14, 1)), 40);
    EXPECT_TRUE(stat->MainGrid->GetGridCell(2, 2).isEmpty()) << "the purchase sells nothing";
    QStringList numbers;
    for (int i = 0; i < stat->cbx_NumberList->count(); ++i)
        numbers << stat->cbx_NumberList->itemText(i);
    // Both lists are sorted because the order in the drop-down is not part of what is checked.
    numbers.sort();
    QStringList expected{j->MainGrid->GetGridCell(3, buy), j->MainGrid->GetGridCell(3, sale)};
    expected.sort();
    EXPECT_EQ(numbers, expected);
    // Column 12 is a design index, so its present position is looked up before the column is asked
    // whether it is hidden.
    const int reference = stat->MainGrid->GetColByColIndex(12);
    ASSERT_GE(reference, 0);
    EXPECT_TRUE(stat->MainGrid->GridCol(reference)->IsSystemID) << "the reference quantity is hidden without option 24";
    delete guard.data();

    QStringList rows;
    QList<QColor> colours;
    {
        // The dialog is gone when the trigger returns, so its rows and colours are copied out
        // while it is open. The loop stops at the first row without a goods code, which ends the
        // filled part of the grid.
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmEditBillWareContrast*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("单据明细对比"));
            for (int r = 1; r < f->MainGrid->RowCount() && !f->MainGrid->Cells(2, r).isEmpty(); ++r) {
                rows << QStringLiteral("%1|%2|%3").arg(f->MainGrid->Cells(5, r), f->MainGrid->Cells(6, r), f->MainGrid->Cells(7, r));
                colours << f->MainGrid->GetRowFontColor(r);
            }
            f->btnExit->click();
        });
        run(*j, "tbCompare", sale, {});
    }
    ASSERT_EQ(rows.size(), 1);
    QStringList parts = rows.front().split(QLatin1Char('|'));
    // The two quantities stand side by side with their difference: 10 from the purchase, 4 from
    // the sale, 4 - 10 = -6. Any difference draws the line red.
    EXPECT_DOUBLE_EQ(ParseFloat(parts[0]), 10);
    EXPECT_DOUBLE_EQ(ParseFloat(parts[1]), 4);
    EXPECT_DOUBLE_EQ(ParseFloat(parts[2]), -6);
    EXPECT_EQ(colours.front(), QColor(Qt::red));
}

// The draft list's 采集 and 单据对比 work on drafts: one draft compared with itself shows no red line.
TEST_F(JournalWindowTest, DraftListCollectsAndComparesItsDrafts)
{
    // A draft of 3 pieces at 10 for an amount of 30. It is written by the other client straight to
    // the server, so the draft list has to be opened after it.
    const qint64 draft = other->saveMaster(115, 1, md.customer, md.warehouse, 30);
    ASSERT_EQ(other->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 3, 10, 30}, nullptr, 1), 0);
    TfrmQueryDraftBill* list = openDraftList();
    ASSERT_TRUE(list);
    list->MainGrid->SetRow(1);
    QAction* analyse = list->ToolItem(QStringLiteral("tbAnalyse"));
    ASSERT_TRUE(analyse && analyse->isVisible());
    analyse->trigger();
    TfrmQueryAppointBillStat* stat = openWindow<TfrmQueryAppointBillStat>();
    ASSERT_TRUE(stat);
    EXPECT_DOUBLE_EQ(ParseFloat(stat->MainGrid->GetGridCell(10, 1)), 3);
    delete stat;

    int lines = 0, red = 0;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmEditBillWareContrast*>(&d);
            ASSERT_TRUE(f);
            for (int r = 1; r < f->MainGrid->RowCount() && !f->MainGrid->Cells(2, r).isEmpty(); ++r) {
                ++lines;
                red += f->MainGrid->GetRowFontColor(r) == QColor(Qt::red);
            }
            f->reject();
        });
        QAction* compare = list->ToolItem(QStringLiteral("tbCompare"));
        ASSERT_TRUE(compare && compare->isVisible());
        compare->trigger();
    }
    // One draft only: it stands against nothing, and its line differs.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(red, 1);
}

// 批量过账 of the draft list from 草稿单据: 100 drafts marked, one of them selling more than the
// warehouse holds. 99 post and leave the list, the refusal is reported and that draft stays; the
// closing message counts both.
TEST_F(JournalWindowTest, DraftListPostsAHundredDraftsAndReportsTheOneRefused)
{
    // Option 83 governs negative stock. Switched off in the server's table, it makes the server
    // refuse the oversized draft instead of letting the stock fall below zero.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    // 99 pieces are exactly enough for the 99 drafts of one piece each. The draft made at i = 42
    // wants 500 and cannot be met at any point of the run, whatever was posted before it; 42
    // drafts are made before it and 57 after.
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[1], 99, 2, 198}}).code, 0);
    qint64 refusedDraft = 0;
    for (int i = 0; i < 100; ++i) {
        const qint64 id = other->saveMaster(115, 1, md.customer, md.warehouse, 3);
        ASSERT_GT(id, 0);
        ASSERT_EQ(other->saveGoodsLine(id, 115, md.customer, md.warehouse, {md.goods[1], i == 42 ? 500.0 : 1.0, 3, 3}, nullptr, 1), 0);
        if (i == 42)
            refusedDraft = id;
    }
    // The customer already owes for the sale posted in SetUp, so the claim is measured against
    // this starting value: 99 posted drafts at 3 must add 297.
    const double owed = posttest::receivable(*db, md.customer);
    QAction* item = window->FindItem(QStringLiteral("menu_bz_24"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    TfrmQueryDraftBill* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<TfrmQueryDraftBill*>(w))
            list = l;
    ASSERT_TRUE(list);
    int rows = 0;
    // The grid may hold empty rows below the list, so rows are marked and counted only where
    // column 0 has a number.
    for (int r = 1; r < list->MainGrid->RowCount(); ++r)
        if (!list->MainGrid->GetGridCell(0, r).isEmpty()) {
            list->MainGrid->SetRowSelected(r, true);
            ++rows;
        }
    ASSERT_EQ(rows, 100);
    QAction* job = list->ToolItem(QStringLiteral("tbJob"));
    ASSERT_TRUE(job->isVisible());
    QStringList shown;
    {
        // One answer for the question, one for the single refusal and one for the closing message.
        // A refusal for a second draft would add a text and fail the comparison.
        ScopedMessageAnswers box({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        job->trigger();
        shown = box.texts();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("是否将选中的草稿全部过账？"), QStringLiteral("库存数量不够"),
                                  QStringLiteral("批量过账结束：99张草稿过账成功，1张草稿没有过账，仍留在草稿中，请再检查一下相关数据！")}));
    // Beside the sale posted at the start.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2 AND BillType = 115")), 1 + 99);
    // Exactly one draft is left according to the closing message, so the query has one row, and it
    // must be the one made at i = 42.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT BillID FROM AAAAABG WHERE Draft = 1")), refusedDraft);
    EXPECT_NEAR(posttest::stockOf(*db, md.goods[1], md.warehouse).qty, 0, 1e-9);
    EXPECT_NEAR(posttest::receivable(*db, md.customer), owed + 99 * 3, 1e-6);
    // The list now holds the one draft left.
    EXPECT_EQ(list->MainGrid->GetGridCell(0, 1), QStringLiteral("1"));
    EXPECT_TRUE(list->MainGrid->GetGridCell(0, 2).isEmpty());
}

// 批量过账 checks each draft as a bill window does before posting: a draft with a defect is told
// by its number and stays a draft, the run goes on. A sale below the last purchase price is
// refused with option 16 and asked about with option 61; a draft numbered as a posted bill asks
// for a new number, keeps it on No and is skipped on Cancel.
TEST_F(JournalWindowTest, BatchPostChecksEachDraftBeforeItsPost)
{
    TfrmQueryDraftBill* list = openDraftList();
    ASSERT_TRUE(list);
    // Goods 0 was bought at 5: its last purchase price.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 5, CodeName = 'G1' WHERE SelfID = '%1'").arg(md.goods[0]));
    const QString saleNumber = QStringLiteral("XS-0009");
    // The sale posted in SetUp gets a known number, which the later cases give to their drafts as
    // well so that the number question comes up.
    db->exec(QStringLiteral("UPDATE AAAAABG SET Number = '%1' WHERE BillID = %2").arg(saleNumber).arg(saleId));
    // The options are program-wide. The destructor switches them off also when an assertion leaves
    // the loop in the middle of a case.
    struct Restore {
        ~Restore() { SetSysOption(16, false), SetSysOption(61, false); }
    } restore;
    // One draft per case: `fix` spoils it after saving, `answers` and `shown` cover the boxes
    // between the opening question and the closing message, and `question` lists the buttons
    // pressed in the number question. `posted` decides both the closing text and whether the draft
    // is gone.
    const struct {
        const char* what;
        double qty, price;
        const char* fix; // SQL run on the draft (%1 its ID)
        bool option16, option61;
        QStringList answers;
        QStringList shown; // between the question and the closing message; "%N" the draft's number,
                           // "%L" and "%P" the last purchase and the sale price as shown
        QList<QMessageBox::StandardButton> question;
        bool posted;
    } cases[] = {
        {"a sound draft", 1, 10, "", false, false, {}, {}, {}, true},
        {"no lines", 1, 10, "DELETE FROM AAAAAAR WHERE BillID = %1", false, false, {}, {QStringLiteral("没有有效数据!")}, {}, false},
        {"no warehouse", 1, 10, "UPDATE AAAAABG SET StockID = '' WHERE BillID = %1", false, false, {},
         {QStringLiteral("编号为:[%N]的单据，必须输入仓库!")}, {}, false},
        {"a line of no quantity", 1, 10, "UPDATE AAAAAAR SET Quantity = 0 WHERE BillID = %1", false, false, {},
         {QStringLiteral("编号为:[%N]的单据，数量不能为0或小于0")}, {}, false},
        {"a tax of 100 percent", 1, 10, "UPDATE AAAAAAR SET Tax = 1 WHERE BillID = %1", false, false, {},
         {QStringLiteral("编号为:[%N]的单据，第 1 行录入错误,税率必须小于100!")}, {}, false},
        {"below the purchase price, option 16", 1, 4, "", true, false, {},
         {QStringLiteral("编号为:[%N]的单据，商品编号：G1；商品全名：商品1\r售价低于进价，不允许过账！")}, {}, false},
        {"below the purchase price, option 61, refused", 1, 4, "", false, true, {QStringLiteral("mycancel")},
         {QStringLiteral("编号为:[%N]的单据，商品编号：G1；商品全名：商品1\r售价低于进价，是否继续过账?\r最近进价：%L\r本次售价：%P")}, {},
         false},
        {"below the purchase price, no option", 1, 4, "", false, false, {}, {}, {}, true},
        {"a posted number kept", 1, 10, "UPDATE AAAAABG SET Number = '#' WHERE BillID = %1", false, false, {}, {},
         {QMessageBox::No}, true},
        {"a posted number, skipped", 1, 10, "UPDATE AAAAABG SET Number = '#' WHERE BillID = %1", false, false, {}, {},
         {QMessageBox::Cancel}, false},
        {"a posted number renewed", 1, 10, "UPDATE AAAAABG SET Number = '#' WHERE BillID = %1", false, false, {}, {},
         {QMessageBox::Yes}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(16, c.option16);
        SetSysOption(61, c.option61);
        const qint64 draft = other->saveMaster(115, 1, md.customer, md.warehouse, c.qty * c.price);
        ASSERT_GT(draft, 0);
        ASSERT_EQ(other->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], c.qty, c.price, c.qty * c.price}, nullptr, 1), 0);
        // An empty `fix` leaves the draft as saved. The draft's ID goes in for %1, and the # of
        // the number cases is then replaced by the number of the posted sale.
        if (*c.fix)
            db->exec(QString::fromUtf8(c.fix).arg(draft).replace(QLatin1Char('#'), saleNumber));
        // Read after the fix, which may have changed the number; the refusals quote the number as
        // it stands now.
        const QString number =
            store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(Number, '') FROM AAAAABG WHERE BillID = ?"), {draft}).toString();
        // The draft was written past the window, so the list is reloaded before its row can be
        // found.
        list->LoadData();
        int row = -1;
        // Drafts refused in earlier cases are still listed. Their rows are unmarked and the new
        // draft is found by its ID, so that the run takes this draft alone and its closing count
        // stays at one.
        for (int r = 1; r < list->MainGrid->RowCount(); ++r) {
            list->MainGrid->SetRowSelected(r, false);
            if (list->MainGrid->LinkGrid()->Cells(2, r).toLongLong() == draft)
                row = r;
        }
        ASSERT_GT(row, 0);
        list->MainGrid->SetRow(row);
        QStringList questions;
        QList<QMessageBox::StandardButton> buttons = c.question;
        // The number question is a plain QMessageBox, while the other messages are answered
        // through ScopedMessageAnswers; two separate helpers are needed. The buttons are taken
        // from a copy, because takeFirst() would use up the case's own list.
        ScopedModalHook boxes([&](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                questions << box->text();
                if (!buttons.isEmpty())
                    box->button(buttons.takeFirst())->click();
            }
        });
        ScopedMessageAnswers answers(QStringList{QStringLiteral("myok")} + c.answers + QStringList{QStringLiteral("myok")});
        const QString numbered = QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2 AND Number = ?");
        // The count is taken before the run because an earlier case has already posted a second
        // bill under this number by answering No. The renewed draft must leave the count as it
        // was, whatever it has grown to.
        const double numberedBefore = posttest::num(*db, numbered, {saleNumber});
        list->ToolItem(QStringLiteral("tbJob"))->trigger();
        QStringList expected{QStringLiteral("是否将选中的草稿全部过账？")};
        for (const QString& s : c.shown)
            expected << QString(s)
                            .replace(QStringLiteral("%N"), number)
                            .replace(QStringLiteral("%L"), RoundByKindText(2, 5))
                            .replace(QStringLiteral("%P"), RoundByKindText(2, 4));
        expected << (c.posted ? QStringLiteral("批量过账成功,请再检查一下相关数据！")
                              : QStringLiteral("批量过账结束：0张草稿过账成功，1张草稿没有过账，仍留在草稿中，请再检查一下相关数据！"));
        EXPECT_EQ(answers.texts().join(u'#').toStdString(), expected.join(u'#').toStdString());
        EXPECT_EQ(questions.size(), c.question.size());
        // A posted draft no longer counts with Draft = 1, while a refused or skipped one still
        // does. The second check is for the renewed number and compares with the count taken
        // before the run.
        EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND Draft = 1"), {draft}), c.posted ? 0 : 1);        if (c.question.value(0) == QMessageBox::Yes)
            EXPECT_EQ(posttest::num(*db, numbered, {saleNumber}), numberedBefore) << "the copy was posted under a new number";
    }
}

// Where numbers take effect at posting (option 13, BillNumberEffect 1), the batch confirms the
// number of each draft it posts, so the type's counter moves on.
TEST_F(JournalWindowTest, BatchPostConfirmsTheNumberWhereNumbersCountAtPosting)
{
    // The parameter is set twice, since the server reads its table and the client its cache, which
    // was filled at login. The last cache slot serves the test and is emptied again afterwards,
    // together with option 13.
    db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'BillNumberEffect';"
                            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('BillNumberEffect', '1')"));
    SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("BillNumberEffect"), QStringLiteral("1"));
    SetSysOption(13, true);
    struct Restore {
        ~Restore() { SetSysOption(13, false), SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString()); }
    } restore;
    const qint64 draft = other->saveMaster(115, 1, md.customer, md.warehouse, 10);
    ASSERT_EQ(other->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 1, 10, 10}, nullptr, 1), 0);
    TfrmQueryDraftBill* list = openDraftList();
    ASSERT_TRUE(list);
    list->MainGrid->SetRow(1);
    namespace frame = ycb::bills::frame;
    // The counter is read just before the posting, after the draft was saved, so the step of one
    // measured below belongs to the batch and not to the saving.
    const int before = frame::LastBillCounter(frame::BillNumberPrefix(), 115);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        list->ToolItem(QStringLiteral("tbJob"))->trigger();
    }
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND Draft = 1"), {draft}), 0);
    EXPECT_EQ(frame::LastBillCounter(frame::BillNumberPrefix(), 115), before + 1);
}

// A bill window's 打开 picks a posted bill of its type from the journal shown modally: a
// double-click on a row chooses it; a type with no bill in the period says so.
TEST_F(JournalWindowTest, BillWindowsPickAPostedBillFromTheJournal)
{
    // The picker is a replaceable function that bill windows call; it must have been put in place
    // before the window's open button can work.
    ASSERT_TRUE(TfrmBaseBillForm::PostedBillPicker());
    int rows = 0;
    {
        // The journal runs as a modal dialog here, so it is examined and answered from within the
        // hook. The double-click handler is called directly on row 1, and the picker then returns
        // that row's bill ID.
        ScopedModalHook hook([&](QDialog& d) {
            auto* j = qobject_cast<TfrmQueryFareCourse*>(&d);
            ASSERT_TRUE(j) << d.metaObject()->className();
            for (int r = 1; r < j->MainGrid->RowCount(); ++r)
                rows += j->MainGrid->GetGridCell(0, r).isEmpty() ? 0 : 1;
            j->MainGrid->SetRow(1);
            j->MainGrid->OnDblClick(j->MainGrid);
        });
        EXPECT_EQ(TfrmBaseBillForm::PostedBillPicker()(nullptr, 115), saleId);
    }
    EXPECT_EQ(rows, 1) << "the sales only";
    ScopedMessageAnswers box({QStringLiteral("myok")});
    int id = 0, type = 0;
    // No bill of type 113 was posted, so the selection answers false after its message and no list
    // has to be dismissed.
    TFilterRecord none;
    none.BillType = 113;
    EXPECT_FALSE(SelectFareCourseBill(405, QLatin1Char('O'), none, false, id, type));
    EXPECT_EQ(box.texts(), QStringList{QStringLiteral("这段时间无单据可选择！")});
}

// 修改单据 on a posted bill: the header dialog's values go to the server and into the row; 放弃
// changes nothing.
TEST_F(JournalWindowTest, HeaderEditOfAPostedBillSavesAndShowsTheNewValues)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    const int buy = rowOf(*j, buyId);
    ASSERT_GT(buy, 0);
    j->MainGrid->SetRow(buy);
    // Fills in the header dialog and leaves it by OK or Cancel. The hook has to stay in scope
    // while tbEdit is triggered, because the trigger returns only when the dialog has closed.
    const auto edit = [&](bool confirm, const QString& summary, const QString& invoiceNo) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmQueryBillMasterEdit*>(&d);
            ASSERT_TRUE(dlg);
            EXPECT_TRUE(dlg->meSN->isEnabled()) << "the administrator may renumber";
            dlg->meMemo->setText(summary);
            dlg->edtInvoiceNo->setText(invoiceNo);
            dlg->cbxInvoiceType->setCurrentIndex(2);
            (confirm ? dlg->btnOK : dlg->btnCancel)->click();
        });
        j->ToolItem(QStringLiteral("tbEdit"))->trigger();
    };
    // The cancelled edit comes first, while summary and invoice are still empty: text found in the
    // row or in the books afterwards could only have come from the cancelled dialog.
    edit(false, QStringLiteral("不存"), QStringLiteral("X"));
    EXPECT_TRUE(j->MainGrid->GetGridCell(6, buy).isEmpty());
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(summary, '') FROM AAAAABG WHERE BillID = ?"), {buyId}).toString(), QString());
    edit(true, QStringLiteral("补开发票"), QStringLiteral("FP-001"));
    EXPECT_EQ(j->MainGrid->GetGridCell(6, buy), QStringLiteral("补开发票"));
    EXPECT_EQ(j->MainGrid->GetGridCell(17, buy), QStringLiteral("普通发票"));
    // Joins the stored fields into one string so that a single comparison covers them. The invoice
    // type is stored as the text of the entry at index 2, the same text the row shows.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT summary || '|' || InvoiceNo || '|' || InvoiceType || '|' || ShopBgState FROM AAAAABG WHERE BillID = ?"), {buyId}).toString(),
              QStringLiteral("补开发票|FP-001|普通发票|1"));
    // The journal reloaded shows the same.
    j->RefreshMessage();
    // The row is looked up again, since the reload may have moved the bill.
    EXPECT_EQ(j->MainGrid->GetGridCell(6, rowOf(*j, buyId)), QStringLiteral("补开发票"));
}

// 提交草稿: the operator picker lists the other operators only; the draft goes to the one chosen,
// as a copy or, when the own copy is to go, as the draft itself.
TEST_F(JournalWindowTest, DraftHandOverGoesToThePickedOperator)
{
    // Two further operators are added, each with a staff record. OR IGNORE leaves a staff record
    // alone that the seeded set already has under the same ID.
    for (const char* id : {"00201", "00202"}) {
        db->exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('%1', '', '')").arg(QLatin1String(id)));
        db->exec(QStringLiteral("INSERT OR IGNORE INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('%1', '00000', '%1', '员工%1')")
                     .arg(QLatin1String(id)));
    }
    const qint64 draft = other->saveMaster(115, 1, md.customer, md.warehouse, 3);
    ASSERT_EQ(other->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 1, 3, 3}, nullptr, 1), 0);
    window->FindItem(QStringLiteral("menu_bz_24"))->trigger();
    TfrmQueryDraftBill* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<TfrmQueryDraftBill*>(w))
            list = l;
    ASSERT_TRUE(list);
    list->MainGrid->SetRow(1);
    // Hands over the current draft to operator 00202 and returns the IDs the picker offered.
    // `deleteAnswer` settles whether the sender's own draft is to go.
    const auto handOver = [&](const QString& deleteAnswer) {
        QStringList offered;
        ScopedModalHook pick([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmSelectGetOperator*>(&d);
            ASSERT_TRUE(dlg);
            for (int i = 0; i < dlg->lbOperator->count(); ++i)
                offered << dlg->PersonIDs[i];
            // The row is found through PersonIDs, which runs parallel to the visible list, and not
            // by the name shown.
            dlg->lbOperator->setCurrentRow(int(dlg->PersonIDs.indexOf(QStringLiteral("00202"))));
            dlg->btnOK->click();
        });
        ScopedMessageAnswers box({deleteAnswer});
        list->ToolItem(QStringLiteral("tbCommit"))->trigger();
        EXPECT_EQ(box.texts(), QStringList{QStringLiteral("提交后删除草稿单据吗？")});
        return offered;
    };
    // The cancel refers to deleting, not to the hand-over: the draft still goes across, as a copy,
    // and both operators then have one. The logged-in operator 00000 is not among those offered.
    EXPECT_EQ(handOver(QStringLiteral("mycancel")), (QStringList{QStringLiteral("00201"), QStringLiteral("00202")}));
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = '00202'")), 1);
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = '00000'")), 1);
    list->MainGrid->SetRow(1);
    // This time the draft itself changes hands. Operator 00202 has two, the earlier copy and the
    // original, and 00000 has none, so the total stays at two.
    handOver(QStringLiteral("myok"));
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = '00202'")), 2);
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND AuditingMan = '00000'")), 0);
}

// 转澄鉴账 → 选中转财务: without the accounting package the journal says what is missing; with it
// the marked bill goes across; sent again, the package's refusal is shown and the run reported
// as partly failed.
TEST_F(JournalWindowTest, MarkedBillsGoToTheAccountingPackage)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    QAction* marked = j->findChild<QAction*>(QStringLiteral("miMarkedToAccounting"));
    ASSERT_TRUE(marked);
    ASSERT_TRUE(j->tbAccounting->isEnabled());
    const QString ask = QStringLiteral("您确信要将选中的单据转澄鉴账吗？");
    // Marks the sale by looking its row up each time, as a transfer may have reloaded the list.
    // Three answers cover the longest dialogue: question, refusal and closing message.
    const auto transfer = [&] {
        j->MainGrid->SetRow(rowOf(*j, saleId));
        ScopedMessageAnswers box({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        marked->trigger();
        return box.texts();
    };
    EXPECT_EQ(transfer(), (QStringList{ask, QStringLiteral("必须先安装澄鉴账并与该帐套接口，才能使用此功能！")}));
    paytest::FakeGateway package;
    package.handler = [](const paytest::FakeRequest&) -> std::optional<paytest::FakeAnswer> { return paytest::FakeAnswer{200, "{}"}; };
    // The package counts as connected once this file names an endpoint. The temporary QSettings
    // object writes the file when it is destroyed at the end of the statement, before the next
    // transfer reads it.
    QSettings(dir.filePath(QStringLiteral("accounting-package.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Endpoint"), package.url());
    EXPECT_EQ(transfer(), (QStringList{ask, QStringLiteral("单据转会计凭证完成！")}));
    EXPECT_EQ(package.requests.size(), 1);
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT cwFlag FROM AAAAABG WHERE BillID = ?"), {saleId}), 1);
    // cwFlag was set to 1 by the first transfer, and the second is refused because of it. The
    // request count stays at 1, so the refusal is made before the package is contacted.
    const QStringList again = transfer();
    ASSERT_EQ(again.size(), 3);
    EXPECT_TRUE(again[1].contains(QStringLiteral("已经转过澄鉴账"))) << again[1].toStdString();
    EXPECT_EQ(again[2], QStringLiteral("转单据完成，其中有部分单据导出失败！"));
    EXPECT_EQ(package.requests.size(), 1);
}

// 上传监管码 in a pharmacy profile: the current bill's codes go to the platform as one document (a
// purchase: code 102, stock in, the supplier's supervision ID as the sender, one Data per code);
// accepted, the row shows 是 and the bill and its codes are marked. A bill without codes sends
// nothing.
TEST_F(JournalWindowTest, TheSupervisionCodesOfTheCurrentBillAreUploaded)
{
    // Stands in for the supervision library: it records command and data and answers with retCode
    // 100, which the journal takes as accepted. The record is kept through a pointer to the test's
    // own list, because the object itself is handed over to SetSuperviseLibrary.
    struct Platform : ycb::TSuperviseLibrary {
        QStringList* seen = nullptr;
        bool Load() override { return true; }
        void InitServer(const QString&, int) override {}
        int Command(const QString& command, const QString& data, QString& reply, int) override
        {
            *seen << command + QLatin1Char('|') + data;
            reply = QStringLiteral("{\"retCode\":100,\"retMessage\":\"ok\"}");
            return 0;
        }
        QString LastError(int) override { return {}; }
    };
    QStringList seen;
    auto platform = std::make_unique<Platform>();
    platform->seen = &seen;
    ycb::SetSuperviseLibrary(std::move(platform));
    const QString savedProfile = AppInfo().IndustryCode;
    AppInfo().IndustryCode = QStringLiteral("YY");
    // The guard is declared after `seen`, so it runs before that list is destroyed, and the
    // replacement library is taken out while its pointer is still valid.
    const auto restore = qScopeGuard([savedProfile] {
        AppInfo().IndustryCode = savedProfile;
        ycb::SetSuperviseLibrary(nullptr);
    });
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1';"
                                        "UPDATE AAAAABY SET FromCorpID = 'YJ-88' WHERE SelfID = '%2'")
                             .arg(md.goods[1], md.supplier)));
    const qint64 coded = other->saveMaster(112, 3, md.supplier, md.warehouse, 20);
    QVariantList line = other->goodsLineArgs(coded, 112, md.supplier, md.warehouse, {md.goods[1], 2, 10, 20});
    // Argument 35 of the goods line carries the supervision codes, each followed by two carriage
    // returns. The two codes match the quantity of 2 on the line.
    line[35] = QStringLiteral("JG-001\r\rJG-002\r\r");
    // Entry 71 of the answer is the result of the call; a negative value would be an error code.
    ASSERT_GE(other->call(1007, line).value(71).toLongLong(), 0);
    ASSERT_EQ(other->post(coded, 112).code, 0);
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    ASSERT_TRUE(j->tbUpload->isVisible() && j->tbUpload->isEnabled());
    // The sale has no codes, so the journal stops at its message and the library sees no command.
    EXPECT_EQ(run(*j, "tbUpload", rowOf(*j, saleId), {}),
              QStringList{QStringLiteral("读取单据出错或该单据没有监管码可上传,请检查后重新上传监管服务器!")});
    EXPECT_TRUE(seen.isEmpty());
    const int row = rowOf(*j, coded);
    ASSERT_GT(row, 0);
    EXPECT_EQ(run(*j, "tbUpload", row, {}), QStringList{QStringLiteral("成功:当前选择的单据上传成功!")});
    ASSERT_EQ(seen.size(), 1);
    const QString command = QStringLiteral("uploadInOutBillInfo|");
    ASSERT_TRUE(seen[0].startsWith(command));
    // The data is a JSON object whose fileContent holds the XML document as a string, so the JSON
    // has to be parsed before the XML can be searched.
    const QString xml = QJsonDocument::fromJson(seen[0].mid(command.size()).toUtf8()).object().value(QStringLiteral("fileContent")).toString();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Event ID=\"StockIn\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Name=\"102\" BillID=\"%1\"").arg(coded))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("FromCorpID=\"YJ-88\""))) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<Data Code=")), 2) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Data Code=\"JG-002\"/>"))) << xml.toStdString();
    EXPECT_EQ(j->MainGrid->GetGridCell(23, row), QStringLiteral("是"));
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT IsUpload FROM AAAAABG WHERE BillID = ?"), {coded}), 1);
    // MIN over the code rows is 1 only when none of them is left at 0, which checks both codes
    // with one query.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT MIN(IsUpload) FROM AAAAABP WHERE BillID = ?"), {coded}), 1);
}

// 查看零售 on a sale the till did not make, and the printing and copying refusals of an empty pick.
TEST_F(JournalWindowTest, RowActionsRefuseWhatTheRowCannotDo)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    EXPECT_EQ(run(*j, "tbRetail", rowOf(*j, saleId), {}),
              QStringList{QStringLiteral("此单据没有关联的零售单,请选择零售生成的销售单或退货单！")});
    // An empty row below the bills: nothing to print, and the row actions are off.
    const int empty = j->MainGrid->RowCount() - 1;
    EXPECT_EQ(run(*j, "tbBacthPrint", empty, {}), QStringList{QStringLiteral("请先选中打印的单据，按Ctrl或Shift可以多选！")});
    // The buttons follow the current row. They are updated by hand after each change of row, so
    // the checks do not depend on when the window would do it by itself.
    j->UpdateJournalButtons();
    for (const char* item : {"tbOpen", "tbRed", "tbCopy", "tbCommit", "tbEdit", "tbDel"})
        EXPECT_FALSE(j->ToolItem(QLatin1String(item))->isEnabled()) << item;
    j->MainGrid->SetRow(rowOf(*j, saleId));
    j->UpdateJournalButtons();
    for (const char* item : {"tbOpen", "tbRed", "tbCopy", "tbEdit", "tbDel"})
        EXPECT_TRUE(j->ToolItem(QLatin1String(item))->isEnabled()) << item;
    EXPECT_FALSE(j->ToolItem(QStringLiteral("tbCommit"))->isEnabled()) << "completion is for orders";
    // 生成GSP belongs to the pharmacy profiles; 航天金穗 exports sales issues only.
    EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("tbGsp"))->isVisible());
    EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("tbUpload"))->isEnabled());
    EXPECT_TRUE(j->findChild<QAction*>(QStringLiteral("tbAccounting"))->isEnabled());
    QStringList boxes;
    {
        // This refusal comes as a plain QMessageBox, so it is read and closed through the modal
        // hook. The current row is the purchase, which is not a sales issue.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                boxes << box->text();
                box->accept();
            }
        });
        j->MainGrid->SetRow(rowOf(*j, buyId));
        j->findChild<QAction*>(QStringLiteral("tbTax"))->trigger();
    }
    EXPECT_EQ(boxes, QStringList{QStringLiteral("只有销售出库单才能使用该功能！")});
}

// 复制单据 of the draft list: the logistics category only, and the draft copied into the type
// picked; a type outside the logistics bills is refused before the picker.
TEST_F(JournalWindowTest, DraftCopyIntoAnotherLogisticsType)
{
    const qint64 draft = other->saveMaster(115, 1, md.customer, md.warehouse, 3);
    ASSERT_EQ(other->saveGoodsLine(draft, 115, md.customer, md.warehouse, {md.goods[0], 1, 3, 3}, nullptr, 1), 0);
    window->FindItem(QStringLiteral("menu_bz_24"))->trigger();
    TfrmQueryDraftBill* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<TfrmQueryDraftBill*>(w))
            list = l;
    ASSERT_TRUE(list);
    list->MainGrid->SetRow(1);
    QStringList offered;
    bool categoryLocked = false;
    {
        ScopedModalHook pick([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmSelectGetBillType*>(&d);
            ASSERT_TRUE(dlg);
            // What the dialog offers is collected while it is open and checked after it has
            // closed.
            categoryLocked = !dlg->cbVchCategory->isEnabled();
            for (int i = 0; i < dlg->lbBillType->count(); ++i)
                offered << dlg->lbBillType->item(i)->data(Qt::UserRole).toString();
            // The entry is chosen by the bill type stored with it, so the order of the list and
            // the wording of its entries do not matter.
            for (int i = 0; i < dlg->lbBillType->count(); ++i)
                if (dlg->lbBillType->item(i)->data(Qt::UserRole).toInt() == 116)
                    dlg->lbBillType->setCurrentRow(i);
            dlg->btnOK->click();
        });
        ScopedMessageAnswers box;
        list->ToolItem(QStringLiteral("tbCopy"))->trigger();
        EXPECT_TRUE(box.texts().isEmpty()) << box.texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(categoryLocked);
    EXPECT_TRUE(offered.contains(QStringLiteral("116")));
    for (const QString& t : offered)
        EXPECT_TRUE(IsBillTypeInCategory(QLatin1Char('G'), t.toInt())) << t.toStdString();
    // One draft of each type shows that the copy is a new bill and that the draft it was made from
    // keeps its type.
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND BillType = 116")), 1);
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND BillType = 115")), 1);
    // With option 13 the copy takes the next number of its type, not the draft's.
    SetSysOption(13, true);
    {
        ScopedModalHook pick([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmSelectGetBillType*>(&d);
            ASSERT_TRUE(dlg);
            for (int i = 0; i < dlg->lbBillType->count(); ++i)
                if (dlg->lbBillType->item(i)->data(Qt::UserRole).toInt() == 116)
                    dlg->lbBillType->setCurrentRow(i);
            dlg->btnOK->click();
        });
        list->MainGrid->SetRow(1);
        ScopedMessageAnswers box;
        list->ToolItem(QStringLiteral("tbCopy"))->trigger();
    }
    // Option 13 is switched off before the results are read, so it does not stay on for later
    // tests whatever the checks say.
    SetSysOption(13, false);
    const QString draftNumber =
        store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(Number, '') FROM AAAAABG WHERE BillID = ?"), {draft}).toString();
    // Two copies of type 116 exist by now. The highest BillID picks the second one, which was made
    // with option 13 on.
    const QString copyNumber = store::scalar(db->handle(), QStringLiteral("SELECT IFNULL(Number, '') FROM AAAAABG WHERE Draft = 1 AND "
                                                                          "BillType = 116 ORDER BY BillID DESC LIMIT 1"))
                                   .toString();
    EXPECT_FALSE(copyNumber.isEmpty());
    EXPECT_NE(copyNumber, draftNumber);
    // The category test itself.
    const struct {
        char category;
        int type;
        bool in;
    } cases[] = {{'A', 999, true}, {'G', 115, true}, {'G', 227, true}, {'G', 117, false}, {'G', 231, false}, {'M', 115, false}};
    // Category A takes in any type, even 999. G takes 115 and 227 but not 117 or 231, and a type
    // of G is not in M.
    for (const auto& c : cases)
        EXPECT_EQ(IsBillTypeInCategory(QLatin1Char(c.category), c.type), c.in) << c.category << c.type;
}

// A caller's bill type without asking first: the last 30 days without the dialog, "未完订单"
// for the requisitions, and the server's "none" said once.
TEST_F(JournalWindowTest, CallerTypeOpensWithoutTheDialog)
{
    TFilterRecord f;
    f.BillType = 221;
    ScopedMessageAnswers box;
    // The last argument false opens the journal without the condition dialog, so no hook is needed
    // to confirm one. No bill of type 221 exists, hence the message, and the filter dates are
    // filled in although the caller gave none.
    TfrmQueryFareCourse* j = ShowFareCourse(405, QLatin1Char('O'), f, false);
    ASSERT_TRUE(j);
    EXPECT_EQ(box.texts(), QStringList{QStringLiteral("对不起，找不到符合条件的过账单据！")});
    EXPECT_EQ(j->cbxFiltrate->currentText(), QStringLiteral("未完订单"));
    EXPECT_EQ(j->Filter.BeginDate, GetBusinessDate().addDays(-30));
    EXPECT_FALSE(j->AskFirst) << "a later 查询 still asks only after a first load";
    TFilterRecord all;
    TfrmQueryFareCourse* k = ShowFareCourse(405, QLatin1Char('O'), all, false);
    EXPECT_EQ(k->cbxFiltrate->currentText(), QStringLiteral("全部单据"));
    EXPECT_GT(rowOf(*k, saleId), 0);
    // The same call with an empty filter finds bills and leaves AskFirst true, whereas the empty
    // result above left it false. The flag depends on whether the first load listed anything.
    EXPECT_TRUE(k->AskFirst);
}

// 批量摘要: one new summary for every marked bill, in the books and in the rows.
TEST_F(JournalWindowTest, BatchSummaryGoesToEveryMarkedBill)
{
    TfrmQueryFareCourse* j = openJournal();
    ASSERT_TRUE(j);
    const int buy = rowOf(*j, buyId), sale = rowOf(*j, saleId);
    // Two rows are marked and the button triggered once, so the input box appears once and its
    // text is applied to both bills.
    j->MainGrid->SetRowSelected(buy, true);
    j->MainGrid->SetRowSelected(sale, true);
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* box = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(box);
            box->Edit1->setText(QStringLiteral("年终盘点"));
            box->ok_button->click();
        });
        j->tbSummary->trigger();
    }
    // The row numbers from before the change are still good, as the new text is written into the
    // rows in place.
    for (int r : {buy, sale})
        EXPECT_EQ(j->MainGrid->GetGridCell(6, r), QStringLiteral("年终盘点"));
    EXPECT_EQ(posttest::num(*db, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE summary = '年终盘点' AND BillID IN (?, ?)"), {buyId, saleId}), 2);
}

} // namespace

namespace {

// 红冲 of the purchase once most of it was sold takes back more than the stock holds: it follows
// the negative-stock option as a sale does. With the option on the journal asks first and the
// answer decides; with it off the server refuses, and the journal says so.
TEST_F(JournalWindowTest, RedReversalBeyondTheStockFollowsTheNegativeStockOption)
{
    const QString ask = QStringLiteral("你真的要对这张单据进行红字反冲吗？");
    // The expected question quotes the stock before the reversal, 6. Taking back the purchase of
    // 10 would bring it to 6 - 10 = -4.
    const QString negative = QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：%1\r商品全名：商品1\r当前库存：6")
                                 .arg(store::scalar(db->handle(), QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = ?"),
                                                    {md.goods[0]})
                                          .toString());
    struct Case {
        const char* what;
        bool allowed;
        const char* answer; // to the negative-stock question
        bool asked, reversed;
    };
    // The order of the cases matters: the first two leave the purchase unreversed and the stock at
    // 6, so the next one starts from the same state. The confirmed reversal can only come last.
    const Case cases[] = {
        {"refused by the server while the option is off", false, "", false, false},
        {"asked and cancelled", true, "mycancel", true, false},
        {"asked and confirmed", true, "myok", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The option exists twice. The client's copy decides whether the journal asks, and the
        // server's table whether it accepts the reversal, so both are set alike for each case.
        SetSysOption(83, c.allowed);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE \"Order\" = 83").arg(c.allowed ? 1 : 0)));
        TfrmQueryFareCourse* j = openJournal();
        ASSERT_TRUE(j);
        const int buy = rowOf(*j, buyId);
        ASSERT_GT(buy, 0);
        // In the refused case the second box is the server's refusal rather than the question, so
        // the answer there has nothing to decide. The spare third answer is for the closing
        // message of the confirmed case.
        const QStringList shown =
            run(*j, "tbRed", buy, {QStringLiteral("myok"), QString::fromLatin1(c.answer), QStringLiteral("myok")});
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], ask);
        EXPECT_EQ(shown.size() > 1 && shown[1] == negative, c.asked) << shown.join(u'|').toStdString();
        if (!c.allowed) {
            ASSERT_EQ(shown.size(), 2);
            EXPECT_TRUE(shown[1].contains(QStringLiteral("商品1"))) << shown[1].toStdString();
        }
        // One side is made a std::string so that the characters are compared and not the addresses
        // of two literals.
        if (c.answer == std::string("mycancel"))
            EXPECT_EQ(shown.size(), 2) << "nothing after the cancel";
        EXPECT_DOUBLE_EQ(stock(), c.reversed ? -4 : 6);
        // The next case opens its own journal, and openJournal() would otherwise find this one.
        delete j;
    }
    SetSysOption(83, false);
}

// A bill paid from the stored-value card in the workstation's reader: its reversal is the
// server's, card table included, and the card in the reader takes what the server booked only
// after the server answered 0; a reversal the server refuses leaves the card as it was.
class JournalCardReaderTest : public JournalWindowTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves only that function, so its outcome is checked
        // here before the card data is added.
        JournalWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Card 7 starts with a balance of 100 in the card table and a matching entry of 100 in its
        // movements. The overdraft limit of 10 is not touched by the sale of 30.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '金卡', 100, 1);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney) "
            "VALUES(7, 1, 'V001', 0, '%1', 100, 10);"
            "INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, LastSaveSumTo, NextSaveSumTo) VALUES(7, 2, 'V001', 100, 0, 100);")
                                 .arg(md.customer)));
        for (const auto& [name, value] : {std::pair{"MemberCardUseIC", "0"}, std::pair{"MemberCardPassword", "123456"},
                                          std::pair{"FactoryCardPassword", "FFFFFFFFFFFF"}, std::pair{"MemberCardCompanyID", "CORP01"}}) {
            store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?) "
                                                       "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"));
            s.bindAll({QString::fromLatin1(name), QString::fromLatin1(value)});
            s.step();
        }
        // The card parameters were written after login, so the client's cached parameters are
        // loaded again before the reader is opened.
        ASSERT_TRUE(LoadSysParams());
        ASSERT_TRUE(cardreadertest::openSimulatedReader());
    }

    void TearDown() override
    {
        // The reader is closed while its simulated card still exists; then the cards are reset,
        // and the base class stops the client last.
        ycb::members::CloseCardReader();
        ycb::members::ResetSimulatedCards();
        JournalWindowTest::TearDown();
    }

    // A sale of `amount` paid from the card, posted by the other workstation.
    qint64 cardSale(double amount)
    {
        // Method 1006 takes 60 arguments by position. They are first filled with empty strings,
        // and then only those this sale needs are set, among them the card ID in 26 and the amount
        // paid from the card in 35. The last entry of the answer brings the new bill's ID.
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = posttest::kAdmin;
        m[1] = posttest::kCompany;
        m[2] = 0;
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[5] = 0;
        m[6] = 115;
        m[9] = m[10] = md.customer;
        m[12] = md.warehouse;
        m[18] = posttest::kAdmin;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[26] = 7;
        m[27] = false;
        m[28] = true; // stored value used
        m[35] = amount;
        m[59] = 0;
        const qint64 id = other->call(1006, m).last().toLongLong();
        EXPECT_GT(id, 0);
        // The goods line and the payment line carry the same amount, so the bill is paid in full
        // from the card. Both are sent as one batch and must be stored before the bill is posted.
        const QList<QVariantList> lines = other->callBatch(
            {{1007, other->goodsLineArgs(id, 115, md.customer, md.warehouse, {md.goods[0], 1, amount, amount})},
             {1007, other->moneyLineArgs(id, 115, 1010, QStringLiteral("0000200007"), md.customer, amount)}});
        for (const QVariantList& r : lines)
            EXPECT_GE(r.value(71).toLongLong(), 0);
        EXPECT_EQ(other->post(id, 115).code, 0);
        return id;
    }

    // Reads the balance in the server's card table. It is kept apart from the balance on the card
    // itself, since the two are written by different steps.
    double inBooks() { return posttest::num(*db, QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 7")); }
};

TEST_F(JournalCardReaderTest, TheCardTakesWhatTheServersReversalBookedAndNothingWhenItRefuses)
{
    struct Case {
        const char* what;
        bool voucherMade; // the server refuses the reversal of a bill a voucher was made from
        double table, card;
    };
    const Case cases[] = {
        {"the server refuses", true, 70, 70},
        {"the server reverses", false, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused case leaves the card table at 70, so the balance is set back to 100 before
        // each sale. The sale of 30 then brings it to 70 in both cases.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 100 WHERE CardID = 7")));
        const qint64 sale = cardSale(30);
        ASSERT_DOUBLE_EQ(inBooks(), 70);
        // The card as the till left it after the sale.
        ASSERT_NO_FATAL_FAILURE(cardreadertest::issueStoredValueCard(QStringLiteral("V001"), QStringLiteral("70")));
        // cwFlag = 1 is the state a transfer to the accounting package leaves behind. Setting it
        // directly gives the server its reason to refuse without any package.
        if (c.voucherMade)
            ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET cwFlag = 1 WHERE BillID = %1").arg(sale)));
        TfrmQueryFareCourse* j = openJournal();
        ASSERT_TRUE(j);
        const int row = rowOf(*j, sale);
        ASSERT_GT(row, 0);
        const QStringList shown = run(*j, "tbRed", row, {QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        ASSERT_GE(shown.size(), 2);
        // The closing count must appear exactly when the server accepted. Table and card are then
        // compared separately: both stay at 70 after a refusal and both return to 100 after the
        // reversal, so a card written before the server's answer would show up in the refused
        // case.
        EXPECT_EQ(shown[1].startsWith(QStringLiteral("共有1张单据红字反冲完毕")), !c.voucherMade) << shown.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(inBooks(), c.table);
        EXPECT_DOUBLE_EQ(cardreadertest::balanceOnCard(), c.card);
        delete j;
    }
}

} // namespace
