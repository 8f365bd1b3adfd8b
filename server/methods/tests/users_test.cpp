// The operators' maintenance over an in-process connection: who may change which operator, the
// old password of an operator's own change, logins that follow the stored hashes, the users list,
// copied and per-record rights, and rights applications with their audit.
#include "MethodsFixture.h"
#include "server/core/LoginThrottle.h"
#include "server/store/Password.h"

#include <QDate>
#include <array>

namespace {

using methodtest::rightsText;

// The administrator already exists in a new account set, with an empty password, so the tests log
// him in with QString(). The ids are both employee ids and operator ids: a person becomes an
// operator when a row in AAAAACV carries his employee id.
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");   // a plain operator
const QString kManager = QStringLiteral("00002"); // holds the users-list right
const QString kNewcomer = QStringLiteral("00003"); // an employee, not yet an operator
const QString kPassword = QStringLiteral("pw");
// The rights text is a string of 0 and 1 with seven characters per right, and the first flag of
// right N stands at the 1-based position N * 7 + 1. For 574 that is 4019, so the zero-based at()
// needs kUsersFlag - 1 = 4018. A full text of 10500 characters has room for 1500 rights.
constexpr int kUsersFlag = 574 * 7 + 1;

// The operation numbers that method 1010 takes as its third argument. The server refuses 6 as
// unknown, as TheAdministratorSetsTheUsersFlag checks.
enum { Add = 1, Password = 2, Rights = 3, Delete = 4, Supervisor = 5 };

// Gives each test an account set with the administrator, two operators and one employee who is no
// operator yet. Changes go through the wire methods, while stored() and isOperator() read the
// database directly, so a reply is checked against what was really written.
class UserMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer returns from startServer alone. The macro ends
        // SetUp as well, so that the inserts below do not run on a database that was not opened.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("users")));
        const std::pair<QString, const char*> employees[] = {{kClerk, "张三"}, {kManager, "李四"}, {kNewcomer, "王五"}};
        for (const auto& [id, name] : employees) {
            store::Stmt e(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) "
                                                       "VALUES(?, '00000', ?, ?)"));
            // The id is also taken as the code name, so the two are equal for these employees.
            e.bindAll({id, id, QString::fromUtf8(name)});
            e.step();
            ASSERT_TRUE(e.error().isEmpty()) << e.error().toStdString();
        }
        // Right 301 stands for something the clerk holds and the manager lacks. The tests on
        // resetting passwords and granting rights depend on that difference, so giving it to both
        // here would change their results.
        addOperator(kClerk, rightsText({{301, 1}}));
        addOperator(kManager, rightsText({{574, 1}}));
    }

    // Writes the operator's row straight into the table, past the server's checks, so a test can
    // start with rights that nobody would be allowed to grant through the methods. The id has to
    // be an employee's already, as the name shown in the lists comes from AAAAADG. Each operator
    // added here gets the password kPassword.
    void addOperator(const QString& id, const QString& rights)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) "
                                                     "VALUES(?, ?, ?, '')"));
        // The password is stored hashed because the login checks a hash; the plain text in this
        // column would not let the operator in.
        ins.bindAll({id, store::hashPassword(kPassword), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }

    // The result of LoginOperator on a new connection.
    qint64 tryLogin(const QString& user, const QString& password)
    {
        // A connection of its own keeps the attempt apart from sessions the test holds open, so a
        // login can be tried while the same operator is still working elsewhere.
        wire::InProcessChannel ch(server->openInProcessSession());
        // The account set is chosen before the login, since the operators are rows of that account
        // set's database.
        named(ch, QStringLiteral("ChangeDataBase"), {accountSet, QString(), QString(), 0});
        // The third argument is the result slot: 0 when the login succeeds, -1 when the user or
        // password is refused.
        return named(ch, QStringLiteral("LoginOperator"), {user, password, 0}).args.value(2).toLongLong();
    }

    // Sends one operation of method 1010. For Password the `rights` slot carries the old password
    // and `password` the new one, so maintain(ch, Password, kClerk, "pw", "x") changes pw to x.
    // `user` is the caller the client claims to be. A refusal comes in one of two forms: an error
    // on the reply when the caller may not do this at all, or a negative result code when the
    // operation itself is turned down. Tests check for the one they expect.
    static wire::Reply maintain(wire::Channel& ch, int op, const QString& target, const QString& rights = {},
                                const QString& password = {}, const QString& user = {})
    {
        return call(ch, 1010, {user, QStringLiteral("00001"), op, target, rights, password, 0});
    }

    // The column name is put into the text because an identifier cannot be bound, and it is quoted
    // because Limit is an SQL keyword. A missing operator and an empty value both come back as an
    // empty string; use isOperator() to tell them apart.
    QString stored(const QString& id, const char* column)
    {
        return scalar(QStringLiteral("SELECT \"%1\" FROM AAAAACV WHERE PersonID = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
    // A query without a row gives an invalid variant, so validity alone answers the question.
    bool isOperator(const QString& id) { return scalar(QStringLiteral("SELECT 1 FROM AAAAACV WHERE PersonID = ?"), {id}).isValid(); }
};

// Runs the refusals first and compares the stored hash after them, then makes the accepted change
// and logs in with both the new and the former password. The result -3 stands for an old password
// that does not match.
TEST_F(UserMethods, OwnPasswordChangeNeedsTheOldPasswordAndTheLoginFollows)
{
    auto clerk = login(kClerk, kPassword);
    const QString before = stored(kClerk, "PassWord");

    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QStringLiteral("PW"), QStringLiteral("新密码"))), -3)
        << "the old password is compared exactly";
    // An empty old password is compared like any other and fails here, because the clerk's
    // password is not empty.
    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QString(), QStringLiteral("新密码"))), -3);
    EXPECT_EQ(stored(kClerk, "PassWord"), before);

    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, kPassword, QStringLiteral("新密码"))), 0);
    const QString hash = stored(kClerk, "PassWord");
    // The prefix names the hash scheme, which shows that a change made over the wire stores a hash
    // just as addOperator() does.
    EXPECT_TRUE(hash.startsWith(QLatin1String("pbkdf2-sha256$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("新密码")));
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("新密码")), 0);
    EXPECT_EQ(tryLogin(kClerk, kPassword), -1);

    // The administrator's empty password of a new account set is changed the same way.
    auto admin = login(kAdmin, QString());
    // Here the roles are turned round: the stored password is empty, so "x" is the wrong old
    // password and the empty string is the right one. A server that took an empty old password for
    // a missing argument would fail the next check.
    EXPECT_EQ(code(maintain(*admin, Password, kAdmin, QStringLiteral("x"), QStringLiteral("root"))), -3);
    EXPECT_EQ(code(maintain(*admin, Password, kAdmin, QString(), QStringLiteral("root"))), 0);
    EXPECT_EQ(tryLogin(kAdmin, QStringLiteral("root")), 0);
    EXPECT_EQ(tryLogin(kAdmin, QString()), -1);
}

