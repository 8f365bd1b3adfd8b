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

    QByteArray encode() const; // CBOR payload, without the length prefix
    static Request decode(const QByteArray& payload); // throws wire::Error
};

struct Reply {
    quint64 id = 0;
    QVariantList args;
    bool hasArgs = false;
    bool hasPacket = false;       // a pull reply: packet, or null when nothing is prepared
    std::optional<Packet> packet;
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

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

} // namespace wire
