#pragma once
// The send request of the HTTP SMS gateway in its two dialects, told apart by the gateway
// address. The server builds it, since the request carries the gateway password.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace ycb::sms {

struct TSmsSettings {
    QString sendMode = QStringLiteral("0"); // SMS_SEND_MODE
    QString url;                            // HTTP_SMS_URL
    QString userId, account, password;      // HTTP_SMS_UID, HTTP_SMS_USER, HTTP_SMS_PWD
    QString sign = QStringLiteral("【公司简称】"); // HTTP_SMS_SIGN, put before every text
    QString extNo;                          // HTTP_SMS_EXTNO
    QString dialectAHost;                   // HTTP_SMS_A_HOST: the provider host of dialect A
};

// Dialect A when the address holds "/" followed directly by the dialect-A host.
bool IsDialectA(const TSmsSettings& settings);

// Where the send request goes and its form body.
struct TSmsRequest {
    QUrl url;
    QByteArray body;
};
TSmsRequest BuildSmsSendRequest(const TSmsSettings& settings, const QString& mobiles, const QString& text);
// The account balance query of the settings' dialect.
TSmsRequest BuildSmsBalanceRequest(const TSmsSettings& settings);

} // namespace ycb::sms
