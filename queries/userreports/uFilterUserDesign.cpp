#include "queries/userreports/uFilterUserDesign.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "queries/stock/StockPickers.h"

#include <QtGui/QPalette>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kAllDepartmentsRight = 591;
} // namespace

TfrmFilterUserDesign::TfrmFilterUserDesign(int switches, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterUserDesign"));
    setWindowTitle(QStringLiteral("报表过滤条件"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto box = [&](const char* name, const QString& caption, int bit, bool picker) {
        TExEdit* e = NewConditionEdit(this, name, picker);
        auto* label = new QLabel(caption, this);
        form->addRow(label, e);
        const bool on = (switches & bit) != 0;
        label->setVisible(on);
        e->setVisible(on);
        if (!on) {
            QPalette p = e->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            e->setPalette(p);
        }
        return e;
    };
    EditB = box("EditB", QStringLiteral("往来单位："), ursPartner, true);
    EditP = box("EditP", QStringLiteral("库存商品："), ursGoods, true);
    EditE = box("EditE", QStringLiteral("公司职员："), ursEmployee, true);
    EditO = box("EditO", QStringLiteral("操 作 员："), ursOperator, true);
    EditK = box("EditK", QStringLiteral("存货仓库："), ursStock, true);
    EditD = box("EditD", QStringLiteral("部　　门："), ursDepartment, true);
    EditN = box("EditN", QStringLiteral("单据编号："), ursBillNumber, false);
    root->addLayout(form);
    const auto picker = [](TExEdit* e, char kind) {
        return new TRecordPicker(e, QLatin1Char(kind), QLatin1Char('0'), TRecordPicker::ClearWhenEmpty);
    };
    PickB = picker(EditB, 'B');
    PickP = picker(EditP, 'P');
    PickE = picker(EditE, 'E');
    PickO = picker(EditO, 'E');
    PickK = picker(EditK, 'K');
    PickD = picker(EditD, 'D');
    const QList<QPushButton*> buttons = AddDialogButtons(root, this, {{"btnOK", QStringLiteral("确定")}, {"btnCancel", QStringLiteral("取消")}});
    btnOK = buttons[0];
    btnCancel = buttons[1];
    connect(btnOK, &QPushButton::clicked, this, &TfrmFilterUserDesign::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmFilterUserDesign::btnOKClick()
{
    // An operator who may not see every department names one, whether or not the report asks.
    if (!CheckRight(kAllDepartmentsRight, 1, false) && EditD->text().trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该用户不允许查看所有部门数据，请在查询条件中录入部门！"), QStringLiteral("myok"),
                        answer);
        return;
    }
    accept();
}

bool AskUserReportFilter(int switches, QString& partnerId, QString& employeeId, QString& departmentId, QString& stockId,
                         QString& goodsId, QString& operatorId, QString& billNumber)
{
    for (QString* v : {&partnerId, &employeeId, &departmentId, &stockId, &goodsId, &operatorId, &billNumber})
        v->clear();
    if (switches == 0)
        return true;
    TfrmFilterUserDesign dlg(switches);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    const auto value = [](const TRecordPicker* p) { return p->Edit->text().trimmed().isEmpty() ? QString() : p->ID; };
    partnerId = value(dlg.PickB);
    employeeId = value(dlg.PickE);
    departmentId = value(dlg.PickD);
    stockId = value(dlg.PickK);
    goodsId = value(dlg.PickP);
    operatorId = value(dlg.PickO);
    billNumber = dlg.EditN->text();
    return true;
}
