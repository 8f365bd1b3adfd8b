#include "admin/rights/RightsCalls.h"

#include "core/login/LoginContext.h"
#include "core/server/Calls.h"

int SrvMaintainUser(TMaintainUserOp operation, const QString& targetId, const QString& rightsText,
                    const QString& password)
{
    return ResultCode(
        CallServer(1010, {GetUserID(), GetCompanyID(), int(operation), targetId, rightsText, password, 0}));
}

int SrvCopyUserRights(const QString& sourceId, const QString& targetId)
{
    return ResultCode(CallServer(30541, {GetUserID(), GetCompanyID(), sourceId, targetId, 0}));
}

int SrvSetOperatorInfo(TOperatorInfo field, const QString& targetId, const QString& value)
{
    return ResultCode(CallServer(30542, {GetUserID(), GetCompanyID(), int(field), targetId, value, 0}));
}

int SrvListRecordRightTree(TClientDataSet& dataSet, const QString& table)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider2"),
                        [&] { return ResultCode(CallServer(30543, {GetUserID(), GetCompanyID(), table, 0})); });
}

int SrvGetRecordRight(const QString& employeeId, const QString& table, const QString& selfId, TRecordRight& right)
{
    const QVariantList r = CallServer(30544, {GetUserID(), GetCompanyID(), employeeId, table, selfId, 1, 1, 1, 1, 1, 0});
    const int code = ResultCode(r);
    if (code == 0 && r.size() >= 11)
        right = {r[5].toInt() != 0, r[6].toInt() != 0, r[7].toInt() != 0, r[8].toInt() != 0, r[9].toInt() != 0};
    else if (code == -2)
        right = TRecordRight();
    return code;
}

int SrvSetRecordRights(const QString& employeeId, const QString& table, const QString& selfId, const TRecordRight& right)
{
    return ResultCode(CallServer(30545, {GetUserID(), GetCompanyID(), employeeId, table, selfId, int(right.Query),
                                         int(right.Add), int(right.Modify), int(right.Delete), int(right.Data), 0}));
}

int SrvCopyRecordRights(const QString& table, const QString& sourceId, const QString& targetId)
{
    return ResultCode(CallServer(30546, {GetUserID(), GetCompanyID(), table, sourceId, targetId, 0}));
}

int SrvRestoreRecordRights() { return ResultCode(CallServer(30547, {GetUserID(), GetCompanyID(), 0})); }

int SrvSaveRightApplication(const TRightApplication& a)
{
    return ResultCode(CallServer(3054, {GetUserID(), GetCompanyID(), a.Operation, a.ApplyID, a.ApplyTime, a.ApplicantID,
                                        a.Reason, a.AuditTime, a.AuditorID, a.SignerID, a.Conclusion, int(a.Approved),
                                        int(a.UsersFlag), a.Rights, 0}));
}

int SrvListRightApplications(TClientDataSet& dataSet, const QString& companyId, const QString& firstDate,
                             const QString& lastDate)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(3055, {GetUserID(), companyId, firstDate, lastDate, 0}));
    });
}
