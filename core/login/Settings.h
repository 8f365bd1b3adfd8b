#pragma once
// System parameters (cached at login and read live), company and finance parameters, the
// account set's row in the server's list, and the workstation's ini files.
#include <QtCore/QString>
#include <QtCore/QVariant>

// The parameter cache: 200 entries of a name (30 bytes) and a value (100 bytes).
inline constexpr int kSysParamCacheSize = 200;
void ClearSysParamCache();
// Stores the k-th entry (0-based); names and values are cut to their sizes. Used by the loader.
void SetSysParamEntry(int index, const QString& name, const QString& value);

// The cached value of the first entry whose name matches ignoring letter case, else `def`.
QString GetSysParam(const QString& name, const QString& def);
// The value the server holds now (1063), past the cache. Null when the call fails.
QVariant FetchSysParam(const QString& name);
// Writes through the server (1214); the cache keeps its old value until it is reloaded.
int SetSysParam(const QString& name, const QVariant& value, const QString& description);
QVariant GetCompanyParam(const QString& key);
int SetCompanyParam(const QString& key, const QVariant& value, const QString& description);
// Finance edition's parameters: empty / false when the call fails (the connection is closed so
// that the next server access reconnects).
QString GetAccSysParam(const QString& name);
bool SetAccSysParam(const QString& name, const QString& value, const QString& description);
// True while the opening balances are not finished (cached "INIOVER" is 0).
bool IsOpeningPending();

// The account-set list table: brand prefix + "DataBase" + industry code.
QString GetAccountSetTable();
QVariant GetAccountSetField(const QString& column, const QVariant& def);
// type 1 text, 3 integer.
bool SetAccountSetField(const QString& column, const QVariant& value, int type);

// Workstation ini files: key, value-or-default, section.
QString ReadClientIni(const QString& key, const QString& def, const QString& section);
void WriteClientIni(const QString& key, const QString& value, const QString& section);
QString ReadLabelIni(const QString& key, const QString& def, const QString& section);
void WriteLabelIni(const QString& key, const QString& value, const QString& section);
QString ReadTradeIni(const QString& key, const QString& def, const QString& section);
void WriteTradeIni(const QString& key, const QString& value, const QString& section);
