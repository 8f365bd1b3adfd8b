#pragma once
// Server methods more than one member window calls.

namespace ycb::members {

enum : int { kSrvMemberCardLists = 1196 };

} // namespace ycb::members
