// 1157 SrvClientWareCodes: a partner's own codes of the goods, kept in AAAAAFV as rows of
// MultiMode 1 with the partner's ClientID. The one-goods-many-codes window lists them ("S" one
// class level, "SL" every goods), sets one ("U") and copies a partner's codes to another ("COPY",
// in one transaction; "COPYS" lists the rows a copy takes).
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

namespace server {
namespace {

using md::kQueryProvider;
using md::requireDb;

constexpr int kCodesRight = 409;
constexpr int kClientCodeMax = 50;

QString partnerArg(Call& c)
{
    const QString id = c.text(2).trimmed();
    return id.isEmpty() || id == md::kRoot ? QStringLiteral("%") : id;
}

bool isPartner(store::Db& db, const QString& id)
{
    return md::value(db, QStringLiteral("SELECT 1 FROM AAAAABY WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0 "
                                        "AND IFNULL(deleted, 0) = 0"),
                     {id})
        .isValid();
}

// The rows of the window: the goods' own code, the partner's code (none for "%") and the
// columns it shows; classes first in the manage mode.
void listCodes(Call& c, store::Db& db, bool wholeList)
{
    const QString partner = partnerArg(c);
    store::Where where;
    where.add(QStringLiteral("G.SelfID <> '00000' AND IFNULL(G.deleted, 0) = 0"));
    if (wholeList) {
        where.add(QStringLiteral("IFNULL(G.NodeSum, 0) = 0"));
    } else {
        const QString parent = c.text(3).trimmed();
        where.add(QStringLiteral("G.ParentID = ?"), parent.isEmpty() ? md::kRoot : parent);
    }
    // The partner is ?1 of the select list; the conditions' values follow it.
    const store::Sql sql = store::Sql(QStringLiteral(
                            "SELECT G.SelfID, G.ParentID, G.NodeIndex, IFNULL(G.NodeSum, 0) AS NodeSum, G.CodeName, "
                            "IFNULL((SELECT V.CodeName FROM AAAAAFV V WHERE V.MultiMode = 1 AND V.ClientID = ?1 AND "
                            "V.WareID = G.SelfID AND TRIM(V.CodeName) <> '' ORDER BY V.IndexID DESC LIMIT 1), '') AS CodeName1, "
                            "G.LongName, G.Standard, G.WareType, "
                            "COALESCE(NULLIF(G.UnitName0, ''), (SELECT U.LongName FROM AAAAAFN U WHERE U.SelfID = G.UnitID), '') "
                            "AS Unit1, G.ProducingArea FROM AAAAAFT G WHERE "),
                                      partner == QLatin1String("%") ? QString() : partner) +
                           where.sql() +
                           QStringLiteral(" ORDER BY %1").arg(wholeList ? QStringLiteral("G.CodeName, G.SelfID")
                                                                         : QStringLiteral("IFNULL(G.NodeSum, 0) > 0 DESC, G.NodeIndex, G.SelfID"));
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql, "client goods codes");
    c.setResult(n < 0 ? -1 : 0);
}

// One partner's code of one goods: the rows it had are replaced; a blank code leaves the goods
// with its own code.
void setCode(Call& c, store::Db& db)
{
    const QString partner = c.text(2).trimmed(), goods = c.text(3).trimmed(), code = c.text(4).trimmed();
    if (!isPartner(db, partner))
        return c.refuse(-2, QStringLiteral("client goods code: no partner %1").arg(partner));
    if (!md::value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND SelfID <> '00000' AND IFNULL(NodeSum, 0) = 0"), {goods})
             .isValid())
        return c.refuse(-3, QStringLiteral("client goods code: no goods %1").arg(goods));
    if (code.size() > kClientCodeMax)
        return c.refuse(-4, QStringLiteral("client goods code: the code is longer than %1").arg(kClientCodeMax));
    if (!md::run("client goods code", db, QStringLiteral("DELETE FROM AAAAAFV WHERE MultiMode = 1 AND ClientID = ? AND WareID = ?"),
                 {partner, goods}))
        return c.setResult(-1);
    if (!code.isEmpty()
        && !md::run("client goods code", db,
                    QStringLiteral("INSERT INTO AAAAAFV (MultiMode, WareID, UnitID, CodeName, BarCode, ClientID) VALUES (1, ?, '', ?, '', ?)"),
                    {goods, code, partner}))
        return c.setResult(-1);
    c.setResult(0);
}

// The copy replaces the target's codes by the source's, all or nothing (the call's transaction).
void copyCodes(Call& c, store::Db& db)
{
    const QString source = c.text(2).trimmed(), target = c.text(3).trimmed();
    if (!isPartner(db, source) || !isPartner(db, target))
        return c.refuse(-2, QStringLiteral("client goods codes: no partner %1").arg(isPartner(db, source) ? target : source));
    if (source == target)
        return c.refuse(-5, QStringLiteral("client goods codes: a partner is copied onto itself"));
    if (!md::run("client goods codes", db, QStringLiteral("DELETE FROM AAAAAFV WHERE MultiMode = 1 AND ClientID = ?"), {target})
        || !md::run("client goods codes", db,
                    QStringLiteral("INSERT INTO AAAAAFV (MultiMode, WareID, UnitID, CodeName, BarCode, ClientID) "
                                   "SELECT 1, WareID, '', TRIM(CodeName), '', ? FROM AAAAAFV WHERE MultiMode = 1 AND ClientID = ? "
                                   "AND TRIM(CodeName) <> '' ORDER BY IndexID"),
                    {target, source}))
        return c.setResult(-1);
    c.setResult(0);
}

// (user, company, partner or "%", parent class / goods ID / target partner, code, mode, var result)
void clientWareCodes(Call& c)
{
    md::requireExactArgs(c, 7, "SrvClientWareCodes");
    c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    md::requireRight(c, kCodesRight, 1);
    const QString mode = c.text(5).trimmed().toUpper();
    if (mode == QLatin1String("S") || mode == QLatin1String("SL"))
        return listCodes(c, db, mode == QLatin1String("SL"));
    if (mode == QLatin1String("U"))
        return setCode(c, db);
    if (mode == QLatin1String("COPY"))
        return copyCodes(c, db);
    if (mode == QLatin1String("COPYS")) {
        const int n = md::prepareRows(c, kQueryProvider, db.handle(),
                                      QStringLiteral("SELECT WareID AS WareId, CodeName FROM AAAAAFV WHERE MultiMode = 1 AND "
                                                     "ClientID = ? AND TRIM(CodeName) <> '' ORDER BY IndexID"),
                                      {c.text(2).trimmed()}, "client goods codes");
        return c.setResult(n < 0 ? -1 : 0);
    }
    throw MethodError("SrvClientWareCodes: unknown mode");
}

} // namespace

void registerClientWareCodeMethods()
{
    Registry::instance().add({1157, QStringLiteral("SrvClientWareCodes"), Access::Operator, Tx::Write, clientWareCodes});
}

} // namespace server
