#pragma once
// Where a repair order's detail grids keep their lines: one line table per grid kind, keyed by
// BillID (the order's bill row) and BillDetailID. The order's header beyond its bill row is the
// extension row AAAABYW (STBillID = BillID).
#include <QString>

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
};

// The line table of a grid kind; empty for kinds that keep no lines.
QString lineTableOfKind(int kind);

} // namespace server::repairorder
