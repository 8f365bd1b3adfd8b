#pragma once
// TfrmSetHttpSmsCenter (短信平台参数设置): the SMS gateway's system parameters, with a balance
// query and test sends. The gateway password is never shown: an empty password field keeps the
// saved one.
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ycb::sms {

struct TSmsTypedSettings;

class TfrmSetHttpSmsCenter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetHttpSmsCenter(QWidget* parent = nullptr);

    QComboBox *edtSmsURL, *cbxSMSMode;
    QLineEdit *edtUserID, *edtUserAccount, *edtUserPwd, *edtUserSign, *edtShopSign, *edtExtno;
    QCheckBox *cbxKHTZ, *cbxCZPW;
    QLineEdit* Edit1;
    QPlainTextEdit *Memo1, *edtReturnError;
    QPushButton *btnOK, *btnCancel, *btnBalance, *btnTestSend, *btnSend;

    // True once 确定 saved.
    bool Saved = false;

    void SaveClick();
    void BalanceClick();
    void TestSendClick();
    void SendClick();

private:
    TSmsTypedSettings typed() const;
    void showReply(bool ok, const QString& reply, const QString& error);
};

// The preset gateway addresses of the drop-down (the workstation's SMSConfig/Presets, "|"-separated).
QStringList SmsGatewayPresets();

} // namespace ycb::sms

// Shows the settings dialog modally; true when 确定 saved at least once.
bool ShowSmsGatewaySetup();