// Guessing the old password of one's own change is as slow as guessing at the login: both count
// the same failures, and a locked operator changes nothing even with the right old password.
TEST_F(UserMethods, GuessingTheOldPasswordLocksTheOperatorAsTheLoginDoes)
{
    // Three failures lock the operator, which is what the loop below produces. The delays stay at
    // 40 ms or less to keep the test quick, and the lock of 60 seconds outlasts the remaining
    // checks.
    server::LoginLimits limits;
    limits.freeFailures = 1;
    limits.firstDelayMs = 20;
    limits.maxDelayMs = 40;
    limits.operatorLockAfter = 3;
    limits.lockSeconds = 60;
    server::setLoginLimits(limits);
    // The limits and the failure counts belong to the process, not to this test's server, so they
    // would carry over into later tests. The destructor puts them back on every way out of the
    // test. As `restore` is declared before `clerk`, it is destroyed after that connection.
    struct Restore {
        ~Restore()
        {
            server::setLoginLimits({});
            server::resetLoginThrottle();
        }
    } restore;

    auto clerk = login(kClerk, kPassword);
    const QString before = stored(kClerk, "PassWord");
    // Guesses 0, 1 and 2 bring the count to operatorLockAfter = 3. Each differs from the real
    // password, and each still gets the ordinary -3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QStringLiteral("guess%1").arg(i), QStringLiteral("new"))), -3);
    // The right old password now gets the same -3 as a wrong one, so the caller cannot tell from
    // the code that he has hit the lock.
    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, kPassword, QStringLiteral("new"))), -3) << "locked";
    EXPECT_EQ(stored(kClerk, "PassWord"), before);
    EXPECT_EQ(tryLogin(kClerk, kPassword), -1) << "the login shares the lock";
}

// Goes through what an operator without the users-list right might try against others or to raise
// himself. Each attempt must be refused with an error on the reply, and the checks after the loop
// prove that none of them left a change behind.
TEST_F(UserMethods, APlainOperatorChangesNobodyElse)
{
    auto clerk = login(kClerk, kPassword);
    const struct {
        const char* what;
        int op;
        // In the Password cases `rights` holds the old password. The case against the manager
        // passes his correct one, so knowing it is not enough to change it. The last case puts the
        // administrator into `user`, which must not count: the session decides who is calling.
        QString target, rights, password, user;
    } cases[] = {
        {"add an employee", Add, kNewcomer, {}, {}, {}},
        {"set another's password", Password, kManager, kPassword, QStringLiteral("x"), {}},
        {"set the administrator's password", Password, kAdmin, QString(), QStringLiteral("x"), {}},
        {"set his own rights", Rights, kClerk, QString(10500, QLatin1Char('1')), {}, {}},
        {"set another's rights", Rights, kManager, QString(10500, QLatin1Char('0')), {}, {}},
        {"delete another", Delete, kManager, {}, {}, {}},
        {"make himself supervisor", Supervisor, kClerk, {}, {}, {}},
        {"name the administrator as caller", Password, kManager, {}, QStringLiteral("x"), kAdmin},
    };
    // Taken before the loop, because the checks below compare with the state before the first
    // attempt.
    const QString managerHash = stored(kManager, "PassWord");
    const QString clerkRights = stored(kClerk, "Limit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = maintain(*clerk, c.op, c.target, c.rights, c.password, c.user);
        EXPECT_FALSE(r.error.isEmpty()) << "refused on the wire";
    }
    EXPECT_FALSE(isOperator(kNewcomer));
    EXPECT_TRUE(isOperator(kManager));
    EXPECT_EQ(stored(kManager, "PassWord"), managerHash);
    EXPECT_EQ(stored(kClerk, "Limit"), clerkRights);
    // No supervisor was named in this account set, so the refused attempt must leave no such row
    // at all, not even an empty one.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).isValid());
    EXPECT_EQ(tryLogin(kManager, kPassword), 0);
}

