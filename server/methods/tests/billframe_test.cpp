// The bill framework's methods over in-process connections: bill numbers that two sessions never
// share, stepping through stored bills, the edit lock of a bill window and its line pictures,
// loading a stored bill and discarding order and retail bills.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <QDate>
#include <QHostAddress>
#include <QSet>
#include <QThread>
#include <thread>

namespace {

// addOperator hashes kPassword for the operators it makes, while kAdmin logs in with an empty
// password. A login as kClerk or kOther therefore needs an addOperator call before it.
const QString kSet = QStringLiteral("bf");
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kOther = QStringLiteral("00002");
const QString kPassword = QStringLiteral("pw");

using methodtest::rightsText;

// Arranges bills, operators and parameters by writing rows straight into the database, then drives
// the server's methods through wire channels and reads the tables back. The helpers can set up
// states such as a stage or a settled till bill without depending on the methods under test.
class BillFrame : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer only returns from startServer. The wrapper makes
        // SetUp stop as well, so no login is tried on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        admin = login(kAdmin, QString());
    }

    // Runs one statement with its values bound in order, and steps it once, which is enough for an
    // INSERT, UPDATE or DELETE.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        // ASSERT_TRUE needs a void function and leaves only this helper: the calling test is
        // marked failed but runs on, so later failures in the same test may just follow from this
        // one.
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString() << " in " << sql.toStdString();
    }

    // An operator takes two rows: one with the password hash and the rights text, one with the
    // name. The grants are pairs, so {{115, 1}, {558, 1}} gives right 558 beside (115, 1). The
    // edit lock test expects the name given here in the refusal a second session gets.
    void addOperator(const QString& id, const QString& name, const QList<QPair<int, int>>& grants)
    {
        exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"),
             {id, store::hashPassword(kPassword), rightsText(grants)});
        exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES(?, '00000', ?, ?)"), {id, id, name});
    }

    // Overwrites a value that is already there, so a test can change the same parameter from one
    // case to the next.
    void setParam(const QString& name, const QString& value)
    {
        exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, '')"), {name, value});
    }

    // A master row as posting or a draft save leaves it.
    qint64 addBill(const QString& table, int type, int draft, const QString& maker, const QString& number = QString(),
                   const QString& date = QStringLiteral("2026-12-01"), bool staged = false)
    {
        // The table name is put into the text because SQL cannot bind an identifier; the values
        // are all bound. The same helper serves order and till masters (AAAAABJ, AAAAABK) because
        // they share these columns.
        exec(QStringLiteral("INSERT INTO %1(BillType, Draft, Number, Date, AuditingMan, CompanyID) VALUES(?, ?, ?, ?, ?, '00001')")
                 .arg(table),
             {type, draft, number, date, maker});
        const qint64 id = db->lastInsertRowId();
        // A stage is a row whose StageID is its own BillID. The tests pair it with Draft 3 and
        // expect lookups, navigation and the loads of other operators to pass it by.
        if (staged)
            exec(QStringLiteral("UPDATE %1 SET StageID = BillID WHERE BillID = ?").arg(table), {id});
        // Row IDs rise in the order of the calls, and the navigation test builds its notion of
        // next and previous on that.
        return id;
    }

    // Fetches the rows an earlier load call left under the provider's name, on the same channel. A
    // reply without a packet becomes an empty one, so "nothing to pull" reads as zero rows.
    static wire::Packet pull(wire::Channel& ch, const QString& provider)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        return ch.call(q).packet.value_or(wire::Packet{});
    }

    // An absent column or row gives a marker text instead of an empty value. Otherwise a column
    // missing from the packet would pass where an empty string is expected, as for ifcheck.
    static QVariant field(const wire::Packet& p, int row, const QString& name)
    {
        const int i = p.fieldIndex(name);
        return i < 0 || row >= p.rows.size() ? QVariant(QStringLiteral("<missing>")) : p.rows[row][i];
    }

    // (1084) and the var out argument.
    static QVariant number(wire::Channel& ch, int op, int type, const QString& prefix = QString(),
                           const QString& kind = QString(), const QString& text = QString())
    {
        // Argument 3 selects the operation: 1 asks whether a number is in use, 2 draws, 3 asks for
        // the last posting date, 4 makes the drawn number take effect. The answer comes back in
        // argument 7. A draw answers the counter before the number, so 0 stands for bill number 1.
        const wire::Reply r = call(ch, 1084, {QString(), QStringLiteral("00001"), prefix, op, type, kind, text, QVariant()});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.value(7);
    }

    // One method serves four operations: "L" takes the edit lock, "B" gives the key up, "I" adds a
    // picture and "D" empties a line. The meaning of detail changes with them: for "L" it is the
    // bill's ID, or 0 for none; for "I" and "D" it is the line.
    static wire::Reply lock(wire::Channel& ch, const QString& op, qint64 key, int type, qint64 detail,
                            const QString& name = QString(), const QByteArray& bytes = {})
    {
        return call(ch, 3392, {QString(), QStringLiteral("00001"), op, key, type, detail, name, QString(),
                               bytes.isEmpty() ? QVariant() : QVariant(bytes), QString(), 0});
    }

    // Counts in the table itself and not through a session, so it still works once the session
    // that owned the key has ended.
    qint64 pictures(qint64 key)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIC WHERE BillID = ?"), {key}).toLongLong();
    }
};

// ---- bill numbers -----------------------------------------------------------------------------

