/*
 * Loads the option flags and the parameter cache from the server after login, then turns them into
 * the typed session settings. LoadSysOptions and LoadSysParams must both have run before
 * ApplySysParams, which reads only those caches and makes no query for the parameters itself.
 * Options, settings and work-log state are process-wide objects reached through accessor
 * functions, so a new login overwrites them in place. ApplySysParams also writes to the server on
 * first use and when the account set has no identity yet.
 */
#include "core/login/SysParams.h"

#include "core/login/AppInfo.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QUuid>
#include <array>

namespace {

std::array<bool, kSysOptionCount + 1>& options()
{
    // One element more than there are options, so option n sits at index n without an offset;
    // index 0 is refused by the getter and setter.
    static std::array<bool, kSysOptionCount + 1> flags{};
    return flags;
}

QString fieldText(TClientDataSet& ds, const char* name)
{
    // A column absent from the result gives an empty text instead of an error.
    TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

int paramInt(const char* name) { return ParseInt(GetSysParam(QLatin1String(name), QString())); }

} // namespace

bool SysOption(int n) { return n >= 1 && n <= kSysOptionCount && options()[size_t(n)]; }

void SetSysOption(int n, bool on)
{
    if (n >= 1 && n <= kSysOptionCount)
        options()[size_t(n)] = on;
}

void ClearSysOptions() { options().fill(false); }

namespace {
// A temporary dataset on the data module's connection, as the loaders use.
struct TempDataSet : TClientDataSet {
    TempDataSet()
    {
        Name = QStringLiteral("TempDataSet");
        // Without a data module the dataset has no server to ask.
        RemoteServer = DataModule1 ? &DataModule1->ComConnect : nullptr;
    }
};
} // namespace

bool LoadSysOptions()
{
    TempDataSet ds;
    const int result = SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("AAAAAFQ Order By [Order]"), ds);
    // Code -108 shows its message and still returns true, so the load continues; -109 stops it
    // silently.
    if (!ShowResultCodeMessage(result))
        return false;
    // Rows may come in any order, since ORDER names the option itself. Only STATS equal to 1
    // switches it on, and a number outside 1 to 300 is ignored by SetSysOption.
    for (ds.First(); !ds.Eof(); ds.Next())
        SetSysOption(ParseInt(fieldText(ds, "ORDER")), ParseInt(fieldText(ds, "STATS")) == 1);
    ds.Close();
    return true;
}

bool LoadSysParams()
{
    TempDataSet ds;
    const int result = SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("[AAAAAFH]"), ds);
    if (!ShowResultCodeMessage(result))
        return false;
    // A change of account set must not keep the parameters of the one before.
    ClearSysParamCache();
    int k = 0;
    // Rows beyond the 200th are dropped. Clearing waits until the query has succeeded, so a failed
    // load keeps the old cache.
    for (ds.First(); !ds.Eof() && k < kSysParamCacheSize; ds.Next(), ++k)
        SetSysParamEntry(k, fieldText(ds, "SubName"), fieldText(ds, "SubValue"));
    ds.Close();
    return true;
}

TSessionSettings& SessionSettings()
{
    static TSessionSettings settings;
    return settings;
}

QString CreateGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void ApplySysParams()
{
    TSessionSettings& s = SessionSettings();

    // 1. First use: the trade chosen at set-up.
    QString useVocation = GetSysParam(QStringLiteral("UseVocation"), QString());
    // Runs until FirstTimeUse is stored as non-zero, which happens below even when the trade in
    // the ini file is not one of the three known.
    if (paramInt("FirstTimeUse") == 0) {
        TIniFile setup(GetExePath() + QStringLiteral("SetupOption.ini"));
        const QString vocation = setup.ReadString(QStringLiteral("Setup"), QStringLiteral("SelectVocation")).trimmed();
        QString value;
        if (vocation == QStringLiteral("电脑行业") || vocation == QStringLiteral("通讯器材"))
            value = QStringLiteral("1");
        else if (vocation == QStringLiteral("建材行业"))
            value = QStringLiteral("2");
        if (!value.isEmpty()) {
            SetSysParam(QStringLiteral("UseVocation"), value, QString());
            // SetSysParam does not touch the cache, so the new value is carried in the local
            // variable; otherwise step 2 would still see the old one.
            useVocation = value;
        }
        SetSysParam(QStringLiteral("FirstTimeUse"), QStringLiteral("1"), QString());
    }

    // 2. Trade kind.
    const QString& industry = AppInfo().IndustryCode;
    // Industries FZ and MY are fixed to kind 2, whatever UseVocation says.
    s.VocationKind = (industry == QLatin1String("FZ") || industry == QLatin1String("MY")) ? 2 : ParseInt(useVocation);

    // 3 and 4. Decimals of the kinds and the zero tolerance.
    static const char* const names[5] = {"Qty_CustomDecimal", "Pri_CustomDecimal", "Sum_CustomDecimal",
                                         "Dis_CustomDecimal", "Tax_CustomDecimal"};
    int widest = 0;
    for (int kind = 1; kind <= 5; ++kind) {
        const int n = paramInt(names[kind - 1]);
        // A count outside 0 to 8 leaves the decimals already set for that kind unchanged and does
        // not affect the tolerance.
        if (n < 0 || n > 8)
            continue;
        SetKindDecimals(kind, n);
        // Only quantity, price and sum widen the tolerance; the discount and tax decimals do not.
        if (kind <= 3)
            widest = std::max(widest, n);
    }
    // The tolerance lies one place beyond the widest count: 2 decimals give "0.001", 4 give
    // "0.00001", and 0 gives "0.1".
    s.ZeroTolerance = ParseFloat("0." + QString(widest, '0') + "1");

    // 5 to 7.
    s.FixQtyDecimal = TextToBool(GetSysParam(QStringLiteral("Fix_Qty_Decimal"), QString()));
    s.FixPriDecimal = TextToBool(GetSysParam(QStringLiteral("Fix_Pri_Decimal"), QString()));
    s.FixSumDecimal = TextToBool(GetSysParam(QStringLiteral("Fix_Sum_Decimal"), QString()));
    s.BillRasureMode = paramInt("BillRasureMode");
    s.TareRasureMode = paramInt("TareRasureMode");
    s.BillFigureMode = paramInt("BillFigureMode");
    s.BillReferQtyMode = paramInt("BillReferQtyMode");
    s.PosMode = paramInt("PosMode");
    s.PosName = GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    // The default above covers only a missing parameter; this covers one stored as an empty text.
    if (s.PosName.isEmpty())
        s.PosName = QStringLiteral("货位");
    s.PosSimpleMode = paramInt("PosSimpleMode");

    // 8. The account set's identity.
    const QString guid = GetSysParam(QStringLiteral("DATABASE_GUID"), QString());
    if (guid.trimmed().isEmpty()) {
        // The session takes the new text directly, because the cache still holds the blank value
        // after the write.
        s.DatabaseGuid = CreateGuidText();
        SetSysParam(QStringLiteral("DATABASE_GUID"), s.DatabaseGuid, QString());
    } else {
        s.DatabaseGuid = guid;
    }

    // 9 to 11.
    s.DefaultCarMasterID = GetSysParam(QStringLiteral("QX_Default_CarMaster_ID"), QString());
    // Depends on the options of this login, so LoadSysOptions has to come first.
    WorkLogState().Enabled = SysOption(95);
    LoadUserCompany();
}
