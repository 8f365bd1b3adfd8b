/*
 * Converts variants to CBOR items and back, with date-times carried as tagged ISO text. The two
 * writeValue functions choose the item by the variant's type id and recurse into lists and maps,
 * so a type added to one belongs in the other too. readValue does the reverse and gives back fewer
 * types than went in: integers return as qint64 or, out of its range, as double, and dates as
 * local date-times. A type that can't be written and input that can't be read both end in an
 * Error.
 */
#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QStringDecoder>
#include <QTimeZone>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace wire {

namespace {
// Bounds the recursion of readValue, so deeply nested input can't exhaust the stack. Depth starts
// at 0 and 32 still passes, which allows 33 levels. Only reading checks it.
constexpr int kMaxDepth = 32;
}

namespace {

// Writes `v` as exactly `n` digits, filled from the right with leading zeros, and moves `p` past
// them: 7 with n = 2 gives "07". `v` must not be negative, and digits beyond `n` are dropped.
void putDigits(char16_t*& p, int v, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char16_t(u'0' + v % 10);
        v /= 10;
    }
    p += n;
}

// Returns -1 at the first character outside 0 to 9. There is no length check, so the caller must
// know that `n` characters are there.
int digitsAt(const QChar* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-ddThh:mm:ss[.zzz](Z|+hh:mm|-hh:mm)", the only shape this side writes; anything else
// goes to Qt's own parser. Many rows carry dates, so this path is kept free of format strings.
bool parseIsoFast(const QString& text, QDateTime* out)
{
    const int n = int(text.size());
    const QChar* p = text.constData();
    // The shortest accepted text, such as "2024-03-05T07:08:09Z", has 20 characters. The length is
    // tested first because the fixed positions up to 19 are read without further checks.
    if (n < 20 || p[4] != u'-' || p[7] != u'-' || p[10] != u'T' || p[13] != u':' || p[16] != u':')
        return false;
    const int y = digitsAt(p, 4), mo = digitsAt(p + 5, 2), d = digitsAt(p + 8, 2);
    const int h = digitsAt(p + 11, 2), mi = digitsAt(p + 14, 2), sec = digitsAt(p + 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0)
        return false;
    int pos = 19, ms = 0;
    if (p[pos] == u'.') {
        if (n < pos + 4 || (ms = digitsAt(p + pos + 1, 3)) < 0)
            return false;
        pos += 4;
    }
    int offset = 0;
    // Comparing `pos` with the end keeps the reads inside the text and also refuses anything after
    // the zone. In "2024-03-05T07:08:09-03:30" n is 25 and pos is 19 = n - 6, and the offset
    // becomes -(3 * 3600 + 30 * 60) = -12600 seconds.
    if (pos == n - 1 && p[pos] == u'Z') {
        offset = 0;
    } else if (pos == n - 6 && (p[pos] == u'+' || p[pos] == u'-') && p[pos + 3] == u':') {
        const int oh = digitsAt(p + pos + 1, 2), om = digitsAt(p + pos + 4, 2);
        if (oh < 0 || om < 0)
            return false;
        offset = (oh * 3600 + om * 60) * (p[pos] == u'-' ? -1 : 1);
    } else {
        return false;
    }
    // digitsAt checked for digits only; a month 13 or an hour 25 is caught here. Returning false
    // doesn't yet mean malformed: dateTimeFromText then tries Qt's parser.
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    return out->isValid();
}

} // namespace

bool canCarry(const QDateTime& dt)
{
    if (!dt.isValid())
        return false;
    const int y = dt.date().year();
    // The year is written with four digits, which this range keeps to.
    return y >= 1 && y <= 9999;
}

