// Short IDs (goods, warehouses, partners: up to 15 bytes) as keys of one open-addressed table,
// for the methods that look an ID up for every journal row they read.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// An ID of up to 15 bytes packed with its length into two words; `valid` false for a longer one.
struct ShortKey {
    quint64 a = 0, b = 0;
    bool valid = false;
    static ShortKey of(std::string_view id)
    {
        ShortKey k;
        if (id.size() > 15)
            return k;
        char bytes[16] = {};
        std::memcpy(bytes, id.data(), id.size());
        bytes[15] = char(id.size());
        std::memcpy(&k.a, bytes, 8);
        std::memcpy(&k.b, bytes + 8, 8);
        k.valid = true;
        return k;
    }
};

// The entries of short IDs in one open-addressed table: a lookup of ten thousand goods' IDs per
// move then reads one slot, not a bucket and a node.
class ShortKeys {
public:
    int find(const ShortKey& k) const
    {
        if (!k.valid || m_slots.empty())
            return -1;
        for (size_t i = hash(k) & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.entry < 0)
                return -1;
            if (s.a == k.a && s.b == k.b)
                return s.entry;
        }
    }
    void add(const ShortKey& k, int entry)
    {
        if (!k.valid || find(k) >= 0)
            return;
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place(k.a, k.b, entry);
        ++m_count;
    }

private:
    struct Slot {
        quint64 a = 0, b = 0;
        int entry = -1;
    };
    static size_t hash(const ShortKey& k)
    {
        quint64 h = (k.a ^ (k.b * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 31));
    }
    void place(quint64 a, quint64 b, int entry)
    {
        ShortKey k;
        k.a = a;
        k.b = b;
        size_t i = hash(k) & m_mask;
        while (m_slots[i].entry >= 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {a, b, entry};
    }
    void grow()
    {
        const size_t size = std::max<size_t>(64, m_slots.size() * 2);
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        m_mask = m_slots.size() - 1;
        for (const Slot& s : old)
            if (s.entry >= 0)
                place(s.a, s.b, s.entry);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0, m_count = 0;
};

} // namespace server
