/*
 * Gives access to settings from three sources: an in-memory cache of system parameters, live
 * server calls, and the workstation's ini files. The loader fills the cache by index and
 * GetSysParam searches it without a server call; the setters write to the server and leave the
 * cache alone. Some wrappers catch ServerError, close the connection and return an empty or false
 * result, while the others let it reach the caller. The account set's row is read and written with
 * SQL text built here.
 */
#include "core/login/Settings.h"

#include "core/login/AppInfo.h"
#include "core/login/CoreCalls.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QRegularExpression>
#include <array>

namespace {

struct Entry {
    QString name;
    QString value;
};

std::array<Entry, kSysParamCacheSize>& cache()
{
    static std::array<Entry, kSysParamCacheSize> entries;
    return entries;
}

void closeConnection()
{
    if (DataModule1)
        DataModule1->ComConnect.Close();
}

// Column names come from the program, never from input; refuse anything else.
bool isColumnName(const QString& column)
{
    // A column name cannot be quoted like a value, so this pattern is what keeps other SQL out of
    // the statements below. It admits ASCII letters, digits and underscores, no leading digit,
    // with optional square brackets.
    static const QRegularExpression re(QStringLiteral("^\\[?[A-Za-z_][A-Za-z0-9_]*\\]?$"));
    return re.match(column).hasMatch();
}

} // namespace

void ClearSysParamCache()
{
    for (auto& e : cache())
        e = {};
}

void SetSysParamEntry(int index, const QString& name, const QString& value)
{
    if (index < 0 || index >= kSysParamCacheSize)
        return;
    // The limits count bytes, not characters, so a text with Chinese characters is cut after fewer
    // than 30 or 100 of them.
    cache()[size_t(index)] = {CopyLeftBytes(name, 30), CopyLeftBytes(value, 100)};
}

QString GetSysParam(const QString& name, const QString& def)
{
    // Unfilled slots have an empty name and are skipped, so looking up an empty name gives `def`.
    // A matching entry with an empty value returns that empty value, not `def`.
    for (const auto& e : cache())
        if (!e.name.isEmpty() && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.value;
    return def;
}

QVariant FetchSysParam(const QString& name)
{
    try {
        // Only ServerError is turned into a null result; callers cannot tell it from a null value
        // sent by the server.
        return SrvGetSysParam(name);
    } catch (const ServerError&) {
        closeConnection();
        return {};
    }
}

int SetSysParam(const QString& name, const QVariant& value, const QString& description)
{
    return SrvSetSysParam(name, value, description);
}

QVariant GetCompanyParam(const QString& key) { return SrvGetCompanyParam(key); }

int SetCompanyParam(const QString& key, const QVariant& value, const QString& description)
{
    return SrvSetCompanyParam(key, value, description);
}

QString GetAccSysParam(const QString& name)
{
    try {
        return SrvGetFinanceParam(name);
    } catch (const ServerError&) {
        closeConnection();
        return {};
    }
}

bool SetAccSysParam(const QString& name, const QString& value, const QString& description)
{
    try {
        return SrvSetFinanceParam(name, value, description) == 0;
    } catch (const ServerError&) {
        closeConnection();
        return false;
    }
}

// A missing "INIOVER" takes the default "0" and so counts as pending too.
bool IsOpeningPending() { return ParseInt(GetSysParam(QStringLiteral("INIOVER"), QStringLiteral("0"))) == 0; }

// Prefix "Tovra" and industry "QX" give "TovraDataBaseQX".
QString GetAccountSetTable() { return Brand().BrandPrefix + QStringLiteral("DataBase") + AppInfo().IndustryCode; }

QVariant GetAccountSetField(const QString& column, const QVariant& def)
{
    if (!isColumnName(column) || !DataModule1)
        return def;
    const QString sql = "Select " + column + " From Master.dbo." + GetAccountSetTable()
        + " where [DBName]= " + QuotedSql(GetAccountDBName());
    // This dataset belongs to the data module and is shared, so rows and parameters left by an
    // earlier query are cleared before use, and it is closed again at the end.
    TClientDataSet& ds = DataModule1->QueryDataSet2;
    ds.Close();
    ds.Params.Clear();
    QVariant out = def;
    // The statement must be prepared before the provider is pulled. A negative result, a failed
    // pull, no row or a null field all leave `def` as the answer.
    if (SrvPrepareSQL(sql) >= 0 && ds.pullFrom(QStringLiteral("QueryProvider2")) && !ds.IsEmpty()) {
        ds.First();
        const TField& f = ds.Fields(0);
        if (!f.IsNull())
            out = f.Value();
    }
    ds.Close();
    return out;
}

bool SetAccountSetField(const QString& column, const QVariant& value, int type)
{
    if (!isColumnName(column))
        return false;
    QString text;
    // Type 1 is quoted as SQL text. Type 3 goes through toLongLong, so its unquoted text can only
    // be a number; a value that does not convert becomes 0. Any other type sends nothing.
    if (type == 1)
        text = QuotedSql(value.toString());
    else if (type == 3)
        text = QString::number(value.toLongLong());
    else
        return false;
    const QString sql = "UPDATE Master.dbo." + GetAccountSetTable() + " SET " + column + "=" + text
        + " where [DBName]= " + QuotedSql(GetAccountDBName());
    return SrvPrepareSQL(sql) >= 0;
}

namespace {
QString readIni(const QString& path, const QString& key, const QString& def, const QString& section)
{
    // The argument order changes here: the public functions take the section last, TIniFile takes
    // it first.
    return TIniFile(path).ReadString(section, key, def);
}
void writeIni(const QString& path, const QString& key, const QString& value, const QString& section)
{
    TIniFile(path).WriteString(section, key, value);
}
QString labelIni() { return GetExePath() + QStringLiteral("WinLabel.Dat"); }
QString tradeIni() { return GetExePath() + QStringLiteral("VerUzode.Dat"); }
} // namespace

QString ReadClientIni(const QString& key, const QString& def, const QString& section)
{
    return readIni(GetClientIniPath(), key, def, section);
}
void WriteClientIni(const QString& key, const QString& value, const QString& section)
{
    writeIni(GetClientIniPath(), key, value, section);
}
QString ReadLabelIni(const QString& key, const QString& def, const QString& section)
{
    return readIni(labelIni(), key, def, section);
}
void WriteLabelIni(const QString& key, const QString& value, const QString& section)
{
    writeIni(labelIni(), key, value, section);
}
QString ReadTradeIni(const QString& key, const QString& def, const QString& section)
{
    return readIni(tradeIni(), key, def, section);
}
void WriteTradeIni(const QString& key, const QString& value, const QString& section)
{
    writeIni(tradeIni(), key, value, section);
}
