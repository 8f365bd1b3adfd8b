#pragma once
// The secret system parameters: kept in their own table, set by the holder of the
// system-settings right, never read back by any client.
#include <QString>

namespace server {

class Call;

bool isSecretParam(const QString& name);
// 1214 for a secret name: stores the value (write-only) and sets the result code.
void setSecretParam(Call& call, const QString& name, const QString& value);

} // namespace server