// One long sequence in which each step builds on the rights left by the steps before, so the order
// matters. The manager starts with right 574 alone and the clerk with 301 alone.
TEST_F(UserMethods, TheUsersRightKeepsOperatorsButNotTheAdministrator)
{
    auto manager = login(kManager, kPassword);

    // Add: an employee once; not twice, not a stranger.
    EXPECT_EQ(code(maintain(*manager, Add, kNewcomer, {}, QStringLiteral("起始"))), 0);
    // A new operator starts with an empty rights text; rights are a separate step.
    EXPECT_EQ(stored(kNewcomer, "Limit"), QString());
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("起始")), 0);
    // The first -1 is for someone who is an operator already, the second for an id that no
    // employee has.
    EXPECT_EQ(code(maintain(*manager, Add, kNewcomer)), -1);
    EXPECT_EQ(code(maintain(*manager, Add, QStringLiteral("99999"))), -1);

    // Another operator's password is set without his old one, unless that operator holds a
    // right the manager lacks (the clerk's 301): else the manager could work as him.
    EXPECT_EQ(code(maintain(*manager, Password, kNewcomer, {}, QStringLiteral("重置"))), 0);
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("重置")), 0);
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("起始")), -1);
    // The clerk holds 301 and the manager does not, so the reset is turned down and the clerk's
    // own password still works. The newcomer has no rights, which is why his could be reset above.
    EXPECT_EQ(code(maintain(*manager, Password, kClerk, {}, QStringLiteral("重置"))), -1);
    EXPECT_EQ(tryLogin(kClerk, kPassword), 0);
    EXPECT_EQ(code(maintain(*manager, Password, QStringLiteral("99999"), {}, QStringLiteral("x"))), -1);

    // Rights: a rights text only; the users-list flag stays as the administrator set it, and
    // the manager grants only what the operator had or he holds himself.
    QString all(10500, QLatin1Char('1'));
    // The text asks for rights that neither the clerk nor the manager has. It is refused as a
    // whole, and the next check shows that no part of it was applied.
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, all)), -1);
    EXPECT_EQ(stored(kClerk, "Limit"), rightsText({{301, 1}}));
    // This one succeeds: 301 is what the clerk already has, and the flag of 574 is dropped
    // silently instead of failing the call.
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, rightsText({{301, 1}, {574, 1}}))), 0);
    EXPECT_EQ(stored(kClerk, "Limit"), rightsText({{301, 1}})) << "the users-list flag is not his to give";
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, QString())), 0) << "rights taken away";
    // After the step before, the clerk has nothing, so the exception for rights the operator
    // already had no longer helps, and the manager does not hold 301 himself.
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, rightsText({{301, 1}}))), -1) << "and not given back by him";
    {
        auto admin = login(kAdmin, QString());
        // The text replaces the whole of the manager's rights, so 574 has to be repeated or he
        // would lose it. His session, opened earlier, uses the new text without another login.
        EXPECT_EQ(code(maintain(*admin, Rights, kManager, rightsText({{301, 1}, {574, 1}}))), 0);
    }
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, rightsText({{301, 1}}))), 0) << "once he holds it himself";
    // The same reset as the one refused above, now accepted, because the manager holds everything
    // the clerk holds.
    EXPECT_EQ(code(maintain(*manager, Password, kClerk, {}, QStringLiteral("重置"))), 0);
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("重置")), 0);
    QString none(10500, QLatin1Char('0'));
    // A text of zeros gives up 301 but cannot take away the users-list flag, which stays 1 at
    // index 4018.
    EXPECT_EQ(code(maintain(*manager, Rights, kManager, none)), 0) << "his own rights, flag kept";
    EXPECT_EQ(stored(kManager, "Limit").at(kUsersFlag - 1), QLatin1Char('1'));
    // Refused for the x, which is neither 0 nor 1. The next text is one character longer than the
    // full 10500.
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, QStringLiteral("10x1"))), -1);
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, QString(10501, QLatin1Char('1')))), -1);

    // Supervisor, then delete: the deleted operator can no longer log in.
    EXPECT_EQ(code(maintain(*manager, Supervisor, kNewcomer)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).toString(), kNewcomer);
    EXPECT_EQ(code(maintain(*manager, Delete, kNewcomer)), 0);
    EXPECT_FALSE(isOperator(kNewcomer));
    // Deleting the operator also ends his supervisor role, so that the setting does not go on
    // naming someone who is no operator.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).toString(), QString());
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("起始")), -1);
    EXPECT_EQ(code(maintain(*manager, Delete, kManager)), -1) << "not himself";
    EXPECT_TRUE(isOperator(kManager));

    // The administrator's row is refused for every operation.
    const QString adminHash = stored(kAdmin, "PassWord");
    // One set of arguments serves four operations: the zeros are the new text for Rights and stand
    // in the old password's place for Password. The reply must carry an error, not just a negative
    // code.
    for (int op : {Password, Rights, Delete, Supervisor}) {
        SCOPED_TRACE(op);
        EXPECT_FALSE(maintain(*manager, op, kAdmin, QString(10500, QLatin1Char('0')), QStringLiteral("x")).error.isEmpty());
    }
    EXPECT_EQ(stored(kAdmin, "PassWord"), adminHash);
    EXPECT_TRUE(isOperator(kAdmin));
    EXPECT_EQ(tryLogin(kAdmin, QString()), 0);
}

// The counterpart to the manager's limits: the administrator's text is stored exactly as sent, the
// users-list flag included, and he can take that flag away again with an empty text.
TEST_F(UserMethods, TheAdministratorSetsTheUsersFlag)
{
    auto admin = login(kAdmin, QString());
    QString all(10500, QLatin1Char('1'));
    EXPECT_EQ(code(maintain(*admin, Rights, kClerk, all)), 0);
    EXPECT_EQ(stored(kClerk, "Limit"), all);
    EXPECT_EQ(code(maintain(*admin, Rights, kManager, QString())), 0);
    EXPECT_EQ(stored(kManager, "Limit"), QString());
    EXPECT_FALSE(maintain(*admin, 6, kClerk).error.isEmpty()) << "an unknown operation is refused";
}

// Rows pulled from `provider` after a call, each as column name -> value.
QList<QVariantMap> pulled(wire::Channel& ch, const QString& provider = QStringLiteral("QueryProvider"))
{
    // Fetches the rows that the preceding call on this same channel left under `provider`, so
    // nothing else may be called on the channel in between.
    wire::Request pull;
    pull.kind = wire::Request::Kind::Pull;
    pull.provider = provider;
    const wire::Reply p = ch.call(pull);
    QList<QVariantMap> rows;
    // Without a packet the result is an empty list, which is why callers check the size before
    // they index into it.
    if (!p.packet)
        return rows;
    for (const QVariantList& row : p.packet->rows) {
        QVariantMap m;
        // value() gives an invalid variant where a row is shorter than the field list. If two
        // fields share a name, the later one replaces the earlier.
        for (int i = 0; i < p.packet->fields.size(); ++i)
            m.insert(p.packet->fields[i].name, row.value(i));
        rows << m;
    }
    return rows;
}

