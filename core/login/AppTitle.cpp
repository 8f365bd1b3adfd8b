/*
 * Builds the title text, compares version texts and forms the workstation's identity from the
 * edition values, the settings and the login context. Version texts start with a two-character
 * code, which is cut off before display or comparison.
 */
#include "core/login/AppTitle.h"

#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/util/FileUtils.h"
#include "core/util/NumberUtils.h"

namespace {

struct Version {
    int major = 0;
    double minor = 0;
};

// "QX9.55" gives major 9 and minor 55; "QX9" has no dot and gives minor 0.
Version splitVersion(const QString& text)
{
    const QString rest = text.mid(2);
    const qsizetype dot = rest.indexOf('.');
    Version v;
    v.major = ParseInt(dot < 0 ? rest : rest.left(dot));
    v.minor = dot < 0 ? 0.0 : ParseFloat(rest.mid(dot + 1));
    return v;
}

} // namespace

QString GetBuildText()
{
    return QStringLiteral("Build ") + AppInfo().ProgramVersion.mid(2);
}

QString GetAppTitle()
{
    const QString custom = ReadTradeIni(QStringLiteral("SoftTitle"), QString(), QStringLiteral("ClientConfig"));
    QString title = QStringLiteral("《") + (custom.isEmpty() ? AppInfo().ProductTitle : custom) + QStringLiteral("》");
    title += GetRunModeName();
    title += '(' + GetBuildText() + ')';
    return title;
}

// The major number decides first, so "QX10.1" is newer than "QX9.55". Equal versions count as not
// newer.
bool IsDbVersionNewer(const QString& dbVersion, const QString& programVersion)
{
    const Version db = splitVersion(dbVersion);
    const Version prog = splitVersion(programVersion);
    if (db.major != prog.major)
        return db.major > prog.major;
    return db.minor > prog.minor;
}

bool IsDbVersionNewer(const QString& dbVersion) { return IsDbVersionNewer(dbVersion, AppInfo().ProgramVersion); }

// In cloud mode the code depends on LoginPhone, so it changes once the login has set that.
QString GetMachineCode()
{
    const QString id = GetWorkstationIdCode();
    return AppInfo().CloudFlag == 'Y' ? LoginContext().LoginPhone + id : id;
}

QString GetMachineTag() { return AppInfo().IndustryCode + '_' + GetMachineCode() + '_'; }
