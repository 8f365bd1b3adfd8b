#pragma once
// New account sets for fixtures. A server makes each (name, caption) once per process and day (a
// new set holds rows dated the day it is made); every fixture after that copies its files into
// its own folder and gives the copy an identity of its own (GUID, administrator's salt), which is
// all that tells two new sets apart. Making a set costs a page copy of the template through the
// log, a parse of the whole schema and a checkpoint, and the suite's fixtures make thousands.
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace testsupport {

// Puts a new set `name` into the server folder `dataDir` (made when missing), with master.db
// listing it, and opens it; call before any server opens that folder. Null (and `error`) when it
// could not.
inline std::unique_ptr<store::Db> CopyNewSet(const QString& dataDir, const QString& name, const QString& caption,
                                             QString* error)
{
    static std::mutex mutex;
    static std::map<std::tuple<QString, QString, QDate>, std::unique_ptr<QTemporaryDir>> made;
    std::lock_guard lock(mutex);
    std::unique_ptr<QTemporaryDir>& from = made[{name, caption, QDate::currentDate()}];
    if (!from) {
        auto dir = std::make_unique<QTemporaryDir>();
        server::Server s(dir->path());
        if (!s.ok() || !s.createAccountSet(name, caption, error))
            return nullptr;
        from = std::move(dir);
    }
    QDir().mkpath(dataDir);
    const QDir to(dataDir);
    for (const QString& db : {QStringLiteral("master.db"), name + QStringLiteral(".db")}) {
        // The log too, should the last connection have left one.
        for (const QString& file : {db, db + QStringLiteral("-wal")}) {
            if (QFileInfo::exists(from->filePath(file)) && !QFile::copy(from->filePath(file), to.filePath(file))) {
                if (error)
                    *error = QStringLiteral("cannot copy %1 into %2").arg(file, dataDir);
                return nullptr;
            }
        }
    }
    std::unique_ptr<store::Db> db = store::Db::open(to.filePath(name + QStringLiteral(".db")), error);
    if (!db)
        return nullptr;
    store::Stmt guid(db->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'DATABASE_GUID'"));
    guid.bindAll({QUuid::createUuid().toString().toUpper()});
    guid.step();
    store::Stmt admin(db->handle(), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = '00000'"));
    admin.bindAll({store::hashPassword(QString())});
    admin.step();
    if (!guid.error().isEmpty() || !admin.error().isEmpty()) {
        if (error)
            *error = guid.error() + admin.error();
        return nullptr;
    }
    return db;
}

} // namespace testsupport
