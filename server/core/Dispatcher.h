#pragma once
// Carries out one request for a session. Never throws: every failure becomes an error reply.
#include "wire/Message.h"

namespace server {

class Session;

wire::Reply dispatch(Session& session, const wire::Request& request);

} // namespace server
