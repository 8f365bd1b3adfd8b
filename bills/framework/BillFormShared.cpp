// The steps every bill window repeats, kept once in the base form; the windows pass what differs.
#include "bills/framework/BaseBillForm.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "core/forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

void TfrmBaseBillForm::ShowInMdiArea()
{
    if (QMdiArea* area = MainMdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        show();
    }
}

void TfrmBaseBillForm::HeaderEditEnter(QWidget*) {}
void TfrmBaseBillForm::HeaderEditExit(QWidget*) {}
void TfrmBaseBillForm::HeaderEditDblClick(QWidget*) {}
bool TfrmBaseBillForm::HeaderEditKeyDown(QWidget*, int, Qt::KeyboardModifiers) { return false; }

bool TfrmBaseBillForm::FilterHeaderEditEvent(QObject* watched, QEvent* event, bool exitWhenViewing)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == MainGrid || !qobject_cast<TExEdit*>(w))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        HeaderEditEnter(w);
        break;
    case QEvent::FocusOut:
        if (exitWhenViewing || OpenMode != QLatin1Char('I'))
            HeaderEditExit(w);
        break;
    case QEvent::MouseButtonDblClick:
        HeaderEditDblClick(w);
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        return HeaderEditKeyDown(w, k->key(), k->modifiers());
    }
    default:
        break;
    }
    return false;
}

bool TfrmBaseBillForm::SaveBeforePrint(const std::function<bool(bool post)>& save, QChar postedState, QChar draftState)
{
    if (OpenMode == QLatin1Char('I') || !(SysOption(46) || SysOption(48)))
        return true;
    const bool post = SysOption(46);
    if (!save(post))
        return false;
    if (GridMode == 2 || GridMode == 3)
        InitBill(BillType, BillID, post ? postedState : draftState);
    TPrintIDInfo info = PrintPopupMenu->PrintIDInfo();
    info.BillID = BillID;
    PrintPopupMenu->SetPrintIDInfo(info);
    return true;
}

bool TfrmBaseBillForm::NewBillAfterSavedPrint(bool succeeded)
{
    if (OpenMode == QLatin1Char('I') || !succeeded || !(SysOption(46) || SysOption(48)))
        return false;
    InitBill(BillType, 0, QLatin1Char('B'));
    return true;
}

bool TfrmBaseBillForm::HandlerIsOperator() { return SysOption(41) && GetUserID() != QLatin1String("00000"); }

bool TfrmBaseBillForm::StoredMasterFound(TClientDataSet& master)
{
    if (!master.Active() || master.IsEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据不存在,可能已经被其他用户删除！"),
                        QStringLiteral("myok"), answer);
        return false;
    }
    master.First();
    return true;
}

bool TfrmBaseBillForm::SetOperatorAsHandler(TExEdit* personEdit, TExEdit* projectEdit, bool clearDepartmentWhenNone)
{
    if (!HandlerIsOperator())
        return false;
    personEdit->setEnabled(false);
    PersonID = GetUserID();
    personEdit->setText(GetUserName());
    if (SysOption(89))
        FillHandlerDepartment(projectEdit, clearDepartmentWhenNone);
    return true;
}

void TfrmBaseBillForm::FillHandlerDepartment(TExEdit* projectEdit, bool clearWhenNone)
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("select d.SelfID,d.LongName from AAAAABS d,AAAAADG e where d.SelfID = "
                                       "e.BranchID and e.SelfID =%1")
                            .arg(QuotedSql(PersonID));
    if (PrepareSQLInto(AttachToServer(ds), sql) != 0)
        return;
    if (ds.Active() && !ds.IsEmpty()) {
        ds.First();
        projectid = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        projectEdit->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
    } else if (clearWhenNone) {
        projectid.clear();
        projectEdit->clear();
    }
}
