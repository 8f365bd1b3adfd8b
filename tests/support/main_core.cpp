// Test entry for non-GUI tests: a QCoreApplication so that Qt's event loop and sockets work.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The process's own workstation folder: tests never touch the user's, and test binaries
    // running side by side never share a client ini (fixtures may set one of their own
    // and go back to YCB_TEST_HOME).
    QTemporaryDir home;
    qputenv("YCB_HOME", home.path().toUtf8());
    qputenv("YCB_TEST_HOME", home.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
