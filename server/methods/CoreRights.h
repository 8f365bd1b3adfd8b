#pragma once
// The operator's rights on the server, by the same rule as the client: right number f used in
// way k is granted by a "1" at 1-based position f x 7 + k of the rights text (position 4159 also
// by a blank); the system administrator "00000" holds every right.
#include "server/core/Method.h"

#include <QString>

namespace server {

bool rightsTextGrants(const QString& userId, const QString& rightsText, int function, int kind);
// The session's operator may use (function, kind); MethodError otherwise.
void requireRight(Call& call, int function, int kind);

} // namespace server
