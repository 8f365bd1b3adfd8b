// The print data's server calls as they go over the wire, against a scripted endpoint.
#include <gtest/gtest.h>

#include <QTcpServer>

#include "controls/print/SocketPrintServer.h"
#include "core/server/Connection.h"
#include "wire/Channel.h"
#include "wire/Message.h"

namespace {

// Shared by the test and the endpoint. The endpoint is created by the factory, out of the test's
// reach, so the test steers it and reads its requests through this object.
struct Script {
    QList<wire::Request> requests;
    int result = 0;
    bool refuse = false;
};

class ScriptedEndpoint : public wire::Endpoint {
public:
    explicit ScriptedEndpoint(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    QByteArray receive(const QByteArray& bytes, bool*) override
    {
        // The bytes may end inside a frame or hold several. The reader is a member, so an
        // unfinished frame waits for the next call, and the loop answers each complete one.
        reader_.append(bytes);
        QByteArray out, payload;
        while (reader_.next(&payload) == wire::FrameReader::Status::Frame) {
            const wire::Request r = wire::Request::decode(payload);
            s_->requests.append(r);
            wire::Reply reply;
            // The reply carries the id of its request, so that the two can be matched.
            reply.id = r.id;
            if (r.kind == wire::Request::Kind::Pull) {
                reply.hasPacket = true;
                wire::Packet p;
                p.fields = {{QStringLiteral("IndexID"), wire::FieldType::Text, 10},
                            {QStringLiteral("PriceRetail"), wire::FieldType::Float, 0}};
                p.rows = {{QStringLiteral("7"), 12.5}};
                reply.packet = p;
            } else if (s_->refuse && r.name != QLatin1String("TestConnState")) {
                // TestConnState is still answered when the script refuses, so the refusal hits the
                // lookups and not the state test of the connection.
                reply.error = QStringLiteral("unknown method");
            } else {
                // The arguments go back with the results written into them: the system value into
                // the second, otherwise the result code into the last. A list ending in 0 returns
                // ending in -2 when `result` is -2.
                reply.hasArgs = true;
                reply.args = r.args;
                if (r.name == QLatin1String("GetSystemValue5000") || r.name == QLatin1String("AccGetSystemValue"))
                    reply.args[1] = QStringLiteral("值:") + r.args[0].toString();
                else if (!reply.args.isEmpty() && r.name != QLatin1String("TestConnState"))
                    reply.args.last() = s_->result;
            }
            out.append(wire::frame(reply.encode()));
        }
        return out;
    }

private:
    std::shared_ptr<Script> s_;
    wire::FrameReader reader_;
};

class SocketPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = std::make_shared<Script>();
        // Must be set before Open, which may need it. The lambda holds its own share of the
        // script.
        SetEmbeddedServerFactory([s = script] { return std::make_unique<ScriptedEndpoint>(s); });
        // Finds a port that nobody listens on: port 0 lets the system choose, and the number has
        // to be read before closing. With no server there and AllowEmbedded set, the connection
        // turns to the scripted endpoint.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        connection.Port = probe.serverPort();
        probe.close();
        connection.AllowEmbedded = true;
        connection.Open();
    }
    // The factory is global, so it is cleared to keep the endpoint out of later tests.
    void TearDown() override { SetEmbeddedServerFactory({}); }
    wire::Request last(const char* name) const
    {
        // Searches from the newest request back. A name not found gives a default request, whose
        // arguments then fail the comparison.
        for (auto it = script->requests.rbegin(); it != script->requests.rend(); ++it)
            if (it->name == QLatin1String(name))
                return *it;
        return {};
    }
    int pulls() const
    {
        int n = 0;
        for (const auto& r : script->requests)
            n += r.kind == wire::Request::Kind::Pull && r.provider == QLatin1String("BasicProvider");
        return n;
    }
    std::shared_ptr<Script> script;
    TSocketConnection connection;
};

}  // namespace

