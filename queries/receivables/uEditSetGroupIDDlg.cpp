/*
 * Asks for a group number, a memo and whether the number is meant for one line or the whole bill.
 * EditSetGroupID() loads the first two from the caller, runs the dialog and writes all three back
 * only on acceptance. The line-or-bill choice is not taken from the caller: the constructor reads
 * it from the client settings and the destructor stores it there.
 */
#include "queries/receivables/uEditSetGroupIDDlg.h"

#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kGroupModeKey = QStringLiteral("ClientCollateGroupIDMode");
const QString kGroupModeSection = QStringLiteral("ClientConfig");
} // namespace

TfrmEditSetGroupIDDlg::TfrmEditSetGroupIDDlg(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditSetGroupIDDlg"));
    setWindowTitle(QStringLiteral("设置组号"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtGroupNo = new QLineEdit(QStringLiteral("0"), this);
    edtGroupNo->setObjectName(QStringLiteral("edtGroupNo"));
    edtGroupNo->setMaxLength(10);
    // The top value of nine digits fits an int, which is what the number is read back into.
    edtGroupNo->setValidator(new QIntValidator(0, 999999999, edtGroupNo));
    edtMemo = new QLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    form->addRow(QStringLiteral("往来对账的组号："), edtGroupNo);
    form->addRow(QStringLiteral("修改行备注："), edtMemo);
    root->addLayout(form);
    auto* box = new QGroupBox(QStringLiteral("选项"), this);
    auto* options = new QHBoxLayout(box);
    rbLine = new QRadioButton(QStringLiteral("只设置本行组号"), box);
    rbBill = new QRadioButton(QStringLiteral("统一设置本单据组号"), box);
    options->addWidget(rbLine);
    options->addWidget(rbBill);
    root->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    (ParseInt(ReadClientIni(kGroupModeKey, QStringLiteral("0"), kGroupModeSection)) == 1 ? rbBill : rbLine)->setChecked(true);
    // Called once the controls exist and the stored choice is set.
    FormCreate();
    edtGroupNo->setFocus();
}

TfrmEditSetGroupIDDlg::~TfrmEditSetGroupIDDlg()
{
    // Runs however the dialog ends, so a choice changed before a cancel is remembered too. The
    // button can still be read here, because Qt deletes child widgets later, in the QWidget
    // destructor.
    WriteClientIni(kGroupModeKey, rbBill->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), kGroupModeSection);
}

bool EditSetGroupID(int& group, QString& memo, int& option)
{
    TfrmEditSetGroupIDDlg dlg;
    dlg.edtGroupNo->setText(QString::number(group));
    dlg.edtMemo->setText(memo);
    // A cancel leaves group, memo and option as the caller had them.
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    group = ParseInt(dlg.edtGroupNo->text());
    memo = dlg.edtMemo->text();
    option = dlg.rbBill->isChecked() ? 1 : 0;
    return true;
}
