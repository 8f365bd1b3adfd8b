#include "wire/Buffers.h"
#include "wire/Channel.h"
#include "wire/Value.h"

#include <QStringDecoder>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <gtest/gtest.h>

using namespace wire;

namespace {

QVariant roundTrip(const QVariant& v)
{
    QByteArray bytes;
    {
        QCborStreamWriter w(&bytes);
        writeValue(w, v);
    }
    QCborStreamReader r(bytes);
    return readValue(r);
}

} // namespace

TEST(WireValues, EveryKindComesBackWithItsType)
{
    const QDateTime dt(QDate(2026, 12, 15), QTime(9, 30, 5));
    const struct {
        QVariant in;
        int type;
    } cases[] = {
        {QVariant(), QMetaType::UnknownType},
        {QVariant(true), QMetaType::Bool},
        {QVariant(qint64(-9007199254740993LL)), QMetaType::LongLong},
        {QVariant(42), QMetaType::LongLong},
        {QVariant(0.1), QMetaType::Double},
        {QVariant(QStringLiteral("老王's汽修厂")), QMetaType::QString},
        {QVariant(QByteArray("\x00\xff\x10", 3)), QMetaType::QByteArray},
        {QVariant(dt), QMetaType::QDateTime},
    };
    for (const auto& c : cases) {
        const QVariant out = roundTrip(c.in);
        EXPECT_EQ(out.typeId(), c.type) << c.in.typeName();
        if (c.in.isValid())
            EXPECT_EQ(out, c.in.typeId() == QMetaType::Int ? QVariant(qint64(42)) : c.in);
    }
    const QVariantList nested{1, QStringLiteral("a"), QVariantList{QVariant(), 2.5}};
    EXPECT_EQ(roundTrip(nested).toList().size(), 3);
    EXPECT_EQ(roundTrip(nested).toList()[2].toList()[1].toDouble(), 2.5);
}

TEST(WireValues, DateTimeTravelsAsIsoTextWithOffset)
{
    const QDateTime dt(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(8 * 3600));
    const QString text = dateTimeToText(dt);
    EXPECT_EQ(text, QStringLiteral("2026-12-15T09:30:00+08:00"));
    EXPECT_EQ(dateTimeFromText(text), dt);
}

// A date-time the text form cannot hold (outside the years 1 to 9999, or invalid) goes as null,
// never as a date-time tag with an empty text that the other side refuses with the whole message.
TEST(WireValues, DateTimesOutsideTheYearsTravelAsNull)
{
    const QDateTime yearZero = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone(8 * 3600)).toUTC();
    ASSERT_LT(yearZero.date().year(), 1);
    for (const QDateTime& dt : {yearZero, QDateTime(), QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone(0))}) {
        EXPECT_FALSE(canCarry(dt));
        QByteArray direct;
        CborOut out(&direct);
        writeValue(out, QVariant(dt));
        EXPECT_EQ(direct, QByteArray("\xf6", 1)) << dt.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(roundTrip(dt).isValid());
    }
    const QDateTime first(QDate(1, 1, 1), QTime(0, 0), QTimeZone(8 * 3600));
    EXPECT_TRUE(canCarry(first));
    EXPECT_EQ(roundTrip(first).toDateTime(), first);
}

// Messages are written without QCborStreamWriter; any peer reading them expects the same bytes.
TEST(WireValues, DirectWriterMatchesQtsStreamWriter)
{
    const QVariantMap map{{QStringLiteral("b"), 2}, {QStringLiteral("a"), QStringLiteral("x")}};
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"null", QVariant()},
        {"false", false},
        {"true", true},
        {"small int", 23},
        {"one-byte int", 24},
        {"one-byte top", 255},
        {"two-byte int", 256},
        {"two-byte top", 65535},
        {"four-byte int", 65536},
        {"four-byte top", qint64(0xffffffffll)},
        {"eight-byte int", qint64(0x100000000ll)},
        {"largest", std::numeric_limits<qint64>::max()},
        {"minus one", -1},
        {"minus 24", -24},
        {"minus 25", -25},
        {"minus 257", -257},
        {"smallest", std::numeric_limits<qint64>::min()},
        {"unsigned top", std::numeric_limits<quint64>::max()},
        {"double", 7.5},
        {"double not a float", 0.1},
        {"negative zero", -0.0},
        {"whole double", 2.0},
        {"empty text", QString()},
        {"ascii text", QStringLiteral("0000100001")},
        {"text of 24", QString(24, u'a')},
        {"text of 300", QString(300, u'z')},
        {"Chinese text", QStringLiteral("该类单据不能在此过账！")},
        {"text beyond the BMP", QString::fromUtf8("a\xF0\x9F\x98\x80" "b")},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"date-time", QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5, 120), QTimeZone(8 * 3600))},
        {"date", QDate(2026, 1, 2)},
        {"nested list", QVariantList{1, QStringLiteral("a"), QVariantList{QVariant(), 2.5}, QVariantList{}}},
        {"string list", QStringList{QStringLiteral("x"), QStringLiteral("yz")}},
        {"map", map},
    };
    for (const auto& c : cases) {
        QByteArray expected;
        {
            QCborStreamWriter w(&expected);
            writeValue(w, c.value);
        }
        QByteArray actual;
        CborOut out(&actual);
        writeValue(out, c.value);
        EXPECT_EQ(actual.toHex(), expected.toHex()) << c.what;
    }
}

