// Backups through the real server: when the automatic backup is due, which old files go, the
// name clash of two backups on one day, and who may back up what.
#include "admin/DataBaseAutoBak.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the backup functions as a logged-in client and judges them by the files in the Backup
// folder and the stored date of the last backup. The time of day comes from a clock the fixture
// sets, and the login date is fixed as well, so due dates, file ages and file names come out the
// same on each run. setParams puts settings straight into the parameter cache, while setLastBackup
// goes through SetSysParam.
const QString kSet = QStringLiteral("TovraQX0001");
// The clock, the login date, the ages of the files and the expected names are all derived from
// this one day.
const QDate kToday(2026, 12, 15);

class BackupTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("汽修一店")));
        SetAccountDBCaption(QStringLiteral("汽修一店"));
        SetLoginDate(kToday);
        setClock(QTime(9, 30));
        ClearSysParamCache();
    }
    void TearDown() override
    {
        // The clock and the parameter cache live outside the fixture, so both are reset here or
        // the next test would inherit them.
        SetBackupClock({});
        ClearSysParamCache();
        stopClient();
    }

    void setClock(QTime t)
    {
        const QDateTime at(kToday, t);
        // The time is captured by value, because the lambda is called after this function has
        // returned.
        SetBackupClock([at] { return at; });
    }
    void setParams(const QList<QPair<QString, QString>>& params)
    {
        // Entries are stored by index from 0, so without clearing first a shorter list would leave
        // the tail of a longer one in place.
        ClearSysParamCache();
        for (int i = 0; i < params.size(); ++i)
            SetSysParamEntry(i, params[i].first, params[i].second);
    }
    QString backupDir() const { return dir.filePath(QStringLiteral("Backup")); }
    // Sorted by name, so lists can be compared directly; a folder that does not exist gives an
    // empty list.
    QStringList backups() const { return QDir(backupDir()).entryList(QDir::Files, QDir::Name); }
    QString lastBackup() { return FetchSysParam(QStringLiteral("LastBakupDate")).toString(); }
    void setLastBackup(const QString& date)
    {
        ASSERT_EQ(SetSysParam(QStringLiteral("LastBakupDate"), date, QStringLiteral("上次备份时间")), 0);
    }
    void makeFile(const QString& name, int daysOld)
    {
        QDir().mkpath(backupDir());
        QFile f(QDir(backupDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The byte must be written out before the time is set, otherwise the write at closing
        // would give the file a fresh modification time.
        f.flush();
        // The time is 09:00, half an hour before the fixture's clock: a file made 30 days old is
        // past 30 full days, and one of 29 days is not.
        f.setFileTime(QDateTime(kToday.addDays(-daysOld), QTime(9, 0)), QFileDevice::FileModificationTime);
    }
};

TEST_F(BackupTest, AutomaticBackupRunsOnlyWhenDue)
{
    const struct {
        const char* what;
        QString every, earliest;
        QTime at;
        int lastDaysAgo; // 999: never backed up
        bool runs;
        QDate lastAfter;
    } cases[] = {
        {"six of seven days", "7", "", {9, 30}, 6, false, kToday.addDays(-6)},
        {"seven of seven days", "7", "", {9, 30}, 7, true, kToday},
        {"never backed up", "7", "", {9, 30}, 999, true, kToday},
        {"last backup in the future", "7", "", {9, 30}, -3, false, kToday},
        {"automatic backup off", "0", "", {9, 30}, 999, false, {}},
        {"before the time of day", "1", "18:00", {17, 59}, 999, false, {}},
        {"at the time of day", "1", "18:00", {18, 0}, 999, true, kToday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without files, so the count below is that of its own run.
        QDir(backupDir()).removeRecursively();
        setParams({{"AutoBackupDay", c.every}, {"AutoBackupTime", c.earliest}});
        setClock(c.at);
        // A negative number puts the last backup ahead: -3 stores 18 December. That case runs no
        // backup, yet the stored date is expected to come back as 15 December, so a wrong future
        // date cannot hold backups off.
        ASSERT_NO_FATAL_FAILURE(setLastBackup(c.lastDaysAgo == 999 ? QString() : kToday.addDays(-c.lastDaysAgo).toString(Qt::ISODate)));
        ScopedMessageAnswers answers;
        EXPECT_EQ(RunAutoBackup(), c.runs);
        // The automatic backup puts up no message box, whether it runs or not.
        EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(backups().size(), c.runs ? 1 : 0);
        // The name ends in date and time of day, so the 18:00 case expects 202612151800 in place
        // of 202612150930.
        if (c.runs)
            EXPECT_EQ(backups().value(0), QStringLiteral("汽修一店202612150930.DB").replace(QStringLiteral("0930"),
                                                                                      c.at.toString(QStringLiteral("hhmm"))));
        // An empty stored date parses to an invalid QDate, which equals the default one in the
        // rows where nothing was ever backed up.
        EXPECT_EQ(QDate::fromString(lastBackup(), Qt::ISODate), c.lastAfter);
    }
}

TEST_F(BackupTest, BackupIsARealCopyOfTheAccountSet)
{
    ASSERT_TRUE(RunBackup());
    ASSERT_EQ(backups().size(), 1);
    QString error;
    // The file is opened as a database by itself. SQLite's integrity check tells that its
    // structure is whole, and the row count of AAAAACV that it holds the same data as the live
    // set.
    auto copy = store::Db::open(QDir(backupDir()).filePath(backups().first()), &error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_EQ(store::scalar(copy->handle(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(store::scalar(copy->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAACV")).toInt(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACV")).toInt());
    // A backup started by hand records its date too, so it also puts off the next automatic one.
    EXPECT_EQ(lastBackup(), QStringLiteral("2026-12-15"));
}

TEST_F(BackupTest, OldBackupsGoByAgeAndOnlyDbFiles)
{
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("old.db"), 40));
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("old.bak"), 40));
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("period20261001"), 40));
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("recent.DB"), 29));
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("limit.DB"), 30));
    setParams({{"AutoDelBackupDay", "30"}});
    EXPECT_TRUE(RemoveOldBackups());
    // With a limit of 30 days the file of exactly 30 days goes and the one of 29 stays. The
    // extension matches in either case, while old.bak and the name without an extension stay in
    // spite of their 40 days.
    EXPECT_EQ(backups(), (QStringList{"old.bak", "period20261001", "recent.DB"}));

    // Zero switches the deletion off, so even a file of 400 days stays.
    setParams({{"AutoDelBackupDay", "0"}});
    ASSERT_NO_FATAL_FAILURE(makeFile(QStringLiteral("ancient.DB"), 400));
    EXPECT_TRUE(RemoveOldBackups());
    EXPECT_TRUE(backups().contains(QStringLiteral("ancient.DB")));
}