// Two sessions stay open side by side: the administrator changes the manager's stored rights while
// the manager goes on using a connection he opened earlier. Each change must show in the manager's
// next call, with no new login.
TEST_F(UserMethods, ARevokedRightIsRefusedInTheSessionThatIsStillOpen)
{
    // The manager holds the clerk's right too, so that he may set the clerk's password.
    auto admin = login(kAdmin, QString());
    const QString managerRights = rightsText({{301, 1}, {574, 1}});
    EXPECT_EQ(code(maintain(*admin, Rights, kManager, managerRights)), 0);
    auto manager = login(kManager, kPassword);
    EXPECT_EQ(code(maintain(*manager, Password, kClerk, {}, QStringLiteral("一"))), 0);

    EXPECT_EQ(code(maintain(*admin, Rights, kManager, rightsText({{301, 1}}))), 0);
    EXPECT_FALSE(maintain(*manager, Password, kClerk, {}, QStringLiteral("二")).error.isEmpty())
        << "the manager's open session follows the stored rights";
    // The clerk still gets in with the password set before the right was revoked, so the refused
    // call stored nothing.
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("一")), 0);

    EXPECT_EQ(code(maintain(*admin, Rights, kManager, managerRights)), 0);
    EXPECT_EQ(code(maintain(*manager, Password, kClerk, {}, QStringLiteral("三"))), 0) << "and a grant holds at once";

    // A removed operator's session holds no rights at all.
    EXPECT_EQ(code(maintain(*admin, Delete, kManager)), 0);
    EXPECT_FALSE(maintain(*manager, Password, kClerk, {}, QStringLiteral("四")).error.isEmpty());
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("三")), 0);
}

// Tries both ways to more rights, editing the text and copying from a richer operator, first for
// oneself and then for another, and ends with the audit mode, where neither is done directly.
TEST_F(UserMethods, NobodyButTheAdministratorRaisesHisOwnRights)
{
    // Holds 308 and 589, which the manager lacks, besides the manager's own 574. That makes him
    // the richer source for the copies below.
    addOperator(kNewcomer, rightsText({{301, 1}, {308, 1}, {574, 1}, {589, 1}}));
    auto manager = login(kManager, kPassword);
    const QString own = stored(kManager, "Limit");

    QString more = own;
    // Zero-based index 2156 is the first flag of right 308. The manager's text reaches at least to
    // index 4018, where his own flag stands, so the index is within it.
    more[308 * 7 + 1 - 1] = QLatin1Char('1');
    EXPECT_EQ(code(maintain(*manager, Rights, kManager, more)), -1);
    // Method 30541 takes the operator copied from first and the one copied to second.
    EXPECT_EQ(code(call(*manager, 30541, {QString(), QString(), kNewcomer, kManager, 0})), -1)
        << "nor by copying a richer operator's rights";
    EXPECT_EQ(stored(kManager, "Limit"), own);
    const QString clerkBefore = stored(kClerk, "Limit");
    EXPECT_EQ(code(call(*manager, 30541, {QString(), QString(), kNewcomer, kClerk, 0})), -1)
        << "nor hands another the rights he lacks himself";
    EXPECT_EQ(stored(kClerk, "Limit"), clerkBefore);
    auto admin = login(kAdmin, QString());
    EXPECT_EQ(code(maintain(*admin, Rights, kManager, rightsText({{301, 1}, {308, 1}, {574, 1}, {589, 1}}))), 0);
    EXPECT_EQ(code(call(*manager, 30541, {QString(), QString(), kNewcomer, kClerk, 0})), 0)
        << "another's he may copy where he holds them";
    // The first 574 * 7 = 4018 characters are everything before the users-list flag, and there the
    // copy must equal its source. The flag itself, at index 4018, is checked separately because it
    // is left out of the copy.
    EXPECT_EQ(stored(kClerk, "Limit").left(574 * 7), stored(kNewcomer, "Limit").left(574 * 7));
    EXPECT_EQ(stored(kClerk, "Limit").at(kUsersFlag - 1), QLatin1Char('0')) << "but not the users-list flag";

    // The administrator's own text is not copied over, nor copied from.
    EXPECT_FALSE(call(*manager, 30541, {QString(), QString(), kClerk, kAdmin, 0}).error.isEmpty());
    // Copying from the administrator gives the code -1, while copying onto him above fails with an
    // error on the reply.
    EXPECT_EQ(code(call(*manager, 30541, {QString(), QString(), kAdmin, kClerk, 0})), -1);

    // In the audit mode of rights a direct change or copy is refused, for the administrator too.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFQ(\"Order\", STATS) VALUES(163, 1)")));
    const QString clerkRights = stored(kClerk, "Limit");
    // The code -4 sets this refusal apart from the -1 given for rights the caller may not grant.
    EXPECT_EQ(code(maintain(*admin, Rights, kClerk, QString(10500, QLatin1Char('1')))), -4);
    EXPECT_EQ(code(call(*admin, 30541, {QString(), QString(), kManager, kClerk, 0})), -4);
    EXPECT_EQ(stored(kClerk, "Limit"), clerkRights);
}

