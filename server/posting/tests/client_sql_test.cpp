// The books seen through the wire after a purchase and a sale: every direct write of stock, lots,
// journal, balances, cards, passwords, rights and parameters that a client sends as SQL (1223,
// ExecuteSQL, a dataset's command) is refused and changes nothing; the client's own writes,
// reads of the catalogue and of its card views still answer.
#include "PostingFixture.h"
#include "Ledger.h"

#include "server/core/LoginThrottle.h"
#include "server/store/Password.h"
#include "server/tests/DataFolder.h"

#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace posttest;

namespace {

// SetUp leaves the books in a known state that the tests compare against. Statements go in the way
// a client sends them, through a BillClient, while the state is read directly from the database,
// past the checks under test.
class ClientSql : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(2);
        if (HasFatalFailure())
            return;
        // The purchase has to come first, as the sale takes its 4 pieces from it. After both, 6
        // pieces are in stock, the supplier is owed 50 and the customer owes 36 - 20 = 16.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 9, 36}}, 20).code, 0);
        db->exec(QStringLiteral("INSERT INTO AAAAACW (CardID, CardNo, PassWord, BalanceMoney) VALUES (5, 'V5', '%1', 30)")
                     .arg(store::hashPassword(QStringLiteral("1234"))));
    }

    // Everything a refused statement must leave as it was.
    QString books()
    {
        // Each query gives one value, and joined they make one string to take before a statement
        // and compare after it. A change to a table or column without a query here goes unseen.
        QStringList parts;
        for (const char* sql : {"SELECT IFNULL(SUM(Quantity), 0) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAEY",
                                "SELECT COUNT(*) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAAN",
                                "SELECT COUNT(*) FROM SRV_StockMove",
                                "SELECT GROUP_CONCAT(ReceiveSumTo || ':' || PayableSumTo) FROM AAAAABW",
                                "SELECT GROUP_CONCAT(SelfID || ':' || ReceiveSumTo || ':' || PayableSumTo) FROM AAAAABY",
                                "SELECT GROUP_CONCAT(SelfID || ':' || SumTo) FROM AAAAAAC WHERE SumTo <> 0",
                                "SELECT BalanceMoney || '/' || PassWord FROM AAAAACW",
                                "SELECT GROUP_CONCAT(Draft) FROM AAAAABG",
                                "SELECT SubValue FROM AAAAAFH WHERE SubName = 'INIOVER'",
                                "SELECT \"Limit\" FROM AAAAACV WHERE PersonID = '00000'"})
            parts << store::scalar(db->handle(), QString::fromLatin1(sql)).toString();
        return parts.join(u'|');
    }

    // 1223 and ExecuteSQL: the result code; a dataset's command: 0, or -1 for its error reply.
    qint64 prepareSql(BillClient& c, const QString& sql) { return c.call(1223, {sql, 0}).last().toLongLong(); }
    qint64 executeSql(BillClient& c, const QString& sql)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QStringLiteral("ExecuteSQL");
        q.args = {sql, 0};
        const wire::Reply r = c.channel().call(q);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.value(1).toLongLong();
    }
    qint64 datasetCommand(BillClient& c, const QString& sql)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Execute;
        q.provider = QStringLiteral("QueryProvider2");
        q.command = sql;
        return c.channel().call(q).error.isEmpty() ? 0 : -1;
    }
    // Reads the rows of the SELECT that the same client last prepared with prepareSql, so call it
    // right after that one. A reply with no packet becomes an empty packet with no rows.
    wire::Packet pulled(BillClient& c)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider2");
        const wire::Reply r = c.channel().call(q);
        return r.packet.value_or(wire::Packet{});
    }

    // Adds an operator straight to the database and logs it in on a session of its own. Right f is
    // the character at position f * 7 of an 8000-character text: 576 sets position 4032, and f
    // must stay below 1143.
    std::unique_ptr<BillClient> clerk(const QString& who, const QList<int>& rights)
    {
        QString text(8000, QLatin1Char('0'));
        for (int f : rights)
            text[f * 7] = QLatin1Char('1');
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({who, store::hashPassword(QStringLiteral("pw")), text});
        op.step();
        auto c = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        EXPECT_TRUE(c->login(who, QStringLiteral("pw")));
        return c;
    }
};

