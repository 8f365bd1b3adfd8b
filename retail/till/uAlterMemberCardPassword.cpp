// The card password change of the till.
#include "retail/till/uAlterMemberCardPassword.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/Calls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tillcardpassword {

// Changes a member card's password in a modal dialog that ShowCardPasswordChange creates on the
// stack and runs. btYesClick compares the two new entries itself, sends the card number with the
// old and new password to the server, and turns the returned code into a message plus the box to
// type in again. The dialog is accepted on code 0 alone, so after a refusal the entries stay there
// for correction. The two helpers at the top supply the messages and the edit boxes.
void warn(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
}

QLineEdit* passwordEdit(QWidget* parent, const char* name, bool masked)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (masked)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace tillcardpassword

TfrmAlterMemberCardPassword::TfrmAlterMemberCardPassword(QWidget* parent) : QDialog(parent)
{
    using tillcardpassword::passwordEdit;
    setObjectName(QStringLiteral("frmAlterMemberCardPassword"));
    setWindowTitle(QStringLiteral("会员卡密码修改"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtCardNO = passwordEdit(this, "edtCardNO", false);
    edtOldPassword = passwordEdit(this, "edtOldPassword", true);
    edtPassword = passwordEdit(this, "edtPassword", true);
    edtAginPassword = passwordEdit(this, "edtAginPassword", true);
    form->addRow(QStringLiteral("卡号"), edtCardNO);
    form->addRow(QStringLiteral("旧密码"), edtOldPassword);
    form->addRow(QStringLiteral("新密码"), edtPassword);
    form->addRow(QStringLiteral("验证新密码"), edtAginPassword);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btYes = new QPushButton(QStringLiteral("确定"), this);
    btYes->setObjectName(QStringLiteral("btYes"));
    // Both buttons give up auto-default, because QDialog would otherwise press one of them on
    // Enter, and keyReleaseEvent uses Enter to move on to the next field.
    btYes->setAutoDefault(false);
    btNO = new QPushButton(QStringLiteral("取消"), this);
    btNO->setObjectName(QStringLiteral("btNO"));
    btNO->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btYes);
    buttons->addWidget(btNO);
    root->addLayout(buttons);
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(btNO, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAlterMemberCardPassword::btYesClick()
{
    using tillcardpassword::warn;
    const QString cardNo = edtCardNO->text().trimmed();
    if (edtPassword->text() != edtAginPassword->text()) {
        warn(QStringLiteral("两次输入新密码不相同,请核实！"));
        edtPassword->setFocus();
        return;
    }
    // Starts at -2, which no case names, so a blank or all-space card number skips the server and
    // lands in the default branch with the message that there is no such card.
    int code = -2;
    if (!cardNo.isEmpty()) {
        try {
            code = ResultCode(CallServerByName(QStringLiteral("SrvChangeMemberCardPassword"),
                                               {cardNo, edtOldPassword->text(), edtPassword->text(), 0}));
        } catch (const std::exception& e) {
            // A failed call shows its own text and returns before the switch, so the starting -2
            // is not reported as an unknown card.
            warn(QString::fromUtf8(e.what()));
            return;
        }
    }
    switch (code) {
    case 0: {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("恭喜您,修改密码成功！"), QStringLiteral("myok"), answer);
        accept();
        return;
    }
    case -1:
        warn(QStringLiteral("会员卡密码不正确,请核实！"));
        edtOldPassword->setFocus();
        return;
    case -3:
        warn(QStringLiteral("新密码不能超过20个字符,请核实！"));
        edtPassword->setFocus();
        return;
    default:
        warn(QStringLiteral("没有此会员卡,请重新输入！"));
        edtCardNO->setFocus();
        return;
    }
}

void TfrmAlterMemberCardPassword::keyReleaseEvent(QKeyEvent* event)
{
    // Enter on the main block and on the keypad carry different key codes, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void ShowCardPasswordChange()
{
    TfrmAlterMemberCardPassword dialog;
    ExecModal(dialog);
}
