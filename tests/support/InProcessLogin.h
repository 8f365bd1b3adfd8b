#pragma once
// A fixture for client tests against an in-process server: a new account set on a temporary
// folder, the data module connected to it and the administrator "00000" logged in.
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "tests/support/NewSetCopy.h"
#include "wire/Channel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace testsupport {

// A loopback port where nothing listens for the rest of the process: the workstation's probe of
// it is refused at once and it falls back to the in-process server. The port stays bound (not
// listening), so a server of another test running beside cannot take it between probe and call.
inline quint16 refusedPort()
{
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return quint16(0);
        return quint16(ntohs(a.sin_port)); // fd stays open on purpose
    }();
    return port;
}

// An in-process session that keeps every byte the server sent back, for tests that look at all
// the replies a workstation received.
class RecordingEndpoint : public wire::Endpoint {
public:
    RecordingEndpoint(std::unique_ptr<wire::Endpoint> inner, QByteArray* sent) : m_inner(std::move(inner)), m_sent(sent) {}
    QByteArray receive(const QByteArray& bytes, bool* closed) override
    {
        const QByteArray out = m_inner->receive(bytes, closed);
        m_sent->append(out);
        return out;
    }

private:
    std::unique_ptr<wire::Endpoint> m_inner;
    QByteArray* m_sent;
};

class InProcessLogin : public ::testing::Test {
protected:
    // Call with ASSERT_NO_FATAL_FAILURE.
    void startAndLogin(const QString& set, const QString& title)
    {
        server::setLogEnabled(false);
        QString error;
        db = CopyNewSet(dir.path(), set, title, &error);
        ASSERT_TRUE(db) << error.toStdString();
        srv = std::make_unique<server::Server>(dir.path());
        ASSERT_TRUE(srv->ok());
        SetEmbeddedServerFactory([this]() -> std::unique_ptr<wire::Endpoint> {
            return std::make_unique<RecordingEndpoint>(srv->openInProcessSession(), &repliesSent);
        });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->AccountDBName = set;
        dm->ComConnect.Port = refusedPort();
        ASSERT_TRUE(dm->Reconnect(false));
        ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().CompanyID = QStringLiteral("00001");
    }

    // Drops the connection and the server; anything that still shows dialogs goes first.
    void stopClient()
    {
        dm.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
        LoginContext() = TLoginContext();
    }

    QVariant scalar(const QString& sql) { return store::scalar(db->handle(), sql); }

    QTemporaryDir dir;
    QByteArray repliesSent; // every byte the server sent the workstation
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<TDataModule1> dm;
};

} // namespace testsupport
