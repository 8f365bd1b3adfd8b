/*
 * Turns requests and replies into CBOR maps and back, and cuts the byte stream into frames of a
 * four-byte big-endian length and a payload. Decoding first tries FastArgs on the usual shapes;
 * when that returns false, the payload is read again from its start through QCborStreamReader,
 * which also supplies the errors. The rows of a pull reply can stay undecoded: FastArgs checks
 * them once and notes each cell's offset, and RowSet decodes from those bytes when a cell or row
 * is asked for. Packets already encoded are summed and cut into parts on their bytes, without
 * making values of the rows.
 */
#include "wire/Message.h"

#include "wire/Buffers.h"
#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace wire {

namespace {

QString readKey(QCborStreamReader& r)
{
    if (!r.isString())
        throw Error("map key is not text");
    QString out;
    auto res = r.readString();
    // CBOR text may come in several chunks, which are joined here. The loop runs until the reader
    // reports the end of the string, which leaves it standing on the key's value.
    while (res.status == QCborStreamReader::Ok) {
        out += res.data;
        res = r.readString();
    }
    if (res.status == QCborStreamReader::Error)
        throw Error("malformed key");
    return out;
}

// Walks the top-level map of a payload, handing each key to `onKey`, which must consume its value.
template <typename F>
void readTopMap(const QByteArray& payload, F&& onKey)
{
    QCborStreamReader r(payload);
    if (!r.isMap() || !r.enterContainer())
        throw Error("frame does not hold a map");
    while (r.lastError() == QCborError::NoError && r.hasNext()) {
        const QString key = readKey(r);
        onKey(key, r);
    }
    if (r.lastError() != QCborError::NoError || !r.leaveContainer())
        throw Error("malformed frame");
    // The map must be the whole payload: no further item follows it, and the reader stands exactly
    // at the end of the bytes.
    if (r.lastError() != QCborError::NoError || r.type() != QCborStreamReader::Invalid
        || r.currentOffset() != payload.size())
        throw Error("trailing data after the frame's map");
}

quint64 readId(QCborStreamReader& r)
{
    const QVariant v = readValue(r);
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    // toLongLong() would also turn the text "12" into 12, so texts are refused by their type.
    if (!ok || id < 0 || v.typeId() == QMetaType::QString)
        throw Error("id is not an unsigned integer");
    return quint64(id);
}

QVariantList readArgs(QCborStreamReader& r)
{
    const QVariant v = readValue(r);
    if (v.typeId() != QMetaType::QVariantList)
        throw Error("args is not an array");
    return v.toList();
}

void writeArgs(CborOut& w, const QVariantList& args)
{
    w.array(quint64(args.size()));
    for (const QVariant& a : args)
        writeValue(w, a);
}

// The shape nearly every call and its reply take, a map of id, disp (calls only) and a flat
// array of plain values, read straight from the bytes. Anything else (another key, a map,
// float, indefinite length, bad text) returns false, and the general reader takes the payload
// from its start, with its own checks and errors.
class FastArgs {
public:
    // Holds bare pointers into the payload and copies nothing, so the payload must outlive this
    // object.
    explicit FastArgs(const QByteArray& payload)
        : m_p(reinterpret_cast<const uchar*>(payload.constData())), m_end(m_p + payload.size())
    {
    }
    FastArgs(const uchar* p, const uchar* end) : m_p(p), m_end(end) {}

    // One cell of a row as pullReply checked it.
    bool cell(QVariant* out) { return value(out, 1); }

    // Over the rows of a packet this side wrote: its texts are well-formed.
    void trustTexts() { m_trustTexts = true; }
    const uchar* at() const { return m_p; }
    // Steps over a row adding up the numbers of the `numeric` columns.
    bool sumRow(quint64 columns, const char* numeric, double* sums)
    {
        quint64 n = 0;
        if (!head(4, &n) || n != columns)
            return false;
        for (quint64 i = 0; i < columns; ++i) {
            const uchar* cell = m_p;
            // A cell of a numeric column that is not a plain number, a text for instance, adds
            // nothing to the sum; a null adds 0.
            double d = 0;
            if (numeric[i] && number(&d))
                sums[i] += d;
            m_p = cell; // number() steps over an integer only
            if (!skipValue())
                return false;
        }
        return true;
    }
    // Steps over one row and leaves the position at the next one. After false the position is
    // somewhere inside the row, so the caller must give up on these bytes.
    bool skipRow(quint64 columns)
    {
        quint64 n = 0;
        if (!head(4, &n) || n != columns)
            return false;
        for (quint64 i = 0; i < columns; ++i)
            if (!skipValue())
                return false;
        return true;
    }
    bool cellNumber(double* out) { return number(out); }

    // The keys must come as id, disp, args, the order Request::encode() writes. A call by name
    // also has three entries and drops out at the second key. On false the outputs may be partly
    // filled, so the caller has to clear them before reading the payload another way.
    bool call(quint64* id, int* disp, QVariantList* args)
    {
        quint64 n = 0;
        if (!head(5, &n) || n != 3 || !key("id") || !head(0, id) || !key("disp"))
            return false;
        qint64 d = 0;
        if (!integer(&d) || d < INT_MIN || d > INT_MAX)
            return false;
        *disp = int(d);
        return key("args") && array(args, 0) && m_p == m_end;
    }

