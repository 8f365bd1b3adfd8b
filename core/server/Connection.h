#pragma once
// A connection to the application server (the data module's ComConnect and LocalConnect):
// TCP to a host and port, or in-process to a server this program hosts itself.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace wire {
class Channel;
class Endpoint;
struct Packet;
struct Request;
struct Reply;
} // namespace wire

// Any failure of a server call. The message is for logs and error boxes.
struct ServerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The server answered with `error`: the call was not carried out (refused, unknown, not logged in).
struct ServerCallError : ServerError {
    using ServerError::ServerError;
    ServerCallError(const std::string& what, QString forUser) : ServerError(what), UserText(std::move(forUser)) {}
    QString UserText; // what the server said for the user, if it did
};
// No connection, or it broke during the call; the connection is closed then.
struct ServerConnectionError : ServerError {
    using ServerError::ServerError;
};

// Creates a session on a server hosted in this process; null when none can be created.
using TEmbeddedServerFactory = std::function<std::unique_ptr<wire::Endpoint>()>;
// Installed by the program; used when "本地计算机" is chosen and no server listens there.
void SetEmbeddedServerFactory(TEmbeddedServerFactory factory);
// The local offline server holding the workstation's offline copy of the account set; installed
// by the offline module. A connection marked UseOfflineServer opens a session on it.
void SetOfflineServerFactory(TEmbeddedServerFactory factory);
bool HasOfflineServer();

// Why the server refused a value of the last call that refused one ("第2行 Quantity：不能为负数"),
// kept until taken or cleared: a save clears it before its calls, and the message that reports
// the save's failure takes it, so that the user reads which line and field were refused.
QString TakeServerRefusal();
void ClearServerRefusal();
// The failure text with the server's reason on a line of its own, when there is one.
QString WithServerRefusal(const QString& text);

class TSocketConnection;

// One numbered call of a batch.
struct TServerCall {
    int dispId = 0;
    QVariantList args;
};

// The server's dispatch interface: numbered and named methods of one open connection.
// The calls return the whole argument array after the call (var arguments updated).
class TAppServer {
public:
    explicit TAppServer(TSocketConnection* connection) : m_connection(connection) {}
    QVariantList Call(int dispId, const QVariantList& args) const;
    QVariantList CallByName(const QString& name, const QVariantList& args) const;
    // Every call sent before any reply is read: one round trip for the lot. The server carries
    // them out in order, each seeing what the earlier ones did. Returns each call's argument
    // array after the call, in the order of `calls`. When any reply is an error, every reply is
    // still read (the connection stays in step) and then the first error raises
    // ServerCallError; a broken link fails the whole batch with ServerConnectionError.
    QList<QVariantList> CallBatch(const QList<TServerCall>& calls) const;
    TSocketConnection* connection() const { return m_connection; }

private:
    TSocketConnection* m_connection;
};

class TSocketConnection {
public:
    static constexpr int kDefaultPort = 211;

    TSocketConnection();
    ~TSocketConnection();
    TSocketConnection(const TSocketConnection&) = delete;
    TSocketConnection& operator=(const TSocketConnection&) = delete;

    // Host and Address exclude each other: setting one clears the other.
    void SetHost(const QString& host);
    void SetAddress(const QString& address);
    const QString& Host() const { return m_host; }
    const QString& Address() const { return m_address; }
    int Port = kDefaultPort;
    int Tag = 0;
    // Falls back to the embedded server when nothing listens on the local machine.
    bool AllowEmbedded = false;
    // Opens on the local offline server instead of a host.
    bool UseOfflineServer = false;
    // How long the TCP attempt waits before the embedded fallback is tried.
    int EmbeddedProbeMs = 300;
    int ConnectTimeoutMs = 5000;
    // How long a call waits for its reply; applies to the open channel at once.
    void SetCallTimeoutMs(int ms);
    int CallTimeoutMs() const { return m_callTimeoutMs; }

    // Throws ServerConnectionError when no connection can be made.
    void Open();
    void Close();
    bool Connected() const;
    bool IsEmbedded() const { return m_embedded; }

    // The dispatch interface of the open connection; throws ServerConnectionError when closed.
    TAppServer AppServer();

    // One round trip; an `error` reply raises ServerCallError, a broken link ServerConnectionError.
    wire::Reply Send(wire::Request request);
    // The requests in one round trip; the replies in request order. Error replies come back as
    // they are (not raised); a broken link raises ServerConnectionError for the whole batch.
    QList<wire::Reply> SendBatch(QList<wire::Request> requests);
    // Pulls the rows prepared on `provider`; empty when nothing is prepared there.
    // With `rowsOnDemand` the packet holds its rows undecoded (Packet::rowsOnDemand).
    std::optional<wire::Packet> Pull(const QString& provider, const QVariant& ownerData = {}, bool rowsOnDemand = false);
    // The first `rows` rows alone; `whole` gets the rows of the whole list and `sums` its sums
    // per field (wire::packetSums, empty when the part is the whole list).
    std::optional<wire::Packet> PullFirstRows(const QString& provider, const QVariant& ownerData, int rows, int* whole, QVariantList* sums);

private:
    QString m_host = QStringLiteral("localhost");
    QString m_address;
    std::unique_ptr<wire::Channel> m_channel;
    bool m_embedded = false;
    int m_callTimeoutMs = 600000;
};