QString dateTimeToText(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDate date = dt.date();
    const QTime time = dt.time();
    const int offset = dt.offsetFromUtc();
    // The digits below have room for a four-digit year and an offset in whole minutes. Other
    // values, such as the offsets with seconds of old local mean times, are left to Qt.
    if (date.year() < 0 || date.year() > 9999 || offset % 60 != 0) {
        const QDateTime fixed = dt.toOffsetFromUtc(offset);
        return fixed.toString(time.msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    // The same text as Qt::ISODate(WithMs) of the date-time at its own offset ("Z" for none).
    char16_t buf[32];
    // The longest text, with milliseconds and a numeric offset, takes 29 characters.
    char16_t* p = buf;
    putDigits(p, date.year(), 4);
    *p++ = u'-';
    putDigits(p, date.month(), 2);
    *p++ = u'-';
    putDigits(p, date.day(), 2);
    *p++ = u'T';
    putDigits(p, time.hour(), 2);
    *p++ = u':';
    putDigits(p, time.minute(), 2);
    *p++ = u':';
    putDigits(p, time.second(), 2);
    if (time.msec()) {
        *p++ = u'.';
        putDigits(p, time.msec(), 3);
    }
    if (offset == 0) {
        *p++ = u'Z';
    } else {
        // The sign is written apart so that the divisions work on a positive number: -12600 gives
        // 12600, then 3 hours and 210 % 60 = 30 minutes, "-03:30".
        const int a = offset < 0 ? -offset : offset;
        *p++ = offset < 0 ? u'-' : u'+';
        putDigits(p, a / 3600, 2);
        *p++ = u':';
        putDigits(p, a / 60 % 60, 2);
    }
    return QString(reinterpret_cast<const QChar*>(buf), qsizetype(p - buf));
}

QDateTime dateTimeFromText(const QString& text)
{
    QDateTime dt;
    if (!parseIsoFast(text, &dt)) {
        dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(text, Qt::ISODate);
    }
    // The instant is kept but not the offset it was written with: 12:00 at +02:00 comes back as
    // 10:00 UTC expressed in this machine's zone.
    return dt.isValid() ? dt.toLocalTime() : dt;
}

void writeValue(QCborStreamWriter& w, const QVariant& v)
{
    // The type id decides, not isNull(): a null variant that still has the type Int is written as
    // 0, not as null.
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
        // Kept apart from the signed types so that values above the qint64 maximum don't turn
        // negative. readValue returns those as double.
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
    case QMetaType::QDate: {
        // A plain date travels as the start of that day in local time and is read back as a
        // date-time, no longer as a date.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!canCarry(dt)) {
            w.append(nullptr);
            return;
        }
        // The tag applies to the item right after it, so nothing may be written between the two.
        w.append(QCborKnownTags::DateTimeString);
        w.append(dateTimeToText(dt));
        return;
    }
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
        // QMap iterates in key order, so equal maps give the same sequence of keys.
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.append(it.key());
            writeValue(w, it.value());
        }
        w.endMap();
        return;
    }
    default:
        // Other types that convert to text, QTime for one, go out as that text and come back as a
        // string.
        if (v.canConvert<QString>()) {
            w.append(v.toString());
            return;
        }
        throw Error(std::string("value of unsupported type ") + v.typeName());
    }
}

char* CborOut::room(qsizetype n)
{
    // QByteArray::append goes through its general insert for every item, which costs more
    // than the item.
    const qsizetype at = m_out->size();
    // With 100 bytes written and 9 wanted, this reserves 264 rather than 109, so a run of small
    // items seldom reallocates. The pointer returned below is good only until the output grows
    // again, and its bytes hold nothing defined until the caller fills them.
    if (m_out->capacity() < at + n)
        m_out->reserve(std::max<qsizetype>(at + n, 2 * at + 64));
    m_out->resize(at + n);
    return m_out->data() + at;
}

void CborOut::raw(const char* data, qsizetype n)
{
    if (n > 0)
        memcpy(room(n), data, size_t(n));
}

