#pragma once
// The start of every posting test: a server over a temporary folder, the demo account set with a
// warehouse, partners and goods, and a logged-in in-process client.
#include "BillClient.h"
#include "Ledger.h"

#include "server/core/Log.h"
#include "tests/support/NewSetCopy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace posttest {

class PostingFixture : public ::testing::Test {
protected:
    // Call first in SetUp(); a failed step fails the test (check HasFatalFailure() after it).
    void startServer(int goodsCount, const QList<int>& costingModes = {})
    {
        server::setLogEnabled(false);
        QString err;
        db = testsupport::CopyNewSet(tmp.filePath(QStringLiteral("data")), kSet, kSet, &err);
        ASSERT_TRUE(db) << err.toStdString();
        server = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        ASSERT_TRUE(server->ok());
        md = seedAccountSet(*db, goodsCount, costingModes);
        client = newClient();
        ASSERT_TRUE(client);
    }

    // Whatever a test posted, each posted bill's journal balances.
    void TearDown() override
    {
        if (db)
            expectBillsBalance(*db);
    }

    // Another session of the administrator; null when its login fails.
    std::unique_ptr<BillClient> newClient()
    {
        auto c = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        if (!c->login()) {
            ADD_FAILURE() << "login failed";
            return nullptr;
        }
        return c;
    }

    QTemporaryDir tmp;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<store::Db> db;
    MasterData md;
    std::unique_ptr<BillClient> client;
};

} // namespace posttest
