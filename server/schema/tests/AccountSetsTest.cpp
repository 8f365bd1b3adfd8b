/*
 * Runs the account-set operations (create, back up, restore, delete) against a real store in a
 * temporary folder and checks the returned code together with the files and rows left behind. Each
 * test builds its own Server, so nothing carries over between tests, but within a test the steps
 * build on each other: a backup must exist before it can be restored, and the order of opening and
 * closing decides whether a set counts as in use. Refusals are checked as closely as successes,
 * including that a refused call leaves no file.
 */
#include "server/schema/AccountSets.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Member order matters: the folder is created before the store that works in it and, as members
// are destroyed in reverse, removed after it.
struct Server {
    QTemporaryDir dir;
    // The three functions are the store's link to the schema code: one for the master list, one
    // for a new set, one for a set that may be of an older version.
    store::Store store{dir.path(), {schema::initCatalogue, schema::initAccountSet, schema::upgradeAccountSet}};
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed init
    // is recorded and the test goes on.
    Server()
    {
        QString err;
        EXPECT_TRUE(store.init(&err)) << err.toStdString();
    }
    QString path(const QString& rel) const { return QDir(store.dataDir()).filePath(rel); }
    // Opens the set for this one query and lets go of it on return, so that a count does not keep
    // the set in use for a later delete or restore. A set that fails to open gives -1, which no
    // expected count equals.
    int count(const QString& name, const QString& sql)
    {
        QString err;
        auto db = store.open(name, &err);
        EXPECT_TRUE(db) << err.toStdString();
        return db ? store::scalar(db->handle(), sql).toInt() : -1;
    }
    // deleteAccountSet takes the catalogue's ID, not the name, so it is read straight from
    // master.db. An unknown name gives 0.
    qint64 idOf(const QString& name)
    {
        auto master = store::Db::open(path(QStringLiteral("master.db")), nullptr);
        return store::scalar(master->handle(), QStringLiteral("SELECT ID FROM TovraDataBaseQX WHERE DBName = ?"), {name})
            .toLongLong();
    }
};

} // namespace

TEST(AccountSetFiles, CreateRefusesTakenAndUnsafeNames)
{
    Server s;
    QString err;
    EXPECT_EQ(schema::createAccountSet(s.store, QStringLiteral("汽修账套"), QStringLiteral("汽修"), &err), schema::kSetOk)
        << err.toStdString();
    EXPECT_TRUE(QFile::exists(s.path(QStringLiteral("汽修账套.db"))));
    EXPECT_EQ(s.count(QStringLiteral("汽修账套"), QStringLiteral("SELECT COUNT(*) FROM AAAAACV")), 1);
    // Only the name that is already taken answers kSetExists. Names with path parts, and master,
    // whose file would be the catalogue's own master.db, answer kSetFailed.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"汽修账套", schema::kSetExists}, {"../outside", schema::kSetFailed}, {"a/b", schema::kSetFailed},
        {"a\\b", schema::kSetFailed},     {"master", schema::kSetFailed},     {"", schema::kSetFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema::createAccountSet(s.store, QString::fromUtf8(c.name), QString(), &err), c.code) << c.name;
    EXPECT_FALSE(QFile::exists(s.dir.path() + QStringLiteral("/../outside.db")));
}