TEST_F(BillFrame, NewNumbersFollowTheRuleWhenTheyTakeEffect)
{
    struct Case {
        int effect;
        QList<int> ops;           // 2 draw, 4 take effect, in one session
        QList<qint64> counters;   // the op-2 answers
        qint64 countMax;          // the stored counter afterwards
    };
    // Traced for effect 2 with draw, take, draw, take: the first draw answers 0, the take leaves
    // the counter at 1, the second draw answers 1 and the last take leaves 2. With effect 1 two
    // draws in a row both answer 0 and the stored counter stays at 0.
    const QList<Case> cases{
        // A drawn number is used up at once.
        {0, {2, 2, 2}, {0, 1, 2}, 3},
        // Discardable: drawing again without a save hands the same number back.
        {1, {2, 2}, {0, 0}, 0},
        {1, {2, 4, 2}, {0, 1}, 1},
        {2, {2, 4, 2, 4}, {0, 1}, 2},
        // A take without a drawn number still moves the counter on.
        {1, {4, 2}, {1}, 1},
    };
    for (const Case& t : cases) {
        exec(QStringLiteral("DELETE FROM AAAACEH"));
        setParam(QStringLiteral("BillNumberEffect"), QString::number(t.effect));
        // Each case gets its own session, which ends with the loop body. A number drawn but not
        // taken in one case thus cannot be handed on to the next.
        auto ch = login(kAdmin, QString());
        QList<qint64> got;
        for (int op : t.ops) {
            const QVariant v = number(*ch, op, 115, QStringLiteral("01"));
            if (op == 2)
                got << v.toLongLong();
        }
        EXPECT_EQ(got, t.counters) << "effect " << t.effect;
        // IFNULL turns the NULL that MAX gives for no rows into 0, so a counter that was not
        // stored at all counts as one that has not moved.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(MAX(CountMax), 0) FROM AAAACEH WHERE MachineNum = '01' AND BillType = 115")).toLongLong(),
                  t.countMax)
            << "effect " << t.effect;
    }
}

TEST_F(BillFrame, NumberingRestartsByYearMonthOrDay)
{
    // The dates are worked out from the current day because the server compares the stored day
    // with its own clock; fixed dates would change their meaning as time passes.
    const QDate today = QDate::currentDate();
    const QString yesterday = today.addDays(-1).toString(Qt::ISODate);
    const QString lastYear = today.addYears(-1).toString(Qt::ISODate);
    // The first of the month lies in the current month on whatever day the test runs. Yesterday
    // would not do for this case: on the first it belongs to the month before.
    const QString thisMonth = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    struct Case {
        // 2 restarts by day, 1 by month and 0 by year. A restarted series answers 0; one that goes
        // on answers the stored 41.
        int restart;
        QString lastMoved; // empty: a counter from before the day was kept
        qint64 counter;    // what op 2 answers for a stored CountMax of 41
    };
    const QList<Case> cases{
        {2, yesterday, 0},   {2, today.toString(Qt::ISODate), 41}, {1, thisMonth, 41},
        {0, lastYear, 0},    {0, QString(), 41},                   {1, lastYear, 0},
    };
    setParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0"));
    for (const Case& t : cases) {
        exec(QStringLiteral("DELETE FROM AAAACEH"));
        setParam(QStringLiteral("BillNumberIncrease"), QString::number(t.restart));
        // The row has an empty MachineNum because the draw below passes no prefix and must find
        // this counter.
        exec(QStringLiteral("INSERT INTO AAAACEH(MachineNum, BillType, CountMax, CountDate) VALUES('', 115, 41, ?)"), {t.lastMoved});
        EXPECT_EQ(number(*admin, 2, 115).toLongLong(), t.counter) << t.restart << " " << t.lastMoved.toStdString();
    }
    // A counter set by hand counts as set today, so the next number follows it.
    setParam(QStringLiteral("BillNumberIncrease"), QStringLiteral("2"));
    // The day is set back first and CountMax is changed by a statement of its own. With restart by
    // day, a counter still dated yesterday would answer 0, so the 99 below shows that changing
    // CountMax alone renewed the day.
    exec(QStringLiteral("UPDATE AAAACEH SET CountDate = ?"), {yesterday});
    exec(QStringLiteral("UPDATE AAAACEH SET CountMax = 99"));
    EXPECT_EQ(number(*admin, 2, 115).toLongLong(), 99);
}

TEST_F(BillFrame, OneSeriesForEveryBillType)
{
    // With the series shared, neither the bill type nor the prefix separates the numbers: 115
    // under "01" draws 0 and 112 under "02" draws 1. The counter is then kept as the parameter
    // BillNumberMaxInc, which ends at 2, and AAAACEH gets no row.
    setParam(QStringLiteral("BillNumberSeries"), QStringLiteral("1"));
    setParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0"));
    EXPECT_EQ(number(*admin, 2, 115, QStringLiteral("01")).toLongLong(), 0);
    EXPECT_EQ(number(*admin, 2, 112, QStringLiteral("02")).toLongLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'BillNumberMaxInc'")).toString(), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACEH")).toLongLong(), 0);
}

TEST_F(BillFrame, TwoSessionsOfOnePrefixNeverDrawTheSameNumber)
{
    // The promise has to hold under each of the three effect settings, including those where an
    // unsaved number can be drawn again.
    for (int effect : {0, 1, 2}) {
        exec(QStringLiteral("DELETE FROM AAAACEH"));
        setParam(QStringLiteral("BillNumberEffect"), QString::number(effect));
        auto a = login(kAdmin, QString());
        auto b = login(kAdmin, QString());
        // Adding 1 turns the counter into the number on the bill. From an emptied table the two
        // sessions get 1 and 2.
        const qint64 na = number(*a, 2, 115).toLongLong() + 1;
        const qint64 nb = number(*b, 2, 115).toLongLong() + 1;
        EXPECT_NE(na, nb) << "effect " << effect;
        // Each takes its own number; neither is handed out again.
        number(*b, 4, 115);
        // The session with the later draw has taken its number first. This second take must not
        // set the counter back, or the third session would be given a number already in use.
        number(*a, 4, 115);
        auto c = login(kAdmin, QString());
        const qint64 nc = number(*c, 2, 115).toLongLong() + 1;
        // Compares with the larger of the two, not just for inequality: after 1 and 2 have been
        // taken the next number has to be 3 or more.
        EXPECT_GT(nc, qMax(na, nb)) << "effect " << effect;
    }
}