TEST_F(UserMethods, TheUsersListSendsNoPasswordAndRightsOnlyToTheUsersRight)
{
    // The phone and the message flag are stored with the employee, not in the operators' table, so
    // the list has to join the two.
    store::Stmt e(db->handle(), QStringLiteral("UPDATE AAAAADG SET MovePhone = '139', IsShortMessage = 1 WHERE SelfID = ?"));
    e.bindAll({kClerk});
    e.step();
    const struct {
        const char* who;
        QString user;
        bool seesRights;
    } cases[] = {{"the administrator", kAdmin, true}, {"the users right", kManager, true}, {"a plain operator", kClerk, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        auto ch = login(c.user, c.user == kAdmin ? QString() : kPassword);
        EXPECT_EQ(code(call(*ch, 1106, {QString(), QString(), 0})), 0);
        const QList<QVariantMap> rows = pulled(*ch);
        // The administrator, the clerk and the manager. The newcomer is an employee but no
        // operator, so he is not listed.
        ASSERT_EQ(rows.size(), 3);
        for (const QVariantMap& r : rows) {
            EXPECT_EQ(r.value(QStringLiteral("PASSWORD")).toString(), QString());
            // Whether the sent rights equal the stored ones must match what this caller may see.
            // Where the stored text is empty both sides are equal for anyone, hence the second
            // condition. For the clerk looking at the manager, an empty text is sent and a full
            // one stored: unequal, as expected. The same holds for the clerk's own row.
            EXPECT_EQ(r.value(QStringLiteral("LIMIT")).toString() == stored(r.value(QStringLiteral("PersonID")).toString(), "Limit"),
                      c.seesRights || stored(r.value(QStringLiteral("PersonID")).toString(), "Limit").isEmpty());
        }
        // Nor does client SQL read a stored hash, or write one.
        EXPECT_GE(code(call(*ch, 1223, {QStringLiteral("SELECT PersonID, PassWord FROM AAAAACV"), 0})), 0);
        // The query itself is accepted, with a result of 0 or more, but its password column has to
        // arrive empty, even for the administrator.
        for (const QVariantMap& r : pulled(*ch, QStringLiteral("QueryProvider2")))
            EXPECT_TRUE(r.value(QStringLiteral("PassWord")).toString().isEmpty()) << r.value(QStringLiteral("PersonID")).toString().toStdString();
        // An error on the reply or a negative result both count as a refusal here; the check of
        // the stored hash then shows that the update did not run.
        const wire::Reply write = call(*ch, 1223, {QStringLiteral("UPDATE AAAAACV SET PassWord = '' WHERE PersonID = '00001'"), 0});
        EXPECT_TRUE(!write.error.isEmpty() || write.args.last().toLongLong() < 0);
        EXPECT_TRUE(stored(kClerk, "PassWord").startsWith(QLatin1String("pbkdf2-sha256$")));
        // Index 1 relies on the list being ordered by PersonID: 00000 comes first, then the
        // clerk's 00001.
        const QVariantMap clerk = rows.value(1);
        EXPECT_EQ(clerk.value(QStringLiteral("PersonID")).toString(), kClerk);
        EXPECT_EQ(clerk.value(QStringLiteral("LongName")).toString(), QStringLiteral("张三"));
        EXPECT_EQ(clerk.value(QStringLiteral("MovePhone")).toString(), QStringLiteral("139"));
        EXPECT_EQ(clerk.value(QStringLiteral("IsShortMessage")).toInt(), 1);
    }
}

// Sends values with quotes and SQL in them, as well as over-long and malformed ones, and checks
// that they are stored literally or refused.
TEST_F(UserMethods, TheOperatorsNamePhoneAndMessageFlagAreBoundValues)
{
    auto manager = login(kManager, kPassword);
    // Field 1 is the name, 2 the phone and 3 the message flag, as the checks below use them.
    const auto info = [](wire::Channel& ch, int field, const QString& target, const QString& value) {
        return call(ch, 30542, {QString(), QString(), field, target, value, 0});
    };
    // The text has 29 characters, so left(30) keeps it whole and it still fits the longest
    // accepted phone of 30. The quote would end a literal if the value were pasted into the
    // statement.
    const QString quoted = QStringLiteral("138'; DELETE FROM AAAAACV; --");
    EXPECT_EQ(code(info(*manager, 2, kClerk, quoted.left(30))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MovePhone FROM AAAAADG WHERE SelfID = ?"), {kClerk}).toString(), quoted.left(30));
    // Had the DELETE inside the value run, the operators' table would be empty now.
    EXPECT_TRUE(isOperator(kManager));
    EXPECT_EQ(code(info(*manager, 2, kClerk, QString(31, QLatin1Char('1')))), -1) << "over-long";
    EXPECT_EQ(code(info(*manager, 3, kClerk, QStringLiteral("1"))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsShortMessage FROM AAAAADG WHERE SelfID = ?"), {kClerk}).toInt(), 1);
    EXPECT_EQ(code(info(*manager, 3, kClerk, QStringLiteral("yes"))), -1);
    EXPECT_EQ(code(info(*manager, 2, kNewcomer, QStringLiteral("1"))), -1) << "not an operator";
    EXPECT_FALSE(info(*manager, 1, kAdmin, QStringLiteral("老板")).error.isEmpty()) << "only the administrator renames himself";

    auto admin = login(kAdmin, QString());
    // The blanks around the name are removed before it is stored. A name of blanks alone is empty
    // after that and gets -1.
    EXPECT_EQ(code(info(*admin, 1, kAdmin, QStringLiteral("  老板 "))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = '00000'")).toString(), QStringLiteral("老板"));
    EXPECT_EQ(code(info(*admin, 1, kAdmin, QStringLiteral("   "))), -1);
    // Even the administrator cannot rename another operator through this method.
    EXPECT_FALSE(info(*admin, 1, kClerk, QStringLiteral("x")).error.isEmpty());
    EXPECT_EQ(code(info(*manager, 3, kClerk, QStringLiteral("0"))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsShortMessage FROM AAAAADG WHERE SelfID = ?"), {kClerk}).toInt(), 0);
}

// Per-record rights of master data over a small class tree of departments:
// 00001 (class) > 0000100001, 0000100002; 00002 (leaf).
class RecordRights : public UserMethods {
protected:
    void SetUp() override
    {
        // Comes first because it starts the server and opens the database that the inserts below
        // write to.
        UserMethods::SetUp();
        // Each entry is the id, the parent's id and NodeSum, which is 1 for the class and 0 for
        // the leaves. A child's id begins with its parent's, as in 00001 and 0000100001.
        const char* const records[][3] = {{"00001", "00000", "1"}, {"0000100001", "00001", "0"},
                                          {"0000100002", "00001", "0"}, {"00002", "00000", "0"}};
        for (const auto& r : records) {
            store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, NodeSum, LongName) VALUES(?, ?, ?, ?)"));
            ins.bindAll({QLatin1String(r[0]), QLatin1String(r[1]), QString::fromLatin1(r[2]).toInt(), QLatin1String(r[0])});
            ins.step();
            ASSERT_TRUE(ins.error().isEmpty());
        }
        // Right 575 is what allows keeping record rights. The test on refusals shows that the
        // clerk, who has 301 alone, is turned away.
        addOperator(kNewcomer, rightsText({{575, 1}}));
    }
    // The flags go in the order query, add, modify, delete, data, with 1 for allowed. Limits are
    // kept as rows of AAAAAAM, and a record without a row is fully allowed.
    static wire::Reply set(wire::Channel& ch, const QString& employee, const QString& node, std::array<int, 5> f,
                           const QString& table = QStringLiteral("AAAAABS"))
    {
        return call(ch, 30545, {QString(), QString(), employee, table, node, f[0], f[1], f[2], f[3], f[4], 0});
    }
    // SelfID -> "QAMDS" flags of the employee's rows of departments.
    QMap<QString, QString> rows(const QString& employee)
    {
        QMap<QString, QString> out;
        // In SQL the || joins text, so the five flags become one string: allowed to query, modify
        // and see data but not to add or delete reads as 10101.
        store::Stmt s(db->handle(), QStringLiteral("SELECT SelfID, CanQuery || CanAdd || CanModify || CanDelete || CanData "
                                                   "FROM AAAAAAM WHERE PersonID = ? AND TableName = 'AAAAABS'"));
        s.bindAll({employee});
        while (s.step())
            out.insert(s.text(0), s.text(1));
        return out;
    }
};

// Follows the stored rows step by step as limits are set and lifted at the class, at a leaf and at
// the root. The counts near the end depend on the rows left by the earlier steps.
TEST_F(RecordRights, ALimitOnAClassCoversItsRecordsAndAllowingAllDropsTheScope)
{
    auto keeper = login(kNewcomer, kPassword);
    using Rows = QMap<QString, QString>;
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("00001"), {1, 1, 1, 1, 1})), 0);
    EXPECT_EQ(rows(kClerk), Rows()) << "no row and all allowed stores nothing";

    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("00001"), {0, 0, 0, 0, 0})), 0);
    // Limiting the class writes a row for it and one for each record below it, three in all.
    EXPECT_EQ(rows(kClerk), (Rows{{QStringLiteral("00001"), QStringLiteral("00000")},
                                  {QStringLiteral("0000100001"), QStringLiteral("00000")},
                                  {QStringLiteral("0000100002"), QStringLiteral("00000")}}));
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("00001"), {1, 0, 1, 0, 1})), 0) << "the row's scope takes the flags";
    EXPECT_EQ(rows(kClerk).value(QStringLiteral("0000100002")), QStringLiteral("10101"));

    // A leaf limited by itself drops its class's rows; the other leaf keeps its own.
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("0000100001"), {1, 1, 1, 1, 1})), 0);
    // The class's row goes because the class is no longer limited throughout. The second leaf
    // keeps the flags that it took from the class two steps earlier.
    EXPECT_EQ(rows(kClerk), (Rows{{QStringLiteral("0000100002"), QStringLiteral("10101")}}));

    // The root limits every record; allowing the root all clears the employee's table only.
    EXPECT_EQ(code(set(*keeper, kManager, QStringLiteral("00002"), {0, 0, 0, 0, 0})), 0);
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("00000"), {1, 1, 0, 1, 1})), 0);
    EXPECT_EQ(rows(kClerk).size(), 5) << "the four departments and the root record";
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID) VALUES('00001', 'AAAAAEO', '00000')")));
    // Of the five rows, the one of 00002 and the one of the root go, since not every record is
    // limited any more. The class 00001 and its two leaves remain.
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("00002"), {1, 1, 1, 1, 1})), 0);
    EXPECT_EQ(rows(kClerk).size(), 3) << "the leaf and the root's row go";
    EXPECT_EQ(code(call(*keeper, 30544, {QString(), QString(), kClerk, QStringLiteral("AAAAABS"), QStringLiteral("0000100001"),
                                         0, 0, 0, 0, 0, 0})),
              0);
    const wire::Reply none = call(*keeper, 30544, {QString(), QString(), kClerk, QStringLiteral("AAAAABS"), QStringLiteral("00002"),
                                                   0, 0, 0, 0, 0, 0});
    EXPECT_EQ(code(none), -2);
    // Indexes 0 to 4 are the two leading strings, the employee, the table and the record; the five
    // flags start at index 5. They were sent as 0 and come back as 1.
    EXPECT_EQ(none.args.mid(5, 5), (QVariantList{1, 1, 1, 1, 1})) << "no row reads as all allowed";
    EXPECT_EQ(rows(kManager).size(), 1) << "another employee's rows stay";
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM AAAAAAM WHERE TableName = 'AAAAAEO'")).isValid()) << "another table's rows stay";
}

