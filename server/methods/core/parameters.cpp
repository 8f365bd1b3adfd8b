// Core services of the client: company and finance parameters and the server's folders. (System
// parameters, basic-table reads, the clock and the work log are served from shell.cpp.)
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/AccountSets.h"
#include "server/store/Db.h"
#include "server/store/Store.h"

#include <QDir>

namespace server {

namespace {

using md::kRightSystemConfig;
using md::requireClientRight;

// Not in the account-set schema yet: the finance store answers as empty until it is.
const QString kFinanceParamTable = QStringLiteral("SRV_FinanceParam");

// n arguments and an open account set.
void requireArgsAndDb(Call& c, int n)
{
    md::requireArgs(c, n);
    md::requireDb(c);
}

bool tableExists(sqlite3* db, const QString& table)
{
    return store::scalar(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {table})
        .isValid();
}

// Parameter values arrive as any variant; the store keeps their text.
QString valueText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// 3086: key; var value.
void getCompanyParam(Call& c)
{
    requireArgsAndDb(c, 2);
    const QVariant v = store::scalar(
        c.handle(), QStringLiteral("SELECT SUBVALUE FROM AAAACHN WHERE SUBNAME = ? COLLATE NOCASE"), {c.text(0)});
    c.set(1, v.isValid() && !v.isNull() ? v.toString() : QString());
}

// 3087: key; value; description; var result. Card settings ("VIP_...") belong to the card pages.
void setCompanyParam(Call& c)
{
    requireArgsAndDb(c, 4);
    const QString key = c.text(0).trimmed();
    if (key.isEmpty())
        throw MethodError("a company parameter needs a key");
    if (!key.startsWith(QLatin1String("VIP_"), Qt::CaseInsensitive))
        requireClientRight(c, kRightSystemConfig, 1);
    store::Stmt up(c.handle(), QStringLiteral("UPDATE AAAACHN SET SUBVALUE = ? WHERE SUBNAME = ? COLLATE NOCASE"));
    up.bindAll({valueText(c.arg(1)), key});
    up.step();
    if (up.error().isEmpty() && c.session().db()->changes() == 0) {
        store::Stmt ins(c.handle(), QStringLiteral("INSERT INTO AAAACHN(SUBNAME, SUBVALUE) VALUES(?, ?)"));
        ins.bindAll({key, valueText(c.arg(1))});
        ins.step();
        c.setResult(ins.error().isEmpty() ? 0 : -1);
        return;
    }
    c.setResult(up.error().isEmpty() ? 0 : -1);
}

// 5060: name; var value (empty when the account set keeps no finance parameters).
void getFinanceParam(Call& c)
{
    requireArgsAndDb(c, 2);
    QString value;
    if (tableExists(c.handle(), kFinanceParamTable)) {
        const QVariant v = store::scalar(
            c.handle(), "SELECT SubValue FROM " + kFinanceParamTable + " WHERE SubName = ? COLLATE NOCASE", {c.text(0)});
        if (v.isValid() && !v.isNull())
            value = v.toString();
    }
    c.set(1, value);
}

// 5061: name; value; description; var result.
void setFinanceParam(Call& c)
{
    requireArgsAndDb(c, 4);
    requireClientRight(c, kRightSystemConfig, 1);
    if (!tableExists(c.handle(), kFinanceParamTable)) {
        logLine(QStringLiteral("%1: finance parameters are not kept in this account set").arg(c.session().peer()));
        c.setResult(-1);
        return;
    }
    store::Stmt del(c.handle(), "DELETE FROM " + kFinanceParamTable + " WHERE SubName = ? COLLATE NOCASE");
    del.bind(1, c.text(0));
    del.step();
    store::Stmt ins(c.handle(), "INSERT INTO " + kFinanceParamTable + "(SubName, SubValue, Description) VALUES(?, ?, ?)");
    ins.bindAll({c.text(0), valueText(c.arg(1)), c.text(2)});
    ins.step();
    c.setResult(del.error().isEmpty() && ins.error().isEmpty() ? 0 : -1);
}

// 1226: kind (0 program folder, 2 backup folder); var text.
void serverFolder(Call& c)
{
    if (c.count() < 2)
        throw MethodError("malformed arguments: kind and folder expected");
    store::Store& st = c.session().store();
    const QString folder = c.integer(0) == 2 ? schema::backupFolderPath(st, QStringLiteral("Backup"))
                                             : QDir(st.dataDir()).absolutePath();
    c.set(1, QDir::toNativeSeparators(folder));
}

} // namespace

void registerCoreMethods()
{
    Registry& r = Registry::instance();
    r.add({3086, QStringLiteral("SrvGetCompanyParam"), Access::Operator, Tx::None, getCompanyParam});
    r.add({3087, QStringLiteral("SrvSetCompanyParam"), Access::Operator, Tx::Write, setCompanyParam});
    r.add({5060, QStringLiteral("SrvGetFinanceParam"), Access::Operator, Tx::None, getFinanceParam});
    r.add({5061, QStringLiteral("SrvSetFinanceParam"), Access::Operator, Tx::Write, setFinanceParam});
    r.add({1226, QStringLiteral("SrvGetServerFolder"), Access::Operator, Tx::None, serverFolder});
}

} // namespace server
