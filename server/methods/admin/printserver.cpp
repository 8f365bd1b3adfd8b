// The automatic print server's poll: the bills of the chosen types entered since a day and never
// printed, read with bound values.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>

namespace server {

namespace printserverpoll {

constexpr int kRightPrintServer = 592;
// At most this many bill types per poll: the type list has one bound value each.
constexpr int kMaxPolledTypes = 400;

// SrvPrintServerBills: business date "YYYY-MM-DD", draft mode (0 all, 1 posted, 2 drafts),
// phone mode (0 all, 1 entered at a computer, 2 entered on a phone), the bill types, var result.
// Rows BillID, BillType, BillLib ('D' posted, 'B' other rows of the bill index, 'O' the second
// index) on QueryProvider2; the result is their number, -2 for a bad date.
void printServerBills(Call& c)
{
    md::requireExactArgs(c, 5, "SrvPrintServerBills");
    md::requireClientRight(c, kRightPrintServer, 1);
    store::Db& db = md::requireDb(c);
    const QString day = c.text(0).trimmed();
    if (!QDate::fromString(day, Qt::ISODate).isValid() || day.size() != 10)
        return c.setResult(-2);
    const qint64 draftMode = c.integer(1), phoneMode = c.integer(2);
    if (draftMode < 0 || draftMode > 2 || phoneMode < 0 || phoneMode > 2)
        return c.setResult(-2);
    const QVariantList types = c.list(3);
    if (types.size() > kMaxPolledTypes)
        throw MethodError("SrvPrintServerBills: too many bill types");

    // The same condition on both index tables; a type list of "0" alone matches nothing.
    store::Sql cond(QStringLiteral(" AND OldAbolish = 'F' AND PrintCount = 0 AND Date >= ? "), day);
    if (draftMode == 1)
        cond += QStringLiteral(" AND Draft = 2");
    else if (draftMode == 2)
        cond += QStringLiteral(" AND Draft = 1");
    if (phoneMode == 1)
        cond += QStringLiteral(" AND IsMobileBill = 0");
    else if (phoneMode == 2)
        cond += QStringLiteral(" AND IsMobileBill >= 1");
    QStringList marks{QStringLiteral("?")};
    QVariantList typeIds{0};
    for (const QVariant& t : types) {
        bool ok = false;
        const qint64 type = t.toLongLong(&ok);
        if (!ok)
            throw MethodError("SrvPrintServerBills: a bill type is a number");
        marks << QStringLiteral("?");
        typeIds << type;
    }
    cond += store::Sql(QStringLiteral(" AND BillType IN (%1) ").arg(marks.join(u',')), typeIds);
    const store::Sql sql = store::Sql(QStringLiteral("SELECT BillID, BillType, CASE WHEN Draft = 2 THEN 'D' ELSE 'B' END AS BillLib "
                                                     "FROM AAAAABG WHERE 1 = 1 "),
                                      QVariantList{}) +
                           cond + QStringLiteral(" UNION ALL SELECT BillID, BillType, 'O' AS BillLib FROM AAAAABJ WHERE Draft = 0 ") + cond;
    c.setResult(md::prepareRows(c, md::kQueryProvider2, db.handle(), sql, "SrvPrintServerBills"));
}

} // namespace printserverpoll

void registerPrintServerMethods()
{
    Registry::instance().add(
        {0, QStringLiteral("SrvPrintServerBills"), Access::Operator, Tx::None, printserverpoll::printServerBills});
}

} // namespace server