TEST_F(BillFrame, ConcurrentDrawsOnManyThreadsAreAllDistinct)
{
    // Effect 1 lets an abandoned number be drawn again, so under load the server has to tell
    // numbers that are free from numbers another session still holds.
    setParam(QStringLiteral("BillNumberEffect"), QStringLiteral("1"));
    constexpr int kThreads = 4;
    constexpr int kDraws = 40;
    std::vector<std::unique_ptr<wire::Channel>> channels;
    for (int i = 0; i < kThreads; ++i)
        channels.push_back(login(kAdmin, QString()));
    // Sized before the threads start, so the outer vector is not reallocated while they run. Each
    // thread writes only its own list and uses only its own channel, which is why the test needs
    // no mutex.
    std::vector<QList<qint64>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference, which holds because the threads are joined before those
        // locals go away.
        threads.emplace_back([&, i] {
            for (int k = 0; k < kDraws; ++k) {
                wire::Request q;
                q.kind = wire::Request::Kind::Call;
                q.disp = 1084;
                q.args = {QString(), QStringLiteral("00001"), QStringLiteral("07"), 2, 112, QString(), QString(), QVariant()};
                const wire::Reply r = channels[i]->call(q);
                // A reply without an answer reads as 0 and is recorded as number 1, so repeated
                // failures show up as duplicates in the set below.
                drawn[i] << r.args.value(7).toLongLong() + 1;
                // Every other bill is saved, the rest are abandoned and their numbers drawn again.
                if (k % 2 == 0) {
                    // Only the operation changes from 2 to 4; type and prefix stay, so the take
                    // applies to the number this session has just drawn.
                    q.args[3] = 4;
                    channels[i]->call(q);
                }
            }
        });
    }
    // The lists may be read only after the join, which also makes the threads' writes visible
    // here.
    for (auto& t : threads)
        t.join();
    // The numbers that were taken (the even draws) are distinct across all sessions.
    QSet<qint64> taken;
    // Four threads with 20 even draws each give a count of 80. A number taken twice enters the set
    // once and makes it smaller than the count. The odd draws are left out because drawing those
    // again is allowed.
    int count = 0;
    for (const auto& list : drawn)
        for (int k = 0; k < list.size(); k += 2, ++count)
            taken.insert(list[k]);
    EXPECT_EQ(taken.size(), count);
}

// Both sessions draw and neither saves, so when the block closes both numbers come free. The next
// session must get the lower one, first, and not simply the one after the highest drawn.
TEST_F(BillFrame, ASessionThatEndsGivesItsDrawnNumberBack)
{
    setParam(QStringLiteral("BillNumberEffect"), QStringLiteral("2"));
    qint64 first = 0;
    {
        auto a = login(kAdmin, QString());
        first = number(*a, 2, 115).toLongLong();
        auto b = login(kAdmin, QString());
        // While the first session is alive its number is reserved though unsaved, so the second
        // one is given the next.
        EXPECT_EQ(number(*b, 2, 115).toLongLong(), first + 1);
    }
    auto c = login(kAdmin, QString());
    EXPECT_EQ(number(*c, 2, 115).toLongLong(), first);
}

// Over TCP the session ends on the server's side when the workstation's connection drops.
TEST_F(BillFrame, ADroppedConnectionGivesItsDrawnNumberBack)
{
    setParam(QStringLiteral("BillNumberEffect"), QStringLiteral("1"));
    // Port 0 lets the system choose a free port, which serverPort() then reports; a fixed port
    // could already be in use on the machine.
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    // The session is built up in the order connect, choose the account set, log in. The checks are
    // EXPECT and not ASSERT because the lambda returns a channel, and a fatal assertion can only
    // return from a void function.
    auto tcpLogin = [&] {
        auto ch = std::make_unique<wire::TcpChannel>();
        EXPECT_TRUE(ch->open(QStringLiteral("127.0.0.1"), server->serverPort()));
        EXPECT_EQ(named(*ch, QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}).args.last().toInt(), 0);
        EXPECT_EQ(named(*ch, QStringLiteral("ChangeDataBase"), {accountSet, QString(), QString(), 0}).args.last().toInt(), 0);
        EXPECT_EQ(named(*ch, QStringLiteral("LoginOperator"), {kAdmin, QString(), 0}).args.last().toInt(), 0);
        return ch;
    };
    auto a = tcpLogin();
    const qint64 first = number(*a, 2, 115).toLongLong();
    auto b = tcpLogin();
    EXPECT_EQ(number(*b, 2, 115).toLongLong(), first + 1);
    a->close();
    // The server notices the closed connection on its own thread; the number comes free then.
    qint64 again = -1;
    // Polls up to 100 times with 20 ms between tries, so at least two seconds pass before it gives
    // up. Each try needs a new session, since one that already holds a higher number could go on
    // being given that same number.
    for (int i = 0; i < 100 && again != first; ++i) {
        auto c = tcpLogin();
        again = number(*c, 2, 115).toLongLong();
        if (again != first)
            QThread::msleep(20);
    }
    EXPECT_EQ(again, first);
    server->stop();
}

