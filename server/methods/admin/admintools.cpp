// The administrator's tools: the system accounts that posting books to, the bill mapping to the
// accounting package's chart, and the repair tools of the factory-reset page.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <sqlite3.h>

namespace server {

namespace {

using md::runQuiet;

constexpr int kRightBillAccountLink = 579;

void requireAdmin(Call& c)
{
    if (!c.isAdmin())
        throw MethodError("refused: the system administrator only");
}

// The root class of an account: the first five characters of its SelfID.
QString rootOf(const QString& account) { return account.left(5); }

// (30660) user, internal constant, account ID, var result. Posting books each role to the account
// named here, so only a leaf of this system's chart under the role's present top class is taken
// (a cash role stays an asset account): -1 otherwise, with the reason.
void setSystemAccount(Call& c)
{
    md::requireExactArgs(c, 4, "SrvSetSystemAccount");
    requireAdmin(c);
    sqlite3* h = c.handle();
    const QString role = c.text(1).trimmed(), account = c.text(2).trimmed();
    const QVariant current = store::scalar(h, QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = ?"), {role});
    if (!current.isValid())
        return c.refuse(-1, QStringLiteral("没有这个内部常量：") + role);
    const QVariant leaf = store::scalar(h, QStringLiteral("SELECT NodeSum FROM AAAAAAC WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"),
                                        {account});
    if (!leaf.isValid())
        return c.refuse(-1, QStringLiteral("没有这个会计科目：") + account);
    if (leaf.toInt() != 0)
        return c.refuse(-1, QStringLiteral("该科目含子科目，不能对应！"));
    const QString was = current.toString().trimmed();
    if (was.size() >= 10 && rootOf(was) != rootOf(account))
        return c.refuse(-1, QStringLiteral("只能对应到同一类别的会计科目！"));
    const bool ok = runQuiet(h, QStringLiteral("UPDATE AAAAAAF SET AccountID = ? WHERE LongName = ?"), {account, role});
    c.setResult(ok ? 0 : -1);
}

// (1335) user, company, var result: the bill mappings with the names of today's records.
void billAccountLinks(Call& c)
{
    md::requireExactArgs(c, 3, "SrvBillAccountLinks");
    md::requireClientRight(c, kRightBillAccountLink, 1);
    const int n = md::prepareRows(
        c, md::kQueryProvider, c.handle(),
        QStringLiteral("SELECT e.BillType, IFNULL(b.LongName, '') AS LongName, e.AccountID, IFNULL(a.LongName, e.AccountName) AS AccountName, "
                       "IFNULL(a.CodeName, e.AccountCodeName) AS AccountCodeName, e.CWAccountID, "
                       "IFNULL(w.LongName, e.CWAccountName) AS CWAccountName, IFNULL(w.CodeName, e.CWAccountCodeName) AS CWAccountCodeName, "
                       "e.Direction, e.IndexID FROM AAAAAAE e LEFT JOIN AAAAABQ b ON b.BillType = e.BillType "
                       "LEFT JOIN AAAAAAC a ON a.SelfID = e.AccountID LEFT JOIN AAAAAGE w ON w.SelfID = e.CWAccountID "
                       "ORDER BY e.BillType, e.IndexID"),
        {}, "bill account links");
    c.setResult(n < 0 ? -1 : 0);
}

// (1336) user, company, IndexID (0 adds), bill type, account, package account, direction 0/1, var
// result: -1 a failure, -2 a record that does not exist.
void saveBillAccountLink(Call& c)
{
    md::requireExactArgs(c, 8, "SrvSaveBillAccountLink");
    const qint64 index = c.integer(2);
    md::requireClientRight(c, kRightBillAccountLink, index == 0 ? 2 : 3);
    sqlite3* h = c.handle();
    bool typeOk = false;
    const int billType = c.text(3).trimmed().toInt(&typeOk);
    const QString account = c.text(4).trimmed(), package = c.text(5).trimmed();
    const qint64 direction = c.integer(6);
    if (!typeOk || (direction != 0 && direction != 1) || index < 0)
        return c.refuse(-2, QStringLiteral("单据类型或方向不对"));
    const QVariant typeName = store::scalar(h, QStringLiteral("SELECT LongName FROM AAAAABQ WHERE BillType = ?"), {billType});
    // Name and code of the record, empty when there is none.
    auto nameAndCode = [h](const char* table, const QString& id) {
        const QVariant name = store::scalar(h, QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ?").arg(QLatin1String(table)), {id});
        if (id.isEmpty() || !name.isValid())
            return QVariantList();
        return QVariantList{name, store::scalar(h, QStringLiteral("SELECT CodeName FROM %1 WHERE SelfID = ?").arg(QLatin1String(table)), {id})};
    };
    const QVariantList accountRow = nameAndCode("AAAAAAC", account);
    const QVariantList packageRow = nameAndCode("AAAAAGE", package);
    if (!typeName.isValid() || accountRow.isEmpty() || packageRow.isEmpty())
        return c.refuse(-2, QStringLiteral("单据类型、业务科目或财务科目不存在"));
    const QVariantList values{billType, account, accountRow[0], accountRow[1], package, packageRow[0], packageRow[1], direction,
                              typeName};
    bool ok;
    if (index == 0) {
        ok = runQuiet(h, QStringLiteral("INSERT INTO AAAAAAE(BillType, AccountID, AccountName, AccountCodeName, CWAccountID, "
                                        "CWAccountName, CWAccountCodeName, Direction, LongName) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values);
    } else {
        QVariantList binds = values;
        binds << index;
        ok = runQuiet(h, QStringLiteral("UPDATE AAAAAAE SET BillType = ?, AccountID = ?, AccountName = ?, AccountCodeName = ?, "
                                        "CWAccountID = ?, CWAccountName = ?, CWAccountCodeName = ?, Direction = ?, LongName = ? "
                                        "WHERE IndexID = ?"),
                      binds);
        if (ok && sqlite3_changes(h) == 0)
            return c.setResult(-2);
    }
    c.setResult(ok ? 0 : -1);
}

// (30661) user, var result: the database log shrunk: the write-ahead log checkpointed and cut.
void shrinkDatabaseLog(Call& c)
{
    md::requireExactArgs(c, 2, "SrvShrinkDatabaseLog");
    requireAdmin(c);
    int logFrames = 0, done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(c.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    c.setResult(rc == SQLITE_OK || rc == SQLITE_BUSY ? 0 : -1);
}

// (30662) user, var result: stock rows of nothing (no quantity, no value, no colour/size cell
// that holds any) are removed from the live and the opening stock; answers how many went.
void deleteEmptyStockRows(Call& c)
{
    md::requireExactArgs(c, 2, "SrvDeleteEmptyStockRows");
    requireAdmin(c);
    sqlite3* h = c.handle();
    const QString empty = QStringLiteral("ABS(IFNULL(Quantity, 0)) < 1e-9 AND ABS(IFNULL(SumTo, 0)) < 1e-9");
    bool ok = runQuiet(h, QStringLiteral("DELETE FROM AAAAAFA WHERE IndexID IN (SELECT IndexID FROM AAAAAEY WHERE %1) "
                                         "AND NOT EXISTS (SELECT 1 FROM AAAAAFA x WHERE x.IndexID = AAAAAFA.IndexID "
                                         "AND ABS(IFNULL(x.Quantity, 0)) >= 1e-9)")
                                  .arg(empty));
    int gone = 0;
    ok = ok && runQuiet(h, QStringLiteral("DELETE FROM AAAAAEY WHERE %1 AND NOT EXISTS (SELECT 1 FROM AAAAAFA f "
                                          "WHERE f.IndexID = AAAAAEY.IndexID) "
                                          "AND NOT EXISTS (SELECT 1 FROM SRV_StockMove m WHERE m.LotID = AAAAAEY.IndexID)")
                                   .arg(empty));
    gone += ok ? sqlite3_changes(h) : 0;
    ok = ok && runQuiet(h, QStringLiteral("DELETE FROM AAAAAFB WHERE %1").arg(empty));
    gone += ok ? sqlite3_changes(h) : 0;
    c.setResult(ok ? gone : -1);
}

} // namespace

void registerAdminToolMethods()
{
    Registry& r = Registry::instance();
    r.add({30660, QStringLiteral("SrvSetSystemAccount"), Access::Operator, Tx::Write, setSystemAccount});
    r.add({1335, QStringLiteral("SrvBillAccountLinks"), Access::Operator, Tx::None, billAccountLinks});
    r.add({1336, QStringLiteral("SrvSaveBillAccountLink"), Access::Operator, Tx::Write, saveBillAccountLink});
    r.add({30661, QStringLiteral("SrvShrinkDatabaseLog"), Access::Operator, Tx::None, shrinkDatabaseLog});
    r.add({30662, QStringLiteral("SrvDeleteEmptyStockRows"), Access::Operator, Tx::Write, deleteEmptyStockRows});
}

} // namespace server
