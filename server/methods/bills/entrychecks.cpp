// The server side of the bill entry aids: the goods behind a scanned UDI code, and the UDI code
// rules saved and deleted with bound values.
#include "server/methods/bills/EntryChecks.h"

#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server::entrychecks {

QStringList udiCodeWares(sqlite3* h, const QString& code)
{
    QStringList ids;
    const QString scanned = code.trimmed();
    if (scanned.isEmpty())
        return ids;
    // SUBSTR is 1-based like the rule's first positions; a rule without a goods-code element
    // names no goods.
    store::Stmt s(h, QStringLiteral(
                         "SELECT DISTINCT t.SelfID FROM AAAACIL r JOIN AAAAAFT t ON t.UDIBarCodeID = r.IndexID "
                         "WHERE IFNULL(r.WareCodeB, 0) > 0 AND IFNULL(r.WareCodeE, 0) > 0 "
                         "AND (IFNULL(r.CodeLength, 0) = 0 OR r.CodeLength = LENGTH(?1)) "
                         "AND IFNULL(t.deleted, 0) = 0 AND IFNULL(t.NodeSum, 0) = 0 "
                         "AND SUBSTR(?1, r.WareCodeB, r.WareCodeE) <> '' "
                         "AND (t.BarCode = SUBSTR(?1, r.WareCodeB, r.WareCodeE) "
                         "OR t.CodeName = SUBSTR(?1, r.WareCodeB, r.WareCodeE)) LIMIT 2"));
    s.bindAll({scanned});
    while (s.step())
        ids.append(s.text(0));
    return ids;
}

namespace {

constexpr int kRuleNameWidth = 50, kRuleMemoWidth = 200;
constexpr int kRuleNotFound = -2, kRuleTooLong = -3, kRuleInUse = -4;

// The element columns in the order the dialog sends them: item (which element the row holds),
// first position, length.
const char* const kRuleColumns[] = {
    "WareCodeI",     "WareCodeB",     "WareCodeE",     "ProduceDateI",  "ProduceDateB",
    "ProduceDateE",  "ValidityDateI", "ValidityDateB", "ValidityDateE", "BatchNumberI",
    "BatchNumberB",  "BatchNumberE",  "SerialNumberI", "SerialNumberB", "SerialNumberE",
};

// The window is one of the goods list's menu and has no right of its own: the rules, which read
// every scanned goods code, change (and go) with the goods list's modify right.
void requireRuleRight(Call& c)
{
    if (!md::holdsTableRight(c, QStringLiteral("AAAAAFT"), 3))
        throw MethodError("refused: the goods list's modify right is needed");
}

// SaveUDICodeRule: rule id (0 new), name, memo, input mode, code length, the fifteen element
// integers, var result (the rule's id; -2 no such rule, -3 name or memo too long).
void saveUdiRule(Call& c)
{
    constexpr int kFirstElement = 5, kCount = kFirstElement + int(std::size(kRuleColumns)) + 1;
    md::requireArgs(c, kCount, "SaveUDICodeRule");
    requireRuleRight(c);
    store::Db& db = md::requireDb(c);
    const qint64 id = c.integer(0);
    const QString name = c.text(1), memo = c.text(2);
    if (name.size() > kRuleNameWidth || memo.size() > kRuleMemoWidth)
        return c.setResult(kRuleTooLong);
    QVariantList values{name, memo, c.integer(3), c.integer(4)};
    QStringList columns{QStringLiteral("Name"), QStringLiteral("Memo"), QStringLiteral("InputMode"), QStringLiteral("CodeLength")};
    for (int i = 0; i < int(std::size(kRuleColumns)); ++i) {
        columns << QString::fromLatin1(kRuleColumns[i]);
        values << c.integer(kFirstElement + i);
    }
    if (id > 0) {
        if (!store::scalar(db.handle(), QStringLiteral("SELECT 1 FROM AAAACIL WHERE IndexID = ?"), {id}).isValid())
            return c.setResult(kRuleNotFound);
        QStringList sets{QStringLiteral("CanEnable = 0")};
        for (const QString& col : columns)
            sets << col + QStringLiteral(" = ?");
        values << id;
        if (!md::run("SaveUDICodeRule", db, QStringLiteral("UPDATE AAAACIL SET %1 WHERE IndexID = ?").arg(sets.join(QStringLiteral(", "))),
                     values))
            throw MethodError("SaveUDICodeRule: the rule could not be stored");
        return c.setResult(id);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!md::run("SaveUDICodeRule", db,
                 QStringLiteral("INSERT INTO AAAACIL (CanEnable, %1) VALUES (0, %2)")
                     .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values))
        throw MethodError("SaveUDICodeRule: the rule could not be stored");
    c.setResult(db.lastInsertRowId());
}

// DeleteUDICodeRule: rule id, var goods code, var goods name, var result. A rule that goods use
// stays; the first such goods comes back with -4.
void deleteUdiRule(Call& c)
{
    md::requireArgs(c, 4, "DeleteUDICodeRule");
    requireRuleRight(c);
    store::Db& db = md::requireDb(c);
    const qint64 id = c.integer(0);
    store::Stmt user(db.handle(), QStringLiteral("SELECT CodeName, LongName FROM AAAAAFT WHERE UDIBarCodeID = ? "
                                                 "AND IFNULL(deleted, 0) = 0 ORDER BY SelfID LIMIT 1"));
    user.bindAll({id});
    if (user.step()) {
        c.set(1, user.text(0));
        c.set(2, user.text(1));
        return c.setResult(kRuleInUse);
    }
    if (!store::scalar(db.handle(), QStringLiteral("SELECT 1 FROM AAAACIL WHERE IndexID = ?"), {id}).isValid())
        return c.setResult(kRuleNotFound);
    if (!md::run("DeleteUDICodeRule", db, QStringLiteral("DELETE FROM AAAACIL WHERE IndexID = ?"), {id}))
        throw MethodError("DeleteUDICodeRule: the rule could not be deleted");
    c.setResult(0);
}

} // namespace

} // namespace server::entrychecks

namespace server {

void registerEntryCheckMethods()
{
    using namespace entrychecks;
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SaveUDICodeRule"), Access::Operator, Tx::Write, saveUdiRule});
    r.add({0, QStringLiteral("DeleteUDICodeRule"), Access::Operator, Tx::Write, deleteUdiRule});
}

} // namespace server
