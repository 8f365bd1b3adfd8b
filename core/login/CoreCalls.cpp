/*
 * Wraps numbered server methods in typed functions. Arguments are positional: each wrapper sends a
 * fixed list, often with an empty or zero slot at the end, and takes its answer from the returned
 * list or from the result code. Nothing is caught here, so exceptions from the gateway reach the
 * caller.
 */
#include "core/login/CoreCalls.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QStringList>

namespace {
enum : int {
    kSrvGetSysParam = 1063,
    kSrvGetServerTime = 1078,
    kSrvQueryBasicTable = 1091,
    kSrvSetSysParam = 1214,
    kSrvGetServerFolder = 1226,
    kSrvWriteWorkLog = 1324,
    kSrvGetCompanyParam = 3086,
    kSrvSetCompanyParam = 3087,
    kSrvGetFinanceParam = 5060,
    kSrvSetFinanceParam = 5061,
};

// A reply shorter than expected gives an invalid QVariant, which the text getters turn into an
// empty string.
QVariant argAt(const QVariantList& args, int i) { return i < args.size() ? args[i] : QVariant(); }
} // namespace

int SrvQueryBasicTable(const QString& userId, const QString& companyId, const QString& table,
                       TClientDataSet& dataSet)
{
    // Closing before the call means that a negative result leaves no rows of an earlier query
    // behind; rows are pulled only for a result of 0 or more.
    dataSet.Close();
    dataSet.Params.Clear();
    const int result = ResultCode(CallServer(kSrvQueryBasicTable, {userId, companyId, table, 0}));
    if (result >= 0)
        dataSet.pullFrom(QStringLiteral("BasicProvider"));
    return result;
}

QVariant SrvGetSysParam(const QString& name)
{
    // Slot 0 carries the name and slot 1 goes up empty; the value is read from slot 1 of the
    // reply.
    return argAt(CallServer(kSrvGetSysParam, {name, QString()}), 1);
}

int SrvSetSysParam(const QString& name, const QVariant& value, const QString& description)
{
    return ResultCode(CallServer(kSrvSetSysParam, {name, value, description, 0}));
}

QVariant SrvGetCompanyParam(const QString& key)
{
    return argAt(CallServer(kSrvGetCompanyParam, {key, QString()}), 1);
}

int SrvSetCompanyParam(const QString& key, const QVariant& value, const QString& description)
{
    return ResultCode(CallServer(kSrvSetCompanyParam, {key, value, description, 0}));
}

QString SrvGetFinanceParam(const QString& name)
{
    return argAt(CallServer(kSrvGetFinanceParam, {name, QString()}), 1).toString();
}

int SrvSetFinanceParam(const QString& name, const QString& value, const QString& description)
{
    return ResultCode(CallServer(kSrvSetFinanceParam, {name, value, description, 0}));
}

// The texts go up in list order followed by a 0, so their number and order must match what the
// method expects; neither is checked here.
int SrvWriteWorkLog(const QStringList& texts)
{
    QVariantList args;
    for (const QString& t : texts)
        args.append(t);
    args.append(0);
    return ResultCode(CallServer(kSrvWriteWorkLog, args));
}

QDateTime SrvGetServerTime(const QDateTime& localNow)
{
    const QVariant v = argAt(CallServer(kSrvGetServerTime, {localNow}), 0);
    const QDateTime t = v.toDateTime();
    // A reply without a valid time falls back to localNow, so the caller gets a usable time as
    // long as it passed one.
    return t.isValid() ? t.toLocalTime() : localNow;
}

QString SrvGetServerFolder(int kind)
{
    return argAt(CallServer(kSrvGetServerFolder, {kind, QString()}), 1).toString();
}
