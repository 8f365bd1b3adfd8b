/*
 * Each function gives PullPrepared a provider name and a lambda that makes the server call, so the
 * rows prepared by that call end up in the caller's dataset. The arguments go to the server as a
 * list by position, with flags sent as 1 or 0, so their order must not change. Nothing is kept
 * between calls.
 */
#include "bills/source/SourceBillCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::source {

int SrvSourceBillList(const TSourceBillFilter& f, TClientDataSet& into)
{
    return PullPrepared(into, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvSourceBillList"),
                                           {GetUserID(), f.companyId, f.kind, f.openOnly ? 1 : 0, f.clientId, f.personId,
                                            f.stockId, f.dateFrom, f.dateTo, f.wareName, 0}));
    });
}

int SrvSourceBillLines(const QString& kind, const QString& companyId, const QString& billIds, bool showAll,
                       TClientDataSet& into)
{
    return PullPrepared(into, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvSourceBillLines"),
                                           {GetUserID(), companyId, kind, billIds, showAll ? 1 : 0, 0}));
    });
}

int SrvOrderBillList(const TOrderBillFilter& f, TClientDataSet& into)
{
    return PullPrepared(into, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvOrderBillList"),
                                           {GetUserID(), f.companyId, f.billType, f.openOnly ? 1 : 0, f.clientId,
                                            f.partnerKind, f.deliveryFrom, f.deliveryTo, 0}));
    });
}

int SrvLoadSourceBill(qint64 billId, TClientDataSet& into)
{
    // Unlike the picker's lists, this call uses QueryProvider and takes the company from the
    // login, not from the caller.
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1085, {GetUserID(), GetCompanyID(), billId, 0, 0}));
    });
}

} // namespace ycb::source
