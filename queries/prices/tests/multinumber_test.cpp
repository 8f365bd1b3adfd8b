// The partners' own goods codes from the main menu's 单商品多编号: choosing a partner, walking
// the classes, changing a code through 修改商品编号, copying the codes to another partner
// through 复制商品编号, the list window, and what offline work and missing choices refuse.
#include "app/MenuTargets.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/DataModule.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/uEditWareNumbers.h"
#include "queries/prices/uQueryBillMultiNumberManage.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a logged-in client, a main window, two partners and a small goods
// tree. The helpers drive the real windows and read the results back from the grid and the
// database.
class MultiNumberTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the variable belongs to the process and would otherwise still
        // point at this test's directory in later tests.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A fatal failure inside a helper only leaves that helper. The macro also ends SetUp, so
        // nothing below runs without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0093"), QStringLiteral("多编号")));
        InstallMessageForms();
        RegisterMenuTargets();
        dm->IsOnline = true;
        // The root holds the class 00001 with two goods and, beside it, the goods 00002. Both
        // kinds of row thus appear on the first level: one with NodeSum 2 that can be entered and
        // one with NodeSum 0 that is a goods.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "UPDATE AAAAAFT SET NodeSum = 2 WHERE SelfID = '00000';"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00001', '00000', 'C1', '机油类', 2, 1);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, UnitName0, Standard) VALUES "
            "('0000100001', '00001', 'P1', '机油', 0, 2, '桶', '4L'), ('0000100002', '00001', 'P2', '滤芯', 0, 2, '个', ''), "
            "('00002', '00000', 'P3', '轮胎', 0, 1, '条', '');"
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName) VALUES ('00031', '00000', 'K1', '福州车行'), "
            "('00032', '00000', 'K2', '厦门车行');")));
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        // Stopped so that no tick of it can run between the steps of a test.
        window->Timer1->stop();
    }

    void TearDown() override
    {
        // Guarded pointers, since deleting one window may take another with it. Such an entry
        // turns null, and deleting null does nothing.
        QList<QPointer<TfrmQueryBillMultiNumberManage>> open;
        for (TfrmQueryBillMultiNumberManage* w : windows())
            open << w;
        for (const QPointer<TfrmQueryBillMultiNumberManage>& w : open)
            delete w.data();
        // The main window goes after the code windows and before the client stops, so none of them
        // outlives the login.
        window.reset();
        stopClient();
        // qgetenv gives an empty array for an unset variable too; in that case the home falls back
        // to the one named by YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Searches all widgets of the application because the windows are opened by menu and toolbar
    // actions, which hand back no pointer. Hidden windows are found as well.
    static QList<TfrmQueryBillMultiNumberManage*> windows()
    {
        QList<TfrmQueryBillMultiNumberManage*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* m = qobject_cast<TfrmQueryBillMultiNumberManage*>(w))
                out << m;
        return out;
    }

    // Expects exactly one such window afterwards, so call it once per test and before the list
    // window is opened. Gives null when the item or the window is missing; callers assert on that.
    TfrmQueryBillMultiNumberManage* openFromMenu()
    {
        QAction* item = window->FindItem(QStringLiteral("menu_bz_204"));
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        item->trigger();
        const auto open = windows();
        EXPECT_EQ(open.size(), 1);
        return open.value(0);
    }

    // The picker answers with the partner `id`.
    static ScopedModalHook partnerPick(const QString& id)
    {
        // `id` is captured by value because the hook runs after this function has returned. The
        // caller must keep the returned hook in scope while it clicks the button that opens the
        // picker.
        return ScopedModalHook([id](QDialog& d) {
            auto* pick = dynamic_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(pick) << d.metaObject()->className();
            ycb::TBaseRecord rec;
            rec.SelfID = id;
            // Knows two partners: any id other than 00031 gets the second name.
            rec.LongName = id == QLatin1String("00031") ? QStringLiteral("福州车行") : QStringLiteral("厦门车行");
            pick->Picked = {rec};
            pick->Chosen = true;
            pick->accept();
        });
    }

    // Row number cell|code|name of the rows listed.
    static QStringList rows(const TfrmQueryBillMultiNumberManage& w)
    {
        QStringList out;
        // Stops at the first row without a number, as the grid is padded with blank rows: with two
        // rows listed its row count is 28.
        for (int r = 1; r < w.MainGrid->RowCount() && !w.MainGrid->Cells(0, r).isEmpty(); ++r)
            out << w.MainGrid->Cells(0, r) + QLatin1Char('|') + w.MainGrid->Cells(1, r) + QLatin1Char('|') + w.MainGrid->Cells(2, r);
        return out;
    }

    static void key(TfrmQueryBillMultiNumberManage& w, int row, Qt::Key k)
    {
        // The handler is called directly and acts on the current row, so the row has to be set
        // first. No focus or event delivery is involved.
        w.MainGrid->SetRow(row);
        int code = k;
        w.MainGridKeyDown(code);
    }

    QStringList stored()
    {
        QStringList out;
        // Read from the table rather than the window, so that a change which is only displayed
        // does not pass. The sort makes the expected lists independent of the order of insertion.
        store::Stmt q(db->handle(), QStringLiteral("SELECT ClientID, WareID, CodeName FROM AAAAAFV WHERE MultiMode = 1 ORDER BY ClientID, WareID"));
        while (q.step())
            out << q.text(0) + QLatin1Char('/') + q.text(1) + QLatin1Char('=') + q.text(2);
        return out;
    }

    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> window;
};

