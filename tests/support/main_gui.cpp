// Test entry for widget tests: a QApplication (the offscreen platform is set by CTest).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The process's own workstation folder: tests never touch the user's, and test binaries
    // running side by side never share a client ini (fixtures may set one of their own
    // and go back to YCB_TEST_HOME).
    QTemporaryDir home;
    qputenv("YCB_HOME", home.path().toUtf8());
    qputenv("YCB_TEST_HOME", home.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
