#pragma once
// "会员卡密码修改": the holder's card password changed from the till. The old password is
// compared and the new one stored by the server.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmAlterMemberCardPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlterMemberCardPassword(QWidget* parent = nullptr);

    // 确定: the checks, then the change; the dialog closes only when it is done.
    void btYesClick();

    QLineEdit *edtCardNO = nullptr, *edtOldPassword = nullptr, *edtPassword = nullptr, *edtAginPassword = nullptr;
    QPushButton *btYes = nullptr, *btNO = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

void ShowCardPasswordChange();
