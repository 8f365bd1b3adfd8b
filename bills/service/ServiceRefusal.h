#pragma once
// A call the server refuses (a right it decides there, a record gone meanwhile) raises
// ServerCallError; the service windows count it as the failure result their caller reports, so
// the user hears the window's own message and a half-written bill is removed.
#include "core/server/Connection.h"

#include <QtCore/QVariantList>
#include <utility>

namespace ycb::service {

template <class Call, class Result>
Result OrRefused(Call&& call, Result refused)
{
    try {
        return std::forward<Call>(call)();
    } catch (const ServerCallError& e) {
        qWarning("service call refused: %s", e.what());
        return refused;
    }
}

// The reply of a refused numbered call: its trailing result -1.
inline QVariantList RefusedReply()
{
    return {-1};
}

} // namespace ycb::service
