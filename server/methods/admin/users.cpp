// Operators of the account set: adding an employee as operator, passwords, rights texts, removal,
// the accounting supervisor, copied rights, the per-record master-data rights and the rights
// applications with their audit. Only salted hashes of passwords are stored and none is ever
// sent back; rights texts and record rights change here and nowhere else. Who may do what is
// decided from the session's operator, never from the arguments, and nobody but the
// administrator raises his own rights.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/store/Password.h"

#include <QDateTime>

namespace server {

namespace {

using md::kAdmin;
using md::kRoot;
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
// Refused because the account set changes rights by audited applications only.
constexpr int kAuditModeOnly = -4;
// Option 163: rights change only through audited applications.
constexpr int kAuditModeOption = 163;
// The per-record rights of master data, and the audit of rights applications.
constexpr int kRightRecordRights = 575;
constexpr int kRightAuditApplications = 589;

bool auditModeOn(store::Db& db)
{
    return md::value(db, QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = ?"), {kAuditModeOption}).toInt() == 1;
}

// Whether `proposed` grants a position that `stored` does not.
bool grantsMore(const QString& stored, const QString& proposed)
{
    for (qsizetype i = 0; i < proposed.size(); ++i)
        if (proposed.at(i) == QLatin1Char('1') && (i >= stored.size() || stored.at(i) != QLatin1Char('1')))
            return true;
    return false;
}

// Whether `proposed` grants a position that neither `stored` nor `own` holds.
bool grantsBeyond(const QString& stored, const QString& own, const QString& proposed)
{
    const auto holds = [](const QString& text, qsizetype i) { return i < text.size() && text.at(i) == QLatin1Char('1'); };
    for (qsizetype i = 0; i < proposed.size(); ++i)
        if (proposed.at(i) == QLatin1Char('1') && !holds(stored, i) && !holds(own, i))
            return true;
    return false;
}

QString storedRights(store::Db& db, const QString& personId)
{
    return md::value(db, QStringLiteral("SELECT \"Limit\" FROM AAAAACV WHERE PersonID = ?"), {personId}).toString();
}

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

// A new rights text for an operator as an operator other than the administrator may store it:
// the target's users-list flag stays as stored, and his own text may lose rights but gain none.
bool mayStoreRights(Call& c, store::Db& db, const QString& target, QString* rights)
{
    if (c.isAdmin())
        return true;
    *rights = keepUsersFlag(db, target, *rights);
    const QString before = storedRights(db, target);
    if (target == c.userId() && grantsMore(before, *rights)) {
        note(c, QStringLiteral("was refused raising his own rights"), QString());
        return false;
    }
    // Else he could hand an operator of his choosing what he lacks himself and work as him.
    if (grantsBeyond(before, storedRights(db, c.userId()), *rights)) {
        note(c, QStringLiteral("was refused granting rights he does not hold to"), target);
        return false;
    }
    return true;
}

// Another operator's password set by someone other than the administrator: refused when that
// operator holds a right the caller lacks, since the caller could then log in as him.
bool mayResetPassword(Call& c, store::Db& db, const QString& target)
{
    if (c.isAdmin() || !grantsMore(storedRights(db, c.userId()), storedRights(db, target)))
        return true;
    note(c, QStringLiteral("was refused setting the password of an operator with rights he lacks:"), target);
    return false;
}

int setRights(Call& c, store::Db& db, const QString& target, QString rights)
{
    if (!isRightsText(rights) || !isOperator(db, target))
        return kFailed;
    if (auditModeOn(db))
        return kAuditModeOnly;
    if (!mayStoreRights(c, db, target, &rights))
        return kFailed;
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
        code = mayResetPassword(c, db, target) ? storePassword(db, target, c.text(5)) : kFailed;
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

// ---- the users list (1106) ---------------------------------------------------------------------

// 1106: user, company, var result. Every operator with his employee's names and mobile fields;
// the password column is always empty, and rights texts go only to who may edit them.
void listUsers(Call& c)
{
    md::requireArgs(c, 3, "SrvListUsers");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const int showRights = md::holdsRight(c, kRightUsers, 1) ? 1 : 0;
    // A password never leaves the server: its column stays empty.
    const int n = md::prepareRows(
        c, md::kQueryProvider, db.handle(),
        QStringLiteral("SELECT U.PersonID, IFNULL(E.ShortName, '') AS ShortName, IFNULL(E.CodeName, '') AS CodeName, "
                       "IFNULL(E.LongName, '') AS LongName, IFNULL(E.MovePhone, '') AS MovePhone, "
                       "IFNULL(E.IsShortMessage, 0) AS IsShortMessage, '' AS PASSWORD, "
                       "CASE WHEN ? = 1 THEN IFNULL(U.\"Limit\", '') ELSE '' END AS \"LIMIT\" "
                       "FROM AAAAACV U LEFT JOIN AAAAADG E ON E.SelfID = U.PersonID ORDER BY U.PersonID"),
        {showRights}, "operator list");
    c.setResult(n < 0 ? kFailed : 0);
}

// ---- copied rights and the operator's employee fields (30541, 30542) ---------------------------

// 30541: user, company, source operator, target operator, var result. The target takes the
// source's rights text under the rules of a direct change.
void copyUserRights(Call& c)
{
    md::requireArgs(c, 5, "SrvCopyUserRights");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightUsers, 1);
    const QString source = c.text(2).trimmed(), target = c.text(3).trimmed();
    if (target == kAdmin)
        refuse(c, QStringLiteral("the administrator's rights are not copied over"));
    if (source.isEmpty() || source == target || source == kAdmin || !isOperator(db, source))
        return c.setResult(kFailed);
    const int code = setRights(c, db, target, storedRights(db, source));
    if (code == 0)
        note(c, QStringLiteral("copied the rights of %1 to").arg(source), target);
    c.setResult(code);
}

enum OperatorField { ofRenameAdmin = 1, ofMobilePhone = 2, ofShortMessage = 3 };
constexpr int kOperatorNameLength = 50;
constexpr int kOperatorPhoneLength = 30;

// 30542: user, company, field (1 the administrator's name, 2 mobile number, 3 SMS flag 0/1),
// operator, value, var result. The value is bound, never part of the statement.
void setOperatorInfo(Call& c)
{
    md::requireArgs(c, 6, "SrvSetOperatorInfo");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightUsers, 1);
    const qint64 field = c.integer(2);
    const QString target = c.text(3).trimmed();
    QString value = c.text(4);
    const char* column = nullptr;
    switch (field) {
    case ofRenameAdmin:
        if (!c.isAdmin() || target != kAdmin)
            refuse(c, QStringLiteral("only the administrator renames himself"));
        value = value.trimmed();
        if (value.isEmpty() || value.size() > kOperatorNameLength)
            return c.setResult(kFailed);
        column = "LongName";
        break;
    case ofMobilePhone:
        value = value.trimmed();
        if (value.size() > kOperatorPhoneLength)
            return c.setResult(kFailed);
        column = "MovePhone";
        break;
    case ofShortMessage:
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return c.setResult(kFailed);
        column = "IsShortMessage";
        break;
    default:
        throw MethodError("SrvSetOperatorInfo: unknown field");
    }
    if (target != kAdmin && !isOperator(db, target))
        return c.setResult(kFailed);
    const QVariant bound = field == ofShortMessage ? QVariant(value.toInt()) : QVariant(value);
    if (!md::run("users", db, QStringLiteral("UPDATE AAAAADG SET %1 = ? WHERE SelfID = ?").arg(QLatin1String(column)),
                 {bound, target})
        || db.changes() == 0)
        return c.setResult(kFailed);
    c.setResult(0);
}

// ---- per-record master-data rights (30543 - 30547) ---------------------------------------------

const QString kCardTable = QStringLiteral("AAAAACW");
// Member-card types stand in the card tree under this offset of their MemberTypeID.
constexpr qint64 kCardTypeBase = 1000000000;
constexpr int kRecordClassLevel = 5;

// The tables whose records can be limited, in the order of the table selector.
bool isRecordRightTable(const QString& table)
{
    static const QStringList tables = {
        QStringLiteral("AAAAAFT"), QStringLiteral("AAAAAEO"), QStringLiteral("AAAAABY"), QStringLiteral("AAAAADG"),
        QStringLiteral("AAAAAAJ"), QStringLiteral("AAAAABS"), QStringLiteral("AAAAAAC"), QStringLiteral("AAAAACL"),
        QStringLiteral("AAAAACG"), QStringLiteral("AAAAADM"), QStringLiteral("AAAAAFF"), QStringLiteral("AAAAACD"),
        kCardTable,                QStringLiteral("AAAABZI")};
    return tables.contains(table);
}

QString requireRecordTable(const QString& table)
{
    if (!isRecordRightTable(table))
        throw MethodError("not a table of record rights");
    return table;
}

bool isRecordRightsEmployee(store::Db& db, const QString& id)
{
    return md::value(db, QStringLiteral("SELECT 1 FROM AAAAADG WHERE SelfID = ? AND NodeSum = 0"), {id}).isValid();
}

// The record rights of an employee are changed by who holds the right, but not his own.
void requireRecordRightsOf(Call& c, store::Db& db, const QString& employee)
{
    md::requireRight(c, kRightRecordRights, 1);
    if (!c.isAdmin() && employee == c.userId())
        refuse(c, QStringLiteral("his own record rights are not his to change"));
    if (employee == kAdmin || !isRecordRightsEmployee(db, employee))
        throw MethodError("not an employee whose record rights can be set");
}

// 30543: user, company, table, var result. The record tree of a table: IndexID, ParentIndexID,
// SelfID, ParentID, NodeIndex, NodeSum, LongName; for member cards the card types with their
// cards.
void listRecordTree(Call& c)
{
    md::requireArgs(c, 4, "SrvListRecordRightTree");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightRecordRights, 1);
    const QString table = requireRecordTable(c.text(2));
    QString sql;
    if (table == kCardTable) {
        sql = QStringLiteral(
            "SELECT %1 + MemberTypeID AS IndexID, 0 AS ParentIndexID, CAST(%1 + MemberTypeID AS TEXT) AS SelfID, "
            "'' AS ParentID, 0 AS NodeIndex, 1 AS NodeSum, IFNULL(MemberTypeName, '') AS LongName FROM AAAAACZ "
            "UNION ALL SELECT W.CardID, %1 + W.MemberTypeID, CAST(W.CardID AS TEXT), CAST(%1 + W.MemberTypeID AS TEXT), "
            "1, 0, IFNULL(W.CardNo, '') FROM AAAAACW W JOIN AAAAACZ Z ON Z.MemberTypeID = W.MemberTypeID "
            "ORDER BY ParentIndexID, IndexID").arg(kCardTypeBase);
    } else {
        const QString live = md::hasColumnCached(db, table, QStringLiteral("deleted")) ? QStringLiteral("IFNULL(deleted, 0) = 0")
                                                                                     : QStringLiteral("1 = 1");
        sql = QStringLiteral("SELECT IndexID, IFNULL(ParentIndexID, 0) AS ParentIndexID, SelfID, IFNULL(ParentID, '') AS ParentID, "
                             "IFNULL(NodeIndex, 0) AS NodeIndex, IFNULL(NodeSum, 0) AS NodeSum, IFNULL(LongName, '') AS LongName "
                             "FROM %1 WHERE %2 ORDER BY ParentID, IndexID").arg(table, live);
    }
    const int n = md::prepareRows(c, md::kQueryProvider2, db.handle(), sql, {}, "record tree");
    c.setResult(n < 0 ? kFailed : 0);
}

// 30544: user, company, employee, table, SelfID, var query, var add, var modify, var delete,
// var stock, var result. 0 with the stored flags; -2 when the record has no row (all allowed).
void getRecordRight(Call& c)
{
    md::requireArgs(c, 11, "SrvGetRecordRight");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightRecordRights, 1);
    const QString table = requireRecordTable(c.text(3));
    store::Stmt s(db.handle(), QStringLiteral("SELECT CanQuery, CanAdd, CanModify, CanDelete, CanData FROM AAAAAAM "
                                              "WHERE PersonID = ? AND TableName = ? AND SelfID = ?"));
    s.bindAll({c.text(2).trimmed(), table, c.text(4)});
    const bool found = s.step();
    for (int i = 0; i < 5; ++i)
        c.set(5 + i, found ? s.integer(i) : 1);
    c.setResult(found ? 0 : -2);
}

