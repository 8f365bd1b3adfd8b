#include "queries/statistics/uFilterSelsConsignment.h"

#include "controls/edit/ExEdit.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
void pick(QChar kind, TExEdit* edit, QString& id)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 8, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    edit->setText(picks.first().LongName);
}
}

TfrmFilterSelsConsignment::TfrmFilterSelsConsignment(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSelsConsignment"));
    StartDate = new QDateEdit(this);
    StartDate->setObjectName(QStringLiteral("StartDate"));
    EndDate = new QDateEdit(this);
    EndDate->setObjectName(QStringLiteral("EndDate"));
    for (QDateEdit* d : {StartDate, EndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    }
    EditClientName = new TExEdit(this);
    EditClientName->setObjectName(QStringLiteral("EditClientName"));
    EditPersonName = new TExEdit(this);
    EditPersonName->setObjectName(QStringLiteral("EditPersonName"));
    for (TExEdit* e : {EditClientName, EditPersonName}) {
        e->Button().SetVisible(true);
        e->setReadOnly(true);
    }
    EditClientName->OnButtonClick = [this](QObject*) { EditClientNameButtonClick(); };
    EditPersonName->OnButtonClick = [this](QObject*) { EditPersonNameButtonClick(); };
    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"起始日期：", StartDate}, {"截止日期：", EndDate}, {"客户名称：", EditClientName}, {"经手人：", EditPersonName}};
    int r = 0;
    for (const auto& [label, w] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid->addWidget(w, r++, 1);
        w->installEventFilter(this);
    }
    cmdEnsure = new QPushButton(QStringLiteral("确认"), this);
    cmdEnsure->setObjectName(QStringLiteral("cmdEnsure"));
    cmdEnsure->setToolTip(QStringLiteral("Ctrl_Enter"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Esc"));
    for (QPushButton* b : {cmdEnsure, cmdCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnsure);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    connect(cmdEnsure, &QPushButton::clicked, this, [this] { cmdEnsureClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFilterSelsConsignment::FormShow()
{
    TfrmBaseForm::FormShow();
    StartDate->setFocus();
}

void TfrmFilterSelsConsignment::EditClientNameButtonClick()
{
    pick(QLatin1Char('B'), EditClientName, PartnerID);
}

void TfrmFilterSelsConsignment::EditPersonNameButtonClick()
{
    pick(QLatin1Char('E'), EditPersonName, EmployeeID);
}

void TfrmFilterSelsConsignment::cmdEnsureClick()
{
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
        cmdEnsure->click();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool TfrmFilterSelsConsignment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditClientName)
            EditClientNameButtonClick();
        else if (watched == EditPersonName)
            EditPersonNameButtonClick();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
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
    const QString theCode = mode == 2 ? QStringLiteral("9999900003") : QStringLiteral("9999900002");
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
