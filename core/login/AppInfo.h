#pragma once
// Brand values, the program's edition and run mode, and the program folders. Set once at start
// (ApplyBranding and the program entry), read everywhere.
#include <QtCore/QChar>
#include <QtCore/QString>

struct TBrandValues {
    int BrandKind = 2;
    QString BrandPrefix = QStringLiteral("Tovra"); // names the account-set list table
    QString BrandWord;
    QString CompanyName;
    QString Telephone;
    QString WebAddress;
    QString PictureBaseName = QStringLiteral("TovraGraphics");
    QString ServerProgramName = QStringLiteral("TovraServer");
    QString ClientIniName; // the program file's name with ".dat"
};
TBrandValues& Brand();

struct TAppInfo {
    QString IndustryCode = QStringLiteral("QX");   // two-letter industry profile code
    QString ProgramVersion = QStringLiteral("QX9.55");
    QString ProductTitle;                          // brand word + "驿车宝", set by the entry
    QChar DeployMode = 'd';                        // command-line parameter 2
    QChar CloudFlag = 'N';                         // command-line parameter 3
};
TAppInfo& AppInfo();

// Sets the brand values and the client ini name from the program file (and SetupOption.ini for
// an OEM file). Also fixes the process's number and date conventions. Returns true.
bool ApplyBranding();
// As ApplyBranding, for a given program file name (tests, and the entry when it knows better).
bool ApplyBrandingFor(const QString& programFileName);

// The running program's full file name.
QString GetExeFileName();
// The program folder of the settings files: the workstation folder, with a trailing "/".
QString GetExePath();
// The temporary folder with a trailing "/".
QString GetTempFolder();
QString GetTempDir();
// The full path of the client ini file in the workstation folder.
QString GetClientIniPath();
QString GetRunModeName();
// Always false: the locale step it guarded has no counterpart here.
bool IsWin64();
// Picture files: base name with "Graphics" replaced by the role ("Client", "Login", "Menu")
// followed by the industry code and the extension, e.g. TovraClientQX.ico.
QString GetPictureFileName(const QString& role, const QString& extension);
