#pragma once
// Variant values as they travel between client and server.
// A value is a QVariant holding one of: null (invalid QVariant), bool, integer (int/qint64),
// double, QString, QDateTime, QByteArray or QVariantList (a variant array).
#include <QVariant>
#include <stdexcept>

class QCborStreamWriter;
class QCborStreamReader;

namespace wire {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void writeValue(QCborStreamWriter& w, const QVariant& v);
// Reads one data item; throws wire::Error on malformed or unsupported input.
QVariant readValue(QCborStreamReader& r, int depth = 0);

QString dateTimeToText(const QDateTime& dt);
QDateTime dateTimeFromText(const QString& text);

} // namespace wire
