/*
 * Holds the process-wide brand and edition values and derives file names and display words from
 * them. ApplyBrandingFor fills the brand values from the program's file name; the getters read
 * whatever is set at the time of the call, so branding has to be applied before their results are
 * kept.
 */
#include "core/login/AppInfo.h"

#include "core/util/IniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

TBrandValues& Brand()
{
    static TBrandValues brand;
    return brand;
}

TAppInfo& AppInfo()
{
    static TAppInfo info;
    return info;
}

// Qt knows the program's path once an application object exists; before that the result is empty.
QString GetExeFileName()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString GetExePath() { return GetWorkstationFolder(); }

QString GetTempFolder()
{
    QString t = QDir::tempPath();
    if (!t.endsWith('/'))
        t += '/';
    return t;
}

QString GetTempDir() { return GetTempFolder(); }

bool IsWin64() { return false; }

// The number and date conventions are set first and apply to the whole process, whichever brand
// branch follows.
bool ApplyBrandingFor(const QString& programFileName)
{
    // Number texts always use "." and dates "YYYY-MM-DD", whatever the desktop's locale says.
    QLocale::setDefault(QLocale::c());
    TBrandValues& b = Brand();
    // Looks at the file name alone, so a folder name cannot select the OEM branch.
    const QString file = QFileInfo(programFileName).fileName();
    if (file.contains(QLatin1String("TovOem"), Qt::CaseInsensitive)) {
        TIniFile setup(GetExePath() + QStringLiteral("SetupOption.ini"));
        b.BrandWord = setup.ReadString(QStringLiteral("Company"), QStringLiteral("Brand"));
        b.CompanyName = setup.ReadString(QStringLiteral("Company"), QStringLiteral("Name"));
        b.Telephone = setup.ReadString(QStringLiteral("Company"), QStringLiteral("Phone"));
        b.WebAddress = setup.ReadString(QStringLiteral("Company"), QStringLiteral("http"));
        b.ServerProgramName = QStringLiteral("TovOemServer");
    } else {
        b.BrandWord = QStringLiteral("拓瓦");
        b.CompanyName = QStringLiteral("拓瓦软件");
        b.Telephone = QString();
        b.WebAddress = QString();
        b.ServerProgramName = QStringLiteral("TovraServer");
    }
    b.BrandKind = 2;
    b.BrandPrefix = QStringLiteral("Tovra");
    b.PictureBaseName = QStringLiteral("TovraGraphics");
    const QFileInfo info(file);
    // Drops the last suffix only: "shop.v2.exe" gives "shop.v2.dat", and a name without a suffix
    // simply gets ".dat" added.
    b.ClientIniName = (info.suffix().isEmpty() ? file : info.completeBaseName()) + QStringLiteral(".dat");
    return true;
}

bool ApplyBranding() { return ApplyBrandingFor(GetExeFileName()); }

// Works before branding has been applied too: it then takes the running program's base name, or a
// fixed name when there is no application object.
QString GetClientIniPath()
{
    QString name = Brand().ClientIniName;
    if (name.isEmpty()) {
        const QString exe = QFileInfo(GetExeFileName()).completeBaseName();
        name = (exe.isEmpty() ? QStringLiteral("yichebao") : exe) + QStringLiteral(".dat");
    }
    return GetExePath() + name;
}

// The cloud flag is tested first and hides the deploy mode, except for 's'. Otherwise the mode
// letter decides, and the industry codes YY and YX change the words for 'd' and 'w'. An unknown
// letter gives empty text.
QString GetRunModeName()
{
    const TAppInfo& a = AppInfo();
    const char16_t mode = a.DeployMode.unicode();
    if (a.CloudFlag == 'Y')
        return mode == 's' ? QStringLiteral("云收银") : QStringLiteral("拓瓦云");
    const bool pharmacy = a.IndustryCode == QLatin1String("YY") || a.IndustryCode == QLatin1String("YX");
    switch (mode) {
    case 'd': return pharmacy ? QStringLiteral("单体版") : QStringLiteral("单机版");
    case 'w': return pharmacy ? QStringLiteral("配送版") : QStringLiteral("网络版");
    case 'o': return QStringLiteral("远程版");
    case 'e': return QStringLiteral("WEB版");
    case 'c': return QStringLiteral("查询版");
    case 'm': return QStringLiteral("门店版");
    case 'j': return QStringLiteral("加盟版");
    case 'b': return QStringLiteral("批发版");
    case 'p': return QStringLiteral("POS零售版");
    case 's': return QStringLiteral("收银版");
    case 'l': return QStringLiteral("离线专用");
    default: return {};
    }
}

// The match is case-sensitive; a base name without "Graphics" stays as it is and the role does not
// appear.
QString GetPictureFileName(const QString& role, const QString& extension)
{
    QString base = Brand().PictureBaseName;
    base.replace(QLatin1String("Graphics"), role);
    return base + AppInfo().IndustryCode + extension;
}