TEST_F(BillFrame, NumberCheckAndLastPostingDate)
{
    // The unposted bills carry the latest dates on purpose: the draft is dated 9 December and the
    // stage 10 December, so a date query that counted either would give a wrong answer further
    // down.
    addBill(QStringLiteral("AAAAABG"), 115, 2, kAdmin, QStringLiteral("XS-1"), QStringLiteral("2026-12-03 10:00:00"));
    addBill(QStringLiteral("AAAAABG"), 115, 1, kAdmin, QStringLiteral("XS-2"), QStringLiteral("2026-12-09"));
    addBill(QStringLiteral("AAAAABG"), 112, 2, kAdmin, QStringLiteral("JH-1"), QStringLiteral("2026-12-05"));
    addBill(QStringLiteral("AAAAABG"), 115, 3, kAdmin, QStringLiteral("XS-3"), QStringLiteral("2026-12-10"), true);
    // kind widens the check: empty looks at posted bills only, while "B" also finds the draft
    // XS-2.
    struct Case {
        int type;
        QString kind, text, answer;
    };
    const QList<Case> cases{
        {115, QString(), QStringLiteral("XS-1"), QStringLiteral("yes")},
        {115, QString(), QStringLiteral(" XS-1 "), QStringLiteral("yes")},
        {112, QString(), QStringLiteral("XS-1"), QStringLiteral("no")},  // another bill type
        {115, QString(), QStringLiteral("XS-2"), QStringLiteral("no")},  // a draft is not posted
        {115, QStringLiteral("B"), QStringLiteral("XS-2"), QStringLiteral("yes")},
        {115, QString(), QStringLiteral("XS-3"), QStringLiteral("no")},  // a stage is not stored yet
        {115, QString(), QString(), QStringLiteral("no")},
    };
    for (const Case& t : cases)
        EXPECT_EQ(number(*admin, 1, t.type, QString(), t.kind, t.text).toString(), t.answer) << t.text.toStdString();
    // Type 0 asks across all bill types, so the purchase of 5 December wins over the sale of 3
    // December.
    EXPECT_EQ(number(*admin, 3, 0).toString(), QStringLiteral("2026-12-05"));
    // The stored value has a time of day, 10:00:00, and the answer is the day alone.
    EXPECT_EQ(number(*admin, 3, 115).toString(), QStringLiteral("2026-12-03"));
    // A type without any posted bill gives an empty answer and not an error.
    EXPECT_EQ(number(*admin, 3, 150).toString(), QString());
}

// ---- navigation -------------------------------------------------------------------------------

TEST_F(BillFrame, FindBillStepsThroughTheBillsTheFilterReaches)
{
    // The clerk may handle type 115 but has no right 558, which the last two checks of this test
    // depend on.
    addOperator(kClerk, QStringLiteral("甲"), {{115, 1}});
    // The bills are made in the order the steps expect: p1, p2, then a draft, a bill of another
    // type and a stage, then p3. Stepping on from p2 has to pass all three in between.
    const qint64 p1 = addBill(QStringLiteral("AAAAABG"), 115, 2, kClerk);
    const qint64 p2 = addBill(QStringLiteral("AAAAABG"), 115, 2, kAdmin);
    const qint64 d1 = addBill(QStringLiteral("AAAAABG"), 115, 1, kClerk);
    addBill(QStringLiteral("AAAAABG"), 112, 2, kClerk);                   // another type
    addBill(QStringLiteral("AAAAABG"), 115, 3, kClerk, {}, {}, true);     // a stage
    const qint64 p3 = addBill(QStringLiteral("AAAAABG"), 115, 2, kClerk);
    const qint64 o1 = addBill(QStringLiteral("AAAAABJ"), 106, 0, kClerk);
    auto clerk = login(kClerk, kPassword);
    // direction is 0 for next, 1 for previous and 2 for exactly this bill; kind is 1 for drafts
    // and 2 for stored bills; found is 0 when there is none. The filter names the maker, but
    // kAdmin's ID reaches everyone's bills: from p1 it finds p2, while kClerk finds p3.
    struct Case {
        const char* what;
        int type, direction;
        qint64 from;
        QString filter;
        int kind;
        qint64 found;
    };
    // 99999999 lies above every stored ID and plays the new bill that has none yet. The order has
    // Draft 0 and is still found with kind 2, since orders are kept in a table of their own.
    const QList<Case> cases{
        {"next of the first", 115, 0, p1, kAdmin, 2, p2},
        {"next skips the draft and the stage", 115, 0, p2, kAdmin, 2, p3},
        {"next of the last", 115, 0, p3, kAdmin, 2, 0},
        {"previous of a new bill is the newest", 115, 1, 99999999, kAdmin, 2, p3},
        {"next of a new bill", 115, 0, 99999999, kAdmin, 2, 0},
        {"previous of the first", 115, 1, p1, kAdmin, 2, 0},
        {"own bills only", 115, 0, p1, kClerk, 2, p3},
        {"drafts", 115, 1, 99999999, kAdmin, 1, d1},
        {"exactly", 115, 2, p2, kAdmin, 2, p2},
        {"exactly, but a draft", 115, 2, d1, kAdmin, 2, 0},
        {"orders", 106, 1, 99999999, kAdmin, 2, o1},
    };
    for (const Case& t : cases) {
        const wire::Reply r = call(*admin, 1075, {kAdmin, QStringLiteral("00001"), t.type, t.direction, t.from, t.filter, t.kind, 0, 0});
        ASSERT_TRUE(r.error.isEmpty()) << t.what;
        EXPECT_EQ(r.args[7].toLongLong(), t.found) << t.what;
    }
    // The clerk without right 558 reaches his own bills, never everyone's.
    EXPECT_EQ(call(*clerk, 1075, {kClerk, QStringLiteral("00001"), 115, 0, p1, kClerk, 2, 0, 0}).args.value(7).toLongLong(), p3);
    // Asking for too much is refused with an error. An answer of 0 would look to the client like
    // the end of the bills.
    EXPECT_FALSE(call(*clerk, 1075, {kClerk, QStringLiteral("00001"), 115, 0, p1, kAdmin, 2, 0, 0}).error.isEmpty());
    // A percent sign matches everything in an SQL LIKE, so as a filter it must not open the bills
    // that the ID above was refused.
    EXPECT_FALSE(call(*clerk, 1075, {kClerk, QStringLiteral("00001"), 115, 0, p1, QStringLiteral("%"), 2, 0, 0}).error.isEmpty());
}

