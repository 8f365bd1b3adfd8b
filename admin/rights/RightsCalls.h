#pragma once
// Typed calls of the server methods of the operators and their rights.
#include <QtCore/QString>

class TClientDataSet;

// 1010 operations.
enum TMaintainUserOp {
    muAddOperator = 1,
    muSetPassword = 2,
    muSetRights = 3,
    muDeleteOperator = 4,
    muMakeSupervisor = 5,
};
// Result of the operator's own password change when the old password is wrong.
inline constexpr int kWrongOldPassword = -3;
// Result of a direct change of rights while rights change by audited applications only.
inline constexpr int kRightsAuditModeOnly = -4;

// 1010 for the logged-in operator: `rightsText` is the new rights text of muSetRights; when the
// operator sets his own password it carries his old password, which the server checks.
int SrvMaintainUser(TMaintainUserOp operation, const QString& targetId, const QString& rightsText,
                    const QString& password);

// 30541: the target takes the source operator's rights text.
int SrvCopyUserRights(const QString& sourceId, const QString& targetId);

// 30542 fields.
enum TOperatorInfo { oiRenameAdmin = 1, oiMobilePhone = 2, oiShortMessage = 3 };
int SrvSetOperatorInfo(TOperatorInfo field, const QString& targetId, const QString& value);

// Per-record master-data rights of an employee on one table.
struct TRecordRight {
    bool Query = true, Add = true, Modify = true, Delete = true, Data = true;
};
// 30543: the record tree of a table, pulled into `dataSet` (IndexID, ParentIndexID, SelfID,
// ParentID, NodeIndex, NodeSum, LongName).
int SrvListRecordRightTree(TClientDataSet& dataSet, const QString& table);
// 30544: 0 with the stored flags, -2 when the record has no row (all allowed).
int SrvGetRecordRight(const QString& employeeId, const QString& table, const QString& selfId, TRecordRight& right);
// 30545: sets the flags of a record and the scope below and above it.
int SrvSetRecordRights(const QString& employeeId, const QString& table, const QString& selfId, const TRecordRight& right);
// 30546: the target's rows of a table become copies of the source's.
int SrvCopyRecordRights(const QString& table, const QString& sourceId, const QString& targetId);
// 30547: every employee gets all record rights again.
int SrvRestoreRecordRights();

// 3054 and 3055: rights applications.
struct TRightApplication {
    QString Operation; // "I", "U", "A" or "D"
    int ApplyID = 0;
    QString ApplyTime, ApplicantID, Reason, AuditTime, AuditorID, SignerID, Conclusion;
    bool Approved = false;
    bool UsersFlag = false;
    QString Rights;
};
int SrvSaveRightApplication(const TRightApplication& a);
int SrvListRightApplications(TClientDataSet& dataSet, const QString& companyId, const QString& firstDate,
                             const QString& lastDate);
