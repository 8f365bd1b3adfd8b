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

    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    void write(QCborStreamWriter& w) const;
    void write(CborOut& w) const; // the same bytes, written straight into the output
    static Packet read(QCborStreamReader& r); // throws wire::Error
};

} // namespace wire
