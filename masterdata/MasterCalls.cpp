/*
 * Wraps numbered server calls as functions that put the caller's values into one positional
 * argument list. User and company IDs lead that list, except in the save call, whose caller
 * supplies the whole front part. Calls that bring rows hand their request to PullPrepared as a
 * lambda, together with the attached dataset and the shared provider name. The others reduce the
 * reply to a result code, and two of them also read a text out of the reply by its position. Two
 * helpers send SQL text instead of calling a numbered method.
 */
#include "masterdata/MasterCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <QHash>

namespace {
const QString kBasicProvider = QStringLiteral("BasicProvider");

QString letter(QChar kind)
{
    return QString(kind);
}
} // namespace

QString GetBasicInfoTable(QChar kind)
{
    // Letters B and X share a table, as do P and V, so a table name does not lead back to one
    // letter.
    static const QHash<QChar, QString> map{
        {'1', "AAAAACB"}, {'2', "AAAAAEB"}, {'3', "AAAAAFN"}, {'4', "AAAACDX"}, {'7', "AAAACIK"},
        {'8', "AAAACIM"}, {'A', "AAAAAAC"}, {'B', "AAAAABY"}, {'X', "AAAAABY"}, {'C', "AAAAACG"},
        {'D', "AAAAABS"}, {'E', "AAAAADG"}, {'F', "AAAAACL"}, {'G', "AAAAACD"}, {'H', "AAAACHI"},
        {'I', "AAAAABQ"}, {'K', "AAAAAEO"}, {'L', "AAAAACC"}, {'M', "AAAAADA"}, {'N', "AAAACHG"},
        {'O', "AAAAADI"}, {'P', "AAAAAFT"}, {'V', "AAAAAFT"}, {'Q', "AAAAAEW"}, {'R', "AAAAADR"},
        {'S', "AAAAAEC"}, {'T', "AAAAADM"}, {'U', "AAAAAFF"}, {'Y', "AAAACCC"}, {'Z', "AAAAAAJ"}};
    return map.value(kind);
}

int SrvListBasicClass(QChar kind, const QString& classId, const QString& ownerFilter, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kBasicProvider, [&] {
        return ResultCode(CallServer(1088, {GetUserID(), GetCompanyID(), letter(kind), classId, ownerFilter, 0}));
    });
}

int SrvSearchBasicInfo(QChar kind, const QStringList& criteria, TClientDataSet& into)
{
    QVariantList args{GetUserID(), GetCompanyID(), letter(kind)};
    // The method takes exactly eight criteria by position. With three given, value() supplies
    // empty strings for the other five; entries past the eighth are not sent.
    for (int i = 0; i < 8; ++i)
        args << criteria.value(i);
    args << QString() << 0;
    return PullPrepared(AttachToServer(into), kBasicProvider, [&] { return ResultCode(CallServer(1087, args)); });
}

int SrvGetClassPath(QChar kind, const QString& selfId, QString& path)
{
    const QVariantList r = CallServer(1086, {GetUserID(), GetCompanyID(), letter(kind), selfId, QString(), 0});
    // Index 4 is the place of the empty string in the argument list. A reply too short to hold it
    // gives an empty path, and the path is overwritten even when the result code is a failure.
    path = r.value(4).toString();
    return ResultCode(r);
}

int SrvLoadBasicRecord(QChar kind, const QString& selfId, const QString& extra, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kBasicProvider, [&] {
        return ResultCode(CallServer(1344, {GetUserID(), GetCompanyID(), letter(kind), selfId, extra, QString(), 0}));
    });
}

int SrvQueryBasicRecord(QChar kind, const QString& selfId, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kBasicProvider, [&] {
        return ResultCode(CallServer(1103, {GetUserID(), GetCompanyID(), letter(kind), selfId, 0}));
    });
}

int SrvCheckRecordRight(const QString& table, const QString& selfId, int opCode)
{
    return ResultCode(CallServer(1246, {GetUserID(), GetCompanyID(), table, selfId, opCode, -1}));
}

int SrvCheckBasicReclass(QChar kind, const QString& selfId)
{
    return ResultCode(CallServer(1068, {GetUserID(), GetCompanyID(), letter(kind), selfId, 0}));
}

int SrvDeleteBasicRecords(const QString& selfId, const QString& table)
{
    return ResultCode(CallServer(1053, {GetUserID(), GetCompanyID(), selfId, table, 0}));
}

int SrvMoveBasicRecords(const QString& table, const QString& target, const QString& source, const QString& selfId,
                        int level)
{
    return ResultCode(CallServer(1052, {GetUserID(), GetCompanyID(), table, target, source, selfId, level, 0}));
}

int SrvMergeBasicRecords(const QString& source, const QString& target, const QString& table)
{
    return ResultCode(CallServer(1337, {GetUserID(), GetCompanyID(), source, target, table, 0}));
}

int SrvSaveBasicRecord(int dispId, const QVariantList& args, QString& newId)
{
    QVariantList all = args;
    all << QString() << 0;
    ClearServerRefusal();
    const QVariantList r = CallServer(dispId, all);
    // The ID comes back in the slot of the empty string added above, second from the end: with 5
    // caller arguments, 7 are sent and index 5 is read. A shorter reply yields an empty ID.
    newId = r.value(r.size() - 2).toString();
    return ResultCode(r);
}

int PrepareBasicSQL(TClientDataSet& into, const QString& sql)
{
    return PrepareSQLInto(AttachToServer(into), sql);
}

QString GetMaxChildCode(const QString& table, const QString& parentId)
{
    TClientDataSet ds;
    // Sorting by length first puts 100 ahead of 99, which a plain text sort would not do.
    const int r = PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT CodeName FROM %1 WHERE ParentID = %2 AND SelfID <> '00000' "
                                                    "AND deleted = 0 ORDER BY LEN(CodeName) DESC, CodeName DESC")
                                         .arg(table, QuotedSql(parentId)));
    // A failed query and a parent without children both give an empty string, so the caller cannot
    // tell them apart.
    if (r < 0 || !ds.Active() || ds.IsEmpty())
        return {};
    ds.First();
    return ds.FieldByName(QStringLiteral("CodeName")).AsString();
}
