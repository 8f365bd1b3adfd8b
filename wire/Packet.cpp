/*
 * Turns a packet into a CBOR map of "fields" and "rows" and back. Two writers produce the map, one
 * through a stream writer and one straight into a byte array, and both first look for rows that
 * are already encoded. The reader takes the keys as they come, so it can compare row widths with
 * the field list only once the map has ended.
 */
#include "wire/Packet.h"
#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

namespace wire {

namespace {
struct TypeName {
    FieldType type;
    const char* name;
};
// Both lookups below scan this table, so a type needs an entry here to be written under its own
// name and read back. The names travel in the packet; a changed one is no longer understood by the
// peer.
constexpr TypeName kTypeNames[] = {
    {FieldType::Text, "text"},         {FieldType::Integer, "integer"},
    {FieldType::Float, "float"},       {FieldType::Boolean, "boolean"},
    {FieldType::DateTime, "datetime"}, {FieldType::Blob, "blob"},
};
} // namespace

QString fieldTypeName(FieldType t)
{
    for (const auto& tn : kTypeNames)
        if (tn.type == t)
            return QString::fromLatin1(tn.name);
    return QStringLiteral("text");
}

bool fieldTypeFromName(const QString& name, FieldType* out)
{
    for (const auto& tn : kTypeNames)
        if (name == QLatin1String(tn.name)) {
            *out = tn.type;
            return true;
        }
    // `*out` is left as it was; Packet::read turns this result into an error.
    return false;
}

int Packet::fieldIndex(const QString& name) const
{
    // Where two names differ only in case, the first field wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Packet::write(QCborStreamWriter& w) const
{
    if (!encoded.isEmpty()) {
        // The encoded item is decoded and written again value by value. The packet that read()
        // returns has `encoded` empty, so this call goes one level deep and no further.
        QCborStreamReader r(encoded);
        read(r).write(w);
        return;
    }
    w.startMap(2);
    w.append(QLatin1String("fields"));
    w.startArray(quint64(fields.size()));
    for (const Field& f : fields) {
        w.startMap(3);
        w.append(QLatin1String("name"));
        w.append(f.name);
        w.append(QLatin1String("type"));
        w.append(fieldTypeName(f.type));
        w.append(QLatin1String("size"));
        w.append(qint64(f.size));
        w.endMap();
    }
    w.endArray();
    w.append(QLatin1String("rows"));
    w.startArray(quint64(rows.size()));
    for (const QVariantList& row : rows) {
        w.startArray(quint64(row.size()));
        for (const QVariant& v : row)
            writeValue(w, v);
        w.endArray();
    }
    w.endArray();
    w.endMap();
}

// The lengths are fixed in the heads and no end mark follows, so the caller must append exactly
// `rowCount` row arrays. With two fields and three rows the bytes start with a2, the fields array
// with 82 and the rows array with 83.
void Packet::writeHead(CborOut& w, quint64 rowCount) const
{
    w.map(2);
    w.key("fields");
    w.array(quint64(fields.size()));
    for (const Field& f : fields) {
        w.map(3);
        w.key("name");
        w.text(f.name);
        w.key("type");
        w.text(fieldTypeName(f.type));
        w.key("size");
        w.integer(qint64(f.size));
    }
    w.key("rows");
    w.array(rowCount);
}

void Packet::write(CborOut& w) const
{
    if (!encoded.isEmpty()) {
        w.raw(encoded);
        return;
    }
    writeHead(w, quint64(rows.size()));
    for (const QVariantList& row : rows) {
        w.array(quint64(row.size()));
        for (const QVariant& v : row)
            writeValue(w, v);
    }
}

// Streams the rows straight into the packet: a packet can hold a hundred thousand rows, and a
// detour through one variant map of everything doubles the work of a pull.
Packet Packet::read(QCborStreamReader& r)
{
    if (!r.isMap() || !r.enterContainer())
        throw Error("packet is not a map");
    Packet p;
    while (r.lastError() == QCborError::NoError && r.hasNext()) {
        // A key that isn't a string leaves an invalid variant, which the next check refuses. Depth
        // 1 counts the packet's own map.
        const QVariant keyValue = r.isString() ? readValue(r, 1) : QVariant();
        if (keyValue.typeId() != QMetaType::QString)
            throw Error("packet key is not text");
        const QString key = keyValue.toString();
        if (key == QLatin1String("fields")) {
            const QVariant fv = readValue(r, 1);
            if (fv.typeId() != QMetaType::QVariantList)
                throw Error("packet fields are not an array");
            for (const QVariant& e : fv.toList()) {
                const QVariantMap fm = e.toMap();
                Field f;
                f.name = fm.value(QStringLiteral("name")).toString();
                // An entry that isn't a map, or has no type, gives an empty name here and is
                // refused; a missing size just reads as 0.
                if (!fieldTypeFromName(fm.value(QStringLiteral("type")).toString(), &f.type))
                    throw Error("unknown field type");
                f.size = fm.value(QStringLiteral("size")).toInt();
                p.fields.append(f);
            }
        } else if (key == QLatin1String("rows")) {
            if (!r.isArray())
                throw Error("packet rows are not an array");
            // The announced length is the peer's claim, so at most 1048576 rows are reserved
            // ahead; longer lists grow as they are read.
            if (r.isLengthKnown())
                p.rows.reserve(qsizetype(std::min<quint64>(r.length(), 1u << 20)));
            if (!r.enterContainer())
                throw Error("malformed packet rows");
            while (r.lastError() == QCborError::NoError && r.hasNext()) {
                if (!r.isArray())
                    throw Error("packet row is not an array");
                QVariantList row;
                if (r.isLengthKnown())
                    row.reserve(qsizetype(std::min<quint64>(r.length(), 1u << 16)));
                if (!r.enterContainer())
                    throw Error("malformed packet row");
                // Three containers are open here: the map, the rows and the row.
                while (r.lastError() == QCborError::NoError && r.hasNext())
                    row.append(readValue(r, 3));
                if (r.lastError() != QCborError::NoError || !r.leaveContainer())
                    throw Error("malformed packet row");
                p.rows.append(std::move(row));
            }
            if (r.lastError() != QCborError::NoError || !r.leaveContainer())
                throw Error("malformed packet rows");
        } else {
            // An unknown key's value must still be read to reach the next key.
            readValue(r, 1);
        }
    }
    if (r.lastError() != QCborError::NoError || !r.leaveContainer())
        throw Error("malformed packet");
    for (const QVariantList& row : std::as_const(p.rows))
        if (row.size() != p.fields.size())
            throw Error("packet row has the wrong number of values");
    return p;
}

} // namespace wire
