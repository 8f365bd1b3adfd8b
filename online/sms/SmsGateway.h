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

// For tests and demonstrations: replaces the real send (both modes); empty restores it.
using TSmsSendHook = std::function<bool(const QString& mobile, const QString& text)>;
void SetSmsSendHook(TSmsSendHook hook);

} // namespace ycb::sms
