#pragma once
// A data packet: the rows a server method prepared on a provider, with their field list.
#include <QList>
#include <QString>
#include <QVariant>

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

struct Packet {
    QList<Field> fields;
    QList<QVariantList> rows;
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