// The first byte has the major type in its top three bits. The low five hold a value under 24
// itself, or 24 to 27 to say that 1, 2, 4 or 8 big-endian bytes follow. An array of 3 is the
// single byte 83; the integer 500 is 19 01 f4. The shortest form that fits is chosen.
void CborOut::head(int major, quint64 value)
{
    char b[9];
    int n = 0;
    const char m = char(major << 5);
    if (value < 24) {
        b[n++] = char(m | char(value));
    } else if (value <= 0xff) {
        b[n++] = char(m | 24);
        b[n++] = char(value);
    } else if (value <= 0xffff) {
        b[n++] = char(m | 25);
        qToBigEndian<quint16>(quint16(value), b + n);
        n += 2;
    } else if (value <= 0xffffffffull) {
        b[n++] = char(m | 26);
        qToBigEndian<quint32>(quint32(value), b + n);
        n += 4;
    } else {
        b[n++] = char(m | 27);
        qToBigEndian<quint64>(value, b + n);
        n += 8;
    }
    memcpy(room(n), b, size_t(n));
}

// CBOR stores a negative number as -1 - v under major type 1: -500 becomes 499, written 39 01 f3.
// This form can't overflow, even for the smallest qint64, where negating would.
void CborOut::integer(qint64 v)
{
    if (v >= 0)
        head(0, quint64(v));
    else
        head(1, quint64(-1 - v));
}

// Written at full width, even where a shorter float would hold the value: 1.0 is fb 3f f0 and six
// zero bytes.
void CborOut::real(double d)
{
    char b[9];
    b[0] = char(0xfb);
    quint64 bits;
    memcpy(&bits, &d, sizeof bits);
    qToBigEndian<quint64>(bits, b + 1);
    memcpy(room(9), b, 9);
}

void CborOut::text(QStringView s)
{
    const qsizetype n = s.size();
    const char16_t* p = s.utf16();
    // US-ASCII, the usual case: one byte a character, written in place while it is checked;
    // the first other character takes the text back out and on to the UTF-8 encoder.
    const qsizetype start = m_out->size();
    // This head is right only if each character takes one byte. For "é" it writes 61 e9, finds e9
    // in `seen`, cuts both bytes off again and writes 62 c3 a9.
    head(3, quint64(n));
    char* d = room(n);
    char16_t seen = 0;
    for (qsizetype k = 0; k < n; ++k) {
        // OR-ing the units keeps any bit from 0x80 up, so one test after the loop covers the whole
        // text.
        seen |= p[k];
        d[k] = char(p[k]);
    }
    if (seen < 0x80)
        return;
    m_out->resize(start);
    const QByteArray u = s.toUtf8();
    head(3, quint64(u.size()));
    raw(u);
}

void CborOut::key(const char* ascii)
{
    const qsizetype n = qsizetype(strlen(ascii));
    head(3, quint64(n));
    raw(ascii, n);
}

void CborOut::bytes(const QByteArray& b)
{
    head(2, quint64(b.size()));
    raw(b);
}

// True, false and null are the simple values 21, 20 and 22 of major type 7, one byte each.
void CborOut::boolean(bool b)
{
    *room(1) = char(b ? 0xf5 : 0xf4);
}

void CborOut::null()
{
    *room(1) = char(0xf6);
}

