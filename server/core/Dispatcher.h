#pragma once
// Carries out one request for a session. Never throws: every failure becomes an error reply.
#include "wire/Message.h"

#include <functional>

namespace tsql { struct Context; }

namespace server {

class Call;
class Session;

// The rights a command sent by the wire's execute request runs under: those of every client SQL
// text (set by the methods, which know the rights). Without them no command runs.
void setClientSqlRulesOfCommands(std::function<void(Call&, tsql::Context&)> rules);

wire::Reply dispatch(Session& session, const wire::Request& request);
// The same, taking the request's arguments over as the reply's rather than copying them: a
// method changes its var values in place.
wire::Reply dispatch(Session& session, wire::Request&& request);

} // namespace server
