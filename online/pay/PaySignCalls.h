#pragma once
// The server signs the gateway requests: the merchants' keys never reach a workstation.
#include <QtCore/QString>

namespace ycb::pay {

class TPayParams;

// The signature of `fields` for `gateway` (a kSign... code of GatewaySign.h); `serverMode`
// picks the endpoint set where a gateway has several. False with the text to show in `error`
// when the operator may not take payments, the gateway's secret is not set or signing failed.
bool ServerSign(const char* gateway, int serverMode, const TPayParams& fields, QString& sign, QString& error);

} // namespace ycb::pay