void writeValue(CborOut& w, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        w.null();
        return;
    case QMetaType::Bool:
        w.boolean(v.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        w.integer(qint64(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        w.uinteger(quint64(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.real(v.toDouble());
        return;
    case QMetaType::QString:
        // The cast reads the string inside the variant without a copy. It is valid only because
        // the type id was just matched; the same goes for the byte array, list and map casts
        // below.
        w.text(*static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::QChar:
        w.text(QString(v.toChar()));
        return;
    case QMetaType::QByteArray:
        w.bytes(*static_cast<const QByteArray*>(v.constData()));
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!canCarry(dt)) {
            w.null();
            return;
        }
        w.tag(quint64(QCborKnownTags::DateTimeString));
        w.text(dateTimeToText(dt));
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList& list = *static_cast<const QVariantList*>(v.constData());
        // The head already states the count, so exactly that many items must follow and no closing
        // call is needed.
        w.array(quint64(list.size()));
        for (const QVariant& e : list)
            writeValue(w, e);
        return;
    }
    case QMetaType::QStringList: {
        const QStringList& list = *static_cast<const QStringList*>(v.constData());
        w.array(quint64(list.size()));
        for (const QString& e : list)
            w.text(e);
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap& map = *static_cast<const QVariantMap*>(v.constData());
        w.map(quint64(map.size()));
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.text(it.key());
            writeValue(w, it.value());
        }
        return;
    }
    default:
        if (v.canConvert<QString>()) {
            w.text(v.toString());
            return;
        }
        throw Error(std::string("value of unsupported type ") + v.typeName());
    }
}

static QString readString(QCborStreamReader& r)
{
    // The UTF-8 bytes are gathered and decoded once, rather than a string made per chunk.
    thread_local QByteArray buf;
    // `buf` keeps its size and old contents between calls on a thread, so only the first `total`
    // bytes belong to this string.
    qsizetype total = 0;
    for (;;) {
        const qsizetype n = std::max<qsizetype>(r.currentStringChunkSize(), 0);
        if (buf.size() < total + n)
            buf.resize(std::max<qsizetype>(total + n, 256));
        const auto res = r.readStringChunk(buf.data() + total, n);
        if (res.status == QCborStreamReader::Ok) {
            total += res.data;
            continue;
        }
        // The reader reports the end of the string in a call of its own, and that call also moves
        // it on to the next item.
        if (res.status == QCborStreamReader::EndOfString)
            break;
        throw Error("malformed text string");
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result is turned into a QString, so hasError() has to be
    // asked after this line. The stateless flag makes a character cut off at the end an error
    // instead of something to be continued.
    QString out = decoder.decode(QByteArrayView(buf.constData(), total));
    if (decoder.hasError())
        throw Error("malformed text string");
    return out;
}

static QByteArray readBytes(QCborStreamReader& r)
{
    QByteArray out;
    auto res = r.readByteArray();
    // A byte string may arrive in several chunks, which are joined here until the end is reported.
    while (res.status == QCborStreamReader::Ok) {
        out += res.data;
        res = r.readByteArray();
    }
    if (res.status == QCborStreamReader::Error)
        throw Error("malformed byte string");
    return out;
}

// On return the reader stands after the item, so callers can read one value after another. After a
// throw it may stand in the middle of one, and reading can't be resumed.
QVariant readValue(QCborStreamReader& r, int depth)
{
    if (depth > kMaxDepth)
        throw Error("values nested too deep");
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger: {
        const quint64 u = r.toUnsignedInteger();
        r.next();
        // Beyond 2^63 - 1 the value no longer fits a qint64 and is returned as a double, at the
        // price of its lowest digits.
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(double(u));
        return QVariant(qint64(u));
    }
    case QCborStreamReader::NegativeInteger: {
        const quint64 n = quint64(r.toNegativeInteger());
        r.next();
        if (n > quint64(std::numeric_limits<qint64>::max()) + 1)
            return QVariant(-double(n));
        // `n` is the number without its sign, so -5 arrives as 5 and gives -4 - 1. Subtracting 1
        // first lets n = 2^63 become the smallest qint64 without overflowing on the way.
        return QVariant(qint64(-qint64(n - 1) - 1));
    }
    case QCborStreamReader::ByteArray:
        return readBytes(r);
    case QCborStreamReader::String:
        return readString(r);
    case QCborStreamReader::Array: {
        QVariantList list;
        // The announced length may be far more than what follows, so the memory taken ahead of the
        // data is capped; a longer list still grows.
        if (r.isLengthKnown())
            list.reserve(qsizetype(std::min<quint64>(r.length(), 1u << 20)));
        if (!r.enterContainer())
            throw Error("malformed array");
        while (r.lastError() == QCborError::NoError && r.hasNext())
            list.append(readValue(r, depth + 1));
        // The loop stops both at the end and on an error, and this tells the two apart.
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
            // The key is read in its own statement because the order in which function arguments
            // are evaluated isn't fixed. If a key occurs twice, the later value replaces the
            // earlier.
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
        // Date-time text is the one tag accepted. Text that doesn't parse, an empty one included,
        // is refused, which is why the writers send null for dates that canCarry rejects.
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
    // Half, single and double precision all widen to double.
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
    // Input that ends where a value is expected arrives here too.
    case QCborStreamReader::Invalid:
    default:
        throw Error("malformed CBOR data");
    }
}

} // namespace wire
