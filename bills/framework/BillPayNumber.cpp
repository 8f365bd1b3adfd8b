#include "bills/framework/BillPayNumber.h"

#include "core/server/Calls.h"

int ClearBillPayNumber(int billId, int billType, const QString& memo)
{
    return ResultCode(CallServerByName(QStringLiteral("ClearBillPayNumber"), {billId, billType, memo, 0}));
}