TEST_F(RecordRights, RefusedForTheOwnRowsUnknownTablesAndWithoutTheRight)
{
    auto keeper = login(kNewcomer, kPassword);
    auto clerk = login(kClerk, kPassword);
    const struct {
        const char* what;
        wire::Channel* ch;
        QString employee, table;
    } cases[] = {
        {"his own rows", keeper.get(), kNewcomer, QStringLiteral("AAAAABS")},
        {"the administrator's rows", keeper.get(), kAdmin, QStringLiteral("AAAAABS")},
        {"a table that has no record rights", keeper.get(), kClerk, QStringLiteral("AAAAACV")},
        {"a table name that is SQL", keeper.get(), kClerk, QStringLiteral("AAAAABS; DELETE FROM AAAAACV")},
        {"without the right", clerk.get(), kManager, QStringLiteral("AAAAABS")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(set(*c.ch, c.employee, QStringLiteral("00001"), {0, 0, 0, 0, 0}, c.table).error.isEmpty());
    }
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM AAAAAAM")).isValid());
    // The operators are still there, so the SQL inside the table name was not run.
    EXPECT_TRUE(isOperator(kManager));

    // Restoring by an operator keeps his own limits; the administrator's restores all.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID) VALUES('00003', 'AAAAABS', '00002'), "
                                        "('00001', 'AAAAABS', '00002')")));
    EXPECT_EQ(code(call(*keeper, 30547, {QString(), QString(), 0})), 0);
    EXPECT_EQ(rows(kNewcomer).size(), 1);
    EXPECT_TRUE(rows(kClerk).isEmpty());
    auto admin = login(kAdmin, QString());
    EXPECT_EQ(code(call(*admin, 30547, {QString(), QString(), 0})), 0);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM AAAAAAM")).isValid());
}

