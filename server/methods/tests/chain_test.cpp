// Chain operation at the head office: the open lines of shop requests with the head office's
// stock and what assisted orders still bring, the marks a generated bill gets through client
// SQL, the register of shops, and the load of the shop bills in transit, which takes a batch
// once, whole or not at all.
#include "MethodsFixture.h"

#include "server/core/Server.h"
#include "server/posting/tests/BillClient.h"
#include "server/posting/tests/Ledger.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// These IDs also stand written out inside many SQL strings below, so a changed constant must be
// changed there too. The two goods share their first five digits, 00001, and the class case of the
// first test relies on that: a filter of 00001 must find both.
const QString kShop = QStringLiteral("0000400001");
const QString kShop2 = QStringLiteral("0000400002");
const QString kSupplier = QStringLiteral("0000200001");
const QString kOil = QStringLiteral("0000100001");
const QString kFilter = QStringLiteral("0000100002");

// A package's bytes with `sql` run on it, as a forger would change the file.
QByteArray changedPackage(const QByteArray& bytes, const QString& sql)
{
    // The work is done on a real file because SQLite opens it by name. The directory goes away
    // with `dir` at the return, so the result has to be read into memory before that. An empty
    // array stands for a failure at any step, and the caller asserts that it did not get one.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.db"));
    {
        QFile f(file);
        // The inner block ends the life of this QFile before SQLite opens the same path. Closing
        // flushes what Qt still buffers; without the block SQLite could meet a file that is cut
        // short.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
    }
    sqlite3* h = nullptr;
    // The statements run only when the open succeeded. They are not wrapped in a transaction here,
    // so each one in `sql` commits by itself unless the text says otherwise.
    const bool ok = sqlite3_open(file.toUtf8().constData(), &h) == SQLITE_OK
                    && sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The handle is closed whatever `ok` says, since sqlite3_open usually hands one out even when
    // it fails, and closing a null handle does nothing. It comes before the reading below, so that
    // no connection is left on the file when its bytes are taken.
    sqlite3_close(h);
    QFile f(file);
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Something at a loopback port where a shop looks for its head office's server: each request it
// reads goes to `answer`, with the connection to write to, on a thread of its own.
class FakeHead {
public:
    using Answer = std::function<void(const wire::Request&, QTcpSocket&, const std::atomic<bool>& stop)>;
    // Starts the thread and returns only when the port is known, so a test can call port()
    // straight after the construction. One thread serves one connection at a time, and within it
    // one request after the other.
    explicit FakeHead(Answer answer) : m_answer(std::move(answer))
    {
        // A local flag is enough although the thread holds a reference to it: the thread touches
        // it once, and the constructor does not leave before it has seen that write. The thread
        // must not use it later, when the constructor's frame is gone.
        std::atomic<bool> listening{false};
        m_thread = std::thread([this, &listening] {
            // The QTcpServer is created inside the thread because Qt's socket objects belong to
            // the thread that makes them. Everything about the connection, the answer included,
            // therefore runs here and not in the test's thread.
            QTcpServer server;
            // Port 0 asks the system for any free port, so several of these and real servers can
            // run side by side. The port is stored before `listening` is set, which is what lets
            // the constructor's wait cover it; it stays 0 when listening failed.
            m_port = server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
            listening = true;
            // This thread runs no event loop, so it polls with waits of 50 ms. That is also about
            // how long the destructor waits for an idle thread to notice m_stop.
            while (!m_stop) {
                if (!server.waitForNewConnection(50))
                    continue;
                // The socket and its frame reader live for one connection. A fresh reader for each
                // keeps a half-received frame of a connection that broke off from being joined to
                // the bytes of the next one.
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                wire::FrameReader reader;
                while (!m_stop && socket->state() == QAbstractSocket::ConnectedState) {
                    QByteArray payload;
                    // Frames already buffered are answered before the socket is read again, hence
                    // the `continue`. If two requests arrived in one read and the loop went to
                    // wait first, the second would lie there until more bytes came.
                    if (reader.next(&payload) == wire::FrameReader::Status::Frame) {
                        // The answer runs to its end before anything else is read. One that loops
                        // must watch the stop flag it is handed, or the join in the destructor
                        // would never come back.
                        m_answer(wire::Request::decode(payload), *socket, m_stop);
                        continue;
                    }
                    if (socket->waitForReadyRead(50))
                        reader.append(socket->readAll());
                }
            }
        });
        while (!listening)
            std::this_thread::yield();
    }
    ~FakeHead()
    {
        // The flag must be set before the join, as both loops of the thread end on it. Joining
        // here, in the destructor's body, also means that the thread has ended before the members
        // it uses are destroyed.
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port; }

    // A reply of `args` to `q`, as a nubo-server writes it.
    static void reply(QTcpSocket& socket, const wire::Request& q, const QVariantList& args)
    {
        // The reply repeats the request's id, so that the caller can match the two, and carries
        // the complete argument list, in which the results stand at the places the method gives
        // them.
        wire::Reply r;
        r.id = q.id;
        r.hasArgs = true;
        r.args = args;
        socket.write(wire::frame(r.encode()));
        // write() only queues the bytes, and with no event loop in this thread nothing would send
        // them. The loop pushes them out and gives up when a wait of a second brings no progress
        // or the connection fails.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
        }
    }
    // A head office's server that takes any login and answers its package with `package`.
    static Answer sending(const QByteArray& package)
    {
        // The package is captured by value because the answer outlives the call that made it. Each
        // request gets its own arguments back with 0 as the last, which a caller reads as success;
        // so any password is accepted. The request must bring at least one argument, and the
        // export at least twelve, because place 11 takes the package.
        return [package](const wire::Request& q, QTcpSocket& socket, const std::atomic<bool>&) {
            QVariantList args = q.args;
            if (q.name == QLatin1String("SrvExportShopPackage"))
                args[11] = package;
            args.last() = 0;
            reply(socket, q, args);
        };
    }

private:
    Answer m_answer;
    // Shared by three places: the destructor sets it, the thread's loops read it, and each answer
    // gets it by reference to end its own loops. It is atomic because the writer and the readers
    // are on different threads.
    std::atomic<bool> m_stop{false};
    std::atomic<quint16> m_port{0};
    std::thread m_thread;
};

// The resident memory of this process and the most it held since the last reset, in KiB.
qint64 statusKiB(const char* field)
{
    // Reads Linux's own account of the process. For "VmRSS:" a line such as "VmRSS:   20480 kB"
    // loses its label, is trimmed to "20480 kB", split at the blank and gives 20480. The label is
    // passed with its colon, or the colon would be left before the number.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    // Reached when no line begins with the label. The -1 is the same as for a file that cannot be
    // opened, and no real size is negative.
    return -1;
}
// False where the system does not let the peak be reset.
bool resetPeakMemory()
{
    // Writing 5 here makes Linux start VmHWM again from the present resident size. Without it the
    // peak of an earlier test or case would be measured in place of the call at hand.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The set every test starts with plays the head office; one test turns this round and lets it be
// the shop of a second server. Tests act through the wire methods and then read the tables
// directly, so a method that reports success without storing, or stores in spite of a refusal, is
// noticed. Tests that need a shop's own set add it with openShopSet.
class ChainMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. The wrapper makes SetUp stop as
        // well, so that the inserts below do not run against a server that never started.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("chain")));
        admin = login(QStringLiteral("00000"), QString());
        // The two goods differ on purpose: the oil has a supplier and a purchase price of 8, the
        // filter has neither, which the price and supplier cases below use. The stock is 4 oil
        // worth 32 in 00001. The first shop has the stock 00002 on its row, the second none.
        ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, StockID, NodeSum) VALUES "
            "('0000400001', '00000', 'MD1', '东门店', 4, '00002', 0), ('0000400002', '00000', 'MD2', '西门店', 5, '', 0), "
            "('0000200001', '00000', 'GY1', '恒通配件', 2, '', 0);"
            "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName) VALUES ('00001', '00000', 'K1', '总仓'), "
            "('00002', '00000', 'K2', '东门店仓');"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, ClientID, IntoPrice, AllotPrice) VALUES "
            "('0000100001', '00000', 'P1', '机油', 0, '0000200001', 8, 9), ('0000100002', '00000', 'P2', '滤芯', 0, '', 0, 4);"
            "INSERT INTO AAAAAEY (WareID, StockID, CompanyID, Quantity, SumTo, Price) VALUES ('0000100001', '00001', '00001', 4, 32, 8);")));
    }

    void exec(const QString& sql)
    {
        // ASSERT needs a function returning void, and its failure ends this helper alone. A test
        // whose next steps depend on the rows wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(db->exec(sql)) << sql.toStdString();
    }

    // An order of `type` stored as the order window stores it: master, lines, end of the store.
    qint64 storeOrder(int type, const QString& partner, const QList<QPair<QString, double>>& lines, const QString& date = QStringLiteral("2026-12-10"),
                      int allot = 0, qint64 sourceBill = 0, const QList<qint64>& sourceLines = {})
    {
        // The method takes its arguments by position, so the list is filled with zeros first and
        // only the places that matter are set. The type stands at 6 and the partner at both 9 and
        // 10.
        QVariantList m(60, 0);
        m[0] = QString();
        m[1] = QStringLiteral("00001");
        m[3] = date;
        m[4] = QStringLiteral("QH-%1").arg(type);
        m[6] = type;
        m[9] = partner;
        m[10] = partner;
        m[12] = QStringLiteral("00001");
        m[14] = QStringLiteral("0");
        m[19] = 0;
        m[20] = QStringLiteral("F");
        m[46] = 1;
        // The answer's code is the new order's ID, which each line below carries at place 2.
        // EXPECT is used throughout this function because ASSERT does not compile in one that
        // returns a value; after a failure it therefore goes on.
        const qint64 id = code(call(*admin, 1006, m));
        EXPECT_GT(id, 0);
        for (int i = 0; i < lines.size(); ++i) {
            // Each line has the goods at 8, the quantity at 11 and the price 5 at 15 and 20, with
            // the amount at 21. Six oil make 30. The price differs from the oil's purchase price
            // of 8, so a test can tell which of the two a result shows.
            QVariantList l(72, 0);
            l[0] = QString();
            l[1] = QStringLiteral("00001");
            l[2] = id;
            l[3] = QStringLiteral("0000100001");
            l[4] = partner;
            l[6] = QStringLiteral("00001");
            l[8] = lines[i].first;
            l[11] = lines[i].second;
            l[14] = 1;
            l[15] = 5.0;
            l[19] = -9999;
            l[20] = 5.0;
            l[21] = lines[i].second * 5;
            l[29] = date;
            l[30] = 1001;
            l[35] = QString();
            l[36] = 7;
            l[37] = type;
            l[41] = 1.0;
            // With a source, line i of the new order names the request, type 221, and line i of
            // `sourceLines`. This tie is what makes the analysis count the order against the
            // request line. A list shorter than the lines gives 0 for the rest, as value() returns
            // a default.
            if (sourceBill) {
                l[45] = 221;
                l[46] = sourceBill;
                l[47] = sourceLines.value(i);
            }
            // The last two places are sent as nulls and not as the zeros the list was filled with.
            l[70] = QVariant();
            l[71] = QVariant();
            EXPECT_EQ(code(call(*admin, 1007, l)), 0);
        }
        EXPECT_EQ(code(call(*admin, 30571, {QString(), QStringLiteral("00001"), id, 1, 0})), 0);
        // The marks go through method 1223, the way a client sends SQL, and not straight into
        // `db`. The statement must therefore be one the server's check of client SQL lets pass.
        if (allot)
            EXPECT_EQ(code(call(*admin, 1223, {QStringLiteral("UPDATE AAAAABJ SET AllotFlag = 1, ToShopID = '%1', CanEditGrid = -1, "
                                                              "CanEditQty = -1 WHERE BillID = %2").arg(partner).arg(id), 0})),
                      0);
        return id;
    }

    Rows analysis(int kind, const QString& shop = QString(), const QString& goods = QString(), const QString& from = QStringLiteral("2026-12-01"))
    {
        // The kind picks the orders: 0 takes the shops' requests, 2 the customers' orders. The
        // range ends on 2026-12-31 and starts by default on the first of that month, while
        // storeOrder dates an order the 10th, so a `from` of the 11th leaves it out. The rows are
        // then fetched on the same channel.
        return withRows(*admin, call(*admin, 1315, {QString(), QStringLiteral("00001"), kind, QString(), from, QStringLiteral("2026-12-31"),
                                                    shop, QString(), QString(), goods, 0}),
                        QStringLiteral("QueryProvider"));
    }

    qint64 shops(int op, const QString& name, const QString& id, wire::Channel* ch = nullptr)
    {
        // The operation is the third argument: 1 lists the register, 2 adds a shop for the partner
        // `id`, 3 takes it out. What comes back is the result code, not rows, so the tests that
        // list the shops call the method themselves.
        return code(call(ch ? *ch : *admin, 1014, {QString(), QString(), op, name, id, QStringLiteral("00000"), QString(), 0}));
    }

    // A shop bill in transit: its master and lines as a shop's send leaves them.
    void inTransit(qint64 shopBill, int type, const QString& shop, const QList<QPair<QString, double>>& lines)
    {
        // Writes the exchange tables directly and so passes by every check a real send or package
        // import makes. That lets tests place unknown goods or a shop that is not registered
        // there. The shop is both partner and sender, and bill 81 gets the number MD-81.
        exec(QStringLiteral("INSERT INTO AAAAABM (BillID, BillType, Number, Date, ClientID, StockID, ShopID, summary) "
                            "VALUES (%1, %2, 'MD-%1', '2026-12-11', '%3', '00002', '%3', '门店单据')")
                 .arg(shopBill)
                 .arg(type)
                 .arg(shop));
        // Lines are numbered from 1 and priced at 10, so 2 oil and 3 filters make 20 and 30, in
        // all 50, the total the load test looks for.
        for (int i = 0; i < lines.size(); ++i)
            exec(QStringLiteral("INSERT INTO AAAAABF (ShopID, BillID, BillDetailID, WareID, StockID, Quantity, Price, SumTo) "
                                "VALUES ('%6', %1, %2, '%3', '00002', %4, 10, %5)")
                     .arg(shopBill)
                     .arg(i + 1)
                     .arg(lines[i].first)
                     .arg(lines[i].second)
                     .arg(lines[i].second * 10)
                     .arg(shop));
    }

    // A NULL result, such as MAX over no rows, comes back as 0, since that is what an empty
    // QVariant converts to.
    qint64 countOf(const QString& sql) { return scalar(sql).toLongLong(); }

    // A shop's own account set beside the head office's, with its administrator logged in.
    void openShopSet()
    {
        QString err;
        ASSERT_TRUE(server->createAccountSet(QStringLiteral("shop"), QStringLiteral("门店"), &err)) << err.toStdString();
        // A second, direct connection to the file the server has just made. Tests prepare and read
        // the shop through it, and since it is not the server's session it sees only what has been
        // committed.
        shopSet = store::Db::open(tmp.filePath(QStringLiteral("data/shop.db")), &err);
        ASSERT_TRUE(shopSet);
        // The shop's administrator is an employee of the shop.
        ASSERT_TRUE(shopSet->exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '0000400001' WHERE SelfID = '00000'")));
        // login() opens the set named in accountSet, so the name is changed for one login and put
        // back. Whoever adds a step between the two must not return early, or the rest of the test
        // would log in to the shop in place of the head office.
        const QString head = accountSet;
        accountSet = QStringLiteral("shop");
        shopAdmin = login(QStringLiteral("00000"), QString());
        accountSet = head;
    }
    std::unique_ptr<store::Db> shopSet;
    std::unique_ptr<wire::Channel> shopAdmin;

    // The shop opens its books and posts each receipt draft (224) as the draft list posts it;
    // there must be `expected` of them.
    void postShopReceipts(int expected)
    {
        // Opening the books comes first, because the receipts below are to be posted. The year is
        // today's, with its first of January as the start.
        ASSERT_EQ(code(call(*shopAdmin, 1035, {QString(), QStringLiteral("00001"), QDate::currentDate().year(),
                                               QStringLiteral("%1-01-01").arg(QDate::currentDate().year()), 1, 0})),
                  0);
        const QString head = accountSet;
        accountSet = QStringLiteral("shop");
        // A session of its own in the shop's set, made with the same change and return of
        // accountSet as in openShopSet. BillClient takes the channel over.
        posttest::BillClient shopBills(login(QStringLiteral("00000"), QString()));
        accountSet = head;
        // The IDs are collected first and the statement ends with its block. Posting while it was
        // still stepping would change the very table it reads, and keep a read open against the
        // server's writes.
        QList<qint64> ids;
        {
            store::Stmt drafts(shopSet->handle(), QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 224 AND Draft = 1 ORDER BY BillID"));
            while (drafts.step())
                ids << drafts.integer(0);
        }
        // The exact number catches both a delivery that did not arrive and one that arrived twice,
        // before any posting could blur the picture.
        ASSERT_EQ(ids.size(), expected);
        for (qint64 id : ids) {
            // Method 1021 makes a staged copy of the draft and returns its ID as the last
            // argument. It is this copy that is posted, not the draft's own ID; a failed copy
            // gives no positive ID and ends the loop.
            const qint64 staged =
                shopBills.call(1021, {posttest::kAdmin, QStringLiteral("00001"), id, -99, QString(), QString(), 0}).last().toLongLong();
            ASSERT_GT(staged, 0);
            const posttest::PostResult r = shopBills.post(staged, 224);
            ASSERT_EQ(r.code, 0) << r.goods.toStdString();
        }
    }

    // The live link of a shop to the head office's set `set` under the head office's `login`.
    static wire::Reply conveyAs(wire::Channel& ch, int kind, const QString& set, const QString& login, const QString& password,
                                const QStringList& tables, const QString& shopName = QString(), const QString& uuid = QString())
    {
        // The kind stands at place 2: 1 brings master data and deliveries in, 2 the employees and
        // operators, 3 sends the shop's bills out. On return place 13 names the step that failed
        // and the last one holds the code. The call for another server has an address and a port
        // before these, which moves the step's name to 15.
        return named(ch, QStringLiteral("SrvShopConvey"),
                     {QString(), QStringLiteral("00001"), kind, set, login, password, tables, QStringLiteral("2026-12-01"),
                      QStringLiteral("2026-12-31"), 1, kShop, shopName, uuid, QString(), 0});
    }

    // An operator of the head office's set with a password and rights there.
    void headOperator(const QString& id, const QString& password, const QList<QPair<int, int>>& rights, const QString& shop = QString())
    {
        // An operator is two rows under one ID: the employee and the login with its rights. The
        // password is stored hashed, as the server compares it. The four texts are put in by one
        // arg() call, so a percent sign inside one of them is not taken for a placeholder. An
        // empty shop makes an employee of no shop.
        exec(QStringLiteral("INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, ClientID) VALUES ('%1', '00000', 'E%1', '职员%1', '%2');"
                            "INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('%1', '%3', '%4');")
                 .arg(id, shop, store::hashPassword(password), methodtest::rightsText(rights)));
    }
    QVariant shopScalar(const QString& sql) { return store::scalar(shopSet->handle(), sql); }

    // The result of a login to the account set worked in.
    qint64 loginCode(const QString& user, const QString& password)
    {
        // Walks through a whole login on a session that is dropped afterwards, in the order
        // connect, choose the set, log in. A test that wants the shop's set must have changed
        // accountSet before. The -999 keeps a reply without a result from passing for 0, which
        // means success.
        wire::InProcessChannel ch(server->openInProcessSession());
        named(ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0});
        named(ch, QStringLiteral("ChangeDataBase"), {accountSet, QString(), QString(), 0});
        return named(ch, QStringLiteral("LoginOperator"), {user, password, 0}).args.value(2, -999).toLongLong();
    }
};

