/*
 * Runs the modal dialog that edits one partner's receivable and payable limits for one company.
 * EditPayReceiveUpperLimits sets the company, has LoadLimits fill in the stored values, runs the
 * dialog and parses the edits back into the caller's variables. The OK click lets the dialog close
 * only when both amounts pass its checks. Nothing is stored on the server here; the caller gets
 * the numbers and the apply-to-all choice.
 */
#include "queries/money/uEditPayReceiveUpperSetup.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "queries/money/uEditPayAndReceiveRange.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditPayReceiveUpperSetup::TfrmEditPayReceiveUpperSetup(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditPayReceiveUpperSetup"));
    setWindowTitle(QStringLiteral("应收应付上限设置"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblClient = new QLabel(this);
    lblClient->setObjectName(QStringLiteral("lblClient"));
    edtReceive = new QLineEdit(this);
    edtReceive->setObjectName(QStringLiteral("edtReceive"));
    edtPay = new QLineEdit(this);
    edtPay->setObjectName(QStringLiteral("edtPay"));
    form->addRow(QStringLiteral("单位："), lblClient);
    form->addRow(QStringLiteral("应收款上限："), edtReceive);
    form->addRow(QStringLiteral("应付款上限："), edtPay);
    root->addLayout(form);
    root->addWidget(new QLabel(QStringLiteral("默认0表示不设上下限"), this));
    cbAll = new QCheckBox(QStringLiteral("统一设置当前列表所有单位应收应付上限"), this);
    root->addWidget(cbAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // Enter leads from the receivable edit to the payable edit and then to OK, so the button must
    // be created before these calls.
    InstallAmountEditKeys(edtReceive, edtPay);
    InstallAmountEditKeys(edtPay, btnOK);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    edtReceive->setFocus();
}

// CompanyID must be set before this runs, because it is sent with the query.
void TfrmEditPayReceiveUpperSetup::LoadLimits(const QString& partnerId)
{
    // The stored limits of the partner for the company, looked up with bound values.
    TClientDataSet limits;
    const int r = PullPrepared(limits, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvPartnerLimits"), {GetUserID(), CompanyID, partnerId, 0}));
    });
    // A result of -2, a closed dataset or no row leaves the name and both edits blank, and the
    // dialog still opens.
    if (r == -2 || !limits.Active() || limits.RecordCount() == 0)
        return;
    limits.First();
    lblClient->setText(limits.FieldByName(QStringLiteral("LongName")).AsString());
    edtReceive->setText(limits.FieldByName(QStringLiteral("ReceiveLimit")).AsString());
    edtPay->setText(limits.FieldByName(QStringLiteral("PayableLimit")).AsString());
}

void TfrmEditPayReceiveUpperSetup::btnOKClick()
{
    const double receive = ParseFloat(edtReceive->text()), pay = ParseFloat(edtPay->text());
    // Zero passes, as it means no limit, while -1 in either edit is refused. The dialog stays open
    // because accept() is not reached.
    if (receive < 0 || pay < 0) {
        QApplication::beep();
        QString answer;
        ShowMessageForm(QStringLiteral("错误!"), QStringLiteral("应收应付款上限必须为大于或等于零的数字！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    if (ycb::IsInputOutOfRange(receive, pay))
        return;
    accept();
}

bool EditPayReceiveUpperLimits(const QString& partnerId, double& receiveLimit, double& payLimit, const QString& companyId,
                               bool& applyToAll)
{
    TfrmEditPayReceiveUpperSetup dlg;
    dlg.CompanyID = companyId;
    dlg.LoadLimits(partnerId);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // The edits are read after a cancel too, so the caller's limits and flag are overwritten in
    // either case. Only the returned value tells whether to use them.
    receiveLimit = ParseFloat(dlg.edtReceive->text());
    payLimit = ParseFloat(dlg.edtPay->text());
    applyToAll = dlg.cbAll->isChecked();
    return ok;
}