TEST(AccountSetFiles, BackupRestoredUnderANewNameHasTheSameRows)
{
    Server s;
    QString err;
    ASSERT_EQ(schema::createAccountSet(s.store, QStringLiteral("Demo2"), QString(), &err), schema::kSetOk);
    {
        // The block keeps this handle open during the first backup and releases it before the set
        // is used further.
        auto db = s.store.open(QStringLiteral("Demo2"), &err);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, LongName) VALUES('00001', '00000', "
                                            "'机油'); INSERT INTO AAAAABG(BillType) VALUES(112)"),
                             &err));
        // Backed up while the set is open: the copy sees the committed rows.
        EXPECT_EQ(schema::backupAccountSet(s.store, QStringLiteral("Demo2"), QStringLiteral("DEL_Demo2_20261214"),
                                           QStringLiteral("Backup"), &err),
                  schema::kSetOk)
            << err.toStdString();
    }
    // A backup name already in use answers kSetMissing here, not kSetExists, and callers have to
    // expect that code.
    EXPECT_EQ(schema::backupAccountSet(s.store, QStringLiteral("Demo2"), QStringLiteral("DEL_Demo2_20261214"),
                                       QStringLiteral("Backup"), &err),
              schema::kSetMissing)
        << "a backup of that name exists";
    EXPECT_EQ(schema::backupAccountSet(s.store, QStringLiteral("Demo2"), QStringLiteral("../x"), QStringLiteral("Backup"), &err),
              schema::kSetFailed);
    EXPECT_EQ(schema::backupAccountSet(s.store, QStringLiteral("Nope"), QStringLiteral("n.DB"), QStringLiteral("Backup"), &err),
              schema::kSetFailed);

    // The list is asked for by this full path, while backing up and deleting take the folder's
    // short name.
    const QString folder = schema::backupFolderPath(s.store, QStringLiteral("Backup"));
    const QByteArray list = schema::listBackups(s.store, folder);
    EXPECT_TRUE(list.startsWith("DEL_Demo2_20261214|")) << list.constData();
    // One backup exists, since the refused calls above added none, and a single entry comes
    // without a line break.
    EXPECT_EQ(list.count("\r\n"), 0);
    EXPECT_TRUE(schema::listBackups(s.store, QStringLiteral("/")).isEmpty()) << "folders outside the data are not listed";

    // The client names the file with the separators of its own platform.
    QString clientPath = folder + QStringLiteral("\\DEL_Demo2_20261214");
    // The path has a backslash before the name and no file extension; the restore has to find the
    // file all the same.
    ASSERT_EQ(schema::restoreAccountSet(s.store, QStringLiteral("Demo3"), clientPath, QStringLiteral("恢复"), &err),
              schema::kSetOk)
        << err.toStdString();
    EXPECT_EQ(s.count(QStringLiteral("Demo3"), QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE LongName = '机油'")), 1);
    EXPECT_EQ(s.count(QStringLiteral("Demo3"), QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 1);
    // Equal totals show that the copy has no rows more or fewer than its source, seeded ones
    // included.
    EXPECT_EQ(s.count(QStringLiteral("Demo3"), QStringLiteral("SELECT COUNT(*) FROM AAAAAFT")),
              s.count(QStringLiteral("Demo2"), QStringLiteral("SELECT COUNT(*) FROM AAAAAFT")));

    // Each case spoils one thing about a restore that would otherwise work. A file outside the
    // data folder answers the same as one that does not exist, and master.db shows that being a
    // readable database in the right place is not enough.
    const struct {
        const char* what;
        QString name, path;
        int code;
    } cases[] = {
        {"name taken", QStringLiteral("Demo3"), clientPath, schema::kSetExists},
        {"no such file", QStringLiteral("Demo4"), folder + QStringLiteral("/missing.DB"), schema::kSetMissing},
        {"outside the data folder", QStringLiteral("Demo4"), QStringLiteral("/etc/hostname"), schema::kSetMissing},
        {"path in the name", QStringLiteral("../Demo4"), clientPath, schema::kSetFailed},
        {"not an account set", QStringLiteral("Demo4"), s.path(QStringLiteral("master.db")), schema::kSetFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema::restoreAccountSet(s.store, c.name, c.path, QString(), &err), c.code) << c.what;
    // Four of the cases aimed at the name Demo4; none may leave a half-made set behind.
    EXPECT_FALSE(QFile::exists(s.path(QStringLiteral("Demo4.db"))));

    EXPECT_EQ(schema::deleteBackup(s.store, QStringLiteral("DEL_Demo2_20261214"), QStringLiteral("Backup"), &err), schema::kSetOk);
    // The second delete shows that the first one really removed the file.
    EXPECT_EQ(schema::deleteBackup(s.store, QStringLiteral("DEL_Demo2_20261214"), QStringLiteral("Backup"), &err),
              schema::kSetMissing);
    EXPECT_TRUE(schema::listBackups(s.store, folder).isEmpty());
}

TEST(AccountSetFiles, OpenSetIsNeitherDeletedNorRestoredOver)
{
    Server s;
    QString err;
    ASSERT_EQ(schema::createAccountSet(s.store, QStringLiteral("A"), QString(), &err), schema::kSetOk);
    ASSERT_EQ(schema::backupAccountSet(s.store, QStringLiteral("A"), QStringLiteral("a.DB"), QStringLiteral("Backup"), &err),
              schema::kSetOk);
    const QString backup = schema::backupFolderPath(s.store, QStringLiteral("Backup")) + QStringLiteral("/a.DB");
    // Looked up while the set is still listed; the calls after the deletion need the same ID.
    const qint64 id = s.idOf(QStringLiteral("A"));
    {
        auto db = s.store.open(QStringLiteral("A"), &err); // another session works in it
        ASSERT_TRUE(db);
        EXPECT_EQ(schema::deleteAccountSet(s.store, id, &err), schema::kSetInUse);
        // The name is taken as well, but being open is reported first: kSetInUse here, where the
        // closed set Demo3 above gave kSetExists.
        EXPECT_EQ(schema::restoreAccountSet(s.store, QStringLiteral("A"), backup, QString(), &err), schema::kSetInUse);
    }
    // The second way for a set to be in use: noted by name, with no handle open in this test any
    // more.
    schema::noteAccountSetOpened(QStringLiteral("a"));
    EXPECT_EQ(schema::deleteAccountSet(s.store, id, &err), schema::kSetInUse) << "names are matched without case";
    // Closing under "A" must cancel what was noted as "a", or the delete that follows would be
    // refused too.
    schema::noteAccountSetClosed(QStringLiteral("A"));

    EXPECT_EQ(schema::deleteAccountSet(s.store, id, &err), schema::kSetOk) << err.toStdString();
    // File and catalogue entry both have to go, and the repeated delete then finds no such ID.
    EXPECT_FALSE(QFile::exists(s.path(QStringLiteral("A.db"))));
    EXPECT_FALSE(s.store.exists(QStringLiteral("A")));
    EXPECT_EQ(schema::deleteAccountSet(s.store, id, &err), schema::kSetMissing);
    // The deleted set comes back from its backup.
    EXPECT_EQ(schema::restoreAccountSet(s.store, QStringLiteral("A"), backup, QString(), &err), schema::kSetOk)
        << err.toStdString();
}

TEST(AccountSetFiles, RestoredOlderBackupIsBroughtToTheCurrentSchema)
{
    Server s;
    QString err;
    // No backup was made through the schema functions here, so the folder has to be created by
    // hand.
    QDir().mkpath(s.path(QStringLiteral("Backup")));
    {
        // Builds an old set directly as a file in the backup folder, stopped after step 1. The
        // block closes it before the restore reads it.
        auto old = store::Db::open(s.path(QStringLiteral("Backup/old.DB")), &err);
        ASSERT_TRUE(schema::applyMigrations(*old, schema::migrations(), 1, &err)) << err.toStdString();
    }
    ASSERT_EQ(schema::restoreAccountSet(s.store, QStringLiteral("Old"), s.path(QStringLiteral("Backup/old.DB")), QString(), &err),
              schema::kSetOk)
        << err.toStdString();
    auto db = s.store.open(QStringLiteral("Old"), &err);
    ASSERT_TRUE(db);
    // Checked after restoring and opening; which of the two did the upgrade is left open by this
    // test.
    EXPECT_EQ(schema::schemaLevel(*db), schema::migrations().last().number);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'TabVersion'")).toString(),
              QString::fromLatin1(schema::kTabVersion));
}
