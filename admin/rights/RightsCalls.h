#pragma once
// Typed calls of the server methods of the operators and their rights.
#include <QtCore/QString>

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

// 1010 for the logged-in operator: `rightsText` is the new rights text of muSetRights; when the
// operator sets his own password it carries his old password, which the server checks.
int SrvMaintainUser(TMaintainUserOp operation, const QString& targetId, const QString& rightsText,
                    const QString& password);
