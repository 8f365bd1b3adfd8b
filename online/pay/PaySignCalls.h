#pragma once
// The server signs the gateway requests: the merchants' keys never reach a workstation.
#include <QtCore/QString>

class QJsonObject;

namespace ycb::pay {

class TPayParams;

// The signature of `fields` for `gateway` (a kSign... code of GatewaySign.h); `serverMode`
// picks the endpoint set where a gateway has several. False with the text to show in `error`
// when the operator may not take payments, the gateway's secret is not set or signing failed.
bool ServerSign(const char* gateway, int serverMode, const TPayParams& fields, QString& sign, QString& error);

// A gateway signs its answers with the merchant's key as it signs the requests; an answer is
// trusted only when `claimed` equals the server's signature of the answer's other fields. An
// unsigned answer, or one the server cannot check, is not trusted.
bool ServerSignMatches(const char* gateway, int serverMode, const TPayParams& fields, const QString& claimed);
// True when the server finds `sign` to be the gateway's signature of the answer text `text`
// (the gateways that sign their answers with a key pair: Alipay).
bool ServerVerifies(const char* gateway, const QString& text, const QString& sign);
// The members of a JSON answer but `signName` as signing fields: strings as they are, objects in
// compact JSON; other scalars as their text, after `rawMarker` when one is given (so that the
// JSON form writes them bare again).
TPayParams JsonReplyFields(const QJsonObject& reply, const QString& signName, QChar rawMarker = QChar());
// What the cashier is told when an answer's signature does not hold.
QString BadReplySignText();

} // namespace ycb::pay
