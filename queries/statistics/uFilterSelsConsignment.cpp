/*
 * Determines the period, partner, handler and account code for consignment queries, with or
 * without a dialog. SelectConsignmentCondition loads the dates from system parameters and the IDs
 * from its presets into the form, then shows it only if no partner was preset. Both ways end in
 * the same read-back from the form's widgets and members, so the form serves as the working
 * storage even when it stays hidden. In the dialog, confirming runs through cmdEnsureClick, which
 * checks the period first.
 */
#include "queries/statistics/uFilterSelsConsignment.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/ConditionDialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>


TfrmFilterSelsConsignment::TfrmFilterSelsConsignment(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSelsConsignment"));
    StartDate = NewLongDateEdit(this, "StartDate");
    EndDate = NewLongDateEdit(this, "EndDate");
    EditClientName = new TExEdit(this);
    EditClientName->setObjectName(QStringLiteral("EditClientName"));
    EditPersonName = new TExEdit(this);
    EditPersonName->setObjectName(QStringLiteral("EditPersonName"));
    for (TExEdit* e : {EditClientName, EditPersonName}) {
        e->Button().SetVisible(true);
        // Read-only edits keep typing from changing a name without its ID; a name comes from the
        // picker or from the caller.
        e->setReadOnly(true);
    }
    EditClientName->OnButtonClick = [this](QObject*) { EditClientNameButtonClick(); };
    EditPersonName->OnButtonClick = [this](QObject*) { EditPersonNameButtonClick(); };
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    // The labels are not kept in members, and the two buttons are handed over here before
    // cmdEnsure is connected.
    LayOutConditionRows(*this, {{label("起始日期："), StartDate}, {label("截止日期："), EndDate}, {label("客户名称："), EditClientName},
                                {label("经手人："), EditPersonName}},
                        cmdEnsure, cmdCancel);
    connect(cmdEnsure, &QPushButton::clicked, this, [this] { cmdEnsureClick(); });
}

void TfrmFilterSelsConsignment::FormShow()
{
    TfrmBaseForm::FormShow();
    StartDate->setFocus();
}

void TfrmFilterSelsConsignment::EditClientNameButtonClick()
{
    PickIntoEdit(EditClientName, PartnerID, QLatin1Char('B'), QLatin1Char('0'), 8);
}

void TfrmFilterSelsConsignment::EditPersonNameButtonClick()
{
    PickIntoEdit(EditPersonName, EmployeeID, QLatin1Char('E'), QLatin1Char('0'), 8);
}

void TfrmFilterSelsConsignment::cmdEnsureClick()
{
    // An end before the start is refused with a message, and the form stays open with Confirmed
    // still false. Equal dates pass, which allows a period of one day.
    if (EndDate->date() < StartDate->date()) {
        QString answer;
        ShowMessageForm(QStringLiteral("销售发货条件选择"), QStringLiteral("起始日期应小于截止日期！"), QStringLiteral("myok"), answer);
        return;
    }
    Confirmed = true;
    accept();
}

void TfrmFilterSelsConsignment::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        // Going through the button means that Ctrl+Enter meets the same period check as a mouse
        // click.
        cmdEnsure->click();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool TfrmFilterSelsConsignment::eventFilter(QObject* watched, QEvent* event)
{
    // The pickers open by double click or button; Enter only moves the focus in this form.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditClientName)
            EditClientNameButtonClick();
        else if (watched == EditPersonName)
            EditPersonNameButtonClick();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
            // The handler is the last input, so Enter goes straight to the OK button there instead
            // of relying on the focus order.
            if (watched == EditPersonName)
                cmdEnsure->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectConsignmentCondition(QString& startDate, QString& endDate, QString& partnerId, QString& employeeId, QString& code, int mode,
                                const QString& presetPartner, const QString& presetEmployee, const QString& partnerName)
{
    const QDate today = QDate::currentDate();
    // Each date falls back to today on its own: with a stored start and no stored end, the period
    // runs from that start to today. The caller's startDate and endDate are output only and are
    // not read.
    const auto day = [&](const char* param) {
        const QDate d = QDate::fromString(GetSysParam(QLatin1String(param), QString()).trimmed().left(10), Qt::ISODate);
        return d.isValid() ? d : today;
    };
    TfrmFilterSelsConsignment dlg;
    dlg.setWindowTitle(mode == 2 ? QStringLiteral("受托收货查询选择") : QStringLiteral("委托代销查询选择"));
    dlg.StartDate->setDate(day("StartDate"));
    dlg.EndDate->setDate(day("EndDate"));
    dlg.PartnerID = presetPartner;
    dlg.EmployeeID = presetEmployee;
    dlg.EditClientName->setText(partnerName);
    // Mode 2 takes the code ending in 3; every other mode is handled like mode 1 and takes the one
    // ending in 2.
    const QString theCode = mode == 2 ? QStringLiteral("9999900003") : QStringLiteral("9999900002");
    // A preset partner answers the question already. With mode 2 and a partner given, the function
    // returns true at once with the parameter dates, both preset IDs and "9999900003". A preset of
    // blanks counts as none and opens the dialog.
    if (presetPartner.trimmed().isEmpty()) {
        ExecModal(dlg);
        if (!dlg.Confirmed)
            return false;
    }
    startDate = dlg.StartDate->date().toString(Qt::ISODate);
    endDate = dlg.EndDate->date().toString(Qt::ISODate);
    partnerId = dlg.PartnerID;
    employeeId = dlg.EmployeeID;
    code = theCode;
    return true;
}
