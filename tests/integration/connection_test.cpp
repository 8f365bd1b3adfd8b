// The client's connection, login and result rows against a real server on its own data folder,
// once over a loopback TCP port and once over the in-process channel.
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "server/core/Server.h"
#include "wire/Channel.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The value picks the branch in SetUp, the expected IsEmbedded() result and the suffix of the test
// name.
enum class Transport { Tcp, InProcess };

const QString kAccountSet = QStringLiteral("TovraQX0001");

// Binding to port 0 lets the system choose an unused port. The probe closes when the function
// returns, so the number comes back with no listener of this function behind it.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Each test runs once per Transport, with a new data folder, server and client every time, so rows
// changed by one test are never seen by the next.
class Connection : public ::testing::TestWithParam<Transport> {
protected:
    // A failed ASSERT here ends SetUp and googletest skips the test body, but TearDown still runs,
    // possibly with srv or dm still null.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        srv = std::make_unique<server::Server>(dir.path());
        ASSERT_TRUE(srv->ok()) << srv->errorString().toStdString();
        QString error;
        ASSERT_TRUE(srv->createAccountSet(kAccountSet, QStringLiteral("测试账套"), &error)) << error.toStdString();
        dm = std::make_unique<TDataModule1>();
        if (GetParam() == Transport::Tcp) {
            // Port 0 again means a port of the system's choice, so the real number can be read
            // from serverPort() only after listen succeeds.
            ASSERT_TRUE(srv->listen(QHostAddress::LocalHost, 0)) << srv->errorString().toStdString();
            dm->ServerHost = QStringLiteral("127.0.0.1");
            dm->ComConnect.Port = srv->serverPort();
        } else {
            // The factory captures this and uses srv when called, so it must not outlive the
            // fixture; TearDown clears it. This branch never calls listen, and the client gets a
            // port without a listener.
            SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
            dm->ServerHost = QStringLiteral("本地计算机");
            dm->ComConnect.Port = freeLoopbackPort();
        }
        SetAccountDBName(kAccountSet);
    }
    // The client goes first, while its server still exists, then the factory that refers to srv,
    // and the server last.
    void TearDown() override
    {
        dm.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
    }

    // Logs in with the empty password that operator 00000 has in a newly created account set. The
    // IsEmbedded() check keeps an in-process run from passing over TCP, and the reverse.
    void connectAndLogIn()
    {
        ASSERT_TRUE(dm->Reconnect(false));
        EXPECT_EQ(dm->ComConnect.IsEmbedded(), GetParam() == Transport::InProcess);
        ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    }

    // Declared before srv so that it is destroyed after it: the folder is removed only when no
    // server uses it.
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
};

} // namespace

TEST_P(Connection, LoggedInOperatorPullsTypedRowsOfAClientBuiltSelect)
{
    connectAndLogIn();
    // Gives the row known values to read back. Birthday is left out on purpose, so it stays null
    // and shows that a null column still reports its type.
    ASSERT_EQ(SrvPrepareSQL(QStringLiteral(
                  "UPDATE AAAAADG SET WorkDate = '2026-03-05 08:30:00', BasicWage = 3500.5 WHERE SelfID = '00000'")),
              0);
    TClientDataSet& ds = dm->QueryDataSet2;
    ASSERT_EQ(PrepareSQLInto(ds, QStringLiteral(
                  "SELECT SelfID, LongName, NodeSum, BasicWage, WorkDate, Birthday FROM AAAAADG WHERE SelfID = '00000'")),
              0);
    ASSERT_TRUE(ds.Active());
    ASSERT_EQ(ds.RecordCount(), 1);
    const struct {
        const char* field;
        wire::FieldType type;
    } fields[] = {
        {"SelfID", wire::FieldType::Text},     {"LongName", wire::FieldType::Text},
        {"NodeSum", wire::FieldType::Integer}, {"BasicWage", wire::FieldType::Float},
        {"WorkDate", wire::FieldType::DateTime}, {"Birthday", wire::FieldType::DateTime},
    };
    for (const auto& f : fields)
        EXPECT_EQ(ds.FieldByName(QLatin1String(f.field)).DataType(), f.type) << f.field;
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelfID")).AsString(), QLatin1String("00000"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("LongName")).AsString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NodeSum")).AsInteger(), 0);
    // 3500.5 has an exact binary form, so the value can make the trip through SQL and the wire
    // without rounding.
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("BasicWage")).AsFloat(), 3500.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WorkDate")).AsDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(8, 30)));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Birthday")).IsNull());
    ds.Close();

    // A SELECT without rows gives -2 and leaves the dataset closed.
    EXPECT_EQ(PrepareSQLInto(ds, QStringLiteral("SELECT SelfID FROM AAAAADG WHERE SelfID = 'none'")), -2);
    EXPECT_FALSE(ds.Active());
    // A failing statement gives -1.
    EXPECT_EQ(PrepareSQLInto(ds, QStringLiteral("SELECT Nope FROM NoSuchTable")), -1);
    EXPECT_FALSE(ds.Active());
}