// ---- edit lock and line pictures --------------------------------------------------------------

TEST_F(BillFrame, ASecondSessionIsToldWhoHoldsTheBill)
{
    // Both operators hold right 558, so the refusals below can only come from the lock and not
    // from missing rights.
    addOperator(kClerk, QStringLiteral("甲"), {{115, 1}, {558, 1}});
    addOperator(kOther, QStringLiteral("乙"), {{115, 1}, {558, 1}});
    const qint64 bill = addBill(QStringLiteral("AAAAABG"), 115, 1, kClerk);
    auto other = login(kOther, kPassword);
    {
        // The clerk's session lives in an inner block so that its end can be tested, while the
        // other session outlasts it.
        auto clerk = login(kClerk, kPassword);
        EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100001, 115, bill)), 0);
        // The same window again, and a second window of the same session, keep the lock.
        EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100001, 115, bill)), 0);
        // Code -2 means another session holds the bill. The reply then names the holder, with the
        // ID in argument 6 and the name in argument 7.
        const wire::Reply r = lock(*other, QStringLiteral("L"), -100002, 115, bill);
        EXPECT_EQ(code(r), -2);
        EXPECT_EQ(r.args[6].toString(), kClerk);
        EXPECT_EQ(r.args[7].toString(), QStringLiteral("甲"));
        // Nor may it change the held bill's pictures.
        EXPECT_EQ(code(lock(*other, QStringLiteral("I"), bill, 115, 7, QStringLiteral("p"), "x")), -2);
        // Another session's key is not given up by this one.
        EXPECT_EQ(code(lock(*other, QStringLiteral("B"), -100001, 115, 0)), -3);
        // Released on close: the next window gets it.
        EXPECT_EQ(code(lock(*clerk, QStringLiteral("B"), -100001, 115, 0)), 0);
        EXPECT_EQ(code(lock(*other, QStringLiteral("L"), -100002, 115, bill)), 0);
        EXPECT_EQ(code(lock(*other, QStringLiteral("B"), -100002, 115, 0)), 0);
        // Taken again under a new key and left unreleased, so the lock can only be free after the
        // block if the end of the session freed it.
        EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100003, 115, bill)), 0);
    }
    // The clerk's session ended: its lock went with it.
    EXPECT_EQ(code(lock(*other, QStringLiteral("L"), -100004, 115, bill)), 0);
}

TEST_F(BillFrame, EditLockRefusals)
{
    addOperator(kClerk, QStringLiteral("甲"), {{115, 1}});
    const qint64 foreign = addBill(QStringLiteral("AAAAABG"), 115, 2, kAdmin);
    const qint64 staged = addBill(QStringLiteral("AAAAABG"), 115, 3, kAdmin, {}, {}, true);
    auto clerk = login(kClerk, kPassword);
    // Two kinds of refusal are kept apart here: a bill that cannot be had answers -1, while a
    // missing right comes back as an error text.
    EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100001, 115, 999999)), -1);   // unknown bill
    EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100001, 115, staged)), -1);   // another's stage
    EXPECT_FALSE(lock(*clerk, QStringLiteral("L"), -100001, 115, foreign).error.isEmpty()); // needs 558
    EXPECT_FALSE(lock(*clerk, QStringLiteral("L"), -100001, 112, 0).error.isEmpty());       // needs (112, 1)
    // Bill 0 is a window without a stored bill. The lock call then claims only the key, and that
    // claim is what the admin's call with the same key runs into.
    EXPECT_EQ(code(lock(*clerk, QStringLiteral("L"), -100001, 115, 0)), 0);
    // A key drawn by two windows of different sessions stays with the first.
    EXPECT_EQ(code(lock(*admin, QStringLiteral("L"), -100001, 115, 0)), -3);
    // The clerk holds this key, so the -1 is due to the unknown operation letter.
    EXPECT_EQ(code(lock(*clerk, QStringLiteral("X"), -100001, 115, 0)), -1);
}

