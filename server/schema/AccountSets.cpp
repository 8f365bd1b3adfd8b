/*
 * Creates, deletes, backs up, restores and lists account sets, each one a SQLite file in the data
 * folder with a row of TovraDataBaseQX in master.db. Names are checked before they become paths,
 * and the outcome is a kSet code with the text in `error`. Backup and restore both copy through
 * copyDatabase; a backup carries its set's name in an extra table, which listBackups reads through
 * backupOrigin and a restore drops. Delete and restore first ask isAccountSetInUse, which joins a
 * count kept by paired noteAccountSetOpened and noteAccountSetClosed calls with a look for the
 * -shm file.
 */
#include "server/schema/AccountSets.h"
#include "server/schema/Internal.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUrl>
#include <sqlite3.h>

namespace schema {

using detail::fail;

namespace {

QMutex g_openMutex;
// Guarded by g_openMutex. An entry is erased when its count reaches zero, so a missing name means
// no session.
QHash<QString, int> g_open; // lower-case name -> sessions holding it


// Does not check the name: callers run isValidName first, because QDir::filePath returns an
// absolute name unchanged.
QString setPath(store::Store& store, const QString& name)
{
    return QDir(store.dataDir()).filePath(name + QStringLiteral(".db"));
}

// Each call opens a connection of its own, which closes when the returned pointer is dropped.
std::unique_ptr<store::Db> openMaster(store::Store& store, QString* error)
{
    return store::Db::open(QDir(store.dataDir()).filePath(QStringLiteral("master.db")), error);
}

// Compares with the column's own collation; initCatalogue declares DBName NOCASE, so "shop" finds
// a row stored as "Shop".
bool catalogued(store::Db& master, const QString& name)
{
    return store::scalar(master.handle(), QStringLiteral("SELECT 1 FROM TovraDataBaseQX WHERE DBName = ?"), {name})
        .isValid();
}

// The empty suffix is the database itself, the rest are SQLite's side files. They go together,
// since a journal left behind could be taken for that of a later file of the same name. A file
// that is not there is no error.
void removeFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A path a client sent, as an existing path inside the data folder, or empty.
QString insideData(store::Store& store, const QString& clientPath, bool wantDir)
{
    QString p = clientPath.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(p);
    // Resolves links and ".." and gives an empty string for a path that does not exist, so the
    // prefix test below sees the real location.
    const QString canonical = info.canonicalFilePath();
    const QString root = QFileInfo(store.dataDir()).canonicalFilePath();
    // The added slash matters: with root /srv/data, /srv/data2/x.db would pass a bare prefix test.
    // It also refuses the data folder itself.
    if (canonical.isEmpty() || root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return {};
    if (wantDir ? !info.isDir() : !info.isFile())
        return {};
    return canonical;
}

// The table of a backup file that names the account set it was taken from.
constexpr const char* kOriginTable = "SRV_BackupOrigin";

// Page-by-page copy of one SQLite file into a new one, written beside it and renamed at the end
// so that a failure leaves nothing. A backup (`origin` given) records its account set inside.
bool copyDatabase(const QString& from, const QString& to, QString* error, const QString& origin = QString())
{
    // listBackups skips this ending and plainFileName refuses it, so an unfinished copy is neither
    // listed nor addressed as a backup. Leftovers of an interrupted copy are cleared first.
    const QString part = to + QStringLiteral(".part");
    removeFiles(part);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // The source is opened without SQLITE_OPEN_CREATE, so a missing file is an error and not a new
    // empty database.
    bool ok = sqlite3_open_v2(from.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_open_v2(part.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(src, 5000);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b) {
            ok = fail(error, QString::fromUtf8(sqlite3_errmsg(dst)));
        } else {
            int rc;
            // SQLITE_OK means pages remain, so 1000 pages take four steps: three of 256, then 232
            // with SQLITE_DONE. Between steps the source is unlocked and its users can write. Busy
            // and locked are waited out; any other code ends the loop and is reported below.
            do {
                rc = sqlite3_backup_step(b, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            // The destination connection must not be used while the backup runs, so the origin is
            // written only after this.
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE)
                ok = fail(error, QString::fromUtf8(sqlite3_errstr(rc)));
            if (ok && !origin.isEmpty()) {
                sqlite3_stmt* st = nullptr;
                const QByteArray sql = QByteArray("CREATE TABLE IF NOT EXISTS ") + kOriginTable + "(DBName TEXT NOT NULL)";
                // A source that already holds this table brings its row along; the DELETE leaves
                // exactly one, which backupOrigin relies on when it reads the first row.
                ok = sqlite3_exec(dst, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                    && sqlite3_exec(dst, (QByteArray("DELETE FROM ") + kOriginTable).constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                    && sqlite3_prepare_v2(dst, (QByteArray("INSERT INTO ") + kOriginTable + "(DBName) VALUES(?)").constData(), -1, &st,
                                          nullptr)
                        == SQLITE_OK;
                const QByteArray name = origin.toUtf8();
                // `ok &&` keeps a statement that failed to prepare from being bound or stepped.
                ok = ok && sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) == SQLITE_OK
                    && sqlite3_step(st) == SQLITE_DONE;
                sqlite3_finalize(st);
                if (!ok)
                    fail(error, QString::fromUtf8(sqlite3_errmsg(dst)));
            }
        }
    } else {
        // SQLite normally hands out a handle even when opening fails, so a non-null dst means the
        // source opened and the destination did not; otherwise the message is the source's.
        fail(error, QString::fromUtf8(sqlite3_errmsg(src ? (dst ? dst : src) : src)));
    }
    // Both are closed before the rename: closing moves any WAL content into the main file, the
    // only one renamed, and Windows does not rename an open file.
    sqlite3_close_v2(src);
    sqlite3_close_v2(dst);
    // QFile::rename refuses an existing target, so a file that appeared during the copy is not
    // overwritten.
    if (ok && !QFile::rename(part, to))
        ok = fail(error, QStringLiteral("cannot write %1").arg(to));
    if (!ok)
        removeFiles(part);
    return ok;
}

bool plainFileName(const QString& name)
{
    return store::Store::isValidName(name) && !name.endsWith(QLatin1String(".part"), Qt::CaseInsensitive);
}

} // namespace

// A count and not a flag, as several sessions may hold one set: after two opens and one close it
// is still in use. Each open needs one close with the same name, in any letter case.
void noteAccountSetOpened(const QString& name)
{
    QMutexLocker lock(&g_openMutex);
    ++g_open[name.toLower()];
}

void noteAccountSetClosed(const QString& name)
{
    QMutexLocker lock(&g_openMutex);
    // A close without a matching open is ignored, so the count never goes below zero.
    auto it = g_open.find(name.toLower());
    if (it != g_open.end() && --it.value() <= 0)
        g_open.erase(it);
}

bool isAccountSetInUse(store::Store& store, const QString& name)
{
    {
        // The lock covers only the lookup and is released before the disk is asked.
        QMutexLocker lock(&g_openMutex);
        if (g_open.value(name.toLower()) > 0)
            return true;
    }
    // The WAL index lives while any connection has the file open; the last one removes it.
    return store::Store::isValidName(name) && QFileInfo::exists(setPath(store, name) + QStringLiteral("-shm"));
}

bool isBackupFolderName(const QString& folder)
{
    static const QString kBase = QStringLiteral("Backup");
    if (folder.compare(kBase, Qt::CaseInsensitive) == 0)
        return true;
    // "Backup_" has 7 characters, so at least 8 and at most 64 are accepted: "backup_2" passes,
    // "Backup_" does not, and "Backup_a.db" fails below on the dot.
    if (folder.size() <= kBase.size() + 1 || folder.size() > 64 || !folder.startsWith(kBase + QLatin1Char('_'), Qt::CaseInsensitive))
        return false;
    // Letters, digits, '_' and '-' only: never a set's file, its journal or a reserved device name.
    for (const QChar ch : QStringView(folder).mid(kBase.size() + 1))
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_') && ch != QLatin1Char('-'))
            return false;
    return true;
}

QString backupFolderPath(store::Store& store, const QString& folder)
{
    return QDir(store.dataDir()).filePath(folder);
}

int createAccountSet(store::Store& store, const QString& name, const QString& caption, QString* error)
{
    // The comma operator drops the false that fail returns and yields the code; the returns below
    // use the same form.
    if (!store::Store::isValidName(name))
        return fail(error, QStringLiteral("invalid account-set name")), kSetFailed;
    auto master = openMaster(store, error);
    if (!master)
        return kSetFailed;
    // A file without a row blocks the name as well, so a stray database is not taken over.
    if (catalogued(*master, name) || QFileInfo::exists(setPath(store, name)))
        return fail(error, QStringLiteral("account set %1 exists").arg(name)), kSetExists;
    master.reset();
    return store.create(name, caption, error) ? kSetOk : kSetFailed;
}

int deleteAccountSet(store::Store& store, qint64 id, QString* error)
{
    auto master = openMaster(store, error);
    if (!master)
        return kSetFailed;
    const QString name =
        store::scalar(master->handle(), QStringLiteral("SELECT DBName FROM TovraDataBaseQX WHERE ID = ?"), {id})
            .toString();
    // An unknown ID gives an empty name. The stored name is checked again because it becomes the
    // path of files to be removed.
    if (name.isEmpty() || !store::Store::isValidName(name))
        return fail(error, QStringLiteral("no account set %1").arg(id)), kSetMissing;
    if (isAccountSetInUse(store, name))
        return fail(error, QStringLiteral("account set %1 is in use").arg(name)), kSetInUse;
    // The row goes before the files: if the DELETE fails, the database is still whole.
    store::Stmt del(master->handle(), QStringLiteral("DELETE FROM TovraDataBaseQX WHERE ID = ?"));
    del.bind(1, id);
    del.step();
    if (!del.error().isEmpty())
        return fail(error, del.error()), kSetFailed;
    removeFiles(setPath(store, name));
    return kSetOk;
}

int backupAccountSet(store::Store& store, const QString& name, const QString& fileName, const QString& folder,
                     QString* error)
{
    if (!store::Store::isValidName(name) || !plainFileName(fileName) || !isBackupFolderName(folder))
        return fail(error, QStringLiteral("invalid name")), kSetFailed;
    if (!store.exists(name))
        return fail(error, QStringLiteral("no account set %1").arg(name)), kSetFailed;
    const QString dir = backupFolderPath(store, folder);
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("cannot create %1").arg(dir)), kSetFailed;
    const QString target = QDir(dir).filePath(fileName);
    // A taken backup name answers kSetMissing; kSetExists is kept for account sets.
    if (QFileInfo::exists(target))
        return fail(error, QStringLiteral("backup %1 exists").arg(fileName)), kSetMissing;
    return copyDatabase(setPath(store, name), target, error, name) ? kSetOk : kSetFailed;
}

QString backupOrigin(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return {};
    // Read as it lies, without a journal or lock files beside it.
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded() + "?immutable=1";
    sqlite3* db = nullptr;
    QString origin;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // A file that is no database usually opens without complaint and fails only here, as does
        // one without the table; both leave the origin empty.
        if (sqlite3_prepare_v2(db, (QByteArray("SELECT DBName FROM ") + kOriginTable + " LIMIT 1").constData(), -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            origin = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return origin;
}

// Builds the path only; whether the file exists is left to the caller.
QString backupFilePath(store::Store& store, const QString& fileName, const QString& folder)
{
    if (!plainFileName(fileName) || !isBackupFolderName(folder))
        return {};
    return QDir(backupFolderPath(store, folder)).filePath(fileName);
}

int deleteBackup(store::Store& store, const QString& fileName, const QString& folder, QString* error)
{
    if (!plainFileName(fileName) || !isBackupFolderName(folder))
        return fail(error, QStringLiteral("invalid name")), kSetMissing;
    const QString target = QDir(backupFolderPath(store, folder)).filePath(fileName);
    // The isFile test turns down folders; a missing file and a failed removal give the same code.
    if (!QFileInfo(target).isFile() || !QFile::remove(target))
        return fail(error, QStringLiteral("cannot delete %1").arg(fileName)), kSetMissing;
    return kSetOk;
}

int restoreAccountSet(store::Store& store, const QString& newName, const QString& backupPath,
                      const QString& caption, QString* error)
{
    if (!store::Store::isValidName(newName))
        return fail(error, QStringLiteral("invalid account-set name")), kSetFailed;
    const QString source = insideData(store, backupPath, false);
    if (source.isEmpty())
        return fail(error, QStringLiteral("backup %1 not found").arg(backupPath)), kSetMissing;
    // Asked before the existence test, so an open set answers kSetInUse and not kSetExists.
    if (isAccountSetInUse(store, newName))
        return fail(error, QStringLiteral("account set %1 is in use").arg(newName)), kSetInUse;
    auto master = openMaster(store, error);
    if (!master)
        return kSetFailed;
    const QString target = setPath(store, newName);
    if (catalogued(*master, newName) || QFileInfo::exists(target))
        return fail(error, QStringLiteral("account set %1 exists").arg(newName)), kSetExists;
    if (!copyDatabase(source, target, error))
        return kSetFailed;
    {
        // An older backup comes back on the current schema; a file that is no account set is refused.
        auto db = store::Db::open(target, error);
        QString err;
        // The tests stop at the first failure. A plain SQLite file has level 0 and is refused with
        // `err` still empty, which selects the "not an account set" text below; a failed DROP or
        // upgrade fills `err` instead.
        const bool ok = db && schemaLevel(*db) > 0
            && store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'AAAAAFH'")).isValid()
            && db->exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kOriginTable), &err) && upgradeAccountSet(*db, &err);
        // The connection must be closed before removeFiles can clear the copy.
        db.reset();
        if (!ok) {
            removeFiles(target);
            return fail(error, err.isEmpty() ? QStringLiteral("%1 is not an account set").arg(backupPath) : err),
                   kSetFailed;
        }
    }
    // The row comes last, so the catalogue never names a set whose copy or upgrade failed.
    store::Stmt ins(master->handle(), QStringLiteral("INSERT INTO TovraDataBaseQX(DBCaption, DBName) VALUES(?, ?)"));
    ins.bindAll({caption.trimmed().isEmpty() ? newName : caption, newName});
    ins.step();
    if (!ins.error().isEmpty()) {
        removeFiles(target);
        return fail(error, ins.error()), kSetFailed;
    }
    return kSetOk;
}

// A null `accountSet` means no filter; an empty but non-null string still filters.
QByteArray listBackups(store::Store& store, const QString& folderPath, const QString& accountSet, bool unrecordedToo)
{
    const QString dir = insideData(store, folderPath, true);
    if (dir.isEmpty())
        return {};
    // For an account set: only the backup folders, directly below the data folder.
    const QString name = QFileInfo(dir).fileName();
    // `dir` is canonical, so its parent is compared with the canonical root: <data>/Backup_x
    // qualifies, <data>/Backup_x/sub and <data>/x/Backup do not.
    const bool backupFolder = QFileInfo(dir).absolutePath() == QFileInfo(store.dataDir()).canonicalFilePath() && isBackupFolderName(name);
    if (!accountSet.isNull() && !backupFolder)
        return {};
    QStringList lines;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString n = f.fileName();
        if (n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm"))
            || n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String(".part")))
            continue;
        if (!accountSet.isNull()) {
            const QString origin = backupOrigin(f.absoluteFilePath());
            // A file without an origin is skipped unless `unrecordedToo` is set; one with an
            // origin is skipped when it names another set.
            if (origin.isEmpty() ? !unrecordedToo : origin.compare(accountSet, Qt::CaseInsensitive) != 0)
                continue;
        }
        lines.append(n + QLatin1Char('|') + f.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

} // namespace schema
