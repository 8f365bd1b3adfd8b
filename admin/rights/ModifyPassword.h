#pragma once
// TfrmEditModifyPassWord ("修改密码"): the logged-in operator changes his own password. The old
// password is checked by the server together with the change; the client never reads one.
#include "forms/BaseForm.h"

class QLineEdit;
class QPushButton;

class TfrmEditModifyPassWord : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditModifyPassWord(QWidget* parent = nullptr);

    QLineEdit* edtOldPassword;
    QLineEdit* edtNewPassword;
    QLineEdit* edtConfirmPassword;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // 确认: stores the new password; the dialog stays open on a wrong old password or confirmation.
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The system menu's "修改密码": true when the new password was stored.
bool ShowModifyPassword();
