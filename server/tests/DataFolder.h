#pragma once
// A data folder holding one new account set, for the tests that start their own server on it.
#include "server/core/Server.h"

#include <gtest/gtest.h>

namespace servertest {

// Creates the account set `set` in `dataDir`; the server that made it is gone on return.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void CreateSetFolder(const QString& dataDir, const QString& set)
{
    server::Server s(dataDir);
    QString err;
    ASSERT_TRUE(s.createAccountSet(set, set, &err)) << err.toStdString();
}

} // namespace servertest