// Follows one request line by its numbers. The shop asks for 6 oil, the head office has 4 and an
// unrelated purchase order brings 2; later an assisted order for 4, made from the line, is set
// against it. The filters are tried on these same orders at the end.
TEST_F(ChainMethods, RequestLinesCarryStockOnRoadAndWhatIsOpen)
{
    const qint64 ask = storeOrder(221, kShop, {{kOil, 6}, {kFilter, 3}});
    storeOrder(111, kSupplier, {{kOil, 2}}); // an open purchase order brings 2 oil
    Rows r = analysis(0);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2);
    const QVariantMap oil = r.rows[0];
    EXPECT_EQ(oil.value(QStringLiteral("WareName")).toString(), QStringLiteral("机油"));
    EXPECT_EQ(oil.value(QStringLiteral("ShopName")).toString(), QStringLiteral("东门店"));
    EXPECT_EQ(oil.value(QStringLiteral("ShopID")).toString(), kShop);
    EXPECT_EQ(oil.value(QStringLiteral("ClientName")).toString(), QStringLiteral("恒通配件"));
    EXPECT_EQ(oil.value(QStringLiteral("ClientID")).toString(), kSupplier);
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("Quantity")).toDouble(), 6);
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("StockQuantity")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("OnRoadQuantity")).toDouble(), 2);
    // Still the full 6, although 2 are on the road: an open purchase that was not made from this
    // line does not serve it. Only the tied order further down lowers the balance.
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("BalanceQuantity")).toDouble(), 6);
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("Price")).toDouble(), 8) << "the goods' purchase price";
    EXPECT_DOUBLE_EQ(oil.value(QStringLiteral("AskPrice")).toDouble(), 5) << "the price the shop asked at";
    EXPECT_EQ(oil.value(QStringLiteral("BillID")).toLongLong(), ask);
    EXPECT_EQ(oil.value(QStringLiteral("BillType")).toInt(), 221);
    // The filter's purchase price is 0 in the fixture's row, and 0 counts as having none, so the
    // column falls back to the 5 the shop asked at.
    EXPECT_DOUBLE_EQ(r.rows[1].value(QStringLiteral("Price")).toDouble(), 5) << "no purchase price: the asked price";

    // An assisted order made from the oil line leaves only what it does not bring open.
    const qint64 line = r.rows[0].value(QStringLiteral("BillDetailID")).toLongLong();
    // The same call as the purchase order above, but with the request and its line as the source
    // and with the assisted mark. The analysis now shows 4 in transfer and 6 - 4 = 2 open.
    storeOrder(111, kSupplier, {{kOil, 4}}, QStringLiteral("2026-12-12"), 1, ask, {line});
    r = analysis(0);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("TransQuantity")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(r.rows[0].value(QStringLiteral("BalanceQuantity")).toDouble(), 2);

    // Each case changes one filter and leaves the others wide, so a wrong count points to that
    // filter. An empty text means no limit, 00000 as the shop means every shop, and 00001 as the
    // goods is the class both goods lie in.
    struct Narrowed {
        const char* name;
        QString shop, goods, from;
        int rows;
    } cases[] = {{"another shop", kShop2, QString(), QStringLiteral("2026-12-01"), 0},
                 {"the root is every shop", QStringLiteral("00000"), QString(), QStringLiteral("2026-12-01"), 2},
                 {"one goods", QString(), kFilter, QStringLiteral("2026-12-01"), 1},
                 {"a goods class", QString(), QStringLiteral("00001"), QStringLiteral("2026-12-01"), 2},
                 {"dates after the request", QString(), QString(), QStringLiteral("2026-12-11"), 0}};
    // EXPECT lets the remaining cases run after one fails, and the name tells which it was.
    for (const Narrowed& n : cases) {
        const Rows got = analysis(0, n.shop, n.goods, n.from);
        EXPECT_EQ(got.code, 0) << n.name;
        EXPECT_EQ(got.rows.size(), n.rows) << n.name;
    }
    // At this point the set holds a request and two purchase orders, and none of them may appear
    // for kind 2. Only the order of type 114 stored next does.
    EXPECT_EQ(analysis(2).rows.size(), 0) << "no customer's order";
    storeOrder(114, kShop2, {{kFilter, 1}});
    EXPECT_EQ(analysis(2).rows.size(), 1);
}

// The assisted mark of a request line comes from the assisted-allotment records: each record
// alone, matched on the shop, the goods' supplier and the goods.
TEST_F(ChainMethods, RequestLinesAreAssistedByTheAllotmentRecords)
{
    storeOrder(221, kShop, {{kOil, 6}, {kFilter, 3}});
    // An empty field of a record matches anything, while filled ones must all match. So the shop
    // together with the supplier marks the oil but not the filter, which has no supplier, and
    // another shop's record for the oil marks nothing although the goods fit.
    struct Case {
        const char* name;
        QString supplier, shop, goods;
        int oil, filter;
    } cases[] = {{"no record", QString(), QString(), QString(), 0, 0},
                 {"the oil's supplier", kSupplier, QString(), QString(), 1, 0},
                 {"the requesting shop", QString(), kShop, QString(), 1, 1},
                 {"another shop", QString(), kShop2, QString(), 0, 0},
                 {"one goods", QString(), QString(), kFilter, 0, 1},
                 {"the shop and a supplier", kSupplier, kShop, QString(), 1, 0},
                 {"another shop's goods", QString(), kShop2, kOil, 0, 0}};
    for (const Case& k : cases) {
        // The table is emptied before each case so that a record is judged alone; a mark left by
        // the one before would make a later case look right or wrong by accident. The case without
        // any field stores no record.
        exec(QStringLiteral("DELETE FROM SRV_AllotAssist"));
        if (!k.supplier.isEmpty() || !k.shop.isEmpty() || !k.goods.isEmpty())
            ASSERT_EQ(code(call(*admin, 1314, {QString(), QStringLiteral("00001"), QStringLiteral("W"), 0, k.supplier, k.shop, k.goods, 0})), 0)
                << k.name;
        const Rows r = analysis(0);
        // The records decide the mark only, never which lines are listed, so both rows must be
        // there in every case.
        ASSERT_EQ(r.rows.size(), 2) << k.name;
        EXPECT_EQ(r.rows[0].value(QStringLiteral("IsAssist")).toInt(), k.oil) << k.name;
        EXPECT_EQ(r.rows[1].value(QStringLiteral("IsAssist")).toInt(), k.filter) << k.name;
    }
}

