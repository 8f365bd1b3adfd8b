#pragma once
// The timed promotion lookups read the server's clock; tests pin it here.
#include <QDateTime>
#include <functional>

namespace server::promotions {

// Empty: the real clock.
std::function<QDateTime()>& clockOverride();

} // namespace server::promotions
