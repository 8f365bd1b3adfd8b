#pragma once
// System options and the session settings derived from the system parameters after login.
#include <QtCore/QString>

inline constexpr int kSysOptionCount = 300;

// The cached flag of option n (1..300); false outside that range. No server call.
bool SysOption(int n);
void SetSysOption(int n, bool on);
void ClearSysOptions();
// Refreshes the options from AAAAAFQ / the parameter cache from AAAAAFH (1091 on BasicProvider).
// A negative result is shown and leaves the previous contents. False when the load failed.
bool LoadSysOptions();
bool LoadSysParams();

struct TSessionSettings {
    double ZeroTolerance = 0.00001;
    bool FixQtyDecimal = false;
    bool FixPriDecimal = false;
    bool FixSumDecimal = false;
    int BillRasureMode = 0;
    int TareRasureMode = 0;
    int BillFigureMode = 0;
    int BillReferQtyMode = 0;
    int PosMode = 0;
    QString PosName;
    int PosSimpleMode = 0;
    int VocationKind = 0;
    QString DatabaseGuid;
    QString DefaultCarMasterID;
};
TSessionSettings& SessionSettings();
// Decimal counts and formats of the kinds are those of core/util (GetKindDecimals / GetKindPattern).

// Derives the session settings from the cache, does the first-use steps, then LoadUserCompany.
void ApplySysParams();
// A new GUID text in braces, upper case.
QString CreateGuidText();