TEST_F(SocketPrint, GoodsLookupSendsTheIdsAndPullsTheRows)
{
    TSocketPrintServer server(&connection);
    TPrintTable rows;
    EXPECT_EQ(server.PrintQueryBasicInfo(QStringLiteral("7,8"), rows), 0);
    // The script stores a request before it is answered, so the last argument is still the 0 that
    // was sent, not the result code.
    EXPECT_EQ(last("PrintQueryBasicInfo").args,
              (QVariantList{"00000", "00000", "P", "7,8", 0}));
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.Value(0, QStringLiteral("IndexID")).toString(), QStringLiteral("7"));
    EXPECT_EQ(rows.Field(1).Type, TPrintFieldType::Float);

    // `rows` still holds the record of the first lookup. A failed one must empty it, or old goods
    // would pass as the answer.
    script->result = -2;
    EXPECT_EQ(server.PrintQueryBasicInfo(QStringLiteral("9"), rows), -2);
    EXPECT_EQ(rows.RecordCount(), 0);
    EXPECT_EQ(pulls(), 1) << "a failed lookup pulls nothing";
}

TEST_F(SocketPrint, AccountingServerAnswersUnderItsOwnNames)
{
    TSocketPrintServer server(&connection);
    TPrintTable rows;
    QString v;
    EXPECT_EQ(server.QuerySingleBasicInfo(QStringLiteral("B"), QStringLiteral("00001"), rows), 0);
    EXPECT_EQ(last("QuerySingleBasicInfo").args, (QVariantList{"00000", QString(), "B", "00001", 0}));
    EXPECT_TRUE(server.GetSystemValue(QStringLiteral("CO_LongName"), v));
    EXPECT_EQ(v, QStringLiteral("值:CO_LongName"));
    EXPECT_EQ(last("GetSystemValue5000").args.value(0), QVariant(QStringLiteral("CO_LongName")));

    // The server was built before this change, so it has to look at Tag on each call. With 1 the
    // names start with "Acc", and the single lookup drops its first two arguments.
    connection.Tag = 1;
    EXPECT_EQ(server.QuerySingleBasicInfo(QStringLiteral("E"), QStringLiteral("00002"), rows), 0);
    EXPECT_EQ(last("AccQuerySingleBasicInfo").args, (QVariantList{"E", "00002", 0}));
    EXPECT_TRUE(server.GetSystemValue(QStringLiteral("CO_Address"), v));
    EXPECT_EQ(last("AccGetSystemValue").args.value(0), QVariant(QStringLiteral("CO_Address")));
}

TEST_F(SocketPrint, RefusedMethodsReadAsFailedLookups)
{
    script->refuse = true;
    TSocketPrintServer server(&connection);
    TPrintTable rows;
    QString v = QStringLiteral("old");
    EXPECT_LT(server.QuerySingleBasicInfo(QStringLiteral("B"), QStringLiteral("1"), rows), 0);
    EXPECT_FALSE(server.GetSystemValue(QStringLiteral("CO_LongName"), v));
    EXPECT_FALSE(server.GetSystemValue(QStringLiteral("CO_Address"), v));
    EXPECT_EQ(rows.RecordCount(), 0);
    // Each refused method is kept once with the server's reason, for the run to report.
    const QStringList refusals = server.TakeRefusals().split(QLatin1Char('\n'));
    // Three calls were refused, two of them for the same method, so two entries are expected. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(refusals.size(), 2) << refusals.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("QuerySingleBasicInfo："))) << refusals[0].toStdString();
    EXPECT_TRUE(refusals[1].startsWith(QStringLiteral("GetSystemValue5000："))) << refusals[1].toStdString();
    for (const QString& r : refusals)
        EXPECT_TRUE(r.contains(QStringLiteral("unknown method"))) << r.toStdString();
    // Taking the refusals clears them, so a second call has nothing left to report.
    EXPECT_TRUE(server.TakeRefusals().isEmpty());
}
