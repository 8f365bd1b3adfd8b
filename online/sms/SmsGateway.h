#pragma once
// Sending SMS: the application server posts them to the HTTP SMS gateway of the system
// parameters; the gateway password never leaves the server.
#include "gateway/SmsRequest.h"

#include <functional>

namespace ycb::sms {

// The settings of the system parameters; the password is not among them (the server holds it).
TSmsSettings LoadSmsSettings();

// One send with the saved settings, posted by the server; the gateway's reply text unparsed.
// False with `error` when the gateway could not be reached or no gateway is set.
bool PostSmsToGateway(const QString& mobiles, const QString& text, QString& reply, QString& error);

// The server sends (1270): true when the gateway took the message. `error` is set when it could
// not be handed on at all (no gateway, no server).
bool SendSmsMessage(const QString& mobile, const QString& text, QString* error = nullptr);

// The server sends each number (1272); `reply` holds one line per number, "1" for a number that
// was sent.
bool SendGroupSmsMessage(const QString& mobileLines, const QString& text, QString& reply, QString* error = nullptr);

// The settings dialog's requests with the values typed there, posted by the server (an empty
// password means the saved one, which goes only to the saved address): the send of `text` to
// `mobiles`, or with `balance` the account balance query. The gateway's reply text unparsed;
// false with `error` when the gateway could not be reached or the request was refused.
struct TSmsTypedSettings {
    QString url, userId, account, password, extNo;
};
bool PostTypedSmsRequest(const TSmsTypedSettings& typed, bool balance, const QString& mobiles, const QString& text,
                         QString& reply, QString& error);

// For tests and demonstrations: replaces the real send (both modes); empty restores it.
using TSmsSendHook = std::function<bool(const QString& mobile, const QString& text)>;
void SetSmsSendHook(TSmsSendHook hook);

} // namespace ycb::sms
