#include "NewcomerDriver.h"

namespace newcomer {

namespace {

// The program run as ./run runs it; `login` answers its wizard, then `work` runs from the
// message loop once the main window has finished its start-up, and the program is closed.
void runProgram(NewcomerDriver& d, const Script& login, const std::function<void()>& work, const char* mode = nullptr)
{
    ScopedModalHook hook([&d](QDialog& dlg) { d.dialog(dlg); });
    d.main = nullptr;
    d.closing = false;
    d.scripts.push_back([&d, login, work](QDialog& dlg) {
        login(dlg);
        QTimer::singleShot(0, [&d, work] {
            d.main = d.mainWindow();
            // A program just started has its window active, as the desktop gives it.
            if (d.main && QGuiApplication::focusWindow() == nullptr) {
                d.main->activateWindow();
                QTest::qWaitForWindowActive(d.main);
            }
            work();
            d.closing = true;
            if (d.main)
                d.main->close();
            QApplication::quit();
        });
    });
    // The deployment mode, when given, is the second start parameter, after an empty first.
    QByteArray first("-"), second(mode ? mode : "");
    char name[] = "yichebao";
    char* argv[] = {name, first.data(), second.data(), nullptr};
    int argc = mode ? 3 : 1;
    yichebao_main(argc, argv);
    EXPECT_TRUE(d.main) << "the program ran";
    EXPECT_TRUE(d.scripts.empty());
}

} // namespace

void RunFromEmptyFolder(NewcomerDriver& d, const std::function<void()>& work, const char* mode)
{
    ASSERT_TRUE(d.home.isValid());
    qputenv("YCB_HOME", d.home.path().toUtf8());
    runProgram(d, d.wizard(true), work, mode);
}

void RunAgain(NewcomerDriver& d, const Script& login, const std::function<void()>& work)
{
    runProgram(d, login, work);
}

} // namespace newcomer