TEST_F(BillFrame, PicturesUnderATemporaryKeyGoWithTheWindowOrTheSession)
{
    auto a = login(kAdmin, QString());
    // The first byte is outside ASCII, so a picture that went through a text conversion on its way
    // would no longer compare equal below.
    const QByteArray img("\x89PNG-bytes", 9);
    for (int row : {1, 1, 2})
        EXPECT_EQ(code(lock(*a, QStringLiteral("I"), -100010, 115, row, QStringLiteral("页%1").arg(row), img)), 0);
    EXPECT_EQ(pictures(-100010), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PictureImg FROM AAAACIC WHERE BillID = -100010 AND BillDetailID = 2")).toByteArray(), img);
    // 'D' empties one line; another session cannot touch the key.
    EXPECT_EQ(code(lock(*admin, QStringLiteral("D"), -100010, 115, 1)), -3);
    EXPECT_EQ(code(lock(*a, QStringLiteral("D"), -100010, 115, 1)), 0);
    EXPECT_EQ(pictures(-100010), 1);
    // Pictures re-keyed to the saved bill stay; the rest go when the window gives its key up.
    EXPECT_EQ(code(lock(*a, QStringLiteral("I"), -100010, 115, 3, QStringLiteral("x"), img)), 0);
    exec(QStringLiteral("UPDATE AAAACIC SET BillID = 77, BillDetailID = 5 WHERE BillID = -100010 AND BillDetailID = 3"));
    EXPECT_EQ(code(lock(*a, QStringLiteral("B"), -100010, 115, 0)), 0);
    EXPECT_EQ(pictures(-100010), 0);
    EXPECT_EQ(pictures(77), 1);
    // A session that ends without giving its key up leaves nothing behind.
    EXPECT_EQ(code(lock(*a, QStringLiteral("I"), -100011, 115, 1, QStringLiteral("y"), img)), 0);
    // Ends the session over the in-process channel. The count follows at once with no polling, so
    // the clean-up has to be finished when reset() returns.
    a.reset();
    EXPECT_EQ(pictures(-100011), 0);
}

// ---- loading ----------------------------------------------------------------------------------

class BillLoad : public BillFrame {
protected:
    void SetUp() override
    {
        // Has to come first: the inserts below need the database, and the tests need the admin
        // session, both of which it sets up.
        BillFrame::SetUp();
        exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('0000100001', '00000', 'C1', '客户一')"));
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00009', '00000', 'K9', '总仓')"));
        exec(QStringLiteral("INSERT INTO AAAAAFN(SelfID, ParentID, CodeName, LongName) VALUES('00007', '00000', 'U7', '箱')"));
        // UnitName0 is the unit name expected for a line that has no unit of its own, and
        // StrictSerial is a column of the ware that the loaded lines repeat.
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, UnitName0, StrictSerial) "
                            "VALUES('00008', '00000', 'W8', '螺丝', '690123', '个', 1)"));
        bill = addBill(QStringLiteral("AAAAABG"), 115, 1, kAdmin, QStringLiteral("XS-9"));
        // The master stores only IDs. The load has to turn them into the names inserted above, and
        // into the administrator's name for person 00000.
        exec(QStringLiteral("UPDATE AAAAABG SET ClientID = '0000100001', StockID = '00009', PersonID = '00000' WHERE BillID = ?"), {bill});
        // Lines out of order: the loader gives them by line ID.
        for (const auto& [detail, unit] : {std::pair{12, QStringLiteral("00007")}, std::pair{11, QString()}})
            exec(QStringLiteral("INSERT INTO AAAAAAR(BillDetailID, BillID, BillType, WareID, StockID, UnitID, UnitRate, Quantity, Orientation) "
                                "VALUES(?, ?, 115, '00008', '00009', ?, ?, -3, 1001)"),
                 {detail, bill, unit, unit.isEmpty() ? 1 : 12});
    }
    // The draft made in SetUp, with two lines. The tests use it both as the bill to load and as
    // the earlier load that a refusal must not leave behind.
    qint64 bill = 0;
};

TEST_F(BillLoad, MasterRowCarriesTheColumnsTheFormsRead)
{
    // Loading takes two steps: 1092 answers a code and leaves the master row on the server, and
    // the pull fetches it. Lines are loaded with 1093 and come through the same provider name, so
    // each load has to be pulled before the next.
    EXPECT_EQ(code(call(*admin, 1092, {kAdmin, QStringLiteral("00001"), bill, 0})), 0);
    const wire::Packet p = pull(*admin, QStringLiteral("VchProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    const QList<std::pair<QString, QVariant>> expected{
        {QStringLiteral("NUMBER"), QStringLiteral("XS-9")},   {QStringLiteral("ClientName"), QStringLiteral("客户一")},
        {QStringLiteral("KTYPE"), QStringLiteral("总仓")},     {QStringLiteral("ETYPE"), QStringLiteral("系统管理员")},
        {QStringLiteral("ifcheck"), QString()},               {QStringLiteral("CanEditHead"), 0},
        {QStringLiteral("DefDiscount"), 1},                   {QStringLiteral("Draft"), 1},
        {QStringLiteral("VIPCardID"), 0},                     {QStringLiteral("Abolish"), QStringLiteral("F")},
    };
    // Both sides are compared as text, so 1 and "1" count as equal: the test fixes the values and
    // not the column types.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(field(p, 0, name).toString(), value.toString()) << name.toStdString();
}

TEST_F(BillLoad, LinesComeInLineOrderWithTheirNames)
{
    // The tag in angle brackets tells the server which kind of lines to read; an unknown one is
    // refused with -1.
    EXPECT_EQ(code(call(*admin, 1093, {kAdmin, QStringLiteral("00001"), QStringLiteral("<BILL_DRAFT>"), bill, 0})), 0);
    const wire::Packet p = pull(*admin, QStringLiteral("VchProvider"));
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(field(p, 0, QStringLiteral("BillDetailID")).toLongLong(), 11);
    EXPECT_EQ(field(p, 1, QStringLiteral("BillDetailID")).toLongLong(), 12);
    struct Case {
        int row;
        const char* name;
        QVariant value;
    };
    const QList<Case> cases{
        {0, "PCodeName", QStringLiteral("W8")},  {0, "PLongName", QStringLiteral("螺丝")},
        {0, "PBARCODE", QStringLiteral("690123")}, {0, "KLongName", QStringLiteral("总仓")},
        {0, "uLongName", QStringLiteral("个")},   {1, "uLongName", QStringLiteral("箱")},
        {0, "StrictSerial", 1},                   {1, "MinQuantity", -36},
        {0, "Quantity", -3},
    };
    for (const Case& t : cases)
        EXPECT_EQ(field(p, t.row, QLatin1String(t.name)).toString(), t.value.toString()) << t.name;
}

TEST_F(BillLoad, RefusalsAndBillsThatAreGone)
{
    addOperator(kClerk, QStringLiteral("甲"), {{115, 1}});
    // Made by the clerk, so that one bill shows both sides: the administrator is refused it below,
    // and its maker can load it.
    const qint64 staged = addBill(QStringLiteral("AAAAABG"), 115, 3, kClerk, {}, {}, true);
    auto clerk = login(kClerk, kPassword);
    // Another operator's bill needs right 558.
    EXPECT_FALSE(call(*clerk, 1092, {kClerk, QStringLiteral("00001"), bill, 0}).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 1093, {kClerk, QStringLiteral("00001"), QStringLiteral("<BILL_DRAFT>"), bill, 0}).error.isEmpty());
    // A user ID naming someone else is refused.
    EXPECT_FALSE(call(*clerk, 1092, {kAdmin, QStringLiteral("00001"), bill, 0}).error.isEmpty());
    struct Case {
        const char* what;
        int disp;
        QVariantList args;
    };
    // The last case names a table that does exist, the bill counters. It must still be refused, or
    // a caller could read arbitrary tables through the line loader.
    const QList<Case> cases{
        {"unknown master", 1092, {kAdmin, QStringLiteral("00001"), 424242, 0}},
        {"another's stage", 1092, {kAdmin, QStringLiteral("00001"), staged, 0}},
        {"unknown lines", 1093, {kAdmin, QStringLiteral("00001"), QStringLiteral("<BILL_DRAFT>"), 424242, 0}},
        {"unknown tag", 1093, {kAdmin, QStringLiteral("00001"), QStringLiteral("<NO_SUCH>"), bill, 0}},
        {"not a line table", 1093, {kAdmin, QStringLiteral("00001"), QStringLiteral("AAAACEH"), bill, 0}},
    };
    for (const Case& t : cases) {
        // A packet of an earlier load must not be taken for this bill.
        ASSERT_EQ(code(call(*admin, 1092, {kAdmin, QStringLiteral("00001"), bill, 0})), 0);
        EXPECT_EQ(code(call(*admin, t.disp, t.args)), -1) << t.what;
        // A refused load also has to drop the packet of the load before it. If it stayed, the
        // client would show the earlier bill's rows as those of the bill it asked for.
        EXPECT_EQ(pull(*admin, QStringLiteral("VchProvider")).rows.size(), 0) << t.what;
    }
    // The stage's own maker loads it.
    EXPECT_EQ(code(call(*clerk, 1092, {kClerk, QStringLiteral("00001"), staged, 0})), 0);
}

