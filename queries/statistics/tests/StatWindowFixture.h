#pragma once
// What the statistics window tests share: an in-process server with a logged-in workstation in a
// folder of its own, the main window with the menu targets, and the look-ups of the windows and
// grids the tests make.
#include "app/MenuTargets.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/FormsSetup.h"
#include "core/login/LoginContext.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/posting/tests/BillClient.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace statwindowtest {

class StatWindowFixture : public testsupport::InProcessLogin {
protected:
    // The workstation folder, the server with the account set and the login.
    void startWorkstation(const QString& title)
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, title));
        InstallMessageForms();
    }
    // The main window whose menus open the windows.
    void openMainWindow()
    {
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop();
    }
    // Every query window, the main window and the login go; the folder is given back.
    void stopWorkstation()
    {
        LoginContext().UserID = QStringLiteral("00000");
        for (const auto& w : windows<TfrmBaseQueryForm>())
            delete w.data();
        window.reset();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    template <class W>
    static QList<QPointer<W>> windows()
    {
        QList<QPointer<W>> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* x = qobject_cast<W*>(w))
                out << x;
        return out;
    }

    // The new visible window of class W that the menu item opened; null when none.
    template <class W>
    W* openItem(const char* item)
    {
        const auto before = windows<W>();
        QAction* a = window->FindItem(QLatin1String(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        for (const auto& w : windows<W>())
            if (!before.contains(w) && w->isVisible())
                return w;
        return nullptr;
    }

    static QString cell(TfrmBaseQueryForm& w, int col, int row) { return w.MainGrid->GetGridCell(col, row); }
    // The row whose column `col` reads `text`, -1 without one.
    static int rowWith(TfrmBaseQueryForm& w, int col, const QString& text)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (cell(w, col, r) == text)
                return r;
        return -1;
    }
    // Takes the row of the selection dialog whose name is `name` (Enter on it).
    static void chooseRow(TfrmSelectBasic& s, const QString& name)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(3, r) == name) {
                s.MainGrid->SetRow(r);
                QTest::keyClick(s.MainGrid, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
        s.reject();
    }
    // An operator "00001" holding only `rights` on this workstation.
    static void restrictRights(std::initializer_list<int> rights)
    {
        QString text(8000, QLatin1Char('0'));
        for (int f : rights)
            text[f * 7] = QLatin1Char('1');
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = text;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> window;
};

} // namespace statwindowtest
