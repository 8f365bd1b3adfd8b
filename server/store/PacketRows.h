#pragma once
// A packet's rows written by the method that makes them straight into the packet's CBOR item,
// for rows that are only sent: no list of variants is built, and the bytes are those the same
// rows held as variants would be sent as.
#include "wire/Packet.h"
#include "wire/Value.h"

#include <QByteArray>
#include <QStringView>
#include <initializer_list>

namespace store {

class Stmt;

class PacketRows {
public:
    // Room is kept in front for the head of `fields` (written at the end, once the row count is
    // known); their names may not change after this, their sizes may.
    explicit PacketRows(const QList<wire::Field>& fields);
    PacketRows(const PacketRows&) = delete;
    PacketRows& operator=(const PacketRows&) = delete;

    // Starts the next row; exactly one cell per field must follow, in field order.
    void row()
    {
        m_out.array(m_width);
        ++m_rows;
    }
    void text(QStringView s) { m_out.text(s); }
    void real(double d) { m_out.real(d); }
    void integer(qint64 v) { m_out.integer(v); }
    void boolean(bool b) { m_out.boolean(b); }
    void null() { m_out.null(); }
    void value(const QVariant& v) { wire::writeValue(m_out, v); }
    // Column i of the statement's current row, as Stmt::value reads it.
    void column(const Stmt& st, int i);
    // Numbers side by side, written in one go.
    void reals(const double* d, int n);
    // Cells that many rows share, encoded once by `encodeTexts` and copied as they are.
    void cells(const QByteArray& items) { m_out.raw(items); }
    static QByteArray encodeTexts(std::initializer_list<QStringView> texts);
    // Room for this many more bytes of rows, when the caller can tell: growth by doubling copies
    // a packet of tens of megabytes several times.
    void reserve(qsizetype bytes);
    // For cells written another way (one complete item per cell).
    wire::CborOut& cbor() { return m_out; }
    qsizetype rowCount() const { return m_rows; }
    // Where the next byte goes: with cellsOf, cells written here and copied into rows of another
    // writer in another order.
    qsizetype written() const { return m_bytes.size(); }
    void cellsOf(const PacketRows& other, qsizetype from, qsizetype to) { m_out.raw(other.m_bytes.constData() + from, to - from); }
    // The rows of `more`, written for the same fields, after these; `more` keeps its own.
    void append(const PacketRows& more)
    {
        m_out.raw(more.m_bytes.constData() + more.m_headRoom, more.m_bytes.size() - more.m_headRoom);
        m_rows += more.m_rows;
    }

    // Writes the head from `out->fields` and hands the bytes over: `out->encoded` and
    // `out->encodedRows` set, `out->rows` cleared. The writer is empty afterwards.
    void finish(wire::Packet* out);

private:
    QByteArray m_bytes;
    wire::CborOut m_out;
    qsizetype m_headRoom;
    quint64 m_width;
    qsizetype m_rows = 0;
};

// Well-formed UTF-8 that Qt's decoder and encoder give back byte for byte: such a text is
// written into a packet as it is, anything else through a QString.
bool plainUtf8(const uchar* p, qsizetype n);

} // namespace store
