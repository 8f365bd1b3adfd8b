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
// the reply was read) with each cell decoded the first time it is read, so a reader of a few
// fields of a wide row decodes those fields only.
class RowSet {
public:
    RowSet() = default;
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;
    explicit RowSet(QList<QVariantList> rows) : m_rows(std::move(rows)) {}
    // Rows of `columns` checked cells kept in `bytes`: cell c of row i is the item starting at
    // cellOffsets[i * columns + c].
    static std::shared_ptr<const RowSet> encoded(QByteArray bytes, qsizetype rows, qsizetype columns,
                                                 std::vector<quint32> cellOffsets);

    // The rows of `parts` one after the other (the parts of one list, the same fields).
    static std::shared_ptr<const RowSet> joined(const std::vector<std::shared_ptr<const RowSet>>& parts);

    qsizetype size() const { return m_rows.size(); }
    // The whole row, every cell decoded.
    const QVariantList& row(qsizetype i) const
    {
        if (m_encoded && !m_whole[size_t(i)])
            decodeRow(i);
        return std::as_const(m_rows)[i];
    }
    // One cell; a null value beyond the row's end. The reference stays valid while the set lives.
    const QVariant& cell(qsizetype i, qsizetype column) const
    {
        if (!m_encoded || m_whole[size_t(i)]) {
            const QVariantList& r = std::as_const(m_rows)[i];
            return column >= 0 && column < r.size() ? r[column] : nullCell();
        }
        if (column < 0 || column >= m_columns)
            return nullCell();
        return decodeCell(i, column);
    }

    // A cell holding a number, or null (read as 0), straight from the kept bytes: no value is
    // made or kept. False for any other cell, and for rows held decoded: cell() reads those.
    bool cellNumber(qsizetype i, qsizetype column, double* out) const;

private:
    static const QVariant& nullCell();
    void decodeRow(qsizetype i) const;
    const QVariant& decodeCell(qsizetype i, qsizetype column) const;

    mutable QList<QVariantList> m_rows;
    bool m_encoded = false;
    QByteArray m_bytes;
    qsizetype m_columns = 0;
    std::vector<quint32> m_cellOffsets;
    mutable std::vector<char> m_whole;
    // Cells read one by one, kept by column: a fill reads a few columns of every row, and only
    // those columns take room.
    mutable std::vector<std::unique_ptr<QVariant[]>> m_byColumn;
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
    // A method that prepared the first rows of a longer list alone: the whole list's rows and
    // its sum per field (null for a field not of numbers); -1 when the packet is the whole list.
    qint64 wholeRows = -1;
    QVariantList wholeSums;

    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    void write(QCborStreamWriter& w) const;
    void write(CborOut& w) const; // the same bytes, written straight into the output
    // The packet's map up to its rows: the fields, then the head of a rows array of `rowCount`.
    void writeHead(CborOut& w, quint64 rowCount) const;
    static Packet read(QCborStreamReader& r); // throws wire::Error
};

} // namespace wire
