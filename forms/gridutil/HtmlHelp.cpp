/*
 * Turns a help topic into a page address and hands it to a replaceable engine held in one
 * function-local state. ShowHelpTopic looks the topic up in the link file, OpenHtmlHelp adds the
 * owner window, and CallHtmlHelp loads and initialises the engine before the first request goes
 * through. Without an installed engine it creates one that opens local HTML pages through
 * QDesktopServices.
 */
#include "forms/gridutil/HtmlHelp.h"

#include "core/login/AppInfo.h"
#include "core/util/IniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace ycb {

namespace {

// "X.chm::/page.htm" opens X/page.htm; the file alone opens X/index.htm.
class DesktopHelpEngine : public THelpEngine {
public:
    bool Load(bool& entryFound) override
    {
        entryFound = true;
        return true;
    }
    int Call(QWidget*, const QString& address, int command, quintptr) override
    {
        if (command != HH_DISPLAY_TOPIC)
            return 0;
        // "D:/app/shop.chm::/stock.htm" splits into the file "D:/app/shop.chm" and, three
        // characters past the separator, the page "stock.htm"; the path opened is then
        // "D:/app/shop/stock.htm".
        const int sep = address.indexOf(QLatin1String("::/"));
        const QString file = sep < 0 ? address : address.left(sep);
        const QString page = sep < 0 ? QStringLiteral("index.htm") : address.mid(sep + 3);
        QString folder = file;
        if (folder.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive))
            folder.chop(4);
        const QString path = QDir(folder).filePath(page);
        if (!QFileInfo::exists(path))
            return 0;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 1 : 0;
    }
};

struct HelpState {
    std::unique_ptr<THelpEngine> engine;
    bool loaded = false;
    // Its address goes to the engine with HH_INITIALIZE; the state is static, so that address
    // stays valid until the program ends.
    quintptr cookie = 0;
};

HelpState& state()
{
    static HelpState s;
    return s;
}

QString withExtension(const QString& fileName, const QString& extension)
{
    // completeBaseName drops only the last suffix: "shop.v2.exe" becomes "shop.v2.chm" in the same
    // folder.
    const QFileInfo info(fileName);
    return info.dir().filePath(info.completeBaseName() + extension);
}

QWidget* mainWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

void SetHelpEngine(std::unique_ptr<THelpEngine> engine)
{
    HelpState& s = state();
    s.engine = std::move(engine);
    s.loaded = false;
    s.cookie = 0;
}

QString HelpFileName()
{
    return withExtension(GetExeFileName(), QStringLiteral(".chm"));
}

QString HelpLinkFileName()
{
    return withExtension(GetExeFileName(), QStringLiteral(".chl"));
}

QString ReadHelpLink(const QString& key, const QString& def, const QString& section)
{
    const TIniFile ini(HelpLinkFileName(), false);
    return ini.ReadString(section, key, def);
}

int ShowHelpTopic(const QString& topic)
{
    const QString help = HelpFileName();
    if (topic.trimmed().isEmpty())
        return OpenHtmlHelp(help);
    // The topic is also the default, so one without a link entry opens the page that bears its own
    // name.
    const QString page = ReadHelpLink(topic, topic, QStringLiteral("帮助连接"));
    return OpenHtmlHelp(help + QStringLiteral("::/") + page + QStringLiteral(".htm"));
}

int OpenHtmlHelp(const QString& address)
{
    return CallHtmlHelp(mainWindow(), address, HH_DISPLAY_TOPIC, 0);
}

int CallHtmlHelp(QWidget* owner, const QString& address, int command, quintptr data)
{
    HelpState& s = state();
    if (!s.engine)
        s.engine = std::make_unique<DesktopHelpEngine>();
    if (!s.loaded) {
        bool entryFound = false;
        if (!s.engine->Load(entryFound))
            throw EHelpError("HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!");
        if (!entryFound)
            throw EHelpError("Function HTMLHELP cannot loaded!");
        s.engine->Call(nullptr, QString(), HH_INITIALIZE, reinterpret_cast<quintptr>(&s.cookie));
        // Set only after both checks and the initialising call, so a load that threw is tried
        // again on the next request.
        s.loaded = true;
    }
    return s.engine->Call(owner, address, command, data);
}

} // namespace ycb
