#pragma once
// A data folder holding one new account set, for the tests that start their own server on it.
#include "server/core/Server.h"
#include "tests/support/NewSetCopy.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace servertest {

// The nubo-server of the build whose CTest runs the test: the GCC build links the compiled test
// sources of the default build, and they start its server, not the one beside them.
inline QString NuboServer()
{
    return qEnvironmentVariable("YCB_NUBO_SERVER");
}

// Creates the account set `set` in `dataDir`; the server that made it is gone on return.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void CreateSetFolder(const QString& dataDir, const QString& set)
{
    QString err;
    ASSERT_TRUE(testsupport::CopyNewSet(dataDir, set, set, &err)) << err.toStdString();
}

} // namespace servertest