TEST_P(Connection, CallsBeforeLoginAndAfterAWrongPasswordAreRefused)
{
    ASSERT_TRUE(dm->Reconnect(false));
    EXPECT_THROW(SrvPrepareSQL(QStringLiteral("SELECT SelfID FROM AAAAADG")), ServerCallError);
    // A known operator with a wrong password, then an unknown operator with an empty one: both
    // give the same -1, and neither leaves the session logged in.
    const struct {
        const char* personId;
        const char* password;
    } wrong[] = {{"00000", "secret"}, {"99999", ""}};
    for (const auto& w : wrong) {
        EXPECT_EQ(LoginOperator(QLatin1String(w.personId), QLatin1String(w.password)), -1) << w.personId;
        EXPECT_THROW(SrvPrepareSQL(QStringLiteral("SELECT SelfID FROM AAAAADG")), ServerCallError) << w.personId;
    }
    EXPECT_TRUE(dm->ComConnect.Connected()) << "a refused call keeps the connection";
}

TEST_P(Connection, UnknownAccountSetOrEditionIsAFailedReconnect)
{
    ASSERT_TRUE(dm->Reconnect(false));
    for (const QString& name : {kAccountSet, QStringLiteral("NoSuchSet")}) {
        QString database = name;
        // Compares two truth values, so both directions are checked: the existing set must give at
        // least 1, and the unknown name must give less.
        EXPECT_EQ(GetDataBase(dm->ComConnect, database) >= 1, name == kAccountSet) << name.toStdString();
    }
    // Counting starts from zero here, and the counter is not reset between the two failures, hence
    // 1 and then 2.
    dm->ReconnectFailures = 0;
    SetAccountDBName(QStringLiteral("NoSuchSet"));
    EXPECT_FALSE(dm->Reconnect(false));
    EXPECT_EQ(dm->ReconnectFailures, 1);
    // With the valid name back in place, only the TradeCode can cause the second failure.
    SetAccountDBName(kAccountSet);
    dm->TradeCode = QStringLiteral("ZZ");
    EXPECT_FALSE(dm->Reconnect(false));
    EXPECT_EQ(dm->ReconnectFailures, 2);
}

INSTANTIATE_TEST_SUITE_P(Transports, Connection, ::testing::Values(Transport::Tcp, Transport::InProcess),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "InProcess"; });

// Stands outside the fixture because it needs TCP alone: the server must stop and come back on the
// same port while the client lives on. dm is declared after srv and so is destroyed first.
TEST(ServerRestart, ASessionSurvivesThroughTheReconnectPath)
{
    QTemporaryDir dir;
    server::Server srv(dir.path());
    QString error;
    ASSERT_TRUE(srv.createAccountSet(kAccountSet, kAccountSet, &error)) << error.toStdString();
    ASSERT_TRUE(srv.listen(QHostAddress::LocalHost, 0));
    // Kept for the restart, since the client goes on dialling this number.
    const quint16 port = srv.serverPort();

    TDataModule1 dm;
    dm.ServerHost = QStringLiteral("127.0.0.1");
    dm.ComConnect.Port = port;
    SetAccountDBName(kAccountSet);
    ASSERT_TRUE(dm.Reconnect(false));
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    ASSERT_EQ(SrvPrepareSQL(QStringLiteral("SELECT SelfID FROM AAAAADG")), 0);

    srv.stop();
    int prompts = 0;
    // -1 is no possible count, so it tells a prompt that never ran from one shown after zero
    // failures.
    int failuresAtPrompt = -1;
    // The server comes back only inside this callback, so every attempt before the prompt must
    // fail and the one after the answer can succeed.
    ScopedMessagePrompt answerer([&](const QString&, const QString&, const QString& buttons, const QString&,
                                     const QString&) {
        ++prompts;
        failuresAtPrompt = dm.ReconnectFailures;
        EXPECT_EQ(buttons, QLatin1String("myokcancel"));
        EXPECT_TRUE(srv.listen(QHostAddress::LocalHost, port)) << srv.errorString().toStdString();
        return QStringLiteral("myok");
    });
    // The probe finds the connection gone; three silent attempts fail; the prompt's "确定"
    // reconnects, and the login tag continues the operator's login on the new connection.
    EXPECT_EQ(SrvPrepareSQL(QStringLiteral("SELECT SelfID FROM AAAAADG")), 0);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(failuresAtPrompt, 3);
    // A successful reconnect clears the count: 3 at the prompt, 0 afterwards.
    EXPECT_EQ(dm.ReconnectFailures, 0);
    EXPECT_TRUE(dm.ComConnect.Connected());
}
