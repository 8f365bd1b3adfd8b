// The workshop's view of the repair orders: the list of orders by the repair filter (10030) with
// every header column, so a window can save an order from its list row, and the vehicle progress
// of an order in the workshop set by its foreman.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair_order.h"
#include "server/store/Db.h"

#include <QStringList>

namespace server {

namespace repairworkshop {

// Typed texts are searched as parts; ids and the fixed words compare whole.
struct ListFilter {
    QStringList where;
    QVariantList binds;
    void equal(const QString& expr, const QVariant& value)
    {
        where << expr + QStringLiteral(" = ?");
        binds << value;
    }
    void contains(const QString& expr, const QString& text)
    {
        where << expr + QStringLiteral(" LIKE ? ESCAPE '\\'");
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        binds << QLatin1Char('%') + escaped + QLatin1Char('%');
    }
};

// (10030) user, company, bill type, car id, client ID, person ID, begin date, end date, VIN,
// plate, bill number, own number, vehicle progress, bill step, service type, repair type, var
// result: the stored, not reversed orders of the type that match every given value, newest first,
// on QueryProvider; -2 when none match.
void listRepairBills(Call& c)
{
    md::requireArgs(c, 17, "SrvListRepairBills");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const int billType = int(c.integer(2));
    if (billType < 251 || billType > 255)
        throw MethodError("SrvListRepairBills: no repair bill type");
    md::requireBillRight(c, billType, 1);
    ListFilter f;
    f.where << QStringLiteral("B.BillType = ?") << QStringLiteral("B.StageID IS NULL")
            << QStringLiteral("IFNULL(B.OldAbolish, 'F') <> 'T'") << QStringLiteral("IFNULL(B.Abolish, 'F') <> 'T'");
    f.binds << billType;
    const auto given = [&](int i) { return c.text(i).trimmed(); };
    if (c.integer(3) != 0)
        f.equal(QStringLiteral("CAST(Y.CarID AS INTEGER)"), c.integer(3));
    if (!given(4).isEmpty())
        f.equal(QStringLiteral("B.ClientID"), given(4));
    if (!given(5).isEmpty())
        f.equal(QStringLiteral("B.PersonID"), given(5));
    if (!given(6).isEmpty()) {
        f.where << QStringLiteral("substr(B.Date, 1, 10) >= ?");
        f.binds << given(6).left(10);
    }
    if (!given(7).isEmpty()) {
        f.where << QStringLiteral("substr(B.Date, 1, 10) <= ?");
        f.binds << given(7).left(10);
    }
    if (!given(8).isEmpty())
        f.contains(QStringLiteral("CAR.VINNumber"), given(8));
    if (!given(9).isEmpty())
        f.contains(QStringLiteral("CAR.LongName"), given(9));
    if (!given(10).isEmpty())
        f.contains(QStringLiteral("B.Number"), given(10));
    if (!given(11).isEmpty())
        f.contains(QStringLiteral("Y.OwnNumber"), given(11));
    if (!given(12).isEmpty())
        f.equal(QStringLiteral("Y.RepairStep"), given(12));
    if (c.integer(13) != 0)
        f.equal(QStringLiteral("Y.BillStep"), c.integer(13));
    if (!given(14).isEmpty())
        f.equal(QStringLiteral("Y.ServiceType"), given(14));
    if (!given(15).isEmpty())
        f.equal(QStringLiteral("Y.RepairType"), given(15));
    const QString sql = repairorder::masterViewSql(db, f.where.join(QStringLiteral(" AND "))) +
                        QStringLiteral(" ORDER BY B.Date DESC, B.BillID DESC");
    const int n = md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, f.binds);
    c.setResult(n > 0 ? 0 : -2);
}

// The longest progress text the lookup list keeps.
constexpr int kProgressLength = 50;

// (SetRepairCarStep) user, company, bill id, progress text, var result: the order's vehicle
// progress; 0 when stored, -1 for an order that is not in the workshop (bill step 2), -2 for a
// text that is too long. Needs the workshop board's right.
void setRepairCarStep(Call& c)
{
    md::requireArgs(c, 5, "SetRepairCarStep");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    md::requireRight(c, 1003, 1);
    const qint64 billId = c.integer(2);
    const QString text = c.text(3).trimmed();
    if (text.size() > kProgressLength) {
        c.setResult(-2);
        return;
    }
    const qint64 inWorkshop =
        md::value(db,
                  QStringLiteral("SELECT COUNT(*) FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID WHERE "
                                 "B.BillID = ? AND B.BillType BETWEEN 251 AND 255 AND B.StageID IS NULL AND "
                                 "IFNULL(B.OldAbolish, 'F') <> 'T' AND IFNULL(B.Abolish, 'F') <> 'T' AND Y.BillStep = 2"),
                  {billId})
            .toLongLong();
    if (inWorkshop == 0) {
        c.setResult(-1);
        return;
    }
    if (!md::run("SetRepairCarStep", db, QStringLiteral("UPDATE AAAABYW SET RepairStep = ? WHERE STBillID = ?"),
                 {text, billId})) {
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

} // namespace repairworkshop

void registerRepairWorkshopMethods()
{
    Registry& r = Registry::instance();
    r.add({10030, QStringLiteral("SrvListRepairBills"), Access::Operator, Tx::None, repairworkshop::listRepairBills});
    r.add({0, QStringLiteral("SetRepairCarStep"), Access::Operator, Tx::Write, repairworkshop::setRepairCarStep});
}

} // namespace server
