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
    return false;
}

int Packet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Packet::write(QCborStreamWriter& w) const
{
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

Packet Packet::read(QCborStreamReader& r)
{
    const QVariant v = readValue(r);
    if (v.typeId() != QMetaType::QVariantMap)
        throw Error("packet is not a map");
    const QVariantMap m = v.toMap();
    Packet p;
    for (const QVariant& fv : m.value(QStringLiteral("fields")).toList()) {
        const QVariantMap fm = fv.toMap();
        Field f;
        f.name = fm.value(QStringLiteral("name")).toString();
        if (!fieldTypeFromName(fm.value(QStringLiteral("type")).toString(), &f.type))
            throw Error("unknown field type");
        f.size = fm.value(QStringLiteral("size")).toInt();
        p.fields.append(f);
    }
    const QVariantList rows = m.value(QStringLiteral("rows")).toList();
    p.rows.reserve(rows.size());
    for (const QVariant& rv : rows) {
        if (rv.typeId() != QMetaType::QVariantList)
            throw Error("packet row is not an array");
        QVariantList row = rv.toList();
        if (row.size() != p.fields.size())
            throw Error("packet row has the wrong number of values");
        p.rows.append(std::move(row));
    }
    return p;
}

} // namespace wire
