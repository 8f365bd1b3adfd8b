// Operators of the account set: adding an employee as operator, passwords, rights texts, removal
// and the accounting supervisor. Only salted hashes of passwords are stored; rights texts change
// here and nowhere else. Who may do what is decided from the session's operator, never from the
// arguments.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

namespace server {

namespace {

using md::kAdmin;
using md::requireDb;

// The users list and every change made from it.
constexpr int kRightUsers = 574;
// The character of the users-list right itself: set for an operator by the administrator only.
constexpr int kUsersFlagPosition = kRightUsers * 7 + 1;
// The rights editor writes texts of this length; longer ones are not rights texts.
constexpr int kRightsLength = 10500;
const QString kSupervisorParam = QStringLiteral("AccountSupervisor");

enum Operation { AddOperator = 1, SetPassword = 2, SetRights = 3, DeleteOperator = 4, MakeSupervisor = 5 };

// Result codes besides 0: -1 the change cannot be made (unknown employee or operator, a rights
// text that is not one), -3 the old password of the operator's own change is wrong.
constexpr int kFailed = -1;
constexpr int kWrongOldPassword = -3;

bool isOperator(store::Db& db, const QString& personId)
{
    return md::value(db, QStringLiteral("SELECT 1 FROM AAAAACV WHERE PersonID = ?"), {personId}).isValid();
}

void refuse(Call& c, const QString& why)
{
    throw MethodError(QStringLiteral("refused to %1: %2").arg(c.userId(), why).toStdString());
}

void note(Call& c, const QString& what, const QString& target)
{
    logLine(QStringLiteral("%1: %2 %3 %4").arg(c.session().peer(), c.userId(), what, target.left(40)));
}

bool isRightsText(const QString& text)
{
    if (text.size() > kRightsLength)
        return false;
    for (const QChar ch : text)
        if (ch != QLatin1Char('0') && ch != QLatin1Char('1') && ch != QLatin1Char(' '))
            return false;
    return true;
}

// An operator who is not the administrator keeps the target's users-list flag as it is stored.
QString keepUsersFlag(store::Db& db, const QString& target, QString rights)
{
    const QString stored =
        md::value(db, QStringLiteral("SELECT \"Limit\" FROM AAAAACV WHERE PersonID = ?"), {target}).toString();
    const QChar flag = stored.size() >= kUsersFlagPosition ? stored.at(kUsersFlagPosition - 1) : QLatin1Char(' ');
    if (rights.size() < kUsersFlagPosition) {
        if (flag != QLatin1Char('1'))
            return rights;
        rights = rights.leftJustified(kUsersFlagPosition, QLatin1Char(' '));
    }
    rights[kUsersFlagPosition - 1] = flag;
    return rights;
}

int storePassword(store::Db& db, const QString& target, const QString& password)
{
    const QString hash = store::hashPassword(password);
    if (hash.isEmpty())
        return kFailed;
    if (!md::run("users", db, QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = ?"), {hash, target}))
        return kFailed;
    return db.changes() > 0 ? 0 : kFailed;
}

// The operator's own password: the old one is checked here, whatever rights he holds. The old
// password travels in the rights-text argument, which a password change does not use.
void changeOwnPassword(Call& c, store::Db& db)
{
    Session& s = c.session();
    if (!throttledCheck(s, c.userId(), [&] { return s.checkPassword(c.userId(), c.text(4)); })) {
        note(c, QStringLiteral("gave a wrong old password for his own"), QString());
        c.setResult(kWrongOldPassword);
        return;
    }
    const int code = storePassword(db, c.userId(), c.text(5));
    if (code == 0)
        note(c, QStringLiteral("changed his own password"), QString());
    c.setResult(code);
}

int addOperator(store::Db& db, const QString& target, const QString& password)
{
    if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAADG WHERE SelfID = ? AND NodeSum = 0 AND IFNULL(deleted, 0) = 0"), {target}).isValid()
        || isOperator(db, target))
        return kFailed;
    const QString hash = store::hashPassword(password);
    if (hash.isEmpty())
        return kFailed;
    return md::run("users", db, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES(?, ?, '', '')"),
               {target, hash})
        ? 0
        : kFailed;
}

int setRights(Call& c, store::Db& db, const QString& target, QString rights)
{
    if (!isRightsText(rights) || !isOperator(db, target))
        return kFailed;
    if (!c.isAdmin())
        rights = keepUsersFlag(db, target, rights);
    return md::run("users", db, QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"), {rights, target}) ? 0 : kFailed;
}

int deleteOperator(Call& c, store::Db& db, const QString& target)
{
    if (target == c.userId() || !isOperator(db, target))
        return kFailed;
    // The per-record rights go with the operator, so that a later operator of the same employee
    // starts without them.
    if (!md::run("users", db, QStringLiteral("DELETE FROM AAAAAAM WHERE PersonID = ?"), {target})
        || !md::run("users", db, QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = ?"), {target}))
        return kFailed;
    if (md::value(db, QStringLiteral("SELECT 1 FROM AAAAAFH WHERE SubName = ? AND SubValue = ?"),
                  {kSupervisorParam, target})
            .isValid()
        && !md::run("users", db, QStringLiteral("UPDATE AAAAAFH SET SubValue = '' WHERE SubName = ?"), {kSupervisorParam}))
        return kFailed;
    return 0;
}

int makeSupervisor(store::Db& db, const QString& target)
{
    if (!isOperator(db, target))
        return kFailed;
    return md::run("users", db,
               QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, '会计主管') "
                              "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"),
               {kSupervisorParam, target})
        ? 0
        : kFailed;
}

// 1010: user, company, operation, target operator, rights text, password text, var result.
void maintainUser(Call& c)
{
    md::requireArgs(c, 7, "SrvMaintainUser");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const qint64 op = c.integer(2);
    const QString target = c.text(3).trimmed();
    if (op < AddOperator || op > MakeSupervisor)
        throw MethodError("SrvMaintainUser: unknown operation");
    if (target.isEmpty())
        return c.setResult(kFailed);
    if (op == SetPassword && target == c.userId())
        return changeOwnPassword(c, db);

    md::requireRight(c, kRightUsers, 1);
    if (target == kAdmin) {
        // The administrator's row is his own to keep: his password through his own change,
        // his rights always all; he is neither removed nor made supervisor.
        refuse(c, QStringLiteral("the administrator's row is not changed from the users list"));
    }
    int code = kFailed;
    switch (op) {
    case AddOperator:
        code = addOperator(db, target, c.text(5));
        break;
    case SetPassword:
        code = storePassword(db, target, c.text(5));
        break;
    case SetRights:
        code = setRights(c, db, target, c.text(4));
        break;
    case DeleteOperator:
        code = deleteOperator(c, db, target);
        break;
    case MakeSupervisor:
        code = makeSupervisor(db, target);
        break;
    }
    if (code == 0) {
        static const char* const kDone[] = {"", "added the operator", "set the password of", "set the rights of",
                                            "deleted the operator", "made accounting supervisor"};
        note(c, QString::fromLatin1(kDone[op]), target);
    }
    c.setResult(code);
}

} // namespace

void registerUserMethods()
{
    Registry::instance().add({1010, QStringLiteral("SrvMaintainUser"), Access::Operator, Tx::Write, maintainUser});
}

} // namespace server
