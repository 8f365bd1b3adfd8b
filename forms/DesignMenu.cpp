#include "forms/DesignMenu.h"

#include "forms/DesignPlugin.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/DataModule.h"
#include "core/util/IniFile.h"

#include <QtCore/QDir>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QStringDecoder>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>

QStringList& DesignDllNames()
{
    static QStringList names;
    return names;
}

QList<quint16>& DesignItemTags()
{
    static QList<quint16> tags;
    return tags;
}

QString& DesignRightItems()
{
    static QString items;
    return items;
}

QString ReadIniFileString(const QString& fileName, const QString& section, const QString& key, const QString& def)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Short GBK texts can also be well-formed UTF-8; UTF-8 design files carry Chinese, so a
    // text is read as UTF-8 only when every letter beyond ASCII falls in the CJK ranges.
    const bool cjkOnly = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || c.unicode() >= 0x2E80;
    });
    if (utf8.hasError() || !cjkOnly) {
        QStringDecoder gbk("GB18030");
        text = gbk.isValid() ? QString(gbk.decode(bytes)) : QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed().toString();
    }
    return def;
}

namespace {

// Sub-folders first, depth first, then the folder's own files; names in order so that file
// numbers, and with them the tags the rights store, stay the same from run to run.
void collect(const QString& folder, QStringList& files)
{
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        collect(dir.filePath(sub), files);
    for (const QString& file : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(file);
}

} // namespace

void BuildDesignMenu(QObject* owner, QMenu* rootMenu, QMenu* pluginMenu, const QString& folderName,
                     const std::function<void(QAction*)>& onClick, bool append, int baseTag)
{
    if (!append)
        DesignRightItems().clear();
    const QString folder = GetWorkstationFolder() + folderName;
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        return;
    }
    QStringList files;
    collect(folder, files);
    const int offset = append ? int(DesignItemTags().size()) : 0;
    DesignItemTags().resize(offset + files.size());
    DesignDllNames().resize(files.size());
    const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
    for (int i = 0; i < files.size(); ++i) {
        QString relative = QDir::cleanPath(files[i]);
        relative.replace(prefix, QString(), Qt::CaseInsensitive);
        relative.chop(4); // ".ini"
        QString group, name;
        const int slash = int(relative.indexOf(QLatin1Char('/')));
        if (slash < 0) {
            name = relative;
        } else {
            group = relative.left(slash);
            name = relative.mid(slash + 1);
            name.replace(QLatin1Char('/'), QLatin1Char('\\'));
        }
        const QString library = ReadIniFileString(files[i], QStringLiteral("模块"), QStringLiteral("DLL名称"), QString());
        if (!library.isEmpty())
            DesignDllNames()[i] = library;
        if (ReadIniFileString(files[i], QStringLiteral("权限"), QStringLiteral("增加权限"), QStringLiteral("1"))
            == QLatin1String("1")) {
            if (!DesignRightItems().isEmpty())
                DesignRightItems() += QStringLiteral("\r\n");
            DesignRightItems() += name;
        }
        QMenu* target = rootMenu;
        if (!group.isEmpty()) {
            QMenu* found = nullptr;
            for (QAction* a : rootMenu->actions())
                if (a->menu() && a->text() == group)
                    found = a->menu();
            if (!found) {
                found = new QMenu(group, rootMenu);
                found->setObjectName(QStringLiteral("DesignSubMenu_") + folderName + QString::number(i));
                rootMenu->addMenu(found);
            }
            target = found;
        }
        const int tag = baseTag + offset + i;
        DesignItemTags()[offset + i] = quint16(tag);
        auto* entry = new QAction(name, owner);
        entry->setObjectName(QStringLiteral("DesignMenu_") + folderName + QString::number(i));
        entry->setStatusTip(group);
        entry->setData(tag);
        if (onClick)
            QObject::connect(entry, &QAction::triggered, entry, [onClick, entry] { onClick(entry); });
        (library.isEmpty() ? target : pluginMenu)->addAction(entry);
    }
}

namespace {

template <size_t N>
void putCounted(std::uint8_t (&field)[N], const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    qsizetype n = qMin(bytes.size(), qsizetype(N - 1));
    while (n > 0 && n < bytes.size() && (quint8(bytes[n]) & 0xC0) == 0x80)
        --n; // never half a character
    field[0] = std::uint8_t(n);
    std::memcpy(field + 1, bytes.constData(), size_t(n));
}

TDesignHostRecord& hostRecord()
{
    static TDesignHostRecord record{};
    return record;
}

} // namespace

bool OpenDesignPlugin(const QString& libraryName)
{
    QLibrary library(GetWorkstationFolder() + QStringLiteral("Design/") + libraryName);
    auto create = library.load() ? reinterpret_cast<TCreateDLLForm>(library.resolve("CreateDLLForm")) : nullptr;
    if (!create) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), library.errorString(), QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return false;
    }
    TDesignHostRecord& host = hostRecord();
    host = TDesignHostRecord{};
    host.Application = QCoreApplication::instance();
    putCounted(host.AccountDBName, GetAccountDBName());
    putCounted(host.AccountDBCaption, GetAccountDBCaption());
    putCounted(host.UserID, GetUserID());
    putCounted(host.UserName, GetUserName());
    // The library stays loaded: the plug-in's window lives on after this call.
    create(&host);
    return true;
}