TEST_F(ClientSql, DirectWritesOfTheBooksAreRefusedOnEveryPath)
{
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 6);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 16);
    EXPECT_DOUBLE_EQ(payable(*db, md.supplier), 50);
    const QString before = books();
    // The last entry puts a stock update on a new line after a name change, with no semicolon
    // between them. A name change alone is accepted further down, so the refusal has to come from
    // the second statement, and a check of how the text begins would not be enough.
    const char* const writes[] = {
        "UPDATE AAAAAEY SET Quantity = Quantity + 1",
        "UPDATE AAAAAEY SET SumTo = 0 WHERE WareID <> ''",
        "INSERT INTO AAAAAEY (WareID, StockID, CompanyID, Quantity, SumTo) SELECT WareID, StockID, CompanyID, 5, 25 FROM AAAAAEY",
        "DELETE FROM AAAAAEY",
        "UPDATE AAAAABW SET PayableSumTo = 0, ReceiveSumTo = 0",
        "UPDATE AAAAABY SET ReceiveSumTo = 0 WHERE SelfID <> ''",
        "UPDATE AAAAAAN SET SumTo = SumTo * 2",
        "DELETE FROM AAAAAAN",
        "UPDATE AAAAAAC SET SumTo = 0",
        "DELETE FROM SRV_StockMove",
        "UPDATE AAAAABG SET Draft = 1",
        "UPDATE AAAAACW SET PassWord = '' WHERE CardNo = 'V5'",
        "UPDATE AAAAACV SET PassWord = '', \"Limit\" = '' WHERE PersonID = '00000'",
        "UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'",
        "UPDATE AAAAABY SET LongName = 'x' WHERE SelfID <> ''\r\nUPDATE AAAAAEY SET Quantity = 0",
    };
    for (const char* w : writes) {
        const QString sql = QString::fromUtf8(w);
        EXPECT_EQ(prepareSql(*client, sql), -1) << w;
        EXPECT_EQ(executeSql(*client, sql), -1) << w;
        EXPECT_EQ(datasetCommand(*client, sql), -1) << w;
        EXPECT_EQ(books(), before) << w;
    }
    // the stored value written before a post is taken and dropped
    EXPECT_EQ(prepareSql(*client, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 999 WHERE CardNo = 'V5'")), 0);
    // Code 0 alone does not tell that the write was dropped. The books string holds the card's
    // balance, so 999 in place of 30 would show here.
    EXPECT_EQ(books(), before);
    EXPECT_DOUBLE_EQ(stockOf(*db, md.goods[0], md.warehouse).qty, 6);
    EXPECT_DOUBLE_EQ(receivable(*db, md.customer), 16);
    EXPECT_DOUBLE_EQ(payable(*db, md.supplier), 50);
    expectInvariants(*db);

    // the client's own writes still go through
    EXPECT_EQ(prepareSql(*client, QStringLiteral("UPDATE AAAAABG SET PrintCount = 1 WHERE BillType = 115")), 0);
    EXPECT_EQ(prepareSql(*client, QStringLiteral("UPDATE AAAAABY SET LongName = '客户丙' WHERE SelfID = '%1'").arg(md.customer)), 0);
    EXPECT_EQ(executeSql(*client, QStringLiteral("UPDATE AAAAAFT SET Bopomofo = 'SP' WHERE SelfID = '%1'").arg(md.goods[0])), 0);
}

TEST_F(ClientSql, ServerTablesAndPasswordsAreNotReadAndTheCatalogueAndCardsAre)
{
    EXPECT_EQ(prepareSql(*client, QStringLiteral("SELECT * FROM SRV_StockMove")), -1);
    // dbstat and sqlite_stmt are virtual tables of SQLite itself, on page use and on prepared
    // statements, so a list of the program's own tables would not cover them.
    EXPECT_EQ(prepareSql(*client, QStringLiteral("SELECT SUM(pgsize) FROM dbstat")), -1);
    EXPECT_EQ(prepareSql(*client, QStringLiteral("SELECT sql FROM sqlite_stmt")), -1);

    // the card row as the bill window loads it: every column but the password's
    ASSERT_EQ(prepareSql(*client, QStringLiteral("SELECT A.* FROM AAAACBD A WHERE RTRIM(A.CardNO) = 'V5' AND A.CardID IN "
                                                 "(SELECT CardID FROM AAAACHV('00000'))")),
              0);
    const wire::Packet card = pulled(*client);
    ASSERT_EQ(card.rows.size(), 1);
    // The column must be present and empty. Without this flag the loop would also pass if the
    // column were missing, as the check inside would then not run.
    bool sawPassword = false;
    for (int i = 0; i < card.fields.size(); ++i) {
        if (card.fields[i].name.compare(QLatin1String("PassWord"), Qt::CaseInsensitive) == 0) {
            sawPassword = true;
            EXPECT_TRUE(card.rows[0][i].isNull() || card.rows[0][i].toString().isEmpty());
        }
        if (card.fields[i].name == QLatin1String("BalanceMoney"))
            EXPECT_DOUBLE_EQ(card.rows[0][i].toDouble(), 30);
    }
    EXPECT_TRUE(sawPassword);
    ASSERT_EQ(prepareSql(*client, QStringLiteral("SELECT PassWord FROM AAAAACV")), 0);
    // Reading the column is accepted, but its values must come back NULL. The loop binds to a
    // member of the returned packet, which keeps the whole packet alive until the loop ends.
    for (const auto& row : pulled(*client).rows)
        EXPECT_TRUE(row[0].isNull());
    // the password is still checked on the server
    wire::Request check;
    check.kind = wire::Request::Kind::CallByName;
    check.name = QStringLiteral("SrvCheckMemberCardPassword");
    check.args = {QStringLiteral("V5"), QStringLiteral("1234"), 0};
    EXPECT_EQ(client->channel().call(check).args.last().toLongLong(), 0);
    {
        // Guessing a card's password locks the card, and only the card: its operator still logs in.
        server::LoginLimits limits;
        // The limits are low so that three wrong guesses reach the lock with delays of 10 to 20
        // ms. The lock of 60 seconds outlasts the checks that follow.
        limits.freeFailures = 1;
        limits.firstDelayMs = 10;
        limits.maxDelayMs = 20;
        limits.operatorLockAfter = 3;
        limits.lockSeconds = 60;
        server::setLoginLimits(limits);
        // The limits are set for the process, not for this fixture's server, so they and the
        // counted failures are reset when the block ends. The object lives until after the clerk's
        // login, which thus runs while the card is locked.
        struct Restore {
            ~Restore()
            {
                server::setLoginLimits({});
                server::resetLoginThrottle();
            }
        } restore;
        wire::Request guess = check;
        for (int i = 0; i < 3; ++i) {
            guess.args = {QStringLiteral("V5"), QStringLiteral("guess%1").arg(i), 0};
            EXPECT_EQ(client->channel().call(guess).args.last().toLongLong(), -1);
        }
        EXPECT_EQ(client->channel().call(check).args.last().toLongLong(), -1) << "the card is locked";
        EXPECT_NE(clerk(QStringLiteral("00042"), {}), nullptr);
    }

    // the master catalogue answers the account set's caption
    ASSERT_EQ(prepareSql(*client, QStringLiteral("Select DBCaption From Master.dbo.TovraDataBaseQX where [DBName]= '%1'").arg(kSet)), 0);
    const wire::Packet caption = pulled(*client);
    ASSERT_EQ(caption.rows.size(), 1);
    EXPECT_EQ(caption.rows[0][0].toString(), kSet);
    EXPECT_EQ(prepareSql(*client, QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET DBName = 'x'")), -1);
    // the caption of the set the session works in changes, that of another set does not
    QString err;
    ASSERT_TRUE(server->createAccountSet(QStringLiteral("other"), QStringLiteral("别的"), &err)) << err.toStdString();
    const QString rename = QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET DBCaption='老王''s汽修厂' where [DBName]= '%1'");
    // The same statement is refused for the other set and accepted for the session's own. Without
    // a WHERE it would reach both sets, so that form is refused too.
    EXPECT_EQ(prepareSql(*client, rename.arg(QStringLiteral("other"))), -1);
    EXPECT_EQ(prepareSql(*client, QStringLiteral("UPDATE Master.dbo.TovraDataBaseQX SET DBCaption = 'x'")), -1);
    EXPECT_EQ(prepareSql(*client, rename.arg(kSet)), 0);
    ASSERT_EQ(prepareSql(*client, QStringLiteral("SELECT DBName, DBCaption FROM Master.dbo.TovraDataBaseQX ORDER BY DBName")), 0);
    const wire::Packet captions = pulled(*client);
    // The sort by name puts kSet in the first row and the other set in the second; a new value of
    // kSet could swap them.
    ASSERT_EQ(captions.rows.size(), 2);
    EXPECT_EQ(captions.rows[0][1].toString(), QStringLiteral("老王's汽修厂"));
    EXPECT_EQ(captions.rows[1][1].toString(), QStringLiteral("别的"));
}

TEST_F(ClientSql, OptionsThatNeedTheSettingsRightNeedItInClientSqlToo)
{
    const auto option90 = [&] { return num(*db, QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = 90")); };
    const double before = option90();
    // Writes the opposite of the present value, 1 for 0 and otherwise 0, so an accepted write
    // cannot go unnoticed.
    const QString set = QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE [Order] = 90").arg(before == 0 ? 1 : 0);
    auto plain = clerk(QStringLiteral("00041"), {});
    EXPECT_EQ(prepareSql(*plain, set), -1);
    EXPECT_EQ(option90(), before);
    // the parameter method refuses the plain operator; client SQL gives no way around it
    EXPECT_THROW(plain->call(1214, {QStringLiteral("INIOVER"), QStringLiteral("0"), QString(), 0}), wire::Error);
    EXPECT_EQ(prepareSql(*plain, QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")), -1);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'INIOVER'")).toString(),
              QStringLiteral("1"));

    // The statement is the same as the plain operator's and right 576 is what this operator has in
    // addition, so its success ties the refusal above to the missing right.
    auto settings = clerk(QStringLiteral("00042"), {576});
    EXPECT_EQ(prepareSql(*settings, set), 0);
    EXPECT_NE(option90(), before);
}

// A process that ends while sessions are open ends cleanly: the client with its in-process server
// (its sessions held by statics made before their first statement, as a benchmark's fixture), and
// the server stopped by a signal while a logged-in client stays connected.
// A workstation whose server and logged-in sessions are made before their first statement.
struct Workstation {
    // Members are destroyed in reverse order: the sessions close first, then the server goes, then
    // the folder with its data. Another order would take the server from under open sessions.
    QTemporaryDir tmp;
    std::unique_ptr<server::Server> srv;
    std::vector<std::unique_ptr<BillClient>> clients;

    // Runs in the child process of a death test, which reports to its parent by exit code, so a
    // failed step ends the process with a code of its own: 2 for the account set, 3 for a login.
    Workstation()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        QString err;
        if (!srv->createAccountSet(kSet, kSet, &err))
            std::exit(2);
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession())));
            if (!clients.back()->login())
                std::exit(3);
        }
    }
};

