// Account sets on the server: create, delete, back up, restore, list backups, and the upgrade
// scripts the client asks for by name.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/schema/AccountSets.h"
#include "server/schema/Schema.h"
#include "server/store/Store.h"

namespace server {

namespace {

const QString kEdition = QStringLiteral("QX");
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

// 1208: edition, database name, display name, session identifier, var result.
void createAccountSet(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    QString error;
    const int code = schema::createAccountSet(c.session().store(), c.text(1), c.text(2), &error);
    report(c, "create account set", c.text(1), code, error);
    c.setResult(code);
}

// 1055: edition, account-set ID, session identifier, var result.
void deleteAccountSet(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    QString error;
    const int code = schema::deleteAccountSet(c.session().store(), c.integer(1), &error);
    report(c, "delete account set", c.text(1), code, error);
    c.setResult(code);
}

// 1216: edition, database name or "[#Delete#]", backup file name, backup folder name,
// session identifier or server path, var result.
void backupRestore(Call& c)
{
    if (c.text(0) != kEdition)
        return c.setResult(kMismatch);
    // Any operator backs up the account set of the session (the backup at exit runs for every
    // operator); other account sets and deleting backups stay with the administrator.
    const bool remove = c.text(1) == QLatin1String("[#Delete#]");
    if (!c.isAdmin() && (remove || c.text(1) != c.session().accountSet()))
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
    QString error;
    const int code = schema::restoreAccountSet(c.session().store(), c.text(1), c.text(2), c.text(3), &error);
    report(c, "restore account set", c.text(1), code, error);
    c.setResult(code);
}

// 1082: edition, folder path, var list (empty: none; -201: mismatch; else "name|date" lines).
void listBackups(Call& c)
{
    if (c.text(0) != kEdition)
        return c.set(2, kMismatch);
    const QByteArray list = schema::listBackups(c.session().store(), c.text(1));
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
    const bool ok = schema::upgradeAccountSet(*c.db(), &error);
    report(c, "upgrade script", script, ok ? 0 : -104, error);
    c.set(4, ok ? 0 : -104);
    c.set(5, ok ? QString() : error);
}

} // namespace

void registerAccountSetMethods()
{
    Registry& r = Registry::instance();
    // Creating needs no login: a new installation has no account set to log into yet.
    r.add({1208, QStringLiteral("SrvCreateAccountSet"), Access::Anonymous, Tx::None, createAccountSet});
    r.add({1082, QStringLiteral("SrvListBackups"), Access::Anonymous, Tx::None, listBackups});
    r.add({1055, QStringLiteral("SrvDeleteAccountSet"), Access::Admin, Tx::None, deleteAccountSet});
    r.add({1216, QStringLiteral("SrvBackupRestore"), Access::Operator, Tx::None, backupRestore});
    r.add({1217, QStringLiteral("SrvRestoreAccountSet"), Access::Admin, Tx::None, restoreAccountSet});
    r.add({1040, QStringLiteral("SrvRunSqlScript"), Access::Admin, Tx::None, runSqlScript});
}

} // namespace server
