#include "admin/rights/RightsCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"

int SrvMaintainUser(TMaintainUserOp operation, const QString& targetId, const QString& rightsText,
                    const QString& password)
{
    return ResultCode(
        CallServer(1010, {GetUserID(), GetCompanyID(), int(operation), targetId, rightsText, password, 0}));
}