// Two ways of refusing are kept apart here. An argument that makes no sense comes back as the code
// -1 in a normal reply, while a missing right comes back as the reply's error text.
TEST_F(ChainMethods, AnalysisRefusesUnknownKindsDatesAndMissingRights)
{
    EXPECT_EQ(code(call(*admin, 1315, {QString(), QString(), 3, QString(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"),
                                       QString(), QString(), QString(), QString(), 0})),
              -1);
    EXPECT_EQ(code(call(*admin, 1315, {QString(), QString(), 0, QString(), QStringLiteral("十二月"), QStringLiteral("2026-12-31"),
                                       QString(), QString(), QString(), QString(), 0})),
              -1);
    // Each kind needs its own right.
    auto clerk = loginClerk({{565, 1}});
    // The clerk has right 565 alone. The same call is made for each kind with only the kind
    // changed, so the difference between the answers can come from the right and from nothing
    // else.
    const auto ask = [&](int kind) {
        return call(*clerk, 1315, {QString(), QString(), kind, QString(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"),
                                   QString(), QString(), QString(), QString(), 0});
    };
    EXPECT_TRUE(ask(0).error.isEmpty());
    EXPECT_FALSE(ask(1).error.isEmpty());
    EXPECT_FALSE(ask(2).error.isEmpty());
}

// A client may send SQL, and the server decides statement by statement which columns it may write.
// The statements a generated bill needs pass; those that would set a bill's state or a delivered
// quantity do not.
TEST_F(ChainMethods, GeneratedBillsTakeTheirTransferMarksButNotTheirState)
{
    const qint64 ask = storeOrder(221, kShop, {{kOil, 6}});
    const qint64 line = countOf(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1").arg(ask));
    // Inserted straight into the table because the test needs a draft delivery, not the way one is
    // made. It is the newest row at that moment, so MAX(BillID) is its ID.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABG (BillType, Draft, ClientID) VALUES (226, 1, '0000400001')")));
    const qint64 delivery = countOf(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG"));
    struct Statement {
        const char* name;
        QString sql;
        bool taken;
    } cases[] = {
        {"a delivery's transfer mark", QStringLiteral("UPDATE AAAAABG SET AllotFlag = 1, ToShopID = '%1' WHERE BillID = %2").arg(kShop).arg(delivery), true},
        {"a request line's purchase date", QStringLiteral("UPDATE AAAAAAX SET BuyDate = '2026-12-12' WHERE BillID = %1 AND BillDetailID = %2").arg(ask).arg(line), true},
        {"an order's total", QStringLiteral("UPDATE AAAAABJ SET SumTo = 30 WHERE BillID = %1").arg(ask), true},
        {"a bill's state", QStringLiteral("UPDATE AAAAABG SET Draft = 2 WHERE BillID = %1").arg(delivery), false},
        {"a request line's delivered quantity", QStringLiteral("UPDATE AAAAAAX SET ToQuantity = 6 WHERE BillID = %1").arg(ask), false},
    };
    // Any code other than 0 counts as a refusal; the test does not fix which one. Comparing it
    // with `taken` lets one loop serve both outcomes.
    for (const Statement& s : cases)
        EXPECT_EQ(code(call(*admin, 1223, {s.sql, 0})) == 0, s.taken) << s.name;
    // One query covers both halves. The row counts only if the shop's mark was stored and Draft is
    // still 1; if the refused statement had changed the state after all, no row would match and
    // the result would be 0 in place of 1.
    EXPECT_EQ(countOf(QStringLiteral("SELECT AllotFlag FROM AAAAABG WHERE BillID = %1 AND ToShopID = '%2' AND Draft = 1").arg(delivery).arg(kShop)), 1);
    const Rows r = analysis(0);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].value(QStringLiteral("BuyDate")).toString(), QStringLiteral("2026-12-12"));
}

TEST_F(ChainMethods, ShopRegisterListsWaitingBillsAndRefusesBadShops)
{
    // The first shop is registered before the refusals, as one of them is a second shop for the
    // same partner.
    EXPECT_EQ(shops(2, QStringLiteral("东门店"), kShop), 0);
    // A partner that already has a shop gives -1. An unknown partner, none at all and a name that
    // is too long all give -2; the long one has 201 characters, one more than is allowed, so it
    // tests the limit itself.
    struct Refusal {
        const char* name;
        QString shopName, id;
        qint64 code;
    } refusals[] = {{"the partner has a shop", QStringLiteral("又一个"), kShop, -1},
                    {"no such partner", QStringLiteral("无"), QStringLiteral("0000499999"), -2},
                    {"no partner at all", QStringLiteral("无"), QString(), -2},
                    {"a name over 200 characters", QString(201, QLatin1Char('x')), kShop2, -2}};
    for (const Refusal& r : refusals)
        EXPECT_EQ(shops(2, r.shopName, r.id), r.code) << r.name;
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM SRV_ShopRegister")), 1) << "no refusal stored anything";
    EXPECT_EQ(shops(2, QString(), kShop2), 0) << "an empty name is taken as typed";

    // Two bills of different types wait for the first shop and none for the second. The list must
    // count them per shop, 2 and 0, whatever their types.
    inTransit(71, 112, kShop, {{kOil, 2}});
    inTransit(72, 115, kShop, {{kFilter, 1}});
    const Rows list = withRows(*admin, call(*admin, 1014, {QString(), QString(), 1, QString(), QString(), QString(), QString(), 0}),
                               QStringLiteral("QueryProvider"));
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("东门店"));
    EXPECT_EQ(list.rows[0].value(QStringLiteral("BillCount")).toInt(), 2);
    EXPECT_EQ(list.rows[1].value(QStringLiteral("BillCount")).toInt(), 0);

    auto clerk = loginClerk({{529, 1}});
    // The clerk tries the very removal that the administrator makes next for the other shop. His
    // right 529 is not the one asked for, so he gets an error and the register stays as it was.
    EXPECT_FALSE(call(*clerk, 1014, {QString(), QString(), 3, QString(), kShop, QString(), QString(), 0}).error.isEmpty())
        << "the register needs right 530";
    EXPECT_EQ(shops(3, QString(), kShop2), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM SRV_ShopRegister")), 1);
}

// Loading moves waiting bills into the head office's own tables. The test loads a good batch,
// repeats it in every form, and then tries batches with one flaw each. `before` is taken after the
// good load and must hold to the end.
TEST_F(ChainMethods, ShopBillsLoadOnceWholeOrNotAtAll)
{
    // A shop's bills load only when the shop is registered. The bill of the second shop, which is
    // not, must stay outside even when the load is asked for every shop.
    ASSERT_EQ(shops(2, QStringLiteral("东门店"), kShop), 0);
    inTransit(81, 112, kShop, {{kOil, 2}, {kFilter, 3}});
    inTransit(82, 221, kShop, {{kOil, 5}});
    inTransit(90, 112, kShop2, {{kOil, 1}}); // a shop not registered here
    const auto load = [&](const QString& shop) {
        return code(call(*admin, 1278, {QString(), QStringLiteral("00001"), QString(), QStringLiteral("z"), shop, 0}));
    };
    ASSERT_EQ(load(kShop), 0);
    // The lines' 20 and 30 have become the master's total of 50. The purchase arrives as a draft,
    // Draft = 1, which the head office has yet to post, whereas the request two lines below
    // arrives as an order with Draft = 0.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112 AND Draft = 1 AND ShopID = '%1' AND SumTo = 50").arg(kShop)), 1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR L JOIN AAAAABG M ON M.BillID = L.BillID WHERE M.BillType = 112")), 2);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 221 AND Draft = 0")), 1) << "a request becomes an order";
    EXPECT_EQ(analysis(0).rows.size(), 1) << "and is then open for the request analysis";

    // The same batch again, by shop or for all, changes nothing.
    const qint64 before = countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")) + countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ"));
    // Loading again is no error: the bills still lie in the exchange tables, but they are recorded
    // as taken, so the answer is 0 and nothing is added. The same must hold for 00000 and for
    // method 1279.
    EXPECT_EQ(load(kShop), 0);
    EXPECT_EQ(load(QStringLiteral("00000")), 0);
    EXPECT_EQ(code(call(*admin, 1279, {QString(), QStringLiteral("00001"), 0, 0})), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")) + countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), before);

    // A batch with goods the head office does not have loads nothing of it.
    inTransit(83, 112, kShop, {{kOil, 1}});
    // Bill 83 would load if it were alone; only 84 names goods that do not exist. That 83 is not
    // stored either shows that the batch is undone as a whole.
    inTransit(84, 112, kShop, {{QStringLiteral("0000199999"), 1}});
    EXPECT_EQ(load(kShop), -1);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")) + countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), before);
    // Still the 2 records of bills 81 and 82. Had the failed batch left its bills marked as taken,
    // a later and corrected load would pass over them without a word.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM SRV_ShopBillsTaken")), 2);

    // Every number is checked as a bill's: finite, within the books' bounds, of a sign the bill allows.
    struct BadNumber {
        // Each entry spoils one column of an otherwise good line. SQLite reads 9e999 as infinity,
        // while 2e9 and 5e9 are ordinary numbers that lie over a bound. The rate 12 is a proper
        // number too, but the oil has no unit row with that rate in this test.
        const char* name;
        const char* column;
        const char* value;
    } bad[] = {{"an endless quantity", "Quantity", "9e999"},
               {"a quantity beyond any stock", "Quantity", "1e13"},
               {"a quantity over the books' bound", "Quantity", "2e9"},
               {"a negative quantity on a purchase", "Quantity", "-3"},
               {"a negative price", "Price", "-10"},
               {"an amount over the books' bound", "SumTo", "5e9"},
               {"a negative unit rate", "UnitRate", "-2"},
               {"a rate none of the goods' units has", "UnitRate", "12"}};
    for (const BadNumber& b : bad) {
        // Bills 83 and 84 would fail every load by themselves and hide what the bad number does,
        // so they go first. After the first round there is nothing left to delete and the
        // statement does no harm.
        exec(QStringLiteral("DELETE FROM AAAAABM WHERE BillID IN (83, 84); DELETE FROM AAAAABF WHERE BillID IN (83, 84)"));
        inTransit(85, 112, kShop, {{kOil, 1}});
        exec(QStringLiteral("UPDATE AAAAABF SET %1 = %2 WHERE BillID = 85").arg(QLatin1String(b.column), QLatin1String(b.value)));
        EXPECT_EQ(load(kShop), -1) << b.name;
        // Removes the spoiled bill so that the next case again has one flaw only.
        exec(QStringLiteral("DELETE FROM AAAAABM WHERE BillID = 85; DELETE FROM AAAAABF WHERE BillID = 85"));
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")) + countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")), before);
    // An empty shop is refused and not taken as "all shops"; that takes the explicit 00000.
    EXPECT_EQ(load(QString()), -1) << "no shop named";
}

// A shop's set beside the head office's on the same server: the shop sends its request in a
// package, the head office reads it twice and loads it once; the head office's goods go to the
// shop, whose own goods and prices survive.
TEST_F(ChainMethods, PackagesCarryShopBillsAndMasterDataBothWays)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    // Short names for the two sides: `shopDb` prepares and checks the shop's tables, while `shop`
    // is the session through which the shop's methods are called.
    store::Db* shopDb = shopSet.get();
    wire::Channel* shop = shopAdmin.get();
    // The shop holds the head office's oil under its old name, as an earlier receive brought it.
    ASSERT_TRUE(shopDb->exec(QStringLiteral(
        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('0000100001', '00000', 'P1', '机油(旧名)', 0), "
        "('9000100001', '00000', 'S1', '门店自建', 0);"
        "INSERT INTO SRV_ShopReceived (TableName, SelfID) VALUES ('AAAAAFT', '0000100001');"
        "INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID, StockID) VALUES (221, 0, 'QH-1', '2026-12-10', '00001', "
        "'0000400001', '00002');"
        "INSERT INTO AAAAAAX (BillID, BillType, WareID, Quantity, Price, SumTo, UnitRate) VALUES "
        "((SELECT MAX(BillID) FROM AAAAABJ), 221, '0000100001', 6, 5, 30, 1);")));
    // The results come back in the argument list: the package at place 11, a text about a failure
    // at 12 and the code last. With `onlyUnsent` at 1 the export leaves out bills that an earlier
    // package carried.
    const auto exportPackage = [](wire::Channel& ch, int kind, const QStringList& tables, const QString& partner, int onlyUnsent) {
        return named(ch, QStringLiteral("SrvExportShopPackage"),
                     {QString(), QStringLiteral("00001"), kind, tables, partner, QString(), false, QStringLiteral("m"),
                      QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), onlyUnsent, QVariant(), QString(), 0});
    };
    // Place 9 returns the table at which an import failed, and the last place the code. The kinds
    // go in pairs: what the head office exports as 1 a shop imports as 2, and what a shop exports
    // as 3 the head office imports as 4.
    const auto importPackage = [](wire::Channel& ch, int kind, const QByteArray& bytes, const QStringList& tables) {
        return named(ch, QStringLiteral("SrvImportShopPackage"),
                     {QString(), QStringLiteral("00001"), kind, bytes, tables, false, QString(), QString(), QStringLiteral("m"), QString(), 0});
    };
    const QStringList bills{QStringLiteral("AAAAABM"), QStringLiteral("AAAAABF"), QStringLiteral("AAAACCZ")};

    // The shop sends its request; sent once, it is not in the next package of unsent bills.
    wire::Reply sent = exportPackage(*shop, 3, bills, kShop, 1);
    ASSERT_TRUE(sent.error.isEmpty()) << sent.error.toStdString();
    ASSERT_EQ(sent.args.last().toInt(), 0) << sent.args.value(12).toString().toStdString() << sent.message.toStdString();
    const QByteArray package = sent.args.value(11).toByteArray();
    // The package is a SQLite database file in bytes, which the file's fixed opening words show.
    ASSERT_TRUE(package.startsWith("SQLite format 3"));
    // Taken before the head office reads the first package, so it is the shop's own record of what
    // it sent, not any word from the head office, that keeps the request out. Its content is
    // tested further down, by importing it.
    const wire::Reply again = exportPackage(*shop, 3, bills, kShop, 1);
    ASSERT_EQ(again.args.last().toInt(), 0);

    // The register comes before the loads, because method 1279 takes the bills of registered
    // shops.
    ASSERT_EQ(shops(2, QStringLiteral("东门店"), kShop), 0);
    // The second round reads the same bytes again. The import puts the bills back in the exchange
    // tables and succeeds, but the load knows them as taken and the request is there once.
    for (int round = 0; round < 2; ++round) {
        const wire::Reply read = importPackage(*admin, 4, package, bills);
        ASSERT_EQ(read.args.last().toInt(), 0) << read.args.value(9).toString().toStdString();
        EXPECT_EQ(code(call(*admin, 1279, {QString(), QStringLiteral("00001"), 0, 0})), 0);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 221 AND Number = 'QH-1'")), 1) << "round " << round;
    }
    const Rows asked = analysis(0);
    ASSERT_EQ(asked.rows.size(), 1);
    EXPECT_DOUBLE_EQ(asked.rows[0].value(QStringLiteral("Quantity")).toDouble(), 6);
    // The package of unsent bills holds nothing the head office loads again.
    ASSERT_EQ(importPackage(*admin, 4, again.args.value(11).toByteArray(), bills).args.last().toInt(), 0);
    EXPECT_EQ(code(call(*admin, 1279, {QString(), QStringLiteral("00001"), 0, 0})), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 221")), 1);
    const Rows waiting = withRows(*admin, call(*admin, 1014, {QString(), QString(), 1, QString(), QString(), QString(), QString(), 0}),
                                  QStringLiteral("QueryProvider"));
    // The one registered shop has nothing waiting any more, neither from the package read twice
    // nor from the later one.
    ASSERT_EQ(waiting.rows.size(), 1);
    EXPECT_EQ(waiting.rows[0].value(QStringLiteral("BillCount")).toInt(), 0);

    // The head office's goods go to the shop: its row replaces the shop's copy, the shop's own
    // goods stay, no price comes along; twice changes nothing more.
    const wire::Reply master = exportPackage(*admin, 1, {QStringLiteral("AAAAAFT")}, kShop, 0);
    ASSERT_EQ(master.args.last().toInt(), 0) << master.args.value(12).toString().toStdString() << master.message.toStdString();
    // Puts ID, name and purchase price of all goods in one text. The order is made in the inner
    // select, so that the text is the same on every run and can be compared as a whole.
    const auto shopGoods = [&] {
        return store::scalar(shopDb->handle(), QStringLiteral("SELECT group_concat(SelfID || ':' || LongName || ':' || IntoPrice, ' ') FROM "
                                                              "(SELECT * FROM AAAAAFT WHERE SelfID <> '00000' ORDER BY SelfID)"))
            .toString();
    };
    // All three rules stand in this text: the old name is gone, the shop's own goods are still
    // there, and the prices are 0.0 although the head office keeps 8 for the oil.
    const QString expected = QStringLiteral("0000100001:机油:0.0 0000100002:滤芯:0.0 9000100001:门店自建:0.0");
    // The second import meets its own result of the first and must leave it alone, which is why
    // the whole text is compared and not just the code.
    for (int round = 0; round < 2; ++round) {
        const wire::Reply read = importPackage(*shop, 2, master.args.value(11).toByteArray(), {QStringLiteral("AAAAAFT")});
        ASSERT_EQ(read.args.last().toInt(), 0) << read.args.value(9).toString().toStdString();
        EXPECT_EQ(shopGoods(), expected) << "round " << round;
    }

    // A file that is no package has the code -3 and names no table. A table that is missing from
    // the package, or that packages never carry, has -1 and is named. In the second case one of
    // the two tables is there, yet the import still fails.
    struct Bad {
        const char* name;
        QByteArray bytes;
        QStringList tables;
        qint64 code;
        QString failed;
    } bad[] = {{"not a package", QByteArray("PK\x03\x04 not a database"), {QStringLiteral("AAAAAFT")}, -3, QString()},
               {"a table the package does not hold", master.args.value(11).toByteArray(), {QStringLiteral("AAAAAFT"), QStringLiteral("AAAAAEY")}, -1,
                QStringLiteral("AAAAAEY")},
               {"a table no package carries", master.args.value(11).toByteArray(), {QStringLiteral("AAAAACV")}, -1, QStringLiteral("AAAAACV")}};
    for (const Bad& b : bad) {
        const wire::Reply r = importPackage(*shop, 2, b.bytes, b.tables);
        EXPECT_EQ(r.args.last().toLongLong(), b.code) << b.name;
        EXPECT_EQ(r.args.value(9).toString(), b.failed) << b.name;
    }
    EXPECT_EQ(shopGoods(), expected) << "nothing of the refusals was stored";
    // Right 530 is enough for other calls of the chain but not for this export, so the clerk gets
    // an error where the administrator got a package.
    auto clerk = loginClerk({{530, 1}});
    EXPECT_FALSE(exportPackage(*clerk, 1, {QStringLiteral("AAAAAFT")}, kShop, 0).error.isEmpty()) << "the export needs right 531";
}

