#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QTimeZone>

namespace wire {

namespace {
constexpr int kMaxDepth = 32;
}

QString dateTimeToText(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDateTime fixed = dt.toOffsetFromUtc(dt.offsetFromUtc());
    return fixed.toString(dt.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

QDateTime dateTimeFromText(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.isValid() ? dt.toLocalTime() : dt;
}

void writeValue(QCborStreamWriter& w, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        w.append(nullptr);
        return;
    case QMetaType::Bool:
        w.append(v.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        w.append(qint64(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        w.append(quint64(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.append(v.toDouble());
        return;
    case QMetaType::QString:
        w.append(v.toString());
        return;
    case QMetaType::QChar:
        w.append(QString(v.toChar()));
        return;
    case QMetaType::QByteArray:
        w.append(v.toByteArray());
        return;
    case QMetaType::QDateTime:
        w.append(QCborKnownTags::DateTimeString);
        w.append(dateTimeToText(v.toDateTime()));
        return;
    case QMetaType::QDate:
        w.append(QCborKnownTags::DateTimeString);
        w.append(dateTimeToText(v.toDate().startOfDay()));
        return;
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        w.startArray(quint64(list.size()));
        for (const QVariant& e : list)
            writeValue(w, e);
        w.endArray();
        return;
    }
    case QMetaType::QStringList: {
        const QStringList list = v.toStringList();
        w.startArray(quint64(list.size()));
        for (const QString& e : list)
            w.append(e);
        w.endArray();
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        w.startMap(quint64(map.size()));
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.append(it.key());
            writeValue(w, it.value());
        }
        w.endMap();
        return;
    }
    default:
        if (v.canConvert<QString>()) {
            w.append(v.toString());
            return;
        }
        throw Error(std::string("value of unsupported type ") + v.typeName());
    }
}

static QString readString(QCborStreamReader& r)
{
    QString out;
    auto res = r.readString();
    while (res.status == QCborStreamReader::Ok) {
        out += res.data;
        res = r.readString();
    }
    if (res.status == QCborStreamReader::Error)
        throw Error("malformed text string");
    return out;
}

static QByteArray readBytes(QCborStreamReader& r)
{
    QByteArray out;
    auto res = r.readByteArray();
    while (res.status == QCborStreamReader::Ok) {
        out += res.data;
        res = r.readByteArray();
    }
    if (res.status == QCborStreamReader::Error)
        throw Error("malformed byte string");
    return out;
}

QVariant readValue(QCborStreamReader& r, int depth)
{
    if (depth > kMaxDepth)
        throw Error("values nested too deep");
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger: {
        const quint64 u = r.toUnsignedInteger();
        r.next();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(double(u));
        return QVariant(qint64(u));
    }
    case QCborStreamReader::NegativeInteger: {
        const quint64 n = quint64(r.toNegativeInteger());
        r.next();
        if (n > quint64(std::numeric_limits<qint64>::max()) + 1)
            return QVariant(-double(n));
        return QVariant(qint64(-qint64(n - 1) - 1));
    }
    case QCborStreamReader::ByteArray:
        return readBytes(r);
    case QCborStreamReader::String:
        return readString(r);
    case QCborStreamReader::Array: {
        QVariantList list;
        if (r.isLengthKnown())
            list.reserve(qsizetype(std::min<quint64>(r.length(), 1u << 20)));
        if (!r.enterContainer())
            throw Error("malformed array");
        while (r.lastError() == QCborError::NoError && r.hasNext())
            list.append(readValue(r, depth + 1));
        if (r.lastError() != QCborError::NoError || !r.leaveContainer())
            throw Error("malformed array");
        return list;
    }
    case QCborStreamReader::Map: {
        QVariantMap map;
        if (!r.enterContainer())
            throw Error("malformed map");
        while (r.lastError() == QCborError::NoError && r.hasNext()) {
            if (!r.isString())
                throw Error("map key is not text");
            const QString key = readString(r);
            map.insert(key, readValue(r, depth + 1));
        }
        if (r.lastError() != QCborError::NoError || !r.leaveContainer())
            throw Error("malformed map");
        return map;
    }
    case QCborStreamReader::Tag: {
        const QCborTag tag = r.toTag();
        r.next();
        if (tag == QCborTag(QCborKnownTags::DateTimeString) && r.isString()) {
            const QDateTime dt = dateTimeFromText(readString(r));
            if (!dt.isValid())
                throw Error("malformed date-time");
            return dt;
        }
        throw Error("unsupported tag");
    }
    case QCborStreamReader::SimpleType: {
        const QCborSimpleType s = r.toSimpleType();
        r.next();
        if (s == QCborSimpleType::False)
            return false;
        if (s == QCborSimpleType::True)
            return true;
        if (s == QCborSimpleType::Null || s == QCborSimpleType::Undefined)
            return {};
        throw Error("unsupported simple value");
    }
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double: {
        double d = 0;
        if (r.isDouble())
            d = r.toDouble();
        else if (r.isFloat())
            d = r.toFloat();
        else
            d = double(r.toFloat16());
        r.next();
        return d;
    }
    case QCborStreamReader::Invalid:
    default:
        throw Error("malformed CBOR data");
    }
}

} // namespace wire
