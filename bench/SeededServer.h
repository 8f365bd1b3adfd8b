#pragma once
// A server of one account set in a temporary folder, seeded for the posting benchmarks: the
// seeded master data with `goods` goods, each bought at 5 (an issue with no stock takes that as
// its cost); clients log in over loopback TCP.
#include "server/core/Log.h"
#include "server/posting/tests/BillClient.h"

#include <QHostAddress>
#include <QTemporaryDir>

namespace benchserver {

struct SeededServer {
    QTemporaryDir tmp;
    std::unique_ptr<server::Server> server;
    posttest::MasterData md;

    explicit SeededServer(int goods)
    {
        server::setLogEnabled(false);
        server = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        QString err;
        server->createAccountSet(posttest::kSet, posttest::kSet, &err);
        auto db = store::Db::open(dbPath(), &err);
        md = posttest::seedAccountSet(*db, goods);
        db->exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 5"));
    }

    QString dbPath() const { return tmp.filePath(QStringLiteral("data/demo.db")); }

    // A client logged in over loopback TCP; null when the login fails.
    std::unique_ptr<posttest::BillClient> wireClient()
    {
        if (!server->isListening())
            server->listen(QHostAddress::LocalHost, 0);
        auto ch = std::make_unique<wire::TcpChannel>();
        ch->open(QStringLiteral("127.0.0.1"), server->serverPort());
        auto c = std::make_unique<posttest::BillClient>(std::move(ch));
        if (!c->login())
            return nullptr;
        return c;
    }
};

} // namespace benchserver
