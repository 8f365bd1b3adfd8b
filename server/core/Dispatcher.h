#pragma once
// Carries out one request for a session. Never throws: every failure becomes an error reply.
#include "wire/Message.h"

namespace server {

class Session;

wire::Reply dispatch(Session& session, const wire::Request& request);
// The same, taking the request's arguments over as the reply's rather than copying them: a
// method changes its var values in place.
wire::Reply dispatch(Session& session, wire::Request&& request);

} // namespace server
