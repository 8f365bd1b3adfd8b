#pragma once
// The member service of the cloud mode: phone login, cashier login and sign-up over HTTP.
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;
class QStatusBar;

namespace cloudmember {

// The service's base address (a client ini setting) and the page addresses under it.
QString BaseAddress();
QString PageAddress(const QString& path);

// One request; `reply` gets the JSON object, `error` the transport's text when it fails.
struct TReply {
    bool sent = false;   // an answer arrived
    QJsonObject json;    // empty when the answer was no JSON object
    QString error;
};
TReply Get(QNetworkAccessManager& net, const QString& pathAndQuery);
TReply PostForm(QNetworkAccessManager& net, const QString& path, const QList<QPair<QString, QString>>& fields,
                bool formHeaders);

// The phone text up to the first "@".
QString PhoneOf(const QString& text);
// The trade entries (ID, name) of the sign-up for an edition code.
QList<QPair<QString, QString>> TradeEntries(const QString& edition);

// true when the service accepts the phone and password; otherwise "会员服务器：" and the reason shown.
bool CloudPhoneLogin(const QString& phone, const QString& password);
bool CloudCashierLogin(const QString& phone, const QString& password, int interfaceId);

} // namespace cloudmember

class TfrmLoginVerifyRegister : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoginVerifyRegister(QWidget* parent = nullptr);
    ~TfrmLoginVerifyRegister() override;

    QLineEdit* edtPhone;
    QLineEdit* edtCode;
    QPushButton* sbGetCode;
    QLineEdit* edtPassword;
    QLineEdit* edtPassword1;
    QLineEdit* edtAdminId;
    QLineEdit* edtCompany;
    QComboBox* cbxSubDivisionName;
    QComboBox* cbxSubDivisionID;
    QPushButton* bbYes;
    QPushButton* bbCancel;
    QStatusBar* StatusBar1;

    void sbGetCodeClick();
    void bbYesClick();

private:
    std::unique_ptr<QNetworkAccessManager> m_net; // keeps the service's cookies between requests
};

// The sign-up dialog; its phone and password texts come back whatever way it closed. True.
bool ShowCloudSignUp(QString& phone, QString& password);
