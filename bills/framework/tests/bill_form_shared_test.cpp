// The steps the bill windows share through the base form: the header edits' events, the save
// before a print.
#include "bills/framework/BaseBillForm.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "core/login/SysParams.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QDir>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>

namespace {

// Records what the header-edit hooks are told; the key hook consumes Enter only.
class HeaderHookForm : public TfrmBaseBillForm {
public:
    QStringList calls;
    void HeaderEditEnter(QWidget* e) override { calls << QStringLiteral("enter ") + e->objectName(); }
    void HeaderEditExit(QWidget* e) override { calls << QStringLiteral("exit ") + e->objectName(); }
    void HeaderEditDblClick(QWidget* e) override { calls << QStringLiteral("dbl ") + e->objectName(); }
    bool HeaderEditKeyDown(QWidget* e, int key, Qt::KeyboardModifiers m) override
    {
        calls << QStringLiteral("key %1 %2 %3").arg(e->objectName()).arg(key).arg(int(m));
        return key == Qt::Key_Return;
    }
};

// Records the reloads InitBill is asked for.
class ReloadRecordingForm : public TfrmBaseBillForm {
public:
    QStringList reloads;
    void InitBill(int billType, int billId, QChar state) override
    {
        reloads << QStringLiteral("%1 %2 %3").arg(billType).arg(billId).arg(state);
    }
};

class BillFormSharedTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("shared"), QStringLiteral("单据")));
    }
    void TearDown() override
    {
        SetSysOption(46, false);
        SetSysOption(48, false);
        stopClient();
        qunsetenv("YCB_HOME");
    }
};

TEST_F(BillFormSharedTest, HeaderEditEventsReachTheHooksAndViewModeLeavesWithoutExit)
{
    HeaderHookForm form;
    auto* edit = new TExEdit(&form);
    edit->setObjectName(QStringLiteral("stock_edit"));
    auto* label = new QLabel(&form);

    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);

    form.OpenMode = QLatin1Char('E');
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &in, false));
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &out, false));
    EXPECT_TRUE(form.FilterHeaderEditEvent(edit, &dbl, false));
    EXPECT_TRUE(form.FilterHeaderEditEvent(edit, &enter, false));
    EXPECT_FALSE(form.FilterHeaderEditEvent(edit, &other, false));
    EXPECT_EQ(form.calls, (QStringList{QStringLiteral("enter stock_edit"), QStringLiteral("exit stock_edit"),
                                       QStringLiteral("dbl stock_edit"),
                                       QStringLiteral("key stock_edit %1 %2").arg(Qt::Key_Return).arg(int(Qt::ShiftModifier)),
                                       QStringLiteral("key stock_edit %1 0").arg(Qt::Key_A)}));

    // Viewing a stored bill: leaving an edit checks nothing, unless the window asks for it.
    form.calls.clear();
    form.OpenMode = QLatin1Char('I');
    form.FilterHeaderEditEvent(edit, &out, false);
    EXPECT_TRUE(form.calls.isEmpty());
    form.FilterHeaderEditEvent(edit, &out, true);
    EXPECT_EQ(form.calls, QStringList{QStringLiteral("exit stock_edit")});

    // Other widgets and the grid are not header edits.
    form.calls.clear();
    form.OpenMode = QLatin1Char('E');
    EXPECT_FALSE(form.FilterHeaderEditEvent(label, &dbl, false));
    if (form.MainGrid)
        EXPECT_FALSE(form.FilterHeaderEditEvent(form.MainGrid, &dbl, false));
    EXPECT_TRUE(form.calls.isEmpty());
}

TEST_F(BillFormSharedTest, SaveBeforePrintFollowsOptions46And48AndTheOpenMode)
{
    struct Case {
        bool opt46, opt48;
        QChar mode;
        int gridMode;
        bool saved;
        bool expectPrint;
        QString expectSave;  // "post", "draft" or empty when no save is asked
        QString expectReload;
    };
    const Case cases[] = {
        {false, false, QLatin1Char('E'), 2, true, true, QString(), QString()},
        {true, false, QLatin1Char('I'), 2, true, true, QString(), QString()},
        {true, false, QLatin1Char('E'), 1, true, true, QStringLiteral("post"), QString()},
        {true, true, QLatin1Char('E'), 2, true, true, QStringLiteral("post"), QStringLiteral("115 77 D")},
        {false, true, QLatin1Char('E'), 3, true, true, QStringLiteral("draft"), QStringLiteral("115 77 B")},
        {false, true, QLatin1Char('E'), 3, false, false, QStringLiteral("draft"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("46=%1 48=%2 mode=%3 grid=%4 saved=%5")
                         .arg(c.opt46).arg(c.opt48).arg(c.mode).arg(c.gridMode).arg(c.saved).toStdString());
        SetSysOption(46, c.opt46);
        SetSysOption(48, c.opt48);
        ReloadRecordingForm form;
        form.BillType = 115;
        form.OpenMode = c.mode;
        form.GridMode = c.gridMode;
        QString asked;
        const bool print = form.SaveBeforePrint(
            [&](bool post) {
                asked = post ? QStringLiteral("post") : QStringLiteral("draft");
                if (c.saved)
                    form.BillID = 77;
                return c.saved;
            },
            QLatin1Char('D'), QLatin1Char('B'));
        EXPECT_EQ(print, c.expectPrint);
        EXPECT_EQ(asked, c.expectSave);
        EXPECT_EQ(form.reloads.join(QLatin1Char('|')), c.expectReload);
        // The print names the stored bill.
        EXPECT_EQ(form.PrintPopupMenu->PrintIDInfo().BillID, c.saved && !c.expectSave.isEmpty() ? 77 : 0);
    }
}

TEST_F(BillFormSharedTest, ANewBillFollowsOnlyASuccessfulPrintThatSavedFirst)
{
    struct Case {
        bool opt46, opt48;
        QChar mode;
        bool succeeded;
        bool expectNew;
    };
    const Case cases[] = {
        {true, false, QLatin1Char('E'), true, true},  {false, true, QLatin1Char('E'), true, true},
        {false, false, QLatin1Char('E'), true, false}, {true, false, QLatin1Char('E'), false, false},
        {true, true, QLatin1Char('I'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("46=%1 48=%2 mode=%3 ok=%4").arg(c.opt46).arg(c.opt48).arg(c.mode).arg(c.succeeded).toStdString());
        SetSysOption(46, c.opt46);
        SetSysOption(48, c.opt48);
        ReloadRecordingForm form;
        form.BillType = 149;
        form.BillID = 12;
        form.OpenMode = c.mode;
        EXPECT_EQ(form.NewBillAfterSavedPrint(c.succeeded), c.expectNew);
        EXPECT_EQ(form.reloads, c.expectNew ? QStringList{QStringLiteral("149 0 B")} : QStringList{});
    }
}

} // namespace
