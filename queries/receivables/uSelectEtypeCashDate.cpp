/*
 * Builds a modal choice between two bill families and turns the answer into a number.
 * AskCashBillFamily owns the dialog for one question, runs it through ExecModal and reads the
 * radio buttons after acceptance.
 */
#include "queries/receivables/uSelectEtypeCashDate.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmSelectEtypeCashDate::TfrmSelectEtypeCashDate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectEtypeCashDate"));
    setWindowTitle(QStringLiteral("选择"));
    auto* group = new QGroupBox(QStringLiteral("请选择单据类型"), this);
    // Both radio buttons have the group box as parent, so Qt makes them exclusive and testing
    // rbRetail alone settles the choice. With rbSales preset, confirming at once yields 1.
    rbSales = new QRadioButton(QStringLiteral("销售单、销售退货单、货款收款单 "), group);
    rbSales->setObjectName(QStringLiteral("rbSales"));
    rbSales->setChecked(true);
    rbRetail = new QRadioButton(QStringLiteral("零售单 、零售退货单 "), group);
    rbRetail->setObjectName(QStringLiteral("rbRetail"));
    auto* g = new QVBoxLayout(group);
    g->addWidget(rbSales);
    g->addWidget(rbRetail);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(group);
    all->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool AskCashBillFamily(int& family)
{
    TfrmSelectEtypeCashDate d;
    if (ExecModal(d) != QDialog::Accepted)
        return false;
    // Reached only after 确定; on 退出 the caller's `family` keeps its former value.
    family = d.rbRetail->isChecked() ? 2 : 1;
    return true;
}
