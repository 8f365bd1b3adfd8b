#pragma once
// Sending one SMS: either this workstation posts it to the HTTP SMS gateway of the system
// parameters, with the request the server builds (it carries the gateway password), or the
// application server sends it (SMS_SEND_MODE other than 0).
#include "online/sign/SmsRequest.h"

#include <functional>

namespace ycb::sms {

// The settings of the system parameters; the password is not among them (the server holds it).
TSmsSettings LoadSmsSettings();

// Posts one send request, built by the server from the saved settings; the gateway's reply text unparsed. False with
// `error` when the gateway could not be reached or no gateway is set.
bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error);

// Mode 0: true once the gateway answered, whatever it said; other modes: the server's answer.
// `error` is set when the message could not be handed on at all (network, no gateway).
bool SendSmsMessage(const QString& mobile, const QString& text, QString* error = nullptr);

// Mode 0: the lines joined with "," in one gateway request, true, `reply` empty; other modes the
// server sends (1272) and `reply` holds one line per number, "1" for a number that was sent.
bool SendGroupSmsMessage(const QString& mobileLines, const QString& text, QString& reply, QString* error = nullptr);

// The settings dialog's requests with the values typed there (an empty password means the saved
// one): the send of `text` to `mobiles`, or with `balance` the account balance query. The
// gateway's reply text unparsed; false with `error` when the gateway could not be reached.
struct TSmsTypedSettings {
    QString url, userId, account, password, extNo;
};
bool PostTypedSmsRequest(const TSmsTypedSettings& typed, bool balance, const QString& mobiles, const QString& text,
                         QString& reply, QString& error);

// For tests and demonstrations: replaces the real send (both modes); empty restores it.
using TSmsSendHook = std::function<bool(const QString& mobile, const QString& text)>;
void SetSmsSendHook(TSmsSendHook hook);

} // namespace ycb::sms