// One continuous walk in which each step starts from the state the previous one left, so the
// blocks cannot be reordered.
TEST_F(MultiNumberTest, APartnersCodeIsChangedWhileWalkingTheClasses)
{
    TfrmQueryBillMultiNumberManage* w = openFromMenu();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("单商品多编号管理"));
    EXPECT_EQ(w->MainGrid->ColCount(), 7);
    EXPECT_EQ(w->MainGrid->Cells(1, 0), QStringLiteral("商品编号"));
    EXPECT_TRUE(rows(*w).isEmpty()) << "no goods before a partner is chosen";
    {
        ScopedMessageAnswers answers;
        w->ToolItem(QStringLiteral("tbCopy"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请选取择客户")});
    }
    {
        // The hook must exist before the click, because the click returns only after the modal
        // picker has closed.
        ScopedModalHook pick = partnerPick(QStringLiteral("00031"));
        w->btnClient->click();
    }
    EXPECT_EQ(w->edtClient->text(), QStringLiteral("福州车行"));
    // The arrow after the number marks a row that has rows below it. The goods directly under the
    // root has none.
    EXPECT_EQ(rows(*w), (QStringList{"1 ↓|C1|机油类", "2|P3|轮胎"}));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    // Enter on the class row goes down one level, where the numbering starts again at 1.
    key(*w, 1, Qt::Key_Return);
    EXPECT_EQ(rows(*w), (QStringList{"1|P1|机油", "2|P2|滤芯"}));
    EXPECT_EQ(w->MainGrid->Cells(5, 1), QStringLiteral("桶"));

    // 修改 with the code unchanged asks first; cancel keeps the dialog, 退   出 stores nothing.
    w->MainGrid->SetRow(1);
    {
        // Runs while the trigger below is still waiting in the modal dialog. The message box
        // raised by 修改 is answered by the scope nested inside.
        ScopedModalHook hook([](QDialog& d) {
            auto* e = qobject_cast<TfrmEditModifyWareNumber*>(&d);
            ASSERT_TRUE(e) << d.metaObject()->className();
            EXPECT_EQ(e->editClientInfo->text(), QStringLiteral("福州车行"));
            EXPECT_EQ(e->edtWareInfo->text(), QStringLiteral("机油"));
            EXPECT_EQ(e->edtPCode->text(), QStringLiteral("P1"));
            // With no code stored for this partner, the new code starts out as the goods' own
            // code.
            EXPECT_EQ(e->editNewCode->text(), QStringLiteral("P1"));
            EXPECT_FALSE(e->edtPCode->isEnabled());
            ScopedMessageAnswers answers({QStringLiteral("mycancel")});
            e->bbYes->click();
            EXPECT_EQ(answers.texts(),
                      QStringList{QStringLiteral("新商品编号和原商品编号相同，你没有必要修改，你确定要保存修改吗？")});
            EXPECT_TRUE(e->isVisible());
            e->bbExit->click();
        });
        w->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    // Neither the cancelled question nor leaving the dialog may have written a row.
    EXPECT_TRUE(stored().isEmpty());
    // Enter on a goods row opens the same dialog; the new code shows after the reload.
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* e = qobject_cast<TfrmEditModifyWareNumber*>(&d);
            ASSERT_TRUE(e) << d.metaObject()->className();
            e->editNewCode->setText(QStringLiteral("FZ-OIL"));
            e->bbYes->click();
        });
        key(*w, 1, Qt::Key_Return);
    }
    // The entry is keyed by partner and goods; the goods' own code P1 is not overwritten, as the
    // next dialog shows.
    EXPECT_EQ(stored(), QStringList{"00031/0000100001=FZ-OIL"});
    EXPECT_EQ(rows(*w), (QStringList{"1|FZ-OIL|机油", "2|P2|滤芯"}));
    // The own code stays the old code of a second change.
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* e = qobject_cast<TfrmEditModifyWareNumber*>(&d);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->edtPCode->text(), QStringLiteral("P1"));
            EXPECT_EQ(e->editNewCode->text(), QStringLiteral("FZ-OIL"));
            e->bbExit->click();
        });
        key(*w, 1, Qt::Key_Return);
    }
    // Esc goes up to the root; Esc at the root reloads it.
    key(*w, 1, Qt::Key_Escape);
    EXPECT_EQ(rows(*w), (QStringList{"1 ↓|C1|机油类", "2|P3|轮胎"}));
    key(*w, 2, Qt::Key_Escape);
    EXPECT_EQ(rows(*w), (QStringList{"1 ↓|C1|机油类", "2|P3|轮胎"}));
    // 修改 follows the selected row: off below the listed rows.
    bool canSelect = true;
    // Calls the grid's selection handler directly with column 1 and row 5. Two rows are listed, so
    // row 5 is blank.
    w->MainGrid->OnSelectCell(w->MainGrid, 1, 5, canSelect);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
    w->MainGrid->OnSelectCell(w->MainGrid, 1, 2, canSelect);
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());

    // 列表: every goods of the partner, nothing to change.
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    // The list is a second window of the same class, so it is recognised as the one that is not
    // `w`.
    TfrmQueryBillMultiNumberManage* list = nullptr;
    for (TfrmQueryBillMultiNumberManage* m : windows())
        if (m != w)
            list = m;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("单商品多编号列表"));
    // The levels are flattened: the class C1 is left out and the numbering runs through all three
    // goods. Goods without a code for this partner show their own.
    EXPECT_EQ(rows(*list), (QStringList{"1|FZ-OIL|机油", "2|P2|滤芯", "3|P3|轮胎"}));
    EXPECT_FALSE(list->edtClient->isEnabled());
    EXPECT_FALSE(list->ToolItem(QStringLiteral("tbEdit"))->isVisible());
    EXPECT_FALSE(list->ToolItem(QStringLiteral("tbList"))->isVisible());
    key(*list, 1, Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList{"00031/0000100001=FZ-OIL"});
}