// The rows a change on `node` touches (a condition on AAAAAAM rows of the employee and table):
// the node, everything under it, its classes and the root; at the root the whole table. For
// member cards the node and, for a card type, its cards.
store::Sql recordScope(const QString& employee, const QString& table, const QString& node)
{
    store::Sql scope(QStringLiteral("PersonID = ? AND TableName = ?"), employee, table);
    if (table == kCardTable) {
        const qint64 id = node.toLongLong();
        if (id > kCardTypeBase)
            scope += store::Sql(QStringLiteral(" AND (SelfID = ? OR SelfID IN (SELECT CAST(CardID AS TEXT) FROM AAAAACW "
                                               "WHERE MemberTypeID = ?))"),
                                node, id - kCardTypeBase);
        else
            scope += store::Sql(QStringLiteral(" AND SelfID = ?"), node);
        return scope;
    }
    if (node == kRoot)
        return scope;
    QStringList classes{kRoot};
    for (int n = kRecordClassLevel; n < node.size(); n += kRecordClassLevel)
        classes << node.left(n);
    QVariantList values{int(node.size()), node};
    for (const QString& cls : classes)
        values << cls;
    scope += store::Sql(QStringLiteral(" AND (substr(SelfID, 1, ?) = ? OR SelfID IN (%1))")
                            .arg(QStringList(classes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                        values);
    return scope;
}

// The records that take a row when a node without one is limited.
store::Sql recordsUnder(const QString& table, const QString& node)
{
    if (table == kCardTable) {
        const qint64 id = node.toLongLong();
        if (id > kCardTypeBase)
            return store::Sql(QStringLiteral("SELECT CAST(CardID AS TEXT) AS SelfID FROM AAAAACW WHERE MemberTypeID = ?"),
                              id - kCardTypeBase);
        return store::Sql(QStringLiteral("SELECT CAST(CardID AS TEXT) AS SelfID FROM AAAAACW WHERE CardID = ?"), id);
    }
    if (node == kRoot)
        return store::Sql(QStringLiteral("SELECT SelfID FROM %1").arg(table), QVariantList{});
    return store::Sql(QStringLiteral("SELECT SelfID FROM %1 WHERE substr(SelfID, 1, ?) = ?").arg(table), int(node.size()), node);
}

// 30545: user, company, employee, table, SelfID, query, add, modify, delete, stock, var result.
// A node with a row: all five allowed drops the rows of its scope, else the scope takes the five
// flags. A node without one: a limit replaces the scope by one row per record under the node.
void setRecordRights(Call& c)
{
    md::requireArgs(c, 11, "SrvSetRecordRights");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString employee = c.text(2).trimmed();
    requireRecordRightsOf(c, db, employee);
    const QString table = requireRecordTable(c.text(3));
    const QString node = c.text(4).trimmed();
    if (node.isEmpty())
        return c.setResult(kFailed);
    QVariantList flags;
    bool all = true;
    for (int i = 0; i < 5; ++i) {
        const int v = c.integer(5 + i) ? 1 : 0;
        all = all && v == 1;
        flags << v;
    }
    const store::Sql scope = recordScope(employee, table, node);
    const store::Sql deleteScope = QStringLiteral("DELETE FROM AAAAAAM WHERE ") + scope;
    const bool hasRow = md::value(db, QStringLiteral("SELECT 1 FROM AAAAAAM WHERE PersonID = ? AND TableName = ? AND SelfID = ?"),
                                  {employee, table, node})
                            .isValid();
    // A card type never has a row of its own, so allowing it all must still free its cards.
    const bool cardType = table == kCardTable && node.toLongLong() > kCardTypeBase;
    bool ok = true;
    if (all) {
        if (hasRow || cardType)
            ok = md::run("users", db, deleteScope.text(), deleteScope.values());
    } else if (hasRow) {
        const store::Sql update =
            store::Sql(QStringLiteral("UPDATE AAAAAAM SET CanQuery = ?, CanAdd = ?, CanModify = ?, CanDelete = ?, CanData = ? WHERE "), flags) +
            scope;
        ok = md::run("users", db, update.text(), update.values());
    } else {
        const store::Sql insert =
            store::Sql(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete, CanData) "
                                      "SELECT ?, ?, R.SelfID, ?, ?, ?, ?, ? FROM ("),
                       QVariantList{employee, table} + flags) +
            recordsUnder(table, node) + QStringLiteral(") R");
        ok = md::run("users", db, deleteScope.text(), deleteScope.values()) && md::run("users", db, insert.text(), insert.values());
    }
    if (ok)
        note(c, QStringLiteral("set the record rights of %1 on %2 for").arg(table, node), employee);
    c.setResult(ok ? 0 : kFailed);
}

