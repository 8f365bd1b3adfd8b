// The attached documents of bills (30043): plain files in one folder per bill under "Annex/<set>"
// in the server's base folder, one such folder per account set (bill IDs restart in each set),
// moved as bytes. Paths come from the client as "Annex\<folder>" or "Annex\<folder>\<name>";
// every part is checked here, and the real path (links followed) must lie in the set's folder,
// so that whatever a client sends, a file is only ever read, written or removed inside its bill's
// folder. A saved bill's folder ("@<type name>_<bill ID>") is read with the bill's view right and
// changed with its modify right; a new bill's folder ("#<workstation>_<number>") belongs to the
// operator who made it.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace server {

namespace {

using md::kEdition;
using md::requireArgs;

constexpr int kAnnexMismatch = -201; // the server does not serve the client's edition
constexpr int kAnnexFailed = -1;
// Beside the bills' folders: who made each new bill's folder. Its name is no bill folder name.
const QString kOwners = QStringLiteral(".owners");

// The attachments of the session's account set.
QString annexRoot(Session& s)
{
    return QDir(s.store().dataDir()).absoluteFilePath(QStringLiteral("Annex/") + s.accountSet().toLower());
}

// A name part as the client may send it: no control character (a NUL would cut the name short),
// a slash only a character of the name, never empty, "." or "..".
bool annexPart(QString part, QString& clean)
{
    for (const QChar ch : part)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString t = part.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    clean = part;
    return true;
}

// Whether the real place of `path` (of what exists of it, links followed) lies inside `root`.
bool reallyInside(const QString& root, const QString& path)
{
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    QString p = path;
    while (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) {
        const QString up = QFileInfo(p).absolutePath();
        if (up == p)
            return false;
        p = up;
    }
    if (QFileInfo(p).isSymLink() && !QFileInfo::exists(p))
        return false; // a dangling link would be written through
    const QString real = QFileInfo(p).canonicalFilePath();
    if (realRoot.isEmpty() || real.isEmpty())
        return false;
    return real == realRoot || real.startsWith(realRoot + QLatin1Char('/'));
}

// One attachment path of a client: its bill folder's name and the absolute path.
struct AnnexPath {
    QString folder; // "#..." or "@..."
    QString path;
    bool ok() const { return !path.isEmpty(); }
};

// The path of "Annex\<folder>" (withName false) or "Annex\<folder>\<name>" in the session's
// set; empty when the client's path has any other shape or leaves the set's folder.
AnnexPath annexPath(Session& s, const QString& clientPath, bool withName)
{
    const QStringList parts = clientPath.split(QLatin1Char('\\'));
    if (parts.size() != (withName ? 3 : 2) || parts[0].compare(QLatin1String("Annex"), Qt::CaseInsensitive) != 0)
        return {};
    const QString root = annexRoot(s);
    QString path = root;
    QString folder;
    for (int i = 1; i < parts.size(); ++i) {
        QString clean;
        if (!annexPart(parts[i], clean))
            return {};
        if (i == 1) {
            if (!clean.startsWith(QLatin1Char('#')) && !clean.startsWith(QLatin1Char('@')))
                return {};
            folder = clean;
        }
        path += QLatin1Char('/') + clean;
    }
    if (!QDir::cleanPath(path).startsWith(root + QLatin1Char('/')))
        return {};
    store::clearWayFor(QFileInfo(root).absolutePath(), true);
    store::clearWayFor(root, true);
    QDir().mkpath(root);
    if (!reallyInside(root, path))
        return {};
    return {folder, path};
}

QString ownerFile(Session& s, const QString& folder)
{
    return annexRoot(s) + QLatin1Char('/') + kOwners + QLatin1Char('/') + folder;
}

QString ownerOf(Session& s, const QString& folder)
{
    QFile f(ownerFile(s, folder));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool noteOwner(Session& s, const QString& folder)
{
    const QString file = ownerFile(s, folder);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(s.userId().toUtf8()) >= 0 && out.commit();
}

// The bill a saved folder names: its type, or 0 when no bill of the set has that ID.
int billTypeOfFolder(Call& c, const QString& folder)
{
    bool ok = false;
    const qint64 id = folder.section(QLatin1Char('_'), -1).toLongLong(&ok);
    if (!ok || id <= 0)
        return 0;
    for (const char* table : {"AAAAABG", "AAAAABJ", "AAAAABK"}) {
        const QVariant t = store::scalar(c.handle(), QStringLiteral("SELECT BillType FROM %1 WHERE BillID = ?").arg(QLatin1String(table)), {id});
        if (t.isValid())
            return t.toInt();
    }
    return 0;
}

// Refuses the call unless the operator may read (`change` false) or change the folder's files.
void requireAnnexRight(Call& c, const QString& folder, bool change)
{
    if (c.isAdmin())
        return;
    if (folder.startsWith(QLatin1Char('#'))) {
        const QString owner = ownerOf(c.session(), folder);
        if (!owner.isEmpty() && owner != c.userId())
            throw MethodError("refused: the attachments of another operator's new bill");
        return;
    }
    const int type = billTypeOfFolder(c, folder);
    if (type <= 0)
        throw MethodError("refused: no such bill");
    const auto holds = [&](int kind) { return bills::holdsRight(c.userId(), c.rights(), type, kind); };
    if (change ? !holds(3) && !holds(4) : !holds(1))
        throw MethodError(QStringLiteral("refused: right %1 (%2) is needed").arg(type).arg(change ? "3 or 4" : "1").toStdString());
}

int addAnnex(const QString& file, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return kAnnexFailed;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return kAnnexFailed;
    return out.commit() ? 0 : kAnnexFailed;
}

int getAnnex(const QString& file, QByteArray& bytes)
{
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return kAnnexFailed;
    bytes = in.readAll();
    return 0;
}

int renameAnnex(const QString& from, const QString& to, bool folders)
{
    const QFileInfo source(from);
    if ((folders ? !source.isDir() : !source.isFile()) || QFileInfo::exists(to))
        return kAnnexFailed;
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return kAnnexFailed;
    return QDir().rename(from, to) ? 0 : kAnnexFailed;
}

// (30043) edition, command, path 1, path 2, var bytes, var result.
//   [ADD] write path 1 (the folder is made), [GET] read path 1 into the bytes, [DEL] remove it,
//   [REN] rename file path 1 to path 2, [DELD] remove folder path 1 with its files, [REND]
//   rename folder path 1 to path 2. 0 done, -201 another edition, -1 refused or failed.
void saveBillAnnex(Call& c)
{
    requireArgs(c, 6, "SrvSaveBillAnnex");
    if (c.text(0) != kEdition)
        return c.setResult(kAnnexMismatch);
    if (!c.db())
        throw MethodError("no account set is open");
    Session& s = c.session();
    const QString command = c.text(1).trimmed().toUpper();
    const bool folders = command == QLatin1String("[DELD]") || command == QLatin1String("[REND]");
    const AnnexPath first = annexPath(s, c.text(2), !folders);
    if (!first.ok())
        return c.setResult(kAnnexFailed);
    requireAnnexRight(c, first.folder, command != QLatin1String("[GET]"));
    if (command == QLatin1String("[ADD]")) {
        const QVariant v = c.arg(4);
        if (first.folder.startsWith(QLatin1Char('#')) && ownerOf(s, first.folder).isEmpty() && !noteOwner(s, first.folder))
            return c.setResult(kAnnexFailed);
        return c.setResult(addAnnex(first.path, v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8()));
    }
    if (command == QLatin1String("[GET]")) {
        QByteArray bytes;
        const int code = getAnnex(first.path, bytes);
        c.set(4, code == 0 ? QVariant(bytes) : QVariant());
        return c.setResult(code);
    }
    if (command == QLatin1String("[DEL]"))
        return c.setResult(QFileInfo(first.path).isFile() && QFile::remove(first.path) ? 0 : kAnnexFailed);
    if (command == QLatin1String("[DELD]")) {
        QDir folder(first.path);
        const bool gone = !folder.exists() || folder.removeRecursively();
        if (gone)
            QFile::remove(ownerFile(s, first.folder));
        return c.setResult(gone ? 0 : kAnnexFailed);
    }
    if (command == QLatin1String("[REN]") || command == QLatin1String("[REND]")) {
        const AnnexPath second = annexPath(s, c.text(3), !folders);
        if (!second.ok())
            return c.setResult(kAnnexFailed);
        if (second.folder != first.folder)
            requireAnnexRight(c, second.folder, true);
        const int code = renameAnnex(first.path, second.path, folders);
        if (code == 0 && folders)
            QFile::remove(ownerFile(s, first.folder));
        return c.setResult(code);
    }
    c.setResult(kAnnexFailed);
}

} // namespace

bool listAnnexFolder(Call& c, const QString& clientPath, QByteArray& listing)
{
    Session& session = c.session();
    QString p = clientPath.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The client names the base folder's "Annex": the folders of the session's set stand for it.
    const QString base = QDir(session.store().dataDir()).absoluteFilePath(QStringLiteral("Annex"));
    const QString asked = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    if (!asked.startsWith(base + QLatin1Char('/'), Qt::CaseInsensitive) || asked.mid(base.size() + 1).contains(QLatin1Char('/')))
        return false;
    if (!session.db())
        throw MethodError("no account set is open");
    const AnnexPath folder = annexPath(session, QStringLiteral("Annex\\") + asked.mid(base.size() + 1), false);
    listing.clear();
    if (!folder.ok())
        return true;
    requireAnnexRight(c, folder.folder, false);
    // Every file of the folder is an attachment, whatever its name.
    QStringList lines;
    for (const QFileInfo& f : QDir(folder.path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QDateTime made = f.birthTime().isValid() ? f.birthTime() : f.lastModified();
        lines << f.fileName() + QLatin1Char('|') + made.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    listing = lines.join(QStringLiteral("\r\n")).toUtf8();
    return true;
}

void registerAttachmentMethods()
{
    Registry::instance().add({30043, QStringLiteral("SrvSaveBillAnnex"), Access::Operator, Tx::None, saveBillAnnex});
}

} // namespace server
