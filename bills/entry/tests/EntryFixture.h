#pragma once
// The account set the line-entry dialog tests run against: a fresh workstation folder, the
// in-process server logged in, message boxes answered through the test hooks, and the system
// options a test switched put back afterwards.
#include "forms/FormsSetup.h"
#include "core/login/SysParams.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <gtest/gtest.h>

namespace entrytest {

class EntryFixture : public testsupport::InProcessLogin {
protected:
    // Call with ASSERT_NO_FATAL_FAILURE from SetUp.
    void startEntry(const QString& accountSet, const QString& setName)
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(accountSet, setName));
        InstallMessageForms();
    }

    void TearDown() override
    {
        for (int n : options)
            SetSysOption(n, false);
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // A master record under the root; its SelfID.
    QString insert(const QString& table, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0) << error.toStdString();
        return id;
    }

    void option(int n, bool on = true)
    {
        SetSysOption(n, on);
        options << n;
    }

    QByteArray savedHome;
    QList<int> options;
};

} // namespace entrytest