// The live link between a shop's set and the head office's on the same server: the head
// office's login is checked, master data and the deliveries for the shop come in, the shop's
// bills go out to wait beside another shop's, and the operators come with their passwords.
TEST_F(ChainMethods, ShopConveysThroughTheHeadOfficeSet)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    store::Db* shopDb = shopSet.get();
    wire::Channel* shop = shopAdmin.get();
    // Sets the stage at the head office: a password for its administrator, a CenterID, and a draft
    // delivery marked for the shop with 3 oil at 9, making 27. The amounts return in the shop's
    // receipt below.
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral(
        "UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
        "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, ClientID) VALUES ('00007', '00000', 'E7', '店长', '0000400001');"
        "INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('00007', '%2', '');"
        "INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '0000900001', '');"
        "INSERT INTO AAAAABG (BillType, Draft, ClientID, AllotFlag, ToShopID, Number, Date) VALUES (226, 1, '0000400001', 1, '0000400001', "
        "'PS-1', '2026-12-12');"
        "INSERT INTO AAAAAAR (BillID, BillType, WareID, Quantity, Price, SumTo) VALUES ((SELECT MAX(BillID) FROM AAAAABG), 226, "
        "'0000100001', 3, 9, 27);")
                                     .arg(store::hashPassword(QStringLiteral("hq")), store::hashPassword(QStringLiteral("dz")))));
    inTransit(91, 112, kShop2, {{kOil, 1}}); // another shop's bill waiting at the head office
    // The request that kind 3 will send. It is written to the shop's order tables directly, with
    // Draft = 0 like a finished order.
    ASSERT_TRUE(shopDb->exec(QStringLiteral(
        "INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID) VALUES (221, 0, 'QH-9', '2026-12-10', '00001', '0000400001');"
        "INSERT INTO AAAAAAX (BillID, BillType, WareID, Quantity, Price, SumTo, UnitRate) VALUES "
        "((SELECT MAX(BillID) FROM AAAAABJ), 221, '0000100001', 4, 5, 20, 1);")));
    // Fixes the login and the goods table, so that the refusals differ only in the set and the
    // password.
    const auto convey = [&](wire::Channel& ch, int kind, const QString& set, const QString& password) {
        return conveyAs(ch, kind, set, QStringLiteral("00000"), password, {QStringLiteral("AAAAAFT")});
    };
    // A wrong password and a set that does not exist give the same -2, so the answer does not tell
    // which of the two was wrong. Naming the set the shop itself works in has a code of its own,
    // because a shop cannot be its own head office.
    struct Refusal {
        const char* name;
        QString set, password;
        qint64 code;
    } refusals[] = {{"a wrong password", head, QStringLiteral("xx"), -2},
                    {"no such set", QStringLiteral("nowhere"), QStringLiteral("hq"), -2},
                    {"the set worked in", QStringLiteral("shop"), QString(), -3}};
    for (const Refusal& r : refusals)
        EXPECT_EQ(convey(*shop, 1, r.set, r.password).args.last().toLongLong(), r.code) << r.name;
    EXPECT_EQ(store::scalar(shopDb->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID <> '00000'")).toInt(), 0);

    // A receive that stops at a step keeps nothing: the delivery names goods the shop does not
    // receive with it.
    wire::Reply r = conveyAs(*shop, 1, head, QStringLiteral("00000"), QStringLiteral("hq"), {QStringLiteral("AAAAABY")});
    EXPECT_EQ(r.args.last().toLongLong(), -1);
    EXPECT_EQ(r.args.value(13).toString(), QStringLiteral("AAAAABM")) << "the deliveries' step";
    // Each text is a table with its condition, put behind a common SELECT. The partner row had
    // been read before the step failed, so its absence shows that the earlier steps are undone
    // too, and the shop has not taken on its ShopID either.
    for (const char* t : {"AAAAABY WHERE SelfID = '0000400001'", "AAAAABM", "AAAAABG", "AAAAAFH WHERE SubName = 'ShopID' AND SubValue <> ''"})
        EXPECT_EQ(store::scalar(shopDb->handle(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 0) << t;

    // Kind 1: the head office's goods and the delivery for this shop, which becomes the shop's
    // delivery receipt, once; the shop's partner is its ShopID.
    r = convey(*shop, 1, head, QStringLiteral("hq"));
    ASSERT_EQ(r.args.last().toLongLong(), 0) << r.args.value(13).toString().toStdString() << r.message.toStdString();
    EXPECT_EQ(store::scalar(shopDb->handle(), QStringLiteral("SELECT group_concat(LongName, ' ') FROM (SELECT LongName FROM AAAAAFT "
                                                             "WHERE SelfID <> '00000' ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("机油 滤芯"));
    // The delivery's waiting copy at the shop: its number and the 3 oil. The join also asks for
    // the same ShopID on master and line, as the exchange tables are keyed by both.
    EXPECT_EQ(store::scalar(shopDb->handle(), QStringLiteral("SELECT M.Number || '|' || L.Quantity FROM AAAAABM M JOIN AAAAABF L "
                                                             "ON L.BillID = M.BillID AND L.ShopID = M.ShopID"))
                  .toString(),
              QStringLiteral("PS-1|3.0"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABM WHERE ShopID = '%1'").arg(kShop2)), 1)
        << "the head office's waiting bills stay";
    // Joins every bill of the shop with its lines in one text. A delivery of type 226 must appear
    // as a receipt of type 224, still a draft, with the same number and amount; if it came twice,
    // the text would hold it twice.
    const QString receipt = QStringLiteral("SELECT group_concat(M.BillType || '|' || M.Draft || '|' || M.Number || '|' || L.WareID || '|' || L.Quantity "
                                           "|| '|' || L.SumTo, ' ') FROM AAAAABG M JOIN AAAAAAR L ON L.BillID = M.BillID");
    EXPECT_EQ(store::scalar(shopDb->handle(), receipt).toString(), QStringLiteral("224|1|PS-1|0000100001|3.0|27.0"));
    EXPECT_EQ(store::scalar(shopDb->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'ShopID'")).toString(), kShop);
    // Nothing has changed at the head office, so this receive offers the same delivery again. The
    // receipt in place must not be joined by a second.
    ASSERT_EQ(convey(*shop, 1, head, QStringLiteral("hq")).args.last().toLongLong(), 0);
    EXPECT_EQ(store::scalar(shopDb->handle(), receipt).toString(), QStringLiteral("224|1|PS-1|0000100001|3.0|27.0")) << "taken once";

    // Kind 3: the shop's request waits at the head office beside the other shop's bill.
    r = convey(*shop, 3, head, QStringLiteral("hq"));
    ASSERT_EQ(r.args.last().toLongLong(), 0) << r.args.value(13).toString().toStdString();
    // Two masters: bill 91 of the other shop, placed at the start, and the request just sent. A
    // send that emptied the table first would leave 1.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABM")), 2);
    ASSERT_EQ(shops(2, QStringLiteral("东门店"), kShop), 0);
    // The bill that came over the link goes through the same load as one from a package and ends
    // as an order.
    EXPECT_EQ(code(call(*admin, 1278, {QString(), QStringLiteral("00001"), QString(), QStringLiteral("z"), kShop, 0})), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 221 AND Number = 'QH-9'")), 1);

    // Kind 2 comes to the shop's administrator only.
    ASSERT_TRUE(shopDb->exec(QStringLiteral("INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('00001', '%1', '%2')")
                                 .arg(store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{545, 1}}))));
    // The clerk has a proper login to the shop's set and right 545, so what keeps him out is only
    // that he is not the administrator. The set's name is put back at once, as the calls below use
    // it for the head office.
    accountSet = QStringLiteral("shop");
    auto shopClerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    accountSet = head;
    EXPECT_FALSE(conveyAs(*shopClerk, 2, head, QStringLiteral("00000"), QStringLiteral("hq"), {}, QStringLiteral("东门店"), QStringLiteral("u-a"))
                     .error.isEmpty())
        << "operators come to the administrator only";
}

// Records the shop made in the head office's range before it first received (or numbered as
// the head office later numbered its own) are never written over: a receive moves them to the
// shop's range with what refers to them. A row of the same name is the same record, and one an
// earlier receive brought follows the head office.
TEST_F(ChainMethods, TheShopsOwnRecordsSurviveEveryReceive)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    // Both sets use the IDs 00001 and 00002 for partners and 00003 for an employee. 00001 has
    // different names on the two sides and 00002 the same, which is how the receive tells a clash
    // from the same record.
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00001', '00000', 'H1', '恒通汽配', 0), "
                        "('00002', '00000', 'H2', '同名单位', 0);"
                        "UPDATE AAAAABY SET App_UUID = 'u-a' WHERE SelfID = '0000400001';"
                        "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, ClientID) VALUES ('00003', '00000', 'E3', '张三', '0000400001');"
                        "INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '00001', '');")
             .arg(store::hashPassword(QStringLiteral("hq"))));
    // The shop's bill and its employee both refer to partner 00001. They are there to show that
    // references move together with the record.
    ASSERT_TRUE(shopSet->exec(QStringLiteral(
        "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00001', '00000', 'S1', '本店', 0), "
        "('00002', '00000', 'H2', '同名单位', 0);"
        "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, ClientID) VALUES ('00003', '00000', 'E3', '店长', '00001');"
        "INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('00003', 'kept', '');"
        "INSERT INTO AAAAABG (BillType, Draft, ClientID, Number) VALUES (112, 1, '00001', 'JH-1');")));
    // Only the IDs of five digits are listed, where the clash lies; the ten-digit partners also
    // received would just lengthen the text.
    const auto partners = [&] {
        return shopScalar(QStringLiteral("SELECT group_concat(SelfID || ':' || LongName, ' ') FROM (SELECT * FROM AAAAABY "
                                         "WHERE length(SelfID) = 5 AND SelfID <> '00000' ORDER BY SelfID)"))
            .toString();
    };
    const wire::Reply first = conveyAs(*shopAdmin, 1, head, QStringLiteral("00000"), QStringLiteral("hq"), {QStringLiteral("AAAAABY")});
    ASSERT_EQ(first.args.last().toLongLong(), 0) << first.args.value(13).toString().toStdString() << first.message.toStdString();
    // The shop's partner has gone from 00001 to 90001, in the range where the shop's own records
    // live, and the head office's has taken 00001. 00002 did not move, as its name was the same on
    // both sides.
    EXPECT_EQ(partners(), QStringLiteral("00001:恒通汽配 00002:同名单位 90001:本店"));
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT ClientID FROM AAAAABG WHERE Number = 'JH-1'")).toString(), QStringLiteral("90001"))
        << "the shop's bill follows its partner";
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT ClientID FROM AAAAADG WHERE SelfID = '00003'")).toString(), QStringLiteral("90001"));

    // Now the names of 00002 differ as they did for 00001 before. The receive must go by having
    // brought this record earlier and rename it, not take it for a clash and move it to the shop's
    // range.
    exec(QStringLiteral("UPDATE AAAAABY SET LongName = '改名单位' WHERE SelfID = '00002'"));
    ASSERT_EQ(conveyAs(*shopAdmin, 1, head, QStringLiteral("00000"), QStringLiteral("hq"), {QStringLiteral("AAAAABY")}).args.last().toLongLong(), 0);
    EXPECT_EQ(partners(), QStringLiteral("00001:恒通汽配 00002:改名单位 90001:本店")) << "a received record follows the head office";

    // The operators' receive replaces the whole range: the shop's manager moves out of it with
    // his login, the head office's employee of the same ID comes in.
    const wire::Reply staff =
        conveyAs(*shopAdmin, 2, head, QStringLiteral("00000"), QStringLiteral("hq"), {}, QStringLiteral("东门店"), QStringLiteral("u-a"));
    ASSERT_EQ(staff.args.last().toLongLong(), 0) << staff.message.toStdString();
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT group_concat(SelfID || ':' || LongName, ' ') FROM (SELECT * FROM AAAAADG WHERE SelfID <> '00000' "
                                        "ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("00003:张三 90001:店长"));
    // The login row moves to the new ID with the password still in it. Without that the shop's
    // manager would be locked out by a receive.
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT PassWord FROM AAAAACV WHERE PersonID = '90001'")).toString(), QStringLiteral("kept"));
    // Repeated because the first receive already moved the manager. 90001 lies outside the range
    // that is replaced, so the count stays at 2.
    ASSERT_EQ(conveyAs(*shopAdmin, 2, head, QStringLiteral("00000"), QStringLiteral("hq"), {}, QStringLiteral("东门店"), QStringLiteral("u-a"))
                  .args.last()
                  .toLongLong(),
              0);
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID <> '00000'")).toInt(), 2) << "a second receive moves nothing";
}

// A shop's send takes its repair orders of the period to the head office's exchange tables with
// every row of each order (its extension row, each line table, its serials), and the serials of
// its bills' lines; what other shops sent waits on beside them.
TEST_F(ChainMethods, AShopSendsItsRepairOrdersWithAllTheirRows)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "INSERT INTO AAAABXP (ShopID, BillID, Memo) VALUES ('%2', 9, '别店');")
             .arg(store::hashPassword(QStringLiteral("hq")), kShop2));
    // Pairs each exchange table at the head office with the shop's table that feeds it. The same
    // list fills the sources and checks the targets, so another table needs only one more entry
    // here.
    const struct {
        const char *exchange, *source, *key;
    } tables[] = {{"AAAABXL", "AAAABXM", "BillID"}, {"AAAABXP", "AAAABXQ", "BillID"}, {"AAAABXT", "AAAABXU", "BillID"},
                  {"AAAABXX", "AAAABXY", "BillID"}, {"AAAABYB", "AAAABYC", "BillID"}, {"AAAABYF", "AAAABYG", "BillID"},
                  {"AAAABYJ", "AAAABYK", "BillID"}, {"AAAABYN", "AAAABYO", "BillID"}};
    // Order 501 of the period, order 503 before it, a sale 502 with a serial on its line 7.
    QString sql = QStringLiteral(
        "INSERT INTO AAAAABG (BillID, BillType, Draft, Date, Number, ClientID) VALUES (501, 251, 2, '2026-12-12', 'WX-1', '0000200001'), "
        "(503, 251, 2, '2026-11-02', 'WX-0', '0000200001'), (502, 115, 2, '2026-12-13', 'XS-1', '0000200001');"
        "INSERT INTO AAAABYW (STBillID, CarID) VALUES (501, '京A1'), (503, '京A0');"
        "INSERT INTO AAAABYS (BillID) VALUES (501);"
        "INSERT INTO AAAABZB (IndexID, SerialNo, Memo, ID) VALUES (501, 'SN-P', '配件', 1);"
        "INSERT INTO AAAAABN (BillID, LineNumber, SerialNo, Memo) VALUES (502, 7, 'SN-1', '');");
    // Each source gets a row whose memo is the table's own name, so that rows landing in the wrong
    // exchange table are noticed. The row of order 503, dated in November, must not travel, as the
    // period starts on 1 December.
    for (const auto& t : tables)
        sql += QStringLiteral("INSERT INTO %1 (BillID, Memo) VALUES (501, '%1'), (503, 'old');").arg(QLatin1String(t.source));
    ASSERT_TRUE(shopSet->exec(sql));

    const wire::Reply sent = conveyAs(*shopAdmin, 3, head, QStringLiteral("00000"), QStringLiteral("hq"), {});
    ASSERT_EQ(sent.args.last().toLongLong(), 0) << sent.args.value(13).toString().toStdString() << sent.message.toStdString();
    // Turns a whole exchange table into one text in a fixed order. Nothing is filtered, so a row
    // too many shows as clearly as one that is missing.
    const auto rows = [&](const QString& table, const QString& what) {
        return scalar(QStringLiteral("SELECT group_concat(%2, ' ') FROM (SELECT * FROM %1 ORDER BY ShopID, IndexID)").arg(table, what)).toString();
    };
    const QString shop = kShop + u'|';
    // For most tables the expected text is one row, such as 0000400001|501|AAAABXM. AAAABXP also
    // holds the row that another shop had sent before, and it must still follow.
    for (const auto& t : tables)
        EXPECT_EQ(rows(QLatin1String(t.exchange), QStringLiteral("ShopID || '|' || BillID || '|' || Memo")),
                  shop + QStringLiteral("501|") + QLatin1String(t.source)
                      + (QLatin1String(t.exchange) == QLatin1String("AAAABXP") ? QStringLiteral(" ") + kShop2 + QStringLiteral("|9|别店") : QString()))
            << t.exchange;
    EXPECT_EQ(rows(QStringLiteral("AAAABYV"), QStringLiteral("ShopID || '|' || STBillID || '|' || CarID")), shop + QStringLiteral("501|京A1"));
    EXPECT_EQ(rows(QStringLiteral("AAAABYR"), QStringLiteral("ShopID || '|' || BillID")), shop + QStringLiteral("501"));
    // The columns have other names on the two sides: the order's ID is IndexID in the shop's table
    // and BillID here, and the value 501 must arrive under the new name.
    EXPECT_EQ(rows(QStringLiteral("AAAABZA"), QStringLiteral("ShopID || '|' || BillID || '|' || SerialNo || '|' || Memo")),
              shop + QStringLiteral("501|SN-P|配件"));
    // The sale's serial belongs to a line, so the line number 7 must arrive as BillDetailID beside
    // the bill's 502.
    EXPECT_EQ(rows(QStringLiteral("AAAACFS"), QStringLiteral("ShopID || '|' || BillID || '|' || BillDetailID || '|' || SerialNo")),
              shop + QStringLiteral("502|7|SN-1"));
}

// The dialog's receive by steps: the package fetched and the tables listed, each table one call,
// the end the commit; all of it one transaction, dropped by a failed step or by a session that
// leaves it unfinished, kept only by the end, and holding up no other writer of the shop.
TEST_F(ChainMethods, AReceiveByStepsIsOneTransaction)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000'").arg(store::hashPassword(QStringLiteral("hq"))));
    // Begin stores nothing for good. It returns the list of steps at place 15, a failure's text at
    // 16 and the code last; the steps are then called one by one on the same session, which is
    // what holds the receive.
    const auto begin = [&](wire::Channel& ch, const QStringList& tables) {
        return named(ch, QStringLiteral("SrvShopReceiveBegin"),
                     {QString(), QStringLiteral("00001"), 1, head, QStringLiteral("00000"), QStringLiteral("hq"), tables, QString(), QString(), 1,
                      kShop, QString(), QString(), QString(), QString(), QVariant(), QString(), 0});
    };
    // Serves Step and End alike. A step answers with the number of steps still to come, 0 after
    // the last, and -1 says that the call was refused or failed.
    const auto next = [&](wire::Channel& ch, const char* method) {
        return named(ch, QLatin1String(method), {QString(), QStringLiteral("00001"), QString(), 0}).args.last().toLongLong();
    };
    // Counts through the test's own connection, not the session that receives, so goods read but
    // not yet committed do not show up here.
    const auto goods = [&] { return shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID <> '00000'")).toInt(); };

    // Left unfinished: the session goes, and so does what it read.
    {
        // The block is what ends the session: `other` is destroyed at its close with a receive
        // begun and one step done. The receiving set is chosen for this one login as before.
        accountSet = QStringLiteral("shop");
        auto other = login(QStringLiteral("00000"), QString());
        accountSet = head;
        const wire::Reply r = begin(*other, {QStringLiteral("AAAAAFT")});
        ASSERT_EQ(r.args.last().toLongLong(), 0) << r.args.value(16).toString().toStdString() << r.message.toStdString();
        EXPECT_GT(next(*other, "SrvShopReceiveStep"), 0);
    }
    EXPECT_EQ(goods(), 0) << "the session left: undone";
    // The other session's receive is not handed on: a step without a Begin on the same session is
    // refused.
    EXPECT_EQ(next(*shopAdmin, "SrvShopReceiveStep"), -1) << "no receive waits";

    const wire::Reply r = begin(*shopAdmin, {QStringLiteral("AAAAAFT")});
    ASSERT_EQ(r.args.last().toLongLong(), 0);
    const QStringList steps = r.args.value(15).toStringList();
    // More steps are listed than tables asked for, since the deliveries and the closing work are
    // steps of their own. The requested table comes first.
    ASSERT_GE(steps.size(), 5);
    EXPECT_EQ(steps.first(), QStringLiteral("AAAAAFT"));
    EXPECT_TRUE(steps.contains(QStringLiteral("AAAAABM")));
    // An End that comes too early is refused, and the receive is begun anew on the next line
    // before any step is taken.
    EXPECT_EQ(next(*shopAdmin, "SrvShopReceiveEnd"), -1) << "not before the last step";
    ASSERT_EQ(begin(*shopAdmin, {QStringLiteral("AAAAAFT")}).args.last().toLongLong(), 0);
    // With five steps, say, the first answers 4. The loop further down then expects 3, 2, 1 and 0,
    // so a step that is skipped or run twice breaks the count.
    ASSERT_EQ(next(*shopAdmin, "SrvShopReceiveStep"), steps.size() - 1);
    // While the dialog is open the shop's other writers do not wait on it: a draft saved meanwhile
    // is stored at once (a held write lock made it wait out the busy timeout and fail), and kept.
    accountSet = QStringLiteral("shop");
    // A second session works in the shop while the first is in the middle of its receive. It has
    // to save a draft, which needs the write lock of the same database file.
    posttest::BillClient clerk(login(QStringLiteral("00000"), QString()));
    accountSet = head;
    QElapsedTimer waited;
    waited.start();
    qint64 draft = -1;
    // `draft` starts at -1, so that a call which throws and one which returns no ID both fail the
    // next check. The time waited is printed because a long wait points to a lock that was held.
    EXPECT_NO_THROW(draft = clerk.saveMaster(112, 1, QString(), QString(), 0));
    EXPECT_GT(draft, 0) << "after " << waited.elapsed() << " ms";
    for (int left = int(steps.size()) - 2; left >= 0; --left)
        ASSERT_EQ(next(*shopAdmin, "SrvShopReceiveStep"), left);
    EXPECT_EQ(goods(), 0) << "nothing is kept before the end";
    ASSERT_EQ(next(*shopAdmin, "SrvShopReceiveEnd"), 0);
    // Oil and filter appear together, and only now. The draft saved in between must be there as
    // well, so the end has not put back an older state of the shop.
    EXPECT_EQ(goods(), 2);
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = %1").arg(draft)).toInt(), 1);
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'ShopID'")).toString(), kShop);

    // A delivery naming goods the shop does not receive with it fails the end: nothing is kept.
    exec(QStringLiteral("INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('0000100003', '00000', 'P3', '雨刷', 0);"
                        "INSERT INTO AAAAABG (BillType, Draft, ClientID, AllotFlag, ToShopID, Number, Date) VALUES (226, 1, '0000400001', 1, "
                        "'0000400001', 'PS-3', '2026-12-12');"
                        "INSERT INTO AAAAAAR (BillID, BillType, WareID, Quantity, Price, SumTo) VALUES ((SELECT MAX(BillID) FROM AAAAABG), 226, "
                        "'0000100003', 1, 9, 9);"));
    ASSERT_EQ(begin(*shopAdmin, {QStringLiteral("AAAAABY")}).args.last().toLongLong(), 0);
    // Stops at 0 and also at a negative code, so a failing step cannot turn this into an endless
    // loop.
    while (next(*shopAdmin, "SrvShopReceiveStep") > 0) {
    }
    // Called in full, since next() returns the code alone and the name of the failing step at
    // place 2 is wanted too. The partners, read without trouble, must be gone with the rest.
    const wire::Reply end = named(*shopAdmin, QStringLiteral("SrvShopReceiveEnd"), {QString(), QStringLiteral("00001"), QString(), 0});
    EXPECT_EQ(end.args.last().toLongLong(), -1);
    EXPECT_EQ(end.args.value(2).toString(), QStringLiteral("AAAAABM"));
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID = '0000400001'")).toInt(), 0);
}

// What a link may write: no record arrives with a balance the shop's own bills did not book, no
// number a bill would refuse is taken, and the head office's rights of the login decide what
// the link may read or write there.
TEST_F(ChainMethods, ALinkTakesNoBalanceNoWildNumberAndOnlyWhatTheHeadOfficeAllows)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    // Puts two sorts of bad figures into the head office: 1e300, which is finite but far beyond
    // any book, and 9e999, which SQLite reads as infinity. The opening receivable of 45 is quite
    // ordinary and must still not travel.
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "INSERT INTO AAAAAAC (SelfID, ParentID, CodeName, LongName, NodeSum, SumTo, SumTo00) VALUES "
                        "('0000100077', '00001', 'A77', '外来科目', 0, 1e300, 9e999);"
                        "UPDATE AAAAABY SET ReceiveSumTo = 1e300, PayableSumTo = -9e999, InitReceiveSumTo = 45 WHERE SelfID = '0000200001';"
                        "INSERT INTO AAAAACZ (MemberTypeName, Discount) VALUES ('金卡', 1e300);")
             .arg(store::hashPassword(QStringLiteral("hq"))));
    const auto exportPackage = [&](const QStringList& tables) {
        return named(*admin, QStringLiteral("SrvExportShopPackage"),
                     {QString(), QStringLiteral("00001"), 1, tables, kShop, QString(), false, QStringLiteral("m"), QStringLiteral("2026-12-01"),
                      QStringLiteral("2026-12-31"), 0, QVariant(), QString(), 0});
    };
    const auto importPackage = [&](const QByteArray& bytes, const QStringList& tables) {
        return named(*shopAdmin, QStringLiteral("SrvImportShopPackage"),
                     {QString(), QStringLiteral("00001"), 2, bytes, tables, false, QString(), QString(), QStringLiteral("m"), QString(), 0});
    };
    // Shows the difference between a balance and other numbers. Balances are dropped, so the
    // record comes in with zeros and the code is 0 however wild they were. A discount is part of
    // the record and cannot be left out, so the table is refused with -2.
    struct Case {
        const char* name;
        QString table, check, expected;
        qint64 code;
    } cases[] = {
        {"an account's balances", QStringLiteral("AAAAAAC"), QStringLiteral("SELECT LongName || '|' || SumTo || '|' || SumTo00 FROM AAAAAAC WHERE SelfID = '0000100077'"),
         QStringLiteral("外来科目|0.0|0.0"), 0},
        {"a partner's balances and opening", QStringLiteral("AAAAABY"),
         QStringLiteral("SELECT LongName || '|' || ReceiveSumTo || '|' || PayableSumTo || '|' || InitReceiveSumTo FROM AAAAABY WHERE SelfID = '0000200001'"),
         QStringLiteral("恒通配件|0.0|0.0|0.0"), 0},
        {"a card type's discount", QStringLiteral("AAAAACZ"), QStringLiteral("SELECT COUNT(*) FROM AAAAACZ WHERE MemberTypeName = '金卡'"),
         QStringLiteral("0"), -2},
    };
    // Every case exports and imports its table alone, so that a refused table does not take the
    // others down with it.
    for (const Case& k : cases) {
        const wire::Reply out = exportPackage({k.table});
        ASSERT_EQ(out.args.last().toInt(), 0) << k.name;
        const wire::Reply in = importPackage(out.args.value(11).toByteArray(), {k.table});
        EXPECT_EQ(in.args.last().toLongLong(), k.code) << k.name;
        EXPECT_EQ(in.args.value(9).toString(), k.code == 0 ? QString() : k.table) << k.name;
        EXPECT_EQ(shopScalar(k.check).toString(), k.expected) << k.name;
    }
    // The yes/no letters a card type keeps in number columns (会员日设置 'F') are no wild numbers.
    exec(QStringLiteral("DELETE FROM AAAAACZ WHERE MemberTypeName = '金卡';"
                        "INSERT INTO AAAAACZ (MemberTypeName, Discount, UseVipDay) VALUES ('银卡', 95, 'F');"));
    const wire::Reply cardTypes = exportPackage({QStringLiteral("AAAAACZ")});
    EXPECT_EQ(importPackage(cardTypes.args.value(11).toByteArray(), {QStringLiteral("AAAAACZ")}).args.last().toLongLong(), 0);
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT Discount || '|' || UseVipDay FROM AAAAACZ WHERE MemberTypeName = '银卡'")).toString(),
              QStringLiteral("95.0|F"));
    // A partner that the shop already has keeps the shop's own balances.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 12 WHERE SelfID = '0000200001'")));
    // The head office still has 1e300 for this partner, and the shop has just booked 12. A balance
    // is neither overwritten by the incoming one nor reset to zero as for a new partner.
    const wire::Reply again = exportPackage({QStringLiteral("AAAAABY")});
    EXPECT_EQ(importPackage(again.args.value(11).toByteArray(), {QStringLiteral("AAAAABY")}).args.last().toLongLong(), 0);
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '0000200001'")).toDouble(), 12);

    // The live link: a partner new to the shop comes without the head office's receivable.
    exec(QStringLiteral("INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, NodeSum, ReceiveSumTo) VALUES "
                        "('0000200009', '00000', 'KH9', '新客户', 1, 0, 45)"));
    // The same rule on the live path: the partner's receivable of 45 at the head office becomes
    // 0.0 at the shop.
    wire::Reply r = conveyAs(*shopAdmin, 1, head, QStringLiteral("00000"), QStringLiteral("hq"), {QStringLiteral("AAAAABY")});
    ASSERT_EQ(r.args.last().toLongLong(), 0) << r.args.value(13).toString().toStdString();
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT LongName || '|' || ReceiveSumTo FROM AAAAABY WHERE SelfID = '0000200009'")).toString(),
              QStringLiteral("新客户|0.0"));

    // A head-office login without the head office's rights reads and writes nothing there.
    headOperator(QStringLiteral("00003"), QStringLiteral("c3"), {});
    headOperator(QStringLiteral("00004"), QStringLiteral("c4"), {{531, 1}, {530, 1}});
    exec(QStringLiteral("INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, NodeSum) VALUES "
                        "('0000200010', '00000', 'KH10', '又一客户', 1, 0)"));
    // The shop's request for the outgoing half of the check; its number QH-5 is looked for among
    // the head office's waiting bills.
    ASSERT_TRUE(shopSet->exec(QStringLiteral(
        "INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID) VALUES (221, 0, 'QH-5', '2026-12-10', '00001', '0000400001');"
        "INSERT INTO AAAAAAX (BillID, BillType, WareID, Quantity, Price, SumTo, UnitRate) VALUES "
        "((SELECT MAX(BillID) FROM AAAAABJ), 221, '0000100001', 4, 5, 20, 1);")));
    struct Login {
        const char* name;
        QString login, password;
        qint64 code;
    } logins[] = {{"a clerk without the head office's rights", QStringLiteral("00003"), QStringLiteral("c3"), -5},
                  {"a clerk with them", QStringLiteral("00004"), QStringLiteral("c4"), 0}};
    // The order matters: the login without rights goes first, while neither the partner nor the
    // request has crossed. After the second login both have, and a check for "nothing" would no
    // longer mean anything.
    for (const Login& l : logins) {
        EXPECT_EQ(conveyAs(*shopAdmin, 1, head, l.login, l.password, {QStringLiteral("AAAAABY")}).args.last().toLongLong(), l.code) << l.name;
        EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID = '0000200010'")).toInt(), l.code == 0 ? 1 : 0) << l.name;
        EXPECT_EQ(conveyAs(*shopAdmin, 3, head, l.login, l.password, {}).args.last().toLongLong(), l.code) << l.name;
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAABM WHERE Number = 'QH-5'")), l.code == 0 ? 1 : 0) << l.name;
    }
}