TEST(WireMessages, RequestsAndRepliesRoundTrip)
{
    Request call;
    call.id = 7;
    call.disp = 1223;
    call.args = {QStringLiteral("select 1"), 0};
    Request back = Request::decode(call.encode());
    EXPECT_EQ(back.kind, Request::Kind::Call);
    EXPECT_EQ(back.id, 7u);
    EXPECT_EQ(back.disp, 1223);
    EXPECT_EQ(back.args.size(), 2);

    Request pull;
    pull.id = 8;
    pull.kind = Request::Kind::Pull;
    pull.provider = QStringLiteral("QueryProvider2");
    back = Request::decode(pull.encode());
    EXPECT_EQ(back.kind, Request::Kind::Pull);
    EXPECT_EQ(back.provider, QStringLiteral("QueryProvider2"));

    Reply reply;
    reply.id = 8;
    reply.hasPacket = true;
    Packet p;
    p.fields = {{QStringLiteral("SelfID"), FieldType::Text, 25}, {QStringLiteral("Qty"), FieldType::Float, 0}};
    p.rows = {{QStringLiteral("00001"), 1.5}, {QStringLiteral("00002"), QVariant()}};
    reply.packet = p;
    Reply r2 = Reply::decode(reply.encode());
    ASSERT_TRUE(r2.packet.has_value());
    EXPECT_EQ(r2.packet->fields[1].type, FieldType::Float);
    EXPECT_EQ(r2.packet->rows[1][0].toString(), QStringLiteral("00002"));
    EXPECT_FALSE(r2.packet->rows[1][1].isValid());
    EXPECT_EQ(r2.packet->fieldIndex(QStringLiteral("selfid")), 0);

    Reply empty;
    empty.id = 9;
    empty.hasPacket = true;
    Reply r3 = Reply::decode(empty.encode());
    EXPECT_TRUE(r3.hasPacket);
    EXPECT_FALSE(r3.packet.has_value());
}

TEST(WireMessages, MalformedPayloadsAreRejected)
{
    const QByteArray cases[] = {
        QByteArray("\xa1", 1),                      // map cut short
        QByteArray("\x01", 1),                      // not a map
        QByteArray("\xa1\x62id\x01\x00", 6),        // trailing byte
        QByteArray("\xa2\x62id\x01\x64" "disp\x61x", 11), // disp is text
        QByteArray("\xa1\x62id\x01", 4),            // no method
    };
    for (const QByteArray& c : cases)
        EXPECT_THROW(Request::decode(c), Error) << c.toHex().toStdString();
}

// Calls and replies are read by a direct path for their usual shape and by the general reader
// otherwise: both must give the same values, and a fault inside the usual shape must still fail.
TEST(WireMessages, CallArgumentsReadTheSameWhateverTheirShape)
{
    const QDateTime dt(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(8 * 3600));
    // Integers come back as 64-bit ones, so the list holds them so.
    const QVariantList args{QVariant(), true, false, qint64(0), qint64(23), qint64(24), qint64(-1), qint64(-25),
                            std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 7.5, QString(),
                            QStringLiteral("00001"), QStringLiteral("单位"), QByteArray("\x00\xff", 2), dt,
                            QVariantList{qint64(1), QVariantList{QStringLiteral("x")}}};
    auto expectArgs = [&](const QVariantList& got, const char* what) {
        ASSERT_EQ(got.size(), args.size()) << what;
        for (int i = 0; i < args.size(); ++i) {
            EXPECT_EQ(got[i].typeId(), args[i].typeId()) << what << " at " << i;
            EXPECT_EQ(got[i], args[i]) << what << " at " << i;
        }
    };
    // Written by this side: the usual shape.
    Request call;
    call.id = 3;
    call.disp = -7;
    call.args = args;
    const Request q = Request::decode(call.encode());
    EXPECT_EQ(q.kind, Request::Kind::Call);
    EXPECT_EQ(q.id, 3u);
    EXPECT_EQ(q.disp, -7);
    expectArgs(q.args, "call");
    Reply reply;
    reply.id = 4;
    reply.hasArgs = true;
    reply.args = args;
    const Reply r = Reply::decode(reply.encode());
    EXPECT_TRUE(r.hasArgs);
    EXPECT_EQ(r.id, 4u);
    expectArgs(r.args, "reply");

    // Another writer's choices: keys in another order, an extra key, indefinite lengths, a float.
    QByteArray other;
    {
        QCborStreamWriter w(&other);
        w.startMap();
        w.append(QLatin1String("args"));
        w.startArray();
        w.append(1.5f);
        w.append(QLatin1String("abc"));
        w.endArray();
        w.append(QLatin1String("later"));
        w.append(1);
        w.append(QLatin1String("disp"));
        w.append(12);
        w.append(QLatin1String("id"));
        w.append(5);
        w.endMap();
    }
    const Request o = Request::decode(other);
    EXPECT_EQ(o.disp, 12);
    EXPECT_EQ(o.id, 5u);
    ASSERT_EQ(o.args.size(), 2);
    EXPECT_EQ(o.args[0].toDouble(), 1.5);
    EXPECT_EQ(o.args[1].toString(), QStringLiteral("abc"));

    // Faults inside the usual shape.
    Request one;
    one.id = 1;
    one.disp = 2;
    one.args = {QStringLiteral("ab")};
    const QByteArray good = one.encode();
    QByteArray badText = good;
    badText[badText.size() - 1] = char(0xff); // "a\xff": not UTF-8
    const QByteArray cases[] = {
        badText,
        good.left(good.size() - 1),                 // the text cut short
        good + QByteArray(1, '\0'),                 // trailing byte
        QByteArray("\xa3\x62id\x01\x64" "disp\x02\x64" "args\x99\x00\x10\x01", 19), // 16 items announced, 1 there
    };
    for (const QByteArray& c : cases) {
        EXPECT_THROW(Request::decode(c), Error) << c.toHex().toStdString();
        EXPECT_THROW(Reply::decode(c), Error) << c.toHex().toStdString();
    }
}

