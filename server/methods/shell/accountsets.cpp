// Account sets on the server: create, delete, back up, restore, list backups, and the upgrade
// scripts the client asks for by name.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/AccountSets.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/store/Store.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QFileInfo>
#include <mutex>

namespace server {

bool listAnnexFolder(Call& c, const QString& clientPath, QByteArray& listing);

namespace {

using md::kAdmin;
using md::kEdition;
constexpr int kMismatch = -201; // the server does not serve the client's edition
const QString kMismatchText =
    QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再从新启动对应的服务端!");

void report(Call& c, const char* what, const QString& name, int code, const QString& error)
{
    logLine(QStringLiteral("%1: %2 %3: %4%5")
                .arg(c.session().peer(), QString::fromLatin1(what), name.left(80))
                .arg(code)
                .arg(error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error)));
}

bool adminPasswordIs(store::Store& store, const QString& accountSet, const QString& password)
{
    QString error;
    auto db = store.open(accountSet, &error);
    const QVariant hash = db ? store::scalar(db->handle(), QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = ?"),
                                             {kAdmin})
                             : QVariant();
    return hash.isValid() && store::verifyPassword(password, hash.toString());
}

// 3396: 0, administrator login, password, var result. The administrators of this server are the
// "00000" of its account sets (the login text names no separate account): the password proves,
// for this session, the administrator of every set whose "00000" it opens; -101 when it opens
// none. A new installation has no account set and no administrator yet: 0. Its failures count
// per address: one counter of every set's administrator would let a stranger's guesses shut
// every other workstation's wizard.
void checkSqlAdmin(Call& c)
{
    Session& s = c.session();
    const QStringList sets = s.store().list();
    if (sets.isEmpty())
        return c.setResult(0);
    const QString password = c.text(2);
    const QString who = QStringLiteral("*/%1 from %2").arg(kAdmin, addressOf(s.peer()));
    const bool ok = throttledCheck(s.store().dataDir(), s.peer(), who, [&] {
        bool any = false;
        for (const QString& name : sets)
            if (adminPasswordIs(s.store(), name, password)) {
                s.noteProvedAdmin(name);
                any = true;
            }
        return any;
    });
    if (!ok)
        logLine(QStringLiteral("%1: administrator password refused").arg(s.peer()));
    c.setResult(ok ? 0 : -101);
}

// 1208: edition, database name, display name, session identifier, var result. Open to anybody
// while the catalogue lists no account set (a new installation); then only the administrator
// of an existing set creates one.
void createAccountSet(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    Session& s = c.session();
    static std::mutex creating; // two first creations on an empty server do not both pass
    std::lock_guard<std::mutex> lock(creating);
    if (!s.isAdminOfAny() && !s.store().list().isEmpty())
        throw MethodError("refused: creating an account set needs the administrator of an existing one");
    QString error;
    const int code = schema::createAccountSet(s.store(), c.text(1), c.text(2), &error);
    report(c, "create account set", c.text(1), code, error);
    c.setResult(code);
}

// The database name of a catalogue ID, empty when unknown.
QString accountSetOfId(store::Store& store, qint64 id)
{
    QString error;
    auto master = store::Db::open(QDir(store.dataDir()).filePath(QStringLiteral("master.db")), &error);
    return master ? store::scalar(master->handle(), QStringLiteral("SELECT DBName FROM TovraDataBaseQX WHERE ID = ?"), {id})
                        .toString()
                  : QString();
}

void requireAdminOf(Call& c, const QString& accountSet)
{
    if (!c.session().isAdminOf(accountSet))
        throw MethodError("refused: the administrator of that account set is needed");
}

// 1055: edition, account-set ID, session identifier, var result.
void deleteAccountSet(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    const QString name = accountSetOfId(c.session().store(), c.integer(1));
    if (name.isEmpty())
        return c.setResult(schema::kSetMissing);
    requireAdminOf(c, name);
    // The wizard may still hold the set it showed before; its own session is no other user.
    if (c.session().accountSet().compare(name, Qt::CaseInsensitive) == 0)
        c.session().closeAccountSet();
    QString error;
    const int code = schema::deleteAccountSet(c.session().store(), c.integer(1), &error);
    report(c, "delete account set", name, code, error);
    c.setResult(code);
}

// Files in the backup folders that record no account set (made elsewhere) concern every set.
bool adminOfEverySet(Session& s)
{
    for (const QString& set : s.store().list())
        if (!s.isAdminOf(set))
            return false;
    return true;
}

// A backup is deleted or restored by the administrator of the account set it records; one that
// records none (made elsewhere) only by the administrator of every account set of the server.
void requireAdminOfBackup(Call& c, const QString& file)
{
    Session& s = c.session();
    if (!QFileInfo(file).isFile()) {
        // Nothing to delete or restore: the call answers its own code for that.
        if (!c.isAdmin())
            throw MethodError("the right of the system administrator is needed");
        return;
    }
    const QString origin = schema::backupOrigin(file);
    const bool allowed = origin.isEmpty() ? adminOfEverySet(s) : s.isAdminOf(origin);
    if (!allowed)
        throw MethodError("refused: the administrator of the backup's account set is needed");
}

// 1216: edition, database name or "[#Delete#]", backup file name, backup folder name,
// session identifier or server path, var result.
void backupRestore(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    // Any operator backs up the account set of the session (the backup at exit runs for every
    // operator); another account set, or any before a login (the wizard's deletion), needs its
    // own administrator, deleting backups an administrator.
    const bool remove = c.text(1) == QLatin1String("[#Delete#]");
    if (remove)
        requireAdminOfBackup(c, schema::backupFilePath(c.session().store(), c.text(2).trimmed(), c.text(3)));
    else if (!(c.session().loggedIn() && c.text(1) == c.session().accountSet()) && !c.session().isAdminOf(c.text(1)))
        throw MethodError("the right of the system administrator is needed");
    QString error;
    int code;
    if (remove) {
        code = schema::deleteBackup(c.session().store(), c.text(2).trimmed(), c.text(3), &error);
        report(c, "delete backup", c.text(2), code, error);
    } else {
        code = schema::backupAccountSet(c.session().store(), c.text(1), c.text(2), c.text(3), &error);
        report(c, "back up account set", c.text(1), code, error);
    }
    c.setResult(code);
}

// 1217: edition, new database name, backup file path, new display name, backup folder name,
// session identifier, var result.
void restoreAccountSet(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    // A restore makes a new account set, so it needs what creating one needs; it reads backups
    // only, never the live file of another set beside master.db.
    if (!c.session().isAdminOfAny())
        throw MethodError("refused: restoring an account set needs the administrator of an existing one");
    const QString source = QFileInfo(QString(c.text(2)).replace(QLatin1Char('\\'), QLatin1Char('/'))).canonicalFilePath();
    if (!source.isEmpty() && QFileInfo(source).absolutePath() == QFileInfo(c.session().store().dataDir()).canonicalFilePath())
        return c.setResult(schema::kSetMissing);
    if (!source.isEmpty())
        requireAdminOfBackup(c, source);
    QString error;
    const int code = schema::restoreAccountSet(c.session().store(), c.text(1), c.text(2), c.text(3), &error);
    report(c, "restore account set", c.text(1), code, error);
    c.setResult(code);
}

// 1082: edition, folder path, var list (empty: none; -201: mismatch; else "name|date" lines).
// A bill's attachment folder is listed by the attachments (attachments.cpp).
void listBackups(Call& c)
{
    if (c.text(0) != kEdition)
        return c.set(2, kMismatch);
    QByteArray list;
    if (!listAnnexFolder(c, c.text(1), list))
        list = schema::listBackups(c.session().store(), c.text(1), c.session().accountSet(), adminOfEverySet(c.session()));
    c.set(2, list.isEmpty() ? QVariant() : QVariant(list));
}

// 1040: edition, folder "Data", script name, "ZIP", var result, var message. The table and
// procedure scripts of this edition are the schema migrations; data templates are not kept.
void runSqlScript(Call& c)
{
    if (c.text(0) != kEdition) {
        c.set(4, kMismatch);
        c.set(5, kMismatchText);
        return;
    }
    static const QStringList upgrades{QStringLiteral("UpgradeTab"), QStringLiteral("UpgradeTabQX"),
                                      QStringLiteral("UpgradePro"), QStringLiteral("UpgradeProQX"),
                                      QStringLiteral("UpgradeApp")};
    const QString script = c.text(2);
    if (!upgrades.contains(script, Qt::CaseInsensitive)) {
        c.set(4, -100);
        c.set(5, QString());
        return;
    }
    if (!c.db())
        throw MethodError("no account set is open");
    QString error;
    bool ok = schema::upgradeAccountSet(*c.db(), &error);
    // A set whose schema is complete is of this version: the table scripts say so of its
    // tables, the others of its procedures. A failed step leaves both versions as they were.
    if (ok && schema::schemaLevel(*c.db()) >= schema::migrations().last().number) {
        const bool tables = script.startsWith(QLatin1String("UpgradeTab"), Qt::CaseInsensitive);
        store::Stmt s(c.db()->handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"));
        s.bindAll({QString::fromLatin1(schema::kTabVersion),
                   tables ? QStringLiteral("TabVersion") : QStringLiteral("ProVersion")});
        s.step();
        error = s.error();
        ok = error.isEmpty();
    }
    report(c, "upgrade script", script, ok ? 0 : -104, error);
    c.set(4, ok ? 0 : -104);
    c.set(5, ok ? QString() : error);
}

// SrvFinanceLink (by name): operation, text, var result. The finance edition's wizard links an
// account set of another trade to the accounting package before anyone logs in:
// 1 (trade code) 0 when this server keeps that trade's list of account sets, else -1;
// 2 (the open set) 0 when the set has the voucher tables of the finance interface, else -1;
// 3 (the open set) 1 when the accounting package lists the set already, 0 when it does not;
// 4 (the open set) the set's catalogue row handed to the package's list: 0, -1 refused.
// The package's address is the one the voucher transfer uses; 3 and 4 speak to it with the
// server's token, so they need the set's proven administrator (3396), as 1055 does.
void financeLink(Call& c)
{
    md::requireArgs(c, 3, "SrvFinanceLink");
    const int op = int(c.integer(0));
    const QString text = c.text(1).trimmed();
    Session& s = c.session();
    if (op == 1) {
        static const QRegularExpression trade(QStringLiteral("^[A-Z]{2}$"));
        if (!trade.match(text).hasMatch())
            return c.setResult(-1);
        QString error;
        auto master = store::Db::open(QDir(s.store().dataDir()).filePath(QStringLiteral("master.db")), &error);
        const bool listed = master
            && store::scalar(master->handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                             {QStringLiteral("TovraDataBase") + text})
                   .isValid();
        return c.setResult(listed ? 0 : -1);
    }
    if (!c.db() || text.isEmpty() || s.accountSet().compare(text, Qt::CaseInsensitive) != 0)
        throw MethodError("refused: the account set to link is not the one open");
    if (op == 2) {
        const bool vouchers =
            store::scalar(c.db()->handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'AAAAAHR'"))
                .isValid();
        return c.setResult(vouchers ? 0 : -1);
    }
    requireAdminOf(c, s.accountSet());
    const md::AccountingPackage package = md::accountingPackage(c);
    const QString path = QStringLiteral("/accountsets/") + QString::fromLatin1(QUrl::toPercentEncoding(s.accountSet()));
    if (op == 3) {
        const md::AccountingAnswer a = md::askAccountingPackage(package, "GET", path);
        if (a.status == 200)
            return c.setResult(1);
        if (a.status == 404)
            return c.setResult(0);
        logLine(QStringLiteral("%1: the accounting package's list: %2 %3").arg(s.peer()).arg(a.status).arg(a.error));
        return c.setResult(-1);
    }
    if (op == 4) {
        QString error;
        auto master = store::Db::open(QDir(s.store().dataDir()).filePath(QStringLiteral("master.db")), &error);
        if (!master)
            return c.setResult(-1);
        store::Stmt row(master->handle(), QStringLiteral("SELECT DBName, IFNULL(DBCaption, ''), IFNULL(VirtualDir, '') "
                                                         "FROM TovraDataBaseQX WHERE DBName = ? COLLATE NOCASE"));
        row.bind(1, s.accountSet());
        if (!row.step())
            return c.setResult(-1);
        const QJsonObject set{{QStringLiteral("dbName"), row.text(0)}, {QStringLiteral("dbCaption"), row.text(1)},
                              {QStringLiteral("virtualDir"), row.text(2)}};
        row.reset();
        const md::AccountingAnswer a = md::askAccountingPackage(package, "POST", QStringLiteral("/accountsets"),
                                                                QJsonDocument(set).toJson(QJsonDocument::Compact));
        report(c, "link account set to the accounting package", s.accountSet(), a.status, a.error);
        return c.setResult(a.status >= 200 && a.status < 300 ? 0 : -1);
    }
    c.setResult(-1);
}

} // namespace

void registerAccountSetMethods()
{
    Registry& r = Registry::instance();
    // Creating and proving the administrator need no login: a new installation has no account
    // set to log into yet, and the login wizard creates further ones.
    r.add({3396, QStringLiteral("SrvCheckSqlAdmin"), Access::Anonymous, Tx::None, checkSqlAdmin});
    r.add({1208, QStringLiteral("SrvCreateAccountSet"), Access::Anonymous, Tx::None, createAccountSet});
    r.add({1082, QStringLiteral("SrvListBackups"), Access::Operator, Tx::None, listBackups});
    // Deleting an account set and its backup run from the wizard before a login; both check
    // the proven administrator themselves.
    r.add({1055, QStringLiteral("SrvDeleteAccountSet"), Access::Anonymous, Tx::None, deleteAccountSet});
    r.add({1216, QStringLiteral("SrvBackupRestore"), Access::Anonymous, Tx::None, backupRestore});
    r.add({1217, QStringLiteral("SrvRestoreAccountSet"), Access::Operator, Tx::None, restoreAccountSet});
    r.add({1040, QStringLiteral("SrvRunSqlScript"), Access::Admin, Tx::None, runSqlScript});
    r.add({0, QStringLiteral("SrvFinanceLink"), Access::Anonymous, Tx::None, financeLink});
}

} // namespace server