// Kind 2 between two shops: a shop receives the employees and operators of the shop its name and
// UUID prove, and no password hash of the head office's operators reaches it. An operator new
// to the shop logs in once the shop's administrator has given him a password, which the next
// receive keeps.
TEST_F(ChainMethods, EachShopReceivesItsOwnStaffWithoutTheirPasswords)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    // Both shops have the same sort of data but different UUIDs. 00009 is the class above the
    // shops' employees and belongs to no shop, which is why it appears in every list of the cases
    // below.
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "UPDATE AAAAABY SET App_UUID = 'u-a' WHERE SelfID = '0000400001';"
                        "UPDATE AAAAABY SET App_UUID = 'u-b' WHERE SelfID = '0000400002';"
                        "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00009', '00000', 'EK', '门店职员', 1);"
                        "INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '0000900001', '');")
             .arg(store::hashPassword(QStringLiteral("hq"))));
    // One operator for each shop and one of the head office itself, 00005, who must not reach any
    // shop.
    headOperator(QStringLiteral("0000900001"), QStringLiteral("a1"), {{545, 1}}, kShop);
    headOperator(QStringLiteral("0000900002"), QStringLiteral("b1"), {{545, 1}}, kShop2);
    headOperator(QStringLiteral("00005"), QStringLiteral("h5"), {{531, 1}});
    // Looks for the form hashPassword gives a stored password. The shop's administrator is left
    // out because his login was there before.
    const auto hashesAtShop = [&] {
        return shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACV WHERE PassWord LIKE 'pbkdf2%' AND PersonID <> '00000'")).toInt();
    };
    const auto staff = [&] {
        return shopScalar(QStringLiteral("SELECT group_concat(SelfID, ' ') FROM (SELECT SelfID FROM AAAAADG WHERE SelfID <> '00000' ORDER BY SelfID)"))
            .toString();
    };
    const auto receive = [&](const QString& name, const QString& uuid) {
        return conveyAs(*shopAdmin, 2, head, QStringLiteral("00000"), QStringLiteral("hq"), {}, name, uuid);
    };
    // The cases run on one shop set in this order, and each successful receive replaces what the
    // last one brought: after shop B the operator of shop A is gone. With a UUID that does not fit
    // the name the call succeeds but brings only the class; without a UUID it fails and the list
    // stays as it was.
    struct Case {
        const char* name;
        QString shopName, uuid, staff;
        qint64 code;
    } cases[] = {{"shop A by its name and UUID", QStringLiteral("东门店"), QStringLiteral("u-a"), QStringLiteral("00009 0000900001"), 0},
                 {"shop B", QStringLiteral("西门店"), QStringLiteral("u-b"), QStringLiteral("00009 0000900002"), 0},
                 {"a wrong UUID: the classes only", QStringLiteral("东门店"), QStringLiteral("u-b"), QStringLiteral("00009"), 0},
                 {"no UUID", QStringLiteral("东门店"), QString(), QStringLiteral("00009"), -1}};
    for (const Case& k : cases) {
        EXPECT_EQ(receive(k.shopName, k.uuid).args.last().toLongLong(), k.code) << k.name;
        EXPECT_EQ(staff(), k.staff) << k.name;
        EXPECT_EQ(hashesAtShop(), 0) << k.name;
        EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACV WHERE PersonID = '00005'")).toInt(), 0) << k.name;
    }
    // The cases ended with the class alone, so shop A's operator has to be fetched again before
    // his login can be tried.
    ASSERT_EQ(receive(QStringLiteral("东门店"), QStringLiteral("u-a")).args.last().toLongLong(), 0);
    const QString shopOperator = QStringLiteral("0000900001");
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT \"Limit\" FROM AAAAACV WHERE PersonID = '0000900001'")).toString(),
              methodtest::rightsText({{545, 1}}))
        << "the rights come along";
    accountSet = QStringLiteral("shop");
    // loginCode works on the set named in accountSet, hence the change above it. The operator is
    // there with his rights, but the password he has at the head office is worthless here.
    EXPECT_NE(loginCode(shopOperator, QStringLiteral("a1")), 0) << "the head office's password does not open the shop";
    // The shop's administrator sets the password through the ordinary method, and the next line
    // proves it with a real login.
    EXPECT_EQ(code(call(*shopAdmin, 1010, {QString(), QString(), 2, shopOperator, QString(), QStringLiteral("md"), 0})), 0);
    EXPECT_EQ(loginCode(shopOperator, QStringLiteral("md")), 0);
    accountSet = head;
    ASSERT_EQ(receive(QStringLiteral("东门店"), QStringLiteral("u-a")).args.last().toLongLong(), 0);
    accountSet = QStringLiteral("shop");
    EXPECT_EQ(loginCode(shopOperator, QStringLiteral("md")), 0) << "the shop's password stays through the next receive";
    accountSet = head;

    // With no employee below the shop range at the head office the receive stops and keeps nothing.
    exec(QStringLiteral("DELETE FROM AAAAADG WHERE SelfID <> '00000'"));
    // An empty list from the head office is treated as a failure, with -6, and not as an order to
    // remove everyone. The shop's staff is the same as before the call.
    EXPECT_EQ(receive(QStringLiteral("东门店"), QStringLiteral("u-a")).args.last().toLongLong(), -6);
    EXPECT_EQ(staff(), QStringLiteral("00009 0000900001"));
}

