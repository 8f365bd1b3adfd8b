#pragma once
// TfrmQueryUserLimitApplyBill ("权限审核查询"): the rights applications of a period, from which
// applications are added, changed, audited and deleted.
#include "forms/BaseQueryForm.h"

class TfrmQueryUserLimitApplyBill : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUserLimitApplyBill(QWidget* parent = nullptr);

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void OpenRowDetail() override;

    enum { colApplicant = 1, colApplyDate, colReason, colAuditor, colAuditDate, colConclusion, colState };
    enum { linkIndexID = 0, linkApplicantID, linkAuditorID, linkSysID, linkLimit };

    QAction* tbAudit;

    void tbAddClick();
    void tbEditClick();
    void tbAuditClick();
    void tbDelClick();
    void tbDateClick();
    int CurrentApplyID() const;
    bool Reload();

private:
    bool openRow(int mode);
};

TfrmQueryUserLimitApplyBill* ShowRightApplyList(int rightNumber, const QString& focusID);