TEST_F(MultiNumberTest, CopyReplacesTheOtherPartnersCodesAndRefusesItself)
{
    // The two partners have codes for different goods. A copy that merely merged would leave
    // XM-TYRE in place and fail the last check.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFV (MultiMode, WareID, CodeName, ClientID) VALUES "
                                        "(1, '0000100001', 'FZ-OIL', '00031'), (1, '00002', 'XM-TYRE', '00032');")));
    TfrmQueryBillMultiNumberManage* w = openFromMenu();
    ASSERT_TRUE(w);
    {
        ScopedModalHook pick = partnerPick(QStringLiteral("00031"));
        w->btnClient->click();
    }
    int shown = 0;
    // Stays in force for the whole copy dialog. The picker opened from it is answered by the inner
    // hook, so `shown` must end at 1.
    ScopedModalHook hook([&](QDialog& d) {
        auto* c = qobject_cast<TfrmEditWareMultiNumberCopy*>(&d);
        ASSERT_TRUE(c) << d.metaObject()->className();
        ++shown;
        EXPECT_TRUE(c->memo->toPlainText().startsWith(QStringLiteral("复制商品编号把当前客户的所有自定义商品编号复")));
        {
            ScopedMessageAnswers answers;
            c->bbYes->click();
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请选取择客户")});
        }
        // The order matters: the partner itself is refused first and the dialog has to stay open
        // for the second choice, whose success closes it.
        for (const char* target : {"00031", "00032"}) {
            {
                ScopedModalHook pick = partnerPick(QLatin1String(target));
                c->btnClient->click();
            }
            // Created anew in each round, so the expected list holds just the message of this
            // attempt.
            ScopedMessageAnswers answers;
            c->bbYes->click();
            EXPECT_EQ(answers.texts(), QStringList{QLatin1String(target) == QLatin1String("00031")
                                                       ? QStringLiteral("复制客户和被复制单位相同，请重新选择客户。")
                                                       : QStringLiteral("商品编号复制成功")});
        }
        EXPECT_FALSE(c->isVisible());
    });
    w->ToolItem(QStringLiteral("tbCopy"))->trigger();
    // Guards against a dialog that did not open, in which case the checks inside the hook would be
    // skipped silently.
    EXPECT_EQ(shown, 1);
    // The target's own code of 00002 went: the copy replaces.
    EXPECT_EQ(stored(), (QStringList{"00031/0000100001=FZ-OIL", "00032/0000100001=FZ-OIL"}));
}

TEST_F(MultiNumberTest, OfflineNothingCanBeChangedOrCopied)
{
    // Set before the window opens, because SetUp has switched the client online.
    dm->IsOnline = false;
    TfrmQueryBillMultiNumberManage* w = openFromMenu();
    ASSERT_TRUE(w);
    {
        ScopedModalHook pick = partnerPick(QStringLiteral("00031"));
        w->btnClient->click();
    }
    // Browsing still works offline; it is changing and copying that are off.
    EXPECT_FALSE(rows(*w).isEmpty());
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbCopy"))->isEnabled());
    bool canSelect = true;
    // Row 2 is a goods row, and selecting it online turns 修改 on. Offline the selection must not
    // bring the button back.
    w->MainGrid->OnSelectCell(w->MainGrid, 1, 2, canSelect);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
    // Enter on a goods row opens no dialog either.
    ScopedModalHook none([](QDialog& d) { ADD_FAILURE() << d.metaObject()->className(); });
    // Row 2 is used because row 1 is the class, where Enter would go down a level instead of
    // asking for the edit dialog.
    key(*w, 2, Qt::Key_Return);
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
