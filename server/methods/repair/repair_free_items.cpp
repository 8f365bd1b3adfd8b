// The free repair items of the member cards: the use statistics per card and item (10187), the
// uses by order line (10192), and the count editor's card with its items (10208) and its change
// of a card's additional uses (10209). A card's item grants its member type's uses plus the
// card's own additional ones; uses are the free-item lines of the live repair orders and quick
// repairs that name the card.
#include "server/methods/repair/RepairStatWhere.h"

#include <QDate>
#include <QSet>

namespace server {
namespace repairfree {

using namespace repairstat;

constexpr qint64 kNoCard = -2;
constexpr qint64 kBelowNothing = -4;

// The free-item lines of the live orders 251 and 255, with the card and the day of each use.
const char* const kFreeUses =
    "SELECT L.FreeID AS FreeID, L.RepairID AS RepairID, B.VipCardID AS CardID, IFNULL(L.FreeQuantity, 0) AS FreeQuantity, "
    "substr(COALESCE(NULLIF(L.DateTimes, ''), B.Date), 1, 19) AS UseDay, B.BillID AS BillID, B.BillType AS BillType, "
    "IFNULL(B.Number, '') AS Number, B.CompanyID AS CompanyID FROM AAAABXY L JOIN AAAAABG B ON B.BillID = L.BillID "
    "WHERE B.BillType IN (251, 255) AND B.StageID IS NULL AND IFNULL(B.Abolish, 'F') <> 'T' "
    "AND IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.VipCardID, 0) <> 0";

QString freeTypeText(const char* expr)
{
    return QStringLiteral("CASE %1 WHEN 0 THEN '有限次' WHEN 1 THEN '无限次' WHEN 2 THEN '每月次' ELSE '' END").arg(QLatin1String(expr));
}
QString cardStateText(const char* expr)
{
    return QStringLiteral("CASE %1 WHEN 0 THEN '正常' WHEN 1 THEN '停用' WHEN 2 THEN '挂失' ELSE '' END").arg(QLatin1String(expr));
}

// One row per card and free item of its member type with the counts: Quantity the type's uses
// plus the card's additional ones, AlreadyQuantity the uses (of this month for a monthly item),
// LeftQuantity what remains. `where` narrows the cards (" AND ...").
QString cardItemsSql(const QString& where)
{
    return QStringLiteral(
               "WITH U AS (%1) SELECT M.CardID AS CardID, IFNULL(M.CardNo, '') AS CardNO, IFNULL(T.MemberTypeName, '') AS MemberTypeName, "
               "IFNULL(CAR.LongName, '') AS CarNumber, IFNULL(CAR.VINNumber, '') AS VINNumber, S.IndexID AS FreeID, "
               "S.RepairID AS RepairID, IFNULL(R.LongName, '') AS RepairName, %2 AS FreeType, "
               "IFNULL(X.FreeCount, 0) AS FreeCount, IFNULL(X.FreeCount, 0) + IFNULL(S.Quantity, 0) AS Quantity, "
               "IFNULL(A.Used, 0) AS AlreadyQuantity, IFNULL(X.FreeCount, 0) + IFNULL(S.Quantity, 0) - IFNULL(A.Used, 0) AS LeftQuantity, "
               "%3 AS CardState, substr(IFNULL(M.HandOutDate, ''), 1, 10) AS HandOutDate, "
               "substr(IFNULL(M.ValidDate, ''), 1, 10) AS ValidDate, IFNULL(P.LongName, '') AS ClientName, "
               "IFNULL(P.Linkman, '') AS LinkMan, IFNULL(P.MovePhone, '') AS MovePhone "
               "FROM AAAAACW M JOIN AAAABZS S ON S.MemberTypeID = M.MemberTypeID "
               "LEFT JOIN AAAAACZ T ON T.MemberTypeID = M.MemberTypeID LEFT JOIN AAAACAI R ON R.IndexID = S.RepairID "
               "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(M.CarID AS INTEGER) LEFT JOIN AAAAABY P ON P.SelfID = M.ClientID "
               "LEFT JOIN (SELECT VipCardID, RepairID, SUM(FreeCount) AS FreeCount FROM AAAACDG GROUP BY VipCardID, RepairID) X "
               "ON X.VipCardID = M.CardID AND X.RepairID = S.RepairID "
               "LEFT JOIN (SELECT U.CardID, U.FreeID, SUM(U.FreeQuantity) AS Used FROM U JOIN AAAABZS F ON F.IndexID = U.FreeID "
               "WHERE IFNULL(F.FreeType, 0) <> 2 OR substr(U.UseDay, 1, 7) = strftime('%Y-%m', 'now', 'localtime') "
               "GROUP BY U.CardID, U.FreeID) A ON A.CardID = M.CardID AND A.FreeID = S.IndexID "
               "WHERE 1 = 1%4 ORDER BY M.CardNo, M.CardID, S.IndexID")
        .arg(QLatin1String(kFreeUses), freeTypeText("S.FreeType"), cardStateText("M.CardState"), where);
}

// ---- 10187 SrvMemberFreeUsageStat -------------------------------------------------------------

// (user, company, an empty text, var result): every card's free items with their counts.
void memberFreeUsageStat(Call& c)
{
    beginRepairStat(c, 4, "SrvMemberFreeUsageStat", 822);
    prepareRepairStat(c, store::Sql(cardItemsSql(QString()), QVariantList{}));
}

// ---- 10192 SrvMemberFreeUsageDetail -----------------------------------------------------------

// (user, company, begin date, end date (exclusive), card number, member type ID (0 all), var
// result): the free-item lines of the orders of the period, one row per line.
void memberFreeUsageDetail(Call& c)
{
    beginRepairStat(c, 7, "SrvMemberFreeUsageDetail", 824);
    const QDate begin = QDate::fromString(c.text(2).trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(c.text(3).trimmed(), QStringLiteral("yyyy-MM-dd"));
    const qint64 type = c.integer(5);
    if (!begin.isValid() || !end.isValid() || end <= begin || type < 0 || c.text(4).size() > 50) {
        refuseRepairStat(c);
        return;
    }
    RepairWhere w;
    w.add(QStringLiteral("U.UseDay >= ? AND U.UseDay < ?"),
          {begin.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd"))});
    const QString company = c.text(1).trimmed();
    if (!company.isEmpty() && company != md::kRoot)
        w.add(QStringLiteral("IFNULL(U.CompanyID, '') IN ('', ?)"), {company});
    w.text("M.CardNo", c.text(4));
    w.id("M.MemberTypeID", type);
    prepareRepairStat(
        c,
        QStringLiteral("WITH U AS (%1) SELECT IFNULL(M.CardNo, '') AS CardNo, IFNULL(T.MemberTypeName, '') AS MemberTypeName, "
                       "U.Number AS Number, U.UseDay AS DateTimes, IFNULL(CAR.LinkMan, '') AS LinkMan, "
                       "IFNULL(CAR.LinkManMovePhone, '') AS LinkManMovePhone, IFNULL(CAR.LongName, '') AS CarName, "
                       "IFNULL(R.LongName, '') AS RepairName, U.FreeQuantity AS FreeQuantity, U.BillType AS BillType, "
                       "U.BillID AS BillID FROM U JOIN AAAAACW M ON M.CardID = U.CardID "
                       "LEFT JOIN AAAAACZ T ON T.MemberTypeID = M.MemberTypeID LEFT JOIN AAAACAI R ON R.IndexID = U.RepairID "
                       "LEFT JOIN AAAABYW Y ON Y.STBillID = U.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
                       "WHERE 1 = 1")
                .arg(QLatin1String(kFreeUses)) +
            w.sql + QStringLiteral(" ORDER BY U.UseDay, U.BillID"));
}

// ---- 10208 SrvMemberCardFreeItems -------------------------------------------------------------

// (user, company, card number, var result): the count editor's card, its free items with their
// counts on QueryProvider; -2 (nothing prepared) when no card has the number.
void memberCardFreeItems(Call& c)
{
    md::requireExactArgs(c, 4, "SrvMemberCardFreeItems");
    c.requireOwnUser(0);
    if (!md::holdsRight(c, 329, 1))
        md::requireRight(c, 330, 1);
    store::Db& db = md::requireDb(c);
    const QString number = c.text(2).trimmed();
    const QVariant card = number.isEmpty() || number.size() > 50
                              ? QVariant()
                              : md::value(db, QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = ? ORDER BY CardID LIMIT 1"), {number});
    if (!card.isValid()) {
        refuseRepairStat(c, kNoCard);
        return;
    }
    // A card whose member type grants nothing still shows itself: one row without an item.
    md::prepareRowsOrThrow(
        c, QStringLiteral("QueryProvider"), db.handle(),
        QStringLiteral("SELECT * FROM (%1) UNION ALL SELECT M.CardID, IFNULL(M.CardNo, ''), IFNULL(T.MemberTypeName, ''), "
                       "IFNULL(CAR.LongName, ''), IFNULL(CAR.VINNumber, ''), 0, 0, '', '', 0, 0, 0, 0, %2, "
                       "substr(IFNULL(M.HandOutDate, ''), 1, 10), substr(IFNULL(M.ValidDate, ''), 1, 10), IFNULL(P.LongName, ''), "
                       "IFNULL(P.Linkman, ''), IFNULL(P.MovePhone, '') FROM AAAAACW M "
                       "LEFT JOIN AAAAACZ T ON T.MemberTypeID = M.MemberTypeID "
                       "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(M.CarID AS INTEGER) LEFT JOIN AAAAABY P ON P.SelfID = M.ClientID "
                       "WHERE M.CardID = ? AND NOT EXISTS (SELECT 1 FROM AAAABZS S WHERE S.MemberTypeID = M.MemberTypeID)")
            .arg(cardItemsSql(QStringLiteral(" AND M.CardID = ?")), cardStateText("M.CardState")),
        {card, card});
    c.setResult(0);
}

// ---- 10209 SrvSaveCardFreeCounts --------------------------------------------------------------

// (user, company, card ID, mode 'A' add or 'D' reduce, repair item IDs, counts, var result): the
// card's additional uses rewritten in one transaction, each listed item's stored count changed by
// its count (whole, 0 to 9999) with the mode's sign, the items its member type no longer grants
// removed. -2 no such card, -3 a bad value, -4 a reduction below no uses at all (the type's uses
// plus the additional ones under 0); nothing is stored then.
void saveCardFreeCounts(Call& c)
{
    md::requireExactArgs(c, 7, "SrvSaveCardFreeCounts");
    c.requireOwnUser(0);
    const QString mode = c.text(3).trimmed().toUpper();
    if (mode != QLatin1String("A") && mode != QLatin1String("D")) {
        c.setResult(-3);
        return;
    }
    md::requireRight(c, mode == QLatin1String("A") ? 329 : 330, 1);
    store::Db& db = md::requireDb(c);
    const qint64 card = c.integer(2);
    const QVariant type = md::value(db, QStringLiteral("SELECT MemberTypeID FROM AAAAACW WHERE CardID = ?"), {card});
    if (card <= 0 || !type.isValid()) {
        c.setResult(kNoCard);
        return;
    }
    const QVariantList items = c.list(4), counts = c.list(5);
    if (items.size() != counts.size() || items.size() > 1000) {
        c.setResult(-3);
        return;
    }
    const int sign = mode == QLatin1String("A") ? 1 : -1;
    QHash<qint64, qint64> delta;
    for (int i = 0; i < items.size(); ++i) {
        bool okItem = false, okCount = false;
        const qint64 item = items[i].toLongLong(&okItem);
        const double n = counts[i].toDouble(&okCount);
        if (!okItem || !okCount || n < 0 || n > 9999 || n != qint64(n)) {
            c.setResult(-3);
            return;
        }
        delta[item] += sign * qint64(n);
    }
    // The stored counts and the grants of the card's member type.
    QHash<qint64, qint64> stored;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT RepairID, SUM(FreeCount) FROM AAAACDG WHERE VipCardID = ? GROUP BY RepairID"));
        q.bindAll({card});
        while (q.step())
            stored[q.value(0).toLongLong()] = q.value(1).toLongLong();
    }
    QList<std::pair<qint64, double>> granted;
    {
        store::Stmt q(db.handle(), QStringLiteral("SELECT RepairID, SUM(IFNULL(Quantity, 0)) FROM AAAABZS WHERE MemberTypeID = ? "
                                                  "GROUP BY RepairID ORDER BY MIN(IndexID)"));
        q.bindAll({type});
        while (q.step())
            granted << std::pair{q.value(0).toLongLong(), q.value(1).toDouble()};
    }
    QSet<qint64> grantedIds;
    for (const auto& [item, uses] : granted)
        grantedIds.insert(item);
    for (auto it = delta.cbegin(); it != delta.cend(); ++it)
        if (!grantedIds.contains(it.key())) {
            c.setResult(-3);
            return;
        }
    // A negative result rolls the whole rewrite back.
    if (!md::run("repair", db, QStringLiteral("DELETE FROM AAAACDG WHERE VipCardID = ?"), {card})) {
        c.setResult(-1);
        return;
    }
    for (const auto& [item, uses] : granted) {
        const qint64 count = stored.value(item) + delta.value(item);
        if (uses + count < 0) {
            c.setResult(kBelowNothing);
            return;
        }
        if (!md::run("repair", db, QStringLiteral("INSERT INTO AAAACDG (VipCardID, RepairID, FreeCount) VALUES (?, ?, ?)"),
                     {card, item, count})) {
            c.setResult(-1);
            return;
        }
    }
    c.setResult(0);
}

} // namespace repairfree

void registerRepairFreeItemMethods()
{
    using namespace repairfree;
    Registry& r = Registry::instance();
    r.add({10187, QStringLiteral("SrvMemberFreeUsageStat"), Access::Operator, Tx::None, memberFreeUsageStat});
    r.add({10192, QStringLiteral("SrvMemberFreeUsageDetail"), Access::Operator, Tx::None, memberFreeUsageDetail});
    r.add({10208, QStringLiteral("SrvMemberCardFreeItems"), Access::Operator, Tx::None, memberCardFreeItems});
    r.add({10209, QStringLiteral("SrvSaveCardFreeCounts"), Access::Operator, Tx::Write, saveCardFreeCounts});
}

} // namespace server
