// Test entry for non-GUI tests: a QCoreApplication so that Qt's event loop and sockets work.
#include <QCoreApplication>
#include "TestHome.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Made before the application, so windows the application closes at its end still write
    // into it before it goes.
    const auto home = testsupport::makeTestHome();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