// 30546: user, company, table, source employee, target employee, var result. The target's rows
// of the table become copies of the source's; the stock flag takes the table's default.
void copyRecordRights(Call& c)
{
    md::requireArgs(c, 6, "SrvCopyRecordRights");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString table = requireRecordTable(c.text(2));
    const QString source = c.text(3).trimmed(), target = c.text(4).trimmed();
    requireRecordRightsOf(c, db, target);
    if (source.isEmpty() || source == target || source == kAdmin)
        return c.setResult(kFailed);
    const bool ok =
        md::run("users", db, QStringLiteral("DELETE FROM AAAAAAM WHERE TableName = ? AND PersonID = ?"), {table, target})
        && md::run("users", db,
                   QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                                  "SELECT ?, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete FROM AAAAAAM "
                                  "WHERE TableName = ? AND PersonID = ?"),
                   {target, table, source});
    if (ok)
        note(c, QStringLiteral("copied the record rights on %1 of %2 to").arg(table, source), target);
    c.setResult(ok ? 0 : kFailed);
}

// 30547: user, company, var result. Every employee gets all rights on every record again; an
// operator other than the administrator keeps his own limits.
void restoreRecordRights(Call& c)
{
    md::requireArgs(c, 3, "SrvRestoreRecordRights");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    md::requireRight(c, kRightRecordRights, 1);
    const bool ok = c.isAdmin() ? md::run("users", db, QStringLiteral("DELETE FROM AAAAAAM"))
                                : md::run("users", db, QStringLiteral("DELETE FROM AAAAAAM WHERE PersonID <> ?"), {c.userId()});
    if (ok)
        note(c, QStringLiteral("restored the record rights"), QString());
    c.setResult(ok ? 0 : kFailed);
}

