/*
 * Runs a password test behind two failure counts, one per operator and one per address.
 * throttledCheck first refuses a locked key, then waits out the later of the two delays, runs the
 * test, and either clears the operator's count or adds a failure to both. The counts live in one
 * process-wide state behind a mutex, which is released during the wait and the test, so one slow
 * login does not hold up others.
 */
#include "server/core/LoginThrottle.h"
#include "server/core/Log.h"
#include "server/core/Session.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QHash>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

struct Failures {
    int count = 0;
    Clock::time_point last;
    // Earliest time of the next check, fixed when the failure is noted; limits changed later do
    // not move it.
    Clock::time_point notBefore;
};

using FailureMap = QHash<QString, Failures>;

// Past this many remembered keys, forgotten ones are swept out before a new one is added.
constexpr int kSweepAt = 20000;

struct State {
    std::mutex mutex;
    LoginLimits limits;
    FailureMap operators;
    FailureMap addresses;
};

State& state()
{
    static State s;
    return s;
}

// Measured from the newest failure. A refused attempt on a locked key is not counted, so it does
// not prolong the lock.
bool forgotten(const Failures& f, Clock::time_point now, const LoginLimits& l)
{
    return now - f.last > std::chrono::seconds(l.lockSeconds);
}

// The failures still remembered under `key`, or null.
const Failures* current(FailureMap& map, const QString& key, Clock::time_point now, const LoginLimits& l)
{
    const auto it = map.find(key);
    if (it == map.end())
        return nullptr;
    if (forgotten(*it, now, l)) {
        map.erase(it);
        return nullptr;
    }
    // The pointer leads into the map: use it only while holding the state mutex and before that
    // map changes.
    return &*it;
}

Clock::duration delayAfter(int failures, int free, const LoginLimits& l)
{
    const int over = failures - free;
    if (over <= 0)
        return Clock::duration::zero();
    // With the default limits the fourth operator failure earns 1000 ms, the fifth 2000 ms, and
    // the ninth 32000 ms cut to 30000. Capping the shift at 20 keeps the doubling from
    // overflowing.
    const qint64 ms = std::min<qint64>(qint64(l.firstDelayMs) << std::min(over - 1, 20), l.maxDelayMs);
    return std::chrono::milliseconds(ms);
}

// Counts a failure; true when it is the one that locks the key.
bool noteFailure(FailureMap& map, const QString& key, int free, int lockAfter, Clock::time_point now,
                 const LoginLimits& l)
{
    if (map.size() >= kSweepAt)
        map.removeIf([&](const FailureMap::iterator& it) { return forgotten(it.value(), now, l); });
    Failures& f = map[key];
    ++f.count;
    f.last = now;
    f.notBefore = now + delayAfter(f.count, free, l);
    // Equality reports the lock once, though checks already under way may push the count further.
    return f.count == lockAfter;
}

} // namespace

QString addressOf(const QString& peer)
{
    const int hash = peer.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        return peer.left(hash);
    // The last colon counts, so a host that contains colons itself keeps them.
    const int colon = peer.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? peer.left(colon) : peer;
}

void setLoginLimits(const LoginLimits& limits)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().limits = limits;
}

LoginLimits loginLimits()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().limits;
}

void resetLoginThrottle()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().operators.clear();
    state().addresses.clear();
}

bool throttledCheck(const QString& scope, const QString& peer, const QString& who, const std::function<bool()>& check)
{
    State& st = state();
    const QString address = addressOf(peer);
    const QString opKey = scope + QLatin1Char('|') + who;
    const QString addrKey = scope + QLatin1Char('|') + address;
    Clock::time_point wait;
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        const LoginLimits& l = st.limits;
        const Clock::time_point now = Clock::now();
        const Failures* op = current(st.operators, opKey, now, l);
        const Failures* addr = current(st.addresses, addrKey, now, l);
        if ((op && op->count >= l.operatorLockAfter) || (addr && addr->count >= l.addressLockAfter)) {
            logLine(QStringLiteral("%1: password check of %2 refused: locked after repeated failures")
                        .arg(peer, who.left(80)));
            return false;
        }
        wait = std::max({now, op ? op->notBefore : now, addr ? addr->notBefore : now});
    }
    // The wait ends early when the client goes away or the server stops: a refusal, not counted.
    const std::function<bool()> stop = store::interruptCheck();
    for (Clock::time_point now = Clock::now(); now < wait; now = Clock::now()) {
        if (stop && stop())
            return false;
        // Sleeping at most 50 ms at a time lets the stop test be asked again soon.
        std::this_thread::sleep_until(std::min(wait, now + std::chrono::milliseconds(50)));
    }
    const bool ok = check();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (ok) {
        // The address keeps its count, since one operator's success says nothing about failures of
        // others sharing it.
        st.operators.remove(opKey);
        return true;
    }
    const LoginLimits& l = st.limits;
    const Clock::time_point now = Clock::now();
    if (noteFailure(st.operators, opKey, l.freeFailures, l.operatorLockAfter, now, l))
        logLine(QStringLiteral("%1: operator %2 locked for %3 s after %4 failed passwords")
                    .arg(peer, who.left(80))
                    .arg(l.lockSeconds)
                    .arg(l.operatorLockAfter));
    if (noteFailure(st.addresses, addrKey, l.addressFreeFailures, l.addressLockAfter, now, l))
        logLine(QStringLiteral("%1: address %2 locked for %3 s after %4 failed passwords")
                    .arg(peer, address)
                    .arg(l.lockSeconds)
                    .arg(l.addressLockAfter));
    return false;
}

bool throttledCheck(Session& s, const QString& personId, const std::function<bool()>& check)
{
    // Lower-casing the account set makes its spellings share one count; the person ID is used as
    // given.
    return throttledCheck(s.store().dataDir(), s.peer(), s.accountSet().toLower() + QLatin1Char('/') + personId, check);
}

} // namespace server