TEST_F(RecordRights, CopiesAnotherEmployeesRowsOfOneTableAndListsTheTree)
{
    auto keeper = login(kNewcomer, kPassword);
    ASSERT_EQ(code(set(*keeper, kClerk, QStringLiteral("00001"), {1, 0, 0, 0, 0})), 0);
    ASSERT_EQ(code(set(*keeper, kManager, QStringLiteral("00002"), {0, 0, 0, 0, 0})), 0);
    EXPECT_EQ(code(call(*keeper, 30546, {QString(), QString(), QStringLiteral("AAAAABS"), kClerk, kManager, 0})), 0);
    // Takes its map by value, so cutting the last flag from each string leaves the caller's rows
    // as they were.
    const auto withoutStock = [](QMap<QString, QString> rows) {
        for (QString& flags : rows)
            flags.chop(1);
        return rows;
    };
    // The clerk has three rows, for the class and its two leaves. Equal maps mean that the
    // manager's former row for 00002 was replaced, not kept beside the copied ones.
    EXPECT_EQ(withoutStock(rows(kManager)), withoutStock(rows(kClerk)));
    // The clerk's data flag is 0, yet the copy has 1, which is why withoutStock() drops that flag
    // from the comparison above.
    EXPECT_EQ(rows(kManager).first().right(1), QStringLiteral("1")) << "the stock flag takes the table's default";
    EXPECT_EQ(code(call(*keeper, 30546, {QString(), QString(), QStringLiteral("AAAAABS"), kClerk, kClerk, 0})), -1);
    EXPECT_FALSE(call(*keeper, 30546, {QString(), QString(), QStringLiteral("AAAAABS"), kClerk, kNewcomer, 0}).error.isEmpty());

    EXPECT_EQ(code(call(*keeper, 30543, {QString(), QString(), QStringLiteral("AAAAABS"), 0})), 0);
    const QList<QVariantMap> tree = pulled(*keeper, QStringLiteral("QueryProvider2"));
    QStringList ids;
    for (const QVariantMap& r : tree)
        ids << r.value(QStringLiteral("SelfID")).toString();
    EXPECT_TRUE(ids.contains(QStringLiteral("0000100002")));
    EXPECT_TRUE(ids.contains(QStringLiteral("00002")));
}

TEST_F(RecordRights, AMemberCardTypeLimitsItsCardsAndAllowingItFreesThem)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName) VALUES(7, '金卡'); "
                                        "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo) VALUES(41, 7, 'A1'), (42, 7, 'A2')")));
    auto keeper = login(kNewcomer, kPassword);
    // A card type appears in the tree under its number plus 1000000000, so type 7 becomes
    // 1000000007 and cannot be taken for card 7.
    const QString type = QStringLiteral("1000000007"), card = QStringLiteral("AAAAACW");
    const auto cards = [this] {
        // The inner query sorts before group_concat joins the rows, which keeps the text in a
        // fixed order. Over no rows it yields NULL, which reads as an empty string.
        return scalar(QStringLiteral("SELECT group_concat(SelfID || ':' || CanQuery) FROM (SELECT * FROM AAAAAAM "
                                     "WHERE TableName = 'AAAAACW' ORDER BY SelfID)")).toString();
    };
    EXPECT_EQ(code(set(*keeper, kClerk, type, {0, 0, 0, 0, 0}, card)), 0);
    EXPECT_EQ(cards(), QStringLiteral("41:0,42:0")) << "the type itself keeps no row";
    EXPECT_EQ(code(set(*keeper, kClerk, QStringLiteral("42"), {1, 1, 1, 1, 1}, card)), 0);
    EXPECT_EQ(cards(), QStringLiteral("41:0"));
    EXPECT_EQ(code(set(*keeper, kClerk, type, {1, 1, 1, 1, 1}, card)), 0);
    EXPECT_EQ(cards(), QString()) << "allowing the type all frees its cards";

    EXPECT_EQ(code(call(*keeper, 30543, {QString(), QString(), card, 0})), 0);
    const QList<QVariantMap> tree = pulled(*keeper, QStringLiteral("QueryProvider2"));
    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree[0].value(QStringLiteral("SelfID")).toString(), type);
    EXPECT_EQ(tree[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("金卡"));
    // The type comes first and its two cards follow, each naming the type as its parent.
    EXPECT_EQ(tree[2].value(QStringLiteral("ParentID")).toString(), type);
}

