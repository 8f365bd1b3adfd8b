/*
 * Opens a channel to the application server, over TCP or inside this process, and sends requests
 * through it. TAppServer builds numbered and named calls and hands them to the connection's Send
 * or SendBatch; the two pull methods go through Send as well. A wire::Error during a request
 * closes the channel and becomes ServerConnectionError, so the caller has to Open again, while an
 * error reply leaves the channel open. Refusal texts found in replies wait in one string shared by
 * all connections.
 */
#include "core/server/Connection.h"

#include "wire/Channel.h"

namespace {
// A static inside the function is built on first use, so a factory can be installed even during
// another file's static initialisation.
TEmbeddedServerFactory& embeddedFactory()
{
    static TEmbeddedServerFactory factory;
    return factory;
}

TEmbeddedServerFactory& offlineFactory()
{
    static TEmbeddedServerFactory factory;
    return factory;
}

bool isLocalHostName(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("127.0.0.1");
}
} // namespace

void SetEmbeddedServerFactory(TEmbeddedServerFactory factory)
{
    embeddedFactory() = std::move(factory);
}

void SetOfflineServerFactory(TEmbeddedServerFactory factory)
{
    offlineFactory() = std::move(factory);
}

bool HasOfflineServer()
{
    return bool(offlineFactory());
}

QVariantList TAppServer::Call(int dispId, const QVariantList& args) const
{
    wire::Request r;
    r.kind = wire::Request::Kind::Call;
    r.disp = dispId;
    r.args = args;
    return m_connection->Send(std::move(r)).args;
}

QVariantList TAppServer::CallByName(const QString& name, const QVariantList& args) const
{
    wire::Request r;
    r.kind = wire::Request::Kind::CallByName;
    r.name = name;
    r.args = args;
    return m_connection->Send(std::move(r)).args;
}

QList<QVariantList> TAppServer::CallBatch(const QList<TServerCall>& calls) const
{
    QList<wire::Request> requests;
    requests.reserve(calls.size());
    for (const TServerCall& c : calls) {
        wire::Request r;
        r.kind = wire::Request::Kind::Call;
        r.disp = c.dispId;
        r.args = c.args;
        requests.append(std::move(r));
    }
    QList<wire::Reply> replies = m_connection->SendBatch(std::move(requests));
    QList<QVariantList> out;
    out.reserve(replies.size());
    // SendBatch has read all replies by now. Throwing at the first error discards the argument
    // arrays gathered so far, though calls around the failed one may already have taken effect on
    // the server.
    for (wire::Reply& reply : replies) {
        if (!reply.error.isEmpty())
            throw ServerCallError(reply.error.toStdString());
        out.append(std::move(reply.args));
    }
    return out;
}

// Defaulted here and not in the header: wire::Channel is only declared there, and unique_ptr needs
// the complete type to destroy it.
TSocketConnection::TSocketConnection() = default;
TSocketConnection::~TSocketConnection() = default;

void TSocketConnection::SetHost(const QString& host)
{
    m_host = host;
    if (!host.isEmpty())
        m_address.clear();
}

void TSocketConnection::SetAddress(const QString& address)
{
    m_address = address;
    if (!address.isEmpty())
        m_host.clear();
}

void TSocketConnection::Open()
{
    // Dropping the old channel first means a failed Open leaves the connection closed, not still
    // talking to the former server.
    Close();
    if (UseOfflineServer) {
        std::unique_ptr<wire::Endpoint> endpoint = offlineFactory() ? offlineFactory()() : nullptr;
        if (!endpoint)
            throw ServerConnectionError("the local offline server is not available");
        m_channel = std::make_unique<wire::InProcessChannel>(std::move(endpoint));
        m_embedded = true;
        return;
    }
    const QString target = m_address.isEmpty() ? m_host : m_address;
    if (target.isEmpty())
        throw ServerConnectionError("no server host or address given");
    // TCP is tried first even when embedding is possible, so a server already listening on this
    // machine wins. The probe then waits EmbeddedProbeMs (300 by default) in place of
    // ConnectTimeoutMs (5000), and the factory runs only after it fails.
    const bool mayEmbed = AllowEmbedded && isLocalHostName(target) && embeddedFactory();
    auto tcp = std::make_unique<wire::TcpChannel>();
    QString error;
    if (tcp->open(target, quint16(Port), mayEmbed ? EmbeddedProbeMs : ConnectTimeoutMs, &error)) {
        m_channel = std::move(tcp);
        m_channel->setTimeoutMs(m_callTimeoutMs);
        return;
    }
    if (mayEmbed) {
        if (std::unique_ptr<wire::Endpoint> endpoint = embeddedFactory()()) {
            m_channel = std::make_unique<wire::InProcessChannel>(std::move(endpoint));
            m_embedded = true;
            return;
        }
        error = QStringLiteral("the embedded server could not be started");
    }
    throw ServerConnectionError(QStringLiteral("cannot connect to %1:%2: %3")
                                    .arg(target).arg(Port).arg(error).toStdString());
}

void TSocketConnection::SetCallTimeoutMs(int ms)
{
    m_callTimeoutMs = ms;
    if (m_channel)
        m_channel->setTimeoutMs(ms);
}

void TSocketConnection::Close()
{
    if (m_channel)
        m_channel->close();
    m_channel.reset();
    m_embedded = false;
}

