#include "NewcomerDriver.h"

namespace newcomer {

void RunFromEmptyFolder(NewcomerDriver& d, const std::function<void()>& work)
{
    ASSERT_TRUE(d.home.isValid());
    qputenv("YCB_HOME", d.home.path().toUtf8());
    ScopedModalHook hook([&d](QDialog& dlg) { d.dialog(dlg); });
    d.scripts.push_back([&d, work](QDialog& dlg) {
        d.wizard(true)(dlg);
        QTimer::singleShot(0, [&d, work] {
            d.main = d.mainWindow();
            work();
            d.closing = true;
            if (d.main)
                d.main->close();
            QApplication::quit();
        });
    });
    char name[] = "yichebao";
    char* argv[] = {name, nullptr};
    int argc = 1;
    yichebao_main(argc, argv);
    EXPECT_TRUE(d.main) << "the program ran";
    EXPECT_TRUE(d.scripts.empty());
}

} // namespace newcomer
