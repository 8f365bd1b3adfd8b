// The operators' maintenance over an in-process connection: who may change which operator, the
// old password of an operator's own change, and logins that follow the stored hashes.
#include "MethodsFixture.h"
#include "server/core/LoginThrottle.h"
#include "server/store/Password.h"

namespace {

using methodtest::rightsText;

const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");   // a plain operator
const QString kManager = QStringLiteral("00002"); // holds the users-list right
const QString kNewcomer = QStringLiteral("00003"); // an employee, not yet an operator
const QString kPassword = QStringLiteral("pw");
constexpr int kUsersFlag = 574 * 7 + 1;

enum { Add = 1, Password = 2, Rights = 3, Delete = 4, Supervisor = 5 };

class UserMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("users")));
        const std::pair<QString, const char*> employees[] = {{kClerk, "张三"}, {kManager, "李四"}, {kNewcomer, "王五"}};
        for (const auto& [id, name] : employees) {
            store::Stmt e(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) "
                                                       "VALUES(?, '00000', ?, ?)"));
            e.bindAll({id, id, QString::fromUtf8(name)});
            e.step();
            ASSERT_TRUE(e.error().isEmpty()) << e.error().toStdString();
        }
        addOperator(kClerk, rightsText({{301, 1}}));
        addOperator(kManager, rightsText({{574, 1}}));
    }

    void addOperator(const QString& id, const QString& rights)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) "
                                                     "VALUES(?, ?, ?, '')"));
        ins.bindAll({id, store::hashPassword(kPassword), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }

    // The result of LoginOperator on a new connection.
    qint64 tryLogin(const QString& user, const QString& password)
    {
        wire::InProcessChannel ch(server->openInProcessSession());
        named(ch, QStringLiteral("ChangeDataBase"), {accountSet, QString(), QString(), 0});
        return named(ch, QStringLiteral("LoginOperator"), {user, password, 0}).args.value(2).toLongLong();
    }

    static wire::Reply maintain(wire::Channel& ch, int op, const QString& target, const QString& rights = {},
                                const QString& password = {}, const QString& user = {})
    {
        return call(ch, 1010, {user, QStringLiteral("00001"), op, target, rights, password, 0});
    }

    QString stored(const QString& id, const char* column)
    {
        return scalar(QStringLiteral("SELECT \"%1\" FROM AAAAACV WHERE PersonID = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
    bool isOperator(const QString& id) { return scalar(QStringLiteral("SELECT 1 FROM AAAAACV WHERE PersonID = ?"), {id}).isValid(); }
};

TEST_F(UserMethods, OwnPasswordChangeNeedsTheOldPasswordAndTheLoginFollows)
{
    auto clerk = login(kClerk, kPassword);
    const QString before = stored(kClerk, "PassWord");

    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QStringLiteral("PW"), QStringLiteral("新密码"))), -3)
        << "the old password is compared exactly";
    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QString(), QStringLiteral("新密码"))), -3);
    EXPECT_EQ(stored(kClerk, "PassWord"), before);

    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, kPassword, QStringLiteral("新密码"))), 0);
    const QString hash = stored(kClerk, "PassWord");
    EXPECT_TRUE(hash.startsWith(QLatin1String("pbkdf2-sha256$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("新密码")));
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("新密码")), 0);
    EXPECT_EQ(tryLogin(kClerk, kPassword), -1);

    // The administrator's empty password of a new account set is changed the same way.
    auto admin = login(kAdmin, QString());
    EXPECT_EQ(code(maintain(*admin, Password, kAdmin, QStringLiteral("x"), QStringLiteral("root"))), -3);
    EXPECT_EQ(code(maintain(*admin, Password, kAdmin, QString(), QStringLiteral("root"))), 0);
    EXPECT_EQ(tryLogin(kAdmin, QStringLiteral("root")), 0);
    EXPECT_EQ(tryLogin(kAdmin, QString()), -1);
}