TEST_F(BackupTest, TwoBackupsBeforePeriodWorkOnOneDayClash)
{
    // This name holds the date but no time and no extension, so a second backup on the same day
    // gets the same name.
    EXPECT_TRUE(BackupBeforePeriodWork());
    // Named after the session's login date (the fixture's), not the machine's.
    EXPECT_EQ(backups(), QStringList{QStringLiteral("汽修一店") + kToday.toString(QStringLiteral("yyyyMMdd"))});
    ScopedMessageAnswers answers;
    EXPECT_FALSE(BackupBeforePeriodWork());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("服务器上存在同名的备份文件！\n\r请对原备份文件更名或删除该备份文件！"));
}

TEST_F(BackupTest, OperatorBacksUpOnlyTheOwnAccountSet)
{
    db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00007', '00000', '07', '小王')"));
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES('00007', ?, '', '')"));
    // The row holds the hash, while the login below passes the plain password.
    op.bindAll({store::hashPassword(QStringLiteral("pw"))});
    op.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00007"), QStringLiteral("pw")), 0);
    // The operator's own backup works and leaves the one file that the calls below aim at.
    ASSERT_TRUE(RunBackup());
    // Calls the server function directly, past the client's backup functions, so the refusal must
    // come from the server.
    const auto call = [](const QString& database, const QString& file) {
        return CallServer(1216, {QStringLiteral("QX"), database, file, QStringLiteral("Backup"), QString(), 0});
    };
    EXPECT_THROW(call(QStringLiteral("[#Delete#]"), backups().first()), ServerCallError);
    EXPECT_THROW(call(QStringLiteral("master"), QStringLiteral("x.DB")), ServerCallError);
    // Still one file: the first call deleted nothing and the second added nothing.
    EXPECT_EQ(backups().size(), 1);
}

} // namespace
