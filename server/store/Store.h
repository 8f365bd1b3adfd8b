#pragma once
// The data folder: master.db with the catalogue of account sets, and one SQLite file per
// account set. Every path is built here from a validated name, never taken from a client.
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace store {

class Db;

// What the schema layer does to the files; the store itself knows no tables but the catalogue.
struct StoreHooks {
    std::function<bool(Db&, QString*)> initCatalogue;
    std::function<bool(Db&, QString*)> initAccountSet;
    std::function<bool(Db&, QString*)> upgradeAccountSet;
};

class Store {
public:
    Store(QString dataDir, StoreHooks hooks);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Creates the folder and master.db when missing. Call once before anything else.
    bool init(QString* error);
    const QString& dataDir() const { return m_dir; }

    // An account-set name is a plain file name stem: no path characters, no "..", no control
    // characters, not the catalogue's own name, at most kMaxNameLength characters.
    static constexpr int kMaxNameLength = 64;
    static bool isValidName(const QString& name);

    bool exists(const QString& name) const;
    QStringList list() const;
    // Creates the account set with its first rows and its catalogue entry.
    bool create(const QString& name, const QString& caption, QString* error);
    // A new connection to the account set; the schema is brought up to date on the first open.
    std::unique_ptr<Db> open(const QString& name, QString* error);

private:
    QString pathOf(const QString& name) const;
    bool catalogued(const QString& name) const; // m_mutex held

    QString m_dir;
    StoreHooks m_hooks;
    mutable QMutex m_mutex;
    std::unique_ptr<Db> m_master;
    QSet<QString> m_upgraded;
};

} // namespace store