    // Exactly two entries: a reply that carries an error or a message beside its args has more and
    // goes to the general reader. A bare pull reply has two as well, but fails at the key args.
    bool reply(quint64* id, QVariantList* args)
    {
        quint64 n = 0;
        return head(5, &n) && n == 2 && key("id") && head(0, id) && key("args") && array(args, 0) && m_p == m_end;
    }

    // A pull reply as this side writes it: id, then the packet (null, or its fields with name,
    // type and size in that order, then its rows, each as long as the fields).
    // With `kept`, the rows are checked as value() would read them and kept undecoded; with
    // `trustTexts` their texts are taken as well-formed.
    // A part of a list has the whole list's row count after the packet, a first part the sums.
    bool pullReply(quint64* id, std::optional<Packet>* packet, qint64* total, QVariantList* sums, const QByteArray* kept = nullptr,
                   bool trustTexts = false)
    {
        // Two entries are id and packet, a third is total and a fourth sums. A reply with an error
        // or params fails one of the key checks instead.
        quint64 n = 0;
        if (!head(5, &n) || n < 2 || n > 4 || !key("id") || !head(0, id) || !key("packet"))
            return false;
        // `n` is used again for the counts below, so the number of entries is set aside for end().
        const quint64 entries = n;
        // Reads what follows the packet, so it may run only when the position is past the last
        // row, or past the null. A total of -1 afterwards means that none was sent.
        const auto end = [this, entries, total, sums] {
            *total = -1;
            if (entries >= 3 && (!key("total") || !integer(total) || *total < 0))
                return false;
            if (entries == 4 && (!key("sums") || !array(sums, 1)))
                return false;
            return m_p == m_end;
        };
        if (m_p < m_end && *m_p == 0xf6) {
            ++m_p;
            packet->reset();
            return end();
        }
        Packet p;
        // Each field takes at least one byte, so a count larger than the bytes left is false.
        // Checking it here keeps reserve() from asking for memory the payload could not fill.
        if (!head(5, &n) || n != 2 || !key("fields") || !head(4, &n) || n > quint64(m_end - m_p))
            return false;
        p.fields.reserve(qsizetype(n));
        for (quint64 i = 0; i < n; ++i) {
            Field f;
            quint64 entries = 0;
            QString type;
            qint64 size = 0;
            if (!head(5, &entries) || entries != 3 || !key("name") || !text(&f.name) || !key("type")
                || !text(&type) || !fieldTypeFromName(type, &f.type) || !key("size") || !integer(&size)
                || size < INT_MIN || size > INT_MAX)
                return false;
            f.size = int(size);
            p.fields.append(std::move(f));
        }
        quint64 rows = 0;
        if (!key("rows") || !head(4, &rows) || rows > quint64(m_end - m_p))
            return false;
        const quint64 columns = quint64(p.fields.size());
        if (kept) {
            m_trustTexts = trustTexts;
            // The offsets are counted from the start of `kept`, so `kept` must be the very bytes
            // this object walks; Reply::decode() passes the same payload for both.
            const uchar* base = reinterpret_cast<const uchar*>(kept->constData());
            // Offsets are held in 32 bits and would wrap in a longer payload, so such a one is
            // refused here and its rows are decoded by the general reader.
            if (quint64(kept->size()) > std::numeric_limits<quint32>::max())
                return false;
            // Where each row's cells start; a cell's own place is found when its row is read.
            std::vector<quint32> cells;
            cells.reserve(size_t(rows * columns));
            for (quint64 r = 0; r < rows; ++r) {
                if (!head(4, &n) || n != columns || n > quint64(m_end - m_p))
                    return false;
                for (quint64 i = 0; i < columns; ++i) {
                    // Row by row: with 3 columns, the cell at row 2, column 1 gets entry 2 * 3 + 1
                    // = 7, the index RowSet works out again when it reads the cell.
                    cells.push_back(quint32(m_p - base));
                    if (!skipValue())
                        return false;
                }
            }
            // Checked before `packet` is set, so that a reply with a bad tail leaves no packet
            // behind.
            if (!end())
                return false;
            // The RowSet takes its own reference to the payload's shared data. The bytes are not
            // copied, and the offsets stay good after the caller's payload is gone.
            p.rowsOnDemand = RowSet::encoded(*kept, qsizetype(rows), qsizetype(columns), std::move(cells));
            *packet = std::move(p);
            return true;
        }
        p.rows.reserve(qsizetype(rows));
        for (quint64 r = 0; r < rows; ++r) {
            if (!head(4, &n) || n != columns || n > quint64(m_end - m_p))
                return false;
            // Reserved first: a resize from nothing rounds the block up, here to twice the row.
            QVariantList row;
            row.reserve(qsizetype(columns));
            row.resize(qsizetype(columns));
            // Taken once for the row: data() detaches the list if need be, and the cells are then
            // written in place.
            QVariant* cells = row.data();
            for (quint64 i = 0; i < columns; ++i)
                if (!value(&cells[i], 1))
                    return false;
            p.rows.append(std::move(row));
        }
        if (!end())
            return false;
        *packet = std::move(p);
        return true;
    }

private:
    // The argument of an item of major type `major`; definite lengths only.
    bool head(int major, quint64* value)
    {
        // The top three bits of the head byte are the major type: 0x83 is type 4 with argument 3,
        // an array of three items. On another type nothing is consumed.
        if (m_p >= m_end || (*m_p >> 5) != major)
            return false;
        return argument(value);
    }

