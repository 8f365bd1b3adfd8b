// The steps the bill windows share through the base form: the header edits' events.
#include "bills/framework/BaseBillForm.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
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

} // namespace
