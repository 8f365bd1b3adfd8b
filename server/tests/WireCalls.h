#pragma once
// Requests as a client sends them, for the server's tests over either channel.
#include "wire/Channel.h"

namespace servertest {

inline wire::Reply byName(wire::Channel& ch, const QString& name, const QVariantList& args)
{
    wire::Request q;
    q.kind = wire::Request::Kind::CallByName;
    q.name = name;
    q.args = args;
    return ch.call(q);
}

inline wire::Reply byDisp(wire::Channel& ch, int disp, const QVariantList& args)
{
    wire::Request q;
    q.kind = wire::Request::Kind::Call;
    q.disp = disp;
    q.args = args;
    return ch.call(q);
}

inline wire::Reply pull(wire::Channel& ch, const QString& provider)
{
    wire::Request q;
    q.kind = wire::Request::Kind::Pull;
    q.provider = provider;
    return ch.call(q);
}

} // namespace servertest
