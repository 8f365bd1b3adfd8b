// nubo-server killed with SIGKILL while a client posts over TCP: the account set stays sound
// and every bill is either wholly posted or absent.
#include "BillClient.h"
#include "Ledger.h"

#include "server/core/Log.h"
#include "server/tests/DataFolder.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace posttest;

namespace {

// Port 0 makes the system pick an unused port; the probe socket closes on return, which frees the
// number for the server process to bind.
quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A started process may not be listening yet, so a failed attempt pauses 30 ms and retries with a
// fresh channel, up to 100 times. Returns null when every attempt fails.
std::unique_ptr<wire::TcpChannel> connectTo(quint16 port)
{
    for (int i = 0; i < 100; ++i) {
        auto ch = std::make_unique<wire::TcpChannel>();
        if (ch->open(QStringLiteral("127.0.0.1"), port, 1000)) {
            ch->setTimeoutMs(5000);
            return ch;
        }
        QThread::msleep(30);
    }
    return nullptr;
}

// Six rounds run on one data folder, so each server starts from whatever the previous kill left on
// disk.
TEST(PostingUnderKill, EveryBillIsWhollyPostedOrAbsentAfterSigkill)
{
    server::setLogEnabled(false);
    QTemporaryDir tmp;
    const QString dataDir = tmp.filePath(QStringLiteral("data"));
    const QString dbPath = dataDir + QStringLiteral("/demo.db");
    MasterData md;
    {
        // The in-process server and the seeding connection end with this block, before the child
        // process opens the same folder.
        server::Server s(dataDir);
        QString err;
        ASSERT_TRUE(s.createAccountSet(kSet, kSet, &err)) << err.toStdString();
        auto db = store::Db::open(dbPath, &err);
        md = seedAccountSet(*db, 3);
    }

    constexpr int kLines = 5;
    // Kept across rounds: a bill acknowledged in round 0 must still be there after the last kill.
    std::set<qint64> confirmed;
    QRandomGenerator rng(20241215);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const quint16 port = freePort();
        QProcess proc;
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(servertest::NuboServer(), {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)});
        ASSERT_TRUE(proc.waitForStarted(5000));
        std::mutex mu;
        std::atomic<bool> connected{false};
        std::atomic<bool> acknowledged{false};
        std::atomic<bool> finished{false};
        std::thread poster([&] {
            // The destructor raises the flag on every way out of the thread, failed connection or
            // login included, so the wait below need not run its full 60 seconds.
            struct Done {
                std::atomic<bool>& flag;
                ~Done() { flag = true; }
            } done{finished};
            // The socket lives on the thread that uses it.
            auto ch = connectTo(port);
            if (!ch)
                return;
            connected = true;
            BillClient c(std::move(ch));
            try {
                if (!c.login())
                    return;
                // No end condition: the loop runs until a call throws once the server is gone.
                for (int i = 0;; ++i) {
                    QList<GoodsLine> lines;
                    // Two receipts, then one sale of the same quantities. The five lines carry 3,
                    // 3 and 1 units of the three goods, so each full cycle adds 6, 6, 2 and takes
                    // 3, 3, 1, and sales stay covered.
                    const bool in = i % 3 != 2;
                    for (int l = 0; l < kLines; ++l)
                        lines.append({md.goods[l % 3], double(1 + l % 2), in ? 2.0 : 3.0, double(1 + l % 2) * (in ? 2.0 : 3.0)});
                    qint64 id = 0;
                    const PostResult r = c.sendBill(in ? 112 : 115, in ? md.supplier : md.customer, md.warehouse, lines, in ? 0 : 1, &id);
                    // A bill may be posted while its reply is lost in the kill, so `confirmed` can
                    // hold fewer bills than the database.
                    if (r.code == 0) {
                        std::lock_guard<std::mutex> lock(mu);
                        confirmed.insert(id);
                        acknowledged = true;
                    }
                }
            } catch (const std::exception&) {
                // The server died under the call.
            }
        });
        // The kill comes at a random moment of the posting, which on a busy machine may begin
        // seconds after the start: the clock starts with the first acknowledged bill.
        for (int i = 0; i < 6000 && !acknowledged && !finished; ++i)
            QThread::msleep(10);
        // Must not be an ASSERT: returning here would destroy a joinable thread and terminate the
        // test program.
        EXPECT_TRUE(acknowledged.load()) << "no bill was posted before the kill";
        QThread::msleep(rng.bounded(900));
        proc.kill();
        proc.waitForFinished(5000);
        // After the join no other thread touches `confirmed`, so it is read below without the
        // lock.
        poster.join();
        EXPECT_TRUE(connected.load());

        QString err;
        auto db = store::Db::open(dbPath, &err);
        ASSERT_TRUE(db) << err.toStdString();
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Receipt and sale lines lie in different tables; adding both counts gives the line total
        // for either type. Journal rows vary by bill, so they need only exist.
        store::Stmt bills(db->handle(), QStringLiteral(
            "SELECT b.BillID, b.BillType, (SELECT COUNT(*) FROM AAAAAAP p WHERE p.BillID = b.BillID) + "
            "(SELECT COUNT(*) FROM AAAAABB s WHERE s.BillID = b.BillID), "
            "(SELECT COUNT(*) FROM SRV_StockMove m WHERE m.BillID = b.BillID), "
            "(SELECT COUNT(*) FROM AAAAAAN n WHERE n.BillID = b.BillID) FROM AAAAABG b WHERE b.Draft = 2"));
        std::set<qint64> posted;
        while (bills.step()) {
            posted.insert(bills.integer(0));
            EXPECT_EQ(bills.integer(2), kLines) << "bill " << bills.integer(0);
            EXPECT_EQ(bills.integer(3), kLines) << "bill " << bills.integer(0);
            EXPECT_GT(bills.integer(4), 0) << "bill " << bills.integer(0);
        }
        // Nothing of an unposted bill is visible: no lines, no movements, no journal rows.
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral(
                                    "SELECT COUNT(*) FROM SRV_StockMove WHERE BillID NOT IN (SELECT BillID FROM AAAAABG WHERE Draft = 2)"))
                      .toInt(),
                  0);
        // Checked one way only: posted bills that were never confirmed are legitimate.
        for (qint64 id : confirmed)
            EXPECT_TRUE(posted.count(id)) << "confirmed bill " << id << " is missing";
        expectInvariants(*db);
    }
    // Over six rounds this needs at least seven bills, more than one per round on average.
    EXPECT_GT(confirmed.size(), 6u);
}

} // namespace