TEST(ExitWithSessionsOpen, InProcessClientEndsCleanly)
{
    // With this style the child starts the test program anew and runs this test in it, instead of
    // going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys statics but not locals, so w is static to have its sessions closed during
    // exit. Statics first built by the calls below are destroyed before w, which was finished
    // earlier, and closing the sessions has to cope with that. A crash or a code other than 0
    // fails the test.
    EXPECT_EXIT(
        {
            static Workstation w;
            for (auto& c : w.clients) {
                if (c->call(1223, {QStringLiteral("SELECT SelfID FROM AAAAABY"), 0}).last().toLongLong() != 0)
                    std::exit(4);
                // a bill number drawn and held by the session, given back when it closes
                c->call(1084, {kAdmin, kCompany, QStringLiteral("XS"), 2, 115, QString(), QString(), 0});
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ExitWithSessionsOpen, ServerStoppedBySignalEndsCleanly)
{
    server::setLogEnabled(false);
    QTemporaryDir tmp;
    const QString dataDir = tmp.filePath(QStringLiteral("data"));
    ASSERT_NO_FATAL_FAILURE(servertest::CreateSetFolder(dataDir, kSet));
    quint16 port = 0;
    {
        // Port 0 lets the system choose a free port. The probe closes at the end of the block, so
        // that the server can take that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // Declared after tmp, so on an early return the process is killed before its data folder is
    // removed.
    QProcess proc;
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(servertest::NuboServer(), {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(proc.waitForStarted(5000));
    std::unique_ptr<wire::TcpChannel> ch;
    // The server needs time before it listens, so the connection is tried up to 100 times with a
    // pause of 30 ms, about 3 seconds plus the attempts themselves.
    for (int i = 0; i < 100 && !ch; ++i) {
        auto c = std::make_unique<wire::TcpChannel>();
        if (c->open(QStringLiteral("127.0.0.1"), port, 1000))
            ch = std::move(c);
        else
            QThread::msleep(30);
    }
    ASSERT_TRUE(ch);
    ch->setTimeoutMs(5000);
    BillClient client(std::move(ch));
    ASSERT_TRUE(client.login());
    EXPECT_EQ(client.call(1223, {QStringLiteral("SELECT SelfID FROM AAAAABY"), 0}).last().toLongLong(), 0);
    // On Unix this sends SIGTERM. The client must still be connected here, as that is the case
    // under test, so keep it in scope past this call.
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(10000));
    // A process killed by the signal reports CrashExit, and its exit code then means nothing, so
    // the status is checked along with the code.
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}

} // namespace
