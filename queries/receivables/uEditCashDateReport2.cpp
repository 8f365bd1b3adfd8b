/*
 * Asks for two adjustment amounts in a small modal dialog and hands them back through the caller's
 * variables. EditCashAdjustments() builds the dialog on the stack, fills both fields, runs it and
 * reads the fields again only when it was accepted. While typing, Enter moves from field to field
 * and does not close the dialog.
 */
#include "queries/receivables/uEditCashDateReport2.h"

#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditCashDateReport2::TfrmEditCashDateReport2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCashDateReport2"));
    setWindowTitle(QStringLiteral("请录入调整金额"));
    auto* form = new QFormLayout;
    Ar_Edit = new QLineEdit(this);
    Ar_Edit->setObjectName(QStringLiteral("Ar_Edit"));
    Ap_Edit = new QLineEdit(this);
    Ap_Edit->setObjectName(QStringLiteral("Ap_Edit"));
    for (QLineEdit* e : {Ar_Edit, Ap_Edit}) {
        e->setMaxLength(60);
        e->installEventFilter(this);
    }
    form->addRow(QStringLiteral("请录入应收调整："), Ar_Edit);
    form->addRow(QStringLiteral("请录入应付调整："), Ap_Edit);
    OkAction = new QPushButton(QStringLiteral("确定"), this);
    OkAction->setObjectName(QStringLiteral("OkAction"));
    CloseAction = new QPushButton(QStringLiteral("退出"), this);
    CloseAction->setObjectName(QStringLiteral("CloseAction"));
    // QDialog makes its buttons auto-default, and Enter would then press one of them; both are
    // switched off so that Enter does not confirm by accident.
    OkAction->setAutoDefault(false);
    CloseAction->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkAction);
    buttons->addWidget(CloseAction);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    connect(OkAction, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseAction, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditCashDateReport2::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the two edits only. Returning true for Enter keeps the key from
    // the edit and the dialog; other keys take the normal way.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on, as Tab does.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditCashAdjustments(double& receivableAdjustment, double& payableAdjustment)
{
    TfrmEditCashDateReport2 d;
    d.Ar_Edit->setText(RoundByKindText(3, receivableAdjustment));
    d.Ap_Edit->setText(RoundByKindText(3, payableAdjustment));
    // On cancel neither variable has been touched.
    if (ExecModal(d) != QDialog::Accepted)
        return false;
    // The values come from the text, so even a field left alone returns rounded as it was shown.
    receivableAdjustment = ParseFloat(d.Ar_Edit->text().trimmed());
    payableAdjustment = ParseFloat(d.Ap_Edit->text().trimmed());
    return true;
}
