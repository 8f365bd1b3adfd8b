#pragma once
// A fresh account set in its opening period, the client logged in through the in-process server
// on a fixed business date, with reads and writes of the set for the checks.
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "tests/support/InProcessLogin.h"

#include <QDate>

namespace admintest {

inline const QDate kToday(2026, 12, 15);

class OpeningSetTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0001"), QStringLiteral("汽修一店")));
        SetLoginDate(kToday);
        ASSERT_TRUE(LoadSysParams());
    }
    void TearDown() override
    {
        ClearSysParamCache();
        stopClient();
    }
    QString param(const char* name)
    {
        return scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = '%1'").arg(QLatin1String(name))).toString();
    }
    void exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
};

} // namespace admintest