// ---- rights applications (3054, 3055) ----------------------------------------------------------

constexpr int kApplicationMemoLength = 200;

struct TStoredApplication {
    QString applicant;
    int approved = 0;
};

bool readApplication(store::Db& db, qint64 id, TStoredApplication* out)
{
    store::Stmt s(db.handle(), QStringLiteral("SELECT ApplyPersonID, AuditState FROM SRV_RightApply WHERE IndexID = ?"));
    s.bind(1, id);
    if (!s.step())
        return false;
    out->applicant = s.text(0);
    out->approved = int(s.integer(1));
    return true;
}

// The approved text put into effect: the users-list flag only by the administrator's audit.
bool applyApprovedRights(Call& c, store::Db& db, const QString& applicant, QString rights, bool usersFlag)
{
    if (!isRightsText(rights))
        return false;
    rights = rights.leftJustified(kRightsLength, QLatin1Char(' '));
    if (c.isAdmin())
        rights[kUsersFlagPosition - 1] = usersFlag ? QLatin1Char('1') : QLatin1Char('0');
    else
        rights = keepUsersFlag(db, applicant, rights);
    return md::run("users", db, QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"), {rights, applicant})
           && db.changes() > 0;
}

// 3054: user, company, operation (I new, U change, A audit, D delete), application ID,
// application time, applicant, reason, audit time, auditor, signer, conclusion, approved 0/1,
// users-list flag 0/1, rights text, var result. 0 is success. An application is the applicant's
// own; the audit needs its right, is never the applicant's own, and puts the text into effect.
void saveRightApplication(Call& c)
{
    md::requireArgs(c, 15, "SrvSaveRightApplication");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    const QString op = c.text(2).trimmed().toUpper();
    const qint64 id = c.integer(3);
    const QString reason = c.text(6), conclusion = c.text(10), rights = c.text(13);
    const bool usersFlag = c.integer(12) != 0;
    if (reason.size() > kApplicationMemoLength || conclusion.size() > kApplicationMemoLength)
        return c.setResult(kFailed);
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (op == QLatin1String("I")) {
        if (reason.trimmed().isEmpty() || !isRightsText(rights))
            return c.setResult(kFailed);
        const bool ok = md::run("users", db,
                                QStringLiteral("INSERT INTO SRV_RightApply(CompanyID, ApplyPersonID, ApplyDate, ApplyMemo, AdminFlag, \"Limit\") "
                                               "VALUES(?, ?, ?, ?, ?, ?)"),
                                {c.text(1), c.userId(), now, reason, usersFlag ? 1 : 0, rights});
        if (ok)
            note(c, QStringLiteral("applied for rights"), QString());
        return c.setResult(ok ? 0 : kFailed);
    }
    TStoredApplication a;
    if (id <= 0 || !readApplication(db, id, &a))
        return c.setResult(kFailed);
    const bool auditor = md::holdsRight(c, kRightAuditApplications, 1);
    if (a.approved)
        return c.setResult(kFailed); // an approved application stays as it was approved
    if (op == QLatin1String("U") || op == QLatin1String("D")) {
        if (a.applicant != c.userId() && !auditor)
            refuse(c, QStringLiteral("another operator's application"));
        bool ok = false;
        if (op == QLatin1String("D"))
            ok = md::run("users", db, QStringLiteral("DELETE FROM SRV_RightApply WHERE IndexID = ?"), {id});
        else
            ok = isRightsText(rights)
                 && md::run("users", db,
                            QStringLiteral("UPDATE SRV_RightApply SET ApplyMemo = ?, AdminFlag = ?, \"Limit\" = ? WHERE IndexID = ?"),
                            {reason, usersFlag ? 1 : 0, rights, id});
        return c.setResult(ok ? 0 : kFailed);
    }
    if (op != QLatin1String("A"))
        throw MethodError("SrvSaveRightApplication: unknown operation");
    md::requireRight(c, kRightAuditApplications, 1);
    if (a.applicant == c.userId() && !c.isAdmin())
        refuse(c, QStringLiteral("an operator does not audit his own application"));
    if (c.integer(11) != 1 || conclusion.trimmed().isEmpty())
        return c.setResult(kFailed);
    const bool ok = md::run("users", db,
                            QStringLiteral("UPDATE SRV_RightApply SET AuditPersonID = ?, SignPersonID = ?, AuditDate = ?, "
                                           "AuditMemo = ?, AuditState = 1, ApplyMemo = ?, AdminFlag = ?, \"Limit\" = ? "
                                           "WHERE IndexID = ?"),
                            {c.userId(), c.userId(), now, conclusion, reason, usersFlag ? 1 : 0, rights, id})
                    && applyApprovedRights(c, db, a.applicant, rights, usersFlag);
    if (ok)
        note(c, QStringLiteral("approved the rights application of"), a.applicant);
    c.setResult(ok ? 0 : kFailed);
}

// 3055: user, company or empty for all, first date, last date, var result. The applications of
// the period; an operator without the audit right sees his own only.
void listRightApplications(Call& c)
{
    md::requireArgs(c, 5, "SrvListRightApplications");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    store::Where where;
    where.add(QStringLiteral("substr(A.ApplyDate, 1, 10) BETWEEN ? AND ?"), c.text(2).left(10), c.text(3).left(10));
    if (!c.text(1).trimmed().isEmpty())
        where.add(QStringLiteral("A.CompanyID = ?"), c.text(1).trimmed());
    if (!md::holdsRight(c, kRightAuditApplications, 1))
        where.add(QStringLiteral("A.ApplyPersonID = ?"), c.userId());
    const int n = md::prepareRows(
        c, md::kQueryProvider, db.handle(),
        QStringLiteral("SELECT A.IndexID, IFNULL(P.LongName, '') AS ApplyPerson, A.ApplyPersonID, A.ApplyDate, A.ApplyMemo, "
                       "IFNULL(Q.LongName, '') AS AuditPerson, A.AuditPersonID, A.AuditDate, A.AuditMemo, "
                       "CASE WHEN A.AuditState = 1 THEN '已审核' ELSE '未审核' END AS AuditStateCN, A.SysID, A.\"Limit\" AS \"Limit\" "
                       "FROM SRV_RightApply A LEFT JOIN AAAAADG P ON P.SelfID = A.ApplyPersonID "
                       "LEFT JOIN AAAAADG Q ON Q.SelfID = A.AuditPersonID WHERE %1 ORDER BY A.ApplyDate, A.IndexID").arg(where.text()),
        where.values(), "rights applications");
    c.setResult(n < 0 ? kFailed : 0);
}

} // namespace