TEST_F(BillLoad, AccountLinesLeaveOutTheRowsPostingWrites)
{
    const qint64 posted = addBill(QStringLiteral("AAAAABG"), 171, 2, kAdmin);
    exec(QStringLiteral("INSERT INTO AAAAAAN(BillID, BillDetailID, Orientation, AccountID, SumTo) VALUES(?, 21, 1001, '0000100003', 50), "
                        "(?, 0, 0, '0000100005', -50)"),
         {posted, posted});
    EXPECT_EQ(code(call(*admin, 1093, {kAdmin, QStringLiteral("00001"), QStringLiteral("<BILL_ACC>"), posted, 0})), 0);
    const wire::Packet p = pull(*admin, QStringLiteral("VchProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(field(p, 0, QStringLiteral("AccountID")).toString(), QStringLiteral("0000100003"));
    EXPECT_FALSE(field(p, 0, QStringLiteral("ALongName")).toString().isEmpty());
    EXPECT_EQ(field(p, 0, QStringLiteral("Abolish")).toString(), QStringLiteral("F"));
    // The master shows what the bill's payment lines received.
    exec(QStringLiteral("INSERT INTO AAAAAAN(BillID, BillDetailID, Orientation, AccountID, SumTo) VALUES(?, 22, 1010, '0000100003', -30)"),
         {posted});
    EXPECT_EQ(code(call(*admin, 1092, {kAdmin, QStringLiteral("00001"), posted, 0})), 0);
    // Only the new row with Orientation 1010 counts, with its sign turned: -30 gives 30. The 50 on
    // the row with Orientation 1001 stays out of the total.
    EXPECT_DOUBLE_EQ(field(pull(*admin, QStringLiteral("VchProvider")), 0, QStringLiteral("LinkBillTotal")).toDouble(), 30);
}

// ---- discarding order and retail bills --------------------------------------------------------

TEST_F(BillFrame, OrderDeletionKeepsDeliveredOrdersWithoutTheRight)
{
    // The two operators differ only in right 405, so the different results for a delivered order
    // come from that right alone.
    addOperator(kClerk, QStringLiteral("甲"), {{106, 4}});
    addOperator(kOther, QStringLiteral("乙"), {{106, 4}, {405, 1}});
    auto clerk = login(kClerk, kPassword);
    auto other = login(kOther, kPassword);
    // Puts one row into each of the four order tables, so a bill that is fully there counts as 1,
    // 1, 1, 1. ToQuantity is the delivered part of the 5 ordered.
    auto order = [&](const QString& maker, double delivered) {
        const qint64 id = addBill(QStringLiteral("AAAAABJ"), 106, 0, maker);
        exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, BillType, WareID, Quantity, ToQuantity) VALUES(?, 106, '00008', 5, ?)"),
             {id, delivered});
        exec(QStringLiteral("INSERT INTO AAAAAAY(BillID, DetailID, Quantity) VALUES(?, 1, 5)"), {id});
        exec(QStringLiteral("INSERT INTO AAAAABO(BillID, LineNumber, SerialNo, Tag) VALUES(?, 1, 'SN-1', 0)"), {id});
        return id;
    };
    // A bill's serial and colour/size rows beside its lines.
    auto rowsOf = [&](qint64 id) {
        QList<qint64> n;
        for (const char* t : {"AAAAABJ", "AAAAAAX", "AAAAAAY", "AAAAABO"})
            n << scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(QLatin1String(t)), {id}).toLongLong();
        return n;
    };
    // Another order's rows stay whatever happens to these.
    const qint64 bystander = order(kClerk, 0);
    struct Case {
        const char* what;
        wire::Channel* who;
        QString user;
        QString maker;
        double delivered;
        qint64 result;
    };
    const QList<Case> cases{
        {"open order", clerk.get(), kClerk, kClerk, 0, 0},
        {"delivered, no right 405", clerk.get(), kClerk, kClerk, 2, -1},
        {"delivered, right 405", other.get(), kOther, kOther, 2, 0},
    };
    for (const Case& t : cases) {
        const qint64 id = order(t.maker, t.delivered);
        EXPECT_EQ(code(call(*t.who, 1062, {t.user, QStringLiteral("00001"), id, 0})), t.result) << t.what;
        // All or nothing: a deletion empties all four tables for this bill, and a refusal leaves
        // all four as they were.
        const qint64 left = t.result == 0 ? 0 : 1;
        EXPECT_EQ(rowsOf(id), QList<qint64>(4, left)) << t.what;
    }
    // Shows that the deletions went by bill ID and did not reach rows of another order of the same
    // maker.
    EXPECT_EQ(rowsOf(bystander), QList<qint64>(4, 1));
    EXPECT_EQ(code(call(*clerk, 1062, {kClerk, QStringLiteral("00001"), 424242, 0})), -1);
    // Another operator's order needs right 558; an order type right is needed at all.
    EXPECT_FALSE(call(*clerk, 1062, {kClerk, QStringLiteral("00001"), order(kOther, 0), 0}).error.isEmpty());
    // The clerk made this order himself, so the refusal is about the type: his right covers 106
    // and not 105.
    const qint64 purchaseOrder = addBill(QStringLiteral("AAAAABJ"), 105, 0, kClerk);
    EXPECT_FALSE(call(*clerk, 1062, {kClerk, QStringLiteral("00001"), purchaseOrder, 0}).error.isEmpty());
}

