#pragma once
// Requests and replies, and the frames that carry them.
#include "wire/Packet.h"

#include <QByteArray>
#include <QVariantMap>
#include <optional>

namespace wire {

// Frames over this length are refused by both peers.
constexpr quint32 kMaxFrameLength = 64u * 1024u * 1024u;

struct Request {
    enum class Kind { Call, CallByName, Pull, Execute };
    quint64 id = 0;
    Kind kind = Kind::Call;
    int disp = 0;          // Call
    QString name;          // CallByName
    QVariantList args;     // Call, CallByName
    QString provider;      // Pull, Execute
    QString command;       // Execute
    QVariantMap params;    // Execute
    QVariant owner;        // Pull, Execute: the requesting dataset's owner data (sent when valid)
    bool rowsOnDemand = false; // Pull, not sent: the reply's rows are decoded as they are read
    qint64 part = -1;          // Pull: the first row of the part asked for; -1 asks for the whole list
    qint64 limit = -1;         // Pull of a part: at most this many rows, and the whole list's sums with them

    QByteArray encode() const; // CBOR payload, without the length prefix
    static Request decode(const QByteArray& payload); // throws wire::Error
};

struct Reply {
    quint64 id = 0;
    QVariantList args;
    bool hasArgs = false;
    bool hasPacket = false;       // a pull reply: packet, or null when nothing is prepared
    std::optional<Packet> packet;
    qint64 total = -1;            // a pull of a part: the rows of the whole list
    QVariantList sums;            // a limited part: per field the whole list's sum, null for a field not of numbers
    bool hasParams = false;
    QVariantMap params;
    QString error;                // non-empty: the call was not carried out
    QString message;              // with args: why the call refused a value it was given

    QByteArray encode() const;
    // With `rowsOnDemand`, a pull reply's rows are checked and kept as bytes (Packet::rowsOnDemand);
    // `trustedTexts` takes their texts as well-formed UTF-8 unchecked, for a peer that wrote them
    // from text it checked itself (the server in this process).
    static Reply decode(const QByteArray& payload, bool rowsOnDemand = false, bool trustedTexts = false);
};

// Where the last part taken from a packet ended, so that the next starts there.
struct PartCursor {
    const char* data = nullptr;
    qsizetype row = -1, offset = 0;
};
// The rows of `whole` from `first` on, as many as leave its reply within `budget` bytes (at least
// one, none past the end). `cursor` (optional) saves stepping over the rows of the parts before.
Packet packetPart(const Packet& whole, qsizetype first, qsizetype budget, PartCursor* cursor = nullptr, qsizetype maxRows = -1);
qsizetype packetRows(const Packet& p);
// Per field of `p` the sum of its cells over all rows for an integer or float field (nulls as 0),
// else null.
QVariantList packetSums(const Packet& p);

// Prefixes the 4-byte big-endian length.
QByteArray frame(const QByteArray& payload);
QByteArray frame(QByteArray&& payload); // in place where the payload has room before it

// Splits a byte stream into frame payloads.
class FrameReader {
public:
    enum class Status { NeedMore, Frame, Bad };
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Takes the next whole frame's payload; Bad for a length of 0 or over the limit.
    Status next(QByteArray* payload);
    qsizetype buffered() const { return m_buffer.size() - m_pos; }
    // The length the next frame announces; 0 until its length has arrived.
    quint32 announced() const;

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

} // namespace wire
