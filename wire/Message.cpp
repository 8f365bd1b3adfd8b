#include "wire/Message.h"
#include "wire/Value.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QtEndian>

namespace wire {

namespace {

QString readKey(QCborStreamReader& r)
{
    if (!r.isString())
        throw Error("map key is not text");
    QString out;
    auto res = r.readString();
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
    if (r.lastError() != QCborError::NoError || r.type() != QCborStreamReader::Invalid
        || r.currentOffset() != payload.size())
        throw Error("trailing data after the frame's map");
}

quint64 readId(QCborStreamReader& r)
{
    const QVariant v = readValue(r);
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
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

} // namespace

QByteArray Request::encode() const
{
    QByteArray out;
    CborOut w(&out);
    switch (kind) {
    case Kind::Call:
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
        w.map(owner.isValid() ? 3 : 2);
        w.key("id");
        w.uinteger(id);
        w.key("pull");
        w.text(provider);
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
    if (owner.isValid() && (kind == Kind::Pull || kind == Kind::Execute)) {
        w.key("owner");
        writeValue(w, owner);
    }
    return out;
}

Request Request::decode(const QByteArray& payload)
{
    Request q;
    bool hasId = false, hasDisp = false, hasName = false, hasPull = false, hasExec = false;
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
        } else {
            readValue(r); // keys added later by newer peers are skipped
        }
    });
    if (!hasId)
        throw Error("request without id");
    const int kinds = int(hasDisp) + int(hasName) + int(hasPull) + int(hasExec);
    if (kinds != 1)
        throw Error("request must name exactly one of disp, name, pull, execute");
    q.kind = hasDisp ? Kind::Call : hasName ? Kind::CallByName : hasPull ? Kind::Pull : Kind::Execute;
    return q;
}

QByteArray Reply::encode() const
{
    QByteArray out;
    CborOut w(&out);
    const int n = 1 + int(hasArgs) + int(hasPacket) + int(hasParams) + int(!error.isEmpty());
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
            // A writer on `out` itself would write from its start, over the items before.
            QByteArray items;
            QCborStreamWriter pw(&items);
            packet->write(pw);
            w.raw(items);
        } else {
            w.null();
        }
    }
    if (hasParams) {
        w.key("params");
        writeValue(w, params);
    }
    if (!error.isEmpty()) {
        w.key("error");
        w.text(error);
    }
    return out;
}

Reply Reply::decode(const QByteArray& payload)
{
    Reply p;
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
                r.next();
            } else {
                p.packet = Packet::read(r);
            }
        } else if (key == QLatin1String("params")) {
            p.params = readValue(r).toMap();
            p.hasParams = true;
        } else if (key == QLatin1String("error")) {
            p.error = readValue(r).toString();
            if (p.error.isEmpty())
                p.error = QStringLiteral("error");
        } else {
            readValue(r);
        }
    });
    if (!hasId)
        throw Error("reply without id");
    return p;
}

QByteArray frame(const QByteArray& payload)
{
    if (payload.isEmpty() || quint64(payload.size()) > kMaxFrameLength)
        throw Error("frame length out of range");
    QByteArray out;
    out.resize(4);
    qToBigEndian<quint32>(quint32(payload.size()), reinterpret_cast<uchar*>(out.data()));
    out.append(payload);
    return out;
}

FrameReader::Status FrameReader::next(QByteArray* payload)
{
    if (m_buffer.size() - m_pos < 4)
        return Status::NeedMore;
    const quint32 len = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(m_buffer.constData() + m_pos));
    if (len == 0 || len > kMaxFrameLength)
        return Status::Bad;
    if (quint64(m_buffer.size() - m_pos - 4) < len)
        return Status::NeedMore;
    *payload = m_buffer.mid(m_pos + 4, len);
    m_pos += 4 + len;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > (1 << 20)) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return Status::Frame;
}

} // namespace wire