    // The big-endian double after a float head byte.
    static double float64After(const uchar* head)
    {
        // Put together by shifts, the bits come out the same whatever the byte order of the
        // machine.
        quint64 bits = 0;
        for (int i = 1; i <= 8; ++i)
            bits = (bits << 8) | head[i];
        double d;
        memcpy(&d, &bits, sizeof d);
        return d;
    }

    bool argument(quint64* value)
    {
        // The low five bits hold the argument itself below 24, else they tell how many bytes
        // follow: 0x19 0x01 0xf4 has 25 there, so two bytes, giving 500. The values 28 to 31, the
        // last of them indefinite length, leave `bytes` at 0 and are refused. The caller has made
        // sure that a head byte is there.
        const int info = *m_p & 0x1f;
        ++m_p;
        if (info < 24) {
            *value = quint64(info);
            return true;
        }
        const int bytes = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
        if (!bytes || m_end - m_p < bytes)
            return false;
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_p[i];
        m_p += bytes;
        *value = v;
        return true;
    }

    bool integer(qint64* out)
    {
        if (m_p >= m_end)
            return false;
        const int major = *m_p >> 5;
        quint64 v = 0;
        // A negative number is stored as -1 - n: 0x29 has argument 9 and reads as -10. Holding the
        // argument to the qint64 maximum lets both signs fit, as the lowest result is then -1 -
        // 9223372036854775807, the qint64 minimum.
        if ((major != 0 && major != 1) || !argument(&v) || v > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *out = major == 0 ? qint64(v) : -1 - qint64(v);
        return true;
    }

    bool key(const char* k)
    {
        const qsizetype n = qsizetype(strlen(k));
        quint64 len = 0;
        // When the key differs, its head has already been consumed, so another key cannot be tried
        // at the same place; the reading has to fail as a whole.
        if (!head(3, &len) || len != quint64(n) || m_end - m_p < n || memcmp(m_p, k, size_t(n)) != 0)
            return false;
        m_p += n;
        return true;
    }

    bool text(QString* out)
    {
        quint64 len = 0;
        if (!head(3, &len) || quint64(m_end - m_p) < len)
            return false;
        const qsizetype n = qsizetype(len);
        // ASCII bytes mean the same in Latin-1 and UTF-8, so such a text can be widened without
        // the decoder.
        if (n > 0 && isAscii(m_p, n)) {
            *out = QString::fromLatin1(reinterpret_cast<const char*>(m_p), n);
        } else {
            // Stateless, so that a character cut off at the end counts as an error instead of
            // being held for a next piece. decode() does its work when the result becomes a
            // QString, so hasError() has to be asked after the assignment.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            *out = decoder.decode(QByteArrayView(m_p, n));
            if (decoder.hasError())
                return false;
        }
        m_p += n;
        return true;
    }

    bool value(QVariant* out, int depth)
    {
        if (m_p >= m_end)
            return false;
        // Handles integers, bytes, texts, arrays, tag 0 and the simple values and doubles below.
        // Maps, other tags and shorter floats return false and so reach the general reader.
        const uchar b = *m_p;
        switch (b >> 5) {
        case 0:
        case 1: {
            qint64 v = 0;
            if (!integer(&v))
                return false;
            *out = QVariant(v);
            return true;
        }
        case 2: {
            quint64 len = 0;
            if (!head(2, &len) || quint64(m_end - m_p) < len)
                return false;
            *out = QByteArray(reinterpret_cast<const char*>(m_p), qsizetype(len));
            m_p += len;
            return true;
        }
        case 3: {
            QString t;
            if (!text(&t))
                return false;
            *out = std::move(t);
            return true;
        }
        case 4: {
            QVariantList list;
            // Items of args start at depth 0 and cells of a row at 1, for the row around them. The
            // bound keeps nested arrays in a payload from driving this recursion ever deeper.
            if (depth >= 8 || !array(&list, depth + 1))
                return false;
            *out = std::move(list);
            return true;
        }
        case 6: {
            if (b != 0xc0) // only tag 0, a date-time text
                return false;
            ++m_p;
            QString t;
            if (!text(&t))
                return false;
            const QDateTime dt = dateTimeFromText(t);
            if (!dt.isValid())
                return false;
            *out = dt;
            return true;
        }
        case 7:
            switch (b) {
            case 0xf4: *out = false; break;
            case 0xf5: *out = true; break;
            case 0xf6:
            case 0xf7: *out = QVariant(); break;
            case 0xfb: {
                if (m_end - m_p < 9)
                    return false;
                *out = float64After(m_p);
                // Eight here and one after the switch make up the nine bytes of head and double.
                m_p += 8;
                break;
            }
            default: return false;
            }
            ++m_p;
            return true;
        default:
            return false;
        }
    }

    // A number as value() would make it, read as a double; null as 0. False for anything else.
    bool number(double* out)
    {
        if (m_p >= m_end)
            return false;
        const uchar b = *m_p;
        switch (b >> 5) {
        case 0:
        case 1: {
            qint64 v = 0;
            if (!integer(&v))
                return false;
            *out = double(v);
            return true;
        }
        case 7:
            if (b == 0xf6 || b == 0xf7) {
                *out = 0.0;
                return true;
            }
            if (b == 0xfb && m_end - m_p >= 9) {
                *out = float64After(m_p);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    // Steps over a row's value, accepting exactly what value() accepts: bytes and well-formed
    // texts are only checked, anything else is read.
    bool skipValue()
    {
        if (m_p >= m_end)
            return false;
        const int major = *m_p >> 5;
        if (major == 2 || major == 3) {
            const uchar* start = m_p;
            quint64 len = 0;
            if (!head(major, &len) || quint64(m_end - m_p) < len)
                return false;
            // Trusted texts are stepped over by their length alone; the length itself is still
            // held against the end of the bytes.
            if (major == 2 || m_trustTexts || isWellFormedUtf8(m_p, qsizetype(len))) {
                m_p += len;
                return true;
            }
            // Back to the head byte: value() below reads the text again from there and gives the
            // verdict itself.
            m_p = start;
        } else if (major == 0 || major == 1) {
            // The same upper bound as in integer(), so that a number accepted here can be decoded
            // later.
            quint64 v = 0;
            return argument(&v) && v <= quint64(std::numeric_limits<qint64>::max());
        } else if (major == 7) {
            // Most cells of a list of figures: stepped over without making a value.
            switch (*m_p) {
            case 0xf4:
            case 0xf5:
            case 0xf6:
            case 0xf7: ++m_p; return true;
            case 0xfb:
                if (m_end - m_p < 9)
                    return false;
                m_p += 9;
                return true;
            default: return false;
            }
        }
        // Arrays and date-times arrive here. Their checks are part of decoding them, so they are
        // read in full and the value is dropped.
        QVariant v;
        return value(&v, 1);
    }

    // Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF), which the
    // decoder reads without an error: the byte ranges of the Unicode standard's table of
    // well-formed sequences, runs of ASCII stepped over eight bytes at a time.
    static bool isWellFormedUtf8(const uchar* p, qsizetype n)
    {
        const uchar* end = p + n;
        const auto cont = [](uchar b) { return (b & 0xc0) == 0x80; };
        while (p < end) {
            if (end - p >= 8) {
                // Copied out because `p` may stand at any alignment. The mask tests the top bit of
                // all eight bytes at once, so the order of the bytes in `w` does not matter.
                quint64 w;
                memcpy(&w, p, 8);
                if (!(w & 0x8080808080808080ull)) {
                    p += 8;
                    continue;
                }
            }
            const uchar c = *p;
            if (c < 0x80) {
                ++p;
                continue;
            }
            const qsizetype left = end - p;
            // C0 and C1 could start nothing but overlong forms, and 80 to BF can only continue a
            // character; these and F5 to FF fall through to the final refusal. C3 A9, for example,
            // passes as one character of two bytes.
            if (c >= 0xc2 && c <= 0xdf) {
                if (left < 2 || !cont(p[1]))
                    return false;
                p += 2;
            } else if (c >= 0xe0 && c <= 0xef) {
                // E0 needs A0-BF after it (no overlong form), ED 80-9F (no surrogate).
                const uchar lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
                if (left < 3 || p[1] < lo || p[1] > hi || !cont(p[2]))
                    return false;
                p += 3;
            } else if (c >= 0xf0 && c <= 0xf4) {
                // F0 needs 90-BF (no overlong form), F4 80-8F (nothing above U+10FFFF).
                const uchar lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
                if (left < 4 || p[1] < lo || p[1] > hi || !cont(p[2]) || !cont(p[3]))
                    return false;
                p += 4;
            } else {
                return false;
            }
        }
        return true;
    }

    // `depth` is that of the items: value() has already added one for the list it is about to
    // read.
    bool array(QVariantList* out, int depth)
    {
        quint64 n = 0;
        // Every item takes a byte at least: a longer count is a lie the general reader refuses.
        if (!head(4, &n) || n > quint64(m_end - m_p))
            return false;
        out->clear();
        out->reserve(qsizetype(n));
        for (quint64 i = 0; i < n; ++i) {
            QVariant v;
            if (!value(&v, depth))
                return false;
            out->append(std::move(v));
        }
        return true;
    }

    static bool isAscii(const uchar* p, qsizetype n)
    {
        qsizetype i = 0;
        // Whole words first, then the up to seven bytes left over one at a time.
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull)
                return false;
        }
        for (; i < n; ++i)
            if (p[i] >= 0x80)
                return false;
        return true;
    }

    const uchar* m_p;
    const uchar* m_end;
    // Read by skipValue() alone; text() runs its full check whatever this says.
    bool m_trustTexts = false;
};

} // namespace

QByteArray Request::encode() const
{
    QByteArray out;
    CborOut w(&out);
    switch (kind) {
    case Kind::Call:
        // An estimate and no limit: ten args reserve 224 bytes, and longer values make the array
        // grow.
        out.reserve(64 + 16 * args.size());
        w.map(3);
        w.key("id");
        w.uinteger(id);
        w.key("disp");
        w.integer(qint64(disp));
        w.key("args");
        writeArgs(w, args);
        break;
    case Kind::CallByName:
        out.reserve(64 + 16 * args.size());
        w.map(3);
        w.key("id");
        w.uinteger(id);
        w.key("name");
        w.text(name);
        w.key("args");
        writeArgs(w, args);
        break;
    case Kind::Pull:
        // The map's head states its number of entries, so it has to agree with what is written
        // below. With an owner, part 0 and limit 500 it is 2 + 1 + 1 + 1 = 5; a limit without a
        // part is neither counted nor written.
        w.map(quint64(2 + int(owner.isValid()) + int(part >= 0) + int(part >= 0 && limit >= 0)));
        w.key("id");
        w.uinteger(id);
        w.key("pull");
        w.text(provider);
        if (part >= 0) {
            w.key("part");
            w.integer(part);
        }
        if (part >= 0 && limit >= 0) {
            w.key("limit");
            w.integer(limit);
        }
        break;
    case Kind::Execute:
        w.map(owner.isValid() ? 5 : 4);
        w.key("id");
        w.uinteger(id);
        w.key("execute");
        w.text(provider);
        w.key("command");
        w.text(command);
        w.key("params");
        writeValue(w, params);
        break;
    }
    // Shared by both kinds, and already counted in their map heads above.
    if (owner.isValid() && (kind == Kind::Pull || kind == Kind::Execute)) {
        w.key("owner");
        writeValue(w, owner);
    }
    return out;
}

Request Request::decode(const QByteArray& payload)
{
    Request q;
    if (FastArgs(payload).call(&q.id, &q.disp, &q.args)) {
        q.kind = Kind::Call;
        return q;
    }
    // call() may have filled some of the members before it gave up, so the general reading starts
    // from a fresh request.
    q = Request();
    bool hasId = false, hasDisp = false, hasName = false, hasPull = false, hasExec = false;
    // The keys may come in any order here, and a key that comes twice overwrites its first value.
    // Which kind of request it is gets settled after the whole map has been read.
    readTopMap(payload, [&](const QString& key, QCborStreamReader& r) {
        if (key == QLatin1String("id")) {
            q.id = readId(r);
            hasId = true;
        } else if (key == QLatin1String("disp")) {
            const QVariant v = readValue(r);
            bool ok = false;
            const qint64 d = v.toLongLong(&ok);
            if (!ok || v.typeId() == QMetaType::QString || d < INT_MIN || d > INT_MAX)
                throw Error("disp is not an integer");
            q.disp = int(d);
            hasDisp = true;
        } else if (key == QLatin1String("name")) {
            q.name = readValue(r).toString();
            hasName = true;
        } else if (key == QLatin1String("args")) {
            q.args = readArgs(r);
        } else if (key == QLatin1String("pull")) {
            q.provider = readValue(r).toString();
            hasPull = true;
        } else if (key == QLatin1String("execute")) {
            q.provider = readValue(r).toString();
            hasExec = true;
        } else if (key == QLatin1String("command")) {
            q.command = readValue(r).toString();
        } else if (key == QLatin1String("params")) {
            q.params = readValue(r).toMap();
        } else if (key == QLatin1String("owner")) {
            q.owner = readValue(r);
        } else if (key == QLatin1String("part") || key == QLatin1String("limit")) {
            const QVariant v = readValue(r);
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            // A negative number is refused because -1 and below mean "not given" to encode(); a
            // text is refused since toLongLong() would convert it.
            if (!ok || n < 0 || v.typeId() == QMetaType::QString)
                throw Error("part is not a row number");
            (key == QLatin1String("part") ? q.part : q.limit) = n;
        } else {
            readValue(r); // keys added later by newer peers are skipped
        }
    });
    if (!hasId)
        throw Error("request without id");
    // Unknown keys were skipped above, so a request of a kind this side does not know arrives here
    // with a count of 0 and is refused.
    const int kinds = int(hasDisp) + int(hasName) + int(hasPull) + int(hasExec);
    if (kinds != 1)
        throw Error("request must name exactly one of disp, name, pull, execute");
    q.kind = hasDisp ? Kind::Call : hasName ? Kind::CallByName : hasPull ? Kind::Pull : Kind::Execute;
    return q;
}

QByteArray Reply::encode() const
{
    // Four bytes before the payload stay free, so that frame() can put the length there
    // instead of copying a reply of many rows.
    QByteArray out;
    // For an encoded packet the size is known before writing, so a kept block with room enough can
    // be taken. Rows still to be encoded get an estimate further down.
    if (hasPacket && packet && !packet->encoded.isEmpty())
        out = takeBuffer(68 + packet->encoded.size());
    out.resize(4);
    memset(out.data(), 0, 4);
    CborOut w(&out);
    const bool part = hasPacket && total >= 0;
    const bool withSums = part && !sums.isEmpty();
    // Must match the entries written below one for one. A first part of a list with its sums comes
    // to 1 + 1 + 1 + 1 = 4, the largest map pullReply() takes.
    const int n = 1 + int(hasArgs) + int(hasPacket) + int(part) + int(withSums) + int(hasParams) + int(!error.isEmpty()) +
                  int(!message.isEmpty());
    if (hasArgs)
        out.reserve(64 + 16 * args.size());
    w.map(quint64(n));
    w.key("id");
    w.uinteger(id);
    if (hasArgs) {
        w.key("args");
        writeArgs(w, args);
    }
    if (hasPacket) {
        w.key("packet");
        if (packet) {
            // Reckons eight bytes a cell and two a row: 1000 rows of 10 fields reserve 68 + 1000 *
            // 82 = 82068 bytes.
            if (packet->encoded.isEmpty())
                out.reserve(68 + packet->rows.size() * (packet->fields.size() * 8 + 2));
            packet->write(w);
        } else {
            // A pull without a packet is sent as null, which decode() turns back into hasPacket
            // with an empty `packet`.
            w.null();
        }
    }
    // pullReply() expects total and then sums straight after the packet. In another order the
    // reply could still be read, but by the general reader.
    if (part) {
        w.key("total");
        w.integer(total);
    }
    if (withSums) {
        w.key("sums");
        writeArgs(w, sums);
    }
    if (hasParams) {
        w.key("params");
        writeValue(w, params);
    }
    if (!error.isEmpty()) {
        w.key("error");
        w.text(error);
    }
    if (!message.isEmpty()) {
        w.key("message");
        w.text(message);
    }
    // Removing from the front moves the array's start and not its contents, so the four bytes
    // remain as free room for prepend() in frame().
    out.remove(0, 4);
    return out;
}

std::shared_ptr<const RowSet> RowSet::encoded(QByteArray bytes, qsizetype rows, qsizetype columns,
                                              std::vector<quint32> cellOffsets)
{
    // Expects one offset per cell, row by row, each leading to a cell that has passed FastArgs.
    // The rows start out empty with their m_whole flags at 0, and a column's array of cells is
    // made when decodeCell() first needs it.
    auto s = std::make_shared<RowSet>();
    s->m_encoded = true;
    s->m_rows.resize(rows);
    s->m_whole.assign(size_t(rows), 0);
    s->m_bytes = std::move(bytes);
    s->m_columns = columns;
    s->m_cellOffsets = std::move(cellOffsets);
    s->m_byColumn.resize(size_t(columns));
    return s;
}

std::shared_ptr<const RowSet> RowSet::joined(const std::vector<std::shared_ptr<const RowSet>>& parts)
{
    qsizetype rows = 0, bytes = 0;
    bool kept = !parts.empty();
    for (const auto& p : parts) {
        rows += p->size();
        bytes += p->m_bytes.size();
        // The bytes can be joined when all parts are still encoded and equally wide. With no parts
        // at all `kept` starts false, so the uses of parts.front() below are not reached.
        kept = kept && p->m_encoded && p->m_columns == parts.front()->m_columns;
    }
    if (!kept || quint64(bytes) > std::numeric_limits<quint32>::max()) {
        // The slower way: each row is decoded and the new set holds plain values.
        QList<QVariantList> all;
        all.reserve(rows);
        for (const auto& p : parts)
            for (qsizetype i = 0; i < p->size(); ++i)
                all.append(p->row(i));
        return std::make_shared<RowSet>(std::move(all));
    }
    // The parts' bytes one after the other, each cell's offset moved with its part.
    QByteArray all = takeBuffer(bytes);
    all.resize(0);
    std::vector<quint32> offsets;
    offsets.reserve(size_t(rows * parts.front()->m_columns));
    for (const auto& p : parts) {
        // Taken before the part's bytes are appended. If the first part has 1000 bytes, the offset
        // 40 of the second becomes 1040. What lies around the cells in each part is carried along,
        // so the joined bytes are no single CBOR document and are reached through the offsets
        // alone.
        const quint32 shift = quint32(all.size());
        for (quint32 o : p->m_cellOffsets)
            offsets.push_back(o + shift);
        all.append(p->m_bytes);
    }
    return encoded(std::move(all), rows, parts.front()->m_columns, std::move(offsets));
}

RowSet::~RowSet()
{
    // The reply's bytes serve the next reply of the size.
    keepBuffer(std::move(m_bytes));
}

const QVariant& RowSet::nullCell()
{
    static const QVariant v;
    return v;
}

const QVariant& RowSet::decodeCell(qsizetype i, qsizetype column) const
{
    // Both indexes must be in range and the set encoded; nothing is checked here. Although const,
    // this fills the cache, and it takes no lock. A column's array is not resized once made, so a
    // returned reference holds as long as the set does.
    std::unique_ptr<QVariant[]>& cells = m_byColumn[size_t(column)];
    if (!cells)
        cells.reset(new QVariant[size_t(m_rows.size())]);
    QVariant& v = cells[size_t(i)];
    // A null reads as not yet decoded and is read again: one byte.
    if (!v.isValid()) {
        const uchar* base = reinterpret_cast<const uchar*>(m_bytes.constData());
        // The cells were checked when the reply was read.
        FastArgs(base + m_cellOffsets[size_t(i * m_columns + column)], base + m_bytes.size()).cell(&v);
    }
    return v;
}

// Reads the number from the bytes without making a QVariant; a null gives 0. False means just that
// no number could be had this way: the rows are not encoded, an index is out of range, the row has
// been decoded whole, or the cell is of another kind.
bool RowSet::cellNumber(qsizetype i, qsizetype column, double* out) const
{
    if (!m_encoded || i < 0 || i >= m_rows.size() || m_whole[size_t(i)] || column < 0 || column >= m_columns)
        return false;
    const uchar* base = reinterpret_cast<const uchar*>(m_bytes.constData());
    return FastArgs(base + m_cellOffsets[size_t(i * m_columns + column)], base + m_bytes.size()).cellNumber(out);
}

void RowSet::decodeRow(qsizetype i) const
{
    QVariantList row;
    row.reserve(m_columns); // a resize from nothing would round the block up
    row.resize(m_columns);
    const uchar* base = reinterpret_cast<const uchar*>(m_bytes.constData());
    for (qsizetype c = 0; c < m_columns; ++c) {
        const std::unique_ptr<QVariant[]>& cells = m_byColumn[size_t(c)];
        // Cells that decodeCell() has made already are taken over; the others are read from the
        // bytes. A null in the cache counts as not made and is read once more.
        if (cells && cells[size_t(i)].isValid())
            row[c] = cells[size_t(i)];
        else
            FastArgs(base + m_cellOffsets[size_t(i * m_columns + c)], base + m_bytes.size()).cell(&row[c]);
    }
    m_rows[i] = std::move(row);
    // Set after the row is in place; from here on cellNumber() refuses this row.
    m_whole[size_t(i)] = 1;
}

Reply Reply::decode(const QByteArray& payload, bool rowsOnDemand, bool trustedTexts)
{
    Reply p;
    if (FastArgs(payload).reply(&p.id, &p.args)) {
        p.hasArgs = true;
        return p;
    }
    // A failed attempt may have left an id or part of the args, so each next one starts from an
    // empty reply.
    p = Reply();
    // Passing the payload itself is what keeps the rows undecoded. `trustedTexts` has an effect
    // only together with `rowsOnDemand`, since pullReply() looks at it for kept rows alone.
    if (FastArgs(payload).pullReply(&p.id, &p.packet, &p.total, &p.sums, rowsOnDemand ? &payload : nullptr, trustedTexts)) {
        p.hasPacket = true;
        return p;
    }
    p = Reply();
    bool hasId = false;
    readTopMap(payload, [&](const QString& key, QCborStreamReader& r) {
        if (key == QLatin1String("id")) {
            p.id = readId(r);
            hasId = true;
        } else if (key == QLatin1String("args")) {
            p.args = readArgs(r);
            p.hasArgs = true;
        } else if (key == QLatin1String("packet")) {
            p.hasPacket = true;
            if (r.isNull()) {
                // The null has to be consumed, or the reader would take it for the next key.
                r.next();
            } else {
                p.packet = Packet::read(r);
            }
        } else if (key == QLatin1String("params")) {
            p.params = readValue(r).toMap();
            p.hasParams = true;
        } else if (key == QLatin1String("error")) {
            p.error = readValue(r).toString();
            // An empty `error` stands for success, as in encode(), so an error key without a text
            // is given one and remains an error.
            if (p.error.isEmpty())
                p.error = QStringLiteral("error");
        } else if (key == QLatin1String("message")) {
            p.message = readValue(r).toString();
        } else if (key == QLatin1String("total")) {
            p.total = readValue(r).toLongLong();
        } else if (key == QLatin1String("sums")) {
            p.sums = readArgs(r);
        } else {
            readValue(r);
        }
    });
    if (!hasId)
        throw Error("reply without id");
    return p;
}

// A packet holds its rows either as values in `rows` or as bytes in `encoded`; in the second case
// the count comes from `encodedRows`.
qsizetype packetRows(const Packet& p)
{
    return p.encoded.isEmpty() ? p.rows.size() : p.encodedRows;
}

// One entry for each field, empty where the field is neither Integer nor Float: rows (1, "a") and
// (2, "b") with an Integer first field give 3.0 and an empty value.
QVariantList packetSums(const Packet& p)
{
    const qsizetype columns = p.fields.size();
    std::vector<double> sums(size_t(columns), 0.0);
    std::vector<char> numeric(size_t(columns), 0);
    for (qsizetype c = 0; c < columns; ++c)
        numeric[size_t(c)] = p.fields[c].type == FieldType::Integer || p.fields[c].type == FieldType::Float;
    if (p.encoded.isEmpty()) {
        for (const QVariantList& row : p.rows)
            for (qsizetype c = 0; c < columns && c < row.size(); ++c)
                if (numeric[size_t(c)])
                    sums[size_t(c)] += row[c].toDouble();
    } else {
        QByteArray head;
        CborOut h(&head);
        // The head is written anew and compared with the start of the bytes. If they agree, the
        // layout is the one this side writes and the first row begins right after the head.
        p.writeHead(h, quint64(p.encodedRows));
        if (!p.encoded.startsWith(head)) {
            // A different layout is decoded by the general reader, and the sums are taken from the
            // packet that gives.
            QCborStreamReader r(p.encoded);
            return packetSums(Packet::read(r));
        }
        const uchar* base = reinterpret_cast<const uchar*>(p.encoded.constData());
        FastArgs f(base + head.size(), base + p.encoded.size());
        f.trustTexts();
        for (qsizetype r = 0; r < p.encodedRows; ++r)
            if (!f.sumRow(quint64(columns), numeric.data(), sums.data()))
                throw Error("malformed packet");
    }
    QVariantList out;
    out.reserve(columns);
    for (qsizetype c = 0; c < columns; ++c)
        out.append(numeric[size_t(c)] ? QVariant(sums[size_t(c)]) : QVariant());
    return out;
}

Packet packetPart(const Packet& whole, qsizetype first, qsizetype budget, PartCursor* cursor, qsizetype maxRows)
{
    // Room for the reply around the packet: its map, id, keys and the row count.
    constexpr qsizetype kEnvelope = 64;
    const qsizetype total = packetRows(whole);
    // A start beyond the end becomes the end, which yields a part without rows instead of an
    // error.
    first = std::clamp<qsizetype>(first, 0, total);
    // Negative means up to the end. With 100 rows, a start at 90 and 50 rows asked for, 10 are
    // left.
    if (maxRows < 0 || first + maxRows > total)
        maxRows = total - first;
    // Everything was asked for and fits, so the encoded packet goes out as it is, with no row
    // walked and the cursor untouched.
    if (first == 0 && maxRows == total && !whole.encoded.isEmpty() && whole.encoded.size() + kEnvelope <= budget)
        return whole;
    QByteArray head;
    CborOut h(&head);
    // Written for the full row count, it serves to recognise the layout below. It is also at least
    // as long as the part's own head, so the budget worked out from its size is not too generous:
    // a count of 300 takes three bytes, one of 20 a single byte.
    whole.writeHead(h, quint64(total));
    const qsizetype rowBudget = budget - kEnvelope - head.size();
    QByteArray rows;
    qsizetype n = 0;
    if (whole.encoded.isEmpty()) {
        CborOut w(&rows);
        for (qsizetype r = first; r < first + maxRows; ++r) {
            const qsizetype before = rows.size();
            const QVariantList& row = whole.rows[r];
            w.array(quint64(row.size()));
            for (const QVariant& v : row)
                writeValue(w, v);
            // A row's size is known once it is written, so one that goes over is cut off again.
            // The first row stays however large it is; otherwise a caller asking again from the
            // same row would get no further.
            if (n > 0 && rows.size() > rowBudget) {
                rows.truncate(before);
                break;
            }
            ++n;
        }
    } else {
        if (!whole.encoded.startsWith(head)) {
            // Not the layout this side writes: taken apart once, as rows.
            QCborStreamReader r(whole.encoded);
            return packetPart(Packet::read(r), first, budget);
        }
        const uchar* base = reinterpret_cast<const uchar*>(whole.encoded.constData());
        const uchar* end = base + whole.encoded.size();
        // The cursor counts only for the same bytes and the very row where the last part ended.
        // Without it, each part would walk again over all the rows before it.
        const bool resume = cursor && cursor->data == whole.encoded.constData() && cursor->row == first;
        FastArgs f(base + (resume ? cursor->offset : head.size()), end);
        f.trustTexts();
        const quint64 columns = quint64(whole.fields.size());
        for (qsizetype r = resume ? first : 0; r < first; ++r)
            if (!f.skipRow(columns))
                throw Error("malformed packet");
        const uchar* start = f.at();
        const uchar* stop = start;
        while (n < maxRows) {
            if (!f.skipRow(columns))
                throw Error("malformed packet");
            // The row that goes over has been stepped over but not taken: `stop` stays behind the
            // last row that fits. As above, the first row is exempt.
            if (n > 0 && f.at() - start > rowBudget)
                break;
            stop = f.at();
            ++n;
        }
        rows = QByteArray(reinterpret_cast<const char*>(start), stop - start);
        // The offset is measured from the start of the packet's bytes, not from this part's first
        // row, since that is where the next call adds it.
        if (cursor)
            *cursor = {whole.encoded.constData(), first + n, qsizetype(stop - base)};
    }
    Packet part;
    part.fields = whole.fields;
    CborOut o(&part.encoded);
    // The head is made for n rows and the row bytes follow unchanged, so the part has the same
    // layout as a whole packet and pullReply() can read it.
    part.writeHead(o, quint64(n));
    part.encoded.append(rows);
    part.encodedRows = n;
    return part;
}

QByteArray frame(const QByteArray& payload)
{
    // An empty payload is refused because FrameReader takes a length of 0 for a bad frame.
    if (payload.isEmpty() || quint64(payload.size()) > kMaxFrameLength)
        throw Error("frame length out of range");
    QByteArray out;
    out.resize(4);
    // A payload of 300 bytes gets the prefix 00 00 01 2C.
    qToBigEndian<quint32>(quint32(payload.size()), reinterpret_cast<uchar*>(out.data()));
    out.append(payload);
    return out;
}

QByteArray frame(QByteArray&& payload)
{
    if (payload.isEmpty() || quint64(payload.size()) > kMaxFrameLength)
        throw Error("frame length out of range");
    uchar len[4];
    qToBigEndian<quint32>(quint32(payload.size()), len);
    // Uses the room Reply::encode() left in front of its result; a payload without such room has
    // its bytes moved or copied.
    payload.prepend(reinterpret_cast<const char*>(len), 4);
    return std::move(payload);
}

// Looks at the next frame's length without consuming it. With fewer than four bytes there it gives
// 0, so a caller's size check passes until the length is known.
quint32 FrameReader::announced() const
{
    return m_buffer.size() - m_pos < 4 ? 0 : qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(m_buffer.constData() + m_pos));
}

FrameReader::Status FrameReader::next(QByteArray* payload)
{
    if (m_buffer.size() - m_pos < 4)
        return Status::NeedMore;
    const quint32 len = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(m_buffer.constData() + m_pos));
    // The position stays where it is, and each further call gives Bad again: without a usable
    // length there is no telling where the next frame starts.
    if (len == 0 || len > kMaxFrameLength)
        return Status::Bad;
    // Nothing is consumed for a frame still incomplete, so the next call reads the same length
    // again with more bytes behind it.
    if (quint64(m_buffer.size() - m_pos - 4) < len)
        return Status::NeedMore;
    if (m_pos == 0 && m_buffer.size() == qsizetype(len) + 4) {
        // The buffer holds this one frame, as a reply of many rows does: handed over, not copied.
        *payload = std::exchange(m_buffer, QByteArray());
        payload->remove(0, 4);
        return Status::Frame;
    }
    *payload = m_buffer.mid(m_pos + 4, len);
    // The position moves on and the buffer stays, so several frames that arrived together are
    // handed out one by one.
    m_pos += 4 + len;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > (1 << 20)) {
        // Frames already handed out are dropped once they pass 1 MiB, so a buffer that does not
        // run quite empty is not held up by them.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return Status::Frame;
}

} // namespace wire
