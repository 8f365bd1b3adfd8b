// The demo account sets a new workstation can restore before anyone logs in: the files of the
// data folder's "Demo" folder, listed, and restored as a new account set by the proven
// administrator (as creating a set needs). Nothing else is read or written by these two.
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/AccountSets.h"
#include "server/store/Store.h"

#include <QDir>
#include <mutex>

namespace server {

namespace offlinedemo {

namespace {

constexpr int kDemoMismatch = -201;

QString demoFolder(store::Store& store)
{
    return QDir(store.dataDir()).filePath(QStringLiteral("Demo"));
}

// (named) edition, var list: "name|yyyy-MM-dd hh:mm:ss" lines, null when there is none.
void listDemoSets(Call& c)
{
    md::requireArgs(c, 2, "SrvListDemoSets");
    if (c.text(0) != md::kEdition)
        return c.set(1, kDemoMismatch);
    const QByteArray list = schema::listBackups(c.session().store(), demoFolder(c.session().store()));
    c.set(1, list.isEmpty() ? QVariant() : QVariant(list));
}

// (named) edition, demo file name, new database name, new display name, var result: the codes
// of a restore (0, -1 no such demo file, -2 the name is taken, 3101 in use, else failed).
void restoreDemoSet(Call& c)
{
    md::requireArgs(c, 5, "SrvRestoreDemoSet");
    if (c.text(0) != md::kEdition)
        return c.setResult(kDemoMismatch);
    Session& s = c.session();
    static std::mutex restoring;
    std::lock_guard<std::mutex> lock(restoring);
    if (!s.isAdminOfAny() && !s.store().list().isEmpty())
        throw MethodError("refused: restoring a demo set needs the administrator of an existing account set");
    const QString file = c.text(1).trimmed();
    if (!store::Store::isValidName(file))
        return c.setResult(schema::kSetMissing);
    QString error;
    const int code = schema::restoreAccountSet(s.store(), c.text(2).trimmed(), QDir(demoFolder(s.store())).filePath(file),
                                               c.text(3), &error);
    logLine(QStringLiteral("%1: restore demo set %2 as %3: %4 %5").arg(s.peer(), file.left(80), c.text(2).left(80)).arg(code).arg(error));
    c.setResult(code);
}

} // namespace

} // namespace offlinedemo

void registerDemoSetMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvListDemoSets"), Access::Anonymous, Tx::None, offlinedemo::listDemoSets});
    r.add({0, QStringLiteral("SrvRestoreDemoSet"), Access::Anonymous, Tx::None, offlinedemo::restoreDemoSet});
}

} // namespace server
