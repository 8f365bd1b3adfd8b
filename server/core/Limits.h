#pragma once
// What one TCP client may hold of the server, and for how long. nubo-server's command line sets
// them; tests shorten them.
#include <QtGlobal>

namespace server {

struct Limits {
    int maxConnections = 256;                  // TCP connections at once; the next is refused
    // Connections not logged in yet, of all addresses and of one address: a place for a new
    // connection is kept free for the workstations while others sit before their login.
    int maxBeforeLogin = 64;
    int maxBeforeLoginPerAddress = 16;
    int loginIdleMs = 60 * 1000;               // a connection not logged in, without a request
    int idleMs = 30 * 60 * 1000;               // a logged-in connection without a request
    int frameStallMs = 30 * 1000;              // a frame begun and no byte of it for this long
    qint64 maxPendingBeforeLogin = 2 << 20;    // bytes of an unfinished frame before login
    int statementMs = 30 * 1000;               // own running time of one SQL statement; 0: none
};

} // namespace server
