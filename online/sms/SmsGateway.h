#pragma once
// Sending one SMS: either this workstation posts it to the HTTP SMS gateway of the system
// parameters, or the application server sends it (SMS_SEND_MODE other than 0). Two gateway
// dialects, told apart by the gateway address.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>

namespace ycb::sms {

struct TSmsSettings {
    QString sendMode = QStringLiteral("0"); // SMS_SEND_MODE
    QString url;                            // HTTP_SMS_URL
    QString userId, account, password;      // HTTP_SMS_UID, HTTP_SMS_USER, HTTP_SMS_PWD
    QString sign = QStringLiteral("【公司简称】"); // HTTP_SMS_SIGN, put before every text
    QString extNo;                          // HTTP_SMS_EXTNO
    QString dialectAHost;                   // HTTP_SMS_A_HOST: the provider host of dialect A
};

TSmsSettings LoadSmsSettings();

// Dialect A when the address holds "/" followed directly by the dialect-A host.
bool IsDialectA(const TSmsSettings& settings);

// The send request of the settings' dialect: where it goes and its form body.
struct TSmsRequest {
    QUrl url;
    QByteArray body;
};
TSmsRequest BuildSmsSendRequest(const TSmsSettings& settings, const QString& mobiles, const QString& text);

// Posts one send request with the saved settings; the gateway's reply text unparsed. False with
// `error` when the gateway could not be reached or no gateway is set.
bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error);

// Mode 0: true once the gateway answered, whatever it said; other modes: the server's answer.
// `error` is set when the message could not be handed on at all (network, no gateway).
bool SendSmsMessage(const QString& mobile, const QString& text, QString* error = nullptr);

// For tests and demonstrations: replaces the real send (both modes); empty restores it.
using TSmsSendHook = std::function<bool(const QString& mobile, const QString& text)>;
void SetSmsSendHook(TSmsSendHook hook);

} // namespace ycb::sms
