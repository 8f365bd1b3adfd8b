#pragma once
// A data packet: the rows a server method prepared on a provider, with their field list.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QCborStreamWriter;
class QCborStreamReader;

namespace wire {

class CborOut;

enum class FieldType { Text, Integer, Float, Boolean, DateTime, Blob };

QString fieldTypeName(FieldType t);
bool fieldTypeFromName(const QString& name, FieldType* out);

struct Field {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
};

// A packet's rows for reading: held decoded, or kept as a pull reply's bytes (checked whole when
// the reply was read) and each row decoded the first time it is read.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(QList<QVariantList> rows) : m_rows(std::move(rows)) {}
    // Rows kept in `bytes`: row i is the array item starting at offsets[i].
    static std::shared_ptr<const RowSet> encoded(QByteArray bytes, std::vector<qsizetype> offsets);

    qsizetype size() const { return m_encoded ? qsizetype(m_offsets.size()) : m_rows.size(); }
    const QVariantList& row(qsizetype i) const
    {
        if (m_encoded && !m_done[size_t(i)])
            decodeRow(i);
        return std::as_const(m_rows)[i];
    }

private:
    void decodeRow(qsizetype i) const;

    mutable QList<QVariantList> m_rows;
    bool m_encoded = false;
    QByteArray m_bytes;
    std::vector<qsizetype> m_offsets;
    mutable std::vector<char> m_done;
};

struct Packet {
    QList<Field> fields;
    QList<QVariantList> rows;
    // Set instead of `rows` by a pull reply read with its rows on demand.
    std::shared_ptr<const RowSet> rowsOnDemand;
    // Set by a server that wrote its rows straight from the statement into CBOR: the whole
    // packet's item, `encodedRows` rows in it, `rows` left empty. Writers send it as it is.
    QByteArray encoded;
    qsizetype encodedRows = 0;

    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    void write(QCborStreamWriter& w) const;
    void write(CborOut& w) const; // the same bytes, written straight into the output
    // The packet's map up to its rows: the fields, then the head of a rows array of `rowCount`.
    void writeHead(CborOut& w, quint64 rowCount) const;
    static Packet read(QCborStreamReader& r); // throws wire::Error
};

} // namespace wire
