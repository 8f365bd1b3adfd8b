// The attached documents of bills (30043): plain files in one folder per bill under "Annex" in
// the server's base folder, moved as bytes. Paths come from the client as "Annex\<folder>" or
// "Annex\<folder>\<name>"; every part is checked here so that whatever a client sends, a file
// is only ever read, written or removed inside its bill's folder.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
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

QString annexRoot(Call& c) { return QDir(c.session().store().dataDir()).absoluteFilePath(QStringLiteral("Annex")); }

// One part of a client path: a slash in it is only a character of the name, and a part that
// is empty, "." or ".." names no folder or file at all.
bool annexPart(QString part, QString& clean)
{
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString t = part.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    clean = part;
    return true;
}

// The absolute path of "Annex\<folder>" (withName false) or "Annex\<folder>\<name>"; empty when
// the client's path has any other shape.
QString annexPath(Call& c, const QString& clientPath, bool withName)
{
    const QStringList parts = clientPath.split(QLatin1Char('\\'));
    if (parts.size() != (withName ? 3 : 2) || parts[0].compare(QLatin1String("Annex"), Qt::CaseInsensitive) != 0)
        return {};
    const QString root = annexRoot(c);
    QString path = root;
    for (int i = 1; i < parts.size(); ++i) {
        QString clean;
        if (!annexPart(parts[i], clean))
            return {};
        path += QLatin1Char('/') + clean;
    }
    return QDir::cleanPath(path).startsWith(root + QLatin1Char('/')) ? path : QString();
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
    const QString command = c.text(1).trimmed().toUpper();
    const bool folders = command == QLatin1String("[DELD]") || command == QLatin1String("[REND]");
    const QString first = annexPath(c, c.text(2), !folders);
    if (first.isEmpty())
        return c.setResult(kAnnexFailed);
    if (command == QLatin1String("[ADD]")) {
        const QVariant v = c.arg(4);
        return c.setResult(addAnnex(first, v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8()));
    }
    if (command == QLatin1String("[GET]")) {
        QByteArray bytes;
        const int code = getAnnex(first, bytes);
        c.set(4, code == 0 ? QVariant(bytes) : QVariant());
        return c.setResult(code);
    }
    if (command == QLatin1String("[DEL]"))
        return c.setResult(QFileInfo(first).isFile() && QFile::remove(first) ? 0 : kAnnexFailed);
    if (command == QLatin1String("[DELD]")) {
        QDir folder(first);
        return c.setResult(!folder.exists() || folder.removeRecursively() ? 0 : kAnnexFailed);
    }
    if (command == QLatin1String("[REN]") || command == QLatin1String("[REND]")) {
        const QString second = annexPath(c, c.text(3), !folders);
        return c.setResult(second.isEmpty() ? kAnnexFailed : renameAnnex(first, second, folders));
    }
    c.setResult(kAnnexFailed);
}

} // namespace

bool listAnnexFolder(Session& session, const QString& clientPath, QByteArray& listing)
{
    QString p = clientPath.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString root = QDir(session.store().dataDir()).absoluteFilePath(QStringLiteral("Annex"));
    const QString folder = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    if (!folder.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive) || folder.mid(root.size() + 1).contains(QLatin1Char('/')))
        return false;
    // Every file of the folder is an attachment, whatever its name.
    QStringList lines;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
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