// Rights applications: the applicant's own, audited by another who holds the audit right.
class RightApplications : public UserMethods {
protected:
    void SetUp() override
    {
        UserMethods::SetUp();
        addOperator(kNewcomer, rightsText({{589, 1}})); // the auditor
    }
    static wire::Reply save(wire::Channel& ch, const char* op, qint64 id, const QString& reason, const QString& rights,
                            int approved = 0, const QString& conclusion = {}, int usersFlag = 0)
    {
        return call(ch, 3054, {QString(), QStringLiteral("00001"), QLatin1String(op), id, QString(), QString(), reason,
                               QStringLiteral("1990-01-01"), QString(), QString(), conclusion, approved, usersFlag, rights, 0});
    }
    QList<QVariantMap> list(wire::Channel& ch)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        EXPECT_EQ(code(call(ch, 3055, {QString(), QString(), today, today, 0})), 0);
        return pulled(ch);
    }
};

TEST_F(RightApplications, AnApprovedApplicationTakesEffectInTheApplicantsOpenSession)
{
    auto clerk = login(kClerk, kPassword);
    QString wanted = rightsText({{301, 1}, {574, 1}});
    EXPECT_EQ(code(save(*clerk, "I", 0, QString(), wanted)), -1) << "a reason is needed";
    EXPECT_EQ(code(save(*clerk, "I", 0, QStringLiteral("要管用户"), wanted, 0, {}, 1)), 0);
    QList<QVariantMap> own = list(*clerk);
    ASSERT_EQ(own.size(), 1);
    const qint64 id = own[0].value(QStringLiteral("IndexID")).toLongLong();
    EXPECT_EQ(own[0].value(QStringLiteral("ApplyPerson")).toString(), QStringLiteral("张三"));
    EXPECT_EQ(own[0].value(QStringLiteral("AuditStateCN")).toString(), QStringLiteral("未审核"));
    EXPECT_EQ(own[0].value(QStringLiteral("AuditDate")).toString(), QStringLiteral("1990-01-01"));
    EXPECT_FALSE(save(*clerk, "A", id, QStringLiteral("x"), wanted, 1, QStringLiteral("同意")).error.isEmpty())
        << "the applicant holds no audit right";
    // A saved application gives nothing by itself: until it is audited, the clerk still may not
    // set another operator's password.
    EXPECT_FALSE(maintain(*clerk, Password, kManager, {}, QStringLiteral("x")).error.isEmpty());

    auto auditor = login(kNewcomer, kPassword);
    EXPECT_EQ(list(*auditor).size(), 1);
    EXPECT_EQ(code(save(*auditor, "A", id, QStringLiteral("要管用户"), wanted, 0, QStringLiteral("同意"))), -1) << "not ticked";
    EXPECT_EQ(code(save(*auditor, "A", id, QStringLiteral("要管用户"), wanted, 1, QString())), -1) << "no conclusion";
    // The auditor needs both the tick and a conclusion. Passing usersFlag as 1 succeeds, yet the
    // flag is not granted, as the check of index 4018 shows.
    EXPECT_EQ(code(save(*auditor, "A", id, QStringLiteral("要管用户"), wanted, 1, QStringLiteral("同意"), 1)), 0);
    EXPECT_EQ(stored(kClerk, "Limit").size(), 10500);
    EXPECT_EQ(stored(kClerk, "Limit").at(kUsersFlag - 1), QLatin1Char('0')) << "the users-list flag is the administrator's";
    EXPECT_EQ(stored(kClerk, "Limit").at(301 * 7), QLatin1Char('1'));

    const QVariantMap approved = list(*auditor).value(0);
    EXPECT_EQ(approved.value(QStringLiteral("AuditStateCN")).toString(), QStringLiteral("已审核"));
    EXPECT_EQ(approved.value(QStringLiteral("AuditPerson")).toString(), QStringLiteral("王五"));
    // Once audited, an application is closed: it can be neither changed nor deleted nor audited
    // again, even by the auditor.
    for (const char* op : {"U", "D", "A"}) {
        SCOPED_TRACE(op);
        EXPECT_EQ(code(save(*auditor, op, id, QStringLiteral("改"), QString(), 1, QStringLiteral("再"))), -1);
    }
    EXPECT_EQ(list(*auditor).size(), 1);
}

TEST_F(RightApplications, NoAuditorApprovesHisOwnAndOthersLeaveForeignApplicationsAlone)
{
    auto auditor = login(kNewcomer, kPassword);
    const QString all(10500, QLatin1Char('1'));
    ASSERT_EQ(code(save(*auditor, "I", 0, QStringLiteral("全部"), all)), 0);
    const qint64 id = list(*auditor).value(0).value(QStringLiteral("IndexID")).toLongLong();
    // He holds the audit right 589, so the refusal rests on the application being his own.
    EXPECT_FALSE(save(*auditor, "A", id, QStringLiteral("全部"), all, 1, QStringLiteral("自批")).error.isEmpty());
    EXPECT_EQ(stored(kNewcomer, "Limit"), rightsText({{589, 1}}));

    auto clerk = login(kClerk, kPassword);
    EXPECT_TRUE(list(*clerk).isEmpty()) << "a plain operator lists his own applications only";
    EXPECT_FALSE(save(*clerk, "D", id, QString(), QString()).error.isEmpty());
    EXPECT_FALSE(save(*clerk, "U", id, QStringLiteral("改"), QString()).error.isEmpty());
    // A change is accepted without a reason, unlike a new application, and a rights text shorter
    // than 10500 characters is accepted too.
    EXPECT_EQ(code(save(*auditor, "U", id, QString(), QString(10, QLatin1Char('0')))), 0) << "his own he may change";
    EXPECT_EQ(code(save(*auditor, "U", id, QString(), QStringLiteral("abc"))), -1) << "to a rights text only";
    EXPECT_EQ(code(save(*auditor, "D", id, QString(), QString())), 0);
    EXPECT_TRUE(list(*auditor).isEmpty());
    EXPECT_EQ(code(save(*auditor, "D", id, QString(), QString())), -1) << "gone";
}

} // namespace