// A head office's file read at a shop takes the stock, the member cards and the per-company
// partner and account rows: the stock as the shop's opening stock while its books are not open
// (the books then take it in with the opening), cards and rows new to the shop without any
// balance. Once the books are open the stock is not taken and the file says so.
TEST_F(ChainMethods, AFileBringsStockAsTheOpeningAndCardsWithoutBalances)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    // Gives each record both a figure the books produce and one that is part of the record: the
    // partner's balance of 50 beside its limit of 1000, and the card's 100 and 30 beside its
    // holder's name.
    exec(QStringLiteral("INSERT INTO AAAAACW (CardNo, HolderName, BalanceMoney, IntegralSumTo, MemberTypeID) VALUES ('VIP-7', '王先生', 100, 30, 1);"
                        "INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo, ReceiveLimit) VALUES ('0000200001', '00001', 50, 1000);"
                        "INSERT INTO AAAAAAA (CompanyID, AccountID, SumTo, SumTo00) VALUES ('00001', '0000100001', 70, 20);"));
    const QStringList tables{QStringLiteral("AAAAAEY"), QStringLiteral("AAAAACW"), QStringLiteral("AAAAABY"), QStringLiteral("AAAAABW"),
                             QStringLiteral("AAAAAAA")};
    // The file is made once and read twice, before and after the shop's books are opened, so the
    // two different outcomes come from the state of the shop and not from the file.
    const wire::Reply out = named(*admin, QStringLiteral("SrvExportShopPackage"),
                                  {QString(), QStringLiteral("00001"), 1, tables, kShop, QString(), false, QStringLiteral("m"),
                                   QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, QVariant(), QString(), 0});
    ASSERT_EQ(out.args.last().toInt(), 0) << out.args.value(12).toString().toStdString();
    const auto import = [&] {
        return named(*shopAdmin, QStringLiteral("SrvImportShopPackage"), {QString(), QStringLiteral("00001"), 2, out.args.value(11).toByteArray(),
                                                                          tables, false, QString(), QString(), QStringLiteral("m"), QString(), 0});
    };
    // The shop's earlier opening row goes with its colour/size cells.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("INSERT INTO AAAAAFB (IndexID, WareID, StockID, Quantity) VALUES (500, '0000100002', '00001', 1);"
                                             "INSERT INTO AAAAAFC (IndexID, ColorID, SizeID, Quantity) VALUES (500, 'R', 'L', 1);")));
    wire::Reply in = import();
    ASSERT_EQ(in.args.last().toLongLong(), 0) << in.args.value(9).toString().toStdString();
    // The opening row 500 was replaced, so its colour and size cells must have gone as well. Left
    // behind, they would describe a row that no longer exists.
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFC")).toInt(), 0);
    // The stock of 4 worth 32 lands in the opening table, while the live stock stays empty until
    // the books are opened. The partner's limit of 1000 comes through next to a balance of 0.
    struct Row {
        const char* name;
        QString sql, expected;
    } rows[] = {
        {"the stock is the shop's opening", QStringLiteral("SELECT group_concat(WareID || '|' || StockID || '|' || Quantity || '|' || SumTo) FROM AAAAAFB"),
         QStringLiteral("0000100001|00001|4.0|32.0")},
        {"no live stock without the opening", QStringLiteral("SELECT COUNT(*) FROM AAAAAEY"), QStringLiteral("0")},
        {"the card without its money", QStringLiteral("SELECT HolderName || '|' || BalanceMoney || '|' || IntegralSumTo FROM AAAAACW WHERE CardNo = 'VIP-7'"),
         QStringLiteral("王先生|0.0|0.0")},
        {"the partner's row keeps its limit, not its balance",
         QStringLiteral("SELECT ReceiveSumTo || '|' || ReceiveLimit FROM AAAAABW WHERE ClientID = '0000200001' AND CompanyID = '00001'"),
         QStringLiteral("0.0|1000.0")},
        {"the account's row without its figures",
         QStringLiteral("SELECT SumTo || '|' || SumTo00 FROM AAAAAAA WHERE AccountID = '0000100001' AND CompanyID = '00001'"), QStringLiteral("0.0|0.0")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(shopScalar(r.sql).toString(), r.expected) << r.name;

    // The shop's own card money stays through the next file.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 8 WHERE CardNo = 'VIP-7'")));
    // Marks the shop's books as open. From here on the opening stock is settled and a file may no
    // longer replace it.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));
    in = import();
    // The code -2 with the stock's table tells the user what was left out. It does not undo the
    // file's other tables.
    EXPECT_EQ(in.args.last().toLongLong(), -2);
    EXPECT_EQ(in.args.value(9).toString(), QStringLiteral("AAAAAEY")) << "the stock is reported, not taken";
    EXPECT_EQ(shopScalar(rows[0].sql).toString(), rows[0].expected);
    // Count and money together: the card was not added a second time, and the 8 booked at the shop
    // was neither overwritten with the head office's 100 nor set to zero.
    EXPECT_EQ(shopScalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(BalanceMoney) FROM AAAAACW WHERE CardNo = 'VIP-7'")).toString(),
              QStringLiteral("1|8.0"));
}

// The head office on another server: the shop's server logs in there with the head office's
// login, over the same protocol as a workstation, and the head office's rights of that login
// decide. Master data and the delivery come in, the shop's request goes out.
TEST_F(ChainMethods, AShopReachesAHeadOfficeOnAnotherServer)
{
    QTemporaryDir hqDir;
    // A second server in the same process, with its own data directory and reached through a real
    // socket. In this test the fixture's set takes the shop's part and `admin` is the shop's user.
    server::Server hq(hqDir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(hq.ok());
    QString err;
    ASSERT_TRUE(hq.createAccountSet(QStringLiteral("zb"), QStringLiteral("总部"), &err)) << err.toStdString();
    {
        auto zb = store::Db::open(hqDir.filePath(QStringLiteral("data/zb.db")), &err);
        ASSERT_TRUE(zb);
        // The goods 0000100009 exist only in this set, so finding them at the shop later proves
        // that they came over the connection. The login 00003 has an empty rights text, for the
        // refusal below.
        ASSERT_TRUE(zb->exec(QStringLiteral(
            "UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
            "INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('00003', '%2', '');"
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, StockID, NodeSum) VALUES "
            "('0000400001', '00000', 'MD1', '东门店', 4, '00002', 0);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('0000100009', '00000', 'P9', '刹车片', 0);"
            "INSERT INTO AAAAABG (BillType, Draft, ClientID, AllotFlag, ToShopID, Number, Date) VALUES (226, 1, '0000400001', 1, "
            "'0000400001', 'PS-9', '2026-12-12');"
            "INSERT INTO AAAAAAR (BillID, BillType, WareID, Quantity, Price, SumTo) VALUES ((SELECT MAX(BillID) FROM AAAAABG), 226, "
            "'0000100009', 2, 6, 12);")
                                 .arg(store::hashPassword(QStringLiteral("hq")), store::hashPassword(QStringLiteral("c3")))));
    }
    // Port 0 lets the system choose, so the number has to be asked for afterwards.
    ASSERT_TRUE(hq.listen(QHostAddress::LocalHost, 0)) << hq.errorString().toStdString();
    const QString port = QString::number(hq.serverPort());
    // Makes the administrator an employee of the shop, as openShopSet does for a shop's set. The
    // delivery and the request below are tied to this shop.
    exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '0000400001' WHERE SelfID = '00000'"));
    storeOrder(221, kShop, {{kOil, 6}});
    // The call with the address and port of the other server filled in. They stand before the
    // step's name, which is therefore read at place 15 and not 13 as for a set on the same server.
    const auto convey = [&](int kind, const QString& login, const QString& password, const QStringList& tables) {
        return named(*admin, QStringLiteral("SrvShopConvey"),
                     {QString(), QStringLiteral("00001"), kind, QStringLiteral("zb"), login, password, tables, QStringLiteral("2026-12-01"),
                      QStringLiteral("2026-12-31"), 1, kShop, QString(), QString(), QStringLiteral("127.0.0.1"), port, QString(), 0});
    };
    // The result is compared as text on purpose. A reply without a ninth argument gives an empty
    // text and fails, whereas converted to a number it would be 0 and look like success.
    const QString test = [&] {
        const wire::Reply r = named(*admin, QStringLiteral("SrvTestHeadOffice"),
                                    {QString(), QString(), QStringLiteral("zb"), QStringLiteral("00000"), QStringLiteral("hq"),
                                     QStringLiteral("127.0.0.1"), port, QString(), 0});
        return r.args.value(8).toString();
    }();
    EXPECT_EQ(test, QStringLiteral("0")) << "the test connection logs in there";
    // The same codes as for a head office on the same server, so a shop need not know which sort
    // of link it uses.
    struct Refusal {
        const char* name;
        QString login, password;
        qint64 code;
    } refusals[] = {{"a wrong password there", QStringLiteral("00000"), QStringLiteral("xx"), -2},
                    {"a login without the head office's right", QStringLiteral("00003"), QStringLiteral("c3"), -5}};
    for (const Refusal& r : refusals) {
        EXPECT_EQ(convey(1, r.login, r.password, {QStringLiteral("AAAAAFT")}).args.last().toLongLong(), r.code) << r.name;
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = '0000100009'")), 0) << r.name;
    }
    // CenterID says which partner stands for the head office in the shop's books. The receipt must
    // name it as its partner, as checked below, and not the shop itself.
    exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '0000200001', '')"));
    const wire::Reply in = convey(1, QStringLiteral("00000"), QStringLiteral("hq"), {QStringLiteral("AAAAAFT")});
    ASSERT_EQ(in.args.last().toLongLong(), 0) << in.args.value(15).toString().toStdString() << in.message.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '0000100009'")).toString(), QStringLiteral("刹车片"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(M.BillType || '|' || M.Number || '|' || M.ClientID || '|' || L.Quantity || '|' || L.SumTo) "
                                    "FROM AAAAABG M JOIN AAAAAAR L ON L.BillID = M.BillID WHERE M.BillType = 224"))
                  .toString(),
              QStringLiteral("224|PS-9|0000200001|2.0|12.0"));
    // The receipt posts as a draft posts, once the shop's books are open, and the shop then holds
    // what the head office delivered.
    ASSERT_EQ(code(call(*admin, 1035, {QString(), QStringLiteral("00001"), 2026, QStringLiteral("2026-01-01"), 1, 0})), 0);
    const qint64 draft = countOf(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 224"));
    const qint64 staged = call(*admin, 1021, {QString(), QStringLiteral("00001"), draft, -99, QString(), QString(), 0}).args.value(6).toLongLong();
    ASSERT_GT(staged, 0);
    // Posts the staged copy, not the draft. The code is at place 7 and an explanation at 8.
    const wire::Reply posted = call(*admin, 1033, {QString(), QStringLiteral("00001"), QStringLiteral("QX"), staged, 224, 1, 0, -9999, QString(),
                                                    QString(), QString(), QString()});
    ASSERT_EQ(posted.args.value(7).toLongLong(), 0) << posted.args.value(8).toString().toStdString() << posted.error.toStdString();
    // The 2 pieces worth 12 lie in the stock 00002, the one given on the shop's partner row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) || '|' || SUM(SumTo) || '|' || group_concat(DISTINCT StockID) FROM AAAAAEY "
                                    "WHERE WareID = '0000100009'"))
                  .toString(),
              QStringLiteral("2.0|12.0|00002"));

    const wire::Reply out = convey(3, QStringLiteral("00000"), QStringLiteral("hq"), {});
    ASSERT_EQ(out.args.last().toLongLong(), 0) << out.args.value(15).toString().toStdString() << out.message.toStdString();
    auto zb = store::Db::open(hqDir.filePath(QStringLiteral("data/zb.db")), &err);
    ASSERT_TRUE(zb);
    // The shop's request for 6 oil now waits at the other server under the shop's ID. It is read
    // from that set's file through a fresh connection, not from any reply.
    EXPECT_EQ(store::scalar(zb->handle(), QStringLiteral("SELECT group_concat(M.BillType || '|' || M.ShopID || '|' || L.Quantity) FROM AAAAABM M "
                                                         "JOIN AAAAABF L ON L.BillID = M.BillID AND L.ShopID = M.ShopID"))
                  .toString(),
              QStringLiteral("221|0000400001|6.0"));

    // Kind 2 from there: only this shop's staff leaves the head office, and no password.
    ASSERT_TRUE(zb->exec(QStringLiteral(
        "UPDATE AAAAABY SET App_UUID = 'u-a' WHERE SelfID = '0000400001';"
        "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, NodeSum, App_UUID) VALUES "
        "('0000400002', '00000', 'MD2', '西门店', 4, 0, 'u-b');"
        "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, ClientID) VALUES ('0000900001', '00000', 'EA', '东店员', '0000400001'), "
        "('0000900002', '00000', 'EB', '西店员', '0000400002');"
        "INSERT INTO AAAAACV (PersonID, PassWord, \"Limit\") VALUES ('0000900001', '%1', ''), ('0000900002', '%1', '');"
        "INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '0000900009', '');")
                             .arg(store::hashPassword(QStringLiteral("pw")))));
    // The shop's name and UUID stand in places 11 and 12, and the dates, the shop's ID and the
    // tables are left empty, as kind 2 has no use for them in this call.
    const auto operators = [&](const QString& uuid) {
        return named(*admin, QStringLiteral("SrvShopConvey"),
                     {QString(), QStringLiteral("00001"), 2, QStringLiteral("zb"), QStringLiteral("00000"), QStringLiteral("hq"), QStringList(),
                      QString(), QString(), 0, QString(), QStringLiteral("东门店"), uuid, QStringLiteral("127.0.0.1"), port, QString(), 0});
    };
    const wire::Reply staff = operators(QStringLiteral("u-a"));
    ASSERT_EQ(staff.args.last().toLongLong(), 0) << staff.message.toStdString();
    // One text shows two rules: the other shop's operator is not in the list, and behind the
    // colon, where the password would be, there is nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(PersonID || ':' || PassWord) FROM AAAAACV WHERE PersonID <> '00000'")).toString(),
              QStringLiteral("0000900001:"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID = '0000900002'")), 0);
    hq.stop();
}

