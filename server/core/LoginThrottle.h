#pragma once
// Slows down guessing of passwords: failed checks of one operator and from one address earn a
// growing delay before the next check, then a lock for a while. A right password with no recent
// failures is never delayed. Every password check a client can ask for goes through here.
#include <QString>
#include <functional>

namespace server {

struct LoginLimits {
    int freeFailures = 3;         // failures in a row answered without delay
    int firstDelayMs = 1000;      // the delay after the next failure, doubling with each further one
    int maxDelayMs = 30000;
    int operatorLockAfter = 10;   // failures of one operator that lock it
    int addressFreeFailures = 10; // the same for one address, which many operators may share
    int addressLockAfter = 50;
    int lockSeconds = 900;        // how long a lock lasts; failures older than that are forgotten
};

void setLoginLimits(const LoginLimits& limits);
// The host part of a peer's "address:port" ("in-process#n" sessions share one).
QString addressOf(const QString& peer);
LoginLimits loginLimits();
// Forgets every failure and lock (tests).
void resetLoginThrottle();

// Runs `check` (the password test) for operator `who` (account set and PersonID) asked from
// `peer` ("address:port") of the server serving `scope` (its data folder), first waiting out the
// delay earlier failures earned; the wait holds no lock, only the calling connection waits. A
// locked operator or address is refused without running `check`.
bool throttledCheck(const QString& scope, const QString& peer, const QString& who, const std::function<bool()>& check);

class Session;
// The same for a password of operator `personId` of the session's account set, asked by `s`.
bool throttledCheck(Session& s, const QString& personId, const std::function<bool()>& check);

} // namespace server
