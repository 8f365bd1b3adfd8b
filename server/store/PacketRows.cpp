#include "server/store/PacketRows.h"

#include "wire/Buffers.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace store {

namespace {
qsizetype packetRowsHeadRoom(const QList<wire::Field>& fields)
{
    // Per field: its map, three keys, the type's name and the size, plus at most three bytes per
    // UTF-16 unit of the name; then the packet's map, two keys and the rows' array head.
    qsizetype room = 96;
    for (const wire::Field& f : fields)
        room += 64 + 3 * f.name.size();
    return room;
}
} // namespace

PacketRows::PacketRows(const QList<wire::Field>& fields)
    : m_out(&m_bytes), m_headRoom(packetRowsHeadRoom(fields)), m_width(quint64(fields.size()))
{
    m_bytes.resize(m_headRoom);
}

void PacketRows::reserve(qsizetype bytes)
{
    const qsizetype want = m_bytes.size() + bytes;
    if (m_bytes.capacity() - m_bytes.data_ptr().freeSpaceAtBegin() >= want)
        return;
    // A buffer of an earlier packet where one is kept: its pages are in use already.
    QByteArray b = wire::takeBuffer(want);
    b.append(m_bytes);
    m_bytes = std::move(b);
}

void PacketRows::reals(const double* d, int n)
{
    // The bytes CborOut::real writes, up to sixteen numbers through one append.
    char buf[9 * 16];
    while (n > 0) {
        const int k = std::min(n, 16);
        for (int i = 0; i < k; ++i) {
            quint64 bits;
            memcpy(&bits, d + i, sizeof bits);
            buf[9 * i] = char(0xfb);
            qToBigEndian<quint64>(bits, buf + 9 * i + 1);
        }
        m_out.raw(buf, 9 * k);
        d += k;
        n -= k;
    }
}

QByteArray PacketRows::encodeTexts(std::initializer_list<QStringView> texts)
{
    QByteArray b;
    wire::CborOut w(&b);
    for (QStringView t : texts)
        w.text(t);
    return b;
}

void PacketRows::finish(wire::Packet* out)
{
    // A packet can be tens of megabytes: the head goes into the room left in front rather than
    // the rows being copied behind it.
    QByteArray head;
    wire::CborOut h(&head);
    out->writeHead(h, quint64(m_rows));
    if (head.size() <= m_headRoom) {
        const qsizetype start = m_headRoom - head.size();
        memcpy(m_bytes.data() + start, head.constData(), size_t(head.size()));
        m_bytes.remove(0, start); // from the front: nothing moves
    } else {
        m_bytes.replace(0, m_headRoom, head); // names longer than promised
    }
    out->rows.clear();
    out->encoded = std::move(m_bytes);
    out->encodedRows = m_rows;
    m_bytes = QByteArray();
    m_bytes.resize(m_headRoom);
    m_rows = 0;
}

} // namespace store
