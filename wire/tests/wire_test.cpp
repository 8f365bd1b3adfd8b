#include "wire/Channel.h"
#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QTimeZone>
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
        QByteArray("\xa2\x62id\x01\x64disp\x61x", 11), // disp is text
        QByteArray("\xa1\x62id\x01", 4),            // no method
    };
    for (const QByteArray& c : cases)
        EXPECT_THROW(Request::decode(c), Error) << c.toHex().toStdString();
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
