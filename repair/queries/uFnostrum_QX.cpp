#include "repair/queries/uFnostrum_QX.h"

#include "controls/edit/ExComboBox.h"
#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/SysPublic_QX.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace fnostrum {

// The names of a basic list's column, for a drop-down of typed-or-chosen text.
QStringList basicNames(const char* list, const char* column)
{
    QStringList names{QString()};
    TClientDataSet* data = LoadBasicInfo_QX(QLatin1String(list), QLatin1Char('C'));
    if (data && data->Active() && data->FindField(QString::fromUtf8(column)))
        for (data->First(); !data->Eof(); data->Next())
            names << data->FieldByName(QString::fromUtf8(column)).AsString();
    return names;
}

QComboBox* listBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    return c;
}

} // namespace fnostrum

TFnostrum_QX::TFnostrum_QX(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("Fnostrum_QX"));
    setWindowTitle(QStringLiteral("请输入查询条件："));
    auto* root = new QVBoxLayout(this);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto* basic = new QGroupBox(QStringLiteral("[基础信息]"), this);
    auto* bf = new QFormLayout(basic);
    bf->addRow(QStringLiteral("车    主："), edtClient = edit("edtClient"));
    bf->addRow(QStringLiteral("接 车 员："), edtPerson = edit("edtPerson"));
    bf->addRow(QStringLiteral("车 牌 号："), edtRegisterNo = edit("edtRegisterNo"));
    bf->addRow(QStringLiteral("底 盘 号："), edtVinNumber = edit("edtVinNumber"));
    root->addWidget(basic);
    auto* bill = new QGroupBox(QStringLiteral("[单据信息]"), this);
    auto* lf = new QFormLayout(bill);
    lf->addRow(QStringLiteral("自 编 号："), edtOwnNumber = edit("edtOwnNumber"));
    lf->addRow(QStringLiteral("单据编号："), edtBillNumber = edit("edtBillNumber"));
    lf->addRow(QStringLiteral("车辆进程："), cbRepairStep = fnostrum::listBox(this, "cbRepairStep"));
    cbBillStep = new TExComboBox(this);
    cbBillStep->setObjectName(QStringLiteral("cbBillStep"));
    lf->addRow(QStringLiteral("工单状态："), cbBillStep);
    lf->addRow(QStringLiteral("业务类别："), cbServiceType = fnostrum::listBox(this, "cbServiceType"));
    lf->addRow(QStringLiteral("维修类别："), cbRepairType = fnostrum::listBox(this, "cbRepairType"));
    root->addWidget(bill);
    auto* dates = new QGroupBox(QStringLiteral("[进厂日期]"), this);
    auto* df = new QFormLayout(dates);
    dtpFrom = new QDateEdit(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new QDateEdit(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (QDateEdit* d : {dtpFrom, dtpTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    df->addRow(QStringLiteral("起始日期："), dtpFrom);
    df->addRow(QStringLiteral("结束日期："), dtpTo);
    root->addWidget(dates);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {edtClient, edtPerson})
        e->installEventFilter(this);
    cbRepairStep->addItems(fnostrum::basicNames("CarStepInfo", "进程名称"));
    cbServiceType->addItems(fnostrum::basicNames("ServiceTypeInfo", "业务类别名称"));
    cbRepairType->addItems(fnostrum::basicNames("RepairTypeInfo", "维修类别名称"));
    FormCreate();
}

void TFnostrum_QX::PickClient()
{
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('B'), QLatin1Char(' '), QString(), QStringLiteral("00000"), QString(), 0, 7, picks) &&
        !picks.isEmpty()) {
        ClientID = picks.first().SelfID;
        edtClient->setText(picks.first().LongName);
    }
}

void TFnostrum_QX::PickPerson()
{
    ycb::TBaseArray picks;
    if (SelectBasic(QLatin1Char('E'), QLatin1Char(' '), QString(), QStringLiteral("00000"), QString(), 0, 7, picks) &&
        !picks.isEmpty()) {
        PersonID = picks.first().SelfID;
        edtPerson->setText(picks.first().LongName);
    }
}

bool TFnostrum_QX::eventFilter(QObject* watched, QEvent* e)
{
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    const bool enter = e->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (dbl || (enter && edit->text().isEmpty()))) {
        if (edit == edtClient)
            PickClient();
        else
            PickPerson();
        return true;
    }
    // Clearing a picked name drops its id.
    if (edit && e->type() == QEvent::FocusOut && edit->text().isEmpty())
        (edit == edtClient ? ClientID : PersonID).clear();
    return TfrmBaseForm::eventFilter(watched, e);
}

void TFnostrum_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

void TFnostrum_QX::StoreInto(TFilterRecord_QX& filter) const
{
    filter.ClientID = edtClient->text().isEmpty() ? QString() : ClientID;
    filter.PersonID = edtPerson->text().isEmpty() ? QString() : PersonID;
    filter.FromDate = dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    filter.ToDate = dtpTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    filter.VINNumber = edtVinNumber->text();
    filter.RegisterNo = edtRegisterNo->text();
    filter.BillNumber = edtBillNumber->text();
    filter.OwnNumber = edtOwnNumber->text();
    filter.RepairStep = cbRepairStep->currentText();
    filter.BillStep = 0;
    const QString step = cbBillStep->text().trimmed();
    if (!step.isEmpty() && !cbBillStep->GetSelectedValue().trimmed().isEmpty())
        filter.BillStep = cbBillStep->GetSelectedValue().trimmed().toInt();
    else if (!step.isEmpty())
        for (int s = 1; s <= 10; ++s)
            if (GetBillStepName_QX(BillType, s) == step) {
                filter.BillStep = s;
                break;
            }
    filter.ServiceType = cbServiceType->currentText();
    filter.RepairType = cbRepairType->currentText();
}

bool ShowRepairBillFilter(TFilterRecord_QX& filter, bool stepEditable)
{
    TFnostrum_QX dialog;
    dialog.BillType = filter.BillType;
    const QDate today = GetBusinessDate();
    dialog.dtpFrom->setDate(today.addDays(-30));
    dialog.dtpTo->setDate(today);
    FillBillStepCombo_QX(*dialog.cbBillStep, filter.BillType);
    if (filter.BillStep != 0)
        dialog.cbBillStep->setText(GetBillStepName_QX(filter.BillType, filter.BillStep));
    dialog.cbBillStep->setEnabled(stepEditable);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreInto(filter);
    return true;
}