// A delivery reaches its shop once, in the unit it was made in: drafts the head office marked
// for the shop (as 直配 marks them) arrive as the shop's receipts and do not come again once
// posted, by the batch's copy or by the bill window; a delivery typed and posted to the shop is
// its task once allowed (as 允许传送 allows it, the flag alone): the shop is its partner.
TEST_F(ChainMethods, ADeliveryReachesItsShopOnceInTheUnitItWasMadeIn)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    // INIOVER is set directly to open the head office's books, because this test posts real bills
    // there.
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';")
             .arg(store::hashPassword(QStringLiteral("hq"))));
    // Makes the supplier's ID stand for the head office in the shop's books. What the shop owes at
    // the end is therefore looked up under that partner.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '%1', '')")
                                  .arg(kSupplier)));
    // Both sets keep the oil in 箱 of 12 beside its base unit.
    const QString boxRow = QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '箱', 1, 12)").arg(kOil);
    exec(boxRow);
    ASSERT_TRUE(shopSet->exec(boxRow));
    posttest::BillClient hq(login(QStringLiteral("00000"), QStringLiteral("hq")));
    const QString warehouse = QStringLiteral("00001");
    // Stock has to be there before it can be delivered: 40 oil at 8 and 10 filters at 3.
    ASSERT_EQ(hq.sendBill(112, kSupplier, warehouse, {{kOil, 40, 8, 320}, {kFilter, 10, 3, 30}}).code, 0);
    const auto sql = [&](const QString& text) { return hq.call(1223, {text, 0}).last().toLongLong(); };
    // Two drafts in 箱 of 12, marked for the shop.
    const auto markedDraft = [&](double boxes) {
        const qint64 id = hq.saveMaster(226, 1, kShop, warehouse, boxes * 96);
        EXPECT_GT(id, 0);
        EXPECT_EQ(hq.saveGoodsLine(id, 226, kShop, warehouse, {kOil, boxes, 96, boxes * 96, 0, 0, 0, 0, 12, 1}, nullptr, 1), 0);
        EXPECT_EQ(sql(QStringLiteral("UPDATE AAAAABG SET AllotFlag = 1, ToShopID = '%1' WHERE BillID = %2").arg(kShop).arg(id)), 0);
        return id;
    };
    const qint64 byCopy = markedDraft(2), byWindow = markedDraft(1);
    // The third delivery is typed and posted at once and has no mark yet. It must not reach the
    // shop until its flag is set further down.
    qint64 typed = 0;
    ASSERT_EQ(hq.sendBill(226, kShop, warehouse, {{kFilter, 5, 4, 20}}, 0, &typed).code, 0);

    const QStringList tables{QStringLiteral("AAAAAFT"), QStringLiteral("AAAAABY"), QStringLiteral("AAAAAEO")};
    const auto receive = [&] {
        const wire::Reply r = conveyAs(*shopAdmin, 1, head, QStringLiteral("00000"), QStringLiteral("hq"), tables);
        EXPECT_EQ(r.args.last().toLongLong(), 0) << r.args.value(13).toString().toStdString() << r.message.toStdString();
    };
    const auto receipts = [&] {
        // One text of every receipt in the order of their IDs, with the unit rate beside quantity
        // and price. The unit being lost, a receipt doubled or an amount changed each alters it.
        return shopScalar(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT M.BillType || '|' || M.Number || '|' || L.WareID || '|' || "
                                         "L.Quantity || '|' || L.UnitRate || '|' || L.Price || '|' || L.SumTo AS x FROM AAAAABG M JOIN AAAAAAR L "
                                         "ON L.BillID = M.BillID WHERE M.BillType = 224 ORDER BY M.BillID)"))
            .toString();
    };
    const auto numberOf = [&](qint64 id) { return scalar(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = ?"), {id}).toString(); };
    // Written down while the drafts still exist, because both are deleted after they are posted.
    // For two boxes it ends in 2.0|12.0|96.0|192.0.
    const QString boxes2 = QStringLiteral("224|%1|%2|2.0|12.0|96.0|192.0").arg(numberOf(byCopy), kOil);
    const QString boxes1 = QStringLiteral("224|%1|%2|1.0|12.0|96.0|96.0").arg(numberOf(byWindow), kOil);
    const QString pieces = QStringLiteral("224|%1|%2|5.0|1.0|4.0|20.0").arg(numberOf(typed), kFilter);
    ASSERT_NO_FATAL_FAILURE(receive());
    EXPECT_EQ(receipts().toStdString(), (boxes2 + u' ' + boxes1).toStdString()) << "the typed delivery is no task until allowed";

    // The drafts posted at the head office, the one by the batch's copy, the other by the bill
    // window naming its draft; the typed delivery allowed.
    const qint64 copy = hq.call(1021, {kAdmin, QStringLiteral("00001"), byCopy, -99, QString(), QString(), 0}).last().toLongLong();
    ASSERT_GT(copy, 0);
    ASSERT_EQ(hq.post(copy, 226).code, 0);
    ASSERT_EQ(hq.deleteDraft(byCopy, 226), 0);
    // The second way: a new bill is saved that names its draft as the last argument, then posted,
    // and the draft deleted. This name is the only thing that ties the two together.
    const qint64 window = hq.saveMaster(226, 3, kShop, warehouse, 96, byWindow);
    ASSERT_GT(window, 0);
    ASSERT_EQ(hq.saveGoodsLine(window, 226, kShop, warehouse, {kOil, 1, 96, 96, 0, 0, 0, 0, 12, 1}), 0);
    ASSERT_EQ(hq.post(window, 226).code, 0);
    ASSERT_EQ(hq.deleteDraft(byWindow, 226), 0);
    // Sets the flag and nothing else, in the spelling a client may use, with other spaces and
    // capitals than above. ToShopID stays empty, so the shop must come from the bill's partner.
    EXPECT_EQ(sql(QStringLiteral(" Update AAAAABG Set AllotFlag =1 Where BillID =%1").arg(typed)), 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const Rows tasks = withRows(*admin, call(*admin, 1320, {QString(), QStringLiteral("00001"), QString(), QString(), today, today, 0}),
                                QStringLiteral("QueryProvider"));
    QStringList listed;
    // Other bill types may be in the list, so only the deliveries are collected. Three equal
    // entries are expected, the typed delivery included, although no shop was written on it.
    for (const auto& row : tasks.rows)
        if (row.value(QStringLiteral("BillType")).toInt() == 226)
            listed << row.value(QStringLiteral("AllotFlag")).toString() + u'|' + row.value(QStringLiteral("ToShopName")).toString();
    EXPECT_EQ(listed.join(u' '), QStringList(3, QStringLiteral("1|东门店")).join(u' ')) << "every delivery names the shop it goes to";

    // The first round may add only the 5 filters, as the two posted deliveries are already there
    // from their drafts. The second may add nothing.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(receive());
        EXPECT_EQ(receipts().toStdString(), (boxes2 + u' ' + boxes1 + u' ' + pieces).toStdString()) << "round " << round;
    }

    // The shop posts its receipts: 3 箱 of 12 and 5 pieces come in, and the shop owes them.
    ASSERT_NO_FATAL_FAILURE(postShopReceipts(3));
    const auto stock = [&](const QString& ware) {
        return store::scalar(shopSet->handle(), QStringLiteral("SELECT SUM(Quantity) || '|' || SUM(SumTo) FROM AAAAAEY WHERE WareID = ?"), {ware})
            .toString();
    };
    // Boxes are turned into pieces at posting: 3 times 12 makes 36 oil, worth 192 + 96 = 288.
    EXPECT_EQ(stock(kOil), QStringLiteral("%1|%2").arg(3 * 12.0, 0, 'f', 1).arg(2 * 96.0 + 96.0, 0, 'f', 1));
    EXPECT_EQ(stock(kFilter), QStringLiteral("5.0|20.0"));
    // The shop owes the head office all three receipts, 288 for the oil and 20 for the filters, in
    // all 308.
    EXPECT_DOUBLE_EQ(store::scalar(shopSet->handle(), QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = ?"), {kSupplier}).toDouble(),
                     3 * 96.0 + 20);
}

// A shop's package read at the head office replaces that shop's bills in transit only: a
// package naming another shop than the one it is read for, or several, is refused whole.
TEST_F(ChainMethods, AShopsPackageReplacesOnlyItsOwnBillsInTransit)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    ASSERT_TRUE(shopSet->exec(QStringLiteral(
        "INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID) VALUES (221, 0, 'QH-5', '2026-12-10', '00001', '0000400001');"
        "INSERT INTO AAAAAAX (BillID, BillType, WareID, Quantity, Price, SumTo, UnitRate) VALUES "
        "((SELECT MAX(BillID) FROM AAAAABJ), 221, '0000100001', 5, 5, 25, 1);")));
    // Two bills are already waiting at the head office. Bill 91 of the other shop must outlast the
    // import, while 92 of this shop is what the package replaces.
    inTransit(91, 112, kShop2, {{kOil, 1}});
    inTransit(92, 112, kShop, {{kOil, 2}});
    const QStringList bills{QStringLiteral("AAAAABM"), QStringLiteral("AAAAABF"), QStringLiteral("AAAACCZ")};
    const wire::Reply sent = named(*shopAdmin, QStringLiteral("SrvExportShopPackage"),
                                   {QString(), QStringLiteral("00001"), 3, bills, kShop, QString(), false, QStringLiteral("m"),
                                    QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, QVariant(), QString(), 0});
    ASSERT_EQ(sent.args.last().toInt(), 0) << sent.message.toStdString();
    const QByteArray package = sent.args.value(11).toByteArray();
    // Place 6 says which shop the package is read for. When it is empty, the package has only its
    // own rows to be judged by.
    const auto importAs = [&](const QByteArray& bytes, const QString& shop) {
        return named(*admin, QStringLiteral("SrvImportShopPackage"),
                     {QString(), QStringLiteral("00001"), 4, bytes, bills, false, shop, QString(), QStringLiteral("m"), QString(), 0});
    };
    // In the first two cases the package names more than one shop between its masters and lines
    // and fails without being read for anyone. In the third it is in itself consistent and fails
    // only because it is read for another shop. `failed` tells at which table the mismatch is
    // found.
    struct Forged {
        const char* name;
        QString sql, readFor, failed;
    } forged[] = {
        {"a second shop's bill beside the shop's",
         QStringLiteral("INSERT INTO AAAAABM (BillID, BillType, Number, ShopID) VALUES (91, 112, 'X', '%1')").arg(kShop2), QString(),
         QStringLiteral("AAAAABM")},
        {"a line of another shop", QStringLiteral("UPDATE AAAAABF SET ShopID = '%1'").arg(kShop2), QString(), QStringLiteral("AAAAABF")},
        {"every row another shop's than the one read for",
         QStringLiteral("UPDATE AAAAABM SET ShopID = '%1'; UPDATE AAAAABF SET ShopID = '%1'").arg(kShop2), kShop, QStringLiteral("AAAAABM")},
    };
    for (const Forged& f : forged) {
        const QByteArray bytes = changedPackage(package, f.sql);
        ASSERT_FALSE(bytes.isEmpty()) << f.name;
        // Compares every table of the set before and after, so a stray write anywhere is caught,
        // also in tables this test does not think of.
        const auto before = posttest::everyTable(*db, true);
        const wire::Reply r = importAs(bytes, f.readFor);
        EXPECT_EQ(r.args.last().toLongLong(), -1) << f.name;
        EXPECT_EQ(r.args.value(9).toString(), f.failed) << f.name;
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db, true)), QStringList()) << f.name << ": nothing is stored";
    }
    const wire::Reply read = importAs(package, kShop);
    ASSERT_EQ(read.args.last().toLongLong(), 0) << read.args.value(9).toString().toStdString();
    // The shop's QH-5 has taken the place of its MD-92, and the other shop's MD-91 is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT ShopID || ':' || Number AS x FROM AAAAABM ORDER BY ShopID, Number)"))
                  .toString(),
              QStringLiteral("%1:QH-5 %2:MD-91").arg(kShop, kShop2));
}