bool TSocketConnection::Connected() const
{
    return m_channel && m_channel->isOpen();
}

TAppServer TSocketConnection::AppServer()
{
    if (!Connected())
        throw ServerConnectionError("not connected to the server");
    // The returned object holds a bare pointer to this connection and must not outlive it.
    return TAppServer(this);
}

namespace {
QString g_serverRefusal; // the client calls the server from its GUI thread only
void noteRefusal(const wire::Reply& reply)
{
    // An empty message leaves the earlier reason standing: replies with "A", "" and "B" end with
    // "B", and "A" followed by "" keeps "A".
    if (!reply.message.isEmpty())
        g_serverRefusal = reply.message;
}
} // namespace

QString TakeServerRefusal()
{
    return std::exchange(g_serverRefusal, QString());
}

void ClearServerRefusal()
{
    g_serverRefusal.clear();
}

QString WithServerRefusal(const QString& text)
{
    const QString why = TakeServerRefusal();
    if (why.isEmpty())
        return text;
    // The server said why it refused the input: trying again changes nothing.
    QString failed = text;
    // "保存失败，请重试！" thus becomes "保存失败！", followed by the reason on the next line.
    for (const QString& retry : {QStringLiteral("，请稍候重试！"), QStringLiteral("，请稍后重试！"), QStringLiteral("，请重试！")})
        failed.replace(retry, QStringLiteral("！"));
    return failed + QLatin1Char('\n') + why;
}

wire::Reply TSocketConnection::Send(wire::Request request)
{
    if (!Connected())
        throw ServerConnectionError("not connected to the server");
    wire::Reply reply;
    try {
        reply = m_channel->call(std::move(request));
    } catch (const wire::Error& e) {
        Close();
        throw ServerConnectionError(e.what());
    }
    // The throw comes before noteRefusal, so the message of a failed call travels in UserText and
    // g_serverRefusal stays as it was.
    if (!reply.error.isEmpty())
        throw ServerCallError(reply.error.toStdString(), reply.message);
    noteRefusal(reply);
    return reply;
}

QList<wire::Reply> TSocketConnection::SendBatch(QList<wire::Request> requests)
{
    if (!Connected())
        throw ServerConnectionError("not connected to the server");
    try {
        QList<wire::Reply> replies = m_channel->callBatch(std::move(requests));
        // Error replies are not raised here, so their messages are noted too.
        for (const wire::Reply& r : replies)
            noteRefusal(r);
        return replies;
    } catch (const wire::Error& e) {
        Close();
        throw ServerConnectionError(e.what());
    }
}

std::optional<wire::Packet> TSocketConnection::Pull(const QString& provider, const QVariant& ownerData, bool rowsOnDemand)
{
    // Asked for in parts: a list longer than one reply comes in as many as it takes.
    std::optional<wire::Packet> first;
    std::vector<std::shared_ptr<const wire::RowSet>> kept;
    qint64 got = 0;
    // `part` is the row offset to continue from. A list of 2500 rows sent 1000 at a time is asked
    // for at 0, 1000 and 2000, and the loop ends when `got` reaches 2500.
    for (;;) {
        wire::Request r;
        r.kind = wire::Request::Kind::Pull;
        r.rowsOnDemand = rowsOnDemand;
        r.provider = provider;
        r.owner = ownerData;
        r.part = got;
        wire::Reply reply = Send(std::move(r));
        if (!reply.packet) {
            // Nothing on the first request means no list is prepared; nothing on a later one means
            // the rest is gone, and returning the rows so far would pass off a partial list as
            // whole.
            if (first)
                throw ServerCallError("the list was dropped while its parts were pulled");
            return std::nullopt;
        }
        wire::Packet& p = *reply.packet;
        const qint64 n = p.rowsOnDemand ? p.rowsOnDemand->size() : p.rows.size();
        if (!first && (reply.total < 0 || n >= reply.total))
            return std::move(reply.packet); // the whole list in one reply
        if (rowsOnDemand)
            kept.push_back(p.rowsOnDemand ? p.rowsOnDemand : std::make_shared<const wire::RowSet>(std::move(p.rows)));
        if (!first)
            first = std::move(reply.packet);
        else if (!rowsOnDemand)
            first->rows.append(std::move(p.rows));
        got += n;
        // A part without rows ends the loop even below the total; otherwise the same offset would
        // be requested again and again.
        if (n == 0 || got >= reply.total)
            break;
    }
    if (rowsOnDemand) {
        first->rows.clear();
        first->rowsOnDemand = wire::RowSet::joined(kept);
    }
    return first;
}

std::optional<wire::Packet> TSocketConnection::PullFirstRows(const QString& provider, const QVariant& ownerData, int rows, int* whole,
                                                             QVariantList* sums)
{
    wire::Request r;
    r.kind = wire::Request::Kind::Pull;
    r.rowsOnDemand = true;
    r.provider = provider;
    r.owner = ownerData;
    r.part = 0;
    r.limit = rows;
    wire::Reply reply = Send(std::move(r));
    // With a negative total the rows received count as the whole list. Both out pointers are
    // written unconditionally and must not be null.
    const qint64 n = !reply.packet ? 0 : reply.packet->rowsOnDemand ? reply.packet->rowsOnDemand->size() : reply.packet->rows.size();
    *whole = int(reply.total < 0 ? n : reply.total);
    *sums = std::move(reply.sums);
    return std::move(reply.packet);
}
