/*
 * Wraps four numbered server methods in typed functions. Three of them give PullPrepared a data
 * set, a provider name and a callback that makes the call and yields its result code;
 * SrvSystemMessages pulls nothing and returns the code alone.
 */
#include "forms/FormCalls.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace {
enum : int { kSrvAccountPeriods = 1045, kSrvLoadBasicRow = 1103, kSrvLoadClassTree = 1205, kSrvSystemMessages = 3062 };
}

int SrvLoadClassTree(const QString& userId, const QString& companyId, const QString& rootId,
                     QChar kindLetter, TClientDataSet& dataSet)
{
    // The callback captures the parameters by reference, so it must run before this function
    // returns.
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvLoadClassTree, {userId, companyId, rootId, QString(kindLetter), 0}));
    });
}

int SrvSystemMessages(const QString& userId, const QString& companyId, const QString& personId)
{
    return ResultCode(CallServer(kSrvSystemMessages, {userId, companyId, personId, 0}));
}

int SrvLoadBasicRow(const QString& userId, const QString& companyId, QChar kindLetter,
                    const QString& selfId, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("BasicProvider"), [&] {
        return ResultCode(CallServer(kSrvLoadBasicRow, {userId, companyId, QString(kindLetter), selfId, 0}));
    });
}

int SrvAccountPeriods(const QString& userId, const QString& companyId, int fiscalYear, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        // The zero and two empty strings after fiscalYear hold their places, so that S stays the
        // seventh argument.
        return ResultCode(CallServer(kSrvAccountPeriods, {userId, companyId, fiscalYear, 0, QString(), QString(), QStringLiteral("S"), 0}));
    });
}
