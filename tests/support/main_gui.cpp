// Test entry for widget tests: a QApplication (the offscreen platform is set by CTest).
#include <QApplication>
#include "TestHome.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before the application, so windows the application closes at its end still write
    // into it before it goes.
    const auto home = testsupport::makeTestHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
