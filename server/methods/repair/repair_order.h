#pragma once
// Where a repair order's detail grids keep their lines: one line table per grid kind, keyed by
// BillID (the order's bill row) and BillDetailID. The order's header beyond its bill row is the
// extension row AAAABYW (STBillID = BillID).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace store { class Db; }
namespace server { class Call; }

namespace server::repairorder {

enum GridKind {
    kCheckIn = 1,
    kRepairItems = 2,
    kRequiredParts = 3,
    kIssuedParts = 4,
    kPlusItems = 5,
    kAccessories = 6,
    kCompletion = 7,
    kFreeItems = 11,
    kOtherInfo = 21, // the people and times of the later steps, one row from the order itself
    kCarMarks = 22,  // the car-body marks of the picture
};

// The line table of a grid kind; empty for kinds that keep no lines.
QString lineTableOfKind(int kind);

// The master view of the repair orders (every header column the windows read, aliases B bill row,
// Y extension, CAR car, M owner) for the rows of `where`, whose values the caller binds.
QString masterViewSql(store::Db& db, const QString& where);
// The same rows with only the named columns of the view (names compare without case).
QString masterViewSql(store::Db& db, const QString& where, const QStringList& columns);

} // namespace server::repairorder

namespace server::repairsave {

// A whole order brought at once (an order made in a workstation's offline copy): its bill row,
// extension row and lines (grid kind, values), every value by its column name, staged for the
// caller's session as its save calls stage them, the values checked as theirs are. The staged id
// for 10018 to commit; -1 for a value of the wrong type or a kind that keeps no lines.
qint64 stageWholeOrder(Call& c, int billType, const QVariantMap& bill, const QVariantMap& order,
                       const QList<std::pair<int, QVariantMap>>& lines);

} // namespace server::repairsave
