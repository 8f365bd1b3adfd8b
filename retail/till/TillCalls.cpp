/*
 * Turns each till operation into one server call, by number or by name, and hands back its integer
 * result code. The three loaders attach the caller's data set to the server first and give their
 * call to PullPrepared together with a provider name, while the others send the call directly and
 * touch no data set. The argument lists begin with the operator, followed by the company except in
 * ClearTillPayNumber, and end with a 0.
 */
#include "retail/till/TillCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::retail {

namespace {
const QString kTillVchProvider = QStringLiteral("VchProvider");
}

int SrvLoadRetailBillHeader(qint64 billId, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kTillVchProvider, [&] {
        return ResultCode(CallServer(1139, {GetUserID(), GetCompanyID(), billId, 0}));
    });
}

int SrvLoadRetailBillLines(qint64 billId, TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), kTillVchProvider, [&] {
        return ResultCode(CallServer(1093, {GetUserID(), GetCompanyID(), QStringLiteral("<BILL_RETAIL>"), billId, 0}));
    });
}

int SrvLoadParkedRetailBills(const QString& operatorFilter, int state, int billType, const QString& from, const QString& to,
                             TClientDataSet& into)
{
    return PullPrepared(AttachToServer(into), QStringLiteral("QueryProvider"), [&] {
        // An empty filter falls back to the signed-in operator, so a caller that passes nothing
        // asks for its own bills. "%" is not empty and goes through unchanged.
        return ResultCode(CallServer(1199, {GetUserID(), GetCompanyID(), operatorFilter.isEmpty() ? GetUserID() : operatorFilter, state,
                                            billType, from, to, 0}));
    });
}

int SrvCompleteRetailBill(int billType, qint64 billId)
{
    // The type goes before the bill here, while SrvPostRetailBill sends the bill first. Both are
    // integers, so a swap would still compile.
    return ResultCode(CallServer(3052, {GetUserID(), GetCompanyID(), billType, billId, 0}));
}

int SrvPostRetailBill(qint64 billId, int billType)
{
    return ResultCode(CallServer(1046, {GetUserID(), GetCompanyID(), billId, billType, 0}));
}

int SrvDeleteRetailBill(qint64 billId)
{
    return ResultCode(CallServer(1059, {GetUserID(), GetCompanyID(), billId, 0}));
}

int ClearTillPayNumber(qint64 billId, int billType, const QString& summary)
{
    return ResultCode(CallServerByName(QStringLiteral("ClearTillPayNumber"), {GetUserID(), billId, billType, summary, 0}));
}

int SrvCheckRealNameWare(const QString& stockId, const QString& wareId, const QString& businessDate)
{
    return ResultCode(CallServer(1123, {GetUserID(), GetCompanyID(), 1, stockId, wareId, 0, businessDate, 0}));
}

} // namespace ycb::retail
