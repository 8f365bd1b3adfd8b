#include "admin/rights/RightApply.h"

#include "admin/rights/RightsCalls.h"
#include "admin/rights/UserLimitQuery.h"
#include "admin/rights/UserMightLimit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Connection.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

namespace {

const QString kApproved = QStringLiteral("已审核");

void tellApply(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

} // namespace

TfrmQueryUserLimitApplyBill::TfrmQueryUserLimitApplyBill(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUserLimitApplyBill"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    tbAudit = new QAction(QStringLiteral("审核"), this);
    tbAudit->setObjectName(QStringLiteral("tbAudit"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbAudit);
    struct Item {
        const char* name;
        void (TfrmQueryUserLimitApplyBill::*slot)();
    };
    for (const Item& it : {Item{"tbAdd", &TfrmQueryUserLimitApplyBill::tbAddClick}, Item{"tbEdit", &TfrmQueryUserLimitApplyBill::tbEditClick},
                           Item{"tbDel", &TfrmQueryUserLimitApplyBill::tbDelClick}, Item{"tbDate", &TfrmQueryUserLimitApplyBill::tbDateClick}}) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        a->setVisible(true);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, it.slot);
    }
    connect(tbAudit, &QAction::triggered, this, &TfrmQueryUserLimitApplyBill::tbAuditClick);
    // Another company reloads the list.
    connect(cbxCompany, &QComboBox::activated, this, [this] { Reload(); });
}

void TfrmQueryUserLimitApplyBill::DefineColumns()
{
    DefineAdminListColumns(*this, QStringLiteral("权限审核查询"),
                           {{"行号", ""}, {"申请人", "ApplyPerson"}, {"申请时间", "ApplyDate"}, {"申请原因", "ApplyMemo"},
                            {"审核人", "AuditPerson"}, {"审核时间", "AuditDate"}, {"审核结论", "AuditMemo"},
                            {"审核状态", "AuditStateCN"}},
                           {QStringLiteral("IndexID"), QStringLiteral("ApplyPersonID"), QStringLiteral("AuditPersonID"),
                            QStringLiteral("SysID"), QStringLiteral("Limit")});
    TfrmBaseQueryForm::DefineColumns();
    LoadCompanySelector(GetCompanyID());
}

bool TfrmQueryUserLimitApplyBill::AskQueryCondition()
{
    if (!SelectDateRange(QStringLiteral("请选择要查询的日期段"), StartDateText, EndDateText, false))
        return false;
    setWindowTitle(QStringLiteral("权限审核查询") + QStringLiteral("【日期：") + StartDateText + QStringLiteral(" 至 ")
                   + EndDateText + QStringLiteral("】"));
    return true;
}

bool TfrmQueryUserLimitApplyBill::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    try {
        return SrvListRightApplications(QueryDataSet, GetSelectedCompanyID(), StartDateText, EndDateText) >= 0;
    } catch (const ServerError&) {
        return false;
    }
}

bool TfrmQueryUserLimitApplyBill::Reload()
{
    if (!LoadData())
        return false;
    FillGrid();
    return true;
}

int TfrmQueryUserLimitApplyBill::CurrentApplyID() const
{
    const int row = MainGrid->Row();
    return row > 0 ? MainGrid->LinkGrid()->Cells(linkIndexID, row).trimmed().toInt() : 0;
}

void TfrmQueryUserLimitApplyBill::tbAddClick()
{
    if (EditRightApplication(0, 1, QString(), GetUserID(), GetUserName(), QString(), QString(), QString(), QString(),
                             QString(), LoginContext().RightsText))
        Reload();
}

bool TfrmQueryUserLimitApplyBill::openRow(int mode)
{
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    return EditRightApplication(CurrentApplyID(), mode, MainGrid->GetGridCell(colApplyDate, row),
                                link->Cells(linkApplicantID, row), MainGrid->GetGridCell(colApplicant, row),
                                MainGrid->GetGridCell(colReason, row), link->Cells(linkAuditorID, row),
                                MainGrid->GetGridCell(colAuditor, row), MainGrid->GetGridCell(colConclusion, row),
                                MainGrid->GetGridCell(colState, row), link->Cells(linkLimit, row));
}

void TfrmQueryUserLimitApplyBill::tbEditClick()
{
    if (CurrentApplyID() > 0 && openRow(2))
        Reload();
}

void TfrmQueryUserLimitApplyBill::OpenRowDetail() { tbEditClick(); }

void TfrmQueryUserLimitApplyBill::tbAuditClick()
{
    if (CurrentApplyID() <= 0)
        return;
    if (MainGrid->GetGridCell(colState, MainGrid->Row()) == kApproved) {
        tellApply(QStringLiteral("提示信息"), QStringLiteral("该申请单据已经审核通过！"));
        return;
    }
    if (openRow(3))
        Reload();
}

void TfrmQueryUserLimitApplyBill::tbDelClick()
{
    if (MainGrid->GetGridCell(colState, MainGrid->Row()) == kApproved) {
        tellApply(QStringLiteral("提示信息"), QStringLiteral("已审核权限申请单不允许删除！"));
        return;
    }
    const int id = CurrentApplyID();
    if (id <= 0)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("你确定要删除选中权限申请单吗？"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    TRightApplication a;
    a.Operation = QStringLiteral("D");
    a.ApplyID = id;
    int code = -1;
    try {
        code = SrvSaveRightApplication(a);
    } catch (const ServerError&) {
        code = -1;
    }
    if (code != 0) {
        tellApply(QStringLiteral("提示信息"), QStringLiteral("权限申请删除失败！"));
        return;
    }
    Reload();
}

void TfrmQueryUserLimitApplyBill::tbDateClick()
{
    if (AskQueryCondition())
        Reload();
}

TfrmQueryUserLimitApplyBill* ShowRightApplyList(int rightNumber, const QString& focusID)
{
    QPointer<TfrmQueryUserLimitApplyBill> w = new TfrmQueryUserLimitApplyBill;
    w->ShowQuery(rightNumber, focusID, QString(), QStringLiteral("00000"));
    if (w && !w->isVisible() && w->QueryDataSet.Active())
        w->ShowForm();
    else if (w && !w->QueryDataSet.Active())
        w->close();
    return w;
}
