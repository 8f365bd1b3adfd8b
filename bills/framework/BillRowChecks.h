#pragma once
// Checks and texts of the bill rows that speak to the user or follow the session's options.
#include <QtCore/QString>

namespace ycb::bills {

class BillRowGrid;

// With multi-level audit (option 40): false, after the message naming `billNumber`, while a
// level of the bill type is not signed on the bill.
bool CheckBillAuditDone(const QString& companyId, int billType, int billId, const QString& billNumber);

// A typed date cell completed: 20240315, 240315, 2024-3-15 give the day; 202402 and 2024-02 the
// month's first day (last with `endOfMonth`), or the month alone with option 167. The parts are
// joined by `separator`; an unusable text gives an empty one.
QString ExpandDateText(const QString& text, bool endOfMonth, QChar separator = QLatin1Char('-'));

// A date typed into a grid cell (design column): blank is fine; an invalid date is refused with
// its message and emptied; a valid one is written with the date separator (a year-month stays
// a year-month).
bool CheckGridDateCell(BillRowGrid& grid, int row, int designColumn);

} // namespace ycb::bills
