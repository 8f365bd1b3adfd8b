/*
 * Appends CBOR items to one malloc'd buffer that a single object owns and can hand over only by
 * move. The writers get their bytes from room(), which grows the buffer and counts the bytes
 * before the caller fills them. A pointer from room() or data() therefore holds only until the
 * next growth.
 */
#pragma once
// Cells written by pointer into one block grown by reallocation, in CborOut's encoding: a report
// writes millions of them, and room reserved but never written costs no memory.
#include "wire/Value.h"

#include <QtCore/QString>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace store {

class CborBlock {
public:
    CborBlock() = default;
    CborBlock(const CborBlock&) = delete;
    CborBlock& operator=(const CborBlock&) = delete;
    CborBlock(CborBlock&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_size(std::exchange(o.m_size, 0)), m_cap(std::exchange(o.m_cap, 0))
    {
    }
    CborBlock& operator=(CborBlock&& o) noexcept
    {
        // Without this test a self-move would free the block and then keep pointing at it.
        if (this != &o) {
            std::free(m_p);
            m_p = std::exchange(o.m_p, nullptr);
            m_size = std::exchange(o.m_size, 0);
            m_cap = std::exchange(o.m_cap, 0);
        }
        return *this;
    }
    ~CborBlock() { std::free(m_p); }
    const char* data() const { return m_p; }
    qsizetype size() const { return qsizetype(m_size); }
    // Keeps the capacity, so the next fill reuses the block.
    void clear() { m_size = 0; }
    void reserve(size_t n)
    {
        if (n > m_cap)
            grow(n);
    }
    char* room(size_t n)
    {
        // Doubling keeps copies rare: from empty, one byte gives a capacity of 64, and the 65th
        // byte gives 192.
        if (m_size + n > m_cap)
            grow(std::max(m_size + n, 2 * m_cap + 64));
        char* at = m_p + m_size;
        m_size += n;
        return at;
    }
    void raw(const char* d, qsizetype n)
    {
        // A negative length would turn into a huge size_t.
        if (n > 0)
            memcpy(room(size_t(n)), d, size_t(n));
    }
    // Major type in the top three bits, then the value in its shortest big-endian form: head(3,
    // 300) writes 79 01 2c.
    void head(int major, quint64 value)
    {
        const char m = char(major << 5);
        if (value < 24) {
            *room(1) = char(m | char(value));
        } else if (value <= 0xff) {
            char* b = room(2);
            b[0] = char(m | 24);
            b[1] = char(value);
        } else if (value <= 0xffff) {
            char* b = room(3);
            b[0] = char(m | 25);
            qToBigEndian<quint16>(quint16(value), b + 1);
        } else if (value <= 0xffffffffull) {
            char* b = room(5);
            b[0] = char(m | 26);
            qToBigEndian<quint32>(quint32(value), b + 1);
        } else {
            char* b = room(9);
            b[0] = char(m | 27);
            qToBigEndian<quint64>(value, b + 1);
        }
    }
    // CBOR stores a negative v as -1 - v, so -500 becomes 499, and the lowest qint64 does not
    // overflow.
    void integer(qint64 v) { v >= 0 ? head(0, quint64(v)) : head(1, quint64(-1 - v)); }
    void real(double d)
    {
        char* b = room(9);
        b[0] = char(0xfb);
        quint64 bits;
        memcpy(&bits, &d, sizeof bits);
        qToBigEndian<quint64>(bits, b + 1);
    }
    void null() { *room(1) = char(0xf6); }
    // A text as CborOut writes it.
    void text(QStringView t)
    {
        QByteArray b;
        wire::CborOut(&b).text(t);
        raw(b.constData(), b.size());
    }

private:
    void grow(size_t n)
    {
        // A failed realloc leaves the old block valid, so m_p changes only after the check.
        char* q = static_cast<char*>(std::realloc(m_p, n));
        if (!q)
            throw std::bad_alloc();
        m_p = q;
        m_cap = n;
    }
    char* m_p = nullptr;
    size_t m_size = 0, m_cap = 0;
};

} // namespace store
