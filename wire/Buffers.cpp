#include "wire/Buffers.h"

#include <algorithm>
#include <vector>

namespace wire {

namespace {

constexpr qsizetype kSmallest = qsizetype(1) << 20;
// Per thread: a server keeps a thread per connection, and a client window needs two, its packet
// and its reply.
constexpr qsizetype kMostKept = qsizetype(64) << 20;
constexpr size_t kMostBuffers = 2;

// Set when this thread's pool is destroyed. A trivially destructible flag stays readable to the
// objects destroyed after the pool (a static holding a dataset frees it after the main thread's
// thread-locals are gone): their buffers then go back to the allocator.
thread_local bool tPoolGone = false;

struct Pool {
    std::vector<QByteArray> buffers;
    ~Pool() { tPoolGone = true; }
};

// This thread's kept buffers; null once the pool is destroyed.
std::vector<QByteArray>* kept()
{
    if (tPoolGone)
        return nullptr;
    thread_local Pool pool;
    return &pool.buffers;
}

} // namespace

QByteArray takeBuffer(qsizetype capacity)
{
    QByteArray out;
    if (std::vector<QByteArray>* k = kept()) {
        // The smallest that is large enough, so that a large one stays for a large request.
        auto best = k->end();
        for (auto it = k->begin(); it != k->end(); ++it)
            if (it->capacity() >= capacity && (best == k->end() || it->capacity() < best->capacity()))
                best = it;
        if (best != k->end()) {
            out = std::move(*best);
            k->erase(best);
        }
    }
    // A kept array that starts a little into its block grows by those bytes in place.
    out.reserve(capacity);
    return out;
}

void keepBuffer(QByteArray&& b)
{
    QByteArray taken = std::move(b);
    b = QByteArray();
    if (taken.capacity() < kSmallest || !taken.isDetached())
        return;
    std::vector<QByteArray>* k = kept();
    if (!k)
        return;
    taken.resize(0); // the memory stays with the array
    k->push_back(std::move(taken));
    // Over the bounds the smallest go first.
    std::sort(k->begin(), k->end(), [](const QByteArray& x, const QByteArray& y) { return x.capacity() > y.capacity(); });
    qsizetype total = 0;
    size_t keep = 0;
    while (keep < k->size() && keep < kMostBuffers && total + (*k)[keep].capacity() <= kMostKept)
        total += (*k)[keep++].capacity();
    k->resize(keep);
}

qsizetype keptBufferBytes()
{
    qsizetype total = 0;
    if (const std::vector<QByteArray>* k = kept())
        for (const QByteArray& b : *k)
            total += b.capacity();
    return total;
}

} // namespace wire
