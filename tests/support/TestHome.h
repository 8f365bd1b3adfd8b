// The workstation folder of a test process.
#pragma once

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// The process's own workstation folder: tests never touch the user's, and test binaries running
// side by side never share a client ini (fixtures may set one of their own and go back to
// YCB_TEST_HOME). A child process that a test starts (and may kill) works in its parent's
// folder, so a killed child leaves no folder behind.
inline std::unique_ptr<QTemporaryDir> makeTestHome()
{
    if (!qEnvironmentVariableIsEmpty("YCB_TEST_HOME"))
        return nullptr;
    auto home = std::make_unique<QTemporaryDir>();
    qputenv("YCB_HOME", home->path().toUtf8());
    qputenv("YCB_TEST_HOME", home->path().toUtf8());
    return home;
}

} // namespace testsupport