void registerUserMethods()
{
    Registry& r = Registry::instance();
    r.add({1010, QStringLiteral("SrvMaintainUser"), Access::Operator, Tx::Write, maintainUser});
    r.add({1106, QStringLiteral("SrvListUsers"), Access::Operator, Tx::None, listUsers});
    r.add({30541, QStringLiteral("SrvCopyUserRights"), Access::Operator, Tx::Write, copyUserRights});
    r.add({30542, QStringLiteral("SrvSetOperatorInfo"), Access::Operator, Tx::Write, setOperatorInfo});
    r.add({30543, QStringLiteral("SrvListRecordRightTree"), Access::Operator, Tx::None, listRecordTree});
    r.add({30544, QStringLiteral("SrvGetRecordRight"), Access::Operator, Tx::None, getRecordRight});
    r.add({30545, QStringLiteral("SrvSetRecordRights"), Access::Operator, Tx::Write, setRecordRights});
    r.add({30546, QStringLiteral("SrvCopyRecordRights"), Access::Operator, Tx::Write, copyRecordRights});
    r.add({30547, QStringLiteral("SrvRestoreRecordRights"), Access::Operator, Tx::Write, restoreRecordRights});
    r.add({3054, QStringLiteral("SrvSaveRightApplication"), Access::Operator, Tx::Write, saveRightApplication});
    r.add({3055, QStringLiteral("SrvListRightApplications"), Access::Operator, Tx::None, listRightApplications});
}

} // namespace server