namespace {
// A packet with a cell of every kind a provider sends, to hold the direct paths to the reference
// encoder's bytes and the general reader's values.
// A pull reply carrying `p`, encoded.
QByteArray pullReplyBytes(const Packet& p, quint64 id)
{
    Reply reply;
    reply.id = id;
    reply.hasPacket = true;
    reply.packet = p;
    return reply.encode();
}

Packet wirePacketOfEveryKind()
{
    Packet p;
    p.fields = {{QStringLiteral("SelfID"), FieldType::Text, 25},   {QStringLiteral("名称"), FieldType::Text, 0},
                {QStringLiteral("Qty"), FieldType::Float, 0},      {QStringLiteral("N"), FieldType::Integer, 0},
                {QStringLiteral("Ok"), FieldType::Boolean, 0},     {QStringLiteral("Day"), FieldType::DateTime, 0},
                {QStringLiteral("Pic"), FieldType::Blob, 70000}};
    const QDateTime day(QDate(2026, 12, 15), QTime(9, 30, 5, 120), QTimeZone(8 * 3600));
    p.rows = {
        {QStringLiteral("0000100001"), QStringLiteral("机油滤清器"), 1.5, qint64(-25), true, day, QByteArray("\x00\xff", 2)},
        {QString(), QString(300, u'z'), -0.0, std::numeric_limits<qint64>::max(), false, QVariant(), QByteArray()},
        {QVariant(), QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), 0.1, qint64(65536), QVariant(), day, QVariant()},
    };
    return p;
}

QByteArray wirePacketReferenceBytes(const Packet& p)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    p.write(w);
    return bytes;
}

// The reply of a pull written by Qt's stream writer around the reference encoding of its packet.
QByteArray wirePullReplyBytes(quint64 id, const QByteArray& packetBytes)
{
    QByteArray bytes;
    {
        QCborStreamWriter w(&bytes);
        w.startMap(2);
        w.append(QLatin1String("id"));
        w.append(id);
        w.append(QLatin1String("packet"));
    }
    return bytes + packetBytes;
}

void expectSamePacket(const Packet& got, const Packet& want, const char* what)
{
    ASSERT_EQ(got.fields.size(), want.fields.size()) << what;
    for (int i = 0; i < want.fields.size(); ++i) {
        EXPECT_EQ(got.fields[i].name, want.fields[i].name) << what;
        EXPECT_EQ(got.fields[i].type, want.fields[i].type) << what;
        EXPECT_EQ(got.fields[i].size, want.fields[i].size) << what;
    }
    ASSERT_EQ(got.rows.size(), want.rows.size()) << what;
    for (int r = 0; r < want.rows.size(); ++r)
        for (int c = 0; c < want.fields.size(); ++c) {
            EXPECT_EQ(got.rows[r][c].typeId(), want.rows[r][c].typeId()) << what << " row " << r << " column " << c;
            EXPECT_EQ(got.rows[r][c], want.rows[r][c]) << what << " row " << r << " column " << c;
        }
}
} // namespace

// Pull replies are written and read by direct paths; other peers see the same bytes as before
// and the same values come out as from the general reader.
TEST(WirePackets, PullRepliesKeepTheirBytesAndValues)
{
    const Packet p = wirePacketOfEveryKind();
    const QByteArray bytes = pullReplyBytes(p, 300);
    const QByteArray reference = wirePullReplyBytes(300, wirePacketReferenceBytes(p));
    EXPECT_EQ(bytes.toHex(), reference.toHex());

    // The frame put around the reply in place carries the same bytes, and a reader holding just
    // that frame hands its payload over whole, then reads on as before.
    const QByteArray framed = frame(pullReplyBytes(p, 300));
    EXPECT_EQ(framed.toHex(), frame(static_cast<const QByteArray&>(bytes)).toHex());
    FrameReader reader;
    reader.append(framed);
    QByteArray payload;
    ASSERT_EQ(reader.next(&payload), FrameReader::Status::Frame);
    EXPECT_EQ(payload.toHex(), bytes.toHex());
    EXPECT_EQ(reader.buffered(), 0);
    EXPECT_EQ(reader.next(&payload), FrameReader::Status::NeedMore);
    reader.append(frame(QByteArray("xy")) + framed.left(3));
    ASSERT_EQ(reader.next(&payload), FrameReader::Status::Frame);
    EXPECT_EQ(payload, QByteArray("xy"));
    EXPECT_EQ(reader.next(&payload), FrameReader::Status::NeedMore);
    reader.append(framed.mid(3));
    ASSERT_EQ(reader.next(&payload), FrameReader::Status::Frame);
    EXPECT_EQ(payload.toHex(), bytes.toHex());

    const Reply back = Reply::decode(bytes);
    EXPECT_EQ(back.id, 300u);
    EXPECT_TRUE(back.hasPacket);
    ASSERT_TRUE(back.packet.has_value());
    QCborStreamReader general(wirePacketReferenceBytes(p));
    const Packet generalRead = Packet::read(general);
    expectSamePacket(*back.packet, generalRead, "direct against general");
    // Values as the general reader gives them: integers 64-bit, date-times in local time.
    EXPECT_EQ(back.packet->rows[0][5].toDateTime(), p.rows[0][5].toDateTime());
    EXPECT_EQ(back.packet->rows[1][3].toLongLong(), std::numeric_limits<qint64>::max());

    // An empty packet and none at all.
    Reply empty;
    empty.id = 2;
    empty.hasPacket = true;
    empty.packet = Packet();
    const Reply noRows = Reply::decode(empty.encode());
    ASSERT_TRUE(noRows.packet.has_value());
    EXPECT_TRUE(noRows.packet->fields.isEmpty());
    EXPECT_TRUE(noRows.packet->rows.isEmpty());
    empty.packet.reset();
    EXPECT_FALSE(Reply::decode(empty.encode()).packet.has_value());
}

