/*
 * Passes each change of a stored bill to the server procedure of the same name and returns its
 * result code.
 */
#include "bills/framework/BillPayNumber.h"

#include "core/server/Calls.h"

int ClearBillPayNumber(int billId, int billType, const QString& memo)
{
    return ResultCode(CallServerByName(QStringLiteral("ClearBillPayNumber"), {billId, billType, memo, 0}));
}

int SetBillPrintCount(int billId, int billType, int count)
{
    // Id 0 names no bill, so the answer is 0 without a server call.
    if (billId == 0)
        return 0;
    return ResultCode(CallServerByName(QStringLiteral("SetBillPrintCount"), {billId, billType, count, 0}));
}

int SetBillSummary(int billId, int billType, const QString& text)
{
    if (billId <= 0)
        return 0;
    return ResultCode(CallServerByName(QStringLiteral("SetBillSummary"), {billId, billType, text, 0}));
}
