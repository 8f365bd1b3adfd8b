#pragma once
// The application title, the database version check and the workstation's identity.
#include <QtCore/QString>

// "《" product or custom title "》", the run-mode words and "(Build 9.55)".
QString GetAppTitle();
QString GetBuildText();
// True when the database version text (e.g. "QX9.56") is newer than `programVersion` (the
// program's own by default). Minor numbers compare as whole numbers: 9.6 is older than 9.55.
bool IsDbVersionNewer(const QString& dbVersion);
bool IsDbVersionNewer(const QString& dbVersion, const QString& programVersion);
// With the cloud flag "Y" the login phone number followed by the workstation code.
QString GetMachineCode();
// Industry code, "_", machine code, "_".
QString GetMachineTag();