// What the direct reader leaves to the general one: another writer's shape still reads, and a
// fault inside the usual shape is still refused.
TEST(WirePackets, OtherShapesReadAndFaultsAreRefused)
{
    QByteArray other; // keys of a field in another order, indefinite rows, a single float
    {
        QCborStreamWriter w(&other);
        w.startMap(2);
        w.append(QLatin1String("id"));
        w.append(7);
        w.append(QLatin1String("packet"));
        w.startMap(2);
        w.append(QLatin1String("fields"));
        w.startArray(1);
        w.startMap(3);
        w.append(QLatin1String("size"));
        w.append(0);
        w.append(QLatin1String("type"));
        w.append(QLatin1String("float"));
        w.append(QLatin1String("name"));
        w.append(QLatin1String("Qty"));
        w.endMap();
        w.endArray();
        w.append(QLatin1String("rows"));
        w.startArray();
        w.startArray(1);
        w.append(2.5f);
        w.endArray();
        w.endArray();
        w.endMap();
        w.endMap();
    }
    const Reply o = Reply::decode(other);
    ASSERT_TRUE(o.packet.has_value());
    ASSERT_EQ(o.packet->rows.size(), 1);
    EXPECT_EQ(o.packet->fields[0].name, QStringLiteral("Qty"));
    EXPECT_EQ(o.packet->rows[0][0].toDouble(), 2.5);

    Packet one;
    one.fields = {{QStringLiteral("A"), FieldType::Text, 0}, {QStringLiteral("B"), FieldType::Text, 0}};
    one.rows = {{QStringLiteral("ab"), QStringLiteral("cd")}};
    const QByteArray good = pullReplyBytes(one, 1);
    QByteArray badText = good;
    badText[badText.size() - 1] = char(0xff); // "c\xff": not UTF-8
    Packet shortRow = one;
    shortRow.rows[0].removeLast();
    const QByteArray shortBytes = pullReplyBytes(shortRow, 1);
    QByteArray badTypeBytes = good;
    badTypeBytes.replace(QByteArray("text"), QByteArray("txet"));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"text not UTF-8", badText},
        {"cut short", good.left(good.size() - 1)},
        {"trailing byte", good + QByteArray(1, '\0')},
        {"row shorter than the fields", shortBytes},
        {"unknown field type", badTypeBytes},
    };
    for (const auto& c : cases)
        EXPECT_THROW(Reply::decode(c.bytes), Error) << c.what;
}

TEST(WireFrames, ReaderSplitsStreamAndRefusesBadLengths)
{
    FrameReader reader;
    const QByteArray a = frame("abc"), b = frame("defgh");
    QByteArray stream = a + b;
    QByteArray payload;
    reader.append(stream.left(2));
    EXPECT_EQ(reader.next(&payload), FrameReader::Status::NeedMore);
    reader.append(stream.mid(2, 6));
    ASSERT_EQ(reader.next(&payload), FrameReader::Status::Frame);
    EXPECT_EQ(payload, QByteArray("abc"));
    EXPECT_EQ(reader.next(&payload), FrameReader::Status::NeedMore);
    reader.append(stream.mid(8));
    ASSERT_EQ(reader.next(&payload), FrameReader::Status::Frame);
    EXPECT_EQ(payload, QByteArray("defgh"));

    FrameReader zero;
    zero.append(QByteArray(4, '\0'));
    EXPECT_EQ(zero.next(&payload), FrameReader::Status::Bad);
    FrameReader huge;
    huge.append(QByteArray("\x04\x00\x00\x01", 4));
    EXPECT_EQ(huge.next(&payload), FrameReader::Status::Bad);
}

namespace {
// Answers every request with its own args, to check the in-process channel's byte path.
class EchoEndpoint : public Endpoint {
public:
    QByteArray receive(const QByteArray& bytes, bool* closed) override
    {
        reader.append(bytes);
        QByteArray out, payload;
        while (reader.next(&payload) == FrameReader::Status::Frame) {
            const Request q = Request::decode(payload);
            if (q.name == QLatin1String("drop")) {
                *closed = true;
                return out;
            }
            Reply r;
            r.id = q.id;
            r.hasArgs = true;
            r.args = q.args;
            out += frame(r.encode());
        }
        return out;
    }
    FrameReader reader;
};
} // namespace

TEST(WireChannel, InProcessCarriesFramesAndReportsADroppedConnection)
{
    InProcessChannel ch(std::make_unique<EchoEndpoint>());
    Request q;
    q.kind = Request::Kind::CallByName;
    q.name = QStringLiteral("echo");
    q.args = {1, QStringLiteral("x")};
    Reply r = ch.call(q);
    EXPECT_EQ(r.args, (QVariantList{qint64(1), QStringLiteral("x")}));
    q.name = QStringLiteral("drop");
    EXPECT_THROW(ch.call(q), Error);
    EXPECT_FALSE(ch.isOpen());
    EXPECT_THROW(ch.call(q), Error);
}

namespace {
// Answers a batch as a server may: "fail" with an error reply, "drop" by closing the connection
// after the replies before it; optionally in reverse order and after a stray reply to an
// earlier, abandoned id.
class BatchEndpoint : public Endpoint {
public:
    bool reverse = false;
    bool stray = false;
    int received = 0;

    QByteArray receive(const QByteArray& bytes, bool* closed) override
    {
        reader.append(bytes);
        QList<QByteArray> frames;
        QByteArray payload;
        while (reader.next(&payload) == FrameReader::Status::Frame) {
            const Request q = Request::decode(payload);
            ++received;
            if (q.name == QLatin1String("drop")) {
                *closed = true;
                break;
            }
            Reply r;
            r.id = q.id;
            if (q.name == QLatin1String("fail")) {
                r.error = QStringLiteral("refused");
            } else {
                r.hasArgs = true;
                r.args = q.args;
            }
            frames.append(frame(r.encode()));
        }
        if (reverse)
            std::reverse(frames.begin(), frames.end());
        QByteArray out;
        if (stray && !frames.isEmpty()) {
            Reply old;
            old.id = 0; // no batch ever uses it
            old.hasArgs = true;
            old.args = {QStringLiteral("stale")};
            out += frame(old.encode());
        }
        for (const QByteArray& f : frames)
            out += f;
        return out;
    }
    FrameReader reader;
};

QList<Request> namedRequests(const QStringList& names)
{
    QList<Request> out;
    for (int i = 0; i < names.size(); ++i) {
        Request q;
        q.kind = Request::Kind::CallByName;
        q.name = names[i];
        q.args = {qint64(i), names[i]};
        out.append(q);
    }
    return out;
}
} // namespace

