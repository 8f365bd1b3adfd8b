#pragma once
// Account-set files on the server: creation, deletion, backup, restore and the backup list.
// Every file name is a validated plain name inside the data folder; paths a client sends are
// accepted only when they lie inside it.
#include <QByteArray>
#include <QString>

namespace store { class Store; }

namespace schema {

// Result codes the client tells apart.
inline constexpr int kSetOk = 0;
inline constexpr int kSetMissing = -1;   // backup file, account set or ID not found; backup name taken
inline constexpr int kSetExists = -2;    // an account set of that name exists
inline constexpr int kSetFailed = -3;    // refused name, unreadable file, database error
inline constexpr int kSetInUse = 3101;   // the account set is open in a session

// Sessions report the account sets they open, so that nobody deletes or restores over one.
void noteAccountSetOpened(const QString& name);
void noteAccountSetClosed(const QString& name);
// Open in a session of this server, or by another process (its WAL index exists).
bool isAccountSetInUse(store::Store& store, const QString& name);

// 0, kSetExists, or kSetFailed for a refused name or a failure.
int createAccountSet(store::Store& store, const QString& name, const QString& caption, QString* error);
// Removes the file and its catalogue row: 0, kSetMissing for an unknown ID, kSetInUse.
int deleteAccountSet(store::Store& store, qint64 id, QString* error);
// Copies the account set (SQLite online backup) to <data>/<folder>/<fileName>: 0, kSetMissing
// when that file exists, kSetFailed for a refused name or an unknown account set.
int backupAccountSet(store::Store& store, const QString& name, const QString& fileName, const QString& folder,
                     QString* error);
// Deletes <data>/<folder>/<fileName>: 0 or kSetMissing.
int deleteBackup(store::Store& store, const QString& fileName, const QString& folder, QString* error);
// Restores a backup file (a path inside the data folder) as a new account set, brought up to
// the current schema: 0, kSetMissing, kSetExists, kSetInUse, kSetFailed.
int restoreAccountSet(store::Store& store, const QString& newName, const QString& backupPath,
                      const QString& caption, QString* error);
// One line per file of a folder inside the data folder: "name|yyyy-MM-dd hh:mm:ss", lines
// separated by CR LF, UTF-8; empty when there is none or the folder is outside. With an account
// set: only its backups, and only in a backup folder ("Backup", "Backup_<dir>") of the data folder.
// Files that record no account set are listed only with `unrecordedToo`.
QByteArray listBackups(store::Store& store, const QString& folderPath, const QString& accountSet = QString(),
                       bool unrecordedToo = false);
// The account set a backup file was taken from (recorded in it by backupAccountSet); empty for
// a file that records none.
QString backupOrigin(const QString& file);
// <data>/<folder>/<fileName> for a plain file name and folder name, else empty.
QString backupFilePath(store::Store& store, const QString& fileName, const QString& folder);
// Whether `folder` names a backup folder: "Backup" or "Backup_" and letters, digits, '_' or '-'.
// Backups go into these alone, never into a folder named as a set's file, journal or the like.
bool isBackupFolderName(const QString& folder);
// <data>/<folder>, the folder named in backup calls ("Backup", "Backup_<dir>").
QString backupFolderPath(store::Store& store, const QString& folder);

} // namespace schema
