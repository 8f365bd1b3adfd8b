/*
 * Keeps the catalogue of account sets in master.db and maps a set's name to a SQLite file of its
 * own in the same folder. init() has to succeed first; until then the lookups find nothing, and
 * create() and open() fail. A set exists when both its catalogue row and its file are there. The
 * mutex guards the catalogue connection and the record of upgraded sets, while a connection
 * returned by open() belongs to the caller.
 */
#include "server/store/Store.h"
#include "server/store/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {
const QString kCatalogueTable = QStringLiteral("TovraDataBaseQX");
}

Store::Store(QString dataDir, StoreHooks hooks) : m_dir(std::move(dataDir)), m_hooks(std::move(hooks)) {}

Store::~Store() = default;

bool Store::init(QString* error)
{
    QMutexLocker lock(&m_mutex);
    if (!QDir().mkpath(m_dir)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(m_dir);
        return false;
    }
    // Absolute from here on, so a later change of the working directory does not move the store.
    m_dir = QFileInfo(m_dir).absoluteFilePath();
    m_master = Db::open(QDir(m_dir).filePath(QStringLiteral("master.db")), error);
    if (!m_master)
        return false;
    // Dropping the connection makes a failed init look like a store that was not opened, which the
    // other methods detect by the null m_master.
    if (m_hooks.initCatalogue && !m_hooks.initCatalogue(*m_master, error)) {
        m_master.reset();
        return false;
    }
    return true;
}

bool Store::isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength || name.trimmed() != name)
        return false;
    if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        // Besides the characters Windows forbids in file names, this refuses invisible format
        // characters, with which two names could look alike, and surrogates, so characters outside
        // the basic plane are refused too.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(':') || c == QLatin1Char('*') || c == QLatin1Char('?')
            || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|') || c.category() == QChar::Other_Format
            || c.category() == QChar::Other_Surrogate)
            return false;
    }
    // The catalogue lives in master.db; an account set of that name would be the catalogue.
    return name.compare(QLatin1String("master"), Qt::CaseInsensitive) != 0;
}

QString Store::pathOf(const QString& name) const
{
    return QDir(m_dir).filePath(name + QStringLiteral(".db"));
}

// Does not lock by itself: QMutex is not recursive, so a second lock by callers that hold it would
// deadlock.
bool Store::catalogued(const QString& name) const
{
    if (!m_master)
        return false;
    return scalar(m_master->handle(),
                  QStringLiteral("SELECT 1 FROM %1 WHERE DBName = ?").arg(kCatalogueTable), {name})
        .isValid();
}

bool Store::exists(const QString& name) const
{
    if (!isValidName(name))
        return false;
    QMutexLocker lock(&m_mutex);
    return catalogued(name) && QFileInfo::exists(pathOf(name));
}

QStringList Store::list() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    if (!m_master)
        return out;
    Stmt s(m_master->handle(), QStringLiteral("SELECT DBName FROM %1 ORDER BY ID").arg(kCatalogueTable));
    while (s.step())
        out.append(s.text(0));
    return out;
}

bool Store::create(const QString& name, const QString& caption, QString* error)
{
    if (!isValidName(name)) {
        if (error)
            *error = QStringLiteral("invalid account-set name");
        return false;
    }
    QMutexLocker lock(&m_mutex);
    if (!m_master) {
        if (error)
            *error = QStringLiteral("the store is not open");
        return false;
    }
    const QString path = pathOf(name);
    // A file without a catalogue row blocks the name as well, so a new set does not take over an
    // existing database.
    if (catalogued(name) || QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("account set %1 already exists").arg(name);
        return false;
    }
    {
        std::unique_ptr<Db> db = Db::open(path, error);
        bool ok = db != nullptr;
        if (ok && m_hooks.initAccountSet)
            ok = m_hooks.initAccountSet(*db, error);
        if (!ok) {
            // Closed before the removal, since SQLite still uses the -wal and -shm files while the
            // connection is open.
            db.reset();
            // Leave no half-made file behind: a later create of the same name must work.
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
            return false;
        }
    }
    // Written last, so a set whose tables could not be built does not get into the catalogue.
    Stmt ins(m_master->handle(),
             QStringLiteral("INSERT INTO %1(DBCaption, DBName) VALUES(?, ?)").arg(kCatalogueTable));
    ins.bindAll({caption.isEmpty() ? name : caption, name});
    ins.step();
    if (!ins.error().isEmpty()) {
        if (error)
            *error = ins.error();
        return false;
    }
    // initAccountSet has just built the tables, so the first open() can skip the upgrade.
    m_upgraded.insert(name);
    return true;
}

std::unique_ptr<Db> Store::open(const QString& name, QString* error)
{
    if (!isValidName(name)) {
        if (error)
            *error = QStringLiteral("invalid account-set name");
        return nullptr;
    }
    QMutexLocker lock(&m_mutex);
    const QString path = pathOf(name);
    if (!catalogued(name) || !QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("account set %1 does not exist").arg(name);
        return nullptr;
    }
    std::unique_ptr<Db> db = Db::open(path, error);
    if (!db)
        return nullptr;
    // Runs under the lock, so two first opens cannot upgrade one file at the same time. A failed
    // upgrade is not recorded, and the next open() tries again.
    if (!m_upgraded.contains(name)) {
        if (m_hooks.upgradeAccountSet && !m_hooks.upgradeAccountSet(*db, error))
            return nullptr;
        m_upgraded.insert(name);
    }
    return db;
}

} // namespace store