// Guessing the old password of one's own change is as slow as guessing at the login: both count
// the same failures, and a locked operator changes nothing even with the right old password.
TEST_F(UserMethods, GuessingTheOldPasswordLocksTheOperatorAsTheLoginDoes)
{
    server::LoginLimits limits;
    limits.freeFailures = 1;
    limits.firstDelayMs = 20;
    limits.maxDelayMs = 40;
    limits.operatorLockAfter = 3;
    limits.lockSeconds = 60;
    server::setLoginLimits(limits);
    struct Restore {
        ~Restore()
        {
            server::setLoginLimits({});
            server::resetLoginThrottle();
        }
    } restore;

    auto clerk = login(kClerk, kPassword);
    const QString before = stored(kClerk, "PassWord");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(code(maintain(*clerk, Password, kClerk, QStringLiteral("guess%1").arg(i), QStringLiteral("new"))), -3);
    EXPECT_EQ(code(maintain(*clerk, Password, kClerk, kPassword, QStringLiteral("new"))), -3) << "locked";
    EXPECT_EQ(stored(kClerk, "PassWord"), before);
    EXPECT_EQ(tryLogin(kClerk, kPassword), -1) << "the login shares the lock";
}

TEST_F(UserMethods, APlainOperatorChangesNobodyElse)
{
    auto clerk = login(kClerk, kPassword);
    const struct {
        const char* what;
        int op;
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
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).isValid());
    EXPECT_EQ(tryLogin(kManager, kPassword), 0);
}

TEST_F(UserMethods, TheUsersRightKeepsOperatorsButNotTheAdministrator)
{
    auto manager = login(kManager, kPassword);

    // Add: an employee once; not twice, not a stranger.
    EXPECT_EQ(code(maintain(*manager, Add, kNewcomer, {}, QStringLiteral("起始"))), 0);
    EXPECT_EQ(stored(kNewcomer, "Limit"), QString());
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("起始")), 0);
    EXPECT_EQ(code(maintain(*manager, Add, kNewcomer)), -1);
    EXPECT_EQ(code(maintain(*manager, Add, QStringLiteral("99999"))), -1);

    // Another operator's password is set without his old one.
    EXPECT_EQ(code(maintain(*manager, Password, kClerk, {}, QStringLiteral("重置"))), 0);
    EXPECT_EQ(tryLogin(kClerk, QStringLiteral("重置")), 0);
    EXPECT_EQ(tryLogin(kClerk, kPassword), -1);
    EXPECT_EQ(code(maintain(*manager, Password, QStringLiteral("99999"), {}, QStringLiteral("x"))), -1);

    // Rights: a rights text only, and the users-list flag stays as the administrator set it.
    QString all(10500, QLatin1Char('1'));
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, all)), 0);
    EXPECT_EQ(stored(kClerk, "Limit").count(QLatin1Char('1')), 10499);
    EXPECT_EQ(stored(kClerk, "Limit").at(kUsersFlag - 1), QLatin1Char('0'));
    QString none(10500, QLatin1Char('0'));
    EXPECT_EQ(code(maintain(*manager, Rights, kManager, none)), 0) << "his own rights, flag kept";
    EXPECT_EQ(stored(kManager, "Limit").at(kUsersFlag - 1), QLatin1Char('1'));
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, QStringLiteral("10x1"))), -1);
    EXPECT_EQ(code(maintain(*manager, Rights, kClerk, QString(10501, QLatin1Char('1')))), -1);

    // Supervisor, then delete: the deleted operator can no longer log in.
    EXPECT_EQ(code(maintain(*manager, Supervisor, kNewcomer)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).toString(), kNewcomer);
    EXPECT_EQ(code(maintain(*manager, Delete, kNewcomer)), 0);
    EXPECT_FALSE(isOperator(kNewcomer));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AccountSupervisor'")).toString(), QString());
    EXPECT_EQ(tryLogin(kNewcomer, QStringLiteral("起始")), -1);
    EXPECT_EQ(code(maintain(*manager, Delete, kManager)), -1) << "not himself";
    EXPECT_TRUE(isOperator(kManager));

    // The administrator's row is refused for every operation.
    const QString adminHash = stored(kAdmin, "PassWord");
    for (int op : {Password, Rights, Delete, Supervisor}) {
        SCOPED_TRACE(op);
        EXPECT_FALSE(maintain(*manager, op, kAdmin, QString(10500, QLatin1Char('0')), QStringLiteral("x")).error.isEmpty());
    }
    EXPECT_EQ(stored(kAdmin, "PassWord"), adminHash);
    EXPECT_TRUE(isOperator(kAdmin));
    EXPECT_EQ(tryLogin(kAdmin, QString()), 0);
}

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

} // namespace
