#pragma once
// Typed wrappers of the master-data server methods. Each returns the method's result code;
// rows go into the given dataset (BasicProvider) on success.
#include <QtCore/QString>
#include <QtCore/QVariantList>

class TClientDataSet;

// The table of a kind letter; empty for a letter without one.
QString GetBasicInfoTable(QChar kind);

int SrvListBasicClass(QChar kind, const QString& classId, const QString& ownerFilter, TClientDataSet& into);
int SrvSearchBasicInfo(QChar kind, const QStringList& criteria, TClientDataSet& into);
int SrvGetClassPath(QChar kind, const QString& selfId, QString& path);
int SrvLoadBasicRecord(QChar kind, const QString& selfId, const QString& extra, TClientDataSet& into);
int SrvQueryBasicRecord(QChar kind, const QString& selfId, TClientDataSet& into);
int SrvCheckRecordRight(const QString& table, const QString& selfId, int opCode);
int SrvCheckBasicReclass(QChar kind, const QString& selfId);
int SrvDeleteBasicRecords(const QString& selfId, const QString& table);
int SrvMoveBasicRecords(const QString& table, const QString& target, const QString& source, const QString& selfId,
                        int level);
int SrvMergeBasicRecords(const QString& source, const QString& target, const QString& table);
// A save method: the arguments before the two var ones; `newId` receives the record's SelfID.
int SrvSaveBasicRecord(int dispId, const QVariantList& args, QString& newId);
// SrvPrepareSQL of a client-built text pulled into `into`.
int PrepareBasicSQL(TClientDataSet& into, const QString& sql);
// Largest of the longest codes directly under `parentId` (empty when none).
QString GetMaxChildCode(const QString& table, const QString& parentId);
