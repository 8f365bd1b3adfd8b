#pragma once
// What one TCP client may hold of the server, and for how long. nubo-server's command line sets
// them; tests shorten them.
#include <QtGlobal>

#include <atomic>

namespace server {

// See Limits::frameStallMs.
constexpr qint64 kFrameProgressBytes = 64 * 1024;

struct Limits {
    int maxConnections = 256;                  // TCP connections at once; the next is refused
    // Connections not logged in yet, of all addresses and of one address: a place for a new
    // connection is kept free for the workstations while others sit before their login.
    int maxBeforeLogin = 64;
    int maxBeforeLoginPerAddress = 16;
    int loginIdleMs = 60 * 1000;               // a connection not logged in, without a request
    int idleMs = 30 * 60 * 1000;               // a logged-in connection without a request
    // A frame begun that brings neither its end nor another kFrameProgressBytes for this long.
    int frameStallMs = 30 * 1000;
    qint64 maxPendingBeforeLogin = 2 << 20;    // bytes of an unfinished frame before login
    // A frame after login: room for the largest call a workstation sends, a shop's package of
    // master data and bills to import (门店基础资料导入).
    qint64 maxFrameAfterLogin = qint64(32) << 20;
    // The bytes that frames being received may hold in all: a frame takes its length from this
    // when its length arrives and gives it back when whole; one that finds too little left waits,
    // unread, until others are done.
    qint64 maxFramesInFlight = qint64(256) << 20;
    int statementMs = 30 * 1000;               // own running time of one SQL statement; 0: none
    // A call a shop's link makes to a head office on another server, from its sending to its
    // reply whole; 0: none.
    int linkCallMs = 30 * 1000;
    // The memory the rows of one client SQL query may take while the server prepares and keeps
    // them (see tsql::setMaxResultBytes); 0: none.
    qint64 maxResultBytes = qint64(256) << 20;
};

// The running server's Limits::linkCallMs, for the link's calls.
inline std::atomic<int>& linkCallLimitMs()
{
    static std::atomic<int> ms{Limits().linkCallMs};
    return ms;
}

} // namespace server