TEST(WireChannel, BatchRepliesComeBackInRequestOrder)
{
    const struct {
        const char* name;
        QStringList calls;
        bool reverse, stray;
    } cases[] = {
        {"in order", {"a", "b", "c", "d"}, false, false},
        {"answered in reverse", {"a", "b", "c", "d"}, true, false},
        {"after a stray reply to an old id", {"a", "b", "c"}, false, true},
        {"an error in the middle keeps the later replies", {"a", "fail", "c", "fail", "e"}, false, false},
        {"errors answered out of order", {"fail", "b", "c", "fail"}, true, true},
        {"a single call", {"a"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto endpoint = std::make_unique<BatchEndpoint>();
        endpoint->reverse = c.reverse;
        endpoint->stray = c.stray;
        BatchEndpoint* ep = endpoint.get();
        InProcessChannel ch(std::move(endpoint));
        // A plain call first, so that the batch's ids do not start at the first one.
        ch.call(namedRequests({"warm"}).first());
        const QList<Reply> replies = ch.callBatch(namedRequests(c.calls));
        ASSERT_EQ(replies.size(), c.calls.size());
        EXPECT_EQ(ep->received, c.calls.size() + 1);
        for (int i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.calls[i] == QLatin1String("fail")) {
                EXPECT_EQ(replies[i].error, QLatin1String("refused"));
                EXPECT_TRUE(replies[i].args.isEmpty());
            } else {
                EXPECT_TRUE(replies[i].error.isEmpty());
                EXPECT_EQ(replies[i].args, (QVariantList{qint64(i), c.calls[i]}));
            }
        }
        // The channel stays in step: the next call gets its own reply.
        Request after = namedRequests({"after"}).first();
        EXPECT_EQ(ch.call(after).args, (QVariantList{qint64(0), QStringLiteral("after")}));
    }
}

TEST(WireChannel, BatchFailsAsAWholeWhenTheConnectionDrops)
{
    const struct {
        const char* name;
        QStringList calls;
    } cases[] = {
        {"dropped at the first call", {"drop", "b", "c"}},
        {"dropped in the middle", {"a", "b", "drop", "d"}},
        {"dropped at the last call", {"a", "b", "drop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InProcessChannel ch(std::make_unique<BatchEndpoint>());
        EXPECT_THROW(ch.callBatch(namedRequests(c.calls)), Error);
        EXPECT_FALSE(ch.isOpen());
        EXPECT_THROW(ch.callBatch(namedRequests({"a"})), Error);
    }
    InProcessChannel ch(std::make_unique<BatchEndpoint>());
    EXPECT_TRUE(ch.callBatch({}).isEmpty());
    EXPECT_TRUE(ch.isOpen());
}

// A pull reply read with its rows on demand checks the whole packet at once, as the direct reader
// does, and each row read later gives the direct reader's values.
TEST(WirePackets, NumbersReadFromTheBytesAreTheCellsValues)
{
    Packet p = wirePacketOfEveryKind();
    p.rows.append(QVariantList{QStringLiteral("12"), QString(), -0.0, std::numeric_limits<qint64>::min(), false, QVariant(),
                               QByteArray()});
    p.rows.append(QVariantList{QVariant(), QStringLiteral("x"), 1e300, std::numeric_limits<qint64>::max(), true,
                               QVariant(), QByteArray("1")});
    const QByteArray bytes = pullReplyBytes(p, 3);
    const Reply eager = Reply::decode(bytes);
    const Reply lazy = Reply::decode(bytes, true);
    const wire::RowSet& rows = *lazy.packet->rowsOnDemand;
    int numbers = 0;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (int c = 0; c <= int(p.fields.size()); ++c) {
            const QVariant want = c < p.fields.size() ? eager.packet->rows[r][c] : QVariant(QMetaType::fromType<QString>());
            const bool isNumber = want.typeId() == QMetaType::LongLong || want.typeId() == QMetaType::Double || !want.isValid();
            double d = -1;
            ASSERT_EQ(rows.cellNumber(r, c, &d), isNumber) << r << "," << c;
            if (isNumber) {
                ++numbers;
                EXPECT_EQ(d, want.isValid() ? want.toDouble() : 0.0) << r << "," << c;
                EXPECT_EQ(std::signbit(d), std::signbit(want.toDouble())) << r << "," << c;
            }
        }
    EXPECT_GE(numbers, 8);
    // A row held decoded is read through its values.
    rows.row(0);
    double d = 0;
    EXPECT_FALSE(rows.cellNumber(0, 2, &d));
    EXPECT_FALSE(rows.cellNumber(-1, 2, &d));
    EXPECT_FALSE(rows.cellNumber(rows.size(), 2, &d));
}

// A large buffer given back is handed to the next writer that fits in it, with its memory; one
// still shared, or a small one, is not kept, and at most a few are.
TEST(WireBuffers, ALargeBufferGivenBackServesTheNextRequestThatFits)
{
    const qsizetype mb = qsizetype(1) << 20;
    ASSERT_EQ(wire::keptBufferBytes(), 0);
    QByteArray big = wire::takeBuffer(8 * mb);
    big.append(QByteArray(100, 'x'));
    const char* memory = big.constData();
    wire::keepBuffer(std::move(big));
    EXPECT_TRUE(big.isEmpty());
    EXPECT_GE(wire::keptBufferBytes(), 8 * mb);
    const QByteArray tooLarge = wire::takeBuffer(16 * mb);
    EXPECT_NE(tooLarge.constData(), memory);
    QByteArray again = wire::takeBuffer(4 * mb);
    EXPECT_EQ(again.constData(), memory) << "the kept memory, not a new block";
    EXPECT_TRUE(again.isEmpty());
    EXPECT_EQ(wire::keptBufferBytes(), 0);

    QByteArray shared = wire::takeBuffer(4 * mb);
    shared.append('y');
    const QByteArray other = shared;
    wire::keepBuffer(std::move(shared));
    EXPECT_EQ(wire::keptBufferBytes(), 0) << "another holder still reads it";
    EXPECT_EQ(other, QByteArray("y"));
    wire::keepBuffer(QByteArray(1000, 'z'));
    EXPECT_EQ(wire::keptBufferBytes(), 0) << "a small one is the allocator's business";

    for (int i = 1; i <= 6; ++i)
        wire::keepBuffer(wire::takeBuffer(i * 2 * mb));
    EXPECT_LT(wire::keptBufferBytes(), 30 * mb) << "two are kept, the largest";
    EXPECT_GE(wire::keptBufferBytes(), 22 * mb);
    while (wire::keptBufferBytes() > 0)
        (void)wire::takeBuffer(1);
}

namespace {
// Gives its buffer back from its destructor; made before the thread's pool, so destroyed after it,
// as a static holding a dataset is at the end of the program.
struct LateHolder {
    QByteArray buffer;
    qsizetype* report = nullptr; // bytes kept after the release, 1 more if a request got no room
    ~LateHolder()
    {
        wire::keepBuffer(std::move(buffer));
        *report = wire::keptBufferBytes();
        *report += wire::takeBuffer(2 << 20).capacity() >= (2 << 20) ? 0 : 1;
    }
};
} // namespace

// A buffer given back after its thread's pool is gone goes to the allocator, without touching the
// pool; a request then still gets room.
TEST(WireBuffers, ABufferGivenBackAfterThePoolIsGoneIsFreed)
{
    qsizetype keptAfter = -1;
    std::thread([&keptAfter] {
        thread_local LateHolder holder;
        holder.report = &keptAfter;
        holder.buffer = QByteArray(4 << 20, 'x');
        wire::keepBuffer(wire::takeBuffer(8 << 20)); // makes the pool, after the holder
        ASSERT_GE(wire::keptBufferBytes(), 8 << 20);
    }).join();
    EXPECT_EQ(keptAfter, 0);
}

// Rows of a peer in this process are read without their texts being checked again: well-formed
// texts read as the checked read gives them.
TEST(WirePackets, TrustedTextsReadAsCheckedOnes)
{
    const Packet p = wirePacketOfEveryKind();
    const QByteArray bytes = pullReplyBytes(p, 5);
    const Reply checked = Reply::decode(bytes, true);
    const Reply trusted = Reply::decode(bytes, true, true);
    ASSERT_TRUE(checked.packet && trusted.packet);
    for (qsizetype r = 0; r < p.rows.size(); ++r)
        EXPECT_EQ(trusted.packet->rowsOnDemand->row(r), checked.packet->rowsOnDemand->row(r)) << r;
}

// Cells read down the columns, jumping from row to row, read as those read along the rows, a
// list of values among them.
TEST(WirePackets, RowsOnDemandReadDownTheColumnsAsAlongTheRows)
{
    Packet p = wirePacketOfEveryKind();
    p.fields.append({QStringLiteral("List"), FieldType::Text, 0});
    for (QVariantList& row : p.rows)
        row.append(QVariant(QVariantList{qint64(1), QStringLiteral("x")}));
    for (int i = 0; i < 40; ++i)
        p.rows.append(p.rows[i % 3]);
    const QByteArray bytes = pullReplyBytes(p, 4);
    const Reply eager = Reply::decode(bytes);
    for (const bool byColumn : {false, true}) {
        SCOPED_TRACE(byColumn ? "down the columns" : "along the rows");
        const Reply lazy = Reply::decode(bytes, true);
        const wire::RowSet& rows = *lazy.packet->rowsOnDemand;
        const qsizetype n = rows.size(), m = p.fields.size();
        for (qsizetype k = 0; k < n * m; ++k) {
            const qsizetype r = byColumn ? k % n : k / m, c = byColumn ? k / n : k % m;
            double d = 0;
            if (rows.cellNumber(r, c, &d))
                EXPECT_EQ(d, eager.packet->rows[r][c].toDouble()) << r << "," << c;
            EXPECT_EQ(rows.cell(r, c), eager.packet->rows[r][c]) << r << "," << c;
        }
    }
}

// The check of texts kept undecoded takes exactly the byte sequences the decoder takes: every
// lead byte, with the bytes after it at the edges of the ranges that decide, at the start and
// after eight ASCII bytes (the word-wise step).
TEST(WirePackets, KeptTextsAreCheckedAsTheDecoderReadsThem)
{
    for (const int prefix : {0, 8}) {
        Packet one;
        one.fields = {{QStringLiteral("A"), FieldType::Text, 0}};
        one.rows = {{QString(prefix + 4, u'a')}};
        const QByteArray good = pullReplyBytes(one, 1);
        const uchar seconds[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xff};
        int accepted = 0, refused = 0;
        for (int lead = 0x80; lead <= 0xff; ++lead)
            for (const uchar second : seconds)
                for (const uchar third : {uchar(0x41), uchar(0x80), uchar(0xbf), uchar(0xc0)})
                    for (const uchar fourth : {uchar(0x41), uchar(0x80), uchar(0xbf), uchar(0xc0)}) {
                        QByteArray bad = good;
                        const char t[4] = {char(lead), char(second), char(third), char(fourth)};
                        bad.replace(bad.size() - 4, 4, QByteArray(t, 4));
                        const bool decoderTakes = [&] {
                            QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                            const QString text = d.decode(QByteArrayView(t, 4));
                            return !d.hasError();
                        }();
                        bool keptTakes = true;
                        try {
                            (void)Reply::decode(bad, true);
                        } catch (const Error&) {
                            keptTakes = false;
                        }
                        ASSERT_EQ(keptTakes, decoderTakes) << QByteArray(t, 4).toHex().toStdString() << " after " << prefix;
                        ++(keptTakes ? accepted : refused);
                    }
        EXPECT_GT(accepted, 400);
        EXPECT_GT(refused, 400);
    }
}

TEST(WirePackets, RowsOnDemandReadAsTheDecodedRowsAndRefuseTheSameFaults)
{
    Packet p = wirePacketOfEveryKind();
    p.rows.append(QVariantList{QStringLiteral("X"), QString::fromUtf8("\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xC2\x80"), 2.0,
                               qint64(-1), true, QVariant(), QByteArray("abc")});
    const QByteArray bytes = pullReplyBytes(p, 9);
    const Reply eager = Reply::decode(bytes);
    const Reply lazy = Reply::decode(bytes, true);
    ASSERT_TRUE(eager.packet && lazy.packet);
    ASSERT_TRUE(lazy.packet->rowsOnDemand);
    EXPECT_TRUE(lazy.packet->rows.isEmpty());
    EXPECT_EQ(lazy.packet->fields.size(), eager.packet->fields.size());
    const wire::RowSet& rows = *lazy.packet->rowsOnDemand;
    ASSERT_EQ(rows.size(), eager.packet->rows.size());
    for (qsizetype r = rows.size() - 1; r >= 0; --r) // out of order: each row stands alone
        for (int c = 0; c < p.fields.size(); ++c) {
            EXPECT_EQ(rows.row(r)[c].typeId(), eager.packet->rows[r][c].typeId()) << r << "," << c;
            EXPECT_EQ(rows.row(r)[c], eager.packet->rows[r][c]) << r << "," << c;
        }
    // Cells read one by one, last column first, then the rest of the row: each the direct
    // reader's value, and a cell read before still reads so when its row is read whole.
    const Reply cells = Reply::decode(bytes, true);
    const wire::RowSet& byCell = *cells.packet->rowsOnDemand;
    const int last = int(p.fields.size()) - 1;
    for (qsizetype r = 0; r < byCell.size(); ++r) {
        const QVariant& first = byCell.cell(r, last);
        EXPECT_EQ(first, eager.packet->rows[r][last]) << r;
        for (int c = last; c >= 0; --c) {
            EXPECT_EQ(byCell.cell(r, c).typeId(), eager.packet->rows[r][c].typeId()) << r << "," << c;
            EXPECT_EQ(byCell.cell(r, c), eager.packet->rows[r][c]) << r << "," << c;
        }
        EXPECT_FALSE(byCell.cell(r, last + 1).isValid());
        EXPECT_FALSE(byCell.cell(r, -1).isValid());
        if (r % 2 == 0) {
            EXPECT_EQ(byCell.row(r), eager.packet->rows[r]) << r;
            EXPECT_EQ(first, eager.packet->rows[r][last]) << r;
        }
    }
    // Rows without fields still count.
    Packet empty;
    empty.rows = {{}, {}};
    Reply e;
    e.id = 2;
    e.hasPacket = true;
    e.packet = empty;
    const Reply emptyLazy = Reply::decode(e.encode(), true);
    ASSERT_TRUE(emptyLazy.packet && emptyLazy.packet->rowsOnDemand);
    EXPECT_EQ(emptyLazy.packet->rowsOnDemand->size(), 2);
    EXPECT_TRUE(emptyLazy.packet->rowsOnDemand->row(1).isEmpty());
    EXPECT_FALSE(emptyLazy.packet->rowsOnDemand->cell(0, 0).isValid());

    // Texts of three bytes put in place of "abc": whatever the direct reader makes of them, the
    // reader on demand makes the same.
    Packet one;
    one.fields = {{QStringLiteral("A"), FieldType::Text, 0}};
    one.rows = {{QStringLiteral("abc")}};
    const QByteArray good = pullReplyBytes(one, 1);
    const char* texts[] = {"\xC0\xAF" "x", "\xE0\x80\xAF", "\xED\xA0\x80", "\xED\x9F\xBF", "\xF4\x90\x80",
                           "\xEF\xBF\xBF", "\xE4\xB8\xAD", "a\xC3\xA9", "\xC3" "ab", "\x80" "ab", "\xFF" "ab"};
    for (const char* t : texts) {
        QByteArray bad = good;
        bad.replace(bad.size() - 3, 3, QByteArray(t, 3));
        bool eagerThrew = false, lazyThrew = false;
        Reply e, l;
        try {
            e = Reply::decode(bad);
        } catch (const Error&) {
            eagerThrew = true;
        }
        try {
            l = Reply::decode(bad, true);
        } catch (const Error&) {
            lazyThrew = true;
        }
        EXPECT_EQ(lazyThrew, eagerThrew) << QByteArray(t, 3).toHex().toStdString();
        if (!eagerThrew && !lazyThrew && e.packet && l.packet && l.packet->rowsOnDemand)
            EXPECT_EQ(l.packet->rowsOnDemand->row(0), e.packet->rows[0]) << QByteArray(t, 3).toHex().toStdString();
    }
    // Other items in place of the text item: numbers and simple values are stepped over
    // without being read, and must be refused or read exactly as the direct reader does.
    const QByteArray items[] = {QByteArray::fromHex("1bffffffffffffffff"), QByteArray::fromHex("1b7fffffffffffffff"),
                                QByteArray::fromHex("3b7fffffffffffffff"), QByteArray::fromHex("3bffffffffffffffff"),
                                QByteArray::fromHex("1a00000005"), QByteArray::fromHex("1c"), QByteArray::fromHex("1b0000"),
                                QByteArray::fromHex("fb3ff8000000000000"), QByteArray::fromHex("fb3ff8"),
                                QByteArray::fromHex("f93c00"), QByteArray::fromHex("fa3f800000"), QByteArray::fromHex("f810"),
                                QByteArray::fromHex("f4"), QByteArray::fromHex("f5"), QByteArray::fromHex("f6"),
                                QByteArray::fromHex("f7"), QByteArray::fromHex("ff")};
    for (const QByteArray& item : items) {
        QByteArray bad = good;
        bad.replace(bad.size() - 4, 4, item);
        bool eagerThrew = false, lazyThrew = false;
        Reply e, l;
        try {
            e = Reply::decode(bad);
        } catch (const Error&) {
            eagerThrew = true;
        }
        try {
            l = Reply::decode(bad, true);
        } catch (const Error&) {
            lazyThrew = true;
        }
        EXPECT_EQ(lazyThrew, eagerThrew) << item.toHex().toStdString();
        if (!eagerThrew && !lazyThrew && e.packet && l.packet && l.packet->rowsOnDemand) {
            EXPECT_EQ(l.packet->rowsOnDemand->row(0), e.packet->rows[0]) << item.toHex().toStdString();
            EXPECT_EQ(l.packet->rowsOnDemand->cell(0, 0).typeId(), e.packet->rows[0][0].typeId()) << item.toHex().toStdString();
        }
    }
    // The faults of the usual shape are refused at once, not when a row is read.
    Packet shortRow = one;
    shortRow.rows[0].clear();
    const QByteArray shortBytes = pullReplyBytes(shortRow, 1);
    for (const QByteArray& c : {good.left(good.size() - 1), good + QByteArray(1, '\0'), shortBytes})
        EXPECT_THROW(Reply::decode(c, true), Error) << c.toHex().toStdString();
}

// A list longer than one reply goes in parts: each part's reply stays within the budget (but
// for a single row that alone is longer), the parts carry the whole list's count, and joined
// they are the whole list, from a packet of rows as from one written as bytes, with or without
// the cursor that spares stepping over the rows already sent.
TEST(WirePackets, PartsOfAListJoinToTheWholeList)
{
    Packet rows;
    rows.fields = {{QStringLiteral("ID"), FieldType::Integer, 0}, {QStringLiteral("名称"), FieldType::Text, 50},
                   {QStringLiteral("Qty"), FieldType::Float, 0}};
    for (int i = 0; i < 40; ++i)
        rows.rows.append({qint64(i), QStringLiteral("商品%1").arg(i).repeated(1 + i % 5), i % 3 ? QVariant(i * 0.5) : QVariant()});
    Packet bytes;
    bytes.fields = rows.fields;
    CborOut w(&bytes.encoded);
    rows.write(w);
    bytes.encodedRows = rows.rows.size();
    const qsizetype wholeReply = [&] {
        Reply r;
        r.hasPacket = true;
        r.packet = rows;
        return r.encode().size();
    }();
    struct Case {
        const char* what;
        const Packet* whole;
        qsizetype budget;
        bool cursor;
        int parts; // 0: more than one
    };
    const Case cases[] = {{"rows, one reply", &rows, wholeReply + 100, false, 1},
                          {"bytes, one reply", &bytes, wholeReply + 100, true, 1},
                          {"rows, a third", &rows, wholeReply / 3, false, 0},
                          {"bytes, a third", &bytes, wholeReply / 3, true, 0},
                          {"bytes, a third, no cursor", &bytes, wholeReply / 3, false, 0},
                          {"bytes, a row each", &bytes, 1, true, 40},
                          {"rows, a row each", &rows, 1, false, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartCursor cursor;
        std::vector<std::shared_ptr<const RowSet>> parts;
        qint64 sent = 0;
        while (sent < 40) {
            Reply r;
            r.id = 5;
            r.hasPacket = true;
            r.packet = packetPart(*c.whole, sent, c.budget, c.cursor ? &cursor : nullptr);
            r.total = 40;
            const QByteArray reply = r.encode();
            const Reply back = Reply::decode(reply, true);
            ASSERT_TRUE(back.packet && back.packet->rowsOnDemand);
            EXPECT_EQ(back.total, 40);
            const qsizetype n = back.packet->rowsOnDemand->size();
            ASSERT_GT(n, 0);
            if (n > 1)
                EXPECT_LE(reply.size(), c.budget);
            EXPECT_EQ(back.packet->fields.size(), 3);
            parts.push_back(back.packet->rowsOnDemand);
            sent += n;
        }
        EXPECT_EQ(sent, 40);
        if (c.parts)
            EXPECT_EQ(int(parts.size()), c.parts);
        else
            EXPECT_GT(parts.size(), 1u);
        // Past the end a part is empty.
        EXPECT_EQ(packetRows(packetPart(*c.whole, 40, c.budget)), 0);
        const std::shared_ptr<const RowSet> joined = RowSet::joined(parts);
        ASSERT_EQ(joined->size(), 40);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(joined->row(i), rows.rows[i]) << i;
    }

    // The part asked for and the whole count travel with the pull and its reply; without them
    // a pull asks for the whole list and the reply carries no count.
    Request pull;
    pull.kind = Request::Kind::Pull;
    pull.provider = QStringLiteral("QueryProvider");
    pull.part = 12;
    EXPECT_EQ(Request::decode(pull.encode()).part, 12);
    pull.part = -1;
    EXPECT_EQ(Request::decode(pull.encode()).part, -1);
    Reply whole;
    whole.hasPacket = true;
    whole.packet = rows;
    EXPECT_EQ(Reply::decode(whole.encode()).total, -1);
    whole.total = 40;
    EXPECT_EQ(Reply::decode(whole.encode()).total, 40);
    EXPECT_EQ(Reply::decode(whole.encode(), true).total, 40);
}