TEST_F(BillFrame, RetailDiscardTakesUnsettledTillBillsOnly)
{
    addOperator(kClerk, QStringLiteral("甲"), {{117, 3}});
    auto clerk = login(kClerk, kPassword);
    struct Case {
        const char* what;
        int draft;
        // The ID of the bill this one was settled into, written to BakBillID; 0 means not settled.
        qint64 settledInto;
        bool booked;
        qint64 result;
    };
    // Draft 3 appears three times with different results, so the draft state alone does not
    // decide. A completed till bill can go only while it is not settled into another bill and no
    // account row exists for it.
    const QList<Case> cases{
        {"parked", 4, 0, false, 0},
        {"retail copy", -100, 0, false, 0},
        {"completed, not settled", 3, 0, false, 0},
        {"settled into a sales bill", 3, 55, false, -1},
        {"money booked", 3, 0, true, -1},
    };
    // Writes one row to each of the four retail tables, which rowsOf below counts in the same way
    // as for orders.
    auto tillBill = [&](int draft) {
        const qint64 id = addBill(QStringLiteral("AAAAABK"), 117, draft, kClerk);
        exec(QStringLiteral("INSERT INTO AAAAAAZ(BillID, BillType, WareID, Quantity) VALUES(?, 117, '00008', 1)"), {id});
        exec(QStringLiteral("INSERT INTO AAAAABA(BillID, DetailID, Quantity) VALUES(?, 1, 1)"), {id});
        exec(QStringLiteral("INSERT INTO AAAAABN(BillID, LineNumber, SerialNo, Tag) VALUES(?, 1, 'SN-1', 0)"), {id});
        return id;
    };
    auto rowsOf = [&](qint64 id) {
        QList<qint64> n;
        for (const char* t : {"AAAAABK", "AAAAAAZ", "AAAAABA", "AAAAABN"})
            n << scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillID = ?").arg(QLatin1String(t)), {id}).toLongLong();
        return n;
    };
    const qint64 bystander = tillBill(4);
    for (const Case& t : cases) {
        const qint64 id = tillBill(t.draft);
        exec(QStringLiteral("UPDATE AAAAABK SET BakBillID = ? WHERE BillID = ?"), {t.settledInto, id});
        // The account row is the only difference from the completed bill that may go, so it alone
        // has to bring about the -1.
        if (t.booked)
            exec(QStringLiteral("INSERT INTO AAAAAAN(BillID, Orientation, AccountID, SumTo) VALUES(?, 1010, '0000100003', 9)"), {id});
        EXPECT_EQ(code(call(*clerk, 1059, {kClerk, QStringLiteral("00001"), id, 0})), t.result) << t.what;
        const qint64 left = t.result == 0 ? 0 : 1;
        EXPECT_EQ(rowsOf(id), QList<qint64>(4, left)) << t.what;
    }
    EXPECT_EQ(rowsOf(bystander), QList<qint64>(4, 1));
    // A bill that does not exist answers -1, the same code as one that must be kept.
    EXPECT_EQ(code(call(*clerk, 1059, {kClerk, QStringLiteral("00001"), 424242, 0})), -1);
    auto admin2 = login(kAdmin, QString());
    // This operator has a right for type 115 only. Discarding till bills needs one for 117, and
    // its lack is reported as an error and not as -1.
    addOperator(kOther, QStringLiteral("乙"), {{115, 1}});
    auto other = login(kOther, kPassword);
    EXPECT_FALSE(call(*other, 1059, {kOther, QStringLiteral("00001"), 1, 0}).error.isEmpty());
}

} // namespace
