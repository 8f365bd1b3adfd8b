#pragma once
// Keys of caches looked up by whole SQL texts, which may be long: a word-at-a-time hash, seeded
// per process so that a client cannot aim texts at one bucket, and a plain comparison of the
// UTF-16 code units.
#include <QtCore/QString>
#include <cstddef>

namespace store {

struct TextHash {
    size_t operator()(const QString& s) const noexcept;
};

struct TextEqual {
    bool operator()(const QString& a, const QString& b) const noexcept;
};

} // namespace store