// The link to a head office on another server, as a careless or hostile program at that address
// might answer it: every failure to reach it or to log in there gives the one answer (a closed
// port, something else at the port, a refused login, a reply dripped or too large); no call
// waits beyond the link's time limit, a reply announcing more than a package is dropped unread,
// and what the head office sends is taken only as a package a file import would take.
TEST_F(ChainMethods, TheLinkToAnotherServerAnswersAlikeWithinItsTimeAndTakesOnlyAPackage)
{
    // The limit is cut to 1.5 seconds so that the cases which run into it do not make the test
    // slow.
    server::Limits limits;
    limits.linkCallMs = 1500;
    server->setLimits(limits);
    // Puts the usual limits back from its destructor, so that this happens also when an ASSERT
    // leaves the test early.
    struct Restore {
        server::Server* s;
        ~Restore() { s->setLimits(server::Limits()); }
    } restore{server.get()};

    QTemporaryDir hqDir;
    server::Server hq(hqDir.filePath(QStringLiteral("data")));
    QString err;
    ASSERT_TRUE(hq.createAccountSet(QStringLiteral("zb"), QStringLiteral("总部"), &err)) << err.toStdString();
    {
        auto zb = store::Db::open(hqDir.filePath(QStringLiteral("data/zb.db")), &err);
        ASSERT_TRUE(zb && zb->exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000'")
                                       .arg(store::hashPassword(QStringLiteral("hq")))));
    }
    ASSERT_TRUE(hq.listen(QHostAddress::LocalHost, 0));
    // Finds a port with nothing behind it: the probe is given a free one and releases it at the
    // end of the block.
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    FakeHead other([](const wire::Request&, QTcpSocket& socket, const std::atomic<bool>&) {
        socket.write("HTTP/1.1 400 Bad Request\r\n\r\n");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromHost();
    });
    // Announces 256 bytes and then sends one about every 100 ms, which would take some 25 seconds.
    // Bytes keep arriving, so a limit on each wait would never be reached; only a limit on the
    // whole call ends it.
    FakeHead drips([](const wire::Request&, QTcpSocket& socket, const std::atomic<bool>& stop) {
        socket.write(QByteArray("\x00\x00\x01\x00", 4));
        while (!stop && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write("x", 1);
            socket.waitForBytesWritten(100);
            socket.waitForReadyRead(100);
        }
    });
    // Announces 60 MiB and sends them in pieces of 1 MiB, each pushed out before the next is
    // queued. It stops when the other side hangs up, which it should do on seeing the length.
    FakeHead huge([](const wire::Request&, QTcpSocket& socket, const std::atomic<bool>& stop) {
        socket.write(QByteArray("\x03\xc0\x00\x00", 4)); // 60 MiB
        const QByteArray chunk(1 << 20, '\0');
        for (int i = 0; i < 60 && !stop && socket.state() == QAbstractSocket::ConnectedState; ++i) {
            socket.write(chunk);
            while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState && socket.waitForBytesWritten(200)) {
            }
        }
    });
    struct Case {
        const char* name;
        quint16 port;
        QString password;
    } cases[] = {{"nothing listening", closed, QStringLiteral("hq")},
                 {"a login refused at a head office's server", hq.serverPort(), QStringLiteral("xx")},
                 {"something else at the port", other.port(), QStringLiteral("hq")},
                 {"a reply dripped a byte at a time", drips.port(), QStringLiteral("hq")},
                 {"a reply announcing 60 MiB", huge.port(), QStringLiteral("hq")}};
    for (const Case& k : cases) {
        // The peak starts again with each case and is set against the memory in use just before
        // the call. Otherwise the largest case would count for all that follow it.
        const bool peak = resetPeakMemory();
        const qint64 before = statusKiB("VmRSS:");
        QElapsedTimer took;
        took.start();
        const wire::Reply r = named(*admin, QStringLiteral("SrvTestHeadOffice"),
                                    {QString(), QString(), QStringLiteral("zb"), QStringLiteral("00000"), k.password,
                                     QStringLiteral("127.0.0.1"), QString::number(k.port), QString(), 0});
        const qint64 ms = took.elapsed(), grew = statusKiB("VmHWM:") - before;
        EXPECT_EQ(r.args.last().toLongLong(), -2) << k.name;
        // The wording is the same for every case, with only the port changing. Neither the code
        // nor the text gives away whether the port was closed or the password wrong.
        EXPECT_EQ(r.args.value(7).toString(), QStringLiteral("不能连接总部服务器127.0.0.1:%1，或用户00000登录失败").arg(k.port)) << k.name;
        // Each of the three calls of the login within the limit, with room for a busy machine.
        EXPECT_LT(ms, 3 * limits.linkCallMs + 5000) << k.name << " took " << ms << " ms";
        if (peak)
            EXPECT_LT(grew, 32 * 1024) << k.name << ": the peak grew by " << grew << " KiB";
    }
    // The counterpart of the refusals: with the right password and the same short limit a real
    // server is reached, so the failures above do not come from the limit being too tight.
    EXPECT_EQ(named(*admin, QStringLiteral("SrvTestHeadOffice"),
                    {QString(), QString(), QStringLiteral("zb"), QStringLiteral("00000"), QStringLiteral("hq"), QStringLiteral("127.0.0.1"),
                     QString::number(hq.serverPort()), QString(), 0})
                  .args.last()
                  .toLongLong(),
              0)
        << "the head office's own server answers";

    // A package fetched from there is checked as a file import checks its file: neither another
    // kind of file nor one over the package limit is read, and nothing is stored. The link keeps its
    // usual time here: the check is the package's, and a busy machine may take longer than the
    // short limit above to move 48 MiB.
    server->setLimits(server::Limits());
    exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '%1' WHERE SelfID = '00000'").arg(kShop));
    // Opens like a package so that it does not fail at the first glance; with its 15 opening
    // characters it is that much longer than 48 MiB.
    QByteArray oversized("SQLite format 3");
    oversized.append(QByteArray(48 * 1024 * 1024, '\0'));
    struct Sent {
        const char* name;
        QByteArray package;
    } sent[] = {{"not a package", QByteArray("PK\x03\x04 not a database")}, {"over the package limit", oversized}};
    for (const Sent& p : sent) {
        FakeHead head(FakeHead::sending(p.package));
        const auto before = posttest::everyTable(*db, true);
        const wire::Reply r = named(*admin, QStringLiteral("SrvShopConvey"),
                                    {QString(), QStringLiteral("00001"), 1, QStringLiteral("zb"), QStringLiteral("00000"), QStringLiteral("hq"),
                                     QStringList{QStringLiteral("AAAAAFT")}, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 1, kShop,
                                     QString(), QString(), QStringLiteral("127.0.0.1"), QString::number(head.port()), QString(), 0});
        EXPECT_EQ(r.args.last().toLongLong(), -1) << p.name;
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db, true)), QStringList()) << p.name << ": nothing is stored";
    }

    // A head office that takes the shop's package a byte at a time: the send ends with the link's
    // limit too. The shop's request carries a memo of 24 MiB, more than the sockets hold.
    server->setLimits(limits);
    // The memo is made by SQLite itself, so the test need not build 24 MiB of text. Kind 3 has to
    // carry the bill with it.
    exec(QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID, Memo) VALUES (221, 0, 'QH-B', '2026-12-10', "
                        "'00001', '%1', zeroblob(24 * 1024 * 1024))")
             .arg(kShop));
    // Answers like a willing head office first and stops reading in earnest only after the login.
    // The package then fills the buffers of both sockets and the sender's write gets stuck, which
    // is where the time limit must also apply.
    FakeHead slow([](const wire::Request& q, QTcpSocket& socket, const std::atomic<bool>& stop) {
        FakeHead::sending(QByteArray())(q, socket, stop);
        if (q.name != QLatin1String("LoginOperator"))
            return;
        while (!stop && socket.state() == QAbstractSocket::ConnectedState) {
            socket.read(1);
            socket.waitForReadyRead(100);
        }
    });
    QElapsedTimer took;
    took.start();
    const wire::Reply sentOut = named(*admin, QStringLiteral("SrvShopConvey"),
                                      {QString(), QStringLiteral("00001"), 3, QStringLiteral("zb"), QStringLiteral("00000"), QStringLiteral("hq"),
                                       QStringList(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, kShop, QString(), QString(),
                                       QStringLiteral("127.0.0.1"), QString::number(slow.port()), QString(), 0});
    EXPECT_EQ(sentOut.args.last().toLongLong(), -2);
    // Four calls of 1.5 seconds and 5 more for a busy machine make 11 seconds, far less than a
    // peer reading byte by byte would need.
    EXPECT_LT(took.elapsed(), 4 * limits.linkCallMs + 5000) << "the send took " << took.elapsed() << " ms";
    hq.stop();
}

} // namespace


namespace {

// A delivery line: a quantity in a unit of `rate` 个 at a price per that unit.
struct DeliveryLine {
    // 1 box of 12 at 110 gives 12 base pieces and an amount of 110. The price belongs to the unit
    // and not to the piece, so the amount uses qty and not base(); it is rounded to two decimals.
    double qty, rate, price;
    double base() const { return qty * rate; }
    double amount() const { return std::round(qty * price * 100) / 100; }
};

} // namespace

// Deliveries to a shop in 个, in 箱 of 12 and in both on one bill, each posted at the head office
// and received and posted at the shop: the head office's stock leaves in base units at its
// average and the shop owes what it is charged; the shop's receipts keep each line's unit and
// bring in base units at the amounts charged.
TEST_F(ChainMethods, DeliveriesInEitherUnitBookBaseQuantitiesAtBothEnds)
{
    ASSERT_NO_FATAL_FAILURE(openShopSet());
    const QString head = accountSet;
    exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                        "UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
                        "UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 29;"
                        "UPDATE AAAAAFT SET UnitName = '个' WHERE SelfID = '%2';"
                        "INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%2', '箱', 1, 12);")
             .arg(store::hashPassword(QStringLiteral("hq")), kOil));
    ASSERT_TRUE(shopSet->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH (SubName, SubValue, Description) VALUES ('CenterID', '%1', '')")
                                  .arg(kSupplier)));
    // The shop keeps the oil in the same two units.
    ASSERT_TRUE(shopSet->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '箱', 1, 12)").arg(kOil)));
    // Logs in with the password that was just stored; the administrator's empty one no longer
    // holds at the head office.
    posttest::BillClient hq(login(QStringLiteral("00000"), QStringLiteral("hq")));
    const QString warehouse = QStringLiteral("00001");
    // With the 4 at 32.00 already there, 44 个 at 352.00.
    ASSERT_EQ(hq.sendBill(112, kSupplier, warehouse, {{kOil, 40, 8, 320}}).code, 0);
    // The test keeps its own books beside the server's. These four figures are carried forward
    // line by line and compared with both sets at the end.
    double headQty = 44, headValue = 352, charged = 0, shopQty = 0;
    // Pieces, a box, and both on one bill. In base units that is 6, 12 and 12 + 5, in all 35 of
    // the 44 in stock, so the average below is never divided by zero.
    const QList<QList<DeliveryLine>> deliveries{{{6, 1, 9.5}}, {{1, 12, 110}}, {{1, 12, 110}, {5, 1, 9.5}}};
    QStringList expectedReceipts;
    for (const QList<DeliveryLine>& lines : deliveries) {
        QList<posttest::GoodsLine> goods;
        for (const DeliveryLine& l : lines) {
            posttest::GoodsLine g{kOil, l.qty, l.price, l.amount()};
            g.unitRate = l.rate;
            g.unitNo = l.rate == 1 ? 0 : 1; // the 箱 is the goods' unit row 1
            goods << g;
            // What a line costs the head office is its base quantity at the average of the moment:
            // the first 6 pieces take 6 * 352 / 44 = 48 and leave 38 worth 304. Working with the 1
            // of a box in place of its 12 would spoil every later average.
            const double cost = std::round(l.base() * headValue / headQty * 100) / 100;
            headQty -= l.base();
            headValue = std::round((headValue - cost) * 100) / 100;
            charged += l.amount();
            shopQty += l.base();
            // Quantity, rate, price and amount as delivered, such as 5|1|9.5|47.5. The shop's
            // lines are later put into text the same way, so the two lists can be compared
            // directly.
            expectedReceipts << QStringLiteral("%1|%2|%3|%4").arg(l.qty).arg(l.rate).arg(l.price).arg(l.amount());
        }
        qint64 id = 0;
        ASSERT_EQ(hq.sendBill(226, kShop, warehouse, goods, 0, &id).code, 0);
        // Allowed to travel, as 允许传送 allows it.
        ASSERT_EQ(hq.call(1223, {QStringLiteral("UPDATE AAAAABG SET AllotFlag = 1 WHERE BillID = %1").arg(id), 0}).last().toLongLong(), 0);
    }
    // 44 less 35 leaves 9 pieces worth 72. The value is rounded before the comparison because a
    // sum of stored fractions need not hit the cent exactly.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"), {kOil, warehouse}).toDouble(),
                     headQty);
    EXPECT_DOUBLE_EQ(std::round(scalar(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAEY WHERE WareID = ? AND StockID = ?"), {kOil, warehouse})
                                    .toDouble() *
                                100) /
                         100,
                     headValue);
    // The shop is charged the prices on the bills, 57 + 110 + 110 + 47.5 = 324.5, and not the 280
    // the goods cost the head office.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {kShop}).toDouble(), charged);

    const wire::Reply r = conveyAs(*shopAdmin, 1, head, QStringLiteral("00000"), QStringLiteral("hq"),
                                   {QStringLiteral("AAAAAFT"), QStringLiteral("AAAAABY"), QStringLiteral("AAAAAEO")});
    ASSERT_EQ(r.args.last().toLongLong(), 0) << r.message.toStdString();
    QStringList receipts;
    {
        // Sorted by bill and then by line, which is the order in which the expected texts were
        // collected. Lines without goods are left out.
        store::Stmt q(shopSet->handle(), QStringLiteral("SELECT L.Quantity, L.UnitRate, L.Price, L.SumTo FROM AAAAABG M JOIN AAAAAAR L "
                                                        "ON L.BillID = M.BillID WHERE M.BillType = 224 AND L.WareID <> '' "
                                                        "ORDER BY M.BillID, L.BillDetailID"));
        while (q.step())
            receipts << QStringLiteral("%1|%2|%3|%4").arg(q.real(0)).arg(q.real(1)).arg(q.real(2)).arg(q.real(3));
    }
    EXPECT_EQ(receipts, expectedReceipts) << "each receipt line in its delivery line's unit";

    ASSERT_NO_FATAL_FAILURE(postShopReceipts(int(deliveries.size())));
    const auto shopFigure = [&](const QString& sql, const QVariantList& binds) { return store::scalar(shopSet->handle(), sql, binds).toDouble(); };
    // The units end here: the shop's stock is 35 pieces, however the lines were delivered.
    EXPECT_DOUBLE_EQ(shopFigure(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ?"), {kOil}), shopQty);
    // The shop takes the goods in at what it was charged, so its stock is worth 324.5, the same
    // figure that it owes and that the head office has to receive.
    EXPECT_DOUBLE_EQ(std::round(shopFigure(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAEY WHERE WareID = ?"), {kOil}) * 100) / 100,
                     std::round(charged * 100) / 100);
    EXPECT_DOUBLE_EQ(shopFigure(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = ?"), {kSupplier}), charged);
    // Last of all the shop's books as a whole are checked, which may show a fault that the single
    // figures above do not touch.
    posttest::expectInvariants(*shopSet);
}
