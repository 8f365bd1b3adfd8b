#include "admin/rights/ModifyPassword.h"

#include "admin/rights/RightsCalls.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Connection.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

QLineEdit* passwordEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TfrmEditModifyPassWord::TfrmEditModifyPassWord(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditModifyPassWord"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* grid = new QGridLayout(this);
    edtOldPassword = passwordEdit(this);
    edtNewPassword = passwordEdit(this);
    edtConfirmPassword = passwordEdit(this);
    grid->addWidget(new QLabel(QStringLiteral("旧密码："), this), 0, 0);
    grid->addWidget(edtOldPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码："), this), 1, 0);
    grid->addWidget(edtNewPassword, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("确认密码："), this), 2, 0);
    grid->addWidget(edtConfirmPassword, 2, 1);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnOK->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 3, 0, 1, 2);

    for (QLineEdit* e : {edtOldPassword, edtNewPassword, edtConfirmPassword})
        e->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditModifyPassWord::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edtOldPassword->setFocus();
    FormCreate();
}

// Enter moves on to the next field; on the confirmation it confirms.
bool TfrmEditModifyPassWord::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtOldPassword)
                edtNewPassword->setFocus();
            else if (watched == edtNewPassword)
                edtConfirmPassword->setFocus();
            else
                btnOKClick();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditModifyPassWord::btnOKClick()
{
    // The confirmation is compared first, so that a mistyped new password costs no server check.
    if (edtNewPassword->text() != edtConfirmPassword->text()) {
        tell(QStringLiteral("输入的确认密码不正确，请重新输入！"));
        edtConfirmPassword->selectAll();
        edtConfirmPassword->setFocus();
        return;
    }
    int code = -1;
    try {
        code = SrvMaintainUser(muSetPassword, GetUserID(), edtOldPassword->text(), edtNewPassword->text());
    } catch (const ServerError&) {
        code = -1;
    }
    if (code == kWrongOldPassword) {
        tell(QStringLiteral("旧密码输入错误，请重输！"));
        edtOldPassword->selectAll();
        edtOldPassword->setFocus();
        return;
    }
    done(code >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

bool ShowModifyPassword()
{
    TfrmEditModifyPassWord dialog(QApplication::activeWindow());
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    tell(QStringLiteral("密码修改成功！"));
    return true;
}
