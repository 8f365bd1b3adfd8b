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

// CBOR items appended straight to a byte array: the same bytes QCborStreamWriter writes for them,
// without its trip through a QIODevice for every item, which costs more than most items do.
class CborOut {
public:
    explicit CborOut(QByteArray* out) : m_out(out) {}
    void head(int major, quint64 value);
    void integer(qint64 v);
    void uinteger(quint64 v) { head(0, v); }
    void real(double d);
    void text(QStringView s);
    void key(const char* ascii); // a text key of US-ASCII characters
    void bytes(const QByteArray& b);
    void boolean(bool b);
    void null();
    void array(quint64 size) { head(4, size); }
    void map(quint64 size) { head(5, size); }
    void tag(quint64 t) { head(6, t); }
    void raw(const QByteArray& item) { raw(item.constData(), item.size()); } // one or more complete items
    void raw(const char* data, qsizetype n);

private:
    // n more bytes at the end of the output, to be written; growth doubles the capacity.
    char* room(qsizetype n);

    QByteArray* m_out;
};
void writeValue(CborOut& w, const QVariant& v);
// Reads one data item; throws wire::Error on malformed or unsupported input.
QVariant readValue(QCborStreamReader& r, int depth = 0);

QString dateTimeToText(const QDateTime& dt);
// Whether a date-time can travel: valid and in the years 1 to 9999 as it stands. Others are
// written as null, never as a date-time tag with an empty text.
bool canCarry(const QDateTime& dt);
QDateTime dateTimeFromText(const QString& text);

} // namespace wire
